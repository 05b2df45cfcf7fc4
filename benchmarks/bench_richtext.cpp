// Rich text to HTML beside the RTF reader reading the same text into a
// QTextDocument: on the RTF corpus and on generated messages of 100 KB, 1 MB
// and 5 MB. Prints both times, their ratio, and LibreOffice's time per file
// converting the corpus to HTML in one batch run.
#include "common/modRTF2HTML.h"
#include "platform/rtf/RtfReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// The rtf folder under VTS_TESTDATA_DIR when that is set and not empty, otherwise under the shared
// testdata beside the source tree. The suffix is added in both cases, so the variable names the
// parent folder.
QString corpusDir()
{
    const QByteArray env = qgetenv("VTS_TESTDATA_DIR");
    return (env.isEmpty() ? QStringLiteral(VTS_SOURCE_DIR "/../shared/testdata") : QString::fromLocal8Bit(env))
           + QStringLiteral("/rtf");
}

// Reads the files once, on the first call, and hands out the same list afterwards, so both corpus
// benchmarks work on equal input in equal order. A file that can't be opened is left out without a
// message.
const std::vector<QString>& corpus()
{
    static std::vector<QString> files = [] {
        std::vector<QString> out;
        const QDir dir(corpusDir());
        for (const QString& f : dir.entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(f));
            // Latin-1 turns each byte into one character, so a text's size() is also its file's
            // size in bytes, which the benchmarks add up for their throughput.
            if (file.open(QIODevice::ReadOnly))
                out.push_back(QString::fromLatin1(file.readAll()));
        }
        return out;
    }();
    return files;
}

// A message as the rich-text box writes it, grown to about `bytes`.
QString message(qint64 bytes)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\r\n"
                                 "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\deflang1033\\pard\\plain\\f0\\fs20 ");
    int n = 0;
    // Adds whole paragraphs until the size is reached, so the text ends less than one paragraph
    // over it, plus the closing brace, and no group is cut in half.
    while (rtf.size() < bytes) {
        rtf += QStringLiteral("Dear [FN], your score on {\\b test %1} was {\\cf1\\i 87%} \\endash  caf\\'e9 and "
                              "\\u8364? {\\f1\\fs24 see the notes} & <details>.\r\n\\par ")
                   .arg(++n);
    }
    return rtf + QStringLiteral("}");
}

void BM_RTFtoHTML_Corpus(benchmark::State& st)
{
    qint64 bytes = 0;
    for (auto _ : st)
        for (const QString& f : corpus()) {
            benchmark::DoNotOptimize(modRTF2HTML::RTFtoHTML(f, QString()));
            bytes += f.size();
        }
    st.SetBytesProcessed(bytes);
}

void BM_ReaderToDocument_Corpus(benchmark::State& st)
{
    qint64 bytes = 0;
    for (auto _ : st)
        for (const QString& f : corpus()) {
            // A new document for each text, so a reading never meets the content of the one
            // before. Making and destroying it is part of the measured time.
            QTextDocument d;
            rtf::readRtf(f, &d);
            benchmark::DoNotOptimize(d.characterCount());
            bytes += f.size();
        }
    st.SetBytesProcessed(bytes);
}

const QString& messageOf(qint64 bytes)
{
    // Both message benchmarks share one text per size. A std::map leaves its elements in place
    // when others are added, so references handed out earlier stay valid.
    static std::map<qint64, QString> cache;
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.emplace(bytes, message(bytes)).first;
    return it->second;
}

void BM_RTFtoHTML_Message(benchmark::State& st)
{
    // Fetched before the loop, which keeps the building of the text out of the timing.
    const QString& m = messageOf(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(modRTF2HTML::RTFtoHTML(m, QString()));
    st.SetBytesProcessed(st.iterations() * m.size());
}

void BM_ReaderToDocument_Message(benchmark::State& st)
{
    const QString& m = messageOf(st.range(0));
    for (auto _ : st) {
        QTextDocument d;
        rtf::readRtf(m, &d);
        benchmark::DoNotOptimize(d.characterCount());
    }
    st.SetBytesProcessed(st.iterations() * m.size());
}

BENCHMARK(BM_RTFtoHTML_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderToDocument_Corpus)->Unit(benchmark::kMillisecond);
// The sizes are 102,400, 1,048,576 and 5,242,880 characters. The reader's line below needs the
// same arguments, because main pairs the runs by name and the argument is part of the name.
BENCHMARK(BM_RTFtoHTML_Message)->Arg(100 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderToDocument_Message)->Arg(100 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratios can be printed after.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The time comes in the unit a benchmark was registered with, so the map holds
        // milliseconds only while the registrations above ask for them. A name reported twice
        // keeps its last time.
        for (const Run& r : runs)
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void libreOfficeBatch()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice: soffice not found\n");
        return;
    }
    QTemporaryDir dir;
    // A profile in the temporary folder keeps these runs apart from the user's own LibreOffice
    // profile and from an instance already open on it.
    QStringList args{QStringLiteral("-env:UserInstallation=")
                         + QString::fromLatin1(QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toEncoded()),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                     QStringLiteral("html"), QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out"))};
    const QDir c(corpusDir());
    const QStringList files = c.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        args << c.filePath(f);
    // One run to make the profile, then the timed one.
    QProcess warm;
    // The first seven arguments are the options up to and including the output folder; one corpus
    // file is enough to get the profile written.
    warm.start(soffice, QStringList(args.mid(0, 7)) << c.filePath(files.value(0)));
    warm.waitForFinished(300000);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(soffice, args);
    p.waitForFinished(600000);
    const double total = double(t.nsecsElapsed()) / 1e6;
    // The divisor is at least 1, so an empty corpus doesn't divide by zero.
    std::printf("LibreOffice batch of %lld corpus files: %.0f ms in all, %.1f ms per file (start-up included)\n",
                qlonglong(files.size()), total, total / std::max<qsizetype>(1, files.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is made, so it has to be set before that; the
    // benchmark then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder rec;
    benchmark::RunSpecifiedBenchmarks(&rec);
    std::printf("\nRTFtoHTML time / reader time (aim: at most 2):\n");
    for (const auto& [name, t] : rec.ms) {
        if (name.rfind("BM_RTFtoHTML_", 0) != 0)
            continue;
        // The prefix is 13 characters long, so "BM_RTFtoHTML_Message/102400" leaves
        // "Message/102400" and is looked up as "BM_ReaderToDocument_Message/102400". A run without
        // its partner, as when a filter left it out, prints no ratio.
        std::string other = "BM_ReaderToDocument_" + name.substr(13);
        auto it = rec.ms.find(other);
        if (it != rec.ms.end() && it->second > 0)
            std::printf("  %-32s %10.3f ms  reader %10.3f ms  ratio %.2f\n", name.substr(13).c_str(), t, it->second,
                        t / it->second);
    }
    if (qEnvironmentVariableIsEmpty("VTS_BENCH_NO_LIBREOFFICE"))
        libreOfficeBatch();
    benchmark::Shutdown();
    return 0;
}
