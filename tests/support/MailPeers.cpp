/*
 * Provides the far ends that mail code talks to, all on the loopback address: real servers run as
 * child processes, and peers made of sockets and a thread. A child server gets a port, is started
 * and then probed until it is ready, with up to five attempts, and the reason for a failure is
 * kept in m_error. A peer opens its sockets before its thread starts, and the thread polls in
 * slices of 50 ms so that it notices m_stop. The destructors set that flag, join the thread and
 * only then close the sockets. What the peers record is written by the thread and copied out by
 * the accessors under one mutex.
 */
#include "tests/support/MailPeers.h"

#include "tests/support/SlapdServer.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vts::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Returns a listening socket that the caller must close, or -1. The port is written only on
// success.
int listenLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    // The order counts: bind on port 0 makes the kernel choose, and getsockname then overwrites
    // the address with the port chosen.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// As listenLoopback, for datagrams: a UDP socket receives as soon as it is bound, so there is no
// listen.
int bindUdp(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// Also true on hang-up or error, because poll counts those as events; the read that follows then
// tells by 0 or -1. A timeout or a failed poll gives false.
bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// Replaces the file. It is closed when the function returns, so a program started afterwards reads
// the whole text.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// The lookup gives null for a user id without an account entry, hence the fallback name.
QString userName()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
}

QString groupName()
{
    const group* g = ::getgrgid(::getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
}

// Success takes an end within 60 seconds, no crash and exit code 0. Both output channels are
// merged, so the error text holds what the program wrote, and errorString adds the cause when it
// could not be started at all.
bool run(const QString& program, const QStringList& args, QString& error, const QString& dir = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

// Asks first and kills after 10 seconds. A process that is not running is left alone, so a stop()
// followed by the destructor does no harm.
void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.closeWriteChannel();
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// A connection made and dropped at once; the server sees a client that says nothing.
bool acceptsTcp(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// The port is free on return but not reserved, as the socket is closed again, so a caller must
// cope with another process taking it. Gives 0 when no socket could be bound.
int freeLoopbackUdpPort()
{
    int port = 0;
    const int fd = bindUdp(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// ---- certificate authority -------------------------------------------------------

bool TestCA::make()
{
    const QString d = m_dir.path();
    const QString ssl = QStringLiteral("/usr/bin/openssl");
    if (!QFileInfo(ssl).isExecutable()) {
        m_error = QStringLiteral("openssl is not installed");
        return false;
    }
    writeText(d + QStringLiteral("/ext.cnf"),
              QStringLiteral("basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"));
    // Three steps that build on each other: the authority's key and self-signed certificate, the
    // server's key and request, and the request signed by the authority. The first failure ends
    // the chain and leaves its output in m_error. The keys have no passphrase, so a server can
    // load them unattended.
    return run(ssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", caFile(), "-days", "2",
                     "-subj", "/CN=VTS Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                     "keyUsage=critical,keyCertSign,cRLSign"},
               m_error)
        && run(ssl, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile(), "-out", d + "/server.csr", "-subj", "/CN=localhost"},
               m_error)
        && run(ssl, {"x509", "-req", "-in", d + "/server.csr", "-CA", caFile(), "-CAkey", d + "/ca.key", "-CAcreateserial", "-out",
                     certFile(), "-days", "2", "-extfile", d + "/ext.cnf"},
               m_error);
}

// ---- SMTP server -------------------------------------------------------------------

SmtpServer::~SmtpServer()
{
    stop();
}

bool SmtpServer::start(const Options& o)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    // Tries the import in an interpreter of its own, so that a missing module gets a clear message
    // instead of five failed starts.
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0) {
        m_error = QStringLiteral("aiosmtpd is not installed for /usr/bin/python3 (python3-aiosmtpd)");
        return false;
    }
    const QString script = QStringLiteral(VTS_TEST_SUPPORT_DIR "/smtp_server.py");
    // A port found free can be taken before the server binds it, so each attempt asks for a new
    // one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackPort();
        QStringList args{script, QString::number(m_port), m_dir.path()};
        if (!o.user.isEmpty())
            args << QStringLiteral("--user") << o.user << QStringLiteral("--password") << o.password;
        if (!o.cert.isEmpty())
            args << QStringLiteral("--cert") << o.cert << QStringLiteral("--key") << o.key;
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(python, args);
        QDeadlineTimer ready(waitLimitMs());
        QByteArray out;
        // The output is gathered over several reads, because READY can arrive in pieces. The loop
        // also ends when the script exits early, without waiting for the time limit.
        while (!ready.hasExpired() && m_proc.state() != QProcess::NotRunning && !out.contains("READY")) {
            m_proc.waitForReadyRead(100);
            out += m_proc.readAll();
        }
        if (out.contains("READY"))
            return true;
        m_error = QStringLiteral("the SMTP server did not start: ") + QString::fromLocal8Bit(out);
        // The next attempt uses the same QProcess, which cannot be started while it still runs.
        stopProcess(m_proc);
    }
    return false;
}

void SmtpServer::stop()
{
    stopProcess(m_proc);
}

// Reads the files anew at each call, in number order from 1, and ends at the first number missing:
// with msg-1 and msg-2 present the list has two entries.
QList<QByteArray> SmtpServer::messages() const
{
    QList<QByteArray> out;
    for (int i = 1;; ++i) {
        QFile f(m_dir.path() + QStringLiteral("/msg-%1.eml").arg(i));
        if (!f.open(QIODevice::ReadOnly))
            break;
        out << f.readAll();
    }
    return out;
}

// The index counts from 0 as in messages(), the files from 1: envelope(0) reads msg-1.json. Empty
// when there is no such file.
QByteArray SmtpServer::envelope(int index) const
{
    QFile f(m_dir.path() + QStringLiteral("/msg-%1.json").arg(index + 1));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SmtpServer::authLog() const
{
    QFile f(m_dir.path() + QStringLiteral("/auth.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ---- relay -----------------------------------------------------------------------------

RecordingRelay::~RecordingRelay()
{
    // The thread uses m_listen until it ends, so the socket is closed after the join. Without a
    // successful start() there is no thread, and joining one that is not joinable would throw.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

bool RecordingRelay::start(int targetPort)
{
    m_target = targetPort;
    m_listen = listenLoopback(m_port);
    if (m_listen < 0)
        return false;
    // Started last, because the thread reads m_target and m_listen without a lock.
    m_thread = std::thread([this] { run(); });
    return true;
}

// Serves one connection at a time; a further client waits in the listen queue until the current
// one has ended.
void RecordingRelay::run()
{
    while (!m_stop) {
        if (!readable(m_listen, 50))
            continue;
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            continue;
        // Counted before the target is contacted, so a connection that the target refuses counts
        // too.
        ++m_connections;
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = loopback(m_target);
        if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(s);
            ::close(c);
            continue;
        }
        bool open = true;
        while (open && !m_stop) {
            pollfd p[2] = {{c, POLLIN, 0}, {s, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2 && open; ++i) {
                // Hang-up and error go on to the read as well: it returns any bytes still waiting,
                // and then the 0 or -1 that ends the connection.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[65536];
                const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
                // The end of either side ends both directions; a half-closed connection is not
                // kept going.
                if (n <= 0) {
                    open = false;
                    break;
                }
                {
                    // Recorded before being passed on, so what a receiver has already seen is in
                    // the record. Index 0 is the client's socket.
                    QMutexLocker lock(&m_mutex);
                    (i == 0 ? m_client : m_server).append(buf, int(n));
                }
                const int to = i == 0 ? s : c;
                // A write may take only a part: of 1000 bytes with 600 taken, the next round sends
                // the 400 from buf + 600.
                for (ssize_t done = 0; done < n;) {
                    const ssize_t w = ::write(to, buf + done, size_t(n - done));
                    if (w <= 0) {
                        open = false;
                        break;
                    }
                    done += w;
                }
            }
        }
        ::close(s);
        ::close(c);
    }
}

// The bytes of successive connections follow each other in one array, with no mark between them.
QByteArray RecordingRelay::fromClient() const
{
    QMutexLocker lock(&m_mutex);
    return m_client;
}

QByteArray RecordingRelay::fromServer() const
{
    QMutexLocker lock(&m_mutex);
    return m_server;
}

// ---- scripted TCP peer ---------------------------------------------------------------

void PeerConn::send(const QByteArray& bytes)
{
    // Repeats until the kernel has taken all bytes. A failed write ends the sending without a
    // report to the script.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t w = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (w <= 0)
            return;
        done += w;
    }
}

// The pause makes it likely that the receiver gets the bytes in separate reads and has to join a
// line itself. It adds up: 500 bytes take at least a second.
void PeerConn::sendBytewise(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (::write(m_fd, &c, 1) != 1)
            return;
        QThread::msleep(2);
    }
}

// Returns one line with its newline, or an empty array on timeout, close or error; a blank line
// from the client is still "\r\n" and so differs from these. A negative timeout stands for
// waitLimitMs(). An unfinished line stays in m_buf for the next call.
QByteArray PeerConn::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs < 0 ? waitLimitMs() : timeoutMs);
    while (!m_buf.contains('\n')) {
        // The limit covers all reads for the line together. The lower bound of 1 keeps out
        // negative values, which poll takes as waiting without end.
        if (deadline.hasExpired() || !readable(m_fd, int(qMax<qint64>(1, deadline.remainingTime()))))
            return QByteArray();
        char buf[65536];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            return QByteArray();
        m_buf.append(buf, int(n));
        // m_buf is used up line by line, while m_received keeps everything for the record.
        m_received.append(buf, int(n));
    }
    // For "QUIT\r\nNOOP\r\n" read at once, the newline is at 5: the first 6 bytes are returned,
    // and the rest serves the next call without touching the socket.
    const qsizetype nl = m_buf.indexOf('\n');
    const QByteArray line = m_buf.left(nl + 1);
    m_buf.remove(0, nl + 1);
    return line;
}

// Collects lines up to and including the lone dot that ends a mail; lines with a doubled dot stay
// as they were sent. The timeout holds for each line, not for the whole, and when a line fails to
// come the result is what arrived so far, without the dot line.
QByteArray PeerConn::readData(int timeoutMs)
{
    QByteArray all;
    while (true) {
        const QByteArray line = readLine(timeoutMs);
        if (line.isEmpty())
            return all;
        all += line;
        if (line == ".\r\n")
            return all;
    }
}

// Reads on until the client closes or the time is up. These bytes go to the record only, not to
// m_buf, so a later readLine does not see them.
void PeerConn::waitClose(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs < 0 ? waitLimitMs() : timeoutMs);
    while (!deadline.hasExpired() && readable(m_fd, int(qMax<qint64>(1, deadline.remainingTime())))) {
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            return;
        m_received.append(buf, int(n));
    }
}

// The flag is looked at between connections, so this waits for a running script to return,
// including any timeout it sits in.
ScriptedTcpPeer::~ScriptedTcpPeer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

// The script is copied into the thread and runs there once per connection, one connection after
// another. Whatever it refers to must outlive this peer.
bool ScriptedTcpPeer::start(Script script)
{
    m_listen = listenLoopback(m_port);
    if (m_listen < 0)
        return false;
    m_thread = std::thread([this, script] {
        while (!m_stop) {
            if (!readable(m_listen, 50))
                continue;
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                continue;
            ++m_connections;
            PeerConn conn(c);
            script(conn);
            // Takes in what the client still sends, up to 200 ms. Closing a socket with unread
            // bytes can reset the connection, and the client could then lose the last reply.
            conn.waitClose(200);
            {
                QMutexLocker lock(&m_mutex);
                m_received += conn.received();
            }
            ::close(c);
        }
    });
    return true;
}

// A connection's bytes appear here only after its script and the closing wait are over; during the
// exchange they are still missing.
QByteArray ScriptedTcpPeer::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

// ---- scripted UDP peer ------------------------------------------------------------------

ScriptedUdpPeer::~ScriptedUdpPeer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    // Checked apart from m_fd, since start() can fail with just one of the two sockets open.
    if (m_other >= 0)
        ::close(m_other);
}

bool ScriptedUdpPeer::start(Handler handler)
{
    m_fd = bindUdp(m_port);
    int otherPort = 0;
    // A second socket, so that a reply can come from a port other than the one the query went to.
    m_other = bindUdp(otherPort);
    if (m_fd < 0 || m_other < 0)
        return false;
    m_thread = std::thread([this, handler] {
        while (!m_stop) {
            if (!readable(m_fd, 50))
                continue;
            char buf[4096];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            // Empty datagrams are neither recorded nor handed to the handler.
            if (n <= 0)
                continue;
            const QByteArray q(buf, int(n));
            {
                QMutexLocker lock(&m_mutex);
                m_queries << q;
            }
            // The handler runs on the peer's thread and decides how many replies go out: an empty
            // list leaves the query unanswered, and several are sent in order to the same sender.
            for (const Reply& r : handler(q))
                ::sendto(r.fromOtherPort ? m_other : m_fd, r.bytes.constData(), size_t(r.bytes.size()), 0,
                         reinterpret_cast<sockaddr*>(&from), len);
        }
    });
    return true;
}

// In order of arrival, with a client's repeated queries listed again.
QList<QByteArray> ScriptedUdpPeer::queries() const
{
    QMutexLocker lock(&m_mutex);
    return m_queries;
}

// ---- dnsmasq ------------------------------------------------------------------------------

Dnsmasq::~Dnsmasq()
{
    stopProcess(m_proc);
}

bool Dnsmasq::start(const QStringList& options)
{
    const QString prog = QStringLiteral("/usr/sbin/dnsmasq");
    if (!QFileInfo(prog).isExecutable()) {
        m_error = QStringLiteral("dnsmasq is not installed (dnsmasq-base)");
        return false;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackUdpPort();
        // Cuts the server off from the machine's own set-up: no configuration file, hosts file or
        // upstream servers. Names under test are answered from the given options alone. It runs as
        // the current user, and its log goes to the output that is read into m_error.
        QStringList args{QStringLiteral("--keep-in-foreground"), QStringLiteral("--conf-file=/dev/null"),
                         QStringLiteral("--no-resolv"), QStringLiteral("--no-hosts"), QStringLiteral("--no-poll"),
                         QStringLiteral("--listen-address=127.0.0.1"), QStringLiteral("--bind-interfaces"),
                         QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--user=") + userName(),
                         QStringLiteral("--group=") + groupName(), QStringLiteral("--pid-file"),
                         QStringLiteral("--local=/test/"), QStringLiteral("--log-facility=-")};
        args << options;
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(prog, args);
        // A program that cannot be launched is not tried again, as another port would not help.
        if (!m_proc.waitForStarted(10000)) {
            m_error = QStringLiteral("dnsmasq did not start");
            return false;
        }
        // Up once it answers the port (a bound UDP port refuses a second bind).
        QDeadlineTimer ready(waitLimitMs());
        while (!ready.hasExpired() && m_proc.state() == QProcess::Running) {
            int p = 0;
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a = loopback(m_port);
            const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
            ::close(fd);
            (void)p;
            if (taken)
                return true;
            QThread::msleep(20);
        }
        // Reached when the server ended or the time ran out. The short wait lets a process that is
        // just ending deliver its last message before the output is read.
        m_proc.waitForFinished(2000);
        m_error = QStringLiteral("dnsmasq did not come up: ") + QString::fromLocal8Bit(m_proc.readAll());
        stopProcess(m_proc);
    }
    return false;
}

// ---- dovecot ---------------------------------------------------------------------------------

Dovecot::Dovecot()
    : m_dir(QDir::tempPath() + QStringLiteral("/vts-dovecot-XXXXXX"))
{
}

Dovecot::~Dovecot()
{
    stopProcess(m_proc);
}

// Prepares the folders, a user file with one account and the configuration, then starts the server
// and waits for its POP3 port. With an empty cert the server runs without TLS.
bool Dovecot::start(const QString& user, const QString& password, const QString& cert, const QString& key)
{
    const QString prog = QStringLiteral("/usr/sbin/dovecot");
    if (!QFileInfo(prog).isExecutable() || !QFileInfo::exists(QStringLiteral("/usr/lib/dovecot/pop3"))) {
        m_error = QStringLiteral("dovecot is not installed (dovecot-pop3d)");
        return false;
    }
    const QString d = m_dir.path();
    for (const char* sub : {"run", "state", "home"})
        QDir().mkpath(d + u'/' + QLatin1String(sub));
    // Unprivileged as the current user; as root, dovecot's own accounts (its login
    // processes refuse to run as root).
    QString loginUser = userName(), internalUser = userName(), internalGroup = groupName();
    uid_t mailUid = ::getuid();
    gid_t mailGid = ::getgid();
    if (::getuid() == 0) {
        const passwd* login = ::getpwnam("dovenull");
        // getpwnam may return the same static record each time, so the first result is only tested
        // for null, and the fields are read from this later one.
        const passwd* internal = ::getpwnam("dovecot");
        if (!login || !internal) {
            m_error = QStringLiteral("the accounts dovenull and dovecot are missing");
            return false;
        }
        loginUser = QStringLiteral("dovenull");
        internalUser = QStringLiteral("dovecot");
        const group* g = ::getgrgid(internal->pw_gid);
        internalGroup = g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("dovecot");
        mailUid = internal->pw_uid;
        mailGid = internal->pw_gid;
        // Mode 0755: the server's processes run under other accounts than root and must pass
        // through this folder to reach the files in it.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QDir().mkpath(d + QStringLiteral("/home/") + user);
        // Made by root, the home folder would refuse the mail process, which runs under mailUid
        // and creates the Maildir in it.
        if (::chown(QFile::encodeName(d + QStringLiteral("/home/") + user).constData(), mailUid, mailGid) != 0) {
            m_error = QStringLiteral("cannot hand the mail folder to dovecot");
            return false;
        }
    }
    const QString uid = QString::number(mailUid), gid = QString::number(mailGid);
    // The fields are name, password, uid, gid, an empty one and the home. User "u1" with password
    // "pw" and ids 1000 under /tmp/d gives "u1:{PLAIN}pw:1000:1000::/tmp/d/home/u1". A colon in
    // the name or password would shift the fields.
    writeText(d + QStringLiteral("/users"),
              QStringLiteral("%1:{PLAIN}%2:%3:%4::%5/home/%1\n").arg(user, password, uid, gid, d));
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackPort();
        // %1 to %5 are filled here, while %u has no digit and is left for dovecot, which puts in
        // the user name. The empty chroot settings spare the login processes a step that needs
        // root, the first valid ids of 0 admit low system ids, and port 0 turns the pop3s listener
        // off.
        QString conf = QStringLiteral(
                           "base_dir = %1/run\nstate_dir = %1/state\nlog_path = %1/dovecot.log\n"
                           "protocols = pop3\nlisten = 127.0.0.1\n"
                           "default_login_user = %2\ndefault_internal_user = %5\ndefault_internal_group = %3\n"
                           "first_valid_uid = 0\nfirst_valid_gid = 0\n"
                           "disable_plaintext_auth = no\nauth_mechanisms = plain\n"
                           "mail_location = maildir:%1/home/%u/Maildir\n"
                           "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/users\n}\n"
                           "userdb {\n  driver = passwd-file\n  args = username_format=%u %1/users\n}\n"
                           "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = %4\n  }\n"
                           "  inet_listener pop3s {\n    port = 0\n  }\n}\n"
                           "service imap-login {\n  chroot =\n}\nservice anvil {\n  chroot =\n}\n"
                           )
                           .arg(d, loginUser, internalGroup, QString::number(m_port), internalUser);
        // The "<" makes dovecot take the value from the file named. Plain-text logins stay allowed
        // either way.
        if (cert.isEmpty())
            conf += QStringLiteral("ssl = no\n");
        else
            conf += QStringLiteral("ssl = yes\nssl_cert = <%1\nssl_key = <%2\n").arg(cert, key);
        // Written anew for each attempt, because the port is part of it.
        writeText(d + QStringLiteral("/dovecot.conf"), conf);
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        // With -F the server stays in the foreground, so m_proc is the master process itself and
        // stopping it ends the server.
        m_proc.start(prog, {QStringLiteral("-F"), QStringLiteral("-c"), d + QStringLiteral("/dovecot.conf")});
        if (!m_proc.waitForStarted(10000)) {
            m_error = QStringLiteral("dovecot did not start");
            return false;
        }
        QDeadlineTimer ready(waitLimitMs());
        while (!ready.hasExpired() && m_proc.state() == QProcess::Running && !acceptsTcp(m_port))
            QThread::msleep(20);
        // Asked again because the loop also ends on a timeout or an early exit.
        if (m_proc.state() == QProcess::Running && acceptsTcp(m_port))
            return true;
        m_proc.waitForFinished(2000);
        // Joins the process output with the log file, as messages can land in either, depending on
        // how far the start got.
        m_error = QStringLiteral("dovecot did not come up: ") + QString::fromLocal8Bit(m_proc.readAll()) + log();
        stopProcess(m_proc);
    }
    return false;
}

// Empty as long as dovecot has not created its log file.
QString Dovecot::log() const
{
    QFile f(m_dir.path() + QStringLiteral("/dovecot.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace vts::test
