// The tree's editing on each engine: which labels may be edited, deleting through a
// panel without the member, the keys, opening in the editor window, new subjects and
// media folders, and drops handed to the bank, test and media panels (fakes standing
// in for panels the program does not have here).
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"
#include "platform/ui/Controls.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using platform::ui::DataObject;
using platform::ui::Node;
using vts::test::prompts;

namespace {

// The bank, media and test panels as the tree sees them, recording each call.
class FakeTreePanel : public QWidget,
                      public VeltoraPanel,
                      public WindowMakers::BankTreePanel,
                      public WindowMakers::MediaTreePanel,
                      public WindowMakers::TestTreePanel {
public:
    // The frame handed to the panel maker becomes the Qt parent and so the owner; the fixture only
    // borrows the pointer.
    explicit FakeTreePanel(QWidget* parent) : QWidget(parent) {}
    // One entry per recorded call, in call order, so a test can compare the whole list and notice
    // a missing, extra or swapped call.
    QStringList calls;
    // The name both add calls give back. Left empty it plays a dialog the user cancelled, and the
    // tree must then add no node.
    QString answer;
    // Serves as the current subject id and as the current media folder id. The tree reads it after
    // an add to build the new node's key (777 gives "q777"), and on a drop of bank questions as
    // the subject they come from.
    int32_t newId = 0;

    QString addNewTopic(int32_t parent) override { return made(QStringLiteral("addNewTopic %1").arg(parent)); }
    int32_t uc_topic_id() const override { return newId; }
    void copySelectedIDsToTopic(const QString& ids, int32_t source, const QString& target) override
    {
        calls << QStringLiteral("copy %1 %2 %3").arg(ids).arg(source).arg(target);
    }
    void moveSelectedIDsToTopic(const QString& ids, int32_t source, const QString& target) override
    {
        calls << QStringLiteral("move %1 %2 %3").arg(ids).arg(source).arg(target);
    }
    void moveSelectedFolder(const QString& id, const QString& target) override
    {
        calls << QStringLiteral("moveFolder %1 %2").arg(id, target);
    }
    QString addNewMediaFolder(int32_t parent) override { return made(QStringLiteral("addNewMediaFolder %1").arg(parent)); }
    int32_t uc_media_folder_id() const override { return newId; }
    void moveSelectedImage(const QString& id, const QString& target) override
    {
        calls << QStringLiteral("moveImage %1 %2").arg(id, target);
    }
    void ucOLEDragDropB(const DataObject& data) override { calls << QStringLiteral("files ") + data.files.join(u','); }
    void moveUserScoreToOtherTest(int32_t testId, int32_t classId) override
    {
        calls << QStringLiteral("score %1 %2").arg(testId).arg(classId);
    }
    // These overrides only satisfy the interface. They record nothing, so calls to them cannot
    // upset the exact lists the tests compare.
    void keyPress(const QVariant&) override {}
    void printReport(int) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override
    {
        calls << QStringLiteral("deleteCurrentRecord");
        return deleteAnswer;
    }
    QVariant editCurrentTreeField(const QString& text) override
    {
        calls << QStringLiteral("rename ") + text;
        return renameAnswer;
    }
    // Both answers start as refusals, so a test that wants a deletion or a rename to go through
    // has to say so first.
    bool deleteAnswer = false;
    bool renameAnswer = false;

private:
    QString made(const QString& call)
    {
        calls << call;
        return answer;
    }
};

// Stands in for the editor window. The entries show the order the tree has to keep: a blank test
// of the right type first, then the load, then the jump to a question.
class FakeEditor : public WindowMakers::EditorWindow {
public:
    QStringList calls;
    // Set to false to play a load that fails; the call is still recorded.
    bool loads = true;
    // Held by value, so it lives and dies with the fake; window() gives out its address and no one
    // may delete it.
    QWidget window_;
    bool newBlankTest(int16_t type) override
    {
        calls << QStringLiteral("new %1").arg(type);
        return true;
    }
    bool loadExistingTest(int32_t test, int32_t cls, int32_t topic) override
    {
        calls << QStringLiteral("load %1 %2 %3").arg(test).arg(cls).arg(topic);
        return loads;
    }
    void JumpToQuestion(int16_t row) override { calls << QStringLiteral("jump %1").arg(row); }
    QWidget* window() override { return &window_; }
};

// Runs the tree against the fake panels and one fake editor. Most tests call the tree's event
// handlers directly; the label test with real mouse and keys is the exception.
class TreeEdit : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked for here before the database and tree are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        seed(true);
        // Set before login() and show(), because the tests call fake() straight after SetUp and
        // the panels have to exist by then. Names other than these three get a null pointer from
        // this maker.
        WindowMakers::panelMakerForTests() = [this](const QString& name, VTSVL_TREEVIEW&, QWidget* frame) -> QWidget* {
            if (name != QLatin1String("ucQuestionBank") && name != QLatin1String("ucMedia") && name != QLatin1String("ucTest"))
                return nullptr;
            auto* p = new FakeTreePanel(frame);
            // Keyed by panel name, so a panel made again under the same name replaces the earlier
            // pointer.
            fakes.insert(name, p);
            return p;
        };
        // The same editor is handed out at each request, so its list grows over several openings;
        // tests that need a fresh one clear it.
        WindowMakers::editorWindowMaker() = [this]() -> WindowMakers::EditorWindow* { return &editor; };
        login(QStringLiteral("boss"));
        // Reads the field at the time of the call, which lets a test change the shown panel
        // halfway, or set it to null for no panel.
        tree->panelShownLast = [this]() -> QObject* { return shown; };
        tree->placeEditor = [this](QWidget&) { ++placed; };
        tree->show();
    }
    // The two makers live outside the fixture and their lambdas capture it. They are emptied
    // before the base class takes the rest down, so that neither can be called on a fixture that
    // is gone.
    void TearDown() override
    {
        WindowMakers::panelMakerForTests() = nullptr;
        WindowMakers::editorWindowMaker() = nullptr;
        TreeDbTest::TearDown();
    }
    FakeTreePanel* fake(const char* name) { return fakes.value(QLatin1String(name)); }
    // Counts as the first click on the node: it selects it and runs the click handler. A further
    // tvwDB_NodeClick() on the same node is then the second click, which label editing depends on.
    void select(Node* n)
    {
        tree->tvwDB()->setSelectedItem(n);
        tree->tvwDB_NodeClick(n);
    }
    QPointF at(Node* n)
    {
        // Comes before the measuring, since the item's rectangle is relative to the scrolled
        // viewport and is empty for an item inside a closed parent. The point is good only until
        // the tree scrolls again.
        n->EnsureVisible();
        const QPoint c = tree->tvwDB()->visualItemRect(n).center();
        return QPointF(platform::ui::PixelsToTwips(c.x()), platform::ui::PixelsToTwips(c.y()));
    }
    // A drag of a suite window: its text with the suite's mark.
    static DataObject suiteDrag(const QString& text)
    {
        DataObject d;
        d.SetData(text);
        d.fromSuite = true;
        return d;
    }
    // Plays drag-over and drop in the order a real drag gives them. The drop follows even when the
    // drag-over refused, so the drop handler has to hold back by itself. The shift state goes to
    // the drag-over alone; a copy with Ctrl therefore works only if the tree remembers the action
    // until the drop.
    int dragAndDrop(const DataObject& d, Node* target, int shift = 0)
    {
        // Starts at a value no test expects, so a handler that leaves the effect untouched cannot
        // pass for one that refused.
        int effect = -1;
        const QPointF p = at(target);
        tree->tvwDB_OLEDragOver(d, effect, shift, float(p.x()), float(p.y()));
        tree->tvwDB_OLEDragDrop(d, float(p.x()), float(p.y()));
        return effect;
    }

    QHash<QString, FakeTreePanel*> fakes;
    FakeEditor editor;
    // Null means no panel is shown, which is how each test starts.
    QObject* shown = nullptr;
    int placed = 0;
};

// tvwDB_BeforeLabelEdit() returns true to cancel the edit. The first click on a node must cancel
// for each kind, and only the second may let the edit begin.
TEST_P(TreeEdit, LabelsAreEditedOnlyOnASecondClickOfTheirKinds)
{
    struct Case {
        QString key;
        bool allowed;
    };
    // The archive is a class with a "k" key just like BIO101 but must not be renamed, so the key's
    // first letter alone cannot decide.
    const QString archive = QStringLiteral("k%1").arg(idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'")));
    node(QStringLiteral("Takers"))->setExpanded(true);
    const Case cases[] = {{QStringLiteral("Classes"), false},
                          {QStringLiteral("k%1").arg(cls[QStringLiteral("BIO101")]), true},
                          {archive, false},
                          {testKey(QStringLiteral("Beta"), QStringLiteral("CHEM200")), true},
                          {QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]), true},
                          {QStringLiteral("QB"), false},
                          {QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]), true},
                          {QStringLiteral("Takers"), false},
                          {QStringLiteral("Media"), false},
                          {QStringLiteral("Reports"), false}};
    for (const Case& c : cases) {
        Node* n = node(c.key);
        ASSERT_NE(n, nullptr) << c.key.toStdString();
        select(n);
        EXPECT_TRUE(tree->tvwDB_BeforeLabelEdit()) << "first click " << c.key.toStdString();
        tree->tvwDB_NodeClick(n);
        // Negated because the handler's true means cancel: for BIO101 it returns false, which
        // matches allowed = true.
        EXPECT_EQ(!tree->tvwDB_BeforeLabelEdit(), c.allowed) << c.key.toStdString();
    }
    // The root is reached by climbing from the first node, as Item() counts from 1. It follows the
    // same rule as the category nodes: no editing, even on the second click.
    Node* root = tree->tvwDB()->Nodes().Item(1)->Root();
    select(root);
    tree->tvwDB_NodeClick(root);
    EXPECT_TRUE(tree->tvwDB_BeforeLabelEdit());
}

TEST_P(TreeEdit, ARenameThePanelRefusesKeepsTheOldTextAndLogsNothing)
{
    Node* math = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]));
    select(math);
    shown = fake("ucQuestionBank");
    // Taken before both attempts. The count ending at logs + 1 after one refusal and one success
    // shows that the refusal wrote nothing.
    const int logs = vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 65"));
    // True tells the tree view to drop the new text. The fake refuses here because renameAnswer is
    // still false.
    EXPECT_TRUE(tree->tvwDB_AfterLabelEdit(QStringLiteral("Maths")));
    fake("ucQuestionBank")->renameAnswer = true;
    // Emptied so that the check below sees only what the accepted rename adds.
    panels.clear();
    EXPECT_FALSE(tree->tvwDB_AfterLabelEdit(QStringLiteral("Maths")));
    EXPECT_EQ(fake("ucQuestionBank")->calls, (QStringList{QStringLiteral("rename Maths"), QStringLiteral("rename Maths")}));
    EXPECT_EQ(vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 65")), logs + 1);
    EXPECT_EQ(panels, QStringList{QStringLiteral("QBTopic")});
    EXPECT_TRUE(tree->tvwDB_AfterLabelEdit(QString()));   // an empty text cancels, unasked
    EXPECT_EQ(fake("ucQuestionBank")->calls.size(), 2);
}

// Drives the real widget with mouse and keys, so the view's own opening and closing of the label
// editor is covered along with the two handlers.
TEST_P(TreeEdit, ASecondClickOnASubjectEditsItsLabelInPlace)
{
    FakeTreePanel* bank = fake("ucQuestionBank");
    bank->renameAnswer = true;
    shown = bank;
    platform::ui::TreeView* t = tree->tvwDB();
    Node* art = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Art")]));
    art->EnsureVisible();
    // In viewport pixels, as QTest wants them, unlike the fixture's at(), which this name hides
    // and which gives twips.
    const QPoint at = t->visualItemRect(art).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    // Without this pause the two clicks would be taken for a double click, which opens the subject
    // instead of editing its label.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    QLineEdit* editor = nullptr;
    // The editor need not appear at once, so this polls for it. The lambda also stores the
    // pointer, and the visibility check passes over an editor that is closed but not yet
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = t->viewport()->findChild<QLineEdit*>()) && editor->isVisible(); },
                                vts::test::waitLimitMs()));
    // The old label is selected first, so the typed text replaces it and is not added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Fine Art"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bank->calls.contains(QStringLiteral("rename Fine Art")); }, vts::test::waitLimitMs()));
    EXPECT_EQ(art->Text(), QStringLiteral("Fine Art"));
    // Refused by the panel: the old text stays.
    bank->renameAnswer = false;
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // One click is enough this time, because the node is still the selected one from the first
    // edit. The editor is then looked up again, since the earlier pointer may be dangling.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = t->viewport()->findChild<QLineEdit*>()) && editor->isVisible(); },
                                vts::test::waitLimitMs()));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Nope"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bank->calls.contains(QStringLiteral("rename Nope")); }, vts::test::waitLimitMs()));
    EXPECT_EQ(art->Text(), QStringLiteral("Fine Art"));
}

TEST_P(TreeEdit, DeletingAskThePanelAndRepairsBySubjectAndMediaFolder)
{
    // A panel that declines: nothing changes.
    Node* math = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]));
    select(math);
    shown = fake("ucQuestionBank");
    tree->DeleteObject();
    // The fake's deleteAnswer is still false here, so the node must survive the request.
    EXPECT_NE(node(math->Key()), nullptr);
    // No panel at all: nothing.
    shown = nullptr;
    tree->DeleteObject();
    // The subject goes with its sub-subjects, the selection moves to the previous sibling.
    shown = fake("ucQuestionBank");
    fake("ucQuestionBank")->deleteAnswer = true;
    // Read before the deletion, because the node math points to is gone afterwards; from then on
    // the subject is looked up by key only.
    Node* before = math->Previous();
    tree->DeleteObject();
    EXPECT_EQ(node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")])), nullptr);
    EXPECT_EQ(node(QStringLiteral("q%1").arg(topic[QStringLiteral("Algebra")])), nullptr);
    // A subject that was the first in the bank has no previous sibling, and the selection then
    // falls back to QB.
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), before ? before : node(QStringLiteral("QB")));
    EXPECT_EQ(vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 63 and log_message = 'Math'")), 1);
}

// The handler takes VB key codes: 45 is Insert, 13 Enter, 116 F5 and 46 Delete.
TEST_P(TreeEdit, KeysCreateDeleteRefreshAndOpen)
{
    // Insert on a subject makes one at the top of the bank; Enter opens it in the editor.
    FakeTreePanel* bank = fake("ucQuestionBank");
    bank->answer = QStringLiteral("Zoology");
    bank->newId = 777;
    select(node(QStringLiteral("q%1").arg(topic[QStringLiteral("Algebra")])));
    tree->tvwDB_KeyUp(45, 0);
    EXPECT_EQ(bank->calls, QStringList{QStringLiteral("addNewTopic 0")});
    Node* made = node(QStringLiteral("q777"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent()->Key(), QStringLiteral("QB"));
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), made);
    EXPECT_EQ(made->Tag().toString(), QStringLiteral("QBTopic"));
    // Good for one opening: the 4 leads to "jump 4" after the load, and the tree then sets it back
    // to 0 so that the next opening does not jump.
    tree->JumpToQuestion = 4;
    tree->tvwDB_KeyUp(13, 0);
    // For a subject the test and class ids are 0 and only the third number, the subject's id, is
    // set.
    EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("new 3"), QStringLiteral("load 0 0 777"), QStringLiteral("jump 4")}));
    EXPECT_EQ(tree->JumpToQuestion, 0);
    EXPECT_EQ(placed, 2);

    // A media folder made under the selected one from the menu's "under" route.
    FakeTreePanel* media = fake("ucMedia");
    media->answer = QStringLiteral("Pictures");
    media->newId = 55;
    select(node(QStringLiteral("Media")));
    tree->addMediaFolder(0);
    ASSERT_NE(node(QStringLiteral("m55")), nullptr);
    media->answer = QStringLiteral("Icons");
    media->newId = 56;
    // The argument is the parent's id: 55 puts the new folder below "m55", while 0 means directly
    // under Media.
    tree->addMediaFolder(55);
    EXPECT_EQ(node(QStringLiteral("m56"))->Parent()->Key(), QStringLiteral("m55"));
    // A cancelled dialog adds nothing.
    media->answer.clear();
    tree->addMediaFolder(0);
    // Two folders made and one cancelled: the panel was asked each time, though the last request
    // added no node.
    EXPECT_EQ(media->calls.size(), 3);

    // F5 on a user-type node rebuilds the users; Delete reaches the shown panel.
    node(QStringLiteral("Takers"))->setExpanded(true);
    select(node(QStringLiteral("Takers")));
    const QString before = node(QStringLiteral("Takers"))->Text();
    tree->tvwDB_KeyUp(116, 0);
    // The rebuild may replace the nodes, so each check looks the node up by key and keeps no
    // pointer across the refresh.
    ASSERT_NE(node(QStringLiteral("Takers")), nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), node(QStringLiteral("Takers")));
    EXPECT_EQ(node(QStringLiteral("Takers"))->Text(), before);
    shown = bank;
    tree->tvwDB_KeyUp(46, 0);
    EXPECT_EQ(bank->calls.last(), QStringLiteral("deleteCurrentRecord"));
}

TEST_P(TreeEdit, OpeningATestOrSurveyAndAFailedLoad)
{
    select(node(testKey(QStringLiteral("Beta"), QStringLiteral("CHEM200"))));
    tree->tvwDB_DblClick();
    // A survey opens as type 1 and an ordinary test, Alpha below, as type 0. The class goes along
    // with the test id, and the subject is 0.
    EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("new 1"),
                                         QStringLiteral("load %1 %2 0").arg(tst[QStringLiteral("Beta")]).arg(cls[QStringLiteral("CHEM200")])}));
    editor.calls.clear();
    editor.loads = false;
    // Shown beforehand, so that finding it hidden after the failed load proves the tree hid it.
    editor.window_.show();
    select(node(testKey(QStringLiteral("Alpha"), QStringLiteral("BIO101"))));
    tree->tvwDB_KeyUp(13, 0);
    EXPECT_EQ(editor.calls.first(), QStringLiteral("new 0"));
    EXPECT_FALSE(editor.window_.isVisible());
    // Other nodes open nothing; QB only turns its picture.
    editor.calls.clear();
    select(node(QStringLiteral("Classes")));
    tree->tvwDB_DblClick();
    Node* qb = node(QStringLiteral("QB"));
    select(qb);
    // Opened first, because the picture follows the node's state: an open QB gets "openQB".
    qb->setExpanded(true);
    tree->tvwDB_DblClick();
    EXPECT_EQ(qb->Image().toString(), QStringLiteral("openQB"));
    EXPECT_TRUE(editor.calls.isEmpty());
    // Without an editor window nothing happens.
    WindowMakers::editorWindowMaker() = nullptr;
    select(node(testKey(QStringLiteral("Beta"), QStringLiteral("CHEM200"))));
    tree->tvwDB_DblClick();
    EXPECT_TRUE(editor.calls.isEmpty());
}

TEST_P(TreeEdit, DropsReachTheBankTestAndMediaPanels)
{
    Node* math = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]));
    Node* art = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Art")]));
    FakeTreePanel* bank = fake("ucQuestionBank");
    // Makes Math the bank panel's current subject, which the tree passes on as the source of the
    // questions.
    bank->newId = topic[QStringLiteral("Math")];
    // Bank questions: a plain drop moves, Ctrl alone copies; a forged text is refused.
    EXPECT_EQ(dragAndDrop(suiteDrag(QStringLiteral("QBANK11,12")), art), int(platform::ui::vbDropEffectMove));
    // The 2 is VB's mask for Ctrl.
    EXPECT_EQ(dragAndDrop(suiteDrag(QStringLiteral("QBANK13")), art, 2), int(platform::ui::vbDropEffectCopy));
    dragAndDrop(suiteDrag(QStringLiteral("QBANK1;drop table x")), art);
    DataObject foreign;
    foreign.SetData(QStringLiteral("QBANK14"));
    EXPECT_EQ(dragAndDrop(foreign, art), int(platform::ui::vbDropEffectNone));
    const QString a = QString::number(topic[QStringLiteral("Art")]), m = QString::number(topic[QStringLiteral("Math")]);
    // The exact list also shows that neither the altered text nor the drag without the suite's
    // mark reached the panel, although both were dropped.
    EXPECT_EQ(bank->calls, (QStringList{QStringLiteral("move 11,12 %1 %2").arg(m, a), QStringLiteral("copy 13 %1 %2").arg(m, a)}));

    // A subject dragged from the tree onto QB: to the top.
    bank->calls.clear();
    select(math);
    DataObject subject;
    int allowed = 0;
    // The tree fills in the text and its own mark from the selected node, so suiteDrag() is not
    // needed here.
    tree->tvwDB_OLEStartDrag(subject, allowed);
    dragAndDrop(subject, node(QStringLiteral("QB")));
    EXPECT_EQ(bank->calls, QStringList{QStringLiteral("moveFolder %1 0").arg(m)});

    // A score onto another test; a survey takes none.
    EXPECT_EQ(dragAndDrop(suiteDrag(QStringLiteral("USCOR9")), node(testKey(QStringLiteral("Beta"), QStringLiteral("CHEM200")))),
              int(platform::ui::vbDropEffectNone));
    dragAndDrop(suiteDrag(QStringLiteral("USCOR9")), node(testKey(QStringLiteral("Gamma"), QStringLiteral("BIO101"))));
    EXPECT_EQ(fake("ucTest")->calls, QStringList{QStringLiteral("score %1 %2").arg(tst[QStringLiteral("Gamma")]).arg(cls[QStringLiteral("BIO101")])});

    // Files from outside onto Media are copied in.
    DataObject files;
    // File drops need no suite mark. The paths do not have to exist, as the fake only notes them,
    // joined by a comma in their given order.
    files.files = QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.png")};
    EXPECT_EQ(dragAndDrop(files, node(QStringLiteral("Media"))), int(platform::ui::vbDropEffectCopy));
    EXPECT_EQ(fake("ucMedia")->calls, QStringList{QStringLiteral("files /tmp/a.png,/tmp/b.png")});
}

// Runs each TEST_P above once for each database engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, TreeEdit, VTS_ALL_DB_ENGINES);

} // namespace
