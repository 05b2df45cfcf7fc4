/*
 * Converts a small set of HTML tags to an RTF document in one pass from left to right. HTMLtoRTF
 * resets the state and then takes the tags and the texts between them in turn: a tag sets flags or
 * adds control words to the body, and runText writes a text with the format in force. Faces and
 * colours are collected while the body grows, and the body refers to them by position, so both
 * tables are put together last although they stand first in the result.
 */
#include "common/clsHTML2RTF.h"

#include "common/modRTF.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QStringEncoder>
#include <cmath>

namespace {

// Upper case of the ASCII letters only, so that positions stay those of the original.
QString asciiUpper(const QString& s)
{
    QString u = s;
    // QString::toUpper can change the length, as with "ß" to "SS", and HTMLtoRTF uses positions
    // found in the upper-case copy to cut values from the original.
    for (QChar& c : u)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return u;
}

// The value of an attribute whose name (with "=") stands at `at` in the tag: up
// to the next blank or ">", double quotes removed.
QString plainValue(const QString& tag, int at)
{
    // Callers pass the position just after the "=". A blank ends the value even inside quotes,
    // which is why FACE is read separately in HTMLtoRTF.
    int end = at;
    while (end < tag.size() && tag[end] != u' ' && tag[end] != u'>')
        ++end;
    QString v = tag.mid(at, end - at);
    v.remove(u'"');
    return v;
}

// Reads two hex digits as one colour part: "ff8000" from 2 gives 128. Digits that are missing or
// invalid give 0.
int hexPart(const QString& hex, int from)
{
    bool ok = false;
    const int v = hex.mid(from, 2).toInt(&ok, 16);
    return ok ? v : 0;
}

// Both ends belong to the range.
struct Range { char32_t from, to; };

bool inRanges(char32_t c, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges)
        if (c >= r.from && c <= r.to)
            return true;
    return false;
}

} // namespace

// Picks a face, a charset for the font table and a code page for the bytes by the block a
// character lies in: U+05D0 gives David, 177 and 1255. Ideographs go to SimSun whatever their
// language, as the code point alone does not tell. When no block matches, out is left untouched.
bool clsHTML2RTF::scriptOf(char32_t c, Script& out)
{
    if (inRanges(c, {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}))
        out = {QStringLiteral("Traditional Arabic"), 178, 1256};
    else if (inRanges(c, {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x3000, 0x303F}}))
        out = {QStringLiteral("SimSun"), 134, 936};
    else if (inRanges(c, {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}}))
        out = {QStringLiteral("David"), 177, 1255};
    else if (inRanges(c, {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF60, 0xFF9F}}))
        out = {QStringLiteral("MS UI Gothic"), 128, 932};
    else if (inRanges(c, {{0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}}))
        out = {QStringLiteral("GulimChe"), 129, 949};
    else if (inRanges(c, {{0x0E00, 0x0E7F}}))
        out = {QStringLiteral("Angsana New"), 222, 874};
    else
        return false;
    return true;
}

// RTF counts font sizes in half points. A single digit 1 to 7 is an HTML size step, so "3" gives
// 24, that is 12 points; other values are taken as points, so "8" gives 16 and "11.5" gives 23.
double clsHTML2RTF::fontSizeHalfPoints(const QString& htmlSize)
{
    static const int kSizes[] = {15, 20, 24, 27, 36, 48, 72};
    const QString v = htmlSize.trimmed();
    if (v.size() == 1 && v[0] >= u'1' && v[0] <= u'7')
        return kSizes[v[0].unicode() - u'1'];
    return vb::Round(vb::Val(v), 1) * 2;
}

// Returns the number that \f uses in the body. Entries are only appended during a conversion,
// since removing or moving one would change the font of text already written. A face already
// listed keeps its first charset.
int clsHTML2RTF::addFont(const QString& face, int charset)
{
    for (int i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].compare(face, Qt::CaseInsensitive) == 0)
            return i;
    m_faces.append(face);
    m_charsets.append(charset);
    return int(m_faces.size()) - 1;
}

// Counts from 0, while \cf and \highlight count from 1 because entry 0 of the RTF table is the
// automatic colour. Callers therefore add 1: "ff0000" is found at 1 and written as \cf2.
int clsHTML2RTF::colourIndex(const QString& hex) const
{
    for (int i = 0; i < m_colours.size(); ++i)
        if (m_colours[i].compare(hex, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int clsHTML2RTF::addColour(const QString& hex)
{
    if (!m_colours.contains(hex))
        m_colours.append(hex);
    return colourIndex(hex);
}

// Builds the row definition once, at the TABLE tag, from the bare TR and TD tags up to the next
// table end. All rows share the average cell count: 6 cells in 2 rows give 3 columns with right
// edges at 2952, 5904 and 8856 twips.
QString clsHTML2RTF::tableRowDefinition(const QString& upperHtml, int tagAt, const QString& upperTag) const
{
    const int close = int(upperHtml.indexOf(QLatin1String("</TABLE>"), tagAt));
    if (close < 0)
        throw vb::VLError(5, QStringLiteral("clsHTML2RTF"), QStringLiteral("A table without its end"));
    const QString table = upperHtml.mid(tagAt, close + 8 - tagAt);
    const int rows = int(table.count(QLatin1String("<TR>")));
    const int cells = int(table.count(QLatin1String("<TD>")));
    if (rows == 0)
        throw vb::VLError(11, QStringLiteral("clsHTML2RTF"), QStringLiteral("A table without rows"));
    // Halves go to the even number in the default rounding mode: 5 cells in 2 rows give 2 columns.
    const int perRow = int(std::nearbyint(double(cells) / rows));
    int border = 0;
    const int b = int(upperTag.indexOf(QLatin1String("BORDER=")));
    // Limited before the conversion to int, which is undefined for a double out of range.
    if (b >= 0)
        border = int(std::clamp(vb::Val(plainValue(upperTag, b + 7)), 0.0, 1000.0));
    QString d = QStringLiteral("\\trowd\\trgaph108\\trleft-108");
    for (const char* side : {"t", "l", "b", "r"})
        d += QStringLiteral("\\trbrdr%1\\brdrs\\brdrw%2 ").arg(QLatin1String(side)).arg(border);
    for (int i = 1; i <= std::min(perRow, 63); ++i)
        d += QStringLiteral("\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs"
                            "\\cellx%1").arg(2952 * i);
    return d + QStringLiteral("\\pard");
}

QString clsHTML2RTF::runPrefix() const
{
    QString p;
    if (m_bold)
        p += QLatin1String("\\b1");
    if (m_italic)
        p += QLatin1String("\\i1");
    if (m_underline)
        p += QLatin1String("\\ul1");
    return p;
}

QString clsHTML2RTF::runText(const QString& text)
{
    // References are decoded here, in the text between tags, so that what they
    // stand for is never read as a tag.
    QString out;       // RTF of the run
    QString plain;     // text not yet escaped
    // Writes the collected text as one run with its format and empties it. Nothing collected
    // writes nothing, so it can be called at any point where the format is about to change.
    auto flushPlain = [&]() {
        if (plain.isEmpty())
            return;
        QString p = runPrefix();
        // addFont finds the default face at 0, as HTMLtoRTF enters it first.
        if (m_fontReset && !m_faceGiven)
            p += QStringLiteral("\\f") + QString::number(addFont(m_defaultFace, 0));
        // The blank ends the control word and is swallowed by the reader, so a blank at the start
        // of the text itself survives. Bold "Hi" at size 24 becomes "\b1\fs24 Hi".
        out += p + QStringLiteral("\\fs") + QString::number(m_size) + QLatin1Char(' ') + modRTF::EscapeRTFChars(plain);
        plain.clear();
    };
    const int len = int(text.size());
    for (int i = 0; i < len; ++i) {
        const QChar c = text[i];
        if (c != u'&') {
            plain += c;
            continue;
        }
        const int semi = int(text.indexOf(u';', i + 1));
        // With no ";" near enough, at most 11 characters between the two, the "&" is ordinary
        // text. This keeps a stray "&" from claiming a semicolon much later in the sentence.
        if (semi < 0 || semi - i > 12) {
            plain += c;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        const QString lower = name.toLower();
        QString decoded;
        bool known = true;
        if (lower == QLatin1String("nbsp"))
            decoded = QStringLiteral(" ");
        else if (lower == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (lower == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (lower == QLatin1String("apos"))
            decoded = QStringLiteral("'");
        else if (lower == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (lower == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (name.startsWith(u'#') && name.size() > 1 && name.size() <= 8) {
            bool ok = false;
            // The size limit leaves seven digits, enough for the highest code point, 1114111.
            // Hexadecimal references fail here and stay as text.
            const uint code = name.mid(1).toUInt(&ok, 10);
            bool digits = ok;
            // toUInt also accepts a sign and surrounding blanks, which have no place in a
            // reference.
            for (int k = 1; k < name.size(); ++k)
                digits = digits && name[k].isDigit();
            // Surrogates are halves of a UTF-16 pair and no characters of their own.
            if (!digits || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                known = false;
            } else if (code < 256) {
                // Code 0 stays known with an empty text, so the reference disappears from the
                // output.
                if (code != 0)
                    decoded = vb::Chr(int(code));
            } else {
                Script sc;
                if (scriptOf(char32_t(code), sc)) {
                    // The code page under the name the RTF reader decodes it by.
                    const char* name = sc.codePage == 932 ? "Shift_JIS" : sc.codePage == 936 ? "GBK" : nullptr;
                    QStringEncoder enc(name ? QByteArray(name) : QByteArray("windows-") + QByteArray::number(sc.codePage));
                    const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                    QByteArray bytes;
                    if (enc.isValid())
                        bytes = enc.encode(ch);
                    // If the code page has no form for the character, it falls through and is
                    // added to the plain text as Unicode.
                    if (enc.isValid() && !enc.hasError() && !bytes.isEmpty() && bytes.size() <= 4) {
                        // As a FONT tag with that face would write it.
                        flushPlain();
                        const int f = addFont(sc.face, sc.charset);
                        m_faceGiven = true;
                        m_fontReset = false;
                        out += QStringLiteral("\\f") + QString::number(f) + runPrefix() + QStringLiteral("\\fs")
                               + QString::number(m_size) + QLatin1Char(' ');
                        // Each byte becomes a hex escape: U+05D0 is E0 in code page 1255 and is
                        // written as \'E0.
                        for (char b : bytes)
                            out += QStringLiteral("\\'%1").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
                        // Ends the script's face again. \plain also drops colour, bold and the
                        // like: \cf1 sets black, and the next run repeats the flags through
                        // runPrefix.
                        out += QLatin1String("\\plain\\cf1");
                        m_fontReset = true;
                        i = semi;
                        continue;
                    }
                }
                decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            }
        } else {
            known = false;
        }
        if (!known) {
            // Only the "&" is taken over and the scan goes on right after it, so in "&&lt;" the
            // second reference is still found and the result is "&<".
            plain += c;
            continue;
        }
        plain += decoded;
        i = semi;
    }
    flushPlain();
    return out;
}

QString clsHTML2RTF::HTMLtoRTF(const QString& htmlIn)
{
    try {
        QString html = htmlIn;
        // Has to happen before upperHtml is made, because both copies must agree in every
        // position.
        html.remove(QLatin1String("\r\n"));
        m_faces.clear();
        m_charsets.clear();
        // Must be the first entry: the header names font 0 as the default with \deff0.
        addFont(m_defaultFace, 0);
        addFont(QStringLiteral("MS Sans Serif"), 0);
        // The order matters: black comes first because \cf1 is written after every \plain, and
        // blue has to be present for the links.
        m_colours = {QStringLiteral("000000"), QStringLiteral("ff0000"), QStringLiteral("00ff00"), QStringLiteral("0000ff")};
        m_bold = m_italic = m_underline = false;
        m_size = m_defaultSize;
        m_fontReset = false;
        m_faceGiven = false;

        const QString upperHtml = asciiUpper(html);
        QString body;
        int pos = 0;
        const int len = int(html.size());
        // The text in front of the first tag is a run like any other.
        int lt = int(html.indexOf(u'<'));
        // Without any tag the whole input becomes one run and the loop below does not start.
        if (lt < 0)
            lt = len;
        if (lt > 0)
            body += runText(html.left(lt));
        pos = lt;
        while (pos < len) {
            const int gt = int(html.indexOf(u'>', pos));
            if (gt < 0) {
                // A "<" that opens no tag is text.
                body += runText(html.mid(pos));
                break;
            }
            const QString tag = html.mid(pos, gt - pos + 1);
            // Names are compared in this upper-case copy, while values are cut from tag at the
            // same positions and keep their letter case.
            const QString up = upperHtml.mid(pos, gt - pos + 1);
            // These comparisons take the whole tag, so a B tag with attributes does not match. A
            // tag that matches nothing leaves no text behind, but its attributes are still looked
            // at below.
            if (up == QLatin1String("<B>") || up == QLatin1String("<STRONG>")) {
                m_bold = true;
            } else if (up == QLatin1String("</B>") || up == QLatin1String("</STRONG>")) {
                // Switching off is written at once, while switching on waits for the next run's
                // prefix. At size 24, a bold x followed by a plain y gives "\b1\fs24 x\b0\fs24 y".
                body += QLatin1String("\\b0");
                m_bold = false;
            } else if (up == QLatin1String("<I>") || up == QLatin1String("<EM>")) {
                m_italic = true;
            } else if (up == QLatin1String("</I>") || up == QLatin1String("</EM>")) {
                body += QLatin1String("\\i0");
                m_italic = false;
            } else if (up == QLatin1String("<U>")) {
                m_underline = true;
            } else if (up == QLatin1String("</U>")) {
                body += QLatin1String("\\ul0");
                m_underline = false;
            } else if (up == QLatin1String("<TR>")) {
                body += QLatin1String("\\intbl");
            } else if (up == QLatin1String("</TR>")) {
                body += QLatin1String("\\row");
            } else if (up == QLatin1String("</TD>")) {
                body += QLatin1String("\\cell ");
                m_bold = m_italic = m_underline = false;
            } else if (up == QLatin1String("<BR>") || up == QLatin1String("<BR />") || up == QLatin1String("</P>")) {
                body += QLatin1String("\r\n\\par ");
            } else if (up == QLatin1String("</FONT>")) {
                body += QLatin1String("\\plain\\cf1");
                m_fontReset = true;
            } else if (up.startsWith(QLatin1String("<TABLE"))) {
                // The definition has to precede the cells of the first row; TR itself then only
                // adds \intbl.
                body += QLatin1String("\\plain") + tableRowDefinition(upperHtml, pos, up);
            }
            if (up.contains(QLatin1String("FONT")) && !up.startsWith(QLatin1String("</"))) {
                m_faceGiven = false;
                int at = int(up.indexOf(QLatin1String("FACE=")));
                if (at >= 0) {
                    at += 5;
                    // Starts one past the opening quote, so the closing one is found and a face
                    // such as "Courier New" keeps its blank.
                    int end = int(tag.indexOf(u'"', at + 1));
                    if (end < 0)
                        end = int(tag.indexOf(u' ', at));
                    if (end < 0)
                        end = int(tag.size()) - 1;
                    QString face = tag.mid(at, end - at);
                    face.remove(u'"');
                    // A name ends at ";" in the font table and must not open or close a group.
                    face.remove(u';');
                    face.remove(u'\\');
                    face.remove(u'{');
                    face.remove(u'}');
                    if (!face.isEmpty()) {
                        body += QStringLiteral("\\f") + QString::number(addFont(face, 0));
                        m_faceGiven = true;
                    }
                }
                at = int(up.indexOf(QLatin1String("SIZE=")));
                if (at >= 0) {
                    const QString v = plainValue(tag, at + 5);
                    // Only remembered here; the next run writes it as \fs. The limits keep the
                    // number within what an RTF control word can carry.
                    if (!v.isEmpty())
                        m_size = int(std::clamp(std::nearbyint(fontSizeHalfPoints(v)), 0.0, 32767.0));
                }
                m_fontReset = false;
                at = int(up.indexOf(QLatin1String("COLOR=")));
                if (at >= 0) {
                    QString v = plainValue(tag, at + 6);
                    v.remove(u'#');
                    if (!v.isEmpty())
                        body += QStringLiteral("\\cf") + QString::number(addColour(v) + 1);
                }
            }
            // Checked for every tag, not just FONT, so a background on a table cell counts too.
            for (const char* attr : {"STYLE=\"BACKGROUND-COLOR:", "BACK=", "BGCOLOR="}) {
                const QLatin1String a(attr);
                const int at = int(up.indexOf(a));
                if (at < 0)
                    continue;
                int from = at + int(a.size());
                // A style may have a blank after the colon, at which plainValue would stop with an
                // empty value.
                while (from < tag.size() && tag[from] == u' ')
                    ++from;
                QString v = plainValue(tag, from);
                v.remove(u'#');
                v.remove(u' ');
                // Cuts off the rest of a style: from "#FFFF00;" the steps above leave "FFFF00;",
                // and this leaves "FFFF00".
                const int semi = int(v.indexOf(u';'));
                if (semi >= 0)
                    v.truncate(semi);
                if (!v.isEmpty())
                    body += QStringLiteral("\\highlight") + QString::number(addColour(v) + 1);
            }
            const int href = int(up.indexOf(QLatin1String("HREF=\"")));
            if (href >= 0) {
                const int end = int(tag.indexOf(u'"', href + 6));
                if (end >= 0) {
                    const QString address = tag.mid(href + 6, end - href - 6).toLower();
                    // The address is shown as underlined blue text in angle brackets, in front of
                    // the link's own text. Blue is at index 3 and so becomes \cf4.
                    body += QStringLiteral("\\ul1\\cf") + QString::number(colourIndex(QStringLiteral("0000ff")) + 1)
                            + QLatin1Char('<') + modRTF::EscapeRTFChars(address) + QStringLiteral(">\\ul0");
                }
            }
            // Always moves past the tag just handled, so the loop ends even when tags follow each
            // other without text.
            pos = gt + 1;
            int next = int(html.indexOf(u'<', pos));
            if (next < 0)
                next = len;
            if (next > pos)
                body += runText(html.mid(pos, next - pos));
            pos = next;
        }

        QString fonts = QStringLiteral("\\deff0{\\fonttbl");
        // The position in m_faces becomes the font number, matching the \f numbers already in the
        // body.
        for (int j = 0; j < m_faces.size(); ++j)
            fonts += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}").arg(j).arg(m_charsets[j]).arg(m_faces[j]);
        fonts += QLatin1Char('}');
        // The lone ";" is entry 0, the automatic colour, which shifts the entries of m_colours up
        // by one.
        QString colours = QStringLiteral("{\\colortbl ;");
        for (const QString& c : m_colours)
            colours += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(hexPart(c, 0)).arg(hexPart(c, 2)).arg(hexPart(c, 4));
        colours += QLatin1Char('}');
        return QStringLiteral("{\\rtf1\\ansi") + fonts + QStringLiteral("\r\n") + colours + QStringLiteral("\r\n\\pard\\plain\\tx0")
               + body + QLatin1Char('}');
    } catch (const std::exception&) {
        return QString();
    }
}
