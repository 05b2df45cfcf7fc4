// The session's transactions on the suite's schema, on every engine: the guard
// of a block of statements, probes inside a transaction, the table of locks when
// its engine lock cannot be had, and the key of the detail rows.
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "platform/db/Connection.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using vts::test::DbEngine;
using vts::test::errorNumber;

namespace {

// Checks that transactions of the CDAC_ADO session end as their callers expect, on each engine:
// TransactionGuard blocks, failing probes, VLLock and pairs of main and media transactions. The
// base fixture supplies the session, the VLDatabase and the schema. Most tests insert marker rows
// into takers_classes under a class number, let something fail or roll back, and count which rows
// stayed. Many also ask for transactionLevel, because a level left open would swallow the work
// that follows. PostgreSQL sets the strictest demands, as one failed statement there blocks the
// transaction until a rollback.
class SessionTransactions : public vts::test::FacadeDbTest {
protected:
    long count(const QString& sql) { return long(ado().RunSQLReturnRS(sql, 0, 1, 1)->Fields(0).Value().toLongLong()); }
    void enroll(int taker, int cls)
    {
        ado().RunSQL(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(taker).arg(cls), 1);
    }

};

TEST_P(SessionTransactions, GuardRollsBackUnlessCommitted)
{
    {
        // The guard begins the transaction when it is made. Leaving the block without commit rolls
        // back, so the row for taker 1 is gone.
        CDAC_ADO::TransactionGuard txn(ado());
        enroll(1, 100);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 100")), 0);
    {
        CDAC_ADO::TransactionGuard txn(ado());
        enroll(2, 100);
        txn.commit();
        // After a commit the guard is inactive, so its destructor has nothing left to undo.
        EXPECT_FALSE(txn.active());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 100")), 1);
    // A block that raises leaves through the guard.
    EXPECT_NE(errorNumber([&] {
                  CDAC_ADO::TransactionGuard txn(ado());
                  enroll(3, 100);
                  // This raises before commit is reached. Unwinding destroys the guard, which
                  // takes back the row for taker 3, and the error still arrives outside.
                  ado().RunSQL(QStringLiteral("insert into no_such_table (x) values (1)"), 1);
                  txn.commit();
              }),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 100")), 1);
    EXPECT_EQ(ado().GetConnection(1)->transactionLevel(), 0);
}

TEST_P(SessionTransactions, ProbesInsideATransactionLeaveItIntact)
{
    ado().BeginTrans(1);
    enroll(7, 200);
    // A probe for something absent may fail inside the engine. On PostgreSQL that would block the
    // open transaction, so the probe has to shield it. The second enroll and the commit show
    // whether it did.
    EXPECT_FALSE(ado().tableExists(QStringLiteral("no_such_table")));
    EXPECT_FALSE(ado().columnExists(QStringLiteral("no_such_column"), QStringLiteral("takers")));
    EXPECT_TRUE(ado().LastErrorOccurred());
    EXPECT_TRUE(ado().tableExists(QStringLiteral("takers")));
    EXPECT_TRUE(ado().columnExists(QStringLiteral("ta_id"), QStringLiteral("takers")));
    enroll(8, 200);
    EXPECT_NO_THROW(ado().CommitTrans(1));
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 200")), 2);
}

TEST_P(SessionTransactions, LockOfTheLocksTableThatFailsRollsBack)
{
    // Another session holds the table of locks (or the file) for itself.
    platform::db::Connection other;
    sqlite3* holder = nullptr;
    switch (db.engine) {
    case DbEngine::PostgreSQL:
        // Without a limit PostgreSQL would wait for the held table without end. With 200 ms the
        // attempt to lock fails soon enough for a test.
        ado().RunSQL(QStringLiteral("SET lock_timeout = '200ms'"), 1);
        other.setShareDataFolder(false);
        other.Open(db.connectionString());
        other.BeginTrans();
        // This mode conflicts with every other table lock, reads included, and lasts until the
        // transaction of the other connection ends.
        other.Execute(QStringLiteral("LOCK TABLE locks IN ACCESS EXCLUSIVE MODE"));
        break;
    case DbEngine::SQLite:
        ado().RunSQL(QStringLiteral("PRAGMA busy_timeout = 100"), 1);
        ASSERT_EQ(sqlite3_open(db.file(QStringLiteral("Veltora.MDB")).toUtf8().constData(), &holder), SQLITE_OK);
        // IMMEDIATE takes the write lock at once and not at the first change, so the session's own
        // writes fail after the 100 ms set above.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    case DbEngine::MySQL:
        GTEST_SKIP() << "the named lock waits its full time";
    }
    VLLock lock;
    lock.setDB(vldb.get());
    lock.setComputerName(QStringLiteral("PC-A"));
    EXPECT_NE(errorNumber([&] { lock.LockUser(5); }), 0);
    // The holder has to let go before the second attempt. The pointer is set only on SQLite and so
    // tells which of the two ways applies.
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    } else {
        other.RollbackTrans();
        other.Close();
    }
    // The session is not left inside a transaction, aborted or not.
    EXPECT_EQ(ado().GetConnection(1)->transactionLevel(), 0);
    EXPECT_NO_THROW(enroll(5, 300));
    // The same VLLock object is used again: a failed attempt must not leave it unable to lock.
    EXPECT_TRUE(lock.LockUser(5));
    EXPECT_EQ(count(QStringLiteral("select count(*) from locks where lk_ta_id = 5")), 1);
    lock.DropLock();
}

TEST_P(SessionTransactions, DetailRowsAreUniquePerAttemptSectionAndQuestion)
{
    const auto add = [&](int su, int section, int de) {
        ado().RunSQL(QStringLiteral("insert into detail (su_id, section_id, de_id) values (%1, %2, %3)").arg(su).arg(section).arg(de), 1);
    };
    // Each of the next three rows differs from this one in a single column: the question, the
    // section, the attempt. All are accepted, so none of the columns is unique by itself, and only
    // the exact repetition is refused.
    add(1, 1, 1);
    add(1, 1, 2);
    add(1, 2, 1);
    add(2, 1, 1);
    EXPECT_NE(errorNumber([&] { add(1, 1, 1); }), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from detail")), 4);
}

TEST_P(SessionTransactions, RollbackOfADatabaseThatBeganNothingKeepsTheOthersWork)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "on the servers every logical database is the one connection";
    ado().BeginTrans(1);
    enroll(9, 400);
    // On the files a rollback for media must not reach over to the main transaction, whose row is
    // committed next.
    ado().RollbackTrans(2);   // the media file began nothing
    ado().CommitTrans(1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 400")), 1);
}

TEST_P(SessionTransactions, GuardInsideACallersTransactionUndoesOnlyItsOwnWork)
{
    ado().BeginTrans(1);
    enroll(1, 500);
    {
        // The guard opens a second level inside the caller's transaction. Its rollback removes
        // taker 2 only, while taker 1 from before and taker 3 from after stay until the caller
        // commits.
        CDAC_ADO::TransactionGuard txn(ado());
        enroll(2, 500);
    }
    enroll(3, 500);
    QString text;
    EXPECT_EQ(errorNumber([&] { ado().CommitTrans(1); }, &text), 0) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 500 and ta_id in (1, 3)")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 500 and ta_id = 2")), 0);
    EXPECT_EQ(ado().GetConnection(1)->transactionLevel(), 0);
}

TEST_P(SessionTransactions, GuardWhoseCommitFailsLeavesTheCallersTransactionAlone)
{
    ado().BeginTrans(1);
    enroll(1, 800);
    int failed = 0;
    {
        CDAC_ADO::TransactionGuard txn(ado());
        enroll(2, 800);
        // The session keeps quiet about this error, but PostgreSQL still counts the guard's level
        // as failed. The commit below then raises there, and the guard's destructor has to roll
        // back that level.
        ado().RunSQL(QStringLiteral("insert into no_such_table (x) values (1)"), 1, true);   // its error ignored
        failed = errorNumber([&] { txn.commit(); });
    }
    // PostgreSQL refused the rest of the guard's level; the others kept it.
    EXPECT_EQ(failed != 0, db.engine == DbEngine::PostgreSQL);
    // Succeeds on PostgreSQL only if the guard has brought the caller's transaction back to a
    // usable state.
    enroll(3, 800);
    QString text;
    EXPECT_EQ(errorNumber([&] { ado().CommitTrans(1); }, &text), 0) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 800 and ta_id in (1, 3)")), 2);
    // The row of taker 2 shares the fate of the guard's level: lost with the failed commit on
    // PostgreSQL, kept on the other engines.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 800 and ta_id = 2")),
              db.engine == DbEngine::PostgreSQL ? 0 : 1);
    EXPECT_EQ(ado().GetConnection(1)->transactionLevel(), 0);
}

TEST_P(SessionTransactions, LockRefusedInsideACallersTransactionKeepsTheCallersWork)
{
    // The user is locked by another program.
    ado().RunSQL(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (6, 0, 1, 'PC-B')"), 1);
    VLLock lock;
    lock.setDB(vldb.get());
    lock.setComputerName(QStringLiteral("PC-A"));
    ado().BeginTrans(1);
    enroll(6, 600);
    if (db.engine == DbEngine::MySQL) {
        // The named lock cannot be taken inside a transaction there.
        EXPECT_EQ(errorNumber([&] { lock.LockUser(6); }), vb::vbObjectError + 1004);
    } else {
        // A user locked elsewhere is an ordinary answer, false, and not an error. Whatever
        // LockUser undoes on its way out must stop short of the row inserted just before.
        EXPECT_FALSE(lock.LockUser(6));
    }
    enroll(7, 600);
    QString text;
    EXPECT_EQ(errorNumber([&] { ado().CommitTrans(1); }, &text), 0) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 600")), 2);
    // Still one row: the refused attempt added no lock and did not remove the one of PC-B.
    EXPECT_EQ(count(QStringLiteral("select count(*) from locks where lk_ta_id = 6")), 1);
}

TEST_P(SessionTransactions, MainAndMediaTransactionsEndTogether)
{
    const auto media = [&](const char* desc) {
        ado().RunSQL(QStringLiteral("insert into media (media_desc) values ('%1')").arg(QLatin1String(desc)), 2);
    };
    const auto mediaCount = [&](const char* desc) {
        return long(ado().RunSQLReturnRS(QStringLiteral("select count(*) from media where media_desc = '%1'").arg(QLatin1String(desc)), 0, 1, 2)
                        ->Fields(0).Value().toLongLong());
    };
    // Deleting a test for good: begin main, then media; commit main, then media.
    ado().BeginTrans(1);
    ado().BeginTrans(2);
    enroll(1, 700);
    media("kept");
    // The transactions end in the order they began, not in reverse. On a server both calls reach
    // the same connection, so the first ends the inner level and the second the outer, and either
    // order works.
    ado().CommitTrans(1);
    ado().CommitTrans(2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 700")), 1);
    EXPECT_EQ(mediaCount("kept"), 1);
    // On a failure: roll back main, then media; nothing stays and nothing raises.
    ado().BeginTrans(1);
    ado().BeginTrans(2);
    enroll(2, 700);
    media("undone");
    // Both rollbacks have to run without an error even though, on a server, the first has already
    // undone the two rows.
    EXPECT_EQ(errorNumber([&] {
                  ado().RollbackTrans(1);
                  ado().RollbackTrans(2);
              }),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = 700")), 1);
    EXPECT_EQ(mediaCount("undone"), 0);
    EXPECT_EQ(ado().GetConnection(1)->transactionLevel(), 0);
    // Level 0 on both numbers shows that each begin was matched by one end.
    EXPECT_EQ(ado().GetConnection(2)->transactionLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SessionTransactions, VTS_ALL_DB_ENGINES);

} // namespace
