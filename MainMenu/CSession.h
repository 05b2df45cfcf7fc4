#pragma once
// Veltora's session: the common session, the values the tree and the login fill,
// and the login window shown after a successful start.
#include "common/VLCommonSession.h"

#include <QDateTime>
#include <functional>
#include <memory>

class CSession {
public:
    CSession();
    ~CSession();

    // Makes a new common session in place of the previous one (which is released
    // first, dropping its lock), opens the database and on success shows the login.
    bool StartUp();

    VLDatabase* vldb() const { return m_common ? m_common->vldb() : nullptr; }
    VLLock* curLock() const { return m_common ? m_common->curLock() : nullptr; }
    QString sPath() const { return m_common ? m_common->sPath() : QString(); }
    QString sMyPath() const { return m_common ? m_common->sMyPath() : QString(); }
    QString sComputerName() const { return m_common ? m_common->sComputerName() : QString(); }
    void setSComputerName(const QString& name)
    {
        if (m_common)
            m_common->setSComputerName(name);
    }
    void Log(const QString& message, int32_t logType, int32_t userId)
    {
        if (m_common)
            m_common->Log(message, logType, userId);
    }
    VLCommonSession* common() const { return m_common.get(); }

    QDateTime dtCreateDate;
    int32_t ArchiveID = 0;
    int32_t genericTopicID = 0;
    int32_t warningOnLogs = 0;

    // Settings of the database to open instead of the registry's (tests, tools).
    CDAC_ADO_Params* params = nullptr;
    // Shows the login window; set by the program.
    std::function<void()> showLogin;

private:
    std::unique_ptr<VLCommonSession> m_common;
};

// The program-wide session of Veltora.
CSession& Session();
bool HasSession();
void ReleaseSession();

// The start procedure: creates the session and the help object and starts up;
// showLogin is what the session calls to show the login window.
// Returns the result of the start-up.
// params: the database to open instead of the registry's (tests), or nullptr.
bool Main(std::function<void()> showLogin = {}, CDAC_ADO_Params* params = nullptr);
