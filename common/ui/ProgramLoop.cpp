/*
 * Runs the Qt event loop while windows are shown and lets callers end it through
 * EndIfNoWindowOpen, with g_running marking the time Exec spends inside the loop.
 */
#include "common/ui/ProgramLoop.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace ProgramLoop {

namespace {
bool g_running = false;
} // namespace

bool AnyWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return true;
    return false;
}

void EndIfNoWindowOpen()
{
    if (!g_running)
        return;
    // Both conditions are tested again when the timer fires, because a window may have been shown
    // or the loop ended since the call.
    QTimer::singleShot(0, qApp, [] {
        if (g_running && !AnyWindowShown())
            QCoreApplication::exit(0);
    });
}

int Exec()
{
    if (!AnyWindowShown() || !qEnvironmentVariableIsEmpty("VTS_RUN_ONCE"))
        return 0;
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    // Otherwise Qt could quit by itself, ahead of that delayed check.
    QApplication::setQuitOnLastWindowClosed(false);
    g_running = true;
    const int rc = QApplication::exec();
    g_running = false;
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    return rc;
}

} // namespace ProgramLoop
