// The directory check of a login against a real slapd, and against servers that
// cannot be reached or never answer.
#include "common/modAuthDirectory.h"
#include "tests/support/SlapdServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using modAuth::BindDirectoryUser;
using vts::test::SlapdServer;

namespace {

const QString kPeople = QStringLiteral("ou=people,dc=example,dc=test");
const QString kReader = QStringLiteral("cn=reader,dc=example,dc=test");
const QString kReaderPw = QStringLiteral("reader-pw");

// An account whose name and password are outside ASCII, in base64 as LDIF wants.
QString utf8Entry(const QString& uid, const QString& password)
{
    auto b64 = [](const QString& v) { return QString::fromLatin1(v.toUtf8().toBase64()); };
    return QStringLiteral("dn:: %1\nobjectClass: inetOrgPerson\nuid:: %2\ncn: Utf\nsn: U\nuserPassword:: %3\n\n")
        .arg(b64(QStringLiteral("uid=") + uid + QStringLiteral(",ou=people,dc=example,dc=test")), b64(uid), b64(password));
}

QString directoryLdif()
{
    return QStringLiteral(
        "dn: dc=example,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: Example\ndc: example\n\n"
        "dn: ou=people,dc=example,dc=test\nobjectClass: organizationalUnit\nou: people\n\n"
        "dn: cn=reader,dc=example,dc=test\nobjectClass: person\ncn: reader\nsn: reader\nuserPassword: reader-pw\n\n"
        "dn: uid=alice,ou=people,dc=example,dc=test\nobjectClass: inetOrgPerson\nuid: alice\ncn: Alice\nsn: A\n"
        "mail: alice@example.test\nmail: team@example.test\nuserPassword: alice-pw\n\n"
        "dn: uid=bob,ou=people,dc=example,dc=test\nobjectClass: inetOrgPerson\nuid: bob\ncn: Bob\nsn: B\n"
        "mail: bob@example.test\nmail: team@example.test\nuserPassword: bob-pw\n\n"
        // Names that are only found when they are escaped right.
        "dn: uid=o'brien\\, jr\\+x,ou=people,dc=example,dc=test\nobjectClass: inetOrgPerson\nuid: o'brien, jr+x\n"
        "cn: OBrien\nsn: O\nuserPassword: obrien-pw\n\n"
        "dn: uid=st*r(x)\\5Cy,ou=people,dc=example,dc=test\nobjectClass: inetOrgPerson\nuid: st*r(x)\\y\n"
        "cn: Star\nsn: S\nuserPassword: star-pw\n\n")
        + utf8Entry(QStringLiteral("J\u00fcrgen \u00c5s"), QStringLiteral("p\u00e4ss-\u20ac"));
}

class DirectoryServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new SlapdServer;
        SlapdServer::Options o;
        o.ldif = directoryLdif();
        if (!server->start(o))
            startError = server->error();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << startError.toStdString(); }

    static QString url(const QString& rest) { return server->url() + u'/' + rest; }
    // Search by uid below people, as the bound reader.
    static bool loginByUid(const QString& name, const QString& password)
    {
        return BindDirectoryUser(url(kPeople + QStringLiteral("?uid?sub?(&(objectClass=inetOrgPerson)(uid=<USERNAME>))")),
                                 name, password, kReader, kReaderPw);
    }

    static SlapdServer* server;
    static QString startError;
};

SlapdServer* DirectoryServer::server = nullptr;
QString DirectoryServer::startError;

} // namespace

TEST_F(DirectoryServer, PasswordsAndNames)
{
    const struct { QString name; QString password; bool accepted; } cases[] = {
        {QStringLiteral("alice"), QStringLiteral("alice-pw"), true},
        {QStringLiteral("bob"), QStringLiteral("bob-pw"), true},
        {QStringLiteral("alice"), QStringLiteral("wrong"), false},
        {QStringLiteral("alice"), QStringLiteral("bob-pw"), false},
        {QStringLiteral("alice"), QStringLiteral("alice-pw "), false},
        {QStringLiteral("nobody"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("alice"), QString(), false},
        {QString(), QStringLiteral("alice-pw"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loginByUid(c.name, c.password), c.accepted) << c.name.toStdString() << " / " << c.password.toStdString();
}

TEST_F(DirectoryServer, NamesAndPasswordsOutsideAscii)
{
    const QString name = QStringLiteral("J\u00fcrgen \u00c5s");
    const QString password = QStringLiteral("p\u00e4ss-\u20ac");
    EXPECT_TRUE(loginByUid(name, password));
    EXPECT_FALSE(loginByUid(name, QStringLiteral("p\u00e4ss-?")));
    // Its UTF-8 bytes taken one by one as characters are another password.
    EXPECT_FALSE(loginByUid(name, QString::fromLatin1(password.toUtf8())));
    const QString byDn = url(QStringLiteral("uid=<USERNAME>,") + kPeople + QStringLiteral("??base?(objectClass=*)"));
    EXPECT_TRUE(BindDirectoryUser(byDn, name, password, kReader, kReaderPw));
}

TEST_F(DirectoryServer, FilterCharactersInTheNameStandForThemselves)
{
    const QString nul(QChar(u'\0'));
    const struct { QString name; QString password; bool accepted; } cases[] = {
        // Each of these would find alice alone if it reached the filter as written.
        {QStringLiteral("*"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("al*"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("*ice"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("*)(uid=alice"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("alice") + nul, QStringLiteral("alice-pw"), false},
        {QStringLiteral("alice") + nul + QStringLiteral("))"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("alice'"), QStringLiteral("alice-pw"), false},
        {QStringLiteral("al\\69ce"), QStringLiteral("alice-pw"), false},
        // Accounts whose names hold those characters are found by exactly their names.
        {QStringLiteral("st*r(x)\\y"), QStringLiteral("star-pw"), true},
        {QStringLiteral("o'brien, jr+x"), QStringLiteral("obrien-pw"), true},
        {QStringLiteral("st*"), QStringLiteral("star-pw"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loginByUid(c.name, c.password), c.accepted) << c.name.toStdString();
}

TEST_F(DirectoryServer, TwoMatchingAccountsAreRefused)
{
    const QString byMail = url(kPeople + QStringLiteral("??sub?(mail=<USERNAME>)"));
    EXPECT_TRUE(BindDirectoryUser(byMail, QStringLiteral("alice@example.test"), QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_FALSE(BindDirectoryUser(byMail, QStringLiteral("team@example.test"), QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_FALSE(BindDirectoryUser(byMail, QStringLiteral("team@example.test"), QStringLiteral("bob-pw"), kReader, kReaderPw));
    // A filter that matches everyone below people.
    EXPECT_FALSE(BindDirectoryUser(url(kPeople + QStringLiteral("??sub?(objectClass=inetOrgPerson)")),
                                   QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, kReaderPw));
}

TEST_F(DirectoryServer, NameInTheBaseIsEscaped)
{
    const QString byDn = url(QStringLiteral("uid=<USERNAME>,") + kPeople + QStringLiteral("??base?(objectClass=inetOrgPerson)"));
    EXPECT_TRUE(BindDirectoryUser(byDn, QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_TRUE(BindDirectoryUser(byDn, QStringLiteral("o'brien, jr+x"), QStringLiteral("obrien-pw"), kReader, kReaderPw));
    EXPECT_TRUE(BindDirectoryUser(byDn, QStringLiteral("st*r(x)\\y"), QStringLiteral("star-pw"), kReader, kReaderPw));
    // The name cannot move the base elsewhere.
    EXPECT_FALSE(BindDirectoryUser(byDn, QStringLiteral("alice,ou=people"), QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_FALSE(BindDirectoryUser(byDn, QStringLiteral("o'brien"), QStringLiteral("obrien-pw"), kReader, kReaderPw));
}

TEST_F(DirectoryServer, TheSearchRunsUnderTheRowsCredentials)
{
    const QString q = url(kPeople + QStringLiteral("??sub?(uid=<USERNAME>)"));
    EXPECT_TRUE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, kReaderPw));
    // This directory shows anonymous searchers nothing.
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), QString(), QString()));
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, QStringLiteral("wrong")));
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, QString()));
    // Any account may run the search; the proof is still the typed password.
    const QString bobDn = QStringLiteral("uid=bob,") + kPeople;
    EXPECT_TRUE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), bobDn, QStringLiteral("bob-pw")));
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("bob-pw"), bobDn, QStringLiteral("bob-pw")));
}

TEST_F(DirectoryServer, ScopeOfTheUrlIsHonoured)
{
    // alice is two levels below the suffix: a one-level search from there does not see her.
    const QString suffix = QStringLiteral("dc=example,dc=test");
    EXPECT_FALSE(BindDirectoryUser(url(suffix + QStringLiteral("??one?(uid=<USERNAME>)")), QStringLiteral("alice"),
                                   QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_TRUE(BindDirectoryUser(url(suffix + QStringLiteral("??sub?(uid=<USERNAME>)")), QStringLiteral("alice"),
                                  QStringLiteral("alice-pw"), kReader, kReaderPw));
    EXPECT_TRUE(BindDirectoryUser(url(kPeople + QStringLiteral("?cn,mail?one?(uid=<USERNAME>)")), QStringLiteral("alice"),
                                  QStringLiteral("alice-pw"), kReader, kReaderPw));
}

TEST_F(DirectoryServer, LdapsToAPlainServerFails)
{
    const QString q = QStringLiteral("ldaps://127.0.0.1:%1/").arg(server->port()) + kPeople
                      + QStringLiteral("??sub?(uid=<USERNAME>)");
    ASSERT_TRUE(modAuth::BuildDirectoryQuery(q, QStringLiteral("alice")));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), kReader, kReaderPw, 3000));
    EXPECT_LT(t.elapsed(), 4000);
}

// A server that lets anyone search and takes a name with an empty password as an
// anonymous bind ("success"): an empty typed password must still be refused.
TEST(DirectoryLenientServer, EmptyPasswordIsNeverSentAsABind)
{
    SlapdServer server;
    SlapdServer::Options o;
    o.ldif = directoryLdif();
    o.globals = {QStringLiteral("allow bind_anon_dn")};
    o.access = {QStringLiteral("access to attrs=userPassword by anonymous auth by * none"),
                QStringLiteral("access to * by * read")};
    ASSERT_TRUE(server.start(o)) << server.error().toStdString();

    // The server does take the unauthenticated bind, so only the check itself stands in the way.
    QProcess who;
    who.setProcessChannelMode(QProcess::MergedChannels);
    who.start(QStringLiteral("ldapwhoami"), {QStringLiteral("-x"), QStringLiteral("-H"), server.url(), QStringLiteral("-D"),
                                             QStringLiteral("uid=alice,") + kPeople, QStringLiteral("-w"), QString()});
    ASSERT_TRUE(who.waitForFinished(10000));
    ASSERT_EQ(who.exitCode(), 0) << who.readAll().toStdString();

    const QString q = server.url() + u'/' + kPeople + QStringLiteral("??sub?(uid=<USERNAME>)");
    EXPECT_TRUE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"), QString(), QString()));
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QString(), QString(), QString()));
    EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("wrong"), QString(), QString()));
}

TEST(DirectoryUnreachable, ClosedPortFailsQuickly)
{
    const int port = vts::test::freeLoopbackPort();
    ASSERT_GT(port, 0);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(BindDirectoryUser(QStringLiteral("ldap://127.0.0.1:%1/dc=x??sub?(uid=<USERNAME>)").arg(port),
                                   QStringLiteral("alice"), QStringLiteral("alice-pw"), QString(), QString(), 3000));
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(DirectoryUnreachable, SilentServerTimesOut)
{
    vts::test::SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    const int timeoutMs = 1000;
    const struct { const char* scheme; bool credentials; } cases[] = {
        {"ldap", false},   // the search is the first thing sent
        {"ldap", true},    // the bind of the connection is
        {"ldaps", false},  // the handshake is
    };
    for (const auto& c : cases) {
        const QString q = QStringLiteral("%1://127.0.0.1:%2/dc=x??sub?(uid=<USERNAME>)")
                              .arg(QLatin1String(c.scheme))
                              .arg(silent.port());
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"),
                                       c.credentials ? kReader : QString(), c.credentials ? kReaderPw : QString(),
                                       timeoutMs))
            << c.scheme;
        const qint64 took = t.elapsed();
        EXPECT_GE(took, timeoutMs - 100) << c.scheme << ": failed without waiting for the server";
        EXPECT_LT(took, timeoutMs + 1500) << c.scheme;
    }
}

TEST(DirectoryUnreachable, DefaultTimeOutIsAFewSeconds)
{
    vts::test::SilentServer silent;
    ASSERT_TRUE(silent.isListening());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(BindDirectoryUser(QStringLiteral("ldap://127.0.0.1:%1/dc=x??sub?(uid=<USERNAME>)").arg(silent.port()),
                                   QStringLiteral("alice"), QStringLiteral("alice-pw"), QString(), QString()));
    EXPECT_GE(t.elapsed(), modAuth::DefaultDirectoryTimeoutMs - 100);
    EXPECT_LT(t.elapsed(), modAuth::DefaultDirectoryTimeoutMs + 1500);
}

// A server that answers the first request of each connection with a bind success
// and then resets the connection: the next writes to it fail, and that must be a
// refusal of the check, not a signal that ends the program.
TEST(DirectoryUnreachable, ServerThatHangsUpIsARefusal)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    std::atomic<bool> stop{false};
    std::thread server([&] {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            unsigned char req[512];
            pollfd r{c, POLLIN, 0};
            const ssize_t n = ::poll(&r, 1, 2000) > 0 ? ::read(c, req, sizeof req) : 0;
            // SEQUENCE { INTEGER id, bindResponse { success, "", "" } } for a short request.
            if (n >= 5 && req[0] == 0x30 && req[1] < 0x80 && req[2] == 0x02 && req[3] == 0x01) {
                const unsigned char resp[] = {0x30, 0x0c, 0x02, 0x01, req[4], 0x61, 0x07, 0x0a,
                                              0x01, 0x00, 0x04, 0x00, 0x04, 0x00};
                (void)!::write(c, resp, sizeof resp);
            }
            const linger hard{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(c);
        }
    });
    const QString q = QStringLiteral("ldap://127.0.0.1:%1/dc=x??sub?(uid=<USERNAME>)").arg(ntohs(a.sin_port));
    for (int round = 0; round < 5; ++round)
        for (bool credentials : {false, true})
            EXPECT_FALSE(BindDirectoryUser(q, QStringLiteral("alice"), QStringLiteral("alice-pw"),
                                           credentials ? kReader : QString(), credentials ? kReaderPw : QString(), 3000));
    stop = true;
    server.join();
    ::close(fd);
}
