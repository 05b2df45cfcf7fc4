// The report engine on a class-scores report of 5,000 attempts: the rows read
// through the data layer's recordset and bound to the template's tables, laid
// out onto pages, and exported to PDF and to CSV, against the same rows read by
// plain QSqlQuery and written as CSV by a loop.
//
// VTS_BENCH_ENGINE=sqlite (default) or postgresql (the test server's
// VTS_TEST_PG_* variables; a database of the run's own, dropped at the end).
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportEngine.h"
#include "platform/VLError.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

using namespace platform::db;
using namespace platform::report;

namespace {

// With i % 10 picking the class in fill(), 5,000 rows make ten classes of 500 attempts.
constexpr int kAttempts = 5000;
// The report tables and the plain loop share this text so that they read the same rows. su_id
// breaks ties inside a class and fixes the row order. BM_PlainCsv relies on the column order too:
// it treats column 3 as the date.
const QString kQuery = QStringLiteral("select cl_name, ta_last, su_score, su_datestarted from summary order by cl_name, su_id");

// Where the run's data lives and how to reach it. The temporary folder holds the SQLite file and
// the exported files, and goes when the object is destroyed at the end of main.
struct Setup {
    bool postgres = false;
    QTemporaryDir dir;
    QString host, user, password, database;
    int port = 0;
    QString file() const { return dir.path() + QStringLiteral("/Veltora.MDB"); }
    QString connectionString() const
    {
        // The data layer gets a Jet-style string whose Data Source is the very file that qt()
        // opens with QSQLITE, so both sides work on one database.
        if (!postgres)
            return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=") + file() + u';';
        // The chained arg() calls fill the lowest numbers left: first %1 and %2, then the port as
        // %3, then %4 and %5. User and password go in together, so a "%5" inside the user name is
        // not replaced by the password.
        return QStringLiteral("Driver={PostgreSQL Legacy};DATABASE=%1;SERVER=%2;PORT=%3;UID=%4;PWD=%5;")
            .arg(database, host).arg(port).arg(user, password);
    }
    // Registers a connection under the given name and returns it unopened. Names must differ
    // between connections in use, since Qt replaces an existing one of the same name. The db
    // argument counts for PostgreSQL alone; SQLite takes file().
    QSqlDatabase qt(const QString& name, const QString& db) const
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (postgres) {
            d.setHostName(host);
            d.setPort(port);
            d.setUserName(user);
            d.setPassword(password);
            d.setDatabaseName(db);
        } else {
            d.setDatabaseName(file());
        }
        return d;
    }
};
Setup* g = nullptr;

bool exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

bool fill()
{
    bool ok = false;
    {
        // The inner block ends the connection handle and the query before removeDatabase() runs;
        // Qt warns about a connection still in use otherwise.
        QSqlDatabase db = g->qt(QStringLiteral("fill"), g->database);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return false;
        }
        // The chain stops at the first statement that fails, and ok then keeps the insert loop
        // from starting.
        ok = exec(db, QStringLiteral("create table summary (su_id integer primary key, cl_name varchar(50), ta_last varchar(50), "
                                     "su_score double precision, su_datestarted timestamp)"))
            && exec(db, QStringLiteral("create table admin (ad_institutioninfo varchar(255))"))
            && exec(db, QStringLiteral("insert into admin values ('Bench Institute')"));
        // One transaction for all inserts: outside it, SQLite would commit 5,000 times.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into summary values (?, ?, ?, ?, ?)"));
        for (int i = 1; ok && i <= kAttempts; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("Class %1").arg(i % 10));
            // The comma and the quotes force CSV quoting: attempt 7 is Taker 7, "Q" and has to be
            // written as "Taker 7, ""Q""".
            q.bindValue(2, QStringLiteral("Taker %1, \"Q\"").arg(i));
            q.bindValue(3, double(i % 101));
            // PostgreSQL gets a real timestamp, SQLite the same moment as text. Dates repeat after
            // 300 days: attempt 299 falls on 2026-10-27 and attempt 300 is back on 2026-01-01.
            q.bindValue(4, g->postgres ? QVariant(QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(9, 30)))
                                       : QVariant(QDate(2026, 1, 1).addDays(i % 300).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00")));
            ok = q.exec();
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// Opens the template and binds every table as the report program does: one
// recordset of the query per table that is not "admin".
struct Bound {
    // Members are destroyed in reverse order: the report, then the recordsets, then the connection
    // they were opened on. Keep this order.
    Connection conn;
    // A list, because its elements stay where they are as it grows; a vector could move recordsets
    // already given to a table.
    std::list<Recordset> sets;
    std::unique_ptr<Report> report;
    Bound()
    {
        conn.Open(g->connectionString());
        report = ReportApplication().OpenReport(QStringLiteral(VTS_SOURCE_DIR "/tests/platform/report/templates/engine_test.rpt"));
        report->DiscardSavedData();
        // Tables are numbered from 1, so the loop includes TableCount().
        for (int t = 1; t <= report->TableCount(); ++t) {
            Recordset& rs = sets.emplace_back();
            const QString name = report->Tables(t).Name();
            // The admin table made by fill() has no ad_params column, so the query adds it as a
            // constant. The "extra" table below gets one note per attempt, in the same order as
            // kQuery.
            if (name == u"admin")
                rs.Open(QStringLiteral("select admin.*, 'YYYNNY' as ad_params  from admin"), &conn);
            else if (name == u"extra")
                rs.Open(QStringLiteral("select ta_last as note from summary order by cl_name, su_id"), &conn, adOpenKeyset, adLockBatchOptimistic);
            else
                rs.Open(kQuery, &conn, adOpenKeyset, adLockBatchOptimistic);
            report->Tables(t).SetDataSource(rs, DataTagRecordset);
        }
        // The subreport's table gets its three column names and an empty list of rows.
        report->OpenSubreport(QStringLiteral("survey")).Tables(1).SetDataRows({QStringLiteral("ta_last"), QStringLiteral("answer"), QStringLiteral("totrecs")}, {});
    }
};

// The baseline: connecting, opening the template and running the queries. Subtract it from the
// other report timings to see what layout or export adds.
void BM_BindOnly(benchmark::State& state)
{
    for (auto _ : state) {
        Bound b;
        benchmark::DoNotOptimize(b.report.get());
    }
}

void BM_LayOut(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        Bound b;
        pages = int(b.report->rendering().pages.size());
    }
    state.counters["pages"] = pages;
}

// Builds a new Bound in each iteration, so binding is part of the time. The options must be set
// before Export(), and each run writes to the same path; the counters describe the last one.
void exportRun(benchmark::State& state, int format, const char* file)
{
    const QString path = g->dir.path() + u'/' + QLatin1String(file);
    int pages = 0;
    for (auto _ : state) {
        Bound b;
        b.report->setExportOption(QStringLiteral("DiskFileName"), path);
        b.report->setExportOption(QStringLiteral("DestinationType"), 1);
        b.report->setExportOption(QStringLiteral("FormatType"), format);
        b.report->Export(false);
        pages = int(b.report->rendering().pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFile(path).size());
}
void BM_Pdf(benchmark::State& state) { exportRun(state, FormatPdf, "report.pdf"); }
void BM_Csv(benchmark::State& state) { exportRun(state, FormatCsv, "report.csv"); }

// The plainest code doing the CSV: QSqlQuery and a loop.
void BM_PlainCsv(benchmark::State& state)
{
    const QString path = g->dir.path() + QStringLiteral("/plain.csv");
    {
        // Opened once, ahead of the timed loop, whereas the report benchmarks connect in each
        // iteration.
        QSqlDatabase db = g->qt(QStringLiteral("plain"), g->database);
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            // Forward-only reading spares Qt from caching rows already passed.
            q.setForwardOnly(true);
            q.exec(kQuery);
            QString out;
            while (q.next()) {
                for (int c = 0; c < 4; ++c) {
                    QString v = c == 3 ? q.value(c).toDateTime().toString(QStringLiteral("yyyy-MM-dd")) : q.value(c).toString();
                    // A value with a comma or a quote is wrapped in quotes and its own quotes are
                    // doubled.
                    if (v.contains(u',') || v.contains(u'"'))
                        v = u'"' + v.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
                    out += v;
                    out += c < 3 ? u',' : u'\n';
                }
            }
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(out.toUtf8());
        }
        state.counters["bytes"] = double(QFile(path).size());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Setup setup;
    g = &setup;
    const QString which = qEnvironmentVariable("VTS_BENCH_ENGINE", QStringLiteral("sqlite")).toLower();
    if (which == u"postgresql" || which == u"pg") {
        setup.postgres = true;
        setup.host = qEnvironmentVariable("VTS_TEST_PG_HOST");
        setup.port = qEnvironmentVariableIntValue("VTS_TEST_PG_PORT");
        setup.user = qEnvironmentVariable("VTS_TEST_PG_USER");
        setup.password = qEnvironmentVariable("VTS_TEST_PG_PASSWORD");
        if (setup.host.isEmpty()) {
            std::fprintf(stderr, "VTS_TEST_PG_HOST is not set: start the test servers (tests/support/test-databases) first\n");
            return 1;
        }
        // The process id keeps runs on one machine from sharing a database name.
        setup.database = QStringLiteral("vts_bench_report_%1").arg(getpid());
        // The new database cannot be connected to before it exists, so it is created from the
        // "postgres" one.
        QSqlDatabase admin = setup.qt(QStringLiteral("admin"), QStringLiteral("postgres"));
        if (!admin.open() || !exec(admin, QStringLiteral("create database ") + setup.database))
            return 1;
    }
    if (!fill())
        return 1;
    benchmark::RegisterBenchmark("Report5000/BindOnly", BM_BindOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report5000/LayOut", BM_LayOut)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report5000/ExportPdf", BM_Pdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report5000/ExportCsv", BM_Csv)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report5000/PlainQSqlQueryCsv", BM_PlainCsv)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    benchmark::Shutdown();
    if (setup.postgres) {
        // Fetches the connection registered above by its name. PostgreSQL refuses to drop a
        // database that is in use, so this runs from another one, after the benchmarks have closed
        // theirs.
        QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("admin"));
        exec(admin, QStringLiteral("drop database if exists ") + setup.database);
    }
    return 0;
}
