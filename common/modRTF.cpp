/*
 * Recognises RTF, wraps plain text as RTF and cuts rich text into paragraphs by selecting them one
 * after another in a RichTextModel. TextToRTF goes through EscapeRTF, which lets EscapeRTFChars
 * escape the characters first and turns line feeds into \par afterwards; in the other order the
 * backslash of \par would be escaped too.
 */
#include "common/modRTF.h"

#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"

namespace modRTF {

bool IsRTF(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf1"), Qt::CaseInsensitive);
}

QString TextToRTF(const QString& text, int points)
{
    // RTF counts font sizes in half points, so 12 points become \fs24.
    return QStringLiteral("{\\rtf1\\fs") + QString::number(qint64(points) * 2) + QLatin1Char(' ') + EscapeRTF(text)
           + QLatin1Char('}');
}

QString EscapeRTFChars(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 128) {
            out += c;
        } else if (vb::IsCp1252(c)) {
            out += QStringLiteral("\\'%1").arg(vb::CharToCp1252(c), 2, 16, QLatin1Char('0'));
        } else {
            // \u takes a signed 16-bit number; each half of a surrogate pair goes alone.
            out += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
        }
    }
    return out;
}

// An empty paragraph uses up an entry but leaves it empty, and text after the tenth paragraph is
// left out. The box keeps the loaded text, with the selection back at its start.
QStringList SplitRTF(const QString& richText, rtf::RichTextModel& box)
{
    QStringList parts;
    for (int i = 0; i < 11; ++i)
        parts.append(QString());
    box.setTextRTF(richText);
    const QString text = box.Text();
    int start = 0, entry = 0;
    const int len = int(text.size());
    while (start < len && entry < 10) {
        int brk = int(text.indexOf(QLatin1String("\r\n"), start));
        const int end = brk < 0 ? len : brk;
        if (end > start) {
            box.select(start, end - start);
            parts[entry] = box.SelRTF();
        }
        ++entry;
        if (brk < 0)
            break;
        start = brk + 2;
    }
    box.select(0, 0);
    return parts;
}

} // namespace modRTF

QString EscapeRTF(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QString t = modRTF::EscapeRTFChars(text);
    t.remove(u'\r');
    t.replace(u'\n', QLatin1String("\\par "));
    return t;
}
