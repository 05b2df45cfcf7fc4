#pragma once
// The import files' drivers: a comma-separated text file, or the sheet of an
// Excel 5.0 or 8.0 workbook, read as a read-only recordset whose first line or
// row names the columns. Every value is text ("00123" stays so), an empty cell
// is Null. A file that cannot be read as its type raises 3274, a workbook
// without the sheet 3125.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {

class Recordset;

namespace err {
constexpr int32_t DataNotRecognized = 3274;  // the input is not of the type asked
constexpr int32_t TableNotFound = 3125;      // no such sheet
}

// connect "Text;": database the folder, table the file's name with "#" for
// every "."; "Excel 5.0;" or "Excel 8.0;": database the workbook, table the
// sheet's name and "$" ("Sheet1$"). Options after the type (";HDR=No") say
// whether the first row names the columns.
void OpenDataFile(Recordset& rs, const QString& connect, const QString& database, const QString& table);

// The records of a comma-separated text (RFC 4180: quoted fields with commas,
// doubled quotes and line breaks; CR LF or LF). UTF-8 with or without its
// byte-order mark, else Windows-1252. An empty field is a Null. A NUL byte or
// an unclosed quote raises 3274 naming the line.
QList<QList<QVariant>> ReadCsvRecords(const QByteArray& bytes);

// The cells of a workbook's sheet as text: numbers in their shortest form with
// ".", dates in ISO form. 3274 when the file is no workbook, 3125 without the sheet.
QList<QList<QVariant>> ReadWorkbookSheet(const QString& path, const QString& sheet);

// The data-file dialog's types (its filter index).
enum class DataFileType { Text = 1, Excel5 = 2, Excel8 = 3 };

// Writes the records (one value a field, in the order of the names) as the
// type's file, whole or not at all: the old file stays until the new one is
// complete. Text as the suite's CSV; a workbook as one sheet "Sheet1". What the
// type cannot hold raises 3274 naming the record and the field, nothing is cut;
// a failed write raises 75 with its cause. With namesFirst the names are the
// first row (records still counted from 1 after it).
void WriteDataFile(const QString& path, DataFileType type, const QStringList& fieldNames, const QList<QList<QVariant>>& records,
                   bool namesFirst = false);

} // namespace platform::db
