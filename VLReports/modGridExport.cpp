/*
 * Collects the texts of a grid's visible columns and writes such records to a CSV file. The grid
 * is reached only through the callbacks of GridCells, and the two steps are separate, so the
 * records can be made without touching a file.
 */
#include "VLReports/modGridExport.h"

#include "platform/FileWriting.h"
#include "platform/Prompt.h"
#include "platform/db/CsvText.h"

#include <QDir>
#include <QFileInfo>

namespace vlreports {

QList<QStringList> visibleGridRecords(const GridCells& grid)
{
    // Chosen once for the whole grid, so the records all have the same columns in the same order.
    // Rows start at 0, which takes the captions along.
    QList<int> visible;
    for (int c = 0; c < grid.cols; ++c)
        if (grid.width(c) >= 1)
            visible.append(c);
    QList<QStringList> out;
    out.reserve(grid.rows);
    for (int r = 0; r < grid.rows; ++r) {
        QStringList rec;
        rec.reserve(visible.size());
        for (int c : visible)
            rec.append(grid.text(r, c));
        out.append(rec);
    }
    return out;
}

bool writeGridCsv(const QString& path, const QList<QStringList>& records)
{
    if (QFileInfo::exists(path)) {
        const int answer = platform::MsgBox(QStringLiteral("File \"") + QDir::toNativeSeparators(path)
                                                + QStringLiteral("\" already exists. Do you want to overwrite it?"),
                                            vb::vbYesNo | vb::vbExclamation);
        // Asked before anything is written, so "No" returns with the old file as it was and no
        // error message.
        if (answer == vb::vbNo)
            return false;
    }
    QString error;
    // The whole CSV text is built in memory before the write starts.
    if (platform::WriteFileWhole(path, platform::db::CsvFile(records), &error))
        return true;
    platform::MsgBox(QStringLiteral("An error occurred.\n\n") + error, vb::vbCritical);
    return false;
}

} // namespace vlreports
