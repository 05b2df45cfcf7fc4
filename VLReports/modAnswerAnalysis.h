#pragma once
// The answer analysis of one test: per question (and class) the counts of
// correct, wrong, empty and other answers and how often each answer position took
// part in a wrong answer, written to the running user's tmp_answer rows.
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <cstdint>

namespace platform::db {
class Recordset;
}

namespace vlreports {

// The counters of one question.
struct AnswerCounts {
    int32_t correct = 0;
    int32_t wrong = 0;
    int32_t skipped = 0;
    int32_t other = 0;
    std::array<int32_t, 10> position{};
};

// One answer row as the counting reads it.
struct AnswerRow {
    QString type;
    QVariant key;      // q_correct, Null allowed
    QVariant answer;   // de_answerrtf
    QVariant order;    // de_answer_order
    QVariant score;    // de_score
    bool random = false;
};

// A stored choice answer (the shown position from 0) as the authored position
// it chose, through the shown order when the answers were shuffled; -1 when it
// is not a number. Raises a type error for an order digit that is not one.
int authoredChoice(const QString& stored, const QString& order, bool random);
// A stored CheckBoxes answer (one character per shown position) in authored
// order; unchanged when the answers were not shuffled.
QString authoredCheckBoxes(const QString& stored, const QString& order, bool random);

// Counts one answer into the counters; raises a type error for a key or order
// digit that is not a number where one is needed.
void countAnswer(const AnswerRow& row, AnswerCounts& counts);

// One question of one class (0: all classes): counts its answers and adds its row.
void addAnswerCounts(platform::db::Recordset& scratch, int32_t questionNumber, int32_t sectionId, int32_t testId,
                     int32_t classId, const QString& condition = QString());

// Both rebuild the user's tmp_answer rows. True when the rows are complete and a
// report may follow; false after an error (shown once, scratch rows cleared).
bool buildAnswerAnalysisForClass(int32_t testId, const QString& condition);
bool buildAnswerAnalysisAllClasses(int32_t testId, const QString& condition);

QString answerAnalysisErrorText();

} // namespace vlreports
