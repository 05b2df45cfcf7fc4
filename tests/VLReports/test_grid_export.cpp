// The grid's CSV export through the save dialog, read back by Python's csv module.
#include "VLReports/modGridExport.h"
#include "VLReports/ui/modGridExportWindow.h"
#include "platform/Prompt.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

// Drives exportGridToCsv with a real grid and dialog, while each window is answered from the
// prompts() queue. A test queues its replies first, calls the export, then looks at
// prompts().shown() and at the files in a temporary folder of its own. Index 0 of shown() is the
// save dialog; what follows is the overwrite question or the error message. The cases go from a
// plain export to a refused overwrite, a cancelled dialog and folders that cannot be written.
class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // prompts() is shared between tests; leftovers would shift the positions in shown() and
        // could answer the wrong window.
        prompts().clear();
        grid = std::make_unique<platform::ui::FlexGrid>(nullptr, QStringLiteral("fgdVlReports"));
        dialog = std::make_unique<platform::ui::CommonDialog>(nullptr, QStringLiteral("CommonDialog1"));
        // Two hidden id columns first, as the report grids have them.
        const QList<QStringList> cells = {{"id", "id2", "Name", "Score", "Note"},
                                          {"1", "10", "Able, Ann", "7", "say \"hi\""},
                                          {"2", "20", "Baker", "6", "two\r\nlines"},
                                          {"3", "30", "Côté", "9", ""}};
        grid->setRows(int(cells.size()));
        grid->setCols(5);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < 5; ++c)
                grid->setTextMatrix(r, c, cells[r][c]);
        // Width 0 is what hides a column, and the export goes by it: both ids are missing from the
        // files below.
        grid->setColWidth(0, 0);
        grid->setColWidth(1, 0);
        for (int c = 2; c < 5; ++c)
            grid->setColWidth(c, 1200);
    }
    QString file(const QString& name) { return dir.filePath(name); }
    // Queues one choice for one export, so it has to come before each exportGridToCsv call.
    void chooseFile(const QString& path) { prompts().reply(platform::PromptRequest::SaveFile, platform::FileDialogReply({path})); }
    // newline='' hands line ends inside quoted cells to the reader untouched, and strict=True
    // makes it fail on malformed quoting instead of guessing. The encoding has to match the file,
    // which varies with its content.
    QJsonArray readBack(const QString& path, const QString& encoding)
    {
        QProcess p;
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                            QStringLiteral("import csv,json,sys\nwith open(sys.argv[1], newline='', encoding=sys.argv[2]) as f: "
                                                           "print(json.dumps(list(csv.reader(f, strict=True))))"),
                                            path, encoding});
        EXPECT_TRUE(p.waitForFinished(vts::test::waitLimitMs()));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    std::unique_ptr<platform::ui::FlexGrid> grid;
    std::unique_ptr<platform::ui::CommonDialog> dialog;
};

TEST_F(GridExport, VisibleColumnsCaptionsFirstAsPythonReadsThem)
{
    chooseFile(file("grid.csv"));
    exportGridToCsv(*grid, *dialog);
    ASSERT_EQ(prompts().shown().size(), 1);
    const platform::PromptRequest& asked = prompts().shown()[0];
    EXPECT_EQ(asked.title, QStringLiteral("Save to File"));
    EXPECT_EQ(asked.options.value(platform::PromptOption::Filter).toString(),
              QStringLiteral("Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*"));
    // Every character here, the ô and é included, exists in Windows-1252, so the file is in that
    // encoding without a byte-order mark.
    const QJsonArray rows = readBack(file("grid.csv"), QStringLiteral("cp1252"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toVariant().toStringList(), (QStringList{"Name", "Score", "Note"}));
    EXPECT_EQ(rows[1].toVariant().toStringList(), (QStringList{"Able, Ann", "7", "say \"hi\""}));
    EXPECT_EQ(rows[2].toVariant().toStringList(), (QStringList{"Baker", "6", "two\r\nlines"}));
    EXPECT_EQ(rows[3].toVariant().toStringList(), (QStringList{"Côté", "9", ""}));
    // The raw bytes show what the csv reader hides: plain cells stand without quotes, rows end in
    // CRLF and an empty last cell leaves a trailing comma.
    const QByteArray raw = bytes(file("grid.csv"));
    EXPECT_TRUE(raw.startsWith("Name,Score,Note\r\n"));
    EXPECT_TRUE(raw.endsWith("9,\r\n"));
    EXPECT_FALSE(QFile::exists(file("schema.ini")));

    // A character beyond Windows-1252: UTF-8 with a byte-order mark; only captions.
    grid->setTextMatrix(3, 2, QStringLiteral("Ωmega"));
    chooseFile(file("wide.csv"));
    exportGridToCsv(*grid, *dialog);
    EXPECT_TRUE(bytes(file("wide.csv")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(readBack(file("wide.csv"), QStringLiteral("utf-8-sig"))[3].toVariant().toStringList(), (QStringList{"Ωmega", "9", ""}));
    // Only the caption row is left, which fits Windows-1252 again, so the mark is gone too.
    grid->setRows(1);
    chooseFile(file("captions.csv"));
    exportGridToCsv(*grid, *dialog);
    EXPECT_EQ(bytes(file("captions.csv")), QByteArray("Name,Score,Note\r\n"));
}

TEST_F(GridExport, OverwriteAskedFirstNoLeavesTheFile)
{
    QFile old(file("old.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    chooseFile(file("old.csv"));
    prompts().answer(vb::vbNo, QStringLiteral("\" already exists. Do you want to overwrite it?"));
    exportGridToCsv(*grid, *dialog);
    EXPECT_EQ(bytes(file("old.csv")), QByteArray("keep me"));
    EXPECT_EQ(prompts().shown().value(1).text, QStringLiteral("File \"") + file("old.csv") + QStringLiteral("\" already exists. Do you want to overwrite it?"));
    EXPECT_EQ(prompts().shown().value(1).style, vb::vbYesNo | vb::vbExclamation);

    chooseFile(file("old.csv"));
    prompts().answer(vb::vbYes);
    exportGridToCsv(*grid, *dialog);
    EXPECT_TRUE(bytes(file("old.csv")).startsWith("Name,Score,Note\r\n"));
    // Nothing left in the queue means the overwrite question came up this time as well.
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_F(GridExport, CancelWritesAndShowsNothing)
{
    prompts().reply(platform::PromptRequest::SaveFile, platform::CancelReply());
    exportGridToCsv(*grid, *dialog);
    // The one entry is the dialog itself, so no message follows a cancel.
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GridExport, FolderThatCannotBeWrittenShowsTheMessageAndLeavesNoFile)
{
    // A "folder" that is a file.
    QFile blocker(file("notafolder"));
    // A path below a plain file cannot be created, whatever the user's rights, so this case also
    // holds for root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    chooseFile(file("notafolder/grid.csv"));
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred.\n\n"));
    exportGridToCsv(*grid, *dialog);
    EXPECT_EQ(prompts().shown().value(1).style, vb::vbCritical);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notafolder")});
}

TEST_F(GridExport, FolderWithoutWritePermissionKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    QFile old(file("ro/old.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Only the folder loses its write permission; old.csv itself could still be written. The
    // failure expected below shows that the export needs to create a file in the folder and does
    // not write over the old one in place.
    QFile::setPermissions(file("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    chooseFile(file("ro/old.csv"));
    prompts().answer(vb::vbYes).answer(vb::vbOK, QStringLiteral("An error occurred."));
    exportGridToCsv(*grid, *dialog);
    // Given back before the checks, since the temporary folder cannot be fully removed while ro is
    // locked.
    QFile::setPermissions(file("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(bytes(file("ro/old.csv")), QByteArray("old"));
    // No half-written second file may stay beside the old one.
    EXPECT_EQ(QDir(file("ro")).entryList(QDir::Files), QStringList{QStringLiteral("old.csv")});
}

} // namespace
