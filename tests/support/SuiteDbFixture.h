#pragma once
// A fresh database of the suite's schema on each engine, with the connection
// settings that point at it.
#include "tests/support/DbFixture.h"

#include <QString>

class CDAC_ADO_Params;

namespace vts::test {

class SuiteDbTest : public DbTest {
protected:
    void SetUp() override;
    // Settings of a session on the test database (filled by SetUp).
    void fillParams(CDAC_ADO_Params& params) const;
    // The initial administrator's password.
    static QString adminPassword() { return QStringLiteral("Adm1n-pw"); }
};

} // namespace vts::test
