// The "Format Output" window, the print preview, page setup and printing progress
// through their tools on the offscreen platform, printing to PDF read back with poppler.
#include "common/ui/frmPageSetup.h"
#include "common/ui/frmPrintingXofY.h"
#include "common/ui/frmRTPreview.h"
#include "common/ui/frmTestPreview.h"
#include "common/ui/modURL_RTF.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/PrinterService.h"
#include "platform/ui/RichTextBox.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::PromptRequest;
using platform::ui::Printer;
using platform::ui::Tool;
using vts::test::prompts;

// Builds a small RTF document: one font, \fs24 for 12 point text since RTF counts half points, and
// a \par after each line. The lines go in raw, so a brace or backslash in one would be read as RTF
// and not as text. templ({"A"}) ends in "A\par\r\n}".
QString templ(const QStringList& lines)
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ");
    for (const QString& l : lines)
        s += l + QStringLiteral("\\par\r\n");
    return s + u'}';
}

// The answer of a user who accepts the printer dialog. Without arguments no range is set and the
// whole document prints; printerReply(2, 3) also sets the page-range flag with pages 2 and 3.
// Pages count from 1, so 0 can stand for "no range".
platform::PromptReply printerReply(int from = 0, int to = 0)
{
    platform::PromptReply r;
    r.accepted = true;
    if (from > 0) {
        r.extra[QStringLiteral("fromPage")] = from;
        r.extra[QStringLiteral("toPage")] = to;
        r.extra[QStringLiteral("flags")] = platform::ui::cdlPDPageNums;
    }
    return r;
}

// A user's choice in a tool's list.
void choose(Tool* tool, int index)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    auto* combo = qobject_cast<QComboBox*>(tool->editWidget());
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(index);
    // Qt emits activated only when a user picks an entry; setCurrentIndex alone does not, so the
    // signal is sent by hand for code that listens to it.
    Q_EMIT combo->activated(index);
}

// Looks the tool up inside a named band, because the same tool name can sit in several bands.
// Triggering its action takes the path of a click on the menu or toolbar.
void trigger(platform::ui::CommandBar* bar, const char* band, const char* tool)
{
    bar->Bands().Item(QString::fromLatin1(band))->Tools().Item(QString::fromLatin1(tool))->action()->trigger();
}

// Gives each test a database with one test, one class, one section and a print template, and a PDF
// file in place of a printer. Tests add their own questions and attempts, queue the answers to the
// dialogs and then drive the form; the results are read from the PDF or the output box.
class FormatOutput : public vts::test::ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        // GTEST_SKIP and a failed ASSERT in the base only return from the base, so the rest of the
        // set-up has to stop here itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        Printer::instance().setPdfTarget(pdf);
        sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name, tst_bank) VALUES (1, 'Final', 'FALSE')"));
        sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code) VALUES (1, 'CHEM1')"));
        sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_name, section_bank) VALUES (1, 1, 1, 'One', 'false')"));
        RecordsetPtr rs = ado().RunSQLReturnRS(QStringLiteral("select * from tests where tst_id = 1"), 1, 3, 1);
        // "Number" opens each printed copy, which lets the tests count copies and find the start.
        // The question number is part of the first word of its line: question 7 starts with
        // "Q7word", so pages that begin at different questions can be told apart.
        rs->Fields(QStringLiteral("tst_print_tmpl")) =
            templ({QStringLiteral("Number [TESTNO]"), QStringLiteral("[S_BEG]"), QStringLiteral("[Q_BEG]"), QStringLiteral("Q[Q_NUM]word [Q_TEXT]"),
                   QStringLiteral("[A_BEG]"), QStringLiteral("[A_END]"), QStringLiteral("[Q_END]"), QStringLiteral("[S_END]")});
        rs->Fields(QStringLiteral("tst_print_opt")) = 1;
        rs->Update();
        rs->Close();
    }
    void TearDown() override
    {
        // The printer object is shared by the whole process. Without the reset, later tests would
        // print to a path in a directory that is removed along with this fixture, or go on without
        // system printers.
        Printer::instance().setPdfTarget(QString());
        Printer::instance().setSystemPrintersHidden(false);
        ModelDbTest::TearDown();
    }
    // Adds essay questions numbered 1 to n without answers, all in the one section. The numbering
    // restarts at 1 in each call, so call it once per test.
    void questions(int n)
    {
        for (int q = 1; q <= n; ++q)
            sql(QStringLiteral("INSERT INTO vl_questions (q_number, tst_id, section_id, q_type, q_text, q_points, q_numberofanswers) "
                               "VALUES (%1, 1, 1, 'Essay', 'alpha beta gamma delta epsilon', 1, 0)")
                    .arg(q));
    }
    // Stores one attempt: the taker, the summary, its section and a single detail row for the
    // first question. Each %1 in a statement is replaced at once, so taker 2 becomes "u2" and
    // "Taker2". The class, test and section come from SetUp; de_id is 1 for each attempt and only
    // su_id tells the rows apart.
    void attempt(int su, int taker)
    {
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_first, ta_usertype) VALUES (%1, 'u%1', 'Taker%1', 3)").arg(taker));
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id) VALUES (%1, 1, %2, 1)").arg(su).arg(taker));
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank) VALUES (%1, 1, 'false')").arg(su));
        sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order, de_score) VALUES (1, %1, 1, 1, 0)").arg(su));
    }
    // The first word of each PDF page.
    QStringList firstWords(int pages)
    {
        QStringList out;
        // PDF pages count from 1 and the list from 0: page p lands at index p - 1.
        for (int p = 1; p <= pages; ++p)
            out << vts::test::pdfPageText(pdf, p).section(u' ', 0, 0);
        return out;
    }
    QTemporaryDir dir;
    QString pdf;
};

TEST_P(FormatOutput, PreviewPagesEqualThePdfAndARangePrintsThosePages)
{
    questions(120);
    frmTestPreview w(*vldb);
    w.setTestNumber(5);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    frmRTPreview preview;
    preview.Prepare(&w.output(), 0.5f, 0.5f, 0.5f, 0.5f);
    const int pages = preview.pageCount();
    // With at least four pages, the range 2 to 3 used below leaves out a page at both ends, so an
    // ignored bound would show.
    ASSERT_GE(pages, 4);

    // Replies are queued before the call that opens the dialog. DirectPrint(true) asks for the
    // printer; DirectPrint(false) prints without asking.
    prompts().reply(PromptRequest::Printer, printerReply());
    w.DirectPrint(true);
    EXPECT_EQ(vts::test::pdfPages(pdf), pages);
    const QStringList all = firstWords(pages);
    EXPECT_EQ(all.first(), QStringLiteral("Number"));

    prompts().reply(PromptRequest::Printer, printerReply(2, 3));
    w.DirectPrint(true);
    ASSERT_EQ(vts::test::pdfPages(pdf), 2);
    // The second job has replaced the PDF. all.mid(1, 2) takes indexes 1 and 2, which are pages 2
    // and 3 of the full print.
    EXPECT_EQ(firstWords(2), all.mid(1, 2));

    // A first page beyond the end prints nothing: no job starts.
    const int jobs = Printer::instance().jobsEnded();
    // With 4 pages this asks for 5 to 6. The job counter belongs to the shared printer object, so
    // it is compared with its earlier value and not with a fixed number.
    prompts().reply(PromptRequest::Printer, printerReply(pages + 1, pages + 2));
    w.DirectPrint(true);
    EXPECT_EQ(Printer::instance().jobsEnded(), jobs);
    // A cancelled dialog prints nothing and says nothing.
    prompts().reply(PromptRequest::Printer, platform::CancelReply());
    w.DirectPrint(true);
    EXPECT_EQ(Printer::instance().jobsEnded(), jobs);
    // Nothing pending means the dialogs were really asked for; a print that stopped before its
    // dialog would leave a reply in the queue.
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(FormatOutput, MarginsWhereTheyAreSet)
{
    questions(3);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    w.g_leftMargin = w.g_topMargin = 1.0f;
    w.DirectPrint(false);
    const auto words = vts::test::pdfWords(pdf);
    ASSERT_FALSE(words.empty());
    // Both start above any real coordinate, so the first word replaces them; the check for an
    // empty list keeps these values from reaching the comparisons.
    double minX = 1e9, minY = 1e9;
    for (const auto& wd : words) {
        minX = std::min(minX, wd.xMin);
        minY = std::min(minY, wd.yMin);
    }
    // PDF coordinates are in points, 72 to the inch, so a margin of 1.0 puts the leftmost word
    // near 72. The top gets a wider range, up to 90, since the word box need not begin right at
    // the margin.
    EXPECT_NEAR(minX, 72, 3);
    EXPECT_GE(minY, 71);
    EXPECT_LE(minY, 90);
}

TEST_P(FormatOutput, ZoomScrollAndPageTools)
{
    questions(2);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    frmRTPreview preview;
    // Small enough that the enlarged page does not fit and both scroll bars get a range.
    preview.resize(400, 300);
    preview.Prepare(&w.output(), 0.5f, 0.5f, 0.5f, 0.5f);
    auto* bar = preview.findChild<platform::ui::CommandBar*>(QStringLiteral("ActiveBar21"));
    ASSERT_TRUE(bar);
    auto tool = [&](const char* n) { return bar->Tools().Item(QString::fromLatin1(n)); };
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(tool("lblTotalPages")->Caption(), QStringLiteral("of total 1 pages"));
    EXPECT_EQ(tool("pageNo")->CBListCount(), 1);
    EXPECT_FALSE(tool("prevPage")->Enabled());
    EXPECT_FALSE(tool("nextPage")->Enabled());
    // Zoom levels run against the scale: 1 is 150 %, 2 is 100 %, and 5 is the smallest picture.
    EXPECT_EQ(preview.zoomLevel(), 2);
    EXPECT_EQ(tool("zoomScale")->Text(), QStringLiteral("100"));

    trigger(bar, "mainBand", "zoomIn");
    EXPECT_EQ(preview.zoomLevel(), 1);
    EXPECT_EQ(tool("zoomScale")->Text(), QStringLiteral("150"));
    EXPECT_FALSE(tool("zoomIn")->Enabled());
    // Already at the largest scale: another press must leave the level at 1 and not step to 0.
    trigger(bar, "mainBand", "zoomIn");
    EXPECT_EQ(preview.zoomLevel(), 1);
    auto* pic1 = preview.findChild<QWidget*>(QStringLiteral("Pic1"));
    auto* viewport = preview.findChild<QWidget*>(QStringLiteral("PicZ"));
    auto* h = preview.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    auto* v = preview.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    ASSERT_TRUE(pic1 && viewport && h && v);
    // The range is the part of the picture that does not fit, so at the maximum its far edge meets
    // the edge of the viewport.
    EXPECT_EQ(h->maximum(), pic1->width() - viewport->width());
    EXPECT_EQ(v->maximum(), pic1->height() - viewport->height());
    // A page step is a twentieth of the range but never less than a line step. With a line step of
    // 10, a range of 1000 gives 50 and a range of 100 gives 10, not 5.
    EXPECT_EQ(v->pageStep(), std::max(v->singleStep(), v->maximum() / 20));
    v->setValue(30);
    EXPECT_EQ(pic1->y(), -30);
    // The picture at 150 % has 1.5 times the area of the page at 100 %.
    EXPECT_NEAR(double(pic1->width()) * pic1->height() / (double(preview.pagePicture().width()) * preview.pagePicture().height()), 1.5, 0.01);

    // Four presses lead from level 1 to 5; the fifth shows that the level stops there.
    for (int i = 0; i < 5; ++i)
        trigger(bar, "mainBand", "zoomOut");
    EXPECT_EQ(preview.zoomLevel(), 5);
    EXPECT_FALSE(tool("zoomOut")->Enabled());
    EXPECT_TRUE(tool("zoomIn")->Enabled());
    // A viewport larger than the page picture: no scrolling.
    preview.resize(2000, 2000);
    // The difference between picture and viewport is negative here, and the range has to stop at
    // 0.
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(v->maximum(), 0);
    // List entries count from 0 and levels from 1, so entry 2 is level 3.
    choose(tool("zoomScale"), 2);
    EXPECT_EQ(preview.zoomLevel(), 3);
}

TEST_P(FormatOutput, PageToolsOnManyPages)
{
    questions(120);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    frmRTPreview preview;
    preview.Prepare(&w.output(), 0.5f, 0.5f, 0.5f, 0.5f);
    auto* bar = preview.findChild<platform::ui::CommandBar*>(QStringLiteral("ActiveBar21"));
    auto tool = [&](const char* n) { return bar->Tools().Item(QString::fromLatin1(n)); };
    const int pages = preview.pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(tool("prevPage")->Enabled());
    EXPECT_TRUE(tool("nextPage")->Enabled());
    // A copy of the first page's picture, kept to show that turning the page draws something else
    // and does not just change the number.
    const QImage first = preview.pagePicture();
    trigger(bar, "mainBand", "nextPage");
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(tool("pageNo")->CBListIndex(), 1);
    EXPECT_TRUE(tool("prevPage")->Enabled());
    EXPECT_NE(preview.pagePicture(), first);
    // The list holds page 1 at index 0, so pages - 1 selects the last page.
    choose(tool("pageNo"), pages - 1);
    EXPECT_EQ(preview.currentPage(), pages);
    EXPECT_FALSE(tool("nextPage")->Enabled());
    trigger(bar, "mainBand", "nextPage");
    EXPECT_EQ(preview.currentPage(), pages);
    trigger(bar, "mainBand", "prevPage");
    EXPECT_EQ(preview.currentPage(), pages - 1);
}

TEST_P(FormatOutput, PageSetupPositionsAndTheWidthRule)
{
    questions(1);
    frmTestPreview w(*vldb);
    // The starting width follows from the rule checked further down: with both side margins at 0.5
    // it is 9135 - 1440 * (0.5 + 0.5 - 2) = 10575 twips.
    EXPECT_EQ(w.width(), frmTestPreview::twipsToPixels(10575));
    EXPECT_EQ(w.rtbOutput()->width(), frmTestPreview::twipsToPixels(10475));
    // From 0.50 to 4.00 in steps of 0.05 makes 3.50 / 0.05 + 1 = 71 entries. The index of a margin
    // is (margin - 0.50) / 0.05, so 1.00 is entry 10, 2.25 is entry 35 and entry 2 is 0.60.
    EXPECT_EQ(frmPageSetup::marginEntries().size(), 71);
    EXPECT_EQ(frmPageSetup::marginEntries().first(), QStringLiteral("0.50"));
    EXPECT_EQ(frmPageSetup::marginEntries().last(), QStringLiteral("4.00"));
    w.g_leftMargin = 1.0f;
    w.g_bottomMargin = 2.25f;
    // Stands in for the modal loop, which would block the test: it gets the dialog already filled
    // from the form's margins, changes two lists and presses OK. The margins are read back from
    // the form after the trigger.
    w.showModal = [&](QDialog& d) {
        auto* left = d.findChild<QComboBox*>(QStringLiteral("cmbLeft"));
        auto* bottom = d.findChild<QComboBox*>(QStringLiteral("cmbBottom"));
        auto* right = d.findChild<QComboBox*>(QStringLiteral("cmbRight"));
        ASSERT_TRUE(left && bottom && right);
        EXPECT_EQ(left->currentIndex(), 10);
        EXPECT_EQ(bottom->currentIndex(), 35);
        EXPECT_EQ(right->currentText(), QStringLiteral("0.50"));
        right->setCurrentIndex(2);
        left->setCurrentIndex(0);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    trigger(w.commandBar(), "Band1", "pageSetup");
    EXPECT_FLOAT_EQ(w.g_rightMargin, 0.6f);
    EXPECT_FLOAT_EQ(w.g_leftMargin, 0.5f);
    // Narrower margins make the window wider; a wider width asked for is taken back.
    EXPECT_EQ(w.width(), frmTestPreview::twipsToPixels(int(std::lround(9135 - 1440 * (0.5 + 0.6 - 2)))));
    w.show();
    QCoreApplication::processEvents();
    const int width = w.width();
    w.resize(width + 200, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), width);
}

TEST_P(FormatOutput, TestNumberBandRefusesAndRebuilds)
{
    questions(2);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    // No number was set before printing, so the form draws one itself; it shows up in the box, in
    // the output and in the getter alike.
    const int16_t drawn = w.getTestNumber();
    EXPECT_GE(drawn, 1);
    Tool* box = w.commandBar()->Tools().Item(QStringLiteral("txtTestNumber"));
    EXPECT_EQ(box->Text(), QString::number(drawn));
    EXPECT_TRUE(w.output().Text().startsWith(QStringLiteral("Number %1").arg(drawn)));
    // One below the range, one above the largest int16_t, a word and an empty box. Each has to
    // bring up the message and leave the drawn number as it was.
    for (const char* bad : {"0", "32768", "abc", ""}) {
        box->setText(QString::fromLatin1(bad));
        prompts().answer(vb::vbOK, QStringLiteral("Please enter a test number between 1 and 32767"));
        trigger(w.commandBar(), "bandTestNumber", "btnTestNumberGenerate");
        EXPECT_EQ(prompts().pending(), 0) << bad;
        EXPECT_EQ(prompts().shown().last().style & vb::vbInformation, vb::vbInformation);
        EXPECT_EQ(w.getTestNumber(), drawn);
    }
    box->setText(QStringLiteral("321"));
    trigger(w.commandBar(), "bandTestNumber", "btnTestNumberGenerate");
    EXPECT_EQ(w.getTestNumber(), 321);
    EXPECT_TRUE(w.output().Text().startsWith(QStringLiteral("Number 321"))) << w.output().Text().toStdString();
    EXPECT_EQ(w.output().Text().count(QStringLiteral("Number ")), 1) << "the box is rebuilt, not appended to";
}

TEST_P(FormatOutput, SavingWritesRtfWhateverTheFilter)
{
    questions(1);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    // The reply carries filter 2 and a .txt name, and the file must still begin with the RTF
    // header.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({file}, 2));
    trigger(w.commandBar(), "Band1", "save");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf"));
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Save to File"));
    // A cancelled dialog does nothing.
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    trigger(w.commandBar(), "Band1", "save");
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(FormatOutput, StudyGuidesCollectedAndPrintedWithACancel)
{
    questions(1);
    attempt(12, 2);
    attempt(15, 3);
    {
        frmTestPreview w(*vldb);
        // The attempts come as a bracketed list whose leading comma is accepted. With true as the
        // last argument the guides are collected in the output box, one "Number" line for each
        // attempt; with false each is printed as a job of its own.
        ASSERT_TRUE(w.PrintStudyGuideEx(QStringLiteral("(,12,15)"), 4, false, false, true));
        const QString t = w.output().Text();
        EXPECT_EQ(t.count(QStringLiteral("Number ")), 2) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("[T_TMP]")));
    }
    {
        frmTestPreview w(*vldb);
        // One entry that is not a plain number turns down the whole list: a message appears and
        // the call returns false, even though 12 is a valid attempt.
        prompts().answer(vb::vbOK, QStringLiteral("not an attempt number"));
        EXPECT_FALSE(w.PrintStudyGuideEx(QStringLiteral("(,12,15 or 1=1)"), 4, false, false, true));
        EXPECT_EQ(prompts().pending(), 0);
    }
    {
        // Printed one by one: the printer dialog once, 1 of 2 and 2 of 2.
        frmTestPreview w(*vldb);
        const int jobs = Printer::instance().jobsEnded();
        prompts().reply(PromptRequest::Printer, printerReply());
        ASSERT_TRUE(w.PrintStudyGuideEx(QStringLiteral("(,12,15)"), 4, false, false, false));
        EXPECT_EQ(Printer::instance().jobsEnded(), jobs + 2);
        EXPECT_EQ(prompts().pending(), 0);
    }
    {
        // "Cancel Printing" pressed during the first: the second is not printed.
        frmTestPreview w(*vldb);
        const int jobs = Printer::instance().jobsEnded();
        QString seen;
        // The timer fires as soon as events are processed, which here happens inside
        // PrintStudyGuideEx while the progress window exists. It has to be set before that call,
        // since the call returns only when printing is over.
        QTimer::singleShot(0, &w, [&] {
            auto* progress = w.findChild<frmPrintingXofY*>();
            ASSERT_TRUE(progress);
            progress->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        prompts().reply(PromptRequest::Printer, printerReply());
        ASSERT_TRUE(w.PrintStudyGuideEx(QStringLiteral("(,12,15)"), 4, false, false, false));
        // The job under way is finished and only the next is left out. The call still returns
        // true: cancelling does not count as a failure.
        EXPECT_EQ(Printer::instance().jobsEnded(), jobs + 1);
        EXPECT_TRUE(vts::test::pdfPageText(pdf, 1).contains(QStringLiteral("Number")));
    }
}

TEST_P(FormatOutput, NoPrinterIsReported)
{
    questions(1);
    // Both ways to print have to go: the fixture's PDF target and any printer installed on the
    // machine running the test.
    Printer::instance().setPdfTarget(QString());
    Printer::instance().setSystemPrintersHidden(true);
    frmTestPreview w(*vldb);
    ASSERT_TRUE(w.PrintTest(1, 1, 1));
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred while printing."));
    w.DirectPrint(false);
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(FormatOutput, LinksInTheOutputOpenAndCloseUnhooks)
{
    questions(1);
    sql(QStringLiteral("UPDATE vl_questions SET q_text = 'see https://www.veltora.example/notes now'"));
    // The opener is one hook for the whole process, so it is kept here and put back after the form
    // is gone.
    auto saved = modURL_RTF::urlOpener();
    QStringList opened;
    modURL_RTF::urlOpener() = [&](const QString& url) {
        opened << url;
        return true;
    };
    {
        frmTestPreview w(*vldb);
        EXPECT_TRUE(modURL_RTF::IsHooked(&w));
        ASSERT_TRUE(w.PrintTest(1, 1, 1));
        const int at = w.output().Find(QStringLiteral("veltora.example"));
        ASSERT_GE(at, 0);
        // The position is in the middle of the address. The double click must still open all of
        // it, from "https" up to the space.
        w.output().notifyLinkDoubleClick(at);
        w.close();
        // The form is a local variable, so it outlives close() and can still be asked about its
        // state.
        EXPECT_FALSE(modURL_RTF::IsHooked(&w));
        EXPECT_TRUE(w.output().Text().isEmpty()) << "the box is emptied on unload";
    }
    modURL_RTF::urlOpener() = saved;
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.veltora.example/notes")});
}

// Parameterized tests run only for the engines named here. Instances are made when googletest
// starts up, so a TEST_P defined further down is included too.
INSTANTIATE_TEST_SUITE_P(Engines, FormatOutput, ::testing::Values(vts::test::DbEngine::SQLite), vts::test::engineParamName);

} // namespace

// The menus word the tools their own way; the toolbar keeps its captions.
TEST_P(FormatOutput, MenusAndToolbarCaptionTheSameToolsApart)
{
    frmTestPreview w(*vldb);
    auto caption = [&](const char* band, const char* tool) {
        return w.commandBar()->Bands().Item(QString::fromLatin1(band))->Tools().Item(QString::fromLatin1(tool))->action()->text();
    };
    // Captions are compared exactly, including the "&" that marks the shortcut letter and the
    // leading space in the first entry.
    const struct { const char* tool; const char* menu; const char* bar; const char* inMenu; } rows[] = {
        {"save", "mnuFile", "Band1", " &Export to File"}, {"pageSetup", "mnuFile", "Band1", "Page Setup..."},
        {"printPreview", "mnuFile", "Band1", "Print Preview"}, {"print", "mnuFile", "Band1", "Print..."},
        {"Close", "mnuFile", "Band1", "&Close"},           {"undo", "mnuEdit", "Band1", "&Undo"},
        {"cut", "mnuEdit", "Band1", "&Cut"},               {"copy", "mnuEdit", "Band1", "&Copy"},
        {"paste", "mnuEdit", "Band1", "&Paste"},           {"clear", "mnuEdit", "Band1", "Clear"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(caption(r.menu, r.tool), QString::fromLatin1(r.inMenu)) << r.tool;
    EXPECT_EQ(caption("Band1", "save"), QStringLiteral("Export To File"));
    EXPECT_EQ(caption("Band1", "print"), QStringLiteral("Print"));
    EXPECT_EQ(caption("Band1", "Close"), QStringLiteral("Close"));
}
