#pragma once
// One user of the suite (administrator, instructor or taker) as stored in takers.
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

class VLDatabase;

class VLTaker {
public:
    VLTaker() { Reset(); }

    int32_t ID = 0;
    int16_t Status = 0;
    QString LastName, FirstName, MiddleName, ID1, ID2, PhoneNumber, Address, City, State, ZipCode;
    QString Password;      // the stored digest, never written back
    QString NewPassword;   // when not empty, its digest is stored
    QString Username;
    bool LoginDisabled = true;
    QString Note;
    int32_t UserType = 3;
    bool ShowHelp = false;
    bool IsDisabled = true;
    QString email;
    int32_t hier_id = 0;
    bool ResetPassword = false;
    bool canCreateNewClasses = false, canAddOwnClasses = false, canAddAllClasses = false, canViewLogs = false,
         canDeleteLogs = false, canViewLocks = false, canDeleteLocks = false, canEditAllTests = false,
         canDeleteQB = false, canDeleteTopics = false, canDeleteOtherClasses = false;

    QString FullName() const;
    void Reset();
    void TurnOffAllPermissions();
    void InitFromDB(VLDatabase& vldb, int32_t id);
    void CommitToDB(VLDatabase& vldb);
    bool IsValid() const { return ID != 0; }

    int GetMRUCount() const { return int(m_mru.size()); }
    bool GetMRUTestClassPair(int n, int32_t& testId, int32_t& classId) const;
    int32_t GetMRUTestID(int n) const;
    int32_t GetMRUClassID(int n) const;
    void RemoveMRUTest(int32_t testId, int32_t classId);
    void AddMRUTest(int32_t testId, int32_t classId, VLDatabase& vldb);
    void ClearMRU() { m_mru.clear(); }
    void RemoveMRU(int n);
    // The recent-tests text: "test,class," per pair, then "0".
    QString MRUText() const;
    // Raises application error 539 for a malformed text.
    void LoadMRU(const QString& text, VLDatabase& vldb);

    // Appends "NNNNN" to a text shorter than 5 characters (the caller's too).
    void processPermissions(QString& perms);
    void processPermissions(const QString& perms)
    {
        QString p = perms;
        processPermissions(p);
    }
    QString PrintPermissions() const;

private:
    QList<QPair<int32_t, int32_t>> m_mru;   // (test, class), most recent first
    QChar m_permission2 = u'N';              // kept as loaded
};
