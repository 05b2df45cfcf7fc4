/*
 * Routes message and input boxes through one replaceable service. MsgBox() and InputBoxEx() fill a
 * PromptRequest and pass it to Prompts(), which picks the installed service or a fallback that
 * prints to stderr. ScriptedPrompts answers from a queue instead, checking each request against
 * the entry at its front. The button helpers are shared, so the fallback and the script agree on
 * which buttons a style offers.
 */
#include "platform/Prompt.h"
#include "platform/App.h"
#include "platform/HelpService.h"
#include "platform/Paths.h"

#include <cstdio>

namespace vb {

QList<int> MsgBoxButtons(int style)
{
    // The low three bits select the button set; the other style bits do not matter here. The order
    // of each list counts, because MsgBoxDefaultButton() picks by position.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MsgBoxDefaultButton(int style)
{
    const QList<int> buttons = MsgBoxButtons(style);
    int index = 0;
    if (style & vbDefaultButton3)
        index = 2;
    else if (style & vbDefaultButton2)
        index = 1;
    // A position the box does not have falls back to the first button: asking for the third on a
    // Yes/No box gives Yes.
    return buttons.value(index, buttons.first());
}

} // namespace vb

namespace platform {

namespace {

// Answers at once without waiting for anyone. A message box gets its default button, and an input
// box counts as cancelled because accepted is false.
class StderrPrompts : public PromptService {
public:
    PromptReply ask(const PromptRequest& request) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(request.title), qPrintable(request.text));
        PromptReply r;
        r.button = vb::MsgBoxDefaultButton(request.style);
        r.text = request.defaultText;
        r.accepted = false;
        return r;
    }
};

PromptService* g_service = nullptr;

} // namespace

PromptService& Prompts()
{
    static StderrPrompts fallback;
    return g_service ? *g_service : fallback;
}

// Keeps the bare pointer, so the service must outlive its use here; nullptr brings the fallback
// back.
void SetPromptService(PromptService* service) { g_service = service; }

int MsgBox(const QString& prompt, int style, const QString& title, QObject* owner)
{
    return MsgBox(prompt, style, title, QString(), 0, owner);
}

int MsgBox(const QString& prompt, int style, const QString& title, const QString& helpFile, int helpContext, QObject* owner)
{
    PromptRequest r;
    r.kind = PromptRequest::Message;
    r.text = prompt;
    r.title = title.isEmpty() ? vb::App::Title() : title;
    r.style = style;
    r.helpFile = helpFile;
    r.helpContext = helpContext;
    r.owner = owner;
    return Prompts().ask(r).button;
}

void ShowMessageBoxHelp(const PromptRequest& request)
{
    HelpService* viewer = Help();
    if (!viewer || request.helpFile.isEmpty())
        return;
    HelpRequest h;
    h.command = HelpRequest::HelpContext;
    const QString found = FindPathNoCase(request.helpFile);
    // When no file matches, the viewer still gets the converted path and can deal with the absence
    // itself.
    h.book = found.isEmpty() ? ToLocalPath(request.helpFile) : found;
    h.contextId = request.helpContext;
    viewer->show(h);
}

// Returns nullopt for a cancelled box, which keeps it apart from an empty text that was accepted.
std::optional<QString> InputBoxEx(const QString& prompt, const QString& title, const QString& defaultText, QObject* owner)
{
    PromptRequest r;
    r.kind = PromptRequest::Input;
    r.text = prompt;
    r.title = title.isEmpty() ? vb::App::Title() : title;
    r.defaultText = defaultText;
    r.owner = owner;
    const PromptReply reply = Prompts().ask(r);
    if (!reply.accepted)
        return std::nullopt;
    return reply.text;
}

// Cancelling and accepting an empty text look the same here; callers that must tell them apart
// need InputBoxEx().
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QObject* owner)
{
    return InputBoxEx(prompt, title, defaultText, owner).value_or(QString());
}

// Busy state lasts as long as the object, so it also ends when an exception leaves the scope. The
// service is looked up again at the end.
Hourglass::Hourglass() { Prompts().setBusy(true); }
Hourglass::~Hourglass() { Prompts().setBusy(false); }

// ---- ScriptedPrompts ---------------------------------------------------------

ScriptedPrompts& ScriptedPrompts::answer(int button, const QString& mustContain)
{
    Expectation e;
    e.kind = PromptRequest::Message;
    e.reply.button = button;
    e.reply.accepted = true;
    e.mustContain = mustContain;
    m_queue.push_back(e);
    return *this;
}

// Queues a press of Help, which does not close the box, so another entry must follow to answer the
// same box.
ScriptedPrompts& ScriptedPrompts::pressHelp(const QString& mustContain)
{
    Expectation e;
    e.kind = PromptRequest::Message;
    e.help = true;
    e.mustContain = mustContain;
    m_queue.push_back(e);
    return *this;
}

// Passing nullopt scripts a cancelled input box.
ScriptedPrompts& ScriptedPrompts::input(std::optional<QString> text, const QString& mustContain)
{
    Expectation e;
    e.kind = PromptRequest::Input;
    e.reply.accepted = text.has_value();
    e.reply.text = text.value_or(QString());
    e.reply.button = text ? vb::vbOK : vb::vbCancel;
    e.mustContain = mustContain;
    m_queue.push_back(e);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::reply(PromptRequest::Kind kind, PromptReply reply, const QString& mustContain)
{
    Expectation e;
    e.kind = kind;
    e.reply = std::move(reply);
    e.mustContain = mustContain;
    m_queue.push_back(e);
    return *this;
}

PromptReply ScriptedPrompts::ask(const PromptRequest& request)
{
    m_shown << request;
    // Reports the mismatch if a handler is set, then answers with the default button so that the
    // calling code can go on.
    auto fail = [&](const QString& why) {
        if (onUnexpected)
            onUnexpected(why);
        PromptReply r;
        r.button = vb::MsgBoxDefaultButton(request.style);
        return r;
    };
    if (m_queue.empty())
        return fail(QStringLiteral("unexpected prompt: ") + request.text);
    Expectation e = m_queue.front();
    // The entry is used up even if a check below fails, so one mismatch does not hold back the
    // answers for later prompts.
    m_queue.pop_front();
    if (e.kind != request.kind)
        return fail(QStringLiteral("prompt of another kind than queued: ") + request.text);
    if (!e.mustContain.isEmpty() && !request.text.contains(e.mustContain))
        return fail(QStringLiteral("prompt \"") + request.text + QStringLiteral("\" lacks \"") + e.mustContain + u'"');
    if (e.help) {
        if (!(request.style & vb::vbMsgBoxHelpButton))
            return fail(QStringLiteral("Help pressed on a box without a Help button: ") + request.text);
        m_help << HelpAsked{request.helpFile, request.helpContext};
        ShowMessageBoxHelp(request);
        // The box is still open: the next answer is its own.
        m_shown.removeLast();
        return ask(request);
    }
    // Catches a script that presses a button the box lacks, such as Cancel on a Yes/No box.
    if (request.kind == PromptRequest::Message && !vb::MsgBoxButtons(request.style).contains(e.reply.button))
        return fail(QStringLiteral("queued button is not offered by: ") + request.text);
    return e.reply;
}

// Counts instead of storing a flag, so nested Hourglass objects work; matching pairs bring it back
// to its starting value.
void ScriptedPrompts::setBusy(bool busy) { m_busy += busy ? 1 : -1; }

QStringList ScriptedPrompts::shownTexts() const
{
    QStringList out;
    for (const PromptRequest& r : m_shown)
        out << r.text;
    return out;
}

// The busy count and the onUnexpected handler are kept.
void ScriptedPrompts::clear()
{
    m_queue.clear();
    m_shown.clear();
    m_help.clear();
}

} // namespace platform
