// 10,000 users into the large database (20,000 users already there): from a
// comma-separated file and from a BIFF8 workbook (the suite's writer) through the
// user import window (file read into the grid, columns tied to fields, Finish), the
// import's writer alone on the same records, and beside them the same rows by
// plain prepared INSERTs in one transaction on a connection of its own. The
// imported users are removed between iterations, outside the timing (one import
// runs untimed before all, to warm the database). At the end,
// each import's time over the plain inserts' time.
#include "MainMenu/UserImport.h"
#include "MainMenu/ui/frmImportUsers.h"
#include "benchmarks/LargeSuiteDatabase.h"
#include "platform/Prompt.h"
#include "platform/db/XlsWriter.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace benchdb;

constexpr int kImported = 10000;
const QStringList kFields{QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("ID1"),
                          QStringLiteral("Password"), QStringLiteral("E-mail")};

QList<QStringList> g_records;
QString g_csv, g_xls;
int32_t g_lastId = 0;

void makeFiles()
{
    QList<QList<QVariant>> cells{QList<QVariant>(kFields.cbegin(), kFields.cend())};
    QByteArray csv = kFields.join(u',').toUtf8() + "\r\n";
    for (int i = 0; i < kImported; ++i) {
        const QStringList r{QStringLiteral("imp%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("Lee-%1").arg(i), QStringLiteral("Ann"),
                            QStringLiteral("I%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("pw%1").arg(i),
                            QStringLiteral("imp%1@example.org").arg(i)};
        g_records << r;
        cells << QList<QVariant>(r.cbegin(), r.cend());
        csv += r.join(u',').toUtf8() + "\r\n";
    }
    g_csv = g_dir->path() + QStringLiteral("/users.csv");
    g_xls = g_dir->path() + QStringLiteral("/users.xls");
    QFile c(g_csv), x(g_xls);
    if (!c.open(QIODevice::WriteOnly) || !x.open(QIODevice::WriteOnly))
        std::abort();
    c.write(csv);
    x.write(platform::db::XlsWorkbook(QStringLiteral("Sheet1"), cells));
}

void removeImported()
{
    vldb().ExecuteSQL(QStringLiteral("delete from takers where ta_id > %1").arg(g_lastId));
}

void checkImported()
{
    if (vldb().Count(QStringLiteral("takers"), QStringLiteral("ta_id > %1").arg(g_lastId)) != kImported) {
        std::fprintf(stderr, "the import did not store every user\n");
        std::abort();
    }
}

// The window as the operator drives it.
void importThroughWindow(const QString& path, int type)
{
    frmImportUsers w;
    if (!w.loadTakerData(QFileInfo(path).fileName(), path, type))
        std::abort();
    for (int c = 0; c < kFields.size(); ++c) {
        w.grdRecords->setCol(c);
        const auto items = w.lstFields->findItems(kFields.at(c), Qt::MatchExactly);
        Q_EMIT w.lstFields->itemDoubleClicked(items.first());
    }
    w.cmdNext->click();
    w.cmdFinish->click();
}

template <class Op> void timeImport(benchmark::State& state, Op op)
{
    for (auto _ : state) {
        op();
        state.PauseTiming();
        checkImported();
        removeImported();
        state.ResumeTiming();
    }
    state.counters["rows"] = kImported;
}

void BM_ImportCsvThroughWindow(benchmark::State& state)
{
    timeImport(state, [] { importThroughWindow(g_csv, 1); });
}

void BM_ImportBiff8ThroughWindow(benchmark::State& state)
{
    timeImport(state, [] { importThroughWindow(g_xls, 3); });
}

void BM_ImportWriterAlone(benchmark::State& state)
{
    // each field's cell: First Name, Last Name, ID1, User Name, Password, E-mail
    QVector<int> byField(16, -1);
    byField[0] = 2;
    byField[1] = 1;
    byField[3] = 3;
    byField[11] = 0;
    byField[12] = 4;
    byField[13] = 5;
    const QList<UserImport::CustomField> custom = UserImport::CustomFields(vldb().Database());
    timeImport(state, [&] {
        const UserImport::Outcome out = UserImport::WriteRecords(vldb().Database(), g_records, byField, custom, UserImport::Options{});
        if (out.failed())
            std::abort();
    });
}

void BM_PlainPreparedInserts(benchmark::State& state)
{
    QSqlDatabase db = plainConnection();
    timeImport(state, [&] {
        if (!db.transaction())
            std::abort();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_id1, ta_password, ta_email, ta_resetpassword, "
                                 "ta_usertype, hier_id, ta_permissions) values (?, ?, ?, ?, ?, ?, ?, 3, 0, 'NNNNN')"));
        for (const QStringList& r : g_records) {
            q.addBindValue(r[0]);
            q.addBindValue(r[1]);
            q.addBindValue(r[2]);
            q.addBindValue(r[3]);
            q.addBindValue(QString::fromLatin1(QCryptographicHash::hash(r[4].toLatin1(), QCryptographicHash::Md5).toHex()));
            q.addBindValue(r[5]);
            q.addBindValue(0);   // False in every engine's Boolean column
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                std::abort();
            }
        }
        if (!db.commit())
            std::abort();
    });
}

BENCHMARK(BM_ImportCsvThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportBiff8ThroughWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportWriterAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPreparedInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

// Messages of the window are answered with their defaults, silently.
class QuietPrompts : public platform::PromptService {
public:
    platform::PromptReply ask(const platform::PromptRequest& request) override
    {
        platform::PromptReply r;
        r.button = vb::MsgBoxDefaultButton(request.style);
        return r;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    buildDatabase();
    QuietPrompts quiet;
    platform::SetPromptService(&quiet);
    makeFiles();
    g_lastId = vldb().SelectSingletonField(QStringLiteral("max(ta_id)"), QStringLiteral("takers"), QStringLiteral("1 = 1")).toInt();
    // One untimed import first: a fresh server database is slow on its first large insert.
    importThroughWindow(g_csv, 1);
    checkImported();
    removeImported();
    std::printf("engine %d; %d users imported into a database of %d users\n", g_target.engine, kImported, kUsers);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double plain = reporter.times["BM_PlainPreparedInserts/iterations:3"];
    for (const char* name : {"BM_ImportCsvThroughWindow/iterations:3", "BM_ImportBiff8ThroughWindow/iterations:3",
                             "BM_ImportWriterAlone/iterations:3"})
        if (plain > 0 && reporter.times.count(name))
            std::printf("%-42s %.2f x the plain inserts\n", name, reporter.times[name] / plain);
    platform::SetPromptService(nullptr);
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    ReleaseSession();
    if (g_target.engine != 1)
        schema::DropServerDatabase(g_target);
    return 0;
}
