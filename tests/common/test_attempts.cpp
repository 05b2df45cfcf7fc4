// Attempt records, the pass rules of sections and attempts and their recomputation,
// and class enrolment into a test, on every engine.
#include "common/VLDetail.h"
#include "common/VLSummary.h"
#include "common/VLTest.h"
#include "common/modVLTests.h"
#include "platform/VB.h"
#include "tests/common/ModelFixture.h"

#include <gtest/gtest.h>

namespace {

using vts::test::errorNumber;

// The two rules round differently. A section compares the percentage at two decimals: 7 of 9 is
// 77.78, which meets 77.78 and misses 77.79. An attempt rounds the ratio itself to two decimals,
// so 0.7777 becomes 0.78, or 78 percent: it meets 78 and misses 78.01. A mark that is reached
// exactly passes in both.
TEST(PassRules, SevenOfNine)
{
    EXPECT_FLOAT_EQ(modVLTests::SectionPercent(7, 9), 77.78f);
    EXPECT_TRUE(modVLTests::IsSectionPassed(7, 9, 77.78));
    EXPECT_FALSE(modVLTests::IsSectionPassed(7, 9, 77.79));
    EXPECT_TRUE(modVLTests::IsSectionPassed(7, 9, 77.7));
    EXPECT_TRUE(modVLTests::IsAttemptPassed(7, 9, 77.78));
    EXPECT_TRUE(modVLTests::IsAttemptPassed(7, 9, 78));
    EXPECT_FALSE(modVLTests::IsAttemptPassed(7, 9, 78.01));
    // 3 of 8: the ratio 0.375 rounds to 0.38.
    EXPECT_TRUE(modVLTests::IsAttemptPassed(3, 8, 38));
    EXPECT_FALSE(modVLTests::IsAttemptPassed(3, 8, 38.5));
    // Nothing possible: 0 percent, which passes only a mark of 0 or less.
    EXPECT_TRUE(modVLTests::IsSectionPassed(0, 0, 0));
    // The score plays no part when nothing is possible: even 5 points miss a mark of 0.01.
    EXPECT_FALSE(modVLTests::IsSectionPassed(5, 0, 0.01));
    EXPECT_TRUE(modVLTests::IsAttemptPassed(5, 0, 0));
    EXPECT_FALSE(modVLTests::IsAttemptPassed(5, 0, 1));
    // Takes the raw column value: Null and blank text both read as 0, and a leading space does not
    // spoil the number.
    EXPECT_EQ(modVLTests::PercentColumn(QVariant()), 0);
    EXPECT_EQ(modVLTests::PercentColumn(QStringLiteral("   ")), 0);
    EXPECT_DOUBLE_EQ(modVLTests::PercentColumn(QStringLiteral(" 77.78")), 77.78);
}

// Seconds are rounded up, not to the nearest: 12.2 and 12.7 both give 13, while 12.0 stays 12. For
// validity, a section and a question are not enough without the attempt, and setting the question
// back to 0 makes the detail invalid again.
TEST(VLDetailPlain, TimeSpentAndValidity)
{
    EXPECT_EQ(VLDetail::StoredTimeSpent(12.2), 13);
    EXPECT_EQ(VLDetail::StoredTimeSpent(12.7), 13);
    EXPECT_EQ(VLDetail::StoredTimeSpent(12.0), 12);
    EXPECT_EQ(VLDetail::StoredTimeSpent(13.0), 13) << "a whole number stays, odd or even";
    EXPECT_EQ(VLDetail::StoredTimeSpent(13.0001), 14);
    EXPECT_EQ(VLDetail::StoredTimeSpent(0), 0);
    VLDetail d;
    d.section_id = 4;
    EXPECT_FALSE(d.IsValid());
    d.q_num = 1;
    EXPECT_FALSE(d.IsValid());
    d.S_ID = 2;
    EXPECT_TRUE(d.IsValid());
    d.q_num = 0;
    EXPECT_FALSE(d.IsValid());
}

// The helpers build the rows in the order in which they depend on each other: a test, its
// sections, an attempt at the test, then one result row per attempt and section. The IDs they
// return link each step to the next.
class Attempts : public vts::test::ModelDbTest {
protected:
    // As the tests below show, a passedWhen of "0" judges an attempt by its total percentage and
    // "1" by the stored results of its sections.
    int32_t addTest(double passMark, const QString& passedWhen)
    {
        VLTest t;
        t.Name = QStringLiteral("Scored");
        t.PassFailPercent = passMark;
        t.PassedWhen = passedWhen;
        t.CommitToDB(*vldb);
        return t.ID;
    }
    // The pass mark goes in as quoted text. The new ID is read back as the highest one, which
    // holds only while IDs grow and nothing else inserts sections in between.
    int32_t addSection(int32_t test, double passMark, int num = 1)
    {
        sql(QStringLiteral("INSERT INTO sections (section_num, tst_id, section_name, pass_fail_percent) VALUES (%1, %2, 'S', '%3')")
                .arg(num)
                .arg(test)
                .arg(vb::CStr(passMark)));
        return vldb->SelectSingletonField(QStringLiteral("MAX(section_id)"), QStringLiteral("sections"), QString()).toInt();
    }
    // score and possible become the two numbers that the attempt rule divides. The ID is there to
    // return because CommitToDB sets it when it inserts.
    int32_t addAttempt(int32_t test, double score, double possible)
    {
        VLSummary s;
        s.TestID = test;
        s.TakerID = 5;
        s.ClassID = 6;
        s.LastScore = score;
        s.QuestionBankScore = possible;
        s.CommitToDB(*vldb);
        return s.ID;
    }
    // passed is a piece of SQL, not a value: the default writes a real Null, and callers use b()
    // to get the engine's own form of true or false.
    void addSectionRow(int32_t attempt, int32_t section, double score, double possible, const QString& passed = QStringLiteral("NULL"))
    {
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_lastscore, su_s_q_bank_score, su_s_passed) VALUES (%1, %2, %3, %4, %5)")
                .arg(attempt)
                .arg(section)
                .arg(score)
                .arg(possible)
                .arg(passed));
    }
    // Returned as a variant so that Null, a result not yet computed, stays distinct from false.
    QVariant sectionPassed(int32_t attempt, int32_t section)
    {
        return field(QStringLiteral("su_s_passed"), QStringLiteral("summary_section"), QStringLiteral("su_id = %1 AND section_id = %2").arg(attempt).arg(section));
    }
    // Null would turn into false in toBool, so it is ruled out first; otherwise a result that was
    // never stored would look like a failed attempt.
    bool attemptPassed(int32_t attempt)
    {
        const QVariant v = field(QStringLiteral("su_passed"), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(attempt));
        EXPECT_FALSE(v.isNull());
        return v.toBool();
    }
};

// The first commit inserts and sets the ID; the second finds that ID and updates the same row. In
// between, plain SQL fills two columns that the object does not carry, to prove that the update
// does not write over them.
TEST_P(Attempts, SummaryInsertUpdateAndErrors)
{
    VLSummary s;
    s.TestID = 3;
    s.TakerID = 4;
    s.ClassID = 5;
    s.Attempts = 2;
    s.LastScore = 7.5;
    s.TestCenter = QStringLiteral("LAB-1");
    s.QuestionBank = QStringLiteral(" AND vl_questions.q_number IN ( 1,2,-1) ");
    s.QuestionBankScore = 9;
    s.ExitOK = true;
    s.DateStarted = QDateTime(QDate(2026, 2, 3), QTime(8, 0, 1));
    s.DateEnded = QDateTime(QDate(2026, 2, 3), QTime(8, 40, 0));
    s.TimeUsed = 2399;
    s.SurveyID = 12;
    s.ObjectiveScore = 6.5;
    s.CommitToDB(*vldb);
    ASSERT_TRUE(s.IsValid());
    const int32_t id = s.ID;
    sql(QStringLiteral("UPDATE summary SET su_passed = %1, su_proctor_id = 77 WHERE su_id = %2").arg(b(true)).arg(id));
    s.Finished = true;
    s.CommitToDB(*vldb);
    EXPECT_EQ(s.ID, id);
    EXPECT_EQ(count(QStringLiteral("summary"), QString()), 1);
    EXPECT_TRUE(field(QStringLiteral("su_passed"), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(id)).toBool())
        << "columns without a field are left alone";
    EXPECT_EQ(field(QStringLiteral("su_proctor_id"), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(id)).toInt(), 77);

    VLSummary l;
    l.InitFromDB(*vldb, id);
    EXPECT_EQ(l.ID, id);
    EXPECT_EQ(l.TestID, 3);
    EXPECT_EQ(l.Attempts, 2);
    EXPECT_EQ(l.TestCenter, QStringLiteral("LAB-1"));
    EXPECT_EQ(l.QuestionBank, s.QuestionBank);
    EXPECT_TRUE(l.ExitOK && l.Finished);
    EXPECT_EQ(l.DateStarted, s.DateStarted);
    EXPECT_EQ(l.DateEnded, s.DateEnded);
    EXPECT_DOUBLE_EQ(l.ObjectiveScore, 6.5);
    // The object is reused on purpose: a load that finds nothing must clear the earlier values, so
    // TestID goes from 3 back to 0.
    l.InitFromDB(*vldb, id + 100);
    EXPECT_FALSE(l.IsValid());
    EXPECT_EQ(l.TestID, 0);

    // An ID that is already set means update. When its row is not there, the commit raises an
    // error instead of quietly inserting, and the row count stays 1.
    VLSummary ghost;
    ghost.ID = id + 100;
    QString d;
    EXPECT_EQ(errorNumber([&] { ghost.CommitToDB(*vldb); }, &d), vb::AppError(12));
    EXPECT_EQ(d, QStringLiteral("There should already be a Summary with ID %1 in the database, but it could not be found.").arg(id + 100));
    EXPECT_EQ(count(QStringLiteral("summary"), QString()), 1);
    VLSummary many;
    many.Attempts = 70000;   // a 16-bit column: refused, not cut
    EXPECT_NE(errorNumber([&] { many.CommitToDB(*vldb); }), 0);
    EXPECT_EQ(count(QStringLiteral("summary"), QString()), 1);
}

// A detail is found by attempt, question and section together. The copy is made after the first
// commit and changes only the section among the keys, so it must become a second row, while
// committing d again must not add a third.
TEST_P(Attempts, DetailsKeyedByQuestionAttemptAndSection)
{
    VLDetail d;
    d.q_num = 3;
    d.S_ID = 40;
    d.section_id = 1;
    d.percent = 0.5;
    d.score = 1.5;
    d.Answer = QStringLiteral("{\\rtf1 a}");
    d.AnswerOrder = QStringLiteral("2013");
    d.TimeSpent = 12.2;
    d.TimesAnswered = 2;
    d.PresentationOrder = 4;
    d.BookMark = true;
    d.feedback = QStringLiteral("fb \u00a6");
    d.CommitToDB(*vldb);
    VLDetail other = d;
    other.section_id = 2;
    other.score = 0.25;
    other.TimeSpent = 13.0;
    other.CommitToDB(*vldb);
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 2) << "same question and attempt in another section";
    d.score = 2;
    d.CommitToDB(*vldb);
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 2) << "the same three keys update one row";

    VLDetail l;
    l.InitFromDB(*vldb, 40, 3, 2);
    EXPECT_EQ(l.section_id, 2);
    EXPECT_DOUBLE_EQ(l.score, 0.25);
    EXPECT_DOUBLE_EQ(l.TimeSpent, 13) << "a whole number of seconds is stored as it is";
    EXPECT_EQ(l.feedback, QStringLiteral("fb \u00a6"));
    l.InitFromDB(*vldb, 40, 3, 1);
    EXPECT_EQ(l.section_id, 1);
    EXPECT_DOUBLE_EQ(l.score, 2);
    // The 12.2 seconds set at the start come back as 13: the rounding up happens on the way into
    // the database.
    EXPECT_DOUBLE_EQ(l.TimeSpent, 13);
    EXPECT_EQ(l.AnswerOrder, QStringLiteral("2013"));
    EXPECT_EQ(l.PresentationOrder, 4);
    EXPECT_TRUE(l.BookMark);

    // Only the row of section 1 gets the Nulls. They must load as empty text and false, replacing
    // the "2013" and the true that l still holds.
    sql(QStringLiteral("UPDATE detail SET de_answer_order = NULL, de_text_supplement = NULL, de_bookmark = NULL WHERE section_id = 1"));
    l.InitFromDB(*vldb, 40, 3, 1);
    EXPECT_TRUE(l.AnswerOrder.isEmpty() && l.TextSupplement.isEmpty());
    EXPECT_FALSE(l.BookMark);
    l.InitFromDB(*vldb, 40, 9, 1);
    EXPECT_FALSE(l.IsValid());
    EXPECT_TRUE(l.Answer.isEmpty());

    // The schema refuses a second row of the same three keys; a database made
    // before it had that index may still hold one.
    EXPECT_NE(errorNumber([&] { sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id) VALUES (3, 40, 1)")); }), 0);
    // The index has to go first, or the insert is refused as it was just above. MySQL's DROP INDEX
    // must also name the table.
    sql(QStringLiteral("DROP INDEX detail_su_section_de_uq")
        + (GetParam() == vts::test::DbEngine::MySQL ? QStringLiteral(" ON detail") : QString()));
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id) VALUES (3, 40, 1)"));
    QString text;
    // With two matching rows the load raises an error and does not pick one. The message names the
    // attempt and the question but not the section.
    EXPECT_EQ(errorNumber([&] { l.InitFromDB(*vldb, 40, 3, 1); }, &text), vb::AppError(13));
    EXPECT_EQ(text, QStringLiteral("Expected there to be only one detail with a summary ID of 40 and a question ID of 3"));
}

// The first two section rows start with the opposite of the expected result and the third with
// Null, so the checks can pass only if each value is really recomputed. The attempt still passes
// with one failed section, because this test is judged by the total.
TEST_P(Attempts, RecomputeSectionAndPercentRule)
{
    const int32_t test = addTest(77.78, QStringLiteral("0"));
    const int32_t s77 = addSection(test, 77.78), s7779 = addSection(test, 77.79, 2), sZero = addSection(test, 0, 3);
    const int32_t a = addAttempt(test, 7, 9);
    addSectionRow(a, s77, 7, 9, b(false));
    addSectionRow(a, s7779, 7, 9, b(true));
    addSectionRow(a, sZero, 0, 0);
    modVLTests::RecomputePassFail(*vldb, a, s77);
    modVLTests::RecomputePassFail(*vldb, a, s7779);
    modVLTests::RecomputePassFail(*vldb, a, sZero);
    EXPECT_TRUE(sectionPassed(a, s77).toBool()) << "77.78 % against 77.78";
    EXPECT_FALSE(sectionPassed(a, s7779).toBool()) << "77.78 % against 77.79";
    EXPECT_TRUE(sectionPassed(a, sZero).toBool()) << "nothing possible passes a mark of 0";
    EXPECT_TRUE(attemptPassed(a)) << "the attempt rounds 7 of 9 to 78";

    // The same rule the taker was shown: isTestPassed_Compute agrees on both marks.
    VLTest t;
    t.InitFromDB(*vldb, test);
    t.score = 7;
    t.bankScore = 9;
    EXPECT_TRUE(t.isTestPassed_Compute(*vldb, a));
    EXPECT_TRUE(t.isTestPassed(*vldb, a));
    // Only the mark changes, from 77.78 to 78.01. The attempt's rounded 78 now misses it, and
    // recomputing one section is enough to store the new result for the whole attempt.
    sql(QStringLiteral("UPDATE tests SET tst_passfailpercent = '78.01' WHERE tst_id = %1").arg(test));
    modVLTests::RecomputePassFail(*vldb, a, s77);
    EXPECT_FALSE(attemptPassed(a));
    // Loaded again so that the object works with the new mark and not the one it read before the
    // update.
    t.InitFromDB(*vldb, test);
    t.score = 7;
    t.bankScore = 9;
    EXPECT_FALSE(t.isTestPassed_Compute(*vldb, a));
    EXPECT_FALSE(t.isTestPassed(*vldb, a));
    EXPECT_FALSE(t.isTestPassed(*vldb, 0));

    // A missing summary_section row is an error of the data layer.
    EXPECT_NE(errorNumber([&] { modVLTests::RecomputePassFail(*vldb, a, 9999); }), 0);
}

// The attempt has 0 of 10 points against a mark of 0, so by its total it would pass at any time; a
// failure here can come only from the sections. Section 1 has 60 percent against 50 and passes.
// Section 2 has 10 percent but blocks the attempt only once its recomputation turns Null into a
// stored false.
TEST_P(Attempts, SectionRuleCountsOnlyStoredFailures)
{
    const int32_t test = addTest(0, QStringLiteral("1"));
    const int32_t s1 = addSection(test, 50), s2 = addSection(test, 50, 2);
    const int32_t a = addAttempt(test, 0, 10);
    addSectionRow(a, s1, 6, 10, b(false));
    addSectionRow(a, s2, 1, 10);   // Null: not counted against the attempt
    modVLTests::RecomputePassFail(*vldb, a, s1);
    EXPECT_TRUE(sectionPassed(a, s1).toBool());
    EXPECT_TRUE(sectionPassed(a, s2).isNull());
    EXPECT_TRUE(attemptPassed(a));
    modVLTests::RecomputePassFail(*vldb, a, s2);
    EXPECT_FALSE(sectionPassed(a, s2).toBool());
    EXPECT_FALSE(attemptPassed(a));

    VLTest t;
    t.InitFromDB(*vldb, test);
    EXPECT_FALSE(t.isTestPassed_Compute(*vldb, a));
    const int32_t empty = addAttempt(test, 0, 0);
    EXPECT_TRUE(t.isTestPassed_Compute(*vldb, empty)) << "an attempt without section rows passes";
}

// The enrolment flag has three states: Null and true both let the class be enrolled, and only a
// stored false prevents it.
TEST_P(Attempts, EnrollClassInTestAddsOnlyMissingRows)
{
    sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_enrollment) VALUES (801, 'AUTO', NULL)"));
    sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_enrollment) VALUES (802, 'OFF', %1)").arg(b(false)));
    sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_enrollment) VALUES (803, 'ON', %1)").arg(b(true)));
    for (int ta : {11, 12, 13}) {
        sql(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1, 801)").arg(ta));
        sql(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1, 802)").arg(ta));
    }
    sql(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (14, 803)"));
    // Taker 12 is enrolled beforehand, so the first call has two rows to add and the second none:
    // 3 rows in the end, one per taker.
    sql(QStringLiteral("INSERT INTO takers_tests (tst_id, cl_id, ta_id) VALUES (5, 801, 12)"));

    modVLTests::EnrollClassInTest(*vldb, 801, 5);
    modVLTests::EnrollClassInTest(*vldb, 801, 5);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = 5 AND cl_id = 801")), 3);
    for (int ta : {11, 12, 13})
        EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("tst_id = 5 AND cl_id = 801 AND ta_id = %1").arg(ta)), 1) << ta;
    // Taker 11 was added by the call, so this shows that new rows get a value in the enrolled
    // column.
    EXPECT_FALSE(field(QStringLiteral("enrolled"), QStringLiteral("takers_tests"), QStringLiteral("ta_id = 11")).isNull());
    modVLTests::EnrollClassInTest(*vldb, 802, 5);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("cl_id = 802")), 0) << "the class enrols nobody automatically";
    modVLTests::EnrollClassInTest(*vldb, 803, 5);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("cl_id = 803 AND ta_id = 14")), 1);
    // An unknown class adds nothing and raises no error. The total is 3 rows for class 801 and 1
    // for class 803.
    modVLTests::EnrollClassInTest(*vldb, 999, 5);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QString()), 4);
}

// Runs each TEST_P above once per engine; GetParam() tells a test which one it has.
INSTANTIATE_TEST_SUITE_P(Engines, Attempts, VTS_ALL_DB_ENGINES);

} // namespace
