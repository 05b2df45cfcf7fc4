#pragma once
// Stored question filters (a section's last bank filter, summary_section.su_s_q_bank)
// are written by one program and appended to the queries of another. They are
// parsed here and rebuilt from their integers only, so no stored text can change
// what a query does.
#include <QList>
#include <QString>
#include <QVariant>

struct QuestionFilter {
    enum Kind { All, QNumbers, Topics, Invalid };
    Kind kind = Invalid;
    QList<int32_t> ids;   // without the closing -1

    // The text to append to a WHERE clause on vl_questions: empty for All,
    // " AND vl_questions.q_number IN ( 3,5,-1) " or the topic_id form; empty for Invalid too
    // (callers check kind first).
    QString sql() const;
};

// Accepts, ignoring case and with blanks free between tokens: Null, "", "false" and
// "order by q_number" (All); "and vl_questions.q_number in ( n, ..., -1 )" (QNumbers);
// the same with vl_questions.topic_id (Topics). Anything else is Invalid.
QuestionFilter parseQuestionFilter(const QVariant& stored);
