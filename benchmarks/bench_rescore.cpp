// Rescoring a test of 2,000 attempts of 50 answers in two sections, and filling its
// score list, through the test panel's routines and, beside them, the same work by
// plain prepared QSqlQuery in one transaction on a connection of its own (SQLite in
// a temporary folder). Counters: statements per iteration.
#include "MainMenu/CSession.h"
#include "MainMenu/TestPanelModel.h"
#include "benchmarks/StatementCounter.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modVLTests.h"
#include "platform/Prompt.h"
#include "schema/CreateDatabase.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kAttempts = 2000;
// Two sections of 25 questions for 2,000 attempts make 100,000 answer rows.
constexpr int kPerSection = 25;

// Held by pointer so that the folder is made in build(), and kept until static objects are
// destroyed after main, when the session has been released.
std::unique_ptr<QTemporaryDir> g_dir;
CDAC_ADO_Params g_params;
// Ids of the test, class and sections, set by build() and read by the benchmarks.
int32_t g_test = 0, g_class = 0;
QList<int32_t> g_sections;

// Every question answered Yes (or OK).
class Yes : public platform::PromptService {
public:
    // Does not look at the request: whatever is asked gets the same reply at once, so a benchmark
    // never waits for a person.
    platform::PromptReply ask(const platform::PromptRequest&) override
    {
        platform::PromptReply r;
        r.button = vb::vbYes;
        r.accepted = true;
        return r;
    }
    void setBusy(bool) override {}
};
Yes g_yes;

// Usable once StartUp() has succeeded in build().
VLDatabase& vldb() { return *Session().vldb(); }

// Creates the database, starts the session on it and fills it. The order matters: the session
// needs the parameters and the database, and the rows go in through the session's own connection.
void build()
{
    g_dir = std::make_unique<QTemporaryDir>();
    vts::local::keepSettingsIn(g_dir->path());
    schema::Target target;
    target.engine = 1;
    target.dataFolder = g_dir->path();
    vts::local::fileParams(g_dir->path(), g_params);
    schema::CreateEmptyDatabase(target, QStringLiteral("Bench-pw1"));
    Session().params = &g_params;
    if (!Session().StartUp())
        std::abort();
    VLDatabase& db = vldb();
    CDAC_ADO& ado = db.Database();
    // Held open until CommitTrans(1) below, so the whole fill is one transaction.
    ado.BeginTrans(1);
    db.ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('BIO')"));
    g_class = db.SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QString()).toInt();
    db.ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_passfailpercent) values ('Big', '50')"));
    g_test = db.SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QString()).toInt();
    for (int s = 1; s <= 2; ++s) {
        db.ExecuteSQL(QStringLiteral("insert into sections (tst_id, section_num, pass_fail_percent) values (%1, %2, '60')").arg(g_test).arg(s));
        // The highest id is that of the section just inserted; the questions and answers below
        // refer to it.
        g_sections << db.SelectSingletonField(QStringLiteral("max(section_id)"), QStringLiteral("sections"), QString()).toInt();
        // Question 1 of a section is an essay and the other 24 are multiple choice. Points run 1,
        // 2, 3 and repeat, which gives 49 for a section: eight rounds of 6, and 1 for the last
        // question. A wrong answer is set to -1; q = 1, 5, 9 and so on allow partial credit, and q
        // = 2, 7, 12 and so on count omitted answers.
        vts::local::insertRows(db, QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_type, q_points, q_inc_points, q_partial, "
                                                  "q_count_omit_inc) values "),
                               kPerSection, [&](int q) {
                                   return QStringLiteral("(%1, %2, %3, '%4', %5, -1, %6, %7)")
                                       .arg(g_test)
                                       .arg(g_sections.last())
                                       .arg(q + 1)
                                       .arg(q == 0 ? QStringLiteral("Essay") : QStringLiteral("Multiple Choice"))
                                       .arg(1 + q % 3)
                                       .arg(q % 4 == 1 ? 1 : 0)
                                       .arg(q % 5 == 2 ? 1 : 0);
                               });
    }
    db.ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype) values ('t', 'Taker', 'Test', 3)"));
    const int32_t ta = db.SelectSingletonField(QStringLiteral("max(ta_id)"), QStringLiteral("takers"), QString()).toInt();
    // All attempts belong to the one taker and are told apart by su_attempts, 1 to 2000.
    vts::local::insertRows(db, QStringLiteral("insert into summary (tst_id, cl_id, ta_id, su_attempts, su_datestarted) values "), kAttempts,
                           [&](int i) { return QStringLiteral("(%1, %2, %3, %4, '2026-03-09 09:30:00')").arg(g_test).arg(g_class).arg(ta).arg(i + 1); });
    // The rows below compute an attempt's id as first + i, which needs the su_id values to be
    // consecutive.
    const int32_t first = db.SelectSingletonField(QStringLiteral("min(su_id)"), QStringLiteral("summary"), QString()).toInt();
    for (int32_t section : g_sections) {
        // Scores start at zero; rescoring fills them in.
        vts::local::insertRows(db, QStringLiteral("insert into summary_section (su_id, section_id, su_s_lastscore, su_s_objective_score, su_s_q_bank_score) values "),
                               kAttempts, [&](int i) { return QStringLiteral("(%1, %2, 0, 0, 0)").arg(first + i).arg(section); });
        vts::local::insertRows(db, QStringLiteral("insert into detail (su_id, section_id, de_id, de_percent, de_score, de_answerrtf) values "),
                               kAttempts * kPerSection, [&](int k) {
                                   // Splits one running index into attempt and question: k = 27
                                   // gives i = 1 and q = 2, that is, answer 3 of the second
                                   // attempt.
                                   const int i = k / kPerSection, q = k % kPerSection;
                                   // A third of the answers are fully right and the others half
                                   // right; one in seven is NULL, meaning not answered. With i = 1
                                   // and q = 2 the sum is 3, so the answer is 'A' at 1.0; with i =
                                   // 3 and q = 4 the sum is 7, so it is NULL at 0.5.
                                   return QStringLiteral("(%1, %2, %3, %4, 0, %5)")
                                       .arg(first + i)
                                       .arg(section)
                                       .arg(q + 1)
                                       .arg((i + q) % 3 == 0 ? 1.0 : 0.5)
                                       .arg((i + q) % 7 == 0 ? QStringLiteral("NULL") : QStringLiteral("'A'"));
                               });
    }
    // The plain benchmarks read through a second connection, which cannot see these rows until
    // they are committed.
    ado.CommitTrans(1);
    platform::SetPromptService(&g_yes);
    bench::watchSqliteStatements();
}

// Opens the second connection on first use and hands the same one back later. The contains() test
// matters: addDatabase() with a known name would replace the open connection.
QSqlDatabase plain()
{
    const QString name = QStringLiteral("plain");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(g_dir->path() + QStringLiteral("/Veltora.MDB"));
    if (!db.open())
        std::abort();
    bench::watchSqliteStatements();
    return db;
}

// Ends the program on a failed statement, so that no timing is reported for work half done.
void check(QSqlQuery& q, bool ok)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::abort();
    }
}

void BM_Rescore(benchmark::State& state)
{
    // Read before the loop and subtracted after it, so the counter leaves out earlier statements;
    // dividing by the iterations gives the average for one rescore.
    const uint64_t before = bench::statementsRun();
    for (auto _ : state)
        if (!TestPanelModel::Rescore(vldb(), g_test, QStringLiteral("Big"), {}))
            std::abort();
    state.counters["statements"] = double(bench::statementsRun() - before) / double(state.iterations());
}

// The same work: each objective answer's score, each attempt section's scores and
// possible score, each section's and the test's total, each attempt's sums and the
// pass marks, in one transaction.
void BM_PlainRescore(benchmark::State& state)
{
    QSqlDatabase db = plain();
    // Taken after plain(), so opening the connection is not counted.
    const uint64_t before = bench::statementsRun();
    for (auto _ : state) {
        db.transaction();
        QSqlQuery upd(db);
        // Prepared once and run for 96,000 answers in an iteration: 24 objective questions, 2,000
        // attempts, two sections. Values must be added in the order of the placeholders.
        upd.prepare(QStringLiteral("update detail set de_score = ? where su_id = ? and section_id = ? and de_id = ?"));
        for (int32_t section : g_sections) {
            struct Rule {
                double points, wrong;
                bool partial, omit;
            };
            // Keyed by q_number, which de_id in the answer rows matches. Essays are left out by
            // the query.
            QHash<int, Rule> rules;
            QSqlQuery r(db);
            r.prepare(QStringLiteral("select q_number, q_points, q_inc_points, q_partial, q_count_omit_inc from vl_questions where q_type <> 'Essay' "
                                     "and tst_id = ? and section_id = ?"));
            r.addBindValue(g_test);
            r.addBindValue(section);
            check(r, r.exec());
            while (r.next())
                rules.insert(r.value(0).toInt(), {r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toBool(), r.value(4).toBool()});
            QSqlQuery d(db);
            // The answers carry no test id, so the join with summary limits them to this test.
            d.prepare(QStringLiteral("select detail.su_id, de_id, de_percent, de_answerrtf from detail, summary where detail.su_id = summary.su_id "
                                     "and summary.tst_id = ? and detail.section_id = ?"));
            d.addBindValue(g_test);
            d.addBindValue(section);
            check(d, d.exec());
            while (d.next()) {
                const auto rule = rules.constFind(d.value(1).toInt());
                // Essay answers find no rule here and keep the score they have.
                if (rule == rules.cend())
                    continue;
                // Uses the model's own scoring function, so the rule is not repeated here. The
                // last argument says whether the question was answered: a NULL answer reads as an
                // empty string and gives false.
                upd.addBindValue(TestPanelModel::AnswerScore(rule->points, rule->wrong, rule->partial, rule->omit, d.value(2).toDouble(),
                                                             !d.value(3).toString().isEmpty()));
                upd.addBindValue(d.value(0));
                upd.addBindValue(section);
                upd.addBindValue(d.value(1));
                check(upd, upd.exec());
            }
            QSqlQuery s(db);
            // Swaps the objective part of the score and keeps the rest. With a last score of 30,
            // an old objective score of 20 and a new sum of 24, the result is 30 - 20 + 24 = 34.
            // Both expressions see the row as it was before the update, so the subtraction uses
            // the old objective score. Where no objective answers exist the sum is NULL, and
            // coalesce falls back to the old value, leaving the score unchanged.
            s.prepare(QStringLiteral(
                "update summary_section set su_s_lastscore = su_s_lastscore - su_s_objective_score + coalesce((select sum(de_score) from detail, vl_questions "
                "where detail.su_id = summary_section.su_id and detail.section_id = summary_section.section_id and vl_questions.section_id = detail.section_id "
                "and vl_questions.q_number = detail.de_id and q_type <> 'Essay'), su_s_objective_score), su_s_objective_score = coalesce((select sum(de_score) "
                "from detail, vl_questions where detail.su_id = summary_section.su_id and detail.section_id = summary_section.section_id and "
                "vl_questions.section_id = detail.section_id and vl_questions.q_number = detail.de_id and q_type <> 'Essay'), su_s_objective_score), "
                "su_s_q_bank_score = (select sum(q_points) from vl_questions where section_id = ?) where section_id = ?"));
            s.addBindValue(section);
            s.addBindValue(section);
            check(s, s.exec());
            QSqlQuery t(db);
            // The possible total includes the essay's point, so it is 49 for the data built above.
            t.prepare(QStringLiteral("update sections set section_total = (select sum(q_points) from vl_questions where section_id = ?) where section_id = ?"));
            t.addBindValue(section);
            t.addBindValue(section);
            check(t, t.exec());
        }
        QSqlQuery sums(db);
        // Adds up the section rows, so it must wait until the loop has updated both sections. The
        // possible score of an attempt comes to 98.
        sums.prepare(QStringLiteral("update summary set su_lastscore = (select sum(su_s_lastscore) from summary_section where su_id = summary.su_id), "
                                    "su_objective_score = (select sum(su_s_objective_score) from summary_section where su_id = summary.su_id), "
                                    "su_q_bank_score = (select sum(su_s_q_bank_score) from summary_section where su_id = summary.su_id) where tst_id = ?"));
        sums.addBindValue(g_test);
        check(sums, sums.exec());
        QSqlQuery total(db);
        // Reads the section totals written in the loop, and so has to follow it.
        total.prepare(QStringLiteral("update tests set tst_total = (select sum(section_total) from sections where tst_id = ?) where tst_id = ?"));
        total.addBindValue(g_test);
        total.addBindValue(g_test);
        check(total, total.exec());
        // The pass marks, by the suite's rules.
        QSqlQuery marks(db);
        // One row per attempt and section, 4,000 in all, with the section's and the attempt's
        // scores side by side. It has to run after the sums, since the marks are judged on the new
        // scores.
        marks.prepare(QStringLiteral("select summary_section.su_id, summary_section.section_id, su_s_lastscore, su_s_q_bank_score, su_lastscore, su_q_bank_score "
                                     "from summary_section, summary where summary.su_id = summary_section.su_id and summary.tst_id = ?"));
        marks.addBindValue(g_test);
        check(marks, marks.exec());
        QSqlQuery sp(db), ap(db);
        sp.prepare(QStringLiteral("update summary_section set su_s_passed = ? where su_id = ? and section_id = ?"));
        ap.prepare(QStringLiteral("update summary set su_passed = ? where su_id = ?"));
        while (marks.next()) {
            // 60 here and 50 below repeat the pass percentages that build() stores for the
            // sections and the test; change them together.
            sp.addBindValue(modVLTests::IsSectionPassed(marks.value(2).toDouble(), marks.value(3).toDouble(), 60) ? 1 : 0);
            sp.addBindValue(marks.value(0));
            sp.addBindValue(marks.value(1));
            check(sp, sp.exec());
            // An attempt comes up once for each of its two sections, and both times the same mark
            // is written.
            ap.addBindValue(modVLTests::IsAttemptPassed(marks.value(4).toDouble(), marks.value(5).toDouble(), 50) ? 1 : 0);
            ap.addBindValue(marks.value(0));
            check(ap, ap.exec());
        }
        db.commit();
    }
    state.counters["statements"] = double(bench::statementsRun() - before) / double(state.iterations());
}

void BM_ScoreList(benchmark::State& state)
{
    const uint64_t before = bench::statementsRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(TestPanelModel::ScoreRows(vldb().Database(), g_test, g_class, true));
    state.counters["statements"] = double(bench::statementsRun() - before) / double(state.iterations());
}

// The same list by one joined query, with the 12 columns of each attempt copied out as strings, so
// the cost of reading the values is included.
void BM_PlainScoreList(benchmark::State& state)
{
    QSqlDatabase db = plain();
    const uint64_t before = bench::statementsRun();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select takers.ta_id, ta_last, ta_username, ta_first, su_lastscore, su_objective_score, su_datestarted, su_id, su_attempts, "
                                 "su_q_bank_score, su_corrupt, su_passed from summary, takers where summary.tst_id = ? and summary.cl_id = ? and "
                                 "takers.ta_id = summary.ta_id"));
        q.addBindValue(g_test);
        q.addBindValue(g_class);
        check(q, q.exec());
        QList<QStringList> rows;
        while (q.next()) {
            QStringList r;
            // 12 is the number of columns in the select above; change both together.
            for (int c = 0; c < 12; ++c)
                r << q.value(c).toString();
            rows << r;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["statements"] = double(bench::statementsRun() - before) / double(state.iterations());
}

// Three fixed iterations for the long rescoring runs; for the score lists the library chooses the
// number. Benchmarks run in the order registered, so in a full run the lists read rows that have
// already been rescored.
BENCHMARK(BM_Rescore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainRescore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScoreList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScoreList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Runs ahead of the benchmarks and outside their timing; they all rely on the ids and the
    // session it sets up.
    build();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The service is taken out and the session released while the application object still exists.
    platform::SetPromptService(nullptr);
    ReleaseSession();
    return 0;
}
