// Bank strings turned into question filters by seeded random draws, and the
// assembly of a test instance for previews and printouts, on every engine.
#include "common/modGenTest.h"
#include "common/modQBank.h"
#include "common/modRandom.h"
#include "platform/VB.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using vts::test::errorNumber;
using vts::test::prompts;

using vts::test::filterNumbers;

// Reseeds the program's generator after its one seeding from the clock, as the print preview does.
void seed(int n)
{
    // The clock seeding has to run first: if it came after Randomize(n) it would replace the fixed
    // seed, and two draws with the same n would no longer match.
    modRandom::VTSRandomize();
    vb::Rng().Randomize(n);
}

// Queues one OK reply for the bank message. A later check that pending() is 0 proves that the
// message was really shown and used the reply up.
void expectBankMessage()
{
    prompts().answer(vb::vbOK, QStringLiteral("An error has occurred while processing the Test Question Bank."));
}

// The texts are checked by fragments, so wording outside the fragments may change without breaking
// the test.
TEST(BankHelp, TextsAndBreaks)
{
    VLTestBankHelp h;
    EXPECT_TRUE(h.NoneDescription().contains(QStringLiteral("click the \"Order questions randomly\" checkbox.")));
    EXPECT_TRUE(h.RandomQuestionsDescription().endsWith(QStringLiteral("the total score for the section may vary with each attempt.")));
    // Two blank-line breaks mean three paragraphs.
    EXPECT_EQ(h.RandomSubjectsDescription().count(QStringLiteral("\r\n\r\n")), 2);
    // The space after the full stop is part of the text and is compared with it.
    EXPECT_TRUE(h.QuestionSubject2Description().endsWith(QStringLiteral("selected. ")));
    EXPECT_TRUE(h.QuestionSubject3Description().startsWith(QStringLiteral("If you choose this option, the testing module will randomly")));
}

// In an order string the character at position k is the stored index of the answer shown at k. The
// correct answer has to be translated from stored indexes to shown positions, in a way that
// depends on the question type.
TEST(GenTestPlain, CorrectAnswerFollowsTheOrder)
{
    using modGenTest::MapCorrectToOrder;
    // Order "201" shows stored answer 2 first, so the correct "2" becomes position "0".
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("201"), QStringLiteral("Multiple Choice"), QStringLiteral("2"), 3), QStringLiteral("0"));
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("10"), QStringLiteral("True / False"), QStringLiteral("0"), 2), QStringLiteral("1"));
    // Index 7 does not occur in "201", so there is no position to report and the result is empty.
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("201"), QStringLiteral("Multiple Choice"), QStringLiteral("7"), 3), QString());
    // Flags are picked one by one through the order: flag 3 is 0, flag 0 is 1, flag 1 is 0 and
    // flag 2 is 1, which makes "0101".
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("3012"), QStringLiteral("CheckBoxes"), QStringLiteral("1010"), 4), QStringLiteral("0101"));
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("2103"), QStringLiteral("Ordering"), QStringLiteral("abcd"), 4), QStringLiteral("cbad"));
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("21"), QStringLiteral("Ordering"), QStringLiteral("abcd"), 4), QStringLiteral("cb"))
        << "a short stored order reads nothing past its end";
    // A type without an answer order gets its text back unchanged, even when an order is passed
    // in.
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("3012"), QStringLiteral("Essay"), QStringLiteral("free"), 4), QStringLiteral("free"));
    EXPECT_EQ(MapCorrectToOrder(QStringLiteral("3012"), QStringLiteral("checkboxes"), QStringLiteral("1010"), 4), QStringLiteral("1010"))
        << "type names compare exactly";
}

// Rows shared by the bank tests, created anew for each test. The three sections are built so that
// the expected filters can be worked out by hand.
class Bank : public vts::test::ModelDbTest {
protected:
    // Section 1: questions 1..10 without subjects. Section 2: subjects 0, 4 and 7.
    // Section 3: numbers with gaps.
    void SetUp() override
    {
        // A return or a skip inside the base SetUp only leaves that function, so its outcome is
        // checked here before any row is added to a database that may not be there.
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int q = 1; q <= 10; ++q)
            addQuestion(1, q);
        // Questions 1 and 2 have subject 0, 3 and 4 have subject 4, and 5 to 7 have subject 7. The
        // tests below depend on these ranges and on subject 4 having exactly two questions.
        const int topics[] = {0, 0, 4, 4, 7, 7, 7};
        for (int q = 1; q <= 7; ++q)
            addQuestion(2, q, topics[q - 1]);
        // The numbers differ from the positions 1 to 4, so a draw that returned positions instead
        // of question numbers would show up.
        for (int q : {2, 5, 9, 14})
            addQuestion(3, q);
    }
    // Three outcomes must be kept apart: a piece of SQL to append, an empty string when the bank
    // sets no restriction, and "?" when the bank cannot be honoured.
    QString filter(const QString& bank, int32_t section) { return modQBank::GetBankFilter(*vldb, bank, section); }
};

// Mode 1 is written "1,count" and draws that many questions from the whole section.
TEST_P(Bank, RandomQuestionsMode1)
{
    seed(11);
    const QString f = filter(QStringLiteral("1,3"), 1);
    ASSERT_TRUE(f.startsWith(QStringLiteral(" AND vl_questions.q_number IN ( "))) << f.toStdString();
    // The closing -1 matches no question here, and it keeps the IN list valid even when nothing
    // was chosen. filterNumbers leaves it out, which is why three numbers are counted below.
    EXPECT_TRUE(f.endsWith(QStringLiteral(",-1) ")));
    const QList<int> n = filterNumbers(f);
    ASSERT_EQ(n.size(), 3);
    // Strictly rising numbers also rule out duplicates, and the outer bounds then cover the middle
    // value.
    EXPECT_TRUE(n[0] < n[1] && n[1] < n[2] && n[0] >= 1 && n[2] <= 10);
    seed(11);
    EXPECT_EQ(filter(QStringLiteral("1,3"), 1), f) << "a seeded generator repeats the draw";

    // Draws differ across seeds and stay distinct.
    QSet<QString> seen;
    // Five of ten questions can be chosen in 252 ways, so twenty seeds should give far more than
    // the five different filters that the check after the loop has to exceed.
    for (int n = 1; n <= 20; ++n) {
        seed(n);
        const QString g = filter(QStringLiteral("1,5"), 1);
        const QList<int> m = filterNumbers(g);
        // A set drops duplicates, so a size of 5 shows that no question was drawn twice.
        EXPECT_EQ(QSet<int>(m.begin(), m.end()).size(), 5);
        seen.insert(g);
    }
    EXPECT_GT(seen.size(), 5);

    expectBankMessage();
    // Eleven questions cannot come from ten, so the message appears and "?" is returned.
    EXPECT_EQ(filter(QStringLiteral("1,11"), 1), QStringLiteral("?"));
    EXPECT_EQ(prompts().pending(), 0);
    // A count of 0 is refused as well, but no reply is queued for it.
    EXPECT_EQ(filter(QStringLiteral("1,0"), 1), QStringLiteral("?"));
    // Mode 0 means no restriction. Its empty result must not be confused with the "?" of a refused
    // bank.
    EXPECT_EQ(filter(QStringLiteral("0"), 1), QString());

    // Positions name the numbers of the section's rows, gaps and all.
    EXPECT_EQ(filter(QStringLiteral("1,4"), 3), QStringLiteral(" AND vl_questions.q_number IN ( 2,5,9,14,-1) "));
    for (int n = 1; n <= 10; ++n) {
        seed(n);
        for (int q : filterNumbers(filter(QStringLiteral("1,2"), 3)))
            EXPECT_TRUE(q == 2 || q == 5 || q == 9 || q == 14) << q;
    }
}

// Modes 2, 3 and 4 carry a flag after the mode number. With "true" subject 0 takes part in the
// draw like any other subject; with "false" it is left out.
TEST_P(Bank, SubjectModesAndTheFlag)
{
    // Without subject 0 only 4 and 7 remain, so asking for two takes both and the exact text can
    // be compared without a seed. The ids come as 7,4, so nobody may rely on them rising.
    EXPECT_EQ(filter(QStringLiteral("2,false,2"), 2), QStringLiteral(" AND vl_questions.topic_id IN ( 7,4,-1) "));
    // The flag is read without regard to case.
    EXPECT_EQ(filter(QStringLiteral("2,FALSE,2"), 2), QStringLiteral(" AND vl_questions.topic_id IN ( 7,4,-1) "));
    EXPECT_EQ(filter(QStringLiteral("2,true,3"), 2), QStringLiteral(" AND vl_questions.topic_id IN ( 0,4,7,-1) "));
    expectBankMessage();
    // Three subjects are asked for, but only two are left once subject 0 is out.
    EXPECT_EQ(filter(QStringLiteral("2,false,3"), 2), QStringLiteral("?"));
    EXPECT_EQ(filter(QStringLiteral("2,true,0"), 2), QStringLiteral("?"));

    for (int n = 1; n <= 10; ++n) {
        seed(n);
        // Mode 3 draws the given count from every subject taking part: 2 from subject 4 and 2 from
        // subject 7 make 4. As subject 4 has just questions 3 and 4, both must appear for every
        // seed.
        const QList<int> q = filterNumbers(filter(QStringLiteral("3,false,2"), 2));
        ASSERT_EQ(q.size(), 4);
        EXPECT_FALSE(q.contains(1) || q.contains(2)) << "questions without a subject take no part";
        EXPECT_TRUE(q.contains(3) && q.contains(4));
        // With subject 0 included there are three subjects, so 3 times 2 gives 6 numbers, and
        // questions 1 and 2 are among them.
        const QList<int> t = filterNumbers(filter(QStringLiteral("3,true,2"), 2));
        EXPECT_EQ(t.size(), 6);
        EXPECT_TRUE(t.contains(1) && t.contains(2));
    }
    expectBankMessage();
    EXPECT_EQ(filter(QStringLiteral("3,false,3"), 2), QStringLiteral("?")) << "subject 4 has only two questions";
    // Mode 3 accepts a count of 0 and gives a filter that matches nothing, whereas modes 1 and 2
    // answer 0 with "?".
    EXPECT_EQ(filter(QStringLiteral("3,false,0"), 2), QStringLiteral(" AND vl_questions.q_number IN ( -1) "));

    for (int n = 1; n <= 10; ++n) {
        seed(n);
        // Mode 4 is written "4,flag,subjects,questions": here one subject is drawn, then two of
        // its questions.
        const QString f = filter(QStringLiteral("4,false,1,2"), 2);
        // This mode closes its list with a space before the bracket, so code that reads filters
        // has to accept both endings.
        EXPECT_TRUE(f.endsWith(QStringLiteral(",-1 ) "))) << f.toStdString();
        const QList<int> q = filterNumbers(f);
        ASSERT_EQ(q.size(), 2);
        // Both numbers must come from the same subject: either 3 and 4, or two rising numbers from
        // 5 to 7. A pair such as 4 and 5 would mean that subjects were mixed.
        const bool four = q[0] == 3 && q[1] == 4;
        const bool seven = q[0] >= 5 && q[1] > q[0] && q[1] <= 7;
        EXPECT_TRUE(four || seven) << f.toStdString();
    }
    EXPECT_EQ(filterNumbers(filter(QStringLiteral("4,true,3,2"), 2)).size(), 6);
    EXPECT_EQ(filter(QStringLiteral("4,false,0,1"), 2), QStringLiteral("?"));
    // Too many subjects raises the list's error to the caller, with no "?" in between.
    EXPECT_EQ(errorNumber([&] { filter(QStringLiteral("4,false,3,1"), 2); }), vb::vbObjectError + 538);
    expectBankMessage();
    // Too few questions within a subject takes the other path: two subjects exist, but subject 4
    // cannot supply three questions, so the message and "?" follow.
    EXPECT_EQ(filter(QStringLiteral("4,false,2,3"), 2), QStringLiteral("?"));
}

// Mode 5 is a list of pairs, subject then count, with no flag.
TEST_P(Bank, ChosenCountsMode5)
{
    // The pairs are 4,0 and 7,1: nothing from subject 4 and one question from subject 7, thus a
    // number from 5 to 7.
    const QList<int> one = filterNumbers(filter(QStringLiteral("5,4,0,7,1"), 2));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0] >= 5 && one[0] <= 7);
    // A comma after the last pair is accepted. The numbers follow the order of the pairs, so 3 and
    // 4 come before the question of subject 0.
    const QList<int> mixed = filterNumbers(filter(QStringLiteral("5,4,2,0,1,"), 2));
    ASSERT_EQ(mixed.size(), 3);
    EXPECT_EQ(mixed.mid(0, 2), (QList<int>{3, 4}));
    EXPECT_TRUE(mixed[2] == 1 || mixed[2] == 2) << "subject 0 counts in mode 5 too";
    // A subject without questions gives nothing for a count of 0 and the list error for more.
    EXPECT_EQ(filter(QStringLiteral("5,12,0,4,2,"), 2), QStringLiteral(" AND vl_questions.q_number IN ( 3,4,-1) "));
    QString d;
    EXPECT_EQ(errorNumber([&] { filter(QStringLiteral("5,12,3,"), 2); }), vb::vbObjectError + 538);
    // Nine questions are asked of a subject with two; the description has to name the count asked
    // for.
    EXPECT_EQ(errorNumber([&] { filter(QStringLiteral("5,4,9"), 2); }, &d), vb::vbObjectError + 538);
    EXPECT_TRUE(d.contains(u'9')) << d.toStdString();
}

// Follows a section from its row to its questions. GetSectionQuestions reads the settings from the
// current row of the sections recordset, so that row and the section id passed with it must belong
// together.
TEST_P(Bank, SectionQuestionsInPresentedOrder)
{
    sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_bank, section_random) VALUES (1, 1, 1, 'false', %1)").arg(b(false)));
    // Section 3 has four questions, so a bank of eleven can never be met.
    sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_bank, section_random) VALUES (3, 2, 1, '1,11', %1)").arg(b(true)));
    RecordsetPtr sections = modGenTest::GetTestSections(*vldb, 1);
    ASSERT_FALSE(sections->Eof());
    modGenTest::QuestionOrder order;
    RecordsetPtr qs = modGenTest::GetSectionQuestions(*vldb, *sections, 1, order);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(qs->value(QStringLiteral("q_number")).toInt(), 1) << "positioned on the first row";

    // The bank that cannot be honoured shows its message once and runs no query.
    sections->MoveNext();
    ASSERT_FALSE(sections->Eof());
    expectBankMessage();
    // The order still holds ten numbers from the call before, so finding it empty proves that a
    // refused bank clears it.
    RecordsetPtr none = modGenTest::GetSectionQuestions(*vldb, *sections, 3, order);
    EXPECT_FALSE(none);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(prompts().pending(), 0);
    sections->Close();

    sql(QStringLiteral("UPDATE sections SET section_random = %1, section_bank = '1,3' WHERE section_id = 3").arg(b(true)));
    // "False" in mixed case still means no bank, so all ten questions stay and only their order is
    // random.
    sql(QStringLiteral("UPDATE sections SET section_random = %1, section_bank = 'False' WHERE section_id = 1").arg(b(true)));
    // The sections are fetched again so that the changed bank and random settings are seen.
    sections = modGenTest::GetTestSections(*vldb, 1);
    seed(3);
    modGenTest::QuestionOrder first;
    modGenTest::GetSectionQuestions(*vldb, *sections, 1, first);
    // Seeding again right before the second call makes it start from the same generator state as
    // the first.
    seed(3);
    modGenTest::QuestionOrder again;
    modGenTest::GetSectionQuestions(*vldb, *sections, 1, again);
    EXPECT_EQ(first, again);
    // Sorting a copy shows that the shuffle lost no question and repeated none.
    modGenTest::QuestionOrder sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (modGenTest::QuestionOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Only one of the 3,628,800 orders of ten questions is the sorted one. The seed is fixed, so
    // this result does not vary between runs.
    EXPECT_NE(first, sorted);
    sections->MoveNext();
    RecordsetPtr drawn = modGenTest::GetSectionQuestions(*vldb, *sections, 3, order);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->RecordCount(), 3);
    for (int32_t q : order)
        EXPECT_TRUE(q == 2 || q == 5 || q == 9 || q == 14) << q;

    // A missing test or class gives an empty recordset and no error, so callers have to look at
    // Eof before reading a value.
    RecordsetPtr header = modGenTest::GetTestHeader(*vldb, 1, 1);
    EXPECT_TRUE(header->Eof()) << "no test or class row yet";
    header->Close();
    sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name, tst_bank) VALUES (1, 'Final', 'FALSE')"));
    sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_desc) VALUES (1, 'CHEM1', 'Chemistry')"));
    header = modGenTest::GetTestHeader(*vldb, 1, 1);
    ASSERT_FALSE(header->Eof());
    EXPECT_EQ(header->value(QStringLiteral("tst_name")).toString(), QStringLiteral("Final"));
    EXPECT_EQ(header->value(QStringLiteral("cl_code")).toString(), QStringLiteral("CHEM1"));
    EXPECT_EQ(header->value(QStringLiteral("tst_bank")).toString(), QStringLiteral("FALSE"));
}

// Four questions are walked in number order: one with fixed answers, one with random answers, and
// two matching questions with an even and an odd number of entries.
TEST_P(Bank, AnswersPlainRandomAndMatching)
{
    const QStringList four{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    addQuestion(9, 1, 0, QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), false);
    addQuestion(9, 2, 0, QStringLiteral("CheckBoxes"), four, QStringLiteral("1010"), true);
    const QStringList six{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("C")};
    addQuestion(9, 3, 0, QStringLiteral("Matching"), six, QStringLiteral("abcdef"), true);
    const QStringList five{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("odd")};
    addQuestion(9, 4, 0, QStringLiteral("Matching"), five, QStringLiteral("abcde"), true);
    // Sorting by q_number ties each MoveNext below to the next question added above.
    RecordsetPtr rs = vldb->Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM vl_questions WHERE section_id = 9 ORDER BY q_number"), 3, 1, 1);
    QString correct, order;

    QStringList a = modGenTest::GetOrderedAnswers(*rs, 4, correct, order, false);
    EXPECT_EQ(a, four);
    // A question with fixed answers reports the full ten-digit identity order although it has four
    // answers, so the length of the order must not be taken as the number of answers.
    EXPECT_EQ(order, QStringLiteral("0123456789"));
    EXPECT_EQ(correct, QStringLiteral("2"));

    rs->MoveNext();
    for (int n = 1; n <= 15; ++n) {
        seed(n);
        a = modGenTest::GetOrderedAnswers(*rs, 4, correct, order, false);
        ASSERT_EQ(order.size(), 4);
        // Answer and flag at position k must both come from the same stored index. Order "2013",
        // for example, shows c, a, b, d with the flags "1100".
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(a[k], four[order[k].digitValue()]);
            EXPECT_EQ(correct[k], QStringLiteral("1010")[order[k].digitValue()]);
        }
    }

    // Even indexes hold one side of a matching question and odd indexes the other, so equal parity
    // of index and position shows that each side was shuffled within itself.
    rs->MoveNext();
    for (int n = 1; n <= 25; ++n) {
        seed(n);
        modGenTest::GetOrderedAnswers(*rs, 6, correct, order, false);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(order[k].digitValue() % 2, k % 2) << "matching sides never mix: " << order.toStdString();
    }
    rs->MoveNext();
    for (int n = 1; n <= 25; ++n) {
        seed(n);
        a = modGenTest::GetOrderedAnswers(*rs, 5, correct, order, false);
        ASSERT_EQ(order.size(), 5);
        EXPECT_EQ(order[4], u'4') << "the unpaired last answer stays put";
        EXPECT_EQ(a[4], QStringLiteral("odd"));
    }
}

// Adds a recorded attempt to the bank rows. Sections 21 and 22 reuse the same question numbers, so
// a lookup by number alone would mix up their rows.
class Stored : public Bank {
protected:
    // An attempt at a test of two sections whose questions share numbers 1 to 3.
    void SetUp() override
    {
        Bank::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QStringList three{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        for (int q = 1; q <= 3; ++q) {
            addQuestion(21, q, 0, QStringLiteral("Multiple Choice"), three, QStringLiteral("2"), true);
            addQuestion(22, q, 0, QStringLiteral("Essay"));
        }
        sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name) VALUES (1, 'T')"));
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id) VALUES (50, 1, 2, 3)"));
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank) VALUES (50, 21, 'false')"));
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank) VALUES (50, 22, ' AND vl_questions.q_number IN ( 1,3,-1) ')"));
        // Question 1 was shown third, 2 first and 3 second, so the presented order of section 21
        // is 2, 3, 1.
        detail(1, 21, 3, QStringLiteral("201"));
        detail(2, 21, 1, QStringLiteral("012"));
        detail(3, 21, 2, QStringLiteral("120"));
        // Question 3 of section 22 was recorded without a position, which -1 stands for here.
        detail(3, 22, -1, QString());
        detail(1, 22, 1, QString());
    }
    // Writes one answer row of attempt 50. A negative position and an empty answer order are
    // stored as NULL. The score, q * 10 + section, differs for every row: question 1 gets 31 in
    // section 21 and 32 in section 22.
    void detail(int q, int section, int presented, const QString& answerOrder)
    {
        sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order, de_answer_order, de_score) VALUES (%1, 50, %2, %3, %4, %5)")
                .arg(q)
                .arg(section)
                .arg(presented < 0 ? QStringLiteral("NULL") : QString::number(presented))
                .arg(answerOrder.isEmpty() ? QStringLiteral("NULL") : u'\'' + answerOrder + u'\'')
                .arg(q * 10 + section));
    }
};

TEST_P(Stored, TwoSectionsSharingQuestionNumbers)
{
    modGenTest::QuestionOrder order;
    RecordsetPtr rs = modGenTest::GetSummaryQuestions(*vldb, 50, 21, order);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{2, 3, 1}));
    // The stored answer order comes back with the correct answer for it.
    for (; !rs->Eof(); rs->MoveNext()) {
        // The score tells which detail row was joined. For question 1 a value of 32 would mean
        // that the row of section 22 was picked up.
        EXPECT_EQ(rs->value(QStringLiteral("de_score")).toInt(), rs->value(QStringLiteral("q_number")).toInt() * 10 + 21);
        if (rs->value(QStringLiteral("q_number")).toInt() != 1)
            continue;
        QString correct, answerOrder;
        // The last argument asks for the stored order in place of a new draw, so no seed is
        // needed. "201" shows z, x, y, and the correct index 2 moves to position 0.
        const QStringList a = modGenTest::GetOrderedAnswers(*rs, 3, correct, answerOrder, true);
        EXPECT_EQ(answerOrder, QStringLiteral("201"));
        EXPECT_EQ(a, (QStringList{QStringLiteral("z"), QStringLiteral("x"), QStringLiteral("y")}));
        EXPECT_EQ(correct, QStringLiteral("0"));
    }

    rs = modGenTest::GetSummaryQuestions(*vldb, 50, 22, order);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{1, 3})) << "the stored bank's questions, the unordered one last";
    for (; !rs->Eof(); rs->MoveNext())
        EXPECT_EQ(rs->value(QStringLiteral("q_type")).toString(), QStringLiteral("Essay"));

    // A stored " order by q_number" keeps the presented order of the rows.
    sql(QStringLiteral("UPDATE summary_section SET su_s_q_bank = ' ORDER BY q_number' WHERE section_id = 21"));
    modGenTest::GetSummaryQuestions(*vldb, 50, 21, order);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{2, 3, 1}));

    // A stored text that is no filter never reaches a query.
    sql(QStringLiteral("UPDATE summary_section SET su_s_q_bank = ' AND 1=1; DELETE FROM detail' WHERE section_id = 22"));
    expectBankMessage();
    modGenTest::GetSummaryQuestions(*vldb, 50, 22, order);
    EXPECT_TRUE(order.empty());
    // The five rows written by SetUp are still there, so the DELETE inside the stored text did not
    // run.
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 5);
}

// Questions with a recorded position come first, in that order; the remaining ones follow by
// question number.
TEST_P(Stored, PresentedOrderFillsTheGaps)
{
    for (int q = 1; q <= 5; ++q)
        addQuestion(30, q);
    sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id) VALUES (60, 1, 2, 3)"));
    sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank) VALUES (60, 30, ' AND vl_questions.q_number IN ( 1,2,3,4,5,-1) ')"));
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order) VALUES (2, 60, 30, 1)"));
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order) VALUES (5, 60, 30, 2)"));
    // Question 1 has a row without a position, while 3 and 4 have no row at all. All three must be
    // treated alike.
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order) VALUES (1, 60, 30, NULL)"));
    const KeyedList l = vldb->ListPNOrderedQuestionsFromSummary(60, 30);
    // List positions start at 1.
    QList<int> got;
    for (int i = 1; i <= l.Count(); ++i)
        got.append(l.Item(i).toInt());
    EXPECT_EQ(got, (QList<int>{2, 5, 1, 3, 4}));
    modGenTest::QuestionOrder order;
    // Once question 4 has position 3 it moves ahead of 1 and 3, and the order becomes 2, 5, 4, 1,
    // 3.
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order) VALUES (4, 60, 30, 3)"));
    modGenTest::GetSummaryQuestions(*vldb, 60, 30, order);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{2, 5, 4, 1, 3}));
}

// Each suite needs its own line. Stored derives from Bank, but it takes over only the fixture, not
// the tests or the engines registered for it.
INSTANTIATE_TEST_SUITE_P(Engines, Bank, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, Stored, VTS_ALL_DB_ENGINES);

} // namespace
