// The question-bank panel through its grid and members, inside the tree control,
// with the scripted answerer, on each engine.
#include "MainMenu/QBankModel.h"
#include "MainMenu/ui/VTSVL_QBANK.h"
#include "common/VLTaker.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QLabel>

using namespace vts::test;
using platform::ui::FlexGrid;

namespace {

// ParseIds keeps an item only when the whole of it reads as an integer, and InList then ends the
// list with -1. No ids at all therefore give "-1", which still forms a valid list between SQL
// brackets, where an empty one would be a syntax error.
TEST(QBankRules, IdListsAreParsedIntegersEndingWithMinusOne)
{
    // The comma after 15 adds no item: "12,15," gives 12 and 15, then the closing -1. Lists with
    // such a last comma are what getSelectedIDs hands out further down.
    EXPECT_EQ(QBankModel::InList(QBankModel::ParseIds(QStringLiteral("12,15,"))), QStringLiteral("12,15,-1"));
    EXPECT_EQ(QBankModel::InList(QBankModel::ParseIds(QString())), QStringLiteral("-1"));
    // Split at its commas this gives 3, "1) or (1=1", "4;delete from topics", -2, x and an empty
    // end. Just the 3 is kept: a number with other text behind it is dropped as a whole, not cut
    // down to its digits, and the negative -2 is dropped too.
    EXPECT_EQ(QBankModel::InList(QBankModel::ParseIds(QStringLiteral("3,1) or (1=1,4;delete from topics,-2,x,"))), QStringLiteral("3,-1"));
}

class QBankPanel : public TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves that function only, so it has to be
        // asked for here. Going on would use a tree that may not have been built.
        if (IsSkipped() || HasFatalFailure())
            return;
        prompts().clear();
        // A message box that no test has scripted becomes a test failure. Calls below that expect
        // no prompt rely on this and need no check of their own.
        prompts().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected prompt: " << t.toStdString(); };
        seed(false);
        login(QStringLiteral("admin"));
        // Both rights are on at the start, and a test that turns one off sets it back before it
        // goes on.
        CurrentUser().canDeleteQB = CurrentUser().canDeleteTopics = true;
        panel = new VTSVL_QBANK(tree->frmRightPanel());
        panel->resize(700, 500);
        panel->show();
        grid = panel->MSFlexGrid1;
    }
    void TearDown() override
    {
        // The opposite check to onUnexpected: an answer that was scripted but never asked for also
        // fails the test. It runs before the base class takes the fixture down.
        EXPECT_EQ(prompts().pending(), 0) << "prompts left unanswered";
        TreeDbTest::TearDown();
    }
    // Adds one question and returns its id. Answer A is stored as RTF and answer B as plain text,
    // so a grid row shows both kinds. The text goes into the statement without escaping, so it
    // must not hold a single quote.
    int32_t addQuestion(const QString& topic, int number, int32_t owner, const QString& text = QStringLiteral("What is it?"))
    {
        // The last arg call fills %4 and %5 in one step, so a percent sign with a digit in the
        // text is not taken for another place marker. The RTF is escaped through the database
        // object because engines differ in how they read its backslashes.
        exec(QStringLiteral("insert into qb_questions (topic_id, ta_id, q_number, q_type, q_text, q_answer1, q_answer2) values (%1, %2, %3, "
                            "'Multiple Choice', '%4', '%5', 'plain B')")
                 .arg(topic == QLatin1String("none") ? 0 : this->topic[topic])
                 .arg(owner)
                 .arg(number)
                 .arg(text, vldb().Database().EscapeSQL(QStringLiteral("{\\rtf1\\ansi A cell}"))));
        // The highest q_id is taken as the new question's, which holds as long as ids rise and
        // nothing else inserts in between.
        return idOf(QStringLiteral("max(q_id)"), QStringLiteral("qb_questions"), QString());
    }
    int count(const QString& table, const QString& where = QString()) { return vldb().Count(table, where, table == QLatin1String("qb_questions") ? 3 : 1); }
    // Selects whole rows: the current cell becomes the first corner at column 1, then the far
    // corner is set to the last column. The delete test shows that a range one column wide does
    // not count as selected records.
    void selectRows(int from, int to)
    {
        grid->setRow(from);
        grid->setCol(1);
        grid->setRowSel(to);
        grid->setColSel(grid->Cols() - 1);
    }
    VTSVL_QBANK* panel = nullptr;
    FlexGrid* grid = nullptr;
};

TEST_P(QBankPanel, OwnQuestionsInBlueAnswersAsPlainTextAndOwners)
{
    // Number 2 is added before number 1, so finding "Mine" in the first row below shows that rows
    // follow q_number and not the order of insertion.
    addQuestion(QStringLiteral("Math"), 2, user[QStringLiteral("teach")]);
    addQuestion(QStringLiteral("Math"), 1, CurrentUser().ID, QStringLiteral("Mine"));
    addQuestion(QStringLiteral("Art"), 1, CurrentUser().ID);
    panel->loadData(topic[QStringLiteral("Math")], true);
    EXPECT_EQ(panel->objectName(), QStringLiteral("ucQuestionBank"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("panelTitle"))->text(), QStringLiteral("Question Bank"));
    EXPECT_EQ(panel->lblNumQuestions->text(), QStringLiteral("2"));
    // The heading and the two questions of Math; the question of Art must not appear.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cols(), 17);
    EXPECT_EQ(grid->TextMatrix(0, 4), QStringLiteral("Answer A"));
    EXPECT_EQ(grid->TextMatrix(0, 13), QStringLiteral("Answer J"));
    EXPECT_EQ(grid->TextMatrix(0, 16), QStringLiteral("Owner"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Mine"));
    // Stored as RTF, shown as its bare text. Answer B was never RTF and has to come through
    // unchanged.
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("A cell"));
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("plain B"));
    EXPECT_EQ(grid->TextMatrix(2, 16), QStringLiteral("Tom Teacher"));
    // Column 14 has no width, so it is hidden but can still be read. The delete test uses it to
    // recognise the blank row.
    EXPECT_EQ(grid->ColWidth(14), 0);
    grid->setRow(1);
    grid->setCol(3);
    // CellForeColor speaks of the current cell, hence the row and column set first. Row 1 belongs
    // to the logged-in user and is blue; row 2 belongs to the teacher and is not.
    EXPECT_EQ(grid->CellForeColor(), platform::ui::RGB(0, 0, 255));
    grid->setRow(2);
    EXPECT_NE(grid->CellForeColor(), platform::ui::RGB(0, 0, 255));
    EXPECT_EQ(panel->uc_topic_id(), topic[QStringLiteral("Math")]);

    panel->loadData(topic[QStringLiteral("Algebra")], true);
    // A subject loaded without questions has the heading alone. This differs from a subject
    // emptied by Delete, which keeps one blank row.
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(panel->lblNumQuestions->text(), QStringLiteral("0"));
}

TEST_P(QBankPanel, DeletingEveryQuestionLeavesABlankRowThatSendsNothing)
{
    for (int q = 1; q <= 3; ++q)
        addQuestion(QStringLiteral("Math"), q, CurrentUser().ID);
    addQuestion(QStringLiteral("Art"), 1, CurrentUser().ID);
    panel->loadData(topic[QStringLiteral("Math")], true);
    // One cell only (column selection): nothing.
    grid->setRow(1);
    grid->setCol(2);
    grid->setColSel(2);
    // A selection within one column is no error: Delete returns true, asks nothing and leaves all
    // four questions.
    EXPECT_TRUE(panel->Delete());
    EXPECT_EQ(count(QStringLiteral("qb_questions")), 4);

    CurrentUser().canDeleteQB = false;
    selectRows(1, 3);
    // Without the right this message comes in place of the question whether to delete, and Delete
    // returns false.
    prompts().answer(vb::vbOK, QStringLiteral("You do not have permission to delete questions."));
    EXPECT_FALSE(panel->Delete());
    EXPECT_EQ(count(QStringLiteral("qb_questions")), 4);
    CurrentUser().canDeleteQB = true;

    selectRows(1, 3);
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete the selected records?"));
    EXPECT_TRUE(panel->Delete());
    // The three questions of Math are gone, and the one left in the whole table is that of Art.
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(topic[QStringLiteral("Math")])), 0);
    EXPECT_EQ(count(QStringLiteral("qb_questions")), 1);
    EXPECT_EQ(grid->Rows(), 2);   // the blank row stays
    EXPECT_TRUE(grid->TextMatrix(1, 14).isEmpty());
    // Three questions deleted together make one log entry, not three.
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 67")), 1);
    // The blank row can be selected and confirmed like any other. Delete still returns true, but
    // with no id to send, the question of Art must survive.
    selectRows(1, 1);
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(panel->Delete());
    EXPECT_EQ(count(QStringLiteral("qb_questions")), 1);
}

TEST_P(QBankPanel, SubjectNamesUpTo255CharactersAndRenames)
{
    // One character over the limit. The message is shown, and the empty return value tells the
    // caller that no subject was made.
    prompts().input(QString(QChar(u'x')).repeated(256), QStringLiteral("Enter the name of the new Subject:"));
    prompts().answer(vb::vbOK, QStringLiteral("Subject names are limited to 255 characters.\n\nUse a shorter name."));
    EXPECT_TRUE(panel->addNewTopic(0).isEmpty());
    // Blanks alone count as no name and end quietly, without the message about length.
    prompts().input(QStringLiteral("   "));
    EXPECT_TRUE(panel->addNewTopic(0).isEmpty());
    // 254 letters and a quote make exactly 255. Typed with a blank at each end it is 257 long, so
    // it passes only if the name is trimmed before it is measured. The quote also has to survive
    // the insert.
    const QString long255 = QString(QChar(u'y')).repeated(254) + u'\'';
    prompts().input(u' ' + long255 + u' ');
    EXPECT_EQ(panel->addNewTopic(topic[QStringLiteral("Math")]), long255);
    // The new subject has become the panel's current one, and this is why the rename below acts on
    // it without being given an id.
    const int32_t made = panel->uc_topic_id();
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("topic_name"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(made)).toString(), long255);
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(made)).toInt(),
              topic[QStringLiteral("Math")]);
    // One entry for the subject that was made; the two refused attempts wrote none.
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 50")), 1);
    // A quote and a backslash together, as both must be stored literally whichever engine runs.
    EXPECT_TRUE(panel->editCurrentTreeField(QStringLiteral("O'Brien \\ notes")).toBool());
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("topic_name"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(made)).toString(),
              QStringLiteral("O'Brien \\ notes"));
}

TEST_P(QBankPanel, MovesCopiesAndDepthFirstDeletes)
{
    const int32_t math = topic[QStringLiteral("Math")], algebra = topic[QStringLiteral("Algebra")], art = topic[QStringLiteral("Art")];
    // The chain is now Math, Algebra, Linear, so Math has a grandchild to be moved under.
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Linear', %1)").arg(algebra));
    const int32_t linear = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Linear'"));
    // Under its own grandchild: nothing; to the top: parent 0.
    panel->moveSelectedFolder(QString::number(math), QString::number(linear));
    // Math stays at the top. Had the move been done, the three subjects would form a ring with no
    // way up to the root.
    EXPECT_EQ(idOf(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(math)), 0);
    panel->moveSelectedFolder(QString::number(algebra), QString::number(art));
    EXPECT_EQ(idOf(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(algebra)), art);
    panel->moveSelectedFolder(QString::number(algebra), QStringLiteral("0"));
    EXPECT_EQ(idOf(QStringLiteral("parent_topic"), QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(algebra)), 0);
    // The tree has to follow the table: a subject with parent 0 hangs under the node "QB". The
    // check is passed over when the tree has no node for Algebra.
    if (platform::ui::Node* n = node(QStringLiteral("q%1").arg(algebra)))
        EXPECT_EQ(n->Parent()->Key(), QStringLiteral("QB"));

    // Copies of another user's questions belong to the copier.
    const int32_t a = addQuestion(QStringLiteral("Art"), 1, user[QStringLiteral("teach")]);
    const int32_t b = addQuestion(QStringLiteral("Art"), 2, user[QStringLiteral("teach")]);
    panel->loadData(art, true);
    selectRows(1, 2);
    // Ids come in row order with a comma after each, the last included, which is the form the copy
    // and move calls take.
    EXPECT_EQ(panel->getSelectedIDs(), QStringLiteral("%1,%2,").arg(a).arg(b));
    panel->copySelectedIDsToTopic(panel->getSelectedIDs(), art, QString::number(linear));
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1 and ta_id = %2").arg(linear).arg(CurrentUser().ID)), 2);
    // The originals stay in Art with their old owner; only the copies in Linear change hands.
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1 and ta_id = %2").arg(art).arg(user[QStringLiteral("teach")])), 2);
    panel->moveSelectedIDsToTopic(QStringLiteral("%1,").arg(a), art, QString::number(algebra));
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(algebra)), 1);
    EXPECT_EQ(grid->Rows(), 2);   // Art shown again, one question left

    // Deleting Algebra takes Linear and every question below.
    tree->tvwDB()->setSelectedItem(node(QStringLiteral("q%1").arg(algebra)));
    panel->loadData(algebra, true);
    CurrentUser().canDeleteTopics = false;
    // The right is checked before the question is put, so a user without it never sees the
    // confirmation.
    prompts().answer(vb::vbOK, QStringLiteral("You do not have permission to delete subjects."));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    CurrentUser().canDeleteTopics = true;
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete Subject Algebra?"));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    prompts().answer(vb::vbYes);
    EXPECT_TRUE(panel->deleteCurrentRecord());
    EXPECT_EQ(count(QStringLiteral("topics"), QStringLiteral("topic_id in (%1, %2)").arg(algebra).arg(linear)), 0);
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id in (%1, %2)").arg(algebra).arg(linear)), 0);
    EXPECT_EQ(count(QStringLiteral("qb_questions"), QStringLiteral("topic_id = %1").arg(art)), 1);
    // Math was once the parent of Algebra but no longer is, so it is not touched, nor is the
    // question left in Art.
    EXPECT_EQ(count(QStringLiteral("topics"), QStringLiteral("topic_id = %1").arg(math)), 1);
}

// Runs each TEST_P above once for every engine in the list. The plain test of the id lists needs
// no database and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, QBankPanel, VTS_ALL_DB_ENGINES);

} // namespace
