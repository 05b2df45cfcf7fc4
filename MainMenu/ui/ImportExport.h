#pragma once
// The File menu's import and export commands of the main window: each checks the
// selected node, asks for the file and hands the work to the routine or window
// that does it. Windows not in the program yet are reached through Windows; their
// commands do nothing while the maker is empty (the main window keeps them unavailable).
#include <QString>
#include <cstdint>
#include <functional>

class frmTreeview;
namespace platform::ui {
class CommonDialog;
}

namespace Module1 {
// The data-file dialog: text, Excel 5 and Excel 8 filters, cancelling as an error;
// false when cancelled or failed. The caller reads file title, name and filter index.
bool ShowDataFileDialog(bool open, platform::ui::CommonDialog& dialog);
} // namespace Module1

namespace ImportExport {

// The windows of the data imports and exports (file title, file name, filter index ...).
struct Windows {
    std::function<bool(const QString& title, const QString& file, int type, int32_t folder, int32_t userType)> importUsers;
    std::function<void(const QString& title, const QString& file, int index)> importScores;
    std::function<void(const QString& title, const QString& file, int type)> exportUsers;
    std::function<void(int32_t testId, const QString& title, const QString& file, int type)> exportTestQuestions;
    std::function<void(int32_t topicId, const QString& name, const QString& title, const QString& file, int type)> exportBankQuestions;
    std::function<void(const QString& title, const QString& file, int type, int32_t classId, int32_t testId)> exportActivity;
    std::function<void(int32_t testId, int32_t classId)> exportScores;
};
Windows& windows();

// A proposed name that cannot name a file in a folder ("/" or a NUL in it).
bool IsUsableProposal(const QString& name);

void doExportTest(frmTreeview& main);
void doImportTest(frmTreeview& main);
void doExportScorm(frmTreeview& main);
void doExportQuestions(frmTreeview& main);
void doExportTestActivity(frmTreeview& main);
void doExportMedia(frmTreeview& main);
void doImportMedia(frmTreeview& main);
// The media import's open dialog (several files at once); false when cancelled.
bool ChooseMediaFiles(platform::ui::CommonDialog& dialog);
void ExpScores(frmTreeview& main);
void impUsers(frmTreeview& main);
void expUsers(frmTreeview& main);
void impScores(frmTreeview& main);
bool chooseScoresFiles(frmTreeview& main);

} // namespace ImportExport
