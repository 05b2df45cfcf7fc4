#pragma once
// A planned report's output: its template prepared, then exported, printed or
// previewed (waiting while the preview is open), the scratch rows cleared; any
// failure on the way shows the runner's message and the error report.
#include "VLReports/modReportRun.h"

class VLDatabase;

namespace vlreports {

// The engine's format code and the Save dialog's filter of an export format
// (1 csv, 2 text, 3 pdf, 4 workbook, 5 rich text, 6 word processor).
int exportFormatCode(int format);
QString exportFilter(int format);

struct OutputRequest {
    QString templateFolder;   // ends in a separator
    QString searchText;
    int32_t currentUserId = 0;
    bool preview = false;
    int exportFormat = 0;     // 0: none
    QString exportFileName;
};

void outputReport(VLDatabase& vldb, const RunPlan& plan, const OutputRequest& request);

} // namespace vlreports
