// The database facade on every engine: settings, designations, stand-alone
// options, single-row and count queries, enrolment and logging.
#include "tests/support/ErrorNumber.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "platform/VB.h"
#include "tests/support/FacadeFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using vts::test::errorNumber;

// Runs each test against the vldb facade supplied by the base fixture. Statements go through
// sql(), and b() gives a boolean in the form the current engine accepts, so that the SQL text can
// be shared by all engines.
class Facade : public vts::test::FacadeDbTest {
protected:
    void sql(const QString& s) { vldb->ExecuteSQL(s); }
    QString b(bool v) { return vldb->Database().EscapeBoolDB(v, true); }

};

TEST_P(Facade, LogLevelSelectsTypesByLastDigit)
{
    // Each level is listed with the types it lets through, in the order they are logged below.
    // Level 1 writes only 40, level 7 adds 43 and 45, and 41, 1 and 2 are written only at -1.
    const struct { int level; QList<int> written; } cases[] = {
        {0, {}},
        {1, {40}},
        {7, {40, 43, 45}},
        {-1, {40, 43, 45, 41, 1, 2}},
    };
    for (const auto& c : cases) {
        // Rows from the previous level would otherwise be counted again.
        sql(QStringLiteral("delete from logs"));
        vldb->setLogLevel(c.level);
        EXPECT_EQ(vldb->logLevel(), c.level);
        for (int type : {40, 43, 45, 41, 1, 2})
            vldb->Log(QStringLiteral("type %1").arg(type), type, 7, QStringLiteral("ROOM-12"));
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(QStringLiteral("select log_type, log_ta_id, log_where from logs order by log_id"), 3, 1, 1);
        QList<int> seen;
        while (!rs->Eof()) {
            seen << rs->value(0).toInt();
            EXPECT_EQ(rs->value(1).toInt(), 7);
            EXPECT_EQ(rs->value(2).toString(), QStringLiteral("ROOM-12"));
            rs->MoveNext();
        }
        EXPECT_EQ(seen, c.written) << "level " << c.level;
    }
}

TEST_P(Facade, EmptyLogMessageBecomesDots)
{
    // Type 1 is not written at the lower levels tried above, so the test needs -1 to get a row.
    vldb->setLogLevel(-1);
    QString msg;
    vldb->Log(msg, 1, 3, QStringLiteral("PC"));
    // Log replaces the empty text in the caller's own variable, not just in the row.
    EXPECT_EQ(msg, QStringLiteral("..."));
    // With no condition the whole table has to hold exactly one row, so this also shows that Log
    // wrote just once.
    EXPECT_EQ(vldb->SelectSingletonField(QStringLiteral("log_message"), QStringLiteral("logs"), QString()).toString(), QStringLiteral("..."));
    const QDateTime written = vldb->SelectSingletonField(QStringLiteral("log_time"), QStringLiteral("logs"), QString()).toDateTime();
    EXPECT_LE(std::abs(written.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(Facade, SingletonsAndCounts)
{
    QString d;
    // Finding no row is a normal result for Count, but an error for the singleton queries below.
    EXPECT_EQ(vldb->Count(QStringLiteral("takers"), QStringLiteral("ta_id = -5")), 0);
    EXPECT_EQ(errorNumber([&] { vldb->SelectSingleton(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_id = -5")); }, &d),
              vb::vbObjectError + 524);
    EXPECT_EQ(d, QStringLiteral("Expected there to be exactly one record in table 'takers' such that 'ta_id = -5', but there were no such records."));
    sql(QStringLiteral("insert into classes (cl_code, cl_desc) values ('A1', 'x')"));
    sql(QStringLiteral("insert into classes (cl_code, cl_desc) values ('A2', 'x')"));
    // Two rows share the description 'x', so the query is ambiguous and raises 525 instead of
    // returning the first match; 524 is for no match.
    EXPECT_EQ(errorNumber([&] { vldb->SelectSingletonField(QStringLiteral("cl_code"), QStringLiteral("classes"), QStringLiteral("cl_desc = 'x'")); }, &d),
              vb::vbObjectError + 525);
    EXPECT_TRUE(d.endsWith(QStringLiteral("but there were more than one!")));
    EXPECT_EQ(vldb->Count(QStringLiteral("classes"), QStringLiteral("cl_desc = 'x'")), 2);
    EXPECT_EQ(vldb->CountDistinct(QStringLiteral("cl_desc"), QStringLiteral("classes"), QString()), 1);
    const KeyedList row = vldb->SelectSingleton(QStringLiteral("cl_code, cl_desc"), QStringLiteral("classes"), QStringLiteral("cl_code = 'A2'"));
    ASSERT_EQ(row.Count(), 2);
    // Positions in the list start at 1. The name is lowered before comparing so that the case an
    // engine reports does not matter, and Item finds a column whatever its case.
    EXPECT_EQ(row.KeyAt(1).toLower(), QStringLiteral("cl_code"));
    EXPECT_EQ(row.Item(QStringLiteral("CL_DESC")).toString(), QStringLiteral("x"));
    // Null reads as the empty text.
    sql(QStringLiteral("update classes set cl_note = NULL"));
    EXPECT_EQ(vldb->SelectSingletonField(QStringLiteral("cl_note"), QStringLiteral("classes"), QStringLiteral("cl_code = 'A1'")), QVariant(QString()));
    // No user with this id is set up here, and the call still returns a type instead of raising an
    // error.
    EXPECT_EQ(vldb->GetUserType(424242), 3);
}

TEST_P(Facade, Designations)
{
    EXPECT_EQ(vldb->TakerReferenceSingular(), QStringLiteral("Student"));
    EXPECT_EQ(vldb->ClassReferencePlural(), QStringLiteral("Classes"));
    // Read once per facade.
    sql(QStringLiteral("update admin set stakername = 'Learner'"));
    EXPECT_EQ(vldb->TakerReferenceSingular(), QStringLiteral("Student"));
    VLDatabase fresh(&params);
    EXPECT_EQ(fresh.TakerReferenceSingular(), QStringLiteral("Learner"));
}

TEST_P(Facade, StandaloneOptions)
{
    // Without a row in tst_st the options read as off or Null and nothing is raised.
    EXPECT_FALSE(vldb->isStandalone());
    EXPECT_EQ(vldb->StandaloneLoginOption(), 0);
    EXPECT_TRUE(vldb->StandaloneOtherOption(1).isNull());
    sql(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take, option_exit, option_other) values (1, ")
        + b(true) + QStringLiteral(", NULL, '2', '3', 'TFx')"));
    EXPECT_TRUE(vldb->isStandalone());
    EXPECT_EQ(vldb->StandaloneLoginOption(), 1);   // empty counts as on
    // The stored '2' reads as 1 while the login option is on. The same '2' reads as 2 at the end
    // of this test, once the login option is '0'.
    EXPECT_EQ(vldb->StandaloneTakeOption(), 1);
    EXPECT_EQ(vldb->StandaloneExitOption(), 3);
    // Each character of option_other is one option, counted from 1. In 'TFx' the first is true,
    // the second false, the third is neither and gives Null, as does position 4 past the end.
    EXPECT_EQ(vldb->StandaloneOtherOption(1), QVariant(true));
    EXPECT_EQ(vldb->StandaloneOtherOption(2), QVariant(false));
    EXPECT_TRUE(vldb->StandaloneOtherOption(3).isNull());
    EXPECT_TRUE(vldb->StandaloneOtherOption(4).isNull());
    // Unlike the designations, these options are read again on each call, so the same facade sees
    // the update. Text that is not a number counts as 0.
    sql(QStringLiteral("update tst_st set option_login = '0', option_take = 'x'"));
    EXPECT_EQ(vldb->StandaloneLoginOption(), 0);
    EXPECT_EQ(vldb->StandaloneTakeOption(), 0);
    sql(QStringLiteral("update tst_st set option_take = '2'"));
    EXPECT_EQ(vldb->StandaloneTakeOption(), 2);
}

TEST_P(Facade, EnrolmentAddsEachMissingRow)
{
    // Class 5 gets tests 11 and 12; test 13 belongs to class 6 and must not be touched by the
    // enrolment.
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (11, 5)"));
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (12, 5)"));
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (13, 6)"));
    EXPECT_TRUE(vldb->IsTestInClassbyID(11, 5));
    EXPECT_FALSE(vldb->IsTestInClassbyID(13, 5));
    // The class comes first and the taker second here, the reverse of EnrollTakerInClassbyID.
    vldb->EnrollIntoTest(5, 9);
    EXPECT_EQ(vldb->Count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = 9 and cl_id = 5")), 2);
    const QDateTime enrolled = vldb->SelectSingletonField(QStringLiteral("enrolled"), QStringLiteral("takers_tests"),
                                                          QStringLiteral("ta_id = 9 and tst_id = 11")).toDateTime();
    EXPECT_LE(std::abs(enrolled.secsTo(QDateTime::currentDateTime())), 5);
    // A test added to the class later is added alone.
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (14, 5)"));
    vldb->EnrollIntoTest(5, 9);
    // Three rows, not five: the enrolments in tests 11 and 12 are found and left alone.
    EXPECT_EQ(vldb->Count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = 9 and cl_id = 5")), 3);
    EXPECT_EQ(vldb->Count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = 9 and tst_id = 14")), 1);

    // Enrolling into the tests of a class does not make the taker a member of that class.
    EXPECT_FALSE(vldb->IsTakerInClassbyID(9, 5));
    vldb->EnrollTakerInClassbyID(9, 5);
    // The repeated call must not add a second row.
    vldb->EnrollTakerInClassbyID(9, 5);
    EXPECT_EQ(vldb->Count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = 9")), 1);
    EXPECT_TRUE(vldb->IsTakerInClassbyID(9, 5));
}

TEST_P(Facade, LocksAndPrompts)
{
    sql(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (4, 7, 3, 'x')"));
    sql(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (5, 8, 2, 'x')"));
    // Only the lock with action 3 counts as editing. Test 8 is locked too, but with action 2.
    EXPECT_TRUE(vldb->IsTestBeingEdited(7));
    EXPECT_FALSE(vldb->IsTestBeingEdited(8));
    // Locks are removed by taker, so test 7 is released because its lock belongs to taker 4.
    vldb->DestroyAllLocksForTaker(4);
    EXPECT_FALSE(vldb->IsTestBeingEdited(7));

    sql(QStringLiteral("update admin set ad_db_update_prompt = ") + b(true));
    EXPECT_TRUE(vldb->NeedsAdminULDPrompt());
    vldb->ClearNeedsAdminULDPrompt();
    EXPECT_FALSE(vldb->NeedsAdminULDPrompt());
}

TEST_P(Facade, FailedLogWriteIsReported)
{
    vldb->setLogLevel(-1);
    // The answer has to be in place before Log runs. The failed insert is reported through this
    // prompt, and an exception leaving Log would fail the test.
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("A fatal error has occurred. It is suggested you restart the application."));
    sql(QStringLiteral("drop table logs"));
    vldb->Log(QStringLiteral("lost"), 1, 1, QStringLiteral("PC"));
}

// Runs every Facade test once for each engine in the list, so a new TEST_P has to use SQL that all
// of them accept.
INSTANTIATE_TEST_SUITE_P(Engines, Facade, VTS_ALL_DB_ENGINES);

} // namespace
