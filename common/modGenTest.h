#pragma once
// One concrete instance of a test for previews and printouts: its header, its
// sections, each section's selected questions in presented order and each
// question's answers in plain, random or stored order with the correct answer
// re-expressed for that order. Random draws come from the program's generator,
// never reseeded here (beyond its one seeding from the clock per run, which a caller
// that reseeds with a number runs first: modRandom::VTSRandomize), so reseeding it
// first reproduces an instance.
#include "common/CDAC_ADO.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class VLDatabase;

namespace modGenTest {

// Question numbers in presented order (element 0 is the first presented).
using QuestionOrder = std::vector<int32_t>;

RecordsetPtr GetTestHeader(VLDatabase& vldb, int32_t testId, int32_t classId);
RecordsetPtr GetTestSections(VLDatabase& vldb, int32_t testId);
// The section's questions that its bank string selects, with their subject names, on
// the first row. When the bank cannot be honoured (its message already shown) no
// query runs: the result is null and the order empty. The Rizode's study guide
// passes EmptyBankFilter: it asks modQBank::EmptyBankFilter and makes no selection.
enum class BankSelection { Draw, EmptyBankFilter };
RecordsetPtr GetSectionQuestions(VLDatabase& vldb, platform::db::Recordset& sectionRow, int32_t sectionId, QuestionOrder& order,
                                 BankSelection selection = BankSelection::Draw);
// The questions and answers of a stored attempt's section, in the order presented.
// A stored bank filter that cannot be read shows the bank message and leaves the order empty.
RecordsetPtr GetSummaryQuestions(VLDatabase& vldb, int32_t attemptId, int32_t sectionId, QuestionOrder& order);
// The answers of the current question row (element 0 is the first presented) with the
// order text and the correct answer for that order.
QStringList GetOrderedAnswers(platform::db::Recordset& row, int count, QString& correct, QString& answerOrder, bool useStoredOrder);
QString GetFieldText(platform::db::Recordset& rs, const QString& column, const QString& defaultText);

// The steps of the routines above.
void BuildQuestionOrder(bool random, platform::db::Recordset& rs, QuestionOrder& order);
void GetStoredQuestionOrder(VLDatabase& vldb, platform::db::Recordset& rs, int32_t attemptId, int32_t sectionId, QuestionOrder& order);
void ShuffleAnswers(platform::db::Recordset& row, QStringList& answers, int count, QString& correct, QString& answerOrder);
void ApplyStoredAnswerOrder(platform::db::Recordset& row, QStringList& answers, int count, QString& correct, QString& answerOrder);
QString MapCorrectToOrder(const QString& answerOrder, const QString& type, const QString& correct, int count);

} // namespace modGenTest
