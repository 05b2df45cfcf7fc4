// Users and user folders on the large database: a user dropped into the biggest
// folder, that folder moved under another, that folder deleted (its 2,000 users move
// up), a user deleted; each through the suite's own routines and, beside it, the same
// statements by plain QSqlQuery on a connection of its own; the deletion of that
// folder also through the tree (its 2,000 nodes move up), and that folder expanded in
// the class panel's mirror tree. The database is put back between iterations, outside
// the timing. Counters: statements per iteration.
#include "MainMenu/UsersModel.h"
#include "MainMenu/ui/VTSVL_CLASSES.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "platform/Prompt.h"
#include "benchmarks/LargeSuiteDatabase.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QPoint>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace benchdb;

// The second folder: target of the folder move, and home of the two users below. Set in main, once
// the database exists.
int32_t g_otherFolder = 0;
int32_t g_movingUser = 0;  // a user of the second folder
int32_t g_leavingUser = 0; // a user deleted and put back each time

CDAC_ADO& ado() { return vldb().Database(); }

// Runs one statement of the plain versions and counts it. A failure ends the program, so a
// statement that did nothing can't pass for a fast one. The rows are fetched to the end, because
// some drivers read them only on demand; after an update or delete there are none and the loop
// ends at once.
void plainExec(QSqlDatabase& db, const QString& sql, uint64_t& statements)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::abort();
    }
    while (q.next())
        (void)q.value(0);
    ++statements;
}

// The callers pass the sum over all iterations: 150 statements in 50 iterations are shown as 3.
void report(benchmark::State& state, uint64_t statements)
{
    state.counters["statements"] = double(statements) / double(state.iterations());
}

// Times the suite's routine; restore puts the database back outside the timing.
template <class Op, class Restore> void timeSuite(benchmark::State& state, Op op, Restore restore)
{
    // The count is read before and after op, and the difference is added before restore runs, so
    // what restore does is never part of it. Restore must undo op fully, because the next
    // iteration starts from whatever it leaves.
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = UsersModel::StatementCount();
        op();
        statements += UsersModel::StatementCount() - before;
        state.PauseTiming();
        restore();
        state.ResumeTiming();
    }
    report(state, statements);
}

void BM_DropUserIntoBiggestFolder(benchmark::State& state)
{
    timeSuite(
        state,
        [] {
            // A refused move aborts, since timing a call that changed nothing would give a
            // meaningless figure. The 3 is the user type that the statements in this file compare
            // ta_usertype and hier_type with.
            if (!UsersModel::MoveUser(ado(), g_movingUser, g_biggestFolder, 3))
                std::abort();
        },
        [] {
            // Without this the user would already be in the biggest folder from the second
            // iteration on, and the move would have nothing to change.
            vldb().ExecuteSQL(
                QStringLiteral("update takers set hier_id = %1 where ta_id = %2").arg(g_otherFolder).arg(g_movingUser));
        });
}

void BM_PlainDropUserIntoBiggestFolder(benchmark::State& state)
{
    QSqlDatabase db = plainConnection();
    uint64_t statements = 0;
    for (auto _ : state) {
        // Reads the target folder, then checks whether the user is already in it, then writes.
        // That makes three counted statements an iteration.
        plainExec(db, QStringLiteral("select hier_type from taker_hier where hier_id = %1").arg(g_biggestFolder),
                  statements);
        plainExec(db,
                  QStringLiteral("select 1 from takers where ta_id = %1 and hier_id = %2")
                      .arg(g_movingUser)
                      .arg(g_biggestFolder),
                  statements);
        plainExec(
            db,
            QStringLiteral("update takers set hier_id = %1 where ta_id = %2").arg(g_biggestFolder).arg(g_movingUser),
            statements);
        state.PauseTiming();
        plainExec(
            db, QStringLiteral("update takers set hier_id = %1 where ta_id = %2").arg(g_otherFolder).arg(g_movingUser),
            statements);
        // plainExec has also counted the statement that puts the user back, so it is taken off
        // again.
        --statements;
        state.ResumeTiming();
    }
    report(state, statements);
}

void BM_MoveBiggestFolderUnderAnother(benchmark::State& state)
{
    timeSuite(
        state,
        [] {
            // Both folders start at the top, so the target is never inside the folder being moved.
            if (!UsersModel::MoveFolder(ado(), g_biggestFolder, g_otherFolder, 3))
                std::abort();
        },
        [] {
            vldb().ExecuteSQL(
                QStringLiteral("update taker_hier set parent_id = 0 where hier_id = %1").arg(g_biggestFolder));
        });
}

void BM_PlainMoveBiggestFolderUnderAnother(benchmark::State& state)
{
    QSqlDatabase db = plainConnection();
    uint64_t statements = 0;
    for (auto _ : state) {
        // The same steps by hand: the type of each folder, whether the folder is already under the
        // target, the target's own parent, then the update. One look at the parent is enough here,
        // because the target stands at the top. The counter shows five.
        plainExec(db, QStringLiteral("select hier_type from taker_hier where hier_id = %1").arg(g_biggestFolder),
                  statements);
        plainExec(db, QStringLiteral("select hier_type from taker_hier where hier_id = %1").arg(g_otherFolder),
                  statements);
        plainExec(db,
                  QStringLiteral("select 1 from taker_hier where hier_id = %1 and parent_id = %2")
                      .arg(g_biggestFolder)
                      .arg(g_otherFolder),
                  statements);
        plainExec(db, QStringLiteral("select parent_id from taker_hier where hier_id = %1").arg(g_otherFolder),
                  statements);
        plainExec(db,
                  QStringLiteral("update taker_hier set parent_id = %1 where hier_id = %2")
                      .arg(g_otherFolder)
                      .arg(g_biggestFolder),
                  statements);
        state.PauseTiming();
        plainExec(db, QStringLiteral("update taker_hier set parent_id = 0 where hier_id = %1").arg(g_biggestFolder),
                  statements);
        // Takes off the statement above, which only undoes the move.
        --statements;
        state.ResumeTiming();
    }
    report(state, statements);
}

// Puts the biggest folder and its users back after a deletion.
void restoreBiggestFolder()
{
    // Inserted with its old id, since g_biggestFolder and the keys built from it must go on naming
    // this folder.
    vldb().ExecuteSQL(
        QStringLiteral(
            "insert into taker_hier (hier_id, hier_name, parent_id, hier_type) values (%1, 'Folder 000', 0, 3)")
            .arg(g_biggestFolder));
    // Finds the users by where the deletion left them: in folder 0, with a name beginning with
    // "user". This holds only while no other such user stands at the top, or that one would be
    // swept into the folder too.
    vldb().ExecuteSQL(
        QStringLiteral("update takers set hier_id = %1 where ta_username in (select ta_username from takers where "
                       "hier_id = 0 and ta_usertype = 3 and ta_username like 'user%')")
            .arg(g_biggestFolder));
}

void BM_DeleteBiggestFolder(benchmark::State& state)
{
    timeSuite(
        state, [] { UsersModel::DeleteFolder(ado(), g_biggestFolder); },
        [] {
            // Checked before anything is put back: exactly the folder's users must now be at the
            // top. One missing means the deletion went wrong; one too many means
            // restoreBiggestFolder would move a user that never belonged to the folder.
            if (vldb().Count(QStringLiteral("takers"), QStringLiteral("hier_id = 0 and ta_usertype = 3"))
                != kBiggestFolderUsers)
                std::abort();
            restoreBiggestFolder();
        });
}

void BM_PlainDeleteBiggestFolder(benchmark::State& state)
{
    QSqlDatabase db = plainConnection();
    uint64_t statements = 0;
    for (auto _ : state) {
        // One transaction around the four statements, so they are written to disk together at the
        // commit. Beginning and committing aren't counted as statements.
        db.transaction();
        plainExec(db, QStringLiteral("select parent_id from taker_hier where hier_id = %1").arg(g_biggestFolder),
                  statements);
        plainExec(db, QStringLiteral("update takers set hier_id = 0  where hier_id = %1").arg(g_biggestFolder),
                  statements);
        plainExec(db, QStringLiteral("delete from taker_hier where hier_id = %1").arg(g_biggestFolder), statements);
        plainExec(db, QStringLiteral("update taker_hier set parent_id = 0 where parent_id = %1").arg(g_biggestFolder),
                  statements);
        // The commit has to come before the restore, which runs on the suite's connection: that
        // one can't see uncommitted changes, and SQLite lets only one connection write at a time.
        db.commit();
        state.PauseTiming();
        restoreBiggestFolder();
        state.ResumeTiming();
    }
    report(state, statements);
}

// Gives the user its old id again, so each iteration deletes the same g_leavingUser. Main also
// calls it once, before the first iteration.
void restoreLeavingUser()
{
    vldb().ExecuteSQL(
        QStringLiteral("insert into takers (ta_id, ta_username, ta_last, ta_usertype, hier_id) values (%1, 'leaver', "
                       "'Leaver', 3, %2)")
            .arg(g_leavingUser)
            .arg(g_otherFolder));
}

void BM_DeleteUser(benchmark::State& state)
{
    timeSuite(
        state, [] { UsersModel::DeleteUser(ado(), g_leavingUser); }, [] { restoreLeavingUser(); });
}

void BM_PlainDeleteUser(benchmark::State& state)
{
    QSqlDatabase db = plainConnection();
    uint64_t statements = 0;
    for (auto _ : state) {
        db.transaction();
        // The rows that refer to the user go before the user itself. The restore writes only the
        // takers row, so from the second iteration on the first two deletions find nothing, yet
        // they still count: three statements an iteration.
        for (const char* table : {"takers_classes", "takers_tests", "takers"})
            plainExec(db,
                      QStringLiteral("DELETE FROM %1 WHERE ta_id = %2").arg(QLatin1String(table)).arg(g_leavingUser),
                      statements);
        db.commit();
        state.PauseTiming();
        restoreLeavingUser();
        state.ResumeTiming();
    }
    report(state, statements);
}

// The same drop through the tree: its drag start, drag over, drop and node move, with
// the Takers branch, the biggest folder and the second folder loaded beforehand.
std::unique_ptr<VTSVL_TREEVIEW> loadedTree()
{
    auto tree = std::make_unique<VTSVL_TREEVIEW>();
    // Made very tall so that many rows fit in view, since treeDrop finds its target by position.
    tree->resize(900, 4000);
    tree->userClassesSQL = QStringLiteral("select cl_id, cl_code from classes order by cl_code");
    platform::ui::Node* root = tree->tvwDB()->Nodes().Add(QVariant(), platform::ui::tvwLast, QString(),
                                                          QStringLiteral("Boss"), QStringLiteral("Top"));
    root->setTag(QStringLiteral("Top"));
    tree->LoadNodes();
    tree->show();
    // The order matters: the folder nodes come with the loading of Takers, so they can't be found
    // before it has been expanded.
    for (const QString& key : {QStringLiteral("Users"), QStringLiteral("Takers"),
                               QStringLiteral("r%1").arg(g_biggestFolder), QStringLiteral("r%1").arg(g_otherFolder)})
        tree->tvwDB()->Nodes().Find(key)->setExpanded(true);
    return tree;
}

// Drags the node onto the target through the tree's own drag events.
void treeDrop(VTSVL_TREEVIEW& tree, const QString& dragged, const QString& target)
{
    platform::ui::TreeView* t = tree.tvwDB();
    // The drag start isn't given a node, so the selection has to say what is being dragged.
    t->setSelectedItem(t->Nodes().Find(dragged));
    platform::ui::DataObject data;
    int allowed = 0;
    // Fills data, which then travels through the drag over and the drop, as it would in a drag
    // with the mouse.
    tree.tvwDB_OLEStartDrag(data, allowed);
    platform::ui::Node* to = t->Nodes().Find(target);
    // Comes before the rectangle is asked for, because an item hidden under a collapsed parent has
    // an empty one and its centre would point elsewhere.
    to->EnsureVisible();
    const QPoint c = t->visualItemRect(to).center();
    // The handlers take twips, not pixels. This point is all that tells them which node is the
    // target, so an unconverted value would hit another row or none.
    const float x = float(platform::ui::PixelsToTwips(c.x())), y = float(platform::ui::PixelsToTwips(c.y()));
    int effect = 0;
    tree.tvwDB_OLEDragOver(data, effect, 0, x, y);
    tree.tvwDB_OLEDragDrop(data, x, y);
    // Finds the dragged node again by its key, since the drop may have made it anew, and compares
    // its parent with the target found before the drop. A drop that was refused ends the program
    // here.
    if (t->Nodes().Find(dragged)->Parent() != to)
        std::abort();
}

void BM_TreeDropUserIntoBiggestFolder(benchmark::State& state)
{
    // One tree serves all iterations, because each drop is undone by another drop, which brings
    // both the nodes and the database back to the start.
    auto tree = loadedTree();
    const QString user = QStringLiteral("u%1").arg(g_movingUser);
    uint64_t statements = 0;
    for (auto _ : state) {
        // The tree and UsersModel each keep their own count, so both are added up to get all the
        // statements of one drop.
        const uint64_t before = tree->statementCount() + UsersModel::StatementCount();
        treeDrop(*tree, user, QStringLiteral("r%1").arg(g_biggestFolder));
        statements += tree->statementCount() + UsersModel::StatementCount() - before;
        state.PauseTiming();
        // The way back is a full drop as well, but its statements fall after the sum was taken and
        // its time after the clock stopped.
        treeDrop(*tree, user, QStringLiteral("r%1").arg(g_otherFolder));
        state.ResumeTiming();
    }
    report(state, statements);
}

void BM_TreeMoveBiggestFolderUnderAnother(benchmark::State& state)
{
    auto tree = loadedTree();
    const QString folder = QStringLiteral("r%1").arg(g_biggestFolder);
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = tree->statementCount() + UsersModel::StatementCount();
        treeDrop(*tree, folder, QStringLiteral("r%1").arg(g_otherFolder));
        statements += tree->statementCount() + UsersModel::StatementCount() - before;
        state.PauseTiming();
        // Dropping on Takers puts the folder back at the top, where the next iteration expects it.
        treeDrop(*tree, folder, QStringLiteral("Takers"));
        state.ResumeTiming();
    }
    report(state, statements);
}

// The deletion through the tree: the help panel hands it to the user panel, which
// asks (answered Yes), deletes, and the tree moves the folder's nodes up.
void BM_TreeDeleteBiggestFolder(benchmark::State& state)
{
    platform::ScriptedPrompts prompts;
    // The service is a local object, so it is taken out again at the end of this function;
    // otherwise the program would keep a pointer to something destroyed.
    platform::SetPromptService(&prompts);
    uint64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new tree each time: the deletion removes the folder's node, and restoreBiggestFolder
        // puts back only the rows in the database.
        auto tree = loadedTree();
        // Names the help panel as the one shown last, which is where DeleteObject starts. The
        // lambda holds a plain pointer to the tree that owns it, so it doesn't outlive what it
        // points to.
        tree->panelShownLast = [t = tree.get()]() -> QObject* { return t->panel(QStringLiteral("ucAppHelp")); };
        platform::ui::Node* folder = tree->tvwDB()->Nodes().Find(QStringLiteral("r%1").arg(g_biggestFolder));
        tree->tvwDB()->setSelectedItem(folder);
        // One answer for each iteration, given before the deletion asks its question.
        prompts.answer(vb::vbYes);
        const uint64_t before = tree->statementCount() + UsersModel::StatementCount();
        state.ResumeTiming();
        tree->DeleteObject();
        state.PauseTiming();
        statements += tree->statementCount() + UsersModel::StatementCount() - before;
        // At least, not exactly: the remaining folders are children of Takers too, beside the
        // users that have moved up.
        if (tree->tvwDB()->Nodes().Find(QStringLiteral("Takers"))->childCount() < kBiggestFolderUsers)
            std::abort();
        tree.reset();
        restoreBiggestFolder();
        state.ResumeTiming();
    }
    platform::SetPromptService(nullptr);
    report(state, statements);
}

// The biggest folder expanded in the class panel's mirror of the takers: the tree loads
// the folder (its first time) and the mirror copies its 2,000 nodes.
void BM_MirrorExpandBiggestFolder(benchmark::State& state)
{
    const int32_t classId = vldb().SelectSingletonField(QStringLiteral("min(cl_id)"), QStringLiteral("classes"), QString()).toInt();
    uint64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new tree for each iteration, because only the first expansion loads the folder; in a
        // tree used before, the rows would already be there.
        auto tree = std::make_unique<VTSVL_TREEVIEW>();
        tree->userClassesSQL = QStringLiteral("select cl_id, cl_code from classes order by cl_code");
        tree->tvwDB()->Nodes().Add(QVariant(), platform::ui::tvwLast, QString(), QStringLiteral("Boss"), QStringLiteral("Top"))
            ->setTag(QStringLiteral("Top"));
        tree->LoadNodes();
        auto* classes = qobject_cast<VTSVL_CLASSES*>(tree->panel(QStringLiteral("ucClasses")));
        // Fills the panel's mirror tree, so it has to come before the folder is looked up there.
        // Its statements are left out, as the count starts after it.
        classes->loadClass(classId);
        platform::ui::Node* folder = classes->tvStudents->Nodes().Find(QStringLiteral("r%1").arg(g_biggestFolder));
        const uint64_t before = tree->statementCount();
        state.ResumeTiming();
        // This is the mirror's node, not the main tree's: the expansion begins in the panel and
        // reaches the tree from there.
        folder->setExpanded(true);
        state.PauseTiming();
        statements += tree->statementCount() - before;
        // An exact check, since the folder holds users and no sub-folders: a placeholder left
        // behind or a user missing from the copy would show.
        if (folder->childCount() != kBiggestFolderUsers)
            std::abort();
        tree.reset();
        state.ResumeTiming();
    }
    report(state, statements);
}

void BM_PlainMirrorExpandBiggestFolder(benchmark::State& state)
{
    // Only reads the rows and builds no nodes, so the gap to the benchmark above is the cost of
    // the two trees. Nothing is changed, so nothing has to be restored and the clock never stops.
    QSqlDatabase db = plainConnection();
    uint64_t statements = 0;
    for (auto _ : state) {
        plainExec(db, QStringLiteral("select hier_id, hier_name from taker_hier where parent_id = %1 and hier_type = 3 order by hier_name")
                          .arg(g_biggestFolder),
                  statements);
        plainExec(db, QStringLiteral("select ta_id, ta_first, ta_last, ta_username, ta_id1 from takers where (hier_id = %1) and "
                                     "ta_userType = 3 and (ta_isdisabled = %2 or ta_isdisabled is null) order by ta_last, ta_first")
                          .arg(g_biggestFolder)
                          .arg(ado().EscapeBoolDB(false, true)),
                  statements);
    }
    report(state, statements);
}

// Fixed counts, because the library would otherwise choose them from the timed part and repeat the
// untimed restoring or tree building far more often. The benchmarks share one database and each
// leaves it as it found it, so they can be filtered or reordered freely.
BENCHMARK(BM_DropUserIntoBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PlainDropUserIntoBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TreeDropUserIntoBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MoveBiggestFolderUnderAnother)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PlainMoveBiggestFolderUnderAnother)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TreeMoveBiggestFolderUnderAnother)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DeleteBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainDeleteBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TreeDeleteBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MirrorExpandBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainMirrorExpandBiggestFolder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DeleteUser)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PlainDeleteUser)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    // Relies on the folder ids following one another. The database has to be built first, as that
    // is what sets g_biggestFolder.
    g_otherFolder = g_biggestFolder + 1;
    // Picked before the leaver is added to the same folder, so the two can't turn out to be the
    // same user.
    g_movingUser = vldb()
                       .SelectSingletonField(QStringLiteral("min(ta_id)"), QStringLiteral("takers"),
                                             QStringLiteral("hier_id = %1").arg(g_otherFolder))
                       .toInt();
    // The suite's own routine hands out an unused id. The row is then replaced by the one
    // restoreLeavingUser writes, so the first iteration deletes the same row as the later ones.
    g_leavingUser = UsersModel::InsertUser(ado(), QStringLiteral("leaver"), 3, g_otherFolder);
    vldb().ExecuteSQL(QStringLiteral("delete from takers where ta_id = %1").arg(g_leavingUser));
    restoreLeavingUser();
    std::printf("engine %d; database: %d users in %d folders (biggest %d)\n", g_target.engine, kUsers, kFolders,
                kBiggestFolderUsers);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // By now the benchmarks' own QSqlDatabase objects are gone, as Qt requires before a connection
    // is removed. This closes the second connection, and the session the first, before a server
    // database is dropped.
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    ReleaseSession();
    if (g_target.engine != 1)
        schema::DropServerDatabase(g_target);
    return 0;
}
