// The one SQL tokenizer, the Jet forms on SQLite, Find's criteria and text
// compared without case, on every engine where the database takes part.
#include "tests/support/ErrorNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JetSql.h"
#include "platform/db/NativeSqlite.h"
#include "platform/db/Physical.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

using namespace platform::db;
using vts::test::DbEngine;
using vts::test::DbTest;
using vts::test::errorNumber;

namespace {

// Gives each token as "kind:text", so a failed comparison prints the kinds and the source text
// side by side. With no syntax passed, the default SqlSyntax applies, in which a backslash is an
// ordinary character.
QStringList kinds(const QString& sql, const SqlSyntax& syntax = SqlSyntax())
{
    QStringList out;
    // Comments are let through by kind beside the significant tokens, so that the expected lists
    // can show where they stand. Tokens that are neither, such as the blanks between words, drop
    // out.
    for (const SqlToken& t : tokenizeSql(sql, syntax))
        if (t.significant() || t.kind == TokenKind::Comment)
            out << QString::number(int(t.kind)) + u':' + t.text(sql).toString();
    return out;
}

// Builds the expected side in the format of kinds(). The two must change together, since the tests
// compare plain strings.
QString k(TokenKind kind, const char* text) { return QString::number(int(kind)) + u':' + QString::fromUtf8(text); }

TEST(SqlTokenizer, QuotesCommentsNumbersDatesAndNames)
{
    SqlSyntax jet;
    // Makes #...# one Date token. Without it the same sign would have to be read by the rules of
    // the other engines.
    jet.jetDates = true;
    // A doubled quote stays inside its token for all three quoting styles used here, and "--"
    // inside a text opens no comment. A sign is never part of the number: -1.5e3 gives the
    // operator "-" and then the number 1.5e3, so code that wants a negative value has to join the
    // two.
    EXPECT_EQ(kinds(QStringLiteral("select 'it''s -- no' , \"a\"\"b\" from [odd name] where `x``y` >= -1.5e3 -- note"), jet),
              (QStringList{k(TokenKind::Identifier, "select"), k(TokenKind::String, "'it''s -- no'"), k(TokenKind::Punct, ","),
                           k(TokenKind::DoubleQuoted, "\"a\"\"b\""), k(TokenKind::Identifier, "from"),
                           k(TokenKind::Bracketed, "[odd name]"), k(TokenKind::Identifier, "where"),
                           k(TokenKind::Backquoted, "`x``y`"), k(TokenKind::Operator, ">="), k(TokenKind::Operator, "-"),
                           k(TokenKind::Number, "1.5e3"), k(TokenKind::Comment, "-- note")}));
    // Operators are taken at their longest, so "<>", "||" and "::" are one token each, and "<>"
    // ends cleanly where the date's "#" begins. A number may start with its decimal point.
    EXPECT_EQ(kinds(QStringLiteral("d<>#1/2/2010# /* c */ and .5 || x::int"), jet),
              (QStringList{k(TokenKind::Identifier, "d"), k(TokenKind::Operator, "<>"), k(TokenKind::Date, "#1/2/2010#"),
                           k(TokenKind::Comment, "/* c */"), k(TokenKind::Identifier, "and"), k(TokenKind::Number, ".5"),
                           k(TokenKind::Operator, "||"), k(TokenKind::Identifier, "x"), k(TokenKind::Operator, "::"),
                           k(TokenKind::Identifier, "int")}));
    // Backslashes escape on the servers only; "#" is a comment on MariaDB.
    SqlSyntax maria = Dialect::of(Engine::MySQL).syntax();
    EXPECT_EQ(kinds(QStringLiteral("'a\\'b' # rest"), maria), (QStringList{k(TokenKind::String, "'a\\'b'"), k(TokenKind::Comment, "# rest")}));
    // The same characters under the default syntax: the backslash is plain text, so the string
    // closes at the second quote as 'a\'. Then b is a name, and the last quote opens a text that
    // never ends, which is reported as Unterminated rather than dropped.
    EXPECT_EQ(kinds(QStringLiteral("'a\\'b'")), (QStringList{k(TokenKind::String, "'a\\'"), k(TokenKind::Identifier, "b"),
                                                            k(TokenKind::Unterminated, "'")}));
    // Unquoting needs the syntax that the token was cut with. Here \' and '' each become one
    // quote, so 'a\'b''c' yields a'b'c.
    const QString s = QStringLiteral("'a\\'b''c'");
    EXPECT_EQ(unquoteToken(s, tokenizeSql(s, maria)[0], maria), QStringLiteral("a'b'c"));
}

// singleTableOf answers with a name only when a select draws on one table, and with an empty
// string otherwise. A caller can therefore test for empty before relating a result to a table.
TEST(SqlTokenizer, SingleTableAndSchemaStatements)
{
    struct Case { const char* sql; const char* table; };
    // Words inside texts, comments and parentheses do not count: the "from u" of the subselect is
    // passed over and t is found. A bracketed name loses its brackets, while a schema prefix
    // stays. DISTINCT, a comma list, a join and an update each give the empty answer.
    const Case cases[] = {
        {"select * from detail where de_id = 1", "detail"},
        {"SELECT a, b FROM media.files ORDER BY a", "media.files"},
        {"select * from [my table]", "my table"},
        {"select note from t where note = 'x from y' -- from z", "t"},
        {"select (select max(a) from u) from t where b = 1", "t"},
        {"select distinct a from t", ""},
        {"select * from t, u", ""},
        {"select * from t left join u on t.a = u.a", ""},
        {"update t set a = 1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(singleTableOf(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
    // Leading blanks and comments are skipped, then the first real word decides. "create" or
    // "drop" further on, inside a text, has no effect.
    EXPECT_TRUE(isSchemaStatement(QStringLiteral("  /* why */ CREATE TABLE t (a int)")));
    EXPECT_TRUE(isSchemaStatement(QStringLiteral("-- first\ndrop table t")));
    EXPECT_FALSE(isSchemaStatement(QStringLiteral("select 'create' from t")));
    EXPECT_FALSE(isSchemaStatement(QStringLiteral("insert into t values ('drop')")));
}

TEST(SqlTokenizer, ParametersAfterComparisonsReadStringsWhole)
{
    // shape receives the statement with "?" in place of the literals, binds the values in the
    // order of those marks. Both are to be used only when parameterize returns true.
    QString shape;
    QVector<QVariant> binds;
    // "--" inside a text is no comment: the statement is parameterized as any other.
    ASSERT_TRUE(parameterize(QStringLiteral("select * from t where a = '--x' and b = 'it''s /* not */'"), &shape, &binds));
    EXPECT_EQ(shape, QStringLiteral("select * from t where a = ? and b = ?"));
    ASSERT_EQ(binds.size(), 2);
    EXPECT_EQ(binds[0], QVariant(QStringLiteral("--x")));
    // The bound value is the text itself, not its SQL spelling: the doubled quote has become a
    // single one.
    EXPECT_EQ(binds[1], QVariant(QStringLiteral("it's /* not */")));
    binds.clear();
    // A real comment makes parameterize decline the whole statement, even though "a = 1" alone
    // would qualify. binds was emptied just before, so the next check shows that a refusal leaves
    // no values behind.
    EXPECT_FALSE(parameterize(QStringLiteral("select * from t where a = 1 /* b = 2 */"), &shape, &binds));
    EXPECT_TRUE(binds.isEmpty());
}

TEST(JetSql, JetFormsTranslatedOrRefused)
{
    // Jet takes double quotes as text, where standard SQL takes them as a name. The rewrite to
    // single quotes must double the apostrophe of it's and reduce the doubled "" to one character.
    EXPECT_EQ(translateJetSql(QStringLiteral("select \"it's\" & \"a\"\"b\" from t")),
              QStringLiteral("select jet_concat('it''s' , 'a\"b') from t"));
    // Left and Right are functions only when a parenthesis follows, with or without a blank before
    // it. The "left" of "left join" has none and must stay, or the join would be destroyed.
    EXPECT_EQ(translateJetSql(QStringLiteral("select Left(a, 2), RIGHT (b, 1), IsNull(c) from t left join u on t.x = u.x")),
              QStringLiteral("select jet_left(a, 2), jet_right (b, 1), jet_isnull(c) from t left join u on t.x = u.x"));
    // "&" binds looser than arithmetic and tighter than comparisons.
    EXPECT_EQ(translateJetSql(QStringLiteral("where a + 1 & b = 'x' & (c & d) and e")),
              QStringLiteral("where jet_concat(a + 1 , b) = jet_concat('x' , (jet_concat(c , d))) and e"));
    QString text;
    // A form with no translation raises an error that names it, instead of passing on SQL that the
    // engine would reject with a vaguer message.
    EXPECT_EQ(errorNumber([&] { translateJetSql(QStringLiteral("select top 5 * from t")); }, &text), err::Provider);
    EXPECT_TRUE(text.contains(QStringLiteral("TOP"))) << text.toStdString();
    // Text that begins as a date must be one to the end: trailing letters are refused after a date
    // or after a time, and so is a day that the calendar lacks, such as 30 February.
    for (const char* bad : {"where d = #2010-01-01 10:00:00 junk#", "where d = #2010-01-01x#", "where d = #1/2/2010 10:00 PMx#",
                            "where d = #2010-02-30#"}) {
        EXPECT_EQ(errorNumber([&] { translateJetSql(QString::fromUtf8(bad)); }, &text), err::Provider) << bad;
        EXPECT_TRUE(text.contains(QStringLiteral("date"))) << text.toStdString();
    }
    EXPECT_FALSE(parseStoredDate(QStringLiteral("2010-01-01 10:00:00x")).isValid());
    // Fractions of a second are accepted and dropped, so 10:00:00.250 reads as 10:00:00.
    EXPECT_EQ(parseStoredDate(QStringLiteral("2010-01-01 10:00:00.250")), QDateTime(QDate(2010, 1, 1), QTime(10, 0)));
}

// ---- on the engines -------------------------------------------------------------------

class DialectDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // tested here. Going on would use a database that was never prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("people"), QStringLiteral("id int not null, x text(50), name text(50), note memo, pk(id)"));
        conn.Open(db.connectionString());
        // Chosen to tell rules apart: al_x and a%b hold LIKE's own wildcards as plain characters,
        // and ÉMILE and Zoë have letters that ASCII-only folding leaves alone. Tests rely on the
        // order, as ids run from 1 to 7.
        const char* names[] = {"alice", "Albert", "bob", "al_x", "a%b", "ÉMILE", "Zoë"};
        int id = 0;
        for (const char* n : names) {
            ++id;
            // Odd ids get a null note, so alice, bob, a%b and Zoë have none. The percent sign of
            // a%b does not disturb the last arg(), because a place marker needs a digit after it.
            conn.Execute(QStringLiteral("insert into people (id, x, name, note) values (%1, 'col-x', '%2', %3)")
                             .arg(id)
                             .arg(QString::fromUtf8(n))
                             .arg(id % 2 ? QStringLiteral("null") : QStringLiteral("'n'")));
        }
    }
    QStringList column(const QString& sql, int col = 0)
    {
        Recordset rs;
        rs.Open(sql, &conn);
        QStringList out;
        while (!rs.Eof()) {
            out << rs.Fields(col).Value().toString();
            rs.MoveNext();
        }
        return out;
    }
    // Walks the matches as the suite would: the first Find may stop on the current row, the later
    // ones skip one row. Without that 1 the same match would be found again and the loop would not
    // end. A failed Find leaves the recordset at Eof.
    QStringList found(const QString& criteria)
    {
        Recordset rs;
        rs.Open(QStringLiteral("select id, name, note from people order by id"), &conn);
        QStringList out;
        rs.Find(criteria);
        while (!rs.Eof()) {
            out << rs.Fields(1).Value().toString();
            rs.Find(criteria, 1);
        }
        return out;
    }
    Connection conn;
};

TEST_P(DialectDb, FindMatchesEveryWildcardAndQuotedValue)
{
    struct Case { const char* criteria; QStringList names; };
    // Both wildcard styles work, "%" and "_" as well as "*" and "?". Case is folded but accents
    // are not: '%e' finds ÉMILE and not Zoë. The dot in '.*' is a plain character, so nothing
    // matches, and "= null" finds null rows, unlike in SQL.
    const Case cases[] = {
        {"name LIKE 'al%'", {"alice", "Albert", "al_x"}},
        {"name like 'al*'", {"alice", "Albert", "al_x"}},
        {"name like 'b?b'", {"bob"}},
        {"name like 'b_b'", {"bob"}},
        {"name like '%e'", {"alice", "ÉMILE"}},
        {"name like 'a%b'", {"a%b"}},
        {"name like 'émile'", {"ÉMILE"}},
        {"name like '.*'", {}},
        {"[name] = 'BOB'", {"bob"}},
        {"name = \"zoë\"", {"Zoë"}},
        {"note = null", {"alice", "bob", "a%b", "Zoë"}},
        {"id >= 6", {"ÉMILE", "Zoë"}},
    };
    for (const Case& c : cases) {
        QStringList want;
        for (const QString& n : c.names)
            want << n;
        EXPECT_EQ(found(QString::fromUtf8(c.criteria)), want) << c.criteria;
    }
}

TEST_P(DialectDb, TextWithoutCaseFoldsBeyondAsciiAsTheServersDo)
{
    if (db.engine == DbEngine::SQLite) {
        // The schema's text columns carry the suite's collation.
        conn.Execute(QStringLiteral("create table folded (id integer primary key, name varchar(50) collate VTS_NOCASE)"));
        // An SQLite index takes its column's collation unless told otherwise. That is why Émile
        // below is a duplicate of ÉMILE and its insert must fail.
        conn.Execute(QStringLiteral("create unique index folded_name on folded (name)"));
        conn.Execute(QStringLiteral("insert into folded (id, name) values (1, 'ÉMILE')"));
        EXPECT_EQ(column(QStringLiteral("select id from folded where name = 'émile'")), QStringList{QStringLiteral("1")});
        EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("insert into folded (id, name) values (2, 'Émile')")); }), 0);
    }
    // The same rows read alike on every engine.
    EXPECT_EQ(column(QStringLiteral("select upper(name) from people where id = 7")), QStringList{QStringLiteral("ZOË")});
    EXPECT_EQ(column(QStringLiteral("select lower(name) from people where id = 6")), QStringList{QStringLiteral("émile")});
    if (db.engine == DbEngine::PostgreSQL)
        return;   // PostgreSQL compares with case; the suite lowers both sides there
    EXPECT_EQ(column(QStringLiteral("select name from people where name like 'émi%'")), QStringList{QStringLiteral("ÉMILE")});
    // "_" stands for one character, not one byte: ë takes two bytes in UTF-8 and still matches
    // once.
    EXPECT_EQ(column(QStringLiteral("select name from people where name like 'ZO_'")), QStringList{QStringLiteral("Zoë")});
    EXPECT_EQ(column(QStringLiteral("select name from people where name like 'a!%b' escape '!'")), QStringList{QStringLiteral("a%b")});
}

TEST_P(DialectDb, JetFormsRunOnSqlite)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "Jet's forms are the SQLite files' dialect";
    // "x" is a text, not the column x.
    EXPECT_EQ(column(QStringLiteral("select \"x\" from people where id = 1")), QStringList{QStringLiteral("x")});
    // & concatenates, and Null joins as the empty text.
    EXPECT_EQ(column(QStringLiteral("select name & '-' & note & 1 from people where id <= 2 order by id")),
              (QStringList{QStringLiteral("alice-1"), QStringLiteral("Albert-n1")}));
    EXPECT_EQ(column(QStringLiteral("select Left(name, 1) & Right(name, 2) from people where id = 3")), QStringList{QStringLiteral("bob")});
    EXPECT_EQ(column(QStringLiteral("select name from people where IsNull(note) and id < 4 order by id")),
              (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
    EXPECT_EQ(column(QStringLiteral("select ucase(name) from people where id = 6")), QStringList{QStringLiteral("ÉMILE")});
}

// The id is set by hand and the table has no generated key to read back after the insert. On
// PostgreSQL a failing statement, such as a query for such a key, blocks the rest of its
// transaction until a rollback.
TEST_P(DialectDb, RowAddedWithoutAnEngineKeyKeepsTheTransactionUsable)
{
    conn.BeginTrans();
    Recordset rs;
    // Matches no row on purpose: the recordset is opened only for its columns, to which AddNew
    // then adds.
    rs.Open(QStringLiteral("select * from people where id = 99"), &conn, adOpenKeyset, adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("id")] = 99;
    rs[QStringLiteral("name")] = QStringLiteral("new");
    rs.Update();
    rs.Close();
    // The next statement of the same transaction still runs, and the commit keeps the row.
    EXPECT_EQ(column(QStringLiteral("select name from people where id = 99")), QStringList{QStringLiteral("new")});
    conn.CommitTrans();
    // The seven rows of SetUp and the new one.
    EXPECT_EQ(column(QStringLiteral("select count(*) from people")), QStringList{QStringLiteral("8")});
}

INSTANTIATE_TEST_SUITE_P(db, DialectDb, VTS_ALL_DB_ENGINES);

TEST(VbCBool, OneConverterForEveryCaller)
{
    struct Case { QVariant v; int want; };   // 1 true, 0 false, -1 type mismatch
    // Numbers are true when not zero, with no rounding or narrowing first: 0.5 would round to 0,
    // and 1 << 40 has only zeros in its low 32 bits. Texts are trimmed and read as true, false or
    // a number. Other words, the empty text and an empty variant are mismatches.
    const Case cases[] = {
        {QVariant(true), 1}, {QVariant(0), 0}, {QVariant(-1), 1}, {QVariant(0.5), 1}, {QVariant(qlonglong(1) << 40), 1},
        {QVariant(QStringLiteral(" True ")), 1}, {QVariant(QStringLiteral("FALSE")), 0}, {QVariant(QStringLiteral("0")), 0},
        {QVariant(QStringLiteral("-1")), 1}, {QVariant(QStringLiteral("2.5")), 1}, {QVariant(QByteArray("true")), 1},
        {QVariant(QStringLiteral("yes")), -1}, {QVariant(QStringLiteral("")), -1}, {QVariant(QStringLiteral("maybe")), -1},
        {QVariant(), -1},
    };
    for (const Case& c : cases) {
        bool b = false;
        const bool ok = vb::TryCBool(c.v, &b);
        EXPECT_EQ(ok ? int(b) : -1, c.want) << c.v.toString().toStdString();
        // The two entry points must agree: where TryCBool returns false, CBool raises error 13.
        if (c.want < 0)
            EXPECT_EQ(errorNumber([&] { vb::CBool(c.v); }), 13);
        else
            EXPECT_EQ(vb::CBool(c.v), c.want == 1);
    }
}

TEST(Dialects, EachEngineKeepsItsForms)
{
    const QDateTime dt(QDate(2010, 3, 5), QTime(14, 7, 9));
    ColumnInfo flag;
    flag.kind = Kind::Bool;
    // One true value has three stored forms: 1, -1 and a real boolean. Comparing a stored flag
    // with a fixed 1 would therefore miss rows on some engine.
    EXPECT_EQ(Dialect::of(Engine::SQLite).storedBool(true, flag), QVariant(1));
    EXPECT_EQ(Dialect::of(Engine::MySQL).storedBool(true, flag), QVariant(-1));
    EXPECT_EQ(Dialect::of(Engine::PostgreSQL).storedBool(true, flag), QVariant(true));
    // The column can overrule the engine: a PostgreSQL flag kept in an integer column is written
    // as 1.
    flag.storedAsInt = true;
    EXPECT_EQ(Dialect::of(Engine::PostgreSQL).storedBool(true, flag), QVariant(1));
    EXPECT_EQ(Dialect::of(Engine::ODBC).storedDate(dt), QVariant(QStringLiteral("2010-03-05T14:07:09")));
    EXPECT_EQ(Dialect::of(Engine::SQLite).storedDate(dt), QVariant(QStringLiteral("2010-03-05 14:07:09")));
    // The stored form of a date reads back as the literal's date.
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL, Engine::MySQL})
        EXPECT_EQ(Dialect::of(e).readDate(Dialect::of(e).storedDate(dt).toString()), dt);
    // Each engine's own code, passed as text, is turned into a shared error number, so callers
    // need not know which engine failed.
    EXPECT_EQ(Dialect::of(Engine::SQLite).errorNumber(QStringLiteral("5"), QString()), err::ExclusiveElsewhere);
    EXPECT_EQ(Dialect::of(Engine::PostgreSQL).errorNumber(QStringLiteral("3D000"), QString()), err::FileNotFound);
    EXPECT_EQ(Dialect::of(Engine::MySQL).errorNumber(QStringLiteral("1045"), QString()), err::NoPermission);
    EXPECT_EQ(Dialect::ofEngineCode(25).dateLiteral(dt), QStringLiteral("TIMESTAMP '2010-03-05 14:07:09'"));
    // Compares addresses: both lookups return the same object, not an equal copy.
    EXPECT_EQ(&Dialect::ofEngineCode(1), &Dialect::of(Engine::SQLite));
}

TEST(NoCaseCollation, OrderAndLikeFoldCase)
{
    EXPECT_EQ(compareNoCase(u"émile", u"ÉMILE"), 0);
    // The result is exactly -1, 0 or 1, not just a sign. A text that is the beginning of another
    // sorts before it.
    EXPECT_EQ(compareNoCase(u"ABC", u"abd"), -1);
    EXPECT_EQ(compareNoCase(u"abc", u"ab"), 1);
    EXPECT_EQ(compareNoCase(u"a_", u"A["), 1);   // ASCII folded to lower case, as SQLite's NOCASE
    EXPECT_TRUE(likeNoCase(u"Straße", u"STRA_E"));
    // The emoji is two UTF-16 units but one character to "_". Stepping by units would leave half
    // of it unmatched.
    EXPECT_TRUE(likeNoCase(u"x😀y", u"x_y"));
    // After the escape character "%" is literal, so the pattern means the two characters a%. It
    // therefore refuses abc and accepts a%.
    EXPECT_FALSE(likeNoCase(u"abc", u"a\\%", u'\\'));
    EXPECT_TRUE(likeNoCase(u"a%", u"a\\%", u'\\'));
    // Needs a matcher that can retry: "%" may cover any length, but the pattern has to use up the
    // text. The final c is found here, while the d of the next case leaves no way to match.
    EXPECT_TRUE(likeNoCase(u"aXbXc", u"%x%c"));
    EXPECT_FALSE(likeNoCase(u"aXbXd", u"%x%c"));
}

} // namespace
