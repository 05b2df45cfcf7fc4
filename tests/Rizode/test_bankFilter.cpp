// The attempt's question-bank draw: only the running test's questions of the
// section, positions standing for the numbers of its rows, subject 0 first on
// every engine, and every failure one message and "?", on every engine.
#include "common/modGenTest.h"
#include "common/modQBank.h"
#include "platform/VB.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestEnv.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using vts::test::prompts;

using vts::test::filterNumbers;

// Each case runs once per engine. Section id 5 is shared by tests 1 and 2, so a draw that ignored
// the test id would show itself through numbers 1, 2 and 30 or subject 11.
class AttemptBank : public vts::test::ModelDbTest {
protected:
    // Section 5 of test 1: numbers with gaps, subjects Null, 0, 4, 4, 9. The same
    // section id carries rows of test 2 (subject 11). Section 6: no subject at all.
    void SetUp() override
    {
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Paired by index with the subjects. The gaps make position and number differ: position 1
        // is question 3, position 5 is question 20.
        const int numbers[] = {3, 7, 8, 12, 20};
        const int topics[] = {-1, 0, 4, 4, 9};
        for (int i = 0; i < 5; ++i)
            question(1, 5, numbers[i], topics[i]);
        for (int q : {1, 2, 30})
            question(2, 5, q, 11);
        question(1, 6, 1, 0);
        question(1, 6, 2, -1);
        vb::setClock(std::make_shared<vts::test::FixedClock>(QDateTime(QDate(2026, 3, 4), QTime(9, 15, 30))));
    }
    void TearDown() override
    {
        vb::setClock(nullptr);
        ModelDbTest::TearDown();
    }
    // topic -1 stores Null.
    void question(int test, int section, int number, int topic)
    {
        sql(QStringLiteral("INSERT INTO vl_questions (q_number, tst_id, section_id, topic_id, q_type) VALUES (%1, %2, %3, %4, 'Essay')")
                .arg(number)
                .arg(test)
                .arg(section)
                .arg(topic < 0 ? QStringLiteral("NULL") : QString::number(topic)));
    }
    // Draws for test 1. Reseeding on each call makes two equal draws comparable; otherwise the
    // second would go on in the generator's sequence.
    QString draw(const QString& bank, int section = 5)
    {
        vb::Rng().Randomize();   // seeded from the fixed clock: the draw repeats
        return modQBank::GetBankFilter(*vldb, bank, 1, section);
    }
    // A failure: the message once and "?".
    void expectFailure(const QString& bank, int section = 5)
    {
        // The answer is queued first because the message comes up inside the draw; nothing pending
        // afterwards means it was shown.
        prompts().answer(vb::vbOK, QStringLiteral("An error has occurred while processing the Test Question Bank. You will not be able to proceed."));
        EXPECT_EQ(draw(bank, section), QStringLiteral("?")) << bank.toStdString();
        EXPECT_EQ(prompts().pending(), 0) << bank.toStdString();
    }
};

TEST_P(AttemptBank, PositionsStandForTheRunningTestsNumbers)
{
    // Five of five leaves no choice, so the whole text can be compared; the closing -1 matches no
    // stored row.
    EXPECT_EQ(draw(QStringLiteral("1,5")), QStringLiteral(" AND vl_questions.q_number IN ( 3,7,8,12,20,-1) "));
    const QString two = draw(QStringLiteral("1,2"));
    EXPECT_EQ(draw(QStringLiteral("1,2")), two) << "a fixed clock repeats the draw";
    const QList<int> n = filterNumbers(two);
    ASSERT_EQ(n.size(), 2);
    EXPECT_LT(n[0], n[1]);
    for (int q : n)
        EXPECT_TRUE(QList<int>({3, 7, 8, 12, 20}).contains(q)) << q;
    // Six is more than the section holds, and zero asks for nothing.
    expectFailure(QStringLiteral("1,6"));
    expectFailure(QStringLiteral("1,0"));
}

TEST_P(AttemptBank, SubjectZeroIsFirstOnEveryEngine)
{
    // Subjects 0 (Null and 0 alike), 4 and 9; test 2's subject 11 is not among them.
    EXPECT_EQ(draw(QStringLiteral("2,true,3")), QStringLiteral(" AND vl_questions.topic_id IN ( 0,4,9,-1) "));
    // Without subject 0 just 9 and 4 remain, and the list is not sorted.
    EXPECT_EQ(draw(QStringLiteral("2,false,2")), QStringLiteral(" AND vl_questions.topic_id IN ( 9,4,-1) ")) << "9 takes subject 0's place";
    // Two subjects are left when 0 is excluded and three when it is included, so one more than
    // that fails.
    expectFailure(QStringLiteral("2,false,3"));
    expectFailure(QStringLiteral("2,true,4"));

    // One question from each of the two subjects: 9 has just question 20, while 4 gives 8 or 12.
    const QList<int> perSubject = filterNumbers(draw(QStringLiteral("3,false,1")));
    ASSERT_EQ(perSubject.size(), 2);
    EXPECT_EQ(perSubject[0], 20);
    EXPECT_TRUE(perSubject[1] == 8 || perSubject[1] == 12);
    expectFailure(QStringLiteral("3,true,2"));   // subject 9 has one question
    const QList<int> withZero = filterNumbers(draw(QStringLiteral("3,true,1")));
    ASSERT_EQ(withZero.size(), 3);
    EXPECT_TRUE(withZero[0] == 3 || withZero[0] == 7) << "the Null subject's question counts as subject 0";
}

TEST_P(AttemptBank, ModesFourAndFiveGiveTheMessageNotTheListError)
{
    // The third value counts subjects and the fourth questions from each: three subjects are one
    // too many without 0, two questions are too many for subject 9, and zero subjects is refused
    // as well.
    expectFailure(QStringLiteral("4,false,3,1"));
    expectFailure(QStringLiteral("4,false,2,2"));
    expectFailure(QStringLiteral("4,false,0,1"));
    const QString f = draw(QStringLiteral("4,true,3,1"));
    EXPECT_TRUE(f.endsWith(QStringLiteral(",-1 ) "))) << f.toStdString();
    EXPECT_EQ(filterNumbers(f).size(), 3);

    // Mode 5 reads pairs of subject and count. 4,2 takes both questions of subject 4, and the 9
    // has no count to go with it.
    EXPECT_EQ(draw(QStringLiteral("5,4,2,9")), QStringLiteral(" AND vl_questions.q_number IN ( 8,12,-1) ")) << "a trailing id is ignored";
    expectFailure(QStringLiteral("5,4,3"));
    expectFailure(QStringLiteral("5,11,1"));   // another test's subject
    expectFailure(QStringLiteral("5,4,0,"));
    // Two pairs, 0,1 and 9,1, give one question each; the closing comma starts no third.
    EXPECT_EQ(filterNumbers(draw(QStringLiteral("5,0,1,9,1,"))).size(), 2);
}

TEST_P(AttemptBank, NothingToDrawFrom)
{
    expectFailure(QStringLiteral("7,3"));
    expectFailure(QStringLiteral("0"));
    expectFailure(QStringLiteral("1,1"), 99);
    expectFailure(QStringLiteral("5,0,1"), 99);
    expectFailure(QStringLiteral("2,false,1"), 6);
    expectFailure(QStringLiteral("3,false,1"), 6);
    EXPECT_EQ(filterNumbers(draw(QStringLiteral("5,0,2"), 6)), (QList<int>{1, 2})) << "subject 0 by its id";
    // The authoring program's preview keeps its own rules on the same rows.
    EXPECT_EQ(modQBank::GetBankFilter(*vldb, QStringLiteral("7,3"), 5), QString());
    // The overload without a test id takes an unknown mode for no selection, but a count of zero
    // still gives "?".
    EXPECT_EQ(modQBank::GetBankFilter(*vldb, QStringLiteral("1,0"), 5), QStringLiteral("?"));
}

TEST_P(AttemptBank, StudyGuideMakesNoSelection)
{
    EXPECT_EQ(modQBank::EmptyBankFilter(QStringLiteral("1,2"), 5), QString());
    sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_bank, section_random) VALUES (6, 1, 1, '1,1', %1)").arg(b(false)));
    RecordsetPtr sections = modGenTest::GetTestSections(*vldb, 1);
    ASSERT_FALSE(sections->Eof());
    modGenTest::QuestionOrder order;
    // EmptyBankFilter overrides the section's stored 1,1, so both questions come back in number
    // order.
    RecordsetPtr all = modGenTest::GetSectionQuestions(*vldb, *sections, 6, order, modGenTest::BankSelection::EmptyBankFilter);
    ASSERT_TRUE(all);
    EXPECT_EQ(order, (modGenTest::QuestionOrder{1, 2}));
    // The order list from the call before is passed again; one entry afterwards shows that it is
    // replaced and not added to.
    modGenTest::GetSectionQuestions(*vldb, *sections, 6, order);
    EXPECT_EQ(order.size(), 1u) << "the preview draws one";
}

INSTANTIATE_TEST_SUITE_P(Engines, AttemptBank, VTS_ALL_DB_ENGINES);

} // namespace
