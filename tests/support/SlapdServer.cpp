/*
 * Runs a throwaway slapd: start() writes a configuration and an LDIF file into a new temporary
 * folder, loads the entries with slapadd while no server runs, then launches slapd and polls its
 * port until a connection succeeds. The database lives in that folder, so stop() ends the process
 * before it drops the folder; start() and the destructor both go through it. SilentServer shares
 * only the loopback address helper and holds a listening socket that it never accepts from.
 */
#include "tests/support/SlapdServer.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vts::test {

namespace {

const char* const kSlapd = "/usr/sbin/slapd";
const char* const kSlapadd = "/usr/sbin/slapadd";

// Port 0 is a valid argument: bind() then lets the kernel pick a free port.
sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Empty text counts as success: write() then returns 0, and only a negative result means failure.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

// Debian ships the backends as modules; a slapd built with them inside has none.
QString moduleLines()
{
    if (QFileInfo::exists(QStringLiteral("/usr/lib/ldap/back_mdb.la")))
        return QStringLiteral("modulepath /usr/lib/ldap\nmoduleload back_mdb\n");
    return QString();
}

} // namespace

// Binds to port 0, reads back the port the kernel chose and closes the socket, so nothing reserves
// that port afterwards. Returns 0 on failure.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

SlapdServer::~SlapdServer()
{
    stop();
}

bool SlapdServer::start(const Options& o)
{
    // A restart on the same object must end the old process first, as QProcess cannot start while
    // one is running.
    stop();
    m_error.clear();
    if (!QFileInfo(QString::fromLatin1(kSlapd)).isExecutable()) {
        m_error = QStringLiteral("slapd is not installed");
        return false;
    }
    // No spaces in the path: slapd.conf takes it unquoted.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vts-slapd-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir->path();
    const QString db = root + QStringLiteral("/db");
    if (!QDir().mkpath(db)) {
        m_error = QStringLiteral("cannot make ") + db;
        return false;
    }

    // The caller's list replaces both default rules. slapd uses the first rule that matches, so
    // the one for userPassword has to precede the catch-all.
    QStringList access = o.access;
    if (access.isEmpty())
        access = {QStringLiteral("access to attrs=userPassword by anonymous auth by * none"),
                  QStringLiteral("access to * by users read by anonymous auth")};
    QString conf;
    for (const char* schema : {"core", "cosine", "inetorgperson", "nis"})
        conf += QStringLiteral("include /etc/ldap/schema/%1.schema\n").arg(QLatin1String(schema));
    // The backend module has to be loaded before the "database mdb" line that uses it.
    conf += moduleLines();
    conf += QStringLiteral("pidfile %1/slapd.pid\nargsfile %1/slapd.args\n").arg(root);
    // Global lines go before the database line, because what follows it belongs to that database.
    for (const QString& g : o.globals)
        conf += g + u'\n';
    // The maxsize is 10 MiB (10 * 1024 * 1024 bytes), the upper limit for the loaded entries and
    // their indexes.
    conf += QStringLiteral("database mdb\nmaxsize 10485760\nsuffix \"%1\"\nrootdn \"%2\"\nrootpw %3\ndirectory %4\n")
                .arg(o.suffix, o.rootDn, o.rootPassword, db);
    for (const QString& a : access)
        conf += a + u'\n';
    const QString confPath = root + QStringLiteral("/slapd.conf");
    const QString ldifPath = root + QStringLiteral("/data.ldif");
    if (!writeFile(confPath, conf) || !writeFile(ldifPath, o.ldif)) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }

    QProcess add;
    add.setProcessChannelMode(QProcess::MergedChannels);
    add.start(QString::fromLatin1(kSlapadd), {QStringLiteral("-f"), confPath, QStringLiteral("-l"), ldifPath});
    if (!add.waitForFinished(30000) || add.exitStatus() != QProcess::NormalExit || add.exitCode() != 0) {
        m_error = QStringLiteral("slapadd failed: ") + QString::fromUtf8(add.readAll());
        return false;
    }

    // The port may be taken between asking and binding; a few tries settle that.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackPort();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // With -d, even at level 0, slapd stays in the foreground; otherwise it would detach and
        // QProcess would see its child exit.
        m_process.start(QString::fromLatin1(kSlapd),
                        {QStringLiteral("-h"), QStringLiteral("ldap://127.0.0.1:%1/").arg(m_port), QStringLiteral("-f"),
                         confPath, QStringLiteral("-d"), QStringLiteral("0")});
        if (!m_process.waitForStarted(vts::test::waitLimitMs())) {
            m_error = QStringLiteral("slapd did not start");
            return false;
        }
        QDeadlineTimer ready(vts::test::waitLimitMs());
        while (!ready.hasExpired() && m_process.state() == QProcess::Running && !accepts(m_port))
            QThread::msleep(20);
        // The loop also ends on time-out or when slapd exits, for example because its port was
        // taken, so both conditions are checked again.
        if (m_process.state() == QProcess::Running && accepts(m_port))
            return true;
        // Gives a failing slapd up to two seconds to exit so that its output can be read; one
        // still running is killed, leaving m_process free for the next attempt.
        m_process.waitForFinished(2000);
        m_error = QStringLiteral("slapd did not come up: ") + QString::fromUtf8(m_process.readAll());
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_port = 0;
    return false;
}

void SlapdServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks slapd to shut down by itself first and kills it only after ten seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_dir.reset();
}

bool SlapdServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString SlapdServer::url() const
{
    return QStringLiteral("ldap://127.0.0.1:%1").arg(m_port);
}

// On any failure m_fd ends as -1 and the port stays 0, which isListening() reports as false.
SilentServer::SilentServer()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 16) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_port = ntohs(a.sin_port);
}

SilentServer::~SilentServer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vts::test
