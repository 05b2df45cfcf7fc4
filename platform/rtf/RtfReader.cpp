/*
 * Turns RTF text into the contents of a QTextDocument, or into its plain text alone. Reader::run
 * walks the input once and splits it into braces, control words, symbols, hex bytes and
 * characters; a brace saves or restores the group state, and the destination in that state decides
 * where text goes. Body text waits in two buffers, undecoded bytes and then a run of one format,
 * which must be flushed before the cursor moves. Paragraph formats, lists and table cells are
 * settled when a paragraph or cell ends. In text-only mode the same path fills a string and gives
 * up at the first table, whereupon plainTextOf reads the input again through a RichTextModel.
 */
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfSymbol.h"
#include "platform/rtf/TextDocument.h"
#include "platform/VB.h"

#include <QAtomicInt>
#include <QColor>
#include <QHash>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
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

// Only the very start counts: a space or line break before the brace makes the text plain.
bool looksLikeRtf(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive);
}

// The length test comes first, so an array of fewer than five bytes is never compared.
bool looksLikeRtf(const QByteArray& data)
{
    return data.size() >= 5 && qstrnicmp(data.constData(), "{\\rtf", 5) == 0;
}

namespace {

// Beyond this depth groups still count braces but share their parent's state.
constexpr int MaxDepth = 200;
// Pictures larger than this are dropped rather than held in memory.
constexpr qsizetype MaxPictBytes = 64 * 1024 * 1024;
// Largest width or height a picture is shown at, in document units of 15 twips: 8000 units are
// 120000 twips.
constexpr int MaxPictUnits = 8000;
// Paragraphs of one bullet list that Qt keeps together (see finishBlockFormat).
constexpr int MaxBulletRun = 64;

// Where the characters of the current group go. It is part of State, so a closing brace brings the
// outer group's destination back without further work.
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
    ListTable,   // \listtable: the number format of each list
    ListOverride,// \listoverridetable: which list each \lsN means
};

// The numbering of a paragraph. The words inside \pn set it directly; otherwise finishBlockFormat
// works it out from the list tables or from the number's own text.
enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// A character format in RTF's own units, turned into a Qt format by charFormat when a run is
// written. Colours, fonts and links are indexes, checked only at that point, so an index beyond
// its table does no harm here.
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
    // appendText compares whole states to decide whether a run goes on. A field added to this
    // struct is compared too, and so splits runs by itself.
    bool operator==(const CharState&) const = default;
};

// What an opening brace saves and a closing one restores. Paragraph formats are not in it, so a
// \qc or a \pn definition inside a group still holds after its brace.
struct State {
    CharState c;
    Dest dest = Dest::Text;
    int uc = 1;
    // Inner groups inherit the index, which is how \fldinst and \fldrslt find the field they
    // belong to.
    int field = -1;      // the field whose group this is
};

// Paragraph properties in force. They carry over from one \par to the next until \pard resets
// them, except the number's text, which paragraphBreak clears, and intbl, which \row clears as
// well.
struct ParaState {
    int align = 0;       // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0;
    bool intbl = false;
    ListKind list = ListKind::None;
    bool listText = false;   // a \pntext or \listtext was seen in this paragraph
    QString listTextValue;
    int listStart = 1;
    int ls = 0;              // \lsN
    bool numberAffixes = false;  // \pntxtb or \pntxta given
    QString numberPrefix, numberSuffix;
};

// An entry of the font table. A \cpg code page wins over the charset, and a charset of -1 means
// none was given.
struct Font {
    QString name;
    int charset = -1;
    int codepage = 0;
};

// A field's instruction, gathered piece by piece until \fldrslt looks for a link target in it.
struct Field {
    QString instruction;
};

// Gives the code page for a \fcharset number, such as 1251 for 204. An explicit charset 0 means
// 1252, while a missing one (-1) falls to the default and leaves the choice to \ansicpg.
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

// Converter names for the code pages that decodeBytes hands to Qt. 1252 and 42 are missing because
// decodeBytes maps them itself; for a null result it tries names built from the number.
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

// Numbers the picture resources over all readers of the process. copyPictures moves resources
// between documents under their names, so a counter per reader would let an inserted picture
// replace another of the same name.
QAtomicInt pictCounter;

// A one-pass parser, used for one input. It holds the input and the cursor by reference, so both
// must outlive it. With m_plain set there is no document: m_cur is then the null m_noCursor and
// must not be used.
class Reader {
public:
    Reader(const QString& in, QTextCursor& cursor) : m_in(in), m_cur(cursor) {}
    // Reads only the text, as Text of a document the other reader filled would
    // give it; false where the text needs a document (tables).
    Reader(const QString& in, QString* plain) : m_in(in), m_cur(m_noCursor), m_plain(plain) {}
    // False only in text-only mode, when a table was met; the string filled so far is then
    // incomplete.
    bool run();
    void appendPlainText(const QString& t) { appendPlain(t); }

private:
    // input
    const QString& m_in;
    // Index of the next unread character. Besides run, controlWord moves it, to pass over the data
    // of \binN.
    qsizetype m_pos = 0;
    QTextCursor m_noCursor;
    QTextCursor& m_cur;
    QString* m_plain = nullptr;      // the text only, no document
    bool m_needsDocument = false;    // the text only cannot follow the input

    // groups
    std::vector<State> m_stack;
    // The state of the innermost open group; m_stack holds those of the groups around it.
    State m_st;
    // Count of open groups beyond MaxDepth, so that their closing braces pop nothing from the
    // stack.
    int m_overflow = 0;
    bool m_skipNextDestWord = false; // after \*
    bool m_groupStart = false;       // the next control word opens the group

    // tables of the header
    QHash<int, Font> m_fonts;
    // The font table entry being read, or -1 before the first \f. It is kept outside State, so it
    // survives the braces around each entry.
    int m_fontEntry = -1;
    QString m_fontName;
    QByteArray m_fontBytes;         // \'hh bytes of the name, decoded by the font's code page
    int m_defFont = -1;
    int m_ansiCp = 1252;
    std::vector<QColor> m_colors;    // index 0 = automatic (invalid colour)
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells an empty colour entry, which is the automatic colour, from an explicit black such as
    // \red0\green0\blue0.
    bool m_colorSet = false;

    // body
    ParaState m_para;
    QString m_text;                  // pending text in the current format
    CharState m_textFormat;
    bool m_haveText = false;
    QByteArray m_bytes;              // pending \'hh bytes of a multi-byte code page
    // The code page m_bytes is in. byteChar flushes the bytes before it takes one of another code
    // page.
    int m_bytesCp = 0;
    int m_skipFallback = 0;
    // Entries are added and not removed during the parse, since State keeps indexes into this
    // vector; the same holds for m_links and CharState::link.
    std::vector<Field> m_fields;
    QStringList m_links;
    // Whether the current paragraph has received text or a picture. ensureContext needs it to tell
    // an empty paragraph left by \par from one with content not yet in the document.
    bool m_blockHasContent = false;
    // The list of the paragraph finished last, which the next one may join; null once a paragraph
    // without a list comes between.
    QTextList* m_lastList = nullptr;
    ListKind m_lastListKind = ListKind::None;
    int m_lastListLs = 0;
    bool m_firstBlock = true;

    // \listtable and \listoverridetable
    QHash<int, int> m_listFormat;    // list id -> \levelnfc of its first level
    QHash<int, int> m_overrideList;  // \ls number -> list id
    int m_levels = 0, m_firstNfc = -1, m_pendingListId = 0;

    // tables
    QTextTable* m_table = nullptr;
    // The cell being filled. After \cell the column already names the next cell, though the cursor
    // stays in the old one until ensureContext moves it.
    int m_row = 0, m_col = 0;
    // Moves that are due but not yet made. They wait for content, so the last \cell of a row opens
    // no further cell and the last \row of a table no further row.
    bool m_cellMove = false, m_newRow = false;
    // Number of \cellx words since \trowd. It goes on counting when m_cellx, which stops at 256
    // edges, is full.
    int m_rowCells = 0;
    std::vector<int> m_cellx;        // right edges of the row definition's cells, twips

    // pictures
    QByteArray m_pict;
    QString m_pictKind;
    int m_picw = 0, m_pich = 0, m_picwGoal = 0, m_pichGoal = 0, m_scaleX = 100, m_scaleY = 100;
    // The first hex digit of a byte whose second has not come yet, or -1.
    int m_hexNibble = -1;
    // Bytes of decoded pixels this reader may still hold, 512 MiB at the start.
    qint64 m_pictureBudget = 512LL * 1024 * 1024;

    void pushGroup();
    void popGroup();
    void controlWord(QStringView word, bool hasParam, int param);
    void controlSymbol(QChar c);
    void textChar(QChar c);
    void byteChar(uint8_t b);
    void appendText(QStringView s);
    void appendChar(QChar c) { appendText(QStringView(&c, 1)); }
    void flushBytes();
    void flushText();
    void appendPlain(const QString& t);
    void paragraphBreak();
    void finishDocument();
    void finishBlockFormat();
    void ensureContext();
    void leaveTable();
    QList<QTextLength> cellWidths() const;
    void endFirstRow();
    void spanLastCell();
    void insertPicture();
    void endField(int field);
    int currentCodepage() const;
    int fontCodepage(int font) const;
    void flushFontBytes();
    QString takeFontName();
    bool pendingLeadByte() const;
    QTextCharFormat charFormat(const CharState& c) const;
    bool inFallback();
};

// The code page of the font in effect; text before any \f uses the \deff font.
int Reader::currentCodepage() const
{
    return fontCodepage(m_st.c.font >= 0 ? m_st.c.font : m_defFont);
}

// The first answer wins: the font's \cpg, then its charset, then the document's code page. An
// unknown font number goes straight to the last.
int Reader::fontCodepage(int f) const
{
    auto it = m_fonts.constFind(f);
    if (it != m_fonts.cend()) {
        if (it->codepage)
            return it->codepage;
        if (int cp = codepageOfCharset(it->charset))
            return cp;
    }
    return m_ansiCp;
}

// Builds the whole Qt format afresh from the state. It runs when text is flushed, so it sees the
// font and colour tables as they are then.
QTextCharFormat Reader::charFormat(const CharState& c) const
{
    QTextCharFormat f;
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    f.setFontPointSize(c.size > 0 ? c.size / 2.0 : 12.0);
    int fi = c.font >= 0 ? c.font : m_defFont;
    auto it = m_fonts.constFind(fi);
    if (it != m_fonts.cend() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    else
        f.setFontFamilies(QStringList{m_cur.document()->defaultFont().family()});
    // Index 0 is the automatic colour. It, an empty entry and an index past the table all leave
    // the foreground unset.
    if (c.color > 0 && c.color < int(m_colors.size()) && m_colors[size_t(c.color)].isValid())
        f.setForeground(m_colors[size_t(c.color)]);
    if (c.highlight > 0 && c.highlight < int(m_colors.size()) && m_colors[size_t(c.highlight)].isValid())
        f.setBackground(m_colors[size_t(c.highlight)]);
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
    if (c.hidden)
        f.setProperty(HiddenProperty, true);
    // A link is a property of the run, so each piece of a hyperlink with mixed formats carries the
    // same target.
    if (c.link >= 0 && c.link < m_links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(m_links[c.link]);
    }
    return f;
}

// The inner group starts as a copy of the outer one, since m_st is saved and left as it is.
// Waiting bytes are flushed first, so no two-byte pair spans a brace.
void Reader::pushGroup()
{
    flushBytes();
    if (int(m_stack.size()) >= MaxDepth) {
        // Nothing is saved here, so a format change this deep stays in force until a saved group
        // closes.
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_st);
    m_groupStart = true;
}

// Undoes pushGroup, then does the work that is due on leaving a destination. Bytes must be flushed
// before the state is restored, because appendText routes them by the inner group's destination
// and format.
void Reader::popGroup()
{
    flushBytes();
    m_skipFallback = 0;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.empty())
        return;  // stray brace
    // Kept for the tests below: a font table, picture or field ends only where the inner and the
    // outer state differ, not at each brace inside it.
    const State inner = m_st;
    m_st = m_stack.back();
    m_stack.pop_back();
    // The document's closing brace: its last paragraph keeps the format in
    // effect inside it.
    if (m_stack.empty())
        m_st.c = inner.c;

    if (inner.dest == Dest::FontTable && m_st.dest != Dest::FontTable && m_fontEntry >= 0) {
        // a table written without braces around its last entry
        const QString name = takeFontName();
        // An entry closed by a semicolon already has its name and keeps it; only a missing one is
        // filled in.
        if (!m_fonts.contains(m_fontEntry) || m_fonts[m_fontEntry].name.isEmpty())
            m_fonts[m_fontEntry].name = name;
    }
    // The outer state is back by now, so the picture takes the format and destination around its
    // group, and one inside a skipped group is dropped.
    if (inner.dest == Dest::Pict && m_st.dest != Dest::Pict)
        insertPicture();
    if (inner.field >= 0 && inner.field != m_st.field)
        endField(inner.field);
}

// Writes out the text of the field's result. The link needs no clearing: it sits in the character
// state, which the closing brace has restored.
void Reader::endField(int field)
{
    Q_UNUSED(field);
    flushText();
}

// Uses up one fallback character when it returns true, so it must be called just once for each
// input character, \'hh or symbol.
bool Reader::inFallback()
{
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return true;
    }
    return false;
}

// Turns bytes into text. Code pages 1252 and 42 map byte by byte; the others go through a Qt
// converter, and where none is known the bytes are read as Latin-1, so the text is never dropped.
QString decodeBytes(const QByteArray& b, int cp)
{
    if (cp == 1252 || cp == 0) {
        QString out;
        for (char ch : b)
            out += vb::Cp1252ToChar(uint8_t(ch));
        return out;
    }
    if (cp == 42) {
        QString out;
        for (char ch : b)
            out += symbolToUnicode(uint8_t(ch));
        return out;
    }
    // The named code pages first, then whatever name Qt's converters know the number by.
    QStringDecoder dec;
    if (const char* name = codecName(cp))
        dec = QStringDecoder(name);
    // For 1361, which codecName does not list, this tries windows-1361, CP1361 and IBM1361 and
    // stops at the first name Qt accepts.
    for (const char* prefix : {"windows-", "CP", "IBM"}) {
        if (dec.isValid())
            break;
        dec = QStringDecoder(QByteArray(prefix) + QByteArray::number(cp));
    }
    return dec.isValid() ? QString(dec.decode(b)) : QString::fromLatin1(b);
}

// Code pages of two bytes to some characters, and the bytes that open such a pair.
bool isLeadByte(int cp, uint8_t b)
{
    // Any other code page counts as single-byte here, so a plain character after its bytes is
    // never taken as the second half of a pair.
    switch (cp) {
    case 932: return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    case 936: case 949: case 950: case 1361: return b >= 0x81 && b <= 0xfe;
    default: return false;
    }
}

// Moves the waiting bytes on as text, in the format in effect now. Callers must therefore flush
// before they change the format or the destination.
void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QByteArray b;
    // Emptied before appendText runs, since that can reach flushText and so this method again; the
    // inner call then finds nothing, where otherwise the same bytes would be decoded over and
    // over.
    b.swap(m_bytes);
    appendText(decodeBytes(b, m_bytesCp));
}

// The pending bytes end with the first byte of a pair, whose second byte may
// be written as a plain character (\'83A).
bool Reader::pendingLeadByte() const
{
    // The scan has to start at the first byte, as a second byte can lie in the lead range too: in
    // 932 the bytes 83 83 are one full pair and give false, while 83 alone gives true.
    bool lead = false;
    for (char ch : m_bytes)
        lead = lead ? false : isLeadByte(m_bytesCp, uint8_t(ch));
    return lead;
}

// Appends the waiting bytes to the name. It runs before each plain character is added, which keeps
// the two kinds in the order they were written.
void Reader::flushFontBytes()
{
    if (m_fontBytes.isEmpty())
        return;
    // A Symbol font's own code page is for its text, not its name.
    int cp = m_fontEntry >= 0 ? fontCodepage(m_fontEntry) : m_ansiCp;
    if (cp == 42)
        cp = m_ansiCp;
    m_fontName += decodeBytes(m_fontBytes, cp);
    m_fontBytes.clear();
}

// Ends the current name and leaves the buffer empty for the next entry.
QString Reader::takeFontName()
{
    flushFontBytes();
    QString name = m_fontName.trimmed();
    m_fontName.clear();
    return name;
}

// Takes one byte of text in the current font's code page. Where a byte is a whole character it
// goes on at once; otherwise bytes are collected so that a pair can be decoded together.
void Reader::byteChar(uint8_t b)
{
    switch (m_st.dest) {
    case Dest::FontTable:
        // Kept raw: the code page to use is that of the entry being read, not of the body's
        // current font.
        m_fontBytes.append(char(b));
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
        // Bytes of two code pages cannot be decoded in one go, so a change of font closes the
        // batch.
        if (!m_bytes.isEmpty() && m_bytesCp != cp)
            flushBytes();
        m_bytesCp = cp;
        m_bytes.append(char(b));
    }
}

// Takes a character that stands for itself. Plain ASCII is text, 0x80 to 0xFF goes through
// byteChar as a byte, and anything higher is Unicode already and skips the code page.
void Reader::textChar(QChar c)
{
    // Below 256 a character stands for a byte of the font's code page.
    if (c.unicode() < 256) {
        if (inFallback())
            return;
        if (c.unicode() < 0x80 && m_st.dest != Dest::FontTable) {
            // The second half of a pair, written plainly. For \'83A in code page 932, byte 83 is
            // waiting and A is 0x41, so the two are decoded as one character. Below 0x40 no second
            // byte is possible, and a changed font ends the pair.
            if (pendingLeadByte() && c.unicode() >= 0x40 && currentCodepage() == m_bytesCp) {
                m_bytes.append(char(c.unicode()));
                return;
            }
            flushBytes();
            if (m_st.dest == Dest::ColorTable) {
                if (c == u';') {
                    // The usual table opens with a bare semicolon, which adds an invalid colour as
                    // entry 0, so \cf1 then finds the first real colour at index 1.
                    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                    m_red = m_green = m_blue = 0;
                    m_colorSet = false;
                }
                return;
            }
            appendChar(c);
            return;
        }
        if (m_st.dest == Dest::FontTable && c.unicode() < 0x80 && c != u';') {
            flushFontBytes();
            m_fontName += c;
            return;
        }
        // The semicolon ends an entry. A name without a preceding \f belongs to no font and is
        // thrown away.
        if (m_st.dest == Dest::FontTable && c == u';') {
            const QString name = takeFontName();
            if (m_fontEntry >= 0)
                m_fonts[m_fontEntry].name = name;
            return;
        }
        byteChar(uint8_t(c.unicode()));
        return;
    }
    if (inFallback())
        return;
    flushBytes();
    if (m_st.dest == Dest::FontTable) {
        flushFontBytes();
        m_fontName += c;
    } else {
        appendChar(c);
    }
}

// Text from every source ends here and goes where the group's destination says. The field and list
// buffers stop growing past a limit, so a broken file cannot fill memory through them.
void Reader::appendText(QStringView s)
{
    switch (m_st.dest) {
    case Dest::Text:
        break;
    case Dest::FldInst:
        if (m_st.field >= 0 && m_st.field < int(m_fields.size()) && m_fields[size_t(m_st.field)].instruction.size() < 4096)
            m_fields[size_t(m_st.field)].instruction += s;
        return;
    case Dest::ListText:
        // Noted even when the text is blank; finishBlockFormat tests the text itself before it
        // takes the paragraph for a list item.
        m_para.listText = true;
        if (m_para.listTextValue.size() < 64)
            m_para.listTextValue += s;
        return;
    case Dest::PnTextBefore:
        if (m_para.numberPrefix.size() < 16)
            m_para.numberPrefix += s;
        m_para.numberAffixes = true;
        return;
    case Dest::PnTextAfter:
        if (m_para.numberSuffix.size() < 16)
            m_para.numberSuffix += s;
        m_para.numberAffixes = true;
        return;
    default:
        return;
    }
    // Must come before the text is buffered: this may flush older text into the old cell and move
    // the cursor to the new one.
    ensureContext();
    // One run has one format, so a change writes out what was gathered in the old one.
    if (m_haveText && !(m_textFormat == m_st.c))
        flushText();
    if (!m_haveText) {
        m_textFormat = m_st.c;
        m_haveText = true;
    }
    m_text += s;
    m_blockHasContent = true;
}

// Writes the gathered run at the cursor, or to the plain string. It has to run before anything
// that moves the cursor or inserts a block, picture or table, or the text would land behind it.
void Reader::flushText()
{
    flushBytes();
    if (!m_haveText)
        return;
    QString t;
    t.swap(m_text);
    // Cleared before the early return below, so a run that held nothing but NULs also leaves no
    // pending text.
    m_haveText = false;
    t.remove(QChar(0));
    // Qt keeps these characters for pictures, tables and cells: as text they
    // would be taken for them, or dropped when written.
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u == 0xfffc || u == 0xfdd0 || u == 0xfdd1)
            c = QChar(0xfffd);
    }
    if (t.isEmpty())
        return;
    if (m_plain)
        appendPlain(t);
    else
        m_cur.insertText(t, charFormat(m_textFormat));
}

// As the document keeps it: CR LF, CR, LF and the paragraph and line
// separators each make one break, which Text writes as CR LF.
void Reader::appendPlain(const QString& t)
{
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        // A pair is taken as one: "a\r\nb\rc" becomes a, b and c with one CR LF between each.
        if (c == u'\r' && i + 1 < n && t.at(i + 1) == u'\n') {
            ++i;
            *m_plain += QLatin1String("\r\n");
        } else if (c == u'\r' || c == u'\n' || isBreakChar(c)) {
            *m_plain += QLatin1String("\r\n");
        } else {
            *m_plain += c;
        }
    }
}

// Brings the cursor to where the next content belongs: into a new table, on to the next cell or
// row, or out of the table. Text, paragraph ends, cells and pictures all call it first, so the
// words \intbl, \cell and \row need only set flags.
void Reader::ensureContext()
{
    if (m_st.dest != Dest::Text)
        return;
    if (m_para.intbl) {
        if (!m_table) {
            if (m_plain) {
                // A table's text depends on its final grid, which only a document has. run stops
                // at this flag.
                m_needsDocument = true;
                return;
            }
            flushText();
            // The \par before a table ends the paragraph the table follows.
            QTextBlock b = m_cur.block();
            // A length of 1 is a block with nothing but its separator. The block is kept when the
            // one before it lies in a table, so two tables in a row are not run together.
            if (!m_blockHasContent && b.length() == 1 && b.previous().isValid()
                && !QTextCursor(b.previous()).currentTable() && m_cur.atBlockStart())
                m_cur.deletePreviousChar();
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(2);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            // the cells' widths as the row definition gives them
            if (!m_cellx.empty() && m_cellx.size() <= 64)
                tf.setColumnWidthConstraints(cellWidths());
            // Starts with one row and at most 64 columns, as \cellx counted them; later cells add
            // columns and endFirstRow removes those without a cell.
            m_table = m_cur.insertTable(1, qBound(1, m_rowCells, 64), tf);
            m_row = m_col = 0;
            m_cellMove = m_newRow = false;
            m_cur = m_table->cellAt(0, 0).firstCursorPosition();
            m_blockHasContent = false;
        } else if (m_newRow || m_cellMove) {
            // The cursor still stands in the old cell, where this text belongs.
            flushText();
            // the cell's format was set when it closed
            if (m_newRow) {
                // Qt rebuilds a table's grid after each change of its rows:
                // rows are added in doubling steps and the spare ones removed at the end.
                ++m_row;
                m_col = 0;
                // The row count runs 1, 2, 4, 8 and so on, by at most 4096 rows a step; leaveTable
                // takes off the spare ones.
                if (m_row >= m_table->rows())
                    m_table->appendRows(qBound(1, m_table->rows(), 4096));
            }
            m_newRow = m_cellMove = false;
            if (m_col >= m_table->columns()) {
                if (m_col >= 256) {
                    // From 256 cells on no column is added, and further cells of the row share the
                    // last one.
                    m_col = m_table->columns() - 1;
                } else {
                    // The rows before had fewer cells: their last cell spans the new
                    // columns, so no empty cell appears in them.
                    const int old = m_table->columns();
                    // With two columns and a third cell in row 2, m_col and old are both 2: one
                    // column is added, and in rows 0 and 1 the cell at column 1 then spans two.
                    m_table->appendColumns(m_col + 1 - old);
                    for (int r = 0; r < m_row; ++r) {
                        // That cell may itself span columns from an earlier merge, so its own
                        // first column is used for the merge, not old - 1.
                        const QTextTableCell last = m_table->cellAt(r, old - 1);
                        m_table->mergeCells(r, last.column(), 1, m_table->columns() - last.column());
                    }
                }
            }
            m_cur = m_table->cellAt(m_row, m_col).firstCursorPosition();
            m_blockHasContent = false;
        }
    } else if (m_table) {
        // Body content without \intbl ends the table.
        leaveTable();
    }
}

// Turns the right edges into widths: edges 1440 and 4320 give 1440 and 2880 twips, or 96 and 192
// units. An edge at or left of the one before it still gives a width of 1 twip.
QList<QTextLength> Reader::cellWidths() const
{
    QList<QTextLength> widths;
    int left = 0;
    for (int x : m_cellx) {
        widths << QTextLength(QTextLength::FixedLength, twipsToUnits(qBound(1, x - left, 31680)));
        left = qMax(left, x);
    }
    return widths;
}

// Word writes the definition of a row holding a nested table after its cells:
// the first row's end decides the columns and their widths, not a definition
// left from an earlier table.
void Reader::endFirstRow()
{
    // Each \cell has raised m_col by one, so it is the number of cells closed in this row.
    const int used = m_col;
    if (used <= 0)
        return;
    if (used < m_table->columns())
        m_table->removeColumns(used, m_table->columns() - used);
    // The definition's widths are used only when it has exactly one edge for each cell.
    if (int(m_cellx.size()) == used && m_table->columns() == used) {
        QTextTableFormat tf = m_table->format();
        const QList<QTextLength> widths = cellWidths();
        // The format is set only when the widths differ, which spares the table a needless change.
        if (tf.columnWidthConstraints() != widths) {
            tf.setColumnWidthConstraints(widths);
            m_table->setFormat(tf);
        }
    }
}

// A row with fewer cells than the table's columns: its last cell takes the rest,
// as the writer writes a spanning cell as one cell.
void Reader::spanLastCell()
{
    // The count of cells closed in this row. With four columns and two cells, the cell at column 1
    // comes to span columns 1 to 3.
    const int used = m_col;
    if (used <= 0 || used >= m_table->columns() || m_row >= m_table->rows())
        return;
    const QTextTableCell last = m_table->cellAt(m_row, used - 1);
    m_table->mergeCells(m_row, last.column(), 1, m_table->columns() - last.column());
}

// Closes the table and puts the cursor in the text after it. m_table must not be null.
void Reader::leaveTable()
{
    flushText();
    // m_row is the last row in use. After five rows the table has grown to eight and m_row is 4,
    // so rows 5 to 7 go.
    if (m_table->rows() > m_row + 1)
        m_table->removeRows(m_row + 1, m_table->rows() - m_row - 1);
    QTextCursor after(m_table->document());
    // The first position behind the table's last cell; Qt keeps a paragraph after each table, so
    // it exists.
    after.setPosition(m_table->lastPosition() + 1);
    m_cur = after;
    m_table = nullptr;
    m_cellMove = m_newRow = false;
    m_blockHasContent = false;
}

// Applies the paragraph's properties to the block at the cursor. It runs when the paragraph ends,
// because RTF may change them up to the \par, and before insertBlock, which moves the cursor on.
// The list kind comes from \pn, else from \ls, else from the number's text.
void Reader::finishBlockFormat()
{
    if (m_plain)
        return;  // formats only
    // Starting from the block's own format keeps the properties that are not set here.
    QTextBlockFormat bf = m_cur.blockFormat();
    bf.setAlignment(m_para.align == 1 ? Qt::AlignHCenter
                    : m_para.align == 2 ? Qt::AlignRight
                    : m_para.align == 3 ? Qt::AlignJustify
                                       : (Qt::AlignLeft | Qt::AlignAbsolute));
    bf.setLeftMargin(twipsToUnits(m_para.li));
    bf.setRightMargin(twipsToUnits(m_para.ri));
    bf.setTextIndent(twipsToUnits(m_para.fi));
    m_cur.setBlockFormat(bf);
    // The format of the paragraph mark, which also gives an empty paragraph its height. The link
    // is taken out, so it ends with its text.
    QTextCharFormat bcf = charFormat(m_st.c);
    bcf.clearProperty(QTextFormat::AnchorHref);
    bcf.clearProperty(QTextFormat::IsAnchor);
    m_cur.setBlockCharFormat(bcf);

    ListKind kind = m_para.list;
    if (kind == ListKind::None && m_para.ls > 0 && m_overrideList.contains(m_para.ls)) {
        // \ls gives a list id, and the id the number format of the list's first level. An unknown
        // id yields -1 and leaves the kind open for the test below.
        switch (m_listFormat.value(m_overrideList.value(m_para.ls), -1)) {
        case 0: kind = ListKind::Decimal; break;
        case 1: kind = ListKind::UpperRoman; break;
        case 2: kind = ListKind::LowerRoman; break;
        case 3: kind = ListKind::UpperAlpha; break;
        case 4: kind = ListKind::LowerAlpha; break;
        case 23: kind = ListKind::Bullet; break;
        default: break;
        }
    }
    if (kind == ListKind::None && m_para.listText) {
        const QString t = m_para.listTextValue.trimmed();
        if (!t.isEmpty() && t.at(0).isDigit())
            kind = ListKind::Decimal;
        else if (!t.isEmpty())
            kind = ListKind::Bullet;
    }
    // insertBlock copies the block format, list membership included, so a plain paragraph after a
    // list item must be taken out of the list.
    if (kind == ListKind::None) {
        if (m_cur.currentList())
            m_cur.currentList()->remove(m_cur.block());
        m_lastList = nullptr;
        return;
    }
    // The text around the number: as \pntxtb and \pntxta give it, else as the
    // number's own text shows it ("1)", "(a)").
    QString prefix = m_para.numberPrefix, suffix = m_para.numberSuffix;
    if (kind != ListKind::Bullet && !m_para.numberAffixes && m_para.listText) {
        const QString t = m_para.listTextValue.trimmed();
        // For "(a)" a stops at 1 and e at 2, which gives the prefix "(" and the suffix ")"; "1)"
        // gives no prefix and ")".
        qsizetype a = 0, b = t.size();
        while (a < b && !t.at(a).isLetterOrNumber())
            ++a;
        qsizetype e = a;
        while (e < b && t.at(e).isLetterOrNumber())
            ++e;
        if (e > a) {
            prefix = t.left(a);
            suffix = t.mid(e);
        } else {
            suffix = QStringLiteral(".");
        }
    } else if (kind != ListKind::Bullet && !m_para.numberAffixes) {
        suffix = QStringLiteral(".");
    }
    QTextBlock prev = m_cur.block().previous();
    // A paragraph joins the last list only when it follows directly on one of its items and looks
    // the same: equal kind, equal \ls and, for numbers, equal text around them. Otherwise a new
    // list begins.
    if (m_lastList && m_lastListKind == kind && m_lastListLs == m_para.ls && prev.isValid() && prev.textList() == m_lastList
        && (kind == ListKind::Bullet
            || (m_lastList->format().numberPrefix() == prefix && m_lastList->format().numberSuffix() == suffix))) {
        // Qt touches every paragraph of a list when one joins it: bullets, which
        // show the same on every item, go in lists of bounded length, so a long
        // list reads in linear time.
        if (kind != ListKind::Bullet || m_lastList->count() < MaxBulletRun) {
            m_lastList->add(m_cur.block());
            return;
        }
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
    // No indent from the list itself, because the block's margins already hold \li and \fi.
    lf.setIndent(0);
    if (kind != ListKind::Bullet) {
        lf.setNumberPrefix(prefix);
        lf.setNumberSuffix(suffix);
    }
    if (m_para.listStart > 1)
        lf.setProperty(ListStartProperty, m_para.listStart);
    // createList also puts the current block in the list, so the first item needs no add.
    m_lastList = m_cur.createList(lf);
    m_lastListKind = kind;
    m_lastListLs = m_para.ls;
}

// Ends a paragraph. The order matters: reach the right cell, write the waiting text, format the
// block, and only then open the next one, which starts with a copy of that format.
void Reader::paragraphBreak()
{
    if (m_st.dest != Dest::Text)
        return;
    ensureContext();
    flushText();
    finishBlockFormat();
    if (m_plain)
        *m_plain += QLatin1String("\r\n");
    else
        m_cur.insertBlock();
    m_blockHasContent = false;
    // The number's text belongs to one paragraph; the other properties stay for the next.
    m_para.listText = false;
    m_para.listTextValue.clear();
}

// Runs once a picture group has closed. It empties the collected data first, so whichever way it
// returns, nothing is left over for the next picture.
void Reader::insertPicture()
{
    if (m_hexNibble >= 0)
        m_hexNibble = -1;
    QByteArray data;
    data.swap(m_pict);
    // A group that names no known picture type is kept as wmetafile8.
    const QString kind = m_pictKind.isEmpty() ? QStringLiteral("wmetafile8") : m_pictKind;
    m_pictKind.clear();
    if (data.isEmpty())
        return;
    if (m_plain) {
        // the picture is one object character
        if (m_st.dest != Dest::Text)
            return;
        ensureContext();
        flushText();
        *m_plain += QChar(0xfffc);
        m_blockHasContent = true;
        return;
    }
    QImage img;
    if (kind == QLatin1String("pngblip") || kind == QLatin1String("jpegblip")) {
        // Decoded pictures share one budget, so a file of many huge ones
        // shows placeholders rather than exhausting memory.
        QBuffer buf(&data);
        QImageReader reader(&buf, kind == QLatin1String("pngblip") ? "PNG" : "JPEG");
        // The size comes from the header, before any decoding. A picture of 10000 by 10000 counts
        // as 400000000 bytes and fits the starting budget of 536870912; one that does not fit is
        // never decoded.
        const QSize size = reader.size();
        const qint64 bytes = qint64(qMax(0, size.width())) * qMax(0, size.height()) * 4;
        if (size.isValid() && bytes <= m_pictureBudget) {
            img = reader.read();
            if (!img.isNull())
                m_pictureBudget -= img.sizeInBytes();
        }
    }
    // The goal size wins: 1440 twips are 96 units. Without it the image's pixels count, and with
    // neither the side is 64 units.
    double w = m_picwGoal > 0 ? twipsToUnits(m_picwGoal) : (img.isNull() ? 0 : img.width());
    double h = m_pichGoal > 0 ? twipsToUnits(m_pichGoal) : (img.isNull() ? 0 : img.height());
    if (w <= 0)
        w = img.isNull() ? 64 : img.width();
    if (h <= 0)
        h = img.isNull() ? 64 : img.height();
    // A width of 96 units at \picscalex50 becomes 48. Scales outside 1 to 1000 percent are brought
    // to the nearest limit.
    w = qBound(1.0, w * qBound(1, m_scaleX, 1000) / 100.0, double(MaxPictUnits));
    h = qBound(1.0, h * qBound(1, m_scaleY, 1000) / 100.0, double(MaxPictUnits));
    if (img.isNull()) {
        // Shown as a framed box; the data goes back out unchanged.
        img = QImage(qBound(1, int(w), 128), qBound(1, int(h), 128), QImage::Format_ARGB32);
        img.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter p(&img);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, img.width() - 1, img.height() - 1);
        p.drawLine(0, 0, img.width() - 1, img.height() - 1);
        p.drawLine(0, img.height() - 1, img.width() - 1, 0);
    }
    if (m_st.dest != Dest::Text)
        return;
    ensureContext();
    flushText();
    const QString name = QStringLiteral("rtfpict:%1").arg(pictCounter.fetchAndAddRelaxed(1));
    m_cur.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    QTextImageFormat f;
    // Merged first, so the picture carries the link, protection and offset of the text around it,
    // and the image settings below are put on top.
    f.merge(charFormat(m_st.c));
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    f.setProperty(PictDataProperty, data);
    f.setProperty(PictKindProperty, kind);
    f.setProperty(PictWidthProperty, m_picw);
    f.setProperty(PictHeightProperty, m_pich);
    // Where the file gave no goal, the shown size stands in for it: 64 units are stored as 960
    // twips.
    f.setProperty(PictWGoalProperty, m_picwGoal > 0 ? m_picwGoal : unitsToTwips(w));
    f.setProperty(PictHGoalProperty, m_pichGoal > 0 ? m_pichGoal : unitsToTwips(h));
    m_cur.insertImage(f);
    m_blockHasContent = true;
}

// Gives the target of a HYPERLINK instruction, quoted or bare, with or without \l in front:
// HYPERLINK "a.htm" yields a.htm. Any other field yields an empty string, and \fldrslt then makes
// no link.
QString hyperlinkTarget(const QString& instruction)
{
    static const QRegularExpression re(QStringLiteral("^\\s*HYPERLINK\\s+(?:\\\\l\\s+)?(?:\"([^\"]*)\"(?=\\s|$)|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// A control word that stands for one character of body text.
struct Special { QLatin1String word; char16_t ch; };
constexpr Special specials[] = {
    {QLatin1String("emdash"), 0x2014}, {QLatin1String("endash"), 0x2013}, {QLatin1String("emspace"), 0x2003}, {QLatin1String("enspace"), 0x2002},
    {QLatin1String("qmspace"), 0x2005}, {QLatin1String("bullet"), 0x2022}, {QLatin1String("lquote"), 0x2018}, {QLatin1String("rquote"), 0x2019},
    {QLatin1String("ldblquote"), 0x201C}, {QLatin1String("rdblquote"), 0x201D}, {QLatin1String("zwj"), 0x200D}, {QLatin1String("zwnj"), 0x200C},
    {QLatin1String("zwbo"), 0x200B}, {QLatin1String("ltrmark"), 0x200E}, {QLatin1String("rtlmark"), 0x200F},
};

// Destinations whose content is never text of the body.
constexpr QLatin1String skipped[] = {
    QLatin1String("stylesheet"), QLatin1String("info"), QLatin1String("header"), QLatin1String("headerl"), QLatin1String("headerr"), QLatin1String("headerf"), QLatin1String("footer"), QLatin1String("footerl"),
    QLatin1String("footerr"), QLatin1String("footerf"), QLatin1String("footnote"), QLatin1String("annotation"), QLatin1String("revtbl"), QLatin1String("rsidtbl"), QLatin1String("pgdsctbl"), QLatin1String("filetbl"), QLatin1String("xmlnstbl"), QLatin1String("author"), QLatin1String("operator"), QLatin1String("title"),
    QLatin1String("subject"), QLatin1String("keywords"), QLatin1String("comment"), QLatin1String("doccomm"), QLatin1String("nonshppict"), QLatin1String("objdata"), QLatin1String("datastore"),
    QLatin1String("themedata"), QLatin1String("colorschememapping"), QLatin1String("latentstyles"), QLatin1String("generator"), QLatin1String("bkmkstart"), QLatin1String("bkmkend"),
    QLatin1String("fldtype"), QLatin1String("template"), QLatin1String("txe"), QLatin1String("xe"), QLatin1String("tc"), QLatin1String("private"), QLatin1String("shpinst"), QLatin1String("shptxt"), QLatin1String("sp"), QLatin1String("sn"), QLatin1String("sv"),
    QLatin1String("nonesttables"), QLatin1String("atnid"), QLatin1String("atnauthor"), QLatin1String("atrfstart"), QLatin1String("atrfend"), QLatin1String("expandedcolortbl"), QLatin1String("nesttableprops"),
    QLatin1String("pnseclvl"), QLatin1String("mmathPr"), QLatin1String("ftnsep"), QLatin1String("ftnsepc"), QLatin1String("aftnsep"), QLatin1String("aftnsepc"), QLatin1String("picprop"), QLatin1String("blipuid"),
    QLatin1String("userprops"), QLatin1String("docvar"), QLatin1String("falt"), QLatin1String("panose"), QLatin1String("fname"), QLatin1String("wgrffmtfilter"), QLatin1String("listpicture"),
};

// The whole word must match, in lower case as RTF writes it; \headerx, for one, is not skipped.
bool isSkipped(QStringView w)
{
    for (QLatin1String s : skipped)
        if (w == s)
            return true;
    return false;
}

// Destinations that carry on with their content after \*.
bool isKnownStarred(QStringView w)
{
    // A destination meant to be read after \* must be listed here as well as in controlWord, which
    // otherwise skips the group before it looks at the word.
    return w == QLatin1String("shppict") || w == QLatin1String("fldinst") || w == QLatin1String("pn") || w == QLatin1String("pntxtb") || w == QLatin1String("pntxta")
        || w == QLatin1String("listtext") || w == QLatin1String("pict") || w == QLatin1String("ud") || w == QLatin1String("upr")
        || w == QLatin1String("listtable") || w == QLatin1String("listoverridetable");
}

// Acts on one control word; param is 0 when none was given. The order of the tests is essential:
// \bin and \* hold in every destination, then each header or picture destination takes its own
// words and returns, so that the long list at the end sees body text only.
void Reader::controlWord(QStringView w, bool hasParam, int param)
{
    // The bytes of \binN are data in every destination, never RTF.
    if (w == QLatin1String("bin")) {
        m_groupStart = m_skipNextDestWord = false;
        if (!hasParam || param <= 0)
            return;
        // A count larger than the rest of the input is cut to what is there.
        const qsizetype n = qMin<qsizetype>(param, m_in.size() - m_pos);
        if (m_st.dest == Dest::Pict && m_pict.size() + n <= MaxPictBytes) {
            for (qsizetype i = 0; i < n; ++i)
                m_pict.append(char(m_in.at(m_pos + i).unicode() & 0xff));
        }
        // The data is passed over even when it is not kept, since a brace byte in it would
        // otherwise open or close a group.
        m_pos += n;
        return;
    }
    // Only the first word of a group can open it, so the flag is read once and cleared for the
    // words that follow.
    const bool atGroupStart = m_groupStart;
    m_groupStart = false;
    if (m_skipNextDestWord) {
        m_skipNextDestWord = false;
        if (!isKnownStarred(w)) {
            // The destination stays Skip until the group's closing brace restores the outer one.
            m_st.dest = Dest::Skip;
            return;
        }
    }
    if (m_st.dest == Dest::Skip)
        return;

    // Text words that count as one fallback character are handled below.
    if (w == QLatin1String("u")) {
        flushBytes();
        if (inFallback())
            return;
        int v = param;
        if (v < 0)
            v += 65536;
        if (v < 0 || v > 0xffff)
            v = 0xfffd;
        const QChar c = QChar(char16_t(v));
        if (m_st.dest == Dest::FontTable) {
            flushFontBytes();
            m_fontName += c;
        } else {
            appendChar(c);
        }
        m_skipFallback = qBound(0, m_st.uc, 16);
        return;
    }
    if (w == QLatin1String("uc")) { m_st.uc = hasParam ? qBound(0, param, 16) : 1; return; }

    // Anything else ends a fallback.
    m_skipFallback = 0;

    if (m_st.dest == Dest::FontTable) {
        // Looking the font up creates its entry, so it exists even if no name follows.
        if (w == QLatin1String("f")) { m_fontEntry = param; m_fonts[param]; m_fontName.clear(); m_fontBytes.clear(); }
        else if (w == QLatin1String("fcharset") && m_fontEntry >= 0) m_fonts[m_fontEntry].charset = param;
        else if (w == QLatin1String("cpg") && m_fontEntry >= 0) m_fonts[m_fontEntry].codepage = param;
        else if (isSkipped(w) && atGroupStart) m_st.dest = Dest::Skip;
        return;
    }
    if (m_st.dest == Dest::ColorTable) {
        if (w == QLatin1String("red")) { m_red = qBound(0, param, 255); m_colorSet = true; }
        else if (w == QLatin1String("green")) { m_green = qBound(0, param, 255); m_colorSet = true; }
        else if (w == QLatin1String("blue")) { m_blue = qBound(0, param, 255); m_colorSet = true; }
        return;
    }
    if (m_st.dest == Dest::Pict) {
        if (w == QLatin1String("pngblip") || w == QLatin1String("jpegblip") || w == QLatin1String("wmetafile") || w == QLatin1String("emfblip")
            || w == QLatin1String("macpict") || w == QLatin1String("dibitmap") || w == QLatin1String("wbitmap") || w == QLatin1String("pmmetafile"))
            m_pictKind = w == QLatin1String("wmetafile") ? QStringLiteral("wmetafile%1").arg(hasParam ? param : 8) : w.toString();
        else if (w == QLatin1String("picw")) m_picw = param;
        else if (w == QLatin1String("pich")) m_pich = param;
        else if (w == QLatin1String("picwgoal")) m_picwGoal = param;
        else if (w == QLatin1String("pichgoal")) m_pichGoal = param;
        else if (w == QLatin1String("picscalex")) m_scaleX = param;
        else if (w == QLatin1String("picscaley")) m_scaleY = param;
        else if (isSkipped(w) && atGroupStart) m_st.dest = Dest::Skip;
        return;
    }
    if (m_st.dest == Dest::ListTable) {
        // Only the first level's format is kept. The id comes after the levels, so by then it is
        // known: \levelnfc0 and then \listid7 store 7 -> 0.
        if (w == QLatin1String("list")) { m_levels = 0; m_firstNfc = -1; }
        else if (w == QLatin1String("listlevel")) ++m_levels;
        else if (w == QLatin1String("levelnfc") && m_levels == 1) m_firstNfc = param;
        else if (w == QLatin1String("listid") && m_levels > 0 && m_listFormat.size() < 10000) m_listFormat[param] = m_firstNfc;
        return;
    }
    if (m_st.dest == Dest::ListOverride) {
        // The id comes first and \ls second: \listid7\ls1 stores 1 -> 7, so a paragraph with \ls1
        // takes the format of list 7.
        if (w == QLatin1String("listid")) m_pendingListId = param;
        else if (w == QLatin1String("ls") && m_overrideList.size() < 10000) m_overrideList[param] = m_pendingListId;
        return;
    }
    if (m_st.dest == Dest::Pn || m_st.dest == Dest::PnTextBefore || m_st.dest == Dest::PnTextAfter) {
        // These set the paragraph state, which no brace restores, so the kind lasts after the \pn
        // group. \pnlvlbody yields to any kind already given.
        if (w == QLatin1String("pnlvlblt")) m_para.list = ListKind::Bullet;
        else if (w == QLatin1String("pndec")) m_para.list = ListKind::Decimal;
        else if (w == QLatin1String("pnlcltr")) m_para.list = ListKind::LowerAlpha;
        else if (w == QLatin1String("pnucltr")) m_para.list = ListKind::UpperAlpha;
        else if (w == QLatin1String("pnlcrm")) m_para.list = ListKind::LowerRoman;
        else if (w == QLatin1String("pnucrm")) m_para.list = ListKind::UpperRoman;
        else if (w == QLatin1String("pnlvlbody") && m_para.list == ListKind::None) m_para.list = ListKind::Decimal;
        else if (w == QLatin1String("pnstart")) m_para.listStart = qBound(0, param, 32767);
        else if (w == QLatin1String("pntxtb")) m_st.dest = Dest::PnTextBefore;
        else if (w == QLatin1String("pntxta")) m_st.dest = Dest::PnTextAfter;
        return;
    }

    // Destinations
    if (atGroupStart || w == QLatin1String("pict") || w == QLatin1String("fldinst") || w == QLatin1String("fldrslt")) {
        if (w == QLatin1String("fonttbl")) { m_st.dest = Dest::FontTable; m_fontEntry = -1; m_fontName.clear(); m_fontBytes.clear(); return; }
        if (w == QLatin1String("colortbl")) { m_st.dest = Dest::ColorTable; m_colors.clear(); m_red = m_green = m_blue = 0; m_colorSet = false; return; }
        if (w == QLatin1String("pict")) {
            // Text before the picture is written first, and the fields below are cleared so that
            // no size or scale of the last picture is taken over.
            flushText();
            m_st.dest = Dest::Pict;
            m_pict.clear(); m_pictKind.clear(); m_hexNibble = -1;
            m_picw = m_pich = m_picwGoal = m_pichGoal = 0; m_scaleX = m_scaleY = 100;
            return;
        }
        if (w == QLatin1String("field")) {
            flushText();
            m_fields.push_back(Field{});
            // Set in the state, so the groups of the instruction and the result inside this one
            // inherit it.
            m_st.field = int(m_fields.size()) - 1;
            return;
        }
        if (w == QLatin1String("fldinst")) { m_st.dest = Dest::FldInst; return; }
        if (w == QLatin1String("fldrslt")) {
            if (m_st.field >= 0 && m_st.field < int(m_fields.size())) {
                // The instruction's group comes before the result, so its text is complete here.
                const QString target = hyperlinkTarget(m_fields[size_t(m_st.field)].instruction);
                if (!target.isEmpty() && m_links.size() < 100000) {
                    m_links.push_back(target);
                    // Held in this group's character state: the link covers the result's text and
                    // ends at its brace.
                    m_st.c.link = int(m_links.size()) - 1;
                }
            }
            return;
        }
        if (w == QLatin1String("pntext") || w == QLatin1String("listtext")) { flushText(); m_st.dest = Dest::ListText; m_para.listText = true; m_para.listTextValue.clear(); return; }
        if (w == QLatin1String("pn")) {
            // A new definition replaces the whole of the last one, so the kind and the text around
            // the number start empty.
            m_st.dest = Dest::Pn;
            m_para.list = ListKind::None;
            m_para.numberAffixes = false;
            m_para.numberPrefix.clear();
            m_para.numberSuffix.clear();
            return;
        }
        if (w == QLatin1String("listtable")) { m_st.dest = Dest::ListTable; return; }
        if (w == QLatin1String("listoverridetable")) { m_st.dest = Dest::ListOverride; return; }
        if (isSkipped(w)) { m_st.dest = Dest::Skip; return; }
    }
    if (m_st.dest == Dest::ListText || m_st.dest == Dest::FldInst) {
        // formatting inside these groups does not matter
        if (w == QLatin1String("tab") && m_st.dest == Dest::FldInst)
            appendChar(u' ');
        return;
    }

    CharState& c = m_st.c;
    // A word without a number switches on, as \b does; \b0 switches off.
    const bool on = !hasParam || param != 0;
    // Paragraph and special characters
    if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page")) { paragraphBreak(); return; }
    // A line break inside the paragraph; appendPlain writes it as CR LF, like a paragraph's end.
    if (w == QLatin1String("line")) { flushBytes(); appendChar(QChar(0x2028)); return; }
    if (w == QLatin1String("tab")) { flushBytes(); appendChar(u'\t'); return; }
    if (w == QLatin1String("cell") || w == QLatin1String("nestcell")) {
        // Nested tables are not built: their cells run on as text in the outer cell, with a space
        // between.
        if (w == QLatin1String("nestcell")) { flushBytes(); appendChar(u' '); return; }
        if (m_st.dest != Dest::Text) return;
        // \cell alone is enough to place the content in a table, even where \intbl was left out.
        m_para.intbl = true;
        // An empty cell needs this as well: it carries out the move left by the \cell before, so
        // blank cells keep their place in the row.
        ensureContext();
        flushText();
        finishBlockFormat();
        ++m_col;
        m_cellMove = true;
        return;
    }
    if (w == QLatin1String("row")) {
        if (m_table) {
            // The first row fixes the columns, later rows only fill theirs up. With m_newRow set
            // no cell has come since the last \row, so there is nothing to finish.
            if (m_row == 0 && !m_newRow)
                endFirstRow();
            else if (!m_newRow)
                spanLastCell();
            m_cellMove = false; m_newRow = true; m_col = 0;
        }
        // each row opens with \intbl again: text after the last \row is outside
        m_para.intbl = false;
        return;
    }
    if (w == QLatin1String("nestrow")) return;
    // Only the row definition starts over. The open table goes on, as each of its rows may have a
    // \trowd of its own.
    if (w == QLatin1String("trowd")) { m_rowCells = 0; m_cellx.clear(); return; }
    if (w == QLatin1String("cellx")) {
        ++m_rowCells;
        if (m_cellx.size() < 256)
            m_cellx.push_back(qBound(-31680, param, 31680));
        return;
    }
    if (w == QLatin1String("intbl")) { m_para.intbl = true; return; }
    if (w == QLatin1String("itap")) { if (param == 0) m_para.intbl = false; return; }
    for (const Special& s : specials) {
        if (w == s.word) {
            flushBytes();
            if (!inFallback())
                appendChar(QChar(s.ch));
            return;
        }
    }
    // Paragraph formats
    if (w == QLatin1String("pard")) {
        // With intbl off, text that follows leaves the table unless a new \intbl comes first.
        m_para.align = 0; m_para.li = m_para.ri = m_para.fi = 0; m_para.intbl = false;
        m_para.list = ListKind::None; m_para.listStart = 1; m_para.ls = 0;
        m_para.listText = false; m_para.listTextValue.clear();
        m_para.numberAffixes = false; m_para.numberPrefix.clear(); m_para.numberSuffix.clear();
        return;
    }
    if (w == QLatin1String("ql")) { m_para.align = 0; return; }
    if (w == QLatin1String("qc")) { m_para.align = 1; return; }
    if (w == QLatin1String("qr")) { m_para.align = 2; return; }
    if (w == QLatin1String("qj")) { m_para.align = 3; return; }
    if (w == QLatin1String("li")) { m_para.li = qBound(-31680, param, 31680); return; }
    if (w == QLatin1String("ri")) { m_para.ri = qBound(-31680, param, 31680); return; }
    if (w == QLatin1String("fi")) { m_para.fi = qBound(-31680, param, 31680); return; }
    if (w == QLatin1String("ls")) { m_para.ls = param; return; }
    // The level is ignored: items at every depth take the number format of the list's first level.
    if (w == QLatin1String("ilvl")) return;

    // Character formats
    flushBytes();
    if (w == QLatin1String("plain")) {
        // The link comes from the field around the text, not from its formatting, so \plain must
        // not end it.
        const int link = c.link;
        c = CharState{};
        c.link = link;
        return;
    }
    if (w == QLatin1String("b")) { c.bold = on; return; }
    if (w == QLatin1String("i")) { c.italic = on; return; }
    // Qt's format holds just on or off here, so the underline styles all become the plain one.
    if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") || w == QLatin1String("ulw") || w == QLatin1String("ulth") || w == QLatin1String("uldash")) { c.underline = on; return; }
    if (w == QLatin1String("ulnone")) { c.underline = false; return; }
    if (w == QLatin1String("strike") || w == QLatin1String("striked")) { c.strike = on; return; }
    if (w == QLatin1String("super")) { c.vert = 1; return; }
    if (w == QLatin1String("sub")) { c.vert = -1; return; }
    if (w == QLatin1String("nosupersub")) { c.vert = 0; return; }
    if (w == QLatin1String("up")) { c.offset = hasParam ? qBound(-1584, param, 1584) * 10 : 60; return; }
    if (w == QLatin1String("dn")) { c.offset = -(hasParam ? qBound(-1584, param, 1584) : 6) * 10; return; }
    // Half points again: \fs20 is 10 points. A missing, zero or negative size gives 24, the
    // default 12 points.
    if (w == QLatin1String("fs")) { c.size = hasParam && param > 0 ? qBound(2, param, 3276) : 24; return; }
    if (w == QLatin1String("f")) { c.font = param; return; }
    if (w == QLatin1String("cf")) { c.color = param; return; }
    if (w == QLatin1String("highlight") || w == QLatin1String("cb")) { c.highlight = param; return; }
    if (w == QLatin1String("protect")) { c.protect = on; return; }
    if (w == QLatin1String("v")) { c.hidden = on; return; }
    if (w == QLatin1String("deff")) { m_defFont = param; return; }
    if (w == QLatin1String("ansicpg")) { if (param > 0) m_ansiCp = param; return; }
}

// Acts on a backslash followed by a character that is neither a letter nor an apostrophe. Each
// symbol but \* ends the chance for a destination word to open the group.
void Reader::controlSymbol(QChar c)
{
    if (c == u'*') {
        // the destination word that follows still opens the group
        m_skipNextDestWord = true;
        return;
    }
    m_groupStart = false;
    m_skipNextDestWord = false;
    if (m_st.dest == Dest::Skip)
        return;
    switch (c.unicode()) {
    // An escaped backslash or brace is ordinary text and can also be the second byte of a pair, so
    // it takes the same way as a plain character.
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
    // A backslash at the end of a line means \par.
    case '\r': case '\n':
        if (m_st.dest == Dest::Text)
            paragraphBreak();
        return;
    case '\t':
        textChar(m_st.dest == Dest::FldInst ? u' ' : u'\t');
        return;
    default:
        // \" and the other symbols stand for the character itself
        if (c == u'"')
            textChar(c);
        return;
    }
}

// The main loop. Each turn takes one item from the input: a brace, a control word, a hex byte, a
// symbol or a single character. m_pos moves past the item before it is handled, so controlWord
// finds it at the data of \binN.
bool Reader::run()
{
    const qsizetype n = m_in.size();
    const QChar* s = m_in.constData();
    while (m_pos < n && !m_needsDocument) {
        const QChar ch = s[m_pos];
        const char16_t u = ch.unicode();
        if (u == '{') {
            ++m_pos;
            m_skipFallback = 0;
            pushGroup();
            continue;
        }
        if (u == '}') {
            ++m_pos;
            popGroup();
            m_groupStart = false;
            continue;
        }
        if (u == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            const QChar c = s[m_pos];
            if (c.unicode() < 128 && std::isalpha(c.unicode())) {
                const qsizetype start = m_pos;
                while (m_pos < n && s[m_pos].unicode() < 128 && std::isalpha(s[m_pos].unicode()))
                    ++m_pos;
                // All the letters are consumed but at most 32 are kept; no word known here is that
                // long, so a cut word matches none.
                const QStringView word = QStringView(m_in).mid(start, qMin<qsizetype>(m_pos - start, 32));
                bool neg = false, hasParam = false;
                qint64 value = 0;
                // A minus sign belongs to the word only with a digit behind it; otherwise it stays
                // in the input as text.
                if (m_pos < n && s[m_pos] == u'-' && m_pos + 1 < n && s[m_pos + 1].isDigit()) {
                    neg = true;
                    ++m_pos;
                }
                while (m_pos < n && s[m_pos].unicode() >= '0' && s[m_pos].unicode() <= '9') {
                    hasParam = true;
                    // Past this size further digits are consumed but not counted, so the number
                    // cannot overflow; the bound below then brings it into int.
                    if (value < 100000000000LL)
                        value = value * 10 + (s[m_pos].unicode() - '0');
                    ++m_pos;
                }
                if (neg)
                    value = -value;
                value = qBound<qint64>(-2147483647LL, value, 2147483647LL);
                // One space ends the word and is part of it; a second space is text.
                if (m_pos < n && s[m_pos] == u' ')
                    ++m_pos;
                controlWord(word, hasParam, int(value));
                continue;
            }
            if (c == u'\'') {
                ++m_pos;
                m_groupStart = false;
                m_skipNextDestWord = false;
                int v = 0, digits = 0;
                while (digits < 2 && m_pos < n) {
                    if (s[m_pos].unicode() >= 128 || !std::isxdigit(s[m_pos].unicode()))
                        break;
                    const char16_t x = s[m_pos].unicode();
                    // For \'e9 the e gives 14 and the 9 gives 14 * 16 + 9 = 233. Setting bit 0x20
                    // makes A to F lower case first.
                    v = v * 16 + (x <= '9' ? x - '0' : (x | 0x20) - 'a' + 10);
                    ++m_pos;
                    ++digits;
                }
                if (m_st.dest == Dest::Skip || m_st.dest == Dest::ColorTable)
                    continue;
                // The four characters of \'hh count as one in a fallback.
                if (inFallback())
                    continue;
                byteChar(uint8_t(v));
                continue;
            }
            ++m_pos;
            // An escaped symbol also counts as one. A backslash before a line end uses up its
            // count too but still breaks the paragraph.
            if (inFallback() && c != u'\r' && c != u'\n')
                continue;
            controlSymbol(c);
            continue;
        }
        ++m_pos;
        m_groupStart = false;
        if (m_st.dest == Dest::Skip)
            continue;
        if (m_st.dest == Dest::Pict) {
            int d = -1;
            if (u >= '0' && u <= '9') d = u - '0';
            else if (u >= 'a' && u <= 'f') d = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F') d = u - 'A' + 10;
            if (d < 0)
                continue;
            // Two digits make a byte: 4 and then D give 4 * 16 + 13 = 77. Other characters between
            // them, line breaks included, are passed over without losing the first digit.
            if (m_hexNibble < 0) {
                m_hexNibble = d;
            } else {
                if (m_pict.size() < MaxPictBytes)
                    m_pict.append(char(m_hexNibble * 16 + d));
                m_hexNibble = -1;
            }
            continue;
        }
        // Line breaks in the file only wrap the RTF; a paragraph ends at \par.
        if (u == '\r' || u == '\n' || u == 0)
            continue;
        if (u == '\t') {
            // in a field's instruction a tab only separates, as \tab does there
            if (!inFallback()) { flushBytes(); appendChar(m_st.dest == Dest::FldInst ? u' ' : u'\t'); }
            continue;
        }
        if (u < 0x20)
            continue;
        textChar(ch);
    }
    if (m_needsDocument)
        return false;
    finishDocument();
    // Asked again because the last flush can itself be the one that meets the table.
    return !m_needsDocument;
}

// Finishes what no \par has closed: the last run of text, an open table with its spare rows, and
// the format of the last paragraph.
void Reader::finishDocument()
{
    flushText();
    if (m_table)
        leaveTable();
    finishBlockFormat();
}

void readInto(const QString& rtf, QTextCursor& cursor)
{
    // The result can be ignored, as run fails only in text-only mode.
    Reader r(rtf, cursor);
    (void)r.run();
}

} // namespace

// Replaces the whole content of doc. It does not test for RTF: any other text would go through the
// parser, lose its line breaks and have its braces and backslashes read as markup.
void readRtf(const QString& rtf, QTextDocument* doc)
{
    doc->clear();
    QTextCursor c(doc);
    // One edit block around the parse makes the many insertions a single change, so the document
    // is not laid out again after each.
    c.beginEditBlock();
    readInto(rtf, c);
    c.endEditBlock();
}

// Gives the text that a RichTextModel would show for this input, without building a document where
// that can be avoided.
QString plainTextOf(const QString& rtf)
{
    QString out;
    if (!looksLikeRtf(rtf)) {
        // as setText keeps it: every kind of line end is one break
        Reader r(QString(), &out);
        r.appendPlainText(rtf);
        return out;
    }
    // Only a first guess at the size, to spare repeated growth; the string still grows if needed.
    out.reserve(rtf.size() / 4);
    Reader r(rtf, &out);
    if (r.run())
        return out;
    // A table was met: the partial string is dropped and the input read again from the start into
    // a real document.
    RichTextModel m;
    m.setTextRTF(rtf);
    return m.Text();
}

// A text fragment carries only the names of its pictures, while the images are resources of their
// document. Without this copy the inserted text would refer to pictures its new document does not
// have.
void copyPictures(const QTextDocument& from, QTextDocument* to)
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

void readRtf(const QByteArray& rtf, QTextDocument* doc)
{
    // Latin-1 keeps each byte's value as a character, which textChar turns back into a byte and
    // decodes by the font in effect.
    readRtf(QString::fromLatin1(rtf), doc);
}

// Reads into a document of its own first, because the parser sets the format and list of the
// paragraph its cursor is in and would change the one around the insertion point.
void insertRtf(const QString& rtf, QTextCursor& cursor)
{
    TextDocument tmp;
    // Runs whose font has no name take the document's default font, so it has to be the target's
    // before reading begins.
    tmp.setDefaultFont(cursor.document()->defaultFont());
    QTextCursor tc(&tmp);
    readInto(rtf, tc);
    // Done before the insertion, so the images are there when the new text is first laid out.
    copyPictures(tmp, cursor.document());
    cursor.insertFragment(QTextDocumentFragment(&tmp));
}

} // namespace rtf
