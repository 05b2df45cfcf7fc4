/*
 * Takes the program from the single-copy check to the release of its session. Run puts fresh
 * values into Program(), starts the session, lets StartWindows choose between the main window and
 * the login, and then stays in the event loop. When the loop ends, the windows are deleted first
 * and the session last, because the windows' code calls Session().
 */
#include "VLReports/ui/VLReportsProgram.h"
#include "VLReports/modMain.h"
#include "VLReports/ui/frmLogin.h"
#include "VLReports/ui/frmReportProperties.h"
#include "VLReports/ui/frmVLReports.h"
#include "common/HTMLHelp.h"
#include "common/modErrors.h"
#include "common/ui/ProgramLoop.h"
#include "platform/VLError.h"
#include "platform/report/ui/ReportWindows.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

using namespace vlreports;

namespace VLReportsProgram {

void EndIfNoWindowOpen() { ProgramLoop::EndIfNoWindowOpen(); }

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
        // The window was never shown, so no close will trigger WA_DeleteOnClose; it has to be
        // deleted by hand.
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
    // The size test comes first, so TakeHandoff runs for exactly two words. A main window that
    // fails to load gives nullptr here, and no login window opens in its place.
    if (words.size() == 2 && TakeHandoff(words) == Handoff::LoggedIn)
        return OpenMainWindow();
    auto* login = new frmLogin();
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return login;
}

int Run(const QStringList& arguments, CDAC_ADO_Params* params)
{
    // Held until Run returns, so a second copy is kept out while the windows and the session are
    // taken down.
    SingleInstance one(SingleInstance::defaultName());
    if (!one.acquired())
        return 0;   // another copy runs: nothing is shown
    Program() = ProgramValues();
    // reports print and preview in windows
    platform::report::InstallReportWindows();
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
    rc = ProgramLoop::Exec();
    // A window takes its own menus with it: the list is read before anything goes.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmVLReports*>(w) || qobject_cast<frmLogin*>(w))
            windows << w;
    // A window destroyed along with an earlier one leaves its QPointer null, and deleting null
    // does nothing.
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    ReleaseSession();
    return rc;
}

} // namespace VLReportsProgram
