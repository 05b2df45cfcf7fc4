// The whole Rizode in a process of its own: a second copy ends after the error
// report without a window; every end drops the session's lock.
#include "Rizode/ui/RizodeProgram.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QTest>
#include <QTimer>

using vts::test::prompts;

namespace {

// Drives the real program in death-test child processes and judges it by exit code, with the
// parent counting the lock rows afterwards in two of the three tests. SetUp prepares one user with
// one current test and gives up the fixture's own session, so that the program can open its own. A
// test hands run() a callback, which the event loop calls once the program is going. The callback
// works the forms through their controls, and a step that fails ends the child with its own code.
enum Step { LoginNotReady = 20, ListNotShown };

class RizodeProgramRun : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test binary again for the child, which goes through
        // SetUp itself before it reaches its EXPECT_EXIT. A plain fork would carry over a process
        // that may already have threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const int32_t cls = addClass(QStringLiteral("BIO1"));
        const int32_t test = addTest(QStringLiteral("Cells"), vb::Now().addDays(-1), vb::Now().addDays(1), cls);
        taker = addUser(QStringLiteral("kim"), QStringLiteral("pw"), 3);
        enrol(taker, cls, test, vb::Now().addDays(-1));
        // The fixture's own session steps aside for the program's.
        rizode::Session().ReleaseForms();
        rizode::ReleaseSession();
    }
    [[noreturn]] void run(const std::function<int()>& drive)
    {
        // A child that hangs is killed by SIGALRM after 90 seconds. Death by signal does not
        // satisfy ExitedWithCode, so a hang fails the test instead of blocking the suite.
        alarm(90);
        // The timer is queued before Run and fires when events are processed. A callback result of
        // 0 lets the program go on to its own end, and Run's return value then becomes the exit
        // code.
        QTimer::singleShot(0, qApp, [drive] {
            const int failed = drive();
            if (failed != 0)
                std::_Exit(failed);
        });
        std::_Exit(rizode::RizodeProgram::Run(&params));
    }
    static int logIn()
    {
        rizode::frmLogin& login = *rizode::Forms().LoginForm();
        // The callback may run before the form is on screen, hence the wait. A timeout gives exit
        // code 20, which tells it apart from 21, a log-in that did not bring up the list.
        if (!QTest::qWaitFor([&login] { return login.isVisible(); }, vts::test::waitLimitMs()))
            return LoginNotReady;
        login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("kim"));
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pw"));
        login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return rizode::Forms().MainForm()->isVisible() ? 0 : ListNotShown;
    }
    int locks()
    {
        // Counts through a database object of its own, because SetUp has released the session.
        VLDatabase check(&params);
        return check.Count(QStringLiteral("locks"), QString());
    }
    int32_t taker = 0;
};

TEST_P(RizodeProgramRun, ExitOnTheLogInEnds)
{
    EXPECT_EXIT(run([] {
                    if (const int failed = logIn())
                        return failed;
                    // Cancel on the list leads back to the log-in form, whose Exit button then
                    // ends the program. The 0 returned here leaves the exit code to Run.
                    rizode::Forms().MainForm()->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                    rizode::Forms().LoginForm()->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(locks(), 0);
}

TEST_P(RizodeProgramRun, EveryEndDropsTheLock)
{
    // The end comes while the taker holds the lock (as from the summary screen).
    EXPECT_EXIT(run([] {
                    if (const int failed = logIn())
                        return failed;
                    rizode::shutDown();
                    return 0;
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(locks(), 0);
}

TEST_P(RizodeProgramRun, ASecondCopyEndsWithoutAWindow)
{
    // Has to outlive the EXPECT_EXIT below: while it holds the default name, the program started
    // in the child finds that name taken.
    rizode::InstanceLock running(rizode::InstanceLock::DefaultName());
    // The answer is queued inside the statement because the message appears in the child. The
    // callback's 99 would become the exit code if the program got as far as processing events; the
    // expected 1 shows that it ended earlier.
    EXPECT_EXIT(
        {
            prompts().answer(vb::vbOK, QStringLiteral("Another copy of Rizode is already running on this computer."));
            run([] { return 99; });
        },
        ::testing::ExitedWithCode(1), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, RizodeProgramRun, VTS_ALL_DB_ENGINES);

} // namespace
