// The question window's clock on a clock the test moves: the panel's texts, the
// test and section limits with both timed, a hidden clock, a minimised window, a
// lost lock, the periodic save and the essay saved only when it changed.
#include "Rizode/modRizodeUtil.h"
#include "Rizode/ui/frmQuestions.h"
#include "platform/ui/VBTimer.h"
#include "tests/Rizode/QuestionWindowFixture.h"

using namespace vts::test;

namespace {

// Each test builds a small test with makeTest, opens it with take, moves the fixture's clock by
// whole seconds and then calls Timer1_Timer or Timer2_Timer itself, so a tick happens at a known
// time. Timer1's tick writes the panel text and ends the attempt on a limit or a lost lock;
// Timer2's tick writes the used time and a changed essay. The outcome is read from the panel, from
// window and timer state, from the attempt in memory and from the database rows. Moving the clock
// alone changes nothing on screen, so the order is advance, tick, check.
const QStringList two{QStringLiteral("Yes"), QStringLiteral("No")};

class QuestionClock : public QuestionWindowTest {
protected:
    // Builds the expected duration text from seconds, so the tests fix the number of seconds and
    // not the wording. The flag is an argument the function demands; its value is dropped here.
    static QString words(int s)
    {
        bool flag = false;
        return rizode::secondsToWords(s, flag);
    }
    // Reads the summary row of the current session's attempt straight from the database, so it
    // sees only what has been written there.
    int32_t timeUsed()
    {
        return vl().SelectSingletonField(QStringLiteral("su_timeused"), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(rizode::Session().suID))
            .toInt();
    }
    // The same for the first section only; sectionIds[0] is the first section given to makeTest.
    int32_t sectionTimeUsed()
    {
        return vl().SelectSingletonField(QStringLiteral("su_s_timeused"), QStringLiteral("summary_section"),
                                         QStringLiteral("su_id = %1 and section_id = %2").arg(rizode::Session().suID).arg(sectionIds[0]))
            .toInt();
    }
    // findChild gives null for an unknown name, so a renamed button crashes the test at the
    // isVisible call instead of failing an expectation.
    QPushButton* summaryButton(const char* name) { return rizode::Forms().SummaryForm()->findChild<QPushButton*>(QLatin1String(name)); }
    QuestionDef mc() { return {QStringLiteral("Multiple Choice"), two, QStringLiteral("0"), {}}; }
};

TEST_P(QuestionClock, PanelTextsOfAnUntimedTest)
{
    makeTest({{mc(), mc()}});
    take();
    EXPECT_TRUE(w().Timer1->Enabled());
    clock->advance(65);
    w().Timer1_Timer();
    EXPECT_EQ(panel("timeSpent"), QStringLiteral("Time spent: ") + words(65));
    EXPECT_EQ(panel("Q"), QStringLiteral("Question 1 of 2"));
    EXPECT_EQ(w().StatusBar1->toolTip(), QStringLiteral("Time spent on this Test"));
    // A hidden clock hides the text only.
    rizode::CurrentTest().bHideTimerDuring = true;
    w().Timer1_Timer();
    EXPECT_EQ(panel("timeSpent"), QString());
}

TEST_P(QuestionClock, TheTestLimitEndsTheAttemptAndRecordsTheAnswerOnScreen)
{
    makeTest({{mc(), mc()}}, QStringLiteral("tst_timed = %1, tst_timelimit = 120").arg(b(true)));
    take();
    EXPECT_EQ(w().StatusBar1->toolTip(), QStringLiteral("Time remaining on this Test"));
    // 100 of 120 seconds are used, so the tick must show 20 left and keep the window open.
    clock->advance(100);
    w().Timer1_Timer();
    EXPECT_EQ(panel("timeSpent"), QStringLiteral("Test Time left: ") + words(20));
    EXPECT_TRUE(w().isVisible());
    // The option is clicked but the question is not left, so it is the time-out that has to record
    // this answer.
    opt(1)->click();
    // Minimised, the clock still runs; the time-out restores the window first.
    w().showMinimized();
    // Lets the window system's state change arrive before the tick looks at the window.
    QApplication::processEvents();
    // Now exactly 120 seconds are used: zero left already counts as expired, with no extra second.
    clock->advance(20);
    w().Timer1_Timer();
    // The last text the tick wrote, with nothing left.
    EXPECT_EQ(panel("timeSpent"), QStringLiteral("Test Time left: ") + words(0));
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(w().isMinimized());
    EXPECT_FALSE(w().Timer1->Enabled());
    EXPECT_FALSE(rizode::Forms().SummaryForm()->Timer2()->Enabled());
    // Checked both in the attempt's record in memory and in the stored row, as either could be
    // updated without the other.
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QStringLiteral("1"));
    EXPECT_EQ(stored(1), QStringLiteral("1"));
    EXPECT_TRUE(rizode::Forms().SummaryForm()->isVisible());
    EXPECT_TRUE(summaryButton("btnTestExpiredOK")->isVisible());
}

TEST_P(QuestionClock, WithBothTimedTheSectionLimitIsCheckedFromItsOwnStart)
{
    // The second list holds the settings by section: only the first section gets a limit, 60
    // seconds inside a test of 3600.
    makeTest({{mc(), mc()}, {mc()}}, QStringLiteral("tst_timed = %1, tst_timelimit = 3600").arg(b(true)),
             {QStringLiteral("section_timed = %1, section_timelimit = 60").arg(b(true))});
    take();
    clock->advance(30);
    w().Timer1_Timer();
    // The panel counts the test, 3600 - 30 = 3570, although the section has just 30 seconds left.
    EXPECT_EQ(panel("timeSpent"), QStringLiteral("Test Time left: ") + words(3570));
    EXPECT_TRUE(w().isVisible());
    clock->advance(30);
    w().Timer1_Timer();
    EXPECT_FALSE(w().isVisible());
    // At 60 seconds the section is over while the test still has 3540, so the section's button
    // must show and the test's must not.
    EXPECT_TRUE(summaryButton("btnSectionExpiredOK")->isVisible());
    EXPECT_FALSE(summaryButton("btnTestExpiredOK")->isVisible());
}

TEST_P(QuestionClock, AHiddenClockStillEndsATimedTest)
{
    makeTest({{mc()}}, QStringLiteral("tst_timed = %1, tst_timelimit = 10").arg(b(true)));
    take();
    rizode::CurrentTest().bHideTimerDuring = true;
    // One second before the limit of 10 the window must stay open, and the next second must close
    // it; the empty text shows that the hiding works at the same time.
    clock->advance(9);
    w().Timer1_Timer();
    EXPECT_EQ(panel("timeSpent"), QString());
    EXPECT_TRUE(w().isVisible());
    clock->advance(1);
    w().Timer1_Timer();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(summaryButton("btnTestExpiredOK")->isVisible());
}

TEST_P(QuestionClock, ALostLockClosesTheSessionAndSavesNothing)
{
    makeTest({{mc(), mc()}});
    take();
    opt(0)->click();
    // Taken after the click, so the later comparison shows that Forward added no save.
    const int saves = timesAnswered(1);
    // Removing the lock rows is how the test makes the session lose its lock.
    db().RunSQL(QStringLiteral("delete from locks"));
    // The reply is queued before the step that raises the message; pending() at 0 afterwards
    // proves that the message really came.
    prompts().answer(vb::vbOK, QStringLiteral("This session is closing because you have logged in from another machine."));
    click("Forward");
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(timesAnswered(1), saves);
    EXPECT_EQ(stored(1), QString());
    EXPECT_FALSE(w().Timer1->Enabled());
    EXPECT_FALSE(w().Timer2->Enabled());
    EXPECT_EQ(current(), 1);
    // The periodic timers found it too: the same close once a second.
    EXPECT_FALSE(w().isVisible());
}

TEST_P(QuestionClock, TheLockCheckOfTheClockTick)
{
    makeTest({{mc()}});
    take();
    db().RunSQL(QStringLiteral("delete from locks"));
    prompts().answer(vb::vbOK, QStringLiteral("This session is closing because you have logged in from another machine."));
    // No button is pressed here: the tick alone must notice the missing lock, and the taker ends
    // at the login window, not at the summary.
    w().Timer1_Timer();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_FALSE(w().Timer1->Enabled());
    EXPECT_FALSE(w().isVisible());
    EXPECT_FALSE(rizode::Forms().SummaryForm()->isVisible());
    EXPECT_TRUE(login().isVisible());
}

TEST_P(QuestionClock, ThePeriodicSaveWritesTimeUsedAndAChangedEssayOnly)
{
    makeTest({{{QStringLiteral("Essay"), {}, QString(), {}}}});
    take();
    EXPECT_TRUE(w().Timer2->Enabled());
    EXPECT_EQ(w().Timer2->Interval(), 30000);
    clock->advance(40);
    // Timer2's interval is 30000 ms of real time, so the handler is called directly after moving
    // the test's clock by 40 seconds.
    w().Timer2_Timer();
    EXPECT_EQ(timeUsed(), 40);
    EXPECT_EQ(sectionTimeUsed(), 40);
    const int saves = timesAnswered(1);
    EXPECT_EQ(saves, timesAnswered(1));
    // Nothing typed: no save of the question.
    clock->advance(30);
    w().Timer2_Timer();
    EXPECT_EQ(timesAnswered(1), saves);
    // The column holds the total, 40 + 30 = 70, not the time since the last save.
    EXPECT_EQ(timeUsed(), 70);
    // Typed: saved once, then not again until the next change.
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Mitosis"));
    // Typing sets Modified and the save clears it; that flag is what lets the following tick skip
    // the question.
    EXPECT_TRUE(w().rtbEssay->Modified());
    w().Timer2_Timer();
    EXPECT_EQ(timesAnswered(1), saves + 1);
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    EXPECT_FALSE(w().rtbEssay->Modified());
    EXPECT_TRUE(w().savingEssayWindow() && !w().savingEssayWindow()->isVisible());
    EXPECT_EQ(w().savingEssayWindow()->windowTitle(), QStringLiteral("Saving Essay"));
    w().Timer2_Timer();
    EXPECT_EQ(timesAnswered(1), saves + 1);
    // A resize or a font change does not count as a change.
    w().resize(w().width() + 30, w().height());
    QApplication::processEvents();
    w().Timer2_Timer();
    EXPECT_EQ(timesAnswered(1), saves + 1);
}

TEST_P(QuestionClock, InReviewNeitherTimerDoesAnything)
{
    makeTest({{mc()}});
    take();
    clock->advance(5);
    w().Timer1_Timer();
    const QString last = panel("timeSpent");
    // Set after one normal tick, so there is a panel text that a tick in review could wrongly
    // replace.
    rizode::Session().setInReview(true);
    clock->advance(50);
    w().Timer1_Timer();
    w().Timer2_Timer();
    EXPECT_EQ(panel("timeSpent"), last);
    // 55 seconds have passed on the clock, yet the Timer2 tick in review leaves the stored time at
    // 0.
    EXPECT_EQ(timeUsed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, QuestionClock, VTS_ALL_DB_ENGINES);

} // namespace
