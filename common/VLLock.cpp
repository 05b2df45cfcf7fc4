/*
 * Takes, converts and drops the session's one row in table locks, mirrored in memory as taker,
 * kind, test and row id, with zeros when nothing is held. LockTest hands over to LockUser when no
 * test is wanted, and both hand over to DropLock when there is no taker. Where another session's
 * row could conflict, the check and the write run between lock() and commit() of a
 * LocksTableGuard, so two sessions cannot both find the place free. setDB must have supplied a
 * database before a lock is taken.
 */
#include "common/VLLock.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modVLCommon.h"
#include "common/modVLEnums.h"
#include "platform/VB.h"

#include <optional>

using namespace VLRecordRow;

namespace {

// MariaDB's named lock is let go when the lock routine ends; inside a caller's
// open transaction the rows it checks are that transaction's snapshot and the
// row it writes stays unseen until the caller commits, so two sessions could
// both win. There the lock routine refuses to run.
void refuseInsideTransaction(CDAC_ADO& db)
{
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT @@in_transaction"), 0, 1, 1);
    const bool inside = !rs->Eof() && rs->value(0).toInt() != 0;
    rs->Close();
    if (inside)
        vb::Raise(vb::vbObjectError + 1004, modVLCommon::GetErrorSource(),
                  QStringLiteral("A lock cannot be taken inside an open transaction."));
}

// Makes the check of the lock rows and the write that follows one unit between
// machines: an engine lock that every session takes before it looks at the rows.
// The constructor only begins; lock() takes the engine lock, and when that fails
// the guard is complete, so its destructor rolls the transaction back.
class LocksTableGuard {
public:
    explicit LocksTableGuard(CDAC_ADO& db) : m_db(db), m_engine(db.DatabaseEngineType())
    {
        // SQLite begins with BEGIN IMMEDIATE, which takes the file's write lock at once.
        if (m_engine != 10)
            m_txn.emplace(m_db, 1);
    }
    void lock()
    {
        // A named lock belongs to the connection and not to a transaction, which is why this
        // branch works without m_txn. GET_LOCK waits up to 30 seconds and gives 1 on success, 0 on
        // a timeout and NULL on an error; the last two both read as 0 here and raise.
        if (m_engine == 10) {
            refuseInsideTransaction(m_db);
            RecordsetPtr rs = m_db.RunSQLReturnRS(QStringLiteral("SELECT GET_LOCK('vts_locks_table', 30)"), 0, 1, 1);
            const bool got = !rs->Eof() && rs->value(0).toInt() == 1;
            rs->Close();
            if (!got)
                vb::Raise(vb::vbObjectError + 1003, modVLCommon::GetErrorSource(),
                          QStringLiteral("The table of locks is busy; please try again."));
            // Set only after success, so release() does not try to give back a lock that was never
            // obtained.
            m_named = true;
        } else if (m_engine == 15) {
            // This table lock conflicts with itself and with writers but lets plain reads through.
            // It lasts until the transaction begun by the constructor ends, so it needs no release
            // of its own.
            m_db.RunSQL(QStringLiteral("LOCK TABLE locks IN SHARE ROW EXCLUSIVE MODE"), 1);
        }
    }
    void commit()
    {
        // The rows must be committed before other sessions may look. With the named lock there is
        // no transaction here, and the writes have taken effect by themselves.
        if (m_txn)
            m_txn->commit();
        release();
    }
    ~LocksTableGuard()
    {
        // Reached without commit(), as on a refusal or an exception, this rolls the transaction
        // back.
        m_txn.reset();
        release();
    }

private:
    void release()
    {
        // Clearing the flag first makes the second call, from the destructor after commit(), do
        // nothing. Errors are swallowed because an exception leaving a destructor would end the
        // program.
        if (m_named) {
            m_named = false;
            try {
                m_db.RunSQLReturnRS(QStringLiteral("SELECT RELEASE_LOCK('vts_locks_table')"), 0, 1, 1)->Close();
            } catch (const vb::VLError&) {
            }
        }
    }
    CDAC_ADO& m_db;
    int32_t m_engine;
    // Stays empty for engine 10, which relies on the named lock instead.
    std::optional<CDAC_ADO::TransactionGuard> m_txn;
    bool m_named = false;
};

} // namespace

VLLock::~VLLock()
{
    // The row goes with the object. A database error must not leave the destructor, so it is
    // dropped here.
    try {
        if (m_db)
            DropLock();
    } catch (const vb::VLError&) {
    }
}

// Tells whether taker, kind and test fit together: kinds 0 and 1 go without a test, higher kinds
// need one. Thus taker 7 with kind 3 and test 12 is consistent, while kind 3 with test 0 is not.
bool VLLock::consistent() const
{
    if (m_uid == 0 && m_kind == 0 && m_tid == 0)
        return true;
    if (m_uid == 0)
        return false;
    if (m_kind == 0 || m_kind == 1)
        return m_tid == 0;
    return m_tid != 0;
}

void VLLock::setComputerName(const QString& name)
{
    // Kept even when no lock is held, because insertRow and the conversions write it into the row
    // later.
    m_computer = name;
    if (m_kind != 0 && consistent() && m_db) {
        CDAC_ADO& db = m_db->Database();
        db.RunSQL(QStringLiteral("update locks set lk_location = '") + db.EscapeSQL(name) + QStringLiteral("' where lk_id = ")
                      + QString::number(m_lkId),
                  1);
    }
}

int32_t VLLock::TakerID() const { return m_kind != 0 ? m_uid : 0; }
int32_t VLLock::TestID() const { return m_kind != 0 && m_kind != 1 ? m_tid : 0; }

int32_t VLLock::LockType() const
{
    // The answer follows from taker and test: taker 7 without a test gives 1, and with test 12 it
    // gives the held kind.
    if (m_uid == 0)
        return 0;
    return m_tid != 0 ? m_kind : 1;
}

QString VLLock::PrintAsString() const
{
    if (!consistent())
        return QStringLiteral("Invalid Lock");
    if (m_uid == 0)
        return QStringLiteral("No Lock Held");
    if (m_tid != 0)
        return modVLEnums::LockTypeText(m_kind) + QStringLiteral(": Taker %1, Test %2").arg(m_uid).arg(m_tid);
    return QStringLiteral("Simple Lock Taker %1").arg(m_uid);
}

bool VLLock::DropLock()
{
    if (m_uid == 0)
        return true;
    // Deletes by row id, so rows of other sessions stay. The members are cleared only afterwards,
    // and if the delete raises they still describe the held lock.
    m_db->Database().RunSQL(QStringLiteral("delete from locks where lk_id = %1").arg(m_lkId), 1);
    hold(0, 0, 0);
    m_lkId = 0;
    return true;
}

// Does no conflict check itself: the caller must have made it and must still hold the guard.
void VLLock::insertRow(int32_t uid, int32_t kind, int32_t tid)
{
    CDAC_ADO& db = m_db->Database();
    // The condition is never true; the query only supplies an empty recordset with the table's
    // columns for AddNew.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from locks where 1 = 0"), 1, 3, 1);
    rs->AddNew();
    db.SetNextInsertID(*rs, QStringLiteral("locks"), QStringLiteral("lk_id"));
    rs->Fields(QStringLiteral("lk_ta_id")) = uid;
    rs->Fields(QStringLiteral("lk_tst_id")) = tid;
    rs->Fields(QStringLiteral("lk_action")) = kind;
    rs->Fields(QStringLiteral("lk_creation_time")) = vb::Now();
    rs->Fields(QStringLiteral("lk_location")) = m_computer;
    rs->Update();
    hold(uid, kind, tid);
    // Remembered because later updates, deletes and the validity check find the row by this id
    // alone.
    m_lkId = db.RetrieveLastInsertID(*rs, QStringLiteral("locks"), QStringLiteral("lk_id"));
    rs->Close();
}

bool VLLock::LockUser(int32_t uid)
{
    if (uid == 0)
        return DropLock();
    if (m_uid == uid && m_kind == 1 && m_tid == 0)
        return true;
    CDAC_ADO& db = m_db->Database();
    // Giving up a test cannot conflict with anyone and the taker's row stays in place, so this
    // path needs no guard.
    if (m_uid == uid) {
        // Back from a test lock to the user lock, on the same row.
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from locks where lk_id = %1").arg(m_lkId), 1, 3, 1);
        if (!rs->Eof()) {
            rs->Fields(QStringLiteral("lk_tst_id")) = 0;
            rs->Fields(QStringLiteral("lk_action")) = 1;
            rs->Fields(QStringLiteral("lk_creation_time")) = vb::Now();
            rs->Fields(QStringLiteral("lk_location")) = m_computer;
            rs->Update();
        }
        rs->Close();
        hold(uid, 1, 0);
        return true;
    }
    // The former taker's lock goes first, so a refusal below leaves the session without a lock.
    DropLock();
    LocksTableGuard guard(db);
    guard.lock();
    // Any row of this taker refuses, whatever its kind: a user can be locked by one session at a
    // time.
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from locks where lk_ta_id = %1").arg(uid), 1, 3, 1);
    const bool elsewhere = !rs->Eof();
    rs->Close();
    // Returning without commit() leaves it to the guard's destructor to roll back and let the
    // engine lock go.
    if (elsewhere)
        return false;
    insertRow(uid, 1, 0);
    guard.commit();
    return true;
}

// Kind 2 shares a test with other locks of kind 2, while kind 3 tolerates no other lock on it. If
// taker 7 holds kind 2 on test 12, taker 8 can get kind 2 there but is refused kind 3.
bool VLLock::LockTest(int32_t uid, int32_t lt, int32_t tid)
{
    if (uid == 0 || lt == 0)
        return DropLock();
    if (tid == 0 || lt == 1)
        return LockUser(uid);
    if (m_uid == uid && m_kind == lt && m_tid == tid)
        return true;
    CDAC_ADO& db = m_db->Database();
    if (m_uid == uid) {
        // Converting the session's own lock.
        QString conflict;
        if (lt == 2)
            conflict = QStringLiteral("select * from locks where lk_tst_id = %1 AND lk_action = 3").arg(tid);
        else if (lt == 3)
            conflict = QStringLiteral("select * from locks where lk_tst_id = %1").arg(tid);
        else
            vb::Raise(vb::vbObjectError + 521, modVLCommon::GetErrorSource(),
                      QStringLiteral("didn't expect a locktype of ") + modVLEnums::LockTypeText(lt));
        // Created after the kind has been checked, so an unexpected kind raises before any engine
        // lock is taken.
        LocksTableGuard guard(db);
        guard.lock();
        RecordsetPtr c = db.RunSQLReturnRS(conflict, 1, 3, 1);
        const bool refused = !c->Eof();
        c->Close();
        // Unlike the path for a new taker, a refusal here keeps the lock held so far, in the table
        // and in memory.
        if (refused)
            return false;
        RecordsetPtr own = db.RunSQLReturnRS(QStringLiteral("select * from locks where lk_id = %1").arg(m_lkId), 1, 3, 1);
        if (!own->Eof()) {
            if (number(*own, "lk_ta_id") != m_uid || number(*own, "lk_tst_id") != m_tid || number(*own, "lk_action") != m_kind) {
                // Changed elsewhere.
                own->Close();
                // Nothing has been written yet, so this only ends the guard before DropLock
                // deletes the row and clears the members.
                guard.commit();
                DropLock();
                return false;
            }
            own->Fields(QStringLiteral("lk_tst_id")) = tid;
            own->Fields(QStringLiteral("lk_action")) = lt;
            own->Fields(QStringLiteral("lk_creation_time")) = vb::Now();
            own->Fields(QStringLiteral("lk_location")) = m_computer;
            own->Update();
        }
        own->Close();
        guard.commit();
        // Memory follows only after the commit, so a failed write leaves the old state in the
        // members.
        hold(uid, lt, tid);
        return true;
    }
    DropLock();
    LocksTableGuard guard(db);
    guard.lock();
    // One query covers both rules, as the wanted kind is put in as a constant. For taker 8, kind 2
    // and test 12 the middle part reads 2 = 3 and drops out, leaving rows of taker 8 or a kind 3
    // row on test 12.
    RecordsetPtr rs = db.RunSQLReturnRS(
        QStringLiteral("select * from locks where lk_ta_id = %1 or ((%2 = 3 ) And (lk_tst_id = %3)) Or ((%2 = 2) And (lk_tst_id = %3) And (lk_action = 3))")
            .arg(uid)
            .arg(lt)
            .arg(tid),
        1, 3, 1);
    const bool refused = !rs->Eof();
    rs->Close();
    if (refused)
        return false;
    insertRow(uid, lt, tid);
    guard.commit();
    return true;
}

bool VLLock::IsLockStillValid()
{
    // Looks for the row id only; it neither compares the row's contents nor changes the members
    // when the row is gone.
    RecordsetPtr rs = m_db->Database().RunSQLReturnRS(QStringLiteral("select 1 from locks where lk_id = %1").arg(m_lkId), 0, 1, 1);
    const bool valid = !rs->Eof();
    rs->Close();
    return valid;
}
