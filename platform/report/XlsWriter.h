#pragma once
// A BIFF8 workbook (the .xls format) with one worksheet, in its compound file:
// numbers as numbers, dates as numbers with a date format, Booleans, texts,
// and Null as an empty cell; texts past 32,767 characters (a cell's limit) are
// cut there. Spreadsheet programs open it as a workbook.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::report {

// rows[r][c]; raises ErrExport beyond 65,536 rows or 256 columns.
QByteArray XlsWorkbook(const QString& sheetName, const QList<QList<QVariant>>& rows);

} // namespace platform::report
