/*
 * Reads and overwrites single characters by 1-based position, tests which characters may stand in
 * a URL, and decodes URL text, raising a runtime error for a bad position or escape.
 */
#include "common/modStringFuncs.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace modStringFuncs {

namespace {

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

QString CharAt(const QString& text, int16_t position)
{
    if (position < 1)
        vb::RaiseRuntime(5);
    return text.mid(position - 1, 1);
}

void SetCharAt(QString& text, int16_t position, const QString& character)
{
    if (position < 1)
        vb::RaiseRuntime(5);
    // Padding makes the index below valid and stays even when nothing is replaced: "ab" with
    // position 5 and "x" becomes "ab  x".
    while (text.size() < position)
        text += u' ';
    // As the runtime's Mid statement: an empty replacement replaces nothing.
    if (!character.isEmpty())
        text[position - 1] = character.at(0);
}

bool IsURLChar(const QString& c)
{
    if (c.size() == 1) {
        const QChar ch = c.at(0);
        if (ch >= u'0' && ch <= u'9')
            return true;
        // Only unaccented letters pass here; an "é" falls through to the list and is refused.
        if (vb::IsCp1252(ch)) {
            const uint8_t b = vb::CharToCp1252(ch);
            if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
                return true;
        }
        static const QString others = QStringLiteral("-_/:?%&=+.");
        return others.contains(ch);
    }
    return !c.isEmpty() && vb::IsNumeric(c);
}

QString UnescapeURL(const QVariant& text)
{
    if (text.isNull())
        return QString();
    QString s = text.toString();
    // Must precede the decoding, so that a plus written as "%2B" survives as a plus.
    s.replace(u'+', u' ');
    const QStringList pieces = s.split(u'%');
    QString out = pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        // A piece under two characters yields -1 and raises, as after a trailing "%". "a%41b"
        // splits into "a" and "41b"; 4 * 16 + 1 = 65 gives "aAb".
        const int hi = piece.size() >= 2 ? HexDigit(piece.at(0)) : -1;
        const int lo = piece.size() >= 2 ? HexDigit(piece.at(1)) : -1;
        if (hi < 0 || lo < 0)
            vb::RaiseRuntime(13);
        out += vb::Cp1252ToChar(uint8_t(hi * 16 + lo));
        out += piece.mid(2);
    }
    return out;
}

} // namespace modStringFuncs
