#include "platform/ui/KeySender.h"
#include "platform/VLError.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform::ui {

namespace {

class XTestKeySender : public KeySender {
public:
    explicit XTestKeySender(QByteArray display) : m_name(std::move(display)) {}
    ~XTestKeySender() override
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }

    bool available() override { return open(); }

    void keyDown(int virtualKey) override
    {
        if (!open())
            vb::Raise(5, QStringLiteral("KeySender"), QStringLiteral("No display takes key strokes here."));
        const KeyCode code = keyCodeOf(virtualKey);
        if (code == 0)
            vb::Raise(5, QStringLiteral("KeySender"), QStringLiteral("Invalid procedure call or argument"));
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XSync(m_dpy, False);
    }

private:
    bool open()
    {
        if (m_dpy)
            return true;
        if (m_tried)
            return false;
        m_tried = true;
        m_dpy = XOpenDisplay(m_name.isEmpty() ? nullptr : m_name.constData());
        int event = 0, error = 0, major = 0, minor = 0;
        if (m_dpy && !XTestQueryExtension(m_dpy, &event, &error, &major, &minor)) {
            XCloseDisplay(m_dpy);
            m_dpy = nullptr;
        }
        return m_dpy != nullptr;
    }

    // The key that gives the symbol without a modifier, 0 when none does.
    KeyCode plainKey(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        return code && XkbKeycodeToKeysym(m_dpy, code, 0, 0) == sym ? code : 0;
    }

    KeyCode keyCodeOf(int vk)
    {
        KeySym sym = NoSymbol;
        if (vk >= '0' && vk <= '9')
            sym = XK_0 + KeySym(vk - '0');
        else if (vk >= 'A' && vk <= 'Z')
            sym = XK_a + KeySym(vk - 'A');
        else {
            switch (vk) {
            case vk::Back: sym = XK_BackSpace; break;
            case vk::Tab: sym = XK_Tab; break;
            case vk::Return: sym = XK_Return; break;
            case vk::Escape: sym = XK_Escape; break;
            case vk::Space: sym = XK_space; break;
            case vk::Left: sym = XK_Left; break;
            case vk::Up: sym = XK_Up; break;
            case vk::Right: sym = XK_Right; break;
            case vk::Down: sym = XK_Down; break;
            case vk::Subtract: sym = XK_KP_Subtract; break;
            case vk::Decimal: {
                // The keypad gives its point only with Num Lock on: the point key
                // then types the same character.
                const KeyCode kp = plainKey(XK_KP_Decimal);
                return kp ? kp : plainKey(XK_period);
            }
            default: break;
            }
        }
        return sym == NoSymbol ? 0 : plainKey(sym);
    }

    QByteArray m_name;
    Display* m_dpy = nullptr;
    bool m_tried = false;
};

std::unique_ptr<KeySender>& displaySender()
{
    static std::unique_ptr<KeySender> sender;
    return sender;
}

KeySender*& replacement()
{
    static KeySender* sender = nullptr;
    return sender;
}

} // namespace

std::unique_ptr<KeySender> makeXTestKeySender(const QByteArray& display)
{
    return std::make_unique<XTestKeySender>(display);
}

KeySender& Keys()
{
    if (replacement())
        return *replacement();
    auto& own = displaySender();
    if (!own)
        own = makeXTestKeySender();
    return *own;
}

void setKeys(KeySender* sender) { replacement() = sender; }

} // namespace platform::ui
