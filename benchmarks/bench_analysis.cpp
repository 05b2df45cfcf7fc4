// The item and answer analyses on a generated test of 10,000 attempts x 100
// questions (two sections of 50, five classes), beside the plainest read of the
// same answer rows through the data layer. VTS_BENCH_KEEP=1 keeps the database
// and prints its file, for benchmarks/analysis_numpy.py to time numpy on the same
// rows. Runs on SQLite in a temporary folder, or with VTS_BENCH_ENGINE=pg on the
// PostgreSQL server named by VTS_TEST_PG_*.
#include "VLReports/modAnswerAnalysis.h"
#include "VLReports/modItemAnalysis.h"
#include "VLReports/modMain.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/db/Recordset.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace vlreports;

namespace {

constexpr int kAttempts = 10000;
// With two sections this makes 100 answers for each attempt, so 1,000,000 detail rows in all.
constexpr int kQuestions = 50;   // per section
constexpr int kClasses = 5;

std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
int32_t g_test = 0;

VLDatabase& vldb() { return *Session().vldb(); }

// Creates the database, starts the session and fills the tables in one transaction. The answers
// come from a generator with a fixed seed, so each run measures the same data.
void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    // Has to be settled before the folder object is destroyed at exit, since that is when the
    // files would be removed.
    g_dir->setAutoRemove(qgetenv("VTS_BENCH_KEEP") != "1");
    // Fills g_params, which the session on the next line is built from.
    vts::local::createBenchDatabase(g_dir->path(), g_dir->path(), QStringLiteral("Bench-pw1"), g_params);
    NewSession(&g_params);
    if (!Session().StartUp())
        std::abort();
    CDAC_ADO& db = vldb().Database();
    db.BeginTrans(1);
    vldb().ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Bench', 0)"));
    // The insert returns no id, so the highest one is taken as that of the row just added; this
    // holds while nothing else writes to the table.
    g_test = vldb().SelectSingletonField(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1=1")).toInt();
    int32_t sections[2];
    for (int s = 0; s < 2; ++s) {
        vldb().ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_name, section_num) values (%1, 'S%2', %2)").arg(g_test).arg(s + 1));
        sections[s] = vldb().SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QStringLiteral("1=1")).toInt();
        // Even positions are multiple choice with the correct answer 0 or 2 (i % 4 of an even i),
        // odd ones are check boxes with one fixed mask. Every third question is marked random: i =
        // 3 gives question 4, CheckBoxes, q_random 1.
        vts::local::insertRows(vldb(), QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_text, q_points, q_type, q_correct, q_random) values "),
                               kQuestions, [&](int i) {
                                   const bool choice = i % 2 == 0;
                                   return QStringLiteral("(%1, %2, %3, 'Q%1', 1, '%4', '%5', %6)")
                                       .arg(i + 1).arg(g_test).arg(sections[s])
                                       .arg(choice ? QStringLiteral("Multiple Choice") : QStringLiteral("CheckBoxes"),
                                            choice ? QString::number(i % 4) : QStringLiteral("1010000000"), QString::number(i % 3 == 0 ? 1 : 0));
                               });
    }
    // All attempts belong to taker 1 and rotate through class ids 1 to 5, which gives 2,000 to
    // each class.
    vts::local::insertRows(vldb(), QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_dateended) values "), kAttempts,
                           [](int i) { return QStringLiteral("(1, %1, %2, '2010-05-01 10:00:00')").arg(g_test).arg(1 + i % kClasses); });
    const int32_t first = vldb().SelectSingletonField(QStringLiteral("min(su_id)"), QStringLiteral("summary"), QStringLiteral("1=1")).toInt();
    uint32_t seed = 12345;
    // A linear congruential generator: the unsigned product wraps by definition, and the upper
    // bits are returned as a number from 0 to 32767. It is called once for each row in row order,
    // so an extra call would change all later answers.
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
    vts::local::insertRows(vldb(), QStringLiteral("insert into detail (de_id, su_id, section_id, de_percent, de_answerrtf, de_answer_order, de_score) values "),
                           kAttempts * kQuestions * 2, [&](int k) {
                               // Splits the running row number into attempt, section and question:
                               // k = 12345 is attempt 123, section index 0, question index 45.
                               const int a = k / (2 * kQuestions), s = (k / kQuestions) % 2, q = k % kQuestions;
                               const int v = int(next());
                               const bool choice = q % 2 == 0;
                               // A choice is one digit from 0 to 3; check boxes are ten binary
                               // digits, so v = 5 becomes 0000000101.
                               const QString answer = choice ? QString::number(v % 4) : QStringLiteral("%1").arg(v % 1024, 10, 2, QLatin1Char('0'));
                               // A third of the values give percent 1 and score 1, the others 0.5
                               // and 0. This depends on v alone and not on whether the answer text
                               // matches q_correct.
                               return QStringLiteral("(%1, %2, %3, %4, '%5', '3210', %6)")
                                   .arg(q + 1).arg(first + a).arg(sections[s])
                                   .arg(v % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0.5"), answer, QString::number(v % 3 == 0 ? 1 : 0));
                           });
    db.CommitTrans(1);
    Program().CurrentUserID = 1;
    // Printed after the commit, so a reader that picks up the name and the test id finds the
    // complete rows.
    if (qgetenv("VTS_BENCH_KEEP") == "1") {
        if (qgetenv("VTS_BENCH_ENGINE") == "pg")
            std::printf("database pg %s test %d\n", qPrintable(g_params.sDBName()), g_test);
        else
            std::printf("database %s test %d\n", qPrintable(g_dir->filePath(QStringLiteral("Veltora.MDB"))), g_test);
    }
}

void BM_BuildPValueData(benchmark::State& state)
{
    for (auto _ : state) {
        // The temporary tables are emptied before each build so that no pass meets the rows of the
        // one before; this time is part of the figure.
        clearTempTables();
        benchmark::DoNotOptimize(buildPValueData(g_test, QString()));
    }
    state.counters["questions"] = 2 * kQuestions;
}

void BM_AnswerAnalysisAllClasses(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAnswerAnalysisAllClasses(g_test, QString()));
}

void BM_AnswerAnalysisForClass(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildAnswerAnalysisForClass(g_test, QString()));
}

// The answer rows the analyses read, read once by one plain query.
void BM_PlainReadOfTheAnswers(benchmark::State& state)
{
    // Restarted in each pass, so the counter reports the rows of one read and not the sum of
    // three.
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        RecordsetPtr rs = vldb().Database().RunSQLReturnRS(
            QStringLiteral("select detail.su_id, detail.de_id, detail.de_percent, detail.de_answerrtf, detail.de_answer_order, detail.de_score "
                           "from summary, detail where summary.su_id = detail.su_id and summary.tst_id = %1").arg(g_test));
        for (; !rs->Eof(); rs->MoveNext())
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

} // namespace

// The iteration counts are fixed, so the library does not search for a count of its own on these
// long runs.
BENCHMARK(BM_BuildPValueData)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AnswerAnalysisAllClasses)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AnswerAnalysisForClass)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainReadOfTheAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Runs before the benchmarks, so filling the tables is in none of the timings.
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session ends here, before the static g_dir is destroyed after main and removes its
    // folder.
    ReleaseSession();
    return 0;
}
