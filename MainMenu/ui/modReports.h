#pragma once
// Runs a report template of the program folder's "Reports" with data from the
// database: previewed in the engine's window (the call returns once it is
// closed) or printed on the default printer.
#include <QString>
#include <cstdint>

class CDAC_ADO;

namespace modReports {

constexpr int kEssayReport = 11;
constexpr int kActionPreview = 1;
constexpr int kActionPrint = 2;

// The hourglass around RunReportEx with clean-up on; the test id is not used.
bool RunReport(const QString& fileName, int action, const QString& condition, int32_t testId, int reportNumber);
// True after a preview, a print or the no-printer message; false when the file
// is missing, the report has no data or the run failed (each with its message).
bool RunReportEx(const QString& fileName, int action, const QString& condition, int reportNumber, bool cleanUp);
// The logged-in user's rows of the report scratch tables, errors ignored.
void ClearReportScratchRows();
// The institution row for a report's "admin" table, the mail password left out.
QString AdminTableSql(CDAC_ADO& db);

} // namespace modReports
