// A save reported done survives a kill: a child process saves answers in a loop
// and prints each once its save has reported success; it is killed at a random
// moment, and then every printed answer must be in its row (or a later one the
// child was saving), with every SQLite file intact. VTS_KILL_ROUNDS_SQLITE and
// VTS_KILL_ROUNDS_SERVER set the rounds (the kill check runs many).
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modProgressSave.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/ChildPipe.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Q = rizode::AttemptQuestion;
using vts::test::DbEngine;

constexpr int kQuestions = 12;
constexpr int kSectionId = 3;

struct ShownWindow : rizode::ProgressWindow {
    bool isShown() const override { return true; }
    void restartPeriodicSave() override {}
    void closeLostSession() override {}
};

int rounds(DbEngine e)
{
    const char* name = e == DbEngine::SQLite ? "VTS_KILL_ROUNDS_SQLITE" : "VTS_KILL_ROUNDS_SERVER";
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : (e == DbEngine::SQLite ? 20 : 5);
}

bool writeLine(int fd, const QByteArray& line) { return ::write(fd, line.constData(), size_t(line.size())) == line.size(); }

// The child: saves question (seq % kQuestions) + 1 with the answer "s<seq>" for
// ever, printing "<question> <seq>" after each save that reported success.
[[noreturn]] void saveForEver(const CDAC_ADO_Params& params, int round, int fd)
{
    try {
        CDAC_ADO_Params mine = params;
        VLDatabase vldb(&mine);
        VLLock lock;
        lock.setDB(&vldb);
        if (!lock.LockUser(1000 + round))
            _exit(3);
        rtf::RichTextModel box1, box2;
        const rizode::WorkBoxes boxes{box1, box2};
        rizode::AttemptQuestionLists lists;
        lists.ensureSection(1);
        for (int q = 1; q <= kQuestions; ++q) {
            Q r;
            r.setField(Q::questionType, QStringLiteral("Multiple Choice"));
            r.setNumber(Q::points, 1);
            r.setField(Q::correctAnswer, QStringLiteral("0"));
            r.setNumber(Q::questionNumber, q);
            r.setNumber(Q::sectionId, kSectionId);
            lists.add(1, r);
        }
        VLTest test;
        VLSection section;
        section.ID = kSectionId;
        section.timeStart = vb::Now();
        rizode::AttemptState state(vldb, lock, lists, boxes, test, section);
        state.currSection = 1;
        state.suID = 50;
        state.timeStart = vb::Now();
        ShownWindow window;
        float shownAt = 0;
        if (!writeLine(fd, "ready\n"))
            _exit(3);
        for (int seq = 1;; ++seq) {
            state.currQuestion = seq % kQuestions + 1;
            Q& r = lists.item(1, state.currQuestion);
            r.setField(Q::takerAnswer, QStringLiteral("s%1").arg(seq));
            r.setField(Q::status, QStringLiteral("Answered"));
            if (rizode::saveProgress(state, window, shownAt, shownAt + 1) != rizode::SaveOutcome::Saved)
                _exit(2);
            if (!writeLine(fd, QByteArray::number(state.currQuestion) + ' ' + QByteArray::number(seq) + '\n'))
                _exit(3);
        }
    } catch (...) {
        _exit(4);
    }
}

class ProgressKill : public vts::test::ModelDbTest {
protected:
    // The newest save printed for each question, and how many were printed.
    struct Printed {
        std::map<int, int> lastSeq;
        int saves = 0;
        bool ready = false;
        bool failed = false;
    };

    static void readLines(QByteArray& pending, Printed& p)
    {
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl);
            pending.remove(0, nl + 1);
            if (line == "ready") {
                p.ready = true;
                continue;
            }
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2) {
                p.failed = true;
                continue;
            }
            p.lastSeq[parts[0].toInt()] = parts[1].toInt();
            ++p.saves;
        }
    }

    // One round: start the child, let it save for a random while, kill it and
    // read every line it printed before it died.
    Printed killRound(int round, std::mt19937& rng)
    {
        Printed p;
        int fds[2];
        if (pipe(fds) != 0) {
            p.failed = true;
            return p;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            saveForEver(params, round, fds[1]);
        }
        close(fds[1]);
        QByteArray pending;
        auto readSome = [&](int timeoutMs) {
            if (!vts::test::readFromChild(fds[0], pending, timeoutMs))
                return false;
            readLines(pending, p);
            return true;
        };
        QElapsedTimer waited;
        waited.start();
        while (!p.ready && waited.elapsed() < vts::test::waitLimitMs())
            if (!readSome(100) && waitpid(pid, nullptr, WNOHANG) == pid)
                break;
        // The kill falls anywhere in the saves: before the first, inside a commit, between two.
        const int killAfterMs = std::uniform_int_distribution<int>(0, 120)(rng);
        QElapsedTimer running;
        running.start();
        while (p.ready && running.elapsed() < killAfterMs)
            readSome(int(killAfterMs - running.elapsed()) + 1);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (readSome(0)) {
        }
        close(fds[0]);
        if (!p.ready || !WIFSIGNALED(status))
            p.failed = true;
        return p;
    }

    QStringList integrityOfEveryFile()
    {
        QStringList bad;
        CDAC_ADO& db = vldb->Database();
        RecordsetPtr files = db.RunSQLReturnRS(QStringLiteral("PRAGMA database_list"), 3, 1, 1);
        QStringList names;
        for (; !files->Eof(); files->MoveNext())
            names.append(files->value(QStringLiteral("name")).toString());
        files->Close();
        for (const QString& n : names) {
            RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("PRAGMA %1.integrity_check").arg(n), 0, 1, 1);
            const QString result = rs->Eof() ? QStringLiteral("no answer") : rs->value(0).toString();
            rs->Close();
            if (result != QLatin1String("ok"))
                bad.append(n + QStringLiteral(": ") + result);
        }
        return bad;
    }
};

TEST_P(ProgressKill, EveryReportedSaveSurvivesAKill)
{
    sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_timeused) VALUES (50, 1, 7, 2, 0)"));
    sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_timeused) VALUES (50, %1, 0)").arg(kSectionId));
    std::mt19937 rng(20260);
    int totalSaves = 0;
    const int n = rounds(GetParam());
    for (int round = 0; round < n; ++round) {
        // No connection of this process may be open while the child runs.
        vldb.reset();
        const Printed p = killRound(round, rng);
        vldb = std::make_unique<VLDatabase>(&params);
        ASSERT_FALSE(p.failed) << "round " << round;
        totalSaves += p.saves;
        if (GetParam() == DbEngine::SQLite) {
            const QStringList bad = integrityOfEveryFile();
            ASSERT_TRUE(bad.isEmpty()) << "round " << round << ": " << bad.join(u';').toStdString();
        }
        // Each round starts again at seq 1, so a row is checked against this round's lines.
        RecordsetPtr rs = vldb->Database().RunSQLReturnRS(
            QStringLiteral("SELECT de_id, de_answerrtf FROM detail WHERE su_id = 50 AND section_id = %1").arg(kSectionId), 3, 1, 1);
        std::map<int, QString> rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows[rs->value(0).toInt()] = rs->value(1).toString();
        rs->Close();
        for (const auto& [question, seq] : p.lastSeq) {
            ASSERT_TRUE(rows.count(question)) << "round " << round << ": question " << question << " has no row";
            const QString& stored = rows[question];
            ASSERT_TRUE(stored.startsWith(u's')) << stored.toStdString();
            const int storedSeq = stored.mid(1).toInt();
            // The printed save, or a later one that committed before the kill came.
            EXPECT_GE(storedSeq, seq) << "round " << round << ": question " << question;
            EXPECT_LE(storedSeq, seq + kQuestions) << "round " << round << ": question " << question;
        }
        ASSERT_EQ(vldb->Count(QStringLiteral("detail"), QStringLiteral("su_id = 50")), int(rows.size())) << "one row per question";
        // The next round saves its answers afresh.
        vldb->ExecuteSQL(QStringLiteral("DELETE FROM detail"));
    }
    std::cout << n << " kills, " << totalSaves << " saves reported and found\n";
    EXPECT_GT(totalSaves, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ProgressKill, VTS_ALL_DB_ENGINES);

} // namespace
