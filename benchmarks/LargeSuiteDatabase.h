/*
 * Builds one suite database in globals that the other helpers here read, so buildDatabase has to
 * run before vldb, insertRows or plainConnection is used. It chooses the engine, creates the empty
 * schema, starts a session on it and inserts the bulk rows in one transaction, computing the ids
 * of child rows from the smallest id of each parent table. The administrator is added after that
 * transaction and becomes the current user. plainConnection then reaches the same data without the
 * session, through the target left in g_target.
 */
#pragma once
// The large suite database of the tree and user benchmarks: 20,000 users in 200
// folders (one of them holding 2,000), 500 classes, 2,000 tests and 200 subjects,
// on SQLite in a temporary folder or on a server (VTS_BENCH_ENGINE), with a session
// on it and an administrator logged in; and a plain Qt connection to the same data.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO_Params.h"
#include "schema/CreateDatabase.h"
#include "tests/support/LocalSuiteDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace benchdb {

constexpr int kUsers = 20000;
// The first folder takes kBiggestFolderUsers; the other 199 share the remaining 18,000.
constexpr int kFolders = 200;
constexpr int kBiggestFolderUsers = 2000;
constexpr int kClasses = 500;
constexpr int kTests = 2000;
// 20 subjects at the top and 180 below them; the GENERIC row comes on top of this count.
constexpr int kTopics = 200;

inline std::unique_ptr<QTemporaryDir> g_dir;
// The session holds the address of this object, so it has to outlive the session's use of it.
inline CDAC_ADO_Params g_params;
inline int32_t g_adminId = 0;
inline int32_t g_biggestFolder = 0;

// Needs the session that buildDatabase starts: the pointer is dereferenced without a test.
inline VLDatabase& vldb() { return *Session().vldb(); }

// Rows in statements of 500.
inline void insertRows(const QString& head, int count, const std::function<QString(int)>& row)
{
    vts::local::insertRows(vldb(), head, count, row);
}

// Engine 1 is SQLite, 15 PostgreSQL and 10 MySQL; plainConnection picks its driver by these
// numbers.
inline schema::Target g_target;

// VTS_BENCH_ENGINE: "sqlite" (the default, in a temporary folder), "pg" or "mysql" on
// the servers named by VTS_TEST_PG_* or VTS_TEST_MYSQL_* (as the tests use them).
inline void buildDatabase()
{
    // Created for the server engines too, because the run's settings are kept in it.
    g_dir = std::make_unique<QTemporaryDir>();
    vts::local::keepSettingsIn(g_dir->path());
    const QByteArray engine = qgetenv("VTS_BENCH_ENGINE");
    // Any other value, an unset variable included, falls through to the SQLite branch.
    if (engine == "pg" || engine == "mysql") {
        const QByteArray prefix = engine == "pg" ? "VTS_TEST_PG_" : "VTS_TEST_MYSQL_";
        auto var = [&](const char* name) { return QString::fromLocal8Bit(qgetenv(prefix + name)); };
        g_target.engine = engine == "pg" ? 15 : 10;
        g_target.host = var("HOST");
        g_target.port = var("PORT").toInt();
        g_target.user = var("USER");
        g_target.password = var("PASSWORD");
        // The process id keeps runs going on at the same time in separate databases: process 4321
        // gets vts_bench_4321.
        g_target.database = QStringLiteral("vts_bench_%1").arg(QCoreApplication::applicationPid());
        if (g_target.host.isEmpty()) {
            std::fprintf(stderr, "%sHOST is not set\n", prefix.constData());
            std::exit(2);
        }
        g_params.setLDBType(g_target.engine);
        g_params.setSDBServer(g_target.host);
        g_params.setSDBPort(QString::number(g_target.port));
        g_params.setSDBUserName(g_target.user);
        g_params.setSDBPassword(g_target.password);
        // On a server the main, media, question bank and essay names all point to the one
        // database.
        for (auto set : {&CDAC_ADO_Params::setSDBName, &CDAC_ADO_Params::setSDBNameMedia, &CDAC_ADO_Params::setSDBNameQB,
                         &CDAC_ADO_Params::setSDBNameEssay})
            (g_params.*set)(g_target.database);
    } else {
        g_target.engine = 1;
        g_target.dataFolder = g_dir->path();
        vts::local::fileParams(g_dir->path(), g_params);
    }
    // The schema has to exist before StartUp opens a session on it.
    schema::CreateEmptyDatabase(g_target, QStringLiteral("Bench-pw1"));
    Session().params = &g_params;
    if (!Session().StartUp())
        std::abort();

    CDAC_ADO& db = vldb().Database();
    // One transaction for all the bulk rows, so that the engine does not commit after each
    // statement.
    db.BeginTrans(1);
    const QString no = db.EscapeBoolDB(false, true);
    insertRows(QStringLiteral("insert into classes (cl_code) values "), kClasses,
               [](int i) { return QStringLiteral("('C%1')").arg(i, 4, 10, QLatin1Char('0')); });
    vldb().ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
    // Every tenth test (0, 10, 20 and so on) gets test type 1, which makes 200 of the 2,000.
    insertRows(QStringLiteral("insert into tests (tst_name, tst_testtype) values "), kTests,
               [](int i) { return QStringLiteral("('Test %1', %2)").arg(i, 4, 10, QLatin1Char('0')).arg(i % 10 == 0 ? 1 : 0); });
    // Every test in one class, every fourth in a second one (shared).
    const int firstClass = vldb().SelectSingletonField(QStringLiteral("min(cl_id)"), QStringLiteral("classes"), QString()).toInt();
    // Ids below are this base plus an offset, which relies on the engine numbering the inserted
    // rows consecutively.
    const int firstTest = vldb().SelectSingletonField(QStringLiteral("min(tst_id)"), QStringLiteral("tests"), QString()).toInt();
    insertRows(QStringLiteral("insert into tests_classes (tst_id, cl_id) values "), kTests, [&](int i) {
        return QStringLiteral("(%1, %2)").arg(firstTest + i).arg(firstClass + i % kClasses);
    });
    // Test 4*i also joins the class 7 places further on, wrapping at 500: test 496 is in class 496
    // and in class 3. The shift is not a multiple of 500, so a pair from the first pass is never
    // repeated.
    insertRows(QStringLiteral("insert into tests_classes (tst_id, cl_id) values "), kTests / 4, [&](int i) {
        return QStringLiteral("(%1, %2)").arg(firstTest + 4 * i).arg(firstClass + (4 * i + 7) % kClasses);
    });
    // Subjects: 20 at the top, 9 under each.
    insertRows(QStringLiteral("insert into topics (topic_name, parent_topic) values "), 20,
               [](int i) { return QStringLiteral("('Subject %1', 0)").arg(i, 2, 10, QLatin1Char('0')); });
    const int firstTopic = vldb().SelectSingletonField(QStringLiteral("min(topic_id)"), QStringLiteral("topics"), QString()).toInt();
    // i / 9 gives nine children to each parent: 0 to 8 go under the first subject, 171 to 179
    // under the twentieth.
    insertRows(QStringLiteral("insert into topics (topic_name, parent_topic) values "), kTopics - 20,
               [&](int i) { return QStringLiteral("('Sub %1', %2)").arg(i, 3, 10, QLatin1Char('0')).arg(firstTopic + i / 9); });
    vldb().ExecuteSQL(QStringLiteral("insert into topics (topic_name, parent_topic) values ('GENERIC', 0)"));
    // Folders of takers at the top of the branch; the first holds the biggest share.
    insertRows(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values "), kFolders,
               [](int i) { return QStringLiteral("('Folder %1', 0, 3)").arg(i, 3, 10, QLatin1Char('0')); });
    g_biggestFolder = vldb().SelectSingletonField(QStringLiteral("min(hier_id)"), QStringLiteral("taker_hier"), QString()).toInt();
    // 18,000 / 199 is 90 in whole numbers, which leaves 90 users over.
    const int rest = (kUsers - kBiggestFolderUsers) / (kFolders - 1);
    insertRows(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_id1, ta_usertype, hier_id, ta_isdisabled) values "),
               kUsers, [&](int i) {
                   // User 2,000 starts folder 1 and user 2,090 folder 2. The division reaches 199
                   // for the last 90 users, so the min holds them in folder 199, which ends up
                   // with 180.
                   const int folder = i < kBiggestFolderUsers ? 0 : 1 + std::min(kFolders - 2, (i - kBiggestFolderUsers) / rest);
                   // Last names repeat after 997 users, while user names and ids stay unique.
                   return QStringLiteral("('user%1', 'Last%2', 'First%1', 'ID%1', 3, %3, %4)")
                       .arg(i)
                       .arg(i % 997)
                       .arg(g_biggestFolder + folder)
                       .arg(no);
               });
    db.CommitTrans(1);
    // An administrator who is not the initial one: every class, instructors and takers.
    vldb().ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, ta_permissions) values "
                                     "('boss', 'Boss', 'Big', 1, 'YYYYY')"));
    g_adminId = vldb().SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'boss'")).toInt();
    CurrentUser().InitFromDB(vldb(), g_adminId);
}

inline QSqlDatabase plainConnection()
{
    // Adding a connection under a name already in use would replace the earlier one, so a second
    // call returns the existing connection.
    const QString name = QStringLiteral("plain");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db;
    if (g_target.engine == 1) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(g_dir->path() + QStringLiteral("/Veltora.MDB"));
    } else {
        db = QSqlDatabase::addDatabase(g_target.engine == 15 ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL"), name);
        db.setHostName(g_target.host);
        db.setPort(g_target.port);
        db.setUserName(g_target.user);
        db.setPassword(g_target.password);
        db.setDatabaseName(g_target.database);
    }
    if (!db.open())
        std::abort();
    return db;
}

} // namespace benchdb
