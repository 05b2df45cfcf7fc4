// The end of a section and of an attempt on every engine: every column of both
// rows, the pass boundary, time across midnight, the survey link, the statement
// that stands in for a failed recordset step under a decimal-comma locale, a
// missing section row inserted, a missing attempt row reported, take option 1,
// and whether the attempt still has work left.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/modAttemptEnd.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/common/ModelFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestEnv.h"

#include <QLocale>
#include <csignal>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace {

using Q = rizode::AttemptQuestion;
using rizode::AttemptRow;
using vts::test::prompts;

// The attempt started at 23:58:00; the section's clock at 23:59:00 with 40 s used before.
const QDateTime kStart(QDate(2026, 6, 1), QTime(23, 58, 0));

// Two sections of two questions each, worth 1.5 points a question, on an attempt that already has
// its rows in the database. A test answers questions in memory, calls the code that ends a section
// or the attempt, then reads the columns back through sec() and su(). The attempt uses su_id 50
// and its sections have ids 3 and 4.
class AttemptEnd : public vts::test::ModelDbTest {
protected:
    void SetUp() override
    {
        ModelDbTest::SetUp();
        // A skipped or failed base set-up leaves nothing to insert into, and returning from the
        // base alone would not stop this method.
        if (IsSkipped() || HasFatalFailure())
            return;
        now = kStart.addSecs(270);   // 00:02:30 the next day
        // The row starts open, with su_exit_ok false and su_current_section 2, so both a completed
        // write and a write that did not happen can be told from these columns.
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_timeused, su_exit_ok, su_current_section) VALUES (50, 1, 7, 2, 0, %1, 2)")
                .arg(b(false)));
        // Row 40 belongs to test 9 of the same taker. It serves as the earlier attempt that a
        // survey is linked to.
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_survey) VALUES (40, 9, 7, 2, 0)"));
        // Current question 2 stands for an open section; ending a section sets it to 0.
        for (int id : {3, 4})
            sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, su_s_timeused, su_s_current_question) VALUES (50, %1, 0, 2)").arg(id));
        // Sections are numbered from 1, so element 0 is left unused and three elements hold two
        // sections.
        sections.resize(3);
        sections[1].ID = 3;
        sections[2].ID = 4;
        for (int s = 1; s <= 2; ++s) {
            sections[size_t(s)].timeStart = kStart.addSecs(60);
            sections[size_t(s)].TimeUsed = 40;
            sections[size_t(s)].PassFailPercent = 50;
            // The list of question numbers is plain text here. The tests check that it is stored
            // unchanged in su_s_q_bank.
            sections[size_t(s)].LastBank = QStringLiteral("AND vl_questions.q_number IN ( 1,2,-1) ");
            sections[size_t(s)].LastBankScore = 2.345;
            lists.ensureSection(s);
            for (int q = 1; q <= 2; ++q) {
                Q r;
                r.setField(Q::questionType, QStringLiteral("Multiple Choice"));
                r.setNumber(Q::points, 1.5);
                r.setField(Q::correctAnswer, QStringLiteral("1"));
                r.setNumber(Q::answerCount, 4);
                r.setNumber(Q::questionNumber, q);
                r.setNumber(Q::sectionId, sections[size_t(s)].ID);
                r.setField(Q::answerOrder, QStringLiteral("0123456789"));
                lists.add(s, r);
            }
        }
        // Together with the 270 s since kStart this makes 370 s in su_timeused.
        test.TimeUsed = 100;
        test.Attempts = 2;
        test.BankMethod = QStringLiteral("Bank 'A'");
        test.bankScore = 7.125f;
        test.lIDofTest = 0;
        test.ProctorID = 12;
        test.PassFailPercent = 50;
        test.ID = 1;
    }
    // The probe, the default locale and the clock are shared by the whole process, so each must be
    // put back or it would leak into the next test. This runs after a failed assertion too.
    void TearDown() override
    {
        rizode::attemptEndProbe() = nullptr;
        QLocale::setDefault(QLocale::c());
        vb::setClock(nullptr);
        ModelDbTest::TearDown();
    }
    // The correct answer is "1", so "2" is a wrong one. The fraction is set by hand to match, and
    // status has to be "Answered" for the question not to count as work left.
    void answer(int s, int i, bool right)
    {
        Q& r = lists.item(s, i);
        r.setField(Q::takerAnswer, right ? QStringLiteral("1") : QStringLiteral("2"));
        r.setField(Q::status, QStringLiteral("Answered"));
        r.setFraction(right ? 1 : 0);
    }
    // Gathers the fixture's state for one call. The totals that the calls compute show up in this
    // fixture's test and sections afterwards, although the returned object itself is temporary.
    // The global clock is fixed to the same moment as a.now, so either source of the time gives
    // the same result.
    rizode::AttemptEnd end(int section)
    {
        vb::setClock(std::make_shared<vts::test::FixedClock>(now));
        rizode::AttemptEnd a{*vldb, lists, boxes, test, sections};
        a.currSection = section;
        a.totSections = 2;
        a.suID = 50;
        a.timeStart = kStart;
        a.computerName = QStringLiteral("DESK-7");
        a.now = now;
        return a;
    }
    QVariant sec(const char* column, int id = 3)
    {
        return field(QString::fromLatin1(column), QStringLiteral("summary_section"), QStringLiteral("su_id = 50 AND section_id = %1").arg(id));
    }
    QVariant su(const char* column, int id = 50)
    {
        return field(QString::fromLatin1(column), QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(id));
    }
    // Makes the recordset step raise error 3021, so the values have to be written by the statement
    // instead. The probe stays installed until TearDown, and so affects all later writes in the
    // same test.
    void failRecordsetStep()
    {
        rizode::attemptEndProbe() = [](const char* point) {
            if (QByteArray(point) == "recordset")
                vb::RaiseRuntime(3021);
        };
    }

    // Declared before boxes, which is initialised from these two models.
    rtf::RichTextModel box1, box2;
    rizode::WorkBoxes boxes{box1, box2};
    rizode::AttemptQuestionLists lists;
    VLTest test;
    std::vector<VLSection> sections;
    QDateTime now;
};

// One right answer out of two gives 1.5 of 3 points, or 50 percent, for the section. The test's
// own totals are worked out in the same call over both sections: 1.5 of 6 points, or 25 percent.
TEST_P(AttemptEnd, SectionRowEveryColumnAcrossMidnightAndTheTotals)
{
    answer(1, 1, true);
    answer(1, 2, false);
    rizode::recordSectionEnd(end(1));
    EXPECT_DOUBLE_EQ(sec("su_s_lastscore").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(sec("su_s_objective_score").toDouble(), 1.5);
    EXPECT_EQ(sec("su_s_q_bank").toString(), sections[1].LastBank);
    EXPECT_DOUBLE_EQ(sec("su_s_q_bank_score").toDouble(), 2.34);   // half to even
    EXPECT_EQ(sec("su_s_dateended").toDateTime(), now);
    EXPECT_EQ(sec("su_s_timeused").toInt(), 40 + 210);              // from 23:59:00 to 00:02:30
    EXPECT_TRUE(vb::CBool(sec("su_s_passed")));                     // 50% against 50%: passed
    EXPECT_EQ(sec("su_s_current_question").toInt(), 0);
    EXPECT_EQ(sec("su_s_current_question", 4).toInt(), 2);           // the other section untouched
    EXPECT_DOUBLE_EQ(sections[1].LastScore, 1.5);
    EXPECT_DOUBLE_EQ(sections[1].total, 3);
    EXPECT_DOUBLE_EQ(sections[1].percent, 50);
    // The test totals count both sections, the second unanswered.
    EXPECT_FLOAT_EQ(test.score, 1.5f);
    EXPECT_FLOAT_EQ(test.total, 6.f);
    EXPECT_FLOAT_EQ(test.percent, 25.f);
}

// The percentage is compared with the mark inclusively: 50 passes at 50 but fails at 50.01, and a
// mark of 0 is passed. Each round ends the same section again, so the row must take the new result
// over the old one.
TEST_P(AttemptEnd, PassBoundaryOfTheSection)
{
    struct Case {
        double passMark;
        bool passed;
    };
    for (const Case c : {Case{50, true}, Case{50.01, false}, Case{0, true}}) {
        sections[1].PassFailPercent = c.passMark;
        answer(1, 1, true);
        answer(1, 2, false);
        rizode::recordSectionEnd(end(1));
        EXPECT_EQ(vb::CBool(sec("su_s_passed")), c.passed) << c.passMark;
    }
}

// Under this locale a number formatted for the user reads 2,34, and inside a statement that comma
// would separate two values. The scores must therefore reach the statement with a point. The
// apostrophes in "it's" and "Bank 'A'" check in the same way that quotes within a text survive.
TEST_P(AttemptEnd, TheStatementStandsInForAFailedRecordsetStepUnderADecimalComma)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    failRecordsetStep();
    sections[1].LastBank = QStringLiteral("it's");
    answer(1, 1, true);
    answer(1, 2, true);
    rizode::recordSectionEnd(end(1));
    EXPECT_DOUBLE_EQ(sec("su_s_lastscore").toDouble(), 3);
    EXPECT_DOUBLE_EQ(sec("su_s_q_bank_score").toDouble(), 2.34);
    EXPECT_EQ(sec("su_s_q_bank").toString(), QStringLiteral("it's"));
    EXPECT_EQ(sec("su_s_dateended").toDateTime(), now);
    EXPECT_EQ(sec("su_s_timeused").toInt(), 250);
    EXPECT_TRUE(vb::CBool(sec("su_s_passed")));
    EXPECT_EQ(sec("su_s_current_question").toInt(), 0);

    // 4.5 matches two right answers in the first section and one in the second. It is set by hand
    // because section 2 is not ended here, and writeAttemptEnd stores the score it finds in the
    // test.
    answer(2, 1, true);
    test.score = 4.5f;
    test.bankScore = 7.125f;
    EXPECT_EQ(rizode::writeAttemptEnd(end(2), true), AttemptRow::Written);
    EXPECT_DOUBLE_EQ(su("su_lastscore").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(su("su_q_bank_score").toDouble(), 7.12);
    EXPECT_EQ(su("su_q_bank").toString(), QStringLiteral("Bank 'A'"));
    EXPECT_EQ(su("su_test_center").toString(), QStringLiteral("DESK-7"));
    // The attempt's time runs from kStart, not from the section's later start at 23:59:00.
    EXPECT_EQ(su("su_timeused").toInt(), 100 + 270);
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    EXPECT_TRUE(vb::CBool(su("su_finished")));
    EXPECT_EQ(su("su_current_section").toInt(), 0);
}

// With no row to update, ending the section creates one. section_order then has to be filled in as
// well, and takes the section's place in the attempt, 2, rather than its id, 4.
TEST_P(AttemptEnd, AMissingSectionRowIsInsertedWithTheSameValues)
{
    sql(QStringLiteral("DELETE FROM summary_section WHERE section_id = 4"));
    answer(2, 1, true);
    rizode::recordSectionEnd(end(2));
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_id = 50 AND section_id = 4")), 1);
    EXPECT_DOUBLE_EQ(sec("su_s_lastscore", 4).toDouble(), 1.5);
    EXPECT_EQ(sec("su_s_timeused", 4).toInt(), 250);
    EXPECT_EQ(sec("su_s_dateended", 4).toDateTime(), now);
    EXPECT_TRUE(vb::CBool(sec("su_s_passed", 4)));
    EXPECT_EQ(sec("section_order", 4).toInt(), 2);
}

// The second argument decides su_finished alone: with false the attempt still gets su_exit_ok and
// an end date.
TEST_P(AttemptEnd, AttemptRowEveryColumnAndThePassRule)
{
    // The totals are set by hand, as no section is ended first to compute them.
    test.score = 3;
    test.total = 6;
    test.percent = 50;
    test.bankScore = 3;
    EXPECT_EQ(rizode::writeAttemptEnd(end(2), false), AttemptRow::Written);
    // The test carries 2 earlier attempts, and this end counts as the third.
    EXPECT_EQ(su("su_attempts").toInt(), 3);
    EXPECT_DOUBLE_EQ(su("su_lastscore").toDouble(), 3);
    EXPECT_DOUBLE_EQ(su("su_objective_score").toDouble(), 3);
    EXPECT_EQ(su("su_test_center").toString(), QStringLiteral("DESK-7"));
    EXPECT_EQ(su("su_q_bank").toString(), QStringLiteral("Bank 'A'"));
    EXPECT_DOUBLE_EQ(su("su_q_bank_score").toDouble(), 3);
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    EXPECT_FALSE(vb::CBool(su("su_finished")));
    EXPECT_EQ(su("su_dateended").toDateTime(), now);
    EXPECT_EQ(su("su_survey").toInt(), 0);
    EXPECT_EQ(su("su_timeused").toInt(), 370);
    EXPECT_EQ(su("su_current_section").toInt(), 0);
    // The stored result is checked against the test's own rule instead of a fixed value, so the
    // two cannot drift apart.
    EXPECT_EQ(vb::CBool(su("su_passed")), test.isTestPassed_Compute(*vldb, 50));
    EXPECT_EQ(su("su_proctor_id").toInt(), 12);
}

TEST_P(AttemptEnd, ASurveyThatFollowsATestLinksBothRows)
{
    test.bIsSurvey = true;
    test.lSUIDofTest = 40;   // the test attempt this survey follows
    test.lIDofTest = 9;
    for (bool fail : {false, true}) {
        // Clears both rows, so that the second round, which goes through the statement, cannot
        // pass on links left by the first.
        sql(QStringLiteral("UPDATE summary SET su_survey = 0"));
        if (fail)
            failRecordsetStep();
        EXPECT_EQ(rizode::writeAttemptEnd(end(2), true), AttemptRow::Written);
        EXPECT_EQ(su("su_survey").toInt(), 9);        // the survey's row: the test's id
        EXPECT_EQ(su("su_survey", 40).toInt(), 50);   // the test's row: the survey attempt
    }
}

// Unlike a section row, a lost attempt row is not recreated. The user is told, the caller gets
// Missing, and row 40 must not be linked to an attempt that does not exist.
TEST_P(AttemptEnd, AMissingAttemptRowIsReportedAndNothingWritten)
{
    sql(QStringLiteral("DELETE FROM summary WHERE su_id = 50"));
    test.bIsSurvey = true;
    test.lSUIDofTest = 40;
    prompts().answer(vb::vbOK, QStringLiteral("summary row is missing"));
    EXPECT_EQ(rizode::writeAttemptEnd(end(2), true), AttemptRow::Missing);
    // Nothing pending means the expected message was really shown and answered.
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("su_id = 50")), 0);
    EXPECT_EQ(su("su_survey", 40).toInt(), 0);   // the link went with the row
}

// Take option 1 keeps the attempt out of the database, while the scores are still worked out in
// memory. The rows must therefore hold their starting values, with question 2 and section 2
// current and no end dates.
TEST_P(AttemptEnd, TakeOptionOneWritesNothing)
{
    answer(1, 1, true);
    rizode::AttemptEnd a = end(1);
    a.takeOption = 1;
    rizode::recordSectionEnd(a);
    EXPECT_EQ(rizode::writeAttemptEnd(a, true), AttemptRow::NotWritten);
    EXPECT_EQ(sec("su_s_current_question").toInt(), 2);
    EXPECT_TRUE(sec("su_s_dateended").isNull());
    EXPECT_TRUE(su("su_dateended").isNull());
    // The totals are still kept for the results.
    EXPECT_DOUBLE_EQ(sections[1].LastScore, 1.5);
    EXPECT_FLOAT_EQ(test.score, 1.5f);
    // The last argument is the take option. With 1 the resume point is left alone as well, so the
    // section stays 2.
    rizode::writeResumePoint(*vldb, 50, 1, false, 1);
    EXPECT_EQ(su("su_current_section").toInt(), 2);
}

// Writing the resume point stores the section and sets su_exit_ok back to false, which marks the
// attempt as open. With the fourth argument true nothing is written.
TEST_P(AttemptEnd, ResumePointWhileTheTestIsOpen)
{
    rizode::writeResumePoint(*vldb, 50, 1, true, 0);
    EXPECT_EQ(su("su_current_section").toInt(), 2);   // closed: nothing
    // Set to true first, so the false read below can come only from writeResumePoint.
    sql(QStringLiteral("UPDATE summary SET su_exit_ok = %1").arg(b(true)));
    rizode::writeResumePoint(*vldb, 50, 1, false, 0);
    EXPECT_EQ(su("su_current_section").toInt(), 1);
    EXPECT_FALSE(vb::CBool(su("su_exit_ok")));
    rizode::writeResumePoint(*vldb, 77, 1, false, 0);   // no row: skipped
}

// The second argument is the current section and the third the number of sections. With everything
// answered, section 1 of 2 still has work left because section 2 follows, while section 2 of 2 has
// none. One unanswered question is enough to change that, even in a section already passed.
TEST_P(AttemptEnd, WorkLeftLooksAtEverySection)
{
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 2; ++i)
            answer(s, i, true);
    EXPECT_TRUE(rizode::attemptIncomplete(lists, 1, 2));    // a later section
    EXPECT_FALSE(rizode::attemptIncomplete(lists, 2, 2));
    lists.item(1, 2).setField(Q::status, QStringLiteral("Not Answered"));
    EXPECT_TRUE(rizode::attemptIncomplete(lists, 2, 2));    // an omission in an earlier section
    EXPECT_TRUE(rizode::attemptIncomplete(lists, 1, 1));
}


// A process killed while it writes the end of a section or of the attempt leaves
// the row as it was before (the attempt resumes at its section) or whole.
TEST_P(AttemptEnd, AKillDuringAnEndLeavesTheRowBeforeOrWhole)
{
    struct Case {
        const char* point;   // where the child dies
        bool fallback;       // through the statement instead of the recordset
    };
    // Both ways of writing are killed at the commit point, each once for the section's end and
    // once for the attempt's, which makes four rounds.
    for (const Case c : {Case{"commit", false}, Case{"commit", true}}) {
        for (bool attempt : {false, true}) {
            SCOPED_TRACE(std::string(c.point) + (c.fallback ? " fallback" : "") + (attempt ? " attempt" : " section"));
            answer(1, 1, true);
            // The child has its own copy of memory, so the probe it installs and the totals it
            // computes never reach the parent. What the two share is the database, and that is
            // what the parent inspects.
            const pid_t child = fork();
            if (child == 0) {
                try {
                    // The child opens a connection of its own. Using the one inherited through
                    // fork would mix its traffic with the parent's on the same connection.
                    VLDatabase own(&params);
                    rizode::attemptEndProbe() = [&](const char* point) {
                        // In the fallback case the recordset step fails first, and the write then
                        // goes on through the statement until it meets the kill at the commit
                        // point.
                        if (c.fallback && QByteArray(point) == "recordset")
                            vb::RaiseRuntime(3021);
                        if (QByteArray(point) == c.point)
                            ::raise(SIGKILL);
                    };
                    rizode::AttemptEnd a = end(1);
                    // Takes the same lists, boxes, test and sections but the child's own database,
                    // so the remaining fields have to be set again.
                    rizode::AttemptEnd mine{own, a.lists, a.boxes, a.test, a.sections};
                    mine.currSection = 1;
                    mine.totSections = 2;
                    mine.suID = 50;
                    mine.timeStart = kStart;
                    mine.now = now;
                    if (attempt)
                        rizode::writeAttemptEnd(mine, true);
                    else
                        rizode::recordSectionEnd(mine);
                } catch (...) {
                }
                // Reached only if the child was not killed. _Exit leaves without running
                // destructors or exit handlers copied from the parent, and the plain exit code
                // makes the parent's WIFSIGNALED check fail.
                std::_Exit(3);
            }
            int status = 0;
            // The parent waits for the child to end before it reads the rows, so it cannot look at
            // them while the write is still going on.
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
            // Nothing of the killed end: the section still open, the attempt resumable.
            EXPECT_EQ(sec("su_s_current_question").toInt(), 2);
            EXPECT_TRUE(sec("su_s_dateended").isNull());
            EXPECT_FALSE(vb::CBool(su("su_exit_ok")));
            EXPECT_EQ(su("su_current_section").toInt(), 2);
            EXPECT_TRUE(su("su_dateended").isNull());
        }
    }
    // Not killed: the whole end.
    rizode::recordSectionEnd(end(1));
    EXPECT_EQ(rizode::writeAttemptEnd(end(1), true), AttemptRow::Written);
    EXPECT_EQ(sec("su_s_current_question").toInt(), 0);
    EXPECT_EQ(sec("su_s_dateended").toDateTime(), now);
    EXPECT_TRUE(vb::CBool(su("su_exit_ok")));
    EXPECT_EQ(su("su_current_section").toInt(), 0);
}

// Every TEST_P above runs once for each engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, AttemptEnd, VTS_ALL_DB_ENGINES);

} // namespace
