// What the reader reads the writer writes back: text, formats, lists, tables,
// links and font names survive a second reading; the positions of the box
// follow every edit; a file is saved whole or the save reports its failure.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QDir>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The model after reading `rtf`, and a second one after reading what it wrote.
struct RoundTrip {
    rtf::RichTextModel first, second;
    QString written;
    explicit RoundTrip(const QString& rtf)
    {
        first.setTextRTF(rtf);
        written = first.TextRTF();
        second.setTextRTF(written);
    }
};

QTextCharFormat formatAt(rtf::RichTextModel& m, const QString& word)
{
    const int at = m.Text().indexOf(word);
    EXPECT_GE(at, 0) << s(word);
    QTextCursor c(m.document());
    c.setPosition(m.toDocPosition(at) + 1);
    return c.charFormat();
}

TEST(RtfRoundTrip, HiddenTextIsKeptAndWrittenBack)
{
    RoundTrip r("{\\rtf1\\ansi a{\\v hidden}b}");
    EXPECT_EQ(s(r.first.Text()), "ahiddenb");
    EXPECT_TRUE(r.written.contains("\\v")) << s(r.written);
    EXPECT_EQ(s(r.second.Text()), "ahiddenb");
    EXPECT_TRUE(formatAt(r.second, "hidden").boolProperty(rtf::HiddenProperty));
    EXPECT_FALSE(formatAt(r.second, "b").boolProperty(rtf::HiddenProperty));
}

TEST(RtfRoundTrip, ControlCharactersSurvive)
{
    RoundTrip r("{\\rtf1\\ansi a\\'01b\\u2?c\\'1fd}");
    const QString want = QStringLiteral("a\x01" "b\x02" "c\x1f" "d");
    EXPECT_EQ(s(r.first.Text()), s(want));
    EXPECT_EQ(s(r.second.Text()), s(want));
}

TEST(RtfRoundTrip, CharactersQtKeepsForObjectsAreReadAsReplacementCharacters)
{
    // U+FFFC marks a picture and U+FDD0/U+FDD1 a table or cell to Qt: as text
    // they were dropped when written, or taken for the structure.
    for (const char* in : {"{\\rtf1\\ansi a\\u-4?b}", "{\\rtf1\\ansi a\\u-560?b}", "{\\rtf1\\ansi a\\u-559?b}"}) {
        RoundTrip r(QString::fromLatin1(in));
        EXPECT_EQ(r.first.Text(), QStringLiteral("a\uFFFDb")) << in;
        EXPECT_EQ(r.second.Text(), r.first.Text()) << in << " wrote " << s(r.written);
    }
}

TEST(RtfRoundTrip, RowsOfDifferentLengthsKeepTheirCells)
{
    // Cells outside a table and rows that change their number of cells: the rows
    // before a longer row, and a shorter row, end in a cell that spans the rest,
    // which the writer writes as one cell; read again the text is the same.
    const QDir cases(vts::test::sourceDir() + QStringLiteral("/tests/fuzz/roundtrip-cases"));
    const QStringList files = cases.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(cases.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTextDocument first, second;
        rtf::readRtf(f.readAll(), &first);
        const QString written = rtf::writeRtf(&first);
        rtf::readRtf(written, &second);
        EXPECT_EQ(s(second.toPlainText()), s(first.toPlainText())) << s(name) << " wrote " << s(written);
    }
    RoundTrip r("{\\rtf1\\ansi\\trowd\\cellx9000\\intbl a\\cell\\row"
                "\\trowd\\cellx4500\\cellx9000\\intbl b\\cell c\\cell\\row"
                "\\trowd\\cellx9000\\intbl d\\cell\\row}");
    EXPECT_EQ(s(r.first.Text()), s(r.second.Text())) << s(r.written);
    QTextCursor c(r.first.document());
    c.setPosition(r.first.toDocPosition(r.first.Text().indexOf(u'a')));
    ASSERT_TRUE(c.currentTable());
    EXPECT_EQ(c.currentTable()->columns(), 2);
    EXPECT_EQ(c.currentTable()->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(c.currentTable()->cellAt(2, 0).columnSpan(), 2);
}

TEST(RtfRoundTrip, SymbolFontWithoutItsCharacterSetKeepsLetters)
{
    // a font named Symbol with no \fcharset2 reads its bytes as the document's code page
    RoundTrip r("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Symbol;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0 \\'f6 \\f1 \\'b7}");
    EXPECT_EQ(s(r.first.Text()), "\xc3\xb6 \xe2\x80\xa2");
    EXPECT_EQ(s(r.second.Text()), "\xc3\xb6 \xe2\x80\xa2");
}

TEST(RtfRoundTrip, NumberingKeepsTheTextAroundTheNumber)
{
    const char* forms[] = {
        "{\\rtf1\\ansi{\\pntext 1)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta )}}one\\par{\\pntext 2)\\tab}two}",
        "{\\rtf1\\ansi{\\listtext 1)\\tab}\\ls1 one\\par{\\listtext 2)\\tab}\\ls1 two}",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        RoundTrip r(form);
        for (rtf::RichTextModel* m : {&r.first, &r.second}) {
            const QTextBlock b = m->document()->begin();
            ASSERT_TRUE(b.textList());
            EXPECT_EQ(s(b.textList()->itemText(b)), "1)");
            EXPECT_EQ(s(b.next().textList()->itemText(b.next())), "2)");
        }
        EXPECT_TRUE(r.written.contains("{\\pntxta )}")) << s(r.written);
        EXPECT_TRUE(r.written.contains("{\\pntext\\f0 1)\\tab}")) << s(r.written);
    }
}

TEST(RtfRoundTrip, AListWithoutIndentGainsNone)
{
    RoundTrip r("{\\rtf1\\ansi{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}one\\par{\\pntext\\'b7\\tab}two}");
    EXPECT_FALSE(r.written.contains("\\li")) << s(r.written);
    EXPECT_FALSE(r.written.contains("\\fi")) << s(r.written);
    const QTextBlock b = r.second.document()->begin();
    ASSERT_TRUE(b.textList());
    EXPECT_EQ(b.blockFormat().leftMargin(), 0);
    EXPECT_EQ(b.blockFormat().textIndent(), 0);
}

TEST(RtfRoundTrip, TheFormatOfALastEmptyParagraphIsWritten)
{
    RoundTrip r("{\\rtf1\\ansi a\\par\\pard\\qc\\fs40\\par}");
    const QTextBlock last = r.second.document()->lastBlock();
    EXPECT_EQ(last.length(), 1);
    EXPECT_EQ(r.first.document()->blockCount(), r.second.document()->blockCount());
    EXPECT_TRUE(last.blockFormat().alignment() & Qt::AlignHCenter) << s(r.written);
    EXPECT_EQ(last.charFormat().fontPointSize(), 20) << s(r.written);
}

TEST(RtfRoundTrip, ADocumentBeginningWithATableGainsNoParagraph)
{
    RoundTrip r("{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard after}");
    EXPECT_EQ(s(r.second.Text()), s(r.first.Text()));
    EXPECT_EQ(r.second.document()->blockCount(), r.first.document()->blockCount());
    const int body = r.written.indexOf("\\deflang");
    EXPECT_LT(r.written.indexOf("\\trowd", body), r.written.indexOf("\\par", body)) << s(r.written);
}

TEST(RtfRoundTrip, ANestedTableIsFlattenedWithItsWidths)
{
    // as Word writes a table in a cell: the outer row's definition after its
    // cells, here after a table of three columns
    const char* rtf =
        "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx9000\\pard\\intbl 1\\cell 2\\cell 3\\cell\\row\\pard between\\par"
        "\\pard\\intbl A\\cell"
        "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1 B\\cell\\trowd\\cellx3000\\cellx6000\\row\\pard end}";
    RoundTrip r(rtf);
    for (rtf::RichTextModel* m : {&r.first, &r.second}) {
        QTextCursor c(m->document());
        c.setPosition(m->toDocPosition(m->Text().indexOf("A")));
        QTextTable* t = c.currentTable();
        ASSERT_TRUE(t) << s(m->Text());
        EXPECT_EQ(t->columns(), 2);
        EXPECT_EQ(t->rows(), 1);
        const auto widths = t->format().columnWidthConstraints();
        ASSERT_EQ(widths.size(), 2);
        EXPECT_EQ(rtf::unitsToTwips(widths[0].rawValue()), 3000);
        EXPECT_EQ(rtf::unitsToTwips(widths[1].rawValue()), 3000);
        EXPECT_TRUE(m->Text().contains("x y")) << s(m->Text());
    }
}

TEST(RtfRoundTrip, HyperlinkFieldsKeepTheirTarget)
{
    RoundTrip r("{\\rtf1\\ansi see {\\field{\\*\\fldinst HYPERLINK \"http://example.org/a?b=1\"}{\\fldrslt here}} now}");
    EXPECT_TRUE(r.written.contains("{\\field{\\*\\fldinst HYPERLINK \"http://example.org/a?b=1\"}{\\fldrslt ")) << s(r.written);
    EXPECT_EQ(s(r.second.Text()), "see here now");
    EXPECT_EQ(s(formatAt(r.second, "here").anchorHref()), "http://example.org/a?b=1");
    EXPECT_FALSE(formatAt(r.second, "now").isAnchor());

    // A tab in the instruction, as a byte or escaped, separates like \tab: the
    // target read first is the one read again.
    for (const char* tab : {"\t", "\\\t", "\\tab "}) {
        RoundTrip t(QStringLiteral("{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"a%1b\"}{\\fldrslt x}}}").arg(QLatin1String(tab)));
        EXPECT_EQ(s(formatAt(t.first, "x").anchorHref()), "a b") << tab;
        EXPECT_EQ(s(formatAt(t.second, "x").anchorHref()), "a b") << s(t.written);
    }
}

TEST(RtfRoundTrip, FontNamesAreDecodedByTheirCharacterSetAndSurviveASave)
{
    // Gulim, in code page 949
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}\\f0 x}");
    m.select(0, 1);
    EXPECT_EQ(s(m.SelFontName().toString()), "\xea\xb5\xb4\xeb\xa6\xbc");
    QTemporaryDir dir;
    const QString path = dir.filePath("font.rtf");
    m.SaveFile(path);
    rtf::RichTextModel again;
    again.LoadFile(path);
    again.select(0, 1);
    EXPECT_EQ(s(again.SelFontName().toString()), "\xea\xb5\xb4\xeb\xa6\xbc");
}

TEST(RtfRoundTrip, AFailedSaveRaisesAndLeavesTheOldFile)
{
    rtf::RichTextModel m;
    m.setText("new");
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("no/such/folder/x.rtf"), dir.path()}) {
        SCOPED_TRACE(s(path));
        try {
            m.SaveFile(path);
            ADD_FAILURE() << "no error";
        } catch (const vb::VLError& e) {
            EXPECT_EQ(e.Number(), 75);
        }
    }
    // a write that fails on the way (here: beyond the process's file size
    // limit) raises, and the file keeps what it held
    const QString path = dir.filePath("x.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    m.setText(QString(100000, u'x'));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        m.SaveFile(path, rtf::rtfText);
    } catch (const vb::VLError& e) {
        raised = e.Number() == 75;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// The positions after each kind of edit agree with a map built from the whole text.
TEST(RtfRoundTrip, PositionsFollowEveryEdit)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi one\\par two\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard three}");
    QRandomGenerator rng(7);
    for (int step = 0; step < 300; ++step) {
        const int len = m.length();
        const int at = int(rng.bounded(len + 1));
        m.select(at, int(rng.bounded(6)));
        switch (rng.bounded(5)) {
        case 0: m.setSelText(QStringLiteral("x\r\ny")); break;
        case 1: m.setSelText(QString()); break;
        case 2: m.setSelBold(true); break;
        case 3: m.setSelText(QStringLiteral("abc")); break;
        default: m.undo(); break;
        }
        const QString text = m.Text();
        ASSERT_EQ(m.length(), text.size()) << step;
        // every document position maps as a map made afresh maps it
        int box = 0;
        const QString raw = m.document()->toRawText();
        for (int d = 0; d <= raw.size(); ++d) {
            ASSERT_EQ(m.toBoxPosition(d), box) << step << " at " << d;
            if (d < raw.size())
                box += rtf::isBreakChar(raw.at(d)) ? 2 : 1;
        }
        const int a = int(rng.bounded(text.size() + 1));
        m.select(a, 3);
        ASSERT_EQ(s(m.SelText()), s(text.mid(m.SelStart(), m.SelLength()))) << step;
    }
}

} // namespace
