// Key strokes into another program: a child of this test shows a text box on
// an X server of the test's own, and what the sender types arrives there in order.
#include "platform/ui/KeySender.h"
#include "tests/support/ErrorNumber.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform::ui;

namespace {

// The child: a text box with the focus, which ends at the Down key.
class DownWatcher : public QObject {
public:
    bool down = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down)
            down = true;
        return false;
    }
};

TEST(KeySenderChild, TypingWindow)
{
    if (qEnvironmentVariableIsEmpty("VTS_KEYS_CHILD"))
        GTEST_SKIP() << "run by KeySender.TypesIntoTheFocusedWindowOfAnotherProgram";
    QLineEdit edit;
    DownWatcher watcher;
    edit.installEventFilter(&watcher);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QDeadlineTimer focus(60000);
    while (!(edit.hasFocus() && edit.isActiveWindow()) && !focus.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(edit.hasFocus());
    printf("ready\n");
    fflush(stdout);
    QDeadlineTimer typed(120000);
    while (!watcher.down && !typed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    printf("text=%s down=%d\n", edit.text().toUtf8().constData(), int(watcher.down));
    fflush(stdout);
}

// An X server on a display number of its own, gone with the object.
struct XServer {
    QProcess proc;
    QByteArray display;
    bool start()
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (exe.isEmpty())
            return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int n = 200 + int((getpid() * 7 + attempt * 131) % 3000);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            proc.start(exe, {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("640x480x24")});
            proc.waitForStarted(30000);
            QDeadlineTimer up(30000);
            while (!up.hasExpired() && proc.state() == QProcess::Running && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                proc.waitForFinished(50);
            if (proc.state() == QProcess::Running && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                display = ":" + QByteArray::number(n);
                return true;
            }
            proc.kill();
            proc.waitForFinished(10000);
        }
        return false;
    }
    ~XServer()
    {
        if (proc.state() == QProcess::Running) {
            proc.terminate();
            if (!proc.waitForFinished(10000))
                proc.kill();
            proc.waitForFinished(5000);
        }
    }
};

// The child's first line that starts with `prefix` (the test runner prints its own too).
QByteArray lineStarting(QProcess& p, const QByteArray& prefix, int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            break;
        p.waitForReadyRead(100);
    }
    return QByteArray();
}

TEST(KeySender, TypesIntoTheFocusedWindowOfAnotherProgram)
{
    XServer x;
    ASSERT_TRUE(x.start()) << "Xvfb is installed by scripts/install-deps";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VTS_KEYS_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display));
    // Under the address sanitizer: the X keyboard library's strndup reads a
    // keymap name that is not terminated within its buffer, a read the
    // sanitizer reports in a library that is not ours.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("intercept_strndup=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KeySenderChild.TypingWindow")});
    ASSERT_TRUE(child.waitForStarted(30000));
    ASSERT_EQ(lineStarting(child, "ready", 90000), "ready") << child.readAllStandardError().toStdString();

    auto sender = makeXTestKeySender(x.display);
    ASSERT_TRUE(sender->available());
    // A score as the export types it, then the arrow to the next row.
    for (char c : QByteArray("-85.5"))
        sender->keyDown(c == '-' ? vk::Subtract : c == '.' ? vk::Decimal : int(c));
    sender->keyDown(vk::Down);
    EXPECT_EQ(lineStarting(child, "text=", 90000), "text=-85.5 down=1");
    child.waitForFinished(30000);

    // a code without a key raises, and sends nothing
    EXPECT_EQ(vts::test::errorNumber([&] { sender->keyDown(300); }), 5);
}

TEST(KeySender, NoDisplayMeansNotAvailableAndTestsRecordInstead)
{
    auto none = makeXTestKeySender(":59999");
    EXPECT_FALSE(none->available());
    EXPECT_EQ(vts::test::errorNumber([&] { none->keyDown('1'); }), 5);

    struct Recorder : KeySender {
        std::vector<int> keys;
        bool available() override { return true; }
        void keyDown(int k) override { keys.push_back(k); }
    } rec;
    setKeys(&rec);
    Keys().keyDown(vk::Down);
    setKeys(nullptr);
    EXPECT_EQ(rec.keys, std::vector<int>{vk::Down});
    EXPECT_NE(&Keys(), static_cast<KeySender*>(&rec));
}

} // namespace
