// The login window through its controls: the start-up chores, the checks and
// messages, the user lock held elsewhere, the forced new password, the reconnect.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/frmLogin.h"
#include "MainMenu/ui/frmFirstTime.h"
#include "common/ui/frmResetPassword.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CMD5.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "platform/Settings.h"
#include "platform/ui/VBTimer.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using vts::test::prompts;

namespace {

// Drives the login window against a test database on each engine, with the main window, started
// programs and modal dialogs replaced by hooks that count or record. SetUp writes the registry
// values, starts the session and only then creates the window, and TearDown goes the other way,
// because the window works on the session. A login test calls loadData() first, since the login
// button stays disabled until those chores are done, then types the credentials and calls the
// button's handler. Replies to expected prompts are queued before the action that raises them.
// Some later tests put the program's own main window hook back.
class Login : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so without this
        // check the code would go on with no database.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        // The program folder is a temporary one, so the files that the chores delete or replace
        // lie inside it.
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
        // This name ends up in lk_location of the lock that a login takes.
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name"), QStringLiteral("DESK-1"), modRegistry::REG_SZ);
        // No first-time message unless a test asks for it.
        vb::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("0"));
        // The session is given a pointer, so params must outlive it; TearDown releases the session
        // while the fixture's members still exist.
        Session().params = &params;
        ASSERT_TRUE(Session().StartUp());
        vl().ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'North College', ad_institutionaddl = 'Testing Centre'"));
        w = std::make_unique<frmLogin>();
        // Counts the request and opens nothing. The null result does not make the login fail:
        // LoginSucceeded still becomes true.
        w->openMainWindow = [this]() -> frmTreeview* {
            ++mainWindows;
            return nullptr;
        };
        // Nothing is run. The program and its arguments are kept as one line joined by spaces, and
        // true reports a successful start.
        w->startProgram = [this](const QString& p, const QStringList& a) {
            started << p + u' ' + a.join(u' ');
            return true;
        };
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        CurrentUser().Reset();
        ReleaseSession();
        SuiteDbTest::TearDown();
    }
    VLDatabase& vl() { return *Session().vldb(); }
    // The name must match an object name set in the window, since findChild() returns null when
    // there is none.
    QLineEdit* edit(const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
    void type(const QString& user, const QString& password)
    {
        edit("txtUserName")->setText(user);
        edit("txtPassword")->setText(password);
    }
    // Saves through VLTaker rather than plain SQL, so that the same plain-text password works at
    // the login. The ID is read after CommitToDB(), when the new record has one. In these tests
    // user type 2 is let in and type 3 is refused.
    int32_t addUser(const QString& name, const QString& password, int userType, bool disabled = false, bool reset = false)
    {
        VLTaker t;
        t.Username = name;
        t.NewPassword = password;
        t.UserType = userType;
        t.IsDisabled = disabled;
        t.LoginDisabled = false;
        t.ResetPassword = reset;
        t.CommitToDB(vl());
        return t.ID;
    }
    int locksOf(int32_t uid) { return vl().Count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(uid)); }

    CDAC_ADO_Params params;
    QTemporaryDir program;
    std::unique_ptr<frmLogin> w;
    int mainWindows = 0;
    QStringList started;
};

TEST_P(Login, ChoresFillTheBannerAndEnableLogin)
{
    EXPECT_FALSE(button("cmdOK")->isEnabled());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblInstitution"))->text(), QStringLiteral("Loading..."));
    // A leftover temporary file in the program folder, which the chores must delete.
    QFile tmp(program.path() + QStringLiteral("/VLD3F2.TMP"));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    // EscapeBoolDB() writes the boolean in the engine's own form, so one statement serves all
    // engines. With the warning switched on, the count of 250 must reach the session.
    vl().ExecuteSQL(QStringLiteral("update admin set ad_warnoncount = ") + vl().Database().EscapeBoolDB(true, true) + QStringLiteral(", ad_logcount = 250"));
    w->loadData();
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    EXPECT_TRUE(w->idleTimer()->Enabled());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblInstitution"))->text(), QStringLiteral("North College"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblInstitutionAddnl"))->text(), QStringLiteral("Testing Centre"));
    EXPECT_EQ(Session().warningOnLogs, 250);
    EXPECT_FALSE(QFile::exists(tmp.fileName()));
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("PackageBranch")).toString(), QStringLiteral("release"));
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("PackageID")).toInt(), 2010092100);
}

TEST_P(Login, ChecksAndRefusals)
{
    w->loadData();
    addUser(QStringLiteral("taker"), QStringLiteral("pw"), 3);
    addUser(QStringLiteral("offadmin"), QStringLiteral("pw"), 1, true);
    // Blanks only count as empty.
    type(QStringLiteral("   "), QStringLiteral("x"));
    prompts().answer(vb::vbOK, QStringLiteral("You must enter a User ID."));
    w->cmdOK_Click();
    // A refused attempt also empties the password box, so the next one starts with a fresh
    // password.
    EXPECT_TRUE(edit("txtPassword")->text().isEmpty());
    type(QStringLiteral("admin"), QStringLiteral("  "));
    prompts().answer(vb::vbOK, QStringLiteral("You must enter a Password."));
    w->cmdOK_Click();
    type(QStringLiteral("admin"), QStringLiteral("wrong"));
    prompts().answer(vb::vbOK, QStringLiteral("Invalid Log In, try again!"));
    w->cmdOK_Click();
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Log In"));
    // Both give the right password, so one refusal comes from the user type and the other from the
    // disabled flag. Neither gets the message for a wrong password.
    for (const char* who : {"taker", "offadmin"}) {
        type(QString::fromLatin1(who), QStringLiteral("pw"));
        prompts().answer(vb::vbOK, QStringLiteral("You are not authorized to Login"));
        w->cmdOK_Click();
        EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Log In Denied"));
        EXPECT_TRUE(edit("txtUserName")->text().isEmpty());
    }
    EXPECT_EQ(mainWindows, 0);
    // Counts the locks of all users: none of the refusals above may leave one behind.
    EXPECT_EQ(vl().Count(QStringLiteral("locks"), QString()), 0);
}

TEST_P(Login, AcceptedAdministratorGetsTheLockAndTheMainWindow)
{
    w->loadData();
    // Spaces around the user name are dropped, so this logs in as "admin".
    type(QStringLiteral("  admin "), adminPassword());
    w->cmdOK_Click();
    EXPECT_EQ(mainWindows, 1);
    EXPECT_TRUE(w->LoginSucceeded);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(CurrentUser().Username, QStringLiteral("admin"));
    EXPECT_EQ(locksOf(CurrentUser().ID), 1);
    EXPECT_EQ(vl().SelectSingletonField(QStringLiteral("lk_location"), QStringLiteral("locks"), QString()).toString(), QStringLiteral("DESK-1"));
}

TEST_P(Login, LockHeldElsewhere)
{
    w->loadData();
    const int32_t uid = addUser(QStringLiteral("teach"), QStringLiteral("pw"), 2);
    // Written straight into the table, as a session on another machine would have left it.
    vl().ExecuteSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (%1, 9, 3, 'OTHER')").arg(uid));
    type(QStringLiteral("teach"), QStringLiteral("pw"));
    prompts().answer(vb::vbCancel, QStringLiteral("You appear to already be logged-in to the VL network.\r\n\r\nYou may delete"));
    w->cmdOK_Click();
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Already Logged In..."));
    // The second button, Cancel, is the default, so pressing Enter by habit does not delete the
    // other machine's lock.
    EXPECT_EQ(prompts().shown().last().style, vb::vbOKCancel | vb::vbDefaultButton2);
    EXPECT_EQ(vl().Count(QStringLiteral("locks"), QStringLiteral("lk_location = 'OTHER'")), 1);
    EXPECT_EQ(mainWindows, 0);
    type(QStringLiteral("teach"), QStringLiteral("pw"));
    prompts().answer(vb::vbOK);
    w->cmdOK_Click();
    // OK replaces the lock rather than adding one: the row from OTHER goes and the user again has
    // exactly one.
    EXPECT_EQ(vl().Count(QStringLiteral("locks"), QStringLiteral("lk_location = 'OTHER'")), 0);
    EXPECT_EQ(locksOf(uid), 1);
    EXPECT_EQ(mainWindows, 1);
}

TEST_P(Login, ForcedNewPassword)
{
    w->loadData();
    const int32_t uid = addUser(QStringLiteral("newbie"), QStringLiteral("old-pw"), 2, false, true);
    vl().setLogLevel(-1);
    QString answer1, answer2;
    bool cancel = false;
    // Stands in for running the dialog modally, which would block the test. It fills in the boxes
    // and calls the button handlers itself. The answers are captured by reference, so the three
    // rounds below change them between logins. Any other dialog counts as rejected.
    w->execDialog = [&](QDialog& d) {
        auto* dlg = qobject_cast<frmResetPassword*>(&d);
        if (!dlg)
            return 0;
        if (cancel) {
            dlg->btnCancel_Click();
            return 0;
        }
        dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword1"))->setText(answer1);
        dlg->findChild<QLineEdit*>(QStringLiteral("txtPassword2"))->setText(answer2);
        dlg->btnOK_Click();
        if (dlg->result() != QDialog::Accepted) {
            // Mismatch shown; then the user gives up.
            dlg->btnCancel_Click();
        }
        return dlg->result();
    };
    // Cancelled: the flag stays, no lock is left behind.
    cancel = true;
    type(QStringLiteral("newbie"), QStringLiteral("old-pw"));
    w->cmdOK_Click();
    EXPECT_EQ(mainWindows, 0);
    EXPECT_EQ(locksOf(uid), 0);
    VLTaker t;
    // Reads the record again from the database, so the flag checked is the stored one and not a
    // copy held by the window.
    t.InitFromDB(vl(), uid);
    EXPECT_TRUE(t.ResetPassword);
    // A mismatch is refused.
    cancel = false;
    answer1 = QStringLiteral("new-one");
    answer2 = QStringLiteral("new-two");
    prompts().answer(vb::vbOK, QStringLiteral("Passwords do not match."));
    type(QStringLiteral("newbie"), QStringLiteral("old-pw"));
    w->cmdOK_Click();
    EXPECT_EQ(mainWindows, 0);
    EXPECT_EQ(locksOf(uid), 0);
    // Accepted: digest stored, flag cleared, log row written.
    answer2 = answer1;
    type(QStringLiteral("newbie"), QStringLiteral("old-pw"));
    w->cmdOK_Click();
    EXPECT_EQ(mainWindows, 1);
    t.InitFromDB(vl(), uid);
    EXPECT_FALSE(t.ResetPassword);
    EXPECT_EQ(t.Password, CMD5().md5(QStringLiteral("new-one")));
    EXPECT_EQ(vl().Count(QStringLiteral("logs"), QStringLiteral("log_type = 285 and log_ta_id = %1").arg(uid)), 1);
}

TEST_P(Login, FirstTimeMessage)
{
    vb::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("1"));
    int shown = 0;
    // Recognises the dialog by its object name and returns at once instead of showing it, since a
    // modal window would wait for a user.
    w->execDialog = [&](QDialog& d) {
        if (d.objectName() == QStringLiteral("frmFirstTime"))
            ++shown;
        return 1;
    };
    w->loadData();
    EXPECT_EQ(shown, 1);   // install.rtf missing: the window opens empty
    vb::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), QStringLiteral("firstTime"), QStringLiteral("0"));
    // The second run on the same window shows that the setting decides: with 0 the count stays at
    // 1.
    w->loadData();
    EXPECT_EQ(shown, 1);
}

TEST_P(Login, LauncherUpdateOnlyFromASafeFile)
{
    const QString tmp = program.path() + QStringLiteral("/launchveltora.exe.tmp");
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new launcher");
    f.close();
    // Writable by others: left alone.
    chmod(QFile::encodeName(tmp).constData(), 0666);
    w->loadData();
    EXPECT_TRUE(QFile::exists(tmp));
    // Passing over the file is no error of the start-up: the login is enabled as usual.
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    chmod(QFile::encodeName(tmp).constData(), 0755);
    prompts().answer(vb::vbOK, QStringLiteral("Veltora update complete.  Please restart the application."));
    w->loadData();
    EXPECT_FALSE(QFile::exists(tmp));
    // The accepted file takes the launcher's place under the plain name, without the ".exe.tmp"
    // ending, and keeps its content.
    QFile launcher(program.path() + QStringLiteral("/launchveltora"));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    EXPECT_EQ(launcher.readAll(), QByteArray("new launcher"));
}

TEST_P(Login, OtherReadErrorsEndTheStartUp)
{
    // The read of this table now fails on each engine although the database itself is intact,
    // which sets this case apart from a damaged file.
    vl().ExecuteSQL(QStringLiteral("drop table admin"));
    prompts().answer(vb::vbOK, QStringLiteral("Application Error: "));
    w->loadData();
    EXPECT_TRUE(started.isEmpty());   // not a damaged file: the common report, no compact
    EXPECT_FALSE(button("cmdOK")->isEnabled());
    EXPECT_FALSE(w->isVisible());
}

TEST_P(Login, DamagedDatabaseStartsTheCompact)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "only the local files are repaired by the compact";
    // Damage the main file under the open session: its header is no longer a database's.
    QFile f(db.file(QStringLiteral("Veltora.MDB")));
    // ReadWrite does not truncate, so only the bytes written below change and the rest of the file
    // stays.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The header of an SQLite file is its first 100 bytes, so this overwrites the whole of it.
    f.write(QByteArray(100, 'x'));
    f.close();
    prompts().answer(vb::vbOK, QStringLiteral("Your database is damaged. I will try to fix it.\n\nMake sure no one is using the database, and click OK."));
    w->loadData();
    EXPECT_EQ(started, QStringList{QStringLiteral("tools.exe ") + modSuiteKeys::ToolsCallerToken() + QStringLiteral(" Compact")});
    EXPECT_FALSE(w->isVisible());
}

TEST_P(Login, ReconnectAfterTheConnectionDrops)
{
    w->loadData();
    type(QStringLiteral("admin"), adminPassword());
    w->cmdOK_Click();
    ASSERT_EQ(mainWindows, 1);
    // Noted now, because the check at the end needs the ID of the lock held before the connection
    // was lost.
    const int32_t row = Session().curLock()->RowID();
    int closed = 0;
    // Both hooks only count, so the test can tell that the tick asks for each step exactly once.
    w->closeMainWindow = [&] { ++closed; };
    int logins = 0;
    Session().showLogin = [&] { ++logins; };
    // A healthy tick changes nothing.
    w->idleTimer_Timer();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(w->idleTimer()->Enabled());
    // Break the connection: on the servers kill the session's backend, on SQLite close it under the session.
    if (db.engine == vts::test::DbEngine::SQLite) {
        Session().vldb()->Database().GetConnection(1)->Close();
    } else {
        // A second connection ends the others on this database. Both queries leave out its own ID,
        // or it would cut itself off before it is done.
        VLDatabase killer(&params);
        if (db.engine == vts::test::DbEngine::PostgreSQL)
            killer.Database().RunSQLReturnRS(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = '%1' and pid <> pg_backend_pid()").arg(this->db.database), 0, 1, 1)->Close();
        else {
            // The IDs are read out and the recordset is closed before the first kill, so no
            // statement runs while this result is still open on the same connection.
            RecordsetPtr rs = killer.Database().RunSQLReturnRS(QStringLiteral("select id from information_schema.processlist where db = '%1' and id <> connection_id()").arg(this->db.database), 0, 1, 1);
            QStringList ids;
            for (; !rs->Eof(); rs->MoveNext())
                ids << rs->value(0).toString();
            rs->Close();
            for (const QString& id : ids)
                killer.ExecuteSQL(QStringLiteral("kill ") + id);
        }
    }
    // This tick finds the dead connection: the main window is closed, the login is asked for, and
    // the timer stays on to watch the new connection.
    w->idleTimer_Timer();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(w->idleTimer()->Enabled());
    // The old lock row is gone: nobody works on without a lock.
    EXPECT_EQ(Session().vldb()->Count(QStringLiteral("locks"), QStringLiteral("lk_id = %1").arg(row)), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Login, VTS_ALL_DB_ENGINES);

} // namespace

namespace {

TEST_P(Login, OpensTheMainWindowAndHidesItself)
{
    // A fresh frmLogin carries the default hook, which replaces the counting one from SetUp.
    w->openMainWindow = frmLogin().openMainWindow;   // the program's own
    vl().ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    w->loadData();
    type(QStringLiteral("admin"), adminPassword());
    w->cmdOK_Click();
    // The hook's result goes to the login window and not to the test, so the main window is
    // fetched through current().
    frmTreeview* main = frmTreeview::current();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(w->isVisible());
    // A window of no size is never put on the screen.
    EXPECT_GT(main->width(), 300);
    EXPECT_GT(main->height(), 200);
    // Closes the main window while the session still exists; TearDown would otherwise release the
    // session under it.
    main->shutdown(w.get());
}

// ---- a dialog's keys and frame, the logo, the second stage of opening -----------------

TEST_P(Login, EscPressesExitAndEnterPressesLogin)
{
    w->loadData();
    // Enter where no text box takes it: "Login", which asks for the user name.
    prompts().answer(vb::vbOK, QStringLiteral("You must enter a User ID."));
    QTest::keyClick(w.get(), Qt::Key_Return);
    // The queued reply has been used, which proves that Enter reached the login button.
    EXPECT_EQ(prompts().pending(), 0);
    // Esc in a text box: "Exit".
    QTest::keyClick(edit("txtUserName"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Exit must unload the window. A successful login only hides it, because its timer goes on
    // watching the connection.
    EXPECT_TRUE(w->unloaded());
}

TEST_P(Login, LoginAndFirstTimeAreFixedDialogs)
{
    const QString folder = program.path() + QStringLiteral("/rtf");
    QDir().mkpath(folder);
    frmFirstTime first(program.path());
    first.show();
    // The casts give the braced list a single element type, as the two windows are of different
    // classes.
    for (QWidget* win : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&first)}) {
        SCOPED_TRACE(win->objectName().toStdString());
        const Qt::WindowFlags f = win->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint);   // only the hints named are drawn
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        EXPECT_EQ(win->minimumSize(), win->maximumSize());
    }
}

TEST_P(Login, TheInstitutionLogoIsShownWhenAsked)
{
    QTemporaryDir data;
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("path"), data.path(), modRegistry::REG_SZ);
    // The StartUp() in SetUp ran before this path was written, so the session is started again to
    // pick it up.
    ASSERT_TRUE(Session().StartUp());
    QImage image(48, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString source = data.path() + QStringLiteral("/source.png");
    ASSERT_TRUE(image.save(source));
    modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
    // The image is stored under a name of its own, crest.png, and the admin record refers to that
    // name and not to source.png.
    modCache::StoreLogoFile(vl(), cache, source, QStringLiteral("crest.png"));
    auto* logo = w->findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_NE(logo, nullptr);
    // Not asked for: hidden.
    vl().ExecuteSQL(QStringLiteral("update admin set ad_testlogoname = 'crest.png', ad_testlogoshow = ") + vl().Database().EscapeBoolDB(false, true));
    w->loadData();
    EXPECT_FALSE(logo->isVisible());
    vl().ExecuteSQL(QStringLiteral("update admin set ad_testlogoshow = ") + vl().Database().EscapeBoolDB(true, true));
    w->loadData();
    // isVisible() is true only when the parent windows are shown too, so this relies on the show()
    // in SetUp.
    EXPECT_TRUE(logo->isVisible());
    // The pixmap has the image's own size, so the logo was not scaled.
    EXPECT_EQ(logo->pixmap().size(), QSize(48, 30));
}

TEST_P(Login, MainWindowLoadsAfterTheLoginHidesAndAFailureReleasesTheLock)
{
    w->openMainWindow = frmLogin().openMainWindow;   // the program's own
    vl().ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    vl().ExecuteSQL(QStringLiteral("update admin set ad_warnoncount = ") + vl().Database().EscapeBoolDB(true, true) + QStringLiteral(", ad_logcount = 0"));
    w->loadData();
    // The log-count warning of the second stage comes while the login is hidden.
    vl().ExecuteSQL(QStringLiteral("update admin set ad_logcount = 1"));
    // loadData() has already read a count of 0, so the new limit is set in the session as well.
    // The three log rows below then exceed the limit of 1.
    Session().warningOnLogs = 1;
    for (int i = 0; i < 3; ++i)
        vl().ExecuteSQL(QStringLiteral("insert into logs (log_type, log_message) values (1, 'x')"));
    // Notes whether the login window is visible at the moment a prompt appears, then passes the
    // request on to the usual test service. The flag starts as true, so the test also fails if no
    // prompt comes at all.
    struct Watch : platform::PromptService {
        frmLogin* login = nullptr;
        bool loginShownAtPrompt = true;
        platform::PromptReply ask(const platform::PromptRequest& r) override
        {
            loginShownAtPrompt = login->isVisible();
            return prompts().ask(r);
        }
        void setBusy(bool busy) override { prompts().setBusy(busy); }
    } watch;
    watch.login = w.get();
    platform::SetPromptService(&watch);
    prompts().answer(vb::vbOK, QStringLiteral("log records."));
    type(QStringLiteral("admin"), adminPassword());
    w->cmdOK_Click();
    // The service is set by pointer and watch is a local object, so the usual one is put back as
    // soon as the login is over.
    platform::SetPromptService(&prompts());
    EXPECT_FALSE(watch.loginShownAtPrompt);
    ASSERT_NE(frmTreeview::current(), nullptr);
    frmTreeview::current()->shutdown(w.get());
    QCoreApplication::processEvents();

    // The tree cannot be filled: the error report, the lock is gone, the login is back.
    w->show();
    // With the log warning off, the single reply queued below can only be used up by the error
    // report.
    vl().ExecuteSQL(QStringLiteral("update admin set ad_warnoncount = ") + vl().Database().EscapeBoolDB(false, true));
    Session().warningOnLogs = 0;
    // The credentials are still good, so the login is accepted and the failure comes only when the
    // main window loads its tree. What the login had already done must then be undone.
    vl().ExecuteSQL(QStringLiteral("drop table tests_classes"));
    prompts().answer(vb::vbOK);
    type(QStringLiteral("admin"), adminPassword());
    w->cmdOK_Click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_FALSE(w->LoginSucceeded);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(edit("txtPassword")->text().isEmpty());
    const int32_t admin = vl().SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt();
    EXPECT_EQ(locksOf(admin), 0);
    // Gives the failed main window up to five seconds to go away before TearDown releases the
    // session.
    QTest::qWaitFor([] { return frmTreeview::current() == nullptr; }, 5000);
}

} // namespace
