#pragma once
// The rich-text box: a view over a RichTextModel. Typing cannot change
// protected text, web addresses in the text show as links, and a double click
// on one reports its character range and text.
#include "platform/rtf/RichTextModel.h"

#include <QTextEdit>

namespace platform::ui {

// A double click on a detected address sends Link (the control's link
// notification for WM_LBUTTONDBLCLK) when detection and ENM_LINK are on.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);                  // with a model of its own
    explicit RichTextBox(rtf::RichTextModel* model, QWidget* parent = nullptr);
    ~RichTextBox() override;

    rtf::RichTextModel* model() const { return m_model; }
    void setModel(rtf::RichTextModel* model);

    // The members most callers use, on the model.
    QString TextRTF() const { return m_model->TextRTF(); }
    void setTextRTF(const QString& rtf) { m_model->setTextRTF(rtf); }
    QString Text() const { return m_model->Text(); }
    void setText(const QString& text) { m_model->setText(text); }
    int SelStart() const { return m_model->SelStart(); }
    void setSelStart(int start) { m_model->setSelStart(start); }
    int SelLength() const { return m_model->SelLength(); }
    void setSelLength(int length) { m_model->setSelLength(length); }
    QString SelText() const { return m_model->SelText(); }
    void setSelText(const QString& text) { m_model->setSelText(text); }
    QString SelRTF() const { return m_model->SelRTF(); }
    void setSelRTF(const QString& rtf) { m_model->setSelRTF(rtf); }
    int Find(const QString& text, int start = 0, int end = -1, int options = 0) { return m_model->Find(text, start, end, options); }

    // The selection stays shown while the box has no focus unless this is set.
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // Pastes as typing would: refused over protected text.
    void pasteMime(const QMimeData* source);
    // Automatic link detection, off until switched on, as in the control.
    bool AutoUrlDetect() const { return m_autoUrl; }
    void setAutoUrlDetect(bool on);
    // The notifications asked for; Link is sent only with ENM_LINK in the mask.
    static constexpr int ENM_LINK = 0x4000000;
    int EventMask() const { return m_eventMask; }
    void setEventMask(int mask) { m_eventMask = mask; }
    // Set when the user changed the content (typing, pasting, dropping); code
    // that loads or formats the box leaves it alone.
    bool Modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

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
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    rtf::RichTextModel* m_model = nullptr;
    bool m_ownsModel = false;
    bool m_syncing = false;
    bool m_hideSelection = true;
    bool m_autoUrl = false;
    int m_eventMask = 0;
    bool m_modified = false;
    QList<QMetaObject::Connection> m_links;

    void attach();
    void fromModel();
    void toModel();
    void showLinks();
    void applySelectionPalette();
    bool editAllowed(QKeyEvent* e) const;
    template <class F> void byUser(F&& f);
};

} // namespace platform::ui
