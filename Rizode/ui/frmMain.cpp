/*
 * Lists the tests a logged-in taker may start, checks and locks the chosen one, and leads through
 * disclaimer and information pages to the question window. Two members steer it: okMode decides
 * what the OK button does, and informStage decides which page or action follows the information
 * page on show. Choosing a row runs loadTest, then loadAttemptQuestions, which enters the
 * informStep chain; that chain ends in startAttemptAt, the point where the attempt's rows are
 * written. Session(), CurrentTest() and CurrentSections() carry the state shared with the summary
 * and question windows. Giving up or being refused goes through TearDownForm, which drops the lock
 * and returns to the log-in or shuts down.
 */
#include "Rizode/ui/frmMain.h"
#include "Rizode/CSession.h"
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modEligibility.h"
#include "Rizode/modProgressSave.h"
#include "Rizode/modSectionStop.h"
#include "common/modQBank.h"
#include "Rizode/modMessage.h"
#include "Rizode/secureVL.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/frmDualLogin.h"
#include "Rizode/ui/secureWindows.h"
#include "Rizode/modRizodeUtil.h"
#include "common/RTFBuilder.h"
#include "common/VLMessage.h"
#include "common/VLSection.h"
#include "common/mail/clsSendMail.h"
#include "common/modRTF2HTML.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "common/modRTF.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QDir>
#include <QVBoxLayout>

namespace rizode {

namespace {
// A null database value must become an empty string here, because the grid and the disclaimer take
// plain text.
QString textOrEmpty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The section at index i, or an empty one beyond the loaded sections.
VLSection& sectionAt(int i)
{
    // The caller gets a reference in both cases, so it needs no check of its own. The stand-by
    // object is static and emptied on each out-of-range call: what is written to it is lost at the
    // next such call, and two out-of-range references are the same object.
    auto& sections = CurrentSections();
    if (i < 0 || size_t(i) >= sections.size()) {
        static VLSection none;
        none = VLSection();
        return none;
    }
    return sections[size_t(i)];
}

// Qt does not support exceptions that leave a slot or an event handler, so the button, grid and
// close handlers hand their bodies to ReportErrors instead of running them bare.
template <class F> void guarded(F&& f) { modErrors::ReportErrors(std::forward<F>(f)); }

// Disclaimer text may be stored as RTF or as plain text; the test on the content picks the setter,
// so plain text is not run through the RTF parser.
void setRichOrPlain(platform::ui::RichTextBox* box, const QString& text)
{
    if (modRTF::IsRTF(text))
        box->setTextRTF(text);
    else
        box->setText(text);
}
} // namespace

// All pages share one vertical layout and are switched by visibility. A hidden widget takes no
// room in a Qt layout, so the grid, the disclaimer and the information frame, each with stretch 1,
// take the same place in turn. A page that is shown must therefore hide the others itself.
frmMain::frmMain(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Rizode"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    lblComment = new QLabel(QStringLiteral("Choose a Test/Survey:"), this);
    lblComment->setObjectName(QStringLiteral("lblComment"));
    lblComment->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    layout->addWidget(lblComment);
    msfChoices = new platform::ui::FlexGrid(this, QStringLiteral("msfChoices"));
    msfChoices->setToolTip(QStringLiteral("To take a test: Select a Test and click OK, OR Double-click on it"));
    msfChoices->setCols(8);
    msfChoices->setRows(2);
    msfChoices->setFixedRows(1);
    msfChoices->setFixedCols(0);
    msfChoices->setSelectionMode(platform::ui::FlexGrid::flexSelectionByRow);
    layout->addWidget(msfChoices, 1);
    rtbDisclaimer = new platform::ui::RichTextBox(this);
    rtbDisclaimer->setObjectName(QStringLiteral("rtbDisclaimer"));
    rtbDisclaimer->setReadOnly(true);
    rtbDisclaimer->setVisible(false);
    layout->addWidget(rtbDisclaimer, 1);
    frameInform = new QFrame(this);
    frameInform->setObjectName(QStringLiteral("frameInform"));
    auto* inform = new QVBoxLayout(frameInform);
    InformRTFDisplay = new platform::ui::RichTextBox(frameInform);
    InformRTFDisplay->setObjectName(QStringLiteral("InformRTFDisplay"));
    InformRTFDisplay->setReadOnly(true);
    inform->addWidget(InformRTFDisplay, 1);
    btnOKInform = new QPushButton(QStringLiteral("OK"), frameInform);
    btnOKInform->setObjectName(QStringLiteral("btnOKInform"));
    btnOKInform->setToolTip(QStringLiteral("OK, ready to go; There is no way back now."));
    inform->addWidget(btnOKInform, 0, Qt::AlignRight);
    frameInform->setVisible(false);
    layout->addWidget(frameInform, 1);
    lblLoadingTest = new QLabel(QStringLiteral("Loading Test..."), this);
    lblLoadingTest->setObjectName(QStringLiteral("lblLoadingTest"));
    lblLoadingTest->setVisible(false);
    layout->addWidget(lblLoadingTest);
    auto* row = new QHBoxLayout;
    lblInstructions = new QLabel(QStringLiteral("Select a Test/Survey from the list, then click OK"), this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    row->addWidget(lblInstructions, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    // These models are never shown. m_converter expands placeholders for messages, mails and the
    // disclaimer; m_work1 and m_work2 are the scratch pair passed on as WorkBoxes when answers are
    // saved or a section stop is checked. Being children of this window, they are deleted with it.
    m_converter = new rtf::RichTextModel(this);
    m_work1 = new rtf::RichTextModel(this);
    m_work2 = new rtf::RichTextModel(this);

    connect(btnOK, &QPushButton::clicked, this, &frmMain::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmMain::btnCancel_Click);
    connect(btnOKInform, &QPushButton::clicked, this, &frmMain::btnOKInform_Click);
    connect(msfChoices, &platform::ui::FlexGrid::DblClick, this, [this] { guarded([this] { chooseTest(); }); });
    // Key 13 is Enter, which on the grid does the same as a double-click. Both go straight to
    // chooseTest and not through btnOK_Click, which is why chooseTest checks okMode itself.
    connect(msfChoices, &platform::ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13)
            guarded([this] { chooseTest(); });
    });

    // The steps below are called through members instead of directly. Each lambda looks up
    // Session() or CurrentTest() when it runs, not now, so this window can be built before a
    // log-in and still work on the later session. The rizode:: prefix is needed because, inside
    // the class, the member of the same name hides the free function.
    isTestOpenToTaker = [](int32_t taId, int32_t clId, int32_t tstId, QDateTime& enrolled) {
        return rizode::isTestOpenToTaker(*Session().vldb(), taId, clId, tstId, enrolled);
    };
    attemptStatus = [] { return rizode::attemptStatus(*Session().vldb(), CurrentTest(), Session().UserTAID(), Session().suID); };
    loadSectionQuestions = [this] { loadAttemptQuestions(); };
    startAttempt = [this](int section) { startAttemptAt(section); };
    sendMail = [](clsSendMail& mail) { mail.Send(); };
    initMainWindow();
}

frmMain::~frmMain()
{
    // The backdrop is a window of its own, not a child.
    delete m_secureBG;
}

void frmMain::initMainWindow()
{
    // The five zero widths hide columns 3 to 7, which hold class id, test id, test type, class
    // code and class description. chooseTest reads them back from the selected row, so their order
    // must match the filling in listAvailableTests.
    const int widths[8] = {3000, 3000, 4000, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c)
        msfChoices->setColWidth(c, widths[c]);
    // The window may be built without a session or an open database; the disclaimer box then
    // simply stays empty.
    if (HasSession() && Session().vldb())
        setRichOrPlain(rtbDisclaimer, Session().vldb()->GenericDisclaimer());
    resetChoiceState();
}

void frmMain::setOkCancelButtons()
{
    btnOK->setText(QStringLiteral("OK"));
    btnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setVisible(true);
    btnCancel->setVisible(true);
}

void frmMain::setYesNoButtons()
{
    btnOK->setText(QStringLiteral("Yes"));
    btnCancel->setText(QStringLiteral("No"));
    btnOK->setVisible(true);
    btnCancel->setVisible(true);
}

// With okMode 0 the OK button closes the form, and with informStage 0 the next informStep starts
// at the features page. loadTest relies on this reset so that a second test does not pick up in
// the middle of the previous one's pages.
void frmMain::resetChoiceState()
{
    okMode = 0;
    informStage = 0;
}

// Fills the grid and returns how many tests it put there. The identifiers of the previous test are
// cleared first; lSUIDofTest in particular must be 0, as loadTest asks for the second log-in only
// in that case.
int frmMain::listAvailableTests()
{
    platform::Hourglass busy;
    VLTest& test = CurrentTest();
    test.bIsSurvey = false;
    test.lSUIDofTest = 0;
    test.lIDofTest = 0;
    test.FollowingSurveyID = 0;
    test.FollowingSurveyClassID = 0;
    frameInform->setVisible(false);
    lblComment->setText(QStringLiteral("Choose a Test/Survey:"));
    lblComment->setVisible(true);
    lblInstructions->setVisible(true);
    msfChoices->Clear();
    // The grid holds the heading and one blank row; each test fills the last row and then adds a
    // new blank one.
    msfChoices->setRows(2);
    msfChoices->setTextMatrix(0, 0, QStringLiteral("Test/Survey"));
    msfChoices->setTextMatrix(0, 1, QStringLiteral("Description"));
    msfChoices->setTextMatrix(0, 2, QStringLiteral("Class"));

    VLDatabase& vldb = *Session().vldb();
    CDAC_ADO& db = vldb.Database();
    // One row comes back for each class through which the taker holds the test, so a test can be
    // listed twice with different classes. The time comparisons are strict, and a null date fails
    // them in SQL, which leaves the test out.
    const QString sql = QStringLiteral("select c.cl_code, c.cl_desc, c.cl_id, t.tst_id, t.tst_name, t.tst_desc, t.tst_testtype, tt.enrolled from ")
                      + QStringLiteral("tests t, takers_tests tt, tests_classes tc, classes c where t.tst_id = tt.tst_id and tt.tst_id = "
                                       "tc.tst_id and tt.cl_id = tc.cl_id and tc.cl_id = c.cl_id and tt.ta_id = ")
                      + QString::number(Session().UserTAID()) + QStringLiteral(" and t.tst_active = ") + db.EscapeBoolDB(true)
                      + QStringLiteral(" and t.tst_active_from < ") + db.EscapeDateDB(vb::Now()) + QStringLiteral(" and t.tst_active_to > ")
                      + db.EscapeDateDB(vb::Now()) + QStringLiteral(" and tt.enrolled < ") + db.EscapeDateDB(vb::Now())
                      + QStringLiteral(" order by t.tst_name, c.cl_code");
    RecordsetPtr rs = db.RunSQLReturnRS(sql, 0, 1, 1);
    int count = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t tstId = rs->value(QStringLiteral("tst_id")).toInt();
        const int32_t clId = rs->value(QStringLiteral("cl_id")).toInt();
        // A skipped test leaves no gap, since rows are added after the filters. The recordset
        // still advances, because MoveNext stands in the loop header and also runs on continue.
        if (vldb.IsTestBeingEdited(tstId))
            continue;
        QDateTime enrolled = rs->value(QStringLiteral("enrolled")).toDateTime();
        if (!isTestOpenToTaker(Session().UserTAID(), clId, tstId, enrolled))
            continue;
        const int r = msfChoices->Rows() - 1;
        const QString code = textOrEmpty(rs->value(QStringLiteral("cl_code")));
        const QString desc = textOrEmpty(rs->value(QStringLiteral("cl_desc")));
        const QVariant type = rs->value(QStringLiteral("tst_testtype"));
        msfChoices->setTextMatrix(r, 0, textOrEmpty(rs->value(QStringLiteral("tst_name"))));
        msfChoices->setTextMatrix(r, 1, textOrEmpty(rs->value(QStringLiteral("tst_desc"))));
        msfChoices->setTextMatrix(r, 2, code + QStringLiteral(" - ") + desc);
        msfChoices->setTextMatrix(r, 3, QString::number(clId));
        msfChoices->setTextMatrix(r, 4, QString::number(tstId));
        // A null type counts as 0. chooseTest compares this text with "1" to call the entry a
        // survey, and treats other values as a test.
        msfChoices->setTextMatrix(r, 5, QString::number(type.isNull() ? 0 : type.toInt()));
        msfChoices->setTextMatrix(r, 6, code);
        msfChoices->setTextMatrix(r, 7, desc);
        msfChoices->setRows(msfChoices->Rows() + 1);
        ++count;
    }
    rs->Close();
    // Removes the spare row at the end. With two tests the rows grow 2, 3, 4 and are cut to 3.
    // With none the count stays at 2, so the blank row remains, and chooseTest recognises it by
    // its empty test id.
    if (msfChoices->Rows() > msfChoices->FixedRows() + 1)
        msfChoices->setRows(msfChoices->Rows() - 1);
    msfChoices->setVisible(true);
    rtbDisclaimer->setVisible(false);
    setOkCancelButtons();
    // chooseTest starts a test in this mode alone, so it has to be set each time the list is
    // built.
    okMode = 2;
    if (count > 0) {
        msfChoices->setRow(1);
        msfChoices->setFocus();
    }
    return count;
}

// The window appears only when there is something to choose; otherwise the message is followed by
// the way back to the log-in, and the list is not brought up.
void frmMain::ShowTests()
{
    guarded([this] {
        if (listAvailableTests() > 0) {
            show();
            raise();
            activateWindow();
            return;
        }
        platform::MsgBox(QStringLiteral("There are no tests available for you to take at this time."), vb::vbOKOnly, QString(), this);
        TearDownForm();
    });
}

void frmMain::btnOK_Click()
{
    guarded([this] {
        // Mode 3 is an open disclaimer whose OK button reads Yes, so accepting it carries on with
        // the loading that loadTest left off. Modes without a case, such as 0 after a reset, close
        // the form.
        switch (okMode) {
        case 1:
        case 2:
            chooseTest();
            break;
        case 3:
            loadSectionQuestions();
            break;
        default:
            TearDownForm();
        }
    });
}

void frmMain::btnCancel_Click()
{
    // The same button reads No on the disclaimer page, so declining the disclaimer also ends here
    // and gives up the lock on the test.
    guarded([this] { TearDownForm(); });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The close is refused because the window is kept for the next log-in: TearDownForm hides it
    // and brings the log-in back, or ends the program in standalone mode. Accepting the event
    // would let Qt close the window by itself.
    event->ignore();
    guarded([this] { TearDownForm(); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void frmMain::chooseTest()
{
    const int row = msfChoices->Row();
    // The heading row, or no valid selection, is ignored without a message.
    if (row < msfChoices->FixedRows() || row >= msfChoices->Rows())
        return;
    if (msfChoices->TextMatrix(row, 4).isEmpty()) {
        platform::MsgBox(QStringLiteral("There are no tests available for you to take."), vb::vbExclamation, QString(), this);
        return;
    }
    const int32_t tstId = msfChoices->TextMatrix(row, 4).toInt();
    const int32_t clId = msfChoices->TextMatrix(row, 3).toInt();
    VLTest& test = CurrentTest();
    test.Class = msfChoices->TextMatrix(row, 6);
    test.ClassDesc = msfChoices->TextMatrix(row, 7);
    // Double-click and Enter reach this method whatever the mode, so this check stops them from
    // starting a test while no list is on offer.
    if (okMode != 2)
        return;
    const QString kind = msfChoices->TextMatrix(row, 5) == QStringLiteral("1") ? QStringLiteral("survey") : QStringLiteral("test");
    // No is the default button. Enter in the grid opens this question, so a second press of the
    // same key does not start the test.
    if (platform::MsgBox(QStringLiteral("Are you sure you want to take the ") + kind + u' ' + msfChoices->TextMatrix(row, 0)
                             + QStringLiteral("?"),
                         vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, QString(), this)
        != vb::vbYes)
        return;
    lblInstructions->setVisible(false);
    // loadTest takes no arguments and reads both ids from the current test, so they must be set
    // before the call.
    test.ID = tstId;
    test.ClassID = clId;
    loadTest();
}

// The common way out of a test that is declined, refused or failed. It may run at any stage, so
// each step has to cope with things not yet set up, such as a backdrop that was never made.
void frmMain::TearDownForm()
{
    // With this standalone option there is no log-in to go back to, so the program ends and the
    // steps below are not run.
    if (Session().vldb()->StandaloneLoginOption() == 1) {
        shutDown();
        return;
    }
    // A failure while resetting the pages is swallowed on purpose of order: the lock, the backdrop
    // and secure mode below must still be released.
    try {
        InformRTFDisplay->setVisible(false);
        frameInform->setVisible(false);
        resetChoiceState();
    } catch (const std::exception&) {
    }
    Session().curLock()->DropLock();
    hide();
    // The pointer is cleared after the delete because loadTest makes a new backdrop only when it
    // is null, and because the destructor deletes it again.
    if (m_secureBG) {
        m_secureBG->close();
        delete m_secureBG;
        m_secureBG = nullptr;
    }
    secureVL::LeaveSecureMode();
    Forms().ShowLogin();
}

// The message is shown while this window is still up, then the form is torn down. A caller must
// return right afterwards, since the lock is gone and the window hidden.
void frmMain::refuse(const QString& message, int style, const QString& title)
{
    platform::MsgBox(message, style, title, this);
    TearDownForm();
}

// Takes the chosen test from lock to disclaimer or questions. It returns false when the lock, the
// lookup or the second log-in stops it, and true otherwise, including after a refused retake, so
// true does not mean that the test is open.
bool frmMain::loadTest()
{
    VLTest& test = CurrentTest();
    CSession& s = Session();
    VLDatabase& vldb = *s.vldb();
    // The lock comes before the reading, so that the test is not edited between loading it and
    // taking it. The exits through refuse and TearDownForm release it.
    if (!s.curLock()->LockTest(s.UserTAID(), 2, test.ID)) {
        refuse(QStringLiteral("This test is being edited and cannot be taken at this time.  Please ask for assistance."),
               vb::vbExclamation, QStringLiteral("Warning"));
        return false;
    }
    frameInform->setVisible(false);
    // The class is the taker's choice in the grid and not a property of the test, so it is carried
    // across the reload. The enrolment query below depends on it.
    const int32_t clId = test.ClassID;
    test.InitFromDB(vldb, test.ID);
    test.ClassID = clId;
    // An id of 0 after the load means that no such test was found.
    if (test.ID == 0) {
        refuse(QStringLiteral("I could not find that Test/Survey. You cannot proceed."), vb::vbCritical);
        return false;
    }
    if (test.TestType == 1)
        m_helpContext = 2485;
    test.isClosed = false;
    // The current time stands in when there is no enrolment row for this taker, test and class.
    test.eligible = vb::Now();
    {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
            QStringLiteral("select enrolled from takers_tests where tst_id = %1 and cl_id = %2 and ta_id = %3")
                .arg(test.ID)
                .arg(test.ClassID)
                .arg(s.UserTAID()),
            0, 1, 1);
        if (!rs->Eof())
            test.eligible = rs->value(0).toDateTime();
        rs->Close();
    }
    // The attempt id of an earlier test must be gone before attemptStatus is called, since it is
    // handed Session().suID.
    s.suID = 0;
    resetChoiceState();
    attemptState = attemptStatus();
    if (attemptState == QStringLiteral("TakeOnce")) {
        refuse(QStringLiteral("You have already taken this Test once. You cannot take it again."), vb::vbExclamation);
        return true;
    }
    if (attemptState == QStringLiteral("Exceeded")) {
        refuse(QStringLiteral("You have exceeded your attempts. You cannot take this Test again."), vb::vbExclamation);
        return true;
    }
    if (attemptState == QStringLiteral("Time Exceeded")) {
        refuse(QStringLiteral("You have exceeded your time limit. You cannot take this Test again."), vb::vbExclamation);
        return true;
    }
    // Retake rules apply once there has been an attempt. RetakeWhen 0 refuses after a completed
    // test, 1 after an uncompleted one, and 3 after a pass; other values set no condition here.
    // For example, Attempts 1 with RetakeWhen 1 and TestComplete false is refused, while the same
    // test completed goes on.
    if (test.Attempts > 0) {
        if (test.RetakeWhen == 0 && test.TestComplete) {
            refuse(QStringLiteral("You cannot retake this Test. You already completed it last time."), vb::vbExclamation);
            return true;
        }
        if (test.RetakeWhen == 1 && !test.TestComplete) {
            refuse(QStringLiteral("You cannot retake this Test. You did not complete it last time."), vb::vbExclamation);
            return true;
        }
        if (test.RetakeWhen == 3 && test.isTestPassed(vldb, s.suID)) {
            refuse(QStringLiteral("You cannot retake this Test. You have already completed it with a passing score."), vb::vbExclamation);
            return true;
        }
    }
    // The full-screen backdrop is made topmost first and this window after it, so that the window
    // ends up in front of the backdrop and not behind it.
    if (test.SecureTesting) {
        secureVL::setSecureModeEnded(false);
        secureVL::EnterSecureMode();
        if (!m_secureBG)
            m_secureBG = new frmSecureBG();
        m_secureBG->showFullScreen();
        show();
        MakeTopmost(m_secureBG);
        MakeTopmost(this);
    }
    // Both hooks stand outside the block above, so they depend on the test's own settings and are
    // also set for a test without secure mode.
    if (!test.EnablePS)
        secureVL::HookPrintScreen();
    if (!test.EnableCP)
        secureVL::HookClipboardKeys();
    // The text "0" means that nobody has logged in beside the taker. The dialog is given the
    // member to fill; if it is still "0" afterwards, the test is given up. A result of "57"
    // becomes ProctorID 57, and a test without a second log-in gets ProctorID 0.
    if (test.lSUIDofTest == 0) {
        txtduallogin = QStringLiteral("0");
        if (test.DualLogin) {
            frmDualLogin dlg(txtduallogin, this);
            RunDialog(dlg);
            if (txtduallogin == QStringLiteral("0")) {
                platform::MsgBox(vldb.InstructorReferenceSingular() + QStringLiteral(" has to log in for you to continue."), vb::vbOKOnly,
                                 QString(), this);
                TearDownForm();
                return false;
            }
        }
        test.ProctorID = txtduallogin.toInt();
    }
    msfChoices->setVisible(false);
    // With a disclaimer, loading waits for the Yes button; without one it follows at once.
    if (test.UseDisclaimer != 0) {
        showDisclaimer();
        return true;
    }
    loadSectionQuestions();
    okMode = 0;
    return true;
}

// UseDisclaimer 1 replaces the test's own text with the general one from the admin table; other
// non-zero values show the text loaded with the test. If the admin table has no row, the loaded
// text stays.
void frmMain::showDisclaimer()
{
    VLTest& test = CurrentTest();
    m_helpContext = 2413;
    if (test.UseDisclaimer == 1) {
        RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(QStringLiteral("select ad_genericdisclaimer from admin"), 0, 1, 1);
        if (!rs->Eof())
            test.DisclaimerText = textOrEmpty(rs->value(0));
        rs->Close();
    }
    lblComment->setText(test.bIsSurvey ? QStringLiteral("Read the following instructions") : QStringLiteral("Do you accept this disclaimer:"));
    setYesNoButtons();
    btnOK->setFocus();
    // The placeholders are filled on the work model; the page shows its rich text.
    rtbDisclaimer->setTextRTF(modMessage::ExpandPlaceholders(test.DisclaimerText, QString(), true, *m_converter, false));
    // The indent acts on the selection, so the whole text is selected first, using a length well
    // past its end, and the selection is dropped afterwards.
    rtbDisclaimer->setSelStart(0);
    rtbDisclaimer->setSelLength(rtbDisclaimer->Text().size() * 2);
    rtbDisclaimer->model()->setSelIndent(500);
    rtbDisclaimer->setSelLength(0);
    rtbDisclaimer->setVisible(true);
    // From here on the OK button, now labelled Yes, goes to loadSectionQuestions.
    okMode = 3;
}

// Loads or draws the questions of all sections and then starts the chain of information pages. It
// does not write the start of the attempt; that happens in startAttemptAt, after the last page has
// been confirmed.
void frmMain::loadAttemptQuestions()
{
    platform::Hourglass busy;
    for (QWidget* w : std::initializer_list<QWidget*>{lblInstructions, lblComment, rtbDisclaimer, btnOK, btnCancel, msfChoices})
        w->setVisible(false);
    lblLoadingTest->setText(QStringLiteral("Loading ") + testKindWord(CurrentTest()) + QStringLiteral("..."));
    lblLoadingTest->setVisible(true);
    CSession& s = Session();
    VLDatabase& vldb = *s.vldb();
    const BankDraw draw = [&vldb](const QString& bank, int32_t testId, int32_t sectionId) {
        return modQBank::GetBankFilter(vldb, bank, testId, sectionId);
    };
    LoadOutcome out;
    // Both kinds of exception are turned into a refused outcome, so failures and ordinary refusals
    // share one exit below. VLError is caught first because it carries a number and a description
    // for the message.
    try {
        out = LoadSectionQuestions(vldb, CurrentTest(), s.suID, CurrentSections(), AttemptLists(), s.TotSections, draw);
    } catch (const vb::VLError& e) {
        out.kind = LoadOutcome::Refused;
        out.message = LoadErrorMessage() + QStringLiteral("\n\n") + QString::number(e.Number()) + QStringLiteral(": ") + e.Description();
        out.icon = vb::vbCritical;
    } catch (const std::exception& e) {
        out.kind = LoadOutcome::Refused;
        out.message = LoadErrorMessage() + QStringLiteral("\n\n") + QString::fromLocal8Bit(e.what());
        out.icon = vb::vbCritical;
    }
    if (out.kind != LoadOutcome::Loaded) {
        // A failed draw or load: the message (the draw shows its own), then back to the log-in.
        if (!out.message.isEmpty())
            platform::MsgBox(out.message, out.icon, QString(), this);
        TearDownForm();
        return;
    }
    // Kept until startAttemptAt, which passes it to StartAttemptRows and empties it after success.
    clearSections = out.clearSections;
    platform::ui::TabStrip* tabs = Forms().SummaryForm()->sectionTab();
    // Tabs of an earlier test are removed down to one; loadSectionMessages adds further tabs as
    // sections are reached.
    tabs->Tabs().Clear();
    tabs->Tabs().Add(1, QStringLiteral("1s"), QString());
    // Marks the coming start as the first one after loading. startAttemptAt then sets the test
    // clock and clears the flag, so later sections do not restart the clock.
    questionsLoaded = true;
    s.pauseAt = QDateTime();
    informStep();
}

// Saves the answers of the section named by Session().currSection, numbered from 1; an empty
// section is left alone. The section is not a parameter, so a caller who means another one has to
// change the session first, as startAttemptAt does.
void frmMain::saveAllDetails()
{
    CSession& s = Session();
    const int n = AttemptLists().count(s.currSection);
    if (n < 1)
        return;
    WorkBoxes boxes{*m_work1, *m_work2};
    AttemptState state(*s.vldb(), *s.curLock(), AttemptLists(), boxes, CurrentTest(), sectionAt(s.currSection));
    state.currSection = s.currSection;
    state.suID = s.suID;
    state.timeStart = s.timeStart;
    state.takeOption = s.vldb()->StandaloneTakeOption();
    for (int i = 1; i <= n; ++i)
        SaveDetailToDB(state, i);
}

// Makes the summary look like a continuation of this window. A maximized or minimized state is
// copied as such; a maximized summary is first brought back to normal, and only an already
// unmaximized one takes over the geometry.
void frmMain::placeSummary()
{
    frmSummary* summary = Forms().SummaryForm();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        summary->setWindowState(windowState());
    else if (summary->windowState() & Qt::WindowMaximized)
        summary->setWindowState(Qt::WindowNoState);
    else
        summary->setGeometry(geometry());
}

// Opens section S: locks the test, writes the start, sets the clocks, and then shows either the
// questions or, if the section is used up or stopped, the summary. It runs again for each section
// entered, so steps meant for the first start depend on questionsLoaded.
void frmMain::startAttemptAt(int S)
{
    platform::Hourglass busy;
    CSession& s = Session();
    VLTest& test = CurrentTest();
    VLDatabase& vldb = *s.vldb();
    // The section resumes at the question where it was last left.
    s.currQuestion = int16_t(sectionAt(S).last_question);
    s.setInReview(false);
    if (!s.curLock()->LockTest(s.UserTAID(), 2, test.ID)) {
        refuse(QStringLiteral("This test is being edited and cannot be taken at this time.  Please ask for assistance."), vb::vbExclamation,
               QStringLiteral("Warning"));
        return;
    }
    // Input and output in one: StartAttemptRows may put the attempt's id into st.suID, which is
    // copied back to the session after success.
    StartState st;
    st.suID = s.suID;
    st.userTAID = s.UserTAID();
    st.computerName = s.sComputerName();
    st.totSections = s.TotSections;
    st.currSection = s.currSection;
    st.questionsLoaded = questionsLoaded;
    st.takeOption = vldb.StandaloneTakeOption();
    st.clearSections = clearSections;
    try {
        // saveAllDetails works on the session's current section and attempt, so both are set for
        // the section being saved. The section is put back afterwards; the attempt id stays,
        // because it belongs to this start.
        StartAttemptRows(vldb, test, CurrentSections(), AttemptLists(), st, int16_t(S), [this, &st](int section) {
            const int16_t kept = Session().currSection;
            Session().currSection = int16_t(section);
            Session().suID = st.suID;
            saveAllDetails();
            Session().currSection = kept;
        });
    } catch (const vb::VLError& e) {
        // Nothing of the start stays (one transaction); the attempt goes back to the log-in.
        platform::MsgBox(QStringLiteral("An error has occurred while attempting to start the test. Close the Rizode and and try taking this test "
                                        "again.\n\n")
                             + QString::number(e.Number()) + QStringLiteral(":") + e.Description(),
                         vb::vbCritical, QString(), this);
        TearDownForm();
        return;
    }
    clearSections.clear();
    s.suID = st.suID;
    if (questionsLoaded) {
        s.timeStart = vb::Now();
        questionsLoaded = false;
    }
    VLSection& sec = sectionAt(S);
    sec.timeStart = vb::Now();
    // Time spent between sections is taken out of the test time by moving the start forward. A
    // pause from 10:00:00 to 10:02:30 gives 150 seconds, so a start of 9:30:00 becomes 9:32:30.
    // Without PauseTimeBetweenSections the start stays, and the pause counts as used time.
    // Clearing pauseAt keeps the same pause from being added twice.
    if (s.pauseAt.isValid() && s.pauseAt != vb::FromOADate(0)) {
        const qint64 p = s.pauseAt.secsTo(vb::Now());
        if (test.PauseTimeBetweenSections)
            s.timeStart = s.timeStart.addSecs(p);
        s.pauseAt = QDateTime();
    }
    frmSummary* summary = Forms().SummaryForm();
    // The summary window in this window's place, filled, instead of the questions.
    auto summaryInstead = [this, summary] {
        placeSummary();
        summary->loadGrid();
        summary->loadSubjGrid();
        summary->show();
    };
    // Equal values already count as used up: a limit of 600 with 600 used goes to the summary.
    if (sec.IsTimed && sec.TimeLimit <= sec.TimeUsed) {
        summaryInstead();
        summary->sectionTimedOut();
        hide();
        return;
    }
    WorkBoxes boxes{*m_work1, *m_work2};
    // Here the summary takes the place of the questions whether or not StopSection reports a stop;
    // its result decides only if the notice is shown.
    if (sec.last_question == 0 && !test.ExitOK) {
        summaryInstead();
        RTFBuilder notice;
        if (StopSection(sec, AttemptLists(), S, notice, boxes))
            summary->sectionstopped(notice);
        hide();
        s.currQuestion = 1;
        return;
    }
    // Under take option 1 the summary row is not touched. Otherwise it records the section now
    // open and clears su_exit_ok, so an attempt that is cut off stays marked as not properly left.
    if (st.takeOption != 1) {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
            QStringLiteral("select su_id, su_current_section, su_exit_ok from summary where su_id=%1").arg(s.suID), 1, 2, 1);
        if (!test.isClosed && !rs->Eof()) {
            rs->Fields(QStringLiteral("su_current_section")) = S;
            rs->Fields(QStringLiteral("su_exit_ok")) = false;
            rs->Update();
        }
        rs->Close();
    }
    // The window is brought back to its normal state first, because its geometry is handed to the
    // question window below.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        setWindowState(Qt::WindowNoState);
    RTFBuilder notice;
    // A section may already meet its stop condition from earlier answers, so this is checked
    // before any question is shown.
    if (StopSection(sec, AttemptLists(), S, notice, boxes)) {
        summaryInstead();
        summary->sectionstopped(notice);
        hide();
        s.currQuestion = 1;
        return;
    }
    frmQuestions* questions = Forms().QuestionsForm();
    if (!(questions->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        questions->setGeometry(geometry());
    // Showing the window raises a resize before the form has been reset for this section. The flag
    // holds that resize back, and ForceResize does the layout once the question is in place.
    questions->disableResizeEvent = true;
    questions->show();
    questions->disableResizeEvent = false;
    hide();
    questions->ResetForm();
    questions->goQ(false);
    questions->ForceResize();
    const bool survey = test.bIsSurvey;
    // The event number depends on survey or test and on the kind of start. With ExitOK the text
    // carries the attempt number: Attempts 0 logs "#1" and Attempts 2 logs "#3" before the name.
    // Without ExitOK just the name is logged.
    if (test.ExitOK && test.Attempts <= 0)
        s.Log(QStringLiteral("#1 ") + test.Name, survey ? 235 : 230, s.UserTAID());
    else if (test.ExitOK)
        s.Log(QStringLiteral("#") + QString::number(test.Attempts + 1) + u' ' + test.Name, survey ? 235 : 232, s.UserTAID());
    else
        s.Log(test.Name, survey ? 236 : 231, s.UserTAID());
}

void frmMain::btnOKInform_Click()
{
    // The button stays disabled until showInformPage sets up the next page, so a double-click
    // cannot skip one.
    btnOKInform->setEnabled(false);
    guarded([this] { informStep(); });
}

// Moves on from the page just confirmed, according to informStage. A timed test with a features
// page goes 0, 1, 2: features, time limit, then the test's messages. Stage 7 enters the section, 5
// shows its opening messages, 3 its time limit, and 4 starts it. Stages 6 and 8 return to the
// summary after a section or after the test. Steps with nothing to show call the next one
// directly.
void frmMain::informStep()
{
    InformRTFDisplay->setText(QStringLiteral("Loading..."));
    VLTest& t = CurrentTest();
    switch (informStage) {
    case 3:
        ShowTimedSectionMsg();
        return;
    case 4:
        startAttempt(Session().currSection);
        return;
    case 5:
        showPreSectionMsg();
        return;
    case 6:
        backToSummary(false);
        return;
    case 7:
        loadSectionMessages(t.last_section, true);
        return;
    case 8:
        backToSummary(true);
        return;
    default:
        break;
    }
    // Stages 0 to 2 arrive here. The comparisons keep a confirmed page from coming back: after the
    // features page the stage is 1, so the time limit is next, and after that it is 2, which leads
    // to the messages.
    const bool features = t.ShowCorrectAnswer || t.ShowScore || t.AnswerOnce || t.ForwardOnly || t.ShowPassFail || t.PrintCertificate;
    if (features && !t.bHideFeatures && informStage < 1) {
        showTestFeatures();
    } else if (t.IsTimed && informStage < 2) {
        showTimedTestMsg();
    } else {
        lblLoadingTest->setVisible(false);
        lblInstructions->setVisible(false);
        loadTestMessages(true, false);
    }
}

// Shows one information page; nextStage is what informStep will act on when the page is confirmed.
// The page's text is written while the frame is hidden.
void frmMain::showInformPage(RTFBuilder& page, int nextStage, int helpContext)
{
    m_helpContext = helpContext;
    frameInform->setVisible(false);
    msfChoices->setVisible(false);
    rtbDisclaimer->setVisible(false);
    lblComment->setVisible(false);
    // The page's frame covers the window, the loading label included.
    lblLoadingTest->setVisible(false);
    page.DisplayRTF(*InformRTFDisplay->model());
    btnOKInform->setDefault(true);
    btnOK->setDefault(false);
    btnOK->setVisible(false);
    btnCancel->setVisible(false);
    InformRTFDisplay->setVisible(true);
    btnOKInform->setVisible(true);
    frameInform->setVisible(true);
    // The stage is stored before the button is enabled again, so a click always finds the stage
    // that belongs to this page.
    informStage = nextStage;
    btnOKInform->setEnabled(true);
    btnOKInform->setFocus();
    // The window may be hidden at this point, since startAttemptAt and backToSummary hide it when
    // another window takes over.
    Forms().MainForm()->show();
}

void frmMain::showTestFeatures()
{
    const VLTest& t = CurrentTest();
    InformRTFDisplay->setVisible(false);
    RTFBuilder page;
    page.InsertTitle(QStringLiteral("This Test has the following features enabled:"));
    // Each entry pairs a condition with its line of text, and the page lists the true ones in this
    // order. A new feature needs an entry here and, if it alone should bring up the page, a term
    // in informStep's condition.
    const std::pair<bool, const char*> items[] = {
        {t.ShowCorrectAnswer || t.FeedbackQuestion, "You will receive immediate feedback after you answer each question"},
        {t.ShowScore, "The Test score will be displayed after you complete the Test"},
        {t.AnswerOnce, "Only the first answer attempt to a question will be accepted"},
        {t.AllowReview, "You will be allowed to review your answers after the Test is complete"},
        {t.ForwardOnly, "You must answer questions in the order they are given. You cannot go back to a previous question"},
        {t.PrintCertificate, "A certificate stating your Test result will be printed when you close the Test"},
        {t.ShowPassFail, "You will be notified whether you passed or failed once you complete the Test"},
        {modMessage::TestPrintOption(1), "A report showing the correct answers and your answers will be printed when you close the Test"},
    };
    for (const auto& [on, text] : items)
        if (on)
            page.InsertListItem(QString::fromLatin1(text));
    showInformPage(page, 1, 2415);
}

void frmMain::showTimedTestMsg()
{
    const VLTest& t = CurrentTest();
    const QString kind = testKindWord(t);
    RTFBuilder page;
    page.InsertTitle(QStringLiteral("This is a timed ") + kind);
    page.InsertParagraph(QString());
    bool flag = true;
    // What counts is the time left, not the full limit: a limit of 1800 with 600.4 used leaves
    // 1199.6, shown as 1200 seconds in words.
    const auto seconds = int32_t(vb::Round(t.TimeLimit - t.TimeUsed));
    page.InsertParagraph(QStringLiteral("You have ") + secondsToWords(seconds, flag) + QStringLiteral(" to complete this ") + kind);
    showInformPage(page, 2, 2414);
}

void frmMain::ShowTimedSectionMsg()
{
    const VLSection& s = sectionAt(Session().currSection);
    if (s.IsTimed) {
        // With less than a second left after rounding, no page is shown and the start is tried at
        // once. A limit of 300 with 300 used gives 0, and startAttemptAt then turns to the summary
        // because the limit is reached.
        const auto remaining = int32_t(vb::Round(s.TimeLimit - s.TimeUsed));
        if (remaining >= 1) {
            RTFBuilder page;
            page.InsertTitle(QStringLiteral("This is a timed section"));
            page.InsertParagraph(QString());
            bool flag = true;
            page.InsertParagraph(QStringLiteral("You have ") + secondsToWords(remaining, flag) + QStringLiteral(" to complete this section"));
            showInformPage(page, 4, 2415);
            return;
        }
    }
    startAttempt(Session().currSection);
}

// Sends one message as a mail, with the result attached if withResult is set and the message asks
// for it. The Pass or Fail word is passed to the body's placeholders and not to the subject's.
void frmMain::sendMessageMail(const VLMessage& m, const QString& passFail, bool withResult)
{
    clsSendMail mail(Session().vldb());
    // An unsendable mail is dropped without a word: the outcome is not looked at.
    try {
        mail.setFrom(m.from);
        mail.setFromDisplayName(m.from);
        modMessage::GetRecipientList(m, mail);
        mail.setSubject(modMessage::ExpandPlaceholders(m.subject, QString(), true, *m_converter, true));
        mail.setMessage(modRTF2HTML::RTFtoHTML(modMessage::ExpandPlaceholders(m.MessageText, passFail, true, *m_converter, false), QString()));
    } catch (const vb::VLError&) {
        return;
    }
    // Declared outside the block so that the temporary file still exists when sendMail runs;
    // QTemporaryFile removes it on destruction.
    std::unique_ptr<QTemporaryFile> guide;
    // The order matters: PrintStudyGuideByOption is called before the guide's rtf member is tested
    // and used.
    if (withResult && m.includeResult && modMessage::PrintStudyGuideByOption(true) && modMessage::StudyGuide().rtf) {
        guide = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/VLXXXXXX.rtf"));
        if (guide->open()) {
            // The file holds a taker's result and lies in the shared temporary directory, so
            // access is limited to its owner.
            guide->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            guide->write(modMessage::StudyGuide().rtf().toLatin1());
            // The mail is given the file's name and not its content, so buffered data has to be on
            // disk before the send.
            guide->flush();
            mail.setAttachment(guide->fileName());
        } else {
            // If the file cannot be created, the mail still goes out, without the attachment.
            guide.reset();
        }
    }
    sendMail(mail);
    // The guide's file goes with the object, after the send.
}

// Handles the test's own messages before the start or after the end. Type 2 messages are gathered
// on one page, while type 1 messages are mailed on the spot, so a call may send mail and show no
// page.
void frmMain::loadTestMessages(bool before, bool after)
{
    VLTest& t = CurrentTest();
    const VLMessageList msgs = t.GetTestMessages();
    RTFBuilder page;
    bool found = false;
    for (int i = 1; i <= msgs.UBound(); ++i) {
        // The mail options as its stored options text says (a copy holds only the stored members).
        VLMessage m = *msgs.at(i);
        if (m.MessageType == 1)
            m.parseOptions(m.options);
        if (!m.IsActive)
            continue;
        if (before && m.MessageWhen == 1) {
            if (m.MessageType == 2) {
                page.InsertParagraph(modMessage::ExpandPlaceholders(m.MessageText, QString(), true, *m_converter, false));
                found = true;
            } else if (m.MessageType == 1) {
                sendMessageMail(m, QString(), false);
            }
        } else if (after && m.MessageWhen == 2) {
            // An empty optional marks a message type that is not handled here and is skipped; an
            // empty string inside it is still a condition to be judged by MessageApplies.
            std::optional<QString> code;
            if (m.MessageType == 2)
                code = m.options;
            else if (m.MessageType == 1)
                code = modMessage::MailCondition(m);
            if (!code || !modMessage::MessageApplies(m, *code, true))
                continue;
            const QString passFail = t.isTestPassed_Compute(*Session().vldb(), Session().suID) ? QStringLiteral("Pass") : QStringLiteral("Fail");
            if (m.MessageType == 2) {
                page.InsertParagraph(modMessage::ExpandPlaceholders(m.MessageText, passFail, true, *m_converter, false));
                found = true;
            } else {
                sendMessageMail(m, passFail, true);
            }
        }
    }
    // Before the test, the page leads on to the sections through stage 7, or the sections follow
    // at once when there is no page.
    if (before) {
        if (found)
            showInformPage(page, 7, 2415);
        else
            loadSectionMessages(t.last_section, true);
        return;
    }
    if (found) {
        showInformPage(page, 8, 2415);
    } else {
        // With no page to confirm, the step that its OK button would have started is run directly,
        // which leads back to the summary.
        informStage = 8;
        informStep();
    }
}

// Shows the opening messages of Session().currSection, so loadSectionMessages must have set the
// section first. Without a message it passes straight on to the time limit page.
void frmMain::showPreSectionMsg()
{
    const VLMessageList msgs = sectionAt(Session().currSection).GetSectionMessages();
    RTFBuilder page;
    bool found = false;
    for (int i = 1; i <= msgs.UBound(); ++i) {
        const VLMessage& m = *msgs.at(i);
        if (m.IsActive && m.MessageWhen == 1 && m.MessageType == 2) {
            page.InsertParagraph(modMessage::ExpandPlaceholders(m.MessageText, QString(), false, *m_converter, false));
            found = true;
        }
    }
    if (found)
        showInformPage(page, 3, 2415);
    else
        ShowTimedSectionMsg();
}

// Returns true when a page is waiting for OK, so the caller must not go on by itself. False means
// no page: if nextFollows is set the caller continues, otherwise the return to the summary has
// already been made here.
bool frmMain::showPostSectionMsg(bool nextFollows)
{
    const VLSection& s = sectionAt(Session().currSection);
    const VLMessageList msgs = s.GetSectionMessages();
    RTFBuilder page;
    bool found = false;
    for (int i = 1; i <= msgs.UBound(); ++i) {
        const VLMessage& m = *msgs.at(i);
        if (!m.IsActive || m.MessageWhen != 2)
            continue;
        if (!modMessage::MessageApplies(m.LessThanScoreType, m.LessThanScoreVal, m.GreaterThanScoreType, m.GreaterThanScoreVal, m.options,
                                        QString(), 0, QString(), 0, false))
            continue;
        // Reaching the mark is enough: 70 percent against a mark of 70 gives Pass.
        const QString passFail = s.percent >= s.PassFailPercent ? QStringLiteral("Pass") : QStringLiteral("Fail");
        if (m.MessageType == 2) {
            page.InsertParagraph(modMessage::ExpandPlaceholders(m.MessageText, passFail, false, *m_converter, false));
            found = true;
        }
    }
    if (found) {
        showInformPage(page, nextFollows ? 5 : 6, 2415);
        return true;
    }
    if (!nextFollows) {
        informStage = 6;
        informStep();
    }
    return false;
}

// Makes section n the current one. With entering set, it leads through messages to the start of
// the section; without it, the section is just selected and shown in the summary.
void frmMain::loadSectionMessages(int n, bool entering)
{
    CSession& s = Session();
    frmSummary* summary = Forms().SummaryForm();
    platform::ui::TabStrip* tabs = summary->sectionTab();
    // Adds tabs until tab i exists: with one tab and i = 3 it adds "2s" and "3s". Sections reached
    // out of order therefore still find their tab.
    auto tab = [tabs](int i, const QString& key) {
        while (tabs->Tabs().Count() < i)
            tabs->Tabs().Add(tabs->Tabs().Count() + 1, QString::number(tabs->Tabs().Count() + 1) + u's', QString());
        Q_UNUSED(key);
        return tabs->Tabs().Item(i);
    };
    if (entering) {
        if (summary->isVisible() || !isVisible()) {
            summary->hide();
            setGeometry(summary->geometry());
            show();
        }
        tab(1, QStringLiteral("1s"))->setCaption(sectionAt(n).Name);
        bool shown = false;
        // A closing message is due only when another section is being left. Both the section and
        // the test are marked as paused, so that startAttemptAt can allow for the time spent
        // reading.
        if (n >= 2 && s.currSection != 0) {
            sectionAt(s.currSection).pauseAt = vb::Now();
            s.pauseAt = vb::Now();
            // This must come before currSection changes, as it reads the section being left. The
            // page then stays open while currSection already names the new section, so stage 5
            // shows the new section's opening messages.
            shown = showPostSectionMsg(true);
        }
        s.currSection = int16_t(n);
        if (!shown)
            showPreSectionMsg();
        return;
    }
    // The section being left is stamped first. If n is that same section, the pause found below is
    // about zero seconds long.
    if (s.currSection > 0)
        sectionAt(s.currSection).pauseAt = vb::Now();
    tab(n, QString::number(n) + u's')->setCaption(sectionAt(n).Name);
    s.currSection = int16_t(n);
    VLSection& target = sectionAt(n);
    // The zero date (or none) means the section was never left.
    if (target.pauseAt.isValid() && target.pauseAt != vb::FromOADate(0)) {
        // The time away is added to the start so that it does not count as used. A section started
        // at 10:00 and left at 10:05 that is selected again at 10:15 gets 10:10 as its start,
        // which leaves the five minutes used. The zero date then marks the pause as settled.
        const qint64 away = target.pauseAt.secsTo(vb::Now());
        target.timeStart = target.timeStart.addSecs(away);
        target.pauseAt = vb::FromOADate(0);
    }
    summary->loadGrid();
    summary->loadSubjGrid();
    if (!summary->isVisible()) {
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
            if (summary->windowState() & Qt::WindowMaximized)
                summary->setWindowState(Qt::WindowNoState);
            else
                summary->setGeometry(geometry());
        } else {
            summary->setWindowState(windowState());
        }
        hide();
        summary->show();
    }
}

// Returns from the closing messages. The summary is placed while this window is still visible and
// is told which kind of message was read, since what follows a section differs from what follows
// the test.
void frmMain::backToSummary(bool afterTest)
{
    frmSummary* summary = Forms().SummaryForm();
    placeSummary();
    hide();
    summary->show();
    if (afterTest)
        summary->BackFromPostTestMsg();
    else
        summary->BackFromPostSectionMsg();
}

void frmMain::notBuiltYet()
{
    // The question window comes with its own code; until then the attempt cannot start.
    platform::MsgBox(QStringLiteral("Taking the questions of a test is not available in this version of Rizode."), vb::vbInformation,
                     QString(), this);
    TearDownForm();
}

} // namespace rizode
