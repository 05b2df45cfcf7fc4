#pragma once
// The exporters' outputs as bytes, each from the laid-out report.
#include "platform/report/ReportLayout.h"
#include "platform/db/CsvText.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::report {

// The suite's one CSV writer and its encoding rule.
using platform::db::CsvFile;
using platform::db::EncodeExportText;

QByteArray ReportCsv(const Rendering& r);          // a record per details row
QString ReportPlainText(const Rendering& r);       // the pages as lines, pages parted by a form feed
QString ReportRtf(const Rendering& r);             // the pages' lines as paragraphs
QByteArray ReportXls(const Rendering& r, const QString& sheetName);   // a row per details row, typed
QByteArray ReportPdf(const Rendering& r, const QString& title);

} // namespace platform::report
