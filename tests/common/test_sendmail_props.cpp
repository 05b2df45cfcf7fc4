// The mail object's properties, checks and defaults, and the message text as a
// scripted server receives it.
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/mail/MailText.h"
#include "common/mail/modMXQuery.h"
#include "common/modAuthDirectory.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "tests/common/MailFixture.h"
#include "tests/support/MailPeers.h"
#include "tests/support/TestEnv.h"
#include "tests/support/SuiteDbFixture.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace mailtest;
using vts::test::PeerConn;
using vts::test::ScriptedTcpPeer;

namespace {

// Checks the mail object's setters and the text it sends, without a full SMTP server. A setter
// that rejects its value records an error in pendingErrors(), a later good value for the same
// property removes it, and Send() refuses to start while errors remain, reporting them as one
// text. The message tests send to Sink, which keeps the DATA text for comparison, and FixedClock
// pins the time where the Date header matters. The last test reads the settings from table admin
// on each database engine. The clock and the resolv.conf path are process-wide, so tests that
// change them put them back.
struct FixedClock : vb::Clock {
    QDateTime t;
    explicit FixedClock(QDateTime at) : t(std::move(at)) {}
    QDateTime now() const override { return t; }
};

// With no database there are no stored settings to read, so the object starts with its built-in
// defaults, such as port 25. UTC keeps the result independent of the machine's zone.
std::unique_ptr<clsSendMail> bare()
{
    return std::make_unique<clsSendMail>(nullptr, QTimeZone(QByteArrayLiteral("UTC")));
}

// A server that accepts one message and keeps the DATA text.
struct Sink {
    ScriptedTcpPeer peer;
    QByteArray data;
    bool start()
    {
        // The script captures this, so a Sink must stay where it is, neither moved nor copied, for
        // as long as its peer runs.
        return peer.start([this](PeerConn& c) {
            c.send("220 hi\r\n");
            // readLine() keeps the line end, so a blank line is still "\r\n"; an empty result
            // means that nothing more came, and the loop ends instead of spinning.
            for (QByteArray l = c.readLine(); !l.isEmpty(); l = c.readLine()) {
                if (l.startsWith("DATA")) {
                    c.send("354 go\r\n");
                    // Stored before the closing 250 is sent. Once Send() has that reply, the text
                    // is complete and the test can read it without waiting.
                    data = c.readData();
                    c.send("250 ok\r\n");
                } else if (l.startsWith("QUIT")) {
                    c.send("221 bye\r\n");
                    return;
                } else {
                    // Any other command is accepted, so HELO, MAIL FROM and any number of RCPT TO
                    // lines get through without a script of their own.
                    c.send("250 ok\r\n");
                }
            }
        });
    }
};

} // namespace

TEST(SendMailProperties, PortTimeoutsAndRetries)
{
    auto m = bare();
    EXPECT_EQ(m->SMTPPort(), 25);   // no setting: the standard port, nothing pending
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    m->setSMTPPort(2525);
    // 70000 is above the highest port, 65535: the old value 2525 stays and the error is recorded.
    m->setSMTPPort(70000);
    EXPECT_EQ(m->SMTPPort(), 2525);
    EXPECT_EQ(m->pendingErrors(), QStringList{QStringLiteral("Invalid Remote Port")});
    m->setSMTPPort(-1);
    // A second bad value for the same property does not add the error again, so the list still
    // holds one entry.
    EXPECT_EQ(m->pendingErrors().size(), 1);
    m->setSMTPPort(25);
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    m->setSMTPPort(0);
    // Zero is not an error and reads back as 25, the same result ReadFromAdmin expects for a
    // stored port of 0.
    EXPECT_EQ(m->SMTPPort(), 25);
    // 0, 121 and -5 lie outside the accepted range, so the timeout stays at 40. The 120 set next
    // is the upper limit and is taken.
    for (int v : {0, 121, -5})
        m->setConnectTimeout(v);
    EXPECT_EQ(m->ConnectTimeout(), 40);
    m->setConnectTimeout(120);
    EXPECT_EQ(m->ConnectTimeout(), 120);
    m->setConnectRetry(25);
    EXPECT_EQ(m->ConnectRetry(), 4);
    // A negative number loses its sign here: -30 becomes 30, and for the recipients below -3
    // becomes 3.
    m->setMessageTimeout(-30);
    EXPECT_EQ(m->MessageTimeout(), 30);
    m->setMaxRecipients(-3);
    EXPECT_EQ(m->MaxRecipients(), 3);
}

// The table fixes the limits of the check. The last label needs two or more letters, or "xn--"
// with something after it; a domain of one label fails. For a numeric domain the first number may
// reach 239 but not 240, and 256 is too large. An empty part before the "@" passes, while a second
// "@", a space, a tab, "<" or ">" does not.
TEST(SendMailProperties, AddressChecks)
{
    auto m = bare();
    const struct {
        const char* address;
        bool ok;
    } cases[] = {{"a@b.com", true},          {"a@b.COM", true},         {"a@b.Com", true},       {"@b.com", true},
                 {"a@b.museum", true},       {"a@b.xn--p1ai", true},    {"a@b.travel", true},    {"a@mail.b.de", true},
                 {"a@239.255.255.255", true}, {"a@240.0.0.1", false},   {"a@1.2.3.256", false},  {"a@localhost", false},
                 {"a@b.c", false},           {"a@b.", false},           {"a@b.c1", false},       {"a@", false},
                 {"a b@c.com", false},       {"a<b@c.com", false},      {"a>@c.com", false},     {"a@b@c.com", false},
                 {"abc.com", false},         {"a\tb@c.com", false},     {"a@b.xn--", false}};
    for (const auto& c : cases)
        EXPECT_EQ(m->IsValidEmailAddress(QString::fromLatin1(c.address)), c.ok) << c.address;
}

TEST(SendMailProperties, ListsErrorsAndLineBreaks)
{
    auto m = bare();
    m->setRecipient(QStringLiteral(" a@b.com ,, c@d.org,"));
    // Spaces around the entries and the empty entries between and after the commas are dropped, so
    // four pieces become two addresses.
    EXPECT_EQ(m->Recipient(), QStringLiteral("a@b.com,c@d.org"));
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    m->setRecipient(QStringLiteral("a@b.com,broken"));
    // One bad entry is enough to record the error for the whole list; the next good list clears it
    // again.
    EXPECT_EQ(m->pendingErrors(), QStringList{QStringLiteral("Missing or Invalid Recipient E-mail Address")});
    m->setRecipient(QStringLiteral("a@b.com"));
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    // CR, LF or NUL in an address or a host name records the property's error.
    m->setFrom(QStringLiteral("x@y.com\rRCPT TO:<z@w.com>"));
    m->setCcRecipient(QStringLiteral("c@d.com\nX"));
    m->setBccRecipient(QStringLiteral("e@f.com") + QChar(0));
    m->setSMTPHost(QStringLiteral("mail.example.com"));
    m->setSMTPHost(QStringLiteral("evil\r\nHELO x"));
    m->setPOP3Host(QStringLiteral("pop") + QChar(0) + QStringLiteral(".example.com"));
    // The host with the line break was rejected as a whole, so the name set just before it is
    // still in place.
    EXPECT_EQ(m->SMTPHost(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(m->pendingErrors(),
              (QStringList{"Missing or Invalid Sender E-mail Address", "Invalid Cc: Recipient E-mail Address",
                           "Invalid Bcc: Recipient E-mail Address", "Invalid or Missing SMTP Host Name",
                           "Invalid or Missing POP3 Host Name"}));
    // Cleaning removes CR LF pairs and tabs before the check.
    m->setCcRecipient(QStringLiteral("c@d.com\r\n\t"));
    EXPECT_EQ(m->CcRecipient(), QStringLiteral("c@d.com"));
    EXPECT_FALSE(m->pendingErrors().contains(QStringLiteral("Invalid Cc: Recipient E-mail Address")));
    // With the check off anything but a line break passes.
    m->setEmailAddressValidation(0);
    // This also replaces the sender that failed above, which is why its recorded error has to be
    // gone afterwards.
    m->setFrom(QStringLiteral("not an address"));
    EXPECT_FALSE(m->pendingErrors().contains(QStringLiteral("Missing or Invalid Sender E-mail Address")));
}

TEST(SendMailProperties, HostValidationModes)
{
    auto m = bare();
    m->setSMTPHost(QStringLiteral("localhost"));
    m->setSMTPHostValidation(1);   // the domain check: one label fails, the old value stays
    // No host was set after the mode changed: switching the mode checks the current host again,
    // and "localhost" has just one label.
    EXPECT_EQ(m->pendingErrors(), QStringList{QStringLiteral("Invalid or Missing SMTP Host Name")});
    m->setSMTPHost(QStringLiteral("mail.example.com"));
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    m->setSMTPHostValidation(3);   // a name that resolves
    m->setSMTPHost(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(m->pendingErrors().isEmpty());
    m->setSMTPHost(QStringLiteral("no-such-host.invalid"));
    EXPECT_EQ(m->SMTPHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m->pendingErrors().size(), 1);
    m->setSMTPHost(QString());   // empty always passes
    EXPECT_TRUE(m->pendingErrors().isEmpty());
}

TEST(SendMailProperties, SendRefusesWhileErrorsArePending)
{
    Events ev;
    auto m = makeMail(ev, 1);
    // Type 1 is uuencode, which writes no MIME headers, as UuencodedAttachment shows; HTML cannot
    // be marked as such without them.
    m->setEncodeType(1);
    m->setAsHTML(true);
    m->Send();
    EXPECT_EQ(ev.failed, QStringList{QStringLiteral("Sending HTML requires MIME encoding\r\n")});
    ev.failed.clear();
    auto n = bare();
    QObject::connect(n.get(), &clsSendMail::SendFailed, [&ev](const QString& s) { ev.failed << s; });
    n->setSMTPPort(99999);
    n->Send();
    // The port error was recorded by the setter; the missing sender and recipient are added by
    // Send() itself. All three arrive in one signal, each ended by CR LF.
    EXPECT_EQ(ev.failed, QStringList{QStringLiteral(
                             "Invalid Remote Port\r\nMissing or Invalid Sender E-mail Address\r\nNo Recipient E-mail Address Specified\r\n")});
    // The failed Send() has emptied the list, so the next attempt reports just its own errors.
    EXPECT_TRUE(n->pendingErrors().isEmpty());
    ev.failed.clear();
    n->setFrom(QStringLiteral("a@b.com"));
    n->setRecipient(QStringLiteral("c@d.com,e@f.com"));
    // Two recipients against a limit of 1. The limit is checked in Send(), after the missing file
    // was recorded by its setter, hence the order of the two messages.
    n->setMaxRecipients(1);
    n->setAttachment(QStringLiteral("/no/such/file.txt"));
    n->Send();
    EXPECT_EQ(ev.failed, QStringList{QStringLiteral("The file you tried to attach does not exist\r\nToo many recipients\r\n")});
}

TEST(SendMailProperties, SmallRules)
{
    auto m = bare();
    m->setContentBase(QStringLiteral("www.example.com\\docs"));
    EXPECT_EQ(m->ContentBase(), QStringLiteral("http://www.example.com/docs/"));
    m->setContentBase(QStringLiteral("HTTP://x.org/"));
    EXPECT_EQ(m->ContentBase(), QStringLiteral("HTTP://x.org/"));
    m->setDelimiter(QStringLiteral(";,"));
    // Just the first character is kept; the recipient list below is then split at ";" instead of
    // ",".
    EXPECT_EQ(m->Delimiter(), QStringLiteral(";"));
    m->setRecipient(QStringLiteral("a@b.com;c@d.com"));
    EXPECT_EQ(m->Recipient(), QStringLiteral("a@b.com;c@d.com"));
    m->setMessage(QStringLiteral(".starts with a dot"));
    // The property returns the text as it was set. The leading dot is doubled when the message is
    // sent, not here.
    EXPECT_EQ(m->Message(), QStringLiteral(".starts with a dot"));
    EXPECT_EQ(m->FromDisplayName(), QStringLiteral("Rizode"));
    EXPECT_EQ(m->GetContentType(QStringLiteral("C:\\x\\photo.PNG"), QStringLiteral("d")), QStringLiteral("image/png"));
    EXPECT_EQ(m->GetContentType(QStringLiteral("report.pdf"), QStringLiteral("d")), QStringLiteral("application/pdf"));
    // Without an extension, or with one that is unknown, the second argument comes back as the
    // type.
    EXPECT_EQ(m->GetContentType(QStringLiteral("README"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(m->GetContentType(QStringLiteral("x.zzqqunknown"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(m->DecodeBase64String(QStringLiteral("UGFzc3dvcmQ6")), QStringLiteral("Password:"));
    QString empty;
    EXPECT_FALSE(m->GetIPAddress(empty).isEmpty());
    EXPECT_FALSE(m->GetIPHost().isEmpty());
}

TEST(SendMailProperties, PopSettingIsSavedWhenPersistent)
{
    auto m = bare();
    m->setUsePopAuthentication(true);
    // This needs a settings store that has no such value yet. Until persistence is switched on the
    // setter changes the object alone; afterwards true is stored as "-1", the numeric value of
    // True in Visual Basic.
    EXPECT_TRUE(vb::GetSetting(QStringLiteral("clsSendMail"), QStringLiteral("Settings"), QStringLiteral("UsePopAuthentication")).isEmpty());
    m->setPersistentSettings(true);
    m->setUsePopAuthentication(true);
    EXPECT_EQ(vb::GetSetting(QStringLiteral("clsSendMail"), QStringLiteral("Settings"), QStringLiteral("UsePopAuthentication")),
              QStringLiteral("-1"));
    m->setUsePopAuthentication(false);
    EXPECT_EQ(vb::GetSetting(QStringLiteral("clsSendMail"), QStringLiteral("Settings"), QStringLiteral("UsePopAuthentication")),
              QStringLiteral("0"));
}

TEST(SendMailProperties, PingWhereTheKernelAllowsIt)
{
    // This socket is just a probe. Linux lets ordinary users open ICMP datagram sockets only for
    // permitted groups, so its success or failure tells which result to expect from Ping().
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    auto m = bare();
    QString host = QStringLiteral("127.0.0.1"), rtt, size;
    bool match = false;
    const bool ok = m->Ping(host, rtt, size, match);
    if (fd < 0) {
        EXPECT_FALSE(ok);   // no unprivileged echo socket here
        return;
    }
    ::close(fd);
    EXPECT_TRUE(ok);
    EXPECT_EQ(host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(size, QStringLiteral("32 bytes"));
    EXPECT_TRUE(match);
    EXPECT_GE(rtt.toInt(), 0);
}

TEST(SendMailProperties, MXQueryReportsItsFailureAsStatus)
{
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/resolv.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A comment line but no nameserver, so the query has to give up before it sends anything.
    f.write("# no servers\n");
    f.close();
    modMXQuery::setResolvConfPath(f.fileName());
    Events ev;
    auto m = makeMail(ev, 1);
    EXPECT_EQ(m->MXQuery(QStringLiteral("  example.test ")), QString());
    // The path applies to the whole process and is put back before the checks, so later tests read
    // the system's file again.
    modMXQuery::setResolvConfPath(QStringLiteral("/etc/resolv.conf"));
    EXPECT_EQ(ev.status, (QStringList{"Performing MX Query, Domain: example.test", "No DNS entries found, MX Query cannot contine."}));
}

TEST(SendMailText, HeadersAsSentWithTheZoneOfCreation)
{
    Sink sink;
    ASSERT_TRUE(sink.start());
    // 19:05:09 UTC on 7 October 2010. New York is four hours behind on that day, so the Date
    // header has to read 15:05:09 -0400.
    vb::setClock(std::make_shared<FixedClock>(QDateTime(QDate(2010, 10, 7), QTime(19, 5, 9), QTimeZone::utc())));
    Events ev;
    auto m = std::make_unique<clsSendMail>(nullptr, QTimeZone(QByteArrayLiteral("America/New_York")));
    QObject::connect(m.get(), &clsSendMail::SendFailed, [&ev](const QString& s) { ev.failed << s; });
    m->setSMTPHost(QStringLiteral("127.0.0.1"));
    m->setSMTPPort(sink.peer.port());
    m->setFrom(QStringLiteral("sender@example.com"));
    m->setFromDisplayName(QString());
    m->setRecipient(QStringLiteral("a@example.com,b@example.com"));
    // The CR LF must not start a header of its own. It becomes two spaces, so the text after it
    // stays part of the subject.
    m->setSubject(QStringLiteral("Line one\r\nBcc: injected@example.com"));
    m->setReplyToAddress(QStringLiteral("r@example.com"));
    m->setReceipt(true);
    m->setPriority(5);
    m->setMessage(QStringLiteral("One\nTwo\r.three") + QString(1200, u'x'));   // CR is the break: the LF stays inside a line
    m->setAsHTML(false);
    m->Send();
    // Has to come before the ASSERT below, which leaves the function on failure and would
    // otherwise leave the fixed clock to later tests.
    vb::setClock(nullptr);
    ASSERT_TRUE(ev.failed.isEmpty()) << ev.failed.join(QStringLiteral("|")).toStdString();
    const QByteArray d = sink.data;
    // The display name was set to empty, so the address itself takes its place between the quotes.
    EXPECT_TRUE(d.contains("\r\nFrom: \"sender@example.com\" <sender@example.com>\r\n"));
    EXPECT_TRUE(d.contains("\r\nTo: \"a@example.com\" <a@example.com>, \r\n\t\"b@example.com\" <b@example.com>\r\n"));
    EXPECT_TRUE(d.contains("\r\nSubject: Line one  Bcc: injected@example.com\r\n"));
    EXPECT_TRUE(d.contains("\r\nReply-to: <r@example.com>\r\n"));
    EXPECT_TRUE(d.contains("\r\nDate: Thu, 7 Oct 2010 15:05:09 -0400\r\n")) << d.left(600).toStdString();
    EXPECT_TRUE(d.contains("\r\nX-Priority: 5\r\nX-MSMail-Priority: Low\r\n"));
    EXPECT_TRUE(d.contains("\r\nDisposition-Notification-To: \"sender@example.com\" <sender@example.com>\r\n"));
    EXPECT_TRUE(d.contains("\r\nContent-Type: text/plain;\r\n\tcharset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"));
    EXPECT_TRUE(d.startsWith("Message-ID: <20101007"));
    // Every line ends CR LF on the wire and a leading "." is doubled.
    EXPECT_TRUE(d.contains("\r\n\r\nOne\r\nTwo\r\n..three"));
    EXPECT_FALSE(d.contains("\r\r"));
    // The run of 1200 characters has to be broken up on the way, since no piece between two LFs
    // may be longer than 1000 bytes.
    for (const QByteArray& l : d.split('\n'))
        EXPECT_LE(l.size(), 1000);
}

TEST(SendMailText, UuencodedAttachment)
{
    Sink sink;
    ASSERT_TRUE(sink.start());
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A uuencoded line holds up to 45 bytes and starts with a character for its length, 32 plus
    // the count. For 14 bytes that is 46, the code of ".", so this line needs the doubled dot.
    const QByteArray content = QByteArray(45, 'a') + QByteArray(14, 'b');   // the 14-byte line starts with "."
    f.write(content);
    f.close();
    Events ev;
    auto m = makeMail(ev, sink.peer.port());
    m->setEncodeType(1);
    m->setAttachment(f.fileName());
    m->Send();
    ASSERT_EQ(ev.succeeded, 1) << ev.failed.join(QStringLiteral("|")).toStdString();
    const QByteArray d = sink.data;
    EXPECT_FALSE(d.contains("MIME-Version"));
    // The extra "." before the second line is the doubled one; the lone "." at the end closes the
    // DATA text.
    const QByteArray expected = "begin 600 notes.txt\r\n" + MailText::UuencodeLine(content.left(45)) + "\r\n."
                              + MailText::UuencodeLine(content.mid(45)) + "\r\nend\r\n.\r\n";
    EXPECT_TRUE(d.endsWith(expected)) << d.right(120).toStdString();
}

TEST(SendMailText, AttachmentThatVanishedEndsTheAttempt)
{
    Sink sink;
    ASSERT_TRUE(sink.start());
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/gone.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("soon gone");
    f.close();
    Events ev;
    auto m = makeMail(ev, sink.peer.port());
    m->setMessage(QStringLiteral("Grüße"));
    m->setAttachment(f.fileName());
    // The file still exists when it is attached, so nothing is pending and Send() goes ahead. It
    // is removed just below, and the failure comes in the middle of the transmission.
    ASSERT_TRUE(m->pendingErrors().isEmpty());
    ASSERT_TRUE(QFile::remove(f.fileName()));
    m->Send();
    EXPECT_EQ(ev.succeeded, 0);
    ASSERT_EQ(ev.failed.size(), 1);
    EXPECT_TRUE(ev.failed[0].contains(QStringLiteral("No such file"))) << ev.failed[0].toStdString();
    EXPECT_TRUE(ev.status.contains(QStringLiteral("Closing Connection...")));
    // The text went out as code page 1252 with its 8-bit marking.
    QDeadlineTimer t(vts::test::waitLimitMs());
    while (!t.hasExpired() && !sink.peer.received().contains("QUIT"))
        QThread::msleep(10);
    // The literal is split after \xdf because the following "e" is a hex digit and would otherwise
    // be read as part of the escape.
    EXPECT_TRUE(sink.peer.received().contains("Content-Transfer-Encoding: 8bit\r\n\r\nGr\xfc\xdf" "e\r\n"));
}

// ---- the settings of table admin on every engine ----

class SendMailSettings : public vts::test::SuiteDbTest {};

TEST_P(SendMailSettings, ReadFromAdmin)
{
    CDAC_ADO_Params params;
    fillParams(params);
    VLDatabase vldb(&params);
    {
        // The settings are read when the object is created, so each change to the table below is
        // followed by a new object. This first one sees the row before any mail settings were
        // stored and falls back to the defaults.
        auto m = std::make_unique<clsSendMail>(&vldb);
        EXPECT_EQ(m->SMTPHost(), QString());
        EXPECT_EQ(m->SMTPPort(), 25);
        EXPECT_FALSE(m->UseAuthentication());
        EXPECT_EQ(m->from(), QString());
        EXPECT_TRUE(m->pendingErrors().isEmpty());
    }
    // The password is stored in its protected form and has to come back as plain text. Its quote
    // checks the round trip, and EscapeSQL keeps the stored form valid inside the SQL literal.
    const QString stored = modAuth::ProtectStoredSecret(QStringLiteral("pa'ss"), CDAC_ADO_mod::PasswordCipherKey());
    vldb.ExecuteSQL(QStringLiteral("update admin set smtp_host = 'smtp.example.com', smtp_port = 587, smtp_user = 'mailer', "
                                   "smtp_pass = '%1', smtp_from = 'office@example.com'")
                        .arg(vldb.Database().EscapeSQL(stored)));
    auto m = std::make_unique<clsSendMail>(&vldb);
    EXPECT_EQ(m->SMTPHost(), QStringLiteral("smtp.example.com"));
    EXPECT_EQ(m->SMTPPort(), 587);
    EXPECT_EQ(m->Username(), QStringLiteral("mailer"));
    EXPECT_EQ(m->Password(), QStringLiteral("pa'ss"));
    // Nothing in the update switches authentication on; a stored user and password are enough.
    EXPECT_TRUE(m->UseAuthentication());
    EXPECT_EQ(m->from(), QStringLiteral("office@example.com"));
    vldb.ExecuteSQL(QStringLiteral("update admin set smtp_pass = 'clear-pw', smtp_port = 0"));
    auto n = std::make_unique<clsSendMail>(&vldb);
    // A stored password that is not in the protected form is taken as it stands.
    EXPECT_EQ(n->Password(), QStringLiteral("clear-pw"));
    EXPECT_EQ(n->SMTPPort(), 25);
}

INSTANTIATE_TEST_SUITE_P(Engines, SendMailSettings, VTS_ALL_DB_ENGINES);
