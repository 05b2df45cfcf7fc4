// The test's e-mails received by a local SMTP server (aiosmtpd on a loopback
// port): expanded subject and body, recipients, the study guide attached and its
// file gone after the send; an unsendable mail is dropped silently.
#include "Rizode/modMessage.h"
#include "common/VLMessage.h"
#include "common/mail/clsSendMail.h"
#include "tests/Rizode/RizodeFixture.h"
#include "tests/common/MailFixture.h"
#include "tests/support/MailPeers.h"

#include <QFile>
#include <QJsonArray>

using vts::test::prompts;

namespace {

// Runs the test's messages through the program's own mail client into a local server. SetUp
// describes a passed attempt, supplies a small study guide and points the client at the server; a
// test then clones its messages into the current test, calls loadTestMessages and reads what
// arrived.
class MessageMail : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here before anything more is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (DbTest::db.engine != vts::test::DbEngine::SQLite)
            GTEST_SKIP() << "the mail path reads no engine-specific data beyond the recipients, tested on every engine";
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        rizode::Session().fn = QStringLiteral("Kim");
        rizode::Session().email = QStringLiteral("kim@example.org");
        VLTest& t = rizode::CurrentTest();
        t.Name = QStringLiteral("Cells");
        // 9 of 10 points are 90 %, above the 50 % needed, so the pass/fail text of this attempt is
        // Pass.
        t.score = 9;
        t.bankScore = 10;
        t.PassFailPercent = 50;
        // Stands in for building the guide. The count shows whether a mail asked for one, and
        // returning true lets the text set below be used as the attachment.
        rizode::modMessage::StudyGuide().prepare = [this](int32_t, int, bool, bool) {
            ++guides;
            return true;
        };
        rizode::modMessage::StudyGuide().rtf = [] { return QStringLiteral("{\\rtf1\\ansi Study guide\\par}"); };
        // Sends to the loopback server with short limits. The attachment is looked at before Send,
        // because its file is removed afterwards, and the failure signal is connected first so
        // that a reason is not missed.
        mainWin().sendMail = [this](clsSendMail& m) {
            m.setSMTPHost(QStringLiteral("127.0.0.1"));
            m.setSMTPPort(server.port());
            m.setConnectTimeout(10);
            m.setConnectRetry(1);
            m.setMessageTimeout(20);
            attachments << m.Attachment();
            attachedExisted << (!m.Attachment().isEmpty() && QFile::exists(m.Attachment()));
            QObject::connect(&m, &clsSendMail::SendFailed, [this](const QString& why) { failures << why; });
            m.Send();
        };
    }
    void TearDown() override
    {
        // StudyGuide() outlives the fixture and its hook holds this, so it is cleared before the
        // fixture goes away.
        rizode::modMessage::StudyGuide() = {};
        RizodeTest::TearDown();
    }
    // Writes the options as one string parted by the broken bar and has the message parse it, so a
    // test covers the parser too. The order of the parts is fixed: student, result, sender,
    // subject, further addresses, two fillers, send on pass, send on fail. When is 1 for before
    // the test and 2 for after it.
    VLMessagePtr mail(int when, const QString& subject, const QString& body, const QString& to, bool pass, bool fail, bool result,
                      const QString& from = QStringLiteral("sender@example.com"), bool student = true)
    {
        auto yn = [](bool v) { return v ? QStringLiteral("Y") : QStringLiteral("N"); };
        auto m = std::make_shared<VLMessage>();
        m->MessageWhen = when;
        m->MessageType = 1;
        m->IsActive = true;
        m->MessageText = body;
        const QChar bar(0x00A6);
        m->options = QStringList{yn(student), yn(result), from, subject, to, QStringLiteral("N"), QString(), yn(pass), yn(fail)}.join(bar);
        m->parseOptions(m->options);
        return m;
    }
    vts::test::SmtpServer server;
    int guides = 0;
    QStringList attachments;
    QList<bool> attachedExisted;
    QStringList failures;
};

TEST_P(MessageMail, AfterTheTestMailsCarryTheGuide)
{
    VLTest& t = rizode::CurrentTest();
    VLMessageList list;
    list.put(mail(2, QStringLiteral("Result [PASSFAIL] for [TESTNAME]"), QStringLiteral("Dear [FN]: [PASSFAIL]"), QStringLiteral("boss@example.org"), true,
                  true, true),
             0);
    // Both send-on flags off: never sent.
    list.put(mail(2, QStringLiteral("never"), QStringLiteral("never"), QString(), false, false, false), 0);
    t.CloneTestMessages(list);
    // The two flags pick the messages: false, true handles those after the test, and true, false
    // those before it.
    mainWin().loadTestMessages(false, true);
    ASSERT_EQ(server.messages().size(), 1) << attachments.size() << " " << failures.join(u'|').toStdString();
    const QJsonObject parsed = mailtest::parseWithPython(server.messages().first());
    // The subject is expanded without a pass/fail text, so its placeholder leaves nothing between
    // two spaces, while the body below does say Pass.
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), QStringLiteral("Result  for Cells"));
    EXPECT_TRUE(parsed.value(QStringLiteral("to")).toString().contains(QStringLiteral("kim@example.org")));
    EXPECT_TRUE(parsed.value(QStringLiteral("cc")).toString().contains(QStringLiteral("boss@example.org")));
    // The parts are searched by content, so the order in which the mail holds them does not
    // matter.
    bool bodyFilled = false, guideAttached = false;
    for (const QJsonValue& p : parsed.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject part = p.toObject();
        if (part.value(QStringLiteral("text")).toString().contains(QStringLiteral("Dear Kim: Pass")))
            bodyFilled = true;
        if (part.value(QStringLiteral("filename")).toString().endsWith(QStringLiteral(".rtf")))
            guideAttached = true;
    }
    EXPECT_TRUE(bodyFilled);
    EXPECT_TRUE(guideAttached);
    EXPECT_EQ(guides, 1);
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachedExisted.first());
    EXPECT_FALSE(QFile::exists(attachments.first()));   // removed after the send
    EXPECT_EQ(prompts().shown().size(), 0);
}

TEST_P(MessageMail, APassOnlyMailGoesAfterAPassedAttemptWhoseRowIsNotWrittenYet)
{
    // The row has no su_passed value yet. The 90 % of the running attempt must be enough to send
    // the first mail and hold back the second.
    db().RunSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts) values (1, 1, 1, 0)"));
    rizode::Session().suID = lastId(QStringLiteral("summary"), QStringLiteral("su_id"));
    VLMessageList list;
    list.put(mail(2, QStringLiteral("Passed [TESTNAME]"), QStringLiteral("Well done"), QString(), true, false, false), 0);
    list.put(mail(2, QStringLiteral("Failed [TESTNAME]"), QStringLiteral("Try again"), QString(), false, true, false), 0);
    rizode::CurrentTest().CloneTestMessages(list);
    mainWin().loadTestMessages(false, true);
    ASSERT_EQ(server.messages().size(), 1) << failures.join(u'|').toStdString();
    EXPECT_EQ(mailtest::parseWithPython(server.messages().first()).value(QStringLiteral("subject")).toString(), QStringLiteral("Passed Cells"));
}

TEST_P(MessageMail, BeforeTheTestMailsGoWhateverTheirFlagsAndAnUnsendableOneIsDropped)
{
    VLTest& t = rizode::CurrentTest();
    VLMessageList list;
    // Both send-on flags are off, which would stop a mail after the test. It also asks for the
    // result, yet no guide may be prepared.
    list.put(mail(1, QStringLiteral("Starting [TESTNAME]"), QStringLiteral("Good luck"), QString(), false, false, true), 0);
    // No sender and no recipient: the mail client refuses it; nobody is told.
    list.put(mail(1, QStringLiteral("x"), QStringLiteral("x"), QString(), true, true, false, QString(), false), 0);
    t.CloneTestMessages(list);
    rizode::Session().currSection = 0;
    // Does nothing in place of starting the attempt, so the test ends with the messages.
    mainWin().startAttempt = [](int) {};
    mainWin().loadTestMessages(true, false);
    // One of the two mails arrives, so the refused one does not hold up the other either.
    ASSERT_EQ(server.messages().size(), 1);
    const QJsonObject parsed = mailtest::parseWithPython(server.messages().first());
    EXPECT_EQ(parsed.value(QStringLiteral("subject")).toString(), QStringLiteral("Starting Cells"));
    EXPECT_EQ(guides, 0);   // before the test nothing is attached
    EXPECT_EQ(prompts().shown().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, MessageMail, VTS_ALL_DB_ENGINES);

} // namespace
