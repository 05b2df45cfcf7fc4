#pragma once
// The main window's "Export Grid" command: the save dialog, then the file.
#include "VLReports/modGridExport.h"

namespace platform::ui {
class FlexGrid;
class CommonDialog;
}

namespace vlreports {

// The grid's cells as the export and the find read them.
GridCells cellsOf(platform::ui::FlexGrid& grid);

void exportGridToCsv(platform::ui::FlexGrid& grid, platform::ui::CommonDialog& dialog);

} // namespace vlreports
