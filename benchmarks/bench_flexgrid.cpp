// A 10,000-row question grid updated cell by cell from its model while the grid
// control shows it, beside the same writes to the model alone and to a plain
// QStandardItemModel shown in a QTableView.
#include "platform/GridModel.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000, kCols = 10;

QString textOf(int r, int round) { return QStringLiteral("q%1-%2").arg(r).arg(round); }

// The model alone: what the writes cost without any view.
void BM_ModelAlone(benchmark::State& state)
{
    platform::GridModel cells(kRows + 1, kCols);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 1; r <= kRows; ++r)
            cells.setTextMatrix(r, 2, textOf(r, round));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ModelAlone)->Unit(benchmark::kMillisecond);

// The grid control showing the model: each write reaches the view.
void BM_GridShowingModel(benchmark::State& state)
{
    platform::GridModel cells(kRows + 1, kCols);
    platform::ui::FlexGrid grid;
    grid.resize(800, 600);
    grid.setCellStore(&cells);
    grid.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 1; r <= kRows; ++r)
            cells.setTextMatrix(r, 2, textOf(r, round));
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridShowingModel)->Unit(benchmark::kMillisecond);

// The plainest Qt code for the same work.
void BM_PlainItemModelInTableView(benchmark::State& state)
{
    QStandardItemModel model(kRows + 1, kCols);
    QTableView view;
    view.resize(800, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 1; r <= kRows; ++r)
            model.setData(model.index(r, 2), textOf(r, round));
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainItemModelInTableView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
