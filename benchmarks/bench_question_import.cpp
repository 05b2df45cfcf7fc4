// 5,000 questions from a comma-separated file through the question import window
// (read, fields tied, Finish into an empty section) and the editor's save, beside
// the same rows read from the file and stored by plain prepared INSERTs in one
// transaction; the ratio of the two is printed at the end. Each iteration starts
// from a test with one empty section (restored outside the timing).
//   VTS_BENCH_ENGINE=sqlite|postgresql|mariadb (servers: VTS_TEST_PG_* / VTS_TEST_MYSQL_*)
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/frmImportCustomTests.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "platform/Prompt.h"
#include "platform/db/DataFile.h"
#include "platform/ui/FlexGrid.h"
#include "schema/CreateDatabase.h"
#include "benchmarks/BenchTarget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Measures the question import window together with the editor's save, against reading the same
// file and inserting its rows directly. make creates the database, a class, a test with one empty
// section and the CSV file, and keeps them in a Setup that the benchmarks reach through g. Both
// benchmarks call reset off the clock, time one full pass and add it to the totals in Setup, from
// which main prints the ratio. The teardown in main runs in a fixed order: the model, the
// connections, then the server's database if there is one.
constexpr int kQuestions = 5000;
// kColumns, kFields and the records written in make go together by index, and BM_PlainInserts
// binds the columns by number. A column added or moved in one place has to change in the others.
const QStringList kColumns {QStringLiteral("Type"), QStringLiteral("Text"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                            QStringLiteral("A4"), QStringLiteral("Correct"), QStringLiteral("Points"), QStringLiteral("Subject")};
const QStringList kFields {QStringLiteral("Question Type"), QStringLiteral("Question Text"), QStringLiteral("Answer 1"),
                           QStringLiteral("Answer 2"),      QStringLiteral("Answer 3"),      QStringLiteral("Answer 4"),
                           QStringLiteral("Correct Answer"), QStringLiteral("Points"),       QStringLiteral("Subject")};

// Lives in main for the whole run. Members are destroyed from last to first, so the model goes
// before the seams it was given, and the folder with the files goes last.
struct Setup {
    QTemporaryDir dir {QDir::currentPath() + QStringLiteral("/bench-qimport-XXXXXX")};
    schema::Target target;
    CDAC_ADO_Params params;
    QString qtDriver;
    QString csv;
    int32_t test = 0, cls = 0, section = 0, uid = 0;
    std::unique_ptr<EditorSeams> seams;
    std::unique_ptr<VTSVL_VLModel> model;
    double importMs = 0, plainMs = 0;
    int importRuns = 0, plainRuns = 0;
};
// main sets this before the benchmarks run; plain, reset and the benchmark functions take the
// Setup from here.
Setup* g = nullptr;

// Usable only once StartUp has succeeded, because the session's pointer is dereferenced without a
// check.
VLDatabase& vldb() { return *Session().vldb(); }

// Returns false when ChooseTarget refuses the engine or the session does not start. Database
// errors can also leave it as a vb::VLError, which main catches.
bool make(Setup& s, const QString& which)
{
    schema::Target& t = s.target;
    // The process id in the name keeps two runs on one server out of each other's database.
    if (!bench::ChooseTarget(which, s.dir.path(), QStringLiteral("vts_bench_qimport_%1").arg(getpid()), t, s.params, s.qtDriver))
        return false;
    schema::CreateEmptyDatabase(t, QStringLiteral("bench-pw"));
    // StartUp takes no arguments, so the session must have its params before the call.
    Session().params = &s.params;
    if (!Session().StartUp())
        return false;
    // The admin's id is needed three times: for the current user, for the user lock and as the
    // owner of the test and section.
    s.uid = vldb().SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")).toInt();
    CurrentUser().InitFromDB(vldb(), s.uid);
    Session().curLock()->LockUser(s.uid);
    CDAC_ADO& db = vldb().Database();
    vldb().ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('BENCH')"));
    s.cls = vldb().SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BENCH'")).toInt();
    // One value fills four date columns through %2. The statement puts no quotes around it, so
    // EscapeDateDB has to return a complete literal for the engine in use.
    const QString d = db.EscapeDateDB(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    vldb().ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype, tst_ta_id, tst_def_score, tst_created, tst_modified, "
                                     "tst_active_from, tst_active_to) values ('Imported', 0, %1, 1, %2, %2, %2, %2)")
                          .arg(s.uid)
                          .arg(d));
    // The insert does not name an id, so it is read back by the name just stored.
    s.test = vldb().SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Imported'")).toInt();
    vldb().ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(s.test).arg(s.cls));
    vldb().ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_num, section_name, ta_id) values (%1, 1, 'All', %2)").arg(s.test).arg(s.uid));
    // The section just added is the newest, so it has the highest id as long as ids are given out
    // upwards.
    s.section = vldb().SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QString()).toInt();
    // The file: four answers, a correct answer, points and one of twenty subjects.
    QList<QList<QVariant>> records;
    QList<QVariant> names;
    for (const QString& c : kColumns)
        names << c;
    // The column names are the first record, which is why BM_PlainInserts starts at row 1.
    records << names;
    // The comma in the question text means that the field has to be quoted in the file, and both
    // readers must cope with that. q % 20 gives subjects 0 to 19, with 250 questions each.
    for (int q = 1; q <= kQuestions; ++q)
        records << QList<QVariant> {QStringLiteral("Multiple Choice"), QStringLiteral("Question %1, with a comma").arg(q),
                                    QStringLiteral("First %1").arg(q), QStringLiteral("Second"), QStringLiteral("Third"),
                                    QStringLiteral("Fourth"), QString::number(q % 4), QStringLiteral("1.5"),
                                    QStringLiteral("Subject %1").arg(q % 20)};
    s.csv = s.dir.filePath(QStringLiteral("questions.csv"));
    platform::db::WriteDataFile(s.csv, platform::db::DataFileType::Text, kColumns, records);
    s.seams = std::make_unique<EditorSeams>();
    s.model = std::make_unique<VTSVL_VLModel>(vldb(), *s.seams);
    return true;
}

// Opens its own connection on the first call and returns the same one afterwards, so the plain
// inserts do not pass through the session's database object.
QSqlDatabase plain()
{
    if (!QSqlDatabase::contains(QStringLiteral("plain"))) {
        QSqlDatabase d = QSqlDatabase::addDatabase(g->qtDriver, QStringLiteral("plain"));
        // SQLite needs only the file name; the servers also need an address and a login.
        if (g->target.engine == 1) {
            d.setDatabaseName(g->params.sDBName());
        } else {
            d.setHostName(g->target.host);
            d.setPort(g->target.port);
            d.setUserName(g->target.user);
            d.setPassword(g->target.password);
            d.setDatabaseName(g->target.database);
        }
        if (!d.open()) {
            std::fprintf(stderr, "plain connection: %s\n", qPrintable(d.lastError().text()));
            std::abort();
        }
    }
    return QSqlDatabase::database(QStringLiteral("plain"));
}

// Back to the empty section (outside the timing).
void reset()
{
    vldb().ExecuteSQL(QStringLiteral("delete from vl_questions where tst_id = %1").arg(g->test));
    // The file's subjects run from 'Subject 0' to 'Subject 19', so the pattern matches all twenty
    // and each pass starts without them.
    vldb().ExecuteSQL(QStringLiteral("delete from topics where topic_name like 'Subject %'"));
}

// Works the window by calling its handlers directly, without showing it: load the file, tie the
// columns, Next, Finish, then SaveTest on the model. A step that reports failure aborts the
// program, so its time never reaches the figures.
void BM_ImportAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        ResetEditorState();
        // Loaded after the delete, so the model starts from the empty section and not from the
        // questions of the previous pass.
        if (!g->model->loadExistingTest(g->test, g->cls, 0))
            std::abort();
        state.ResumeTiming();
        // A second clock beside the benchmark's own; it feeds importMs for the ratio.
        QElapsedTimer t;
        t.start();
        frmImportCustomTests w;
        if (!w.loadTestData(QStringLiteral("questions.csv"), g->csv, 1, *g->model->sectionGrid(-1)))
            std::abort();
        // lstFields_DblClick takes no arguments, so the grid column and the field must both be
        // selected before the call. c = 0 ties the first file column to Question Type, c = 8 the
        // ninth to Subject.
        for (int c = 0; c < kFields.size(); ++c) {
            w.MSFlexGrid1->setCol(frmImportCustomTests::kFirstFileCol + c);
            w.lstFields->setCurrentItem(w.lstFields->findItems(kFields[c], Qt::MatchExactly).value(0));
            w.lstFields_DblClick();
        }
        w.cmdNext_Click();
        if (!w.cmdFinish_Click())
            std::abort();
        g->model->setSave(true);
        if (!g->model->SaveTest())
            std::abort();
        // Nanoseconds to milliseconds. The window is destroyed later, at the end of the pass, so
        // importMs leaves that out.
        g->importMs += double(t.nsecsElapsed()) / 1e6;
        ++g->importRuns;
        state.PauseTiming();
        // Checked off the clock: a pass that stored any number other than 5,000 stops the program
        // instead of counting as a fast one.
        if (vldb().SelectSingletonField(QStringLiteral("count(*)"), QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1").arg(g->test)).toInt()
            != kQuestions)
            std::abort();
        state.ResumeTiming();
    }
    state.counters["questions"] = kQuestions;
}

void BM_PlainInserts(benchmark::State& state)
{
    // Fetched before the loop, so that opening the connection is not timed.
    QSqlDatabase d = plain();
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QFile f(g->csv);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        // Reading and parsing are timed here because the import window's time includes them too.
        const QList<QList<QVariant>> rows = platform::db::ReadCsvRecords(f.readAll());
        // One transaction lets the 5,000 rows share a single commit, and the statement is prepared
        // once for all of them.
        d.transaction();
        QSqlQuery q(d);
        // The addBindValue calls fill the eleven markers from left to right, so their order must
        // follow the column list. The answer count 4 and topic 0 are fixed, and the Subject column
        // is not stored.
        q.prepare(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_type, q_text, q_answer1, q_answer2, q_answer3, "
                                 "q_answer4, q_correct, q_points, q_numberofanswers, topic_id) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4, 0)"));
        // Row 0 holds the column names, so r also serves as the question number, 1 to 5,000.
        for (int r = 1; r < rows.size(); ++r) {
            const QList<QVariant>& row = rows[r];
            q.addBindValue(g->test);
            q.addBindValue(g->section);
            q.addBindValue(r);
            // Columns 0 to 6, Type to Correct, stand in the file in the same order as q_type to
            // q_correct in the statement.
            for (int c = 0; c < 7; ++c)
                q.addBindValue(row.value(c));
            // Points are read as text and bound as a number, '1.5' as 1.5.
            q.addBindValue(row.value(7).toDouble());
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                std::abort();
            }
        }
        // The commit belongs to the timed work, since the rows are only made permanent here.
        d.commit();
        g->plainMs += double(t.nsecsElapsed()) / 1e6;
        ++g->plainRuns;
    }
    state.counters["questions"] = kQuestions;
}

// Answers each prompt at once with button 1, accepted, so that no pass waits for a click.
class Quiet : public platform::PromptService {
public:
    platform::PromptReply ask(const platform::PromptRequest&) override
    {
        platform::PromptReply r;
        r.button = 1;
        r.accepted = true;
        return r;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform already set in the environment and otherwise takes offscreen. QApplication
    // reads the variable when it is constructed, so this comes first.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    bench::PrivateSettings home;
    QApplication app(argc, argv);
    Quiet quiet;   // the empty section's warning on load
    // The service is passed by address and must be in place before a test is loaded; it is taken
    // out again below while quiet still exists.
    platform::SetPromptService(&quiet);
    Setup setup;
    g = &setup;
    // Lower case lets PostgreSQL and postgresql choose the same engine.
    const QString which = qEnvironmentVariable("VTS_BENCH_ENGINE", QStringLiteral("sqlite")).toLower();
    try {
        if (!make(setup, which)) {
            std::fprintf(stderr, "the test server's variables are not set for %s, or the session did not start\n", qPrintable(which));
            return 1;
        }
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ImportAndSave5000", BM_ImportAndSave)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("PlainInserts5000", BM_PlainInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter can leave one benchmark out, and its zero count would then be a divisor. Totals of
    // 6,000 ms and 600 ms over three passes each give 2,000 ms, 200 ms and a ratio of 10.0.
    if (setup.importRuns && setup.plainRuns)
        std::printf("%s: import and save %.0f ms, plain INSERTs %.0f ms, ratio %.1f\n", qPrintable(which), setup.importMs / setup.importRuns,
                    setup.plainMs / setup.plainRuns, (setup.importMs / setup.importRuns) / (setup.plainMs / setup.plainRuns));
    // The model was built on the session's database, so it has to go before ReleaseSession.
    setup.model.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    ReleaseSession();
    platform::SetPromptService(nullptr);
    // Dropped only after both connections are closed, because PostgreSQL refuses to drop a
    // database that is in use. With SQLite the files go with the temporary folder.
    if (setup.target.engine != 1)
        schema::DropServerDatabase(setup.target);
    return 0;
}
