// The whole program in a process of its own, driven through its windows: every way
// out (Exit on the login and in the main window, the backup, a reconnect that fails
// behind the closed main window) ends the process, and Logoff shows a fresh login.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/VeltoraProgram.h"
#include "MainMenu/ui/frmLogin.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modRegistry.h"
#include "platform/Settings.h"
#include "platform/VLError.h"
#include "platform/db/Connection.h"
#include "platform/ui/CommandBar.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using vts::test::prompts;

namespace {

// Exit codes of the program's process that tell where the drive stopped.
enum Step { LoginNotReady = 20, MainNotOpen, LoginNotFresh, NotEnded, NotReported };

// Each test runs the program in a child process through EXPECT_EXIT, and the parent only looks at
// how that child ended. The drive's own failures therefore travel as exit codes from 20 to 24,
// since a failed check inside the child would not reach the parent.
class Program : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        // In this style the child starts the test binary afresh and runs up to the EXPECT_EXIT, so
        // this SetUp runs in the child too. It avoids a plain fork, which would carry over only
        // the calling thread.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SuiteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), program.path(), modRegistry::REG_SZ);
        vb::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), QStringLiteral("firstTime"),
                        QStringLiteral("0"));
    }

    // Runs the program with drive() started once its event loop runs; the process
    // ends with the program's exit code, or with the step at which the drive failed.
    // showLogin: what the start shows the login with (empty: the program's own).
    [[noreturn]] void run(const std::function<int()>& drive, std::function<void()> showLogin = {})
    {
        alarm(90);   // a program that never ends is killed, which fails the test
        QTimer::singleShot(0, qApp, [drive] {
            const int failed = drive();
            // A result of 0 does not end the process: it says that the drive has done its steps,
            // and the program then has to leave its event loop by itself.
            if (failed != 0)
                std::_Exit(failed);
        });
        const int rc = VeltoraProgram::Run(&params, std::move(showLogin));
        // Ends the child at once with the program's code, without returning into the test or
        // running destructors.
        std::_Exit(rc);
    }

    // Handles events for up to 20 seconds until the login can be used. The window is fetched anew
    // at each look, so after a logoff the wait finds the new one. Even the three waits of the
    // logoff test take 60 seconds at most, below the alarm's 90, so a wait that runs out is still
    // told by its exit code.
    static bool loginReady()
    {
        return QTest::qWaitFor([] {
            auto* ok = LoginWindow().findChild<QPushButton*>(QStringLiteral("cmdOK"));
            return LoginWindow().isVisible() && ok && ok->isEnabled();
        }, 20000);
    }
    // Returns 0 once the main window is visible, otherwise the step that failed, which a drive
    // passes on as its own result.
    static int logIn()
    {
        if (!loginReady())
            return LoginNotReady;
        frmLogin& login = LoginWindow();
        login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("admin"));
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(adminPassword());
        QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        // There may be no main window yet, so current() is tested before it is asked whether it is
        // visible.
        return QTest::qWaitFor([] { return frmTreeview::current() && frmTreeview::current()->isVisible(); }, 20000) ? 0 : MainNotOpen;
    }
    // Sends the signal of the tool bar itself instead of aiming the mouse. It needs the main
    // window open, so it comes after a successful logIn.
    static void clickTool(const QString& name)
    {
        platform::ui::CommandBar* bar = frmTreeview::current()->ActiveBar21;
        Q_EMIT bar->ToolClick(bar->Tools().Item(name));
    }

    // Run gets a pointer to this, so it is a member that lives as long as the test.
    CDAC_ADO_Params params;
    QTemporaryDir program;
};

TEST_P(Program, ExitOnTheLoginEndsTheProcess)
{
    EXPECT_EXIT(run([] {
                    // The cast gives both returns of the lambda the type int, without which no
                    // common return type could be deduced.
                    if (!loginReady())
                        return int(LoginNotReady);
                    QTest::keyClick(LoginWindow().findChild<QLineEdit*>(QStringLiteral("txtUserName")), Qt::Key_Escape);
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_P(Program, ExitInTheMainWindowEndsTheProcess)
{
    EXPECT_EXIT(run([] {
                    if (const int failed = logIn())
                        return failed;
                    clickTool(QStringLiteral("exit"));
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_P(Program, LogoffShowsAFreshLoginAndItsExitEndsTheProcess)
{
    EXPECT_EXIT(run([] {
                    if (const int failed = logIn())
                        return failed;
                    // A QPointer turns null if the old window is deleted. A plain pointer could
                    // match the new window by chance, if that were created at the same address.
                    QPointer<frmLogin> old = &LoginWindow();
                    // Changed behind the program's back: only a login that reads the database
                    // again can show the new text.
                    Session().vldb()->ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'Second Start'"));
                    clickTool(QStringLiteral("Logoff"));
                    // A new window with empty fields whose chores run again.
                    if (!loginReady() || &LoginWindow() == old.data())
                        return int(LoginNotFresh);
                    frmLogin& fresh = LoginWindow();
                    if (!fresh.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text().isEmpty() ||
                        !fresh.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text().isEmpty() ||
                        fresh.findChild<QLabel*>(QStringLiteral("lblInstitution"))->text() != QLatin1String("Second Start"))
                        return int(LoginNotFresh);
                    // Leaves by the button, where the first test leaves by the Escape key.
                    fresh.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_P(Program, BackupEndsTheProcess)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "the backup is offered on the local files only";
    EXPECT_EXIT(run([] {
                    if (const int failed = logIn())
                        return failed;
                    // No backup tool is started; true tells the program that the start worked.
                    frmTreeview::programStarter() = [](const QString&, const QStringList&) { return true; };
                    prompts().answer(vb::vbYes, QStringLiteral("The Backup Database tool will save a copy"));
                    clickTool(QStringLiteral("Backup Database"));
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_P(Program, AReconnectThatFailsBehindTheClosedMainWindowEndsTheProcess)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "the database is taken away by removing its files";
    // Copied into a local, so that the drive holds the path by value and does not need the
    // fixture.
    const QString folder = db.folder;
    EXPECT_EXIT(run([folder] {
                    if (const int failed = logIn())
                        return failed;
                    // The connection goes, and so does the database.
                    Session().vldb()->Database().GetConnection(1)->Close();
                    // With the files gone as well, opening the connection again cannot succeed.
                    QDir(folder).removeRecursively();
                    // Scripted ahead, because the questions come up inside the timer call below,
                    // where the drive cannot step in.
                    for (int i = 0; i < 4; ++i)
                        prompts().answer(vb::vbOK);
                    // Calls the timer's handler directly, so the test does not wait for the timer
                    // to fire.
                    LoginWindow().idleTimer_Timer();
                    if (!prompts().lastText().contains(QStringLiteral("The connection to the database was lost")))
                        return int(NotEnded);
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
}

// The second function passed to run takes the place of the normal showing of the login and fails
// after the window is open. It runs before the drive does, so the drive finds the report already
// shown, exactly once, and then logs in and exits as usual.
TEST_P(Program, AnErrorInTheStartAfterTheLoginOpenedIsReportedAndTheProgramGoesOn)
{
    EXPECT_EXIT(run(
                    [] {
                        // The common error report, and the program still running with its login.
                        if (prompts().shown().size() != 1 || !prompts().lastText().contains(QStringLiteral("The start-up broke after its window")))
                            return int(NotReported);
                        if (const int failed = logIn())
                            return failed;
                        clickTool(QStringLiteral("exit"));
                        return 0;
                    },
                    [] {
                        ShowLoginWindow();
                        // Set before the raise, since nothing after the raise in this function is
                        // reached.
                        prompts().answer(vb::vbOK, QStringLiteral("The start-up broke after its window"));
                        vb::Raise(vb::vbObjectError + 77, QStringLiteral("test"), QStringLiteral("The start-up broke after its window."));
                    }),
                ::testing::ExitedWithCode(0), "");
}

// Runs each test above once for each database engine; those that need local files skip the others.
INSTANTIATE_TEST_SUITE_P(Engines, Program, VTS_ALL_DB_ENGINES);

} // namespace
