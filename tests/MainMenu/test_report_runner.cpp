// The essay report runner on every engine: a missing template, a report
// without data, a report of the institution row only, printing to the printer
// service's file or to no printer, the preview's wait, a failing run, and the
// clean-up of the running user's scratch rows only.
#include "MainMenu/EssayGrading.h"
#include "MainMenu/ui/clsGradeEssay.h"
#include "MainMenu/ui/frmSummaryEssay.h"
#include "MainMenu/ui/modReports.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Toolbar.h"
#include "platform/report/ui/ReportWindows.h"
#include "platform/ui/PrinterService.h"
#include "tests/MainMenu/GradingFixture.h"
#include "tests/support/ExternalTools.h"

#include <QApplication>
#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

using namespace vts::test;
using EssayGrading::EssayKey;

namespace {

// Reports are printed into a PDF and read back as text, so a test checks what reaches the page and
// not just the return value. The fixture also fills the scratch tables for two users, grader, who
// runs the reports, and ann, whose rows must stay.
class Runner : public GradingDbTest {
protected:
    void SetUp() override
    {
        GradingDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::report::InstallReportWindows();
        // Only the path is fixed here. The file appears when something is printed, so its absence
        // can prove that nothing was.
        pdf = programFolder.filePath(QStringLiteral("printed.pdf"));
    }
    void TearDown() override
    {
        // The printer is one object for the whole process. Without this reset the next test would
        // print to this file or find the printers hidden.
        platform::ui::Printer::instance().setPdfTarget(QString());
        platform::ui::Printer::instance().setSystemPrintersHidden(false);
        GradingDbTest::TearDown();
    }
    QString printedText()
    {
        EXPECT_TRUE(QFile::exists(pdf));
        // The last "-" makes pdftotext write to its standard output, which run returns.
        return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    }
    // The ASSERT leaves this function only, so a test goes on without its template if the file
    // cannot be opened. The content is complete on disk once the file object closes at the end of
    // the function.
    void writeTemplate(const QString& name, const QByteArray& xml)
    {
        QFile f(programFolder.filePath(QStringLiteral("Reports/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    // Adds one row per user to each of the four tables and does not clear them first, so a second
    // call leaves ann with two.
    void scratchRows()
    {
        for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"})
            for (int32_t user : {grader, ann})
                sql(QStringLiteral("insert into %1 (currusr_id) values (%2)").arg(QLatin1String(table)).arg(user));
    }
    // Expects exactly one row of ann's, so it fits after a single call of scratchRows.
    void expectOnlyOthersScratchRowsLeft()
    {
        for (const char* table : {"tmp_questions", "tmp_summary", "surveyorder", "tmp_answer"}) {
            SCOPED_TRACE(table);
            EXPECT_EQ(count(QLatin1String(table), QStringLiteral("currusr_id = %1").arg(grader)), 0);
            EXPECT_EQ(count(QLatin1String(table), QStringLiteral("currusr_id = %1").arg(ann)), 1);
        }
    }
    QString pdf;
};

TEST_P(Runner, PrintsTheChosenAnswersEachByItsKeys)
{
    platform::ui::Printer::instance().setPdfTarget(pdf);
    sql(QStringLiteral("update detail set de_notesrtf = 'Cite the membrane model.' where su_id = %1 and de_id = 1").arg(suAnn));
    // Answer 1 of Ann and answer 2 of Bob. Matching the answer numbers and the students separately
    // would also bring in answer 2 of Ann and answer 1 of Bob, so each key has to hold as a whole.
    const QString cond = EssayGrading::reportCondition(test, cl, QList<EssayKey>{{1, suAnn, s1}, {2, suBob, s1}});
    EXPECT_TRUE(modReports::RunReport(QStringLiteral("Essay.RPT"), modReports::kActionPrint, cond, test, modReports::kEssayReport));
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Ann wrote about osmosis."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Bob on mitochondria.")));
    EXPECT_TRUE(text.contains(QLatin1String("Cite the membrane model.")));
    EXPECT_TRUE(text.contains(QLatin1String("Lee, Ann")));
    // Neither of these two texts belongs to a chosen key.
    EXPECT_FALSE(text.contains(QLatin1String("Ann on transport.")));
    EXPECT_FALSE(text.contains(QLatin1String("ribosomes")));
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_P(Runner, AMissingTemplateOrNoDataSaySoAndTheUsersScratchRowsGo)
{
    scratchRows();
    prompts().answer(vb::vbOK, QStringLiteral("Report not found."));
    EXPECT_FALSE(modReports::RunReport(QStringLiteral("Nowhere.RPT"), modReports::kActionPreview, QStringLiteral("1 = 1"), test, modReports::kEssayReport));
    ASSERT_EQ(prompts().shown().size(), 1);
    // The mask 0x70 keeps the icon part of the message box style and leaves out the buttons.
    EXPECT_EQ(prompts().shown()[0].style & 0x70, int(vb::vbCritical));
    expectOnlyOthersScratchRowsLeft();

    scratchRows();
    platform::ui::Printer::instance().setPdfTarget(pdf);
    prompts().answer(vb::vbOK, QStringLiteral("There is no data in this report."));
    // No class has the number cl + 1000, so the template is found but the query gives no row.
    EXPECT_FALSE(modReports::RunReport(QStringLiteral("Essay.RPT"), modReports::kActionPrint,
                                       EssayGrading::reportCondition(test, cl + 1000, EssayKey{1, suAnn, s1}), test, modReports::kEssayReport));
    EXPECT_FALSE(QFile::exists(pdf));   // nothing printed
    // The helper is not used here: scratchRows has run twice, so ann has two rows per table and
    // its count of one would fail.
    EXPECT_EQ(count(QStringLiteral("tmp_answer"), QStringLiteral("currusr_id = %1").arg(grader)), 0);
}

TEST_P(Runner, AnInstitutionOnlyReportNeverRunsTheReportQuery)
{
    sql(QStringLiteral("update admin set ad_institutioninfo = 'Lakeside College', smtp_pass = 'hunter2'"));
    // The only table is admin, so the report can be filled without a query of its own. Two fields
    // are placed, but the value of smtp_pass must not come out on the page.
    writeTemplate(QStringLiteral("Institution.rpt"), R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Institution" font="DejaVu Sans" size="10">
  <table name="admin"/>
  <section kind="details" name="DetailSection1" height="14">
    <field name="Name" x="0" y="0" width="300" height="14">{admin.ad_institutioninfo}</field>
    <field name="Secret" x="300" y="0" width="200" height="14">{admin.smtp_pass}</field>
  </section>
</report>
)");
    platform::ui::Printer::instance().setPdfTarget(pdf);
    // Report number 0 has no query: a run of it would fail.
    EXPECT_TRUE(modReports::RunReportEx(QStringLiteral("Institution.rpt"), modReports::kActionPrint, QString(), 0, true));
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Lakeside College"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("hunter2")));
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_P(Runner, ASurveySubreportGetsTheRunningUsersAnswerOrder)
{
    // Two rows that differ in nothing but the user and the text, so the text on the page tells
    // whose row was taken.
    for (int32_t user : {grader, ann})
        sql(QStringLiteral("insert into surveyorder (currusr_id, de_id, answer, fd_order, totrecs, answertext) values (%1, 1, 1, 1, 4, 'Order of %2')")
                .arg(user)
                .arg(user == grader ? QStringLiteral("grader") : QStringLiteral("other")));
    // The definition of the subreport names the table survey, while the rows come from
    // surveyorder. The runner has to supply them for the running user.
    writeTemplate(QStringLiteral("WithSurvey.rpt"), R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="With survey" font="DejaVu Sans" size="10">
  <table name="admin"/>
  <section kind="details" name="DetailSection1" height="40">
    <text name="Head" x="0" y="0" width="300" height="14">Survey order</text>
    <subreport name="survey" x="0" y="16" width="500" height="20"/>
  </section>
  <subreport-definition name="survey">
    <table name="survey"/>
    <section kind="details" name="SubDetails" height="14">
      <field name="Text" x="0" y="0" width="400" height="14">{survey.answertext}</field>
    </section>
  </subreport-definition>
</report>
)");
    platform::ui::Printer::instance().setPdfTarget(pdf);
    EXPECT_TRUE(modReports::RunReportEx(QStringLiteral("WithSurvey.rpt"), modReports::kActionPrint, QString(), 0, false));
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Order of grader"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Order of other")));
    // without clean-up the scratch rows stay
    EXPECT_EQ(count(QStringLiteral("surveyorder"), QStringLiteral("currusr_id = %1").arg(grader)), 1);
}

TEST_P(Runner, WithoutAPrinterPrintingAsksForOne)
{
    // No PDF target is set in this test, so with the system printers hidden there is nowhere to
    // print.
    platform::ui::Printer::instance().setSystemPrintersHidden(true);
    prompts().answer(vb::vbOK, QStringLiteral("Please install a printer in your control panel before printing."));
    // The missing printer is told to the user, yet the run still counts as successful and returns
    // true.
    EXPECT_TRUE(modReports::RunReport(QStringLiteral("Essay.RPT"), modReports::kActionPrint, EssayGrading::reportCondition(test, cl, EssayKey{1, suAnn, s1}),
                                      test, modReports::kEssayReport));
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(Runner, ThePreviewReturnsOnlyOnceItsWindowIsClosed)
{
    scratchRows();
    bool seen = false;
    QString title;
    // RunReport does not return while the preview is open, so the window has to be closed from a
    // timer during the call. The function is held by a shared pointer that it captures itself,
    // which lets it schedule itself again.
    auto look = std::make_shared<std::function<void()>>();
    *look = [&, look] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("ReportPreview") && w->isVisible()) {
                seen = true;
                title = w->windowTitle();
                w->close();
                // Ends the polling: once the window is closed, no further timer is started.
                return;
            }
        }
        // The window is not up yet, so look again in 50 milliseconds.
        QTimer::singleShot(50, *look);
    };
    // Nothing runs at once. The first look waits for events to be processed, which happens inside
    // RunReport.
    QTimer::singleShot(0, *look);
    EXPECT_TRUE(modReports::RunReport(QStringLiteral("Essay.RPT"), modReports::kActionPreview,
                                      EssayGrading::reportCondition(test, cl, EssayKey{1, suAnn, s1}), test, modReports::kEssayReport));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(title.contains(QLatin1String("Reports - Essay"))) << title.toStdString();
    // Checked as soon as the call is back: no preview may still be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("ReportPreview") && w->isVisible());
    expectOnlyOthersScratchRowsLeft();
}

TEST_P(Runner, AFailingRunShowsTheMessageWithHelpAndTheErrorReport)
{
    scratchRows();
    // The element oops has no meaning in a template, so the file is found but the run fails.
    writeTemplate(QStringLiteral("Broken.RPT"), "<report name=\"Broken\"><table name=\"essay\"/><oops/></report>");
    // Three scripted steps for two messages: Help and then OK on the first, which stays open after
    // Help, and OK on the error report that follows. This is why two prompts count as shown but
    // one as asked for help.
    prompts()
        .pressHelp(QStringLiteral("An unexpected error occured when trying to display this report.  It may be due to corrupt test data."))
        .answer(vb::vbOK)
        .answer(vb::vbOK);
    EXPECT_FALSE(modReports::RunReport(QStringLiteral("Broken.RPT"), modReports::kActionPreview, EssayGrading::reportCondition(test, cl, EssayKey{1, suAnn, s1}),
                                       test, modReports::kEssayReport));
    ASSERT_EQ(prompts().helpAsked().size(), 1);
    EXPECT_EQ(prompts().helpAsked()[0].context, 2600);
    EXPECT_EQ(prompts().shown().size(), 2);
    // The clean-up has to happen after a failure as well.
    expectOnlyOthersScratchRowsLeft();
}

TEST_P(Runner, TheGradingWindowPrintsTheRowsChosenInTheListOrTheEssayOnView)
{
    QWidget main;
    main.show();
    // The pointer turns null if the window is deleted elsewhere, so the delete at the end cannot
    // hit it a second time.
    QPointer<frmSummaryEssay> w = new frmSummaryEssay();
    clsGradeEssay grade;
    ASSERT_TRUE(grade.loadEssays(test, cl, &main, *w));
    platform::ui::FlexGrid* g = w->MSFlexGrid1();
    // The heading and four essays.
    ASSERT_EQ(g->Rows(), 5);
    platform::ui::Printer::instance().setPdfTarget(pdf);
    // The range is drawn upwards, from row 3 to row 2. Both rows must be printed, whichever end
    // was chosen first.
    g->setRow(3);
    g->setRowSel(2);
    w->tool(QStringLiteral("Print"))->action()->trigger();
    QString text = printedText();
    for (int r = 1; r < g->Rows(); ++r) {
        SCOPED_TRACE(r);
        // Column 6 holds the text of the answer. Each row is tested both ways, so an essay too
        // many fails just as a missing one does.
        EXPECT_EQ(text.contains(g->TextMatrix(r, 6).trimmed()), r == 2 || r == 3) << text.toStdString();
    }
    // Without this the second check could read the first print if the second one wrote nothing.
    QFile::remove(pdf);
    g->setRow(4);
    // Return opens the essay of row 4. With an essay on view, Print takes that one and not a
    // selection in the list.
    QTest::keyClick(g, Qt::Key_Return);
    w->tool(QStringLiteral("Print"))->action()->trigger();
    text = printedText();
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(text.contains(g->TextMatrix(r, 6).trimmed()), r == 4) << r << text.toStdString();
    // The window is deleted by hand here, while main and grade still exist. Turning this off keeps
    // a close from deleting it as well.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
}

INSTANTIATE_TEST_SUITE_P(Engines, Runner, VTS_ALL_DB_ENGINES);

} // namespace
