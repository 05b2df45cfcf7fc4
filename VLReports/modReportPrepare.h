#pragma once
// A report's template made ready for a run: opened, its saved data discarded,
// its tables given the institution row or the report's rows, the three formula
// fields the program controls set, the alternating-colour formulas turned into
// a row counter in the user's colour, and the "survey" subreport its rows.
#include "common/CDAC_ADO.h"
#include "platform/report/ReportEngine.h"

#include <QString>
#include <memory>
#include <vector>

class VLDatabase;

namespace vlreports {

class clsReportFormatting;

struct ReportRun {
    QString templatePath;   // the template folder and file name
    QString sql;            // S, the report's data query
    QString key;            // K, the run key
    QString searchText;     // the Question Reference Search report's remembered text
    int32_t currentUserId = 0;
};

// What the run keeps until its clean-up: the report and the recordsets it was given.
struct PreparedReport {
    std::unique_ptr<platform::report::Report> report;
    std::vector<RecordsetPtr> recordsets;
};

// The markers a colour formula begins with, and what replaces it.
inline const QString kGroupMarker = QStringLiteral("//*Group*\\\\");
inline const QString kDetailsMarker = QStringLiteral("//*Details*\\\\");
inline const QString kSecondDetailsMarker = QStringLiteral("//*DetailsX*\\\\");
QString groupColourFormula();
QString detailsColourFormula(int32_t colour);
QString secondDetailsColourFormula(int32_t colour);

// false when the report's query gave no rows (the message was shown; nothing
// is to print). Errors of the engine or the queries are raised for the runner.
bool prepareReport(VLDatabase& vldb, const ReportRun& run, const clsReportFormatting& formatting, PreparedReport& out);

} // namespace vlreports
