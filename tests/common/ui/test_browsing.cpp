// The folder picker: its start folder per call, cancel and the trailing "/".
#include "common/ui/modBrowsing.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::PromptOption::InitDir;
using platform::PromptRequest;
using vts::test::prompts;

namespace {

// Scripts the folder prompt and checks what BrowseForFolder does to the string it is given. Each
// test queues its replies with prompts().reply, calls the picker, then reads the string back and,
// where the start folder matters, the request kept in prompts().shown(). A reply has to be queued
// before the call that uses it; chose builds an accepted one that names a single folder.
platform::PromptReply chose(const QString& folder)
{
    platform::PromptReply r;
    r.accepted = true;
    r.files << folder;
    r.text = folder;
    return r;
}

} // namespace

TEST(FolderPicker, EachCallOpensOnItsOwnStartFolderAndGivesTheChoiceWithoutATrailingSlash)
{
    QTemporaryDir one, two;
    ASSERT_TRUE(QDir(one.path()).mkdir(QStringLiteral("sub")));
    prompts().reply(PromptRequest::Folder, chose(one.path() + QStringLiteral("/sub/")), QStringLiteral("Select"));
    prompts().reply(PromptRequest::Folder, chose(two.path()), QStringLiteral("Select"));

    // Each string goes in as the start folder and comes out as the choice, so one and two keep the
    // original paths to compare with.
    QString a = one.path(), b = two.path();
    ASSERT_TRUE(modBrowsing::BrowseForFolder(a, QStringLiteral("Select a location")));
    ASSERT_TRUE(modBrowsing::BrowseForFolder(b, QStringLiteral("Select a location")));
    EXPECT_EQ(a, one.path() + QStringLiteral("/sub"));
    EXPECT_EQ(b, two.path());

    const QList<PromptRequest>& shown = prompts().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("Select a location"));
    EXPECT_EQ(shown[0].options.value(InitDir).toString(), one.path());
    EXPECT_EQ(shown[1].options.value(InitDir).toString(), two.path());
}

TEST(FolderPicker, CancelOrNoPathLeavesTheTextAsItWas)
{
    QString folder = QStringLiteral("/some/where");
    prompts().reply(PromptRequest::Folder, platform::CancelReply());
    EXPECT_FALSE(modBrowsing::BrowseForFolder(folder, QStringLiteral("Select")));
    EXPECT_EQ(folder, QStringLiteral("/some/where"));
    // Accepted but with no path is a different case from a cancel, yet must also give false and
    // leave the string alone.
    platform::PromptReply empty;
    empty.accepted = true;
    prompts().reply(PromptRequest::Folder, empty);
    EXPECT_FALSE(modBrowsing::BrowseForFolder(folder, QStringLiteral("Select")));
    EXPECT_EQ(folder, QStringLiteral("/some/where"));
}

TEST(FolderPicker, TheRootKeepsItsSlashAndAMissingStartFolderPreselectsNothing)
{
    QString folder = QStringLiteral("/no/such/folder/here");
    prompts().reply(PromptRequest::Folder, chose(QStringLiteral("/")));
    ASSERT_TRUE(modBrowsing::BrowseForFolder(folder, QStringLiteral("Select")));
    // Dropping the trailing slash here would leave an empty path.
    EXPECT_EQ(folder, QStringLiteral("/"));
    EXPECT_TRUE(prompts().shown().last().options.value(InitDir).toString().isEmpty());
}
