#pragma once
// The main window's "Export Grid" command: the save dialog, then the file.
namespace platform::ui {
class FlexGrid;
class CommonDialog;
}

namespace vlreports {

void exportGridToCsv(platform::ui::FlexGrid& grid, platform::ui::CommonDialog& dialog);

} // namespace vlreports
