#pragma once
// Peers of the mail tests: the local SMTP server (aiosmtpd under the system's
// python3), a relay in front of it that records both directions byte for byte,
// scripted TCP and UDP peers, dnsmasq, dovecot, and a test certificate authority.
// A peer that is missing fails the test under CI and skips it elsewhere.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#define VTS_REQUIRE_PEER(ok, why)                                                   \
    do {                                                                            \
        if (!(ok)) {                                                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                \
                FAIL() << "peer missing: " << QString(why).toStdString();           \
            GTEST_SKIP() << "peer missing: " << QString(why).toStdString();         \
        }                                                                           \
    } while (0)

namespace vts::test {

// A throwaway certificate authority and a server certificate for "localhost" and
// 127.0.0.1 that it signed, made with openssl in a temporary folder.
class TestCA {
public:
    bool make();
    QString caFile() const { return m_dir.path() + QStringLiteral("/ca.pem"); }
    QString certFile() const { return m_dir.path() + QStringLiteral("/server.pem"); }
    QString keyFile() const { return m_dir.path() + QStringLiteral("/server.key"); }
    const QString& error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_error;
};

class SmtpServer {
public:
    struct Options {
        QString user, password;    // AUTH LOGIN when user is set
        QString cert, key;         // STARTTLS when set (AUTH only after it then)
    };
    ~SmtpServer();
    bool start(const Options& o = {});
    void stop();
    int port() const { return m_port; }
    // The messages received so far, in order, as the server got them.
    QList<QByteArray> messages() const;
    QByteArray envelope(int index) const;   // JSON of message index (0-based)
    QString authLog() const;
    QString outDir() const { return m_dir.path(); }
    const QString& error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
    QString m_error;
};

// Forwards every connection on its own loopback port to the target port and keeps
// what each side sent.
class RecordingRelay {
public:
    ~RecordingRelay();
    bool start(int targetPort);
    int port() const { return m_port; }
    QByteArray fromClient() const;
    QByteArray fromServer() const;
    int connections() const { return m_connections; }

private:
    void run();
    int m_listen = -1, m_port = 0, m_target = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QByteArray m_client, m_server;
};

// One accepted connection of a scripted peer.
class PeerConn {
public:
    explicit PeerConn(int fd) : m_fd(fd) {}
    void send(const QByteArray& bytes);
    void sendBytewise(const QByteArray& bytes);   // one byte per write, a pause between
    // Reads one line (up to LF); empty on time-out or close.
    QByteArray readLine(int timeoutMs = -1);   // -1: the tests' wait limit
    // Reads up to the line "." (the end of DATA).
    QByteArray readData(int timeoutMs = -1);
    // Waits until the client closes (or the time passes).
    void waitClose(int timeoutMs = -1);
    QByteArray received() const { return m_received; }

private:
    int m_fd;
    QByteArray m_buf, m_received;
};

// A TCP peer on a loopback port that plays the script on each connection in its own thread.
class ScriptedTcpPeer {
public:
    using Script = std::function<void(PeerConn&)>;
    ~ScriptedTcpPeer();
    bool start(Script script);
    int port() const { return m_port; }
    // Everything the clients sent, all connections in order.
    QByteArray received() const;
    int connections() const { return m_connections; }

private:
    int m_listen = -1, m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QByteArray m_received;
};

// A UDP peer on a loopback port: for each datagram the handler gives the datagrams
// to send back (from this socket, or, when fromOtherPort, from another socket).
class ScriptedUdpPeer {
public:
    struct Reply {
        QByteArray bytes;
        bool fromOtherPort = false;
    };
    using Handler = std::function<QList<Reply>(const QByteArray& query)>;
    ~ScriptedUdpPeer();
    bool start(Handler handler);
    int port() const { return m_port; }
    QList<QByteArray> queries() const;

private:
    int m_fd = -1, m_other = -1, m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable QMutex m_mutex;
    QList<QByteArray> m_queries;
};

class Dnsmasq {
public:
    ~Dnsmasq();
    // Extra options such as "--mx-host=example.test,mx.example.test,10".
    bool start(const QStringList& options);
    int port() const { return m_port; }
    const QString& error() const { return m_error; }

private:
    QProcess m_proc;
    int m_port = 0;
    QString m_error;
};

class Dovecot {
public:
    Dovecot();
    ~Dovecot();
    // POP3 with one passwd-file user; STLS offered when a certificate is given.
    bool start(const QString& user, const QString& password, const QString& cert = {}, const QString& key = {});
    int port() const { return m_port; }
    QString log() const;
    const QString& error() const { return m_error; }

private:
    // No blanks in the path: dovecot's passwd-file arguments are split at blanks.
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
    QString m_error;
};

// A free UDP port on 127.0.0.1.
int freeLoopbackUdpPort();

} // namespace vts::test
