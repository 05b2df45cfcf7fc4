/*
 * Turns the key of a tree node into SQL and the rows that come back into child nodes or grid
 * cells. The tree loaders call run directly, while the two grid views go through runNodeStatement,
 * which adds the date range and the user's type. LoadDetailsGrid picks the list or the calendar
 * view by its mode. A calendar fill also stores the hover text of the days, which
 * getCalendarDayDetail hands out until the next fill.
 */
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/modCalendar.h"
#include "VLReports/modDetailsFill.h"
#include "VLReports/modMain.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"

using platform::ui::FlexGrid;
using platform::ui::Node;
using platform::ui::TreeView;

namespace vlreports {

namespace {
// One count for all report objects, raised in run and not reset.
long g_statements = 0;
constexpr uint32_t kWindowBackground = 0x80000005u;
constexpr uint32_t kWindowText = 0x80000008u;
} // namespace

long clsVLReports::StatementCount() { return g_statements; }

// The catalogue is built from the session's database, so the session must be up before a report
// object is made.
clsVLReports::clsVLReports() : m_catalogue(buildColumnCatalogue(Session().vldb()->ClassReferenceSingular())) {}

clsVLReports::~clsVLReports() = default;

RecordsetPtr clsVLReports::run(const QString& sql)
{
    // Counted before the call, so a statement that throws is counted too.
    ++g_statements;
    return Session().vldb()->Database().RunSQLReturnRS(sql, 0, 1, 1);
}

RecordsetPtr clsVLReports::runNodeStatement(QString (*build)(const QString&, const StatementInputs&), const QString& nodeKey)
{
    // The user's classes are read only for a statement that lists them.
    const QString marker = QStringLiteral("%CLASS_LIST%");
    // The marker goes in where the class list belongs. If it does not turn up in the finished SQL,
    // the statement needs no list and getUserClassList is not called.
    QString sql = build(nodeKey, statementInputs(Session().vldb()->Database(), bUseDate, dDateFrom, dDateTo, CurrentUserType(), marker));
    if (sql.contains(marker))
        sql.replace(marker, getUserClassList());
    // Blank SQL means that the node has no statement. Callers must test for nullptr.
    if (sql.trimmed().isEmpty())
        return nullptr;
    return run(sql);
}

void clsVLReports::DelTreeNode(TreeView& tree, Node* node)
{
    if (!node)
        return;
    // The first child is asked for again on each pass, since the one just removed can no longer
    // lead to its sibling. The node itself stays.
    while (Node* child = node->Child())
        tree.Nodes().Remove(QVariant::fromValue(child));
    tree.update();
}

void clsVLReports::addFolderNode(const QString& parentKey, TreeView& tree, const QString& newKey, const QString& caption)
{
    tree.Nodes().Add(parentKey, platform::ui::tvwChild, newKey, caption, QStringLiteral("_FOLDER_CLOSED"), QStringLiteral("_FOLDER_OPEN"));
    // The empty child makes the folder expandable before its contents have been read.
    tree.Nodes().Add(newKey, platform::ui::tvwChild, QStringLiteral("SUB") + newKey, QString());
}

namespace {

// The rows of an (id, caption) query as children of the key's node, after its old
// children went; each with a placeholder when asked. Returns the number of rows.
int32_t addItemNodes(clsVLReports& report, TreeView& tree, const QString& key, RecordsetPtr rs, const QString& image, bool createChild)
{
    const int32_t count = int32_t(rs->RecordCount());
    Node* parent = tree.Nodes().Item(key);
    // The old children go first because the new ones may carry the same keys. This happens for an
    // empty result too, so a placeholder does not stay behind.
    report.DelTreeNode(tree, parent);
    if (count > 0) {
        QList<Node*> made;
        while (!rs->Eof()) {
            // A row with id 12 under the key "X_5" gets the key "X_5_12".
            const QString k = key + u'_' + QString::number(rs->value(0).toLongLong());
            Node* n = tree.Nodes().Make(k, rs->value(1).toString(), image, image);
            if (createChild)
                n->addChild(tree.Nodes().Make(QStringLiteral("SUB") + k, QString()));
            made << n;
            rs->MoveNext();
        }
        tree.Nodes().AddChildren(parent, made);
    }
    rs->Close();
    return count;
}

} // namespace

int32_t clsVLReports::GetClassesToTree(TreeView& tree, const QString& key, bool createChild)
{
    // The statement runs while the arguments are evaluated, before addItemNodes removes anything:
    // if it throws, the old children are still there.
    return addItemNodes(*this, tree, key, run(classesTreeSQL(CurrentUserType(), CurrentUserID())), QStringLiteral("_CLASS"), createChild);
}

int32_t clsVLReports::GetTestsToTree(TreeView& tree, const QString& key)
{
    bool ok = false;
    // The class id is the second part of the key, 12 in "X_12". A key without a number there
    // raises a type mismatch before any statement runs.
    const qint64 classId = key.section(u'_', 1, 1).toLongLong(&ok);
    if (!ok)
        vb::RaiseRuntime(13);
    return addItemNodes(*this, tree, key, run(testsTreeSQL(classId)), QStringLiteral("_TEST"), false);
}

int32_t clsVLReports::GetTakerToTree(TreeView& tree, const QString& key)
{
    VLDatabase& vldb = *Session().vldb();
    // The top node needs no query: its folders are fixed, and type 1 sees two more than other
    // users. Their keys read mniUsers_type_folder, with folder 0 as the top level.
    if (key == QLatin1String("mniUsers")) {
        if (CurrentUserType() == 1) {
            addFolderNode(key, tree, QStringLiteral("mniUsers_1_0"), vldb.AdministratorReferencePlural());
            addFolderNode(key, tree, QStringLiteral("mniUsers_2_0"), vldb.InstructorReferencePlural());
        }
        addFolderNode(key, tree, QStringLiteral("mniUsers_3_0"), vldb.TakerReferencePlural());
        return 0;
    }
    const QStringList parts = key.split(u'_');
    bool okType = false, okFolder = false;
    // "mniUsers_3_0" gives type 3 and folder 0. A missing part reads as an empty string, fails the
    // conversion and raises the error below.
    const qint64 type = parts.value(1).toLongLong(&okType);
    const qint64 folder = parts.value(2).toLongLong(&okFolder);
    if (!okType || !okFolder)
        vb::RaiseRuntime(13);
    Node* parent = tree.Nodes().Item(key);
    {
        // The block destroys the folder recordset before the users' statement is run.
        RecordsetPtr rs = run(foldersTreeSQL(type, folder));
        QList<Node*> made;
        while (!rs->Eof()) {
            // A folder's key holds its own id and not its parent's: folder 7 below "mniUsers_3_0"
            // becomes "mniUsers_3_7". A user's key further down extends the whole key, so user 25
            // there becomes "mniUsers_3_0_25".
            const QString k = QStringLiteral("mniUsers_%1_%2").arg(type).arg(rs->value(0).toLongLong());
            // A folder met before (a folder filed under itself) is not added twice.
            if (!tree.Nodes().Exists(k)) {
                Node* n = tree.Nodes().Make(k, rs->value(1).toString(), QStringLiteral("_FOLDER_CLOSED"), QStringLiteral("_FOLDER_OPEN"));
                n->addChild(tree.Nodes().Make(QStringLiteral("SUB") + k, QString()));
                made << n;
            }
            rs->MoveNext();
        }
        rs->Close();
        tree.Nodes().AddChildren(parent, made);
    }
    const QString classList = CurrentUserType() == 1 ? QString() : getUserClassList();
    RecordsetPtr rs = run(usersTreeSQL(type, folder, CurrentUserType(), classList, vldb.Database().EscapeBoolDB(false, true)));
    QList<Node*> made;
    while (!rs->Eof()) {
        const QString k = key + u'_' + QString::number(rs->value(0).toLongLong());
        // Columns 1 to 3 holding A, B and C give the caption "C (B A)".
        const QString caption = rs->value(3).toString() + QStringLiteral(" (") + rs->value(2).toString() + u' ' + rs->value(1).toString() + u')';
        made << tree.Nodes().Make(k, caption, QStringLiteral("_TAKERS"), QStringLiteral("_TAKERS"));
        rs->MoveNext();
    }
    rs->Close();
    tree.Nodes().AddChildren(parent, made);
    return 0;
}

void clsVLReports::LoadDetailsGrid(FlexGrid& grid, const QString& key, int16_t mode)
{
    if (mode == 0)
        LoadDetailsGridStandard(grid, key);
    else if (mode == 1)
        LoadDetailsGridCalendar(grid, key);
}

void clsVLReports::LoadDetailsGridCalendar(FlexGrid& grid, const QString& nodeKey)
{
    // Without a statement the grid and the stored day details keep what they had.
    RecordsetPtr rs = runNodeStatement(buildCalendarStatement, nodeKey);
    if (!rs)
        return;
    fillCalendar(*rs, grid, calendarReportKey(nodeKey));
    rs->Close();
}

QString clsVLReports::getCalendarDayDetail(int16_t day) const
{
    // The array has 32 slots so that the day serves as the index. Slot 0 passes the check but is
    // not written by fillCalendar.
    if (day < 0 || day > 31)
        vb::RaiseRuntime(9);
    return calendarDayDetail[size_t(day)];
}

void clsVLReports::fillCalendar(platform::db::Recordset& rs, FlexGrid& grid, const QString& reportKey)
{
    // The month must already be drawn in the grid: day numbers in rows 1, 3, 5 and so on, each
    // with its entry row below.
    const QDate month = calendarMonth.isValid() ? calendarMonth : dDateFrom.date();
    const CalendarDays days = rs.RecordCount() < 1 ? CalendarDays() : calendarDays(readCalendarRecords(rs, reportKey), reportKey, month);
    for (int d = 1; d <= 31; ++d)
        calendarDayDetail[size_t(d)] = days.detail[size_t(d)];
    grid.setRedraw(false);
    // Clears the entry rows, which may still hold the text and pictures of an earlier fill.
    for (int r = 2; r < grid.Rows(); r += 2)
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.setRow(r);
            grid.setCol(c);
            grid.setText(QString());
            grid.setCellPicture(QPixmap());
        }
    int k = 1;
    for (int r = 1; r + 1 < grid.Rows(); r += 2)
        for (int c = 0; c < grid.Cols() && k <= 31; ++c) {
            // k is the next day to find, and cells with other text are passed over. If row 1 has
            // its "1" in column 3, columns 0 to 2 are skipped, day 1 is written to row 2, column
            // 3, and k becomes 2. In a month of 30 days k ends at 31 without a match.
            if (grid.TextMatrix(r, c) != QString::number(k))
                continue;
            bool withMarker = false;
            const QString text = calendarDetailCellText(days, k, withMarker);
            grid.setRow(r + 1);
            grid.setCol(c);
            grid.setText(text);
            grid.setCellPicture(withMarker ? calendarMarker : QPixmap());
            grid.setCellPictureAlignment(FlexGrid::flexAlignLeftTop);
            grid.setCellAlignment(FlexGrid::flexAlignLeftBottom);
            ++k;
        }
    grid.setRedraw(true);
    grid.setRow(1);
    grid.setCol(0);
    grid.setRowSel(1);
    grid.setColSel(grid.Cols() - 1);
}

void clsVLReports::applyColumnLayout(FlexGrid& grid, const QString& key)
{
    const QString k = key.trimmed();
    QList<const CatalogueColumn*> cols;
    for (const CatalogueColumn& c : m_catalogue)
        if (c.key == k)
            cols << &c;
    grid.setRows(2);
    // Column 0 is fixed and gets width 0, so catalogue columns start at 1: five of them make six
    // grid columns. A key without columns still leaves one beside the fixed one.
    grid.setCols(cols.isEmpty() ? 2 : int(cols.size()) + 1);
    grid.setFixedCols(1);
    grid.setFixedRows(1);
    grid.setRow(0);
    grid.setColWidth(0, 0);
    for (int i = 0; i < cols.size(); ++i) {
        grid.setCol(i + 1);
        grid.setText(cols[i]->caption);
        grid.setColWidth(i + 1, cols[i]->width);
    }
    grid.setCol(0);
}

void clsVLReports::LoadDetailsGridStandard(FlexGrid& grid, const QString& key)
{
    // The layout comes before the query, so a node without a statement still shows its headings.
    applyColumnLayout(grid, layoutKey(key));
    QString r;
    getStrID(key, r);
    RecordsetPtr rs = runNodeStatement(buildDetailsStatement, key);
    if (!rs)
        return;
    fillDetailsGrid(*rs, grid, r);
    rs->Close();
}

void clsVLReports::fillDetailsGrid(platform::db::Recordset& rs, FlexGrid& grid, const QString& reportKey)
{
    if (rs.RecordCount() < 1) {
        grid.setRows(2);
        // The one remaining data row is blanked and its font and colours are reset, as earlier
        // contents could show through.
        for (int c = 1; c < grid.Cols(); ++c) {
            grid.setRow(1);
            grid.setCol(c);
            grid.setText(QString());
            grid.setCellFontBold(false);
            grid.setCellBackColor(kWindowBackground);
            grid.setCellForeColor(kWindowText);
        }
    } else {
        const QList<QList<FillCell>> rows = fillCells(rs, reportKey);
        grid.setRows(int(rows.size()) + 1);
        grid.setRedraw(false);
        grid.setRowData(1, -1);
        for (int r = 1; r < grid.Rows(); ++r) {
            // Row 0 and column 0 of the grid are fixed, so grid cell (1, 1) takes rows[0][0]. A
            // row shorter than the grid is filled up with default cells.
            const QList<FillCell>& row = rows.at(r - 1);
            for (int c = 1; c < grid.Cols(); ++c) {
                grid.setRow(r);
                grid.setCol(c);
                const FillCell cell = row.value(c - 1);
                grid.setCellAlignment(cell.alignment);
                grid.setText(cell.text);
                grid.setCellFontBold(false);
                grid.setCellForeColor(kWindowText);
            }
        }
        grid.setRedraw(true);
    }
    // Row and column set one corner of the selection, RowSel and ColSel the other: the first data
    // row is selected over its full width.
    grid.setRow(1);
    grid.setRowSel(1);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
}

} // namespace vlreports
