// Locks taken inside a caller's open transaction: two programs racing for one
// write lock never both win, on every engine.
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "platform/VLError.h"
#include "tests/common/ModelFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LocksInTransactions : public vts::test::ModelDbTest {};

enum Outcome { Won = 0, Lost = 1, Failed = 2, RefusedInTransaction = 3 };

// Two programs each open a transaction, read the locks (their snapshot starts
// there), wait for the start and take the write lock of one test, then commit.
// SQLite's transactions take the file's write lock at once, so there they are
// opened after the start. Returns the outcomes.
std::vector<int> raceInTransactions(const CDAC_ADO_Params& params, int32_t testId, bool openBeforeStart)
{
    int go[2];
    if (pipe(go) != 0)
        return {};
    int ready[2];
    if (pipe(ready) != 0)
        return {};
    std::vector<pid_t> kids;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            close(ready[0]);
            int code = Failed;
            try {
                CDAC_ADO_Params mine = params;
                VLDatabase db(&mine);
                VLLock lock;
                lock.setDB(&db);
                lock.setComputerName(QStringLiteral("racer%1").arg(i));
                auto open = [&db] {
                    db.Database().BeginTrans(1);
                    db.Count(QStringLiteral("locks"), QStringLiteral("lk_id > 0"));
                };
                if (openBeforeStart)
                    open();
                char c = 'r';
                if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1)
                    _exit(Failed);
                if (!openBeforeStart)
                    open();
                try {
                    code = lock.LockTest(200 + i, 3, testId) ? Won : Lost;
                } catch (const vb::VLError& e) {
                    code = e.Number() == vb::vbObjectError + 1004 ? RefusedInTransaction : Failed;
                }
                db.Database().CommitTrans(1);
                // Leave without releasing: the lock stays as the other program finds it.
                _exit(code);
            } catch (...) {
                code = Failed;
            }
            _exit(code);
        }
        kids.push_back(pid);
    }
    close(go[0]);
    close(ready[1]);
    // Both connected and inside their transactions.
    for (int n = 0; n < 2; ++n) {
        pollfd p{ready[0], POLLIN, 0};
        char c;
        if (poll(&p, 1, 30000) != 1 || read(ready[0], &c, 1) != 1)
            break;
    }
    const char start[2] = {'g', 'g'};
    const bool started = write(go[1], start, 2) == 2;
    close(go[1]);
    close(ready[0]);
    std::vector<int> out;
    for (const pid_t k : kids) {
        int status = 0;
        waitpid(k, &status, 0);
        out.push_back(started && WIFEXITED(status) ? WEXITSTATUS(status) : Failed);
    }
    return out;
}

TEST_P(LocksInTransactions, NeverTwoWinners)
{
    const int rounds = 20;
    int races = 0;
    for (int round = 0; round < rounds; ++round) {
        vldb->ExecuteSQL(QStringLiteral("delete from locks"));
        const std::vector<int> got = raceInTransactions(params, 500 + round, GetParam() != vts::test::DbEngine::SQLite);
        ASSERT_EQ(got.size(), 2u);
        const int winners = int(std::count(got.begin(), got.end(), Won));
        const int refused = int(std::count(got.begin(), got.end(), RefusedInTransaction));
        EXPECT_EQ(std::count(got.begin(), got.end(), Failed), 0) << "round " << round;
        EXPECT_LE(winners, 1) << "round " << round;
        if (GetParam() == vts::test::DbEngine::MySQL) {
            // The named lock cannot span the caller's transaction: refused with an application error.
            EXPECT_EQ(refused, 2) << "round " << round;
        } else {
            EXPECT_EQ(winners, 1) << "round " << round;
            EXPECT_EQ(refused, 0);
        }
        EXPECT_EQ(vldb->Count(QStringLiteral("locks"), QStringLiteral("lk_action = 3")), winners);
        ++races;
    }
    EXPECT_EQ(races, rounds);
}

// Outside a transaction the same lock still works on every engine.
TEST_P(LocksInTransactions, OutsideATransactionTheLockIsTaken)
{
    VLLock lock;
    lock.setDB(vldb.get());
    lock.setComputerName(QStringLiteral("PC"));
    EXPECT_TRUE(lock.LockTest(7, 3, 70));
    vldb->Database().BeginTrans(1);
    if (GetParam() == vts::test::DbEngine::MySQL) {
        VLLock other;
        other.setDB(vldb.get());
        try {
            other.LockTest(8, 3, 71);
            ADD_FAILURE() << "taken inside a transaction";
        } catch (const vb::VLError& e) {
            EXPECT_EQ(e.Number(), vb::vbObjectError + 1004);
            EXPECT_EQ(e.Description(), QStringLiteral("A lock cannot be taken inside an open transaction."));
        }
    }
    vldb->Database().RollbackTrans(1);
    EXPECT_EQ(vldb->Count(QStringLiteral("locks"), QStringLiteral("lk_id > 0")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LocksInTransactions, VTS_ALL_DB_ENGINES);

} // namespace
