// POP3 before SMTP: dovecot with and without STLS, then SMTP; scripted POP3 peers.
#include "tests/common/MailFixture.h"
#include "tests/support/MailPeers.h"
#include "tests/support/TestEnv.h"
#include "tests/support/SlapdServer.h"

#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QThread>

using namespace vts::test;
using namespace mailtest;

namespace {

// Checks that a mail send with POP authentication switched on logs in to the POP3 server first and
// goes on to SMTP once that login has succeeded. popMail builds the mail object, the tests put a
// Dovecot server, a script or a silent socket behind its POP3 port, and Send() reports through the
// Events lists, which are compared with what the peers recorded. The POP3 port is set on the
// class, not on one mail object, so it outlives a test; the fixture therefore puts 110 back after
// each one.
struct Pop3Case : ::testing::Test {
    void TearDown() override { clsSendMail::setPop3Port(110); }
};

std::unique_ptr<clsSendMail> popMail(Events& ev, int smtpPort, int popPort)
{
    auto m = makeMail(ev, smtpPort);
    m->setUsername(QStringLiteral("taker"));
    m->setPassword(QStringLiteral("pop-secret"));
    // Has to follow the two setters above: a user name and password switch SMTP authentication on
    // by themselves, as EhloWithAuthLogin asserts, and here the login belongs to POP3 alone.
    m->setUseAuthentication(false);
    m->setUsePopAuthentication(true);
    m->setPOP3Host(QStringLiteral("127.0.0.1"));
    clsSendMail::setPop3Port(uint16_t(popPort));
    return m;
}

} // namespace

TEST_F(Pop3Case, DovecotLoginThenSmtp)
{
    Dovecot pop;
    VTS_REQUIRE_PEER(pop.start(QStringLiteral("taker"), QStringLiteral("pop-secret")), pop.error());
    SmtpServer smtp;
    VTS_REQUIRE_PEER(smtp.start(), smtp.error());
    Events ev;
    auto m = popMail(ev, smtp.port(), pop.port());
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString() << pop.log().toStdString();
    const qsizetype popOk = ev.status.indexOf(QStringLiteral("POP3 Authentication Successful..."));
    const qsizetype smtpAt = ev.status.indexOf(QStringLiteral("Connecting to SMTP Server (127.0.0.1)..."));
    // indexOf gives -1 for a missing text, so this check is needed as well: with popOk at -1 the
    // order check below would pass although no POP3 login was reported.
    EXPECT_GE(popOk, 0);
    EXPECT_GT(smtpAt, popOk);
    EXPECT_TRUE(pop.log().contains(QStringLiteral("Login: user=<taker>")));
    EXPECT_EQ(smtp.messages().size(), 1);
}

TEST_F(Pop3Case, DovecotWithStlsUpgradesBeforeUser)
{
    TestCA ca;
    VTS_REQUIRE_PEER(ca.make(), ca.error());
    Dovecot pop;
    VTS_REQUIRE_PEER(pop.start(QStringLiteral("taker"), QStringLiteral("pop-secret"), ca.certFile(), ca.keyFile()), pop.error());
    SmtpServer smtp;
    VTS_REQUIRE_PEER(smtp.start(), smtp.error());
    // The relay sits between the mail object and Dovecot and records the bytes as they cross the
    // wire. After the TLS handshake these are ciphertext, so a readable USER or password in the
    // record would mean it was sent in clear.
    RecordingRelay relay;
    ASSERT_TRUE(relay.start(pop.port()));
    Events ev;
    auto m = popMail(ev, smtp.port(), relay.port());
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // The test authority has to be handed to the mail object, because the default configuration
    // does not know it; the next test leaves this out and the handshake fails.
    c.setCaCertificates(QSslCertificate::fromPath(ca.caFile()));
    m->setSslConfiguration(c);
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString() << pop.log().toStdString();
    const QByteArray client = relay.fromClient();
    EXPECT_TRUE(client.startsWith("CAPA\r\nSTLS\r\n")) << client.left(40).toStdString();
    EXPECT_FALSE(client.contains("USER"));
    EXPECT_FALSE(client.contains("pop-secret"));
    const QString log = pop.log();
    EXPECT_TRUE(log.contains(QStringLiteral("Login: user=<taker>")));
    EXPECT_TRUE(log.contains(QStringLiteral("TLS"))) << log.toStdString();
    EXPECT_EQ(smtp.messages().size(), 1);
}

TEST_F(Pop3Case, StlsWithUnknownAuthoritySendsNoLogin)
{
    TestCA ca;
    VTS_REQUIRE_PEER(ca.make(), ca.error());
    Dovecot pop;
    VTS_REQUIRE_PEER(pop.start(QStringLiteral("taker"), QStringLiteral("pop-secret"), ca.certFile(), ca.keyFile()), pop.error());
    RecordingRelay relay;
    ASSERT_TRUE(relay.start(pop.port()));
    Events ev;
    // No SMTP server is started for this port: the send has to end in the POP3 stage, before the
    // port matters.
    auto m = popMail(ev, freeLoopbackPort(), relay.port());
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    // Comparing the whole list also proves that the failure is reported once, not again by a later
    // stage.
    EXPECT_EQ(ev.failed, QStringList{QStringLiteral("TLS negotiation failed\r\n")});
    EXPECT_TRUE(relay.fromClient().startsWith("CAPA\r\nSTLS\r\n"));
    EXPECT_FALSE(relay.fromClient().contains("USER"));
    EXPECT_FALSE(relay.fromClient().contains("pop-secret"));
}

TEST_F(Pop3Case, DovecotRefusesWrongPassword)
{
    Dovecot pop;
    // The server is given "other" while popMail sends "pop-secret", so the account exists and the
    // password alone is wrong.
    VTS_REQUIRE_PEER(pop.start(QStringLiteral("taker"), QStringLiteral("other")), pop.error());
    SmtpServer smtp;
    VTS_REQUIRE_PEER(smtp.start(), smtp.error());
    Events ev;
    auto m = popMail(ev, smtp.port(), pop.port());
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_TRUE(ev.failed[0].startsWith(QStringLiteral("-ERR"))) << ev.failed[0].toStdString();
    EXPECT_TRUE(smtp.messages().isEmpty());
}

TEST_F(Pop3Case, ScriptedServerGetsCapaUserPassQuitThenSmtpStarts)
{
    ScriptedTcpPeer pop;
    ASSERT_TRUE(pop.start([](PeerConn& c) {
        c.send("+OK ready\r\n");
        c.readLine();
        // The capability list has no STLS line, so the client stays in clear and continues with
        // USER. The lone "." ends this multi-line reply.
        c.send("+OK\r\nUSER\r\nUIDL\r\n.\r\n");
        c.readLine();
        c.send("+OK\r\n");
        c.readLine();
        c.send("+OK\r\n");
        c.readLine();
        c.send("+OK bye\r\n");
    }));
    ScriptedTcpPeer smtp;
    // One reply for each step: greeting, HELO, MAIL FROM, RCPT TO, then 354 for DATA, 250 for the
    // text and 221 for QUIT.
    ASSERT_TRUE(smtp.start([](PeerConn& c) { c.send("220 hi\r\n"); c.readLine(); c.send("250 ok\r\n"); c.readLine(); c.send("250 ok\r\n");
                                             c.readLine(); c.send("250 ok\r\n"); c.readLine(); c.send("354 go\r\n"); c.readData();
                                             c.send("250 ok\r\n"); c.readLine(); c.send("221 bye\r\n"); }));
    Events ev;
    auto m = popMail(ev, smtp.port(), pop.port());
    m->Send();
    EXPECT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    QDeadlineTimer t(vts::test::waitLimitMs());
    // Send() may return before the script has recorded the last line, so the test polls until QUIT
    // is there or the time limit passes.
    while (!t.hasExpired() && !pop.received().endsWith("QUIT\r\n"))
        QThread::msleep(10);
    EXPECT_EQ(pop.received(), QByteArray("CAPA\r\nUSER taker\r\nPASS pop-secret\r\nQUIT\r\n"));
}

TEST_F(Pop3Case, ScriptedErrorReplyFails)
{
    ScriptedTcpPeer pop;
    ASSERT_TRUE(pop.start([](PeerConn& c) {
        c.send("+OK ready\r\n");
        c.readLine();
        c.send("-ERR unknown command\r\n");   // no CAPA: the login goes on
        c.readLine();
        c.send("-ERR no such mailbox\r\n");
    }));
    Events ev;
    auto m = popMail(ev, freeLoopbackPort(), pop.port());
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    // The failure text is the server's line with its own CR LF, followed by one more CR LF.
    EXPECT_EQ(ev.failed[0], QStringLiteral("-ERR no such mailbox\r\n\r\n"));
    EXPECT_FALSE(ev.status.contains(QStringLiteral("POP3 Authentication Successful...")));
}

TEST_F(Pop3Case, SilentServerTimesOut)
{
    SilentServer pop;
    ASSERT_TRUE(pop.isListening());
    Events ev;
    auto m = popMail(ev, freeLoopbackPort(), pop.port());
    m->setConnectTimeout(1);
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_EQ(ev.failed[0], QStringLiteral("Timeout occurred: The POP3 Host did not respond\r\n"));
    EXPECT_FALSE(ev.status.contains(QStringLiteral("POP3 Authentication Successful...")));
}

TEST_F(Pop3Case, EmptyHostFails)
{
    Events ev;
    auto m = popMail(ev, freeLoopbackPort(), freeLoopbackPort());
    m->setPOP3Host(QString());
    m->Send();
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_EQ(ev.failed[0], QStringLiteral("Invalid or Missing POP3 Host Name\r\n"));
    // The status line with the empty brackets shows that the missing host is noticed when the POP3
    // stage begins, not refused beforehand as a pending error.
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Connecting to POP3 Server ()...")));
}
