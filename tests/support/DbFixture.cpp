/*
 * Gives a parameterised test an empty database on SQLite, PostgreSQL or MySQL, and removes it
 * afterwards. SetUp fills `db`, which then supplies connection strings and picks the SQL dialect.
 * SQLite gets empty files in a temporary folder; a server gets a new database with a unique name,
 * made through a "_server" connection that stays registered so TearDown can drop the database
 * through it. Tables and triggers are sent through adminExec, so SetUp must have succeeded before
 * createTable or refuseUpdates is called.
 */
#include "tests/support/DbFixture.h"
#include "tests/support/TestEnv.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vts::test {

std::string engineName(DbEngine e)
{
    switch (e) {
    case DbEngine::SQLite: return "SQLite";
    case DbEngine::PostgreSQL: return "PostgreSQL";
    case DbEngine::MySQL: return "MySQL";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new engine is left out.
    return "unknown";
}

int TestDatabase::dbType() const
{
    switch (engine) {
    case DbEngine::SQLite: return 1;
    case DbEngine::PostgreSQL: return 15;
    case DbEngine::MySQL: return 10;
    }
    return 0;
}

// `sqliteFile` matters only for SQLite, where it picks one of the files in the folder; the servers
// keep everything in one database and ignore it.
QString TestDatabase::connectionString(const QString& sqliteFile) const
{
    switch (engine) {
    case DbEngine::SQLite:
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=") + file(sqliteFile)
             + QStringLiteral(";Persist Security Info=False;");
    case DbEngine::PostgreSQL:
        // The four-argument arg() fills %1 to %4 in one pass and the port then takes %5. The order
        // is database, host here but host, database for MySQL, so the argument lists are not
        // interchangeable.
        return QStringLiteral("Driver={PostgreSQL Legacy};DATABASE=%1;SERVER=%2;UID=%3;PWD=%4;PORT=%5;")
            .arg(database, host, user, password)
            .arg(port);
    case DbEngine::MySQL:
        return QStringLiteral("Driver={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=4212779;PORT=%5;")
            .arg(host, database, user, password)
            .arg(port);
    }
    return QString();
}

namespace {

// Joins prefix, process id, a counter and a random number from 0 to 99999, e.g. vts_t_4242_1_777.
// The counter separates names within one process; the process id and random part separate runs
// that share a server.
QString uniqueName(const char* prefix)
{
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->bounded(100000));
}

// Only the exact value "true" counts; "1" or "TRUE" does not.
bool underCi() { return qgetenv("CI") == "true"; }

} // namespace

void DbTest::SetUp()
{
    db.engine = GetParam();
    if (db.engine == DbEngine::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        db.folder = m_dir->path();
        // Empty SQLite files (a file of no bytes is an empty database).
        for (const char* f : {"Veltora.MDB", "QBank.MDB", "Media.MDB", "Essay.MDB"}) {
            QFile file(db.file(QLatin1String(f)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // m_adminName stays empty and m_created false on this path, so TearDown has only the
        // folder to remove.
        return;
    }
    const char* prefix = db.engine == DbEngine::PostgreSQL ? "VTS_TEST_PG_" : "VTS_TEST_MYSQL_";
    auto var = [&](const char* name) { return env((std::string(prefix) + name).c_str()); };
    db.host = var("HOST");
    db.port = var("PORT").toInt();
    db.user = var("USER");
    db.password = var("PASSWORD");
    // A missing server skips the test on a developer's machine but fails it under CI, where a skip
    // could hide that an engine was never tested. An empty password is accepted.
    if (db.host.isEmpty() || db.user.isEmpty()) {
        if (underCi())
            FAIL() << "no " << engineName(db.engine) << " test server (" << prefix << "* not set)";
        GTEST_SKIP() << "no " << engineName(db.engine) << " test server (" << prefix << "* not set)";
    }
    // The name goes unquoted into CREATE DATABASE, where PostgreSQL folds it to lower case, while
    // the later connection uses it exactly as written. Lower case keeps the two equal.
    db.database = uniqueName("vts_t").toLower();
    m_adminName = uniqueName("vts_fixture_admin");
    {
        QSqlDatabase a = QSqlDatabase::addDatabase(db.engine == DbEngine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL"),
                                                   m_adminName + QStringLiteral("_server"));
        a.setHostName(db.host);
        a.setPort(db.port);
        a.setUserName(db.user);
        a.setPassword(db.password);
        // A PostgreSQL session must be attached to an existing database, and the test's own does
        // not exist yet; MySQL can connect without naming one.
        a.setDatabaseName(db.engine == DbEngine::PostgreSQL ? QStringLiteral("postgres") : QString());
        ASSERT_TRUE(a.open()) << a.lastError().text().toStdString();
        QSqlQuery q(a);
        // PostgreSQL accepts an encoding that differs from the template's only when copying
        // template0.
        const QString create = db.engine == DbEngine::PostgreSQL
                                 ? QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(db.database)
                                 : QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(db.database);
        ASSERT_TRUE(q.exec(create)) << q.lastError().text().toStdString();
        // Set only once CREATE has succeeded, so TearDown never tries to drop a database that was
        // not made.
        m_created = true;
    }
    // A second connection is needed because a PostgreSQL session cannot switch databases. It stays
    // open for the whole test and carries the adminExec statements.
    QSqlDatabase a = QSqlDatabase::addDatabase(db.engine == DbEngine::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL"), m_adminName);
    a.setHostName(db.host);
    a.setPort(db.port);
    a.setUserName(db.user);
    a.setPassword(db.password);
    a.setDatabaseName(db.database);
    ASSERT_TRUE(a.open()) << a.lastError().text().toStdString();
}

// googletest calls this even when SetUp failed or skipped, hence the checks on what was actually
// set up. The connection into the test database is closed before the drop.
void DbTest::TearDown()
{
    if (!m_adminName.isEmpty()) {
        // The false argument keeps Qt from reopening the connection just to close it.
        QSqlDatabase::database(m_adminName, false).close();
        QSqlDatabase::removeDatabase(m_adminName);
    }
    if (m_created) {
        {
            // The inner block destroys the handle and query before removeDatabase, which warns
            // about a connection still in use otherwise.
            QSqlDatabase a = QSqlDatabase::database(m_adminName + QStringLiteral("_server"), false);
            QSqlQuery q(a);
            // PostgreSQL refuses to drop a database with sessions attached; FORCE ends those the
            // tested code left open.
            const QString drop = db.engine == DbEngine::PostgreSQL ? QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db.database)
                                                                   : QStringLiteral("DROP DATABASE IF EXISTS %1").arg(db.database);
            // EXPECT rather than ASSERT, so a failed drop is reported and the remaining cleanup
            // still runs.
            EXPECT_TRUE(q.exec(drop)) << q.lastError().text().toStdString();
            a.close();
        }
        QSqlDatabase::removeDatabase(m_adminName + QStringLiteral("_server"));
    }
    m_dir.reset();
}

// Makes updates of rows in `table` fail with "refused" until called again with `on` false; inserts
// and deletes still work. The triggers fire per row, so an update matching no rows succeeds. Calls
// must alternate, since creating an existing trigger or dropping an absent one is an error.
void DbTest::refuseUpdates(const QString& table, bool on)
{
    const QString trigger = table + QStringLiteral("_refuse");
    switch (GetParam()) {
    case DbEngine::SQLite:
        adminExec(on ? QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger, table)
                     : QStringLiteral("DROP TRIGGER %1").arg(trigger));
        break;
    case DbEngine::PostgreSQL:
        if (on) {
            // PostgreSQL triggers need a function to call. It is shared by all refused tables, so
            // OR REPLACE allows a second table, and switching one off drops only its trigger.
            adminExec(QStringLiteral("CREATE OR REPLACE FUNCTION vts_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                                     "LANGUAGE plpgsql"));
            adminExec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE PROCEDURE vts_refuse()").arg(trigger, table));
        } else {
            adminExec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table));
        }
        break;
    case DbEngine::MySQL:
        adminExec(on ? QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                      "'refused'").arg(trigger, table)
                     : QStringLiteral("DROP TRIGGER %1").arg(trigger));
        break;
    }
}

// A failed ASSERT here returns from this function only; the caller carries on, with the test
// marked as failed.
void DbTest::adminExec(const QString& sql, const QString& sqliteFile)
{
    if (db.engine == DbEngine::SQLite) {
        // SQLite gets a short-lived connection per statement, so the fixture holds no lock on the
        // file while the tested code uses it.
        const QString name = uniqueName("vts_fixture_sqlite");
        {
            QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            s.setDatabaseName(db.file(sqliteFile));
            ASSERT_TRUE(s.open()) << s.lastError().text().toStdString();
            QSqlQuery q(s);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            q.finish();
            s.close();
        }
        QSqlDatabase::removeDatabase(name);
        return;
    }
    QSqlQuery q(QSqlDatabase::database(m_adminName));
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Turns a neutral column list into the engine's CREATE TABLE. For SQLite, "a int, b text(50),
// pk(a, b)" on table t gives CREATE TABLE t (a INTEGER, b VARCHAR(50) COLLATE NOCASE, PRIMARY KEY
// (a, b)).
QString DbTest::tableDdl(DbEngine engine, const QString& table, const QString& columns)
{
    QStringList defs;
    QString pk;
    // Split at commas outside parentheses.
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar c : columns) {
        if (c == u'(')
            ++depth;
        if (c == u')')
            --depth;
        // The depth test keeps the comma in "pk(a, b)" from cutting the key in two.
        if (c == u',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    for (const QString& p : parts) {
        if (p.startsWith(QStringLiteral("pk("))) {
            // mid(2) drops "pk" and keeps the parenthesised list. The key is held back because
            // table constraints go after the columns, wherever it stood in the input.
            pk = QStringLiteral("PRIMARY KEY ") + p.mid(2);
            continue;
        }
        const QString name = p.section(u' ', 0, 0);
        const QString type = p.section(u' ', 1).trimmed().toLower();
        QString t;
        const bool sq = engine == DbEngine::SQLite, pg = engine == DbEngine::PostgreSQL;
        // "autoid" already declares the primary key, so it cannot be combined with a pk(...)
        // entry. An unlisted type passes through unchanged except for being lower-cased.
        if (type == u"autoid")
            t = sq ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : pg ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INT AUTO_INCREMENT PRIMARY KEY");
        else if (type == u"int")
            t = QStringLiteral("INTEGER");
        else if (type == u"smallint")
            t = QStringLiteral("SMALLINT");
        else if (type == u"byte")
            t = sq ? QStringLiteral("BYTE") : pg ? QStringLiteral("SMALLINT") : QStringLiteral("TINYINT UNSIGNED");
        else if (type == u"double")
            t = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
        else if (type.startsWith(QStringLiteral("text(")))
            t = QStringLiteral("VARCHAR") + type.mid(4) + (sq ? QStringLiteral(" COLLATE NOCASE") : QString());
        else if (type == u"memo")
            t = sq ? QStringLiteral("TEXT COLLATE NOCASE") : pg ? QStringLiteral("TEXT") : QStringLiteral("LONGTEXT");
        else if (type == u"bool")
            t = sq ? QStringLiteral("BOOLEAN") : pg ? QStringLiteral("BOOLEAN") : QStringLiteral("TINYINT(1)");
        else if (type == u"flag")   // a flag as the schema keeps it: Boolean on SQLite, a small integer on the servers
            t = sq ? QStringLiteral("BOOLEAN") : QStringLiteral("SMALLINT");
        else if (type == u"date")
            t = sq ? QStringLiteral("DATETIME") : pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
        else if (type == u"blob")
            t = sq ? QStringLiteral("BLOB") : pg ? QStringLiteral("BYTEA") : QStringLiteral("LONGBLOB");
        else
            t = type;
        defs << name + u' ' + t;
    }
    if (!pk.isEmpty())
        defs << pk;
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + u')';
}

void DbTest::createTable(const QString& table, const QString& columns, const QString& sqliteFile)
{
    adminExec(tableDdl(db.engine, table, columns), sqliteFile);
}

} // namespace vts::test
