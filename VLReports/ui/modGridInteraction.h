#pragma once
// What the user does with the details grid in the list view: header sort, row
// marking, select all and find, on the grid control itself. The row colours are
// the main window's; these take its repaint as an argument.
#include <QString>
#include <cstdint>
#include <functional>

namespace platform::ui {
class FlexGrid;
}

namespace vlreports {

struct GridFindState {
    int32_t findRow = 0;        // where the last find stopped (the report object's)
    int32_t findCol = 0;
    int32_t lastFoundRow = 0;   // the cell the last match made bold (the window's)
    int32_t lastFoundCol = 0;
};

// Sorts by the header cell under the pointer (row 0, a column other than 0):
// text when row 1's cell is left-centre aligned, else numbers; alternates.
void sortGridByColumn(platform::ui::FlexGrid& grid, bool& sortDescending, GridFindState& find, const std::function<void()>& repaint);
// The marks after a click on the current row.
void selectGridRows(platform::ui::FlexGrid& grid, bool allowMulti, int32_t& anchor, const std::function<void()>& repaint);
void selectAllRows(platform::ui::FlexGrid& grid, const std::function<void()>& repaint);
// The next match after the last (a new search starts after cell 1, 1): bold,
// scrolled into view, current. Nothing when the grid is not shown.
void Find(const QString& text, platform::ui::FlexGrid& grid, GridFindState& find);

} // namespace vlreports
