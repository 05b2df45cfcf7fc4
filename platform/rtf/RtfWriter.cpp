/*
 * Turns a range of a QTextDocument into one RTF string by walking its blocks twice. The first walk
 * collects fonts and colours, so their indexes follow the order of appearance; the second appends
 * paragraphs, table rows, list marks, links, pictures and text to m_out and may still add a font
 * or colour. The head with both tables is therefore built last and put in front. Bold, italic and
 * the like are written only as changes against m_rs, while font, colour and size are stated again
 * unless a run directly continues the last one.
 */
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfSymbol.h"
#include "platform/VB.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <vector>

namespace rtf {

namespace {

const char crlf[] = "\r\n";

bool isSymbolFont(const QString& family)
{
    return family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

// What a reader of m_out has in force at its end. The defaults match RTF's own, so plain text
// writes none of these words. highlight is a colour table index with 0 for none, and offset is in
// twips.
struct RunState {
    bool bold = false, italic = false, underline = false, strike = false, protect = false, hidden = false;
    int vert = 0, offset = 0, highlight = 0;
};

class Writer {
public:
    Writer(const QTextDocument* doc, int from, int to) : m_doc(doc), m_from(from), m_to(to) {}
    QString run();

private:
    const QTextDocument* m_doc;
    int m_from, m_to;
    QStringList m_fonts;
    std::vector<QRgb> m_colors;
    int m_symbolFont = -1;
    QString m_out;
    // Carries over from one paragraph to the next, because \pard resets paragraph properties but
    // no character formatting.
    RunState m_rs;
    QString m_lastCtl;
    // The size of m_out just after the last text run. Anything appended since makes the two
    // differ, and -1 never matches, so the next run then states its font, colour and size again.
    qsizetype m_lastEnd = -1;

    QString familyOf(const QTextCharFormat& f) const;
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void collect(const QTextCharFormat& f);
    void writeRun(const QTextCharFormat& f, const QString& text);
    void writeText(const QString& text, bool symbol);
    void openLink(const QString& href);
    void closeLink();
    QString m_link;                 // the target of the open hyperlink field
    RunState m_linkOuter;           // the run state outside it
    void writeImage(const QTextImageFormat& f);
    void writeParaHeader(const QTextBlock& b, bool inTable);
    void writeRowDef(QTextTable* t, int row);
    template <typename F> void forEachSegment(F f);
};

// Both passes name a font through here, so a run finds the index its family got in the first one.
// With no family set the document's default font stands in, and a blank name becomes Arial.
QString Writer::familyOf(const QTextCharFormat& f) const
{
    const QStringList fam = f.fontFamilies().toStringList();
    QString name = fam.isEmpty() ? m_doc->defaultFont().family() : fam.first();
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Arial");
    return name.trimmed();
}

// Finds the family without regard to case or appends it. The result is the N of \fN, so entries
// must not be reordered once a run has used one.
int Writer::fontIndex(const QString& family)
{
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].compare(family, Qt::CaseInsensitive) == 0)
            return i;
    m_fonts.push_back(family);
    if (isSymbolFont(family))
        m_symbolFont = int(m_fonts.size()) - 1;
    return int(m_fonts.size()) - 1;
}

// Returns the N of \cfN, counted from 1 because entry 0 of the colour table is the empty,
// automatic one. Alpha is dropped, so colours that differ only in it share an entry.
int Writer::colorIndex(const QColor& c)
{
    const QRgb v = c.rgb() & 0xffffff;
    for (size_t i = 0; i < m_colors.size(); ++i)
        if (m_colors[i] == v)
            return int(i) + 1;
    m_colors.push_back(v);
    return int(m_colors.size());
}

void Writer::collect(const QTextCharFormat& f)
{
    fontIndex(familyOf(f));
    if (f.foreground().style() != Qt::NoBrush)
        colorIndex(f.foreground().color());
    if (f.background().style() != Qt::NoBrush)
        colorIndex(f.background().color());
}

// Calls f(block, segmentStart, segmentEnd, separatorIncluded) for every block
// the range touches, in document order.
template <typename F>
void Writer::forEachSegment(F f)
{
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const int bs = b.position();
        // A block's length counts its separator: one at position 10 with length 6 holds characters
        // 10 to 14 and its separator at 15.
        const int be = bs + b.length() - 1;  // the separator
        if (be < m_from)
            continue;
        // A block that starts right at m_to adds nothing, as the separator before it already gave
        // a \par: "abc" and an empty last paragraph come out as one segment with its separator. An
        // empty range still gets the block it stands in.
        if (bs > m_to || (bs == m_to && bs > m_from))
            break;
        const int s = qMax(m_from, bs);
        const int e = qMin(m_to, be);
        f(b, s, e, m_to > be && b.next().isValid());
    }
}

void Writer::writeText(const QString& text, bool symbol)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (symbol && u >= 0x80) {
            const unsigned char b = unicodeToSymbol(c);
            if (b && symbolToUnicode(b) == c) {
                m_out += QStringLiteral("\\'%1").arg(int(b), 2, 16, QLatin1Char('0'));
                continue;
            }
            // a byte of a Symbol font is its own character: the others go as Unicode
            m_out += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
            continue;
        }
        if (u == '\\' || u == '{' || u == '}') {
            m_out += u'\\';
            m_out += c;
        } else if (u == '\t') {
            m_out += QLatin1String("\\tab ");
        } else if (u == 0x2028) {
            m_out += QLatin1String("\\line ");
        } else if (u < 0x20) {
            // a control character read from \'hh or \uN goes back the same way
            m_out += QStringLiteral("\\'%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else if (u == 0xfffc || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1) {
            // object markers and breaks are written by what they stand for
        } else if (u < 0x80) {
            m_out += c;
        } else if (u == 0xa0) {
            m_out += QLatin1String("\\'a0");
        } else if (vb::IsCp1252(c) && !(u >= 0x80 && u <= 0x9f)) {
            m_out += QStringLiteral("\\'%1").arg(int(vb::CharToCp1252(c)), 2, 16, QLatin1Char('0'));
        } else {
            m_out += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
        }
    }
}

void Writer::writeRun(const QTextCharFormat& f, const QString& text)
{
    RunState n;
    n.bold = f.fontWeight() >= QFont::DemiBold;
    n.italic = f.fontItalic();
    n.underline = f.fontUnderline();
    n.strike = f.fontStrikeOut();
    n.protect = f.boolProperty(ProtectedProperty);
    n.hidden = f.boolProperty(HiddenProperty);
    n.vert = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
           : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1 : 0;
    n.offset = f.intProperty(CharOffsetProperty);
    n.highlight = f.background().style() != Qt::NoBrush ? colorIndex(f.background().color()) : 0;

    if (n.bold != m_rs.bold) m_out += n.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
    if (n.italic != m_rs.italic) m_out += n.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
    if (n.underline != m_rs.underline) m_out += n.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
    if (n.strike != m_rs.strike) m_out += n.strike ? QLatin1String("\\strike") : QLatin1String("\\strike0");
    if (n.vert != m_rs.vert) m_out += n.vert > 0 ? QLatin1String("\\super") : n.vert < 0 ? QLatin1String("\\sub") : QLatin1String("\\nosupersub");
    if (n.offset != m_rs.offset) {
        if (n.offset > 0) m_out += QStringLiteral("\\up%1").arg((n.offset + 5) / 10);
        else if (n.offset < 0) m_out += QStringLiteral("\\dn%1").arg((-n.offset + 5) / 10);
        else m_out += QLatin1String("\\up0");
    }
    if (n.protect != m_rs.protect) m_out += n.protect ? QLatin1String("\\protect") : QLatin1String("\\protect0");
    if (n.hidden != m_rs.hidden) m_out += n.hidden ? QLatin1String("\\v") : QLatin1String("\\v0");
    if (n.highlight != m_rs.highlight) m_out += QStringLiteral("\\highlight%1").arg(n.highlight);
    m_rs = n;

    const QString family = familyOf(f);
    const int fi = fontIndex(family);
    const int ci = f.foreground().style() != Qt::NoBrush ? colorIndex(f.foreground().color()) : 0;
    // A size of 0 means the format sets none, and a default font sized in pixels has no point size
    // either, hence the two fallbacks.
    double pt = f.fontPointSize();
    if (pt <= 0)
        pt = m_doc->defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    // \fs counts half points, so 8.25 points give \fs17. The blank at the end also closes the
    // toggles written above: they make m_out longer than m_lastEnd, so ctl follows them and \b
    // cannot run into the text.
    const QString ctl = QStringLiteral("\\f%1\\cf%2\\fs%3 ").arg(fi).arg(ci).arg(qRound(pt * 2));
    // A run that goes on in the same format (Qt cuts runs at anchors, say) is one run.
    if (ctl != m_lastCtl || m_out.size() != m_lastEnd || f.isImageFormat())
        m_out += ctl;
    m_lastCtl = ctl;
    if (f.isImageFormat())
        writeImage(f.toImageFormat());
    else
        writeText(text, isSymbolFont(family));
    m_lastEnd = f.isImageFormat() ? -1 : m_out.size();
}

// A hyperlink is a field whose result is the text shown; the state of the runs
// inside ends with the field's group.
void Writer::openLink(const QString& href)
{
    // In quotes, unless the target holds one (a target read holds no blank then).
    const bool quoted = !href.contains(u'"');
    QString target = href;
    if (!quoted && target.contains(QRegularExpression(QStringLiteral("\\s"))))
        target.replace(u'"', QLatin1String("%22"));
    m_out += QLatin1String("{\\field{\\*\\fldinst HYPERLINK ");
    if (quoted)
        m_out += u'"';
    writeText(target, false);
    if (quoted)
        m_out += u'"';
    m_out += QLatin1String("}{\\fldrslt ");
    // Keeps the target as the format gives it, not the changed copy, because run() compares the
    // next run's target with it.
    m_link = href;
    // Toggles set inside the result group lapse at its closing brace, so closeLink puts this state
    // back. Otherwise a bold link would leave m_rs bold, and bold text after it would lack its \b.
    m_linkOuter = m_rs;
    m_lastEnd = -1;
}

// Ends both groups that openLink left open, the result and the field. It does nothing when no link
// is open, so run() can call it at the end of each paragraph, which keeps a field from reaching
// across \par.
void Writer::closeLink()
{
    if (m_link.isEmpty())
        return;
    m_out += QLatin1String("}}");
    m_link.clear();
    m_rs = m_linkOuter;
    m_lastEnd = -1;
}

// Prefers the picture bytes kept in the format, which go out unchanged; otherwise it encodes the
// document's image resource as PNG. If neither yields an image, nothing is written.
void Writer::writeImage(const QTextImageFormat& f)
{
    QByteArray data = f.property(PictDataProperty).toByteArray();
    QString kind = f.stringProperty(PictKindProperty);
    int picw = f.intProperty(PictWidthProperty), pich = f.intProperty(PictHeightProperty);
    if (data.isEmpty()) {
        const QVariant res = m_doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage img = res.value<QImage>();
        if (img.isNull())
            return;
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        kind = QStringLiteral("pngblip");
        picw = img.width();
        pich = img.height();
    }
    if (kind.isEmpty() || !kind.at(0).isLetter())
        kind = QStringLiteral("pngblip");
    // The goal is the size to show, in twips. A width or height set in the format wins over the
    // goal stored with the picture.
    const int wgoal = f.width() > 0 ? unitsToTwips(f.width()) : f.intProperty(PictWGoalProperty);
    const int hgoal = f.height() > 0 ? unitsToTwips(f.height()) : f.intProperty(PictHGoalProperty);
    m_out += QStringLiteral("{\\pict\\%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5 ")
                .arg(kind).arg(picw).arg(pich).arg(wgoal).arg(hgoal);
    m_out += QString::fromLatin1(data.toHex());
    m_out += u'}';
}

// \pard first sets the paragraph back to its defaults, so only what differs needs a word, and left
// alignment has none. No blank follows the last word, as what run() writes next starts with a
// backslash or a brace.
void Writer::writeParaHeader(const QTextBlock& b, bool inTable)
{
    const QTextBlockFormat bf = b.blockFormat();
    m_out += QLatin1String("\\pard");
    if (inTable)
        m_out += QLatin1String("\\intbl");
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) m_out += QLatin1String("\\qc");
    else if (a & Qt::AlignJustify) m_out += QLatin1String("\\qj");
    else if ((a & Qt::AlignRight) && !(a & Qt::AlignAbsolute)) m_out += QLatin1String("\\qr");
    else if ((a & Qt::AlignRight) && (a & Qt::AlignAbsolute)) m_out += QLatin1String("\\qr");
    int li = unitsToTwips(bf.leftMargin());
    int fi = unitsToTwips(bf.textIndent());
    const int ri = unitsToTwips(bf.rightMargin());
    if (QTextList* list = b.textList()) {
        const QTextListFormat lf = list->format();
        const bool bullet = lf.style() == QTextListFormat::ListDisc || lf.style() == QTextListFormat::ListCircle
                         || lf.style() == QTextListFormat::ListSquare;
        if (bullet) {
            const int sf = fontIndex(QStringLiteral("Symbol"));
            m_out += QStringLiteral("{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'b7}}").arg(sf);
        } else {
            const char* style = "\\pndec";
            switch (lf.style()) {
            case QTextListFormat::ListLowerAlpha: style = "\\pnlcltr"; break;
            case QTextListFormat::ListUpperAlpha: style = "\\pnucltr"; break;
            case QTextListFormat::ListLowerRoman: style = "\\pnlcrm"; break;
            case QTextListFormat::ListUpperRoman: style = "\\pnucrm"; break;
            default: break;
            }
            m_out += QStringLiteral("{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart%1%2")
                        .arg(qMax(1, lf.intProperty(ListStartProperty))).arg(QLatin1String(style));
            const QString prefix = lf.numberPrefix();
            // An unset suffix means the usual full stop, while one set to nothing stays empty.
            const QString suffix = lf.hasProperty(QTextFormat::ListNumberSuffix) ? lf.numberSuffix() : QStringLiteral(".");
            if (!prefix.isEmpty()) {
                m_out += QLatin1String("{\\pntxtb ");
                writeText(prefix, false);
                m_out += u'}';
            }
            m_out += QLatin1String("{\\pntxta ");
            writeText(suffix, false);
            m_out += QLatin1String("}}");
        }
    }
    // Tested against zero, not for being positive: a hanging indent is negative, as in \fi-360.
    if (fi) m_out += QStringLiteral("\\fi%1").arg(fi);
    if (li) m_out += QStringLiteral("\\li%1").arg(li);
    if (ri) m_out += QStringLiteral("\\ri%1").arg(ri);
}

// \cellx gives a cell's right edge, not its width, so the widths are summed: three columns without
// fixed widths give 3000, 6000 and 9000. The edges depend on the table alone and are the same for
// each row.
void Writer::writeRowDef(QTextTable* t, int row)
{
    Q_UNUSED(row);
    m_out += QLatin1String("\\trowd");
    const int cols = qMax(1, t->columns());
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    int right = 0;
    for (int c = 0; c < cols; ++c) {
        // fixed widths as they were read, otherwise the cells share 9000 twips
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            right += qMax(1, unitsToTwips(widths[c].rawValue()));
        else
            right += 9000 / cols;
        m_out += QStringLiteral("\\cellx%1").arg(right);
    }
}

QString Writer::run()
{
    // The count includes the last block's separator, so "abc" has a count of 4 and ends at 3. A
    // negative or too large m_to means this end, and a start beyond m_to is pulled back to it,
    // which leaves an empty range.
    const int last = m_doc->characterCount() - 1;
    if (m_to < 0 || m_to > last)
        m_to = last;
    m_from = qBound(0, m_from, m_to);

    // First pass: the fonts and colours the range uses, in order of appearance.
    forEachSegment([&](const QTextBlock& b, int s, int e, bool) {
        // The second pass falls back on the block's own format where it writes no fragment, so
        // that format is collected here too.
        if (b.length() == 1 || s == e)
            collect(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() <= s || fr.position() >= e)
                continue;
            collect(fr.charFormat());
        }
        if (QTextList* l = b.textList()) {
            const auto st = l->format().style();
            if (st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle || st == QTextListFormat::ListSquare)
                fontIndex(QStringLiteral("Symbol"));
        }
    });
    // \deff0 and the list numbers refer to font 0, so there has to be one.
    if (m_fonts.isEmpty())
        fontIndex(familyOf(QTextCharFormat()));

    // A range inside one table cell is written as the paragraphs it holds.
    bool inOneCell = false;
    {
        QTextCursor a(const_cast<QTextDocument*>(m_doc)), b(const_cast<QTextDocument*>(m_doc));
        a.setPosition(m_from);
        b.setPosition(m_to);
        QTextTable* ta = a.currentTable();
        inOneCell = ta && ta == b.currentTable() && ta->cellAt(m_from) == ta->cellAt(m_to);
    }

    // Body first, as the pass may still meet new colours; the head is put in front.
    QTextTable* table = nullptr;
    int row = -1, col = -1;
    QTextList* list = nullptr;
    QString lastKey;
    bool first = true;
    forEachSegment([&](const QTextBlock& b, int s, int e, bool sep) {
        QTextCursor bc(b);
        bc.setPosition(b.position());
        QTextTable* t = inOneCell ? nullptr : bc.currentTable();
        // Qt keeps an empty paragraph before a table that opens the document:
        // it is not the document's own.
        if (first && !t && !inOneCell && b.position() == 0 && b.length() == 1 && m_from == 0 && b.next().isValid()
            && QTextCursor(b.next()).currentTable())
            return;
        // Coming out of a table, or straight into another, ends the open row. Row and column go
        // back to -1, which means no open row, so the new table starts with \trowd and no stray
        // \cell.
        if (t != table) {
            if (table) {
                m_out += QLatin1String("\\cell\\row ");
                lastKey.clear();
            }
            table = t;
            row = col = -1;
        }
        // A cell is closed when the next one begins, as it may hold several blocks. Two rows of
        // two cells give \trowd, a, \cell, b, \cell\row, then \trowd again; the last \cell\row
        // comes at the next change of table or after the loop.
        if (t) {
            const QTextTableCell cell = t->cellAt(b.position());
            if (cell.row() != row) {
                if (row >= 0)
                    m_out += QLatin1String("\\cell\\row ");
                writeRowDef(t, cell.row());
                row = cell.row();
                col = cell.column();
                lastKey.clear();
            } else if (cell.column() != col) {
                m_out += QLatin1String("\\cell ");
                col = cell.column();
                lastKey.clear();
            }
        }
        const QTextBlockFormat bf = b.blockFormat();
        // Outside tables, paragraphs with an equal key need no new header, as \par carries the
        // properties on. The list's address is part of the key, so neighbouring lists with equal
        // margins stay apart.
        const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                .arg(int(bf.alignment())).arg(bf.leftMargin()).arg(bf.rightMargin())
                                .arg(bf.textIndent()).arg(quintptr(b.textList())).arg(t ? 1 : 0);
        if (first || key != lastKey || t || (b.textList() && b.textList() != list)) {
            writeParaHeader(b, t != nullptr);
            lastKey = key;
        }
        list = b.textList();
        first = false;
        if (list) {
            const auto st = list->format().style();
            if (st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle || st == QTextListFormat::ListSquare)
                m_out += QStringLiteral("{\\pntext\\f%1\\'b7\\tab}").arg(fontIndex(QStringLiteral("Symbol")));
            else {
                m_out += QLatin1String("{\\pntext\\f0 ");
                writeText(list->itemText(b), false);
                m_out += QLatin1String("\\tab}");
            }
        }
        bool wrote = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Cuts the fragment to the range: one at position 5 with length 10, in a segment from
            // 8 to 12, gives mid(3, 4).
            const int fs = qMax(s, fr.position());
            const int fe = qMin(e, fr.position() + fr.length());
            if (fe <= fs)
                continue;
            const QTextCharFormat cf = fr.charFormat();
            // A picture counts as no link, so one inside a link closes the field and the link text
            // after it opens another. Without a link both strings are empty, so the one comparison
            // below covers entering, leaving and changing a link.
            const QString href = cf.isAnchor() && !cf.isImageFormat() ? cf.anchorHref() : QString();
            if (href != m_link) {
                closeLink();
                if (!href.isEmpty())
                    openLink(href);
            }
            writeRun(cf, fr.text().mid(fs - fr.position(), fe - fs));
            wrote = true;
        }
        closeLink();
        if (!wrote) {
            // An empty paragraph still states its format: a one-character
            // selection of it is compared by its \fs.
            writeRun(b.charFormat(), QString());
        }
        if (sep) {
            QTextBlock next = b.next();
            QTextCursor nc(next);
            QTextTable* nt = inOneCell ? nullptr : nc.currentTable();
            const bool sameCell = nt && nt == t && nt->cellAt(next.position()) == t->cellAt(b.position());
            // Leaving a table or a cell needs no \par: \cell and \row break the text there.
            if (!t || sameCell) {
                m_out += QLatin1String(crlf);
                m_out += QLatin1String("\\par ");
            }
        }
    });
    if (table)
        m_out += QLatin1String("\\cell\\row ");

    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        head += QStringLiteral("{\\f%1\\fnil\\fcharset%2 ").arg(i).arg(isSymbolFont(m_fonts[i]) ? 2 : 0);
        // a name outside ASCII goes as Unicode, so it survives a file of bytes, as
        // do the characters that would end it
        for (QChar c : m_fonts[i]) {
            const char16_t u = c.unicode();
            const bool plain = u >= 0x20 && u < 0x80 && u != ';' && u != '{' && u != '}' && u != '\\';
            head += plain ? QString(c) : QStringLiteral("\\u%1?").arg(int(int16_t(u)));
        }
        head += QLatin1String(";}");
    }
    head += QLatin1String("}");
    head += QLatin1String(crlf);
    head += QLatin1String("{\\colortbl ;");
    for (QRgb c : m_colors)
        head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    head += QLatin1String("}");
    head += QLatin1String(crlf);
    head += QLatin1String("\\deflang1033\\uc1");
    return head + m_out + QLatin1String("}");
}

} // namespace

QString writeRtf(const QTextDocument* doc, int from, int to)
{
    Writer w(doc, from, to);
    return w.run();
}

} // namespace rtf
