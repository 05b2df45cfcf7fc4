// Whether a taker may take a test now, and the state of the latest attempt and
// its sections, on every engine with a fixed clock.
#include "Rizode/modEligibility.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/FixedClock.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The results below are counted from June 10, noon. on() stays within the same month, so on(9, 13)
// lies 23 hours back.
const QDateTime kNow(QDate(2026, 6, 10), QTime(12, 0, 0));
QDateTime on(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 6, day), QTime(hour, minute)); }

// The defaults describe a finished, failed and properly closed first attempt. The cases fill this
// by position, and three of the members are bool, so a changed order could compile and silently
// alter them.
struct Attempt {
    QDateTime started;
    int attempts = 1;
    bool finished = true;
    bool passed = false;
    bool exitOK = true;
};

// Taker 7 and class 2 run through the helpers: enrolments and attempts are written for them, and
// open() asks about them.
class Eligibility : public vts::test::ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here.
        if (IsSkipped() || HasFatalFailure())
            return;
        vb::setClock(std::make_shared<vts::test::FixedClock>(kNow));
    }
    void TearDown() override
    {
        vb::setClock(nullptr);
        ModelDbTest::TearDown();
    }
    // A test open from June 1 to July 1 with the given rules.
    int32_t makeTest(const std::function<void(VLTest&)>& rules = {})
    {
        VLTest t;
        t.Name = QStringLiteral("Quiz");
        t.Created = on(1, 8);
        t.ActiveFrom = on(1, 0);
        t.ActiveTo = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
        t.RetakeOptions = 1;
        t.RetakeWhen = 2;
        // The caller's changes come after the defaults and before the row is written, so a case
        // names just the fields it is about.
        if (rules)
            rules(t);
        t.CommitToDB(*vldb);
        return t.ID;
    }
    // open() gets the enrolment as an argument, so a row is needed just where the date is written
    // back or read by attemptStatus.
    void enrol(int32_t testId, const QDateTime& when)
    {
        sql(QStringLiteral("INSERT INTO takers_tests (ta_id, cl_id, tst_id, enrolled) VALUES (7, 2, %1, %2)")
                .arg(testId)
                .arg(when.isValid() ? vldb->Database().EscapeDateDB(when) : QStringLiteral("NULL")));
    }
    // more and values extend the column and value lists, so each begins with a comma and both must
    // have the same number of entries. Ids start at 101 in each case, since the fixture object is
    // new. The last four values go in through one arg call, which does not search inserted text
    // for further place markers.
    int32_t addAttempt(int32_t testId, const Attempt& a, const QString& more = QString(), const QString& values = QString())
    {
        const int32_t id = ++m_nextAttempt;
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_datestarted, su_attempts, su_finished, su_passed, su_exit_ok%1) "
                           "VALUES (%2, %3, 7, 2, %4, %5, %6, %7, %8%9)")
                .arg(more)
                .arg(id)
                .arg(testId)
                .arg(vldb->Database().EscapeDateDB(a.started))
                .arg(a.attempts)
                .arg(b(a.finished), b(a.passed), b(a.exitOK), values));
        return id;
    }
    // The enrolment is passed by reference because re-eligibility can move it on.
    bool open(int32_t testId, QDateTime& enrolled) { return rizode::isTestOpenToTaker(*vldb, 7, 2, testId, enrolled); }
    // Takes temporaries such as on(2, 9); a moved date is lost with the copy.
    bool open(int32_t testId, const QDateTime& enrolledAt)
    {
        QDateTime e = enrolledAt;
        return open(testId, e);
    }
    QDateTime storedEnrolment(int32_t testId)
    {
        return field(QStringLiteral("enrolled"), QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1").arg(testId)).toDateTime();
    }

private:
    int32_t m_nextAttempt = 100;
};

TEST_P(Eligibility, ActiveWindowAndPrerequisites)
{
    EXPECT_TRUE(open(makeTest(), on(2, 9)));
    EXPECT_FALSE(open(makeTest([](VLTest& t) { t.ActiveFrom = on(11, 0); }), on(2, 9))) << "not open yet";
    EXPECT_FALSE(open(999, on(2, 9))) << "no such test";
    EXPECT_FALSE(open(makeTest(), on(11, 0))) << "an enrolment still to come";

    const int32_t first = makeTest();
    const int32_t second = makeTest([&](VLTest& t) {
        t.PreReqTestID = first;
        t.PreReqTestClassID = 2;
    });
    EXPECT_FALSE(open(second, on(2, 9))) << "the prerequisite was never taken";
    addAttempt(first, {on(3, 9), 1, true, false});
    EXPECT_FALSE(open(second, on(2, 9))) << "its latest attempt failed";
    addAttempt(first, {on(4, 9), 2, true, true});
    EXPECT_TRUE(open(second, on(2, 9)));
    EXPECT_TRUE(open(makeTest([](VLTest& t) { t.PreReqTestID = 5000; }), on(2, 9))) << "a prerequisite that no longer exists";
}

TEST_P(Eligibility, RetakeRulesSinceTheEnrolment)
{
    const int32_t once = makeTest([](VLTest& t) { t.RetakeOptions = 0; });
    addAttempt(once, {on(5, 10)});
    EXPECT_FALSE(open(once, on(2, 9)));
    EXPECT_TRUE(open(once, on(6, 9))) << "an attempt before the enrolment does not count";
    EXPECT_FALSE(open(once, on(5, 10))) << "an attempt started at the enrolment moment counts";

    // RetakeTimes counts retakes after the first attempt: at su_attempts 2 one of two is left, at
    // 3 none. The number stored in the row decides, not how many rows there are.
    const int32_t limited = makeTest([](VLTest& t) {
        t.RetakeOptions = 2;
        t.RetakeTimes = 2;
    });
    addAttempt(limited, {on(5, 10), 2});
    EXPECT_TRUE(open(limited, on(2, 9)));
    addAttempt(limited, {on(6, 10), 3});
    EXPECT_FALSE(open(limited, on(2, 9)));

    // RetakeWhen 0 bars after a finished attempt, 1 after an unfinished one and 3 after a pass; 2
    // lets an unfinished, passed attempt be followed by another.
    const struct {
        int when;
        bool finished, passed, open;
    } rules[] = {{0, true, false, false}, {0, false, false, true}, {1, false, false, false}, {1, true, false, true},
                 {2, false, true, true},  {3, true, true, false},  {3, true, false, true}};
    for (const auto& r : rules) {
        const int32_t t = makeTest([&](VLTest& v) { v.RetakeWhen = r.when; });
        addAttempt(t, {on(5, 10), 1, r.finished, r.passed});
        EXPECT_EQ(open(t, on(2, 9)), r.open) << "RetakeWhen " << r.when << " finished " << r.finished << " passed " << r.passed;
    }

    // An enrolment without a date counts every attempt.
    const int32_t undated = makeTest([](VLTest& t) { t.RetakeOptions = 0; });
    addAttempt(undated, {on(5, 10)});
    QDateTime none;
    EXPECT_FALSE(open(undated, none));
    EXPECT_EQ(rizode::isRetakeBarred(0, 3, true, true, VLTest()), false) << "no attempt";
    EXPECT_EQ(rizode::isRetakeBarred(5, 0, true, true, VLTest()), false) << "no attempts counted";
}

TEST_P(Eligibility, DeadlineAgainstActiveTo)
{
    auto deadline = [&](int days, const QDateTime& activeTo) {
        return makeTest([=](VLTest& t) {
            t.hasDeadline = true;
            t.deadlineDays = days;
            t.deadlineType = QStringLiteral("d");
            t.ActiveTo = activeTo;
        });
    };
    // Later than the longest deadline used, June 1 plus 30 days, so the deadline alone decides.
    const QDateTime farAway(QDate(2026, 8, 1), QTime(0, 0));
    EXPECT_FALSE(open(deadline(5, farAway), on(1, 9))) << "June 6 has passed";
    EXPECT_TRUE(open(deadline(30, farAway), on(1, 9)));
    // 30 days would reach July 1, but the earlier of the two dates counts and June 9 is over.
    EXPECT_FALSE(open(deadline(30, on(9, 0)), on(1, 9))) << "ActiveTo comes first";
    EXPECT_FALSE(open(deadline(9, farAway), on(1, 12))) << "at the deadline itself it has passed";
    EXPECT_TRUE(open(makeTest([](VLTest& t) { t.ActiveTo = on(9, 0); }), on(1, 9))) << "without a deadline ActiveTo plays no part";

    const int32_t hours = makeTest([](VLTest& t) {
        t.hasDeadline = true;
        t.deadlineDays = 2;
        t.deadlineType = QStringLiteral("h");
    });
    EXPECT_TRUE(open(hours, on(10, 10, 1)));
    EXPECT_FALSE(open(hours, on(10, 10)));
}

TEST_P(Eligibility, StaggeredWaitsAndNextMidnight)
{
    // One attempt picks the first entry, one day; counts beyond the list stay with the last.
    auto staggered = [&](bool midnight) {
        return makeTest([=](VLTest& t) {
            t.retakesStaggeredString = QStringLiteral("1,d;7,d");
            t.retakesNextMidnight = midnight;
        });
    };
    // After 3 attempts the last entry, 7 days, applies.
    int32_t t = staggered(false);
    addAttempt(t, {on(5, 10), 3});
    EXPECT_FALSE(open(t, on(1, 9)));
    t = staggered(false);
    addAttempt(t, {on(3, 11), 3});
    EXPECT_TRUE(open(t, on(1, 9))) << "June 10, 11:00";
    t = staggered(false);
    addAttempt(t, {on(9, 13), 1});
    EXPECT_FALSE(open(t, on(1, 9))) << "one day after the first attempt";
    t = staggered(true);
    addAttempt(t, {on(2, 23), 3});
    EXPECT_TRUE(open(t, on(1, 9))) << "from the following midnight: June 10, 00:00";
    t = staggered(true);
    // Counted from 01:00 the wait would end on June 10, 01:00 and the test would be open; counted
    // from midnight of June 4 it ends on June 11.
    addAttempt(t, {on(3, 1), 3});
    EXPECT_FALSE(open(t, on(1, 9))) << "June 11, 00:00";
    t = staggered(false);
    addAttempt(t, {on(9, 13), 1, true, false, false});
    EXPECT_TRUE(open(t, on(1, 9))) << "an attempt left unfinished waits for nothing";

    const int32_t midnight = makeTest([](VLTest& v) { v.retakesNextMidnight = true; });
    addAttempt(midnight, {on(10, 8)});
    EXPECT_FALSE(open(midnight, on(1, 9)));
    const int32_t yesterday = makeTest([](VLTest& v) { v.retakesNextMidnight = true; });
    addAttempt(yesterday, {on(9, 23, 59)});
    EXPECT_TRUE(open(yesterday, on(1, 9)));

    VLTest months;
    months.retakesStaggeredString = QStringLiteral("1,m");
    // A month is a calendar month, June 5 to July 5, and 4 attempts use the single entry. With no
    // attempts the start comes back unchanged.
    EXPECT_EQ(rizode::nextEligibleDate(on(5, 10), 4, true, months), QDateTime(QDate(2026, 7, 5), QTime(10, 0)));
    EXPECT_EQ(rizode::nextEligibleDate(on(5, 10), 0, true, months), on(5, 10));
}

TEST_P(Eligibility, ReEligibilityBeginsANewEnrolment)
{
    // RetakeOptions 0 bars any retake, so where the test opens after an attempt it is the new
    // enrolment period that opens it.
    auto reEligible = [&](int days, bool fromMidnight, bool passException, const QDateTime& activeTo) {
        return makeTest([=](VLTest& t) {
            t.RetakeOptions = 0;
            t.hasReEligibility = true;
            t.reEligibilityDays = days;
            t.reEligibilityType = QStringLiteral("d");
            t.bCountEligibilityDayAsMidnight = fromMidnight;
            t.hasReEligibilityPassException = passException;
            t.ActiveTo = activeTo;
        });
    };
    const QDateTime july(QDate(2026, 7, 1), QTime(0, 0));
    int32_t t = reEligible(3, false, false, july);
    enrol(t, on(2, 9));
    addAttempt(t, {on(5, 10)});
    QDateTime enrolled = on(2, 9);
    EXPECT_TRUE(open(t, enrolled));
    // June 5, 10:00 plus 3 days. The date comes back through the argument and is stored in the row
    // as well.
    EXPECT_EQ(enrolled, on(8, 10));
    EXPECT_EQ(storedEnrolment(t), on(8, 10));
    // The June 5 attempt now lies before the enrolment of June 8, so the second call neither bars
    // the taker nor moves the date again.
    EXPECT_TRUE(open(t, enrolled)) << "the old attempt no longer counts";
    EXPECT_EQ(storedEnrolment(t), on(8, 10));

    t = reEligible(3, true, false, july);
    enrol(t, on(2, 9));
    addAttempt(t, {on(5, 10)});
    enrolled = on(2, 9);
    EXPECT_TRUE(open(t, enrolled));
    // The time of day is dropped before the 3 days are added: June 5, 00:00 becomes June 8, 00:00.
    EXPECT_EQ(enrolled, on(8, 0)) << "counted from midnight";

    t = reEligible(7, false, false, july);
    enrol(t, on(2, 9));
    addAttempt(t, {on(5, 10)});
    enrolled = on(2, 9);
    EXPECT_FALSE(open(t, enrolled)) << "June 12 is still to come";
    EXPECT_EQ(storedEnrolment(t), on(12, 10)) << "the new period has begun all the same";

    t = reEligible(3, false, true, july);
    enrol(t, on(2, 9));
    addAttempt(t, {on(5, 10), 1, true, true});
    enrolled = on(2, 9);
    EXPECT_FALSE(open(t, enrolled)) << "a pass is the exception";
    EXPECT_EQ(storedEnrolment(t), on(2, 9));

    // ActiveTo equals the new date, June 8, 10:00, and the new date has to be strictly earlier, so
    // nothing is moved or stored.
    t = reEligible(3, false, false, on(8, 10));
    enrol(t, on(2, 9));
    addAttempt(t, {on(5, 10)});
    enrolled = on(2, 9);
    EXPECT_FALSE(open(t, enrolled)) << "the new date is not before ActiveTo";
    EXPECT_EQ(enrolled, on(2, 9));
    EXPECT_EQ(storedEnrolment(t), on(2, 9));

    t = reEligible(3, false, false, july);
    enrol(t, on(2, 9));
    enrolled = on(2, 9);
    EXPECT_TRUE(open(t, enrolled)) << "nothing taken yet";
    EXPECT_EQ(enrolled, on(2, 9));

    // A passed deadline opens again through re-eligibility only after an attempt.
    t = makeTest([](VLTest& v) {
        v.hasDeadline = true;
        v.deadlineDays = 3;
        v.deadlineType = QStringLiteral("d");
        v.hasReEligibility = true;
        v.reEligibilityDays = 2;
        v.reEligibilityType = QStringLiteral("d");
    });
    enrol(t, on(1, 9));
    enrolled = on(1, 9);
    // June 1 plus 3 days ended on June 4, and without an attempt there is no date from which to
    // count a new period.
    EXPECT_FALSE(open(t, enrolled));
    addAttempt(t, {on(3, 9)});
    EXPECT_FALSE(open(t, enrolled)) << "June 5 starts a period whose deadline, June 8, has passed";
    // June 3 plus 2 days: the refusal comes from the new period's deadline, yet the enrolment has
    // moved.
    EXPECT_EQ(enrolled, on(5, 9));
}

TEST_P(Eligibility, AttemptStatusOfTheLatestAttempt)
{
    // attemptStatus answers with a text and also writes suID and fields of t, so t carries state
    // from call to call.
    auto status = [&](VLTest& t, int32_t& suID) { return rizode::attemptStatus(*vldb, t, 7, suID); };
    VLTest t;
    t.InitFromDB(*vldb, makeTest([](VLTest& v) { v.RetakeOptions = 0; }));
    t.ClassID = 2;
    enrol(t.ID, on(2, 9));
    int32_t suID = 99;
    EXPECT_EQ(status(t, suID), QString());
    EXPECT_EQ(suID, 0);
    EXPECT_TRUE(t.TestComplete && t.ExitOK);
    EXPECT_EQ(t.last_section, 1);
    const int32_t first = addAttempt(t.ID, {on(2, 9)}, QStringLiteral(", su_q_bank, su_lastscore, su_q_bank_score"),
                                     QStringLiteral(", 'B', 3, 4"));
    EXPECT_EQ(status(t, suID), QStringLiteral("TakeOnce")) << "started at the enrolment moment";
    EXPECT_EQ(suID, first);
    EXPECT_EQ(t.Attempts, 1);
    EXPECT_FLOAT_EQ(t.percent, 75);

    // The rules are changed in t alone, not in the table, and the next status follows them.
    t.RetakeOptions = 2;
    t.RetakeTimes = 2;
    EXPECT_EQ(status(t, suID), QStringLiteral("B"));
    // Three attempts use up the two retakes. A missing bank score gives 0 percent instead of a
    // division.
    addAttempt(t.ID, {on(3, 9), 3}, QStringLiteral(", su_lastscore"), QStringLiteral(", 5"));
    EXPECT_EQ(status(t, suID), QStringLiteral("Exceeded"));
    EXPECT_FLOAT_EQ(t.percent, 0) << "no bank score";
    t.RetakeOptions = 1;
    EXPECT_EQ(status(t, suID), QString()) << "an empty bank text";

    // An interrupted attempt of a timed test resumes until its time is used up.
    t.IsTimed = true;
    // Of 600 allowed, 599 are used, so the attempt resumes in section 2 with its stored text; at
    // 600 the limit counts as reached.
    t.TimeLimit = 600;
    const int32_t open = addAttempt(t.ID, {on(4, 9), 3, false, false, false},
                                    QStringLiteral(", su_q_bank, su_timeused, su_current_section"), QStringLiteral(", ' ORDER BY q_number', 599, 2"));
    EXPECT_EQ(status(t, suID), QStringLiteral(" ORDER BY q_number"));
    EXPECT_EQ(suID, open);
    EXPECT_EQ(t.TimeUsed, 599);
    EXPECT_EQ(t.last_section, 2);
    EXPECT_FALSE(t.ExitOK);
    sql(QStringLiteral("UPDATE summary SET su_timeused = 600 WHERE su_id = %1").arg(open));
    EXPECT_EQ(status(t, suID), QStringLiteral("Time Exceeded"));
    // Closed properly, the used time no longer counts.
    sql(QStringLiteral("UPDATE summary SET su_exit_ok = %1 WHERE su_id = %2").arg(b(true)).arg(open));
    EXPECT_EQ(status(t, suID), QStringLiteral(" ORDER BY q_number")) << "a retake repeats the bank text";
    // The attempt was closed, so a retake begins with no time used and in section 1, although the
    // row still holds 600 and 2.
    EXPECT_EQ(t.TimeUsed, 0);
    EXPECT_EQ(t.last_section, 1);

    // Attempts before the enrolment are not the taker's latest.
    sql(QStringLiteral("UPDATE takers_tests SET enrolled = %1 WHERE tst_id = %2").arg(vldb->Database().EscapeDateDB(on(4, 10))).arg(t.ID));
    // The enrolment is now June 4, 10:00, an hour after the latest attempt began, so none of the
    // three attempts counts.
    EXPECT_EQ(status(t, suID), QString());
    EXPECT_EQ(suID, 0);
    EXPECT_EQ(t.Attempts, 0);
}

TEST_P(Eligibility, SectionAttemptState)
{
    VLTest t;
    // ExitOK false means the attempt was interrupted and its section state is to be resumed.
    t.ExitOK = false;
    VLSection s;
    EXPECT_EQ(rizode::sectionAttemptState(*vldb, 3, 50, s, t), QString());
    EXPECT_EQ(s.last_question, 1);
    EXPECT_EQ(s.TimeUsed, 0);
    sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank, su_s_q_bank_score, su_s_timeused, su_s_lastscore, su_s_current_question) "
                       "VALUES (50, 3, ' AND vl_questions.q_number IN ( 2,5,-1) ', 8, 75, 2, 4)"));
    // A bank score of 0 and a Null question number must lead to 0 percent and question 1.
    sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_q_bank_score) VALUES (50, 4, 0)"));
    EXPECT_EQ(rizode::sectionAttemptState(*vldb, 3, 50, s, t), QStringLiteral(" AND vl_questions.q_number IN ( 2,5,-1) "));
    EXPECT_EQ(s.TimeUsed, 75);
    EXPECT_DOUBLE_EQ(s.percent, 25);
    EXPECT_DOUBLE_EQ(s.LastBankScore, 8);
    EXPECT_EQ(s.last_question, 4);
    VLSection other;
    rizode::sectionAttemptState(*vldb, 4, 50, other, t);
    EXPECT_EQ(other.last_question, 1) << "a Null current question";
    EXPECT_DOUBLE_EQ(other.percent, 0);
    t.ExitOK = true;
    // After a proper exit the section starts anew: no filter is returned and time and position are
    // reset, while LastBank still holds the earlier draw.
    EXPECT_EQ(rizode::sectionAttemptState(*vldb, 3, 50, s, t), QString());
    EXPECT_EQ(s.TimeUsed, 0);
    EXPECT_EQ(s.last_question, 1);
    EXPECT_EQ(s.LastBank, QStringLiteral(" AND vl_questions.q_number IN ( 2,5,-1) "));
}

INSTANTIATE_TEST_SUITE_P(Engines, Eligibility, VTS_ALL_DB_ENGINES);

} // namespace
