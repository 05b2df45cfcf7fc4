// The summary screen through its controls on real attempts: activation, the
// next-section question, the close question through both message pages to the
// results and back to the log-in, review, the expiry panes with a fixed clock,
// the time-used save, going back from the grid, the subject grid, the feedback
// column and the layout's size bounds.
#include "Rizode/ui/frmSummary.h"
#include "Rizode/ui/frmQuestions.h"
#include "common/VLMessage.h"
#include "common/VLLock.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/PrinterService.h"
#include "tests/Rizode/QuestionWindowFixture.h"
#include "tests/support/PdfReader.h"

#include <QCloseEvent>
#include <QTemporaryDir>

using namespace vts::test;
using platform::ui::FlexGrid;

namespace {

// Answer keys count these choices from zero: key "2" means Plum, and the CheckBoxes key
// "1010000000" marks Apple and Plum.
const QStringList four{QStringLiteral("Apple"), QStringLiteral("Pear"), QStringLiteral("Plum"), QStringLiteral("Fig")};

// The stand-alone database's options (the row is read at every use).
void standalone(CDAC_ADO& db, const QString& exitOption, const QString& other)
{
    // The old row goes first, so the table holds exactly one row however often a test calls this.
    db.RunSQL(QStringLiteral("delete from tst_st"));
    // The log-in and take options are always written as '0'; a test that needs another value
    // updates the row afterwards. The other options are a string of letters read by position, so
    // "FT" and "FF" differ in the second option.
    db.RunSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take, option_exit, option_other) values (1, ")
              + db.EscapeBoolDB(true, true) + QStringLiteral(", '0', '0', '") + exitOption + QStringLiteral("', '") + other + QStringLiteral("')"));
}

// Drives the summary window of a running attempt by control name and checks the database rows
// behind it. A test usually goes makeTest(), take(), answer(), toSummary(), then a button or a
// timer tick, with the expected prompts queued before the step that asks them. Time moves through
// the fixture's clock, so expiry can be tested to the second.
class Summary : public QuestionWindowTest {
protected:
    // A question whose right answer is the third choice. The extra text holds column assignments
    // for the question, such as "topic_id = 3", separated by commas.
    static QuestionDef mc(const QString& extra = QString()) { return {QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), extra}; }
    // Asks the form registry at each call instead of keeping a pointer, so the tests never hold a
    // window of their own.
    rizode::frmSummary& sw() { return *rizode::Forms().SummaryForm(); }
    // Looks a control up by object name and type. The result is null when either does not match,
    // and the callers use it unchecked, so renaming a control in the window breaks these tests. A
    // status bar can be fetched as a QWidget for its tool tip or as its own type for its panels.
    template <class T> T* sc(const char* name) { return sw().findChild<T*>(QLatin1String(name)); }
    QPushButton* btn(const char* name) { return sc<QPushButton>(name); }
    QLabel* lbl(const char* name) { return sc<QLabel>(name); }
    // Number 1 is the grid with a row per question; another number gives the grid of scores by
    // subject.
    FlexGrid* grid(int n) { return sc<FlexGrid>(n == 1 ? "MSFlexGrid1" : "MSFlexGrid2"); }
    QString timePanel() { return sc<platform::ui::StatusBar>("StatusBar1")->Panels().Item(QStringLiteral("timeSpent"))->Text(); }
    // Answers the current question (position 3 holds the key "2") and goes on.
    void answer(bool right)
    {
        // Index 2 is the right choice and index 0 a wrong one. The click just picks the option;
        // moving on takes a separate click("Forward") or toSummary().
        opt(right ? 2 : 0)->click();
    }
    void toSummary()
    {
        click("Summary");
        // A failed ASSERT leaves this helper alone, not the calling test, which then goes on with
        // its next line.
        ASSERT_TRUE(sw().isVisible());
        // Lets the events queued by the window change run before a test reads positions or
        // visibility.
        QApplication::processEvents();
    }
    QVariant su(const char* column)
    {
        // The attempt is looked up at the time of the call. The value therefore follows the
        // session: once a following survey has started, su() reads the survey's row and no longer
        // the test's.
        return vl().SelectSingletonField(QString::fromLatin1(column), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(rizode::Session().suID));
    }
    QVariant sus(const char* column, int s = 1)
    {
        // Sections are numbered from 1 while sectionIds counts from 0. A number outside the list
        // gives a default id instead of an access past the end.
        return vl().SelectSingletonField(QString::fromLatin1(column), QStringLiteral("summary_section"),
                                         QStringLiteral("su_id = %1 and section_id = %2").arg(rizode::Session().suID).arg(sectionIds.value(s - 1)));
    }
    int lockType()
    {
        // Reads the action stored in the taker's own lock. The tests expect 1 once an attempt has
        // been closed, and no lock row at all after the return to the log-in.
        return vl().SelectSingletonField(QStringLiteral("lk_action"), QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)).toInt();
    }
    // The close question answered Yes: through both (empty) message pages back to the summary.
    void finishWithYes(const QString& prompt = QString())
    {
        // The reply has to be queued before the click, because the question is asked while the
        // click is being handled. The prompt can be a part of the full text: "You have not
        // answered all questions." also matches the longer question about closing the Test.
        prompts().answer(vb::vbYes, prompt);
        btn("btnFinished")->click();
    }
};

TEST_P(Summary, ActivationDuringTheAttempt)
{
    // The outer list holds the sections and the inner ones their questions: two questions in
    // section 1, one in section 2. The second section is what makes the Next Section button and
    // the tab strip appear.
    makeTest({{mc(), mc()}, {mc()}});
    take();
    answer(true);
    click("Forward");
    clock->advance(75);
    toSummary();
    EXPECT_EQ(sw().windowTitle(), QStringLiteral("Test: Cells"));
    EXPECT_EQ(btn("btnFinished")->text(), QStringLiteral("Finished taking Test"));
    EXPECT_EQ(btn("btnFinished")->toolTip(), QStringLiteral("I am done with this Test, and I wish to close it"));
    EXPECT_EQ(grid(1)->toolTip(), QStringLiteral("Double-click on a question to go back and answer it."));
    EXPECT_EQ(grid(2)->toolTip(), QStringLiteral("Score Percentages grouped by Subject"));
    EXPECT_EQ(sc<QWidget>("StatusBar1")->toolTip(), QStringLiteral("Time spent on this Test"));
    EXPECT_TRUE(timePanel().startsWith(QStringLiteral("Time spent: "))) << timePanel().toStdString();
    EXPECT_TRUE(sw().Timer1()->Enabled());
    EXPECT_TRUE(btn("btnNextSection")->isVisible());
    EXPECT_TRUE(lbl("lblTestInstructions")->isVisible());
    EXPECT_FALSE(btn("btnViewScoresOK")->isVisible());
    // One row per question, the status coloured.
    FlexGrid* g = grid(1);
    // A header and the two questions of section 1; the question of section 2 is not listed.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("Question Text"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Question 1"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("Answered"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("Not Answered"));
    // CellForeColor() answers for the current cell, so row and column are set first. The later
    // setRow(1) keeps column 3 and so reads the status cell of the first question.
    g->setRow(2);
    g->setCol(3);
    // Colours keep red in the low byte and blue in the high one: 0x000000FF is red, for the
    // unanswered question, and 0x00FF0000 is blue, for the answered one.
    EXPECT_EQ(g->CellForeColor(), 0x000000FFu);
    g->setRow(1);
    EXPECT_EQ(g->CellForeColor(), 0x00FF0000u);
    EXPECT_EQ(g->ColWidth(5), 0);
    EXPECT_EQ(g->ColWidth(8), 0);   // no feedback column while the attempt runs
    // The resume point: this section, not left properly.
    EXPECT_EQ(su("su_current_section").toInt(), 1);
    EXPECT_FALSE(vb::CBool(su("su_exit_ok")));
    // Two sections: the tab strip sits at the top.
    EXPECT_EQ(platform::ui::GeometryInTwips(sw().sectionTab()).top(), 0);
}

TEST_P(Summary, NextSectionQuestionRecordsTheSection)
{
    makeTest({{mc(), mc()}, {mc()}});
    take();
    answer(true);
    toSummary();
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to proceed to the next section?"));
    btn("btnNextSection")->click();
    EXPECT_TRUE(sw().isVisible());
    // A zero in su_s_current_question marks a section as recorded. After the No the section is
    // still open, so the column must still name a question.
    EXPECT_NE(sus("su_s_current_question").toInt(), 0);
    clock->advance(30);
    prompts().answer(vb::vbYes, QStringLiteral("You will not be allowed to return to this section."));
    btn("btnNextSection")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(rizode::Session().currSection, 2);
    EXPECT_FALSE(sw().isVisible());
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(sus("su_s_current_question").toInt(), 0);
    EXPECT_DOUBLE_EQ(sus("su_s_lastscore").toDouble(), 1);
    // The clock stands still between calls of advance(), so the end date can be compared exactly
    // with the moment of the Yes, 30 seconds after the No.
    EXPECT_EQ(sus("su_s_dateended").toDateTime(), clock->now());
}

TEST_P(Summary, CloseNoRestartsTheClocksYesGoesThroughTheMessagesToTheResults)
{
    // The second argument sets columns of the test's row, here so that the results are shown after
    // the close. b(true) writes the value for the engine under test.
    makeTest({{mc(), mc()}}, QStringLiteral("tst_showscore = %1").arg(b(true)));
    take();
    answer(true);
    toSummary();
    // One question unanswered: the warning, with the Help button on topic 2480.
    prompts().answer(vb::vbNo, QStringLiteral("You have not answered all questions. Do you still want to close the Test?"));
    btn("btnFinished")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(prompts().shown().last().helpContext, 2480);
    EXPECT_TRUE(prompts().shown().last().style & vb::vbMsgBoxHelpButton);
    // Timer1 drives the time shown and the expiry checks, Timer2 the saving of the time used. Both
    // must run again after a No, or the attempt would go on without either.
    EXPECT_TRUE(sw().Timer1()->Enabled());
    EXPECT_TRUE(sw().Timer2()->Enabled());
    EXPECT_FALSE(sw().testFinished());
    EXPECT_FALSE(vb::CBool(su("su_exit_ok")));

    clock->advance(90);
    finishWithYes(QStringLiteral("You have not answered all questions."));
    EXPECT_EQ(prompts().pending(), 0);
    // Back from both message pages: recorded, closed, on the results.
    EXPECT_TRUE(sw().isVisible());
    EXPECT_FALSE(mainWin().isVisible());
    EXPECT_TRUE(rizode::CurrentTest().isClosed);
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    // Closed properly is not the same as finished: the second question has no answer, so
    // su_exit_ok is true while su_finished stays false. The review test answers both questions,
    // one of them wrongly, and expects su_finished to be true.
    EXPECT_FALSE(vb::CBool(su("su_finished")));
    EXPECT_DOUBLE_EQ(su("su_lastscore").toDouble(), 1);
    EXPECT_EQ(su("su_current_section").toInt(), 0);
    EXPECT_EQ(lockType(), 1);   // a user lock again
    EXPECT_TRUE(btn("btnViewScoresOK")->isVisible());
    EXPECT_EQ(btn("btnViewScoresOK")->text(), QStringLiteral("OK"));
    EXPECT_FALSE(btn("btnFinished")->isVisible());
    EXPECT_FALSE(btn("btnNextSection")->isVisible());
    EXPECT_EQ(lbl("lblTotal")->text(), QStringLiteral("Test Score: 50% (1 / 2)"));
    EXPECT_TRUE(lbl("lblTotal")->isVisible());
    EXPECT_EQ(timePanel(), QString());
    FlexGrid* g = grid(1);
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("Correct"));
    // The second question was never answered. While the attempt ran its status was "Not Answered";
    // once the attempt is closed it counts as incorrect.
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("Incorrect"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("1"));
    g->setRow(1);
    g->setCol(0);
    EXPECT_EQ(g->CellForeColor(), platform::ui::RGB(68, 124, 56));
    g->setRow(2);
    g->setCol(4);
    EXPECT_EQ(g->CellForeColor(), platform::ui::RGB(255, 0, 0));
    EXPECT_GT(g->ColWidth(4), 0);
    // One section: the tabs rebuilt with the section's name, the strip out of sight.
    EXPECT_EQ(sw().sectionTab()->Tabs().Count(), 1);
    EXPECT_EQ(sw().sectionTab()->Tabs().Item(1)->Key(), QStringLiteral("s1"));
    EXPECT_EQ(sw().sectionTab()->Tabs().Item(1)->Caption(), QStringLiteral("S1"));
    // Positions come from whole pixels of 15 twips, so -350 cannot be met exactly: 23 pixels give
    // -345 and 24 give -360. The tolerance of 20 accepts both.
    EXPECT_NEAR(platform::ui::GeometryInTwips(sw().sectionTab()).top(), -350, 20);

    btn("btnViewScoresOK")->click();
    EXPECT_FALSE(sw().isVisible());
    EXPECT_TRUE(login().isVisible());
    // Leaving the results clears what the attempt left behind: the section list, the question rows
    // and the taker's lock. The grid drops from three rows to two, a header and one row below it.
    EXPECT_LE(rizode::AttemptLists().sectionCount(), 0);
    EXPECT_EQ(grid(1)->Rows(), 2);
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)), 0);
}

TEST_P(Summary, ScoreLineWithPercentOrPointsHiddenAndTheEssayNote)
{
    struct Case {
        const char* guiopts;   // positions 8 and 9 hide the percent and the points
        const char* line;
    };
    makeTest({{mc(), {QStringLiteral("Essay"), {}, QString(), {}}}}, QStringLiteral("tst_showscore = %1").arg(b(true)));
    // The same test is taken twice with a different option string. A Y at position 8 takes away
    // "50%" and leaves "1 / 2"; a Y at position 9 does the reverse. The essay's point is part of
    // the total of 2 although nothing has been earned for it yet.
    for (const Case c : {Case{"NNNNNNNYNNNN", "Test Score: 1 / 2"}, Case{"NNNNNNNNYNNN", "Test Score: 50%"}}) {
        db().RunSQL(QStringLiteral("update tests set tst_guiopts = '%1' where tst_id = %2").arg(QLatin1String(c.guiopts)).arg(test));
        take();
        answer(true);
        toSummary();
        finishWithYes();
        EXPECT_EQ(lbl("lblTotal")->text(), QLatin1String(c.line));
        EXPECT_TRUE(lbl("lblEssayScore")->isVisible());
        // The way back to the log-in is needed here, since the next round's take() starts a new
        // attempt with the changed options.
        btn("btnViewScoresOK")->click();
        ASSERT_TRUE(login().isVisible());
    }
}

TEST_P(Summary, ReviewIsOfferedThenTheLogIn)
{
    // Scores are not switched on, so after the close the window has no results to present and goes
    // straight into review.
    makeTest({{mc(), mc()}}, QStringLiteral("tst_allowreview = %1").arg(b(true)));
    take();
    answer(true);
    click("Forward");
    answer(false);
    toSummary();
    finishWithYes();
    // Nothing to look at: the review instead of the log-in.
    EXPECT_TRUE(sw().isVisible());
    EXPECT_TRUE(rizode::Session().inReview());
    EXPECT_TRUE(vb::CBool(su("su_finished")));
    EXPECT_EQ(btn("btnFinished")->text(), QStringLiteral("Finished Review"));
    EXPECT_TRUE(lbl("lblReviewInstructions")->isVisible());
    EXPECT_EQ(sw().windowTitle(), QStringLiteral("Test: Cells Test Review"));
    EXPECT_FALSE(sw().Timer1()->Enabled());
    // Back to a question of the closed attempt from the grid.
    grid(1)->setRow(2);
    // 13 is the character code of Enter. The signal is emitted on the grid itself, so the test
    // does not depend on keyboard focus.
    int enter = 13;
    Q_EMIT grid(1)->KeyPress(enter);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(sw().isVisible());
    EXPECT_EQ(current(), 2);
    toSummary();
    // Leaving a review is asked with OK and Cancel, unlike the Yes and No of closing an attempt.
    // Cancel must keep the summary open.
    prompts().answer(vb::vbCancel, QStringLiteral("Are you sure you want to Exit this Test Review?"));
    btn("btnFinished")->click();
    EXPECT_TRUE(sw().isVisible());
    prompts().answer(vb::vbOK, QStringLiteral("Are you sure you want to Exit this Test Review?"));
    btn("btnFinished")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_FALSE(sw().isVisible());
    EXPECT_TRUE(login().isVisible());
}

TEST_P(Summary, TestTimeRunsOutWhileTheSummaryIsShown)
{
    // The limit is in seconds: 120 here, reached below in steps of 119 and 1 to pin down the exact
    // boundary.
    makeTest({{mc(), mc()}}, QStringLiteral("tst_timed = %1, tst_timelimit = 120").arg(b(true)));
    take();
    answer(true);
    toSummary();
    EXPECT_TRUE(timePanel().startsWith(QStringLiteral("Test Time left: "))) << timePanel().toStdString();
    EXPECT_EQ(sc<QWidget>("StatusBar1")->toolTip(), QStringLiteral("Time remaining on this Test"));
    clock->advance(119);
    // The tick is called by hand, because advance() changes the time the program reads but does
    // not wait for a real timer to fire.
    sw().Timer1_Timer();
    EXPECT_FALSE(btn("btnTestExpiredOK")->isVisible());
    clock->advance(1);   // used time equal to the limit: expired
    sw().Timer1_Timer();
    EXPECT_FALSE(sw().Timer1()->Enabled());
    EXPECT_TRUE(btn("btnTestExpiredOK")->isVisible());
    EXPECT_TRUE(sc<QWidget>("picExpired")->isVisible());
    // The expiry pane takes the place of the tabs and the grid, so the taker has to press its OK
    // before anything else.
    EXPECT_FALSE(sw().sectionTab()->isVisible());
    EXPECT_FALSE(grid(1)->isVisible());
    EXPECT_EQ(timePanel(), QStringLiteral("Time Expired"));
    EXPECT_TRUE(sc<platform::ui::RichTextBox>("expiredRTFDisplay")->Text().contains(QStringLiteral("Your test-time has expired")));
    // Section and attempt recorded at once; unanswered work: not finished.
    EXPECT_EQ(sus("su_s_current_question").toInt(), 0);
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    EXPECT_FALSE(vb::CBool(su("su_finished")));
    EXPECT_EQ(su("su_timeused").toInt(), 120);
    // OK: through the messages, then nothing to show: the log-in.
    btn("btnTestExpiredOK")->click();
    EXPECT_FALSE(sw().isVisible());
    EXPECT_TRUE(login().isVisible());
}

TEST_P(Summary, SectionTimeRunsOutAndItsPaneGoesBackToTheGrid)
{
    // The third argument lists column settings by section. It has one entry, so section 1 gets a
    // limit of 60 seconds and section 2 none.
    makeTest({{mc(), mc()}, {mc()}}, QString(), {QStringLiteral("section_timed = %1, section_timelimit = 60").arg(b(true))});
    take();
    toSummary();
    EXPECT_TRUE(timePanel().startsWith(QStringLiteral("Section Time left: "))) << timePanel().toStdString();
    clock->advance(60);
    sw().Timer1_Timer();
    EXPECT_TRUE(btn("btnSectionExpiredOK")->isVisible());
    // CurrentSections() is indexed by section number, so [1] is the first section. The flag is
    // what distinguishes an expired section from one that was closed in another way.
    EXPECT_TRUE(rizode::CurrentSections()[1].TimeExpired);
    EXPECT_TRUE(sc<platform::ui::RichTextBox>("expiredRTFDisplay")->Text().contains(QStringLiteral("Next Section")));
    EXPECT_EQ(sus("su_s_current_question").toInt(), 0);
    // The limit of a section ends that section alone; the attempt stays open for the next one.
    EXPECT_FALSE(rizode::CurrentTest().isClosed);
    btn("btnSectionExpiredOK")->click();
    EXPECT_FALSE(sc<QWidget>("picExpired")->isVisible());
    EXPECT_TRUE(grid(1)->isVisible());
    // The expired section cannot be gone back to.
    prompts().answer(vb::vbOK, QStringLiteral("You cannot go back to the questions. This section is expired."));
    Q_EMIT grid(1)->DblClick();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sw().isVisible());
}

TEST_P(Summary, WithBothLimitsTheSectionStillRunsOut)
{
    makeTest({{mc()}, {mc()}}, QStringLiteral("tst_timed = %1, tst_timelimit = 300").arg(b(true)),
             {QStringLiteral("section_timed = %1, section_timelimit = 60").arg(b(true))});
    take();
    toSummary();
    // With two limits the panel shows the test's, but a tick checks the section's as well. At 59
    // seconds nothing happens; at 60 the section expires although the test still has 240 seconds
    // left.
    EXPECT_TRUE(timePanel().startsWith(QStringLiteral("Test Time left: "))) << timePanel().toStdString();
    clock->advance(59);
    sw().Timer1_Timer();
    EXPECT_FALSE(btn("btnSectionExpiredOK")->isVisible());
    clock->advance(1);
    sw().Timer1_Timer();
    EXPECT_TRUE(btn("btnSectionExpiredOK")->isVisible());
    EXPECT_FALSE(btn("btnTestExpiredOK")->isVisible());
    EXPECT_FALSE(rizode::CurrentTest().isClosed);
}

TEST_P(Summary, TheTimeUsedSaveRunsUntilTheSectionIsRecorded)
{
    makeTest({{mc()}, {mc()}});
    take();
    toSummary();
    clock->advance(15);
    // One tick writes the time to the attempt's row and to the section's row. Both count from the
    // start of the attempt here, as section 1 is the first: 15 seconds, then 30.
    sw().Timer2_Timer();
    EXPECT_EQ(su("su_timeused").toInt(), 15);
    EXPECT_EQ(sus("su_s_timeused").toInt(), 15);
    clock->advance(15);
    sw().Timer2_Timer();
    EXPECT_EQ(su("su_timeused").toInt(), 30);
    // Not while the window is hidden.
    sw().hide();
    clock->advance(15);
    // The clock now stands at 45 seconds, yet the saved value stays 30 because the window is
    // hidden.
    sw().Timer2_Timer();
    EXPECT_EQ(su("su_timeused").toInt(), 30);
    sw().show();
    // A lost lock writes nothing and closes the attempt's windows.
    db().RunSQL(QStringLiteral("delete from locks where lk_ta_id = %1").arg(me));
    prompts().answer(vb::vbOK, QStringLiteral("This session is closing because you have logged in from another machine."));
    clock->advance(15);
    // The taker's lock row is gone, which the tick takes as a log-in elsewhere. It reports that,
    // leaves the saved time at 30 although 60 seconds have passed, and brings back the log-in.
    sw().Timer2_Timer();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(su("su_timeused").toInt(), 30);
    EXPECT_FALSE(sw().isVisible());
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(sw().forcedOut);
}

TEST_P(Summary, TheTimeUsedSaveWritesNothingUnderTakeOptionOneInReviewOrAfterTheClose)
{
    makeTest({{mc(), mc()}}, QStringLiteral("tst_allowreview = %1").arg(b(true)));
    take();
    answer(true);
    toSummary();
    const int before = su("su_timeused").toInt();
    standalone(db(), QStringLiteral("0"), QStringLiteral("FF"));
    // standalone() writes the take option as '0', so it is changed afterwards. As the row is read
    // at each use, the change acts on an attempt that is already running.
    db().RunSQL(QStringLiteral("update tst_st set option_take = '1'"));
    clock->advance(15);
    sw().Timer2_Timer();
    EXPECT_EQ(su("su_timeused").toInt(), before);
    db().RunSQL(QStringLiteral("delete from tst_st"));
    // Closed and in review: the clock and the save stay off.
    finishWithYes(QStringLiteral("You have not answered all questions."));
    ASSERT_TRUE(rizode::Session().inReview());
    // Read again after the close, since closing may itself record the time; the ticks below must
    // leave this value as it is.
    const int closed = su("su_timeused").toInt();
    EXPECT_FALSE(sw().Timer1()->Enabled());
    clock->advance(15);
    sw().Timer2_Timer();
    sw().Timer1_Timer();
    EXPECT_EQ(su("su_timeused").toInt(), closed);
    EXPECT_EQ(timePanel(), QString());
}

TEST_P(Summary, FromLogInToLogInThroughTheClosingMessages)
{
    // Three questions in section 1, each of a different type, and two in section 2. All carry one
    // point, which makes the total of 5 in the score line.
    makeTest({{mc(), {QStringLiteral("CheckBoxes"), four, QStringLiteral("1010000000"), {}}, {QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}}},
              {mc(), {QStringLiteral("Essay"), {}, QString(), {}}}},
             QStringLiteral("tst_showscore = %1, tst_allowreview = %1").arg(b(true)));
    // Stores a message that is shown when its owner ends. Owner type 2 ties it to a section and 1
    // to the test, so the first page appears on leaving section 1 and the second on closing the
    // test.
    auto message = [&](int32_t owner, int ownerType, const QString& text) {
        VLMessage m;
        m.OwnerID = owner;
        m.MessageOwnerType = ownerType;
        m.MessageWhen = 2;
        m.MessageType = 2;
        m.MessageText = text;
        m.IsActive = true;
        m.options = QStringLiteral("0");
        m.CommitToDB(vl());
    };
    message(sectionIds[0], 2, QStringLiteral("After the first part"));
    message(test, 1, QStringLiteral("All done"));
    // A lambda, so that the text is read afresh for the section's page and later for the test's
    // page, which share one display.
    auto page = [&] { return mainWin().findChild<platform::ui::RichTextBox*>(QStringLiteral("InformRTFDisplay"))->Text(); };
    take();
    answer(true);
    click("Forward");
    box(0)->click();
    box(2)->click();
    click("Forward");
    QTest::keyClicks(w().rtbSA, QStringLiteral("cell"));
    // Next at the end of the section leads to the summary; its Next Section asks, then the section's closing page.
    click("Forward");
    ASSERT_TRUE(sw().isVisible());
    EXPECT_FALSE(w().isVisible());
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to proceed to the next section?"));
    btn("btnNextSection")->click();
    EXPECT_EQ(prompts().pending(), 0);
    ASSERT_TRUE(mainWin().isVisible());
    EXPECT_TRUE(page().contains(QStringLiteral("After the first part"))) << page().toStdString();
    EXPECT_EQ(sus("su_s_current_question", 1).toInt(), 0);
    // The choice, the two ticked boxes and the typed word are all right, one point each.
    EXPECT_DOUBLE_EQ(sus("su_s_lastscore", 1).toDouble(), 3);
    // OK on the section's closing page is what opens section 2; until then the question window
    // stays away.
    mainWin().btnOKInform_Click();
    ASSERT_TRUE(w().isVisible());
    EXPECT_EQ(rizode::Session().currSection, 2);
    answer(false);
    click("Forward");
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Cells divide."));
    clock->advance(40);
    click("Forward");
    ASSERT_TRUE(sw().isVisible());
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to exit your Test?"));
    btn("btnFinished")->click();
    EXPECT_EQ(prompts().pending(), 0);
    // The test's closing page, then the results in review mode.
    ASSERT_TRUE(mainWin().isVisible());
    EXPECT_TRUE(page().contains(QStringLiteral("All done"))) << page().toStdString();
    EXPECT_FALSE(sw().isVisible());
    mainWin().btnOKInform_Click();
    ASSERT_TRUE(sw().isVisible());
    EXPECT_TRUE(rizode::Session().inReview());
    EXPECT_EQ(btn("btnViewScoresOK")->text(), QStringLiteral("Finished Review"));
    // Three points of five make 60%. The section score is for section 2, where the choice was
    // wrong and the essay has no score yet, hence 0 of 2.
    EXPECT_EQ(lbl("lblTotal")->text(), QStringLiteral("Test Score: 60% (3 / 5), Section Score: 0% (0 / 2)"));
    EXPECT_TRUE(lbl("lblEssayScore")->isVisible());
    // Every row as the end left it.
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    EXPECT_TRUE(vb::CBool(su("su_finished")));
    EXPECT_EQ(su("su_current_section").toInt(), 0);
    EXPECT_DOUBLE_EQ(su("su_lastscore").toDouble(), 3);
    EXPECT_EQ(su("su_attempts").toInt(), 1);
    EXPECT_EQ(su("su_test_center").toString(), QStringLiteral("DESK-7"));
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(sus("su_s_current_question", s).toInt(), 0) << s;
        EXPECT_FALSE(sus("su_s_dateended", s).isNull()) << s;
    }
    // One detail row for each of the five questions, including the wrong answer and the essay.
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1").arg(rizode::Session().suID)), 5);
    EXPECT_EQ(lockType(), 1);
    // A question of the closed attempt reviewed from the grid, then the review closed.
    Q_EMIT grid(1)->DblClick();
    EXPECT_TRUE(w().isVisible());
    toSummary();
    prompts().answer(vb::vbOK, QStringLiteral("Are you sure you want to Exit this Test Review?"));
    // The review can be left through either button, depending on whether results are shown, so the
    // visible one is pressed.
    btn("btnFinished")->isVisible() ? btn("btnFinished")->click() : btn("btnViewScoresOK")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(sw().isVisible());
    EXPECT_FALSE(w().isVisible());
}

TEST_P(Summary, AnErrorInATimerTickIsReportedAndTheProgramGoesOn)
{
    makeTest({{mc()}});
    take();
    toSummary();
    // Takes away a table the time-used save writes to, so the next tick is bound to fail.
    db().RunSQL(QStringLiteral("drop table summary_section"));
    clock->advance(15);
    prompts().answer(vb::vbOK);
    // Emitted as the timer's own signal instead of calling Timer2_Timer(), so the error passes
    // through the same connection as in a real tick.
    Q_EMIT sw().Timer2()->Timer();
    EXPECT_EQ(prompts().pending(), 0);
    // The engines word their errors differently, so the check looks for the table name alone and
    // ignores its case.
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("summary_section"), Qt::CaseInsensitive)) << prompts().lastText().toStdString();
    EXPECT_TRUE(sw().isVisible());
    EXPECT_TRUE(sw().Timer2()->Enabled());
}

TEST_P(Summary, BothGridsHiddenAfterTheTest)
{
    // Positions 7 and 12: no scores by subject, none by question.
    makeTest({{mc()}}, QStringLiteral("tst_showscore = %1, tst_guiopts = 'NNNNNNYNNNNY'").arg(b(true)));
    take();
    answer(true);
    toSummary();
    finishWithYes(QStringLiteral("Are you sure you want to exit your Test?"));
    EXPECT_TRUE(btn("btnViewScoresOK")->isVisible());
    EXPECT_FALSE(grid(1)->isVisible());
    EXPECT_FALSE(grid(2)->isVisible());
    // With both grids hidden there is nothing to switch between, so the button that swaps them is
    // hidden as well. The score line remains.
    EXPECT_FALSE(btn("btnSWScore")->isVisible());
    EXPECT_EQ(lbl("lblTotal")->text(), QStringLiteral("Test Score: 100% (1 / 1)"));
}

TEST_P(Summary, TheStoppedPaneAndAClosedSectionRefusesTheGrid)
{
    // Section 1 stops after one right answer. The first Forward therefore leads to the summary
    // although two of its three questions have not been seen.
    makeTest({{mc(), mc(), mc()}, {mc()}}, QString(), {QStringLiteral("stop_when_corr = %1, stop_when_corr_num = 1").arg(b(true))});
    take();
    answer(true);
    click("Forward");
    ASSERT_TRUE(sw().isVisible());
    EXPECT_TRUE(btn("btnSectionStopOK")->isVisible());
    EXPECT_TRUE(sc<QWidget>("picExpired")->isVisible());
    EXPECT_EQ(timePanel(), QStringLiteral("Section Stopped"));
    EXPECT_TRUE(sc<platform::ui::RichTextBox>("expiredRTFDisplay")->Text().contains(QStringLiteral("You can proceed to the next section by pressing \"Next Section\".")));
    EXPECT_EQ(sus("su_s_current_question").toInt(), 0);
    EXPECT_TRUE(btn("btnNextSection")->isVisible());
    btn("btnSectionStopOK")->click();
    EXPECT_FALSE(btn("btnSectionStopOK")->isVisible());
    EXPECT_FALSE(sc<QWidget>("picExpired")->isVisible());
    EXPECT_TRUE(grid(1)->isVisible());
    EXPECT_TRUE(btn("btnFinished")->isVisible());
    prompts().answer(vb::vbOK, QStringLiteral("You cannot go back to the questions. This section is closed."));
    Q_EMIT grid(1)->DblClick();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sw().isVisible());
}

TEST_P(Summary, TheSubjectGridReadsTheBankFilterByItsNumbers)
{
    db().RunSQL(QStringLiteral("insert into topics (topic_name) values ('Botany')"));
    const int botany = lastId(QStringLiteral("topics"), QStringLiteral("topic_id"));
    makeTest({{mc(QStringLiteral("topic_id = %1").arg(botany)), mc(QStringLiteral("topic_id = %1").arg(botany))}});
    take();
    toSummary();
    // A reference, so that setting LastBank below changes the session's own section and not a
    // copy.
    auto& sec = rizode::CurrentSections()[1];
    struct Case {
        QString bank;
        int rows;
        QString count;
    };
    // The first text names no question numbers, so both questions count. The second names 2 and
    // -1; no question has the number -1, which leaves a count of 1. The third has neither form and
    // gives an empty count, with the grid still at a header and one row.
    for (const Case& c : {Case{QStringLiteral("ORDER BY q_number"), 2, QStringLiteral("2")},
                          Case{QStringLiteral(" and vl_questions.q_number in ( 2,-1) "), 2, QStringLiteral("1")},
                          Case{QStringLiteral("1=1; delete from summary"), 2, QString()}}) {
        sec.LastBank = c.bank;
        sw().loadSubjGrid();
        EXPECT_EQ(grid(2)->Rows(), c.rows) << c.bank.toStdString();
        EXPECT_EQ(grid(2)->TextMatrix(1, 1), c.count) << c.bank.toStdString();
    }
    // The statement inside the third text must not have been run: the attempt's summary row is
    // still there.
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
}

TEST_P(Summary, NoSaveOnceTheSectionIsRecorded)
{
    makeTest({{mc(), mc()}}, QString(), {QStringLiteral("section_timed = %1, section_timelimit = 60").arg(b(true))});
    take();
    toSummary();
    clock->advance(60);
    sw().Timer1_Timer();
    ASSERT_TRUE(btn("btnSectionExpiredOK")->isVisible());
    // The expiry has already recorded the section. A further 15 seconds and a tick must not add to
    // that time, or the section would show more than was used.
    const int recorded = sus("su_s_timeused").toInt();
    clock->advance(15);
    sw().Timer2_Timer();
    EXPECT_EQ(sus("su_s_timeused").toInt(), recorded);
}

TEST_P(Summary, ForwardOnlyTestsNeverGoBackFromTheGrid)
{
    makeTest({{mc(), mc()}, {mc()}}, QStringLiteral("tst_forwardonly = %1").arg(b(true)));
    take();
    answer(true);
    click("Forward");
    // The forward-only window has no Summary button: the last question's Next leads there.
    sw().show();
    // Filled by hand, because the window was shown directly and not reached through the question
    // window.
    sw().loadGrid();
    EXPECT_EQ(grid(1)->toolTip(), QStringLiteral("You cannot go back to any question."));
    prompts().answer(vb::vbOK, QStringLiteral("You can only close the test or go to the next section."));
    Q_EMIT grid(1)->DblClick();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sw().isVisible());
}

TEST_P(Summary, SubjectGridByNameWithNoSubjectAndNoNegativePercent)
{
    // Botany is added before Anatomy, so the order of the ids is the reverse of the order of the
    // names. The check on neighbouring rows below can then tell sorting by name from sorting by
    // id.
    db().RunSQL(QStringLiteral("insert into topics (topic_name) values ('Botany')"));
    const int botany = lastId(QStringLiteral("topics"), QStringLiteral("topic_id"));
    db().RunSQL(QStringLiteral("insert into topics (topic_name) values ('Anatomy')"));
    const int anatomy = lastId(QStringLiteral("topics"), QStringLiteral("topic_id"));
    // Four questions in three groups. Botany has one right answer of two, 50%. The Anatomy
    // question takes a point off when left out, which would make -100%, and the grid must show 0%.
    // The last question has no topic and falls under "No Subject".
    makeTest({{mc(QStringLiteral("topic_id = %1").arg(botany)), mc(QStringLiteral("topic_id = %1").arg(botany)),
               mc(QStringLiteral("topic_id = %1, q_inc_points = -1, q_count_omit_inc = %2").arg(anatomy).arg(b(true))),
               mc(QStringLiteral("topic_id = NULL"))}});
    take();
    answer(true);
    toSummary();
    FlexGrid* g = grid(2);
    EXPECT_FALSE(g->isVisible());
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("Score (%) by Subject"));
    QStringList rows;
    for (int i = 1; i < g->Rows(); ++i)
        rows << g->TextMatrix(i, 0) + u'|' + g->TextMatrix(i, 1) + u'|' + g->TextMatrix(i, 2);
    // The subject without a name sorts first on every engine's order of Nulls it is given.
    EXPECT_TRUE(rows.contains(QStringLiteral("Anatomy|1|0%"))) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Botany|2|50%"))) << rows.join(u',').toStdString();
    EXPECT_EQ(rows.indexOf(QStringLiteral("Anatomy|1|0%")) + 1, rows.indexOf(QStringLiteral("Botany|2|50%")));
    bool noSubject = false;
    for (const QString& r : rows)
        noSubject = noSubject || r.startsWith(QStringLiteral("No Subject|"));
    EXPECT_TRUE(noSubject) << rows.join(u',').toStdString();
    btn("btnSWScore")->show();
    // The button swaps the two grids, and its caption then names the one it leads back to.
    btn("btnSWScore")->click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(grid(1)->isVisible());
    EXPECT_EQ(btn("btnSWScore")->text(), QStringLiteral("View Scores by Question"));
}

TEST_P(Summary, TheFeedbackColumnOpensTheFeedbackWindow)
{
    makeTest({{mc(QStringLiteral("q_feedback = 'Think of fruit'")), mc()}},
             QStringLiteral("tst_showscore = %1, tst_feedbacktest = %1").arg(b(true)));
    take();
    answer(true);
    toSummary();
    finishWithYes();
    FlexGrid* g = grid(1);
    EXPECT_EQ(g->TextMatrix(1, 8), QStringLiteral("Feedback"));
    EXPECT_EQ(g->TextMatrix(2, 8), QString());
    EXPECT_GT(g->ColWidth(8), 0);
    EXPECT_TRUE(g->toolTip().endsWith(QStringLiteral(" Click on the feedback column to view the feedback for this question.")));
    QString shown;
    QWidget* owner = nullptr;
    // Called with the dialog that would open; it notes the dialog's name and parent and returns 0,
    // the value of QDialog::Rejected. It writes to the locals above, so it is of use within this
    // test alone.
    onDialog = [&](QDialog& d) {
        shown = d.objectName();
        owner = d.parentWidget();
        return 0;
    };
    // A click on the empty cell does nothing; on the label the window opens over the question window.
    g->setRow(2);
    g->setCol(8);
    // A point 3 pixels inside the cell's top left corner. The event goes to the viewport, since
    // that is the widget of a scrolling table which receives the mouse.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnViewportPosition(8) + 3, g->rowViewportPosition(2) + 3));
    EXPECT_TRUE(shown.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnViewportPosition(8) + 3, g->rowViewportPosition(1) + 3));
    EXPECT_EQ(shown, QStringLiteral("frmFeedBack"));
    EXPECT_EQ(owner, &w());
    // Opening the feedback also makes the clicked row's question the current one, although row 2
    // had been selected before.
    EXPECT_EQ(rizode::Session().currQuestion, 1);
}

TEST_P(Summary, LayoutOnlyAboveItsSizeBounds)
{
    makeTest({{mc()}});
    take();
    toSummary();
    using platform::ui::GeometryInTwips;
    sw().resize(900, 600);
    QApplication::processEvents();
    const QRect fin = GeometryInTwips(btn("btnFinished"));
    // With enough room the finish button ends exactly at the window's right edge and the grid
    // takes the full width.
    EXPECT_EQ(fin.left() + fin.width(), GeometryInTwips(&sw()).width());
    EXPECT_EQ(GeometryInTwips(grid(1)).width(), GeometryInTwips(&sw()).width());
    // Too narrow (the frame counted): the controls stay where they were.
    const int frame = sw().frameGeometry().width() - sw().width();
    // The bound is on the outer width: 7560 twips are 504 pixels, and taking off the frame makes
    // the whole window exactly that wide. At the bound itself nothing may be laid out again.
    sw().resize(7560 / 15 - frame, 600);
    QApplication::processEvents();
    EXPECT_EQ(GeometryInTwips(btn("btnFinished")), fin);
}


// Adds printing to the summary tests by sending the printer's output to a PDF in a temporary
// folder, where a test can look for the file and read its text.
class SummaryPrint : public Summary {
protected:
    void SetUp() override
    {
        Summary::SetUp();
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        // The printer is one object shared by the whole process. TearDown() has to clear the
        // target, or later tests would go on printing to a folder that no longer exists.
        platform::ui::Printer::instance().setPdfTarget(pdf);
    }
    void TearDown() override
    {
        platform::ui::Printer::instance().setPdfTarget(QString());
        // Undoes InstallStudyGuidePrinter(), which one of the tests calls, so the installed
        // printer does not reach the tests after it.
        rizode::ReleaseStudyGuidePrinter();
        Summary::TearDown();
    }
    // Queues an accepted printer dialog. It is called where a print is expected; elsewhere the
    // reply would stay pending and fail the check on pending().
    void printerDialog()
    {
        platform::PromptReply r;
        r.accepted = true;
        prompts().reply(platform::PromptRequest::Printer, r);
    }
    // The folder and the PDF in it are deleted when the test object is destroyed, which is after
    // TearDown().
    QTemporaryDir dir;
    QString pdf;
};

TEST_P(SummaryPrint, TheCertificatePrintsUnderItsRule)
{
    struct Case {
        const char* guiopts;   // position 11: only when passed
        bool right;
        bool printed;
    };
    makeTest({{mc()}}, QStringLiteral("tst_showscore = %1, tst_showpassfail = %1, tst_printcertificate = %1, tst_passfailpercent = 50, "
                                      "tst_certificatetext = '{\\rtf1 Certificate of [FN] [LN]: [PASSFAIL]\\par}'")
                           .arg(b(true)));
    // With position 11 at N a failed attempt still prints, with the word Fail. With Y the failed
    // attempt prints nothing and the passed one prints Pass. One question gives 0% or 100% against
    // the limit of 50%.
    for (const Case c : {Case{"NNNNNNNNNNNN", false, true}, Case{"NNNNNNNNNNYN", false, false}, Case{"NNNNNNNNNNYN", true, true}}) {
        // Removes the file of the round before, so that its existence afterwards speaks for this
        // round alone.
        QFile::remove(pdf);
        db().RunSQL(QStringLiteral("update tests set tst_guiopts = '%1' where tst_id = %2").arg(QLatin1String(c.guiopts)).arg(test));
        take();
        answer(c.right);
        toSummary();
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to exit your Test?"));
        // The replies are queued in the order of the questions: the exit question, the score
        // notice, the printer dialog. The notice mentions the certificate just when one is due,
        // and without it no printer dialog may appear.
        if (c.printed) {
            prompts().answer(vb::vbOK, QStringLiteral("Your Test score is listed in the lower right of the Rizode window.\nClick OK to print your Test Certificate."));
            printerDialog();
        } else {
            prompts().answer(vb::vbOK, QStringLiteral("Your Test score is listed in the lower right of the Rizode window."));
        }
        btn("btnFinished")->click();
        EXPECT_EQ(prompts().pending(), 0) << c.guiopts << c.right;
        EXPECT_EQ(QFile::exists(pdf), c.printed) << c.guiopts << c.right;
        if (c.printed) {
            const QString text = pdfPageText(pdf, 1);
            // The names and the result replace the bracketed fields of the certificate text. The
            // comparison starts after the "fi" of "Certificate", a pair of letters that fonts
            // often draw as a single glyph.
            EXPECT_TRUE(text.contains(QStringLiteral("cate of Ada Lane: ") + (c.right ? QStringLiteral("Pass") : QStringLiteral("Fail"))))
                << text.toStdString();
        }
        EXPECT_EQ(lbl("lblTotal2")->text(), c.right ? QStringLiteral("Passed") : QStringLiteral("Failed"));
        EXPECT_TRUE(lbl("lblTotal2")->isVisible());
        btn("btnViewScoresOK")->click();
        ASSERT_TRUE(login().isVisible());
    }
}

TEST_P(SummaryPrint, TheStudyGuidePrintsWhenTheTestAsksForIt)
{
    rizode::InstallStudyGuidePrinter();
    // The Y in first place asks for the study guide. Scores and review stay off, which is why the
    // log-in follows directly.
    makeTest({{mc(), mc()}}, QStringLiteral("tst_otheroptions = 'Y0'"));
    take();
    answer(true);
    click("Forward");
    answer(false);
    toSummary();
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to exit your Test?"));
    prompts().answer(vb::vbOK, QStringLiteral("Click OK to print your Study Guide."));
    printerDialog();
    btn("btnFinished")->click();
    EXPECT_EQ(prompts().pending(), 0);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GE(pdfPages(pdf), 1);
    // The second question was the one answered wrongly, and the guide must list it with its points
    // and type.
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("Q2: Points: 1 Type: Multiple Choice"))) << pdfPageText(pdf, 1).toStdString();
    // Nothing else to show: straight on to the log-in.
    EXPECT_TRUE(login().isVisible());
}

TEST_P(Summary, TheScoresFileOnCloseAndAFailureKeepsTheWindow)
{
    makeTest({{mc()}}, QStringLiteral("tst_showscore = %1").arg(b(true)));
    take();
    answer(true);
    // Exit option "2" asks for a scores file when the results are left. The row is written in the
    // middle of the attempt and still counts, as it is read when needed.
    standalone(db(), QStringLiteral("2"), QStringLiteral("FF"));
    rizode::Session().userPersonalName = QStringLiteral("Ada Lane");
    toSummary();
    finishWithYes(QStringLiteral("Are you sure you want to exit your Test?"));
    ASSERT_TRUE(btn("btnViewScoresOK")->isVisible());
    // The folder question cancelled: no file, the results stay.
    prompts().reply(platform::PromptRequest::Folder, platform::PromptReply{});
    // An empty reply counts as a cancelled dialog. The close is then broken off, and the same
    // button can be pressed again below with a folder chosen.
    btn("btnViewScoresOK")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sw().isVisible());
    EXPECT_TRUE(btn("btnViewScoresOK")->isVisible());
    QTemporaryDir folder;
    platform::PromptReply chosen;
    chosen.accepted = true;
    chosen.text = folder.path();
    prompts().reply(platform::PromptRequest::Folder, chosen);
    // Both expected texts stop before the path, which is different in each run.
    prompts().answer(vb::vbOK, QStringLiteral("The Scores File has been saved successfully as '"));
    prompts().answer(vb::vbOK, QStringLiteral("You have now completed your Test.\n\nReturn your scores file as instructed to: "));
    btn("btnViewScoresOK")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(login().isVisible());
}

TEST_P(Summary, StandAloneSecondOtherOptionEndsTheProgramWithTheLockDropped)
{
    makeTest({{mc()}});
    take();
    answer(true);
    // The T in second place makes the end of the attempt end the program, where "FF" leads back to
    // the log-in.
    standalone(db(), QStringLiteral("0"), QStringLiteral("FT"));
    toSummary();
    finishWithYes(QStringLiteral("Are you sure you want to exit your Test?"));
    // The test checks that the shut-down was asked for. The lock must be gone by then, or the
    // taker would still count as logged in.
    EXPECT_TRUE(rizode::shutDownCalled());
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)), 0);
    EXPECT_FALSE(login().isVisible());
}

TEST_P(Summary, AFollowingSurveyIsLinkedBothWaysAndStartedOutsideSecureMode)
{
    const int32_t survey = addTest(QStringLiteral("Course Survey"), start.addDays(-1), start.addDays(1), cls, QStringLiteral("tst_testtype = 1"));
    enrol(me, cls, survey, start.addDays(-1));
    // makeTest() builds the sections of the main test, so the survey's section is added by hand.
    db().RunSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, pass_fail_percent) values (1, %1, 'S', '0')").arg(survey));
    const int32_t surveySection = lastId(QStringLiteral("sections"), QStringLiteral("section_id"));
    makeTest({{mc()}}, QStringLiteral("tst_testtype = 2, tst_surveytofollow = %1, tst_surveytofollowclass = %2, tst_securetesting = %3").arg(survey).arg(cls).arg(b(true)));
    const int32_t testId = test;
    // addTyped() adds to whatever the member test names. It is pointed at the survey for this one
    // question and set back before take(), which must start the main test.
    test = survey;
    addTyped(surveySection, 1, mc());
    test = testId;
    take();
    EXPECT_TRUE(rizode::secureVL::IsKeyHookSet());
    answer(true);
    toSummary();
    // Kept now, because the close starts the survey and the session's attempt id changes with it.
    const int32_t testAttempt = rizode::Session().suID;
    finishWithYes(QStringLiteral("Are you sure you want to exit your Test?"));
    // The survey opens for the same taker, outside secure mode until it asks for it.
    EXPECT_EQ(rizode::CurrentTest().ID, survey);
    EXPECT_EQ(rizode::CurrentTest().lSUIDofTest, testAttempt);
    EXPECT_EQ(rizode::CurrentTest().lIDofTest, testId);
    EXPECT_FALSE(rizode::secureVL::IsKeyHookSet());
    // Steps through the survey's opening pages until its question window appears. The limit of
    // five keeps a page that never closes from hanging the test.
    for (int page = 0; page < 5 && !w().isVisible() && mainWin().isVisible(); ++page)
        mainWin().btnOKInform_Click();
    ASSERT_TRUE(w().isVisible());
    const int32_t surveyAttempt = rizode::Session().suID;
    EXPECT_NE(surveyAttempt, testAttempt);
    answer(true);
    toSummary();
    EXPECT_EQ(sw().windowTitle(), QStringLiteral("Survey: Course Survey"));
    finishWithYes(QStringLiteral("Are you sure you want to exit your Survey?"));
    EXPECT_TRUE(login().isVisible());
    // Takes the attempt as an argument, since su() can read the session's current attempt but not
    // the two compared here.
    auto survCol = [&](int32_t su) {
        return vl().SelectSingletonField(QStringLiteral("su_survey"), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(su)).toInt();
    };
    // The link is not the same in both directions: the test's row holds the id of the survey
    // attempt, while the survey's row holds the id of the test and not of its attempt.
    EXPECT_EQ(survCol(testAttempt), surveyAttempt);
    EXPECT_EQ(survCol(surveyAttempt), testId);
}

TEST_P(Summary, ASurveyThatCannotBeOpenedLeadsToTheLogIn)
{
    // No test has the id 999. The failed opening must end at the log-in with a message, without
    // ending the program.
    makeTest({{mc()}}, QStringLiteral("tst_testtype = 2, tst_surveytofollow = 999, tst_surveytofollowclass = %1").arg(cls));
    take();
    answer(true);
    toSummary();
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to exit your Test?"));
    prompts().answer(vb::vbOK, QStringLiteral("I could not find that Test/Survey. You cannot proceed."));
    btn("btnFinished")->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_FALSE(rizode::shutDownCalled());
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(sw().isVisible());
}

TEST_P(Summary, TabsOfTheClosedAttemptShowEachSectionsResults)
{
    makeTest({{mc(), mc()}, {mc()}}, QStringLiteral("tst_showscore = %1").arg(b(true)));
    take();
    answer(true);
    toSummary();
    // Closed from section 1, so section 2 was never opened. Its question still has to appear in
    // the results.
    finishWithYes(QStringLiteral("You have not answered all questions."));
    ASSERT_TRUE(btn("btnViewScoresOK")->isVisible());
    EXPECT_FALSE(vb::CBool(su("su_finished")));
    auto* tabs = sw().sectionTab();
    ASSERT_EQ(tabs->Tabs().Count(), 2);
    EXPECT_EQ(tabs->Tabs().Item(2)->Caption(), QStringLiteral("S2"));
    EXPECT_TRUE(tabs->Tabs().Item(1)->Selected());
    EXPECT_EQ(grid(1)->Rows(), 3);
    // tabRect() counts from 0 while Tabs().Item() counts from 1, so this clicks the tab of section
    // 2. The click also changes the session's current section, and the grid and the section score
    // follow it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(rizode::Session().currSection, 2);
    EXPECT_EQ(grid(1)->Rows(), 2);
    EXPECT_EQ(grid(1)->TextMatrix(1, 3), QStringLiteral("Incorrect"));
    EXPECT_TRUE(btn("btnViewScoresOK")->isVisible());
    EXPECT_FALSE(btn("btnNextSection")->isVisible());
    EXPECT_TRUE(lbl("lblTotal")->text().contains(QStringLiteral(", Section Score: 0%"))) << lbl("lblTotal")->text().toStdString();
}

TEST_P(Summary, TheCloseBoxAsksAsTheFinishButtonDoesAndKeysWork)
{
    makeTest({{mc(), mc()}});
    take();
    toSummary();
    prompts().answer(vb::vbNo, QStringLiteral("You have not answered all questions. Do you still want to close the Test?"));
    // close() goes through the window's close event. The No must refuse that event, so the window
    // is still visible afterwards.
    sw().close();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(sw().isVisible());
    // Space on the focused finish button asks the same; Enter on a grid row goes back to it.
    btn("btnFinished")->setFocus();
    prompts().answer(vb::vbNo, QStringLiteral("You have not answered all questions."));
    QTest::keyClick(btn("btnFinished"), Qt::Key_Space);
    EXPECT_EQ(prompts().pending(), 0);
    grid(1)->setFocus();
    grid(1)->setRow(2);
    // Row 2 stands for question 2, as the header is row 0.
    QTest::keyClick(grid(1), Qt::Key_Return);
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(sw().isVisible());
    EXPECT_EQ(current(), 2);
}

// The printing tests have a fixture class of their own and so need their own instantiation; the
// tests of Summary are not run again under SummaryPrint.
INSTANTIATE_TEST_SUITE_P(Engines, SummaryPrint, VTS_ALL_DB_ENGINES);

INSTANTIATE_TEST_SUITE_P(Engines, Summary, VTS_ALL_DB_ENGINES);

} // namespace
