/*
 * Converts RTF to HTML one token at a time. RTFtoHTML cuts the colour, font and other tables out
 * of the text, walks the rest line by line and gives the tokens to ProcessToken, where control
 * words change the shared State and text goes out through emitText. A tag is therefore written
 * when text needs it, not when its control word is read: pairs wait in pendingClose and
 * pendingOpen, move to active in CommitPending and are closed by TakeClosingCodes. State is one
 * static object, so one conversion must end before the next begins.
 */
#include "common/modRTF2HTML.h"

#include "platform/VB.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modRTF2HTML {

namespace {

const QString kTable = QStringLiteral("</td></tr></table>");
const QString kItem = QStringLiteral("</li>");
const QString kFont = QStringLiteral("</font>");

// The names for 0xA1 to 0xFF in code order, indexed by code - 0xA1, so no entry can be left out:
// 0xE9 is entry 72, "eacute". 0xAE has no name here, and HexCharToHtml writes it as a number.
const char* const kLatin[95] = {
    "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not", "shy",
    nullptr, "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1", "ordm",
    "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring",
    "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
    "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
    "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute",
    "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};

bool isBlank(QChar c) { return c == u' '; }
bool isBrace(QChar c) { return c == u'{' || c == u'}'; }

// A numeric parameter as the runtime reads it, rounded half to even and kept
// inside the 32-bit range however many digits it has.
bool numericRest(const QString& rest, int& out)
{
    if (rest.isEmpty() || !vb::IsNumeric(rest))
        return false;
    double v = std::nearbyint(vb::Val(rest));
    if (!std::isfinite(v))
        v = 0;
    v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    out = int(v);
    return true;
}

// Text goes into HTML: the three characters that would be read as markup become entities.
QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// Puts text back at the front of the current line. The line keeps room in front
// so that this does not copy the whole line each time.
void putBack(const QString& text)
{
    State& s = state();
    if (text.isEmpty())
        return;
    // What was read already lies in front of linePos and can be overwritten: at linePos 5, two
    // characters go to 3 and 4, and linePos becomes 3.
    if (s.linePos >= text.size()) {
        s.linePos -= int(text.size());
        s.line.replace(s.linePos, text.size(), text);
        return;
    }
    const int rest = int(s.line.size()) - s.linePos;
    // The new room grows with the unread rest, so a long line is not copied again for each small
    // piece put back.
    const int room = 64 + rest;
    QString fresh(room, u' ');
    fresh += text;
    fresh += QStringView(s.line).mid(s.linePos);
    s.line = fresh;
    s.linePos = room;
}

void emitText(const QString& token, bool raw);

// A pending pair for a formatting word: "unless open" for \b, \i, \ul.
void openUnlessOpen(const QString& close, const QString& open)
{
    // openOnly is true, so a pair that \b0 has marked K does not count as open: \b after \b0
    // queues a new one.
    if (!HasCode(close, true)) {
        AppendPendingClose(close);
        AppendPendingOpen(open);
    }
}

// \b0, \i0, \ulnone, \strike0, \nosupersub: close an element with what it holds
// queued again; a pair not yet committed is simply dropped.
void switchOff(const QString& close, bool openOnly = false)
{
    if (HasCode(close, openOnly)) {
        // Elements inside the one that closes have to be closed with it, as HTML must nest. They
        // are queued first so that the next text opens them again.
        RequeueInnerCodes(close);
        MarkForClose(close, QString());
    }
    // A pair queued but not yet written leaves no tags: \b and \b0 without text between them give
    // nothing.
    if (IsPending(close))
        RemovePending(close);
}

// \strike, \super, \sub.
void openUnlessOutermost(const QString& close, const QString& open)
{
    const State& s = state();
    if (!s.active.empty() && s.active.back().closeCode == close && !s.active.back().openCode.isEmpty())
        return;
    AppendPendingClose(close);
    AppendPendingOpen(open);
}

// Inside a list item the paragraph ends with "</li>" and gets no "<br>". Otherwise the break waits
// in pendingBreaks: emitText writes it after the closing tags and before the new opening ones, and
// breaks that no text follows are dropped at the end of RTFtoHTML.
void endParagraphMark()
{
    State& s = state();
    if (HasCode(kItem, false)) {
        MarkForClose(kItem, QString());
        RemovePending(kItem);
    } else {
        s.pendingBreaks += QLatin1String("<br>") + s.lineEnd;
    }
    s.atLineStart = true;
    s.paragraphStart = true;
}

void lineBreak()
{
    State& s = state();
    s.pendingBreaks += QLatin1String("<br>") + s.lineEnd;
    s.atLineStart = true;
}

void setColour(int n)
{
    State& s = state();
    // Entry 0 of the table is the automatic colour, which \cf0 handles in controlToken; a number
    // outside the table keeps the colour there was.
    if (n >= 1 && n < s.colorTable.size())
        s.color = QLatin1Char('#') + s.colorTable[n];
    // No colour at all (no table, or an empty entry): no font pair, which would
    // write a "</font>" that nothing opened.
    if (s.color.isEmpty() || s.color == QLatin1String("#"))
        return;
    s.fontTag = BuildFontTag(s.color, s.sizeText, s.face);
    // The wanted tag goes into a font pair still waiting; otherwise a new pair is queued and a
    // font already open is marked, so that it closes before the new one opens.
    if (IsPending(kFont)) {
        SetPendingOpen(kFont, s.fontTag);
    } else {
        AppendPendingClose(kFont);
        AppendPendingOpen(s.fontTag);
        if (HasCode(kFont, false))
            MarkForClose(kFont, QString());
    }
}

void setSize(int n)
{
    State& s = state();
    // \fs counts half points: \fs24 is 12 points and gives 24 / 7 = 3, and \fs6 gives 0, which is
    // raised to 1.
    s.sizeNumber = std::clamp(n / 7, 1, 8);
    s.sizeText = s.sizeNumber == s.defaultFontSize ? QString() : QString::number(s.sizeNumber);
    // Neither this nor setFace queues a pair: TakeClosingCodes sees at the next text that fontTag
    // differs from the open tag.
    s.fontTag = BuildFontTag(s.color, s.sizeText, s.face);
}

void setFace(int n)
{
    State& s = state();
    if (!s.facesAllowed)
        return;
    // A number outside the table keeps the face there was.
    if (n >= 0 && n < s.fontTable.size())
        s.face = s.fontTable[n];
    s.fontTag = BuildFontTag(s.color, s.sizeText, s.face);
}

void setAlignment(const QString& word)
{
    State& s = state();
    if (!IsPending(kTable))
        s.tableTag = QStringLiteral("<table width=100%><tr><td align=\"") + word + QStringLiteral("\">");
    if (IsPending(kTable)) {
        SetPendingOpen(kTable, s.tableTag);
    } else {
        AppendPendingClose(kTable);
        AppendPendingOpen(s.tableTag);
    }
}

// \uN: its numeric entity, then the fallback characters are dropped.
void unicodeEscape(const QString& token)
{
    State& s = state();
    int i = 2;
    if (i < token.size() && token[i] == u'-')
        ++i;
    while (i < token.size() && token[i].isDigit())
        ++i;
    bool ok = false;
    qlonglong code = token.mid(2, i - 2).toLongLong(&ok);
    const QString rest = token.mid(i);
    if (ok) {
        // RTF writes the code as a signed 16-bit number: -255 stands for 65281.
        if (code < 0)
            code += 65536;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The first half of a pair: its entity comes with the second half.
            s.highSurrogate = int(code);
        } else {
            if (code >= 0xDC00 && code <= 0xDFFF)
                code = s.highSurrogate ? 0x10000 + ((s.highSurrogate - 0xD800) << 10) + (code - 0xDC00) : 0;
            s.highSurrogate = 0;
            if (code > 0 && code <= 0x10FFFF)
                emitText(QStringLiteral("&#%1;").arg(code), true);
        }
        // Set after emitText and before the rest is read, so the fallback characters put back
        // below are the first to be counted off. The first half of a surrogate pair sets it too,
        // as each half carries its own fallback.
        s.fallbackLeft = std::max(0, s.unicodeSkip);
    }
    putBack(rest);
}

// Drops what is left of a \uN fallback from the front of a text token.
QString dropFallback(const QString& text)
{
    State& s = state();
    if (s.fallbackLeft <= 0)
        return text;
    const int n = std::min<int>(s.fallbackLeft, int(text.size()));
    s.fallbackLeft -= n;
    return text.mid(n);
}

void emitText(const QString& token, bool raw)
{
    State& s = state();
    // Raw text is ready HTML, such as an entity, and is neither unescaped nor escaped. Anything
    // else loses the backslash of \\, \{ and \} and has its markup characters replaced.
    QString text = token;
    if (!raw && text.size() == 2 && text[0] == u'\\' && (text[1] == u'\\' || isBrace(text[1])))
        text = text.mid(1);
    if (!raw) {
        bool spaces = !text.isEmpty();
        for (QChar c : text)
            if (!isBlank(c)) {
                spaces = false;
                break;
            }
        // Blanks alone leave the queued formatting waiting, so no element is opened just for them.
        // At the start of a line HTML would swallow plain blanks, so each becomes &nbsp;.
        if (spaces) {
            if (s.atLineStart)
                text = QString(QLatin1String("&nbsp;")).repeated(text.size());
            s.body += text;
            return;
        }
        text = escapeText(text);
    }
    // The order matters. TakeClosingCodes queues again the elements it has to close along the way,
    // CommitPending moves the queue to active, and only then can the opening tags be collected. In
    // "a\b b\b0 c" the text c finds </b> marked, and the body becomes "a<b>b</b>c".
    s.pendingClosing += TakeClosingCodes();
    CommitPending();
    QString opening;
    // A table is opened only at the start of a paragraph; within one, OpenPendingAbove stops at
    // the innermost table and opens what lies inside it.
    if (s.paragraphStart) {
        opening = OpenPendingCodes();
        s.paragraphStart = false;
    } else {
        opening = OpenPendingAbove(kTable);
    }
    PurgeClosedCodes();
    s.body += s.pendingClosing;
    s.body += s.pendingBreaks;
    s.body += opening;
    s.body += text;
    s.pendingClosing.clear();
    s.pendingBreaks.clear();
    s.atLineStart = false;
}

bool isControlToken(const QString& t)
{
    if (t.isEmpty())
        return false;
    const QChar c = t[0];
    if (c != u'\\' && !isBrace(c))
        return false;
    // \\, \{ and \} stand for the characters themselves, so they are text although they begin with
    // a backslash.
    if (c == u'\\' && t.size() >= 2 && (t[1] == u'\\' || isBrace(t[1])))
        return false;
    return true;
}

void controlToken(const QString& token)
{
    State& s = state();
    // A control word at the end of a line can keep its delimiting blank, which would spoil the
    // comparisons below.
    const QString t = vb::Trim(token);
    if (t == QLatin1String("}")) {
        // The end of a group closes the formatting. Entries with status G, an open table or list
        // item, stay, since they belong to the paragraph, and a waiting list item stays queued
        // too.
        MarkForClose(QStringLiteral("*"), QStringLiteral("G"));
        TrimPendingTo(kItem);
        ResetFontState();
        s.fallbackLeft = 0;
        return;
    }
    // An opening brace ends here: nothing is saved for a group.
    if (t.size() < 2)
        return;
    // A control word or symbol takes the place of one fallback character.
    if (s.fallbackLeft > 0 && t[1] != u'\'') {
        --s.fallbackLeft;
        return;
    }
    // The first two characters pick the group of words and the inner tests look at the rest, so a
    // word not named here is ignored.
    const QStringView two = QStringView(t).left(2);
    if (two == u"\\'") {
        if (s.fallbackLeft > 0) {
            --s.fallbackLeft;
            return;
        }
        // The trademark sign comes back as RTF behind a six-character mark and is read again as
        // tokens. The blank added at the end delimits \nosupersub, which would otherwise run into
        // the text that follows.
        const QString html = HexCharToHtml(t.mid(2, 2));
        if (html.startsWith(QLatin1String("<rtf>:")))
            putBack(html.mid(6) + QLatin1Char(' '));
        else if (!html.isEmpty())
            emitText(html, true);
        return;
    }
    int n = 0;
    if (two == u"\\b") {
        if (t == QLatin1String("\\b"))
            openUnlessOpen(QStringLiteral("</b>"), QStringLiteral("<b>"));
        else if (t == QLatin1String("\\bullet"))
            AppendPendingClose(kItem), AppendPendingOpen(QStringLiteral("<li>"));
        else if (t == QLatin1String("\\b0"))
            switchOff(QStringLiteral("</b>"));
    } else if (two == u"\\c") {
        if (t == QLatin1String("\\cf0")) {
            s.color.clear();
            s.fontTag = BuildFontTag(s.color, s.sizeText, s.face);
        } else if (t.startsWith(QLatin1String("\\cf")) && numericRest(t.mid(3), n)) {
            setColour(n);
        } else if (t == QLatin1String("\\cell")) {
            putBack(QStringLiteral(" "));
        }
    } else if (two == u"\\f") {
        if (t.startsWith(QLatin1String("\\fs")) && numericRest(t.mid(3), n))
            setSize(n);
        else if (numericRest(t.mid(2), n))
            setFace(n);
    } else if (two == u"\\i") {
        if (t == QLatin1String("\\i"))
            openUnlessOpen(QStringLiteral("</i>"), QStringLiteral("<i>"));
        else if (t == QLatin1String("\\i0"))
            switchOff(QStringLiteral("</i>"));
    } else if (two == u"\\l") {
        if (t == QLatin1String("\\line"))
            lineBreak();
    } else if (two == u"\\n") {
        if (t == QLatin1String("\\nosupersub")) {
            switchOff(QStringLiteral("</sub>"), true);
            switchOff(QStringLiteral("</sup>"), true);
        }
    } else if (two == u"\\p") {
        if (t == QLatin1String("\\par")) {
            endParagraphMark();
        } else if (t == QLatin1String("\\pard")) {
            // \pard ends the paragraph's properties, so an alignment table or list item, open (G)
            // or waiting in active (PG), is marked to close before the next text. paragraphStart
            // lets a new table open there.
            for (CodeEntry& e : s.active)
                if (e.status == QLatin1String("G") || e.status == QLatin1String("PG"))
                    e.status = QStringLiteral("K");
            // Without a list table the item is taken out of the queue too; with one, a queued item
            // outlives \pard.
            if (!s.listTable && HasCode(kItem, false)) {
                MarkForClose(kItem, QString());
                RemovePending(kItem);
            }
            s.paragraphStart = true;
        } else if (t == QLatin1String("\\plain")) {
            // \plain ends character formatting only: open tables and list items keep their status
            // G.
            MarkForClose(QStringLiteral("*"), QStringLiteral("G"));
            ResetFontState();
        } else if (t == QLatin1String("\\pnlvlblt")) {
            if (!IsPending(kItem))
                AppendPendingClose(kItem), AppendPendingOpen(QStringLiteral("<li>"));
        } else if (t == QLatin1String("\\pntxta") || t == QLatin1String("\\pntxtb")) {
            // The next token is the text set before or after a list number and is not part of the
            // document.
            s.tokenSkip = 1;
        } else if (t == QLatin1String("\\pntext")) {
            if (!IsPending(kItem))
                AppendPendingClose(kItem), AppendPendingOpen(QStringLiteral("<li>"));
            // The open formatting is queued to open again inside the new item and then closed, so
            // that no element spans two items. Each entry goes to the front of the queue, from the
            // innermost to the outermost, which leaves the outermost first.
            for (const CodeEntry& e : s.active)
                if (e.status != QLatin1String("K"))
                    InsertPendingClose(e.closeCode), InsertPendingOpen(e.openCode);
            MarkForClose(QStringLiteral("*"), QString());
        }
    } else if (two == u"\\q") {
        if (t == QLatin1String("\\qc"))
            setAlignment(QStringLiteral("center"));
        else if (t == QLatin1String("\\qr"))
            setAlignment(QStringLiteral("right"));
    } else if (two == u"\\r") {
        if (t == QLatin1String("\\row"))
            lineBreak();
    } else if (two == u"\\s") {
        if (t == QLatin1String("\\strike"))
            openUnlessOutermost(QStringLiteral("</s>"), QStringLiteral("<s>"));
        else if (t == QLatin1String("\\strike0"))
            switchOff(QStringLiteral("</s>"));
        else if (t == QLatin1String("\\super"))
            openUnlessOutermost(QStringLiteral("</sup>"), QStringLiteral("<sup>"));
        else if (t == QLatin1String("\\sub"))
            openUnlessOutermost(QStringLiteral("</sub>"), QStringLiteral("<sub>"));
    } else if (two == u"\\t") {
        if (t == QLatin1String("\\tab"))
            putBack(QStringLiteral("\t"));
    } else if (two == u"\\u") {
        if (t == QLatin1String("\\ul"))
            openUnlessOpen(QStringLiteral("</u>"), QStringLiteral("<u>"));
        else if (t == QLatin1String("\\ulnone"))
            switchOff(QStringLiteral("</u>"));
        else if (t.startsWith(QLatin1String("\\uc")) && numericRest(t.mid(3), n))
            s.unicodeSkip = std::clamp(n, 0, 16);
        else if (t.size() > 2 && (t[2].isDigit() || (t[2] == u'-' && t.size() > 3 && t[3].isDigit())))
            unicodeEscape(t);
    }
}

} // namespace

State& state()
{
    static State s;
    return s;
}

QString LatinEntity(int code)
{
    if (code < 0xA1 || code > 0xFF || !kLatin[code - 0xA1])
        return QString();
    return QLatin1Char('&') + QLatin1String(kLatin[code - 0xA1]) + QLatin1Char(';');
}

bool IsDigitChar(const QString& c)
{
    return !c.isEmpty() && QStringLiteral("1234567890").contains(c);
}

QString TrimLineBreaks(const QString& text)
{
    QString t = vb::Trim(text);
    int from = 0, to = int(t.size());
    int before = -1;
    while (to - from != before) {
        before = to - from;
        if (to > from && t[to - 1] == u'\r')
            --to;
        if (to > from && t[from] == u'\r')
            ++from;
        if (to > from && t[to - 1] == u'\n')
            --to;
        if (to > from && t[from] == u'\n')
            ++from;
    }
    return t.mid(from, to - from);
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (text.isEmpty() || find.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    int from = 0;
    for (;;) {
        const int at = int(text.indexOf(find, from));
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = at + int(find.size());
    }
    out += QStringView(text).mid(from);
    return out;
}

// Walks back from inside the group to its opening brace, then forward to the matching closing one.
// In "ab{\fonttbl{\f0 X;}}cd" position 3 leads to the brace at 2, the group with both its braces
// is returned and the text becomes "abcd".
QString CutGroup(QString& text, int position)
{
    const int len = int(text.size());
    if (len == 0)
        return QString();
    position = std::clamp(position, 0, len - 1);
    int i = position, depth = 1;
    while (i > 0) {
        --i;
        if (text[i] == u'}')
            ++depth;
        else if (text[i] == u'{')
            --depth;
        if (depth < 1)
            break;
    }
    const int start = std::max(i, 1);  // characters kept in front
    int j = position;
    depth = 1;
    for (;; ++j) {
        if (text[j] == u'{')
            ++depth;
        else if (text[j] == u'}')
            --depth;
        // Without a closing brace the group runs to the end of the text.
        if (j == len - 1)
            --depth;
        if (depth < 1 || j >= len - 1)
            break;
    }
    const int end = std::min(j + 1, len);  // first character kept after
    const QString group = text.mid(start, end - start);
    text = text.left(start) + text.mid(end);
    text = ReplaceAll(text, QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return group;
}

namespace {

// The value of \red, \green or \blue at `at` (the word's first character): the
// character after the word and up to two more digits, as two hex digits.
QString colourPart(const QString& g, int at, int wordLength)
{
    int p = at + wordLength;
    QString digits;
    if (p < g.size())
        digits += g[p++];
    for (int k = 0; k < 2 && p < g.size() && g[p].isDigit(); ++k)
        digits += g[p++];
    bool ok = false;
    int v = digits.toInt(&ok);
    if (!ok)
        v = 0;
    v = std::clamp(v, 0, 255);
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void ReadColorTable(const QString& group, QStringList& table)
{
    table = QStringList{QString()};
    const int c = int(group.indexOf(QLatin1String("\\colortbl")));
    if (c < 0)
        return;
    // The first semicolon ends entry 0, the automatic colour, and reading starts behind it.
    // "{\colortbl ;\red255\green0\blue0;}" gives an empty entry 0 and FF0000 as entry 1. A table
    // without a closing ";}" is not read.
    const int first = int(group.indexOf(u';', c));
    if (first < 0)
        return;
    const int end = int(group.indexOf(QLatin1String(";}"), first));
    if (end < 0)
        return;
    int r = int(group.indexOf(QLatin1String("\\red"), first));
    int index = 1;
    while (r >= 0 && r <= end) {
        int from = r;
        const QString entry = ReadColour(group, r, &from);
        while (table.size() <= index)
            table.append(QString());
        table[index] = entry;
        r = int(group.indexOf(QLatin1String("\\red"), from + 1));
        ++index;
    }
}

// A missing part counts as 00. last receives the place of the last part found, from which
// ReadColorTable looks for the next \red.
QString ReadColour(const QString& text, int redAt, int* last)
{
    QString entry = colourPart(text, redAt, 4);
    int from = redAt;
    const int g = int(text.indexOf(QLatin1String("\\green"), from));
    if (g >= 0) {
        entry += colourPart(text, g, 6);
        from = g;
    } else {
        entry += QLatin1String("00");
    }
    const int b = int(text.indexOf(QLatin1String("\\blue"), from));
    if (b >= 0) {
        entry += colourPart(text, b, 5);
        from = b;
    } else {
        entry += QLatin1String("00");
    }
    if (last)
        *last = from;
    return entry;
}

void ReadFontTable(const QString& group, QStringList& table)
{
    table = QStringList{QString()};
    const int ft = int(group.indexOf(QLatin1String("\\fonttbl")));
    if (ft < 0)
        return;
    const int end = int(group.indexOf(QLatin1String(";}}"), ft));
    if (end < 0)
        return;
    // Fonts are looked up as \f0, \f1 and so on in turn, so reading stops at the first number that
    // does not follow.
    int number = 0;
    int p = int(group.indexOf(QLatin1String("\\f0"), ft));
    while (p >= 0 && p <= end) {
        while (table.size() <= number)
            table.append(QString());
        // The name begins behind the first blank outside an inner group, or behind the first inner
        // group, and ends at the semicolon: "\f0\fswiss Arial;" gives Arial, and blanks inside
        // "{\*\panose ...}" are passed over.
        int k = p, depth = 0;
        for (; k < group.size() && k <= end + 2; ++k) {
            const QChar c = group[k];
            if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                --depth;
                if (depth == 0)
                    break;
            } else if (c == u' ' && depth == 0) {
                break;
            }
        }
        const int semi = int(group.indexOf(u';', k + 1));
        table[number] = semi < 0 ? QString() : group.mid(k + 1, semi - k - 1);
        ++number;
        p = int(group.indexOf(QLatin1String("\\f") + QString::number(number), k + 1));
    }
}

QString NextLine(QString& text)
{
    const int crlf = int(text.indexOf(QLatin1String("\r\n")));
    if (crlf < 0) {
        QString line = TrimLineBreaks(text);
        text.clear();
        return line;
    }
    // The cut falls between CR and LF, and trimming takes both, so empty lines between two lines
    // of text vanish.
    QString line = TrimLineBreaks(text.left(crlf + 1));
    text = TrimLineBreaks(text.mid(crlf));
    return line;
}

namespace {

// The token at line[pos]; pos moves past it (and past a control word's delimiter).
QString takeToken(const QString& line, int& pos)
{
    const int len = int(line.size());
    const QChar c = line[pos];
    if (isBrace(c))
        return QString(line[pos++]);
    // A backslash before a line break is a paragraph mark; read as a control
    // symbol it would run on into the next paragraph's first word. Lines are cut
    // at CR LF, so a backslash that ends a line stood before one.
    if (c == u'\\' && (pos + 1 == len || line[pos + 1] == u'\r' || line[pos + 1] == u'\n')) {
        pos += pos + 1 == len ? 1 : 2;
        return QStringLiteral("\\par");
    }
    if (c == u'\\' && pos + 1 < len) {
        const QChar d = line[pos + 1];
        // \'e9 is four characters long and takes no delimiter, so a blank after it is text.
        if (d == u'\'') {
            QString t = line.mid(pos, 4);
            pos += int(t.size());
            return t;
        }
        if (d == u'\\' || isBrace(d)) {
            pos += 2;
            return line.mid(pos - 2, 2);
        }
    }
    const bool word = c == u'\\';
    int end = -1;
    // The last character never ends a token, but a backslash there is a paragraph mark.
    const int scanEnd = line[len - 1] == u'\\' ? len : len - 1;
    for (int j = pos + 1; j < scanEnd; ++j) {
        const QChar x = line[j];
        if (x == u'\\' || isBrace(x) || (word && (x == u' ' || x == u'\r' || x == u'\n'))) {
            end = j;
            break;
        }
    }
    if (end < 0)
        end = len;
    // The scan leaves out the line's last character, so a closing brace there is given back:
    // "abc}" yields "abc" and then "}".
    while (end > pos + 1 && isBrace(line[end - 1]))
        --end;
    QString t = line.mid(pos, end - pos);
    pos = end;
    // A blank after \uN and its fallback text is text, not the word's delimiter.
    const bool unicodeWithText = word && t.size() > 2 && t[1] == u'u' && (t[2].isDigit() || t[2] == u'-')
                                 && !std::all_of(t.begin() + 3, t.end(), [](QChar x) { return x.isDigit(); });
    if (pos < len && line[pos] == u' ' && !unicodeWithText)
        ++pos;
    return t;
}

} // namespace

QString NextToken(QString& line)
{
    if (line.isEmpty())
        return QString();
    int pos = 0;
    QString t = takeToken(line, pos);
    line = line.mid(pos);
    return t;
}

QString HexCharToHtml(const QString& twoChars)
{
    const QString h = twoChars.toLower();
    if (h == QLatin1String("00"))
        return QStringLiteral("&nbsp;");
    if (h == QLatin1String("85"))
        return QStringLiteral("...");
    if (h == QLatin1String("99"))
        return QStringLiteral("<rtf>:\\super TM\\nosupersub");
    bool ok = false;
    const int code = h.size() == 2 ? h.toInt(&ok, 16) : -1;
    if (!ok)
        return QString();
    // Codes from A1 on, except AE, have entities. The others go through Windows-1252 to Unicode:
    // \'96 becomes &#8211; and \'AE becomes &#174;.
    if (code >= 0xA1 && code != 0xAE)
        return LatinEntity(code);
    if (code == 0xA0 || code == 0xAE || (code >= 0x80 && code <= 0x9F)) {
        const QChar ch = vb::Cp1252ToChar(uint8_t(code));
        // The five bytes Windows-1252 leaves undefined give nothing.
        if (ch.unicode() >= 0x80 && ch.unicode() <= 0x9F)
            return QString();
        return QStringLiteral("&#%1;").arg(ch.unicode());
    }
    return QString();
}

void ProcessToken(const QString& token)
{
    State& s = state();
    if (s.tokenSkip > 0) {
        --s.tokenSkip;
        return;
    }
    if (isControlToken(token)) {
        controlToken(token);
        return;
    }
    if (token.isEmpty())
        return;
    // Line breaks inside a line (files ended by LF alone) are no text in RTF.
    QString text = token;
    text.remove(u'\r');
    text.remove(u'\n');
    text = dropFallback(text);
    if (!text.isEmpty())
        emitText(text, false);
}

// ---- Code lists

void ClearCodes()
{
    // active runs from the innermost element at the front to the outermost at the back, while the
    // first pair of the queues is the outermost. Status P waits for its opening tag, and PG does
    // the same for a table or list item; A and G are these two once written. K is to be closed
    // before the next text.
    State& s = state();
    s.active.clear();
    s.pendingClose.clear();
    s.pendingOpen.clear();
}

bool IsPending(const QString& closeCode) { return state().pendingClose.contains(closeCode); }

// The two queues are parallel: a pair has the same index in both, so a call here goes with one to
// its counterpart.
void AppendPendingClose(const QString& closeCode) { state().pendingClose.append(closeCode); }
void AppendPendingOpen(const QString& openCode) { state().pendingOpen.append(openCode); }
void InsertPendingClose(const QString& closeCode) { state().pendingClose.prepend(closeCode); }
void InsertPendingOpen(const QString& openCode) { state().pendingOpen.prepend(openCode); }

void PopPendingClose()
{
    if (!state().pendingClose.isEmpty())
        state().pendingClose.removeFirst();
}

void PopPendingOpen()
{
    if (!state().pendingOpen.isEmpty())
        state().pendingOpen.removeFirst();
}

void TrimPendingTo(const QString& closeCode)
{
    State& s = state();
    // Pairs queued before the named one are dropped, while it and the later ones stay; without it
    // the queues are emptied.
    if (!closeCode.isEmpty() && IsPending(closeCode)) {
        while (!s.pendingClose.isEmpty() && s.pendingClose.first() != closeCode)
            PopPendingClose(), PopPendingOpen();
    } else {
        s.pendingClose.clear();
        s.pendingOpen.clear();
    }
}

void RemovePending(const QString& closeCode)
{
    State& s = state();
    const qsizetype i = s.pendingClose.indexOf(closeCode);
    if (i < 0)
        return;
    s.pendingClose.removeAt(i);
    if (i < s.pendingOpen.size())
        s.pendingOpen.removeAt(i);
}

int SetPendingOpen(const QString& closeCode, const QString& openCode)
{
    State& s = state();
    int n = 0;
    for (qsizetype i = 0; i < s.pendingClose.size(); ++i)
        if (s.pendingClose[i] == closeCode) {
            while (s.pendingOpen.size() <= i)
                s.pendingOpen.append(QString());
            s.pendingOpen[i] = openCode;
            ++n;
        }
    return n;
}

bool HasCode(const QString& closeCode, bool openOnly)
{
    for (const CodeEntry& e : state().active)
        if (e.closeCode == closeCode
            && (!openOnly || e.status == QLatin1String("A") || e.status == QLatin1String("G")))
            return true;
    return false;
}

void MarkForClose(const QString& closeCode, const QString& keptStatus)
{
    for (CodeEntry& e : state().active)
        if ((closeCode == QLatin1String("*") || e.closeCode == closeCode)
            && (keptStatus.isEmpty() || e.status != keptStatus))
            e.status = QStringLiteral("K");
}

void ReactivateCode(const QString& closeCode)
{
    for (CodeEntry& e : state().active)
        if (e.closeCode == closeCode)
            e.status = QStringLiteral("A");
}

void RequeueInnerCodes(const QString& closeCode)
{
    if (IsPending(closeCode))
        return;
    // active runs outwards, so stopping at closeCode takes just the elements inside it, and adding
    // each at the front leaves the outermost first in the queue.
    for (const CodeEntry& e : state().active) {
        if (e.closeCode == closeCode)
            break;
        if (e.status != QLatin1String("K"))
            InsertPendingClose(e.closeCode), InsertPendingOpen(e.openCode);
    }
}

QString OuterFontTag()
{
    const auto& a = state().active;
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        if (it->closeCode == kFont)
            return it->openCode;
    return QString();
}

QString AllClosingCodes()
{
    QString out;
    for (const CodeEntry& e : state().active)
        out += e.closeCode;
    return out;
}

void PurgeClosedCodes()
{
    auto& a = state().active;
    std::erase_if(a, [](const CodeEntry& e) { return e.status.isEmpty() || e.status == QLatin1String("K"); });
}

QString TakeClosingCodes()
{
    State& s = state();
    // Font pairs asked for before the wanted font changed again (\cf0 after
    // \cf5) are stale: they take the wanted tag, or go when no font is wanted.
    if (s.fontTag.isEmpty()) {
        while (IsPending(kFont))
            RemovePending(kFont);
    } else {
        SetPendingOpen(kFont, s.fontTag);
    }
    // After "}" or \plain fontTag is empty and no longer equals the open tag; this is where that
    // font gets marked. When the tags agree, a font marked K is still wanted and stays open,
    // unless a list item is about to open.
    const QString outer = OuterFontTag();
    if (outer != s.fontTag) {
        MarkForClose(kFont, QString());
        if (!s.fontTag.isEmpty() && SetPendingOpen(kFont, s.fontTag) == 0)
            AppendPendingClose(kFont), AppendPendingOpen(s.fontTag);
    } else if (!IsPending(kItem)) {
        ReactivateCode(kFont);
    }
    // k is the outermost entry to be closed. Everything inside it has to close first, whether
    // marked or not.
    int k = -1;
    for (int i = 0; i < int(s.active.size()); ++i)
        if (s.active[i].status == QLatin1String("K"))
            k = i;
    if (k < 0)
        return QString();
    QString closing;
    for (int i = 0; i <= k; ++i) {
        closing += s.active[i].closeCode;
        if (s.active[i].closeCode == kItem)
            closing += s.lineEnd;
    }
    // Unmarked entries among them are queued to open again, from the outside in, and marked so
    // that PurgeClosedCodes drops the old ones. With i inside b and only b marked, the closing is
    // "</i></b>" and <i> waits for the next text.
    for (int i = k; i >= 0; --i) {
        CodeEntry& e = s.active[i];
        if (e.status == QLatin1String("K"))
            continue;
        if (!IsPending(e.closeCode))
            AppendPendingClose(e.closeCode), AppendPendingOpen(e.openCode);
        e.status = QStringLiteral("K");
    }
    return closing;
}

void CommitPending()
{
    State& s = state();
    while (s.pendingOpen.size() < s.pendingClose.size())
        s.pendingOpen.append(QString());
    // Moves a waiting list item to the front of the queue, where it becomes the outermost new
    // element and the formatting opens inside it.
    if (IsPending(kItem)) {
        for (qsizetype p = s.pendingClose.size() - 1; p >= 1; --p)
            if (s.pendingClose[p] == kItem) {
                s.pendingClose.swapItemsAt(p, p - 1);
                s.pendingOpen.swapItemsAt(p, p - 1);
            }
    }
    std::vector<CodeEntry> fresh;
    fresh.reserve(s.pendingClose.size() + s.active.size());
    // Read from the back, the queue puts its last pair innermost, at the front of active and
    // inside all that is there already.
    for (qsizetype p = s.pendingClose.size() - 1; p >= 0; --p) {
        const QString& c = s.pendingClose[p];
        fresh.push_back({c, s.pendingOpen[p], (c == kTable || c == kItem) ? QStringLiteral("PG") : QStringLiteral("P")});
    }
    for (CodeEntry& e : s.active)
        fresh.push_back(std::move(e));
    s.active = std::move(fresh);
    s.pendingClose.clear();
    s.pendingOpen.clear();
}

namespace {

QString openEntries(int from)
{
    auto& a = state().active;
    QString out;
    // Goes from the outermost to the innermost, so the tags nest; an entry once written is no
    // longer P or PG and is not written again.
    for (int i = from; i >= 0; --i) {
        CodeEntry& e = a[i];
        if (e.status == QLatin1String("P")) {
            out += e.openCode;
            e.status = QStringLiteral("A");
        } else if (e.status == QLatin1String("PG")) {
            out += e.openCode;
            e.status = QStringLiteral("G");
        }
    }
    return out;
}

} // namespace

QString OpenPendingCodes() { return openEntries(int(state().active.size()) - 1); }

QString OpenPendingAbove(const QString& stopCode)
{
    const auto& a = state().active;
    int stop = int(a.size());
    for (int i = 0; i < int(a.size()); ++i)
        if (a[i].closeCode == stopCode) {
            stop = i;
            break;
        }
    return openEntries(stop - 1);
}

QString BuildFontTag(const QString& color, const QString& sizeText, const QString& face)
{
    if (color.isEmpty() && sizeText.isEmpty() && face.isEmpty())
        return QString();
    QString tag = QStringLiteral("<font");
    if (!face.isEmpty()) {
        // A face comes from the document: it must not end the attribute.
        QString f = escapeText(face);
        f.replace(u'"', QLatin1String("&quot;"));
        tag += QStringLiteral(" face=\"") + f + QLatin1Char('"');
    }
    if (!color.isEmpty())
        tag += QStringLiteral(" color=\"") + color + QLatin1Char('"');
    // The default size is not written. With colour #FF0000, size 3 and another default the tag is
    // <font color="#FF0000" size=3>.
    if (!sizeText.isEmpty() && vb::Val(sizeText) != state().defaultFontSize)
        tag += QStringLiteral(" size=") + sizeText;
    return tag + QLatin1Char('>');
}

void ResetFontState()
{
    State& s = state();
    s.face.clear();
    s.color.clear();
    s.sizeText.clear();
    s.fontTag.clear();
    s.tableTag.clear();
    s.sizeNumber = 0;
}

// ---- The conversion

QString RTFtoHTML(const QString& rtf, const QString& options)
{
    State& s = state();
    ClearCodes();
    s.body.clear();
    s.pendingClosing.clear();
    s.pendingBreaks.clear();
    s.atLineStart = true;
    s.paragraphStart = false;
    s.tokenSkip = 0;
    s.unicodeSkip = 1;
    s.fallbackLeft = 0;
    s.highSurrogate = 0;
    ResetFontState();
    // Each document brings its own tables: one without keeps none of the last.
    s.colorTable = QStringList{QString()};
    s.fontTable = QStringList{QString()};

    s.lineEnd = options.contains(QLatin1String("+CR")) ? QStringLiteral("\r\n") : QString();
    // "+F=3" sets the default size to 3. The limit on v keeps a long run of digits from
    // overflowing the int.
    const int f = int(options.indexOf(QLatin1String("+F=")));
    if (f >= 0) {
        int v = 0;
        for (int i = f + 3; i < options.size() && options[i].isDigit() && v < 100000; ++i)
            v = v * 10 + options[i].digitValue();
        s.defaultFontSize = v;
    }
    s.facesAllowed = !options.contains(QLatin1String("-FF"));

    // Rich edit ends what it streams out with NUL characters, which are no text.
    QString text = rtf;
    text.remove(QChar(0));
    text = TrimLineBreaks(text);
    // The outer braces go, so that the document's own closing brace is not handled as the end of a
    // group.
    if (text.startsWith(u'{') && text.endsWith(u'}'))
        text = text.mid(1, text.size() - 2);
    // Tested before the list table is cut out below, as \list stands inside it.
    s.listTable = text.contains(QLatin1String("\\list\\"));
    int at = int(text.indexOf(QLatin1String("\\colortbl")));
    if (at >= 0)
        ReadColorTable(CutGroup(text, at), s.colorTable);
    at = int(text.indexOf(QLatin1String("\\fonttbl")));
    if (at >= 0)
        ReadFontTable(CutGroup(text, at), s.fontTable);
    for (const char* word : {"\\stylesheet", "\\info", "\\listtable", "\\listoverridetable"}) {
        at = int(text.indexOf(QLatin1String(word)));
        if (at >= 0)
            CutGroup(text, at);
    }

    s.groupSkip = 0;
    // Lines are taken by position: the text is never copied line by line.
    int pos = 0;
    const int len = int(text.size());
    while (pos < len && (text[pos] == u'\r' || text[pos] == u'\n'))
        ++pos;
    while (pos < len) {
        const int crlf = int(text.indexOf(QLatin1String("\r\n"), pos));
        const int lineEnd = crlf < 0 ? len : crlf + 1;
        s.line = TrimLineBreaks(text.mid(pos, lineEnd - pos));
        s.linePos = 0;
        pos = crlf < 0 ? len : crlf;
        while (pos < len && (text[pos] == u'\r' || text[pos] == u'\n'))
            ++pos;
        while (s.linePos < s.line.size()) {
            const QString token = takeToken(s.line, s.linePos);
            // The brace that opened the skipped group was read before, so the depth starts at 1.
            // Its closing brace is consumed here and does not reach controlToken, where it would
            // end the formatting.
            if (s.groupSkip > 0) {
                if (token == QLatin1String("{"))
                    ++s.groupSkip;
                else if (token == QLatin1String("}"))
                    --s.groupSkip;
                continue;
            }
            const QString word = vb::Trim(token);
            if (word == QLatin1String("\\pict") || word == QLatin1String("\\*")) {
                s.groupSkip = 1;
                continue;
            }
            // \pntext itself still goes to ProcessToken, which queues the list item; only the rest
            // of its group is skipped.
            if (word == QLatin1String("\\pntext"))
                s.groupSkip = 1;
            if (!token.isEmpty())
                ProcessToken(token);
        }
    }
    s.line.clear();
    s.linePos = 0;

    QString breaks = s.pendingBreaks;
    breaks.remove(QLatin1String("<br>"));
    breaks.remove(QLatin1String("\r\n"));
    // Codes marked for closing since the last text are still in active, so AllClosingCodes writes
    // their end tags as well.
    QString result = s.body + s.pendingClosing + breaks + AllClosingCodes();
    s.body.clear();
    s.pendingClosing.clear();
    s.pendingBreaks.clear();
    ResetFontState();
    return result;
}

} // namespace modRTF2HTML
