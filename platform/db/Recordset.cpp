/*
 * Holds a whole query result in memory, lets the caller move over and edit it, and writes the
 * edits back. Open() reads all rows into m_cells, row after row, with hidden key columns last in
 * each row where changes are allowed. The first change to a row copies it to m_original; Update(),
 * which leaving the row also calls, builds one INSERT or UPDATE from the dirty cells and finds the
 * row by m_original. Column descriptions and prepared writes sit in a Layout shared by repeated
 * opens of the same shape. OpenRows() makes a read-only recordset without a connection.
 */
#include "platform/db/Recordset.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JetSql.h"
#include "platform/db/NativeSqlite.h"
#include "platform/db/Physical.h"
#include "platform/db/PacketLimit.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/StorableText.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <dlfcn.h>
#include <sqlite3.h>

namespace platform::db {

namespace {

[[noreturn]] void raiseAdo(int32_t number, const QString& text)
{
    vb::Raise(number, adoRecordsetSource(), text);
}

[[noreturn]] void raiseConversion()
{
    raiseAdo(err::DataConversion, QStringLiteral("Application uses a value of the wrong type for the current operation."));
}

[[noreturn]] void raiseNoRecord()
{
    raiseAdo(err::BofEof, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                         "Requested operation requires a current record."));
}

[[noreturn]] void raiseNoItem()
{
    raiseAdo(err::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

[[noreturn]] void raiseMultiStep()
{
    raiseAdo(err::MultipleStep, QStringLiteral("Multiple-step operation generated errors. Check each status value."));
}

// Bool is left out on purpose: toNumber() handles it first, because True counts as -1, and
// coerce() thereby refuses a Bool for a date column. Texts are left out too, even those made of
// digits.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Reads a value as a double: True gives -1, a date its OLE day number, a text its value if it is
// numeric. False means there is no number in it, as for an empty text, a byte array or a Null.
bool toNumber(const QVariant& v, double* out)
{
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? -1.0 : 0.0;
        return true;
    }
    // The three common types are read in place; the remaining number types go through QVariant's
    // conversion below.
    switch (v.typeId()) {
    case QMetaType::Int: *out = *static_cast<const int*>(v.constData()); return true;
    case QMetaType::LongLong: *out = double(*static_cast<const qlonglong*>(v.constData())); return true;
    case QMetaType::Double: *out = *static_cast<const double*>(v.constData()); return true;
    default: break;
    }
    if (isNumberType(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty() || !vb::IsNumeric(s))
            return false;
        try {
            *out = vb::CDbl(s);
        } catch (const vb::VLError&) {
            return false;
        }
        return true;
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *out = vb::ToOADate(v.toDateTime());
        return true;
    }
    return false;
}

// An integer given exactly (an integer type, or a text of digits); false for
// anything that has to go through a floating-point value.
bool exactInteger(const QVariant& v, qint64* out)
{
    // Keeps large integers out of double, which is exact only up to 2^53: 9007199254740993 would
    // come back as 9007199254740992. A text such as " 42 " gives 42 here, while "4.5" returns
    // false and coerce() then rounds it by way of toNumber().
    switch (v.typeId()) {
    // The common ones read in place, without QVariant's conversions.
    case QMetaType::Int:
        *out = *static_cast<const int*>(v.constData());
        return true;
    case QMetaType::LongLong:
        *out = *static_cast<const qlonglong*>(v.constData());
        return true;
    case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar: case QMetaType::Long:
        *out = v.toLongLong();
        return true;
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::ULong: case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // An unsigned value above the signed 64-bit maximum would turn negative in the cast, so it
        // is refused before it.
        if (u > qulonglong(INT64_MAX))
            raiseMultiStep();
        *out = qint64(u);
        return true;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = QStringView(v.toString()).trimmed().toLongLong(&ok);
        if (ok)
            *out = n;
        return ok;
    }
    default:
        return false;
    }
}

// The value of an integer column: a 64-bit number where it does not fit 32 bits.
QVariant integerValue(const ResultColumn& c, qint64 n)
{
    // A column described as adInteger may still hold 64-bit values: 5 comes back as int,
    // 3000000000 as qlonglong. An adBigInt column gives qlonglong for both, so its type does not
    // change from row to row.
    if (c.info.adType == adBigInt || n < INT32_MIN || n > INT32_MAX)
        return QVariant(qlonglong(n));
    return QVariant(int(n));
}

// The text form used for text columns, for ValueText() and for text comparisons in Find(). Bytes
// are read as code page 1252, the same page that coerce() and GetChunk() use in the other
// direction.
QString textOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: case QMetaType::Float: return vb::CStr(v.toDouble());
    case QMetaType::QDateTime: return storedDateText(v.toDateTime());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QByteArray: return vb::FromCp1252(v.toByteArray());
    default: return v.toString();
    }
}

// Describes a server column from what the Qt driver reports. describe() uses it when the column
// cannot be traced to a known table, as with an expression.
ColumnInfo infoFromField(Engine engine, const QSqlField& f)
{
    ColumnInfo c;
    c.name = f.name();
    switch (f.metaType().id()) {
    case QMetaType::Bool: c.kind = Kind::Bool; c.adType = adBoolean; c.definedSize = 2; break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        c.kind = Kind::Int; c.adType = adInteger; c.definedSize = 4; c.minValue = INT32_MIN; c.maxValue = INT32_MAX; break;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        c.kind = Kind::Int; c.adType = engine == Engine::SQLite ? adInteger : adBigInt; c.definedSize = 8;
        c.minValue = INT64_MIN; c.maxValue = INT64_MAX; break;
    case QMetaType::Double: case QMetaType::Float: c.kind = Kind::Float; c.adType = adDouble; c.definedSize = 8; break;
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime:
        c.kind = Kind::Date; c.adType = adDate; c.definedSize = 8; break;
    case QMetaType::QByteArray: c.kind = Kind::Blob; c.adType = adLongVarBinary; c.definedSize = 2147483647; break;
    default:
        c.kind = Kind::Text;
        // A length from 1 to 65535 makes a bounded text, so a length of 50 gives adVarWChar with
        // size 50. Anything else becomes a long text with size 0, which coerce() takes as no limit
        // and rowCondition() as a column not to compare.
        c.adType = f.length() > 0 && f.length() < 65536 ? adVarWChar : adLongVarWChar;
        c.definedSize = f.length() > 0 && f.length() < 65536 ? int(f.length()) : 0;
        break;
    }
    return c;
}

// Turns a stored value into the form callers see; conv is the code that describe() sets, 1 for
// Bool, 2 for Date, 0 for neither. A value that cannot be converted is handed on as it was read,
// so one odd cell does not stop the whole result from opening. Any Null becomes an invalid
// QVariant.
QVariant readConvert(uint8_t conv, Engine engine, QVariant&& v)
{
    if (v.isNull())
        return QVariant();
    if (conv == 1) {
        if (v.typeId() == QMetaType::Bool)
            return std::move(v);
        bool b = false;
        if (vb::TryCBool(v, &b))
            return QVariant(b);
        return std::move(v);
    }
    if (conv == 2) {
        if (v.typeId() == QMetaType::QDateTime)
            return std::move(v);
        if (v.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        if (v.typeId() == QMetaType::QString) {
            const QDateTime dt = Dialect::of(engine).readDate(v.toString());
            if (dt.isValid())
                return QVariant(dt);
        }
    }
    return std::move(v);
}

// The leading members of the client library's field description, unchanged since
// the library first carried the original names.
struct MysqlFieldHead {
    char* name;
    char* org_name;
    char* table;
    char* org_table;
};

// The driver's own result of a query; the type is named by its struct tag or its typedef.
void* driverHandle(const QSqlQuery& q, const char* typeName, const char* tagName)
{
    // The handle is a QVariant that holds a pointer to the driver's result. Its type name is
    // compared before the cast because another driver's handle would be read as the wrong
    // structure; nullptr then tells the caller to do without origins.
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), typeName) != 0 && qstrcmp(h.typeName(), tagName) != 0))
        return nullptr;
    return *static_cast<void* const*>(h.data());
}

// Where each column of a server result comes from, by the driver's own result: the
// table and column of MariaDB's original names, or PostgreSQL's table oid and
// column number (resolved later, when the rows have been read).
struct ServerOrigins {
    QVector<QPair<QString, QString>> names;
    QVector<QPair<unsigned, int>> pg;
};

// Must run while the query is still active, since it reads the driver's result, which finish()
// gives up. When the library function or the handle is not to be had, both lists stay empty and
// the columns are described from what Qt reports.
ServerOrigins serverOrigins(Engine engine, const QSqlQuery& q, int n)
{
    ServerOrigins o;
    if (engine == Engine::PostgreSQL) {
        static const char* const libs[] = {"libpq.so.5", "libpq.so", nullptr};
        using Ftable = unsigned (*)(const void*, int);
        using Ftablecol = int (*)(const void*, int);
        // Looked up once per process and kept, so later results cost no search. At this point a
        // query has already run, which means the driver is loaded.
        static const auto ftable = reinterpret_cast<Ftable>(clientLibraryFunction(libs, "PQftable"));
        static const auto ftablecol = reinterpret_cast<Ftablecol>(clientLibraryFunction(libs, "PQftablecol"));
        const void* res = driverHandle(q, "PGresult*", "pg_result*");

        if (!res || !ftable || !ftablecol)
            return o;
        o.pg.resize(n);
        for (int i = 0; i < n; ++i)
            o.pg[i] = {ftable(res, i), ftablecol(res, i)};
    } else if (engine == Engine::MySQL) {
        static const char* const libs[] = {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.18", nullptr};
        using FetchField = MysqlFieldHead* (*)(void*, unsigned);
        static const auto fetch = reinterpret_cast<FetchField>(clientLibraryFunction(libs, "mysql_fetch_field_direct"));
        void* res = driverHandle(q, "MYSQL_RES*", "st_mysql_res*");
        if (!res || !fetch)
            return o;
        o.names.resize(n);
        for (int i = 0; i < n; ++i) {
            const MysqlFieldHead* f = fetch(res, unsigned(i));
            // An expression has no original table. Its pair stays empty, and describeColumns()
            // then keeps the field's own name and table for it.
            if (f && f->org_table && f->org_name && *f->org_table)
                o.names[i] = {QString::fromUtf8(f->org_table), QString::fromUtf8(f->org_name)};
        }
    }
    return o;
}

[[noreturn]] void raiseRowGone()
{
    raiseAdo(err::RowNotFound, QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
}

[[noreturn]] void raiseTooManyRows()
{
    raiseAdo(err::Provider, QStringLiteral("Key column information is insufficient or incorrect. Too many rows were affected by update."));
}

} // namespace

QString ValueText(const QVariant& v) { return textOf(v); }

// ---- Field ------------------------------------------------------------------------

QString Field::Name() const { return m_rs->m_cols.at(m_rs->requireField(m_index)).name; }
int Field::Type() const { return m_rs->m_cols.at(m_rs->requireField(m_index)).info.adType; }
int Field::DefinedSize() const { return m_rs->m_cols.at(m_rs->requireField(m_index)).info.definedSize; }

// Counts bytes for a byte array and UTF-16 units for a text, zero for Null. Other types give the
// column's defined size whatever the value is.
long Field::ActualSize() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return long(v.toByteArray().size());
    if (v.typeId() == QMetaType::QString)
        return long(v.toString().size());
    return m_rs->m_cols.at(m_index).info.definedSize;
}

// A Field holds just its recordset and a column index, so the same Field gives the value of
// whichever row is current when it is asked.
QVariant Field::Value() const { return m_rs->fieldValue(m_rs->requireField(m_index)); }
void Field::setValue(const QVariant& v)
{
    const int col = m_rs->requireField(m_index);
    // Only a text can hold what the database cannot store.
    if (v.typeId() == QMetaType::QString)
        m_rs->setFieldValue(col, StorableValue(v, m_rs->m_cols.at(col).name));
    else
        m_rs->setFieldValue(col, v);
}

// The first chunk of an edit replaces the old value and the following ones are added to it: over
// "abc", the chunks "x" and "y" leave "xy". m_chunked remembers per column whether a chunk has
// already been written.
void Field::AppendChunk(const QByteArray& data)
{
    Recordset& rs = *m_rs;
    const int col = rs.requireField(m_index);
    rs.requireRow();
    rs.requireUpdatable();
    // Has to come before m_chunked is read: starting an edit clears those flags, so a flag left
    // from an earlier edit cannot make the first chunk append to the stored value.
    rs.beginEdit();
    QVariant& cur = rs.cell(col);
    if (!rs.m_chunked[col] || cur.isNull()) {
        rs.setFieldValue(col, data);
    } else if (cur.typeId() == QMetaType::QByteArray) {
        cur = QVariant(cur.toByteArray() + data);
        rs.m_dirty[col] = true;
    } else {
        // A text column takes its chunks as code page 1252 and goes through setFieldValue() again,
        // so its size limit is checked against the whole text so far.
        rs.setFieldValue(col, QVariant(cur.toString() + vb::FromCp1252(data)));
    }
    rs.m_chunked[col] = true;
}

// Gives the next part of the value and moves this column's read position on: 10 bytes read with
// length 4 come as 4, 4 and 2, then as empty arrays. leaveRow() sets the positions back to zero.
QByteArray Field::GetChunk(long length)
{
    Recordset& rs = *m_rs;
    const int col = rs.requireField(m_index);
    const QVariant v = rs.fieldValue(col);
    const QByteArray all = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : vb::ToCp1252(v.toString());
    qsizetype& at = rs.m_chunkRead[col];
    const QByteArray part = all.mid(at, length);
    at += part.size();
    return part;
}

// ---- Recordset: opening ------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::describeColumns(const QSqlRecord& rec, const QString& tableName, const QVector<QPair<QString, QString>>& bases,
                                int visible)
{
    // Described once per shape of result: a query opened again keeps its layout
    // and the writes prepared with it.
    const int n = rec.count();
    QVector<QSqlField> fields(n);
    QString key = tableName;
    key.reserve(tableName.size() + n * 32);
    // The number of visible fields belongs to the key because equal columns may be split
    // differently. SELECT Name, ID opened read-only shows two fields; SELECT Name opened for
    // changes fetches the same two columns but shows one.
    key += QChar(char16_t(visible & 0xFFFF));
    for (int i = 0; i < n; ++i) {
        fields[i] = rec.field(i);
        const QSqlField& f = fields[i];
        // Control characters part the names, so that neighbouring names such as "ab", "c" and "a",
        // "bc" give different keys.
        key += QChar(0x1f);
        key += f.name();
        key += QChar(0x1e);
        key += f.tableName();
        key += QChar(0x1e);
        key += QChar(char16_t(f.metaType().id()));
        key += QChar(char16_t(f.length() & 0xFFFF));
        key += QChar(char16_t((f.length() >> 16) & 0xFFFF));
        if (i < bases.size()) {
            key += QChar(0x1e);
            key += bases[i].first;
            key += QChar(0x1e);
            key += bases[i].second;
        }
    }
    auto it = m_phys->serverLayouts.constFind(key);
    if (it != m_phys->serverLayouts.constEnd()) {
        m_layout = it.value();
        return;
    }
    QVector<ColumnSource> sources(n);
    for (int i = 0; i < n; ++i) {
        const QSqlField& f = fields[i];
        sources[i] = {f.name(), f.tableName(), QString(), infoFromField(m_engine, f)};
        // The original names from the server outrank those Qt reports. An empty column name means
        // that the origin is not known.
        if (i < bases.size() && !bases[i].second.isEmpty()) {
            sources[i].origin = bases[i].first;
            sources[i].column = bases[i].second;
        }
    }
    describe(sources, tableName, visible);
    // Clearing the map bounds its size. Recordsets that are open keep their layout alive through
    // their own shared pointer.
    if (m_phys->serverLayouts.size() >= 256)
        m_phys->serverLayouts.clear();
    m_phys->serverLayouts.insert(key, m_layout);
}

// SQLite reports table and column origins with the prepared statement itself, so this can run
// before the first step. A negative visible count means that all columns are shown.
void Recordset::describeNative(const NativeStatement& st, const QString& tableName, int visible)
{
    sqlite3_stmt* h = st.handle();
    const int n = st.columnCount();
    QVector<ColumnSource> sources(n);
    // SQLite gives a null pointer for the origin or declared type of an expression, which becomes
    // an empty string here. The QString copies the text, so nothing points into the statement
    // afterwards.
    auto text16 = [](const void* p) { return p ? QString(static_cast<const QChar*>(p)) : QString(); };
    for (int i = 0; i < n; ++i) {
        ColumnSource& c = sources[i];
        c.name = text16(sqlite3_column_name16(h, i));
        c.origin = text16(sqlite3_column_table_name16(h, i));
        c.column = text16(sqlite3_column_origin_name16(h, i));
        const QString decl = text16(sqlite3_column_decltype16(h, i));
        c.fallback.name = c.name;
        if (!decl.isEmpty())
            classifyColumn(c.fallback, Engine::SQLite, decl, 0);
    }
    describe(sources, tableName, visible < 0 ? n : visible);
}

// Builds the layout that both engine paths share: for each column its description, its conversion
// code and its place in the table, then the name maps, and last whether rows can be changed.
// layout->table stays empty when they cannot, and requireUpdatable() tests just that.
void Recordset::describe(const QVector<ColumnSource>& sources, const QString& tableName, int visible)
{
    auto layout = std::make_shared<Layout>();
    TableInfoPtr table = tableName.isEmpty() ? nullptr : m_phys->table(tableName);
    const int n = int(sources.size());
    // Keeps the count within 0 and the number of columns, as it decides which of them get names
    // and pass requireField().
    visible = qBound(0, visible, n);
    layout->cols.resize(n);
    layout->visible = visible;
    layout->exact.reserve(visible);
    layout->lower.reserve(visible);
    bool allOfTable = bool(table);
    for (int i = 0; i < n; ++i) {
        const ColumnSource& src = sources[i];
        Col& c = layout->cols[i];
        c.name = src.name;
        const QString& origin = src.origin;
        // A column is the table's by where it comes from, not by the name it has in the result.
        const QString& base = src.column.isEmpty() ? c.name : src.column;
        const ColumnInfo* known = nullptr;
        if (table && (origin.isEmpty() || origin.compare(table->name, Qt::CaseInsensitive) == 0)) {
            auto it = table->byLowerName.constFind(base.toLower());
            if (it != table->byLowerName.constEnd()) {
                known = &table->columns[it.value()];
                c.tableColumn = it.value();
            }
        }
        TableInfoPtr other;
        // A column from another table takes its type and size from there, but its tableColumn
        // stays negative, which makes the whole recordset read-only.
        if (!known && !origin.isEmpty()) {
            other = m_phys->table(origin);
            if (other)
                known = other->column(base);
        }
        if (c.tableColumn < 0)
            allOfTable = false;
        // The copied description gets the name from the result, which may be an alias. Writes take
        // the real column name from the table by way of tableColumn, so an alias does not reach an
        // INSERT or UPDATE.
        c.info = known ? *known : src.fallback;
        c.info.name = c.name;
        c.conv = c.info.kind == Kind::Bool ? 1 : c.info.kind == Kind::Date ? 2 : 0;
        // Hidden key columns stop here and get no entry in the name maps, so callers cannot reach
        // them by name.
        if (i >= visible)
            continue;
        // With two fields of the same name the first one keeps it; the second can still be reached
        // by its index.
        if (!layout->exact.contains(c.name))
            layout->exact.insert(c.name, i);
        const QString lower = c.name.toLower();
        if (!layout->lower.contains(lower))
            layout->lower.insert(lower, i);
    }
    // Only a recordset whose every field is a column of its one table, and that
    // holds that table's key, can change rows: a row is found by its key alone.
    if (allOfTable) {
        // Looks through the hidden columns too, so a key added by withKeyColumns() counts. A table
        // without a key passes, and rowCondition() then falls back to comparing values.
        for (int k : table->keyColumns) {
            bool present = false;
            for (const Col& c : layout->cols)
                present = present || c.tableColumn == k;
            allOfTable = allOfTable && present;
        }
    }
    if (allOfTable)
        layout->table = table;
    m_layout = std::move(layout);
}

// The query with the key columns of its table added after its fields, so that a
// row can be found again whatever fields the caller chose; hidden receives their number.
// known is cleared when the table is not known (yet): the answer may change.
QString Recordset::withKeyColumns(const QString& sql, const QString& tableName, int* hidden, bool* known)
{
    *hidden = 0;
    // Nothing is added for a read-only recordset, because no row of it has to be found again.
    if (tableName.isEmpty() || m_lockType == adLockReadOnly)
        return sql;
    const TableInfoPtr t = m_phys->table(tableName);
    if (!t && known)
        *known = false;
    if (!t || t->keyColumns.isEmpty())
        return sql;
    // end receives the position right after the field list. SELECT Name FROM T with the key ID
    // thus runs as SELECT Name, ID FROM T, with hidden set to 1. A key the caller already selected
    // is added all the same, so it may occur twice.
    int end = -1;
    singleTableOf(sql, syntaxOf(m_engine), &end);
    if (end < 0)
        return sql;
    QString keys;
    for (int k : t->keyColumns)
        keys += QStringLiteral(", ") + Physical::quoteIdent(m_engine, t->columns[k].name);
    *hidden = int(t->keyColumns.size());
    return sql.left(end) + keys + sql.mid(end);
}

void Recordset::Open(const QString& source, Connection* connection, int cursorType, int lockType)
{
    if (m_open)
        raiseAdo(int32_t(0x800A0E79u), QStringLiteral("Operation is not allowed when the object is open."));
    if (!connection || connection->State() != adStateOpen)
        raiseAdo(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    m_conn = connection;
    m_phys = connection->physical();
    m_phys->noteWork(connection);
    m_engine = m_phys->engine();
    // The text is kept as the caller gave it, before any rewriting, because Requery() passes it
    // through Open() again.
    m_source = source;
    m_cursorType = cursorType;
    // Pessimistic and batch-optimistic locking behave as optimistic, as client cursors did.
    m_lockType = lockType;
    const QString sql = m_phys->dialect(StorableStatement(source));

    m_cells.clear();
    m_rows = 0;
    // Copies the layout's lists into the recordset. The layout itself stays shared with other
    // recordsets opened from the same shape.
    auto adopt = [&] {
        m_cols = m_layout->cols;
        m_exact = m_layout->exact;
        m_lower = m_layout->lower;
        m_table = m_layout->table;
        m_visible = m_layout->visible;
    };
    m_phys->requireUsable();
    if (m_engine == Engine::SQLite) {
        // The plan of a shape is the same whatever its values: made once.
        QString shape;
        QVector<QVariant> binds;
        const QString& text = parameterize(sql, &shape, &binds) ? shape : sql;
        // Read-only and updatable opens have separate plans, since the added key columns make
        // their statements differ.
        QHash<QString, Physical::OpenPlan>& plans = m_phys->openPlans[m_lockType == adLockReadOnly ? 0 : 1];
        auto found = plans.constFind(text);
        Physical::OpenPlan made;
        if (found == plans.constEnd()) {
            made.table = singleTableOf(text, syntaxOf(m_engine));
            bool known = true;
            made.run = withKeyColumns(text, made.table, &made.hidden, &known);
            // A plan made while the table is unknown has no key columns. Storing it would keep
            // later recordsets of that shape read-only even once the table exists, so it serves
            // this one open.
            if (known) {
                if (plans.size() >= 1024)
                    plans.clear();
                found = plans.insert(text, made);
            }
        }
        // Taken as a copy, so the calls below do not depend on an entry in the shared map staying
        // where it is.
        const Physical::OpenPlan plan = found != plans.constEnd() ? found.value() : made;
        const QString& table = plan.table;
        const int hidden = plan.hidden;
        const Physical::Statement st = m_phys->statement(plan.run);
        NativeStatement& q = *st.native;
        for (int i = 0; i < binds.size(); ++i)
            q.bind(i, binds[i]);
        // The layout belongs to the cached statement; a later open of the same shape reuses it.
        if (!*st.layout) {
            // The statement returns the hidden columns as well, so they are subtracted: 3 result
            // columns with 1 hidden leave 2 visible.
            describeNative(q, table, q.columnCount() - hidden);
            *st.layout = m_layout;
        } else {
            m_layout = *st.layout;
        }
        adopt();
        const int nc = int(m_cols.size());
        QVarLengthArray<uint8_t, 64> conv(nc);
        bool anyConv = false;
        for (int i = 0; i < nc; ++i) {
            conv[i] = m_cols.at(i).conv;
            anyConv = anyConv || conv[i] != 0;
        }
        // Room for as many rows as the statement gave last time.
        m_cells.reserve(qsizetype(m_layout->lastRows) * nc);
        while (q.step()) {
            for (int i = 0; i < nc; ++i) {
                if (anyConv && conv[i])
                    m_cells.append(readConvert(conv[i], m_engine, q.column(i)));
                else
                    m_cells.append(q.column(i));
            }
            ++m_rows;
        }
        // Needed as soon as the rows are read: it releases the read lock and the bound texts, and
        // the cached statement is ready for its next use.
        q.reset();
        m_layout->lastRows = m_rows;
    } else {
        const QString table = singleTableOf(sql, syntaxOf(m_engine));
        int hidden = 0;
        const QString run = withKeyColumns(sql, table, &hidden);
        // The servers stream their rows: no other query may run on the
        // connection until they are all read, so the columns are described after.
        if (!table.isEmpty())
            m_phys->table(table);
        QSqlQuery q(m_phys->db());
        // Has to be set before the query runs. Rows are read once from front to back, so the
        // driver need not keep them for moving backwards.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        CheckPacketSize(m_phys->packetLimit, PacketBytes(run), QStringLiteral("The statement"));
        if (!q.exec(run))
            m_phys->raise(q.lastError());
        const QSqlRecord rec = q.record();
        const int nc = rec.count();
        const ServerOrigins origins = table.isEmpty() ? ServerOrigins() : serverOrigins(m_engine, q, nc);
        while (q.next()) {
            for (int i = 0; i < nc; ++i)
                m_cells.append(q.value(i));
            ++m_rows;
        }
        // next() returns false at the end and on a failure alike. Without this check a connection
        // lost halfway would look like a shorter result.
        if (q.lastError().isValid())
            m_phys->raise(q.lastError());
        q.finish();
        // baseColumn() may have to query the server, so it waits until finish() has freed the
        // connection.
        QVector<QPair<QString, QString>> bases = origins.names;
        if (!origins.pg.isEmpty()) {
            bases.resize(nc);
            for (int i = 0; i < nc; ++i)
                bases[i] = m_phys->baseColumn(origins.pg[i].first, origins.pg[i].second);
        }
        describeColumns(rec, table, bases, nc - hidden);
        adopt();
        // The conversion codes come from the layout, which exists only now, so the cells are
        // converted afterwards. k % nc is the column: with 3 columns, cell 7 is column 1 of row 2.
        // Without columns there are no cells, and the loop does not run.
        for (qsizetype k = 0; k < m_cells.size(); ++k) {
            QVariant& v = m_cells[k];
            const uint8_t conv = m_cols.at(int(k % nc)).conv;
            if (conv)
                v = readConvert(conv, m_engine, std::move(v));
            else if (v.isNull())
                v = QVariant();
        }
    }
    // Position 0 also serves an empty result, where Eof() and Bof() are both true.
    m_pos = 0;
    m_afterDelete = false;
    m_edit = adEditNone;
    m_dirty.fill(false, m_cols.size());
    m_chunked.fill(false, m_cols.size());
    m_chunkRead.fill(0, m_cols.size());
    m_open = true;
}

Recordset::WriteResult Recordset::runWrite(char kind, const std::function<QString()>& build, const QVector<QVariant>& binds,
                                          bool wantReturn)
{
    m_phys->noteWork(m_conn);
    // Keyed by the kind, the fields written and the values read that are Null.
    const int nc = int(m_cols.size());
    // With the fields Name and a hidden ID, an update of Name has the 5-byte key "U1v0v", or
    // "U1n0v" if Name was Null when read. The Nulls count because rowCondition() writes IS NULL
    // for them in place of a marker. Whatever else a statement text comes to depend on must go
    // into this key, or a wrong statement would be reused.
    QByteArray key(nc * 2 + 1, Qt::Uninitialized);
    char* k = key.data();
    *k++ = kind;
    for (int i = 0; i < nc; ++i) {
        *k++ = m_dirty[i] ? '1' : '0';
        *k++ = m_original.size() > i && m_original[i].isNull() ? 'n' : 'v';
    }
    WriteResult r;
    if (m_engine == Engine::SQLite && m_phys->sqlite) {
        auto it = m_layout->writeNative.find(key);
        // build() is called just for a key not seen before; on the other calls nothing but the
        // values is passed. The text it makes must therefore have its markers in the order of
        // binds.
        if (it == m_layout->writeNative.end())
            it = m_layout->writeNative.insert(key, m_phys->prepareNative(build()));
        NativeStatement& st = *it.value();
        for (int i = 0; i < binds.size(); ++i)
            st.bind(i, binds[i]);
        if (st.step()) {
            if (wantReturn)
                r.returned = st.column(0);
            // Steps on until the statement is done, so that it has finished before its changes are
            // counted.
            while (st.step()) {
            }
        }
        r.changes = st.changes();
        r.rowId = st.lastInsertRowId();
        st.reset();
        return r;
    }
    auto it = m_layout->writeQueries.find(key);
    if (it == m_layout->writeQueries.end())
        it = m_layout->writeQueries.insert(key, m_phys->prepareOwn(build()));
    QSqlQuery& q = *it.value();
    CheckPacketSize(m_phys->packetLimit, PacketBytes(q.lastQuery(), binds), QStringLiteral("A value for table ") + tableName());
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec()) {
        // The error is copied first because finish() may clear it. The query stays in the cache,
        // so its result is released before the error is raised.
        const QSqlError e = q.lastError();
        q.finish();
        m_phys->raise(e);
    }
    if (wantReturn && q.next())
        r.returned = q.value(0);
    r.changes = q.numRowsAffected();
    // PostgreSQL's driver asks lastval(), whose failure would abort a transaction in
    // progress; its new keys come back by RETURNING instead.
    if (kind == 'I' && m_engine != Engine::PostgreSQL) {
        const QVariant id = q.lastInsertId();
        r.rowId = id.isNull() ? 0 : id.toLongLong();
    }
    q.finish();
    return r;
}

// Fills the recordset from cells given row after row; 12 cells under 3 names make 4 rows. The cell
// count must be a multiple of the names, but no cells at all are accepted. Without a table the
// rows cannot be changed, and without a layout names are looked up directly.
void Recordset::OpenRows(const QString& source, const QStringList& names, QVector<QVariant> cells)
{
    if (m_open)
        raiseAdo(int32_t(0x800A0E79u), QStringLiteral("Operation is not allowed when the object is open."));
    const int nc = int(names.size());
    if (nc == 0 || cells.size() % nc != 0)
        raiseAdo(int32_t(0x800A0BB9u), QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    m_source = source;
    m_cursorType = adOpenStatic;
    m_lockType = adLockReadOnly;
    m_cols.clear();
    m_exact.clear();
    m_lower.clear();
    for (int i = 0; i < nc; ++i) {
        Col c;
        c.name = names[i];
        c.info.name = names[i];
        c.info.kind = Kind::Text;
        c.info.adType = adVarWChar;
        m_cols.append(c);
        // a name that comes twice finds its first column
        if (!m_exact.contains(names[i]))
            m_exact.insert(names[i], i);
        if (!m_lower.contains(names[i].toLower()))
            m_lower.insert(names[i].toLower(), i);
    }
    m_visible = nc;
    m_cells = std::move(cells);
    m_rows = int(m_cells.size() / nc);
    m_pos = 0;
    m_afterDelete = false;
    m_edit = adEditNone;
    m_dirty.fill(false, nc);
    m_chunked.fill(false, nc);
    m_chunkRead.fill(0, nc);
    m_open = true;
}

// A pending edit is dropped here, not stored. Releasing the layout and the connection leaves the
// cached statements to the other holders.
void Recordset::Close()
{
    m_open = false;
    m_cells.clear();
    m_cols.clear();
    m_visible = 0;
    m_exact.clear();
    m_lower.clear();
    m_rows = 0;
    m_pos = 0;
    m_edit = adEditNone;
    m_table.reset();
    m_layout.reset();
    m_phys.reset();
    m_conn = nullptr;
}

void Recordset::Requery()
{
    requireOpen();
    if (!m_conn)  // rows read from a file: nothing to run again
        raiseAdo(int32_t(0x800A0C93u), QStringLiteral("Operation is not allowed in this context."));
    // Stores the pending edit first, as Close() would lose it; if that raises, the recordset stays
    // open with its edit.
    if (m_edit != adEditNone)
        Update();
    // Close() forgets the connection, so what Open() needs is copied beforehand.
    Connection* conn = m_conn;
    const QString source = m_source;
    const int cursor = m_cursorType, lock = m_lockType, criteria = m_updateCriteria;
    Close();
    Open(source, conn, cursor, lock);
    m_updateCriteria = criteria;
}

QString Recordset::tableName() const { return m_table ? m_table->name : QString(); }

void Recordset::requireOpen() const
{
    if (!m_open)
        raiseAdo(err::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

// After a delete m_pos already points at the row that moved up, yet that row does not count as
// current until the caller moves. m_afterDelete keeps it from being read or changed by mistake.
void Recordset::requireRow() const
{
    requireOpen();
    if (m_pos < 0 || m_pos >= m_rows || m_afterDelete)
        raiseNoRecord();
}

// m_table is set only when every column belongs to one table and its key was fetched, so the write
// code can rely on a tableColumn for each field.
void Recordset::requireUpdatable() const
{
    if (m_lockType == adLockReadOnly || !m_table)
        raiseAdo(err::NotSupported, QStringLiteral("Current Recordset does not support updating. This may be a limitation "
                                                   "of the provider, or of the selected locktype."));
}

int Recordset::requireField(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_visible)
        raiseNoItem();
    return index;
}

// ---- navigation ----------------------------------------------------------------------

bool Recordset::Eof() const { requireOpen(); return m_pos >= m_rows; }
bool Recordset::Bof() const { requireOpen(); return m_pos < 0 || m_rows == 0; }
long Recordset::RecordCount() const { requireOpen(); return m_rows; }

// Counts from 1 while m_pos counts from 0. The negative results are ADO's markers: -1 for no rows,
// -2 before the first, -3 after the last.
long Recordset::AbsolutePosition() const
{
    requireOpen();
    if (m_rows == 0)
        return -1;
    if (m_pos < 0)
        return -2;
    if (m_pos >= m_rows)
        return -3;
    return m_pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    requireOpen();
    if (position < 1 || position > m_rows)
        raiseAdo(int32_t(0x800A0BB9u), QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    leaveRow();
    m_pos = int(position - 1);
}

// Callers set m_pos after this returns. When Update() raises, the position and the edit therefore
// stay as they were, and the caller can correct the row or cancel.
void Recordset::leaveRow()
{
    // Moving off an edited row stores it, as ADO does.
    if (m_edit != adEditNone)
        Update();
    m_afterDelete = false;
    resetChunks();
}

void Recordset::resetChunks()
{
    m_chunkRead.fill(0, m_cols.size());
}

void Recordset::MoveFirst() { requireOpen(); leaveRow(); m_pos = 0; }
void Recordset::MoveLast() { requireOpen(); leaveRow(); m_pos = m_rows > 0 ? m_rows - 1 : 0; }

void Recordset::MoveNext()
{
    requireOpen();
    // Read before leaveRow(), which clears the flag. Of rows 0 to 4 with row 2 deleted, position 2
    // already holds the former row 3, so MoveNext() stays at 2. After deleting the last row the
    // move is still accepted and ends at the end.
    const bool deleted = m_afterDelete;
    if (m_pos >= m_rows && !deleted)
        raiseNoRecord();
    leaveRow();
    if (!deleted)   // after a delete the next row has already moved up into place
        ++m_pos;
    if (m_pos > m_rows)
        m_pos = m_rows;
}

// Needs no special case after a delete: the row before the deleted one is still at m_pos - 1.
void Recordset::MovePrevious()
{
    requireOpen();
    if (m_pos < 0)
        raiseNoRecord();
    leaveRow();
    --m_pos;
}

void Recordset::Move(long rows)
{
    requireOpen();
    const bool deleted = m_afterDelete;
    leaveRow();
    // After a delete the next row already counts as one step forward: from position 2, Move(1)
    // stays at 2 and Move(-1) goes to 1. The target is held between -1 and m_rows, so a move too
    // far ends before the first or after the last row without an error.
    long target = m_pos + rows - (deleted && rows > 0 ? 1 : 0);
    if (target < -1)
        target = -1;
    if (target > m_rows)
        target = m_rows;
    m_pos = int(target);
}

// ---- fields ---------------------------------------------------------------------------

int Recordset::indexOf(const QString& name) const
{
    // Finds a name by the address of its characters before it tries the hash maps. The slot shares
    // the text, so the address cannot be reused for another name while the slot exists.
    if (!m_layout)
        return lookupName(name);
    QVector<Layout::NameSlot>& names = m_layout->names;
    const QChar* text = name.constData();
    const int n = int(names.size());
    // Starts one slot after the last hit and wraps round. With A, B and C read in each row, the
    // hit on C is at slot 2, the next search starts at 3, wraps to 0 and meets A at once.
    for (int k = 0, at = m_layout->lastName + 1; k < n; ++k, ++at) {
        if (at >= n)
            at = 0;
        const Layout::NameSlot& slot = names.at(at);
        if (slot.name.constData() == text && slot.name.size() == name.size()) {
            m_layout->lastName = at;
            return slot.index;
        }
    }
    const int i = lookupName(name);
    // Names that are not found are not remembered. The list is held to 64 by dropping the oldest,
    // since callers that build their names anew each time would otherwise make it grow without
    // end.
    if (i >= 0 && !name.isEmpty()) {
        if (names.size() >= 64)
            names.removeFirst();
        names.append({name, i});
        m_layout->lastName = int(names.size()) - 1;
    }
    return i;
}

// Exact spelling goes first, so fields "id" and "ID" can be told apart; any other spelling, such
// as "Id", gets the first of them.
int Recordset::lookupName(const QString& name) const
{
    auto it = m_exact.constFind(name);
    if (it != m_exact.constEnd())
        return it.value();
    auto jt = m_lower.constFind(name.toLower());
    return jt == m_lower.constEnd() ? -1 : jt.value();
}

Field Recordset::Fields(int index)
{
    requireField(index);
    return Field(this, index);
}

Field Recordset::Fields(const QString& name)
{
    requireOpen();
    const int i = indexOf(name);
    if (i < 0)
        raiseNoItem();
    return Field(this, i);
}

QVariant Recordset::value(const QString& name) const
{
    requireOpen();
    const int i = indexOf(name);
    if (i < 0)
        raiseNoItem();
    return fieldValue(i);
}

QVariant Recordset::value(int index) const { return fieldValue(requireField(index)); }

QVariant Recordset::fieldValue(int col) const
{
    requireRow();
    return cell(col);
}

// Converts a caller's value to the column's type before it enters a cell, so errors of type, range
// and length show at the assignment and not at Update(). Null passes for every kind; whether the
// column allows it is left to the database.
QVariant Recordset::coerce(const Col& c, const QVariant& v) const
{
    if (v.isNull())
        return QVariant();
    switch (c.info.kind) {
    case Kind::Bool: {
        bool b = false;
        if (!vb::TryCBool(v, &b))
            raiseConversion();
        return QVariant(b);
    }
    case Kind::Int: {
        qint64 n = 0;
        // Exact integers skip the rounding. Others are rounded, so 2.5 becomes 2, 3.5 becomes 4
        // and True becomes -1.
        if (!exactInteger(v, &n)) {
            double d = 0;
            if (!toNumber(v, &d))
                raiseConversion();
            d = std::nearbyint(d);   // half to even, as the runtime converts
            // 2^63 itself is out of range; every double below it converts exactly.
            if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                raiseMultiStep();
            n = qint64(d);
        }
        // Checked on both paths, as an exact 64-bit integer may still be too large for the column:
        // 2147483648 is refused where the maximum is 2147483647.
        if (n < c.info.minValue || n > c.info.maxValue)
            raiseMultiStep();
        return integerValue(c, n);
    }
    case Kind::Float: {
        double d = 0;
        if (!toNumber(v, &d))
            raiseConversion();
        return QVariant(d);
    }
    case Kind::Text: {
        const QString s = textOf(v);
        // Counts UTF-16 units; a defined size of 0 stands for no limit.
        if (c.info.definedSize > 0 && s.size() > c.info.definedSize)
            raiseMultiStep();
        return QVariant(s);
    }
    case Kind::Date: {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QString)
            dt = parseJetDate(v.toString());
        else if (isNumberType(v))
            dt = vb::FromOADate(v.toDouble());
        if (!dt.isValid())
            raiseConversion();
        // Seconds precision, so the stored value equals the literal of the same time.
        dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
        return QVariant(dt);
    }
    case Kind::Blob:
        if (v.typeId() == QMetaType::QByteArray)
            return v;
        if (v.typeId() == QMetaType::QString)
            return QVariant(vb::ToCp1252(v.toString()));
        // Does not return, so control never falls through to the next case.
        raiseConversion();
    case Kind::Other:
        break;
    }
    return v;
}

// Cells hold the form callers see; this gives the form the engine stores. rowCondition() uses it
// for the original values as well, otherwise a Bool or date would be compared in a form the column
// does not hold.
QVariant Recordset::toDb(const Col& c, const QVariant& v) const
{
    if (v.isNull())
        return QVariant();
    switch (c.info.kind) {
    case Kind::Bool: return Dialect::of(m_engine).storedBool(v.toBool(), c.info);
    case Kind::Date: return Dialect::of(m_engine).storedDate(v.toDateTime());
    default:
        return v;
    }
}

void Recordset::beginEdit()
{
    // Within one edit the originals are taken once. Were they copied again after a change of ID
    // from 7 to 9, the UPDATE would look for 9 and miss the row.
    if (m_edit != adEditNone)
        return;
    const int nc = int(m_cols.size());
    m_original.resize(nc);
    for (int i = 0; i < nc; ++i)
        m_original[i] = cell(i);
    m_dirty.fill(false, nc);
    m_chunked.fill(false, nc);
    m_edit = adEditInProgress;
}

void Recordset::setFieldValue(int col, const QVariant& v)
{
    requireRow();
    requireUpdatable();
    // Converted before the edit begins, so a refused value leaves the row unedited. beginEdit()
    // then has to come before the cell is overwritten, because it saves the old values.
    QVariant value = coerce(m_cols.at(col), v);
    beginEdit();
    cell(col) = std::move(value);
    m_dirty[col] = true;
}

// ---- changing rows ----------------------------------------------------------------------

void Recordset::AddNew()
{
    requireOpen();
    requireUpdatable();
    // Stores an edit of the current row first; m_original and m_dirty are about to be reused for
    // the new one.
    leaveRow();
    const int nc = int(m_cols.size());
    // The new row goes to the end: 4 rows of 3 columns grow from 12 cells to 15, m_pos becomes 4
    // and m_rows 5. CancelUpdate() relies on its being the last row.
    m_cells.resize(m_cells.size() + nc);
    m_pos = m_rows;
    ++m_rows;
    m_original.fill(QVariant(), nc);
    m_dirty.fill(false, nc);
    m_chunked.fill(false, nc);
    m_edit = adEditAdd;
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (m_edit == adEditAdd) {
        // Takes the unsaved row out again and leaves the position after the last row, not at the
        // row that was current before AddNew().
        const int nc = int(m_cols.size());
        m_cells.remove(qsizetype(m_pos) * nc, nc);
        --m_rows;
        m_pos = m_rows;
    } else if (m_edit == adEditInProgress) {
        for (int i = 0; i < m_cols.size(); ++i)
            cell(i) = m_original[i];
    }
    m_edit = adEditNone;
    m_dirty.fill(false, m_cols.size());
}

void Recordset::Update()
{
    requireOpen();
    if (m_edit == adEditNone)
        return;
    requireUpdatable();
    if (m_edit == adEditAdd)
        insertRow();
    else
        updateRow();
    // Reached only when the write succeeded. After an error the edit and its dirty flags remain,
    // so Update() can be tried again or CancelUpdate() called.
    m_edit = adEditNone;
    m_dirty.fill(false, m_cols.size());
    m_chunked.fill(false, m_cols.size());
}

void Recordset::insertRow()
{
    const TableInfo& t = *m_table;
    QVector<QVariant> binds;
    binds.reserve(m_cols.size());
    int autoCol = -1;   // the recordset field of the column the engine assigns
    for (int i = 0; i < m_cols.size(); ++i) {
        const Col& c = m_cols.at(i);
        // Only fields that were set are sent, so the database fills in its defaults for the rest.
        // Apart from an assigned key the row is not read back, and such a field stays Null in the
        // recordset.
        if (m_dirty[i])
            binds << toDb(c, cell(i));
        else if (c.tableColumn == t.autoColumn && t.autoColumn >= 0)
            autoCol = i;
    }
    const bool returning = autoCol >= 0 && m_engine == Engine::PostgreSQL;
    const auto build = [&] {
        QStringList names, marks;
        for (int i = 0; i < m_cols.size(); ++i) {
            if (!m_dirty[i])
                continue;
            names << Physical::quoteIdent(m_engine, t.columns[m_cols.at(i).tableColumn].name);
            marks << QStringLiteral("?");
        }
        QString text = QStringLiteral("INSERT INTO ") + Physical::quoteIdent(m_engine, t.name);
        // When no field was set the row still has to be inserted, and MariaDB has its own spelling
        // for that.
        if (names.isEmpty())
            text += m_engine == Engine::MySQL ? QStringLiteral(" () VALUES ()") : QStringLiteral(" DEFAULT VALUES");
        else
            text += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
        if (returning)
            text += QStringLiteral(" RETURNING ") + Physical::quoteIdent(m_engine, t.columns[t.autoColumn].name);
        return text;
    };
    const WriteResult r = runWrite('I', build, binds, returning);
    if (autoCol >= 0) {
        // PostgreSQL returns the key with the statement itself; the others report a row id, where
        // 0 means that there is none. Without a key the cell stays Null.
        const QVariant key = returning ? r.returned : (r.rowId ? QVariant(r.rowId) : QVariant());
        if (!key.isNull()) {
            // The field and the key fetched for the writes, if both are there.
            for (int i = 0; i < m_cols.size(); ++i)
                if (m_cols.at(i).tableColumn == t.autoColumn && !m_dirty[i])
                    cell(i) = integerValue(m_cols.at(i), key.toLongLong());
        }
    }
}

// The condition that finds the current row as it was read: its key, or on a table
// without one every value that compares exactly. True when it is a key without
// Nulls, which no more than one row can meet.
bool Recordset::rowCondition(QVector<QVariant>& binds, QString* text) const
{
    const TableInfo& t = *m_table;
    QStringList parts;
    bool exact = true;
    int conditions = 0;
    auto add = [&](int field) {
        ++conditions;
        const Col& c = m_cols.at(field);
        const QVariant& v = m_original[field];
        // A Null adds IS NULL to the text and no value to binds, so markers and values stay equal
        // in number. Callers run this once for the values and, when a text has to be built, a
        // second time for the text.
        if (!v.isNull())
            binds << toDb(c, v);
        else
            exact = false;
        if (text)
            parts << Physical::quoteIdent(m_engine, t.columns[c.tableColumn].name) + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
    };
    if (!t.keyColumns.isEmpty()) {
        for (int k : t.keyColumns) {
            int field = -1;
            // Takes the first field of that key column. If the caller selected the key, this is
            // the visible field, which stands before its hidden copy and follows a key changed by
            // an earlier Update().
            for (int i = 0; i < m_cols.size() && field < 0; ++i)
                if (m_cols.at(i).tableColumn == k)
                    field = i;
            if (field < 0)   // never so: such a recordset cannot change rows
                raiseAdo(err::NotSupported, QStringLiteral("The row cannot be identified: its key is not among the fields."));
            add(field);
        }
    } else {
        // Without a key, equal rows cannot be told apart, so the caller has to check how many rows
        // were changed. Columns whose values do not compare reliably are passed over below.
        exact = false;
        for (int i = 0; i < m_visible; ++i) {
            const ColumnInfo& ci = m_cols.at(i).info;
            if (ci.kind == Kind::Blob || ci.kind == Kind::Float || ci.kind == Kind::Other
                || (ci.kind == Kind::Text && ci.definedSize == 0))
                continue;
            add(i);
        }
    }
    // A change without a condition would reach every row.
    if (conditions == 0)
        raiseAdo(err::NotSupported, QStringLiteral("The row cannot be identified: none of its fields can be compared."));
    if (text)
        *text = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return exact;
}

void Recordset::writeOneRow(char kind, const std::function<QString()>& build, const QVector<QVariant>& binds, bool byKey)
{
    // A full key meets one row at most, so the savepoint or transaction of the other branch can be
    // saved. Zero changes mean that the row is gone or its key has changed.
    if (byKey) {
        if (runWrite(kind, build, binds, false).changes == 0)
            raiseRowGone();
        return;
    }
    // Values that more than one row may hold: the statement's own unit undoes it
    // unless it changed exactly the one row.
    StatementUnit unit(*m_phys);
    // If two rows hold the same values, n is 2 and the error leaves this block. The unit is then
    // destroyed without commit() and takes both changes back.
    const long n = runWrite(kind, build, binds, false).changes;
    if (n == 0)
        raiseRowGone();
    if (n != 1)
        raiseTooManyRows();
    unit.commit();
}

void Recordset::updateRow()
{
    const TableInfo& t = *m_table;
    QStringList sets;
    QVector<QVariant> binds;
    binds.reserve(m_cols.size() + t.keyColumns.size());
    for (int i = 0; i < m_cols.size(); ++i) {
        if (!m_dirty[i])
            continue;
        binds << toDb(m_cols.at(i), cell(i));
    }
    // No statement is sent for an edit that set nothing.
    if (binds.isEmpty())
        return;
    // Adds the condition's values after those of SET, the order in which the markers stand. A new
    // Name for the row with ID 7 gives SET Name = ? WHERE ID = ? with the name first and 7 second.
    const bool byKey = rowCondition(binds, nullptr);
    const auto build = [&] {
        for (int i = 0; i < m_cols.size(); ++i)
            if (m_dirty[i])
                sets << Physical::quoteIdent(m_engine, t.columns[m_cols.at(i).tableColumn].name) + QStringLiteral(" = ?");
        QVector<QVariant> unused;
        QString where;
        rowCondition(unused, &where);
        return QStringLiteral("UPDATE ") + Physical::quoteIdent(m_engine, t.name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + where;
    };
    writeOneRow('U', build, binds, byKey);
}

void Recordset::Delete()
{
    requireRow();
    requireUpdatable();
    // A row that was never stored has nothing to delete in the database, so it is simply dropped.
    if (m_edit == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (m_edit == adEditInProgress)
        CancelUpdate();
    const int nc = int(m_cols.size());
    m_original.resize(nc);
    for (int i = 0; i < nc; ++i)
        m_original[i] = cell(i);
    QVector<QVariant> binds;
    // The flags are part of the key in runWrite(); left set, they would prepare the same DELETE
    // again under another key.
    m_dirty.fill(false, nc);
    const bool byKey = rowCondition(binds, nullptr);
    const auto build = [&] {
        QVector<QVariant> unused;
        QString where;
        rowCondition(unused, &where);
        return QStringLiteral("DELETE FROM ") + Physical::quoteIdent(m_engine, m_table->name) + where;
    };
    writeOneRow('D', build, binds, byKey);
    // The row leaves memory only after the database has deleted it. m_pos stays and now points at
    // the following row, which is why m_afterDelete is set.
    m_cells.remove(qsizetype(m_pos) * nc, nc);
    --m_rows;
    m_afterDelete = true;
}

// ---- Find and GetRows ------------------------------------------------------------------------

void Recordset::Find(const QString& criteria, long skipRecords, int direction)
{
    requireOpen();
    // "field op value": the field a name or [name], the value a text in quotes, a #date#, a number or Null.
    const QStringView c(criteria);
    SqlSyntax syntax;
    syntax.jetDates = true;
    QVector<SqlToken> t;
    for (const SqlToken& k : tokenizeSql(c, syntax))
        if (k.significant())
            t.append(k);
    auto badArguments = [] {
        raiseAdo(int32_t(0x800A0BB9u), QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    };
    if (t.size() < 3 || (t[0].kind != TokenKind::Identifier && t[0].kind != TokenKind::Bracketed))
        badArguments();
    QString op = t[1].text(c).toString().toLower();
    if (!(op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=" || op == u"like"))
        badArguments();
    const int col = indexOf(unquoteToken(c, t[0], syntax));
    if (col < 0)
        raiseNoItem();
    const SqlToken& v0 = t[2];
    QVariant target;
    bool isText = false;
    if (t.size() == 3 && (v0.kind == TokenKind::String || v0.kind == TokenKind::DoubleQuoted)) {
        target = unquoteToken(c, v0, syntax);
        isText = true;
    } else if (t.size() == 3 && v0.kind == TokenKind::Date) {
        target = parseJetDate(unquoteToken(c, v0, syntax).trimmed());
        if (!target.toDateTime().isValid())
            badArguments();
    } else if (t.size() == 3 && v0.is(c, u"null")) {
        target = QVariant();
    } else {
        // Takes the rest of the criteria as one value, so -5 works even if its sign is a token of
        // its own. What is not a number is compared as text: City = New York looks for "New York".
        const QString raw = c.mid(v0.pos).trimmed().toString();
        bool ok = false;
        const double d = raw.toDouble(&ok);
        target = ok ? QVariant(d) : QVariant(raw);
        isText = !ok;
    }
    QRegularExpression like;
    if (op == u"like") {
        // Both wildcard sets: * and % any text, ? and _ one character; everything else literal.
        const QString text = target.toString();
        QString pattern;
        for (const QChar ch : text) {
            if (ch == u'*' || ch == u'%')
                pattern += QStringLiteral(".*");
            else if (ch == u'?' || ch == u'_')
                pattern += u'.';
            else
                pattern += QRegularExpression::escape(QString(ch));
        }
        like = QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    }
    auto matches = [&](const QVariant& v) -> bool {
        if (op == u"like")
            return !v.isNull() && like.match(v.toString()).hasMatch();
        // Null equals Null and differs from every value, unlike in SQL: City <> 'X' also finds
        // rows whose City is Null. The ordering operators never match a Null.
        if (target.isNull() || v.isNull())
            return op == u"=" ? (target.isNull() && v.isNull()) : op == u"<>" ? (target.isNull() != v.isNull()) : false;
        int cmp;
        if (!isText && target.typeId() == QMetaType::QDateTime) {
            const QDateTime a = v.toDateTime(), b = target.toDateTime();
            cmp = a < b ? -1 : a > b ? 1 : 0;
        } else if (!isText) {
            double a = 0;
            // A cell that holds no number matches no operator here, not even <>.
            if (!toNumber(v, &a))
                return false;
            const double b = target.toDouble();
            cmp = a < b ? -1 : a > b ? 1 : 0;
        } else {
            cmp = QString::compare(textOf(v), target.toString(), Qt::CaseInsensitive);
        }
        if (op == u"=") return cmp == 0;
        if (op == u"<>") return cmp != 0;
        if (op == u"<") return cmp < 0;
        if (op == u">") return cmp > 0;
        if (op == u"<=") return cmp <= 0;
        return cmp >= 0;
    };
    // Comes after the criteria have been checked, so a malformed search raises before a pending
    // edit is stored.
    leaveRow();
    // The search includes the current row when skipRecords is 0. To go on from a match the caller
    // passes 1, otherwise the same row is found again.
    int pos = m_pos + int(direction < 0 ? -skipRecords : skipRecords);
    const int nc = int(m_cols.size());
    while (pos >= 0 && pos < m_rows) {
        if (matches(m_cells[qsizetype(pos) * nc + col])) {
            m_pos = pos;
            return;
        }
        pos += direction < 0 ? -1 : 1;
    }
    m_pos = direction < 0 ? -1 : m_rows;
}

// The result is ordered by field and then by row: with 2 visible fields and the position at row 3
// of 5, it holds 2 lists of 2 values. Hidden key columns are left out, and the position ends after
// the last row.
QVector<QVector<QVariant>> Recordset::GetRows()
{
    requireOpen();
    leaveRow();
    const int nc = int(m_cols.size());
    QVector<QVector<QVariant>> out(m_visible);
    if (m_pos < 0)
        m_pos = 0;
    for (int r = m_pos; r < m_rows; ++r)
        for (int c = 0; c < m_visible; ++c)
            out[c].append(m_cells[qsizetype(r) * nc + c]);
    m_pos = m_rows;
    return out;
}

} // namespace platform::db
