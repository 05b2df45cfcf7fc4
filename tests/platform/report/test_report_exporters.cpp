// The engine's exporters checked by other programs: the PDF by pdfinfo and
// pdftotext, the CSV by Python's csv module, the RTF and word-processor files
// by LibreOffice and the suite's RTF reader, the workbook by FreeXL and by
// LibreOffice's spreadsheet.
#include "tests/platform/report/ReportTestData.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/db/XlsWriter.h"
#include "platform/rtf/RtfReader.h"
#include "platform/FileWriting.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/PdfReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <freexl.h>
#include <gtest/gtest.h>

using namespace platform::report;
using platform::db::XlsFormat;
using platform::db::XlsWorkbook;
using namespace vts::test;

namespace {

// Values pass through here before a comparison or a failure message, because Google Test prints a
// std::string as readable text.
std::string s(const QString& q) { return q.toStdString(); }

// Reads a whole file as UTF-8 with plain line feeds, so expected strings can be written with \n
// whichever program made the file. A file that won't open records a failure but doesn't stop the
// caller, which then compares against empty text.
QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << s(path);
    QByteArray b = f.readAll();
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    return QString::fromUtf8(b).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Google Test builds a new fixture for every test, so options and files don't carry over. Members
// are destroyed in reverse order: the report goes first, then the temporary folder with the files
// written into it.
class Exporters : public ::testing::Test {
protected:
    // The default binding gives the four takers Adams to Davis. Tests that need several pages bind
    // again with 300 rows before exporting.
    void SetUp() override
    {
        report = openTestReport();
        bindSample(*report);
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Export(false) takes its target from the options and asks nothing. The options stay on the
    // report, so a second call overwrites them. A failed ASSERT here leaves only this helper, and
    // the calling test goes on to its own checks.
    void exportAs(int format, const QString& path)
    {
        report->setExportOption(QStringLiteral("DiskFileName"), path);
        report->setExportOption(QStringLiteral("DestinationType"), 1);
        report->setExportOption(QStringLiteral("FormatType"), format);
        ASSERT_TRUE(report->Export(false));
    }
    QTemporaryDir dir;
    std::unique_ptr<Report> report;
};

TEST_F(Exporters, PdfHasThePreviewsPagesAndText)
{
    bindSample(*report, 300);
    exportAs(FormatPdf, file("scores.pdf"));
    // The engine's own rendering gives the expected page count, so a layout change that moves a
    // page break doesn't need a new number here.
    const int pages = int(report->rendering().pages.size());
    EXPECT_EQ(pdfPages(file("scores.pdf")), pages);
    // PDF sizes are in points: 612 by 792 is 8.5 by 11 inches at 72 points to the inch.
    EXPECT_EQ(pdfPageSize(file("scores.pdf")), QSizeF(612, 792));
    EXPECT_TRUE(pdfPageText(file("scores.pdf"), 1).startsWith(QStringLiteral("Engine Test Takers and scores Page 1 of %1 Class A Taker0000").arg(pages)));
    // The totals print after the last taker, so they belong on the last page: 300 attempts with a
    // sum of 14850.0, an average of 49.5.
    const QString last = pdfPageText(file("scores.pdf"), pages);
    for (const char* words : {"Taker0299", "Class average", "Attempts", "300", "Sum of scores", "14850.0", "Test Institute"})
        EXPECT_TRUE(last.contains(QLatin1String(words))) << words << "\n" << s(last);
    // pdftotext ends every page with a form feed, the last one included, so the count equals the
    // number of pages.
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {file("scores.pdf"), QStringLiteral("-")}));
    EXPECT_EQ(text.count(u'\f'), report->rendering().pages.size());
}

TEST_F(Exporters, CsvHasARecordPerDetailsRowAsPythonReadsIt)
{
    exportAs(FormatCsv, file("scores.csv"));
    // With -c, sys.argv[1] is the file and sys.argv[2] the encoding. newline='' leaves line breaks
    // to the csv module, and strict=True makes malformed quoting an error. If the script fails
    // there is no JSON, so the row count below is 0 and the test stops.
    const QByteArray json = run(QStringLiteral("python3"), {QStringLiteral("-c"),
        QStringLiteral("import csv,json,sys\nwith open(sys.argv[1], newline='', encoding=sys.argv[2]) as f: print(json.dumps(list(csv.reader(f, strict=True))))"),
        file("scores.csv"), QStringLiteral("cp1252")});
    const QJsonArray rows = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(rows.size(), 4) << json.toStdString();
    EXPECT_EQ(rows[0].toVariant().toStringList(), (QStringList{"Adams", "80.0", "2026-03-01", "80.0%", "n1"}));
    // Clark has no score: the score field is empty, not 0, and the percentage shows a dash.
    EXPECT_EQ(rows[2].toVariant().toStringList(), (QStringList{"Clark", "", "2026-03-02", "-", "n2"}));
    QFile f(file("scores.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last record also ends with CRLF.
    EXPECT_TRUE(f.readAll().endsWith("n4\r\n"));

    // Quotes, separators and line breaks; Windows-1252 when it fits, else UTF-8 with a BOM.
    const QList<QStringList> records = {{"a,b", "say \"hi\"", "two\r\nlines", "caf\u00e9 \u20ac"}, {"", " x "}};
    // The first pass holds only characters that Windows-1252 has, é and € among them. The second
    // adds an omega to the second record, which Windows-1252 lacks, so the whole file must switch
    // to UTF-8.
    for (const bool wide : {false, true}) {
        QList<QStringList> r = records;
        if (wide)
            r[1].append(QStringLiteral("\u03a9"));
        const QByteArray bytes = CsvFile(r);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), wide);
        ASSERT_TRUE(platform::WriteFileWhole(file("t.csv"), bytes));
        // utf-8-sig removes the BOM; plain UTF-8 would leave it in front of the first field's
        // opening quote. newline='' matters here too: without it Python would turn the CRLF inside
        // the quoted field into a single line feed.
        const QByteArray out = run(QStringLiteral("python3"), {QStringLiteral("-c"),
            QStringLiteral("import csv,json,sys\nwith open(sys.argv[1], newline='', encoding=sys.argv[2]) as f: print(json.dumps(list(csv.reader(f, strict=True))))"),
            file("t.csv"), wide ? QStringLiteral("utf-8-sig") : QStringLiteral("cp1252")});
        const QJsonArray back = QJsonDocument::fromJson(out).array();
        ASSERT_EQ(back.size(), 2);
        EXPECT_EQ(back[0].toVariant().toStringList(), r[0]);
        EXPECT_EQ(back[1].toVariant().toStringList(), r[1]);
    }
}

TEST_F(Exporters, RichTextAndWordProcessorFilesReadByLibreOfficeAndTheSuitesReader)
{
    exportAs(FormatRichText, file("scores.rtf"));
    // The word-processor file is also RTF, under a .doc name, which is why the suite's RTF reader
    // can take it.
    exportAs(FormatWordProcessor, file("word.doc"));
    QFile f(file("word.doc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray doc = f.readAll();
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    QTextDocument read;
    rtf::readRtf(doc, &read);
    const QString mine = read.toPlainText();
    // mkpath(".") creates the folder that the QDir itself names.
    QDir(file("out")).mkpath(QStringLiteral("."));
    // The converted files take their base names from the input, so scores.rtf and word.doc must
    // differ in more than their extension or one result would replace the other.
    libreOffice(QStringLiteral("txt:Text (encoded):UTF8"), {file("scores.rtf"), file("word.doc")}, file("out"));
    for (const QString& text : {mine, readText(file("out/scores.txt")), readText(file("out/word.txt"))}) {
        for (const char* line : {"Engine Test", "Class A", "Adams\t80.0\t2026-03-01\t80.0%\tn1", "Yes\t3", "Class average\t85.25",
                                 "Attempts\t3\tTest Institute", "Page 1 of 1"})
            EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << s(text);
    }
    // Both formats must carry the same text, not just the lines picked out above.
    EXPECT_EQ(readText(file("out/scores.txt")), readText(file("out/word.txt")));
}

TEST_F(Exporters, WorkbookHasTypedCellsAsFreeXLAndLibreOfficeReadThem)
{
    exportAs(FormatSpreadsheet, file("scores.xls"));
    const void* xls = nullptr;
    ASSERT_EQ(freexl_open(file("scores.xls").toLocal8Bit().constData(), &xls), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(xls, 0), FREEXL_OK);
    unsigned int rows = 0;
    unsigned short cols = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(xls, &rows, &cols), FREEXL_OK);
    // Four rows for four takers: the sheet has no heading row. FreeXL counts rows and columns from
    // 0, so row 1 below is Baker and row 2 is Clark.
    EXPECT_EQ(rows, 4u);
    EXPECT_EQ(cols, 5u);
    FreeXL_CellValue v;
    ASSERT_EQ(freexl_get_cell_value(xls, 1, 0, &v), FREEXL_OK);
    EXPECT_EQ(v.type, FREEXL_CELL_SST_TEXT);
    EXPECT_STREQ(v.value.text_value, "Baker");
    ASSERT_EQ(freexl_get_cell_value(xls, 1, 1, &v), FREEXL_OK);
    EXPECT_EQ(v.type, FREEXL_CELL_DOUBLE);
    EXPECT_DOUBLE_EQ(v.value.double_value, 90.5);
    ASSERT_EQ(freexl_get_cell_value(xls, 1, 2, &v), FREEXL_OK);
    EXPECT_EQ(v.type, FREEXL_CELL_DATE);
    // FreeXL hands a date over as text. That text belongs to the open workbook, so it must be read
    // before freexl_close.
    EXPECT_STREQ(v.value.text_value, "2026-03-03");
    ASSERT_EQ(freexl_get_cell_value(xls, 2, 1, &v), FREEXL_OK);
    // A missing score must be an empty cell, not a zero or an empty text.
    EXPECT_EQ(v.type, FREEXL_CELL_NULL);
    freexl_close(xls);

    QDir(file("out")).mkpath(QStringLiteral("."));
    libreOffice(QStringLiteral("csv"), {file("scores.xls")}, file("out"));
    // The score appears as 80, where the CSV export writes 80.0: the cell holds the number, not
    // the report's formatted text.
    EXPECT_EQ(s(readText(file("out/scores.csv"))),
              "Adams,80,2026-03-01,80.0%,n1\nBaker,90.5,2026-03-03,90.5%,n3\nClark,,2026-03-02,-,n2\nDavis,70,2026-03-04,70.0%,n4\n");
}

// Texts go to the shared string table, which spans CONTINUE records: long
// texts, texts beyond Latin-1 and thousands of distinct ones come back whole.
// FreeXL reads a text split over at most two records, so the longest texts
// are read back by LibreOffice.
TEST_F(Exporters, WorkbookKeepsLongAndManyTexts)
{
    // Numbered words make a lost or repeated stretch visible. The text stops at the first whole
    // word that reaches the length, so words(6000) has 6002 characters, the trailing space
    // included.
    const auto words = [](int length) {
        QString t;
        for (int i = 0; t.size() < length; ++i)
            t += QStringLiteral("word%1 ").arg(i);
        return t;
    };
    QList<QList<QVariant>> rows;
    rows.append({words(6000), QStringLiteral("\u03a9mega \u00fcber \u20ac")});
    // The text numbered i lands in row i + 1, below the long one. The Cyrillic letter keeps these
    // texts out of Latin-1, and the repeated "same" checks that many cells can show one text.
    for (int i = 0; i < 3000; ++i)
        rows.append({QStringLiteral("distinct text number %1 \u0416").arg(i), double(i), QStringLiteral("same")});
    ASSERT_TRUE(platform::WriteFileWhole(file("texts.xls"), XlsWorkbook(QStringLiteral("Texts"), rows)));
    const void* xls = nullptr;
    ASSERT_EQ(freexl_open(file("texts.xls").toLocal8Bit().constData(), &xls), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(xls, 0), FREEXL_OK);
    FreeXL_CellValue v;
    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The QString is
    // a copy, so it doesn't depend on FreeXL's buffer. A cell that isn't text gives an empty
    // string.
    const auto text = [&](unsigned row, unsigned short col) {
        EXPECT_EQ(freexl_get_cell_value(xls, row, col, &v), FREEXL_OK);
        return v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT ? QString::fromUtf8(v.value.text_value) : QString();
    };
    EXPECT_EQ(text(0, 0), words(6000));
    EXPECT_EQ(s(text(0, 1)), "\u03a9mega \u00fcber \u20ac");
    for (unsigned i = 0; i < 3000; i += 7)
        EXPECT_EQ(text(i + 1, 0), QStringLiteral("distinct text number %1 \u0416").arg(i)) << i;
    EXPECT_EQ(s(text(3000, 2)), "same");
    freexl_close(xls);

    // The first text has 20003 characters. A BIFF8 record holds at most 8224 bytes, so even at one
    // byte a character it needs more than two. The short last row shows that reading finds its
    // place again after the long ones.
    const QList<QList<QVariant>> longRows = {{words(20000).trimmed()}, {QString(40000, u'x')}, {QStringLiteral("after")}};
    ASSERT_TRUE(platform::WriteFileWhole(file("long.xls"), XlsWorkbook(QStringLiteral("Long"), longRows)));
    QDir(file("out")).mkpath(QStringLiteral("."));
    libreOffice(QStringLiteral("csv"), {file("long.xls")}, file("out"));
    // The texts contain no commas, quotes or line breaks, so each output line is one cell.
    const QStringList lines = readText(file("out/long.csv")).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), words(20000).trimmed().size());
    EXPECT_EQ(lines[0], words(20000).trimmed());
    EXPECT_EQ(lines[1], QString(32767, u'x'));   // a cell's limit
    EXPECT_EQ(s(lines[2]), "after");
}

// A full sheet needs more FAT sectors than the compound file's header lists.
TEST_F(Exporters, WorkbookOfAFullSheetAndBeyond)
{
    // 65536 rows is the most a BIFF8 sheet can have. As c stays below 10, i * 10 + c differs in
    // every cell; the last one, row 65535 and column 6, holds 655356.
    QList<QList<QVariant>> rows;
    for (int i = 0; i < 65536; ++i) {
        QList<QVariant> r;
        for (int c = 0; c < 7; ++c)
            r.append(double(i * 10 + c));
        rows.append(r);
    }
    const QByteArray book = XlsWorkbook(QStringLiteral("Full"), rows);
    // The header lists 109 FAT sectors, each with 128 entries for sectors of 512 bytes, which
    // covers 7143424 bytes. This check keeps the test meaningful: a smaller book would not go past
    // the header's list.
    EXPECT_GT(book.size(), 109 * 128 * 512);
    ASSERT_TRUE(platform::WriteFileWhole(file("full.xls"), book));
    const void* xls = nullptr;
    ASSERT_EQ(freexl_open(file("full.xls").toLocal8Bit().constData(), &xls), FREEXL_OK);
    ASSERT_EQ(freexl_select_active_worksheet(xls, 0), FREEXL_OK);
    unsigned int n = 0;
    unsigned short cols = 0;
    ASSERT_EQ(freexl_worksheet_dimensions(xls, &n, &cols), FREEXL_OK);
    EXPECT_EQ(n, 65536u);
    EXPECT_EQ(cols, 7u);
    FreeXL_CellValue v;
    ASSERT_EQ(freexl_get_cell_value(xls, 65535, 6, &v), FREEXL_OK);
    EXPECT_DOUBLE_EQ(v.value.double_value, 655356.0);
    freexl_close(xls);

    // One row or one column too many raises an error, unlike an overlong text, which is cut.
    rows.append(QList<QVariant>{1.0});
    EXPECT_THROW(XlsWorkbook(QStringLiteral("Over"), rows), vb::VLError);
    EXPECT_THROW(XlsWorkbook(QStringLiteral("Wide"), {QList<QVariant>(257, 1.0)}), vb::VLError);
}

// The older format: FreeXL names its version, LibreOffice reads its values.
TEST_F(Exporters, WorkbookInBiff5)
{
    // The second row holds the harder cases: characters beyond ASCII, an empty cell, a date with a
    // time of day, and a text over this format's 255-character limit.
    const QList<QList<QVariant>> rows = {
        {QStringLiteral("Adams"), 80.5, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), true},
        {QStringLiteral("caf\u00e9 \u20ac"), QVariant(), QDateTime(QDate(2026, 3, 2), QTime(9, 30)), QString(300, u'y')},
    };
    ASSERT_TRUE(platform::WriteFileWhole(file("old.xls"), XlsWorkbook(QStringLiteral("Old"), rows, XlsFormat::Biff5)));
    const void* xls = nullptr;
    ASSERT_EQ(freexl_open(file("old.xls").toLocal8Bit().constData(), &xls), FREEXL_OK);
    unsigned int info = 0;
    ASSERT_EQ(freexl_get_info(xls, FREEXL_BIFF_VERSION, &info), FREEXL_OK);
    EXPECT_EQ(info, unsigned(FREEXL_BIFF_VER_5));
    ASSERT_EQ(freexl_select_active_worksheet(xls, 0), FREEXL_OK);
    FreeXL_CellValue v;
    ASSERT_EQ(freexl_get_cell_value(xls, 0, 0, &v), FREEXL_OK);
    EXPECT_STREQ(v.value.text_value, "Adams");
    ASSERT_EQ(freexl_get_cell_value(xls, 0, 1, &v), FREEXL_OK);
    EXPECT_DOUBLE_EQ(v.value.double_value, 80.5);
    ASSERT_EQ(freexl_get_cell_value(xls, 0, 2, &v), FREEXL_OK);
    // The same QDateTime type gives two kinds of cell: midnight is read back as a plain date,
    // 09:30 as a date with time.
    EXPECT_EQ(v.type, FREEXL_CELL_DATE);
    ASSERT_EQ(freexl_get_cell_value(xls, 1, 2, &v), FREEXL_OK);
    EXPECT_EQ(v.type, FREEXL_CELL_DATETIME);
    EXPECT_STREQ(v.value.text_value, "2026-03-02 09:30:00");
    freexl_close(xls);
    QDir(file("out")).mkpath(QStringLiteral("."));
    // The numbers choose comma, double quote and UTF-8, so that é and € arrive in the encoding
    // readText expects.
    libreOffice(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), {file("old.xls")}, file("out"));
    // The boolean comes out as 1, and the text of 300 letters is cut to 255.
    EXPECT_EQ(s(readText(file("out/old.csv"))),
              s(QStringLiteral("Adams,80.5,2026-03-01,1\ncaf\u00e9 \u20ac,,2026-03-02 09:30:00,") + QString(255, u'y') + u'\n'));
    // One row over this format's limit of 16384, though the default format takes 65536.
    QList<QList<QVariant>> many(16385, QList<QVariant>{1.0});
    EXPECT_THROW(XlsWorkbook(QStringLiteral("Many"), many, XlsFormat::Biff5), vb::VLError);
}

TEST_F(Exporters, TextHasThePagesAsLines)
{
    bindSample(*report, 300);
    exportAs(FormatText, file("scores.txt"));
    const QString text = readText(file("scores.txt"));
    const QStringList pages = text.split(u'\f');
    // Form feeds stand between pages here and not after the last, so splitting gives exactly one
    // part per page.
    ASSERT_EQ(pages.size(), report->rendering().pages.size());
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("Engine Test\n"))) << s(pages[0].left(200));
    // The gap before the page number depends on the column layout, so the pattern accepts one or
    // more spaces.
    EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Takers and scores +Page 2 of %1\n").arg(pages.size()))));
    // Columns by position: the score ends where its right-aligned box ends.
    const QStringList lines = pages[0].split(u'\n');
    const auto taker = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u"Taker0000"); });
    ASSERT_NE(taker, lines.end());
    EXPECT_EQ(taker->indexOf(QStringLiteral("Taker0000")), 2);
    // The trailing space in the pattern fixes the right edge: 0.0 fills positions 39 to 41.
    EXPECT_EQ(taker->indexOf(QStringLiteral("0.0 ")), 39);
}

TEST_F(Exporters, FailuresRaiseAndWriteNothing)
{
    // An ordinary file takes the name that the first case uses as a folder, so nothing can be
    // created beneath it.
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct { int format; QString path; } cases[] = {
        {FormatCsv, file("plain/inside.csv")},           // a folder that cannot exist
        {FormatPdf, file("missing/folder/x.pdf")},
        {99, file("x.bin")},
        {FormatCsv, QString()},
    };
    for (const auto& c : cases) {
        report->setExportOption(QStringLiteral("DiskFileName"), c.path);
        report->setExportOption(QStringLiteral("FormatType"), c.format);
        // A plain EXPECT_THROW would not show the error number, and these different causes must
        // share one.
        try {
            report->Export(false);
            ADD_FAILURE() << "exported " << s(c.path);
        } catch (const vb::VLError& e) {
            EXPECT_EQ(e.Number(), ErrExport) << s(c.path);
        }
        // The case with an empty path has no file to look for.
        EXPECT_FALSE(!c.path.isEmpty() && QFile::exists(c.path));
    }
    // This comes after the loop because the option stays set: earlier, it could make those cases
    // fail for the wrong reason.
    report->setExportOption(QStringLiteral("DestinationType"), 2);
    report->setExportOption(QStringLiteral("FormatType"), FormatCsv);
    report->setExportOption(QStringLiteral("DiskFileName"), file("y.csv"));
    EXPECT_THROW(report->Export(false), vb::VLError);
    EXPECT_FALSE(QFile::exists(file("y.csv")));
}

} // namespace
