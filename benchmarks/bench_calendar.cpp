// The calendar view of "Class Scores" for one month holding 10,000 attempts (five
// classes, 500 takers, every day of the month), through the main window as a
// reload of the selected node, beside the plainest read of the same rows by the
// same statement through the data layer. Counters: statements run, rows read.
//
// VTS_BENCH_ENGINE: "sqlite" (the default, files in a temporary folder) or "pg" on
// the server named by VTS_TEST_PG_* (as the tests use it).
#include "VLReports/modCalendar.h"
#include "VLReports/modMain.h"
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace vlreports;

namespace {

constexpr int kAttempts = 10000;
constexpr int kClasses = 5;
constexpr int kTakers = 500;

std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
// Released by hand in main, because a widget must not outlive the QApplication.
std::unique_ptr<frmVLReports> g_window;

VLDatabase& vldb() { return *Session().vldb(); }

// Fills the month, then opens the window and brings it to the calendar of class scores, so that a
// benchmark needs no more than a refresh.
void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    // The second path is worked out from the program's own folder, which Qt can tell only once the
    // application object exists.
    vts::local::createBenchDatabase(g_dir->path(), QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"), QStringLiteral("Bench-pw1"),
                                    g_params);
    NewSession(&g_params);
    if (!Session().StartUp())
        std::abort();
    CDAC_ADO& db = vldb().Database();
    db.BeginTrans(1);
    vts::local::insertRows(vldb(), QStringLiteral("insert into classes (cl_code, cl_desc) values "), kClasses,
                           [](int i) { return QStringLiteral("('C%1', 'Class %1')").arg(i); });
    vldb().ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Bench', 0)"));
    const int test = vldb().SelectSingletonField(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1=1")).toInt();
    const int firstClass = vldb().SelectSingletonField(QStringLiteral("min(cl_id)"), QStringLiteral("classes"), QStringLiteral("1=1")).toInt();
    const QString no = db.EscapeBoolDB(false, true);
    // The shared prefix b in the user names lets the next query find the first of these takers
    // apart from accounts with other names.
    vts::local::insertRows(vldb(), QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, hier_id, ta_isdisabled) values "),
                           kTakers, [&](int i) { return QStringLiteral("('b%1', 'Last%1', 'First%1', 3, 0, %2)").arg(i).arg(no); });
    const int firstTaker = vldb().SelectSingletonField(QStringLiteral("min(ta_id)"), QStringLiteral("takers"), QStringLiteral("ta_username like 'b%'")).toInt();
    // 500 is a multiple of 5, so each taker stays in one class throughout and has 20 attempts.
    // Scores run from 0 to 10.
    vts::local::insertRows(vldb(), QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_dateended) values "), kAttempts,
                           [&](int i) {
                               // Days go round 1 to 31, hours 8 to 17: i = 100 is 8 May at 08:40.
                               // 10,000 is 322 times 31 plus 18, so the first 18 days hold 323
                               // attempts and the others 322.
                               const QDateTime when(QDate(2010, 5, 1 + i % 31), QTime(8 + i % 10, i % 60));
                               return QStringLiteral("(%1, %2, %3, %4, %5)")
                                   .arg(firstTaker + i % kTakers)
                                   .arg(test)
                                   .arg(firstClass + i % kClasses)
                                   .arg(i % 11)
                                   .arg(db.EscapeDateDB(when));
                           });
    // Committed before the window opens and starts to read.
    db.CommitTrans(1);
    // The user is set directly, without a login, and has to be in place before the name is loaded
    // and the window is built.
    Program().CurrentUserID = 1;
    Program().CurrentUserType = 1;
    loadCurrentUserName();
    g_window = std::make_unique<frmVLReports>();
    g_window->Form_Load();
    g_window->resize(1100, 720);
    g_window->show();
    // Both dates are set before the calendar mode and the scores node are chosen, so those load
    // May 2010.
    g_window->dtpFromDate()->setValue(QDateTime(QDate(2010, 5, 1), QTime(0, 0)));
    g_window->dtpToDate()->setValue(QDateTime(QDate(2010, 5, 1), QTime(0, 0)));
    // The mode comes first, then the node; mniRefresh later reloads this selection.
    g_window->runTool(QStringLiteral("mniModeCal"));
    g_window->runTool(QStringLiteral("mniScores"));
}

// The month's reload: the statement, the day texts and the cells.
void BM_ClassScoresMonth(benchmark::State& state)
{
    long statements = 0;
    for (auto _ : state) {
        // The count is a running total, so the difference belongs to this reload alone. The
        // counter shows the value of the last pass.
        const long before = clsVLReports::StatementCount();
        g_window->runTool(QStringLiteral("mniRefresh"));
        statements = clsVLReports::StatementCount() - before;
    }
    state.counters["statements"] = double(statements);
    // Read after the timed loop; a figure above zero shows that the reload did fill the first day.
    state.counters["day1_lines"] = double(g_window->report().getCalendarDayDetail(1).count(QStringLiteral("\r\n")));
}

// The same statement's rows, each read once: the four columns the fill uses.
void BM_PlainReadOfTheMonth(benchmark::State& state)
{
    // The range ends at 23:59:59, so attempts made during 31 May are included. The inputs and the
    // statement are built once, outside the timing.
    const StatementInputs in = statementInputs(vldb().Database(), true, QDateTime(QDate(2010, 5, 1), QTime(0, 0)),
                                               QDateTime(QDate(2010, 5, 31), QTime(23, 59, 59)), 1, QString());
    // Built for the same key the window was given, which keeps the two benchmarks on the same
    // statement.
    const QString sql = buildCalendarStatement(QStringLiteral("mniScores"), in);
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        RecordsetPtr rs = vldb().Database().RunSQLReturnRS(sql, 0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext()) {
            // The values are fetched by column name and handed to DoNotOptimize, so the compiler
            // cannot drop the reads.
            benchmark::DoNotOptimize(rs->value(QStringLiteral("su_dateended")));
            benchmark::DoNotOptimize(rs->value(QStringLiteral("cl_code")));
            benchmark::DoNotOptimize(rs->value(QStringLiteral("ta_last")));
            benchmark::DoNotOptimize(rs->value(QStringLiteral("tst_name")));
            ++rows;
        }
        rs->Close();
    }
    state.counters["rows"] = double(rows);
}

} // namespace

BENCHMARK(BM_ClassScoresMonth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainReadOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // Set whatever the caller's environment says, and before QApplication, which reads it: the
    // window is shown without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes first, while the session it works on and the application still exist.
    g_window.reset();
    ReleaseSession();
    return 0;
}
