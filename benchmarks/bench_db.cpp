// The two hot paths of the data layer: adding one detail-shaped row and
// updating it by its key (as an attempt writes its answers), and reading
// 10,000 rows of 13 fields by name. Each runs through the recordset stand-in,
// through the engine's own C client doing the same statements (prepared once,
// bound, stepped, in the same transaction) and through plain QSqlQuery.
//
// VTS_BENCH_ENGINE=sqlite (default), postgresql or mariadb; the servers are
// reached with the test servers' variables (VTS_TEST_PG_* / VTS_TEST_MYSQL_*),
// in a database of the run's own that is dropped at the end.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/VLError.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <mysql.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace platform::db;

namespace {

// Chosen once in main from the environment. The choice decides the connection string, the Qt
// driver, the column types of the table and which client library's benchmarks are registered
// beside the two that run on all three engines.
enum class Eng { SQLite, PostgreSQL, MariaDB };

// The same names in the same order as the columns in ddl(). The read benchmarks look up each
// position by name, so the order is not relied on, but kColumnCount must match the number of
// entries: it sizes their position arrays and bounds their loops.
const char* kColumns[] = {"de_id", "su_id", "section_id", "de_percent", "de_score", "de_answer", "de_answerrtf",
                          "de_answer_order", "de_timespent", "de_timesanswered", "de_question_order", "de_qid", "de_bookmark"};
constexpr int kColumnCount = 13;
constexpr int kReadRows = 10000;

// Only de_id is a parameter. The fixed 7 and 1 must agree with the su_id and section_id the
// benchmarks write, or the second pass would not find the row the first one added.
const char* kSelectKeyed = "SELECT * FROM detail WHERE de_id = ? AND su_id = 7 and section_id = 1";
// The order of the marks is shared with kUpdate. Here the two key values de_id and su_id come
// first, then nine values from de_percent to section_id, 11 in all. kUpdate takes the same nine
// first and then three for its WHERE, 12 in all. Every binding loop below follows this pattern, so
// a column added to one statement must be added to the other and to each loop.
const char* kInsert = "INSERT INTO detail (de_id, su_id, de_percent, de_score, de_answerrtf, de_answer_order, de_timespent, "
                      "de_timesanswered, de_question_order, de_bookmark, section_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* kUpdate = "UPDATE detail SET de_percent = ?, de_score = ?, de_answerrtf = ?, de_answer_order = ?, de_timespent = ?, "
                      "de_timesanswered = ?, de_question_order = ?, de_bookmark = ?, section_id = ? "
                      "WHERE de_id = ? AND su_id = ? AND section_id = ?";

// Where the run's database is and how to reach it. For SQLite the file lies in the temporary
// folder, which is deleted with this object; for the servers the fields are filled by setUpServer.
struct Setup {
    Eng engine = Eng::SQLite;
    QTemporaryDir dir;
    QString host, user, password, database;
    int port = 0;

    QString sqliteFile() const { return dir.path() + QStringLiteral("/Veltora.MDB"); }
    QString connectionString() const
    {
        // The marks are numbered by value, not by place: %1 is the database and %2 the server in
        // both server strings, though the MariaDB one names the server first. The chained calls
        // then fill %3 with the port, and %4 and %5 with user and password.
        switch (engine) {
        case Eng::SQLite: return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=") + sqliteFile() + u';';
        case Eng::PostgreSQL:
            return QStringLiteral("Driver={PostgreSQL Legacy};DATABASE=%1;SERVER=%2;PORT=%3;UID=%4;PWD=%5;")
                .arg(database, host).arg(port).arg(user, password);
        case Eng::MariaDB:
            return QStringLiteral("Driver={MySQL ODBC 5.1 Driver};SERVER=%2;DATABASE=%1;PORT=%3;UID=%4;PWD=%5;OPTION=4212779;")
                .arg(database, host).arg(port).arg(user, password);
        }
        return QString();
    }
    // A plain Qt connection of the caller's name.
    QSqlDatabase qt(const QString& name, const QString& db) const
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(engine == Eng::SQLite ? QStringLiteral("QSQLITE")
                                                   : engine == Eng::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL"),
                                                   name);
        // SQLite takes its file from the setup and ignores the db argument, which matters for the
        // servers alone: there the caller picks the run's own database or the administrative one.
        if (engine == Eng::SQLite) {
            d.setDatabaseName(sqliteFile());
        } else {
            d.setHostName(host);
            d.setPort(port);
            d.setUserName(user);
            d.setPassword(password);
            d.setDatabaseName(db);
        }
        if (!d.open())
            std::fprintf(stderr, "cannot open: %s\n", qPrintable(d.lastError().text()));
        return d;
    }
};

// Points to the Setup in main. It has to be set before resetTable, withQt or a benchmark runs,
// since they read it without a check.
Setup* g = nullptr;

void plainExec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Opens a named connection, hands it to f, and closes and removes it again. The inner scope
// destroys the handle before removeDatabase, which wants no copies left. For the same reason f
// must keep its queries local: they hold on to the connection as well.
template <typename F>
void withQt(const QString& name, const QString& db, F f)
{
    {
        QSqlDatabase d = g->qt(name, db);
        f(d);
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The engines differ in four places: %1 is the floating type, %2 the collation that SQLite alone
// gets, %3 the long text type and %4 the type of de_bookmark. On PostgreSQL this gives de_percent
// DOUBLE PRECISION, de_answerrtf TEXT and de_bookmark SMALLINT. The primary key has the three
// columns that the keyed select and the update name in their WHERE.
QString ddl()
{
    const bool sq = g->engine == Eng::SQLite, pg = g->engine == Eng::PostgreSQL;
    const QString nocase = sq ? QStringLiteral(" COLLATE VTS_NOCASE") : QString();
    return QStringLiteral("CREATE TABLE detail (de_id INTEGER NOT NULL, su_id INTEGER NOT NULL, section_id INTEGER NOT NULL, "
                          "de_percent %1, de_score %1, de_answer VARCHAR(255)%2, de_answerrtf %3%2, de_answer_order VARCHAR(50)%2, "
                          "de_timespent INTEGER, de_timesanswered INTEGER, de_question_order INTEGER, de_qid INTEGER, de_bookmark %4, "
                          "PRIMARY KEY (de_id, su_id, section_id))")
        .arg(pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE"), nocase,
             sq || pg ? QStringLiteral("TEXT") : QStringLiteral("LONGTEXT"), sq ? QStringLiteral("BOOLEAN") : QStringLiteral("SMALLINT"));
}

// The table afresh, with n rows.
void resetTable(int rows)
{
    // Called at the start of each benchmark function, outside the timed loop. The library may call
    // a function several times with growing iteration counts, and the add benchmarks count their
    // ids from 1 each time; with old rows left in the table, the first pass would update instead
    // of insert.
    withQt(QStringLiteral("bench-setup"), g->database, [&](QSqlDatabase& db) {
        plainExec(db, QStringLiteral("DROP TABLE IF EXISTS detail"));
        plainExec(db, ddl());
        // One transaction for the whole fill, as committing 10,000 rows singly would make the
        // setup very slow.
        db.transaction();
        QSqlQuery q(db);
        // Every column gets a value, so the readers meet no nulls and count 13 * 10,000 = 130,000
        // values per iteration. The three marks are de_id, de_question_order and de_qid: row 5
        // gets 5, 5 and 1005.
        q.prepare(QStringLiteral("INSERT INTO detail VALUES (?, 1, 1, 0.5, 2.0, 'answer text', '{\\\\rtf1 answer}', '1,2,3,4', 12, 1, ?, ?, 1)"));
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i);
            q.bindValue(2, 1000 + i);
            if (!q.exec())
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        }
        db.commit();
    });
}

QString keyedSelect(int id)
{
    return QStringLiteral("SELECT * FROM detail WHERE de_id = %1 AND su_id = 7 and section_id = 1").arg(id);
}

// ---- add one row and update it by key ------------------------------------------------------

void addUpdateStandIn(benchmark::State& state);
// Declared ahead because the wrappers below name both functions as template arguments before their
// definitions.
void readStandIn(benchmark::State& state);

// The stand-in raises its errors: a run that meets one says so and stops.
template <void (*F)(benchmark::State&)>
void reporting(benchmark::State& state)
{
    // The exception unwinds F first, so its Connection and Recordset are destroyed before the
    // error is recorded. The remaining benchmarks still run.
    try {
        F(state);
    } catch (const vb::VLError& e) {
        state.SkipWithError(qPrintable(e.Description()));
    }
}

void BM_AddUpdate_StandIn(benchmark::State& state) { reporting<addUpdateStandIn>(state); }
void BM_Read10000_StandIn(benchmark::State& state) { reporting<readStandIn>(state); }

// One iteration handles one id in two passes: the first finds no row and adds it, the second finds
// it and updates it. For id 5 the first pass writes score 2, time 12 and count 1, the second 3, 13
// and 2. The other add benchmarks do the same work with the same values, which is what makes the
// times comparable. An item in the result is therefore one add plus one update, with a keyed
// select before each.
void addUpdateStandIn(benchmark::State& state)
{
    resetTable(0);
    Connection conn;
    conn.Open(g->connectionString());
    // The whole run is one transaction, and the commit comes after the timed loop, so its cost is
    // not measured.
    conn.BeginTrans();
    int id = 0;
    for (auto _ : state) {
        ++id;
        for (int pass = 0; pass < 2; ++pass) {
            Recordset rs;
            rs.Open(keyedSelect(id), &conn, adOpenKeyset, adLockOptimistic);
            // The two key fields are set on a new row alone; the assignments after this block
            // serve both cases, and Update writes whichever is pending.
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

void BM_AddUpdate_QSqlQuery(benchmark::State& state)
{
    resetTable(0);
    withQt(QStringLiteral("bench-plain"), g->database, [&](QSqlDatabase& db) {
        db.transaction();
        // Prepared once and reused for all iterations. The three queries are local to the lambda,
        // so they are gone before withQt removes the connection.
        QSqlQuery sel(db), ins(db), upd(db);
        sel.setForwardOnly(true);
        sel.prepare(QLatin1String(kSelectKeyed));
        ins.prepare(QLatin1String(kInsert));
        upd.prepare(QLatin1String(kUpdate));
        int id = 0;
        for (auto _ : state) {
            ++id;
            for (int pass = 0; pass < 2; ++pass) {
                sel.bindValue(0, id);
                sel.exec();
                const bool found = sel.next();
                // The result of next() is kept first, because finish() gives up the row. It also
                // ends the select, so no open cursor remains while the write runs.
                sel.finish();
                QSqlQuery& q = found ? upd : ins;
                // Counts the positions, which start at 0 in Qt. An insert binds 0 to 10, with the
                // id and 7 in front; an update binds 0 to 11, with the three key values at the
                // end.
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
        db.commit();
    });
    state.SetItemsProcessed(state.iterations());
}

// Three codes count as success: SQLITE_OK from ordinary calls, and SQLITE_ROW and SQLITE_DONE from
// a step. For others the message is printed and the run goes on.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
}

void BM_AddUpdate_Sqlite3(benchmark::State& state)
{
    resetTable(0);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(g->sqliteFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    // Waits up to 5,000 ms for a lock instead of failing at once. It is set before BEGIN
    // IMMEDIATE, which takes the write lock straight away rather than at the first insert.
    sqlite3_busy_timeout(db, 5000);
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *sel = nullptr, *ins = nullptr, *upd = nullptr;
    check(sqlite3_prepare_v2(db, kSelectKeyed, -1, &sel, nullptr), db);
    check(sqlite3_prepare_v2(db, kInsert, -1, &ins, nullptr), db);
    check(sqlite3_prepare_v2(db, kUpdate, -1, &upd, nullptr), db);
    // Bound with SQLITE_STATIC, which tells SQLite not to copy the text, so the bytes must stay
    // valid and unchanged while they are bound. Static arrays fulfil that.
    static const char rtf[] = "{\\rtf1 answer}";
    static const char order[] = "1,2,3,4";
    int id = 0;
    for (auto _ : state) {
        ++id;
        for (int pass = 0; pass < 2; ++pass) {
            sqlite3_bind_int(sel, 1, id);
            const bool found = sqlite3_step(sel) == SQLITE_ROW;
            // A statement must be reset after a step before it can be bound again; without this
            // the next bind of the id would fail and the old value would stay. The same holds for
            // the write below.
            sqlite3_reset(sel);
            sqlite3_stmt* q = found ? upd : ins;
            // SQLite numbers its parameters from 1, unlike Qt, so the insert uses 1 to 11 and the
            // update 1 to 12.
            int i = 1;
            if (!found) {
                sqlite3_bind_int(q, i++, id);
                sqlite3_bind_int(q, i++, 7);
            }
            sqlite3_bind_double(q, i++, 1.0);
            sqlite3_bind_double(q, i++, 2.0 + pass);
            sqlite3_bind_text(q, i++, rtf, -1, SQLITE_STATIC);
            sqlite3_bind_text(q, i++, order, -1, SQLITE_STATIC);
            sqlite3_bind_int(q, i++, 12 + pass);
            sqlite3_bind_int(q, i++, pass + 1);
            sqlite3_bind_int(q, i++, id);
            sqlite3_bind_int(q, i++, 0);
            sqlite3_bind_int(q, i++, 1);
            if (found) {
                sqlite3_bind_int(q, i++, id);
                sqlite3_bind_int(q, i++, 7);
                sqlite3_bind_int(q, i++, 1);
            }
            check(sqlite3_step(q), db);
            sqlite3_reset(q);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // The statements are finalized before the close, because sqlite3_close refuses to close a
    // connection that still has some.
    sqlite3_finalize(sel);
    sqlite3_finalize(ins);
    sqlite3_finalize(upd);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

// The servers' statements with their own parameter marks.
std::string pgMarks(const char* sql)
{
    // Turns each question mark into $1, $2 and so on, from left to right: "de_id = ? AND su_id =
    // 7" becomes "de_id = $1 AND su_id = 7", and kInsert ends with $11. A question mark inside a
    // quoted literal would be replaced too, so the statements must not contain one.
    std::string out;
    int n = 0;
    for (const char* p = sql; *p; ++p) {
        if (*p == '?')
            out += '$' + std::to_string(++n);
        else
            out += *p;
    }
    return out;
}

PGconn* pgConnect()
{
    const std::string info = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                 .arg(g->host).arg(g->port).arg(g->user, g->password, g->database).toStdString();
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK)
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
    return c;
}

void pgOk(PGresult* r, PGconn* c)
{
    // A select that ran reports PGRES_TUPLES_OK, an insert or update PGRES_COMMAND_OK. The result
    // stays with the caller, who must still clear it.
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c));
}

void BM_AddUpdate_Libpq(benchmark::State& state)
{
    resetTable(0);
    PGconn* c = pgConnect();
    PQclear(PQexec(c, "BEGIN"));
    // No parameter types are given, so the server infers them from the columns. That is why the
    // values can all be sent as text.
    PQclear(PQprepare(c, "sel", pgMarks(kSelectKeyed).c_str(), 0, nullptr));
    PQclear(PQprepare(c, "ins", pgMarks(kInsert).c_str(), 0, nullptr));
    PQclear(PQprepare(c, "upd", pgMarks(kUpdate).c_str(), 0, nullptr));
    int id = 0;
    for (auto _ : state) {
        ++id;
        for (int pass = 0; pass < 2; ++pass) {
            // The lists below hold bare pointers into these strings, so the strings must live
            // until the write has been executed.
            const std::string sid = std::to_string(id), score = std::to_string(2 + pass), spent = std::to_string(12 + pass),
                              times = std::to_string(pass + 1);
            const char* key[] = {sid.c_str()};
            PGresult* r = PQexecPrepared(c, "sel", 1, key, nullptr, nullptr, 0);
            pgOk(r, c);
            const bool found = PQntuples(r) > 0;
            PQclear(r);
            std::vector<const char*> v;
            if (!found) {
                v.push_back(sid.c_str());
                v.push_back("7");
            }
            // The nine values shared by both statements, in the order of the marks. With the two
            // in front an insert sends 11 parameters; with the three behind an update sends 12.
            for (const char* x : {"1", score.c_str(), "{\\rtf1 answer}", "1,2,3,4", spent.c_str(), times.c_str(), sid.c_str(), "0", "1"})
                v.push_back(x);
            if (found)
                for (const char* x : {sid.c_str(), "7", "1"})
                    v.push_back(x);
            r = PQexecPrepared(c, found ? "upd" : "ins", int(v.size()), v.data(), nullptr, nullptr, 0);
            pgOk(r, c);
            PQclear(r);
        }
    }
    PQclear(PQexec(c, "COMMIT"));
    PQfinish(c);
    state.SetItemsProcessed(state.iterations());
}

MYSQL* myConnect()
{
    // The handle is allocated by mysql_init and freed by mysql_close in the caller.
    // CLIENT_FOUND_ROWS makes an update report the rows it matched rather than those it changed.
    MYSQL* m = mysql_init(nullptr);
    if (!mysql_real_connect(m, g->host.toUtf8().constData(), g->user.toUtf8().constData(), g->password.toUtf8().constData(),
                            g->database.toUtf8().constData(), unsigned(g->port), nullptr, CLIENT_FOUND_ROWS))
        std::fprintf(stderr, "mariadb: %s\n", mysql_error(m));
    return m;
}

void BM_AddUpdate_MariaDB(benchmark::State& state)
{
    resetTable(0);
    MYSQL* m = myConnect();
    mysql_query(m, "BEGIN");
    MYSQL_STMT* sel = mysql_stmt_init(m);
    MYSQL_STMT* ins = mysql_stmt_init(m);
    MYSQL_STMT* upd = mysql_stmt_init(m);
    mysql_stmt_prepare(sel, kSelectKeyed, std::strlen(kSelectKeyed));
    mysql_stmt_prepare(ins, kInsert, std::strlen(kInsert));
    mysql_stmt_prepare(upd, kUpdate, std::strlen(kUpdate));
    int id = 0;
    // Writable arrays rather than string constants, because a MYSQL_BIND takes its buffer as a
    // pointer to non-const data.
    static char rtf[] = "{\\rtf1 answer}", order[] = "1,2,3,4";
    for (auto _ : state) {
        ++id;
        for (int pass = 0; pass < 2; ++pass) {
            // Zeroed, since the client library reads the other members too, such as the pointers
            // for length and null flag, and a null pointer there selects the default.
            MYSQL_BIND k[1] = {};
            k[0].buffer_type = MYSQL_TYPE_LONG;
            k[0].buffer = &id;
            mysql_stmt_bind_param(sel, k);
            mysql_stmt_execute(sel);
            // Brings the result to the client, without which mysql_stmt_num_rows could not give
            // the count. It is freed before the write, so the select can run again in the next
            // pass.
            mysql_stmt_store_result(sel);
            const bool found = mysql_stmt_num_rows(sel) > 0;
            mysql_stmt_free_result(sel);
            // Binding stores addresses, and the values are read at execution. These variables must
            // therefore stay alive until mysql_stmt_execute below, which is also why the constants
            // 7, 1 and 0 need variables.
            int seven = 7, one = 1, zero = 0, spent = 12 + pass, times = pass + 1;
            double pct = 1.0, score = 2.0 + pass;
            // Room for 14 parameters, of which an insert uses 11 and an update 12. The three
            // helpers fill the next slot and advance n, so the order of the calls is the order of
            // the marks.
            MYSQL_BIND b[14] = {};
            int n = 0;
            auto i32 = [&](int* p) { b[n].buffer_type = MYSQL_TYPE_LONG; b[n].buffer = p; ++n; };
            auto dbl = [&](double* p) { b[n].buffer_type = MYSQL_TYPE_DOUBLE; b[n].buffer = p; ++n; };
            // Leaves out the closing zero byte: the RTF text is 14 bytes in an array of 15, the
            // order text 7 in an array of 8.
            unsigned long rtfLen = sizeof rtf - 1, orderLen = sizeof order - 1;
            auto str = [&](char* p, unsigned long* len) { b[n].buffer_type = MYSQL_TYPE_STRING; b[n].buffer = p; b[n].length = len; ++n; };
            if (!found) {
                i32(&id);
                i32(&seven);
            }
            dbl(&pct);
            dbl(&score);
            str(rtf, &rtfLen);
            str(order, &orderLen);
            i32(&spent);
            i32(&times);
            i32(&id);
            i32(&zero);
            i32(&one);
            if (found) {
                i32(&id);
                i32(&seven);
                i32(&one);
            }
            MYSQL_STMT* q = found ? upd : ins;
            mysql_stmt_bind_param(q, b);
            if (mysql_stmt_execute(q))
                std::fprintf(stderr, "mariadb: %s\n", mysql_stmt_error(q));
        }
    }
    mysql_query(m, "COMMIT");
    mysql_stmt_close(sel);
    mysql_stmt_close(ins);
    mysql_stmt_close(upd);
    mysql_close(m);
    state.SetItemsProcessed(state.iterations());
}

// ---- read 10,000 rows, 13 fields by name ---------------------------------------------------------

void readStandIn(benchmark::State& state)
{
    resetTable(kReadRows);
    Connection conn;
    conn.Open(g->connectionString());
    // Converted once before the timed loop, so the loop pays for the lookup by name but not for
    // building the names.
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
                // Counting the values that are not null, and handing the sum to DoNotOptimize at
                // the end, keeps the reads from being dropped as unused work. The other readers do
                // the same.
                sum += v.isNull() ? 0 : 1;
            }
            rs.MoveNext();
        }
    }
    benchmark::DoNotOptimize(sum);
    // An item here is a row, not a field, so the rate is rows per second over all 13 fields.
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_Read10000_QSqlQuery(benchmark::State& state)
{
    resetTable(kReadRows);
    double sum = 0;
    withQt(QStringLiteral("bench-read"), g->database, [&](QSqlDatabase& db) {
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from detail"));
            // By name: the positions looked up once per query.
            const QSqlRecord rec = q.record();
            int at[kColumnCount];
            for (int i = 0; i < kColumnCount; ++i)
                at[i] = rec.indexOf(QLatin1String(kColumns[i]));
            while (q.next()) {
                for (int i : at) {
                    const QVariant v = q.value(i);
                    sum += v.isNull() ? 0 : 1;
                }
            }
        }
    });
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_Read10000_Sqlite3(benchmark::State& state)
{
    resetTable(kReadRows);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(g->sqliteFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "select * from detail", -1, &st, nullptr), db);
    int at[kColumnCount];
    // Column names are known once the statement is prepared, before the first step, so the
    // positions are found once for the whole run. Names are compared without regard to case.
    for (int i = 0; i < kColumnCount; ++i)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (sqlite3_stricmp(sqlite3_column_name(st, c), kColumns[i]) == 0)
                at[i] = c;
    double sum = 0;
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c : at) {
                // Each value read as its type, as a caller would use it.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); sum += 1; break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); sum += 1; break;
                case SQLITE_NULL: break;
                // The text is fetched before its length: sqlite3_column_text may convert the
                // value, and sqlite3_column_bytes then gives the length of that form. Being zero
                // or more, it adds one even for an empty text.
                default: benchmark::DoNotOptimize(sqlite3_column_text(st, c)); sum += sqlite3_column_bytes(st, c) >= 0 ? 1 : 0; break;
                }
            }
        }
        // Rewinds the statement so that the next iteration can run it from the first row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_Read10000_Libpq(benchmark::State& state)
{
    resetTable(kReadRows);
    PGconn* c = pgConnect();
    PQclear(PQprepare(c, "all", "select * from detail", 0, nullptr));
    double sum = 0;
    for (auto _ : state) {
        // The call returns when the whole result is in client memory, so the loop over the rows
        // makes no further trips to the server. Values arrive as text and are not converted to
        // numbers here.
        PGresult* r = PQexecPrepared(c, "all", 0, nullptr, nullptr, nullptr, 0);
        pgOk(r, c);
        int at[kColumnCount];
        for (int i = 0; i < kColumnCount; ++i)
            at[i] = PQfnumber(r, kColumns[i]);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int col : at) {
                // PQgetvalue gives an empty string for a null, so null has to be asked for
                // separately.
                if (PQgetisnull(r, row, col))
                    continue;
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
                sum += 1;
            }
        // The pointers from PQgetvalue belong to this result and end with it, and without the
        // clear each iteration would leave 10,000 rows in memory.
        PQclear(r);
    }
    PQfinish(c);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

void BM_Read10000_MariaDB(benchmark::State& state)
{
    resetTable(kReadRows);
    MYSQL* m = myConnect();
    double sum = 0;
    for (auto _ : state) {
        // Sent as plain text rather than prepared, so fields come back as strings.
        // mysql_store_result then reads all rows to the client before the first fetch.
        mysql_query(m, "select * from detail");
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned nf = mysql_num_fields(res);
        MYSQL_FIELD* f = mysql_fetch_fields(res);
        int at[kColumnCount];
        for (int i = 0; i < kColumnCount; ++i)
            for (unsigned c = 0; c < nf; ++c)
                if (strcasecmp(f[c].name, kColumns[i]) == 0)
                    at[i] = int(c);
        // The fetch returns a null pointer after the last row, and within a row a null pointer
        // stands for a null field, so one test on the pointer is enough.
        while (MYSQL_ROW row = mysql_fetch_row(res))
            for (int col : at)
                if (row[col]) {
                    benchmark::DoNotOptimize(row[col]);
                    sum += 1;
                }
        mysql_free_result(res);
    }
    mysql_close(m);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kReadRows);
}

// ---- the run's engine ---------------------------------------------------------------------------------

bool setUpServer(Setup& s, const char* prefix, const QString& adminDb)
{
    // Joins prefix and name, so the same code reads VTS_TEST_PG_HOST or VTS_TEST_MYSQL_HOST.
    auto env = [&](const char* name) { return qEnvironmentVariable((std::string(prefix) + name).c_str()); };
    s.host = env("HOST");
    s.port = env("PORT").toInt();
    s.user = env("USER");
    s.password = env("PASSWORD");
    if (s.host.isEmpty()) {
        std::fprintf(stderr, "%sHOST is not set: start the test servers (tests/support/test-databases) first\n", prefix);
        return false;
    }
    // The process id keeps runs at the same time apart: process 4321 works in vts_bench_4321.
    s.database = QStringLiteral("vts_bench_%1").arg(getpid());
    bool ok = true;
    // The new database does not exist yet, so the statement has to be sent over a connection to
    // the administrative one.
    withQt(QStringLiteral("bench-admin"), adminDb, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("CREATE DATABASE ") + s.database);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    });
    return ok;
}

void dropServerDatabase(Setup& s, const QString& adminDb)
{
    // Uses the administrative database again, because PostgreSQL will not drop the database a
    // connection is in. It also refuses while others are connected, so this must come after the
    // benchmarks have closed theirs.
    withQt(QStringLiteral("bench-admin"), adminDb, [&](QSqlDatabase& db) {
        plainExec(db, QStringLiteral("DROP DATABASE IF EXISTS ") + s.database);
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the first connection, as Qt loads its database drivers as plugins and
    // looks for them with the application's help.
    QCoreApplication app(argc, argv);
    Setup setup;
    g = &setup;
    // Unset means SQLite. Case does not matter, and pg and mysql are accepted as short names;
    // another value ends the run with a message before a database is touched.
    const QString which = qEnvironmentVariable("VTS_BENCH_ENGINE", QStringLiteral("sqlite")).toLower();
    QString adminDb;
    if (which == u"postgresql" || which == u"pg") {
        setup.engine = Eng::PostgreSQL;
        adminDb = QStringLiteral("postgres");
        if (!setUpServer(setup, "VTS_TEST_PG_", adminDb))
            return 1;
    } else if (which == u"mariadb" || which == u"mysql") {
        setup.engine = Eng::MariaDB;
        if (!setUpServer(setup, "VTS_TEST_MYSQL_", adminDb))
            return 1;
    } else if (which != u"sqlite") {
        std::fprintf(stderr, "VTS_BENCH_ENGINE: sqlite, postgresql or mariadb\n");
        return 1;
    }
    // VTS_BENCH_ITERATIONS: a fixed count, for profiling under callgrind.
    const int fixed = qEnvironmentVariableIntValue("VTS_BENCH_ITERATIONS");
    auto reg = [&](const char* name, void (*fn)(benchmark::State&)) {
        auto* b = benchmark::RegisterBenchmark(name, fn);
        if (fixed > 0)
            b->Iterations(fixed);
        return b;
    };
    reg("AddUpdate/StandIn", BM_AddUpdate_StandIn)->Unit(benchmark::kMicrosecond);
    reg("Read10000/StandIn", BM_Read10000_StandIn)->Unit(benchmark::kMillisecond);
    switch (setup.engine) {
    case Eng::SQLite:
        reg("AddUpdate/sqlite3", BM_AddUpdate_Sqlite3)->Unit(benchmark::kMicrosecond);
        reg("Read10000/sqlite3", BM_Read10000_Sqlite3)->Unit(benchmark::kMillisecond);
        break;
    case Eng::PostgreSQL:
        reg("AddUpdate/libpq", BM_AddUpdate_Libpq)->Unit(benchmark::kMicrosecond);
        reg("Read10000/libpq", BM_Read10000_Libpq)->Unit(benchmark::kMillisecond);
        break;
    case Eng::MariaDB:
        reg("AddUpdate/mariadb-client", BM_AddUpdate_MariaDB)->Unit(benchmark::kMicrosecond);
        reg("Read10000/mariadb-client", BM_Read10000_MariaDB)->Unit(benchmark::kMillisecond);
        break;
    }
    reg("AddUpdate/QSqlQuery", BM_AddUpdate_QSqlQuery)->Unit(benchmark::kMicrosecond);
    reg("Read10000/QSqlQuery", BM_Read10000_QSqlQuery)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    resetTable(0);
    try {
        Connection probe;
        probe.Open(setup.connectionString());
    } catch (const vb::VLError& e) {
        std::fprintf(stderr, "the stand-in cannot connect: %s\n", qPrintable(e.Description()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connections of the benchmarks are closed by now, which the drop needs. For SQLite there
    // is nothing to drop, as the file goes with the temporary folder when setup is destroyed.
    if (setup.engine != Eng::SQLite)
        dropServerDatabase(setup, adminDb);
    return 0;
}
