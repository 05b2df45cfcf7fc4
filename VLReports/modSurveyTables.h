#pragma once
// The survey report's scratch rows of the running user: the chosen attempts
// (tmp_summary), the survey's questions (tmp_questions) and, per question and
// answer position, how many of those attempts chose it (surveyorder).
#include <QList>
#include <QString>
#include <cstdint>

namespace vlreports {

// The authored answer positions (from 0, below `positions`) that one stored
// answer chose: one for a choice question, every ticked box of a CheckBoxes
// question, none for an empty answer, another type or an answer that cannot be
// read (an order digit missing).
QList<int> chosenPositions(const QString& type, const QString& stored, const QString& order, bool random, int positions);

// How many answer positions a question has: its number of answers when it is 1
// to 10, else up to its last answer text (two for True / False).
int answerPositions(int numberOfAnswers, const QList<QString>& answerTexts, const QString& type);

// Rebuilds the user's survey rows. With a first id other than 0 the attempts are
// those whose su_survey is that id, else those of the test `secondId`; both of
// the class ids (normally the same class) and within the date part (an SQL
// condition on summary, or empty). The questions are those of the first id when
// it is not 0, else of the second. On an error the user's scratch rows are
// cleared and the error raised.
void buildSurveyTables(int32_t firstId, int32_t secondId, int32_t classId, int32_t otherClassId, const QString& datePart);

} // namespace vlreports
