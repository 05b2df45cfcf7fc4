#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfSymbol.h"
#include "platform/VB.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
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

struct RunState {
    bool bold = false, italic = false, underline = false, strike = false, protect = false;
    int vert = 0, offset = 0, highlight = 0;
};

class Writer {
public:
    Writer(const QTextDocument* doc, int from, int to) : doc_(doc), from_(from), to_(to) {}
    QString run();

private:
    const QTextDocument* doc_;
    int from_, to_;
    QStringList fonts_;
    std::vector<QRgb> colors_;
    int symbolFont_ = -1;
    QString out_;
    RunState rs_;
    QString lastCtl_;
    qsizetype lastEnd_ = -1;

    QString familyOf(const QTextCharFormat& f) const;
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void collect(const QTextCharFormat& f);
    void writeRun(const QTextCharFormat& f, const QString& text);
    void writeText(const QString& text, bool symbol);
    void writeImage(const QTextImageFormat& f);
    void writeParaHeader(const QTextBlock& b, bool inTable);
    void writeRowDef(QTextTable* t, int row);
    template <typename F> void forEachSegment(F f);
};

QString Writer::familyOf(const QTextCharFormat& f) const
{
    const QStringList fam = f.fontFamilies().toStringList();
    QString name = fam.isEmpty() ? doc_->defaultFont().family() : fam.first();
    name.remove(u';');
    name.remove(u'{');
    name.remove(u'}');
    name.remove(u'\\');
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Arial");
    return name.trimmed();
}

int Writer::fontIndex(const QString& family)
{
    for (int i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].compare(family, Qt::CaseInsensitive) == 0)
            return i;
    fonts_.push_back(family);
    if (isSymbolFont(family))
        symbolFont_ = int(fonts_.size()) - 1;
    return int(fonts_.size()) - 1;
}

int Writer::colorIndex(const QColor& c)
{
    const QRgb v = c.rgb() & 0xffffff;
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == v)
            return int(i) + 1;
    colors_.push_back(v);
    return int(colors_.size());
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
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const int bs = b.position();
        const int be = bs + b.length() - 1;  // the separator
        if (be < from_)
            continue;
        if (bs > to_ || (bs == to_ && bs > from_))
            break;
        const int s = qMax(from_, bs);
        const int e = qMin(to_, be);
        f(b, s, e, to_ > be && b.next().isValid());
    }
}

void Writer::writeText(const QString& text, bool symbol)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (symbol && u >= 0x80) {
            if (unsigned char b = unicodeToSymbol(c)) {
                out_ += QStringLiteral("\\'%1").arg(int(b), 2, 16, QLatin1Char('0'));
                continue;
            }
        }
        if (u == '\\' || u == '{' || u == '}') {
            out_ += u'\\';
            out_ += c;
        } else if (u == '\t') {
            out_ += QLatin1String("\\tab ");
        } else if (u == 0x2028) {
            out_ += QLatin1String("\\line ");
        } else if (u < 0x20 || u == 0xfffc || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1) {
            // control characters and object markers have no text form
        } else if (u < 0x80) {
            out_ += c;
        } else if (u == 0xa0) {
            out_ += QLatin1String("\\'a0");
        } else if (vb::IsCp1252(c) && !(u >= 0x80 && u <= 0x9f)) {
            out_ += QStringLiteral("\\'%1").arg(int(vb::CharToCp1252(c)), 2, 16, QLatin1Char('0'));
        } else {
            out_ += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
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
    n.vert = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
           : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1 : 0;
    n.offset = f.intProperty(CharOffsetProperty);
    n.highlight = f.background().style() != Qt::NoBrush ? colorIndex(f.background().color()) : 0;

    if (n.bold != rs_.bold) out_ += n.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
    if (n.italic != rs_.italic) out_ += n.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
    if (n.underline != rs_.underline) out_ += n.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
    if (n.strike != rs_.strike) out_ += n.strike ? QLatin1String("\\strike") : QLatin1String("\\strike0");
    if (n.vert != rs_.vert) out_ += n.vert > 0 ? QLatin1String("\\super") : n.vert < 0 ? QLatin1String("\\sub") : QLatin1String("\\nosupersub");
    if (n.offset != rs_.offset) {
        if (n.offset > 0) out_ += QStringLiteral("\\up%1").arg((n.offset + 5) / 10);
        else if (n.offset < 0) out_ += QStringLiteral("\\dn%1").arg((-n.offset + 5) / 10);
        else out_ += QLatin1String("\\up0");
    }
    if (n.protect != rs_.protect) out_ += n.protect ? QLatin1String("\\protect") : QLatin1String("\\protect0");
    if (n.highlight != rs_.highlight) out_ += QStringLiteral("\\highlight%1").arg(n.highlight);
    rs_ = n;

    const QString family = familyOf(f);
    const int fi = fontIndex(family);
    const int ci = f.foreground().style() != Qt::NoBrush ? colorIndex(f.foreground().color()) : 0;
    double pt = f.fontPointSize();
    if (pt <= 0)
        pt = doc_->defaultFont().pointSizeF();
    if (pt <= 0)
        pt = 12;
    const QString ctl = QStringLiteral("\\f%1\\cf%2\\fs%3 ").arg(fi).arg(ci).arg(qRound(pt * 2));
    // A run that goes on in the same format (Qt cuts runs at anchors, say) is one run.
    if (ctl != lastCtl_ || out_.size() != lastEnd_ || f.isImageFormat())
        out_ += ctl;
    lastCtl_ = ctl;
    if (f.isImageFormat())
        writeImage(f.toImageFormat());
    else
        writeText(text, isSymbolFont(family));
    lastEnd_ = f.isImageFormat() ? -1 : out_.size();
}

void Writer::writeImage(const QTextImageFormat& f)
{
    QByteArray data = f.property(PictDataProperty).toByteArray();
    QString kind = f.stringProperty(PictKindProperty);
    int picw = f.intProperty(PictWidthProperty), pich = f.intProperty(PictHeightProperty);
    if (data.isEmpty()) {
        const QVariant res = doc_->resource(QTextDocument::ImageResource, QUrl(f.name()));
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
    const int wgoal = f.width() > 0 ? unitsToTwips(f.width()) : f.intProperty(PictWGoalProperty);
    const int hgoal = f.height() > 0 ? unitsToTwips(f.height()) : f.intProperty(PictHGoalProperty);
    out_ += QStringLiteral("{\\pict\\%1\\picw%2\\pich%3\\picwgoal%4\\pichgoal%5 ")
                .arg(kind).arg(picw).arg(pich).arg(wgoal).arg(hgoal);
    out_ += QString::fromLatin1(data.toHex());
    out_ += u'}';
}

void Writer::writeParaHeader(const QTextBlock& b, bool inTable)
{
    const QTextBlockFormat bf = b.blockFormat();
    out_ += QLatin1String("\\pard");
    if (inTable)
        out_ += QLatin1String("\\intbl");
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) out_ += QLatin1String("\\qc");
    else if (a & Qt::AlignJustify) out_ += QLatin1String("\\qj");
    else if ((a & Qt::AlignRight) && !(a & Qt::AlignAbsolute)) out_ += QLatin1String("\\qr");
    else if ((a & Qt::AlignRight) && (a & Qt::AlignAbsolute)) out_ += QLatin1String("\\qr");
    int li = unitsToTwips(bf.leftMargin());
    int fi = unitsToTwips(bf.textIndent());
    const int ri = unitsToTwips(bf.rightMargin());
    if (QTextList* list = b.textList()) {
        const QTextListFormat lf = list->format();
        const bool bullet = lf.style() == QTextListFormat::ListDisc || lf.style() == QTextListFormat::ListCircle
                         || lf.style() == QTextListFormat::ListSquare;
        if (li == 0 && fi == 0) {
            li = 360;
            fi = -360;
        }
        if (bullet) {
            const int sf = fontIndex(QStringLiteral("Symbol"));
            out_ += QStringLiteral("{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'b7}}").arg(sf);
        } else {
            const char* style = "\\pndec";
            switch (lf.style()) {
            case QTextListFormat::ListLowerAlpha: style = "\\pnlcltr"; break;
            case QTextListFormat::ListUpperAlpha: style = "\\pnucltr"; break;
            case QTextListFormat::ListLowerRoman: style = "\\pnlcrm"; break;
            case QTextListFormat::ListUpperRoman: style = "\\pnucrm"; break;
            default: break;
            }
            out_ += QStringLiteral("{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart%1%2{\\pntxta.}}")
                        .arg(qMax(1, lf.intProperty(ListStartProperty))).arg(QLatin1String(style));
        }
    }
    if (fi) out_ += QStringLiteral("\\fi%1").arg(fi);
    if (li) out_ += QStringLiteral("\\li%1").arg(li);
    if (ri) out_ += QStringLiteral("\\ri%1").arg(ri);
}

void Writer::writeRowDef(QTextTable* t, int row)
{
    Q_UNUSED(row);
    out_ += QLatin1String("\\trowd");
    const int cols = qMax(1, t->columns());
    const int width = 9000 / cols;
    for (int c = 1; c <= cols; ++c)
        out_ += QStringLiteral("\\cellx%1").arg(c * width);
}

QString Writer::run()
{
    const int last = doc_->characterCount() - 1;
    if (to_ < 0 || to_ > last)
        to_ = last;
    from_ = qBound(0, from_, to_);

    // First pass: the fonts and colours the range uses, in order of appearance.
    forEachSegment([&](const QTextBlock& b, int s, int e, bool) {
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
    if (fonts_.isEmpty())
        fontIndex(familyOf(QTextCharFormat()));

    // Body first, as the pass may still meet new colours; the head is put in front.
    QTextTable* table = nullptr;
    int row = -1, col = -1;
    QTextList* list = nullptr;
    QString lastKey;
    bool first = true;
    forEachSegment([&](const QTextBlock& b, int s, int e, bool sep) {
        QTextCursor bc(b);
        bc.setPosition(b.position());
        QTextTable* t = bc.currentTable();
        if (t != table) {
            if (table) {
                out_ += QLatin1String("\\cell\\row ");
                lastKey.clear();
            }
            table = t;
            row = col = -1;
        }
        if (t) {
            const QTextTableCell cell = t->cellAt(b.position());
            if (cell.row() != row) {
                if (row >= 0)
                    out_ += QLatin1String("\\cell\\row ");
                writeRowDef(t, cell.row());
                row = cell.row();
                col = cell.column();
                lastKey.clear();
            } else if (cell.column() != col) {
                out_ += QLatin1String("\\cell ");
                col = cell.column();
                lastKey.clear();
            }
        }
        const QTextBlockFormat bf = b.blockFormat();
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
                out_ += QStringLiteral("{\\pntext\\f%1\\'b7\\tab}").arg(fontIndex(QStringLiteral("Symbol")));
            else
                out_ += QStringLiteral("{\\pntext\\f0 %1\\tab}").arg(list->itemText(b));
        }
        bool wrote = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int fs = qMax(s, fr.position());
            const int fe = qMin(e, fr.position() + fr.length());
            if (fe <= fs)
                continue;
            writeRun(fr.charFormat(), fr.text().mid(fs - fr.position(), fe - fs));
            wrote = true;
        }
        if (!wrote) {
            // An empty paragraph still states its format: a one-character
            // selection of it is compared by its \fs.
            writeRun(b.charFormat(), QString());
        }
        if (sep) {
            QTextBlock next = b.next();
            QTextCursor nc(next);
            QTextTable* nt = nc.currentTable();
            const bool sameCell = nt && nt == t && nt->cellAt(next.position()) == t->cellAt(b.position());
            // Leaving a table or a cell needs no \par: \cell and \row break the text there.
            if (!t || sameCell) {
                out_ += QLatin1String(crlf);
                out_ += QLatin1String("\\par ");
            }
        }
    });
    if (table)
        out_ += QLatin1String("\\cell\\row ");

    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i)
        head += QStringLiteral("{\\f%1\\fnil\\fcharset%2 %3;}").arg(i).arg(isSymbolFont(fonts_[i]) ? 2 : 0).arg(fonts_[i]);
    head += QLatin1String("}");
    head += QLatin1String(crlf);
    head += QLatin1String("{\\colortbl ;");
    for (QRgb c : colors_)
        head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    head += QLatin1String("}");
    head += QLatin1String(crlf);
    head += QLatin1String("\\deflang1033\\uc1");
    return head + out_ + QLatin1String("}");
}

} // namespace

QString writeRtf(const QTextDocument* doc, int from, int to)
{
    Writer w(doc, from, to);
    return w.run();
}

} // namespace rtf
