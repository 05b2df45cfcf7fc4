// The import and export commands on the main window with its file dialog answered
// by the scripted answerer, on each engine.
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/frmExport.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modRegistry.h"
#include "platform/App.h"
#include "platform/Settings.h"
#include "platform/db/DataFile.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/VeltoraSession.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace vts::test;
using platform::PromptRequest;
using platform::ui::Node;
namespace IE = ImportExport;

namespace {

TEST(ImportExportRules, ProposalsAndTheDataFileDialog)
{
    // A proposal is refused when it holds a character that a file name cannot carry: "/" in the
    // second case, a null character in the third.
    EXPECT_TRUE(IE::IsUsableProposal(QStringLiteral("Unit 1-BIO101")));
    EXPECT_FALSE(IE::IsUsableProposal(QStringLiteral("Unit 1/2-BIO101")));
    EXPECT_FALSE(IE::IsUsableProposal(QStringLiteral("a") + QChar(0)));
    prompts().clear();
    platform::ui::CommonDialog d;
    // The first argument picks the dialog: false asks for a file to save, true for one to open.
    // Cancel comes back as false.
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    EXPECT_FALSE(Module1::ShowDataFileDialog(false, d));
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(prompts().shown()[0].kind, PromptRequest::SaveFile);
    EXPECT_EQ(prompts().shown()[0].options.value(QLatin1String(platform::PromptOption::Filter)).toString(),
              QStringLiteral("Comma Delimited (*.txt;*.csv)|*.txt;*.csv|Excel 5.0 (*.xls)|*.xls|Excel 8.0 (*.xls)|*.xls"));
    // The reply's 3 is the chosen filter. Filters count from 1, so it means the last of the three
    // entries above, "Excel 8.0".
    prompts().reply(PromptRequest::OpenFile, platform::FileDialogReply({QStringLiteral("/tmp/users.xls")}, 3));
    EXPECT_TRUE(Module1::ShowDataFileDialog(true, d));
    EXPECT_EQ(d.FileTitle(), QStringLiteral("users.xls"));
    EXPECT_EQ(d.FilterIndex(), 3);
}

// Starts an administrator's session on a fresh database with one test in class BIO101, and opens
// the main window on it. The tests select a tree node by key, queue the replies for the dialogs
// and call an ImportExport command on the window. Keys are built from ids: "k" for a class, "t…k…"
// for a test within a class, "x" for a media item.
class ImportExportCommands : public SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns to this method without stopping it, so
        // it has to be checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        // A prompt without a queued answer fails the test at once, with its text.
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        fillParams(params);
        ASSERT_TRUE(program.isValid() && out.isValid());
        const int32_t admin = StartVeltoraAsAdministrator(params, program.path());
        ASSERT_GT(admin, 0);
        db = Session().vldb();
        ASSERT_TRUE(Session().curLock()->LockUser(admin));
        db->ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
        db->ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('BIO101')"));
        // Date literals differ between engines, so the database object writes this one.
        const QString when = db->Database().EscapeDateDB(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        // The "/" in the name is deliberate: it makes the name unusable as a file name, which the
        // export test relies on. The single arg() fills all four date places.
        db->ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype, tst_created, tst_modified, tst_active_from, tst_active_to) "
                                      "values ('Unit 1/2', 0, %1, %1, %1, %1)")
                           .arg(when));
        test = db->SelectSingletonField(QStringLiteral("tst_id"), QStringLiteral("tests"), QString()).toInt();
        cl = db->SelectSingletonField(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'BIO101'")).toInt();
        // The test needs its class link to appear in the tree under the key "t…k…".
        db->ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(test).arg(cl));
        win = new frmTreeview;
        win->show();
        win->loadData();
        // Drops what was shown while starting, so that the indexes used with shown() and
        // proposed() count from the test's own first prompt.
        prompts().clear();
    }
    // The window goes first, then the user and session, then the database. The window works
    // through the session's database, so a different order would leave it with a dead one.
    void TearDown() override
    {
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        if (win)
            win->shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CurrentUser().Reset();
        ReleaseSession();
        SuiteDbTest::TearDown();
    }
    // A missing key fails here, but the ASSERT leaves just this helper and the calling test goes
    // on.
    void select(const QString& key)
    {
        Node* n = win->tvwDB()->Nodes().Find(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        win->tvwDB()->setSelectedItem(n);
    }
    // The file name offered by prompt i, counted from 0 since the last clear(), with messages and
    // dialogs counted together.
    QString proposed(int i) const { return prompts().shown().at(i).options.value(QLatin1String(platform::PromptOption::FileName)).toString(); }

    CDAC_ADO_Params params;
    QTemporaryDir program, out;
    VLDatabase* db = nullptr;
    frmTreeview* win = nullptr;
    int32_t test = 0, cl = 0;
};

TEST_P(ImportExportCommands, TheTestExportOffersUsableNamesAndTheImportRemembersItsFile)
{
    // A class node: the warning, and Classes expanded.
    select(QStringLiteral("k%1").arg(cl));
    // Each command gives the same warning on a class. These four prompts take places 0 to 3, which
    // is why the save dialog below is number 4.
    for (auto command : {IE::doExportTest, IE::doExportScorm, IE::doExportQuestions, IE::ExpScores}) {
        prompts().answer(vb::vbOK, QStringLiteral("Please choose a Test to export."));
        command(*win);
    }
    EXPECT_TRUE(win->tvwDB()->Nodes().Find(QStringLiteral("Classes"))->Expanded());

    // The test's name holds "/": neither "name-class" nor "name" is offered; the empty name is.
    select(QStringLiteral("t%1k%2").arg(test).arg(cl));
    const QString file = out.filePath(QStringLiteral("unit.mdb"));
    // The file dialog and the closing message are both queued before the export, which runs
    // through to its end in a single call.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({file}));
    prompts().answer(vb::vbOK, QStringLiteral("The test has been exported to ") + file + u'.');
    IE::doExportTest(*win);
    ASSERT_GE(prompts().shown().size(), 5);
    EXPECT_EQ(prompts().shown()[4].kind, PromptRequest::SaveFile);
    EXPECT_TRUE(proposed(4).isEmpty());
    EXPECT_TRUE(QFile::exists(file));

    // SCORM without its add-on stops before any dialog.
    prompts().clear();
    prompts().answer(vb::vbOK, QStringLiteral("Scorm 1.2 add-on not found.  Please install the Scorm 1.2 package and try again."));
    IE::doExportScorm(*win);
    EXPECT_EQ(prompts().shown().size(), 1);

    // The import: the file is remembered and offered next time.
    prompts().clear();
    prompts().onUnexpected = [](const QString&) {};   // the exchange import's own messages
    prompts().reply(PromptRequest::OpenFile, platform::FileDialogReply({file}));
    IE::doImportTest(*win);
    // The path is stored in the settings, so a later import can offer it even after a restart.
    EXPECT_EQ(vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("impVLPath"), QString()), file);
    prompts().clear();
    // The strict handler is put back once the import's own messages are over; otherwise later
    // unexpected prompts would pass in silence.
    prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
    prompts().reply(PromptRequest::OpenFile, platform::CancelReply());
    IE::doImportTest(*win);
    EXPECT_EQ(proposed(0), file);

    // Windows not in the program yet: nothing is asked.
    prompts().clear();
    // These commands go through window hooks that have not been registered at this point, and they
    // return without a prompt.
    IE::impUsers(*win);
    IE::expUsers(*win);
    IE::impScores(*win);
    IE::doExportTestActivity(*win);
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_P(ImportExportCommands, MediaExportCopiesTheItemOrSaysItFailed)
{
    select(QStringLiteral("Media"));
    // A real image is written because the import reads an actual file, and its size is compared
    // with the exported copy later.
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString source = out.filePath(QStringLiteral("leaf.jpg"));
    ASSERT_TRUE(img.save(source, "JPG"));
    prompts().reply(PromptRequest::OpenFile, platform::FileDialogReply({source}));
    IE::doImportMedia(*win);
    // The description comes from the file name without its extension: "leaf.jpg" gives "leaf".
    const int32_t id = db->SelectSingletonField(QStringLiteral("media_id"), QStringLiteral("media"), QStringLiteral("media_desc = 'leaf'")).toInt();
    ASSERT_GT(id, 0);
    // Media import takes one file at a time, so the dialog must not allow several.
    EXPECT_EQ(win->CommonDialog1->Flags() & platform::ui::cdlOFNAllowMultiselect, 0);

    prompts().clear();
    select(QStringLiteral("Media"));
    // The Media heading is not an item, so exporting from it gives this warning and no dialog.
    prompts().answer(vb::vbOK, QStringLiteral("Please choose a Media to export."));
    IE::doExportMedia(*win);
    select(QStringLiteral("x%1").arg(id));
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    IE::doExportMedia(*win);
    // Prompt 0 was the warning and prompt 1 the cancelled save dialog. Its proposal joins the
    // description and the stored type back into "leaf.jpg".
    EXPECT_EQ(proposed(1), QStringLiteral("leaf.jpg"));
    const QString target = out.filePath(QStringLiteral("copy.jpg"));
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({target}));
    prompts().answer(vb::vbOK, QStringLiteral("The Media has been exported to ") + target + u'.');
    IE::doExportMedia(*win);
    EXPECT_EQ(QFile(target).size(), QFile(source).size());
    // The folder does not exist, so the copy cannot be written, and the command must say so
    // instead of reporting success.
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({out.filePath(QStringLiteral("no/such/folder/copy.jpg"))}));
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred exporting the chosen media."));
    IE::doExportMedia(*win);
}

// The export commands open the registered windows modally after their save dialog.
TEST_P(ImportExportCommands, TheExportCommandsOpenTheExportWindowsAfterTheirDialog)
{
    // Fills the global window hooks, without which the user export and the score export open
    // nothing. They are emptied again at the end of the test.
    frmExport::registerWindows();
    // Clicks the window that the command shows modally: ticks `field`, then presses `button`.
    auto drive = [](const QString& field, const QString& button) {
        // Queued before the command, which blocks in the modal window. The strings are captured by
        // copy because drive() has returned by the time the timer fires.
        QTimer::singleShot(0, [field, button] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            // The field list is optional, so the same helper can also serve a window that has just
            // the button.
            if (auto* list = w->findChild<QListWidget*>(QStringLiteral("lstFields")))
                list->findItems(field, Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
            w->findChild<QPushButton*>(button)->click();
        });
    };
    select(QStringLiteral("t%1k%2").arg(test).arg(cl));
    const QString file = out.filePath(QStringLiteral("questions.xls"));
    // Filter 3 is the Excel 8.0 entry and matches the ".xls" name; the users export below takes
    // filter 1, comma delimited, for its ".csv".
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({file}, 3));
    prompts().answer(vb::vbOK, QStringLiteral("Questions exported successfully to file \"") + file + QStringLiteral("\"."));
    drive(QStringLiteral("Question Text"), QStringLiteral("cmdFinish"));
    IE::doExportQuestions(*win);
    // The first cell of the first row is the heading of the one field that was ticked.
    EXPECT_EQ(platform::db::ReadWorkbookSheet(file, QStringLiteral("Sheet1")).value(0).value(0).toString(), QStringLiteral("Question Text"));
    // The log names the node the questions came from.
    EXPECT_EQ(db->SelectSingletonField(QStringLiteral("log_message"), QStringLiteral("logs"), QStringLiteral("log_type = 122")).toString(),
              QStringLiteral("Unit 1/2"));

    const QString users = out.filePath(QStringLiteral("users.csv"));
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({users}, 1));
    prompts().answer(vb::vbOK, QStringLiteral("Users exported successfully"));
    drive(QStringLiteral("User ID"), QStringLiteral("cmdFinish"));
    IE::expUsers(*win);
    EXPECT_TRUE(QFile::exists(users));
    EXPECT_FALSE(win->ProgressBar1->isVisible()) << "the progress display ends with the export";

    // The scores export of the selected test, its name in the caption; Cancel closes it.
    // The test panel's export button reaches the same window for the selected test.
    ASSERT_TRUE(bool(VTSVL_TQUICKP::windows().exportScores));
    for (const std::function<void()>& command : {std::function<void()>([&] { IE::ExpScores(*win); }), VTSVL_TQUICKP::windows().exportScores}) {
        QString caption;
        // Set up anew on each round, since a single-shot timer serves one window. It reads the
        // caption before Cancel closes the window.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            caption = w->windowTitle();
            w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        command();
        EXPECT_EQ(caption, QStringLiteral("Export Scores (Unit 1/2)"));
    }
    // The hooks outlive the test. Left filled, they would make the commands that another test
    // expects to do nothing open a window.
    IE::windows() = {};
    VTSVL_TQUICKP::windows().exportScores = {};
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportExportCommands, VTS_ALL_DB_ENGINES);

} // namespace
