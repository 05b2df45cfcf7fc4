/*
 * Stores grid cells and tells listeners about changes. Cell access goes through at(), which checks
 * the position, and changes to content or shape end in touch(), which emits changed() or, while
 * redraw is off, remembers that it is due. Moves of the current cell are reported separately
 * through RowColChange. m_cells and m_rowData run in parallel by row and must be resized, inserted
 * into and removed from together.
 */
#include "platform/GridModel.h"
#include "platform/VLError.h"

namespace platform {

namespace {
constexpr int kSubscript = 381;
constexpr int kInvalidProperty = 380;
constexpr int kDefaultWidth = 960;
} // namespace

GridModel::GridModel(int rows, int cols, QObject* parent) : QObject(parent)
{
    setCols(cols);
    setRows(rows);
}

void GridModel::setRows(int n)
{
    if (n < 0)
        vb::RaiseRuntime(kInvalidProperty);
    m_cells.resize(n);
    m_rowData.resize(n);
    // New rows start without cells; this gives each one m_cols of them, which at() relies on when
    // it checks only against m_cols.
    for (auto& row : m_cells)
        row.resize(m_cols);
    m_fixedRows = qMin(m_fixedRows, n);
    const int oldRow = m_row, oldCol = m_col;
    // Keeps the current row off the fixed rows where possible: going from 5 rows to 2 with one
    // fixed moves row 4 to 1. The inner qMin keeps the lower bound from passing the upper one when
    // every row is fixed.
    m_row = qBound(qMin(m_fixedRows, n - 1), m_row, n - 1);
    m_rowSel = qBound(0, m_rowSel, qMax(0, n - 1));
    if (m_row != oldRow)
        moved(oldRow, oldCol);
    touch();
}

void GridModel::setCols(int n)
{
    if (n < 0)
        vb::RaiseRuntime(kInvalidProperty);
    m_cols = n;
    for (auto& row : m_cells)
        row.resize(n);
    // Existing columns keep their widths; only added ones get the default.
    m_widths.resize(n, kDefaultWidth);
    m_fixedCols = qMin(m_fixedCols, n);
    m_col = qBound(0, m_col, qMax(0, n - 1));
    m_colSel = qBound(0, m_colSel, qMax(0, n - 1));
    touch();
}

const GridModel::Cell& GridModel::at(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    return m_cells[row][col];
}

GridModel::Cell& GridModel::at(int row, int col)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    return m_cells[row][col];
}

QString GridModel::TextMatrix(int row, int col) const { return at(row, col).text; }
void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    at(row, col).text = text;
    touch();
}

uint32_t GridModel::cellForeColor(int row, int col) const { return at(row, col).fore; }
void GridModel::setCellForeColor(int row, int col, uint32_t color)
{
    at(row, col).fore = color;
    touch();
}
uint32_t GridModel::cellBackColor(int row, int col) const { return at(row, col).back; }
void GridModel::setCellBackColor(int row, int col, uint32_t color)
{
    at(row, col).back = color;
    touch();
}
// An unset value of -1 reads as false here, while setting false stores 0, so a cell made plain
// stays distinct from one that follows the grid's font.
bool GridModel::cellFontBold(int row, int col) const { return at(row, col).bold > 0; }
void GridModel::setCellFontBold(int row, int col, bool bold)
{
    at(row, col).bold = bold ? 1 : 0;
    touch();
}

void GridModel::moved(int oldRow, int oldCol)
{
    if (oldRow != m_row || oldCol != m_col)
        emit RowColChange();
}

// Moving the current row also collapses the selection's row end onto it; the column end stays.
void GridModel::setRow(int row)
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    const int old = m_row;
    m_row = row;
    m_rowSel = row;
    moved(old, m_col);
}

void GridModel::setCol(int col)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    const int old = m_col;
    m_col = col;
    m_colSel = col;
    moved(m_row, old);
}

// Stretches the selection and leaves the current cell where it is.
void GridModel::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    m_rowSel = row;
}

void GridModel::setColSel(int col)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    m_colSel = col;
}

int GridModel::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    // The width list can be shorter than the column count, since colCount() lets a widget change
    // the count directly.
    return col < m_widths.size() ? m_widths[col] : kDefaultWidth;
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    if (m_widths.size() < m_cols)
        m_widths.resize(m_cols, kDefaultWidth);
    // A negative width restores the default, while 0 is kept as a real value.
    m_widths[col] = twips < 0 ? kDefaultWidth : twips;
    touch();
}

// An index equal to Rows() appends, just as -1 does.
void GridModel::AddItem(const QString& item, int index)
{
    if (index < -1 || index > Rows())
        vb::RaiseRuntime(kSubscript);
    QVector<Cell> row(m_cols);
    const QStringList parts = item.split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped and cells without a text stay empty: "a\tb\tc" in
    // two columns keeps "a" and "b".
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        row[c].text = parts[c];
    const int at = index < 0 ? Rows() : index;
    m_cells.insert(at, row);
    m_rowData.insert(at, 0);
    touch();
}

void GridModel::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        vb::RaiseRuntime(kSubscript);
    // The control refuses to remove the last non-fixed row.
    if (Rows() - 1 < m_fixedRows || (Rows() == m_fixedRows + 1 && index >= m_fixedRows))
        vb::RaiseRuntime(30015);
    m_cells.remove(index);
    m_rowData.remove(index);
    // The refusals above leave at least one row, so the clamped index stays valid. Removing the
    // last of 5 rows while it is current moves the current row from 4 to 3 and signals it.
    const int old = m_row;
    if (m_row >= Rows())
        m_row = Rows() - 1;
    if (m_rowSel >= Rows())
        m_rowSel = Rows() - 1;
    if (old != m_row)
        emit RowColChange();
    touch();
}

// Row data, the current cell and the selection are kept too.
void GridModel::Clear()
{
    for (auto& row : m_cells)
        for (Cell& c : row)
            c = Cell();
    touch();
}

void GridModel::setRedraw(bool on)
{
    m_redraw = on;
    if (on && m_dirty) {
        // Cleared before the signal, so that a change noted by a listener that turns redraw off
        // again is not lost.
        m_dirty = false;
        emit changed();
    }
}

void GridModel::touch()
{
    if (m_redraw)
        emit changed();
    else
        m_dirty = true;
}

} // namespace platform
