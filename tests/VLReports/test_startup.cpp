// Start-up and login of VLReports: the hand-off command lines, one copy per user,
// the login window's checks, chores and failures.
#include "VLReports/modMain.h"
#include "VLReports/ui/VLReportsProgram.h"
#include "VLReports/ui/frmLogin.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "common/VLTaker.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VBTimer.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

TEST(CommandLine, SplitAtEverySingleBlank)
{
    EXPECT_TRUE(SplitCommandLine(QString()).isEmpty());
    EXPECT_EQ(SplitCommandLine(QStringLiteral("17 abc")), (QStringList{QStringLiteral("17"), QStringLiteral("abc")}));
    EXPECT_EQ(SplitCommandLine(QStringLiteral("17  abc")).size(), 3);
    EXPECT_EQ(SplitCommandLine(JoinArguments({QStringLiteral("17"), QString(), QStringLiteral("abc")})).size(), 3);
    EXPECT_EQ(HandoffToken(QStringLiteral("17")).size(), 32);
    EXPECT_NE(HandoffToken(QStringLiteral("17")), HandoffToken(QStringLiteral("017")));
}

TEST(SingleCopy, ASecondHolderIsRefused)
{
    SingleInstance first(QStringLiteral("vts-test-one-%1").arg(::getpid()));
    ASSERT_TRUE(first.acquired());
    SingleInstance second(QStringLiteral("vts-test-one-%1").arg(::getpid()));
    EXPECT_FALSE(second.acquired());
}

TEST(SingleCopy, ASecondRealProcessEndsAtOnce)
{
    SingleInstance running(SingleInstance::defaultName());
    ASSERT_TRUE(running.acquired());
    QProcess p;
    p.setProgram(vts::test::ReportsDb::programFolder() + QStringLiteral("/vlreports"));
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    QElapsedTimer clock;
    clock.start();
    p.start();
    ASSERT_TRUE(p.waitForFinished(vts::test::waitLimitMs()));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
}

class StartUp : public vts::test::ReportsDb {
protected:
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmVLReports*>(w) || qobject_cast<frmLogin*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        ReportsDb::TearDown();
    }
    QString line(int32_t id) { return QString::number(id) + u' ' + HandoffToken(QString::number(id)); }
};

TEST_P(StartUp, CommandLinesEndInTheirWindow)
{
    sql(QStringLiteral("insert into takers (ta_username, ta_first, ta_last, ta_usertype, ta_isdisabled, ta_logindisabled) "
                       "values ('dis', 'D', 'Is', 2, %1, %2)").arg(ado().EscapeBoolDB(true, true), ado().EscapeBoolDB(false, true)));
    const int32_t disabled = idOf(QStringLiteral("takers"), QStringLiteral("ta_id"), QStringLiteral("ta_username = 'dis'"));
    sql(QStringLiteral("insert into takers (ta_username, ta_first, ta_last, ta_usertype, ta_isdisabled, ta_logindisabled) "
                       "values ('nolog', NULL, 'Nolog', 2, NULL, %1)").arg(ado().EscapeBoolDB(true, true)));
    const int32_t noLogin = idOf(QStringLiteral("takers"), QStringLiteral("ta_id"), QStringLiteral("ta_username = 'nolog'"));
    sql(QStringLiteral("insert into takers (ta_username, ta_first, ta_last, ta_usertype) values ('nn', NULL, NULL, 2)"));
    const int32_t nullNames = idOf(QStringLiteral("takers"), QStringLiteral("ta_id"), QStringLiteral("ta_username = 'nn'"));
    const QString zero = u'0' + QString::number(i1);
    struct Case {
        QString commandLine;
        int32_t id;   // 0: the login window
        int type;
        const char* first;
        const char* last;
    };
    const QList<Case> cases = {
        {line(proctor), proctor, 1, "Pat", "Proc"},
        {line(i1), i1, 2, "Ida", "Inst"},
        {line(nullNames), nullNames, 2, "", ""},
        {zero + u' ' + HandoffToken(zero), i1, 2, "Ida", "Inst"},
        {zero + u' ' + HandoffToken(QString::number(i1)), 0, 0, "", ""},
        {QString::number(i1) + u' ' + HandoffToken(QString::number(i1)).toUpper(), 0, 0, "", ""},
        {QString::number(i1), 0, 0, "", ""},
        {line(i1) + QStringLiteral(" x"), 0, 0, "", ""},
        {QString::number(i1) + QStringLiteral("  ") + HandoffToken(QString::number(i1)), 0, 0, "", ""},
        {QStringLiteral("abc ") + HandoffToken(QStringLiteral("abc")), 0, 0, "", ""},
        {QStringLiteral("99999999999 ") + HandoffToken(QStringLiteral("99999999999")), 0, 0, "", ""},
        {line(987654), 0, 0, "", ""},
        {line(t1), 0, 0, "", ""},
        {line(disabled), 0, 0, "", ""},
        {line(noLogin), 0, 0, "", ""},
        {QString(), 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        Program() = ProgramValues();
        QWidget* shown = VLReportsProgram::StartWindows(SplitCommandLine(c.commandLine));
        ASSERT_NE(shown, nullptr) << qPrintable(c.commandLine);
        if (c.id) {
            EXPECT_NE(qobject_cast<frmVLReports*>(shown), nullptr) << qPrintable(c.commandLine);
            EXPECT_EQ(CurrentUserID(), c.id);
            EXPECT_EQ(CurrentUserType(), c.type);
            EXPECT_EQ(Program().CurrentUserFirstName, QLatin1String(c.first));
            EXPECT_EQ(Program().CurrentUserLastName, QLatin1String(c.last));
        } else {
            EXPECT_NE(qobject_cast<frmLogin*>(shown), nullptr) << qPrintable(c.commandLine);
            EXPECT_EQ(CurrentUserID(), 0) << qPrintable(c.commandLine);
        }
        delete shown;
    }
}

TEST_P(StartUp, TheRealProgramTakesVeltorasHandOff)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "the program is registered on a local database here";
    const QString bin = programFolder();
    ASSERT_TRUE(registerLocalDatabase());
    auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VTS_RUN_ONCE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(bin + QStringLiteral("/vlreports"), args);
        EXPECT_TRUE(p.waitForFinished(vts::test::waitLimitMs()));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // The command line Veltora's report node builds: the id and the token over it.
    const QString id = QString::number(i1);
    EXPECT_EQ(run({id, HandoffToken(id)}), QStringLiteral("vlreports: frmVLReports ") + id);
    EXPECT_EQ(run({id, HandoffToken(QStringLiteral("1"))}), QStringLiteral("vlreports: frmLogin 0"));
    EXPECT_EQ(run({}), QStringLiteral("vlreports: frmLogin 0"));
}

TEST_P(StartUp, UserClassList)
{
    Program().CurrentUserID = i1;
    EXPECT_EQ(getUserClassList(), QStringLiteral("-1,%1").arg(c1));
    Program().CurrentUserID = i0;
    EXPECT_EQ(getUserClassList(), QStringLiteral("-1"));
}

class Login : public vts::test::ReportsDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), folder.path(), modRegistry::REG_SZ);
        ASSERT_TRUE(Session().StartUp());
        sql(QStringLiteral("update admin set ad_institutioninfo = 'North College', ad_institutionaddl = 'Testing Centre'"));
        w = std::make_unique<frmLogin>();
        w->openMainWindow = [this] { ++mainWindows; };
        w->startProgram = [this](const QString& p, const QStringList& a) {
            started << p + u' ' + a.join(u' ');
            return true;
        };
        w->showHelpTopic = [this](const QString& t) { help << t; };
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        ReportsDb::TearDown();
    }
    QLineEdit* edit(const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }
    void setPassword(int32_t id, const QString& pw)
    {
        VLTaker t;
        t.InitFromDB(vl(), id);
        t.NewPassword = pw;
        t.CommitToDB(vl());
    }
    void failWith(int32_t number)
    {
        w->readAdmin = [number]() -> RecordsetPtr { throw vb::VLError(number, QStringLiteral("test"), QStringLiteral("Injected failure")); };
    }
    QTemporaryDir folder;
    std::unique_ptr<frmLogin> w;
    int mainWindows = 0;
    QStringList started, help;
};

TEST_P(Login, ChoresFillTheBannerAndEnableLogin)
{
    EXPECT_FALSE(button("cmdOK")->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltora Reports"));
    EXPECT_EQ(button("btnHelp")->toolTip(), QStringLiteral("VLReports v.2.4.15 (release 2010092100)"));
    QFile tmp(folder.path() + QStringLiteral("/VLD3F2.TMP"));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    // The timer runs the chores once the window shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button("cmdOK")->isEnabled(); }, vts::test::waitLimitMs()));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblInstitution"))->text(), QStringLiteral("North College"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblInstitutionAddnl"))->text(), QStringLiteral("Testing Centre"));
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("Picture1"))->isVisible());
    EXPECT_FALSE(QFile::exists(tmp.fileName()));
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("PackageBranch")).toString(), QStringLiteral("release"));
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("PackageID")).toInt(), 2010092100);
    button("btnHelp")->click();
    EXPECT_EQ(help, QStringList{QStringLiteral("1210")});
}

TEST_P(Login, EachCheckInOrder)
{
    w->loadData();
    button("cmdOK")->setEnabled(true);
    setPassword(i1, QStringLiteral("Inst-pw1"));
    setPassword(t1, QStringLiteral("Take-pw1"));
    sql(QStringLiteral("insert into takers (ta_username, ta_usertype, ta_isdisabled) values ('gone', 2, %1)").arg(ado().EscapeBoolDB(true, true)));
    setPassword(idOf(QStringLiteral("takers"), QStringLiteral("ta_id"), QStringLiteral("ta_username = 'gone'")), QStringLiteral("Gone-pw1"));
    struct Case {
        const char* user;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "You must enter a User ID."},
        {"   ", "x", "You must enter a User ID."},
        {"i1", "  ", "You must enter a Password."},
        {"i1", "wrong", "Invalid Log In, try again!"},
        {"t1", "Take-pw1", "You are not authorized to Login"},
        {"gone", "Gone-pw1", "You are not authorized to Login"},
    };
    for (const Case& c : cases) {
        edit("txtUserName")->setText(QLatin1String(c.user));
        edit("txtPassword")->setText(QLatin1String(c.password));
        prompts().answer(vb::vbOK, QLatin1String(c.message));
        w->cmdOK_Click();
        EXPECT_EQ(prompts().lastText(), QLatin1String(c.message)) << c.user;
        EXPECT_TRUE(edit("txtPassword")->text().isEmpty());
        EXPECT_EQ(mainWindows, 0);
    }
    // Enter in the user box moves on; Enter in the password box logs in.
    edit("txtUserName")->setText(QStringLiteral(" i1 "));
    edit("txtUserName")->setFocus();
    QTest::keyClick(edit("txtUserName"), Qt::Key_Return);
    QTest::keyClicks(edit("txtPassword"), QStringLiteral("Inst-pw1"));
    QTest::keyClick(edit("txtPassword"), Qt::Key_Return);
    EXPECT_EQ(mainWindows, 1);
    EXPECT_EQ(CurrentUserID(), i1);
    EXPECT_EQ(CurrentUserType(), 2);
    EXPECT_EQ(Program().CurrentUserFirstName, QStringLiteral("Ida"));
    EXPECT_FALSE(w->isVisible());
}

TEST_P(Login, PasswordLimitAndSelectionOnFocus)
{
    QLineEdit* pw = edit("txtPassword");
    pw->setFocus();
    QTest::keyClicks(pw, QString(33, u'p'));
    EXPECT_EQ(pw->text().size(), 32);
    QLineEdit* user = edit("txtUserName");
    user->setText(QString(20, u'u'));
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    pw->setFocus();
    user->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user->selectedText().size() == 16; }, vts::test::waitLimitMs()));
    EXPECT_EQ(user->selectionStart(), 0);
}

TEST_P(Login, LauncherUpdateOnlyFromASafeFile)
{
    const QString tmp = folder.path() + QStringLiteral("/launchVeltora.exe.tmp");
    QFile f(tmp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new launcher");
    f.close();
    // Group-writable: left alone, the login stays.
    chmod(QFile::encodeName(tmp).constData(), 0775);
    w->loadData();
    EXPECT_TRUE(QFile::exists(tmp));
    EXPECT_TRUE(w->isVisible());
    // A link: left alone.
    const QString link = folder.path() + QStringLiteral("/other.tmp");
    ASSERT_TRUE(QFile::rename(tmp, link));
    ASSERT_EQ(symlink(QFile::encodeName(link).constData(), QFile::encodeName(tmp).constData()), 0);
    w->loadData();
    EXPECT_TRUE(QFileInfo(tmp).isSymLink());
    EXPECT_TRUE(w->isVisible());
    QFile::remove(tmp);
    ASSERT_TRUE(QFile::rename(link, tmp));
    chmod(QFile::encodeName(tmp).constData(), 0755);
    // Another user's file: left alone (only the superuser can make one here).
    if (::geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(tmp).constData(), 65534, 65534), 0);
        w->loadData();
        EXPECT_TRUE(QFile::exists(tmp));
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(chown(QFile::encodeName(tmp).constData(), ::geteuid(), ::getegid()), 0);
    }
    prompts().answer(vb::vbOK, QStringLiteral("Veltora update complete.  Please restart the application."));
    w->loadData();
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_FALSE(w->isVisible());
    QFile launcher(folder.path() + QStringLiteral("/launchveltora"));
    ASSERT_TRUE(launcher.open(QIODevice::ReadOnly));
    EXPECT_EQ(launcher.readAll(), QByteArray("new launcher"));
}

TEST_P(Login, AdminReadFailures)
{
    struct Case {
        int32_t number;
        const char* message;
        bool compact;
    };
    const Case cases[] = {
        {vb::AppError(3), "Injected failure", false},
        {3045, "Injected failure\n\nSomeone else has opened the VL Database in exclusive mode.", false},
        {3112, "You have no DB permissions. I will now exit.", false},
        {42, "Injected failure", false},
    };
    for (const Case& c : cases) {
        started.clear();
        w->show();
        failWith(c.number);
        prompts().answer(vb::vbOK, QLatin1String(c.message));
        w->loadData();
        EXPECT_TRUE(prompts().lastText().contains(QLatin1String(c.message))) << c.number << qPrintable(prompts().lastText());
        EXPECT_TRUE(started.isEmpty()) << c.number;
        EXPECT_FALSE(w->isVisible()) << c.number;
    }
}

TEST_P(Login, DamagedFileStartsTheCompact)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "only the local files are repaired by the compact";
    QFile f(db.file(QStringLiteral("Veltora.MDB")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, 'x'));
    f.close();
    prompts().answer(vb::vbOK, QStringLiteral("Your database is damaged. I will try to fix it.\n\nMake sure no one is using the database, and click OK."));
    w->loadData();
    EXPECT_EQ(started, QStringList{QStringLiteral("tools.exe ") + modSuiteKeys::ToolsCallerToken() + QStringLiteral(" Compact")});
    EXPECT_FALSE(w->isVisible());
}

TEST_P(Login, WideLogoAtTheLeftEdge)
{
    QImage wide(900, 40, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QDir().mkpath(vlreports::Session().sPath() + QStringLiteral("/logo"));
    const QString file = vlreports::Session().sPath() + QStringLiteral("/logo/wide.png");
    ASSERT_TRUE(wide.save(file));
    // Where the database keeps the logo, it goes there.
    if (modCache::HasLogoBlob(vl())) {
        modCache::CacheSession cache = modCache::CacheSession::of(*vlreports::Session().common());
        modCache::StoreLogoFile(vl(), cache, file, QStringLiteral("wide.png"));
    }
    sql(QStringLiteral("update admin set ad_testlogoshow = %1, ad_testlogoname = 'wide.png'").arg(ado().EscapeBoolDB(true, true)));
    w->loadData();
    QLabel* logo = w->findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(logo->isVisible());
    ASSERT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(logo->x(), 0);
    EXPECT_EQ(logo->width(), 900);
}

INSTANTIATE_TEST_SUITE_P(Engines, StartUp, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, Login, VTS_ALL_DB_ENGINES);

} // namespace
