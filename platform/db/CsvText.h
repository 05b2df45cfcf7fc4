#pragma once
// The suite's CSV files: RFC 4180 records (a field with a comma, quote, CR or LF
// in double quotes, quotes doubled), CR LF line ends, Windows-1252 when every
// character fits, else UTF-8 with a byte-order mark.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {

QByteArray CsvFile(const QList<QStringList>& records);
// A text in the same encoding rule.
QByteArray EncodeExportText(const QString& text);

} // namespace platform::db
