/*
 * Builds the bytes of a CSV file from records of text. Fields are quoted and joined into one
 * string first, because the encoding is chosen once for the whole text.
 */
#include "platform/db/CsvText.h"

#include "platform/VB.h"

namespace platform::db {

namespace {

bool fitsCp1252(const QString& s)
{
    for (QChar c : s)
        if (!vb::IsCp1252(c))
            return false;
    return true;
}

} // namespace

QString CsvField(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    QString q = s;
    // Inner quotes are doubled before the outer pair goes on: a"b becomes "a""b".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QByteArray EncodeExportText(const QString& text)
{
    if (fitsCp1252(text))
        return vb::ToCp1252(text);
    // One character outside Windows-1252 switches the entire text to UTF-8; the mark tells readers
    // which encoding they have.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray CsvFile(const QList<QStringList>& records)
{
    QString out;
    for (const QStringList& rec : records) {
        QStringList fields;
        for (const QString& f : rec)
            fields.append(CsvField(f));
        // A lone empty field is written quoted: an empty line reads as no record.
        out += fields.size() == 1 && fields[0].isEmpty() ? QStringLiteral("\"\"") : fields.join(u',');
        out += QLatin1String("\r\n");
    }
    return EncodeExportText(out);
}

} // namespace platform::db
