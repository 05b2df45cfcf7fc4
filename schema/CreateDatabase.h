#pragma once
// The suite's database schema: creating an empty database of the current version on
// SQLite (the four "Access" files), MariaDB/MySQL or PostgreSQL, and what the schema
// files declare about each table.
#include <QList>
#include <QString>
#include <QStringList>

namespace schema {

struct Target {
    int engine = 1;          // 1 SQLite (the "Access" files), 10 MySQL/MariaDB, 15 PostgreSQL
    QString dataFolder;      // engine 1: folder that receives Veltora.MDB, QBank.MDB, Media.MDB, Essay.MDB
    QString host; int port = 0; QString database; QString user; QString password;   // servers
};

// The schema version that CreateEmptyDatabase writes into admin.ad_version.
QString CurrentVersion();   // "2.4.15.0"

// Creates an empty database of the current version (creating the server database when it
// does not exist), with the seed rows (the admin row with the default print template, the log
// types) and the initial administrator "admin" whose password is
// stored as PasswordDigest(adminPassword). Refuses an empty password, existing Access files and
// a server database that already holds tables of the suite. Raises vb::VLError on failure;
// what it created before the failure is removed again.
void CreateEmptyDatabase(const Target& target, const QString& adminPassword);

// Drops a server database (engines 10 and 15) when it exists; for tests and tooling.
void DropServerDatabase(const Target& target);

// The stored form of a user's password: lowercase hex MD5 of the low byte of each UTF-16 unit.
QString PasswordDigest(const QString& password);

// The file (engine 1) in which a table lives: "Veltora.MDB", "QBank.MDB" or "Media.MDB";
// empty for a table the schema does not hold. The name is matched without regard to case.
QString AccessFileOfTable(const QString& table);

// The four files of an Access-style data folder, main database first.
QStringList AccessFiles();

// One column as a schema file declares it.
struct ColumnDecl {
    QString name;            // as written ("fileName", "ta_id")
    QString type;            // upper case, without size or constraints: "VARCHAR", "INTEGER", "BOOLEAN", "DOUBLE PRECISION"
    int size = 0;            // the declared size of a text column, 0 when none
    bool primaryKey = false;
    bool autoIncrement = false;  // AUTOINCREMENT, AUTO_INCREMENT or serial
};

// Declared columns of a table, in table order, as the schema file of the engine gives them
// (engine 1 by default: the SQLite file, whose BOOLEAN and DATETIME tell flags and dates apart).
// Empty for an unknown table or engine.
QList<ColumnDecl> DeclaredColumns(const QString& table, int engine = 1);

// The tables of the schema, in the order of the schema file.
QStringList TableNames(int engine = 1);

// The default print template that a new database holds in admin.print_tmpl (RTF).
QString DefaultPrintTemplate();

// The schema file's text for an engine (1, 10 or 15); empty for any other engine.
QString SchemaSql(int engine);

} // namespace schema
