// Loading and starting an attempt through the main window on the three engines:
// a first attempt, an interrupted one, retakes in each mode with and without
// MultipleScores, an Invalid stored filter, take option 1, a used-up timed
// section, a bank section; rows and log entries.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptStart.h"
#include "common/VLSection.h"
#include "Rizode/ui/frmStandAlone.h"
#include "tests/Rizode/RizodeFixture.h"

using vts::test::prompts;

namespace {

// A taker, a class and a test named Cells with two sections of three questions. The tests take it
// through the log-in and the main window as a user would, alter stored rows between two attempts,
// and compare what the second attempt shows and writes.
class AttemptStart : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        // Without a working base set-up there is no database to fill, so the rest is left out.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A clock a second on at each reading: attempts start after the enrolment.
        start = QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0));
        vb::setClock(std::make_shared<Stepping>(start));
        // Several tests count rows in logs, so this is set before anything is logged.
        vl().setLogLevel(-1);
        cls = addClass(QStringLiteral("BIO1"));
        me = addUser(QStringLiteral("kim"), QStringLiteral("pw"), 3);
        // The test is open from a day before the start to a day after it, so the stepping clock
        // stays well inside the period.
        test = addTest(QStringLiteral("Cells"), start.addDays(-1), start.addDays(1), cls, QStringLiteral("tst_retake_options = 1, tst_retake_when = 2"));
        enrol(me, cls, test, start.addDays(-1));
        s1 = section(1);
        s2 = section(2);
        // Section 1 offers 3 x 2 = 6 points and section 2 offers 3 x 1 = 3. These are the bank
        // scores, 6 for the section and 9 for the test, that the first attempt must store.
        for (int q = 1; q <= 3; ++q) {
            addQuestion(test, s1, q, 2);
            addQuestion(test, s2, q, 1);
        }
    }
    class Stepping : public vb::Clock {
    public:
        explicit Stepping(QDateTime t) : m_t(std::move(t)) {}
        // now() is const in the base class, so the moving time has to be mutable. Two readings are
        // never equal, which means a moment read later is strictly later.
        QDateTime now() const override { return m_t = m_t.addSecs(1); }

    private:
        mutable QDateTime m_t;
    };
    int32_t section(int num, const QString& extra = QString())
    {
        // %1 stands twice in the text and one arg call fills both, so section 2 is also named S2.
        db().RunSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, pass_fail_percent) values (%1, %2, 'S%1', '0')")
                        .arg(num)
                        .arg(test));
        const int32_t id = lastId(QStringLiteral("sections"), QStringLiteral("section_id"));
        if (!extra.isEmpty())
            db().RunSQL(QStringLiteral("update sections set %1 where section_id = %2").arg(extra).arg(id));
        return id;
    }
    // Logs in and takes the test; the attempt starts at once (no pages).
    void take(const QStringList& then = {})
    {
        // The replies are queued before chooseTest, because the messages appear while that call is
        // running. The confirmation comes first, then the texts in then, in order. A failed
        // assertion here leaves only this helper, which is why the callers check questionsShown
        // themselves.
        type(QStringLiteral("kim"), QStringLiteral("pw"));
        login().executeOK_Click();
        ASSERT_TRUE(mainWin().isVisible());
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test Cells?"));
        for (const QString& t : then)
            prompts().answer(vb::vbOK, t);
        mainWin().chooseTest();
    }
    bool questionsShown() { return rizode::Forms().QuestionsForm()->isVisible(); }
    // The taker leaves: the windows go back to the log-in (the summary would do this).
    void leave(bool finished)
    {
        // Stands in for the real end of an attempt. True marks the row as properly left and
        // finished, so the next take is a retake; false leaves it interrupted, to be resumed.
        // There is no WHERE clause, so all attempts stored so far are changed, and su_attempts
        // goes up by one in each.
        db().RunSQL(QStringLiteral("update summary set su_exit_ok = %1, su_finished = %1, su_attempts = su_attempts + 1").arg(b(finished)));
        rizode::Forms().QuestionsForm()->hide();
        rizode::Forms().SummaryForm()->hide();
        mainWin().TearDownForm();
    }
    // An id of 0 counts the rows of all attempts together.
    int details(int32_t su = 0)
    {
        return count(QStringLiteral("detail"), su ? QStringLiteral("su_id = %1").arg(su) : QString());
    }
    // de_id holds the question's number within its section, so the section id is needed to find
    // one answer.
    QString answerOf(int32_t su, int32_t sec, int q)
    {
        return vl().SelectSingletonField(QStringLiteral("de_answerrtf"), QStringLiteral("detail"),
                                         QStringLiteral("su_id = %1 and section_id = %2 and de_id = %3").arg(su).arg(sec).arg(q))
            .toString();
    }
    // The newest attempt, which is the first one only until a retake adds another row.
    int32_t su() { return lastId(QStringLiteral("summary"), QStringLiteral("su_id")); }

    QDateTime start;
    int32_t cls = 0, me = 0, test = 0, s1 = 0, s2 = 0;
};

// All rows are written at the start: one for the attempt, one for each section and one for each
// question, before anything is answered.
TEST_P(AttemptStart, FirstAttemptWritesItsRowsAndShowsTheQuestions)
{
    take();
    ASSERT_TRUE(questionsShown());
    EXPECT_FALSE(mainWin().isVisible());
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
    const int32_t id = su();
    EXPECT_EQ(rizode::Session().suID, id);
    RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select su_attempts, su_q_bank, su_q_bank_score, su_exit_ok, su_finished, su_current_section, su_test_center from summary"), 0, 1, 1);
    EXPECT_EQ(rs->value(0).toInt(), 0);
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral(" order by section_num"));
    EXPECT_DOUBLE_EQ(rs->value(2).toDouble(), 9);
    EXPECT_FALSE(rs->value(3).toBool());
    EXPECT_FALSE(rs->value(4).toBool());
    EXPECT_EQ(rs->value(5).toInt(), 1);
    EXPECT_EQ(rs->value(6).toString(), QStringLiteral("DESK-7"));
    rs->Close();
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_id = %1").arg(id)), 2);
    // Only the section being opened has a current question. The second keeps null until it is
    // reached, which is distinct from the 0 of a closed section.
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_s_current_question = 1 and section_id = %1").arg(s1)), 1);
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_s_current_question is null and section_id = %1").arg(s2)), 1);
    EXPECT_DOUBLE_EQ(vl().SelectSingletonField(QStringLiteral("su_s_q_bank_score"), QStringLiteral("summary_section"),
                                                QStringLiteral("section_id = %1").arg(s1)).toDouble(), 6);
    EXPECT_EQ(details(id), 6);
    // Order 3 occurs once in each section, so the numbering starts again with every section.
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("de_question_order = 3")), 2);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 230")), 1);
    EXPECT_EQ(rizode::AttemptLists().count(1), 3);
    EXPECT_EQ(rizode::Forms().QuestionsForm()->windowTitle(), QStringLiteral("Test: Cells"));
}

// An attempt left without a proper exit goes on in its own row: the same id, the stored question 2
// as the current one, and the saved answer loaded with status "Answered". It is logged as type
// 231, where a first attempt is logged as 230.
TEST_P(AttemptStart, InterruptedAttemptResumesItsRow)
{
    take();
    const int32_t id = su();
    db().RunSQL(QStringLiteral("update detail set de_answerrtf = '1' where de_id = 2 and section_id = %1").arg(s1));
    db().RunSQL(QStringLiteral("update summary_section set su_s_current_question = 2, su_s_timeused = 30 where section_id = %1").arg(s1));
    leave(false);
    take();
    ASSERT_TRUE(questionsShown());
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
    EXPECT_EQ(rizode::Session().suID, id);
    EXPECT_EQ(rizode::Session().currQuestion, 2);
    EXPECT_EQ(answerOf(id, s1, 2), QStringLiteral("1"));
    EXPECT_EQ(rizode::AttemptLists().item(1, 2).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 231")), 1);
}

// Mode 0 carries the old answers into the retake, and modes 1 and 2 drop them. MultipleScores
// decides separately whether the retake reuses the row or adds a second one, so mode 0 with it
// copies the answer into a new attempt.
TEST_P(AttemptStart, RetakeModesWithAndWithoutMultipleScores)
{
    struct Case {
        int mode;
        bool multiple;
        bool keepsAnswer;
        int summaries;
    } cases[] = {{0, false, true, 1}, {1, false, false, 1}, {2, false, false, 1}, {0, true, true, 2}, {1, true, false, 2}};
    for (const Case& c : cases) {
        // The trace number shows the case: 11 is mode 1 with multiple scores, 20 is mode 2
        // without.
        SCOPED_TRACE(c.mode * 10 + c.multiple);
        // The three tables are emptied in each round so that the counts start from nothing and the
        // first take is a first attempt again.
        db().RunSQL(QStringLiteral("delete from summary"));
        db().RunSQL(QStringLiteral("delete from summary_section"));
        db().RunSQL(QStringLiteral("delete from detail"));
        db().RunSQL(QStringLiteral("update tests set tst_at_beginning = %1, tst_multiplescores = %2 where tst_id = %3").arg(c.mode).arg(b(c.multiple)).arg(test));
        take();
        ASSERT_TRUE(questionsShown());
        const int32_t first = su();
        db().RunSQL(QStringLiteral("update detail set de_answerrtf = '1' where de_id = 1 and section_id = %1").arg(s1));
        leave(true);
        take();
        ASSERT_TRUE(questionsShown());
        EXPECT_EQ(count(QStringLiteral("summary")), c.summaries);
        const int32_t now = rizode::Session().suID;
        EXPECT_EQ(now == first, !c.multiple);
        // Both sides are booleans, so a case fails when an answer that should be dropped survives
        // as well as when one that should be kept is lost.
        EXPECT_EQ(answerOf(now, s1, 1) == QStringLiteral("1"), c.keepsAnswer);
        EXPECT_EQ(details(now), 6);
        // The restart clears the end of the old attempt.
        if (!c.multiple) {
            EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("su_finished = ") + b(false) + QStringLiteral(" and su_dateended is null")), 1);
        } else {
            EXPECT_EQ(details(first), 6);   // the old attempt keeps its rows
        }
        // The log is not emptied between rounds, so the number grows and only a minimum can be
        // checked.
        EXPECT_GE(count(QStringLiteral("logs"), QStringLiteral("log_type = 232")), 1);
        leave(true);
        // The enrolment is replaced by a new one, so the next round does not start from what this
        // round's attempts did to it.
        db().RunSQL(QStringLiteral("delete from takers_tests"));
        enrol(me, cls, test, start.addDays(-1));
    }
}

// The section's stored filter is replaced by a text that is not a filter. The retake has to stop
// with the message, return to the log-in and release the taker's lock. The six detail rows must
// still be there, which shows that the text was not run as a statement.
TEST_P(AttemptStart, AnInvalidStoredFilterStopsTheRetake)
{
    take();
    db().RunSQL(QStringLiteral("update summary_section set su_s_q_bank = '; drop table detail' where section_id = %1").arg(s1));
    leave(true);
    take({QStringLiteral("An error has occurred while processing the Test Question Bank.")});
    EXPECT_FALSE(questionsShown());
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)), 0);
    EXPECT_EQ(details(), 6);
}

TEST_P(AttemptStart, TakeOptionOneWritesNothing)
{
    db().RunSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take) values (1, ") + b(true) + QStringLiteral(", '0', '1')"));
    // The session is closed and started again after the tst_st row is inserted, so that this
    // start-up finds the stand-alone options.
    rizode::Session().ReleaseForms();
    ASSERT_TRUE(rizode::Session().StartUp());
    // Any dialog that opens is answered with 0 at once, so the test does not wait for a user.
    onDialog = [](QDialog&) { return 0; };
    type(QStringLiteral("kim"), QStringLiteral("pw"));
    // Stand-alone log-in option 0 goes to the stand-alone menu; the test list is opened from there.
    login().executeOK_Click();
    ASSERT_NE(rizode::StandAloneForm(), nullptr);
    // The menu is removed without being used. What choosing the test list there would need is then
    // done by hand: locking the taker and setting the session's taker id, before the tests are
    // shown.
    delete rizode::StandAloneForm();
    rizode::Session().curLock()->LockUser(me);
    rizode::Session().setUserTAID(me);
    mainWin().ShowTests();
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test Cells?"));
    mainWin().chooseTest();
    ASSERT_TRUE(questionsShown());
    // The session still has an attempt id to work with, although no summary row stands behind it.
    EXPECT_EQ(rizode::Session().suID, 1);
    EXPECT_EQ(count(QStringLiteral("summary")), 0);
    EXPECT_EQ(count(QStringLiteral("summary_section")), 0);
    EXPECT_EQ(details(), 0);
}

// With a limit of 0 no time is left at the very first check, so the summary opens instead of the
// questions. The attempt's row is written all the same.
TEST_P(AttemptStart, AUsedUpTimedSectionOpensTheSummary)
{
    db().RunSQL(QStringLiteral("update sections set section_timed = %1, section_timelimit = 0 where section_id = %2").arg(b(true)).arg(s1));
    take();
    EXPECT_FALSE(questionsShown());
    EXPECT_TRUE(rizode::Forms().SummaryForm()->isVisible());
    EXPECT_TRUE(rizode::Forms().SummaryForm()->findChild<QPushButton*>(QStringLiteral("btnSectionExpiredOK"))->isVisible());
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
}

// A current question of 0 means that the section is closed. Resuming must not open it again, so
// the summary appears, this time without the button for an expired section.
TEST_P(AttemptStart, AClosedSectionOfAnInterruptedAttemptOpensTheSummary)
{
    take();
    // The stored attempt had closed its first section.
    db().RunSQL(QStringLiteral("update summary_section set su_s_current_question = 0 where section_id = %1").arg(s1));
    leave(false);
    take();
    EXPECT_FALSE(questionsShown());
    EXPECT_TRUE(rizode::Forms().SummaryForm()->isVisible());
    EXPECT_FALSE(rizode::Forms().SummaryForm()->findChild<QPushButton*>(QStringLiteral("btnSectionExpiredOK"))->isVisible());
    EXPECT_EQ(rizode::Session().currQuestion, 1);
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
}

// The added third section is empty, and the attempt is refused before any summary row is written,
// even though the first two sections have questions.
TEST_P(AttemptStart, ASectionWithoutQuestionsGoesBackToTheLogIn)
{
    section(3);
    take({QStringLiteral("There are no questions in this section. Contact your instructor, and report this message.")});
    EXPECT_FALSE(questionsShown());
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(count(QStringLiteral("summary")), 0);
}

// With a bank of '1,2' section 1 gives two of its three questions, so there are 2 + 3 = 5 detail
// rows. The choice is stored as a filter in su_s_q_bank.
TEST_P(AttemptStart, ABankSectionDrawsAndARetakeKeepsTheDraw)
{
    db().RunSQL(QStringLiteral("update sections set section_bank = '1,2' where section_id = %1").arg(s1));
    take();
    ASSERT_TRUE(questionsShown());
    ASSERT_EQ(rizode::AttemptLists().count(1), 2);
    EXPECT_EQ(rizode::AttemptLists().count(2), 3);
    // Sorted, so that the comparison is about which questions were chosen and not about their
    // order.
    auto numbers = [] {
        QList<int> n;
        for (const rizode::AttemptQuestion& q : rizode::AttemptLists().list(1))
            n << q.wholeNumber(rizode::AttemptQuestion::questionNumber);
        std::sort(n.begin(), n.end());
        return n;
    };
    const QList<int> drawn = numbers();
    const QString stored = vl().SelectSingletonField(QStringLiteral("su_s_q_bank"), QStringLiteral("summary_section"),
                                                     QStringLiteral("section_id = %1").arg(s1)).toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("q_number IN"))) << stored.toStdString();
    EXPECT_EQ(details(), 5);
    leave(true);
    take();
    ASSERT_TRUE(questionsShown());
    EXPECT_EQ(numbers(), drawn);   // retake mode 0: the same questions
}

INSTANTIATE_TEST_SUITE_P(Engines, AttemptStart, VTS_ALL_DB_ENGINES);

} // namespace
