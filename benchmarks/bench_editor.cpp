// The question editor on SQLite with a test of 500 questions in 5 sections, each
// with a rich question text and ten rich answers: loading it, a first save storing
// every row as new, a second save without changes; beside each the same rows read,
// inserted or updated by key with plain QSqlQuery in one transaction. The rich-to-
// plain conversions of the load are measured alone too, and the load in the editor
// window with its controls. Counter: statements run
// (counted by SQLite's statement trace on every connection of the process).
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/frmVL.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RtfReader.h"
#include "schema/CreateDatabase.h"
#include "benchmarks/StatementCounter.h"

#include <QTextDocument>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Together they give 500 questions. BM_PlainInsert also derives a row's section from kPerSection,
// so all sections must hold the same number of questions.
constexpr int kSections = 5;
constexpr int kPerSection = 100;

std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
schema::Target g_target;
// Keys looked up by buildDatabase(): g_test is the filled test that gets loaded and rewritten,
// g_copy the one whose rows the insert benchmarks delete and store anew.
int32_t g_test = 0, g_copy = 0, g_class = 0, g_uid = 0;
// g_model is built on *g_seams and on the session's database, so it has to go before both: the
// declaration order covers the first, the reset in main() the second.
std::unique_ptr<EditorSeams> g_seams;
std::unique_ptr<VTSVL_VLModel> g_model;

// Dereferences the session's pointer without a check, so it may be called only between a
// successful StartUp() and ReleaseSession().
VLDatabase& vldb() { return *Session().vldb(); }

// The text goes into the RTF unescaped, so callers must pass none with braces or backslashes. Of
// two spaces after a control word the first only ends the word and the second is text: "Answer 3"
// reads as "Answer 3 bold and blue words."
QString richText(const QString& text)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                          "\\pard\\f0\\fs24 %1 \\b bold\\b0  and \\cf1 blue\\cf0  words.\\par}")
        .arg(text);
}

// Fills the globals used by the benchmarks, so it must run once before any of them. The parameters
// and the empty database come before StartUp(), and the inserts need the session that StartUp()
// opens.
void buildDatabase()
{
    g_dir = std::make_unique<QTemporaryDir>();
    qputenv("VTS_REGISTRY_DIR", (g_dir->path() + QStringLiteral("/registry")).toLocal8Bit());
    qputenv("VTS_SETTINGS_DIR", (g_dir->path() + QStringLiteral("/settings")).toLocal8Bit());
    g_target.engine = 1;
    g_target.dataFolder = g_dir->path();
    g_params.setLDBType(1);
    g_params.setSPath(g_dir->path());
    g_params.setSDBName(g_dir->path() + QStringLiteral("/Veltora.MDB"));
    g_params.setSDBNameMedia(g_dir->path() + QStringLiteral("/Media.MDB"));
    g_params.setSDBNameQB(g_dir->path() + QStringLiteral("/QBank.MDB"));
    g_params.setSDBNameEssay(g_dir->path() + QStringLiteral("/Essay.MDB"));
    schema::CreateEmptyDatabase(g_target, QStringLiteral("Bench-pw1"));
    Session().params = &g_params;
    if (!Session().StartUp())
        std::abort();
    g_uid = vldb().SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt();
    CurrentUser().InitFromDB(vldb(), g_uid);
    Session().curLock()->LockUser(g_uid);
    CDAC_ADO& db = vldb().Database();
    vldb().ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('BENCH')"));
    g_class = vldb().SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BENCH'")).toInt();
    const QString d = db.EscapeDateDB(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    for (const char* name : {"Big", "Copy"}) {
        // Each arg() call replaces the lowest marker left wherever it occurs, so the one date
        // fills all four %3 places: created, modified, active from and active to.
        vldb().ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype, tst_ta_id, tst_def_score, tst_created, tst_modified, "
                                         "tst_active_from, tst_active_to) values ('%1', 0, %2, 1, %3, %3, %3, %3)")
                              .arg(QLatin1String(name))
                              .arg(g_uid)
                              .arg(d));
    }
    g_test = vldb().SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Big'")).toInt();
    g_copy = vldb().SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Copy'")).toInt();
    for (int32_t t : {g_test, g_copy})
        vldb().ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(t).arg(g_class));
    // One transaction spans all the section and question inserts; in SQLite each insert would
    // otherwise be a commit of its own and the setup far slower.
    db.BeginTrans(1);
    const QString yes = db.EscapeBoolDB(true, true), no = db.EscapeBoolDB(false, true);
    for (int s = 1; s <= kSections; ++s) {
        vldb().ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_num, section_name, ta_id) values (%1, %2, 'Part %2', %3)")
                              .arg(g_test)
                              .arg(s)
                              .arg(g_uid));
        // The highest key is taken to be the section just inserted, which holds while keys ascend
        // and nothing else adds sections in between.
        const int sid = vldb().SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QString()).toInt();
        for (int q = 1; q <= kPerSection; ++q) {
            QString cols = QStringLiteral("tst_id, section_id, q_number, q_type, q_text, q_textrtf, q_points, q_correct, q_numberofanswers, "
                                          "q_random, q_partial, q_spec_ans_score, q_count_omit_inc, q_inc_points, pic_id, fb_media_id, "
                                          "topic_id, q_referencetext, q_feedback, fb_label, fb_url, q_notes, media_opts");
            // The values must stay in the order of the column list above. The last call fills two
            // markers: %6 with true for q_random, %7 with false for q_partial, q_spec_ans_score
            // and q_count_omit_inc.
            QString vals = QStringLiteral("%1, %2, %3, 'Multiple Choice', 'Question %3 of part %4', '%5', 1, '2', 10, %6, %7, %7, %7, 0, 0, "
                                          "0, 0, 'ref', 'fb', 'label', 'url', 'notes', ''")
                               .arg(g_test)
                               .arg(sid)
                               .arg(q)
                               .arg(s)
                               .arg(db.EscapeSQL(richText(QStringLiteral("Question %1").arg(q))))
                               .arg(yes, no);
            // Columns and values grow in step, so each answer's text and points land in their own
            // columns: a = 3 adds q_answer3 and q_ans3_points with the rich "Answer 3" and 0.
            for (int a = 1; a <= 10; ++a) {
                cols += QStringLiteral(", q_answer%1, q_ans%1_points").arg(a);
                vals += QStringLiteral(", '%1', 0").arg(db.EscapeSQL(richText(QStringLiteral("Answer %1").arg(a))));
            }
            // Both parts go in through a single arg() call, so a percent sign followed by a digit
            // inside the column list could not be taken for the second marker.
            vldb().ExecuteSQL(QStringLiteral("insert into vl_questions (%1) values (%2)").arg(cols, vals));
        }
    }
    db.CommitTrans(1);
    g_seams = std::make_unique<EditorSeams>();
    g_model = std::make_unique<VTSVL_VLModel>(vldb(), *g_seams);
    // The inserts above need no subtracting later: each benchmark reports the difference between
    // two readings of the counter.
    bench::watchSqliteStatements();
}

// Opens a second connection to the same database file on the first call and hands out that one
// afterwards. Callers fetch it before their timed loop, so opening it is not measured.
QSqlDatabase plain()
{
    static bool made = false;
    if (!made) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        d.setDatabaseName(g_dir->path() + QStringLiteral("/Veltora.MDB"));
        d.open();
        QSqlQuery q(d);
        // An attachment belongs to one connection only, so this one needs its own.
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS media").arg(g_dir->path() + QStringLiteral("/Media.MDB")));
        made = true;
        // Called again because this connection was opened after the call in buildDatabase(); its
        // statements have to be counted too.
        bench::watchSqliteStatements();
    }
    return QSqlDatabase::database(QStringLiteral("plain"));
}

// The order is a contract: insertSql(), the update statement and the value rows all walk this
// list, so value f belongs to marker f. tst_id and q_id are left out because they are bound
// separately, before and after these 44 columns.
const char* const kQuestionCols[] = {
    "q_text", "q_textrtf", "q_type", "q_points", "q_number", "q_correct", "q_random", "q_partial", "q_answer1", "q_answer2",
    "q_answer3", "q_answer4", "q_answer5", "q_answer6", "q_answer7", "q_answer8", "q_answer9", "q_answer10", "pic_id",
    "q_numberofanswers", "q_pictureposition", "q_pictureminimized", "q_referencetext", "topic_id", "q_feedback",
    "q_spec_ans_score", "q_ans1_points", "q_ans2_points", "q_ans3_points", "q_ans4_points", "q_ans5_points", "q_ans6_points",
    "q_ans7_points", "q_ans8_points", "q_ans9_points", "q_ans10_points", "q_inc_points", "q_count_omit_inc", "fb_label",
    "section_id", "fb_media_id", "fb_url", "q_notes", "media_opts"};

// Fills the shared g_model from g_test. A failed load ends the process, so that no time is
// reported for work that was not done.
void load()
{
    if (!g_model->loadExistingTest(g_test, g_class, 0))
        std::abort();
}

void BM_EditorLoad(benchmark::State& state)
{
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = bench::statementsRun();
        load();
        // Assigned, not added up: the counter shows the statements of the last iteration, not a
        // sum over all of them.
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

// The same test opened in the editor window: the model's load and the window's
// controls following it (grid views, tab strip, bar tools), window shown offscreen.
void BM_WindowLoad(benchmark::State& state)
{
    frmVL& w = frmVL::load();
    w.resize(1200, 860);
    w.show();
    for (auto _ : state) {
        if (!w.VTSVL_VL1->loadExistingTest(g_test, g_class, 0))
            std::abort();
        // Handles the events the load has queued, such as repaints, inside the iteration that
        // caused them.
        QCoreApplication::processEvents();
    }
    w.hide();
    // The window behind the reference is freed here, so w must not be used after this.
    delete &w;
}

void BM_PlainLoad(benchmark::State& state)
{
    QSqlDatabase d = plain();
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = bench::statementsRun();
        // One query for the sections and one for each of them: 1 + 5 = 6 queries per load. The
        // outer query stays open while the inner ones run, hence a QSqlQuery object for each.
        QSqlQuery sections(d);
        sections.exec(QStringLiteral("select section_id, section_name from sections where tst_id = %1 order by section_num").arg(g_test));
        while (sections.next()) {
            QSqlQuery q(d);
            // The left join keeps questions whose topic_id has no match in topics; the rows made
            // here carry topic_id 0.
            q.exec(QStringLiteral("SELECT vl_questions.*, topics.topic_name FROM vl_questions LEFT JOIN topics ON vl_questions.topic_id "
                                  "= topics.topic_id WHERE section_id = %1 ORDER BY q_number")
                       .arg(sections.value(0).toInt()));
            const int fields = q.record().count();
            // Every field is fetched, and DoNotOptimize keeps the compiler from dropping reads
            // whose result is not used.
            while (q.next())
                for (int f = 0; f < fields; ++f)
                    benchmark::DoNotOptimize(q.value(f));
        }
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

// What the load spends turning rich texts into plain ones: question and ten answers per row.
void BM_LoadRichToPlain(benchmark::State& state)
{
    // 5 x 100 x 11 = 5,500 texts, made before the timing starts. Only 11 of them differ, "Answer
    // 0" to "Answer 10", each occurring 500 times.
    QStringList texts;
    for (int q = 0; q < kSections * kPerSection; ++q)
        for (int a = 0; a <= 10; ++a)
            texts << richText(QStringLiteral("Answer %1").arg(a));
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(g_model->plainOf(t));
}

// The reader alone filling one document per text, for comparison.
void BM_ReaderOnly(benchmark::State& state)
{
    QStringList texts;
    for (int q = 0; q < kSections * kPerSection; ++q)
        for (int a = 0; a <= 10; ++a)
            texts << richText(QStringLiteral("Answer %1").arg(a));
    QTextDocument doc;
    for (auto _ : state)
        for (const QString& t : texts) {
            // The one document is reused, so it is emptied before each text.
            doc.clear();
            rtf::readRtf(t, &doc);
            benchmark::DoNotOptimize(doc.toPlainText());
        }
}

// The grids of the big test stored under the copy as new rows, its old rows removed first.
void prepareFirstSave()
{
    vldb().ExecuteSQL(QStringLiteral("delete from vl_questions where tst_id = %1").arg(g_copy));
    vldb().ExecuteSQL(QStringLiteral("delete from sections where tst_id = %1").arg(g_copy));
    load();
    // Changed only after the load, which was asked for g_test: the grids keep that test's rows
    // while the current id and the lock name the copy.
    CurrentTest().ID = g_copy;
    Session().curLock()->LockTest(g_uid, 3, g_copy);
    for (int p = 1; p <= g_model->sectionCount(); ++p) {
        platform::GridModel& g = *g_model->sectionGrid(p);
        // Runs from 1, leaving out row 0. The zeros here and in the section's ID have to be set
        // before every save, because load() has just brought in rows that are already stored.
        for (int r = 1; r < g.Rows(); ++r)
            g.setTextMatrix(r, 24, QStringLiteral("0"));
        g_model->sectionAt(p)->ID = 0;
    }
}

void BM_EditorFirstSave(benchmark::State& state)
{
    uint64_t statements = 0;
    for (auto _ : state) {
        // The reset is needed in each iteration, since the save before it has filled the copy. It
        // runs with the timer stopped and before the counter is read, so neither figure includes
        // it.
        state.PauseTiming();
        prepareFirstSave();
        state.ResumeTiming();
        const uint64_t before = bench::statementsRun();
        if (!g_model->SaveTest())
            std::abort();
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

// Yields 45 markers: the first for tst_id, then one for each of the 44 columns in list order.
QString insertSql()
{
    QStringList cols, marks;
    for (const char* c : kQuestionCols) {
        cols << QString::fromLatin1(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into vl_questions (tst_id, %1) values (?, %2)").arg(cols.join(u','), marks.join(u','));
}

void BM_PlainInsert(benchmark::State& state)
{
    QSqlDatabase d = plain();
    uint64_t statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery(d).exec(QStringLiteral("delete from vl_questions where tst_id = %1").arg(g_copy));
        QSqlQuery(d).exec(QStringLiteral("delete from sections where tst_id = %1").arg(g_copy));
        // The rows to write, as the grids hold them.
        QVector<QVariantList> rows;
        // The source rows are copied into memory while the timer is stopped, so that only the
        // writing is measured.
        QSqlQuery src(d);
        src.exec(QStringLiteral("select * from vl_questions where tst_id = %1").arg(g_test));
        while (src.next()) {
            QVariantList row;
            for (const char* c : kQuestionCols)
                row << src.value(QString::fromLatin1(c));
            rows << row;
        }
        state.ResumeTiming();
        const uint64_t before = bench::statementsRun();
        // Sections and questions share one transaction, and its commit falls inside the timing.
        d.transaction();
        QSqlQuery sec(d);
        sec.prepare(QStringLiteral("insert into sections (tst_id, section_num, section_name, ta_id) values (?, ?, ?, ?)"));
        QHash<qlonglong, QVariant> newSection;
        for (int s = 1; s <= kSections; ++s) {
            sec.addBindValue(g_copy);
            sec.addBindValue(s);
            sec.addBindValue(QStringLiteral("Part %1").arg(s));
            sec.addBindValue(g_uid);
            sec.exec();
            // The new key is read straight after its insert, because the next one replaces it. The
            // map leads from section number 1 to 5 to the key in the database.
            newSection.insert(s, sec.lastInsertId());
        }
        QSqlQuery ins(d);
        ins.prepare(insertSql());
        // Found by name, so the column list may be reordered; at present it is 39. Were the name
        // gone from the list, the result would be 44, which f never reaches, and the old section
        // keys would be written without any error.
        const int sectionField = int(std::find_if(std::begin(kQuestionCols), std::end(kQuestionCols),
                                                  [](const char* c) { return qstrcmp(c, "section_id") == 0; }) -
                                     std::begin(kQuestionCols));
        for (int i = 0; i < rows.size(); ++i) {
            ins.addBindValue(g_copy);
            // Integer division turns the row index into a section number: rows 0 to 99 give 1, row
            // 250 gives 1 + 2 = 3. All other columns keep the value read from the source.
            for (int f = 0; f < rows[i].size(); ++f)
                ins.addBindValue(f == sectionField ? newSection.value(1 + i / kPerSection) : rows[i][f]);
            ins.exec();
        }
        d.commit();
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

void BM_EditorSecondSave(benchmark::State& state)
{
    // Needed because BM_EditorFirstSave leaves the model holding rows saved under the copy. One
    // load before the loop is enough, as nothing is edited between the saves.
    load();
    uint64_t statements = 0;
    for (auto _ : state) {
        const uint64_t before = bench::statementsRun();
        if (!g_model->SaveTest())
            std::abort();
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

void BM_PlainUpdateByKey(benchmark::State& state)
{
    QSqlDatabase d = plain();
    QStringList sets;
    for (const char* c : kQuestionCols)
        sets << QString::fromLatin1(c) + QStringLiteral(" = ?");
    QVector<QVariantList> rows;
    // Runs parallel to rows: keys[i] is the q_id of rows[i].
    QVector<qlonglong> keys;
    QSqlQuery src(d);
    src.exec(QStringLiteral("select * from vl_questions where tst_id = %1").arg(g_test));
    while (src.next()) {
        QVariantList row;
        for (const char* c : kQuestionCols)
            row << src.value(QString::fromLatin1(c));
        rows << row;
        keys << src.value(QStringLiteral("q_id")).toLongLong();
    }
    uint64_t statements = 0;
    // The same values are written back each time, so no reset is needed between iterations: 5
    // section updates and 500 question updates, all in one transaction.
    for (auto _ : state) {
        const uint64_t before = bench::statementsRun();
        d.transaction();
        QSqlQuery sec(d);
        sec.prepare(QStringLiteral("update sections set section_num = ?, section_total = ? where tst_id = ? and section_num = ?"));
        for (int s = 1; s <= kSections; ++s) {
            sec.addBindValue(s);
            sec.addBindValue(double(kPerSection));
            sec.addBindValue(g_test);
            sec.addBindValue(s);
            sec.exec();
        }
        QSqlQuery up(d);
        up.prepare(QStringLiteral("update vl_questions set %1 where q_id = ?").arg(sets.join(u',')));
        for (int i = 0; i < rows.size(); ++i) {
            for (const QVariant& v : rows[i])
                up.addBindValue(v);
            // Bound last, since the key's marker stands in the where clause behind the 44
            // assignments.
            up.addBindValue(keys[i]);
            up.exec();
        }
        d.commit();
        statements = bench::statementsRun() - before;
    }
    state.counters["statements"] = double(statements);
}

// Benchmarks run in the order registered here. A fixed count limits the slow ones; BM_PlainLoad
// has none, so the library chooses how often it runs.
BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRichToPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReaderOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorFirstSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorSecondSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainUpdateByKey)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; offscreen lets
    // the window benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The model was built on the session's database, so it is destroyed before the session is
    // released.
    g_model.reset();
    ReleaseSession();
    return 0;
}
