// The rules of the test detail window's option pages without windows: staggered
// retake waits, the checks of a wait and of the retake count, the other-options
// positions with their padding, and the list of tests and surveys on each engine.
#include "MainMenu/OtherOptions.h"
#include "MainMenu/RetakeOptions.h"
#include "MainMenu/TestChoiceList.h"
#include "tests/MainMenu/TestListsFixture.h"

#include <gtest/gtest.h>

using namespace vts::test;
using RetakeOptions::StaggeredWait;
using RetakeOptions::WaitCheck;

namespace {

QList<StaggeredWait> waits(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    QList<StaggeredWait> out;
    for (const auto& [w, u] : rows)
        out.append({QLatin1String(w), QLatin1String(u)});
    return out;
}

TEST(StaggeredText, ReadsEntriesInOrderAndWritesThemBack)
{
    const struct {
        const char* stored;
        QList<StaggeredWait> rows;
        const char* written;   // the text the rows give back
    } cases[] = {
        {"", {}, ""},
        {"3,d", waits({{"3", "days"}}), "3,d"},
        {"1,d;2,d;1,m", waits({{"1", "days"}, {"2", "days"}, {"1", "months"}}), "1,d;2,d;1,m"},
        // Any unit letter but "d" is months, and is written back as such.
        {"4,w", waits({{"4", "months"}}), "4,m"},
        {"4,D", waits({{"4", "months"}}), "4,m"},
        {"7", waits({{"7", "months"}}), "7,m"},
        // Empty entries give no row.
        {"1,d;;2,m;", waits({{"1", "days"}, {"2", "months"}}), "1,d;2,m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QList<StaggeredWait> rows = RetakeOptions::ParseStaggered(QLatin1String(c.stored));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(RetakeOptions::StaggeredText(rows), QLatin1String(c.written));
    }
}

TEST(RetakeWait, NumbersFromZeroTo32767AreAccepted)
{
    const struct {
        const char* typed;
        WaitCheck check;
        int whole;
    } cases[] = {
        {"", WaitCheck::NotNumber, 0},     {"abc", WaitCheck::NotNumber, 0},   {"1d", WaitCheck::NotNumber, 0},
        {"-1", WaitCheck::OutOfRange, 0},  {"-5", WaitCheck::OutOfRange, 0},   {"32768", WaitCheck::OutOfRange, 0},
        {"0", WaitCheck::Ok, 0},           {"32767", WaitCheck::Ok, 32767},    {" 12", WaitCheck::Ok, 12},
        {"2.5", WaitCheck::Ok, 2},         {"3.5", WaitCheck::Ok, 4},          {"-0.4", WaitCheck::Ok, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        int whole = -99;
        EXPECT_EQ(RetakeOptions::CheckWait(QLatin1String(c.typed), &whole), c.check);
        if (c.check == WaitCheck::Ok)
            EXPECT_EQ(whole, c.whole);
        else
            EXPECT_EQ(whole, -99) << "a refused wait gives no number";
    }
    EXPECT_EQ(RetakeOptions::WaitMessage(WaitCheck::NotNumber), QStringLiteral("Please specify the wait period."));
    EXPECT_EQ(RetakeOptions::WaitMessage(WaitCheck::OutOfRange), QStringLiteral("Please specify a valid number for the wait period."));
    EXPECT_EQ(RetakeOptions::WaitMessage(WaitCheck::Ok), QString());
}

TEST(RetakeCount, LeavingOkAndTheLimit)
{
    const struct {
        const char* typed;
        const char* afterLeaving;
        int stored;
        bool refused;
    } cases[] = {
        {"", "0", 0, false},     {"ab", "0", 0, false},    {"-3", "0", 0, false},   {"0", "0", 0, false},
        {"7", "7", 7, false},    {"255", "255", 255, false}, {"256", "256", 256, true}, {"999", "999", 999, true},
        {"2.5", "2.5", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString left = RetakeOptions::CountOnLeaving(QLatin1String(c.typed));
        EXPECT_EQ(left, QLatin1String(c.afterLeaving));
        EXPECT_EQ(RetakeOptions::CountTooHigh(left), c.refused);
        if (!c.refused)
            EXPECT_EQ(RetakeOptions::CountValue(left), c.stored);
    }
}

TEST(OtherOptionsText, ShortTextsArePaddedWith28XOnce)
{
    const QString twenty = QStringLiteral("YNXXXXXXXXXXXNNXXXXX");
    ASSERT_EQ(twenty.size(), 20);
    const struct {
        QString before;
        int position;
        char c;
        QString after;
    } cases[] = {
        {QString(), 1, 'N', u'N' + QString(27, u'X')},
        {QString(), 14, 'Y', QString(13, u'X') + u'Y' + QString(14, u'X')},
        {QString(), 2, '3', u'X' + QStringLiteral("3") + QString(26, u'X')},
        // Long enough already: never lengthened.
        {twenty, 15, 'Y', QStringLiteral("YNXXXXXXXXXXXNYXXXXX")},
        {QStringLiteral("N0"), 2, '3', QStringLiteral("N3")},
        // Shorter than the position: padded once, then set.
        {QStringLiteral("Y3"), 15, 'Y', QStringLiteral("Y3") + QString(12, u'X') + u'Y' + QString(15, u'X')},
        {QStringLiteral("Y3"), 3, 'N', QStringLiteral("Y3N") + QString(27, u'X')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " @" + std::to_string(c.position));
        EXPECT_EQ(OtherOptions::SetPosition(c.before, c.position, QLatin1Char(c.c)), c.after);
    }
    EXPECT_TRUE(OtherOptions::IsYes(QStringLiteral("Y3XXXXXXXXXXXY"), 14));
    EXPECT_FALSE(OtherOptions::IsYes(QStringLiteral("Y3XXXXXXXXXXXY"), 15)) << "past the end";
    EXPECT_EQ(OtherOptions::At(QStringLiteral("Y3"), 2), u'3');
    EXPECT_TRUE(OtherOptions::At(QStringLiteral("Y3"), 3).isNull());
}

TEST(TestChoiceQuery, NestsTheClassJoinsAndLimitsOtherUsersToTheirClasses)
{
    EXPECT_EQ(TestChoiceList::ListSQL(false, true, 7, 42),
              QStringLiteral("SELECT tests.tst_name, classes.cl_code, tests.tst_id, classes.cl_id FROM tests INNER JOIN ((classes "
                             "INNER JOIN tests_classes ON classes.cl_id = tests_classes.cl_id)) ON tests.tst_id = "
                             "tests_classes.tst_id where tests.tst_testtype <> 1 and tests.tst_id <> 42 order by "
                             "tests.tst_name, classes.cl_code"));
    EXPECT_EQ(TestChoiceList::ListSQL(true, false, 7, 42),
              QStringLiteral("SELECT tests.tst_name, classes.cl_code, tests.tst_id, classes.cl_id FROM tests INNER JOIN ((classes "
                             "INNER JOIN tests_classes ON classes.cl_id = tests_classes.cl_id) inner join takers_classes on "
                             "(classes.cl_id = takers_classes.cl_id and takers_classes.ta_id = 7)) ON tests.tst_id = "
                             "tests_classes.tst_id where tests.tst_testtype = 1 and tests.tst_id <> 42 order by "
                             "tests.tst_name, classes.cl_code"));
}

class TestChoiceRows : public TestListsDbTest {};

TEST_P(TestChoiceRows, PerKindOfUserOnEachEngine)
{
    // teach (an instructor) belongs to BIO101, jsmith (a user) to CHEM200, loner (an
    // instructor) to no class; boss and admin are administrators.
    const struct {
        const char* user;
        const char* edited;
        bool surveys;
        QStringList rows;
    } cases[] = {
        {"admin", "Alpha", false, {row("Delta", "HIST300"), row("Delta", "HIST300"), row("Gamma", "BIO101"), row("Gamma", "HIST300"),
                                   row("Kappa", "BIO101")}},
        {"boss", "Alpha", true, {row("Beta", "CHEM200"), row("Omega", "BIO101")}},
        {"admin", "Beta", true, {row("Omega", "BIO101")}},
        {"admin", "Delta", false, {row("Alpha", "BIO101"), row("Alpha", "CHEM200"), row("Gamma", "BIO101"), row("Gamma", "HIST300"),
                                   row("Kappa", "BIO101")}},
        {"teach", "Alpha", false, {row("Gamma", "BIO101"), row("Kappa", "BIO101")}},
        {"teach", "Gamma", false, {row("Alpha", "BIO101"), row("Kappa", "BIO101")}},
        {"teach", "Alpha", true, {row("Omega", "BIO101")}},
        {"jsmith", "Alpha", false, {}},
        {"jsmith", "Gamma", false, {row("Alpha", "CHEM200")}},
        {"jsmith", "Alpha", true, {row("Beta", "CHEM200")}},
        {"loner", "Alpha", false, {}},
        {"loner", "Alpha", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " editing " + c.edited + (c.surveys ? " surveys" : " tests"));
        logIn(QLatin1String(c.user));
        const bool admin = CurrentUser().UserType == 1;
        EXPECT_EQ(admin, QByteArray(c.user) == "admin" || QByteArray(c.user) == "boss");
        const auto rows = TestChoiceList::Load(vldb().Database(), c.surveys, admin, CurrentUser().ID, tst[QLatin1String(c.edited)]);
        QStringList shown;
        for (const TestChoiceList::Row& r : rows) {
            shown << r.name + u'/' + r.classCode;
            EXPECT_EQ(r.testId, QString::number(tst[r.name]));
            EXPECT_EQ(r.classId, QString::number(cls[r.classCode]));
        }
        EXPECT_EQ(shown, c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TestChoiceRows, VTS_ALL_DB_ENGINES);

} // namespace
