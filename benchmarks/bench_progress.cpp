// The Rizode's progress save of one question (lock check, both time-used updates
// and the detail row in one transaction) against the plainest commit of the same
// row through the sqlite3 C interface (BEGIN, the same UPDATE, COMMIT), on the
// same file at synchronous FULL; and many takers saving at once, each its own
// process: 200 on the PostgreSQL test server (VTS_TEST_PG_*) and 50 on SQLite
// files in one shared folder, each against one taker alone, saving one save after
// the other or pausing 100 ms after each. The save's 95th percentile is the
// figure; every taker's saves are counted in its row afterwards (lost: a row
// that holds fewer than its taker reported; failed: saves that reported failure).
//
// VTS_BENCH_SECONDS sets how long each crowd saves (default 5).
#include "benchmarks/BenchTarget.h"
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modProgressSave.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Q = rizode::AttemptQuestion;

struct ShownWindow : rizode::ProgressWindow {
    bool isShown() const override { return true; }
    void restartPeriodicSave() override {}
    void closeLostSession() override {}
};

// A suite database of the run's own: SQLite files in a folder of the working
// directory (a real disk), or a database on the PostgreSQL test server.
struct Suite {
    bool server = false;
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/bench-progress-XXXXXX")};
    CDAC_ADO_Params params;
    QString error;

    bool make()
    {
        schema::Target t;
        if (server) {
            if (qEnvironmentVariableIsEmpty("VTS_TEST_PG_HOST")) {
                error = QStringLiteral("VTS_TEST_PG_* not set: no PostgreSQL test server");
                return false;
            }
            t.engine = 15;
            t.host = qEnvironmentVariable("VTS_TEST_PG_HOST");
            t.port = qEnvironmentVariableIntValue("VTS_TEST_PG_PORT");
            t.user = qEnvironmentVariable("VTS_TEST_PG_USER");
            t.password = qEnvironmentVariable("VTS_TEST_PG_PASSWORD");
            t.database = QStringLiteral("vts_bench_progress_%1").arg(getpid());
            params.setSDBServer(t.host);
            params.setSDBPort(QString::number(t.port));
            params.setSDBUserName(t.user);
            params.setSDBPassword(t.password);
            for (auto set : {&CDAC_ADO_Params::setSDBName, &CDAC_ADO_Params::setSDBNameMedia, &CDAC_ADO_Params::setSDBNameQB,
                             &CDAC_ADO_Params::setSDBNameEssay})
                (params.*set)(t.database);
        } else {
            t.dataFolder = dir.path();
            params.setSPath(dir.path());
            params.setSDBName(file(QStringLiteral("Veltora.MDB")));
            params.setSDBNameMedia(file(QStringLiteral("Media.MDB")));
            params.setSDBNameQB(file(QStringLiteral("QBank.MDB")));
            params.setSDBNameEssay(file(QStringLiteral("Essay.MDB")));
        }
        params.setLDBType(t.engine);
        try {
            schema::CreateEmptyDatabase(t, QStringLiteral("bench-pw"));
        } catch (const vb::VLError& e) {
            error = e.Description();
            return false;
        }
        return true;
    }
    void drop()
    {
        if (!server)
            return;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
            db.setHostName(params.sDBServer());
            db.setPort(params.sDBPort().toInt());
            db.setUserName(params.sDBUserName());
            db.setPassword(params.sDBPassword());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + params.sDBName());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    }
    QString file(const QString& name) const { return dir.path() + u'/' + name; }
    // The attempt rows of takers 0..n-1 (su_id 100 + k, section 1).
    void addAttempts(int n)
    {
        VLDatabase vldb(&params);
        for (int k = 0; k < n; ++k) {
            vldb.ExecuteSQL(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_timeused) VALUES (%1, 1, %2, 1, 0)").arg(100 + k).arg(5000 + k));
            vldb.ExecuteSQL(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_timeused) VALUES (%1, 1, 0)").arg(100 + k));
        }
    }
    // The saves counted in taker k's row; 0 without a row.
    int timesAnswered(VLDatabase& vldb, int k)
    {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
            QStringLiteral("SELECT de_timesanswered FROM detail WHERE su_id = %1 AND de_id = 1 AND section_id = 1").arg(100 + k), 0, 1, 1);
        const int n = rs->Eof() ? 0 : rs->value(0).toInt();
        rs->Close();
        return n;
    }
};

// One taker's attempt at one Multiple Choice question, saved again and again.
struct Taker {
    CDAC_ADO_Params params;
    VLDatabase vldb;
    VLLock lock;
    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};
    rizode::AttemptQuestionLists lists;
    VLTest test;
    VLSection section;
    ShownWindow window;
    std::unique_ptr<rizode::AttemptState> state;
    float shownAt = 0;
    int seq = 0;

    Taker(const CDAC_ADO_Params& p, int k) : params(p), vldb(&params)
    {
        lock.setDB(&vldb);
        lock.LockUser(5000 + k);
        lists.ensureSection(1);
        Q r;
        r.setField(Q::questionType, QStringLiteral("Multiple Choice"));
        r.setNumber(Q::points, 1);
        r.setField(Q::correctAnswer, QStringLiteral("2"));
        r.setNumber(Q::answerCount, 4);
        r.setNumber(Q::questionNumber, 1);
        r.setNumber(Q::sectionId, 1);
        r.setField(Q::answerOrder, QStringLiteral("0123456789"));
        lists.add(1, r);
        section.ID = 1;
        section.timeStart = vb::Now();
        state = std::make_unique<rizode::AttemptState>(vldb, lock, lists, boxes, test, section);
        state->currSection = 1;
        state->currQuestion = 1;
        state->suID = 100 + k;
        state->timeStart = vb::Now();
    }
    rizode::SaveOutcome save()
    {
        Q& r = lists.item(1, 1);
        r.setField(Q::takerAnswer, QString::number(++seq % 4));
        r.setField(Q::status, QStringLiteral("Answered"));
        r.setFraction(seq % 4 == 2 ? 1 : 0);
        return rizode::saveProgress(*state, window, shownAt, shownAt + 0.25f);
    }
};

std::unique_ptr<Suite> g_sqlite;

Suite& sqliteSuite()
{
    if (!g_sqlite) {
        g_sqlite = std::make_unique<Suite>();
        if (g_sqlite->make()) {
            g_sqlite->addAttempts(1);
            VLDatabase(&g_sqlite->params).ExecuteSQL(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_timesanswered) VALUES (1, 100, 1, 0)"));
        }
    }
    return *g_sqlite;
}

void BM_ProgressSave(benchmark::State& state)
{
    Suite& s = sqliteSuite();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    Taker t(s.params, 0);
    for (auto _ : state)
        if (t.save() != rizode::SaveOutcome::Saved) {
            state.SkipWithError("a save failed");
            return;
        }
}

// The same row, written by the sqlite3 C interface alone: on the main file by
// itself, or with the data folder's other three files attached and the write
// transaction begun at once, as the data layer opens them.
void bareCommit(benchmark::State& state, bool asTheDataLayer)
{
    Suite& s = sqliteSuite();
    sqlite3* db = nullptr;
    if (!s.error.isEmpty() || sqlite3_open_v2(qPrintable(s.file(QStringLiteral("Veltora.MDB"))), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the file");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (asTheDataLayer) {
        for (const char* f : {"Media", "QBank", "Essay"}) {
            const QByteArray sql = "ATTACH DATABASE '" + s.file(QString::fromLatin1(f) + QStringLiteral(".MDB")).toUtf8() + "' AS " + QByteArray(f).toLower();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE detail SET de_percent = ?, de_score = ?, de_answerrtf = ?, de_notesrtf = '', de_answer_order = '0123456789', "
                       "de_text_supplement = '', de_timespent = ?, de_timesanswered = ?, de_question_order = 1, de_bookmark = 0, "
                       "section_id = 1, de_feedbackrtf = '' WHERE de_id = 1 AND su_id = 100 AND section_id = 1",
                       -1, &upd, nullptr);
    const char* begin = asTheDataLayer ? "BEGIN IMMEDIATE" : "BEGIN";
    int seq = 0;
    for (auto _ : state) {
        ++seq;
        sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
        sqlite3_bind_double(upd, 1, seq % 4 == 2 ? 1 : 0);
        sqlite3_bind_double(upd, 2, seq % 4 == 2 ? 1 : 0);
        const QByteArray answer = QByteArray::number(seq % 4);
        sqlite3_bind_text(upd, 3, answer.constData(), int(answer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upd, 4, seq);
        sqlite3_bind_int(upd, 5, seq);
        if (sqlite3_step(upd) != SQLITE_DONE || sqlite3_changes(db) != 1 || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upd);
    }
    sqlite3_finalize(upd);
    sqlite3_close(db);
}

void BM_BareSqliteCommit(benchmark::State& state) { bareCommit(state, false); }
void BM_BareSqliteCommitFourFiles(benchmark::State& state) { bareCommit(state, true); }

// ---- many takers at once ----------------------------------------------------------------------

struct CrowdResult {
    std::vector<double> ms;   // every save's time
    long saved = 0, failed = 0, lost = 0, unreported = 0;
};

void countSaves(Suite& s, int n, CrowdResult& out);

// n takers, each its own process, save for the given time after all are connected,
// pausing pauseMs after each save (0: one save after the other).
CrowdResult runCrowd(Suite& s, int n, int pauseMs, int seconds)
{
    CrowdResult out;
    s.addAttempts(n);
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0)
        return out;
    std::vector<pid_t> kids;
    for (int k = 0; k < n; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(go[1]);
            int code = 0;
            try {
                // Never destroyed: the process ends with _exit, its lock row left as a killed taker's would be.
                Taker& t = *new Taker(s.params, k);
                char c = 'r';
                if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                    _exit(3);
                std::vector<float> ms;
                long failed = 0;
                QElapsedTimer all;
                all.start();
                while (all.elapsed() < seconds * 1000) {
                    QElapsedTimer one;
                    one.start();
                    if (t.save() == rizode::SaveOutcome::Saved)
                        ms.push_back(float(one.nsecsElapsed() / 1e6));
                    else
                        ++failed;
                    if (pauseMs > 0)
                        usleep(useconds_t(pauseMs) * 1000);
                }
                QFile f(s.dir.path() + QStringLiteral("/taker-%1.bin").arg(k));
                if (!f.open(QIODevice::WriteOnly))
                    _exit(3);
                const long saved = long(ms.size());
                f.write(reinterpret_cast<const char*>(&saved), sizeof saved);
                f.write(reinterpret_cast<const char*>(&failed), sizeof failed);
                f.write(reinterpret_cast<const char*>(ms.data()), qint64(ms.size() * sizeof(float)));
                f.close();
            } catch (...) {
                code = 4;
            }
            _exit(code);
        }
        kids.push_back(pid);
    }
    close(ready[1]);
    close(go[0]);
    for (int k = 0; k < n; ++k) {
        char c;
        if (::read(ready[0], &c, 1) != 1)
            break;
    }
    const std::vector<char> start(size_t(n), 'g');
    if (::write(go[1], start.data(), start.size()) != ssize_t(start.size()))
        std::fprintf(stderr, "the takers could not be started\n");
    close(go[1]);
    close(ready[0]);
    for (pid_t p : kids)
        waitpid(p, nullptr, 0);
    try {
        countSaves(s, n, out);
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "the rows could not be read: %s\n", qPrintable(e.Description()));
        out.lost = n;
    }
    return out;
}

// Every save a taker reported done must be counted in its row.
void countSaves(Suite& s, int n, CrowdResult& out)
{
    VLDatabase vldb(&s.params);
    for (int k = 0; k < n; ++k) {
        QFile f(s.dir.path() + QStringLiteral("/taker-%1.bin").arg(k));
        long saved = 0, failed = 0;
        if (!f.open(QIODevice::ReadOnly) || f.read(reinterpret_cast<char*>(&saved), sizeof saved) != sizeof saved
            || f.read(reinterpret_cast<char*>(&failed), sizeof failed) != sizeof failed) {
            ++out.unreported;
            continue;
        }
        std::vector<float> ms(static_cast<size_t>(saved));
        f.read(reinterpret_cast<char*>(ms.data()), qint64(ms.size() * sizeof(float)));
        out.ms.insert(out.ms.end(), ms.begin(), ms.end());
        out.saved += saved;
        out.failed += failed;
        // Every save reported done is counted in the taker's row.
        if (s.timesAnswered(vldb, k) != saved)
            ++out.lost;
    }
    vldb.ExecuteSQL(QStringLiteral("DELETE FROM detail"));
    vldb.ExecuteSQL(QStringLiteral("DELETE FROM summary_section"));
    vldb.ExecuteSQL(QStringLiteral("DELETE FROM summary"));
    vldb.ExecuteSQL(QStringLiteral("DELETE FROM locks"));
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_Crowd(benchmark::State& state, bool server)
{
    const int n = int(state.range(0));
    const int seconds = std::max(1, qEnvironmentVariableIntValue("VTS_BENCH_SECONDS") > 0 ? qEnvironmentVariableIntValue("VTS_BENCH_SECONDS") : 5);
    Suite s;
    s.server = server;
    if (!s.make()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    CrowdResult r;
    for (auto _ : state)
        r = runCrowd(s, n, int(state.range(1)), seconds);
    s.drop();
    state.counters["p50_ms"] = percentile(r.ms, 0.5);
    state.counters["p95_ms"] = percentile(r.ms, 0.95);
    state.counters["waits_over_100ms"] = double(std::count_if(r.ms.begin(), r.ms.end(), [](double v) { return v > 100; }));
    state.counters["saves"] = double(r.saved);
    state.counters["failed"] = double(r.failed);
    state.counters["lost"] = double(r.lost);
    state.counters["takers_unreported"] = double(r.unreported);
    if (r.lost > 0)
        state.SkipWithError("a save reported done is missing from its row");
}

void BM_TakersPostgreSQL(benchmark::State& state) { BM_Crowd(state, true); }
void BM_TakersSQLiteSharedFolder(benchmark::State& state) { BM_Crowd(state, false); }

} // namespace

BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareSqliteCommit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareSqliteCommitFourFiles)->Unit(benchmark::kMillisecond)->MinTime(2);
// Arguments: takers, pause after each save in ms.
BENCHMARK(BM_TakersPostgreSQL)->Args({1, 0})->Args({200, 0})->Args({1, 100})->Args({200, 100})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TakersSQLiteSharedFolder)->Args({1, 0})->Args({50, 0})->Args({1, 100})->Args({50, 100})->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    bench::PrivateSettings home;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_sqlite.reset();
    benchmark::Shutdown();
    return 0;
}
