/*
 * Grid control built on QTableView that shows a platform::GridModel. Property setters check their
 * arguments and write to that store; the store's signals come back through bindStore, which
 * updates the Qt model, headers, sizes and merged cells and passes the events on. A delegate
 * paints the body cells, while the first fixed row and column are shown by the two Qt headers, so
 * mouse input arrives both at the viewport and through an event filter. With Redraw off the Qt
 * model stays silent inside one long reset, and refreshAll catches up afterwards.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/GridModel.h"
#include "platform/ui/Controls.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>

namespace platform::ui {

namespace flexdetail {

// Marks a cell without a colour of its own. It is neither a plain 0x00BBGGRR value nor a system
// colour, so no real colour collides with it.
constexpr uint32_t kNoColor = 0xFFFFFFFFu;

// The cells are filled by the store but tested against this constant, so the build must stop if
// the two values ever differ.
static_assert(kNoColor == platform::GridModel::DefaultColor);

} // namespace flexdetail
using FlexCell = platform::GridModel::Cell;
using flexdetail::kNoColor;

// Thin Qt model over the store: it holds no cells, only the pointer to them, the pixmaps the cells
// refer to by index, and the silent flag. The store changes the data itself; the methods here only
// tell the view about it, in begin and end pairs that must match.
class FlexGridModel : public QAbstractTableModel {
public:
    FlexGridModel(FlexGrid* grid, platform::GridModel* cells) : QAbstractTableModel(grid), store(cells), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cells().size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols(); }

    // Gives the text only. Colours, fonts and pictures of body cells are read straight from the
    // store by the delegate, so adding a role here would not change how they are painted.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= cells().size() || index.column() >= cols())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return cells()[index.row()][index.column()].text;
        return {};
    }

    // The horizontal header shows row 0 and the vertical header column 0, and only while that row
    // or column is fixed. Cell settings win over the grid's; a negative bold or italic, or a size
    // of 0, means the cell has none and the grid's font stands.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        const FlexCell* c = nullptr;
        if (o == Qt::Horizontal && m_grid->FixedRows() > 0 && !cells().isEmpty() && section < cols())
            c = &cells()[0][section];
        else if (o == Qt::Vertical && m_grid->FixedCols() > 0 && section < cells().size() && cols() > 0)
            c = &cells()[section][0];
        if (!c)
            return {};
        switch (role) {
        case Qt::DisplayRole: return c->text;
        case Qt::ForegroundRole:
            return QBrush(VBColorToQColor(c->fore != kNoColor ? c->fore : m_grid->m_foreFixed));
        case Qt::BackgroundRole:
            return QBrush(VBColorToQColor(c->back != kNoColor ? c->back : m_grid->m_backFixed));
        case Qt::FontRole: {
            QFont f = m_grid->font();
            if (c->bold >= 0)
                f.setBold(c->bold);
            if (c->italic >= 0)
                f.setItalic(c->italic);
            if (c->size > 0)
                f.setPointSizeF(c->size);
            return f;
        }
        case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
        }
    }

    // The shown model announces its rows; the view hears of them unless silenced.
    void aboutToInsert(int first, int last)
    {
        if (!silent)
            beginInsertRows({}, first, last);
    }
    void inserted()
    {
        if (!silent)
            endInsertRows();
    }
    void aboutToRemove(int first, int last)
    {
        if (!silent)
            beginRemoveRows({}, first, last);
    }
    void removed()
    {
        if (!silent)
            endRemoveRows();
    }
    // Resets nest badly with the one held open by beginSilence, so while silent this announces
    // nothing; the same holds for the row announcements above.
    void aboutToReshape()
    {
        if (!silent)
            beginResetModel();
    }
    void reshaped()
    {
        if (!silent)
            endResetModel();
    }

    // A cell of row 0 or column 0 may be shown by a header, which listens to headerDataChanged and
    // not to dataChanged, so both are sent.
    void changed(int row, int col)
    {
        if (silent)
            return;
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i);
        if (row == 0 && m_grid->FixedRows() > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
        if (col == 0 && m_grid->FixedCols() > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    }

    void changedAll()
    {
        // Without a row or a column there is no last index to name, and the section numbers below
        // would be -1.
        if (silent || cells().isEmpty() || cols() == 0)
            return;
        Q_EMIT dataChanged(index(0, 0), index(int(cells().size()) - 1, cols() - 1));
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols() - 1);
        Q_EMIT headerDataChanged(Qt::Vertical, 0, int(cells().size()) - 1);
    }

    // Opens a reset and leaves it open until endSilence. Everything the store does in between
    // falls inside that reset, so thousands of writes cost the view one refresh. Each call needs
    // exactly one endSilence; setRedraw and the destructor see to it.
    void beginSilence()
    {
        beginResetModel();
        silent = true;
    }
    void endSilence()
    {
        silent = false;
        endResetModel();
    }
    // The pointer changes inside a reset so that the view drops its rows, columns and indexes of
    // the old store before it reads the new one.
    void rebind(platform::GridModel* s)
    {
        aboutToReshape();
        store = s;
        reshaped();
    }

    // The cells live in the grid model the control shows.
    QVector<QVector<FlexCell>>& cells() const { return store->cellRows(); }
    QVector<int64_t>& rowData() const { return store->rowData(); }
    int& cols() const { return store->colCount(); }
    platform::GridModel* store = nullptr;
    // Cells keep an index into this list, not a pixmap, so entries must not be removed or
    // reordered singly.
    QVector<QPixmap> pictures;
    bool silent = false;

private:
    FlexGrid* m_grid;
};

namespace {

// Values 0 to 8 run down the columns of a 3 by 3 square: the quotient by 3 picks left, centre or
// right, the remainder top, middle or bottom. So 7 gives 7 / 3 = 2, right, and 7 % 3 = 1, middle.
// The general alignment and negative values look at the text instead: "12.5" goes right, "abc"
// left.
Qt::Alignment qtAlignment(int a, const QString& text)
{
    if (a == FlexGrid::flexAlignGeneral || a < 0) {
        bool numeric = false;
        text.trimmed().toDouble(&numeric);
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[std::clamp(a / 3, 0, 2)] | v[a % 3];
}

// Paints a body cell completely by itself, in the order background, picture, text, grid lines,
// focus rectangle; later steps lie over earlier ones. It asks the grid for its properties at paint
// time, so a changed property needs only a repaint.
class FlexDelegate : public QStyledItemDelegate {
public:
    FlexDelegate(FlexGrid* grid, FlexGridModel* model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int r = index.row(), c = index.column();
        if (r >= m_model->cells().size() || c >= m_model->cols())
            return;
        const FlexCell& cell = m_model->cells()[r][c];
        const bool fixed = m_grid->isFixedCell(r, c);
        const bool selected = !fixed && m_grid->isSelectedCell(r, c);
        // The cell's own colour comes first, then the fixed or normal colour of the grid. The
        // selection below replaces both, so a coloured cell loses its colour while it is selected.
        uint32_t back = cell.back != kNoColor ? cell.back : (fixed ? m_grid->BackColorFixed() : m_grid->BackColor());
        uint32_t fore = cell.fore != kNoColor ? cell.fore : (fixed ? m_grid->ForeColorFixed() : m_grid->ForeColor());
        if (selected) {
            back = m_grid->BackColorSel();
            fore = m_grid->ForeColorSel();
        }
        const QRect rect = option.rect;
        p->fillRect(rect, VBColorToQColor(back));
        QRect inner = rect.adjusted(2, 1, -2, -1);
        // With an alignment set, the picture is placed on its own and the text may lie over it.
        // Without one (-1) it stands at the left and pushes the text: a 16 pixel picture moves the
        // text's left edge by 18 pixels.
        if (cell.picture >= 0 && cell.picture < m_model->pictures.size()) {
            const QPixmap& pm = m_model->pictures[cell.picture];
            if (cell.pictureAlign >= 0) {
                const Qt::Alignment a = qtAlignment(cell.pictureAlign, QString());
                const int x = a & Qt::AlignLeft ? inner.left() : a & Qt::AlignRight ? inner.right() - pm.width() : inner.center().x() - pm.width() / 2;
                const int y = a & Qt::AlignTop ? inner.top() : a & Qt::AlignBottom ? inner.bottom() - pm.height() : inner.center().y() - pm.height() / 2;
                p->drawPixmap(x, y, pm);
            } else {
                p->drawPixmap(inner.left(), inner.top() + (inner.height() - pm.height()) / 2, pm);
                inner.setLeft(inner.left() + pm.width() + 2);
            }
        }
        if (!cell.text.isEmpty()) {
            QFont f = m_grid->font();
            if (cell.bold >= 0)
                f.setBold(cell.bold);
            if (cell.italic >= 0)
                f.setItalic(cell.italic);
            if (cell.size > 0)
                f.setPointSizeF(cell.size);
            p->setFont(f);
            p->setPen(VBColorToQColor(fore));
            // The alignment of the cell wins over that of its column. The text goes along because
            // the general alignment depends on whether it reads as a number.
            int align = int(qtAlignment(cell.align >= 0 ? cell.align : m_grid->ColAlignment(c), cell.text));
            if (m_grid->WordWrap())
                align |= Qt::TextWordWrap;
            p->drawText(inner, align, cell.text);
        }
        // Only the right and bottom edges are drawn; the left and top lines belong to the
        // neighbouring cells, so no line comes out double.
        if (m_grid->GridLines() != 0) {
            p->setPen(VBColorToQColor(m_grid->GridColor()));
            p->drawLine(rect.topRight(), rect.bottomRight());
            p->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        // Drawn last and only while the grid has the focus, so it stays visible on a selected
        // cell.
        if (r == m_grid->Row() && c == m_grid->Col() && m_grid->FocusRect() != FlexGrid::flexFocusNone
            && m_grid->hasFocus()) {
            QPen pen(VBColorToQColor(m_grid->ForeColor()));
            pen.setStyle(m_grid->FocusRect() == FlexGrid::flexFocusLight ? Qt::DotLine : Qt::SolidLine);
            pen.setWidth(m_grid->FocusRect() == FlexGrid::flexFocusHeavy ? 2 : 1);
            p->setPen(pen);
            p->drawRect(rect.adjusted(1, 1, -2, -2));
        }
    }

private:
    FlexGrid* m_grid;
    FlexGridModel* m_model;
};



} // namespace

FlexGrid::FlexGrid(QWidget* parent, const QString& name)
    : QTableView(parent), m_ownStore(new platform::GridModel(2, 2, this)), m_model(new FlexGridModel(this, m_ownStore)),
      m_backColor(vbWindowBackground), m_foreColor(vbWindowText), m_backFixed(vbButtonFace), m_foreFixed(vbButtonText),
      m_backSel(vbHighlight), m_foreSel(vbHighlightText), m_backBkg(vbApplicationWorkspace), m_gridColor(0xC0C0C0u)
{
    setObjectName(name);
    setModel(m_model);
    setItemDelegate(new FlexDelegate(this, m_model));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate draws the lines in GridColor; Qt's own would come on top of them.
    setShowGrid(false);
    setWordWrap(false);
    // setTopRow and setLeftCol hand pixel positions to the scroll bars, which is right only in
    // this mode.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Lets a section become as narrow as the stored width asks; with Qt's usual minimum a small
    // ColWidth would be drawn wider than it reads back. The same is done for the rows below.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(64);
    // Presses on a header never reach the grid's mouse handlers, so eventFilter picks them up here
    // and turns them into the grid's events.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // A column dragged wider or narrower by the user is a width of the model.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Sections also resize when the grid applies stored widths. Those changes must not be
        // written back, because rounding to pixels would alter the twips: 100 twips show as 7
        // pixels, which would return as 105.
        if (m_applyingSizes || col >= Cols() || size <= 0 || isColumnHidden(col))
            return;
        const QScopedValueRollback guard(m_applyingSizes, true);
        st()->setColWidth(col, PixelsToTwips(size));
    });
    setBackColorBkg(m_backBkg);
    // The store has to be wired and the per-column settings sized before refreshAll reads them for
    // the first time.
    bindStore();
    syncColumns();
    refreshAll();
}

platform::GridModel* FlexGrid::cellStore() const { return m_model->store; }
platform::GridModel* FlexGrid::st() const { return m_model->store; }

int FlexGrid::FixedRows() const { return st()->FixedRows(); }
int FlexGrid::FixedCols() const { return st()->FixedCols(); }
int FlexGrid::Row() const { return st()->Row(); }
int FlexGrid::Col() const { return st()->Col(); }
int FlexGrid::RowSel() const { return st()->RowSel(); }
int FlexGrid::ColSel() const { return st()->ColSel(); }

// Switches the grid to another store; null goes back to the grid's own one. The order matters:
// drop the old signals, swap inside a reset, connect the new store, then bring columns, headers
// and merges in line with it. The caller keeps ownership of a store passed in.
void FlexGrid::setCellStore(platform::GridModel* store)
{
    if (!store)
        store = m_ownStore;
    if (store == m_model->store)
        return;
    // Otherwise the old store would go on driving a view that no longer shows it, and choosing it
    // again later would connect it twice.
    QObject::disconnect(m_model->store, nullptr, this, nullptr);
    {
        // The reset rebuilds header sections, and their resize signals must not write widths into
        // the new store.
        const QScopedValueRollback guard(m_applyingSizes, true);
        m_model->rebind(store);
    }
    bindStore();
    syncColumns();
    refreshAll();
    viewport()->update();
}

// The view follows the shown model's own changes piece by piece.
void FlexGrid::bindStore()
{
    using M = platform::GridModel;
    M* s = st();
    if (s != m_ownStore)
        connect(s, &QObject::destroyed, this, [this] {
            // The model went first: show an empty one of our own again.
            m_model->store = m_ownStore;
            // The pointer is swapped before the reset starts because destroyed arrives when the
            // model's own data is already gone; nothing may read it from here on.
            m_model->aboutToReshape();
            m_model->reshaped();
            bindStore();
            syncColumns();
            refreshAll();
        });
    // The store announces before and after it changes its rows, and each half is passed on at
    // once, as Qt requires of beginInsertRows and endInsertRows.
    connect(s, &M::rowsAboutToBeInserted, this, [this](int f, int l) { m_model->aboutToInsert(f, l); });
    connect(s, &M::rowsInserted, this, [this](int, int) {
        m_model->inserted();
        rowsShifted();
    });
    connect(s, &M::rowsAboutToBeRemoved, this, [this](int f, int l) { m_model->aboutToRemove(f, l); });
    connect(s, &M::rowsRemoved, this, [this](int, int) {
        m_model->removed();
        rowsShifted();
    });
    connect(s, &M::colsAboutToChange, this, [this] {
        // Held from before the column change until after the reset, so that sections created or
        // resized in between do not write their sizes to the store. A scoped guard cannot do this,
        // since the span runs over two signals.
        m_applyingSizes = true;
        m_model->aboutToReshape();
    });
    connect(s, &M::colsChanged, this, [this] {
        m_model->reshaped();
        m_applyingSizes = false;
        syncColumns();
        refreshAll();
    });
    connect(s, &M::cellChanged, this, [this](int r, int c) {
        m_model->changed(r, c);
        scheduleMerges();
    });
    connect(s, &M::allCellsChanged, this, [this] {
        m_model->changedAll();
        scheduleMerges();
    });
    connect(s, &M::colWidthChanged, this, [this](int c) { applyColWidth(c); });
    connect(s, &M::rowHeightChanged, this, [this](int r) { applyRowHeight(r); });
    connect(s, &M::fixedChanged, this, [this] {
        applyHeaders();
        viewport()->update();
    });
    connect(s, &M::LeaveCell, this, [this] { Q_EMIT LeaveCell(); });
    // EnterCell goes out before RowColChange. A handler of either already reads the new Row and
    // Col from the store.
    connect(s, &M::RowColChange, this, [this] {
        if (m_redraw)
            viewport()->update();
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    });
    connect(s, &M::SelChange, this, [this] {
        if (m_redraw)
            viewport()->update();
        Q_EMIT SelChange();
    });
}

// The control's own column settings follow the model's column count.
void FlexGrid::syncColumns()
{
    // New columns start with the general alignment and data 0; settings of columns cut off are
    // lost, even if the count grows again later.
    const int n = Cols();
    m_colAlign.resize(n, flexAlignGeneral);
    m_colData.resize(n, 0);
}

// Hidden rows and spans are tied to row numbers, so after an insert or removal they may sit on the
// wrong rows. Without merging the costly pass over the cells is spared.
void FlexGrid::rowsShifted()
{
    if (!m_redraw)
        return;
    applyHeaders();
    if (m_mergeCells != flexMergeNever)
        applyMerges();
}

FlexGrid::~FlexGrid()
{
    // The store can outlive the grid, and its signals must not reach a grid that is being taken
    // down.
    QObject::disconnect(m_model->store, nullptr, this, nullptr);
    // A grid left with Redraw off (a fill that failed) still ends its model's reset.
    if (!m_redraw)
        m_model->endSilence();
}

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        RaiseControlError(errSubscript, objectName());
}

int FlexGrid::Rows() const { return int(m_model->cells().size()); }
int FlexGrid::Cols() const { return m_model->cols(); }

// The fixed rows have to fit: with 2 fixed rows, setRows(1) raises 380 and setRows(2) passes. The
// view is not touched here; it follows the signals the store sends.
void FlexGrid::setRows(int n)
{
    if (n < 0 || n < FixedRows())
        RaiseControlError(errInvalidProperty, objectName());
    st()->setRows(n);
}

void FlexGrid::setCols(int n)
{
    if (n < 0 || n < FixedCols())
        RaiseControlError(errInvalidProperty, objectName());
    st()->setCols(n);
}

void FlexGrid::setFixedRows(int n)
{
    // At least one row must stay unfixed, so 3 rows allow at most 2 fixed ones. The max with 1
    // lets an empty grid still accept 0.
    if (n < 0 || n >= std::max(1, Rows()))
        RaiseControlError(errInvalidProperty, objectName());
    st()->setFixedRows(n);
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n >= std::max(1, Cols()))
        RaiseControlError(errInvalidProperty, objectName());
    st()->setFixedCols(n);
}

// Hands row 0 and column 0 to the Qt headers when they are fixed, and hides them in the body so
// that they do not appear twice. Further fixed rows and columns stay in the body, where the
// delegate gives them the fixed colours. It must run after every change of the fixed counts, of
// the first sizes or of the row numbering.
void FlexGrid::applyHeaders()
{
    if (!m_redraw)
        return;
    const QScopedValueRollback guard(m_applyingSizes, true);
    auto* h = horizontalHeader();
    auto* v = verticalHeader();
    h->setVisible(FixedRows() > 0 && Rows() > 0);
    // Row 1 is visited as well: a hidden row 0 that an insert pushed down to 1 has to be shown
    // again.
    for (int r = 0; r < std::min(2, Rows()); ++r)
        setRowHidden(r, r == 0 && FixedRows() > 0);
    // A negative height means none was set, so the default section height is used; 300 twips would
    // give 20 pixels.
    if (FixedRows() > 0)
        h->setFixedHeight(st()->RowHeight(0) >= 0 ? TwipsToPixels(st()->RowHeight(0)) : v->defaultSectionSize());
    // A fixed first column of width 0 is hidden on purpose, so it gets no header either.
    const bool rowHeader = FixedCols() > 0 && Cols() > 0 && ColWidth(0) != 0;
    v->setVisible(rowHeader);
    if (Cols() > 0)
        setColumnHidden(0, FixedCols() > 0 || ColWidth(0) == 0);
    if (rowHeader)
        v->setFixedWidth(TwipsToPixels(ColWidth(0)));
}

void FlexGrid::applyColWidth(int col)
{
    if (!m_redraw || col >= Cols())
        return;
    // A fixed column 0 is the vertical header, whose width is set by applyHeaders and not by a
    // section of the body.
    if (col == 0 && FixedCols() > 0) {
        applyHeaders();
        return;
    }
    const QScopedValueRollback guard(m_applyingSizes, true);
    const int w = st()->ColWidth(col);
    // Width 0 hides the column instead of resizing it to nothing. A width above 0 shows it again
    // first, then sets its size.
    setColumnHidden(col, w == 0);
    if (w > 0)
        horizontalHeader()->resizeSection(col, TwipsToPixels(w));
}

void FlexGrid::applyRowHeight(int row)
{
    if (!m_redraw || row >= Rows())
        return;
    if (row == 0 && FixedRows() > 0) {
        applyHeaders();
        return;
    }
    const int h = st()->RowHeight(row);
    // A negative height returns the row to the default; otherwise twips become pixels, so 450
    // gives 30.
    verticalHeader()->resizeSection(row, h < 0 ? verticalHeader()->defaultSectionSize() : TwipsToPixels(h));
}

// Applies all stored sizes at once, after a change that may have reset the header sections. Column
// 0 keeps the hidden state from applyHeaders when it is fixed, which is why refreshAll calls that
// one first. Rows without a height of their own keep the section size they have.
void FlexGrid::applySizes()
{
    const QScopedValueRollback guard(m_applyingSizes, true);
    for (int c = 0; c < Cols(); ++c) {
        const int w = st()->ColWidth(c);
        if (c > 0 || FixedCols() == 0)
            setColumnHidden(c, w == 0);
        if (w > 0)
            horizontalHeader()->resizeSection(c, TwipsToPixels(w));
    }
    for (int r = 0; r < Rows(); ++r)
        if (st()->RowHeight(r) >= 0)
            verticalHeader()->resizeSection(r, TwipsToPixels(st()->RowHeight(r)));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_model->cells()[row][col].text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    st()->setTextMatrix(row, col, text);
}

void FlexGrid::scheduleMerges()
{
    // Texts written one by one merge once, when the writing is done.
    if (m_mergeCells == flexMergeNever || !m_redraw || m_mergePending)
        return;
    // The flag keeps at most one pass in the event queue: filling 1000 cells in a loop ends in one
    // applyMerges. The pass tests Redraw again because it may have been switched off while
    // waiting.
    m_mergePending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_mergePending = false;
        if (m_redraw)
            applyMerges();
    }, Qt::QueuedConnection);
}

// The common path of the Cell... setters. With the repeating fill style the change goes to every
// cell between Row, Col and RowSel, ColSel, in whichever direction they were chosen; otherwise to
// the current cell alone. Raises 381 when there is no current cell inside the grid.
template <class F> void FlexGrid::forTargetCells(F&& f)
{
    checkCell(Row(), Col());
    if (m_fillStyle == flexFillRepeat) {
        const int r0 = std::min(Row(), RowSel()), r1 = std::max(Row(), RowSel());
        const int c0 = std::min(Col(), ColSel()), c1 = std::max(Col(), ColSel());
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                f(m_model->cells()[r][c]);
                // The lambda changed the cell behind the store's back, so the store is told
                // afterwards, cell by cell; without this the view would not learn of the change.
                st()->cellTouched(r, c);
            }
    } else {
        f(m_model->cells()[Row()][Col()]);
        st()->cellTouched(Row(), Col());
    }
}

void FlexGrid::setText(const QString& text) { forTargetCells([&](FlexCell& c) { c.text = text; }); }

// Cells are parted by tabs and rows by a carriage return, with none at the end: a 2 by 2 selection
// gives "a", tab, "b", return, "c", tab, "d". The corners may be chosen in any order.
QString FlexGrid::Clip() const
{
    QStringList lines;
    for (int r = std::min(Row(), RowSel()); r <= std::max(Row(), RowSel()); ++r) {
        QStringList cells;
        for (int c = std::min(Col(), ColSel()); c <= std::max(Col(), ColSel()); ++c)
            cells << m_model->cells()[r][c].text;
        lines << cells.join(u'\t');
    }
    return lines.join(u'\r');
}

// The model raises LeaveCell, RowColChange and SelChange; the grid passes them on.
void FlexGrid::setCurrent(int row, int col, int rowSel, int colSel) { st()->setCurrent(row, col, rowSel, colSel); }

// Moving the row collapses the selection to the new cell: with a selection from row 2 to 5,
// setRow(7) leaves Row and RowSel at 7. Only selection by column keeps its ColSel.
void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errInvalidRow, objectName());
    setCurrent(row, Col(), row, m_selMode == flexSelectionByColumn ? ColSel() : Col());
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errInvalidCol, objectName());
    setCurrent(Row(), col, Row(), col);
}

// Moves only the far corner of the selection; Row and Col stay as its anchor.
void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errInvalidRow, objectName());
    setCurrent(Row(), Col(), row, ColSel());
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errInvalidCol, objectName());
    setCurrent(Row(), Col(), RowSel(), col);
}

// Decides the highlight for the delegate. The mode matters: by row, a cell is selected wherever
// its row lies in the range, whatever its column; by column the other way round; else it must lie
// in both ranges. The range ends are ordered first because RowSel may be above Row.
bool FlexGrid::isSelectedCell(int row, int col) const
{
    if (m_highLight == flexHighlightNever || (m_highLight == flexHighlightWithFocus && !hasFocus()))
        return false;
    const bool inRows = row >= std::min(Row(), RowSel()) && row <= std::max(Row(), RowSel());
    const bool inCols = col >= std::min(Col(), ColSel()) && col <= std::max(Col(), ColSel());
    if (row == Row() && col == Col() && Row() == RowSel() && Col() == ColSel())
        return false;   // a single current cell shows only its focus rectangle
    if (m_selMode == flexSelectionByRow)
        return inRows;
    if (m_selMode == flexSelectionByColumn)
        return inCols;
    return inRows && inCols;
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errSubscript, objectName());
    return st()->ColWidth(col);
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errSubscript, objectName());
    st()->setColWidth(col, twips);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errSubscript, objectName());
    const int h = st()->RowHeight(row);
    // The store's negative "not set" is answered with the height really shown, in twips: a default
    // section of 20 pixels reads as 300.
    return h >= 0 ? h : PixelsToTwips(verticalHeader()->defaultSectionSize());
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errSubscript, objectName());
    st()->setRowHeight(row, twips);
}

// Tolerates a column out of range, which reads as general alignment; the delegate calls this for
// each text it paints.
int FlexGrid::ColAlignment(int col) const { return m_colAlign.value(col, flexAlignGeneral); }

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCell(0, col);
    // Column alignments belong to this control and not to the store, so two grids showing one
    // store can differ in them.
    m_colAlign[col] = alignment;
    if (m_redraw)
        viewport()->update();
}

int64_t FlexGrid::RowData(int row) const
{
    checkCell(row, 0);
    return m_model->rowData()[row];
}

void FlexGrid::setRowData(int row, int64_t value)
{
    checkCell(row, 0);
    // Kept as a 32-bit value although the parameter is wider, so larger numbers do not read back
    // unchanged.
    m_model->rowData()[row] = int32_t(value);
}

int64_t FlexGrid::ColData(int col) const
{
    checkCell(0, col);
    return m_colData[col];
}

void FlexGrid::setColData(int col, int64_t value)
{
    checkCell(0, col);
    m_colData[col] = int32_t(value);
}

uint32_t FlexGrid::CellForeColor() const
{
    checkCell(Row(), Col());
    const uint32_t c = m_model->cells()[Row()][Col()].fore;
    return c == kNoColor ? 0 : c;   // the runtime reads 0 for "the default"
}
void FlexGrid::setCellForeColor(uint32_t color) { forTargetCells([&](FlexCell& c) { c.fore = color; }); }
uint32_t FlexGrid::CellBackColor() const
{
    checkCell(Row(), Col());
    const uint32_t c = m_model->cells()[Row()][Col()].back;
    return c == kNoColor ? 0 : c;
}
void FlexGrid::setCellBackColor(uint32_t color) { forTargetCells([&](FlexCell& c) { c.back = color; }); }
bool FlexGrid::CellFontBold() const
{
    // The Cell... getters read the current cell only, also when a range is selected and the fill
    // style repeats.
    checkCell(Row(), Col());
    const int8_t b = m_model->cells()[Row()][Col()].bold;
    // Three states in one small number: negative follows the grid's font, 0 is off, 1 is on.
    // Setting False therefore differs from never having set anything once the grid's font is bold.
    return b < 0 ? font().bold() : b != 0;
}
void FlexGrid::setCellFontBold(bool bold) { forTargetCells([&](FlexCell& c) { c.bold = bold ? 1 : 0; }); }
bool FlexGrid::CellFontItalic() const
{
    checkCell(Row(), Col());
    const int8_t i = m_model->cells()[Row()][Col()].italic;
    return i < 0 ? font().italic() : i != 0;
}
void FlexGrid::setCellFontItalic(bool italic) { forTargetCells([&](FlexCell& c) { c.italic = italic ? 1 : 0; }); }
double FlexGrid::CellFontSize() const
{
    checkCell(Row(), Col());
    const float s = m_model->cells()[Row()][Col()].size;
    // A size of 0 or less stands for the grid's font size.
    return s > 0 ? s : font().pointSizeF();
}
void FlexGrid::setCellFontSize(double points) { forTargetCells([&](FlexCell& c) { c.size = float(points); }); }
int FlexGrid::CellAlignment() const
{
    checkCell(Row(), Col());
    const int8_t a = m_model->cells()[Row()][Col()].align;
    return a < 0 ? ColAlignment(Col()) : a;
}
void FlexGrid::setCellAlignment(int alignment)
{
    // The clamp keeps the value inside the cell's 8-bit field and away from negatives, which mean
    // "as the column".
    forTargetCells([&](FlexCell& c) { c.align = int8_t(std::clamp(alignment, 0, 9)); });
}
QPixmap FlexGrid::CellPicture() const
{
    checkCell(Row(), Col());
    const int p = m_model->cells()[Row()][Col()].picture;
    return p >= 0 ? m_model->pictures.value(p) : QPixmap();
}
void FlexGrid::setCellPicture(const QPixmap& picture)
{
    // A null pixmap stores -1, which takes the picture away. Any other is appended once and its
    // index shared by all the target cells, so a repeated fill of 50 cells adds a single entry.
    int index = -1;
    if (!picture.isNull()) {
        m_model->pictures << picture;
        index = int(m_model->pictures.size()) - 1;
    }
    forTargetCells([&](FlexCell& c) { c.picture = index; });
}

int FlexGrid::CellPictureAlignment() const
{
    checkCell(Row(), Col());
    return m_model->cells()[Row()][Col()].pictureAlign;
}
void FlexGrid::setCellPictureAlignment(int alignment)
{
    // -1 is allowed here: it restores the layout with the picture at the left and the text beside
    // it.
    forTargetCells([&](FlexCell& c) { c.pictureAlign = int8_t(std::clamp(alignment, -1, 8)); });
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // A negative index appends. An index equal to Rows() does the same, so with 5 rows the
    // accepted positions are 0 to 5.
    const int at = index < 0 ? Rows() : index;
    if (at > Rows())
        RaiseControlError(errSubscript, objectName());
    st()->AddItem(item, at);
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        RaiseControlError(errSubscript, objectName());
    // One unfixed row must remain. With 2 rows, 1 of them fixed, removing row 1 raises 30015; with
    // 3 rows it passes.
    if (Rows() <= FixedRows() + 1 && index >= FixedRows())
        vb::Raise(30015, objectName(), QStringLiteral("Cannot remove last non-fixed row"));
    st()->RemoveItem(index);
}

void FlexGrid::Clear()
{
    m_model->pictures.clear();
    st()->Clear();
}

void FlexGrid::setMergeCells(int mode)
{
    m_mergeCells = mode;
    if (m_redraw)
        applyMerges();
}

// The mark is remembered even while MergeCells is off or Redraw is off, and takes effect when
// applyMerges next runs with merging on.
void FlexGrid::setMergeRow(int row, bool merge)
{
    m_mergeRows[row] = merge;
    if (m_redraw)
        applyMerges();
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    m_mergeCols[col] = merge;
    if (m_redraw)
        applyMerges();
}

// Rebuilds all spans from the texts, since one changed text can split or join several. Only
// neighbours with equal, non-empty texts merge, and a row or column takes part only when marked.
// Rows are done first and win over columns where both would apply.
void FlexGrid::applyMerges()
{
    clearSpans();
    if (m_mergeCells == flexMergeNever)
        return;
    const auto& cells = m_model->cells();
    const bool restrictRows = m_mergeCells == flexMergeRestrictRows || m_mergeCells == flexMergeRestrictAll;
    const bool restrictCols = m_mergeCells == flexMergeRestrictColumns || m_mergeCells == flexMergeRestrictAll;
    // Rows first: equal neighbours across the columns of a merging row.
    QVector<QVector<bool>> spanned(Rows(), QVector<bool>(Cols(), false));
    for (int r = 0; r < Rows(); ++r) {
        if (!m_mergeRows.value(r))
            continue;
        for (int c = 0; c < Cols();) {
            int end = c + 1;
            // In a restricted mode the cells above must match too: "A A" under "X Y" stays apart,
            // under "X X" it merges. Row 0 has nothing above it and is not held back.
            while (end < Cols() && !cells[r][c].text.isEmpty() && cells[r][end].text == cells[r][c].text
                   && (!restrictRows || r == 0 || cells[r - 1][end].text == cells[r - 1][c].text))
                ++end;
            if (end - c > 1) {
                setSpan(r, c, 1, end - c);
                // The column pass must stay clear of these cells, or two spans would overlap.
                for (int k = c; k < end; ++k)
                    spanned[r][k] = true;
            }
            c = end;
        }
    }
    // Then columns: equal neighbours down a merging column, where no row span stands.
    for (int c = 0; c < Cols(); ++c) {
        if (!m_mergeCols.value(c))
            continue;
        for (int r = 0; r < Rows();) {
            int end = r + 1;
            // The same rule turned by 90 degrees: restricted, the left neighbours must be equal as
            // well. The run also stops at a cell that a row span has taken.
            while (end < Rows() && !spanned[r][c] && !spanned[end][c] && !cells[r][c].text.isEmpty()
                   && cells[end][c].text == cells[r][c].text
                   && (!restrictCols || c == 0 || cells[end][c - 1].text == cells[r][c - 1].text))
                ++end;
            if (end - r > 1)
                setSpan(r, c, end - r, 1);
            r = end;
        }
    }
}

void FlexGrid::setSelectionMode(int mode)
{
    // Choosing selection by row stretches the present selection to the last column at once,
    // without waiting for the next click.
    m_selMode = mode;
    if (mode == flexSelectionByRow && Cols() > 0 && Row() >= 0)
        setCurrent(Row(), Col(), RowSel(), Cols() - 1);
    if (m_redraw)
        viewport()->update();
}

// Sorts rows by the columns from Col to ColSel, the leftmost being the main key. It works in three
// steps: read the keys, sort a list of row numbers, then move the rows. Fixed rows are never
// moved. Rows equal in every key keep their order.
void FlexGrid::setSort(int how)
{
    if (how == flexSortNone || Rows() == 0)
        return;
    // Rows Row to RowSel; with a single row chosen, every non-fixed row.
    int r0 = std::min(Row(), RowSel()), r1 = std::max(Row(), RowSel());
    if (r0 == r1) {
        r0 = FixedRows();
        r1 = Rows() - 1;
    }
    const int c0 = std::min(Col(), ColSel()), c1 = std::max(Col(), ColSel());
    // The chosen range lies wholly in the fixed rows, or the grid has no others, so there is
    // nothing to sort.
    if (r1 < FixedRows())
        return;
    const int first = std::max(r0, FixedRows());
    auto& cells = m_model->cells();
    const bool descending = how == flexSortGenericDescending || how == flexSortNumericDescending
                            || how == flexSortStringNoCaseDescending || how == flexSortStringDescending;
    const bool numeric = how == flexSortNumericAscending || how == flexSortNumericDescending;
    const bool generic = how == flexSortGenericAscending || how == flexSortGenericDescending;
    const Qt::CaseSensitivity cs =
        how == flexSortStringAscending || how == flexSortStringDescending ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each key is read once: the number of a numeric sort (Val), and for the generic
    // sort whether the text is a number at all.
    const int keys = c1 - c0 + 1;
    const int count = r1 - first + 1;
    // One flat table, a row's keys side by side. With 2 keys, the second key of the third sorted
    // row is at 2 * 2 + 1 = 5.
    QVector<double> values(count * keys, 0.0);
    QVector<char> isNumber(count * keys, 0);
    if (numeric || generic)
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < keys; ++k) {
                const QString& t = cells[first + i][c0 + k].text;
                if (numeric) {
                    values[i * keys + k] = vb::Val(t);
                } else {
                    bool ok = false;
                    values[i * keys + k] = t.trimmed().toDouble(&ok);
                    isNumber[i * keys + k] = ok;
                }
            }
    auto compare = [&](int a, int b, int k) -> int {
        // a and b are row numbers of the grid; taking off the first sorted row gives their place
        // in the key tables.
        const int ia = (a - first) * keys + k, ib = (b - first) * keys + k;
        if (numeric || (generic && isNumber[ia] && isNumber[ib])) {
            const double x = values[ia], y = values[ib];
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // Descending order reverses this as well, so the texts then come before the numbers.
        if (generic && isNumber[ia] != isNumber[ib])
            return isNumber[ia] ? -1 : 1;   // numbers before texts
        return QString::compare(cells[a][c0 + k].text, cells[b][c0 + k].text, cs);
    };
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // The handler compares by row number. This works because no row moves until the sort is
        // finished, so a and b name the same rows throughout.
        if (how == flexSortCustom) {
            int cmp = 0;
            Q_EMIT Compare(a, b, cmp);
            return cmp < 0;
        }
        for (int k = 0; k < keys; ++k) {
            const int d = compare(a, b, k);
            // The first key that differs decides. Descending turns the test round instead of
            // reversing the result, which keeps equal rows in their order.
            if (d != 0)
                return descending ? d > 0 : d < 0;
        }
        return false;
    });
    // The rows are taken out first and put back afterwards; written directly into place, one would
    // overwrite another that is still needed. RowData travels with its row.
    QVector<QVector<FlexCell>> sorted;
    QVector<int64_t> data;
    sorted.reserve(order.size());
    for (int i : order) {
        sorted << std::move(cells[i]);
        data << m_model->rowData()[i];
    }
    for (int i = 0; i < order.size(); ++i) {
        cells[first + i] = std::move(sorted[i]);
        m_model->rowData()[first + i] = data[i];
    }
    m_model->changedAll();
    if (m_redraw)
        applyMerges();
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    // rowAt gives -1 when no row lies at the top edge; the first unfixed row is answered then.
    return std::max(FixedRows(), r < 0 ? FixedRows() : r);
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errInvalidRow, objectName());
    // Positions are counted in pixels from the first section, which fits the scroll bar in pixel
    // mode. Near the end the bar's range stops the view before the row reaches the top.
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(std::max(row, FixedRows())));
}

int FlexGrid::LeftCol() const
{
    const int c = columnAt(0);
    return std::max(FixedCols(), c < 0 ? FixedCols() : c);
}

void FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errInvalidCol, objectName());
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(std::max(col, FixedCols())));
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows())
        RaiseControlError(errSubscript, objectName());
    if (row < FixedRows())
        return true;
    if (isRowHidden(row))
        return false;
    const int y = rowViewportPosition(row);
    // A partly visible row counts: 20 pixels high at -10 it ends at 10 and is visible, at -20 it
    // ends at 0 and is not.
    return y + rowHeight(row) > 0 && y < viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= Cols())
        RaiseControlError(errSubscript, objectName());
    if (col < FixedCols())
        return ColWidth(col) > 0;
    if (isColumnHidden(col))
        return false;
    const int x = columnViewportPosition(col);
    return x + columnWidth(col) > 0 && x < viewport()->width();
}

// Off stops painting and opens the model's silence; on closes it and rebuilds the view once.
// Repeating the present value does nothing, so the begin and end of the reset stay paired. It is
// no counter: a single True ends any number of False calls.
void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on) {
        // The view hears nothing until Redraw is on again.
        viewport()->setUpdatesEnabled(false);
        m_model->beginSilence();
        return;
    }
    {
        // Ending the reset makes the headers lay out their sections anew, and those sizes must not
        // overwrite the widths in the store.
        const QScopedValueRollback guard(m_applyingSizes, true);
        m_model->endSilence();
    }
    // Sizes, hidden columns and merges set meanwhile were only stored; they reach the view here,
    // before painting is allowed again.
    refreshAll();
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

// Headers first, then sizes, then spans: applySizes relies on the hidden state of column 0 from
// applyHeaders. While Redraw is off nothing is done, as setRedraw calls this again.
void FlexGrid::refreshAll()
{
    if (!m_redraw)
        return;
    applyHeaders();
    applySizes();
    applyMerges();
}

// The cell's place in pixels of the whole control, not of the viewport. A fixed row 0 or column 0
// is hidden in the body, so its place and size come from the header showing it; the others add the
// viewport's offset inside the control.
QRect FlexGrid::cellRect(int row, int col) const
{
    const QPoint origin = viewport()->geometry().topLeft();
    int x = 0, y = 0, w = 0, h = 0;
    if (row == 0 && FixedRows() > 0) {
        y = horizontalHeader()->geometry().top();
        h = horizontalHeader()->height();
    } else {
        y = origin.y() + rowViewportPosition(row);
        h = rowHeight(row);
    }
    if (col == 0 && FixedCols() > 0) {
        x = verticalHeader()->geometry().left();
        w = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    } else {
        x = origin.x() + columnViewportPosition(col);
        w = columnWidth(col);
    }
    return {x, y, w, h};
}

int FlexGrid::CellLeft() const { return PixelsToTwips(cellRect(Row(), Col()).left()); }
int FlexGrid::CellTop() const { return PixelsToTwips(cellRect(Row(), Col()).top()); }
int FlexGrid::CellWidth() const { return PixelsToTwips(cellRect(Row(), Col()).width()); }
int FlexGrid::CellHeight() const { return PixelsToTwips(cellRect(Row(), Col()).height()); }
int FlexGrid::RowPos(int row) const { return PixelsToTwips(cellRect(row, std::max(FixedCols(), 0)).top()); }
int FlexGrid::ColPos(int col) const { return PixelsToTwips(cellRect(std::max(FixedRows(), 0), col).left()); }

static void setViewportColor(QWidget* w, uint32_t c)
{
    QPalette p = w->palette();
    // The delegate fills each cell itself, so this colour shows only in the area beyond the last
    // row and column.
    p.setColor(QPalette::Base, VBColorToQColor(c));
    w->setPalette(p);
}

void FlexGrid::setBackColor(uint32_t c) { m_backColor = c; viewport()->update(); }
void FlexGrid::setForeColor(uint32_t c) { m_foreColor = c; viewport()->update(); }
// Repainting the viewport would miss the headers, which show the fixed colours too; changedAll
// reaches both.
void FlexGrid::setBackColorFixed(uint32_t c) { m_backFixed = c; m_model->changedAll(); }
void FlexGrid::setForeColorFixed(uint32_t c) { m_foreFixed = c; m_model->changedAll(); }
void FlexGrid::setBackColorSel(uint32_t c) { m_backSel = c; viewport()->update(); }
void FlexGrid::setForeColorSel(uint32_t c) { m_foreSel = c; viewport()->update(); }
void FlexGrid::setBackColorBkg(uint32_t c) { m_backBkg = c; setViewportColor(this, c); }
void FlexGrid::setGridColor(uint32_t c) { m_gridColor = c; viewport()->update(); }
void FlexGrid::setGridLines(int style) { m_gridLines = style; viewport()->update(); }
void FlexGrid::setHighLight(int mode) { m_highLight = mode; viewport()->update(); }
void FlexGrid::setFocusRect(int mode) { m_focusRect = mode; viewport()->update(); }
void FlexGrid::setWordWrap(bool on) { m_wordWrap = on; viewport()->update(); }
void FlexGrid::setBorderStyle(int style)
{
    m_border = style;
    setFrameShape(style ? QFrame::StyledPanel : QFrame::NoFrame);
}
void FlexGrid::setAppearance(int appearance)
{
    m_appearance = appearance;
    setFrameShadow(appearance ? QFrame::Sunken : QFrame::Plain);
}

void FlexGrid::setScrollBars(int bars)
{
    m_scrollBars = bars;
    // Bit 1 allows the horizontal bar and bit 2 the vertical one, so 3 allows both and 0 none. An
    // allowed bar still shows only when needed.
    setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
void FlexGrid::setOLEDropMode(int mode)
{
    m_dropMode = mode;
    setAcceptDrops(mode != 0);
    viewport()->setAcceptDrops(mode != 0);
}

// ---- Input ---------------------------------------------------------------------

void FlexGrid::updateMouseCell(const QPoint& pos)
{
    int r = rowAt(pos.y());
    int c = columnAt(pos.x());
    if (r < 0)
        r = pos.y() < 0 ? 0 : Rows() - 1;
    if (c < 0)
        c = pos.x() < 0 ? 0 : Cols() - 1;
    m_mouseRow = std::max(0, r);
    m_mouseCol = std::max(0, c);
}

// A header stands for row 0 or column 0, so only the other coordinate is looked up; past the last
// section the last one is taken.
void FlexGrid::updateMouseCellFromHeader(QObject* header, const QPoint& pos)
{
    if (header == horizontalHeader()->viewport()) {
        m_mouseRow = 0;
        const int c = horizontalHeader()->logicalIndexAt(pos.x());
        m_mouseCol = c < 0 ? Cols() - 1 : c;
    } else {
        m_mouseCol = 0;
        const int r = verticalHeader()->logicalIndexAt(pos.y());
        m_mouseRow = r < 0 ? Rows() - 1 : r;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    updateMouseCell(e->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const VBMouseArgs m = VBMouse(e, gp);
    // The mouse cell is set before the event goes out so that a handler can already ask for it.
    // The current cell moves only afterwards, so the handler still sees the old Row and Col.
    Q_EMIT MouseDown(m.button, m.shift, m.x, m.y);
    // Only the left button on an unfixed cell moves the selection. With Shift the current cell
    // stays as the anchor and just the far corner moves; by row, that corner is the last column.
    if (e->button() == Qt::LeftButton && m_mouseRow >= FixedRows() && m_mouseCol >= FixedCols()) {
        m_dragging = true;
        if (e->modifiers() & Qt::ShiftModifier)
            setCurrent(Row(), Col(), m_mouseRow, m_selMode == flexSelectionByRow ? Cols() - 1 : m_mouseCol);
        else
            setCurrent(m_mouseRow, m_mouseCol, m_mouseRow, m_selMode == flexSelectionByRow ? Cols() - 1 : m_mouseCol);
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    updateMouseCell(e->position().toPoint());
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const VBMouseArgs m = VBMouse(e, gp);
    Q_EMIT MouseMove(m.button, m.shift, m.x, m.y);
    // Row and Col stay where the drag began. Over fixed cells the selection keeps its last extent.
    if (m_dragging && (e->buttons() & Qt::LeftButton) && m_mouseRow >= FixedRows() && m_mouseCol >= FixedCols())
        setCurrent(Row(), Col(), m_mouseRow, m_selMode == flexSelectionByRow ? Cols() - 1 : m_mouseCol);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    updateMouseCell(e->position().toPoint());
    m_dragging = false;
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    const VBMouseArgs m = VBMouse(e, gp);
    Q_EMIT MouseUp(m.button, m.shift, m.x, m.y);
    if (e->button() == Qt::LeftButton)
        Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    updateMouseCell(e->position().toPoint());
    Q_EMIT DblClick();
}

// Gives the two headers the grid's mouse events, with positions measured in the whole control.
// Answering true keeps an event from the header, false lets the header handle it too.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != horizontalHeader()->viewport() && watched != verticalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    const auto t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick
        && t != QEvent::MouseMove)
        return QTableView::eventFilter(watched, event);
    auto* e = static_cast<QMouseEvent*>(event);
    // Resizing a column by its edge stays the header's own business.
    if (watched == horizontalHeader()->viewport() && horizontalHeader()->cursor().shape() == Qt::SplitHCursor
        && t != QEvent::MouseButtonDblClick)
        return false;
    updateMouseCellFromHeader(watched, e->position().toPoint());
    const QPoint gp = static_cast<QWidget*>(watched)->mapTo(this, e->position().toPoint());
    const VBMouseArgs m = VBMouse(e, gp);
    switch (t) {
    case QEvent::MouseButtonPress:
        setFocus(Qt::MouseFocusReason);
        Q_EMIT MouseDown(m.button, m.shift, m.x, m.y);
        // A press on a column heading selects that column's unfixed rows, and one on a row heading
        // that row's unfixed columns. It needs at least one unfixed row and column, else the
        // ranges would be reversed.
        if (e->button() == Qt::LeftButton && m_bigSelection && Rows() > FixedRows() && Cols() > FixedCols()) {
            if (watched == horizontalHeader()->viewport() && m_mouseCol >= FixedCols())
                setCurrent(FixedRows(), m_mouseCol, Rows() - 1, m_mouseCol);
            else if (watched == verticalHeader()->viewport() && m_mouseRow >= FixedRows())
                setCurrent(m_mouseRow, FixedCols(), m_mouseRow, Cols() - 1);
        }
        return true;
    case QEvent::MouseButtonRelease:
        Q_EMIT MouseUp(m.button, m.shift, m.x, m.y);
        if (e->button() == Qt::LeftButton)
            Q_EMIT Click();
        return true;
    case QEvent::MouseButtonDblClick: Q_EMIT DblClick(); return true;
    // The header must see the moves as well: it switches to the resize cursor by them, and the
    // test above depends on that cursor.
    default: Q_EMIT MouseMove(m.button, m.shift, m.x, m.y); return false;
    }
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyDown(code, shift);
    // A code of 0 ends the handling here: neither movement nor KeyPress follows.
    if (code == 0)
        return;
    // A page is as many default rows as fit the viewport: 300 pixels at 20 each give 15. It is at
    // least 1, so a very low grid still moves.
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
    int r = Row(), c = Col();
    // Codes 38 and 40 step by a row, 37 and 39 by a column, 33 and 34 by a page, 36 and 35 go to
    // the first unfixed and the last column. Each target is held within the unfixed cells.
    switch (code) {
    case 38: r = std::max(FixedRows(), Row() - 1); break;
    case 40: r = std::min(Rows() - 1, Row() + 1); break;
    case 37: c = std::max(FixedCols(), Col() - 1); break;
    case 39: c = std::min(Cols() - 1, Col() + 1); break;
    case 33: r = std::max(FixedRows(), Row() - page); break;
    case 34: r = std::min(Rows() - 1, Row() + page); break;
    case 36: c = FixedCols(); break;
    case 35: c = Cols() - 1; break;
    default: {
        const QString text = e->text();
        // KeyPress is raised only for keys that yield a character, plus Enter, Escape and
        // Backspace; function keys stop at KeyDown.
        if (!text.isEmpty() && (text[0].isPrint() || code == 13 || code == 27 || text[0] == u'\b')) {
            int ascii = vb::CharToCp1252(text[0]);
            Q_EMIT KeyPress(ascii);
        }
        return;
    }
    }
    // Without rows or columns the last index is -1, and there is no cell to go to.
    if (r < 0 || c < 0)
        return;
    if (shift & 1)
        setCurrent(Row(), Col(), r, m_selMode == flexSelectionByRow ? Cols() - 1 : c);
    else
        setCurrent(r, c, r, m_selMode == flexSelectionByRow ? Cols() - 1 : c);
    scrollTo(m_model->index(std::max(r, 0), std::max(c, 0)));
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyUp(code, shift);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    Q_EMIT LostFocus();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    // The base class moves the view first, so a Scroll handler reads the new TopRow and LeftCol.
    QTableView::scrollContentsBy(dx, dy);
    Q_EMIT Scroll();
}

void FlexGrid::dragEnterEvent(QDragEnterEvent* e)
{
    if (m_dropMode && (e->mimeData()->hasText() || e->mimeData()->hasUrls()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void FlexGrid::dragMoveEvent(QDragMoveEvent* e)
{
    if (m_dropMode) {
        // Keeps the mouse cell under the pointer during the drag, so it can be asked for before
        // the drop.
        updateMouseCell(e->position().toPoint());
        e->acceptProposedAction();
    } else {
        e->ignore();
    }
}

void FlexGrid::dropEvent(QDropEvent* e)
{
    if (!m_dropMode) {
        e->ignore();
        return;
    }
    updateMouseCell(e->position().toPoint());
    DataObject data;
    // Text and files are taken independently, since a drag may carry both. Addresses that are not
    // local files are left out.
    if (e->mimeData()->hasFormat(QStringLiteral("text/plain")))
        data.SetData(e->mimeData()->text());
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            data.files << u.toLocalFile();
    int effect = e->dropAction() == Qt::MoveAction ? 2 : 1;
    const QPoint gp = viewport()->mapTo(this, e->position().toPoint());
    // The position is given in the whole control, like that of the mouse events, not in the
    // viewport.
    Q_EMIT OLEDragDrop(data, effect, VBButton(e->buttons()), VBShift(e->modifiers()), twipsX(gp.x()), twipsX(gp.y()));
    // The effect is turned back into Qt's action: 2 is a move, 0 is ignored and anything else
    // counts as a copy.
    e->setDropAction(effect == 2 ? Qt::MoveAction : (effect == 0 ? Qt::IgnoreAction : Qt::CopyAction));
    e->accept();
}

} // namespace platform::ui
