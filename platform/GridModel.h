#pragma once
// The cells of a grid without a widget: text cells with per-cell colours and bold,
// fixed rows and columns, the current cell and selection, column widths (0 hides)
// and row insertion and removal. A grid widget shows one; code without windows
// (the question editor's rows) works on it directly.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace platform {

class GridModel : public QObject {
    Q_OBJECT
public:
    // Colour value meaning "the grid's own colour" (the window text or background).
    static constexpr uint32_t DefaultColor = 0xFFFFFFFFu;

    // One cell: text, colours (DefaultColor: the grid's own), and what a grid widget
    // shows besides (font size 0 and alignment -1: the grid's; picture index -1: none;
    // bold -1: the grid's font).
    struct Cell {
        QString text;
        uint32_t fore = DefaultColor;
        uint32_t back = DefaultColor;
        float size = 0;
        int picture = -1;
        int8_t align = -1;
        int8_t bold = -1;
        int8_t pictureAlign = -1;   // -1: left, centred, the text after it
        int8_t italic = -1;
    };

    explicit GridModel(int rows = 2, int cols = 2, QObject* parent = nullptr);

    // The store itself, for a grid widget showing it: it keeps every row Cols() cells
    // long and calls cellTouched() after changing a cell itself.
    QVector<QVector<Cell>>& cellRows() { return m_cells; }
    QVector<int64_t>& rowData() { return m_rowData; }
    int& colCount() { return m_cols; }
    void touched() { touch(); }
    void cellTouched(int row, int col) { touchCell(row, col); }

    int Rows() const { return int(m_cells.size()); }
    void setRows(int n);
    int Cols() const { return m_cols; }
    void setCols(int n);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // Out-of-range positions raise runtime error 381 as the control does.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    uint32_t cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, uint32_t color);
    uint32_t cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, uint32_t color);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // Current cell and selection at once: LeaveCell, then RowColChange when the cell
    // moved, then SelChange when anything changed, each once.
    void setCurrent(int row, int col, int rowSel, int colSel);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Twips, -1 for the showing grid's default height.
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Adds a row at index (-1: at the end) holding the tab-separated texts.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    // Every cell's text and look; rows, columns and widths stay.
    void Clear();

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    bool Visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }

signals:
    // The current cell moved, also by a programmatic move.
    void RowColChange();
    // The current cell or the selection changed.
    void SelChange();
    // The current cell is about to move.
    void LeaveCell();
    // Cells, rows or columns changed while drawing was on (or drawing was turned on).
    void changed();

    // What a view needs to follow without starting over. Rows and columns are
    // announced before and after they change, cells after, and only while drawing
    // is on; turning drawing on after changes sends allCellsChanged once.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void colsAboutToChange();
    void colsChanged();
    void cellChanged(int row, int col);
    void allCellsChanged();
    void colWidthChanged(int col);
    void rowHeightChanged(int row);
    void fixedChanged();

private:
    const Cell& at(int row, int col) const;
    Cell& at(int row, int col);
    void place(int row, int col, int rowSel, int colSel);
    void touch();
    void touchCell(int row, int col);
    void insertRows(int at, int count, const QStringList& texts);
    void removeRows(int at, int count);

    QVector<QVector<Cell>> m_cells;
    QVector<int64_t> m_rowData;
    QVector<int> m_widths;
    QVector<int> m_heights;   // -1: default
    int m_cols = 0;
    int m_fixedRows = 1, m_fixedCols = 1;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    bool m_redraw = true, m_visible = true, m_dirty = false;
};

} // namespace platform
