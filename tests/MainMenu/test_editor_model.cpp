// The question editor without windows: loading and saving on each engine, hit
// counts, failed saves, Save As, completeness, totals, encodings and the bank.
#include "tests/MainMenu/EditorFixture.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;

// Runs the question editor model against a real database, once per engine, and checks both the
// grid cells and the stored rows. Many tests seed a class and test with SQL, load them through the
// model, change cells or markers, save, then query the tables. Dialog answers are queued before
// the call that asks for them, and a callback on seams plays the choose dialog. The editor's state
// also lives in shared objects such as CurrentTest(), EditorPosition() and QuestionBuffer(), so a
// test that writes cells directly has to set position and counts itself. The closing tests use the
// grid and the number helpers without a database.
bool isType(const char* a, const char* b) { return qstricmp(a, b) == 0; }

namespace {

// Fixture shared by the parameterised tests. The ids below stay 0 until seedAlpha() or the test
// itself fills them, so a test that skips the seeding must create its own class, test and media
// before using them.
class EditorModel : public EditorDbTest {
protected:
    // Class BIO, test Alpha: section 1 with a full Multiple Choice question (media and
    // feedback media) and a CheckBoxes question of Nulls; section 2 empty and unnamed;
    // section 3 with four questions.
    void seedAlpha()
    {
        // Ids are collected as rows are made, because later inserts refer to them. The media must
        // exist before the first question, whose picture and feedback columns take their ids. Hit
        // counts in the tests start from 5 for each medium, and seeding a question does not raise
        // them.
        cls = addClass(QStringLiteral("BIO"));
        tst = addTest(QStringLiteral("Alpha"), cls);
        pic = addMedia(QStringLiteral("Heart"));
        fb = addMedia(QStringLiteral("Lungs"));
        other = addMedia(QStringLiteral("Brain"));
        s1 = addSection(tst, 1, QStringLiteral("Basics"));
        s2 = addSection(tst, 2, QString());
        s3 = addSection(tst, 3, QStringLiteral("Advanced"));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Anatomy', 0)"));
        topic = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Anatomy'"));
        // Code "2" counts from zero, so it marks the third choice, C. Points come out as 2.5 for
        // questions made by addQuestion, which the totals further down rely on.
        addQuestion(tst, s1, 1, QStringLiteral("Multiple Choice"), QStringLiteral("2"), 4,
                    QStringLiteral("pic_id, fb_media_id, topic_id"), QStringLiteral("%1, %2, %3").arg(pic).arg(fb).arg(topic));
        // Written as plain SQL instead of through addQuestion so that the columns left out stay
        // Null. It is worth 1 point and has no topic, which the load, total and bank export tests
        // depend on.
        exec(QStringLiteral("insert into vl_questions (tst_id, section_id, q_number, q_type, q_text, q_points, q_numberofanswers, "
                            "q_correct, q_answer1, q_answer2) values (%1, %2, 2, 'CheckBoxes', 'Nulls', 1, 2, '1100000000', 'x', 'y')")
                 .arg(tst)
                 .arg(s1));
        addQuestion(tst, s3, 1, QStringLiteral("True / False"), QStringLiteral("0"), 2);
        // An Ordering code holds one zero-based rank per answer, padded with X to ten places: 1032
        // shows ranks 2, 1, 4, 3.
        addQuestion(tst, s3, 2, QStringLiteral("Ordering"), QStringLiteral("1032XXXXXX"), 4);
        // In a Matching code, answers with the same digit form a pair: 0110 joins A with D and B
        // with C.
        addQuestion(tst, s3, 3, QStringLiteral("Matching"), QStringLiteral("0110XXXXXX"), 4);
        addQuestion(tst, s3, 4, QStringLiteral("Essay"), QString(), 0);
    }
    // Section 2 is empty, so every load and save warns about it.
    void warnEmpty() { prompts().answer(vb::vbOK, QStringLiteral("no questions in one or more sections")); }
    // Loads Alpha by test and class; the third argument, a bank subject, is 0. The prompt answer
    // has to be queued first because the model asks during the call.
    bool load()
    {
        warnEmpty();
        return model->loadExistingTest(tst, cls, 0);
    }
    // Suits a test that still has an empty section. Where no section is empty, the tests call
    // SaveTest() directly, since no such prompt would use the answer.
    bool save()
    {
        warnEmpty();
        return model->SaveTest();
    }
    // Positions count from 1, while sectionTab.tabs counts from 0: g(1) belongs to tabs[0]. The
    // tests fetch the grid again after a load instead of keeping the earlier reference.
    GridModel& g(int position) { return *model->sectionGrid(position); }
    // Every column of the stored questions of the test, in key order.
    QList<QVariantList> storedRows(int32_t testId)
    {
        // Values are compared as text, so two snapshots can be checked with one ==. Ordering by
        // q_id makes rows line up between snapshots as long as the save keeps the keys; a row that
        // was deleted and inserted again would show up as a difference.
        QList<QVariantList> rows;
        RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select * from vl_questions where tst_id = %1 order by q_id").arg(testId), 0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantList row;
            for (int c = 0; c < rs->FieldCount(); ++c)
                row << rs->value(c).toString();
            rows << row;
        }
        rs->Close();
        return rows;
    }
    int32_t cls = 0, tst = 0, pic = 0, fb = 0, other = 0, s1 = 0, s2 = 0, s3 = 0, topic = 0;
};

// Checks the mapping from table columns to the 60 grid columns on two extremes: a row with its
// fields filled and a row of Nulls.
TEST_P(EditorModel, LoadsEveryColumnAsTheTableSays)
{
    seedAlpha();
    ASSERT_TRUE(load());
    ASSERT_EQ(model->sectionCount(), 3);
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Basics"));
    EXPECT_EQ(model->sectionTab.tabs[1].caption, QStringLiteral("Section 2"));
    EXPECT_EQ(model->sectionTab.tabs[1].key, QStringLiteral("s2"));
    // The first section is current after a load and has two questions; all sections together give
    // 2 + 0 + 4 = 6.
    EXPECT_EQ(EditorPosition().questionsInSection, 2);
    EXPECT_EQ(EditorPosition().questionsInAll, 6);
    EXPECT_FALSE(model->isChanged());
    EXPECT_EQ(CurrentTest().Name, QStringLiteral("Alpha"));
    EXPECT_EQ(seams.caption, QStringLiteral("Test : Alpha"));

    GridModel& a = g(1);
    // Row 0 is the header, so two questions make three rows.
    ASSERT_EQ(a.Rows(), 3);
    EXPECT_EQ(a.TextMatrix(0, 2), QStringLiteral("Question Text"));
    EXPECT_TRUE(a.cellFontBold(0, 1));
    EXPECT_EQ(a.ColWidth(2), 3880);
    // The current question's number carries a ">" in front; the other row shows its bare number.
    EXPECT_EQ(a.TextMatrix(1, 0), QStringLiteral(">1"));
    EXPECT_EQ(a.TextMatrix(2, 0), QStringLiteral("2"));
    // Expected texts by grid column, so the position in the list is the column number: 20 is the
    // picture id, 25 the topic id, 55 the feedback media id. Entry 0 is a filler because the
    // marker was checked above. Adding a column in the middle shifts all later entries.
    const QStringList full{QString(), "Multiple Choice", "Question 1 of Multiple Choice", "2.5", "Anatomy", "Answer 1", "Answer 2",
                           "Answer 3", "Answer 4", "", "", "", "", "", "", "2", "4", "Multiple Choice", "True", "False",
                           QString::number(pic), "1", "True", "ref 1", QString(), QString::number(topic),
                           "{\\rtf1\\ansi Question 1}", "", "", "{\\rtf1\\ansi Answer 1}", "Answer 2", "{\\rtf1\\ansi Answer 3}",
                           "Answer 4", "", "", "", "", "", "", "Heart", "feedback 1", "False", "1", "2", "3", "4", "0", "0", "0",
                           "0", "0", "0", "-0.5", "True", "label", QString::number(fb), "https://example.org/1", "Lungs",
                           "notes 1", "opts"};
    // The shown question's rich text is the question box's own (the same text).
    EXPECT_TRUE(a.TextMatrix(1, 26).startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(model->plainOf(a.TextMatrix(1, 26)), QStringLiteral("Question 1"));
    // Column 24 is the row's key, known only to be positive, and column 26 was compared as plain
    // text above, so both are left out here.
    for (int c = 1; c < 60; ++c) {
        if (c == 24 || c == 26)
            continue;
        QString cell = a.TextMatrix(1, c);
        // Engines return booleans in different text forms, such as "1" or "true". The cell is
        // brought to True or False first, but only where the table expects a flag, so that numeric
        // cells are still compared exactly.
        if (c >= 18 && c <= 53 && (full[c] == QLatin1String("True") || full[c] == QLatin1String("False")))
            cell = VTSVL_VLModel::readsTrue(cell) ? QStringLiteral("True") : QStringLiteral("False");
        EXPECT_EQ(cell, full[c]) << "column " << c;
    }
    // A positive key means the row is stored; new rows carry 0.
    EXPECT_GT(a.TextMatrix(1, 24).toInt(), 0);
    // The correct choice C is marked in the grid.
    EXPECT_TRUE(a.cellFontBold(1, 7));
    EXPECT_EQ(a.cellForeColor(1, 7), VTSVL_VLModel::kGreen);
    EXPECT_FALSE(a.cellFontBold(1, 5));
    // Nulls: flags "False", numbers "0", texts empty; the rich column from q_text.
    EXPECT_EQ(a.TextMatrix(2, 18), QStringLiteral("False"));
    EXPECT_EQ(a.TextMatrix(2, 41), QStringLiteral("False"));
    EXPECT_EQ(a.TextMatrix(2, 20), QStringLiteral("0"));
    EXPECT_EQ(a.TextMatrix(2, 25), QStringLiteral("0"));
    EXPECT_EQ(a.TextMatrix(2, 42), QStringLiteral("0"));
    EXPECT_EQ(a.TextMatrix(2, 53), QStringLiteral("0"));
    EXPECT_EQ(a.TextMatrix(2, 4), QString());
    EXPECT_EQ(a.TextMatrix(2, 23), QString());
    EXPECT_EQ(a.TextMatrix(2, 26), QStringLiteral("Nulls"));
    EXPECT_EQ(a.cellBackColor(2, 3), VTSVL_VLModel::kGrey);
    // The empty section keeps one empty row.
    EXPECT_EQ(g(2).Rows(), 2);
    EXPECT_TRUE(g(2).TextMatrix(1, 0).isEmpty());
    // Header plus four questions.
    EXPECT_EQ(g(3).Rows(), 5);
    // The highest number of answers over the sections: the seeded questions have 4, 2, 2, 4, 4 and
    // 0.
    EXPECT_EQ(model->getMostAnswerVal(), 4);
    // The write lock and the log row.
    EXPECT_EQ(Session().curLock()->LockType(), 3);
    EXPECT_EQ(Session().curLock()->TestID(), tst);
    EXPECT_EQ(count(QStringLiteral("select count(*) from logs where log_type = 24")), 1);
}

// A load and save with no edit in between must be without effect: same keys, same values, same hit
// counts.
TEST_P(EditorModel, SavingTwiceWritesTheSameRowsAndNoCounts)
{
    seedAlpha();
    ASSERT_TRUE(load());
    // The Nulls row is stored with its defaults by the first save; compare the rest.
    ASSERT_TRUE(save());
    const QList<QVariantList> once = storedRows(tst);
    ASSERT_EQ(once.size(), 6);
    // The picture was already on the stored row, so saving it again is no new use and the count
    // keeps its starting value of 5.
    EXPECT_EQ(hits(pic), 5);
    EXPECT_EQ(hits(fb), 5);
    // The second save starts from freshly loaded cells, so a value that changes its form on the
    // way through the grid would show up in the comparison.
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    EXPECT_EQ(storedRows(tst), once);
    EXPECT_EQ(model->lastHitCountChanges, 0);
    EXPECT_EQ(hits(pic), 5);
    EXPECT_FALSE(model->isChanged());
    // Section numbers, totals and q_number 1..4 in the third section.
    EXPECT_EQ(count(QStringLiteral("select section_num from sections where section_id = %1").arg(s3)), 3);
    // 2.5 for the full question plus 1 for the Nulls question.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select section_total from sections where section_id = %1").arg(s1)).toDouble(), 3.5);
    // 3.5 for section 1, 0 for the empty section and 4 x 2.5 = 10 for section 3.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select tst_total from tests where tst_id = %1").arg(tst)).toDouble(), 13.5);
    // The blank row kept in the empty section's grid must not be stored as a question.
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where section_id = %1").arg(s2)), 0);
    EXPECT_EQ(count(QStringLiteral("select max(q_number) from vl_questions where section_id = %1").arg(s3)), 4);
}

// Compares the rows as seeded with the rows after one save, to catch values that the editor would
// alter merely by opening and saving a test. Columns that were empty before may gain defaults.
TEST_P(EditorModel, FirstSaveKeepsAFullRowUnchanged)
{
    seedAlpha();
    const QList<QVariantList> before = storedRows(tst);
    ASSERT_TRUE(load());
    ASSERT_TRUE(save());
    const QList<QVariantList> after = storedRows(tst);
    // The rows are compared by position, so equal sizes are needed before indexing. Row 1, the
    // Nulls question, is missing from the loop because the first save fills in its defaults.
    ASSERT_EQ(after.size(), before.size());
    // Row 0 (the full question) and the four of section 3 hold every value already.
    for (int r : {0, 2, 3, 4, 5}) {
        QVariantList a = after[r], b = before[r];
        // q_pictureposition, q_pictureminimized and the Null media ids are written by every save.
        for (QVariantList* row : {&a, &b})
            for (const char* col : {"q_pictureposition", "q_pictureminimized", "pic_id", "fb_media_id", "topic_id", "q_hint",
                                    "q_timeperquestion", "q_picturepath"}) {
                // The condition is false for every row, so the query brings back column names
                // without data; indexOf then gives the position of the column in "select *" order.
                RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select * from vl_questions where 1 = 0"), 0, 1, 1);
                const int idx = rs->indexOf(QString::fromLatin1(col));
                rs->Close();
                // Blanking the column in both copies takes it out of the comparison, since empty
                // values are skipped below. Row 0 is exempt: its media ids, topic and hint are
                // real and must survive.
                if (idx >= 0 && r != 0)
                    (*row)[idx] = QVariant();
            }
        for (int c = 0; c < a.size(); ++c) {
            // An empty or Null value may be replaced by a default, so only values that existed
            // before the save are held to be unchanged.
            if (b[c].toString().isEmpty())
                continue;
            if (r == 0 && c == 5) {   // q_textrtf of the shown question: the box's form of the same text
                EXPECT_EQ(model->plainOf(a[c].toString()), model->plainOf(b[c].toString()));
                continue;
            }
            EXPECT_EQ(a[c].toString(), b[c].toString()) << "row " << r << " column " << c;
        }
    }
}

// Follows the use counts through three kinds of change: one medium swapped for another, a medium
// cleared, and a question deleted.
TEST_P(EditorModel, HitCountsFollowChangedClearedAndDeletedMedia)
{
    seedAlpha();
    ASSERT_TRUE(load());
    GridModel& a = g(1);
    // The open question's picture is taken from the buffer at the save, so the change is made
    // there and not in grid column 20. The feedback media is read from the cell.
    QuestionBuffer().mediaId = other;                 // picture changed (the current question)
    a.setTextMatrix(1, 55, QStringLiteral("0"));      // feedback media cleared
    ASSERT_TRUE(save());
    // From 5 each: the old picture loses one use (4), the new one gains one (6), the cleared
    // feedback media loses one (4).
    EXPECT_EQ(hits(pic), 4);
    EXPECT_EQ(hits(other), 6);
    EXPECT_EQ(hits(fb), 4);
    // Deleting the stored row lowers its media.
    ASSERT_TRUE(load());
    GridModel& b = g(1);
    // The key must be read before RemoveItem takes the row out of the grid. Once the row is gone,
    // deleteList is what still tells the save which stored row to delete.
    model->deleteList << b.TextMatrix(1, 24);
    b.RemoveItem(1);
    // No question stays open, so the buffer is not tied to the row that moved up into place 1. The
    // count is lowered by hand because the row was removed directly from the grid.
    EditorPosition().currentQuestion = 0;
    --EditorPosition().questionsInSection;
    ASSERT_TRUE(save());
    // Down from 6, as the deleted row held this picture.
    EXPECT_EQ(hits(other), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(tst)), 5);
}

// A save that fails halfway must leave neither rows nor raised counts behind, and the model must
// still know that its rows, sections and messages are unsaved, so that the next try inserts them
// once.
TEST_P(EditorModel, AFailedSaveRepeatedStoresEveryRowAndMessageOnce)
{
    cls = addClass(QStringLiteral("CHEM"));
    pic = addMedia(QStringLiteral("Flask"));
    CurrentClass().InitFromDB(vldb(), cls);
    ASSERT_TRUE(model->newBlankTest(0));
    EXPECT_EQ(CurrentTest().Name, QStringLiteral("New Test"));
    // Plays the choose dialog: creates the test record and hands its id back through
    // CurrentTest(). The ASSERT leaves just this callback, so on a wrong action no id is set.
    seams.onChoose = [&](const QString& action) {
        ASSERT_EQ(action, QStringLiteral("SaveTest"));
        const int32_t id = model->createTestRecord(QStringLiteral("Fresh"), cls);
        CurrentTest().ID = id;
        CurrentClass().ID = cls;
    };
    // Without a class id the save depends on the callback to supply one.
    CurrentClass().ID = 0;
    QString name = QStringLiteral("Second");
    // The name is passed as a variable because the call takes it by reference.
    model->addSectionTab(2, 0, name);
    auto section2 = model->sectionAt(2);
    auto msg = std::make_shared<VLMessage>();
    msg->MessageText = QStringLiteral("Well done");
    // Owner type 2 marks a message that belongs to a section; the queries below count by it.
    msg->MessageOwnerType = 2;
    section2->UpdateVLMessage(msg, 0);
    // One complete question in each section.
    for (int p : {1, 2}) {
        // Cells are filled by hand, so the number in column 0 is needed for the row to count as a
        // question, and the numeric and flag columns get "0" as they must be readable at the save.
        GridModel& grid = g(p);
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        grid.setTextMatrix(1, 1, QStringLiteral("Essay"));
        grid.setTextMatrix(1, 2, QStringLiteral("Write"));
        grid.setTextMatrix(1, 26, QStringLiteral("Write"));
        for (int c : {16, 18, 19, 24, 25, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55})
            grid.setTextMatrix(1, c, QStringLiteral("0"));
        // Both questions use the same picture, so one successful save raises its count by two.
        grid.setTextMatrix(1, 20, QString::number(pic));
        // "lots" cannot be read as points. It sits in section 2 on purpose: section 1 has been
        // written by then, so the failure has something to undo.
        grid.setTextMatrix(1, 3, p == 2 ? QStringLiteral("lots") : QStringLiteral("4"));
    }
    prompts().answer(vb::vbOK);   // the failure's description
    EXPECT_FALSE(model->SaveTest());
    // The test record made in the callback survives the failure; the sections and questions
    // written under it do not.
    const int32_t id = CurrentTest().ID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sections where tst_id = %1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where msg_owner_type = 2")), 0);
    // The message gets its id back to 0 together with the rollback. With an id left over, the next
    // save would take it for a stored row.
    EXPECT_EQ(msg->ID, 0);
    EXPECT_EQ(hits(pic), 5);
    EXPECT_LT(g(1).TextMatrix(1, 24).toInt(), 0);   // inserted, then rolled back

    g(2).setTextMatrix(1, 3, QStringLiteral("4"));
    // No answer is queued this time, and the same test id is used again, so the counts below cover
    // both tries.
    ASSERT_TRUE(model->SaveTest());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sections where tst_id = %1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(id)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where msg_owner_type = 2")), 1);
    // 5 at the start plus two questions; the failed try added nothing.
    EXPECT_EQ(hits(pic), 7);
    EXPECT_GT(g(1).TextMatrix(1, 24).toInt(), 0);
    EXPECT_GT(model->sectionAt(2)->ID, 0);
    // Saving twice must leave one link between test and class.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1").arg(id)), 1);
}

// Save As writes the whole test again under a new id. The original rows, keys included, must stay
// as they were.
TEST_P(EditorModel, SaveAsMakesNewRowsAndLeavesTheOldOnes)
{
    seedAlpha();
    const QList<QVariantList> before = storedRows(tst);
    ASSERT_TRUE(load());
    // Saved once first so that the Null defaults are already in the table. What changes after the
    // second snapshot can then come only from Save As.
    ASSERT_TRUE(save());
    const QList<QVariantList> saved = storedRows(tst);
    // Giving CurrentTest() another id is how the dialog reports that a name was chosen.
    seams.onChoose = [&](const QString& action) {
        ASSERT_EQ(action, QStringLiteral("SaveTestAs"));
        CurrentTest().ID = model->createTestRecord(QStringLiteral("Alpha copy"), cls);
    };
    warnEmpty();
    ASSERT_TRUE(model->saveTestAs());
    const int32_t copy = CurrentTest().ID;
    ASSERT_NE(copy, tst);
    // The snapshot includes q_id, section and test ids, so rows moved over to the copy would fail
    // here as well as rows altered.
    EXPECT_EQ(storedRows(tst), saved);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(copy)), 6);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sections where tst_id = %1").arg(copy)), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sections where tst_id = %1").arg(tst)), 3);
    // The copy counts its media again.
    EXPECT_EQ(hits(pic), 6);
    // The lock follows the test being edited, which is now the copy.
    EXPECT_EQ(Session().curLock()->TestID(), copy);
    EXPECT_EQ(before.size(), 6);
}

// Save As swaps in new ids before storing. When the user cancels or the store fails, test, section
// and row ids, lock and counts must all return to the original.
TEST_P(EditorModel, SaveAsCancelledOrFailedGivesTheOldIdsBack)
{
    seedAlpha();
    ASSERT_TRUE(load());
    // Kept to compare after the failure: the row must again point to its stored original.
    const QString key = g(1).TextMatrix(1, 24);
    // With no callback set, the dialog ends without giving a test id, which counts as cancelled.
    EXPECT_FALSE(model->saveTestAs());   // the dialog is cancelled
    EXPECT_EQ(CurrentTest().ID, tst);
    EXPECT_EQ(CurrentClass().ID, cls);
    // A copy whose save fails is removed again.
    seams.onChoose = [&](const QString&) { CurrentTest().ID = model->createTestRecord(QStringLiteral("Broken"), cls); };
    // Column 52 holds a number, so "x" makes the store fail. It is in section 3, after section 1
    // has been handled, so ids already replaced there have to be put back.
    g(3).setTextMatrix(2, 52, QStringLiteral("x"));
    warnEmpty();
    // The second answer is for the failure's description, which comes after the empty-section
    // warning.
    prompts().answer(vb::vbOK);
    EXPECT_FALSE(model->saveTestAs());
    EXPECT_EQ(CurrentTest().ID, tst);
    EXPECT_EQ(g(1).TextMatrix(1, 24), key);
    EXPECT_EQ(model->sectionAt(1)->ID, s1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests where tst_name = 'Broken'")), 0);
    // The broken copy's link to the class goes with its record; the link of Alpha remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where cl_id = %1").arg(cls)), 1);
    EXPECT_EQ(hits(pic), 5);
    EXPECT_EQ(Session().curLock()->TestID(), tst);
}

TEST_P(EditorModel, AnAlreadyTakenTestDeclinedOrAccepted)
{
    seedAlpha();
    // One summary row for the test is enough for it to count as taken.
    exec(QStringLiteral("insert into summary (tst_id, ta_id) values (%1, %2)").arg(tst).arg(uid));
    prompts().answer(vb::vbNo, QStringLiteral("This Test has already been taken"));
    // Declining gives up the load: no current test, and the lock is at type 1 instead of the write
    // lock's 3.
    EXPECT_FALSE(model->loadExistingTest(tst, cls, 0));
    EXPECT_EQ(CurrentTest().ID, 0);
    EXPECT_EQ(Session().curLock()->LockType(), 1);
    prompts().answer(vb::vbYes, QStringLiteral("Do you want to edit this Test?"));
    // Queued second because the empty-section warning comes after the question about editing.
    warnEmpty();
    EXPECT_TRUE(model->loadExistingTest(tst, cls, 0));
    EXPECT_EQ(CurrentTest().ID, tst);
}

// Checks when a load warns about the active period. The distance to the start is counted in hour
// boundaries crossed, not in full hours.
TEST_P(EditorModel, TheInactiveWarningAroundItsHourBoundaries)
{
    seedAlpha();
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 30));
    // A fixed half past ten makes the counts exact. From 10:30, 22 hours later is 08:30, which
    // crosses 22 full hours from 11:00 to 08:00; one hour more crosses 23.
    vb::setClock(std::make_shared<FixedClock>(now));
    struct Case {
        QDateTime from, to;
        bool warned;
    };
    // The warning needs a start less than 23 boundaries ahead, or already past, and an end that
    // has not gone by.
    const QList<Case> cases{
        {now.addSecs(22 * 3600), now.addDays(5), true},     // 22 boundaries ahead
        {now.addSecs(23 * 3600), now.addDays(5), false},    // 23 boundaries: too far
        {now.addDays(-1), now.addDays(5), true},            // started already
        {now.addDays(2), now.addDays(5), false},
        {now.addDays(-5), now.addSecs(-3600), false},       // ended
    };
    for (const Case& c : cases) {
        // The two dates go in through one arg call, which replaces both markers at once, so their
        // text is not searched for further markers. EscapeDateDB writes them in the engine's own
        // form.
        exec(QStringLiteral("update tests set tst_active_from = %1, tst_active_to = %2 where tst_id = %3")
                 .arg(db().EscapeDateDB(c.from), db().EscapeDateDB(c.to))
                 .arg(tst));
        // Queued before load() adds its own answer, matching the order in which the prompts
        // appear.
        if (c.warned)
            prompts().answer(vb::vbOK, QStringLiteral("This Test is inactive."));
        EXPECT_TRUE(load());
        // An answer still waiting means that its prompt did not appear, so this is what proves the
        // warning was shown.
        EXPECT_EQ(prompts().pending(), 0) << c.from.toString().toStdString();
        // Keeps a leftover answer from spoiling the next case.
        prompts().clear();
    }
    // The clock is shared by the whole program, so it is taken back here. The loop uses EXPECT,
    // which lets a failed case still reach this line.
    vb::setClock(nullptr);
}

// Another user's lock must stop the load before any section is built.
TEST_P(EditorModel, ARefusedLockLoadsNothing)
{
    seedAlpha();
    // A second connection and another user id are needed: the lock has to belong to someone else
    // to be refused. The lock uses this connection by pointer, so the connection is declared first
    // and lives longer.
    VLDatabase other(&params);
    VLLock lock;
    lock.setDB(&other);
    // The user is locked before the test, and type 3 is the write lock that the editor wants for
    // itself.
    ASSERT_TRUE(lock.LockUser(uid + 1000));
    ASSERT_TRUE(lock.LockTest(uid + 1000, 3, tst));
    prompts().answer(vb::vbOK, QStringLiteral("This test is currently being taken or edited"));
    EXPECT_FALSE(model->loadExistingTest(tst, cls, 0));
    EXPECT_EQ(model->sectionCount(), 0);
    // Given up while its connection is still open.
    lock.DropLock();
}

// A bank subject is opened by its topic id in the third argument, with no test or class. It goes
// through the same grid but takes no write lock and writes no log row.
TEST_P(EditorModel, ABankSubjectWithoutLockOrLog)
{
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Cells', 0)"));
    topic = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Cells'"));
    // The stored question has no ta_id, so the owner check further down counts just the row added
    // by the editor. no() supplies the engine's own false value.
    exec(QStringLiteral("insert into qb_questions (q_number, q_type, q_text, q_points, q_numberofanswers, q_correct, q_answer1, "
                        "q_answer2, topic_id, q_random, q_partial) values (1, 'True / False', 'Sky is blue', 1, 2, '0', "
                        "'True', 'False', %1, %2, %2)")
             .arg(topic)
             .arg(no()));
    ASSERT_TRUE(model->loadExistingTest(0, 0, topic));
    EXPECT_EQ(CurrentTest().TestType, 3);
    // A subject has no named sections, so its questions sit in one section with the default
    // caption.
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Section 1"));
    EXPECT_EQ(g(1).TextMatrix(1, 4), QStringLiteral("Cells"));
    EXPECT_EQ(Session().curLock()->LockType(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from logs where log_type = 24")), 0);
    // A new bank question is stored with its owner.
    g(1).AddItem(QString());
    // Copying the loaded row gives the new one valid values in all 60 columns, after which just
    // the key and the text need changing.
    for (int c = 0; c < 60; ++c)
        g(1).setTextMatrix(2, c, g(1).TextMatrix(1, c));
    // Key 0 tells the save to insert. With the copied key the row would stand for the question
    // already stored.
    g(1).setTextMatrix(2, 24, QStringLiteral("0"));
    g(1).setTextMatrix(2, 2, QStringLiteral("Grass is green"));
    ASSERT_TRUE(model->SaveTest());
    // Queries on qb_questions pass 3 as the last argument, unlike those on the test tables.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions where topic_id = %1").arg(topic), 3), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions where ta_id = %1").arg(uid), 3), 1) << "the new row's owner";
    EXPECT_EQ(count(QStringLiteral("select count(*) from logs where log_type = 21")), 0);
    // The save writes the new key back into the grid, so a further save would update the row and
    // not insert it again.
    EXPECT_GT(g(1).TextMatrix(2, 24).toInt(), 0);
}

// Exports two questions from a test to the bank, then imports them into another section of the
// same test.
TEST_P(EditorModel, BankTransferBothWays)
{
    seedAlpha();
    ASSERT_TRUE(load());
    GridModel& a = g(1);
    // The selection runs from row 2 up to row 1, so the export has to put the two ends in order to
    // find both questions.
    a.setRow(2);
    a.setRowSel(1);   // selected upwards
    // This is the Nulls question. Accepting the prompt files it under the GENERIC topic, which is
    // looked up below.
    prompts().answer(vb::vbYes, QStringLiteral("1 Question did not have a subject assigned."));
    prompts().answer(vb::vbOK, QStringLiteral("2 questions were exported successfully."));
    model->exportToQuestionBank();
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions"), 3), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions where ta_id = %1 and cdate is not null").arg(uid), 3), 2)
        << "exported rows carry their owner and date";
    const int32_t generic = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'GENERIC'"));
    EXPECT_GT(generic, 0);
    // The Null reference text arrives in the bank as a single blank.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions where topic_id = %1 and q_referencetext = ' '").arg(generic), 3), 1);
    EXPECT_EQ(count(QStringLiteral("select max(q_number) from qb_questions"), 3), 2);

    // And back into section 3 (four questions): rows 5 and 6, blue.
    QStringList keys;
    // Keys are read from the table because engines may number rows differently.
    RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select q_id from qb_questions"), 0, 1, 3);
    for (; !rs->Eof(); rs->MoveNext())
        keys << rs->value(0).toString() + u',';
    rs->Close();
    QuestionBuffer().chosenBankIds = keys.join(QString());
    QuestionBuffer().subjectName = QStringLiteral("Mixed");
    // The import goes to the current section, so the position is moved to section 3 first.
    EditorPosition().currentSection = 3;
    EditorPosition().currentQuestion = 1;
    prompts().answer(vb::vbOK, QStringLiteral("Imported 2 questions."));
    model->importFromQuestionBank();
    GridModel& c = g(3);
    // Header, the four questions already there and the two imported.
    ASSERT_EQ(c.Rows(), 7);
    EXPECT_EQ(c.TextMatrix(6, 0), QStringLiteral("6"));
    EXPECT_EQ(c.cellForeColor(5, 1), VTSVL_VLModel::kBlue);
    // An imported question is a new row of this test. Keeping the bank's key would tie it to an
    // unrelated row.
    EXPECT_EQ(c.TextMatrix(5, 24), QStringLiteral("0"));
    EXPECT_TRUE(model->structureChanged);
    // A key list holding anything but whole numbers is refused.
    QuestionBuffer().chosenBankIds = QStringLiteral("1,2) or (1=1,");
    prompts().answer(vb::vbOK, QStringLiteral("not valid"));
    model->importFromQuestionBank();
    EXPECT_EQ(c.Rows(), 7);
}

// Runs the completeness check over question types and kinds of test, then its special results: -1
// when there are no questions and -2 when the check itself cannot be done.
TEST_P(EditorModel, CompletenessByTypeAndKind)
{
    // One row of the table. Kind 0 is an ordinary test, 1 a survey and 3 a question bank; a note
    // of nullptr means that the question must pass.
    struct Case {
        int kind;
        const char* type;
        const char* code;
        int answers;
        int emptyAnswer;   // 0 none
        int media;
        const char* note;  // nullptr: complete
    };
    // A survey does not ask for correct answers, so the same Short Answer or Multiple Choice
    // passes with kind 1 and fails with kind 0. Ordering 012X with 4 answers lacks the fourth
    // rank, while 0123 with 3 answers passes, the spare rank being ignored. Matching X1 fails
    // because the second answer has no partner.
    const Case cases[] = {
        {0, "CheckBoxes", "0000000000", 3, 0, 0, "  Correct Answer(s);"},
        {0, "Ordering", "0123XXXXXX", 4, 0, 0, nullptr},
        {0, "Ordering", "012XXXXXXX", 4, 0, 0, "  Correct Answer Order;"},
        {0, "Ordering", "0123XXXXXX", 3, 0, 0, nullptr},
        {0, "Point and Click", "", 0, 0, 0, "  Answer Areas on the Image; Image;"},
        {0, "Likert", "", 3, 0, 0, nullptr},
        {0, "Short Answer", "", 2, 2, 0, "  Text from Answers; Correct Answer(s);"},
        {1, "Short Answer", "", 2, 2, 0, nullptr},
        {0, "Essay", "", 0, 0, 0, nullptr},
        {1, "Essay", "", 0, 0, 0, nullptr},
        {0, "Multiple Choice", "", 2, 0, 0, "  Correct Answer(s);"},
        {1, "Multiple Choice", "", 2, 0, 0, nullptr},
        {0, "Matching", "X1XXXXXXXX", 2, 0, 0, "  Matching Pair(s);"},
        {0, "Numeric", "", 0, 0, 0, "  Answers; Text from Answers;"},
        {3, "True / False", "1", 2, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        CurrentClass().Reset();
        // A blank test per case, so that notes and colours of the previous case cannot carry over.
        ASSERT_TRUE(model->newBlankTest(c.kind));
        GridModel& grid = g(1);
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        grid.setTextMatrix(1, 1, QString::fromLatin1(c.type));
        grid.setTextMatrix(1, 15, QString::fromLatin1(c.code));
        grid.setTextMatrix(1, 16, QString::number(c.answers));
        grid.setTextMatrix(1, 20, QString::number(c.media));
        // Answer i goes to column 4 + i, so the first is in column 5. The one named by emptyAnswer
        // stays blank to provoke the missing text.
        for (int i = 1; i <= c.answers; ++i)
            grid.setTextMatrix(1, 4 + i, i == c.emptyAnswer ? QString() : QStringLiteral("text"));
        // Passing false keeps the check silent, so no answers need queuing. The result is the
        // number of incomplete questions.
        const int16_t found = model->findMissingInfo(false);
        const QString what = QString::fromLatin1(c.type) + QStringLiteral(" kind ") + QString::number(c.kind);
        if (c.note) {
            EXPECT_EQ(found, 1) << what.toStdString();
            // The note begins with two blanks and ends each missing item with a semicolon, so the
            // text must match to the character.
            EXPECT_EQ(grid.TextMatrix(1, 27), QStringLiteral("Missing:") + QString::fromLatin1(c.note)) << what.toStdString();
            EXPECT_EQ(grid.cellForeColor(1, 0), VTSVL_VLModel::kRed);
        } else {
            EXPECT_EQ(found, 0) << what.toStdString();
            EXPECT_TRUE(grid.TextMatrix(1, 27).isEmpty()) << what.toStdString();
        }
    }
    // An empty section, and the warnings.
    ASSERT_TRUE(model->newBlankTest(0));
    // The row of a blank test has no number in column 0, so it does not count as a question. The
    // wording depends on the kind.
    prompts().answer(vb::vbOK, QStringLiteral("There are no questions in one or more sections of this Test at the moment."));
    EXPECT_EQ(model->findMissingInfo(true), -1);
    ASSERT_TRUE(model->newBlankTest(3));
    prompts().answer(vb::vbOK, QStringLiteral("There are no questions in this Question Bank at the moment."));
    EXPECT_EQ(model->findMissingInfo(true), -1);
    // A number of answers that is not a whole number: -2, never "complete".
    ASSERT_TRUE(model->newBlankTest(0));
    g(1).setTextMatrix(1, 0, QStringLiteral("1"));
    g(1).setTextMatrix(1, 1, QStringLiteral("Essay"));
    g(1).setTextMatrix(1, 16, QStringLiteral("two"));
    EXPECT_EQ(model->findMissingInfo(false), -2);
}

// Covers how points are spread when the total changes: by ratio with a remainder, as equal shares
// from zero, and with a question that is left out.
TEST_P(EditorModel, TotalsAndRescaling)
{
    ASSERT_TRUE(model->newBlankTest(0));
    CurrentTest().DefaultScore = 1;
    QString name;
    model->addSectionTab(2, 0, name);
    EXPECT_EQ(model->sectionTab.tabs[1].caption, QStringLiteral("Section 2"));
    GridModel& a = g(1);
    // A blank test already has row 1, so just rows 2 and 3 are added.
    for (int r = 1; r <= 3; ++r) {
        if (r > 1)
            a.AddItem(QString());
        a.setTextMatrix(r, 0, QString::number(r));
        a.setTextMatrix(r, 3, QStringLiteral("1"));
    }
    // The rows were written straight into the grid, so the counts that the rescaling works with
    // are set to match.
    EditorPosition().questionsInAll = 3;
    EditorPosition().questionsInSection = 3;
    // 10 / 3 per point gives 3.33 for each question after rounding, 9.99 in all. The missing 0.01
    // goes to the first question, making it 3.34.
    EXPECT_FLOAT_EQ(model->adjustQuestionValueToTotal(3, 10), 10);
    EXPECT_EQ(a.TextMatrix(1, 3), QStringLiteral("3.34"));
    EXPECT_EQ(a.TextMatrix(2, 3), QStringLiteral("3.33"));
    EXPECT_EQ(model->testScoreText, QStringLiteral("Test Score: 10"));
    // From 0 with four questions: equal shares.
    a.AddItem(QString());
    a.setTextMatrix(4, 0, QStringLiteral("4"));
    EditorPosition().questionsInAll = 4;
    // From a total of 0 there is no ratio to scale by, so 10 points are shared among 4 questions.
    EXPECT_FLOAT_EQ(model->adjustQuestionValueToTotal(0, 10), 10);
    EXPECT_EQ(a.TextMatrix(4, 3), QStringLiteral("2.5"));
    // A points-per-answer question is skipped and no remainder is added.
    a.setTextMatrix(1, 41, QStringLiteral("True"));
    a.setTextMatrix(1, 3, QStringLiteral("1"));
    // The old total is 1 + 3 x 2.5 = 8.5, and 17 doubles it. The three ordinary questions go to 5,
    // the flagged one stays at 1, so 16 is reached and returned in place of 17.
    const float reached = model->adjustQuestionValueToTotal(8.5f, 17);
    EXPECT_FLOAT_EQ(reached, 16);
    EXPECT_EQ(a.TextMatrix(1, 3), QStringLiteral("1"));
    // An empty cell counts as the default score, and computeTestTotal fills it.
    a.setTextMatrix(2, 3, QString());
    // 1 + the default 1 + 5 + 5. Asking for a section's total leaves the empty cell as it is;
    // computeTestTotal below writes the default into it.
    EXPECT_FLOAT_EQ(model->computeSectionTotal(1), 12);
    EXPECT_TRUE(a.TextMatrix(2, 3).isEmpty());
    EXPECT_FLOAT_EQ(model->computeTestTotal(true), 12);
    EXPECT_EQ(a.TextMatrix(2, 3), QStringLiteral("1"));
    EXPECT_FLOAT_EQ(model->computeSectionTotal(2), 0);
    // A position with no section gives 0 and no error.
    EXPECT_FLOAT_EQ(model->computeSectionTotal(7), 0);
}

// Clicks the markers on the editing surface and follows the answer code into the grid, the
// database and back.
TEST_P(EditorModel, MarkersEncodeEveryType)
{
    seedAlpha();
    ASSERT_TRUE(load());
    // Hiding the grid puts the model in editing mode; goQ then fills the markers from the current
    // row.
    model->sectionGrid(1)->setVisible(false);   // the editing surface
    model->goQ();
    GridModel& a = g(1);
    // Multiple Choice loaded with C correct.
    EXPECT_EQ(model->oAnswer[2].value, 1);
    // Marker indexes count from zero: 3 is D. Its column 8 becomes bold and C's column 7 loses the
    // mark.
    model->oAnswer_Click(3);
    EXPECT_EQ(a.TextMatrix(1, 15), QStringLiteral("3"));
    EXPECT_TRUE(a.cellFontBold(1, 8));
    EXPECT_FALSE(a.cellFontBold(1, 7));
    // A changed row turns blue in its type column.
    EXPECT_EQ(a.cellForeColor(1, 1), VTSVL_VLModel::kBlue);
    EXPECT_TRUE(model->isChanged());

    EditorPosition().currentSection = 3;
    model->sectionGrid(3)->setVisible(false);
    // The position must be set before goQ, which shows whatever question is current.
    auto open = [&](int row) {
        EditorPosition().currentQuestion = row;
        model->goQ();
    };
    // True / False: B.
    open(1);
    model->oAnswer_Click(1);
    EXPECT_EQ(g(3).TextMatrix(1, 15), QStringLiteral("1"));
    // Ordering loaded as 1032: ranks 2, 1, 4, 3.
    open(2);
    EXPECT_EQ(model->btnAnswer[0].caption, QStringLiteral("2"));
    // Rank buttons step through the free ranks: B loses its rank 1, then D (3) takes 1,
    // then the next free one, 3.
    model->btnAnswer[1].caption.clear();
    // The caption and the bit in usedRanks describe the same rank and must be changed together;
    // bits are numbered by the rank shown, not by the zero-based digit.
    model->usedRanks.reset(1);
    // D has 3 and 4 belongs to C, so the search goes round to the free 1.
    model->btnAnswer_Click(3);
    EXPECT_EQ(model->btnAnswer[3].caption, QStringLiteral("1"));
    // D gave up 3 when it took 1. Rank 2 is A's, so 3 is the next free one.
    model->btnAnswer_Click(3);
    EXPECT_EQ(model->btnAnswer[3].caption, QStringLiteral("3"));
    // Shown ranks 2, none, 4, 3 are stored one lower, with X for the answer that has none.
    EXPECT_EQ(g(3).TextMatrix(2, 15), QStringLiteral("1X32XXXXXX"));
    // A (2) takes the freed 1; B takes 2; with every rank taken B's next click leaves it without one.
    model->btnAnswer_Click(0);
    EXPECT_EQ(model->btnAnswer[0].caption, QStringLiteral("1"));
    model->btnAnswer_Click(1);
    EXPECT_EQ(model->btnAnswer[1].caption, QStringLiteral("2"));
    // B holds 2 while 1, 3 and 4 belong to the others, so the click finds no free rank and clears
    // B.
    model->btnAnswer_Click(1);
    EXPECT_EQ(model->btnAnswer[1].caption, QString());
    EXPECT_EQ(g(3).TextMatrix(2, 15), QStringLiteral("0X32XXXXXX"));
    // Matching loaded as 0110: pairs A-D, B-C.
    open(3);
    EXPECT_EQ(model->btnAnswer[0].caption, QStringLiteral("1"));
    EXPECT_EQ(model->btnAnswer[1].caption, QStringLiteral("2"));
    // Rebuilds the code from the pairs on the buttons; getting 0110 again shows that showing and
    // storing undo each other.
    model->storeQuestionRow();
    EXPECT_EQ(g(3).TextMatrix(3, 15), QStringLiteral("0110XXXXXX"));
    // Essay: empty code.
    open(4);
    model->storeQuestionRow();
    EXPECT_EQ(g(3).TextMatrix(4, 15), QString());
    // The codes reach the database and come back.
    ASSERT_TRUE(save());
    ASSERT_TRUE(load());
    EXPECT_EQ(g(1).TextMatrix(1, 15), QStringLiteral("3"));
    // The X of the unranked answer survives the database too, so an unfinished order can be saved
    // and continued.
    EXPECT_EQ(g(3).TextMatrix(2, 15), QStringLiteral("0X32XXXXXX"));
}

// The stored text is "ref 1". A comparison that ignored letter case would find no difference and
// the correction would be lost.
TEST_P(EditorModel, ALetterCaseCorrectionIsAChange)
{
    seedAlpha();
    ASSERT_TRUE(load());
    model->sectionGrid(1)->setVisible(false);
    g(1).setTextMatrix(1, 23, QStringLiteral("REF 1"));
    model->markRowChanged();
    EXPECT_TRUE(model->isChanged());
}

// A save after a change of structure must switch off the randomisation settings, and an incomplete
// test must not stay active.
TEST_P(EditorModel, TheRandomisationResetAndAnIncompleteTest)
{
    seedAlpha();
    exec(QStringLiteral("update tests set tst_bank = 'false', tst_active = %1 where tst_id = %2").arg(yes()).arg(tst));
    // Section 3 starts with a setting of its own, so the reset can be seen in the sections table
    // as well as in the tests table.
    exec(QStringLiteral("update sections set section_bank = '1,5' where section_id = %1").arg(s3));
    ASSERT_TRUE(load());
    EXPECT_TRUE(CurrentTest().TestingPermitted);
    model->structureChanged = 1;
    // One question loses its correct answer: saved, but neither complete nor active.
    g(1).setTextMatrix(1, 15, QString());
    // The picture of the open question is taken from the buffer, so this keeps it unchanged.
    QuestionBuffer().mediaId = pic;
    model->sectionGrid(1)->setVisible(true);   // the list: the row keeps its code
    // The answers are queued in the order of the prompts: first the empty section, then the
    // randomisation.
    prompts().answer(vb::vbOK, QStringLiteral("no questions in one or more sections"));
    prompts().answer(vb::vbOK, QStringLiteral("the randomization options have been disabled"));
    ASSERT_TRUE(model->SaveTest());
    EXPECT_EQ(scalar(QStringLiteral("select tst_bank from tests where tst_id = %1").arg(tst)).toString(), QStringLiteral("FALSE"));
    EXPECT_EQ(scalar(QStringLiteral("select section_bank from sections where section_id = %1").arg(s3)).toString(), QStringLiteral("FALSE"));
    EXPECT_FALSE(model->structureChanged);
    EXPECT_FALSE(CurrentTest().TestingPermitted);
    EXPECT_FALSE(scalar(QStringLiteral("select tst_active from tests where tst_id = %1").arg(tst)).toBool());
}

// Removing a section takes effect in the database at the save, where its questions and messages
// must go as well.
TEST_P(EditorModel, RemovingAStoredSectionDeletesItsRowsAndMessages)
{
    seedAlpha();
    exec(QStringLiteral("insert into message (owner_id, msg_owner_type, msg_when, msg_type, msg_text) values (%1, 2, 1, 2, 'Hello')").arg(s3));
    ASSERT_TRUE(load());
    // Selecting the tab does not by itself move the editor; the click handler makes section 3
    // current, as checked next.
    model->sectionTab.select(3);
    model->sectionTab_Click();
    ASSERT_EQ(EditorPosition().currentSection, 3);
    prompts().answer(vb::vbYes, QStringLiteral("delete this section and all of its questions"));
    model->mnuRemoveSection_Click();
    ASSERT_TRUE(save());
    // Three sections less one, and below, six questions less the four of section 3.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sections where tst_id = %1").arg(tst)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from vl_questions where tst_id = %1").arg(tst)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where msg_owner_type = 2 and owner_id = %1").arg(s3)), 0);
    // The lists of pending deletions are emptied once the save has used them, so the next save
    // does not repeat them.
    EXPECT_TRUE(model->deleteList.isEmpty());
    EXPECT_TRUE(model->sectionDeleteList.isEmpty());
    // Sections numbered by their tabs.
    EXPECT_EQ(count(QStringLiteral("select section_num from sections where section_id = %1").arg(s2)), 2);
}

// The result says whether the caller may go on: true when nothing has changed or the user declines
// to save, false on Cancel.
TEST_P(EditorModel, PromptToSaveAsksOnlyWhenChanged)
{
    seedAlpha();
    ASSERT_TRUE(load());
    EXPECT_TRUE(model->promptToSaveTest());
    model->setSave(true);
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("saveTestAs")));
    prompts().answer(vb::vbCancel, QStringLiteral("Do you want to save the changes you made to this Test?"));
    EXPECT_FALSE(model->promptToSaveTest());
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("Test: Alpha"));
    // Answering No drops the changed state, so the question is not asked again for the same edits.
    prompts().answer(vb::vbNo);
    EXPECT_TRUE(model->promptToSaveTest());
    EXPECT_FALSE(model->isChanged());
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("saveTestAs")));   // disabling Save leaves Save As
}

// A bank subject is stored as a topic, not as a test, and its name comes from the dialog during
// the first save.
TEST_P(EditorModel, ANewBankSubjectIsNamedAndStored)
{
    exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Parent', 0)"));
    ASSERT_TRUE(model->newBlankTest(3));
    EXPECT_EQ(CurrentTest().Name, QStringLiteral("New Question Bank"));
    // Fills the blank row with a new Essay question, so there is something to store.
    model->setUpQuestion(QStringLiteral("Essay"));
    seams.onChoose = [&](const QString& action) {
        ASSERT_EQ(action, QStringLiteral("SaveQBank"));
        exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('Fresh bank', 0)"));
        // The subject's topic id takes the place of the test id.
        CurrentTest().ID = idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = 'Fresh bank'"));
        CurrentTest().Name = QStringLiteral("Fresh bank");
    };
    ASSERT_TRUE(model->SaveTest());
    const int32_t id = CurrentTest().ID;
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions where topic_id = %1").arg(id), 3), 1);
    // The question was set up before the subject had a name, so the save writes name and id into
    // columns 4 and 25.
    EXPECT_EQ(g(1).TextMatrix(1, 4), QStringLiteral("Fresh bank"));
    EXPECT_EQ(g(1).TextMatrix(1, 25), QString::number(id));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests")), 0);
    // A cancelled dialog stores nothing.
    CurrentTest().ID = 0;
    seams.onChoose = nullptr;
    EXPECT_FALSE(model->SaveTest());
}

// Covers the database writes behind the choose dialog: name check, new record, rename with link.
TEST_P(EditorModel, TheChooseDialogsRowWrites)
{
    seedAlpha();
    const int32_t other = addClass(QStringLiteral("CHEM"));
    // Makes Alpha the current test, since renameAndLinkStoredTest takes no test id.
    CurrentTest().InitFromDB(vldb(), tst);
    prompts().answer(vb::vbOK, QStringLiteral("A test with that name already exists in this Class. Please choose a different name."));
    // A name needs to be unique within its class only, so the same name is free in the other
    // class.
    EXPECT_TRUE(model->TestAlreadyExists(QStringLiteral("Alpha"), cls));
    EXPECT_FALSE(model->TestAlreadyExists(QStringLiteral("Alpha"), other));
    prompts().answer(vb::vbOK, QStringLiteral("already exists"));
    // An id of 0 means that no record was made. The taken name shows a prompt; the empty name
    // below is turned down without one.
    EXPECT_EQ(model->createTestRecord(QStringLiteral("Alpha"), cls), 0);
    EXPECT_EQ(model->createTestRecord(QString(), cls), 0);
    // A stored test named and linked to another class.
    ASSERT_TRUE(model->renameAndLinkStoredTest(QStringLiteral("Alpha II"), other));
    EXPECT_EQ(scalar(QStringLiteral("select tst_name from tests where tst_id = %1").arg(tst)).toString(), QStringLiteral("Alpha II"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1 and cl_id = %2").arg(tst).arg(other)), 1);
    EXPECT_EQ(CurrentClass().ID, other);
    EXPECT_EQ(count(QStringLiteral("select count(*) from logs where log_type = 20")), 1);
    // A new survey gets the survey's retake settings.
    CurrentTest().TestType = 1;
    const int32_t survey = model->createTestRecord(QStringLiteral("Poll"), other);
    ASSERT_GT(survey, 0);
    EXPECT_EQ(CurrentTest().RetakeOptions, 1);
    EXPECT_TRUE(CurrentTest().MultipleScores);
    EXPECT_EQ(CurrentTest().RetakeBeginning, 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests_classes where tst_id = %1").arg(survey)), 1);
}

// Takes the question types listed below through the surface, the database and back, and expects
// each cell to return unchanged.
TEST_P(EditorModel, EveryTypeStoredFromTheSurfaceAndReloaded)
{
    cls = addClass(QStringLiteral("ALL"));
    tst = addTest(QStringLiteral("Every type"), cls);
    pic = addMedia(QStringLiteral("Map"));
    s1 = addSection(tst, 1, QStringLiteral("All"));
    // code is what the table holds at first, stored what the markers must give back.
    struct Type {
        const char* type;
        const char* code;     // as stored
        int answers;
        const char* stored;   // what storing the surface writes
    };
    const Type types[] = {
        {"Multiple Choice", "1", 3, "1"},
        {"CheckBoxes", "0110000000", 3, "0110000000"},
        {"True / False", "0", 2, "0"},
        {"Short Answer", "", 2, ""},
        {"Ordering", "201XXXXXXX", 3, "201XXXXXXX"},
        {"Matching", "0101XXXXXX", 4, "0101XXXXXX"},
        {"Fill in the Blanks", "X", 1, "X"},
        {"Point and Click", "", 1, ""},
        {"Essay", "", 0, ""},
        {"Likert", "", 3, ""},
        {"Numeric", "", 1, ""},
    };
    // Also serves as the question number, so grid row r belongs to types[r - 1].
    int n = 0;
    for (const Type& t : types) {
        ++n;
        // Only Point and Click needs a picture to be complete; the others get id 0.
        addQuestion(tst, s1, n, QString::fromLatin1(t.type), QString::fromLatin1(t.code), t.answers,
                    QStringLiteral("pic_id"), QString::number(isType(t.type, "Point and Click") ? pic : 0));
    }
    exec(QStringLiteral("update vl_questions set q_answer1 = 'R,10,10,50,50' where q_type = 'Point and Click'"));
    // The one section has questions, so no empty-section answer is queued.
    ASSERT_TRUE(model->loadExistingTest(tst, cls, 0));
    GridModel& a = g(1);
    ASSERT_EQ(a.Rows(), 12);
    // Each question shown on the surface and stored back from its markers.
    model->sectionGrid(1)->setVisible(false);
    // Each question is shown and stored at once, before the next one replaces the markers.
    for (int r = 1; r <= n; ++r) {
        EditorPosition().currentQuestion = r;
        model->goQ();
        model->storeQuestionRow();
        EXPECT_EQ(a.TextMatrix(r, 15), QString::fromLatin1(types[r - 1].stored)) << types[r - 1].type;
        EXPECT_EQ(a.TextMatrix(r, 16), QString::number(types[r - 1].answers)) << types[r - 1].type;
    }
    // Row 8 is Point and Click. Its answer is an area on the image, which must pass through the
    // rich text column untouched.
    EXPECT_EQ(a.TextMatrix(8, 29), QStringLiteral("R,10,10,50,50"));
    EXPECT_EQ(a.TextMatrix(8, 20), QString::number(pic));
    QList<QStringList> before;
    for (int r = 1; r <= n; ++r) {
        QStringList row;
        // The snapshot starts at column 1. The key and the rich text are blanked but keep their
        // places, so the index stays column minus one.
        for (int c = 1; c < 60; ++c)
            row << (c == 24 || c == 26 ? QString() : a.TextMatrix(r, c));
        before << row;
    }
    // Every question is complete: no warnings at the save or the reload.
    const int16_t missing = model->findMissingInfo(false);
    EXPECT_EQ(missing, 0);
    if (missing > 0)
        prompts().answer(vb::vbOK, QStringLiteral("not been completed"));
    ASSERT_TRUE(model->SaveTest());
    if (missing > 0)
        prompts().answer(vb::vbOK, QStringLiteral("not been completed"));
    ASSERT_TRUE(model->loadExistingTest(tst, cls, 0));
    GridModel& b = g(1);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c < 60; ++c) {
            // Column 27 holds the note on missing parts, which the completeness check writes, so
            // it is no stored content.
            if (c == 24 || c == 26 || c == 27)
                continue;
            const QString x = b.TextMatrix(r, c), y = before[r - 1][c - 1];
            // Flags come back in the engine's own form: compare what they read as.
            if (c == 18 || c == 19 || c == 22 || c == 41 || c == 53) {
                EXPECT_EQ(VTSVL_VLModel::readsTrue(x), VTSVL_VLModel::readsTrue(y)) << types[r - 1].type << " column " << c;
                continue;
            }
            EXPECT_EQ(x, y) << types[r - 1].type << " column " << c;
        }
}

// Creates one run of the EditorModel tests for each engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, EditorModel, VTS_ALL_DB_ENGINES);

// ---- the grid model ----

TEST(GridModel, CellsRowsAndEvents)
{
    GridModel g(2, 60);
    int changes = 0;
    // The count after setRow(2) is still 1, so neither writing a cell nor adding a row fires this
    // event.
    QObject::connect(&g, &GridModel::RowColChange, [&] { ++changes; });
    g.setTextMatrix(1, 5, QStringLiteral("x"));
    // A tab separates the cells of a new row, so "b" lands in column 1.
    g.AddItem(QStringLiteral("a\tb"));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("b"));
    g.setRow(2);
    EXPECT_EQ(changes, 1);
    // Setting the row that is already current fires nothing.
    g.setRow(2);
    EXPECT_EQ(changes, 1);
    // The current row was the last one, so the grid moves to row 1 and reports it as a change.
    g.RemoveItem(2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(changes, 2);
    g.setColWidth(7, 0);
    EXPECT_EQ(g.ColWidth(7), 0);
    g.setCellFontBold(1, 3, true);
    g.setCellForeColor(1, 3, 0xFF);
    EXPECT_TRUE(g.cellFontBold(1, 3));
    // Removes texts and formatting but keeps the rows, so cell (1, 5) can still be read.
    g.Clear();
    EXPECT_FALSE(g.cellFontBold(1, 3));
    EXPECT_TRUE(g.TextMatrix(1, 5).isEmpty());
    // Two rows are left at this point, so row 5 is out of range and reading it throws instead of
    // giving an empty text.
    EXPECT_THROW(g.TextMatrix(5, 0), vb::VLError);
    int redraws = 0;
    QObject::connect(&g, &GridModel::changed, [&] { ++redraws; });
    // While redraw is off the two writes are only noted; switching it on again sends a single
    // signal for both.
    g.setRedraw(false);
    g.setTextMatrix(1, 1, QStringLiteral("y"));
    g.setTextMatrix(1, 2, QStringLiteral("z"));
    EXPECT_EQ(redraws, 0);
    g.setRedraw(true);
    EXPECT_EQ(redraws, 1);
}

TEST(EditorText, ShortestSingleTextAndFlags)
{
    // The shortest text that stands for the single-precision value is wanted: no trailing zeros,
    // and 3.34 without the digits that appear when it is widened to double.
    EXPECT_EQ(VTSVL_VLModel::singleText(12.5f), QStringLiteral("12.5"));
    EXPECT_EQ(VTSVL_VLModel::singleText(10.0f), QStringLiteral("10"));
    EXPECT_EQ(VTSVL_VLModel::singleText(3.34f), QStringLiteral("3.34"));
    EXPECT_FLOAT_EQ(VTSVL_VLModel::round2(2.345f), 2.35f);   // 2.345 in single precision lies above the half
    EXPECT_FLOAT_EQ(VTSVL_VLModel::round2(0.125f), 0.12f);   // exact half to even
    // Both the words and the numbers an engine may return for true are accepted, -1 included. An
    // empty text reads as false, which is how a Null flag arrives.
    for (const char* t : {"True", "true", "1", "-1"})
        EXPECT_TRUE(VTSVL_VLModel::readsTrue(QString::fromLatin1(t))) << t;
    for (const char* t : {"False", "false", "0", ""})
        EXPECT_FALSE(VTSVL_VLModel::readsTrue(QString::fromLatin1(t))) << t;
}

} // namespace
