// The test list and the opening gate through the main window's controls on the
// three engines with a fixed clock: the list's strict time bounds, two classes, an
// edited test, nothing to list; the choose action; the gate's refusals; the
// instructor log-in; the disclaimer; secure mode entered and left.
#include "Rizode/ui/frmDualLogin.h"
#include "Rizode/ui/secureWindows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QApplication>
#include <QLabel>

using vts::test::prompts;

namespace {

// Logs a user in, picks a row of the test list and checks what the gate does with the choice.
// SetUp fixes the clock and puts a counter in place of the question loading, so loads tells
// whether a choice got through. Tests create their rows with offered(), open the list with logIn()
// and confirm a row with choose(), which queues the answers to the messages before it clicks. A
// refusal must lead back to the log-in form, so a test can log in again and go on with the next
// case. Other hooks of the main window stand in for the attempt status, and onDialog plays the
// instructor's dialog.
class RizodeTestList : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The time bounds in these tests derive from this one value, so a bound can equal the
        // program's current time exactly.
        now = fixClock();
        bio = addClass(QStringLiteral("BIO1"), QStringLiteral("Biology"));
        art = addClass(QStringLiteral("ART2"));
        me = addUser(QStringLiteral("kim"), QStringLiteral("pw"), 3);
        // Takes the place of the real loading, the last step of the gate. A refused choice must
        // leave the counter as it was.
        mainWin().loadSectionQuestions = [this] { ++loads; };
    }
    platform::ui::FlexGrid& grid() { return *child<platform::ui::FlexGrid>(mainWin(), "msfChoices"); }
    QPushButton* mainButton(const char* name) { return child<QPushButton>(mainWin(), name); }
    QStringList column(int c)
    {
        QStringList out;
        // Row 0 is the header, so the data starts at row 1.
        for (int r = 1; r < grid().Rows(); ++r)
            out << grid().TextMatrix(r, c);
        return out;
    }
    void logIn()
    {
        type(QStringLiteral("kim"), QStringLiteral("pw"));
        login().executeOK_Click();
    }
    // A listed test, offered through bio and enrolled an hour ago.
    int32_t offered(const QString& name, const QString& extra = QString())
    {
        const int32_t id = addTest(name, now.addDays(-1), now.addDays(1), bio, extra);
        enrol(me, bio, id, now.addSecs(-3600));
        return id;
    }
    // Chooses the row whose test name it is and confirms.
    // then: the messages that follow, answered OK.
    void choose(const QString& name, const QStringList& then = {})
    {
        // indexOf counts from 0 and the grid's data rows from 1, so the first name gives row 1. A
        // missing name gives -1 + 1 = 0, the header row, which the assertion rejects. If a name is
        // listed twice, the first row is taken.
        const int row = column(0).indexOf(name) + 1;
        ASSERT_GT(row, 0) << name.toStdString();
        grid().setRow(row);
        // Answers go into the queue before the click, because the messages come up while click()
        // is still running. Their order must be the order in which the gate shows them.
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test ") + name + u'?');
        for (const QString& t : then)
            prompts().answer(vb::vbOK, t);
        mainButton("btnOK")->click();
    }
    bool backAtLogIn() { return !mainWin().isVisible() && login().isVisible(); }
    // Filters by user, so that a lock row inserted for the editor does not count.
    int locksOfMe() { return count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)); }

    QDateTime now;
    int32_t bio = 0, art = 0, me = 0;
    int loads = 0;
};

TEST_P(RizodeTestList, StrictTimeBoundsTwoClassesAndAnEditedTest)
{
    // One test offered through two classes, with an enrolment in each, must give two rows. addTest
    // gets the first class, and the second link is inserted by hand.
    const int32_t both = addTest(QStringLiteral("Anatomy"), now.addDays(-1), now.addDays(1), bio);
    db().RunSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(both).arg(art));
    enrol(me, bio, both, now.addSecs(-60));
    enrol(me, art, both, now.addSecs(-60));
    // Starts at exactly the current time. The bounds are strict, so the test is not listed yet;
    // the next two cases do the same for the end time and the enrolment time.
    const int32_t startsNow = addTest(QStringLiteral("Starts now"), now, now.addDays(1), bio);
    enrol(me, bio, startsNow, now.addSecs(-60));
    const int32_t endsNow = addTest(QStringLiteral("Ends now"), now.addDays(-1), now, bio);
    enrol(me, bio, endsNow, now.addSecs(-60));
    const int32_t enrolNow = addTest(QStringLiteral("Enrolled now"), now.addDays(-1), now.addDays(1), bio);
    enrol(me, bio, enrolNow, now);
    const int32_t edited = offered(QStringLiteral("Being edited"));
    // Action 3 is an editor's lock. The test meets every time bound and is still left out of the
    // list.
    db().RunSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (1, %1, 3, 'EDITOR')").arg(edited));
    const int32_t inactive = offered(QStringLiteral("Inactive"), QStringLiteral("tst_active = ") + b(false));
    Q_UNUSED(inactive);
    offered(QStringLiteral("Survey"), QStringLiteral("tst_testtype = 1"));
    // Null type and description must not drop the row: it is listed with type 0 in column 5 and an
    // empty text in column 1.
    offered(QStringLiteral("Typeless"), QStringLiteral("tst_testtype = NULL, tst_desc = NULL"));
    logIn();
    ASSERT_TRUE(mainWin().isVisible());
    // Four of the eight tests are listed, five rows in all would need a third class for one of
    // them. Rows come in name order, and the two rows of Anatomy by class code, ART2 before BIO1.
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("Anatomy"), QStringLiteral("Anatomy"), QStringLiteral("Survey"), QStringLiteral("Typeless")}));
    // One row per class, by class code; a Null description gives "".
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("ART2 - "), QStringLiteral("BIO1 - Biology"), QStringLiteral("BIO1 - Biology"),
                                      QStringLiteral("BIO1 - Biology")}));
    EXPECT_EQ(column(3), (QStringList{QString::number(art), QString::number(bio), QString::number(bio), QString::number(bio)}));
    // Column 5 is the test type: 1 marks the survey, and the Null type of the last row shows as 0.
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(column(6).first(), QStringLiteral("ART2"));
    EXPECT_EQ(column(7).first(), QString());
    EXPECT_EQ(column(1).last(), QString());
    EXPECT_EQ(grid().TextMatrix(0, 0), QStringLiteral("Test/Survey"));
    EXPECT_EQ(grid().TextMatrix(0, 2), QStringLiteral("Class"));
    // Columns 3 to 7 have width 0. They carry values for the code, such as the class id in column
    // 3 and the test id in column 4, and are not meant for the reader.
    const int widths[8] = {3000, 3000, 4000, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(grid().ColWidth(c), widths[c]) << c;
    // okMode says what the OK button does at the moment: 2 while the list shows, 3 while the
    // disclaimer waits for an answer, 0 once a test has been opened.
    EXPECT_EQ(mainWin().okMode, 2);
    EXPECT_EQ(mainButton("btnOK")->text(), QStringLiteral("OK"));
}

TEST_P(RizodeTestList, NothingToListReturnsToTheLogIn)
{
    // The test starts tomorrow and the user has no enrolment in it, so the list comes out empty.
    addTest(QStringLiteral("Future"), now.addDays(1), now.addDays(2), bio);
    // Queued before the log-in, since the message appears during it.
    prompts().answer(vb::vbOK, QStringLiteral("There are no tests available for you to take at this time."));
    logIn();
    EXPECT_EQ(prompts().shown().last().style, vb::vbOKOnly);
    EXPECT_TRUE(backAtLogIn());
    EXPECT_EQ(grid().Rows(), 2);   // the header and one empty row
    EXPECT_EQ(grid().TextMatrix(1, 4), QString());
    // Logging in and finding nothing must not leave a lock row behind, or the user would still
    // count as active.
    EXPECT_EQ(locksOfMe(), 0);
}

TEST_P(RizodeTestList, ChooseActionAsksFirstAndIgnoresTheHeader)
{
    offered(QStringLiteral("Cells"));
    offered(QStringLiteral("Survey"), QStringLiteral("tst_testtype = 1"));
    logIn();
    // Row 0 is the header. chooseTest must return without asking anything, which the empty record
    // of prompts shows.
    grid().setRow(0);
    mainWin().chooseTest();
    EXPECT_EQ(prompts().shown().size(), 0);
    // Cells sorts before Survey, so row 2 is the survey. The question then says "survey" instead
    // of "test", chosen by the type.
    grid().setRow(2);
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to take the survey Survey?"));
    mainButton("btnOK")->click();
    // The second button, No, is the default, so a stray Enter does not start a test.
    EXPECT_EQ(prompts().shown().last().style, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(mainWin().isVisible());
    // Enter in the grid chooses too; Yes opens the test (no disclaimer: straight to the loading).
    grid().setRow(1);
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test Cells?"));
    int key = 13;
    emit grid().KeyPress(key);
    // Unlike the No above, this choice goes all the way to the loading and fills the current
    // test's class code and description from the chosen row.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(rizode::CurrentTest().Class, QStringLiteral("BIO1"));
    EXPECT_EQ(rizode::CurrentTest().ClassDesc, QStringLiteral("Biology"));
    // The read lock is the session's lock row.
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1 and lk_action = 2 and lk_tst_id = %2").arg(me).arg(rizode::CurrentTest().ID)), 1);
    EXPECT_EQ(mainWin().okMode, 0);
    // A row without a test id.
    mainWin().okMode = 2;
    // Column 4 holds the test id. With it blank, the row looks like the empty one that a list
    // without tests shows. No Yes/No answer is queued here, because the message has to come in
    // place of the question.
    grid().setTextMatrix(1, 4, QString());
    grid().setRow(1);
    prompts().answer(vb::vbOK, QStringLiteral("There are no tests available for you to take."));
    mainWin().chooseTest();
}

TEST_P(RizodeTestList, GateRefusals)
{
    const int32_t cells = offered(QStringLiteral("Cells"), QStringLiteral("tst_retake_when = 0"));
    // In the first three cases the refusal comes from the state word, and retakeWhen is 2, for
    // which no retake message is expected. The last two have an empty state and are refused by the
    // retake rule: 0 refuses after a completed attempt, 1 after one left incomplete.
    struct Case {
        QString state;
        int attempts;
        bool complete;
        int retakeWhen;
        QString message;
    } cases[] = {
        {QStringLiteral("TakeOnce"), 1, true, 2, QStringLiteral("You have already taken this Test once. You cannot take it again.")},
        {QStringLiteral("Exceeded"), 3, true, 2, QStringLiteral("You have exceeded your attempts. You cannot take this Test again.")},
        {QStringLiteral("Time Exceeded"), 1, false, 2, QStringLiteral("You have exceeded your time limit. You cannot take this Test again.")},
        {QString(), 1, true, 0, QStringLiteral("You cannot retake this Test. You already completed it last time.")},
        {QString(), 1, false, 1, QStringLiteral("You cannot retake this Test. You did not complete it last time.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Written before the log-in, so that the list and the gate work with this round's rule.
        db().RunSQL(QStringLiteral("update tests set tst_retake_when = %1 where tst_id = %2").arg(c.retakeWhen).arg(cells));
        // The hook hands back its result in two ways: it sets the attempts and the completion on
        // the current test and returns the state word. It refers to an element of cases, which
        // lives until the end of the test, so it stays valid after the round.
        mainWin().attemptStatus = [&c] {
            rizode::CurrentTest().Attempts = c.attempts;
            rizode::CurrentTest().TestComplete = c.complete;
            return c.state;
        };
        // The previous round ended at the log-in form, so every round has to log in again.
        logIn();
        ASSERT_TRUE(mainWin().isVisible());
        choose(QStringLiteral("Cells"), {c.message});
        EXPECT_EQ(prompts().lastText(), c.message);
        EXPECT_EQ(prompts().shown().last().style, vb::vbExclamation);
        EXPECT_TRUE(backAtLogIn());
        // A refusal has to give up the lock taken for the choice as well as close the window.
        EXPECT_EQ(locksOfMe(), 0);
        EXPECT_EQ(loads, 0);
    }
    // No attempt yet: no retake rule applies, whatever RetakeWhen says.
    mainWin().attemptStatus = [] {
        rizode::CurrentTest().Attempts = 0;
        rizode::CurrentTest().TestComplete = true;
        return QString();
    };
    logIn();
    choose(QStringLiteral("Cells"));
    EXPECT_EQ(loads, 1);
}

TEST_P(RizodeTestList, EditedOrVanishedTestIsRefusedBeforeAnyRule)
{
    const int32_t cells = offered(QStringLiteral("Cells"));
    const int32_t gone = offered(QStringLiteral("Gone"));
    int asked = 0;
    // Counts the calls, to show that the edit lock and the missing test are found before the
    // attempt status is asked for.
    mainWin().attemptStatus = [&asked] {
        ++asked;
        return QString();
    };
    logIn();
    // The lock is inserted after the log-in, when the test is already listed. The list's own check
    // is too early to catch it, so the gate must look again at the moment of choice.
    db().RunSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (1, %1, 3, 'EDITOR')").arg(cells));
    choose(QStringLiteral("Cells"), {QStringLiteral("This test is being edited and cannot be taken at this time.  Please ask for assistance.")});
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Warning"));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(backAtLogIn());
    // Without the editor's lock the second log-in starts from a full list again.
    db().RunSQL(QStringLiteral("delete from locks where lk_location = 'EDITOR'"));
    logIn();
    // Deleted while its row is still on screen: the id in the grid then points to no test, and the
    // gate must refuse with a message.
    db().RunSQL(QStringLiteral("delete from tests where tst_id = %1").arg(gone));
    choose(QStringLiteral("Gone"), {QStringLiteral("I could not find that Test/Survey. You cannot proceed.")});
    EXPECT_EQ(prompts().shown().last().style, vb::vbCritical);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(backAtLogIn());
    EXPECT_EQ(locksOfMe(), 0);
}

TEST_P(RizodeTestList, InstructorLogIn)
{
    offered(QStringLiteral("Proctored"), QStringLiteral("tst_duallogin = ") + b(true));
    const int32_t teacher = addUser(QStringLiteral("teach"), QStringLiteral("tpw"), 2);
    const int32_t other = addUser(QStringLiteral("other"), QStringLiteral("opw"), 2);
    // The first instructor belongs to the class that offers the test, the second to another class.
    // That membership is what decides between them below, as both have a valid password.
    db().RunSQL(QStringLiteral("insert into takers_classes (cl_id, ta_id) values (%1, %2)").arg(bio).arg(teacher));
    db().RunSQL(QStringLiteral("insert into takers_classes (cl_id, ta_id) values (%1, %2)").arg(art).arg(other));
    struct Try {
        QString user, password;
    };
    // The dialog handler captures these variables by reference, so the later parts of the test
    // change what it does by assigning new values.
    QList<Try> tries;
    bool cancelAtEnd = false;
    QStringList boxesAfterRefusal;
    // Plays the person at the instructor dialog. It enters one pair after the other until the
    // dialog is accepted, and notes the user name box after each refusal. Other dialogs get 0.
    // With cancelAtEnd set, the dialog is cancelled when the pairs are used up.
    onDialog = [&](QDialog& d) {
        auto* dl = qobject_cast<rizode::frmDualLogin*>(&d);
        if (!dl)
            return 0;
        for (const Try& t : tries) {
            dl->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(t.user);
            dl->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(t.password);
            // Runs the dialog's check directly; a refusal shows its message during this call, so
            // the answer must already be queued.
            dl->btnOK_Click();
            if (dl->result() == QDialog::Accepted)
                return 1;
            boxesAfterRefusal << dl->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text();
        }
        if (cancelAtEnd)
            dl->btnCancel_Click();
        return 0;
    };
    // An instructor of another class is refused; then cancelled: the institution's word and the log-in.
    tries = {{QStringLiteral("other"), QStringLiteral("opw")}};
    cancelAtEnd = true;
    logIn();
    // The second text is just the end of the message, since it begins with the institution's own
    // word for an instructor. The next check compares the whole text.
    choose(QStringLiteral("Proctored"),
           {QStringLiteral("Invalid Instructor Log In, try again!"), QStringLiteral(" has to log in for you to continue.")});
    EXPECT_EQ(prompts().lastText(), vl().InstructorReferenceSingular() + QStringLiteral(" has to log in for you to continue."));
    // One refusal took place, and it left the user name box empty for the next try.
    EXPECT_EQ(boxesAfterRefusal, QStringList{QString()});
    EXPECT_TRUE(backAtLogIn());
    EXPECT_EQ(loads, 0);
    // The class's instructor authorises: the proctor is recorded.
    tries = {{QStringLiteral("teach"), QStringLiteral("tpw")}};
    // cancelAtEnd is still true but has no effect now: the handler returns as soon as the dialog
    // is accepted.
    logIn();
    choose(QStringLiteral("Proctored"));
    EXPECT_EQ(loads, 1);
    // The proctor's id is kept in two places, as text on the main window and as a number on the
    // current test, and both must name this instructor.
    EXPECT_EQ(mainWin().txtduallogin, QString::number(teacher));
    EXPECT_EQ(rizode::CurrentTest().ProctorID, teacher);
    // An administrator of no class authorises any test.
    mainWin().TearDownForm();
    tries = {{QStringLiteral("admin"), adminPassword()}};
    logIn();
    choose(QStringLiteral("Proctored"));
    EXPECT_EQ(loads, 2);
    // The administrator's id is not at hand here, so it is enough that an id was recorded and that
    // it is not left over from the instructor before.
    EXPECT_GT(rizode::CurrentTest().ProctorID, 0);
    EXPECT_NE(rizode::CurrentTest().ProctorID, teacher);
}

TEST_P(RizodeTestList, DisclaimerYesLoadsNoTearsDown)
{
    // The institution's generic text and the test's own text are both set. With tst_disc = 1 the
    // generic one must be in the box.
    db().RunSQL(QStringLiteral("update admin set ad_genericdisclaimer = 'Work alone.'"));
    offered(QStringLiteral("Cells"), QStringLiteral("tst_disc = 1, tst_disctext = 'Own text'"));
    logIn();
    choose(QStringLiteral("Cells"));
    // The confirmation alone does not load the questions while a disclaimer is due; the loading
    // waits for its Yes.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(mainWin().okMode, 3);
    EXPECT_EQ(mainWin().helpContextId(), 2413);
    // The same two buttons now answer the disclaimer, so their captions change along with okMode.
    EXPECT_EQ(mainButton("btnOK")->text(), QStringLiteral("Yes"));
    EXPECT_EQ(mainButton("btnCancel")->text(), QStringLiteral("No"));
    EXPECT_EQ(child<QLabel>(mainWin(), "lblComment")->text(), QStringLiteral("Do you accept this disclaimer:"));
    auto* box = child<platform::ui::RichTextBox>(mainWin(), "rtbDisclaimer");
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->Text().contains(QStringLiteral("Work alone.")));
    EXPECT_FALSE(grid().isVisible());
    // A double click while the disclaimer shows does nothing.
    emit grid().DblClick();
    // The one prompt on record is the question from choose(). A second would mean that the hidden
    // grid still started a choice.
    EXPECT_EQ(prompts().shown().size(), 1);
    mainButton("btnOK")->click();
    EXPECT_EQ(loads, 1);
    // No: back to the log-in without the lock.
    logIn();
    choose(QStringLiteral("Cells"));
    // In this mode Cancel stands for No: the lock is dropped, and the count of loads stays at 1
    // from the earlier Yes.
    mainButton("btnCancel")->click();
    EXPECT_TRUE(backAtLogIn());
    EXPECT_EQ(locksOfMe(), 0);
    EXPECT_EQ(loads, 1);
}

TEST_P(RizodeTestList, SecureTestEntersAndTheTearDownLeaves)
{
    // Secure mode is on and tst_enableps is off, which must set the print-screen hook along with
    // the key hook. The clipboard hook stays unset.
    offered(QStringLiteral("Secure"), QStringLiteral("tst_securetesting = ") + b(true) + QStringLiteral(", tst_enableps = ") + b(false));
    offered(QStringLiteral("Plain"));
    logIn();
    choose(QStringLiteral("Secure"));
    EXPECT_TRUE(rizode::secureVL::IsKeyHookSet());
    EXPECT_TRUE(rizode::secureVL::IsPrintScreenHookSet());
    EXPECT_FALSE(rizode::secureVL::IsClipboardHookSet());
    auto* bg = qApp->findChild<rizode::frmSecureBG*>();
    QWidget* shownBg = nullptr;
    // The background is a window of its own, so it is looked for among the top-level widgets.
    // Visibility is part of the condition because a hidden one may exist.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmSecureBG") && w->isVisible())
            shownBg = w;
    Q_UNUSED(bg);
    ASSERT_NE(shownBg, nullptr);
    EXPECT_EQ(shownBg->windowTitle(), QStringLiteral("Secure Rizode"));
    // The main window must stay above the background window, which would otherwise be able to
    // cover it.
    EXPECT_TRUE(mainWin().windowFlags() & Qt::WindowStaysOnTopHint);
    // The tear-down has to undo what entering did, hooks and background alike; a hook left set
    // would go on acting after the test.
    mainWin().TearDownForm();
    EXPECT_FALSE(rizode::secureVL::IsKeyHookSet());
    EXPECT_FALSE(rizode::secureVL::IsPrintScreenHookSet());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSecureBG") && w->isVisible());
    // A test without secure mode enters nothing.
    logIn();
    choose(QStringLiteral("Plain"));
    EXPECT_FALSE(rizode::secureVL::IsKeyHookSet());
    EXPECT_FALSE(rizode::secureVL::IsPrintScreenHookSet());
}

INSTANTIATE_TEST_SUITE_P(Engines, RizodeTestList, VTS_ALL_DB_ENGINES);

} // namespace
