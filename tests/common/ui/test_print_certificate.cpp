// Certificates filled and printed to PDF through the printer service, read back
// with poppler: pages, margins, orientation, and the messages without a printer.
#include "common/clsCertificate.h"
#include "common/ui/PrintCertificate.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/PrinterService.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::ui::Printer;
using vts::test::prompts;

// The shared test record. The middle name and the deadline fields are left unset, so tests can
// expect their placeholders to come out empty. The score is 7.5 of 10 with testPercent 75, while
// PassFailPercent is 77.78, so a mix-up of the two percentages shows in the text.
clsCertificate sample()
{
    clsCertificate c;
    c.fn = QStringLiteral("Ann");
    c.LN = QStringLiteral("Carter");
    c.ID1 = QStringLiteral("S-1");
    c.ID2 = QStringLiteral("S-2");
    c.UserID = QStringLiteral("ann");
    c.Name = QStringLiteral("Final");
    c.Description = QStringLiteral("The final test");
    c.Class = QStringLiteral("CHEM1");
    c.ClassDesc = QStringLiteral("Chemistry");
    c.testDate = QStringLiteral("2026-03-07 14:05:09");
    c.Attempt = QStringLiteral("2");
    c.score = 7.5f;
    c.total = 10;
    c.testPercent = 75;
    c.PassFailPercent = 77.78f;
    c.isPassed = true;
    c.eligibleDate = QStringLiteral("1-March-26");
    c.eligibleTime = QStringLiteral("08:00");
    return c;
}

// One template covers three outcomes. A placeholder with a value is replaced in any letter case; a
// known one without a value ([MN], [DEADLINE], [CLASS], [CLASSES], [TAKER]) disappears; an unknown
// one ([TESTNO], [LOCATION]) stays as typed. The stored "2026-03-07 14:05:09" has to split into
// "7-March-26" and "14:05", with the seconds dropped.
TEST(Certificate, EveryPlaceholderRepeatedInAnyCaseAndUnknownOnesKept)
{
    rtf::RichTextModel box;
    box.setText(QStringLiteral("[FN] [fn] [Fn]|[MN]|[LN]|[ID1]|[ID2]|[UID]|[ELIGIBLE] [ELIGIBLETIME]|[DEADLINE][DEADLINETIME]|[PASSFAIL]|"
                               "[TESTSCORE]/[TESTPOINTS]=[TESTPERCENT]|[ATTEMPT]|[TESTNAME]|[TESTDESC]|[TESTDATE] [TESTTIME]|"
                               "[PASSFAILPERCENT]|[CLASSNAME]|[CLASSDESC]|[TESTNO]|[LOCATION]|[CLASS][CLASSES][TAKER]"));
    sample().prepareCertificate(box);
    EXPECT_EQ(box.Text(), QStringLiteral("Ann Ann Ann||Carter|S-1|S-2|ann|1-March-26 08:00||Passed|7.5/10=75|2|Final|The final test|"
                                         "7-March-26 14:05|77.78|CHEM1|Chemistry|[TESTNO]|[LOCATION]|"));
    EXPECT_EQ(clsCertificate::placeholders().size(), 30);

    box.setText(QStringLiteral("[PRINTDATE] [PRINTTIME]"));
    sample().prepareCertificate(box);
    // The print date and time come from the clock, so the shape is checked and not a value: a day
    // without a leading zero, the month in letters, a two-digit year, then hours and minutes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}-[A-Z][a-z]+-\\d\\d \\d\\d:\\d\\d$")).match(box.Text()).hasMatch())
        << box.Text().toStdString();
}

// The inserted name contains its own placeholder, in two letter cases. Replacement has to carry on
// after the text it has just put in; a search that started again from the beginning would find
// [FN] in its own output and never finish.
TEST(Certificate, AValueHoldingItsPlaceholderIsInsertedOnce)
{
    rtf::RichTextModel box;
    box.setText(QStringLiteral("{[FN]} {[FN]}"));
    clsCertificate c = sample();
    c.fn = QStringLiteral("[FN][fn]");
    c.prepareCertificate(box);
    EXPECT_EQ(box.Text(), QStringLiteral("{[FN][fn]} {[FN][fn]}"));
}

TEST(Certificate, CaptionColourAndFormatKept)
{
    clsCertificate c = sample();
    EXPECT_EQ(c.getCaption(), QStringLiteral("Passed"));
    EXPECT_EQ(c.getColor(), 0x387C44);
    c.isPassed = false;
    EXPECT_EQ(c.getCaption(), QStringLiteral("Failed"));
    EXPECT_EQ(c.getColor(), 255);
    rtf::RichTextModel box;
    // Bold covers [FN] alone, so the inserted name shows whether a replacement takes over the
    // format of the placeholder it replaces.
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi Dear {\\b [FN]}, you [PASSFAIL].\\par}"));
    c.prepareCertificate(box);
    // Find leaves the hit selected and SelBold reads that selection, so the test stops here if
    // "Ann" is missing.
    ASSERT_GE(box.Find(QStringLiteral("Ann")), 0);
    EXPECT_EQ(box.SelBold(), QVariant(true));
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("Dear Ann, you Failed.")));
    // 0.1f widened to a double is 0.10000000149..., so the text has to be made with single
    // precision to read "0.1".
    EXPECT_EQ(clsCertificate::singleText(0.1f), QStringLiteral("0.1"));
}

// The printer service is one instance shared by the whole process. SetUp points it at a PDF file
// and TearDown puts back every setting a test here changes, even after a failed assertion, so that
// no test inherits another's target or orientation.
class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // VTS_KEEP_PDF names a path outside the temporary folder, so the PDF remains for viewing
        // after the run.
        pdf = qEnvironmentVariableIsSet("VTS_KEEP_PDF") ? qEnvironmentVariable("VTS_KEEP_PDF") : dir.filePath(QStringLiteral("out.pdf"));
        Printer::instance().setPdfTarget(pdf);
        Printer::instance().setOrientation(Printer::Portrait);
    }
    void TearDown() override
    {
        Printer::instance().setPdfTarget(QString());
        Printer::instance().setSystemPrintersHidden(false);
        Printer::instance().setOrientation(Printer::Portrait);
    }
    // Numbered paragraphs "Line k word word ...".
    static QString longText(int paragraphs)
    {
        // \fs24 counts half points, so the text is 12 point. The number follows "Line" without a
        // space, which makes "Line37" a single word in the PDF that the paging test can take
        // apart.
        QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ");
        for (int k = 1; k <= paragraphs; ++k)
            rtf += QStringLiteral("Line%1 alpha beta gamma delta\\par ").arg(k);
        return rtf + u'}';
    }
    // Removed with its contents when the fixture object goes, which happens after each test.
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PrintToPdf, LongCertificateFlowsOverPagesWithTheSameMargins)
{
    rtf::RichTextModel box;
    box.setTextRTF(longText(150));
    // Margins are in twips, 1440 to the inch, while the PDF is measured in points, 72 to the inch:
    // 1440 / 20 = 72. The last argument is the orientation, 1 here and 2 in the landscape test.
    PrintCertificate(box, 1440, 1440, 1440, 1440, 1);
    EXPECT_TRUE(prompts().shown().isEmpty());
    const int pages = vts::test::pdfPages(pdf);
    // A lower bound, because the exact page count depends on the line height of the font in use.
    EXPECT_GE(pages, 3);
    const auto words = vts::test::pdfWords(pdf);
    ASSERT_FALSE(words.empty());
    const QSizeF size = vts::test::pdfPageSize(pdf);
    // Pages are numbered from 1, so each vector has one spare entry at index 0. The minima start
    // huge and the maxima at 0, so the first word on a page replaces them; a page without words
    // keeps 1e9 and fails the margin checks below.
    std::vector<double> minX(size_t(pages) + 1, 1e9), minY(size_t(pages) + 1, 1e9), maxY(size_t(pages) + 1, 0);
    int lastLine = 0;
    for (const auto& w : words) {
        minX[size_t(w.page)] = std::min(minX[size_t(w.page)], w.xMin);
        minY[size_t(w.page)] = std::min(minY[size_t(w.page)], w.yMin);
        maxY[size_t(w.page)] = std::max(maxY[size_t(w.page)], w.yMax);
        if (w.text.startsWith(QStringLiteral("Line"))) {
            const int k = w.text.mid(4).toInt();
            // Comparing with the previous number catches a line lost at a page break as well as
            // one printed on both pages.
            EXPECT_EQ(k, lastLine + 1) << "every line once, in order";
            lastLine = k;
        }
    }
    // The loop can't notice lines missing from the end; this does.
    EXPECT_EQ(lastLine, 150);
    for (int p = 1; p <= pages; ++p) {
        EXPECT_NEAR(minX[size_t(p)], 72, 3) << p;   // one inch from the left
        EXPECT_GE(minY[size_t(p)], 72 - 1) << p;
        EXPECT_LE(minY[size_t(p)], 72 + 14) << p;   // the first line's top within a line of the margin
        // With a page 792 points high, nothing may reach below 792 - 72 + 1 = 721, the last point
        // being tolerance.
        EXPECT_LE(maxY[size_t(p)], size.height() - 72 + 1) << p;
    }
}

TEST_F(PrintToPdf, LandscapeTurnsThePaper)
{
    rtf::RichTextModel box;
    box.setTextRTF(longText(3));
    PrintCertificate(box, 720, 720, 720, 720, 2);
    const QSizeF size = vts::test::pdfPageSize(pdf);
    EXPECT_GT(size.width(), size.height());
    EXPECT_EQ(vts::test::pdfPages(pdf), 1);
    EXPECT_TRUE(vts::test::pdfPageText(pdf, 1).startsWith(QStringLiteral("Line1 alpha")));
    const auto words = vts::test::pdfWords(pdf);
    ASSERT_FALSE(words.empty());
    // 720 twips are half an inch, which is 36 points in the PDF.
    EXPECT_NEAR(words.front().xMin, 36, 3);
}

TEST_F(PrintToPdf, NoPrinterShowsThePrinterError)
{
    // The PDF target goes as well as the system printers, and hasPrinter confirms that the service
    // then has nothing to print on.
    Printer::instance().setPdfTarget(QString());
    Printer::instance().setSystemPrintersHidden(true);
    EXPECT_FALSE(Printer::instance().hasPrinter());
    rtf::RichTextModel box;
    box.setText(QStringLiteral("x"));
    // The answer is set before the call because the message comes up inside PrintCertificate.
    prompts().answer(vb::vbOK, QStringLiteral("Make sure that you have a printer installed."));
    PrintCertificate(box, 1440, 1440, 1440, 1440, 1);
    // An assertion and not an expectation, since first() on the next line needs a non-empty list.
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(prompts().shown().first().title, QStringLiteral("Printer Error"));
    // The member pdf still holds the path from SetUp although the service's target was cleared, so
    // this proves that no file was written there.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
