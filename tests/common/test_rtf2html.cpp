// The rich text to HTML converter: its code lists called directly, its tokens,
// and whole conversions.
#include "common/modRTF2HTML.h"

#include <gtest/gtest.h>

using namespace modRTF2HTML;

namespace {

// Turns Qt text into std::string, which compares with plain literals and is printed readably when
// a check fails.
std::string s(const QString& q) { return q.toStdString(); }

// The converter keeps its lists and font settings in one shared state(). The tests of single
// operations fill and read that state directly, so each has to start from a known one.
class Rtf2Html : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default size outlives a conversion: each test starts from 0.
        state().defaultFontSize = 0;
        // Codes left by an earlier test would be closed or reopened in this one. The line ending
        // is emptied for the same reason, as operations called directly go through no conversion
        // first.
        ClearCodes();
        ResetFontState();
        state().lineEnd.clear();
    }
    static QString conv(const QString& rtf, const QString& options = QString()) { return RTFtoHTML(rtf, options); }
    // Entries run from the innermost element at index 0 to the outermost at the back. Each holds
    // the closing code, the opening code and a status: P waits to be opened, A is open, K is
    // marked for closing, and G is an open wrapper, PG before it is opened.
    static void setActive(std::vector<CodeEntry> e) { state().active = std::move(e); }
    // The closing half of the pending pairs. pendingOpen holds the opening half at the same index,
    // and the two must stay equal in length.
    static QStringList pending() { return state().pendingClose; }
};

struct Case {
    const char* name;
    const char* rtf;
    const char* options;
    const char* html;
};

// Takes SetUp from the fixture, so each row of the table starts from the cleared state as well.
class Rtf2HtmlCases : public Rtf2Html, public ::testing::WithParamInterface<Case> {};

TEST_P(Rtf2HtmlCases, Converts)
{
    const Case& c = GetParam();
    EXPECT_EQ(s(conv(QString::fromUtf8(c.rtf), QString::fromLatin1(c.options))), std::string(c.html)) << c.name;
}

// Entry 0 is the empty one before the first semicolon, 1 is red and 2 is blue. Tests put it after
// "{\rtf1" and close the document themselves.
const char* kRed = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

// Documents and the fragments they give.
const Case kCases[] = {
    {"empty", "", "", ""},
    {"only tables", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}}", "", ""},
    {"outer braces dropped", "{\\b bold}", "", "<b>bold</b>"},
    {"braces kept when not both", "{\\b bold} after", "", "<b>bold</b> after"},
    {"trailing paragraph marks", "{\\rtf1 a\\par b\\par\\par}", "", "a<br>b"},
    {"generator group", "{\\rtf1{\\*\\generator Riched20 10.0;}hello}", "", "hello"},
    {"picture group", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a{\\*\\x 1}ffff}b}", "", "ab"},
    {"pntext opens a list item", "{\\rtf1\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'B7}}item\\par}", "",
     "<li>item</li>"},
    {"+CR after each break", "{\\rtf1 a\\par b}", "+CR", "a<br>\r\nb"},
    {"no CR LF without +CR", "{\\rtf1 a\\par b}", "", "a<br>b"},
    {"line break of the RTF never reaches the output", "{\\rtf1 a\r\n   b}", "", "ab"},
    {"space before a line break is text", "{\\rtf1 a \r\nb}", "", "a b"},
    // Tokens
    {"two paragraph marks", "{\\rtf1 a\\par\\par b}", "", "a<br><br>b"},
    {"paragraph mark closes a list item", "{\\rtf1\\pard{\\pntext x}a\\par b}", "", "<li>a</li>b"},
    {"list item with +CR", "{\\rtf1\\pard{\\pntext x}a\\par b}", "+CR", "<li>a</li>\r\nb"},
    {"bold inside bold adds nothing", "{\\rtf1\\b x\\b y}", "", "<b>xy</b>"},
    {"\\b0 without bold", "{\\rtf1\\b0 x}", "", "x"},
    {"\\b then \\b0 before text", "{\\rtf1\\b\\b0 x}", "", "x"},
    {"bold and italic on and off together", "{\\rtf1\\pard\\b\\i x\\b0\\i0 y}", "", "<b><i>x</i></b>y"},
    {"italic off, bold stays", "{\\rtf1\\pard\\b\\i x\\i0 y}", "", "<b><i>x</i>y</b>"},
    {"bold off, inner italic stays", "{\\rtf1\\pard\\b x\\i y\\b0 z}", "", "<b>x<i>y</i></b><i>z</i>"},
    {"group end closes inline codes", "{\\rtf1 {\\b\\i\\ul\\strike\\super x}y}", "", "<b><i><u><s><sup>x</sup></s></u></i></b>y"},
    {"group end keeps the wrapper", "{\\rtf1\\pard\\qc {\\b x}y}", "",
     "<table width=100%><tr><td align=\"center\"><b>x</b>y</td></tr></table>"},
    {"\\fs96 is size 8", "{\\rtf1 \\fs96 x}", "", "<font size=8>x</font>"},
    {"\\fs20 is size 2", "{\\rtf1 \\fs20 x}", "", "<font size=2>x</font>"},
    {"+F=3 leaves size 3 out", "{\\rtf1 {\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs24 x}", "+F=3",
     "<font color=\"#FF0000\">x</font>"},
    {"+F= without digits is 0", "{\\rtf1 \\fs24 x}", "+F=", "<font size=3>x</font>"},
    {"faces", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 x}", "", "<font face=\"Arial\">x</font>"},
    {"-FF leaves faces out", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 x}", "-FF", "x"},
    {"a face cannot end its attribute", "{\\rtf1{\\fonttbl{\\f0\\fswiss A\"><b>;}}\\f0 x}", "",
     "<font face=\"A&quot;&gt;&lt;b&gt;\">x</font>"},
    {"\\qc wraps the paragraph, \\pard closes it", "{\\rtf1\\pard\\qc a\\par\\pard b}", "",
     "<table width=100%><tr><td align=\"center\">a</td></tr></table><br>b"},
    {"second alignment keeps the first", "{\\rtf1\\pard\\qc\\qr x}", "",
     "<table width=100%><tr><td align=\"center\">x</td></tr></table>"},
    {"\\qr", "{\\rtf1\\pard\\qr x}", "", "<table width=100%><tr><td align=\"right\">x</td></tr></table>"},
    {"escape e9 joins the text", "{\\rtf1 caf\\'e9 au lait}", "", "caf&eacute; au lait"},
    {"escape in capitals", "{\\rtf1 caf\\'E9}", "", "caf&eacute;"},
    {"escape 99 is a superscript TM", "{\\rtf1 x\\'99 y}", "", "x<sup>TM</sup> y"},
    {"escape 85", "{\\rtf1 x\\'85}", "", "x..."},
    {"escape 00", "{\\rtf1 x\\'00y}", "", "x&nbsp;y"},
    {"escape 92 is its Windows-1252 character", "{\\rtf1 it\\'92s}", "", "it&#8217;s"},
    {"escape 80 is the euro", "{\\rtf1 \\'80}", "", "&#8364;"},
    {"escapes 9a and 9e", "{\\rtf1 \\'9a\\'9e}", "", "&#353;&#382;"},
    {"escape a0 (no-break space) and ae", "{\\rtf1 a\\'a0b\\'ae}", "", "a&#160;b&#174;"},
    {"undefined Windows-1252 byte gives nothing", "{\\rtf1 a\\'81b}", "", "ab"},
    {"escape of an ASCII code gives nothing", "{\\rtf1 a\\'41b}", "", "ab"},
    {"\\u gives its entity and skips its fallback", "{\\rtf1 a\\u8364?b}", "", "a&#8364;b"},
    {"\\u negative", "{\\rtf1 \\u-3913?}", "", "&#61623;"},
    {"\\u fallback as an escape", "{\\rtf1 a\\u8364\\'80b}", "", "a&#8364;b"},
    {"\\uc2 fallback of two", "{\\rtf1\\uc2 a\\u8364 xyb}", "", "a&#8364;b"},
    {"\\u surrogate pair", "{\\rtf1 a\\u-10179?\\u-9047?b}", "", "a&#128169;b"},
    {"\\u lone second half", "{\\rtf1 a\\u-9047?b}", "", "ab"},
    {"blank after a \\u fallback is text", "{\\rtf1 \\u8364? x}", "", "&#8364; x"},
    {"backslash before CR or LF is a paragraph mark", "{\\rtf1 A\\\rB\\\nC\\\r\nD}", "", "A<br>B<br>C<br>D"},
    {"line feeds inside a line", "{\\rtf1 a\\par\nb\n c}", "", "a<br>b c"},
    {"\\cf0 after a colour not yet written", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard\\cf1\\cf0 x}", "", "x"},
    {"\\cf0 after a colour not yet written, a size kept", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard\\fs22 a\\cf1\\par\\cf0 b}",
     "", "<font size=3>a<br><font size=3>b</font></font>"},
    {"\\uc0 no fallback", "{\\rtf1\\uc0 a\\u8364 b}", "", "a&#8364;b"},
    {"markup characters in text become entities", "{\\rtf1 a<b & \"c\">}", "", "a&lt;b &amp; \"c\"&gt;"},
    {"escaped literals", "{\\rtf1 \\\\x\\{y\\}}", "", "\\x{y}"},
    {"spaces at line start become nbsp", "{\\rtf1 a\\par   {\\b x}}", "", "a&nbsp;&nbsp;<br><b>x</b>"},
    {"spaces after text stay", "{\\rtf1 {\\b a}   {\\i b}}", "", "<b>a   </b><i>b</i>"},
    {"\\tab", "{\\rtf1 a\\tab b}", "", "a\tb"},
    {"\\line is a break", "{\\rtf1 a\\line b}", "", "a<br>b"},
    {"\\line in a list item stays in it", "{\\rtf1\\pard{\\pntext x}a\\line b\\par}", "", "<li>a<br>b</li>"},
    {"cells and rows", "{\\rtf1\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row c}", "", "a b <br>c"},
    {"words the table ignores", "{\\rtf1 a\\ldblquote\\emdash\\rquote b}", "", "ab"},
    {"\\ul and \\ulnone", "{\\rtf1\\pard\\ul u\\ulnone n}", "", "<u>u</u>n"},
    {"\\strike0", "{\\rtf1\\pard\\strike s\\strike0 n}", "", "<s>s</s>n"},
    {"\\sub and \\nosupersub", "{\\rtf1\\pard H\\sub 2\\nosupersub O}", "", "H<sub>2</sub>O"},
};

INSTANTIATE_TEST_SUITE_P(Table, Rtf2HtmlCases, ::testing::ValuesIn(kCases));

TEST_F(Rtf2Html, ColourNumbers)
{
    // The table has entries 1 and 2 only, so \cf7 below asks for a colour that does not exist. The
    // text keeps the red it had.
    const QString head = QStringLiteral("{\\rtf1") + QString::fromLatin1(kRed);
    // The colour is asked for again: a second font element of the same colour.
    EXPECT_EQ(s(conv(head + "\\pard\\cf1 a\\cf7 b}")),
              "<font color=\"#FF0000\">a<font color=\"#FF0000\">b</font></font>");
    // \cf0 ends the blue, and with \fs20 after it the next font element carries a size and no
    // colour.
    EXPECT_EQ(s(conv(head + "\\pard\\cf2 a\\cf0\\fs20 b}")), "<font color=\"#0000FF\">a</font><font size=2>b</font>");
    // Tables are read per document: one without keeps none of the last.
    EXPECT_EQ(s(conv("{\\rtf1\\cf1 x}")), "x");
}

TEST_F(Rtf2Html, TheNulRichEditEndsWithIsNoText)
{
    QString rtf = QStringLiteral("{\\rtf1 {\\b x}}\r\n");
    // Appended as a character of its own. The rows of the table above are C strings, which would
    // end at it.
    rtf += QChar(0);
    EXPECT_EQ(s(conv(rtf)), "<b>x</b>");
}

TEST_F(Rtf2Html, GroupEndResetsTheWantedFont)
{
    const QString head = QStringLiteral("{\\rtf1") + QString::fromLatin1(kRed);
    // The colour was set inside the group. If the wanted font survived the closing brace, "b"
    // would come out red too.
    EXPECT_EQ(s(conv(head + "\\pard{\\cf1 a}b}")), "<font color=\"#FF0000\">a</font>b");
}

TEST_F(Rtf2Html, LongDocumentsHaveNoSixteenBitLimit)
{
    // A line takes at least 21 characters, so 5000 of them make over 105,000, well past 65,535.
    // The colour table is put last so that it must be found beyond that point.
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < 5000; ++i)
        rtf += QStringLiteral("word%1 {\\b bold}\\par\r\n").arg(i);
    rtf += QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}\\cf1 end}");
    const QString html = conv(rtf);
    // Start and end are checked apart, and a failure prints 80 characters instead of the whole
    // result.
    EXPECT_TRUE(html.startsWith("word0 <b>bold</b><br>word1 ")) << s(html.left(80));
    EXPECT_TRUE(html.endsWith("word4999 <b>bold</b><br><font color=\"#FF0000\">end</font>")) << s(html.right(80));
}

// ---- Supporting operations

TEST_F(Rtf2Html, TrimLineBreaks)
{
    // The blank uncovered by removing the last line break stays: blanks at the ends go, but are
    // not trimmed again after the breaks. In "ab " that blank belongs to the text.
    EXPECT_EQ(s(TrimLineBreaks("  \r\nab \r\n")), "ab ");
    EXPECT_EQ(s(TrimLineBreaks(" a ")), "a");
    EXPECT_EQ(s(TrimLineBreaks("\n\r\n")), "");
}

TEST_F(Rtf2Html, CutGroup)
{
    // Position 4 lies inside the outer group and before the inner one. Braces are counted from
    // there, so the cut runs to the brace that matches and not to the first one. The group is
    // returned and taken out of t.
    QString t = QStringLiteral("ab{\\x{y}z}cd");
    EXPECT_EQ(s(CutGroup(t, 4)), "{\\x{y}z}");
    EXPECT_EQ(s(t), "abcd");
    // The enclosing brace is the first character: it stays.
    t = QStringLiteral("{\\x y}rest");
    EXPECT_EQ(s(CutGroup(t, 2)), "\\x y}");
    EXPECT_EQ(s(t), "{rest");
    t = QStringLiteral("a\r\n{\\x}\r\n\r\nb");
    CutGroup(t, 4);
    // Of the two line breaks after the group one goes with it, and the one before it stays.
    EXPECT_EQ(s(t), "a\r\n\r\nb");
}

TEST_F(Rtf2Html, ReplaceAllNeverSearchesAReplacement)
{
    // Three letters become six. Searching the inserted text again would find a new "a" each time
    // and not end. An empty search text changes nothing, though it would match everywhere.
    EXPECT_EQ(s(ReplaceAll("aaa", "a", "aa")), "aaaaaa");
    EXPECT_EQ(s(ReplaceAll("x", "", "y")), "x");
    EXPECT_EQ(s(ReplaceAll("", "a", "y")), "");
}

TEST_F(Rtf2Html, ColourTables)
{
    // The list is reused on purpose: each call has to replace what the last one left. Its index is
    // the number \cf uses.
    QStringList t;
    ReadColorTable("{\\colortbl;\\red255\\green0\\blue0;}", t);
    EXPECT_EQ(t, QStringList({"", "FF0000"}));
    // Without the leading semicolon the first colour takes entry 0, which is kept empty. Blue is
    // therefore still number 1.
    ReadColorTable("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}", t);
    EXPECT_EQ(t, QStringList({"", "0000FF"}));
    // Decimal parts become two hex digits each: 16, 128 and 250 give 10, 80 and FA, and 1 is
    // padded to 01.
    ReadColorTable("{\\colortbl;\\red1\\green2\\blue3;\\red16\\green128\\blue250;}", t);
    EXPECT_EQ(t, QStringList({"", "010203", "1080FA"}));
    ReadColorTable("{\\colortbl;\\red255\\green0\\blue0}", t);  // no ";}"
    // An entry that is not closed by a semicolon is not taken.
    EXPECT_EQ(t, QStringList({""}));
}

TEST_F(Rtf2Html, FontTables)
{
    QStringList t;
    ReadFontTable("{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}", t);
    EXPECT_EQ(t, QStringList({"Arial", "Times New Roman"}));
    // The nested group is skipped, and the blank after it stays as part of the name.
    ReadFontTable("{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil{\\*\\panose 0} Symbol;}}", t);
    EXPECT_EQ(t, QStringList({"Arial", " Symbol"}));
    // Numbers must run 0, 1, 2: a gap ends the table.
    ReadFontTable("{\\fonttbl{\\f0 A;}{\\f2 C;}}", t);
    EXPECT_EQ(t, QStringList({"A"}));
}

TEST_F(Rtf2Html, IsDigitChar)
{
    EXPECT_TRUE(IsDigitChar("7"));
    // The argument is a string, so an empty one can arrive, for instance at the end of a text. It
    // is no digit.
    EXPECT_FALSE(IsDigitChar(""));
    EXPECT_FALSE(IsDigitChar("a"));
}

TEST_F(Rtf2Html, LinesAndTokens)
{
    QString text = QStringLiteral("  \\b x \r\n  \\par y");
    // Leading blanks are dropped but the one before the line break is kept, since it is text. The
    // line and its break are cut from the front of text, so repeated calls walk through it.
    EXPECT_EQ(s(NextLine(text)), "\\b x ");
    EXPECT_EQ(s(text), "  \\par y");
    EXPECT_EQ(s(NextLine(text)), "\\par y");
    // A last line without a break uses up the rest, which lets a loop stop on empty text.
    EXPECT_TRUE(text.isEmpty());

    // The rest shows which blanks belong to a token. A control word such as \fs20 and the symbol
    // \~ swallow one blank after them, while \'e9 and an escaped backslash leave it as text. A
    // brace ends a word or a text run and stays for the next call.
    struct T { const char* line; const char* token; const char* rest; };
    const T tokens[] = {
        {"{\\b x}", "{", "\\b x}"},
        {"} y", "}", " y"},
        {"\\'e9 t", "\\'e9", " t"},
        {"\\\\ a", "\\\\", " a"},
        {"\\{x", "\\{", "x"},
        {"\\fs20 text", "\\fs20", "text"},
        {"\\b\\i x", "\\b", "\\i x"},
        {"text run {\\b", "text run ", "{\\b"},
        {"\\par}", "\\par", "}"},
        {"abc}}", "abc", "}}"},
        {"\\~ x", "\\~", "x"},
    };
    for (const T& t : tokens) {
        // A fresh copy for each row, because NextToken cuts the token off the line it is given.
        QString line = QString::fromLatin1(t.line);
        EXPECT_EQ(s(NextToken(line)), t.token) << t.line;
        EXPECT_EQ(s(line), t.rest) << t.line;
    }
}

TEST_F(Rtf2Html, HexCharToHtml)
{
    // Most rows give an entity or a character number. 99 gives RTF again, marked by "<rtf>:", so
    // it has to go through the token loop before it is output. An undefined byte, an ASCII code
    // and text that is not hex give nothing.
    struct H { const char* hex; const char* html; };
    const H table[] = {
        {"00", "&nbsp;"}, {"a1", "&iexcl;"}, {"a9", "&copy;"}, {"c4", "&Auml;"}, {"e4", "&auml;"},
        {"e9", "&eacute;"}, {"d7", "&times;"}, {"f7", "&divide;"}, {"ff", "&yuml;"}, {"FF", "&yuml;"},
        {"85", "..."}, {"99", "<rtf>:\\super TM\\nosupersub"}, {"9a", "&#353;"}, {"9e", "&#382;"},
        {"92", "&#8217;"}, {"80", "&#8364;"}, {"a0", "&#160;"}, {"ae", "&#174;"}, {"8d", ""}, {"41", ""},
        {"zz", ""},
    };
    for (const H& h : table)
        EXPECT_EQ(s(HexCharToHtml(h.hex)), h.html) << h.hex;
    // A1 to FF are 95 codes and one of them has no name. In the table above ae is the one from
    // this range that comes out as a number.
    int named = 0;
    for (int c = 0xA1; c <= 0xFF; ++c)
        named += LatinEntity(c).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 94);
}

// ---- The code lists

TEST_F(Rtf2Html, ClosingAnOuterCodeReopensTheInnerOne)
{
    // Italic lies inside bold. Closing bold alone would cross the two elements, so italic is
    // closed first and queued, then written again once bold is gone.
    setActive({{"</i>", "<i>", "A"}, {"</b>", "<b>", "A"}});
    MarkForClose("</b>", "");
    EXPECT_EQ(s(TakeClosingCodes()), "</i></b>");
    EXPECT_EQ(pending(), QStringList({"</i>"}));
    CommitPending();
    EXPECT_EQ(s(OpenPendingCodes()), "<i>");
}

TEST_F(Rtf2Html, PendingPairsOpenOuterFirstAndCloseInnerFirst)
{
    AppendPendingClose("</b>"), AppendPendingOpen("<b>");
    AppendPendingClose("</i>"), AppendPendingOpen("<i>");
    // Moves the queued pairs into the active list with status P. Nothing is written until
    // OpenPendingCodes.
    CommitPending();
    EXPECT_EQ(state().active[0].status.toStdString(), "P");
    EXPECT_EQ(s(OpenPendingCodes()), "<b><i>");
    // The star marks every entry, and closing then runs from index 0 outwards, the reverse of
    // opening.
    MarkForClose("*", "");
    EXPECT_EQ(s(TakeClosingCodes()), "</i></b>");
}

TEST_F(Rtf2Html, CommitMovesAListItemOutermost)
{
    // The list item is queued last and would end up inside bold. Committing moves it to the back
    // of the list, so <li> is written before <b>.
    AppendPendingClose("</b>"), AppendPendingOpen("<b>");
    AppendPendingClose("</li>"), AppendPendingOpen("<li>");
    CommitPending();
    EXPECT_EQ(s(state().active.back().status), "PG");
    EXPECT_EQ(s(OpenPendingCodes()), "<li><b>");
    // Opening takes the P away and leaves G, which marks it as a wrapper.
    EXPECT_EQ(s(state().active.back().status), "G");
}

TEST_F(Rtf2Html, AFontWantedAgainStaysOpen)
{
    const QString tag = BuildFontTag("#FF0000", "", "");
    setActive({{"</font>", tag, "K"}});
    // The wanted tag equals the open one, so the marked font goes back to A and nothing is
    // written. This avoids closing and reopening the same element.
    state().fontTag = tag;
    EXPECT_EQ(s(TakeClosingCodes()), "");
    EXPECT_EQ(s(state().active[0].status), "A");
    // With a list item pending it is closed after all.
    state().active[0].status = "K";
    // A pending list item has to go outside the font, and that is possible only if the font is
    // closed first.
    AppendPendingClose("</li>"), AppendPendingOpen("<li>");
    EXPECT_EQ(s(TakeClosingCodes()), "</font>");
}

TEST_F(Rtf2Html, AChangedFontIsClosedAndQueued)
{
    setActive({{"</font>", "<font color=\"#FF0000\">", "A"}});
    // Nothing marked this font for closing. The difference between the open tag and the wanted one
    // is enough to close it and queue the new tag in both lists.
    state().fontTag = BuildFontTag("#0000FF", "", "");
    EXPECT_EQ(s(TakeClosingCodes()), "</font>");
    EXPECT_EQ(pending(), QStringList({"</font>"}));
    EXPECT_EQ(s(state().pendingOpen[0]), "<font color=\"#0000FF\">");
}

TEST_F(Rtf2Html, TrimPendingTo)
{
    // The comma keeps both calls in the loop body, so each code enters both lists.
    for (const char* c : {"</b>", "</li>", "</i>"})
        AppendPendingClose(c), AppendPendingOpen(QString(c).remove('/'));
    // Drops the pairs queued before the given code and keeps it and what follows. If the code is
    // not queued, as in the second half, everything goes.
    TrimPendingTo("</li>");
    EXPECT_EQ(pending(), QStringList({"</li>", "</i>"}));
    EXPECT_EQ(state().pendingOpen, QStringList({"<li>", "<i>"}));
    ClearCodes();
    AppendPendingClose("</b>"), AppendPendingOpen("<b>");
    TrimPendingTo("</li>");
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(Rtf2Html, RemoveAndSetPending)
{
    AppendPendingClose("</b>"), AppendPendingOpen("<b>");
    AppendPendingClose("</font>"), AppendPendingOpen("<font>");
    // A code that is not pending leaves the lists as they are.
    RemovePending("</i>");
    EXPECT_EQ(pending(), QStringList({"</b>", "</font>"}));
    // Finds the pair by its closing code and replaces the opening one. The result tells whether
    // there was such a pair: 1 here, 0 for </u>.
    EXPECT_EQ(SetPendingOpen("</font>", "<font size=3>"), 1);
    EXPECT_EQ(SetPendingOpen("</u>", "<u>"), 0);
    EXPECT_EQ(s(state().pendingOpen[1]), "<font size=3>");
    RemovePending("</b>");
    EXPECT_EQ(pending(), QStringList({"</font>"}));
    // Pop and Insert each touch one list, so they are called in pairs to keep the indexes matched.
    PopPendingClose(), PopPendingOpen();
    EXPECT_TRUE(pending().isEmpty());
    InsertPendingClose("</i>"), InsertPendingOpen("<i>");
    EXPECT_TRUE(IsPending("</i>"));
}

TEST_F(Rtf2Html, ActiveListQueries)
{
    setActive({{"</i>", "<i>", "P"}, {"</font>", "<font a>", "K"}, {"</b>", "<b>", "A"}, {"</font>", "<font b>", "G"}});
    EXPECT_TRUE(HasCode("</i>", false));
    // With true, only codes already written count. Italic still has status P.
    EXPECT_FALSE(HasCode("</i>", true));
    EXPECT_TRUE(HasCode("</b>", true));
    // Two fonts are active and the search runs from the outside in, so the second one is found.
    EXPECT_EQ(s(OuterFontTag()), "<font b>");
    // Status plays no part here: even italic, which has not been opened, gets its closing code.
    EXPECT_EQ(s(AllClosingCodes()), "</i></font></b></font>");
    // The second argument names a status to spare, so the star marks all but the wrapper.
    MarkForClose("*", "G");
    EXPECT_EQ(s(state().active[3].status), "G");
    ReactivateCode("</i>");
    EXPECT_EQ(s(state().active[0].status), "A");
    // Removes the entries marked K. Italic was made active again and the wrapper was spared, so
    // these two remain.
    PurgeClosedCodes();
    ASSERT_EQ(state().active.size(), 2u);
    EXPECT_EQ(s(state().active[1].closeCode), "</font>");
}

TEST_F(Rtf2Html, RequeueInnerCodes)
{
    setActive({{"</u>", "<u>", "A"}, {"</i>", "<i>", "K"}, {"</s>", "<s>", "A"}, {"</b>", "<b>", "A"}, {"</sup>", "<sup>", "A"}});
    // Requeues what lies inside bold, outermost first: </s>, then </u>. Italic is already marked
    // for closing and is left out, and </sup> is outside bold and not affected.
    RequeueInnerCodes("</b>");
    EXPECT_EQ(pending(), QStringList({"</s>", "</u>"}));
    // Nothing when the code is pending itself.
    ClearCodes();
    setActive({{"</u>", "<u>", "A"}, {"</b>", "<b>", "A"}});
    AppendPendingClose("</b>"), AppendPendingOpen("<b>");
    RequeueInnerCodes("</b>");
    EXPECT_EQ(pending(), QStringList({"</b>"}));
}

TEST_F(Rtf2Html, CodesBelowAWrapperWaitForTheParagraph)
{
    setActive({{"</b>", "<b>", "P"}, {"</td></tr></table>", "<table>", "PG"}, {"</i>", "<i>", "P"}});
    // Opens just the waiting entries inside the wrapper, which are those with a lower index. The
    // wrapper keeps PG and is not written yet.
    EXPECT_EQ(s(OpenPendingAbove("</td></tr></table>")), "<b>");
    EXPECT_EQ(s(state().active[1].status), "PG");
    // Bold was written by the call before and is not repeated. The rest comes out as usual, from
    // the back of the list forward.
    EXPECT_EQ(s(OpenPendingCodes()), "<i><table>");
}

TEST_F(Rtf2Html, BuildFontTag)
{
    // An empty part gives no attribute, and with no parts at all there is no element.
    EXPECT_EQ(s(BuildFontTag("", "", "")), "");
    // The order face, colour, size is fixed. Font tags are compared as whole texts, so another
    // order would make the same font look changed.
    EXPECT_EQ(s(BuildFontTag("#FF0000", "4", "Arial")), "<font face=\"Arial\" color=\"#FF0000\" size=4>");
    state().defaultFontSize = 3;
    // A size equal to the default is left out, here 3, as the browser's text already has it.
    EXPECT_EQ(s(BuildFontTag("#FF0000", "3", "")), "<font color=\"#FF0000\">");
    ResetFontState();
    EXPECT_TRUE(state().fontTag.isEmpty() && state().sizeNumber == 0);
}

} // namespace
