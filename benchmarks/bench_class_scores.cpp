// The Class Scores report of one class with 5,000 attempts (ten tests, 500 takers)
// through the shipped template: the run's plan and the template's preparation
// (its query run and bound), the layout onto pages, and the exports to PDF and
// CSV; beside the same rows read by plain QSqlQuery and written as CSV by a loop.
// Counters: pages, bytes written, rows.
//
// Runs on SQLite in a temporary folder, or with VTS_BENCH_ENGINE=pg on the
// PostgreSQL server named by VTS_TEST_PG_*.
#include "VLReports/clsReportFormatting.h"
#include "VLReports/modMain.h"
#include "VLReports/modReportPrepare.h"
#include "VLReports/modReportRun.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <memory>

using namespace vlreports;

namespace {

// The three counts hang together: attempts are spread as tests times takers, 10 * 500 = 5,000, so
// every taker gets one attempt at each test. Raising kAttempts alone would make buildDatabase
// compute test ids past the last test it inserted.
constexpr int kAttempts = 5000;
constexpr int kTakers = 500;
constexpr int kTests = 10;

// Set up once by buildDatabase and read by the benchmarks afterwards. The exported files go into
// the folder too, which is deleted with g_dir at exit. g_params has to outlive the session, since
// the session is started with its address.
std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
int32_t g_class = 0, g_admin = 0;
bool g_pg = false;

VLDatabase& vldb() { return *Session().vldb(); }
// The condition 1=1 matches every row, so an aggregate passed as the field runs over the whole
// table.
int32_t single(const QString& field, const QString& table)
{
    return vldb().SelectSingletonField(field, table, QStringLiteral("1=1")).toInt();
}

// The order matters: the database is created with g_params, the session starts on them, the rows
// go in, and the administrator's id is read for the plan and the report run to use. A failed start
// aborts, as the seeding needs the session.
void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    g_pg = qgetenv("VTS_BENCH_ENGINE") == "pg";
    vts::local::createBenchDatabase(g_dir->path(), g_dir->path(), QStringLiteral("Bench-pw1"), g_params);
    NewSession(&g_params);
    if (!Session().StartUp())
        std::abort();
    CDAC_ADO& db = vldb().Database();
    // The seeding is one transaction. Ids needed by later inserts are read back before the commit,
    // through the same vldb(), so they include rows not yet committed.
    db.BeginTrans(1);
    vldb().ExecuteSQL(QStringLiteral("update admin set ad_institutioninfo = 'Bench Institute'"));
    vldb().ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc, cl_session) values ('C1', 'Class One', 'Fall')"));
    g_class = single(QStringLiteral("max(cl_id)"), QStringLiteral("classes"));
    // The number is padded to two digits, Test 01 to Test 10, so sorting by name gives the same
    // order as sorting by number.
    vts::local::insertRows(vldb(), QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype, tst_total) values "), kTests,
                           [](int i) { return QStringLiteral("('Test %1', 'About test %1', 0, 20)").arg(i + 1, 2, 10, QLatin1Char('0')); });
    const int32_t firstTest = single(QStringLiteral("min(tst_id)"), QStringLiteral("tests"));
    vts::local::insertRows(vldb(), QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, hier_id) values "), kTakers,
                           [](int i) { return QStringLiteral("('u%1', 'Last%1', 'First%2', 3, 0)").arg(i).arg(i % 37); });
    const int32_t firstTaker = single(QStringLiteral("min(ta_id)"), QStringLiteral("takers")) + 1;   // the administrator comes first
    vts::local::insertRows(vldb(), QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_attempts, su_lastscore, su_q_bank_score, "
                                                  "su_datestarted, su_dateended) values "),
                           kAttempts, [&](int i) {
                               // Attempt i belongs to taker i % 500 and test i / 500, so no pair
                               // repeats. For i = 523 that is firstTaker + 23, firstTest + 1, a
                               // score of 523 % 21 = 19 and the day 1 + 523 % 28 = 20. Adding
                               // offsets to the first id relies on the ids of takers and tests
                               // running on without gaps.
                               const QString day = QStringLiteral("'2010-09-%1 10:00:00'").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
                               return QStringLiteral("(%1, %2, %3, 1, %4, 20, %5, %5)")
                                   .arg(firstTaker + i % kTakers)
                                   .arg(firstTest + i / kTakers)
                                   .arg(g_class)
                                   .arg(i % 21)
                                   .arg(day);
                           });
    db.CommitTrans(1);
    g_admin = vldb().SelectSingletonField(QStringLiteral("min(ta_id)"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1")).toInt();
    Program().CurrentUserID = g_admin;
    Program().CurrentUserType = 1;
}

// The runner's plan for the class's node with the class marked.
RunPlan classScoresPlan()
{
    RunRequest request;
    request.nodeKey = QStringLiteral("mniScores");
    request.currentUserId = g_admin;
    RunGrid grid;
    // Both callbacks ignore their argument and answer with the seeded class's id as text, standing
    // in for a grid where that one row is marked and selected.
    grid.markedCells = [](int) { return QStringList{QString::number(g_class)}; };
    grid.selectedCell = [](int) { return QString::number(g_class); };
    QString search;
    return planReport(vldb(), request, grid, search);
}

// What the report program does up to the output: plan, open, bind, formulas.
PreparedReport prepared()
{
    // Planning is repeated on each call, so its cost is part of every benchmark that calls this.
    // The template path starts at the source folder compiled in as VTS_SOURCE_DIR, which makes the
    // run independent of the working directory.
    const RunPlan plan = classScoresPlan();
    ReportRun run;
    run.templatePath = QStringLiteral(VTS_SOURCE_DIR "/VLReports/Reports/") + plan.F;
    run.sql = plan.S;
    run.key = plan.K;
    run.currentUserId = g_admin;
    clsReportFormatting formatting;
    formatting.AlternatingColorEnabled = true;
    formatting.ShowOrganizationInHeaderEnabled = true;
    PreparedReport out;
    if (!prepareReport(vldb(), run, formatting, out))
        std::abort();
    return out;
}

void BM_Prepare(benchmark::State& state)
{
    for (auto _ : state) {
        PreparedReport p = prepared();
        benchmark::DoNotOptimize(p.report.get());
    }
}

// Each pass prepares a new report before laying it out, so the time includes what BM_Prepare
// measures; the difference between the two is the share of the layout. The temporary report lives
// until the end of the statement, long enough to count its pages.
void BM_LayOut(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state)
        pages = int(prepared().report->rendering().pages.size());
    state.counters["pages"] = pages;
}

// The shared body of the two exports, which differ in format and file name. The options must be
// set before Export is called. Each pass prepares anew and writes to the same path, so the bytes
// counter is the size of the file left by the last pass, not a sum.
void exportRun(benchmark::State& state, int format, const char* file)
{
    const QString path = g_dir->path() + u'/' + QLatin1String(file);
    int pages = 0;
    for (auto _ : state) {
        PreparedReport p = prepared();
        p.report->setExportOption(QStringLiteral("DiskFileName"), path);
        p.report->setExportOption(QStringLiteral("DestinationType"), 1);
        p.report->setExportOption(QStringLiteral("FormatType"), format);
        p.report->Export(false);
        pages = int(p.report->rendering().pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFile(path).size());
}
void BM_Pdf(benchmark::State& state) { exportRun(state, platform::report::FormatPdf, "scores.pdf"); }
void BM_Csv(benchmark::State& state) { exportRun(state, platform::report::FormatCsv, "scores.csv"); }

// SQLite passes lengths in bytes, and the text need not end in a zero byte, so both strings are
// built from pointer and length.
int nocase(void*, int n1, const void* s1, int n2, const void* s2)
{
    return QString::fromUtf8(static_cast<const char*>(s1), n1).compare(QString::fromUtf8(static_cast<const char*>(s2), n2), Qt::CaseInsensitive);
}

// A plain Qt connection to the same database.
QSqlDatabase plainConnection()
{
    // The connection is registered under the name "plain", which the caller must remove once its
    // own handles are gone.
    QSqlDatabase d;
    if (g_pg) {
        d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plain"));
        d.setHostName(qEnvironmentVariable("VTS_TEST_PG_HOST"));
        d.setPort(qEnvironmentVariableIntValue("VTS_TEST_PG_PORT"));
        d.setUserName(qEnvironmentVariable("VTS_TEST_PG_USER"));
        d.setPassword(qEnvironmentVariable("VTS_TEST_PG_PASSWORD"));
        d.setDatabaseName(g_params.sDBName());
        d.open();
    } else {
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        d.setDatabaseName(g_params.sDBName());
        d.open();
        // the suite's columns compare without regard to case
        sqlite3* h = *static_cast<sqlite3* const*>(d.driver()->handle().constData());
        // A collation belongs to the one connection it is registered on, so the session having its
        // own does not help here. It must be in place before a statement compares such a column.
        sqlite3_create_collation(h, "VTS_NOCASE", SQLITE_UTF8, nullptr, nocase);
    }
    return d;
}

// The same statement by plain QSqlQuery, every column written as CSV by a loop.
void BM_PlainCsv(benchmark::State& state)
{
    // The plan is made once, outside the timed loop, so this benchmark times the query and the
    // writing alone.
    const QString sql = classScoresPlan().S;
    const QString path = g_dir->path() + QStringLiteral("/plain.csv");
    long rows = 0;
    {
        // This scope ends the life of the handle before removeDatabase below; Qt warns that a
        // connection is still in use if a copy of it is left.
        QSqlDatabase db = plainConnection();
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(sql)) {
                state.SkipWithError(qPrintable(q.lastError().text()));
                break;
            }
            // Reset on each pass, so the counter shows the rows of one run of the query.
            rows = 0;
            QString out;
            const int n = q.record().count();
            while (q.next()) {
                ++rows;
                for (int c = 0; c < n; ++c) {
                    QString v = q.value(c).toString();
                    // A value with a comma or a quote is put in quotes and its own quotes are
                    // doubled: a "b", c becomes "a ""b"", c". Other values are written as they
                    // are.
                    if (v.contains(u',') || v.contains(u'"'))
                        v = u'"' + v.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
                    out += v;
                    out += c + 1 < n ? QStringLiteral(",") : QStringLiteral("\r\n");
                }
            }
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(out.toUtf8());
        }
        state.counters["rows"] = double(rows);
        state.counters["bytes"] = double(QFile(path).size());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, because Qt picks its platform plugin
    // there. Offscreen lets the layout use fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    buildDatabase();
    benchmark::RegisterBenchmark("ClassScores5000/Prepare", BM_Prepare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClassScores5000/LayOut", BM_LayOut)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClassScores5000/ExportPdf", BM_Pdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClassScores5000/ExportCsv", BM_Csv)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClassScores5000/PlainQSqlQueryCsv", BM_PlainCsv)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // An error raised inside a benchmark passes up through the library to this handler, which
    // prints it and ends the run with exit code 1.
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    benchmark::Shutdown();
    // Released while the application object still exists, and after the last benchmark that uses
    // the session.
    ReleaseSession();
    return 0;
}
