// The editor's choose dialog through its controls: the class tree with tests, the
// five actions, new classes at the name limit, the subject tree and its passes.
#include "MainMenu/ui/frmGenericChoice.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::ui::Node;

namespace {

// The tests share one pattern: the fixture seeds classes and tests, open() builds a dialog over
// the same model, click(), press() and tool() work it, and the outcome is read from the dialog,
// from CurrentTest(), CurrentClass() or QuestionBuffer(), and from the database.
class ChooseDialog : public EditorDbTest {
protected:
    void SetUp() override
    {
        EditorDbTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so
        // without this check the inserts below would still run on a database that may not be
        // there.
        if (IsSkipped() || HasFatalFailure())
            return;
        bio = addClass(QStringLiteral("BIO"));
        chem = addClass(QStringLiteral("CHEM"));
        alpha = addTest(QStringLiteral("Alpha"), bio);
        // The extra 1 makes Poll a survey: the tree test expects tag and image "Survey" for it,
        // and "Test" with "smlBook" for the other two.
        poll = addTest(QStringLiteral("Poll"), bio, 1);
        beta = addTest(QStringLiteral("Beta"), chem);
    }
    // The action decides which tree is loaded: SaveQBank and ShowTopics get the subjects, the
    // others get the classes with their tests. Rows must be in the database before this call,
    // because the tree is filled here. The caller owns the dialog.
    std::unique_ptr<frmGenericChoice> open(const QString& action)
    {
        auto d = std::make_unique<frmGenericChoice>(*model);
        d->Action = action;
        if (action == QLatin1String("SaveQBank") || action == QLatin1String("ShowTopics"))
            d->loadTopics();
        else
            d->loadClassesTest(true);
        // show() returns at once, unlike exec(), so a test can go on to press buttons and then
        // read result() from the same dialog.
        d->show();
        return d;
    }
    // A click on the node's row, as the user gives it.
    void click(frmGenericChoice& d, const QString& key)
    {
        // Both checks in here are fatal ones, but they leave this helper and not the calling test,
        // which goes on after a failed click.
        platform::ui::TreeView* t = d.tvwGeneric();
        Node* n = t->Nodes().Find(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        // A row inside a collapsed branch has no rectangle to click on, so all ancestors are
        // opened first. The node's own expansion is left as it was. Opening the ancestors has side
        // effects that later checks can see, such as a folder image changing to "openFolder".
        for (Node* p = n->Parent(); p; p = p->Parent())
            p->setExpanded(true);
        t->scrollToItem(n);
        // Item views take their mouse events on the viewport, and visualItemRect() gives viewport
        // coordinates, so the two belong together. The scroll has to come first, or the centre
        // could lie outside the visible area.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
        ASSERT_EQ(t->SelectedItem(), n);
    }
    // Takes the button's object name, not its caption. click() runs the connected slots before it
    // returns, so the result can be checked on the next line.
    void press(frmGenericChoice& d, const char* button) { d.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
    void tool(frmGenericChoice& d, const char* name)
    {
        // trigger() goes straight to the action without a mouse, so the state a user would depend
        // on, enabled and visible, is checked beforehand.
        platform::ui::Button* b = d.toolbar()->Buttons().Item(QString::fromLatin1(name));
        ASSERT_TRUE(b->Enabled() && b->Visible()) << name;
        b->action()->trigger();
    }
    // A parent of 0 puts the subject at the top level, under the node "m0". The highest id is
    // taken among rows of the same name, so with ascending ids a repeated name still gives the row
    // just added.
    int32_t addTopic(const QString& name, int32_t parent)
    {
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('%1', %2)").arg(name).arg(parent));
        return idOf(QStringLiteral("max(topic_id)"), QStringLiteral("topics"), QStringLiteral("topic_name = '%1'").arg(name));
    }
    int32_t bio = 0, chem = 0, alpha = 0, poll = 0, beta = 0;
};

TEST_P(ChooseDialog, TheClassTreeHasItsKeysTagsAndImages)
{
    CurrentTest().Name = QStringLiteral("Alpha");
    // Making CHEM the current class is what the last two checks rest on: its node must come up
    // expanded while BIO stays closed.
    CurrentClass().ID = chem;
    auto d = open(QStringLiteral("OpenTest"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Open Test/Survey"));
    EXPECT_FALSE(d->nameBox()->isVisible());
    platform::ui::NodeCollection& nodes = d->tvwGeneric()->Nodes();
    Node* root = nodes.Find(QStringLiteral("Classes"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), vldb().ClassReferencePlural());
    EXPECT_EQ(root->Tag().toString(), QStringLiteral("Top"));
    EXPECT_TRUE(root->Expanded());
    struct Want {
        QString key, text, tag, image;
    };
    // Class nodes are keyed "k" plus the class id, test nodes "c", class id, "k", test id: test 5
    // in class 2 is "c2k5". With the class in the key, one test linked to two classes gets two
    // distinct nodes. The main tree in test_class_panel.cpp uses another order, "t", test id, "k",
    // class id.
    const Want want[] = {
        {QStringLiteral("k%1").arg(bio), QStringLiteral("BIO"), QStringLiteral("Class"), QStringLiteral("class")},
        {QStringLiteral("c%1k%2").arg(bio).arg(alpha), QStringLiteral("Alpha"), QStringLiteral("Test"), QStringLiteral("smlBook")},
        {QStringLiteral("c%1k%2").arg(bio).arg(poll), QStringLiteral("Poll"), QStringLiteral("Survey"), QStringLiteral("Survey")},
        {QStringLiteral("c%1k%2").arg(chem).arg(beta), QStringLiteral("Beta"), QStringLiteral("Test"), QStringLiteral("smlBook")},
    };
    for (const Want& w : want) {
        Node* n = nodes.Find(w.key);
        ASSERT_NE(n, nullptr) << w.key.toStdString();
        EXPECT_EQ(n->Text(), w.text);
        EXPECT_EQ(n->Tag().toString(), w.tag);
        EXPECT_EQ(n->Image().toString(), w.image);
    }
    // The current class is opened, the other stays closed.
    EXPECT_TRUE(nodes.Find(QStringLiteral("k%1").arg(chem))->Expanded());
    EXPECT_FALSE(nodes.Find(QStringLiteral("k%1").arg(bio))->Expanded());
}

TEST_P(ChooseDialog, OpenTestTakesTheClickedTestOrReopensUnderAClass)
{
    // Starting from Beta in CHEM means that Poll and BIO can end up current only through the
    // click.
    CurrentTest().ID = beta;
    CurrentClass().ID = chem;
    {
        auto d = open(QStringLiteral("OpenTest"));
        click(*d, QStringLiteral("c%1k%2").arg(bio).arg(poll));
        // The name box is filled from the clicked test even though it is hidden for this action.
        EXPECT_EQ(d->nameBox()->text(), QStringLiteral("Poll"));
        press(*d, "cmdOK");
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(CurrentTest().ID, poll);
        EXPECT_EQ(CurrentClass().ID, bio);
    }
    {
        // A class node: the chosen test stays the current one.
        auto d = open(QStringLiteral("OpenTest"));
        // The blocks depend on their order: Poll is still current from the one before, so this
        // shows that choosing a class changes the class and leaves the test alone.
        click(*d, QStringLiteral("k%1").arg(chem));
        EXPECT_TRUE(d->nameBox()->text().isEmpty());
        press(*d, "cmdOK");
        EXPECT_EQ(CurrentTest().ID, poll);
        EXPECT_EQ(CurrentClass().ID, chem);
    }
    {
        auto d = open(QStringLiteral("OpenTest"));
        press(*d, "cmdCancel");
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // Cancel does not restore the earlier test: Poll was current when the dialog opened, and
        // the id is 0 afterwards.
        EXPECT_EQ(CurrentTest().ID, 0);
    }
}

TEST_P(ChooseDialog, SaveTestRefusesAUsedNameAndStoresANewTest)
{
    // Starts a test that has no row yet, so the save inserts one. The next test case loads a
    // stored test instead, and there the same action renames.
    ASSERT_TRUE(model->newBlankTest(0));
    auto d = open(QStringLiteral("SaveTest"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Save Test"));
    EXPECT_EQ(d->nameLabel()->text(), QStringLiteral("Test Name:"));
    EXPECT_EQ(d->nameBox()->maxLength(), 40);
    // Taken before the three refused saves; the same count after them shows that none of them left
    // a row behind.
    const int before = count(QStringLiteral("select count(*) from tests"));

    d->nameBox()->setText(QString());
    // The answer has to be queued before the press, since the message comes up inside the click.
    // The text is the part of the message that is expected.
    prompts().answer(vb::vbOK, QStringLiteral("Enter a name for the Test"));
    press(*d, "cmdOK");
    // Name and class were both missing in the first attempt and the name was asked for first. With
    // a name given, the missing class is the next thing refused.
    d->nameBox()->setText(QStringLiteral("Gamma"));
    prompts().answer(vb::vbOK, QStringLiteral("Choose a class where you want the Test saved."));
    press(*d, "cmdOK");
    click(*d, QStringLiteral("c%1k%2").arg(bio).arg(alpha));   // a test node chooses its class
    // The name is set after the click, so whatever the click may put into the box is overwritten.
    // BIO already holds an Alpha, which makes this the duplicate case.
    d->nameBox()->setText(QStringLiteral("Alpha"));
    prompts().answer(vb::vbOK, QStringLiteral("A test with that name already exists in this"));
    press(*d, "cmdOK");
    // A refused save leaves the dialog open, so the name can be corrected and the class chosen by
    // the earlier click still counts for the save below.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests")), before);

    d->nameBox()->setText(QStringLiteral("Gamma"));
    press(*d, "cmdOK");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Zero pending prompts proves that all three queued refusals were really shown.
    EXPECT_EQ(prompts().pending(), 0);
    const int32_t gamma = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Gamma'"));
    ASSERT_GT(gamma, 0);
    EXPECT_EQ(CurrentTest().ID, gamma);
    EXPECT_EQ(CurrentClass().ID, bio);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1 and cl_id = %2").arg(gamma).arg(bio)), 1);
}

TEST_P(ChooseDialog, SaveTestOfAStoredTestRenamesAndLinksIt)
{
    // Loading from the database gives the current test a stored id, which turns the save into an
    // update of that row.
    CurrentTest().InitFromDB(vldb(), alpha);
    CurrentTest().Name = QStringLiteral("Alpha");
    auto d = open(QStringLiteral("SaveTest"));
    EXPECT_EQ(d->nameBox()->text(), QStringLiteral("Alpha"));
    click(*d, QStringLiteral("k%1").arg(chem));
    d->nameBox()->setText(QStringLiteral("Alpha II"));
    press(*d, "cmdOK");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("select tst_name from tests where tst_id = %1").arg(alpha)).toString(), QStringLiteral("Alpha II"));
    // Saving under another class adds a link and keeps the old one: Alpha was in BIO, and is now
    // in BIO and CHEM, hence 2. The new name sits in the test's own row, so both classes see it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1").arg(alpha)), 2);
    EXPECT_EQ(CurrentClass().ID, chem);
}

TEST_P(ChooseDialog, NewClassNamesUpToSixteenCharacters)
{
    // Granted before the dialog is built, ahead of the newClass tool that tool() insists on
    // finding enabled and visible.
    CurrentUser().canCreateNewClasses = true;
    ASSERT_TRUE(model->newBlankTest(0));
    auto d = open(QStringLiteral("SaveTest"));
    EXPECT_EQ(d->toolbar()->Buttons().Item(QStringLiteral("newClass"))->Caption(),
              QStringLiteral("Create a new ") + vldb().ClassReferenceSingular());
    // The letters A to P are exactly 16, and the added Q makes 17, so the two names lie on either
    // side of the limit.
    const QString sixteen = QStringLiteral("ABCDEFGHIJKLMNOP"), seventeen = sixteen + u'Q';
    auto input = [](const QString& text) {
        platform::PromptReply r;
        r.accepted = true;
        r.text = text;
        return r;
    };
    // One use of the tool can raise two prompts, the input box and then a message, and both are
    // queued up front in the order in which they appear.
    prompts().reply(platform::PromptRequest::Input, input(seventeen), QStringLiteral("names are limited to 16 characters."));
    prompts().answer(vb::vbOK, QStringLiteral("Use a shorter name."));
    tool(*d, "newClass");
    EXPECT_EQ(count(QStringLiteral("select count(*) from classes where cl_code = '%1'").arg(seventeen)), 0);
    prompts().reply(platform::PromptRequest::Input, input(sixteen));
    tool(*d, "newClass");
    const int32_t id = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = '%1'").arg(sixteen));
    ASSERT_GT(id, 0);
    // The user who creates a class becomes a member of it in the same step.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers_classes where cl_id = %1 and ta_id = %2").arg(id).arg(uid)), 1);
    EXPECT_NE(d->tvwGeneric()->Nodes().Find(QStringLiteral("k%1").arg(id)), nullptr);
    EXPECT_TRUE(seams.bRefreshTree);
    // BIO was seeded in SetUp, so the length is fine and the refusal comes from the duplicate
    // code.
    prompts().reply(platform::PromptRequest::Input, input(QStringLiteral("BIO")));
    prompts().answer(vb::vbOK, QStringLiteral("already exists. Use another name."));
    tool(*d, "newClass");
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(ChooseDialog, SubjectsListedChildrenFirstAreCompleteAndOrphansReported)
{
    // Ten nested subjects inserted deepest first: each later pass adds one level.
    QList<int32_t> ids;
    // The -1 fills the parent column for the time being: when S9 goes in, its parent S8 has no id
    // yet. The real parents are set once all ten rows exist.
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('S9', -1)"));
    for (int i = 8; i >= 0; --i)
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('S%1', -1)").arg(i));
    // The list runs from S0 to S9, against the order of insertion, so ids[i - 1] is the parent of
    // ids[i].
    for (int i = 0; i <= 9; ++i)
        ids << idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'S%1'").arg(i));
    for (int i = 0; i <= 9; ++i)
        exec(QStringLiteral("update topics set parent_topic = %1 where topic_id = %2").arg(i == 0 ? 0 : ids[i - 1]).arg(ids[i]));
    {
        auto d = open(QStringLiteral("ShowTopics"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Choose a Subject..."));
        EXPECT_EQ(d->property("HelpContextID").toInt(), 1540);
        for (int i = 0; i <= 9; ++i) {
            Node* n = d->tvwGeneric()->Nodes().Find(QStringLiteral("m%1").arg(ids[i]));
            ASSERT_NE(n, nullptr) << i;
            // S0 hangs under the root "m0", and S3, for example, must hang under the node of
            // ids[2]. A subject placed under the root for want of its parent would fail here.
            EXPECT_EQ(n->Parent()->Key(), i == 0 ? QStringLiteral("m0") : QStringLiteral("m%1").arg(ids[i - 1]));
            EXPECT_EQ(n->Tag().toString(), QStringLiteral("Subject"));
        }
        EXPECT_EQ(prompts().pending(), 0);
    }
    // No subject has the id 99999, so no number of passes can find a place for this one.
    const int32_t orphan = addTopic(QStringLiteral("Orphan"), 99999);
    // Queued before open(), because the subjects are loaded in there and the message appears
    // during that call.
    prompts().answer(vb::vbOK, QStringLiteral("An error has occurred while loading the Subjects."));
    auto d = open(QStringLiteral("ShowTopics"));
    EXPECT_EQ(d->tvwGeneric()->Nodes().Find(QStringLiteral("m%1").arg(orphan)), nullptr);
    // One orphan does not cost the others their place: the deepest of the ten nested subjects is
    // still in the tree.
    EXPECT_NE(d->tvwGeneric()->Nodes().Find(QStringLiteral("m%1").arg(ids[9])), nullptr);
}

TEST_P(ChooseDialog, ShowTopicsChoicesCancelAndNoSubject)
{
    const int32_t anatomy = addTopic(QStringLiteral("Anatomy"), 0);
    const int32_t heart = addTopic(QStringLiteral("Heart"), anatomy);
    {
        auto d = open(QStringLiteral("ShowTopics"));
        EXPECT_FALSE(d->nameBox()->isVisible());
        EXPECT_FALSE(d->toolbar()->Buttons().Item(QStringLiteral("newClass"))->Visible());
        // With nothing selected there is no parent for a new subject, so the tool starts disabled.
        // The click on Heart further down enables it and puts the subject's name in its caption.
        EXPECT_FALSE(d->toolbar()->Buttons().Item(QStringLiteral("newSubjUnder"))->Enabled());
        prompts().answer(vb::vbOK, QStringLiteral("Choose a Subject, or click Cancel."));
        press(*d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        click(*d, QStringLiteral("m%1").arg(heart));
        platform::ui::Button* under = d->toolbar()->Buttons().Item(QStringLiteral("newSubjUnder"));
        EXPECT_TRUE(under->Enabled());
        EXPECT_EQ(under->Caption(), QStringLiteral("New Subject under Heart"));
        // Folder images follow expanding and collapsing.
        Node* a = d->tvwGeneric()->Nodes().Find(QStringLiteral("m%1").arg(anatomy));
        // Anatomy is open here because click() expanded the ancestors of Heart on its way.
        EXPECT_EQ(a->Image().toString(), QStringLiteral("openFolder"));
        a->setExpanded(false);
        EXPECT_EQ(a->Image().toString(), QStringLiteral("closedFolder"));
        // Heart is hidden inside the collapsed folder by now, but it is still the selected node,
        // and OK takes it.
        press(*d, "cmdOK");
        EXPECT_EQ(QuestionBuffer().subjectId, heart);
        EXPECT_EQ(QuestionBuffer().subjectName, QStringLiteral("Heart"));
    }
    {
        auto d = open(QStringLiteral("ShowTopics"));
        press(*d, "cmdCancel");
        // Cancel gives -1, while choosing no subject, in the next block, gives 0. Callers have to
        // keep the two apart. The buffer held Heart before, so Cancel does overwrite it.
        EXPECT_EQ(QuestionBuffer().subjectId, -1);
    }
    {
        auto d = open(QStringLiteral("ShowTopics"));
        // In this mode the tool named "delete" stands for choosing no subject: it closes the
        // dialog as accepted, with id 0 and an empty name.
        tool(*d, "delete");
        EXPECT_EQ(QuestionBuffer().subjectId, 0);
        EXPECT_TRUE(QuestionBuffer().subjectName.isEmpty());
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
}

TEST_P(ChooseDialog, NewSubjectUnderTheSelectedOneKeepsItSelected)
{
    const int32_t anatomy = addTopic(QStringLiteral("Anatomy"), 0);
    auto d = open(QStringLiteral("ShowTopics"));
    click(*d, QStringLiteral("m%1").arg(anatomy));
    platform::PromptReply r;
    r.accepted = true;
    // The blanks around the name are there to be trimmed; the lookup below finds the row as plain
    // 'Lungs'.
    r.text = QStringLiteral("  Lungs ");
    prompts().reply(platform::PromptRequest::Input, r, QStringLiteral("Enter the name of the new Subject:"));
    tool(*d, "newSubjUnder");
    const int32_t lungs = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Lungs'"));
    ASSERT_GT(lungs, 0);
    // count() returns the first value of the statement, so here it reads the parent id and does
    // not count rows.
    EXPECT_EQ(count(QStringLiteral("select parent_topic from topics where topic_id = %1").arg(lungs)), anatomy);
    // The selection stays on the parent, so using the tool again would add a sibling of Lungs, not
    // a child.
    EXPECT_EQ(d->tvwGeneric()->SelectedItem()->Key(), QStringLiteral("m%1").arg(anatomy));
    EXPECT_EQ(d->tvwGeneric()->Nodes().Find(QStringLiteral("m%1").arg(lungs))->Parent()->Key(), QStringLiteral("m%1").arg(anatomy));
    EXPECT_TRUE(seams.bRefreshTree);
    // Anatomy was inserted by plain SQL, which writes no log entry, so the one row comes from the
    // tool.
    EXPECT_EQ(count(QStringLiteral("select count(*) from logs where log_type = 50")), 1);
}

TEST_P(ChooseDialog, SaveQBankCreatesTheSubjectUnderTheSelectedNode)
{
    const int32_t anatomy = addTopic(QStringLiteral("Anatomy"), 0);
    ASSERT_TRUE(model->newBlankTest(3));
    auto d = open(QStringLiteral("SaveQBank"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Save Question Bank"));
    EXPECT_EQ(d->nameLabel()->text(), QStringLiteral("Question Bank Name:"));
    // A question bank is stored as a subject and may have 255 characters, against 40 for a test.
    EXPECT_EQ(d->nameBox()->maxLength(), 255);
    EXPECT_FALSE(d->toolbar()->Buttons().Item(QStringLiteral("newSubj"))->Visible());
    click(*d, QStringLiteral("m%1").arg(anatomy));
    d->nameBox()->setText(QStringLiteral("Bones"));
    press(*d, "cmdOK");
    const int32_t bones = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Bones'"));
    ASSERT_GT(bones, 0);
    EXPECT_EQ(count(QStringLiteral("select parent_topic from topics where topic_id = %1").arg(bones)), anatomy);
    // For a question bank the current test's id is the topic id of the new subject, not an id from
    // the tests table.
    EXPECT_EQ(CurrentTest().ID, bones);
    EXPECT_EQ(CurrentTest().Name, QStringLiteral("Bones"));
    EXPECT_TRUE(seams.bRefreshTree);
}

// The editor's save of a new test reaches the dialog through its seam, as the window wires it.
TEST_P(ChooseDialog, TheEditorsSaveGoesThroughTheModalDialog)
{
    ASSERT_TRUE(model->newBlankTest(0));
    seams.onChoose = [&](const QString& action) { ShowChooseDialog(*model, action, nullptr); };
    bool driven = false;
    // Has to be set up before SaveTest(), which does not return until the modal dialog closes. The
    // timer fires in the dialog's own event loop, so nothing in between may run the event loop, or
    // it would fire too early and find no dialog.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmGenericChoice*>(QApplication::activeModalWidget());
        if (!d)
            return;
        driven = true;
        click(*d, QStringLiteral("k%1").arg(chem));
        d->nameBox()->setText(QStringLiteral("Delta"));
        press(*d, "cmdOK");
    });
    model->addQuestionRow(QStringLiteral("Essay"));
    prompts().answer(vb::vbOK);   // whatever the save reports about the new test
    model->SaveTest();
    prompts().clear();
    // Checked before the results, as without a driven dialog they would say nothing about it.
    ASSERT_TRUE(driven);
    // The whole list is compared, so a second request for the dialog would fail too.
    EXPECT_EQ(seams.actions, QStringList {QStringLiteral("SaveTest")});
    const int32_t delta = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Delta'"));
    ASSERT_GT(delta, 0);
    EXPECT_EQ(CurrentTest().ID, delta);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1 and cl_id = %2").arg(delta).arg(chem)), 1);
}

// With VTS_SHOT_DIR set, the dialog's two trees are written there as pictures.
TEST_P(ChooseDialog, Pictures)
{
    const QString dir = env("VTS_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VTS_SHOT_DIR not set";
    CurrentUser().canCreateNewClasses = true;
    ASSERT_TRUE(model->newBlankTest(0));
    CurrentTest().Name = QStringLiteral("Week 3 quiz");
    CurrentClass().ID = bio;
    {
        auto d = open(QStringLiteral("SaveTest"));
        d->tvwGeneric()->Nodes().Find(QStringLiteral("k%1").arg(bio))->setExpanded(true);
        // Lets pending layout and paint events run, so the picture shows the finished dialog.
        QApplication::processEvents();
        d->grab().save(dir + QStringLiteral("/choose_save_test.png"));
    }
    // The subjects must be stored before the second dialog is opened, since open() reads them.
    const int32_t a = addTopic(QStringLiteral("Anatomy"), 0);
    addTopic(QStringLiteral("Heart"), a);
    addTopic(QStringLiteral("Physiology"), 0);
    auto d = open(QStringLiteral("ShowTopics"));
    QApplication::processEvents();
    d->grab().save(dir + QStringLiteral("/choose_subject.png"));
}

// Gives the suite its parameters: the cases above run once for each engine in the list, and would
// not run at all without it.
INSTANTIATE_TEST_SUITE_P(Engines, ChooseDialog, VTS_ALL_DB_ENGINES);

} // namespace
