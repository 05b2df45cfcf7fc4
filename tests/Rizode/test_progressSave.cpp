// The progress save of a question on every engine: the detail row's columns, the
// time used, time across midnight, bookmark saves, take option 1, a lost lock, a
// failure after the time-used updates leaving neither, the review comment and
// the synchronous level of the SQLite files.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modProgressSave.h"
#include "common/VLLock.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/Rizode/RefuseDetail.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using Q = rizode::AttemptQuestion;
using rizode::SaveOutcome;
using vts::test::DbEngine;
using vts::test::prompts;

// Stands in for the attempt window and counts the calls the save code makes back to it: a good
// save restarts the periodic save once, a lost lock closes the session. Setting shown to false
// plays a hidden window.
struct FakeWindow : rizode::ProgressWindow {
    bool shown = true;
    int restarts = 0;
    int closes = 0;
    bool isShown() const override { return shown; }
    void restartPeriodicSave() override { ++restarts; }
    void closeLostSession() override { ++closes; }
};

const QDateTime kStart(QDate(2026, 6, 1), QTime(9, 0, 0));

class ProgressSave : public vts::test::ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be looked
        // for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This is 90 seconds into the attempt and, as the section starts at 30, 60 seconds into
        // the section. With the bases of 100 and 20 set below, a save now gives 190 and 80.
        at(90);
        lock = std::make_unique<VLLock>();
        lock->setDB(vldb.get());
        ASSERT_TRUE(lock->LockUser(7));
        // The stored times start at 0 while the objects in memory hold 100 and 20. A stored 190
        // therefore shows that a save writes the base in memory plus the elapsed time, and does
        // not add to the column.
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_timeused) VALUES (50, 1, 7, 2, 0)"));
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_timeused) VALUES (50, 3, 0)"));
        sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_timeused) VALUES (50, 4, 0)"));
        test.TimeUsed = 100;
        section.ID = 3;
        section.TimeUsed = 20;
        section.timeStart = kStart.addSecs(30);
        // The lists are addressed by index, section 1 and questions 1 and 2, while the rows carry
        // section id 3 and question numbers 11 and 12. Differing numbers make a mix-up of index
        // and id visible.
        lists.ensureSection(1);
        for (int q : {11, 12}) {
            Q r;
            r.setField(Q::questionType, QStringLiteral("Multiple Choice"));
            r.setNumber(Q::points, 2);
            r.setField(Q::correctAnswer, QStringLiteral("1"));
            r.setNumber(Q::answerCount, 4);
            r.setNumber(Q::questionNumber, q);
            r.setNumber(Q::sectionId, 3);
            r.setField(Q::answerOrder, QStringLiteral("0123456789"));
            lists.add(1, r);
        }
        state = std::make_unique<rizode::AttemptState>(*vldb, *lock, lists, boxes, test, section);
        state->currSection = 1;
        state->currQuestion = 1;
        state->suID = 50;
        state->timeStart = kStart;
    }
    void TearDown() override
    {
        // The state was built on the lock and the database, so it goes first, then the lock, and
        // only then does the base close the database.
        state.reset();
        lock.reset();   // drops its row while the database is open
        vb::setClock(nullptr);
        ModelDbTest::TearDown();
    }
    // The clock this many seconds after the attempt's start.
    void at(int seconds) { vb::setClock(std::make_shared<vts::test::FixedClock>(kStart.addSecs(seconds))); }
    Q& record(int i = 1) { return lists.item(1, i); }
    // Makes the record look answered. Choice 1 is the correct one and gets the fraction 1, another
    // choice gets 0; with 2 points that is a score of 2 or 0.
    void answer(const QString& choice, int i = 1)
    {
        record(i).setField(Q::takerAnswer, choice);
        record(i).setField(Q::status, QStringLiteral("Answered"));
        record(i).setFraction(choice == QStringLiteral("1") ? 1 : 0);
    }
    QVariant detail(const char* column, int q = 11, int sectionId = 3)
    {
        return field(QString::fromLatin1(column), QStringLiteral("detail"),
                     QStringLiteral("de_id = %1 AND su_id = 50 AND section_id = %2").arg(q).arg(sectionId));
    }
    int timeUsed() { return field(QStringLiteral("su_timeused"), QStringLiteral("summary"), QStringLiteral("su_id = 50")).toInt(); }
    int sectionTimeUsed(int id = 3)
    {
        return field(QStringLiteral("su_s_timeused"), QStringLiteral("summary_section"), QStringLiteral("su_id = 50 AND section_id = %1").arg(id)).toInt();
    }
    // measuredAt counts seconds of the day, like shownAt, and the gap between them is added to the
    // question's time. The save changes shownAt itself: a good save moves it to measuredAt, while
    // a lost lock or a failure leaves it, so that no time is dropped.
    SaveOutcome save(float measuredAt) { return rizode::saveProgress(*state, window, shownAt, measuredAt); }
    // A trigger that refuses every update of a detail row.
    void refuseDetailUpdates(bool on) { refuseUpdates(QStringLiteral("detail"), on); }

    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};
    rizode::AttemptQuestionLists lists;
    VLTest test;
    VLSection section;
    std::unique_ptr<VLLock> lock;
    FakeWindow window;
    std::unique_ptr<rizode::AttemptState> state;
    // Quarters and halves of a second are exact in binary, so the float results can be compared
    // for equality.
    float shownAt = 100.25f;
};

TEST_P(ProgressSave, EveryColumnOfTheRowAndBothTimesUsed)
{
    answer(QStringLiteral("1"));
    record().setField(Q::secondsSpent, QStringLiteral("10.5"));
    record().setField(Q::timesAnswered, QStringLiteral("2"));
    record().setFlag(Q::bookmark, true);
    record().setField(Q::answerOrder, QStringLiteral("3012"));
    record().setField(Q::takerComment, QStringLiteral("{\\rtf1 why}"));
    ASSERT_EQ(save(110), SaveOutcome::Saved);
    EXPECT_EQ(shownAt, 110.0f);
    EXPECT_EQ(window.restarts, 1);
    // 10.5 seconds from before plus 110 - 100.25 = 9.75 since the question was shown.
    EXPECT_EQ(record().field(Q::secondsSpent), QStringLiteral("20.25"));
    EXPECT_EQ(record().field(Q::timesAnswered), QStringLiteral("3"));
    EXPECT_EQ(record().field(Q::storedMarker), QStringLiteral("True"));

    EXPECT_DOUBLE_EQ(detail("de_percent").toDouble(), 1);
    EXPECT_DOUBLE_EQ(detail("de_score").toDouble(), 2);
    EXPECT_EQ(detail("de_answerrtf").toString(), QStringLiteral("1"));
    EXPECT_EQ(detail("de_answer_order").toString(), QStringLiteral("3012"));
    // The row gets whole seconds, rounded up, while the record keeps 20.25, so the rounding does
    // not pile up over several saves.
    EXPECT_DOUBLE_EQ(detail("de_timespent").toDouble(), 21) << "20.25 seconds stored as 21";
    EXPECT_EQ(detail("de_timesanswered").toInt(), 3);
    EXPECT_EQ(detail("de_question_order").toInt(), 1);
    EXPECT_TRUE(detail("de_bookmark").toBool());
    EXPECT_EQ(detail("de_feedbackrtf").toString(), QStringLiteral("{\\rtf1 why}"));
    EXPECT_TRUE(detail("de_notesrtf").toString().isEmpty());
    EXPECT_TRUE(detail("de_text_supplement").toString().isEmpty());
    EXPECT_TRUE(detail("de_answer").isNull()) << "never written by these saves";
    EXPECT_EQ(timeUsed(), 190) << "100 before and 90 since the attempt's start";
    EXPECT_EQ(sectionTimeUsed(), 80) << "20 before and 60 since the section's start";
    EXPECT_EQ(sectionTimeUsed(4), 0);

    // The next save rewrites the same row; the totals are written again from the same base.
    answer(QStringLiteral("2"));
    record().setFlag(Q::bookmark, false);
    at(95);
    ASSERT_EQ(save(112), SaveOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 1);
    EXPECT_DOUBLE_EQ(detail("de_score").toDouble(), 0);
    EXPECT_EQ(detail("de_answerrtf").toString(), QStringLiteral("2"));
    EXPECT_FALSE(detail("de_bookmark").toBool());
    // 20.25 plus 112 - 110 = 2 gives 22.25, rounded up to 23.
    EXPECT_DOUBLE_EQ(detail("de_timespent").toDouble(), 23);
    // 100 + 95 here and 20 + 65 for the section. Adding to the stored 190 would count the first 90
    // seconds twice.
    EXPECT_EQ(timeUsed(), 195);
    EXPECT_EQ(sectionTimeUsed(), 85);
}

TEST_P(ProgressSave, TimeAcrossMidnightAndBookmarkSaves)
{
    // Ten seconds before midnight. The next reading, 15, is smaller, so a day is added: 86400 -
    // 86390 + 15 = 25.
    shownAt = 86390;
    ASSERT_EQ(save(15), SaveOutcome::Saved) << "a bookmark toggled after midnight";
    EXPECT_EQ(record().field(Q::secondsSpent), QStringLiteral("25"));
    record().setFlag(Q::bookmark, true);
    ASSERT_EQ(save(18), SaveOutcome::Saved);
    EXPECT_EQ(record().field(Q::secondsSpent), QStringLiteral("28")) << "only the seconds since the last save";
    // Each of the two saves counted one, though no answer was chosen and only the bookmark
    // changed.
    EXPECT_EQ(record().field(Q::timesAnswered), QStringLiteral("2"));
    EXPECT_TRUE(detail("de_bookmark").toBool());
    EXPECT_TRUE(detail("de_answerrtf").toString().isEmpty()) << "nothing answered yet";
    // Equal readings mean that no time has passed, not a whole day.
    EXPECT_EQ(rizode::secondsSinceShown(100, 100), 0);
    EXPECT_EQ(rizode::secondsSinceShown(86399.5f, 0.5f), 1);
}

TEST_P(ProgressSave, TakeOptionOneWritesNothing)
{
    sql(QStringLiteral("INSERT INTO tst_st (tst_id, st, option_login, option_take, option_exit) VALUES (1, %1, '0', '1', '0')").arg(b(true)));
    state->takeOption = vldb->StandaloneTakeOption();
    ASSERT_EQ(state->takeOption, 1);
    answer(QStringLiteral("1"));
    // The outcome is Saved although no row is written: under this option the save counts as done
    // and the record moves on.
    ASSERT_EQ(save(130), SaveOutcome::Saved);
    EXPECT_EQ(record().field(Q::secondsSpent), QStringLiteral("29.75")) << "the record still grows";
    EXPECT_EQ(record().field(Q::timesAnswered), QStringLiteral("1"));
    EXPECT_EQ(record().field(Q::storedMarker), QStringLiteral("0"));
    // These functions are also called directly, since each has to respect the option itself and
    // not rely on saveProgress.
    rizode::SaveDetailToDB(*state, 2);
    rizode::saveTimeUsed(*state, window);
    state->inReview = true;
    test.AskFeedbackQuestion_After = true;
    EXPECT_FALSE(rizode::writeReviewComment(*state));
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 0);
    EXPECT_EQ(timeUsed(), 0);
    EXPECT_EQ(sectionTimeUsed(), 0);
}

TEST_P(ProgressSave, LostLockSavesNothing)
{
    // The row goes without the lock object being told, so the save can notice the loss only by
    // looking in the database.
    sql(QStringLiteral("DELETE FROM locks"));
    answer(QStringLiteral("1"));
    EXPECT_EQ(save(110), SaveOutcome::LockLost);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(window.restarts, 0);
    EXPECT_EQ(shownAt, 100.25f);
    EXPECT_EQ(record().field(Q::timesAnswered), QStringLiteral("0"));
    EXPECT_EQ(record().field(Q::takerAnswer), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 0);
    EXPECT_EQ(timeUsed(), 0);
}

TEST_P(ProgressSave, FailureAfterTheTimeUsedUpdatesLeavesNeither)
{
    answer(QStringLiteral("2"));
    // This first save creates the row; the trigger set below refuses updates, so it needs an
    // existing row to act on.
    ASSERT_EQ(save(110), SaveOutcome::Saved);
    ASSERT_EQ(timeUsed(), 190);
    refuseDetailUpdates(true);
    answer(QStringLiteral("1"));
    // If the time-used updates stayed after the failure, the attempt would read 250 and the
    // section 140.
    at(150);
    prompts().answer(vb::vbOK, QString());
    EXPECT_EQ(save(170), SaveOutcome::Failed);
    EXPECT_EQ(prompts().pending(), 0) << "the common error report was shown";
    EXPECT_EQ(timeUsed(), 190) << "the time-used update went with the row's";
    EXPECT_EQ(sectionTimeUsed(), 80);
    EXPECT_EQ(detail("de_answerrtf").toString(), QStringLiteral("2"));
    EXPECT_EQ(record().field(Q::takerAnswer), QStringLiteral("1")) << "the answer waits for the next save";
    // The record keeps its last saved figures as well, 9.75 and not 69.75. Since shownAt also
    // stays at 110, the next save counts those 60 seconds.
    EXPECT_EQ(record().field(Q::secondsSpent), QStringLiteral("9.75"));
    EXPECT_EQ(record().field(Q::timesAnswered), QStringLiteral("1"));
    EXPECT_EQ(shownAt, 110.0f);

    // The connection is usable again and the next save carries it all.
    refuseDetailUpdates(false);
    ASSERT_EQ(save(172), SaveOutcome::Saved);
    EXPECT_EQ(detail("de_answerrtf").toString(), QStringLiteral("1"));
    // 9.75 plus 172 - 110 = 62 gives 71.75, rounded up to 72, so the failed save's time is counted
    // exactly once.
    EXPECT_DOUBLE_EQ(detail("de_timespent").toDouble(), 72);
    EXPECT_EQ(detail("de_timesanswered").toInt(), 2);
    EXPECT_EQ(timeUsed(), 250);
}

TEST_P(ProgressSave, ReviewCommentByQuestionAttemptAndSection)
{
    // Creates the first question's row, because a review comment only updates an existing row and
    // does not insert one.
    rizode::SaveDetailToDB(*state, 1);
    // The same question and attempt in another section. It must stay as it is, which needs the
    // section in the update's condition.
    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_feedbackrtf) VALUES (11, 50, 4, 'other')"));
    // The apostrophe would end an SQL string early if the text went into the statement unescaped.
    record().setField(Q::takerComment, QStringLiteral("{\\rtf1 it's unclear}"));
    EXPECT_FALSE(rizode::writeReviewComment(*state)) << "not in review";
    state->inReview = true;
    EXPECT_FALSE(rizode::writeReviewComment(*state)) << "the test asks for no comment after";
    test.AskFeedbackQuestion_After = true;
    EXPECT_TRUE(rizode::writeReviewComment(*state));
    EXPECT_EQ(detail("de_feedbackrtf").toString(), QStringLiteral("{\\rtf1 it's unclear}"));
    EXPECT_EQ(detail("de_feedbackrtf", 11, 4).toString(), QStringLiteral("other"));
    state->currQuestion = 2;
    EXPECT_FALSE(rizode::writeReviewComment(*state)) << "no row for the second question";
    EXPECT_EQ(count(QStringLiteral("detail"), QString()), 2);
}

TEST_P(ProgressSave, TimeUsedSaveRules)
{
    rizode::saveTimeUsed(*state, window);
    EXPECT_EQ(timeUsed(), 190);
    EXPECT_EQ(sectionTimeUsed(), 80);
    at(100);
    rizode::saveTimeUsed(*state, window);
    rizode::saveTimeUsed(*state, window);
    EXPECT_EQ(timeUsed(), 200) << "repeated saves do not add up";
    // A save now would write 300. The hidden window and the review mode are tried one at a time,
    // so each has to stop it alone.
    at(200);
    window.shown = false;
    rizode::saveTimeUsed(*state, window);
    window.shown = true;
    state->inReview = true;
    rizode::saveTimeUsed(*state, window);
    EXPECT_EQ(timeUsed(), 200);
    EXPECT_EQ(sectionTimeUsed(), 90);
}

TEST_P(ProgressSave, EverySqliteFileWritesWithSynchronousFull)
{
    CDAC_ADO& db = vldb->Database();
    if (GetParam() != DbEngine::SQLite) {
        EXPECT_TRUE(rizode::ensureFullSync(db));
        return;
    }
    EXPECT_TRUE(rizode::ensureFullSync(db));
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("PRAGMA database_list"), 3, 1, 1);
    EXPECT_GE(rs->RecordCount(), 4) << "the four files of the data folder";
    rs->Close();
    // SQLite keeps this level for each attached file. Only one is turned down here, so a check of
    // the main file alone would miss it.
    db.RunSQL(QStringLiteral("PRAGMA qbank.synchronous = OFF"), 1);
    // False tells that a file was found at another level; the level is put right, so the next call
    // reports true.
    EXPECT_FALSE(rizode::ensureFullSync(db));
    EXPECT_TRUE(rizode::ensureFullSync(db));
    rs = db.RunSQLReturnRS(QStringLiteral("PRAGMA qbank.synchronous"), 0, 1, 1);
    // SQLite reports the level as a number, and 2 is FULL.
    EXPECT_EQ(rs->value(0).toInt(), 2);
    rs->Close();
}

INSTANTIATE_TEST_SUITE_P(Engines, ProgressSave, VTS_ALL_DB_ENGINES);

} // namespace
