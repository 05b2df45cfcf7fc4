#pragma once
// The database session: one connection per logical database (1 main, 2 media,
// 3 question banks, 4 essays; one connection on server engines) opened on first
// use, a custom connection (5) for one extra file, statements, queries, quoting
// for the engine in use, new keys and transactions.
#include "common/CDAC_ADO_Params.h"
#include "platform/VLError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

using RecordsetPtr = std::unique_ptr<platform::db::Recordset>;

class CDAC_ADO {
public:
    CDAC_ADO();
    ~CDAC_ADO();
    CDAC_ADO(const CDAC_ADO&) = delete;
    CDAC_ADO& operator=(const CDAC_ADO&) = delete;

    // The settings: created from the registry on first use (and then owned), or
    // a record the caller made (not owned).
    CDAC_ADO_Params* gDBParams();
    void setGDBParams(CDAC_ADO_Params* params);

    QString dbsUserName();
    QString dbsPassword();
    QString dbsName();
    QString dbsNameQB();
    QString dbsNameMedia();
    QString dbsNameEssay();

    void OpenDBs(bool blnOverrideMinDBCheck);
    int32_t OpenResult() const { return m_openResult; }
    void CleanUp();

    platform::db::Connection* GetConnection(int32_t dbtype);
    platform::db::Connection* GetCustomConnection() { return GetConnection(5); }
    void CloseCustomConnection();
    // readOnly: a file from outside, opened so that nothing of it is written.
    void OpenCustomAccessConnection(const QString& file, bool readOnly = false);
    void OpenCustomConnection(const QString& connectionString);

    void BeginTrans(int32_t dbtype);
    void RollbackTrans(int32_t dbtype);
    void CommitTrans(int32_t dbtype);

    // A transaction of a block of statements: begun by the constructor, rolled
    // back by the destructor unless commit() succeeded first.
    class TransactionGuard {
    public:
        explicit TransactionGuard(CDAC_ADO& db, int32_t dbtype = 1);
        ~TransactionGuard();
        TransactionGuard(const TransactionGuard&) = delete;
        TransactionGuard& operator=(const TransactionGuard&) = delete;
        void commit();
        // Ends it now as the destructor would.
        void rollback();
        bool active() const { return m_active; }

    private:
        CDAC_ADO& m_db;
        int32_t m_dbtype;
        bool m_active = false;
    };

    // With bIgnoreErr the recordset comes back whatever happened (not open after
    // a failure) and the error stays readable as LastError().
    RecordsetPtr RunSQLReturnRS(const QString& sqlstr, int RSCursorType = 0, int RSLockType = 1, int32_t dbtype = 1,
                                bool bIgnoreErr = false);
    void RunSQL(const QString& sqlstr, int32_t dbtype = 1, bool bIgnoreErr = false);

    void SetNextInsertID(platform::db::Recordset& mRec, const QString& strTableName, const QString& strColumnName);
    int32_t RetrieveLastInsertID(platform::db::Recordset& mRec, const QString& strTableName, const QString& strColumnName);

    // The name is lower-cased in the caller's variable too.
    QString MapFunction(QString& func, const QString& parameter);
    QString MapFunction(const QString& func, const QString& parameter)
    {
        QString f = func;
        return MapFunction(f, parameter);
    }
    QString EscapeDateDB(const QDateTime& dtDate);
    QString EscapeBoolDB(const QVariant& bBool, bool bInline = false);
    static QString EscapeSQLDB_Force(const QString& text, int32_t engineType);
    QString EscapeSQL(const QString& text);

    QString getDBTypeString();
    QString getDBLocationString();
    QString getDBNameString();
    bool tableExists(const QString& strTable, int32_t dbtype = 1);
    bool columnExists(const QString& strColumn, const QString& strTable, int32_t dbtype = 1);
    int32_t DatabaseEngineType();

    // The error of the last call made with errors ignored (number 0: none).
    const vb::VLError& LastError() const { return m_lastError; }
    bool LastErrorOccurred() const { return m_lastError.Number() != 0; }
    void clearLastError() { m_lastError = vb::VLError(); }

    // Exposed for the connection test and tests.
    QString BuildConnectionString(int32_t dbtype, bool* ok);
    bool CheckSchemaVersion();
    int32_t OpenLogicalConnection(int32_t dbtype);

private:
    int32_t mapLogical(int32_t dbtype);
    [[noreturn]] void raiseNotOpen(const QString& where);
    void remember(vb::VLError e, const QString& where, bool ignore);

    std::array<std::unique_ptr<platform::db::Connection>, 4> m_slots;
    std::unique_ptr<platform::db::Connection> m_custom;
    CDAC_ADO_Params* m_params = nullptr;
    bool m_ownsParams = false;
    int32_t m_openResult = -1;
    vb::VLError m_lastError;
};
