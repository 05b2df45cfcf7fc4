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

// Who draws: the authoring program's previews, or a taker's attempt. The attempt
// takes only the running test's questions of the section and treats every
// selection it cannot make as a failure: the message once, then "?" (an unknown
// mode, nothing to draw, or more asked for than there is, in every mode).
enum class Rules { Authoring, Attempt };

// Builds the working lists of the section, then returns BuildBankFilter of the bank.
// "?" when the selection cannot be made (after the message where one is due).
QString GetBankFilter(VLDatabase& vldb, const QString& bank, int32_t sectionId);
// The same for an attempt at the running test.
QString GetBankFilter(VLDatabase& vldb, const QString& bank, int32_t testId, int32_t sectionId);
// The filter for the working lists as they stand.
QString BuildBankFilter(const QString& bank, Rules rules = Rules::Authoring);
// What a loader that makes no bank selection asks instead: always the empty text.
QString EmptyBankFilter(const QString& bank, int32_t sectionId);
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
