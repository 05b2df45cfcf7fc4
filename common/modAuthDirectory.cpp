#include "common/modAuthDirectory.h"
#include "common/basBlowfish.h"
#include "common/basBlowfishFns.h"
#include "common/basConvert.h"
#include "platform/VLError.h"

#include <QDeadlineTimer>

#include <ldap.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>

namespace modAuth {

namespace {

const QString kPlaceholder = QStringLiteral("<USERNAME>");
const QString kSecretPrefix = QStringLiteral("bf1:");

QString hexEscape(QChar c)
{
    return QStringLiteral("\\%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// A host name or address as the client library's URI may carry it; anything else
// (a decoded "/", "?", "@" ...) would change where the connection goes.
bool plainHost(const QString& host)
{
    for (QChar c : host) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                        || c == u'.' || c == u'-' || c == u'_' || c == u':';
        if (!ok)
            return false;
    }
    return true;
}

QString fromC(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// SIGPIPE is blocked while the client library writes to a peer that may have gone,
// so a dropped connection is an error and not the end of the program.
class SigpipeBlocked {
public:
    SigpipeBlocked()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
        m_wasBlocked = sigismember(&m_old, SIGPIPE) == 1;
    }
    ~SigpipeBlocked()
    {
        if (!m_wasBlocked) {
            const timespec none{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasBlocked = false;
};

// Cuts the sockets of one check when its time is up. The client library does not
// bound every wait by its time-outs (the TLS handshake of some versions waits for
// ever on a peer that never answers); a socket shut down under it ends the wait
// with an error.
class Watchdog {
public:
    explicit Watchdog(std::chrono::steady_clock::time_point deadline)
        : m_thread([this, deadline] { run(deadline); })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void add(int fd)
    {
        const std::lock_guard lock(m_mutex);
        if (m_expired)
            ::shutdown(fd, SHUT_RDWR);
        else
            m_sockets.insert(fd);
    }
    // Before the socket is closed, so a number reused later is never touched.
    void remove(int fd)
    {
        const std::lock_guard lock(m_mutex);
        m_sockets.erase(fd);
    }

private:
    void run(std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_until(lock, deadline, [this] { return m_done; }))
            return;
        m_expired = true;
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<int> m_sockets;
    bool m_done = false;
    bool m_expired = false;
    std::thread m_thread;   // last: it starts once the rest is ready
};

int watchSocket(LDAP*, Sockbuf* sb, LDAPURLDesc*, sockaddr*, ldap_conncb* ctx)
{
    ber_socket_t fd = -1;
    if (ber_sockbuf_ctrl(sb, LBER_SB_OPT_GET_FD, &fd) == 1 && fd != -1)
        static_cast<Watchdog*>(ctx->lc_arg)->add(fd);
    return 0;
}

void unwatchSocket(LDAP*, Sockbuf* sb, ldap_conncb* ctx)
{
    ber_socket_t fd = -1;
    if (sb && ber_sockbuf_ctrl(sb, LBER_SB_OPT_GET_FD, &fd) == 1 && fd != -1)
        static_cast<Watchdog*>(ctx->lc_arg)->remove(fd);
}

// One connection to the directory, closed when it goes out of scope.
class Connection {
public:
    Connection(const DirectoryQuery& q, const QDeadlineTimer& deadline, Watchdog& watchdog)
        : m_deadline(deadline)
        , m_callbacks{&watchSocket, &unwatchSocket, &watchdog}
    {
        const QByteArray uri = q.ServerUri().toUtf8();
        if (ldap_initialize(&m_ld, uri.constData()) != LDAP_SUCCESS) {
            m_ld = nullptr;
            return;
        }
        const int version = LDAP_VERSION3;
        ldap_set_option(m_ld, LDAP_OPT_PROTOCOL_VERSION, &version);
        ldap_set_option(m_ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        const timeval tv = remaining();
        ldap_set_option(m_ld, LDAP_OPT_NETWORK_TIMEOUT, &tv);
        ldap_set_option(m_ld, LDAP_OPT_TIMEOUT, &tv);
        if (ldap_set_option(m_ld, LDAP_OPT_CONNECT_CB, &m_callbacks) != LDAP_OPT_SUCCESS) {
            ldap_unbind_ext_s(m_ld, nullptr, nullptr);
            m_ld = nullptr;
            return;
        }
        if (q.secure) {
            // The account's password goes over this connection: the server's
            // certificate must check out, whatever the machine's defaults say.
            const int demand = LDAP_OPT_X_TLS_DEMAND;
            const int isServer = 0;
            if (ldap_set_option(m_ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand) != LDAP_OPT_SUCCESS
                || ldap_set_option(m_ld, LDAP_OPT_X_TLS_NEWCTX, &isServer) != LDAP_OPT_SUCCESS) {
                ldap_unbind_ext_s(m_ld, nullptr, nullptr);
                m_ld = nullptr;
            }
        }
    }
    ~Connection()
    {
        if (m_ld)
            ldap_unbind_ext_s(m_ld, nullptr, nullptr);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_ld != nullptr; }

    // A simple bind; true only when the server says success.
    bool bind(const QString& dn, const QString& password)
    {
        if (!m_ld || m_deadline.hasExpired())
            return false;
        const QByteArray who = dn.toUtf8();
        QByteArray secret = password.toUtf8();
        berval cred{static_cast<ber_len_t>(secret.size()), secret.data()};
        int msgid = -1;
        const int rc = ldap_sasl_bind(m_ld, who.constData(), LDAP_SASL_SIMPLE, &cred, nullptr, nullptr, &msgid);
        secret.fill('\0');
        if (rc != LDAP_SUCCESS)
            return false;
        LDAPMessage* res = nullptr;
        if (!await(msgid, LDAP_MSG_ALL, &res))
            return false;
        int err = LDAP_OTHER;
        const int prc = ldap_parse_result(m_ld, res, &err, nullptr, nullptr, nullptr, nullptr, 1);
        return prc == LDAP_SUCCESS && err == LDAP_SUCCESS;
    }

    // The distinguished name of the one entry the query finds; nothing when it
    // finds none, several, or fails.
    std::optional<QString> findOne(const DirectoryQuery& q)
    {
        if (!m_ld || m_deadline.hasExpired())
            return std::nullopt;
        const QByteArray base = q.base.toUtf8();
        const QByteArray filter = q.filter.toUtf8();
        QList<QByteArray> attrBytes;
        if (q.attributes.isEmpty())
            attrBytes << QByteArrayLiteral(LDAP_NO_ATTRS);
        for (const QString& a : q.attributes)
            attrBytes << a.toUtf8();
        std::vector<char*> attrs;
        for (QByteArray& a : attrBytes)
            attrs.push_back(a.data());
        attrs.push_back(nullptr);

        int scope = LDAP_SCOPE_BASE;
        switch (q.scope) {
        case DirectoryScope::Base: scope = LDAP_SCOPE_BASE; break;
        case DirectoryScope::OneLevel: scope = LDAP_SCOPE_ONELEVEL; break;
        case DirectoryScope::Subtree: scope = LDAP_SCOPE_SUBTREE; break;
        case DirectoryScope::Children: scope = LDAP_SCOPE_CHILDREN; break;
        }
        timeval limit = remaining();
        if (limit.tv_sec < 1)
            limit.tv_sec = 1;   // the server counts whole seconds
        limit.tv_usec = 0;
        int msgid = -1;
        // Two entries are enough to know the name is not unique.
        if (ldap_search_ext(m_ld, base.constData(), scope, filter.constData(), attrs.data(), 0, nullptr,
                            nullptr, &limit, 2, &msgid)
            != LDAP_SUCCESS)
            return std::nullopt;

        int found = 0;
        QString dn;
        for (;;) {
            LDAPMessage* msg = nullptr;
            if (!await(msgid, LDAP_MSG_ONE, &msg))
                return std::nullopt;
            const int type = ldap_msgtype(msg);
            if (type == LDAP_RES_SEARCH_ENTRY) {
                if (++found == 1) {
                    char* d = ldap_get_dn(m_ld, msg);
                    dn = fromC(d);
                    ldap_memfree(d);
                }
                ldap_msgfree(msg);
            } else if (type == LDAP_RES_SEARCH_RESULT) {
                int err = LDAP_OTHER;
                const int prc = ldap_parse_result(m_ld, msg, &err, nullptr, nullptr, nullptr, nullptr, 1);
                if (prc != LDAP_SUCCESS || err != LDAP_SUCCESS || found != 1 || dn.isEmpty())
                    return std::nullopt;
                return dn;
            } else {
                // Continuation references lead to other servers; they are not followed.
                ldap_msgfree(msg);
            }
        }
    }

private:
    timeval remaining() const
    {
        const qint64 ms = qMax<qint64>(m_deadline.remainingTime(), 1);
        return timeval{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    }

    // Waits for the answer to msgid until the deadline; the operation is abandoned
    // when none comes.
    bool await(int msgid, int all, LDAPMessage** res)
    {
        *res = nullptr;
        if (m_deadline.hasExpired()) {
            ldap_abandon_ext(m_ld, msgid, nullptr, nullptr);
            return false;
        }
        timeval tv = remaining();
        const int rc = ldap_result(m_ld, msgid, all, &tv, res);
        if (rc <= 0) {
            if (*res)
                ldap_msgfree(*res);
            *res = nullptr;
            if (rc == 0)
                ldap_abandon_ext(m_ld, msgid, nullptr, nullptr);
            return false;
        }
        return true;
    }

    LDAP* m_ld = nullptr;
    QDeadlineTimer m_deadline;
    ldap_conncb m_callbacks;
};

// Puts the escaped name in place of every placeholder.
QString putName(QString text, const QString& escapedName)
{
    return text.replace(kPlaceholder, escapedName);
}

bool holdsPlaceholder(char** list)
{
    for (char** p = list; p && *p; ++p)
        if (fromC(*p).contains(kPlaceholder))
            return true;
    return false;
}

} // namespace

QString DirectoryQuery::ServerUri() const
{
    const QString scheme = secure ? QStringLiteral("ldaps") : QStringLiteral("ldap");
    const QString h = host.contains(u':') ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1://%2:%3").arg(scheme, h).arg(port);
}

QString EscapeFilterValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'*' || c == u'(' || c == u')' || c == u'\\' || c == u'\'' || isControl(c))
            out += hexEscape(c);
        else
            out += c;
    }
    return out;
}

QString EscapeDnValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const bool special = c == u'\\' || c == u'"' || c == u'+' || c == u',' || c == u';' || c == u'<'
                             || c == u'>' || c == u'=';
        const bool edge = (i == 0 && (c == u' ' || c == u'#')) || (i == value.size() - 1 && c == u' ');
        if (isControl(c))
            out += hexEscape(c);
        else if (special || edge)
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out;
}

std::optional<DirectoryQuery> BuildDirectoryQuery(const QString& url, const QString& userName)
{
    const QByteArray raw = url.trimmed().toUtf8();
    if (raw.isEmpty())
        return std::nullopt;
    LDAPURLDesc* d = nullptr;
    if (ldap_url_parse(raw.constData(), &d) != LDAP_URL_SUCCESS || !d)
        return std::nullopt;
    struct Free {
        LDAPURLDesc* d;
        ~Free() { ldap_free_urldesc(d); }
    } freeDesc{d};

    const QString scheme = fromC(d->lud_scheme).toLower();
    if (scheme != u"ldap" && scheme != u"ldaps")
        return std::nullopt;
    // No extension is supported, so a critical one cannot be honoured (RFC 4516).
    if (d->lud_crit_exts)
        return std::nullopt;

    DirectoryQuery q;
    q.secure = scheme == u"ldaps";
    q.host = fromC(d->lud_host);
    if (q.host.contains(kPlaceholder) || !plainHost(q.host) || holdsPlaceholder(d->lud_attrs)
        || holdsPlaceholder(d->lud_exts))
        return std::nullopt;
    q.port = d->lud_port > 0 ? d->lud_port : (q.secure ? LDAPS_PORT : LDAP_PORT);
    for (char** a = d->lud_attrs; a && *a; ++a)
        q.attributes << fromC(*a);
    switch (d->lud_scope) {
    case LDAP_SCOPE_ONELEVEL: q.scope = DirectoryScope::OneLevel; break;
    case LDAP_SCOPE_SUBTREE: q.scope = DirectoryScope::Subtree; break;
    case LDAP_SCOPE_CHILDREN: q.scope = DirectoryScope::Children; break;
    default: q.scope = DirectoryScope::Base; break;
    }
    q.base = putName(fromC(d->lud_dn), EscapeDnValue(userName));
    const QString filter = fromC(d->lud_filter);
    q.filter = filter.isEmpty() ? QStringLiteral("(objectClass=*)") : putName(filter, EscapeFilterValue(userName));
    return q;
}

bool BindDirectoryUser(const QString& directoryQuery, const QString& userName, const QString& password,
                       const QString& connUser, const QString& connPassword, int timeoutMs)
{
    if (userName.isEmpty() || password.isEmpty())
        return false;
    const std::optional<DirectoryQuery> q = BuildDirectoryQuery(directoryQuery, userName);
    if (!q)
        return false;
    const SigpipeBlocked noSigpipe;
    const int ms = qMax(timeoutMs, 1);
    const QDeadlineTimer deadline(ms);
    Watchdog watchdog(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));

    std::optional<QString> account;
    {
        Connection search(*q, deadline, watchdog);
        if (!search.isOpen())
            return false;
        if (!connUser.isEmpty() && !search.bind(connUser, connPassword))
            return false;
        account = search.findOne(*q);
    }
    if (!account)
        return false;

    Connection proof(*q, deadline, watchdog);
    return proof.isOpen() && proof.bind(*account, password);
}

QString RevealStoredSecret(const QString& stored, const QString& keyText)
{
    if (!stored.startsWith(kSecretPrefix))
        return stored;
    // A refused key would leave the previous schedule in force and decrypt with it.
    if (!basBlowfish::SetKey(basConvert::StringToBytes(keyText)))
        vb::RaiseRuntime(5);
    return basBlowfishFns::DecryptString(stored.mid(kSecretPrefix.size()));
}

QString ProtectStoredSecret(const QString& secret, const QString& keyText)
{
    if (!basBlowfish::SetKey(basConvert::StringToBytes(keyText)))
        vb::RaiseRuntime(5);
    return kSecretPrefix + basBlowfishFns::EncryptString(secret);
}

} // namespace modAuth
