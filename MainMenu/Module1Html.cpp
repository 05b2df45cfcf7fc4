// The main program's own converter from rich text to an HTML page: it reads the
// layout in which the body follows a CR LF and "\deflang" and every further
// paragraph begins with CR LF and "\par".
#include "MainMenu/Module1.h"

#include "common/modRTF2HTML.h"
#include "platform/VB.h"

#include <cmath>

namespace Module1 {

namespace {

// Works on one character at a time, so the ampersand of an entity just written is not escaped
// again.
QString entities(const QString& text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

// The entity of an escape, or the character of that Windows-1252 byte.
QString escapeHtml(const QString& hex)
{
    const QString h = hex.toLower();
    if (h == QLatin1String("00"))
        return QStringLiteral("&nbsp;");
    // Byte 85 is the ellipsis of Windows-1252, written here as three periods.
    if (h == QLatin1String("85"))
        return QStringLiteral("...");
    bool ok = false;
    // An escape cut off by the end of the paragraph has fewer than two digits and gives no text.
    const int code = h.size() == 2 ? h.toInt(&ok, 16) : -1;
    if (!ok)
        return QString();
    const QString e = modRTF2HTML::LatinEntity(code);
    if (!e.isEmpty())
        return e;
    if (code == 0)
        return QString();
    // An escape can also spell a markup character, so the result passes through entities like
    // ordinary text.
    return entities(QString(vb::Cp1252ToChar(uint8_t(code))));
}

// Carried from paragraph to paragraph, so that a font, list or open mark can span several; only
// out and listBegan are reset for each. fontChanged means a change has been read but no FONT tag
// written for it yet. pendingClose holds the closing tags of open marks, innermost first.
struct PageState {
    QStringList colours, fonts;
    QString face, colour, size;
    bool fontChanged = false;
    QString pendingClose;
    QString alignment;
    bool tableOpen = false;
    QString listStart, lineStart, lineEnd, listEnd;
    bool listBegan = false;
    QString out;  // the paragraph's output
};

// Writes one piece of finished HTML. The FONT tag waits until text arrives, so several changes in
// a row make a single tag. A size alone opens none: a face or a colour must be set too.
void textChar(PageState& s, const QString& html)
{
    if (s.fontChanged && (!s.face.isEmpty() || !s.colour.isEmpty())) {
        // The alignment is used up by the table it opens, and tableOpen leaves the closing to
        // plain.
        if (!s.alignment.isEmpty()) {
            s.out += QStringLiteral("<TABLE ALIGN=\"left\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"100%\"><TR ALIGN=\"")
                     + s.alignment + QStringLiteral("\"><TD>");
            s.alignment.clear();
            s.tableOpen = true;
        }
        s.out += QLatin1String("<FONT");
        if (!s.face.isEmpty())
            s.out += QStringLiteral(" FACE=\"") + entities(s.face) + QLatin1Char('"');
        if (!s.colour.isEmpty())
            s.out += QStringLiteral(" COLOR=\"") + s.colour + QLatin1Char('"');
        if (!s.size.isEmpty())
            s.out += QStringLiteral(" SIZE = \"") + s.size + QLatin1Char('"');
        s.out += QLatin1Char('>');
    }
    s.out += html;
    s.fontChanged = false;
}

// Emptying the text after writing keeps a later brace or \plain from closing the same marks twice.
void writePending(PageState& s)
{
    s.out += s.pendingClose;
    s.pendingClose.clear();
}

void plain(PageState& s)
{
    if (!s.face.isEmpty() || !s.colour.isEmpty()) {
        // A change still waiting has written no tag of its own, so no closing tag is written for
        // it.
        if (!s.fontChanged)
            s.out += QLatin1String("</FONT>");
        s.face.clear();
        s.colour.clear();
    }
    if (s.tableOpen) {
        s.out += QLatin1String("</TD></TR></TABLE><BR>");
        s.tableOpen = false;
    }
    writePending(s);
}

void readTables(const QString& rtf, PageState& s)
{
    int c = int(rtf.indexOf(QLatin1String("\\colortbl")));
    if (c >= 0) {
        const int end = int(rtf.indexOf(QLatin1String(";}"), c));
        // Only entries with \red get an index, so \cf0 means the first of these. The search stops
        // at the ";}" that ends the table.
        int r = int(rtf.indexOf(QLatin1String("\\red"), c));
        while (r >= 0 && end >= 0 && r <= end) {
            int last = r;
            s.colours.append(modRTF2HTML::ReadColour(rtf, r, &last));
            r = int(rtf.indexOf(QLatin1String("\\red"), last + 1));
        }
    }
    const int f = int(rtf.indexOf(QLatin1String("\\fonttbl")));
    if (f >= 0) {
        const int end = int(rtf.indexOf(QLatin1String(";}}"), f));
        int n = 0;
        // Fonts must be numbered from 0 without gaps, because each search looks for the next
        // number. In "\f0\fswiss Arial;" the name is what lies between the first space and the
        // semicolon.
        int p = int(rtf.indexOf(QLatin1String("\\f0"), f));
        while (p >= 0 && end >= 0 && p <= end) {
            const int space = int(rtf.indexOf(u' ', p));
            const int semi = space < 0 ? -1 : int(rtf.indexOf(u';', space));
            if (semi < 0)
                break;
            s.fonts.append(rtf.mid(space + 1, semi - space - 1));
            ++n;
            p = int(rtf.indexOf(QLatin1String("\\f") + QString::number(n), semi));
        }
    }
}

// One paragraph, character by character.
void paragraph(const QString& t, PageState& s)
{
    // Braces keep no stack of formats: a closing one only writes the pending closing tags, while
    // face, colour and size last until changed or reset.
    const int len = int(t.size());
    int i = 0;
    while (i < len) {
        const QChar c = t[i];
        if (c == u'{') {
            ++i;
            continue;
        }
        if (c == u'}') {
            writePending(s);
            ++i;
            continue;
        }
        // Bare line breaks in rich text only wrap the source and are not part of the text.
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            textChar(s, entities(QString(c)));
            ++i;
            continue;
        }
        // A control symbol.
        if (i + 1 >= len) {
            ++i;
            continue;
        }
        const QChar d = t[i + 1];
        if (!d.isLetter() || d.unicode() > 127) {
            if (d == u'\'') {
                textChar(s, escapeHtml(t.mid(i + 2, 2)));
                // Skips the backslash, the quote and two digits. The index may pass the end here,
                // which the loop condition allows for.
                i += 4;
            } else if (d == u'~') {
                textChar(s, QStringLiteral(" "));
                i += 2;
            } else if (d == u'{' || d == u'}' || d == u'\\') {
                textChar(s, entities(QString(d)));
                i += 2;
            } else if (d == u'\r' || d == u'\n') {
                // An escaped line break becomes a break in the HTML source, not a BR tag.
                s.out += QLatin1String("\r\n");
                i += 2;
            } else {
                i += 2;
            }
            continue;
        }
        // A control word: letters, a number, one delimiting space.
        int j = i + 1;
        // "\fs24 Text" gives the word "fs" and the parameter "24", and reading goes on at "T". In
        // "\b\i" the next backslash ends the word and stays to be read.
        while (j < len && t[j].unicode() < 128 && t[j].isLetter())
            ++j;
        const QString word = t.mid(i + 1, j - i - 1);
        int k = j;
        if (k < len && t[k] == u'-')
            ++k;
        while (k < len && t[k].isDigit())
            ++k;
        const QString param = t.mid(j, k - j);
        const bool hasParam = k > j;
        const QChar delim = k < len ? t[k] : QChar();
        const bool spaced = delim == u' ';
        const bool plainDelim = spaced || delim == u'\\';
        i = spaced ? k + 1 : k;
        bool ok = false;
        // An empty parameter leaves ok false, so \f, \cf and \fs without a number change nothing.
        const qlonglong n = param.toLongLong(&ok);
        auto mark = [&](const char* open, const char* close) {
            s.out += QLatin1String(open);
            // Putting the new closing tag in front keeps the nesting right: bold then italic
            // closes as </I></B>.
            s.pendingClose.prepend(QLatin1String(close));
        };
        // "\b0" has a parameter and writes nothing; an open mark is closed by a brace or by
        // \plain.
        if (word == u"b" && !hasParam && plainDelim) {
            mark("<B>", "</B>");
        } else if (word == u"i" && !hasParam && plainDelim) {
            mark("<I>", "</I>");
        } else if (word == u"ul" && !hasParam && plainDelim) {
            mark("<U>", "</U>");
        } else if (word == u"strike" && !hasParam && plainDelim) {
            mark("<STRIKE>", "</STRIKE>");
        } else if (spaced && !hasParam && (word == u"bullet" || word == u"emdash" || word == u"ldblquote" || word == u"lquote"
                                           || word == u"rquote" || word == u"rdblquote" || word == u"tab")) {
            const char16_t ch = word == u"bullet" ? 0x2022 : word == u"emdash" ? 0x2014 : word == u"ldblquote" ? 0x201C
                                : word == u"lquote" ? 0x2018 : word == u"rquote" ? 0x2019 : word == u"rdblquote" ? 0x201D : 9;
            textChar(s, ch == 9 ? QStringLiteral("&#9;") : QString(QChar(ch)));
        } else if (word == u"cf" && ok) {
            // An index outside the colour table is ignored and the colour in force stays.
            if (n >= 0 && n < s.colours.size()) {
                s.colour = QLatin1Char('#') + s.colours[int(n)];
                s.fontChanged = true;
            }
        } else if (word == u"f" && ok) {
            // A font with the same name as font 0 sets no face, since font 0 counts as the page's
            // own.
            if (n >= 0 && n < s.fonts.size() && s.fonts[int(n)] != s.fonts.value(0)) {
                s.face = s.fonts[int(n)];
                s.fontChanged = true;
            }
        } else if (word == u"fs" && ok) {
            // The parameter is in half points and the division drops the remainder: 20 to 24 give
            // 2, which needs no SIZE, 40 gives 6, and 100 gives 18, held to 8.
            const qlonglong m = n / 5 - 2;
            if (m == 2) {
                s.size.clear();
            } else {
                s.size = QString::number(std::clamp<qlonglong>(m, 1, 8));
                s.fontChanged = true;
            }
        } else if (word == u"pard" && t.mid(i, 6) == QLatin1String("\\plain")) {
            writePending(s);
            s.out += s.listEnd;
            s.listStart.clear();
            s.lineStart.clear();
            s.listEnd.clear();
            s.lineEnd = QStringLiteral("<BR>");
            i += 6;
            if (i < len && t[i] == u' ')
                ++i;
            plain(s);
        } else if (word == u"plain") {
            plain(s);
        } else if (word == u"pnlvlblt") {
            // Only prepares the list tags; RTFtoHTMLPage writes them around the text once the
            // whole paragraph has been read.
            s.pendingClose.clear();
            s.listStart = QStringLiteral("<UL>");
            s.lineStart = QStringLiteral("<LI>");
            s.lineEnd = QStringLiteral("</LI>");
            s.listEnd = QStringLiteral("</UL>");
            s.listBegan = true;
        } else if (word == u"pntext" || word == u"pntxtb") {
            // The bullet's own text is dropped up to and including the closing brace, as the LI
            // tag already shows one. Without a brace the rest of the paragraph is skipped.
            const int close = int(t.indexOf(u'}', i));
            i = close < 0 ? len : close + 1;
        } else if (word == u"qc") {
            s.alignment = QStringLiteral("center");
        } else if (word == u"qr") {
            s.alignment = QStringLiteral("right");
        }
    }
}

} // namespace

QString RTFtoHTMLPage(const QString& rtf, const QString& options)
{
    PageState s;
    // The tables come first, because \cf and \f in the body are indexes into them.
    readTables(rtf, s);
    QString body;
    const int start = int(rtf.indexOf(QLatin1String("\r\n\\deflang")));
    // Without both marks the body stays empty, though "+H" still gives a complete page around it.
    const int first = start < 0 ? -1 : int(rtf.indexOf(QLatin1String("\r\n\\par"), start + 2));
    if (start >= 0 && first >= 0) {
        QString prevLineEnd;
        int from = start + 2;
        int mark = first;
        // Each pass converts the text up to the next mark, so text after the last mark is not
        // converted. "One", "\par Two" and a final "\par" give "One<BR>Two".
        while (mark >= 0) {
            s.out.clear();
            s.listBegan = false;
            paragraph(rtf.mid(from, mark - from), s);
            // A line end is written only when another paragraph follows, so the last one gets
            // none. It comes before the list start, which puts </LI> ahead of the next item.
            body += prevLineEnd;
            if (s.listBegan)
                body += s.listStart;
            body += s.lineStart;
            body += s.out;
            if (s.lineEnd.isEmpty())
                s.lineEnd = QStringLiteral("<BR>");
            prevLineEnd = s.lineEnd;
            // Skips only the CR LF; the \par left at the front is read as a control word without
            // effect.
            from = mark + 2;
            mark = int(rtf.indexOf(QLatin1String("\r\n\\par"), from));
        }
        // Closes what the last paragraph left open, as no brace or \plain follows to do it.
        body += s.pendingClose;
        if (!s.face.isEmpty() || !s.colour.isEmpty())
            body += QLatin1String("</FONT>");
    }
    if (!options.contains(QLatin1String("+H")))
        return body;
    QString title;
    const int t = int(options.indexOf(QLatin1String("+T")));
    // The title starts at the fourth character after the "+", so +T="My page" gives My page;
    // without a closing quote it runs to the end of the options.
    if (t >= 0 && t + 3 < options.size() && options[t + 3] == u'"') {
        const int end = int(options.indexOf(u'"', t + 4));
        title = options.mid(t + 4, end < 0 ? -1 : end - t - 4);
    }
    const QString meta = options.contains(QLatin1String("+G"))
                             ? QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Veltora rich text to HTML page converter\">")
                             : QString();
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">") + crlf + QStringLiteral("<HTML>") + crlf
           + QStringLiteral("<HEAD>") + crlf + QStringLiteral("<TITLE>") + entities(title) + QStringLiteral("</TITLE>") + crlf
           + meta + crlf + QStringLiteral("</HEAD>") + crlf + QStringLiteral("<BODY>") + crlf + body
           + QStringLiteral("</BODY>") + crlf + QStringLiteral("</HTML>");
}

} // namespace Module1
