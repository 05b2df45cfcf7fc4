// Marking, select all, header sort and find on the details grid.
#include "VLReports/modGridSelection.h"
#include "VLReports/ui/modGridInteraction.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestEnv.h"

#include <QHeaderView>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace vlreports;

namespace {

// Tests the grid's mouse and search behaviour in two layers. The rules come first on plain data:
// markRowsAfterClick changes a list of marks and an anchor row, and findNextCell walks a GridCells
// view and moves a row and column. The GridWindow tests then use a shown FlexGrid, where
// selectGridRows takes the keys from a replaceable query, sortGridByColumn goes by the last click
// and Find keeps its place in a GridFindState. Marks live in RowData there, -1 for marked and 0
// for not.
QList<int> marked(const QList<int64_t>& marks)
{
    QList<int> out;
    for (int r = 0; r < marks.size(); ++r)
        if (marks[r] != 0)
            out.append(r);
    return out;
}

TEST(GridMarking, ClickSequences)
{
    struct Click {
        int row;
        KeyState keys;
    };
    // The fields are shift, control and right button, in that order.
    const KeyState plain, shift{true, false, false}, control{false, true, false}, both{true, true, false}, right{false, false, true};
    struct Case {
        const char* name;
        bool allowMulti;
        QList<Click> clicks;
        QList<int> want;
    };
    // A control click also moves the anchor. In the case that adds a range, row 1 is marked,
    // control on 2 makes 2 the anchor, and both keys on 5 add 2 to 5 to the marked 1. Shift alone
    // clears first and leaves 2 to 5.
    const Case cases[] = {
        {"plain", true, {{2, plain}, {5, plain}}, {5}},
        {"shift range then control off", true, {{3, plain}, {6, shift}, {4, control}}, {3, 5, 6}},
        {"shift range backwards", true, {{6, plain}, {3, shift}}, {3, 4, 5, 6}},
        {"control adds", true, {{2, plain}, {4, control}, {6, control}}, {2, 4, 6}},
        {"control on the only mark keeps it", true, {{2, plain}, {2, control}}, {2}},
        {"shift and control add a range", true, {{1, plain}, {2, control}, {5, both}}, {1, 2, 3, 4, 5}},
        {"shift without control clears first", true, {{1, plain}, {2, control}, {5, shift}}, {2, 3, 4, 5}},
        {"right button changes nothing", true, {{2, plain}, {5, right}}, {2}},
        {"single-row report: shift", false, {{2, plain}, {5, shift}}, {5}},
        {"single-row report: control", false, {{2, plain}, {5, control}, {5, control}}, {5}},
    };
    for (const Case& c : cases) {
        QList<int64_t> marks(8, 0);
        int32_t anchor = 0;
        for (const Click& k : c.clicks)
            markRowsAfterClick(marks, k.row, anchor, c.allowMulti, k.keys);
        EXPECT_EQ(marked(marks), c.want) << c.name;
        // marked() takes any value but 0, so the exact value -1 is checked separately.
        for (int64_t m : marks)
            EXPECT_TRUE(m == 0 || m == -1) << c.name;
    }
    // The anchor of a larger grid comes back inside a smaller one.
    QList<int64_t> marks(4, 0);
    // Row 9 is past the last row, 3, so the range runs from 3 back to 1; the clicked row then
    // becomes the anchor.
    int32_t anchor = 9;
    markRowsAfterClick(marks, 1, anchor, true, shift);
    EXPECT_EQ(marked(marks), (QList<int>{1, 2, 3}));
    EXPECT_EQ(anchor, 1);
    markAllRows(marks);
    EXPECT_EQ(marked(marks), (QList<int>{0, 1, 2, 3}));
    markRowsAfterClick(marks, 2, anchor, true, plain);
    EXPECT_EQ(marked(marks), (QList<int>{2}));
}

TEST(GridMarking, ReportsThatAllowOneRow)
{
    for (const char* key : {"mniTestKey", "mniQuestion", "mniSubject", "mniAnswer", "mniPValue", "mniUsersSubject", "mniSurvery",
                            "mniTestActivity", "mniCustomStateCode"})
        EXPECT_FALSE(allowsMultipleRows(QLatin1String(key))) << key;
    for (const char* key : {"mniScores", "mniStudiGuide", "mniClassScores"})
        EXPECT_TRUE(allowsMultipleRows(QLatin1String(key))) << key;
}

// The lambdas hold copies of the lists, since a caller may pass temporaries that are gone before
// the cells are read.
GridCells cellsOf(const QList<QStringList>& rows, QList<int> widths)
{
    GridCells g;
    g.rows = int(rows.size());
    g.cols = int(widths.size());
    g.text = [rows](int r, int c) { return rows[r][c]; };
    g.width = [widths](int c) { return widths[c]; };
    return g;
}

TEST(GridFind, WrapsSkipsHiddenColumnsAndComesBackInside)
{
    const GridCells g = cellsOf({{"h0", "Name", "Id", "Note"},
                                 {"ab", "Abc", "ab", "x"},
                                 {"", "zz", "ab", " xAB "},
                                 {"", "cab", "1", "y"}},
                                {500, 1000, 0, 1000});
    // row and col are both the starting point and the result, so each call goes on from the last
    // match. The search ignores case and matches parts of a cell: " xAB " at (2, 3) counts, and so
    // does "cab" at (3, 1).
    int32_t row = 0, col = 0;
    QList<std::pair<int, int>> found;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(findNextCell(g, QStringLiteral("ab"), row, col));
        found.append({row, col});
    }
    // Column 0 and the hidden column 2 never; a new search starts after (1, 1),
    // which comes last, then the round begins again.
    EXPECT_EQ(found, (QList<std::pair<int, int>>{{2, 3}, {3, 1}, {1, 1}, {2, 3}}));
    row = col = 0;
    EXPECT_FALSE(findNextCell(g, QStringLiteral("nothing"), row, col));
    // Without a match the position still changes: (0, 0) has been brought inside to (1, 1).
    EXPECT_EQ(std::pair(row, col), std::pair(1, 1));
    EXPECT_FALSE(findNextCell(g, QString(), row, col));
    // A position from a larger grid.
    row = 40;
    col = 9;
    ASSERT_TRUE(findNextCell(g, QStringLiteral("ab"), row, col));
    EXPECT_EQ(std::pair(row, col), std::pair(1, 1));
    // The text is there, but only in the caption row, which is not searched.
    EXPECT_FALSE(findNextCell(cellsOf({{"h", "c"}}, {100, 100}), QStringLiteral("c"), row, col));
}

class GridWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<platform::ui::FlexGrid>(nullptr, QStringLiteral("fgdVlReports"));
        grid->resize(600, 400);
        grid->setRows(5);
        grid->setCols(3);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        const QList<QStringList> cells = {{"id", "Name", "Score"}, {"1", "bob", "10"}, {"2", "Ann", "9"}, {"3", "cy", "100"}, {"4", "Abe", "9.5"}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setTextMatrix(r, c, cells[r][c]);
        grid->setColAlignment(1, platform::ui::FlexGrid::flexAlignLeftCenter);
        grid->setColAlignment(2, platform::ui::FlexGrid::flexAlignRightCenter);
        // The clicks in pointAt() need laid-out cells, and Find passes over a hidden grid.
        grid->show();
    }
    // The installed query can refer to a local variable of a test, so it must be gone before the
    // next test.
    void TearDown() override { setKeyStateQuery(nullptr); }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, c);
        return out;
    }
    // The pointer over a header cell, or over a data cell.
    void pointAt(int row, int col)
    {
        QHeaderView* h = grid->horizontalHeader();
        QWidget* target = row == 0 ? h->viewport() : grid->viewport();
        const QPointF at = row == 0 ? QPointF(h->sectionViewportPosition(col) + 3, h->height() / 2)
                                    : QPointF(grid->visualRect(grid->model()->index(row, col)).center());
        // The click is what makes the grid note MouseRow and MouseCol, from which sortGridByColumn
        // takes its column.
        QTest::mouseClick(target, Qt::LeftButton, {}, at.toPoint());
        ASSERT_EQ(std::pair(grid->MouseRow(), grid->MouseCol()), std::pair(row, col));
    }
    std::unique_ptr<platform::ui::FlexGrid> grid;
    bool descending = false;
    GridFindState find;
    int repaints = 0;
    std::function<void()> repaint = [this] { ++repaints; };
};

TEST_F(GridWindow, SelectionReadsTheHeldKeys)
{
    KeyState held;
    setKeyStateQuery([&] { return held; });
    int32_t anchor = 0;
    grid->setRow(1);
    selectGridRows(*grid, true, anchor, repaint);
    held.shift = true;
    grid->setRow(3);
    selectGridRows(*grid, true, anchor, repaint);
    QList<int64_t> data;
    for (int r = 0; r < 5; ++r)
        data << grid->RowData(r);
    EXPECT_EQ(data, (QList<int64_t>{0, -1, -1, -1, 0}));
    held = {false, false, true};
    grid->setRow(4);
    selectGridRows(*grid, true, anchor, repaint);
    EXPECT_EQ(grid->RowData(4), 0);
    // Two, not three: the right button changed no mark and asked for no repaint.
    EXPECT_EQ(repaints, 2);
    selectAllRows(*grid, repaint);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(grid->RowData(r), -1);
    EXPECT_EQ(repaints, 3);
}

TEST_F(GridWindow, HeaderSortsTextAndNumbersBothWays)
{
    pointAt(0, 1);
    sortGridByColumn(*grid, descending, find, repaint);
    EXPECT_EQ(column(1), (QStringList{"Abe", "Ann", "bob", "cy"}));   // case-sensitive order
    // The flag turns round after each sort and is not kept per column, so the first sort of column
    // 2 runs downwards.
    EXPECT_TRUE(descending);
    EXPECT_EQ(grid->Row(), 1);
    pointAt(0, 2);
    sortGridByColumn(*grid, descending, find, repaint);
    EXPECT_EQ(column(2), (QStringList{"100", "10", "9.5", "9"}));
    sortGridByColumn(*grid, descending, find, repaint);
    EXPECT_EQ(column(2), (QStringList{"9", "9.5", "10", "100"}));
    EXPECT_EQ(repaints, 3);
    // A data cell or column 0 does not sort.
    pointAt(2, 1);
    sortGridByColumn(*grid, descending, find, repaint);
    pointAt(0, 0);
    sortGridByColumn(*grid, descending, find, repaint);
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(column(2), (QStringList{"9", "9.5", "10", "100"}));
}

TEST_F(GridWindow, FindMakesTheMatchBoldAndMovesOn)
{
    Find(QStringLiteral("A"), *grid, find);
    EXPECT_EQ(std::pair(find.lastFoundRow, find.lastFoundCol), std::pair(2, 1));
    // CellFontBold() reads the current cell, so the match has to be made current first.
    grid->setRow(2);
    grid->setCol(1);
    EXPECT_TRUE(grid->CellFontBold());
    Find(QStringLiteral("A"), *grid, find);
    EXPECT_EQ(std::pair(find.lastFoundRow, find.lastFoundCol), std::pair(4, 1));
    grid->setRow(2);
    grid->setCol(1);
    EXPECT_FALSE(grid->CellFontBold());
    EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(2, 1));
    // Reloaded smaller: the remembered position comes inside.
    grid->setRows(2);
    // From (4, 1) the position comes back to row 1. The search then looks at (1, 2), wraps and
    // ends on bob at (1, 1).
    Find(QStringLiteral("b"), *grid, find);
    EXPECT_EQ(std::pair(find.lastFoundRow, find.lastFoundCol), std::pair(1, 1));
    // A hidden grid is not searched.
    grid->hide();
    find = {};
    Find(QStringLiteral("b"), *grid, find);
    // 0 is the value after the reset; a match could never give it, as row 0 is not searched.
    EXPECT_EQ(find.lastFoundRow, 0);
}

} // namespace
