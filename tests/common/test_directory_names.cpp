// A directory login maps to a takers row only when the suite's own name rule
// (equal but for letter case) says it is the user's, whatever the engine's
// collation does with blanks and widths.
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modAuthDirectory.h"
#include "tests/support/SlapdServer.h"
#include "tests/common/ModelFixture.h"

#include <gtest/gtest.h>

namespace {

using vts::test::SlapdServer;

QString account(const QString& uid, const QString& password)
{
    auto b64 = [](const QString& v) { return QString::fromLatin1(v.toUtf8().toBase64()); };
    return QStringLiteral("dn:: %1\nobjectClass: inetOrgPerson\nuid:: %2\ncn: U\nsn: U\nuserPassword:: %3\n\n")
        .arg(b64(QStringLiteral("uid=") + uid + QStringLiteral(",ou=people,dc=example,dc=test")), b64(uid), b64(password));
}

class DirectoryNames : public vts::test::ModelDbTest {
protected:
    static void SetUpTestSuite()
    {
        server = new SlapdServer;
        SlapdServer::Options o;
        o.ldif = QStringLiteral("dn: dc=example,dc=test\nobjectClass: dcObject\nobjectClass: organization\no: E\ndc: example\n\n"
                                "dn: ou=people,dc=example,dc=test\nobjectClass: organizationalUnit\nou: people\n\n"
                                "dn: cn=reader,dc=example,dc=test\nobjectClass: person\ncn: reader\nsn: r\nuserPassword: reader-pw\n\n")
            + account(QStringLiteral("admin"), QStringLiteral("dir-admin-pw"))
            + account(QStringLiteral("kim"), QStringLiteral("dir-kim-pw"));
        if (!server->start(o))
            startError = server->error();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << startError.toStdString();
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        VLTaker t;
        t.Username = QStringLiteral("Kim");
        t.NewPassword = QStringLiteral("local-kim-pw");
        t.UserType = 3;
        t.LastName = QStringLiteral("K");
        t.CommitToDB(*vldb);
        kimId = t.ID;
        url = server->url()
            + QStringLiteral("/ou=people,dc=example,dc=test?uid?sub?(&(objectClass=inetOrgPerson)(uid=<USERNAME>))");
        vldb->ExecuteSQL(QStringLiteral("insert into authentication (try_order, dir_type, url, username_dir_mask, username_vl_mask) values (1, 1, '%1', '%2', 'reader-pw')")
                             .arg(vldb->Database().EscapeSQL(url), QStringLiteral("cn=reader,dc=example,dc=test")));
    }
    int32_t kimId = 0;
    QString url;
    static SlapdServer* server;
    static QString startError;
};

SlapdServer* DirectoryNames::server = nullptr;
QString DirectoryNames::startError;

TEST_P(DirectoryNames, CollationNeverMapsAnAccountToAnotherUser)
{
    const struct { QString name; QString password; int32_t type; } cases[] = {
        {QStringLiteral("admin "), QStringLiteral("dir-admin-pw"), 0},
        {QStringLiteral("ADMIN "), QStringLiteral("dir-admin-pw"), 0},
        {QStringLiteral(" admin"), QStringLiteral("dir-admin-pw"), 0},
        // The directory itself folds widths: the full-width name finds its admin account.
        {QStringLiteral("\uff41\uff44\uff4d\uff49\uff4e"), QStringLiteral("dir-admin-pw"), 0},
        {QStringLiteral("\uff21\uff24\uff2d\uff29\uff2e"), QStringLiteral("dir-admin-pw"), 0},
        {QStringLiteral("kim "), QStringLiteral("dir-kim-pw"), 0},
        // The directory's own user, by the suite's rule: case ignored.
        {QStringLiteral("kim"), QStringLiteral("dir-kim-pw"), 3},
        {QStringLiteral("KIM"), QStringLiteral("dir-kim-pw"), 3},
    };
    // The directory does confirm these names: the refusal is the suite's own.
    for (const QString& n : {QStringLiteral("admin "), QStringLiteral("ADMIN "), QStringLiteral("\uff41\uff44\uff4d\uff49\uff4e")})
        ASSERT_TRUE(modAuth::BindDirectoryUser(url, n, QStringLiteral("dir-admin-pw"), QStringLiteral("cn=reader,dc=example,dc=test"),
                                               QStringLiteral("reader-pw")));
    for (const auto& c : cases) {
        int32_t uid = -1;
        bool disabled = false;
        EXPECT_EQ(vldb->VerifyUserLogin(c.name, c.password, uid, disabled), c.type) << c.name.toStdString();
        EXPECT_EQ(uid, c.type ? kimId : -1) << c.name.toStdString();
    }
}

TEST_P(DirectoryNames, LocalCheckKeepsTheSameRule)
{
    int32_t uid = -1;
    bool disabled = false;
    vldb->ExecuteSQL(QStringLiteral("delete from authentication"));
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("admin "), adminPassword(), uid, disabled), 0);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("\uff41\uff44\uff4d\uff49\uff4e"), adminPassword(), uid, disabled), 0);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("Kim "), QStringLiteral("local-kim-pw"), uid, disabled), 0);
    EXPECT_EQ(uid, -1);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("ADMIN"), adminPassword(), uid, disabled), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DirectoryNames, VTS_ALL_DB_ENGINES);

} // namespace
