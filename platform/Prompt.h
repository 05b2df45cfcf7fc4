#pragma once
// The prompt service: message boxes, input boxes, the hourglass and (added by the
// controls) file, folder and printer dialogs and popup menus. Code without windows
// asks through this interface; the program installs the dialogs of platform/ui,
// tests install ScriptedPrompts.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <optional>

namespace vb {

// MsgBox styles and results, with the values the runtime gives them.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbApplicationModal = 0, vbSystemModal = 4096, vbMsgBoxHelpButton = 16384,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The buttons a style shows, in order, and the one chosen by default.
QList<int> MsgBoxButtons(int style);
int MsgBoxDefaultButton(int style);

} // namespace vb

namespace platform {

struct PromptRequest {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Printer, PopupMenu, Custom, Color };
    Kind kind = Message;
    QString text;
    QString title;          // already defaulted to the program's title
    int style = 0;          // MsgBox style for messages
    QString helpFile;       // messages with a Help button: the topic it shows
    int helpContext = 0;
    QString defaultText;    // input boxes
    QObject* owner = nullptr;
    QVariantMap options;    // kind-specific (filters, flags, menu entries ...)
};

struct PromptReply {
    int button = 0;          // MsgBox result
    bool accepted = false;   // input and dialogs: false when cancelled
    QString text;            // input text
    QStringList files;       // file dialogs
    int index = -1;          // filter index, menu entry
    QVariantMap extra;
};

// Option keys of the dialog kinds (OpenFile, SaveFile, Folder, Printer, PopupMenu),
// shared by the controls that ask and the services that answer.
namespace PromptOption {
inline constexpr const char* Filter = "filter";            // "Description|pattern|..." as given
inline constexpr const char* FilterIndex = "filterIndex";  // 1-based
inline constexpr const char* FileName = "fileName";
inline constexpr const char* InitDir = "initDir";
inline constexpr const char* DefaultExt = "defaultExt";
inline constexpr const char* Flags = "flags";
inline constexpr const char* MultiSelect = "multiSelect";  // bool
inline constexpr const char* Items = "items";              // popup: list of maps (name, caption, enabled,
                                                           // visible, checked, separator, items)
inline constexpr const char* Menu = "menu";                // popup: the QMenu to show, when there is one
inline constexpr const char* Handled = "handled";          // reply.extra: the menu ran the command itself
inline constexpr const char* Colour = "color";             // colour dialog: 0x00BBGGRR preset (with cdlCCRGBInit) and reply.extra
} // namespace PromptOption

// The reply of a file dialog that chose these files (full paths) with a 1-based filter.
inline PromptReply FileDialogReply(const QStringList& files, int filterIndex = 1)
{
    PromptReply r;
    r.accepted = !files.isEmpty();
    r.files = files;
    r.index = filterIndex;
    return r;
}
// The reply of a popup menu on which the entry of that name was chosen (empty: none).
inline PromptReply PopupMenuReply(const QString& entryName)
{
    PromptReply r;
    r.accepted = !entryName.isEmpty();
    r.text = entryName;
    return r;
}
// A cancelled dialog.
inline PromptReply CancelReply() { return PromptReply{}; }

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual PromptReply ask(const PromptRequest& request) = 0;
    // The hourglass: nested calls count.
    virtual void setBusy(bool busy) { (void)busy; }
};

// The installed service; without one, prompts are written to standard error
// and answered with their default.
PromptService& Prompts();
void SetPromptService(PromptService* service);   // not owned; nullptr restores the default

// MsgBox with the program's title when none is given; returns the button chosen.
int MsgBox(const QString& prompt, int style = vb::vbOKOnly, const QString& title = QString(), QObject* owner = nullptr);
// The same with the help file and topic that the box's Help button shows; Help
// leaves the box open and is never an answer.
int MsgBox(const QString& prompt, int style, const QString& title, const QString& helpFile, int helpContext,
           QObject* owner = nullptr);
// What a message box's Help button does: the topic in the help viewer (nothing
// when no viewer is installed).
void ShowMessageBoxHelp(const PromptRequest& request);
// InputBox: the text typed, or the empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 QObject* owner = nullptr);
// Same, telling a cancel apart from an empty answer.
std::optional<QString> InputBoxEx(const QString& prompt, const QString& title = QString(),
                                  const QString& defaultText = QString(), QObject* owner = nullptr);

// Screen.MousePointer = vbHourglass for the life of the object.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Answers queued prompts in order and records every prompt shown. A prompt with
// nothing queued for it, or of another kind than the one queued, is reported
// through onUnexpected (tests make that a failure) and answered with its default.
class ScriptedPrompts : public PromptService {
public:
    struct Expectation {
        PromptRequest::Kind kind = PromptRequest::Message;
        PromptReply reply;
        QString mustContain;   // when set, the prompt's text must contain it
        bool help = false;     // press Help, then go on with the next expectation
    };
    // The help topics asked for by pressing Help.
    struct HelpAsked {
        QString file;
        int context = 0;
    };

    // Queue the answer to the next message box.
    ScriptedPrompts& answer(int button, const QString& mustContain = QString());
    // Queue a press of the Help button of the next message box; the box stays open
    // and takes the next queued answer.
    ScriptedPrompts& pressHelp(const QString& mustContain = QString());
    // Queue the answer to the next input box (nullopt: cancel).
    ScriptedPrompts& input(std::optional<QString> text, const QString& mustContain = QString());
    // Queue any reply for a prompt of the given kind.
    ScriptedPrompts& reply(PromptRequest::Kind kind, PromptReply reply, const QString& mustContain = QString());

    PromptReply ask(const PromptRequest& request) override;
    void setBusy(bool busy) override;

    const QList<PromptRequest>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    const QList<HelpAsked>& helpAsked() const { return m_help; }
    int pending() const { return int(m_queue.size()); }
    int busyDepth() const { return m_busy; }
    void clear();

    std::function<void(const QString&)> onUnexpected;

private:
    std::deque<Expectation> m_queue;
    QList<PromptRequest> m_shown;
    QList<HelpAsked> m_help;
    int m_busy = 0;
};

} // namespace platform
