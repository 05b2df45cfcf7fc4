// Texts the engines cannot store alike, on every engine: a NUL is refused before it
// reaches a server, with the field named (a login simply fails); an unpaired
// surrogate is stored as U+FFFD; and no error quotes a value of its statement.
#include "common/CMD5.h"
#include "common/VLTaker.h"
#include "platform/db/PacketLimit.h"
#include "platform/db/StorableText.h"
#include "tests/common/ModelFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::db::UnstorableTextError;
using vts::test::errorNumber;

class HostileTexts : public vts::test::ModelDbTest {
protected:
    // Builds a user in memory only; the caller commits it. The type 3 is also what VerifyUserLogin
    // returns for such a user further down.
    VLTaker user(const QString& name, const QString& last)
    {
        VLTaker t;
        t.Username = name;
        t.NewPassword = QStringLiteral("pw-1");
        t.UserType = 3;
        t.LastName = last;
        return t;
    }
};

TEST_P(HostileTexts, NulIsRefusedNamingTheField)
{
    // The condition matches every row, so the later comparisons show that the refused statements
    // neither added nor removed a user.
    const int before = count(QStringLiteral("takers"), QStringLiteral("1 = 1"));
    // The NUL sits inside the name with more text after it. QString keeps its full length, so
    // nothing is cut off before the check sees it.
    VLTaker t = user(QStringLiteral("nul-user"), QStringLiteral("Lee") + QChar(u'\0') + QStringLiteral("x"));
    QString why;
    EXPECT_EQ(errorNumber([&] { t.CommitToDB(*vldb); }, &why), UnstorableTextError());
    // The message names the database column, not the property LastName.
    EXPECT_EQ(why, QStringLiteral("The text for ta_last holds a NUL character, which the database cannot store."));
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("1 = 1")), before);
    // Through a statement's text.
    EXPECT_EQ(errorNumber([&] { sql(QStringLiteral("update takers set ta_first = 'a") + QChar(u'\0') + QStringLiteral("b' where ta_id = 1")); }, &why),
              UnstorableTextError());
    EXPECT_EQ(why, QStringLiteral("The text for ta_first holds a NUL character, which the database cannot store."));
    // The connection is still usable.
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("1 = 1")), before);
}

// A NUL at the end, in the middle or at the start of the name, or at the end of the password,
// gives the result 0 and no exception.
TEST_P(HostileTexts, LoginWithNulSimplyFails)
{
    int32_t uid = -1;
    bool disabled = false;
    // The right password goes with each of these names, so only the name can make the login fail.
    // Cut at its NUL, the first one would read "admin" and get in.
    for (const QString& name : {QStringLiteral("admin") + QChar(u'\0'), QStringLiteral("ad") + QChar(u'\0') + QStringLiteral("min"),
                                QChar(u'\0') + QStringLiteral("' or '1'='1")})
        EXPECT_EQ(vldb->VerifyUserLogin(name, adminPassword(), uid, disabled), 0);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("admin"), adminPassword() + QChar(u'\0'), uid, disabled), 0);
    // Failed logins leave the id as the caller set it.
    EXPECT_EQ(uid, -1);
    // The same name and password without a NUL succeed, so the zeros above were not caused by
    // wrong credentials.
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("admin"), adminPassword(), uid, disabled), 1);
}

TEST_P(HostileTexts, LoneSurrogatesAreStoredAsReplacementCharacters)
{
    // 0xD800 is a high surrogate without its low half, and 0xDC00 below is a low one without its
    // high half. The emoji in the third text is a proper pair and must come back unchanged.
    const QString high = QStringLiteral("jo") + QChar(char16_t(0xD800)) + QStringLiteral("e");
    const QString low = QStringLiteral("lo") + QChar(char16_t(0xDC00)) + QStringLiteral("w");
    const QString pair = QStringLiteral("pa\U0001F600ir");
    VLTaker a = user(high, low);
    a.CommitToDB(*vldb);
    VLTaker b = user(pair, pair);
    b.CommitToDB(*vldb);
    EXPECT_EQ(field(QStringLiteral("ta_username"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(a.ID)).toString(),
              QStringLiteral("jo\uFFFDe"));
    EXPECT_EQ(field(QStringLiteral("ta_last"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(a.ID)).toString(),
              QStringLiteral("lo\uFFFDw"));
    EXPECT_EQ(field(QStringLiteral("ta_username"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(b.ID)).toString(), pair);
    // The user logs in with the name as typed, or as it was stored.
    int32_t uid = 0;
    bool disabled = false;
    // The typed name still holds the lone surrogate while the stored one holds U+FFFD, so the
    // login has to apply the same replacement before it compares.
    EXPECT_EQ(vldb->VerifyUserLogin(high, QStringLiteral("pw-1"), uid, disabled), 3);
    EXPECT_EQ(uid, a.ID);
    EXPECT_EQ(vldb->VerifyUserLogin(QStringLiteral("jo\uFFFDe"), QStringLiteral("pw-1"), uid, disabled), 3);
    EXPECT_EQ(vldb->VerifyUserLogin(pair, QStringLiteral("pw-1"), uid, disabled), 3);
    EXPECT_EQ(uid, b.ID);
}

TEST_P(HostileTexts, ErrorsNeverQuoteTheStatementsValues)
{
    // Stands for a stored password value; its hex digits are easy to find again in a message.
    const QString digest = CMD5().md5(QStringLiteral("just typed"));
    // The statements fail in different ways: a misspelt keyword, an unknown column, an operator
    // without its right side and a literal that is not closed.
    const QStringList broken = {
        QStringLiteral("select * fromm takers where ta_password = '%1'").arg(digest),
        QStringLiteral("select * from takers where ta_password = '%1' and no_such_column = 1").arg(digest),
        QStringLiteral("select * from takers where ta_id = '%1' + ").arg(digest),
        QStringLiteral("select ta_id from takers where ta_id = '%1").arg(digest),
    };
    for (const QString& s : broken) {
        QString why;
        EXPECT_NE(errorNumber([&] { vldb->Database().RunSQLReturnRS(s, 3, 1, 1); }, &why), 0) << s.toStdString();
        // Looking for the first 12 digits also catches a message that quotes the value only in
        // part.
        EXPECT_FALSE(why.contains(digest.left(12))) << why.toStdString();
        // An empty message would pass the check above without proving anything.
        EXPECT_FALSE(why.isEmpty());
    }
    // A duplicate name is not quoted back either.
    VLTaker a = user(QStringLiteral("Secret-Name-77"), QStringLiteral("A"));
    a.CommitToDB(*vldb);
    QString why;
    EXPECT_NE(errorNumber([&] {
                  // Only the user name repeats the committed row; the last name differs, so the
                  // clash is on ta_username.
                  sql(QStringLiteral("insert into takers (ta_username, ta_last, ta_usertype) values ('Secret-Name-77', 'B', 3)"));
              }, &why),
              0);
    // Case is ignored and the number is left out of the search, so a name quoted in other case or
    // cut short is caught too.
    EXPECT_FALSE(why.contains(QStringLiteral("Secret-Name"), Qt::CaseInsensitive)) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileTexts, VTS_ALL_DB_ENGINES);

TEST(StatementShape, ValuesBecomeQuestionMarks)
{
    using platform::db::StatementShape;
    // Neither a doubled quote nor a backslash before a quote ends a literal. Numbers outside
    // quotes stay, as the 3 shows.
    EXPECT_EQ(StatementShape(QStringLiteral("select a from t where b = 'x''y' and c = 'z\\'q' or d = 3")),
              QStringLiteral("select a from t where b = '?' and c = '?' or d = 3"));
    // A literal that is still open at the end is replaced up to the end and gets its closing
    // quote.
    EXPECT_EQ(StatementShape(QStringLiteral("where x = 'open")), QStringLiteral("where x = '?'"));
}

} // namespace

namespace {

TEST(PacketLimit, WhatDoesNotFitIsRefusedNamingTheItem)
{
    using namespace platform::db;
    // 16 shifted left by 20 is 16,777,216 bytes, which the message prints as 16.0 MB.
    const qint64 limit = qint64(16) << 20;
    EXPECT_NO_THROW(CheckPacketSize(limit, qint64(15) << 20, QStringLiteral("A value for table vl_questions")));
    // A limit of 0 means that no size is refused, not even 2 to the power of 40 bytes.
    EXPECT_NO_THROW(CheckPacketSize(0, qint64(1) << 40, QStringLiteral("anything")));
    QString why;
    EXPECT_EQ(errorNumber([&] { CheckPacketSize(limit, qint64(20) << 20, QStringLiteral("A value for table vl_questions")); }, &why),
              vb::AppError(63));
    EXPECT_EQ(why, QStringLiteral("A value for table vl_questions takes about 20.0 MB, more than the database server accepts at once (16.0 MB)."));
    // Sizes as they travel: UTF-8 texts, raw bytes.
    EXPECT_EQ(PacketBytes(QStringLiteral("a\u00e9\u20ac\U0001F600")), 1 + 2 + 3 + 4);
    // A null statement adds nothing, the byte array counts 1000 and "abc" counts 3.
    EXPECT_EQ(PacketBytes(QString(), {QVariant(QByteArray(1000, 'x')), QVariant(QStringLiteral("abc"))}), 1003);
}

} // namespace
