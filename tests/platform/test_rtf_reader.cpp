// The reader: the forms the suite's own routines write, the code pages of the
// font character sets, and hostile input.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// Feeds short RTF strings to rtf::RichTextModel and checks the text, formats and document
// structure that come out. A typical test sets the string with setTextRTF, compares Text(), then
// moves the selection with select or Find and asks the Sel properties about that place, or goes to
// the QTextDocument underneath for lists, tables and pictures. Positions count the plain text, in
// which a paragraph end is the two characters \r\n, so the numbers used follow from the lengths of
// the earlier lines. No model is shared between tests.
std::string s(const QString& q) { return q.toStdString(); }

// Reads into a new model on each call, so fonts, code page or formats of one string cannot reach
// the next.
QString textOf(const QString& rtf)
{
    rtf::RichTextModel m;
    m.setTextRTF(rtf);
    return m.Text();
}

TEST(RtfReader, RecognisesRtfWithOrWithoutVersion)
{
    EXPECT_TRUE(rtf::looksLikeRtf(QStringLiteral("{\\rtf1\\ansi x}")));
    EXPECT_TRUE(rtf::looksLikeRtf(QStringLiteral("{\\rtf\\ansi x}")));
    EXPECT_TRUE(rtf::looksLikeRtf(QStringLiteral("{\\RTF1 x}")));
    // The signature must be the very first characters; even one leading space makes the string
    // plain text.
    EXPECT_FALSE(rtf::looksLikeRtf(QStringLiteral(" {\\rtf1 x}")));
    EXPECT_FALSE(rtf::looksLikeRtf(QStringLiteral("plain")));
    // The lines above ask only the recogniser; this one checks that the reader itself also accepts
    // a header without a version number.
    EXPECT_EQ(s(textOf("{\\rtf\\ansi no version}")), "no version");
}

struct TextCase {
    const char* name;
    const char* rtf;
    const char* text;  // UTF-8
};

const TextCase textCases[] = {
    // a text built by escaping plain text, with no \ansi and no font table
    {"text to rtf", "{\\rtf1\\fs24 a\\{b\\}c\\\\d\\par e}", "a{b}c\\d\r\ne"},
    {"escaped quote", "{\\rtf1\\fs24 say \\\"hi\\\"}", "say \"hi\""},
    {"hex both cases", "{\\rtf1\\ansi caf\\'e9 caf\\'E9}", "caf\xc3\xa9 caf\xc3\xa9"},
    {"cp1252 euro", "{\\rtf1\\ansi \\'80}", "\xe2\x82\xac"},
    {"unicode with fallback", "{\\rtf1\\ansi\\uc1 \\u8364?x}", "\xe2\x82\xacx"},
    {"unicode no fallback", "{\\rtf1\\ansi\\uc0 \\u8364 x}", "\xe2\x82\xacx"},
    {"unicode two-byte fallback", "{\\rtf1\\ansi\\uc2 \\u8364\\'80\\'80x}", "\xe2\x82\xacx"},
    {"negative unicode", "{\\rtf1\\ansi \\u-3840?}", "\xef\x84\x80"},
    {"fallback ends at group", "{\\rtf1\\ansi{\\uc3 \\u8364}ab}", "\xe2\x82\xac" "ab"},
    {"symbol bullet upper case", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}\\f2\\'B7\\f0  x}", "\xe2\x80\xa2 x"},
    {"hebrew 177", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset177 David;}}\\f0\\'f9\\'ec\\'e5\\'ed}", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
    {"arabic 178", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset178 Traditional Arabic;}}\\f0\\'c7\\'e1}", "\xd8\xa7\xd9\x84"},
    {"thai 222", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset222 Angsana New;}}\\f0\\'ca\\'c7}", "\xe0\xb8\xaa\xe0\xb8\xa7"},
    {"japanese 128", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS UI Gothic;}}\\f0\\'83\\'65}", "\xe3\x83\x86"},
    {"chinese 134", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\'c4\\'e3\\'ba\\'c3}", "\xe4\xbd\xa0\xe5\xa5\xbd"},
    {"cyrillic by \\ansicpg", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "\xd0\x9f\xd1\x80\xd0\xb8"},
    {"code page by \\cpg", "{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1253 Greek;}}\\f0\\'e1}", "\xce\xb1"},
    {"korean 129", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 GulimChe;}}\\f0\\'be\\'c8}", "\xec\x95\x88"},
    {"unknown starred destination", "{\\rtf1\\ansi{\\*\\foo skipped {\\b nested}}kept}", "kept"},
    {"known skipped destinations", "{\\rtf1\\ansi{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\footnote note}body}", "body"},
    {"field result only", "{\\rtf1\\ansi{\\field{\\*\\fldinst{HYPERLINK \"http://a.b/\"}}{\\fldrslt{\\ul link}}} after}", "link after"},
    {"control symbols", "{\\rtf1\\ansi a\\~b\\-c\\_d}", "a\xc2\xa0" "b\xc2\xad" "c\xe2\x80\x91" "d"},
    {"specials", "{\\rtf1\\ansi \\lquote\\rquote\\ldblquote\\rdblquote\\emdash\\endash\\bullet}", "\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x94\xe2\x80\x93\xe2\x80\xa2"},
    {"backslash newline is a paragraph", "{\\rtf1\\ansi a\\\nb\\\r\nc}", "a\r\nb\r\nc"},
    {"raw line ends ignored", "{\\rtf1\\ansi a\r\nb}", "ab"},
    {"tab word and byte", "{\\rtf1\\ansi a\\tab b\tc}", "a\tb\tc"},
    {"pntext is not text", "{\\rtf1\\ansi{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}one\\par}", "one\r\n"},
    {"listtext is not text", "{\\rtf1\\ansi{\\listtext 1.\\tab}one}", "one"},
    // hidden text is kept, so that it is written back
    {"hidden text", "{\\rtf1\\ansi a{\\v hidden}b}", "ahiddenb"},
    {"bin skipped", "{\\rtf1\\ansi a\\bin3 xyzb}", "ab"},
    {"bin in a skipped destination", "{\\rtf1\\ansi A{\\*\\objdata \\bin2 {{}B}", "AB"},
    {"bin in the font table", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;\\bin1 }}}A}", "A"},
    {"bin in the colour table", "{\\rtf1\\ansi{\\colortbl;\\bin2 }}\\red1;}A}", "A"},
    {"shift-jis second byte as a letter", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'83A\\'83e}", "\xe3\x82\xa2\xe3\x83\x86"},
    {"control characters", "{\\rtf1\\ansi a\\'01b\\u2?c}", "a\x01" "b\x02" "c"},
    {"no closing brace", "{\\rtf1\\ansi open", "open"},
    {"stray closing braces", "{\\rtf1\\ansi a}}}b", "ab"},
};

TEST(RtfReader, TextOfEachForm)
{
    for (const TextCase& c : textCases) {
        // Adds the row's name to a failure message, since all rows fail at the same line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s(textOf(QString::fromLatin1(c.rtf))), c.text);
    }
}

// Mixes a real U+03A9 in the string with an escaped byte: the first must pass through unchanged
// while \'e9 is still decoded through the code page to U+00E9.
TEST(RtfReader, ATextWithUnicodeCharactersKeepsThem)
{
    // characters above 255 in the text itself are taken as they are
    EXPECT_EQ(s(textOf(QString::fromUtf8("{\\rtf1 \xce\xa9 \\'e9}"))), "\xce\xa9 \xc3\xa9");
}

TEST(RtfReader, BuilderDocumentReadsAsTitleListAndParagraph)
{
    // what the suite's RTF builder assembles, closed as its display closes it
    const QString doc = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1 "
        "\\pard\\cf1\\f0\\fs36 Results\\cf0\\f1\\fs24\\par\r\n\\pard"
        "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 one\\par"
        "{\\pntext\\f2\\'B7\\tab}two\\par\\pard after\\par }");
    rtf::RichTextModel m;
    m.setTextRTF(doc);
    EXPECT_EQ(s(m.Text()), "Results\r\none\r\ntwo\r\nafter\r\n");
    // Starts of the paragraphs: "Results" is 7 characters plus \r\n, so "one" begins at 9, "two"
    // at 9 + 3 + 2 = 14 and "after" at 19.
    m.select(0, 7);
    EXPECT_EQ(m.SelColor().toInt(), 0xFF0000);  // blue as 0x00BBGGRR
    // \fs counts half points, so \fs36 is 18 points.
    EXPECT_EQ(m.SelFontSize().toDouble(), 18.0);
    m.select(9, 3);
    EXPECT_EQ(m.SelText(), "one");
    EXPECT_TRUE(m.SelBullet().toBool());
    EXPECT_EQ(m.SelHangingIndent().toInt(), 720);
    // SelIndent is the first line's indent, \li plus \fi: 720 - 720 = 0. The hanging indent is how
    // much further in the later lines start.
    EXPECT_EQ(m.SelIndent().toInt(), 0);
    EXPECT_EQ(m.SelFontSize().toDouble(), 12.0);
    m.select(14, 3);
    EXPECT_EQ(m.SelText(), "two");
    // The second item has only a \pntext group and no \pn of its own; it stays a bullet because no
    // \pard has reset the paragraph.
    EXPECT_TRUE(m.SelBullet().toBool());
    m.select(19, 5);
    EXPECT_EQ(m.SelText(), "after");
    // The \pard before "after" must end the list.
    EXPECT_FALSE(m.SelBullet().toBool());
    // the two items are one list
    const QTextBlock one = m.document()->findBlock(m.toDocPosition(9));
    const QTextBlock two = m.document()->findBlock(m.toDocPosition(14));
    EXPECT_EQ(one.textList(), two.textList());
}

TEST(RtfReader, HtmlConverterOutputReads)
{
    // the layout of the HTML converter: one row definition for all rows,
    // \b1 and \ul1 on, \ul0 off, a code-page font for a script
    const QString doc = QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 MS Sans Serif;}{\\f2\\fnil\\fcharset128 MS UI Gothic;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\pard\\plain\\tx0\\b1\\fs24 Bold\\b0\\ul1\\fs24  under\\ul0\\fs24  plain\r\n\\par "
        "\\plain\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrw15\\brdrs\\cellx2952\\clbrdrt\\brdrw15\\brdrs\\cellx5904\\pard"
        "\\intbl\\fs24 a\\cell \\fs24 b\\cell \\row\\intbl\\fs24 c\\cell \\fs24 d\\cell \\row"
        "\\f2\\fs24 \\'83\\'65\\plain\\cf1\\fs24  end}");
    rtf::RichTextModel m;
    m.setTextRTF(doc);
    const QString t = m.Text();
    EXPECT_TRUE(t.startsWith("Bold under plain\r\n")) << s(t);
    // The bytes 83 65 make one character only if \f2 has switched decoding to the Japanese
    // character set.
    EXPECT_TRUE(t.contains(QString::fromUtf8("\xe3\x83\x86 end"))) << s(t);
    m.select(0, 4);
    EXPECT_TRUE(m.SelBold().toBool());
    EXPECT_FALSE(m.SelUnderline().toBool());
    // Of the two spaces before "under" the first ends the control word and the second is text, so
    // the word starts at 5, after "Bold" and one space.
    m.select(5, 5);
    EXPECT_EQ(m.SelText(), "under");
    EXPECT_TRUE(m.SelUnderline().toBool());
    EXPECT_FALSE(m.SelBold().toBool());
    m.select(11, 5);
    EXPECT_FALSE(m.SelUnderline().toBool());

    // The search starts at 18, the first position after "Bold under plain" (16) and its \r\n; from
    // 0 it would stop at the d of "Bold".
    ASSERT_GE(m.Find("d", 18), 18);
    QTextTable* table = m.cursor().currentTable();
    ASSERT_TRUE(table);
    // The second row has no \trowd of its own, so it must reuse the definition of the first and
    // join the same table.
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "d");
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "a");
}

// Each letter sits in its own group with one format, so the closing brace must restore the outer
// \f0\fs20 before the next letter.
TEST(RtfReader, CharacterFormats)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"
        "\\f0\\fs20 {\\b B}{\\i I}{\\ul U}{\\strike S}{\\super P}{\\sub Q}{\\up6 R}{\\dn4 D}"
        "{\\cf1 C}{\\highlight2 H}{\\f1 F}{\\protect X}{\\b\\i\\plain N}{\\ul\\ulnone O}{\\b\\b0 Z}{\\fs33 W}}"));
    // The checks below find each letter by its index in this string, so they mean nothing if it
    // differs; hence ASSERT.
    ASSERT_EQ(s(m.Text()), "BIUSPQRDCHFXNOZW");
    auto at = [&](int i) { m.select(i, 1); };
    at(0); EXPECT_TRUE(m.SelBold().toBool()); EXPECT_FALSE(m.SelItalic().toBool());
    at(1); EXPECT_TRUE(m.SelItalic().toBool());
    at(2); EXPECT_TRUE(m.SelUnderline().toBool());
    at(3); EXPECT_TRUE(m.SelStrikeThru().toBool());
    at(4); EXPECT_EQ(m.cursor().charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    at(5); EXPECT_EQ(m.cursor().charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    at(6); EXPECT_EQ(m.SelCharOffset().toInt(), 60);
    at(7); EXPECT_EQ(m.SelCharOffset().toInt(), -40);
    // Red lies in the low byte, so \red255 reads as 0x0000FF.
    at(8); EXPECT_EQ(m.SelColor().toInt(), 0x0000FF);
    at(9); EXPECT_EQ(m.cursor().charFormat().background().color(), QColor(0, 255, 0));
    at(10); EXPECT_EQ(m.SelFontName().toString(), "Courier New");
    at(11); EXPECT_TRUE(m.SelProtected().toBool());
    // \plain goes back to the RTF default of 24 half points, not to the \fs20 of the enclosing
    // group, so the size is 12 and not 10.
    at(12); EXPECT_FALSE(m.SelBold().toBool()); EXPECT_EQ(m.SelFontSize().toDouble(), 12.0);
    at(13); EXPECT_FALSE(m.SelUnderline().toBool());
    at(14); EXPECT_FALSE(m.SelBold().toBool());
    // An odd \fs must keep its half point: 33 / 2 = 16.5.
    at(15); EXPECT_EQ(m.SelFontSize().toDouble(), 16.5);
    at(0); EXPECT_EQ(m.SelFontSize().toDouble(), 10.0); EXPECT_EQ(m.SelFontName().toString(), "Arial");
}

// Each paragraph is one letter plus \r\n, so they start at 0, 3, 6, 9 and 12. Each \pard must
// clear what the paragraph before it set.
TEST(RtfReader, ParagraphFormats)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral("{\\rtf1\\ansi \\qc c\\par\\pard\\qr r\\par\\pard\\qj j\\par\\pard\\li1440\\ri720\\fi-360 i\\par\\pard l}"));
    ASSERT_EQ(s(m.Text()), "c\r\nr\r\nj\r\ni\r\nl");
    m.select(0, 1); EXPECT_EQ(m.SelAlignment().toInt(), rtf::rtfCenter);
    m.select(3, 1); EXPECT_EQ(m.SelAlignment().toInt(), rtf::rtfRight);
    m.select(6, 1); EXPECT_EQ(m.SelAlignment().toInt(), rtf::rtfJustify);
    m.select(9, 1);
    EXPECT_EQ(m.SelAlignment().toInt(), rtf::rtfLeft);
    EXPECT_EQ(m.SelIndent().toInt(), 1080);
    EXPECT_EQ(m.SelHangingIndent().toInt(), 360);
    EXPECT_EQ(m.SelRightIndent().toInt(), 720);
    m.select(12, 1); EXPECT_EQ(m.SelIndent().toInt(), 0);
}

TEST(RtfReader, HyperlinkFieldKeepsItsTarget)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral("{\\rtf1\\ansi{\\field{\\*\\fldinst{HYPERLINK \"http://example.com/a\"}}{\\fldrslt{\\ul\\cf1 here}}}}"));
    m.select(1, 1);
    EXPECT_EQ(m.cursor().charFormat().anchorHref(), "http://example.com/a");
    const auto links = m.links();
    ASSERT_EQ(links.size(), 1u);
    // Only the field's result counts as text, so the link covers "here" from 0 for 4 characters;
    // the instruction takes no positions.
    EXPECT_EQ(links[0].start, 0);
    EXPECT_EQ(links[0].length, 4);
}

TEST(RtfReader, PngPictureIsShownAndOtherFormatsArePlaceholders)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral("{\\rtf1\\ansi a{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500\\pichgoal750 0102030405}b}"));
    // The picture takes one character between a and b.
    EXPECT_EQ(m.Text().size(), 3);
    QTextCursor c(m.document());
    // QTextCursor::charFormat describes the character before the cursor, so position 2 gives the
    // format of the picture at index 1.
    c.setPosition(2);
    const QTextCharFormat f = c.charFormat();
    ASSERT_TRUE(f.isImageFormat());
    // The hex digits are kept as raw bytes on the format, which lets TextRTF write the same \pict
    // group back below.
    EXPECT_EQ(f.property(rtf::PictDataProperty).toByteArray(), QByteArray::fromHex("0102030405"));
    EXPECT_DOUBLE_EQ(f.toImageFormat().width(), 100.0);  // 1500 twips at 96 dpi
    // The image is found under the name in its format, as Qt does when it draws the document; it
    // must be there even though the format is not one shown directly.
    const QImage shown = m.document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(m.TextRTF().contains("{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500\\pichgoal750 0102030405}"));
}

// Hostile input: each must come back quickly with what text it holds.
TEST(RtfReader, HostileInputIsBounded)
{
    struct Case { const char* name; QString rtf; QString contains; };
    // A reader that called itself for each group could run out of stack at 200000 levels.
    const QString deep = QString("{\\rtf1 ") + QString(200000, '{') + "deep" + QString(200000, '}') + "}";
    // Only the innermost group is a skipped destination; skipping must end with it, so that "ok"
    // after all the closing braces is still read.
    const QString deepStar = QString("{\\rtf1 ") + QString(100000, '{') + "\\*\\x" + QString(100000, '}') + "ok}";
    const QString wide = QString("{\\rtf1 ") + QString("{\\b x}").repeated(100000) + "}";
    // The last field is the least the text must contain. It is empty for "huge numbers", where
    // finishing in time and surviving the second reading are the test. "huge bin" asks only for
    // the a before a length far beyond the end of the input.
    const Case cases[] = {
        {"deep nesting", deep, "deep"},
        {"deep skipped groups", deepStar, "ok"},
        {"many groups", wide, "xxxx"},
        {"huge bin", "{\\rtf1 a\\bin99999999999999 b}", "a"},
        {"huge numbers", "{\\rtf1 \\fs999999999999999999999 \\li-99999999999 \\u99999999999 \\uc99999999 x\\cf99999999999 y}", ""},
        {"huge picture dimensions", "{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal2147483647\\picscalex99999 00}z}", "z"},
        {"lone backslash", "{\\rtf1 a\\", "a"},
        {"cells without table", "{\\rtf1 \\cell\\cell\\row\\row x\\cell}", "x"},
        {"many columns", QString("{\\rtf1 \\intbl ") + QString("c\\cell ").repeated(2000) + "\\row}", "c"},
        {"control word too long", QString("{\\rtf1 \\") + QString(100000, 'a') + " t}", "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        rtf::RichTextModel m;
        m.setTextRTF(c.rtf);
        EXPECT_TRUE(m.Text().contains(c.contains));
        // The clock covers reading and fetching the text but not the writing below. Five seconds
        // is a loose limit meant to catch runaway work, not to measure speed.
        EXPECT_LT(t.elapsed(), 5000);
        // what it read can be written and read again
        rtf::RichTextModel again;
        again.setTextRTF(m.TextRTF());
        EXPECT_EQ(s(again.Text()), s(m.Text()));
    }
}

TEST(RtfReader, TimeIsLinearInInputSize)
{
    // Times one reading and one writing of n paragraphs; the input is built before the clock
    // starts.
    auto timeFor = [](int n) {
        QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
        for (int i = 0; i < n; ++i)
            rtf += "\\pard\\qc{\\b bold \\'e9}\\i italic\\i0\\par\r\n";
        rtf += "}";
        QElapsedTimer t;
        t.start();
        rtf::RichTextModel m;
        m.setTextRTF(rtf);
        const QString out = m.TextRTF();
        // Guards the measurement: a reader that stopped early would look fast but give short
        // output.
        EXPECT_GT(out.size(), n * 10);
        // At least 1, since a run can finish within the clock's millisecond.
        return std::max<qint64>(1, t.elapsed());
    };
    // A discarded first run, so that one-time set-up costs do not inflate the small timing and
    // loosen the limit.
    timeFor(500);
    const qint64 small = timeFor(2000);
    // The limit allows three times linear growth plus 200 ms for noise. If small is 10 ms, linear
    // growth gives about 80, the limit is 440 and quadratic growth would give 640.
    const qint64 big = timeFor(16000);
    // eight times the input: far from the 64 times a quadratic reader would take
    EXPECT_LT(big, small * 24 + 200);
}

} // namespace

namespace {

// The paragraphs carry only \ls numbers, so the list kind must be looked up: \ls1 leads through
// the override table to \listid7, whose first level is a bullet (\levelnfc23), and \ls2 to
// \listid9, lower-case letters (\levelnfc4). The overrides stand in the opposite order to the
// lists, so matching by position would swap the two. The decimal second level of the first list
// must not replace its first.
TEST(RtfReader, ListTableGivesTheKindOfEachList)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral(
        "{\\rtf1\\ansi{\\*\\listtable"
        "{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}}"
        "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}{\\listname ;}\\listid7}"
        "{\\list\\listtemplateid2{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid9\\listoverridecount0\\ls2}{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
        "\\pard\\ls1 bullet\\par\\pard\\ls2 letter\\par\\pard plain}"));
    ASSERT_EQ(s(m.Text()), "bullet\r\nletter\r\nplain");
    // Gives ListStyleUndefined for a paragraph in no list, which is what the one after the last
    // \pard must return. The paragraphs start at 0, 6 + 2 = 8 and 16.
    auto style = [&](int pos) {
        const QTextBlock b = m.document()->findBlock(m.toDocPosition(pos));
        return b.textList() ? b.textList()->format().style() : QTextListFormat::ListStyleUndefined;
    };
    EXPECT_EQ(style(0), QTextListFormat::ListDisc);
    EXPECT_EQ(style(8), QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(style(16), QTextListFormat::ListStyleUndefined);
}

} // namespace

namespace {

// \cellx gives right edges, so a width is the difference from the edge before: 7000 - 5904 = 1096
// twips for the third column. Dividing by 15 turns twips into pixels at 96 dpi.
TEST(RtfReader, CellWidthsOfTheRowDefinitionAreKept)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi\\trowd\\cellx2952\\cellx5904\\cellx7000\\pard\\intbl a\\cell b\\cell c\\cell\\row\\pard after}");
    ASSERT_GE(m.Find("b"), 0);
    QTextTable* t = m.cursor().currentTable();
    ASSERT_TRUE(t);
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2952 / 15.0);
    EXPECT_DOUBLE_EQ(widths[2].rawValue(), 1096 / 15.0);
    // The edges come back exactly only if widths keep their fractions: 2952 / 15 is 196.8, and
    // rounding it to 197 would write 2955.
    EXPECT_TRUE(m.TextRTF().contains("\\trowd\\cellx2952\\cellx5904\\cellx7000"));
}

} // namespace
