#include "Rizode/ui/RizodeProgram.h"
#include "Rizode/CSession.h"
#include "Rizode/secureVL.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/secureWindows.h"

#include <QApplication>
#include <QWidget>

namespace rizode::RizodeProgram {

namespace {
bool anyWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}
} // namespace

int Run(CDAC_ADO_Params* params)
{
    resetShutDown();
    InstallSecureKeyboardGrab();
    InstallStudyGuidePrinter();
    const bool started = Main([] { return std::make_unique<RizodeFormManager>(); }, params);
    int rc = started ? 0 : 1;
    if (started && !shutDownCalled() && anyWindowShown() && qEnvironmentVariableIsEmpty("VTS_RUN_ONCE")) {
        const bool quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        rc = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quitOnLast);
    }
    // Every end drops the session's lock and leaves secure mode.
    if (HasSession() && Session().curLock()) {
        try {
            Session().curLock()->DropLock();
        } catch (const std::exception&) {
        }
    }
    secureVL::LeaveSecureMode();
    ReleaseStudyGuidePrinter();
    if (HasSession())
        Session().ReleaseForms();
    ReleaseSession();
    ResetCurrentTest();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            w->deleteLater();
    return rc;
}

} // namespace rizode::RizodeProgram
