// The SMTP conversation against aiosmtpd behind a recording relay, and against
// scripted peers.
#include "tests/common/MailFixture.h"
#include "tests/support/MailPeers.h"
#include "tests/support/TestEnv.h"
#include "tests/support/SlapdServer.h"

#include "common/mail/modMXQuery.h"
#include "platform/VB.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>

using namespace vts::test;
using namespace mailtest;

namespace {

// Checks what the mail object says to an SMTP server and how it reacts to the answers. In the
// first group a real server runs behind a recording relay: commands() reduces the recorded bytes
// to the command lines, and parseWithPython reads the delivered message back with a separate
// parser. In the second group scripted or silent peers give answers that a real server seldom
// gives, such as split replies, refusals and no greeting. Send() reports through the Events lists.
// Where QUIT is the last line expected from a scripted peer, the test polls for it before
// comparing, because Send() may return earlier.
QByteArray b64(const char* s)
{
    return QByteArray(s).toBase64();
}

// The lines the client sent, without the message text between DATA and ".".
QList<QByteArray> commands(const QByteArray& client)
{
    QList<QByteArray> out;
    bool inData = false;
    for (const QByteArray& l : client.split('\n')) {
        // split() leaves an empty piece after the final LF, which is not a command. A blank line
        // from the client still holds its CR at this point.
        if (l.isEmpty())
            continue;
        const QByteArray line = l.endsWith('\r') ? l.chopped(1) : l;
        if (inData) {
            // The closing "." is kept in the list, so a complete message shows up as "DATA"
            // followed by ".". A text line that starts with a dot has it doubled, so a lone dot
            // cannot come from the text.
            if (line == ".")
                inData = false, out << line;
            continue;
        }
        out << line;
        if (line == "DATA")
            inData = true;
    }
    return out;
}

struct SmtpPeer {
    SmtpServer server;
    RecordingRelay relay;
    // The mail object connects to the relay's port, not the server's. The relay needs the server's
    // port, so it starts second, and not at all if the server failed.
    bool start(const SmtpServer::Options& o = {}) { return server.start(o) && relay.start(server.port()); }
};

} // namespace

TEST(SmtpConversation, HeloWithoutAuthentication)
{
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start(), peer.server.error());
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(ev.failed.isEmpty());
    // Without a login the greeting is HELO; the tests with a user name expect EHLO, since the
    // server's list of extensions is needed then.
    const QList<QByteArray> expected{"HELO example.com", "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>",
                                     "DATA", ".", "QUIT"};
    EXPECT_EQ(commands(peer.relay.fromClient()), expected);
    EXPECT_TRUE(peer.relay.fromServer().startsWith("220 "));
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Transmission Complete...")));
    EXPECT_EQ(ev.progress.last(), 100);
    const QList<QByteArray> msgs = peer.server.messages();
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject j = parseWithPython(msgs[0]);
    EXPECT_EQ(j["subject"].toString(), QStringLiteral("Test subject"));
    EXPECT_EQ(j["to"].toString(), QStringLiteral("\"rcpt@example.com\" <rcpt@example.com>"));
    EXPECT_EQ(j["from"].toString(), QStringLiteral("Rizode <sender@example.com>"));
    EXPECT_EQ(j["defects"].toInt(), 0);
    // The text was set without a line end; the message closes it with CR LF.
    EXPECT_EQ(j["parts"].toArray()[0].toObject()["text"].toString(), QStringLiteral("Hello there.\r\n"));
    // The Message-ID has 17 digits, a dot, 20 letters or digits from a set without 9, and a host
    // part that contains no "@", "<" or ">".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<\\d{17}\\.[A-Za-z0-8]{20}@[^<>@]+>$"))
                    .match(j["message-id"].toString()).hasMatch())
        << j["message-id"].toString().toStdString();
}

TEST(SmtpConversation, EhloWithAuthLogin)
{
    SmtpPeer peer;
    // The two empty fields are the certificate and key files, so this server offers no STARTTLS
    // and the login is readable in the relay's record.
    VTS_REQUIRE_PEER(peer.start({QStringLiteral("mailer"), QStringLiteral("s3cret"), {}, {}}), peer.server.error());
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    m->setUsername(QStringLiteral("mailer"));
    m->setPassword(QStringLiteral("s3cret"));
    // Setting the user name and password is enough to switch authentication on; makeMail alone
    // leaves it off, as the HELO test shows.
    ASSERT_TRUE(m->UseAuthentication());
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString() << peer.relay.fromServer().toStdString()
                               << peer.relay.fromClient().toStdString();
    const QList<QByteArray> expected{"EHLO example.com", "AUTH LOGIN", b64("mailer"), b64("s3cret"),
                                     "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>", "DATA", ".", "QUIT"};
    EXPECT_EQ(commands(peer.relay.fromClient()), expected);
    EXPECT_TRUE(peer.relay.fromServer().contains("235 ")) << peer.relay.fromServer().toStdString() << peer.relay.fromClient().toStdString();
    EXPECT_EQ(peer.server.authLog(), QStringLiteral("LOGIN mailer ok\n"));
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Host Login OK!")));
    // The status texts are shown to the user, so the password must not turn up in them at any
    // step.
    for (const QString& s : ev.status)
        EXPECT_FALSE(s.contains(QStringLiteral("s3cret")));
}

TEST(SmtpConversation, StartTlsWithTrustedAuthorityThenAuth)
{
    TestCA ca;
    VTS_REQUIRE_PEER(ca.make(), ca.error());
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start({QStringLiteral("mailer"), QStringLiteral("s3cret"), ca.certFile(), ca.keyFile()}),
                     peer.server.error());
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // Makes the test authority known to this mail object alone. Without it the handshake fails, as
    // the next test shows.
    c.setCaCertificates(QSslCertificate::fromPath(ca.caFile()));
    m->setSslConfiguration(c);
    m->setUsername(QStringLiteral("mailer"));
    m->setPassword(QStringLiteral("s3cret"));
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    const QByteArray client = peer.relay.fromClient();
    // The relay passes bytes through without decrypting them. After STARTTLS it records
    // ciphertext, so these two lines are the whole readable part of the conversation.
    EXPECT_TRUE(client.startsWith("EHLO example.com\r\nSTARTTLS\r\n")) << client.left(80).toStdString();
    // Nothing of the login or the envelope travels in clear.
    EXPECT_FALSE(client.contains("AUTH"));
    EXPECT_FALSE(client.contains(b64("s3cret")));
    EXPECT_FALSE(client.contains("MAIL FROM"));
    EXPECT_EQ(peer.server.authLog(), QStringLiteral("LOGIN mailer ok\n"));
    EXPECT_EQ(peer.server.messages().size(), 1);
}

TEST(SmtpConversation, StartTlsWithUnknownAuthorityFailsBeforeAuth)
{
    TestCA ca;
    VTS_REQUIRE_PEER(ca.make(), ca.error());
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start({QStringLiteral("mailer"), QStringLiteral("s3cret"), ca.certFile(), ca.keyFile()}),
                     peer.server.error());
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    // No SSL configuration is set here, so the server's certificate comes from an authority that
    // the defaults do not know.
    m->setUsername(QStringLiteral("mailer"));
    m->setPassword(QStringLiteral("s3cret"));
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_EQ(ev.failed[0], QStringLiteral("TLS negotiation failed\r\n"));
    const QByteArray client = peer.relay.fromClient();
    EXPECT_TRUE(client.startsWith("EHLO example.com\r\nSTARTTLS\r\n"));
    EXPECT_FALSE(client.contains("AUTH"));
    EXPECT_FALSE(client.contains(b64("s3cret")));
    // The checks on the relay show what was sent, those on the server what arrived: neither a
    // login nor a message may follow the failed handshake, not even in clear.
    EXPECT_TRUE(peer.server.authLog().isEmpty());
    EXPECT_TRUE(peer.server.messages().isEmpty());
}

TEST(SmtpConversation, ConnectThenTwoSendsShareOneSession)
{
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start(), peer.server.error());
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    // An explicit Connect() makes the session the caller's. Send() then leaves it open, and QUIT
    // goes out when Disconnect() is called.
    ASSERT_TRUE(m->Connect());
    m->Send();
    m->setSubject(QStringLiteral("Second"));
    m->Send();
    EXPECT_EQ(ev.succeeded, 2) << ev.failed.join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(peer.relay.fromClient().contains("QUIT"));
    m->Disconnect();
    // HELO appears once; the second message starts straight at MAIL FROM on the same connection.
    const QList<QByteArray> expected{"HELO example.com", "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>",
                                     "DATA", ".", "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>",
                                     "DATA", ".", "QUIT"};
    QDeadlineTimer t(vts::test::waitLimitMs());
    while (!t.hasExpired() && !peer.relay.fromClient().endsWith("QUIT\r\n"))
        QThread::msleep(10);
    EXPECT_EQ(commands(peer.relay.fromClient()), expected);
    EXPECT_EQ(peer.relay.connections(), 1);
    const QList<QByteArray> msgs = peer.server.messages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(parseWithPython(msgs[1])["subject"].toString(), QStringLiteral("Second"));
}

TEST(SmtpConversation, RecipientsHeadersAttachmentAndStuffedLine)
{
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start(), peer.server.error());
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/results.bin");
    // 3145745 bytes, two more than a multiple of 3, so a base64 encoding of it ends in one padding
    // sign. The random content covers all byte values, including those that would break a text
    // transfer.
    QByteArray data(3 * 1024 * 1024 + 17, '\0');
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    {
        // The braces matter: leaving them closes the file, so its content is on disk before Send()
        // reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    m->setRecipient(QStringLiteral("a@example.com,b@example.com"));
    // One name for two recipients: it goes to the first address, and the second is shown with its
    // own address as the name.
    m->setRecipientDisplayName(QStringLiteral("Anna Ödegaard"));
    m->setCcRecipient(QStringLiteral("c@example.com"));
    m->setBccRecipient(QStringLiteral("hidden@example.com"));
    m->setReplyToAddress(QStringLiteral("reply@example.com"));
    m->setSubject(QStringLiteral("Résultats de l'examen: très bien, Ödegaard, ça va? Oui, c'est ça!"));
    m->setMessage(QStringLiteral("First line\r\n.hidden dot\r\nlast"));
    m->setPriority(1);
    m->setAttachment(path);
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    const QByteArray client = peer.relay.fromClient();
    // The envelope lists To, Cc and Bcc in this order. The hidden recipient has to be named here,
    // or it would get no copy, but must not appear in a header, which is checked below.
    EXPECT_TRUE(client.contains("RCPT TO: <a@example.com>\r\nRCPT TO: <b@example.com>\r\nRCPT TO: <c@example.com>\r\n"
                                "RCPT TO: <hidden@example.com>\r\n"));
    // On the wire the leading dot is doubled; the server removes the extra one, so the parsed text
    // further down has a single dot again.
    EXPECT_TRUE(client.contains("\r\n..hidden dot\r\n"));
    EXPECT_TRUE(client.contains("To: =?ISO-8859-1?B?"));
    // The subject is longer than 42 characters: two encoded words on two lines.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Subject: =\\?ISO-8859-1\\?B\\?[A-Za-z0-9+/=]+\\?=\r\n\t=\\?ISO-8859-1\\?B\\?[A-Za-z0-9+/=]+\\?=\r\n"))
                    .match(QString::fromLatin1(client)).hasMatch());
    EXPECT_TRUE(client.contains(", \r\n\t\"b@example.com\" <b@example.com>\r\n"));
    EXPECT_FALSE(client.contains("hidden@example.com\" <"));
    const QList<QByteArray> msgs = peer.server.messages();
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject j = parseWithPython(msgs[0]);
    EXPECT_EQ(j["subject"].toString(), QStringLiteral("Résultats de l'examen: très bien, Ödegaard, ça va? Oui, c'est ça!"));
    EXPECT_EQ(j["to"].toString(), QStringLiteral("Anna Ödegaard <a@example.com>, \"b@example.com\" <b@example.com>"));
    EXPECT_EQ(j["cc"].toString(), QStringLiteral("\"c@example.com\" <c@example.com>"));
    EXPECT_EQ(j["reply-to"].toString(), QStringLiteral("reply@example.com"));
    EXPECT_EQ(j["x-priority"].toString(), QStringLiteral("1"));
    EXPECT_EQ(j["x-msmail-priority"].toString(), QStringLiteral("High"));
    EXPECT_EQ(j["content-type"].toString(), QStringLiteral("multipart/mixed"));
    const QJsonArray parts = j["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()["text"].toString(), QStringLiteral("First line\r\n.hidden dot\r\nlast\r\n"));
    const QJsonObject att = parts[1].toObject();
    EXPECT_EQ(att["filename"].toString(), QStringLiteral("results.bin"));
    EXPECT_EQ(att["len"].toInt(), data.size());
    // Comparing length and hash proves that the attachment arrived byte for byte without carrying
    // three megabytes through the parser's output.
    EXPECT_EQ(att["sha"].toString(), QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(ev.progress.last(), 100);
    // A message of this size has to report its progress along the way, not just the final 100.
    EXPECT_GT(ev.progress.size(), 3);
}

TEST(SmtpConversation, EmbeddedImageGoesAsRelatedPart)
{
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start(), peer.server.error());
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Logo.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly: 8 bytes of PNG signature and 12 of filler make 20.
    f.write(QByteArray("\x89PNG\r\n\x1a\n-not-really-", 20));
    f.close();
    Events ev;
    auto m = makeMail(ev, peer.relay.port());
    m->setAsHTML(true);
    // The file name occurs twice, in the visible text in lower case and in the src attribute with
    // its full path. Just the second may be turned into a "cid:" reference; the paragraph has to
    // arrive unchanged.
    m->setMessage(QStringLiteral("<html><body><p>logo.png is ours</p><img src=\"") + path + QStringLiteral("\"></body></html>"));
    m->setAttachment(path);
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Sending Embedded File, Logo.png...")));
    const QJsonObject j = parseWithPython(peer.server.messages().value(0));
    EXPECT_EQ(j["content-type"].toString(), QStringLiteral("multipart/related"));
    const QJsonArray parts = j["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()["type"].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(parts[0].toObject()["text"].toString(),
              QStringLiteral("<html><body><p>logo.png is ours</p><img src=\"cid:Logo.png\"></body></html>\r\n"));
    EXPECT_EQ(parts[1].toObject()["cid"].toString(), QStringLiteral("<Logo.png>"));
    EXPECT_EQ(parts[1].toObject()["type"].toString(), QStringLiteral("image/png"));
}

TEST(SmtpConversation, MxFallbackDeliversWithoutLogin)
{
    Dnsmasq dns;
    // The name server answers for example.test with the mail host localhost at preference 10, so
    // the lookup leads back to this machine.
    VTS_REQUIRE_PEER(dns.start({QStringLiteral("--mx-host=example.test,localhost,10")}), dns.error());
    SmtpPeer peer;
    VTS_REQUIRE_PEER(peer.start({QStringLiteral("mailer"), QStringLiteral("s3cret"), {}, {}}), peer.server.error());
    QTemporaryDir dir;
    QFile conf(dir.path() + QStringLiteral("/resolv.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The lookup takes both the server's address and the domain to ask for from this file. The
    // port cannot be given here and is set separately below.
    conf.write("nameserver 127.0.0.1\ndomain example.test\n");
    conf.close();
    modMXQuery::setResolvConfPath(conf.fileName());
    modMXQuery::setServerPort(uint16_t(dns.port()));
    Events ev;
    // The empty host makes Send() look up the mail host. The relay's port stays in force, so the
    // host found is contacted there and not on port 25.
    auto m = makeMail(ev, peer.relay.port(), QString());
    m->setUsername(QStringLiteral("mailer"));
    m->setPassword(QStringLiteral("s3cret"));
    m->Send();
    // Path and port hold for the whole process. They are restored before the ASSERT, which would
    // otherwise leave them changed for later tests when it fails.
    modMXQuery::setResolvConfPath(QStringLiteral("/etc/resolv.conf"));
    modMXQuery::setServerPort(53);
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    // The host that the lookup found is kept as the object's SMTP host.
    EXPECT_EQ(m->SMTPHost(), QStringLiteral("localhost"));
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Performing MX Query")));
    // A user name and password are set, but they belong to a configured server and must not go to
    // a host found through DNS.
    EXPECT_FALSE(peer.relay.fromClient().contains("AUTH"));
    EXPECT_TRUE(peer.server.authLog().isEmpty());
    EXPECT_EQ(peer.server.messages().size(), 1);
}

// ---- scripted peers ----

TEST(SmtpScripted, MultiLineRepliesWholeAndByteByByteAndTwoInOneChunk)
{
    ScriptedTcpPeer peer;
    ASSERT_TRUE(peer.start([](PeerConn& c) {
        // A "-" after the code says that more lines follow, a space marks the last one. Answering
        // the first line at once would put the client a step ahead of the server.
        c.send("220-mail.example.test\r\n220-second line\r\n220 ready\r\n");
        c.readLine();   // EHLO
        // Sent one byte at a time, the reply can be cut at any place, even inside the code or
        // between CR and LF. The client has to collect it until the last line is complete.
        c.sendBytewise("250-mail.example.test\r\n250-SIZE 1000000\r\n250 HELP\r\n");
        c.readLine();   // MAIL FROM
        c.send("250 sender ok\r\n");
        c.readLine();   // RCPT TO
        c.send("250 rcpt ok\r\n354 go ahead\r\n");   // the second waits for DATA
        c.readLine();   // DATA
        c.readData();
        c.send("250 queued\r\n");
        c.readLine();   // QUIT
        c.send("221 bye\r\n");
    }));
    Events ev;
    auto m = makeMail(ev, peer.port());
    // Authentication is on without a user name, so the client opens with EHLO. The reply lists no
    // AUTH, and the send continues without a login.
    m->setUseAuthentication(true);
    m->Send();
    EXPECT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Login Not Supported by Host, Continuing...")));
    QDeadlineTimer t(vts::test::waitLimitMs());
    while (!t.hasExpired() && peer.connections() == 1 && !peer.received().endsWith("QUIT\r\n"))
        QThread::msleep(10);
    const QList<QByteArray> expected{"EHLO example.com", "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>",
                                     "DATA", ".", "QUIT"};
    EXPECT_EQ(commands(peer.received()), expected);
}

TEST(SmtpScripted, RefusedRecipientFailsOnceThenQuits)
{
    ScriptedTcpPeer peer;
    ASSERT_TRUE(peer.start([](PeerConn& c) {
        c.send("220 hi\r\n");
        c.readLine();
        c.send("250 hello\r\n");
        c.readLine();
        c.send("250 ok\r\n");
        c.readLine();
        c.send("550 5.1.1 no such user\r\n");
        // The 221 is sent just for QUIT, so a client that went on with DATA after the refusal
        // would get no answer.
        if (c.readLine() == "QUIT\r\n")
            c.send("221 bye\r\n");
    }));
    Events ev;
    auto m = makeMail(ev, peer.port());
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    // The server's line is passed on with its code and its own CR LF, followed by another CR LF.
    EXPECT_EQ(ev.failed[0], QStringLiteral("550 5.1.1 no such user\r\n\r\n"));
    QDeadlineTimer t(vts::test::waitLimitMs());
    while (!t.hasExpired() && !peer.received().endsWith("QUIT\r\n"))
        QThread::msleep(10);
    const QList<QByteArray> expected{"HELO example.com", "MAIL FROM: <sender@example.com>", "RCPT TO: <rcpt@example.com>",
                                     "QUIT"};
    EXPECT_EQ(commands(peer.received()), expected);
    // A refusal by the server belongs to that one attempt; left pending, it would block the next
    // Send().
    EXPECT_TRUE(m->pendingErrors().isEmpty());
}

TEST(SmtpScripted, NoGreetingTimesOut)
{
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    Events ev;
    auto m = makeMail(ev, silent.port());
    m->setConnectTimeout(1);
    QElapsedTimer t;
    t.start();
    m->Send();
    // The limit is one second; 900 ms leaves room for timer tolerance and still shows that the
    // wait was not cut short.
    EXPECT_GE(t.elapsed(), 900);
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_EQ(ev.failed[0], QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n"));
}

TEST(SmtpScripted, WaitsLastTheirFullLengthAcrossMidnight)
{
    struct NearMidnight : vb::Clock {
        // The clock starts 300 ms before midnight, so the two-second wait runs into the next day.
        // A wait based on the time of day alone would see the clock jump back by almost 24 hours.
        QDateTime start = QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 700));
        QElapsedTimer running;
        NearMidnight() { running.start(); }
        QDateTime now() const override { return start.addMSecs(running.elapsed()); }
    };
    vb::setClock(std::make_shared<NearMidnight>());
    SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    Events ev;
    auto m = makeMail(ev, silent.port());
    m->setConnectTimeout(2);
    QElapsedTimer t;
    t.start();
    m->Send();
    // Reset before the checks, so later tests get the real clock back. The elapsed time comes from
    // a timer of its own, which the replaced clock does not affect.
    vb::setClock(nullptr);
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_EQ(ev.failed, QStringList{QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n")});
}

TEST(SmtpScripted, NothingListeningFailsOnceWithTheSocketError)
{
    Events ev;
    auto m = makeMail(ev, freeLoopbackPort());
    m->setConnectRetry(3);
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    // Up to three retries are allowed, yet the caller must hear of one failure, not one for each
    // attempt.
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_TRUE(ev.failed[0].contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << ev.failed[0].toStdString();
}

TEST(SmtpScripted, RefusedLoginFailsWithoutSendingTheMessage)
{
    ScriptedTcpPeer peer;
    ASSERT_TRUE(peer.start([](PeerConn& c) {
        c.send("220 hi\r\n");
        c.readLine();
        // Two methods are offered, LOGIN and PLAIN; the client is expected to choose LOGIN, which
        // sends user name and password as separate lines.
        c.send("250-mail.example.test\r\n250 AUTH LOGIN PLAIN\r\n");
        c.readLine();
        c.send("334 VXNlcm5hbWU6\r\n");
        c.readLine();
        // The second 334 prompt asks for the password; SmallRules decodes the same text.
        c.send("334 UGFzc3dvcmQ6\r\n");
        c.readLine();
        c.send("535 5.7.8 Authentication credentials invalid\r\n");
        if (c.readLine() == "QUIT\r\n")
            c.send("221 bye\r\n");
    }));
    Events ev;
    auto m = makeMail(ev, peer.port());
    m->setUsername(QStringLiteral("mailer"));
    m->setPassword(QStringLiteral("wrong"));
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    // Unlike a refused recipient, a refused login is reported with a fixed text and not with the
    // server's 535 line.
    EXPECT_EQ(ev.failed[0], QStringLiteral("Authentication failed\r\n"));
    QDeadlineTimer t(vts::test::waitLimitMs());
    while (!t.hasExpired() && !peer.received().endsWith("QUIT\r\n"))
        QThread::msleep(10);
    // After the refusal comes QUIT straight away: no MAIL FROM, so the message is not offered
    // without a login.
    const QList<QByteArray> expected{"EHLO example.com", "AUTH LOGIN", b64("mailer"), b64("wrong"), "QUIT"};
    EXPECT_EQ(commands(peer.received()), expected);
}
