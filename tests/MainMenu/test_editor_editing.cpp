// The editor model's editing commands on the grids and the editing surface:
// question set-up, layout, answers and their codes, options, blanks, sections,
// moves, copies, removals and navigation.
#include "tests/MainMenu/EditorFixture.h"

#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;

namespace {

// Shared start for the tests here: a blank test of type 0 with one section, whose grid holds a
// header row 0 and an empty row 1. The helpers either drive the model as a user would (question)
// or write cells directly (rows), and the tests then read grid columns back by number.
class EditorEditing : public EditorDbTest {
protected:
    void SetUp() override
    {
        EditorDbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so
        // without this check the lines below would go on to use a model that may not have been set
        // up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(model->newBlankTest(0));
        // Tests that expect "2" in column 3, the points of a question, get that number from here.
        CurrentTest().DefaultScore = 2;
    }
    // Position -1 means the section in view; any other value is a 1-based section position.
    GridModel& g(int position = -1) { return *model->sectionGrid(position); }
    int cur() const { return EditorPosition().currentQuestion; }
    // Reads the row that is current at the moment of the call, so after a new question or a move
    // the same column number refers to a different row.
    QString cell(int c) { return g().TextMatrix(cur(), c); }
    // A question of the type with n answers typed in.
    void question(const QString& type, int n)
    {
        model->setUpQuestion(type);
        for (int i = 0; i < n; ++i) {
            // Some types come with answers of their own, such as the two of True / False, so an
            // answer is added only when slot i does not exist yet. Surplus answers are not
            // trimmed: n = 0 leaves whatever the set-up made.
            if (QuestionBuffer().answerCount <= i)
                model->addOneAnswer();
            model->rtbAnswer[i]->setText(QStringLiteral("Answer %1").arg(i + 1));
            // The handler is called by hand once the text is in place, standing in for the event
            // of a real text box.
            model->rtbAnswer_SelChange(i);
        }
    }
    // removeAnswer takes the answer to remove from lastControl, so this has to come before it. The
    // index is 0-based: 0 is answer A.
    void focusAnswer(int i) { model->lastControl = QStringLiteral("rtbAnswer(%1)").arg(i); }
    // Rows typed into a section directly: texts "Q1".."Qn".
    void rows(int position, int n)
    {
        GridModel& grid = g(position);
        for (int r = 1; r <= n; ++r) {
            // A section starts with an empty row 1, so rows are appended from the second on; n = 3
            // on a fresh section ends with Rows() == 4, header included. The helper expects such a
            // fresh section.
            if (r > 1)
                grid.AddItem(QString());
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setTextMatrix(r, 1, QStringLiteral("Essay"));
            grid.setTextMatrix(r, 2, QStringLiteral("Q%1").arg(r));
            grid.setTextMatrix(r, 3, QStringLiteral("1"));
            // Among these, 16 is the answer count, 18 random, 19 partial, 25 the subject id and 41
            // points per answer, so the row starts with no answers, no subject and those options
            // off.
            for (int c : {16, 18, 19, 20, 25, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55})
                grid.setTextMatrix(r, c, QStringLiteral("0"));
            // A non-zero number in column 24 marks a stored question, and removing the row puts
            // that number on deleteList. Numbering restarts at 101 for each call, so rows in two
            // sections can carry the same one.
            grid.setTextMatrix(r, 24, QString::number(100 + r));
        }
        EditorPosition().questionsInAll += n;
        // The per-section counters describe the section in view, so filling another section leaves
        // them alone. To work on a new section, select its tab and call sectionTab_Click before
        // calling rows.
        if (position == EditorPosition().currentSection || position == -1) {
            EditorPosition().questionsInSection = n;
            EditorPosition().currentQuestion = 1;
        }
    }
    QStringList texts(int position)
    {
        QStringList t;
        // Starts at 1 to pass over the header. An emptied section still has its blank row and so
        // gives one empty string, not an empty list.
        for (int r = 1; r < g(position).Rows(); ++r)
            t << g(position).TextMatrix(r, 2);
        return t;
    }
};

TEST_P(EditorEditing, EachTypeIsSetUpWithItsDefaults)
{
    question(QStringLiteral("True / False"), 0);
    EXPECT_EQ(cell(16), QStringLiteral("2"));
    EXPECT_EQ(cell(5), QStringLiteral("True"));
    // The second answer is looked up in column 30 here, while the blanks test finds it in column
    // 6: answer texts run from column 5 and again from column 29.
    EXPECT_EQ(cell(30), QStringLiteral("False"));
    EXPECT_EQ(QuestionBuffer().answerCount, 2);
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("addA")));
    // The same colour is expected on pasted rows, whose stored number is "0".
    EXPECT_EQ(g().cellForeColor(cur(), 1), VTSVL_VLModel::kRed);
    EXPECT_EQ(cell(3), QStringLiteral("2"));
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("This is a True / False question."));
    EXPECT_EQ(seams.helpContextID, 1253);
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("mnuAA")));
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("addFITBA")));

    question(QStringLiteral("Likert"), 0);
    // Likert starts with points per answer on, which is why the question's own points are 0 and
    // their box is disabled. The flag is "1" here but "True" in other tests, so code reading it
    // has to accept both forms.
    EXPECT_EQ(cell(41), QStringLiteral("1"));
    EXPECT_EQ(cell(3), QStringLiteral("0"));
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("txtQPoints")));
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("spec_ans_score")));

    question(QStringLiteral("Essay"), 0);
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("This is an Essay question. You only need the question text."));
    // Every setUpQuestion so far added a question: True / False, Likert, Essay. The ">" in column
    // 0 marks the current row.
    EXPECT_EQ(EditorPosition().questionsInSection, 3);
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral(">3"));
    question(QStringLiteral("Fill in the Blanks"), 0);
    EXPECT_TRUE(model->rtbQuestion.Text().endsWith(QStringLiteral("highlight the answer text first, then click on Add Answers.")));
    // The tool keeps its name addA for blanks; only its caption changes with the type.
    EXPECT_EQ(seams.tool(QStringLiteral("addA")).caption, QStringLiteral("Add Blank"));
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("random")));
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("partial")));
}

TEST_P(EditorEditing, InASurveyOptionsAndMarkersAreOff)
{
    CurrentClass().Reset();
    // Type 1 is a survey. No answer to a save question is queued, as nothing has been edited at
    // this point; CloneMoveAndSwap has to queue one for its second blank test.
    ASSERT_TRUE(model->newBlankTest(1));
    question(QStringLiteral("CheckBoxes"), 3);
    for (const char* t : {"partial", "random", "spec_ans_score"})
        EXPECT_FALSE(seams.toolEnabled(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(model->Check1[0].enabled);
    question(QStringLiteral("Short Answer"), 0);
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("addA")));
}

TEST_P(EditorEditing, TheAnswerAreaGeometry)
{
    model->setUpQuestion(QStringLiteral("Multiple Choice"));
    const struct {
        // Two answers share a row, so the count is halved and rounded up, with a minimum of 2: 5
        // answers give 3 rows, 1 answer gives 2. No answers at all give 5, the same as ten.
        int count, rows;
    } table[] = {{0, 5}, {1, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 5}, {10, 5}};
    for (const auto& c : table)
        EXPECT_EQ(model->answerBoxGeometry(c.count).rows, c.rows) << c.count;
    model->sizes.innerWidth = 9136;   // an odd width would round both halves to even
    const int off = model->answerBoxGeometry(4).width;
    // The flag is written straight into the row and the geometry picks it up from there: with
    // points per answer on, a box becomes narrower by a fixed amount.
    g().setTextMatrix(cur(), 41, QStringLiteral("True"));
    EXPECT_EQ(off - model->answerBoxGeometry(4).width, 615);
    // Odd answers on the left, even on the right, two per row.
    model->addAnswerCommand();
    // An ASSERT, because the layout checks below are meaningful only with boxes 0 to 3 in use and
    // box 4 as the first unused one.
    ASSERT_EQ(QuestionBuffer().answerCount, 4);
    EXPECT_LT(model->answerBoxes[0].left, model->answerBoxes[1].left);
    EXPECT_EQ(model->answerBoxes[0].top, model->answerBoxes[1].top);
    EXPECT_GT(model->answerBoxes[2].top, model->answerBoxes[0].top);
    EXPECT_FALSE(model->answerBoxes[4].visible);
    // Unused boxes are hidden and also moved far off to the left.
    EXPECT_EQ(model->answerBoxes[4].left, -10000);
    // A Matching question with points per answer: points on the left items only.
    model->setUpQuestion(QStringLiteral("Matching"));
    model->addAnswerCommand();
    // The false passed here is not the wanted state: the call switches points per answer on, as
    // the visible points box below shows. setPartial(false) behaves the same way in the options
    // test.
    model->setSpecAnsScore(false);
    EXPECT_TRUE(model->frames[QStringLiteral("FrameSPECL")].visible);
    EXPECT_FALSE(model->frames[QStringLiteral("FrameSPECR")].visible);
    // Index 0 is a left item and index 1 its right-hand neighbour, so points boxes show at even
    // indexes.
    EXPECT_TRUE(model->pointsBoxes[0].visible);
    EXPECT_FALSE(model->pointsBoxes[1].visible);
}

TEST_P(EditorEditing, MultipleChoiceMarksFollowTheirAnswers)
{
    question(QStringLiteral("Multiple Choice"), 4);
    model->oAnswer_Click(2);
    // For this type column 15 holds the 0-based index of the marked answer, here the third.
    EXPECT_EQ(cell(15), QStringLiteral("2"));
    focusAnswer(0);
    model->removeAnswer();
    // Removing answer 0 shifts the rest up by one, so the mark goes from 2 to 1 and still belongs
    // to "Answer 3". The bold cell follows: answer 1 is in column 5 + 1 = 6.
    EXPECT_EQ(cell(15), QStringLiteral("1"));
    EXPECT_EQ(cell(16), QStringLiteral("3"));
    EXPECT_EQ(cell(5), QStringLiteral("Answer 2"));
    EXPECT_TRUE(g().cellFontBold(cur(), 6));
    // Index 1 is now the marked answer itself. Removing it empties the code instead of passing the
    // mark on to a neighbour.
    focusAnswer(1);
    model->removeAnswer();
    EXPECT_EQ(cell(15), QString());
    EXPECT_EQ(cell(16), QStringLiteral("2"));
}

TEST_P(EditorEditing, CheckBoxesCodeAndClearing)
{
    question(QStringLiteral("CheckBoxes"), 4);
    // The value is set before the handler runs because a real check box has already changed state
    // when its click event arrives.
    model->Check1[0].value = 1;
    model->Check1_Click(0);
    model->Check1[2].value = 1;
    model->Check1_Click(2);
    // The code has ten places, one per possible answer, with 1 for a ticked one: answers 0 and 2
    // give 1 in the first and third places.
    EXPECT_EQ(cell(15), QStringLiteral("1010000000"));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to clear all answers?"));
    model->clearAnswers();
    // The row is written explicitly here before its cells are read. A cleared CheckBoxes code is
    // ten zeros, whereas Multiple Choice without a mark leaves the cell empty.
    model->storeQuestionRow();
    EXPECT_EQ(cell(15), QStringLiteral("0000000000"));
    EXPECT_EQ(cell(16), QStringLiteral("0"));
    EXPECT_TRUE(cell(29).isEmpty());
}

TEST_P(EditorEditing, OrderingAndMatchingCodes)
{
    question(QStringLiteral("Ordering"), 4);
    // Each click moves an answer to the next rank no other answer holds, and past the last one
    // back to none. D shows both: 1 is taken, so it gets 2; then 3 and 4 are taken, so it ends
    // with none.
    model->btnAnswer_Click(1);   // B: 1
    model->btnAnswer_Click(0);   // A: 2
    model->btnAnswer_Click(0);   // A: 3
    model->btnAnswer_Click(2);   // C: 2
    model->btnAnswer_Click(2);   // C: 4
    model->btnAnswer_Click(3);   // D: 2
    model->btnAnswer_Click(3);   // D: none
    // Places stand for answers A, B, C and so on, and hold the rank minus one, with X for no rank:
    // A has 3, B has 1, C has 4 and D none, hence 2, 0, 3, X.
    EXPECT_EQ(cell(15), QStringLiteral("203XXXXXXX"));
    // Removing the ranked C closes the gap in the ranks.
    focusAnswer(2);
    model->removeAnswer();
    // C held the highest rank, so A and B keep 2 and 0, and D's X moves up into the third place.
    EXPECT_EQ(cell(15), QStringLiteral("20XXXXXXXX"));

    question(QStringLiteral("Matching"), 0);
    // Matching grows by a left and a right item together, so the count rises by two per call.
    model->addAnswerCommand();
    EXPECT_EQ(QuestionBuffer().answerCount, 4);
    model->addAnswerCommand();
    EXPECT_EQ(QuestionBuffer().answerCount, 6);
    model->btnAnswer_Click(0);   // A: pair 1
    model->btnAnswer_Click(3);   // D: pair 1
    model->btnAnswer_Click(2);   // C: pair 2
    model->btnAnswer_Click(1);   // B: pair 1 is taken on the right by D, so pair 2
    EXPECT_EQ(model->btnAnswer[1].caption, QStringLiteral("2"));
    // A and C are left items, B and D right ones; a pair number may be used once on either side.
    // Stored minus one, A = 1, B = 2, C = 2, D = 1 becomes 0, 1, 1, 0.
    EXPECT_EQ(cell(15), QStringLiteral("0110XXXXXX"));
    // An eleventh answer is never added.
    for (int i = 0; i < 5; ++i)
        model->addAnswerCommand();
    EXPECT_EQ(QuestionBuffer().answerCount, 10);
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("addA")));
}

TEST_P(EditorEditing, OptionsExcludeEachOtherAndPointsPerAnswer)
{
    question(QStringLiteral("CheckBoxes"), 3);
    model->setSpecAnsScore(false);
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("spec_ans_score")));
    // Partial credit and points per answer cannot both be on: switching on one clears the other in
    // the tools and in the row.
    model->setPartial(false);
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("partial")));
    EXPECT_FALSE(seams.toolChecked(QStringLiteral("spec_ans_score")));
    // Read through readsTrue because the cell may hold any of several texts for a flag.
    EXPECT_FALSE(VTSVL_VLModel::readsTrue(cell(41)));
    model->setSpecAnsScore(false);
    EXPECT_FALSE(seams.toolChecked(QStringLiteral("partial")));
    // Switching to points per answer resets the question's points, and they are built up again as
    // the answers' points are typed.
    EXPECT_EQ(cell(3), QStringLiteral("0"));
    EXPECT_EQ(cell(52), QStringLiteral("0"));
    EXPECT_FALSE(seams.toolChecked(QStringLiteral("ckOmitWrong")));
    const char* values[] = {"2", "5", "3"};
    for (int i = 0; i < 3; ++i) {
        model->txtAnsPoints[i] = QString::fromLatin1(values[i]);
        model->txtAnsPoints_Change(i);
    }
    // Several boxes may be ticked, so the question is worth the sum of its answers: 2 + 5 + 3 =
    // 10.
    EXPECT_EQ(cell(3), QStringLiteral("10"));
    model->txtAnsPoints[2] = QStringLiteral("-4");
    model->txtAnsPoints_Change(2);
    // A negative value counts as a deduction and stays out of the maximum: 2 + 5 = 7, not 3.
    EXPECT_EQ(cell(3), QStringLiteral("7"));

    question(QStringLiteral("Multiple Choice"), 3);
    model->setSpecAnsScore(false);
    for (int i = 0; i < 3; ++i) {
        model->txtAnsPoints[i] = QString::fromLatin1(values[i]);
        model->txtAnsPoints_Change(i);
    }
    // With the same three values, Multiple Choice is worth its best single answer, 5, since just
    // one can be chosen.
    EXPECT_EQ(cell(3), QStringLiteral("5"));
}

TEST_P(EditorEditing, OptionsOnSelectedRowsOfTheList)
{
    for (const char* t : {"Multiple Choice", "Matching", "Ordering"})
        question(QString::fromLatin1(t), 2);
    // With the list showing, option and points commands act on the selected rows instead of one
    // question. Row and RowSel are the two ends of the selection.
    model->showSummaryList();
    g().setRow(1);
    g().setRowSel(3);
    model->setRandom();
    EXPECT_EQ(g().TextMatrix(1, 18), QStringLiteral("True"));
    // Matching lies inside the selection but does not take the random option, so its row is passed
    // over while its neighbours change.
    EXPECT_EQ(g().TextMatrix(2, 18), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(3, 18), QStringLiteral("True"));
    model->setPartial(false);
    // Of these three types only Ordering accepts partial credit.
    EXPECT_EQ(g().TextMatrix(1, 19), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(2, 19), QStringLiteral("0"));
    EXPECT_EQ(g().TextMatrix(3, 19), QStringLiteral("True"));
    // Typed points reach the rows without points per answer.
    g().setTextMatrix(2, 41, QStringLiteral("True"));
    model->txtPointsChange(QStringLiteral("4"), false);
    EXPECT_EQ(g().TextMatrix(1, 3), QStringLiteral("4"));
    // Still the default score: row 2 has points per answer, so a typed total must not overwrite
    // it.
    EXPECT_EQ(g().TextMatrix(2, 3), QStringLiteral("2"));
    EXPECT_EQ(g().TextMatrix(3, 3), QStringLiteral("4"));
}

TEST_P(EditorEditing, BlanksAreMadeReletteredAndRemoved)
{
    model->setUpQuestion(QStringLiteral("Fill in the Blanks"));
    model->rtbQuestion.setText(QStringLiteral("The sky is blue"));
    // Called by hand after the text is set, so that the model takes in the new question text.
    model->questionTextChanged();
    // Refusals first.
    model->rtbQuestion.select(0, 0);
    prompts().answer(vb::vbOK, QStringLiteral("Highlight the text you want to make into an answer."));
    model->mnuFITBCreateAnswer_Click();
    // Position 3 is the space after "The". Together with the empty selection before it, it leaves
    // the answer count at 0.
    model->rtbQuestion.select(3, 1);   // a blank only
    model->mnuFITBCreateAnswer_Click();
    EXPECT_EQ(QuestionBuffer().answerCount, 0);

    model->rtbQuestion.select(11, 4);
    model->mnuFITBCreateAnswer_Click();
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("The sky is A:__________"));
    EXPECT_EQ(cell(5), QStringLiteral("blue"));
    model->rtbQuestion.select(4, 3);
    model->mnuFITBCreateAnswer_Click();
    // Letters follow the position in the text, not the order of creation. "sky" stands before the
    // first blank, so it becomes A, and "blue" moves to B and from column 5 to column 6.
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("The A:__________ is B:__________"));
    EXPECT_EQ(cell(5), QStringLiteral("sky"));
    EXPECT_EQ(cell(6), QStringLiteral("blue"));
    EXPECT_EQ(cell(16), QStringLiteral("2"));
    EXPECT_EQ(cell(2), QStringLiteral("The A:__________ is B:__________"));
    // The markers are protected.
    model->rtbQuestion.select(4, 12);
    EXPECT_TRUE(model->rtbQuestion.SelProtected().toBool());
    // A selection touching a marker is refused silently.
    model->rtbQuestion.select(2, 4);
    model->mnuFITBCreateAnswer_Click();
    EXPECT_EQ(QuestionBuffer().answerCount, 2);

    // Removing A puts "sky" back and B becomes A.
    focusAnswer(0);
    model->removeAnswer();
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("The sky is A:__________"));
    EXPECT_EQ(QuestionBuffer().answerCount, 1);
    EXPECT_EQ(cell(5), QStringLiteral("blue"));
    EXPECT_TRUE(cell(6).isEmpty());
    // The code has one X for the one remaining blank and is not padded to ten places as the other
    // types' codes are.
    EXPECT_EQ(cell(15), QStringLiteral("X"));
}

TEST_P(EditorEditing, BlanksRefuseLineEndsAndAnEleventh)
{
    model->setUpQuestion(QStringLiteral("Fill in the Blanks"));
    model->rtbQuestion.setText(QStringLiteral("one two\r\nthree a b c d e f g h i j k ."));
    // Starts at "two" and runs on over the line end into "three".
    model->rtbQuestion.select(4, 7);
    prompts().answer(vb::vbOK, QStringLiteral("You cannot include end-of-lines in a blank."));
    model->mnuFITBCreateAnswer_Click();
    EXPECT_EQ(QuestionBuffer().answerCount, 0);
    // 'a' to 'k' is eleven letters, one more than a question can hold.
    for (char w = 'a'; w <= 'k'; ++w) {
        // The spaces around the letter keep it from matching inside a word such as "three"; the +
        // 1 steps over the leading space to the letter itself.
        const int at = int(model->rtbQuestion.Text().indexOf(QStringLiteral(" %1 ").arg(QLatin1Char(w)))) + 1;
        // A letter that is not found gives -1 + 1 = 0, which stops the test before a wrong place
        // is selected.
        ASSERT_GT(at, 0);
        model->rtbQuestion.select(at, 1);
        model->mnuFITBCreateAnswer_Click();   // the eleventh silently makes nothing
    }
    EXPECT_EQ(QuestionBuffer().answerCount, 10);
    EXPECT_TRUE(model->rtbQuestion.Text().contains(QStringLiteral(" k .")));
    EXPECT_TRUE(model->rtbQuestion.Text().contains(QStringLiteral("J:__________")));
}

TEST_P(EditorEditing, SectionsAreAddedMovedAndRemoved)
{
    // 51 characters is one too many. The 50-character name further down is accepted, so the limit
    // is tested from both sides.
    prompts().input(QString(51, u'x'));
    prompts().answer(vb::vbOK, QStringLiteral("Use a shorter name."));
    model->mnuNewSection_Click();
    EXPECT_EQ(model->sectionCount(), 1);
    // No value stands for a cancelled input box, which adds no section.
    prompts().input(std::nullopt);
    model->mnuNewSection_Click();
    EXPECT_EQ(model->sectionCount(), 1);
    model->sectionTab.tabs[0].caption = QStringLiteral("A");
    for (const char* name : {"B", "C", "D"}) {
        prompts().input(QString::fromLatin1(name));
        model->mnuNewSection_Click();
    }
    prompts().input(QString(50, u'y'));
    model->mnuNewSection_Click();
    EXPECT_EQ(model->sectionCount(), 5);
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("mnuRemoveSection")));
    EXPECT_TRUE(model->structureChanged);
    auto captions = [&] {
        // The first letter of each caption is enough to compare the order of sections; the long
        // name shows up as "y".
        QStringList c;
        for (const SectionTabItem& t : model->sectionTab.tabs)
            c << t.caption.left(1);
        return c.join(QString());
    };
    // A tab's tag is the index of its grid. Comparing it after the move shows that the section
    // took its grid along.
    const int gridOfA = model->sectionTab.tabs[0].tag;
    prompts().input(QStringLiteral("3"));
    model->mnuMoveSection_Click();
    // Adding sections left A in view, so A is the one moved. It is taken out and put back as
    // third, and it stays the current section.
    EXPECT_EQ(captions(), QStringLiteral("BCADy"));
    EXPECT_EQ(EditorPosition().currentSection, 3);
    EXPECT_EQ(model->gridIndexOfSection(3), gridOfA);
    // The section's present position, zero, a position past the end and text that is no number all
    // leave the order as it is.
    for (const char* bad : {"3", "0", "9", "x"}) {
        prompts().input(QString::fromLatin1(bad));
        model->mnuMoveSection_Click();
        EXPECT_EQ(captions(), QStringLiteral("BCADy")) << bad;
    }
    // Removing a stored section with stored questions records both.
    model->sectionAt(3)->ID = 77;
    rows(3, 2);
    prompts().answer(vb::vbYes, QStringLiteral("delete this section and all of its questions"));
    model->mnuRemoveSection_Click();
    EXPECT_EQ(captions(), QStringLiteral("BCDy"));
    EXPECT_EQ(model->sectionDeleteList, QStringList{QStringLiteral("77")});
    // Rows are deleted from the bottom up, so the higher number is recorded first.
    EXPECT_EQ(model->deleteList, (QStringList{QStringLiteral("102"), QStringLiteral("101")}));
    EXPECT_EQ(EditorPosition().currentSection, 1);
    while (model->sectionCount() > 1) {
        // Each removal asks again, so an answer is queued on every pass, before the call.
        prompts().answer(vb::vbYes);
        model->mnuRemoveSection_Click();
    }
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("mnuRemoveSection")));
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("mnuMoveNewSection")));
    // The tool is disabled by now, yet the command itself also refuses when called directly.
    prompts().answer(vb::vbOK, QStringLiteral("Sorry, but you must have at least one section."));
    model->mnuRemoveSection_Click();
}

TEST_P(EditorEditing, RemovingRowsAsksAndRenumbers)
{
    rows(1, 6);
    model->showSummaryList();
    g().setRow(2);
    g().setRowSel(4);
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to remove the selected questions?"));
    // The second argument is what separates this from the cut in CutAndCopyPasteInGridOrder: false
    // removes the rows without putting them in the buffer.
    model->removeQuestions(true, false, true);
    EXPECT_EQ(texts(1), (QStringList{"Q1", "Q5", "Q6"}));
    // Compares the last character because the current row has ">" in front of its number.
    EXPECT_EQ(g().TextMatrix(2, 0).right(1), QStringLiteral("2"));
    EXPECT_EQ(model->deleteList, (QStringList{"104", "103", "102"}));
    EXPECT_EQ(EditorPosition().questionsInSection, 3);
    EXPECT_EQ(g().cellBackColor(2, 1), VTSVL_VLModel::kGrey);
    // The only question of a section: a blank row 1 stays.
    QString name;
    model->addSectionTab(2, 0, name);
    model->sectionTab.select(2);
    // Selecting the tab is not enough: the click handler makes section 2 the current one, which
    // rows and deleteQuestion rely on.
    model->sectionTab_Click();
    rows(2, 1);
    // Zero stands for the current question, here row 1.
    model->deleteQuestion(0);
    // The header and the blank row remain, the same shape as a new section, so the next question
    // can fill row 1.
    EXPECT_EQ(g(2).Rows(), 2);
    EXPECT_TRUE(g(2).TextMatrix(1, 0).isEmpty());
    EXPECT_EQ(EditorPosition().questionsInSection, 0);
    EXPECT_EQ(model->deleteList.last(), QStringLiteral("101"));
}

TEST_P(EditorEditing, CutAndCopyPasteInGridOrder)
{
    rows(1, 5);
    QString name;
    model->addSectionTab(2, 0, name);
    model->showSummaryList();
    g().setRow(2);
    g().setRowSel(4);
    prompts().answer(vb::vbYes);
    model->removeQuestions(true, true, true);
    model->sectionTab.select(2);
    model->sectionTab_Click();
    model->pasteBuffer();   // into the empty section: from row 1
    EXPECT_EQ(texts(2), (QStringList{"Q2", "Q3", "Q4"}));
    // The cut questions went on deleteList under their old numbers, so pasted rows start without
    // one and count as new.
    EXPECT_EQ(g(2).TextMatrix(1, 24), QStringLiteral("0"));
    EXPECT_EQ(g(2).cellForeColor(1, 1), VTSVL_VLModel::kRed);
    // A copy pastes in grid order too.
    g(2).setRow(1);
    g(2).setRowSel(3);
    model->copySelectionToBuffer();
    EditorPosition().currentQuestion = 1;
    model->pasteBuffer();
    // Pasted after row 1: the old Q2, then the copies Q2, Q3, Q4, then the old Q3 and Q4.
    EXPECT_EQ(texts(2), (QStringList{"Q2", "Q2", "Q3", "Q4", "Q3", "Q4"}));
    EXPECT_EQ(EditorPosition().questionsInSection, 6);
}

TEST_P(EditorEditing, CloneMoveAndSwap)
{
    rows(1, 5);
    EditorPosition().currentQuestion = 2;
    prompts().input(QStringLiteral("21"));
    prompts().answer(vb::vbOK, QStringLiteral("You can clone at most 20 questions at a time"));
    model->cloneQuestion();
    for (const char* none : {"0", "-3", ""}) {
        prompts().input(QString::fromLatin1(none));
        model->cloneQuestion();
    }
    EXPECT_EQ(g().Rows(), 6);
    prompts().input(QStringLiteral("20"));
    model->cloneQuestion();
    EXPECT_EQ(g().Rows(), 26);
    // Twenty copies of row 2 fill rows 3 to 22, so Q3 is pushed down to row 23.
    EXPECT_EQ(g().TextMatrix(22, 2), QStringLiteral("Q2"));
    EXPECT_EQ(g().TextMatrix(23, 2), QStringLiteral("Q3"));

    // Moves in a section of five.
    prompts().answer(vb::vbNo, QStringLiteral("Do you want to save the changes"));
    ASSERT_TRUE(model->newBlankTest(0));
    rows(1, 5);
    const struct {
        const char* answer;
        QStringList order;
    } moves[] = {{"4", {"Q1", "Q3", "Q4", "Q2", "Q5"}},
                 {"9", {"Q1", "Q3", "Q4", "Q5", "Q2"}},
                 {"0", {"Q2", "Q1", "Q3", "Q4", "Q5"}},
                 {"2", {"Q1", "Q2", "Q3", "Q4", "Q5"}}};
    for (const auto& m : moves) {
        GridModel& grid = g();
        // The previous move left the texts in another order, so they are rewritten to make every
        // case start from Q1 to Q5.
        for (int r = 1; r <= 5; ++r)
            grid.setTextMatrix(r, 2, QStringLiteral("Q%1").arg(r));
        EditorPosition().currentQuestion = 2;
        prompts().input(QString::fromLatin1(m.answer));
        model->moveQuestion();
        EXPECT_EQ(texts(1), m.order) << m.answer;
    }
    // Swap: with itself nothing; with 4 the rows trade places.
    for (int r = 1; r <= 5; ++r)
        g().setTextMatrix(r, 2, QStringLiteral("Q%1").arg(r));
    EditorPosition().currentQuestion = 3;
    prompts().input(QStringLiteral("3"));
    model->swapQuestion();
    EXPECT_EQ(texts(1), (QStringList{"Q1", "Q2", "Q3", "Q4", "Q5"}));
    prompts().input(QStringLiteral("4"));
    model->swapQuestion();
    EXPECT_EQ(texts(1), (QStringList{"Q1", "Q2", "Q4", "Q3", "Q5"}));
    // The marker stays on row 3: the rows change places while the current position does not.
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral(">3"));
}

TEST_P(EditorEditing, MovingToAnotherSectionAndDuplicates)
{
    rows(1, 2);
    QString name;
    model->addSectionTab(2, 0, name);
    EditorPosition().currentQuestion = 1;
    prompts().input(QStringLiteral("2"));
    model->moveQuestionNewSection();
    EXPECT_EQ(texts(2), QStringList{"Q1"});
    EXPECT_EQ(texts(1), QStringList{"Q2"});
    // Moving to another section works as delete and add: the new row has no stored number, and the
    // old number goes on deleteList.
    EXPECT_EQ(g(2).TextMatrix(1, 24), QStringLiteral("0"));
    EXPECT_EQ(model->deleteList, QStringList{"101"});

    // Duplicates ignore letter case; an answer of difference keeps both.
    GridModel& a = g(1);
    // One row was left after the move; two more make three.
    a.AddItem(QString());
    a.AddItem(QString());
    for (int r = 1; r <= 3; ++r) {
        a.setTextMatrix(r, 0, QString::number(r));
        a.setTextMatrix(r, 2, r == 2 ? QStringLiteral("SAME") : QStringLiteral("same"));
        a.setTextMatrix(r, 26, QStringLiteral("same"));
        a.setTextMatrix(r, 16, QStringLiteral("1"));
        // Rows 1 and 2 differ just in the letter case of column 2, while row 3 has another answer.
        // Row 2, numbered 202, is therefore the one removed.
        a.setTextMatrix(r, 29, r == 3 ? QStringLiteral("other") : QStringLiteral("answer"));
        a.setTextMatrix(r, 24, QString::number(200 + r));
    }
    // Shares the question text with section 1, but its other compared columns are not filled
    // alike, and the row stays.
    g(2).setTextMatrix(1, 2, QStringLiteral("same"));
    prompts().answer(vb::vbOK, QStringLiteral("1 duplicate questions were removed."));
    model->removeDuplicateQuestions();
    EXPECT_EQ(a.Rows(), 3);
    EXPECT_EQ(model->deleteList.last(), QStringLiteral("202"));
    EXPECT_EQ(g(2).Rows(), 2);
}

TEST_P(EditorEditing, NavigationWrapsAndAddsRowsAfterTheCurrent)
{
    model->setUpQuestion(QStringLiteral("Essay"));
    EXPECT_EQ(g().Rows(), 2);   // the blank row 1 became the question
    model->setUpQuestion(QStringLiteral("Essay"));
    model->setUpQuestion(QStringLiteral("Essay"));
    EditorPosition().currentQuestion = 1;
    model->goQ();
    // A new question goes in after the current one, not at the end: from row 1 it becomes row 2,
    // and the two Essays behind it move to rows 3 and 4.
    model->setUpQuestion(QStringLiteral("Likert"));
    EXPECT_EQ(cur(), 2);
    EXPECT_EQ(g().TextMatrix(2, 1), QStringLiteral("Likert"));
    EXPECT_EQ(g().TextMatrix(4, 0), QStringLiteral("4"));
    EditorPosition().currentQuestion = 4;
    model->nextQ();
    EXPECT_EQ(cur(), 1);
    model->prevQ();
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(seams.tool(QStringLiteral("QNumber")).caption, QStringLiteral("Question 4 of 4 (4 total) "));
    // Subjects of the section: the questions without one first.
    for (int r = 1; r <= 3; ++r) {
        g().setTextMatrix(r, 25, r == 2 ? QStringLiteral("0") : QStringLiteral("7"));
        g().setTextMatrix(r, 4, r == 2 ? QString() : QStringLiteral("Seven"));
    }
    // Row 4 gets the id but no name in column 4. It still counts under 7, so grouping goes by the
    // id: one question without a subject, three with 7.
    g().setTextMatrix(4, 25, QStringLiteral("7"));
    QList<int16_t> counts;
    QList<int32_t> ids;
    const QStringList names = model->listOfSubjects(counts, ids);
    EXPECT_EQ(ids, (QList<int32_t>{0, 7}));
    EXPECT_EQ(counts, (QList<int16_t>{1, 3}));
    EXPECT_EQ(names.size(), 2);
    // Captions of notes and feedback.
    g().setTextMatrix(4, 58, QString(100, u'n'));
    model->refreshNotesCaption();
    EXPECT_EQ(seams.tool(QStringLiteral("txtNotes")).caption, QString(58, u'n') + QStringLiteral("..."));
    g().setTextMatrix(4, 54, QStringLiteral("More"));
    g().setTextMatrix(4, 40, QStringLiteral("Read chapter\n2 again please"));
    g().setTextMatrix(4, 56, QStringLiteral("https://example.org"));
    model->refreshFeedbackCaption();
    // The line end shows as two spaces, twenty characters of the text are kept before the dots,
    // and the link in column 56 does not appear.
    EXPECT_EQ(seams.tool(QStringLiteral("txtFeedback")).caption, QStringLiteral("Label: More, Text: Read chapter  2 agai..."));
}

TEST_P(EditorEditing, TypeWordsRichMarkersAndTheEmptySection)
{
    // Type 7 has no word of its own and falls back to "Question Bank".
    for (const auto& [type, word] : {std::pair{0, "Test"}, {1, "Survey"}, {2, "Test"}, {3, "Question Bank"}, {7, "Question Bank"}}) {
        CurrentTest().TestType = type;
        EXPECT_EQ(model->getTypeString(), QString::fromLatin1(word)) << type;
    }
    // Puts back the type the fixture started with, as the loop above left it at 7.
    CurrentTest().TestType = 0;
    // The rich text marker is recognised in any letter case, but only at the very start; further
    // in, the text is returned as it is.
    EXPECT_EQ(model->plainOf(QStringLiteral("{\\RTF1\\ansi Capital}")), QStringLiteral("Capital"));
    EXPECT_EQ(model->plainOf(QStringLiteral("x{\\rtf1\\ansi y}")), QStringLiteral("x{\\rtf1\\ansi y}"));
    // A new test: one section, one empty row, counted as empty.
    EXPECT_EQ(model->sectionCount(), 1);
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Section 1"));
    EXPECT_FALSE(model->sectionHasQuestions(1));
    EXPECT_FLOAT_EQ(model->computeTestTotal(), 0);
    EXPECT_EQ(model->sectionScoreText, QStringLiteral("Section Score: 0"));
    EXPECT_EQ(model->gridIndexOfSection(0), 0);
    // Positions without a section, 0 and past the end, give 0, while -1 gives the section in view.
    EXPECT_EQ(model->gridIndexOfSection(5), 0);
    EXPECT_EQ(model->gridIndexOfSection(-1), model->sectionTab.tabs[0].tag);
    EXPECT_EQ(seams.caption, QStringLiteral("Test: New Test"));
    EXPECT_EQ(Session().curLock()->LockType(), 1);
}

TEST_P(EditorEditing, SubjectReferenceAndTheEmptySectionHint)
{
    EXPECT_TRUE(model->rtbQuestion.Text().startsWith(QStringLiteral("To start adding questions, click on the ")));
    EXPECT_FALSE(model->questionBoxEnabled);
    for (int i = 0; i < 3; ++i)
        question(QStringLiteral("Essay"), 0);
    g().setTextMatrix(2, 25, QStringLiteral("7"));
    model->showSummaryList();
    g().setRow(1);
    g().setRowSel(2);
    // Clears the changed state left by the set-up above, so that isChanged below can only be the
    // result of setSubject.
    model->setSave(false);
    // Stands in for the subject dialog: it leaves the choice in QuestionBuffer, where setSubject
    // picks it up.
    seams.onChoose = [](const QString& action) {
        ASSERT_EQ(action, QStringLiteral("ShowTopics"));
        QuestionBuffer().subjectId = 7;
        QuestionBuffer().subjectName = QStringLiteral("Seven");
    };
    model->structureChanged = 0;
    model->setSubject();
    EXPECT_EQ(g().TextMatrix(1, 4), QStringLiteral("Seven"));
    // Row 2 had subject 7 before and keeps it; row 3 lies outside the selection and stays without
    // one.
    EXPECT_EQ(g().TextMatrix(2, 25), QStringLiteral("7"));
    EXPECT_EQ(g().TextMatrix(3, 25), QStringLiteral("0"));
    EXPECT_TRUE(model->isChanged());
    EXPECT_TRUE(model->structureChanged);
    // A cancelled choice changes nothing.
    seams.onChoose = [](const QString&) { QuestionBuffer().subjectId = -1; };
    model->setSave(false);
    model->setSubject();
    EXPECT_FALSE(model->isChanged());
    // The reference text reaches every selected row of the list.
    model->txtQRefChange(QStringLiteral("p. 12"));
    EXPECT_EQ(g().TextMatrix(1, 23), QStringLiteral("p. 12"));
    EXPECT_EQ(g().TextMatrix(2, 23), QStringLiteral("p. 12"));
    EXPECT_TRUE(g().TextMatrix(3, 23).isEmpty());
    // The grid taking the focus collapses the answer box's selection and switches the tools.
    model->rtbAnswer[0]->setText(QStringLiteral("abc"));
    model->rtbAnswer_GotFocus(0);
    // Taking the focus selects the whole text of the answer box, here three characters.
    EXPECT_EQ(model->rtbAnswer[0]->SelLength(), 3);
    model->MSFlexGrid1_GotFocus();
    EXPECT_EQ(model->rtbAnswer[0]->SelLength(), 0);
    EXPECT_EQ(model->lastControl, QStringLiteral("MSFlexGrid1"));
    // With the grid as the last control there is no answer to remove, so the tool goes off.
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("removeA")));
    // The default of true makes the check fail if the band was never switched at all.
    EXPECT_FALSE(seams.bandEnabled.value(QStringLiteral("Format"), true));
    // The media tools follow the row.
    g().setTextMatrix(1, 20, QStringLiteral("4"));
    g().setTextMatrix(1, 39, QStringLiteral("Heart"));
    EditorPosition().currentQuestion = 1;
    // The current question was set directly, without navigation, so the media tools are refreshed
    // by hand.
    model->refreshMediaToolbar();
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("editMedia")));
    EXPECT_EQ(seams.tool(QStringLiteral("mediaName")).caption, QStringLiteral("Heart"));
}

// The tests are parameterised by database engine and run once for every value listed here.
INSTANTIATE_TEST_SUITE_P(Engines, EditorEditing, ::testing::Values(DbEngine::SQLite), engineParamName);

} // namespace
