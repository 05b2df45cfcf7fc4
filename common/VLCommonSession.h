#pragma once
// The session core that every user program holds: the database facade, the
// session's lock, the installation's folders and the machine's computer name.
#include "common/VLDatabase.h"
#include "common/VLLock.h"

#include <QDateTime>
#include <QString>
#include <memory>

class VLCommonSession {
public:
    // With params, the database is opened on that record instead of the registry's.
    explicit VLCommonSession(CDAC_ADO_Params* params = nullptr);
    ~VLCommonSession();
    VLCommonSession(const VLCommonSession&) = delete;
    VLCommonSession& operator=(const VLCommonSession&) = delete;

    // Opens the database and fills the session; false when the database was not opened
    // (the reason was shown already).
    bool StartUp();

    VLDatabase* vldb() const { return m_vldb.get(); }
    VLLock* curLock() const { return m_lock.get(); }
    const QString& sPath() const { return m_path; }
    const QString& sMyPath() const { return m_myPath; }
    QString dtCreateDate() const;
    QDateTime createdAt() const { return m_created; }
    const QString& sComputerName() const { return m_computer; }
    void setSComputerName(const QString& name);

    void Log(const QString& message, int32_t logType, int32_t userId);

private:
    CDAC_ADO_Params* m_params;
    std::unique_ptr<VLDatabase> m_vldb;
    std::unique_ptr<VLLock> m_lock;
    QString m_path, m_myPath, m_computer;
    QDateTime m_created;
};
