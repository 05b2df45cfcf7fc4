#pragma once
// The exporters' outputs as bytes, each from the laid-out report.
#include "platform/report/ReportLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::report {

// RFC 4180 records with CR LF, Windows-1252 when every character fits, else
// UTF-8 with a byte-order mark.
QByteArray CsvFile(const QList<QStringList>& records);
// The text in the same encoding rule.
QByteArray EncodeExportText(const QString& text);

QByteArray ReportCsv(const Rendering& r);          // a record per details row
QString ReportPlainText(const Rendering& r);       // the pages as lines, pages parted by a form feed
QString ReportRtf(const Rendering& r);             // the pages' lines as paragraphs
QByteArray ReportXls(const Rendering& r, const QString& sheetName);   // a row per details row, typed
QByteArray ReportPdf(const Rendering& r, const QString& title);

} // namespace platform::report
