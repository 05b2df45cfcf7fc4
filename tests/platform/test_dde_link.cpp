// The conversation stand-in: a client and a server on the per-user socket, the
// framing, the errors of a missing, slow or vanished peer, and a peer of another
// user refused.
#include "platform/DdeLink.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::dde;

namespace {

// Turns the outcome of f into a number, so one EXPECT_EQ catches both a wrong error and a missing
// one. A call that throws nothing gives 0; an exception of another type passes through and fails
// the test in GoogleTest.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        return e.Number();
    }
    return 0;
}

TEST(DdeLink, RequestPokeAndExecuteReachTheServer)
{
    // Declared before the server, lock and seen are destroyed after it, so the handlers that hold
    // references to them never outlive them.
    QMutex lock;
    QStringList seen;
    Server server(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"),
                  {[&](const QString& topic) { QMutexLocker l(&lock); seen << "I " + topic; return true; },
                   [&](const QString& item) { QMutexLocker l(&lock); seen << "R " + item; return QByteArray("value"); },
                   [&](const QString& item, const QByteArray& d) { QMutexLocker l(&lock); seen << "P " + item + '=' + d; return true; },
                   [&](const QString& cmd) { QMutexLocker l(&lock); seen << "E " + cmd; return cmd != QLatin1String("no"); }});
    ASSERT_TRUE(server.listen());
    // The socket is the user's only.
    const QFileInfo info(socketPath(QStringLiteral("rizode"), QStringLiteral("frmdde")));
    // The path was asked for as rizode and frmdde while the server was made as RIZODE and frmDDE,
    // so finding the socket here shows that case does not matter in either name.
    ASSERT_TRUE(info.exists());
    EXPECT_FALSE(info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    Client c;
    c.initiate(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"), 5000);
    EXPECT_EQ(c.request(QStringLiteral("txtVL"), 5000), QByteArray("value"));
    c.poke(QStringLiteral("txtVL"), "DDE", 5000);
    c.execute(QStringLiteral("a\nb\n7"), 5000);
    // The handler returns false for this one command, which the client reports as kRefused. The
    // command was still delivered, hence "E no" in the list below.
    EXPECT_EQ(errorOf([&] { c.execute(QStringLiteral("no"), 5000); }), kRefused);
    // Taken after the last client call: the handlers need the same mutex, so holding it during a
    // call would keep the server from answering.
    QMutexLocker l(&lock);
    EXPECT_EQ(seen, (QStringList{"I frmDDE", "R txtVL", "P txtVL=DDE", "E a\nb\n7", "E no"}));
    // A second server of the same service and topic is refused while the first lives.
    Server second(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"), {});
    EXPECT_FALSE(second.listen());
}

TEST(DdeLink, NobodyListeningTimeoutsAndAVanishedPeer)
{
    Client c;
    // The failed initiate leaves the client closed, so the request and the execute after it must
    // give kNotOpen at once, not a timeout.
    EXPECT_EQ(errorOf([&] { c.initiate(QStringLiteral("NOBODY"), QStringLiteral("x"), 200); }), kNoAnswer);
    EXPECT_EQ(errorOf([&] { c.request(QStringLiteral("txtVL"), 200); }), kNotOpen);
    EXPECT_EQ(errorOf([&] { c.execute(QStringLiteral("x"), 200); }), kNotOpen);
    Server::Handlers late;
    late.request = [](const QString&) {
        // Sleeps 400 ms against the 100 ms limit of the request below, so the limit runs out while
        // the handler is still busy.
        QThread::msleep(400);
        return QByteArray("late");
    };
    Server slow(QStringLiteral("SLOW"), QStringLiteral("t"), late);
    ASSERT_TRUE(slow.listen());
    // The handlers set no initiate function, and the conversation must open all the same.
    c.initiate(QStringLiteral("SLOW"), QStringLiteral("t"), 2000);
    EXPECT_EQ(errorOf([&] { c.request(QStringLiteral("i"), 100); }), kTimeout);
    Server::Handlers drop;
    drop.request = [](const QString&) { return QByteArray(); };
    Server gone(QStringLiteral("GONE"), QStringLiteral("t"), drop);
    ASSERT_TRUE(gone.listen());
    // The same client starts again after its timeout without being closed first.
    c.initiate(QStringLiteral("GONE"), QStringLiteral("t"), 2000);
    // A default-constructed byte array from the handler must reach the client as a closed
    // conversation, not as an empty value.
    EXPECT_EQ(errorOf([&] { c.request(QStringLiteral("i"), 2000); }), kNotOpen);
    EXPECT_FALSE(c.isOpen());
    // A topic the server refuses counts as no answer.
    Server::Handlers refuse;
    refuse.initiate = [](const QString&) { return false; };
    Server picky(QStringLiteral("PICKY"), QStringLiteral("t"), refuse);
    ASSERT_TRUE(picky.listen());
    EXPECT_EQ(errorOf([&] { c.initiate(QStringLiteral("PICKY"), QStringLiteral("t"), 2000); }), kNoAnswer);
}

TEST(DdeLink, ABadFrameEndsTheConnectionAndTheServerGoesOn)
{
    Server server(QStringLiteral("FRAMES"), QStringLiteral("t"), {});
    ASSERT_TRUE(server.listen());
    QLocalSocket raw;
    raw.connectToServer(socketPath(QStringLiteral("FRAMES"), QStringLiteral("t")));
    ASSERT_TRUE(raw.waitForConnected(2000));
    QByteArray huge(4, '\0');
    // A frame begins with its length as four big-endian bytes. This one announces 2147483647 bytes
    // and only five follow.
    qToBigEndian<quint32>(0x7fffffff, huge.data());
    raw.write(huge + "Ixxxx");
    raw.flush();
    raw.waitForDisconnected(2000);
    Client c;
    c.initiate(QStringLiteral("FRAMES"), QStringLiteral("t"), 2000);
    EXPECT_TRUE(c.isOpen());
}

TEST(DdeLink, APeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    // A folder both users reach, with the socket a child makes as user nobody.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    // Worked out after the variable is set and before the fork, so the child binds the very path
    // the client will look up.
    const QByteArray path = QFile::encodeName(socketPath(QStringLiteral("RIZODE"), QStringLiteral("frmDDE")));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(s, 4) != 0)
            ::_exit(3);
        char one = 1;
        (void)!::write(ready[1], &one, 1);
        for (;;) {
            const int c = ::accept(s, nullptr, nullptr);
            if (c < 0)
                ::_exit(0);
            // Answers every frame with an acknowledgement.
            char buf[256];
            while (::read(c, buf, sizeof(buf)) > 0) {
                // A well-formed frame, length 1 and then 'A'. Because this peer does answer, the
                // error expected below cannot come from mere silence.
                const char ack[] = {0, 0, 0, 1, 'A'};
                (void)!::write(c, ack, sizeof(ack));
            }
            ::close(c);
        }
    }
    char one = 0;
    // Blocks until the child's byte arrives, which is sent after listen has succeeded, so the
    // client cannot come too early.
    ASSERT_EQ(::read(ready[0], &one, 1), 1);
    Client c;
    EXPECT_EQ(errorOf([&] { c.initiate(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"), 2000); }), kNoAnswer);
    EXPECT_FALSE(c.isOpen());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace
