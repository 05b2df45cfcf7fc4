#pragma once
// VLReports' program-wide values, its session (no lock, no log rows) and the
// start procedure's decisions: one copy per user, the hand-off from Veltora, the
// two look-ups on the logged-in user.
#include "common/VLCommonSession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class CDAC_ADO_Params;

namespace vlreports {

class CSession {
public:
    CSession();
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    bool StartUp();
    VLDatabase* vldb() const { return m_common ? m_common->vldb() : nullptr; }
    QString sPath() const { return m_common ? m_common->sPath() : QString(); }
    QString sMyPath() const { return m_common ? m_common->sMyPath() : QString(); }
    VLCommonSession* common() const { return m_common.get(); }

    QDateTime dtCreateDate;
    // The database to open instead of the registry's (tests), or nullptr.
    CDAC_ADO_Params* params = nullptr;

private:
    std::unique_ptr<VLCommonSession> m_common;
};

CSession& Session();
bool HasSession();
void NewSession(CDAC_ADO_Params* params);
void ReleaseSession();

// The logged-in user; 0 and empty until a login succeeds.
struct ProgramValues {
    int32_t CurrentUserID = 0;
    int32_t CurrentUserType = 0;
    QString CurrentUserFirstName;
    QString CurrentUserLastName;
    bool PreviewOpen = false;
};
ProgramValues& Program();
inline int32_t CurrentUserID() { return Program().CurrentUserID; }
inline int32_t CurrentUserType() { return Program().CurrentUserType; }

// The words of a command line split at every single blank ("" gives none).
QStringList SplitCommandLine(const QString& commandLine);
// The arguments as the program received them, joined by single blanks.
QString JoinArguments(const QStringList& arguments);
// The token Veltora hands over for a first word as typed.
QString HandoffToken(const QString& firstWord);

// What the hand-off of two words gives: the user is logged in (the program values
// are set), or the login window shows.
enum class Handoff { LoggedIn, ShowLogin };
// Token compared case-sensitively in constant time; the first word must be a whole
// 32-bit number naming an administrator or instructor who may log in.
Handoff TakeHandoff(const QStringList& words);

void loadCurrentUserName();
QString getUserClassList();

// One running copy per user: held while the returned object lives; false when
// another process of the same user holds it. The system drops it with the process.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    bool acquired() const { return m_fd >= 0; }
    // The lock's name for this user.
    static QString defaultName();

private:
    int m_fd = -1;
};

} // namespace vlreports
