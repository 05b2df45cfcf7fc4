/*
 * Holds the differences between database engines behind one interface: how names, texts, flags and
 * dates are written, how native errors become Jet or ADO numbers, and how a table's columns are
 * read. The base class supplies generic forms, and a class for an engine overrides just those that
 * differ, so changing a base form also changes the engines that inherit it. The describeTable
 * versions fill a TableInfo by passing type names to classifyColumn, then add key and auto-number
 * marks themselves. Callers obtain a shared constant object through Dialect::of or
 * Dialect::ofEngineCode, and both fall back to the generic one.
 */
#include "platform/db/Dialect.h"
#include "platform/db/JetSql.h"
#include "platform/db/Physical.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <sqlite3.h>

namespace platform::db {

// ---- the generic forms (and those that no engine below changes) ---------------------

const SqlSyntax& Dialect::syntax() const
{
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const SqlSyntax plain;
    return plain;
}

QString Dialect::source() const { return QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"); }

int32_t Dialect::errorNumber(const QString&, const QString&) const { return err::Provider; }

QString Dialect::quoteIdent(const QString& ident) const
{
    // Doubling an embedded quote keeps it inside the name: a"b becomes "a""b".
    return u'"' + QString(ident).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Works from what the Qt driver reports instead of querying a catalogue. It has no failure path:
// an unknown table gives an empty record, so the result is true with no columns, and the error
// pointer is left alone.
bool Dialect::describeTable(QSqlDatabase& db, const QString&, const QString& name, TableInfo& info, QSqlError*) const
{
    const QSqlRecord rec = db.record(name);
    const QSqlIndex pk = db.primaryIndex(name);
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        ColumnInfo c;
        c.name = f.name();
        const int id = f.metaType().id();
        // The driver reports a Qt type and no declared type, so a representative type name is
        // chosen for classifyColumn to read. Text keeps its length from 1 to 7999: a length of 50
        // goes in as varchar with 50, while 8000, or an unknown length, goes in as text with 0,
        // meaning unlimited.
        if (id == QMetaType::Bool)
            classifyColumn(c, engine(), QStringLiteral("bit"), 0);
        else if (id == QMetaType::Int || id == QMetaType::UInt)
            classifyColumn(c, engine(), QStringLiteral("int"), 0);
        else if (id == QMetaType::LongLong || id == QMetaType::ULongLong)
            classifyColumn(c, engine(), QStringLiteral("bigint"), 0);
        else if (id == QMetaType::Double)
            classifyColumn(c, engine(), QStringLiteral("float"), 0);
        else if (id == QMetaType::QDateTime || id == QMetaType::QDate)
            classifyColumn(c, engine(), QStringLiteral("datetime"), 0);
        else if (id == QMetaType::QByteArray)
            classifyColumn(c, engine(), QStringLiteral("varbinary"), 0);
        else
            classifyColumn(c, engine(), f.length() > 0 && f.length() < 8000 ? QStringLiteral("varchar") : QStringLiteral("text"),
                     f.length() > 0 && f.length() < 8000 ? f.length() : 0);
        c.key = pk.contains(c.name);
        c.autoIncrement = f.isAutoValue();
        // Field i becomes column i, so i is the right index as long as info.columns is empty on
        // entry.
        if (c.key)
            info.keyColumns.append(i);
        info.columns.append(c);
    }
    return true;
}

QVariant Dialect::storedBool(bool b, const ColumnInfo& column) const
{
    // An integer column gets 1 or 0, since the bound value's type has to match what the column
    // stores.
    return column.storedAsInt ? QVariant(b ? 1 : 0) : QVariant(b);
}

QVariant Dialect::storedDate(const QDateTime& dt) const { return QVariant(storedDateText(dt)); }

// Text that is not in ISO form yields an invalid QDateTime, not an error.
QDateTime Dialect::readDate(const QString& text) const { return QDateTime::fromString(text, Qt::ISODate); }

// True is written as -1, Jet's value. MariaDB and Oracle inherit this form, and for MariaDB it
// agrees with the -1 that its storedBool binds.
QString Dialect::boolLiteral(bool b, bool) const { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

QString Dialect::dateLiteral(const QDateTime& dt) const
{
    return u'\'' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
}

// Escapes the content only and adds no enclosing quotes: O'Brien becomes O''Brien.
QString Dialect::escapeText(const QString& text) const { return QString(text).replace(u'\'', QStringLiteral("''")); }

// The result differs by function. "upper" gives a finished call around the parameter, "substr"
// gives just the engine's function name and ignores the parameter, and any other name gives the
// parameter back unchanged.
QString Dialect::mapFunction(const QString& func, const QString& parameter) const
{
    if (func == u"upper")
        return QStringLiteral("upper(") + parameter + u')';
    if (func == u"substr")
        return QStringLiteral("substring");
    return parameter;
}

namespace {

// Returns false in all cases, so that a describeTable can record the query's error and give up in
// a single return statement. The error pointer may be null.
bool failed(const QSqlQuery& q, QSqlError* failure)
{
    if (failure)
        *failure = q.lastError();
    return false;
}

// Texts with backslash escapes: the sessions of both servers read them so.
QString escapeWithBackslashes(const QString& text)
{
    // A lone backslash at the end of a text would otherwise escape the closing quote. C:\it's
    // becomes C:\\it''s. This fits only sessions that treat the backslash as an escape; one that
    // took it literally would store both.
    QString s = text;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'\'', QStringLiteral("''"));
    return s;
}

// ---- Jet files on SQLite ---------------------------------------------------------------

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    const SqlSyntax& syntax() const override
    {
        // The flags are given by position, so reordering the members of SqlSyntax would silently
        // change their meaning here and in the classes below.
        static const SqlSyntax s{false, false, true};
        return s;
    }
    QString source() const override { return QStringLiteral("Microsoft JET Database Engine"); }
    int32_t errorNumber(const QString& native, const QString&) const override
    {
        // Extended SQLite codes carry the primary code in their low byte: 517 & 0xFF is 5,
        // SQLITE_BUSY. Text that is not a number becomes 0 and ends as the general provider error.
        const int code = native.toInt() & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return err::ExclusiveElsewhere;
        if (code == SQLITE_PERM || code == SQLITE_AUTH || code == SQLITE_READONLY)
            return err::NoPermission;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            return err::Corrupt;
        return err::Provider;
    }
    // The input is Jet SQL, which is why the literals and function names of this class use Jet's
    // spelling, such as #...#, ucase and mid.
    QString translate(const QString& sql) const override { return translateJetSql(sql); }
    bool describeTable(QSqlDatabase& db, const QString& schema, const QString& name, TableInfo& info,
                       QSqlError* failure) const override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString prefix = schema.isEmpty() ? QString() : quoteIdent(schema) + u'.';
        if (!q.exec(QStringLiteral("PRAGMA ") + prefix + QStringLiteral("table_info(") + quoteIdent(name) + u')'))
            return failed(q, failure);
        QVector<QPair<int, int>> pk;
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(1).toString();
            classifyColumn(c, engine(), q.value(2).toString(), 0);
            // The sixth result column is the 1-based position within the primary key, or 0 for a
            // column outside it.
            const int pkIndex = q.value(5).toInt();
            c.key = pkIndex > 0;
            if (c.key)
                pk.append({pkIndex, int(info.columns.size())});
            info.columns.append(c);
        }
        // Puts the key columns in the key's own order, not the table's. For columns a, b with
        // PRIMARY KEY (b, a) the pairs are (2,0) and (1,1); sorted, they give keyColumns 1, 0.
        std::sort(pk.begin(), pk.end());
        for (const auto& p : pk)
            info.keyColumns.append(p.second);
        if (info.keyColumns.size() == 1) {
            ColumnInfo& c = info.columns[info.keyColumns[0]];
            // Only INTEGER PRIMARY KEY is the row id that SQLite assigns.
            QSqlQuery t(db);
            t.setForwardOnly(true);
            if (t.exec(QStringLiteral("PRAGMA ") + prefix + QStringLiteral("table_xinfo(") + quoteIdent(name) + u')')) {
                // The declared type must be exactly "integer" in any letter case; a key declared
                // INT is an ordinary column to SQLite and does not qualify.
                while (t.next())
                    if (t.value(1).toString() == c.name && t.value(2).toString().trimmed().compare(u"integer", Qt::CaseInsensitive) == 0)
                        c.autoIncrement = true;
                // The row id is a 64-bit number.
                if (c.autoIncrement) {
                    c.minValue = INT64_MIN;
                    c.maxValue = INT64_MAX;
                }
            }
        }
        return true;
    }
    // SQLite has no Boolean storage class, so the column's description makes no difference here.
    QVariant storedBool(bool b, const ColumnInfo&) const override { return QVariant(b ? 1 : 0); }
    QDateTime readDate(const QString& text) const override { return parseStoredDate(text); }
    QString boolLiteral(bool b, bool) const override { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    QString dateLiteral(const QDateTime& dt) const override
    {
        return u'#' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'#';
    }
    QString mapFunction(const QString& func, const QString& parameter) const override
    {
        if (func == u"upper")
            return QStringLiteral("ucase(") + parameter + u')';
        if (func == u"substr")
            return QStringLiteral("mid");
        return parameter;
    }
};

// ---- PostgreSQL ------------------------------------------------------------------------------

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    const SqlSyntax& syntax() const override
    {
        static const SqlSyntax s{true, false, false};
        return s;
    }
    int32_t errorNumber(const QString& native, const QString& text) const override
    {
        // The states are compared as text because they can contain letters, which a conversion to
        // a number would lose.
        if (native == u"42501" || native == u"28000" || native == u"28P01")
            return err::NoPermission;
        if (native == u"55006" || native == u"55P03")
            return err::ExclusiveElsewhere;
        if (native == u"3D000")
            return err::FileNotFound;
        if (native.isEmpty() && text.contains(QStringLiteral("authentication failed")))
            return err::NoPermission;   // refused at connect time, where the server gives no state code
        // Both phrases are required, and only without a state code, so that a message about some
        // other missing object is not reported as a missing database.
        if (native.isEmpty() && text.contains(QStringLiteral("does not exist")) && text.contains(QStringLiteral("database")))
            return err::FileNotFound;
        return err::Provider;
    }
    bool describeTable(QSqlDatabase& db, const QString&, const QString& name, TableInfo& info,
                       QSqlError* failure) const override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Looks for the name as given and in lower case, since PostgreSQL folds unquoted names to
        // lower case. The exact match sorts first, and the columns of one table stay together in
        // their order. Only the current schema is searched; the schema argument is not used.
        if (!q.prepare(QStringLiteral(
            "SELECT c.column_name, c.data_type, c.character_maximum_length, c.column_default, c.is_identity, "
            "EXISTS (SELECT 1 FROM information_schema.table_constraints tc JOIN information_schema.key_column_usage k "
            "ON tc.constraint_name = k.constraint_name AND tc.table_schema = k.table_schema AND tc.table_name = k.table_name "
            "WHERE tc.constraint_type = 'PRIMARY KEY' AND k.table_schema = c.table_schema AND k.table_name = c.table_name "
            "AND k.column_name = c.column_name), c.table_name "
            "FROM information_schema.columns c WHERE c.table_schema = current_schema() AND (c.table_name = ? OR c.table_name = ?) "
            "ORDER BY (c.table_name = ?) DESC, c.ordinal_position")))
            return failed(q, failure);
        // Bound in placeholder order: the exact name, the folded name, then the exact name again
        // for the sort.
        q.addBindValue(name);
        q.addBindValue(name.toLower());
        q.addBindValue(name);
        if (!q.exec())
            return failed(q, failure);
        QString found;
        while (q.next()) {
            const QString tn = q.value(6).toString();
            if (found.isEmpty())
                found = tn;
            // With both "Orders" and "orders" present, a request for "Orders" reads that table's
            // rows first and stops at the first row of the other. Without this the two column
            // lists would be merged.
            if (tn != found)
                break;
            ColumnInfo c;
            c.name = q.value(0).toString();
            // A null length, as for unbounded text or numbers, becomes 0.
            classifyColumn(c, engine(), q.value(1).toString(), q.value(2).isNull() ? 0 : q.value(2).toInt());
            c.key = q.value(5).toBool();
            // Covers both ways a column numbers itself: a serial column has a nextval( default, an
            // identity column says YES.
            c.autoIncrement = q.value(3).toString().startsWith(QStringLiteral("nextval(")) || q.value(4).toString() == u"YES";
            // Key columns are collected in table order here and for MariaDB, unlike SQLite, where
            // the key's own order is kept.
            if (c.key)
                info.keyColumns.append(int(info.columns.size()));
            info.columns.append(c);
        }
        // Takes the catalogue's spelling, so a request for "Orders" that matched "orders" leaves
        // "orders" as the name. With no match the name stays as it was and the column list is
        // empty.
        if (!found.isEmpty())
            info.name = found;
        return true;
    }
    // Flags are small integers (1/0) where the schema keeps them so, Booleans elsewhere.
    QString boolLiteral(bool b, bool inlineText) const override
    {
        // A quoted '1' has no type yet, so PostgreSQL accepts it for a small integer and for a
        // Boolean column alike; a bare 1 is an integer and would be refused by a Boolean column.
        if (inlineText)
            return b ? QStringLiteral("'1'") : QStringLiteral("'0'");
        return b ? QStringLiteral("1") : QStringLiteral("0");
    }
    QString escapeText(const QString& text) const override { return escapeWithBackslashes(text); }
};

// ---- MySQL and MariaDB ---------------------------------------------------------------------------

class MariaDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::MySQL; }
    const SqlSyntax& syntax() const override
    {
        static const SqlSyntax s{true, true, false};
        return s;
    }
    int32_t errorNumber(const QString& native, const QString&) const override
    {
        const int code = native.toInt();
        if (code == 1044 || code == 1045 || code == 1142 || code == 1143 || code == 1227)
            return err::NoPermission;
        if (code == 1049)
            return err::FileNotFound;
        return err::Provider;
    }
    QString quoteIdent(const QString& ident) const override
    {
        // MySQL's quoting character is the backtick, doubled inside a name: a`b becomes `a``b`.
        return u'`' + QString(ident).replace(u'`', QStringLiteral("``")) + u'`';
    }
    bool describeTable(QSqlDatabase& db, const QString&, const QString& name, TableInfo& info,
                       QSqlError* failure) const override
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // COLUMN_TYPE is the full declaration, such as tinyint(1) or int unsigned, so
        // classifyColumn receives the width and sign as well as the base type.
        if (!q.prepare(QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, COLUMN_KEY, EXTRA, TABLE_NAME "
                                      "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                      "ORDER BY ORDINAL_POSITION")))
            return failed(q, failure);
        q.addBindValue(name);
        if (!q.exec())
            return failed(q, failure);
        while (q.next()) {
            ColumnInfo c;
            c.name = q.value(0).toString();
            // A LONGTEXT reports 4294967295 characters, which does not fit an int; it is capped at
            // 2147483647 before the conversion.
            classifyColumn(c, engine(), q.value(1).toString(), q.value(2).isNull() ? 0 : int(qMin<qlonglong>(q.value(2).toLongLong(), INT32_MAX)));
            // Long text counts as unlimited, which definedSize expresses as 0, so the reported
            // length or its cap is dropped.
            if (c.kind == Kind::Text && c.adType == adLongVarWChar)
                c.definedSize = 0;
            c.key = q.value(3).toString() == u"PRI";
            c.autoIncrement = q.value(4).toString().contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
            if (c.key)
                info.keyColumns.append(int(info.columns.size()));
            info.columns.append(c);
            info.name = q.value(5).toString();
        }
        return true;
    }
    // Flags are stored as Jet stored them: True is -1.
    QVariant storedBool(bool b, const ColumnInfo&) const override { return QVariant(b ? -1 : 0); }
    QString escapeText(const QString& text) const override { return escapeWithBackslashes(text); }
};

// ---- SQL Server over ODBC -------------------------------------------------------------------------

class SqlServerDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::ODBC; }
    QString source() const override { return QStringLiteral("Microsoft OLE DB Provider for SQL Server"); }
    // The plain form is read day-first under some server languages.
    QVariant storedDate(const QDateTime& dt) const override { return QVariant(dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))); }
    QString boolLiteral(bool b, bool) const override { return b ? QStringLiteral("1") : QStringLiteral("0"); }
    QString dateLiteral(const QDateTime& dt) const override
    {
        // Keeps the T between date and time, as storedDate does, so that a literal and a bound
        // value are read alike.
        return u'\'' + dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'\'';
    }
};

// ---- Oracle: only what the session writes in SQL text (no client here) --------------------------------

class OracleDialect final : public Dialect {
public:
    // The TIMESTAMP keyword fixes the format, so the literal does not depend on the session's date
    // settings.
    QString dateLiteral(const QDateTime& dt) const override
    {
        return QStringLiteral("TIMESTAMP '") + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
    }
    QString mapFunction(const QString& func, const QString& parameter) const override
    {
        if (func == u"substr")
            return QStringLiteral("substr");
        // Only "substr" has its own spelling; "upper" and the pass-through of other names come
        // from the base.
        return Dialect::mapFunction(func, parameter);
    }
};

// One constant object per dialect, shared by all callers. The classes here add no data members, so
// nothing belonging to a connection may be kept in them.
const Dialect kGeneric;
const SqliteDialect kSqlite;
const PostgresDialect kPostgres;
const MariaDialect kMaria;
const SqlServerDialect kSqlServer;
const OracleDialect kOracle;

} // namespace

// Engine::None gets the generic dialect. Oracle has no Engine value and can be reached only
// through ofEngineCode.
const Dialect& Dialect::of(Engine e)
{
    switch (e) {
    case Engine::SQLite: return kSqlite;
    case Engine::PostgreSQL: return kPostgres;
    case Engine::MySQL: return kMaria;
    case Engine::ODBC: return kSqlServer;
    default: return kGeneric;
    }
}

// Takes a separate numbering from the Engine enum, so the two must not be cast into each other:
// code 5 selects SQL Server. An unlisted code, such as 0, gives the generic dialect without an
// error.
const Dialect& Dialect::ofEngineCode(int32_t code)
{
    switch (code) {
    case 1: return kSqlite;
    case 5: return kSqlServer;
    case 10: return kMaria;
    case 15: return kPostgres;
    case 25: return kOracle;
    default: return kGeneric;
    }
}

} // namespace platform::db
