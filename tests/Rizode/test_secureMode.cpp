// Secure mode inside the program: the filter's rules by synthesized keys, the
// Rizode's own accelerators passing, entering and leaving twice, the per-user
// policy value with and without its key; the text input prompt.
#include "Rizode/secureVL.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/StringInputForm.h"
#include "Rizode/ui/secureWindows.h"
#include "platform/App.h"
#include "platform/Registry.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using rizode::secureVL::Hook;
namespace sv = rizode::secureVL;

// A window that counts the keys that reach it.
class KeyCounter : public QLineEdit {
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        ++presses;
        QLineEdit::keyPressEvent(e);
    }
};

class SecureMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        vts::test::resetRegistry();
        sv::LeaveSecureMode();
        w.show();
    }
    void TearDown() override { sv::LeaveSecureMode(); }
    bool reaches(int key, Qt::KeyboardModifiers mods)
    {
        const int before = w.presses;
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&w, &press);
        return w.presses > before;
    }
    QString policyKey() { return QString::fromLatin1(sv::kPolicyKey); }
    QString policyName() { return QString::fromLatin1(sv::kPolicyValue); }
    std::optional<uint32_t> policy()
    {
        int type = 0;
        QByteArray data;
        if (platform::Registry::queryValue(platform::Hive::CurrentUser, policyKey(), policyName(), &type, &data) != platform::ERROR_SUCCESS)
            return std::nullopt;
        uint32_t v = 0;
        memcpy(&v, data.constData(), std::min<qsizetype>(4, data.size()));
        return v;
    }
    KeyCounter w;
};

TEST_F(SecureMode, RulesOfTheThreeHooks)
{
    const auto A = Qt::AltModifier, C = Qt::ControlModifier, N = Qt::NoModifier, M = Qt::MetaModifier;
    struct Case {
        Hook hook;
        int key;
        Qt::KeyboardModifiers mods;
        bool swallowed;
    } cases[] = {
        {Hook::Keyboard, Qt::Key_Tab, A, true},         // Alt+Tab
        {Hook::Keyboard, Qt::Key_Escape, C, true},      // Ctrl+Esc
        {Hook::Keyboard, Qt::Key_A, C, true},
        {Hook::Keyboard, Qt::Key_Meta, N, true},        // the Windows keys
        {Hook::Keyboard, Qt::Key_Super_L, N, true},
        {Hook::Keyboard, Qt::Key_Alt, N, true},
        {Hook::Keyboard, Qt::Key_Control, N, true},
        {Hook::Keyboard, Qt::Key_D, M, true},
        {Hook::Keyboard, Qt::Key_A, N, false},
        {Hook::Keyboard, Qt::Key_7, N, false},
        {Hook::Keyboard, Qt::Key_Return, N, false},
        {Hook::Keyboard, Qt::Key_Left, N, false},
        {Hook::Keyboard, Qt::Key_Right, A, false},      // the Rizode's own Alt+arrows
        {Hook::Keyboard, Qt::Key_Down, A, false},
        {Hook::Keyboard, Qt::Key_Left, A | C, true},
        {Hook::PrintScreen, Qt::Key_Print, N, true},
        {Hook::PrintScreen, Qt::Key_F4, A, true},
        {Hook::PrintScreen, Qt::Key_S, C, true},
        {Hook::PrintScreen, Qt::Key_Up, A, false},
        {Hook::PrintScreen, Qt::Key_Meta, N, false},    // the task bar stays usable
        {Hook::PrintScreen, Qt::Key_B, N, false},
        {Hook::Clipboard, Qt::Key_C, C, true},
        {Hook::Clipboard, Qt::Key_X, C, true},
        {Hook::Clipboard, Qt::Key_V, C, true},
        {Hook::Clipboard, Qt::Key_A, C, false},
        {Hook::Clipboard, Qt::Key_C, N, false},
        {Hook::Clipboard, Qt::Key_Print, N, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sv::Swallows(c.hook, c.key, c.mods), c.swallowed) << int(c.hook) << " key " << c.key << " mods " << int(c.mods);
}

TEST_F(SecureMode, TheFilterSwallowsOnlyWhileAHookIsSet)
{
    EXPECT_TRUE(reaches(Qt::Key_C, Qt::ControlModifier));
    sv::HookClipboardKeys();
    EXPECT_FALSE(reaches(Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(reaches(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(reaches(Qt::Key_Tab, Qt::AltModifier));
    sv::EnterSecureMode();
    EXPECT_FALSE(reaches(Qt::Key_Tab, Qt::AltModifier));
    EXPECT_FALSE(reaches(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(reaches(Qt::Key_Right, Qt::AltModifier));
    EXPECT_TRUE(reaches(Qt::Key_Q, Qt::NoModifier));
    EXPECT_TRUE(reaches(Qt::Key_Return, Qt::NoModifier));
    sv::LeaveSecureMode();
    EXPECT_FALSE(sv::IsClipboardHookSet());
    EXPECT_TRUE(reaches(Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(reaches(Qt::Key_Tab, Qt::AltModifier));
}

TEST_F(SecureMode, PolicyValueOnlyWhereItsKeyExists)
{
    // No key: nothing is written, entering and leaving twice change nothing.
    sv::EnterSecureMode();
    sv::EnterSecureMode();
    EXPECT_TRUE(sv::IsKeyHookSet());
    EXPECT_FALSE(platform::Registry::keyExists(platform::Hive::CurrentUser, policyKey()));
    sv::LeaveSecureMode();
    sv::LeaveSecureMode();
    EXPECT_FALSE(sv::IsKeyHookSet());
    EXPECT_FALSE(platform::Registry::keyExists(platform::Hive::CurrentUser, policyKey()));

    // The key without the value: 1 while secure, no value again after.
    ASSERT_EQ(platform::Registry::createKey(platform::Hive::CurrentUser, policyKey()), platform::ERROR_SUCCESS);
    sv::EnterSecureMode();
    EXPECT_EQ(policy(), std::optional<uint32_t>(1));
    sv::EnterSecureMode();
    sv::LeaveSecureMode();
    EXPECT_EQ(policy(), std::nullopt);
    sv::LeaveSecureMode();
    EXPECT_EQ(policy(), std::nullopt);

    // A value set by someone else comes back as it was; leaving without entering touches nothing.
    platform::Registry::setDword(platform::Hive::CurrentUser, policyKey(), policyName(), 7);
    sv::LeaveSecureMode();
    EXPECT_EQ(policy(), std::optional<uint32_t>(7));
    sv::EnterSecureMode();
    EXPECT_EQ(policy(), std::optional<uint32_t>(1));
    sv::LeaveSecureMode();
    EXPECT_EQ(policy(), std::optional<uint32_t>(7));
}

TEST_F(SecureMode, LockWindowStyleAfterTheModeEndedChangesNothing)
{
    QWidget form;
    form.setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    sv::setSecureModeEnded(true);
    rizode::LockWindowStyle(&form);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    sv::setSecureModeEnded(false);
    rizode::LockWindowStyle(&form);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    sv::setSecureModeEnded(true);
}

TEST(StringInputPrompt, ConfirmCancelAndTitle)
{
    vb::App::setTitle(QStringLiteral("Rizode"));
    rizode::DialogRunner() = [](QDialog& d) {
        auto* p = qobject_cast<rizode::StringInputForm*>(&d);
        p->findChild<QLineEdit*>(QStringLiteral("EntryBox"))->setText(QStringLiteral("typed"));
        // Enter in the entry box confirms.
        QTest::keyClick(p->findChild<QLineEdit*>(QStringLiteral("EntryBox")), Qt::Key_Return);
        return 1;
    };
    rizode::StringInputForm f;
    bool mask = false;
    EXPECT_TRUE(f.GetUserInput(QStringLiteral("Name?"), QString(), QStringLiteral("def"), mask));
    EXPECT_EQ(f.UserInput(), QStringLiteral("typed"));
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Rizode v.")));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("EntryBox"))->echoMode(), QLineEdit::Normal);
    // Closing by the close box cancels.
    rizode::DialogRunner() = [](QDialog& d) {
        d.reject();
        return 0;
    };
    rizode::StringInputForm g;
    mask = true;
    EXPECT_FALSE(g.GetUserInput(QStringLiteral("Again?"), QStringLiteral("T"), QString(), mask));
    try {
        (void)g.UserInput();
        FAIL() << "no error after a cancel";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), vb::AppError(38));
        EXPECT_EQ(e.Description(), QStringLiteral("Tried to get user input, but the user canceled"));
    }
    rizode::DialogRunner() = [](QDialog& d) { return d.exec(); };
}

} // namespace
