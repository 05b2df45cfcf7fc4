/*
 * Holds the rules for marking grid rows and for finding text, working on plain lists and callbacks
 * instead of a grid control. The caller owns the marks, the anchor and the find position and
 * passes them in again on the next call. The one state kept here is the replaceable key query,
 * shared by the whole process.
 */
#include "VLReports/modGridSelection.h"

#include "platform/VB.h"

#include <QGuiApplication>
#include <algorithm>

namespace vlreports {

namespace {

KeyStateQuery& keyStateQuery()
{
    // A local static is built on first use, so the query can be set or read during the start of
    // other static objects.
    static KeyStateQuery query;
    return query;
}

} // namespace

KeyState GetAsyncKeyState()
{
    if (keyStateQuery())
        return keyStateQuery()();
    KeyState k;
    // Without a GUI application there is no keyboard or mouse to ask, and all three flags stay
    // false.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        k.shift = mods.testFlag(Qt::ShiftModifier);
        k.control = mods.testFlag(Qt::ControlModifier);
        k.rightButton = QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    }
    return k;
}

void setKeyStateQuery(KeyStateQuery query) { keyStateQuery() = std::move(query); }

bool allowsMultipleRows(const QString& reportKey)
{
    static const QStringList single = {QStringLiteral("mniTestKey"), QStringLiteral("mniQuestion"), QStringLiteral("mniSubject"),
                                       QStringLiteral("mniAnswer"), QStringLiteral("mniPValue"), QStringLiteral("mniUsersSubject"),
                                       QStringLiteral("mniSurvery"), QStringLiteral("mniTestActivity"), QStringLiteral("mniCustomStateCode")};
    // A key that is not listed allows several rows, so a new report limited to one row must be
    // added above.
    return !single.contains(reportKey);
}

void markRowsAfterClick(QList<int64_t>& marks, int current, int32_t& anchor, bool allowMulti, const KeyState& keys)
{
    const int rows = int(marks.size());
    // A right click keeps the marks and the anchor, as does a click outside the rows.
    if (keys.rightButton || current < 0 || current >= rows)
        return;
    if (!allowMulti || !keys.control)
        std::fill(marks.begin(), marks.end(), 0);
    // The grid may have been reloaded with fewer rows since the last click, and the range loop
    // indexes marks by the anchor.
    if (anchor >= rows)
        anchor = rows - 1;
    if (anchor < 0)
        anchor = 0;
    if (allowMulti && keys.shift)
        for (int r = std::min(anchor, current); r <= std::max(anchor, current); ++r)
            marks[r] = -1;
    // Counted before the toggle. With rows 2 and 5 marked, Ctrl on 5 counts 2 and unmarks it; Ctrl
    // on 2 then counts 1, and the line after the toggle marks it again. So a click never leaves
    // the grid without a marked row.
    const auto count = std::count_if(marks.begin(), marks.end(), [](int64_t m) { return m != 0; });
    if (!keys.shift)
        marks[current] = marks[current] != 0 ? 0 : -1;
    if (count < 2)
        marks[current] = -1;
    // Moves on Shift clicks too, so the next range starts at this row and not at the first range's
    // start.
    anchor = current;
}

void markAllRows(QList<int64_t>& marks) { std::fill(marks.begin(), marks.end(), -1); }

bool findNextCell(const GridCells& grid, const QString& text, int32_t& findRow, int32_t& findCol)
{
    // Besides the fixed row and column there must be a cell to search, or the clamps below would
    // get an upper bound under the lower one. Empty text would match everywhere.
    if (grid.rows < 2 || grid.cols < 2 || text.isEmpty())
        return false;
    findRow = std::clamp<int32_t>(findRow, 1, grid.rows - 1);
    findCol = std::clamp<int32_t>(findCol, 1, grid.cols - 1);
    const int32_t startRow = findRow, startCol = findCol;
    const QString needle = text.toLower();
    for (;;) {
        // Steps before it tests, so the starting cell comes last. In a 3 by 3 grid from (1,2) the
        // order is (2,1), (2,2), (1,1), (1,2), and a lone match at the start is found again.
        if (++findCol >= grid.cols) {
            findCol = 1;
            if (++findRow >= grid.rows)
                findRow = 1;
        }
        if (grid.width(findCol) >= 1 && vb::Trim(grid.text(findRow, findCol)).toLower().contains(needle))
            return true;
        if (findRow == startRow && findCol == startCol)
            return false;
    }
}

} // namespace vlreports
