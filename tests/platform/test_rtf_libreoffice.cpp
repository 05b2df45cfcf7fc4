// LibreOffice reads what the writer writes: converted to text it gives the
// box's text back. Each conversion runs with a profile folder of its own.
#include "platform/rtf/RichTextModel.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// The text LibreOffice makes of the RTF, without its BOM, lines ended by LF.
QString convertWithLibreOffice(const QString& rtf)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    EXPECT_FALSE(soffice.isEmpty()) << "soffice is installed by scripts/install-deps";
    // EXPECT records a failure but lets the function run on, so this return is what stops a null
    // program path from being started. The caller then compares an empty string and fails a second
    // time.
    if (soffice.isEmpty())
        return QString();
    // Input, profile and output all live under this folder, which is deleted when the function
    // returns.
    QTemporaryDir dir;
    const QString in = dir.filePath("doc.rtf");
    QFile f(in);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte is written per character, and Latin-1 has none for characters above U+00FF, so the
    // RTF passed in has to spell those as escapes.
    f.write(rtf.toLatin1());
    // Closing flushes the buffered bytes to disk before the other process opens the file.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The profile is given as an encoded file URL, not a path. With a shared profile, a soffice
    // that is already running could take over the request and this process would end without doing
    // the conversion itself.
    p.start(soffice, {"-env:UserInstallation=" + QString::fromLatin1(QUrl::fromLocalFile(dir.filePath("profile")).toEncoded()),
                      "--headless", "--norestore", "--convert-to", "txt", "--outdir", dir.path(), in});
    // Waits up to three minutes, as a first start also has to build the new profile. After a kill
    // the second wait lets the process end before its folder is removed.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << "soffice did not finish";
        return QString();
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // The output takes its name from the input: doc.rtf becomes doc.txt in the folder given by
    // --outdir.
    QFile out(dir.filePath("doc.txt"));
    EXPECT_TRUE(out.open(QIODevice::ReadOnly)) << p.readAll().toStdString();
    QByteArray data = out.readAll();
    EXPECT_TRUE(data.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a BOM";
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString text = QString::fromUtf8(data);
    text.replace("\r\n", "\n");
    return text;
}

QString boxTextAsLines(const rtf::RichTextModel& m)
{
    QString t = m.Text();
    t.replace("\r\n", "\n");
    return t;
}

QString trimEnd(QString t)
{
    // LibreOffice ends the last paragraph with a line end too, while the box's text has one only
    // where a break was written. All line feeds at the end go, so "a\n\n" becomes "a".
    while (t.endsWith('\n'))
        t.chop(1);
    return t;
}

TEST(RtfLibreOffice, ReadsFormattedTextWithEveryKindOfCharacter)
{
    rtf::RichTextModel m;
    m.setText(QString::fromUtf8("plain bold italic under strike red big\n"
                                "caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d \xce\xa9\xce\xb1 \xe6\x9f\x94\xe9\x81\x93 \xf0\x9f\x92\xa9\n"
                                "braces {x} and back\\slash and nbsp\xc2\xa0here\n"
                                "centred line\n"
                                "right line\tafter tab"));
    // Find selects what it finds, and the setters that follow act on that selection. Each search
    // starts at 0 and takes the first match, so "red" is the word in the first line and not the
    // end of "centred".
    auto sel = [&](const char* w) { ASSERT_GE(m.Find(w, 0, -1, rtf::rtfMatchCase), 0); };
    sel("bold"); m.setSelBold(true);
    sel("italic"); m.setSelItalic(true);
    sel("under"); m.setSelUnderline(true);
    sel("strike"); m.setSelStrikeThru(true);
    sel("red"); m.setSelColor(0x0000FF);
    sel("big"); m.setSelFontSize(24); m.setSelFontName("Courier New");
    sel("centred line"); m.setSelAlignment(rtf::rtfCenter);
    sel("right line"); m.setSelAlignment(rtf::rtfRight);
    sel("plain"); m.setSelProtected(true);
    EXPECT_EQ(s(trimEnd(convertWithLibreOffice(m.TextRTF()))), s(boxTextAsLines(m)));
}

TEST(RtfLibreOffice, ReadsAFragmentOfOneParagraph)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi {\\b first} paragraph\\par second}");
    // "first paragraph" is 5 + 1 + 9 = 15 characters, so the selection ends just before the break.
    m.select(0, 15);
    EXPECT_EQ(s(trimEnd(convertWithLibreOffice(m.SelRTF()))), "first paragraph");
}

TEST(RtfLibreOffice, ReadsARewrittenCorpusFile)
{
    QFile f(vts::test::testdataDir() + "/rtf/richedit-riched20-cp1252-surrogates.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    rtf::RichTextModel m;
    // Latin-1 maps each byte to the character of the same value, so the file's bytes reach the
    // reader unchanged.
    m.setTextRTF(QString::fromLatin1(f.readAll()));
    EXPECT_EQ(s(trimEnd(convertWithLibreOffice(m.TextRTF()))), s(trimEnd(boxTextAsLines(m))));
}

TEST(RtfLibreOffice, ReadsTheListsAndTables)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi intro\\par{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\fi-360\\li360 one\\par"
                 "{\\pntext\\'B7\\tab}two\\par\\pard \\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row\\pard end}");
    const QString out = convertWithLibreOffice(m.TextRTF());
    // How bullets and cells are laid out as plain text is left open; only the pieces and their
    // order count. The order checks need this loop, since indexOf gives -1 for a missing piece and
    // that would pass as "before".
    for (const char* piece : {"intro", "one", "two", "a", "b", "end"})
        EXPECT_TRUE(out.contains(piece)) << piece << " in " << s(out);
    EXPECT_LT(out.indexOf("one"), out.indexOf("two"));
    EXPECT_LT(out.indexOf("two"), out.indexOf("end"));
}

} // namespace

namespace {

// Inputs LibreOffice and the box read alike.
TEST(RtfLibreOffice, ReadsTheseInputsAsTheBoxDoes)
{
    const char* inputs[] = {
        // \binN bytes are data in a skipped destination too
        "{\\rtf1\\ansi A{\\*\\objdata \\bin2 {{}B}",
        // the second byte of a Shift-JIS pair written as a letter
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'83A\\'83e}",
        // a font named Symbol without its character set
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Symbol;}}\\f0 \\'f6}",
    };
    for (const char* in : inputs) {
        SCOPED_TRACE(in);
        rtf::RichTextModel m;
        m.setTextRTF(in);
        // LibreOffice gets the input itself here, not the model's rewriting of it, so two readers
        // are compared. In the first input \bin2 takes "{{" as data, the next brace closes the
        // group, and both should read "AB".
        EXPECT_EQ(s(trimEnd(convertWithLibreOffice(in))), s(boxTextAsLines(m)));
    }
}

TEST(RtfLibreOffice, ReadsTheNumbersLinksAndNestedTablesTheWriterWritesBack)
{
    rtf::RichTextModel m;
    m.setTextRTF("{\\rtf1\\ansi{\\pntext 1)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta )}}one\\par{\\pntext 2)\\tab}two\\par\\pard "
                 "see {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt here}} now\\par"
                 "\\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
                 "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl B\\cell"
                 "\\trowd\\cellx3000\\cellx6000\\row\\pard end}");
    const QString out = convertWithLibreOffice(m.TextRTF());
    EXPECT_TRUE(out.contains("1)")) << s(out);
    EXPECT_TRUE(out.contains("2)")) << s(out);
    // The closing mark has to survive the rewriting: a list written back with a full stop would
    // show up as "1.".
    EXPECT_FALSE(out.contains("1.")) << s(out);
    EXPECT_TRUE(out.contains("see here now\n")) << s(out);
    EXPECT_FALSE(out.contains("HYPERLINK")) << s(out);
    // The two nested cells come out on one line with a blank between them, hence "x y" as a single
    // piece.
    for (const char* piece : {"A", "x y", "B", "end"})
        EXPECT_TRUE(out.contains(piece)) << piece << " in " << s(out);
}

} // namespace
