#pragma once
// The question-bank string of a section ("false", or a mode digit and its
// numbers) turned into a filter on the section's questions by random draws from
// the program's generator, and the help texts of the modes.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class VLDatabase;

namespace modQBank {

// The text shown when a bank string cannot be honoured.
QString BankErrorMessage();
// Shows BankErrorMessage with the error icon.
void ShowBankError();

// Builds the working lists of the section, then returns BuildBankFilter of the bank.
// "?" when the selection cannot be made (after the message where one is due).
QString GetBankFilter(VLDatabase& vldb, const QString& bank, int32_t sectionId);
// The filter for the working lists as they stand.
QString BuildBankFilter(const QString& bank);
// n distinct numbers from 1..m, ascending with keepOrder; raises application error 538 when n > m.
std::vector<int32_t> PickRandomIndexes(int32_t n, int32_t m, bool keepOrder);
// Question numbers (as text, ascending) of the questions of a subject id.
QStringList QuestionsOfTopic(int32_t subjectId);
// The same for the subject at a 1-based position of the subject list.
QStringList QuestionsOfTopicAt(int32_t position);

} // namespace modQBank

// Help texts of the bank modes, as the section property dialog shows them.
class VLTestBankHelp {
public:
    QString NoneDescription() const;
    QString RandomQuestionsDescription() const;
    QString RandomSubjectsDescription() const;
    QString QuestionSubject1Description() const;
    QString QuestionSubject2Description() const;
    QString QuestionSubject3Description() const;
};
