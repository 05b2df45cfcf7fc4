#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfSymbol.h"
#include "platform/VB.h"

#include <QAtomicInt>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <memory>
#include <vector>

namespace rtf {

bool looksLikeRtf(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive);
}

bool looksLikeRtf(const QByteArray& data)
{
    return data.size() >= 5 && qstrnicmp(data.constData(), "{\\rtf", 5) == 0;
}

namespace {

// Beyond this depth groups still count braces but share their parent's state.
constexpr int MaxDepth = 200;
// Pictures larger than this are dropped rather than held in memory.
constexpr qsizetype MaxPictBytes = 64 * 1024 * 1024;
constexpr int MaxPictUnits = 8000;

enum class Dest {
    Text,        // body text
    Skip,        // unknown or ignored destination
    FontTable,
    ColorTable,
    Pict,
    FldInst,
    ListText,    // \pntext, \listtext: the number or bullet, recomputed by the list
    Pn,          // \pn: an old-style list definition
    PnTextBefore,// \pntxtb
    PnTextAfter, // \pntxta
};

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    bool protect = false, hidden = false;
    int vert = 0;        // 1 super, -1 sub
    int offset = 0;      // twips
    int font = -1;
    int size = 24;       // half points
    int color = 0;
    int highlight = 0;
    int link = -1;       // index into the link targets
    bool operator==(const CharState&) const = default;
};

struct State {
    CharState c;
    Dest dest = Dest::Text;
    int uc = 1;
    int field = -1;      // the field whose group this is
};

struct ParaState {
    int align = 0;       // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0;
    bool intbl = false;
    ListKind list = ListKind::None;
    bool listText = false;   // a \pntext or \listtext was seen in this paragraph
    QString listTextValue;
    int listStart = 1;
    int ls = 0;              // \lsN
};

struct Font {
    QString name;
    int charset = -1;
    int codepage = 0;
};

struct Field {
    QString instruction;
};

int codepageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 42;  // Symbol
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;  // the document's code page
    }
}

const char* codecName(int cp)
{
    switch (cp) {
    case 932: return "Shift_JIS";
    case 949: return "windows-949";
    case 936: return "GBK";
    case 950: return "Big5";
    case 874: return "windows-874";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    default: return nullptr;
    }
}

QAtomicInt pictCounter;

class Reader {
public:
    Reader(const QString& in, QTextCursor& cursor) : in_(in), cur_(cursor) {}
    void run();

private:
    // input
    const QString& in_;
    qsizetype pos_ = 0;
    QTextCursor& cur_;

    // groups
    std::vector<State> stack_;
    State st_;
    int overflow_ = 0;
    bool skipNextDestWord_ = false; // after \*
    bool groupStart_ = false;       // the next control word opens the group

    // tables of the header
    QHash<int, Font> fonts_;
    int fontEntry_ = -1;
    QString fontName_;
    int defFont_ = -1;
    int ansiCp_ = 1252;
    std::vector<QColor> colors_;    // index 0 = automatic (invalid colour)
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    // body
    ParaState para_;
    QString text_;                  // pending text in the current format
    CharState textFormat_;
    bool haveText_ = false;
    QByteArray bytes_;              // pending \'hh bytes of a multi-byte code page
    int bytesCp_ = 0;
    int skipFallback_ = 0;
    std::vector<Field> fields_;
    QStringList links_;
    bool blockHasContent_ = false;
    QTextList* lastList_ = nullptr;
    ListKind lastListKind_ = ListKind::None;
    int lastListLs_ = 0;
    bool firstBlock_ = true;

    // tables
    QTextTable* table_ = nullptr;
    int row_ = 0, col_ = 0;
    bool cellMove_ = false, newRow_ = false;
    int rowCells_ = 0;

    // pictures
    QByteArray pict_;
    QString pictKind_;
    int picw_ = 0, pich_ = 0, picwGoal_ = 0, pichGoal_ = 0, scaleX_ = 100, scaleY_ = 100;
    int hexNibble_ = -1;

    void pushGroup();
    void popGroup();
    void controlWord(const QString& word, bool hasParam, int param);
    void controlSymbol(QChar c);
    void textChar(QChar c);
    void byteChar(uint8_t b);
    void appendText(const QString& s);
    void appendChar(QChar c) { appendText(QString(c)); }
    void flushBytes();
    void flushText();
    void paragraphBreak();
    void finishBlockFormat();
    void ensureContext();
    void leaveTable();
    void insertPicture();
    void endField(int field);
    int currentCodepage() const;
    QTextCharFormat charFormat(const CharState& c) const;
    bool inFallback();
};

int Reader::currentCodepage() const
{
    int f = st_.c.font >= 0 ? st_.c.font : defFont_;
    auto it = fonts_.constFind(f);
    if (it != fonts_.cend()) {
        if (it->codepage)
            return it->codepage;
        if (int cp = codepageOfCharset(it->charset))
            return cp;
    }
    return ansiCp_;
}

QTextCharFormat Reader::charFormat(const CharState& c) const
{
    QTextCharFormat f;
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    f.setFontPointSize(c.size > 0 ? c.size / 2.0 : 12.0);
    int fi = c.font >= 0 ? c.font : defFont_;
    auto it = fonts_.constFind(fi);
    if (it != fonts_.cend() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    else
        f.setFontFamilies(QStringList{cur_.document()->defaultFont().family()});
    if (c.color > 0 && c.color < int(colors_.size()) && colors_[size_t(c.color)].isValid())
        f.setForeground(colors_[size_t(c.color)]);
    if (c.highlight > 0 && c.highlight < int(colors_.size()) && colors_[size_t(c.highlight)].isValid())
        f.setBackground(colors_[size_t(c.highlight)]);
    if (c.vert > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vert < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (c.offset) {
        f.setProperty(CharOffsetProperty, c.offset);
        const double pt = c.size > 0 ? c.size / 2.0 : 12.0;
        f.setBaselineOffset(c.offset / 20.0 / pt * 100.0);
    }
    if (c.protect)
        f.setProperty(ProtectedProperty, true);
    if (c.link >= 0 && c.link < links_.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links_[c.link]);
    }
    return f;
}

void Reader::pushGroup()
{
    flushBytes();
    if (int(stack_.size()) >= MaxDepth) {
        ++overflow_;
        return;
    }
    stack_.push_back(st_);
    groupStart_ = true;
}

void Reader::popGroup()
{
    flushBytes();
    skipFallback_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.empty())
        return;  // stray brace, or the closing one of the document
    const State inner = st_;
    st_ = stack_.back();
    stack_.pop_back();

    if (inner.dest == Dest::FontTable && st_.dest != Dest::FontTable && fontEntry_ >= 0) {
        // a table written without braces around its last entry
        if (!fonts_.contains(fontEntry_) || fonts_[fontEntry_].name.isEmpty())
            fonts_[fontEntry_].name = fontName_.trimmed();
        fontName_.clear();
    }
    if (inner.dest == Dest::Pict && st_.dest != Dest::Pict)
        insertPicture();
    if (inner.field >= 0 && inner.field != st_.field)
        endField(inner.field);
}

void Reader::endField(int field)
{
    Q_UNUSED(field);
    flushText();
}

bool Reader::inFallback()
{
    if (skipFallback_ > 0) {
        --skipFallback_;
        return true;
    }
    return false;
}

void Reader::flushBytes()
{
    if (bytes_.isEmpty())
        return;
    QByteArray b;
    b.swap(bytes_);
    QString s;
    if (const char* name = codecName(bytesCp_)) {
        QStringDecoder dec(name);
        if (dec.isValid())
            s = dec.decode(b);
        else
            s = QString::fromLatin1(b);
    } else {
        s = QString::fromLatin1(b);
    }
    appendText(s);
}

void Reader::byteChar(uint8_t b)
{
    switch (st_.dest) {
    case Dest::FontTable:
        fontName_ += QChar(b);
        return;
    case Dest::Text: case Dest::FldInst: case Dest::ListText:
    case Dest::PnTextBefore: case Dest::PnTextAfter:
        break;
    default:
        return;
    }
    const int cp = currentCodepage();
    if (cp == 1252 || cp == 0) {
        flushBytes();
        appendChar(vb::Cp1252ToChar(b));
    } else if (cp == 42) {
        flushBytes();
        appendChar(symbolToUnicode(b));
    } else {
        if (!bytes_.isEmpty() && bytesCp_ != cp)
            flushBytes();
        bytesCp_ = cp;
        bytes_.append(char(b));
    }
}

void Reader::textChar(QChar c)
{
    // Below 256 a character stands for a byte of the font's code page.
    if (c.unicode() < 256) {
        if (inFallback())
            return;
        if (c.unicode() < 0x80 && st_.dest != Dest::FontTable) {
            flushBytes();
            if (st_.dest == Dest::ColorTable) {
                if (c == u';') {
                    colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                    red_ = green_ = blue_ = 0;
                    colorSet_ = false;
                }
                return;
            }
            appendChar(c);
            return;
        }
        if (st_.dest == Dest::FontTable && c == u';') {
            if (fontEntry_ >= 0)
                fonts_[fontEntry_].name = fontName_.trimmed();
            fontName_.clear();
            return;
        }
        byteChar(uint8_t(c.unicode()));
        return;
    }
    if (inFallback())
        return;
    flushBytes();
    if (st_.dest == Dest::FontTable)
        fontName_ += c;
    else
        appendChar(c);
}

void Reader::appendText(const QString& s)
{
    switch (st_.dest) {
    case Dest::Text:
        break;
    case Dest::FldInst:
        if (st_.field >= 0 && st_.field < int(fields_.size()) && fields_[size_t(st_.field)].instruction.size() < 4096)
            fields_[size_t(st_.field)].instruction += s;
        return;
    case Dest::ListText:
        para_.listText = true;
        if (para_.listTextValue.size() < 64)
            para_.listTextValue += s;
        return;
    default:
        return;
    }
    if (st_.c.hidden)
        return;
    ensureContext();
    if (haveText_ && !(textFormat_ == st_.c))
        flushText();
    if (!haveText_) {
        textFormat_ = st_.c;
        haveText_ = true;
    }
    text_ += s;
    blockHasContent_ = true;
}

void Reader::flushText()
{
    flushBytes();
    if (!haveText_)
        return;
    QString t;
    t.swap(text_);
    haveText_ = false;
    t.remove(QChar(0));
    if (!t.isEmpty())
        cur_.insertText(t, charFormat(textFormat_));
}

void Reader::ensureContext()
{
    if (st_.dest != Dest::Text)
        return;
    if (para_.intbl) {
        if (!table_) {
            flushText();
            // The \par before a table ends the paragraph the table follows.
            QTextBlock b = cur_.block();
            if (!blockHasContent_ && b.length() == 1 && b.previous().isValid()
                && !QTextCursor(b.previous()).currentTable() && cur_.atBlockStart())
                cur_.deletePreviousChar();
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(2);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            table_ = cur_.insertTable(1, qBound(1, rowCells_, 64), tf);
            row_ = col_ = 0;
            cellMove_ = newRow_ = false;
            cur_ = table_->cellAt(0, 0).firstCursorPosition();
            blockHasContent_ = false;
        } else if (newRow_ || cellMove_) {
            flushText();
            // the cell's format was set when it closed
            if (newRow_) {
                table_->appendRows(1);
                ++row_;
                col_ = 0;
            }
            newRow_ = cellMove_ = false;
            if (col_ >= table_->columns()) {
                if (col_ >= 256)
                    col_ = table_->columns() - 1;
                else
                    table_->appendColumns(col_ + 1 - table_->columns());
            }
            cur_ = table_->cellAt(row_, col_).firstCursorPosition();
            blockHasContent_ = false;
        }
    } else if (table_) {
        leaveTable();
    }
}

void Reader::leaveTable()
{
    flushText();
    QTextCursor after(table_->document());
    after.setPosition(table_->lastPosition() + 1);
    cur_ = after;
    table_ = nullptr;
    cellMove_ = newRow_ = false;
    blockHasContent_ = false;
}

void Reader::finishBlockFormat()
{
    QTextBlockFormat bf = cur_.blockFormat();
    bf.setAlignment(para_.align == 1 ? Qt::AlignHCenter
                    : para_.align == 2 ? Qt::AlignRight
                    : para_.align == 3 ? Qt::AlignJustify
                                       : (Qt::AlignLeft | Qt::AlignAbsolute));
    bf.setLeftMargin(twipsToUnits(para_.li));
    bf.setRightMargin(twipsToUnits(para_.ri));
    bf.setTextIndent(twipsToUnits(para_.fi));
    cur_.setBlockFormat(bf);
    QTextCharFormat bcf = charFormat(st_.c);
    bcf.clearProperty(QTextFormat::AnchorHref);
    bcf.clearProperty(QTextFormat::IsAnchor);
    cur_.setBlockCharFormat(bcf);

    ListKind kind = para_.list;
    if (kind == ListKind::None && para_.listText) {
        const QString t = para_.listTextValue.trimmed();
        if (!t.isEmpty() && t.at(0).isDigit())
            kind = ListKind::Decimal;
        else if (!t.isEmpty())
            kind = ListKind::Bullet;
    }
    if (kind == ListKind::None || (para_.list == ListKind::None && !para_.listText)) {
        if (cur_.currentList())
            cur_.currentList()->remove(cur_.block());
        lastList_ = nullptr;
        return;
    }
    QTextBlock prev = cur_.block().previous();
    if (lastList_ && lastListKind_ == kind && lastListLs_ == para_.ls && prev.isValid() && prev.textList() == lastList_) {
        lastList_->add(cur_.block());
        return;
    }
    QTextListFormat lf;
    switch (kind) {
    case ListKind::Decimal: lf.setStyle(QTextListFormat::ListDecimal); break;
    case ListKind::LowerAlpha: lf.setStyle(QTextListFormat::ListLowerAlpha); break;
    case ListKind::UpperAlpha: lf.setStyle(QTextListFormat::ListUpperAlpha); break;
    case ListKind::LowerRoman: lf.setStyle(QTextListFormat::ListLowerRoman); break;
    case ListKind::UpperRoman: lf.setStyle(QTextListFormat::ListUpperRoman); break;
    default: lf.setStyle(QTextListFormat::ListDisc); break;
    }
    lf.setIndent(0);
    if (para_.listStart > 1)
        lf.setProperty(ListStartProperty, para_.listStart);
    lastList_ = cur_.createList(lf);
    lastListKind_ = kind;
    lastListLs_ = para_.ls;
}

void Reader::paragraphBreak()
{
    if (st_.dest != Dest::Text || st_.c.hidden)
        return;
    ensureContext();
    flushText();
    finishBlockFormat();
    cur_.insertBlock();
    blockHasContent_ = false;
    para_.listText = false;
    para_.listTextValue.clear();
}

void Reader::insertPicture()
{
    if (hexNibble_ >= 0)
        hexNibble_ = -1;
    QByteArray data;
    data.swap(pict_);
    const QString kind = pictKind_.isEmpty() ? QStringLiteral("wmetafile8") : pictKind_;
    pictKind_.clear();
    if (data.isEmpty())
        return;
    QImage img;
    if (kind == u"pngblip" || kind == u"jpegblip")
        img.loadFromData(data, kind == u"pngblip" ? "PNG" : "JPEG");
    double w = picwGoal_ > 0 ? twipsToUnits(picwGoal_) : (img.isNull() ? 0 : img.width());
    double h = pichGoal_ > 0 ? twipsToUnits(pichGoal_) : (img.isNull() ? 0 : img.height());
    if (w <= 0)
        w = img.isNull() ? 64 : img.width();
    if (h <= 0)
        h = img.isNull() ? 64 : img.height();
    w = qBound(1.0, w * qBound(1, scaleX_, 1000) / 100.0, double(MaxPictUnits));
    h = qBound(1.0, h * qBound(1, scaleY_, 1000) / 100.0, double(MaxPictUnits));
    if (img.isNull()) {
        // Shown as a framed box; the data goes back out unchanged.
        img = QImage(qBound(1, int(w), 1024), qBound(1, int(h), 1024), QImage::Format_ARGB32);
        img.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter p(&img);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, img.width() - 1, img.height() - 1);
        p.drawLine(0, 0, img.width() - 1, img.height() - 1);
        p.drawLine(0, img.height() - 1, img.width() - 1, 0);
    }
    if (st_.dest != Dest::Text || st_.c.hidden)
        return;
    ensureContext();
    flushText();
    const QString name = QStringLiteral("rtfpict:%1").arg(pictCounter.fetchAndAddRelaxed(1));
    cur_.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    QTextImageFormat f;
    f.merge(charFormat(st_.c));
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(PictDataProperty, data);
    f.setProperty(PictKindProperty, kind);
    f.setProperty(PictWidthProperty, picw_);
    f.setProperty(PictHeightProperty, pich_);
    f.setProperty(PictWGoalProperty, picwGoal_ > 0 ? picwGoal_ : unitsToTwips(w));
    f.setProperty(PictHGoalProperty, pichGoal_ > 0 ? pichGoal_ : unitsToTwips(h));
    cur_.insertImage(f);
    blockHasContent_ = true;
}

QString hyperlinkTarget(const QString& instruction)
{
    static const QRegularExpression re(QStringLiteral("^\\s*HYPERLINK\\s+(?:\\\\l\\s+)?(?:\"([^\"]*)\"|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

struct Special { const char* word; char16_t ch; };
constexpr Special specials[] = {
    {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002},
    {"qmspace", 0x2005}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D}, {"zwnj", 0x200C},
    {"zwbo", 0x200B}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
};

// Destinations whose content is never text of the body.
constexpr const char* skipped[] = {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "annotation", "revtbl", "rsidtbl", "listtable",
    "listoverridetable", "pgdsctbl", "filetbl", "xmlnstbl", "author", "operator", "title",
    "subject", "keywords", "comment", "doccomm", "nonshppict", "objdata", "datastore",
    "themedata", "colorschememapping", "latentstyles", "generator", "bkmkstart", "bkmkend",
    "fldtype", "template", "txe", "xe", "tc", "private", "shpinst", "shptxt", "sp", "sn", "sv",
    "atnid", "atnauthor", "atrfstart", "atrfend", "expandedcolortbl", "nesttableprops",
    "pnseclvl", "mmathPr", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "picprop", "blipuid",
    "userprops", "docvar", "falt", "panose", "fname", "wgrffmtfilter", "listpicture",
};

bool isSkipped(const QString& w)
{
    for (const char* s : skipped)
        if (w == QLatin1String(s))
            return true;
    return false;
}

// Destinations that carry on with their content after \*.
bool isKnownStarred(const QString& w)
{
    return w == u"shppict" || w == u"fldinst" || w == u"pn" || w == u"pntxtb" || w == u"pntxta"
        || w == u"listtext" || w == u"pict" || w == u"ud" || w == u"upr";
}

void Reader::controlWord(const QString& w, bool hasParam, int param)
{
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    if (skipNextDestWord_) {
        skipNextDestWord_ = false;
        if (!isKnownStarred(w)) {
            st_.dest = Dest::Skip;
            return;
        }
    }
    if (st_.dest == Dest::Skip)
        return;

    // Text words that count as one fallback character are handled below.
    if (w == u"u") {
        flushBytes();
        if (inFallback())
            return;
        int v = param;
        if (v < 0)
            v += 65536;
        if (v < 0 || v > 0xffff)
            v = 0xfffd;
        const QChar c = QChar(char16_t(v));
        if (st_.dest == Dest::FontTable)
            fontName_ += c;
        else
            appendChar(c);
        skipFallback_ = qBound(0, st_.uc, 16);
        return;
    }
    if (w == u"uc") { st_.uc = hasParam ? qBound(0, param, 16) : 1; return; }

    // Anything else ends a fallback.
    skipFallback_ = 0;

    if (st_.dest == Dest::FontTable) {
        if (w == u"f") { fontEntry_ = param; fonts_[param]; fontName_.clear(); }
        else if (w == u"fcharset" && fontEntry_ >= 0) fonts_[fontEntry_].charset = param;
        else if (w == u"cpg" && fontEntry_ >= 0) fonts_[fontEntry_].codepage = param;
        else if (isSkipped(w) && atGroupStart) st_.dest = Dest::Skip;
        return;
    }
    if (st_.dest == Dest::ColorTable) {
        if (w == u"red") { red_ = qBound(0, param, 255); colorSet_ = true; }
        else if (w == u"green") { green_ = qBound(0, param, 255); colorSet_ = true; }
        else if (w == u"blue") { blue_ = qBound(0, param, 255); colorSet_ = true; }
        return;
    }
    if (st_.dest == Dest::Pict) {
        if (w == u"pngblip" || w == u"jpegblip" || w == u"wmetafile" || w == u"emfblip"
            || w == u"macpict" || w == u"dibitmap" || w == u"wbitmap" || w == u"pmmetafile")
            pictKind_ = w == u"wmetafile" ? QStringLiteral("wmetafile%1").arg(hasParam ? param : 8) : w;
        else if (w == u"picw") picw_ = param;
        else if (w == u"pich") pich_ = param;
        else if (w == u"picwgoal") picwGoal_ = param;
        else if (w == u"pichgoal") pichGoal_ = param;
        else if (w == u"picscalex") scaleX_ = param;
        else if (w == u"picscaley") scaleY_ = param;
        else if (w == u"bin" && hasParam && param > 0) {
            const qsizetype n = qMin<qsizetype>(param, in_.size() - pos_);
            if (pict_.size() + n <= MaxPictBytes) {
                for (qsizetype i = 0; i < n; ++i)
                    pict_.append(char(in_.at(pos_ + i).unicode() & 0xff));
            }
            pos_ += n;
        } else if (isSkipped(w) && atGroupStart) st_.dest = Dest::Skip;
        return;
    }
    if (st_.dest == Dest::Pn || st_.dest == Dest::PnTextBefore || st_.dest == Dest::PnTextAfter) {
        if (w == u"pnlvlblt") para_.list = ListKind::Bullet;
        else if (w == u"pndec") para_.list = ListKind::Decimal;
        else if (w == u"pnlcltr") para_.list = ListKind::LowerAlpha;
        else if (w == u"pnucltr") para_.list = ListKind::UpperAlpha;
        else if (w == u"pnlcrm") para_.list = ListKind::LowerRoman;
        else if (w == u"pnucrm") para_.list = ListKind::UpperRoman;
        else if (w == u"pnlvlbody" && para_.list == ListKind::None) para_.list = ListKind::Decimal;
        else if (w == u"pnstart") para_.listStart = qBound(0, param, 32767);
        else if (w == u"pntxtb") st_.dest = Dest::PnTextBefore;
        else if (w == u"pntxta") st_.dest = Dest::PnTextAfter;
        return;
    }

    // Destinations
    if (atGroupStart || w == u"pict" || w == u"fldinst" || w == u"fldrslt") {
        if (w == u"fonttbl") { st_.dest = Dest::FontTable; fontEntry_ = -1; fontName_.clear(); return; }
        if (w == u"colortbl") { st_.dest = Dest::ColorTable; colors_.clear(); red_ = green_ = blue_ = 0; colorSet_ = false; return; }
        if (w == u"pict") {
            flushText();
            st_.dest = Dest::Pict;
            pict_.clear(); pictKind_.clear(); hexNibble_ = -1;
            picw_ = pich_ = picwGoal_ = pichGoal_ = 0; scaleX_ = scaleY_ = 100;
            return;
        }
        if (w == u"field") {
            flushText();
            fields_.push_back(Field{});
            st_.field = int(fields_.size()) - 1;
            return;
        }
        if (w == u"fldinst") { st_.dest = Dest::FldInst; return; }
        if (w == u"fldrslt") {
            if (st_.field >= 0 && st_.field < int(fields_.size())) {
                const QString target = hyperlinkTarget(fields_[size_t(st_.field)].instruction);
                if (!target.isEmpty() && links_.size() < 100000) {
                    links_.push_back(target);
                    st_.c.link = int(links_.size()) - 1;
                }
            }
            return;
        }
        if (w == u"pntext" || w == u"listtext") { flushText(); st_.dest = Dest::ListText; para_.listText = true; para_.listTextValue.clear(); return; }
        if (w == u"pn") { st_.dest = Dest::Pn; para_.list = ListKind::None; return; }
        if (isSkipped(w)) { st_.dest = Dest::Skip; return; }
    }
    if (st_.dest == Dest::ListText || st_.dest == Dest::FldInst) {
        // formatting inside these groups does not matter
        if (w == u"tab" && st_.dest == Dest::FldInst)
            appendChar(u' ');
        return;
    }

    CharState& c = st_.c;
    const bool on = !hasParam || param != 0;
    // Paragraph and special characters
    if (w == u"par" || w == u"sect" || w == u"page") { paragraphBreak(); return; }
    if (w == u"line") { flushBytes(); appendChar(QChar(0x2028)); return; }
    if (w == u"tab") { flushBytes(); appendChar(u'\t'); return; }
    if (w == u"cell" || w == u"nestcell") {
        if (w == u"nestcell") { flushBytes(); appendChar(u' '); return; }
        if (st_.dest != Dest::Text) return;
        para_.intbl = true;
        ensureContext();
        flushText();
        finishBlockFormat();
        ++col_;
        cellMove_ = true;
        return;
    }
    if (w == u"row") {
        if (table_) { cellMove_ = false; newRow_ = true; col_ = 0; }
        // each row opens with \intbl again: text after the last \row is outside
        para_.intbl = false;
        return;
    }
    if (w == u"nestrow") return;
    if (w == u"trowd") { rowCells_ = 0; return; }
    if (w == u"cellx") { ++rowCells_; return; }
    if (w == u"intbl") { para_.intbl = true; return; }
    if (w == u"itap") { if (param == 0) para_.intbl = false; return; }
    for (const Special& s : specials) {
        if (w == QLatin1String(s.word)) {
            flushBytes();
            if (!inFallback())
                appendChar(QChar(s.ch));
            return;
        }
    }
    // Paragraph formats
    if (w == u"pard") {
        para_.align = 0; para_.li = para_.ri = para_.fi = 0; para_.intbl = false;
        para_.list = ListKind::None; para_.listStart = 1; para_.ls = 0;
        para_.listText = false; para_.listTextValue.clear();
        return;
    }
    if (w == u"ql") { para_.align = 0; return; }
    if (w == u"qc") { para_.align = 1; return; }
    if (w == u"qr") { para_.align = 2; return; }
    if (w == u"qj") { para_.align = 3; return; }
    if (w == u"li") { para_.li = qBound(-31680, param, 31680); return; }
    if (w == u"ri") { para_.ri = qBound(-31680, param, 31680); return; }
    if (w == u"fi") { para_.fi = qBound(-31680, param, 31680); return; }
    if (w == u"ls") { para_.ls = param; return; }
    if (w == u"ilvl") return;

    // Character formats
    flushBytes();
    if (w == u"plain") {
        const int link = c.link;
        c = CharState{};
        c.link = link;
        return;
    }
    if (w == u"b") { c.bold = on; return; }
    if (w == u"i") { c.italic = on; return; }
    if (w == u"ul" || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"ulth" || w == u"uldash") { c.underline = on; return; }
    if (w == u"ulnone") { c.underline = false; return; }
    if (w == u"strike" || w == u"striked") { c.strike = on; return; }
    if (w == u"super") { c.vert = 1; return; }
    if (w == u"sub") { c.vert = -1; return; }
    if (w == u"nosupersub") { c.vert = 0; return; }
    if (w == u"up") { c.offset = hasParam ? qBound(-1584, param, 1584) * 10 : 60; return; }
    if (w == u"dn") { c.offset = -(hasParam ? qBound(-1584, param, 1584) : 6) * 10; return; }
    if (w == u"fs") { c.size = hasParam && param > 0 ? qBound(2, param, 3276) : 24; return; }
    if (w == u"f") { c.font = param; return; }
    if (w == u"cf") { c.color = param; return; }
    if (w == u"highlight" || w == u"cb") { c.highlight = param; return; }
    if (w == u"protect") { c.protect = on; return; }
    if (w == u"v") { c.hidden = on; return; }
    if (w == u"deff") { defFont_ = param; return; }
    if (w == u"ansicpg") { if (param > 0) ansiCp_ = param; return; }
    if (w == u"bin" && hasParam && param > 0) {
        pos_ += qMin<qsizetype>(param, in_.size() - pos_);
        return;
    }
}

void Reader::controlSymbol(QChar c)
{
    if (c == u'*') {
        // the destination word that follows still opens the group
        skipNextDestWord_ = true;
        return;
    }
    groupStart_ = false;
    skipNextDestWord_ = false;
    if (st_.dest == Dest::Skip)
        return;
    switch (c.unicode()) {
    case '\\': case '{': case '}':
        textChar(c);
        return;
    case '~':
        if (!inFallback()) { flushBytes(); appendChar(QChar(0xa0)); }
        return;
    case '_':
        if (!inFallback()) { flushBytes(); appendChar(QChar(0x2011)); }
        return;
    case '-':
        if (!inFallback()) { flushBytes(); appendChar(QChar(0xad)); }
        return;
    case '\r': case '\n':
        if (st_.dest == Dest::Text)
            paragraphBreak();
        return;
    case '\t':
        textChar(u'\t');
        return;
    default:
        // \" and the other symbols stand for the character itself
        if (c == u'"')
            textChar(c);
        return;
    }
}

void Reader::run()
{
    const qsizetype n = in_.size();
    const QChar* s = in_.constData();
    while (pos_ < n) {
        const QChar ch = s[pos_];
        const char16_t u = ch.unicode();
        if (u == '{') {
            ++pos_;
            skipFallback_ = 0;
            pushGroup();
            continue;
        }
        if (u == '}') {
            ++pos_;
            popGroup();
            groupStart_ = false;
            continue;
        }
        if (u == '\\') {
            ++pos_;
            if (pos_ >= n)
                break;
            const QChar c = s[pos_];
            if (c.unicode() < 128 && std::isalpha(c.unicode())) {
                const qsizetype start = pos_;
                while (pos_ < n && s[pos_].unicode() < 128 && std::isalpha(s[pos_].unicode()))
                    ++pos_;
                const QString word = in_.mid(start, qMin<qsizetype>(pos_ - start, 32));
                bool neg = false, hasParam = false;
                qint64 value = 0;
                if (pos_ < n && s[pos_] == u'-' && pos_ + 1 < n && s[pos_ + 1].isDigit()) {
                    neg = true;
                    ++pos_;
                }
                while (pos_ < n && s[pos_].unicode() >= '0' && s[pos_].unicode() <= '9') {
                    hasParam = true;
                    if (value < 100000000000LL)
                        value = value * 10 + (s[pos_].unicode() - '0');
                    ++pos_;
                }
                if (neg)
                    value = -value;
                value = qBound<qint64>(-2147483647LL, value, 2147483647LL);
                if (pos_ < n && s[pos_] == u' ')
                    ++pos_;
                controlWord(word, hasParam, int(value));
                continue;
            }
            if (c == u'\'') {
                ++pos_;
                groupStart_ = false;
                skipNextDestWord_ = false;
                int v = 0, digits = 0;
                while (digits < 2 && pos_ < n) {
                    if (s[pos_].unicode() >= 128 || !std::isxdigit(s[pos_].unicode()))
                        break;
                    const char16_t x = s[pos_].unicode();
                    v = v * 16 + (x <= '9' ? x - '0' : (x | 0x20) - 'a' + 10);
                    ++pos_;
                    ++digits;
                }
                if (st_.dest == Dest::Skip || st_.dest == Dest::ColorTable)
                    continue;
                if (inFallback())
                    continue;
                if (st_.dest == Dest::FontTable)
                    fontName_ += QChar(v);
                else
                    byteChar(uint8_t(v));
                continue;
            }
            ++pos_;
            if (inFallback() && c != u'\r' && c != u'\n')
                continue;
            controlSymbol(c);
            continue;
        }
        ++pos_;
        groupStart_ = false;
        if (st_.dest == Dest::Skip)
            continue;
        if (st_.dest == Dest::Pict) {
            int d = -1;
            if (u >= '0' && u <= '9') d = u - '0';
            else if (u >= 'a' && u <= 'f') d = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F') d = u - 'A' + 10;
            if (d < 0)
                continue;
            if (hexNibble_ < 0) {
                hexNibble_ = d;
            } else {
                if (pict_.size() < MaxPictBytes)
                    pict_.append(char(hexNibble_ * 16 + d));
                hexNibble_ = -1;
            }
            continue;
        }
        if (u == '\r' || u == '\n' || u == 0)
            continue;
        if (u == '\t') {
            if (!inFallback()) { flushBytes(); appendChar(u'\t'); }
            continue;
        }
        if (u < 0x20)
            continue;
        textChar(ch);
    }
    flushText();
    if (table_)
        leaveTable();
    finishBlockFormat();
}

void readInto(const QString& rtf, QTextCursor& cursor)
{
    Reader r(rtf, cursor);
    r.run();
}

// Pictures live in the document's resources, which a fragment does not carry.
void copyResources(const QTextDocument& from, QTextDocument* to)
{
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QString name = f.toImageFormat().name();
                to->addResource(QTextDocument::ImageResource, QUrl(name),
                                from.resource(QTextDocument::ImageResource, QUrl(name)));
            }
        }
    }
}

} // namespace

void readRtf(const QString& rtf, QTextDocument* doc)
{
    doc->clear();
    QTextCursor c(doc);
    c.beginEditBlock();
    readInto(rtf, c);
    c.endEditBlock();
}

void readRtf(const QByteArray& rtf, QTextDocument* doc)
{
    readRtf(QString::fromLatin1(rtf), doc);
}

void insertRtf(const QString& rtf, QTextCursor& cursor)
{
    QTextDocument tmp;
    tmp.setDefaultFont(cursor.document()->defaultFont());
    QTextCursor tc(&tmp);
    readInto(rtf, tc);
    copyResources(tmp, cursor.document());
    cursor.insertFragment(QTextDocumentFragment(&tmp));
}

} // namespace rtf
