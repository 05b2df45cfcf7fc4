// The main program's rich text to HTML page converter.
#include "MainMenu/Module1.h"

#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The colour table opens with an empty entry, then red and blue. The converter numbers the
// coloured entries from 0, so \cf0 gives #FF0000 and \cf1 gives #0000FF. The closing
// \deflang1033\pard\plain is the layout it needs to find the body.
const QString kHead = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\deflang1033\\pard\\plain ");

// Adds a last paragraph mark, because text after the final \par is dropped. The default empty
// options give the converted body without the page around it.
QString page(const QString& bodyRtf, const QString& options = QString())
{
    return Module1::RTFtoHTMLPage(kHead + bodyRtf + QStringLiteral("\r\n\\par }"), options);
}

struct Case { const char* name; const char* rtf; const char* html; };

// \fs counts half points, so \fs36 is 18 pt. The expected text is UTF-8; some literals are split
// after a hex escape so that a following "a" or "b" is not read as part of it.
const Case kCases[] = {
    {"paragraphs", "one\r\n\\par two", "one<BR>two"},
    {"markup characters", "a<b & \"c\">", "a&lt;b &amp; &quot;c&quot;&gt;"},
    {"bold closed at the group end", "{\\b bold} x", "<B>bold</B> x"},
    {"\\b0 is not recognised", "\\b x\\b0 y", "<B>xy</B>"},
    {"italic, underline, strike", "{\\i a}{\\ul b}{\\strike c}", "<I>a</I><U>b</U><STRIKE>c</STRIKE>"},
    {"\\cf1 takes the second colour", "\\cf1 x", "<FONT COLOR=\"#0000FF\">x</FONT>"},
    {"\\fs20 and \\fs24 give no size", "\\cf0\\fs20 a\\fs24 b", "<FONT COLOR=\"#FF0000\">ab</FONT>"},
    {"18 pt is size 5", "\\cf0\\fs36 a", "<FONT COLOR=\"#FF0000\" SIZE = \"5\">a</FONT>"},
    {"36 pt is size 8", "\\cf0\\fs72 a", "<FONT COLOR=\"#FF0000\" SIZE = \"8\">a</FONT>"},
    {"a size alone writes nothing", "\\fs36 a", "a"},
    {"font 0 is never written", "\\f0 a\\f1 b", "a<FONT FACE=\"Times New Roman\">b</FONT>"},
    {"\\plain closes the font", "\\cf0 a\\plain b", "<FONT COLOR=\"#FF0000\">a</FONT>b"},
    {"escape 92 is its character", "it\\'92s", "it\xe2\x80\x99s"},
    {"escape e9 is its entity", "caf\\'e9", "caf&eacute;"},
    {"escape 3c is the character, as text", "\\'3c", "&lt;"},
    {"typographic words", "\\ldblquote a\\rdblquote \\lquote b\\rquote \\emdash \\bullet \\tab x",
     "\xe2\x80\x9c" "a\xe2\x80\x9d\xe2\x80\x98" "b\xe2\x80\x99\xe2\x80\x94\xe2\x80\xa2&#9;x"},
    {"control symbols", "\\~\\{\\}\\\\", " {}\\"},
    {"centred with a font", "\\qc\\cf0 x", "<TABLE ALIGN=\"left\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"100%\">"
                                         "<TR ALIGN=\"center\"><TD><FONT COLOR=\"#FF0000\">x</FONT>"},
    {"list", "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'B7}}one\r\n\\par {\\pntext\\f2\\'B7\\tab}two\r\n"
             "\\par \\pard\\plain after",
     "<UL><LI>one</LI><LI>two</LI></UL>after"},
};

class RtfPageCases : public ::testing::TestWithParam<Case> {};

TEST_P(RtfPageCases, Converts)
{
    EXPECT_EQ(s(page(QString::fromUtf8(GetParam().rtf))), GetParam().html) << GetParam().name;
}

// Each row runs as a test of its own, so one wrong conversion does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, RtfPageCases, ::testing::ValuesIn(kCases));

// The header here has no \pard\plain layout, so no body is found and "x" is lost. With +H the page
// frame is still written around the empty body.
TEST(RtfPage, WithoutTheBodyLayoutTheBodyIsEmpty)
{
    EXPECT_EQ(s(Module1::RTFtoHTMLPage("{\\rtf1\\ansi {\\b x}\\par}", "")), "");
    const QString p = Module1::RTFtoHTMLPage("{\\rtf1\\ansi {\\b x}\\par}", "+H");
    EXPECT_TRUE(p.endsWith("<BODY>\r\n</BODY>\r\n</HTML>")) << s(p);
}

TEST(RtfPage, TextAfterTheLastParagraphMarkIsNotConverted)
{
    // Converted without page(), which would add the closing mark: "b" stands after the last \par
    // and is left out.
    EXPECT_EQ(s(Module1::RTFtoHTMLPage(kHead + "a\r\n\\par b}", "")), "a");
}

TEST(RtfPage, WholePage)
{
    // +H writes the frame, +T the title with its markup characters escaped, and +G the generator
    // line.
    EXPECT_EQ(s(page("x", "+H +T=\"Results & more\" +G")),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
              "<TITLE>Results &amp; more</TITLE>\r\n"
              "<META NAME=\"GENERATOR\" CONTENT=\"Veltora rich text to HTML page converter\">\r\n"
              "</HEAD>\r\n<BODY>\r\nx</BODY>\r\n</HTML>");
    // Without +T the title element stays but is empty, and without +G its line is left blank.
    EXPECT_EQ(s(page("x", "+H")), "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                                  "<TITLE></TITLE>\r\n\r\n</HEAD>\r\n<BODY>\r\nx</BODY>\r\n</HTML>");
}

} // namespace
