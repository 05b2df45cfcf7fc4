#pragma once
// An ADO-style connection over Qt SQL, opened from the connection strings that
// the database session builds. Jet files are SQLite files; the files of one data
// folder share one SQLite connection (the others attached to the main file), so
// a statement on any of them sees every table and transactions are counted on
// that one physical connection.
#include "platform/db/DbTypes.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class Physical;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Whether a Jet file of a data folder joins that folder's shared connection
    // (true, the default) or gets a connection of its own (exchange and scores files).
    void setShareDataFolder(bool share) { m_share = share; }

    // Opens the connection; errors are raised as VLError (number, source, description).
    void Open(const QString& connectionString);
    void Close();
    int State() const;
    const QString& ConnectionString() const { return m_connectionString; }
    Engine engine() const;

    // Runs a statement that returns no rows; the number of rows it touched.
    long Execute(const QString& sql);

    // Transactions nest as Jet's do: a nested begin is a savepoint, a nested
    // commit keeps its work for the enclosing level, and a rollback undoes only
    // the innermost level of this connection. The logical databases of one data
    // folder share one physical transaction: their levels stack on it, a rollback
    // by a connection that began nothing leaves the others' levels alone, and a
    // commit raises whenever what it would keep is in fact gone (rolled back by
    // another database of the connection, by the server after a failed statement,
    // or ended behind the connection's back). A commit of the outermost level while
    // another database's levels above it are open takes effect when they end. A
    // failed commit rolls its level back and ends it (a rollback after it applies
    // to the enclosing level), and one that cannot be rolled back either leaves
    // the connection unusable. SQLite retries a busy commit, which then stays open.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Levels begun and not yet committed or rolled back (lost ones included).
    int transactionLevel() const { return int(m_levels.size()); }
    // Runs work so that its failure cannot end a transaction in progress: on
    // PostgreSQL, where a failed statement aborts the whole transaction, under a
    // savepoint that is rolled back when work raises. Errors pass on to the caller.
    void RunIsolated(const std::function<void()>& work);

    // Used by recordsets.
    std::shared_ptr<Physical> physical() const { return m_phys; }
    // For tests: whether two connections run on one physical connection.
    bool sharesPhysicalWith(const Connection& other) const { return m_phys && m_phys == other.m_phys; }

private:
    std::shared_ptr<Physical> m_phys;
    QString m_connectionString;
    bool m_share = true;
    std::vector<uint64_t> m_levels;   // the levels this connection began, innermost last
};

} // namespace platform::db
