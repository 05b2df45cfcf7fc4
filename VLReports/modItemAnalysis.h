#pragma once
// The item analysis of one test: per question the item difficulty (share of
// attempts with full credit) and the point-biserial (correlation of the full-credit
// flag with the rest of the attempt's score), written to the running user's
// tmp_questions rows for the P-Value report. Also the clearing of the scratch rows.
#include <QString>
#include <cstdint>

namespace vlreports {

// Deletes the running user's rows of the four scratch tables; every error ignored.
void clearTempTables();

enum class SectionResult { NoAnswers, Written, Failed };

// One section: reads its questions and answers, writes one row per question.
// Failed: the error was shown and the user's scratch rows were cleared.
SectionResult computePValueStats(int32_t testId, const QString& datePart, int32_t sectionId);

// Every section of the test. True when a report may follow: at least one section
// had answers and nothing failed. When no section had answers the user's rows are
// cleared.
bool buildPValueData(int32_t testId, const QString& datePart);

// The statistics of one section on a full-credit matrix (attempts x questions,
// row-major), in the single precision the report has always shown.
struct ItemStats {
    float r = 0.0f;  // point-biserial
    float p = 0.0f;  // item difficulty
};
QList<ItemStats> itemStatistics(const QList<float>& x, int attempts, int questions);

// The text of the analysis' error message.
QString itemAnalysisErrorText();

} // namespace vlreports
