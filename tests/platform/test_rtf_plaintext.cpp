// The text read without a document equals what the rich-text model's Text gives
// after setTextRTF, on real files, the fuzzers' seeds, cases of every rule and
// mutations of them.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfReader.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString modelText(const QString& in)
{
    // The model's reading is the reference: the other reader is right when it gives the same text,
    // including CR LF for breaks.
    rtf::RichTextModel m;
    m.setTextRTF(in);
    return m.Text();
}

QString visible(const QString& s)
{
    // Anything outside printable ASCII is shown as its hex code, so a break reads <d><a> in a
    // failure message. Characters beyond U+FFFF appear as their two surrogates, which makes a
    // split pair easy to see.
    QString out;
    for (QChar c : s)
        out += c.unicode() < 0x20 || c.unicode() > 0x7e ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16) : QString(c);
    return out;
}

// Runs both readers over one input and compares them in visible form; the second argument only
// names the input in the failure message.
void expectSame(const QString& in, const QString& what)
{
    const QString want = modelText(in);
    const QString got = rtf::plainTextOf(in);
    EXPECT_EQ(visible(got).toStdString(), visible(want).toStdString()) << what.toStdString();
}

// RTF files of the test data and of the fuzzers' seed folders.
QStringList rtfFiles()
{
    QStringList files;
    const QString fuzz = vts::test::sourceDir() + QStringLiteral("/tests/fuzz");
    for (const QString& dir : {vts::test::testdataDir(), fuzz}) {
        QDirIterator it(dir, {"*.rtf", "*.RTF"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // The order in which a folder is listed is not fixed. The mutation test picks files by index,
    // so without sorting the same seed could give different inputs.
    files.sort();
    return files;
}

QString readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // Bytes map one to one to characters, so both readers see the file's raw bytes and do the
    // decoding of character sets themselves.
    return QString::fromLatin1(f.readAll());
}

TEST(RtfPlainText, EveryFileOfTheCorpusAndSeeds)
{
    const QStringList files = rtfFiles();
    // With a wrong folder the loop below would have nothing to compare and pass; the lower bound
    // catches that.
    ASSERT_GE(files.size(), 16);
    for (const QString& f : files)
        expectSame(readFile(f), f);
}

// No expected texts are listed, because the model supplies them. The strings also feed the
// mutation test. Many are edge cases: in the \bin5 one, the five data bytes are {, }, \, } and b,
// so a reader that parsed them would lose count of its groups. Others stop in the middle of an
// escape or leave groups open.
const char* const cases[] = {
    "",
    "{\\rtf1}",
    "{\\rtf1\\ansi plain}",
    "{\\rtf1\\ansi one\\par two\\par}",
    "{\\rtf1\\ansi one\\par two\\par\\par}",
    "{\\rtf1\\ansi\\par}",
    "{\\rtf1\\ansi a\\line b\\tab c\\page d\\sect e}",
    "{\\rtf1\\ansi a\\\r\nb\\\nc}",
    "{\\rtf1\\ansi a\r\nb\tc}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'82\\'a0\\'83A x\\f0 \\'e9}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'c4\\'e3\\'ba\\'c3}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 Gulim;}{\\f1\\fcharset136 MingLiU;}}\\f0\\'c7\\'d1\\f1\\'a4\\'a4\\'81}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1\\fcharset204 Arial Cyr;}}\\f0 \\'61\\'b3\\f1 \\'c0\\'e1}",
    "{\\rtf1\\ansi\\ansicpg1251 \\'c0}",
    "{\\rtf1\\ansi\\uc1 \\u8364?\\u-3913? \\uc2\\u1234??x\\uc0\\u1235 y}",
    "{\\rtf1\\ansi\\u55357?\\u56832? {\\uc3\\u20013 abcd}\\u8364\\'80z}",
    "{\\rtf1\\ansi\\u65532?\\u64976?\\u64977?\\u-1? \\u0?}",
    "{\\rtf1\\ansi \\'0d\\'0a\\'0d x\\'0a y \\u8233?\\u8232?\\u13?\\u10?}",
    "{\\rtf1\\ansi{\\*\\generator Riched20;}{\\info{\\title t}}{\\stylesheet{\\s1 h;}}text{\\*\\unknown gone}{\\footnote no}}",
    "{\\rtf1\\ansi a\\bin5 {}\\}b c\\bin0 d}",
    "{\\rtf1\\ansi {\\v hidden}shown\\v0 x\\v more}",
    "{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"http://x.test\"}{\\fldrslt link}} after}",
    "{\\rtf1\\ansi{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{1}}}\\par}",
    "{\\rtf1\\ansi\\~\\_\\-\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\zwj\\{\\}\\\\\\\"}",
    "{\\rtf1\\ansi{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item\\par{\\listtext 1.\\tab}two\\par}",
    "{\\rtf1\\ansi{\\pict\\pngblip 89504e47}after}",
    "{\\rtf1\\ansi{\\pict\\wmetafile8 }empty pict}",
    "{\\rtf1\\ansi{\\*\\shppict{\\pict\\jpegblip ffd8ffe0}}{\\nonshppict{\\pict\\wmetafile8 0102}}x}",
    "{\\rtf1\\ansi before\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row after\\par}",
    "{\\rtf1\\ansi\\intbl only\\cell\\row}",
    "{\\rtf1\\ansi a\\nestcell b\\nestrow c}",
    "{\\rtf1\\ansi unclosed {\\b bold",
    "{\\rtf1\\ansi}}} stray {{",
    "{\\RTF1 upper}",
    "{\\rtf1\\ansi \\'8",
    "{\\rtf1\\ansi \\u",
    "plain text",
    "one\r\ntwo\rthree\nfour\r\n",
    "not rtf \u00e9\u2029x\u2028y",
};

// Besides the table, two inputs are built in code: one with characters that no single byte can
// hold, and one with 300 nested groups around a word, followed by an x that shows whether both
// readers find their way out alike.
TEST(RtfPlainText, EachRuleOfTheReader)
{
    for (const char* c : cases)
        expectSame(QString::fromUtf8(c), QString::fromUtf8(c));
    // characters beyond Latin-1 in the text itself
    expectSame(QStringLiteral("{\\rtf1\\ansi \u4e2d\u6587 \u00e9\ufffc\ufdd0 \U0001F600}"), QStringLiteral("unicode"));
    // deep nesting is bounded the same way in both
    expectSame(QStringLiteral("{\\rtf1 ") + QString(300, u'{') + QStringLiteral("deep\\par") + QString(300, u'}') + QStringLiteral("x}"),
               QStringLiteral("deep"));
}

// Cut and splice pieces of the corpus and the cases: what one reading makes of
// any input the other makes too.
TEST(RtfPlainText, MutationsAgreeWithTheModel)
{
    QStringList pool;
    // Cutting each file at 6000 characters keeps 1500 rounds quick, and often leaves groups open.
    for (const QString& f : rtfFiles())
        pool << readFile(f).left(6000);
    for (const char* c : cases)
        pool << QString::fromUtf8(c);
    const char* const tokens[] = {"{", "}", "\\par ", "\\'83", "\\u8364?", "\\uc0 ", "\\bin3 ", "\\*", "\\v ",
                                  "\\f1 ", "\\cell ", "\\intbl ", "\\pict ", "\\fldrslt ", "\\\r\n", "\\'0d", "x"};
    // The fixed seed gives the same inputs on each run, so a failing number can be run again.
    // Changing the pool, the tokens or the order of the draws changes what each number stands for.
    QRandomGenerator rng(20261227);
    for (int i = 0; i < 1500; ++i) {
        QString s = pool.at(int(rng.bounded(pool.size())));
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // The upper bound is exclusive, so size + 1 lets an edit land at the very end too.
            const int at = s.isEmpty() ? 0 : int(rng.bounded(s.size() + 1));
            switch (rng.bounded(3)) {
            case 0: s.insert(at, QString::fromLatin1(tokens[rng.bounded(int(std::size(tokens)))])); break;
            // Removes 0 to 39 characters; QString cuts a count that runs past the end.
            case 1: s.remove(at, int(rng.bounded(40))); break;
            default: {
                const QString& o = pool.at(int(rng.bounded(pool.size())));
                // An empty input is in the pool, and a random number below 0 cannot be drawn,
                // hence the check.
                const int from = o.isEmpty() ? 0 : int(rng.bounded(o.size()));
                s.insert(at, o.mid(from, int(rng.bounded(200))));
            }
            }
        }
        // Without a brace in front the input would be read as plain text. Half of those get an RTF
        // header, whose font table gives \f1 a double-byte character set so that the \f1 and \'83
        // tokens have something to act on. The header's group is never closed by it.
        if (!s.startsWith(u'{') && rng.bounded(2))
            s.prepend(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 Mincho;}}"));
        expectSame(s, QStringLiteral("mutation %1").arg(i));
        // EXPECT does not end the test, so this stops at the first mismatch instead of printing up
        // to 1500 of them.
        if (HasFailure())
            return;
    }
}

} // namespace
