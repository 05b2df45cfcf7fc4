// Veltora: the authoring program.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/frmLogin.h"
#include "common/ui/HelpViewer.h"
#include "platform/App.h"
#include "platform/ui/WidgetPrompts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Veltora"));
    vb::App::setTitle(QStringLiteral("Veltora"));
    platform::ui::WidgetPrompts::install();
    platform::ui::HelpViewer::install();
    const auto showLogin = [] {
        LoginWindow().show();
        LoginWindow().raise();
        LoginWindow().activateWindow();
    };
    if (!Main(showLogin)) {
        ReleaseSession();
        return 1;
    }
    // The windows that the login opens keep the program running.
    int rc = 0;
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown = shown || w->isVisible();
    // VTS_RUN_ONCE: start up and end (the run command's own check).
    if (shown && qEnvironmentVariableIsEmpty("VTS_RUN_ONCE"))
        rc = app.exec();
    ReleaseLoginWindow();
    ReleaseSession();
    return rc;
}
