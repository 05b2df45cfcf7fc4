#include "common/mail/modMXQuery.h"

#include "platform/VB.h"
#include "platform/VLError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace modMXQuery {

namespace {

QString g_resolvConf = QStringLiteral("/etc/resolv.conf");
uint16_t g_port = 53;
int g_timeoutMs = 5000;

constexpr int kErr = 20000;
const QString kSource = QStringLiteral("MXQuery");

[[noreturn]] void fail(const char* text)
{
    vb::Raise(kErr, kSource, QString::fromLatin1(text));
}

bool isDottedIPv4(const QString& s)
{
    in_addr a{};
    return inet_pton(AF_INET, s.toLatin1().constData(), &a) == 1;
}

// The domain of the machine's own name: what follows its first ".", from the host
// name or else from its canonical name.
QString hostDomain()
{
    QString host = QHostInfo::localHostName();
    if (!host.contains(u'.')) {
        addrinfo hints{};
        hints.ai_flags = AI_CANONNAME;
        hints.ai_family = AF_INET;
        addrinfo* res = nullptr;
        if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &res) == 0 && res) {
            if (res->ai_canonname)
                host = QString::fromLocal8Bit(res->ai_canonname);
            freeaddrinfo(res);
        }
    }
    const qsizetype dot = host.indexOf(u'.');
    return dot < 0 ? QString() : host.mid(dot + 1);
}

QString lastTwoLabels(const QString& name)
{
    const QStringList labels = name.split(u'.');
    if (labels.size() < 2)
        return name;
    return labels[labels.size() - 2] + u'.' + labels.last();
}

QString query(const QString& name);

} // namespace

DnsSettingsType& DnsSettings()
{
    static DnsSettingsType s;
    return s;
}

MXResultType& MXResult()
{
    static MXResultType r;
    return r;
}

void setResolvConfPath(const QString& path)
{
    g_resolvConf = path;
    resetDnsSettings();
}

void setServerPort(uint16_t port)
{
    g_port = port;
}

void setReceiveTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

void resetDnsSettings()
{
    DnsSettings() = DnsSettingsType();
}

QString TrimAtNul(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? s : s.left(nul);
}

QString ReverseLookup(const QString& dottedIp)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (inet_pton(AF_INET, dottedIp.toLatin1().constData(), &a.sin_addr) != 1)
        return QString();
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&a), sizeof a, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return QString();
    return vb::Trim(TrimAtNul(QString::fromLocal8Bit(host)));
}

QString ResolveIPv4(const QString& host)
{
    if (isDottedIPv4(host))
        return host;
    if (host.isEmpty())
        return QString();
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    }
    return QString();
}

void GetDnsSettings()
{
    DnsSettingsType& s = DnsSettings();
    s = DnsSettingsType();
    QString domain, firstSearch;
    QFile f(g_resolvConf);
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            const QString line = QString::fromLocal8Bit(f.readLine()).simplified();
            if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
                continue;
            const QStringList words = line.split(u' ');
            if (words.size() < 2)
                continue;
            if (words[0] == QLatin1String("nameserver"))
                s.servers << words[1];
            else if (words[0] == QLatin1String("domain"))
                domain = words[1];
            else if (words[0] == QLatin1String("search"))
                firstSearch = words[1];
        }
    }
    if (domain.isEmpty())
        domain = firstSearch;
    if (domain.isEmpty())
        domain = hostDomain();
    s.count = int(s.servers.size());
    QString baseFrom = domain;
    if (domain.isEmpty() && s.count > 0) {
        const QString host = ReverseLookup(s.servers.first());
        const qsizetype dot = host.indexOf(u'.');
        if (dot >= 0) {
            domain = host.mid(dot + 1);
            baseFrom = host;
        }
    }
    s.domain = domain;
    s.baseDomain = lastTwoLabels(baseFrom);
}

QString QueryMX(const QString& domain)
{
    MXResult() = MXResultType();
    if (DnsSettings().count == 0)
        GetDnsSettings();
    if (DnsSettings().count == 0)
        fail("No DNS entries found, MX Query cannot contine.");
    return query(domain.isEmpty() ? DnsSettings().domain : domain);
}

namespace {

QString query(const QString& name)
{
    MXResult() = MXResultType();
    if (!IsQueryableName(name))
        fail("No Valid Domain Specified");
    MXResult().domain = name;

    const QString serverText = ResolveIPv4(DnsSettings().servers.first());
    if (serverText.isEmpty())
        return QString();
    const QHostAddress server(serverText);
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return QString();

    const uint16_t id = uint16_t(QRandomGenerator::system()->bounded(65536));
    const QByteArray q = BuildQuery(name, id);
    if (socket.writeDatagram(q, server, g_port) != q.size())
        fail("Problem sending MX query");

    // Only the server's answer to this very question counts; anything else is dropped
    // while the time lasts.
    QByteArray reply;
    QDeadlineTimer deadline(g_timeoutMs);
    while (reply.isEmpty() && !deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            continue;
        while (socket.hasPendingDatagrams()) {
            QNetworkDatagram d = socket.receiveDatagram(2048);
            if (!d.isValid() || d.senderPort() != g_port || !d.senderAddress().isEqual(server, QHostAddress::TolerantConversion))
                continue;
            if (MatchesQuery(d.data(), q)) {
                reply = d.data();
                break;
            }
        }
    }
    if (reply.isEmpty())
        fail("Problem receiving MX query");

    if (AnswerCount(reply) > 0) {
        MXResultType& r = MXResult();
        r.records = ParseAnswers(reply);
        r.count = int(r.records.size());
        r.bestExchange = BestExchange(r.records);
        return r.bestExchange;
    }
    // No answer: the same question one label up, as far as the base domain.
    const QString base = DnsSettings().baseDomain;
    if (!base.isEmpty() && name.size() > base.size()
        && name.endsWith(u'.' + base, Qt::CaseInsensitive)) {
        return query(name.mid(name.indexOf(u'.') + 1));
    }
    return QString();
}

} // namespace

} // namespace modMXQuery
