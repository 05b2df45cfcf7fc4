// The grid control as a view over a grid model: the model's cells are shown
// without a copy, changes on either side are seen by the other.
#include "platform/GridModel.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractItemModel>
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
