// Jet files as SQLite files: the SQL that the suite writes, the shared data
// folder connection, missing and foreign files, and connection strings.
#include "tests/support/ErrorNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/JetSql.h"
#include "platform/db/Physical.h"
#include "platform/db/Recordset.h"
#include "platform/VLError.h"
#include "tests/support/DbFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace platform::db;
using vts::test::DbEngine;

namespace {

using vts::test::errorNumber;

TEST(JetSql, DateLiteralsAreRewrittenOutsideStringsOnly)
{
    // The time part is kept as written, and only the signs around the literal change to quotes.
    // The second #...# lies inside a text and is data, so it must pass untouched.
    EXPECT_EQ(translateJetSql(QStringLiteral("select * from t where d >= #2010-03-05 14:07:09# and n = 'a #1/2/2010# b'")),
              QStringLiteral("select * from t where d >= '2010-03-05 14:07:09' and n = 'a #1/2/2010# b'"));
    // Slashed dates are read month first, so 3/5/2010 is 5 March, and 2 PM becomes 14. A date
    // without a time gets midnight, which gives the literals one fixed-width form that sorts as
    // text in time order.
    EXPECT_EQ(translateJetSql(QStringLiteral("where d < #3/5/2010 2:07:09 PM# or d = #2010-03-05#")),
              QStringLiteral("where d < '2010-03-05 14:07:09' or d = '2010-03-05 00:00:00'"));
    EXPECT_EQ(translateJetSql(QStringLiteral("where x = 'it''s #2010-01-01#' and [odd#name] = 1")),
              QStringLiteral("where x = 'it''s #2010-01-01#' and [odd#name] = 1"));
    // A chain of "&" becomes one call with three arguments rather than calls within calls. The
    // lone "#" signs are texts here and do not pair up into a date across ta_id.
    EXPECT_EQ(translateJetSql(QStringLiteral("select '#' & ta_id & '#'")), QStringLiteral("select jet_concat('#' , ta_id , '#')"));
    // Content that does not begin as a date is left alone, while a malformed date such as
    // #2010-02-30# raises an error.
    EXPECT_EQ(translateJetSql(QStringLiteral("where a = #not a date#")), QStringLiteral("where a = #not a date#"));
}

TEST(JetSql, LiteralsAfterComparisonsBecomeBoundValues)
{
    QString shape;
    QVector<QVariant> binds;
    // Only literals straight after a comparison are replaced, so the 1 of "order by 1" stays: as a
    // bound value it would no longer name a column position. The spacing is kept, which turns
    // "d=7" into "d=?".
    ASSERT_TRUE(parameterize(QStringLiteral("select * from t where a = 5 and b <> 'x''y' and c >= -2.5 and d=7 order by 1"), &shape, &binds));
    EXPECT_EQ(shape, QStringLiteral("select * from t where a = ? and b <> ? and c >= ? and d=? order by 1"));
    ASSERT_EQ(binds.size(), 4);
    // The values are typed by their spelling: 5 is an integer, 'x''y' a text with one quote, and
    // -2.5 a floating number that has taken in its minus sign.
    EXPECT_EQ(binds[0], QVariant(qlonglong(5)));
    EXPECT_EQ(binds[1], QVariant(QStringLiteral("x'y")));
    EXPECT_EQ(binds[2], QVariant(-2.5));
    binds.clear();
    ASSERT_TRUE(parameterize(QStringLiteral("select * from t where 1 = 0"), &shape, &binds));
    // The literal left of the "=" is kept, as it follows no comparison.
    EXPECT_EQ(shape, QStringLiteral("select * from t where 1 = ?"));
    binds.clear();
    // Lists, names, values inside quoted names and commented texts stay as they are.
    EXPECT_FALSE(parameterize(QStringLiteral("select * from t where a in (1, 2, -1) and [b = 3] limit 10"), &shape, &binds));
    // 5x is not a whole number token followed by a break, so it is not cut into a bound 5 and a
    // stray x.
    EXPECT_FALSE(parameterize(QStringLiteral("select * from t where a = 5x"), &shape, &binds));
    EXPECT_FALSE(parameterize(QStringLiteral("select * from t where a = 5 -- b = 6"), &shape, &binds));
    EXPECT_TRUE(binds.isEmpty());
}

TEST(ConnectionStrings, BracesAndQuotesKeepTheirContent)
{
    // Inside braces a semicolon is content and "}}" stands for one brace, so {a;b}}c} gives a;b}c.
    // Single and double quotes protect their content in the same way, and blanks around names and
    // values are trimmed, as with UID. Names are found whatever their case.
    const auto cs = ConnectionString::parse(
        QStringLiteral("Driver={PostgreSQL Legacy};DATABASE={a;b}}c};SERVER=h; UID = u ;PWD='p''w';Extended Properties=\"text;HDR=Yes\";"));
    EXPECT_EQ(cs.value(QStringLiteral("driver")), QStringLiteral("PostgreSQL Legacy"));
    EXPECT_EQ(cs.value(QStringLiteral("DATABASE")), QStringLiteral("a;b}c"));
    EXPECT_EQ(cs.value(QStringLiteral("uid")), QStringLiteral("u"));
    EXPECT_EQ(cs.value(QStringLiteral("PWD")), QStringLiteral("p'w"));
    EXPECT_EQ(cs.value(QStringLiteral("Extended Properties")), QStringLiteral("text;HDR=Yes"));
    EXPECT_FALSE(cs.has(QStringLiteral("PORT")));
    EXPECT_EQ(ConnectionString::quoteValue(QStringLiteral("plain")), QStringLiteral("plain"));
    // The reverse of parse: a value is put in braces only when it needs them, and its own "}" is
    // doubled. Thus x;}y becomes {x;}}y}, while plain stays bare.
    EXPECT_EQ(ConnectionString::quoteValue(QStringLiteral("x;}y")), QStringLiteral("{x;}}y}"));
}

TEST(ConnectionStrings, OracleAndUnknownProvidersFailClearly)
{
    Connection c;
    QString text;
    // A provider that cannot be served is refused with NoProvider, a different number from the
    // Provider error of a driver that was tried and failed.
    EXPECT_EQ(errorNumber([&] { c.Open(QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=x;User ID=a;Password=b;PLSQLRSet=1;")); }, &text),
              err::NoProvider);
    EXPECT_TRUE(text.contains(QStringLiteral("no Oracle client")));
    EXPECT_EQ(errorNumber([&] { c.Open(QStringLiteral("Provider=Nothing.1;")); }), err::NoProvider);
    EXPECT_EQ(errorNumber([&] { c.Open(QStringLiteral("Driver={Microsoft Text Driver (*.txt; *.csv)};DBQ=/tmp;")); }, &text), err::NoProvider);
    // The same object has now failed to open three times and must still count as closed.
    EXPECT_EQ(c.State(), adStateClosed);
}

TEST(ConnectionStrings, SqlServerGoesThroughFreeTds)
{
    // No server here: the string reaches the FreeTDS driver, which reports that none answers.
    Connection c;
    QString text;
    // The password ends in a bare "}" and is followed by a piece without an equals sign. Neither
    // may stop the string from reaching the driver, which is why the Provider error is expected
    // and not NoProvider. The port stands after the comma, as SQL Server strings have it.
    EXPECT_EQ(errorNumber([&] {
        c.Open(QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=p};x;Initial Catalog=vl;"
                              "Network Library=DBMSSOCN;Trusted_Connection=NO;Data Source=127.0.0.1,1;"));
    }, &text), err::Provider);
    EXPECT_TRUE(text.contains(QStringLiteral("FreeTDS"))) << text.toStdString();
    EXPECT_EQ(c.State(), adStateClosed);
}

class JetFiles : public vts::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp may have skipped or failed and still return normally, so the tables are
        // created only after this check.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first three tables go to the default file, the last two to files of their own, which
        // lets the tests below show statements that cross files. An autoid column numbers its rows
        // itself, from 1 in a new table.
        createTable(QStringLiteral("takers"), QStringLiteral("ta_id autoid, ta_last text(50), ta_first text(50), ta_isdisabled bool, ta_created date"));
        createTable(QStringLiteral("takers_classes"), QStringLiteral("ta_id int, cl_id int"));
        createTable(QStringLiteral("classes"), QStringLiteral("cl_id autoid, cl_code text(50)"));
        createTable(QStringLiteral("media"), QStringLiteral("media_id autoid, media_desc text(255)"), QStringLiteral("Media.MDB"));
        createTable(QStringLiteral("qb_questions"), QStringLiteral("q_id autoid, q_text memo"), QStringLiteral("QBank.MDB"));
    }
    // Reads the first field of the first row, so the query must return one, as count(*) does even
    // over an empty table.
    long count(Connection& c, const QString& sql)
    {
        Recordset rs;
        rs.Open(sql, &c);
        return rs.Fields(0).Value().toLongLong();
    }
};

TEST_P(JetFiles, JetSqlRunsAsTheSuiteWritesIt)
{
    Connection c;
    c.Open(db.connectionString());
    c.Execute(QStringLiteral("insert into takers (ta_last, ta_first, ta_isdisabled, ta_created) values ('Smith', 'Anna', true, #2010-03-05 14:07:09#)"));
    c.Execute(QStringLiteral("insert into takers (ta_last, ta_first, ta_isdisabled, ta_created) values ('smythe', 'Bob', false, #2011-01-01 00:00:00#)"));
    c.Execute(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    // Relies on the generated keys: Smith and ARCHIVE were each the first row of their table, so
    // both have id 1.
    c.Execute(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (1, 1)"));
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from takers where ucase(ta_last) like 'SM%'")), 2);
    // mid counts from 1: two characters from the second of Anna are nn, and Bob gives ob.
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from takers where mid(ta_first, 2, 2) = 'nn'")), 1);
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from takers where ta_isdisabled = true")), 1);
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from takers where ta_created < #2010-12-31 23:59:59#")), 1);
    // Text compares without case, as on Jet.
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from takers where ta_last = 'SMITH'")), 1);
    // Jet wants several joins nested in parentheses, so this shape has to run unchanged.
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from (takers inner join takers_classes on takers_classes.ta_id = takers.ta_id) "
                                      "inner join classes on classes.cl_id = takers_classes.cl_id where classes.cl_code = 'archive'")), 1);
    Recordset rs;
    rs.Open(QStringLiteral("select ta_last from takers order by ta_last desc"), &c);
    EXPECT_EQ(rs[0].toString(), QStringLiteral("smythe"));
    // Joined columns keep their types.
    Recordset j;
    // SQLite has no boolean or date type of its own, so the values must be converted by the
    // declared type of the column. That type has to be found through the join too, or the flag
    // would come back as a number. Smith comes first by ta_id.
    j.Open(QStringLiteral("select takers.ta_isdisabled, takers.ta_created, classes.cl_code from takers left join takers_classes on "
                          "takers_classes.ta_id = takers.ta_id left join classes on classes.cl_id = takers_classes.cl_id order by takers.ta_id"), &c);
    EXPECT_EQ(j[0].Value(), QVariant(true));
    EXPECT_EQ(j[1].Value().toDateTime(), QDateTime(QDate(2010, 3, 5), QTime(14, 7, 9)));
}

TEST_P(JetFiles, DataFolderFilesShareOneConnectionAndJournal)
{
    Connection main, media, qbank;
    main.Open(db.connectionString());
    media.Open(db.connectionString(QStringLiteral("media.mdb")));   // names are found whatever their case
    qbank.Open(db.connectionString(QStringLiteral("QBank.MDB")));
    EXPECT_TRUE(main.sharesPhysicalWith(media));
    EXPECT_TRUE(main.sharesPhysicalWith(qbank));
    // Each table lives in its file, and every connection sees them all.
    main.Execute(QStringLiteral("insert into media (media_desc) values ('m')"));
    // The row went in through main by its bare table name and is counted through qbank, whose own
    // file has no such table.
    EXPECT_EQ(count(qbank, QStringLiteral("select count(*) from media")), 1);
    Recordset journal;
    journal.Open(QStringLiteral("pragma media.journal_mode"), &main);
    EXPECT_EQ(journal[0].toString().toLower(), QStringLiteral("delete"));
    // A file opened on its own is not attached.
    Connection own;
    // Has to come before Open, which is where the connection is made or shared.
    own.setShareDataFolder(false);
    own.Open(db.connectionString(QStringLiteral("Media.MDB")));
    EXPECT_FALSE(own.sharesPhysicalWith(main));
    EXPECT_EQ(count(own, QStringLiteral("select count(*) from media")), 1);
    // takers lives in the main file, so a connection that sees only Media.MDB must fail on it.
    EXPECT_NE(errorNumber([&] { count(own, QStringLiteral("select count(*) from takers")); }), 0);
}

TEST_P(JetFiles, MissingAndForeignFilesAreReportedNotCreated)
{
    // Must succeed, which also shows that the fixture had made the file. The main connection then
    // still opens: one missing file of the folder does not stop the others.
    ASSERT_TRUE(QFile::remove(db.file(QStringLiteral("Essay.MDB"))));
    Connection main;
    main.Open(db.connectionString());
    Connection essay;
    QString text;
    EXPECT_EQ(errorNumber([&] { essay.Open(db.connectionString(QStringLiteral("Essay.MDB"))); }, &text), err::FileNotFound);
    EXPECT_TRUE(text.contains(QStringLiteral("Essay.MDB")));
    // SQLite creates a missing file when it opens one for writing, so a mere attempt could leave
    // an empty database behind.
    EXPECT_FALSE(QFile::exists(db.file(QStringLiteral("Essay.MDB"))));
    QFile junk(db.file(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The content must not be empty, since SQLite takes a file of zero length for a new, empty
    // database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Connection foreign;
    EXPECT_EQ(errorNumber([&] { foreign.Open(db.connectionString(QStringLiteral("junk.mdb"))); }, &text), err::Corrupt);
    EXPECT_TRUE(text.contains(QStringLiteral("Unrecognized database format")));
}

TEST_P(JetFiles, TransactionsAreCountedOnTheSharedConnection)
{
    Connection main, media;
    main.Open(db.connectionString());
    media.Open(db.connectionString(QStringLiteral("Media.MDB")));
    // Both objects share one physical connection, so the calls are counted: the two begins make 2,
    // the commit through media brings it to 1 and writes nothing for good, and the rollback
    // through main ends it. Both inserts are undone, in both files.
    main.BeginTrans();
    media.BeginTrans();
    main.Execute(QStringLiteral("insert into takers (ta_last) values ('a')"));
    media.Execute(QStringLiteral("insert into media (media_desc) values ('b')"));
    media.CommitTrans();   // the outer transaction still holds both
    main.RollbackTrans();
    EXPECT_EQ(count(main, QStringLiteral("select count(*) from takers")), 0);
    EXPECT_EQ(count(main, QStringLiteral("select count(*) from media")), 0);
    // Another connection to the same file waits for nothing once it is over.
    Connection other;
    // Without sharing, this is a second physical connection, which a lock left by the rolled back
    // transaction would hold up. main then reads the row that it committed.
    other.setShareDataFolder(false);
    other.Open(db.connectionString());
    other.Execute(QStringLiteral("insert into takers (ta_last) values ('c')"));
    EXPECT_EQ(count(main, QStringLiteral("select count(*) from takers")), 1);
}

TEST_P(JetFiles, FileLockedExclusivelyElsewhereCarries3045)
{
    const QString name = QStringLiteral("jet-exclusive-holder");
    {
        // The inner block matters: the query and the database handle must be gone before
        // removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        holder.setDatabaseName(db.file(QStringLiteral("Veltora.MDB")));
        ASSERT_TRUE(holder.open());
        QSqlQuery q(holder);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        // Takes the lock at once instead of at the first write, so the file is already held when
        // the suite's connection tries it. The failure is expected from Open itself, not from a
        // later statement.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into classes (cl_code) values ('x')")));
        Connection c;
        EXPECT_EQ(errorNumber([&] { c.Open(db.connectionString()); }), err::ExclusiveElsewhere);
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        holder.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// These tests run on SQLite alone, as Jet files are stored in its format. engineParamName makes
// the engine part of each test's name.
INSTANTIATE_TEST_SUITE_P(db, JetFiles, ::testing::Values(DbEngine::SQLite), vts::test::engineParamName);

} // namespace
