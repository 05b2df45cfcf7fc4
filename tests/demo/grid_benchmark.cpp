// The grid with many rows: filling it cell by cell with Redraw off, as the report
// window fills its details grid, and sorting it.
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using platform::ui::FlexGrid;

// Writes every cell outside the heading row and column 0 by making it the current cell first. The
// factor scatters the numbers so that a sort has work to do: in column 3, row 1 gets 7922 and row
// 13 gets 2950, from 102950. Redraw is on again at the end.
static void fill(FlexGrid& g, int rows)
{
    g.setRedraw(false);
    g.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            g.setRow(r);
            g.setCol(c);
            g.setCellAlignment(FlexGrid::flexAlignLeftCenter);
            g.setText(QString::number((r * 7919 + c) % 100000));
            g.setCellFontBold(false);
            g.setCellForeColor(0x80000008u);
        }
    g.setRedraw(true);
}

// Going back to two rows at the start of a pass makes fill grow the grid again. That step is
// inside the measured time.
static void BM_FillRedrawOff(benchmark::State& state)
{
    FlexGrid g;
    g.resize(800, 600);
    g.show();
    g.setCols(13);
    for (auto _ : state) {
        g.setRows(2);
        fill(g, int(state.range(0)));
    }
    // Twelve cells per row: thirteen columns without column 0, which fill leaves out. The factor
    // depends on setCols above.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}
BENCHMARK(BM_FillRedrawOff)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Differs from the fill above in more than Redraw: it uses setTextMatrix and sets no alignment,
// font or colour, so the two times do not show the cost of redrawing alone.
static void BM_FillRedrawOn(benchmark::State& state)
{
    FlexGrid g;
    g.resize(800, 600);
    g.show();
    g.setCols(13);
    for (auto _ : state) {
        g.setRows(2);
        g.setRows(int(state.range(0)) + 1);
        for (int r = 1; r <= state.range(0); ++r)
            for (int c = 1; c < 13; ++c)
                g.setTextMatrix(r, c, QString::number(r + c));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}
BENCHMARK(BM_FillRedrawOn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The grid is filled once, outside the measured loop. Setting the row and column and then RowSel
// and ColSel makes a selection of column 3 from the first data row to the last, which is the key
// and the range of the sort.
static void BM_SortNumeric(benchmark::State& state)
{
    FlexGrid g;
    g.setCols(13);
    fill(g, int(state.range(0)));
    for (auto _ : state) {
        g.setRow(1);
        g.setCol(3);
        g.setRowSel(g.Rows() - 1);
        g.setColSel(3);
        g.setSort(state.iterations() % 2 ? FlexGrid::flexSortNumericAscending : FlexGrid::flexSortNumericDescending);
    }
}
BENCHMARK(BM_SortNumeric)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is created, so it must be set before
    // that. A value from the environment is kept; without one the run needs no display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
