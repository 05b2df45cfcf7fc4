// The two hot paths of the data layer, through the recordset stand-in and
// through plain prepared QSqlQuery on the same SQLite file: adding one
// detail-shaped row and updating it by its key (as an attempt writes its answers),
// and reading 10,000 rows.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace platform::db;

namespace {

const char* kDetail =
    "CREATE TABLE detail (de_id INTEGER NOT NULL, su_id INTEGER NOT NULL, section_id INTEGER NOT NULL, de_percent DOUBLE, "
    "de_score DOUBLE, de_answer VARCHAR(255) COLLATE NOCASE, de_answerrtf TEXT COLLATE NOCASE, de_answer_order VARCHAR(50), "
    "de_timespent INTEGER, de_timesanswered INTEGER, de_question_order INTEGER, de_qid INTEGER, de_bookmark BOOLEAN, "
    "PRIMARY KEY (de_id, su_id, section_id))";

const char* kColumns[] = {"de_id", "su_id", "section_id", "de_percent", "de_score", "de_answer", "de_answerrtf",
                          "de_answer_order", "de_timespent", "de_timesanswered", "de_question_order", "de_qid", "de_bookmark"};

struct Folder {
    QTemporaryDir dir;
    QString file() const { return dir.path() + QStringLiteral("/Veltora.MDB"); }
    QString jet() const { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=") + file() + u';'; }
};

void plainExec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
}

// A fresh file with the table, and optionally n rows.
std::unique_ptr<Folder> makeFolder(int rows)
{
    auto f = std::make_unique<Folder>();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
        db.setDatabaseName(f->file());
        db.open();
        plainExec(db, QLatin1String(kDetail));
        plainExec(db, QStringLiteral("BEGIN"));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO detail VALUES (?, 1, 1, 0.5, 2.0, 'answer text', '{\\rtf1 answer}', '1,2,3,4', 12, 1, ?, ?, 1)"));
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i);
            q.bindValue(2, 1000 + i);
            q.exec();
        }
        plainExec(db, QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
    return f;
}

QString keyedSelect(int id)
{
    return QStringLiteral("SELECT * FROM detail WHERE de_id = %1 AND su_id = 7 and section_id = 1").arg(id);
}

// One answer written twice, as the question window does: added, then updated by key.
void BM_DetailAddUpdate_StandIn(benchmark::State& state)
{
    auto folder = makeFolder(0);
    Connection conn;
    conn.Open(folder->jet());
    conn.BeginTrans();
    int id = 0;
    for (auto _ : state) {
        ++id;
        for (int pass = 0; pass < 2; ++pass) {
            Recordset rs;
            rs.Open(keyedSelect(id), &conn, adOpenKeyset, adLockOptimistic);
            if (rs.Eof()) {
                rs.AddNew();
                rs[QStringLiteral("de_id")] = id;
                rs[QStringLiteral("su_id")] = 7;
            }
            rs[QStringLiteral("de_percent")] = 1.0;
            rs[QStringLiteral("de_score")] = 2.0 + pass;
            rs[QStringLiteral("de_answerrtf")] = QStringLiteral("{\\rtf1 answer}");
            rs[QStringLiteral("de_answer_order")] = QStringLiteral("1,2,3,4");
            rs[QStringLiteral("de_timespent")] = 12 + pass;
            rs[QStringLiteral("de_timesanswered")] = pass + 1;
            rs[QStringLiteral("de_question_order")] = id;
            rs[QStringLiteral("de_bookmark")] = QStringLiteral("0");
            rs[QStringLiteral("section_id")] = 1;
            rs.Update();
            rs.Close();
        }
    }
    conn.CommitTrans();
    state.SetItemsProcessed(state.iterations());
}

void BM_DetailAddUpdate_Plain(benchmark::State& state)
{
    auto folder = makeFolder(0);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-plain"));
        db.setDatabaseName(folder->file());
        db.open();
        plainExec(db, QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery sel(db), ins(db), upd(db);
        sel.setForwardOnly(true);
        sel.prepare(QStringLiteral("SELECT * FROM detail WHERE de_id = ? AND su_id = 7 and section_id = 1"));
        ins.prepare(QStringLiteral("INSERT INTO detail (de_id, su_id, de_percent, de_score, de_answerrtf, de_answer_order, de_timespent, "
                                   "de_timesanswered, de_question_order, de_bookmark, section_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        upd.prepare(QStringLiteral("UPDATE detail SET de_percent = ?, de_score = ?, de_answerrtf = ?, de_answer_order = ?, de_timespent = ?, "
                                   "de_timesanswered = ?, de_question_order = ?, de_bookmark = ?, section_id = ? "
                                   "WHERE de_id = ? AND su_id = ? AND section_id = ?"));
        int id = 0;
        for (auto _ : state) {
            ++id;
            for (int pass = 0; pass < 2; ++pass) {
                sel.bindValue(0, id);
                sel.exec();
                const bool found = sel.next();
                sel.finish();
                QSqlQuery& q = found ? upd : ins;
                int i = 0;
                if (!found) {
                    q.bindValue(i++, id);
                    q.bindValue(i++, 7);
                }
                q.bindValue(i++, 1.0);
                q.bindValue(i++, 2.0 + pass);
                q.bindValue(i++, QStringLiteral("{\\rtf1 answer}"));
                q.bindValue(i++, QStringLiteral("1,2,3,4"));
                q.bindValue(i++, 12 + pass);
                q.bindValue(i++, pass + 1);
                q.bindValue(i++, id);
                q.bindValue(i++, 0);
                q.bindValue(i++, 1);
                if (found) {
                    q.bindValue(i++, id);
                    q.bindValue(i++, 7);
                    q.bindValue(i++, 1);
                }
                if (!q.exec())
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            }
        }
        plainExec(db, QStringLiteral("COMMIT"));
        sel.clear();
        ins.clear();
        upd.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-plain"));
    state.SetItemsProcessed(state.iterations());
}

void BM_Read10000_StandIn(benchmark::State& state)
{
    auto folder = makeFolder(10000);
    Connection conn;
    conn.Open(folder->jet());
    QVector<QString> names;
    for (const char* c : kColumns)
        names << QLatin1String(c);
    double sum = 0;
    for (auto _ : state) {
        Recordset rs;
        rs.Open(QStringLiteral("select * from detail"), &conn, adOpenForwardOnly, adLockReadOnly);
        while (!rs.Eof()) {
            for (const QString& n : names) {
                const QVariant v = rs.value(n);
                sum += v.isNull() ? 0 : 1;
            }
            rs.MoveNext();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_Read10000_Plain(benchmark::State& state)
{
    auto folder = makeFolder(10000);
    double sum = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-read"));
        db.setDatabaseName(folder->file());
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from detail"));
            const int n = q.record().count();
            while (q.next()) {
                for (int i = 0; i < n; ++i) {
                    const QVariant v = q.value(i);
                    sum += v.isNull() ? 0 : 1;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-read"));
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 10000);
}

} // namespace

BENCHMARK(BM_DetailAddUpdate_StandIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailAddUpdate_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read10000_StandIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10000_Plain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
