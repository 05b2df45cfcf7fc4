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
// One field as the files write it: in double quotes, quotes doubled, when it
// holds a comma, a quote, CR or LF; else as it stands.
QString CsvField(const QString& s);
// A text in the same encoding rule.
QByteArray EncodeExportText(const QString& text);

} // namespace platform::db
