// The writer keeps to what the suite's own RTF parsers read: the head, the
// control words, the CR LF placement, and every run stating font, colour and size.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfWriter.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Turns a QString into a std::string so that gtest prints readable text when a comparison fails.
std::string s(const QString& q) { return q.toStdString(); }

// A document using every format the box offers.
void buildSample(rtf::RichTextModel& m)
{
    // The literal is split after \xa0 because a hex escape takes every hex digit that follows, and
    // the c, a and f of the next word are hex digits. The line feeds make six paragraphs.
    m.setText(QString::fromUtf8("plain bold italic under strike red big sup nbsp\xc2\xa0" "caf\xc3\xa9 \xe2\x82\xac \xce\xa9 \xf0\x9f\x92\xa9 {b}\\ \"q\"\ncentered\nright\nleft again\nbullet one\nbullet two\tafter tab"));
    // Selects the first case-sensitive match from the start of the text, and each setter then acts
    // on that selection. A word added to the sample must not contain one of these words ahead of
    // its intended place.
    auto sel = [&](const char* word) { ASSERT_GE(m.Find(word, 0, -1, rtf::rtfMatchCase), 0) << word; };
    sel("bold"); m.setSelBold(true);
    sel("italic"); m.setSelItalic(true);
    sel("under"); m.setSelUnderline(true);
    sel("strike"); m.setSelStrikeThru(true);
    // Red sits in the low byte, so 0x0000FF has to be written as \red255\green0\blue0.
    sel("red"); m.setSelColor(0x0000FF);
    // Sizes are set in points but RTF counts half points, so 20 becomes \fs40.
    sel("big"); m.setSelFontSize(20); m.setSelFontName("Courier New");
    sel("sup"); m.setSelCharOffset(40);
    sel("centered"); m.setSelAlignment(rtf::rtfCenter);
    sel("right"); m.setSelAlignment(rtf::rtfRight);
    // Stretches the selection from "bullet one" to just before "after tab", so it reaches into the
    // next paragraph and both become bullets.
    sel("bullet one"); m.setSelLength(m.Text().indexOf("after tab") - m.SelStart()); m.setSelBullet(true);
    sel("plain"); m.setSelProtected(true);
}

// Every place where a CR LF stands in the output.
void expectCrLfRule(const QString& out)
{
    qsizetype at = 0;
    while ((at = out.indexOf("\r\n", at)) >= 0) {
        // Twelve characters are enough for the longest prefix tested, {\colortbl, which has ten.
        // The \par prefix also lets \pard through.
        const QString next = out.mid(at + 2, 12);
        const bool ok = next.startsWith("\\par") || next.startsWith("\\deflang") || next.startsWith("{\\colortbl");
        EXPECT_TRUE(ok) << "CR LF before: " << s(next);
        at += 2;
    }
    // Equal counts mean that no CR and no LF stands alone outside a pair.
    EXPECT_EQ(out.count('\r'), out.count("\r\n"));
    EXPECT_EQ(out.count('\n'), out.count("\r\n"));
}

// No control symbol but \', \\, \{, \} (and \* opening a list definition or a field's instruction).
void expectControlSymbols(const QString& out)
{
    static const QRegularExpression sym(QStringLiteral("\\\\([^a-zA-Z])"));
    for (auto it = sym.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        const QChar c = m.captured(1).at(0);
        if (c == '\\') {
            // an escaped backslash: skip its second half
            continue;
        }
        // A star passes only when the four characters from the backslash are \*\p, as in \*\pn, or
        // the ten are \*\fldinst.
        const bool ok = c == '\'' || c == '{' || c == '}' || (c == '*' && (out.mid(m.capturedStart(), 4) == "\\*\\p" || out.mid(m.capturedStart(), 10) == "\\*\\fldinst"));
        EXPECT_TRUE(ok) << "control symbol \\" << s(QString(c));
    }
}

// Before every stretch of text: \fN\cfN\fsN and one blank.
void expectRunsStateFontColourSize(const QString& out)
{
    // Starting at \deflang skips the font and colour tables, whose font names would otherwise
    // count as text without a size before them.
    const int body = out.indexOf("\\deflang");
    ASSERT_GT(body, 0);
    static const QRegularExpression text(QStringLiteral("(?<![\\\\a-z0-9-])([^\\\\{}\\r\\n ][^\\\\{}\\r\\n]*)"));
    // walk the body: each text stretch must follow "\fs<n> " directly or continue one
    int depth = 0;
    // Holds the letters of the latest control word, without its number. Braces and escaped
    // characters leave it alone, so text after \'e9 still counts as following \fs. After "\b0
    // italic" it would be b, and the check below would fail.
    QString lastWord;
    for (int i = body; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == '{') { ++depth; continue; }
        if (c == '}') { --depth; continue; }
        if (c == '\r' || c == '\n') continue;
        // Reads a control word as RTF defines it: letters, an optional minus, digits, and one
        // blank that belongs to the word. For "\fs24 bold" this stores fs and stops on the blank,
        // so the next character looked at is the b of bold.
        if (c == '\\') {
            const QChar n = i + 1 < out.size() ? out.at(i + 1) : QChar();
            if (n.isLetter()) {
                int j = i + 1;
                while (j < out.size() && out.at(j).isLetter()) ++j;
                lastWord = out.mid(i + 1, j - i - 1);
                if (j < out.size() && out.at(j) == '-') ++j;
                while (j < out.size() && out.at(j).isDigit()) ++j;
                if (j < out.size() && out.at(j) == ' ') ++j;
                if (lastWord == "pict") {
                    // the picture's hex digits are not text
                    while (j < out.size() && out.at(j) != '}') ++j;
                }
                // The loop's own increment moves on to j.
                i = j - 1;
                continue;
            }
            // An escape such as \'e9 is four characters long and other symbols are two; the loop
            // adds the last step. Escaped braces are passed over here, so they never change the
            // depth.
            i += n == '\'' ? 3 : 1;
            continue;
        }
        // text: allowed after \fs, after text, after \tab, \line, \uN and escapes
        EXPECT_TRUE(lastWord == "fs" || lastWord == "tab" || lastWord == "line" || lastWord == "u"
                    || lastWord == "f" /* pntext number */ || lastWord == "pntxta" || lastWord == "pntxtb"
                    || lastWord == "fldinst" /* a hyperlink's target */ || lastWord.isEmpty())
            << "text after \\" << s(lastWord) << " at " << i << ": " << s(out.mid(i, 20));
        // Runs to the end of the stretch so that it is checked once, not once per character.
        while (i + 1 < out.size() && out.at(i + 1) != '\\' && out.at(i + 1) != '{' && out.at(i + 1) != '}' && out.at(i + 1) != '\r')
            ++i;
    }
    // The document's opening brace lies before \deflang and was not counted, so balanced output
    // ends one below zero.
    EXPECT_EQ(depth, -1);  // the document's closing brace
}

TEST(RtfWriter, HeadAndTables)
{
    rtf::RichTextModel m;
    buildSample(m);
    const QString out = m.TextRTF();
    EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi")) << s(out);
    const int ft = out.indexOf("{\\fonttbl");
    ASSERT_GT(ft, 0);
    // The last font entry closes with ;} and the table with one more brace, so ;}} marks the end
    // of both. The index is that of the semicolon, which is why the Courier New check adds 3 to
    // take in the entry's own ending.
    const int ftEnd = out.indexOf(";}}", ft);
    ASSERT_GT(ftEnd, ft);
    EXPECT_TRUE(out.mid(ft, ftEnd - ft).contains("{\\f0\\fnil\\fcharset0 Arial;}{\\f1"));
    EXPECT_TRUE(out.mid(ft, ftEnd + 3 - ft).contains("{\\f1\\fnil\\fcharset0 Courier New;}")) << s(out.left(300));
    // The empty first entry is colour 0, the default, so red becomes colour 1 and is used as \cf1.
    EXPECT_TRUE(out.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << s(out.left(300));
    EXPECT_TRUE(out.contains("\r\n\\deflang1033"));
    EXPECT_TRUE(out.endsWith("}"));
    EXPECT_FALSE(out.contains("\\listtable"));
}

TEST(RtfWriter, ControlWordsAreTheOnesTheParsersKnow)
{
    rtf::RichTextModel m;
    buildSample(m);
    const QString out = m.TextRTF();
    // The default size of 12 points appears as \fs24. The format is switched on before the font,
    // colour and size and switched off right after the word.
    EXPECT_TRUE(out.contains("\\b\\f0\\cf0\\fs24 bold\\b0")) << s(out);
    EXPECT_TRUE(out.contains("\\i\\f0\\cf0\\fs24 italic\\i0"));
    EXPECT_TRUE(out.contains("\\ul\\f0\\cf0\\fs24 under\\ulnone"));
    EXPECT_TRUE(out.contains("\\strike\\f0\\cf0\\fs24 strike\\strike0"));
    EXPECT_TRUE(out.contains("\\f0\\cf1\\fs24 red"));
    EXPECT_TRUE(out.contains("\\f1\\cf0\\fs40 big"));
    EXPECT_TRUE(out.contains("\\protect\\f0\\cf0\\fs24 plain\\protect0"));
    EXPECT_TRUE(out.contains("\\qc")) << s(out);
    EXPECT_TRUE(out.contains("\\qr"));
    EXPECT_TRUE(out.contains("{\\pntext\\f2\\'b7\\tab}"));
    EXPECT_TRUE(out.contains("{\\*\\pn\\pnlvlblt\\pnf2"));
    for (const char* never : {"\\ul0", "\\ql", "\\b1", "\\i1", "\\~", "\\listtext", "\\ls"})
        EXPECT_FALSE(out.contains(never)) << never;
    // left after centred and right goes back by \pard alone
    const int left = out.indexOf("left again");
    // Takes the last \pard before the text, so the stretch examined holds just this paragraph's
    // own settings.
    const int pard = out.lastIndexOf("\\pard", left);
    ASSERT_GT(pard, 0);
    EXPECT_FALSE(out.mid(pard, left - pard).contains("\\q")) << s(out.mid(pard, left - pard));
}

TEST(RtfWriter, CharactersAreEscapedAsTheParsersRead)
{
    rtf::RichTextModel m;
    buildSample(m);
    const QString out = m.TextRTF();
    EXPECT_TRUE(out.contains("nbsp\\'a0caf\\'e9 \\'80 \\u937? \\u-10179?\\u-9047? \\{b\\}\\\\ \"q\"")) << s(out);
    EXPECT_TRUE(out.contains("\\tab after tab"));
    for (QChar c : out)
        ASSERT_LT(c.unicode(), 128u);
    expectControlSymbols(out);
}

TEST(RtfWriter, CrLfOnlyBeforeDeflangAndPar)
{
    rtf::RichTextModel m;
    buildSample(m);
    const QString out = m.TextRTF();
    expectCrLfRule(out);
    // The blank after \par keeps \pard out of the count, leaving one match for each paragraph
    // break.
    EXPECT_EQ(out.count("\r\n\\par "), m.Text().count("\r\n"));
}

TEST(RtfWriter, EveryRunStatesFontColourAndSize)
{
    rtf::RichTextModel m;
    buildSample(m);
    expectRunsStateFontColourSize(m.TextRTF());
    // a one-character selection states its size first, even at the default size
    m.select(0, 1);
    // The selection is the single letter p of "plain", which is protected and in the default font.
    const QString one = m.SelRTF();
    const int fs = one.indexOf("\\fs");
    ASSERT_GT(fs, 0);
    EXPECT_EQ(one.mid(fs, 6), "\\fs24 ");
    EXPECT_TRUE(one.endsWith("\\fs24 p}")) << s(one);
}

TEST(RtfWriter, TheRulesHoldForEveryCorpusFile)
{
    const QString dir = vts::test::testdataDir() + "/rtf";
    for (const QString& name : QDir(dir).entryList({"*.rtf"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        rtf::RichTextModel m;
        // Latin-1 turns each byte into the character of the same number, so the file's bytes reach
        // the reader unaltered.
        m.setTextRTF(QString::fromLatin1(f.readAll()));
        const QString out = m.TextRTF();
        expectCrLfRule(out);
        expectControlSymbols(out);
        expectRunsStateFontColourSize(out);
        for (const char* never : {"\\ul0", "\\ql", "\\b1", "\\~", "\\listtable"})
            EXPECT_FALSE(out.contains(never)) << never;
    }
}

TEST(RtfWriter, FormatsComeBackThroughTheWriter)
{
    rtf::RichTextModel m;
    buildSample(m);
    rtf::RichTextModel again;
    again.setTextRTF(m.TextRTF());
    EXPECT_EQ(s(again.Text()), s(m.Text()));
    // One row names a word to select, a property to read there and the value wanted. QVariant lets
    // truth values, numbers and font names share one table.
    struct Probe { const char* word; std::function<QVariant(rtf::RichTextModel&)> get; QVariant want; };
    const Probe probes[] = {
        {"bold", [](rtf::RichTextModel& x) { return x.SelBold(); }, true},
        {"italic", [](rtf::RichTextModel& x) { return x.SelItalic(); }, true},
        {"under", [](rtf::RichTextModel& x) { return x.SelUnderline(); }, true},
        {"strike", [](rtf::RichTextModel& x) { return x.SelStrikeThru(); }, true},
        {"red", [](rtf::RichTextModel& x) { return x.SelColor(); }, 0x0000FF},
        {"big", [](rtf::RichTextModel& x) { return x.SelFontSize(); }, 20.0},
        {"big", [](rtf::RichTextModel& x) { return x.SelFontName(); }, QString("Courier New")},
        {"sup", [](rtf::RichTextModel& x) { return x.SelCharOffset(); }, 40},
        {"sup", [](rtf::RichTextModel& x) { return x.SelFontSize(); }, 12.0},
        {"plain", [](rtf::RichTextModel& x) { return x.SelProtected(); }, true},
        {"bold", [](rtf::RichTextModel& x) { return x.SelProtected(); }, false},
        {"centered", [](rtf::RichTextModel& x) { return x.SelAlignment(); }, int(rtf::rtfCenter)},
        {"right", [](rtf::RichTextModel& x) { return x.SelAlignment(); }, int(rtf::rtfRight)},
        {"left again", [](rtf::RichTextModel& x) { return x.SelAlignment(); }, int(rtf::rtfLeft)},
        {"bullet one", [](rtf::RichTextModel& x) { return x.SelBullet(); }, true},
        {"bullet two", [](rtf::RichTextModel& x) { return x.SelBullet(); }, true},
        {"left again", [](rtf::RichTextModel& x) { return x.SelBullet(); }, false},
        {"bullet one", [](rtf::RichTextModel& x) { return x.SelHangingIndent(); }, 360},
    };
    // Each probe is read from the reloaded model and from the original. If both fail, the setter
    // or getter is at fault; if only the reloaded one fails, the format was lost on the way
    // through RTF.
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.word);
        ASSERT_GE(again.Find(p.word, 0, -1, rtf::rtfMatchCase), 0);
        EXPECT_EQ(p.get(again), p.want);
        ASSERT_GE(m.Find(p.word, 0, -1, rtf::rtfMatchCase), 0);
        EXPECT_EQ(p.get(m), p.want);
    }
}

TEST(RtfWriter, EmptyDocument)
{
    rtf::RichTextModel m;
    const QString out = m.TextRTF();
    EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi"));
    // With no colours in use the table still holds its empty default entry, which \cf0 refers to.
    EXPECT_TRUE(out.contains("{\\colortbl ;}"));
    rtf::RichTextModel again;
    again.setTextRTF(out);
    // Reading an empty document back must not leave a stray paragraph break in the text.
    EXPECT_EQ(again.Text(), "");
}

} // namespace
