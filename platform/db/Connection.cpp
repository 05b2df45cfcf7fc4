/*
 * Opens ADO-style connection strings on SQLite files, PostgreSQL, MySQL/MariaDB or SQL Server
 * through Qt SQL, and runs statements and nested transactions on them. A Connection is a handle on
 * a Physical, and several Connections to files of one data folder may share the same Physical. The
 * nested transactions of those Connections therefore form a single stack, Physical::levels: the
 * bottom level is the real transaction and higher ones are savepoints, while each Connection keeps
 * only the ids of its own levels. Ending a level first settles which levels are lost, damaged or
 * committed, and the database sees COMMIT only once the whole stack has been committed. Database
 * failures end in raiseSqlError, mostly by way of Physical::raise, which first records what the
 * failure did to the transaction.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"
#include "platform/db/JetSql.h"
#include "platform/db/NativeSqlite.h"
#include "platform/db/Physical.h"
#include "platform/db/PacketLimit.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/StorableText.h"
#include "platform/VLError.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>
#include <dlfcn.h>
#include <sqlite3.h>

namespace platform::db {

namespace {
// How long SQLite waits for a lock held by another connection of the file.
constexpr int kBusyTimeoutMs = 5000;
} // namespace

QString sourceFor(Engine e) { return Dialect::of(e).source(); }
QString adoRecordsetSource() { return QStringLiteral("ADODB.Recordset"); }
QString adoConnectionSource() { return QStringLiteral("ADODB.Connection"); }

// ---- errors -----------------------------------------------------------------

void raiseSqlError(Engine engine, const QSqlError& e, const QString& context)
{
    const QString native = e.nativeErrorCode();
    // The database's own message is preferred; Qt's general text serves only when the driver
    // supplied none.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    // Runs before the context is put in front, so the context is reported exactly as the caller
    // wrote it.
    text = RedactStatementValues(text);
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    const int32_t number = Dialect::of(engine).errorNumber(native, text);
    vb::Raise(number, sourceFor(engine), text);
}

// ---- the physical connection ---------------------------------------------------

Physical::Physical(Engine engine, const QString& connectionName) : m_engine(engine), m_name(connectionName) {}

// The order matters: cached statements go first, then an open transaction is rolled back and the
// database closed, and the name leaves Qt's registry last.
Physical::~Physical()
{
    // The cached statements belong to this database, and SQLite will not fully close a handle that
    // still has live statements. The map holds iterators into the list, so it is emptied before
    // the list.
    m_cache.clear();
    m_lru.clear();
    {
        // This handle lives in a block of its own because QSqlDatabase::removeDatabase expects no
        // copy of the connection to be alive when it runs.
        QSqlDatabase d = db();
        if (d.isOpen()) {
            if (depth > 0)
                d.rollback();
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

QString Physical::quoteIdent(Engine e, const QString& ident)
{
    return Dialect::of(e).quoteIdent(ident);
}

QString Physical::dialect(const QString& sql) const
{
    return Dialect::of(m_engine).translate(sql);
}

void Physical::raise(const QSqlError& e, const QString& context) const
{
    // The server ends a transaction in which a statement failed.
    if (m_engine == Engine::PostgreSQL && depth > 0)
        aborted = true;
    // MariaDB rolls the whole transaction back on a deadlock, and an error says
    // nothing of the session's state: ask it.
    if (m_engine == Engine::MySQL && !levels.empty()) {
        // Asked on a query of its own. If the question itself fails, ended keeps its value and the
        // original error is still the one raised.
        QSqlQuery q(db());
        if (q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next() && q.value(0).toInt() == 0)
            ended = true;
    }
    raiseSqlError(m_engine, e, context);
}

// Finds a function in a client library that the process has already loaded: RTLD_NOLOAD keeps
// dlopen from loading another copy. The names are tried in order up to the closing null pointer,
// and the result is null when none of them offers the function. The library handle is not closed,
// so the library stays resident while callers keep the pointer.
void* clientLibraryFunction(const char* const* libraries, const char* name)
{
    for (const char* const* lib = libraries; *lib; ++lib) {
        if (void* h = dlopen(*lib, RTLD_NOW | RTLD_NOLOAD))
            if (void* f = dlsym(h, name))
                return f;
    }
    return nullptr;
}

// PostgreSQL: whether the server holds the session's transaction as failed
// (a statement failed in it, also one that the driver ran on its own).
static bool serverTransactionFailed(const Physical& p)
{
    if (p.engine() != Engine::PostgreSQL)
        return false;
    static const char* const libs[] = {"libpq.so.5", "libpq.so", nullptr};
    using Status = int (*)(const void*);
    // Looked up once per process and then kept, a null result included; with null the function
    // answers false, meaning the state could not be told.
    static const auto status = reinterpret_cast<Status>(clientLibraryFunction(libs, "PQtransactionStatus"));
    const QVariant h = p.db().driver()->handle();
    // The handle arrives as a QVariant around a driver-specific pointer type, so its type name is
    // checked before the pointer is read out. Either spelling of the libpq type is accepted.
    if (!status || !h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return false;
    // data() points at the stored pointer and not at the connection, hence the extra dereference.
    const void* conn = *static_cast<void* const*>(h.data());
    return conn && status(conn) == 3;   // PQTRANS_INERROR
}

// Whether the session is outside any transaction although levels are open: the
// database ended it (SQLite after some errors, a ROLLBACK run as a statement).
// False when it cannot be told.
static bool transactionEnded(const Physical& p)
{
    if (p.ended)
        return true;
    // SQLite is in autocommit mode exactly when no transaction is open, so a non-zero answer means
    // that the levels have outlived their transaction.
    if (p.engine() == Engine::SQLite)
        return p.sqlite && sqlite3_get_autocommit(p.sqlite);
    const QVariant h = p.db().driver()->handle();
    if (!h.isValid())
        return false;
    const void* conn = *static_cast<void* const*>(h.data());
    if (!conn)
        return false;
    if (p.engine() == Engine::PostgreSQL) {
        static const char* const libs[] = {"libpq.so.5", "libpq.so", nullptr};
        using Status = int (*)(const void*);
        static const auto status = reinterpret_cast<Status>(clientLibraryFunction(libs, "PQtransactionStatus"));
        if (!status || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
            return false;
        return status(conn) == 0;   // PQTRANS_IDLE
    }
    if (p.engine() == Engine::MySQL) {
        static const char* const libs[] = {"libmariadb.so.3", "libmariadb.so", nullptr};
        using Info = char (*)(const void*, int, void*, ...);
        static const auto info = reinterpret_cast<Info>(clientLibraryFunction(libs, "mariadb_get_infov"));
        if (!info || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
            return false;
        unsigned int status = 0;
        // A non-zero result means the status could not be read, which counts as "cannot be told"
        // and not as an ended transaction.
        if (info(conn, 30 /* MARIADB_CONNECTION_SERVER_STATUS */, &status) != 0)
            return false;
        return (status & 1) == 0;   // SERVER_STATUS_IN_TRANS
    }
    return false;
}

// The broken text is set by failCommit when neither COMMIT nor ROLLBACK worked. Callers test it
// before they send anything, so the user meets the same explanation again instead of some
// follow-up error.
void Physical::requireUsable() const
{
    if (!broken.isEmpty())
        vb::Raise(err::Provider, sourceFor(m_engine), broken);
}

// Runs a transaction statement past the cache and the dialect translation, and reports failure by
// its result instead of raising. Callers need that choice, since a failed savepoint, BEGIN or
// COMMIT each calls for its own recovery. The error pointer may be null.
bool Physical::control(const QString& sql, QSqlError* error)
{
    QSqlQuery q(db());
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

// ---- savepoints -------------------------------------------------------------------

namespace {
enum class Savepoint { Set, RollBackTo, Release };

// The statement for a savepoint; empty where the engine has none (SQL Server
// keeps its savepoints until the transaction ends).
QString savepointSql(Engine e, Savepoint op, const QString& name)
{
    // The ODBC engine is SQL Server here, whose savepoint statements use TRANSACTION where the
    // other engines use SAVEPOINT.
    const bool odbc = e == Engine::ODBC;
    switch (op) {
    case Savepoint::Set:
        // The name goes into the statement unquoted, which works because callers build it from a
        // fixed prefix and a counter, such as vts_level_3.
        return (odbc ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + name;
    case Savepoint::RollBackTo:
        return (odbc ? QStringLiteral("ROLLBACK TRANSACTION ") : QStringLiteral("ROLLBACK TO SAVEPOINT ")) + name;
    case Savepoint::Release:
        // The plus binds tighter than the conditional, so the name is appended to RELEASE
        // SAVEPOINT only and the ODBC result stays empty.
        return odbc ? QString() : QStringLiteral("RELEASE SAVEPOINT ") + name;
    }
    return QString();
}

bool runSavepoint(Physical& p, Savepoint op, const QString& name, QSqlError* e = nullptr)
{
    const QString sql = savepointSql(p.engine(), op, name);
    // An empty statement counts as success, so callers can release a savepoint without asking
    // which engine they are on.
    return sql.isEmpty() || p.control(sql, e);
}

// The physical transaction itself.
bool beginPhysical(Physical& p, QSqlError* e)
{
    // ODBC transactions go through the driver, which switches the connection's autocommit mode; a
    // BEGIN sent as text would bypass that. The error pointer must not be null in this function,
    // unlike in rollbackPhysical.
    if (p.engine() == Engine::ODBC) {
        QSqlDatabase d = p.db();
        if (d.transaction())
            return true;
        *e = d.lastError();
        return false;
    }
    // SQLite takes the file's write lock at once, so a writer never waits at its first write.
    return p.control(p.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), e);
}

// Ends the whole transaction, savepoints included. The error pointer may be null, as when the
// StatementUnit destructor calls it.
bool rollbackPhysical(Physical& p, QSqlError* e)
{
    if (p.engine() == Engine::ODBC) {
        QSqlDatabase d = p.db();
        if (d.rollback())
            return true;
        if (e)
            *e = d.lastError();
        return false;
    }
    return p.control(QStringLiteral("ROLLBACK"), e);
}
} // namespace

// ---- units of statements ---------------------------------------------------------

StatementUnit::StatementUnit(Physical& p) : m_p(p), m_aborted(p.aborted)
{
    // A unit makes several statements succeed or fail together. Inside an open transaction it is a
    // savepoint; otherwise it opens a transaction of its own (m_own). Without a successful
    // commit() the destructor undoes the work, and m_aborted keeps the failure flag as it was
    // before the unit.
    p.requireUsable();
    QSqlError e;
    // The test uses depth and not levels, because a unit's own transaction raises depth without
    // adding a level. A second unit started inside such a unit therefore finds depth 1 and sets a
    // savepoint.
    if (p.depth > 0) {
        static QAtomicInteger<quint64> counter;
        // The counter is shared by the whole process, so nested units never reuse a savepoint
        // name.
        m_name = QStringLiteral("vts_unit_%1").arg(++counter);
        if (!runSavepoint(p, Savepoint::Set, m_name, &e))
            raiseSqlError(p.engine(), e);
        return;
    }
    if (p.engine() == Engine::ODBC) {
        QSqlDatabase d = p.db();
        if (!d.transaction())
            raiseSqlError(p.engine(), d.lastError());
    } else if (!p.control(QStringLiteral("BEGIN"), &e)) {
        // A plain BEGIN is deferred on SQLite: the write lock is taken at the first write, unlike
        // in beginPhysical, which asks for it at once.
        raiseSqlError(p.engine(), e);
    }
    // Set only after the transaction has begun. If the constructor raises earlier no destructor
    // runs, so depth must not have been raised by then.
    m_own = true;
    ++p.depth;
}

// After a successful commit a further call does nothing. For a unit with its own transaction
// m_done is set only once COMMIT has worked, which leaves the destructor free to roll back a
// failed one.
void StatementUnit::commit()
{
    if (m_done)
        return;
    QSqlError e;
    if (m_own) {
        bool ok;
        if (m_p.engine() == Engine::ODBC) {
            QSqlDatabase d = m_p.db();
            ok = d.commit();
            if (!ok)
                e = d.lastError();
        } else {
            ok = m_p.control(QStringLiteral("COMMIT"), &e);
        }
        if (!ok)
            raiseSqlError(m_p.engine(), e);   // the destructor rolls back
        m_done = true;
        --m_p.depth;
        return;
    }
    // Marked done before the release, so when the release raises the destructor does not go back
    // to the savepoint; what becomes of the work is then up to the enclosing transaction.
    m_done = true;
    if (!runSavepoint(m_p, Savepoint::Release, m_name, &e))
        raiseSqlError(m_p.engine(), e);
}

StatementUnit::~StatementUnit()
{
    if (m_done)
        return;
    // Results are ignored here, since the destructor may be running while another exception is on
    // its way and must not raise.
    if (m_own) {
        rollbackPhysical(m_p, nullptr);
        --m_p.depth;
        m_p.aborted = false;
        return;
    }
    // Going back to a savepoint leaves the savepoint itself in place, so it is released as well.
    // On SQL Server the second call is an empty statement and does nothing.
    runSavepoint(m_p, Savepoint::RollBackTo, m_name);
    runSavepoint(m_p, Savepoint::Release, m_name);
    // Back at the savepoint, the transaction is as it was before the unit.
    m_p.aborted = m_aborted;
}

// The query belongs to the cache, so the reference is good only until the statement is evicted or
// invalidate() runs.
QSqlQuery& Physical::prepared(const QString& sql)
{
    // Only the servers keep Qt queries in the cache.
    Statement st = statement(sql);
    if (!st.query)
        raiseSqlError(m_engine, QSqlError(QString(), QStringLiteral("No Qt query for this connection."), QSqlError::UnknownError));
    return *st.query;
}

// Hands out a prepared statement for the exact SQL text from a least-recently-used cache. m_lru
// owns the entries with the newest in front, and m_cache maps each text to its place in that list.
// The pointers in the result are borrowed: eviction or invalidate() ends them.
Physical::Statement Physical::statement(const QString& sql)
{
    requireUsable();
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        // Splicing moves the node without copying it, so the iterator stored in m_cache stays
        // valid.
        m_lru.splice(m_lru.begin(), m_lru, it.value());
        CacheEntry& e = m_lru.front();
        return {e.query.get(), e.native.get(), &e.layout};
    }
    CacheEntry entry{sql, nullptr, nullptr, nullptr};
    // SQLite statements bypass Qt when the raw handle is known; without that handle they fall back
    // to a Qt query as on the servers.
    if (m_engine == Engine::SQLite && sqlite) {
        entry.native = prepareNative(sql);
    } else {
        entry.query = std::make_unique<QSqlQuery>(db());
        entry.query->setForwardOnly(true);
        entry.query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        // A statement that cannot be prepared raises before it reaches the cache, so a later call
        // tries it afresh.
        if (!entry.query->prepare(sql))
            raise(entry.query->lastError());
    }
    m_lru.push_front(std::move(entry));
    m_cache.insert(sql, m_lru.begin());
    // The 257th distinct statement pushes out the one unused for longest. The map entry is removed
    // first because its key is read from the list entry about to be destroyed. The new entry
    // stands in front and cannot be the victim.
    if (m_lru.size() > 256) {
        m_cache.remove(m_lru.back().sql);
        m_lru.pop_back();
    }
    CacheEntry& e = m_lru.front();
    return {e.query.get(), e.native.get(), &e.layout};
}

std::shared_ptr<NativeStatement> Physical::prepareNative(const QString& sql)
{
    return std::make_shared<NativeStatement>(sqlite, sql);
}

// Prepares a query outside the cache. Its holder shares ownership, so neither eviction nor
// invalidate() destroys it.
std::shared_ptr<QSqlQuery> Physical::prepareOwn(const QString& sql)
{
    requireUsable();
    auto q = std::make_shared<QSqlQuery>(db());
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q->prepare(sql))
        raise(q->lastError());
    return q;
}

// Replaces literals that stand directly after a comparison by question marks, so that statements
// differing only in such values share one cached statement. "WHERE id = 5 AND n <> 'x'" becomes
// "WHERE id = ? AND n <> ?" with the binds 5 and x. The result is false, and shape untouched, when
// nothing was replaced. The caller passes an empty binds list, since its being empty at the end is
// what means "no replacement".
bool parameterize(const QString& sql, QString* shape, QVector<QVariant>* binds)
{
    const QStringView s(sql);
    const int n = int(s.size());
    static const SqlSyntax syntax;
    QString out;
    int copied = 0;   // sql[0, copied) is in out already
    auto replace = [&](int from, int to, QVariant value) {
        if (out.isEmpty())
            out.reserve(n);
        // Copies the unchanged text between the previous literal and this one, then skips the
        // literal itself by moving copied to its end.
        out.append(s.mid(copied, from - copied));
        out += u'?';
        copied = to;
        binds->append(std::move(value));
    };
    // Accepts =, <, >, <>, <=, >= and != only. Literals in other places, such as a LIMIT count or
    // the operand of a plus, stay in the text and remain part of the cache key.
    auto comparison = [&](const SqlToken& t) {
        if (t.kind != TokenKind::Operator)
            return false;
        const QStringView op = t.text(s);
        const char16_t a = op.size() > 0 ? op[0].unicode() : 0;
        if (op.size() == 1)
            return a == u'=' || a == u'<' || a == u'>';
        if (op.size() != 2)
            return false;
        const char16_t b = op[1].unicode();
        return (a == u'<' && (b == u'>' || b == u'=')) || (a == u'!' && b == u'=') || (a == u'>' && b == u'=');
    };
    // Past the end this gives a space token of length 0, so callers can look ahead without a
    // bounds check of their own.
    auto tokenAt = [&](int pos) { return pos < n ? scanSqlToken(s, pos, syntax) : SqlToken{TokenKind::Space, n, 0}; };
    // A number ends where the next token begins only when no name or dot is glued to it ("5x", "1.2.3").
    auto standsAlone = [&](const SqlToken& num) {
        const SqlToken next = tokenAt(num.pos + num.len);
        return !(next.len > 0 && (next.kind == TokenKind::Identifier || next.kind == TokenKind::Number || next.is(s, u".")));
    };
    binds->reserve(binds->size() + 4);
    bool afterOperator = false;
    for (int i = 0; i < n;) {
        const SqlToken t = scanSqlToken(s, i, syntax);
        i = t.pos + t.len;
        switch (t.kind) {
        case TokenKind::Comment:
        case TokenKind::Unterminated:
            // Commented statements are left as they stand.
            binds->clear();
            return false;
        case TokenKind::Space:
            // Leaves afterOperator as it is, so "= 5" is handled like "=5".
            continue;
        case TokenKind::String:
            if (afterOperator)
                replace(t.pos, t.pos + t.len, unquoteToken(s, t));
            break;
        case TokenKind::Number:
        case TokenKind::Operator: {
            SqlToken num = t;
            if (t.kind == TokenKind::Operator) {
                // A minus glued to a number right after a comparison is the number's sign.
                bool sign = afterOperator && t.text(s) == u"-";
                if (sign) {
                    // With "= -5" the next token is the number and the minus becomes its sign.
                    // With "= - 5" the next token is a space, so the minus is an ordinary operator
                    // and the 5 stays in the text.
                    num = tokenAt(i);
                    sign = num.kind == TokenKind::Number;
                }
                if (!sign) {
                    // Records whether this operator opens a place for a value: true after "=",
                    // false after "+".
                    afterOperator = comparison(t);
                    continue;
                }
                i = num.pos + num.len;
            }
            if (afterOperator && standsAlone(num)) {
                // This text includes a sign while digits does not, so equal lengths below mean
                // that the number is unsigned.
                const QStringView text = s.mid(t.pos, num.pos + num.len - t.pos);
                bool ok = false;
                const QStringView digits = num.text(s);
                const bool real = digits.contains(u'.') || digits.contains(u'e') || digits.contains(u'E');
                QVariant v;
                // Eighteen digits give at most 999999999999999999, well below the 64-bit limit of
                // about 9.22e18, so the loop cannot overflow. Longer or signed whole numbers take
                // toLongLong, which reports overflow.
                if (!real && text.size() <= 18 && text.size() == digits.size()) {
                    // A plain whole number, as most keys are: no conversion routine needed.
                    qint64 n = 0;
                    for (const QChar c : digits)
                        n = n * 10 + (c.unicode() - u'0');
                    v = QVariant(qlonglong(n));
                    ok = true;
                } else {
                    v = real ? QVariant(text.toDouble(&ok)) : QVariant(text.toLongLong(&ok));
                }
                // A number that does not convert, such as a whole number beyond 64 bits, stays in
                // the statement as written and is left to the database.
                if (ok)
                    replace(t.pos, num.pos + num.len, std::move(v));
            }
            break;
        }
        default:
            break;
        }
        // Reached by tokens other than spaces and ordinary operators: only the first one after a
        // comparison can be its value.
        afterOperator = false;
    }
    if (binds->isEmpty())
        return false;
    out.append(s.mid(copied));
    *shape = out;
    return true;
}

// Forgets whatever was derived from the schema, prepared statements included. Borrowed pointers
// from statement() and prepared() end here, so nobody may be using one during the call.
void Physical::invalidate()
{
    m_cache.clear();
    m_lru.clear();
    m_tables.clear();
    openPlans[0].clear();
    openPlans[1].clear();
    serverLayouts.clear();
    m_pgColumns.clear();
}

// Runs a statement for its effect and returns the affected row count. Schema statements empty the
// caches first, SQLite statements go through the native cache, and the rest are sent to the server
// as whole text. Through Qt the count is -1 when the driver cannot tell it.
long Physical::execute(const QString& sql)
{
    requireUsable();
    const QString text = dialect(StorableStatement(sql));
    if (isSchemaStatement(text, syntaxOf(m_engine))) {
        // Done before the statement runs, so that no cached statement still holds on to a table
        // about to be changed or dropped.
        invalidate();
        QSqlQuery q(db());
        if (!q.exec(text))
            raise(q.lastError());
        return q.numRowsAffected();
    }
    if (m_engine == Engine::SQLite && sqlite) {
        QString shape;
        QVector<QVariant> binds;
        // parameterize fills shape and binds before statement() is called, so the choice between
        // the two texts is settled by then. The native statement is owned by the cache; the
        // reference stays usable after the temporary Statement is gone.
        NativeStatement& st = *statement(parameterize(text, &shape, &binds) ? shape : text).native;
        for (int i = 0; i < binds.size(); ++i)
            st.bind(i, binds[i]);
        // Rows are read and thrown away, because the statement has taken full effect only when
        // stepping is finished.
        while (st.step()) {
        }
        // The count is taken before the reset, and the reset leaves the cached statement ready for
        // its next use.
        const long n = st.changes();
        st.reset();
        return n;
    }
    // Checked before sending, so that an oversized statement is caught on this side. openServer
    // fills packetLimit for MySQL alone.
    CheckPacketSize(packetLimit, PacketBytes(text), QStringLiteral("The statement"));
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.exec(text))
        raise(q.lastError());
    return q.numRowsAffected();
}

// ---- column descriptions ---------------------------------------------------------

void classifyColumn(ColumnInfo& c, Engine engine, const QString& declared, int charLen)
{
    // Derives kind, ADO type, size and integer range from a declared type. The branches are tried
    // in order and the first match wins; a type that matches none leaves the column as the caller
    // set it up.
    QString type = declared;
    type = type.trimmed().toLower();
    int size = charLen;
    static const QRegularExpression paren(QStringLiteral(R"(\((\d+)(?:\s*,\s*\d+)?\))"));
    const auto m = paren.match(type);
    // A length supplied by the caller wins over one in the declaration. From "varchar(40)" without
    // a supplied length the size is 40; from "decimal(10,2)" it is 10, the digit count and not the
    // scale.
    if (m.hasMatch() && size <= 0)
        size = m.captured(1).toInt();
    const bool isUnsigned = type.contains(QStringLiteral("unsigned"));
    QString base = type;
    // Reduces the declaration to its first word: "int(10) unsigned" becomes "int" and "character
    // varying(20)" becomes "character". Branches that need the rest look at type again.
    base = base.left(base.indexOf(u'(') < 0 ? base.size() : base.indexOf(u'(')).trimmed();
    base = base.section(u' ', 0, 0);
    auto setInt = [&](int ad, int64_t lo, int64_t hi, int bytes) {
        c.kind = Kind::Int;
        c.adType = ad;
        c.minValue = lo;
        c.maxValue = hi;
        c.definedSize = bytes;
    };
    // Stands before the integer branches because MySQL declares its booleans as tinyint(1), which
    // would otherwise be taken as a small number. A bit column counts as boolean only up to size
    // 1.
    if (base.contains(QStringLiteral("bool")) || base == u"yesno" || base == u"logical" || (base == u"bit" && size <= 1)
        || (engine == Engine::MySQL && base == u"tinyint" && type.startsWith(QStringLiteral("tinyint(1)")))) {
        c.kind = Kind::Bool;
        c.adType = adBoolean;
        c.definedSize = 2;
    } else if (base == u"tinyint" || base == u"byte") {
        // Only MySQL's tinyint is signed unless declared otherwise (-128 to 127); elsewhere the
        // range is 0 to 255.
        if (engine == Engine::MySQL && !isUnsigned)
            setInt(adTinyInt, -128, 127, 1);
        else
            setInt(adUnsignedTinyInt, 0, 255, 1);
    } else if (base == u"smallint" || base == u"int2" || base == u"short" || base == u"smallserial") {
        setInt(adSmallInt, -32768, 32767, 2);
    } else if (base == u"bigint" || base == u"int8" || base == u"bigserial") {
        setInt(adBigInt, INT64_MIN, INT64_MAX, 8);
    } else if (base == u"int" || base == u"integer" || base == u"int4" || base == u"long" || base == u"counter"
               || base == u"autoincrement" || base == u"serial" || base == u"mediumint" || base == u"identity") {
        setInt(adInteger, INT32_MIN, INT32_MAX, 4);
    } else if (base == u"real" || base == u"float4" || base == u"single") {
        c.kind = Kind::Float;
        c.adType = adSingle;
        c.definedSize = 4;
    } else if (base == u"float" || base == u"double" || base == u"float8" || base == u"number") {
        c.kind = Kind::Float;
        c.adType = adDouble;
        c.definedSize = 8;
    } else if (base == u"numeric" || base == u"decimal" || base == u"currency" || base == u"money") {
        c.kind = Kind::Float;
        c.adType = base == u"currency" || base == u"money" ? adCurrency : adNumeric;
        c.definedSize = 8;
    } else if (base == u"date" || base == u"datetime" || base.startsWith(QStringLiteral("timestamp")) || base == u"time"
               || base == u"smalldatetime" || base == u"datetime2") {
        c.kind = Kind::Date;
        c.adType = adDate;
        c.definedSize = 8;
    } else if (base.contains(QStringLiteral("blob")) || base == u"bytea" || base == u"binary" || base == u"varbinary"
               || base == u"longbinary" || base == u"image" || base == u"oleobject" || base == u"general") {
        c.kind = Kind::Blob;
        c.adType = base == u"varbinary" || base == u"binary" ? adVarBinary : adLongVarBinary;
        // Without a declared length the size is the largest 32-bit signed value, meaning no
        // particular limit.
        c.definedSize = size > 0 ? size : 2147483647;
    } else if (base == u"char" || base == u"character" || base == u"nchar" || base == u"bpchar") {
        c.kind = Kind::Text;
        // "character varying" was cut down to "character", so the full type decides here between
        // variable and fixed width.
        if (type.contains(QStringLiteral("varying"))) {
            c.adType = adVarWChar;
            c.definedSize = size > 0 ? size : 0;
        } else {
            c.adType = adWChar;
            c.definedSize = size > 0 ? size : 1;
        }
    } else if (base == u"varchar" || base == u"nvarchar" || base == u"varchar2" || base == u"string"
               || (base == u"text" && size > 0)) {
        // A text type with a length, such as text(50), is a bounded string of that size. Plain
        // "text" has size 0, falls through to the next branch and becomes a long text.
        c.kind = Kind::Text;
        c.adType = adVarWChar;
        c.definedSize = size > 0 ? size : 255;
    } else if (base == u"text" || base == u"memo" || base == u"longtext" || base == u"mediumtext" || base == u"clob"
               || base == u"note" || base == u"longchar" || base == u"ntext" || base == u"tinytext") {
        c.kind = Kind::Text;
        c.adType = adLongVarWChar;
        c.definedSize = base == u"tinytext" ? 255 : 0;
    } else if (engine == Engine::SQLite && base.isEmpty()) {
        c.kind = Kind::Other;
    }
}

namespace {
// A function-local static, so the hint exists on first use whatever the order in which other
// statics are initialised.
ColumnHint& columnHint()
{
    static ColumnHint hint;
    return hint;
}
} // namespace

// The hint is applied while a table is being loaded. A description already held by a Physical
// keeps its column kinds until invalidate(), so the hint should be set before tables are looked
// up.
void setColumnHint(ColumnHint hint)
{
    columnHint() = std::move(hint);
}

// Returns the description of a table, from memory if it was loaded before, or null for an empty or
// unknown name. The key ignores letter case but keeps brackets and schema as written, so "[T]" and
// "T" are remembered separately.
TableInfoPtr Physical::table(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const QString key = name.toLower();
    auto it = m_tables.constFind(key);
    if (it != m_tables.constEnd())
        return it.value();
    TableInfoPtr info = loadTable(name);
    // Only what was found is remembered: a table created meanwhile, or one whose
    // look-up failed for a passing reason, is looked up again next time.
    if (info)
        m_tables.insert(key, info);
    return info;
}

void Physical::prepareOrRaise(QSqlQuery& q, const QString& sql) const
{
    if (!q.prepare(sql))
        raise(q.lastError());
}

// Maps the table OID and column number that PostgreSQL reports for a result column to the names of
// its table and column. An OID of 0 stands for a computed column and gives an empty pair, as does
// a number that the table lacks. The first question about a table reads its whole column list;
// later ones are answered from m_pgColumns.
QPair<QString, QString> Physical::baseColumn(unsigned tableOid, int columnNumber)
{
    if (tableOid == 0 || columnNumber <= 0)
        return {};
    auto it = m_pgColumns.find(tableOid);
    if (it == m_pgColumns.end()) {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        prepareOrRaise(q, QStringLiteral("SELECT c.relname, a.attnum, a.attname FROM pg_catalog.pg_attribute a "
                                 "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid WHERE a.attrelid = ? AND a.attnum > 0"));
        q.addBindValue(qlonglong(tableOid));
        if (!q.exec())
            raise(q.lastError());
        QHash<int, QPair<QString, QString>> cols;
        while (q.next())
            cols.insert(q.value(1).toInt(), {q.value(0).toString(), q.value(2).toString()});
        it = m_pgColumns.insert(tableOid, cols);
    }
    return it.value().value(columnNumber);
}

TableInfoPtr Physical::loadTable(const QString& rawName)
{
    QString name = rawName;
    // Quoting is stripped before the split, so "[dbo].[Users]" gives the schema "dbo" and the name
    // "Users". Only the first dot splits: "a.b.c" becomes schema "a" and name "b.c".
    name.remove(u'"').remove(u'`').remove(u'[').remove(u']');
    QString schema;
    if (name.contains(u'.')) {
        schema = name.section(u'.', 0, 0);
        name = name.section(u'.', 1);
    }
    auto info = std::make_shared<TableInfo>();
    info->name = name;
    QSqlDatabase d = db();
    QSqlError failure;
    if (!Dialect::of(m_engine).describeTable(d, schema, name, *info, &failure))
        raise(failure);
    // No columns means that the table was not found, which is not an error here; table() does not
    // remember the null.
    if (info->columns.isEmpty())
        return nullptr;
    // Some databases store yes/no values in integer columns, and the hint may name them. Keys and
    // columns of other kinds are never offered to it, and storedAsInt records that the stored
    // values are still integers.
    if (const ColumnHint& hint = columnHint()) {
        for (ColumnInfo& c : info->columns) {
            if (c.kind != Kind::Int || c.key)
                continue;
            const Kind k = hint(info->name, c.name);
            if (k == Kind::Bool) {
                c.kind = Kind::Bool;
                c.adType = adBoolean;
                c.definedSize = 2;
                c.storedAsInt = true;
            }
        }
    }
    for (int i = 0; i < info->columns.size(); ++i) {
        info->byLowerName.insert(info->columns[i].name.toLower(), i);
        // The first auto-increment column wins; later ones do not replace it.
        if (info->columns[i].autoIncrement && info->autoColumn < 0)
            info->autoColumn = i;
    }
    return info;
}

// ---- opening ---------------------------------------------------------------------

namespace {

// Qt keeps its connections in a registry by name, and adding a name that is in use replaces the
// earlier connection, so each Physical gets a fresh one.
QString newConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("vts-db-%1").arg(++counter);
}

// The file of that name in its folder, whatever the letter case of the name.
QString resolveFile(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    const QFileInfo fi(p);
    if (fi.exists())
        return fi.absoluteFilePath();
    // Only the file name is matched regardless of case; the folder itself must exist as spelled.
    // When nothing matches, the path is returned anyway and checkFile reports it as missing.
    const QDir dir = fi.absoluteDir();
    if (dir.exists()) {
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& e : entries)
            if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
                return dir.absoluteFilePath(e);
    }
    return fi.absoluteFilePath();
}

// Read-only files are also immutable: a file in WAL mode gets no -shm or -wal beside it.
QString sqliteUri(const QString& file, bool readOnly = false)
{
    // The full encoding keeps characters such as ? or # in a file name from being read as part of
    // the URI. mode=rw opens an existing file and, unlike SQLite's default, does not create a
    // missing one.
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + (readOnly ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=rw"));
}

[[noreturn]] void raiseMissing(const QString& file)
{
    vb::Raise(err::FileNotFound, sourceFor(Engine::SQLite),
              QStringLiteral("Could not find file '") + QDir::toNativeSeparators(file) + QStringLiteral("'."));
}

void checkFile(const QString& file)
{
    const QFileInfo fi(file);
    if (!fi.exists() || !fi.isFile())
        raiseMissing(file);
    if (!fi.isReadable())
        vb::Raise(err::NoPermission, sourceFor(Engine::SQLite),
                  QStringLiteral("Records cannot be read; no read permission on '") + fi.fileName() + QStringLiteral("'."));
}

// A valid bind value takes the prepared route, as for the file name of ATTACH; without one the
// text is executed directly.
void sqliteExec(Physical& p, const QString& sql, const QVariant& bind = QVariant())
{
    QSqlQuery q(p.db());
    if (bind.isValid()) {
        q.prepare(sql);
        q.addBindValue(bind);
        if (!q.exec())
            p.raise(q.lastError());
    } else if (!q.exec(sql)) {
        p.raise(q.lastError());
    }
}

// A file opened for reading only (a file from outside) is never written, not even
// its journal mode.
std::shared_ptr<Physical> openSqlite(const QString& file, bool readOnly = false)
{
    checkFile(file);
    installSqliteExtensions();
    auto phys = std::make_shared<Physical>(Engine::SQLite, newConnectionName());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), phys->name());
        db.setDatabaseName(sqliteUri(file, readOnly));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open())
            raiseSqlError(Engine::SQLite, db.lastError(), QDir::toNativeSeparators(file));
        const QVariant h = db.driver()->handle();
        // Native statements and the extra functions need the raw SQLite handle. Under another
        // handle type phys->sqlite is not assigned, and statements run through Qt instead.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
            sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
            if (handle) {
                registerJetFunctions(handle);
                registerTextFolding(handle);
            }
            phys->sqlite = handle;
        }
    }
    // A file that is not a database is reported as Jet reports it.
    QSqlQuery q(phys->db());
    // SQLite reads a file only when it first needs it, so opening succeeds even for a file of
    // another format. This query forces the header to be read now.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError e = q.lastError();
        // Extended result codes carry the primary code in their low byte, so the mask also
        // recognises the more specific variants.
        if ((e.nativeErrorCode().toInt() & 0xFF) == SQLITE_NOTADB)
            vb::Raise(err::Corrupt, sourceFor(Engine::SQLite),
                      QStringLiteral("Unrecognized database format '") + QDir::toNativeSeparators(file) + QStringLiteral("'."));
        phys->raise(e);
    }
    // Ends the read, because an active statement would stand in the way of changing the journal
    // mode.
    q.finish();
    // Rollback journal: the folder may be a shared one, where write-ahead logging cannot work.
    if (!readOnly)
        sqliteExec(*phys, QStringLiteral("PRAGMA journal_mode=DELETE"));
    return phys;
}

// The design's files of a data folder, with the schema name each is attached under.
const QMap<QString, QString>& folderFiles()
{
    // The keys are lower case, and look-ups lower the file name first.
    static const QMap<QString, QString> m = {
        {QStringLiteral("veltora.mdb"), QStringLiteral("main")},
        {QStringLiteral("media.mdb"), QStringLiteral("media")},
        {QStringLiteral("qbank.mdb"), QStringLiteral("qbank")},
        {QStringLiteral("essay.mdb"), QStringLiteral("essay")},
    };
    return m;
}

// Open data folders by path. The weak pointers do not keep a database open: it closes with its
// last Connection, and lock() then gives null.
QHash<QString, std::weak_ptr<Physical>>& sharedFolders()
{
    static QHash<QString, std::weak_ptr<Physical>> m;
    return m;
}

void attachFile(Physical& p, const QString& file, const QString& alias)
{
    checkFile(file);
    // depth also counts a transaction begun by another Connection that shares this Physical, so
    // the refusal may come without the caller having begun one.
    if (p.depth > 0)
        vb::Raise(err::Provider, sourceFor(Engine::SQLite),
                  QStringLiteral("The database file '") + QDir::toNativeSeparators(file)
                      + QStringLiteral("' cannot be opened while a transaction is in progress."));
    sqliteExec(p, QStringLiteral("ATTACH DATABASE ? AS ") + alias, sqliteUri(file));
    sqliteExec(p, QStringLiteral("PRAGMA ") + alias + QStringLiteral(".journal_mode=DELETE"));
    // An unqualified table name may now resolve to the new file, so cached statements and
    // descriptions are dropped.
    p.invalidate();
    p.attached.insert(QFileInfo(file).fileName().toLower(), alias);
}

// Connects to one file of a data folder through the single Physical shared by that folder,
// creating it when it is not open yet. The main file is opened first whichever file was asked for,
// since SQLite attaches the others to it. Callers pass only names listed in folderFiles().
std::shared_ptr<Physical> openDataFolderFile(const QString& file)
{
    const QFileInfo fi(file);
    const QString lower = fi.fileName().toLower();
    const QString folder = QDir::cleanPath(fi.absolutePath());
    auto& shared = sharedFolders();
    std::shared_ptr<Physical> phys = shared.value(folder).lock();
    if (!phys) {
        const QString mainFile = resolveFile(folder + QStringLiteral("/Veltora.MDB"));
        phys = openSqlite(mainFile);
        phys->folderKey = folder;
        phys->attached.insert(QStringLiteral("veltora.mdb"), QStringLiteral("main"));
        // The other files that are there join at once, so that a transaction
        // begun on one logical database can reach them; a missing one is
        // reported when its logical database is first used.
        for (auto it = folderFiles().cbegin(); it != folderFiles().cend(); ++it) {
            if (it.value() == u"main")
                continue;
            const QString f = resolveFile(folder + u'/' + it.key());
            if (QFileInfo(f).isFile() && QFileInfo(f).isReadable())
                attachFile(*phys, f, it.value());
        }
        // Registered only after the attachments succeeded; if one raises, the half-built Physical
        // is destroyed and the next attempt starts anew.
        shared.insert(folder, phys);
    }
    // Covers a file that was missing when the folder was first opened. Either it is attached now
    // or attachFile reports what is wrong with it.
    if (!phys->attached.contains(lower))
        attachFile(*phys, file, folderFiles().value(lower));
    return phys;
}

std::shared_ptr<Physical> openServer(Engine engine, const ConnectionString& cs)
{
    auto phys = std::make_shared<Physical>(engine, newConnectionName());
    QSqlDatabase db;
    if (engine == Engine::PostgreSQL) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), phys->name());
        // Set at connect time, so that the driver's own quoting of bound texts
        // (which it decides when it connects) doubles backslashes too.
        db.setConnectOptions(QStringLiteral(
            "connect_timeout=15;options='-c standard_conforming_strings=off -c escape_string_warning=off'"));
    } else if (engine == Engine::MySQL) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), phys->name());
        QStringList opts{QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15")};
        // Option bit 2 of the driver string: an update counts the rows it found, not the rows it changed.
        if (cs.value(QStringLiteral("OPTION")).toLongLong() & 2)
            opts << QStringLiteral("CLIENT_FOUND_ROWS");
        db.setConnectOptions(opts.join(u';'));
    }
    // Qt returns an invalid handle when the driver plugin cannot be loaded, so this is reported as
    // a missing provider and not as a failed login.
    if (!db.isValid())
        vb::Raise(err::NoProvider, adoConnectionSource(),
                  QStringLiteral("Provider cannot be found. It may not be properly installed."));
    db.setHostName(cs.value(QStringLiteral("SERVER")));
    const QString port = cs.value(QStringLiteral("PORT"));
    // Without a port in the string the driver's default stays in force.
    if (!port.isEmpty())
        db.setPort(port.toInt());
    db.setDatabaseName(cs.value(QStringLiteral("DATABASE")));
    db.setUserName(cs.value(QStringLiteral("UID")));
    db.setPassword(cs.value(QStringLiteral("PWD")));
    if (!db.open())
        raiseSqlError(engine, db.lastError());
    // Read before the first execute(), which measures each statement against it.
    if (engine == Engine::MySQL)
        phys->packetLimit = RaiseMysqlPacketLimit(db);
    // Backslashes doubled by the quoting store one backslash on both servers.
    if (engine == Engine::PostgreSQL) {
        phys->execute(QStringLiteral("SET standard_conforming_strings = off"));
        phys->execute(QStringLiteral("SET escape_string_warning = off"));
    } else {
        // Wrapping the list in commas lets the mode be removed wherever it stands.
        // "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES,NO_ZERO_DATE" is wrapped, loses the middle
        // entry together with one comma, and after trimming reads
        // "STRICT_TRANS_TABLES,NO_ZERO_DATE".
        phys->execute(QStringLiteral(
            "SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), ',NO_BACKSLASH_ESCAPES,', ','))"));
    }
    return phys;
}

std::shared_ptr<Physical> openSqlServer(const ConnectionString& cs)
{
    auto phys = std::make_shared<Physical>(Engine::ODBC, newConnectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), phys->name());
    if (!db.isValid())
        vb::Raise(err::NoProvider, adoConnectionSource(), QStringLiteral("Provider cannot be found. It may not be properly installed."));
    QString server = cs.value(QStringLiteral("Data Source"));
    QString port;
    // SQL Server addresses put the port after a comma: "host,1433" is split into the server "host"
    // and the port "1433".
    if (server.contains(u',')) {
        port = server.section(u',', 1).trimmed();
        server = server.section(u',', 0, 0).trimmed();
    }
    // Every value in braces: the driver takes the whole string, and a value must not add options.
    QString s = QStringLiteral("DRIVER={FreeTDS};SERVER=") + ConnectionString::braceValue(server);
    if (!port.isEmpty())
        s += QStringLiteral(";PORT=") + ConnectionString::braceValue(port);
    s += QStringLiteral(";DATABASE=") + ConnectionString::braceValue(cs.value(QStringLiteral("Initial Catalog")));
    s += QStringLiteral(";UID=") + ConnectionString::braceValue(cs.value(QStringLiteral("User ID")));
    s += QStringLiteral(";PWD=") + ConnectionString::braceValue(cs.value(QStringLiteral("Password")));
    s += QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;");
    // Qt's ODBC driver accepts a complete connection string in place of a database name.
    db.setDatabaseName(s);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    if (!db.open())
        raiseSqlError(Engine::ODBC, db.lastError());
    return phys;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

int Connection::State() const
{
    return m_phys ? adStateOpen : adStateClosed;
}

Engine Connection::engine() const
{
    return m_phys ? m_phys->engine() : Engine::None;
}

// Chooses the engine from the Provider and Driver entries of the string; the first matching branch
// wins. Each branch either produces an open Physical or raises.
void Connection::Open(const QString& connectionString)
{
    if (m_phys)
        vb::Raise(int32_t(0x800A0E79u), adoConnectionSource(), QStringLiteral("Operation is not allowed when the object is open."));
    const auto cs = platform::db::ConnectionString::parse(connectionString);
    const QString provider = cs.value(QStringLiteral("Provider"));
    const QString driver = cs.value(QStringLiteral("Driver"));
    const QString extended = cs.value(QStringLiteral("Extended Properties"));
    std::shared_ptr<Physical> phys;
    if (provider.startsWith(QStringLiteral("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive)
        || provider.startsWith(QStringLiteral("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive)) {
        if (extended.contains(QStringLiteral("Text"), Qt::CaseInsensitive) || extended.contains(QStringLiteral("Excel"), Qt::CaseInsensitive))
            vb::Raise(err::NoProvider, sourceFor(Engine::SQLite),
                      QStringLiteral("Text and spreadsheet files cannot be opened as a database here yet."));
        const QString source = cs.value(QStringLiteral("Data Source"));
        if (source.trimmed().isEmpty())
            vb::Raise(err::Provider, sourceFor(Engine::SQLite), QStringLiteral("No database file was named."));
        const QString file = resolveFile(source);
        const bool readOnly = cs.value(QStringLiteral("Mode")).compare(QStringLiteral("Read"), Qt::CaseInsensitive) == 0;
        // A file joins the shared folder connection only if sharing is on, writing is allowed and
        // its name is one of the design's files. A read-only open gets a Physical of its own,
        // because its open mode differs.
        if (m_share && !readOnly && folderFiles().contains(QFileInfo(file).fileName().toLower()))
            phys = openDataFolderFile(file);
        else
            phys = openSqlite(file, readOnly);
    } else if (!driver.isEmpty() && (driver.contains(QStringLiteral("Text"), Qt::CaseInsensitive)
                                     || driver.contains(QStringLiteral("Excel"), Qt::CaseInsensitive))) {
        vb::Raise(err::NoProvider, adoConnectionSource(),
                  QStringLiteral("Text and spreadsheet files cannot be opened as a database here yet."));
    } else if (driver.contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive)) {
        phys = openServer(Engine::PostgreSQL, cs);
    } else if (driver.contains(QStringLiteral("MySQL"), Qt::CaseInsensitive) || driver.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive)) {
        phys = openServer(Engine::MySQL, cs);
    } else if (provider.startsWith(QStringLiteral("SQLOLEDB"), Qt::CaseInsensitive)) {
        phys = openSqlServer(cs);
    } else if (provider.startsWith(QStringLiteral("OraOLEDB"), Qt::CaseInsensitive)) {
        vb::Raise(err::NoProvider, adoConnectionSource(),
                  QStringLiteral("Oracle databases cannot be opened: no Oracle client is available on this system."));
    } else {
        vb::Raise(err::NoProvider, adoConnectionSource(), QStringLiteral("Provider cannot be found. It may not be properly installed."));
    }
    // Assigned only once opening has succeeded, so a failed Open leaves the object closed and free
    // to try again.
    m_phys = std::move(phys);
    m_connectionString = connectionString;
    m_levels.clear();
}

namespace {

const QString& lostToOther()
{
    static const QString t = QStringLiteral("it was rolled back through another database of the same connection");
    return t;
}

[[noreturn]] void raiseLost(Engine e, const QString& why)
{
    vb::Raise(err::Provider, sourceFor(e),
              QStringLiteral("The transaction could not be committed: ") + why + QStringLiteral(", and its changes are lost."));
}

// Rolls back level k and every level above it (the whole transaction for the
// outermost). `id` is the level whose owner asked; the others are lost for `why`.
// A savepoint that cannot be gone back to takes the whole transaction with it.
void rollbackLevels(Physical& p, int k, uint64_t id, QString why)
{
    QSqlError e;
    // Above the bottom level a savepoint marks where to return. With levels 0, 1 and 2 open and k
    // = 1, levels 1 and 2 go and level 0 carries on.
    if (k > 0) {
        const Physical::TxnLevel& l = p.levels[size_t(k)];
        if (runSavepoint(p, Savepoint::RollBackTo, l.savepoint, &e)) {
            runSavepoint(p, Savepoint::Release, l.savepoint);
            // The level's own record is used before dropLevelsFrom erases it; l refers into that
            // vector. The failure flag returns to what it was when the level began, as a failure
            // inside it has been undone.
            p.aborted = l.abortedBefore;
            p.dropLevelsFrom(k, id, why);
            return;
        }
        why = QStringLiteral("the transaction could not be rolled back to where a nested one began, so all of it was rolled back");
        // With id 0 no level counts as ended at its owner's wish, so those not yet committed are
        // recorded as lost.
        id = 0;
    }
    // Asked before the ROLLBACK, since afterwards the answer would be yes in any case. If the
    // database had already ended the transaction, a failing ROLLBACK is expected and not reported.
    const bool ended = transactionEnded(p);
    const bool ok = rollbackPhysical(p, &e) || ended;
    p.aborted = false;
    p.ended = false;
    // The bookkeeping is brought up to date before a failure is raised, so the stack is already
    // empty when the caller sees the error.
    p.dropLevelsFrom(0, id, why);
    if (!ok)
        raiseSqlError(p.engine(), e);
}

bool isBusy(const QSqlError& e)
{
    const int code = e.nativeErrorCode().toInt() & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Ends the physical transaction after a failed COMMIT. When not even a rollback
// is possible the connection's state is unknown: it is closed to further use.
[[noreturn]] void failCommit(Physical& p, const QSqlError& commitError)
{
    bool gone = false;
    QSqlError rollbackError;
    if (p.engine() == Engine::SQLite && p.sqlite && sqlite3_get_autocommit(p.sqlite))
        gone = true;   // SQLite ended the transaction itself
    else
        gone = rollbackPhysical(p, &rollbackError);
    p.aborted = false;
    p.ended = false;
    p.dropLevelsFrom(0, 0, QStringLiteral("the commit of the enclosing transaction failed"));
    if (!gone) {
        QString why = rollbackError.databaseText().trimmed();
        if (why.isEmpty())
            why = rollbackError.text().trimmed();
        QString first = commitError.databaseText().trimmed();
        if (first.isEmpty())
            first = commitError.text().trimmed();
        // Both messages are kept, the commit's and the rollback's, and requireUsable() repeats
        // this text on later use of the connection.
        p.broken = QStringLiteral("The connection to the database cannot be used any more: the transaction could not be committed (")
                 + first + QStringLiteral(") nor rolled back (") + why + QStringLiteral("). Its changes are lost; open the database again.");
        vb::Raise(err::Provider, sourceFor(p.engine()), p.broken);
    }
    raiseSqlError(p.engine(), commitError);
}

// COMMIT of the physical transaction, every level of it committed. With
// mayStayOpen a commit that is still only busy is reported with the transaction
// left open, so that its owner may commit again or roll back.
void commitPhysical(Physical& p, bool mayStayOpen)
{
    QSqlError e;
    bool ok;
    if (p.engine() == Engine::ODBC) {
        QSqlDatabase d = p.db();
        ok = d.commit();
        if (!ok)
            e = d.lastError();
    } else {
        ok = p.control(QStringLiteral("COMMIT"), &e);
        // Readers of the file may hold it a little longer than SQLite waits for one lock.
        if (!ok && p.engine() == Engine::SQLite && isBusy(e)) {
            QElapsedTimer waited;
            waited.start();
            // The limit is checked between tries, and each try may itself wait for the busy
            // timeout. With 5 seconds for both, the first COMMIT, the loop and a last try begun
            // just before its end can together take about 15 seconds.
            while (!ok && isBusy(e) && waited.elapsed() < kBusyTimeoutMs) {
                QThread::msleep(20);
                ok = p.control(QStringLiteral("COMMIT"), &e);
            }
            // Autocommit still off means that SQLite kept the transaction open. The committed mark
            // is taken back so that the level counts as open again; CommitTrans then finds it
            // still on the stack and keeps its id for another attempt.
            if (!ok && mayStayOpen && isBusy(e) && !sqlite3_get_autocommit(p.sqlite)) {
                p.levels.front().committed = false;
                raiseSqlError(p.engine(), e);
            }
        }
    }
    // For other failures the transaction is ended here; failCommit does not return.
    if (!ok)
        failCommit(p, e);
    p.dropLevelsFrom(0, 0, QString());
}

// Ends the levels on top that their owners committed while others above them
// were still open: their savepoints are released, and the physical transaction
// is committed when every level of it was.
void settle(Physical& p)
{
    // Suppose A began level 0 and B level 1 on the same Physical. When A commits first, level 0 is
    // only marked, because the open level 1 is on top and the loop stops at once. When B commits,
    // level 1 is released, level 0 comes to the top already marked, and the real COMMIT follows.
    while (!p.levels.empty() && p.levels.back().committed) {
        if (p.levels.size() == 1) {
            commitPhysical(p, false);
            return;
        }
        QSqlError e;
        if (!runSavepoint(p, Savepoint::Release, p.levels.back().savepoint, &e)) {
            rollbackLevels(p, 0, 0, QStringLiteral("a nested transaction could not be ended"));
            raiseSqlError(p.engine(), e);
        }
        // Its work now belongs to the level below, and so does the record of who did it.
        Physical::TxnLevel& below = p.levels[p.levels.size() - 2];
        for (const auto& visitor : p.levels.back().visitors)
            if (visitor.second != below.id && !below.visitors.contains(visitor))
                below.visitors.append(visitor);
        p.dropLevelsFrom(int(p.levels.size()) - 1, 0, QString());
    }
}

} // namespace

// Gives the present position of a level, or -1 once it has ended. Connections keep ids and not
// positions, because another Connection on the same Physical may remove their levels.
int Physical::levelIndex(uint64_t id) const
{
    for (int i = int(levels.size()) - 1; i >= 0; --i)
        if (levels[size_t(i)].id == id)
            return i;
    return -1;
}

// Notes on the innermost level that another connection worked there, together with that
// connection's own newest level. If A holds level 0, B holds level 1 and A writes, level 1 records
// A's level 0. Should B roll back, A's write is lost too, and dropLevelsFrom can then mark level 0
// as damaged.
void Physical::noteForeignWork(const void* who)
{
    uint64_t own = 0;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (it->owner == who) {
            own = it->id;
            break;
        }
    }
    if (own == 0)
        return;   // no transaction of its own that could be told
    const QPair<const void*, uint64_t> entry(who, own);
    QVector<QPair<const void*, uint64_t>>& v = levels.back().visitors;
    if (!v.contains(entry))
        v.append(entry);
}

// Removes level k and those above it from the bookkeeping; it sends nothing to the database. Both
// depth and levels shrink here, so callers must not adjust depth themselves.
void Physical::dropLevelsFrom(int k, uint64_t endedId, const QString& why)
{
    for (int i = int(levels.size()) - 1; i >= k; --i) {
        const TxnLevel& l = levels[size_t(i)];
        // Work that another connection did while this level was the innermost
        // goes with it: that connection's own level can no longer commit whole.
        for (const auto& visitor : l.visitors) {
            const int j = levelIndex(visitor.second);
            // Only levels below k are marked, since the others are being removed by this very
            // call.
            if (j >= 0 && j < k)
                levels[size_t(j)].damaged = true;
        }
        // A loss is recorded for the owner to learn at its next CommitTrans. Nothing is recorded
        // for the level that was ended on request, for one already committed, or when the reason
        // is empty, as after a successful commit.
        if (l.id != endedId && !l.committed && !why.isEmpty())
            lostLevels.insert(l.id, why);
        --depth;
    }
    levels.erase(levels.begin() + k, levels.end());
}

void Connection::Close()
{
    if (!m_phys)
        return;
    // Levels of this connection that were never committed end with it, and so
    // does whatever another database began inside them.
    Physical& p = *m_phys;
    // Rolling back the lowest level of this connection takes those above it along, so finding that
    // one is enough.
    int lowest = -1;
    for (const uint64_t id : m_levels) {
        const int i = p.levelIndex(id);
        if (i >= 0 && (lowest < 0 || i < lowest))
            lowest = i;
    }
    if (lowest >= 0) {
        // Close also runs from the destructor, so a failing rollback is swallowed and the handle
        // is given up all the same.
        try {
            rollbackLevels(p, lowest, p.levels[size_t(lowest)].id, lostToOther());
            settle(p);
        } catch (...) {
        }
    }
    // Comes after the rollback, which may itself have recorded upper levels of this connection as
    // lost. Their owner is leaving and will not ask for the reasons.
    for (const uint64_t id : m_levels)
        p.lostLevels.remove(id);
    m_levels.clear();
    auto phys = std::move(m_phys);
    m_phys.reset();
    // A count of 1 means that this was the last Connection on the folder, weak pointers not being
    // counted. The registry entry goes, and the database closes when phys leaves scope.
    if (phys.use_count() == 1 && !phys->folderKey.isEmpty())
        sharedFolders().remove(phys->folderKey);
}

static void requireOpen(const std::shared_ptr<Physical>& p)
{
    if (!p)
        vb::Raise(err::ObjectClosed, adoConnectionSource(), QStringLiteral("Operation is not allowed when the object is closed."));
}

long Connection::Execute(const QString& sql)
{
    requireOpen(m_phys);
    // Noted before the statement runs, while the level that is innermost for it is still on top.
    m_phys->noteWork(this);
    return m_phys->execute(sql);
}

void Connection::BeginTrans()
{
    requireOpen(m_phys);
    Physical& p = *m_phys;
    p.requireUsable();
    // Levels whose transaction the database already ended cannot hold a new one:
    // a savepoint there would start a transaction of its own.
    if (!p.levels.empty() && transactionEnded(p)) {
        p.ended = false;
        p.aborted = false;
        // The old levels are recorded as lost, so their owners are told at CommitTrans, and the
        // new level starts a real transaction below.
        p.dropLevelsFrom(0, 0, QStringLiteral("the database ended the transaction before the commit"));
    }
    Physical::TxnLevel level;
    level.id = p.nextLevel++;
    level.owner = this;
    QSqlError e;
    // The first level on the stack is the physical transaction, whichever connection begins it;
    // later ones are savepoints named after their id.
    if (p.levels.empty()) {
        if (!beginPhysical(p, &e))
            p.raise(e);
        p.aborted = false;
        p.ended = false;
    } else {
        // Kept so that rolling back to this savepoint can restore the flag as it stands now.
        level.abortedBefore = p.aborted;
        level.savepoint = QStringLiteral("vts_level_%1").arg(level.id);
        if (!runSavepoint(p, Savepoint::Set, level.savepoint, &e))
            p.raise(e);
    }
    // The level joins the stack only after the database accepted the statement, so a failed
    // BeginTrans leaves the stack without it.
    p.levels.push_back(std::move(level));
    ++p.depth;
    m_levels.push_back(p.levels.back().id);
}

void Connection::CommitTrans()
{
    requireOpen(m_phys);
    Physical& p = *m_phys;
    p.requireUsable();
    // Committing without an open transaction does nothing and raises nothing.
    if (m_levels.empty())
        return;
    const uint64_t id = m_levels.back();
    const int k = p.levelIndex(id);
    // The level was ended from elsewhere, for example by another connection's rollback. Its id is
    // removed, so the next call concerns the enclosing transaction, and take() hands over the
    // recorded reason once.
    if (k < 0) {
        m_levels.pop_back();
        const QString why = p.lostLevels.take(id);
        raiseLost(p.engine(), why.isEmpty() ? QStringLiteral("it was rolled back meanwhile") : why);
    }
    // Work of this level done inside another connection's level was undone with it, so a commit
    // would store only a part. The level is rolled back as a whole instead.
    if (p.levels[size_t(k)].damaged) {
        m_levels.pop_back();
        rollbackLevels(p, k, id, lostToOther());
        settle(p);
        raiseLost(p.engine(), QStringLiteral("part of its work was rolled back through another database of the same connection"));
    }
    if (transactionEnded(p)) {
        m_levels.pop_back();
        p.ended = false;
        p.aborted = false;
        p.dropLevelsFrom(0, id, QStringLiteral("the database ended the transaction before the commit"));
        raiseLost(p.engine(), QStringLiteral("the database ended the transaction before the commit"));
    }
    if (p.aborted || serverTransactionFailed(p)) {
        // COMMIT would answer ROLLBACK without an error; a savepoint is gone back to.
        m_levels.pop_back();
        rollbackLevels(p, k, id, QStringLiteral("a statement in an enclosing transaction failed"));
        settle(p);
        vb::Raise(err::Provider, sourceFor(p.engine()),
                  QStringLiteral("The transaction could not be committed: a statement in it failed, and the server rolled the "
                                 "transaction back."));
    }
    // Marking is all that happens while other levels are open above this one; settle() ends it
    // when it comes to the top.
    p.levels[size_t(k)].committed = true;
    if (p.levels.size() == 1) {
        try {
            commitPhysical(p, true);
        } catch (...) {
            // A commit that is only busy stays open, and the level with it.
            if (p.levelIndex(id) < 0)
                m_levels.pop_back();
            throw;
        }
        m_levels.pop_back();
        return;
    }
    m_levels.pop_back();
    settle(p);
}

void Connection::RollbackTrans()
{
    requireOpen(m_phys);
    Physical& p = *m_phys;
    // A connection that began nothing (or whose transaction already ended) leaves
    // the transaction that another connection of its data folder began alone.
    if (m_levels.empty())
        return;
    const uint64_t id = m_levels.back();
    m_levels.pop_back();
    const int k = p.levelIndex(id);
    // The level is already gone, which is what the caller wants, so the recorded reason is
    // discarded without an error.
    if (k < 0) {
        p.lostLevels.remove(id);
        return;
    }
    // No statement can be sent on a broken connection, so only the bookkeeping is cleared.
    if (!p.broken.isEmpty()) {
        p.dropLevelsFrom(0, id, p.broken);
        return;
    }
    rollbackLevels(p, k, id, lostToOther());
    // With this level gone, one below that was committed earlier may now be on top and can be
    // ended.
    settle(p);
}

void Connection::RunIsolated(const std::function<void()>& work)
{
    requireOpen(m_phys);
    Physical& p = *m_phys;
    // Only PostgreSQL ends the whole transaction when one of its statements fails.
    if (p.depth == 0 || p.engine() != Engine::PostgreSQL) {
        work();
        return;
    }
    // If work() raises, the unit's destructor goes back to the savepoint, and the enclosing
    // transaction can go on. At depth 0 there is no enclosing transaction to protect, hence the
    // direct call above.
    StatementUnit unit(p);
    work();
    unit.commit();
}

} // namespace platform::db
