#pragma once
// The rich-text box: a view over a RichTextModel. Typing cannot change
// protected text, web addresses in the text show as links, and a double click
// on one reports its character range and text.
#include "platform/rtf/RichTextModel.h"

#include <QTextEdit>

namespace platform::ui {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);                  // with a model of its own
    explicit RichTextBox(rtf::RichTextModel* model, QWidget* parent = nullptr);
    ~RichTextBox() override;

    rtf::RichTextModel* model() const { return model_; }
    void setModel(rtf::RichTextModel* model);

    // The members most callers use, on the model.
    QString TextRTF() const { return model_->TextRTF(); }
    void setTextRTF(const QString& rtf) { model_->setTextRTF(rtf); }
    QString Text() const { return model_->Text(); }
    void setText(const QString& text) { model_->setText(text); }
    int SelStart() const { return model_->SelStart(); }
    void setSelStart(int start) { model_->setSelStart(start); }
    int SelLength() const { return model_->SelLength(); }
    void setSelLength(int length) { model_->setSelLength(length); }
    QString SelText() const { return model_->SelText(); }
    void setSelText(const QString& text) { model_->setSelText(text); }
    QString SelRTF() const { return model_->SelRTF(); }
    void setSelRTF(const QString& rtf) { model_->setSelRTF(rtf); }
    int Find(const QString& text, int start = 0, int end = -1, int options = 0) { return model_->Find(text, start, end, options); }

    // The selection stays shown while the box has no focus unless this is set.
    bool HideSelection() const { return hideSelection_; }
    void setHideSelection(bool hide);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // Pastes as typing would: refused over protected text.
    void pasteMime(const QMimeData* source);
    // Automatic link detection (on by default).
    bool AutoUrlDetect() const { return autoUrl_; }
    void setAutoUrlDetect(bool on);

Q_SIGNALS:
    void Change();
    void SelChange();
    void Link(int start, int end, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    rtf::RichTextModel* model_ = nullptr;
    bool ownsModel_ = false;
    bool syncing_ = false;
    bool hideSelection_ = true;
    bool autoUrl_ = true;
    QList<QMetaObject::Connection> links_;

    void attach();
    void fromModel();
    void toModel();
    void showLinks();
    void applySelectionPalette();
    bool editAllowed(QKeyEvent* e) const;
};

} // namespace platform::ui
