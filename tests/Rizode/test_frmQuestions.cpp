// The question window through its controls on a real attempt: the answer area of
// each type, capture and restore, the keys, the toolbar's checks, review mode,
// the unanswered loop, the close box and a resize that records nothing.
#include "Rizode/ui/frmQuestions.h"
#include "tests/Rizode/QuestionWindowFixture.h"
#include "tests/Rizode/RefuseDetail.h"
#include "tests/support/HelpRecorder.h"
#include "common/ui/modURL_RTF.h"
#include "platform/HelpService.h"
#include "common/HTMLHelp.h"
#include <QFile>
#include "Rizode/ui/frmUserFB.h"

#include <QCloseEvent>

using namespace vts::test;
using platform::ui::PixelsToTwips;

namespace {

// Shared answer texts for the choice, ordering and matching questions. Positions count from 0
// throughout the tests, so Plum is position 2 and is the third answer on screen.
const QStringList four{QStringLiteral("Apple"), QStringLiteral("Pear"), QStringLiteral("Plum"), QStringLiteral("Fig")};

// Every TEST_P below runs on this fixture, once per database engine. It adds just the two helpers;
// the attempt, the control lookups and the scripted prompts come from its base class.
class QuestionWindow : public QuestionWindowTest {
protected:
    // Builds a Multiple Choice question from the first n shared texts. The default key "2" is a
    // position counted from 0, so Plum is right and Apple is wrong. A question of one answer needs
    // its own key, as in mc(1, "0").
    static QuestionDef mc(int n = 4, const QString& key = QStringLiteral("2"))
    {
        return {QStringLiteral("Multiple Choice"), four.mid(0, n), key, {}};
    }
    // Qt reports geometry in pixels while the expected layout is in twips. One pixel is 15 twips
    // here, so the tolerance of 15 used in the geometry checks allows for one pixel of rounding.
    static int tw(int px) { return PixelsToTwips(px); }
};

TEST_P(QuestionWindow, ChoiceLayoutsTwoColumnsAndRowsByCount)
{
    // Ten answers fill every answer position the window has, which gives the tallest grid, five
    // rows of two.
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("Answer %1").arg(i);
    // The True / False question is given a third answer, "Maybe", on purpose: the visibility check
    // for it expects two options whatever the number of texts.
    makeTest({{mc(4), {QStringLiteral("True / False"), {QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("Maybe")}, QStringLiteral("0"), {}},
               {QStringLiteral("CheckBoxes"), ten, QStringLiteral("1010000000"), {}}, mc(1, QStringLiteral("0"))}});
    take();
    EXPECT_EQ(prompts().shownTexts(), QStringList{QStringLiteral("Are you sure you want to take the test Cells?")});
    EXPECT_EQ(w().QType->text(), QStringLiteral("Multiple Choice"));
    EXPECT_EQ(w().helpContext(), 2431);
    EXPECT_EQ(panel("Q"), QStringLiteral("Question 1 of 4"));
    // The loop runs over all ten positions, not just the four in use, so it also catches a control
    // left visible beyond the answer count or one that belongs to another question type.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(opt(i)->isVisible(), i < 4) << i;
        EXPECT_EQ(answerBox(i)->isVisible(), i < 4) << i;
        EXPECT_FALSE(box(i)->isVisible());
        EXPECT_FALSE(mark(i)->isVisible());
    }
    EXPECT_EQ(plain(answerBox(2)), QStringLiteral("Plum"));
    // Positions 1 and 2 share a row, odd ones on the left with the selector left of the box.
    EXPECT_EQ(answerBox(0)->y(), answerBox(1)->y());
    EXPECT_LT(answerBox(0)->y(), answerBox(2)->y());
    EXPECT_LT(answerBox(0)->x(), answerBox(1)->x());
    EXPECT_LT(opt(0)->x(), answerBox(0)->x());
    EXPECT_GT(opt(1)->x(), answerBox(1)->x());
    EXPECT_EQ(answerBox(2)->x(), answerBox(0)->x());
    // QRect's bottom() is y + height - 1, so 1 is added to reach the edge under the question box.
    // The answer area starts below the splitter and a gap of 50 twips, and the first answer stands
    // 100 twips lower still.
    const int areaTop = tw(w().rtbQuestion->geometry().bottom() + 1) + tw(w().picVSplit->height()) + 50;
    EXPECT_NEAR(tw(answerBox(0)->y()), areaTop + 100, 15);

    click("Forward");
    EXPECT_EQ(w().QType->text(), QStringLiteral("True / False"));
    EXPECT_EQ(w().helpContext(), 2433);
    // Moving on must hide the third and fourth options that the previous question showed, so this
    // checks what is taken away as well as what is shown.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(opt(i)->isVisible(), i < 2) << i;

    click("Forward");
    EXPECT_EQ(w().helpContext(), 2432);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(box(i)->isVisible()) << i;
        EXPECT_FALSE(opt(i)->isVisible());
    }
    // Five rows: position 9 on the left of the last row, 10 on the right.
    EXPECT_EQ(answerBox(8)->y(), answerBox(9)->y());
    EXPECT_LT(answerBox(8)->x(), answerBox(9)->x());
    EXPECT_GT(answerBox(8)->y(), answerBox(6)->y());
    // Distance between two rows while the area is split in five. It has to be measured before
    // moving on, because the next question lays out the same boxes again.
    const int rowHeight = answerBox(2)->y() - answerBox(0)->y();

    click("Forward");
    // One answer still takes half the area: two rows.
    EXPECT_TRUE(answerBox(0)->isVisible());
    EXPECT_FALSE(answerBox(1)->isVisible());
    // With two rows instead of five the same area gives each row about 5 / 2 = 2.5 times the
    // height. Asking for more than 2 leaves room for the gaps between rows.
    EXPECT_GT(answerBox(0)->height(), 2 * rowHeight);
}

TEST_P(QuestionWindow, TypedBlankEssayAndPictureLayouts)
{
    // The order of these questions matters: the unknown type stands right after Point and Click,
    // since the last check needs to know which help topic was in force before it.
    makeTest({{{QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}},
               {QStringLiteral("Fill in the Blanks"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                                        QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
                                                        QStringLiteral("i")},
                QString(), {}},
               {QStringLiteral("Essay"), {}, QString(), {}},
               {QStringLiteral("Point and Click"), {QStringLiteral("R0,0,300,300,")}, QString(), {}},
               {QStringLiteral("Riddle"), {QStringLiteral("x")}, QString(), {}}}});
    take();
    EXPECT_EQ(w().helpContext(), 2435);
    EXPECT_TRUE(w().rtbSA->isVisible());
    // The question box has the focus; Tab goes on to the typed answer.
    EXPECT_EQ(QApplication::focusWidget(), w().rtbQuestion);
    // The key goes to the question box because that is where the focus rests when a question
    // opens. The Tab checks in this test prove that the tab order follows the answer area of the
    // current type.
    QTest::keyClick(w().rtbQuestion, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w().rtbSA);
    EXPECT_EQ(tw(w().rtbSA->x()), 495);   // 500 twips at whole pixels
    EXPECT_EQ(tw(w().rtbSA->height()), 480);
    // Short Answer has one text in its definition, but it is the expected answer and must not
    // appear in an answer box.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(answerBox(i)->isVisible());

    click("Forward");
    EXPECT_EQ(w().helpContext(), 2434);
    EXPECT_FALSE(w().rtbSA->isVisible());
    // Nine blanks leave the tenth position hidden, so both the box and its letter label are
    // checked on each side of the limit.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(blank(i)->isVisible(), i < 9) << i;
        EXPECT_EQ(ctl<QLabel>(QStringLiteral("lblFITB(%1)").arg(i))->isVisible(), i < 9) << i;
    }
    QTest::keyClick(w().rtbQuestion, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), blank(0));
    // The ninth blank's letter stands 30 twips further right than the others of its column.
    EXPECT_NEAR(tw(ctl<QLabel>(QStringLiteral("lblFITB(8)"))->x()) - tw(ctl<QLabel>(QStringLiteral("lblFITB(0)"))->x()), 30, 15);
    EXPECT_EQ(blank(0)->y(), blank(1)->y());

    click("Forward");
    EXPECT_EQ(w().helpContext(), 2438);
    EXPECT_TRUE(w().rtbEssay->isVisible());
    EXPECT_TRUE(button("wordCount")->Visible());
    EXPECT_TRUE(button("Expand")->Visible());
    EXPECT_FALSE(button("Print")->Visible());
    EXPECT_FALSE(button("Clear")->Enabled());
    QTest::keyClick(w().rtbQuestion, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w().rtbEssay);
    // The essay's normal position is kept before expanding, so that the second click can be
    // checked for an exact return.
    const int normalTop = w().rtbEssay->y();
    EXPECT_GT(normalTop, w().rtbQuestion->y());
    // One button toggles both ways. Expanded, the essay's top moves up to the question box's top
    // and the caption offers "Normal"; the next click undoes it.
    click("Expand");
    EXPECT_EQ(button("Expand")->Caption(), QStringLiteral("Normal"));
    EXPECT_EQ(w().rtbEssay->y(), w().rtbQuestion->y());
    click("Expand");
    EXPECT_EQ(w().rtbEssay->y(), normalTop);

    click("Forward");
    EXPECT_EQ(w().helpContext(), 2437);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(answerBox(i)->isVisible());
    EXPECT_FALSE(w().rtbEssay->isVisible());

    // An unknown type shows its texts but no answer area and keeps the help topic.
    click("Forward");
    EXPECT_EQ(w().QType->text(), QStringLiteral("Riddle"));
    // 2437 is the topic Point and Click set one question earlier. An unknown type sets none, so
    // the old value stays.
    EXPECT_EQ(w().helpContext(), 2437);
    EXPECT_EQ(plain(w().rtbQuestion), QStringLiteral("Question 5"));
}

TEST_P(QuestionWindow, EachTypeRecordsAndRestoresThroughItsControls)
{
    // One question of each type that records an answer from its own controls. The first half of
    // the test goes forward and checks what was saved; the second half goes back and checks what
    // the controls show again.
    makeTest({{mc(4),
               {QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}},
               {QStringLiteral("Ordering"), four, QStringLiteral("1302"), {}},
               {QStringLiteral("Matching"), four.mid(0, 4), QStringLiteral("0011"), {}},
               {QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}},
               {QStringLiteral("Fill in the Blanks"), {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}, QString(), {}},
               {QStringLiteral("Essay"), {}, QString(), {}}}});
    take();
    // Multiple Choice: the third option.
    opt(2)->click();
    click("Forward");
    // The answer is the chosen position counted from 0, so the third option gives "2". That equals
    // the key and scores the full fraction of 1.
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QStringLiteral("2"));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::fractionCorrect), QStringLiteral("1"));
    EXPECT_EQ(stored(1), QStringLiteral("2"));
    // CheckBoxes: the second and fourth.
    box(1)->click();
    box(3)->click();
    click("Forward");
    // The saved string has ten characters, one for each box the window has, although the question
    // has four answers and its key "0101" just four characters. Ticks in the second and fourth box
    // give 0101, and six zeros follow.
    EXPECT_EQ(stored(2), QStringLiteral("0101000000"));
    // Ordering: ranks 2, 4, 1, 3 by clicks on the buttons.
    mark(2)->click();   // 1
    mark(0)->click();   // 2
    mark(3)->click();   // 3
    mark(1)->click();   // 4
    EXPECT_EQ(mark(1)->text(), QStringLiteral("4"));
    click("Forward");
    // Each character is the rank of the item at that position, counted from 0. The items show 2,
    // 4, 1, 3, which are saved as 1, 3, 0, 2, and the six unused positions are X.
    EXPECT_EQ(stored(3), QStringLiteral("1302XXXXXX"));
    // Matching: each side numbers its items on its own.
    mark(0)->click();
    mark(1)->click();
    mark(2)->click();
    EXPECT_EQ(mark(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(mark(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(mark(2)->text(), QStringLiteral("2"));
    click("Forward");
    // Positions 0 and 2 are on the left and get ranks 1 and 2, saved as 0 and 1. Position 1 is the
    // first on the right and is saved as 0. Position 3 was not clicked, so it is X like the unused
    // ones.
    EXPECT_EQ(stored(4), QStringLiteral("001XXXXXXX"));
    // Short answer: two blanks count as an answer.
    QTest::keyClicks(w().rtbSA, QStringLiteral("  "));
    click("Forward");
    EXPECT_EQ(rec(5).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    EXPECT_TRUE(stored(5).startsWith(QStringLiteral("{\\rtf1")));
    // Blanks: only the second holds text.
    QTest::keyClicks(blank(1), QStringLiteral("green"));
    click("Forward");
    rizode::AttemptQuestion& fitb = rec(6);
    EXPECT_EQ(fitb.field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    rtf::RichTextModel split;
    // The blanks are saved together in one RTF text. It is split into one part per blank, and the
    // same model then serves to read the parts as plain text. A missing part would come back from
    // value() as an empty string.
    const QStringList lines = modRTF::SplitRTF(stored(6), split);
    split.setTextRTF(lines.value(1));
    EXPECT_EQ(split.Text().trimmed(), QStringLiteral("green"));
    split.setTextRTF(lines.value(0));
    EXPECT_TRUE(split.Text().trimmed().isEmpty());
    // One of three blanks is right and the two empty ones earn nothing, so the fraction is 1/3,
    // compared with a tolerance because it has no exact decimal form.
    EXPECT_NEAR(fitb.number(rizode::AttemptQuestion::fractionCorrect), 1.0 / 3, 1e-6);
    // Essay.
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Cells divide."));
    // Going back captures the essay just as going forward does. The last check of this test
    // depends on it, as nothing else records the essay text.
    click("Back");
    EXPECT_EQ(rizode::Session().currQuestion, 6);
    EXPECT_EQ(plain(blank(1)).trimmed(), QStringLiteral("green"));
    EXPECT_TRUE(plain(blank(0)).trimmed().isEmpty());
    // Five steps lead from question 6 to question 1. The answers on the way must be restored
    // correctly, since the checks further down read them after these moves.
    for (int q = 5; q >= 1; --q)
        click("Back");
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(opt(2)->isChecked());
    EXPECT_FALSE(opt(0)->isChecked());
    click("Forward");
    EXPECT_TRUE(box(1)->isChecked());
    EXPECT_TRUE(box(3)->isChecked());
    EXPECT_FALSE(box(0)->isChecked());
    click("Forward");
    EXPECT_EQ(mark(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(mark(1)->text(), QStringLiteral("4"));
    // The restored marks hold their slots: a click on the third item takes the free... none: clears.
    mark(2)->click();
    EXPECT_EQ(mark(2)->text(), QString());
    click("Forward");
    click("Forward");
    click("Forward");
    click("Forward");
    EXPECT_EQ(plain(w().rtbEssay).trimmed(), QStringLiteral("Cells divide."));
}

TEST_P(QuestionWindow, OptionButtonsAreOneGroupAndAnswerTextsSelect)
{
    makeTest({{mc(4), {QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}}}});
    take();
    // Position 3 is selected first so that the next click has something to switch off; without it
    // the test could not tell one group from separate buttons.
    opt(4 - 1)->click();
    opt(1)->click();
    EXPECT_TRUE(opt(1)->isChecked());
    EXPECT_FALSE(opt(3)->isChecked());
    // A click on a selected one keeps it.
    opt(1)->click();
    EXPECT_TRUE(opt(1)->isChecked());
    // A click on an answer's text selects it.
    QTest::mouseClick(answerBox(2)->viewport(), Qt::LeftButton);
    EXPECT_TRUE(opt(2)->isChecked());
    EXPECT_FALSE(opt(1)->isChecked());
    click("Forward");
    QTest::mouseClick(answerBox(1)->viewport(), Qt::LeftButton);
    EXPECT_TRUE(box(1)->isChecked());
    // Unlike an option, which stays selected on a second click, a check box is toggled by each
    // click on its text.
    QTest::mouseClick(answerBox(1)->viewport(), Qt::LeftButton);
    EXPECT_FALSE(box(1)->isChecked());
    // Grey (2) becomes ticked.
    box(2)->setCheckState(Qt::PartiallyChecked);
    w().rtbAnswer_Click(2);
    EXPECT_EQ(box(2)->checkState(), Qt::Checked);
}

TEST_P(QuestionWindow, LetterKeysEnterAndAltArrows)
{
    makeTest({{mc(2), {QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}}, {QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}},
               mc(4)}});
    take();
    // Letters stand for positions, A for 0, B for 1 and so on. C would be position 2, but this
    // question has just two answers, at 0 and 1.
    keyTo(w().rtbQuestion, Qt::Key_C);   // beyond N: nothing
    EXPECT_FALSE(opt(2)->isChecked());
    keyTo(w().rtbQuestion, Qt::Key_B);
    EXPECT_TRUE(opt(1)->isChecked());
    keyTo(w().rtbQuestion, Qt::Key_Return);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(stored(1), QStringLiteral("1"));
    keyTo(w().rtbQuestion, Qt::Key_B);
    EXPECT_TRUE(box(1)->isChecked());
    keyTo(w().rtbQuestion, Qt::Key_B);
    EXPECT_FALSE(box(1)->isChecked());
    keyTo(w().rtbQuestion, Qt::Key_D);
    keyTo(w().rtbQuestion, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(current(), 3);
    // B was pressed twice and cancelled itself, which leaves D, the fourth box. Alt+Right has to
    // record that before it moves.
    EXPECT_EQ(stored(2), QStringLiteral("0001000000"));
    // Letters reach the typed-answer box; Enter in it moves on.
    QTest::keyClicks(w().rtbSA, QStringLiteral("abc"));
    EXPECT_EQ(plain(w().rtbSA), QStringLiteral("abc"));
    keyTo(w().rtbSA, Qt::Key_Return);
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(rec(3).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    // Alt with Shift does nothing; Alt+Left goes back.
    keyTo(w().rtbQuestion, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(current(), 4);
    keyTo(w().rtbQuestion, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(current(), 3);
    // The flag has to be down again after the Alt+arrow moves, or a later key would be handled as
    // if it still belonged to one.
    EXPECT_FALSE(w().bUsedAltArrow);
}

TEST_P(QuestionWindow, NoOmitAnswerOnceAndTheConfirmation)
{
    // arg() replaces every %1 in the string, so one call fills in the value for all three
    // settings.
    makeTest({{mc(4), mc(4), mc(4)}}, QStringLiteral("no_omit = %1, tst_answeronce = %1, ans_verify = %1").arg(b(true)));
    take();
    // Prompts are scripted before the action that raises them and are used up in order. A
    // pending() of 0 afterwards proves that the message really appeared.
    prompts().answer(vb::vbOK, QStringLiteral("You must answer the question before continuing."));
    keyTo(w().rtbQuestion, Qt::Key_Return);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(prompts().pending(), 0);
    opt(0)->click();
    // No to the confirmation records nothing.
    prompts().answer(vb::vbNo, QStringLiteral("Confirm your answer and continue?"));
    click("Forward");
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QString());
    const platform::PromptRequest& asked = prompts().shown().last();
    EXPECT_TRUE(asked.helpFile.endsWith(QStringLiteral("/Rizode.hlp"), Qt::CaseInsensitive)) << asked.helpFile.toStdString();
    EXPECT_EQ(asked.helpContext, 2480);
    EXPECT_TRUE(asked.style & vb::vbMsgBoxHelpButton);
    // The second button is the preselected one, so pressing Enter by habit does not confirm the
    // answer.
    EXPECT_TRUE(asked.style & vb::vbDefaultButton2);
    prompts().answer(vb::vbYes, QStringLiteral("Confirm your answer and continue?"));
    click("Forward");
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(stored(1), QStringLiteral("0"));
    // Back from an unanswered question of a no-omit test is refused too.
    prompts().answer(vb::vbOK, QStringLiteral("You must answer the question before continuing."));
    click("Back");
    EXPECT_EQ(current(), 2);
    // Answer-once: a different answer is refused and the old one put back.
    rizode::Session().currQuestion = 1;
    w().goQ(false);
    EXPECT_TRUE(button("Clear")->Enabled());
    opt(3)->click();
    // The order of the two prompts is part of the check: the confirmation comes first, and the
    // answer-once rule is applied after the Yes.
    prompts().answer(vb::vbYes, QStringLiteral("Confirm"));
    prompts().answer(vb::vbOK, QStringLiteral("You have already answered this question. You cannot change your answer."));
    click("Forward");
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(opt(0)->isChecked());
    EXPECT_FALSE(opt(3)->isChecked());
    // The same answer goes on without a save.
    const int saves = timesAnswered(1);
    prompts().answer(vb::vbYes, QStringLiteral("Confirm"));
    click("Forward");
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(timesAnswered(1), saves);
    // Clear of an answered answer-once question is refused whatever is on screen.
    rizode::Session().currQuestion = 1;
    w().goQ(false);
    // No confirmation is scripted here, as Clear refuses at once. The option stays selected
    // because the refusal comes before the area is emptied.
    prompts().answer(vb::vbOK, QStringLiteral("Sorry, you cannot clear this question, since you can answer it only once."));
    click("Clear");
    EXPECT_TRUE(opt(0)->isChecked());
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(QuestionWindow, ClearEmptiesTheAreaAndMarksTheQuestionUnanswered)
{
    makeTest({{{QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}}, {QStringLiteral("Essay"), {}, QString(), {}}}});
    take();
    box(1)->click();
    click("Forward");
    click("Back");
    EXPECT_TRUE(box(1)->isChecked());
    click("Clear");
    EXPECT_FALSE(box(1)->isChecked());
    // A cleared CheckBoxes answer is ten zeros and not an empty string, so whether the question is
    // answered has to be read from the status.
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QStringLiteral("0000000000"));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::status), QStringLiteral("Not Answered"));
    // Clear changed the record in memory; this move saves it over the earlier answer, in which the
    // second box was ticked.
    click("Forward");
    EXPECT_EQ(stored(1), QStringLiteral("0000000000"));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::fractionCorrect), QStringLiteral("0"));
    // Clear on an essay leaves the text on screen; the next capture records it again.
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Text"));
    // setMyAnswer captures the answer on screen without leaving the question, so the status can be
    // followed step by step.
    w().setMyAnswer(true);
    EXPECT_EQ(rec(2).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    w().clearMyAnswer();
    EXPECT_EQ(plain(w().rtbEssay), QStringLiteral("Text"));
    EXPECT_EQ(rec(2).field(rizode::AttemptQuestion::status), QStringLiteral("Not Answered"));
    w().setMyAnswer(true);
    EXPECT_EQ(rec(2).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
}

TEST_P(QuestionWindow, ReviewDisablesTheAnswerAreaAndRecordsOnlyTheComment)
{
    makeTest({{mc(4), {QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}}}},
             QStringLiteral("tst_qfeedback_after = %1").arg(b(true)));
    take();
    opt(1)->click();
    click("Forward");
    // Review mode is switched on in the session before PrepareReview, then the question is loaded
    // again so that its controls are set up under the new mode.
    rizode::Session().setInReview(true);
    w().PrepareReview();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Test: Cells Test Review"));
    EXPECT_EQ(panel("timeSpent"), QString());
    rizode::Session().currQuestion = 1;
    w().goQ(false);
    EXPECT_TRUE(opt(1)->isChecked());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(opt(i)->isEnabled()) << i;
    EXPECT_FALSE(button("Clear")->Enabled());
    EXPECT_TRUE(button("UFeedback")->Visible());
    // Letter keys select nothing; the click on a text changes nothing; nothing is recorded.
    keyTo(w().rtbQuestion, Qt::Key_A);
    EXPECT_TRUE(opt(1)->isChecked());
    w().rtbAnswer_Click(0);
    EXPECT_TRUE(opt(1)->isChecked());
    const int saves = timesAnswered(1);
    rec(1).setField(rizode::AttemptQuestion::takerComment, QStringLiteral("{\\rtf1 Hard one.}"));
    // A disabled option can still be set from code. This makes the screen differ from the record,
    // so a capture that took the answer in review would show up as "0" instead of "1".
    opt(0)->setChecked(true);
    EXPECT_TRUE(w().setMyAnswer(false));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QStringLiteral("1"));
    EXPECT_EQ(timesAnswered(1), saves);
    // The comment must reach the database even though the answer is left alone and the count of
    // saves does not rise.
    EXPECT_EQ(vl().SelectSingletonField(QStringLiteral("de_feedbackrtf"), QStringLiteral("detail"),
                                        QStringLiteral("section_id = %1 and de_id = 1").arg(sectionIds[0]))
                  .toString(),
              QStringLiteral("{\\rtf1 Hard one.}"));
    // Clear refuses in review.
    prompts().answer(vb::vbOK, QStringLiteral("This is a test review. You cannot change your answers."));
    // The handler is called directly because the Clear button is disabled in review, and its own
    // refusal is what is being checked.
    w().Toolbar1_ButtonClick(QStringLiteral("Clear"));
    EXPECT_EQ(prompts().pending(), 0);
    // The stop check in review never leaves the window; Next moves on.
    click("Forward");
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(w().isVisible());
}

TEST_P(QuestionWindow, UnansweredLoopWhenTheSummaryIsHidden)
{
    makeTest({{mc(4), mc(4), mc(4)}, {mc(4)}}, QStringLiteral("tst_forwardonly = %1").arg(b(true)),
             {QStringLiteral("section_guiopts = 'Y'")});
    take();
    EXPECT_FALSE(button("Back")->Visible());
    EXPECT_FALSE(button("Summary")->Visible());
    // Alt+Left does nothing while Back is hidden.
    keyTo(w().rtbQuestion, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(current(), 1);
    // Question 1 is skipped, question 2 is answered and question 3 is skipped, so the loop has two
    // questions to offer with an answered one between them.
    click("Forward");
    opt(0)->click();
    click("Forward");
    prompts().answer(vb::vbYes, QStringLiteral("You have unanswered questions remaining.  Would you like to review those?"));
    click("Forward");
    EXPECT_TRUE(rizode::Session().inLoop());
    EXPECT_EQ(current(), 1);
    // Inside the loop the next stop is question 3; question 2 has an answer and is passed over.
    // The loop may return to question 1 although the test is forward only.
    click("Forward");
    EXPECT_EQ(current(), 3);
    opt(0)->click();
    // Still one unanswered: asked again; No goes to the summary's next-section decision.
    prompts().answer(vb::vbNo, QStringLiteral("You have unanswered questions remaining."));
    // The summary's question: No leaves the questions on screen, Yes leaves the section.
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to proceed to the next section?"));
    click("Forward");
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(current(), 3);
    EXPECT_FALSE(rizode::Forms().SummaryForm()->isVisible());
    prompts().answer(vb::vbNo, QStringLiteral("You have unanswered questions remaining."));
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to proceed to the next section?"));
    click("Forward");
    EXPECT_EQ(prompts().pending(), 0);
    // Section 2 has no pages of its own: its questions come at once.
    EXPECT_EQ(rizode::Session().currSection, 2);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(current(), 1);
}

TEST_P(QuestionWindow, NextAtTheEndHandsOverToTheSummaryAndAppliesTheStopRules)
{
    // The section stops at one correct answer. The first question is answered wrongly and must not
    // count; the second reaches the limit.
    makeTest({{mc(4), mc(4)}}, QString(), {QStringLiteral("stop_when_corr = %1, stop_when_corr_num = 1").arg(b(true))});
    take();
    opt(0)->click();   // wrong: the key is position 3
    click("Forward");
    opt(2)->click();
    click("Forward");
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(rizode::Forms().SummaryForm()->isVisible());
    // The summary's own stop button shows that the handover also applied the stop rule, and not
    // just that the summary was opened.
    EXPECT_TRUE(rizode::Forms().SummaryForm()->findChild<QPushButton*>(QStringLiteral("btnSectionStopOK"))->isVisible());
    EXPECT_FALSE(w().tmrGoToSummary->Enabled());
    EXPECT_FALSE(w().rtbQuestion->isVisible());
}

TEST_P(QuestionWindow, TheCloseBoxChecksAndNeverClosesByItself)
{
    makeTest({{mc(4), mc(4)}}, QStringLiteral("no_omit = %1").arg(b(true)));
    take();
    prompts().answer(vb::vbOK, QStringLiteral("You must answer the question before continuing."));
    // close() returns false when the close event is ignored, which tells a refused close from an
    // accepted one.
    EXPECT_FALSE(w().close());
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(prompts().pending(), 0);
    opt(2)->click();
    // The summary's finish check asks; No leaves everything as it was.
    prompts().answer(vb::vbNo, QStringLiteral("You have not answered all questions. Do you still want to close the Test?"));
    EXPECT_FALSE(w().close());
    // The answer is recorded before the finish check asks, so it is kept even though the taker
    // then declines to close.
    EXPECT_EQ(stored(1), QStringLiteral("2"));
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(QuestionWindow, AResizeKeepsAnUnrecordedAnswerAndRecordsNothing)
{
    // Answer-once makes an unwanted capture visible: if the resize recorded the answer, the later
    // change to another option would be refused.
    makeTest({{mc(4), {QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}}}},
             QStringLiteral("tst_answeronce = %1").arg(b(true)));
    take();
    opt(3)->click();
    const int saves = timesAnswered(1);
    w().resize(w().width() - 80, w().height() - 60);
    // Lets any layout work still queued after the resize run before the controls are checked.
    QApplication::processEvents();
    EXPECT_TRUE(opt(3)->isChecked());
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::takerAnswer), QString());
    EXPECT_EQ(timesAnswered(1), saves);
    // The splitter stays between a quarter and three quarters of the height.
    const int sh = tw(w().height());
    // For a window 6000 twips high the splitter has to lie between 1500 and 4500, give or take one
    // pixel.
    EXPECT_LE(tw(w().picVSplit->y()), int(0.75 * sh) + 15);
    EXPECT_GE(tw(w().picVSplit->y()), int(0.25 * sh) - 15);
    // The Font command carries the answer too.
    w().Toolbar1_ButtonClick(QStringLiteral("Font"));
    EXPECT_EQ(button("Font")->Caption(), QStringLiteral("Font 14"));
    EXPECT_TRUE(opt(3)->isChecked());
    EXPECT_EQ(timesAnswered(1), saves);
    // The answer is still the taker's to change (not frozen by answer-once).
    opt(1)->click();
    click("Forward");
    EXPECT_EQ(stored(1), QStringLiteral("1"));
    QTest::keyClicks(w().rtbSA, QStringLiteral("x"));
    w().resize(w().width() + 100, w().height());
    QApplication::processEvents();
    EXPECT_EQ(plain(w().rtbSA), QStringLiteral("x"));
}

TEST_P(QuestionWindow, FontCyclesAndBookmarkCountsASave)
{
    makeTest({{mc(4)}});
    take();
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
        click("Font");
        captions << button("Font")->Caption();
    }
    // The sizes go round in a ring of five. Starting from 10, the clicks give 14, 18, 24, 8 and
    // then 10 again.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Font 14"), QStringLiteral("Font 18"), QStringLiteral("Font 24"), QStringLiteral("Font 8"),
                                     QStringLiteral("Font 10")}));
    const int saves = timesAnswered(1);
    click("Bookmark");
    EXPECT_EQ(button("Bookmark")->Caption(), QStringLiteral("Un-Flag"));
    // Flagging and unflagging each raise the same counter that the other tests use to detect a
    // save of the answer.
    EXPECT_EQ(timesAnswered(1), saves + 1);
    EXPECT_TRUE(vl().SelectSingletonField(QStringLiteral("de_bookmark"), QStringLiteral("detail"), QStringLiteral("de_id = 1")).toBool());
    click("Bookmark");
    EXPECT_EQ(button("Bookmark")->Caption(), QStringLiteral("Flag"));
    EXPECT_EQ(timesAnswered(1), saves + 2);
}

TEST_P(QuestionWindow, WordCountAndRoutines)
{
    makeTest({{{QStringLiteral("Essay"), {}, QString(), {}}}});
    take();
    click("wordCount");
    // The list of shown prompts also holds the ones from starting the test, so an empty essay is
    // checked by the last prompt not being a word count.
    EXPECT_TRUE(prompts().shown().isEmpty() || !prompts().lastText().contains(QStringLiteral("typed")));
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Cells"));
    prompts().answer(vb::vbOK, QStringLiteral("You have typed one word in your essay answer."));
    click("wordCount");
    // The text is added to what was typed before, giving "Cells divide", and the message changes
    // from "one word" to a number with the plural.
    QTest::keyClicks(w().rtbEssay, QStringLiteral(" divide"));
    prompts().answer(vb::vbOK, QStringLiteral("You have typed 2 words in your essay answer."));
    click("wordCount");
    EXPECT_EQ(prompts().pending(), 0);
    // The halves are signed 16-bit values: the low half FFFF reads as -1, and the high half 8000
    // as -32768.
    EXPECT_EQ(rizode::frmQuestions::LOWORD(0x0001FFFF), -1);
    EXPECT_EQ(rizode::frmQuestions::HIWORD(int32_t(0x80000001u)), int16_t(0x8000));
    EXPECT_EQ(rizode::frmQuestions::HIWORD(0x00020000), 2);
}

TEST_P(QuestionWindow, BoostKeepsProtectedCharacters)
{
    makeTest({{mc(4)}});
    take();
    platform::ui::RichTextBox* q = w().rtbQuestion;
    // RTF gives font sizes in half points, so \\fs24 is 12 points. "plain " takes positions 0 to 5
    // and the protected "kept" positions 6 to 9, so the selection at 7 lies wholly inside the
    // protected text.
    q->setTextRTF(QStringLiteral("{\\rtf1{\\fs24 plain }{\\protect\\fs24 kept}}"));
    rizode::frmQuestions::boostFontSizes(q, 2);
    q->model()->select(0, 2);
    // The boost of 2 raises the plain text from 12 to 14 points, while the protected text checked
    // next stays at 12.
    EXPECT_DOUBLE_EQ(q->model()->SelFontSize().toDouble(), 14);
    q->model()->select(7, 2);
    EXPECT_DOUBLE_EQ(q->model()->SelFontSize().toDouble(), 12);
}

TEST_P(QuestionWindow, HelpCommentLinksAndTheCommonErrorReport)
{
    makeTest({{mc(4), {QStringLiteral("Essay"), {}, QString(), {}}}}, QStringLiteral("tst_qfeedback_during = %1").arg(b(true)));
    take();
    EXPECT_TRUE(modURL_RTF::IsHooked(&w()));
    // Help opens the type's topic.
    HelpRecorder viewer;
    platform::SetHelpService(&viewer);
    click("Help");
    // The recorder is a local object, so it is unregistered before the first ASSERT, which could
    // leave the test early and let the service point at a destroyed object.
    platform::SetHelpService(nullptr);
    ASSERT_FALSE(viewer.calls.isEmpty());
    EXPECT_EQ(viewer.calls.last().contextId, 2431);
    EXPECT_EQ(viewer.calls.last().command, platform::HelpRequest::HelpContext);
    EXPECT_TRUE(viewer.calls.last().book.endsWith(QStringLiteral("RIZODE.HLP"), Qt::CaseInsensitive));
    // The comment window comes and goes.
    ASSERT_TRUE(button("UFeedback")->Visible());
    click("UFeedback");
    ASSERT_NE(w().userFeedbackWindow(), nullptr);
    EXPECT_TRUE(w().userFeedbackWindow()->isVisible());
    click("UFeedback");
    EXPECT_FALSE(w().userFeedbackWindow()->isVisible());
}

TEST(QuestionWindowHelp, EveryTypeAndTheConfirmationHaveTheirTopics)
{
    QFile f(sourceDir() + QStringLiteral("/Rizode/help/RIZODE.HLP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The quotes around the number make the match exact, so topic 2431 is not found inside a
    // longer number. 2480 is the topic of the answer confirmation.
    for (int topic : {2431, 2432, 2433, 2434, 2435, 2436, 2437, 2438, 2439, 2440, 2480})
        EXPECT_TRUE(text.contains("name=\"" + QByteArray::number(topic) + '"')) << topic;
}

TEST_P(QuestionWindow, AFailedSaveKeepsTheTakerOnTheQuestionWithTheAnswerOnScreen)
{
    makeTest({{mc(4), mc(4)}});
    take();
    // The refusal is switched on after the attempt has started, so that it meets the save of the
    // answer and not the start of the test.
    for (const QString& sql : refuseDetailUpdatesSql(GetParam(), true))
        adminExec(sql);
    opt(3)->click();
    prompts().answer(vb::vbOK, QStringLiteral("refused"));
    click("Forward");
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(opt(3)->isChecked());
    // The refusal is lifted before the second try. The checks above are EXPECTs, which do not end
    // the test, so this line is reached even when one of them fails.
    for (const QString& sql : refuseDetailUpdatesSql(GetParam(), false))
        adminExec(sql);
    // Nothing is selected again: the answer left on screen has to be enough for the repeated save.
    click("Forward");
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(stored(1), QStringLiteral("3"));
}

TEST_P(QuestionWindow, ErrorsInHandlersGoToTheCommonReport)
{
    makeTest({{mc(4), mc(4)}});
    take();
    // A word where a number is expected makes loading question 2 fail, so the error arises inside
    // the handler of the move from question 1.
    rec(2).setField(rizode::AttemptQuestion::answerCount, QStringLiteral("many"));
    prompts().answer(vb::vbOK, QStringLiteral("Type mismatch"));
    // Through the toolbar's own signal, as a click arrives.
    Q_EMIT w().Toolbar1->ButtonClick(button("Forward"));
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(w().isVisible());
}

TEST_P(QuestionWindow, TheSplitterDragKeepsItsBounds)
{
    makeTest({{mc(4)}});
    take();
    const int oldHeight = w().rtbQuestion->height();
    // The press is given in the splitter's own coordinates, while the target below is in the
    // window's, 60 pixels under the splitter's top.
    const QPoint grab(20, w().picVSplit->height() / 2);
    QTest::mousePress(w().picVSplit, Qt::LeftButton, Qt::NoModifier, grab);
    const QPoint to(20, w().picVSplit->y() + 60);
    // The move is sent to the window with the left button held. In a Qt move event the causing
    // button is NoButton and the held ones are passed separately.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w().mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w(), &move);
    QTest::mouseRelease(&w(), Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_GT(w().rtbQuestion->height(), oldHeight);
    EXPECT_LE(tw(w().picVSplit->y()), int(0.75 * tw(w().height())) + 15);
    // The answers have to be laid out again under the new splitter position, not just the question
    // box made taller.
    EXPECT_GT(answerBox(0)->y(), w().picVSplit->y());
}

TEST_P(QuestionWindow, SecureTestingLocksTheWindowStyle)
{
    makeTest({{mc(4)}}, QStringLiteral("tst_securetesting = %1").arg(b(true)));
    rizode::CurrentTest().SecureTesting = true;
    // This state is shared beyond the window, so it is set for the one call to ResetForm and put
    // back before the checks.
    rizode::secureVL::setSecureModeEnded(false);
    w().ResetForm();
    rizode::secureVL::setSecureModeEnded(true);
    EXPECT_TRUE(w().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w().windowFlags() & Qt::WindowMinimizeButtonHint);
}

// GetParam() gives the engine of the current run, which the tests on refused saves pass on to get
// SQL that fits it. The help topic test is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, QuestionWindow, VTS_ALL_DB_ENGINES);

} // namespace
