/*
 * Shows a RichTextModel's document in a QTextEdit and keeps the cursors of both in step, with
 * m_syncing stopping one update from echoing back as another. Keys, composed text and pastes are
 * checked against the model's protected text before they take effect, and edits that go through
 * set the modified flag. The model may be shared or the box's own; the connections to it are kept
 * in m_links so they can be cut when the model is replaced or the box goes away.
 */
#include "platform/ui/RichTextBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace platform::ui {

RichTextBox::RichTextBox(QWidget* parent) : RichTextBox(nullptr, parent) {}

RichTextBox::RichTextBox(rtf::RichTextModel* model, QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setModel(model);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::toModel);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::toModel);
    applySelectionPalette();
}

RichTextBox::~RichTextBox()
{
    // An own model is a child, deleted later by the base class destructor. Without this its
    // destroyed signal would run the handler from attach on members that are already gone.
    for (const auto& c : m_links)
        disconnect(c);
}

void RichTextBox::setModel(rtf::RichTextModel* model)
{
    for (const auto& c : m_links)
        disconnect(c);
    m_links.clear();
    // Keep the old own model until attach has moved the editor to the new document. Its links are
    // already cut, so deleting it does not trigger the destroyed handler.
    rtf::RichTextModel* old = m_ownsModel ? m_model : nullptr;
    m_ownsModel = model == nullptr;
    // an own model is a child, so it goes after the editor that shows its document
    m_model = model ? model : new rtf::RichTextModel(this);
    attach();
    delete old;
}

void RichTextBox::attach()
{
    // setDocument can emit cursor signals; the flag keeps toModel from overwriting the model's
    // cursor, which fromModel then applies to the view below.
    m_syncing = true;
    m_model->attachView();
    setDocument(m_model->document());
    m_syncing = false;
    m_links << connect(m_model, &rtf::RichTextModel::cursorReset, this, &RichTextBox::fromModel);
    m_links << connect(m_model, &rtf::RichTextModel::Change, this, [this] {
        showLinks();
        Q_EMIT Change();
    });
    m_links << connect(m_model, &rtf::RichTextModel::SelChange, this, &RichTextBox::SelChange);
    m_links << connect(m_model, &rtf::RichTextModel::Link, this, &RichTextBox::Link);
    // a shared model that goes first leaves the box with an empty one of its own
    m_links << connect(m_model, &QObject::destroyed, this, [this] {
        // The model is already being destroyed: clearing the links and the ownership flag keeps
        // setModel from disconnecting or deleting it a second time.
        m_links.clear();
        m_ownsModel = false;
        m_model = nullptr;
        setModel(nullptr);
    });
    fromModel();
    showLinks();
}

void RichTextBox::fromModel()
{
    if (m_syncing)
        return;
    m_syncing = true;
    setTextCursor(m_model->cursor());
    m_syncing = false;
}

void RichTextBox::toModel()
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_model->setCursorFromView(textCursor());
    m_syncing = false;
}

void RichTextBox::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    applySelectionPalette();
}

void RichTextBox::applySelectionPalette()
{
    QPalette p = palette();
    const QPalette app = QApplication::palette(this);
    // QTextEdit paints the selection with the Inactive colours while it lacks focus. Hiding
    // therefore means a transparent highlight under ordinary text colour, and showing means the
    // same colours as with focus. Both are taken from the application palette, so switching back
    // restores them.
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               m_hideSelection ? QColor(Qt::transparent) : app.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               m_hideSelection ? app.color(QPalette::Active, QPalette::Text) : app.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void RichTextBox::setAutoUrlDetect(bool on)
{
    m_autoUrl = on;
    showLinks();
}

// Qt detects no addresses: show what the model finds as links.
void RichTextBox::showLinks()
{
    // Extra selections are drawn over the text and are not part of the document, so marking links
    // is no edit. An empty list clears earlier marks.
    QList<QTextEdit::ExtraSelection> marks;
    if (m_autoUrl) {
        for (const auto& l : m_model->links()) {
            QTextEdit::ExtraSelection es;
            es.cursor = QTextCursor(document());
            // Links come in the model's box positions; both ends are converted separately, since a
            // length need not be the same in document positions.
            es.cursor.setPosition(m_model->toDocPosition(l.start));
            es.cursor.setPosition(m_model->toDocPosition(l.start + l.length), QTextCursor::KeepAnchor);
            es.format.setFontUnderline(true);
            es.format.setForeground(QColor(0, 0, 255));
            marks << es;
        }
    }
    setExtraSelections(marks);
}

// Works out what a key would change and asks the model whether that is allowed. True lets the key
// through to QTextEdit, as it does for keys outside the five kinds tested here.
bool RichTextBox::editAllowed(QKeyEvent* e) const
{
    QTextCursor c = textCursor();
    const bool deletes = e->matches(QKeySequence::Delete) || e->matches(QKeySequence::DeleteEndOfWord)
                         || e->matches(QKeySequence::DeleteEndOfLine) || e->key() == Qt::Key_Delete;
    const bool backspaces = e->key() == Qt::Key_Backspace || e->matches(QKeySequence::DeleteStartOfWord);
    const bool cuts = e->matches(QKeySequence::Cut);
    const bool pastes = e->matches(QKeySequence::Paste);
    // Return and Tab produce control characters, which isPrint rejects, so they are tested by key.
    const bool types = !e->text().isEmpty() && (e->text().at(0).isPrint() || e->key() == Qt::Key_Return
                                                 || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
    if (!(deletes || backspaces || cuts || pastes || types))
        return true;
    // Each of these edits replaces or removes the selection, so it is judged before the cases that
    // act around the caret.
    if (c.hasSelection())
        return m_model->canTypeAt(c);
    if (cuts)
        return true;
    if (deletes) {
        // Stretches a copy of the caret over what would go: with the caret at 5, Delete checks 5
        // to 6, and Backspace, below, checks 4 to 5.
        QTextCursor d = c;
        d.movePosition(e->matches(QKeySequence::DeleteEndOfWord) ? QTextCursor::EndOfWord
                       : e->matches(QKeySequence::DeleteEndOfLine) ? QTextCursor::EndOfBlock
                                                                   : QTextCursor::NextCharacter,
                       QTextCursor::KeepAnchor);
        return !m_model->isRangeProtected(d.selectionStart(), d.selectionEnd());
    }
    if (backspaces) {
        QTextCursor d = c;
        d.movePosition(e->key() == Qt::Key_Backspace ? QTextCursor::PreviousCharacter : QTextCursor::StartOfWord,
                       QTextCursor::KeepAnchor);
        return !m_model->isRangeProtected(d.selectionStart(), d.selectionEnd());
    }
    return m_model->canTypeAt(c);
}

template <class F> void RichTextBox::byUser(F&& f)
{
    // The document's revision changes with its content, so a key that only moves the caret leaves
    // m_modified alone.
    const int before = document()->revision();
    f();
    if (document()->revision() != before)
        m_modified = true;
}

void RichTextBox::keyPressEvent(QKeyEvent* e)
{
    if (!isReadOnly() && !editAllowed(e)) {
        // Accepted so that the refused key does not travel on to a parent widget.
        e->accept();
        QApplication::beep();
        return;
    }
    byUser([&] { QTextEdit::keyPressEvent(e); });
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !m_model->canTypeAt(textCursor())) {
        e->accept();
        return;
    }
    byUser([&] { QTextEdit::inputMethodEvent(e); });
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton || !m_autoUrl || !(m_eventMask & ENM_LINK))
        return;
    const int doc = cursorForPosition(e->position().toPoint()).position();
    m_model->notifyLinkDoubleClick(m_model->toBoxPosition(doc));
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return rtf::RichTextModel::canPasteMime(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source)
{
    pasteMime(source);
}

void RichTextBox::pasteMime(const QMimeData* source)
{
    if (isReadOnly() || !m_model->canTypeAt(textCursor())) {
        QApplication::beep();
        return;
    }
    // The model pastes at its own cursor, so it is given the view's first.
    toModel();
    byUser([&] { m_model->pasteMime(source); });
}

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    return m_model->selectionMime();
}

} // namespace platform::ui

namespace platform::ui {

// The editing entries of the standard menu go around the key handling, so
// they are disabled where they would change protected text.
void RichTextBox::contextMenuEvent(QContextMenuEvent* e)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    if (!m_model->canTypeAt(textCursor())) {
        for (QAction* a : menu->actions()) {
            const QString n = a->objectName();
            // Qt gives its standard actions these object names, so the match does not depend on
            // translated labels.
            if (n == QLatin1String("edit-cut") || n == QLatin1String("edit-paste") || n == QLatin1String("edit-delete"))
                a->setEnabled(false);
        }
    }
    menu->exec(e->globalPos());
}

// Moving protected text by dragging would delete it: it is copied instead.
void RichTextBox::dropEvent(QDropEvent* e)
{
    if (e->source() == this && e->dropAction() == Qt::MoveAction && !m_model->canTypeAt(textCursor()))
        e->setDropAction(Qt::CopyAction);
    byUser([&] { QTextEdit::dropEvent(e); });
}

} // namespace platform::ui
