// The navigation tree's model without any widget: the nodes built from rows, and
// the statements and row inserts on each engine.
#include "MainMenu/Module1.h"
#include "MainMenu/TreeModel.h"
#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "platform/db/Recordset.h"
#include "tests/support/FacadeFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace TreeModel;

namespace {

// Only the given level is collected, in sibling order, so one comparison checks the number,
// identity and order of nodes. Children need a call of their own. Tests that index into the list
// afterwards compare with ASSERT_EQ, which ends the test before an index could run past a short
// list.
QStringList keysOf(const QList<TreeNode>& nodes)
{
    QStringList keys;
    for (const TreeNode& n : nodes)
        keys << n.key;
    return keys;
}

TEST(TreeModelBuild, ClassesWithSharedTestsCollisionsAndTheArchiveLast)
{
    // Class 3 is not shown; test 20 is in classes 1 and 2, test 21 in 1 and the hidden 3,
    // test 22 twice in class 2.
    const QList<ClassRow> classes{{9, QStringLiteral("ARCHIVE")}, {1, QStringLiteral("BIO")}, {2, QStringLiteral("CHEM")}};
    // The initialisers are class id, test id, name and test type. Both ids are plain integers, so
    // swapping them would still compile. Type 1 is what makes a test appear with the Surveys tag
    // and image.
    const QList<TestRow> tests{{1, 20, QStringLiteral("Alpha"), 0}, {2, 20, QStringLiteral("Alpha"), 0},
                               {1, 21, QStringLiteral("Beta"), 1},  {3, 21, QStringLiteral("Beta"), 1},
                               {2, 22, QStringLiteral("Gamma"), 0}, {2, 22, QStringLiteral("Gamma"), 0},
                               {9, 23, QStringLiteral("Old"), 0}};
    // The counter is passed by reference and goes on from the caller's value. Starting at 4, the
    // repeated test 22 takes 5 (t22k2d5), the key found elsewhere takes 6 (t23k9d6), and 6 is left
    // for the next build.
    int collisions = 4;
    // The callback answers whether a key is already used outside the branch being built. Here it
    // claims only t23k9, so the archive's single test gets a suffix although it is not repeated
    // within the branch.
    const TreeNode branch = BuildClassesBranch(QStringLiteral("Classes and Tests"), classes, 9, tests, collisions,
                                               [](const QString& key) { return key == QLatin1String("t23k9"); });
    EXPECT_EQ(branch.key, QStringLiteral("Classes"));
    EXPECT_EQ(branch.tag, QStringLiteral("Classes"));
    EXPECT_TRUE(branch.expanded);
    ASSERT_EQ(keysOf(branch.children), (QStringList{"k1", "k2", "k9"}));
    const TreeNode& archive = branch.children[2];
    EXPECT_EQ(archive.text, QStringLiteral("ARCHIVE"));
    EXPECT_EQ(archive.image, QStringLiteral("archive"));
    EXPECT_EQ(archive.tag, QStringLiteral("ArchiveClass"));
    EXPECT_EQ(branch.children[0].tag, QStringLiteral("Class"));
    EXPECT_EQ(branch.children[0].image, QStringLiteral("class"));

    const TreeNode& bio = branch.children[0];
    ASSERT_EQ(keysOf(bio.children), (QStringList{"t20k1", "t21k1"}));
    EXPECT_EQ(bio.children[0].image, QStringLiteral("openTestSh"));   // shared with CHEM
    EXPECT_EQ(bio.children[1].image, QStringLiteral("surveyTest"));   // its other class is hidden
    EXPECT_EQ(bio.children[1].tag, QStringLiteral("Surveys"));
    const TreeNode& chem = branch.children[1];
    // The same test twice in one class: the second key gets the load's next counter.
    ASSERT_EQ(keysOf(chem.children), (QStringList{"t20k2", "t22k2", "t22k2d5"}));
    EXPECT_EQ(chem.children[0].image, QStringLiteral("openTestSh"));
    EXPECT_EQ(chem.children[0].tag, QStringLiteral("Tests"));
    // A key already in the tree elsewhere is not taken either.
    ASSERT_EQ(keysOf(archive.children), (QStringList{"t23k9d6"}));
    EXPECT_EQ(collisions, 6);
    // Three class rows: no class is expanded at load.
    for (const TreeNode& c : branch.children)
        EXPECT_FALSE(c.expanded);
}

TEST(TreeModelBuild, TwoClassRowsExpandTheFirstClass)
{
    // The archive counts as one of the two rows, and the class before it is the one opened. No
    // tests are passed and the callback for used keys is left out, so the classes come from the
    // class rows alone.
    int collisions = 0;
    const TreeNode branch = BuildClassesBranch(QStringLiteral("x"), {{1, QStringLiteral("BIO")}, {9, QStringLiteral("ARCHIVE")}}, 9, {},
                                               collisions);
    ASSERT_EQ(keysOf(branch.children), (QStringList{"k1", "k9"}));
    EXPECT_TRUE(branch.children[0].expanded);
    EXPECT_FALSE(branch.children[1].expanded);
}

TEST(TreeModelBuild, SubjectsDepthFirstThenTheCatchAll)
{
    // Each row is id, name and parent, with parent 0 for the top level. Subjects 8 and 9 name each
    // other as parent, so no path from 0 reaches them: they must stay out of the top level, and
    // the build must still come to an end.
    const QList<TopicRow> topics{{5, QStringLiteral("Algebra"), 0}, {6, QStringLiteral("Biology"), 0},
                                 {7, QStringLiteral("Cells"), 6},   {8, QStringLiteral("Loop"), 9},
                                 {9, QStringLiteral("Loop back"), 8}};
    // The catch-all id 4 is not among the rows. The builder adds that node itself, last and with a
    // fixed text, which is why ReadTopics leaves the catch-all out of its result.
    const QList<TreeNode> subjects = BuildSubjects(topics, 4);
    ASSERT_EQ(keysOf(subjects), (QStringList{"q5", "q6", "q4"}));
    EXPECT_EQ(keysOf(subjects[1].children), QStringList{"q7"});
    EXPECT_EQ(subjects[2].text, QStringLiteral("Questions without a subject"));
    for (const TreeNode& s : subjects)
        EXPECT_EQ(s.tag, QStringLiteral("QBTopic"));
}

TEST(TreeModelBuild, UsersBranchByKindOfAdministrator)
{
    // The designations change only the captions. The keys Instructors, Takers and Admins stay the
    // same, so code should look nodes up by key and not by text.
    const Designations names{QStringLiteral("Teachers"), QStringLiteral("Students"), QStringLiteral("Heads")};
    // A user without either flag gets the takers alone, an administrator gets the instructors in
    // front of them, and the initial administrator gets the administrators behind them as well.
    const struct {
        bool admin, initial;
        QStringList keys;
    } cases[] = {{false, false, {"Takers"}}, {true, false, {"Instructors", "Takers"}}, {true, true, {"Instructors", "Takers", "Admins"}}};
    for (const auto& c : cases) {
        const TreeNode users = BuildUsersBranch(c.admin, c.initial, names);
        EXPECT_EQ(users.key, QStringLiteral("Users"));
        EXPECT_EQ(keysOf(users.children), c.keys);
        for (const TreeNode& t : users.children) {
            // Each type node needs one child from the start, or there would be nothing to expand
            // and so nothing to start the loading. The assertion also protects the index in the
            // next check.
            ASSERT_EQ(t.children.size(), 1);
            EXPECT_EQ(t.children[0].tag, PlaceholderTag());   // loaded on demand
        }
    }
    EXPECT_EQ(BuildUsersBranch(true, true, names).children[1].text, QStringLiteral("Students"));
}

TEST(TreeModelBuild, UserDisplayNames)
{
    // The user name stands in only when both names are empty: with just the first name the result
    // is ", Jo", although jsmith is given. A last name alone gets no comma. The id in brackets
    // needs type 3 and a value, so the type 2 row with ID7 shows none.
    const struct {
        const char *last, *first, *user, *id;
        int type;
        const char* shown;
    } cases[] = {{"Smith", "Jo", "jsmith", "ID7", 3, "Smith, Jo (ID7)"}, {"", "Jo", "jsmith", "", 3, ", Jo"},
                 {"", "", "jsmith", "ID7", 3, "jsmith (ID7)"},          {"Smith", "Jo", "jsmith", "ID7", 2, "Smith, Jo"},
                 {"Smith", "", "", "", 1, "Smith"}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeUserName(QString::fromLatin1(c.last), QString::fromLatin1(c.first), QString::fromLatin1(c.user),
                               QString::fromLatin1(c.id), c.type),
                  QString::fromLatin1(c.shown));
}

// ---- on the engines ------------------------------------------------------------------

class TreeModelDb : public vts::test::FacadeDbTest {
protected:
    void exec(const QString& sql) { vldb->ExecuteSQL(sql); }
    // The engine assigns the ids, so tests find them again through a text that they inserted
    // themselves. A Null value converts to 0, which the tree uses for the top level and not for a
    // row.
    int32_t idOf(const QString& column, const QString& table, const QString& where)
    {
        return vldb->SelectSingletonField(column, table, where).toInt();
    }

};

TEST_P(TreeModelDb, ArchiveAndCatchAllAreCreatedOnceAndClassTestsRead)
{
    exec(QStringLiteral("insert into classes (cl_code) values ('BIO')"));
    const QString sql = QStringLiteral("select cl_id, cl_code from classes order by cl_code");
    // ArchiveIdOf searches the list it is given and does not query the database. The list has to
    // be read again after the insert, or it would still answer 0.
    QList<ClassRow> classes = ReadClasses(ado(), sql);
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(ArchiveIdOf(classes), 0);
    const int32_t archive = InsertArchiveClass(ado());
    EXPECT_GT(archive, 0);
    classes = ReadClasses(ado(), sql);
    EXPECT_EQ(ArchiveIdOf(classes), archive);
    EXPECT_EQ(vldb->Count(QStringLiteral("classes"), QStringLiteral("cl_code = 'ARCHIVE'")), 1);

    exec(QStringLiteral("insert into tests (tst_name, tst_testtype) values ('Quiz', 1)"));
    const int32_t quiz = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Quiz'"));
    // This link row is what puts the quiz into the archive class. ReadClassTests returns the ids
    // of both sides, which BuildClassesBranch needs to hang a test under its class.
    exec(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(quiz).arg(archive));
    const QList<TestRow> tests = ReadClassTests(ado());
    ASSERT_EQ(tests.size(), 1);
    EXPECT_EQ(tests[0].testId, quiz);
    EXPECT_EQ(tests[0].classId, archive);
    EXPECT_EQ(tests[0].testType, 1);

    // The first call finds no GENERIC topic and inserts one, and the second must return the same
    // id. The count guards against a second row.
    const int32_t generic = GenericTopicId(ado());
    EXPECT_GT(generic, 0);
    EXPECT_EQ(GenericTopicId(ado()), generic);   // found the second time
    EXPECT_EQ(vldb->Count(QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'")), 1);
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Algebra', 0)"));
    // The table now holds two topics, but the one whose id is passed is left out. Otherwise
    // BuildSubjects would show the catch-all twice.
    const QList<TopicRow> topics = ReadTopics(ado(), generic);
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics[0].name, QStringLiteral("Algebra"));
}

TEST_P(TreeModelDb, FolderContentSubfoldersFirstAndDisabledUsersOnlyWhenAsked)
{
    // Group B is inserted before Group A, so the expected order A, B comes from the names and not
    // from the ids. Staff has type 2 and must not appear among the folders of type 3.
    exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Group B', 0, 3)"));
    exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Group A', 0, 3)"));
    exec(QStringLiteral("insert into taker_hier (hier_name, parent_id, hier_type) values ('Staff', 0, 2)"));
    const QString no = ado().EscapeBoolDB(false, true), yes = ado().EscapeBoolDB(true, true);
    // Neither user is given a folder, and both are still expected at the top level, folder 0. Amy
    // is added after Zed but sorts before him by last name.
    exec(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_id1, ta_usertype, ta_isdisabled) values "
                        "('zed', 'Zed', 'Zoe', 'Z1', 3, %1)").arg(no));
    exec(QStringLiteral("insert into takers (ta_username, ta_last, ta_first, ta_usertype, ta_isdisabled) values "
                        "('amy', 'Adams', 'Amy', 3, %1)").arg(yes));
    const int32_t groupA = idOf(QStringLiteral("hier_id"), QStringLiteral("taker_hier"), QStringLiteral("hier_name = 'Group A'"));
    const int32_t groupB = idOf(QStringLiteral("hier_id"), QStringLiteral("taker_hier"), QStringLiteral("hier_name = 'Group B'"));
    const int32_t zed = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'zed'"));
    const int32_t amy = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = 'amy'"));

    QList<TreeNode> top = ReadFolderContent(ado(), 0, 3, false);
    ASSERT_EQ(keysOf(top), (QStringList{QStringLiteral("r%1").arg(groupA), QStringLiteral("r%1").arg(groupB),
                                        QStringLiteral("u%1").arg(zed)}));
    EXPECT_EQ(top[0].tag, QStringLiteral("UserTopic"));
    // Group A is empty, as a later check shows, yet its node still has a child. Whether a folder
    // holds anything is found out only when it is expanded.
    EXPECT_EQ(top[0].children.size(), 1);   // the placeholder
    EXPECT_EQ(top[2].text, QStringLiteral("Zed, Zoe (Z1)"));
    EXPECT_EQ(top[2].tag, QStringLiteral("User"));
    EXPECT_EQ(top[2].image, QStringLiteral("User"));
    top = ReadFolderContent(ado(), 0, 3, true);
    EXPECT_EQ(keysOf(top).mid(2), (QStringList{QStringLiteral("u%1").arg(amy), QStringLiteral("u%1").arg(zed)}));
    EXPECT_TRUE(ReadFolderContent(ado(), groupA, 3, true).isEmpty());
    EXPECT_EQ(ReadFolderContent(ado(), 0, 2, false).size(), 1);
}

TEST_P(TreeModelDb, MediaUseIsCountedForTestQuestionsInOneStatement)
{
    // Uses are counted per column, not per question. Question 9001 names 501 twice and 9002 names
    // it once, which makes 3.
    ado().RunSQL(QStringLiteral("insert into vl_questions (q_id, pic_id, fb_media_id) values (9001, 501, 501)"), 1);
    ado().RunSQL(QStringLiteral("insert into vl_questions (q_id, pic_id, fb_media_id) values (9002, 501, 502)"), 1);
    ado().RunSQL(QStringLiteral("insert into vl_questions (q_id, pic_id) values (9003, 503)"), 1);
    ado().RunSQL(QStringLiteral("insert into qb_questions (q_id, pic_id, fb_media_id) values (9004, 504, 504)"), 3);
    const QHash<qlonglong, int> uses = Module1::MediaUseCounts(ado());
    EXPECT_EQ(uses.value(501), 3);
    EXPECT_EQ(uses.value(502), 1);
    EXPECT_EQ(uses.value(503), 1);
    EXPECT_FALSE(uses.contains(504));   // question-bank questions do not count
    // Question 9003 has no fb_media_id. A size of 3 shows that the Null does not turn into an
    // entry of its own.
    EXPECT_EQ(uses.size(), 3);
}

// Each TEST_P of this fixture runs once per engine in the list, while the TreeModelBuild tests
// need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, TreeModelDb, VTS_ALL_DB_ENGINES);

} // namespace
