/*
 * Takes a report template from file to preview or paper, giving each main table a recordset on the
 * way. RunReport hands over to RunReportEx, which does the work and, when asked, ends by having
 * ClearReportScratchRows delete the user's working rows. The recordsets given to the report are
 * kept in one list and closed after the preview is gone or the print call has returned. The
 * program folder, the database and the user id all come from the session, so a run needs one.
 */
#include "MainMenu/ui/modReports.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/modErrors.h"
#include "common/modReportSQL.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/PrinterService.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

namespace modReports {

namespace {

const QString kFailure = QStringLiteral("An unexpected error occured when trying to display this report.  It may be due to corrupt test data.");

// Goes through the session's database pointer without a test, so the session and its database must
// exist; ClearReportScratchRows checks both first.
CDAC_ADO& mainDb() { return Session().vldb()->Database(); }

// Blocks the caller, not the program, until the preview window is gone.
void waitUntilClosed(const QPointer<QObject>& preview)
{
    // A preview that is already gone reads as null here. Its destroyed signal has been sent, so a
    // loop started now would have nothing to end it.
    if (!preview)
        return;
    QEventLoop loop;
    // The loop ends on destruction, not on hiding: the preview object has to be deleted when its
    // window closes.
    QObject::connect(preview.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Names the columns one by one instead of using "*", so that one of them can be blanked. With
// columns id, SMTP_Pass and name the result is "select id, '' AS smtp_pass, name from admin": the
// column keeps its place and a template that refers to it still finds it.
QString AdminTableSql(CDAC_ADO& db)
{
    // The condition matches no row; the probe is opened for its field names alone.
    RecordsetPtr probe = db.RunSQLReturnRS(QStringLiteral("select * from admin where 1 = 0"), 0, 1, 1);
    QStringList columns;
    for (int i = 0; i < probe->FieldCount(); ++i) {
        const QString name = probe->Fields(i).Name();
        if (name.compare(QLatin1String("smtp_pass"), Qt::CaseInsensitive) == 0)
            columns << QStringLiteral("'' AS smtp_pass");
        else
            columns << name;
    }
    probe->Close();
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from admin");
}

// Deletes by user id, so the rows of other users stay. Without a session or a database it returns
// quietly, which lets it be called at any time.
void ClearReportScratchRows()
{
    if (!HasSession() || !Session().vldb())
        return;
    CDAC_ADO& db = mainDb();
    const int32_t user = CurrentUser().ID;
    for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"})
        db.RunSQL(QStringLiteral("delete from %1 where currusr_id = %2").arg(QLatin1String(table)).arg(user), 1, true);
    // A delete that failed must not be taken for the error of a later database call.
    db.clearLastError();
}

bool RunReport(const QString& fileName, int action, const QString& condition, int32_t testId, int reportNumber)
{
    (void)testId;
    platform::Hourglass busy;
    return RunReportEx(fileName, action, condition, reportNumber, true);
}

// A missing file, a report without data and a caught std::exception all run on to the shared end,
// where the recordsets are closed and the clean-up is done.
bool RunReportEx(const QString& fileName, int action, const QString& condition, int reportNumber, bool cleanUp)
{
    using namespace platform::report;
    bool result = false;
    // Declared outside the try block so that recordsets opened before an exception are still
    // closed at the end.
    std::vector<RecordsetPtr> recordsets;
    const QString path = QDir(Session().sMyPath()).filePath(QStringLiteral("Reports/") + fileName);
    if (!QFileInfo(path).isFile()) {
        platform::MsgBox(QStringLiteral("Report not found."), vb::vbCritical);
    } else {
        try {
            // Held by pointer so that it can be dropped early: the hourglass has to go before a
            // message box or the wait for the preview, not at the end of the block.
            std::unique_ptr<platform::Hourglass> busy = std::make_unique<platform::Hourglass>();
            QString sql, title;
            if (reportNumber == kEssayReport) {
                sql = modReportSQL::GetEssayReportSQL(condition);
                title = QStringLiteral("Reports - Essay");
            }
            CDAC_ADO& db = mainDb();
            ReportApplication app;
            std::unique_ptr<Report> report = app.OpenReport(path);
            // Data stored inside the template is dropped, so the output is built from the
            // recordsets set below.
            report->DiscardSavedData();
            bool hasData = true;
            // Tables, sections and report objects are counted from 1. The first table without rows
            // ends the loop through hasData.
            for (int t = 1; hasData && t <= report->TableCount(); ++t) {
                DatabaseTable table = report->Tables(t);
                RecordsetPtr rs;
                if (table.Name().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0) {
                    rs = db.RunSQLReturnRS(AdminTableSql(db), 0, 1, 1);
                } else {
                    rs = db.RunSQLReturnRS(sql, 1, 4, 1);
                    if (rs->RecordCount() < 1) {
                        busy.reset();
                        platform::MsgBox(QStringLiteral("There is no data in this report."), vb::vbOKOnly);
                        hasData = false;
                    }
                }
                if (hasData)
                    table.SetDataSource(*rs, DataTagRecordset);
                recordsets.push_back(std::move(rs));
            }
            if (hasData) {
                for (int s = 1; s <= report->SectionCount(); ++s) {
                    ReportSection section = report->Sections(s);
                    for (int o = 1; o <= section.ReportObjectCount(); ++o) {
                        const ReportObjectItem object = section.ReportObjects(o);
                        if (object.Kind() != 5)
                            continue;
                        Subreport& sub = report->OpenSubreport(object.Name());
                        // Only a subreport whose first table is "survey" gets its data here. For
                        // user 7 the filter reads " surveyorder.currusr_id = 7".
                        if (sub.TableCount() < 1 || sub.Tables(1).Name().compare(QLatin1String("survey"), Qt::CaseInsensitive) != 0)
                            continue;
                        RecordsetPtr rs = db.RunSQLReturnRS(
                            modReportSQL::GetSurveyOrderSQL(QStringLiteral(" surveyorder.currusr_id = ") + QString::number(CurrentUser().ID)), 1, 4, 1);
                        sub.Tables(1).SetDataSource(*rs, DataTagRecordset);
                        recordsets.push_back(std::move(rs));
                    }
                }
                platform::ui::Printer& printer = platform::ui::Printer::instance();
                QString driver;
                // A failing driver lookup counts as having no printer: the empty name skips
                // SelectPrinter and, when printing, leads to the message instead of PrintOut.
                try {
                    driver = printer.DriverName();
                } catch (...) {
                    driver.clear();
                }
                if (!driver.isEmpty())
                    report->SelectPrinter(driver, printer.DeviceName(), printer.Port());
                if (action == kActionPrint) {
                    if (!driver.isEmpty()) {
                        try {
                            report->PrintOut();
                        } catch (...) {
                        }
                        busy.reset();
                    } else {
                        busy.reset();
                        platform::MsgBox(QStringLiteral("Please install a printer in your control panel before printing."), vb::vbOKOnly);
                    }
                } else {
                    platform::report::UseRunnerPreviewTools(*report);
                    const QPointer<QObject> preview = report->Preview(title);
                    busy.reset();
                    // The report, its engine and the recordsets belong to this call, so it has to
                    // wait here; returning earlier would destroy them under an open preview.
                    waitUntilClosed(preview);
                }
                result = true;
            }
        } catch (const std::exception& e) {
            platform::MsgBox(kFailure, vb::vbOKOnly | vb::vbMsgBoxHelpButton, QString(), AppHelp().CHMFile, 2600);
            modErrors::ShowAppError(e);
            result = false;
        }
    }
    // Closed before the scratch rows are deleted, so that no recordset is still open on those
    // tables.
    for (RecordsetPtr& rs : recordsets)
        if (rs)
            rs->Close();
    recordsets.clear();
    if (cleanUp)
        ClearReportScratchRows();
    return result;
}

} // namespace modReports
