// The engine's windows: the preview with its options, pages, navigation,
// search, print and export, printing to the printer service's PDF target,
// and the engine's own export prompt.
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/PdfReader.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/ui/PrinterService.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;
using namespace vts::test;
using platform::PromptRequest;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Every test starts with 300 takers, enough for several pages, which navigation, page ranges and
// searching depend on.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallReportWindows();
        report = openTestReport();
        bindSample(*report, 300);
    }
    // The printer service is one object shared by the whole process, so a target or hidden
    // printers left behind would affect later tests. Google Test runs this even after a failed
    // ASSERT in the test body.
    void TearDown() override
    {
        platform::ui::Printer::instance().setPdfTarget(QString());
        platform::ui::Printer::instance().setSystemPrintersHidden(false);
    }
    QTemporaryDir dir;
    std::unique_ptr<Report> report;
};

TEST_F(Preview, WindowShowsThePagesWithTheNamedOptions)
{
    report->setPreviewOption(QStringLiteral("HasPrintButton"), false);
    report->setPreviewOption(QStringLiteral("HasSearchButton"), true);
    report->setPreviewOption(QStringLiteral("HasRefreshButton"), false);
    // The QPointer turns null when the window is destroyed, which the end of this test relies on.
    QPointer<QObject> w = report->Preview(QStringLiteral("Reports - Class Scores"));
    ASSERT_TRUE(w);
    auto* win = qobject_cast<ReportPreviewWindow*>(w.data());
    ASSERT_TRUE(win);
    EXPECT_EQ(s(win->windowTitle()), "Reports - Class Scores");
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(win->isModal());
    const int pages = int(report->rendering().pages.size());
    EXPECT_EQ(win->pageCount(), pages);
    EXPECT_FALSE(win->action(QStringLiteral("cmdPrint"))->isVisible());
    EXPECT_FALSE(win->action(QStringLiteral("cmdRefresh"))->isVisible());
    for (const char* name : {"cmdPrintSetup", "cmdExport", "cmdClose", "cmdSearch", "cmdNextPage", "cmdLastPage"})
        EXPECT_TRUE(win->action(QLatin1String(name))->isVisible()) << name;

    // Pages count from 1, so one step from the start is page 2.
    win->action(QStringLiteral("cmdNextPage"))->trigger();
    EXPECT_EQ(win->currentPage(), 2);
    win->action(QStringLiteral("cmdLastPage"))->trigger();
    EXPECT_EQ(win->currentPage(), pages);
    win->action(QStringLiteral("cmdFirstPage"))->trigger();
    EXPECT_EQ(win->currentPage(), 1);
    auto* search = win->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    ASSERT_TRUE(search);
    // The lower-case text must find Taker0299, so the search ignores case. That taker is on the
    // last page, so the search also has to go beyond the page on show.
    search->setText(QStringLiteral("taker0299"));
    win->action(QStringLiteral("cmdSearch"))->trigger();
    EXPECT_EQ(win->currentPage(), pages);
    EXPECT_EQ(s(win->highlight()), "taker0299");
    // The answer is queued before the action because the prompt comes up during trigger(). No
    // pending answers afterwards means that the message did appear, and the page must stay where
    // it was.
    prompts().answer(vb::vbOK, QStringLiteral("was not found"));
    search->setText(QStringLiteral("nobody of that name"));
    win->action(QStringLiteral("cmdSearch"))->trigger();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(win->currentPage(), pages);

    // The window holds its own pages: the report may go first.
    report.reset();
    win->action(QStringLiteral("cmdClose"))->trigger();
    // Deferred deletion normally waits for an event loop, and none runs here, so the test delivers
    // those events itself. Without this the window would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(Preview, PrintingGoesToTheTargetFileAndWithoutAPrinterRaises)
{
    platform::ui::Printer::instance().setPdfTarget(dir.filePath(QStringLiteral("printed.pdf")));
    // An unknown printer name must not matter while a PDF target is set: the pages still go to the
    // file.
    report->SelectPrinter(QStringLiteral("drv"), QStringLiteral("no such printer"), QStringLiteral("port"));
    report->PrintOut();
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("printed.pdf"))), report->rendering().pages.size());

    // The preview's print button prints the same pages.
    platform::ui::Printer::instance().setPdfTarget(dir.filePath(QStringLiteral("from-preview.pdf")));
    QPointer<QObject> w = report->Preview(QStringLiteral("Reports - Class Scores"));
    auto* win = qobject_cast<ReportPreviewWindow*>(w.data());
    ASSERT_TRUE(win);
    // Cancelling the printer prompt must leave no file. This runs before the accepted print, which
    // writes to the same path.
    prompts().reply(PromptRequest::Printer, platform::CancelReply());
    win->action(QStringLiteral("cmdPrint"))->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("from-preview.pdf"))));
    platform::PromptReply pages;
    pages.accepted = true;
    // Pages 2 to 3 make a file of two pages, and its first page still carries the number it has in
    // the report.
    pages.extra = {{QStringLiteral("fromPage"), 2}, {QStringLiteral("toPage"), 3}, {QStringLiteral("copies"), 1}};
    prompts().reply(PromptRequest::Printer, pages);
    win->action(QStringLiteral("cmdPrint"))->trigger();
    // The prompt is told the report's page count as its upper limit.
    EXPECT_EQ(prompts().shown().last().options.value(QStringLiteral("max")).toInt(), report->rendering().pages.size());
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("from-preview.pdf"))), 2);
    EXPECT_TRUE(pdfPageText(dir.filePath(QStringLiteral("from-preview.pdf")), 1).contains(QStringLiteral("Page 2 of")));
    // Without a printer the button says so and prints nothing.
    platform::ui::Printer::instance().setPdfTarget(QString());
    // Clearing the PDF target isn't enough, as the machine running the test may have printers of
    // its own.
    platform::ui::Printer::instance().setSystemPrintersHidden(true);
    prompts().reply(PromptRequest::Printer, pages);
    // Two prompts are expected in turn, the printer choice and then the message, so both replies
    // are queued first.
    prompts().answer(vb::vbOK, QStringLiteral("No printer is installed."));
    win->action(QStringLiteral("cmdPrint"))->trigger();
    EXPECT_EQ(prompts().pending(), 0);
    win->close();

    // Called directly, the report raises the error with the same text that the button shows as a
    // message.
    try {
        report->PrintOut();
        ADD_FAILURE() << "printed without a printer";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), ErrPrint);
        EXPECT_EQ(s(e.Description()), "No printer is installed.");
    }
}

TEST_F(Preview, EnginePromptChoosesFormatAndFile)
{
    // The prompt starts from the options: the rich-text format preselected.
    report->setExportOption(QStringLiteral("FormatType"), FormatRichText);
    report->setExportOption(QStringLiteral("DiskFileName"), dir.filePath(QStringLiteral("start.rtf")));
    // The reply carries the chosen path and a filter number. Filter 5 is CSV, so the choice must
    // override the rich-text format set above.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({dir.filePath(QStringLiteral("chosen.csv"))}, 5));
    EXPECT_TRUE(report->Export(true));
    const PromptRequest asked = prompts().shown().last();
    // Rich text is the second filter in the list.
    EXPECT_EQ(asked.options.value(QStringLiteral("filterIndex")).toInt(), 2);
    EXPECT_EQ(s(asked.options.value(QStringLiteral("fileName")).toString()), s(dir.filePath(QStringLiteral("start.rtf"))));
    // The choice made in the prompt is stored back in the report's options.
    EXPECT_EQ(report->exportOptions().formatType, FormatCsv);
    QFile csv(dir.filePath(QStringLiteral("chosen.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("Taker0000,0.0,"));

    // Cancelling is not an error: Export returns false and raises nothing.
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    EXPECT_FALSE(report->Export(true));

    // The preview's export button asks the same way.
    QPointer<QObject> w = report->Preview(QStringLiteral("Reports - Class Scores"));
    auto* win = qobject_cast<ReportPreviewWindow*>(w.data());
    ASSERT_TRUE(win);
    // Filter 1 is PDF, which must replace the CSV choice kept from the first export.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({dir.filePath(QStringLiteral("preview.pdf"))}, 1));
    win->action(QStringLiteral("cmdExport"))->trigger();
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("preview.pdf"))), report->rendering().pages.size());
    // A failed export shows its reason and the window stays.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({dir.filePath(QStringLiteral("no/such/folder.pdf"))}, 1));
    prompts().answer(vb::vbOK, QStringLiteral("cannot be written"));
    win->action(QStringLiteral("cmdExport"))->trigger();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(w);
    win->close();
}

} // namespace
