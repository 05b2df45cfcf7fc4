#pragma once
// The Rizode's summary screen: the questions of the current section with their
// state, the section and attempt ends, the results with certificate and study
// guide, the expiry and stop notices, and the way on to review, a following
// survey or the log-in.
#include "Rizode/modScoring.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class RTFBuilder;
class clsCertificate;
namespace platform::ui {
class CommonDialog;
class FlexGrid;
class RichTextBox;
class StatusBar;
class TabStrip;
class VBTimer;
}
namespace rtf {
class RichTextModel;
}

namespace rizode {

class frmSummary : public QWidget {
    Q_OBJECT
public:
    explicit frmSummary(QWidget* parent = nullptr);
    ~frmSummary() override;

    // Set by the question window when the session's lock row is gone, just before
    // it calls TearDownForm: no review, survey or stand-alone notice follows.
    bool forcedOut = false;
    // True once the taker came back from the test's closing messages.
    bool viewedPostMsg = false;

    // The finish request (the finish button, or Next at the last question).
    void CheckFinishTest(bool fromLastQuestion);
    // The request to move to the next section; with true the question window closes first.
    void CheckGoNextSection(bool tearDownQuestions);
    // The hops to and from the main window's closing messages.
    void ToPostTestMsg();
    void ToPostSectionMsg();
    void BackFromPostTestMsg();
    void BackFromPostSectionMsg();
    // The end of the summary for this attempt: review, a following survey or the log-in.
    void TearDownForm();
    // The notice panes; each records the end of the section (the first one of the attempt too).
    void testTimedOut();
    void sectionTimedOut();
    void sectionstopped(RTFBuilder& notice);
    // The question grid with the clock panel, and the subject grid (left hidden).
    void loadGrid();
    void loadSubjGrid();

    platform::ui::TabStrip* sectionTab() const { return m_sectionTab; }
    // The clock (1 s) and the time-used save (15 s); the question window's time-out stops Timer2.
    platform::ui::VBTimer* Timer1() const { return m_timer1; }
    platform::ui::VBTimer* Timer2() const { return m_timer2; }
    // The hidden work boxes that scoring reads rich-text answers in.
    rtf::RichTextModel& rtbTmp1() const;
    rtf::RichTextModel& rtbTmp2() const;
    WorkBoxes workBoxes() const { return WorkBoxes{rtbTmp1(), rtbTmp2()}; }
    rtf::RichTextModel& rtbCertificate() const;
    // Whether the attempt counts as finished (su_finished), as the close decision set it.
    bool testFinished() const { return m_testFinished; }

    // The button actions, as a click runs them.
    void btnFinished_Click();
    void btnNextSection_Click();
    void btnTestExpiredOK_Click();
    void btnViewScoresOK_Click();
    void btnSectionExpiredOK_Click();
    void btnSectionStopOK_Click();
    void btnSWScore_Click();
    // The timers' ticks (the timers call them; tests with a fixed clock too).
    void Timer1_Timer();
    void Timer2_Timer();
    // The layout rule, run on every resize.
    void layoutControls();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct SummaryInternals;
    void refreshSummaryState();
    bool goToSection(int section, bool advance);
    bool confirmClose(bool finishRequest);
    bool showResults(bool skipCertificate);
    void showScoreLine();
    void offerStudyGuide();
    void recordSectionEnd();
    bool recordAttemptEnd();
    void clearSummaryData();
    void clockPanel();
    void backToQuestion();
    void singleRowSelection();
    void grid1MouseUp();
    void sectionTab_MouseUp();
    QString feedbackLinkLabel(int32_t questionNumber);
    // Runs a handler; an error goes to the common error report and the program goes on.
    template <class F> void guarded(F&& f);

    platform::ui::FlexGrid* MSFlexGrid1;
    platform::ui::FlexGrid* MSFlexGrid2;
    platform::ui::TabStrip* m_sectionTab;
    QPushButton *btnFinished, *btnNextSection, *btnSWScore, *btnViewScoresOK, *btnTestExpiredOK, *btnSectionExpiredOK,
        *btnSectionStopOK;
    QLabel *lblTestInstructions, *lblReviewInstructions, *lblTotal, *lblTotal2, *lblEssayScore, *picFlag;
    QWidget* picExpired;
    platform::ui::RichTextBox* expiredRTFDisplay;
    platform::ui::StatusBar* StatusBar1;
    platform::ui::CommonDialog* CommonDialog1;
    platform::ui::VBTimer* m_timer1;
    platform::ui::VBTimer* m_timer2;
    rtf::RichTextModel* m_tmp1;
    rtf::RichTextModel* m_tmp2;
    rtf::RichTextModel* m_certificate;
    std::unique_ptr<clsCertificate> m_record;
    bool m_testFinished = false;
    bool m_inLayout = false;
    // The section whose end was recorded: its time used stays as recorded.
    int32_t m_recordedSuID = 0;
    int m_recordedSection = 0;
};

} // namespace rizode
