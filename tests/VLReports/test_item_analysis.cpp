// The item analysis (difficulty and point-biserial) and the answer analysis on the
// scratch tables, on every engine, against figures worked out by hand.
#include "VLReports/modAnswerAnalysis.h"
#include "VLReports/modItemAnalysis.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vlreports;

namespace {

// The six values are read attempt by attempt, two questions to an attempt. An r of 0.5 shows that
// a question is correlated with the score on the other questions, not with the full total: for
// question 1 the series are 1, 1, 0 and 1, 0, 0, which gives (1 - 2/3) / sqrt(2/3 * 2/3) = 0.5.
// With the question left in its own total the result would be about 0.87.
TEST(ItemStatistics, WorkedExampleInSinglePrecision)
{
    // Attempts (1,1), (1,0), (0,0).
    const auto s = itemStatistics({1, 1, 1, 0, 0, 0}, 3, 2);
    ASSERT_EQ(s.size(), 2);
    EXPECT_NEAR(s[0].r, 0.5f, 1e-6);
    EXPECT_NEAR(s[1].r, 0.5f, 1e-6);
    // p is the share of attempts that got the question right: 2 of 3, then 1 of 3.
    EXPECT_FLOAT_EQ(s[0].p, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(s[1].p, 1.0f / 3.0f);
}

// A correlation divides by the spread of both series and has no value when one of them is
// constant. Three inputs lead there, and r must come out as 0, not NaN. p keeps its meaning as
// long as there are attempts; with none, 0 / 0 must give 0 as well.
TEST(ItemStatistics, UndefinedCorrelationsAreZero)
{
    // Everyone right on the first question; a section of one question; no attempts.
    auto s = itemStatistics({1, 0, 1, 1, 1, 0}, 3, 2);
    // The attempts are (1,0), (1,1), (1,0), so question 1 does not vary while its p is a full 1.
    EXPECT_EQ(s[0].r, 0.0f);
    EXPECT_EQ(s[0].p, 1.0f);
    // With a single question the score on the rest is 0 for every attempt, so the second series is
    // the constant one.
    s = itemStatistics({1, 0, 1}, 3, 1);
    EXPECT_EQ(s[0].r, 0.0f);
    EXPECT_FLOAT_EQ(s[0].p, 2.0f / 3.0f);
    s = itemStatistics({}, 0, 2);
    EXPECT_EQ(s[0].r, 0.0f);
    EXPECT_EQ(s[0].p, 0.0f);
}

// The table fixes the order of the rules. A score other than 0 counts as correct whatever the key
// says, except for the empty Numeric answer, which is skipped. With a score of 0 the choice types
// are compared with the key and a miss is booked on a position; a missing answer is skipped; an
// essay goes to other and the remaining types go to wrong.
TEST(AnswerCounting, RowsByType)
{
    // position counts misses by authored choice, starting at 0. For CheckBoxes a miss is a box
    // whose state differs from the key: the answer 0110000000 shown in order 201 maps to
    // 1100000000, which differs from the key 1010000000 at 1 and 2, hence {0, 1, 1}. A short
    // answer such as 11 misses every place it does not reach.
    struct Case {
        const char* type;
        QVariant key, answer, order, score;
        bool random;
        int correct, wrong, skipped, other;
        std::array<int32_t, 10> position;
    };
    // A database Null, kept apart from the empty text. Both count as skipped, but the Multiple
    // Choice row with an empty text and score -1 is counted as correct too, so one answer can
    // raise two counters.
    const QVariant null;
    const Case cases[] = {
        // Shown position 1 is authored position 0 (digit 2 of 201).
        {"Multiple Choice", "0", "1", "201", 0, true, 1, 0, 0, 0, {}},
        {"Multiple Choice", "2", "1", "201", 0, true, 0, 0, 0, 0, {1}},
        {"True / False", "1", "0", null, 0, false, 0, 0, 0, 0, {1}},
        {"Multiple Choice", "1", "x", null, 0, false, 0, 0, 0, 0, {}},
        {"Multiple Choice", "1", "12", null, 0, false, 0, 0, 0, 0, {}},
        {"Multiple Choice", "1", null, null, 0, false, 0, 0, 1, 0, {}},
        {"Multiple Choice", "1", "", null, -1, false, 1, 0, 1, 0, {}},
        {"Multiple Choice", "1", "3", null, 0.5, false, 1, 0, 0, 0, {}},
        {"Multiple Choice", null, "0", null, 0, false, 0, 0, 0, 0, {1}},
        {"CheckBoxes", "1100000000", "0110000000", "201", 0, true, 1, 0, 0, 0, {}},
        {"CheckBoxes", "1010000000", "0110000000", "201", 0, true, 0, 0, 0, 0, {0, 1, 1}},
        {"CheckBoxes", "1100000000", "11", null, 0, false, 0, 0, 0, 0, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"CheckBoxes", "1100000000", null, null, 0, false, 0, 0, 1, 0, {}},
        {"CheckBoxes", "1100000000", "0000000000", null, 2, false, 1, 0, 0, 0, {}},
        {"Essay", null, "text", null, 0, false, 0, 0, 0, 1, {}},
        {"Essay", null, "text", null, 3, false, 1, 0, 0, 0, {}},
        {"Short Answer", "a", "b", null, 0, false, 0, 1, 0, 0, {}},
        {"Likert", null, "2", null, 0, false, 0, 1, 0, 0, {}},
        {"Numeric", null, "", null, 1, false, 0, 0, 1, 0, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // countAnswer writes into the object it is given, so the counts have to start afresh for
        // each case.
        AnswerCounts n;
        countAnswer({QLatin1String(c.type), c.key, c.answer, c.order, c.score, c.random}, n);
        EXPECT_EQ(n.correct, c.correct) << i;
        // Stays 0 for a missed choice question. In tmp_answer the wrong total of such a question
        // equals the sum of its positions, as AllClassesPooled shows.
        EXPECT_EQ(n.wrong, c.wrong) << i;
        EXPECT_EQ(n.skipped, c.skipped) << i;
        EXPECT_EQ(n.other, c.other) << i;
        EXPECT_EQ(n.position, c.position) << i;
        ++i;
    }
}

// Without a shown order, an answer such as "x" or "12" simply counts nowhere (see RowsByType). In
// the cases here the comparison itself cannot be made and an error is raised, which the builders
// turn into their message and a false result.
TEST(AnswerCounting, LookupsThatCannotBeReadRaise)
{
    AnswerCounts n;
    // A key that is not a number; an answer that is not a number under a random order.
    EXPECT_THROW(countAnswer({QStringLiteral("Multiple Choice"), QStringLiteral("A"), QStringLiteral("1"), QVariant(), 0, false}, n), vb::VLError);
    EXPECT_THROW(countAnswer({QStringLiteral("Multiple Choice"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("012"), 0, true}, n), vb::VLError);
    // The order "01" has two digits, so shown position 5 leads to no authored choice.
    EXPECT_THROW(countAnswer({QStringLiteral("True / False"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("01"), 0, true}, n), vb::VLError);
}

// Common ground for both analyses: helpers that insert a test with its sections, questions,
// attempts and answers, and readers for the scratch rows. Scratch rows belong to a user through
// currusr_id; the runs work as user i1, while one planted row of otherUser in two of the tables
// shows whether a run reaches beyond its own rows.
class Analyses : public vts::test::ReportsDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The builders take no user argument; the readers below select by i1, so the program's
        // current user has to be the same.
        vlreports::Program().CurrentUserID = i1;
        vts::test::prompts().clear();
        // Another user's scratch rows stay untouched by every run.
        sql(QStringLiteral("insert into tmp_questions (currusr_id, q_number) values (%1, 1)").arg(otherUser));
        sql(QStringLiteral("insert into tmp_answer (currusr_id, q_number) values (%1, 1)").arg(otherUser));
    }
    // The new id is looked up by name, so a name must be used once within a test database. It is
    // placed between quotes unchanged and must not contain an apostrophe.
    int32_t newTest(const QString& name)
    {
        sql(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('%1', 0)").arg(name));
        return idOf(QStringLiteral("tests"), QStringLiteral("tst_id"), QStringLiteral("tst_name = '%1'").arg(name));
    }
    int32_t newSection(int32_t test, const QString& name, int num)
    {
        sql(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, '%2', %3)").arg(test).arg(name).arg(num));
        return idOf(QStringLiteral("sections"), QStringLiteral("section_id"), QStringLiteral("section_name = '%1'").arg(name));
    }
    // key and topic are pasted in as SQL text: a caller passes "'2'" with its quotes, or NULL
    // without. Every question is worth 2 points and is named after its number, Q1 for number 1,
    // which a later count relies on.
    void question(int32_t test, int32_t section, int number, const QString& type = QStringLiteral("Multiple Choice"),
                  const QString& key = QStringLiteral("NULL"), bool random = false, const QString& topic = QStringLiteral("NULL"))
    {
        sql(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_text, q_points, q_type, q_correct, q_random, topic_id) "
                           "values (%1, %2, %3, 'Q%1', 2, '%4', %5, %6, %7)")
                .arg(number).arg(test).arg(section)
                .arg(type, key, ado().EscapeBoolDB(random, true), topic));
    }
    // Adds an attempt of taker t1. With id 0 the database numbers the row; another value is
    // written as su_id, which the tests with wide ids need.
    int32_t attempt(int32_t test, int32_t cls, int day = 3, int32_t id = 0)
    {
        const QString idCol = id ? QStringLiteral("su_id, ") : QString();
        const QString idVal = id ? QString::number(id) + QStringLiteral(", ") : QString();
        sql(QStringLiteral("insert into summary (%1ta_id, tst_id, cl_id, su_dateended) values (%2%3, %4, %5, %6)")
                .arg(idCol, idVal).arg(t1).arg(test).arg(cls).arg(date(day)));
        // Explicit ids in these tests start at 40000, so the limit keeps them out of the search
        // for the newest automatic id.
        return id ? id : idOf(QStringLiteral("summary"), QStringLiteral("max(su_id)"), QStringLiteral("su_id < 30000"));
    }
    // All four texts are SQL literals, quotes included. The item analysis tests fill percent; the
    // answer analysis tests leave it Null and fill rtf, order and score. de is the question number
    // and need not exist in vl_questions.
    void answer(int32_t su, int32_t section, int de, const QString& percent, const QString& rtf = QStringLiteral("NULL"),
                const QString& order = QStringLiteral("NULL"), const QString& score = QStringLiteral("0"))
    {
        sql(QStringLiteral("insert into detail (de_id, su_id, section_id, de_percent, de_answerrtf, de_answer_order, de_score) "
                           "values (%1, %2, %3, %4, %5, %6, %7)")
                .arg(de).arg(su).arg(section).arg(percent, rtf, order, score));
    }
    // Both days belong to the range, from hour 0 of the first to hour 23 of the last.
    QString range(int fromDay, int toDay)
    {
        return QStringLiteral("summary.su_dateended >= ") + date(fromDay, 0) + QStringLiteral(" AND summary.su_dateended <= ") + date(toDay, 23) + u' ';
    }
    struct PRow {
        int number;
        double r, p;
        QVariant pic;
        int section;
    };
    // The report borrows columns of tmp_questions: q_ans1_points holds r, q_ans2_points holds p,
    // q_timeperquestion holds the section id and pic_id the section's mark. Sorting by section id
    // and then number gives the order the tests index by.
    QList<PRow> pRows()
    {
        QList<PRow> out;
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select q_number, q_ans1_points, q_ans2_points, pic_id, q_timeperquestion, tst_id, q_text, q_points "
                                                              "from tmp_questions where currusr_id = %1 order by q_timeperquestion, q_number").arg(i1));
        for (; !rs->Eof(); rs->MoveNext())
            out.append({rs->value(0).toInt(), rs->value(1).toDouble(), rs->value(2).toDouble(), rs->value(3), rs->value(4).toInt()});
        return out;
    }
    int otherRows(const QString& table) { return vl().Count(table, QStringLiteral("currusr_id = %1").arg(otherUser)); }
    const int32_t otherUser = 987654;
};

// As 0 and 1 the attempts read (1,1,0), (1,0,1), (0,0,1), (1,1,1). For question 1 the rest scores
// are 1, 1, 1, 2, so r = 0.25 / 0.75 = 1/3. Question 2 has a covariance of 0.
TEST_P(Analyses, DifficultyAndPointBiserialByHand)
{
    const int32_t t = newTest(QStringLiteral("PV"));
    const int32_t s1 = newSection(t, QStringLiteral("PV one"), 1);
    const int32_t s2 = newSection(t, QStringLiteral("PV two"), 2);
    // This section has a question but gets no answers, and no row is expected for it: four rows
    // for five questions.
    const int32_t s3 = newSection(t, QStringLiteral("PV empty"), 3);
    for (int q = 1; q <= 3; ++q)
        question(t, s1, q);
    question(t, s2, 1);
    question(t, s3, 1);
    // Full credit only counts: 0.5 is 0; a3 skipped question 2.
    const char* rows[4][3] = {{"1", "1", "0.5"}, {"1", "0", "1"}, {"0", nullptr, "1"}, {"1", "1", "1"}};
    for (auto& row : rows) {
        const int32_t su = attempt(t, c1);
        // A nullptr writes no detail row at all. The attempt still counts in the divisor, so
        // question 2 has p = 2/4.
        for (int q = 0; q < 3; ++q)
            if (row[q])
                answer(su, s1, q + 1, QLatin1String(row[q]));
        answer(su, s2, 1, QStringLiteral("1"));
    }
    ASSERT_TRUE(buildPValueData(t, QString()));
    const auto got = pRows();
    ASSERT_EQ(got.size(), 4);
    // Question 3 is 0, 1, 1, 1 against rest scores 2, 1, 0, 2. The products sum to 3, less 4 *
    // 0.75 * 1.25 = 3.75, which leaves -0.75; the squared deviations sum to 0.75 and 2.75.
    const double r3 = -0.75 / std::sqrt(0.75 * 2.75);
    const PRow want[] = {{1, 1.0 / 3.0, 0.75, {}, s1}, {2, 0.0, 0.5, {}, s1}, {3, r3, 0.75, {}, s1}, {1, 0.0, 1.0, {}, s2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].number, want[i].number) << i;
        EXPECT_EQ(got[i].section, want[i].section) << i;
        EXPECT_NEAR(got[i].r, want[i].r, 1e-6) << i;
        EXPECT_NEAR(got[i].p, want[i].p, 1e-6) << i;
        EXPECT_TRUE(got[i].pic.isNull()) << i;
    }
    // Two rows, because both sections with answers have a question number 1.
    EXPECT_EQ(vl().Count(QStringLiteral("tmp_questions"), QStringLiteral("currusr_id = %1 and tst_id = %2 and q_text = 'Q1' and q_points = 2").arg(i1).arg(t)), 2);
    EXPECT_EQ(otherRows(QStringLiteral("tmp_questions")), 1);
    EXPECT_TRUE(vts::test::prompts().shown().isEmpty());

    // A date range without attempts: no report, no rows.
    clearTempTables();
    // The attempts are on day 3. The scratch rows of the first run were cleared before, so an
    // empty table shows that this run wrote nothing.
    EXPECT_FALSE(buildPValueData(t, range(20, 21)));
    EXPECT_TRUE(pRows().isEmpty());
    EXPECT_EQ(otherRows(QStringLiteral("tmp_questions")), 1);
}

// The figures match the worked example: question 1 is right in a and b, question 2 in a. Answers
// to numbers 7 and 0 are left out of the scores, yet attempt c, which has no other answer, still
// counts as the third attempt.
TEST_P(Analyses, UnknownQuestionNumbersAndWideIdsMarkTheSection)
{
    const int32_t t = newTest(QStringLiteral("PW"));
    // Ids beyond 16 bits: section, attempts.
    sql(QStringLiteral("insert into sections (section_id, tst_id, section_name, section_num) values (40001, %1, 'Wide', 1)").arg(t));
    question(t, 40001, 1);
    question(t, 40001, 2);
    const int32_t a = attempt(t, c1, 3, 40000), b = attempt(t, c1, 3, 40002), c = attempt(t, c1, 3, 40003);
    answer(a, 40001, 1, QStringLiteral("1"));
    answer(a, 40001, 2, QStringLiteral("1"));
    answer(b, 40001, 1, QStringLiteral("1"));
    answer(b, 40001, 7, QStringLiteral("1"));   // no such question
    answer(c, 40001, 0, QStringLiteral("1"));   // nor this
    ASSERT_TRUE(buildPValueData(t, QString()));
    const auto got = pRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_NEAR(got[0].r, 0.5, 1e-6);
    EXPECT_NEAR(got[0].p, 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(got[1].p, 1.0 / 3.0, 1e-6);
    for (const PRow& r : got) {
        // The mark is set on every row of the section, not just on one question; without unknown
        // numbers pic_id stays Null.
        EXPECT_EQ(r.pic.toInt(), 1);
        EXPECT_EQ(r.section, 40001);
    }
}

TEST_P(Analyses, ItemAnalysisErrorShowsOnceAndClears)
{
    const int32_t t = newTest(QStringLiteral("PE"));
    const int32_t s1 = newSection(t, QStringLiteral("PE one"), 1);
    question(t, s1, 1);
    answer(attempt(t, c1), s1, 1, QStringLiteral("1"));
    // A row of the same user from before the run. It must be gone after the failure, while the
    // other user's row stays.
    sql(QStringLiteral("insert into tmp_questions (currusr_id, q_number) values (%1, 5)").arg(i1));
    vts::test::prompts().answer(vb::vbOK, itemAnalysisErrorText());
    // A date part that the engine cannot run.
    EXPECT_FALSE(buildPValueData(t, QStringLiteral("no_such_column = 1")));
    EXPECT_EQ(vts::test::prompts().shown().size(), 1);
    EXPECT_EQ(vts::test::prompts().shown().value(0).style, 16);
    EXPECT_TRUE(pRows().isEmpty());
    EXPECT_EQ(otherRows(QStringLiteral("tmp_questions")), 1);
}

TEST_P(Analyses, ClearTempTablesKeepsOtherUsers)
{
    for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"})
        sql(QStringLiteral("insert into %1 (currusr_id) values (%2)").arg(QLatin1String(table)).arg(i1));
    clearTempTables();
    for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"})
        EXPECT_EQ(vl().Count(QLatin1String(table), QStringLiteral("currusr_id = %1").arg(i1)), 0) << table;
    EXPECT_EQ(otherRows(QStringLiteral("tmp_answer")), 1);
    // A second call finds nothing to delete and must not bring up a message.
    clearTempTables();
    EXPECT_TRUE(vts::test::prompts().shown().isEmpty());
}

// One section with six questions that between them reach each counter, answered by four attempts
// in class c1 on day 3 and one in class c2 on day 9. The different day lets a date range cut off
// the second class.
class AnswerAnalysis : public Analyses {
protected:
    void SetUp() override
    {
        Analyses::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Maths', 0)"));
        topic = idOf(QStringLiteral("topics"), QStringLiteral("topic_id"), QStringLiteral("topic_name = 'Maths'"));
        t = newTest(QStringLiteral("AA"));
        s = newSection(t, QStringLiteral("AA one"), 1);
        question(t, s, 1, QStringLiteral("Multiple Choice"), QStringLiteral("'2'"), true, QString::number(topic));
        question(t, s, 2, QStringLiteral("Multiple Choice"), QStringLiteral("'1'"));
        question(t, s, 3, QStringLiteral("CheckBoxes"), QStringLiteral("'1010000000'"), true);
        question(t, s, 4, QStringLiteral("CheckBoxes"), QStringLiteral("'1100000000'"));
        question(t, s, 5, QStringLiteral("Essay"));
        question(t, s, 6, QStringLiteral("Short Answer"), QStringLiteral("'x'"));
        const int32_t a1 = attempt(t, c1), a2 = attempt(t, c1), a3 = attempt(t, c1), a4 = attempt(t, c1);
        const int32_t a5 = attempt(t, c2, 9);
        const QString n = QStringLiteral("NULL");
        // Wraps a text in quotes for SQL; n above stands for Null. The lambda's own s hides the
        // section id s.
        auto q = [](const char* s) { return QStringLiteral("'%1'").arg(QLatin1String(s)); };
        answer(a1, s, 1, n, q("1"), q("201"), QStringLiteral("0"));
        answer(a2, s, 1, n, q("0"), q("201"), QStringLiteral("1"));
        answer(a3, s, 1, n, n, q("201"), QStringLiteral("0"));
        // An empty answer with a score of -1 counts as correct and as skipped, which makes five
        // counts from four attempts on question 1.
        answer(a4, s, 1, n, q(""), q("201"), QStringLiteral("-1"));
        answer(a1, s, 2, n, q("1"), n, QStringLiteral("0"));
        // This answer and the "12" below raise no counter, so question 2 has five answers and
        // three counts.
        answer(a2, s, 2, n, q("x"), n, QStringLiteral("0"));
        answer(a3, s, 2, n, q("12"), n, QStringLiteral("0"));
        answer(a4, s, 2, n, q("3"), n, QStringLiteral("0"));
        // Part credit is enough to count as correct, although choice 0 is not the key.
        answer(a5, s, 2, n, q("0"), n, QStringLiteral("0.5"));
        answer(a1, s, 3, n, q("0110000000"), q("201"), QStringLiteral("0"));
        answer(a2, s, 3, n, n, q("201"), QStringLiteral("0"));
        // Shown place 3 lies beyond the three digits of the order and is dropped. What remains is
        // authored box 0; against the key 1010000000 just box 2 is missed.
        answer(a3, s, 3, n, q("0101000000"), q("201"), QStringLiteral("0"));
        answer(a4, s, 3, n, q("0000000000"), q("012"), QStringLiteral("2"));
        // Two digits against a key of ten: boxes 2 to 9 are missed, which gives a wrong total of 8
        // from one answer.
        answer(a1, s, 4, n, q("11"), n, QStringLiteral("0"));
        answer(a2, s, 4, n, q("1100000000"), n, QStringLiteral("0"));
        answer(a1, s, 5, n, q("text"), n, QStringLiteral("0"));
        answer(a2, s, 5, n, q("t"), n, QStringLiteral("3"));
        answer(a3, s, 5, n, n, n, QStringLiteral("0"));
        answer(a1, s, 6, n, q("y"), n, QStringLiteral("0"));
        answer(a2, s, 6, n, q("x"), n, QStringLiteral("1"));
        answer(a1, s, 99, n, q("1"), n, QStringLiteral("0"));   // its question was removed
    }
    struct ARow {
        int cl, q, correct, wrong, skipped, other;
        std::array<int, 10> pos;
        int topic;
        QString type, key;
    };
    // Sorted by class and question so that tests can address rows by index. The test and section
    // ids are checked on the way, so this reader suits runs over test t and no other.
    QList<ARow> aRows()
    {
        QList<ARow> out;
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select * from tmp_answer where currusr_id = %1 order by cl_id, q_number").arg(i1));
        for (; !rs->Eof(); rs->MoveNext()) {
            ARow r{rs->value(QStringLiteral("cl_id")).toInt(), rs->value(QStringLiteral("q_number")).toInt(),
                   rs->value(QStringLiteral("tot_num_correct")).toInt(), rs->value(QStringLiteral("tot_num_wrong")).toInt(),
                   rs->value(QStringLiteral("tot_num_skipped")).toInt(), rs->value(QStringLiteral("tot_num_other")).toInt(), {},
                   rs->value(QStringLiteral("topic_id")).toInt(), rs->value(QStringLiteral("q_type")).toString(),
                   rs->value(QStringLiteral("q_correct")).toString()};
            // The columns are numbered from 1, the positions from 0: choice 0 is in ques1_wrong.
            for (int i = 0; i < 10; ++i)
                r.pos[i] = rs->value(QStringLiteral("ques%1_wrong").arg(i + 1)).toInt();
            EXPECT_EQ(rs->value(QStringLiteral("tst_id")).toInt(), t);
            EXPECT_EQ(rs->value(QStringLiteral("section_id")).toInt(), s);
            out.append(r);
        }
        return out;
    }
    // A shorter list for pos is filled up with zeros, so {1} means one miss on choice 0 and none
    // elsewhere.
    void expectRow(const ARow& got, int q, int correct, int wrong, int skipped, int other, std::array<int, 10> pos)
    {
        EXPECT_EQ(got.q, q);
        EXPECT_EQ(got.correct, correct) << q;
        EXPECT_EQ(got.wrong, wrong) << q;
        EXPECT_EQ(got.skipped, skipped) << q;
        EXPECT_EQ(got.other, other) << q;
        EXPECT_EQ(got.pos, pos) << q;
    }
    int32_t t = 0, s = 0;
    int32_t topic = 0;
};

// Pooling writes one row per question with class id 0. Seven rows come from the six questions plus
// number 99, which has answers but no question: its row is there with no type and no counts.
TEST_P(AnswerAnalysis, AllClassesPooled)
{
    ASSERT_TRUE(buildAnswerAnalysisAllClasses(t, QString()));
    const auto rows = aRows();
    ASSERT_EQ(rows.size(), 7);
    for (const ARow& r : rows)
        EXPECT_EQ(r.cl, 0);
    expectRow(rows[0], 1, 2, 1, 2, 0, {1});
    expectRow(rows[1], 2, 2, 1, 0, 0, {0, 0, 0, 1});
    expectRow(rows[2], 3, 1, 3, 1, 0, {0, 1, 2});
    expectRow(rows[3], 4, 1, 8, 0, 0, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1});
    expectRow(rows[4], 5, 1, 0, 1, 1, {});
    expectRow(rows[5], 6, 1, 1, 0, 0, {});
    expectRow(rows[6], 99, 0, 0, 0, 0, {});
    EXPECT_EQ(rows[0].type, QStringLiteral("Multiple Choice"));
    EXPECT_EQ(rows[0].key, QStringLiteral("2"));
    EXPECT_EQ(rows[2].key, QStringLiteral("1010000000"));
    EXPECT_EQ(rows[6].type, QString());
    EXPECT_EQ(rows[0].topic, topic);
    // A question without a topic and a removed question both read as topic 0.
    EXPECT_EQ(rows[1].topic, 0);
    EXPECT_EQ(rows[6].topic, 0);
    EXPECT_EQ(otherRows(QStringLiteral("tmp_answer")), 1);
    EXPECT_TRUE(vts::test::prompts().shown().isEmpty());
}

// Class c1 has rows for seven question numbers and c2 has one, for question 2, which gives eight.
TEST_P(AnswerAnalysis, PerClassAndConditionInEveryQuery)
{
    ASSERT_TRUE(buildAnswerAnalysisForClass(t, QString()));
    auto rows = aRows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0].cl, std::min(c1, c2));
    // The rows are sorted by class id and either class may have the lower one, hence the two sets
    // of indexes. These references point into rows and must not be used once rows is filled again
    // below.
    const ARow& c2q2 = c1 < c2 ? rows[7] : rows[0];
    const ARow& c1q2 = c1 < c2 ? rows[1] : rows[2];
    EXPECT_EQ(c2q2.cl, c2);
    expectRow(c2q2, 2, 1, 0, 0, 0, {});
    expectRow(c1q2, 2, 1, 1, 0, 0, {0, 0, 0, 1});
    // The range leaves out the attempt of the second class: no rows for it.
    ASSERT_TRUE(buildAnswerAnalysisForClass(t, range(1, 5)));
    // No clearing between the runs: going from eight rows to seven shows that a run replaces the
    // user's earlier rows.
    rows = aRows();
    ASSERT_EQ(rows.size(), 7);
    for (const ARow& r : rows)
        EXPECT_EQ(r.cl, c1);
    ASSERT_TRUE(buildAnswerAnalysisAllClasses(t, range(1, 5)));
    rows = aRows();
    ASSERT_EQ(rows.size(), 7);
    expectRow(rows[1], 2, 1, 1, 0, 0, {0, 0, 0, 1});
    // No attempt in range: no rows.
    ASSERT_TRUE(buildAnswerAnalysisAllClasses(t, range(20, 21)));
    // Unlike buildPValueData, this builder returns true when no attempt falls in the range.
    EXPECT_TRUE(aRows().isEmpty());
    EXPECT_EQ(otherRows(QStringLiteral("tmp_answer")), 1);
}

// Question 2 alone gets a key that is not a number, yet no row of the other questions may be left
// behind. Both builders have to behave alike.
TEST_P(AnswerAnalysis, NonNumericKeyShowsOnceClearsAndEnds)
{
    sql(QStringLiteral("update vl_questions set q_correct = 'B' where tst_id = %1 and q_number = 2").arg(t));
    for (bool perClass : {false, true}) {
        // Shown messages pile up over the passes, so the list is emptied before each one for the
        // count of 1 to hold.
        vts::test::prompts().clear();
        vts::test::prompts().answer(vb::vbOK, answerAnalysisErrorText());
        const bool ok = perClass ? buildAnswerAnalysisForClass(t, QString()) : buildAnswerAnalysisAllClasses(t, QString());
        EXPECT_FALSE(ok);
        ASSERT_EQ(vts::test::prompts().shown().size(), 1);
        EXPECT_EQ(vts::test::prompts().shown()[0].style, 16);
        // 13 is Visual Basic's number for a type mismatch.
        EXPECT_TRUE(vts::test::prompts().shown()[0].text.contains(QStringLiteral("\n#13: ")));
        EXPECT_TRUE(aRows().isEmpty());
        EXPECT_EQ(otherRows(QStringLiteral("tmp_answer")), 1);
    }
}

// Class, question, section and attempt all have numbers above 32767, which a 16-bit integer would
// cut off or turn negative. The rows are read directly because aRows expects test t.
TEST_P(AnswerAnalysis, WideIds)
{
    const int32_t w = newTest(QStringLiteral("AW"));
    sql(QStringLiteral("insert into sections (section_id, tst_id, section_name, section_num) values (40011, %1, 'AW', 1)").arg(w));
    question(w, 40011, 33000, QStringLiteral("Short Answer"));
    sql(QStringLiteral("insert into classes (cl_id, cl_code) values (40012, 'CW')"));
    const int32_t a = attempt(w, 40012, 3, 40013);
    answer(a, 40011, 33000, QStringLiteral("NULL"), QStringLiteral("'z'"), QStringLiteral("NULL"), QStringLiteral("1"));
    ASSERT_TRUE(buildAnswerAnalysisForClass(w, QString()));
    RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select cl_id, q_number, section_id, tot_num_correct from tmp_answer where currusr_id = %1").arg(i1));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->value(0).toInt(), 40012);
    EXPECT_EQ(rs->value(1).toInt(), 33000);
    EXPECT_EQ(rs->value(2).toInt(), 40011);
    EXPECT_EQ(rs->value(3).toInt(), 1);
}

// Runs each TEST_P of the suite once per engine. Deriving from Analyses does not carry this over,
// so AnswerAnalysis needs a line of its own; the plain TESTs above use no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, Analyses, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, AnswerAnalysis, VTS_ALL_DB_ENGINES);

} // namespace
