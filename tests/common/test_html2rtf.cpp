// HTML to RTF, the RTF builder and the small rich-text routines.
#include "common/RTFBuilder.h"
#include "common/clsHTML2RTF.h"
#include "common/modRTF.h"
#include "platform/rtf/RichTextModel.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// gtest prints a std::string as readable text when a comparison fails, which it does not do for a
// QString.
std::string s(const QString& q) { return q.toStdString(); }

// Cuts the converted content out of the fixed frame. The marker is 15 characters long, and one
// more is taken off the end for the closing brace, hence 16. Without the marker the result is a
// null string.
QString body(const QString& rtf)
{
    const int at = int(rtf.indexOf("\\pard\\plain\\tx0"));
    return at < 0 ? QString() : rtf.mid(at + 15, rtf.size() - at - 16);
}

// Uses a fresh converter for each call, so no font, colour or default from one text can affect the
// next.
QString conv(const QString& html)
{
    clsHTML2RTF c;
    return c.HTMLtoRTF(html);
}

// What the rich-text box reads of the RTF.
QString readBack(const QString& rtf)
{
    rtf::RichTextModel m;
    m.setTextRTF(rtf);
    return m.document()->toPlainText();
}

// Gives Qt's own reading of the HTML, against which the round trip through RTF is compared.
QString htmlText(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    return d.toPlainText();
}

TEST(HtmlToRtf, DocumentFrame)
{
    // The first entry of the colour table is empty, so black, red, green and blue have the indexes
    // 1 to 4, and the first colour added by a document gets 5. The cases below use these numbers.
    const QString r = conv("<b>x</b>");
    EXPECT_EQ(s(r), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 MS Sans Serif;}}\r\n"
                    "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\r\n"
                    "\\pard\\plain\\tx0\\b1\\fs20 x\\b0}");
}

// The html member holds UTF-8 bytes, and body is the expected RTF without the frame that body()
// removes.
struct Case {
    const char* name;
    const char* html;
    const char* body;
};

const Case kCases[] = {
    {"tags in any case, text after the last tag kept", "<b>word</b> after", "\\b1\\fs20 word\\b0\\fs20  after"},
    {"text before the first tag kept", "before <i>x</i>", "\\fs20 before \\i1\\fs20 x\\i0"},
    {"strong, em, u", "<STRONG>a</STRONG><em>b</em><u>c</u>", "\\b1\\fs20 a\\b0\\i1\\fs20 b\\i0\\ul1\\fs20 c\\ul0"},
    {"decimal reference", "&#65;", "\\fs20 A"},
    {"hexadecimal reference stays", "&#x41;", "\\fs20 &#x41;"},
    {"references decoded after the tags are read", "&#60;b&#62;x", "\\fs20 <b>x"},
    {"an escaped ampersand is not decoded twice", "&amp;#65;", "\\fs20 &#65;"},
    {"named entities", "&lt;&GT;&nbsp;&apos;&quot;&amp;", "\\fs20 <> '\"&"},
    {"unknown entity stays", "&copy; &unc;", "\\fs20 &copy; &unc;"},
    {"RTF characters escaped", "a\\b{c}", "\\fs20 a\\\\b\\{c\\}"},
    {"above 127: Windows-1252 or Unicode", "\xc3\xa9\xe2\x82\xac\xce\xa9", "\\fs20 \\'e9\\'80\\u937?"},
    {"reference below 256 is that Windows-1252 character", "&#150;&#233;", "\\fs20 \\'96\\'e9"},
    {"breaks", "a<br>b<BR />c</p>", "\\fs20 a\r\n\\par \\fs20 b\r\n\\par \\fs20 c\r\n\\par "},
    {"link", "<a href=\"http://Example.com/{x}\">t</a>", "\\ul1\\cf4<http://example.com/\\{x\\}>\\ul0\\fs20 t"},
    {"font size 5 stays after the font ends", "<font size=5>a</font>b", "\\fs36 a\\plain\\cf1\\f0\\fs36 b"},
    {"font size in points", "<font size=\"13\">a</font>", "\\fs26 a\\plain\\cf1"},
    {"font face", "<font face=\"Courier New\">a</font>", "\\f2\\fs20 a\\plain\\cf1"},
    {"face that would end its group", "<font face=\"A}{\\b;\">a</font>", "\\f2\\fs20 a\\plain\\cf1"},
    {"colour differing in case: new entry, first match's index", "<font color=\"#FF0000\">a</font>", "\\cf2\\fs20 a\\plain\\cf1"},
    {"new colour", "<font color=123456>a</font>", "\\cf5\\fs20 a\\plain\\cf1"},
    {"background", "<span style=\"background-color: #00ff00;\">a</span>", "\\highlight3\\fs20 a"},
    {"bgcolor", "<td bgcolor=\"#abcdef\">", "\\highlight5"},
    {"cells end bold", "<table border=1><tr><td><b>a</b></td><td>b</td></tr></table>",
     "\\plain\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw1 \\trbrdrl\\brdrs\\brdrw1 \\trbrdrb\\brdrs\\brdrw1 "
     "\\trbrdrr\\brdrs\\brdrw1 \\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15"
     "\\brdrs\\cellx2952\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs"
     "\\cellx5904\\pard\\intbl\\b1\\fs20 a\\b0\\cell \\fs20 b\\cell \\row"},
    {"a lone < is text", "a < b", "\\fs20 a \\fs20 < b"},
};

class HtmlToRtfCases : public ::testing::TestWithParam<Case> {};

TEST_P(HtmlToRtfCases, Converts)
{
    const Case& c = GetParam();
    EXPECT_EQ(s(body(conv(QString::fromUtf8(c.html)))), c.body) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, HtmlToRtfCases, ::testing::ValuesIn(kCases));

// "#FF0000" is appended as a fifth colour although red is already entry 2; the text itself still
// refers to index 2, as the case table shows.
TEST(HtmlToRtf, ColourTableGrowsByCase)
{
    const QString r = conv("<font color=\"#FF0000\">a</font>");
    EXPECT_TRUE(r.contains("\\red0\\green0\\blue255;\\red255\\green0\\blue0;}")) << s(r);
}

// A table without a row, or without its end tag, makes the whole conversion return an empty
// string, not just drop the table.
TEST(HtmlToRtf, TablesWithoutRowsOrEndFail)
{
    EXPECT_EQ(s(conv("<table><td>x</td></table>")), "");
    EXPECT_EQ(s(conv("<table><tr><td>x</td></tr>")), "");
}

TEST(HtmlToRtf, Defaults)
{
    clsHTML2RTF c;
    c.setDefaultFontFace("Verdana");
    // The default is given in half points, so 24 appears unchanged as \fs24.
    c.setDefaultFontSize(24);
    const QString r = c.HTMLtoRTF("<font size=2>a</font>b");
    EXPECT_TRUE(r.contains("{\\f0\\fnil\\fcharset0 Verdana;}")) << s(r);
    // The size set by the font tag, 20, carries on after the tag ends, so "b" does not go back to
    // the default 24.
    EXPECT_EQ(s(body(r)), "\\fs20 a\\plain\\cf1\\f0\\fs20 b");
    // The next conversion by the same object starts again from the default size.
    EXPECT_EQ(s(body(c.HTMLtoRTF("x"))), "\\fs24 x");
}

TEST(HtmlToRtf, FontSizes)
{
    // Sizes 1 to 7 are HTML steps with fixed results; from 8 on, the number is points and gets
    // doubled. 10.25 gives 20.4, which is 10.2 doubled. A unit after the number is ignored, and
    // text without a number gives 0.
    const std::pair<const char*, double> sizes[] = {{"1", 15}, {"2", 20}, {"3", 24}, {"4", 27}, {"5", 36}, {"6", 48},
                                                    {"7", 72}, {"8", 16}, {"10.25", 20.4}, {"x", 0}, {"12pt", 24}};
    for (const auto& [v, half] : sizes)
        EXPECT_DOUBLE_EQ(clsHTML2RTF::fontSizeHalfPoints(v), half) << v;
}

// Each script gets its face and code page; the reader reads the text back.
TEST(HtmlToRtf, ScriptsReadBackByTheReader)
{
    // A null face marks samples for which no script font is expected, so the font table check is
    // left out for them.
    struct Sample { const char* name; const char* text; const char* face; int charset; };
    const Sample samples[] = {
        {"Arabic", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", "Traditional Arabic", 178},
        {"Chinese", "\xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82", "SimSun", 134},
        {"Hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "David", 177},
        {"Japanese", "\xe3\x81\xb2\xe3\x82\x89\xe3\x82\xab\xe3\x82\xbf", "MS UI Gothic", 128},
        {"Korean", "\xed\x95\x9c\xea\xb8\x80", "GulimChe", 129},
        {"Thai", "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2", "Angsana New", 222},
        {"Greek (no script)", "\xce\xb1\xce\xb2\xce\xb3", nullptr, 0},
        {"Emoji (no script)", "\xf0\x9f\x98\x80", nullptr, 0},
    };
    for (const Sample& sm : samples) {
        QString refs;
        // Goes by code point, so the emoji becomes the single reference 128512 instead of two
        // surrogate halves. The references are decimal because the converter leaves hexadecimal
        // ones as text.
        for (char32_t c : QString::fromUtf8(sm.text).toUcs4())
            refs += QStringLiteral("&#%1;").arg(uint(c));
        // The bold text, the entity and the braces around the sample show that switching fonts
        // does not disturb what stands next to it.
        const QString html = QStringLiteral("<b>Hi</b> ") + refs + QStringLiteral(" end &amp; {x}");
        const QString rtf = conv(html);
        ASSERT_FALSE(rtf.isEmpty()) << sm.name;
        if (sm.face)
            EXPECT_TRUE(rtf.contains(QStringLiteral("\\fcharset%1 %2;").arg(sm.charset).arg(sm.face))) << sm.name << s(rtf);
        EXPECT_EQ(s(readBack(rtf)), s(htmlText(html))) << sm.name << "\n" << s(rtf);
    }
}

// ---- modRTF

TEST(ModRtf, IsRTF)
{
    // The signature is matched without regard to case and must start at the first character; a
    // leading space is enough to fail. A closing brace is not required.
    EXPECT_TRUE(modRTF::IsRTF("{\\RTF1\\ansi x}"));
    EXPECT_TRUE(modRTF::IsRTF("{\\rtf1"));
    EXPECT_FALSE(modRTF::IsRTF(" {\\rtf1 x}"));
    EXPECT_FALSE(modRTF::IsRTF("plain"));
}

TEST(ModRtf, EscapeRTF)
{
    // A CR and LF pair becomes one paragraph mark, not two.
    EXPECT_EQ(s(EscapeRTF("a\r\nb")), "a\\par b");
    EXPECT_EQ(s(EscapeRTF("a\\{b}")), "a\\\\\\{b\\}");
    EXPECT_EQ(s(EscapeRTF("say \"hi\"")), "say \"hi\"");
    // The accented letter and the dash exist in Windows-1252 and become hex bytes; the last
    // character does not and is written as its decimal code 26085.
    EXPECT_EQ(s(EscapeRTF(QString::fromUtf8("caf\xc3\xa9 \xe2\x80\x94 \xe6\x97\xa5"))), "caf\\'e9 \\'97 \\u26085?");
    EXPECT_EQ(s(EscapeRTF("")), "");
}

TEST(ModRtf, TextToRTF)
{
    // Takes points and writes half points, so 12 becomes \fs24.
    EXPECT_EQ(s(modRTF::TextToRTF("a{b", 12)), "{\\rtf1\\fs24 a\\{b}");
    EXPECT_EQ(s(readBack(modRTF::TextToRTF("x\ny", 10))), "x\ny");
}

TEST(ModRtf, SplitRTF)
{
    rtf::RichTextModel box;
    QStringList parts = modRTF::SplitRTF("{\\rtf1\\ansi {\\b one}\\par two\\par three\\par}", box);
    // The result has 11 entries even for three paragraphs; the unused ones are empty, so callers
    // can index without checking the count first.
    ASSERT_EQ(parts.size(), 11);
    EXPECT_EQ(s(readBack(parts[0])), "one");
    EXPECT_EQ(s(readBack(parts[2])), "three");
    EXPECT_TRUE(parts[3].isEmpty());
    {
        rtf::RichTextModel m;
        m.setTextRTF(parts[0]);
        // Selects the three letters of "one" to show that a part keeps its formatting and not only
        // its text.
        m.select(0, 3);
        EXPECT_EQ(m.SelBold(), QVariant(true));
    }
    // Of twelve paragraphs the first ten fill the entries 0 to 9. Entry 10 stays empty and the
    // rest is left out.
    QString twelve = "{\\rtf1\\ansi ";
    for (int i = 1; i <= 12; ++i)
        twelve += QStringLiteral("p%1\\par ").arg(i);
    parts = modRTF::SplitRTF(twelve + "}", box);
    EXPECT_EQ(s(readBack(parts[9])), "p10");
    EXPECT_TRUE(parts[10].isEmpty());
    // An empty paragraph keeps its place as an empty part, so "c" is found at index 2 and does not
    // move up.
    parts = modRTF::SplitRTF("{\\rtf1\\ansi a\\par\\par c}", box);
    EXPECT_FALSE(parts[0].isEmpty());
    EXPECT_TRUE(parts[1].isEmpty());
    EXPECT_EQ(s(readBack(parts[2])), "c");
}

// ---- RTFBuilder

TEST(RtfBuilder, TitleParagraphAndList)
{
    RTFBuilder b;
    EXPECT_EQ(b.CurFontSize(), 12);
    b.InsertTitle("Results");
    b.InsertListItem("one");
    b.InsertListItem("two");
    b.InsertParagraph("after");
    const QString doc = b.document();
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"));
    // The title is one and a half times the current size: 12 points give 18, written as \fs36, and
    // the text then returns to \fs24. The first list item carries the full bullet definition,
    // while the second has only the bullet text. The paragraph after them ends the list with
    // \pard.
    EXPECT_TRUE(doc.endsWith("\\viewkind4\\uc1 \\pard\\cf1\\f0\\fs36 Results\\cf0\\f1\\fs24\\par\r\n\\pard"
                             "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 one\\par"
                             "{\\pntext\\f2\\'B7\\tab}two\\par\\pard after\\par "))
        << s(doc);
    EXPECT_EQ(doc.count("\\pnlvlblt"), 1);
    rtf::RichTextModel box;
    b.DisplayRTF(box);
    EXPECT_EQ(s(box.document()->toPlainText()), "Results\none\ntwo\nafter\n");
}

// Displaying must not change the builder: the list is closed only in what the box receives, so
// further items can still be added to the document.
TEST(RtfBuilder, DisplayClosesAnOpenListInTheBoxOnly)
{
    RTFBuilder b;
    b.setCurFontSize(10);
    b.InsertListItem("item");
    const QString before = b.document();
    rtf::RichTextModel box;
    // Old text and a selection are put in first, so the checks below prove that the content is
    // replaced and the cursor goes back to the start.
    box.setText("old");
    box.select(1, 1);
    b.DisplayRTF(box);
    EXPECT_EQ(b.document(), before);
    EXPECT_TRUE(b.inList());
    EXPECT_EQ(s(box.Text().trimmed()), "item");
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
    b.EndList();
    EXPECT_TRUE(b.document().endsWith("item\\par\\pard "));
    // With no list open, a second EndList adds nothing.
    b.EndList();
    EXPECT_TRUE(b.document().endsWith("item\\par\\pard "));
    b.ReinitializeRTF();
    EXPECT_TRUE(b.document().endsWith("\\viewkind4\\uc1 "));
    // The font size of 10 survives the reinitialisation: the title gets 15 points, written as
    // \fs30, and the text after it \fs20.
    b.InsertTitle("T");
    EXPECT_TRUE(b.document().contains("\\fs30 T\\cf0\\f1\\fs20\\par"));
}

} // namespace
