// The logs and locks panels in Veltora's main window on each engine: the time ranges,
// colours, deletes in batches, selection modes and rights; the locks of users and
// tests that are gone, lock types, the context menu by right.
#include "MainMenu/LogsModel.h"
#include "MainMenu/ui/VTSVL_LOCKS.h"
#include "MainMenu/ui/VTSVL_LOGS.h"
#include "MainMenu/ui/frmTreeview.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/FlexGrid.h"
#include "tests/MainMenu/TreeFixture.h"
#include "tests/support/FixedClock.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::FlexGrid;
using platform::ui::Node;
using vts::test::prompts;

namespace {

// A hundred six-digit ids are too long for one statement, so the list has to be split. The test
// takes each statement apart again and checks that the batches together hold the ids in their
// order. It needs no database, because DeleteStatements just returns text.
TEST(LogsRules, DeletesGoInBatchesClosedByZero)
{
    QList<qint64> ids;
    for (qint64 i = 100001; i <= 100100; ++i)
        ids << i;
    const QStringList sql = LogsModel::DeleteStatements(ids);
    ASSERT_GT(sql.size(), 1);
    QStringList seen;
    for (const QString& s : sql) {
        ASSERT_TRUE(s.startsWith(QStringLiteral("DELETE FROM logs WHERE log_id IN( "))) << s.toStdString();
        ASSERT_TRUE(s.endsWith(QStringLiteral(",0)"))) << s.toStdString();
        // The fixed start, up to and including the blank after the bracket, is 34 characters long.
        // The length also leaves out the closing bracket, so what remains is a plain list such as
        // 100001,100002,0.
        const QString list = s.mid(34, s.size() - 34 - 1);
        // The bound covers the whole list with its closing zero. With n six-digit ids the list has
        // 7n + 1 characters, so 37 ids give 260 and pass, while 38 would give 267 and fail. A
        // hundred ids therefore need at least three statements.
        EXPECT_LE(list.size(), 256 + 8);
        const QStringList parts = list.split(u',');
        // The last part is the closing 0, which is no log id, so it is cut off before the ids of
        // the batches are joined.
        seen << parts.mid(0, parts.size() - 1);
    }
    EXPECT_EQ(seen.size(), 100);
    EXPECT_EQ(seen.first(), QStringLiteral("100001"));
    EXPECT_EQ(seen.last(), QStringLiteral("100100"));
    EXPECT_EQ(LogsModel::DeleteStatements({5}), QStringList{QStringLiteral("DELETE FROM logs WHERE log_id IN( 5,0)")});
}

// The colour values have blue in the high byte and red in the low one: 0x0000FF is red and
// 0xFF0000 is blue. 0x008000 is green. A type without a colour gives nullopt rather than black, so
// the caller can leave the row as it is.
TEST(LogsRules, ColoursByType)
{
    for (int t : {23, 33, 43, 53, 57, 63, 73, 83, 93, 263, 273})
        EXPECT_EQ(LogsModel::RowColour(t), std::optional<uint32_t>(0x0000FFu)) << t;
    for (int t : {58, 67, 68})
        EXPECT_EQ(LogsModel::RowColour(t), std::optional<uint32_t>(0xFF0000u)) << t;
    for (int t : {230, 231, 232, 235, 236})
        EXPECT_EQ(LogsModel::RowColour(t), std::optional<uint32_t>(0x008000u)) << t;
    // There is no simple rule by number here: 3, 13 and 233 end in 3 like the red types but have
    // no colour, and 233 lies between the green types 232 and 235.
    for (int t : {0, 1, 2, 3, 13, 233, 999})
        EXPECT_EQ(LogsModel::RowColour(t), std::nullopt) << t;
}

class SystemPanels : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The clock stands at noon on 15 June 2026. The helper when() counts back from the same
        // day, so the two dates must be changed together or the time ranges no longer fit the
        // entries.
        vb::setClock(std::make_shared<vts::test::FixedClock>(QDateTime(QDate(2026, 6, 15), QTime(12, 0))));
        exec(QStringLiteral("update admin set ad_loglevel = -1"));
        seed(false);
    }
    void TearDown() override
    {
        if (win)
            win->shutdown();
        // The closed window is deleted through a posted event. Sending these events here destroys
        // it before the clock is reset and the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock(nullptr);
        TreeDbTest::TearDown();
    }
    // Opens the main window as the given user. The rights are set after InitFromDB, so they hold
    // whatever was read for that user, and before the window is built. A failed ASSERT in here
    // leaves this helper but not the calling test.
    void open(const QString& userName, bool canDelete)
    {
        CurrentUser().InitFromDB(vldb(), user.value(userName));
        CurrentUser().canViewLogs = CurrentUser().canViewLocks = true;
        CurrentUser().canDeleteLogs = CurrentUser().canDeleteLocks = canDelete;
        ASSERT_TRUE(Session().curLock()->LockUser(CurrentUser().ID));
        win = new frmTreeview;
        win->resize(1100, 720);
        win->show();
        win->loadData();
        // Loading the window writes a login entry of its own. The table is emptied after that, so
        // that the tests count and list nothing but the entries they add.
        exec(QStringLiteral("delete from logs"));
    }
    // Looks through the direct children of the System node for a tag. The result is null both when
    // the System node is missing and when no child has the tag.
    Node* systemNode(const QString& tag)
    {
        Node* sys = win->tvwDB()->Nodes().Find(QStringLiteral("System"));
        for (Node* n = sys ? sys->Child() : nullptr; n; n = n->Next())
            if (n->Tag().toString() == tag)
                return n;
        return nullptr;
    }
    void showNode(const QString& tag)
    {
        Node* n = systemNode(tag);
        ASSERT_NE(n, nullptr) << tag.toStdString();
        win->tvwDB()->setSelectedItem(n);
        // Selecting a node by code is not a click, so the click handler is called by hand to
        // switch the panel.
        win->uctreeview->tvwDB_NodeClick(n);
    }
    VTSVL_LOGS* logs() { return qobject_cast<VTSVL_LOGS*>(win->uctreeview->GetControl(QStringLiteral("ucLogs"))); }
    VTSVL_LOCKS* locks() { return qobject_cast<VTSVL_LOCKS*>(win->uctreeview->GetControl(QStringLiteral("ucLocks"))); }
    // Both panels call their grid by the same name, so the search starts at the panel and not at
    // the window.
    FlexGrid* grid(QWidget* panel) { return panel->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1")); }
    QString statusText() { return win->ActiveBar21->Tools().Item(QStringLiteral("statusText"))->Caption(); }
    // Gives a date literal in the form the engine under test expects, ready to be put into SQL
    // without further quotes. For example, when(3, 9) stands for 12 June 2026, 09:00.
    QString when(int daysAgo, int hour)
    {
        return vldb().Database().EscapeDateDB(QDateTime(QDate(2026, 6, 15).addDays(-daysAgo), QTime(hour, 0)));
    }
    void addLog(int daysAgo, int hour, int type, const QString& message, const QString& userName)
    {
        exec(QStringLiteral("insert into logs (log_time, log_ta_id, log_type, log_message, log_where) values (%1, %2, %3, '%4', 'PC1')")
                 .arg(when(daysAgo, hour))
                 .arg(user.value(userName))
                 .arg(type)
                 .arg(message));
    }
    QStringList column(FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }
    // Qt sends activated when a user picks an entry, but not after setCurrentIndex. The signal is
    // therefore sent by hand, once the index is set, as a handler may read the box.
    void chooseRange(int index)
    {
        QComboBox* box = logs()->findChild<QComboBox*>(QStringLiteral("cbTimeRange"));
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    int32_t logCount(const QString& where) { return vldb().Count(QStringLiteral("logs"), where); }

    QPointer<frmTreeview> win;
};

TEST_P(SystemPanels, TimeRangesNewestFirst)
{
    open(QStringLiteral("boss"), true);
    addLog(0, 10, 1, QStringLiteral("today"), QStringLiteral("boss"));
    addLog(1, 8, 1, QStringLiteral("yesterday"), QStringLiteral("jsmith"));
    addLog(3, 9, 1, QStringLiteral("three days"), QStringLiteral("boss"));
    addLog(20, 9, 1, QStringLiteral("twenty days"), QStringLiteral("boss"));
    addLog(40, 9, 1, QStringLiteral("forty days"), QStringLiteral("boss"));
    addLog(2, 9, 1, QStringLiteral("gone user"), QStringLiteral("boss"));
    // The entry is first written for a real user and then moved to an id that no user has. At two
    // days old it would otherwise show up from the third range on.
    exec(QStringLiteral("update logs set log_ta_id = 999999 where log_message = 'gone user'"));
    showNode(QStringLiteral("Logs"));
    ASSERT_TRUE(logs()->isVisible());
    QComboBox* box = logs()->findChild<QComboBox*>(QStringLiteral("cbTimeRange"));
    EXPECT_EQ(box->count(), 5);
    EXPECT_EQ(box->currentText(), QStringLiteral("Since Yesterday"));
    FlexGrid* g = grid(logs());
    // Yesterday's entry is from 08:00, which is 28 hours before the fixed noon. It is still
    // listed, so the range starts with the calendar day and not 24 hours back.
    EXPECT_EQ(column(g, 5), (QStringList{"today", "yesterday"}));
    EXPECT_EQ(statusText(), QStringLiteral("Log Entries: 2"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("2026-06-15"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("10:00:00"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("Boss"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("Logged In"));
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("PC1"));
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("Who"));
    EXPECT_EQ(g->ColWidth(7), 0);
    EXPECT_EQ(g->ColWidth(8), 0);
    chooseRange(2);
    EXPECT_EQ(column(g, 5), (QStringList{"today", "yesterday", "three days"}));   // a deleted user's entry is not listed
    chooseRange(3);
    EXPECT_EQ(column(g, 5), (QStringList{"today", "yesterday", "three days", "twenty days"}));
    chooseRange(4);
    EXPECT_EQ(column(g, 5), (QStringList{"today", "yesterday", "three days", "twenty days", "forty days"}));
    EXPECT_EQ(statusText(), QStringLiteral("Log Entries: 5"));
    // Since the last login: without a logout entry, since yesterday; else since that entry.
    chooseRange(0);
    EXPECT_EQ(column(g, 5), (QStringList{"today", "yesterday"}));
    // The range starts at the user's own latest logout, four days ago at 09:00. The older logout
    // of 25 days ago does not widen it, and the other user's logout of today does not narrow it.
    // The logout at the start of the range is itself listed, while the entry of twenty days ago
    // stays out.
    addLog(25, 9, 2, QStringLiteral("old logout"), QStringLiteral("boss"));
    addLog(4, 9, 2, QStringLiteral("logout"), QStringLiteral("boss"));
    addLog(0, 9, 2, QStringLiteral("others logout"), QStringLiteral("jsmith"));
    chooseRange(0);
    EXPECT_EQ(column(g, 5), (QStringList{"today", "others logout", "yesterday", "three days", "logout"}));
}

TEST_P(SystemPanels, RowsAreColouredByType)
{
    open(QStringLiteral("boss"), true);
    addLog(0, 11, 73, QStringLiteral("red"), QStringLiteral("boss"));
    addLog(0, 10, 67, QStringLiteral("blue"), QStringLiteral("boss"));
    addLog(0, 9, 1, QStringLiteral("plain"), QStringLiteral("boss"));
    showNode(QStringLiteral("Logs"));
    FlexGrid* g = grid(logs());
    ASSERT_EQ(column(g, 5), (QStringList{"red", "blue", "plain"}));
    // CellForeColor tells the colour of the current cell, so row and column have to be set before
    // it is read.
    auto colourOf = [&](int row, int col) {
        g->setRow(row);
        g->setCol(col);
        return g->CellForeColor();
    };
    EXPECT_EQ(colourOf(1, 1), 0x0000FFu);
    // Column 8 has no width, yet it is coloured too: the colour goes to the whole row and not just
    // to the cells on view.
    EXPECT_EQ(colourOf(1, 8), 0x0000FFu);
    EXPECT_EQ(colourOf(2, 4), 0xFF0000u);
    EXPECT_NE(colourOf(3, 4), 0x0000FFu);
    EXPECT_NE(colourOf(3, 4), 0xFF0000u);
}

TEST_P(SystemPanels, DeletingSelectedRowsLogsFirstAndGoesInBatches)
{
    open(QStringLiteral("boss"), true);
    for (int i = 0; i < 60; ++i)
        addLog(0, 11, 1, QStringLiteral("entry %1").arg(i), QStringLiteral("boss"));
    addLog(0, 8, 1, QStringLiteral("kept"), QStringLiteral("boss"));
    // Ids long enough that the list passes 256 characters more than once.
    exec(QStringLiteral("update logs set log_id = log_id + 1000000000"));
    showNode(QStringLiteral("Logs"));
    FlexGrid* g = grid(logs());
    ASSERT_EQ(g->Rows(), 62);
    // The sixty entries of 11:00 come first and the one of 08:00 last, so rows 1 to 60 leave out
    // the entry to be kept. The selection must span more than one column, since a selection of a
    // single column deletes nothing.
    g->setRow(1);
    g->setRowSel(60);
    g->setColSel(8);
    ASSERT_NE(g->Col(), g->ColSel());
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete the selected records?"));
    EXPECT_TRUE(logs()->Delete());
    EXPECT_EQ(logCount(QStringLiteral("log_type = 1")), 1);
    EXPECT_EQ(logCount(QStringLiteral("log_type = 73 and log_message = '60 records'")), 1);
    EXPECT_EQ(column(g, 5), QStringList{QStringLiteral("kept")});   // the new entry shows after a reload
    EXPECT_EQ(statusText(), QStringLiteral("Log Entries: 1"));
    // The only row left: its cells are blanked.
    g->setRow(1);
    g->setRowSel(1);
    g->setCol(1);
    g->setColSel(8);
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(logs()->Delete());
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 5), QString());
    EXPECT_EQ(logCount(QStringLiteral("log_type = 1")), 0);
    // A No deletes nothing.
    logs()->keyPress(QStringLiteral("F5"));
    logs()->keyPress(QStringLiteral("A"));
    prompts().answer(vb::vbNo);
    EXPECT_TRUE(logs()->Delete());
    EXPECT_EQ(logCount(QString()), 2);
}

TEST_P(SystemPanels, OneColumnSelectedOrNoRightDeletesNothing)
{
    open(QStringLiteral("boss"), false);
    addLog(0, 11, 1, QStringLiteral("a"), QStringLiteral("boss"));
    addLog(0, 10, 1, QStringLiteral("b"), QStringLiteral("boss"));
    showNode(QStringLiteral("Logs"));
    FlexGrid* g = grid(logs());
    logs()->keyPress(QStringLiteral("A"));
    prompts().answer(vb::vbOK, QStringLiteral("You do not have sufficient permissions to delete Logs records"));
    EXPECT_FALSE(logs()->Delete());
    EXPECT_EQ(prompts().shown().size(), 1);
    // Column selection (Group): nothing asked, nothing deleted.
    CurrentUser().canDeleteLogs = true;
    // The right is granted first, so that what follows is refused because of the column selection
    // and not for want of the right. Delete then returns true, although no question is put and
    // both entries remain.
    logs()->setSortGrid();
    EXPECT_EQ(g->SelectionMode(), int(FlexGrid::flexSelectionByColumn));
    g->setCol(3);
    g->setColSel(3);
    EXPECT_TRUE(logs()->Delete());
    QTest::keyClick(g, Qt::Key_Delete);   // the key runs the same delete
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(logCount(QString()), 2);
    // Sorting by the current column as text.
    g->setCol(5);
    logs()->sort(0);
    EXPECT_EQ(column(g, 5), (QStringList{"a", "b"}));
    // The ascending order was also the order of loading, so it is the descending sort that shows
    // the rows being moved.
    logs()->sort(1);
    EXPECT_EQ(column(g, 5), (QStringList{"b", "a"}));
    logs()->setSelectGrid();
    EXPECT_EQ(g->SelectionMode(), int(FlexGrid::flexSelectionByRow));
}

TEST_P(SystemPanels, LocksOfGoneUsersAndTestsAndUnknownTypes)
{
    open(QStringLiteral("boss"), true);
    exec(QStringLiteral("delete from locks"));
    const QString t = when(0, 9);
    exec(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_creation_time, lk_location) values (%1, %2, 3, %3, 'PC7')")
             .arg(user[QStringLiteral("jsmith")])
             .arg(tst[QStringLiteral("Alpha")])
             .arg(t));
    // A lock that fits nothing: its user and test do not exist, its type is not a known one, and
    // its time and place are NULL. It must still get a row, with blanks where there is nothing to
    // show.
    exec(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_creation_time, lk_location) values (999999, 888888, 7, NULL, NULL)"));
    showNode(QStringLiteral("Locks"));
    ASSERT_TRUE(locks()->isVisible());
    FlexGrid* g = grid(locks());
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(statusText(), QStringLiteral("Lock Entries: 2"));
    // The test does not rely on the order of the two locks. It finds the known user's row by name,
    // and as the rows are 1 and 2, the other one is 3 minus it.
    int mine = g->TextMatrix(1, 3) == QLatin1String("Smith John") ? 1 : 2;
    const int gone = 3 - mine;
    EXPECT_EQ(g->TextMatrix(mine, 3), QStringLiteral("Smith John"));
    EXPECT_EQ(g->TextMatrix(mine, 4), QStringLiteral("Write Lock"));
    EXPECT_EQ(g->TextMatrix(mine, 5), QStringLiteral("Alpha"));
    EXPECT_EQ(g->TextMatrix(mine, 6), QStringLiteral("PC7"));
    EXPECT_EQ(g->TextMatrix(mine, 1), QStringLiteral("2026-06-15"));
    EXPECT_EQ(g->TextMatrix(mine, 2), QStringLiteral("09:00:00"));
    // For a user who is gone the name cell holds one blank and is not empty, unlike the cells for
    // the test and the date.
    EXPECT_EQ(g->TextMatrix(gone, 3), QStringLiteral(" "));
    EXPECT_EQ(g->TextMatrix(gone, 4), QStringLiteral("unknown lock (7)"));
    EXPECT_EQ(g->TextMatrix(gone, 5), QString());
    EXPECT_EQ(g->TextMatrix(gone, 1), QString());
    EXPECT_EQ(g->ColWidth(7), 0);
    EXPECT_EQ(g->TextMatrix(0, 4), QStringLiteral("What"));
}

TEST_P(SystemPanels, TheLockMenuByRightAndTheDelete)
{
    open(QStringLiteral("boss"), false);
    exec(QStringLiteral("delete from locks"));
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("insert into locks (lk_ta_id, lk_tst_id, lk_action, lk_location) values (%1, 0, 1, 'PC%2')")
                 .arg(user[QStringLiteral("jsmith")])
                 .arg(i));
    showNode(QStringLiteral("Locks"));
    FlexGrid* g = grid(locks());
    ASSERT_EQ(g->Rows(), 4);
    auto rightClick = [&](int row) {
        // In a Qt item view the viewport receives the mouse, and visualRect gives the cell in the
        // viewport's coordinates. Both must go together for the click to land on the wanted row.
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, g->visualRect(g->model()->index(row, 2)).center());
    };
    // Without the right: no menu; the Delete key says why.
    rightClick(2);
    EXPECT_TRUE(prompts().shown().isEmpty());
    // The right click makes the row under the pointer the current one even if no menu follows.
    EXPECT_EQ(g->Row(), 2);
    prompts().answer(vb::vbOK, QStringLiteral("You do not have sufficient permissions to delete Locks."));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(vldb().Count(QStringLiteral("locks"), QString()), 3);
    // With it: the menu's item deletes the row under the pointer, one log row.
    CurrentUser().canDeleteLocks = true;
    // The place is noted before the deletion, since it identifies the lock once its row has gone
    // from the grid.
    const QString where = g->TextMatrix(2, 6);
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mnuDelRow")));
    prompts().answer(vb::vbYes, QStringLiteral("Removing a valid Lock may cause undesirable effects."));
    rightClick(2);
    // Three prompts so far: the refusal from the first half, the menu and the question. The last
    // one shown is therefore the question.
    EXPECT_EQ(prompts().shown().size(), 3);
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Delete Locks"));
    EXPECT_EQ(vldb().Count(QStringLiteral("locks"), QString()), 2);
    EXPECT_EQ(vldb().Count(QStringLiteral("locks"), QStringLiteral("lk_location = '%1'").arg(where)), 0);
    EXPECT_EQ(logCount(QStringLiteral("log_type = 83")), 1);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(statusText(), QStringLiteral("Lock Entries: 2"));
    // Two at once by the toolbar's Delete, which the Locks node makes available.
    EXPECT_TRUE(win->toolAvailable(QStringLiteral("deleteObject")));
    logs();   // the other grid panel is not asked
    locks()->keyPress(QStringLiteral("A"));
    prompts().answer(vb::vbYes);
    win->ActiveBar21_ToolClick(win->ActiveBar21->Tools().Item(QStringLiteral("deleteObject")));
    EXPECT_EQ(vldb().Count(QStringLiteral("locks"), QString()), 0);
    // The first deletion removed one lock and the second removed two, yet there are two entries:
    // one is written for each deletion and not for each lock.
    EXPECT_EQ(logCount(QStringLiteral("log_type = 83")), 2);
    EXPECT_EQ(statusText(), QStringLiteral("Lock Entries: 2"));   // nothing listed: the text stays
}

// Each SystemPanels test runs once for every engine in the list. The LogsRules tests are plain
// tests and run once.
INSTANTIATE_TEST_SUITE_P(Engines, SystemPanels, VTS_ALL_DB_ENGINES);

} // namespace
