// Random question and answer orders under a fixed clock, and the question subset filter.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modShuffle.h"
#include "platform/VB.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Q = rizode::AttemptQuestion;
using rizode::AttemptQuestionLists;
using vts::test::errorNumber;

using vts::test::FixedClock;

class Shuffles : public ::testing::Test {
protected:
    void SetUp() override { setClockAt(QTime(10, 15, 30)); }
    void TearDown() override { vb::setClock(nullptr); }
    static void setClockAt(QTime t) { vb::setClock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 5, 4), t))); }

    // A record whose answers are "<qn>-<authored index>" and whose other fields name its question.
    static Q question(int qn, int n, const char* type = "Multiple Choice", const char* flag = "True", const char* order = "")
    {
        Q q;
        q.setField(Q::questionNumber, QString::number(qn));
        q.setField(Q::questionText, QStringLiteral("Question %1").arg(qn));
        q.setField(Q::takerAnswer, QStringLiteral("answer of %1").arg(qn));
        q.setField(Q::answerCount, QString::number(n));
        q.setField(Q::questionType, QString::fromUtf8(type));
        q.setField(Q::shuffleFlag, QString::fromUtf8(flag));
        q.setField(Q::answerOrder, QString::fromUtf8(order));
        for (int k = 0; k < 10; ++k)
            q.setField(Q::answer1 + k, k < n ? QStringLiteral("%1-%2").arg(qn).arg(k) : QString());
        return q;
    }

    static AttemptQuestionLists section(int count, int n = 4)
    {
        AttemptQuestionLists lists;
        lists.ensureSection(1);
        for (int i = 0; i < count; ++i)
            lists.add(1, question(100 + i, n));
        return lists;
    }

    static QStringList numbers(const AttemptQuestionLists& lists, int s)
    {
        QStringList out;
        for (int i = 1; i <= lists.count(s); ++i)
            out << lists.item(s, i).field(Q::questionNumber);
        return out;
    }
};

TEST_F(Shuffles, QuestionShuffleRepeatsUnderAFixedClockAndKeepsRecordsWhole)
{
    AttemptQuestionLists a = section(12), b = section(12);
    rizode::shuffleQuestions(a, 1);
    rizode::shuffleQuestions(b, 1);
    EXPECT_EQ(numbers(a, 1), numbers(b, 1));
    EXPECT_NE(numbers(a, 1), numbers(section(12), 1));   // twelve records do move
    std::set<QString> seen;
    for (int i = 1; i <= 12; ++i) {
        const Q& q = a.item(1, i);
        EXPECT_EQ(q.position, QString::number(i));   // positions keep their rows
        const QString qn = q.field(Q::questionNumber);
        seen.insert(qn);
        EXPECT_EQ(q.field(Q::questionText), QStringLiteral("Question ") + qn);
        EXPECT_EQ(q.field(Q::takerAnswer), QStringLiteral("answer of ") + qn);
        EXPECT_EQ(q.answerText(1), qn + QStringLiteral("-0"));
    }
    EXPECT_EQ(seen.size(), 12u);

    setClockAt(QTime(10, 15, 31));
    AttemptQuestionLists c = section(12);
    rizode::shuffleQuestions(c, 1);
    EXPECT_NE(numbers(c, 1), numbers(a, 1));

    AttemptQuestionLists one = section(1), none = section(0);
    rizode::shuffleQuestions(one, 1);
    rizode::shuffleQuestions(none, 1);
    EXPECT_EQ(numbers(one, 1), QStringList{QStringLiteral("100")});
    EXPECT_EQ(none.count(1), 0);
}

TEST_F(Shuffles, AnswerOrdersByFlagTypeAndStoredOrder)
{
    AttemptQuestionLists lists;
    lists.ensureSection(2);
    lists.add(1, question(1, 4, "Multiple Choice", "True"));
    lists.add(1, question(2, 4, "Multiple Choice", "False"));
    lists.add(1, question(3, 4, "Multiple Choice", ""));
    lists.add(1, question(4, 0, "Multiple Choice", "TRUE"));
    lists.add(1, question(5, 0, "Multiple Choice", "False"));
    lists.add(2, question(6, 4, "Multiple Choice", "true", "2013"));
    lists.add(2, question(7, 4, "Multiple Choice", "true", "0123456789"));
    rizode::shuffleAnswers(lists, 2);

    const QString order1 = lists.item(1, 1).field(Q::answerOrder);
    ASSERT_EQ(order1.size(), 4);
    for (int a = 1; a <= 4; ++a)   // each display position shows the authored text its digit names
        EXPECT_EQ(lists.item(1, 1).answerText(a), QStringLiteral("1-") + order1[a - 1]);
    QString sorted = order1;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, QStringLiteral("0123"));
    EXPECT_EQ(lists.item(1, 2).field(Q::answerOrder), QStringLiteral("0123456789"));
    EXPECT_EQ(lists.item(1, 2).answerText(1), QStringLiteral("2-0"));
    EXPECT_EQ(lists.item(1, 3).field(Q::answerOrder), QStringLiteral("0123456789"));
    EXPECT_EQ(lists.item(1, 4).field(Q::answerOrder), QString());
    EXPECT_EQ(lists.item(1, 5).field(Q::answerOrder), QStringLiteral("0123456789"));
    // Stored orders are applied again, not redrawn.
    EXPECT_EQ(lists.item(2, 1).field(Q::answerOrder), QStringLiteral("2013"));
    const QStringList shown{lists.item(2, 1).answerText(1), lists.item(2, 1).answerText(2), lists.item(2, 1).answerText(3),
                            lists.item(2, 1).answerText(4)};
    EXPECT_EQ(shown, (QStringList{"6-2", "6-0", "6-1", "6-3"}));
    EXPECT_EQ(lists.item(2, 2).answerText(3), QStringLiteral("7-2"));

    // The same clock gives the same orders.
    AttemptQuestionLists again;
    again.ensureSection(1);
    again.add(1, question(1, 4, "Multiple Choice", "True"));
    rizode::shuffleAnswers(again, 1);
    EXPECT_EQ(again.item(1, 1).field(Q::answerOrder), order1);
}

TEST_F(Shuffles, MatchingGroupsStayApart)
{
    for (const char* type : {"Matching", "matching", "MATCHING"}) {
        for (int n : {6, 5, 10}) {
            std::set<QString> orders;
            for (int second = 0; second < 20; ++second) {
                setClockAt(QTime(9, 0, second));
                AttemptQuestionLists lists;
                lists.ensureSection(1);
                lists.add(1, question(1, n, type));
                rizode::shuffleAnswers(lists, 1);
                const QString order = lists.item(1, 1).field(Q::answerOrder);
                ASSERT_EQ(order.size(), n) << type;
                for (int a = 1; a <= n; ++a) {
                    const int authored = order[a - 1].digitValue();
                    EXPECT_EQ(authored % 2, (a - 1) % 2) << type << " " << order.toStdString();
                    EXPECT_EQ(lists.item(1, 1).answerText(a), QStringLiteral("1-%1").arg(authored));
                }
                if (n % 2) {
                    EXPECT_EQ(order.back(), QChar(u'0' + n - 1)) << "an odd last answer stays";
                }
                orders.insert(order);
            }
            EXPECT_GT(orders.size(), 1u) << type << " " << n;
        }
    }
}

TEST_F(Shuffles, BrokenRecordsRaise)
{
    AttemptQuestionLists lists;
    lists.ensureSection(1);
    lists.add(1, question(1, 4, "Multiple Choice", "True", "201"));   // shorter than the answers
    EXPECT_EQ(errorNumber([&] { rizode::shuffleAnswers(lists, 1); }), 13);
    AttemptQuestionLists many;
    many.ensureSection(1);
    many.add(1, question(1, 11));
    EXPECT_EQ(errorNumber([&] { rizode::shuffleAnswers(many, 1); }), 9);
}

TEST_F(Shuffles, SubsetFilterNamesTheRecordsInOrder)
{
    AttemptQuestionLists lists;
    lists.ensureSection(2);
    for (int qn : {12, 5, 7})
        lists.add(1, question(qn, 2));
    EXPECT_EQ(rizode::questionSubsetFilter(lists, 1), QStringLiteral(" AND vl_questions.q_number IN ( 12,5,7,-1)"));
    EXPECT_EQ(rizode::questionSubsetFilter(lists, 2), QStringLiteral(" AND vl_questions.q_number IN ( -1)"));
    lists.add(2, question(40000, 2));
    EXPECT_EQ(rizode::questionSubsetFilter(lists, 2), QStringLiteral(" AND vl_questions.q_number IN ( 40000,-1)"));
    lists.item(2, 1).setField(Q::questionNumber, QStringLiteral("x"));
    EXPECT_EQ(errorNumber([&] { rizode::questionSubsetFilter(lists, 2); }), 13);
}

} // namespace
