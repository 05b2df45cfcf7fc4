/*
 * Drives an HTMLHelp object against a recorder that takes the place of the help service, so a test
 * reads back the requests made and no help window opens. The fixture gives every test a temporary
 * program folder with an empty Veltora.chm and a help object pointed at it. A test sets public
 * fields, calls a display method and compares the recorded command, book path and arguments. Where
 * a message is expected, its answer is queued with the shared prompts before the call that shows
 * it.
 */
#include "common/HTMLHelp.h"
#include "platform/HelpService.h"
#include "platform/Registry.h"
#include "platform/VLError.h"
#include "tests/support/HelpRecorder.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Recorder = vts::test::HelpRecorder;

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service pointer is shared by the whole process. It must point at this recorder
        // before a display method runs, and TearDown clears it because the recorder dies with the
        // fixture.
        platform::SetHelpService(&recorder);
        program = dir.path() + QStringLiteral("/program");
        QDir().mkpath(program);
        QFile f(program + QStringLiteral("/Veltora.chm"));
        // Opening for writing creates the file. It stays empty, because the help object only has
        // to find a file of that name here.
        f.open(QIODevice::WriteOnly);
        help = HTMLHelp();
        help.ProgramFolder = program;
        help.CHMFile = QStringLiteral("Veltora.chm");
    }
    void TearDown() override { platform::SetHelpService(nullptr); }

    Recorder recorder;
    QTemporaryDir dir;
    QString program;
    HTMLHelp help;
};

} // namespace

TEST_F(HelpTest, TopicByIdFromTheProgramFolder)
{
    help.HHTopicID = 2520;
    help.HHDisplayTopicID();
    // ASSERT ends the test when nothing was recorded, so the index 0 below stays in range.
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].command, platform::HelpRequest::HelpContext);
    EXPECT_EQ(recorder.calls[0].contextId, 2520);
    EXPECT_EQ(recorder.calls[0].book, program + QStringLiteral("/Veltora.chm"));
    EXPECT_EQ(help.HHWndHandle(), 42u);
}

TEST_F(HelpTest, RegisteredFolderComesFirst)
{
    const QString other = dir.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(other);
    QFile f(other + QStringLiteral("/Veltora.chm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Registration takes the full path, while the lookup goes by the file name and yields the
    // folder without a trailing slash.
    help.HHRegister(other + QStringLiteral("/Veltora.chm"));
    help.HHCheckRegistry(QStringLiteral("Veltora.chm"));
    EXPECT_EQ(help.HHRegFilePath(), other);
    EXPECT_TRUE(help.HHRegFileExists());
    // ProgramFolder still names a folder with its own Veltora.chm, so the recorded book path shows
    // that the registered folder wins.
    help.HHDisplayContents();
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].book, other + QStringLiteral("/Veltora.chm"));

    vts::test::prompts().answer(vb::vbOK, QStringLiteral("is already registered"));
    help.HHRegister(other + QStringLiteral("/Veltora.chm"));
    help.HHUnRegister(QStringLiteral("Veltora.chm"));
    // The lookup is repeated so that the path reflects the removal; an empty path means no
    // registration was found.
    help.HHCheckRegistry(QStringLiteral("Veltora.chm"));
    EXPECT_TRUE(help.HHRegFilePath().isEmpty());
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("is not registered"));
    help.HHUnRegister(QStringLiteral("Veltora.chm"));
}

TEST_F(HelpTest, WarningsInsteadOfHelp)
{
    help.CHMFile = QStringLiteral("Veltora.txt");
    // There is no Veltora.txt in the program folder either, so this text also shows that the
    // extension is checked before the file is looked for.
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("Veltora.txt is not a valid HTML Help file."));
    help.HHDisplayIndex();

    help.CHMFile = QStringLiteral("Missing.chm");
    // The real message starts with the temporary folder, which differs from run to run, so only
    // the later part is given.
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("/program/Missing.chm does not exist.\nPlease make sure"));
    help.HHDisplaySearch();

    help.CHMFile = QStringLiteral("Veltora.chm");
    // The extension and the file are right again, which leaves the on-top setting without its form
    // as the one thing to report.
    help.HHShowOnTop = true;
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("The HHDisplayContents method was called without a form being specified, while HHShowOnTop was set to True."));
    help.HHDisplayContents();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(vts::test::prompts().shown().last().title, QStringLiteral("HTML Help Class"));
}

// A missing file is reported first, also when the on-top setting lacks its form.
TEST_F(HelpTest, TheFileIsCheckedBeforeTheOnTopSetting)
{
    help.CHMFile = QStringLiteral("Missing.chm");
    help.HHShowOnTop = true;
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("/program/Missing.chm does not exist."));
    help.HHDisplayTopicID();
    // One message, although two things are wrong: the method stops at the first.
    EXPECT_EQ(vts::test::prompts().shown().size(), 1);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(HelpTest, ShowHelpTopicNeedsANumber)
{
    // The free functions work on the object behind AppHelp(), not on the fixture's help, so it
    // needs its own folder and file name.
    AppHelp().ProgramFolder = program;
    AppHelp().CHMFile = QStringLiteral("Veltora.chm");
    // The topic text is turned into a number before a request is made, so "abc" throws and the
    // recorder stays empty.
    EXPECT_THROW(modHHSubclass::ShowHelpTopic(QStringLiteral("abc")), vb::VLError);
    EXPECT_TRUE(recorder.calls.isEmpty());
    modHHSubclass::ShowHelpTopic(QStringLiteral("2520"));
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].contextId, 2520);
    modHHSubclass::ShowHelpIndex();
    EXPECT_EQ(recorder.calls.last().command, platform::HelpRequest::DisplayIndex);
}

TEST_F(HelpTest, KeywordOpensThenLooksUp)
{
    // The semicolon separates keywords: this text reaches the service as the list "locks",
    // "users".
    help.HHKeyword = QStringLiteral("locks;users");
    help.HHDefaultURL = QStringLiteral("none.html");
    help.HHDisplayKeyword();
    // Two requests in a fixed order: the book is opened with a topic first, and the lookup then
    // follows in it.
    ASSERT_EQ(recorder.calls.size(), 2);
    EXPECT_EQ(recorder.calls[0].command, platform::HelpRequest::DisplayTopic);
    EXPECT_EQ(recorder.calls[1].command, platform::HelpRequest::KeywordLookup);
    EXPECT_EQ(recorder.calls[1].keywords, (QStringList{"locks", "users"}));
    EXPECT_EQ(recorder.calls[1].defaultUrl, QStringLiteral("none.html"));
}

TEST_F(HelpTest, PopupsResetTheirLook)
{
    help.HHPopupType = 4;
    help.HHPopupText = QStringLiteral("A tip");
    help.HHPopupTextBold = true;
    help.HHPopupTextFont = QStringLiteral("Courier");
    help.HHDisplayPopup();
    ASSERT_EQ(recorder.calls.size(), 1);
    EXPECT_EQ(recorder.calls[0].popupText, QStringLiteral("A tip"));
    // Showing a popup puts the look back to its defaults, bold to false and Courier to Arial, so
    // the next popup does not inherit it.
    EXPECT_FALSE(help.HHPopupTextBold);
    EXPECT_EQ(help.HHPopupTextFont, QStringLiteral("Arial"));
    // Type 4 took its text from HHPopupText; type 1 takes it from a file, whose name is checked
    // first.
    help.HHPopupType = 1;
    help.HHPopupFile = QStringLiteral("tips.doc");
    vts::test::prompts().answer(vb::vbOK, QStringLiteral("'tips.doc', is not a valid popup file."));
    help.HHDisplayPopup();
    // Still the one call from before: the refused file name never reached the service.
    EXPECT_EQ(recorder.calls.size(), 1);
    help.HHClose();
    EXPECT_EQ(recorder.calls.last().command, platform::HelpRequest::CloseAll);
}
