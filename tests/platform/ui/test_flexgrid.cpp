// The grid: structure, cells, current cell and RowColChange, sorting, merging,
// Redraw off deferring the view's work, and the mouse.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Controls.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"
#include "tests/platform/ui/ControlTest.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::errorOf;

namespace {

// The report window's layout of a key: a hidden fixed column, a header row and columns.
void layOut(FlexGrid& g, const QStringList& captions, const QList<int>& widths)
{
    // One row for the header and one empty row below it. The column count is one more than the
    // captions, because column 0 carries none.
    g.setRows(2);
    g.setCols(int(captions.size()) + 1);
    g.setFixedCols(1);
    g.setFixedRows(1);
    // setText writes to the current cell, so the header row is made current before the loop moves
    // through its columns.
    g.setRow(0);
    g.setColWidth(0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        g.setCol(i + 1);
        g.setText(captions[i]);
        g.setColWidth(i + 1, widths[i]);
    }
    // Leaves the current cell at row 0, column 0, which the layout test below relies on.
    g.setCol(0);
}

} // namespace

TEST(FlexGrid, LaysOutHeaderRowHiddenColumnsAndWidths)
{
    FlexGrid g(nullptr, QStringLiteral("fgdVlReports"));
    // The captions start in column 1, so "cl_id" with its width of 0 is column 1, hidden but still
    // there to hold ids.
    layOut(g, {QStringLiteral("cl_id"), QStringLiteral("Class Name"), QStringLiteral("Tests Taken")}, {0, 1250, 1250});
    EXPECT_EQ(g.objectName(), QStringLiteral("fgdVlReports"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Class Name"));
    // The text of row 0 also serves as the header of the view, so writing that row is enough to
    // label the columns.
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Class Name"));
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_EQ(g.ColWidth(2), 1250);
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_FALSE(g.isColumnHidden(2));
    // Widths are set in twips, 15 to the pixel, and the division drops the rest: 1250 becomes 83
    // pixels.
    EXPECT_EQ(g.columnWidth(2), 1250 / 15);
    EXPECT_FALSE(g.verticalHeader()->isVisible());
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.Row(), 0);
}

TEST(FlexGrid, RaisesSubscriptOutOfRangeOutsideTheCellsAndInvalidRowOrColForMoves)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    // With three rows the valid indexes are 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(errorOf([&] { g.TextMatrix(3, 0); }), 381);
    EXPECT_EQ(errorOf([&] { g.setTextMatrix(0, -1, QString()); }), 381);
    // Moving the current cell or the selection has its own error numbers, 30009 for a row and
    // 30010 for a column, while access to a cell gives 381.
    EXPECT_EQ(errorOf([&] { g.setRow(5); }), 30009);
    EXPECT_EQ(errorOf([&] { g.setColSel(-1); }), 30010);
    EXPECT_EQ(errorOf([&] { g.ColWidth(3); }), 381);
    EXPECT_EQ(errorOf([&] { g.TextMatrix(2, 2); }), 0);
    // TextArray numbers the cells row by row: with 3 columns, 7 is 2 * 3 + 1, so row 2 and column
    // 1. The last valid index is 8.
    g.setTextArray(7, QStringLiteral("r2c1"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("r2c1"));
    EXPECT_EQ(g.TextArray(7), QStringLiteral("r2c1"));
    EXPECT_EQ(errorOf([&] { g.TextArray(9); }), 381);
}

TEST(FlexGrid, RaisesRowColChangeOnProgrammaticMovesOnly_WhenTheCellChanges)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(4);
    QSignalSpy spy(&g, &FlexGrid::RowColChange);
    g.setRow(1);   // already the current row
    EXPECT_EQ(spy.count(), 0);
    // A new grid starts at row 1, just below the fixed row, so this is the first real move.
    g.setRow(3);
    EXPECT_EQ(spy.count(), 1);
    g.setCol(2);
    EXPECT_EQ(spy.count(), 2);
    g.setRowSel(4);   // the selection alone is no move
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(g.RowSel(), 4);
    g.setRow(2);      // setting the row resets the selection
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(spy.count(), 3);
}

TEST(FlexGrid, SortsNumericallyOrAsTextWithTheRowsDataAndLooks)
{
    const QStringList values = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("9.5")};
    auto make = [&](FlexGrid& g) {
        g.setRows(int(values.size()) + 1);
        g.setCols(2);
        for (int i = 0; i < values.size(); ++i) {
            g.setTextMatrix(i + 1, 1, values[i]);
            // Keeps the original position beside the text, so that after a sort it can be checked
            // that the two moved together.
            g.setRowData(i + 1, i + 1);
        }
        g.setRow(3);
        g.setCol(1);
        g.setCellFontBold(true);   // on "100"
        // Setting Row or Col resets the selection, so RowSel and ColSel have to follow. The range
        // is then rows 1 to 4 of column 1.
        g.setRow(1);
        g.setCol(1);
        g.setRowSel(g.Rows() - 1);
        g.setColSel(1);
    };
    auto column = [](FlexGrid& g) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r)
            out << g.TextMatrix(r, 1);
        return out.join(u' ');
    };
    // Numbers compare by value, text character by character, so "100" comes before "9" there. The
    // generic sort treats these values as numbers.
    const struct { int how; const char* expected; } cases[] = {
        {FlexGrid::flexSortNumericAscending, "9 9.5 10 100"},
        {FlexGrid::flexSortNumericDescending, "100 10 9.5 9"},
        {FlexGrid::flexSortStringAscending, "10 100 9 9.5"},
        {FlexGrid::flexSortStringDescending, "9.5 9 100 10"},
        {FlexGrid::flexSortGenericAscending, "9 9.5 10 100"},
    };
    // Each case gets a new grid, so the order left by one sort cannot help the next.
    for (const auto& c : cases) {
        FlexGrid g;
        make(g);
        g.setSort(c.how);
        EXPECT_EQ(column(g), QString::fromLatin1(c.expected)) << c.how;
        // Row data and the cell's look travel with the row.
        for (int r = 1; r < g.Rows(); ++r) {
            // "100" was the third value, so wherever it lands its row data must still be 3.
            EXPECT_EQ(g.RowData(r), values.indexOf(g.TextMatrix(r, 1)) + 1);
            // The font is read from the current cell, so the row has to be made current first; the
            // column is still 1.
            g.setRow(r);
            EXPECT_EQ(g.CellFontBold(), g.TextMatrix(r, 1) == QStringLiteral("100")) << r;
        }
    }
    // A header click sorts with one row chosen: then every non-fixed row is sorted.
    {
        FlexGrid g;
        make(g);
        g.setRow(1);
        g.setCol(1);
        g.setSort(FlexGrid::flexSortNumericDescending);
        EXPECT_EQ(column(g), QStringLiteral("100 10 9.5 9"));
        // Only the rows Row to RowSel when they differ.
        g.setRow(2);
        // Rows 2 and 3 hold 10 and 9.5 at this point. Only these two change places, while 100 and
        // 9 stay where they are.
        g.setRowSel(3);
        g.setSort(FlexGrid::flexSortNumericAscending);
        EXPECT_EQ(column(g), QStringLiteral("100 9.5 10 9"));
    }
    // A custom sort asks the window for each comparison (here: by text length).
    {
        FlexGrid g;
        make(g);
        // The handler gets two row numbers and answers through cmp: below zero puts the first row
        // ahead, and zero calls them equal.
        QObject::connect(&g, &FlexGrid::Compare, &g, [&](int a, int b, int& cmp) {
            cmp = int(g.TextMatrix(a, 1).size()) - int(g.TextMatrix(b, 1).size());
        });
        g.setSort(FlexGrid::flexSortCustom);
        // The lengths are 2, 1, 3 and 3. "100" and "9.5" tie and keep the order they had before.
        EXPECT_EQ(column(g), QStringLiteral("9 10 100 9.5"));
    }
    // The fixed header row never moves.
    FlexGrid g;
    make(g);
    // The lowest value of all, so it would leave row 0 or draw another row into it if the header
    // took part in the sort.
    g.setTextMatrix(0, 1, QStringLiteral("0"));
    g.setSort(FlexGrid::flexSortNumericAscending);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("0"));
}

TEST(FlexGrid, RedrawOffDefersTheViewUntilItIsOnAgain)
{
    FlexGrid g;
    g.resize(400, 300);
    g.setCols(5);
    // The spies are attached after the columns are set, so they count only what happens from here
    // on.
    QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(g.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(g.model(), &QAbstractItemModel::modelReset);
    g.setRedraw(false);
    EXPECT_FALSE(g.viewport()->updatesEnabled());
    g.setRows(20001);
    g.setRowData(1, -1);
    // 20000 rows by 4 columns, each cell reached by moving the current cell. Without the deferral
    // every write could reach the view by itself.
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            g.setRow(r);
            g.setCol(c);
            g.setText(QString::number(r * 10 + c));
            g.setCellAlignment(FlexGrid::flexAlignRightCenter);
            g.setCellForeColor(vbWindowText);
        }
    g.setColWidth(2, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    g.setRedraw(true);
    // One reset stands for the whole fill, in place of separate signals for inserted rows and
    // changed cells.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(g.viewport()->updatesEnabled());
    EXPECT_EQ(g.model()->rowCount(), 20001);
    // The last cell shows that nothing was lost: 20000 * 10 + 4 is 200004.
    EXPECT_EQ(g.model()->index(20000, 4).data().toString(), QStringLiteral("200004"));
    // Sizes set while off hold after the reset.
    EXPECT_TRUE(g.isColumnHidden(2));
    // Row 0 is hidden in the body of the view, as its texts appear in the header.
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_EQ(g.RowData(1), -1);
    g.setRow(1);
    g.setCol(3);
    EXPECT_EQ(g.CellAlignment(), FlexGrid::flexAlignRightCenter);
    // A grid destroyed while Redraw is off (a fill that failed half-way) goes quietly.
    auto* left = new FlexGrid;
    left->setRedraw(false);
    left->setRows(100);
    delete left;
}

TEST(FlexGrid, FillStyleRepeatSetsEveryCellOfTheSelection)
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(4);
    g.setFillStyle(FlexGrid::flexFillRepeat);
    g.setRow(1);
    g.setCol(1);
    // The selection now grows from cell (1, 1) to (2, 3), so each write below reaches six cells.
    g.setRowSel(2);
    g.setColSel(3);
    g.setCellBackColor(RGB(221, 221, 221));
    g.setText(QStringLiteral("x"));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool in = r >= 1 && r <= 2 && c >= 1;
            EXPECT_EQ(g.TextMatrix(r, c), in ? QStringLiteral("x") : QString()) << r << c;
        }
    g.setFillStyle(FlexGrid::flexFillSingle);
    g.setRow(2);
    g.setCol(3);
    // Cell (2, 3) is the far corner of the filled range, so its colour can only have come from the
    // repeated write.
    EXPECT_EQ(g.CellBackColor(), RGB(221, 221, 221));
    g.setRow(3);
    // Row 3 was outside the selection. 0 is what a cell without a colour of its own gives back.
    EXPECT_EQ(g.CellBackColor(), 0u);
    // A row selected across all columns from the hidden fixed column.
    g.setRow(1);
    g.setRowSel(1);
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
    EXPECT_TRUE(g.isSelectedCell(1, 2));
    EXPECT_FALSE(g.isSelectedCell(2, 2));
    // Clip separates columns by tabs. Column 0 is empty but part of the selection, so the text
    // starts with a tab.
    EXPECT_EQ(g.Clip(), QStringLiteral("\tx\tx\tx"));
}

TEST(FlexGrid, AddsAndRemovesRowsAtAnIndexAndClears)
{
    FlexGrid g;
    g.setRows(2);
    g.setCols(3);
    // Without an index the row is appended, here as row 2. Tabs split the text into cells from
    // column 0 on.
    g.AddItem(QStringLiteral("a\tb\tc"));
    // Inserted as row 1, which moves the row added before from 2 to 3. Cells beyond the given
    // texts may be left out.
    g.AddItem(QStringLiteral("x\ty"), 1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("y"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("c"));
    g.setRowHeight(3, 600);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("a"));
    // The height was set on row 3 and moved with its row when row 1 was removed.
    EXPECT_EQ(g.RowHeight(2), 600);
    g.Clear();
    // Clear empties the cells but keeps the number of rows.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), QString());
}

TEST(FlexGrid, MergesEqualNeighboursOfMergingColumns)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    for (int r = 1; r < 5; ++r) {
        g.setTextMatrix(r, 1, r < 4 ? QStringLiteral("Class A") : QStringLiteral("Class B"));
        // Equal in every row, so only the missing setMergeCol for column 2 can keep these cells
        // apart.
        g.setTextMatrix(r, 2, QStringLiteral("same"));
    }
    g.setMergeCells(FlexGrid::flexMergeFree);
    g.setMergeCol(1, true);
    // The span is held by the first row of a run: rows 1 to 3 are equal and row 4 stands alone.
    EXPECT_EQ(g.rowSpan(1, 1), 3);
    EXPECT_EQ(g.rowSpan(4, 1), 1);
    EXPECT_EQ(g.rowSpan(1, 2), 1);   // column 2 does not merge
    // A text written later merges once the writing is done.
    g.setTextMatrix(4, 1, QStringLiteral("Class A"));
    // Still the old span: it is worked out again only when the event loop runs, so code that reads
    // spans straight after a write sees the earlier state.
    EXPECT_EQ(g.rowSpan(1, 1), 3);
    QApplication::processEvents();
    EXPECT_EQ(g.rowSpan(1, 1), 4);
    g.setMergeCells(FlexGrid::flexMergeNever);
    // Turning merging off takes effect at once, without a turn of the event loop.
    EXPECT_EQ(g.rowSpan(1, 1), 1);
}

TEST(FlexGrid, TheMouseSetsMouseRowAndColAndTheCurrentCell)
{
    FlexGrid g;
    g.resize(500, 400);
    g.setRows(300);
    g.setCols(4);
    g.show();
    QSignalSpy clicks(&g, &FlexGrid::Click);
    QSignalSpy moves(&g, &FlexGrid::RowColChange);
    QSignalSpy downs(&g, &FlexGrid::MouseDown);
    // visualRect gives viewport coordinates, so the click below has to go to the viewport and not
    // to the grid.
    const QRect cell = g.visualRect(g.model()->index(3, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(g.MouseRow(), 3);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(clicks.count(), 1);
    // Row and column both change, from (1, 1) to (3, 2), but one click counts as one move.
    EXPECT_EQ(moves.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);
    // A right click reports the cell but leaves the current one.
    const QRect other = g.visualRect(g.model()->index(5, 1));
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, other.center());
    EXPECT_EQ(g.MouseRow(), 5);
    EXPECT_EQ(g.Row(), 3);
    // Geometry of the current cell, in twips.
    EXPECT_EQ(g.CellWidth(), g.columnWidth(2) * 15);
    EXPECT_GT(g.CellTop(), 0);
    // Scrolling by TopRow.
    EXPECT_TRUE(g.RowIsVisible(1));
    g.setTopRow(20);
    EXPECT_EQ(g.TopRow(), 20);
    EXPECT_FALSE(g.RowIsVisible(2));
    // Row 2 has scrolled out of sight, but row 0 is fixed and counts as visible wherever the grid
    // stands.
    EXPECT_TRUE(g.RowIsVisible(0));
}

TEST(FlexGrid, KeysMoveTheCellAndPrintableKeysRaiseKeyPress)
{
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    g.show();
    g.setFocus();
    QSignalSpy moves(&g, &FlexGrid::RowColChange);
    int ascii = 0;
    // KeyPress passes the character code by reference; this handler only reads it.
    QObject::connect(&g, &FlexGrid::KeyPress, &g, [&](int& k) { ascii = k; });
    QTest::keyClick(&g, Qt::Key_Down);
    // The current cell starts at (1, 1), past the fixed row and column, so one step down gives row
    // 2.
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(moves.count(), 2);
    QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
    // With Shift the key moves only the end of the selection: RowSel goes to 1 while the current
    // row stays.
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 1);
    QTest::keyClick(&g, Qt::Key_A);
    // The code is that of the character typed, a small "a" as Shift was not held, and not Qt's key
    // number.
    EXPECT_EQ(ascii, 'a');
}

TEST(FlexGrid, DroppedTextRaisesOLEDragDropAtTheCellUnderThePointer)
{
    FlexGrid g;
    g.resize(400, 300);
    g.setRows(10);
    g.setCols(3);
    g.show();
    QString text;
    QObject::connect(&g, &FlexGrid::OLEDragDrop, &g,
                     [&](const DataObject& d, int& effect, int, int, float, float) {
                         text = d.GetData(vbCFText);
                         // The handler answers through effect. The 1 set here comes back as
                         // Qt::CopyAction on the drop event.
                         effect = 1;
                     });
    // The events are built by hand and sent straight to the viewport, so no real drag is needed.
    // They only point to this object, which has to outlive them.
    QMimeData mime;
    mime.setText(QStringLiteral("dropped"));
    const QPoint at = g.visualRect(g.model()->index(4, 2)).center();
    // Without a drop mode nothing is taken.
    QDragEnterEvent refused(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    g.setOLEDropMode(1);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first, as in a real drag, with a drop mode now set.
    QApplication::sendEvent(g.viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &drop);
    EXPECT_EQ(text, QStringLiteral("dropped"));
    EXPECT_EQ(g.MouseRow(), 4);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

namespace {

// A picture placed by its own alignment leaves the text its place over the whole
// cell: the picture at the left top, the text at the left bottom of one cell.
TEST(FlexGrid, APictureAlignedApartFromTheText)
{
    platform::ui::FlexGrid grid;
    grid.setRows(1);
    grid.setCols(1);
    // With no fixed rows or columns the grid is a single ordinary cell.
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    // Grid lines and the focus rectangle are turned off because they could add dark pixels to the
    // areas counted below.
    grid.setGridLines(0);
    grid.setFocusRect(0);
    grid.setBackColor(0xFFFFFF);
    grid.setForeColor(0);
    grid.resize(200, 120);
    grid.setColWidth(0, platform::ui::PixelsToTwips(180));
    grid.setRowHeight(0, platform::ui::PixelsToTwips(100));
    QPixmap red(10, 10);
    red.fill(Qt::red);
    grid.setRow(0);
    grid.setCol(0);
    grid.setText(QStringLiteral("WWWW"));
    grid.setCellPicture(red);
    // -1 says that no separate alignment has been set for the picture.
    EXPECT_EQ(grid.CellPictureAlignment(), -1);
    grid.setCellPictureAlignment(platform::ui::FlexGrid::flexAlignLeftTop);
    grid.setCellAlignment(platform::ui::FlexGrid::flexAlignLeftBottom);
    EXPECT_EQ(grid.CellPictureAlignment(), platform::ui::FlexGrid::flexAlignLeftTop);
    grid.show();
    QCoreApplication::processEvents();
    const QImage img = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    // Counts the dark pixels from (x0, y0) up to but not including (x1, y1). Pure red counts too,
    // since its qGray is 255 * 11 / 32 = 87.
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(img.pixel(x, y)) < 100 ? 1 : 0;
        return n;
    };
    // The picture's corner at the cell's top left, red.
    const QColor corner = img.pixelColor(cell.left() + 4, cell.top() + 3);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 60);
    // The text in the lower half at the left edge, nothing dark in the upper half's text place.
    const int mid = cell.top() + cell.height() / 2;
    EXPECT_GT(dark(cell.left(), mid, cell.left() + 40, cell.bottom()), 0);
    // Starts 14 pixels in, to the right of the 10 pixel picture, whose red would otherwise be
    // counted as dark.
    EXPECT_EQ(dark(cell.left() + 14, cell.top(), cell.left() + 60, mid), 0);
}

} // namespace

TEST(FlexGrid, AnItalicCellIsReadBackAndDrawnItalic)
{
    // Both grids are built by the same steps and differ only in the italic cell, so a difference
    // between their images comes from the font.
    auto make = [](FlexGrid& g, bool italic) {
        g.resize(300, 120);
        g.setRows(3);
        g.setCols(2);
        g.setTextMatrix(1, 1, QStringLiteral("None"));
        g.setTextMatrix(2, 1, QStringLiteral("Algebra"));
        g.setRow(1);
        g.setCol(1);
        if (italic)
            g.setCellFontItalic(true);
    };
    FlexGrid plain, slanted;
    make(plain, false);
    make(slanted, true);
    // The current cell is still (1, 1), where make left it, and this is the cell the getter reads.
    EXPECT_TRUE(slanted.CellFontItalic());
    EXPECT_FALSE(plain.CellFontItalic());
    slanted.setRow(2);
    EXPECT_FALSE(slanted.CellFontItalic());   // the neighbour keeps the grid's font
    // Puts the current cell back where it is in the plain grid. Otherwise the images could differ
    // by the marked cell alone, and the comparison would prove nothing about the font.
    slanted.setRow(1);
    plain.show();
    slanted.show();
    // Lets both windows handle their pending show and paint events before they are grabbed.
    QApplication::processEvents();
    EXPECT_NE(plain.viewport()->grab().toImage(), slanted.viewport()->grab().toImage());
}
