// The grid control as a view over a grid model: the model's cells are shown
// without a copy, changes on either side are seen by the other.
#include "platform/GridModel.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using platform::GridModel;
using platform::ui::FlexGrid;

TEST(FlexGridStore, ShowsAModelAndFollowsIt)
{
    GridModel cells(3, 60);
    cells.setTextMatrix(0, 2, QStringLiteral("Question Text"));
    cells.setTextMatrix(1, 2, QStringLiteral("What is 2 + 2?"));
    cells.setCellFontBold(1, 2, true);
    cells.setCellForeColor(1, 1, 0xFF0000);
    cells.setColWidth(7, 0);

    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);   // its own model until told otherwise
    grid.setCellStore(&cells);
    EXPECT_EQ(grid.cellStore(), &cells);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 60);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("What is 2 + 2?"));
    EXPECT_EQ(grid.ColWidth(7), 0);
    grid.setRow(1);
    grid.setCol(2);
    EXPECT_TRUE(grid.CellFontBold());
    grid.setCol(1);
    EXPECT_EQ(grid.CellForeColor(), 0xFF0000u);

    // The model changes by itself: the control shows it.
    cells.AddItem(QStringLiteral("\tEssay\tWrite"));
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("Essay"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(3, 2)).toString(), QStringLiteral("Write"));
    // The control writes into the same cells.
    grid.setTextMatrix(3, 3, QStringLiteral("5"));
    EXPECT_EQ(cells.TextMatrix(3, 3), QStringLiteral("5"));
    grid.setRow(3);
    grid.setCol(1);
    grid.setCellFontBold(true);
    EXPECT_TRUE(cells.cellFontBold(3, 1));
    cells.RemoveItem(3);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_LE(grid.Row(), 2);

    // Back to a model of its own.
    grid.setCellStore(nullptr);
    EXPECT_NE(grid.cellStore(), &cells);
    cells.setTextMatrix(1, 2, QStringLiteral("changed"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
}

namespace {

struct Counts {
    int rowCol = 0, sel = 0, leave = 0, enter = 0;
};

void count(FlexGrid& grid, Counts& n)
{
    QObject::connect(&grid, &FlexGrid::RowColChange, [&n] { ++n.rowCol; });
    QObject::connect(&grid, &FlexGrid::SelChange, [&n] { ++n.sel; });
    QObject::connect(&grid, &FlexGrid::LeaveCell, [&n] { ++n.leave; });
    QObject::connect(&grid, &FlexGrid::EnterCell, [&n] { ++n.enter; });
}

} // namespace

// A change made in the model reaches the view as that change: the shown rows,
// the scroll position, the current cell and indexes into the view all stay.
TEST(FlexGridStore, ModelChangesReachTheViewWithoutAReset)
{
    GridModel cells(301, 5);
    for (int r = 1; r < 301; ++r)
        cells.setTextMatrix(r, 1, QString::number(r));
    FlexGrid grid;
    grid.resize(400, 300);
    grid.setCellStore(&cells);
    grid.show();
    grid.setRow(150);
    grid.setRowSel(152);
    grid.setTopRow(140);
    const int scrolled = grid.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QAbstractItemModel* view = grid.model();
    int resets = 0, inserted = 0, removed = 0;
    QVector<QPair<QModelIndex, QModelIndex>> repainted;
    QObject::connect(view, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(view, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int f, int l) { inserted += l - f + 1; });
    QObject::connect(view, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int f, int l) { removed += l - f + 1; });
    QObject::connect(view, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) { repainted.append({a, b}); });
    Counts n;
    count(grid, n);
    const QPersistentModelIndex kept(view->index(200, 1));

    cells.setTextMatrix(200, 1, QStringLiteral("changed"));
    ASSERT_EQ(repainted.size(), 1);
    EXPECT_EQ(repainted[0].first, view->index(200, 1));
    EXPECT_EQ(repainted[0].second, view->index(200, 1));
    EXPECT_EQ(view->data(view->index(200, 1)).toString(), QStringLiteral("changed"));

    cells.AddItem(QStringLiteral("\tnew"), 10);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(kept.row(), 201);
    EXPECT_EQ(view->data(view->index(10, 1)).toString(), QStringLiteral("new"));
    cells.RemoveItem(3);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(kept.row(), 200);
    EXPECT_EQ(kept.data().toString(), QStringLiteral("changed"));
    cells.setRows(310);
    EXPECT_EQ(inserted, 10);
    EXPECT_EQ(grid.model()->rowCount(), 310);

    EXPECT_EQ(resets, 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(grid.Row(), 150);
    EXPECT_EQ(grid.RowSel(), 152);
    EXPECT_EQ(n.rowCol + n.sel, 0);
}

// Widths, heights and fixed rows and columns have one home: the model.
TEST(FlexGridStore, SizesAndFixedPartsAreTheModels)
{
    GridModel cells(5, 8);
    FlexGrid grid;
    grid.setCellStore(&cells);
    grid.show();

    grid.setColWidth(3, 1500);
    EXPECT_EQ(cells.ColWidth(3), 1500);
    cells.setColWidth(4, 0);
    EXPECT_EQ(grid.ColWidth(4), 0);
    EXPECT_TRUE(grid.isColumnHidden(4));
    cells.setColWidth(5, 1200);
    EXPECT_EQ(grid.ColWidth(5), 1200);
    EXPECT_EQ(grid.columnWidth(5), 80);
    cells.setColWidth(4, 900);
    EXPECT_FALSE(grid.isColumnHidden(4));
    EXPECT_EQ(grid.columnWidth(4), 60);
    // The user dragging a column's edge sets the model's width.
    grid.horizontalHeader()->resizeSection(6, 100);
    EXPECT_EQ(cells.ColWidth(6), 1500);

    grid.setRowHeight(2, 600);
    EXPECT_EQ(cells.RowHeight(2), 600);
    cells.setRowHeight(3, 450);
    EXPECT_EQ(grid.RowHeight(3), 450);
    EXPECT_EQ(grid.rowHeight(3), 30);
    // Heights travel with their rows.
    cells.AddItem(QString(), 1);
    EXPECT_EQ(grid.RowHeight(4), 450);
    EXPECT_EQ(grid.rowHeight(4), 30);

    grid.setFixedCols(0);
    EXPECT_EQ(cells.FixedCols(), 0);
    cells.setFixedRows(0);
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
    cells.setFixedRows(1);
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
}

// RowColChange and SelChange come once per change, wherever the change was made.
TEST(FlexGridStore, MovesRaiseEventsOnceFromEitherSide)
{
    GridModel cells(6, 6);
    FlexGrid grid;
    grid.resize(500, 300);
    grid.setCellStore(&cells);
    grid.show();
    int modelMoves = 0;
    QObject::connect(&cells, &GridModel::RowColChange, [&] { ++modelMoves; });

    struct Step {
        const char* what;
        std::function<void()> act;
        int row, col, rowSel, colSel;
        int rowCol, sel;
    };
    const Step steps[] = {
        {"model row", [&] { cells.setRow(3); }, 3, 1, 3, 1, 1, 1},
        {"model same row", [&] { cells.setRow(3); }, 3, 1, 3, 1, 0, 0},
        {"model selection", [&] { cells.setRowSel(5); }, 3, 1, 5, 1, 0, 1},
        {"model cell and selection", [&] { cells.setCurrent(2, 4, 4, 5); }, 2, 4, 4, 5, 1, 1},
        {"control col", [&] { grid.setCol(2); }, 2, 2, 2, 2, 1, 1},
        {"control selection", [&] { grid.setColSel(5); }, 2, 2, 2, 5, 0, 1},
        {"model removes the current row", [&] { cells.setRow(5); cells.RemoveItem(5); }, 4, 2, 4, 5, 2, 2},
    };
    for (const Step& s : steps) {
        Counts n;
        QMetaObject::Connection c1 = QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++n.rowCol; });
        QMetaObject::Connection c2 = QObject::connect(&grid, &FlexGrid::SelChange, [&] { ++n.sel; });
        QMetaObject::Connection c3 = QObject::connect(&grid, &FlexGrid::EnterCell, [&] { ++n.enter; });
        const int before = modelMoves;
        s.act();
        EXPECT_EQ(n.rowCol, s.rowCol) << s.what;
        EXPECT_EQ(n.enter, s.rowCol) << s.what;
        EXPECT_EQ(n.sel, s.sel) << s.what;
        EXPECT_EQ(modelMoves - before, s.rowCol) << s.what;
        EXPECT_EQ(grid.Row(), s.row) << s.what;
        EXPECT_EQ(grid.Col(), s.col) << s.what;
        EXPECT_EQ(grid.RowSel(), s.rowSel) << s.what;
        EXPECT_EQ(grid.ColSel(), s.colSel) << s.what;
        EXPECT_EQ(cells.Row(), s.row) << s.what;
        EXPECT_EQ(cells.ColSel(), s.colSel) << s.what;
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        QObject::disconnect(c3);
    }

    // A click moves the model's current cell, raising the events once.
    Counts n;
    count(grid, n);
    const QRect cell = grid.visualRect(grid.model()->index(2, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(cells.Row(), 2);
    EXPECT_EQ(cells.Col(), 3);
    EXPECT_EQ(n.rowCol, 1);
    EXPECT_EQ(n.sel, 1);
    EXPECT_EQ(n.leave, 1);
}

// Drawing turned off on the model gathers its cell changes into one repaint; off
// on the control, the view catches up once when it is on again.
TEST(FlexGridStore, RedrawOffOnEitherSideCatchesUpOnce)
{
    GridModel cells(50, 4);
    FlexGrid grid;
    grid.setCellStore(&cells);
    grid.show();
    QAbstractItemModel* view = grid.model();
    int resets = 0, repaints = 0;
    QObject::connect(view, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(view, &QAbstractItemModel::dataChanged, [&] { ++repaints; });

    cells.setRedraw(false);
    for (int r = 1; r < 50; ++r)
        cells.setTextMatrix(r, 2, QString::number(r));
    cells.AddItem(QStringLiteral("\t\tlast"));
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(view->rowCount(), 51);   // rows are told at once, or the view would read past them
    cells.setRedraw(true);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(view->data(view->index(49, 2)).toString(), QStringLiteral("49"));

    grid.setRedraw(false);
    cells.AddItem(QStringLiteral("\t\tquiet"), 5);
    cells.setTextMatrix(6, 2, QStringLiteral("six"));
    cells.setColWidth(3, 0);
    grid.setRedraw(true);
    EXPECT_EQ(view->rowCount(), 52);
    EXPECT_EQ(view->data(view->index(5, 2)).toString(), QStringLiteral("quiet"));
    EXPECT_EQ(view->data(view->index(6, 2)).toString(), QStringLiteral("six"));
    EXPECT_TRUE(grid.isColumnHidden(3));
}
