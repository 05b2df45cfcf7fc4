// The rich-text model through the box's members: positions over Text with CR
// LF, selections, formats over mixed selections, SelRTF and SelText as the
// placeholder and split routines use them, Find, files, links and page layout.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

TEST(RichTextModel, TextCountsAParagraphBreakAsCrLf)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1 one\\par two\\par\\par four\\par}");
    EXPECT_EQ(s(m.Text()), "one\r\ntwo\r\n\r\nfour\r\n");
    // 3 + 2 for the first paragraph, 3 + 2 for the second, 2 for the empty one and 4 + 2 for the
    // last make 18.
    EXPECT_EQ(m.length(), 18);
    m.select(5, 3);
    EXPECT_EQ(m.SelText(), "two");
    m.select(3, 2);
    EXPECT_EQ(s(m.SelText()), "\r\n");
    m.select(0, 100);
    EXPECT_EQ(m.SelLength(), 18);
    EXPECT_EQ(s(m.SelText()), s(m.Text()));
}

TEST(RichTextModel, ABreakIsSelectedWholeOrNotAtAll)
{
    rtf::RichTextModel m;
    // Positions are a 0, b 1, CR 2, LF 3, c 4, d 5. The only places a selection may start or end
    // around the break are 2 and 4.
    m.setText("ab\r\ncd");
    // one character at the CR fails, two succeed
    m.setSelStart(2);
    m.setSelLength(1);
    EXPECT_EQ(m.SelLength(), 0);
    EXPECT_EQ(m.SelText(), "");
    m.setSelLength(2);
    EXPECT_EQ(m.SelLength(), 2);
    EXPECT_EQ(s(m.SelText()), "\r\n");
    // a start between CR and LF moves past the break
    m.setSelStart(3);
    EXPECT_EQ(m.SelStart(), 4);
    m.setSelLength(1);
    EXPECT_EQ(m.SelText(), "c");
    // an end between CR and LF comes back before it
    m.select(1, 2);
    // The range 1 to 3 would end between CR and LF, so its end falls back to 2 and only "b" is
    // left.
    EXPECT_EQ(m.SelLength(), 1);
    EXPECT_EQ(m.SelText(), "b");
}

TEST(RichTextModel, StartAndLengthPastTheEndAreCut)
{
    rtf::RichTextModel m;
    m.setText("abc");
    m.setSelStart(99);
    EXPECT_EQ(m.SelStart(), 3);
    m.setSelStart(1);
    // From position 1 of 3 only two characters remain, so a length of 99 becomes 2.
    m.setSelLength(99);
    EXPECT_EQ(m.SelLength(), 2);
    m.setSelStart(-5);
    EXPECT_EQ(m.SelStart(), 0);
}

// The paragraph walk of the split routine: one character at a time, a break
// found where one character fails and two succeed.
QStringList splitByWalk(rtf::RichTextModel& m)
{
    // For "ab\r\ncd" the walk steps over a and b, fails with one character at 2, takes two, stores
    // 0 to 2 as "ab" and goes on at 4. This relies on a selection of length 1 at a break reading
    // back as 0.
    QStringList parts;
    const int len = m.length();
    int start = 0, p = 0, steps = 0;
    while (p < len && steps++ < 10000) {
        m.setSelStart(p);
        m.setSelLength(1);
        if (m.SelLength() == 1) {
            ++p;
            continue;
        }
        m.setSelLength(2);
        EXPECT_EQ(m.SelLength(), 2);
        // With two breaks in a row p equals start, so this selects nothing and an empty paragraph
        // is stored as an empty string.
        m.select(start, p - start);
        parts << m.SelText();
        p += 2;
        start = p;
    }
    // Text after the last break has no break of its own to end it and is added here. A text that
    // ends with a break gets no extra empty part.
    if (start < len) {
        m.select(start, len - start);
        parts << m.SelText();
    }
    return parts;
}

TEST(RichTextModel, TheOneCharacterWalkFindsEveryParagraph)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1 first\\par\\par third {\\b bold}\\par}");
    EXPECT_EQ(splitByWalk(m), QStringList({"first", "", "third bold"}));
    // a walk that lands inside a break never sticks
    m.setText("a\r\n\r\nb");
    // The text is six characters long. The starts asked for are 0, 1, 2 and 4; 2 and 4 lie inside
    // breaks and move on to 3 and 5, so the loop ends after four visits. If a start inside a break
    // moved back instead, p would stay in place until the limit of 20.
    int p = 0, visits = 0;
    while (p < m.length() && visits++ < 20) {
        m.setSelStart(p);
        p = m.SelStart() + 1;
    }
    EXPECT_LT(visits, 8);
}

TEST(RichTextModel, SelRtfOfOneParagraphKeepsItsFormat)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one {\\b two}\\par three\\par}");
    m.select(0, 7);
    const QString part = m.SelRTF();
    // The string pins the order in which the writer puts its control words as well as their
    // values, so a change of that order fails here even if the RTF means the same.
    EXPECT_TRUE(part.contains("\\b\\f0\\cf0\\fs20 two")) << s(part);
    EXPECT_FALSE(part.contains("three"));
    // A selection inside one paragraph must not carry a paragraph end, or loading it elsewhere
    // would add a break.
    EXPECT_FALSE(part.contains("\\par "));
    rtf::RichTextModel other;
    other.setTextRTF(part);
    EXPECT_EQ(other.Text(), "one two");
}

TEST(RichTextModel, MixedSelectionReportsNull)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "\\f0\\fs20 a{\\b\\i\\ul\\strike\\cf1\\f1\\fs30\\up6\\protect b}\\par\\pard\\qc\\li720\\fi-360\\ri100{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}c}");
    // The text is "ab\r\nc": a at 0 is plain, b at 1 has every character format, and c at 4 has
    // the paragraph formats. Selecting a and b together mixes each of the formats listed below.
    m.select(0, 2);
    for (const QVariant& v : {m.SelBold(), m.SelItalic(), m.SelUnderline(), m.SelStrikeThru(), m.SelColor(),
                              m.SelFontName(), m.SelFontSize(), m.SelCharOffset(), m.SelProtected()})
        EXPECT_TRUE(v.isNull());
    // paragraph formats over two paragraphs that differ
    m.select(0, 5);
    for (const QVariant& v : {m.SelAlignment(), m.SelBullet(), m.SelIndent(), m.SelHangingIndent(), m.SelRightIndent()})
        EXPECT_TRUE(v.isNull());
    // the same members over one formatting give values
    m.select(1, 1);
    EXPECT_EQ(m.SelBold(), QVariant(true));
    EXPECT_EQ(m.SelColor(), QVariant(0x0000FF));
    EXPECT_EQ(m.SelFontName(), QVariant(QString("Courier New")));
    // \fs counts half points, so \fs30 is 15 points.
    EXPECT_EQ(m.SelFontSize(), QVariant(15.0));
    EXPECT_EQ(m.SelCharOffset(), QVariant(60));
    m.select(4, 1);
    EXPECT_EQ(m.SelAlignment(), QVariant(int(rtf::rtfCenter)));
    EXPECT_EQ(m.SelBullet(), QVariant(true));
    // SelIndent is where the first line starts: \li720 plus \fi-360 gives 360. SelHangingIndent is
    // how much further in the other lines start, which is 360 again.
    EXPECT_EQ(m.SelIndent(), QVariant(360));
    EXPECT_EQ(m.SelHangingIndent(), QVariant(360));
    EXPECT_EQ(m.SelRightIndent(), QVariant(100));
}

TEST(RichTextModel, SelRtfInsertedMidParagraphThenTwoCharactersDeleted)
{
    // how placeholders are filled: paste the value's RTF over the placeholder and
    // delete the paragraph end that pasting adds
    for (const char* value : {"{\\rtf1\\ansi {\\b Jane} Doe}", "{\\rtf1\\ansi {\\b Jane} Doe\\par }"}) {
        SCOPED_TRACE(value);
        rtf::RichTextModel m;
        m.setTextRTF("{\\rtf1\\ansi Dear [NAME], welcome\\par next}");
        // Without options Find ignores case. It also selects the placeholder, which the next call
        // replaces.
        ASSERT_EQ(m.Find("[name]"), 5);
        m.setSelRTF(value);
        // The result is the same whether or not the value ends in \par: exactly one break follows
        // the pasted text. That is what lets the caller delete two characters without looking
        // first.
        EXPECT_EQ(s(m.Text()), "Dear Jane Doe\r\n, welcome\r\nnext");
        const int caret = m.SelStart();
        // "Dear Jane Doe" is 13 characters and the added break 2, so the caret stands at 15, just
        // after the break.
        EXPECT_EQ(caret, 15);
        m.select(caret - 2, 2);
        EXPECT_EQ(s(m.SelText()), "\r\n");
        m.setSelText("");
        EXPECT_EQ(s(m.Text()), "Dear Jane Doe, welcome\r\nnext");
        // Called for the selection it makes; SelBold then reads the format of the found word. This
        // shows that joining the paragraphs again kept the formats of the pasted runs.
        m.Find("Jane");
        EXPECT_EQ(m.SelBold(), QVariant(true));
        m.Find("Doe");
        EXPECT_EQ(m.SelBold(), QVariant(false));
    }
}

TEST(RichTextModel, SelTextTakesTheFormatAtTheSelectionsStart)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi x{\\b\\cf1 a}{\\i b}y}");
    // The selection covers the bold "a" and the italic "b". The new text takes its format from the
    // first of them, so it is bold and not italic.
    m.select(1, 2);
    m.setSelText("NEW");
    EXPECT_EQ(m.Text(), "xNEWy");
    // The selection collapses behind the inserted text: 1 + 3 = 4.
    EXPECT_EQ(m.SelStart(), 4);
    EXPECT_EQ(m.SelLength(), 0);
    m.select(1, 3);
    EXPECT_EQ(m.SelBold(), QVariant(true));
    EXPECT_EQ(m.SelItalic(), QVariant(false));
    // a caret takes what typing would
    m.setSelStart(0);
    m.setSelText("\r\n");
    EXPECT_EQ(s(m.Text()), "\r\nxNEWy");
}

TEST(RichTextModel, ProtectedTextResistsTypingNotMembers)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi open {\\protect LOCKED} open}");
    ASSERT_EQ(m.Find("LOCKED"), 5);
    EXPECT_EQ(m.SelProtected(), QVariant(true));
    EXPECT_FALSE(m.canTypeAt(m.cursor()));
    QTextCursor c(m.document());
    // The document counts a paragraph break as one position and Text counts it as two, so
    // positions have to be converted before they are given to a QTextCursor.
    c.setPosition(m.toDocPosition(7));
    EXPECT_FALSE(m.canTypeAt(c));           // inside the run
    c.setPosition(m.toDocPosition(2));
    EXPECT_TRUE(m.canTypeAt(c));
    c.setPosition(m.toDocPosition(1));
    // The cursor selects 1 to 6 and the protected run starts at 5, so a single protected character
    // is enough to refuse typing.
    c.setPosition(m.toDocPosition(6), QTextCursor::KeepAnchor);
    EXPECT_FALSE(m.canTypeAt(c));           // a selection reaching into it
    // the members lift the protection and change the text
    m.setSelProtected(false);
    // The model still has LOCKED selected from Find, because the checks above moved a cursor of
    // their own.
    m.setSelText("free");
    EXPECT_EQ(m.Text(), "open free open");
    EXPECT_EQ(m.SelProtected(), QVariant(false));
}

TEST(RichTextModel, FindWithAndWithoutOptions)
{
    rtf::RichTextModel m;
    m.setText("The cat\r\nconcatenates CAT");
    EXPECT_EQ(m.Find("CAT"), 4);
    EXPECT_EQ(m.SelStart(), 4);
    EXPECT_EQ(m.SelLength(), 3);
    // The first line takes 0 to 6 and its break 7 and 8, so "concatenates" starts at 9 and its
    // "cat" at 12.
    EXPECT_EQ(m.Find("cat", 5), 12);          // inside a word, after the break
    // The match at 12 has letters on both sides and is passed over; the word at 22 differs only in
    // case, which counts only with rtfMatchCase.
    EXPECT_EQ(m.Find("cat", 5, -1, rtf::rtfWholeWord), 22);
    EXPECT_EQ(m.Find("cat", 5, -1, rtf::rtfMatchCase), 12);
    EXPECT_EQ(m.Find("CAT", 0, -1, rtf::rtfMatchCase | rtf::rtfWholeWord), 22);
    // The match would cover 12 to 15, one past the end of 14.
    EXPECT_EQ(m.Find("cat", 5, 14), -1);      // the match would pass the end
    EXPECT_EQ(m.Find("dog"), -1);
    // A search string may span a break, which counts as two characters in the length too.
    EXPECT_EQ(m.Find("t\r\nc"), 6);
    EXPECT_EQ(m.SelLength(), 4);
    EXPECT_EQ(m.Find(""), -1);
}

TEST(RichTextModel, TextRtfOfAPlainTextLoadsItAsText)
{
    rtf::RichTextModel m;
    m.setTextRTF("not rtf {\\b at all}\r\nline");
    // Text that does not start as RTF is kept literally, braces and control words included.
    EXPECT_EQ(s(m.Text()), "not rtf {\\b at all}\r\nline");
}

TEST(RichTextModel, FilesAsRtfAndText)
{
    QTemporaryDir dir;
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi {\\b caf\\'e9}\\par two}");
    const QString rtfPath = dir.filePath("a.rtf"), txtPath = dir.filePath("a.txt");
    m.SaveFile(rtfPath);
    m.SaveFile(txtPath, rtf::rtfText);
    QFile t(txtPath);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // The text file holds one byte for the accented letter, not UTF-8, has CR LF between
    // paragraphs and nothing after the last one.
    EXPECT_EQ(t.readAll(), QByteArray("caf\xe9\r\ntwo"));
    rtf::RichTextModel r;
    r.LoadFile(rtfPath);
    EXPECT_EQ(s(r.Text()), s(QString::fromUtf8("café\r\ntwo")));
    r.select(0, 1);
    EXPECT_EQ(r.SelBold(), QVariant(true));
    r.LoadFile(txtPath, rtf::rtfText);
    EXPECT_EQ(s(r.Text()), s(QString::fromUtf8("café\r\ntwo")));
    r.LoadFile(rtfPath, rtf::rtfText);
    // Read as text, an RTF file shows its source instead of being interpreted.
    EXPECT_TRUE(r.Text().startsWith("{\\rtf1"));
    try {
        r.LoadFile(dir.filePath("missing.rtf"));
        FAIL() << "no error";
    } catch (const vb::VLError& e) {
        // A missing file is reported by a VLError with number 53, and callers can test for that
        // number.
        EXPECT_EQ(e.Number(), 53);
    }
}

TEST(RichTextModel, UndoRedoAndEvents)
{
    rtf::RichTextModel m;
    int change = 0, sel = 0;
    QObject::connect(&m, &rtf::RichTextModel::Change, [&] { ++change; });
    QObject::connect(&m, &rtf::RichTextModel::SelChange, [&] { ++sel; });
    m.setText("abc");
    // Only a lower bound is checked, because one member call may raise the event more than once.
    EXPECT_GE(change, 1);
    m.setSelStart(1);
    EXPECT_GE(sel, 1);
    m.setSelText("X");
    EXPECT_EQ(m.Text(), "aXbc");
    EXPECT_TRUE(m.canUndo());
    m.undo();
    // The insertion is undone in one step, and the text set before it stays.
    EXPECT_EQ(m.Text(), "abc");
    EXPECT_TRUE(m.canRedo());
    m.redo();
    EXPECT_EQ(m.Text(), "aXbc");
}

TEST(RichTextModel, PasteWithoutTheClipboard)
{
    rtf::RichTextModel m;
    m.setText("ab");
    m.setSelStart(1);
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QMimeData pic;
    pic.setImageData(img);
    EXPECT_TRUE(rtf::RichTextModel::canPasteMime(&pic));
    m.pasteMime(&pic);
    // A picture counts as one character, so "ab" grows to 3 and the caret moves from 1 to 2.
    EXPECT_EQ(m.length(), 3);
    EXPECT_EQ(m.SelStart(), 2);
    // the picture goes out as a PNG and comes back
    rtf::RichTextModel again;
    again.setTextRTF(m.TextRTF());
    QTextCursor c(again.document());
    // charFormat describes the character before the cursor, so position 2 is needed to ask about
    // the picture at index 1.
    c.setPosition(2);
    ASSERT_TRUE(c.charFormat().isImageFormat());
    // The character format holds only the picture's name; the pixels are a resource of the
    // document under that name.
    const QImage back = again.document()->resource(QTextDocument::ImageResource,
                                                   QUrl(c.charFormat().toImageFormat().name())).value<QImage>();
    EXPECT_EQ(back.size(), QSize(20, 10));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::red));

    QMimeData rtfData;
    rtfData.setData("text/rtf", "{\\rtf1 {\\b bold}}");
    m.setSelStart(0);
    m.pasteMime(&rtfData);
    // Unlike setSelRTF, pasting one paragraph adds no break: "bold" is followed directly by "a".
    EXPECT_TRUE(m.Text().startsWith("bolda"));
    QMimeData none;
    EXPECT_FALSE(rtf::RichTextModel::canPasteMime(&none));
}

TEST(RichTextModel, CopyPutsRtfAndTextOnTheClipboardData)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1 x{\\b yz}}");
    m.select(1, 2);
    // The caller owns the returned data, so it is held in a unique_ptr here.
    std::unique_ptr<QMimeData> mime(m.selectionMime());
    EXPECT_EQ(mime->text(), "yz");
    EXPECT_TRUE(mime->data("text/rtf").contains("\\b"));
}

TEST(RichTextModel, LinksAreFoundInTheText)
{
    rtf::RichTextModel m;
    m.setText("see www.example.com/x, or\r\nhttp://a.b/c?d=1. mailto:me@x.org");
    const auto links = m.links();
    // An ASSERT, since the lines below index into the result.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].start, 4);
    // The comma after the address is not part of the link, nor is the full stop after the next
    // one.
    EXPECT_EQ(s(links[0].text), "www.example.com/x");
    EXPECT_EQ(s(links[1].text), "http://a.b/c?d=1");
    // textRange takes a start and an end, so the length is added to the start. This link lies
    // after a break, which shows that link positions count CR LF as two.
    EXPECT_EQ(s(m.textRange(links[1].start, links[1].start + links[1].length)), "http://a.b/c?d=1");
    EXPECT_EQ(s(links[2].text), "mailto:me@x.org");
    std::vector<std::tuple<int, int, QString>> seen;
    QObject::connect(&m, &rtf::RichTextModel::Link, [&](int a, int b, const QString& t) { seen.emplace_back(a, b, t); });
    m.notifyLinkDoubleClick(2);
    EXPECT_EQ(seen.size(), 0u);
    m.notifyLinkDoubleClick(10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::get<0>(seen[0]), 4);
    // The event passes the end of the link, not its length: 4 + 17 = 21.
    EXPECT_EQ(std::get<1>(seen[0]), 21);
    EXPECT_EQ(std::get<2>(seen[0]), "www.example.com/x");
}

TEST(RichTextModel, BulletAndIndentMembers)
{
    rtf::RichTextModel m;
    m.setText("a\nb\nc");
    // The line feeds count as CR LF, so b is at 3 and c at 6. The range 0 to 4 touches the first
    // two paragraphs and leaves the third alone.
    m.select(0, 4);
    m.setSelBullet(true);
    EXPECT_EQ(m.SelBullet(), QVariant(true));
    m.setSelIndent(720);
    m.setSelHangingIndent(360);
    m.setSelRightIndent(200);
    // Setting the hanging indent moves only the lines after the first, so the first line's indent
    // still reads 720.
    EXPECT_EQ(m.SelIndent(), QVariant(720));
    EXPECT_EQ(m.SelHangingIndent(), QVariant(360));
    EXPECT_EQ(m.SelRightIndent(), QVariant(200));
    m.select(6, 1);
    EXPECT_EQ(m.SelBullet(), QVariant(false));
    rtf::RichTextModel again;
    again.setTextRTF(m.TextRTF());
    // Reading the written RTF into a second model shows that the bullet and both indents survive
    // the round trip.
    again.select(0, 4);
    EXPECT_EQ(again.SelBullet(), QVariant(true));
    EXPECT_EQ(again.SelIndent(), QVariant(720));
    EXPECT_EQ(again.SelHangingIndent(), QVariant(360));
    m.select(0, 1);
    m.setSelBullet(false);
    EXPECT_EQ(m.SelBullet(), QVariant(false));
}

// A printer-like target at 600 dpi and a preview picture at 96 dpi.
QImage device(int dpi, QSize twips)
{
    // There are 1440 twips to an inch: a letter page of 12240 by 15840 gives 5100 by 6600 pixels
    // at 600 dpi and 816 by 1056 at 96.
    QImage img(twips.width() * dpi / 1440, twips.height() * dpi / 1440, QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre, and an inch is 0.0254 m. Without this the
    // image would report a default resolution that does not fit its size.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    return img;
}

TEST(RichTextModel, PageLayoutOfALongTextOverSeveralPages)
{
    rtf::RichTextModel m;
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Paragraph %1 with enough words to wrap across the printed line at least once or twice.\n").arg(i);
    m.setText(text);
    const QSize page(12240, 15840);                 // letter, twips
    // Margins of one inch on each side leave 9360 by 12960 twips. At 96 dpi the top margin is 96
    // pixels high; the check for blank rows at the end stops 4 pixels short of that.
    const QRect textRect(1440, 1440, 12240 - 2880, 15840 - 2880);
    const QRect pageRect(QPoint(0, 0), page);
    QImage printer = device(600, page);

    // measure only, page by page
    QList<int> starts;
    int at = 0;
    while (at < m.length() && starts.size() < 100) {
        starts << at;
        // With no painter and drawing off, the call only measures. It returns the position of the
        // first character that did not fit, which is where the next page starts.
        const int next = m.FormatRange(nullptr, &printer, at, -1, textRect, pageRect, false);
        // A call that made no progress would repeat the same page, so the test stops at once.
        ASSERT_GT(next, at);
        at = next;
    }
    EXPECT_EQ(at, m.length());
    EXPECT_GE(starts.size(), 4);
    EXPECT_LE(starts.size(), 30);
    // each page starts at a line's start: a paragraph start or after a blank
    for (int st : starts.mid(1)) {
        const QChar before = m.Text().at(st - 1);
        EXPECT_TRUE(before == ' ' || before == '\n') << st;
    }
    // a shorter rectangle holds less
    const QRect half(1440, 1440, 12240 - 2880, (15840 - 2880) / 2);
    EXPECT_LT(m.FormatRange(nullptr, &printer, 0, -1, half, pageRect, false), starts.at(1));

    // a preview picture drawn with the printer's layout breaks at the same place
    QImage preview = device(96, page);
    QPainter p(&preview);
    // The painter works at 96 dpi but lines are broken for the 600 dpi target, so the page must
    // end where the measuring run ended it. Page two is used so that the start is not 0.
    const int drawnNext = m.FormatRange(&p, &printer, starts.at(1), -1, textRect, pageRect, true);
    p.end();
    EXPECT_EQ(drawnNext, starts.at(2));
    // Every second pixel in both directions is sampled, and those darker than mid grey are counted
    // as ink.
    int dark = 0;
    for (int y = 0; y < preview.height(); y += 2)
        for (int x = 0; x < preview.width(); x += 2)
            dark += qGray(preview.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
    // nothing is drawn outside the text rectangle
    for (int y = 0; y < 96 - 4; ++y)
        for (int x = 0; x < preview.width(); ++x)
            ASSERT_EQ(preview.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    // a range stops at its end; a call with no range releases the cache
    EXPECT_EQ(m.FormatRange(nullptr, &printer, 0, 10, textRect, pageRect, false), 10);
    EXPECT_EQ(m.FormatRange(nullptr, nullptr, -1, 0, QRect(), QRect(), false), 0);
    // Measuring again after the release has to rebuild the layout and find the same break.
    EXPECT_EQ(m.FormatRange(nullptr, &printer, starts.at(1), -1, textRect, pageRect, false), starts.at(2));
}

} // namespace
