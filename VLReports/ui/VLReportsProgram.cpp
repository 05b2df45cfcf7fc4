#include "VLReports/ui/VLReportsProgram.h"
#include "VLReports/modMain.h"
#include "VLReports/ui/frmLogin.h"
#include "VLReports/ui/frmReportProperties.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/HTMLHelp.h"
#include "common/modErrors.h"
#include "platform/VLError.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

using namespace vlreports;

namespace VLReportsProgram {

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

frmVLReports* OpenMainWindow()
{
    auto* main = new frmVLReports();
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->showReportProperties = [main] {
        frmReportProperties dlg(main);
        dlg.exec();
    };
    try {
        main->Form_Load();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
        delete main;
        return nullptr;
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
        delete main;
        return nullptr;
    }
    main->show();
    return main;
}

QWidget* StartWindows(const QStringList& words)
{
    if (words.size() == 2 && TakeHandoff(words) == Handoff::LoggedIn)
        return OpenMainWindow();
    auto* login = new frmLogin();
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return login;
}

int Run(const QStringList& arguments, CDAC_ADO_Params* params)
{
    SingleInstance one(SingleInstance::defaultName());
    if (!one.acquired())
        return 0;   // another copy runs: nothing is shown
    Program() = ProgramValues();
    NewSession(params);
    AppHelp().ProgramFolder = QCoreApplication::applicationDirPath();
    AppHelp().CHMFile = QCoreApplication::applicationDirPath() + QStringLiteral("/vlreports.chm");
    const QStringList words = SplitCommandLine(JoinArguments(arguments));
    int rc = 0;
    try {
        if (!Session().StartUp()) {
            ReleaseSession();
            return 1;
        }
        QWidget* shown = StartWindows(words);
        // VTS_RUN_ONCE: start up, say which window opened for whom, and end (the run command's check).
        if (!qEnvironmentVariableIsEmpty("VTS_RUN_ONCE") && shown)
            std::printf("vlreports: %s %d\n", qPrintable(shown->objectName()), int(CurrentUserID()));
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
    if (anyWindowShown() && qEnvironmentVariableIsEmpty("VTS_RUN_ONCE")) {
        const bool quitOnLast = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(false);
        g_running = true;
        rc = QApplication::exec();
        g_running = false;
        QApplication::setQuitOnLastWindowClosed(quitOnLast);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmVLReports*>(w) || qobject_cast<frmLogin*>(w))
            delete w;
    ReleaseSession();
    return rc;
}

} // namespace VLReportsProgram
