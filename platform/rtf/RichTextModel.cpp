#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/TextDocument.h"
#include "platform/FileWriting.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QAbstractTextDocumentLayout>
#include <QAtomicInt>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>

namespace rtf {

// Red goes in the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. The alpha
// value is dropped.
qint32 toBgr(const QColor& c)
{
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The inverse of toBgr; bits above the low 24 are ignored, and the colour comes out opaque.
QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

namespace {
// Shared by all models in the program, so pasted pictures get different names across documents
// too. Pictures are looked up by name, and a repeated name would put one picture in another's
// place.
QAtomicInt pastedCounter;
const char* const rtfMime = "text/rtf";
const char* const rtfMimeAlt = "application/rtf";
} // namespace

namespace {
// The layout of a box without a view: it lays nothing out (Qt's own lays the
// whole document out again after each change) but makes the document report
// where it changed, which keeps the positions in step.
class ChangeOnlyLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    // Questions about geometry get empty answers, so hit testing and drawing on this document need
    // attachView first. FormatRange does not depend on it, as it lays out a clone.
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return QSizeF(); }
    QRectF frameBoundingRect(QTextFrame*) const override { return QRectF(); }
    QRectF blockBoundingRect(const QTextBlock&) const override { return QRectF(); }
    void documentChanged(int, int, int) override {}
};
} // namespace

void RichTextModel::attachView()
{
    // The view lays the document out with Qt's own layout, made anew when none is set.
    if (dynamic_cast<ChangeOnlyLayout*>(m_doc->documentLayout()))
        m_doc->setDocumentLayout(nullptr);
}

// The document copy that FormatRange lays out, with the key it was made for. The copy is used
// again while target, width and revision all match, so printing many pages costs one layout. The
// page height is not part of the key because it only decides where lines are cut.
struct RichTextModel::LayoutCache {
    std::unique_ptr<QTextDocument> doc;
    QPaintDevice* target = nullptr;
    qreal width = 0;
    quint64 revision = 0;
};

// m_cur is built from m_doc, so m_doc has to stay declared before it in the class.
RichTextModel::RichTextModel(QObject* parent)
    : QObject(parent), m_doc(new TextDocument(this)), m_cur(m_doc)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    m_doc->setDefaultFont(f);
    m_doc->setUndoRedoEnabled(true);
    // A document tells where it changed only once it has a layout.
    m_doc->setDocumentLayout(new ChangeOnlyLayout(m_doc));
    // Qt sends contentsChange ahead of contentsChanged, so the break list and the cached text
    // already fit the new document when listeners of Change ask for positions.
    connect(m_doc, &QTextDocument::contentsChange, this, &RichTextModel::noteChange);
    connect(m_doc, &QTextDocument::contentsChanged, this, [this] {
        ++m_revision;
        Q_EMIT Change();
    });
}

// Defined here, where LayoutCache is a complete type, as destroying m_layout needs it.
RichTextModel::~RichTextModel() = default;

// ---- Positions --------------------------------------------------------------

void RichTextModel::rebuildMap() const
{
    // Const callers reach this through the position functions, so the scan of the whole text
    // happens at most once until the map is marked dirty again.
    if (!m_mapDirty)
        return;
    const QString raw = m_doc->toRawText();
    m_breaks.clear();
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (isBreakChar(raw.at(i)))
            m_breaks.push_back(int(i));
    // characterCount includes the final paragraph separator, which the raw text leaves out;
    // length() takes it off again.
    m_mapLength = m_doc->characterCount();
    m_mapDirty = false;
}

// The breaks follow each change of the document: those in the removed range
// go, those after it move, the added range is scanned. A change whose figures
// do not add up to the document's new length has the map rebuilt.
void RichTextModel::noteChange(int position, int removed, int added)
{
    // A dirty map will be rebuilt from scratch, so there is nothing to patch; the cached text has
    // to go stale with it, since patching needs valid box positions.
    if (m_mapDirty) {
        m_textDirty = true;
        return;
    }
    const int count = m_doc->characterCount();
    if (position < 0 || removed < 0 || added < 0 || count - m_mapLength != added - removed || position + added > count) {
        m_mapDirty = true;
        m_textDirty = true;
        return;
    }
    // The cached text is patched where it changed, so long edit sequences stay linear.
    int textFrom = -1, textTo = -1;
    // The old box range must be worked out before m_breaks is touched below, because m_text still
    // has the old layout of characters.
    if (!m_textDirty) {
        textFrom = toBoxPosition(position);
        textTo = toBoxPosition(position + removed);
    }
    // With position 10, 3 characters removed and 5 added, breaks at 10 to 12 are erased and one at
    // 13 moves to 15.
    const int delta = added - removed;
    auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), position);
    auto last = std::lower_bound(first, m_breaks.end(), position + removed);
    first = m_breaks.erase(first, last);
    for (auto it = first; it != m_breaks.end(); ++it)
        *it += delta;
    std::vector<int> found;
    // Qt may count the final paragraph separator in the added range; it is no break of the text,
    // so the scan stops before it.
    const int end = qMin(position + added, count - 1);
    for (int i = position; i < end; ++i)
        if (isBreakChar(m_doc->characterAt(i)))
            found.push_back(i);
    // The new breaks go in where the old ones were erased. All of them lie between the neighbours
    // left and right, so the list stays sorted, as the binary searches need.
    m_breaks.insert(first, found.begin(), found.end());
    m_mapLength = count;
    // A range that reaches past the cached text cannot be patched, so Text() will build the string
    // again.
    if (textFrom < 0 || textTo > m_text.size()) {
        m_textDirty = true;
        return;
    }
    QString added_;
    added_.reserve(qMax(0, end - position) + int(found.size()));
    for (int i = position; i < end; ++i) {
        const QChar c = m_doc->characterAt(i);
        if (isBreakChar(c))
            added_ += QLatin1String("\r\n");
        else
            added_ += c;
    }
    m_text.replace(textFrom, textTo - textFrom, added_);
    // A last check: a patched string whose length disagrees with the break list is thrown away at
    // the next Text().
    if (m_text.size() != length())
        m_textDirty = true;
}

// Adds one for each break before the position. In "ab", break, "cd" the break is at 2, so 2 stays
// 2 and 3, the start of "cd", becomes 4.
int RichTextModel::toBoxPosition(int docPos) const
{
    rebuildMap();
    const auto n = std::lower_bound(m_breaks.begin(), m_breaks.end(), docPos) - m_breaks.begin();
    return docPos + int(n);
}

// Inverse of toBoxPosition. A position between CR and LF has no match in the document and lands
// after the break: in "ab", break, "cd", box 2 gives 2, while box 3 and box 4 both give 3. Values
// out of range are held to the document's start or end.
int RichTextModel::toDocPosition(int boxPos) const
{
    rebuildMap();
    if (boxPos <= 0)
        return 0;
    // k = breaks lying wholly before boxPos: break i sits at box break_i + i and
    // break_i + i + 1.
    size_t lo = 0, hi = m_breaks.size();
    // Break positions rise strictly, so break_i + i + 1 rises too and the search can halve the
    // range. It ends with lo as the number of breaks to take off.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (m_breaks[mid] + int(mid) + 1 < boxPos)
            lo = mid + 1;
        else
            hi = mid;
    }
    int d = boxPos - int(lo);
    return qMin(d, m_doc->characterCount() - 1);
}

int RichTextModel::length() const
{
    rebuildMap();
    return m_mapLength - 1 + int(m_breaks.size());
}

QString RichTextModel::boxText(int docFrom, int docTo) const
{
    // A fresh cache is sliced. With a stale one just the asked range is converted, so reading a
    // small selection after an edit does not build the whole text.
    if (!m_textDirty) {
        const int a = toBoxPosition(docFrom);
        const int b = toBoxPosition(docTo);
        return m_text.mid(a, b - a);
    }
    QTextCursor c(m_doc);
    c.setPosition(qBound(0, docFrom, m_doc->characterCount() - 1));
    c.setPosition(qBound(0, docTo, m_doc->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString raw = c.selectedText();
    QString out;
    out.reserve(raw.size());
    for (QChar ch : raw) {
        if (isBreakChar(ch))
            out += QLatin1String("\r\n");
        else
            out += ch;
    }
    return out;
}

// Takes document positions, not box positions. The anchor may lie after the position, which keeps
// a selection made backwards; both are held to the last valid caret place, one less than
// characterCount.
void RichTextModel::setSelectionDoc(int anchor, int position)
{
    const int last = m_doc->characterCount() - 1;
    m_cur.setPosition(qBound(0, anchor, last));
    m_cur.setPosition(qBound(0, position, last), QTextCursor::KeepAnchor);
    selectionChanged();
    Q_EMIT cursorReset();
}

void RichTextModel::selectionChanged()
{
    Q_EMIT SelChange();
}

// The view is the source here, so cursorReset is not sent back to it. An unchanged anchor and
// position return early: SelChange stays quiet, and m_cur keeps a format set at the caret for the
// next typing.
void RichTextModel::setCursorFromView(const QTextCursor& c)
{
    if (c.anchor() == m_cur.anchor() && c.position() == m_cur.position())
        return;
    m_cur = c;
    selectionChanged();
}

int RichTextModel::SelStart() const
{
    return toBoxPosition(m_cur.selectionStart());
}

// Measured in box characters, so a selected break adds two.
int RichTextModel::SelLength() const
{
    return toBoxPosition(m_cur.selectionEnd()) - toBoxPosition(m_cur.selectionStart());
}

// Drops any selection and leaves a caret, so a length has to be set after the start, as select()
// does.
void RichTextModel::setSelStart(int start)
{
    const int d = toDocPosition(qBound(0, start, length()));
    setSelectionDoc(d, d);
}

// Keeps the start and moves the end; a negative length counts as 0 and a long one stops at the end
// of the text.
void RichTextModel::setSelLength(int len)
{
    const int s = SelStart();
    const int want = qBound(s, s + qMax(0, len), length());
    // An end between CR and LF comes back before the CR: the break is taken whole or not at all.
    int e = toDocPosition(want);
    if (toBoxPosition(e) > want)
        e = qMax(m_cur.selectionStart(), e - 1);
    setSelectionDoc(m_cur.selectionStart(), e);
}

void RichTextModel::select(int start, int len)
{
    setSelStart(start);
    setSelLength(len);
}

// ---- Content ------------------------------------------------------------------

QString RichTextModel::TextRTF() const
{
    return writeRtf(m_doc);
}

void RichTextModel::setTextRTF(const QString& rtf)
{
    // Frees the printing copy of the old content before the new one is read.
    FormatRangeDone();
    if (looksLikeRtf(rtf)) {
        const bool undo = m_doc->isUndoRedoEnabled();
        // Switching undo off also empties the undo history, so after RTF is loaded there is
        // nothing to go back to. Plain text, which goes through setText, stays an undoable step.
        m_doc->setUndoRedoEnabled(false);
        readRtf(rtf, m_doc);
        m_doc->setUndoRedoEnabled(undo);
    } else {
        setText(rtf);
        return;
    }
    setSelectionDoc(0, 0);
}

// Builds the whole text with CR LF breaks on first use after the cache went stale; until then
// noteChange patches it in place.
QString RichTextModel::Text() const
{
    if (m_textDirty) {
        const QString raw = m_doc->toRawText();
        m_text.clear();
        m_text.reserve(raw.size() + raw.size() / 16);
        for (QChar c : raw) {
            if (isBreakChar(c))
                m_text += QLatin1String("\r\n");
            else
                m_text += c;
        }
        m_textDirty = false;
    }
    return m_text;
}

namespace {
QString normalizeBreaks(QString t)
{
    // The pair has to be replaced before the lone CR, or one CR LF would turn into two breaks.
    // "a", CR LF, "b", CR, "c" comes out with two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}
} // namespace

// Replaces everything, yet the new text keeps the look of the old first character, less any link
// on it. Paragraph formatting and list membership are reset.
void RichTextModel::setText(const QString& text)
{
    QTextCursor c(m_doc);
    c.setPosition(0);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // Read before the text is removed, as the character that carries the format is then gone.
    QTextCharFormat f = c.charFormat();
    f.clearProperty(QTextFormat::IsAnchor);
    f.clearProperty(QTextFormat::AnchorHref);
    c.select(QTextCursor::Document);
    // One edit block makes the replacement a single undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    // Removing the text leaves one paragraph behind, which could still be a list item and give the
    // new text a bullet.
    if (c.currentList())
        c.currentList()->remove(c.block());
    c.insertText(normalizeBreaks(text), f);
    c.endEditBlock();
    setSelectionDoc(0, 0);
}

QString RichTextModel::SelText() const
{
    return boxText(m_cur.selectionStart(), m_cur.selectionEnd());
}

void RichTextModel::setSelText(const QString& text)
{
    // The format of the first selected character, or at a caret what typing would take.
    QTextCharFormat f;
    if (m_cur.hasSelection()) {
        QTextCursor c(m_doc);
        c.setPosition(m_cur.selectionStart());
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        f = c.charFormat();
    } else {
        f = m_cur.charFormat();
    }
    if (f.isImageFormat())
        f = QTextCharFormat(f);
    // When a picture was selected, its format marks the character as an image and holds its name,
    // size and data. Without clearing these the typed text would be inserted as a picture too.
    f.clearProperty(QTextFormat::ObjectType);
    f.clearProperty(QTextFormat::ImageName);
    f.clearProperty(QTextFormat::ImageWidth);
    f.clearProperty(QTextFormat::ImageHeight);
    f.clearProperty(PictDataProperty);
    f.clearProperty(PictKindProperty);
    m_cur.beginEditBlock();
    m_cur.removeSelectedText();
    m_cur.insertText(normalizeBreaks(text), f);
    m_cur.endEditBlock();
    selectionChanged();
    Q_EMIT cursorReset();
}

QString RichTextModel::SelRTF() const
{
    return writeRtf(m_doc, m_cur.selectionStart(), m_cur.selectionEnd());
}

void RichTextModel::setSelRTF(const QString& rtf)
{
    m_cur.beginEditBlock();
    m_cur.removeSelectedText();
    if (looksLikeRtf(rtf)) {
        // The RTF is read into a document of its own, so the insert takes over finished content
        // and m_doc sees one edit. The default font is copied first, so that text without a font
        // of its own reads the same.
        TextDocument tmp;
        tmp.setDefaultFont(m_doc->defaultFont());
        readRtf(rtf, &tmp);
        // True when the last paragraph is empty, its length of 1 being just the separator, and is
        // not a table cell. RTF holding "a" and a paragraph end gives two blocks and needs no
        // extra break; "a" alone gives one block and gets one.
        const bool endsWithBreak = tmp.blockCount() > 1 && tmp.lastBlock().length() == 1
                                   && !QTextCursor(tmp.lastBlock()).currentTable();
        // The fragment refers to its pictures by name, so they have to be in m_doc before the
        // insert.
        copyPictures(tmp, m_doc);
        m_cur.insertFragment(QTextDocumentFragment(&tmp));
        // The control ends an inserted fragment with a paragraph end.
        if (!endsWithBreak)
            m_cur.insertBlock();
    } else {
        m_cur.insertText(normalizeBreaks(rtf));
    }
    m_cur.endEditBlock();
    selectionChanged();
    Q_EMIT cursorReset();
}

// ---- Formats ----------------------------------------------------------------------

QVariant RichTextModel::charAttribute(const std::function<QVariant(const QTextCharFormat&)>& get) const
{
    if (!m_cur.hasSelection())
        return get(m_cur.charFormat());
    const int s = m_cur.selectionStart(), e = m_cur.selectionEnd();
    QVariant value;
    bool first = true;
    for (QTextBlock b = m_doc->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Keeps to the runs that overlap the selection; one that merely touches its start or
            // end has no say.
            if (fr.position() + fr.length() <= s || fr.position() >= e)
                continue;
            const QVariant v = get(fr.charFormat());
            if (first) {
                value = v;
                first = false;
            } else if (v != value) {
                return QVariant();
            }
        }
    }
    // A selection of breaks only reads as the format at its start.
    if (first) {
        QTextCursor c(m_doc);
        c.setPosition(s);
        return get(c.charFormat());
    }
    return value;
}

// Reads a paragraph property, with null for a mixed selection. The first paragraph counts even
// when nothing is selected, while one that starts exactly at the selection's end is left out, the
// same rule as in forEachBlock.
QVariant RichTextModel::blockAttribute(const std::function<QVariant(const QTextBlock&)>& get) const
{
    const int s = m_cur.selectionStart(), e = m_cur.selectionEnd();
    QVariant value;
    bool first = true;
    for (QTextBlock b = m_doc->findBlock(s); b.isValid() && (first || b.position() < e); b = b.next()) {
        const QVariant v = get(b);
        if (first) {
            value = v;
            first = false;
        } else if (v != value) {
            return QVariant();
        }
    }
    return value;
}

// Merging touches just the properties set in f, so making text bold leaves its colour and font
// alone. Without a selection the document does not change: m_cur keeps the format for what is
// typed next.
void RichTextModel::mergeChar(const QTextCharFormat& f)
{
    m_cur.mergeCharFormat(f);
    Q_EMIT cursorReset();
}

// Calls f with a cursor at the start of each paragraph, without a selection, inside one undo step.
// The end is read beforehand, so f may change formats but must not insert or remove text.
void RichTextModel::forEachBlock(const std::function<void(QTextCursor&)>& f)
{
    const int s = m_cur.selectionStart(), e = m_cur.selectionEnd();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    // the paragraphs the selection touches; one that it only reaches the start of is not
    const QTextBlock first = m_doc->findBlock(s);
    for (QTextBlock b = first; b.isValid() && (b == first || b.position() < e); b = b.next()) {
        c.setPosition(b.position());
        f(c);
    }
    c.endEditBlock();
}

// DemiBold and heavier weights read as bold, though setSelBold itself writes Bold or Normal.
QVariant RichTextModel::SelBold() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.fontWeight() >= QFont::DemiBold); });
}
void RichTextModel::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}
QVariant RichTextModel::SelItalic() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.fontItalic()); });
}
void RichTextModel::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}
QVariant RichTextModel::SelUnderline() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.fontUnderline()); });
}
void RichTextModel::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}
QVariant RichTextModel::SelStrikeThru() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.fontStrikeOut()); });
}
void RichTextModel::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}
QVariant RichTextModel::SelColor() const
{
    return charAttribute([](const QTextCharFormat& f) {
        // the automatic colour reads as black, as the control's window text
        return QVariant(f.foreground().style() == Qt::NoBrush ? 0 : toBgr(f.foreground().color()));
    });
}
void RichTextModel::setSelColor(qint32 bgr)
{
    // A system colour (the high bit set, as the window text colour is given)
    // is the automatic colour: the text follows the box's own.
    if (bgr < 0) {
        QTextCursor c = m_cur;
        c.beginEditBlock();
        for (QTextBlock b = m_doc->findBlock(c.selectionStart()); b.isValid() && b.position() <= c.selectionEnd(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const int from = qMax(fr.position(), c.selectionStart());
                const int to = qMin(fr.position() + fr.length(), c.selectionEnd());
                // For a run from 0 to 10 and a selection from 4 to 20 the piece is 4 to 10. At a
                // bare caret no piece is left, and the branch below sets the typing format
                // instead.
                if (to <= from)
                    continue;
                QTextCharFormat f = fr.charFormat();
                // A merge can add or replace a property but not take one away, so each run gets
                // its own full format back without the colour.
                f.clearForeground();
                QTextCursor piece(m_doc);
                piece.setPosition(from);
                piece.setPosition(to, QTextCursor::KeepAnchor);
                piece.setCharFormat(f);
            }
        }
        c.endEditBlock();
        if (!m_cur.hasSelection()) {
            QTextCharFormat f = m_cur.charFormat();
            f.clearForeground();
            m_cur.setCharFormat(f);
        }
        Q_EMIT cursorReset();
        return;
    }
    QTextCharFormat f;
    f.setForeground(fromBgr(bgr));
    mergeChar(f);
}
QVariant RichTextModel::SelFontName() const
{
    const QString def = m_doc->defaultFont().family();
    return charAttribute([def](const QTextCharFormat& f) {
        // A run without a font of its own reads as the document's default, as does the size in
        // SelFontSize.
        const QStringList fam = f.fontFamilies().toStringList();
        return QVariant(fam.isEmpty() ? def : fam.first());
    });
}
void RichTextModel::setSelFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeChar(f);
}
QVariant RichTextModel::SelFontSize() const
{
    const double def = m_doc->defaultFont().pointSizeF();
    return charAttribute([def](const QTextCharFormat& f) {
        return QVariant(f.fontPointSize() > 0 ? f.fontPointSize() : def);
    });
}
void RichTextModel::setSelFontSize(double points)
{
    // Sizes above 0 and up to 1638 are accepted; anything else raises error 380 before the text is
    // touched.
    if (points <= 0 || points > 1638)
        vb::RaiseRuntime(380);
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
}
QVariant RichTextModel::SelCharOffset() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.intProperty(CharOffsetProperty)); });
}
void RichTextModel::setSelCharOffset(int twips)
{
    // Through the baseline, so the text keeps its size; per fragment, as the
    // offset is a share of each fragment's own size.
    const QVariant size = SelFontSize();
    const double pt = size.isNull() ? m_doc->defaultFont().pointSizeF() : size.toDouble();
    QTextCharFormat f;
    f.setProperty(CharOffsetProperty, twips);
    // Qt takes the offset in percent of the font size: 60 twips are 3 points, which at 12 points
    // is 25. The twips themselves are kept in CharOffsetProperty, so SelCharOffset reads back the
    // exact value.
    f.setBaselineOffset(twips / 20.0 / (pt > 0 ? pt : 12.0) * 100.0);
    mergeChar(f);
}
QVariant RichTextModel::SelProtected() const
{
    return charAttribute([](const QTextCharFormat& f) { return QVariant(f.boolProperty(ProtectedProperty)); });
}
void RichTextModel::setSelProtected(bool on)
{
    QTextCharFormat f;
    f.setProperty(ProtectedProperty, on);
    mergeChar(f);
}

QVariant RichTextModel::SelAlignment() const
{
    return blockAttribute([](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        int v = rtfLeft;
        if (a & Qt::AlignHCenter) v = rtfCenter;
        else if (a & Qt::AlignJustify) v = rtfJustify;
        else if (a & Qt::AlignRight) v = rtfRight;
        return QVariant(v);
    });
}
void RichTextModel::setSelAlignment(int alignment)
{
    // AlignAbsolute keeps left and right as given; without it Qt swaps them in paragraphs that run
    // right to left.
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignAbsolute;
    if (alignment == rtfRight) a = Qt::AlignRight | Qt::AlignAbsolute;
    else if (alignment == rtfCenter) a = Qt::AlignHCenter;
    else if (alignment == rtfJustify) a = Qt::AlignJustify;
    else if (alignment != rtfLeft) vb::RaiseRuntime(380);
    forEachBlock([a](QTextCursor& c) {
        QTextBlockFormat f;
        f.setAlignment(a);
        c.mergeBlockFormat(f);
    });
}
// Numbered lists read as false; just the three bullet styles count.
QVariant RichTextModel::SelBullet() const
{
    return blockAttribute([](const QTextBlock& b) {
        const QTextList* l = b.textList();
        const auto st = l ? l->format().style() : QTextListFormat::ListStyleUndefined;
        return QVariant(st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle
                        || st == QTextListFormat::ListSquare);
    });
}
// Switching on gathers the selected paragraphs in one new disc list: the first creates it, the
// others join it. Switching off takes each paragraph out of its list but leaves its margins.
void RichTextModel::setSelBullet(bool on)
{
    QTextList* list = nullptr;
    forEachBlock([&](QTextCursor& c) {
        QTextBlock b = c.block();
        if (!on) {
            if (QTextList* l = b.textList())
                l->remove(b);
            QTextBlockFormat f = c.blockFormat();
            // QTextList::remove adds the list's own indent to the paragraph, so it is set back to
            // 0.
            f.setIndent(0);
            c.setBlockFormat(f);
            return;
        }
        if (b.textList() && b.textList() == list)
            return;
        if (!list) {
            QTextBlockFormat bf = c.blockFormat();
            // A paragraph without margins gets a hanging indent of 360 twips: text at 360, bullet
            // at 0. Margins that are already set are respected.
            if (bf.leftMargin() == 0 && bf.textIndent() == 0) {
                bf.setLeftMargin(twipsToUnits(360));
                bf.setTextIndent(twipsToUnits(-360));
                c.setBlockFormat(bf);
            }
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // The margins alone place the bullet; a list indent would push it further in.
            lf.setIndent(0);
            list = c.createList(lf);
        } else {
            if (QTextList* l = b.textList())
                l->remove(b);
            // Takes over the first item's margins so that all bullets line up; the paragraph's own
            // format is replaced.
            c.setBlockFormat(list->item(0).blockFormat());
            list->add(c.block());
        }
    });
}
// The indent is where the first line starts, which Qt holds as left margin plus text indent. A
// margin of 720 twips with a text indent of -360 reads as 360.
QVariant RichTextModel::SelIndent() const
{
    return blockAttribute([](const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        return QVariant(unitsToTwips(f.leftMargin() + f.textIndent()));
    });
}
// Moves the first line and keeps the hang. With a hang of 360, an indent of 1000 gives a left
// margin of 1360, while the text indent stays at -360.
void RichTextModel::setSelIndent(int twips)
{
    forEachBlock([twips](QTextCursor& c) {
        QTextBlockFormat f = c.blockFormat();
        const int hanging = -unitsToTwips(f.textIndent());
        f.setLeftMargin(twipsToUnits(twips + hanging));
        c.setBlockFormat(f);
    });
}
QVariant RichTextModel::SelHangingIndent() const
{
    return blockAttribute([](const QTextBlock& b) { return QVariant(-unitsToTwips(b.blockFormat().textIndent())); });
}
// Keeps the first line in place and moves the lines below it. With an indent of 360, a hang of 200
// gives a left margin of 560 and a text indent of -200.
void RichTextModel::setSelHangingIndent(int twips)
{
    forEachBlock([twips](QTextCursor& c) {
        QTextBlockFormat f = c.blockFormat();
        const int indent = unitsToTwips(f.leftMargin() + f.textIndent());
        f.setLeftMargin(twipsToUnits(indent + twips));
        f.setTextIndent(twipsToUnits(-twips));
        c.setBlockFormat(f);
    });
}
QVariant RichTextModel::SelRightIndent() const
{
    return blockAttribute([](const QTextBlock& b) { return QVariant(unitsToTwips(b.blockFormat().rightMargin())); });
}
void RichTextModel::setSelRightIndent(int twips)
{
    forEachBlock([twips](QTextCursor& c) {
        QTextBlockFormat f;
        f.setRightMargin(twipsToUnits(twips));
        c.mergeBlockFormat(f);
    });
}

// ---- Find ---------------------------------------------------------------------------

int RichTextModel::Find(const QString& text, int start, int end, int options)
{
    const QString& all = Text();
    const int len = int(all.size());
    if (text.isEmpty())
        return -1;
    start = qBound(0, start, len);
    const int stop = end < 0 || end > len ? len : end;
    const Qt::CaseSensitivity cs = (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype at = start;
    while (true) {
        at = all.indexOf(text, at, cs);
        // The whole match has to lie before stop; one that starts inside and runs over is no hit.
        if (at < 0 || at + text.size() > stop)
            return -1;
        if (!(options & rtfWholeWord))
            break;
        // Neighbours are looked at even outside start and end. Searching "cat" as a whole word in
        // "concat cat" rejects position 3, as an "n" stands before it, and finds 7.
        const bool before = at == 0 || !isWord(all.at(at - 1));
        const bool after = at + text.size() >= len || !isWord(all.at(at + text.size()));
        if (before && after)
            break;
        ++at;
    }
    setSelectionDoc(toDocPosition(int(at)), toDocPosition(int(at + text.size())));
    return int(at);
}

// ---- Files ------------------------------------------------------------------------------

void RichTextModel::LoadFile(const QString& path, int type)
{
    QFile f(path);
    if (!f.exists())
        vb::RaiseRuntime(53);
    if (!f.open(QIODevice::ReadOnly))
        vb::RaiseRuntime(75);
    const QByteArray data = f.readAll();
    // A file asked for as RTF that does not look like RTF is loaded as plain text instead of
    // failing.
    if (type == rtfRTF && looksLikeRtf(data)) {
        // Latin-1 turns each byte into the character of the same number, so the RTF reader gets
        // the file's bytes unchanged.
        setTextRTF(QString::fromLatin1(data));
    } else {
        setText(vb::FromCp1252(data));
    }
}

// Any type other than rtfText writes RTF. A failed write raises error 75.
void RichTextModel::SaveFile(const QString& path, int type) const
{
    // The writer gives only ASCII, so the RTF's bytes are its characters.
    const QByteArray data = type == rtfText ? vb::ToCp1252(Text()) : TextRTF().toLatin1();
    if (!platform::WriteFileWhole(path, data))
        vb::RaiseRuntime(75);
}

// ---- Editing --------------------------------------------------------------------------

QMimeData* RichTextModel::selectionMime() const
{
    auto* m = new QMimeData;
    const QByteArray rtf = SelRTF().toLatin1();
    m->setData(QLatin1String(rtfMime), rtf);
    m->setData(QLatin1String(rtfMimeAlt), rtf);
    m->setText(SelText());
    // a lone picture also goes out as an image
    if (m_cur.selectionEnd() - m_cur.selectionStart() == 1) {
        QTextCursor c(m_doc);
        // A cursor reports the format of the character before it, so it has to stand after the
        // picture.
        c.setPosition(m_cur.selectionEnd());
        const QTextCharFormat f = c.charFormat();
        if (f.isImageFormat()) {
            const QVariant img = m_doc->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
            if (img.canConvert<QImage>())
                m->setImageData(img);
        }
    }
    return m;
}

void RichTextModel::copy() const
{
    // Without a selection the clipboard keeps what it has.
    if (!m_cur.hasSelection())
        return;
    QGuiApplication::clipboard()->setMimeData(selectionMime());
}

void RichTextModel::cut()
{
    if (!m_cur.hasSelection())
        return;
    // Copying comes first, since the removal empties the selection.
    copy();
    m_cur.removeSelectedText();
    selectionChanged();
    Q_EMIT cursorReset();
}

bool RichTextModel::canPasteMime(const QMimeData* m)
{
    return m && (m->hasFormat(QLatin1String(rtfMime)) || m->hasFormat(QLatin1String(rtfMimeAlt))
                 || m->hasImage() || m->hasHtml() || m->hasText());
}

bool RichTextModel::canPaste() const
{
    return canPasteMime(QGuiApplication::clipboard()->mimeData());
}

void RichTextModel::paste()
{
    pasteMime(QGuiApplication::clipboard()->mimeData());
}

void RichTextModel::pasteMime(const QMimeData* m)
{
    if (!m)
        return;
    // The first format present wins, from RTF down to plain text. When the first RTF name yields
    // no data the second is tried.
    if (m->hasFormat(QLatin1String(rtfMime)) || m->hasFormat(QLatin1String(rtfMimeAlt))) {
        QByteArray data = m->data(QLatin1String(rtfMime));
        if (data.isEmpty())
            data = m->data(QLatin1String(rtfMimeAlt));
        m_cur.beginEditBlock();
        // Removed by hand before insertRtf; Qt's own insert calls in the other branches replace a
        // selection by themselves.
        m_cur.removeSelectedText();
        insertRtf(QString::fromLatin1(data), m_cur);
        m_cur.endEditBlock();
    } else if (m->hasImage()) {
        // insertPicture sends the signals itself, so the return avoids sending them twice.
        insertPicture(qvariant_cast<QImage>(m->imageData()));
        return;
    } else if (m->hasHtml()) {
        m_cur.insertFragment(QTextDocumentFragment::fromHtml(m->html(), m_doc));
    } else if (m->hasText()) {
        m_cur.insertText(normalizeBreaks(m->text()));
    }
    selectionChanged();
    Q_EMIT cursorReset();
}

void RichTextModel::insertPicture(const QImage& image)
{
    if (image.isNull())
        return;
    const QString name = QStringLiteral("rtfpaste:%1").arg(pastedCounter.fetchAndAddRelaxed(1));
    // The image format holds just a name, so the picture has to be registered under it before the
    // insert.
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.merge(m_cur.charFormat());
    // Name and size are set after the merge, or those of a neighbouring picture, taken from the
    // caret's format, would win.
    f.setName(name);
    // at 96 dpi, as the screen shows it
    const double sx = image.dotsPerMeterX() > 0 ? 96.0 / (image.dotsPerMeterX() * 0.0254) : 1.0;
    const double sy = image.dotsPerMeterY() > 0 ? 96.0 / (image.dotsPerMeterY() * 0.0254) : 1.0;
    f.setWidth(image.width() * sx);
    f.setHeight(image.height() * sy);
    m_cur.insertImage(f);
    selectionChanged();
    Q_EMIT cursorReset();
}

// Removes the selection, not the whole text.
void RichTextModel::clear()
{
    m_cur.removeSelectedText();
    selectionChanged();
    Q_EMIT cursorReset();
}

void RichTextModel::undo()
{
    // Passing m_cur lets Qt move it to the place of the undone edit, so the selection has to be
    // announced again.
    m_doc->undo(&m_cur);
    selectionChanged();
    Q_EMIT cursorReset();
}

void RichTextModel::redo()
{
    m_doc->redo(&m_cur);
    selectionChanged();
    Q_EMIT cursorReset();
}

bool RichTextModel::canUndo() const { return m_doc->isUndoAvailable(); }
bool RichTextModel::canRedo() const { return m_doc->isRedoAvailable(); }

// ---- Protection ------------------------------------------------------------------------

bool RichTextModel::isRangeProtected(int from, int to) const
{
    if (to <= from)
        return false;
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() <= from || fr.position() >= to)
                continue;
            if (fr.charFormat().boolProperty(ProtectedProperty))
                return true;
        }
    }
    return false;
}

// With characters 3 to 5 protected, a caret at 3 or 6 may type, as one neighbour is free, but 4
// and 5 may not. At the very start or end of the text there is one neighbour, and it alone
// decides. A selection must hold no protected character.
bool RichTextModel::canTypeAt(const QTextCursor& c) const
{
    if (c.hasSelection())
        return !isRangeProtected(c.selectionStart(), c.selectionEnd());
    // Typing at a caret between two protected characters would change the protected run.
    const int p = c.position();
    const int last = m_doc->characterCount() - 1;
    const bool before = p > 0 && isRangeProtected(p - 1, p);
    const bool after = p < last && isRangeProtected(p, p + 1);
    if (p == 0)
        return !after;
    if (p >= last)
        return !before;
    return !(before && after);
}

// ---- Links -------------------------------------------------------------------------------

std::vector<RichTextModel::LinkRange> RichTextModel::links() const
{
    static const QRegularExpression re(
        QStringLiteral("\\b(?:(?:https?|ftp|file|news|gopher|telnet)://|mailto:|www\\.)[^\\s<>\"{}|\\\\^`\\x{2028}\\x{fffc}]+"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<LinkRange> out;
    const QString& t = Text();
    for (auto it = re.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        QString s = m.captured(0);
        // Punctuation at the end belongs to the sentence, not to the address: one followed by ")."
        // loses both characters. The start does not move, so the shortened length still fits.
        while (!s.isEmpty() && QStringLiteral(".,;:!?)]'").contains(s.back()))
            s.chop(1);
        out.push_back({int(m.capturedStart(0)), int(s.size()), s});
    }
    // hyperlink fields whose shown text is not an address
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.charFormat().isAnchor() || fr.charFormat().anchorHref().isEmpty())
                continue;
            const int s = toBoxPosition(fr.position());
            // A field that shows its address was found by the pattern already and must not be
            // listed twice.
            const bool covered = std::any_of(out.begin(), out.end(), [s](const LinkRange& l) {
                return s >= l.start && s < l.start + l.length;
            });
            if (!covered)
                out.push_back({s, toBoxPosition(fr.position() + fr.length()) - s, fr.text()});
        }
    }
    std::sort(out.begin(), out.end(), [](const LinkRange& a, const LinkRange& b) { return a.start < b.start; });
    return out;
}

RichTextModel::LinkRange RichTextModel::linkAt(int position) const
{
    for (const LinkRange& l : links())
        if (position >= l.start && position < l.start + l.length)
            return l;
    // A length of 0 tells the caller that no link is there.
    return {position, 0, QString()};
}

QString RichTextModel::textRange(int start, int end) const
{
    const QString& t = Text();
    start = qBound(0, start, int(t.size()));
    // A negative end means the end of the text; an end before start is raised to start and gives
    // an empty string.
    end = end < 0 ? int(t.size()) : qBound(start, end, int(t.size()));
    return t.mid(start, end - start);
}

void RichTextModel::notifyLinkDoubleClick(int position)
{
    const LinkRange l = linkAt(position);
    if (l.length > 0)
        Q_EMIT Link(l.start, l.start + l.length, l.text);
}

// ---- Page layout ------------------------------------------------------------------------------

void RichTextModel::FormatRangeDone()
{
    m_layout.reset();
}

// Lays out text from charFrom and fits as many whole lines as textRect holds, drawing them if
// render is set. The result is the box position where the next page starts, so a caller passes it
// back as charFrom until it reaches charTo. Rectangles are in twips, 1440 to the inch; a negative
// charFrom frees the cached layout.
int RichTextModel::FormatRange(QPainter* painter, QPaintDevice* target, int charFrom, int charTo,
                               const QRect& textRect, const QRect& pageRect, bool render)
{
    Q_UNUSED(pageRect);
    if (charFrom < 0) {
        FormatRangeDone();
        return 0;
    }
    const int len = length();
    if (charTo < 0 || charTo > len)
        charTo = len;
    if (charFrom >= charTo)
        return charTo;
    if (!target && painter)
        target = painter->device();
    const double tdx = target ? target->logicalDpiX() : 96.0;
    const double tdy = target ? target->logicalDpiY() : 96.0;
    // The layout works in the target's dots: 8640 twips at 600 dpi are 3600.
    const qreal width = textRect.width() * tdx / 1440.0;
    const qreal height = textRect.height() * tdy / 1440.0;
    if (width <= 0 || height <= 0)
        return charFrom;

    if (!m_layout || m_layout->target != target || m_layout->width != width || m_layout->revision != m_revision) {
        m_layout = std::make_unique<LayoutCache>();
        // All scaling is done on the clone, so m_doc and its undo history stay untouched. The
        // clone also gets Qt's own layout, which a box without a view does not have.
        m_layout->doc.reset(m_doc->clone());
        QTextDocument* d = m_layout->doc.get();
        // Lengths held in 96-dpi units scale to the target; fonts follow its dpi.
        const double k = tdx / 96.0;
        if (k != 1.0) {
            QTextCursor c(d);
            c.beginEditBlock();
            for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
                c.setPosition(b.position());
                QTextBlockFormat bf = b.blockFormat();
                bf.setLeftMargin(bf.leftMargin() * k);
                bf.setRightMargin(bf.rightMargin() * k);
                bf.setTextIndent(bf.textIndent() * k);
                c.setBlockFormat(bf);
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fr = it.fragment();
                    if (!fr.charFormat().isImageFormat())
                        continue;
                    QTextImageFormat f = fr.charFormat().toImageFormat();
                    if (f.width() > 0) f.setWidth(f.width() * k);
                    if (f.height() > 0) f.setHeight(f.height() * tdy / 96.0);
                    QTextCursor ic(d);
                    ic.setPosition(fr.position());
                    ic.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
                    ic.setCharFormat(f);
                }
            }
            c.endEditBlock();
        }
        if (target)
            d->documentLayout()->setPaintDevice(target);
        d->setDocumentMargin(0);
        // One endless page keeps Qt from breaking pages itself; the loop below cuts between lines.
        // The margin is 0 so that the text gets the full width.
        d->setPageSize(QSizeF(width, 1e9));
        m_layout->target = target;
        m_layout->width = width;
        m_layout->revision = m_revision;
    }
    QTextDocument* d = m_layout->doc.get();
    QAbstractTextDocumentLayout* lay = d->documentLayout();
    // Scaling changes formats and not characters, so positions in m_doc hold in the clone as well.
    const int docFrom = toDocPosition(charFrom);
    const int docTo = toDocPosition(charTo);

    QTextBlock b = d->findBlock(docFrom);
    qreal top = -1;
    qreal cut = -1;
    int next = -1;
    bool firstLine = true;
    for (; b.isValid() && next < 0; b = b.next()) {
        if (b.position() >= docTo && !firstLine)
            break;
        // Qt lays out lazily; asking for the rectangle makes sure the block has its lines before
        // they are counted.
        const QRectF br = lay->blockBoundingRect(b);
        QTextLayout* tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const int lineStart = b.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // Skips lines that end before the range starts. Empty lines are exempt, as their end
            // equals their start and an empty first paragraph would get lost.
            if (lineEnd <= docFrom && line.textLength() > 0 && firstLine)
                continue;
            if (lineStart >= docTo && !firstLine) {
                next = docTo;
                break;
            }
            const qreal lt = br.top() + line.y();
            const qreal lb = lt + line.height();
            // The first line is accepted even when it is taller than the page. Otherwise such a
            // line would never fit and a caller's page loop would not advance.
            if (firstLine) {
                top = lt;
                firstLine = false;
            } else if (lb - top > height) {
                // With a height of 1000 and lines of 300, the fourth line would end at 1200, so it
                // opens the next page and the cut is at 900. The floor of docFrom + 1 makes each
                // page move forward.
                next = qMax(lineStart, docFrom + 1);
                cut = lt;
                break;
            }
            cut = lb;
        }
    }
    if (next < 0)
        next = docTo;
    if (top < 0)
        top = 0;

    if (render && painter) {
        QPaintDevice* dev = painter->device();
        const double pdx = dev ? dev->logicalDpiX() : tdx;
        const double pdy = dev ? dev->logicalDpiY() : tdy;
        painter->save();
        painter->translate(textRect.left() * pdx / 1440.0, textRect.top() * pdy / 1440.0);
        // The painter's device may differ from the target, as when a printer's layout is shown on
        // screen: 96 over 600 dpi scales by 0.16. The offset before this is in the painter's dots
        // and the one after it in layout units, so their order matters.
        painter->scale(pdx / tdx, pdy / tdy);
        painter->translate(0, -top);
        const QRectF clip(0, top, width, qMax<qreal>(0, cut - top));
        // Intersecting keeps a clip that the caller has set.
        painter->setClipRect(clip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Blocks that only touch the range stay undrawn: a PDF keeps clipped text,
        // and its readers would find the neighbouring pages' lines.
        ctx.clip = clip.adjusted(0, 0.5, 0, -0.5);
        // Text with the automatic colour follows the palette, which on a dark desktop could be
        // light; on the page it is drawn black.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        lay->draw(painter, ctx);
        painter->restore();
    }
    // A charTo between CR and LF maps to the place after the break, one box character too far, so
    // the result is held to charTo.
    return qMin(toBoxPosition(next), charTo);
}

} // namespace rtf
