// Loading a 200-question attempt (two sections of 100, the second drawn from a
// bank of 150) fresh and resumed with its 200 detail rows, and the start's writes
// (summary, section and 200 detail rows in one transaction), beside the plainest
// reading of the same rows through Qt SQL on the same database. On SQLite each
// figure also counts the statements run per iteration (the servers run the same ones).
//   VTS_BENCH_ENGINE=sqlite|postgresql|mariadb (servers: VTS_TEST_PG_* / VTS_TEST_MYSQL_*)
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptStart.h"
#include "Rizode/modProgressSave.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modQBank.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "schema/CreateDatabase.h"
#include "benchmarks/BenchTarget.h"
#include "benchmarks/StatementCounter.h"

#include <QDir>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Everything one run needs. The database is given the address of params and the lock a plain
// pointer to the database; members are destroyed in reverse order, so each goes before what it
// points to.
struct Setup {
    // The folder is made under the current directory, with the X's replaced by a unique ending.
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/bench-attempt-XXXXXX")};
    schema::Target target;
    CDAC_ADO_Params params;
    std::unique_ptr<VLDatabase> vldb;
    std::unique_ptr<VLLock> lock;
    // The attempt last written by startRows; 0 until one has been started.
    int32_t suID = 0;
    QString qtDriver;
};
// Points to main's local Setup and is set before make runs; the benchmarks and draw read it when
// called.
Setup* g = nullptr;

// Returns false when the chosen server is not configured; errors of the database itself are left
// to main's handler.
bool make(Setup& s, const QString& which)
{
    schema::Target& t = s.target;
    if (!bench::ChooseTarget(which, s.dir.path(), QStringLiteral("vts_bench_attempt_%1").arg(getpid()), t, s.params, s.qtDriver))
        return false;
    schema::CreateEmptyDatabase(t, QStringLiteral("bench-pw"));
    s.vldb = std::make_unique<VLDatabase>(&s.params);
    CDAC_ADO& db = s.vldb->Database();
    // The ids are given explicitly, so the later statements and freshTest can name test 1 and
    // sections 1 and 2 directly.
    db.RunSQL(QStringLiteral("insert into tests (tst_id, tst_name) values (1, 'Bench')"));
    db.RunSQL(QStringLiteral("insert into sections (section_id, section_num, tst_id, section_name) values (1, 1, 1, 'A')"));
    db.RunSQL(QStringLiteral("insert into sections (section_id, section_num, tst_id, section_name, section_bank) values (2, 2, 1, 'B', '1,100')"));
    // The 250 question inserts share one transaction in place of 250 separate commits.
    CDAC_ADO::TransactionGuard txn(db);
    for (int sec = 1; sec <= 2; ++sec)
        for (int q = 1; q <= (sec == 1 ? 100 : 150); ++q)
            db.RunSQL(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_text, q_points, q_type, q_numberofanswers, pic_id, "
                                     "q_answer1, q_answer2, q_answer3, q_answer4, q_correct) values (1, %1, %2, 'Question %2', 1, 'Multiple Choice', 4, 0, "
                                     "'a', 'b', 'c', 'd', '1')")
                          .arg(sec)
                          .arg(q));
    txn.commit();
    s.lock = std::make_unique<VLLock>();
    s.lock->setDB(s.vldb.get());
    s.lock->LockUser(1);
    return true;
}

// The test as it stands before any attempt. BM_LoadResumed turns ExitOK and Attempts round to get
// the resumed case.
VLTest freshTest()
{
    VLTest t;
    t.ID = 1;
    t.ClassID = 1;
    t.ExitOK = true;
    t.Attempts = 0;
    t.MultipleScores = true;
    return t;
}

rizode::BankDraw draw()
{
    return [](const QString& bank, int32_t testId, int32_t sectionId) { return modQBank::GetBankFilter(*g->vldb, bank, testId, sectionId); };
}

// Writes one attempt: StartAttemptRows calls the lambda with a section number, and the lambda
// saves a detail row for each question listed in that section.
void startRows(VLTest& t, std::vector<VLSection>& sections, rizode::AttemptQuestionLists& lists, int16_t tot)
{
    rtf::RichTextModel a, b;
    rizode::WorkBoxes boxes{a, b};
    rizode::StartState st;
    st.userTAID = 1;
    st.totSections = tot;
    st.questionsLoaded = true;
    rizode::StartAttemptRows(*g->vldb, t, sections, lists, st, 1, [&](int section) {
        rizode::AttemptState state(*g->vldb, *g->lock, lists, boxes, t, sections[size_t(section)]);
        state.currSection = section;
        // st is captured by reference, so this reads the id it holds at the time of the call and
        // not when the lambda was made.
        state.suID = st.suID;
        // Question positions count from 1, so the last one is count itself.
        for (int i = 1; i <= lists.count(section); ++i)
            rizode::SaveDetailToDB(state, i);
    });
    // Kept for BM_LoadResumed and BM_PlainReads, which read the attempt back; each further start
    // replaces it.
    g->suID = st.suID;
}

// Statements per iteration, counted on SQLite only.
struct StatementCount {
    benchmark::State& state;
    uint64_t before;
    explicit StatementCount(benchmark::State& s) : state(s), before(bench::statementsRun())
    {
        // Repeated for each benchmark, because a connection opened since the last call is not
        // traced yet.
        bench::watchSqliteStatements();
    }
    ~StatementCount()
    {
        // The test for iterations avoids a division by zero when a benchmark was skipped. 600
        // statements in 3 iterations are reported as 200.
        if (g->target.engine == 1 && state.iterations() > 0)
            state.counters["statements"] = double(bench::statementsRun() - before) / double(state.iterations());
    }
};

void BM_LoadFresh(benchmark::State& state)
{
    StatementCount count(state);
    for (auto _ : state) {
        // The test, sections and lists are made anew inside the loop, so each load starts from
        // empty containers.
        VLTest t = freshTest();
        std::vector<VLSection> sections;
        rizode::AttemptQuestionLists lists;
        int16_t tot = 0;
        rizode::LoadSectionQuestions(*g->vldb, t, 0, sections, lists, tot, draw());
        benchmark::DoNotOptimize(lists.count(2));
    }
}

void BM_StartWrites(benchmark::State& state)
{
    VLTest t = freshTest();
    std::vector<VLSection> sections;
    rizode::AttemptQuestionLists lists;
    int16_t tot = 0;
    // Loaded once outside the loop: only the writes are timed and counted.
    rizode::LoadSectionQuestions(*g->vldb, t, 0, sections, lists, tot, draw());
    StatementCount count(state);
    for (auto _ : state)
        startRows(t, sections, lists, tot);   // a new summary row each time (MultipleScores)
}

void BM_LoadResumed(benchmark::State& state)
{
    // The id comes from BM_StartWrites. If a filter leaves that one out, there is nothing to
    // resume and the benchmark is skipped with an error.
    if (g->suID == 0) {
        state.SkipWithError("no attempt started");
        return;
    }
    StatementCount count(state);
    for (auto _ : state) {
        VLTest t = freshTest();
        t.ExitOK = false;
        t.Attempts = 1;
        std::vector<VLSection> sections;
        rizode::AttemptQuestionLists lists;
        int16_t tot = 0;
        rizode::LoadSectionQuestions(*g->vldb, t, g->suID, sections, lists, tot, draw());
        benchmark::DoNotOptimize(lists.count(2));
    }
}

// The same rows read by plain queries: the sections, their questions and the attempt's details.
void BM_PlainReads(benchmark::State& state)
{
    // The library may call this function more than once, and the name stays registered after
    // close. Passing false fetches the connection without opening it, since its settings follow
    // below.
    QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("plain")) ? QSqlDatabase::database(QStringLiteral("plain"), false)
                                                                      : QSqlDatabase::addDatabase(g->qtDriver, QStringLiteral("plain"));
    if (g->target.engine == 1) {
        db.setDatabaseName(g->params.sDBName());
    } else {
        db.setHostName(g->target.host);
        db.setPort(g->target.port);
        db.setUserName(g->target.user);
        db.setPassword(g->target.password);
        db.setDatabaseName(g->target.database);
    }
    if (!db.open()) {
        state.SkipWithError("plain connection");
        return;
    }
    bench::watchSqliteStatements();
    StatementCount count(state);
    for (auto _ : state) {
        int rows = 0;
        QSqlQuery q(db);
        // Has to be set before exec; it spares Qt from caching rows that are read once.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select section_id from sections where tst_id = 1 order by section_num"));
        // The ids are collected first, so the section queries do not run inside an open outer
        // result.
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        for (int id : ids) {
            QSqlQuery s(db);
            s.setForwardOnly(true);
            s.exec(QStringLiteral("select * from sections where section_id = %1").arg(id));
            while (s.next())
                ++rows;
            // Reads all 150 questions of the second section, not the drawn ones. With a started
            // attempt a pass comes to 2 sections, 250 questions and 200 details, 452 rows.
            s.exec(QStringLiteral("select * from vl_questions where section_id = %1 and tst_id = 1 order by q_number").arg(id));
            while (s.next())
                ++rows;
            s.exec(QStringLiteral("select * from detail where section_id = %1 and su_id = %2").arg(id).arg(g->suID));
            while (s.next())
                ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    db.close();
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is created, so this comes first; a value
    // set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Redirects the registry and settings folders before anything of the suite can read them.
    bench::PrivateSettings home;
    QGuiApplication app(argc, argv);
    Setup setup;
    g = &setup;
    const QString which = qEnvironmentVariable("VTS_BENCH_ENGINE", QStringLiteral("sqlite")).toLower();
    try {
        if (!make(setup, which)) {
            std::fprintf(stderr, "the test server's variables are not set for %s\n", qPrintable(which));
            return 1;
        }
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LoadFresh200", BM_LoadFresh)->Unit(benchmark::kMillisecond);
    // Registered ahead of the two benchmarks that read the attempt it leaves behind.
    benchmark::RegisterBenchmark("StartWrites200", BM_StartWrites)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadResumed200", BM_LoadResumed)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainReads200", BM_PlainReads)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The lock goes before the database it points to, and the plain connection after its last
    // handle is gone. Only then is the server database dropped, as a server may refuse that while
    // sessions are open on it.
    setup.lock.reset();
    setup.vldb.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    if (setup.target.engine != 1)
        schema::DropServerDatabase(setup.target);
    return 0;
}
