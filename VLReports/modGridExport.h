#pragma once
// The details grid written as a CSV file: the visible columns in grid order, the
// captions first, the texts as the grid shows them.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vlreports {

// What the export reads of a grid (list or calendar view alike).
struct GridCells {
    int rows = 0;
    int cols = 0;
    std::function<QString(int row, int col)> text;
    std::function<int(int col)> width;   // below 1: hidden, left out
};

QList<QStringList> visibleGridRecords(const GridCells& grid);

// Writes the records to the chosen file: asks before replacing an existing file
// ("No" leaves it untouched), replaces it only with a complete new one, and shows
// "An error occurred." when the file cannot be written. True when written.
bool writeGridCsv(const QString& path, const QList<QStringList>& records);

} // namespace vlreports
