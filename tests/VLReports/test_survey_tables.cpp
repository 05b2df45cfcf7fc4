// The survey report's scratch rows on every engine: the chosen attempts, the
// survey's questions and the count of each answer position, read the way the
// answer analysis reads answers; other users' rows stay; the report shows them.
#include "VLReports/clsReportFormatting.h"
#include "VLReports/modReportPrepare.h"
#include "VLReports/modReportRun.h"
#include "VLReports/modSurveyTables.h"
#include "tests/VLReports/RunFixture.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

// These are plain functions over text, so this runs once, without a database. A choice is stored
// as the index of the answer as shown, CheckBoxes as one 0 or 1 per shown box. With random set,
// the order digit at a shown index gives the authored position: under "201" shown 0, 1 and 2 are
// authored 2, 0 and 1, so "0110000000" yields {0, 1} and "1000000000" yields {2}.
TEST(SurveyAnswers, EachKindChoosesItsAuthoredPositions)
{
    struct Case {
        const char* type;
        const char* stored;
        const char* order;
        bool random;
        int positions;
        // Zero-based authored positions; an empty list means the answer adds to no count, as for
        // unreadable, blank or out-of-range input.
        QList<int> chosen;
    };
    const Case cases[] = {
        {"Likert", "2", "", false, 4, {2}},
        {"Multiple Choice", "1", "201", true, 3, {0}},   // shown second, authored first
        {"True / False", "1", "", false, 2, {1}},
        {"Multiple Choice", "7", "", false, 4, {}},       // beyond the question's answers
        {"Multiple Choice", "x", "", false, 4, {}},
        {"Multiple Choice", "", "", false, 4, {}},
        {"Likert", "2", "0", true, 4, {}},                // the shown order has no third digit
        {"CheckBoxes", "0110000000", "", false, 3, {1, 2}},
        {"CheckBoxes", "0110000000", "201", true, 3, {0, 1}},
        {"CheckBoxes", "1000000000", "201", true, 3, {2}},
        {"CheckBoxes", "11", "", false, 3, {0, 1}},       // shorter than the answers
        {"CheckBoxes", "0000000000", "", false, 3, {}},
        {"Short Answer", "1", "", false, 0, {}},
        {"Essay", "{\\rtf1 yes}", "", false, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenPositions(QLatin1String(c.type), QLatin1String(c.stored), QLatin1String(c.order), c.random, c.positions), c.chosen)
            << c.type << " " << c.stored << " " << c.order;

    // The null third text is a gap, not the end: with a count of 0 the last filled text, "d",
    // still makes four positions. A usable count of 3 wins over the four texts.
    const QList<QString> three = {QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("d")};
    EXPECT_EQ(answerPositions(3, three, QStringLiteral("Likert")), 3);
    EXPECT_EQ(answerPositions(0, three, QStringLiteral("Likert")), 4);   // up to the last text
    EXPECT_EQ(answerPositions(11, three, QStringLiteral("CheckBoxes")), 4);
    EXPECT_EQ(answerPositions(0, {}, QStringLiteral("True / False")), 2);
}

class Surveys : public vts::test::ReportRunDb {
protected:
    void SetUp() override
    {
        ReportRunDb::SetUp();
        // A skip or fatal assertion inside the base SetUp returns from that call only, so without
        // this check the inserts below would run against a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // buildSurveyTables takes no user argument; the tests find its rows under this
        // program-wide id, so it has to be set before the first build.
        vlreports::Program().CurrentUserID = proctor;
        const QString yes = ado().EscapeBoolDB(true, true);
        sql(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, 'Opinions', 1)").arg(ts));
        secS = idOf(QStringLiteral("sections"), QStringLiteral("section_id"), QStringLiteral("section_name = 'Opinions'"));
        // Inserts one question on the survey. The count and random arguments are SQL text, which
        // lets a caller pass NULL or the engine's own boolean literal. Answer texts are escaped,
        // but type and text go in as they are and must not hold a quote.
        auto question = [&](int number, const char* type, const char* text, const QString& count, const QString& random,
                            const QStringList& answers) {
            // Both strings start each item with a comma and grow together, so an empty answer list
            // adds nothing and the statement stays valid.
            QString cols, vals;
            for (int i = 0; i < answers.size(); ++i) {
                cols += QStringLiteral(", q_answer%1").arg(i + 1);
                vals += QStringLiteral(", '%1'").arg(ado().EscapeSQL(answers[i]));
            }
            sql(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_type, q_text, q_numberofanswers, q_random%1) "
                               "values (%2, %3, %4, '%5', '%6', %7, %8%9)")
                    .arg(cols).arg(number).arg(ts).arg(secS)
                    .arg(QLatin1String(type), QLatin1String(text), count, random, vals));
        };
        const QString no = ado().EscapeBoolDB(false, true);
        question(1, "Likert", "How was it?", QStringLiteral("4"), no, {"Poor", "Fair", "Good", "Great"});
        // The second text is RTF that turns bold in the middle of a word. It has to read as
        // "Notes" in the scratch rows and on the page, so the formatting must go without splitting
        // the word.
        question(2, "CheckBoxes", "What did you use?", QStringLiteral("3"), yes,
                 {"Book", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Not\\b es\\b0\\par}", "Web"});
        // No count, no random flag and no texts: the two positions and their names, True and
        // False, have to come from the question type alone.
        question(3, "True / False", "Again?", QStringLiteral("NULL"), QStringLiteral("NULL"), {});
        question(4, "Essay", "Anything else?", QStringLiteral("NULL"), no, {});
        // the fixture's T1 attempt at S, and three more
        sA = idOf(QStringLiteral("summary"), QStringLiteral("su_id"), QStringLiteral("tst_id = %1").arg(ts));
        // Returns the new attempt's id by taking the largest su_id, which holds while ids ascend
        // and nothing else inserts in between. su_survey starts at 0, so a build with a nonzero
        // first id does not match these attempts until a test changes it.
        auto attempt = [&](int32_t taker, int32_t cls, int day) {
            sql(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_dateended, su_survey) values (%1, %2, %3, %4, 0)")
                    .arg(taker).arg(ts).arg(cls).arg(date(day)));
            return idOf(QStringLiteral("summary"), QStringLiteral("max(su_id)"), QStringLiteral("1=1"));
        };
        sB = attempt(t2, c1, 2);
        sC = attempt(t4, c2, 2);    // another class
        sD = attempt(t3, c1, 20);   // after the range
        // Stores one answer, with the question's number as de_id, the value the count rows are
        // grouped by. An absent value becomes NULL while an empty string stays a string, so both
        // forms of "not answered" can be set up.
        auto answer = [&](int32_t attemptId, int number, const std::optional<QString>& stored, const char* order) {
            const QString value = stored ? u'\'' + ado().EscapeSQL(*stored) + u'\'' : QStringLiteral("NULL");
            sql(QStringLiteral("insert into detail (de_id, su_id, section_id, de_answerrtf, de_answer_order) values (%1, %2, %3, %4, '%5')")
                    .arg(number).arg(attemptId).arg(secS).arg(value, QLatin1String(order)));
        };
        // In class c1 and inside the range, question 1 gets two answers at index 2, so Good counts
        // 2. For question 2 this attempt ticks Book and Notes and the next one Web, so each counts
        // 1. Question 3 has one True, and the blank answer from sB adds nothing.
        answer(sA, 1, QStringLiteral("2"), "");
        answer(sA, 2, QStringLiteral("0110000000"), "201");
        answer(sA, 3, QStringLiteral("0"), "");
        answer(sA, 4, QStringLiteral("{\\rtf1 It was fine.}"), "");
        answer(sB, 1, QStringLiteral("2"), "");
        answer(sB, 2, QStringLiteral("1000000000"), "201");
        answer(sB, 3, QStringLiteral(""), "");
        answer(sB, 4, std::nullopt, "");
        answer(sC, 1, QStringLiteral("0"), "");
        answer(sD, 1, QStringLiteral("3"), "");
        // A bare condition without a leading AND, both ends inclusive. The columns carry the
        // summary prefix because the text is handed on to become part of a larger query.
        range = QStringLiteral("summary.su_dateended >= ") + ado().EscapeDateDB(QDateTime(QDate(2010, 5, 1), QTime(0, 0)))
                + QStringLiteral(" AND summary.su_dateended <= ") + ado().EscapeDateDB(QDateTime(QDate(2010, 5, 10), QTime(23, 59))) + u' ';
    }
    // Flattens each record to its fields joined by a bar, so a whole result compares as one list;
    // a null field reads as empty text.
    QStringList column(const QString& sql)
    {
        QStringList out;
        RecordsetPtr rs = ado().RunSQLReturnRS(sql, 0, 1);
        while (!rs->Eof()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << rs->value(i).toString();
            out << row.join(u'|');
            rs->MoveNext();
        }
        return out;
    }
    // In these rows answer counts from 1 and fd_order from 0, so "1|3|2|2|Good" is question 1,
    // third answer, order 2, chosen twice.
    QStringList orderRows(int32_t user)
    {
        return column(QStringLiteral("select de_id, answer, fd_order, totrecs, answertext from surveyorder where currusr_id = %1 "
                                     "order by de_id, answer")
                          .arg(user));
    }
    int32_t secS = 0, sA = 0, sB = 0, sC = 0, sD = 0;
    QString range;
};

// Builds three times over the same database. Each build has to replace this user's earlier rows;
// if it only added to them, the later expectations would see duplicates or sums.
TEST_P(Surveys, TheChosenAttemptsTheirQuestionsAndTheCountOfEachAnswer)
{
    // another user's rows, and stale rows of this user
    sql(QStringLiteral("insert into tmp_summary (currusr_id, su_id, tst_id, cl_id) values (%1, %2, %3, %4)").arg(i1).arg(sC).arg(ts).arg(c2));
    sql(QStringLiteral("insert into tmp_questions (currusr_id, q_number, tst_id) values (%1, 9, %2)").arg(i1).arg(ts));
    sql(QStringLiteral("insert into surveyorder (currusr_id, de_id, answer, fd_order, totrecs, answertext) values (%1, 9, 1, 0, 42, 'Theirs')").arg(i1));
    // Has the same question and answer as a row the build writes, so a build that skipped the
    // clearing would show the count of 7 or a second row.
    sql(QStringLiteral("insert into surveyorder (currusr_id, de_id, answer, fd_order, totrecs, answertext) values (%1, 1, 1, 0, 7, 'Stale')").arg(proctor));

    // With a first id of 0 the second id selects both attempts and questions. The two class ids
    // are the same, which leaves out sC; the range leaves out sD.
    buildSurveyTables(0, ts, c1, c1, range);
    EXPECT_EQ(column(QStringLiteral("select su_id, tst_id, cl_id, ta_id from tmp_summary where currusr_id = %1 order by su_id").arg(proctor)),
              (QStringList{QStringLiteral("%1|%2|%3|%4").arg(sA).arg(ts).arg(c1).arg(t1), QStringLiteral("%1|%2|%3|%4").arg(sB).arg(ts).arg(c1).arg(t2)}));
    EXPECT_EQ(column(QStringLiteral("select q_number, q_type, q_text from tmp_questions where currusr_id = %1 order by q_number").arg(proctor)),
              (QStringList{"1|Likert|How was it?", "2|CheckBoxes|What did you use?", "3|True / False|Again?", "4|Essay|Anything else?"}));
    // the shuffled boxes counted in authored order, the rich answer text as it
    // reads, True / False without texts named; the essay has no positions
    EXPECT_EQ(orderRows(proctor), (QStringList{"1|1|0|0|Poor", "1|2|1|0|Fair", "1|3|2|2|Good", "1|4|3|0|Great", "2|1|0|1|Book",
                                               "2|2|1|1|Notes", "2|3|2|1|Web", "3|1|0|1|True", "3|2|1|0|False"}));
    EXPECT_EQ(orderRows(i1), QStringList{"9|1|0|42|Theirs"});
    EXPECT_EQ(column(QStringLiteral("select count(*) from tmp_summary where currusr_id = %1").arg(i1)), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("select count(*) from tmp_questions where currusr_id = %1").arg(i1)), QStringList{"1"});

    // without the range the later attempt counts too; the other class never
    buildSurveyTables(0, ts, c1, c1, QString());
    // The first four rows are the Likert question. Attempt sD answered index 3, so Great goes from
    // 0 to 1 while sC's answer at index 0 leaves Poor at 0.
    EXPECT_EQ(orderRows(proctor).mid(0, 4), (QStringList{"1|1|0|0|Poor", "1|2|1|0|Fair", "1|3|2|2|Good", "1|4|3|1|Great"}));

    // a first id chooses the attempts by their su_survey, the questions by that id
    sql(QStringLiteral("update summary set su_survey = %1 where su_id = %2").arg(ts).arg(sB));
    // The second id, 555, must have no effect here. Only sB now carries the survey's id in
    // su_survey, so Good drops to 1.
    buildSurveyTables(ts, 555, c1, c1, QString());
    EXPECT_EQ(column(QStringLiteral("select su_id from tmp_summary where currusr_id = %1").arg(proctor)), QStringList{QString::number(sB)});
    EXPECT_EQ(orderRows(proctor).mid(0, 4), (QStringList{"1|1|0|0|Poor", "1|2|1|0|Fair", "1|3|2|1|Good", "1|4|3|0|Great"}));
    EXPECT_EQ(orderRows(i1), QStringList{"9|1|0|42|Theirs"});
}

TEST_P(Surveys, TheSurveyReportShowsEachQuestionWithItsCounts)
{
    RunRequest request;
    // The class id travels in the node key, after the underscore; the test id comes from the
    // selected grid row below.
    request.nodeKey = QStringLiteral("mniSurvery_") + QString::number(c1);
    request.currentUserId = proctor;
    request.useDate = true;
    request.dateFrom = QDateTime(QDate(2010, 5, 1), QTime(0, 0));
    request.dateTo = QDateTime(QDate(2010, 5, 10), QTime(23, 59));
    selected[1] = QString::number(ts);
    selected[4] = QStringLiteral("x");   // the follow-up cell is an id too
    // Error 13 is Visual Basic's type mismatch, raised here because the cell's text is no number.
    // Zero is then accepted as a valid id.
    EXPECT_EQ(vts::test::errorNumber([&] { planReport(vl(), request, grid, search); }), 13);
    selected[4] = QStringLiteral("0");
    const RunPlan plan = planReport(vl(), request, grid, search);
    ASSERT_EQ(plan.output, RunPlan::Output::Template);
    EXPECT_EQ(plan.F, QStringLiteral("survey.rpt"));
    EXPECT_EQ(plan.H, QStringLiteral("Reports - Survey"));
    // The filter names the user for both scratch tables, which keeps rows built for somebody else
    // out of the printed report.
    EXPECT_EQ(plan.W, QStringLiteral(" tests.TST_ID = %1 and tmp_questions.currusr_id = %2 and tmp_summary.currusr_id = %2").arg(ts).arg(proctor));

    ReportRun run;
    run.templatePath = vts::test::sourceDir() + QStringLiteral("/VLReports/Reports/") + plan.F;
    run.sql = plan.S;
    run.key = plan.K;
    run.currentUserId = proctor;
    clsReportFormatting formatting;
    PreparedReport prepared;
    // This test never calls buildSurveyTables itself, so the counts on the pages depend on
    // planning or preparing having filled the scratch rows. The assertion stops the test before
    // the report is used.
    ASSERT_TRUE(prepareReport(vl(), run, formatting, prepared));
    const platform::report::Rendering pages = prepared.report->rendering();
    ASSERT_GE(pages.pages.size(), 1);
    const QString text = vts::test::pageTexts(pages).join(u'|');
    // Each fragment is a run of neighbouring page texts joined by bars, so it checks the order of
    // answers and counts as well as their presence.
    for (const char* shown : {"S - About S", "Question 1: How was it?|Poor|0|Fair|0|Good|2|Great|0",
                              "Question 2: What did you use?|Book|1|Notes|1|Web|1", "Question 3: Again?|True|1|False|0", "Question 4: Anything else?"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("Question 1:")), 1);   // one group for its two attempts
}

// Runs each TEST_P above once per listed engine; the decoding test at the top is a plain TEST and
// is not repeated.
INSTANTIATE_TEST_SUITE_P(Engines, Surveys, VTS_ALL_DB_ENGINES);

} // namespace
