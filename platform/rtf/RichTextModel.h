#pragma once
// The rich-text box without a widget: a QTextDocument with the box's members.
// Positions count over the plain text, in which a paragraph break is CR LF
// (two positions that a selection takes only as a whole). Members reading a
// format over a mixed selection give a null QVariant. A box with no view is the
// hidden work area many windows keep; platform/ui/RichTextBox is its view.
#include <QObject>
#include <QRect>
#include <QString>
#include <QTextCursor>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QMimeData;
class QPaintDevice;
class QPainter;
class QTextCharFormat;
class QTextDocument;

namespace rtf {

// Find options, as the box's constants.
enum FindOptions { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };
// File types of LoadFile and SaveFile.
enum FileType { rtfRTF = 0, rtfText = 1 };
// Alignments of SelAlignment.
enum Alignment { rtfLeft = 0, rtfRight = 1, rtfCenter = 2, rtfJustify = 3 };

class RichTextModel : public QObject {
    Q_OBJECT
public:
    explicit RichTextModel(QObject* parent = nullptr);
    ~RichTextModel() override;

    QTextDocument* document() const { return m_doc; }
    // A view is about to show the document: it gets a layout that lays it out.
    void attachView();

    // ---- Content
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);  // a text that is not RTF loads as plain text
    QString Text() const;
    void setText(const QString& text);
    int length() const;                   // Len(Text)

    // ---- Selection (positions over Text)
    int SelStart() const;
    void setSelStart(int start);          // a start inside a CR LF moves past it; length becomes 0
    int SelLength() const;
    void setSelLength(int length);        // an end inside a CR LF comes back before it
    void select(int start, int length);
    QString SelText() const;
    void setSelText(const QString& text); // takes the character format at the selection's start
    QString SelRTF() const;
    void setSelRTF(const QString& rtf);   // the fragment, then a paragraph end

    QVariant SelBold() const;
    void setSelBold(bool on);
    QVariant SelItalic() const;
    void setSelItalic(bool on);
    QVariant SelUnderline() const;
    void setSelUnderline(bool on);
    QVariant SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    QVariant SelColor() const;            // 0x00BBGGRR
    void setSelColor(qint32 bgr);         // a negative (system) colour is the automatic one
    QVariant SelFontName() const;
    void setSelFontName(const QString& name);
    QVariant SelFontSize() const;         // points
    void setSelFontSize(double points);
    QVariant SelCharOffset() const;       // twips
    void setSelCharOffset(int twips);
    QVariant SelProtected() const;
    void setSelProtected(bool on);
    QVariant SelAlignment() const;        // rtfLeft, rtfRight, rtfCenter, rtfJustify
    void setSelAlignment(int alignment);
    QVariant SelBullet() const;
    void setSelBullet(bool on);
    QVariant SelIndent() const;           // twips, first line from the left margin
    void setSelIndent(int twips);
    QVariant SelHangingIndent() const;    // twips, later lines from the first
    void setSelHangingIndent(int twips);
    QVariant SelRightIndent() const;      // twips
    void setSelRightIndent(int twips);

    // ---- Find: the position of the match (which becomes the selection) or -1.
    // start and end are positions over Text; end -1 is the end of the text.
    int Find(const QString& text, int start = 0, int end = -1, int options = 0);

    // ---- Files (raise run-time errors 53 and 75 as the control did)
    void LoadFile(const QString& path, int type = rtfRTF);
    void SaveFile(const QString& path, int type = rtfRTF) const;

    // ---- Editing
    void cut();
    void copy() const;
    void paste();                          // from the system clipboard
    void pasteMime(const QMimeData* mime); // the same without the clipboard
    bool canPaste() const;
    static bool canPasteMime(const QMimeData* mime);
    void insertPicture(const QImage& image); // at the selection
    void clear();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    QMimeData* selectionMime() const;     // what copy puts on the clipboard

    // ---- Protection: typing cannot change protected text; members can.
    bool isRangeProtected(int docFrom, int docTo) const;  // document positions
    bool canTypeAt(const QTextCursor& c) const;

    // ---- Links: web addresses found in the text (and hyperlink fields).
    struct LinkRange { int start = 0; int length = 0; QString text; };
    std::vector<LinkRange> links() const;
    // The link containing the position, or one of length 0.
    LinkRange linkAt(int position) const;
    QString textRange(int start, int end) const;
    void notifyLinkDoubleClick(int position);  // emits Link when position is on one

    // ---- Page layout for printing, preview and certificates.
    // Lays the text from charFrom out in textRect (twips, relative to the page's
    // top-left), measured on `target`'s metrics, and draws it with `painter`
    // when render is true. Returns the first character that did not fit
    // (charTo or the text's length when all did). charFrom < 0 releases the cache.
    int FormatRange(QPainter* painter, QPaintDevice* target, int charFrom, int charTo,
                    const QRect& textRectTwips, const QRect& pageRectTwips, bool render);
    void FormatRangeDone();

    // ---- Positions
    int toDocPosition(int boxPos) const;   // a position inside a CR LF maps past it
    int toBoxPosition(int docPos) const;
    QTextCursor& cursor() { return m_cur; }
    const QTextCursor& cursor() const { return m_cur; }
    // A view's own cursor changed (it keeps the model's selection in step).
    void setCursorFromView(const QTextCursor& c);

Q_SIGNALS:
    void Change();
    void SelChange();
    void Link(int start, int end, const QString& text);
    // The selection changed through a member; views copy the cursor.
    void cursorReset();

private:
    QTextDocument* m_doc;
    QTextCursor m_cur;
    mutable bool m_mapDirty = true;
    mutable std::vector<int> m_breaks;      // document positions of paragraph breaks
    mutable int m_mapLength = 0;            // the document's characterCount the breaks are of
    mutable bool m_textDirty = true;
    mutable QString m_text;                 // Text, cached
    struct LayoutCache;
    std::unique_ptr<LayoutCache> m_layout;
    quint64 m_revision = 0;

    void rebuildMap() const;
    void noteChange(int position, int removed, int added);
    void setSelectionDoc(int anchor, int position);
    QString boxText(int docFrom, int docTo) const;
    QVariant charAttribute(const std::function<QVariant(const QTextCharFormat&)>& get) const;
    QVariant blockAttribute(const std::function<QVariant(const class QTextBlock&)>& get) const;
    void mergeChar(const QTextCharFormat& f);
    void forEachBlock(const std::function<void(QTextCursor&)>& f);
    void selectionChanged();
};

// Colours of the box: 0x00BBGGRR.
qint32 toBgr(const QColor& c);
QColor fromBgr(qint32 bgr);

} // namespace rtf
