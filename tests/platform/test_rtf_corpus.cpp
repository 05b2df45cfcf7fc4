// The real-file corpus: each file read, written and read again with its text
// and formatting kept, and what each writer's file is known for found in it.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>

namespace {

QString corpusDir() { return vts::test::testdataDir() + "/rtf"; }

QByteArray readCorpus(const QString& name)
{
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A file
    // that fails to open is reported and gives an empty array.
    QFile f(corpusDir() + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QStringList corpusFiles()
{
    return QDir(corpusDir()).entryList({"*.rtf"}, QDir::Files, QDir::Name);
}

// One line per run of equal character format: what a round trip must keep.
QString formatSignature(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // The mask drops left alignment, so a paragraph set to left and one with no alignment both
        // give al=0. Indents are compared in twips, the unit RTF stores. A paragraph outside any
        // list gives list=0.
        out += QStringLiteral("[P al=%1 li=%2 fi=%3 ri=%4 list=%5]\n")
                   .arg(int(bf.alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)))
                   .arg(rtf::unitsToTwips(bf.leftMargin()))
                   .arg(rtf::unitsToTwips(bf.textIndent()))
                   .arg(rtf::unitsToTwips(bf.rightMargin()))
                   .arg(b.textList() ? int(b.textList()->format().style()) : 0);
        // runs of equal format, however Qt cuts them into fragments
        QString lastAttrs, runText;
        // A null lastAttrs means that no run has started, so the first call in a block writes
        // nothing and an empty block gets its [P] line alone.
        auto flush = [&] {
            if (!lastAttrs.isNull())
                out += lastAttrs + " |" + runText + "|\n";
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const QStringList fam = f.fontFamilies().toStringList();
            // Bold means a weight of DemiBold or more, and only the first font family counts. Text
            // without a colour of its own is written as "auto", which keeps it apart from text set
            // to black, "#000000".
            const QString attrs = QStringLiteral("  b=%1 i=%2 u=%3 s=%4 f=%5 pt=%6 c=%7 v=%8 p=%9 img=%10")
                       .arg(f.fontWeight() >= QFont::DemiBold).arg(f.fontItalic()).arg(f.fontUnderline())
                       .arg(f.fontStrikeOut()).arg(fam.isEmpty() ? QString() : fam.first())
                       .arg(f.fontPointSize())
                       .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name())
                       .arg(int(f.verticalAlignment())).arg(f.boolProperty(rtf::ProtectedProperty))
                       .arg(f.isImageFormat() ? f.property(rtf::PictKindProperty).toString() : QString());
            // Fragments "ab" and "cd" with equal attributes become one line, |abcd|. A picture
            // fragment always starts a new line, so neighbouring pictures of one kind are not
            // merged and a lost one shows.
            if (attrs != lastAttrs || f.isImageFormat()) {
                flush();
                lastAttrs = attrs;
                runText.clear();
            }
            runText += fr.text();
        }
        // The last run of the block is still pending when the loop ends.
        flush();
    }
    return out;
}

// Both generations of one file: first is read from the corpus and gives written; second is read
// from written and gives rewritten.
struct Loaded {
    rtf::RichTextModel first, second;
    QString written, rewritten;
};

// Reads the file, writes it and reads that again.
void roundTrip(const QString& name, Loaded& l)
{
    // Latin-1 maps each byte to the character of the same number, so bytes above 127 reach the
    // reader unaltered and it can apply the file's own code page.
    l.first.setTextRTF(QString::fromLatin1(readCorpus(name)));
    l.written = l.first.TextRTF();
    l.second.setTextRTF(l.written);
    l.rewritten = l.second.TextRTF();
}

TEST(RtfCorpus, EveryFileSurvivesARoundTrip)
{
    const QStringList files = corpusFiles();
    // Guards against an empty or misplaced folder, where the loop would pass without checking
    // anything.
    ASSERT_GE(files.size(), 16);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        Loaded l;
        roundTrip(name, l);
        // Two empty documents would compare equal below, so a file that yields no text has to fail
        // here.
        EXPECT_FALSE(l.first.Text().trimmed().isEmpty());
        EXPECT_EQ(l.first.Text().toStdString(), l.second.Text().toStdString());
        EXPECT_EQ(formatSignature(*l.first.document()).toStdString(), formatSignature(*l.second.document()).toStdString());
        // The writer's own output comes back the same.
        EXPECT_EQ(l.written.toStdString(), l.rewritten.toStdString());
        EXPECT_TRUE(l.written.startsWith("{\\rtf1\\ansi"));
        // Nothing but ASCII: code page 1252 as \'hh, the rest as \uN.
        for (QChar c : l.written)
            ASSERT_LT(c.unicode(), 128u);
    }
}

// What each file is known for, checked on the file as read and after the round trip.
struct Expectation {
    const char* file;
    // Takes the model by non-const reference because Find moves its selection.
    std::function<void(rtf::RichTextModel&)> check;
};

// Counts the pictures whose stored kind equals kind. If first is given it receives the first
// match, looked up in the document's resources by the image name; with no match it is left as it
// was.
int countImages(QTextDocument* doc, const QString& kind, QImage* first = nullptr)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && f.property(rtf::PictKindProperty).toString() == kind) {
                if (first && n == 0)
                    *first = doc->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
                ++n;
            }
        }
    return n;
}

bool containsFormatted(rtf::RichTextModel& m, const QString& text, const std::function<bool(rtf::RichTextModel&)>& pred)
{
    // Find leaves the match selected, and pred then reads the Sel properties of that selection.
    // Text that is not found gives false without pred being called. Matching case keeps "bold"
    // from stopping at "Bold".
    const int at = m.Find(text, 0, -1, rtf::rtfMatchCase);
    return at >= 0 && pred(m);
}

// Each check runs on the model as read and again on the round-tripped one, so it may rely on
// nothing but the model it is given. Text() joins paragraphs with \r\n, which the expected strings
// spell out.
const Expectation expectations[] = {
    {"richedit-riched20-cp1252-surrogates.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains(QString::fromUtf8("Iñtërnâtiônàlizætiøn☃💩")));
     }},
    {"libreoffice6-unicode-fallback.rtf", [](rtf::RichTextModel& m) {
         // \u26580\'3f: the fallback escape is skipped as one character
         EXPECT_TRUE(m.Text().contains(QString::fromUtf8("柔道")));
         // Hex 3f is the question mark, so one in the text would mean that a fallback had been
         // read as well as its character.
         EXPECT_FALSE(m.Text().contains('?'));
     }},
    {"richedit-msftedit-hyperlink-negative-unicode.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains(QChar(0xF700)));
         EXPECT_FALSE(m.Text().contains('?'));
         EXPECT_TRUE(m.Text().contains("http://unicode-table.com/en/#private-use-area"));
     }},
    {"wordpad-msftedit-specialchars.rtf", [](rtf::RichTextModel& m) {
         const QString t = m.Text();
         for (const char* s : {"Tab A\tB", "CR A\r\nB", "LF A\r\nB", "Emdash: \u2014", "Endash: \u2013",
                               "Bullet: \u2022", "Lquote: \u2018", "Rdblquote: \u201d"})
             EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
     }},
    {"txtextcontrol-unicode-symbols.rtf", [](rtf::RichTextModel& m) {
         // The number after the tab is the character's own code in decimal: 8804 is U+2264 and 946
         // is U+03B2.
         EXPECT_TRUE(m.Text().contains(QString::fromUtf8("≤\t8804")));
         EXPECT_TRUE(m.Text().contains(QString::fromUtf8("β\t946")));
     }},
    {"word2003-list-table-footnote-hidden.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains(QString::fromUtf8("Hi! I’m a test file.")));
         EXPECT_TRUE(containsFormatted(m, "bold", [](rtf::RichTextModel& x) { return x.SelBold().toBool(); }));
         EXPECT_TRUE(containsFormatted(m, "italic", [](rtf::RichTextModel& x) { return x.SelItalic().toBool(); }));
         EXPECT_TRUE(containsFormatted(m, "underline", [](rtf::RichTextModel& x) { return x.SelUnderline().toBool(); }));
         EXPECT_TRUE(containsFormatted(m, "Item 2", [](rtf::RichTextModel& x) { return x.SelBullet().toBool(); }));
         // footnote text is not body text
         EXPECT_TRUE(m.Text().contains("This para has a footnote."));
         EXPECT_TRUE(m.Text().contains("Cell 1"));
     }},
    {"wordpad-riched20-bullets-numbering.rtf", [](rtf::RichTextModel& m) {
         // The paragraphs follow each other with no marker between them: bullets and numbers are
         // list formatting and must not turn up as text.
         EXPECT_TRUE(m.Text().contains("Paragraph\r\nBullet\r\nBullet 2\r\nParagraph 2\r\nList 1\r\nList 2"));
         EXPECT_TRUE(containsFormatted(m, "Bullet 2", [](rtf::RichTextModel& x) { return x.SelBullet().toBool(); }));
         // The negation sits inside the predicate, so the paragraph must be found and also be
         // without a bullet; negating the whole call would let missing text pass.
         EXPECT_TRUE(containsFormatted(m, "Paragraph 2", [](rtf::RichTextModel& x) { return !x.SelBullet().toBool(); }));
         m.Find("List 2");
         const QTextBlock b = m.document()->findBlock(m.cursor().position());
         ASSERT_TRUE(b.textList());
         EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListDecimal);
         // itemNumber counts from 0, so 1 makes this the second item of its list. Had each
         // paragraph been given a list of its own, it would be 0.
         EXPECT_EQ(b.textList()->itemNumber(b), 1);
     }},
    {"word-listtable-bullets-numbers.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains("Bullet\r\nBullet 2"));
         // U+00B7 is the marker character that Word stores for a bullet; seeing it would mean the
         // marker had been read as body text.
         EXPECT_FALSE(m.Text().contains(QChar(0xB7)));
         EXPECT_TRUE(containsFormatted(m, "Bullet 2", [](rtf::RichTextModel& x) { return x.SelBullet().toBool(); }));
     }},
    {"pict-png-hex-minimal.rtf", [](rtf::RichTextModel& m) {
         QImage img;
         EXPECT_EQ(countImages(m.document(), "pngblip", &img), 1);
         // The size shows that the hex data was really decoded, since a null image would measure 0
         // by 0.
         EXPECT_EQ(img.size(), QSize(32, 23));
     }},
    {"phprtflite-jpeg-png-wmf.rtf", [](rtf::RichTextModel& m) {
         QImage jpeg;
         EXPECT_GE(countImages(m.document(), "jpegblip", &jpeg), 1);
         EXPECT_FALSE(jpeg.isNull());
         EXPECT_GE(countImages(m.document(), "pngblip"), 2);
         EXPECT_GE(countImages(m.document(), "wmetafile8"), 1);
         EXPECT_TRUE(m.Text().contains("Images (as strings) with PHPRtfLite."));
     }},
    {"word-png-wmf-hyperlink.rtf", [](rtf::RichTextModel& m) {
         // the PNGs of \shppict are shown; the WMFs of \nonshppict are their alternatives
         EXPECT_EQ(countImages(m.document(), "pngblip"), 2);
         EXPECT_EQ(countImages(m.document(), "wmetafile8"), 0);
         EXPECT_TRUE(m.Text().contains("Text here with hyperlink"));
     }},
    {"pages-cocoa-table.rtf", [](rtf::RichTextModel& m) {
         m.Find("B2");
         QTextTable* t = m.cursor().currentTable();
         ASSERT_TRUE(t);
         EXPECT_EQ(t->columns(), 3);
         // Rows and columns count from 0, so B2 is expected in the third row and the second
         // column.
         EXPECT_EQ(t->cellAt(m.cursor().position()).row(), 2);
         EXPECT_EQ(t->cellAt(m.cursor().position()).column(), 1);
         EXPECT_TRUE(m.Text().contains("Hier steht wieder normaler Text."));
     }},
    {"protected-text-tables-anonymised.rtf", [](rtf::RichTextModel& m) {
         const QTextDocument* d = m.document();
         // Adds up characters rather than fragments, as the number of fragments depends on how Qt
         // splits the text.
         int protectedChars = 0;
         for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
             for (auto it = b.begin(); !it.atEnd(); ++it)
                 if (it.fragment().charFormat().boolProperty(rtf::ProtectedProperty))
                     protectedChars += it.fragment().length();
         EXPECT_GT(protectedChars, 20);
     }},
    {"textedit-hyperlink.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains("First one is: striprtf.dev (plain)"));
     }},
    {"googledocs-aspose-hyperlinks.rtf", [](rtf::RichTextModel& m) {
         EXPECT_TRUE(m.Text().contains("Wikipedia"));
         // HYPERLINK is the field's instruction; the text should hold just the field's visible
         // result.
         EXPECT_FALSE(m.Text().contains("HYPERLINK"));
     }},
    {"word-headings-stylesheet.rtf", [](rtf::RichTextModel& m) {
         // startsWith also shows that no style names from the stylesheet have slipped in ahead of
         // the first heading.
         EXPECT_TRUE(m.Text().startsWith("Heading 1\r\nHeading 2\r\nHeading 3\r\nParagraph"));
     }},
};

TEST(RtfCorpus, WhatEachFileHoldsIsReadAndKept)
{
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.file);
        Loaded l;
        // Both outputs are written before any check runs, so the selections the checks make cannot
        // affect them.
        roundTrip(e.file, l);
        {
            SCOPED_TRACE("as read");
            // An ASSERT that fails inside a check leaves that check's function and no more, so the
            // second model is still examined.
            e.check(l.first);
        }
        {
            SCOPED_TRACE("after the round trip");
            e.check(l.second);
        }
    }
}

// The format signature compares a picture's kind but not its data, so the bytes are compared here.
TEST(RtfCorpus, PicturesInOtherFormatsKeepTheirBytes)
{
    rtf::RichTextModel m;
    m.setTextRTF(QString::fromLatin1(readCorpus("phprtflite-jpeg-png-wmf.rtf")));
    const QString out = m.TextRTF();
    rtf::RichTextModel again;
    again.setTextRTF(out);
    // Gathers the stored bytes of the pictures in document order, so a swapped pair would fail as
    // well as a changed one.
    auto blips = [](QTextDocument* d) {
        QList<QByteArray> all;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    all << it.fragment().charFormat().property(rtf::PictDataProperty).toByteArray();
        return all;
    };
    const auto a = blips(m.document()), b = blips(again.document());
    // Two empty lists would be equal, so at least one picture must have been found.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, b);
    // The metafile has to be written under its own keyword, not converted to another picture
    // format.
    EXPECT_TRUE(out.contains("\\wmetafile8"));
}

} // namespace
