// The Rizode's log-in through its controls: trimming, empty fields, the primary-ID
// refusal, self-enrolment, a new stand-alone user, the guest, a lock left by a
// crash, the forced new password; the single copy per machine.
#include "Rizode/modEnrol.h"
#include "Rizode/ui/StringInputForm.h"
#include "Rizode/ui/frmOutEnroll.h"
#include "common/CMD5.h"
#include "common/ui/frmResetPassword.h"
#include "platform/VLError.h"
#include "Rizode/ui/frmStandAlone.h"
#include "tests/Rizode/RizodeFixture.h"
#include "tests/support/HelpRecorder.h"

#include <QFile>
#include <QFrame>
#include <sys/stat.h>
#include <sys/wait.h>

using vts::test::prompts;

namespace {

// Each reading is one second later than the one before, and the first is one second after the
// given start. No two readings are equal, which matters where one time must lie strictly before
// another. now() is const but moves the time, hence the mutable member.
class SteppingClock : public vb::Clock {
public:
    explicit SteppingClock(QDateTime t) : m_t(std::move(t)) {}
    QDateTime now() const override { return m_t = m_t.addSecs(1); }

private:
    mutable QDateTime m_t;
};

// Starts with one class and one test that is open from yesterday to tomorrow. The tests queue the
// answers to message boxes and set onDialog before pressing OK, because the boxes and windows come
// up inside executeOK_Click and must be dealt with before it returns.
class RizodeLogin : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cls = addClass(QStringLiteral("BIO1"), QStringLiteral("Biology"));
        const QDateTime now = vb::Now();
        test = addTest(QStringLiteral("Cells"), now.addDays(-1), now.addDays(1), cls);
    }
    // A taker enrolled in the test yesterday.
    int32_t taker(const QString& name, const QString& pw, bool reset = false, const QString& id1 = QString())
    {
        // User type 3 is what the session reports after the log-in. The enrolment lies a day back,
        // so it is already in the past when the list is read.
        const int32_t id = addUser(name, pw, 3, reset, id1);
        enrol(id, cls, test, vb::Now().addDays(-1));
        return id;
    }
    int locksOf(int32_t id) { return count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(id)); }
    // Makes the database stand-alone with the given log-in option: 0 asks for name and password
    // and accepts new users, 1 enters as the guest. The old row goes first so that just one is
    // left. Follow it with reload(), or the windows keep the options they loaded with.
    void standalone(const QString& loginOption)
    {
        db().RunSQL(QStringLiteral("delete from tst_st"));
        db().RunSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take) values (1, ") + b(true)
                    + QStringLiteral(", '") + loginOption + QStringLiteral("', '0')"));
    }
    // Fills the enrolment window and presses OK (the window then closes itself on success).
    std::function<int(QDialog&)> enrolAs(const QString& last, const QString& first, const QString& email, const QString& id = QString())
    {
        // The strings are captured by value because the handler runs after this call has returned;
        // through this it leaves its findings in the fixture.
        return [=, this](QDialog& d) {
            auto* e = qobject_cast<rizode::frmOutEnroll*>(&d);
            if (!e)
                return 0;
            ++enrolShown;
            // Read before the boxes are filled, so these two show what the window itself offered.
            idLocked = e->findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->isReadOnly();
            shownId = e->findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->text();
            e->findChild<QLineEdit*>(QStringLiteral("tboxLN"))->setText(last);
            e->findChild<QLineEdit*>(QStringLiteral("tboxFN"))->setText(first);
            e->findChild<QLineEdit*>(QStringLiteral("tBoxEmail"))->setText(email);
            // The default id is a null string, which leaves the box as the window filled it. That
            // is the case where the ID is read-only.
            if (!id.isNull())
                e->findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->setText(id);
            e->btnOK_Click();
            // After a refused OK the window is cancelled, so that the log-in behind it can go on.
            if (e->result() != QDialog::Accepted)
                e->btnCancel_Click();
            return e->result();
        };
    }
    bool listShown() { return mainWin().isVisible(); }
    // The window reads the database's options at its load: make the windows again.
    void reload()
    {
        rizode::Session().ReleaseForms();
        ASSERT_TRUE(rizode::Session().StartUp());
    }

    int32_t cls = 0, test = 0;
    int enrolShown = 0;
    bool idLocked = false;
    QString shownId;
};

TEST_P(RizodeLogin, TrimmedLogInFillsTheSessionAndShowsTheList)
{
    const int32_t id = taker(QStringLiteral("kim"), QStringLiteral("pw1"));
    // Two columns become NULL to check that the session turns them into empty texts.
    db().RunSQL(QStringLiteral("update takers set ta_mi = NULL, ta_email = NULL, ta_id2 = 'X2' where ta_id = %1").arg(id));
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(login().windowTitle(), QStringLiteral("Rizode"));
    EXPECT_EQ(child<QPushButton>(login(), "cmdOK")->text(), QStringLiteral("Login"));
    // The stored name and password have no blanks around them, so both entries must be trimmed
    // before they are compared.
    type(QStringLiteral("  kim "), QStringLiteral(" pw1  "));
    login().executeOK_Click();
    EXPECT_EQ(prompts().shown().size(), 0);
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(listShown());
    rizode::CSession& s = rizode::Session();
    EXPECT_EQ(s.UserTAID(), id);
    EXPECT_EQ(s.UserID(), QStringLiteral("kim"));
    EXPECT_EQ(s.userPersonalName, QStringLiteral("Ada Lane"));
    EXPECT_EQ(s.MN, QString());
    EXPECT_EQ(s.email, QString());
    EXPECT_EQ(s.ID2, QStringLiteral("X2"));
    EXPECT_EQ(s.UserType, 3);
    EXPECT_EQ(locksOf(id), 1);
    EXPECT_TRUE(edit("txtUserName")->text().isEmpty());
}

TEST_P(RizodeLogin, HelpShowsItsTopicOfTheProgramsHelpFile)
{
    vts::test::HelpRecorder viewer;
    // The service is given a pointer to the local recorder. It is taken back right after the
    // click, before a fatal assertion can leave the test and end the recorder's life.
    platform::SetHelpService(&viewer);
    child<QPushButton>(login(), "btnHelp")->click();
    platform::SetHelpService(nullptr);
    EXPECT_EQ(prompts().shown().size(), 0);   // no warning about the file's kind
    ASSERT_EQ(viewer.calls.size(), 1);
    EXPECT_EQ(viewer.calls[0].command, platform::HelpRequest::HelpContext);
    EXPECT_EQ(viewer.calls[0].contextId, rizode::frmLogin::kHelpContextId);
    EXPECT_TRUE(viewer.calls[0].book.endsWith(QLatin1String("RIZODE.HLP"), Qt::CaseInsensitive)) << viewer.calls[0].book.toStdString();
}

TEST_P(RizodeLogin, EmptyFieldsWrongPasswordsAndThePrimaryIdRefusal)
{
    taker(QStringLiteral("lee"), QStringLiteral("right"), false, QStringLiteral("123-45-6789"));
    // A field of blanks gets the same message as a wrong password. A primary ID that belongs to
    // someone is treated differently: 123456789 is looked up as 123-45-6789, finds the taker above
    // and gets its own refusal.
    struct Case {
        QString user, password, message;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("Invalid Log In, try again!")},
        {QStringLiteral("lee"), QStringLiteral("  "), QStringLiteral("Invalid Log In, try again!")},
        {QStringLiteral("lee"), QStringLiteral("wrong"), QStringLiteral("Invalid Log In, try again!")},
        // Found by its primary ID, wrong password.
        {QStringLiteral("123456789"), QStringLiteral("nope"),
         QStringLiteral("Sorry, you cannot login to Rizode using that login ID - please try again or contact your test administrator.")},
        // Nine characters but not digits: looked up as abc-de-fghi, never offered enrolment.
        {QStringLiteral("abcdefghi"), QStringLiteral("abcdefghi"), QStringLiteral("Invalid Log In, try again!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        type(c.user, c.password);
        prompts().answer(vb::vbOK, c.message);
        login().executeOK_Click();
        EXPECT_EQ(prompts().lastText(), c.message);
        EXPECT_EQ(prompts().shown().last().style, vb::vbInformation);
        // A refusal empties both boxes, the name as well. The question about an existing lock is
        // different and keeps them when it is cancelled.
        EXPECT_TRUE(edit("txtUserName")->text().isEmpty());
        EXPECT_TRUE(edit("txtPassword")->text().isEmpty());
    }
    EXPECT_EQ(enrolShown, 0);
    EXPECT_FALSE(listShown());
    EXPECT_EQ(count(QStringLiteral("locks")), 0);
}

TEST_P(RizodeLogin, SelfEnrolmentCancelledCreatesNothing)
{
    const int before = count(QStringLiteral("takers"));
    onDialog = [this](QDialog& d) {
        auto* e = qobject_cast<rizode::frmOutEnroll*>(&d);
        if (!e)
            return 0;
        ++enrolShown;
        idLocked = e->findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->isReadOnly();
        e->btnCancel_Click();
        return 0;
    };
    // Enrolment is offered when the name and the password are the same nine digits and no taker
    // has them as primary ID.
    type(QStringLiteral("987654321"), QStringLiteral("987654321"));
    login().executeOK_Click();
    EXPECT_EQ(enrolShown, 1);
    EXPECT_TRUE(idLocked);
    EXPECT_EQ(count(QStringLiteral("takers")), before);
    EXPECT_TRUE(edit("txtUserName")->text().isEmpty());
    EXPECT_FALSE(listShown());
    // With another password no enrolment is offered.
    type(QStringLiteral("987654321"), QStringLiteral("98765432"));
    // With one digit less the password no longer equals the name, so this is an ordinary wrong
    // log-in and the count stays at 1.
    prompts().answer(vb::vbOK, QStringLiteral("Invalid Log In, try again!"));
    login().executeOK_Click();
    EXPECT_EQ(enrolShown, 1);
}

TEST_P(RizodeLogin, SelfEnrolmentThenTheForcedNewPassword)
{
    // There are now three classes with one test each. The new taker should join BIO1 and CHEM and
    // get their two tests, while the archive class and its test are left out.
    const int32_t archive = addClass(QStringLiteral("archive"));   // the archive class in any letter case
    const int32_t chem = addClass(QStringLiteral("CHEM"));
    const int32_t chemTest = addTest(QStringLiteral("Bonds"), vb::Now().addDays(-2), vb::Now().addDays(2), chem);
    addTest(QStringLiteral("Old"), vb::Now().addDays(-2), vb::Now().addDays(2), archive);
    auto fill = enrolAs(QStringLiteral("Okafor"), QStringLiteral("Nia"), QStringLiteral("nia@example.org"));
    bool askedNewPassword = false;
    // One handler serves both windows, because the enrolment and the new password follow each
    // other within a single click. The password window is tried first and others go to fill, which
    // returns 0 for a window it does not know.
    onDialog = [&](QDialog& d) {
        if (auto* r = qobject_cast<frmResetPassword*>(&d)) {
            askedNewPassword = true;
            r->findChild<QLineEdit*>(QStringLiteral("txtPassword1"))->setText(QStringLiteral("fresh-pw"));
            r->findChild<QLineEdit*>(QStringLiteral("txtPassword2"))->setText(QStringLiteral("fresh-pw"));
            r->btnOK_Click();
            return r->result();
        }
        return fill(d);
    };
    // A clock a second further at each reading, so the new enrolment lies before the list's now.
    vb::setClock(std::make_shared<SteppingClock>(vb::Now()));
    type(QStringLiteral("111223333"), QStringLiteral("111223333"));
    login().executeOK_Click();
    ASSERT_EQ(enrolShown, 1);
    EXPECT_TRUE(idLocked);
    // The window shows the ID as typed. It is stored with dashes as 111-22-3333, while the user
    // name keeps the plain digits.
    EXPECT_EQ(shownId, QStringLiteral("111223333"));
    EXPECT_TRUE(askedNewPassword);
    RecordsetPtr rs = db().RunSQLReturnRS(
        QStringLiteral("select ta_id, ta_username, ta_id1, ta_usertype, ta_password, ta_resetpassword, ta_mi from takers where ta_id1 = '111-22-3333'"), 0, 1, 1);
    ASSERT_FALSE(rs->Eof());
    const int32_t id = rs->value(0).toInt();
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("111223333"));
    EXPECT_EQ(rs->value(3).toInt(), 3);
    // The digest is that of the new password, not of the nine digits used to enrol. The reset flag
    // is off too, so the next log-in need not ask again.
    EXPECT_EQ(rs->value(4).toString(), CMD5().md5(QStringLiteral("fresh-pw")));
    EXPECT_FALSE(rs->value(5).toBool());
    EXPECT_EQ(rs->value(6).toString(), QString());
    rs->Close();
    EXPECT_EQ(rizode::Session().UserTAID(), id);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1 and cl_id = %2").arg(id).arg(archive)), 0);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = %1 and tst_id = %2").arg(id).arg(chemTest)), 1);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = %1").arg(id)), 2);
    EXPECT_TRUE(listShown());
}

TEST_P(RizodeLogin, SelfEnrolmentRefusesADuplicateAndLeavesNoRowOnAnError)
{
    // The user name is taken (in another letter case would be the same) though no one has the primary ID.
    addUser(QStringLiteral("222334444"), QStringLiteral("other"), 3);
    const int before = count(QStringLiteral("takers"));
    onDialog = enrolAs(QStringLiteral("Ruiz"), QStringLiteral("Ana"), QStringLiteral("ana@example.org"));
    type(QStringLiteral("222334444"), QStringLiteral("222334444"));
    // No taker has this primary ID, so enrolment is offered, and it is the user name that makes it
    // a duplicate. enrolAs then cancels the window.
    prompts().answer(vb::vbOK, rizode::modEnrol::DuplicateMessage());
    login().executeOK_Click();
    EXPECT_EQ(count(QStringLiteral("takers")), before);
    EXPECT_FALSE(listShown());

    // An error while the classes are joined: nothing of the enrolment stays.
    db().RunSQL(QStringLiteral("drop table takers_classes"));
    // This number is free both as ID and as user name, so it gets past the duplicate check and
    // fails at the missing table. The taker's row must not outlive that failure.
    type(QStringLiteral("555667777"), QStringLiteral("555667777"));
    prompts().answer(vb::vbOK, QStringLiteral("Application Error: "));
    login().executeOK_Click();
    EXPECT_EQ(count(QStringLiteral("takers")), before);
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("ta_id1 = '555-66-7777'")), 0);
}

TEST_P(RizodeLogin, EnrolmentWindowChecksItsBoxes)
{
    // Each case breaks one rule. A last name of one blank counts as empty, and eight digits count
    // as an ID not filled out. +12345678 and 1234567.8 are nine characters that a number parser
    // would accept, so the check has to insist on digits.
    struct Case {
        QString last, first, email, id, message;
    } cases[] = {
        {QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("a@b"), QStringLiteral("123456789"),
         QStringLiteral("To log in to Rizode, you must include your Last name, First Name and Email address.")},
        {QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("a@b"), QStringLiteral("12345678"), QStringLiteral("You must fill out the Primary ID.")},
        {QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("a@b"), QStringLiteral("12345678x"), QStringLiteral("Please enter a nine-digit number.")},
        {QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("a@b"), QStringLiteral("+12345678"), QStringLiteral("Please enter a nine-digit number.")},
        {QStringLiteral("L"), QStringLiteral("A"), QStringLiteral("a@b"), QStringLiteral("1234567.8"), QStringLiteral("Please enter a nine-digit number.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        rizode::frmOutEnroll e;
        // The user name and password are not typed in this window; they are handed over through
        // these two members before OK.
        e.sUserLoginID = QStringLiteral("someone");
        e.sPassword = QStringLiteral("pw");
        e.findChild<QLineEdit*>(QStringLiteral("tboxLN"))->setText(c.last);
        e.findChild<QLineEdit*>(QStringLiteral("tboxFN"))->setText(c.first);
        e.findChild<QLineEdit*>(QStringLiteral("tBoxEmail"))->setText(c.email);
        e.findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->setText(c.id);
        prompts().answer(vb::vbOK, c.message);
        e.btnOK_Click();
        EXPECT_EQ(prompts().lastText(), c.message);
        EXPECT_NE(e.result(), QDialog::Accepted);
    }
    // Nine digits with dashes or blanks in the dash places are stored dashed.
    for (const char* typed : {"123-45-6789", "123 45 6789"}) {
        // The first round stores this ID, so without the delete the second round would meet a
        // duplicate.
        db().RunSQL(QStringLiteral("delete from takers where ta_id1 = '123-45-6789'"));
        rizode::frmOutEnroll e;
        // Only blanks are removed: the second form becomes 123456789 while the first keeps its
        // dashes.
        e.sUserLoginID = QString::fromLatin1(typed).remove(u' ');
        e.sPassword = QStringLiteral("pw");
        e.findChild<QLineEdit*>(QStringLiteral("tboxLN"))->setText(QStringLiteral("L"));
        e.findChild<QLineEdit*>(QStringLiteral("tboxFN"))->setText(QStringLiteral("F"));
        e.findChild<QLineEdit*>(QStringLiteral("tBoxEmail"))->setText(QStringLiteral("e@x"));
        e.findChild<QLineEdit*>(QStringLiteral("txtBoxID1"))->setText(QString::fromLatin1(typed));
        e.btnOK_Click();
        EXPECT_EQ(e.result(), QDialog::Accepted);
        EXPECT_EQ(e.ID1, QStringLiteral("123-45-6789"));
    }
}

TEST_P(RizodeLogin, NewStandAloneUser)
{
    standalone(QStringLiteral("0"));
    reload();
    // The handler holds this by reference, so each later assignment changes what it types at the
    // next prompt.
    QString confirmWith = QStringLiteral("Secret");
    // A stand-alone user name is freely chosen and says nothing about the primary ID, so the ID is
    // typed here, in a box that is not locked.
    auto fill = enrolAs(QStringLiteral("Moss"), QStringLiteral("Eli"), QStringLiteral("eli@example.org"), QStringLiteral("444556666"));
    int prompted = 0;
    onDialog = [&](QDialog& d) {
        if (auto* p = qobject_cast<rizode::StringInputForm*>(&d)) {
            ++prompted;
            EXPECT_EQ(p->windowTitle(), QStringLiteral("New User"));
            EXPECT_EQ(p->findChild<QLineEdit*>(QStringLiteral("EntryBox"))->echoMode(), QLineEdit::Password);
            p->findChild<QLineEdit*>(QStringLiteral("EntryBox"))->setText(confirmWith);
            p->OKButton_Click();
            return 1;
        }
        return fill(d);
    };
    // Reserved names, in any letter case.
    type(QStringLiteral("ADMINISTRATOR"), QStringLiteral("x"));
    prompts().answer(vb::vbOK, QStringLiteral("You specified the name 'ADMINISTRATOR', but that username cannot be used on Standalone Rizode"));
    login().executeOK_Click();
    // No prompt was counted, so a reserved name is refused before the confirmation is asked for.
    EXPECT_EQ(prompted, 0);
    // A confirmation that differs in case only fails.
    confirmWith = QStringLiteral("secret");
    type(QStringLiteral("eli"), QStringLiteral("Secret"));
    prompts().answer(vb::vbOK, QStringLiteral("Confirmation failed, please login again."));
    login().executeOK_Click();
    // The confirmation comes before the enrolment window, so a failed one does not open it.
    EXPECT_EQ(enrolShown, 0);
    // Confirmed: the taker is stored with the typed password's digest, no forced reset.
    confirmWith = QStringLiteral("Secret");
    type(QStringLiteral("eli"), QStringLiteral("Secret"));
    login().executeOK_Click();
    EXPECT_EQ(enrolShown, 1);
    EXPECT_FALSE(idLocked);
    RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select ta_id, ta_password, ta_resetpassword, ta_id1 from takers where ta_username = 'eli'"), 0, 1, 1);
    ASSERT_FALSE(rs->Eof());
    const int32_t id = rs->value(0).toInt();
    EXPECT_EQ(rs->value(1).toString(), CMD5().md5(QStringLiteral("Secret")));
    EXPECT_FALSE(rs->value(2).toBool());
    EXPECT_EQ(rs->value(3).toString(), QStringLiteral("444-55-6666"));
    rs->Close();
    // The stand-alone menu holds the lock until it closes.
    ASSERT_NE(rizode::StandAloneForm(), nullptr);
    EXPECT_TRUE(rizode::StandAloneForm()->isVisible());
    EXPECT_FALSE(login().isVisible());
    EXPECT_EQ(locksOf(id), 1);
    // Closing the menu logs the user out: the lock goes and the log-in window comes back.
    rizode::StandAloneForm()->close();
    EXPECT_EQ(locksOf(id), 0);
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(login().windowTitle(), QStringLiteral("Standalone Rizode"));
}

TEST_P(RizodeLogin, TheGuestAccount)
{
    standalone(QStringLiteral("1"));
    // The registry setting below gives only the user name; this account has the same word as its
    // password.
    taker(QStringLiteral("guest"), QStringLiteral("guest"));
    reload();
    EXPECT_FALSE(child<QFrame>(login(), "frameLogin")->isVisible());
    EXPECT_EQ(child<QPushButton>(login(), "cmdOK")->text(), QStringLiteral("Enter"));
    // Without the setting the guest is refused as empty.
    prompts().answer(vb::vbOK, QStringLiteral("Invalid Log In, try again!"));
    login().executeOK_Click();
    EXPECT_FALSE(listShown());
    // The windows are not reloaded after this, yet the next click finds the name, so it is read at
    // the log-in and not when the window loads.
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("RizodeGuestUserName"), QStringLiteral("guest"), modRegistry::REG_SZ);
    login().executeOK_Click();
    EXPECT_TRUE(listShown());
    EXPECT_EQ(rizode::Session().UserID(), QStringLiteral("guest"));
    EXPECT_EQ(rizode::StandAloneForm(), nullptr);
    // Closing the list under the guest option ends the program.
    child<QPushButton>(mainWin(), "btnCancel")->click();
    EXPECT_TRUE(rizode::shutDownCalled());
    EXPECT_EQ(count(QStringLiteral("locks")), 0);
}

TEST_P(RizodeLogin, LockLeftByACrash)
{
    const int32_t id = taker(QStringLiteral("ola"), QStringLiteral("pw"));
    db().RunSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (%1, 0, 3, 'CRASHED')").arg(id));
    type(QStringLiteral(" ola "), QStringLiteral("pw"));
    prompts().answer(vb::vbCancel, QStringLiteral("It appears that you may already be logged-in to the VL Network."));
    login().executeOK_Click();
    // Cancel, the second button, is the default, so a plain Enter does not remove a lock that may
    // still be in use.
    EXPECT_EQ(prompts().shown().last().style, vb::vbOKCancel | vb::vbDefaultButton2);
    EXPECT_EQ(edit("txtUserName")->text(), QStringLiteral("ola"));   // trimmed, kept
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_location = 'CRASHED'")), 1);
    EXPECT_FALSE(listShown());
    prompts().answer(vb::vbOK);
    // Nothing is typed again: Cancel kept the password as well as the name, so pressing OK once
    // more is enough.
    login().executeOK_Click();
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_location = 'CRASHED'")), 0);
    EXPECT_EQ(locksOf(id), 1);
    EXPECT_TRUE(listShown());
}

TEST_P(RizodeLogin, ResetDialogCancelledLeavesNoLock)
{
    const int32_t id = taker(QStringLiteral("new"), QStringLiteral("pw"), true);
    onDialog = [](QDialog& d) {
        if (auto* r = qobject_cast<frmResetPassword*>(&d))
            r->btnCancel_Click();
        return 0;
    };
    type(QStringLiteral("new"), QStringLiteral("pw"));
    login().executeOK_Click();
    // Giving up the new password undoes the log-in: no lock is left, the list stays hidden and the
    // name box is empty for another try.
    EXPECT_EQ(locksOf(id), 0);
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(login().isVisible());
    EXPECT_TRUE(edit("txtUserName")->text().isEmpty());
}

TEST_P(RizodeLogin, LauncherUpdateEndsTheProgramBeforeAnyLogIn)
{
    // The new launcher waits under a name ending in .exe.tmp. Start-up leaves it as launchRizode,
    // without either ending, and the waiting file is gone.
    const QString tmp = program.path() + QStringLiteral("/launchRizode.exe.tmp");
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new launcher");
    f.close();
    chmod(QFile::encodeName(tmp).constData(), 0755);
    prompts().answer(vb::vbOK, QStringLiteral("Rizode update complete.  Please restart the application."));
    rizode::Session().ReleaseForms();
    ASSERT_TRUE(rizode::Session().StartUp());
    EXPECT_TRUE(rizode::shutDownCalled());
    EXPECT_FALSE(login().isVisible());
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_TRUE(QFile::exists(program.path() + QStringLiteral("/launchRizode")));
}

INSTANTIATE_TEST_SUITE_P(Engines, RizodeLogin, VTS_ALL_DB_ENGINES);

// One copy per machine: a second session is refused; a copy that died frees the lock.
TEST(RizodeSession, SecondCopyIsRefusedAndACrashFreesTheLock)
{
    // The process id keeps this lock name apart from those of other test runs on the same machine.
    const QString name = QStringLiteral("vts-rizode-copy-%1").arg(::getpid());
    {
        rizode::InstanceLock first(name);
        try {
            rizode::InstanceLock second(name);
            FAIL() << "a second copy was allowed";
        } catch (const vb::VLError& e) {
            EXPECT_EQ(e.Number(), vb::AppError(22));
            EXPECT_EQ(e.Description(), QStringLiteral("Another copy of Rizode is already running on this computer."));
        }
    }
    // A child holds the lock and dies without cleaning up.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        rizode::InstanceLock held(name);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        pause();
        // _exit ends the child at once, without the exit handlers it inherited from the test
        // program.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_THROW(rizode::InstanceLock again(name), vb::VLError);
    // SIGKILL cannot be caught, so no destructor runs in the child and only the system can free
    // the lock.
    kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting makes sure the child is gone, as it could still hold the
    // lock when kill returns.
    waitpid(child, &status, 0);
    EXPECT_NO_THROW(rizode::InstanceLock after(name));
    close(ready[0]);
    close(ready[1]);
}

TEST(RizodeSession, FontCycleAndReset)
{
    rizode::CSession s(QStringLiteral("vts-rizode-font-%1").arg(::getpid()));
    s.ResetFont();
    EXPECT_EQ(s.iRealFontSize(), 12);
    QList<int> seen;
    // Six steps from 12 climb to 24, wrap to 8 and end at 12 again, so the sizes form a ring of
    // six.
    for (int i = 0; i < 6; ++i) {
        s.CycleFont();
        seen << s.iRealFontSize();
    }
    EXPECT_EQ(seen, (QList<int>{14, 18, 24, 8, 10, 12}));
    const QDateTime paused = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    s.pauseAt = paused;
    s.setUserTAID(7);
    s.suID = 9;
    // The reset clears the attempt's suID but keeps the taker and the pause time, so those two
    // outlast a single attempt.
    s.ResetSession();
    EXPECT_EQ(s.pauseAt, paused);
    EXPECT_EQ(s.UserTAID(), 7);
    EXPECT_EQ(s.suID, 0);
    EXPECT_EQ(s.splitterPosition, 2880);
}

} // namespace
