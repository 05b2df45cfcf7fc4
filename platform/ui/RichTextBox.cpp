#include "platform/ui/RichTextBox.h"

#include <QApplication>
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
    for (const auto& c : links_)
        disconnect(c);
}

void RichTextBox::setModel(rtf::RichTextModel* model)
{
    for (const auto& c : links_)
        disconnect(c);
    links_.clear();
    rtf::RichTextModel* old = ownsModel_ ? model_ : nullptr;
    ownsModel_ = model == nullptr;
    // an own model is a child, so it goes after the editor that shows its document
    model_ = model ? model : new rtf::RichTextModel(this);
    attach();
    delete old;
}

void RichTextBox::attach()
{
    syncing_ = true;
    setDocument(model_->document());
    syncing_ = false;
    links_ << connect(model_, &rtf::RichTextModel::cursorReset, this, &RichTextBox::fromModel);
    links_ << connect(model_, &rtf::RichTextModel::Change, this, [this] {
        showLinks();
        Q_EMIT Change();
    });
    links_ << connect(model_, &rtf::RichTextModel::SelChange, this, &RichTextBox::SelChange);
    links_ << connect(model_, &rtf::RichTextModel::Link, this, &RichTextBox::Link);
    // a shared model that goes first leaves the box with an empty one of its own
    links_ << connect(model_, &QObject::destroyed, this, [this] {
        links_.clear();
        ownsModel_ = false;
        model_ = nullptr;
        setModel(nullptr);
    });
    fromModel();
    showLinks();
}

void RichTextBox::fromModel()
{
    if (syncing_)
        return;
    syncing_ = true;
    setTextCursor(model_->cursor());
    syncing_ = false;
}

void RichTextBox::toModel()
{
    if (syncing_)
        return;
    syncing_ = true;
    model_->setCursorFromView(textCursor());
    syncing_ = false;
}

void RichTextBox::setHideSelection(bool hide)
{
    hideSelection_ = hide;
    applySelectionPalette();
}

void RichTextBox::applySelectionPalette()
{
    QPalette p = palette();
    const QPalette app = QApplication::palette(this);
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               hideSelection_ ? QColor(Qt::transparent) : app.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               hideSelection_ ? app.color(QPalette::Active, QPalette::Text) : app.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void RichTextBox::setAutoUrlDetect(bool on)
{
    autoUrl_ = on;
    showLinks();
}

// Qt detects no addresses: show what the model finds as links.
void RichTextBox::showLinks()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (autoUrl_) {
        for (const auto& l : model_->links()) {
            QTextEdit::ExtraSelection es;
            es.cursor = QTextCursor(document());
            es.cursor.setPosition(model_->toDocPosition(l.start));
            es.cursor.setPosition(model_->toDocPosition(l.start + l.length), QTextCursor::KeepAnchor);
            es.format.setFontUnderline(true);
            es.format.setForeground(QColor(0, 0, 255));
            marks << es;
        }
    }
    setExtraSelections(marks);
}

bool RichTextBox::editAllowed(QKeyEvent* e) const
{
    QTextCursor c = textCursor();
    const bool deletes = e->matches(QKeySequence::Delete) || e->matches(QKeySequence::DeleteEndOfWord)
                         || e->matches(QKeySequence::DeleteEndOfLine) || e->key() == Qt::Key_Delete;
    const bool backspaces = e->key() == Qt::Key_Backspace || e->matches(QKeySequence::DeleteStartOfWord);
    const bool cuts = e->matches(QKeySequence::Cut);
    const bool pastes = e->matches(QKeySequence::Paste);
    const bool types = !e->text().isEmpty() && (e->text().at(0).isPrint() || e->key() == Qt::Key_Return
                                                 || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
    if (!(deletes || backspaces || cuts || pastes || types))
        return true;
    if (c.hasSelection())
        return model_->canTypeAt(c);
    if (cuts)
        return true;
    if (deletes) {
        QTextCursor d = c;
        d.movePosition(e->matches(QKeySequence::DeleteEndOfWord) ? QTextCursor::EndOfWord
                       : e->matches(QKeySequence::DeleteEndOfLine) ? QTextCursor::EndOfBlock
                                                                   : QTextCursor::NextCharacter,
                       QTextCursor::KeepAnchor);
        return !model_->isRangeProtected(d.selectionStart(), d.selectionEnd());
    }
    if (backspaces) {
        QTextCursor d = c;
        d.movePosition(e->key() == Qt::Key_Backspace ? QTextCursor::PreviousCharacter : QTextCursor::StartOfWord,
                       QTextCursor::KeepAnchor);
        return !model_->isRangeProtected(d.selectionStart(), d.selectionEnd());
    }
    return model_->canTypeAt(c);
}

void RichTextBox::keyPressEvent(QKeyEvent* e)
{
    if (!isReadOnly() && !editAllowed(e)) {
        e->accept();
        QApplication::beep();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty() && !model_->canTypeAt(textCursor())) {
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const int doc = cursorForPosition(e->position().toPoint()).position();
    model_->notifyLinkDoubleClick(model_->toBoxPosition(doc));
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
    if (isReadOnly() || !model_->canTypeAt(textCursor())) {
        QApplication::beep();
        return;
    }
    toModel();
    model_->pasteMime(source);
}

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    return model_->selectionMime();
}

} // namespace platform::ui
