/*
 * Produces the printed, previewed or exported form of study guides, tests with their keys, and
 * template reports. The first two build a frmTestPreview window and then save it or show it
 * modally. Template reports go through outputReport, which prepares the data, picks one of the
 * three destinations and clears the temporary tables at the end. An export format of 1 or more
 * takes precedence over preview throughout.
 */
#include "VLReports/ui/modReportOutput.h"
#include "VLReports/clsReportFormatting.h"
#include "VLReports/modItemAnalysis.h"
#include "VLReports/modMain.h"
#include "VLReports/modReportPrepare.h"
#include "common/modErrors.h"
#include "common/ui/frmTestPreview.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/ui/PrinterService.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>

namespace vlreports {

namespace {

const QString kFailure = QStringLiteral("An unexpected error occured when trying to display this report.  It may be due to corrupt test data.");

// Runs after success, after a refused preparation and from the error handler. A failure while
// clearing the tables is swallowed so that PreviewOpen is still reset and no second error leaves
// the handler.
void cleanUp()
{
    try {
        clearTempTables();
    } catch (...) {
    }
    Program().PreviewOpen = false;
}

// While the preview window exists, the program goes on handling its events.
void waitForPreview(const QPointer<QObject>& window)
{
    // The QPointer turns null when the window is destroyed, so a missing window returns at once
    // and leaves PreviewOpen untouched.
    if (!window)
        return;
    // The nested loop keeps the caller's stack alive while events are handled. It ends on the
    // destroyed signal, or at the latest on the next 100 ms poll that sees the pointer null.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window)
            loop.quit();
    });
    QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    poll.start();
    Program().PreviewOpen = true;
    loop.exec();
    Program().PreviewOpen = false;
}

// The output window's document saved: printed into the PDF for format 3, else
// its rich text.
void saveOutput(frmTestPreview& w, int exportFormat, const QString& file)
{
    if (exportFormat == 3) {
        platform::ui::Printer& printer = platform::ui::Printer::instance();
        // The printer object is shared by the whole program, so its earlier PDF target is put back
        // on success and on failure alike. Otherwise later print jobs would keep going into this
        // file.
        const QString before = printer.pdfTarget();
        printer.setPdfTarget(file);
        try {
            w.DirectPrint(false);
        } catch (...) {
            printer.setPdfTarget(before);
            throw;
        }
        printer.setPdfTarget(before);
        w.close();
        return;
    }
    w.Export(file);
}

// Names the test's file when key and test are exported together. "key.pdf" has 7 characters and a
// suffix of 3, so the base is the first 3, "key", and the result is "key (test).pdf". Without a
// suffix, "key" becomes "key (test)".
QString secondFile(const QString& file)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
    return base + QStringLiteral(" (test)") + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace

void printStudyGuideReport(VLDatabase& vldb, const QString& idList, bool allQuestions, int studyGuideType, int exportFormat,
                           bool preview, const QString& exportFileName)
{
    static const int modes[] = {PrintEngine::Test, PrintEngine::TestKey, PrintEngine::StudyGuide, PrintEngine::StudyGuideAndKey};
    // The type counts from 1 and the array from 0: type 3 takes modes[2], the study guide. A type
    // outside 1 to 4 falls back to the plain test.
    const int mode = studyGuideType >= 1 && studyGuideType <= 4 ? modes[studyGuideType - 1] : PrintEngine::Test;
    frmTestPreview w(vldb);
    // an export builds the guides without printing them
    if (!w.PrintStudyGuideEx(idList, mode, !allQuestions, false, preview || exportFormat >= 1))
        return;
    if (exportFormat >= 1)
        saveOutput(w, exportFormat, exportFileName);
    else if (preview)
        frmTestPreview::modalShow()(w);
}

// Type 1 gives the test, 2 the key and 3 both, key first. Each part has its own window, and if one
// cannot be built the other is still tried. With type 3 the key takes the given file name, so the
// test is saved under secondFile's name to keep from overwriting it.
void printTestKeyReport(VLDatabase& vldb, int32_t testId, int32_t classId, int testKeyType, bool simpleFormat, int exportFormat,
                        const QString& exportFileName)
{
    const bool both = testKeyType == 3;
    if (testKeyType == 2 || both) {
        frmTestPreview w(vldb);
        if (w.PrintTest(testId, classId, simpleFormat ? PrintEngine::ShortKey : PrintEngine::TestKey)) {
            if (exportFormat >= 1)
                saveOutput(w, exportFormat, exportFileName);
            else
                frmTestPreview::modalShow()(w);
        }
    }
    if (testKeyType == 1 || both) {
        frmTestPreview w(vldb);
        if (w.PrintTest(testId, classId, PrintEngine::Test)) {
            if (exportFormat >= 1)
                saveOutput(w, exportFormat, both ? secondFile(exportFileName) : exportFileName);
            else
                frmTestPreview::modalShow()(w);
        }
    }
}

// Translates the program's format number into the report library's constant. Format 1 has no case
// of its own and reaches CSV through the default.
int exportFormatCode(int format)
{
    using namespace platform::report;
    switch (format) {
    case 2: return FormatText;
    case 3: return FormatPdf;
    case 4: return FormatSpreadsheet;
    case 5: return FormatRichText;
    case 6: return FormatWordProcessor;
    default: return FormatCsv;
    }
}

// Gives the save dialog's filter for the same format numbers. Here format 2, plain text, is the
// one served by the default.
QString exportFilter(int format)
{
    switch (format) {
    case 1: return QStringLiteral("Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*");
    case 3: return QStringLiteral("PDF (*.pdf)|*.pdf|All Files (*.*)|*.*");
    case 4: return QStringLiteral("MS Excel (*.xls)|*.xls|All Files (*.*)|*.*");
    case 5: return QStringLiteral("Rich Text (*.rtf)|*.rtf|All Files (*.*)|*.*");
    case 6: return QStringLiteral("MS Word (*.doc)|*.doc|All Files (*.*)|*.*");
    default: return QStringLiteral("Text File (*.txt)|*.txt|All Files (*.*)|*.*");
    }
}

void outputReport(VLDatabase& vldb, const RunPlan& plan, const OutputRequest& request)
{
    if (plan.output != RunPlan::Output::Template || plan.W.isEmpty())
        return;
    clsReportFormatting formatting;
    formatting.loadFormatting();
    ReportRun run;
    run.templatePath = request.templateFolder + plan.F;
    // The folder is scanned only when the exact name is missing. If no name matches there either,
    // the path stays as first built.
    if (!QFileInfo::exists(run.templatePath)) {
        // a template is found in any letter case
        const QDir folder(request.templateFolder);
        for (const QString& name : folder.entryList(QDir::Files))
            if (name.compare(plan.F, Qt::CaseInsensitive) == 0)
                run.templatePath = folder.filePath(name);
    }
    run.sql = plan.S;
    run.key = plan.K;
    run.searchText = request.searchText;
    run.currentUserId = request.currentUserId;
    // Declared outside the try block so that the prepared report and its recordsets last until the
    // function returns.
    PreparedReport prepared;
    try {
        if (!prepareReport(vldb, run, formatting, prepared)) {
            cleanUp();
            return;
        }
        platform::report::Report& report = *prepared.report;
        bool printer = false;
        try {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            const platform::ui::Printer& service = platform::ui::Printer::instance();
            // A PDF target counts as a printer even when the system has no default one. In that
            // case the flag is true but SelectPrinter is skipped, since there is no device to
            // name.
            printer = !service.pdfTarget().isEmpty() || (service.hasPrinter() && !info.isNull());
            if (printer && !info.isNull())
                report.SelectPrinter(info.makeAndModel(), info.printerName(), info.printerName());
        } catch (...) {
        }
        // The printer flag matters only to the direct print below; export and preview go ahead
        // without it.
        if (request.exportFormat >= 1) {
            report.setExportOption(QStringLiteral("DiskFileName"), request.exportFileName);
            report.setExportOption(QStringLiteral("DestinationType"), platform::report::DestinationDisk);
            report.setExportOption(QStringLiteral("FormatType"), exportFormatCode(request.exportFormat));
            // the file was asked for already, the PDF's too
            report.Export(false);
        } else if (!request.preview) {
            if (printer)
                report.PrintOut();
            else
                platform::MsgBox(QStringLiteral("Please install a printer in your control panel before printing."), vb::vbOKOnly);
        } else {
            platform::report::UseRunnerPreviewTools(report);
            report.setExportOption(QStringLiteral("FormatType"), platform::report::FormatRichText);
            // Blocks until the preview window is gone, which keeps the report, its recordsets and
            // the temporary tables in place while the user looks at it.
            waitForPreview(report.Preview(plan.H));
        }
    } catch (const std::exception& e) {   // a VLError too: the report shows its number
        platform::MsgBox(kFailure, vb::vbOKOnly | vb::vbMsgBoxHelpButton, QString(), QStringLiteral("vlreports.chm"), 2600);
        modErrors::ShowAppError(e);
        cleanUp();
        return;
    }
    // Releases the recordsets before cleanUp clears the temporary tables.
    prepared.recordsets.clear();
    cleanUp();
}

} // namespace vlreports
