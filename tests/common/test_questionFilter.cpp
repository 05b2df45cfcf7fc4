/*
 * Checks that a stored filter text is reduced to a kind and a list of integers, and that SQL is
 * built again from those alone. Accepted spellings vary in case and spacing, but the shape is
 * strict and the list must close with -1. Text of another shape becomes Invalid.
 */
#include "common/parseQuestionFilter.h"

#include <gtest/gtest.h>

TEST(parseQuestionFilter, AcceptedForms)
{
    // The closing -1 is a marker and never appears in ids. An IN list holding nothing else
    // therefore gives an empty QNumbers filter, which selects no question, unlike All, which
    // selects every one.
    const struct { QVariant in; QuestionFilter::Kind kind; QList<int32_t> ids; } cases[] = {
        {QVariant(), QuestionFilter::All, {}},
        {QString(), QuestionFilter::All, {}},
        {QStringLiteral("false"), QuestionFilter::All, {}},
        {QStringLiteral("FALSE"), QuestionFilter::All, {}},
        {QStringLiteral("  order  by  Q_NUMBER "), QuestionFilter::All, {}},
        // modes 1, 3 and 5
        {QStringLiteral(" AND vl_questions.q_number IN ( 2,5,9,-1) "), QuestionFilter::QNumbers, {2, 5, 9}},
        // mode 4's closing form
        {QStringLiteral(" AND vl_questions.q_number IN ( 1,4,-1 ) "), QuestionFilter::QNumbers, {1, 4}},
        // mode 2, subject ids need not ascend
        {QStringLiteral(" AND vl_questions.topic_id IN ( 7,4,-1) "), QuestionFilter::Topics, {7, 4}},
        {QStringLiteral("and VL_QUESTIONS . TOPIC_ID in(0 , 3,-1)"), QuestionFilter::Topics, {0, 3}},
        // nothing chosen
        {QStringLiteral(" AND vl_questions.q_number IN ( -1) "), QuestionFilter::QNumbers, {}},
    };
    for (const auto& c : cases) {
        const QuestionFilter f = parseQuestionFilter(c.in);
        EXPECT_EQ(f.kind, c.kind) << c.in.toString().toStdString();
        EXPECT_EQ(f.ids, c.ids) << c.in.toString().toStdString();
    }
}

TEST(parseQuestionFilter, RefusesEverythingElse)
{
    // Each text departs from an accepted form in one place or adds something to it. 99999999999,
    // for instance, has the right shape but does not fit in 32 bits.
    for (const char* bad : {
             "?",
             " AND vl_questions.q_number IN ( 1) OR 1=1 --",
             " AND vl_questions.q_number IN ( 1,-1) OR 1=1",
             " AND vl_questions.q_number IN ( 1,2) ",          // no closing -1
             " AND vl_questions.q_number IN ( 1,,-1) ",
             " AND vl_questions.q_number IN ( 1 2,-1) ",
             " AND vl_questions.ta_id IN ( 1,-1) ",
             " AND takers.q_number IN ( 1,-1) ",
             " OR vl_questions.q_number IN ( 1,-1) ",
             " AND vl_questions.q_number IN ( 1,-1); DROP TABLE takers",
             " AND vl_questions.q_number IN ( 99999999999,-1) ",
             " AND vl_questions.q_number IN ( 'x',-1) ",
             "order by q_number desc",
             "true",
         }) {
        const QuestionFilter f = parseQuestionFilter(QString::fromLatin1(bad));
        EXPECT_EQ(f.kind, QuestionFilter::Invalid) << bad;
        // All also gives empty SQL, as the last test shows, so callers must check kind to tell a
        // refused text from one without restriction.
        EXPECT_TRUE(f.sql().isEmpty()) << bad;
    }
}

TEST(parseQuestionFilter, RebuildsFromIntegersOnly)
{
    // Case and spacing of the input do not survive: the output has one fixed form, with -1 put
    // back at the end.
    EXPECT_EQ(parseQuestionFilter(QStringLiteral("and vl_questions.q_number in (3 , 8 , -1 )")).sql(),
              QStringLiteral(" AND vl_questions.q_number IN ( 3,8,-1) "));
    EXPECT_EQ(parseQuestionFilter(QStringLiteral(" AND vl_questions.topic_id IN ( 7,4,-1) ")).sql(),
              QStringLiteral(" AND vl_questions.topic_id IN ( 7,4,-1) "));
    EXPECT_EQ(parseQuestionFilter(QStringLiteral("false")).sql(), QString());
}
