#pragma once
// The Rizode's form manager: one instance of each of its five main windows for
// the whole run, reached only through Session().tforms(). Also the modal runner
// the windows show their dialogs with (tests answer the dialogs through it).
#include "Rizode/CSession.h"
#include "Rizode/ui/frmMedia.h"
#include "Rizode/ui/frmQuestions.h"
#include "Rizode/ui/frmSummary.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class RTFBuilder;
namespace platform::ui {
class TabStrip;
}

namespace rizode {

class frmLogin;
class frmMain;

class RizodeFormManager : public FormManager {
public:
    RizodeFormManager();
    ~RizodeFormManager() override;
    void ShowLogin() override;

    frmMain* MainForm() const { return m_main; }
    frmLogin* LoginForm() const { return m_login; }
    frmQuestions* QuestionsForm() const { return m_questions; }
    frmSummary* SummaryForm() const { return m_summary; }
    frmMedia* MediaForm() const { return m_media; }

private:
    frmLogin* m_login;
    frmSummary* m_summary;
    frmQuestions* m_questions;
    frmMain* m_main;
    frmMedia* m_media;
    std::array<QPointer<QWidget>, 6> m_forms;
};

// Makes the print window the messages' study-guide service (one window, kept for
// the guide's text until the next guide or the end).
void InstallStudyGuidePrinter();
void ReleaseStudyGuidePrinter();
// Prints the study guide the service prepared last (nothing when none was).
void DirectPrintStudyGuide(bool showPrinter);

// The session's form manager (raises 91 when there is none).
RizodeFormManager& Forms();

// Shows a dialog modally and answers its result; tests replace it.
std::function<int(QDialog&)>& DialogRunner();
int RunDialog(QDialog& dialog);

// Every orderly end of the program: the session's lock dropped, secure mode left,
// every window closed and the event loop ended; the session is released when the
// run ends (never inside a window's own handler).
void shutDown();

// The program's help file beside it (found in any letter case), and a topic of
// it by context number in the help viewer (nothing when none is installed).
QString RizodeHelpFile();
void ShowRizodeHelp(int contextId, QObject* owner);
// True once shutDown ran in this run.
bool shutDownCalled();
void resetShutDown();

} // namespace rizode
