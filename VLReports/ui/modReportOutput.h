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

// The reports without a template, through the output window: study guides of
// the listed attempts (types 1 to 4), the test key and/or the test (types 1
// test, 2 key, 3 both). With an export format the output is saved to the
// export file (as PDF for format 3, else as RTF); a key and a test exported
// together go to two files, the test's named with " (test)" before the
// extension. Without one the window is shown (the study guide only when asked
// to preview).
void printStudyGuideReport(VLDatabase& vldb, const QString& idList, bool allQuestions, int studyGuideType, int exportFormat,
                           bool preview, const QString& exportFileName);
void printTestKeyReport(VLDatabase& vldb, int32_t testId, int32_t classId, int testKeyType, bool simpleFormat, int exportFormat,
                        const QString& exportFileName);

} // namespace vlreports
