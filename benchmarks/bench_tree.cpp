// The navigation tree on a large database: 20,000 users in 200 folders (one of them
// holding 2,000), 500 classes, 2,000 tests and 200 subjects. Measures the whole users
// branch against plain QSqlQuery filling a standard QTreeWidget with the same nodes
// and icons, the model alone, the first load and the expansion of the biggest user
// folder with the tree's own statements, and the same rows read by plain queries.
// Counters: statements run per iteration and nodes made.
//
// Runs on SQLite in a temporary folder; the registry and settings go there too.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/TreeModel.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/CDAC_ADO_Params.h"
#include "platform/db/Recordset.h"
#include "platform/ui/TreeView.h"
#include "benchmarks/LargeSuiteDatabase.h"
#include "schema/CreateDatabase.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using platform::ui::Node;

namespace {

using namespace benchdb;

// A tree holding nothing but its root node. LoadNodes is left to the caller, which decides whether
// that first load falls inside the timing.
std::unique_ptr<VTSVL_TREEVIEW> makeTree()
{
    auto tree = std::make_unique<VTSVL_TREEVIEW>();
    tree->resize(900, 600);
    tree->userClassesSQL = QStringLiteral("select cl_id, cl_code from classes order by cl_code");
    Node* root = tree->tvwDB()->Nodes().Add(QVariant(), platform::ui::tvwLast, QString(), CurrentUser().FullName(),
                                            QStringLiteral("Top"));
    root->setTag(QStringLiteral("Top"));
    return tree;
}

// Reads every field of every row of the statements, as plain queries.
void readAll(benchmark::State& state, const QStringList& sql)
{
    // Takes the suite's own database object, so what differs from the tree benchmarks is the work
    // on the nodes, not the connection.
    CDAC_ADO& db = vldb().Database();
    int rows = 0;
    for (auto _ : state) {
        // Set back on each pass, so the counter gives the rows of one pass and not a sum that
        // grows with the number of iterations.
        rows = 0;
        for (const QString& s : sql) {
            auto rs = db.RunSQLReturnRS(s);
            for (; !rs->Eof(); rs->MoveNext(), ++rows)
                for (int f = 0; f < rs->FieldCount(); ++f)
                    benchmark::DoNotOptimize(rs->value(f));
        }
    }
    state.counters["statements"] = double(sql.size());
    state.counters["rows"] = rows;
}

// Only LoadNodes is timed: making the tree and destroying it happen while the clock is stopped.
// The node count includes the root that makeTree added.
void BM_TreeFirstLoad(benchmark::State& state)
{
    uint64_t statements = 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        state.ResumeTiming();
        tree->LoadNodes();
        statements = tree->statementCount();
        nodes = tree->tvwDB()->Nodes().Count();
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    state.counters["nodes"] = nodes;
}

void BM_PlainQueriesFirstLoad(benchmark::State& state)
{
    // Stands beside BM_TreeFirstLoad, so the two compare fairly only while these statements read
    // the same rows as LoadNodes does. A change to the tree's statements has to be carried over
    // here.
    const QStringList sql{
        QStringLiteral("select cl_id, cl_code from classes order by cl_code"),
        QStringLiteral("select tests_classes.cl_id, tests.tst_name, tests.tst_id, tests.tst_testType from tests_classes, tests "
                       "where tests.tst_id = tests_classes.tst_id ORDER BY tests.tst_name, tests.tst_id"),
        QStringLiteral("select topic_id from topics where topic_name = 'GENERIC' order by topic_id desc"),
        QStringLiteral("select topic_name, topic_id, parent_topic from topics ORDER by topic_name, topic_id")};
    readAll(state, sql);
}

// The subject tree read one parent at a time (a statement per subject, depth first),
// as against the one statement the tree runs.
void BM_PlainQueriesSubjectsPerParent(benchmark::State& state)
{
    CDAC_ADO& db = vldb().Database();
    int statements = 0;
    for (auto _ : state) {
        statements = 0;
        // Held in a std::function because a lambda can't name itself; it captures that variable by
        // reference and calls itself through it. With subjects 1 and 2 at the top and 3 below 1,
        // the calls are under(0), under(1), under(3), under(2): four statements, one for each
        // subject and one for the top.
        std::function<void(int)> under = [&](int parent) {
            ++statements;
            // Leaving out topic_id 0 keeps the recursion finite: a row 0 whose parent is also 0
            // would be found below itself again and again.
            auto rs = db.RunSQLReturnRS(QStringLiteral("select topic_name, topic_id from topics where parent_topic = %1 and "
                                                       "topic_id <> 0 ORDER by topic_name, topic_id")
                                            .arg(parent));
            // The ids are gathered first, so the statements for the children start after this
            // recordset has been read to its end.
            QList<int> ids;
            for (; !rs->Eof(); rs->MoveNext())
                ids << rs->value(1).toInt();
            for (int id : ids)
                under(id);
        };
        under(0);
    }
    state.counters["statements"] = statements;
}

void BM_TreeExpandBiggestFolder(benchmark::State& state)
{
    uint64_t statements = 0;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        tree->LoadNodes();
        Node* takers = tree->tvwDB()->Nodes().Find(QStringLiteral("Takers"));
        // The folder nodes come into the tree when Takers is loaded, so this has to happen before
        // the folder is looked up. It is done with the clock stopped, and the counts below start
        // after it.
        takers->setExpanded(true);
        Node* folder = tree->tvwDB()->Nodes().Find(QStringLiteral("r%1").arg(g_biggestFolder));
        const uint64_t before = tree->statementCount();
        const int nodesBefore = tree->tvwDB()->Nodes().Count();
        state.ResumeTiming();
        // The single timed step: the first expansion of the folder, which makes the tree read its
        // users and add their nodes.
        folder->setExpanded(true);
        state.PauseTiming();
        statements = tree->statementCount() - before;
        // The net growth of the tree, so a node that the load takes away is subtracted from those
        // it adds.
        added = tree->tvwDB()->Nodes().Count() - nodesBefore;
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    state.counters["nodes"] = added;
}

// Rebuilding the users branch while the biggest folder is loaded and selected: the
// branch is removed and the folder loaded again to reselect it.
void BM_TreeRefreshUsersInBiggestFolder(benchmark::State& state)
{
    uint64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        tree->LoadNodes();
        tree->tvwDB()->Nodes().Find(QStringLiteral("Takers"))->setExpanded(true);
        Node* folder = tree->tvwDB()->Nodes().Find(QStringLiteral("r%1").arg(g_biggestFolder));
        folder->setExpanded(true);
        tree->tvwDB()->setSelectedItem(folder);
        // Taken after the folder has been loaded once, so the counter shows what the refresh alone
        // runs.
        const uint64_t before = tree->statementCount();
        state.ResumeTiming();
        tree->refreshUsers();
        state.PauseTiming();
        statements = tree->statementCount() - before;
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
}

// Every folder loaded (all 20,000 users in the tree), then the users branch rebuilt.
void BM_TreeRefreshUsersAllFoldersLoaded(benchmark::State& state)
{
    uint64_t loadStatements = 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        tree->LoadNodes();
        // This count covers the loading done before the clock starts, not the refresh, which is
        // why the counter is called loadStatements.
        const uint64_t before = tree->statementCount();
        tree->ensureLoaded(QStringLiteral("Takers"));
        // Relies on the folder ids following one another without a gap from g_biggestFolder on.
        // Takers is loaded first, since it brings in the folder nodes these keys name.
        for (int i = 0; i < kFolders; ++i)
            tree->ensureLoaded(QStringLiteral("r%1").arg(g_biggestFolder + i));
        loadStatements = tree->statementCount() - before;
        nodes = tree->tvwDB()->Nodes().Count();
        // Selects the branch's own node, so no single user folder is the selected one when the
        // branch is rebuilt, unlike in the benchmark above.
        tree->tvwDB()->setSelectedItem(tree->tvwDB()->Nodes().Find(QStringLiteral("Takers")));
        state.ResumeTiming();
        tree->refreshUsers();
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["loadStatements"] = double(loadStatements);
    state.counters["nodes"] = nodes;
}

void BM_PlainQueriesBiggestFolder(benchmark::State& state)
{
    CDAC_ADO& db = vldb().Database();
    // The two statements behind one folder: its sub-folders, then its enabled users. EscapeBoolDB
    // supplies the text for false that goes into the statement, so the same code serves each
    // database engine.
    const QStringList sql{
        QStringLiteral("select hier_id, hier_name from taker_hier where parent_id = %1 and hier_type = 3 order by hier_name").arg(g_biggestFolder),
        QStringLiteral("select ta_id, ta_first, ta_last, ta_username, ta_id1 from takers where (hier_id = %1) and ta_userType = 3 "
                       "and ta_isdisabled = %2 order by ta_last, ta_first")
            .arg(g_biggestFolder)
            .arg(db.EscapeBoolDB(false, true))};
    readAll(state, sql);
}

// The whole users branch: the Takers node and every one of its folders loaded, as the
// tree does it (its statements, its model, its control).
void BM_TreeUsersBranchWhole(benchmark::State& state)
{
    uint64_t statements = 0;
    int nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = makeTree();
        tree->LoadNodes();
        const uint64_t before = tree->statementCount();
        state.ResumeTiming();
        // One load for Takers and one for each folder, all inside the timing. Takers goes first
        // because the folder nodes don't exist before it.
        tree->ensureLoaded(QStringLiteral("Takers"));
        for (int i = 0; i < kFolders; ++i)
            tree->ensureLoaded(QStringLiteral("r%1").arg(g_biggestFolder + i));
        state.PauseTiming();
        statements = tree->statementCount() - before;
        // Counts the whole tree, with the nodes LoadNodes made, so it is larger than the counters
        // of the two benchmarks below, which count the users branch alone.
        nodes = tree->tvwDB()->Nodes().Count();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    state.counters["treeNodes"] = nodes;
}

// The same statements and nodes without any widget: the model alone, to show how the
// time divides between reading the rows and showing the nodes.
void BM_ModelUsersBranchWhole(benchmark::State& state)
{
    CDAC_ADO& db = vldb().Database();
    int nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        // Parent 0 is the top of the users branch, and 3 is the type that the plain statements
        // compare hier_type and ta_userType with.
        QList<TreeModel::TreeNode> top = TreeModel::ReadFolderContent(db, 0, 3, false);
        nodes += int(top.size());
        for (int i = 0; i < kFolders; ++i)
            nodes += int(TreeModel::ReadFolderContent(db, g_biggestFolder + i, 3, false).size());
        benchmark::DoNotOptimize(top);
    }
    state.counters["nodes"] = nodes;
}

// The same branch by plain code: QSqlQuery on its own connection, a standard
// QTreeWidget filled one item at a time with the same texts, keys, tags and icons.
void BM_PlainQTreeWidgetUsersBranchWhole(benchmark::State& state)
{
    // A connection apart from the suite's, so neither its recordsets nor its statement counting
    // have a part in this time.
    QSqlDatabase db = plainConnection();
    const QString no = vldb().Database().EscapeBoolDB(false, true);
    QPixmap folderPicture(16, 16), userPicture(16, 16);
    folderPicture.fill(Qt::darkYellow);
    userPicture.fill(Qt::darkBlue);
    // Made once and shared by all items, so drawing the pictures isn't part of the timing.
    const QIcon folderIcon(folderPicture), userIcon(userPicture);
    int statements = 0, items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        tree->resize(300, 600);
        auto* takers = new QTreeWidgetItem(tree.get(), QStringList{QStringLiteral("Takers")});
        // An empty child gives a folder its expand mark before it is loaded. The load function
        // takes it away again, and these placeholders aren't counted as items.
        takers->addChild(new QTreeWidgetItem);
        statements = 0;
        // Starts at 1 for the Takers item, which is made before the clock runs.
        items = 1;
        state.ResumeTiming();
        // The item gets its text, icon and data before it joins the parent. Until then it belongs
        // to no tree, so these calls don't set off a change notice each.
        auto item = [&](QTreeWidgetItem* parent, const QString& key, const QString& text, const QIcon& icon, const QString& tag) {
            auto* it = new QTreeWidgetItem;
            it->setText(0, text);
            it->setIcon(0, icon);
            it->setData(0, Qt::UserRole, key);
            it->setData(0, Qt::UserRole + 1, tag);
            parent->addChild(it);
            ++items;
            return it;
        };
        auto load = [&](QTreeWidgetItem* folder, int id) {
            // takeChild hands the placeholder over to the caller, so it must be deleted here. It
            // has to go before the real children are added, while it is still child 0.
            delete folder->takeChild(0);
            QSqlQuery q(db);
            q.exec(QStringLiteral("select hier_id, hier_name from taker_hier where parent_id = %1 and hier_type = 3 order by hier_name").arg(id));
            ++statements;
            // The sub-folders are returned instead of being loaded on the spot, because the same
            // query object is used again below for the users. The caller loads them one level
            // deep.
            QList<std::pair<QTreeWidgetItem*, int>> subs;
            while (q.next()) {
                QTreeWidgetItem* sub = item(folder, QStringLiteral("r") + q.value(0).toString(), q.value(1).toString(), folderIcon,
                                            QStringLiteral("UserTopic"));
                sub->addChild(new QTreeWidgetItem);
                subs.append({sub, q.value(0).toInt()});
            }
            // For the top folder the condition becomes "hier_id = 0 or hier_id is null", so users
            // without a folder appear there; for folder 7 it is just "hier_id = 7".
            q.exec(QStringLiteral("select ta_id, ta_first, ta_last, ta_username, ta_id1 from takers where (hier_id = %1%2) and "
                                  "ta_userType = 3 and ta_isdisabled = %3 order by ta_last, ta_first")
                       .arg(id)
                       .arg(id == 0 ? QStringLiteral(" or hier_id is null") : QString())
                       .arg(no));
            ++statements;
            while (q.next()) {
                // Builds the caption: last name Smith, first name Ann and ta_id1 77 give "Smith,
                // Ann (77)". With both names empty the user name stands in, and an empty ta_id1
                // leaves out the brackets.
                QString text = q.value(2).toString();
                if (!q.value(1).toString().isEmpty())
                    text += QStringLiteral(", ") + q.value(1).toString();
                if (text.isEmpty())
                    text = q.value(3).toString();
                if (!q.value(4).toString().isEmpty())
                    text += QStringLiteral(" (") + q.value(4).toString() + u')';
                item(folder, QStringLiteral("u") + q.value(0).toString(), text, userIcon, QStringLiteral("User"));
            }
            return subs;
        };
        // Loads the top, then each folder found there; what those inner loads return is dropped.
        // With 200 folders under the top that makes 201 loads of two statements, 402 in all.
        for (const auto& [sub, id] : load(takers, 0))
            load(sub, id);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = statements;
    state.counters["items"] = items;
}

// The iterations are fixed because the library would otherwise choose them from the timed part
// alone and repeat the slow, untimed preparation many times over. The plain query benchmarks
// prepare nothing and leave the choice to it.
BENCHMARK(BM_TreeUsersBranchWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainQTreeWidgetUsersBranchWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ModelUsersBranchWhole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TreeFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainQueriesFirstLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQueriesSubjectsPerParent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeExpandBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainQueriesBiggestFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRefreshUsersInBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreeRefreshUsersAllFoldersLoaded)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Needs the application object, through which Qt finds its database driver plugins, and has to
    // come before the benchmarks, which read g_biggestFolder.
    buildDatabase();
    std::printf("engine %d; database: %d users in %d folders (biggest %d), %d classes, %d tests, %d subjects\n", g_target.engine, kUsers, kFolders,
                kBiggestFolderUsers, kClasses, kTests, kTopics);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session goes first, since a server may refuse to drop a database that is still in use.
    // Engine 1 skips the drop.
    ReleaseSession();
    if (g_target.engine != 1)
        schema::DropServerDatabase(g_target);
    return 0;
}
