// The navigation tree on a suite database: the nodes each kind of user sees, their
// keys, tags, texts and images, the lazy loading of user folders and the rebuilds.
#include "tests/MainMenu/TreeFixture.h"

#include <QApplication>
#include "platform/ui/ImageList.h"
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Node;
using vts::test::prompts;

namespace {

QString tagOf(const Node* n) { return n ? n->Tag().toString() : QStringLiteral("<none>"); }
QString imageOf(const Node* n) { return n ? n->Image().toString() : QStringLiteral("<none>"); }

// Adds nothing to the fixture; it only gives these tests a suite name of their own. The seeded ids
// (user, cls, topic, folder), the tree and the panels record come from the base class.
class TreeLoad : public vts::test::TreeDbTest {};

// Checks one full load from top to bottom. Keys are built from database ids (a, k, q, r or u
// before the number), so the test reads ids from the seeded maps or from the rows and never writes
// them as literals.
TEST_P(TreeLoad, AdministratorSeesEveryBranchInOrder)
{
    seed(false);
    login(QStringLiteral("boss"));
    Node* root = static_cast<Node*>(tree->tvwDB()->topLevelItem(0));
    // The whole list of tags is compared, so a missing, extra or misplaced branch fails here.
    EXPECT_EQ(childTags(root), (QStringList{"Classes", "Reports", "QB", "Media", "Users", "My Account", "System"}));
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), root);
    // The word for classes comes from the database object, so the expected text is built from the
    // same source and not written out.
    EXPECT_EQ(node(QStringLiteral("Classes"))->Text(), vldb().ClassReferencePlural() + QStringLiteral(" and Tests"));
    EXPECT_EQ(imageOf(node(QStringLiteral("Classes"))), QStringLiteral("openFolder"));   // expanded at load
    EXPECT_EQ(imageOf(node(QStringLiteral("Reports"))), QStringLiteral("Reports"));
    EXPECT_EQ(node(QStringLiteral("QB"))->Text(), QStringLiteral("Question Bank"));
    EXPECT_EQ(imageOf(node(QStringLiteral("QB"))), QStringLiteral("closedQB"));
    EXPECT_EQ(imageOf(node(QStringLiteral("Media"))), QStringLiteral("media"));
    // This branch is keyed by the user's id, unlike its neighbours, whose key equals their tag.
    // Its tag is still the plain "My Account".
    Node* mine = node(QStringLiteral("a%1").arg(user[QStringLiteral("boss")]));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->Text(), QStringLiteral("My Account"));
    EXPECT_EQ(tagOf(mine), QStringLiteral("My Account"));
    EXPECT_EQ(imageOf(mine), QStringLiteral("User"));

    // The database had no ARCHIVE class: the load made one, and it comes last.
    EXPECT_EQ(vldb().Count(QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'")), 1);
    // The load inserted this row, so its id is known only by reading it back. The session and the
    // node key below must both carry that id.
    const int32_t archive = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'"));
    EXPECT_EQ(Session().ArchiveID, archive);
    Node* classes = node(QStringLiteral("Classes"));
    // Sorted by code, ARCHIVE would stand before BIO101. Its place after HIST300 shows that it is
    // put last on purpose and not by the sort.
    EXPECT_EQ(childTexts(classes), (QStringList{"BIO101", "CHEM200", "HIST300", "ARCHIVE"}));
    Node* arch = node(QStringLiteral("k%1").arg(archive));
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch, classes->Child()->LastSibling());
    EXPECT_EQ(tagOf(arch), QStringLiteral("ArchiveClass"));
    EXPECT_EQ(imageOf(arch), QStringLiteral("archive"));
    Node* bio = node(QStringLiteral("k%1").arg(cls[QStringLiteral("BIO101")]));
    EXPECT_EQ(tagOf(bio), QStringLiteral("Class"));
    EXPECT_EQ(imageOf(bio), QStringLiteral("class"));

    // Tests and surveys: keys, tags, the shared image on every node of a shared test.
    struct Case {
        // Name of the test, which is also the text expected on its node.
        const char* test;
        // Class code. It selects the class id in the fixture's map and so gives the key of the
        // expected parent.
        const char* cls;
        // Image key expected on this one node; it depends on the kind of test and on whether the
        // test is shared.
        const char* image;
        // Tag expected on the node: surveys are told apart from ordinary tests by it.
        const char* tag;
    };
    // Alpha and Gamma are each listed under two classes, so both of their nodes must show
    // openTestSh. Beta is a survey and shows surveyTest.
    for (const Case& c : {Case{"Alpha", "BIO101", "openTestSh", "Tests"}, Case{"Alpha", "CHEM200", "openTestSh", "Tests"},
                          Case{"Gamma", "BIO101", "openTestSh", "Tests"}, Case{"Gamma", "HIST300", "openTestSh", "Tests"},
                          Case{"Beta", "CHEM200", "surveyTest", "Surveys"}}) {
        // The key is made from the test and the class together, so one test can have a node under
        // several classes without two nodes claiming the same key.
        Node* n = node(testKey(QLatin1String(c.test), QLatin1String(c.cls)));
        ASSERT_NE(n, nullptr) << c.test << " in " << c.cls;
        EXPECT_EQ(n->Text(), QLatin1String(c.test));
        EXPECT_EQ(imageOf(n), QLatin1String(c.image)) << c.test << " in " << c.cls;
        EXPECT_EQ(tagOf(n), QLatin1String(c.tag));
        // Finding the key is not enough: the node must also hang under the class that its key was
        // built from.
        EXPECT_EQ(n->Parent()->Key(), QStringLiteral("k%1").arg(cls[QLatin1String(c.cls)]));
    }
    // The same test linked twice to one class: the second node takes the first free key.
    const QString delta = testKey(QStringLiteral("Delta"), QStringLiteral("HIST300"));
    ASSERT_NE(node(delta), nullptr);
    // Both links lead to the same key. The first node takes it plain, the second gets "d" and a
    // counter value, here 1.
    ASSERT_NE(node(delta + QStringLiteral("d1")), nullptr);
    EXPECT_EQ(childTexts(node(QStringLiteral("k%1").arg(cls[QStringLiteral("HIST300")]))),
              (QStringList{"Delta", "Delta", "Gamma"}));

    // Subjects: the whole tree at once, by name, the catch-all subject last.
    Node* qb = node(QStringLiteral("QB"));
    // The catch-all row is stored as GENERIC, which by name would fall between Art and Math. It is
    // shown under another text and placed after the sorted subjects.
    EXPECT_EQ(childTexts(qb), (QStringList{"Art", "Math", "Questions without a subject"}));
    EXPECT_EQ(Session().genericTopicID, topic[QStringLiteral("GENERIC")]);
    // LastSibling is asked of the first child, which gives the last subject under QB.
    EXPECT_EQ(qb->Child()->LastSibling()->Key(), QStringLiteral("q%1").arg(topic[QStringLiteral("GENERIC")]));
    Node* math = node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]));
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(tagOf(math), QStringLiteral("QBTopic"));
    // Nothing was expanded before this check, so Algebra can only be here because subjects load
    // with their children.
    EXPECT_EQ(childTexts(math), QStringList{"Algebra"});
    // A subject without children gets no placeholder, unlike the user folders below.
    EXPECT_EQ(node(QStringLiteral("q%1").arg(topic[QStringLiteral("Algebra")]))->Children(), 0);
    // The seed already holds a GENERIC row, so the load must reuse it. A second row would mean
    // that it inserted one without looking.
    EXPECT_EQ(vldb().Count(QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'")), 1);

    // Users: an administrator who is not the initial one sees no administrators' branch.
    Node* users = node(QStringLiteral("Users"));
    EXPECT_EQ(childTags(users), (QStringList{"Instructors", "Takers"}));
    EXPECT_EQ(node(QStringLiteral("Instructors"))->Text(), vldb().InstructorReferencePlural());
    EXPECT_EQ(node(QStringLiteral("Takers"))->Text(), vldb().TakerReferencePlural());
    for (const char* k : {"Instructors", "Takers"}) {
        // A single child tagged RAH_LOAD stands for content that has not been read yet. It also
        // lets the folder be expanded, which is what starts the loading.
        EXPECT_EQ(childTags(node(QLatin1String(k))), QStringList{"RAH_LOAD"});
        EXPECT_EQ(imageOf(node(QLatin1String(k))), QStringLiteral("closedFolder"));
    }
    Node* sys = node(QStringLiteral("System"));
    EXPECT_EQ(childTexts(sys), (QStringList{"Locks", "Logs", "Settings"}));
    EXPECT_EQ(imageOf(sys->Child()), QStringLiteral("closedLock"));
    // The Locks node carries a second image for the selected state. The mouse test further down
    // checks that it is really drawn.
    EXPECT_EQ(sys->Child()->SelectedImage().toString(), QStringLiteral("openLock"));
    EXPECT_EQ(imageOf(sys->Child()->LastSibling()), QStringLiteral("sysSettings"));
}

// Follows the folders down one level at a time: expanding a folder reads its own subfolders and
// users, and each new subfolder starts with a placeholder again.
TEST_P(TreeLoad, UserFoldersLoadOnExpand)
{
    seed(true);
    login(QStringLiteral("boss"));
    Node* takers = node(QStringLiteral("Takers"));
    // Expanding is the trigger for the load. The checks follow at once, so the content must be in
    // place when this call returns.
    takers->setExpanded(true);
    EXPECT_EQ(imageOf(takers), QStringLiteral("openFolder"));
    // Subfolders first, then the users of the top level (Null and 0 folders).
    ASSERT_GE(takers->Children(), 3);
    // QTreeWidgetItem::child counts from 0 and returns the base type, hence the cast.
    Node* groupA = static_cast<Node*>(takers->child(0));
    EXPECT_EQ(groupA->Key(), QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    EXPECT_EQ(tagOf(groupA), QStringLiteral("UserTopic"));
    EXPECT_EQ(childTags(groupA), QStringList{"RAH_LOAD"});
    // mid(1) drops Group A, checked above. The rest is sorted because this check is about which
    // users appear, not their order.
    QStringList top = childTexts(takers).mid(1);
    top.sort();
    EXPECT_EQ(top, (QStringList{", Ann", "onlyuser (X7)"}));
    Node* ann = node(QStringLiteral("u%1").arg(user[QStringLiteral("ann")]));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(tagOf(ann), QStringLiteral("User"));
    EXPECT_EQ(imageOf(ann), QStringLiteral("User"));
    // The type is that of the branch: 1 for administrators, 2 for instructors, 3 for takers and 0
    // for a node outside the user branches. It works for a user node as well as for a folder.
    EXPECT_EQ(tree->getFolderUserType(ann), 3);

    groupA->setExpanded(true);
    // Unsorted on purpose: the subfolder must come before the user. The taker's id S1 follows the
    // name in brackets.
    EXPECT_EQ(childTexts(groupA), (QStringList{"Sub A1", "Smith, John (S1)"}));
    // The only user of Sub A1 is disabled: the folder loads empty and shows the closed image.
    Node* sub = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Sub A1")]));
    sub->setExpanded(true);
    // Zero and not one: the placeholder is removed even when no user takes its place.
    EXPECT_EQ(sub->Children(), 0);
    EXPECT_EQ(imageOf(sub), QStringLiteral("closedFolder"));

    // Instructors never show their id; the instructor image.
    Node* instructors = node(QStringLiteral("Instructors"));
    instructors->setExpanded(true);
    Node* staff = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Staff")]));
    ASSERT_NE(staff, nullptr);
    // Asked before Staff is expanded, so the answer cannot depend on its users being loaded.
    EXPECT_EQ(tree->getFolderUserType(staff), 2);
    staff->setExpanded(true);
    Node* teach = node(QStringLiteral("u%1").arg(user[QStringLiteral("teach")]));
    ASSERT_NE(teach, nullptr);
    EXPECT_EQ(teach->Text(), QStringLiteral("Teacher, Tom"));
    EXPECT_EQ(imageOf(teach), QStringLiteral("Instructor"));
    EXPECT_EQ(tree->getFolderUserType(node(QStringLiteral("Classes"))), 0);

    // Loading twice adds nothing.
    const int count = nodes().Count();
    // Group A was loaded by the expansion above. The total number of nodes in the tree must stay
    // the same, so neither its users nor its subfolder may be added again.
    tree->ensureLoaded(groupA->Key());
    EXPECT_EQ(nodes().Count(), count);
}

// The user zz is the disabled one in Sub A1, two folders below Takers. ensureUserFolder has to
// load the folders on the way to a user without any of them being expanded by hand.
TEST_P(TreeLoad, DisabledUsersAndEnsureUserFolder)
{
    seed(true);
    login(QStringLiteral("boss"));
    const QString zed = QStringLiteral("u%1").arg(user[QStringLiteral("zz")]);
    // The folder is loaded even though the user stays hidden: Sub A1 now exists and, as checked
    // below, has lost its placeholder.
    tree->ensureUserFolder(user[QStringLiteral("zz")]);
    EXPECT_EQ(node(zed), nullptr);   // disabled, and hidden
    EXPECT_EQ(node(QStringLiteral("r%1").arg(folder[QStringLiteral("Sub A1")]))->Children(), 0);

    // The order matters. Sub A1 is already loaded without this user, so the branch is rebuilt
    // after the flag is set, and only then is the folder loaded again.
    tree->showDisabledUsers = true;
    tree->refreshUsers();
    tree->ensureUserFolder(user[QStringLiteral("zz")]);
    ASSERT_NE(node(zed), nullptr);
    EXPECT_EQ(node(zed)->Text(), QStringLiteral("Zed, Zoe"));
    // Loaded, not expanded.
    EXPECT_FALSE(node(QStringLiteral("Takers"))->Expanded());
    tree->ensureUserFolder(999999);   // no such user: nothing happens
}

// Covers three kinds of selection across a rebuild: a node that comes back, a user that has
// vanished, and the root, which has no key.
TEST_P(TreeLoad, RefreshUsersReselects)
{
    seed(true);
    login(QStringLiteral("boss"));
    // Keep the key, not the Node pointer: a rebuild replaces the nodes below Users, while a key
    // made from the user id stays the same. That is why the node is looked up again after each
    // refresh.
    const QString smith = QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]);
    tree->ensureUserFolder(user[QStringLiteral("jsmith")]);
    ASSERT_NE(node(smith), nullptr);
    tree->tvwDB()->setSelectedItem(node(smith));
    tree->refreshUsers();
    ASSERT_NE(node(smith), nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), node(smith));

    const QString sub = QStringLiteral("r%1").arg(folder[QStringLiteral("Sub A1")]);
    tree->tvwDB()->setSelectedItem(node(sub));
    tree->refreshUsers();
    // Sub A1 lies inside Group A, so the rebuild must load Group A again before it can reselect
    // this folder.
    ASSERT_NE(node(sub), nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), node(sub));

    // A remembered user that is gone: the folder it was in is selected and its panel shown.
    const QString smithsFolder = node(smith)->Parent()->Key();
    // Folder key and tag are read now, because the node they are reached through is gone after the
    // refresh.
    const QString folderTag = node(smith)->Parent()->Tag().toString();
    exec(QStringLiteral("delete from takers where ta_id = %1").arg(user[QStringLiteral("jsmith")]));
    tree->ensureUserFolder(user[QStringLiteral("ann")]);
    tree->tvwDB()->setSelectedItem(node(smith));
    // Earlier refreshes may have added entries. Cleared here, the list holds only what the next
    // refresh hands on.
    panels.clear();
    tree->refreshUsers();
    EXPECT_EQ(node(smith), nullptr);
    ASSERT_NE(tree->tvwDB()->SelectedItem(), nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem()->Key(), smithsFolder);
    // Comparing the whole list also proves that the panel is handed on once and not twice.
    EXPECT_EQ(panels, QStringList{folderTag});

    // A selection without a key (the root): it stays, and its panel is handed on.
    tree->tvwDB()->setSelectedItem(static_cast<Node*>(tree->tvwDB()->topLevelItem(0)));
    panels.clear();
    tree->refreshUsers();
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), static_cast<Node*>(tree->tvwDB()->topLevelItem(0)));
    EXPECT_EQ(panels, QStringList{"Top"});
    Node* root = static_cast<Node*>(tree->tvwDB()->topLevelItem(0));
    // The rebuilt Users branch must return to its place between Media and My Account and not be
    // appended after System.
    EXPECT_EQ(childTags(root), (QStringList{"Classes", "Reports", "QB", "Media", "Users", "My Account", "System"}));
}

// A full rebuild must pick up new rows, reuse the archive class that the first load made, and end
// with Classes selected.
TEST_P(TreeLoad, RefreshTreeKeepsTheArchiveAndSelectsClasses)
{
    seed(false);
    login(QStringLiteral("boss"));
    const int32_t archive = Session().ArchiveID;
    // The rows are written straight to the database, behind the tree's back, so only the rebuild
    // can make them appear.
    exec(QStringLiteral("insert into classes (cl_code) values ('ZOO400')"));
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Biology', 0)"));
    tree->refreshTree(false);
    EXPECT_EQ(vldb().Count(QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'")), 1);
    EXPECT_EQ(Session().ArchiveID, archive);
    // ZOO400 sorts after HIST300 but still comes before ARCHIVE, so the archive is placed after
    // the new classes too.
    EXPECT_EQ(childTexts(node(QStringLiteral("Classes"))), (QStringList{"BIO101", "CHEM200", "HIST300", "ZOO400", "ARCHIVE"}));
    EXPECT_EQ(childTexts(node(QStringLiteral("QB"))), (QStringList{"Art", "Biology", "Math", "Questions without a subject"}));
    // The collision counter runs over the whole life of the tree.
    EXPECT_NE(node(testKey(QStringLiteral("Delta"), QStringLiteral("HIST300")) + QStringLiteral("d2")), nullptr);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), node(QStringLiteral("Classes")));
    // Only the last entry counts: whatever is handed on during the rebuild, the Classes panel must
    // be the final one.
    EXPECT_EQ(panels.last(), QStringLiteral("Classes"));
    Node* root = static_cast<Node*>(tree->tvwDB()->topLevelItem(0));
    EXPECT_EQ(childTags(root).first(), QStringLiteral("Classes"));
    // isVisibleTo ignores whether the window itself is shown. It fails only if the tree was left
    // hidden by the rebuild.
    EXPECT_TRUE(tree->tvwDB()->isVisibleTo(tree.get()));

    // The current class test is selected after a class-only rebuild.
    CurrentClass().InitFromDB(vldb(), cls[QStringLiteral("CHEM200")]);
    tree->refreshTree(true);
    // Art, Biology, Math and the catch-all subject: a class-only rebuild must neither empty the
    // subjects nor add them a second time.
    EXPECT_EQ(childTexts(node(QStringLiteral("QB"))).size(), 4);
}

// The same data as an instructor sees it. What is missing matters as much as what is there, so the
// lists are compared whole.
TEST_P(TreeLoad, InstructorSeesEnrolledClassesAndTakersOnly)
{
    seed(true);
    login(QStringLiteral("teach"));
    Node* root = static_cast<Node*>(tree->tvwDB()->topLevelItem(0));
    EXPECT_EQ(childTags(root), (QStringList{"Classes", "Reports", "QB", "Media", "Users", "My Account", "System"}));
    Node* classes = node(QStringLiteral("Classes"));
    EXPECT_EQ(childTexts(classes), (QStringList{"BIO101", "ARCHIVE"}));
    // Two rows: the one class is expanded at load.
    EXPECT_TRUE(classes->Child()->Expanded());
    // Tests shared only with classes that the instructor does not see are not shared here.
    EXPECT_EQ(imageOf(node(testKey(QStringLiteral("Alpha"), QStringLiteral("BIO101")))), QStringLiteral("closedTest"));
    // Gamma is also linked to HIST300, and the administrator sees openTestSh on this very node.
    // Sharing is judged by the classes in this user's tree.
    EXPECT_EQ(imageOf(node(testKey(QStringLiteral("Gamma"), QStringLiteral("BIO101")))), QStringLiteral("closedTest"));
    EXPECT_EQ(node(testKey(QStringLiteral("Alpha"), QStringLiteral("CHEM200"))), nullptr);
    // No Instructors branch for an instructor, and below no Locks or Settings.
    EXPECT_EQ(childTags(node(QStringLiteral("Users"))), QStringList{"Takers"});
    EXPECT_EQ(childTexts(node(QStringLiteral("System"))), QStringList{"Logs"});
}

TEST_P(TreeLoad, InstructorWithoutClassesIsToldOnlyWhileThereIsNoArchive)
{
    seed(false);
    // The message comes up while login loads the tree, so its answer has to be queued before that
    // call.
    prompts().answer(vb::vbOK, QStringLiteral("You are not enrolled in any ") + vldb().ClassReferencePlural()
                                   + QStringLiteral(". If needed, your ") + vldb().AdministratorReferenceSingular()
                                   + QStringLiteral(" should enroll you in a ") + vldb().ClassReferenceSingular());
    login(QStringLiteral("loner"));
    EXPECT_EQ(prompts().shown().size(), 1);
    // The first load tells the user and still creates the archive class, so the tree does not stay
    // empty.
    EXPECT_EQ(childTexts(node(QStringLiteral("Classes"))), QStringList{"ARCHIVE"});
    EXPECT_EQ(node(QStringLiteral("System")), nullptr);   // no permission, not an administrator
    tree->refreshTree(false);
    // The archive now exists, so the rebuild finds a class to show and the count of messages stays
    // at 1.
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(childTexts(node(QStringLiteral("Classes"))), QStringList{"ARCHIVE"});
}

TEST_P(TreeLoad, InitialAdministratorSeesTheAdministrators)
{
    seed(true);
    login(QStringLiteral("admin"));
    // The extra Admins branch stands after Takers; the administrator "boss" in the first test does
    // not get it.
    EXPECT_EQ(childTags(node(QStringLiteral("Users"))), (QStringList{"Instructors", "Takers", "Admins"}));
    Node* admins = node(QStringLiteral("Admins"));
    EXPECT_EQ(admins->Text(), vldb().AdministratorReferencePlural());
    admins->setExpanded(true);
    Node* boss = node(QStringLiteral("u%1").arg(user[QStringLiteral("boss")]));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Text(), QStringLiteral("Boss, Big"));
    EXPECT_EQ(imageOf(boss), QStringLiteral("Admin"));
    EXPECT_NE(node(QStringLiteral("u%1").arg(user[QStringLiteral("admin")])), nullptr);
    EXPECT_EQ(tree->getFolderUserType(boss), 1);

    // Only that exact user name: the same name in other letter case is not the initial administrator.
    exec(QStringLiteral("update takers set ta_username = 'Admin' where ta_id = %1").arg(user[QStringLiteral("admin")]));
    // The update changed only the row. The current user must be read again before the refresh, or
    // the branch would still be built for the old name.
    CurrentUser().InitFromDB(vldb(), user[QStringLiteral("admin")]);
    tree->refreshUsers();
    EXPECT_EQ(childTags(node(QStringLiteral("Users"))), (QStringList{"Instructors", "Takers"}));
}

// Tries the two ways that Qt offers to start editing, the F2 key and a second click on a selected
// node, on category nodes.
TEST_P(TreeLoad, CategoryLabelsAreNotEditedInPlace)
{
    seed(true);
    login(QStringLiteral("boss"));
    platform::ui::TreeView* t = tree->tvwDB();
    // Focus, item rectangles and mouse clicks need a tree that is shown and laid out.
    tree->show();
    // Editing is switched on for the tree as a whole, so the refusal has to come from the category
    // nodes themselves.
    EXPECT_EQ(t->LabelEdit(), int(platform::ui::TreeView::tvwAutomatic));
    for (const QString& key : {QStringLiteral("Classes"), QStringLiteral("Reports"), QStringLiteral("Users")}) {
        Node* n = node(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        t->setSelectedItem(n);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_F2);
        // A second click on the selected node.
        const QRect r = t->visualItemRect(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        // Waiting longer than the double-click interval makes the next click a separate one and
        // not half of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        // An open label editor would be a QLineEdit somewhere below the tree, and findChild
        // searches all levels.
        EXPECT_EQ(t->findChild<QLineEdit*>(), nullptr) << key.toStdString();
    }
}

TEST_P(TreeLoad, TheLocksIconFollowsTheSelectionByMouse)
{
    seed(true);
    login(QStringLiteral("boss"));
    platform::ui::TreeView* t = tree->tvwDB();
    tree->show();
    Node* system = node(QStringLiteral("System"));
    ASSERT_NE(system, nullptr);
    Node* locks = nullptr;
    // Locks is found by its tag among the children of System.
    for (Node* n = system->Child(); n; n = n->Next())
        if (n->Tag().toString() == QLatin1String("Locks"))
            locks = n;
    ASSERT_NE(locks, nullptr);
    // The node needs a visible row before it can be clicked.
    system->setExpanded(true);
    // Compares the pixels of the icon on the item with the picture in the image list. Image()
    // alone would not show which of the two pictures is drawn.
    auto shows = [&](Node* n, const char* image) {
        return n->icon(0).pixmap(16, 16).toImage() == tree->ImageList2()->PictureOf(QString::fromLatin1(image)).toImage();
    };
    EXPECT_TRUE(shows(locks, "closedLock"));
    auto clickOn = [&](Node* n) {
        // visualItemRect is relative to the viewport, so the node is scrolled into view and
        // pending events are handled before its centre is taken.
        t->scrollToItem(n);
        QApplication::processEvents();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    };
    clickOn(locks);
    EXPECT_EQ(t->SelectedItem(), locks);
    EXPECT_TRUE(shows(locks, "openLock"));
    // Selecting another node must bring the closed picture back.
    clickOn(system);
    EXPECT_EQ(t->SelectedItem(), system);
    EXPECT_TRUE(shows(locks, "closedLock"));
}

TEST_P(TreeLoad, NodeClickHandsTheTagToTheMainWindow)
{
    seed(true);
    login(QStringLiteral("boss"));
    Node* qb = node(QStringLiteral("QB"));
    tree->tvwDB()->setSelectedItem(qb);
    tree->tvwDB_NodeClick(qb);
    // Exactly one entry: selecting from code hands nothing on, only the click handler does.
    EXPECT_EQ(panels, QStringList{"QB"});
    EXPECT_FALSE(tree->clickedTwice());
    // The same node again, with no other click between, is what sets clickedTwice. A click on
    // Reports further down clears it.
    tree->tvwDB_NodeClick(qb);
    EXPECT_TRUE(tree->clickedTwice());
    qb->setExpanded(true);
    EXPECT_EQ(imageOf(qb), QStringLiteral("openQB"));
    // Collapsing hands the selection over again.
    qb->setExpanded(false);
    EXPECT_EQ(imageOf(qb), QStringLiteral("closedQB"));
    EXPECT_EQ(panels.last(), QStringLiteral("QB"));
    // A click from the widget itself.
    Node* reports = node(QStringLiteral("Reports"));
    // setCurrentItem is the widget's own call, so the click handler is reached through the
    // widget's signals and not called directly.
    tree->tvwDB()->setCurrentItem(reports);
    EXPECT_EQ(panels.last(), QStringLiteral("Reports"));
    EXPECT_FALSE(tree->clickedTwice());
}

// addSubjects works on a tree passed to it, so it is tested here on one that does not belong to
// the control.
TEST_P(TreeLoad, SubjectsFillAnotherTreeAndMakeTheCatchAllSubject)
{
    seed(true);
    login(QStringLiteral("boss"));
    // Without this row addSubjects has to create it, and the new row gets an id of its own.
    exec(QStringLiteral("delete from topics where topic_name = 'GENERIC'"));
    platform::ui::TreeView other;
    // An empty QVariant means no relative, so the node is added at the top level. addSubjects then
    // finds its parent by this node's index.
    Node* top = other.Nodes().Add(QVariant(), platform::ui::tvwLast, QStringLiteral("top"), QStringLiteral("Subjects"));
    tree->addSubjects(other, top->Index());
    EXPECT_EQ(vldb().Count(QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'")), 1);
    // The id is read again because the fixture's map still holds the id of the deleted row.
    const int32_t generic = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'"));
    EXPECT_EQ(Session().genericTopicID, generic);
    // A parent of 0 marks a subject of the top level.
    EXPECT_EQ(idOf(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'")), 0);
    EXPECT_EQ(childTexts(top), (QStringList{"Art", "Math", "Questions without a subject"}));
    EXPECT_EQ(top->Child()->LastSibling()->Key(), QStringLiteral("q%1").arg(generic));
    // Keys are unique within one tree only, so Math has the same q key here as in the control's
    // own tree.
    EXPECT_EQ(childTexts(other.Nodes().Find(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]))), QStringList{"Algebra"});

    // Rebuilding the subjects under QB finds the new row and keeps one catch-all node.
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Geometry', %1)").arg(topic[QStringLiteral("Math")]));
    tree->refreshSubjects();
    EXPECT_EQ(vldb().Count(QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'")), 1);
    // The control's tree was loaded with the old catch-all id. After the rebuild one node stands
    // for it, not the old and the new side by side.
    EXPECT_EQ(childTexts(node(QStringLiteral("QB"))), (QStringList{"Art", "Math", "Questions without a subject"}));
    EXPECT_EQ(childTexts(node(QStringLiteral("q%1").arg(topic[QStringLiteral("Math")]))), (QStringList{"Algebra", "Geometry"}));
}

// Runs every TEST_P above once for each database engine in the list; without this line they would
// not run.
INSTANTIATE_TEST_SUITE_P(Engines, TreeLoad, VTS_ALL_DB_ENGINES);

} // namespace
