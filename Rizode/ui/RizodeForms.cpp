#include "Rizode/ui/RizodeForms.h"
#include "Rizode/modMessage.h"
#include "Rizode/secureVL.h"
#include "common/ui/frmTestPreview.h"
#include "platform/rtf/RichTextModel.h"
#include "Rizode/ui/frmLogin.h"
#include "Rizode/ui/frmMain.h"
#include "common/HTMLHelp.h"
#include "platform/HelpService.h"
#include "platform/Paths.h"
#include "platform/VLError.h"
#include "platform/ui/Tabs.h"

#include <QApplication>
#include <QTimer>

namespace rizode {

RizodeFormManager::RizodeFormManager()
{
    m_login = new frmLogin();
    m_summary = new frmSummary();
    m_questions = new frmQuestions();
    m_main = new frmMain();
    m_media = new frmMedia();
    m_forms = {m_login, m_summary, m_questions, m_main, m_media, nullptr};
}

RizodeFormManager::~RizodeFormManager()
{
    m_login = nullptr;
    m_summary = nullptr;
    m_questions = nullptr;
    m_main = nullptr;
    m_media = nullptr;
    for (auto& slot : m_forms) {
        delete slot.data();
        slot = nullptr;
    }
}

void RizodeFormManager::ShowLogin() { m_login->showLogin(); }

namespace {
std::unique_ptr<frmTestPreview>& previewWindow()
{
    static std::unique_ptr<frmTestPreview> w;
    return w;
}
} // namespace

void InstallStudyGuidePrinter()
{
    modMessage::StudyGuide().prepare = [](int32_t suID, int mode, bool onlyMissed, bool onlyWithComment) {
        previewWindow() = std::make_unique<frmTestPreview>(*Session().vldb());
        return previewWindow()->PrintStudyGuide(suID, mode, onlyMissed, onlyWithComment);
    };
    modMessage::StudyGuide().rtf = [] { return previewWindow() ? previewWindow()->output().TextRTF() : QString(); };
}

void ReleaseStudyGuidePrinter()
{
    modMessage::StudyGuide() = {};
    previewWindow().reset();
}

void DirectPrintStudyGuide(bool showPrinter)
{
    if (previewWindow())
        previewWindow()->DirectPrint(showPrinter);
}

RizodeFormManager& Forms()
{
    auto* forms = dynamic_cast<RizodeFormManager*>(Session().tforms());
    if (!forms)
        vb::RaiseRuntime(91);
    return *forms;
}

std::function<int(QDialog&)>& DialogRunner()
{
    static std::function<int(QDialog&)> runner = [](QDialog& d) { return d.exec(); };
    return runner;
}

int RunDialog(QDialog& dialog) { return DialogRunner()(dialog); }

namespace {
bool g_shutDown = false;
}

QString RizodeHelpFile()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/RIZODE.HLP");
    const QString found = platform::FindPathNoCase(path);
    return found.isEmpty() ? path : found;
}

void ShowRizodeHelp(int contextId, QObject* owner)
{
    // The program's help is a WinHelp book, which the HTML help object refuses.
    if (platform::HelpService* viewer = platform::Help()) {
        platform::HelpRequest h;
        h.command = platform::HelpRequest::HelpContext;
        h.book = RizodeHelpFile();
        h.contextId = contextId;
        h.owner = owner;
        viewer->show(h);
    }
}

void shutDown()
{
    g_shutDown = true;
    if (HasSession()) {
        CSession& s = Session();
        try {
            if (s.curLock())
                s.curLock()->DropLock();
        } catch (const std::exception&) {
            // the end goes on; a lock row left behind is offered for deletion at the next log-in
        }
    }
    secureVL::LeaveSecureMode();
    AppHelp().HHClose();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool shutDownCalled() { return g_shutDown; }
void resetShutDown() { g_shutDown = false; }

} // namespace rizode
