#include "common/mail/clsSendMail.h"

#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/mail/MailText.h"
#include "common/mail/modMXQuery.h"
#include "common/modAuthDirectory.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

uint16_t g_pop3Port = 110;

const QString kErrSmtpHost = QStringLiteral("Invalid or Missing SMTP Host Name");
const QString kErrPop3Host = QStringLiteral("Invalid or Missing POP3 Host Name");
const QString kErrPort = QStringLiteral("Invalid Remote Port");
const QString kErrFrom = QStringLiteral("Missing or Invalid Sender E-mail Address");
const QString kErrTo = QStringLiteral("Missing or Invalid Recipient E-mail Address");
const QString kErrCc = QStringLiteral("Invalid Cc: Recipient E-mail Address");
const QString kErrBcc = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
const QString kErrAttach = QStringLiteral("The file you tried to attach does not exist");
const QString kTimeout = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request");
const QString kPopTimeout = QStringLiteral("Timeout occurred: The POP3 Host did not respond");
const QString kTlsFailed = QStringLiteral("TLS negotiation failed");
const QString kAuthFailed = QStringLiteral("Authentication failed");

const char kTopLevel[] =
    "AERO BIZ COM COOP EDU GOV INFO INT MIL MUSEUM NAME NET ORG PRO AC AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AZ BA "
    "BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CX CY CZ DE DJ DK "
    "DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT "
    "HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC "
    "MD MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL "
    "PM PN PR PS PT PW PY QA RE RO RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR ST SV SY SZ TC TD TF TG TH TJ TK TM "
    "TN TO TP TR TT TV TW TZ UA UG UK UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT YU ZA ZM ZW";

bool hasLineBreakOrNul(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

QString baseName(const QString& path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// A file name as it stands inside a quoted header parameter.
QString quotedName(const QString& name)
{
    QString n = MailText::OneLine(name);
    n.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + n + u'"';
}

QString quoted(const QString& s)
{
    return MailText::HeaderText(MailText::OneLine(s), true);
}

} // namespace

void clsSendMail::setPop3Port(uint16_t port)
{
    g_pop3Port = port;
}

clsSendMail::clsSendMail(VLDatabase* vldb, QObject* parent)
    : clsSendMail(vldb, QTimeZone::systemTimeZone(), parent)
{
}

clsSendMail::clsSendMail(VLDatabase* vldb, const QTimeZone& zone, QObject* parent)
    : QObject(parent), m_zone(zone)
{
    // Taken once, as the object is made: a send after a change to daylight time keeps it.
    m_zoneOffset = MailText::ZoneOffsetText(zone, vb::Now());
    init(vldb);
}

void clsSendMail::init(VLDatabase* vldb)
{
    m_ssl = QSslConfiguration::defaultConfiguration();
    connect(&m_socket, &QSslSocket::connected, this, &clsSendMail::onConnected);
    connect(&m_socket, &QSslSocket::disconnected, this, &clsSendMail::onDisconnected);
    connect(&m_socket, &QSslSocket::readyRead, this, &clsSendMail::onReadyRead);
    connect(&m_socket, &QSslSocket::errorOccurred, this, &clsSendMail::onError);
    connect(&m_socket, &QSslSocket::bytesWritten, this, &clsSendMail::onBytesWritten);
    connect(&m_socket, &QSslSocket::encrypted, this, [this] {
        m_encrypted = true;
        if (m_pop3Mode && m_popStep == Pop::Stls) {
            m_popStep = Pop::User;
            sendLine(QStringLiteral("USER ") + m_username);
        }
    });

    QString host, user, pass, sender;
    QVariant port;
    if (vldb) {
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(
            QStringLiteral("SELECT smtp_host, smtp_port, smtp_user, smtp_pass, smtp_from FROM admin"));
        if (!rs->Eof()) {
            host = rs->Fields(QStringLiteral("smtp_host")).toString();
            port = rs->Fields(QStringLiteral("smtp_port")).Value();
            user = rs->Fields(QStringLiteral("smtp_user")).toString();
            pass = rs->Fields(QStringLiteral("smtp_pass")).toString();
            sender = rs->Fields(QStringLiteral("smtp_from")).toString();
        }
        rs->Close();
    }
    setSMTPHost(host);
    setSMTPPort(port.isNull() ? 0 : port.toInt());
    setUsername(user);
    try {
        m_password = modAuth::RevealStoredSecret(pass, CDAC_ADO_mod::PasswordCipherKey());
    } catch (const vb::VLError&) {
        m_password.clear();   // an unreadable stored secret gives no password, never the cipher text
    }
    m_useAuth = !user.isEmpty();
    m_fromName = QStringLiteral("Rizode");
    if (!sender.isEmpty())
        setFrom(sender);
}

clsSendMail::~clsSendMail()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        closeConnection();
}

// ---- errors ----------------------------------------------------------------------

void clsSendMail::recordError(const QString& text)
{
    for (const QString& e : m_errors) {
        if (e.compare(text, Qt::CaseInsensitive) == 0)
            return;
    }
    m_errors << text;
}

void clsSendMail::withdrawError(const QString& text)
{
    m_errors.removeIf([&](const QString& e) { return e.compare(text, Qt::CaseInsensitive) == 0; });
}

void clsSendMail::reportFailure()
{
    if (m_failureReported) {
        m_abort = true;
        m_errors.clear();
        return;
    }
    m_failureReported = true;
    QString explanation;
    for (const QString& e : m_errors)
        explanation += e + QStringLiteral("\r\n");
    m_errors.clear();
    Q_EMIT SendFailed(explanation);
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        closeConnection();
    m_abort = true;
}

// ---- properties ------------------------------------------------------------------

bool clsSendMail::hostPasses(const QString& host)
{
    switch (m_hostValidation) {
    case 1:
        return IsValidDomain(host);
    case 2: {
        QString h = host, rtt, size;
        bool match = false;
        return Ping(h, rtt, size, match);
    }
    case 3: {
        QString h = host;
        return !GetIPAddress(h).isEmpty();
    }
    default:
        return true;
    }
}

void clsSendMail::setHostProperty(QString& target, const QString& v, const QString& error)
{
    if (hasLineBreakOrNul(v)) {
        recordError(error);
        return;
    }
    if (!v.isEmpty() && !hostPasses(v)) {
        recordError(error);
        return;
    }
    withdrawError(error);
    target = v;
}

void clsSendMail::setSMTPHost(const QString& v)
{
    setHostProperty(m_smtpHost, v, kErrSmtpHost);
    if (m_smtpHost == v)
        m_hostFromMx = false;   // a server the caller names is a configured one
}

void clsSendMail::setPOP3Host(const QString& v)
{
    setHostProperty(m_pop3Host, v, kErrPop3Host);
}

void clsSendMail::setSMTPPort(int32_t v)
{
    if (v == 0)
        v = 25;   // an empty port box means the standard port
    if (v < 1 || v > 65535) {
        recordError(kErrPort);
        return;
    }
    m_smtpPort = v;
    withdrawError(kErrPort);
}

void clsSendMail::setUsername(const QString& v)
{
    m_username = v;
    if (!v.isEmpty())
        m_useAuth = true;
}

void clsSendMail::setUsePopAuthentication(bool v)
{
    m_usePop = v;
    if (m_persistent)
        vb::SaveSetting(QStringLiteral("clsSendMail"), QStringLiteral("Settings"), QStringLiteral("UsePopAuthentication"),
                        v ? QStringLiteral("-1") : QStringLiteral("0"));
}

void clsSendMail::setSMTPHostValidation(int32_t v)
{
    m_hostValidation = v;
    if (!m_smtpHost.isEmpty()) {
        const bool mx = m_hostFromMx;
        setSMTPHost(m_smtpHost);
        m_hostFromMx = mx;
    }
}

QStringList clsSendMail::cleanList(const QString& v) const
{
    QStringList out;
    for (QString e : vb::Split(v, m_delimiter)) {
        e = vb::Trim(e);
        e.remove(QStringLiteral("\r\n")).remove(u'\t');
        out << e;
    }
    return out;
}

void clsSendMail::checkAddressList(const QString& value, const QStringList& entries, const QString& error)
{
    withdrawError(error);
    for (const QString& e : entries) {
        if (hasLineBreakOrNul(e)) {
            recordError(error);
            return;
        }
    }
    if (m_addressValidation != 1 || value.isEmpty())
        return;
    for (const QString& e : entries) {
        if (!IsValidEmailAddress(e)) {
            recordError(error);
            return;
        }
    }
}

void clsSendMail::setFrom(const QString& v)
{
    m_from = vb::Trim(v);
    checkAddressList(m_from, m_from.isEmpty() ? QStringList() : vb::Split(m_from, m_delimiter), kErrFrom);
}

void clsSendMail::setFromDisplayName(const QString& v)
{
    m_fromName = vb::Trim(v);
}

namespace {
QStringList withoutEmpty(QStringList l)
{
    l.removeIf([](const QString& s) { return s.isEmpty(); });
    return l;
}
} // namespace

void clsSendMail::setRecipient(const QString& v)
{
    m_to = withoutEmpty(cleanList(v));
    checkAddressList(v, m_to, kErrTo);
}

void clsSendMail::setCcRecipient(const QString& v)
{
    m_cc = withoutEmpty(cleanList(v));
    checkAddressList(v, m_cc, kErrCc);
}

void clsSendMail::setBccRecipient(const QString& v)
{
    m_bcc = withoutEmpty(cleanList(v));
    checkAddressList(v, m_bcc, kErrBcc);
}

void clsSendMail::setReplyToAddress(const QString& v)
{
    m_replyTo = vb::Trim(v);
}

void clsSendMail::setMessage(const QString& v)
{
    m_message = MailText::NormaliseBody(v);
    m_8bit = MailText::Has8Bit(m_message);
}

void clsSendMail::setAttachment(const QString& v)
{
    m_attachPaths = vb::Split(v, m_delimiter);
    m_attachNames.clear();
    m_attachSize = 0;
    m_attachNameLength = 0;
    withdrawError(kErrAttach);
    for (const QString& p : m_attachPaths) {
        QFileInfo fi(p);
        if (!fi.exists() || !fi.isFile()) {
            recordError(kErrAttach);
            break;
        }
        const QString name = baseName(p);
        m_attachNames << name;
        m_attachSize += fi.size();
        m_attachNameLength += name.size();
    }
}

void clsSendMail::setContentBase(const QString& v)
{
    QString s = v;
    if (!s.isEmpty()) {
        s.replace(u'\\', u'/');
        if (!s.contains(QStringLiteral("http://"), Qt::CaseInsensitive))
            s = QStringLiteral("http://") + s;
        if (!s.endsWith(u'/'))
            s += u'/';
    }
    m_contentBase = s;
}

void clsSendMail::setPriority(int32_t v)
{
    m_priority = v;
    if (v == 1)
        m_priorityWord = QStringLiteral("High");
    else if (v == 3)
        m_priorityWord = QStringLiteral("Normal");
    else if (v == 5)
        m_priorityWord = QStringLiteral("Low");
}

void clsSendMail::setConnectTimeout(int32_t v)
{
    if (v >= 1 && v <= 120)
        m_connectTimeout = v;
}

void clsSendMail::setConnectRetry(int32_t v)
{
    if (v >= 1 && v <= 20)
        m_connectRetry = v;
}

// ---- address checks --------------------------------------------------------------

bool clsSendMail::IsIPv4Literal(const QString& text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (const QChar c : p) {
            if (c < u'0' || c > u'9')
                return false;
        }
        if (p.toInt() > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

bool clsSendMail::IsValidDomain(const QString& text)
{
    const QString t = vb::Trim(text).toUpper();
    if (t.isEmpty())
        return false;
    if (IsIPv4Literal(t))
        return true;
    const QStringList parts = t.split(u'.');
    if (parts.size() < 2)
        return false;
    const QString& last = parts.last();
    if (last.isEmpty())
        return false;
    if (QString::fromLatin1(kTopLevel).split(u' ').contains(last))
        return true;
    if (last.startsWith(QLatin1String("XN--")) && last.size() > 4)
        return true;
    if (last.size() < 2)
        return false;
    for (const QChar c : last) {
        if (c < u'A' || c > u'Z')
            return false;
    }
    return true;
}

bool clsSendMail::IsValidEmailAddress(const QString& AddressString)
{
    const QStringList parts = AddressString.split(u'@');
    if (parts.size() != 2)
        return false;
    for (const QChar c : parts[0]) {
        if (c == u' ' || c.unicode() < 32 || c.unicode() == 127 || c == u'<' || c == u'>')
            return false;
    }
    return IsValidDomain(parts[1]);
}

// ---- small services --------------------------------------------------------------

QString clsSendMail::MXQuery(const QString& IPDomain)
{
    const QString d = vb::Trim(IPDomain);
    Q_EMIT Status(d.isEmpty() ? QStringLiteral("Performing MX Query") : QStringLiteral("Performing MX Query, Domain: ") + d);
    try {
        return modMXQuery::QueryMX(d);
    } catch (const vb::VLError& e) {
        Q_EMIT Status(e.Description());
        return QString();
    }
}

QString clsSendMail::GetIPAddress(QString& sHostName)
{
    const QString name = sHostName.isEmpty() ? QHostInfo::localHostName() : sHostName;
    return modMXQuery::ResolveIPv4(name);
}

QString clsSendMail::GetIPHost()
{
    return QHostInfo::localHostName();
}

QString clsSendMail::GetContentType(const QString& strFile, const QString& strDefault)
{
    const qsizetype dot = strFile.lastIndexOf(u'.');
    if (dot < 0 || dot == strFile.size() - 1)
        return strDefault;
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x") + strFile.mid(dot));
    if (types.isEmpty() || !types.first().isValid())
        return strDefault;
    return types.first().name();
}

QString clsSendMail::DecodeBase64String(const QString& str2Decode)
{
    return MailText::DecodeBase64String(str2Decode);
}

bool clsSendMail::Ping(QString& host, QString& RoundTripTime, QString& DataSize, bool& DataMatch)
{
    QString target = host;
    if (!IsIPv4Literal(target)) {
        target = GetIPAddress(target);
        if (target.isEmpty())
            return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (inet_pton(AF_INET, target.toLatin1().constData(), &to.sin_addr) != 1)
        return false;
    // An unprivileged echo socket: the kernel allows it to the groups of
    // net.ipv4.ping_group_range and fills in the identifier itself.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    QByteArray packet(8 + 32, '\0');
    packet[0] = char(ICMP_ECHO);
    const uint16_t seq = uint16_t(QRandomGenerator::global()->bounded(65536));
    packet[6] = char(seq >> 8);
    packet[7] = char(seq & 0xFF);
    for (int i = 0; i < 32; ++i)
        packet[8 + i] = char(1 + QRandomGenerator::global()->bounded(255));
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    if (::sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to)
        == packet.size()) {
        while (!ok) {
            const int left = 255 - int(clock.elapsed());
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0)
                break;
            char buf[278];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 8 || uint8_t(buf[0]) != ICMP_ECHOREPLY)
                continue;
            if (uint8_t(buf[6]) != uint8_t(packet[6]) || uint8_t(buf[7]) != uint8_t(packet[7]))
                continue;
            char dotted[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, dotted, sizeof dotted);
            RoundTripTime = QString::number(clock.elapsed());
            host = QString::fromLatin1(dotted);
            DataSize = QString::number(n - 8) + QStringLiteral(" bytes");
            QByteArray echoed(buf + 8, int(n - 8));
            const qsizetype nul = echoed.indexOf('\0');
            if (nul >= 0)
                echoed.truncate(nul);
            DataMatch = QString::fromLatin1(echoed).compare(QString::fromLatin1(packet.mid(8)), Qt::CaseInsensitive) == 0;
            ok = from.sin_addr.s_addr == to.sin_addr.s_addr;
            if (!ok)
                break;
        }
    }
    ::close(fd);
    return ok;
}

// ---- waiting and the socket ---------------------------------------------------------

void clsSendMail::letEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool clsSendMail::wait(const bool& flag, int seconds, bool report)
{
    if (seconds <= 0)
        return false;
    QElapsedTimer elapsed;   // monotonic: a wait across midnight lasts its full length
    elapsed.start();
    while (!flag) {
        if (elapsed.elapsed() >= qint64(seconds) * 1000) {
            if (report) {
                recordError(kTimeout);
                reportFailure();
            }
            return false;
        }
        if (m_abort)
            return false;
        // The socket does not signal new data again while its handler runs, and a
        // wait may run inside that handler (closing after a refused command).
        if (m_socket.bytesAvailable() > 0)
            onReadyRead();
        if (flag)
            break;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void clsSendMail::onConnected()
{
    m_connected = true;
}

void clsSendMail::onDisconnected()
{
    m_connected = false;
}

void clsSendMail::onError(QAbstractSocket::SocketError e)
{
    if (e == QAbstractSocket::RemoteHostClosedError) {
        m_connected = false;   // the server closed: a close, not a failure
        return;
    }
    if (m_closing)
        return;   // errors while closing are ignored
    const bool tls = e == QAbstractSocket::SslHandshakeFailedError || e == QAbstractSocket::SslInvalidUserDataError
                  || e == QAbstractSocket::SslInternalError;
    recordError(tls ? kTlsFailed : m_socket.errorString());
    if (tls)
        m_tlsFailed = true;
    reportFailure();
}

void clsSendMail::onBytesWritten(qint64 n)
{
    m_sendProgressSeen = true;
    m_bytesSent += n;
    int percent = 0;
    if (m_estimate > 0)
        percent = int(qMin<int64_t>(100, (m_bytesSent * 100 + m_estimate / 2) / m_estimate));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (m_connected)
            Q_EMIT Progress(percent);
    }
    m_bytesInSocket = m_socket.bytesToWrite();
}

void clsSendMail::sendLine(const QString& line, bool expectsReply)
{
    if (expectsReply)
        ++m_repliesDue;
    m_socket.write(vb::ToCp1252(line) + "\r\n");
    // Replies that came before their command was sent are handled now.
    onReadyRead();
}

void clsSendMail::sendData(const QByteArray& bytes)
{
    m_socket.write(bytes);
}

void clsSendMail::onReadyRead()
{
    m_inbox += m_socket.readAll();
    qsizetype nl;
    while ((nl = m_inbox.indexOf('\n')) >= 0) {
        QByteArray raw = m_inbox.left(nl + 1);
        m_inbox.remove(0, nl + 1);
        QString line = vb::FromCp1252(raw);
        m_replyLines << line;
        QString bare = line;
        while (bare.endsWith(u'\n') || bare.endsWith(u'\r'))
            bare.chop(1);
        bool complete;
        if (m_pop3Mode)
            complete = m_capaList ? (bare == QLatin1String(".") || (m_replyLines.size() == 1 && bare.startsWith(QLatin1String("-ERR"), Qt::CaseInsensitive)))
                                  : true;
        else
            complete = bare.size() < 4 || bare[3] == u' ';
        if (complete) {
            m_replies << m_replyLines.join(QString());
            m_replyLines.clear();
            if (m_pop3Mode && m_capaList)
                m_capaList = false;
        }
    }
    while (m_repliesDue > 0 && !m_replies.isEmpty()) {
        --m_repliesDue;
        const QString text = m_replies.takeFirst();
        if (!m_connected)
            continue;
        if (m_pop3Mode)
            handlePop3Reply(text);
        else
            handleReply(text);
    }
}

void clsSendMail::handleReply(const QString& text)
{
    const QString code = text.left(3).toUpper();
    if (code == QLatin1String("220") || code == QLatin1String("221") || code == QLatin1String("251")) {
        m_replyOK = true;
    } else if (code == QLatin1String("250")) {
        m_replyOK = true;
        if (text.contains(QLatin1String("auth"), Qt::CaseInsensitive) && text.contains(QLatin1String("login"), Qt::CaseInsensitive))
            m_loginOffered = true;
        for (const QString& l : text.split(QStringLiteral("\r\n"))) {
            if (l.mid(4).trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0)
                m_tlsOffered = true;
        }
    } else if (code == QLatin1String("235")) {
        m_loginAccepted = true;
    } else if (code == QLatin1String("334")) {
        QString challenge = vb::Trim(text.mid(4));
        challenge.remove(QStringLiteral("\r\n")).remove(u'\r').remove(u'\n');
        // Blanks are not looked at: servers ask for the "User Name" as well as the "Username".
        const QString decoded = MailText::DecodeBase64String(challenge).remove(u' ');
        if (decoded.contains(QLatin1String("username"), Qt::CaseInsensitive))
            sendLine(MailText::Base64Text(m_username).remove(QStringLiteral("\r\n")));
        else if (decoded.contains(QLatin1String("password"), Qt::CaseInsensitive))
            sendLine(MailText::Base64Text(m_password).remove(QStringLiteral("\r\n")));
        else
            sendLine(QStringLiteral("*"));   // cancels the exchange
    } else if (code == QLatin1String("354")) {
        m_dataGoAhead = true;
    } else if (code == QLatin1String("211") || code == QLatin1String("214")) {
        // help and status texts
    } else if (m_loginOffered && !m_loginAccepted && m_inAuth) {
        recordError(kAuthFailed);
        reportFailure();
    } else {
        recordError(text);
        reportFailure();
    }
}

void clsSendMail::handlePop3Reply(const QString& text)
{
    if (text.startsWith(QLatin1String("+OK"), Qt::CaseInsensitive)) {
        switch (m_popStep) {
        case Pop::Greeting:
            m_popStep = Pop::Capa;
            m_capaList = true;
            sendLine(QStringLiteral("CAPA"));
            return;
        case Pop::Capa:
            for (const QString& l : text.split(QStringLiteral("\r\n"))) {
                if (l.trimmed().compare(QLatin1String("STLS"), Qt::CaseInsensitive) == 0)
                    m_stlsOffered = true;
            }
            if (m_stlsOffered) {
                m_popStep = Pop::Stls;
                sendLine(QStringLiteral("STLS"));
                return;
            }
            m_popStep = Pop::User;
            sendLine(QStringLiteral("USER ") + m_username);
            return;
        case Pop::Stls:
            m_socket.setSslConfiguration(m_ssl);
            m_socket.startClientEncryption();   // USER follows once the channel is encrypted
            return;
        case Pop::User:
            m_popStep = Pop::Pass;
            sendLine(QStringLiteral("PASS ") + m_password);
            return;
        case Pop::Pass:
            m_popStep = Pop::Quit;
            sendLine(QStringLiteral("QUIT"));
            return;
        case Pop::Quit:
            m_popStep = Pop::Done;
            m_popDone = true;
            return;
        case Pop::Done:
            return;
        }
    }
    if (m_popStep == Pop::Capa) {
        // A server without CAPA: the login goes on as before.
        m_popStep = Pop::User;
        sendLine(QStringLiteral("USER ") + m_username);
        return;
    }
    m_popDone = false;
    m_popStep = Pop::Greeting;
    recordError(text);
    reportFailure();
}

// ---- connection ------------------------------------------------------------------------

void clsSendMail::closeConnection()
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return;
    Q_EMIT Status(QStringLiteral("Closing Connection..."));
    if (m_connected && !m_pop3Mode) {
        m_replyOK = false;
        const bool abort = m_abort;
        m_abort = false;
        sendLine(QStringLiteral("QUIT"));
        wait(m_replyOK, 2, false);
        m_abort = abort;
    }
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_connected = false;
    m_inbox.clear();
    m_replyLines.clear();
    m_replies.clear();
    m_repliesDue = 0;
    m_encrypted = false;
    letEventsRun();
}

bool clsSendMail::upgradeTls()
{
    m_replyOK = false;
    sendLine(QStringLiteral("STARTTLS"));
    if (!wait(m_replyOK, m_connectTimeout, true))
        return false;
    m_encrypted = false;
    m_tlsFailed = false;
    m_socket.setSslConfiguration(m_ssl);
    m_socket.startClientEncryption();
    if (!wait(m_encrypted, m_connectTimeout, false) || m_abort) {
        if (!m_failureReported) {
            recordError(kTlsFailed);
            reportFailure();
        }
        return false;
    }
    return true;
}

bool clsSendMail::ehloOrHelo()
{
    m_replyOK = false;
    const qsizetype at = m_from.indexOf(u'@');
    sendLine((m_useAuth ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) + (at < 0 ? m_from : m_from.mid(at + 1)));
    return wait(m_replyOK, m_connectTimeout, true);
}

bool clsSendMail::pop3Leg()
{
    Q_EMIT Status(QStringLiteral("Connecting to POP3 Server (") + m_pop3Host + QStringLiteral(")..."));
    m_abort = false;
    m_connected = false;
    m_popDone = false;
    m_popStep = Pop::Greeting;
    m_stlsOffered = false;
    if (m_pop3Host.isEmpty()) {
        recordError(kErrPop3Host);
        reportFailure();
        return false;
    }
    m_pop3Mode = true;
    m_capaList = false;
    m_repliesDue = 1;   // the greeting
    for (int attempt = 0; attempt < m_connectRetry && !m_connected; ++attempt) {
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            m_socket.connectToHost(m_pop3Host, g_pop3Port);
        if (wait(m_connected, m_connectTimeout, false))
            break;
        if (m_abort) {
            m_pop3Mode = false;
            return false;
        }
    }
    const bool done = m_connected && wait(m_popDone, m_connectTimeout, false);
    if (!done && !m_abort) {
        recordError(kPopTimeout);
        reportFailure();
    }
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_connected = false;
    m_pop3Mode = false;
    m_inbox.clear();
    m_replies.clear();
    m_replyLines.clear();
    m_repliesDue = 0;
    m_encrypted = false;
    letEventsRun();
    if (m_abort || !done)
        return false;
    Q_EMIT Status(QStringLiteral("POP3 Authentication Successful..."));
    return true;
}

bool clsSendMail::connectProcedure()
{
    try {
        if (m_connected && m_socket.state() == QAbstractSocket::ConnectedState)
            return true;
        if (m_socket.state() != QAbstractSocket::UnconnectedState) {
            m_closing = true;
            m_socket.abort();
            m_closing = false;
            letEventsRun();
        }
        if (m_smtpHost.isEmpty()) {
            const QString mx = MXQuery(QString());
            if (!mx.isEmpty()) {
                setSMTPHost(mx);
                m_hostFromMx = m_smtpHost == mx;
            }
            if (m_smtpHost.isEmpty()) {
                recordError(kErrSmtpHost);
                return false;
            }
        }
        if (m_usePop && !pop3Leg())
            return false;

        m_replyOK = m_dataGoAhead = m_loginOffered = m_loginAccepted = m_abort = m_connected = false;
        m_tlsOffered = false;
        m_inAuth = false;
        m_pop3Mode = false;
        m_inbox.clear();
        m_replies.clear();
        m_replyLines.clear();
        m_repliesDue = 1;   // the greeting
        letEventsRun();
        Q_EMIT Status(QStringLiteral("Connecting to SMTP Server (") + m_smtpHost + QStringLiteral(")..."));
        for (int attempt = 0; attempt < m_connectRetry; ++attempt) {
            if (m_socket.state() == QAbstractSocket::ConnectedState) {
                m_connected = true;
                break;
            }
            m_connected = false;
            if (m_socket.state() == QAbstractSocket::UnconnectedState)
                m_socket.connectToHost(m_smtpHost, quint16(m_smtpPort));
            if (wait(m_connected, m_connectTimeout, false))
                break;
            if (m_abort)
                return false;
            letEventsRun();
        }
        letEventsRun();
        wait(m_replyOK, m_connectTimeout, false);
        if (m_socket.state() != QAbstractSocket::ConnectedState || !m_replyOK || !m_connected || m_abort) {
            if (!m_abort) {
                recordError(kTimeout);
                reportFailure();
            }
            return false;
        }
        Q_EMIT Status(QStringLiteral("Initializing Communications..."));
        if (!ehloOrHelo())
            return false;
        // Logins go only to the configured server, never to one that DNS named.
        if (!m_useAuth || m_hostFromMx)
            return true;
        if (m_tlsOffered) {
            if (!upgradeTls())
                return false;
            m_loginOffered = false;
            if (!ehloOrHelo())
                return false;
        }
        if (wait(m_loginOffered, 5, false)) {
            Q_EMIT Status(QStringLiteral("Sending Login Authentication..."));
            m_inAuth = true;
            // Mechanism names are registered in capitals, and servers such as aiosmtpd take no other spelling.
            sendLine(QStringLiteral("AUTH LOGIN"));
            const bool accepted = wait(m_loginAccepted, 5, false);
            m_inAuth = false;
            if (accepted && !m_abort) {
                Q_EMIT Status(QStringLiteral("Host Login OK!"));
                return true;
            }
            Q_EMIT Status(QStringLiteral("Host Login Failed!"));
            if (!m_failureReported)
                recordError(kAuthFailed);
            m_abort = true;
            return false;
        }
        Q_EMIT Status(QStringLiteral("Login Not Supported by Host, Continuing..."));
        return true;
    } catch (const std::exception& e) {
        Q_EMIT Status(QStringLiteral("Connect error: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool clsSendMail::Connect()
{
    m_keepOpen = true;
    m_failureReported = false;
    m_abort = false;
    const bool ok = connectProcedure();
    if (!ok && !m_failureReported)
        reportFailure();
    return ok;
}

void clsSendMail::Disconnect()
{
    m_keepOpen = false;
    closeConnection();
}

// ---- sending -----------------------------------------------------------------------------

int64_t clsSendMail::estimateSize() const
{
    auto L = [](const QString& s) { return int64_t(s.size()); };
    int64_t n = L(m_from);
    if (m_useAuth) {
        n += L(m_from) + 118;
        if (!m_username.isEmpty())
            n += L(m_username) * 4 / 3;
        if (!m_password.isEmpty())
            n += L(m_password) * 4 / 3;
    } else {
        n += 93;
    }
    auto list = [&](const QStringList& l, bool twice) {
        for (int i = 0; i < l.size(); ++i)
            n += (twice ? 2 * L(l[i]) : L(l[i])) + 21 - (i == 0 ? 6 : 0);
    };
    list(m_to, true);
    list(m_cc, true);
    list(m_bcc, false);
    for (const QString& s : m_toNames)
        n += L(s) + 11;
    for (const QString& s : m_ccNames)
        n += L(s) + 11;
    if (!m_fromName.isEmpty())
        n += L(m_fromName) + 3;
    n += L(m_from);
    if (!m_replyTo.isEmpty())
        n += L(m_replyTo) + 14;
    n += L(m_subject) + L(m_message);
    const int64_t count = m_attachNames.size();
    if (m_encodeType == 0) {
        n += (m_asHtml && !m_contentBase.isEmpty()) ? L(m_contentBase) + 82 : 64;
        if (m_receipt)
            n += L(m_fromName) + L(m_from) + 36;
        if (count > 0)
            n += m_attachSize * 4 / 3 + m_attachSize / 57 * 2 + 2 * m_attachNameLength + 182 * count + 332;
    } else if (count > 0) {
        n += m_attachSize * 4 / 3 + m_attachSize / 45 * 3 + m_attachNameLength + 20 * count;
    }
    return n;
}

namespace {

QString addressList(const QStringList& addresses, const QStringList& names)
{
    QStringList entries;
    for (int i = 0; i < addresses.size(); ++i) {
        const QString name = i < names.size() ? names[i] : QString();
        const QString shown = name.isEmpty() ? quoted(vb::Trim(addresses[i])) : MailText::HeaderText(MailText::OneLine(name), true);
        entries << shown + QStringLiteral(" <") + addresses[i] + u'>';
    }
    return entries.join(QStringLiteral(", \r\n\t"));
}

QStringList sized(QStringList names, qsizetype n)
{
    while (names.size() < n)
        names << QString();
    return names.mid(0, n);
}

} // namespace

void clsSendMail::Send()
{
    if (m_busy)
        return;
    m_busy = true;
    struct Guard {
        bool& b;
        ~Guard() { b = false; }
    } guard{m_busy};
    m_failureReported = false;

    if (m_from.isEmpty())
        recordError(kErrFrom);
    if (m_asHtml && m_encodeType == 1)
        recordError(QStringLiteral("Sending HTML requires MIME encoding"));
    if (m_to.isEmpty() && m_cc.isEmpty() && m_bcc.isEmpty())
        recordError(QStringLiteral("No Recipient E-mail Address Specified"));
    if (int64_t(m_to.size()) + m_cc.size() + m_bcc.size() > m_maxRecipients)
        recordError(QStringLiteral("Too many recipients"));
    m_toNames = sized(m_toNames, m_to.size());
    m_ccNames = sized(m_ccNames, m_cc.size());
    if (!m_errors.isEmpty()) {
        reportFailure();
        return;
    }

    QString body = m_message;
    QList<bool> embedded(m_attachNames.size(), false);
    if (!m_attachNames.isEmpty() && m_asHtml) {
        for (int i = 0; i < m_attachNames.size(); ++i)
            embedded[i] = MailText::EmbedReferences(body, m_attachNames[i]);
    }
    m_estimate = estimateSize();
    m_lastPercent = -1;
    m_abort = false;

    try {
        if (!m_connected || m_socket.state() != QAbstractSocket::ConnectedState) {
            if (!connectProcedure()) {
                if (!m_failureReported)
                    reportFailure();
                return;
            }
        }
        m_bytesSent = 0;
        Q_EMIT Status(QStringLiteral("Sending Sender Information..."));
        m_replyOK = false;
        sendLine(QStringLiteral("MAIL FROM: <") + m_from + u'>');
        if (!wait(m_replyOK, m_messageTimeout, true) || m_abort)
            return;
        Q_EMIT Status(QStringLiteral("Sending Recipient Information..."));
        for (const QStringList* l : {&m_to, &m_cc, &m_bcc}) {
            for (const QString& a : *l) {
                m_replyOK = false;
                sendLine(QStringLiteral("RCPT TO: <") + vb::Trim(a) + u'>');
                if (!wait(m_replyOK, m_messageTimeout, true) || m_abort)
                    return;
            }
        }
        Q_EMIT Status(QStringLiteral("Sending Message..."));
        m_dataGoAhead = false;
        sendLine(QStringLiteral("DATA"));
        if (!wait(m_dataGoAhead, m_messageTimeout, true) || m_abort)
            return;
        if (!sendMessageText(body, embedded))
            return;
        m_replyOK = false;
        sendLine(QStringLiteral("."));
        if (!wait(m_replyOK, m_messageTimeout, true) || m_abort)
            return;
        Q_EMIT Progress(100);
        Q_EMIT Status(QStringLiteral("Transmission Complete..."));
        if (!m_keepOpen)
            closeConnection();
        Q_EMIT SendSuccesful();
    } catch (const vb::VLError& e) {
        recordError(e.Description());
        reportFailure();
    } catch (const std::exception& e) {
        recordError(QString::fromLocal8Bit(e.what()));
        reportFailure();
    }
}

bool clsSendMail::sendMessageText(const QString& bodyText, const QList<bool>& embedded)
{
    MailText::DataFilter filter;
    auto out = [&](const QString& text) { sendData(filter.filter(vb::ToCp1252(text))); };

    QString host = modMXQuery::ReverseLookup(m_socket.localAddress().toString());
    if (host.isEmpty())
        host = QHostInfo::localHostName();
    const QDateTime now = vb::Now().toTimeZone(m_zone);
    QDateTime precise = QDateTime::currentDateTime();
    precise = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second(), precise.time().msec()),
                        now.timeZone());
    const QString sender = (vb::Trim(m_fromName).isEmpty() ? quoted(m_from) : MailText::HeaderText(MailText::OneLine(m_fromName), true))
                         + QStringLiteral(" <") + m_from + u'>';
    const bool anyEmbedded = embedded.contains(true);
    const bool attachments = !m_attachNames.isEmpty();
    const QString boundary = MailText::Boundary(now);

    QString h;
    auto line = [&](const QString& s) { h += s + QStringLiteral("\r\n"); };
    line(QStringLiteral("Message-ID: ") + MailText::MessageId(precise.toUTC(), MailText::RandomIdPart(), host));
    line(QStringLiteral("From: ") + sender);
    line(QStringLiteral("To: ") + addressList(m_to, m_toNames));
    if (!m_cc.isEmpty())
        line(QStringLiteral("Cc: ") + addressList(m_cc, m_ccNames));
    line(QStringLiteral("Subject: ") + MailText::HeaderText(MailText::OneLine(m_subject), false));
    if (!m_replyTo.isEmpty())
        line(QStringLiteral("Reply-to: <") + MailText::OneLine(m_replyTo) + u'>');
    line(QStringLiteral("Date: ") + MailText::DateText(now, m_zoneOffset));
    if (m_encodeType == 0) {
        line(QStringLiteral("MIME-Version: 1.0"));
        if (m_priority != 3) {
            line(QStringLiteral("X-Priority: ") + QString::number(m_priority));
            line(QStringLiteral("X-MSMail-Priority: ") + m_priorityWord);
        }
        if (m_receipt)
            line(QStringLiteral("Disposition-Notification-To: ") + sender);
        if (attachments) {
            line(anyEmbedded ? QStringLiteral("Content-Type: multipart/related;") : QStringLiteral("Content-Type: multipart/mixed;"));
            line(QStringLiteral("\tboundary=\"") + boundary + u'"');
            line(QString());
            line(QStringLiteral("This is a multi-part message in MIME format."));
            line(QString());
            line(QStringLiteral("--") + boundary);
        }
        line(QStringLiteral("Content-Type: ") + (m_asHtml ? QStringLiteral("text/html;") : QStringLiteral("text/plain;")));
        line(QStringLiteral("\tcharset=\"iso-8859-1\""));
        line(QStringLiteral("Content-Transfer-Encoding: ") + (m_8bit ? QStringLiteral("8bit") : QStringLiteral("7bit")));
        if (m_asHtml && !m_contentBase.isEmpty())
            line(QStringLiteral("Content-Base: \"") + m_contentBase + u'"');
    }
    line(QString());
    out(h);
    out(bodyText + QStringLiteral("\r\n"));
    if (!filter.atLineStart())
        out(QStringLiteral("\r\n"));
    if (attachments) {
        out(QStringLiteral("\r\n"));
        for (int i = 0; i < m_attachNames.size(); ++i) {
            const QString& name = m_attachNames[i];
            Q_EMIT Status((embedded[i] ? QStringLiteral("Sending Embedded File, ") : QStringLiteral("Sending Attachment, ")) + name
                          + QStringLiteral("..."));
            QString ph;
            if (m_encodeType == 1) {
                ph = QStringLiteral("begin 600 ") + MailText::OneLine(name) + QStringLiteral("\r\n");
            } else {
                ph = QStringLiteral("--") + boundary + QStringLiteral("\r\n") + QStringLiteral("Content-Type: ")
                   + GetContentType(name, QStringLiteral("application/octet-stream")) + QStringLiteral(";\r\n")
                   + QStringLiteral("\tname=") + quotedName(name) + QStringLiteral("\r\n")
                   + QStringLiteral("Content-Transfer-Encoding: base64\r\n") + QStringLiteral("Content-Disposition: attachment;\r\n")
                   + QStringLiteral("\tfilename=") + quotedName(name) + QStringLiteral("\r\n");
                if (embedded[i])
                    ph += QStringLiteral("Content-ID: <") + MailText::OneLine(name) + QStringLiteral(">\r\n");
                ph += QStringLiteral("\r\n");
            }
            out(ph);

            QFile f(m_attachPaths[i]);
            if (!f.open(QIODevice::ReadOnly)) {
                recordError(f.errorString());
                reportFailure();
                return false;
            }
            int lines = 0;
            const qint64 chunk = m_encodeType == 1 ? 45 : 11400;
            while (true) {
                const QByteArray data = f.read(chunk);
                if (data.isEmpty()) {
                    if (f.error() != QFileDevice::NoError) {
                        recordError(f.errorString());
                        reportFailure();
                        return false;
                    }
                    break;
                }
                if (m_socket.state() != QAbstractSocket::ConnectedState) {
                    recordError(QStringLiteral("Socket not Open"));
                    reportFailure();
                    return false;
                }
                if (m_encodeType == 1) {
                    sendData(filter.filter(MailText::UuencodeLine(data) + "\r\n"));
                    if (++lines % 50 == 0)
                        letEventsRun();
                } else {
                    m_sendProgressSeen = false;
                    sendData(filter.filter(MailText::Base64Lines(data)));
                    wait(m_sendProgressSeen, 2, false);
                }
                if (m_abort)
                    return false;
            }
            if (m_encodeType == 1)
                out(QStringLiteral("end\r\n"));
            else
                out(QStringLiteral("\r\n"));
            // The socket drains before the next part, so memory stays bounded.
            QElapsedTimer still;
            still.start();
            qint64 last = m_socket.bytesToWrite();
            while (m_socket.bytesToWrite() > 4096) {
                if (m_abort)
                    return false;
                if (m_socket.bytesToWrite() != last) {
                    last = m_socket.bytesToWrite();
                    still.restart();
                }
                if (still.elapsed() >= qint64(m_messageTimeout) * 1000) {
                    recordError(kTimeout);
                    reportFailure();
                    return false;
                }
                QEventLoop loop;
                QTimer::singleShot(10, &loop, &QEventLoop::quit);
                loop.exec();
            }
        }
        if (m_encodeType == 0)
            out(QStringLiteral("--") + boundary + QStringLiteral("--\r\n"));
    }
    return true;
}
