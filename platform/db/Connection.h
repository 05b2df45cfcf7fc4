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

    // Transactions, counted per physical connection: only the outermost commit
    // commits; a rollback ends the physical transaction at once, and commits
    // still outstanding on it then do nothing. A rollback by a connection that
    // began nothing leaves the others' transaction alone. The outermost commit
    // raises when the server already ended the transaction (PostgreSQL, after a
    // failed statement); a failed commit rolls back, and one that cannot be rolled
    // back either leaves the connection unusable. SQLite retries a busy commit.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionLevel() const { return m_txn; }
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
    int m_txn = 0;
    uint64_t m_epoch = 0;
};

} // namespace platform::db
