#pragma once
// The Rizode's session: the common session, who is logged in, which attempt,
// section and question are current, the clock, the splitter and the font boost,
// and the form manager through which the windows reach each other.
#include "common/VLCommonSession.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class CDAC_ADO_Params;
class VLTest;
class VLSection;

namespace rizode {

// The five main windows, owned by the manager; the window library makes the real one.
class FormManager {
public:
    virtual ~FormManager() = default;
    virtual void ShowLogin() = 0;
};

// Refuses a second copy of the program on one machine: a listening socket in the
// abstract namespace, which the kernel frees when the process dies, so a crash
// never blocks the next start.
class InstanceLock {
public:
    // Raises application error 534 when another copy holds the lock.
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // The lock's name for this installation: one per machine hive folder.
    static QString DefaultName();

private:
    int m_fd = -1;
};

class CSession {
public:
    // lockName: the single-copy lock (empty: the installation's).
    explicit CSession(const QString& lockName = QString());
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    QString userPersonalName, fn, MN, LN, ID1, ID2, email;
    int16_t currQuestion = 0;
    int16_t TotQuestions = 0;
    int32_t suID = 0;
    QDateTime timeStart;
    int16_t UserType = 0;
    int32_t splitterPosition = 2880;
    int16_t currSection = 0;
    int16_t TotSections = 0;
    QDateTime pauseAt;   // null: not paused

    bool inReview() const { return m_inReview; }
    void setInReview(bool v) { m_inReview = v; }
    bool inLoop() const { return m_inLoop; }
    void setInLoop(bool v) { m_inLoop = v; }
    FormManager* tforms() const { return m_forms.get(); }

    VLDatabase* vldb() const { return m_common ? m_common->vldb() : nullptr; }
    VLLock* curLock() const { return m_common ? m_common->curLock() : nullptr; }
    QString sComputerName() const { return m_common ? m_common->sComputerName() : QString(); }
    void setSComputerName(const QString& name)
    {
        if (m_common)
            m_common->setSComputerName(name);
    }
    QString sPath() const { return m_common ? m_common->sPath() : QString(); }
    QString sMyPath() const { return m_common ? m_common->sMyPath() : QString(); }
    QDateTime dtCreateDate() const { return m_common ? m_common->createdAt() : QDateTime(); }
    VLCommonSession* common() const { return m_common.get(); }

    int16_t iFontBoost() const { return m_boost[m_boostIndex]; }
    int16_t iRealFontSize() const { return int16_t(m_baseFont + iFontBoost()); }
    int32_t UserTAID() const { return m_userTAID; }
    void setUserTAID(int32_t id) { m_userTAID = id; }
    QString UserID() const { return m_userID; }
    void setUserID(const QString& id) { m_userID = id; }

    bool StartUp();
    void Log(const QString& msg0, int32_t logType, int32_t TAID)
    {
        if (m_common)
            m_common->Log(msg0, logType, TAID);
    }
    void ResetFont();
    void CycleFont();
    void ResetSession();
    void ResetSplitter() { splitterPosition = 2880; }

    // The database to open instead of the registry's (tests, tools).
    CDAC_ADO_Params* params = nullptr;
    // Makes the form manager; set by the program before StartUp.
    std::function<std::unique_ptr<FormManager>()> makeForms;
    // Drops the form manager (the program's end).
    void ReleaseForms() { m_forms.reset(); }

private:
    std::unique_ptr<InstanceLock> m_instance;
    std::unique_ptr<VLCommonSession> m_common;
    std::unique_ptr<FormManager> m_forms;
    bool m_inReview = false;
    bool m_inLoop = false;
    int32_t m_userTAID = 0;
    QString m_userID;
    int16_t m_boost[6] = {-4, -2, 0, 2, 6, 12};
    int m_boostIndex = 2;
    int16_t m_baseFont = 12;
};

// The program-wide session; Session() raises 91 when there is none.
CSession& Session();
bool HasSession();
// Creates the session (the lock is taken here) or raises.
CSession& CreateSession(const QString& lockName = QString());
void ReleaseSession();

// The running test and its sections (1 to Session().TotSections; element 0 unused).
VLTest& CurrentTest();
std::vector<VLSection>& CurrentSections();
void ResetCurrentTest();

// The start procedure: creates the session, points the help object at the program's
// help file and starts up; an error on the way goes to the common error report.
bool Main(std::function<std::unique_ptr<FormManager>()> makeForms, CDAC_ADO_Params* params = nullptr,
          const QString& lockName = QString());

} // namespace rizode
