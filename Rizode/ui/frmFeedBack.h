#pragma once
// The question feedback window: a frameless panel over the question or summary
// window with the verdict band and, folded out below it, the author's feedback
// (a text, a web address or a media item).
#include <QDialog>
#include <cstdint>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace platform::ui {
class RichTextBox;
}

namespace rizode {

class AttemptQuestion;
class MediaPlayerControl;

class frmFeedBack : public QDialog {
    Q_OBJECT
public:
    // owner: the question window or the summary window.
    explicit frmFeedBack(QWidget* owner);
    ~frmFeedBack() override;

    // The attempt's record of the question shown (the caller's current question).
    const AttemptQuestion* question = nullptr;

    bool loadData(float score, bool loadTestFB);
    void setFeedbackButton(bool b);
    void ResetFont();
    void CycleFont();
    bool loadOldFeedback(bool isTestFB);
    void loadMedia(int32_t id);
    // Adds step points to every run of the box's text, never below 1 point.
    static void ApplyFontBoost(platform::ui::RichTextBox* box, int16_t step);

    void OKButton_Click() { unload(); }
    void btnShowFB_Click();
    void btnFont_Click();
    // The cached copy of an "other file" item opened with the desktop's viewer, after asking.
    void btnOpenMedia_Click();

    bool unloaded() const { return m_unloaded; }
    // The band's outline colour (0x00BBGGRR).
    uint32_t bandColor() const { return m_bandColor; }
    int fontStep() const { return m_fontSteps[m_fontIndex]; }

    QFrame* Shape1;
    QLabel *lblFeedbackOK, *lblFeedbackNotOK, *lblFeedbackSoSo, *lblFeedbackInfo, *lblQRef, *lbl_label, *lblMediaNotAva;
    QLabel *Picture1, *lblMediaFile;
    QPushButton *OKButton, *btnShowFB, *btnFont, *btnOpenMedia;
    platform::ui::RichTextBox* txtFeedback;
    QTextBrowser* ieControl;
    MediaPlayerControl* activemovie1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void unload();
    void setBand(uint32_t color, int height);
    QString questionType() const;
    static void place(QWidget* w, int left, int top, int width, int height);
    static int tw(int twips);
    static int toTwips(int pixels);
    void setTwipsHeight(int twips);
    int ownerTwips(bool height) const;

    int16_t m_fontSteps[6] = {-6, -2, 0, 2, 6, 0};
    int m_fontIndex = 2;
    bool m_summaryMode = false;
    bool m_ignoreNextKey = false;
    bool m_unloaded = false;
    const QKeyEvent* m_lastKey = nullptr;
    int m_lastKeyCode = 0;
    Qt::KeyboardModifiers m_lastKeyMods;
    uint32_t m_bandColor = 0xFF0000;
    QString m_mediaCopy;
};

} // namespace rizode
