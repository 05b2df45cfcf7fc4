// The class panel on each engine, through its controls: loading with a Null and a
// missing enrolment flag and the ARCHIVE class, members added twice, automatic
// enrolment, a root adding only its own level, a mirror folder expanded twice, the
// managers an instructor may not touch, new classes of 16 and 17 characters with the
// creator a member, a rename to an existing code, and deleting a class with an
// unshared and a shared test while the archive already links one.
#include "MainMenu/ui/VTSVL_CLASSES.h"
#include "platform/ui/ListView.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::ui::Node;
using vts::test::prompts;

namespace {

// Tests log in through open(), pick a class with select(), work the panel's own controls, and then
// compare the database, the main tree and the panel's lists. The tree owns the panel, so the raw
// pointer is good only as long as that tree lives; after tree.reset() open() must be called again
// before the panel is used.
class ClassPanel : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seed(true);
        // Puts ARCHIVE into the same map as the other classes, so select() and the checks can name
        // it by its code.
        cls[QStringLiteral("ARCHIVE")] = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'"));
    }
    void open(const QString& who)
    {
        // The login comes first because the user decides which branches and buttons exist. It also
        // has to leave a tree behind, since open() is called after tree.reset() in one of the
        // tests.
        login(who);
        panel = qobject_cast<VTSVL_CLASSES*>(tree->panel(QStringLiteral("ucClasses")));
        ASSERT_NE(panel, nullptr);
        // Tells the tree which panel counts as the one shown last. The lambda reads the member
        // when it is called, so it follows a later change of the pointer.
        tree->panelShownLast = [this]() -> QObject* { return panel; };
    }
    // Sets both sides by hand: the tree's selection, which commands such as DeleteObject() work
    // on, and the panel's record, which saveRecord() stores.
    void select(const QString& code)
    {
        Node* n = node(QStringLiteral("k%1").arg(cls[code]));
        ASSERT_NE(n, nullptr);
        tree->tvwDB()->setSelectedItem(n);
        panel->loadClass(cls[code]);
    }
    // Takes a table and a condition, unlike the count() in test_choose_dialog.cpp, which takes a
    // whole statement. An empty condition counts all rows.
    int count(const QString& table, const QString& where) { return vldb().Count(table, where); }
    // The mirror node of a key, its branch loaded on the way.
    Node* mirror(platform::ui::TreeView* t, const QString& key) { return t->Nodes().Find(key); }

    VTSVL_CLASSES* panel = nullptr;
};

TEST_P(ClassPanel, NullAndMissingEnrolmentFlagsAndTheArchiveCode)
{
    // A Null flag on an existing class loads as unchecked, whereas an id with no class at all
    // loads as checked, as the 999999 case below shows.
    exec(QStringLiteral("update classes set cl_enrollment = NULL, cl_session = 'S1' where cl_id = %1").arg(cls[QStringLiteral("BIO101")]));
    open(QStringLiteral("boss"));
    select(QStringLiteral("BIO101"));
    EXPECT_FALSE(panel->cbEnrollment->isChecked());
    EXPECT_EQ(panel->CLCODE->text(), QStringLiteral("BIO101"));
    EXPECT_EQ(panel->CLSESSION->text(), QStringLiteral("S1"));
    EXPECT_TRUE(panel->CLDays->text().isEmpty());
    EXPECT_TRUE(panel->CLCODE->isEnabled());
    // Saved unchanged: the empty boxes stay Null.
    EXPECT_EQ(panel->saveRecord(), VTSVL_CLASSES::SaveResult::Stored);
    // The three tests for Null are joined, so one box saved as an empty string would bring the
    // count to 0 on an engine that tells an empty string from Null.
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_id = %1 and cl_days is null and cl_desc is null and cl_note is null")
                                                   .arg(cls[QStringLiteral("BIO101")])),
              1);
    // The flag's round trip both ways.
    for (bool on : {true, false}) {
        panel->cbEnrollment->setChecked(on);
        ASSERT_EQ(panel->saveRecord(), VTSVL_CLASSES::SaveResult::Stored);
        // Reloading in between makes the box show what was stored; without it the check would just
        // read back the value set two lines earlier.
        panel->loadClass(cls[QStringLiteral("BIO101")]);
        EXPECT_EQ(panel->cbEnrollment->isChecked(), on);
    }
    // An unknown id empties the panel: enrolment on, class id 0, no code. Nothing of BIO101 may
    // remain, or a later save could write it to the wrong place.
    panel->loadClass(999999);
    EXPECT_TRUE(panel->cbEnrollment->isChecked());
    EXPECT_EQ(panel->uc_CLID(), 0);
    EXPECT_TRUE(panel->CLCODE->text().isEmpty());
    select(QStringLiteral("ARCHIVE"));
    EXPECT_FALSE(panel->CLCODE->isEnabled());
    // A blank code is refused and the old one comes back.
    select(QStringLiteral("HIST300"));
    // Three blanks rather than an empty text show that the code is trimmed before it is tested.
    panel->CLCODE->setText(QStringLiteral("   "));
    prompts().answer(vb::vbOK, QStringLiteral("cannot be blank."));
    EXPECT_EQ(panel->saveRecord(), VTSVL_CLASSES::SaveResult::Blank);
    EXPECT_EQ(panel->CLCODE->text(), QStringLiteral("HIST300"));
}

TEST_P(ClassPanel, AFailedSaveOnHideIsReported)
{
    open(QStringLiteral("boss"));
    // A widget gets a hide event only if it was visible, so the tree and the panel both have to be
    // shown for hide() to start a save.
    tree->show();
    panel->show();
    select(QStringLiteral("BIO101"));
    panel->CLDESC->setText(QStringLiteral("Cells"));
    refuseUpdates(QStringLiteral("classes"), true);
    // Queued before hide(), because the save and its error message both happen inside that call.
    prompts().answer(vb::vbOK, QStringLiteral("refused"));
    panel->hide();
    EXPECT_EQ(prompts().pending(), 0);
    refuseUpdates(QStringLiteral("classes"), false);
    // The text is not entered again: the second hide stores the "Cells" that the panel kept
    // through the failed save.
    panel->show();
    panel->hide();
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_desc = 'Cells'")), 1);
}

TEST_P(ClassPanel, AMemberAddedTwiceIsStoredOnceAndEnrolledInTheTests)
{
    // Set before select(), so that the panel loads the class with automatic enrolment on. yes()
    // supplies the true value as the engine writes it.
    exec(QStringLiteral("update classes set cl_enrollment = %1 where cl_id = %2").arg(yes()).arg(cls[QStringLiteral("BIO101")]));
    open(QStringLiteral("boss"));
    select(QStringLiteral("BIO101"));
    Node* takers = mirror(panel->tvStudents, QStringLiteral("Takers"));
    ASSERT_NE(takers, nullptr);
    Node* group = mirror(panel->tvStudents, QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    ASSERT_NE(group, nullptr);
    // mirror() only finds nodes that are already there, so the folder is expanded before the user
    // inside it is looked up.
    group->setExpanded(true);
    Node* smith = mirror(panel->tvStudents, QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]));
    ASSERT_NE(smith, nullptr);
    panel->tvStudents->setSelectedItem(smith);
    panel->Add->click();
    // Selected again because adding can move the selection on to the next user, and the second
    // click would then add someone else instead of repeating the first.
    panel->tvStudents->setSelectedItem(smith);
    panel->Add->click();
    const QString where = QStringLiteral("cl_id = %1 and ta_id = %2").arg(cls[QStringLiteral("BIO101")]).arg(user[QStringLiteral("jsmith")]);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), where), 1);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where), 2);   // Alpha and Gamma, once each
    // The list is counted as well as the tables, so a second row that exists just on the screen is
    // caught too. Items are numbered from 1.
    ASSERT_EQ(panel->SelectTakers->Items().Count(), 1);
    EXPECT_EQ(panel->SelectTakers->Items().Item(1)->Text(), QStringLiteral("Smith"));
    EXPECT_EQ(panel->SelectTakers->Items().Item(1)->SubItems(4), QStringLiteral("S1"));

    // Removing drops the enrolments of this class; the initial administrator is refused.
    panel->SelectTakers->Items().Item(1)->setSelected(true);
    panel->Remove->click();
    EXPECT_EQ(count(QStringLiteral("takers_classes"), where), 0);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where), 0);
    // Written straight into the table, so the list does not know of it until the class is loaded
    // again on the next line.
    exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("admin")]).arg(cls[QStringLiteral("BIO101")]));
    panel->loadClass(cls[QStringLiteral("BIO101")]);
    // The member lists key a user as "k" plus the id, while the mirror trees use "u" plus the id.
    ASSERT_NE(panel->selectInstructors->Items().Find(QStringLiteral("k%1").arg(user[QStringLiteral("admin")])), nullptr);
    panel->selectInstructors->Items().Find(QStringLiteral("k%1").arg(user[QStringLiteral("admin")]))->setSelected(true);
    prompts().answer(vb::vbOK, QStringLiteral("The user admin cannot be removed."));
    panel->RemoveI->click();
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1").arg(user[QStringLiteral("admin")])), 1);
}

TEST_P(ClassPanel, ARootAddsItsOwnLevelOnlyAndAMirrorFolderExpandsOnce)
{
    exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Heads', 0, 1)"));
    const int32_t heads = idOf(QStringLiteral("hier_id"), QStringLiteral("taker_hier"), QStringLiteral("hier_name = 'Heads'"));
    // The chief sits one folder below the Admins root, in Heads, while boss and admin are directly
    // under the root. That difference is what the three counts below test.
    addUser(QStringLiteral("chief"), QStringLiteral("'Chief'"), QStringLiteral("'C'"), QStringLiteral("NULL"), 1, heads, false, QString());
    open(QStringLiteral("admin"));
    select(QStringLiteral("CHEM200"));
    Node* admins = mirror(panel->tvInstructors, QStringLiteral("Admins"));
    ASSERT_NE(admins, nullptr);
    // Selecting the root and adding takes the users directly beneath it: boss and admin get a row
    // each, the chief gets none.
    panel->tvInstructors->setSelectedItem(admins);
    panel->AddI->click();
    const QString members = QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("CHEM200")]);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), members + QStringLiteral(" and ta_id = %1").arg(user[QStringLiteral("boss")])), 1);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), members + QStringLiteral(" and ta_id = %1").arg(user[QStringLiteral("admin")])), 1);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), members + QStringLiteral(" and ta_id = %1").arg(user[QStringLiteral("chief")])), 0);

    Node* headsNode = mirror(panel->tvInstructors, QStringLiteral("r%1").arg(heads));
    ASSERT_NE(headsNode, nullptr);
    headsNode->setExpanded(true);
    headsNode->setExpanded(false);
    EXPECT_EQ(headsNode->Image().toString(), QStringLiteral("closedFolder"));
    // The second expansion must not load the folder again: there would then be two nodes for the
    // chief and childCount() would be 2.
    headsNode->setExpanded(true);
    EXPECT_EQ(headsNode->childCount(), 1);
    EXPECT_EQ(headsNode->Image().toString(), QStringLiteral("openFolder"));
    EXPECT_NE(mirror(panel->tvInstructors, QStringLiteral("u%1").arg(user[QStringLiteral("chief")])), nullptr);
}

TEST_P(ClassPanel, AnInstructorManagesTakersButNotManagers)
{
    open(QStringLiteral("teach"));
    tree->show();
    panel->show();
    select(QStringLiteral("BIO101"));
    // The instructor may fill the class with takers but has no say over its managers, so both
    // buttons on that side are off.
    EXPECT_FALSE(panel->AddI->isEnabled());
    EXPECT_FALSE(panel->RemoveI->isEnabled());
    EXPECT_EQ(mirror(panel->tvInstructors, QStringLiteral("Admins")), nullptr);
    Node* instructors = mirror(panel->tvInstructors, QStringLiteral("Instructors"));
    EXPECT_EQ(instructors, nullptr);   // an instructor sees no Instructors branch either
    Node* takers = mirror(panel->tvStudents, QStringLiteral("Takers"));
    ASSERT_NE(takers, nullptr);
    // The first user at the top of the branch, then the next one for the next double click.
    Node* first = takers->Child();
    // The branch can hold folders as well as users, so siblings are passed over until one is
    // tagged "User". The loop may also run off the end, hence the check for null.
    while (first && first->Tag().toString() != QLatin1String("User"))
        first = first->Next();
    ASSERT_NE(first, nullptr);
    // A following sibling is required, since the selection is expected to move there after the
    // add.
    ASSERT_NE(first->Next(), nullptr);
    panel->tvStudents->setSelectedItem(first);
    panel->addMembers(panel->tvStudents);
    // mid(1) cuts off the key's prefix letter: "u12" becomes "12", the id the condition needs.
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1").arg(first->Key().mid(1))), 1);
    EXPECT_EQ(panel->tvStudents->SelectedItem(), first->Next());
    EXPECT_EQ(panel->SelectTakers->Items().Count(), 1);
    panel->hide();
}

TEST_P(ClassPanel, NewClassesAreCheckedAndTheirCreatorIsAMember)
{
    open(QStringLiteral("teach"));
    // Seventeen characters, one over the limit. The input box is answered first and the refusal
    // after it, so they are queued in that order.
    prompts().input(QString(17, u'c'), QStringLiteral("names are limited to 16 characters."));
    prompts().answer(vb::vbOK, QStringLiteral("Use a shorter name."));
    tree->newClass_Click();
    // A name of nothing but blanks ends the command without a message, so no answer is queued for
    // it.
    prompts().input(QStringLiteral("  "));
    tree->newClass_Click();
    // Lower case on purpose: "bio101" has to clash with the stored BIO101, so the comparison
    // ignores case.
    prompts().input(QStringLiteral("bio101"));
    prompts().answer(vb::vbOK, QStringLiteral("with that name already exists. Use another name."));
    tree->newClass_Click();
    // BIO101, CHEM200, HIST300 and ARCHIVE make 4, so none of the three attempts above created a
    // class.
    EXPECT_EQ(count(QStringLiteral("classes"), QString()), 4);

    const QString code(16, u'a');
    // With the blanks the text is 18 characters long, without them 16. It is accepted, so the
    // limit applies to the trimmed name.
    prompts().input(QStringLiteral(" ") + code + u' ');
    tree->newClass_Click();
    EXPECT_EQ(prompts().pending(), 0);
    const int32_t id = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = '%1'").arg(code));
    ASSERT_GT(id, 0);
    // Creating a class also loads it into the panel and selects its node, so it can be filled in
    // straight away.
    EXPECT_EQ(panel->uc_CLID(), id);
    EXPECT_EQ(count(QStringLiteral("takers_classes"), QStringLiteral("cl_id = %1 and ta_id = %2").arg(id).arg(user[QStringLiteral("teach")])), 1);
    Node* n = node(QStringLiteral("k%1").arg(id));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), n);
    // ARCHIVE keeps the last place among the classes, although by the alphabet it would stand
    // before BIO101.
    EXPECT_EQ(node(QStringLiteral("Classes"))->Child()->LastSibling()->Text(), QStringLiteral("ARCHIVE"));
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 31 and log_message = '%1'").arg(code)), 1);
    // The creator manages it.
    EXPECT_NE(panel->selectInstructors->Items().Find(QStringLiteral("k%1").arg(user[QStringLiteral("teach")])), nullptr);
}

TEST_P(ClassPanel, ARenameToAnExistingCodeKeepsTheLabel)
{
    open(QStringLiteral("boss"));
    select(QStringLiteral("HIST300"));
    Node* n = node(QStringLiteral("k%1").arg(cls[QStringLiteral("HIST300")]));
    // The node is clicked twice before the edit, exactly as for ARCHIVE below, so the different
    // answers there come from the class and not from the clicks.
    tree->tvwDB_NodeClick(n);
    tree->tvwDB_NodeClick(n);
    // The return value says whether to cancel: false lets the edit begin, true stops it.
    EXPECT_FALSE(tree->tvwDB_BeforeLabelEdit());
    prompts().answer(vb::vbOK, QStringLiteral("with that name already exists. Use another name."));
    // True again means cancel, so the old label stays. The code differs from CHEM200 only in case
    // and still counts as taken.
    EXPECT_TRUE(tree->tvwDB_AfterLabelEdit(QStringLiteral("chem200")));
    EXPECT_EQ(panel->CLCODE->text(), QStringLiteral("HIST300"));
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_code = 'HIST300'")), 1);
    // False accepts the new label, and by then the code has been stored and the rename logged.
    EXPECT_FALSE(tree->tvwDB_AfterLabelEdit(QStringLiteral("HIST301")));
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_code = 'HIST301'")), 1);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 35 and log_message = 'HIST301'")), 1);
    // The archive class is never renamed.
    Node* archive = node(QStringLiteral("k%1").arg(cls[QStringLiteral("ARCHIVE")]));
    tree->tvwDB()->setSelectedItem(archive);
    tree->tvwDB_NodeClick(archive);
    tree->tvwDB_NodeClick(archive);
    EXPECT_TRUE(tree->tvwDB_BeforeLabelEdit());
}

TEST_P(ClassPanel, DeletingAClassMovesItsOwnTestsToTheArchiveAndKeepsSharedOnes)
{
    // BIO101 holds Alpha (shared with CHEM200) and Gamma (shared with HIST300); HIST300
    // holds Gamma and Delta (twice). ARCHIVE links Delta already. Takers were enrolled.
    exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(tst[QStringLiteral("Delta")]).arg(cls[QStringLiteral("ARCHIVE")]));
    exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("HIST300")]));
    // Gives HIST300 an enrolment row to be cleared away, for a test that lives on in BIO101.
    exec(QStringLiteral("insert into takers_tests (ta_id, cl_id, tst_id) values (%1, %2, %3)")
             .arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("HIST300")]).arg(tst[QStringLiteral("Gamma")]));
    exec(QStringLiteral("insert into summary (ta_id, cl_id, tst_id) values (%1, %2, %3)")
             .arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("HIST300")]).arg(tst[QStringLiteral("Gamma")]));
    open(QStringLiteral("teach"));   // an instructor managing BIO101 only, without the right
    select(QStringLiteral("BIO101"));
    prompts().answer(vb::vbOK, QStringLiteral("You do not have sufficient permissions to delete this "));
    tree->DeleteObject();
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("BIO101")])), 1);

    // The old tree goes before the next login, and the panel goes with it. The member points at
    // nothing usable until open() sets it again.
    tree.reset();
    open(QStringLiteral("boss"));   // an administrator without the right, not managing HIST300
    select(QStringLiteral("HIST300"));
    prompts().answer(vb::vbOK, QStringLiteral("You do not have sufficient permissions"));
    tree->DeleteObject();
    // Changing the row is not enough: the current user was read at login, so it is loaded again
    // for the new permission to count.
    exec(QStringLiteral("update takers set ta_permissions = 'NNNNY' where ta_id = %1").arg(user[QStringLiteral("boss")]));
    CurrentUser().InitFromDB(vldb(), user[QStringLiteral("boss")]);
    // The refusal for ARCHIVE does not depend on permissions: boss has the right by now and is
    // turned down all the same, without being asked to confirm.
    select(QStringLiteral("ARCHIVE"));
    prompts().answer(vb::vbOK, QStringLiteral("You cannot delete this class. It is used to keep old tests."));
    tree->DeleteObject();
    select(QStringLiteral("HIST300"));
    // Answering No must leave the class in place, so the same class can be deleted for real right
    // after.
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete"));
    tree->DeleteObject();
    EXPECT_EQ(count(QStringLiteral("classes"), QStringLiteral("cl_id = %1").arg(cls[QStringLiteral("HIST300")])), 1);
    prompts().answer(vb::vbYes, QStringLiteral("(tests will be transfered to the ARCHIVE"));
    tree->DeleteObject();
    EXPECT_EQ(prompts().pending(), 0);

    const int32_t hist = cls[QStringLiteral("HIST300")], archive = cls[QStringLiteral("ARCHIVE")];
    // A link left in any of these tables would point to a class that no longer exists. The table
    // name is printed on failure, as the line is the same for all four.
    for (const char* table : {"classes", "takers_classes", "takers_tests", "tests_classes"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("cl_id = %1").arg(hist)), 0) << table;
    // Gamma stays in BIO101 only; Delta, already in ARCHIVE, is there once.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(tst[QStringLiteral("Gamma")])), 1);
    // Delta had three links, two in HIST300 and one in ARCHIVE, and must end with one. Simply
    // rewriting the class id on the HIST300 rows would leave three.
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(tst[QStringLiteral("Delta")]).arg(archive)), 1);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 33 and log_message = 'HIST300'")), 1);
    // The tree: the class is gone, Gamma under BIO101 is no longer shown shared.
    EXPECT_EQ(node(QStringLiteral("k%1").arg(hist)), nullptr);
    Node* gamma = node(testKey(QStringLiteral("Gamma"), QStringLiteral("BIO101")));
    ASSERT_NE(gamma, nullptr);
    // The image depends on how many classes hold the test, so the node under BIO101 has to be
    // updated although that class was not touched.
    EXPECT_EQ(gamma->Image().toString(), QStringLiteral("closedTest"));
    EXPECT_EQ(node(QStringLiteral("t%1k%2").arg(tst[QStringLiteral("Gamma")]).arg(hist)), nullptr);
}

TEST_P(ClassPanel, AnUnsharedTestMovesUnderTheArchiveWithItsResults)
{
    exec(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Solo', 1)"));
    tst[QStringLiteral("Solo")] = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Solo'"));
    // CHEM200 is the only class Solo is linked to, so deleting it would leave the test in no
    // class; this is the case that calls for a move to ARCHIVE.
    exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(tst[QStringLiteral("Solo")]).arg(cls[QStringLiteral("CHEM200")]));
    exec(QStringLiteral("insert into summary (ta_id, cl_id, tst_id) values (%1, %2, %3)")
             .arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("CHEM200")]).arg(tst[QStringLiteral("Solo")]));
    // Membership stands in for the delete right here: boss was refused for HIST300, which he did
    // not manage, but may delete CHEM200. The row goes in before the login.
    exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("boss")]).arg(cls[QStringLiteral("CHEM200")]));
    open(QStringLiteral("boss"));   // manages CHEM200
    select(QStringLiteral("CHEM200"));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete"));
    tree->DeleteObject();
    const int32_t archive = cls[QStringLiteral("ARCHIVE")];
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(tst[QStringLiteral("Solo")]).arg(archive)), 1);
    // The result row takes the archive's class id along with the test, otherwise it would still
    // refer to the deleted class.
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(tst[QStringLiteral("Solo")]).arg(archive)), 1);
    // The class id is part of the key, so after the move the node is found under a new key that
    // ends in the archive's id.
    Node* solo = node(QStringLiteral("t%1k%2").arg(tst[QStringLiteral("Solo")]).arg(archive));
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->Parent()->Key(), QStringLiteral("k%1").arg(archive));
    // Alpha was shared with BIO101: its node there is unshared now, none under the archive.
    EXPECT_EQ(node(testKey(QStringLiteral("Alpha"), QStringLiteral("BIO101")))->Image().toString(), QStringLiteral("closedTest"));
    // Alpha still has BIO101, so it loses its CHEM200 link and is not moved.
    EXPECT_EQ(node(QStringLiteral("t%1k%2").arg(tst[QStringLiteral("Alpha")]).arg(archive)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, ClassPanel, VTS_ALL_DB_ENGINES);

} // namespace
