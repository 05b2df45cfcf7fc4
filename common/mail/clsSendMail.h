#pragma once
// The suite's mail sender: one message (or, after Connect, several over one
// connection) to an SMTP server, optionally after a POP3 login and with AUTH LOGIN,
// as plain text or HTML with attachments. Settings come from table admin when the
// object is made; addresses are checked as they are assigned; the outcome arrives as
// the four signals. Every wait runs a local event loop, so windows stay responsive.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <cstdint>

class VLDatabase;

class clsSendMail : public QObject {
    Q_OBJECT
public:
    // With a database, the server settings of admin are read; the time-zone offset of
    // the Date header is taken from the zone (the system's by default) once, now.
    explicit clsSendMail(VLDatabase* vldb = nullptr, QObject* parent = nullptr);
    clsSendMail(VLDatabase* vldb, const QTimeZone& zone, QObject* parent = nullptr);
    ~clsSendMail() override;

    // ---- properties ----
    QString SMTPHost() const { return m_smtpHost; }
    void setSMTPHost(const QString& v);
    int32_t SMTPPort() const { return m_smtpPort; }
    void setSMTPPort(int32_t v);
    QString Username() const { return m_username; }
    void setUsername(const QString& v);
    QString Password() const { return m_password; }
    void setPassword(const QString& v) { m_password = v; }
    bool UseAuthentication() const { return m_useAuth; }
    void setUseAuthentication(bool v) { m_useAuth = v; }
    bool UsePopAuthentication() const { return m_usePop; }
    void setUsePopAuthentication(bool v);
    QString POP3Host() const { return m_pop3Host; }
    void setPOP3Host(const QString& v);
    int32_t SMTPHostValidation() const { return m_hostValidation; }
    void setSMTPHostValidation(int32_t v);
    QString from() const { return m_from; }
    void setFrom(const QString& v);
    QString FromDisplayName() const { return m_fromName; }
    void setFromDisplayName(const QString& v);
    QString Recipient() const { return joined(m_to); }
    void setRecipient(const QString& v);
    QString RecipientDisplayName() const { return joined(m_toNames); }
    void setRecipientDisplayName(const QString& v) { m_toNames = cleanList(v); }
    QString CcRecipient() const { return joined(m_cc); }
    void setCcRecipient(const QString& v);
    QString CcDisplayName() const { return joined(m_ccNames); }
    void setCcDisplayName(const QString& v) { m_ccNames = cleanList(v); }
    QString BccRecipient() const { return joined(m_bcc); }
    void setBccRecipient(const QString& v);
    QString ReplyToAddress() const { return m_replyTo; }
    void setReplyToAddress(const QString& v);
    QString subject() const { return m_subject; }
    void setSubject(const QString& v) { m_subject = v; }
    QString Message() const { return m_message; }
    void setMessage(const QString& v);
    QString Attachment() const { return joined(m_attachPaths); }
    void setAttachment(const QString& v);
    bool AsHTML() const { return m_asHtml; }
    void setAsHTML(bool v) { m_asHtml = v; }
    QString ContentBase() const { return m_contentBase; }
    void setContentBase(const QString& v);
    int32_t EncodeType() const { return m_encodeType; }
    void setEncodeType(int32_t v) { m_encodeType = v; }
    int32_t Priority() const { return m_priority; }
    void setPriority(int32_t v);
    bool Receipt() const { return m_receipt; }
    void setReceipt(bool v) { m_receipt = v; }
    QString Delimiter() const { return m_delimiter; }
    void setDelimiter(const QString& v) { m_delimiter = v.left(1); }
    int32_t EmailAddressValidation() const { return m_addressValidation; }
    void setEmailAddressValidation(int32_t v) { m_addressValidation = v; }
    int32_t MaxRecipients() const { return m_maxRecipients; }
    void setMaxRecipients(int32_t v) { m_maxRecipients = absolute(v); }
    int32_t ConnectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(int32_t v);
    int32_t ConnectRetry() const { return m_connectRetry; }
    void setConnectRetry(int32_t v);
    int32_t MessageTimeout() const { return m_messageTimeout; }
    void setMessageTimeout(int32_t v) { m_messageTimeout = absolute(v); }
    bool PersistentSettings() const { return m_persistent; }
    void setPersistentSettings(bool v) { m_persistent = v; }

    // ---- methods ----
    void Send();
    bool Connect();
    void Disconnect();
    void Shutdown() {}
    QString MXQuery(const QString& IPDomain);
    bool IsValidEmailAddress(const QString& AddressString);
    QString GetIPAddress(QString& sHostName);
    QString GetIPHost();
    bool Ping(QString& host, QString& RoundTripTime, QString& DataSize, bool& DataMatch);
    QString GetContentType(const QString& strFile, const QString& strDefault);
    QString DecodeBase64String(const QString& str2Decode);

    // The errors pending now, in order (what the next failure report would deliver).
    QStringList pendingErrors() const { return m_errors; }
    // The trust of the TLS upgrades (STARTTLS, STLS); the system's authorities by default.
    void setSslConfiguration(const QSslConfiguration& c) { m_ssl = c; }
    // The POP3 server's port for this process (110 unless a test moves it).
    static void setPop3Port(uint16_t port);

Q_SIGNALS:
    void SendSuccesful();
    void SendFailed(const QString& Explanation);
    void Status(const QString& text);
    void Progress(int32_t PercentComplete);

private:
    enum class Pop { Greeting, Capa, Stls, User, Pass, Quit, Done };

    void init(VLDatabase* vldb);
    static int32_t absolute(int32_t v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }
    QString joined(const QStringList& l) const { return l.join(m_delimiter); }
    QStringList cleanList(const QString& v) const;
    void checkAddressList(const QString& value, const QStringList& entries, const QString& error);
    bool IsValidDomain(const QString& text);
    static bool IsIPv4Literal(const QString& text);
    bool hostPasses(const QString& host);
    void setHostProperty(QString& target, const QString& v, const QString& error);

    void recordError(const QString& text);
    void withdrawError(const QString& text);
    void reportFailure();

    bool wait(const bool& flag, int seconds, bool report);
    void letEventsRun();
    void closeConnection();
    bool connectProcedure();
    bool pop3Leg();
    bool upgradeTls();
    bool ehloOrHelo();
    void sendLine(const QString& line, bool expectsReply = true);
    void sendData(const QByteArray& bytes);
    bool sendMessageText(const QString& body, const QList<bool>& embedded);
    int64_t estimateSize() const;

    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError);
    void onBytesWritten(qint64 n);
    void handleReply(const QString& text);
    void handlePop3Reply(const QString& text);

    QString m_smtpHost, m_pop3Host, m_username, m_password, m_from, m_fromName, m_replyTo, m_subject, m_message,
        m_contentBase, m_priorityWord, m_delimiter = QStringLiteral(",");
    int32_t m_smtpPort = 0, m_hostValidation = 0, m_encodeType = 0, m_priority = 3, m_addressValidation = 1,
            m_maxRecipients = 10000, m_connectTimeout = 40, m_connectRetry = 4, m_messageTimeout = 60;
    bool m_useAuth = false, m_usePop = false, m_asHtml = true, m_receipt = false, m_persistent = false;
    bool m_hostFromMx = false;
    QStringList m_to, m_toNames, m_cc, m_ccNames, m_bcc;
    QStringList m_attachPaths, m_attachNames;
    int64_t m_attachSize = 0, m_attachNameLength = 0;
    bool m_8bit = false;
    QStringList m_errors;
    QTimeZone m_zone;
    QString m_zoneOffset;

    QSslSocket m_socket;
    QSslConfiguration m_ssl;
    QByteArray m_inbox;          // bytes not yet read as lines
    QStringList m_replyLines;    // lines of the reply being read
    QStringList m_replies;       // whole replies not yet handled
    int m_repliesDue = 0;        // replies the commands sent so far may still handle
    bool m_pop3Mode = false, m_capaList = false;
    bool m_connected = false, m_replyOK = false, m_dataGoAhead = false, m_loginOffered = false,
         m_loginAccepted = false, m_popDone = false, m_abort = false, m_failureReported = false, m_keepOpen = false,
         m_sendProgressSeen = false, m_tlsOffered = false, m_stlsOffered = false, m_encrypted = false,
         m_tlsFailed = false, m_popAdvance = false;
    Pop m_popStep = Pop::Greeting;
    int64_t m_bytesSent = 0, m_bytesInSocket = 0, m_estimate = 0;
    int m_lastPercent = -1;
    bool m_busy = false, m_closing = false, m_inAuth = false;
};
