#pragma once
// Directory servers for tests: a throwaway slapd on a free loopback port with its
// database in a temporary folder, and a listener that takes connections and never
// says a word.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace vts::test {

// A free TCP port on 127.0.0.1 (free when asked; the caller binds it soon after).
int freeLoopbackPort();

class SlapdServer {
public:
    struct Options {
        QString suffix = QStringLiteral("dc=example,dc=test");
        QString rootDn = QStringLiteral("cn=admin,dc=example,dc=test");
        QString rootPassword = QStringLiteral("admin-secret");
        // The entries, suffix entry included, in LDIF.
        QString ldif;
        // Access rules in slapd.conf syntax; the default lets anyone authenticate,
        // bound users read everything but passwords, anonymous ones read nothing.
        QStringList access;
        // Extra global lines ("allow bind_anon_dn" ...).
        QStringList globals;
    };

    SlapdServer() = default;
    ~SlapdServer();
    SlapdServer(const SlapdServer&) = delete;
    SlapdServer& operator=(const SlapdServer&) = delete;

    // Loads the entries with slapadd and starts slapd; false with the reason in
    // error() when it could not.
    bool start(const Options& options);
    void stop();

    bool isRunning() const;
    int port() const { return m_port; }
    // "ldap://127.0.0.1:<port>"
    QString url() const;
    const QString& error() const { return m_error; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Listens on a loopback port; the kernel completes every connection, nothing ever
// reads from it or answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool isListening() const { return m_fd >= 0; }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace vts::test
