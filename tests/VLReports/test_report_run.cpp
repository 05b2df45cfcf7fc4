// What a report run is to do, on every engine: the report each node key names,
// its fragment of the marked rows, node and dates, and a data query each engine
// runs; ids that are not numbers stop the run before any query.
#include "VLReports/modReportRun.h"
#include "tests/VLReports/RunFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

TEST(ReportRun, IdListsAreNumbersOnly)
{
    EXPECT_EQ(selectionIdList({}), QStringLiteral("(-1)"));
    EXPECT_EQ(selectionIdList({QStringLiteral("12"), QStringLiteral(" 7 ")}), QStringLiteral("(-1,12,7)"));
    for (const char* bad : {"", "1.5", "7 or 1=1", "0x10", "99999999999", "-"})
        EXPECT_EQ(vts::test::errorNumber([&] { selectionIdList({QLatin1String(bad)}); }), 13) << bad;
    EXPECT_EQ(runId(QStringLiteral("-2147483648")), std::numeric_limits<int32_t>::min());
}

class Runs : public vts::test::ReportRunDb {
protected:
    RunPlan plan(const QString& key, bool summary = false)
    {
        request.nodeKey = key;
        request.summary = summary;
        return planReport(vl(), request, grid, search);
    }
    RunRequest request;
};

TEST_P(Runs, EachReportHasItsTemplateTitleAndAQueryEveryEngineRuns)
{
    marked[1] = {QString::number(c1), QString::number(c2)};
    marked[4] = {QString::number(s1)};
    selected[1] = QString::number(tx);
    struct Case {
        const char* key;
        bool summary;
        const char* file;
        const char* title;
        const char* inW;
    };
    const QString c = QString::number(c1);
    const Case cases[] = {
        {"mniScores", false, "SClass.rpt", "Reports - Class Scores", " summary.cl_id in (-1,"},
        {"mniTestScores_%1", true, "STest.rpt", "Reports - Summary Test Score", " and summary.cl_id = "},
        {"mniTestScores_%1", false, "Dtest.rpt", "Reports - Detail Test Score", " summary.TST_ID IN (-1,"},
        {"mniUsers_3_0_%1", false, "DUser.rpt", "Reports - Detail Student Score", " summary.su_id in (-1,"},
        {"mniUsers_3_0_%1", true, "SUser.rpt", "Reports - Summary Student Score", " summary.su_id in "},
        {"mniUsers_3_0", false, "SGroup.rpt", "Reports - Summary Student Score", " takers.ta_id in (-1,"},
        {"mniUsersSubject_%1", false, "UserSubject.rpt", "Reports - By Subject", " summary.su_id in (-1,"},
        {"mniQuestionReference_%1", false, "QRef.rpt", "Reports - Question Reference", "and detail.de_score <> vl_questions.q_points "},
        {"mniFeedback_%1", false, "QFeedback.rpt", "Reports - Question Feedback", "(de_feedbackrtf = ''))) "},
        {"mniTestResp", false, "Tresp.rpt", "Reports - Tests Response", " summary.cl_id in (-1,"},
        {"mniTestList", false, "Tests List.rpt", "Reports - Tests List", " classes.cl_id in (-1,"},
        {"mniEnrollment", false, "Class Enrollment.rpt", "Reports - Enrollment", " classes.cl_id in (-1,"},
        {"mniCustomStateCode_%1", false, "Custom_TestCode.rpt", "Reports - StateCode", " "},
        {"mniQuestion_%1", false, "qresp.rpt", "Reports - Question Analysis", " AND vl_questions.tst_id = "},
        {"mniSubject_%1", false, "subjresp.rpt", "Reports - Subject Analysis", " AND summary.cl_id = "},
        {"mniTestActivity_%1", false, "Test Activity.rpt", "Reports - Test Activity", " "},
        {"mniUserActivity_%1", false, "User Activity.rpt", "Reports - User Activity", " and takers_tests.ta_id in (-1,"},
    };
    for (const Case& k : cases) {
        const QString key = QString::fromLatin1(k.key).arg(c);
        SCOPED_TRACE(key.toStdString());
        const RunPlan p = plan(key, k.summary);
        ASSERT_EQ(p.output, RunPlan::Output::Template);
        EXPECT_EQ(p.F, QLatin1String(k.file));
        EXPECT_EQ(p.H, QLatin1String(k.title));
        EXPECT_TRUE(p.W.contains(QLatin1String(k.inW))) << p.W.toStdString();
        EXPECT_NO_THROW(ado().RunSQLReturnRS(p.S, 1, 4)) << p.S.toStdString();
    }
    // the options that change the template
    request.options.showAnswers = true;
    EXPECT_EQ(plan(QStringLiteral("mniUsers_3_0_") + c).F, QStringLiteral("DUserEx.rpt"));
    request.options = {};
    request.options.otherClass = true;
    EXPECT_EQ(plan(QStringLiteral("mniTestScores_") + c, true).F, QStringLiteral("Test Across Classes.rpt"));
    request.options = {};
    request.options.qrefQref = request.options.qrefGS = true;
    RunPlan q = plan(QStringLiteral("mniQuestionReference_") + c);
    EXPECT_EQ(q.F, QStringLiteral("QRefT.rpt"));   // the first rule wins
    request.options.qrefQref = false;
    q = plan(QStringLiteral("mniQuestionReference_") + c);
    EXPECT_EQ(q.F, QStringLiteral("QRefGQ.rpt"));
    EXPECT_FALSE(q.W.contains(QLatin1String("q_points")));   // the grouped one never gets the missed condition
    request.options = {};
    request.options.allQ = true;
    EXPECT_FALSE(plan(QStringLiteral("mniFeedback_") + c).W.contains(QLatin1String("de_feedbackrtf")));
}

TEST_P(Runs, DatesGoWhereEachReportSaysAndNowhereWithoutTheRange)
{
    marked[1] = {QString::number(c1)};
    selected[1] = QString::number(tx);
    const QString c = QString::number(c1);
    EXPECT_FALSE(plan(QStringLiteral("mniScores")).W.contains(QLatin1String("su_date")));
    request.useDate = true;
    request.dateFrom = QDateTime(QDate(2010, 5, 1), QTime(0, 0));
    request.dateTo = QDateTime(QDate(2010, 5, 31), QTime(23, 59));
    const RunPlan scores = plan(QStringLiteral("mniScores"));
    EXPECT_TRUE(scores.W.contains(QLatin1String(" and summary.su_dateended >= "))) << scores.W.toStdString();
    EXPECT_TRUE(scores.W.contains(QLatin1String(" AND summary.su_dateended <= ")));
    const RunPlan activity = plan(QStringLiteral("mniTestActivity_") + c);
    EXPECT_TRUE(activity.W.contains(QLatin1String(" AND (summary.su_datestarted is null or (summary.su_datestarted >= "))) << activity.W.toStdString();
    EXPECT_NO_THROW(ado().RunSQLReturnRS(activity.S, 1, 4)) << activity.S.toStdString();
    EXPECT_NO_THROW(ado().RunSQLReturnRS(scores.S, 1, 4)) << scores.S.toStdString();
}

TEST_P(Runs, NothingRunsForOtherKeysAndANonNumberStopsTheRun)
{
    EXPECT_EQ(plan(QStringLiteral("mnuMisc")).output, RunPlan::Output::Nothing);
    EXPECT_EQ(plan(QStringLiteral("ROOT")).output, RunPlan::Output::Nothing);
    marked[1] = {QStringLiteral("1) or (1=1")};
    EXPECT_EQ(vts::test::errorNumber([&] { plan(QStringLiteral("mniScores")); }), 13);
    marked[1] = {QString::number(c1)};
    EXPECT_EQ(vts::test::errorNumber([&] { plan(QStringLiteral("mniTestScores_1 or 1=1"), true); }), 13);
    // the study guide and the test key have no template
    marked[4] = {QString::number(s1)};
    selected[1] = QString::number(tx);
    const RunPlan guide = plan(QStringLiteral("mniStudiGuide_") + QString::number(c1));
    EXPECT_EQ(guide.output, RunPlan::Output::StudyGuide);
    EXPECT_EQ(guide.idList, QStringLiteral("(-1,%1)").arg(s1));
    const RunPlan key = plan(QStringLiteral("mniTestKey_") + QString::number(c1));
    EXPECT_EQ(key.output, RunPlan::Output::TestKey);
    EXPECT_EQ(key.testId, tx);
    EXPECT_EQ(key.classId, c1);
}

TEST_P(Runs, TheSearchPromptDecidesTheSearch)
{
    marked[1] = {QString::number(c1)};
    prompts().input(std::nullopt, QStringLiteral("Question Reference Search Text:"));
    EXPECT_EQ(plan(QStringLiteral("mniQuestionReferenceSearch")).output, RunPlan::Output::Nothing);
    prompts().input(QStringLiteral("   "));
    EXPECT_EQ(plan(QStringLiteral("mniQuestionReferenceSearch")).output, RunPlan::Output::Nothing);
    prompts().input(QStringLiteral("ch%"));
    RunPlan p = plan(QStringLiteral("mniQuestionReferenceSearch"));
    EXPECT_TRUE(p.W.endsWith(QLatin1String(" and q_referenceText like 'ch%'"))) << p.W.toStdString();
    EXPECT_EQ(search, QStringLiteral("ch%"));
    prompts().input(QStringLiteral("O'Neil"));
    p = plan(QStringLiteral("mniQuestionReferenceSearch"));
    EXPECT_EQ(search, QStringLiteral("O'Neil"));   // remembered as typed
    EXPECT_NO_THROW(ado().RunSQLReturnRS(p.S, 1, 4)) << p.S.toStdString();
    // the remembered text is the next prompt's default
    ASSERT_FALSE(prompts().shown().isEmpty());
    EXPECT_EQ(prompts().shown().last().defaultText, QStringLiteral("ch%"));
}

TEST_P(Runs, APValueRunWithoutAttemptsShowsTheNoDataMessage)
{
    marked[1] = {QString::number(ty)};
    selected[1] = QString::number(ty);   // never taken
    prompts().answer(vb::vbOK, QStringLiteral("There is no test data available because the Class, or Test, does not contain any data."));
    EXPECT_EQ(plan(QStringLiteral("mniPValue_") + QString::number(c1)).output, RunPlan::Output::Nothing);
    EXPECT_EQ(prompts().shown().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Runs, VTS_ALL_DB_ENGINES);

} // namespace
