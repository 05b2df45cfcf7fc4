// A planned report's output on every engine: each export format read back by
// another program or reader, printing to the printer service's file, no
// printer, the preview and its wait, failures and the scratch rows' clean-up.
#include "VLReports/modMain.h"
#include "VLReports/ui/modReportOutput.h"
#include "common/ui/frmTestPreview.h"
#include "platform/db/DataFile.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/rtf/RtfReader.h"
#include "platform/ui/PrinterService.h"
#include "tests/VLReports/PreviewCloser.h"
#include "tests/VLReports/RunFixture.h"
#include "tests/support/ExternalTools.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

// Base for the tests below. Each one starts with a plan for mniScores and an output request with
// no export or preview set, changes what it needs in either, then calls outputReport or one of the
// print functions.
class Output : public vts::test::ReportRunDb {
protected:
    void SetUp() override
    {
        ReportRunDb::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used for planning.
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::report::InstallReportWindows();
        Program().CurrentUserID = proctor;
        // The mark must be in place before planReport runs. The failure test empties it and plans
        // again to get a report without rows.
        marked[1] = {QString::number(c1)};
        RunRequest r;
        r.nodeKey = QStringLiteral("mniScores");
        r.currentUserId = proctor;
        plan = planReport(vl(), r, grid, search);
        out.templateFolder = vts::test::sourceDir() + QStringLiteral("/VLReports/Reports/");
        out.currentUserId = proctor;
    }
    void TearDown() override
    {
        // The printer is one shared instance, so a target or hidden flag left set would carry over
        // into the next test. TearDown also runs when an ASSERT ends a test early.
        platform::ui::Printer::instance().setPdfTarget(QString());
        platform::ui::Printer::instance().setSystemPrintersHidden(false);
        ReportRunDb::TearDown();
    }
    QString readAll(const QString& path)
    {
        QFile f(path);
        // EXPECT, because ASSERT macros need a function returning void. If the open fails, the
        // test goes on with an empty string.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }
    RunPlan plan;
    OutputRequest out;
    QTemporaryDir dir;
};

TEST_P(Output, EveryExportFormatWritesItsFile)
{
    struct Case {
        int format;
        const char* file;
    };
    for (const Case& c : {Case{1, "scores.csv"}, Case{2, "scores.txt"}, Case{3, "scores.pdf"}, Case{4, "scores.xls"},
                          Case{5, "scores.rtf"}, Case{6, "scores.doc"}}) {
        // The same checks run for six files, so the trace puts the file name into a failure
        // message.
        SCOPED_TRACE(c.file);
        out.exportFormat = c.format;
        out.exportFileName = dir.filePath(QLatin1String(c.file));
        outputReport(vl(), plan, out);
        ASSERT_TRUE(QFile::exists(out.exportFileName));
        QString text;
        switch (c.format) {
        // The "-" makes pdftotext write to standard output, which run hands back as bytes.
        case 3: text = QString::fromUtf8(vts::test::run(QStringLiteral("pdftotext"), {out.exportFileName, QStringLiteral("-")})); break;
        case 4: {
            // The sheet is looked up by the name "scores", the same as the file name without its
            // extension. Cells are joined with a space so that neighbouring values don't run
            // together.
            for (const auto& row : platform::db::ReadWorkbookSheet(out.exportFileName, QStringLiteral("scores")))
                for (const QVariant& v : row)
                    text += v.toString() + u' ';
            break;
        }
        // Format 6 is read as RTF too: the .doc file holds RTF text, not a binary Word document.
        case 5: case 6: text = rtf::plainTextOf(readAll(out.exportFileName)); break;
        default: text = readAll(out.exportFileName); break;
        }
        EXPECT_TRUE(text.contains(QLatin1String("Able, Ann"))) << text.toStdString();
    }
    EXPECT_TRUE(prompts().shown().isEmpty());
    EXPECT_EQ(exportFilter(3), QStringLiteral("PDF (*.pdf)|*.pdf|All Files (*.*)|*.*"));
    // An unknown code has two different fallbacks: for 9 the filter is that of format 2, while
    // exportFormatCode gives 5.
    EXPECT_EQ(exportFilter(9), exportFilter(2));
    EXPECT_EQ(exportFormatCode(9), 5);
}

TEST_P(Output, PrintingGoesToThePrinterOrSaysThereIsNone)
{
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    platform::ui::Printer::instance().setPdfTarget(pdf);
    outputReport(vl(), plan, out);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QString::fromUtf8(vts::test::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).contains(QLatin1String("Class Scores")));

    // Both steps are needed to reach the message: with the PDF target still set, printing would go
    // on to the file.
    platform::ui::Printer::instance().setPdfTarget(QString());
    platform::ui::Printer::instance().setSystemPrintersHidden(true);
    prompts().answer(vb::vbOK, QStringLiteral("Please install a printer in your control panel before printing."));
    outputReport(vl(), plan, out);
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(Output, ThePreviewWaitsUntilItsWindowIsClosedAndTheUsersScratchRowsGo)
{
    // One row for each of two users, so the counts at the end show that the proctor's row goes (0)
    // and the other user's stays (1).
    for (int32_t user : {proctor, t1})
        sql(QStringLiteral("insert into tmp_answer (currusr_id) values (%1)").arg(user));
    vts::test::PreviewCloser preview;
    // Armed beforehand, because outputReport does not return until the preview is closed and
    // nothing after the call could close it.
    preview.arm();
    out.preview = true;
    outputReport(vl(), plan, out);
    EXPECT_TRUE(preview.seen);
    EXPECT_TRUE(preview.openMeanwhile);
    EXPECT_TRUE(preview.title.contains(QLatin1String("Reports - Class Scores"))) << preview.title.toStdString();
    EXPECT_FALSE(Program().PreviewOpen);
    EXPECT_EQ(idOf(QStringLiteral("tmp_answer"), QStringLiteral("count(*)"), QStringLiteral("currusr_id = %1").arg(proctor)), 0);
    EXPECT_EQ(idOf(QStringLiteral("tmp_answer"), QStringLiteral("count(*)"), QStringLiteral("currusr_id = %1").arg(t1)), 1);
}

TEST_P(Output, AFailureShowsTheRunnersMessageAndTheErrorReport)
{
    // Changed after planning, so the failure comes up inside outputReport.
    plan.F = QStringLiteral("no such template.rpt");
    // Three replies serve two messages: pressing Help leaves the first one open, so it still needs
    // its OK, and the last OK is for the second. Hence two shown and one help request.
    prompts()
        .pressHelp(QStringLiteral("An unexpected error occured when trying to display this report.  It may be due to corrupt test data."))
        .answer(vb::vbOK)
        .answer(vb::vbOK);
    outputReport(vl(), plan, out);
    ASSERT_EQ(prompts().shown().size(), 2);
    // ASSERT, since the next lines index the first entry.
    ASSERT_EQ(prompts().helpAsked().size(), 1);
    EXPECT_EQ(prompts().helpAsked()[0].context, 2600);
    EXPECT_TRUE(prompts().helpAsked()[0].file.endsWith(QLatin1String("vlreports.chm")));
    EXPECT_FALSE(Program().PreviewOpen);

    // a report without rows writes no file
    marked[1] = {};
    RunRequest r;
    r.nodeKey = QStringLiteral("mniScores");
    // Planning again also replaces the broken template name set above.
    plan = planReport(vl(), r, grid, search);
    out.exportFormat = 1;
    out.exportFileName = dir.filePath(QStringLiteral("none.csv"));
    prompts().answer(vb::vbOK, QStringLiteral("There is no test data available"));
    outputReport(vl(), plan, out);
    EXPECT_FALSE(QFile::exists(out.exportFileName));
}

TEST_P(Output, StudyGuidesTestKeysAndTestsThroughTheOutputWindow)
{
    int shown = 0;
    auto& modal = frmTestPreview::modalShow();
    const auto before = modal;
    modal = [&](QDialog&) { ++shown; };
    const QString key = dir.filePath(QStringLiteral("key.rtf"));
    // The 5 is the export format, RTF as above. This call writes two files: the one named, and a
    // second with " (test)" put before the extension.
    printTestKeyReport(vl(), tx, c1, 3, false, 5, key);
    ASSERT_TRUE(QFile::exists(key));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("key (test).rtf"))));   // both kept
    EXPECT_TRUE(rtf::plainTextOf(readAll(key)).contains(QLatin1String("About X"))) << rtf::plainTextOf(readAll(key)).toStdString();
    EXPECT_TRUE(rtf::plainTextOf(readAll(dir.filePath(QStringLiteral("key (test).rtf")))).contains(QLatin1String("About X")));
    const QString pdf = dir.filePath(QStringLiteral("key.pdf"));
    printTestKeyReport(vl(), tx, c1, 2, true, 3, pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QString::fromUtf8(vts::test::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).contains(QLatin1String("About X")));
    // A PDF export must leave no target behind, or later printing would go to that file.
    EXPECT_TRUE(platform::ui::Printer::instance().pdfTarget().isEmpty());
    EXPECT_EQ(shown, 0);
    // Format 0 with an empty path opens the window instead of exporting, so the count goes from 0
    // to 1.
    printTestKeyReport(vl(), tx, c1, 1, false, 0, QString());
    EXPECT_EQ(shown, 1);

    const QString guide = dir.filePath(QStringLiteral("guide.rtf"));
    const QString ids = QStringLiteral("(-1,%1)").arg(s1);
    printStudyGuideReport(vl(), ids, true, 3, 5, false, guide);
    ASSERT_TRUE(QFile::exists(guide));
    // The tab between label and value has to survive the conversion to plain text.
    EXPECT_TRUE(rtf::plainTextOf(readAll(guide)).contains(QLatin1String("Raw Score:\t7"))) << rtf::plainTextOf(readAll(guide)).toStdString();
    printStudyGuideReport(vl(), ids, true, 3, 0, true, QString());
    EXPECT_EQ(shown, 2);
    // neither preview nor export: printed (the printer dialog cancelled), no window
    prompts().reply(platform::PromptRequest::Printer, platform::CancelReply());
    printStudyGuideReport(vl(), ids, true, 3, 0, false, QString());
    EXPECT_EQ(shown, 2);
    // The counting hook refers to the local variable shown, so it must not stay in place after the
    // test returns.
    modal = before;
}

// The TEST_P bodies above run only through this line, once for each engine the macro supplies.
INSTANTIATE_TEST_SUITE_P(Engines, Output, VTS_ALL_DB_ENGINES);

} // namespace
