// The directory query of a login: the LDAP URL parsed, the name put in escaped for
// where it lands; and the stored form of the directory connection's password.
#include "common/modAuthDirectory.h"
#include "platform/VLError.h"

#include <gtest/gtest.h>

using modAuth::BuildDirectoryQuery;
using modAuth::DirectoryQuery;
using modAuth::DirectoryScope;

namespace {

// Gives a string of length one that holds the character U+0000. A QString carries its own length,
// so the null can sit in the middle of a name when the cases below join it to other text, and it
// does not end the string.
QString nul()
{
    return QString(QChar(u'\0'));
}

} // namespace

// A filter value is escaped as a backslash and the two-digit lower-case hex code of the character:
// "(" is 0x28, so "a(b)c" becomes "a\28b\29c" and grows from five characters to nine. The
// backslash is replaced too, and must be handled in the same pass as the rest, or the one written
// for "\2a" would itself be escaped. The apostrophe and control characters such as tab are also
// covered, while a letter outside ASCII passes through unchanged.
TEST(DirectoryEscape, FilterValues)
{
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("alice"), QStringLiteral("alice")},
        {QStringLiteral("*"), QStringLiteral("\\2a")},
        {QStringLiteral("a(b)c"), QStringLiteral("a\\28b\\29c")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\5cslash")},
        {QStringLiteral("o'brien"), QStringLiteral("o\\27brien")},
        {QStringLiteral("x") + nul() + QStringLiteral("y"), QStringLiteral("x\\00y")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\09here")},
        // Characters that only mean something in a DN or a URL stay as they are.
        {QStringLiteral("a,b=c+d?e%41/f"), QStringLiteral("a,b=c+d?e%41/f")},
        {QStringLiteral("J\u00fcrgen"), QStringLiteral("J\u00fcrgen")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modAuth::EscapeFilterValue(c.in), c.out) << c.in.toStdString();
}

// A DN value takes a plain backslash in front of the special character, not a hex pair; the null
// is the exception and becomes "\00". Position counts as well: "#" is escaped only as the first
// character, and a space only at either end, so the inner spaces of " lead and trail " stay bare.
TEST(DirectoryEscape, DnValues)
{
    // The value of one single space is both the first and the last character. It must come out
    // with one backslash, so the rules for the two ends may not both be applied to it.
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("alice"), QStringLiteral("alice")},
        {QStringLiteral("o'brien, jr+x"), QStringLiteral("o'brien\\, jr\\+x")},
        {QStringLiteral("a=b;c\"d<e>f\\g"), QStringLiteral("a\\=b\\;c\\\"d\\<e\\>f\\\\g")},
        {QStringLiteral("#hash"), QStringLiteral("\\#hash")},
        {QStringLiteral("mid#hash"), QStringLiteral("mid#hash")},
        {QStringLiteral(" lead and trail "), QStringLiteral("\\ lead and trail\\ ")},
        {QStringLiteral(" "), QStringLiteral("\\ ")},
        {QStringLiteral("x") + nul(), QStringLiteral("x\\00")},
        // Filter characters mean nothing in a DN.
        {QStringLiteral("st*r(x)"), QStringLiteral("st*r(x)")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modAuth::EscapeDnValue(c.in), c.out) << c.in.toStdString();
}

// The parts after the host are split at "?" in the order base, attributes, scope, filter. Port
// 1389 differs from the default of 389, so the check shows that it was really read from the URL.
TEST(DirectoryQuery, AllPartsOfTheUrlAreRead)
{
    const auto q = BuildDirectoryQuery(
        QStringLiteral("ldap://dir.example.test:1389/ou=people,dc=example,dc=test?uid,cn?sub?(&(objectClass=person)(uid=<USERNAME>))"),
        QStringLiteral("alice"));
    // Stops the test here when no query was built, because the lines below dereference the result.
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->secure);
    EXPECT_EQ(q->host, QStringLiteral("dir.example.test"));
    EXPECT_EQ(q->port, 1389);
    EXPECT_EQ(q->base, QStringLiteral("ou=people,dc=example,dc=test"));
    EXPECT_EQ(q->attributes, (QStringList{QStringLiteral("uid"), QStringLiteral("cn")}));
    EXPECT_EQ(q->scope, DirectoryScope::Subtree);
    EXPECT_EQ(q->filter, QStringLiteral("(&(objectClass=person)(uid=alice))"));
    // The server URI holds scheme, host and port only; base, attributes, scope and filter stay in
    // their own fields.
    EXPECT_EQ(q->ServerUri(), QStringLiteral("ldap://dir.example.test:1389"));
}

TEST(DirectoryQuery, DefaultsAndScopes)
{
    // The first row leaves out everything optional: the scope falls back to Base, the filter to
    // "(objectClass=*)" and the port to 389, or 636 for ldaps. That row has no placeholder either,
    // so a URL that never uses the name is still accepted. An upper-case scheme comes back in
    // lower case, and an IPv6 host gets its brackets back in the URI.
    const struct { const char* url; bool secure; int port; DirectoryScope scope; const char* filter; const char* uri; } cases[] = {
        {"ldap://h/dc=x", false, 389, DirectoryScope::Base, "(objectClass=*)", "ldap://h:389"},
        {"ldaps://h/dc=x??one?(uid=<USERNAME>)", true, 636, DirectoryScope::OneLevel, "(uid=bob)", "ldaps://h:636"},
        {"LDAPS://h:6360/dc=x??base?(uid=<USERNAME>)", true, 6360, DirectoryScope::Base, "(uid=bob)", "ldaps://h:6360"},
        {"ldap://h/dc=x??children?(cn=<USERNAME>)", false, 389, DirectoryScope::Children, "(cn=bob)", "ldap://h:389"},
        {"ldap://[::1]:99/dc=x??sub?(uid=<USERNAME>)", false, 99, DirectoryScope::Subtree, "(uid=bob)", "ldap://[::1]:99"},
        // The placeholder written percent-encoded is the same placeholder.
        {"ldap://h/dc=x??sub?(uid=%3CUSERNAME%3E)", false, 389, DirectoryScope::Subtree, "(uid=bob)", "ldap://h:389"},
        // A non-critical extension is ignored.
        {"ldap://h/dc=x??sub?(uid=<USERNAME>)?x-hint=1", false, 389, DirectoryScope::Subtree, "(uid=bob)", "ldap://h:389"},
    };
    for (const auto& c : cases) {
        const auto q = BuildDirectoryQuery(QString::fromLatin1(c.url), QStringLiteral("bob"));
        ASSERT_TRUE(q) << c.url;
        EXPECT_EQ(q->secure, c.secure) << c.url;
        EXPECT_EQ(q->port, c.port) << c.url;
        EXPECT_EQ(q->scope, c.scope) << c.url;
        EXPECT_EQ(q->filter, QString::fromLatin1(c.filter)) << c.url;
        EXPECT_EQ(q->ServerUri(), QString::fromLatin1(c.uri)) << c.url;
        // An absent or empty attribute part must give an empty list, not a list with one empty
        // string, which is what a plain split at the comma would return.
        EXPECT_TRUE(q->attributes.isEmpty()) << c.url;
    }
}

// A refusal shows as an empty result, not as an exception, so a caller has to test the result
// before using it.
TEST(DirectoryQuery, UnusableUrlsAreRefused)
{
    // The last two hosts decode to "evil/h" and "a@b". Put back into a server URI, the slash would
    // end the host early and the "@" would turn "a" into user information, so the check has to
    // look at the decoded text.
    for (const char* url : {
             "",
             "   ",
             "not a url",
             "http://h/dc=x??sub?(uid=<USERNAME>)",
             "ldapi://%2Frun%2Fslapd.sock/dc=x??sub?(uid=<USERNAME>)",
             "ldap://h/dc=x??bogus?(uid=<USERNAME>)",
             // A critical extension that cannot be honoured.
             "ldap://h/dc=x??sub?(uid=<USERNAME>)?!x-must=1",
             // The name may go into the base and the filter only.
             "ldap://<USERNAME>/dc=x??sub?(uid=a)",
             "ldap://h/dc=x?<USERNAME>?sub?(uid=a)",
             "ldap://h/dc=x??sub?(uid=a)?x-who=<USERNAME>",
             // A decoded host that would change where the connection goes.
             "ldap://evil%2Fh/dc=x??sub?(uid=<USERNAME>)",
             "ldap://a%40b/dc=x??sub?(uid=<USERNAME>)",
         })
        EXPECT_FALSE(BuildDirectoryQuery(QString::fromLatin1(url), QStringLiteral("bob"))) << url;
}

// These results need a fixed order of work: the URL is split and percent-decoded first, and the
// name goes in afterwards, already escaped. With the name put in earlier, "%2A" would decode to a
// star and "a?base?(cn=*)" would supply a scope and a filter of its own.
TEST(DirectoryQuery, NameCannotChangeTheUrlOrWidenTheFilter)
{
    const QString url = QStringLiteral("ldap://h/ou=people,dc=x?uid?sub?(&(objectClass=person)(uid=<USERNAME>))");
    // Unescaped, the second name would close the uid test after a star and add a second condition.
    // Escaped, its star and both brackets become "\2a\29\28", and the whole name stays one value.
    const struct { QString name; QString filter; } cases[] = {
        {QStringLiteral("*"), QStringLiteral("(&(objectClass=person)(uid=\\2a))")},
        {QStringLiteral("*)(uid=alice"), QStringLiteral("(&(objectClass=person)(uid=\\2a\\29\\28uid=alice))")},
        {QStringLiteral("al\\2a"), QStringLiteral("(&(objectClass=person)(uid=al\\5c2a))")},
        {QStringLiteral("a") + nul() + QStringLiteral(")"), QStringLiteral("(&(objectClass=person)(uid=a\\00\\29))")},
        {QStringLiteral("' or '1'='1"), QStringLiteral("(&(objectClass=person)(uid=\\27 or \\271\\27=\\271))")},
        // URL syntax in the name is text, not a new part of the URL.
        {QStringLiteral("a?base?(cn=*)"), QStringLiteral("(&(objectClass=person)(uid=a?base?\\28cn=\\2a\\29))")},
        {QStringLiteral("%2A"), QStringLiteral("(&(objectClass=person)(uid=%2A))")},
        // A name that looks like the placeholder is not expanded again.
        {QStringLiteral("<USERNAME>"), QStringLiteral("(&(objectClass=person)(uid=<USERNAME>))")},
    };
    for (const auto& c : cases) {
        const auto q = BuildDirectoryQuery(url, c.name);
        ASSERT_TRUE(q) << c.name.toStdString();
        EXPECT_EQ(q->filter, c.filter) << c.name.toStdString();
        // The parts that hold no placeholder are compared for each name too, so a name that spills
        // over into the base, scope, attributes or host is noticed even when the filter looks
        // right.
        EXPECT_EQ(q->base, QStringLiteral("ou=people,dc=x")) << c.name.toStdString();
        EXPECT_EQ(q->scope, DirectoryScope::Subtree) << c.name.toStdString();
        EXPECT_EQ(q->attributes, QStringList{QStringLiteral("uid")}) << c.name.toStdString();
        EXPECT_EQ(q->host, QStringLiteral("h")) << c.name.toStdString();
    }
}

// One name is escaped in two ways within the same query. For "alice,ou=admins" the base gets "\,"
// and "\=", which keeps the text inside the uid value and adds no level to the DN, while the
// filter leaves both characters alone. The filter names the placeholder twice, and both places are
// filled.
TEST(DirectoryQuery, NameInTheBaseIsEscapedAsADnValue)
{
    const QString url = QStringLiteral("ldap://h/uid=<USERNAME>,ou=people,dc=x??base?(|(uid=<USERNAME>)(mail=<USERNAME>))");
    const struct { QString name; QString base; QString filter; } cases[] = {
        {QStringLiteral("alice"), QStringLiteral("uid=alice,ou=people,dc=x"), QStringLiteral("(|(uid=alice)(mail=alice))")},
        {QStringLiteral("alice,ou=admins"), QStringLiteral("uid=alice\\,ou\\=admins,ou=people,dc=x"),
         QStringLiteral("(|(uid=alice,ou=admins)(mail=alice,ou=admins))")},
        {QStringLiteral("o'brien, jr+x"), QStringLiteral("uid=o'brien\\, jr\\+x,ou=people,dc=x"),
         QStringLiteral("(|(uid=o\\27brien, jr+x)(mail=o\\27brien, jr+x))")},
        {QStringLiteral("<USERNAME>"), QStringLiteral("uid=\\<USERNAME\\>,ou=people,dc=x"),
         QStringLiteral("(|(uid=<USERNAME>)(mail=<USERNAME>))")},
    };
    for (const auto& c : cases) {
        const auto q = BuildDirectoryQuery(url, c.name);
        ASSERT_TRUE(q) << c.name.toStdString();
        EXPECT_EQ(q->base, c.base) << c.name.toStdString();
        EXPECT_EQ(q->filter, c.filter) << c.name.toStdString();
        EXPECT_EQ(q->scope, DirectoryScope::Base) << c.name.toStdString();
    }
}

// An LDAP simple bind with a name but an empty password counts as unauthenticated, and a server
// may answer it with success. An empty password must therefore be refused here and never be left
// to the directory to judge.
TEST(DirectoryLogin, EmptyNameOrPasswordOrUrlRefusedAtOnce)
{
    const QString url = QStringLiteral("ldap://127.0.0.1:1/dc=x??sub?(uid=<USERNAME>)");
    EXPECT_FALSE(modAuth::BindDirectoryUser(url, QStringLiteral("alice"), QString(), QString(), QString()));
    EXPECT_FALSE(modAuth::BindDirectoryUser(url, QString(), QStringLiteral("pw"), QString(), QString()));
    EXPECT_FALSE(modAuth::BindDirectoryUser(QString(), QStringLiteral("alice"), QStringLiteral("pw"), QString(), QString()));
    EXPECT_FALSE(modAuth::BindDirectoryUser(QStringLiteral("http://h/"), QStringLiteral("alice"), QStringLiteral("pw"),
                                            QString(), QString()));
}

// ---- the stored connection password ------------------------------------------------

TEST(StoredSecret, PlainValuesStandAsTheyAre)
{
    // The "bf1:" mark counts only at the very start, in lower case and with its colon. Each of
    // these values misses one of those points and is returned unchanged, whatever the key.
    for (const QString& v : {QString(), QStringLiteral("reader-pw"), QStringLiteral("bf1"), QStringLiteral("BF1:abc"),
                             QStringLiteral(" bf1:abc")})
        EXPECT_EQ(modAuth::RevealStoredSecret(v, QStringLiteral("key")), v) << v.toStdString();
}

// The secrets have 1, 8, 9 and more than 16 characters, so lengths below, at and beyond a multiple
// of eight all come back without added padding. The euro sign lies outside Latin-1, so the text
// must be encoded in a form that can hold it.
TEST(StoredSecret, ProtectedValuesRoundTrip)
{
    const QString key = QStringLiteral("database password key");
    for (const QString& secret : {QStringLiteral("reader-pw"), QStringLiteral("x"), QStringLiteral("exactly8"),
                                  QStringLiteral("p\u00e4ss w\u00f6rd with \u20ac and more than sixteen")}) {
        const QString stored = modAuth::ProtectStoredSecret(secret, key);
        ASSERT_TRUE(stored.startsWith(QStringLiteral("bf1:")));
        EXPECT_NE(stored.mid(4), secret);
        // Takes off the four characters of "bf1:"; the rest has a length that is a multiple of
        // eight for each secret.
        EXPECT_EQ((stored.size() - 4) % 8, 0);
        EXPECT_EQ(modAuth::RevealStoredSecret(stored, key), secret) << secret.toStdString();
    }
}

TEST(StoredSecret, TheKeyTextMatters)
{
    const QString stored = modAuth::ProtectStoredSecret(QStringLiteral("reader-pw"), QStringLiteral("right key"));
    // A wrong key gives other text here and raises nothing, so the absence of an error does not
    // tell a caller that the key was right.
    EXPECT_NE(modAuth::RevealStoredSecret(stored, QStringLiteral("wrong key")), QStringLiteral("reader-pw"));
    // The key is set afresh each time, whatever was used in between.
    EXPECT_EQ(modAuth::RevealStoredSecret(stored, QStringLiteral("right key")), QStringLiteral("reader-pw"));
}

TEST(StoredSecret, RefusedKeysAndEmptyCipherTextRaise)
{
    // Made with an accepted key first, so a working key has just been in use when the refused ones
    // follow.
    const QString stored = modAuth::ProtectStoredSecret(QStringLiteral("reader-pw"), QStringLiteral("right key"));
    // A key the cipher refuses must not decrypt with whatever schedule is left over.
    EXPECT_THROW(modAuth::RevealStoredSecret(stored, QString(57, u'k')), vb::VLError);
    EXPECT_THROW(modAuth::RevealStoredSecret(stored, QString()), vb::VLError);
    // The mark with nothing after it is an error, not an empty secret.
    EXPECT_THROW(modAuth::RevealStoredSecret(QStringLiteral("bf1:"), QStringLiteral("right key")), vb::VLError);
    // Protecting raises for the same key length, so no value can be stored that could not be read
    // back.
    EXPECT_THROW(modAuth::ProtectStoredSecret(QStringLiteral("x"), QString(57, u'k')), vb::VLError);
}
