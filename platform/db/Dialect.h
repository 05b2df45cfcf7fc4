#pragma once
// What differs between the engines, in one object per engine: how their errors
// map to the numbers callers test, how a table is described, how Booleans and
// dates are stored and written in SQL text, how texts are quoted and which
// names the functions have. The connection, the recordset and the database
// session all ask the same object.
#include "platform/db/DbTypes.h"
#include "platform/db/SqlTokenizer.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlError;

namespace platform::db {

class Dialect {
public:
    virtual ~Dialect() = default;

    static const Dialect& of(Engine e);
    // The session's engine codes: 1 Jet, 5 SQL Server, 10 MySQL/MariaDB,
    // 15 PostgreSQL, 25 Oracle; another code gets the generic forms.
    static const Dialect& ofEngineCode(int32_t code);

    virtual Engine engine() const { return Engine::None; }
    virtual const SqlSyntax& syntax() const;
    // The provider's name in the source of its errors.
    virtual QString source() const;
    // The number callers see for an engine error (err::Provider when none fits).
    virtual int32_t errorNumber(const QString& nativeCode, const QString& text) const;
    virtual QString quoteIdent(const QString& ident) const;
    // The suite's SQL in the engine's own (Jet on SQLite); the text as it stands elsewhere.
    virtual QString translate(const QString& sql) const { return sql; }
    // Fills the columns of a table (none when the engine does not know it); false
    // with the error when the engine's catalogue could not be read.
    virtual bool describeTable(QSqlDatabase& db, const QString& schema, const QString& name, TableInfo& info,
                               QSqlError* failure) const;

    // Stored forms (bound values) and how a stored date reads back.
    virtual QVariant storedBool(bool b, const ColumnInfo& column) const;
    virtual QVariant storedDate(const QDateTime& dt) const;
    virtual QDateTime readDate(const QString& text) const;

    // Literals in SQL text.
    virtual QString boolLiteral(bool b, bool inlineText) const;
    virtual QString dateLiteral(const QDateTime& dt) const;
    virtual QString escapeText(const QString& text) const;
    // The name of the function (lower case) for the engine: "upper" gives a call
    // around the parameter, "substr" a name, anything else the parameter itself.
    virtual QString mapFunction(const QString& func, const QString& parameter) const;
};

inline const SqlSyntax& syntaxOf(Engine e) { return Dialect::of(e).syntax(); }

} // namespace platform::db
