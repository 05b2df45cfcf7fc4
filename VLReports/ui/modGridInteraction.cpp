/*
 * Carries out header sort, row marking and find directly on the grid control. Marks live in the
 * grid's RowData: the row functions copy them into a list, have the selection code change that
 * list and write it back. Sort and find share GridFindState, whose last found cell tells which
 * bold to take off.
 */
#include "VLReports/ui/modGridInteraction.h"

#include "VLReports/modGridSelection.h"
#include "VLReports/ui/modGridExportWindow.h"
#include "platform/ui/FlexGrid.h"

namespace vlreports {

using platform::ui::FlexGrid;

namespace {

// Moves the grid's current cell to the old match and leaves it there, so callers set their own row
// and column afterwards.
void unboldLastFound(FlexGrid& grid, GridFindState& find)
{
    // (0, 0) is "no match yet": the header keeps its bold.
    if (find.lastFoundRow < grid.Rows() && find.lastFoundCol < grid.Cols() && find.lastFoundRow > 0 && find.lastFoundCol > 0) {
        grid.setRow(find.lastFoundRow);
        grid.setCol(find.lastFoundCol);
        grid.setCellFontBold(false);
    }
}

QList<int64_t> marksOf(const FlexGrid& grid)
{
    QList<int64_t> marks(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r)
        marks[r] = grid.RowData(r);
    return marks;
}

void setMarks(FlexGrid& grid, const QList<int64_t>& marks)
{
    // Only rows whose mark differs are written back to the control.
    for (int r = 0; r < marks.size(); ++r)
        if (grid.RowData(r) != marks[r])
            grid.setRowData(r, marks[r]);
}

} // namespace

void sortGridByColumn(FlexGrid& grid, bool& sortDescending, GridFindState& find, const std::function<void()>& repaint)
{
    const int col = grid.MouseCol();
    if (grid.MouseRow() != 0 || col == 0 || grid.Rows() < 2)
        return;
    // This has to come before the sort: the stored position is a row number, and once the rows
    // move it would point at a different cell.
    unboldLastFound(grid, find);
    find.lastFoundRow = 0;
    find.lastFoundCol = 0;
    grid.setCol(col);
    grid.setRow(1);
    // CellAlignment is read at the current cell, hence the move to row 1 of the clicked column and
    // the guard for fewer than two rows.
    const bool text = grid.CellAlignment() == FlexGrid::flexAlignLeftCenter;
    if (text)
        grid.setSort(sortDescending ? FlexGrid::flexSortStringDescending : FlexGrid::flexSortStringAscending);
    else
        grid.setSort(sortDescending ? FlexGrid::flexSortNumericDescending : FlexGrid::flexSortNumericAscending);
    if (repaint)
        repaint();
    sortDescending = !sortDescending;
}

void selectGridRows(FlexGrid& grid, bool allowMulti, int32_t& anchor, const std::function<void()>& repaint)
{
    QList<int64_t> marks = marksOf(grid);
    const KeyState keys = GetAsyncKeyState();
    // A right click leaves the marks and the anchor as they are.
    if (keys.rightButton)
        return;
    markRowsAfterClick(marks, grid.Row(), anchor, allowMulti, keys);
    setMarks(grid, marks);
    if (repaint)
        repaint();
}

void selectAllRows(FlexGrid& grid, const std::function<void()>& repaint)
{
    QList<int64_t> marks = marksOf(grid);
    markAllRows(marks);
    setMarks(grid, marks);
    if (repaint)
        repaint();
}

void Find(const QString& text, FlexGrid& grid, GridFindState& find)
{
    if (!grid.isVisible())
        return;
    const GridCells cells = cellsOf(grid);
    // Redraw stays off while the current cell moves.
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    const bool found = findNextCell(cells, text, find.findRow, find.findCol);
    // The old bold goes even when nothing was found. It also moves the current cell, so it must
    // precede the move to the new match.
    unboldLastFound(grid, find);
    if (found) {
        if (!grid.RowIsVisible(find.findRow))
            grid.setTopRow(find.findRow);
        if (!grid.ColIsVisible(find.findCol))
            grid.setLeftCol(find.findCol);
        grid.setRow(find.findRow);
        grid.setCol(find.findCol);
        grid.setCellFontBold(true);
        find.lastFoundRow = find.findRow;
        find.lastFoundCol = find.findCol;
    }
    grid.setRedraw(redraw);
}

} // namespace vlreports
