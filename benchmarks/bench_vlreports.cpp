// VLReports' report tree and details grid on a large database: 20,000 users in 200
// taker folders (one holding 2,000, a chain five folders deep), 500 classes, 2,000
// tests, an instructor of 50 classes and a class with 10,000 attempts. Each case is
// measured beside the same rows read by plain queries through the data layer.
// Counters: statements run per iteration, rows or nodes made.
//
// Runs on SQLite in a temporary folder; the registry and settings go there too.
#include "VLReports/modMain.h"
#include "VLReports/modReportKeys.h"
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace vlreports;
using platform::ui::TreeView;

namespace {

constexpr int kUsers = 20000;
constexpr int kFolders = 200;
constexpr int kBiggest = 2000;
constexpr int kClasses = 500;
constexpr int kTests = 2000;
constexpr int kAttempts = 10000;
constexpr int kInstructorClasses = 50;

std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
int32_t g_admin = 0, g_instructor = 0, g_biggest = 0, g_deepest = 0, g_busyClass = 0;

VLDatabase& vldb() { return *Session().vldb(); }

void insertRows(const QString& head, int count, const std::function<QString(int)>& row)
{
    vts::local::insertRows(vldb(), head, count, row);
}

int32_t single(const QString& field, const QString& table, const QString& where)
{
    return vldb().SelectSingletonField(field, table, where).toInt();
}

void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    vts::local::createFileDatabase(g_dir->path(), g_dir->path(), QStringLiteral("Bench-pw1"), g_params);
    NewSession(&g_params);
    if (!Session().StartUp())
        std::abort();
    CDAC_ADO& db = vldb().Database();
    db.BeginTrans(1);
    insertRows(QStringLiteral("insert into classes (cl_code, cl_desc) values "), kClasses,
               [](int i) { return QStringLiteral("('C%1', 'Class %1')").arg(i, 4, 10, QLatin1Char('0')); });
    const int firstClass = single(QStringLiteral("min(cl_id)"), QStringLiteral("classes"), QStringLiteral("1=1"));
    insertRows(QStringLiteral("insert into tests (tst_name, tst_desc, tst_testtype) values "), kTests,
               [](int i) { return QStringLiteral("('Test %1', 'About %1', 0)").arg(i, 4, 10, QLatin1Char('0')); });
    const int firstTest = single(QStringLiteral("min(tst_id)"), QStringLiteral("tests"), QStringLiteral("1=1"));
    insertRows(QStringLiteral("insert into tests_classes (tst_id, cl_id) values "), kTests,
               [&](int i) { return QStringLiteral("(%1, %2)").arg(firstTest + i).arg(firstClass + i % kClasses); });
    insertRows(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values "), kFolders,
               [](int i) { return QStringLiteral("('Folder %1', 0, 3)").arg(i, 3, 10, QLatin1Char('0')); });
    g_biggest = single(QStringLiteral("min(hier_id)"), QStringLiteral("taker_hier"), QStringLiteral("1=1"));
    // A chain five folders deep below the last top folder.
    int parent = g_biggest + kFolders - 1;
    for (int depth = 1; depth <= 5; ++depth) {
        vldb().ExecuteSQL(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Deep %1', %2, 3)").arg(depth).arg(parent));
        parent = single(QStringLiteral("max(hier_id)"), QStringLiteral("taker_hier"), QStringLiteral("1=1"));
    }
    g_deepest = parent;
    const int rest = (kUsers - kBiggest) / (kFolders - 1);
    insertRows(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, hier_id, ta_isdisabled) values "), kUsers,
               [&](int i) {
                   const int folder = i < kBiggest ? 0 : 1 + std::min(kFolders - 2, (i - kBiggest) / rest);
                   const int hier = i == kUsers - 1 ? g_deepest : g_biggest + folder;
                   return QStringLiteral("('user%1', 'Last%2', 'First%1', 3, %3, 0)").arg(i).arg(i % 997).arg(hier);
               });
    const int firstUser = single(QStringLiteral("min(ta_id)"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 3"));
    // Every user in one class; the classes of the instructor come first.
    insertRows(QStringLiteral("insert into takers_classes (ta_id, cl_id) values "), kUsers,
               [&](int i) { return QStringLiteral("(%1, %2)").arg(firstUser + i).arg(firstClass + i % kClasses); });
    vldb().ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, hier_id, ta_isdisabled) values "
                                     "('inst', 'Inst', 'Ian', 2, 0, 0)"));
    g_instructor = single(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'inst'"));
    insertRows(QStringLiteral("insert into takers_classes (ta_id, cl_id) values "), kInstructorClasses,
               [&](int i) { return QStringLiteral("(%1, %2)").arg(g_instructor).arg(firstClass + i); });
    g_busyClass = firstClass;
    insertRows(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_dateended) values "), kAttempts,
               [&](int i) {
                   return QStringLiteral("(%1, %2, %3, %4, 20, '2010-09-%5 10:00:00')")
                       .arg(firstUser + (i * kClasses) % kUsers)
                       .arg(firstTest + (i % 4) * kClasses)
                       .arg(g_busyClass)
                       .arg(i % 21)
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
               });
    db.CommitTrans(1);
    g_admin = single(QStringLiteral("min(ta_id)"), QStringLiteral("takers"), QStringLiteral("ta_usertype = 1"));
}

void loginAs(int32_t id, int32_t type)
{
    Program().CurrentUserID = id;
    Program().CurrentUserType = type;
    loadCurrentUserName();
}

// A tree holding the users' report node and its three type folders, unloaded.
// With the folder to expand below the takers' folder when it is another.
std::unique_ptr<TreeView> usersTree(const QString& folderKey)
{
    auto tree = std::make_unique<TreeView>();
    tree->Nodes().Add(QVariant(), platform::ui::tvwLast, QStringLiteral("mniUsers"), QStringLiteral("Users"));
    for (const char* key : {"mniUsers_1_0", "mniUsers_2_0", "mniUsers_3_0"})
        tree->Nodes().Add(QStringLiteral("mniUsers"), platform::ui::tvwChild, QString::fromLatin1(key), QString());
    if (!tree->Nodes().Exists(folderKey))
        tree->Nodes().Add(QStringLiteral("mniUsers_3_0"), platform::ui::tvwChild, folderKey, QString());
    return tree;
}

void expandFolder(benchmark::State& state, int32_t user, int32_t type, const QString& key)
{
    loginAs(user, type);
    clsVLReports report;
    long statements = 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = usersTree(key);
        const long before = clsVLReports::StatementCount();
        state.ResumeTiming();
        report.GetTakerToTree(*tree, key);
        state.PauseTiming();
        statements = clsVLReports::StatementCount() - before;
        nodes = tree->Nodes().Count();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    state.counters["nodes"] = nodes;
}

// The same rows by plain queries through the data layer, every field read.
void readAll(benchmark::State& state, const std::function<QStringList()>& sql)
{
    CDAC_ADO& db = vldb().Database();
    const QStringList statements = sql();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& s : statements) {
            auto rs = db.RunSQLReturnRS(s);
            for (; !rs->Eof(); rs->MoveNext(), ++rows)
                for (int f = 0; f < rs->FieldCount(); ++f)
                    benchmark::DoNotOptimize(rs->value(f));
        }
    }
    state.counters["statements"] = double(statements.size());
    state.counters["rows"] = rows;
}

QString inlineFalse() { return vldb().Database().EscapeBoolDB(false, true); }

void BM_TakersFolderFirstExpansion(benchmark::State& state) { expandFolder(state, g_admin, 1, QStringLiteral("mniUsers_3_0")); }
void BM_PlainTakersFolder(benchmark::State& state)
{
    readAll(state, [] { return QStringList{foldersTreeSQL(3, 0), usersTreeSQL(3, 0, 1, QString(), inlineFalse())}; });
}
void BM_BiggestFolderFirstExpansion(benchmark::State& state)
{
    expandFolder(state, g_admin, 1, QStringLiteral("mniUsers_3_%1").arg(g_biggest));
}
void BM_PlainBiggestFolder(benchmark::State& state)
{
    readAll(state, [] { return QStringList{foldersTreeSQL(3, g_biggest), usersTreeSQL(3, g_biggest, 1, QString(), inlineFalse())}; });
}
void BM_BiggestFolderInstructor50Classes(benchmark::State& state)
{
    expandFolder(state, g_instructor, 2, QStringLiteral("mniUsers_3_%1").arg(g_biggest));
}
void BM_PlainBiggestFolderInstructor(benchmark::State& state)
{
    loginAs(g_instructor, 2);
    readAll(state, [] {
        return QStringList{QStringLiteral("SELECT cl_id from takers_classes where takers_classes.ta_id =") + QString::number(g_instructor),
                           foldersTreeSQL(3, g_biggest), usersTreeSQL(3, g_biggest, 2, getUserClassList(), inlineFalse())};
    });
}

void BM_FindUserWalkFiveDeep(benchmark::State& state)
{
    loginAs(g_admin, 1);
    long statements = 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmVLReports>();
        w->Form_Load();
        const long before = clsVLReports::StatementCount();
        state.ResumeTiming();
        w->ensureUserFolder(3, g_deepest);
        state.PauseTiming();
        statements = clsVLReports::StatementCount() - before;
        nodes = w->tvwVLReports()->Nodes().Count();
        if (!w->tvwVLReports()->Nodes().Exists(QStringLiteral("mniUsers_3_%1").arg(g_deepest)))
            state.SkipWithError("the deepest folder was not loaded");
        w.reset();
        state.ResumeTiming();
    }
    // The walk's own parent look-ups are not counted by the report object: six more.
    state.counters["loader_statements"] = double(statements);
    state.counters["nodes"] = nodes;
}

void BM_PlainFindUserWalk(benchmark::State& state)
{
    readAll(state, [] {
        QStringList s;
        QList<int32_t> chain;
        for (int32_t f = g_deepest; f != 0;) {
            s << QStringLiteral("select parent_id from taker_hier where hier_id = ") + QString::number(f);
            chain.prepend(f);
            f = single(QStringLiteral("parent_id"), QStringLiteral("taker_hier"), QStringLiteral("hier_id = %1").arg(f));
        }
        chain.prepend(0);
        for (int32_t f : chain)
            s << foldersTreeSQL(3, f) << usersTreeSQL(3, f, 1, QString(), inlineFalse());
        return s;
    });
}

void BM_ClassListTenThousandAttempts(benchmark::State& state)
{
    loginAs(g_admin, 1);
    clsVLReports report;
    platform::ui::FlexGrid grid;
    const QString key = QStringLiteral("mniStudiGuide_%1").arg(g_busyClass);
    long statements = 0;
    for (auto _ : state) {
        const long before = clsVLReports::StatementCount();
        report.LoadDetailsGridStandard(grid, key);
        statements = clsVLReports::StatementCount() - before;
    }
    state.counters["statements"] = double(statements);
    state.counters["rows"] = grid.Rows() - 1;
}

void BM_PlainClassList(benchmark::State& state)
{
    readAll(state, [] {
        StatementInputs in;
        return QStringList{buildDetailsStatement(QStringLiteral("mniStudiGuide_%1").arg(g_busyClass), in)};
    });
}

} // namespace

BENCHMARK(BM_TakersFolderFirstExpansion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTakersFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BiggestFolderFirstExpansion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBiggestFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BiggestFolderInstructor50Classes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBiggestFolderInstructor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUserWalkFiveDeep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFindUserWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassListTenThousandAttempts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainClassList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseSession();
    return 0;
}
