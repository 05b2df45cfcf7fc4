// The main window's load steps: a step that cannot find its table is skipped, an
// error of any other kind is reported and ends the program, and later steps do not run.
#include "MainMenu/ui/frmTreeview.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using vts::test::prompts;

namespace {

// Whether the application was asked to quit: runs its loop until the quit or the limit.
bool quitRequested()
{
    QTimer::singleShot(vts::test::waitLimitMs(), qApp, [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec() == 0;
}

} // namespace

TEST(LoadSteps, ErrorsOfEveryKindEndTheLoadAndAMissingTableSkipsItsStep)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* message;
    };
    const Case cases[] = {
        {"application error", [] { throw vb::VLError(5, QStringLiteral("src"), QStringLiteral("Invalid procedure call")); },
         "Unexpected Error: Invalid procedure call"},
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "Unexpected Error: disk full"},
        {"anything else", [] { throw 42; }, "Unexpected Error: An error of an unknown kind occurred."},
    };
    for (const Case& c : cases) {
        std::vector<int> ran;
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        const bool goOn = frmTreeview::RunLoadSteps({[&] { ran.push_back(1); }, c.raise, [&] { ran.push_back(3); }});
        EXPECT_FALSE(goOn) << c.name;
        EXPECT_EQ(ran, std::vector<int>{1}) << c.name << ": no step after the error runs";
        EXPECT_EQ(prompts().pending(), 0) << c.name << ": the error was shown";
        EXPECT_TRUE(quitRequested()) << c.name;
    }

    std::vector<int> ran;
    const int shownBefore = int(prompts().shown().size());
    EXPECT_TRUE(frmTreeview::RunLoadSteps({[&] { ran.push_back(1); },
                                           [] { throw vb::VLError(3024, QStringLiteral("src"), QStringLiteral("Could not find file")); },
                                           [&] { ran.push_back(3); }}));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(int(prompts().shown().size()), shownBefore) << "a missing table is no error of the load";
}
