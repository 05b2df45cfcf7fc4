// Writes through recordsets reach exactly the row that was read, and transactions
// report what the engine really did with them, on every engine.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/VLError.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ErrorNumber.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace platform::db;
using vts::test::DbEngine;
using vts::test::errorNumber;

namespace {

// Fixture for the write tests: notes has an engine-assigned key and three rows, admin has no key
// and starts empty. The tests change rows through recordsets on conn and then read the tables with
// fresh queries, so they judge what is stored and not what a recordset remembers.
class Writes : public vts::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returning from the base class does not end this function, so a skipped or failed set-up
        // has to be noticed here.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("notes"), QStringLiteral("id autoid, note text(50), owner text(50)"));
        createTable(QStringLiteral("admin"), QStringLiteral("ad_version text(50), ad_loglevel int"));
        conn.Open(db.connectionString());
        // Both places marked %1 take the same name, giving for example note 'one' with owner
        // 'o-one'. The order of insertion is the key order in which notes() lists them.
        for (const char* n : {"one", "two", "three"})
            conn.Execute(QStringLiteral("insert into notes (note, owner) values ('%1', 'o-%1')").arg(QLatin1String(n)));
    }
    QVariant scalar(const QString& sql)
    {
        Recordset rs;
        rs.Open(sql, &conn);
        // An invalid QVariant stands for a result without rows; count and idOf turn it into 0.
        return rs.Eof() ? QVariant() : rs.Fields(0).Value();
    }
    long count(const QString& sql) { return long(scalar(sql).toLongLong()); }
    int idOf(const QString& note) { return scalar(QStringLiteral("select id from notes where note = '%1'").arg(note)).toInt(); }
    // The notes in key order, as one text.
    QString notes()
    {
        Recordset rs;
        rs.Open(QStringLiteral("select note from notes order by id"), &conn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(0).isNull() ? QStringLiteral("<null>") : rs.Fields(0).toString());
        // The untouched fixture gives "one,two,three", so one comparison shows changed, missing
        // and additional rows together.
        return out.join(u',');
    }
    // A second session on the same database.
    void openOther(Connection& other)
    {
        // Must come before Open. Connections to one SQLite data folder can share a physical
        // connection, and then this would not be a session of its own.
        other.setShareDataFolder(false);
        other.Open(db.connectionString());
    }

    Connection conn;
};

TEST_P(Writes, FieldListWithoutTheKeyChangesAndDeletesOnlyItsRow)
{
    const int two = idOf(QStringLiteral("two"));
    {
        Recordset rs;
        rs.Open(QStringLiteral("select note from notes where id = %1").arg(two), &conn, adOpenKeyset, adLockOptimistic);
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.FieldCount(), 1);   // the key fetched for the write stays out of sight
        EXPECT_EQ(rs.indexOf(QStringLiteral("id")), -1);
        rs["note"] = QStringLiteral("changed");
        rs.Update();
        // The outer size of GetRows is the number of fields, so the hidden key must not appear
        // there either.
        EXPECT_EQ(rs.GetRows().size(), 1);
    }
    EXPECT_EQ(notes(), QStringLiteral("one,changed,three"));
    {
        Recordset rs;
        // The field list has neither the key nor the column of the condition, yet Delete must find
        // exactly this row.
        rs.Open(QStringLiteral("select owner from notes where note = 'changed'"), &conn, adOpenKeyset, adLockOptimistic);
        rs.Delete();
    }
    EXPECT_EQ(notes(), QStringLiteral("one,three"));
}

TEST_P(Writes, ResultColumnWritesTheColumnItComesFrom)
{
    const int one = idOf(QStringLiteral("one"));
    {
        Recordset rs;
        rs.Open(QStringLiteral("select id, note AS code from notes where id = %1").arg(one), &conn, adOpenKeyset, adLockOptimistic);
        // The table has no column called code, so the write has to go to note, where the field
        // comes from.
        rs["code"] = QStringLiteral("by origin");
        rs.Update();
    }
    EXPECT_EQ(notes(), QStringLiteral("by origin,two,three"));
    {
        // A field named like another column of the table still writes its own.
        Recordset rs;
        rs.Open(QStringLiteral("select id, owner AS note from notes where id = %1").arg(one), &conn, adOpenKeyset, adLockOptimistic);
        EXPECT_EQ(rs["note"].toString(), QStringLiteral("o-one"));
        rs["note"] = QStringLiteral("new owner");
        rs.Update();
    }
    // The field was called note but holds owner; a write by field name would have changed the
    // first entry here.
    EXPECT_EQ(notes(), QStringLiteral("by origin,two,three"));
    EXPECT_EQ(scalar(QStringLiteral("select owner from notes where id = %1").arg(one)).toString(), QStringLiteral("new owner"));
}

TEST_P(Writes, KeylessWriteThatWouldReachTwoRowsChangesNothing)
{
    conn.Execute(QStringLiteral("insert into admin (ad_version, ad_loglevel) values ('v', 1)"));
    // Equal to the first row in every column, so no condition built from the values could tell the
    // two apart.
    conn.Execute(QStringLiteral("insert into admin (ad_version, ad_loglevel) values ('v', 1)"));
    // The refusal has to undo its own statement both when it stands alone and when earlier work in
    // a transaction must survive.
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) {
            conn.BeginTrans();
            conn.Execute(QStringLiteral("insert into notes (note) values ('kept')"));
        }
        Recordset rs;
        rs.Open(QStringLiteral("select * from admin"), &conn, adOpenKeyset, adLockOptimistic);
        ASSERT_EQ(rs.RecordCount(), 2);
        rs["ad_loglevel"] = 5;
        QString text;
        // The update would match both rows, so it must raise and leave neither changed.
        EXPECT_NE(errorNumber([&] { rs.Update(); }, &text), 0);
        EXPECT_TRUE(text.contains(QStringLiteral("Too many rows"))) << text.toStdString();
        // Drops the refused edit, so that Delete is tested on its own.
        rs.CancelUpdate();
        EXPECT_NE(errorNumber([&] { rs.Delete(); }), 0);
        // Covers both refusals: the count would be lower if a row had been changed to 5 or
        // deleted.
        EXPECT_EQ(count(QStringLiteral("select count(*) from admin where ad_loglevel = 1")), 2);
        if (inTransaction) {
            // Only the refused statement was undone.
            EXPECT_NO_THROW(conn.CommitTrans());
            EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'kept'")), 1);
        }
    }
}

TEST_P(Writes, RowThatNoFieldCanFindIsNeverWrittenWithoutACondition)
{
    // There is no key, and neither a memo nor a double is used to find a row again, so no
    // condition can be built.
    createTable(QStringLiteral("memos"), QStringLiteral("body memo, weight double"));
    conn.Execute(QStringLiteral("insert into memos (body, weight) values ('a', 1.5)"));
    conn.Execute(QStringLiteral("insert into memos (body, weight) values ('b', 2.5)"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from memos"), &conn, adOpenKeyset, adLockOptimistic);
    rs["body"] = QStringLiteral("every row?");
    // Sent without a condition, the update would change both rows; it is refused with a different
    // error from a row that has gone.
    EXPECT_EQ(errorNumber([&] { rs.Update(); }), err::NotSupported);
    rs.CancelUpdate();
    EXPECT_EQ(errorNumber([&] { rs.Delete(); }), err::NotSupported);
    // Uses weight only to count that both rows remain; the next check shows that body was not
    // overwritten.
    EXPECT_EQ(count(QStringLiteral("select count(*) from memos where weight > 1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from memos where body = 'a'")), 1);
}

TEST_P(Writes, LargeIntegersAndKeysKeepEveryDigit)
{
    // A key that the engine assigns above 2^31.
    switch (db.engine) {
    case DbEngine::SQLite:
        adminExec(QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY AUTOINCREMENT, n BIGINT)"));
        // With AUTOINCREMENT the next key is one above the largest used so far, so this row makes
        // it 3000000000.
        adminExec(QStringLiteral("INSERT INTO big (id, n) VALUES (2999999999, 0)"));
        break;
    case DbEngine::PostgreSQL:
        adminExec(QStringLiteral("CREATE TABLE big (id BIGSERIAL PRIMARY KEY, n BIGINT)"));
        // BIGSERIAL creates the sequence under the name big_id_seq; restarting it makes the next
        // key the same as on the other engines.
        adminExec(QStringLiteral("ALTER SEQUENCE big_id_seq RESTART WITH 3000000000"));
        break;
    case DbEngine::MySQL:
        adminExec(QStringLiteral("CREATE TABLE big (id BIGINT AUTO_INCREMENT PRIMARY KEY, n BIGINT) AUTO_INCREMENT = 3000000000"));
        break;
    }
    // The first whole number that a double cannot hold: passed through one, it would come back as
    // 9007199254740992.
    const qlonglong above53 = (qlonglong(1) << 53) + 1;   // 9007199254740993
    qlonglong key = 0;
    {
        Recordset rs;
        rs.Open(QStringLiteral("select * from big where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs["n"] = above53;
        rs.Update();
        // The key is above 2147483647, so it has to be read as 64 bits here; toInt could not hold
        // it.
        key = rs["id"].Value().toLongLong();
    }
    EXPECT_EQ(key, 3000000000LL);
    EXPECT_EQ(scalar(QStringLiteral("select n from big where id = %1").arg(key)).toLongLong(), above53);
    {
        // Found again by the large key; a text of digits is taken as it stands.
        Recordset rs;
        rs.Open(QStringLiteral("select n from big where id = %1").arg(key), &conn, adOpenKeyset, adLockOptimistic);
        // Also odd and above 2^53, so a text converted by way of a double would be stored as
        // 9007199254740996.
        rs["n"] = QStringLiteral("9007199254740995");
        rs.Update();
    }
    EXPECT_EQ(scalar(QStringLiteral("select n from big where id = %1").arg(key)).toLongLong(), 9007199254740995LL);
}

TEST_P(Writes, CommitAfterAFailedStatementSaysWhatTheServerKept)
{
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('in transaction')"));
    // Fails in the middle of the transaction, after one insert that succeeded; the engines differ
    // in what happens to that insert.
    EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("insert into no_such_table (x) values (1)")); }), 0);
    QString text;
    // The result is 0 when nothing is raised, so one variable covers both outcomes.
    const int number = errorNumber([&] { conn.CommitTrans(); }, &text);
    const long kept = count(QStringLiteral("select count(*) from notes where note = 'in transaction'"));
    if (db.engine == DbEngine::PostgreSQL) {
        // The server ended the transaction at the failed statement.
        EXPECT_NE(number, 0);
        // PostgreSQL answers a COMMIT of a failed transaction by rolling back without an error, so
        // the connection has to notice this and raise one itself.
        EXPECT_TRUE(text.contains(QStringLiteral("the server rolled the transaction back"))) << text.toStdString();
        EXPECT_EQ(kept, 0);
    } else {
        // A failed statement leaves the rest of the transaction alone.
        EXPECT_EQ(number, 0) << text.toStdString();
        EXPECT_EQ(kept, 1);
    }
    // The level is back at 0 whether the commit succeeded or raised, so a caller need not roll
    // back afterwards.
    EXPECT_EQ(conn.transactionLevel(), 0);
    // The connection goes on as usual.
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('after')"));
    conn.CommitTrans();
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'after'")), 1);
}

TEST_P(Writes, RecordsetChangesInsideATransactionAreCommitted)
{
    conn.BeginTrans();
    {
        Recordset rs;
        // The key is not in the field list, so the write inside the transaction also depends on
        // the key fetched out of sight.
        rs.Open(QStringLiteral("select note from notes where note = 'one'"), &conn, adOpenKeyset, adLockOptimistic);
        rs["note"] = QStringLiteral("uno");
        rs.Update();
    }
    EXPECT_NO_THROW(conn.CommitTrans());
    EXPECT_EQ(notes(), QStringLiteral("uno,two,three"));
}

TEST_P(Writes, CommitThatCanNeitherCommitNorRollBackClosesTheConnection)
{
    if (db.engine == DbEngine::SQLite)
        GTEST_SKIP() << "a file connection cannot be cut from outside";
    const QString pidQuery = db.engine == DbEngine::PostgreSQL ? QStringLiteral("select pg_backend_pid()") : QStringLiteral("select connection_id()");
    // The session's number has to be asked for while it is still alive; the other session needs it
    // to end this one.
    const qlonglong pid = scalar(pidQuery).toLongLong();
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('lost')"));
    {
        Connection other;
        openOther(other);
        // On PostgreSQL ending a session is a function whose result is selected, so it is opened
        // as a recordset; on MySQL it is a statement of its own.
        if (db.engine == DbEngine::PostgreSQL)
            Recordset().Open(QStringLiteral("select pg_terminate_backend(%1)").arg(pid), &other);
        else
            other.Execute(QStringLiteral("KILL %1").arg(pid));
    }
    // With the session gone the server accepts neither the commit nor the rollback that would
    // follow it.
    EXPECT_NE(errorNumber([&] { conn.CommitTrans(); }), 0);
    EXPECT_EQ(conn.transactionLevel(), 0);
    QString text;
    // Later statements must fail too. Running them on a quietly renewed session would hide that
    // the transaction was lost.
    EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("insert into notes (note) values ('x')")); }, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be used any more"))) << text.toStdString();
    // conn is of no use any more, so the check needs a new session and cannot go through count().
    Connection fresh;
    openOther(fresh);
    Recordset rs;
    rs.Open(QStringLiteral("select count(*) from notes where note = 'lost'"), &fresh);
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 0);
}

TEST_P(Writes, TableCatalogueRemembersOnlyWhatItFound)
{
    if (db.engine == DbEngine::SQLite) {
        // The file held by another writer: the look-up fails for a moment.
        conn.Execute(QStringLiteral("PRAGMA busy_timeout = 50"));
        // A plain SQLite handle, independent of conn, plays the other program that locks the file.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(db.file(QStringLiteral("Veltora.MDB")).toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        Recordset locked;
        // The table exists, and only the lock prevents its look-up. This failure must not be kept
        // as an answer about the table.
        EXPECT_EQ(errorNumber([&] { locked.Open(QStringLiteral("select * from notes"), &conn, adOpenKeyset, adLockOptimistic); }),
                  err::ExclusiveElsewhere);
        // Frees the file, so that the second attempt below meets no lock.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    } else {
        // A table asked for before another session creates it.
        Recordset missing;
        EXPECT_NE(errorNumber([&] { missing.Open(QStringLiteral("select * from later"), &conn, adOpenKeyset, adLockOptimistic); }), 0);
        // Created outside conn, which therefore gets no sign that its earlier answer is out of
        // date.
        adminExec(tableDdl(db.engine, QStringLiteral("later"), QStringLiteral("id autoid, note text(50)")));
    }
    const QString table = db.engine == DbEngine::SQLite ? QStringLiteral("notes") : QStringLiteral("later");
    Recordset rs;
    rs.Open(QStringLiteral("select * from ") + table + QStringLiteral(" where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
    // The table name and the insert below need the table's description, so both would show it if
    // the earlier failure had been remembered.
    EXPECT_EQ(rs.tableName().toLower(), table);
    EXPECT_EQ(errorNumber([&] {
                  rs.AddNew();
                  rs["note"] = QStringLiteral("added");
                  rs.Update();
              }),
              0);
}

TEST_P(Writes, CatalogueFailureInsideAnAbortedTransactionIsNotRemembered)
{
    if (db.engine != DbEngine::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL refuses every statement after a failed one";
    conn.BeginTrans();
    // This failure aborts the transaction; until it is rolled back, the server refuses even
    // statements that are correct.
    EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("select * from no_such_table")); }), 0);
    QString text;
    Recordset first;
    // The table admin exists, but its description cannot be read now. The error must name the
    // aborted transaction and not claim that the table is missing.
    EXPECT_EQ(errorNumber([&] { first.Open(QStringLiteral("select * from admin"), &conn, adOpenKeyset, adLockOptimistic); }, &text),
              err::Provider);
    EXPECT_TRUE(text.contains(QStringLiteral("aborted"))) << text.toStdString();
    // Ends the aborted state, after which the same table has to be looked up again with success.
    conn.RollbackTrans();
    Recordset rs;
    rs.Open(QStringLiteral("select * from admin"), &conn, adOpenKeyset, adLockOptimistic);
    EXPECT_EQ(errorNumber([&] {
                  rs.AddNew();
                  rs["ad_version"] = QStringLiteral("v");
                  rs.Update();
              }),
              0);
}

TEST_P(Writes, BusyCommitWaitsForTheReaderToFinish)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "servers do not refuse a commit for a reader";
    // Much shorter than the 800 milliseconds of reading below, so SQLite's own waiting is not
    // enough and the commit has to be tried again.
    conn.Execute(QStringLiteral("PRAGMA busy_timeout = 100"));
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('committed')"));
    // Another program reads the file for a while.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(db.file(QStringLiteral("Veltora.MDB")).toUtf8().constData(), &reader), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT * FROM notes", -1, &st, nullptr), SQLITE_OK);
    // One step without reading to the end keeps the statement open, and with it the shared lock
    // that holds up the commit.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    std::thread done([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Ending the statement releases the read lock; from here on the waiting commit can
        // succeed.
        sqlite3_finalize(st);
        sqlite3_close(reader);
    });
    QString text;
    EXPECT_EQ(errorNumber([&] { conn.CommitTrans(); }, &text), 0) << text.toStdString();
    // The thread uses reader and st by reference, and destroying a thread that was not joined
    // would end the program.
    done.join();
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'committed'")), 1);
}

TEST_P(Writes, RollbackOfAConnectionThatBeganNothingLeavesTheOtherAlone)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "only the files of a data folder share one physical connection";
    Connection media;
    media.Open(db.connectionString(QStringLiteral("Media.MDB")));
    ASSERT_TRUE(media.sharesPhysicalWith(conn));
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('kept')"));
    // media has begun no level of its own. Passed on to the shared physical connection, this
    // rollback would undo the work of conn.
    media.RollbackTrans();
    EXPECT_EQ(conn.transactionLevel(), 1);
    conn.CommitTrans();
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'kept'")), 1);
}

// Nested levels: a rollback undoes only its own level, a commit keeps its work
// for the enclosing one.
TEST_P(Writes, NestedRollbackUndoesOnlyItsOwnLevel)
{
    // add writes at whatever level is innermost when it is called; kept counts the rows with that
    // text afterwards.
    const auto add = [&](const char* note) { conn.Execute(QStringLiteral("insert into notes (note) values ('%1')").arg(QLatin1String(note))); };
    const auto kept = [&](const char* note) { return count(QStringLiteral("select count(*) from notes where note = '%1'").arg(QLatin1String(note))); };
    conn.BeginTrans();
    add("outer");
    conn.BeginTrans();
    add("inner");
    EXPECT_EQ(conn.transactionLevel(), 2);
    // Takes back "inner" alone; the outer transaction stays open and accepts "after".
    conn.RollbackTrans();
    EXPECT_EQ(conn.transactionLevel(), 1);
    add("after");
    QString text;
    EXPECT_EQ(errorNumber([&] { conn.CommitTrans(); }, &text), 0) << text.toStdString();
    EXPECT_EQ(kept("outer"), 1);
    EXPECT_EQ(kept("inner"), 0);
    EXPECT_EQ(kept("after"), 1);

    // A nested commit is kept only when the enclosing level commits.
    conn.BeginTrans();
    conn.BeginTrans();
    add("nested commit");
    conn.CommitTrans();
    // The nested commit went through, but the enclosing level is rolled back and takes the row
    // with it.
    conn.RollbackTrans();
    EXPECT_EQ(kept("nested commit"), 0);
    conn.BeginTrans();
    add("both");
    conn.BeginTrans();
    add("both");
    conn.CommitTrans();
    conn.CommitTrans();
    // One row from each level; both become final with the second, outer commit.
    EXPECT_EQ(kept("both"), 2);
    EXPECT_EQ(conn.transactionLevel(), 0);
}

TEST_P(Writes, FailedStatementInANestedLevelLeavesTheEnclosingOneUsable)
{
    for (const bool commitNested : {true, false}) {
        SCOPED_TRACE(commitNested ? "nested commit" : "nested rollback");
        // Emptied in each round, so that notes() lists only the rows of this round.
        conn.Execute(QStringLiteral("delete from notes"));
        conn.BeginTrans();
        conn.Execute(QStringLiteral("insert into notes (note) values ('outer')"));
        conn.BeginTrans();
        conn.Execute(QStringLiteral("insert into notes (note) values ('inner')"));
        // The failure falls into the nested level, after "inner" and with "outer" already written
        // in the level around it.
        EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("insert into no_such_table (x) values (1)")); }), 0);
        QString text;
        const int number = errorNumber([&] { commitNested ? conn.CommitTrans() : conn.RollbackTrans(); }, &text);
        // PostgreSQL refuses the rest of the level after the failure; the others keep it.
        const bool serverEndedLevel = db.engine == DbEngine::PostgreSQL;
        // Only a nested commit on PostgreSQL has to raise, since it cannot keep what it promises;
        // a nested rollback wants the work gone anyway and succeeds on every engine.
        if (commitNested && serverEndedLevel)
            EXPECT_TRUE(text.contains(QStringLiteral("the server rolled the transaction back"))) << text.toStdString();
        else
            EXPECT_EQ(number, 0) << text.toStdString();
        // Shows that the enclosing level works again: on PostgreSQL this insert would be refused
        // if the nested level had not been rolled back to its start.
        conn.Execute(QStringLiteral("insert into notes (note) values ('after')"));
        EXPECT_EQ(errorNumber([&] { conn.CommitTrans(); }, &text), 0) << text.toStdString();
        // "inner" survives only a nested commit on SQLite or MySQL; the other four combinations
        // leave "outer,after".
        const QString expected = commitNested && !serverEndedLevel ? QStringLiteral("outer,inner,after") : QStringLiteral("outer,after");
        EXPECT_EQ(notes(), expected);
    }
}

TEST_P(Writes, CommitAfterTheTransactionEndedBehindTheConnectionRaises)
{
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('gone')"));
    conn.Execute(QStringLiteral("ROLLBACK"));   // ends it as a server would on its own
    QString text;
    // The connection still counts one level, but the engine has no transaction left, so the commit
    // must not report success.
    EXPECT_NE(errorNumber([&] { conn.CommitTrans(); }, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("changes are lost"))) << text.toStdString();
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'gone'")), 0);
    // A nested begin on such a transaction starts a new one.
    conn.BeginTrans();
    conn.Execute(QStringLiteral("ROLLBACK"));
    // Now at level 2 by count, yet without a transaction beneath it; a real one has to begin here
    // or the insert would not belong to any.
    conn.BeginTrans();
    conn.Execute(QStringLiteral("insert into notes (note) values ('new')"));
    conn.CommitTrans();
    // The outer level's own transaction was lost, so its commit raises, while "new" had been
    // committed with the nested level and stays.
    EXPECT_NE(errorNumber([&] { conn.CommitTrans(); }), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where note = 'new'")), 1);
}

// The files of a data folder: each logical database's levels stack on the one
// physical transaction.
TEST_P(Writes, CommitOfWorkThatAnotherDatabaseRolledBackRaises)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "only the files of a data folder share one physical connection";
    Connection media;
    media.Open(db.connectionString(QStringLiteral("Media.MDB")));
    ASSERT_TRUE(media.sharesPhysicalWith(conn));
    const auto add = [&](const char* note) { conn.Execute(QStringLiteral("insert into notes (note) values ('%1')").arg(QLatin1String(note))); };
    const auto kept = [&](const char* note) { return count(QStringLiteral("select count(*) from notes where note = '%1'").arg(QLatin1String(note))); };
    QString text;

    // The other database's rollback of its own level, begun inside this one,
    // leaves this one's work alone.
    conn.BeginTrans();
    add("mine");
    media.BeginTrans();
    // notes can be reached through media too, since both use one physical connection; the row
    // belongs to the level that media has just begun.
    media.Execute(QStringLiteral("insert into notes (note) values ('media')"));
    media.RollbackTrans();
    EXPECT_EQ(errorNumber([&] { conn.CommitTrans(); }, &text), 0) << text.toStdString();
    EXPECT_EQ(kept("mine"), 1);
    EXPECT_EQ(kept("media"), 0);

    // Work done while the other database's level was the innermost goes with it:
    // the commit says so and keeps nothing.
    conn.BeginTrans();
    add("early");
    media.BeginTrans();
    // Written through conn, but the level of media is the innermost, so the row is undone together
    // with it.
    add("late");
    media.RollbackTrans();
    // Committing "early" alone would keep half of the work while reporting success, so the commit
    // raises and drops all of it.
    EXPECT_NE(errorNumber([&] { conn.CommitTrans(); }, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("another database"))) << text.toStdString();
    EXPECT_EQ(kept("early"), 0);
    EXPECT_EQ(kept("late"), 0);
    EXPECT_EQ(conn.transactionLevel(), 0);

    // A level begun inside the other database's transaction ends with its rollback.
    media.BeginTrans();
    // The nesting is reversed: conn has its level inside that of media, whose rollback ends both.
    conn.BeginTrans();
    add("inside");
    media.RollbackTrans();
    EXPECT_NE(errorNumber([&] { conn.CommitTrans(); }, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("another database"))) << text.toStdString();
    EXPECT_EQ(kept("inside"), 0);

    // Commits in either order keep both databases' work once both have committed.
    conn.BeginTrans();
    media.BeginTrans();
    add("together");
    media.Execute(QStringLiteral("insert into notes (note) values ('together')"));
    // conn commits although the level of media was begun later and is still open; nothing is final
    // until media commits as well.
    conn.CommitTrans();
    EXPECT_EQ(media.transactionLevel(), 1);
    media.CommitTrans();
    EXPECT_EQ(kept("together"), 2);

    // Closing a database rolls back its levels only.
    conn.BeginTrans();
    add("survives");
    media.BeginTrans();
    media.Execute(QStringLiteral("insert into notes (note) values ('closed')"));
    // Closed with its level still open, media takes back "closed" but must leave the transaction
    // of conn running.
    media.Close();
    EXPECT_EQ(errorNumber([&] { conn.CommitTrans(); }, &text), 0) << text.toStdString();
    EXPECT_EQ(kept("survives"), 1);
    EXPECT_EQ(kept("closed"), 0);
}

TEST_P(Writes, CommitAfterTheServerRolledTheTransactionBackRaises)
{
    if (db.engine != DbEngine::MySQL)
        GTEST_SKIP() << "MariaDB ends the whole transaction at a deadlock; the others keep it open or aborted";
    const int one = idOf(QStringLiteral("one")), two = idOf(QStringLiteral("two"));
    // Gives the error number of the update, 0 on success, so both sessions can note their outcome
    // without an exception.
    const auto update = [](Connection& c, const char* owner, int id) {
        return errorNumber([&] { c.Execute(QStringLiteral("update notes set owner = '%1' where id = %2").arg(QLatin1String(owner)).arg(id)); });
    };
    // Two sessions take each other's second row: the server picks one and rolls it back.
    conn.BeginTrans();
    ASSERT_EQ(update(conn, "main", one), 0);
    // Tells the main thread that the other session holds row two; without it, one session could
    // take both rows and no deadlock would arise.
    std::promise<void> lockedTwo;
    // The value -1 means that this step was not reached, which differs from both success and an
    // error number.
    int otherError = -1, otherCommit = -1;
    std::thread other([&] {
        bool signalled = false;
        try {
            Connection c;
            openOther(c);
            c.BeginTrans();
            if (update(c, "other", two) == 0) {
                lockedTwo.set_value();
                signalled = true;
                // Waits for row one, which conn has locked, until the main thread asks for row two
                // and closes the circle.
                otherError = update(c, "other", one);
                otherCommit = errorNumber([&] { c.CommitTrans(); });
            }
        } catch (...) {
        }
        // Signals also when the session could not be set up or lock its row; the main thread would
        // otherwise wait for ever.
        if (!signalled)
            lockedTwo.set_value();
    });
    lockedTwo.get_future().wait();
    const int mainError = update(conn, "main", two);
    const int mainCommit = errorNumber([&] { conn.CommitTrans(); });
    // Joined before the assertions, as they read what the thread wrote and may leave the function
    // early.
    other.join();
    ASSERT_NE(otherError, -1) << "the other session did not get its rows";
    // Compares two truth values: they differ exactly when one session failed and the other did
    // not.
    ASSERT_NE(mainError != 0, otherError != 0) << "exactly one session is the deadlock's victim";
    const bool mainLost = mainError != 0;
    EXPECT_EQ(mainLost ? mainCommit : otherCommit, err::Provider);   // the victim's commit says its work is gone
    EXPECT_EQ(mainLost ? otherCommit : mainCommit, 0);
    const QString winner = mainLost ? QStringLiteral("other") : QStringLiteral("main");
    // The winner must own both rows, the one it locked first and the one it waited for. conn can
    // ask this even as the victim, since its session is still alive.
    EXPECT_EQ(count(QStringLiteral("select count(*) from notes where owner = '%1' and id in (%2, %3)").arg(winner).arg(one).arg(two)), 2);
    EXPECT_EQ(conn.transactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(db, Writes, VTS_ALL_DB_ENGINES);

} // namespace
