#pragma once
// Local database files that carry data between databases: an empty file of the
// local engine (a SQLite file here) and the tables of a test exchange file.
#include <QString>
#include <QList>
#include <QStringList>

namespace platform::db {
class Connection;
}

namespace modDB2Access {

// Deletes a file of that path if there is one (a failed delete is ignored) and
// creates an empty database file there. Errors of the creation are raised.
void CreateAccessFile(const QString& path);

// The tables of an exchange file, in the order they are created.
QStringList ExchangeTables();
// The columns of an exchange table, in order; empty for a name outside the list.
QStringList ExchangeColumns(const QString& table);

// One column of an exchange table as the file declares it: the type with its size
// ("VARCHAR(50)", "LONGTEXT", "INTEGER"), and the size alone (0 when none).
struct ExchangeColumn {
    QString name;
    QString type;
    int size = 0;
};
// The columns of an exchange table as CreateExchangeTable writes them; empty for a
// name outside the list.
QList<ExchangeColumn> ExchangeColumnTypes(const QString& table);

// Creates one exchange table on the connection, every column with the type and size
// the main schema gives it, all of them nullable. A name outside the list shows
// "Don't know how to export table " + name and creates nothing.
void CreateExchangeTable(const QString& table, platform::db::Connection& connection);

} // namespace modDB2Access

namespace modDB2Access {

// Creates a table of the main schema on the connection with all its columns under
// the same names and types (sizes kept), all nullable, without keys or indexes.
// Raises for a table the schema does not have.
void CreateSchemaTable(const QString& table, platform::db::Connection& connection);

} // namespace modDB2Access
