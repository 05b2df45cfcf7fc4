// Every shipped template laid out with the rows of its report's query on every
// engine, the marked rows of the fixture's classes, tests and attempts.
#include "VLReports/clsReportFormatting.h"
#include "VLReports/modReportPrepare.h"
#include "VLReports/modReportRun.h"
#include "tests/VLReports/RunFixture.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

class Templates : public vts::test::ReportRunDb {
protected:
    // The run's pages, laid out; empty when the query gave no rows.
    QStringList render(const QString& key, bool summary = false, const RunOptions& options = {})
    {
        RunRequest request;
        request.nodeKey = key;
        request.summary = summary;
        request.options = options;
        request.currentUserId = proctor;
        const RunPlan plan = planReport(vl(), request, grid, search);
        EXPECT_EQ(plan.output, RunPlan::Output::Template) << key.toStdString();
        if (plan.output != RunPlan::Output::Template)
            return {};
        ReportRun run;
        run.templatePath = vts::test::sourceDir() + QStringLiteral("/VLReports/Reports/") + plan.F;
        EXPECT_TRUE(QFile::exists(run.templatePath)) << plan.F.toStdString();
        run.sql = plan.S;
        run.key = plan.K;
        run.searchText = search;
        run.currentUserId = proctor;
        clsReportFormatting formatting;
        formatting.AlternatingColorEnabled = true;
        formatting.ShowOrganizationInHeaderEnabled = true;
        PreparedReport prepared;
        // a report of no rows says so, and shows nothing
        prompts().answer(vb::vbOK, QStringLiteral("There is no test data available because the "));
        if (!prepareReport(vl(), run, formatting, prepared)) {
            empty.insert(plan.F);
            return {};
        }
        prompts().clear();
        templates.insert(plan.F);
        QStringList texts;
        try {
            texts = vts::test::pageTexts(prepared.report->rendering());
        } catch (const vb::VLError& e) {
            ADD_FAILURE() << plan.F.toStdString() << ": " << e.Description().toStdString();
        }
        return texts;
    }
    QSet<QString> templates, empty;
};

TEST_P(Templates, EveryReportRendersItsRows)
{
    sql(QStringLiteral("update admin set ad_institutioninfo = 'Our School'"));
    // the section, score and reference of T1's answer, and the enrolments the
    // activity reports list
    sql(QStringLiteral("insert into summary_section (su_id, section_id, section_order, su_s_lastscore, su_s_q_bank_score) values (%1, %2, 1, 7, 8)")
            .arg(s1).arg(sec));
    sql(QStringLiteral("update detail set de_score = 1 where su_id = %1").arg(s1));
    sql(QStringLiteral("update vl_questions set q_points = 2, q_referencetext = 'Ref A' where q_number = 501"));
    for (int32_t taker : {t1, t2})
        sql(QStringLiteral("insert into takers_tests (tst_id, cl_id, ta_id, enrolled) values (%1, %2, %3, %4)").arg(tx).arg(c1).arg(taker).arg(date(1)));
    marked[1] = {QString::number(c1), QString::number(c2)};
    marked[4] = {QString::number(s1)};
    selected[1] = QString::number(tx);
    const QString c = QString::number(c1);
    auto shows = [&](const QStringList& texts, const char* what) {
        return texts.join(u'\n').contains(QLatin1String(what));
    };
    struct Case {
        QString key;
        bool summary;
        const char* shows;
    };
    const QList<Case> cases = {
        {QStringLiteral("mniScores"), false, "Able, Ann"},
        {QStringLiteral("mniEnrollment"), false, "Baker"},
        {QStringLiteral("mniTestList"), false, "X"},
        {QStringLiteral("mniTestResp"), false, "Able, Ann"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key.toStdString());
        const QStringList texts = render(k.key, k.summary);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(shows(texts, k.shows)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(shows(texts, "Our School"));
    }
    // the test and user reports over the class's attempts of X
    marked[1] = {QString::number(tx)};
    for (const QString& key : {QStringLiteral("mniTestScores_") + c, QStringLiteral("mniCustomStateCode_") + c,
                               QStringLiteral("mniTestActivity_") + c}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(shows(render(key, true), "Able, Ann"));
    }
    RunOptions shared;
    shared.otherClass = true;
    EXPECT_TRUE(shows(render(QStringLiteral("mniTestScores_") + c, true, shared), "Able, Ann"));
    render(QStringLiteral("mniTestScores_") + c, false);
    render(QStringLiteral("mniQuestion_") + c);
    render(QStringLiteral("mniSubject_") + c);
    render(QStringLiteral("mniAnswer_") + c);
    render(QStringLiteral("mniAnswer_") + c, false, shared);
    render(QStringLiteral("mniPValue_") + c);
    marked[1] = {QString::number(s1)};
    for (bool summary : {false, true})
        EXPECT_TRUE(shows(render(QStringLiteral("mniUsers_3_0_") + QString::number(t1), summary), "Able, Ann"));
    RunOptions answers;
    answers.showAnswers = true;
    render(QStringLiteral("mniUsers_3_0_") + QString::number(t1), false, answers);
    render(QStringLiteral("mniFeedback_") + c);
    marked[1] = {QString::number(t1)};
    EXPECT_TRUE(shows(render(QStringLiteral("mniUsers_3_0")), "Able, Ann"));
    EXPECT_TRUE(shows(render(QStringLiteral("mniUserActivity_") + c), "Able, Ann"));
    render(QStringLiteral("mniUsersSubject_") + c);
    RunOptions all;
    all.allQ = true;
    render(QStringLiteral("mniQuestionReference_") + c, false, all);
    all.qrefQref = true;
    render(QStringLiteral("mniQuestionReference_") + c, false, all);
    all.qrefQref = false;
    all.qrefGS = true;
    render(QStringLiteral("mniQuestionReference_") + c, false, all);
    marked[1] = {QString::number(c1)};
    prompts().input(QStringLiteral("Ref A"));
    EXPECT_TRUE(shows(render(QStringLiteral("mniQuestionReferenceSearch")), "Search: Ref A"));
    // all but the P-value report (no analysis data in the fixture) and the survey's
    // (its scratch tables) laid out rows
    EXPECT_EQ(templates.size(), 24) << QStringList(templates.values()).join(u' ').toStdString();
    EXPECT_EQ(QStringList(empty.values()), QStringList{QStringLiteral("pValue.rpt")});
}

TEST_P(Templates, ThePValueReportShowsTheDifficultyUnderPValueAndTheQuestionsNumber)
{
    // one of the four attempts at question 501 has full credit: difficulty 0.25;
    // a lone question's point-biserial is 0
    sql(QStringLiteral("update detail set de_percent = 0"));
    sql(QStringLiteral("update detail set de_percent = 1 where su_id = %1").arg(s1));
    vlreports::Program().CurrentUserID = proctor;
    marked[1] = {QString::number(tx)};
    selected[1] = QString::number(tx);
    const QStringList texts = render(QStringLiteral("mniPValue_") + QString::number(c1));
    const qsizetype question = texts.indexOf(QStringLiteral("What is two?"));
    ASSERT_GT(question, 0) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.at(question - 1), QStringLiteral("501"));   // the number, not the row id
    const QStringList after = texts.mid(question + 1, 3);
    EXPECT_EQ(after.indexOf(QStringLiteral("0.250")) + 1, after.indexOf(QStringLiteral("0.000"))) << after.join(u'|').toStdString();
    EXPECT_LT(texts.indexOf(QStringLiteral("P-value")), texts.indexOf(QStringLiteral("Point biserial")));
}

INSTANTIATE_TEST_SUITE_P(Engines, Templates, VTS_ALL_DB_ENGINES);

} // namespace
