#include "Rizode/secureVL.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <optional>

namespace rizode::secureVL {

const char* const kPolicyKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const char* const kPolicyValue = "DisabletaskMgr";

namespace {

bool isOwnAccelerator(int key, Qt::KeyboardModifiers mods)
{
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    return arrow && (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier));
}

bool isAltKey(int key) { return key == Qt::Key_Alt || key == Qt::Key_AltGr; }
bool isWindowsKey(int key) { return key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R; }

class KeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct State {
    bool keyHook = false, printHook = false, clipHook = false;
    bool ended = true;
    // The policy value before the mode was entered: engaged when entering wrote it;
    // the inner optional is empty when there was no value.
    std::optional<std::optional<QByteArray>> policyBefore;
    int policyTypeBefore = platform::REG_DWORD;
    KeyFilter* filter = nullptr;
    std::function<void(bool)> grab;
};

State& state()
{
    static State s;
    return s;
}

bool anyHook()
{
    const State& s = state();
    return s.keyHook || s.printHook || s.clipHook;
}

bool swallowsNow(int key, Qt::KeyboardModifiers mods)
{
    const State& s = state();
    return (s.keyHook && Swallows(Hook::Keyboard, key, mods)) || (s.printHook && Swallows(Hook::PrintScreen, key, mods))
        || (s.clipHook && Swallows(Hook::Clipboard, key, mods));
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (swallowsNow(k->key(), k->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void syncFilter()
{
    State& s = state();
    if (anyHook() && !s.filter && QCoreApplication::instance()) {
        s.filter = new KeyFilter;
        QCoreApplication::instance()->installEventFilter(s.filter);
    } else if (!anyHook() && s.filter) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(s.filter);
        delete s.filter;
        s.filter = nullptr;
    }
}

const QString policyKey() { return QString::fromLatin1(kPolicyKey); }
const QString policyName() { return QString::fromLatin1(kPolicyValue); }

void writePolicy()
{
    using platform::Registry;
    State& s = state();
    if (s.policyBefore || !Registry::keyExists(platform::Hive::CurrentUser, policyKey()))
        return;
    int type = 0;
    QByteArray data;
    if (Registry::queryValue(platform::Hive::CurrentUser, policyKey(), policyName(), &type, &data) == platform::ERROR_SUCCESS) {
        s.policyBefore = std::optional<QByteArray>(data);
        s.policyTypeBefore = type;
    } else {
        s.policyBefore = std::optional<QByteArray>();
    }
    if (Registry::setDword(platform::Hive::CurrentUser, policyKey(), policyName(), 1) != platform::ERROR_SUCCESS)
        s.policyBefore.reset();
}

void restorePolicy()
{
    using platform::Registry;
    State& s = state();
    if (!s.policyBefore)
        return;
    if (*s.policyBefore)
        Registry::setValue(platform::Hive::CurrentUser, policyKey(), policyName(), s.policyTypeBefore, **s.policyBefore);
    else
        Registry::deleteValue(platform::Hive::CurrentUser, policyKey(), policyName());
    s.policyBefore.reset();
}

} // namespace

bool Swallows(Hook hook, int key, Qt::KeyboardModifiers mods)
{
    if (isOwnAccelerator(key, mods))
        return false;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (hook) {
    case Hook::Keyboard:
        return alt || ctrl || (mods & Qt::MetaModifier) || isAltKey(key) || isWindowsKey(key) || key == Qt::Key_Control;
    case Hook::PrintScreen:
        return alt || ctrl || key == Qt::Key_Print || key == Qt::Key_Control;
    case Hook::Clipboard:
        return ctrl && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V);
    }
    return false;
}

void EnterSecureMode()
{
    State& s = state();
    if (s.keyHook)
        return;
    writePolicy();
    s.keyHook = true;
    syncFilter();
    if (s.grab)
        s.grab(true);
}

void LeaveSecureMode()
{
    State& s = state();
    const bool wasSecure = s.keyHook;
    s.printHook = s.clipHook = false;
    s.ended = true;
    s.keyHook = false;
    syncFilter();
    restorePolicy();
    if (wasSecure && s.grab)
        s.grab(false);
}

void HookPrintScreen()
{
    state().printHook = true;
    syncFilter();
}

void HookClipboardKeys()
{
    state().clipHook = true;
    syncFilter();
}

bool IsKeyHookSet() { return state().keyHook; }
bool IsPrintScreenHookSet() { return state().printHook; }
bool IsClipboardHookSet() { return state().clipHook; }
bool secureModeEnded() { return state().ended; }
void setSecureModeEnded(bool ended) { state().ended = ended; }
void setKeyboardGrab(std::function<void(bool)> grab) { state().grab = std::move(grab); }

} // namespace rizode::secureVL
