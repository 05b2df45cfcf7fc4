#pragma once
// The session's row in table locks: a user lock from login on, turned into a read
// lock while its user takes a test or a write lock while the user edits one.
#include <QString>
#include <cstdint>

class VLDatabase;

class VLLock {
public:
    VLLock() = default;
    ~VLLock();

    QString ComputerName() const { return m_computer; }
    // Rewrites the held row's place too.
    void setComputerName(const QString& name);
    void setDB(VLDatabase* db) { m_db = db; }
    VLDatabase* DB() const { return m_db; }

    int32_t TakerID() const;
    int32_t TestID() const;
    int32_t LockType() const;
    QString PrintAsString() const;

    bool DropLock();
    bool LockUser(int32_t uid);
    bool LockTest(int32_t uid, int32_t lt, int32_t tid);
    bool IsLockStillValid();

    int32_t RowID() const { return m_lkId; }

private:
    bool consistent() const;
    void hold(int32_t uid, int32_t kind, int32_t tid)
    {
        m_uid = uid;
        m_kind = kind;
        m_tid = tid;
    }
    // Adds the session's row; true when it was stored.
    void insertRow(int32_t uid, int32_t kind, int32_t tid);
    bool lockUserLocked(int32_t uid);

    VLDatabase* m_db = nullptr;
    QString m_computer = QStringLiteral("<unknown>");
    int32_t m_uid = 0, m_kind = 0, m_tid = 0;
    int32_t m_lkId = 0;
};
