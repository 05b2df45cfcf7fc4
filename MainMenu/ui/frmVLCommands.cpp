// The editor window's own commands: printing, export to an exchange file, the
// outside programs, web pages, the activation toggle and Try The Test.
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/WindowMakers.h"
#include "platform/ui/TreeView.h"
#include "MainMenu/ui/frmTreeview.h"
#include "MainMenu/ui/frmVL.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "common/modVLTestsExchange.h"
#include "common/ui/frmTestPreview.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/DdeLabel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace {

// Runs the commands of the editor window that leave the editor control, working on the shared
// current test, class and user rather than on parameters. Whether the saveTest tool is enabled
// serves as the sign of unsaved changes: printing, export and rescoring then offer to save through
// askToSave, while Try The Test refuses to go on. Printing and export read the test from the
// database by its ID, so the save has to come first. Programs and web pages go through the
// replaceable starters of frmTreeview, and rescoring and media import are handed to panels found
// through the main window's tree.
const QString kLf = QStringLiteral("\n");

// Gives the preview and the export their cache session, or a default one when the program session
// has no common part, so callers need no null check.
modCache::CacheSession cacheSession()
{
    if (VLCommonSession* common = Session().common())
        return modCache::CacheSession::of(*common);
    return {};
}

} // namespace

// Returns a reference to one static value, so an assignment through it holds for the next run of
// runTryTest, which uses it both for the links and for the wait after starting the program.
int& frmVL::ddeTimeoutMs()
{
    static int ms = 5000;
    return ms;
}

// ---- printing -------------------------------------------------------------------------------------------------

bool frmVL::saveBeforePrint()
{
    // No question is asked only when nothing is unsaved and the test has an ID above 0. A new test
    // with ID 0 gets the question even with saveTest disabled, because PrintTest finds the test by
    // ID.
    if (!toolEnabled(QStringLiteral("saveTest")) && CurrentTest().ID > 0)
        return true;
    return askToSave(QStringLiteral("The ") + VTSVL_VL1->getTypeString() +
                     QStringLiteral(" needs to be saved in order to print all the current questions."));
}

// A No and a failed SaveTest both give false, so callers just stop and cannot tell the two apart.
bool frmVL::askToSave(const QString& why)
{
    const int answer = platform::MsgBox(why + kLf + kLf + QStringLiteral("Save Now?"), vb::vbQuestion | vb::vbYesNo);
    return answer == vb::vbYes && VTSVL_VL1->SaveTest();
}

void frmVL::printOut(int mode)
{
    frmTestPreview preview(*Session().vldb(), this);
    preview.setCacheSession(cacheSession());
    bool ok = false;
    {
        // The inner block ends the hourglass before the modal preview opens; otherwise the busy
        // cursor would stay while the user reads it.
        platform::Hourglass busy;
        ok = preview.PrintTest(CurrentTest().ID, CurrentClass().ID, mode);
    }
    if (ok)
        frmTestPreview::modalShow()(preview);
}

void frmVL::printQuestionsAndKey()
{
    // Carries the test number from the question preview to the key, so that the key is made with
    // the number of the questions just shown. It stays 0 when the first PrintTest fails, and the
    // key is still attempted.
    int16_t number = 0;
    {
        frmTestPreview preview(*Session().vldb(), this);
        preview.setCacheSession(cacheSession());
        if (preview.PrintTest(CurrentTest().ID, CurrentClass().ID, 1)) {
            number = preview.getTestNumber();
            frmTestPreview::modalShow()(preview);
        }
    }
    frmTestPreview key(*Session().vldb(), this);
    key.setCacheSession(cacheSession());
    key.setTestNumber(number);
    if (key.PrintTest(CurrentTest().ID, CurrentClass().ID, 2))
        frmTestPreview::modalShow()(key);
}

// ---- export ----------------------------------------------------------------------------------------------------

void frmVL::exportTestFile()
{
    if (toolEnabled(QStringLiteral("saveTest")) && !askToSave(QStringLiteral("The test needs to be saved in order to export it.")))
        return;
    CommonDialog1->setDialogTitle(QStringLiteral("Export File Name"));
    CommonDialog1->setFilter(QStringLiteral("Veltora (*.mdb)|*.mdb"));
    // With this set, cancelling arrives as a VLError, which the catch below turns into a quiet
    // return. A false result from ShowSave ends the export the same way.
    CommonDialog1->setCancelError(true);
    // The save dialog asks before an existing file is replaced.
    CommonDialog1->setFlags(CommonDialog1->Flags() | platform::ui::cdlOFNOverwritePrompt);
    CommonDialog1->setFileName(CurrentTest().Name);
    try {
        if (!CommonDialog1->ShowSave())
            return;
    } catch (const vb::VLError&) {
        return;   // cancelled
    }
    const QString file = CommonDialog1->FileName();
    platform::Hourglass busy;
    try {
        if (modVLTests::ExportTestFile(*Session().vldb(), cacheSession(), file, CurrentTest().ID, CurrentClass().ID, this))
            platform::MsgBox(QStringLiteral("The ") + VTSVL_VL1->getTypeString() + QStringLiteral(" has been exported to ") + file,
                             vb::vbInformation);
    } catch (...) {
        // errors of the export have been reported by it
    }
}

// ---- programs and web pages ---------------------------------------------------------------------------------

void frmVL::startProgram(const QString& settingName)
{
    // A missing setting or a bare name such as "calc.exe" ends the command without a message. The
    // whole value is taken as the program's path, with no arguments split off.
    const QString program = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), settingName).toString();
    // Only an absolute command from the machine's settings is started.
    if (program.isEmpty() || !QFileInfo(program).isAbsolute())
        return;
    if (!frmTreeview::programStarter()(program, {}))
        platform::MsgBox(QStringLiteral("The program ") + program + QStringLiteral(" could not be started."), vb::vbInformation);
}

void frmVL::startEquationEditor()
{
    platform::Hourglass busy;
    const QString path = frmTreeview::programPath(QStringLiteral("equation.exe"));
    if (!QFileInfo(path).isFile() || !frmTreeview::programStarter()(path, {}))
        platform::MsgBox(QStringLiteral("Unable to launch the equation editor plugin.") + kLf + kLf +
                             QStringLiteral("Please contact Halvern & Company to obtain the equation editor plugin.") + kLf + kLf +
                             QStringLiteral("Also, feel free to use the equation editor that comes with Microsoft Word."),
                         vb::vbInformation);
}

void frmVL::openWebPage(const QString& page)
{
    QString url = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebSite")).toString();
    if (url.isEmpty())
        url = QStringLiteral("https://www.veltora.example/");
    // Adds a slash only when the site address lacks one, so the setting works with or without it.
    // An empty page opens the site itself.
    if (!page.isEmpty())
        url = (url.endsWith(u'/') ? url : url + u'/') + page;
    // QUrl gives the scheme in lower case, so "HTTPS" in the setting passes too. An address with
    // no scheme or another one is dropped without a message.
    const QUrl u(url);
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))
        return;
    if (!frmTreeview::urlOpener()(url))
        platform::MsgBox(QStringLiteral("No web browser could be started. Please open this address in a browser:") + kLf + kLf + url,
                         vb::vbInformation);
}

// ---- activation ------------------------------------------------------------------------------------------------

void frmVL::toggleActivation()
{
    // Holds the state before the click. Only switching on is checked: with the tool unchecked and
    // findMissingInfo returning 2, the message appears and nothing changes; with 0, the tool is
    // checked and TestingPermitted becomes true. Switching off skips the check.
    const bool on = toolChecked(QStringLiteral("activeTest"));
    if (!on && VTSVL_VL1->findMissingInfo(false) != 0) {
        platform::MsgBox(QStringLiteral("This ") + VTSVL_VL1->getTypeString() + QStringLiteral(" is incomplete and cannot be activated."),
                         vb::vbOKOnly);
        return;
    }
    setToolChecked(QStringLiteral("activeTest"), !on);
    CurrentTest().TestingPermitted = !on;
    // The new state is so far only in CurrentTest(); this marks the test as changed, since
    // SaveTest is not called here.
    VTSVL_VL1->setSave(true);
}

// ---- Try The Test -----------------------------------------------------------------------------------------------

void frmVL::runTryTest()
{
    if (toolEnabled(QStringLiteral("saveTest"))) {
        platform::MsgBox(QStringLiteral("You must save the ") + VTSVL_VL1->getTypeString() + u'.', vb::vbInformation);
        return;
    }
    int notOpen = 0, timeouts = 0;
    bool started = false;
    // The next step still to be done. It advances only after a step succeeds, so a retry resumes
    // at the one that failed: if Label2 gets no answer at step 3, the request on Label1 is not
    // repeated.
    int step = 1;
    // User name, password and test ID, one per line in this order. Built once, so each retry sends
    // the same command.
    const QString command = CurrentUser().Username + kLf + CurrentUser().Password + kLf + QString::number(CurrentTest().ID);
    Label1->setLinkTimeout(ddeTimeoutMs());
    Label2->setLinkTimeout(ddeTimeoutMs());
    auto finalMessage = [](const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error ocurred while communicating with the Rizode. If the Rizode is running, close it, "
                                        "and then attempt this operation again.") +
                             kLf + u'#' + QString::number(e.Number()) + QStringLiteral(": ") + e.Description(),
                         vb::vbCritical);
    };
    for (;;) {
        try {
            if (step == 1) {
                Label1->setLinkMode(2);
                step = 2;
            }
            if (step == 2) {
                Label1->LinkRequest();
                step = 3;
            }
            if (step == 3) {
                Label2->setLinkTopic(QStringLiteral("RIZODE|frmDDE"));
                Label2->setLinkMode(2);
                step = 4;
            }
            // Has no step test because each pass that gets here needs it. At step 4 a retry
            // repeats this line alone, and success is the way out of the loop without an error.
            Label2->LinkExecute(command);
            return;
        } catch (const vb::VLError& e) {
            switch (e.Number()) {
            case platform::dde::kNoAnswer: {
                // The program is started at most once per run; no answer after that ends with the
                // final message instead of a second copy.
                if (started) {
                    finalMessage(e);
                    return;
                }
                const QString rizode = frmTreeview::programPath(QStringLiteral("RIZODE.EXE"));
                if (!QFileInfo(rizode).isFile()) {
                    platform::MsgBox(QStringLiteral("The Veltora may not have been installed correctly. The Rizode cannot be started"),
                                     vb::vbOKOnly);
                    return;
                }
                if (!frmTreeview::programStarter()(rizode, {})) {
                    platform::MsgBox(QStringLiteral("Could not start the Rizode. Try starting it manually"), vb::vbOKOnly,
                                     QStringLiteral("Warning"));
                    return;
                }
                started = true;
                // The started program needs a moment to offer its conversation.
                const QString path = platform::dde::socketPath(QStringLiteral("RIZODE"), QStringLiteral("frmDDE"));
                // Waits at least a second even when tests set a shorter timeout: 50 gives 1000 ms,
                // the default gives 5000. The loop ends early once the path for the same program
                // and topic as Label2 exists. When time runs out the link is still tried once
                // more.
                QDeadlineTimer wait(qMax(ddeTimeoutMs(), 1000));
                while (!QFileInfo::exists(path) && !wait.hasExpired()) {
                    // Keeps the window painting and responding during the wait; the short sleep
                    // keeps the loop from using a full processor core.
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                    QThread::msleep(20);
                }
                break;
            }
            case platform::dde::kNotOpen:
                // The count runs over the whole command. The first five failures show their
                // description and start again from step 1; the sixth ends without a message.
                if (++notOpen > 5)
                    return;
                platform::MsgBox(e.Description(), vb::vbOKOnly);
                step = 1;
                break;
            case platform::dde::kTimeout:
                // Five timeouts are retried silently from step 1, and the sixth shows the final
                // message. This count is separate from the one for kNotOpen.
                if (++timeouts > 5) {
                    finalMessage(e);
                    return;
                }
                step = 1;
                break;
            default:
                finalMessage(e);
                return;
            }
        }
    }
}

// ---- commands that reach the main window's panels and the dialogs of other windows ------------

namespace {

// Null when no main window is open, so callers test it before asking for a panel.
VTSVL_TREEVIEW* mainTree()
{
    frmTreeview* main = frmTreeview::current();
    return main ? main->uctreeview : nullptr;
}

} // namespace

// Takes a snapshot: a dialog registered or a main window opened later changes the tools only when
// this runs again. testProperties and activationDates depend on the same dialog.
void frmVL::applyTargetAvailability()
{
    const WindowMakers::Dialogs& windows = WindowMakers::dialogs();
    setToolAvailable(QStringLiteral("testProperties"), bool(windows.testProperties));
    setToolAvailable(QStringLiteral("activationDates"), bool(windows.testProperties));
    setToolAvailable(QStringLiteral("impQB"), bool(windows.importFromBank));
    // Rescoring and the media import are the main window's panels' work.
    VTSVL_TREEVIEW* tree = mainTree();
    setToolAvailable(QStringLiteral("testRescore"), tree && WindowMakers::TestNodePanel::of(tree->GetControl(QStringLiteral("ucTest"))));
    setToolAvailable(QStringLiteral("impMedia"), tree && WindowMakers::MediaNodePanel::of(tree->GetControl(QStringLiteral("ucMedia"))));
}

void frmVL::rescoreTest()
{
    if (toolEnabled(QStringLiteral("saveTest")) && !askToSave(QStringLiteral("The test needs to be saved in order to rescore it.")))
        return;
    // Without a main window or its test panel nothing happens, the same condition under which
    // applyTargetAvailability disables the tool.
    if (VTSVL_TREEVIEW* tree = mainTree())
        if (WindowMakers::TestNodePanel* panel = WindowMakers::TestNodePanel::of(tree->GetControl(QStringLiteral("ucTest"))))
            panel->testRescore(CurrentTest().ID, CurrentTest().Name);
}

void frmVL::importMedia()
{
    VTSVL_TREEVIEW* tree = mainTree();
    // The tree is tested first, so no file dialog opens when there is no panel to take the files.
    if (!tree || !ImportExport::ChooseMediaFiles(*CommonDialog1))
        return;
    // The files go to the top of the media library, shown in the main window (its node "Media").
    try {
        if (platform::ui::Node* library = tree->tvwDB()->Nodes().Find(QStringLiteral("Media"))) {
            library->EnsureVisible();
            tree->tvwDB()->setSelectedItem(library);
            // Calls the click handler directly, so the main window reacts as to a user's click on
            // the node before the panel is asked to import. If the node is not found, the import
            // is still tried.
            tree->tvwDB_NodeClick(library);
        }
        if (WindowMakers::MediaNodePanel* media = WindowMakers::MediaNodePanel::of(tree->GetControl(QStringLiteral("ucMedia"))))
            media->importMediaFile(CommonDialog1->FileName());
    } catch (const vb::VLError&) {
        // the import reports its own failures
    } catch (const std::exception&) {
    }
}
