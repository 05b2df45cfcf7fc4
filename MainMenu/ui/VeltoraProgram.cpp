/*
 * Registers the windows and pages, runs the start procedure, then the event loop, and releases the
 * session before handing back the exit code. The registrations come before Main, so windows opened
 * during the start already find them done. Both ways out of Run release the session.
 */
#include "MainMenu/ui/VeltoraProgram.h"
#include "MainMenu/CSession.h"
#include "MainMenu/ui/TestEligibilityPage.h"
#include "MainMenu/ui/frmExport.h"
#include "MainMenu/ui/frmImportCustomTests.h"
#include "MainMenu/ui/frmImportUsers.h"
#include "MainMenu/ui/frmLogin.h"
#include "MainMenu/ui/TestOptionPages.h"
#include "MainMenu/ui/frmSectionProperties.h"
#include "MainMenu/ui/frmSummaryEssay.h"
#include "MainMenu/ui/frmTestProperties.h"
#include "MainMenu/ui/frmVL.h"
#include "MainMenu/ui/frmWizNewTest.h"
#include "MainMenu/ui/ucEmailEditor.h"
#include "common/ui/ProgramLoop.h"
#include "common/ui/VLUserMatcher.h"

namespace VeltoraProgram {

void EndIfNoWindowOpen() { ProgramLoop::EndIfNoWindowOpen(); }

int Run(CDAC_ADO_Params* params, std::function<void()> showLogin)
{
    // An empty function also counts as not given; calling it would throw.
    if (!showLogin)
        showLogin = ShowLoginWindow;
    VLUserMatcher::RegisterForScoresFiles();
    // the tree opens tests and subjects in the editor window
    frmVL::registerWithTree();
    frmSectionProperties::registerWindows();
    frmExport::registerWindows();
    frmImportCustomTests::registerWindows();
    frmSummaryEssay::registerWindows();
    frmTestProperties::registerWindows();
    frmWizNewTest::registerWindows();
    TestEligibilityPage::registerPages();
    ucEmailEditor::registerWithScoreMessage();
    TestOptionPages::registerPages();
    frmImportUsers::registerWindows();
    // A failed start ends the program, unless an error came after a window opened.
    if (!Main(std::move(showLogin), params) && !ProgramLoop::AnyWindowShown()) {
        ReleaseSession();
        return 1;
    }
    // Also reached when Main failed but a window had been shown; the exit code is then the loop's,
    // not 1.
    const int rc = ProgramLoop::Exec();
    // The login window goes before the session, and rc is already held, so neither release can
    // change the result.
    ReleaseLoginWindow();
    ReleaseSession();
    return rc;
}

} // namespace VeltoraProgram
