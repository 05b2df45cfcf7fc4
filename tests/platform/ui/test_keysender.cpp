// Key strokes into another program: a child of this test shows a text box on
// an X server of the test's own, and what the sender types arrives there in order.
#include "platform/ui/KeySender.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/XServer.h"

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
using vts::test::XServer;
using vts::test::lineStarting;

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

TEST(KeySender, TypesIntoTheFocusedWindowOfAnotherProgram)
{
    XServer x;
    ASSERT_TRUE(x.start()) << "Xvfb is installed by scripts/install-deps";
    QProcess child;
    child.setProcessEnvironment(x.childEnvironment(QStringLiteral("VTS_KEYS_CHILD")));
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
