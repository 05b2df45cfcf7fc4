/*
 * Keeps the program's one session in a function-local store and starts it up. Main puts a new
 * session there, sets its login callback, its database settings and the help paths, and then runs
 * StartUp; that order matters because StartUp reads both session fields. An error thrown on the
 * way is shown and gives false.
 */
#include "MainMenu/CSession.h"
#include "common/HTMLHelp.h"
#include "common/modErrors.h"
#include "platform/VB.h"

#include <QCoreApplication>

CSession::CSession() : dtCreateDate(vb::Now()) {}

CSession::~CSession()
{
    m_common.reset();   // drops the lock; its errors stay inside
    AppHelp().HHClose();
    QCoreApplication::processEvents();
}

bool CSession::StartUp()
{
    // Reset before make_unique: assignment alone would build the new common session while the old
    // one still held its lock.
    m_common.reset();
    m_common = std::make_unique<VLCommonSession>(params);
    const bool ok = m_common->StartUp();
    if (ok && showLogin)
        showLogin();
    return ok;
}

namespace {
std::unique_ptr<CSession>& sessionStore()
{
    static std::unique_ptr<CSession> s;
    return s;
}
} // namespace

CSession& Session()
{
    auto& s = sessionStore();
    if (!s)
        s = std::make_unique<CSession>();
    return *s;
}

bool HasSession() { return sessionStore() != nullptr; }

void ReleaseSession() { sessionStore().reset(); }

bool Main(std::function<void()> showLogin, CDAC_ADO_Params* params)
{
    try {
        sessionStore() = std::make_unique<CSession>();
        Session().showLogin = std::move(showLogin);
        Session().params = params;
        AppHelp().ProgramFolder = QCoreApplication::applicationDirPath();
        AppHelp().CHMFile = QCoreApplication::applicationDirPath() + QStringLiteral("/veltora.chm");
        return Session().StartUp();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
    return false;
}
