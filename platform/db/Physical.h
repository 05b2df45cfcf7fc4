#pragma once
// One physical connection: the Qt database, its statement cache, its column
// descriptions and its transaction count. Internal to the stand-in.
#include "platform/db/DbTypes.h"
#include "platform/db/NativeSqlite.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <list>
#include <vector>
#include <memory>

namespace platform::db {

// What a prepared query's results look like, kept with the query so that
// opening it again costs no description, and the statements that write its rows.
struct Layout {
    QVector<ResultColumn> cols;   // the fields, then the key columns fetched for the writes only
    int visible = 0;              // fields the caller sees
    QHash<QString, int> exact;
    QHash<QString, int> lower;
    TableInfoPtr table;     // set when the rows can be changed
    int lastRows = 0;       // rows of its last run
    // Field names looked up before, by the address of their text: callers ask for
    // the same names row after row and open after open. Each keeps a share of
    // its text, so the same address means the same text.
    struct NameSlot {
        QString name;
        int index;
    };
    mutable QVector<NameSlot> names;
    mutable int lastName = -1;   // callers ask in the same order: the next slot is tried first
    // Prepared statements that add, change and delete its rows, by the fields written.
    QHash<QByteArray, std::shared_ptr<QSqlQuery>> writeQueries;
    QHash<QByteArray, std::shared_ptr<NativeStatement>> writeNative;   // SQLite
};

// Literals that stand right after a comparison operator become bound values, so
// statements that differ only in them share one prepared statement. False when
// the text has none (or comments, which are left alone).
bool parameterize(const QString& sql, QString* shape, QVector<QVariant>* binds);

class Physical {
public:
    Physical(Engine engine, const QString& connectionName);
    ~Physical();

    Engine engine() const { return m_engine; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    const QString& name() const { return m_name; }

    // A prepared query for the text, reused while it stays in the cache. The
    // text is taken as it stands (already in the engine's dialect).
    QSqlQuery& prepared(const QString& sql);
    // The same, with the layout slot of its results.
    struct Statement {
        QSqlQuery* query;                  // servers
        NativeStatement* native;           // SQLite
        std::shared_ptr<Layout>* layout;
    };
    Statement statement(const QString& sql);
    // A prepared query of the caller's own (not in the cache).
    std::shared_ptr<QSqlQuery> prepareOwn(const QString& sql);
    // Runs a statement that returns no rows; raises on failure.
    long execute(const QString& sql);
    // Drops prepared statements and column descriptions (after DDL).
    void invalidate();

    // The columns of a table (cached); nullptr when the table is unknown. A failed
    // look-up raises its error and is not remembered.
    TableInfoPtr table(const QString& name);
    // PostgreSQL: the table and column name of a result column's origin (table oid,
    // column number), cached; empty when not a column of a table.
    QPair<QString, QString> baseColumn(unsigned tableOid, int columnNumber);

    // Jet SQL rewritten for this engine (SQLite: date literals).
    QString dialect(const QString& sql) const;

    // Raises the error of a failed Qt SQL call as the providers report it.
    [[noreturn]] void raise(const QSqlError& e, const QString& context = QString()) const;

    // The SQLite connection's own handle.
    sqlite3* sqlite = nullptr;
    std::shared_ptr<NativeStatement> prepareNative(const QString& sql);

    // Transactions: the levels that the connections on this one began, outermost
    // first. The outermost is the physical transaction; each nested level is a
    // savepoint, so rolling it back undoes only what was done since it began.
    struct TxnLevel {
        uint64_t id = 0;
        const void* owner = nullptr;   // the connection that began it
        QString savepoint;             // empty for the outermost
        bool committed = false;        // committed by its owner while levels above were still open
        bool damaged = false;          // work of its owner was undone by another's rollback
        bool abortedBefore = false;
        // Connections that worked while this level was the innermost, with their own
        // innermost level at the time: a rollback of this level undoes that work too.
        QVector<QPair<const void*, uint64_t>> visitors;
    };
    std::vector<TxnLevel> levels;
    uint64_t nextLevel = 1;
    // Why levels that a connection still counts as open were ended, by level.
    QHash<uint64_t, QString> lostLevels;
    int levelIndex(uint64_t id) const;
    // Records that `who` runs a statement now (cheap while it owns the innermost level).
    void noteWork(const void* who)
    {
        if (!levels.empty() && levels.back().owner != who)
            noteForeignWork(who);
    }
    void noteForeignWork(const void* who);
    // Removes levels k and above; those still open, other than endedId, are lost for `why`.
    void dropLevelsFrom(int k, uint64_t endedId, const QString& why);
    // Statement units of their own plus the levels above.
    int depth = 0;
    // MariaDB: the session's packet limit in bytes (0 where there is none to keep).
    qint64 packetLimit = 0;
    // PostgreSQL: a statement failed inside the transaction, which the server
    // has therefore ended; its COMMIT would only roll back.
    mutable bool aborted = false;
    // The server ended the transaction on its own (MariaDB after a deadlock): its
    // levels are gone and what follows runs outside any transaction.
    mutable bool ended = false;
    // Why the connection cannot be used any more (a failed COMMIT that could not
    // be rolled back either); empty while it is usable.
    QString broken;
    void requireUsable() const;
    // Runs a statement of the transaction machinery (BEGIN, COMMIT, SAVEPOINT ...);
    // false with the error when it fails. Never marks the transaction aborted.
    bool control(const QString& sql, QSqlError* error = nullptr);

    // SQLite: what opening a statement of a shape takes (its single table, the
    // text run with the key columns added and how many they are), by shape, for
    // read-only [0] and updatable [1] recordsets; cleared with the catalogue.
    struct OpenPlan {
        QString table;
        QString run;
        int hidden = 0;
    };
    QHash<QString, OpenPlan> openPlans[2];

    // Servers: the layouts of results already described, by their table and
    // fields, so a query opened again keeps its prepared writes.
    QHash<QString, std::shared_ptr<Layout>> serverLayouts;

    // Shared Jet data folder: the attached files (lower-case file name -> schema alias).
    QString folderKey;
    QHash<QString, QString> attached;

    // Text columns of SQLite compare without case on Jet; nothing to do on servers.
    static QString quoteIdent(Engine e, const QString& ident);

private:
    TableInfoPtr loadTable(const QString& name);
    void prepareOrRaise(QSqlQuery& q, const QString& sql) const;

    Engine m_engine;
    QString m_name;
    struct CacheEntry {
        QString sql;
        std::unique_ptr<QSqlQuery> query;
        std::shared_ptr<NativeStatement> native;
        std::shared_ptr<Layout> layout;
    };
    std::list<CacheEntry> m_lru;
    QHash<QString, std::list<CacheEntry>::iterator> m_cache;
    QHash<QString, TableInfoPtr> m_tables;
    QHash<unsigned, QHash<int, QPair<QString, QString>>> m_pgColumns;
};

// A unit of statements whose failure undoes only its own work: a savepoint
// inside a transaction, a transaction of its own outside one. Destroyed without
// commit(), it rolls its work back and leaves the enclosing transaction as it was.
class StatementUnit {
public:
    explicit StatementUnit(Physical& p);
    ~StatementUnit();
    StatementUnit(const StatementUnit&) = delete;
    StatementUnit& operator=(const StatementUnit&) = delete;
    void commit();

private:
    Physical& m_p;
    bool m_own = false;      // a transaction of its own
    bool m_done = false;
    bool m_aborted = false;  // the enclosing transaction's state before the unit
    QString m_name;
};

// A function of a client library that an engine's Qt driver has loaded (the first
// of the names that is loaded); nullptr when none is.
void* clientLibraryFunction(const char* const* libraries, const char* name);

// The column description of a declared type ("VARCHAR(50)", "boolean", "tinyint(1)" ...).
void classifyColumn(ColumnInfo& c, Engine engine, const QString& type, int charLen);

// Maps a Qt SQL error to the number, source and description that callers see.
[[noreturn]] void raiseSqlError(Engine engine, const QSqlError& e, const QString& context = QString());

} // namespace platform::db
