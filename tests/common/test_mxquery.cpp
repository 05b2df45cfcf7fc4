// The MX lookup: query bytes, the reply reader, resolver files, a scripted UDP peer
// and dnsmasq.
#include "common/mail/modMXQuery.h"
#include "platform/VLError.h"
#include "tests/support/MailPeers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace vts::test;
using namespace modMXQuery;

namespace {

// Network byte order, high byte first: 0x11DF becomes the bytes 11 DF. The masks keep the low 16
// bits, so a larger value wraps.
QByteArray be16(int v)
{
    QByteArray b;
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
    return b;
}

// Writes the uncompressed wire form: a length byte before each label and a zero byte at the end.
// "mx.test" becomes 02 m x 04 t e s t 00. An empty label would write a zero length and so end the
// name early.
QByteArray encodeName(const QByteArray& name)
{
    QByteArray out;
    for (const QByteArray& l : name.split('.')) {
        out.append(char(l.size()));
        out.append(l);
    }
    out.append('\0');
    return out;
}

// The question section of a query (name, type, class).
QByteArray questionOf(const QByteArray& q)
{
    // The fixed DNS header is 12 bytes long, and the queries built here carry nothing after their
    // one question, so the rest is the question.
    return q.mid(12);
}

// The first two bytes repeat the query's identifier, by which the client pairs a reply with its
// query. 0x8180 marks a response with recursion desired and available and no error. The counts
// that follow are one question, the answers given, and no authority or additional records.
QByteArray header(const QByteArray& q, int answers)
{
    return q.left(2) + QByteArray("\x81\x80", 2) + be16(1) + be16(answers) + be16(0) + be16(0);
}

QByteArray rr(const QByteArray& owner, int type, const QByteArray& rdata)
{
    // Class 1 is the Internet class and 00 00 0E 10 a lifetime of 3600 seconds. The explicit
    // length 4 is needed because the literal starts with zero bytes, at which a plain C string
    // would end.
    return owner + be16(type) + be16(1) + QByteArray("\0\0\x0e\x10", 4) + be16(int(rdata.size())) + rdata;
}

// The owner C0 0C is a compression pointer to offset 12, where the question name starts. The
// exchange is taken in wire form, so a test can pass a compressed or looping name as well as a
// plain one.
QByteArray mx(int pref, const QByteArray& exchangeWire)
{
    return rr(QByteArray("\xc0\x0c", 2), 15, be16(pref) + exchangeWire);
}

// The answer count in the header follows the list, so a test that wants a damaged reply has to
// change or cut the bytes afterwards.
QByteArray reply(const QByteArray& q, const QList<QByteArray>& answers)
{
    QByteArray r = header(q, int(answers.size())) + questionOf(q);
    for (const QByteArray& a : answers)
        r += a;
    return r;
}

// Resolver path, server port and receive timeout are set through free functions and outlive a
// single test, so whatever a case changes is put back in TearDown.
struct DnsCase : ::testing::Test {
    QTemporaryDir dir;
    void resolv(const QByteArray& text)
    {
        QFile f(dir.path() + QStringLiteral("/resolv.conf"));
        // Truncate lets one test call this repeatedly, each text replacing the one before. The
        // file is closed before its path is handed on, so that the reader finds the whole text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        setResolvConfPath(f.fileName());
    }
    void SetUp() override
    {
        setReceiveTimeoutMs(1500);
    }
    void TearDown() override
    {
        // Without this a later test would look for a resolver file in a directory already removed
        // and ask a port where nobody listens.
        setResolvConfPath(QStringLiteral("/etc/resolv.conf"));
        setServerPort(53);
        setReceiveTimeoutMs(5000);
    }
    // A scripted server as the only name server, for the domain given.
    void usePeer(ScriptedUdpPeer& peer, const QByteArray& domain = "example.test")
    {
        // The resolver file has no place for a port, so the peer's port is set separately. The
        // callers start the peer first, because its port is read here.
        resolv("nameserver 127.0.0.1\ndomain " + domain + "\n");
        setServerPort(uint16_t(peer.port()));
    }
};

// Returns an empty string when nothing is thrown, so comparing the result with a message also
// fails if the lookup unexpectedly succeeds.
QString errorOf(const QString& domain)
{
    try {
        QueryMX(domain);
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), 20000);
        EXPECT_EQ(e.Source(), QStringLiteral("MXQuery"));
        return e.Description();
    }
    return QString();
}

} // namespace

TEST(MXQueryBytes, QueryDatagram)
{
    // The expected flags 01 00 ask for recursion. The literals are split after \x07 and \x03
    // because the next letters, e and c, are hex digits and would be read into the escape.
    const QByteArray q = BuildQuery(QStringLiteral("mail.example.com"), 0x11DF);
    const QByteArray expected = QByteArray("\x11\xdf\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12)
                              + QByteArray("\x04mail\x07" "example\x03" "com\x00", 18) + QByteArray("\x00\x0f\x00\x01", 4);
    EXPECT_EQ(q, expected);
    // 12 header bytes, 18 for the name (16 characters, a leading length byte and the closing zero)
    // and 4 for type and class make 34.
    EXPECT_EQ(q.size(), 17 + 17);
}

TEST(MXQueryBytes, QueryableNames)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"a.de", true},          {"example.com", true},   {"localhost", false}, {"", false},
                 {"a..com", false},       {"example.com.", false}, {".com", false},      {"x.y.z.example.org", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsQueryableName(QString::fromLatin1(c.name)), c.ok) << c.name;
    // A label may have 63 characters at most, since the two top bits of its length byte mark a
    // compression pointer.
    EXPECT_TRUE(IsQueryableName(QString(63, u'a') + QStringLiteral(".com")));
    EXPECT_FALSE(IsQueryableName(QString(64, u'a') + QStringLiteral(".com")));
}

TEST(MXQueryBytes, ReplyReaderBoundsAndPointers)
{
    const QByteArray q = BuildQuery(QStringLiteral("example.test"), 7);
    // A pointer to the question name completes the exchange.
    QByteArray r = reply(q, {mx(10, QByteArray("\x02mx\xc0\x0c", 5))});
    QList<MXRecord> recs = ParseAnswers(r);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].exchange, QStringLiteral("mx.example.test"));
    // A pointer to itself is read at most 16 hops, the record dropped, the next one read.
    const int loopAt = int(header(q, 2).size() + questionOf(q).size()) + 12 + 2;
    // With a 12-byte header and an 18-byte question the first record starts at 30. Its fixed
    // fields take 12 bytes and the preference 2, so the exchange stands at 44, and the pointer C0
    // 2C there refers to itself.
    r = reply(q, {mx(5, be16(0xC000 | loopAt)), mx(20, encodeName("good.example.test"))});
    recs = ParseAnswers(r);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].exchange, QStringLiteral("good.example.test"));
    // Every cut of a reply is read without going past its end.
    r = reply(q, {mx(10, encodeName("a.example.test")), mx(20, QByteArray("\x01" "b\xc0\x0c", 4))});
    // The results are dropped on purpose: the loop covers each length from the empty datagram to
    // the full one and asks just that reading ends normally.
    for (int n = 0; n <= r.size(); ++n)
        ParseAnswers(r.left(n));
    // One byte less cuts the pointer that ends the second exchange, so that record is dropped
    // while the complete first one stays.
    EXPECT_EQ(ParseAnswers(r.left(r.size() - 1)).size(), 1);
    EXPECT_EQ(ParseAnswers(r).size(), 2);
}

TEST_F(DnsCase, ResolverFileServersAndDomain)
{
    resolv("# comment\nnameserver 192.0.2.1\nsearch first.test second.test\nnameserver 192.0.2.2\n");
    GetDnsSettings();
    EXPECT_EQ(DnsSettings().servers, (QStringList{"192.0.2.1", "192.0.2.2"}));
    EXPECT_EQ(DnsSettings().count, 2);
    // With no domain line, the first name of the search line serves as the domain.
    EXPECT_EQ(DnsSettings().domain, QStringLiteral("first.test"));
    resolv("nameserver 192.0.2.9\nsearch s.test\ndomain corp.example.test\n");
    GetDnsSettings();
    EXPECT_EQ(DnsSettings().domain, QStringLiteral("corp.example.test"));
    EXPECT_EQ(DnsSettings().baseDomain, QStringLiteral("example.test"));
    resolv("; nothing here\n");
    // The lookup has to read the file again here: the server loaded from the previous text must
    // not be used any more.
    EXPECT_EQ(errorOf(QStringLiteral("example.test")), QStringLiteral("No DNS entries found, MX Query cannot contine."));
}

TEST_F(DnsCase, InvalidNamesAreNotAsked)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray&) { return QList<ScriptedUdpPeer::Reply>{}; }));
    usePeer(peer);
    for (const char* n : {"localhost", "a..test", "example.test."})
        EXPECT_EQ(errorOf(QString::fromLatin1(n)), QStringLiteral("No Valid Domain Specified")) << n;
    // The peer records what reaches it, so an empty list shows that the names were refused before
    // anything was sent.
    EXPECT_TRUE(peer.queries().isEmpty());
}

TEST_F(DnsCase, LowestPreferenceWinsFirstOfTies)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray& q) {
        // The length byte is part of the pattern, so this matches a label that starts with "ties"
        // and is four characters long.
        const bool ties = q.contains("\x04ties");
        return QList<ScriptedUdpPeer::Reply>{
            {reply(q, {mx(20, encodeName("far.example.test")), mx(10, encodeName(ties ? "one.example.test" : "near.example.test")),
                       mx(10, encodeName("two.example.test"))})}};
    }));
    usePeer(peer);
    EXPECT_EQ(QueryMX(QStringLiteral("example.test")), QStringLiteral("near.example.test"));
    ASSERT_EQ(MXResult().count, 3);
    EXPECT_EQ(MXResult().records[0].preference, 10);
    // The reply lists 20, 10, 10 and the sorted result is near, two, far: records of equal
    // preference keep the order of the reply.
    EXPECT_EQ(MXResult().records[1].exchange, QStringLiteral("two.example.test"));
    EXPECT_EQ(MXResult().records[2].preference, 20);
    EXPECT_EQ(QueryMX(QStringLiteral("ties.example.test")), QStringLiteral("one.example.test"));
    // The query went out with a fresh identifier each time.
    const QList<QByteArray> qs = peer.queries();
    ASSERT_EQ(qs.size(), 2);
    EXPECT_EQ(qs[0].mid(2, 2), QByteArray("\x01\x00", 2));
    // Compared from byte 12 on, because the identifier in the first two bytes differs from query
    // to query.
    EXPECT_EQ(qs[1].mid(12), BuildQuery(QStringLiteral("ties.example.test"), 0).mid(12));
}

// The four datagrams to be ignored are sent ahead of the right one and carry preference 1 against
// its 10, so if one of them were accepted its exchange would be returned.
TEST_F(DnsCase, ForeignDatagramsAreIgnored)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray& q) {
        QByteArray wrongId = reply(q, {mx(1, encodeName("wrong-id.example.test"))});
        // An XOR with a non-zero value changes the byte whatever identifier was drawn.
        wrongId[0] = char(wrongId[0] ^ 0x5A);
        const QByteArray other = BuildQuery(QStringLiteral("other.test"), 0);
        QByteArray wrongQuestion = reply(other, {mx(1, encodeName("wrong-question.example.test"))});
        // Takes over the real identifier, so that the question is the one thing wrong with this
        // reply.
        wrongQuestion.replace(0, 2, q.left(2));
        QByteArray asQuery = reply(q, {mx(1, encodeName("not-a-response.example.test"))});
        // Clears the response bit 0x80 and leaves recursion desired, which makes the datagram look
        // like a query.
        asQuery[2] = char(0x01);
        QByteArray upper = reply(q, {mx(10, encodeName("right.example.test"))});
        // DNS names compare without regard to case, so this reply still belongs to the query.
        // Offset 13 skips the header and the length byte of the label.
        upper.replace(12 + 1, 7, "EXAMPLE");   // the question's name only
        return QList<ScriptedUdpPeer::Reply>{{wrongId},
                                             {wrongQuestion},
                                             {asQuery},
                                             {reply(q, {mx(1, encodeName("other-port.example.test"))}), true},
                                             {upper}};
    }));
    usePeer(peer);
    // An empty name stands for the domain of the resolver file, here example.test.
    EXPECT_EQ(QueryMX(QString()), QStringLiteral("right.example.test"));
    EXPECT_EQ(MXResult().count, 1);
}

TEST_F(DnsCase, CnameFirstAndTruncatedReply)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray& q) {
        if (q.contains("\x05" "alias")) {
            return QList<ScriptedUdpPeer::Reply>{
                {reply(q, {rr(QByteArray("\xc0\x0c", 2), 5, encodeName("real.example.test")),
                           rr(encodeName("real.example.test"), 15, be16(10) + encodeName("mx.real.example.test"))})}};
        }
        QByteArray r = reply(q, {mx(30, encodeName("kept.example.test")), mx(5, encodeName("cut.example.test"))});
        r[2] = char(r[2] | 0x02);   // truncated
        // The six bytes are missing from the second record, so its data runs past the end and it
        // is dropped. Its preference 5 would otherwise have beaten 30.
        return QList<ScriptedUdpPeer::Reply>{{r.left(r.size() - 6)}};
    }));
    usePeer(peer);
    EXPECT_EQ(QueryMX(QStringLiteral("alias.example.test")), QStringLiteral("mx.real.example.test"));
    EXPECT_EQ(QueryMX(QStringLiteral("trunc.example.test")), QStringLiteral("kept.example.test"));
}

TEST_F(DnsCase, SilentServerFailsAfterTheLimit)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray&) { return QList<ScriptedUdpPeer::Reply>{}; }));
    usePeer(peer);
    setReceiveTimeoutMs(700);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(errorOf(QStringLiteral("example.test")), QStringLiteral("Problem receiving MX query"));
    // The bound lies a little under the 700 ms limit to allow for timer tolerance. The single
    // query below shows that nothing is sent again while waiting.
    EXPECT_GE(t.elapsed(), 650);
    EXPECT_EQ(peer.queries().size(), 1);
}

TEST_F(DnsCase, NoAnswerRetriesUpToTheBaseDomain)
{
    ScriptedUdpPeer peer;
    ASSERT_TRUE(peer.start([](const QByteArray& q) {
        // The encoded name is compared from its first length byte, so sub.example.test, which
        // starts with 3, does not pass for example.test.
        const bool base = questionOf(q).startsWith(encodeName("example.test"));
        return QList<ScriptedUdpPeer::Reply>{{reply(q, base ? QList<QByteArray>{mx(10, encodeName("mx.example.test"))}
                                                             : QList<QByteArray>{})}};
    }));
    usePeer(peer, "sub.example.test");
    EXPECT_EQ(QueryMX(QStringLiteral("host.sub.example.test")), QStringLiteral("mx.example.test"));
    const QList<QByteArray> qs = peer.queries();
    ASSERT_EQ(qs.size(), 3);
    EXPECT_TRUE(questionOf(qs[0]).startsWith(encodeName("host.sub.example.test")));
    EXPECT_TRUE(questionOf(qs[1]).startsWith(encodeName("sub.example.test")));
    // A name outside the base domain is asked once.
    EXPECT_EQ(QueryMX(QStringLiteral("nothing.other.test")), QString());
    // The peer's list keeps growing: three queries from the first lookup and one from this. Having
    // no answer gives an empty result, not an error.
    EXPECT_EQ(peer.queries().size(), 4);
}

TEST_F(DnsCase, DnsmasqOrderTiesCompressionAndRetry)
{
    Dnsmasq dns;
    VTS_REQUIRE_PEER(dns.start({QStringLiteral("--mx-host=example.test,far.example.test,20"),
                                QStringLiteral("--mx-host=example.test,near.example.test,10"),
                                QStringLiteral("--mx-host=tie.test,b.tie.test,5"), QStringLiteral("--mx-host=tie.test,a.tie.test,5")}),
                     dns.error());
    resolv("nameserver 127.0.0.1\ndomain deep.sub.example.test\n");
    setServerPort(uint16_t(dns.port()));
    EXPECT_EQ(QueryMX(QStringLiteral("example.test")), QStringLiteral("near.example.test"));
    ASSERT_EQ(MXResult().count, 2);
    EXPECT_EQ(MXResult().records[1].exchange, QStringLiteral("far.example.test"));
    EXPECT_EQ(MXResult().records[1].preference, 20);
    // Equal preferences: the first of the reply wins.
    const QString best = QueryMX(QStringLiteral("tie.test"));
    ASSERT_EQ(MXResult().count, 2);
    // Which of the two equal hosts dnsmasq lists first is not assumed, so the result is compared
    // with the first record read.
    EXPECT_EQ(best, MXResult().records[0].exchange);
    // Nothing for the machine's own domain: asked again one label up until the base domain answers.
    EXPECT_EQ(QueryMX(QString()), QStringLiteral("near.example.test"));
    // The result names the domain that answered, not deep.sub.example.test, with which the search
    // began.
    EXPECT_EQ(MXResult().domain, QStringLiteral("example.test"));
}
