#pragma once
// What one report run is to do, before any template opens: the report the node
// key names, its WHERE fragment from the marked rows, the node and the date
// range, its data query, template file and preview title, and the analyses and
// scratch tables a few reports fill first.
#include <QDateTime>
#include <QString>
#include <functional>

class VLDatabase;

namespace vlreports {

// The eight option tools of the Settings drop-down, checked or not.
struct RunOptions {
    bool allQ = false, percentAll = false, otherClass = false, simpleTest = false;
    bool qrefGS = false, qrefQref = false, allT = false, showAnswers = false;
};

// What the run reads of the details grid: the cells of a column in the marked
// rows, and a cell of the selected row (grid columns from 1).
struct RunGrid {
    std::function<QStringList(int column)> markedCells;
    std::function<QString(int column)> selectedCell;
};

struct RunRequest {
    QString nodeKey;
    bool summary = false;
    RunOptions options;
    bool useDate = false;
    QDateTime dateFrom, dateTo;
    int32_t currentUserId = 0;
};

struct RunPlan {
    enum class Output { Nothing, Template, StudyGuide, TestKey };
    Output output = Output::Nothing;
    QString K, N, D, W, S, F, H;
    // the study guide's attempts, the test key's test and class
    QString idList;
    int32_t testId = 0, classId = 0;
};

// "(-1,...)" of the marked rows' cells, each read as a whole 32-bit number (a
// cell that is not one raises 13, before anything reaches a query).
QString selectionIdList(const QStringList& cells);
// A whole 32-bit number of a node part or cell; raises 13 otherwise.
int32_t runId(const QString& text);

// Steps up to the data query: the search prompt, the analyses and the scratch
// tables run here; `searchText` is the remembered search of the Question
// Reference Search report. Output::Nothing when no report is to run.
RunPlan planReport(VLDatabase& vldb, const RunRequest& request, const RunGrid& grid, QString& searchText);

} // namespace vlreports
