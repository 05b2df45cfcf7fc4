#include "MainMenu/ui/VeltoraProgram.h"
#include "MainMenu/CSession.h"
#include "MainMenu/ui/frmLogin.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace VeltoraProgram {

namespace {
bool g_running = false;

bool anyWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}
} // namespace

void EndIfNoWindowOpen()
{
    if (!g_running)
        return;
    QTimer::singleShot(0, qApp, [] {
        if (g_running && !anyWindowShown())
            QCoreApplication::exit(0);
    });
}

int Run(CDAC_ADO_Params* params, std::function<void()> showLogin)
{
    if (!showLogin)
        showLogin = ShowLoginWindow;
    // A failed start ends the program, unless an error came after a window opened.
    if (!Main(std::move(showLogin), params) && !anyWindowShown()) {
        ReleaseSession();
        return 1;
    }
    int rc = 0;
    // VTS_RUN_ONCE: start up and end (the run command's own check).
    if (anyWindowShown() && qEnvironmentVariableIsEmpty("VTS_RUN_ONCE")) {
        // The program ends when its windows are gone, not when Qt counts the last one.
        const bool quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        g_running = true;
        rc = QApplication::exec();
        g_running = false;
        QApplication::setQuitOnLastWindowClosed(quitOnLast);
    }
    ReleaseLoginWindow();
    ReleaseSession();
    return rc;
}

} // namespace VeltoraProgram
