// The new-test wizard: the draw, and the window driven by keyboard and mouse from
// the name to Finish on each engine, with its refusals and a failure while the
// questions are copied.
#include "MainMenu/EditorState.h"
#include "MainMenu/WizNewTest.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmWizNewTest.h"
#include "common/VLClass.h"
#include "common/VLTaker.h"
#include "common/VLTest.h"
#include "common/modRandom.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/TreeFixture.h"
#include "tests/support/FixedClock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::prompts;

namespace {

// Test messages print a std::string as readable text, so QStrings are converted before they are
// compared or streamed.
std::string s(const QString& q) { return q.toStdString(); }

// ---- the draw ------------------------------------------------------------------------

std::vector<int32_t> drawSeeded(const std::vector<int32_t>& ids, int n, double seed)
{
    // Randomize comes second, so the seed passed in is the one in force when the draw starts.
    modRandom::VTSRandomize();
    vb::Rng().Randomize(seed);
    return WizNewTest::DrawQuestions(ids, n);
}

TEST(WizardDraw, SeededDrawRepeatsAndNeverRepeatsAnId)
{
    // The ids start at 101 so that an index or a count returned by mistake would not pass for an
    // id.
    const std::vector<int32_t> ids{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
    const std::vector<int32_t> a = drawSeeded(ids, 5, 7);
    EXPECT_EQ(a, drawSeeded(ids, 5, 7)) << "the same seed draws the same questions in the same order";
    // One other seed might give the same five ids by chance, so four are tried and a single
    // difference is enough.
    bool differs = false;
    for (double seed : {8.0, 9.0, 10.0, 11.0})
        differs = differs || drawSeeded(ids, 5, seed) != a;
    EXPECT_TRUE(differs) << "other seeds draw otherwise";
    // The counts include both ends: 0 must give an empty list, and 12 of 12 must give every id
    // once, in some order.
    for (int n : {0, 1, 5, 11, 12}) {
        for (double seed : {1.0, 2.0, 3.0}) {
            const std::vector<int32_t> d = drawSeeded(ids, n, seed);
            ASSERT_EQ(int(d.size()), n);
            QSet<int32_t> seen;
            for (int32_t id : d) {
                EXPECT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end()) << id;
                EXPECT_FALSE(seen.contains(id)) << "repeated " << id;
                seen.insert(id);
            }
        }
    }
    // Over many draws every question is drawn at some time, the first as well as the last.
    QSet<int32_t> ever;
    // The seeds are 0 to 199, so the outcome is the same on each run. A draw that could never
    // reach the first or the last id would leave the set at 11.
    for (int i = 0; i < 200; ++i)
        for (int32_t id : drawSeeded(ids, 1, i))
            ever.insert(id);
    EXPECT_EQ(ever.size(), 12);
    // Asking for more ids than there are must throw and not return a short list. ADD_FAILURE is
    // reached only when nothing was thrown.
    try {
        drawSeeded(ids, 13, 1);
        ADD_FAILURE() << "13 of 12 drawn";
    } catch (const vb::VLError& e) {
        EXPECT_EQ(e.Number(), vb::vbObjectError + 538);
    }
}

TEST(WizardDraw, GridRulesAndActivation)
{
    // TypedCount takes the text as a whole: "1x" becomes 0, not 1, and so does an empty box.
    EXPECT_EQ(s(WizNewTest::TypedCount(QStringLiteral("12"))), "12");
    EXPECT_EQ(s(WizNewTest::TypedCount(QStringLiteral("1x"))), "0");
    EXPECT_EQ(s(WizNewTest::TypedCount(QString())), "0");
    // LeftCount lowers a number to what the bank holds: 50 of 12 becomes 12, while 12 and 3 stay
    // as they are.
    EXPECT_EQ(s(WizNewTest::LeftCount(QStringLiteral("50"), 12)), "12");
    EXPECT_EQ(s(WizNewTest::LeftCount(QStringLiteral("12"), 12)), "12");
    EXPECT_EQ(s(WizNewTest::LeftCount(QStringLiteral("3"), 12)), "3");
    EXPECT_EQ(WizNewTest::Total({QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2")}), 5);
    EXPECT_EQ(WizNewTest::ActivationFrom(QDate(2026, 1, 31)), QDateTime(QDate(2026, 1, 31), QTime(0, 0, 0)));
    // The end lies one month on, at the last second of the day. 31 January has no counterpart in
    // February 2026, so the day drops to 28.
    EXPECT_EQ(WizNewTest::ActivationTo(QDate(2026, 1, 31)), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
}

// ---- the window ----------------------------------------------------------------------

class Wizard : public vts::test::TreeDbTest {
protected:
    // Fills the database and logs in, but opens no window, so that a test can change data or user
    // before it calls open().
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // The base class may have skipped the test or failed; the code below needs its database,
        // so it must not run then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The wizard takes its activation dates and the seed of its draw from this clock, so the
        // tests can name exact dates and repeat a draw.
        vb::setClock(std::make_shared<vts::test::FixedClock>(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 0))));
        seed(false);
        CDAC_ADO& d = vldb().Database();
        // Art: three questions; Algebra (under Math): four; Math itself none.
        int n = 0;
        // The numbers run on across both banks, Art 1 to 3 and Algebra 4 to 7, so a text such as
        // "Art question 2" names exactly one row. The points differ within each bank, so the
        // totals depend on which questions were drawn.
        for (const auto& [subject, points] : QList<QPair<QString, double>>{{"Art", 5}, {"Art", 6}, {"Art", 7.5}, {"Algebra", 1},
                                                                           {"Algebra", 2}, {"Algebra", 3}, {"Algebra", 4}}) {
            ++n;
            // Notes and hint are both filled in, because the wizard copies the first and leaves
            // out the second; an empty hint here would prove nothing.
            d.RunSQL(QStringLiteral("insert into qb_questions (topic_id, q_number, q_type, q_text, q_points, q_answer1, "
                                    "q_answer2, q_correct, q_numberofanswers, q_notes, q_hint) values (%1, %2, 'Multiple Choice', "
                                    "'%3 question %2', %4, 'yes', 'no', '0', 2, 'note %2', 'hint')")
                         .arg(topic[subject])
                         .arg(n)
                         .arg(subject)
                         .arg(vb::CStr(points)),
                     3);
        }
        // Two users are put in CHEM200 so that a test built for that class has someone to be
        // assigned to.
        exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user["jsmith"]).arg(cls["CHEM200"]));
        exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user["ann"]).arg(cls["CHEM200"]));
        login(QStringLiteral("boss"));
    }
    // The window goes first because it was built on the tree that the base class owns. The clock
    // is shared by the whole process and would otherwise carry over into the next test.
    void TearDown() override
    {
        wiz.reset();
        vb::setClock(nullptr);
        TreeDbTest::TearDown();
    }

    // A test may call this more than once; it starts again at step 1 with a new window. The window
    // is made active because Qt reports a focus widget only for the active window.
    void open()
    {
        wiz = std::make_unique<frmWizNewTest>(tree.get());
        wiz->show();
        QApplication::setActiveWindow(wiz.get());
    }
    // Looks a control up by its object name and type. A wrong name or type gives null, which the
    // callers use without a check.
    template <class T> T* child(const char* name) { return wiz->findChild<T*>(QString::fromLatin1(name)); }
    QPushButton* next() { return child<QPushButton>("cmdNext"); }
    ListView* classes() { return child<ListView>("lvClasses"); }
    TreeView* banks() { return child<TreeView>("tvBanks"); }
    FlexGrid* grid() { return child<FlexGrid>("grdCounts"); }
    QLineEdit* countBox() { return child<QLineEdit>("txtCount"); }

    // Item numbers start at 1. The click goes to the viewport, since visualItemRect gives its
    // rectangle in viewport coordinates.
    void clickItem(ListView* l, const QString& text)
    {
        for (int i = 1; i <= l->Items().Count(); ++i)
            if (l->Items().Item(i)->Text() == text) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->Items().Item(i)).center());
                return;
            }
        ADD_FAILURE() << "no item " << s(text);
    }
    // The search goes through all levels, since banks lie under other banks, and the first exact
    // match is clicked. Scrolling comes before the rectangle is taken: it opens closed parents and
    // brings the row into view, without which there would be no place to click.
    void clickNode(const QString& text)
    {
        for (QTreeWidgetItem* item : banks()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            if (auto* node = static_cast<Node*>(item)) {
                banks()->scrollToItem(node);
                QTest::mouseClick(banks()->viewport(), Qt::LeftButton, {}, banks()->visualItemRect(node).center());
                return;
            }
        ADD_FAILURE() << "no node " << s(text);
    }
    // Rows and columns count from 0. Row 0 is the heading, so the first bank is row 1, and column
    // 2 is the one that can be edited.
    void clickCell(int row, int col)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(row, col)).center());
    }
    // Steps 1 to 3 by keyboard and mouse: the name, the class, the banks in that order.
    void throughStep3(const QString& name, const QString& classCode, const QStringList& bankNames)
    {
        QTest::keyClicks(child<QLineEdit>("txtName"), name);
        next()->click();
        clickItem(classes(), classCode);
        next()->click();
        // The order of the names becomes the order of the grid rows, which the tests rely on when
        // they click a row by number.
        for (const QString& b : bankNames) {
            clickNode(b);
            child<QPushButton>("cmdAdd")->click();
        }
        next()->click();
    }
    int32_t rows(const QString& table, const QString& where = QString())
    {
        // Count is given a condition in any case; "1 = 1" matches all rows.
        return vldb().Count(table, where.isEmpty() ? QStringLiteral("1 = 1") : where);
    }

    std::unique_ptr<frmWizNewTest> wiz;
};

// Walks through the five steps in one go, trying at each of the first four a Next that must be
// refused before the one that is accepted.
TEST_P(Wizard, BuiltByKeyboardAndMouse)
{
    open();
    EXPECT_EQ(s(wiz->windowTitle()), "New Test Wizard");
    EXPECT_EQ(wiz->step(), 1);
    EXPECT_FALSE(child<QPushButton>("cmdBack")->isEnabled());
    EXPECT_EQ(s(next()->text()), "&Next >");
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("txtName"));
    EXPECT_EQ(child<QLineEdit>("txtName")->maxLength(), 40);
    // The answer and the expected text are queued before the click, because the message comes up
    // during the click. The check for no pending prompts at the end shows that all of them were
    // used.
    prompts().answer(1, QStringLiteral("You must type a test name"));
    next()->click();
    EXPECT_EQ(wiz->step(), 1);
    QTest::keyClicks(child<QLineEdit>("txtName"), QStringLiteral("Midterm"));
    QTest::keyClicks(child<QPlainTextEdit>("txtDescription"), QStringLiteral("Drawn from two banks"));
    next()->click();

    ASSERT_EQ(wiz->step(), 2);
    EXPECT_TRUE(child<QPushButton>("cmdBack")->isEnabled());
    EXPECT_EQ(s(classes()->Columns().Item(1).Text), "Class");
    EXPECT_EQ(s(child<QPushButton>("cmdNewClass")->text()), "New Class");
    EXPECT_TRUE(child<QLabel>("lblStep2")->text().contains(QStringLiteral("A) Highlight the Class you want to save your test in")));
    // An administrator sees every class, the archive among them, by code.
    QStringList codes;
    for (int i = 1; i <= classes()->Items().Count(); ++i)
        codes << classes()->Items().Item(i)->Text();
    EXPECT_EQ(codes, QStringList({"ARCHIVE", "BIO101", "CHEM200", "HIST300"}));
    // In this list a class is keyed by "k" and its code, whereas the main tree uses "k" and the
    // id.
    ListItem* chem = classes()->Items().Find(QStringLiteral("kCHEM200"));
    ASSERT_TRUE(chem);
    EXPECT_EQ(s(chem->SubItems(2)), s(QString::number(cls["CHEM200"])));
    // No class is chosen beforehand, so the Next below has to be refused.
    EXPECT_FALSE(classes()->SelectedItem());
    prompts().answer(1, QStringLiteral("You must choose a Class."));
    next()->click();
    EXPECT_EQ(wiz->step(), 2);
    clickItem(classes(), QStringLiteral("CHEM200"));
    next()->click();

    ASSERT_EQ(wiz->step(), 3);
    Node* root = banks()->Nodes().Item(1);
    EXPECT_EQ(s(root->Text()), "All Question Banks");
    EXPECT_EQ(s(root->Tag().toString()), "Top");
    EXPECT_TRUE(root->Expanded());
    prompts().answer(1, QStringLiteral("Please select the Question Banks from which to choose questions."));
    next()->click();
    EXPECT_EQ(wiz->step(), 3);
    // Math has no questions of its own, only those of Algebra beneath it, and these do not count
    // for Math.
    clickNode(QStringLiteral("Math"));
    prompts().answer(1, QStringLiteral("The Question Bank selected does not contain any questions."));
    child<QPushButton>("cmdAdd")->click();
    auto* selected = child<ListView>("lvSelected");
    EXPECT_EQ(selected->Items().Count(), 0);
    clickNode(QStringLiteral("Art"));
    child<QPushButton>("cmdAdd")->click();
    // Art is clicked again because Add moves the selection on; without the click the second Add
    // would try another bank.
    clickNode(QStringLiteral("Art"));
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(selected->Items().Count(), 1) << "a bank is listed once";
    // Nodes for banks are keyed by "q" and the topic id.
    banks()->Nodes().Find(QStringLiteral("q%1").arg(topic["Math"]))->setExpanded(true);
    clickNode(QStringLiteral("Algebra"));
    child<QPushButton>("cmdAdd")->click();
    ASSERT_EQ(selected->Items().Count(), 2);
    EXPECT_EQ(s(selected->Items().Item(1)->Text()), "Art");
    EXPECT_EQ(s(selected->Items().Item(2)->SubItems(1)), "Algebra");
    next()->click();

    ASSERT_EQ(wiz->step(), 4);
    // One heading row and one row for each of the two banks. Column 3 has width 0, so what it
    // holds stays out of the user's sight.
    ASSERT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(s(grid()->TextMatrix(0, 0)), "Question Bank");
    EXPECT_EQ(s(grid()->TextMatrix(0, 2)), "Select");
    EXPECT_EQ(grid()->ColWidth(0), 4200);
    EXPECT_EQ(grid()->ColWidth(3), 0);
    EXPECT_EQ(s(grid()->TextMatrix(1, 1)), "3");
    EXPECT_EQ(s(grid()->TextMatrix(2, 1)), "4");
    prompts().answer(1, QStringLiteral("Please specify the number of questions to be randomly chosen from each Question Bank."));
    next()->click();
    EXPECT_EQ(wiz->step(), 4);

    // A click in the Select column puts the edit box over the cell with its text selected, so the
    // first key typed replaces the 0.
    clickCell(1, 2);
    ASSERT_FALSE(countBox()->isHidden());
    EXPECT_EQ(countBox()->maxLength(), 4);
    EXPECT_EQ(s(countBox()->selectedText()), "0");
    // While typing, the number goes into the cell and the total as it stands, even though Art
    // holds only three. It is cut down only when the cell is left.
    QTest::keyClicks(countBox(), QStringLiteral("50"));
    EXPECT_EQ(s(grid()->TextMatrix(1, 2)), "50");
    EXPECT_EQ(s(child<QLabel>("lblTotal")->text()), "50");
    QTest::keyClick(countBox(), Qt::Key_Down);
    EXPECT_EQ(s(grid()->TextMatrix(1, 2)), "3") << "more than the bank holds becomes its count";
    EXPECT_EQ(s(countBox()->selectedText()), "0") << "the box moved to the next row";
    // The x replaces the selected 0, is no number, and so turns back into 0. Backspace on the 0
    // ends the same way, so the box is never left empty.
    QTest::keyClicks(countBox(), QStringLiteral("x"));
    EXPECT_EQ(s(countBox()->text()), "0");
    EXPECT_EQ(s(grid()->TextMatrix(2, 2)), "0");
    QTest::keyClick(countBox(), Qt::Key_Backspace);
    EXPECT_EQ(s(countBox()->text()), "0");
    // The 2 replaces the 0 that was put back; the cell would otherwise hold 02 or 20.
    QTest::keyClicks(countBox(), QStringLiteral("2"));
    EXPECT_EQ(s(grid()->TextMatrix(2, 2)), "2");
    QTest::keyClick(countBox(), Qt::Key_Down);
    EXPECT_EQ(s(countBox()->text()), "3") << "from the last row Down goes to the first";
    QTest::keyClick(countBox(), Qt::Key_Up);
    EXPECT_EQ(s(countBox()->text()), "2") << "from the first row Up goes to the last";
    // Column 0 cannot be edited, so the click only closes the box. The total is now 3 + 2 = 5, no
    // longer counting the 50 typed earlier.
    clickCell(2, 0);
    EXPECT_TRUE(countBox()->isHidden());
    EXPECT_EQ(s(child<QLabel>("lblTotal")->text()), "5");
    next()->click();

    ASSERT_EQ(wiz->step(), 5);
    EXPECT_EQ(s(next()->text()), "&Finish");
    // Counted before Finish, so the check does not depend on how many tests the fixture put in.
    const int32_t testsBefore = rows(QStringLiteral("tests"));
    prompts().answer(vb::vbYes, QStringLiteral("Would you like to edit your test now?"));
    next()->click();
    EXPECT_EQ(wiz->result(), QDialog::Accepted);
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(rows(QStringLiteral("tests")), testsBefore + 1);

    const int32_t testId = idOf(QStringLiteral("tst_id"), QStringLiteral("tests"), QStringLiteral("tst_name = 'Midterm'"));
    VLTest t;
    t.InitFromDB(vldb(), testId);
    EXPECT_EQ(s(t.Description), "Drawn from two banks");
    EXPECT_FALSE(t.TestingPermitted);
    EXPECT_EQ(t.CreatorID, user["boss"]);
    EXPECT_EQ(t.RetakeOptions, 0);
    EXPECT_EQ(t.RetakeTimes, 2);
    EXPECT_FALSE(t.MultipleScores);
    // Both an empty value and the text false, in any case, count as not set.
    EXPECT_TRUE(t.BankMethod.isEmpty() || t.BankMethod.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0);
    // The clock stands at 10:15 on 10 March, but the test opens at midnight of that day and closes
    // a month later at the last second.
    EXPECT_EQ(t.ActiveFrom, QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0)));
    EXPECT_EQ(t.ActiveTo, QDateTime(QDate(2026, 4, 10), QTime(23, 59, 59)));
    // The first count shows the link to the chosen class, the second that no other class was
    // linked.
    EXPECT_EQ(rows(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1 and cl_id = %2").arg(testId).arg(cls["CHEM200"])), 1);
    EXPECT_EQ(rows(QStringLiteral("tests_classes"), QStringLiteral("tst_id = %1").arg(testId)), 1);
    // These are the two users whom SetUp enrolled in CHEM200.
    for (const char* taker : {"jsmith", "ann"})
        EXPECT_EQ(rows(QStringLiteral("takers_tests"), QStringLiteral("tst_id = %1 and ta_id = %2").arg(testId).arg(user[taker])), 1)
            << taker;

    ASSERT_EQ(rows(QStringLiteral("sections"), QStringLiteral("tst_id = %1").arg(testId)), 1);
    auto sec = vldb().Database().RunSQLReturnRS(
        QStringLiteral("select section_id, section_num, section_name, section_total from sections where tst_id = %1").arg(testId));
    const int32_t sectionId = sec->value(QStringLiteral("section_id")).toInt();
    EXPECT_EQ(sec->value(QStringLiteral("section_num")).toInt(), 1);
    EXPECT_EQ(s(sec->value(QStringLiteral("section_name")).toString()), "Section 1");
    // Kept until the questions have been added up below, because the section's total must equal
    // that sum.
    const double sectionTotal = sec->value(QStringLiteral("section_total")).toDouble();
    sec->Close();

    auto q = vldb().Database().RunSQLReturnRS(
        QStringLiteral("select q_number, q_text, q_points, topic_id, section_id, q_notes, q_hint, q_numberofanswers from "
                       "vl_questions where tst_id = %1 order by q_number")
            .arg(testId));
    QList<int> numbers;
    QSet<QString> texts;
    double sum = 0;
    int artCount = 0;
    for (; !q->Eof(); q->MoveNext()) {
        numbers << q->value(QStringLiteral("q_number")).toInt();
        const QString text = q->value(QStringLiteral("q_text")).toString();
        texts.insert(text);
        sum += q->value(QStringLiteral("q_points")).toDouble();
        const bool art = q->value(QStringLiteral("topic_id")).toInt() == topic["Art"];
        // Ordered by number, questions 1 to 3 must come from Art, which was listed first and drawn
        // whole, and 4 and 5 from Algebra.
        if (numbers.size() <= 3)
            EXPECT_TRUE(art) << "the first three come from the first bank: " << s(text);
        else
            EXPECT_FALSE(art) << s(text);
        artCount += art ? 1 : 0;
        EXPECT_EQ(q->value(QStringLiteral("section_id")).toInt(), sectionId);
        EXPECT_TRUE(q->value(QStringLiteral("q_notes")).toString().startsWith(QStringLiteral("note")));
        // Null and empty text are both accepted as no hint.
        EXPECT_TRUE(q->value(QStringLiteral("q_hint")).isNull() || q->value(QStringLiteral("q_hint")).toString().isEmpty())
            << "the hint is not copied";
        EXPECT_EQ(q->value(QStringLiteral("q_numberofanswers")).toInt(), 2);
    }
    q->Close();
    EXPECT_EQ(numbers, QList<int>({1, 2, 3, 4, 5}));
    // The texts are unique in the seeded data, so five different texts mean five different
    // questions.
    EXPECT_EQ(texts.size(), 5) << "no question drawn twice";
    EXPECT_EQ(artCount, 3);
    EXPECT_DOUBLE_EQ(t.TotalScore, sum);
    EXPECT_DOUBLE_EQ(sectionTotal, sum);
    // The least possible sum: Art gives 5 + 6 + 7.5 = 18.5 whatever the order, and the two
    // smallest of Algebra add 3, making 21.5.
    EXPECT_GE(sum, 5 + 6 + 7.5 + 1 + 2);
    EXPECT_EQ(rows(QStringLiteral("logs"), QStringLiteral("log_type = 20 and log_message = 'Midterm' and log_ta_id = %1").arg(user["boss"])), 1);

    // Finish leaves the new test and its class as the current ones. TestComplete is true here
    // because the question about editing was answered with Yes; after No it is false, as the next
    // test shows.
    EXPECT_EQ(CurrentTest().ID, testId);
    EXPECT_TRUE(CurrentTest().TestComplete);
    EXPECT_EQ(CurrentClass().ID, cls["CHEM200"]);
}

TEST_P(Wizard, SameFixedClockDrawsTheSameQuestions)
{
    // Two runs on the same clock, each drawing two of the three Art questions. The order is
    // compared too, so there are six possible results and a chance match is unlikely.
    QList<QStringList> drawn;
    for (int run = 0; run < 2; ++run) {
        open();
        // The name changes with the run, since the second test goes into the same class and a
        // repeated name would be refused.
        throughStep3(QStringLiteral("Repeat %1").arg(run), QStringLiteral("HIST300"), {QStringLiteral("Art")});
        clickCell(1, 2);
        QTest::keyClicks(countBox(), QStringLiteral("2"));
        next()->click();
        ASSERT_EQ(wiz->step(), 5);
        prompts().answer(vb::vbNo);
        next()->click();
        EXPECT_FALSE(CurrentTest().TestComplete);
        QStringList texts;
        auto q = vldb().Database().RunSQLReturnRS(
            QStringLiteral("select q_text from vl_questions where tst_id = %1 order by q_number").arg(CurrentTest().ID));
        for (; !q->Eof(); q->MoveNext())
            texts << q->value(0).toString();
        q->Close();
        drawn << texts;
        // Closes this window before the next run opens its own.
        wiz.reset();
    }
    ASSERT_EQ(drawn[0].size(), 2);
    EXPECT_EQ(drawn[0], drawn[1]) << "the generator is seeded from the clock";
}

TEST_P(Wizard, NamesAlreadyUsedAndNewClasses)
{
    open();
    // The fixture already has a test named Alpha in CHEM200. Step 1 lets the name through because
    // a name only has to be unique within a class, and the class is not known until step 2.
    QTest::keyClicks(child<QLineEdit>("txtName"), QStringLiteral("Alpha"));
    next()->click();
    EXPECT_TRUE(child<QPushButton>("cmdNewClass")->isEnabled());
    clickItem(classes(), QStringLiteral("CHEM200"));
    prompts().answer(1, QStringLiteral("A test named Alpha already exists in this Class.\n\nPlease choose a different Class or "
                                       "press Back to specify another test name."));
    next()->click();
    EXPECT_EQ(wiz->step(), 2);
    EXPECT_EQ(prompts().shown().last().style, vb::vbInformation);
    clickItem(classes(), QStringLiteral("HIST300"));
    next()->click();
    EXPECT_EQ(wiz->step(), 3) << "the same name in another class is accepted";
    child<QPushButton>("cmdBack")->click();
    ASSERT_EQ(wiz->step(), 2);

    // A null message means that the wizard must return without saying anything, so no reply is
    // queued for it.
    struct Case {
        std::optional<QString> answer;
        const char* message;
        int style;
    };
    // The third name has 17 characters, one over the limit, and the fourth is the code of a class
    // in the list. No answer and an empty one both end silently.
    const std::vector<Case> refused = {
        {std::nullopt, nullptr, 0},
        {QString(), nullptr, 0},
        {QStringLiteral("SEVENTEEN-LETTERS"), "Class names are limited to 16 characters.\n\nUse a shorter name.", vb::vbInformation},
        {QStringLiteral("BIO101"), "That Class already exists. Use another name.", vb::vbExclamation},
    };
    const int32_t classesBefore = rows(QStringLiteral("classes"));
    for (const Case& c : refused) {
        // The input box is queued before the message because that is the order in which they come
        // up.
        prompts().input(c.answer, QStringLiteral("Enter the name of the new Class:\n\nClass names are limited to 16 characters."));
        if (c.message)
            prompts().answer(1, QString::fromUtf8(c.message));
        child<QPushButton>("cmdNewClass")->click();
        EXPECT_EQ(prompts().pending(), 0);
        if (c.message)
            EXPECT_EQ(prompts().shown().last().style, c.style) << c.message;
        EXPECT_EQ(rows(QStringLiteral("classes")), classesBefore);
    }
    // Goes through all prompts shown so far, so it covers the title of each input box in the loop
    // above.
    for (const platform::PromptRequest& r : prompts().shown())
        if (r.kind == platform::PromptRequest::Input)
            EXPECT_EQ(s(r.title), "New Test Wizard");

    // Exactly 16 characters, the longest name that is accepted.
    prompts().input(QStringLiteral("SIXTEEN-LETTERS!"));
    child<QPushButton>("cmdNewClass")->click();
    const int32_t made = idOf(QStringLiteral("cl_id"), QStringLiteral("classes"), QStringLiteral("cl_code = 'SIXTEEN-LETTERS!'"));
    ASSERT_GT(made, 0);
    // The new class is selected at once, so that Next can follow without another click. The list
    // grows from four classes to five.
    ASSERT_TRUE(classes()->SelectedItem());
    EXPECT_EQ(s(classes()->SelectedItem()->Text()), "SIXTEEN-LETTERS!");
    EXPECT_EQ(classes()->Items().Count(), 5);
    // The creator becomes a member of the new class.
    EXPECT_EQ(rows(QStringLiteral("takers_classes"), QStringLiteral("ta_id = %1 and cl_id = %2").arg(user["boss"]).arg(made)), 1);
    EXPECT_EQ(rows(QStringLiteral("logs"), QStringLiteral("log_type = 30 and log_message = 'SIXTEEN-LETTERS!'")), 1);
    EXPECT_TRUE(tree->tvwDB()->Nodes().Find(QStringLiteral("k%1").arg(made))) << "the main tree was rebuilt";

    // Cancel builds nothing, and the new class stays.
    const int32_t testsBefore = rows(QStringLiteral("tests"));
    // The class was written when it was made and not as part of Finish, so Cancel does not take it
    // back.
    child<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(wiz->result(), QDialog::Rejected);
    EXPECT_EQ(rows(QStringLiteral("tests")), testsBefore);
    EXPECT_EQ(rows(QStringLiteral("classes"), QStringLiteral("cl_id = %1").arg(made)), 1);
    EXPECT_FALSE(CurrentTest().IsValid());
}

TEST_P(Wizard, BackAndForwardResetsTheCounts)
{
    open();
    throughStep3(QStringLiteral("Again"), QStringLiteral("BIO101"), {QStringLiteral("Art")});
    clickCell(1, 2);
    QTest::keyClicks(countBox(), QStringLiteral("2"));
    // Leaving the Select column closes the edit box before the total is read.
    clickCell(1, 0);
    EXPECT_EQ(s(child<QLabel>("lblTotal")->text()), "2");
    child<QPushButton>("cmdBack")->click();
    EXPECT_EQ(QApplication::focusWidget(), banks());
    // Step 4 is filled anew each time it is entered from step 3, so the 2 typed before is gone
    // although the list of banks is the same.
    next()->click();
    EXPECT_EQ(s(grid()->TextMatrix(1, 2)), "0");
    EXPECT_EQ(s(child<QLabel>("lblTotal")->text()), "0");
}

// A double click on a class goes on; the bank tree's folders open and close; a bank
// listed by mistake is removed.
TEST_P(Wizard, ClassAndBankControls)
{
    open();
    QTest::keyClicks(child<QLineEdit>("txtName"), QStringLiteral("Quiz"));
    next()->click();
    ListItem* bio = classes()->Items().Find(QStringLiteral("kBIO101"));
    ASSERT_TRUE(bio);
    // The double click both selects the class and does the work of Next, so step 3 follows
    // directly.
    QTest::mouseDClick(classes()->viewport(), Qt::LeftButton, {}, classes()->visualItemRect(bio).center());
    ASSERT_EQ(wiz->step(), 3);
    EXPECT_EQ(QApplication::focusWidget(), banks());
    Node* math = banks()->Nodes().Find(QStringLiteral("q%1").arg(topic["Math"]));
    ASSERT_TRUE(math);
    EXPECT_EQ(s(math->Tag().toString()), "QBTopic");
    EXPECT_EQ(s(math->Image().toString()), "closedFolder");
    // The picture follows the open state in both directions, so it is read after opening and again
    // after closing.
    math->setExpanded(true);
    EXPECT_EQ(s(math->Image().toString()), "openFolder");
    math->setExpanded(false);
    EXPECT_EQ(s(math->Image().toString()), "closedFolder");
    // The root has no key: Add does nothing; a listed bank moves the selection on.
    clickNode(QStringLiteral("All Question Banks"));
    child<QPushButton>("cmdAdd")->click();
    auto* selected = child<ListView>("lvSelected");
    EXPECT_EQ(selected->Items().Count(), 0);
    clickNode(QStringLiteral("Art"));
    // Kept before Add is pressed, because Add moves the selection to the next node on the same
    // level. If Art is the last one there is no such node, and the check is left out.
    Node* art = banks()->SelectedItem();
    ASSERT_TRUE(art);
    child<QPushButton>("cmdAdd")->click();
    EXPECT_EQ(selected->Items().Count(), 1);
    if (art->Next())
        EXPECT_EQ(banks()->SelectedItem(), art->Next());
    child<QPushButton>("cmdRemove")->click();
    EXPECT_EQ(selected->Items().Count(), 1) << "nothing selected in the list: nothing removed";
    // Add lists a bank without selecting it, so it needs a click before Remove has anything to
    // work on.
    QTest::mouseClick(selected->viewport(), Qt::LeftButton, {}, selected->visualItemRect(selected->Items().Item(1)).center());
    child<QPushButton>("cmdRemove")->click();
    EXPECT_EQ(selected->Items().Count(), 0);
}

// A failure on the way leaves no test, section or question, and no log row.
TEST_P(Wizard, FailureWhileBuildingLeavesNothing)
{
    // One way to break Finish: inject spoils the database once the wizard has reached its last
    // step, and undo takes back what would hinder later work.
    struct Case {
        const char* name;
        std::function<void()> inject;
        std::function<void()> undo;
    };
    // In the first case the grid asks for three Art questions, but only two are left when Finish
    // comes. In the second the failure comes late, after rows have been written, so the rollback
    // has something to undo. The deleted question is not put back, so the second case starts with
    // two questions in Art.
    const std::vector<Case> cases = {
        {"the bank lost questions meanwhile",
         [&] { vldb().Database().RunSQL(QStringLiteral("delete from qb_questions where q_text = 'Art question 2'"), 3); }, [] {}},
        {"the totals cannot be written after the questions were copied", [&] { refuseUpdates(QStringLiteral("sections"), true); },
         [&] { refuseUpdates(QStringLiteral("sections"), false); }},
    };
    for (const Case& c : cases) {
        // Taken anew in each round, before the wizard opens, for the tables that a successful
        // Finish writes to.
        const int32_t tests = rows(QStringLiteral("tests")), sections = rows(QStringLiteral("sections")),
                      questions = rows(QStringLiteral("vl_questions")), links = rows(QStringLiteral("tests_classes")),
                      enrolled = rows(QStringLiteral("takers_tests")), logs = rows(QStringLiteral("logs"));
        open();
        // Algebra is listed first here, so row 1 is Algebra with 2 and row 2 is Art with 3.
        throughStep3(QStringLiteral("Broken"), QStringLiteral("CHEM200"), {QStringLiteral("Algebra"), QStringLiteral("Art")});
        clickCell(1, 2);
        QTest::keyClicks(countBox(), QStringLiteral("2"));
        clickCell(2, 2);
        QTest::keyClicks(countBox(), QStringLiteral("3"));
        next()->click();
        ASSERT_EQ(wiz->step(), 5) << c.name;
        // Must come after step 5 is reached; done earlier, the missing question would already show
        // in the grid's counts.
        c.inject();
        // No text is given because the message differs between the cases. The checks below make
        // sure that it was not the question about editing, which belongs to a finished test.
        prompts().answer(1);
        next()->click();
        EXPECT_EQ(wiz->step(), 5) << c.name;
        EXPECT_TRUE(wiz->isVisible()) << c.name;
        EXPECT_EQ(prompts().pending(), 0) << c.name;
        EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("edit your test"))) << c.name;
        EXPECT_EQ(prompts().shown().last().style, vb::vbOKOnly) << c.name;
        // Equal counts show that the whole build was rolled back, including the links to the
        // class, the users' assignments and the log row.
        EXPECT_EQ(rows(QStringLiteral("tests")), tests) << c.name;
        EXPECT_EQ(rows(QStringLiteral("sections")), sections) << c.name;
        EXPECT_EQ(rows(QStringLiteral("vl_questions")), questions) << c.name;
        EXPECT_EQ(rows(QStringLiteral("tests_classes")), links) << c.name;
        EXPECT_EQ(rows(QStringLiteral("takers_tests")), enrolled) << c.name;
        EXPECT_EQ(rows(QStringLiteral("logs")), logs) << c.name;
        EXPECT_FALSE(CurrentTest().IsValid()) << c.name;
        // The refusal of updates has to be lifted before the next round or the end of the test.
        c.undo();
        wiz.reset();
    }
}

// A commit that the server refuses is a failure: rolled back, shown, the wizard stays
// on its last step and asks nothing more. Only PostgreSQL defers a check to the commit.
TEST_P(Wizard, RefusedCommitIsAFailure)
{
    // The skip comes before the statements below, which are in PostgreSQL's own dialect.
    if (GetParam() != vts::test::DbEngine::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL refuses at the commit";
    adminExec(QStringLiteral("CREATE OR REPLACE FUNCTION vts_refuse_commit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                             "'refused at commit'; END $$ LANGUAGE plpgsql"));
    // Initially deferred means that the function runs at the commit and not at the insert. The
    // statements of Finish therefore succeed, the log row included, and the error first appears
    // when the transaction is to be closed.
    adminExec(QStringLiteral("CREATE CONSTRAINT TRIGGER logs_refuse_commit AFTER INSERT ON logs DEFERRABLE INITIALLY DEFERRED "
                             "FOR EACH ROW EXECUTE PROCEDURE vts_refuse_commit()"));
    const int32_t tests = rows(QStringLiteral("tests")), questions = rows(QStringLiteral("vl_questions"));
    open();
    throughStep3(QStringLiteral("Never"), QStringLiteral("BIO101"), {QStringLiteral("Art")});
    clickCell(1, 2);
    QTest::keyClicks(countBox(), QStringLiteral("1"));
    next()->click();
    ASSERT_EQ(wiz->step(), 5);
    // The server's own words must be in the message shown to the user.
    prompts().answer(1, QStringLiteral("refused at commit"));
    next()->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(wiz->step(), 5);
    // Staying on step 5 is not enough: the caller would take Accepted as a sign that a test was
    // built.
    EXPECT_NE(wiz->result(), QDialog::Accepted);
    EXPECT_FALSE(CurrentTest().IsValid());
    EXPECT_EQ(rows(QStringLiteral("tests")), tests);
    EXPECT_EQ(rows(QStringLiteral("vl_questions")), questions);
    // Without the trigger the log row can be committed again, so the second Finish in the same
    // window can succeed.
    adminExec(QStringLiteral("DROP TRIGGER logs_refuse_commit ON logs"));
    // The connection works on afterwards: the same Finish now builds the test.
    prompts().answer(vb::vbNo, QStringLiteral("Would you like to edit your test now?"));
    next()->click();
    EXPECT_EQ(wiz->result(), QDialog::Accepted);
    // Exactly one more than before, so the refused attempt added nothing afterwards either.
    EXPECT_EQ(rows(QStringLiteral("tests")), tests + 1);
}

TEST_P(Wizard, RegisteredAsTheNewTestCommand)
{
    // The slot is shared by the whole program. It is cleared first so that an earlier registration
    // cannot make the check pass, and again at the end so that none is left behind.
    WindowMakers::dialogs().newTestWizard = nullptr;
    frmWizNewTest::registerWindows();
    EXPECT_TRUE(bool(WindowMakers::dialogs().newTestWizard));
    // Replaces the administrator whom SetUp logged in, before the window is opened, so the wizard
    // shows what a user with fewer rights gets.
    login(QStringLiteral("loner"));
    open();
    QTest::keyClicks(child<QLineEdit>("txtName"), QStringLiteral("Mine"));
    next()->click();
    EXPECT_FALSE(child<QPushButton>("cmdNewClass")->isEnabled()) << "a user who may not create classes";
    ASSERT_EQ(classes()->Items().Count(), 1) << "the classes the user may see";
    EXPECT_EQ(s(classes()->Items().Item(1)->Text()), "ARCHIVE");
    WindowMakers::dialogs().newTestWizard = nullptr;
}

// Pictures of steps 2 and 4 when VTS_SHOT_DIR names a folder.
TEST_P(Wizard, Screenshots)
{
    // One engine is enough, as the pictures would get the same file names on each and overwrite
    // one another.
    const QString dir = vts::test::env("VTS_SHOT_DIR");
    if (dir.isEmpty() || GetParam() != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "VTS_SHOT_DIR not set";
    // Descriptions are added so that the class list in the picture has some text to show.
    exec(QStringLiteral("update classes set cl_desc = 'Introductory chemistry' where cl_code = 'CHEM200'"));
    exec(QStringLiteral("update classes set cl_desc = 'Biology, first year' where cl_code = 'BIO101'"));
    tree->userClassesSQL = QStringLiteral("select * from classes order by cl_code");
    open();
    QTest::keyClicks(child<QLineEdit>("txtName"), QStringLiteral("Midterm"));
    next()->click();
    clickItem(classes(), QStringLiteral("CHEM200"));
    // Lets waiting layout and paint events run first, so that the picture shows the finished
    // state.
    QApplication::processEvents();
    wiz->grab().save(dir + QStringLiteral("/wizard_step2.png"));
    next()->click();
    banks()->Nodes().Find(QStringLiteral("q%1").arg(topic["Math"]))->setExpanded(true);
    for (const char* b : {"Art", "Algebra"}) {
        clickNode(QString::fromLatin1(b));
        child<QPushButton>("cmdAdd")->click();
    }
    next()->click();
    clickCell(1, 2);
    QTest::keyClicks(countBox(), QStringLiteral("2"));
    // Down leaves row 1 with its 2 and moves the box to row 2, where the 3 is typed. The box stays
    // open for the picture.
    QTest::keyClick(countBox(), Qt::Key_Down);
    QTest::keyClicks(countBox(), QStringLiteral("3"));
    QApplication::processEvents();
    wiz->grab().save(dir + QStringLiteral("/wizard_step4.png"));
    // Leaves by Cancel, so no test is built for the sake of a picture.
    child<QPushButton>("cmdCancel")->click();
}

// Runs the window tests once for each engine in the list; tests that suit only one engine check
// GetParam() and skip themselves.
INSTANTIATE_TEST_SUITE_P(Engines, Wizard, VTS_ALL_DB_ENGINES);

} // namespace
