#pragma once
// For the demonstrations and benchmarks: a suite database of SQLite files in a
// folder that also holds the registry and settings of the run, and rows added in
// statements of 500.
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modRegistry.h"
#include "schema/CreateDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vts::local {

// The registry and settings of this process in the folder.
inline void keepSettingsIn(const QString& folder)
{
    qputenv("VTS_REGISTRY_DIR", (folder + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("VTS_SETTINGS_DIR", (folder + QStringLiteral("/settings")).toLocal8Bit());
}

// Connection settings of the four files in the folder.
inline void fileParams(const QString& folder, CDAC_ADO_Params& params)
{
    params.setLDBType(1);
    params.setSPath(folder);
    params.setSDBName(folder + QStringLiteral("/Veltora.MDB"));
    params.setSDBNameMedia(folder + QStringLiteral("/Media.MDB"));
    params.setSDBNameQB(folder + QStringLiteral("/QBank.MDB"));
    params.setSDBNameEssay(folder + QStringLiteral("/Essay.MDB"));
}

// A new database in the folder with its settings; the program folder (holding rtf/)
// as "myPath".
inline void createFileDatabase(const QString& folder, const QString& programFolder, const QString& adminPassword, CDAC_ADO_Params& params)
{
    keepSettingsIn(folder);
    schema::Target target;
    target.engine = 1;
    target.dataFolder = folder;
    schema::CreateEmptyDatabase(target, adminPassword);
    fileParams(folder, params);
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), programFolder, modRegistry::REG_SZ);
}

inline void insertRows(VLDatabase& db, const QString& head, int count, const std::function<QString(int)>& row)
{
    for (int start = 0; start < count; start += 500) {
        QStringList values;
        for (int i = start; i < std::min(count, start + 500); ++i)
            values << row(i);
        db.ExecuteSQL(head + values.join(u','));
    }
}

} // namespace vts::local
