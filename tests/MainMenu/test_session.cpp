// Veltora's start: the session opens the database, reads its folders and the
// computer name, and a second start releases the first session's lock.
#include "MainMenu/CSession.h"
#include "common/HTMLHelp.h"
#include "common/modRegistry.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using vts::test::prompts;

namespace {

// Stores one value under the suite's machine-wide key, creating the key first so that there is a
// place to write to. The assertion returns from this helper alone: a failed write marks the test
// as failed, but the calling test goes on.
void setSuiteValue(const QString& name, const QVariant& value, int type = modRegistry::REG_SZ)
{
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    ASSERT_EQ(modRegistry::SetHKLMValue(modRegistry::SuiteKey(), name, value, type), 0);
}

TEST(VeltoraStart, NoEngineConfiguredEndsWithTheMessage)
{
    // The answer is queued before Main() runs, because the prompt appears inside that call. The
    // help file path is set even though the start fails.
    prompts().answer(vb::vbOK, QStringLiteral("Unable to determine the database to connect to"));
    EXPECT_FALSE(Main());
    EXPECT_TRUE(AppHelp().CHMFile.endsWith(QStringLiteral("/veltora.chm")));
    ReleaseSession();
}

class VeltoraSession : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it must
        // be checked here before params is filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
    }
    void TearDown() override
    {
        // The session holds a pointer to params and an open database, so it is released before the
        // base class clears up what both rest on.
        ReleaseSession();
        SuiteDbTest::TearDown();
    }
    CDAC_ADO_Params params;
};

TEST_P(VeltoraSession, StartsAndCarriesTheComputerName)
{
    setSuiteValue(QStringLiteral("Computer Name"), QStringLiteral("LAB-7"));
    setSuiteValue(QStringLiteral("path"), QStringLiteral("/srv/vts/data"));
    setSuiteValue(QStringLiteral("myPath"), QStringLiteral("/opt/vts"));
    int logins = 0;
    Session().params = &params;
    // The lambda counts logins in a local variable by reference, so it is valid only while this
    // test runs.
    Session().showLogin = [&] { ++logins; };
    ASSERT_TRUE(Session().StartUp());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(Session().sPath(), QStringLiteral("/srv/vts/data"));
    EXPECT_EQ(Session().sMyPath(), QStringLiteral("/opt/vts"));
    EXPECT_EQ(Session().sComputerName(), QStringLiteral("LAB-7"));
    EXPECT_EQ(Session().ArchiveID, 0);

    // The lock row and the log entry both take their place from the session's computer name.
    ASSERT_TRUE(Session().curLock()->LockUser(1));
    VLDatabase& db = *Session().vldb();
    EXPECT_EQ(db.SelectSingletonField(QStringLiteral("lk_location"), QStringLiteral("locks"), QString()).toString(), QStringLiteral("LAB-7"));
    db.setLogLevel(-1);
    Session().Log(QStringLiteral("Logged in"), 1, 1);
    EXPECT_EQ(db.SelectSingletonField(QStringLiteral("log_where"), QStringLiteral("logs"), QString()).toString(), QStringLiteral("LAB-7"));
    // Renaming the computer rewrites the lock's place at once.
    Session().setSComputerName(QStringLiteral("LAB-8"));
    EXPECT_EQ(db.SelectSingletonField(QStringLiteral("lk_location"), QStringLiteral("locks"), QString()).toString(), QStringLiteral("LAB-8"));

    // A second start releases the first session, and its lock row with it.
    ASSERT_TRUE(Session().StartUp());
    EXPECT_EQ(logins, 2);
    // The database is asked for again here, since db above was taken from the first start and that
    // session has been released.
    EXPECT_EQ(Session().vldb()->Count(QStringLiteral("locks"), QString()), 0);
}

TEST_P(VeltoraSession, AbsentComputerNameIsEmpty)
{
    Session().params = &params;
    ASSERT_TRUE(Session().StartUp());
    EXPECT_EQ(Session().sComputerName(), QString());
    ASSERT_TRUE(Session().curLock()->LockUser(1));
    EXPECT_EQ(Session().vldb()->SelectSingletonField(QStringLiteral("lk_location"), QStringLiteral("locks"), QString()).toString(), QString());
}

TEST_P(VeltoraSession, OtherSchemaVersionIsRefused)
{
    {
        // The block closes this direct connection before the session opens its own, so StartUp
        // finds the changed version already stored.
        VLDatabase raw(&params, true);
        raw.ExecuteSQL(QStringLiteral("update admin set ad_version = '2.3.0.0'"));
    }
    prompts().answer(vb::vbOK, QStringLiteral("ERROR - The current VL database version is not compatible with the application's version."));
    int logins = 0;
    Session().params = &params;
    Session().showLogin = [&] { ++logins; };
    EXPECT_FALSE(Session().StartUp());
    // The version is checked before the login is shown, so a refused start leaves the count at 0.
    EXPECT_EQ(logins, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, VeltoraSession, VTS_ALL_DB_ENGINES);

} // namespace
