// Locks between machines on every engine: kinds and conversions with the rows
// checked after each step, locks held elsewhere, and two programs racing for
// the write lock of one test.
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Locks : public vts::test::FacadeDbTest {
protected:

    std::unique_ptr<VLLock> lockFor(VLDatabase& db, const QString& computer)
    {
        auto l = std::make_unique<VLLock>();
        l->setDB(&db);
        l->setComputerName(computer);
        return l;
    }
    // (user, test, kind, place) of every row.
    QStringList rows()
    {
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(
            QStringLiteral("select lk_ta_id, lk_tst_id, lk_action, lk_location from locks order by lk_ta_id, lk_tst_id"), 3, 1, 1);
        QStringList out;
        while (!rs->Eof()) {
            out << QStringLiteral("%1/%2/%3/%4").arg(rs->value(0).toInt()).arg(rs->value(1).toInt()).arg(rs->value(2).toInt()).arg(rs->value(3).toString());
            rs->MoveNext();
        }
        return out;
    }

};

TEST_P(Locks, ConversionsKeepOneRow)
{
    auto a = lockFor(*vldb, QStringLiteral("PC-A"));
    EXPECT_EQ(a->PrintAsString(), QStringLiteral("No Lock Held"));
    ASSERT_TRUE(a->LockUser(12));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("12/0/1/PC-A")});
    EXPECT_EQ(a->PrintAsString(), QStringLiteral("Simple Lock Taker 12"));
    const int32_t row = a->RowID();
    ASSERT_TRUE(a->LockTest(12, 3, 7));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("12/7/3/PC-A")});
    EXPECT_EQ(a->RowID(), row);
    EXPECT_EQ(a->PrintAsString(), QStringLiteral("Write Lock: Taker 12, Test 7"));
    EXPECT_EQ(a->LockType(), 3);
    EXPECT_EQ(a->TestID(), 7);
    EXPECT_TRUE(vldb->IsTestBeingEdited(7));
    // Renaming the computer rewrites the place.
    a->setComputerName(QStringLiteral("PC-A2"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("12/7/3/PC-A2")});
    ASSERT_TRUE(a->LockUser(12));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("12/0/1/PC-A2")});
    EXPECT_EQ(a->RowID(), row);
    EXPECT_TRUE(a->DropLock());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(a->LockType(), 0);
}

TEST_P(Locks, ReadAndWriteRules)
{
    auto a = lockFor(*vldb, QStringLiteral("A"));
    auto b = lockFor(*vldb, QStringLiteral("B"));
    auto c = lockFor(*vldb, QStringLiteral("C"));
    ASSERT_TRUE(a->LockTest(1, 2, 7));
    ASSERT_TRUE(b->LockTest(2, 2, 7));   // two readers
    EXPECT_FALSE(c->LockTest(3, 3, 7));  // a writer is refused
    EXPECT_EQ(rows().size(), 2);
    // A reader asking to write is refused: its own row counts.
    EXPECT_FALSE(a->LockTest(1, 3, 7));
    ASSERT_TRUE(a->DropLock());
    ASSERT_TRUE(b->DropLock());
    ASSERT_TRUE(c->LockTest(3, 3, 7));
    EXPECT_FALSE(a->LockTest(1, 2, 7));  // a reader is refused while someone writes
    // A kind other than read or write while converting is an error.
    ASSERT_TRUE(b->LockUser(2));
    EXPECT_THROW(b->LockTest(2, 4, 9), vb::VLError);
}

TEST_P(Locks, HeldElsewhereAndDeletedFromOutside)
{
    auto here = lockFor(*vldb, QStringLiteral("HERE"));
    auto there = lockFor(*vldb, QStringLiteral("THERE"));
    ASSERT_TRUE(there->LockUser(12));
    EXPECT_FALSE(here->LockUser(12));
    vldb->DestroyAllLocksForTaker(12);
    EXPECT_FALSE(there->IsLockStillValid());
    ASSERT_TRUE(here->LockUser(12));
    EXPECT_TRUE(here->IsLockStillValid());
    // Converting after the row was deleted: the kind is kept in memory without a row.
    vldb->DestroyAllLocksForTaker(12);
    EXPECT_TRUE(here->LockTest(12, 2, 5));
    EXPECT_EQ(here->LockType(), 2);
    EXPECT_FALSE(here->IsLockStillValid());
    EXPECT_TRUE(rows().isEmpty());
}

// Starts two programs that wait on a pipe and then try their lock at once; returns
// how many won. prepare runs in each child before it waits.
int race(const CDAC_ADO_Params& params, int32_t testId, bool convertOwnUserLock)
{
    int go[2];
    if (pipe(go) != 0)
        return -1;
    pid_t kids[2];
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            int code = 2;
            try {
                CDAC_ADO_Params mine = params;
                VLDatabase db(&mine);
                VLLock lock;
                lock.setDB(&db);
                lock.setComputerName(QStringLiteral("racer%1").arg(i));
                const int32_t uid = 100 + i;
                if (convertOwnUserLock && !lock.LockUser(uid))
                    _exit(3);
                char c;
                if (read(go[0], &c, 1) != 1)
                    _exit(4);
                // Leave without releasing: the lock stays as the other program finds it.
                _exit(lock.LockTest(uid, 3, testId) ? 0 : 1);
            } catch (...) {
                code = 2;
            }
            _exit(code);
        }
        kids[i] = pid;
    }
    close(go[0]);
    usleep(300000);   // both connected and waiting
    const char start[2] = {'g', 'g'};
    if (write(go[1], start, 2) != 2)
        return -1;
    close(go[1]);
    int winners = 0;
    for (pid_t k : kids) {
        int status = 0;
        waitpid(k, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
            return -1;
        winners += WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    return winners;
}

TEST_P(Locks, TwoProgramsRacingForOneWriteLockGiveOneWinner)
{
    for (int round = 0; round < 8; ++round) {
        vldb->ExecuteSQL(QStringLiteral("delete from locks"));
        EXPECT_EQ(race(params, 50 + round, false), 1) << "new locks, round " << round;
        EXPECT_EQ(vldb->Count(QStringLiteral("locks"), QStringLiteral("lk_action = 3")), 1);
        vldb->ExecuteSQL(QStringLiteral("delete from locks"));
        EXPECT_EQ(race(params, 80 + round, true), 1) << "converted user locks, round " << round;
        EXPECT_EQ(vldb->Count(QStringLiteral("locks"), QStringLiteral("lk_action = 3")), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Locks, VTS_ALL_DB_ENGINES);

} // namespace
