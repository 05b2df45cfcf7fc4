/*
 * Shows the state of a section or test in a grid of questions and runs the steps that end an
 * attempt: the closing question, the messages, the results, the certificate and the return to
 * log-in. confirmClose is the centre: it picks its branch by which buttons are hidden, so button
 * visibility here is state and not only looks. A normal finish leaves for the main window's
 * post-section and post-test messages and comes back through BackFromPostTestMsg, which sets
 * viewedPostMsg and calls confirmClose again to store the attempt. TearDownForm then starts a
 * review, goes back to log-in or opens a following survey. One timer drives the clock and the time
 * limits, a second one saves the time used. The window is hidden and reused, so it has to be put
 * back to its starting state after each attempt.
 */
#include "Rizode/ui/frmSummary.h"

#include "Rizode/AttemptQuestion.h"
#include "Rizode/CSession.h"
#include "Rizode/modAttemptEnd.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modClock.h"
#include "Rizode/modRizodeUtil.h"
#include "Rizode/modMessage.h"
#include "Rizode/modPoints.h"
#include "Rizode/modProgressSave.h"
#include "Rizode/secureVL.h"
#include "Rizode/ScoresFile.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmMain.h"
#include "Rizode/ui/modRizodePrint.h"
#include "Rizode/ui/secureWindows.h"
#include "common/CDAC_ADO.h"
#include "common/RTFBuilder.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/clsCertificate.h"
#include "common/modErrors.h"
#include "common/modVLCommon.h"
#include "common/parseQuestionFilter.h"
#include "common/ui/modBrowsing.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace rizode {

using platform::ui::FlexGrid;
using platform::ui::MoveInTwips;
using Q = AttemptQuestion;

namespace {

// Colours in the order blue, green, red from the high byte down, so the low byte is red.
constexpr uint32_t kRed = 0x000000FFu, kBlue = 0x00FF0000u;

// The index goes straight into the list, and callers count sections from 1. Outside the list the
// result is one shared blank section that is emptied on each such call, so anything written to it
// is lost.
VLSection& sectionAt(int i)
{
    auto& sections = CurrentSections();
    if (i < 0 || size_t(i) >= sections.size()) {
        static VLSection none;
        none = VLSection();
        return none;
    }
    return sections[size_t(i)];
}

VLSection& current() { return sectionAt(Session().currSection); }
QString kind() { return testKindWord(CurrentTest()); }

int twips(const QWidget* w, bool height) { return (height ? w->height() : w->width()) * platform::ui::TwipsPerPixel; }
QRect geo(const QWidget* w) { return platform::ui::GeometryInTwips(w); }

// A one-option flag of the stand-alone database's other options (a Null counts as False).
bool otherOption(int position)
{
    // Without a database all options count as off; layoutControls can run before there is one.
    VLDatabase* db = Session().vldb();
    if (!db)
        return false;
    const QVariant v = db->StandaloneOtherOption(position);
    return !v.isNull() && vb::CBool(v);
}

// Draws the flag in code: a pole and a red cloth of 10 by 7 pixels. The transparent ground lets
// the colour of the grid cell show through.
QPixmap flagPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(3, 1, 3, 15);
    p.fillRect(4, 2, 10, 7, QColor(220, 0, 0));
    return pm;
}

} // namespace

// The window's access to the attempt ends without windows.
struct SummaryInternals {
    // Collects what the window-free code for section and attempt ends needs. The moment in a.now
    // is taken here, so build a new one for each recording. The session must have a database,
    // since vldb() is dereferenced.
    static AttemptEnd endOf(frmSummary& w)
    {
        CSession& s = Session();
        AttemptEnd a{*s.vldb(), AttemptLists(), w.workBoxes(), CurrentTest(), CurrentSections()};
        a.currSection = s.currSection;
        a.totSections = s.TotSections;
        a.suID = s.suID;
        a.timeStart = s.timeStart;
        a.computerName = s.sComputerName();
        a.now = vb::Now();
        a.takeOption = s.vldb()->StandaloneTakeOption();
        return a;
    }
};

// The question window's side of the hand-overs.
namespace questions {
void tearDown() { Forms().QuestionsForm()->TearDownForm(false); }
void prepareReview() { Forms().QuestionsForm()->PrepareReview(); }
// goQ runs before the window is shown. Session().currQuestion has to be set by then, as
// backToQuestion does.
void show()
{
    frmQuestions* q = Forms().QuestionsForm();
    q->goQ(false);
    q->show();
}
void closeLostSession() { Forms().QuestionsForm()->closeLostSession(); }
} // namespace questions

// Qt does not support exceptions that leave a slot or an event handler, so the handlers wrap their
// work in this and an error ends as a message. The VLError branch also takes back a wait cursor
// that the failed work may have left.
template <class F> void frmSummary::guarded(F&& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        QApplication::restoreOverrideCursor();
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
}

// The positions given here are starting values; layoutControls moves most controls whenever the
// window changes size. The initial visibility matters more, because confirmClose and
// refreshSummaryState read it through isHidden. That call reports the control's own state, even
// while the whole window is hidden.
frmSummary::frmSummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSummary"));
    setWindowTitle(QStringLiteral("Summary"));
    resize(platform::ui::TwipsToPixels(8730), platform::ui::TwipsToPixels(5880));
    QFont arial(QStringLiteral("Arial"));

    // Two rows are the smallest useful grid: the fixed header and one row below it. The code that
    // clears the grids keeps to the same number.
    auto grid = [&](const char* name, int cols, int fixedCols) {
        auto* g = new FlexGrid(this, QString::fromLatin1(name));
        g->setFont(arial);
        g->setRows(2);
        g->setCols(cols);
        g->setFixedRows(1);
        g->setFixedCols(fixedCols);
        MoveInTwips(g, 0, 0, 6855, 4335);
        return g;
    };
    MSFlexGrid1 = grid("MSFlexGrid1", 9, 1);
    MSFlexGrid2 = grid("MSFlexGrid2", 3, 0);
    MSFlexGrid2->hide();
    // One tab stands in until the attempt is closed; recordAttemptEnd then replaces it with a tab
    // for each section.
    m_sectionTab = new platform::ui::TabStrip(this, QStringLiteral("sectionTab"));
    m_sectionTab->Tabs().Add(1, QStringLiteral("1s"), QString());
    MoveInTwips(m_sectionTab, 1920, 5400, 2535, 375);

    auto button = [&](const char* name, const QString& caption, const QString& tip, int l, int t, int w, bool shown) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        MoveInTwips(b, l, t, w, 375);
        b->setVisible(shown);
        return b;
    };
    btnFinished = button("btnFinished", QStringLiteral("Finished Taking Test"), QStringLiteral("I am done with this test, and I wish to close it"),
                         5040, 4920, 2175, true);
    btnNextSection = button("btnNextSection", QStringLiteral("Next Section"), QString(), 120, 4920, 1215, true);
    btnSWScore = button("btnSWScore", QStringLiteral("View Scores by Subject"), QString(), 2400, 4920, 2295, false);
    btnViewScoresOK = button("btnViewScoresOK", QStringLiteral("OK"), QStringLiteral("Close this Summary Screen, and go back to Login"), 3120,
                             4920, 2175, false);
    btnTestExpiredOK = button("btnTestExpiredOK", QStringLiteral("OK"), QStringLiteral("Close the test"), 1320, 4920, 975, false);
    btnSectionExpiredOK = button("btnSectionExpiredOK", QStringLiteral("OK"), QStringLiteral("OK"), 840, 4920, 975, false);
    btnSectionStopOK = button("btnSectionStopOK", QStringLiteral("OK"), QStringLiteral("OK"), 3360, 4920, 975, false);

    auto label = [&](const char* name, const QString& text, int l, int t, int w, int h, bool shown) {
        auto* lb = new QLabel(text, this);
        lb->setObjectName(QString::fromLatin1(name));
        MoveInTwips(lb, l, t, w, h);
        lb->setVisible(shown);
        return lb;
    };
    lblTestInstructions = label("lblTestInstructions",
                                QStringLiteral("If necessary, go back and answer any un-answered question (double-click on the question to go back "
                                               "to it.)"),
                                240, 4800, 4815, 495, true);
    lblTestInstructions->setWordWrap(true);
    // The design's small dialog font: the instruction fits its two lines.
    QFont small = lblTestInstructions->font();
    small.setPointSizeF(7.5);
    lblTestInstructions->setFont(small);
    lblReviewInstructions = label("lblReviewInstructions", QStringLiteral("Double-click on any question to review the test."), 120, 5160, 3495, 190,
                                  false);
    lblReviewInstructions->setStyleSheet(QStringLiteral("color: red"));
    QFont bold(QStringLiteral("Arial"), 12, QFont::Bold);
    lblTotal = label("lblTotal", QStringLiteral("Total: 123.50 out of 340.50"), 3600, 4440, 3270, 300, false);
    lblTotal->setFont(bold);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal2 = label("lblTotal2", QStringLiteral("Pass/Fail"), 6600, 5040, 1110, 300, false);
    lblTotal2->setFont(bold);
    lblTotal2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblEssayScore = label("lblEssayScore", QStringLiteral("Essays not included in the score displayed."), 120, 4320, 4215, 255, false);
    lblEssayScore->setStyleSheet(QStringLiteral("color: red"));
    // Stays hidden. It only keeps the flag picture, which loadGrid copies into the cells of
    // bookmarked questions.
    picFlag = label("picFlag", QString(), 8280, 1920, 255, 255, false);
    picFlag->setPixmap(flagPicture());

    picExpired = new QWidget(this);
    picExpired->setObjectName(QStringLiteral("picExpired"));
    // A plain QWidget does not paint its palette colour unless this is set, and the white pane
    // would let the window's ground through.
    picExpired->setAutoFillBackground(true);
    QPalette pal = picExpired->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picExpired->setPalette(pal);
    MoveInTwips(picExpired, 0, 0, 8175, 4815);
    expiredRTFDisplay = new platform::ui::RichTextBox(picExpired);
    expiredRTFDisplay->setObjectName(QStringLiteral("expiredRTFDisplay"));
    expiredRTFDisplay->setReadOnly(true);
    expiredRTFDisplay->setFrameShape(QFrame::NoFrame);
    MoveInTwips(expiredRTFDisplay, 720, 360, 7935, 4695);
    picExpired->hide();

    StatusBar1 = new platform::ui::StatusBar(this, QStringLiteral("StatusBar1"));
    StatusBar1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    StatusBar1->Panels().Add(1, QStringLiteral("timeSpent"), QString());
    StatusBar1->Panels().Item(1)->setAutoSize(platform::ui::Panel::sbrSpring);
    StatusBar1->Panels().Add(2, QString(), QString(), platform::ui::Panel::sbrDate);
    StatusBar1->Panels().Add(3, QString(), QString(), platform::ui::Panel::sbrTime);
    MoveInTwips(StatusBar1, 0, 5505, 8730, 375);

    // These three boxes stay hidden and serve only for their text models, which the members below
    // keep. The boxes are children of the window and live as long as it does.
    auto* tmp1 = new platform::ui::RichTextBox(this);
    tmp1->setObjectName(QStringLiteral("rtbTmp1"));
    tmp1->hide();
    auto* tmp2 = new platform::ui::RichTextBox(this);
    tmp2->setObjectName(QStringLiteral("rtbTmp2"));
    tmp2->hide();
    auto* cert = new platform::ui::RichTextBox(this);
    cert->setObjectName(QStringLiteral("rtbCertificate"));
    cert->hide();
    m_tmp1 = tmp1->model();
    m_tmp2 = tmp2->model();
    m_certificate = cert->model();
    CommonDialog1 = new platform::ui::CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));

    // The first timer drives the clock and the time limits once a second, the second one saves the
    // time used every 15 seconds. Both handlers return at once while the window is not visible or
    // has no session.
    m_timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 1000, true);
    m_timer2 = new platform::ui::VBTimer(this, QStringLiteral("Timer2"), 15000, true);
    connect(m_timer1, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { Timer1_Timer(); }); });
    connect(m_timer2, &platform::ui::VBTimer::Timer, this, [this] { guarded([this] { Timer2_Timer(); }); });

    connect(btnFinished, &QPushButton::clicked, this, [this] { guarded([this] { btnFinished_Click(); }); });
    connect(btnNextSection, &QPushButton::clicked, this, [this] { guarded([this] { btnNextSection_Click(); }); });
    connect(btnTestExpiredOK, &QPushButton::clicked, this, [this] { guarded([this] { btnTestExpiredOK_Click(); }); });
    connect(btnViewScoresOK, &QPushButton::clicked, this, [this] { guarded([this] { btnViewScoresOK_Click(); }); });
    connect(btnSectionExpiredOK, &QPushButton::clicked, this, [this] { guarded([this] { btnSectionExpiredOK_Click(); }); });
    connect(btnSectionStopOK, &QPushButton::clicked, this, [this] { guarded([this] { btnSectionStopOK_Click(); }); });
    connect(btnSWScore, &QPushButton::clicked, this, [this] { guarded([this] { btnSWScore_Click(); }); });

    // A double-click and the Enter key, code 13, do the same thing: they open the question of the
    // current row.
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] { guarded([this] { backToQuestion(); }); });
    connect(MSFlexGrid1, &FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13)
            guarded([this] { backToQuestion(); });
    });
    // Keys and mouse can stretch the selection over several rows. Each of these handlers reduces
    // it to one, since backToQuestion works on a single question.
    connect(MSFlexGrid1, &FlexGrid::KeyUp, this, [this](int&, int) { guarded([this] { singleRowSelection(); }); });
    connect(MSFlexGrid1, &FlexGrid::MouseDown, this, [this](int, int, float, float) { guarded([this] { singleRowSelection(); }); });
    connect(MSFlexGrid1, &FlexGrid::MouseUp, this, [this](int, int, float, float) { guarded([this] { grid1MouseUp(); }); });
    connect(m_sectionTab, &platform::ui::TabStrip::MouseUp, this,
            [this](int, int, float, float) { guarded([this] { sectionTab_MouseUp(); }); });
}

frmSummary::~frmSummary() = default;

rtf::RichTextModel& frmSummary::rtbTmp1() const { return *m_tmp1; }
rtf::RichTextModel& frmSummary::rtbTmp2() const { return *m_tmp2; }
rtf::RichTextModel& frmSummary::rtbCertificate() const { return *m_certificate; }

// ---- activation and actions ------------------------------------------------------------------------------

void frmSummary::showEvent(QShowEvent* event)
{
    // The window outlives each attempt, so captions, timers and buttons are worked out anew on
    // each show.
    QWidget::showEvent(event);
    guarded([this] {
        if (!HasSession() || !Session().vldb())
            return;
        refreshSummaryState();
        if (CurrentTest().SecureTesting)
            LockWindowStyle(this);
    });
}

// Derives title, tips, timers and the Next Section button from the session and the hidden state of
// the other buttons. It needs a session with a database, because it ends by storing the resume
// point.
void frmSummary::refreshSummaryState()
{
    CSession& s = Session();
    VLTest& t = CurrentTest();
    const VLSection& sec = current();
    const QString k = kind();
    // Each refresh forgets that the closing messages were seen. BackFromPostTestMsg therefore sets
    // the flag directly before it calls confirmClose; a refresh between the two would send the
    // taker through the messages again.
    viewedPostMsg = false;
    btnSectionExpiredOK->hide();
    btnSectionStopOK->hide();
    // While the time-out notice or the results wait for their own OK button, Finished must stay
    // away, because confirmClose would take its visibility for a normal finish.
    if (btnTestExpiredOK->isHidden() && btnViewScoresOK->isHidden() && btnSectionStopOK->isHidden())
        btnFinished->show();
    if (s.inReview() && !t.bIsSurvey)
        btnFinished->setText(QStringLiteral("Finished Review"));
    else
        btnFinished->setText(QStringLiteral("Finished taking ") + k);
    btnFinished->setToolTip(QStringLiteral("I am done with this ") + k + QStringLiteral(", and I wish to close it"));
    QString caption = k + QStringLiteral(": ") + t.Name;
    if (s.inReview()) {
        caption += QStringLiteral(" Test Review");
        MSFlexGrid1->setToolTip(QStringLiteral("Double-click on a question to go back and review it."));
        lblTestInstructions->hide();
        lblReviewInstructions->show();
    } else if (sec.TimeExpired || !btnViewScoresOK->isHidden() || t.ForwardOnly) {
        // Three cases bar the way back: the section's time is up, the results are showing, or the
        // test runs forward only. backToQuestion applies its own checks.
        MSFlexGrid1->setToolTip(QStringLiteral("You cannot go back to any question."));
        lblTestInstructions->hide();
    } else {
        MSFlexGrid1->setToolTip(QStringLiteral("Double-click on a question to go back and answer it."));
    }
    setWindowTitle(caption);
    MSFlexGrid2->setToolTip(QStringLiteral("Score Percentages grouped by Subject"));
    StatusBar1->setToolTip((t.IsTimed ? QStringLiteral("Time remaining on this ") : QStringLiteral("Time spent on this ")) + k);
    // The clock runs only in an open attempt, outside review and before the section's time is up.
    // In the other cases the panel is emptied, so no old time is left standing.
    if (!t.isClosed && !s.inReview() && !sec.TimeExpired) {
        m_timer1->setEnabled(true);
        // The save comes back with the clock: a close question or a time-out that
        // stopped it must not leave the next section or attempt without it.
        m_timer2->setEnabled(true);
    } else {
        m_timer1->setEnabled(false);
        StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QString());
    }
    // The feedback column has a width only while the results are up, so the hint about clicking it
    // is added under the same condition.
    if (!btnViewScoresOK->isHidden() && t.FeedbackTest)
        MSFlexGrid1->setToolTip(MSFlexGrid1->toolTip() + QStringLiteral(" Click on the feedback column to view the feedback for this question."));
    // Offered while a later section remains and the test is open. In section 2 of 3 it shows, in
    // section 3 it does not.
    btnNextSection->setVisible(s.currSection < s.TotSections && !t.isClosed);
    // Stores the current section on each refresh, so the resume point follows the taker from
    // section to section.
    writeResumePoint(*s.vldb(), s.suID, s.currSection, t.isClosed, s.vldb()->StandaloneTakeOption());
}

// The argument is not used. A false from confirmClose need not be a refusal: it can also mean that
// the window has given way to the messages or is now showing the results. Only true calls for the
// teardown.
void frmSummary::CheckFinishTest(bool)
{
    if (confirmClose(true))
        TearDownForm();
}

// The second button, No, is the default, so Enter alone does not leave the section. No and Cancel
// have the same effect.
void frmSummary::CheckGoNextSection(bool tearDownQuestions)
{
    const int answer = platform::MsgBox(QStringLiteral("Are you sure you want to proceed to the next section?  You will not be allowed to return to "
                                                       "this section.\n\nContinue?"),
                                        vb::vbYesNoCancel | vb::vbDefaultButton2, QString(), this);
    if (answer != vb::vbYes)
        return;
    // The question window is cleared while currSection still names the section being left.
    if (tearDownQuestions)
        questions::tearDown();
    goToSection(Session().currSection + 1, true);
}

// Used in two ways: to move on in an open test, and to page through the sections of a closed one
// by the tabs. The result is false on each path, and the callers here do not use it.
bool frmSummary::goToSection(int section, bool advance)
{
    VLTest& t = CurrentTest();
    // Has to come before the new section is loaded, because the record is built from the session's
    // current section. A closed test was already recorded and is not written again.
    if (!t.isClosed)
        recordSectionEnd();
    Session().setInLoop(false);
    Forms().MainForm()->loadSectionMessages(section, advance);
    // In a closed test the results of the chosen section go up at once. The argument true leaves
    // out the certificate, which would otherwise be printed again on each change of tab.
    if (t.isClosed && (t.FeedbackTest || t.ShowScore || t.ShowPassFail || t.PrintCertificate)) {
        showScoreLine();
        showResults(true);
    }
    return false;
}

void frmSummary::btnFinished_Click() { CheckFinishTest(false); }
void frmSummary::btnNextSection_Click() { CheckGoNextSection(false); }

void frmSummary::btnTestExpiredOK_Click()
{
    // testTimedOut hid the tabs; they come back before the results can appear.
    m_sectionTab->show();
    if (confirmClose(false))
        TearDownForm();
}

void frmSummary::btnViewScoresOK_Click()
{
    if (confirmClose(false))
        TearDownForm();
}

// Puts the question grid back after the notice. The section stays marked as expired, so
// backToQuestion still refuses, but Next Section and Finished can be used.
void frmSummary::btnSectionExpiredOK_Click()
{
    for (QWidget* w : {static_cast<QWidget*>(lblTestInstructions), static_cast<QWidget*>(lblReviewInstructions),
                       static_cast<QWidget*>(MSFlexGrid2), static_cast<QWidget*>(btnTestExpiredOK), static_cast<QWidget*>(btnSectionExpiredOK),
                       picExpired})
        w->hide();
    MSFlexGrid1->show();
    btnFinished->show();
}

void frmSummary::btnSectionStopOK_Click()
{
    // Restores the grid in the same way as an expired section. That routine does not touch
    // btnSectionStopOK, which is why it is hidden separately.
    btnSectionExpiredOK_Click();
    btnSectionStopOK->hide();
}

// The button's own text records which grid is up. The comparison needs the exact caption, so the
// places that set it, showResults and sectionTab_MouseUp among them, must use the same words.
void frmSummary::btnSWScore_Click()
{
    if (btnSWScore->text() == QLatin1String("View Scores by Subject")) {
        MSFlexGrid2->show();
        MSFlexGrid1->hide();
        btnSWScore->setText(QStringLiteral("View Scores by Question"));
    } else {
        MSFlexGrid1->show();
        MSFlexGrid2->hide();
        btnSWScore->setText(QStringLiteral("View Scores by Subject"));
    }
}

void frmSummary::closeEvent(QCloseEvent* event)
{
    // The window is hidden, never unloaded: one instance serves the whole run.
    event->ignore();
    // Without a session there is nothing to finish, and a hidden window must not ask questions.
    if (!HasSession() || !Session().vldb() || !isVisible())
        return;
    guarded([this] {
        if (confirmClose(false))
            TearDownForm();
    });
}

// ---- section and attempt ends ----------------------------------------------------------------------------

void frmSummary::recordSectionEnd()
{
    // The name is qualified because the member function hides the free function of the same name;
    // without it the call would not reach the one that does the recording.
    rizode::recordSectionEnd(SummaryInternals::endOf(*this));
    // Remembers which section of which attempt has been recorded. Timer2_Timer compares both
    // values and stops saving time for a section that has already ended.
    m_recordedSuID = Session().suID;
    m_recordedSection = Session().currSection;
}

// Stores the attempt, gives back the test lock, marks the test closed and prepares tabs and
// review. The caller sets m_testFinished beforehand, because it is written with the row. A false
// result tells confirmClose to close without showing a score.
bool frmSummary::recordAttemptEnd()
{
    CSession& s = Session();
    VLTest& t = CurrentTest();
    const AttemptEnd a = SummaryInternals::endOf(*this);
    const AttemptRow row = writeAttemptEnd(a, m_testFinished);
    // The results are stored first; the lock turns back into a user lock after them.
    if (!s.curLock()->LockUser(s.UserTAID()))
        modErrors::ShowAppError(vb::VLError(vb::AppError(532), modVLCommon::GetErrorSource(),
                                            QStringLiteral("Failed to drop the user's test lock.  This should never happen.")));
    // Set after the row has been handled. From here the clock stops changing its panel, the time
    // is no longer saved and the tabs only page through results.
    t.isClosed = true;
    m_sectionTab->Tabs().Clear();
    // Sections count from 1, and the tab keys follow: "s1", "s2" and so on. sectionTab_MouseUp
    // uses the tab's number as the section's number.
    for (int i = 1; i <= s.TotSections; ++i)
        m_sectionTab->Tabs().Add(i, QStringLiteral("s") + QString::number(i), sectionAt(i).Name);
    if (s.currSection >= 1 && s.currSection <= m_sectionTab->Tabs().Count())
        m_sectionTab->setSelectedItem(m_sectionTab->Tabs().Item(int(s.currSection)));
    // If scores may be seen and review is allowed, the review starts now, together with the
    // results. TearDownForm then finds it under way and does not start it a second time.
    if (t.ShowScore && t.AllowReview) {
        s.setInReview(true);
        questions::prepareReview();
    }
    // processEvents lets waiting events run in the middle of this work; both callers have stopped
    // the clock timer before. The test date, which is printed on the certificate, is set only when
    // a row was really written.
    if (row == AttemptRow::Written) {
        QCoreApplication::processEvents();
        t.testDate = vb::Now();
    }
    return row == AttemptRow::Written || row == AttemptRow::NotWritten;
}

// ---- the closing sequence --------------------------------------------------------------------------------

bool frmSummary::confirmClose(bool finishRequest)
{
    // Returns true when the caller should go on to TearDownForm. There are four cases: an attempt
    // being finished, the end of a review, the OK after a test time-out, and the OK under the
    // results. A normal finish comes here three times if results are shown: first to ask and leave
    // for the messages, then with viewedPostMsg set to store the attempt and show the results, and
    // last when their OK is pressed.
    CSession& s = Session();
    VLTest& t = CurrentTest();
    VLSection& sec = current();
    const QString k = kind();
    QString prompt = QStringLiteral("Are you sure you want to exit your ") + k + QStringLiteral("?");
    bool close = false;
    const QString reviewExit = QStringLiteral("Are you sure you want to Exit this Test Review?");
    // Answers whether the window may close now. With nothing to show it offers the study guide and
    // says yes. Otherwise the results stay up and the answer is no, unless showResults returns
    // false because there is nothing to read on the window. After a time-out, feedback alone does
    // not count as a result.
    auto resultsOrClose = [&](bool withFeedback) {
        const bool any = t.ShowScore || t.ShowPassFail || t.PrintCertificate || (withFeedback && t.FeedbackTest);
        if (!any) {
            offerStudyGuide();
            return true;
        }
        return !showResults(false);
    };
    if ((finishRequest || !btnFinished->isHidden()) && !s.inReview()) {
        // A forward-only test counts as finished, since its questions cannot be visited again. In
        // other tests, unanswered questions make it unfinished, and that is stored with the
        // attempt.
        m_testFinished = true;
        if (!t.ForwardOnly) {
            m_testFinished = !attemptIncomplete(AttemptLists(), s.currSection, s.TotSections);
            // The warning about unanswered questions appears only while they could still be
            // answered, not in an expired or closed section.
            if (!sec.TimeExpired && !m_testFinished && !sec.section_closed)
                prompt = QStringLiteral("You have not answered all questions. Do you still want to close the ") + k + QStringLiteral("?");
        }
        // The message box runs its own event loop, in which timers keep firing. Stopping them
        // prevents a time-out or a save from changing the attempt behind the open question.
        m_timer1->setEnabled(false);
        m_timer2->setEnabled(false);
        if (viewedPostMsg) {
            // A summary row that could not be stored shows no score as if it were.
            if (!recordAttemptEnd() || resultsOrClose(true))
                close = true;
            else
                return false;
        } else {
            const int answer = platform::MsgBox(prompt, vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2 | vb::vbMsgBoxHelpButton, QString(),
                                                QStringLiteral("Rizode.hlp"), 2480, this);
            if (answer == vb::vbYes) {
                // The question window is cleared first, then the section end is stored, then the
                // messages start. The attempt itself is stored only after they have been read.
                questions::tearDown();
                recordSectionEnd();
                ToPostSectionMsg();
                return false;
            }
            // After a No the timers go on, except in an expired section, where the clock must stay
            // stopped.
            if (!sec.TimeExpired) {
                m_timer1->setEnabled(true);
                m_timer2->setEnabled(true);
            }
            return false;
        }
    } else if (s.inReview() && !btnFinished->isHidden()) {
        // Cancel keeps the review open. The last branch asks the same question when the review is
        // left by the OK button of the results.
        if (platform::MsgBox(reviewExit, vb::vbOKCancel, QString(), this) == vb::vbCancel)
            return false;
        close = true;
    } else if (!btnTestExpiredOK->isHidden()) {
        picExpired->hide();
        // testTimedOut has already stored the attempt, so this branch has only the messages and
        // results left. The first press goes to the messages, the second pass to the results.
        if (!viewedPostMsg) {
            ToPostSectionMsg();
            return false;
        }
        if (!resultsOrClose(false))
            return false;
        close = true;
    } else {
        if (s.inReview() && platform::MsgBox(reviewExit, vb::vbOKCancel, QString(), this) == vb::vbCancel)
            return false;
        close = true;
    }
    Q_UNUSED(close);
    bool result = true;
    btnNextSection->hide();
    // Exit options 1 and 2 require a scores file. If it is not written the result is false, so the
    // window stays and the taker can press the button again.
    const int exitOption = s.vldb()->StandaloneExitOption();
    if (exitOption == 1 || exitOption == 2) {
        // A local copy is passed on, so the session's own suID is not handed to the export.
        int32_t id = s.suID;
        if (!ScoresFile::ExportTest(
                s, id, [this](QString& folder, const QString& title) { return modBrowsing::BrowseForFolder(folder, title, this); }, this))
            result = false;
    }
    return result;
}

// Hides this window and lets the main window take its place at the same position and size. The
// geometry is read before hiding. Control comes back through BackFromPostSectionMsg.
void frmSummary::ToPostSectionMsg()
{
    const QRect g = geometry();
    hide();
    frmMain* main = Forms().MainForm();
    main->setGeometry(g);
    main->showPostSectionMsg(false);
}

// The two messages follow each other directly; this window is not shown between them.
void frmSummary::BackFromPostSectionMsg() { ToPostTestMsg(); }

void frmSummary::ToPostTestMsg()
{
    const QRect g = geometry();
    hide();
    frmMain* main = Forms().MainForm();
    main->setGeometry(g);
    main->loadTestMessages(false, true);
}

// The end of the message chain. The flag has to be set before confirmClose, which otherwise would
// ask and send the taker through the messages again.
void frmSummary::BackFromPostTestMsg()
{
    viewedPostMsg = true;
    if (confirmClose(false))
        TearDownForm();
}

// ---- results ---------------------------------------------------------------------------------------------

bool frmSummary::showResults(bool skipCertificate)
{
    // Returns true when the window should stay up with the results. It is false only when a
    // certificate is due while neither a score nor a pass mark is shown; then nothing is left to
    // read and the attempt can close at once.
    CSession& s = Session();
    VLTest& t = CurrentTest();
    bool result = true;
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QString());
    MSFlexGrid1->hide();
    MSFlexGrid2->hide();
    // When review is allowed, recordAttemptEnd has already switched it on, so the OK button also
    // has to say that it ends the review.
    if (s.inReview()) {
        MSFlexGrid1->setToolTip(QStringLiteral("Double-click on a question to go back and review it."));
        btnViewScoresOK->setText(QStringLiteral("Finished Review"));
        setWindowTitle(kind() + QStringLiteral(": ") + t.Name + QStringLiteral(" Test Review"));
        lblReviewInstructions->show();
    } else {
        MSFlexGrid1->setToolTip(QStringLiteral("You cannot go back to any question."));
        btnViewScoresOK->setText(QStringLiteral("OK"));
        btnSWScore->setText(QStringLiteral("View Scores by Subject"));
    }
    if (t.FeedbackTest)
        MSFlexGrid1->setToolTip(MSFlexGrid1->toolTip() + QStringLiteral(" Click on the feedback column to view the feedback for this question."));
    if (t.ShowScore) {
        const AttemptQuestionLists& lists = AttemptLists();
        // The smaller of the two counts is used, so neither a grid row nor a list entry is
        // addressed that does not exist.
        const int n = std::min(MSFlexGrid1->Rows() - 1, lists.count(s.currSection));
        for (int i = 1; i <= n; ++i) {
            const AttemptQuestion& r = lists.item(s.currSection, i);
            MSFlexGrid1->setTextMatrix(i, 4, QString::number(scoreStoredAnswer(lists, s.currSection, i, workBoxes())));
            // Columns 5 and 6 have width 0 in layoutControls, so these values are kept in the grid
            // without being seen.
            MSFlexGrid1->setTextMatrix(i, 5, QStringLiteral("1"));
            MSFlexGrid1->setTextMatrix(i, 6, r.field(Q::referenceText));
            const double f = r.number(Q::fractionCorrect);
            uint32_t colour;
            // The fraction decides word and colour: 0 is Incorrect in red, 1 is Correct in green,
            // and anything else, such as 0.5, is Partial in blue.
            if (f == 0) {
                MSFlexGrid1->setTextMatrix(i, 3, QStringLiteral("Incorrect"));
                colour = platform::ui::RGB(255, 0, 0);
            } else if (f == 1) {
                MSFlexGrid1->setTextMatrix(i, 3, QStringLiteral("Correct"));
                colour = platform::ui::RGB(68, 124, 56);
            } else {
                MSFlexGrid1->setTextMatrix(i, 3, QStringLiteral("Partial"));
                colour = platform::ui::RGB(0, 0, 255);
            }
            // The colour applies to the current cell, so row and column are moved through cells 0
            // to 4. Afterwards the cursor returns to the first question.
            MSFlexGrid1->setRow(i);
            for (int c = 0; c <= 4; ++c) {
                MSFlexGrid1->setCol(c);
                MSFlexGrid1->setCellForeColor(colour);
            }
        }
        if (MSFlexGrid1->Rows() > 1) {
            MSFlexGrid1->setRow(1);
            MSFlexGrid1->setCol(1);
        }
    }
    if (t.ShowScore || t.ShowPassFail || t.FeedbackTest)
        btnViewScoresOK->show();
    // The list by question has precedence. The list by subject comes up only when the first is
    // barred, and if both are barred no grid is shown.
    if (!t.HideScoresByQuestionAfter) {
        MSFlexGrid1->show();
        btnSWScore->setText(QStringLiteral("View Scores by Subject"));
    } else if (!t.HideScoresBySubectAfter) {
        MSFlexGrid2->show();
        btnSWScore->setText(QStringLiteral("View Scores by Question"));
    }
    for (QWidget* w : {static_cast<QWidget*>(btnTestExpiredOK), static_cast<QWidget*>(btnSectionExpiredOK),
                       static_cast<QWidget*>(btnSectionStopOK), static_cast<QWidget*>(btnNextSection), static_cast<QWidget*>(btnFinished),
                       static_cast<QWidget*>(lblTestInstructions)})
        w->hide();
    if (t.ShowScore) {
        // Switching makes sense only when both lists are allowed; otherwise the button would open
        // a list that the test hides.
        btnSWScore->setVisible(!t.HideScoresByQuestionAfter && !t.HideScoresBySubectAfter);
        showScoreLine();
        lblTotal->show();
        if (t.hasEssays)
            lblEssayScore->show();
    }
    // Paging through sections ends here, with score and grids set but before the pass mark, the
    // certificate and the study guide.
    if (skipCertificate)
        return true;
    if (!t.ShowPassFail && !t.PrintCertificate) {
        // Layout follows the changes in visibility, because layoutControls places controls and
        // sets column widths according to what is hidden.
        layoutControls();
        offerStudyGuide();
        return true;
    }
    // A new record replaces the one of an earlier attempt, which the unique_ptr frees. It supplies
    // the pass caption and its colour as well as the certificate's text.
    m_record = std::make_unique<clsCertificate>(s.vldb());
    clsCertificate& c = *m_record;
    c.fn = s.fn;
    c.MN = s.MN;
    c.LN = s.LN;
    c.ID1 = s.ID1;
    c.ID2 = s.ID2;
    c.UserID = s.UserID();
    c.score = t.score;
    c.total = t.total;
    c.testPercent = t.percent;
    c.PassFailPercent = float(t.PassFailPercent);
    c.Name = t.Name;
    c.testDate = QLocale().toString(t.testDate, QLocale::ShortFormat);
    c.Class = t.Class;
    c.ClassDesc = t.ClassDesc;
    c.ShowPassFail = t.ShowPassFail;
    c.ShowScore = t.ShowScore;
    c.isPassed = t.isTestPassed_Compute(*s.vldb(), s.suID);
    c.Attempt = QString::number(t.Attempts + 1);
    c.eligibleDate = vb::Format(t.eligible, QStringLiteral("d-mmmm-yy"));
    c.eligibleTime = vb::Format(t.eligible, QStringLiteral("hh:mm"));
    // An empty type means no deadline, and the two fields stay as the new record has them. With
    // type "d", 30 days and an eligible date of 1 March, the deadline is 31 March.
    if (!t.deadlineType.isEmpty()) {
        const QDateTime deadline = vb::DateAdd(t.deadlineType, t.deadlineDays, t.eligible);
        c.deadlineDate = vb::Format(deadline, QStringLiteral("d-mmmm-yy"));
        c.deadlineTime = vb::Format(deadline, QStringLiteral("hh:mm"));
    }
    if (t.ShowPassFail) {
        lblTotal2->setText(c.getCaption());
        // The colour comes as a VB number and has to be turned into a name that a Qt style sheet
        // understands.
        lblTotal2->setStyleSheet(QStringLiteral("color: %1").arg(platform::ui::VBColorToQColor(uint32_t(c.getColor())).name()));
        lblTotal2->show();
    }
    layoutControls();
    if (!t.PrintCertificate) {
        offerStudyGuide();
        return result;
    }
    QString m;
    // The template is loaded first, because prepareCertificate works on the text in the model.
    m_certificate->setTextRTF(t.CertificateText);
    c.prepareCertificate(*m_certificate);
    if (t.ShowScore)
        m = QStringLiteral("Your Test score is listed in the lower right of the Rizode window.\n");
    else if (t.ShowPassFail)
        m = QStringLiteral("Your pass or fail result is listed in the lower right of the Rizode window.\n");
    // No hint means that neither score nor pass mark is on the window, so there is no reason to
    // keep it open after printing.
    if (m.isEmpty())
        result = false;
    // A test can limit the certificate to those who passed. Someone who failed then sees only the
    // hint about the result, and no message at all if there is no hint.
    if (!t.bPrintCertOnlyIfPassed || c.isPassed) {
        platform::MsgBox(m + QStringLiteral("Click OK to print your Test Certificate."), vb::vbExclamation, QString(), this);
        CommonDialog1->ShowPrinter();
        int16_t orientation = 1;
        printRichText(*m_certificate, 1440, 1440, 1440, 1440, orientation);
    } else if (!m.isEmpty()) {
        platform::MsgBox(m, vb::vbOKOnly, QString(), this);
    }
    offerStudyGuide();
    return result;
}

// Writes the score text with whatever the test allows: percent, points or both. It sizes the label
// to fit and then lays out again, because the label is aligned by its right edge.
void frmSummary::showScoreLine()
{
    const VLTest& t = CurrentTest();
    const VLSection& sec = current();
    const bool pc = !t.HideScorePercent, pts = !t.HideScorePoints;
    // For 11 points of 13 the percent is 84.6 and the text becomes "85% (11 / 13)". Without points
    // it is "85%", without percent "11 / 13", and with both hidden it is empty.
    auto part = [&](double percent, double score, double total) {
        QString s;
        if (pc) {
            s += QString::number(vb::Round(percent)) + u'%';
            if (pts)
                s += QStringLiteral(" (");
        }
        if (pts) {
            s += QString::number(score) + QStringLiteral(" / ") + QString::number(total);
            if (pc)
                s += u')';
        }
        return s;
    };
    QString line = QStringLiteral("Test Score: ") + part(t.percent, t.score, t.total);
    // In a test of one section the section score would repeat the test score, so it is added only
    // from two sections up.
    if (Session().TotSections > 1)
        line += QStringLiteral(", Section Score: ") + part(sec.percent, sec.LastScore, sec.total);
    lblTotal->setText(line);
    // The line grows with a section part; it stays inside the window.
    const int needed = lblTotal->fontMetrics().horizontalAdvance(line) + 8;
    // At least 3270 twips wide, so short texts keep the design's width, but never beyond the
    // window less 10 pixels. The inner minimum of 1 keeps the width positive in a tiny window.
    lblTotal->resize(std::min(std::max(needed, platform::ui::TwipsToPixels(3270)), std::max(1, width() - 10)), lblTotal->height());
    layoutControls();
}

void frmSummary::offerStudyGuide()
{
    // The test's options decide; without a study guide there is no message either.
    if (!modMessage::PrintStudyGuideByOption(false))
        return;
    platform::MsgBox(QStringLiteral("Click OK to print your Study Guide."), vb::vbExclamation, QString(), this);
    DirectPrintStudyGuide(true);
}

// ---- panes -----------------------------------------------------------------------------------------------

void frmSummary::testTimedOut()
{
    // Called by the clock when the whole test is out of time. The attempt is stored here without
    // asking, and the OK button then leads only through messages and results.
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    m_timer1->setEnabled(false);
    // Hiding btnFinished and showing btnTestExpiredOK is what sends confirmClose into its time-out
    // branch. If Finished stayed visible, the attempt would be treated as still to be finished.
    for (QWidget* w : {static_cast<QWidget*>(m_sectionTab), static_cast<QWidget*>(lblTestInstructions),
                       static_cast<QWidget*>(lblReviewInstructions), static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2),
                       static_cast<QWidget*>(btnFinished), static_cast<QWidget*>(btnSectionExpiredOK), static_cast<QWidget*>(btnSectionStopOK)})
        w->hide();
    btnTestExpiredOK->show();
    RTFBuilder notice;
    bool flag = false;
    notice.InsertTitle(QStringLiteral("Your test-time has expired"));
    notice.InsertParagraph(QString());
    notice.InsertListItem(QStringLiteral("The test has been automatically closed because the allocated time of ")
                          + secondsToWords(int32_t(vb::Round(t.TimeLimit)), flag) + QStringLiteral(" has expired."));
    notice.InsertListItem(QStringLiteral("Your test results have been saved."));
    notice.InsertListItem(QStringLiteral("Press OK to close the test. You are not required to take any further action."));
    notice.DisplayRTF(*expiredRTFDisplay->model());
    picExpired->show();
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QStringLiteral("Time Expired"));
    layoutControls();
    // The section is recorded before the attempt, in the same order as in a normal finish.
    recordSectionEnd();
    // A test time-out ends the attempt as it stands.
    m_testFinished = CurrentTest().ForwardOnly || !attemptIncomplete(AttemptLists(), s.currSection, s.TotSections);
    recordAttemptEnd();
}

// Only the section ends here. The attempt stays open, so the taker can go to the next section or
// finish the test.
void frmSummary::sectionTimedOut()
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    VLSection& sec = current();
    // The mark stays on the section: refreshSummaryState then leaves the clock off and
    // backToQuestion refuses to open a question.
    sec.TimeExpired = true;
    m_timer1->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(lblTestInstructions), static_cast<QWidget*>(lblReviewInstructions),
                       static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2), static_cast<QWidget*>(btnFinished),
                       static_cast<QWidget*>(btnSectionStopOK), static_cast<QWidget*>(btnTestExpiredOK)})
        w->hide();
    btnSectionExpiredOK->show();
    RTFBuilder notice;
    bool flag = false;
    notice.InsertTitle(QStringLiteral("Your section-time has expired"));
    notice.InsertParagraph(QString());
    notice.InsertListItem(QStringLiteral("The questions in this section can no longer be answered because the allocated time of ")
                          + secondsToWords(int32_t(vb::Round(sec.TimeLimit)), flag) + QStringLiteral(" has expired."));
    notice.InsertListItem(QStringLiteral("Your test results have been saved."));
    // The hint about the next section is left out in the last one, where the button is not
    // offered.
    if (s.currSection < s.TotSections && !t.isClosed)
        notice.InsertListItem(QStringLiteral("You can proceed to the next section by pressing \"Next Section\"."));
    notice.DisplayRTF(*expiredRTFDisplay->model());
    picExpired->show();
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QStringLiteral("Time Expired"));
    layoutControls();
    recordSectionEnd();
}

// The caller brings the notice with its reason already written; this adds the hint about the next
// section and displays it. The rest follows sectionTimedOut.
void frmSummary::sectionstopped(RTFBuilder& notice)
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    // A closed section is kept apart from an expired one: backToQuestion gives a different
    // message, and confirmClose drops its warning about unanswered questions.
    current().section_closed = true;
    m_timer1->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(lblTestInstructions), static_cast<QWidget*>(lblReviewInstructions),
                       static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2), static_cast<QWidget*>(btnFinished),
                       static_cast<QWidget*>(btnTestExpiredOK), static_cast<QWidget*>(btnSectionExpiredOK)})
        w->hide();
    btnSectionStopOK->show();
    if (s.currSection < s.TotSections && !t.isClosed)
        notice.InsertListItem(QStringLiteral("You can proceed to the next section by pressing \"Next Section\"."));
    notice.DisplayRTF(*expiredRTFDisplay->model());
    picExpired->show();
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(QStringLiteral("Section Stopped"));
    layoutControls();
    recordSectionEnd();
}

void frmSummary::sectionTab_MouseUp()
{
    // If the tab of the current section is still the selected one, the click changed nothing and
    // the section is not loaded again.
    const int cur = Session().currSection;
    auto& tabs = m_sectionTab->Tabs();
    if (cur == 0 || cur > tabs.Count() || tabs.Item(cur)->Selected())
        return;
    // Tabs and sections both count from 1, so the number of the selected tab is the section to
    // load; 0 means that none was found.
    int selected = 0;
    for (int i = 1; i <= tabs.Count() && !selected; ++i)
        if (tabs.Item(i)->Selected())
            selected = i;
    if (!selected)
        return;
    btnNextSection->hide();
    btnSWScore->setText(QStringLiteral("View Scores by Subject"));
    // The false marks this as paging to a chosen section, not as moving on to the next one.
    goToSection(selected, false);
}

// ---- layout ----------------------------------------------------------------------------------------------

void frmSummary::resizeEvent(QResizeEvent* event)
{
    // The first resize can come before a session exists, so layoutControls checks for one itself.
    QWidget::resizeEvent(event);
    guarded([this] { layoutControls(); });
}

void frmSummary::layoutControls()
{
    // Moving and resizing controls can set off another layout while this one is at work; the flag
    // turns such a nested call into nothing.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The destructor clears the flag on each way out, an exception included. Left set, it would
    // block every later layout.
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{m_inLayout};
    const QRect frame = frameGeometry();
    const int outerH = frame.height() * platform::ui::TwipsPerPixel, outerW = frame.width() * platform::ui::TwipsPerPixel;
    const bool session = HasSession() && Session().vldb();
    // Measured with the window frame. Below this size the controls keep their last places instead
    // of being squeezed over each other.
    if (outerH >= 5355 && outerW > 7560) {
        const VLTest& t = CurrentTest();
        const int W0 = twips(this, false), H0 = twips(this, true);
        // Placement goes from the bottom up. In an inner height of 5880 twips, with a status bar
        // and buttons of 375 each, bottom is 5880 - 375 - 30 = 5475 and the button row starts at
        // 5100. A score label 300 high then stands at 4770.
        const int bottom = H0 - geo(StatusBar1).height() - 30;
        MoveInTwips(StatusBar1, 0, H0 - geo(StatusBar1).height(), W0);
        const int finW = geo(btnFinished).width(), finH = geo(btnFinished).height();
        const int finTop = bottom - finH;
        MoveInTwips(btnFinished, W0 - finW, finTop);
        MoveInTwips(lblTotal, geo(lblTotal).left(), finTop - geo(lblTotal).height() - 30);
        MoveInTwips(lblTotal2, geo(lblTotal2).left(), finTop - geo(lblTotal2).height() - 30);
        MoveInTwips(lblTestInstructions, geo(lblTestInstructions).left(), finTop);
        MoveInTwips(lblReviewInstructions, geo(lblReviewInstructions).left(), finTop);
        MoveInTwips(MSFlexGrid1, geo(MSFlexGrid1).left(), geo(MSFlexGrid1).top(), W0);
        const int W = W0;
        MSFlexGrid1->setColWidth(0, int(vb::Round(W / 12.0)));
        const int w2 = geo(MSFlexGrid2).width();
        MSFlexGrid2->setColWidth(0, int(vb::Round(w2 / 2.0)));
        MSFlexGrid2->setColWidth(1, int(vb::Round(w2 / 5.0)));
        MSFlexGrid2->setColWidth(2, int(vb::Round(w2 / 4.0)));
        MoveInTwips(MSFlexGrid2, geo(MSFlexGrid2).left(), geo(MSFlexGrid2).top(), W0);
        // The points column disappears for a survey, and on a stand-alone database also when other
        // option 1 is on.
        int c2 = t.bIsSurvey ? 0 : int(vb::Round(W / 8.0));
        if (session && Session().vldb()->isStandalone() && otherOption(1))
            c2 = 0;
        MSFlexGrid1->setColWidth(2, c2);
        MSFlexGrid1->setColWidth(3, int(vb::Round(W / 6.0)));
        // Correct answer and reference text never get a width, so they stay out of sight in all
        // views.
        MSFlexGrid1->setColWidth(5, 0);
        MSFlexGrid1->setColWidth(6, 0);
        MSFlexGrid1->setColWidth(7, t.bHideFlagDuring ? 0 : int(vb::Round(W / 10.0)));
        // The feedback column opens only with the results; grid1MouseUp depends on it to offer the
        // link.
        MSFlexGrid1->setColWidth(8, !btnViewScoresOK->isHidden() && t.FeedbackTest ? int(vb::Round(W / 9.0)) : 0);
        // With a single section the tabs are of no use and are pushed up out of the window. At a
        // height of 375 the grid then starts at -350 + 375 = 25.
        const int tabTop = session && Session().TotSections == 1 ? -350 : 0;
        MoveInTwips(m_sectionTab, geo(MSFlexGrid1).left(), tabTop, W0);
        const int gridTop = tabTop + geo(m_sectionTab).height();
        // Adds up the columns with a set share; column 1, the question text, gets what is left.
        // For a width of 8730 with score and flag columns but no feedback, the shares are about
        // 728, 1091, 1455, 1247 and 873, which leaves about 3036 after the margin of 300.
        auto others = [&] {
            int sum = 0;
            for (int c : {0, 2, 3, 4, 7, 8})
                sum += MSFlexGrid1->ColWidth(c);
            return sum;
        };
        // With a score or pass mark showing, the grids end above that line; otherwise they reach
        // down almost to the buttons.
        if (!lblTotal->isHidden() || !lblTotal2->isHidden()) {
            const int lt = geo(lblTotal).top();
            MoveInTwips(MSFlexGrid1, geo(MSFlexGrid1).left(), gridTop, W0, std::max(0, lt - gridTop - 30));
            // Column 4 has to be set before others() is called, because its width is part of that
            // sum.
            MSFlexGrid1->setColWidth(4, lblTotal->isHidden() || t.bIsSurvey ? 0 : int(vb::Round(W / 7.0)));
            MSFlexGrid1->setColWidth(1, std::max(0, W - others() - 300));
            MoveInTwips(MSFlexGrid2, geo(MSFlexGrid2).left(), gridTop, W0, std::max(0, lt - gridTop - 30));
        } else {
            MoveInTwips(MSFlexGrid1, geo(MSFlexGrid1).left(), gridTop, W0, std::max(0, finTop - gridTop - 120));
            MSFlexGrid1->setColWidth(4, 0);
            MSFlexGrid1->setColWidth(1, std::max(0, W - others() - 100));
            MoveInTwips(MSFlexGrid2, geo(MSFlexGrid2).left(), gridTop, W0, std::max(0, finTop - gridTop - 120));
        }
        const int okW = geo(btnViewScoresOK).width();
        // These OK buttons and Finished share the same right-hand corner, so code that shows one
        // of them has to hide the others. Next Section and the score switch stand to the left of
        // the corner.
        MoveInTwips(btnViewScoresOK, W0 - okW, finTop);
        MoveInTwips(btnSWScore, W0 - okW - geo(btnSWScore).width() - 120, finTop);
        for (QPushButton* b : {btnTestExpiredOK, btnSectionExpiredOK, btnSectionStopOK})
            MoveInTwips(b, W0 - geo(b).width(), finTop);
        MoveInTwips(btnNextSection, W0 - finW - geo(btnNextSection).width() - 120, finTop);
        // Read after the grid has been resized, since the score is lined up with its right edge.
        // The pass mark goes to the left of the score, or takes its place when there is none.
        const QRect g1 = geo(MSFlexGrid1);
        if (!lblTotal->isHidden()) {
            MoveInTwips(lblTotal, g1.left() + g1.width() - geo(lblTotal).width() - 50, geo(lblTotal).top());
            MoveInTwips(lblTotal2, geo(lblTotal).left() - geo(lblTotal2).width() - 100, geo(lblTotal2).top());
        } else {
            MoveInTwips(lblTotal2, g1.left() + g1.width() - geo(lblTotal2).width(), geo(lblTotal2).top());
        }
        MoveInTwips(lblEssayScore, geo(lblEssayScore).left(), geo(lblReviewInstructions).top() + geo(lblReviewInstructions).height());
        // Focus on the grid makes the arrow keys and Enter work at once. It is asked for only when
        // the grid can really take it.
        if (!MSFlexGrid1->isHidden() && isVisible())
            MSFlexGrid1->setFocus();
        const QRect pe = geo(picExpired);
        // Centred in the space above the buttons. The text inside keeps a margin of 100 twips on
        // each side, hence the 200 taken from width and height.
        MoveInTwips(picExpired, (W0 - pe.width()) / 2, (geo(btnTestExpiredOK).top() - pe.height()) / 2);
        MoveInTwips(expiredRTFDisplay, 100, 100, std::max(0, pe.width() - 200), std::max(0, pe.height() - 200));
    }
    if (session && CurrentTest().SecureTesting && isVisible())
        LockWindowStyle(this);
}

// ---- grids -----------------------------------------------------------------------------------------------

void frmSummary::clockPanel()
{
    const VLTest& t = CurrentTest();
    // A closed test keeps whatever the panel says, such as "Time Expired".
    if (t.isClosed)
        return;
    CSession& s = Session();
    const VLSection& sec = current();
    StatusBar1->Panels().Item(QStringLiteral("timeSpent"))->setText(clockPanelText(t, &sec, ClockMoments{s.timeStart, vb::Now()}));
}

// Rebuilds the question grid for the current section from the attempt lists: rows are fitted,
// headers and cells written, and the current question selected. A section number outside the lists
// gives an empty grid.
void frmSummary::loadGrid()
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    clockPanel();
    picExpired->hide();
    MSFlexGrid1->show();
    const AttemptQuestionLists& lists = AttemptLists();
    const int n = s.currSection >= 1 && s.currSection <= lists.sectionCount() ? lists.count(s.currSection) : 0;
    // Takes away surplus rows from a longer section: from 13 rows down to 11 for ten questions.
    // Two rows always remain, so with no questions the last one is blanked below.
    while (MSFlexGrid1->Rows() > n + 1 && MSFlexGrid1->Rows() > 2)
        MSFlexGrid1->RemoveItem(MSFlexGrid1->Rows() - 1);
    if (n == 0)
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c)
            MSFlexGrid1->setTextMatrix(1, c, QString());
    const char* headers[] = {"#", "Question Text", "Points", "Status", "Your Score", "Correct Answer", "Reference Text", "Flag", "Feedback"};
    // The headers are written each time, because clearSummaryData empties the whole grid.
    for (int c = 0; c < 9; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        MSFlexGrid1->setRow(0);
        MSFlexGrid1->setCol(c);
        if (c == 0)
            MSFlexGrid1->setCellAlignment(FlexGrid::flexAlignCenterCenter);
        if (c <= 4 || c == 7 || c == 8)
            MSFlexGrid1->setCellFontBold(true);
        if (c == 1)
            MSFlexGrid1->setCellAlignment(FlexGrid::flexAlignCenterTop);
    }
    // Once scores are shown, column 3 and the colours belong to showResults, which writes Correct,
    // Incorrect or Partial there. This function must then leave them alone.
    const bool statusShown = !(t.isClosed && t.ShowScore);
    const QPixmap flag = picFlag->pixmap();
    for (int i = 1; i <= n; ++i) {
        if (MSFlexGrid1->Rows() < i + 1)
            MSFlexGrid1->AddItem(QStringLiteral(" "));
        const AttemptQuestion& r = lists.item(s.currSection, i);
        MSFlexGrid1->setTextMatrix(i, 0, r.position);
        MSFlexGrid1->setTextMatrix(i, 1, r.field(Q::questionText));
        MSFlexGrid1->setTextMatrix(i, 2, r.field(Q::points));
        // Alignment, picture and colour act on the current cell, so row and column are set before
        // each of them.
        MSFlexGrid1->setRow(i);
        MSFlexGrid1->setCol(1);
        MSFlexGrid1->setCellAlignment(FlexGrid::flexAlignLeftCenter);
        if (statusShown)
            MSFlexGrid1->setTextMatrix(i, 3, r.field(Q::status));
        MSFlexGrid1->setCol(7);
        MSFlexGrid1->setCellAlignment(FlexGrid::flexAlignCenterCenter);
        // The empty picture matters as well: rows are reused, and without it a flag from another
        // section would stay. The bookmark is kept as text, hence the comparison with "True".
        MSFlexGrid1->setCellPicture(r.field(Q::bookmark) == QLatin1String("True") ? flag : QPixmap());
        if (statusShown) {
            const uint32_t colour = r.field(Q::status) == QLatin1String("Not Answered") ? kRed : kBlue;
            for (int c = 0; c <= 3; ++c) {
                MSFlexGrid1->setCol(c);
                MSFlexGrid1->setCellForeColor(colour);
            }
        }
        if (t.FeedbackTest)
            MSFlexGrid1->setTextMatrix(i, 8, feedbackLinkLabel(r.wholeNumber(Q::questionNumber)));
    }
    // Returns to the question last open. If the section has 10 questions and currQuestion is 12 or
    // 0, row 1 is chosen.
    const int row = s.currQuestion > n || s.currQuestion < 1 ? 1 : s.currQuestion;
    MSFlexGrid1->setRow(std::min(row, MSFlexGrid1->Rows() - 1));
    MSFlexGrid1->setCol(0);
    // Stretches the selection from column 0 to the last one, so the whole row is highlighted.
    MSFlexGrid1->setColSel(MSFlexGrid1->Cols() - 1);
    MSFlexGrid1->show();
    layoutControls();
}

// Gives the text for the feedback cell, or an empty string when the question has no feedback.
// grid1MouseUp reads an empty cell as no link, so the two have to agree. It runs one query per
// question.
QString frmSummary::feedbackLinkLabel(int32_t questionNumber)
{
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select q_feedback,fb_url,fb_media_id,fb_label from vl_questions where q_number = %1 and tst_id = %2 and section_id = %3")
            .arg(questionNumber)
            .arg(CurrentTest().ID)
            .arg(current().ID),
        0, 1, 1);
    QString label;
    if (!rs->Eof()) {
        auto text = [&](const char* f) {
            const QVariant v = rs->Fields(QString::fromLatin1(f)).Value();
            return v.isNull() ? QString() : v.toString();
        };
        const QVariant media = rs->Fields(QStringLiteral("fb_media_id")).Value();
        const int32_t mediaId = media.isNull() ? 0 : media.toInt();
        // A text, an address or a media item is each enough. The question's own label is used if
        // there is one, otherwise the word "Feedback".
        if (!text("q_feedback").isEmpty() || !text("fb_url").isEmpty() || mediaId != 0) {
            label = text("fb_label");
            if (label.isEmpty())
                label = QStringLiteral("Feedback");
        }
    }
    rs->Close();
    return label;
}

// Computes a percentage for each subject of the current section. The grid is hidden while it is
// filled; showResults or the switch button shows it.
void frmSummary::loadSubjGrid()
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    const VLSection& sec = current();
    MSFlexGrid2->hide();
    const char* headers[] = {"Subject", "# Questions", "Score (%) by Subject"};
    for (int c = 0; c < 3; ++c) {
        MSFlexGrid2->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        MSFlexGrid2->setRow(0);
        MSFlexGrid2->setCol(c);
        if (c == 0 || c == 1)
            MSFlexGrid2->setCellAlignment(c == 0 ? FlexGrid::flexAlignCenterCenter : FlexGrid::flexAlignCenterTop);
        MSFlexGrid2->setCellFontBold(true);
    }
    // Leaves the header and one blank row, for the cases without a usable filter or without
    // subjects.
    auto clearRows = [this] {
        MSFlexGrid2->setRows(2);
        for (int c = 0; c < 3; ++c)
            MSFlexGrid2->setTextMatrix(1, c, QString());
    };
    // The stored bank text never reaches SQL: it is rebuilt from its integers.
    const QuestionFilter filter = parseQuestionFilter(sec.LastBank);
    // A question filter that cannot be read gives an empty list instead of figures drawn from the
    // wrong questions.
    if (filter.kind == QuestionFilter::Invalid) {
        clearRows();
        return;
    }
    CDAC_ADO& db = s.vldb()->Database();
    // The left join keeps questions whose topic has no entry in topics. The order is by topic
    // name, then by number of questions.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT distinct vl_questions.topic_id,count(vl_questions.topic_id) as t_count,topic_name "
                                                       " FROM vl_questions left join topics on topics.topic_id = vl_questions.topic_id "
                                                       " WHERE tst_id = %1 and section_id = %2%3"
                                                       " GROUP BY vl_questions.topic_id, topic_name ORDER BY 3, 2")
                                            .arg(t.ID)
                                            .arg(sec.ID)
                                            .arg(filter.sql()),
                                        0, 1, 1);
    struct Subject {
        QVariant id;
        QString name;
        qlonglong count;
    };
    // All subjects are read and the recordset is closed before the loop below starts its own
    // queries on the same database.
    QList<Subject> subjects;
    while (!rs->Eof()) {
        const QVariant id = rs->Fields(QStringLiteral("topic_id")).Value();
        const QVariant name = rs->Fields(QStringLiteral("topic_name")).Value();
        subjects.append({id, name.isNull() ? QString() : name.toString(), rs->Fields(QStringLiteral("t_count")).Value().toLongLong()});
        rs->MoveNext();
    }
    rs->Close();
    if (subjects.isEmpty()) {
        clearRows();
        return;
    }
    MSFlexGrid2->setRows(int(subjects.size()) + 1);
    const AttemptQuestionLists& lists = AttemptLists();
    for (int i = 1; i <= int(subjects.size()); ++i) {
        const Subject& sub = subjects[i - 1];
        const bool none = sub.id.isNull();
        // A topic number of 0, a missing topic and an unnamed one all appear as "No Subject".
        MSFlexGrid2->setTextMatrix(i, 0, (!none && sub.id.toInt() == 0) || sub.name.isEmpty() ? QStringLiteral("No Subject") : sub.name);
        // In SQL a comparison with Null is never true, so questions without a topic need "is null"
        // in place of an equals sign.
        const QString topic = none ? QStringLiteral(" and topic_id is null") : QStringLiteral(" and topic_id = %1").arg(sub.id.toInt());
        // Finds the questions of this subject that belong to this attempt, with their place in the
        // section. That place is the index under which the stored answer is found in the lists.
        RecordsetPtr q = db.RunSQLReturnRS(QStringLiteral("select q_number,q_points,de_question_order from vl_questions,detail,summary where "
                                                          " summary.su_id = detail.su_id and de_id = q_number and vl_questions.tst_id = summary.tst_id ")
                                               + topic
                                               + QStringLiteral(" and summary.su_id = %1 and vl_questions.tst_id = %2 and detail.section_id = "
                                                                "vl_questions.section_id and vl_questions.section_id = %3")
                                                     .arg(s.suID)
                                                     .arg(t.ID)
                                                     .arg(sec.ID),
                                           0, 1, 1);
        double earned = 0, possible = 0;
        while (!q->Eof()) {
            const int pos = q->Fields(QStringLiteral("de_question_order")).Value().toInt();
            // A place outside the list earns nothing, but the question's points still count as
            // possible.
            if (pos >= 1 && pos <= lists.count(s.currSection))
                earned += scoreStoredAnswer(lists, s.currSection, pos, workBoxes());
            possible += q->Fields(QStringLiteral("q_points")).Value().toDouble();
            q->MoveNext();
        }
        q->Close();
        // A negative sum is shown as zero, so the percentage does not fall below 0%.
        if (earned < 0)
            earned = 0;
        // Guards against a division by zero when no points can be earned. With 7 of 9 points the
        // result is 77.78.
        const double percent = possible == 0 ? 0 : vb::Round(earned / possible * 100, 2);
        MSFlexGrid2->setTextMatrix(i, 1, QString::number(sub.count));
        MSFlexGrid2->setTextMatrix(i, 2, QString::number(percent) + u'%');
    }
    MSFlexGrid2->setCol(0);
    MSFlexGrid2->setColSel(2);
}

// Sets the row to where the selection ended, which collapses a range of several rows to that one.
void frmSummary::singleRowSelection() { MSFlexGrid1->setRow(MSFlexGrid1->RowSel()); }

// Opens the question of the selected row if the state allows it. Review is exempt from the bars of
// forward-only, expired and closed sections, since nothing can be answered any more.
void frmSummary::backToQuestion()
{
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    const VLSection& sec = current();
    if (!s.inReview() && t.ForwardOnly) {
        platform::MsgBox(s.currSection < s.TotSections && s.TotSections > 1
                             ? QStringLiteral("You cannot go back to the questions. You can only close the test or go to the next section.")
                             : QStringLiteral("You cannot go back to the questions. You can only close the test."),
                         vb::vbInformation, QString(), this);
        return;
    }
    if (!s.inReview()) {
        if (sec.TimeExpired) {
            platform::MsgBox(QStringLiteral("You cannot go back to the questions. This section is expired."), vb::vbInformation, QString(), this);
            return;
        }
        if (sec.section_closed) {
            platform::MsgBox(QStringLiteral("You cannot go back to the questions. This section is closed."), vb::vbInformation, QString(), this);
            return;
        }
    }
    // Outside review the Finished button must be there, which is not the case under a notice or
    // the results. Row 0 is the header and opens nothing.
    if (!(s.inReview() || !btnFinished->isHidden()) || MSFlexGrid1->Row() < 1)
        return;
    // loadGrid puts question i into row i, so the row number is the question number. It is set
    // before questions::show, which goes to that question.
    s.currQuestion = int16_t(MSFlexGrid1->Row());
    questions::show();
    frmQuestions* q = Forms().QuestionsForm();
    // A maximized or minimized state is passed on as it is. Position and size are copied only for
    // a normal window.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        q->setWindowState(windowState());
    } else {
        q->setWindowState(Qt::WindowNoState);
        q->setGeometry(geometry());
    }
    // Hidden last, once the question window is on the screen.
    hide();
}

void frmSummary::grid1MouseUp()
{
    // The selection is settled first, so that the row read below is the one finally chosen. Only a
    // click in column 8 on a cell with text counts as a link.
    singleRowSelection();
    const int row = MSFlexGrid1->Row();
    if (MSFlexGrid1->MouseCol() != 8 || row < 1 || MSFlexGrid1->TextMatrix(row, 8).isEmpty())
        return;
    CSession& s = Session();
    s.currQuestion = int16_t(row);
    frmQuestions* q = Forms().QuestionsForm();
    // The feedback window takes its width from the question window, less 60 twips, so that window
    // is first widened to at least 9405.
    if (q->width() * platform::ui::TwipsPerPixel < 9405)
        q->resize(platform::ui::TwipsToPixels(9405), q->height());
    frmFeedBack fb(q);
    // Points straight into the attempt lists, which must not be cleared while the dialog is open.
    // The dialog lives on the stack and is gone when this function ends.
    fb.question = &AttemptLists().item(s.currSection, row);
    fb.setGeometry(q->x() + platform::ui::TwipsToPixels(30), q->y() + platform::ui::TwipsToPixels(30),
                   q->width() - platform::ui::TwipsToPixels(60), fb.height());
    fb.loadData(1, true);
    // loadData may already have shown the window or given it up; the dialog is started only if
    // neither has happened.
    if (!fb.isVisible() && !fb.unloaded())
        RunDialog(fb);
}

bool frmSummary::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

// ---- teardown and timers ---------------------------------------------------------------------------------

void frmSummary::clearSummaryData()
{
    // The refresh runs while the lists are still filled, and they are emptied last.
    refreshSummaryState();
    for (FlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->Clear();
        g->setRows(2);
    }
    AttemptLists().clearAll();
}

void frmSummary::TearDownForm()
{
    // Leaves the attempt in two stages. If review is allowed and has not begun, the first call
    // turns the window into a review and returns; the call after the review does the real
    // teardown. A forced exit skips the review.
    CSession& s = Session();
    VLTest& t = CurrentTest();
    if (!forcedOut && !s.inReview() && t.AllowReview) {
        s.setInReview(true);
        questions::prepareReview();
        lblTotal2->hide();
        refreshSummaryState();
        for (QWidget* w : {static_cast<QWidget*>(btnViewScoresOK), static_cast<QWidget*>(btnSWScore), static_cast<QWidget*>(btnNextSection),
                           static_cast<QWidget*>(btnTestExpiredOK), static_cast<QWidget*>(btnSectionExpiredOK),
                           static_cast<QWidget*>(btnSectionStopOK), static_cast<QWidget*>(MSFlexGrid2)})
            w->hide();
        btnFinished->show();
        MSFlexGrid1->show();
        layoutControls();
        return;
    }
    // The question and media windows go first, while the session and its lists are still complete.
    questions::tearDown();
    Forms().MediaForm()->TearDownForm();
    // From here on every step runs whatever the one before it did.
    auto step = [](auto&& f) {
        // A failure in one step must not keep the later ones from running, above all dropping the
        // lock and showing the log-in window.
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    VLDatabase* vldb = s.vldb();
    // Without a following survey the way leads back to log-in. A forced exit takes that way as
    // well, even if a survey is set.
    if (t.FollowingSurveyID == 0 || forcedOut) {
        bool ended = false;
        step([&] {
            const int exitOption = vldb->StandaloneExitOption();
            if (!forcedOut && (exitOption == 1 || exitOption == 2))
                platform::MsgBox(QStringLiteral("You have now completed your Test.\n\nReturn your scores file as instructed to: \n\n")
                                     + vldb->InstitutionName(),
                                 vb::vbInformation, QString(), this);
        });
        step([&] {
            if (!forcedOut && otherOption(2)) {
                shutDown();
                ended = true;
            }
        });
        // A return inside the step would leave only the lambda, so the flag carries the decision
        // out. After shutDown no more windows are touched.
        if (ended)
            return;
        // Cleared for the next attempt, because the same window object is used again.
        forcedOut = false;
        step([&] { Forms().MainForm()->TearDownForm(); });
        step([&] { clearSummaryData(); });
        hide();
        // The lock is given up after this window has been cleared and hidden, and before someone
        // else can log in.
        step([&] { s.curLock()->DropLock(); });
        step([&] {
            Forms().QuestionsForm()->setWindowState(Qt::WindowNoState);
            s.ResetSplitter();
        });
        step([&] { Forms().ShowLogin(); });
    } else {
        // The following survey opens in the main window, without a new log-in and with the lock
        // kept.
        hide();
        step([&] { clearSummaryData(); });
        // The survey starts outside secure mode; it enters it again when it asks for it.
        step([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<frmSecureBG*>(w))
                    w->hide();
            secureVL::LeaveSecureMode();
        });
        // Order matters: the ids of the finished test are saved before t.ID is overwritten with
        // the survey's id, or the link between survey and test would be lost.
        t.lSUIDofTest = s.suID;
        t.lIDofTest = t.ID;
        t.ClassID = t.FollowingSurveyClassID;
        t.ID = t.FollowingSurveyID;
        frmMain* main = Forms().MainForm();
        main->show();
        bool opened = false;
        // If the survey cannot be opened, by a false result or by an exception, the main window is
        // torn down instead of being left half loaded.
        step([&] { opened = main->loadTest(); });
        if (!opened)
            step([&] { main->TearDownForm(); });
    }
    // Puts the controls back to their state at the start of an attempt. Since confirmClose and
    // refreshSummaryState go by hidden buttons, one left over here would send the next attempt
    // into the wrong branch.
    step([&] {
        lblTestInstructions->show();
        MSFlexGrid1->show();
        btnFinished->show();
        for (QWidget* w : {static_cast<QWidget*>(MSFlexGrid2), static_cast<QWidget*>(lblReviewInstructions), static_cast<QWidget*>(lblEssayScore),
                           static_cast<QWidget*>(lblTotal), static_cast<QWidget*>(lblTotal2), static_cast<QWidget*>(btnTestExpiredOK),
                           static_cast<QWidget*>(btnSectionExpiredOK), static_cast<QWidget*>(btnSectionStopOK),
                           static_cast<QWidget*>(btnViewScoresOK), static_cast<QWidget*>(btnSWScore), picExpired})
            w->hide();
        layoutControls();
    });
}

void frmSummary::Timer1_Timer()
{
    // The timer can tick between attempts and while another window is in front, when there may be
    // no session to read.
    if (!isVisible() || !HasSession() || !Session().vldb())
        return;
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    if (t.isClosed || s.inReview())
        return;
    clockPanel();
    const VLSection& sec = current();
    // One moment serves for both limits, so test and section are measured against the same time.
    const ClockMoments m{s.timeStart, vb::Now()};
    // Both limits are checked; a hidden clock hides the text only.
    const TimeOut out = checkTimeLimits(t, &sec, m);
    if (out == TimeOut::None)
        return;
    // Stopped before the time-out is handled, so a further tick cannot start the same handling
    // again.
    m_timer1->setEnabled(false);
    // A minimized window is brought back, so that the notice can be seen.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(Qt::WindowNoState);
    // The end of the test also ends the section, and testTimedOut records both.
    if (out == TimeOut::Test)
        testTimedOut();
    else
        sectionTimedOut();
}

void frmSummary::Timer2_Timer()
{
    if (!isVisible() || !HasSession() || !Session().vldb())
        return;
    CSession& s = Session();
    const VLTest& t = CurrentTest();
    // Nothing is saved in review, after the test has closed, or when the take option of the
    // stand-alone database is 1.
    if (s.inReview() || t.isClosed || s.vldb()->StandaloneTakeOption() == 1)
        return;
    // A section whose end has been recorded is left alone; saving again would add to the time of a
    // finished section.
    if (m_recordedSuID == s.suID && m_recordedSection == s.currSection)
        return;
    // If the lock is no longer valid, nothing is written and the question window ends the session.
    if (!s.curLock()->IsLockStillValid()) {
        questions::closeLostSession();
        return;
    }
    // Stands in for the question window, which the saving code expects. It reports itself as
    // shown; the other two calls do nothing, because this window's timer repeats by itself and the
    // lock was checked just above.
    struct Shown : ProgressWindow {
        bool isShown() const override { return true; }
        void restartPeriodicSave() override {}
        void closeLostSession() override {}
    } shown;
    WorkBoxes boxes = workBoxes();
    // The state is put together anew on each tick, so the save works with the current section and
    // attempt.
    AttemptState state(*s.vldb(), *s.curLock(), AttemptLists(), boxes, t, current());
    state.currSection = s.currSection;
    state.suID = s.suID;
    state.timeStart = s.timeStart;
    state.takeOption = s.vldb()->StandaloneTakeOption();
    saveTimeUsed(state, shown);
}

} // namespace rizode
