#pragma once
// Reading the schema files: statements, the file each SQLite statement belongs to, and the
// columns of each CREATE TABLE.
#include "schema/CreateDatabase.h"
#include <QList>
#include <QString>

namespace schema::detail {

struct Statement {
    QString file;   // SQLite: the data file named by the last "-- @file" line; empty on servers
    QString sql;    // without comments and the closing semicolon
};

// Splits a script into statements. Comments ("-- ...") are dropped, except that "-- @file NAME"
// sets the file of the statements that follow; quotes are respected.
QList<Statement> SplitScript(const QString& script);

// The text of an engine's schema file; empty for an unknown engine.
QString ScriptText(int engine);

// The statements of an engine's schema file (cached); empty for an unknown engine.
const QList<Statement>& Statements(int engine);

// "CREATE TABLE name (...)": the table's name, or empty for any other statement.
QString CreatedTable(const QString& sql);

// The columns of a CREATE TABLE statement.
QList<ColumnDecl> ParseColumns(const QString& createTable);

} // namespace schema::detail
