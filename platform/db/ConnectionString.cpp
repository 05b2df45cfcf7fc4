/*
 * Turns connection-string text into key and value pairs and prepares values to go into such a
 * string. A single left-to-right scan fills an ordered list that keeps duplicate keys; lookups
 * ignore case. The quoting helpers write the brace form that the scan reads back, so the two sides
 * must change together.
 */
#include "platform/db/ConnectionString.h"

namespace platform::db {

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        // Text with no "=" after it ends the scan; the pairs already read are kept.
        const int eq = int(text.indexOf(u'=', i));
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == u' ')
            ++i;
        QString value;
        if (i < n && (text[i] == u'{' || text[i] == u'"' || text[i] == u'\'')) {
            const QChar close = text[i] == u'{' ? QChar(u'}') : text[i];
            ++i;
            while (i < n) {
                if (text[i] == close) {
                    // A doubled closing character is one literal character: {a}}b} reads as a}b.
                    if (i + 1 < n && text[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Whatever stands between the closing character and the next ";" is dropped.
            while (i < n && text[i] != u';')
                ++i;
        } else {
            const int semi = int(text.indexOf(u';', i));
            const int end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        cs.m_pairs.append({key, value});
    }
    return cs;
}

bool ConnectionString::has(const QString& key) const
{
    for (const auto& p : m_pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::value(const QString& key) const
{
    // The last occurrence wins, as the providers read them.
    QString v;
    for (const auto& p : m_pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            v = p.second;
    return v;
}

QStringList ConnectionString::keys() const
{
    QStringList k;
    for (const auto& p : m_pairs)
        k << p.first;
    return k;
}

QString ConnectionString::braceValue(const QString& value)
{
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QString ConnectionString::quoteValue(const QString& value)
{
    // The parser trims bare values, so a space at either end survives only inside braces. An empty
    // value needs none and reads back empty.
    bool needs = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (QChar c : value)
        if (c == u';' || c == u'{' || c == u'}' || c == u'"' || c == u'\'' || c == u'=')
            needs = true;
    return needs ? braceValue(value) : value;
}

} // namespace platform::db
