#pragma once
// A fresh database on each engine for a test: SQLite files in a temporary data
// folder, or a database of its own on the PostgreSQL and MariaDB test servers
// (VTS_TEST_PG_* and VTS_TEST_MYSQL_*), dropped afterwards. Without a server's
// variables the test is skipped, except under CI=true, where it fails.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vts::test {

enum class DbEngine { SQLite, PostgreSQL, MySQL };

std::string engineName(DbEngine e);
inline std::string engineParamName(const ::testing::TestParamInfo<DbEngine>& info) { return engineName(info.param); }

// Every engine, for INSTANTIATE_TEST_SUITE_P.
#define VTS_ALL_DB_ENGINES                                                                                     \
    ::testing::Values(::vts::test::DbEngine::SQLite, ::vts::test::DbEngine::PostgreSQL,                      \
                      ::vts::test::DbEngine::MySQL),                                                         \
        ::vts::test::engineParamName

struct TestDatabase {
    DbEngine engine = DbEngine::SQLite;
    QString folder;        // SQLite: the data folder holding the four files
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;      // servers: the test's own database

    // The engine type code of the connection settings: 1, 15 or 10.
    int dbType() const;
    // SQLite: path of a file in the data folder.
    QString file(const QString& name) const { return folder + u'/' + name; }
    // The connection string that the database session builds for it (the main
    // file on SQLite, or a named file of the data folder).
    QString connectionString(const QString& sqliteFile = QStringLiteral("Veltora.MDB")) const;
};

class DbTest : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs DDL or set-up SQL outside the code under test: on SQLite on the named
    // file by its own connection, on servers on the test database.
    void adminExec(const QString& sql, const QString& sqliteFile = QStringLiteral("Veltora.MDB"));
    // A trigger that makes every update of the table fail (on), or its removal (off).
    void refuseUpdates(const QString& table, bool on);
    // Creates a table from a neutral column list, e.g.
    //   "de_id int, su_id int, de_answer text(255), de_bookmark bool, pk(de_id, su_id)"
    // Types: autoid (the engine assigns it; the key), int, smallint, byte, double,
    // text(n), memo, bool, flag (Boolean on SQLite, smallint on servers), date, blob;
    // "pk(a, b)" names a composite key.
    void createTable(const QString& table, const QString& columns, const QString& sqliteFile = QStringLiteral("Veltora.MDB"));
    // The DDL createTable runs, for the engine.
    static QString tableDdl(DbEngine engine, const QString& table, const QString& columns);

    TestDatabase db;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_adminName;
    bool m_created = false;
};

} // namespace vts::test
