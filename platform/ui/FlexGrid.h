#pragma once
// The grid of text cells with fixed rows and columns (the windows' MSFlexGrid).
// A table model holds the cells; the view paints only what is visible. The first
// fixed row shows as the column header and the first fixed column as the row
// header, so both stay in view while scrolling. With Redraw off the model tells
// the view nothing until Redraw is on again, which repaints once.
// Grid rows and columns are the model's rows and columns. Conventions: see Controls.h.
#include "platform/ui/Controls.h"

#include <QHash>
#include <QPixmap>
#include <QTableView>
#include <QVector>
#include <cstdint>

namespace platform { class GridModel; }

namespace platform::ui {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum Alignment { flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2, flexAlignCenterTop = 3,
                     flexAlignCenterCenter = 4, flexAlignCenterBottom = 5, flexAlignRightTop = 6,
                     flexAlignRightCenter = 7, flexAlignRightBottom = 8, flexAlignGeneral = 9 };
    enum Sort { flexSortNone = 0, flexSortGenericAscending = 1, flexSortGenericDescending = 2,
                flexSortNumericAscending = 3, flexSortNumericDescending = 4, flexSortStringNoCaseAscending = 5,
                flexSortStringNoCaseDescending = 6, flexSortStringAscending = 7, flexSortStringDescending = 8,
                flexSortCustom = 9 };
    enum Merge { flexMergeNever = 0, flexMergeFree = 1, flexMergeRestrictRows = 2, flexMergeRestrictColumns = 3,
                 flexMergeRestrictAll = 4 };
    enum SelMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
    enum FillStyle { flexFillSingle = 0, flexFillRepeat = 1 };
    enum HighLight { flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2 };
    enum FocusRect { flexFocusNone = 0, flexFocusLight = 1, flexFocusHeavy = 2 };

    explicit FlexGrid(QWidget* parent = nullptr, const QString& name = QString());
    ~FlexGrid() override;

    // Structure.
    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const;
    void setFixedRows(int n);
    int FixedCols() const;
    void setFixedCols(int n);

    // Cells. Out-of-range rows or columns raise 381.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The cell at row * Cols + col.
    QString TextArray(int index) const { return TextMatrix(Cols() ? index / Cols() : 0, Cols() ? index % Cols() : 0); }
    void setTextArray(int index, const QString& text)
    {
        setTextMatrix(Cols() ? index / Cols() : 0, Cols() ? index % Cols() : 0, text);
    }
    // The current cell, or every selected cell with FillStyle repeat.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text);
    QString Clip() const;   // the selection, tab and CR separated

    // Current cell and selection. Setting Row or Col also sets RowSel or ColSel
    // and raises RowColChange when the cell changed, in code as by the user.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);

    // Widths and heights in twips; -1 is the default; a width of 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int64_t RowData(int row) const;
    void setRowData(int row, int64_t value);
    int64_t ColData(int col) const;
    void setColData(int col, int64_t value);

    // Properties of the current cell (of the selection with FillStyle repeat).
    uint32_t CellForeColor() const;
    void setCellForeColor(uint32_t color);
    uint32_t CellBackColor() const;
    void setCellBackColor(uint32_t color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontItalic() const;
    void setCellFontItalic(bool italic);
    double CellFontSize() const;
    void setCellFontSize(double points);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture);
    // Where the picture sits in its cell; set, the text keeps its own alignment
    // over the whole cell (-1, the default: left and centred, the text after it).
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int alignment);

    // Rows: added at an index (the text's tabs split the columns), removed, cleared.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();   // every cell's text and look; the structure stays

    // Merging of equal neighbours.
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int mode);
    bool MergeRow(int row) const { return m_mergeRows.value(row); }
    void setMergeRow(int row, bool merge);
    bool MergeCol(int col) const { return m_mergeCols.value(col); }
    void setMergeCol(int col, bool merge);

    int SelectionMode() const { return m_selMode; }
    void setSelectionMode(int mode);
    // Sorts the rows Row..RowSel (every non-fixed row when they are the same row) by
    // the columns Col..ColSel (the runtime's write-only Sort).
    void setSort(int how);

    // Scrolling and what is in view.
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // The cell under the mouse at the last mouse event.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // Geometry of the current cell in twips, relative to the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int RowPos(int row) const;
    int ColPos(int col) const;

    // Display.
    uint32_t BackColor() const { return m_backColor; }
    void setBackColor(uint32_t c);
    uint32_t ForeColor() const { return m_foreColor; }
    void setForeColor(uint32_t c);
    uint32_t BackColorFixed() const { return m_backFixed; }
    void setBackColorFixed(uint32_t c);
    uint32_t ForeColorFixed() const { return m_foreFixed; }
    void setForeColorFixed(uint32_t c);
    uint32_t BackColorSel() const { return m_backSel; }
    void setBackColorSel(uint32_t c);
    uint32_t ForeColorSel() const { return m_foreSel; }
    void setForeColorSel(uint32_t c);
    uint32_t BackColorBkg() const { return m_backBkg; }
    void setBackColorBkg(uint32_t c);
    uint32_t GridColor() const { return m_gridColor; }
    void setGridColor(uint32_t c);
    int GridLines() const { return m_gridLines; }
    void setGridLines(int style);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    int HighLight() const { return m_highLight; }
    void setHighLight(int mode);
    int FocusRect() const { return m_focusRect; }
    void setFocusRect(int mode);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    int BorderStyle() const { return m_border; }
    void setBorderStyle(int style);
    // 0 flat, 1 three-dimensional.
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars);
    bool AllowBigSelection() const { return m_bigSelection; }
    void setAllowBigSelection(bool on) { m_bigSelection = on; }
    // 0 none, 1 manual: dropped text raises OLEDragDrop.
    int OLEDropMode() const { return m_dropMode; }
    void setOLEDropMode(int mode);

    // For painting.
    bool isSelectedCell(int row, int col) const;
    bool isFixedCell(int row, int col) const { return row < FixedRows() || col < FixedCols(); }
    FlexGridModel* gridModel() const { return m_model; }
    // The cells shown: the grid's own model, or one given to show without a copy.
    // The model holds the cells, current cell, selection, fixed rows and columns,
    // widths and heights; the grid writes there and follows its changes cell by
    // cell and row by row, raising RowColChange and SelChange for moves made there.
    platform::GridModel* cellStore() const;
    void setCellStore(platform::GridModel* store);

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);
    void Scroll();
    void GotFocus();
    void LostFocus();
    void RowColChange();
    void SelChange();
    void EnterCell();
    void LeaveCell();
    // flexSortCustom: Cmp below 0 puts Row1 first, above 0 Row2.
    void Compare(int Row1, int Row2, int& Cmp);
    void OLEDragDrop(const platform::ui::DataObject& Data, int& Effect, int Button, int Shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlexGridModel;
    void checkCell(int row, int col) const;
    void setCurrent(int row, int col, int rowSel, int colSel);
    template <class F> void forTargetCells(F&& f);
    void applyHeaders();
    void applySizes();
    void applyMerges();
    void scheduleMerges();
    void refreshAll();
    void bindStore();
    void syncColumns();
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void rowsShifted();
    void updateMouseCell(const QPoint& viewportPos);
    void updateMouseCellFromHeader(QObject* header, const QPoint& pos);
    float twipsX(int px) const { return float(px * 15); }
    QRect cellRect(int row, int col) const;   // in the grid's own coordinates

    platform::GridModel* st() const;
    platform::GridModel* m_ownStore;
    FlexGridModel* m_model;
    int m_mouseRow = 0, m_mouseCol = 0;
    QVector<int> m_colAlign;
    QVector<int64_t> m_colData;
    int m_mergeCells = 0;
    QHash<int, bool> m_mergeRows, m_mergeCols;
    int m_selMode = 0, m_fillStyle = 0, m_highLight = 1, m_focusRect = 1, m_gridLines = 1, m_border = 1,
        m_scrollBars = 3, m_dropMode = 0;
    bool m_mergePending = false, m_applyingSizes = false;
    int m_appearance = 1;
    bool m_wordWrap = false, m_bigSelection = true, m_redraw = true, m_dragging = false, m_hasFocus = false;
    uint32_t m_backColor, m_foreColor, m_backFixed, m_foreFixed, m_backSel, m_foreSel, m_backBkg, m_gridColor;
};

} // namespace platform::ui
