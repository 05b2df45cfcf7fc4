// Veltora's main window on a fresh suite database: its commands through the command
// bar, the shutdown, the right-hand panel by node tag, the progress display and the
// recent-test entries of the File menu.
#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "platform/ui/Tabs.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/ui/frmTestPreview.h"
#include "platform/rtf/RichTextModel.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "platform/App.h"
#include "platform/HelpService.h"
#include "platform/Settings.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VBTimer.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using platform::ui::Band;
using platform::ui::Node;
using platform::ui::Tool;
using vts::test::prompts;

namespace {

// A panel that records what the main window asks of it.
class FakePanel : public QWidget,
                  public VeltoraPanel,
                  public VeltoraGridPanel,
                  public WindowMakers::HelpNodePanel,
                  public WindowMakers::TestNodePanel,
                  public WindowMakers::ClassNodePanel,
                  public WindowMakers::UserNodePanel,
                  public WindowMakers::BankNodePanel,
                  public WindowMakers::MediaNodePanel {
    Q_OBJECT
public:
    // The object name is the name under which the tests hand the panel out to the main window, and
    // it also marks the panel in failure messages.
    explicit FakePanel(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }
    QStringList calls;
    void ShowHelp(int32_t page) override { calls << QStringLiteral("ShowHelp %1").arg(page); }
    void loadData() override { calls << QStringLiteral("loadData"); }
    bool Delete() override
    {
        calls << QStringLiteral("Delete");
        return true;
    }
    // The test panel's and the media panel's loadData.
    void loadData(int a, int b) override { calls << QStringLiteral("loadData %1 %2").arg(a).arg(b); }
    // This overload writes its second value as True or False, the other one as a number. The
    // recorded text thus tells which of the two was called.
    void loadData(int a, bool b) override { calls << QStringLiteral("loadData %1 %2").arg(a).arg(b ? "True" : "False"); }
    void loadClass(int32_t id) override { calls << QStringLiteral("loadClass %1").arg(id); }
    void gotoTaker(int32_t id) override { calls << QStringLiteral("gotoTaker %1").arg(id); }
    void setSelectGrid() override { calls << QStringLiteral("setSelectGrid"); }
    void setSortGrid() override { calls << QStringLiteral("setSortGrid"); }
    void sort(int order) override { calls << QStringLiteral("sort %1").arg(order); }
    void keyPress(const QVariant& key) override { calls << QStringLiteral("keyPress ") + key.toString(); }
    // Mode 0 is recorded without a number, so an expected printReport alone stands for a call with
    // 0.
    void printReport(int mode) override { calls << (mode ? QStringLiteral("printReport %1").arg(mode) : QStringLiteral("printReport")); }
    bool deleteCurrentRecord() override
    {
        calls << QStringLiteral("deleteCurrentRecord");
        return false;
    }
    QVariant editCurrentTreeField(const QString& text) override
    {
        calls << QStringLiteral("editCurrentTreeField ") + text;
        return QVariant();
    }
    void loadScores() override { calls << QStringLiteral("loadScores"); }
    void EditProps() override { calls << QStringLiteral("EditProps"); }
    void ScoreEssay() override { calls << QStringLiteral("ScoreEssay"); }
    void testRescore(int id, const QString& name) override { calls << QStringLiteral("testRescore %1 %2").arg(id).arg(name); }
    void importMediaFile(const QString& files) override { calls << QStringLiteral("importMediaFile ") + files; }
    void addMediaToTree(platform::ui::TreeView* tree, int index, int filter) override
    {
        // The tree is noted as 1 or 0, given or null, and not by its address. That keeps the
        // record the same from run to run, so it can be compared as text.
        calls << QStringLiteral("addMediaToTree %1 %2 %3").arg(tree ? 1 : 0).arg(index).arg(filter);
    }
    void appendMediaToTree(platform::ui::TreeView* tree, int id, const QString& desc, int type, int index) override
    {
        calls << QStringLiteral("append %1 %2 %3 %4 %5").arg(tree ? 1 : 0).arg(id).arg(desc).arg(type).arg(index);
    }
};

// A widget under the help panel's name that is no help panel: it has a ShowHelp of
// its own, which the main window must not reach by its name.
class NotAHelpPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QList<int> pages;
    // Q_INVOKABLE enters the method in Qt's meta-object. A call by its name would therefore
    // succeed and leave a page number in the list, which is how such a call would be noticed.
    Q_INVOKABLE void ShowHelp(int page) { pages << page; }
};

} // namespace

namespace {

// A window that stands for the hidden login: it notes the state of the database
// and of the program folder when the shutdown closes it.
class ClosedWindow : public QWidget {
public:
    std::function<void()> onClose;
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        closed = true;
        // The hook runs while the window is still closing, so it sees how far the shutdown has
        // come at that very moment.
        if (onClose)
            onClose();
        e->accept();
    }
};

// One start of an outside program, as the main window asked for it. It is noted even when the
// start is set to fail.
struct Started {
    QString program;
    QStringList args;
};

// Stores a text value under the suite's machine-wide key, which is created first because it may
// not exist yet. A failed ASSERT leaves this helper alone; the test goes on.
void setSuiteValue(const QString& name, const QVariant& value)
{
    modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
    ASSERT_EQ(modRegistry::SetHKLMValue(modRegistry::SuiteKey(), name, value, modRegistry::REG_SZ), 0);
}

// Takes the place of the help service and keeps each request, so a test can check topic and
// command without a help window.
class HelpRecorder : public platform::HelpService {
public:
    QList<platform::HelpRequest> calls;
    quintptr show(const platform::HelpRequest& r) override
    {
        calls << r;
        return 7;
    }
};

class MainWindow : public vts::test::SuiteDbTest {
protected:
    // Builds a signed-in administrator on a fresh database and opens the main window. The order
    // counts: the program folder and the parameters must be in place before StartUp, and the user
    // must be loaded and locked before the window loads.
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        ASSERT_TRUE(program.isValid());
        // The program folder is an empty temporary one. Files that a test expects there, such as
        // the tools, the report program or temporary files, have to be created with touch().
        setSuiteValue(QStringLiteral("myPath"), program.path());
        // The session keeps a pointer to this member, so it must be released before the fixture
        // goes away. TearDown does that.
        Session().params = &params;
        // No login window is opened; its showing is counted. The count is set back after StartUp
        // so that it tells what the test itself caused.
        Session().showLogin = [this] { ++logins; };
        ASSERT_TRUE(Session().StartUp());
        logins = 0;
        db = Session().vldb();
        const int32_t admin = db->Database().RunSQLReturnRS(QStringLiteral("select ta_id from takers where ta_usertype = 1"))->value(0).toInt();
        CurrentUser().InitFromDB(*db, admin);
        CurrentUser().ClearMRU();
        // This writes the one row in the locks table that the shutdown tests later expect to
        // disappear.
        ASSERT_TRUE(Session().curLock()->LockUser(CurrentUser().ID));
        // The two hooks are shared by all windows of the process. They are saved here and put back
        // in TearDown, because the replacements refer to this fixture and must not outlive it.
        savedStarter = frmTreeview::programStarter();
        savedOpener = frmTreeview::urlOpener();
        frmTreeview::programStarter() = [this](const QString& p, const QStringList& a) {
            started.push_back({p, a});
            return startResult;
        };
        frmTreeview::urlOpener() = [this](const QString& url) {
            urls << url;
            return true;
        };
        platform::SetHelpService(&help);
        AppHelp().CHMFile = vts::test::sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
        // The archive class that a first load creates; without any class the tree says so.
        db->ExecuteSQL(QStringLiteral("insert into classes (cl_code) values ('ARCHIVE')"));
        openWindow();
    }
    // Takes things down in the reverse order of use: the window, then the help service and the
    // hooks that it calls, then the session, and the database fixture last.
    void TearDown() override
    {
        if (win)
            win->shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::SetHelpService(nullptr);
        frmTreeview::programStarter() = savedStarter;
        frmTreeview::urlOpener() = savedOpener;
        ReleaseSession();
        SuiteDbTest::TearDown();
    }

    // beforeLoad runs between the showing and the loading. A test uses it for what loadData reads
    // or asks, such as a limit, the availability of a tool or the answer to a prompt that comes up
    // while loading.
    void openWindow(const std::function<void()>& beforeLoad = {})
    {
        win = new frmTreeview;
        win->show();
        if (beforeLoad)
            beforeLoad();
        win->loadData();
    }
    void reopenWindow(const std::function<void()>& beforeLoad = {})
    {
        win->shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shutdown has dropped the user's lock, so it is taken again, as a new login would do.
        ASSERT_TRUE(Session().curLock()->LockUser(CurrentUser().ID));
        openWindow(beforeLoad);
    }
    // The bar's tools as the user reaches them: the first placement's action when the
    // tool sits in a band (a disabled action does nothing), else the bar's click.
    void click(const QString& name)
    {
        platform::ui::CommandBar* bar = win->ActiveBar21;
        for (int i = 0; i < bar->Bands().Count(); ++i)
            if (Tool* t = bar->Bands().Item(i)->Tools().Find(name)) {
                // A tool may sit in several bands; the first one found is enough. trigger() does
                // nothing on a disabled action, so a click on a disabled tool has no effect, as
                // for the user.
                t->action()->trigger();
                return;
            }
        // A tool in no band has no action to go through here. The signal is sent directly, and
        // whether the tool is enabled is not looked at.
        Q_EMIT bar->ToolClick(bar->Tools().Item(name));
    }
    Tool* tool(const QString& name) { return win->ActiveBar21->Tools().Item(name); }
    // The tool as it stands in one band. Caption, tooltip and visibility can differ between
    // placements, so a test asks for the placement it means.
    Tool* placed(const QString& band, const QString& name)
    {
        return win->ActiveBar21->Bands().Item(band)->Tools().Item(name);
    }
    int32_t logCount(int type)
    {
        return db->Count(QStringLiteral("logs"), QStringLiteral("log_type = ") + QString::number(type));
    }
    Node* addNode(const QString& key, const QString& text, const QString& tag)
    {
        // A test node stands for a stored test, which the test panel loads.
        if ((tag == QLatin1String("Tests") || tag == QLatin1String("Surveys")) && key.startsWith(u't')) {
            // The test's id stands between the t and the k. In t9005k9002 the k is at position 5,
            // so four characters from position 1 are taken, which gives 9005.
            const int32_t id = key.mid(1, key.indexOf(u'k') - 1).toInt();
            // A test that is stored already is left alone. A test case can therefore insert its
            // own row first, with the columns it needs, and add the node afterwards.
            if (db->Count(QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(id)) == 0) {
                const QString when = db->Database().EscapeDateDB(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
                // The one date literal fills all four date columns, since arg() replaces each
                // occurrence of %4.
                db->ExecuteSQL(QStringLiteral("insert into tests (tst_id, tst_name, tst_testtype, tst_created, tst_modified, tst_active_from, "
                                              "tst_active_to) values (%1, '%2', %3, %4, %4, %4, %4)")
                                   .arg(id)
                                   .arg(text)
                                   .arg(tag == QLatin1String("Tests") ? 0 : 1)
                                   .arg(when));
            }
        }
        Node* n = win->tvwDB()->Nodes().Add(QVariant(), platform::ui::tvwLast, key, text);
        // The tag decides which panel is shown, so it must be set before the node is chosen.
        n->setTag(tag);
        return n;
    }
    // Selects the node by code (no click) and switches the panel for it.
    void choose(Node* n)
    {
        win->tvwDB()->setSelectedItem(n);
        win->showRightPanel(n->Tag().toString());
    }
    // The test's own panels in place of the control's; a tag without a panel of its
    // own then shows the test's help panel anew, whatever the loaded tree showed.
    void usePanels(std::function<QObject*(const QString&)> finder)
    {
        win->panelFinder = std::move(finder);
        // The unknown tag makes the window switch once, so that no panel of its own stays behind
        // as the last one shown. Tests that count calls clear the record after this.
        win->showRightPanel(QStringLiteral("no such tag"));
    }
    void touch(const QString& name)
    {
        QFile f(program.path() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    CDAC_ADO_Params params;
    QTemporaryDir program;
    VLDatabase* db = nullptr;
    // The window deletes itself after a shutdown, and the QPointer then turns null. That lets
    // TearDown and the tests tell whether it still exists.
    QPointer<frmTreeview> win;
    int logins = 0;
    // What the replaced starter returns. Set to false, it stands for a program that cannot be
    // started.
    bool startResult = true;
    std::vector<Started> started;
    QStringList urls;
    HelpRecorder help;
    frmTreeview::ProgramStarter savedStarter;
    frmTreeview::UrlOpener savedOpener;
};

// ---- window and menus -------------------------------------------------------------------

TEST_P(MainWindow, OpensWithItsBarsTheRootNodeAndTheLoginEntry)
{
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Veltora"));
    // Loading the window writes the login entry, of type 1. There is one, because the fixture has
    // opened one window.
    EXPECT_EQ(logCount(1), 1);
    // The administrator's menu bar has Tools; compact and backup only on the file engine.
    EXPECT_TRUE(placed(QStringLiteral("mnuMain"), QStringLiteral("Tools"))->Visible());
    // Engine type 1 is the file database. The other engines have no database file for these two
    // tools, so their entries are expected to be hidden.
    const bool fileEngine = db->Database().DatabaseEngineType() == 1;
    EXPECT_EQ(placed(QStringLiteral("mnuTools"), QStringLiteral("Backup Database"))->Visible(), fileEngine);
    EXPECT_EQ(placed(QStringLiteral("mnuTools"), QStringLiteral("Compact/Repair Database"))->Visible(), fileEngine);
    const QString cls = db->ClassReferenceSingular();
    EXPECT_EQ(placed(QStringLiteral("Standard"), QStringLiteral("newClass"))->Caption(), QStringLiteral("New ") + cls);
    EXPECT_EQ(tool(QStringLiteral("mnuCAdd"))->Caption(), QStringLiteral("New ") + cls);
    EXPECT_EQ(tool(QStringLiteral("mnuCRemove"))->Caption(), QStringLiteral("Remove ") + cls);
    EXPECT_EQ(win->ActiveBar21->Tools().Item(QStringLiteral("mnuSReports"))->Visible(), false);
    EXPECT_EQ(win->uctreeview->userClassesSQL, QStringLiteral("select * from classes order by cl_code"));
    // The root node carries the user's name and the tag "Top".
    ASSERT_GE(win->tvwDB()->Nodes().Count(), 1);
    // The nodes are numbered from 1, so the first one is the root.
    Node* root = win->tvwDB()->Nodes().Item(1);
    EXPECT_EQ(root->Text(), CurrentUser().FullName());
    EXPECT_EQ(root->Tag().toString(), QStringLiteral("Top"));
    // The focus timer hands the window the focus once and parks its helper box.
    QTest::qWait(300);
    EXPECT_FALSE(win->Timer1->Enabled());
    EXPECT_EQ(win->Text1->y(), -1000);
}

TEST_P(MainWindow, InstructorsSeeNoToolsMenuAndOnlyTheirOwnClasses)
{
    // The type and the right are changed on the user in memory. The window reads them while it
    // loads, so it has to be opened again to show their effect.
    CurrentUser().UserType = 2;
    CurrentUser().canCreateNewClasses = false;
    // newClass stays off even when it is available.
    reopenWindow([&] { win->setToolAvailable(QStringLiteral("newClass"), true); });
    EXPECT_FALSE(placed(QStringLiteral("mnuMain"), QStringLiteral("Tools"))->Visible());
    // An instructor's query joins the classes by the user's id, with the archive class added for
    // everyone. The administrator's query has no condition at all.
    EXPECT_TRUE(win->uctreeview->userClassesSQL.contains(
        QStringLiteral("where takers_classes.ta_id = ") + QString::number(CurrentUser().ID) +
        QStringLiteral(" OR classes.cl_code = 'ARCHIVE' order by classes.cl_code")));
    EXPECT_FALSE(tool(QStringLiteral("newClass"))->Enabled());
    // With the right to create classes it is on.
    CurrentUser().canCreateNewClasses = true;
    reopenWindow([&] { win->setToolAvailable(QStringLiteral("newClass"), true); });
    EXPECT_TRUE(tool(QStringLiteral("newClass"))->Enabled());
}

TEST_P(MainWindow, LogCountWarningOnlyAboveTheLimit)
{
    // The next login adds one entry: at the limit no warning, above it the warning.
    reopenWindow([&] { Session().warningOnLogs = db->Count(QStringLiteral("logs"), QString()) + 1; });
    EXPECT_EQ(prompts().shown().size(), 0);
    reopenWindow([&] {
        // Now the limit is n and the login makes n + 1, so the warning comes up and names that
        // number. Its answer is queued here because it appears during loadData.
        Session().warningOnLogs = db->Count(QStringLiteral("logs"), QString());
        prompts().answer(vb::vbOK, QStringLiteral("There are ") + QString::number(Session().warningOnLogs + 1) +
                                       QStringLiteral(" log records."));
    });
    ASSERT_EQ(prompts().shown().size(), 1);
    // These bits of the style hold the icon, so the mask leaves out the buttons and the other
    // flags.
    EXPECT_EQ(prompts().shown().last().style & 0x30, int(vb::vbExclamation));
}

// ---- commands -----------------------------------------------------------------------------

TEST_P(MainWindow, UnavailableCommandsStayDisabledWhateverEnablesThem)
{
    // Exactly the commands whose windows are not in this program, and the edit tools
    // that do nothing here.
    QStringList expected{
        QStringLiteral("newTest"), QStringLiteral("newSurvey"), QStringLiteral("newQBank"), QStringLiteral("testWizard"),
        QStringLiteral("openTest"),
        QStringLiteral("newFolder"), QStringLiteral("newFolderUnder"),
        // The windows of the data imports and exports, the essay grading and the
        // properties are not registered here; the editor is not either.
        QStringLiteral("impScores"), QStringLiteral("impUsers"), QStringLiteral("expUsers"), QStringLiteral("expTestQ"),
        QStringLiteral("expScores"), QStringLiteral("expTestAct"),
        QStringLiteral("mnuSEdit"), QStringLiteral("mnuSAdd"), QStringLiteral("mnuSEssay"),
        QStringLiteral("mnuSProperties"), QStringLiteral("mnuSReports"), QStringLiteral("mnuTEdit"), QStringLiteral("mnuTAdd"),
        QStringLiteral("mnuTEssay"), QStringLiteral("mnuTProps"),
        QStringLiteral("mnuUIAdd"), QStringLiteral("mnuUAAdd"),
        QStringLiteral("mnuEditSubject"), QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("paste"),
        QStringLiteral("deleteGrid"), QStringLiteral("updateLegacyData")};
    // The five entries for recent tests are unavailable as well, as the fixture has emptied the
    // user's list.
    for (int i = 0; i < 5; ++i)
        expected << QStringLiteral("mnuList%1").arg(i);
    expected.sort();
    const QStringList unavailable = win->unavailableTools();
    // The lists are joined into one text each, so a failure prints both in full. The sorting above
    // is needed because the window returns its names in order.
    EXPECT_EQ(unavailable.join(u' ').toStdString(), expected.join(u' ').toStdString());
    Node* test = addNode(QStringLiteral("t9005k9002"), QStringLiteral("Quiz"), QStringLiteral("Tests"));
    Node* subject = addNode(QStringLiteral("q9004"), QStringLiteral("Algebra"), QStringLiteral("QBTopic"));
    // Choosing a node enables tools by its tag. Both kinds of node are tried, to show that this
    // does not switch on a command that has no window behind it.
    for (Node* n : {test, subject}) {
        choose(n);
        for (const QString& name : unavailable) {
            // Subjects are made on subject nodes now that the bank panel is there.
            if (n == subject && name.startsWith(QLatin1String("newFolder")))
                continue;
            EXPECT_FALSE(tool(name)->Enabled()) << name.toStdString();
            click(name);   // nothing happens: no prompt, no window
        }
    }
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(placed(QStringLiteral("Standard"), QStringLiteral("newTest"))->action()->isEnabled());
    EXPECT_FALSE(placed(QStringLiteral("mnuFile"), QStringLiteral("openTest"))->action()->isEnabled());
    // The tree's pop-up menus hang under the hidden tree menu; the users' refresh works now.
    EXPECT_EQ(placed(QStringLiteral("mnuTreeMenu"), QStringLiteral("mnuTreeUser"))->SubBand(), QStringLiteral("mnuUser"));
    EXPECT_TRUE(tool(QStringLiteral("mnuURefresh"))->Enabled());
    EXPECT_FALSE(tool(QStringLiteral("mnuUIAdd"))->Visible());
    // Made available, the panel switch enables what it should.
    win->setToolAvailable(QStringLiteral("printpreview"), false);
    win->setToolAvailable(QStringLiteral("openTest"), true);
    choose(test);
    EXPECT_TRUE(tool(QStringLiteral("print"))->Enabled());
    EXPECT_TRUE(tool(QStringLiteral("openTest"))->Enabled());
    EXPECT_FALSE(tool(QStringLiteral("printpreview"))->Enabled());
}

// Print, Print Preview and the pop-up "Print Test" open the test in the Format Output window.
TEST_P(MainWindow, PrintCommandsOpenTheTestInFormatOutput)
{
    // The test is stored before its node is added. addNode then finds the row and does not write a
    // plainer one over the same id.
    db->ExecuteSQL(QStringLiteral("insert into tests (tst_id, tst_name, tst_bank) values (9005, 'Quiz', 'FALSE')"));
    db->ExecuteSQL(QStringLiteral("insert into classes (cl_id, cl_code) values (9002, 'CHEM1')"));
    db->ExecuteSQL(QStringLiteral("insert into sections (section_id, section_num, tst_id, section_name, section_bank) "
                                  "values (9100, 1, 9005, 'One', 'false')"));
    db->ExecuteSQL(QStringLiteral("insert into vl_questions (q_number, tst_id, section_id, q_type, q_text, q_numberofanswers) "
                                  "values (1, 9005, 9100, 'Essay', 'Why?', 0)"));
    Node* test = addNode(QStringLiteral("t9005k9002"), QStringLiteral("Quiz"), QStringLiteral("Tests"));
    choose(test);
    QStringList shown;
    // The hook replaces the modal showing, which would otherwise wait for a user. The window is
    // complete when the hook gets it, so the first line of its text can be read there.
    auto saved = frmTestPreview::modalShow();
    frmTestPreview::modalShow() = [&](QDialog& d) {
        auto* w = qobject_cast<frmTestPreview*>(&d);
        ASSERT_TRUE(w);
        shown << w->output().Text().section(QStringLiteral("\r\n"), 0, 0);
    };
    for (const char* name : {"printpreview", "print", "mnuTPrintPreview", "mnuSPrintPreview"}) {
        // The toolbar commands have to be enabled on a test node. For the two pop-up commands this
        // is not asked; they just have to work.
        EXPECT_TRUE(tool(QString::fromLatin1(name))->Enabled() || QLatin1String(name).startsWith(QLatin1String("mnu"))) << name;
        click(QString::fromLatin1(name));
    }
    frmTestPreview::modalShow() = saved;
    EXPECT_EQ(shown.size(), 4);
    // The first line names the class from the second half of the node's key: k9002 leads to the
    // class stored as CHEM1.
    for (const QString& first : shown)
        EXPECT_EQ(first, QStringLiteral("Class:\tCHEM1"));
}

// The navigation control fills what the bands leave free, also after a band is
// hidden or shown again: no empty strip where the band stood.
TEST_P(MainWindow, HidingABandLeavesNoEmptyStrip)
{
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win, vts::test::waitLimitMs()));
    // The names come twice: the first three clicks hide the bands and the next three bring them
    // back. The layout is compared after each click.
    for (const char* view : {"viewStandard", "viewBandGrid", "viewBandStatus", "viewStandard", "viewBandGrid", "viewBandStatus"}) {
        click(QString::fromLatin1(view));
        // The new layout is made through posted events, so these have to run before the sizes are
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(win->uctreeview->geometry(), win->ActiveBar21->clientRect()) << view;
    }
}

// At its starting size, without a window manager to maximise it, every tool of the
// Standard band is on the screen, the search box too, so Edit > Find works.
TEST_P(MainWindow, EveryStandardToolIsReachableAtTheStartingSize)
{
    win->showNormal();
    win->resize(1100, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win, vts::test::waitLimitMs()));
    QCoreApplication::processEvents();
    Band* standard = win->ActiveBar21->Bands().Item(QStringLiteral("Standard"));
    const QList<QToolButton*> buttons = win->findChildren<QToolButton*>();
    for (int i = 0; i < standard->Tools().Count(); ++i) {
        Tool* t = standard->Tools().Item(i);
        // Separators and hidden tools have nothing on the screen to look for.
        if (t->Name() == QLatin1String("--") || !t->Visible())
            continue;
        // A tool with an input box is checked by that box. Other tools have no widget of their
        // own, so the button that carries their action is looked up.
        QWidget* shown = t->editWidget();
        for (QToolButton* b : buttons)
            if (!shown && b->defaultAction() == t->action())
                shown = b;
        ASSERT_NE(shown, nullptr) << t->Name().toStdString();
        EXPECT_TRUE(shown->isVisible()) << t->Name().toStdString();
        // The widget's place is worked out in the window's coordinates, and it must lie wholly
        // inside. isVisible() alone would also be true for a button cut off at the edge.
        const QRect onWindow(shown->mapTo(win, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(win->rect().contains(onWindow)) << t->Name().toStdString();
    }
    click(QStringLiteral("Find Menu"));
    QWidget* box = tool(QStringLiteral("txtSearchTree"))->editWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
}

TEST_P(MainWindow, ViewCommandsToggleBandsChecksAndDisabledUsers)
{
    EXPECT_TRUE(tool(QStringLiteral("viewStandard"))->Checked());
    click(QStringLiteral("viewStandard"));
    EXPECT_FALSE(win->ActiveBar21->Bands().Item(QStringLiteral("Standard"))->Visible());
    EXPECT_FALSE(tool(QStringLiteral("viewStandard"))->Checked());
    click(QStringLiteral("viewBandGrid"));
    EXPECT_FALSE(tool(QStringLiteral("viewBandGrid"))->Checked());
    click(QStringLiteral("viewBandStatus"));
    EXPECT_FALSE(win->ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Visible());
    click(QStringLiteral("viewStandard"));
    EXPECT_TRUE(tool(QStringLiteral("viewStandard"))->Checked());
    // A band closed by the user clears its check mark.
    win->ActiveBar21->Bands().Item(QStringLiteral("Standard"))->setVisible(false);
    // The band is hidden by code first and the signal is sent by hand, as a user's click on the
    // band's close button would do. The check mark follows from the signal.
    Q_EMIT win->ActiveBar21->BandClose(win->ActiveBar21->Bands().Item(QStringLiteral("Standard")));
    EXPECT_FALSE(tool(QStringLiteral("viewStandard"))->Checked());

    EXPECT_FALSE(tool(QStringLiteral("viewDisabledUsers"))->Checked());
    click(QStringLiteral("viewDisabledUsers"));
    EXPECT_TRUE(tool(QStringLiteral("viewDisabledUsers"))->Checked());
    EXPECT_TRUE(win->uctreeview->showDisabledUsers);
    // The choice is stored as the text True or False, so it is compared as text.
    EXPECT_EQ(vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("viewDisabledUsers")), QStringLiteral("True"));
    click(QStringLiteral("viewDisabledUsers"));
    EXPECT_EQ(vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("viewDisabledUsers")), QStringLiteral("False"));
}

TEST_P(MainWindow, GridAndPanelCommandsReachTheShownPanel)
{
    FakePanel logs(QStringLiteral("ucLogs"), win->uctreeview);
    usePanels([&](const QString& name) -> QObject* { return name == QLatin1String("ucLogs") ? &logs : nullptr; });
    choose(addNode(QStringLiteral("Logs_t"), QStringLiteral("Logs"), QStringLiteral("Logs")));
    // Choosing the node has already loaded the panel, and those calls are not part of what is
    // checked below.
    logs.calls.clear();
    Band* grid = win->ActiveBar21->Bands().Item(QStringLiteral("BandGrid"));
    EXPECT_TRUE(grid->Tools().Item(QStringLiteral("Group"))->Enabled());
    // Group turns to selecting by columns, in which sorting makes sense. It switches itself off
    // and the sort tools and Select on; Select later turns this round.
    click(QStringLiteral("Group"));
    EXPECT_FALSE(grid->Tools().Item(QStringLiteral("Group"))->Enabled());
    EXPECT_TRUE(grid->Tools().Item(QStringLiteral("sortAs"))->Enabled());
    EXPECT_TRUE(grid->Tools().Item(QStringLiteral("Select"))->Enabled());
    click(QStringLiteral("sortAs"));
    click(QStringLiteral("sortDe"));
    click(QStringLiteral("Select"));
    EXPECT_FALSE(grid->Tools().Item(QStringLiteral("Select"))->Enabled());
    EXPECT_FALSE(grid->Tools().Item(QStringLiteral("sortDe"))->Enabled());
    EXPECT_TRUE(grid->Tools().Item(QStringLiteral("Group"))->Enabled());
    click(QStringLiteral("Select All"));
    click(QStringLiteral("undo"));
    click(QStringLiteral("Print"));
    click(QStringLiteral("refreshGrid"));
    // Qt reports a focus widget just for the active window, and the clear command needs one. Hence
    // the activation, and the wait until it has taken place.
    QApplication::setActiveWindow(win);
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->isActiveWindow(); }, vts::test::waitLimitMs()));
    win->tvwDB()->setFocus();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    click(QStringLiteral("clear"));   // with a focused control: the panel's Delete key
    // The calls in the order of the clicks above. The sort tools differ by their number, 0 for
    // ascending and 1 for descending, and the other grid commands arrive as keys.
    EXPECT_EQ(logs.calls, (QStringList{QStringLiteral("setSortGrid"), QStringLiteral("sort 0"), QStringLiteral("sort 1"),
                                       QStringLiteral("setSelectGrid"), QStringLiteral("keyPress A"), QStringLiteral("keyPress Z"),
                                       QStringLiteral("printReport"), QStringLiteral("keyPress F5"), QStringLiteral("keyPress Del")}));
    // After a refresh on "Logs" the grid tools are back to Group only.
    EXPECT_TRUE(grid->Tools().Item(QStringLiteral("Group"))->Enabled());
    EXPECT_FALSE(grid->Tools().Item(QStringLiteral("Select"))->Enabled());
    // Commands that do nothing and names outside the table.
    for (const char* n : {"cut", "copy", "paste", "deleteGrid", "updateLegacyData", "txtSearchTree", "file", "View"})
        click(QString::fromLatin1(n));
    Q_EMIT win->ActiveBar21->ToolClick(tool(QStringLiteral("--")));
    // Still the nine calls from before: none of these names reached the panel.
    EXPECT_EQ(logs.calls.size(), 9);
    // Ctrl+Delete anywhere in the window goes to the shown panel first, as key code 46;
    // on the tree its key release then asks the panel to delete the node's object.
    QTest::keyClick(win->tvwDB(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(logs.calls.size(), 11);
    // The shortcut passes the key as the number 46, while the clear command passes the text Del. A
    // panel has to understand both forms.
    EXPECT_EQ(logs.calls[9], QStringLiteral("keyPress 46"));
    EXPECT_EQ(logs.calls[10], QStringLiteral("deleteCurrentRecord"));
    // "Find Menu" puts the focus in the search box.
    // (a window wide enough for the whole Standard toolbar)
    win->setWindowState(Qt::WindowNoState);
    win->resize(3000, 600);
    QTest::qWait(50);
    ASSERT_TRUE(tool(QStringLiteral("txtSearchTree"))->editWidget()->isVisible());
    click(QStringLiteral("Find Menu"));
    EXPECT_EQ(QApplication::focusWidget(), tool(QStringLiteral("txtSearchTree"))->editWidget());
    EXPECT_TRUE(win->isVisible());
}

TEST_P(MainWindow, HelpCommandsFollowTheNodesContextAndWebPagesOpenOnlyWebAddresses)
{
    // A tag the window does not know has no help topic, so the command falls back to a general
    // view in place of a topic.
    choose(addNode(QStringLiteral("x9001"), QStringLiteral("other"), QStringLiteral("Nothing known")));
    click(QStringLiteral("miHContents"));
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].command, platform::HelpRequest::DisplayIndex);
    choose(addNode(QStringLiteral("Sys"), QStringLiteral("System"), QStringLiteral("System")));
    EXPECT_EQ(win->helpContextID(), 1730);
    click(QStringLiteral("help"));
    ASSERT_EQ(help.calls.size(), 2);
    EXPECT_EQ(help.calls[1].contextId, 1730);
    click(QStringLiteral("miHIndex"));
    ASSERT_EQ(help.calls.size(), 3);
    EXPECT_EQ(help.calls[2].command, platform::HelpRequest::DisplayToc);

    click(QStringLiteral("miHVLWeb"));
    click(QStringLiteral("miHSupport"));
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].startsWith(QStringLiteral("https://")));
    // The address is looked up on each click. A changed value therefore counts at once, without
    // opening the window again.
    setSuiteValue(QStringLiteral("SupportPage"), QStringLiteral("https://help.example.org/vl"));
    click(QStringLiteral("miHSupport"));
    EXPECT_EQ(urls.last(), QStringLiteral("https://help.example.org/vl"));
    // The value is a program path and not a web address. Nothing is handed to the opener, so the
    // count stays at 3.
    setSuiteValue(QStringLiteral("SupportPage"), QStringLiteral("/usr/bin/xterm"));
    click(QStringLiteral("miHSupport"));
    EXPECT_EQ(urls.size(), 3);
    // No browser found: the address is given in a message.
    frmTreeview::urlOpener() = [](const QString&) { return false; };
    setSuiteValue(QStringLiteral("SupportPage"), QStringLiteral("https://help.example.org/vl"));
    prompts().answer(vb::vbOK, QStringLiteral("https://help.example.org/vl"));
    click(QStringLiteral("miHSupport"));
    prompts().answer(vb::vbOK, QStringLiteral("https://"));
    click(QStringLiteral("miHVLWeb"));
    // No answer is left over, so both messages did come up.
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(MainWindow, ScoresExportAsksForATestAndTheEditorTakesTheWindowsPlace)
{
    Node* classes = win->tvwDB()->Nodes().Find(QStringLiteral("Classes"));
    ASSERT_NE(classes, nullptr);
    // The node is closed first so that the check below can tell that the command opened it, to let
    // the user pick a test.
    classes->setExpanded(false);
    choose(addNode(QStringLiteral("k77"), QStringLiteral("BIO"), QStringLiteral("Class")));
    prompts().answer(vb::vbOK, QStringLiteral("Please choose a Test to export."));
    win->ExpScores();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(prompts().shown().last().style & 0x30, int(vb::vbExclamation));
    EXPECT_TRUE(classes->Expanded());
    // On a test: no warning (the export window is not built yet).
    choose(addNode(QStringLiteral("t5k77"), QStringLiteral("Quiz"), QStringLiteral("Tests")));
    const qsizetype shown = prompts().shown().size();
    win->ExpScores();
    EXPECT_EQ(prompts().shown().size(), shown);

    // The editor window takes the main window's place; the main window hides.
    win->showNormal();
    win->setGeometry(40, 50, 900, 640);
    QWidget editor;
    win->setfrmVLInitialState(editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(win->isVisible());
    // The editor is moved to the place and size the main window had, which were set to unusual
    // values above so that a chance match is unlikely.
    EXPECT_EQ(editor.geometry(), win->geometry());
    editor.close();
    win->show();
}

TEST_P(MainWindow, PrinterSetupCancelledIsNoError)
{
    prompts().reply(platform::PromptRequest::Printer, platform::CancelReply());
    click(QStringLiteral("pagesetup"));
    // The one prompt is the printer dialog itself. A message about the cancelling would make it
    // two.
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_TRUE(win->isVisible());
}

TEST_P(MainWindow, TreeSearchWrapsAfterTheLastMatch)
{
    // Two matches with another node between them, and with different letter case, so the test
    // covers both the skipping and the comparison without case.
    Node* a = addNode(QStringLiteral("k9901"), QStringLiteral("Zebra one"), QStringLiteral("Nothing"));
    Node* b = addNode(QStringLiteral("k9902"), QStringLiteral("other"), QStringLiteral("Nothing"));
    Node* c = addNode(QStringLiteral("k9903"), QStringLiteral("ZEBRA two"), QStringLiteral("Nothing"));
    (void)b;
    tool(QStringLiteral("txtSearchTree"))->setText(QStringLiteral("zebra"));
    click(QStringLiteral("Find"));
    EXPECT_EQ(win->tvwDB()->SelectedItem(), a);
    // The next search starts one node after the match. This position is what makes Find Next go on
    // instead of finding the same node again.
    EXPECT_EQ(win->searchStart(), a->Index() + 1);
    click(QStringLiteral("Find Next"));
    EXPECT_EQ(win->tvwDB()->SelectedItem(), c);
    // The last node matched: the next search finds nothing and starts over after it.
    click(QStringLiteral("Find Next"));
    // The match was the last node, so there is nothing left to search. The selection stays where
    // it is and the start goes back to 1, which is why it takes one more click to reach the first
    // match again.
    EXPECT_EQ(win->tvwDB()->SelectedItem(), c);
    EXPECT_EQ(win->searchStart(), 1);
    click(QStringLiteral("Find Next"));
    EXPECT_EQ(win->tvwDB()->SelectedItem(), a);
    // An empty box selects nothing (Find still starts over at the first node).
    tool(QStringLiteral("txtSearchTree"))->setText(QString());
    click(QStringLiteral("Find"));
    EXPECT_EQ(win->tvwDB()->SelectedItem(), a);
    EXPECT_EQ(win->searchStart(), 1);
    // Enter in the box searches on; another key starts the search over.
    tool(QStringLiteral("txtSearchTree"))->setText(QStringLiteral("zebra"));
    auto* box = qobject_cast<QLineEdit*>(tool(QStringLiteral("txtSearchTree"))->editWidget());
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(win->tvwDB()->SelectedItem(), a);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(win->tvwDB()->SelectedItem(), c);
    // A typed letter changes the text, so an old position would skip nodes that match the new one.
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(win->searchStart(), 1);
}

TEST_P(MainWindow, HomeCollapsesTheTreeToTheFirstNode)
{
    Node* root = win->tvwDB()->Nodes().Item(1);
    Node* child = win->tvwDB()->Nodes().Add(root->Index(), platform::ui::tvwChild, QStringLiteral("k9077"), QStringLiteral("child"));
    win->tvwDB()->Nodes().Add(child->Index(), platform::ui::tvwChild, QStringLiteral("t9001k9077"), QStringLiteral("grandchild"));
    // The child is opened first, and it needs a child of its own for that. Otherwise there would
    // be nothing for Home to close.
    child->setExpanded(true);
    click(QStringLiteral("Home"));
    EXPECT_TRUE(root->Expanded());
    EXPECT_FALSE(child->Expanded());
    EXPECT_TRUE(win->tvwDB()->isVisible());
}

TEST_P(MainWindow, MediaUseCountCountsTestQuestionsOnly)
{
    CDAC_ADO& d = db->Database();
    d.RunSQL(QStringLiteral("insert into media (media_id, media_hitcount) values (501, 9)"), 2);
    d.RunSQL(QStringLiteral("insert into media (media_id, media_hitcount) values (502, 9)"), 2);
    // Picture and feedback both use 501 in this question, and the next one uses it once more,
    // which makes three uses. 502 is used by a question of the bank alone and has to end at 0.
    d.RunSQL(QStringLiteral("insert into vl_questions (q_id, pic_id, fb_media_id) values (9001, 501, 501)"));
    d.RunSQL(QStringLiteral("insert into vl_questions (q_id, pic_id, fb_media_id) values (9002, 501, null)"));
    d.RunSQL(QStringLiteral("insert into qb_questions (q_id, pic_id, fb_media_id) values (9003, 502, 502)"), 3);
    auto hits = [&](int id) {
        return d.RunSQLReturnRS(QStringLiteral("select media_hitcount from media where media_id = ") + QString::number(id), 0, 1, 2)
            ->value(0)
            .toInt();
    };
    prompts().answer(vb::vbNo, QStringLiteral("Update Media Count will determine"));
    click(QStringLiteral("updateMediaCount"));
    // Both counts started at 9, a number that fits neither result, so an unchanged 9 shows that
    // the No stopped the recount.
    EXPECT_EQ(hits(501), 9);
    prompts().answer(vb::vbYes, QStringLiteral("Do you want to continue?"));
    click(QStringLiteral("updateMediaCount"));
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("UpdateMediaCount"));
    EXPECT_EQ(hits(501), 3);
    EXPECT_EQ(hits(502), 0);
}

TEST_P(MainWindow, TestPanelReloadsScoresOnActivationAndNewMediaGoUnderMedia)
{
    FakePanel test(QStringLiteral("ucTest"), win->uctreeview);
    FakePanel media(QStringLiteral("ucMedia"), win->uctreeview);
    usePanels([&](const QString& name) -> QObject* {
        return name == QLatin1String("ucTest") ? &test : name == QLatin1String("ucMedia") ? &media : nullptr;
    });
    // No "Media" node: nothing to add to (the loaded tree may have one already).
    Node* node = win->tvwDB()->Nodes().Find(QStringLiteral("Media"));
    // The case without a Media node can be tried when the loaded tree has none. If there is one,
    // the test goes straight on with it.
    if (!node) {
        win->updateNewImage(12, QStringLiteral("logo"), 1);
        EXPECT_TRUE(media.calls.isEmpty());
        node = addNode(QStringLiteral("Media"), QStringLiteral("Media"), QStringLiteral("Media"));
    }
    win->updateNewImage(12, QStringLiteral("logo"), 1);
    // The record reads: a tree was given, id 12, the text logo, type 1, and the index of the Media
    // node as the place to add to.
    EXPECT_EQ(media.calls, QStringList{QStringLiteral("append 1 12 logo 1 %1").arg(node->Index())});

    QApplication::setActiveWindow(win);
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->isActiveWindow(); }, vts::test::waitLimitMs()));
    test.hide();
    // The event is sent by hand, so that it arrives at a known moment, once with the panel hidden
    // and once with it shown. A hidden panel must not reload its scores.
    QEvent activated(QEvent::ActivationChange);
    QApplication::sendEvent(win, &activated);
    EXPECT_FALSE(test.calls.contains(QStringLiteral("loadScores")));
    test.show();
    QApplication::sendEvent(win, &activated);
    EXPECT_EQ(test.calls.count(QStringLiteral("loadScores")), 1);
}

// The windows of the properties, the wizard, the essays and the data files, once
// registered, make their commands available, and each command reaches its own.
TEST_P(MainWindow, RegisteredWindowsMakeTheirCommandsAvailable)
{
    QStringList opened;
    auto& data = ImportExport::windows();
    auto& testWindows = VTSVL_TQUICKP::windows();
    auto& dialogs = WindowMakers::dialogs();
    const ImportExport::Windows savedData = data;
    const VTSVL_TQUICKP::Windows savedTest = testWindows;
    const WindowMakers::Dialogs savedDialogs = dialogs;
    // These tables are shared by the whole process. The guard puts them back even if an ASSERT
    // leaves the test early, so later tests do not find these entries.
    auto restore = qScopeGuard([&] {
        data = savedData;
        testWindows = savedTest;
        dialogs = savedDialogs;
    });
    data.importUsers = [&](const QString&, const QString&, int, int32_t, int32_t) {
        opened << QStringLiteral("importUsers");
        return true;
    };
    data.exportUsers = [&](const QString&, const QString&, int) { opened << QStringLiteral("exportUsers"); };
    testWindows.testProperties = [&](int32_t, QWidget*) { opened << QStringLiteral("testProperties"); };
    // That an entry is set is enough to make the command available. It is not called here, because
    // the fake panel takes the command.
    testWindows.essayGrading = [] { return nullptr; };
    dialogs.newTestWizard = [&](QWidget* owner) {
        opened << QStringLiteral("wizard");
        EXPECT_EQ(owner, win.data());
        EXPECT_FALSE(CurrentTest().IsValid());   // reset before the wizard
    };
    // The window works out which commands are available when it is opened, so it must be opened
    // again after the registration.
    reopenWindow();
    for (const char* n : {"impUsers", "expUsers", "mnuTProps", "mnuSProperties", "mnuTEssay", "mnuSEssay", "testWizard"})
        EXPECT_TRUE(win->toolAvailable(QString::fromLatin1(n))) << n;
    for (const char* n : {"impScores", "expScores", "expTestAct", "expTestQ"})
        EXPECT_FALSE(win->toolAvailable(QString::fromLatin1(n))) << n;

    FakePanel test(QStringLiteral("ucTest"), win->uctreeview);
    usePanels([&](const QString& name) -> QObject* { return name == QLatin1String("ucTest") ? &test : nullptr; });
    choose(addNode(QStringLiteral("t9005k9002"), QStringLiteral("Quiz"), QStringLiteral("Tests")));
    test.calls.clear();
    for (const char* n : {"mnuTProps", "mnuTEssay", "mnuSProperties", "mnuSEssay"})
        click(QString::fromLatin1(n));
    EXPECT_EQ(test.calls, (QStringList{QStringLiteral("EditProps"), QStringLiteral("ScoreEssay"), QStringLiteral("EditProps"),
                                       QStringLiteral("ScoreEssay")}));
    // Removing goes to the panel's deletion, as the Delete key on the tree does.
    test.calls.clear();
    click(QStringLiteral("mnuTRemove"));
    click(QStringLiteral("mnuSRemove"));
    EXPECT_EQ(test.calls, (QStringList{QStringLiteral("deleteCurrentRecord"), QStringLiteral("deleteCurrentRecord")}));
    // The wizard that built nothing leaves the tree as it was.
    CurrentTest().ID = 9005;
    const int nodes = win->tvwDB()->Nodes().Count();
    click(QStringLiteral("testWizard"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("wizard")});
    EXPECT_EQ(win->tvwDB()->Nodes().Count(), nodes);
}

// On a test node the help topic is the test panel's, by the tab clicked.
TEST_P(MainWindow, TheHelpTopicFollowsTheTestPanelsTab)
{
    choose(addNode(QStringLiteral("t9005k9002"), QStringLiteral("Quiz"), QStringLiteral("Tests")));
    // No fakes are set in this test, so this is the real test panel with its real tabs.
    auto* panel = qobject_cast<VTSVL_TQUICKP*>(win->uctreeview->GetControl(QStringLiteral("ucTest")));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isVisible());
    QTabBar* bar = panel->SSTab1->tabBar();
    const int topics[] = {1910, 1920, 2110, 1275};
    // The order never clicks the tab that is already open, and it ends on the first. The topics
    // are looked up by the tab's number: tab 2 gives 2110.
    for (int tab : {2, 3, 1, 0}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        EXPECT_EQ(panel->SSTab1->Tab(), tab);
        EXPECT_EQ(win->helpContextID(), topics[tab]) << tab;
    }
    // F1's command asks for that topic.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    click(QStringLiteral("help"));
    ASSERT_FALSE(help.calls.isEmpty());
    EXPECT_EQ(help.calls.last().contextId, 2110);
}

// A test the wizard built is selected in the rebuilt tree; its panel shows it.
TEST_P(MainWindow, TheWizardsTestIsSelectedAfterwards)
{
    auto& dialogs = WindowMakers::dialogs();
    const WindowMakers::Dialogs saved = dialogs;
    auto restore = qScopeGuard([&] { dialogs = saved; });
    // The wizard's entry fills these in, as the database gives out the ids. They are read again
    // when the key of the selected node is checked.
    int32_t classId = 0, testId = 0;
    // Stands for a wizard that stores a class, a test and the link between them. It leaves the
    // result in the current test and class, which is where the window looks for the node to
    // select.
    dialogs.newTestWizard = [&](QWidget*) {
        db->ExecuteSQL(QStringLiteral("insert into classes (cl_code, cl_desc) values ('WIZ', 'Wizard class')"));
        classId = db->Database().RunSQLReturnRS(QStringLiteral("select cl_id from classes where cl_code = 'WIZ'"))->value(0).toInt();
        db->ExecuteSQL(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Built', 0)"));
        testId = db->Database().RunSQLReturnRS(QStringLiteral("select tst_id from tests where tst_name = 'Built'"))->value(0).toInt();
        db->ExecuteSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(testId).arg(classId));
        CurrentTest().ID = testId;
        CurrentTest().TestComplete = false;   // not to be opened in the editor
        CurrentClass().ID = classId;
    };
    reopenWindow();
    click(QStringLiteral("testWizard"));
    Node* selected = win->tvwDB()->SelectedItem();
    ASSERT_NE(selected, nullptr);
    // The key joins the two ids, test first and class second, so the same test has another node in
    // each class.
    EXPECT_EQ(selected->Key(), QStringLiteral("t%1k%2").arg(testId).arg(classId));
    EXPECT_EQ(selected->Text(), QStringLiteral("Built"));
}

// ---- shutdown -------------------------------------------------------------------------------

TEST_P(MainWindow, ExitShutsDownInOrder)
{
    // Two files that fit the pattern of the program's temporary files, in upper and lower case,
    // and one that has the ending but not the start. The last one must be kept.
    touch(QStringLiteral("VLD1234.TMP"));
    touch(QStringLiteral("vld55.tmp"));
    touch(QStringLiteral("keep.TMP"));
    ClosedWindow login;
    // The login is never shown, yet the shutdown has to find and close it, since it goes through
    // the windows that exist and not just those on view.
    login.setAttribute(Qt::WA_DontShowOnScreen);
    int locksAtClose = -1, logoutsAtClose = -1;
    bool tmpAtClose = false;
    // Notes the state at the moment the login closes. From these values the order can be told:
    // logout entry and lock before the windows, files after them.
    login.onClose = [&] {
        locksAtClose = db->Count(QStringLiteral("locks"), QString());
        logoutsAtClose = logCount(2);
        tmpAtClose = QFile::exists(program.path() + QStringLiteral("/VLD1234.TMP"));
    };
    EXPECT_EQ(db->Count(QStringLiteral("locks"), QString()), 1);
    click(QStringLiteral("exit"));
    EXPECT_TRUE(login.closed);           // the hidden login is unloaded too
    EXPECT_EQ(logoutsAtClose, 1);        // logout written first
    EXPECT_EQ(locksAtClose, 0);          // lock dropped before the windows go
    EXPECT_TRUE(tmpAtClose);             // files last
    EXPECT_FALSE(QFile::exists(program.path() + QStringLiteral("/VLD1234.TMP")));
    EXPECT_FALSE(QFile::exists(program.path() + QStringLiteral("/vld55.tmp")));
    EXPECT_TRUE(QFile::exists(program.path() + QStringLiteral("/keep.TMP")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window is gone once the posted deletion has run, and the exit has not asked for a new
    // login.
    EXPECT_TRUE(win.isNull());
    EXPECT_EQ(logins, 0);
}

TEST_P(MainWindow, KeepAliveShutdownLeavesItsOwnWindowOpen)
{
    ClosedWindow login, editor;
    login.setAttribute(Qt::WA_DontShowOnScreen);
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.show();
    // The window that is passed in is spared, while other windows are closed. Logout entry and
    // lock are dealt with as in a full shutdown.
    win->shutdown(&login);
    EXPECT_FALSE(login.closed);
    EXPECT_TRUE(editor.closed);
    EXPECT_EQ(logCount(2), 1);
    EXPECT_EQ(db->Count(QStringLiteral("locks"), QString()), 0);
    EXPECT_EQ(logins, 0);
}

TEST_P(MainWindow, LogoffShutsDownThenShowsTheLoginOnce)
{
    click(QStringLiteral("Logoff"));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(logCount(2), 1);
    EXPECT_EQ(db->Count(QStringLiteral("locks"), QString()), 0);
    // A second entry (the keep-alive after the user's logoff) changes nothing.
    if (win)
        win->Logoff();
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(logCount(2), 1);
}

TEST_P(MainWindow, LogoffKeepsTheProgramRunningUntilTheNewLoginCloses)
{
    QPointer<QWidget> fresh;
    // Replaces the counting hook with one that opens a real window, as the event loop decides by
    // open windows whether to end.
    Session().showLogin = [&] {
        fresh = new QWidget;
        fresh->setAttribute(Qt::WA_DontShowOnScreen);
        fresh->setAttribute(Qt::WA_DeleteOnClose);
        fresh->show();
    };
    bool loginOpenAfterLogoff = false;
    // The click has to happen inside the event loop started below. Closing the main window there
    // could end the loop as the closing of the last window, and that is what must not happen.
    QTimer::singleShot(0, win, [&] { click(QStringLiteral("Logoff")); });
    // This timer belongs to the application and not to the window, which has been destroyed by
    // then; a timer tied to it would not fire.
    QTimer::singleShot(300, qApp, [&] {
        loginOpenAfterLogoff = fresh && fresh->isVisible();
        if (fresh)
            fresh->close();   // the last window: the program ends
    });
    // A way out if the loop does not end by itself, so that the test fails instead of hanging.
    QTimer::singleShot(5000, qApp, &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    QApplication::exec();
    EXPECT_TRUE(loginOpenAfterLogoff);
    // The loop must last until the login is closed at about 300 ms; 250 leaves room for an inexact
    // timer. The upper limit shows that it was not ended by the five-second timer.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_P(MainWindow, CompactAndBackupStartToolsThenClose)
{
    // Declined: nothing happens.
    prompts().answer(vb::vbNo, QStringLiteral("The Backup Database tool will save a copy of your database to a"));
    click(QStringLiteral("Backup Database"));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Backup Database?"));
    // Tools cannot be started: a message, Veltora stays open.
    startResult = false;
    // Two answers are needed here: Yes to the question, and OK to the message about the failed
    // start.
    prompts().answer(vb::vbYes, QStringLiteral("attempt to repair any corruption that it encounters."));
    prompts().answer(vb::vbOK, QStringLiteral("There was an error in trying to execute the 'Compact/Repair Database' tool."));
    click(QStringLiteral("Compact/Repair Database"));
    EXPECT_TRUE(win && win->isVisible());
    // No entry is written for a start that failed, and the user stays logged in.
    EXPECT_EQ(logCount(175), 0);
    // Started: tools with the caller token, the log entry, then the shutdown.
    startResult = true;
    touch(QStringLiteral("Tools"));
    prompts().answer(vb::vbYes, QStringLiteral("Do you want to continue?"));
    click(QStringLiteral("Backup Database"));
    // The failed attempt was noted as well, so the successful start is the second one, at index 1.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].program, program.path() + QStringLiteral("/Tools"));
    EXPECT_EQ(started[1].args, (QStringList{modSuiteKeys::ToolsCallerToken(), QStringLiteral("Backup")}));
    EXPECT_EQ(logCount(185), 1);
    // The shutdown follows the start: the logout entry is there and the lock is gone, so the tool
    // finds the database without this user.
    EXPECT_EQ(logCount(2), 1);
    EXPECT_EQ(db->Count(QStringLiteral("locks"), QString()), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
}

// Help on the tools' questions shows each question's own topic; the box stays open
// and only the answer given after it counts.
TEST_P(MainWindow, HelpOnTheToolsQuestionsShowsTheirTopicAndIsNoAnswer)
{
    const struct { const char* tool; int context; } cases[] = {
        {"Backup Database", 2510}, {"Compact/Repair Database", 2520}, {"updateMediaCount", 2540}};
    for (const auto& c : cases) {
        prompts().clear();
        // Presses Help first and then answers No. The No is what leaves the program running in
        // each of the three cases.
        prompts().pressHelp().answer(vb::vbNo);
        click(QString::fromLatin1(c.tool));
        ASSERT_EQ(prompts().helpAsked().size(), 1) << c.tool;
        EXPECT_EQ(prompts().helpAsked()[0].context, c.context) << c.tool;
        EXPECT_EQ(prompts().helpAsked()[0].file, AppHelp().CHMFile) << c.tool;
        // Help must not close the question and put it again, so one box is counted and not two.
        EXPECT_EQ(prompts().shown().size(), 1) << c.tool;
    }
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(win && win->isVisible());
}

// ---- right-hand panel -----------------------------------------------------------------------

struct PanelCase {
    // One row of the table below: the node's tag and key go in, and the panel, the help topic, the
    // enabled tools and the calls are expected to come out.
    const char* tag;
    const char* key;
    const char* panel;          // the panel shown
    int helpContext;
    const char* enabled;        // tools enabled, blank-separated
    const char* calls;          // what the panel was asked, "|"-separated
};

TEST_P(MainWindow, PanelByNodeTag)
{
    QHash<QString, FakePanel*> panels;
    for (const char* n : {"ucAppHelp", "ucTest", "ucClasses", "ucTaker", "ucMedia", "ucQuestionBank", "ucLogs", "ucLocks",
                          "ucSysControl"}) {
        // The panels belong to the navigation control, which deletes them with itself. They start
        // out hidden, so a visible one has been shown by the switch.
        panels.insert(QString::fromLatin1(n), new FakePanel(QString::fromLatin1(n), win->uctreeview));
        panels.value(QString::fromLatin1(n))->hide();
    }
    usePanels([&](const QString& name) -> QObject* { return panels.value(name); });
    // Every tool is made available, so that what is enabled depends on the node's tag alone.
    for (const QString& t : win->unavailableTools())
        win->setToolAvailable(t, true);

    // The numbers in the keys come back as arguments: t9012k9005 gives test 9012 in class 9005,
    // and a key without a number, kx, gives -1. The order of the calls counts too: the logs panel
    // gets its selection mode before loading, the locks panel after it.
    const PanelCase cases[] = {
        {"Top", "", "ucAppHelp", 2487, "", "ShowHelp 0"},
        {"ArchiveClass", "k9003", "ucAppHelp", 2489, "", "ShowHelp 6"},
        {"Tests", "t9012k9005", "ucTest", 0, "deleteObject print printpreview refreshGrid openTest", "loadData 9012 9005"},
        {"Surveys", "t9007k0", "ucTest", 0, "deleteObject print printpreview refreshGrid openTest", "loadData 9007 0"},
        {"Classes", "Classes_t", "ucAppHelp", 1240, "", "ShowHelp 1"},
        {"Class", "k9044", "ucClasses", 1305, "deleteObject", "loadClass 9044"},
        {"Class", "kx", "ucClasses", 1305, "deleteObject", "loadClass -1"},
        {"Media", "Media_t", "ucAppHelp", 1530, "newFolder", "ShowHelp 5"},
        {"MediaTopic", "m9008", "ucAppHelp", 1530, "deleteObject newFolder newFolderUnder", "ShowHelp 5"},
        {"SWX", "x9031", "ucMedia", 1530, "deleteObject", "loadData 9031 3"},
        {"ZWX", "x9032", "ucMedia", 1530, "deleteObject", "loadData 9032 5"},
        {"UserTopic", "r9004", "ucAppHelp", 1600, "deleteObject newFolder newFolderUnder", "ShowHelp 3"},
        {"Takers", "Takers_t", "ucAppHelp", 1600, "newFolder", "ShowHelp 3"},
        {"User", "u9019", "ucTaker", 1630, "deleteObject refreshGrid", "gotoTaker 9019"},
        {"My Account", "a9001", "ucTaker", 1630, "refreshGrid", "gotoTaker 9001"},
        {"QB", "QB_t", "ucAppHelp", 1520, "newFolder", "ShowHelp 4"},
        {"QBTopic", "q9006", "ucQuestionBank", 1525, "deleteObject Group refreshGrid openTest newFolder newFolderUnder",
         "setSelectGrid|loadData 9006 True"},
        {"Logs", "Logs_t", "ucLogs", 1720, "deleteObject Group refreshGrid", "setSelectGrid|loadData"},
        {"Locks", "Locks_t", "ucLocks", 1710, "deleteObject Group refreshGrid", "loadData|setSelectGrid"},
        {"System", "System_t", "ucAppHelp", 1730, "", "ShowHelp 7"},
        {"Settings", "Settings_t", "ucSysControl", 1730, "", ""},
        {"Something new", "zz", "ucAppHelp", 0, "", ""},
    };
    const QStringList watched{QStringLiteral("deleteObject"), QStringLiteral("print"), QStringLiteral("printpreview"),
                              QStringLiteral("refreshGrid"), QStringLiteral("openTest"), QStringLiteral("newFolder"),
                              QStringLiteral("newFolderUnder"), QStringLiteral("Group")};
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.tag);
        for (FakePanel* p : panels)
            p->calls.clear();
        Node* node = addNode(QString::fromLatin1(c.key), QStringLiteral("Node ") + QString::fromLatin1(c.tag), QString::fromLatin1(c.tag));
        choose(node);
        FakePanel* shown = panels.value(QString::fromLatin1(c.panel));
        // isVisibleTo asks whether the panel would show if its parent did, so the result does not
        // depend on the state of the window itself.
        EXPECT_TRUE(shown->isVisibleTo(win->uctreeview));
        for (FakePanel* p : panels) {
            if (p != shown) {
                EXPECT_FALSE(p->isVisibleTo(win->uctreeview)) << p->objectName().toStdString();
            }
        }
        EXPECT_EQ(win->sLastRightPanel.data(), shown);
        EXPECT_EQ(win->helpContextID(), c.helpContext);
        const QStringList on = QString::fromLatin1(c.enabled).split(u' ', Qt::SkipEmptyParts);
        for (const QString& t : watched) {
            // Group is looked up in its band, where the window switches it; the other tools are
            // looked up in the bar's own collection.
            const bool enabled = t == QLatin1String("Group")
                                     ? placed(QStringLiteral("BandGrid"), t)->Enabled()
                                     : tool(t)->Enabled();
            EXPECT_EQ(enabled, on.contains(t)) << t.toStdString();
        }
        EXPECT_EQ(shown->calls.join(u'|'), QString::fromLatin1(c.calls));
        // The node is taken out again so that the tree looks the same to each case.
        win->tvwDB()->Nodes().Remove(node->Index());
    }
    EXPECT_TRUE(started.empty());
}

TEST_P(MainWindow, ToolTextsAndPanelsNotBuiltYet)
{
    FakePanel helpPanel(QStringLiteral("ucAppHelp"), win->uctreeview);
    FakePanel testPanel(QStringLiteral("ucTest"), win->uctreeview);
    int testLoads = 0;
    usePanels([&](const QString& name) -> QObject* {
        if (name == QLatin1String("ucAppHelp"))
            return &helpPanel;
        if (name == QLatin1String("ucTest")) {
            ++testLoads;
            return &testPanel;
        }
        return nullptr;
    });
    for (const QString& t : win->unavailableTools())
        win->setToolAvailable(t, true);
    Node* test = addNode(QStringLiteral("t9003k9009"), QStringLiteral("Quiz"), QStringLiteral("Tests"));
    choose(test);
    // One tool carries a different text in each place: the menu shows its caption with the access
    // key, and the toolbar its tooltip.
    EXPECT_EQ(placed(QStringLiteral("mnuFile"), QStringLiteral("openTest"))->Caption(), QStringLiteral("&Open Test"));
    EXPECT_EQ(placed(QStringLiteral("Standard"), QStringLiteral("openTest"))->ToolTipText(), QStringLiteral("Open Test"));
    EXPECT_EQ(placed(QStringLiteral("Standard"), QStringLiteral("deleteObject"))->ToolTipText(), QStringLiteral("Delete Quiz"));
    // Two test nodes in a row: the panel is reloaded, never hidden in between.
    Node* second = addNode(QStringLiteral("t9004k9009"), QStringLiteral("Quiz 2"), QStringLiteral("Tests"));
    int hides = 0;
    // Counts the hide events of the panel. It returns false, so the panel still receives them and
    // behaves as usual. The final state could not show a short hiding in between, which would be
    // seen as a flicker.
    struct HideSpy : QObject {
        int* count;
        explicit HideSpy(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                ++*count;
            return false;
        }
    } spy(&hides);
    testPanel.installEventFilter(&spy);
    testPanel.calls.clear();
    choose(second);
    EXPECT_EQ(hides, 0);
    // The second node leads to one load with its own ids and to no other call.
    EXPECT_EQ(testPanel.calls, QStringList{QStringLiteral("loadData 9004 9009")});
    testPanel.removeEventFilter(&spy);

    Node* folder = addNode(QStringLiteral("m9005"), QStringLiteral("Pictures"), QStringLiteral("MediaTopic"));
    choose(folder);
    EXPECT_EQ(placed(QStringLiteral("BandGrid"), QStringLiteral("newFolder"))->ToolTipText(), QStringLiteral("New Media Folder"));
    // The tooltip names the chosen folder, so it has to be written anew with each node.
    EXPECT_EQ(placed(QStringLiteral("BandGrid"), QStringLiteral("newFolderUnder"))->ToolTipText(),
              QStringLiteral("Add a Media Folder under Pictures"));
    EXPECT_EQ(placed(QStringLiteral("mnuFile"), QStringLiteral("openTest"))->Caption(), QStringLiteral("&Open"));
    // A category node: nothing to delete from the toolbar.
    choose(addNode(QStringLiteral("Classes_t"), QStringLiteral("Classes"), QStringLiteral("Classes")));
    EXPECT_FALSE(tool(QStringLiteral("deleteObject"))->Enabled());
    EXPECT_EQ(placed(QStringLiteral("Standard"), QStringLiteral("deleteObject"))->ToolTipText(), QString());
    EXPECT_EQ(placed(QStringLiteral("BandGrid"), QStringLiteral("newFolder"))->ToolTipText(), QString());

    // A panel not built yet: the help page of the node's category, never an empty pane.
    helpPanel.calls.clear();
    choose(addNode(QStringLiteral("u9012"), QStringLiteral("Ann"), QStringLiteral("User")));
    EXPECT_TRUE(helpPanel.isVisibleTo(win->uctreeview));
    EXPECT_FALSE(testPanel.isVisibleTo(win->uctreeview));
    EXPECT_EQ(helpPanel.calls, QStringList{QStringLiteral("ShowHelp 3")});
    EXPECT_EQ(win->helpContextID(), 1630);
    helpPanel.calls.clear();
    choose(addNode(QStringLiteral("q9013"), QStringLiteral("Algebra"), QStringLiteral("QBTopic")));
    EXPECT_EQ(helpPanel.calls, QStringList{QStringLiteral("ShowHelp 4")});
    choose(addNode(QStringLiteral("Top2"), QStringLiteral("Top"), QStringLiteral("Top")));
    EXPECT_TRUE(helpPanel.isVisibleTo(win->uctreeview));
    EXPECT_EQ(win->lastPanelName(), QStringLiteral("ucAppHelp"));
}

TEST_P(MainWindow, PanelsAreAskedOnlyThroughTheirInterfaces)
{
    // This widget has the right name and a method of the right name, but does not implement the
    // interface. The window may show it, but may not call it.
    NotAHelpPanel helpPanel(win->uctreeview);
    helpPanel.setObjectName(QStringLiteral("ucAppHelp"));
    usePanels([&](const QString& name) -> QObject* { return name == QLatin1String("ucAppHelp") ? &helpPanel : nullptr; });
    choose(addNode(QStringLiteral("QB_t"), QStringLiteral("Question Bank"), QStringLiteral("QB")));
    choose(addNode(QStringLiteral("Sys"), QStringLiteral("System"), QStringLiteral("System")));
    // Shown, but never called by a member's name.
    EXPECT_TRUE(helpPanel.isVisibleTo(win->uctreeview));
    EXPECT_TRUE(helpPanel.pages.isEmpty());
}

TEST_P(MainWindow, ReportsNodeStartsTheReportProgramEachTime)
{
    Node* reports = addNode(QStringLiteral("Reports_t"), QStringLiteral("Reports"), QStringLiteral("Reports"));
    // The report program is not installed: nothing is started and nothing is said.
    const qsizetype shown = prompts().shown().size();
    choose(reports);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(prompts().shown().size(), shown);
    touch(QStringLiteral("VLReports"));
    choose(reports);
    // The same node is chosen a second time on purpose: each choice starts the program again, even
    // if nothing has changed in the tree.
    choose(reports);
    ASSERT_EQ(started.size(), 2u);
    const QString id = QString::number(CurrentUser().ID);
    EXPECT_EQ(started[0].program, program.path() + QStringLiteral("/VLReports"));
    // The report program gets the user's id and an MD5 sum over a shared text followed by that id.
    // The sum comes as 32 hexadecimal digits.
    EXPECT_EQ(started[0].args, (QStringList{id, CMD5().md5(modSuiteKeys::HandoffText() + id)}));
    EXPECT_EQ(started[0].args[1].size(), 32);
    EXPECT_EQ(win->helpContextID(), 1410);
    // A failed start is ignored: no message, the window stays.
    startResult = false;
    choose(reports);
    // The starter is called and noted before it reports the failure, so the count rises to 3.
    EXPECT_EQ(started.size(), 3u);
    EXPECT_TRUE(win->isVisible());
}

// ---- progress display -----------------------------------------------------------------------

TEST_P(MainWindow, ProgressDisplayOnTheStatusBand)
{
    auto visible = [&](const char* n) { return tool(QString::fromLatin1(n))->Visible(); };
    Tool* text = tool(QStringLiteral("statusText"));
    EXPECT_TRUE(visible("null"));
    EXPECT_FALSE(visible("red"));
    win->startPercent();
    // The percentage is still written to the text tool although that is hidden while the bar is
    // shown.
    EXPECT_EQ(text->Caption(), QStringLiteral("0%"));
    EXPECT_FALSE(text->Visible());
    EXPECT_TRUE(visible("statusPercent"));
    EXPECT_TRUE(visible("red"));
    EXPECT_FALSE(visible("null"));
    EXPECT_EQ(win->ProgressBar1->value(), 0);
    EXPECT_EQ(tool(QStringLiteral("statusPercent"))->Custom(), win->ProgressBar1);
    win->showPercent(33.3333f);
    // The text has at most two decimals and drops those it does not need: 33.3333 becomes 33.33%,
    // and 100 is shown without any. The bar takes the whole number.
    EXPECT_EQ(text->Caption(), QStringLiteral("33.33%"));
    EXPECT_EQ(win->ProgressBar1->value(), 33);
    win->showPercent(100.0f);
    EXPECT_EQ(text->Caption(), QStringLiteral("100%"));
    EXPECT_EQ(win->ProgressBar1->value(), 100);
    win->endPercent();
    EXPECT_EQ(text->Caption(), QString());
    EXPECT_TRUE(text->Visible());
    EXPECT_FALSE(visible("statusPercent"));
    EXPECT_TRUE(visible("null"));
    EXPECT_FALSE(visible("red"));
    // The status icons: exactly one of the four.
    const char* icons[] = {"null", "red", "green", "yellow"};
    for (int16_t i = 0; i < 4; ++i) {
        win->showStatus(QStringLiteral("state %1").arg(i), i);
        EXPECT_EQ(text->Caption(), QStringLiteral("state %1").arg(i));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(visible(icons[j]), i == j) << i << " " << j;
    }
    // Progress callers reach the members by name too.
    EXPECT_TRUE(QMetaObject::invokeMethod(win, "startPercent"));
    // Qt finds a method by name together with its argument types. The argument has to be a float,
    // as a double would not match, and a false result would mean that nothing was called.
    EXPECT_TRUE(QMetaObject::invokeMethod(win, "showPercent", Q_ARG(float, 12.5f)));
    EXPECT_EQ(text->Caption(), QStringLiteral("12.5%"));
    EXPECT_TRUE(QMetaObject::invokeMethod(win, "endPercent"));
}

// ---- recent tests ---------------------------------------------------------------------------

TEST_P(MainWindow, RecentTestEntriesSkipDeletedTests)
{
    CDAC_ADO& d = db->Database();
    d.RunSQL(QStringLiteral("insert into classes (cl_id, cl_code, cl_desc) values (71, 'C71', 'Class')"));
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (int i = 0; i < 3; ++i) {
        // The ids run from 801 in the order of the names, so an id minus 801 gives the name again.
        d.RunSQL(QStringLiteral("insert into tests (tst_id, tst_name) values (%1, '%2')").arg(801 + i).arg(QString::fromLatin1(names[i])));
        d.RunSQL(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, 71)").arg(801 + i));
        CurrentUser().AddMRUTest(801 + i, 71, *db);
    }
    // The list holds the newest first.
    std::vector<QString> order;
    // The order is read from the list itself and not written down here. The list counts from 1,
    // while the menu entries count from mnuList0.
    for (int i = 1; i <= CurrentUser().GetMRUCount(); ++i)
        order.push_back(QString::fromLatin1(names[CurrentUser().GetMRUTestID(i) - 801]));
    ASSERT_EQ(order.size(), 3u);
    Module1::RefreshMRUMenu();
    for (int i = 0; i < 5; ++i) {
        Tool* entry = tool(QStringLiteral("mnuList%1").arg(i));
        EXPECT_EQ(entry->Visible(), i < 3) << i;
        if (i < 3) {
            // The number in the caption is one higher than the one in the tool's name, and the &
            // makes it the access key: mnuList0 starts with &1.
            EXPECT_EQ(entry->Caption(), QStringLiteral("&%1 ").arg(i + 1) + order[i]);
        }
    }
    // The second entry's test is deleted: its entry hides, the others keep their numbers.
    d.RunSQL(QStringLiteral("delete from tests where tst_id = %1").arg(CurrentUser().GetMRUTestID(2)));
    Module1::RefreshMRUMenu();
    EXPECT_TRUE(tool(QStringLiteral("mnuList0"))->Visible());
    EXPECT_FALSE(tool(QStringLiteral("mnuList1"))->Visible());
    EXPECT_TRUE(tool(QStringLiteral("mnuList2"))->Visible());
    // The third entry keeps its place and its number 3. An entry stands for a position in the
    // list, so moving the texts up would make a click open another test.
    EXPECT_EQ(tool(QStringLiteral("mnuList2"))->Caption(), QStringLiteral("&3 ") + order[2]);
    EXPECT_FALSE(tool(QStringLiteral("mnuList3"))->Visible());
    // An empty list hides them all.
    CurrentUser().ClearMRU();
    Module1::RefreshMRUMenu();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(tool(QStringLiteral("mnuList%1").arg(i))->Visible());
}

// Each MainWindow test runs once for every engine in the list, with a fixture of its own each
// time.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindow, VTS_ALL_DB_ENGINES);

} // namespace


#include "test_mainwin.moc"
