// The rich text to HTML converter beside LibreOffice: the same RTF made HTML by
// both, each read by QTextDocument; the text (blanks and breaks normalised) and
// each character's bold, italic, underline and colour must agree, except for
// the differences the converter's design causes, each listed below with its reason.
#include "common/clsHTML2RTF.h"
#include "common/modRTF2HTML.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// LibreOffice converts every file in one run with a profile of its own;
// returns the HTML of each file by its base name.
QMap<QString, QString> libreOfficeHtml(const QMap<QString, QByteArray>& rtfByName, const QString& to = "html")
{
    QMap<QString, QString> out;
    const QString soffice = QStandardPaths::findExecutable("soffice");
    EXPECT_FALSE(soffice.isEmpty()) << "soffice is installed by scripts/install-deps";
    // Without soffice the map stays empty, and callers that look a name up with value() then get
    // an empty string for it.
    if (soffice.isEmpty() || rtfByName.isEmpty())
        return out;
    QTemporaryDir dir;
    // UserInstallation takes a file URL, so the path is percent-encoded. With a profile of its
    // own, the run is not handed to a LibreOffice the user already has open, and the user's
    // settings do not colour the result.
    QStringList args{"-env:UserInstallation=" + QString::fromLatin1(QUrl::fromLocalFile(dir.filePath("profile")).toEncoded()),
                     "--headless", "--norestore", "--convert-to", to, "--outdir", dir.filePath("out")};
    for (auto it = rtfByName.begin(); it != rtfByName.end(); ++it) {
        // The QFile closes at the end of each pass, so the bytes are on disk before soffice
        // starts. The map key becomes the file's base name, which soffice keeps for its output.
        QFile f(dir.filePath(it.key() + ".rtf"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
        args << f.fileName();
    }
    QProcess p;
    // Merged, so that the readAll() in the exit code message also shows what soffice wrote to
    // stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    // One wait covers all files together: 600000 ms is ten minutes. The result is also false when
    // the program could not be started. The second wait lets the killed process end before the
    // QProcess and the temporary folder are destroyed.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << "soffice did not finish";
        return out;
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // The target may carry a filter after a colon: "txt:Text (encoded):UTF8" gives the extension
    // "txt", and plain "html" gives itself.
    const QString ext = to.section(':', 0, 0);
    for (auto it = rtfByName.begin(); it != rtfByName.end(); ++it) {
        // A file that soffice did not write fails here and enters the map as an empty string,
        // while the loop goes on to the others.
        QFile f(dir.filePath("out/" + it.key() + "." + ext));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << s(it.key());
        out.insert(it.key(), QString::fromUtf8(f.readAll()));
    }
    return out;
}

// The formatting of one character. The defaulted comparison takes in anchor as well, which is why
// compare() clears that field before it tests two values.
struct Fmt {
    bool bold = false, italic = false, underline = false;
    QRgb colour = 0;  // 0: automatic (black counts as automatic)
    bool anchor = false;
    bool operator==(const Fmt&) const = default;
};

// A run of characters without a blank. fmts holds one entry per code point, not per QChar, so a
// character outside the BMP takes two units in text but one entry in fmts. Two words with equal
// text therefore have fmts of equal length.
struct Word {
    QString text;
    std::vector<Fmt> fmts;
};

// Characters the converter's design leaves out, so they are taken out of both
// sides: the typographic quotes, dashes and bullets that \lquote, \rquote,
// \ldblquote, \rdblquote, \emdash, \endash and \bullet stand for (the converter
// knows none of these words), the list bullets of \pntext and \listtext
// groups, and pictures (dropped with their group).
bool dropped(char32_t c)
{
    switch (c) {
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2013: case 0x2014: case 0x2022: case 0x00B7:
    case 0xFFFC: case 0xF0B7: case 0x25CF: case 0x25E6: case 0x25AA:
        return true;
    default:
        return false;
    }
}

bool blank(char32_t c)
{
    // U+200B and U+FEFF have no width and are not spaces to QChar::isSpace(), so they are named
    // here. Otherwise they would stick to a word and make it unequal to its twin.
    return QChar::isSpace(c) || c == 0x00A0 || c == 0x2028 || c == 0x2029 || (c >= 0x2000 && c <= 0x200B) || c == 0xFEFF;
}

// Lets QTextDocument lay out the HTML, so that different tags for the same look compare equal,
// then splits the text into words. Formatting is kept per character because it can change inside a
// word: "<b>ab</b>c" gives one word "abc" whose formats are bold, bold, plain.
std::vector<Word> words(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    std::vector<Word> out;
    // Declared outside the fragment loop, since a fragment ends wherever the formatting changes
    // and that must not split a word.
    bool inWord = false;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat cf = fr.charFormat();
            Fmt f;
            f.bold = cf.fontWeight() >= QFont::DemiBold;
            f.italic = cf.fontItalic();
            f.underline = cf.fontUnderline();
            f.anchor = cf.isAnchor();
            // Text without a foreground of its own keeps the 0 from Fmt.
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) {
                // The mask removes the alpha byte: opaque red 0xFFFF0000 becomes 0xFF0000, and
                // opaque black 0xFF000000 becomes 0, the same value as automatic.
                const QRgb c = cf.foreground().color().rgb() & 0xFFFFFF;
                f.colour = c;
            }
            for (char32_t c : fr.text().toUcs4()) {
                if (blank(c)) {
                    inWord = false;
                    continue;
                }
                // A dropped character neither ends nor starts a word: "it’s" becomes "its", and a
                // lone bullet leaves no word at all.
                if (dropped(c))
                    continue;
                if (!inWord)
                    out.push_back({});
                inWord = true;
                out.back().text += QString::fromUcs4(&c, 1);
                out.back().fmts.push_back(f);
            }
        }
        // The break between two blocks is not a character in any fragment, so the word has to be
        // ended here. Without this, "one" and "two" in neighbouring paragraphs would join as
        // "onetwo".
        inWord = false;
    }
    return out;
}

// The differing words between two neighbouring matches. One of the lists may be empty, when words
// stand on one side alone.
struct Hunk {
    QStringList ours, theirs;
};

// Word-level longest common subsequence; the hunks where the two differ and the
// pairs of equal words.
void diff(const std::vector<Word>& a, const std::vector<Word>& b, std::vector<Hunk>& hunks,
          std::vector<std::pair<int, int>>& same)
{
    // L[i][j] is the length of the longest common subsequence of a from i on and b from j on. It
    // is filled from the end, and the extra row and column of zeros stand for an exhausted side.
    // Time and memory grow with n times m.
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<int>> L(n + 1, std::vector<int>(m + 1, 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            L[i][j] = a[i].text == b[j].text ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
    int i = 0, j = 0;
    Hunk h;
    auto flush = [&]() {
        if (!h.ours.isEmpty() || !h.theirs.isEmpty())
            hunks.push_back(h);
        h = {};
    };
    // Walks forward through the table. For a = [x, y] and b = [x, 1, y] it pairs (0,0), puts "1"
    // in theirs, then pairs (1,2), which flushes the hunk. On a tie LibreOffice's word goes first.
    // Testing i == n before reading L[i + 1] keeps the index inside the table.
    while (i < n || j < m) {
        if (i < n && j < m && a[i].text == b[j].text) {
            flush();
            same.emplace_back(i++, j++);
        } else if (j < m && (i == n || L[i][j + 1] >= L[i + 1][j])) {
            h.theirs << b[j++].text;
        } else {
            h.ours << a[i++].text;
        }
    }
    // Differences after the last matching pair have no later match to flush them.
    flush();
}

// A difference the converter causes: the words on our side and on LibreOffice's
// side of a hunk match these patterns (whole hunk text, words joined by blanks).
struct Allowed {
    const char* file;    // base name, or "*" for every document
    const char* ours;    // pattern for our words ("" for none)
    const char* theirs;  // pattern for LibreOffice's words
    const char* reason;
};

// allowed() takes the first row that fits, so the rows for every document come before those for
// one. The number pattern needs each word of the hunk to look like a label: "1. 2. iv)" fits, "1.
// extra" does not. The row with ".*" on both sides accepts any hunk of its document, leaving the
// formats of the matched words to be compared.
const Allowed kAllowed[] = {
    {"*", "", "^([0-9]{1,3}|[ivxIVX]{1,4}|[a-zA-Z])[.)]?( ([0-9]{1,3}|[ivxIVX]{1,4}|[a-zA-Z])[.)]?)*$",
     "list numbers: LibreOffice writes a numbered list's numbers; the converter drops \\pntext groups and writes <li>"},
    {"*", "^[0-9]{1,3}[.)]$", "", "list numbers written as \\listtext text, which the converter does not know"},
    {"*", "^o$", "", "bullets written as \\listtext text (Courier New o), which the converter does not know"},
    {"word2003-list-table-footnote-hidden", "^(|.*footnote\\..*)$", "^.*footnote\\..*$",
     "the footnote's text, which the converter keeps where the footnote stands (LibreOffice puts it at the end)"},
    {"protected-text-tables-anonymised", ".*", ".*",
     "hidden text (\\v), the page header group and nested table cells: the converter keeps hidden and header text in "
     "place and knows no nested cells"},
};

// Formatting that differs because of the converter's design, per document.
struct AllowedFormat {
    // Italic has no flag, so a difference in italic is reported in each document.
    const char* file;
    bool bold, underline, colour;  // which of these may differ
    const char* reason;
};

// Rows are tried singly and their flags are not added up. A character of the first document that
// differs in both underline and colour fits neither of its two rows and is reported.
const AllowedFormat kAllowedFormat[] = {
    {"protected-text-tables-anonymised", false, true, false,
     "\\ul0 ends underline for LibreOffice; the converter knows only \\ulnone (its token table lists \\ul0 among the "
     "words it ignores)"},
    {"protected-text-tables-anonymised", false, false, true,
     "colour after a {\\listtext\\plain ...} group: the converter keeps no group state, so a group end resets the "
     "wanted font instead of bringing back the colour from before the group"},
    {"word-headings-stylesheet", true, false, true,
     "bold and colour that only the paragraph style (\\s1 to \\s3) gives: the converter cuts the stylesheet out and "
     "applies no style"},
};

// One input: its name and the raw RTF bytes. The name serves as map key and file name, so it must
// be unique within one compareAll() call.
struct Doc {
    QString name;
    QByteArray rtf;
};

QString fileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

bool allowed(const QString& file, const Hunk& h, QString* reason)
{
    const QString ours = h.ours.join(' '), theirs = h.theirs.join(' ');
    for (const Allowed& a : kAllowed) {
        if (QLatin1String(a.file) != QLatin1String("*") && file != QLatin1String(a.file))
            continue;
        // An empty pattern has to be handled apart, because an empty regular expression would
        // match any text instead of none. The other patterns are searched for, not matched whole,
        // so each narrow one brings its own ^ and $.
        auto match = [](const char* pattern, const QString& text) {
            if (!*pattern)
                return text.isEmpty();
            return QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch();
        };
        if (match(a.ours, ours) && match(a.theirs, theirs)) {
            *reason = QString::fromUtf8(a.reason);
            return true;
        }
    }
    return false;
}

// Compares one document; returns the unexplained differences.
QStringList compare(const QString& name, const QString& ourHtml, const QString& theirHtml, QStringList& explained)
{
    QStringList problems;
    const auto a = words(ourHtml), b = words(theirHtml);
    std::vector<Hunk> hunks;
    std::vector<std::pair<int, int>> same;
    diff(a, b, hunks, same);
    for (const Hunk& h : hunks) {
        QString why;
        if (allowed(name, h, &why))
            explained << name + ": [" + h.ours.join(' ') + "] / [" + h.theirs.join(' ') + "]: " + why;
        else
            problems << "text: ours [" + h.ours.join(' ') + "] LibreOffice [" + h.theirs.join(' ') + "]";
    }
    for (auto [i, j] : same) {
        // The index is valid for b[j] too, since the paired words have equal text.
        for (size_t k = 0; k < a[i].fmts.size(); ++k) {
            Fmt x = a[i].fmts[k], y = b[j].fmts[k];
            // A link: LibreOffice writes the field as a link, which QTextDocument shows
            // underlined in the link colour; the converter writes the field's result text.
            if (x.anchor || y.anchor) {
                x.underline = y.underline = false;
                x.colour = y.colour = 0;
            }
            // Being a link is not itself compared; the flag has done its work above.
            x.anchor = y.anchor = false;
            for (const AllowedFormat& af : kAllowedFormat) {
                // Once a row has explained the character, x equals y and the remaining rows are
                // passed over.
                if (name != QLatin1String(af.file) || x == y)
                    continue;
                Fmt x2 = x, y2 = y;
                if (af.bold)
                    x2.bold = y2.bold = false;
                if (af.underline)
                    x2.underline = y2.underline = false;
                if (af.colour)
                    x2.colour = y2.colour = 0;
                if (x2 == y2) {
                    explained << name + ": format of \"" + a[i].text + "\": " + QString::fromUtf8(af.reason);
                    // Marks the difference as explained for the final test below.
                    x = y;
                }
            }
            if (!(x == y)) {
                problems << QStringLiteral("format of \"%1\" char %2: ours b%3 i%4 u%5 #%6, LibreOffice b%7 i%8 u%9 #%10")
                                .arg(a[i].text).arg(k).arg(x.bold).arg(x.italic).arg(x.underline)
                                .arg(x.colour, 6, 16, QLatin1Char('0')).arg(y.bold).arg(y.italic).arg(y.underline)
                                .arg(y.colour, 6, 16, QLatin1Char('0'));
                // One report per word is enough; a wholly wrong word would otherwise give a line
                // for each character.
                break;
            }
        }
    }
    return problems;
}

void compareAll(const std::vector<Doc>& docs)
{
    // All documents go to one soffice run, because starting it is the slow part.
    QMap<QString, QByteArray> byName;
    for (const Doc& d : docs)
        byName.insert(d.name, d.rtf);
    const auto theirs = libreOfficeHtml(byName);
    QStringList explained;
    for (const Doc& d : docs) {
        // Latin-1 maps each byte to the character of the same number, so no byte of the RTF is
        // changed on the way in.
        const QString ours = modRTF2HTML::RTFtoHTML(QString::fromLatin1(d.rtf), QString());
        // The prefix is taken off so that a rewritten document falls under the same rows as its
        // source. LibreOffice's page is still looked up under the full name.
        const QString base = QString(d.name).remove(QRegularExpression("^rewritten-"));
        const QStringList problems = compare(base, ours, theirs.value(d.name), explained);
        EXPECT_TRUE(problems.isEmpty()) << s(d.name) << ":\n  " << s(problems.mid(0, 12).join("\n  "));
    }
    // The listed differences, for the record.
    for (const QString& e : explained)
        std::printf("  listed difference: %s\n", e.left(300).toUtf8().constData());
}

std::vector<Doc> corpus()
{
    std::vector<Doc> docs;
    const QDir dir(vts::test::testdataDir() + "/rtf");
    for (const QString& f : dir.entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        docs.push_back({QFileInfo(f).completeBaseName(), file.readAll()});
    }
    // Keeps an emptied or misplaced folder from passing with nothing compared.
    EXPECT_GE(docs.size(), 16u);
    return docs;
}

TEST(RtfToHtmlLibreOffice, CorpusFiles)
{
    compareAll(corpus());
}

TEST(RtfToHtmlLibreOffice, CorpusFilesWrittenAgainByTheWriter)
{
    std::vector<Doc> docs;
    for (const Doc& d : corpus()) {
        // Both converters get the RTF that the model wrote, so this compares them on the writer's
        // output, not the output with the original file.
        rtf::RichTextModel m;
        m.setTextRTF(QString::fromLatin1(d.rtf));
        docs.push_back({"rewritten-" + d.name, m.TextRTF().toLatin1()});
    }
    compareAll(docs);
}

TEST(RtfToHtmlLibreOffice, GeneratedDocuments)
{
    const QString head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
                         "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
                         "\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    std::vector<Doc> docs;
    auto add = [&](const char* name, const QString& body) { docs.push_back({name, (head + body + "}").toLatin1()}); };
    add("gen-formats", "plain {\\b bold} {\\i italic} {\\ul under} {\\b\\i\\ul all three} \\b on\\b0  off "
                       "\\i on\\i0  off \\ul on\\ulnone  off\\par\r\n");
    add("gen-colours", "{\\cf1 red} {\\cf2 green} {\\cf3 blue {\\b bold blue}} back\\par\r\n\\cf1 red\\cf0  auto\\par\r\n");
    // Line and paragraph breaks show up as word boundaries; the empty paragraph adds no word.
    add("gen-breaks", "one\\line two\\par\r\nthree\\par\r\n\\par\r\nfour {\\b five\\line six} seven\\par\r\n");
    add("gen-list", "intro\\par\r\n{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 "
                    "{\\b first} item\\par\r\n{\\pntext\\f2\\'B7\\tab}second {\\cf1 red} item\\par\r\n\\pard after the list\\par\r\n");
    add("gen-table", "before\\par\r\n\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\b a1}\\cell {\\i b1}\\cell\\row\r\n"
                     "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\cf1 a2}\\cell b2\\cell\\row\r\n\\pard after\\par\r\n");
    add("gen-mixed", "{\\b\\cf3 Title}\\par\r\n\\qc centred {\\i text}\\par\r\n\\pard caf\\'e9 \\'80 5 \\u8364? x<y & z\\par\r\n"
                     "{\\ul\\cf1 red underlined\\line second line}\\par\r\n");
    // The same documents read by the box and written again by the suite's writer.
    const size_t n = docs.size();
    // The count is taken before the loop because the body appends to docs; testing docs.size()
    // would never end.
    for (size_t i = 0; i < n; ++i) {
        rtf::RichTextModel m;
        m.setTextRTF(QString::fromLatin1(docs[i].rtf));
        docs.push_back({"rewritten-" + docs[i].name, m.TextRTF().toLatin1()});
    }
    compareAll(docs);
}

// What HTMLtoRTF makes of HTML in each script: the rich-text box's reader and
// LibreOffice both read the HTML's text from it.
TEST(HtmlToRtfLibreOffice, EachScriptReadsAsTheHtmlsText)
{
    struct Sample { const char* name; const char* text; };
    // The texts are UTF-8 bytes. The literal is split before the "e" of the first sample because a
    // hex escape takes every hex digit that follows, so "\x9fe" would be one escape.
    const Sample samples[] = {
        {"latin", "Gr\xc3\xbc\xc3\x9f" "e caf\xc3\xa9 \xe2\x82\xac"}, {"greek", "\xce\xb1\xce\xb2\xce\xb3"},
        {"arabic", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"}, {"chinese", "\xe4\xb8\xad\xe6\x96\x87"},
        {"hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"}, {"japanese", "\xe3\x81\xb2\xe3\x82\x89\xe3\x82\xab\xe3\x82\xbf"},
        {"korean", "\xed\x95\x9c\xea\xb8\x80"}, {"thai", "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2"},
        {"cyrillic", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
    };
    QMap<QString, QByteArray> byName;
    QMap<QString, QString> expected;
    for (const Sample& sm : samples) {
        QString refs;
        // Characters beyond ASCII become numeric references, é for example &#233;, so the HTML is
        // pure ASCII.
        for (char32_t c : QString::fromUtf8(sm.text).toUcs4())
            refs += c < 128 ? QString::fromUcs4(&c, 1) : QStringLiteral("&#%1;").arg(uint(c));
        // The braces are there because they delimit groups in RTF and must come out escaped to
        // survive as text.
        const QString html = "lead <b>bold</b> " + refs + "<br>{next} &amp; line";
        clsHTML2RTF conv;
        const QString rtf = conv.HTMLtoRTF(html);
        ASSERT_FALSE(rtf.isEmpty()) << sm.name;
        byName.insert(sm.name, rtf.toLatin1());
        QTextDocument d;
        d.setHtml(html);
        // The expected text is QTextDocument's own reading of the HTML. simplified() turns the
        // <br> into a single blank, so line ends need not agree.
        expected.insert(sm.name, d.toPlainText().simplified());
        rtf::RichTextModel m;
        m.setTextRTF(rtf);
        EXPECT_EQ(s(m.document()->toPlainText().simplified()), s(expected[sm.name])) << sm.name << " by the reader";
    }
    // The filter options ask for UTF-8, which libreOfficeHtml() assumes when it decodes the
    // output.
    const auto text = libreOfficeHtml(byName, "txt:Text (encoded):UTF8");
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QString t = text.value(it.key());
        // simplified() does not count a byte order mark as white space, so it would stay stuck to
        // the first word.
        t.remove(QChar(0xFEFF));
        EXPECT_EQ(s(t.simplified()), s(it.value())) << s(it.key()) << " by LibreOffice";
    }
}

} // namespace
