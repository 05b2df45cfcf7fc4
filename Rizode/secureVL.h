#pragma once
// Secure testing mode inside the program: one application-wide key filter with
// the rules of the three keyboard hooks, and the per-user task-manager policy
// value where its key exists. A Linux desktop cannot be locked from a program;
// this deters, the backdrop window and the keyboard grab do the rest.
#include <Qt>
#include <functional>

namespace rizode::secureVL {

enum class Hook { Keyboard, PrintScreen, Clipboard };

// Whether that hook swallows a key press with these modifiers. The Rizode's own
// accelerators (Alt with an arrow key) pass every hook.
bool Swallows(Hook hook, int key, Qt::KeyboardModifiers modifiers);

// Idempotent: entering twice changes nothing more; leaving undoes only what
// entering and the two optional hooks changed (the policy value as it was).
void EnterSecureMode();
void LeaveSecureMode();
void HookPrintScreen();
void HookClipboardKeys();
bool IsKeyHookSet();
bool IsPrintScreenHookSet();
bool IsClipboardHookSet();
// True once the mode was left (LockWindowStyle then does nothing).
bool secureModeEnded();
void setSecureModeEnded(bool ended);

// The policy value's key and name in the per-user hive.
extern const char* const kPolicyKey;
extern const char* const kPolicyValue;

// Called with true when the mode is entered and false when it is left, so the
// window library can grab and release the keyboard.
void setKeyboardGrab(std::function<void(bool)> grab);

} // namespace rizode::secureVL
