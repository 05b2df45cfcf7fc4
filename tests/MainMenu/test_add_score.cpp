// Manual score entry on every engine, through the window's controls: the users
// enrolled in the test, the attempt rows stored with their numbers, all or
// nothing, the checks of the typed scores, and Escape and Close writing nothing.
#include "MainMenu/ManualScores.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/frmAddScore.h"
#include "MainMenu/ui/frmSummaryEssay.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ListView.h"
#include "tests/MainMenu/GradingFixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vts::test;

namespace {

// Adds a third user, cy, and the enrolments to the grading data, in which ann and bob have one
// attempt each. Since cy starts with none, the tests can tell a first attempt from a later one.
class AddScore : public GradingDbTest {
protected:
    void SetUp() override
    {
        GradingDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Abel comes first by last name but cy comes last by user name, so the two sort orders
        // cannot be mistaken for each other.
        cy = addTaker(QStringLiteral("cy"), QStringLiteral("Abel"), QStringLiteral("Cy"));
        // Enrolled in the same test but through another class, so this user must not be listed for
        // cl.
        const int32_t elsewhere = addTaker(QStringLiteral("dee"), QStringLiteral("Dunn"), QStringLiteral("Dee"));
        // Here cy gets an enrolment row without a moment, and such a row must still be listed.
        for (int32_t t : {ann, bob, cy})
            enrol(t, cl, t != cy);
        enrol(elsewhere, addClass(QStringLiteral("OTHER")), true);
    }
    void enrol(int32_t taker, int32_t classId, bool enrolled)
    {
        insert(QStringLiteral("takers_tests"),
               {{QStringLiteral("ta_id"), taker}, {QStringLiteral("tst_id"), test}, {QStringLiteral("cl_id"), classId}, {QStringLiteral("enrolled"), enrolled ? QVariant(QDateTime(QDate(2026, 2, 1), QTime(8, 0))) : QVariant()}});
    }
    // List keys are the taker's id followed by k, so taker 12 is "12k". Call loadData first, or
    // there are no items to find. Items selected earlier are not cleared.
    void select(frmAddScore& w, std::initializer_list<int32_t> takers)
    {
        for (int32_t t : takers)
            w.lvUsers->Items().Item(QString::number(t) + u'k')->setSelected(true);
    }
    // Counts the user's attempts of this test in all classes, not just in cl.
    int attempts(int32_t taker) { return count(QStringLiteral("summary"), QStringLiteral("ta_id = %1 and tst_id = %2").arg(taker).arg(test)); }
    // A trigger that refuses new attempt rows of one taker.
    void refuseAttemptsOf(int32_t taker)
    {
        switch (GetParam()) {
        case DbEngine::SQLite:
            adminExec(QStringLiteral("CREATE TRIGGER summary_refuse BEFORE INSERT ON summary WHEN NEW.ta_id = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(taker));
            break;
        case DbEngine::PostgreSQL:
            // PostgreSQL triggers call a function, so it has to be created before the trigger.
            // RETURN NEW lets the accepted rows through unchanged.
            adminExec(QStringLiteral("CREATE FUNCTION vts_refuse_attempt() RETURNS trigger AS $$ BEGIN IF NEW.ta_id = %1 THEN RAISE EXCEPTION 'refused'; "
                                     "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                          .arg(taker));
            adminExec(QStringLiteral("CREATE TRIGGER summary_refuse BEFORE INSERT ON summary FOR EACH ROW EXECUTE PROCEDURE vts_refuse_attempt()"));
            break;
        case DbEngine::MySQL:
            adminExec(QStringLiteral("CREATE TRIGGER summary_refuse BEFORE INSERT ON summary FOR EACH ROW BEGIN IF NEW.ta_id = %1 THEN SIGNAL SQLSTATE "
                                     "'45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                          .arg(taker));
            break;
        }
    }
    int32_t cy = 0;
};

TEST_P(AddScore, ListsTheEnrolmentsOfTheTestInTheClassByName)
{
    frmAddScore w;
    w.loadData(test, cl);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Add Score"));
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Add scores for..."));
    // The window must offer none of the title bar's buttons or its system menu.
    for (Qt::WindowType none : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(w.windowFlags().testFlag(none));
    // Compares the date alone, as the time of day moves on while the test runs.
    EXPECT_EQ(w.DTPicker1->Value().date(), QDate::currentDate());
    ASSERT_EQ(w.lvUsers->Items().Count(), 3);   // the one without an enrolment moment too
    // Items are counted from 1, so this is the first row: Abel, ahead of Lee and Moss.
    EXPECT_EQ(w.lvUsers->Items().Item(1)->Key(), QString::number(cy) + u'k');
    EXPECT_EQ(w.lvUsers->Items().Item(1)->Text(), QStringLiteral("Abel"));
    EXPECT_EQ(w.lvUsers->Items().Item(1)->SubItems(1), QStringLiteral("Cy"));
    EXPECT_EQ(w.lvUsers->Items().Item(1)->SubItems(3), QStringLiteral("cy"));
    EXPECT_EQ(w.lvUsers->Items().Item(3)->Text(), QStringLiteral("Moss"));
    // A header click sorts by that column, ascending, also the second time.
    w.show();
    // A header that toggled its direction would put Abel first after the second click, so both
    // rounds expect the same order.
    for (int click = 0; click < 2; ++click) {
        QHeaderView* h = w.lvUsers->header();
        // Clicks 5 pixels inside the left edge of column 3, the user name, at half height. The
        // event goes to the viewport, which is where a Qt header receives mouse input.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
        EXPECT_EQ(w.lvUsers->Items().Item(1)->Text(), QStringLiteral("Lee"));
        EXPECT_EQ(w.lvUsers->Items().Item(3)->Text(), QStringLiteral("Abel"));
    }
}

TEST_P(AddScore, EachChosenUserGetsOneFinishedAttemptNumberedAfterTheirLast)
{
    // Ann has attempts 1 and 3 of this test in this class, and 7 in another class.
    sql(QStringLiteral("update summary set su_attempts = 3 where su_id = %1").arg(suAnn));
    // This attempt has number 1 but is stored after the one numbered 3, so counting on from the
    // newest row would wrongly give 2.
    addAttempt(test, cl, ann);
    addAttempt(test, addClass(QStringLiteral("ELSE")), ann, {{QStringLiteral("su_attempts"), 7}});
    frmAddScore w;
    w.loadData(test, cl);
    select(w, {ann, cy});
    // The value 12.5 also marks the new rows for the query below. It is exact in binary, so
    // comparing for equality in SQL works.
    w.txtScore->setText(QStringLiteral("12.5"));
    w.txtMaxScore->setText(QStringLiteral("10"));   // more than possible is stored as typed
    w.chkPassed->setChecked(true);
    w.DTPicker1->setValue(QDateTime(QDate(2026, 4, 2), QTime(15, 45)));
    w.show();
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());

    struct Expect {
        int32_t taker;
        int attempt;
    };
    // Ann's highest number in this class is 3, so hers becomes 4, and the 7 from the other class
    // does not count. Cy has no attempt yet and starts at 1.
    for (const Expect& e : {Expect{ann, 4}, Expect{cy, 1}}) {
        SCOPED_TRACE(e.taker);
        RecordsetPtr rs = ado().RunSQLReturnRS(
            QStringLiteral("select * from summary where ta_id = %1 and cl_id = %2 and su_lastscore = 12.5").arg(e.taker).arg(cl), 3, 1, 1);
        // Fatal, because the reads below need a current row.
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->value(QStringLiteral("su_attempts")).toInt(), e.attempt);
        EXPECT_EQ(rs->value(QStringLiteral("tst_id")).toInt(), test);
        EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("su_q_bank_score")).toDouble(), 10);
        // The typed score is stored twice, as the last score and as the objective score, while the
        // maximum goes into su_q_bank_score.
        EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("su_objective_score")).toDouble(), 12.5);
        EXPECT_TRUE(rs->value(QStringLiteral("su_passed")).toBool());
        EXPECT_TRUE(rs->value(QStringLiteral("su_exit_ok")).toBool());
        EXPECT_TRUE(rs->value(QStringLiteral("su_finished")).toBool());
        EXPECT_EQ(rs->value(QStringLiteral("su_datestarted")).toDateTime().date(), QDate(2026, 4, 2));
        EXPECT_EQ(rs->value(QStringLiteral("su_dateended")).toDateTime().date(), QDate(2026, 4, 2));
        // Time used and proctor are unknown for a score entered by hand, so they must stay Null
        // instead of becoming 0.
        EXPECT_TRUE(rs->value(QStringLiteral("su_timeused")).isNull());
        EXPECT_TRUE(rs->value(QStringLiteral("su_proctor_id")).isNull());
        // Moving past the row must reach the end, which proves that each user got exactly one.
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        rs->Close();
    }
    // Bob was listed but not selected and keeps his single attempt.
    EXPECT_EQ(attempts(bob), 1);
    EXPECT_EQ(count(QStringLiteral("summary_section")), 2);   // the fixture's only
}

TEST_P(AddScore, ARowThatCannotBeStoredStoresNone)
{
    // Ann and bob can be stored and cy cannot, so rows already written for the others have to be
    // undone.
    refuseAttemptsOf(cy);
    frmAddScore w;
    w.loadData(test, cl);
    select(w, {ann, bob, cy});
    w.txtScore->setText(QStringLiteral("3"));
    w.txtMaxScore->setText(QStringLiteral("4"));
    w.show();
    // The answer is scripted before the click because the prompt comes up while the click is being
    // handled.
    prompts().answer(vb::vbOK, QStringLiteral("refused"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The window stays open with the entries after a failure, and the counts below are those from
    // before the click.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(attempts(ann), 1);
    EXPECT_EQ(attempts(bob), 1);
    EXPECT_EQ(attempts(cy), 0);
}

TEST_P(AddScore, TheChecksComeInOrderAndTypedScoresMustBeNumbers)
{
    frmAddScore w;
    w.loadData(test, cl);
    w.show();
    struct Case {
        bool chosen;
        const char* score;
        const char* outOf;
        const char* message;
    };
    // In the first case both scores are bad as well, yet the message is about the selection, so
    // that check comes first. The others show what is not accepted as a number: exponents, &H
    // notation, brackets, thousands commas, inner blanks and empty text.
    const Case cases[] = {
        {false, "x", "x", "Please select at least one "},
        {true, "5", "", "Please specify the total possible score."},
        {true, "5", "1e2", "Please specify the total possible score."},
        {true, "5", "&H10", "Please specify the total possible score."},
        {true, "5", "(10)", "Please specify the total possible score."},
        {true, "1,000", "2000", "Please specify the score."},
        {true, "", "10", "Please specify the score."},
        {true, "5 5", "10", "Please specify the score."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score + std::string("/") + c.outOf);
        // Item 1 is Abel, that is cy, and stays selected after the last case. The final entry
        // below relies on this.
        w.lvUsers->Items().Item(1)->setSelected(c.chosen);
        w.txtScore->setText(QLatin1String(c.score));
        w.txtMaxScore->setText(QLatin1String(c.outOf));
        prompts().answer(vb::vbOK, QLatin1String(c.message));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        // The mask 0x70 keeps the icon bits of a message box style, so the buttons do not affect
        // the comparison.
        EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbExclamation));
    }
    // The two attempts that ann and bob started with, so none of the refused clicks stored
    // anything.
    EXPECT_EQ(count(QStringLiteral("summary")), 2);
    // a negative score with a sign and blanks is a number
    w.txtScore->setText(QStringLiteral(" -2 "));
    w.txtMaxScore->setText(QStringLiteral("+10"));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // Cy had no attempt before, so the query can find just the new one.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where ta_id = %1").arg(cy)), -2);
}

TEST_P(AddScore, EscapeAndCloseWriteNothingAndEnterIsOK)
{
    // Round 0 leaves with Escape and round 1 with the Close button. Each uses a new window with a
    // valid entry, so OK would have stored a row.
    for (int way = 0; way < 2; ++way) {
        frmAddScore w;
        w.loadData(test, cl);
        select(w, {cy});
        w.txtScore->setText(QStringLiteral("5"));
        w.txtMaxScore->setText(QStringLiteral("10"));
        w.show();
        if (way == 0)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // Checked before the Enter part, which adds the one attempt expected at the end.
    EXPECT_EQ(attempts(cy), 0);

    frmAddScore w;
    w.loadData(test, cl);
    select(w, {cy});
    w.txtScore->setText(QStringLiteral("5"));
    w.txtMaxScore->setText(QStringLiteral("10"));
    w.show();
    // The key is sent to a text box, not to the button, to show that Enter reaches OK from a
    // field.
    w.txtScore->setFocus();
    QTest::keyClick(w.txtScore, Qt::Key_Return);
    EXPECT_EQ(attempts(cy), 1);
}

TEST_P(AddScore, TheTestPanelOpensItModallyThroughTheRegistry)
{
    // The registry of window openers is shared by the whole process, so it is copied before
    // registering and put back at the end for the tests that follow.
    auto& reg = VTSVL_TQUICKP::windows();
    const auto before = reg;
    frmSummaryEssay::registerWindows();
    QWidget owner;
    // The opener does not return until the modal window closes, so the checks are queued
    // beforehand and run from the window's own event loop.
    QTimer::singleShot(0, [&] {
        // The window is found as a child of owner, which also shows that the opener passed the
        // owner on.
        auto* w = owner.findChild<frmAddScore*>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->testId(), test);
        EXPECT_EQ(w->lvUsers->Items().Count(), 3);
        // Closes the window, which lets the addScore call below return.
        w->reject();
    });
    reg.addScore(test, cl, &owner);
    reg = before;
}

// Runs each test above once for every engine, which GetParam returns in refuseAttemptsOf.
INSTANTIATE_TEST_SUITE_P(Engines, AddScore, VTS_ALL_DB_ENGINES);

} // namespace
