/*
 * Builds an empty database by running the schema script's statements for the target engine, and
 * answers questions about tables from those same statements. CreateEmptyDatabase checks its input,
 * then hands the placeholder values to createSqlite or createServer, which both work through
 * runStatements. Failures travel as exceptions raised by fail(); the handlers on the way undo what
 * was made and rethrow. Database access goes through Connection objects, so unwinding closes a
 * connection before the outermost handlers delete files or drop the database.
 */
#include "schema/CreateDatabase.h"
#include "schema/SchemaScript.h"

#include "platform/VLError.h"
#include "platform/db/NativeSqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace schema {

namespace {

// Raised for every failure of this module.
constexpr int32_t kSchemaError = vb::AppError(950);
const QString kSource = QStringLiteral("schema/CreateEmptyDatabase");
// Values that the schema files leave to the caller, bound by name.
using Bindings = QList<QPair<QString, QString>>;

[[noreturn]] void fail(const QString& description)
{
    vb::Raise(kSchemaError, kSource, description);
}

QString engineName(int engine)
{
    switch (engine) {
    case 1: return QStringLiteral("SQLite");
    case 10: return QStringLiteral("MariaDB/MySQL");
    case 15: return QStringLiteral("PostgreSQL");
    default: return QStringLiteral("engine %1").arg(engine);
    }
}

// A named Qt SQL connection of our own, removed again when it goes out of scope.
class Connection {
public:
    // The UUID gives each connection its own name; addDatabase would replace an existing
    // connection that had the same one.
    explicit Connection(const QString& driver)
        : m_name(QStringLiteral("vts_schema_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase::addDatabase(driver, m_name);
    }
    // The inner block ends the local handle before removeDatabase, which expects that no copy of
    // the QSqlDatabase is still in use. For the same reason callers declare their db and queries
    // after the Connection, so that those are destroyed first.
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString firstLine(const QString& sql)
{
    return sql.section(u'\n', 0, 0).trimmed();
}

void exec(QSqlDatabase db, const QString& sql, const QString& where)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(QStringLiteral("%1: %2 (statement: %3)").arg(where, q.lastError().text(), firstLine(sql)));
}

// Runs the statements of one file (SQLite) or of the whole script (servers). Returns the
// tables created, in order.
// The collation that mariadb.sql names: accent-sensitive and case-insensitive (MariaDB 10.10 on).
const QString kMariaCollation = QStringLiteral("utf8mb4_uca1400_as_ci");

// Servers pass an empty file name, which selects the statements that stand under no @file marker.
// The created list grows as tables appear, because the return value is lost when a statement fails
// and the caller still has to know what to drop.
QStringList runStatements(QSqlDatabase db, int engine, const QString& file, const Bindings& bindings,
                          const QString& where, QStringList* created = nullptr,
                          const QString& collation = QString())
{
    QStringList tables;
    for (const detail::Statement& st : detail::Statements(engine)) {
        if (st.file != file)
            continue;
        // Working on a copy keeps the substituted collation out of the cached list that
        // Statements() hands to its callers.
        detail::Statement s = st;
        if (!collation.isEmpty() && collation != kMariaCollation)
            s.sql.replace(kMariaCollation, collation);
        QSqlQuery q(db);
        Bindings used;
        // Only the placeholders that occur in the statement are bound. A statement with none of
        // them skips prepare and runs directly.
        for (const auto& b : bindings)
            if (s.sql.contains(b.first))
                used << b;
        bool ok;
        if (!used.isEmpty()) {
            ok = q.prepare(s.sql);
            if (ok) {
                for (const auto& b : used)
                    q.bindValue(b.first, b.second);
                ok = q.exec();
            }
        } else {
            ok = q.exec(s.sql);
        }
        if (!ok)
            fail(QStringLiteral("%1: %2 (statement: %3)").arg(where, q.lastError().text(), firstLine(s.sql)));
        // Reached only after the statement succeeded, so a table whose creation failed is not
        // recorded.
        const QString t = detail::CreatedTable(s.sql);
        if (!t.isEmpty()) {
            tables << t;
            if (created)
                created->append(t);
        }
    }
    return tables;
}

void requirePassword(const QString& adminPassword)
{
    if (adminPassword.isEmpty())
        fail(QStringLiteral("The initial administrator's password must not be empty."));
}

// ---- SQLite (the Access files) ----

// A file of the folder whose name matches without regard to case.
QString existingFileLike(const QDir& dir, const QString& name)
{
    // Hidden and system files are listed too, so they also block the creation. On a case-sensitive
    // file system "media.mdb" counts as Media.MDB, and the spelling found on disk is returned for
    // the error message.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

// Looks for all the file names before opening the first, so a refusal leaves the folder's files as
// they were. Each file is then filled in a transaction of its own; nothing spans the files, so
// when a later one fails the handler deletes the earlier, already committed ones as well.
void createSqlite(const Target& t, const Bindings& bindings)
{
    if (t.dataFolder.isEmpty())
        fail(QStringLiteral("No data folder was given for the database files."));
    QDir dir(t.dataFolder);
    if (!dir.exists() && !QDir().mkpath(t.dataFolder))
        fail(QStringLiteral("The data folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(t.dataFolder)));
    for (const QString& f : AccessFiles()) {
        const QString found = existingFileLike(dir, f);
        if (!found.isEmpty())
            fail(QStringLiteral("The data folder \"%1\" already holds \"%2\"; no database was created there.")
                     .arg(QDir::toNativeSeparators(t.dataFolder), found));
    }

    QStringList written;
    try {
        for (const QString& f : AccessFiles()) {
            const QString path = dir.filePath(f);
            const QString where = QStringLiteral("Creating \"%1\"").arg(QDir::toNativeSeparators(path));
            platform::db::installSqliteExtensions();   // the text columns' collation
            Connection c(QStringLiteral("QSQLITE"));
            QSqlDatabase db = c.db();
            db.setDatabaseName(path);
            // Recorded before open(), because a failed open or a later failing statement may
            // already have left a file behind.
            written << path;
            if (!db.open())
                fail(QStringLiteral("%1: %2").arg(where, db.lastError().text()));
            // Rollback journal: the files may sit in a shared folder.
            exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"), where);
            if (!db.transaction())
                fail(QStringLiteral("%1: %2").arg(where, db.lastError().text()));
            const QStringList tables = runStatements(db, 1, f, bindings, where);
            // Both statements run inside the file's transaction, so other connections do not get
            // to see vts_empty.
            if (tables.isEmpty()) {
                // A file without tables still gets a valid database header.
                exec(db, QStringLiteral("CREATE TABLE vts_empty (x INTEGER)"), where);
                exec(db, QStringLiteral("DROP TABLE vts_empty"), where);
            }
            if (!db.commit())
                fail(QStringLiteral("%1: %2").arg(where, db.lastError().text()));
            db.close();
        }
    } catch (...) {
        // Unwinding has already destroyed the failing file's Connection, so the file is closed by
        // now; Windows would not delete it while SQLite had it open. An interrupted transaction
        // can leave a "-journal" file beside the database, so that name is tried too.
        for (const QString& p : written) {
            QFile::remove(p);
            QFile::remove(p + QStringLiteral("-journal"));
        }
        throw;
    }
}

// ---- servers ----

void checkDatabaseName(const Target& t)
{
    if (t.database.trimmed().isEmpty())
        fail(QStringLiteral("No database name was given."));
    if (t.database.contains(QChar(0)))
        fail(QStringLiteral("The database name holds a NUL character."));
    // PostgreSQL cuts identifiers after 63 bytes, so a longer name would be created in a shortened
    // form that a later lookup by the full name misses. The length is counted in UTF-8 bytes: "é"
    // counts as two.
    const int limit = t.engine == 15 ? 63 : 64;
    if (t.database.toUtf8().size() > limit)
        fail(QStringLiteral("The database name \"%1\" is longer than %2 bytes.").arg(t.database).arg(limit));
}

// DDL takes no bound parameters for names, so the name goes into the text quoted, with any quote
// character inside it doubled: a"b becomes "a""b". On PostgreSQL quoting also keeps the case,
// since unquoted names are folded to lower case.
QString quoteIdentifier(int engine, const QString& name)
{
    if (engine == 10) {
        QString n = name;
        return u'`' + n.replace(u'`', QStringLiteral("``")) + u'`';
    }
    QString n = name;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The settings must be in place before open(), which reads them. A port of 0 leaves the driver's
// default and is left out of the error message; an empty database name connects without selecting
// one. Both drivers give up connecting after 15 seconds.
void openServer(QSqlDatabase& db, const Target& t, const QString& database)
{
    db.setHostName(t.host);
    if (t.port > 0)
        db.setPort(t.port);
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setDatabaseName(database);
    db.setConnectOptions(t.engine == 15 ? QStringLiteral("connect_timeout=15")
                                        : QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15"));
    if (!db.open())
        fail(QStringLiteral("Could not connect to the %1 server at %2%3 as \"%4\": %5")
                 .arg(engineName(t.engine), t.host, t.port > 0 ? QStringLiteral(":%1").arg(t.port) : QString(),
                      t.user, db.lastError().text()));
}

QString driverOf(int engine)
{
    return engine == 15 ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL");
}

// Opens the server without the target database: PostgreSQL's maintenance database
// ("postgres", or "template1" where that is not open to the user), MariaDB without one.
void openServerOnly(QSqlDatabase& db, const Target& t)
{
    if (t.engine != 15) {
        openServer(db, t, QString());
        return;
    }
    // The error of the first attempt is dropped; when template1 fails as well, the caller sees
    // that second error.
    try {
        openServer(db, t, QStringLiteral("postgres"));
    } catch (const vb::VLError&) {
        openServer(db, t, QStringLiteral("template1"));
    }
}

// The name is bound as a value here, so it needs no quoting, unlike in the CREATE and DROP
// statements.
bool serverDatabaseExists(QSqlDatabase db, int engine, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(engine == 15 ? QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?")
                           : QStringLiteral("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
    q.addBindValue(name);
    if (!q.exec())
        fail(QStringLiteral("Could not look for the database \"%1\": %2").arg(name, q.lastError().text()));
    return q.next();
}

// The case-insensitive utf8mb4 collation to use on a MariaDB or MySQL server: the schema file's
// where the server has it, else the nearest one it offers.
QString mariaCollation(QSqlDatabase db)
{
    // The order is the order of preference, and the first collation accepted in a trial SELECT
    // wins. A failed query only moves on to the next one; the final fallback is returned untested.
    for (const QString& c : {kMariaCollation, QStringLiteral("utf8mb4_0900_as_ci"), QStringLiteral("utf8mb4_unicode_520_ci")}) {
        // The catalogue lists MariaDB's newer collations without their character set, so ask
        // the server to use the collation instead.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT CONVERT('a' USING utf8mb4) COLLATE %1").arg(c)))
            return c;
    }
    return QStringLiteral("utf8mb4_unicode_ci");
}

// Creates the server database when missing; true when it was created here.
bool ensureServerDatabase(const Target& t, QString* collation)
{
    Connection c(driverOf(t.engine));
    QSqlDatabase db = c.db();
    openServerOnly(db, t);
    // Determined before the existence check because an existing database needs it too:
    // runStatements puts it into the table definitions. For PostgreSQL the string stays empty and
    // the script text is left alone.
    if (t.engine == 10)
        *collation = mariaCollation(db);
    // False tells createServer that the database was there before, so it must not be dropped after
    // a failure.
    if (serverDatabaseExists(db, t.engine, t.database))
        return false;
    // PostgreSQL accepts an encoding that differs from the template's only when copying template0,
    // so UTF8 works whatever the server's default is.
    const QString sql = t.engine == 15
        ? QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoteIdentifier(15, t.database))
        : QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE %2")
              .arg(quoteIdentifier(10, t.database), *collation);
    exec(db, sql, QStringLiteral("Creating the database \"%1\"").arg(t.database));
    return true;
}

// Connects without the target because PostgreSQL refuses to drop the database a session is
// connected to. FORCE also ends other sessions on it, which would otherwise block the drop.
void dropServerDatabase(const Target& t)
{
    Connection c(driverOf(t.engine));
    QSqlDatabase db = c.db();
    openServerOnly(db, t);
    const QString sql = t.engine == 15
        ? QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdentifier(15, t.database))
        : QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdentifier(10, t.database));
    exec(db, sql, QStringLiteral("Dropping the database \"%1\"").arg(t.database));
}

QStringList suiteTablesPresent(QSqlDatabase db, int engine)
{
    QSqlQuery q(db);
    const QString sql = engine == 15
        ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()")
        : QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()");
    if (!q.exec(sql))
        fail(QStringLiteral("Could not list the tables of the database: %1").arg(q.lastError().text()));
    // Names are compared without case because servers may store them differently from the script;
    // PostgreSQL, for one, folds unquoted names to lower case. The result carries the script's
    // spelling.
    const QStringList ours = TableNames(engine);
    QStringList present;
    while (q.next()) {
        const QString name = q.value(0).toString();
        for (const QString& t : ours)
            if (t.compare(name, Qt::CaseInsensitive) == 0)
                present << t;
    }
    return present;
}

// Works in two connections: the first, inside ensureServerDatabase, creates the database when
// missing, and the second opens it and runs the schema. Cleanup has two levels to match: the inner
// handler undoes tables while the second connection is open, and the outer one drops a newly
// created database after that connection is gone.
void createServer(const Target& t, const Bindings& bindings)
{
    checkDatabaseName(t);
    QString collation;
    const bool created = ensureServerDatabase(t, &collation);
    QStringList createdTables;
    try {
        Connection c(driverOf(t.engine));
        QSqlDatabase db = c.db();
        openServer(db, t, t.database);
        const QStringList present = suiteTablesPresent(db, t.engine);
        // Checked before the transaction and the first statement, so a refusal changes nothing in
        // a database that already existed.
        if (!present.isEmpty())
            fail(QStringLiteral("The database \"%1\" already holds tables of the suite (%2); it was left unchanged.")
                     .arg(t.database, present.join(QStringLiteral(", "))));
        const QString where = QStringLiteral("Creating the schema in \"%1\"").arg(t.database);
        // PostgreSQL runs the whole schema as one transaction; MariaDB commits each DDL statement
        // by itself, so a failure there drops what was created.
        if (t.engine == 15 && !db.transaction())
            fail(QStringLiteral("%1: %2").arg(where, db.lastError().text()));
        try {
            runStatements(db, t.engine, QString(), bindings, where, &createdTables, collation);
            if (t.engine == 15 && !db.commit())
                fail(QStringLiteral("%1: %2").arg(where, db.lastError().text()));
        } catch (...) {
            // PostgreSQL rolls back everything at once. On MariaDB the tables are dropped one by
            // one only in a database that existed before, since a new one is dropped whole further
            // out. Going backwards removes a table before the earlier ones it may refer to. The
            // results of the drops are ignored, so one failure neither stops the rest nor hides
            // the original error.
            if (t.engine == 15)
                db.rollback();
            else if (!created)
                for (auto it = createdTables.crbegin(); it != createdTables.crend(); ++it)
                    QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(10, *it)));
            throw;
        }
    } catch (...) {
        // The Connection of the try block has been destroyed by now, so this run's own session no
        // longer holds the database.
        if (created) {
            try {
                dropServerDatabase(t);
            } catch (const vb::VLError&) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
}

} // namespace

QString CurrentVersion()
{
    return QStringLiteral("2.4.15.0");
}

QString PasswordDigest(const QString& password)
{
    QByteArray bytes;
    bytes.reserve(password.size());
    // Only the low byte counts: "é" (U+00E9) gives E9 and "€" (U+20AC) gives AC. Any change here,
    // to another encoding for instance, would stop digests already stored from matching.
    for (const QChar c : password)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QStringList AccessFiles()
{
    return {QStringLiteral("Veltora.MDB"), QStringLiteral("QBank.MDB"), QStringLiteral("Media.MDB"),
            QStringLiteral("Essay.MDB")};
}

QString AccessFileOfTable(const QString& table)
{
    // The SQLite script is used whatever engine the program runs on, because only engine 1 spreads
    // its tables over files.
    for (const detail::Statement& s : detail::Statements(1)) {
        const QString t = detail::CreatedTable(s.sql);
        if (!t.isEmpty() && t.compare(table, Qt::CaseInsensitive) == 0)
            return s.file;
    }
    return QString();
}

QList<ColumnDecl> DeclaredColumns(const QString& table, int engine)
{
    for (const detail::Statement& s : detail::Statements(engine)) {
        const QString t = detail::CreatedTable(s.sql);
        if (!t.isEmpty() && t.compare(table, Qt::CaseInsensitive) == 0)
            return detail::ParseColumns(s.sql);
    }
    return {};
}

// Names come from the CREATE TABLE statements that CreatedTable recognises; a table written in
// another form would be missing here and in the check of suiteTablesPresent.
QStringList TableNames(int engine)
{
    QStringList names;
    for (const detail::Statement& s : detail::Statements(engine)) {
        const QString t = detail::CreatedTable(s.sql);
        if (!t.isEmpty())
            names << t;
    }
    return names;
}

QString DefaultPrintTemplate()
{
    QFile f(QStringLiteral(":/schema/default_print_template.rtf"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Latin-1 maps each byte to the character of the same value, so no byte of the template is
    // lost or rejected.
    return QString::fromLatin1(f.readAll());
}

QString SchemaSql(int engine)
{
    return detail::ScriptText(engine);
}

// The password and the template are checked before the switch, so either failure comes before a
// file or server is touched.
void CreateEmptyDatabase(const Target& target, const QString& adminPassword)
{
    requirePassword(adminPassword);
    const QString print = DefaultPrintTemplate();
    if (print.isEmpty())
        fail(QStringLiteral("The default print template is missing from the program."));
    // These names must match the placeholders in the scripts exactly, since runStatements finds
    // them by text search.
    const Bindings bindings = {{QStringLiteral(":password_digest"), PasswordDigest(adminPassword)},
                               {QStringLiteral(":print_template"), print}};
    switch (target.engine) {
    case 1:
        createSqlite(target, bindings);
        break;
    case 10:
    case 15:
        createServer(target, bindings);
        break;
    default:
        fail(QStringLiteral("An empty database cannot be created for engine type %1 here; "
                            "use 1 (SQLite), 10 (MariaDB/MySQL) or 15 (PostgreSQL).")
                 .arg(target.engine));
    }
}

// Unlike creation, this does not look at what the database holds: the named database goes with all
// its contents.
void DropServerDatabase(const Target& target)
{
    if (target.engine != 10 && target.engine != 15)
        fail(QStringLiteral("Only server databases (engine types 10 and 15) can be dropped."));
    checkDatabaseName(target);
    dropServerDatabase(target);
}

} // namespace schema
