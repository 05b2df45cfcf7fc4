/*
 * Adapts the grid control to the cell view shared by the CSV writer and the find, and puts the
 * save dialog in front of the export. Cancel or an empty file name ends the command before a cell
 * is read.
 */
#include "VLReports/ui/modGridExportWindow.h"

#include "VLReports/modGridExport.h"
#include "platform/VLError.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/FlexGrid.h"

namespace vlreports {

GridCells cellsOf(platform::ui::FlexGrid& grid)
{
    GridCells cells;
    cells.rows = grid.Rows();
    cells.cols = grid.Cols();
    // The lambdas hold a reference, so the grid must outlive the returned cells.
    cells.text = [&grid](int r, int c) { return grid.TextMatrix(r, c); };
    cells.width = [&grid](int c) { return grid.ColWidth(c); };
    return cells;
}

void exportGridToCsv(platform::ui::FlexGrid& grid, platform::ui::CommonDialog& dialog)
{
    dialog.setDialogTitle(QStringLiteral("Save to File"));
    dialog.setFileName(QString());
    dialog.setFilter(QStringLiteral("Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*"));
    dialog.setCancelError(true);
    try {
        dialog.ShowSave();
    } catch (const vb::VLError&) {
        return;   // cancelled: nothing written, nothing shown
    }
    const QString path = dialog.FileName();
    if (path.isEmpty())
        return;
    writeGridCsv(path, visibleGridRecords(cellsOf(grid)));
}

} // namespace vlreports
