#include "common/CDAC_ADO.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"

#if __has_include("schema/CreateDatabase.h")
#include "schema/CreateDatabase.h"
#define VTS_SCHEMA_DECLARATIONS 1
#endif

#include <QSet>
#include <mutex>

using platform::db::Connection;
using platform::db::ConnectionString;
using platform::db::Recordset;

namespace {

const int32_t kNotOpenError = vb::AppError(60);

QString q(const QString& v) { return ConnectionString::quoteValue(v); }

// The servers keep flags in small-integer columns; the schema's SQLite file
// declares them BOOLEAN, which tells the stand-in to read them as Booleans.
void installSchemaHints()
{
#ifdef VTS_SCHEMA_DECLARATIONS
    static std::once_flag once;
    std::call_once(once, [] {
        auto flags = std::make_shared<QSet<QString>>();
        for (const QString& table : schema::TableNames(1))
            for (const schema::ColumnDecl& c : schema::DeclaredColumns(table, 1))
                if (c.type == u"BOOLEAN")
                    flags->insert(table.toLower() + u'.' + c.name.toLower());
        platform::db::setColumnHint([flags](const QString& table, const QString& column) {
            return flags->contains(table.toLower() + u'.' + column.toLower()) ? platform::db::Kind::Bool : platform::db::Kind::Other;
        });
    });
#endif
}

} // namespace

CDAC_ADO::CDAC_ADO()
{
    installSchemaHints();
}

CDAC_ADO::~CDAC_ADO()
{
    try {
        CleanUp();
    } catch (...) {
    }
}

// ---- settings -----------------------------------------------------------------------

CDAC_ADO_Params* CDAC_ADO::gDBParams()
{
    if (!m_params) {
        auto p = std::make_unique<CDAC_ADO_Params>();
        p->initDefaults();
        m_params = p.release();
        m_ownsParams = true;
    }
    return m_params;
}

void CDAC_ADO::setGDBParams(CDAC_ADO_Params* params)
{
    if (m_ownsParams)
        delete m_params;
    m_params = params;
    m_ownsParams = false;
}

QString CDAC_ADO::dbsUserName() { return gDBParams()->sDBUserName(); }
QString CDAC_ADO::dbsPassword() { return gDBParams()->sDBPassword(); }
QString CDAC_ADO::dbsName() { return gDBParams()->sDBName(); }
QString CDAC_ADO::dbsNameQB() { return gDBParams()->sDBNameQB(); }
QString CDAC_ADO::dbsNameMedia() { return gDBParams()->sDBNameMedia(); }
QString CDAC_ADO::dbsNameEssay() { return gDBParams()->sDBNameEssay(); }
int32_t CDAC_ADO::DatabaseEngineType() { return gDBParams()->lDBType(); }

// ---- opening ----------------------------------------------------------------------------

void CDAC_ADO::OpenDBs(bool blnOverrideMinDBCheck)
{
    if (gDBParams()->lDBType() == 0) {
        platform::MsgBox(QStringLiteral("ERROR - Unable to determine the database to connect to.  Please run the database select utility and try again."),
                         vb::vbCritical);
        m_openResult = -1;
        return;
    }
    m_openResult = OpenLogicalConnection(1);
    if (m_openResult != 0 || blnOverrideMinDBCheck)
        return;
    if (!CheckSchemaVersion())
        m_openResult = -1;
}

bool CDAC_ADO::CheckSchemaVersion()
{
    const QString v = QStringLiteral("%1.%2.%3").arg(vb::App::Major()).arg(vb::App::Minor()).arg(vb::App::Revision());
    RecordsetPtr rs = RunSQLReturnRS(QStringLiteral("select ad_version from admin"), 0, 1, 1, false);
    QString stored;
    if (!rs->Eof()) {
        // A Null version reads as the empty text and is refused like any other.
        stored = rs->Fields(0).Value().toString();
        if (stored.startsWith(v + u'.'))
            return true;
    }
    rs->Close();
    platform::MsgBox(QStringLiteral("ERROR - The current VL database version is not compatible with the application's version.")
                         + QStringLiteral("\r\n\r\nDB Version: ") + stored + QStringLiteral("\r\nVL Version: ") + v,
                     vb::vbCritical);
    return false;
}

int32_t CDAC_ADO::mapLogical(int32_t dbtype)
{
    if (dbtype != 5 && gDBParams()->lDBType() != 1)
        return 1;
    return dbtype;
}

platform::db::Connection* CDAC_ADO::GetConnection(int32_t dbtype)
{
    dbtype = mapLogical(dbtype);
    if (dbtype >= 1 && dbtype <= 4) {
        if (!m_slots[dbtype - 1])
            OpenLogicalConnection(dbtype);
        return m_slots[dbtype - 1].get();
    }
    if (dbtype == 5) {
        const QString tail = QStringLiteral("You Must Do This With the OpenCustomConnection Method Before You Can Use It");
        if (!m_custom)
            vb::Raise(vb::vbObjectError + 1001, QStringLiteral("CDAC_ADO/RunSQLReturnRS"),
                      QStringLiteral("The Custom Connection Object Has Not Been Instantiated\r\n") + tail + QStringLiteral(" (1001)"));
        if (m_custom->State() != platform::db::adStateOpen)
            vb::Raise(vb::vbObjectError + 1002, QStringLiteral("CDAC_ADO/RunSQLReturnRS"),
                      QStringLiteral("The Custom Connection Object Is Not Opened\r\n") + tail + QStringLiteral(" (1002)"));
        return m_custom.get();
    }
    return nullptr;
}

QString CDAC_ADO::BuildConnectionString(int32_t dbtype, bool* ok)
{
    *ok = true;
    CDAC_ADO_Params& p = *gDBParams();
    const QString user = q(p.sDBUserName()), pass = q(p.sDBPassword());
    switch (p.lDBType()) {
    case 1: {
        const QString file = dbtype == 2 ? p.sDBNameMedia() : dbtype == 3 ? p.sDBNameQB() : dbtype == 4 ? p.sDBNameEssay() : p.sDBName();
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=") + user + QStringLiteral(";Password=") + pass
             + QStringLiteral(";Data Source=") + q(file) + QStringLiteral(";Persist Security Info=False;Jet OLEDB:System database=")
             + q(p.sMyPath() + QStringLiteral("/SYSTEM.MDW")) + u';';
    }
    case 5: {
        QString s = QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=") + user + QStringLiteral(";Password=") + pass
                  + QStringLiteral(";Initial Catalog=") + q(p.sDBName()) + QStringLiteral(";Network Library=DBMSSOCN;Trusted_Connection=NO;Data Source=");
        QString source = p.sDBServer();
        if (!p.sDBPort().isEmpty())
            source += u',' + p.sDBPort();
        return s + q(source) + u';';
    }
    case 10: {
        const QString probe = modRegistry::GetHKLMValue(QStringLiteral("Software\\ODBC\\ODBCINST.INI\\ODBC Drivers"),
                                                        QStringLiteral("MySQL ODBC 5.1 Driver")).toString();
        const QString driver = probe.isEmpty() ? QStringLiteral("MySQL ODBC 3.51 Driver") : QStringLiteral("MySQL ODBC 5.1 Driver");
        QString s = QStringLiteral("Driver={") + driver + QStringLiteral("};SERVER=") + q(p.sDBServer()) + QStringLiteral(";DATABASE=")
                  + q(p.sDBName()) + QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + pass + QStringLiteral(";OPTION=4212779;");
        if (!p.sDBPort().isEmpty())
            s += QStringLiteral("PORT=") + q(p.sDBPort()) + u';';
        return s;
    }
    case 15: {
        QString s = QStringLiteral("Driver={PostgreSQL Legacy};DATABASE=") + q(p.sDBName()) + QStringLiteral(";SERVER=") + q(p.sDBServer())
                  + QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + pass + u';';
        if (!p.sDBPort().isEmpty())
            s += QStringLiteral("PORT=") + q(p.sDBPort()) + u';';
        return s;
    }
    case 25:
        return QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=") + q(p.sDBName()) + QStringLiteral(";User ID=") + user
             + QStringLiteral(";Password=") + pass + QStringLiteral(";PLSQLRSet=1;");
    default:
        *ok = false;
        return QString();
    }
}

int32_t CDAC_ADO::OpenLogicalConnection(int32_t dbtype)
{
    dbtype = mapLogical(dbtype);
    if (dbtype < 1 || dbtype > 4)
        return -1;
    if (m_slots[dbtype - 1])
        return 0;
    try {
        bool ok = false;
        const QString s = BuildConnectionString(dbtype, &ok);
        if (!ok || s.isEmpty())
            vb::Raise(platform::db::err::NoProvider, QStringLiteral("ADODB.Connection"),
                      QStringLiteral("No connection string for database type %1.").arg(gDBParams()->lDBType()));
        auto c = std::make_unique<Connection>();
        c->Open(s);
        m_slots[dbtype - 1] = std::move(c);
        return 0;
    } catch (const vb::VLError& e) {
        modErrors::ShowErrorMessage(QStringLiteral("An error occurred connecting to the database."), vb::vbCritical, e);
        return -1;
    }
}

void CDAC_ADO::CleanUp()
{
    if (m_slots[0]) {
        m_slots[0]->Close();
        m_slots[0].reset();
    }
    if (m_params && m_params->lDBType() == 1) {
        for (int i : {1, 3, 2}) {   // media, essay, question bank
            if (m_slots[i]) {
                m_slots[i]->Close();
                m_slots[i].reset();
            }
        }
    }
    for (auto& s : m_slots)
        s.reset();
    if (m_custom) {
        m_custom->Close();
        m_custom.reset();
    }
    if (m_ownsParams)
        delete m_params;
    m_params = nullptr;
    m_ownsParams = false;
}

// ---- the custom connection -----------------------------------------------------------------

void CDAC_ADO::OpenCustomConnection(const QString& connectionString)
{
    try {
        if (m_custom) {
            m_custom->Close();
            m_custom.reset();
        }
        m_custom = std::make_unique<Connection>();
        // An exchange or scores file is a connection of its own, never attached.
        m_custom->setShareDataFolder(false);
        m_custom->Open(connectionString);
    } catch (vb::VLError& e) {
        e.appendSource(QStringLiteral("+CDAC_ADO/OpenCustomConnection"));
        throw;
    }
}

void CDAC_ADO::OpenCustomAccessConnection(const QString& file, bool readOnly)
{
    CDAC_ADO_Params& p = *gDBParams();
    // The workgroup account has no meaning for SQLite files: it stays empty.
    OpenCustomConnection(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Password=;User ID=;Data Source=")
                         + q(file) + QStringLiteral(";Persist Security Info=False;Jet OLEDB:System database=")
                         + q(p.sMyPath() + QStringLiteral("/System.mdw")) + u';'
                         + (readOnly ? QStringLiteral("Mode=Read;") : QString()));
}

void CDAC_ADO::CloseCustomConnection()
{
    if (!m_custom)
        return;
    try {
        m_custom->Close();
        m_custom.reset();
    } catch (vb::VLError& e) {
        m_custom.reset();
        e.appendSource(QStringLiteral("+CDAC_ADO/CloseCustomConnection"));
        throw;
    }
}

// ---- statements ---------------------------------------------------------------------------------

void CDAC_ADO::raiseNotOpen(const QString& where)
{
    vb::Raise(kNotOpenError, modVLCommon::GetErrorSource() + where, QStringLiteral("The database connection is not open."));
}

void CDAC_ADO::remember(vb::VLError e, const QString& where, bool ignore)
{
    e.appendSource(where);
    if (!ignore)
        throw e;
    m_lastError = e;
}

void CDAC_ADO::RunSQL(const QString& sqlstr, int32_t dbtype, bool bIgnoreErr)
{
    const QString where = QStringLiteral("+CDAC_ADO/RunSQL");
    try {
        Connection* c = GetConnection(dbtype);
        if (!c)
            raiseNotOpen(QString());
        c->Execute(sqlstr);
        clearLastError();
    } catch (const vb::VLError& e) {
        remember(e, where, bIgnoreErr);
    }
}

RecordsetPtr CDAC_ADO::RunSQLReturnRS(const QString& sqlstr, int RSCursorType, int RSLockType, int32_t dbtype, bool bIgnoreErr)
{
    auto rs = std::make_unique<Recordset>();
    try {
        Connection* c = GetConnection(dbtype);
        if (!c)
            raiseNotOpen(QString());
        rs->Open(sqlstr, c, RSCursorType, RSLockType);
        rs->setUpdateCriteria(0);   // updates and deletes find their row by its key columns only
        clearLastError();
    } catch (const vb::VLError& e) {
        remember(e, QStringLiteral("+CDAC_ADO/RunSQLReturnRS"), bIgnoreErr);
    }
    return rs;
}

// ---- transactions ------------------------------------------------------------------------------------

void CDAC_ADO::BeginTrans(int32_t dbtype)
{
    try {
        Connection* c = GetConnection(dbtype);
        if (!c)
            raiseNotOpen(QString());
        c->BeginTrans();
    } catch (const vb::VLError& e) {
        remember(e, QStringLiteral("+CDAC_ADO/BeginTrans"), false);
    }
}

void CDAC_ADO::CommitTrans(int32_t dbtype)
{
    try {
        Connection* c = GetConnection(dbtype);
        if (!c)
            raiseNotOpen(QString());
        c->CommitTrans();
    } catch (const vb::VLError& e) {
        remember(e, QStringLiteral("+CDAC_ADO/CommitTrans"), false);
    }
}

void CDAC_ADO::RollbackTrans(int32_t dbtype)
{
    try {
        if (Connection* c = GetConnection(dbtype))
            c->RollbackTrans();
    } catch (const vb::VLError&) {
        // A rollback that fails leaves nothing more to undo.
    }
}

CDAC_ADO::TransactionGuard::TransactionGuard(CDAC_ADO& db, int32_t dbtype) : m_db(db), m_dbtype(dbtype)
{
    m_db.BeginTrans(m_dbtype);
    m_active = true;
}

CDAC_ADO::TransactionGuard::~TransactionGuard()
{
    rollback();
}

void CDAC_ADO::TransactionGuard::commit()
{
    if (!m_active)
        return;
    // A failed commit has ended its level too, unless it left it open (a busy
    // file) for the destructor to roll back; a level that is gone must not be
    // rolled back again, which would end the caller's enclosing one.
    Connection* c = m_db.GetConnection(m_dbtype);
    const int before = c ? c->transactionLevel() : 0;
    try {
        m_db.CommitTrans(m_dbtype);
    } catch (...) {
        if (!c || c->transactionLevel() < before)
            m_active = false;
        throw;
    }
    m_active = false;
}

void CDAC_ADO::TransactionGuard::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.RollbackTrans(m_dbtype);
}

// ---- keys -----------------------------------------------------------------------------------------------

void CDAC_ADO::SetNextInsertID(Recordset& mRec, const QString& strTableName, const QString& strColumnName)
{
    const int32_t engine = DatabaseEngineType();
    const QString seq = EscapeSQL(strTableName + u'_' + strColumnName + QStringLiteral("_seq"));
    QString sql;
    if (engine == 15)
        sql = QStringLiteral("select nextval('") + seq + QStringLiteral("')");
    else if (engine == 25)
        sql = QStringLiteral("select ") + strTableName + u'_' + strColumnName + QStringLiteral("_seq.nextval from dual");
    else
        return;
    RecordsetPtr rs = RunSQLReturnRS(sql, 0, 1, 1, false);
    mRec.Fields(strColumnName).setValue(rs->Fields(0).Value());
    rs->Close();
}

int32_t CDAC_ADO::RetrieveLastInsertID(Recordset& mRec, const QString& strTableName, const QString& strColumnName)
{
    Q_UNUSED(strTableName);
    int32_t id = 0;
    try {
        const QVariant v = mRec.Fields(strColumnName).Value();
        if (!v.isNull())
            id = int32_t(v.toLongLong());
    } catch (const vb::VLError&) {
        id = 0;
    }
    if (id == 0)
        vb::Raise(vb::vbObjectError + 557, QStringLiteral("CDAC"), QStringLiteral("An error occurred - should have gotten the recently inserted ID."));
    return id;
}

// ---- quoting --------------------------------------------------------------------------------------------------

// The session's engine code gives the dialect of every literal below.
static const platform::db::Dialect& dialectOf(int32_t engineType)
{
    return platform::db::Dialect::ofEngineCode(engineType);
}

QString CDAC_ADO::EscapeSQLDB_Force(const QString& text, int32_t engineType)
{
    return dialectOf(engineType).escapeText(text);
}

QString CDAC_ADO::EscapeSQL(const QString& text) { return EscapeSQLDB_Force(text, DatabaseEngineType()); }

QString CDAC_ADO::EscapeBoolDB(const QVariant& bBool, bool bInline)
{
    return dialectOf(DatabaseEngineType()).boolLiteral(vb::CBool(bBool), bInline);
}

QString CDAC_ADO::EscapeDateDB(const QDateTime& dtDate)
{
    return dialectOf(DatabaseEngineType()).dateLiteral(dtDate);
}

QString CDAC_ADO::MapFunction(QString& func, const QString& parameter)
{
    func = func.toLower();
    return dialectOf(DatabaseEngineType()).mapFunction(func, parameter);
}

// ---- display and catalogue -------------------------------------------------------------------------------

QString CDAC_ADO::getDBTypeString()
{
    switch (DatabaseEngineType()) {
    case 1: return QStringLiteral("MS Access 2000");
    case 5: return QStringLiteral("MS SQL Server");
    case 10: return QStringLiteral("MySQL");
    case 15: return QStringLiteral("PostgreSQL");
    case 25: return QStringLiteral("Oracle");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString CDAC_ADO::getDBLocationString()
{
    CDAC_ADO_Params& p = *gDBParams();
    if (p.lDBType() == 1)
        return p.sPath();
    QString s = p.sDBServer();
    if (!p.sDBPort().isEmpty())
        s += QStringLiteral(" (") + p.sDBPort() + u')';
    return s;
}

QString CDAC_ADO::getDBNameString()
{
    return DatabaseEngineType() == 1 ? QStringLiteral("Veltora.mdb") : gDBParams()->sDBName();
}

bool CDAC_ADO::columnExists(const QString& strColumn, const QString& strTable, int32_t dbtype)
{
    clearLastError();
    const QString sql = QStringLiteral("select ") + strColumn + QStringLiteral(" from ") + strTable + QStringLiteral(" where 1 = 0");
    Connection* c = nullptr;
    try {
        c = GetConnection(dbtype);
    } catch (const vb::VLError& e) {
        remember(e, QStringLiteral("+CDAC_ADO/RunSQLReturnRS"), true);
        return false;
    }
    if (!c) {
        RunSQLReturnRS(sql, 0, 1, dbtype, true);
        return false;
    }
    // The probe's own failure must not end the caller's transaction.
    try {
        c->RunIsolated([&] { RunSQLReturnRS(sql, 0, 1, dbtype, false); });
    } catch (const vb::VLError& e) {
        m_lastError = e;
    }
    return !LastErrorOccurred();
}

bool CDAC_ADO::tableExists(const QString& strTable, int32_t dbtype)
{
    return columnExists(QStringLiteral("1"), strTable, dbtype);
}
