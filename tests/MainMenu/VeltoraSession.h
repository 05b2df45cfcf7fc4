#pragma once
// Veltora's session on a test database: the program folder in the registry
// stand-in, the session started without a login window, the initial
// administrator as the current user.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modRegistry.h"

#include <QString>
#include <gtest/gtest.h>

namespace vts::test {

// The administrator's id, 0 when the session did not start.
inline int32_t StartVeltoraAsAdministrator(CDAC_ADO_Params& params, const QString& programFolder)
{
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder, modRegistry::REG_SZ);
    Session().params = &params;
    Session().showLogin = [] {};
    if (!Session().StartUp()) {
        ADD_FAILURE() << "the session did not start";
        return 0;
    }
    VLDatabase& db = *Session().vldb();
    const int32_t admin = db.SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();
    CurrentUser().InitFromDB(db, admin);
    return admin;
}

} // namespace vts::test
