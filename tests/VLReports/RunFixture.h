#pragma once
// The report fixture with a details grid of the test's own: the cells of the
// marked rows and of the selected row by column, and the remembered search.
#include "VLReports/modReportRun.h"
#include "tests/VLReports/ReportsFixture.h"
#include "tests/support/TestEnv.h"

#include <QHash>

namespace vts::test {

class ReportRunDb : public ReportsDb {
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        grid.markedCells = [this](int column) { return marked.value(column); };
        grid.selectedCell = [this](int column) { return selected.value(column); };
    }
    vlreports::RunGrid grid;
    QHash<int, QStringList> marked;
    QHash<int, QString> selected;
    QString search;
};

} // namespace vts::test
