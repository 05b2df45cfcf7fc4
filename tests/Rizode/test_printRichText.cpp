// The Rizode's printing of a rich-text box: page after page inside its margins, and
// never a question or an error for the taker, with the cursor back afterwards.
#include "Rizode/ui/modRizodePrint.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/PrinterService.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestEnv.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ui::Printer;
using vts::test::prompts;

namespace {

// Prints rich-text boxes to a PDF in a temporary folder and reads the words back with their
// positions. Printer is one shared instance, so SetUp points it at the PDF, and TearDown resets
// the target, the hiding of system printers and the orientation for the tests that follow.
class PrintRichText : public ::testing::Test {
protected:
    void SetUp() override
    {
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        Printer::instance().setPdfTarget(pdf);
    }
    void TearDown() override
    {
        Printer::instance().setPdfTarget(QString());
        Printer::instance().setSystemPrintersHidden(false);
        Printer::instance().setOrientation(Printer::Portrait);
    }
    static QString essay(int paragraphs)
    {
        QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ");
        // The running number in each paragraph lets the reader notice a lost, repeated or
        // misplaced line.
        for (int k = 1; k <= paragraphs; ++k)
            rtf += QStringLiteral("Line%1 my answer goes on\\par ").arg(k);
        return rtf + u'}';
    }
    QTemporaryDir dir;
    QString pdf;
};

} // namespace

TEST_F(PrintRichText, AnEssayFlowsOverPagesInsideTheMargins)
{
    rtf::RichTextModel box;
    box.setTextRTF(essay(120));
    int16_t portrait = 1;
    // 1440 twips are one inch, the 72 points that the word positions are checked against below.
    rizode::printRichText(box, 1440, 1440, 1440, 1440, portrait);
    EXPECT_TRUE(prompts().shown().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const int pages = vts::test::pdfPages(pdf);
    // At 12 points a line, 120 paragraphs need at least 1440 points, about twice the text height
    // of a Letter or A4 page.
    EXPECT_GE(pages, 2);
    const QSizeF size = vts::test::pdfPageSize(pdf);
    EXPECT_LT(size.width(), size.height());
    int last = 0;
    for (const auto& w : vts::test::pdfWords(pdf)) {
        EXPECT_GE(w.xMin, 72 - 3) << "one inch from the left";
        EXPECT_LE(w.yMax, size.height() - 72 + 1) << "one inch from the bottom";
        if (w.text.startsWith(QStringLiteral("Line"))) {
            EXPECT_EQ(w.text.mid(4).toInt(), last + 1) << "every line once, in order";
            last = w.text.mid(4).toInt();
        }
    }
    // Catches lines missing at the end, which the loop cannot notice because it looks only at
    // words it finds.
    EXPECT_EQ(last, 120);
}

TEST_F(PrintRichText, NoPrinterIsNeitherReportedNorRaised)
{
    Printer::instance().setPdfTarget(QString());
    Printer::instance().setSystemPrintersHidden(true);
    // With a printer still in reach, the checks below could pass without the printerless path
    // being tried.
    ASSERT_FALSE(Printer::instance().hasPrinter());
    rtf::RichTextModel box;
    box.setText(QStringLiteral("An essay"));
    int16_t portrait = 1;
    EXPECT_NO_THROW(rizode::printRichText(box, 1440, 1440, 1440, 1440, portrait));
    EXPECT_TRUE(prompts().shown().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Printer::instance().printing());
}
