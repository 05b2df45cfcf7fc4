// The print-template engine on a large test: BuildDocument of a test of N questions
// in 5 sections (answer key, the default template) and the document's page count,
// beside reading the finished document's RTF into a new rich-text model (the plainest
// work over the same text). Counters: pages and the document's characters.
//
// Runs on SQLite in a temporary folder; the registry and settings go there too.
#include "common/CDAC_ADO_Params.h"
#include "common/PrintEngine.h"
#include "common/VLDatabase.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/PrinterService.h"
#include "schema/CreateDatabase.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Times the building of a printable test document and, for comparison, the loading of the same
// document's RTF. main fills a SQLite database in a temporary folder; each BM_BuildDocument run
// then stores a new test there, has PrintEngine write it into a rich-text model, counts the pages
// and leaves the RTF in g_finished. BM_ReadFinishedRtf takes its input from that map, so the build
// for the same number of questions must come first. The globals are destroyed in reverse order,
// which lets the folder outlast the database.
std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
std::unique_ptr<VLDatabase> g_db;
std::map<int, QString> g_finished;   // questions -> the finished document's RTF

void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    // Both variables are set before the database is created, so that code reading them from then
    // on finds the temporary folder.
    qputenv("VTS_REGISTRY_DIR", (g_dir->path() + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("VTS_SETTINGS_DIR", (g_dir->path() + QStringLiteral("/settings")).toLocal8Bit());
    schema::Target t;
    t.engine = 1;
    t.dataFolder = g_dir->path();
    // The engine and folder are given twice, to the Target that creates the files and to the
    // params that open them, and the two must agree.
    g_params.setLDBType(1);
    g_params.setSPath(g_dir->path());
    g_params.setSDBName(g_dir->path() + QStringLiteral("/Veltora.MDB"));
    g_params.setSDBNameMedia(g_dir->path() + QStringLiteral("/Media.MDB"));
    g_params.setSDBNameQB(g_dir->path() + QStringLiteral("/QBank.MDB"));
    g_params.setSDBNameEssay(g_dir->path() + QStringLiteral("/Essay.MDB"));
    schema::CreateEmptyDatabase(t, QStringLiteral("Bench-pw1"));
    // VLDatabase gets the address of g_params, so the params are filled in first and have to live
    // as long as g_db.
    g_db = std::make_unique<VLDatabase>(&g_params);
    g_db->ExecuteSQL(QStringLiteral("insert into classes (cl_id, cl_code, cl_desc) values (1, 'CHEM1', 'Chemistry')"));
}

// Test `tests` holds n questions in 5 sections of n / 5.
int32_t makeTest(int n)
{
    // Counts on across calls, because all tests stay in one database and each needs an id of its
    // own.
    static int32_t next = 1;
    const int32_t test = next++;
    CDAC_ADO& ado = g_db->Database();
    // One transaction holds all the inserts, 1,006 of them for n = 1000. Without it SQLite would
    // commit after each statement.
    ado.BeginTrans(1);
    g_db->ExecuteSQL(QStringLiteral("insert into tests (tst_id, tst_name, tst_bank) values (%1, 'Bench %2', 'FALSE')").arg(test).arg(n));
    for (int s = 1; s <= 5; ++s) {
        // Test 1 gets sections 11 to 15 and test 2 gets 21 to 25, so the ids of two tests do not
        // meet.
        const int32_t section = test * 10 + s;
        g_db->ExecuteSQL(QStringLiteral("insert into sections (section_id, section_num, tst_id, section_name, section_bank) "
                                        "values (%1, %2, %3, 'Section %2', 'false')")
                             .arg(section)
                             .arg(s)
                             .arg(test));
        // Integer division: n = 100 gives 20 questions a section, and an n that is not a multiple
        // of 5 loses the remainder. q starts again at 1 in each section.
        for (int q = 1; q <= n / 5; ++q)
            g_db->ExecuteSQL(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_type, q_text, q_textrtf, q_points, "
                                            "q_numberofanswers, q_correct, q_answer1, q_answer2, q_answer3, q_answer4, q_referencetext) "
                                            "values (%1, %2, %3, 'Multiple Choice', 'Which one?', 'Which of these is question %1 about?', 1, 4, "
                                            "'2', 'first answer', 'second answer', 'third answer', 'fourth answer', 'Chapter %1')")
                                 .arg(q)
                                 .arg(test)
                                 .arg(section));
    }
    ado.CommitTrans(1);
    return test;
}

int pageCount(rtf::RichTextModel& box)
{
    QPrinter& printer = platform::ui::Printer::instance().qprinter();
    QImage page(10, 10, QImage::Format_RGB32);
    // The text area is 10,800 by 14,400, which leaves 720 free on each side of the page passed
    // below.
    const QRect text(720, 720, 12240 - 1440, 15840 - 1440);
    int pages = 0, from = 0;
    const int len = box.length();
    while (true) {
        // Counted before formatting, so even an empty document has one page.
        ++pages;
        QPainter painter(&page);
        const int next = box.FormatRange(nullptr, &printer, from, -1, text, QRect(0, 0, 12240, 15840), false);
        // FormatRange returns where the next page starts: with 5,000 characters and returns of
        // 2,100, 4,300 and 5,000 the count is 3. A return that does not move past from also ends
        // the loop, which would otherwise repeat the same page for ever.
        if (next >= len || next <= from)
            break;
        from = next;
    }
    box.FormatRangeDone();
    return pages;
}

void BM_BuildDocument(benchmark::State& state)
{
    const int n = int(state.range(0));
    // The test is stored before the loop, so its inserts are not timed.
    const int32_t test = makeTest(n);
    int pages = 0;
    long chars = 0;
    for (auto _ : state) {
        // A new model for each pass, so that none starts from the document built before it.
        rtf::RichTextModel box;
        box.setText(QStringLiteral("[T_TMP]"));
        PrintEngine engine(*g_db, box);
        engine.testNumber = 99;
        if (!engine.BuildDocument(test, 1, -1, -1, 2))
            state.SkipWithError("BuildDocument failed");
        // The page count and the RTF export below are inside the loop and so part of the measured
        // time.
        pages = pageCount(box);
        chars = box.length();
        g_finished[n] = box.TextRTF();
    }
    state.counters["pages"] = pages;
    state.counters["chars"] = double(chars);
}
// Benchmarks run in the order of registration, so this has to stay above BM_ReadFinishedRtf and
// cover the same sizes.
BENCHMARK(BM_BuildDocument)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadFinishedRtf(benchmark::State& state)
{
    const int n = int(state.range(0));
    // For a size that was not built, as when a filter leaves BM_BuildDocument out, operator[] adds
    // an empty string and the loop loads that.
    const QString rtf = g_finished[n];
    for (auto _ : state) {
        rtf::RichTextModel box;
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.length());
    }
    state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadFinishedRtf)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is constructed, so this must come
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    // Closes the database while the QApplication still exists; the folder is removed later, with
    // the globals.
    g_db.reset();
    return 0;
}
