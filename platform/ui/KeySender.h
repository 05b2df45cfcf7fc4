#pragma once
// Key strokes sent to whatever window of the desktop has the keyboard focus,
// named by the virtual-key codes the program's routines use. On X11 through the
// XTEST extension; where there is none, available() is false and callers refuse.
#include <QByteArray>
#include <memory>

namespace platform::ui {

namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Subtract = 109, Decimal = 110;  // the numeric keypad's
}

class KeySender {
public:
    virtual ~KeySender() = default;
    virtual bool available() = 0;
    // The key pressed and released; a code without a key raises 5.
    virtual void keyDown(int virtualKey) = 0;
};

// The X display's sender (DISPLAY when `display` is empty), opened when first used.
std::unique_ptr<KeySender> makeXTestKeySender(const QByteArray& display = QByteArray());

// The program's sender; tests put one that records in its place (nullptr
// restores the display's).
KeySender& Keys();
void setKeys(KeySender* sender);

} // namespace platform::ui
