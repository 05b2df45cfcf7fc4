#pragma once
// A BIFF8 or BIFF5 workbook (the .xls format) with one worksheet, in its compound file:
// numbers as numbers, dates as numbers with a date format, Booleans, texts,
// and Null (or an empty text) as an empty cell; texts past 32,767 characters (a cell's limit) are
// cut there. Spreadsheet programs open it as a workbook.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {

// BIFF8 (Excel 97 and later) or BIFF5 (Excel 5 and 95: texts in Windows-1252,
// at most 255 characters a cell, 16,384 rows).
enum class XlsFormat { Biff8, Biff5 };

// The most a sheet holds.
int XlsMaxRows(XlsFormat format);
constexpr int XlsMaxColumns = 256;
constexpr int32_t kXlsLimit = 3274;

// rows[r][c]; raises kXlsLimit beyond the format's rows or 256 columns.
QByteArray XlsWorkbook(const QString& sheetName, const QList<QList<QVariant>>& rows, XlsFormat format = XlsFormat::Biff8);

} // namespace platform::db
