#pragma once
// The Rizode's main window: the list of tests the taker may take now, the gate
// that opens the chosen one (read lock, attempt and retake rules, secure mode,
// instructor log-in, disclaimer) and the information pages before an attempt.
#include <QDateTime>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class RTFBuilder;
class clsSendMail;
class VLMessage;
class QPushButton;
namespace platform::ui {
class FlexGrid;
class RichTextBox;
}
namespace rtf {
class RichTextModel;
}

namespace rizode {

class frmSecureBG;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    int okMode = 0;
    QString attemptState;
    int informStage = 0;
    bool questionsLoaded = false;
    // The instructor log-in's hand-off: "0" or the authorising ta_id.
    QString txtduallogin = QStringLiteral("0");
    // The hidden work model the message placeholders are expanded on.
    rtf::RichTextModel* txtConverter() const { return m_converter; }
    int helpContextId() const { return m_helpContext; }

    void ShowTests();
    int listAvailableTests();
    bool loadTest();
    void TearDownForm();
    void btnOK_Click();
    void btnCancel_Click();
    void btnOKInform_Click();
    // The grid's choose-a-test action (double click, Enter, OK while the list shows).
    void chooseTest();
    void informStep();

    // The information pages (each OK runs the next stage).
    void showInformPage(RTFBuilder& page, int nextStage, int helpContext);
    void showTestFeatures();
    void showTimedTestMsg();
    void ShowTimedSectionMsg();
    // The test's messages before (true, false) or after (false, true) the attempt.
    void loadTestMessages(bool before, bool after);
    void showPreSectionMsg();
    bool showPostSectionMsg(bool nextFollows);
    // Makes section n current: entering it in the course of the attempt, or
    // switching to it from the summary window's tabs.
    void loadSectionMessages(int n, bool entering);
    // Starts or resumes the attempt at a section; the attempt start provides it.
    std::function<void(int section)> startAttempt;
    // Sends one mail (tests and the program may replace it); the outcome is not looked at.
    std::function<void(clsSendMail&)> sendMail;

    // The attempt rules (modEligibility) and the loading of the questions; tests
    // may replace them.
    std::function<bool(int32_t taId, int32_t clId, int32_t tstId, QDateTime& enrolled)> isTestOpenToTaker;
    std::function<QString()> attemptStatus;
    std::function<void()> loadSectionQuestions;
    // The loader of the questions and the start of the attempt (the defaults).
    void loadAttemptQuestions();
    void startAttemptAt(int section);
    // Writes the detail rows of every record of the current section.
    void saveAllDetails();
    // Sections whose previous detail rows the start deletes.
    QList<int32_t> clearSections;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initMainWindow();
    void setOkCancelButtons();
    void setYesNoButtons();
    void resetChoiceState();
    void refuse(const QString& message, int style, const QString& title = QString());
    void showDisclaimer();
    void notBuiltYet();
    void sendMessageMail(const VLMessage& m, const QString& passFail, bool withResult);
    void backToSummary(bool afterTest);

    platform::ui::FlexGrid* msfChoices;
    QLabel* lblComment;
    QLabel* lblInstructions;
    QLabel* lblLoadingTest;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    platform::ui::RichTextBox* rtbDisclaimer;
    QFrame* frameInform;
    platform::ui::RichTextBox* InformRTFDisplay;
    QPushButton* btnOKInform;
    rtf::RichTextModel* m_converter;
    rtf::RichTextModel* m_work1;
    rtf::RichTextModel* m_work2;
    void placeSummary();
    frmSecureBG* m_secureBG = nullptr;
    int m_helpContext = 2410;
};

} // namespace rizode
