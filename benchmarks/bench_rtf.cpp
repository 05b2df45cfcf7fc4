// The rich-text box on long documents, each at 1x, 4x and 16x its size so the
// growth shows: reading a bullet list and a numbered list as WordPad writes
// them, reading a table of many rows, and an edit loop that asks for the
// selection's position after each format change. Beside each, the plainest
// code doing the same work with QTextDocument itself.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/TextDocument.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <benchmark/benchmark.h>

namespace {

QByteArray bulletList(int items)
{
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n";
    r += "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360\\f0\\fs24 ";
    for (int i = 0; i < items; ++i)
        r += "item " + QByteArray::number(i) + "\r\n\\par{\\pntext\\f1\\'b7\\tab}";
    return r + "}";
}

QByteArray numberedList(int items)
{
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n";
    r += "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360\\fs24 ";
    for (int i = 0; i < items; ++i)
        r += "item " + QByteArray::number(i) + "\r\n\\par{\\pntext\\f0 " + QByteArray::number(i + 2) + ".\\tab}";
    return r + "}";
}

QByteArray tableRows(int rows)
{
    QByteArray r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n";
    for (int i = 0; i < rows; ++i)
        r += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a" + QByteArray::number(i) + "\\cell b\\cell c\\cell\\row\r\n";
    return r + "\\pard end}";
}

void ReadBulletList(benchmark::State& state)
{
    const QByteArray rtf = bulletList(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

void ReadNumberedList(benchmark::State& state)
{
    const QByteArray rtf = numberedList(int(state.range(0)));
    for (auto _ : state) {
        rtf::TextDocument doc;
        rtf::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

// The same file read into Qt's own document, whose lists repaint every item
// each time one joins.
void ReadNumberedListQtDocument(benchmark::State& state)
{
    const QByteArray rtf = numberedList(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

// Plain Qt: the same list made by a cursor, one list for all its items.
void PlainQtList(benchmark::State& state)
{
    const int items = int(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.beginEditBlock();
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        c.createList(lf);
        for (int i = 0; i < items; ++i) {
            c.insertText(QStringLiteral("item %1").arg(i));
            if (i + 1 < items)
                c.insertBlock();
        }
        c.endEditBlock();
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

void ReadTableRows(benchmark::State& state)
{
    const QByteArray rtf = tableRows(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

// Plain Qt: the table made at its size, then filled cell by cell.
void PlainQtTable(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.beginEditBlock();
        QTextTable* t = c.insertTable(rows, 3);
        for (int r = 0; r < rows; ++r) {
            t->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("a%1").arg(r));
            t->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("b"));
            t->cellAt(r, 2).firstCursorPosition().insertText(QStringLiteral("c"));
        }
        c.endEditBlock();
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetComplexityN(state.range(0));
}

QString editText(int chars)
{
    QString t;
    while (t.size() < chars)
        t += QStringLiteral("word word word\n");
    t.truncate(chars);
    return t;
}

// Over every character: the selection's start read, then the character made bold.
void EditLoop(benchmark::State& state)
{
    const QString text = editText(int(state.range(0)));
    for (auto _ : state) {
        rtf::RichTextModel m;
        m.setText(text);
        long sum = 0;
        const int len = m.length();
        for (int i = 0; i + 1 < len; i += 2) {
            m.select(i, 1);
            sum += m.SelStart();
            m.setSelBold(true);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}

// Plain Qt: the same walk with a cursor on the document.
void PlainQtEditLoop(benchmark::State& state)
{
    const QString text = editText(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextCursor c(&doc);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        long sum = 0;
        const int len = doc.characterCount() - 1;
        for (int i = 0; i + 1 < len; i += 2) {
            c.setPosition(i);
            c.setPosition(i + 1, QTextCursor::KeepAnchor);
            sum += c.selectionStart();
            c.mergeCharFormat(bold);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}

// Short stored texts, as a question and its answers keep them, made plain:
// through the box (a document per text) and through the reader alone. The
// plainest code beside them copies each text's characters.
QStringList storedTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                                "\\pard\\f0\\fs24 Answer %1 \\b bold\\b0  and \\cf1 blue\\cf0  words.\\par}")
                     .arg(i);
    return texts;
}

void PlainThroughBox(benchmark::State& state)
{
    const QStringList texts = storedTexts(int(state.range(0)));
    rtf::RichTextModel m;
    for (auto _ : state)
        for (const QString& t : texts) {
            m.setTextRTF(t);
            benchmark::DoNotOptimize(m.Text());
        }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void PlainTextOf(benchmark::State& state)
{
    const QStringList texts = storedTexts(int(state.range(0)));
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(rtf::plainTextOf(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void PlainCopy(benchmark::State& state)
{
    const QStringList texts = storedTexts(int(state.range(0)));
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(QString(t.constData(), t.size()));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

constexpr int kStoredTexts = 5500;
constexpr int kListItems = 2500;
constexpr int kTableRows = 500;
constexpr int kEditChars = 2000;

} // namespace

BENCHMARK(ReadBulletList)->Arg(kListItems)->Arg(kListItems * 4)->Arg(kListItems * 16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ReadNumberedList)->Arg(kListItems)->Arg(kListItems * 4)->Arg(kListItems * 16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ReadNumberedListQtDocument)->Arg(kListItems)->Arg(kListItems * 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlainQtList)->Arg(kListItems)->Arg(kListItems * 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(ReadTableRows)->Arg(kTableRows)->Arg(kTableRows * 4)->Arg(kTableRows * 16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlainQtTable)->Arg(kTableRows)->Arg(kTableRows * 4)->Arg(kTableRows * 16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(EditLoop)->Arg(kEditChars)->Arg(kEditChars * 4)->Arg(kEditChars * 16)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(PlainQtEditLoop)->Arg(kEditChars)->Arg(kEditChars * 4)->Arg(kEditChars * 16)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK(PlainThroughBox)->Arg(kStoredTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTextOf)->Arg(kStoredTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopy)->Arg(kStoredTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
