#pragma once
// The question window: one question of the current section at a time, its answer
// area by question type, the toolbar, the keys, the attempt clock and the hand-over
// to the summary screen. The answer on screen reaches the attempt's record only
// through setMyAnswer, which returns true once the progress save has committed.
#include "Rizode/AnswerCodec.h"
#include "Rizode/modProgressSave.h"
#include "Rizode/ui/frmMedia.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class RTFBuilder;
class VLSection;
class QKeyEvent;

namespace rtf {
class RichTextModel;
}
namespace platform::ui {
class Button;
class RichTextBox;
class StatusBar;
class Toolbar;
class ImageList;
class VBTimer;
class cSplitDDC;
} // namespace platform::ui

namespace rizode {

class AttemptQuestion;
class frmFeedBack;
class frmUserFB;

// The notice shown while the periodic save writes a changed essay.
class frmSavingEssay : public QWidget {
    Q_OBJECT
public:
    explicit frmSavingEssay(QWidget* owner = nullptr);
    QLabel* Label1;
};

class frmQuestions : public QWidget, private ProgressWindow, private MediaKeyTarget {
    Q_OBJECT
public:
    explicit frmQuestions(QWidget* parent = nullptr);
    ~frmQuestions() override;

    // Public state of the window.
    bool disableResizeEvent = false;
    bool bUsedAltArrow = false;

    // --- routines other windows call ---
    // Caption, toolbar and status bar for a new attempt or section.
    void ResetForm();
    // The window shows a finished attempt (the caller set the session's inReview first).
    void PrepareReview();
    // The resize handling at once.
    void ForceResize();
    // Shows the question at Session().currQuestion; changefont re-shows it after a
    // font change (no stop check, no media handling).
    void goQ(bool changefont);
    void nextQ();
    void prevQ();
    // Opens the question feedback when the answer changed and the test asks for it.
    void showFeedback();
    // Empties the window and puts the summary screen in its place; hides the
    // window unless expired.
    void TearDownForm(bool expired);
    // Handles a key press (the media window hands Enter on); KeyAscii 0 discards it.
    void Form_KeyPress(int& KeyAscii);

    // --- answer capture (the only mapping between controls and the record) ---
    bool setMyAnswer(bool skipverify);
    void showMyAnswer();
    void clearMyAnswer();

    // --- toolbar, keys and routines ---
    void Toolbar1_ButtonClick(const QString& key);
    // True when the key was used for a move (Alt alone with Left or Right).
    bool processALTKey(int keyCode, int shift);
    void showWordCount();
    static void boostFontSizes(platform::ui::RichTextBox* box, int16_t boost);
    void closeLostSession() override;
    static int16_t LOWORD(int32_t DWord);
    static int16_t HIWORD(int32_t DWord);
    // Marks the correct answers in the window and opens the feedback window.
    void buildFeedback(bool force, bool& feedback);
    // The section stop rules; true when one fired and the window was left.
    bool checkSectionStop();

    // --- answer selectors and minor events ---
    void oAnswer_Click(int Index);
    void rtbAnswer_Click(int Index);
    void btnAnswer_Click(int Index);
    QString nextFreeMark(int Index);
    void Form_Click();
    void VScroll1_Change();
    void HScroll1_Change();

    // --- clock and media ---
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrGoToSummary_Timer();
    void mediaTimer_Timer();
    // The launch check of a question with media, and the launch itself.
    void mediaLaunchCheck();
    void launchMedia();
    void saveTimeUsed();
    // The clock panel brought up to date (also in the layout pass).
    void refreshClock();

    int helpContext() const { return m_helpContext; }
    int answerCount() const { return m_answerCount; }
    const QString& answerOnDisplay() const { return m_answerOnDisplay; }
    float momentShown() const { return m_shownAt; }
    // The modal feedback window while buildFeedback shows it (null otherwise).
    frmFeedBack* feedbackWindow() const { return m_feedback.get(); }
    frmUserFB* userFeedbackWindow() const;
    frmSavingEssay* savingEssayWindow() const { return m_saving; }

    // --- controls, by their names ---
    platform::ui::Toolbar* Toolbar1;
    platform::ui::ImageList* ImageList1;
    platform::ui::StatusBar* StatusBar1;
    QLineEdit* QType;
    platform::ui::RichTextBox* rtbQuestion;
    QFrame* picVSplit;
    std::array<platform::ui::RichTextBox*, 10> rtbAnswer{};
    std::array<QRadioButton*, 10> oAnswer{};
    std::array<QCheckBox*, 10> cbAnswer{};
    std::array<QPushButton*, 10> btnAnswer{};
    std::array<platform::ui::RichTextBox*, 10> Blank{};
    std::array<QLabel*, 10> lblFITB{};
    platform::ui::RichTextBox* rtbSA;
    platform::ui::RichTextBox* rtbSACorrect;
    platform::ui::RichTextBox* rtbEssay;
    QWidget* picFITBContainer;
    QWidget* picFITB;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    platform::ui::VBTimer* Timer1;
    platform::ui::VBTimer* Timer2;
    platform::ui::VBTimer* tmrGoToSummary;
    platform::ui::VBTimer* mediaTimer;

    // Window geometry in twips of the client area.
    int ScaleWidth() const;
    int ScaleHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ProgressWindow
    bool isShown() const override { return isVisible(); }
    void restartPeriodicSave() override;
    // MediaKeyTarget
    void mediaEnterKey() override;
    void mediaAltArrow(bool forward) override;

    void buildControls();
    void buildToolbar();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void layoutForType();
    void loadRichText(platform::ui::RichTextBox* box, const QString& text);
    int nextUnanswered(int after) const;
    bool askReviewUnanswered();
    void leaveSection();
    void answeredCheck();   // the answered check of Enter and the close box
    bool noOmitRefuses();
    std::array<QWidget*, 10> arrayOf(const QString& name) const;
    void showAnswerArray(const QString& array, bool shown);
    void choiceLayout(const QString& selectors, int count);
    void placeAnswerChoices(int count, const QString& selectors);
    void placeBlanks(int count);
    void layoutTypedAnswer();
    void layoutEssay();
    void setWholeFontSize(platform::ui::RichTextBox* box);
    AnswerArea screenArea() const;
    void applyArea(const AnswerArea& area);
    void clockTimedOut(bool test);
    bool lockStillValid();
    void SplitterMouseUp(float x, float y);
    void placeQType();
    int answerAreaTop() const;
    int answerAreaHeight() const;
    bool handleKey(QObject* watched, QKeyEvent* e);
    bool isQuestionBox(QObject* o) const;
    bool currentExists() const;
    AttemptQuestion& current();
    AttemptState attemptState();
    SaveOutcome progressSave(float measuredAt);
    const VLSection& currentSection() const;

    std::unique_ptr<rtf::RichTextModel> m_tmp1, m_tmp2;
    std::unique_ptr<WorkBoxes> m_boxes;
    std::unique_ptr<frmFeedBack> m_feedback;
    QPointer<frmUserFB> m_userFB;
    QPointer<frmSavingEssay> m_saving;
    platform::ui::cSplitDDC* splitDragger = nullptr;
    std::array<int16_t, 11> markInUse{};
    // What a layout pass carries through the new layout instead of the record.
    std::optional<AnswerArea> m_carry;
    QString m_answerOnDisplay;
    int m_answerCount = 0;
    float m_shownAt = 0;
    int m_helpContext = 0;
    float lastMouseX = 0, lastMouseY = 0;
    int m_mediaDelayLeft = 0;   // ms of a long media delay still to count down
    int m_takeOption = -1;      // read once per attempt
    bool m_syncChecked = false;
    bool m_loaded = false;
    bool m_inClose = false;
    bool m_inLayout = false;
};

} // namespace rizode
