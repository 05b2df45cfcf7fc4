#pragma once
// The details grid's marking rules and text search, apart from the grid control:
// which reports allow several marked rows, how a click changes the marks, where
// the next match of a find lies. Also the query of the keyboard modifiers and
// mouse buttons that marking reads, replaceable for tests.
#include "VLReports/modGridExport.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vlreports {

// The modifier keys and the right mouse button at the moment of the call.
struct KeyState {
    bool shift = false;
    bool control = false;
    bool rightButton = false;
};
using KeyStateQuery = std::function<KeyState()>;
KeyState GetAsyncKeyState();
// nullptr restores the query of the running application.
void setKeyStateQuery(KeyStateQuery query);

// False for the reports that run on one row only.
bool allowsMultipleRows(const QString& reportKey);

// The marks after a click on row current (marks[r] not 0: row r marked; marking
// writes -1). anchor is the row of the previous click, kept for Shift ranges.
void markRowsAfterClick(QList<int64_t>& marks, int current, int32_t& anchor, bool allowMulti, const KeyState& keys);
void markAllRows(QList<int64_t>& marks);

// The next cell after (findRow, findCol) whose trimmed text holds the text (any
// case), in visible columns, row 0 and column 0 excluded, wrapping to row 1. A
// position outside the grid (a grid reloaded smaller) is first brought inside.
// False when nothing matches; the position then stays where the search began.
bool findNextCell(const GridCells& grid, const QString& text, int32_t& findRow, int32_t& findCol);

} // namespace vlreports
