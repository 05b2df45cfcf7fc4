// File, printer and folder dialogs through the prompt service.
#include "platform/ui/CommonDialog.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::PromptRequest;
using vts::test::prompts;

// Each reply is handed to the prompt service before the dialog is shown, so the call finds its
// answer there and the test can run without a user.
TEST(CommonDialog, ACancelledDialogRaises32755WhenAskedAndReturnsFalseOtherwise)
{
    CommonDialog dlg(nullptr, QStringLiteral("CommonDialog1"));
    dlg.setCancelError(true);
    prompts().reply(PromptRequest::OpenFile, platform::CancelReply());
    try {
        dlg.ShowOpen();
        // Reached only if ShowOpen came back normally. FAIL records the failure and returns from
        // the test, so the catch below does not see it.
        FAIL() << "no error";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), 32755);
    }
    // The same object is used again, which shows that the setting counts at each call and is not
    // fixed by the first one.
    dlg.setCancelError(false);
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    EXPECT_FALSE(dlg.ShowSave());
    prompts().reply(PromptRequest::Printer, platform::CancelReply());
    EXPECT_FALSE(dlg.ShowPrinter());
}

TEST(CommonDialog, PassesFiltersAndFlagsAndReadsBackTheChoice)
{
    CommonDialog dlg;
    dlg.setFilter(QStringLiteral("Rich Text (*.rtf)|*.rtf|Pictures|*.bmp;*.jpg|All Files|*.*"));
    // Filter indexes count from 1 over the description and pattern pairs: 2 is Pictures here, and
    // the 3 in the reply is All Files.
    dlg.setFilterIndex(2);
    dlg.setFlags(cdlOFNFileMustExist | cdlOFNHideReadOnly);
    dlg.setDialogTitle(QStringLiteral("Import"));
    prompts().reply(PromptRequest::OpenFile, platform::FileDialogReply({QStringLiteral("/data/pics/a.jpg")}, 3));
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/data/pics/a.jpg"));
    EXPECT_EQ(dlg.FileTitle(), QStringLiteral("a.jpg"));
    EXPECT_EQ(dlg.FilterIndex(), 3);
    // The recorded request keeps what the dialog was asked for, so it still says 2 although dlg
    // now reads 3, the filter chosen in the reply.
    const PromptRequest& r = prompts().shown().last();
    EXPECT_EQ(r.title, QStringLiteral("Import"));
    EXPECT_EQ(r.options.value(platform::PromptOption::FilterIndex).toInt(), 2);
    EXPECT_EQ(r.options.value(platform::PromptOption::Flags).toInt(), cdlOFNFileMustExist | cdlOFNHideReadOnly);
    EXPECT_FALSE(r.options.value(platform::PromptOption::MultiSelect).toBool());
    // Qt reads the patterns from the parentheses. The pair "Pictures|*.bmp;*.jpg" becomes
    // "Pictures (*.bmp *.jpg)", and a description with parentheses of its own gets square brackets
    // instead.
    EXPECT_EQ(CommonDialog::QtFilters(dlg.Filter()),
              (QStringList{QStringLiteral("Rich Text [*.rtf] (*.rtf)"), QStringLiteral("Pictures (*.bmp *.jpg)"),
                           QStringLiteral("All Files (*.*)")}));
}

TEST(CommonDialog, AMultipleSelectionGivesOnePathOrTheFolderAndNamesSeparatedByNul)
{
    CommonDialog dlg;
    dlg.setFlags(cdlOFNAllowMultiselect | cdlOFNExplorer);
    prompts().reply(PromptRequest::OpenFile, platform::FileDialogReply({QStringLiteral("/m/one.wav")}));
    ASSERT_TRUE(dlg.ShowOpen());
    // Even with multiple selection allowed, one file comes back as a plain full path without any
    // NUL, so callers have to expect both forms.
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/m/one.wav"));
    EXPECT_TRUE(prompts().shown().last().options.value(platform::PromptOption::MultiSelect).toBool());
    prompts().reply(PromptRequest::OpenFile,
                    platform::FileDialogReply({QStringLiteral("/m/one.wav"), QStringLiteral("/m/two.wav")}));
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/m") + QChar(0) + QStringLiteral("one.wav") + QChar(0) + QStringLiteral("two.wav"));
    // SelectedFiles undoes the packing: the first part is the folder, and each later name is
    // joined to it, so three parts give two paths.
    EXPECT_EQ(CommonDialog::SelectedFiles(dlg.FileName()),
              (QStringList{QStringLiteral("/m/one.wav"), QStringLiteral("/m/two.wav")}));
}

TEST(CommonDialog, SaveAddsTheDefaultExtensionAndThePrinterDialogGivesCopiesAndPages)
{
    CommonDialog dlg;
    dlg.setDefaultExt(QStringLiteral("csv"));
    // The chosen name has no extension, so "csv", which is set without a dot, is appended after
    // one.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({QStringLiteral("/out/grid")}));
    ASSERT_TRUE(dlg.ShowSave());
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/out/grid.csv"));
    platform::PromptReply printer;
    // The printer's answers travel as named extra values. The reply has to be marked as accepted
    // for ShowPrinter to return true and for the values to be read back.
    printer.accepted = true;
    printer.extra[QStringLiteral("copies")] = 2;
    printer.extra[QStringLiteral("fromPage")] = 3;
    printer.extra[QStringLiteral("toPage")] = 5;
    printer.extra[QStringLiteral("flags")] = cdlPDPageNums;
    prompts().reply(PromptRequest::Printer, printer);
    ASSERT_TRUE(dlg.ShowPrinter());
    EXPECT_EQ(dlg.Copies(), 2);
    EXPECT_EQ(dlg.FromPage(), 3);
    EXPECT_EQ(dlg.ToPage(), 5);
    // Masked to the one bit, so that other flags in the value do not matter.
    EXPECT_EQ(dlg.Flags() & cdlPDPageNums, cdlPDPageNums);
}

TEST(CommonDialog, TheFolderBrowserGivesTheFolderOrNothing)
{
    platform::PromptReply folder;
    folder.accepted = true;
    // The chosen folder is passed as the only entry of the reply's file list.
    folder.files << QStringLiteral("/backup");
    prompts().reply(PromptRequest::Folder, folder, QStringLiteral("Choose"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Choose a folder")), QStringLiteral("/backup"));
    prompts().reply(PromptRequest::Folder, platform::CancelReply());
    // Cancelling gives an empty string and raises no error, so callers test for emptiness.
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Choose a folder")).isEmpty());
}
