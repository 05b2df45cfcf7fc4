// The test panel's database work: rescoring, removing a test from a class,
// enrolment, the score and essay rows, deleting attempts, on each engine.
#include "MainMenu/TestPanelModel.h"
#include "common/VLTaker.h"
#include "tests/MainMenu/ScoresFixture.h"

using namespace vts::test;
namespace M = TestPanelModel;

namespace {

// Checks the pure helpers, which need no database, so this is a plain TEST that runs once instead
// of once per engine.
TEST(TestPanelRules, AnswerScoresAndSortKeysAndScanAnswers)
{
    // The fields stand in the argument order of AnswerScore, with the expected result last;
    // swapping two of the bools would still compile and silently test something else.
    struct Case {
        double points, wrong;
        bool partial, omit;
        double percent;
        bool answered;
        double expected;
    };
    // Every case is worth 4 points with -1 for a wrong answer. Half credit without the partial
    // flag counts as wrong (-1), with it 4 x 0.5 = 2. An unanswered question costs -1 only when
    // omissions count as wrong, otherwise 0. In the last case the earned credit wins over the
    // omission: 4 x 0.25 = 1 although nothing was answered.
    const Case cases[] = {
        {4, -1, false, false, 1, true, 4},   {4, -1, false, false, 0, true, -1}, {4, -1, false, false, 0.5, true, -1},
        {4, -1, true, false, 0.5, true, 2},  {4, -1, false, true, 0, false, -1}, {4, -1, false, false, 0, false, 0},
        {4, -1, true, true, 0.25, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(M::AnswerScore(c.points, c.wrong, c.partial, c.omit, c.percent, c.answered), c.expected);
    // Keys are text, padded to eleven digits before the point and rounded to two after it, so
    // 12.346 ends in 12.35. A minus sign comes in front of the padding and makes the key one
    // character longer.
    EXPECT_EQ(M::SortKey(0), QStringLiteral("00000000000.00"));
    EXPECT_EQ(M::SortKey(12.346), QStringLiteral("00000000012.35"));
    EXPECT_EQ(M::SortKey(-1700000000), QStringLiteral("-01700000000.00"));
    // This is what the padding is for: as bare text "9.5" would sort after "10", while
    // "00000000009.50" comes before "00000000010.00".
    EXPECT_LT(M::SortKey(9.5), M::SortKey(10));
    // An empty answer is accepted, as are whole numbers separated by single commas. Spaces, signs,
    // letters and a comma at either end are refused.
    for (const char* ok : {"", "0", "12,14", "3,4,5"})
        EXPECT_TRUE(M::IsScanAnswer(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"12, 14", "1,", ",1", "1;rm -rf", "a", "1 2", "-1"})
        EXPECT_FALSE(M::IsScanAnswer(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(M::ScheduleUnitWord(QStringLiteral("m")), QStringLiteral("months"));
    EXPECT_EQ(M::ScheduleUnitWord(QStringLiteral("h")), QStringLiteral("hours"));
    // An unknown unit falls back to days instead of failing.
    EXPECT_EQ(M::ScheduleUnitWord(QStringLiteral("x")), QStringLiteral("days"));
    // A negative amount goes back in time and keeps the time of day: 20 March less 7 days is 13
    // March, still 17:00.
    EXPECT_EQ(M::AddSpan(QDateTime(QDate(2026, 3, 20), QTime(17, 0)), -7, QStringLiteral("d")), QDateTime(QDate(2026, 3, 13), QTime(17, 0)));
}

// Holds one test with two sections and one attempt whose stored scores agree with the original
// points. Each test changes points, filters or triggers first and then calls rescore(), so any
// changed score comes from the rescoring. The small readers below look only at the attempt in su.
class Rescoring : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        cl = addClass(QStringLiteral("ALG"));
        other = addClass(QStringLiteral("GEO"));
        // The pass mark is 50 percent; the pass and fail expectations depend on it.
        test = addTest(QStringLiteral("Unit 1"), cl, {{QStringLiteral("tst_passfailpercent"), QStringLiteral("50")}});
        // The test belongs to both classes, so that an attempt made in the second one can be
        // checked for rescoring too.
        link(test, other);
        s1 = addSection(test, 1, QStringLiteral("One"), QStringLiteral("50"));
        s2 = addSection(test, 2, QStringLiteral("Two"), QStringLiteral("50"));
        addQuestion(test, s1, {1, 2});
        // After number, points and type come the points for a wrong answer and the partial credit
        // flag, here 0 and true.
        addQuestion(test, s1, {2, 4, QStringLiteral("Multiple Choice"), 0, true});
        addQuestion(test, s1, {3, 5, QStringLiteral("Essay")});
        // Wrong costs -1 here, and the last flag makes an omitted answer count as wrong.
        addQuestion(test, s2, {1, 1, QStringLiteral("True/False"), -1, false, true});
        addQuestion(test, s2, {2, 3});
        taker = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
        // Section 1: q1 right (2), q2 half (2), essay graded 4; section 2: q1 omitted (0), q2 wrong (0).
        su = addAttempt(test, cl, taker, {{QStringLiteral("su_lastscore"), 8.0}, {QStringLiteral("su_objective_score"), 4.0}, {QStringLiteral("su_q_bank_score"), 15.0}});
        // The last argument is the stored question filter. Section one gets an empty string and
        // section two a Null, so both forms of "no filter" are covered.
        addAttemptSection(su, s1, 8, 4, 11, QStringLiteral(""));
        addAttemptSection(su, s2, 0, 0, 4, QVariant());
        addAnswer(su, s1, 1, 1, 2);
        addAnswer(su, s1, 2, 0.5, 2);
        // An essay has no percent to score from; its 4 is a grade given by hand, which rescoring
        // must carry over.
        addAnswer(su, s1, 3, 0, 4);
        // The null answer text is what makes this question omitted rather than wrong.
        addAnswer(su, s2, 1, 0, 0, QString());
        addAnswer(su, s2, 2, 0, 0);
    }
    // Runs the rescoring with a callback that counts its calls: exactly one is expected when it
    // succeeds, and none when it is declined or fails.
    bool rescore()
    {
        int logged = 0;
        const bool done = M::Rescore(*vldb, test, QStringLiteral("Unit 1"), [&] { ++logged; });
        EXPECT_EQ(logged, done ? 1 : 0);
        return done;
    }
    double de(int32_t section, int number)
    {
        return real(QStringLiteral("select de_score from detail where su_id = %1 and section_id = %2 and de_id = %3").arg(su).arg(section).arg(number));
    }
    double ss(const char* column, int32_t section)
    {
        return real(QStringLiteral("select %1 from summary_section where su_id = %2 and section_id = %3").arg(QLatin1String(column)).arg(su).arg(section));
    }
    double sm(const char* column) { return real(QStringLiteral("select %1 from summary where su_id = %2").arg(QLatin1String(column)).arg(su)); }
    int32_t cl = 0, other = 0, test = 0, s1 = 0, s2 = 0, taker = 0, su = 0;
};

// After doubling, section one is worth 4 + 8 + 5 = 17 and section two 2 + 6 = 8. The expectations
// then follow the new points from the answers up through the sections to the attempt and the test.
TEST_P(Rescoring, DoubledPointsKeepEssayPointsPartialCreditAndOmissions)
{
    // Only q_points changes. The -1 for a wrong answer stays as it was, which is why the omitted
    // question scores -1 and not -2.
    sql("update vl_questions set q_points = q_points * 2 where q_type <> 'Essay'");
    // Replies are queued in the order the dialogs appear: first the confirmation naming the test,
    // then the closing message about reviewing by hand.
    prompts().answer(vb::vbYes, QStringLiteral("Unit 1")).answer(vb::vbOK, QStringLiteral("manually review"));
    ASSERT_TRUE(rescore());
    EXPECT_DOUBLE_EQ(de(s1, 1), 4);
    EXPECT_DOUBLE_EQ(de(s1, 2), 4);     // partial: 8 x 0.5
    EXPECT_DOUBLE_EQ(de(s1, 3), 4);     // the essay keeps its grade
    EXPECT_DOUBLE_EQ(de(s2, 1), -1);    // omitted, counted wrong
    EXPECT_DOUBLE_EQ(de(s2, 2), 0);
    // Objective points leave the essay out, 4 + 4 = 8; the section's last score adds its grade, 8
    // + 4 = 12.
    EXPECT_DOUBLE_EQ(ss("su_s_objective_score", s1), 8);
    EXPECT_DOUBLE_EQ(ss("su_s_lastscore", s1), 12);
    EXPECT_DOUBLE_EQ(ss("su_s_q_bank_score", s1), 17);   // 4 + 8 + 5
    EXPECT_DOUBLE_EQ(ss("su_s_lastscore", s2), -1);
    EXPECT_DOUBLE_EQ(ss("su_s_q_bank_score", s2), 8);    // a Null filter is every question
    // Section scores are summed with their signs: 12 - 1 = 11 overall, and 8 - 1 = 7 for the
    // objective part.
    EXPECT_DOUBLE_EQ(sm("su_lastscore"), 11);
    EXPECT_DOUBLE_EQ(sm("su_objective_score"), 7);
    EXPECT_DOUBLE_EQ(sm("su_q_bank_score"), 25);
    // The totals kept on the test and on its sections are brought up to date as well, not just the
    // attempts.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select tst_total from tests where tst_id = %1").arg(test)), 25);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select section_total from sections where section_id = %1").arg(s2)), 8);
    // 11 of 25 is 44%: failed; section one 12/17 passes, section two fails.
    EXPECT_FALSE(field(QStringLiteral("select su_passed from summary where su_id = %1").arg(su)).toBool());
    EXPECT_TRUE(field(QStringLiteral("select su_s_passed from summary_section where su_id = %1 and section_id = %2").arg(su).arg(s1)).toBool());
}

// The points are left alone here, so the changes come from the filters and from an answer stored
// with a score that does not match its percent.
TEST_P(Rescoring, BankFiltersCountTheirQuestionsAndAnInvalidOneIsKept)
{
    const int32_t su2 = addAttempt(test, other, taker);
    // The filter picks questions 1 and 3, worth 2 + 5 = 7, which replaces the stored 99; no
    // question has the number -1.
    addAttemptSection(su2, s1, 0, 0, 99, QStringLiteral("and vl_questions.q_number in ( 1, 3, -1) order by q_number"));
    // This text does not have the form of a question filter, so it must not be run as SQL, and the
    // stored 77 has to stay.
    addAttemptSection(su2, s2, 0, 0, 77, QStringLiteral("and 1 = 1; delete from tests"));
    // Fully right but stored with 0 points, so rescoring must raise it to the question's 2.
    addAnswer(su2, s1, 1, 1, 0);
    prompts().answer(vb::vbYes).answer(vb::vbOK);
    ASSERT_TRUE(rescore());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_q_bank_score from summary_section where su_id = %1 and section_id = %2").arg(su2).arg(s1)), 7);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_q_bank_score from summary_section where su_id = %1 and section_id = %2").arg(su2).arg(s2)), 77);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where su_id = %1").arg(su2)), 2);   // the other class's attempt too
    // The test row is still there, which shows that the delete inside the filter text was not
    // executed.
    EXPECT_EQ(count(QStringLiteral("tests")), 1);
}

// Covers the two ways out before any work is done: a test without attempts gives a message, and a
// No at the confirmation ends the rescoring. Both return false.
TEST_P(Rescoring, NoAttemptsOrADeclineChangeNothing)
{
    const int32_t empty = addTest(QStringLiteral("Empty"), cl);
    prompts().answer(vb::vbOK, QStringLiteral("There are no scores."));
    // The log callback must not run when nothing was rescored; calling it fails the test.
    EXPECT_FALSE(M::Rescore(*vldb, empty, QStringLiteral("Empty"), [] { ADD_FAILURE(); }));

    // With 10 points a rescoring would visibly change the scores, so the old 2 and 8 below prove
    // that the No was respected.
    sql("update vl_questions set q_points = 10");
    prompts().answer(vb::vbNo);
    EXPECT_FALSE(rescore());
    EXPECT_DOUBLE_EQ(de(s1, 1), 2);
    EXPECT_DOUBLE_EQ(sm("su_lastscore"), 8);
}

// Checks that rescoring is all or nothing: an error in section two must also undo what was already
// written for section one.
TEST_P(Rescoring, AFailingSectionLeavesNothingOfTheRescoring)
{
    sql("update vl_questions set q_points = q_points * 2 where q_type <> 'Essay'");
    // The second section's total cannot be stored; the first section was done by then.
    const QString id = QString::number(s2);
    // Each engine has its own way to raise an error from a trigger. All three fire only for
    // section two, so the update of section one goes through first.
    switch (GetParam()) {
    case DbEngine::SQLite:
        adminExec(QStringLiteral("CREATE TRIGGER stop_total BEFORE UPDATE ON sections WHEN NEW.section_id = %1 BEGIN SELECT RAISE(ABORT, 'stopped'); END").arg(id));
        break;
    case DbEngine::PostgreSQL:
        // PostgreSQL triggers call a function, so it must be created first. It has to return NEW,
        // because a null result from a BEFORE row trigger would silently skip the update for the
        // other sections.
        adminExec(QStringLiteral("CREATE FUNCTION stop_total() RETURNS trigger AS $$ BEGIN IF NEW.section_id = %1 THEN RAISE EXCEPTION 'stopped'; END IF; "
                                 "RETURN NEW; END $$ LANGUAGE plpgsql").arg(id));
        adminExec(QStringLiteral("CREATE TRIGGER stop_total BEFORE UPDATE ON sections FOR EACH ROW EXECUTE FUNCTION stop_total()"));
        break;
    case DbEngine::MySQL:
        // SQLSTATE 45000 is MySQL's general code for an error raised by the user.
        adminExec(QStringLiteral("CREATE TRIGGER stop_total BEFORE UPDATE ON sections FOR EACH ROW BEGIN IF NEW.section_id = %1 THEN "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stopped'; END IF; END").arg(id));
        break;
    }
    prompts().answer(vb::vbYes).answer(vb::vbOK, QStringLiteral("An error has occurred. The text of the error is:  \n"));
    EXPECT_FALSE(rescore());
    // Without the rollback these would show the new values for section one: 4 for the answer, 8
    // for the objective score and 17 for the section total.
    EXPECT_DOUBLE_EQ(de(s1, 1), 2);
    EXPECT_DOUBLE_EQ(ss("su_s_objective_score", s1), 4);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select section_total from sections where section_id = %1").arg(s1)), 0);
    EXPECT_DOUBLE_EQ(sm("su_lastscore"), 8);
}

// TEST_P only defines the tests; this line makes them run, once per engine, and supplies the value
// that GetParam() returns.
INSTANTIATE_TEST_SUITE_P(Engines, Rescoring, VTS_ALL_DB_ENGINES);

// Sets up a two-question test in class A, with an archive class and a second class B at hand. What
// a removal does depends on the links in tests_classes: a shared test just leaves the class, a
// test in its last class moves to the archive, and one that is only in the archive is deleted.
class RemovingATest : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        archive = addClass(QStringLiteral("ARCHIVE"));
        a = addClass(QStringLiteral("A"));
        b = addClass(QStringLiteral("B"));
        test = addTest(QStringLiteral("Quiz"), a);
        s = addSection(test, 1);
        // The last two numbers are media ids, 0 meaning none. Medium 7 is used by both questions
        // and medium 8 by one, which decides how far their hit counts fall on deletion.
        addQuestion(test, s, {1, 1, QStringLiteral("True/False"), 0, false, false, 7, 8});
        addQuestion(test, s, {2, 1, QStringLiteral("True/False"), 0, false, false, 7, 0});
        insert(QStringLiteral("media"), {{QStringLiteral("media_id"), 7}, {QStringLiteral("media_desc"), QStringLiteral("p")}, {QStringLiteral("media_hitcount"), 5}});
        insert(QStringLiteral("media"), {{QStringLiteral("media_id"), 8}, {QStringLiteral("media_desc"), QStringLiteral("f")}, {QStringLiteral("media_hitcount"), 1}});
        taker = addTaker(QStringLiteral("ann"));
        user.ID = taker;
    }
    // Adds an attempt with its section and answer rows plus the enrolment, so that a removal has
    // something to clear or move in each of these tables.
    int32_t attemptIn(int32_t cls)
    {
        const int32_t su = addAttempt(test, cls, taker);
        addAttemptSection(su, s, 1, 1, 2);
        addAnswer(su, s, 1, 1, 1);
        insert(QStringLiteral("takers_tests"), {{QStringLiteral("tst_id"), test}, {QStringLiteral("cl_id"), cls}, {QStringLiteral("ta_id"), taker}});
        return su;
    }
    M::Removal remove(int32_t cls) { return M::RemoveFromClass(*vldb, test, cls, archive, QStringLiteral("Test"), QStringLiteral("Quiz"), user); }
    QString where(int32_t cls) const { return QStringLiteral("tst_id = %1 and cl_id = %2").arg(test).arg(cls); }
    int32_t archive = 0, a = 0, b = 0, test = 0, s = 0, taker = 0;
    VLTaker user;
};

// Answering No at either of the two questions must leave the test in its class. After two times
// Yes only the rows of class A may go, while those of class B stay.
TEST_P(RemovingATest, ASharedTestLeavesOneClassWithItsAttempts)
{
    link(test, b);
    const int32_t inA = attemptIn(a);
    attemptIn(b);
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete Test Quiz?"));
    EXPECT_EQ(remove(a), M::Removal::Declined);
    // The second question, about losing the scores, comes up because this class has an attempt.
    prompts().answer(vb::vbYes).answer(vb::vbNo, QStringLiteral("ANY and ALL scores associated with the Test"));
    EXPECT_EQ(remove(a), M::Removal::Declined);
    EXPECT_EQ(count(QStringLiteral("tests_classes"), where(a)), 1);

    prompts().answer(vb::vbYes).answer(vb::vbYes);
    EXPECT_EQ(remove(a), M::Removal::LeftClass);
    EXPECT_EQ(count(QStringLiteral("tests_classes"), where(a)), 0);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where(a)), 0);
    EXPECT_EQ(count(QStringLiteral("summary"), where(a)), 0);
    // These two tables are checked by attempt, since their rows are tied to a class only through
    // the summary row; that is why the attempt's id was kept.
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1").arg(inA)), 0);
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_id = %1").arg(inA)), 0);
    EXPECT_EQ(count(QStringLiteral("summary"), where(b)), 1);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where(b)), 1);
}

// Follows one test through both stages. The first removal keeps its scores and enrolment under the
// archive class, the second wipes the test and everything attached to it.
TEST_P(RemovingATest, ALastClassMovesToTheArchiveClearingAPrerequisiteThenItIsDeletedForGood)
{
    const int32_t su = attemptIn(a);
    // Another test requires this one in class A, so moving it away must ask first and then clear
    // the requirement to 0.
    const int32_t next = addTest(QStringLiteral("Next"), a, {{QStringLiteral("tst_prereqtest"), test}, {QStringLiteral("tst_prereqtestclass"), a}});
    user.AddMRUTest(test, a, *vldb);
    // No question about scores is expected here although there is an attempt, because a move to
    // the archive keeps them.
    prompts().answer(vb::vbYes).answer(vb::vbYes, QStringLiteral("is a prerequisite for another Test"));
    EXPECT_EQ(remove(a), M::Removal::MovedToArchive);
    // The test also drops off the user's list of recent tests, which would otherwise still point
    // to class A.
    EXPECT_EQ(user.GetMRUCount(), 0);
    EXPECT_EQ(field(QStringLiteral("select tst_prereqtest from tests where tst_id = %1").arg(next)).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("tests_classes"), where(archive)), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), where(archive)), 1);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where(archive)), 1);

    // One message belongs to the test (owner type 1) and one to its section (type 2); both have to
    // go with the test.
    const int32_t msg = insert(QStringLiteral("message"), {{QStringLiteral("owner_id"), test}, {QStringLiteral("msg_owner_type"), 1}}, QStringLiteral("msg_id"));
    insert(QStringLiteral("message"), {{QStringLiteral("owner_id"), s}, {QStringLiteral("msg_owner_type"), 2}});
    insert(QStringLiteral("locks"), {{QStringLiteral("lk_tst_id"), test}, {QStringLiteral("lk_ta_id"), taker}});
    insert(QStringLiteral("direct_test_link"), {{QStringLiteral("link_key"), QStringLiteral("k1")}, {QStringLiteral("tst_id"), test}});
    ASSERT_GT(msg, 0);
    prompts().answer(vb::vbYes).answer(vb::vbYes, QStringLiteral("ANY and ALL scores"));
    EXPECT_EQ(remove(archive), M::Removal::Deleted);
    const QString t = QStringLiteral("tst_id = %1").arg(test);
    for (const char* table : {"tests", "tests_classes", "takers_tests", "summary", "vl_questions", "sections", "direct_test_link"})
        EXPECT_EQ(count(QString::fromLatin1(table), t), 0) << table;
    // The attempt kept its id when it moved to the archive, so the id from the start still finds
    // its rows.
    EXPECT_EQ(count(QStringLiteral("detail"), QStringLiteral("su_id = %1").arg(su)), 0);
    EXPECT_EQ(count(QStringLiteral("summary_section"), QStringLiteral("su_id = %1").arg(su)), 0);
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_tst_id = %1").arg(test)), 0);
    EXPECT_EQ(count(QStringLiteral("message"), QStringLiteral("owner_id in (%1, %2)").arg(test).arg(s)), 0);
    // Each use by a deleted question takes one off the count: 5 - 2 = 3 for medium 7 and 1 - 1 = 0
    // for medium 8. The media rows themselves remain.
    EXPECT_EQ(field(QStringLiteral("select media_hitcount from media where media_id = 7")).toInt(), 3);
    EXPECT_EQ(field(QStringLiteral("select media_hitcount from media where media_id = 8")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(next)), 1);
}

TEST_P(RemovingATest, AFailedPermanentDeleteLeavesEverything)
{
    // Puts the test straight into the archive, so that the next removal is the permanent one.
    // There is no where clause because this is the only link in the table.
    sql(QStringLiteral("update tests_classes set cl_id = %1").arg(archive));
    attemptIn(archive);
    // Deleting needs this table, so dropping it makes one of the statements fail on every engine
    // without a trigger.
    adminExec(QStringLiteral("drop table direct_test_link"));
    prompts().answer(vb::vbYes).answer(vb::vbYes).answer(vb::vbOK, QStringLiteral("An error has occurred. The text of the error is:  \n"));
    EXPECT_EQ(remove(archive), M::Removal::Failed);
    EXPECT_EQ(count(QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(test)), 1);
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
    EXPECT_EQ(count(QStringLiteral("vl_questions")), 2);
    // Still 5 and not 3: the hit counts must be restored along with the rows.
    EXPECT_EQ(field(QStringLiteral("select media_hitcount from media where media_id = 7")).toInt(), 5);
}

// A link to the archive counts as a second class, so leaving A neither moves nor deletes the test,
// and no second archive link appears.
TEST_P(RemovingATest, ATestInTheArchiveAndAClassIsSharedAndStaysInTheArchive)
{
    link(test, archive);
    // One reply is enough, since there are no attempts and so no question about scores.
    prompts().answer(vb::vbYes);
    EXPECT_EQ(remove(a), M::Removal::LeftClass);
    EXPECT_EQ(count(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(test)), 1);
    EXPECT_EQ(count(QStringLiteral("tests_classes"), where(archive)), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, RemovingATest, VTS_ALL_DB_ENGINES);

class TestPanelRows : public ScoresDbTest {};

// Enrolling again must not move the start date of a taker who is already enrolled, because the
// deadline shown is worked out from that date.
TEST_P(TestPanelRows, EnrolmentKeepsAnExistingRowAndShowsTheDeadline)
{
    const int32_t cl = addClass(QStringLiteral("A"));
    const int32_t test = addTest(QStringLiteral("Quiz"), cl);
    const int32_t ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
    const int32_t bob = addTaker(QStringLiteral("bob"), QStringLiteral("Ames"), QStringLiteral("Bob"));
    for (int32_t t : {ann, bob})
        insert(QStringLiteral("takers_classes"), {{QStringLiteral("ta_id"), t}, {QStringLiteral("cl_id"), cl}});
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0, 0));
    M::Enroll(ado(), cl, test, {ann}, first);
    const QDateTime deadline(QDate(2026, 3, 20), QTime(17, 0, 0));
    // The date stored is the start, seven days before the wanted deadline. Ann is in the list
    // again but keeps 1 March; only Bob gets 13 March.
    M::Enroll(ado(), cl, test, {ann, bob}, M::AddSpan(deadline, -7, QStringLiteral("d")));
    EXPECT_EQ(count(QStringLiteral("takers_tests")), 2);
    const QList<M::TakerRow> rows = M::TestTakers(ado(), cl, test, true, 7, QStringLiteral("d"));
    ASSERT_EQ(rows.size(), 2);
    // Bob comes first although Ann was enrolled earlier: Ames sorts before Lee.
    EXPECT_EQ(rows[0].username, QStringLiteral("bob"));
    EXPECT_EQ(rows[0].enrolled, QStringLiteral("2026-03-13 17:00:00"));
    // The span is added back for display, 13 March + 7 days, and gives the deadline that was asked
    // for.
    EXPECT_EQ(rows[0].deadline, QStringLiteral("2026-03-20 17:00:00"));
    EXPECT_EQ(rows[1].enrolled, QStringLiteral("2026-03-01 09:00:00"));
    // With the flag off there is no deadline to show, even though a span is passed.
    EXPECT_TRUE(M::TestTakers(ado(), cl, test, false, 7, QStringLiteral("d"))[0].deadline.isEmpty());
    EXPECT_EQ(M::ClassTakers(ado(), cl).size(), 2);
    M::Unenroll(ado(), cl, test, {ann});
    EXPECT_EQ(count(QStringLiteral("takers_tests")), 1);
}

TEST_P(TestPanelRows, ScoreRowsKeysAndDeletingAttempts)
{
    const int32_t cl = addClass(QStringLiteral("A"));
    const int32_t other = addClass(QStringLiteral("B"));
    const int32_t test = addTest(QStringLiteral("Quiz"), cl);
    const int32_t ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
    const int32_t bob = addTaker(QStringLiteral("bob"));
    const int32_t su1 = addAttempt(test, cl, ann,
                                   {{QStringLiteral("su_lastscore"), 7.5}, {QStringLiteral("su_objective_score"), 5.25}, {QStringLiteral("su_q_bank_score"), 10.0},
                                    {QStringLiteral("su_passed"), true}, {QStringLiteral("su_datestarted"), QDateTime(QDate(2026, 3, 9), QTime(9, 30, 15))}});
    // Zero possible points, the corrupt mark and a missing start date put the edge cases into one
    // row.
    const int32_t su2 = addAttempt(test, cl, bob, {{QStringLiteral("su_lastscore"), 3.0}, {QStringLiteral("su_q_bank_score"), 0.0}, {QStringLiteral("su_corrupt"), 1}});
    // An attempt in another class must not be listed, and it is the one left after the deletion
    // below.
    addAttempt(test, other, bob);
    QList<QStringList> rows = M::ScoreRows(ado(), test, cl, true);
    ASSERT_EQ(rows.size(), 2);
    // Sorting by the attempt id in column 7 makes the checks independent of the order in which the
    // rows are returned. It compares numbers, as text would put 10 before 9.
    std::sort(rows.begin(), rows.end(), [](const QStringList& x, const QStringList& y) { return x[7].toInt() < y[7].toInt(); });
    const QStringList& r1 = rows[0];
    EXPECT_EQ(r1[0], QStringLiteral("Lee"));
    EXPECT_EQ(r1[2], QStringLiteral("2026-03-09 09:30:15"));
    EXPECT_EQ(r1[3], QStringLiteral("5.25"));
    // The part of the score that is not objective: 7.5 - 5.25 = 2.25.
    EXPECT_EQ(r1[4], QStringLiteral("2.25"));
    EXPECT_EQ(r1[5], QStringLiteral("7.5/10"));
    EXPECT_EQ(r1[7], QString::number(su1));
    // The date's key is built from the seconds back to 1970, a negative number for any later
    // start.
    EXPECT_EQ(r1[8], M::SortKey(QDateTime(QDate(2026, 3, 9), QTime(9, 30, 15)).secsTo(QDateTime(QDate(1970, 1, 1), QTime(0, 0)))));
    // The score column sorts by its ratio, 7.5 / 10 = 0.75, not by the text shown.
    EXPECT_EQ(r1[11], QStringLiteral("00000000000.75"));
    EXPECT_EQ(r1[12], QString::number(ann));
    EXPECT_EQ(r1[13], QStringLiteral("Pass"));
    const QStringList& r2 = rows[1];
    EXPECT_EQ(r2[0], QStringLiteral("(corrupt) bob"));
    EXPECT_EQ(r2[5], QStringLiteral("3/0"));
    // Without a start date the key is that of 0.
    EXPECT_EQ(r2[8], QStringLiteral("00000000000.00"));
    // With 0 possible points there is no ratio to take, so the key is 0 instead of the result of a
    // division by zero.
    EXPECT_EQ(r2[11], QStringLiteral("00000000000.00"));
    EXPECT_EQ(r2[13], QStringLiteral("Fail"));

    QList<int> deleted;
    // The callback gets the zero-based position of each attempt in the list, in order, and the
    // return value is the number deleted.
    EXPECT_EQ(M::DeleteAttempts(*vldb, {su1, su2}, [&](int i) { deleted << i; }), 2);
    EXPECT_EQ(deleted, (QList<int>{0, 1}));
    EXPECT_EQ(count(QStringLiteral("summary")), 1);
}

TEST_P(TestPanelRows, EssaysInSectionOrderOfThisClassOnly)
{
    const int32_t cl = addClass(QStringLiteral("A"));
    const int32_t other = addClass(QStringLiteral("B"));
    const int32_t test = addTest(QStringLiteral("Quiz"), cl);
    // A test that has no sections or questions yet gives an empty list, not an error.
    EXPECT_TRUE(M::EssayRows(ado(), test, cl).isEmpty());
    // Section two and question 2 are added before section one and question 1, so rows in order of
    // insertion would fail the check; the order must come from the section and question numbers.
    const int32_t s2 = addSection(test, 2, QStringLiteral("Second"));
    const int32_t s1 = addSection(test, 1);
    addQuestion(test, s1, {2, 5, QStringLiteral("Essay")});
    addQuestion(test, s1, {1, 5, QStringLiteral("Essay")});
    addQuestion(test, s2, {1, 5, QStringLiteral("Essay")});
    // Not an essay, but answered by both takers, so it would show up if the question type were not
    // checked.
    addQuestion(test, s2, {2, 1});
    const int32_t ann = addTaker(QStringLiteral("ann"), QStringLiteral("Lee"), QStringLiteral("Ann"));
    const int32_t bob = addTaker(QStringLiteral("bob"), QStringLiteral("Ray"), QStringLiteral("Bob"));
    for (int32_t who : {ann, bob}) {
        const int32_t su = addAttempt(test, cl, who);
        for (int32_t s : {s1, s2}) {
            addAttemptSection(su, s, 0, 0, 0);
            addAnswer(su, s, 1, 0, 1);
            addAnswer(su, s, 2, 0, 2);
        }
    }
    const int32_t elsewhere = addAttempt(test, other, ann);
    addAttemptSection(elsewhere, s1, 0, 0, 0);
    addAnswer(elsewhere, s1, 1, 0, 1);
    const QList<M::EssayRow> rows = M::EssayRows(ado(), test, cl);
    ASSERT_EQ(rows.size(), 6);   // three essays answered by two takers; the objective one and the other class left out
    QStringList order;
    for (const M::EssayRow& r : rows)
        order << QStringLiteral("%1:%2").arg(r.section_id == s1 ? 1 : 2).arg(r.de_id);
    // Each entry is section:question, and each appears twice because both takers answered it.
    EXPECT_EQ(order, (QStringList{"1:1", "1:1", "1:2", "1:2", "2:1", "2:1"}));
    EXPECT_TRUE(rows[0].section.isEmpty());
    EXPECT_EQ(rows[4].section, QStringLiteral("Second"));
    // The order of two takers within the same question is left open, so either name is accepted.
    EXPECT_TRUE(rows[0].taker == QStringLiteral("Lee,Ann") || rows[0].taker == QStringLiteral("Ray,Bob"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TestPanelRows, VTS_ALL_DB_ENGINES);

} // namespace
