#include "platform/GridModel.h"
#include "platform/VLError.h"

#include <QStringList>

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
    const int old = Rows();
    if (n > old)
        insertRows(old, n - old, {});
    else if (n < old)
        removeRows(n, old - n);
    if (m_fixedRows > n) {
        m_fixedRows = n;
        emit fixedChanged();
    }
    // A row still there stays current, even a fixed one set on purpose.
    const int row = n == 0 ? -1 : (m_row < 0 ? qMin(m_fixedRows, n - 1) : qMin(m_row, n - 1));
    const int rowSel = qBound(0, m_rowSel, qMax(0, n - 1));
    place(row, m_col, rowSel, m_colSel);
}

void GridModel::setCols(int n)
{
    if (n < 0)
        vb::RaiseRuntime(kInvalidProperty);
    if (n != m_cols) {
        emit colsAboutToChange();
        m_cols = n;
        for (auto& row : m_cells)
            row.resize(n);
        m_widths.resize(n, kDefaultWidth);
        m_fixedCols = qMin(m_fixedCols, n);
        emit colsChanged();
    }
    place(m_row, qBound(0, m_col, qMax(0, n - 1)), m_rowSel, qBound(0, m_colSel, qMax(0, n - 1)));
    touch();
}

void GridModel::setFixedRows(int n)
{
    n = qBound(0, n, Rows());
    if (n == m_fixedRows)
        return;
    m_fixedRows = n;
    emit fixedChanged();
}

void GridModel::setFixedCols(int n)
{
    n = qBound(0, n, m_cols);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    emit fixedChanged();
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
    touchCell(row, col);
}

uint32_t GridModel::cellForeColor(int row, int col) const { return at(row, col).fore; }
void GridModel::setCellForeColor(int row, int col, uint32_t color)
{
    at(row, col).fore = color;
    touchCell(row, col);
}
uint32_t GridModel::cellBackColor(int row, int col) const { return at(row, col).back; }
void GridModel::setCellBackColor(int row, int col, uint32_t color)
{
    at(row, col).back = color;
    touchCell(row, col);
}
bool GridModel::cellFontBold(int row, int col) const { return at(row, col).bold > 0; }
void GridModel::setCellFontBold(int row, int col, bool bold)
{
    at(row, col).bold = bold ? 1 : 0;
    touchCell(row, col);
}

void GridModel::place(int row, int col, int rowSel, int colSel)
{
    const bool moved = row != m_row || col != m_col;
    if (!moved && rowSel == m_rowSel && colSel == m_colSel)
        return;
    if (moved)
        emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    if (moved)
        emit RowColChange();
    emit SelChange();
}

void GridModel::setCurrent(int row, int col, int rowSel, int colSel)
{
    for (int r : {row, rowSel})
        if (r < 0 || r >= Rows())
            vb::RaiseRuntime(kSubscript);
    for (int c : {col, colSel})
        if (c < 0 || c >= m_cols)
            vb::RaiseRuntime(kSubscript);
    place(row, col, rowSel, colSel);
}

void GridModel::setRow(int row)
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    place(row, m_col, row, m_colSel);
}

void GridModel::setCol(int col)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    place(m_row, col, m_rowSel, col);
}

void GridModel::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    place(m_row, m_col, row, m_colSel);
}

void GridModel::setColSel(int col)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    place(m_row, m_col, m_rowSel, col);
}

int GridModel::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    return col < m_widths.size() ? m_widths[col] : kDefaultWidth;
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        vb::RaiseRuntime(kSubscript);
    if (m_widths.size() < m_cols)
        m_widths.resize(m_cols, kDefaultWidth);
    const int w = twips < 0 ? kDefaultWidth : twips;
    if (m_widths[col] == w)
        return;
    m_widths[col] = w;
    emit colWidthChanged(col);
    touch();
}

int GridModel::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    return m_heights[row];
}

void GridModel::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        vb::RaiseRuntime(kSubscript);
    const int h = twips < 0 ? -1 : twips;
    if (m_heights[row] == h)
        return;
    m_heights[row] = h;
    emit rowHeightChanged(row);
    touch();
}

void GridModel::insertRows(int at, int count, const QStringList& texts)
{
    emit rowsAboutToBeInserted(at, at + count - 1);
    QVector<Cell> row(m_cols);
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        row[c].text = texts[c];
    m_cells.insert(at, count, row);
    m_rowData.insert(at, count, 0);
    m_heights.insert(at, count, -1);
    emit rowsInserted(at, at + count - 1);
    touch();
}

void GridModel::removeRows(int at, int count)
{
    emit rowsAboutToBeRemoved(at, at + count - 1);
    m_cells.remove(at, count);
    m_rowData.remove(at, count);
    m_heights.remove(at, count);
    emit rowsRemoved(at, at + count - 1);
    touch();
}

void GridModel::AddItem(const QString& item, int index)
{
    if (index < -1 || index > Rows())
        vb::RaiseRuntime(kSubscript);
    insertRows(index < 0 ? Rows() : index, 1, item.split(QLatin1Char('\t')));
}

void GridModel::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        vb::RaiseRuntime(kSubscript);
    // The control refuses to remove the last non-fixed row.
    if (Rows() - 1 < m_fixedRows || (Rows() == m_fixedRows + 1 && index >= m_fixedRows))
        vb::RaiseRuntime(30015);
    removeRows(index, 1);
    const int last = Rows() - 1;
    place(qMin(m_row, last), m_col, qMin(m_rowSel, last), m_colSel);
}

void GridModel::Clear()
{
    for (auto& row : m_cells)
        for (Cell& c : row)
            c = Cell();
    if (m_redraw)
        emit allCellsChanged();
    touch();
}

void GridModel::setRedraw(bool on)
{
    m_redraw = on;
    if (on && m_dirty) {
        m_dirty = false;
        emit allCellsChanged();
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

void GridModel::touchCell(int row, int col)
{
    if (m_redraw)
        emit cellChanged(row, col);
    touch();
}

} // namespace platform
