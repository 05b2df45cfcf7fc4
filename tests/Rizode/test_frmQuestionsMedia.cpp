// The question window's media launch, its point-and-click question answered in
// the media window, the feedback marking of each type, and a section of every
// other type answered and left with key events only.
#include "Rizode/ui/frmFeedBack.h"
#include "Rizode/ui/frmQuestions.h"
#include "platform/ui/VBTimer.h"
#include "tests/Rizode/QuestionWindowFixture.h"

#include <QDir>
#include <QImage>

using namespace vts::test;
using platform::ui::PixelsToTwips;

namespace {

// Answer keys in this file are zero-based positions in such a list: "0" with two means Yes, "2"
// with four means Plum.
const QStringList two{QStringLiteral("Yes"), QStringLiteral("No")};
const QStringList four{QStringLiteral("Apple"), QStringLiteral("Pear"), QStringLiteral("Plum"), QStringLiteral("Fig")};

// Adds media rows to the question window fixture. A test stores a picture, points questions at it
// through their column text, takes the test, and then reads both the media window and the launch
// count kept in the attempt record.
class QuestionMedia : public QuestionWindowTest {
protected:
    // Fetched through Forms() on each call and not kept, so a check looks at the window the form
    // registry holds at that moment.
    rizode::frmMedia& mw() { return *rizode::Forms().MediaForm(); }
    // Stores a white square PNG as a media row and returns its id, ready for pic_id. The counter
    // gives a test's pictures distinct names: cell1.png, then cell2.png. The size matters to tests
    // that click on it, since a point must fall inside the picture.
    int32_t picture(int px = 200)
    {
        QImage img(px, px, QImage::Format_RGB32);
        img.fill(Qt::white);
        return media(QStringLiteral("cell%1.png").arg(++m_pictures), 1, pngBytes(img));
    }
    // The last field of a QuestionDef is text of the form "column = value", so opts lands between
    // SQL quotes and must not hold a quote itself. The options read as automatic or not, delay in
    // seconds, launch limit: "Y,5,2" opens by itself after 5 seconds and allows two launches.
    // Left-out parts mean no delay and no limit.
    QuestionDef withMedia(int32_t id, const QString& opts)
    {
        return {QStringLiteral("Multiple Choice"), two, QStringLiteral("0"),
                QStringLiteral("pic_id = %1, media_opts = '%2'").arg(id).arg(opts)};
    }
    // Takes the one-based question number. toInt gives 0 for an empty field, so a question that
    // was never launched and one without a count look the same here.
    int launches(int q) { return rec(q).field(rizode::AttemptQuestion::mediaLaunchCount).toInt(); }
    int m_pictures = 0;
};

TEST_P(QuestionMedia, AutomaticLaunchesDelaysAndLimits)
{
    const int32_t pic = picture();
    // One question for each launch rule, then one without media. Their order is fixed by the walk
    // below, which moves with Forward and Back and names questions by position in launches(1),
    // launches(2) and launches(4).
    makeTest({{withMedia(pic, QStringLiteral("Y")), withMedia(pic, QStringLiteral("Y,5,2")), withMedia(pic, QStringLiteral("N,0,1")),
               withMedia(pic, QStringLiteral("Y,100,0")), {QStringLiteral("Multiple Choice"), two, QStringLiteral("0"), {}}}});
    take();
    // Automatic, no delay, no limit: open at once, each time.
    EXPECT_TRUE(mw().isVisible());
    EXPECT_EQ(mw().mediaId(), pic);
    EXPECT_TRUE(button("Media")->Enabled());
    // An automatic launch is counted like one made with the button, which is why a limit covers
    // both.
    EXPECT_EQ(launches(1), 1);
    click("Forward");
    EXPECT_FALSE(mw().isVisible());
    // Five seconds' delay, two launches in all.
    EXPECT_TRUE(w().mediaTimer->Enabled());
    EXPECT_EQ(w().mediaTimer->Interval(), 5000);
    // Calling the handler directly stands in for the five seconds. The handler has to stop the
    // timer itself, or the launch would repeat at the next interval.
    w().mediaTimer_Timer();
    EXPECT_TRUE(mw().isVisible());
    EXPECT_FALSE(w().mediaTimer->Enabled());
    click("Media");   // visible: hides it
    EXPECT_FALSE(mw().isVisible());
    click("Media");
    EXPECT_TRUE(mw().isVisible());
    // The timer's launch is the first and the second click the second. The click between them hid
    // the window and is not counted, otherwise this would be 3.
    EXPECT_EQ(launches(2), 2);
    EXPECT_FALSE(button("Media")->Enabled());
    // Later visits: no launch by itself and the button stays off.
    click("Back");
    // Question 1 has no limit and opens its media again on Back, so this Forward must both hide
    // that window and leave question 2, with 2 of 2 launches used, without a new one.
    click("Forward");
    EXPECT_FALSE(w().mediaTimer->Enabled());
    EXPECT_FALSE(button("Media")->Enabled());
    // On the visit that used up the limit the button was checked as disabled; on a later visit it
    // is hidden too.
    EXPECT_FALSE(button("Media")->Visible());
    EXPECT_FALSE(mw().isVisible());
    // Not automatic, one launch by the button.
    click("Forward");
    EXPECT_FALSE(mw().isVisible());
    EXPECT_FALSE(w().mediaTimer->Enabled());
    EXPECT_TRUE(button("Media")->Enabled());
    click("Media");
    EXPECT_TRUE(mw().isVisible());
    // The limit of 1 is reached by the button alone, so the button goes off while the window it
    // opened is still showing.
    EXPECT_FALSE(button("Media")->Enabled());
    // A delay past the timer's 65535 ms: counted down in shorter ticks, one launch.
    click("Forward");
    EXPECT_TRUE(w().mediaTimer->Enabled());
    // 100 seconds are 100000 ms: a first tick of 60000, then the remaining 40000. A tick that
    // leaves time over only sets the next interval, and the launch waits for the last one.
    EXPECT_EQ(w().mediaTimer->Interval(), 60000);
    w().mediaTimer_Timer();
    EXPECT_FALSE(mw().isVisible());
    EXPECT_EQ(w().mediaTimer->Interval(), 40000);
    w().mediaTimer_Timer();
    EXPECT_TRUE(mw().isVisible());
    EXPECT_EQ(launches(4), 1);
    EXPECT_FALSE(w().mediaTimer->Enabled());
    // Leaving before a delayed launch fires cancels it; a question without media hides the button.
    click("Forward");
    EXPECT_FALSE(button("Media")->Visible());
    click("Back");
    // The fourth question's limit is 0, which means none, so its earlier launch does not stop the
    // delay from starting over on this visit.
    EXPECT_TRUE(w().mediaTimer->Enabled());
    click("Forward");
    EXPECT_FALSE(w().mediaTimer->Enabled());
    // Still 1: starting the delay counts nothing, a launch is counted when the window opens.
    EXPECT_EQ(launches(4), 1);
}

TEST_P(QuestionMedia, InReviewMediaIsOfferedAndNotCounted)
{
    const int32_t pic = picture();
    makeTest({{withMedia(pic, QStringLiteral("Y,0,1"))}});
    take();
    // The automatic launch on entering the question uses up the single launch allowed, so the
    // button is off before the review starts.
    EXPECT_EQ(launches(1), 1);
    EXPECT_FALSE(button("Media")->Enabled());
    // The review flag has to be set before PrepareReview and goQ, because goQ shows the current
    // question again and the button and launch rules checked below are those of a review.
    // currQuestion is left alone, so the same question comes back.
    rizode::Session().setInReview(true);
    w().PrepareReview();
    w().goQ(false);
    EXPECT_FALSE(mw().isVisible());
    EXPECT_TRUE(button("Media")->Enabled());
    click("Media");
    EXPECT_TRUE(mw().isVisible());
    // The launch in review ignores the limit and leaves the count from the attempt as it was.
    EXPECT_EQ(launches(1), 1);
}

TEST_P(QuestionMedia, AMissingMediaRowOrFileShowsTheNotAvailableLabels)
{
    // This test stores no picture, so the id has no media row behind it. The launch must still
    // open the window, because the label inside it is what tells the taker.
    makeTest({{withMedia(4242, QStringLiteral("Y"))}});
    take();
    EXPECT_TRUE(mw().isVisible());
    EXPECT_TRUE(mw().lblNotAval1->isVisible());
}

TEST_P(QuestionMedia, PointAndClickIsAnsweredInTheMediaWindowAndScored)
{
    // 300 pixels are larger than the 100 pixel answer area, which leaves room for a click that is
    // on the picture and still wrong.
    const int32_t pic = picture(300);
    // One rectangle over the top-left 100 x 100 pixels.
    makeTest({{{QStringLiteral("Point and Click"), {QStringLiteral("R0,0,1500,0,1500,1500,0,1500,")}, QString(), QStringLiteral("pic_id = %1").arg(pic)},
               {QStringLiteral("Point and Click"), {QStringLiteral("R0,0,1500,0,1500,1500,0,1500,")}, QString(), QStringLiteral("pic_id = %1").arg(pic)}}});
    take();
    EXPECT_TRUE(button("Media")->Enabled());
    // With no media options the window does not open by itself. Were it open already, this click
    // would hide it and the next check would fail.
    click("Media");
    ASSERT_TRUE(mw().isVisible());
    QTest::mouseClick(mw().Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    // The click is kept in twips from the picture's corner: 50 x 15 = 750 and 40 x 15 = 600,
    // inside the 1500 square.
    EXPECT_EQ(mw().answerPAC, QStringLiteral("750,600"));
    click("Forward");
    // Read after Forward, since the answer is given in the media window and has to be carried into
    // the attempt record when the question is left.
    EXPECT_EQ(stored(1), QStringLiteral("750,600"));
    EXPECT_EQ(rec(1).field(rizode::AttemptQuestion::fractionCorrect), QStringLiteral("1"));
    click("Media");
    // 250 pixels are 3750 twips, outside the area but on the picture. That makes a wrong answer
    // and not a missing one: the fraction is 0 and the status is still Answered.
    QTest::mouseClick(mw().Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    click("Forward");
    EXPECT_EQ(rec(2).field(rizode::AttemptQuestion::fractionCorrect), QStringLiteral("0"));
    EXPECT_EQ(rec(2).field(rizode::AttemptQuestion::status), QStringLiteral("Answered"));
    // Back on the first: the click comes back on the marker.
    click("Back");
    EXPECT_EQ(mw().answerPAC, QStringLiteral("750,600"));
    // In review a click on the picture is not kept.
    rizode::Session().setInReview(true);
    w().PrepareReview();
    w().goQ(false);
    click("Media");
    // Were this click accepted, the answer would turn into 3750,3750, so an unchanged 750,600
    // shows that it was ignored.
    QTest::mouseClick(mw().Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    EXPECT_EQ(mw().answerPAC, QStringLiteral("750,600"));
}

TEST_P(QuestionMedia, FeedbackDrawsTheRightAreasOnThePicture)
{
    const int32_t pic = picture(300);
    // The third argument sets columns of the test itself, here the one that makes feedback show
    // the right answer; b() writes the boolean as the engine under test expects it. The second
    // question's "N" keeps its media from opening after the move.
    makeTest({{{QStringLiteral("Point and Click"), {QStringLiteral("R0,0,1500,0,1500,1500,0,1500,")}, QString(), QStringLiteral("pic_id = %1").arg(pic)},
               withMedia(pic, QStringLiteral("N"))}},
             QStringLiteral("tst_showcorrectanswer = %1").arg(b(true)));
    take();
    click("Media");
    // A click is needed even though it misses the area, because leaving an unanswered question
    // opens no feedback.
    QTest::mouseClick(mw().Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(250, 250));
    int opened = 0;
    // The checks sit in the handler because it runs while the dialog is open and Forward has not
    // yet returned; afterwards the drawn areas could not be seen. It captures a local by
    // reference, so it must not be called once the test body has ended.
    onDialog = [&](QDialog& d) {
        ++opened;
        // The areas are drawn while the feedback shows, and the media window stays below it.
        EXPECT_TRUE(mw().isVisible());
        EXPECT_TRUE(mw().drawFlag());
        // One region, as the question has one entry in its answer list.
        EXPECT_EQ(mw().regionCount(), 1);
        // The top of the media window lies at or under the bottom edge of the dialog, so the
        // dialog does not cover the marked picture.
        EXPECT_GE(mw().y(), d.y() + d.height());
        return 0;
    };
    click("Forward");
    // Without this count a dialog that never opened would skip the checks in the handler and the
    // test would pass unnoticed.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(current(), 2);
}

TEST_P(QuestionMedia, TheMediaWindowsKeysReachTheQuestionWindow)
{
    const int32_t pic = picture();
    makeTest({{withMedia(pic, QStringLiteral("Y")), withMedia(pic, QStringLiteral("Y"))}});
    take();
    ASSERT_TRUE(mw().isVisible());
    // The key goes to the media window itself, which lies in front after an automatic launch. A
    // taker must be able to move on from there without first going back to the question window.
    QTest::keyClick(&mw(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(current(), 2);
}

class QuestionFeedback : public QuestionWindowTest {
protected:
    // The marking shows in the background of the answer box, so a test compares this colour and
    // not the text.
    QColor base(int i) { return answerBox(i)->palette().color(QPalette::Base); }
};

TEST_P(QuestionFeedback, CorrectAnswersAreMarkedByTypeAndANarrowWindowIsWidened)
{
    // Each type writes its key differently. "2" is one position, "0101" has a 1 for each box to
    // tick, and "201" gives zero-based ranks. Blanks and short answers carry their right texts in
    // the answer list and leave the key empty.
    makeTest({{{QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), {}},
               {QStringLiteral("CheckBoxes"), four, QStringLiteral("0101"), {}},
               {QStringLiteral("Ordering"), four.mid(0, 3), QStringLiteral("201"), {}},
               {QStringLiteral("Fill in the Blanks"), {QStringLiteral("red"), QStringLiteral("blue")}, QString(), {}},
               {QStringLiteral("Short Answer"), {QStringLiteral("cell"), QStringLiteral("cells")}, QString(), {}},
               {QStringLiteral("Essay"), {}, QString(), {}}}},
             QStringLiteral("tst_showcorrectanswer = %1").arg(b(true)));
    take();
    // 8000 twips is narrower than the 10395 that the first feedback check asks for, so the window
    // has to grow. The events are processed so that the narrow size is in effect before the first
    // answer.
    w().resize(platform::ui::TwipsToPixels(8000), w().height());
    QApplication::processEvents();
    // One check for each dialog in the order of the questions; the number of dialogs opened so far
    // picks the entry. The size test keeps a surplus dialog from reading past the list, and the
    // final count of 5 then reports it.
    QList<std::function<void()>> checks;
    int opened = 0;
    onDialog = [&](QDialog& d) {
        EXPECT_NE(dynamic_cast<rizode::frmFeedBack*>(&d), nullptr);
        if (opened < checks.size())
            checks[opened]();
        ++opened;
        return 0;
    };
    const QColor grey(192, 192, 192);
    checks << [&] {
        // Boxes that are not the answer turn grey, the right one keeps its colour: with key "2"
        // that is box 2 alone, whatever the taker chose.
        EXPECT_GE(PixelsToTwips(w().width()), 10395);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(base(i) == grey, i != 2) << i;
    };
    checks << [&] {
        // Key "0101" wants boxes 1 and 3, so 0 and 2 are grey. The taker ticked box 0, which shows
        // that the marking follows the key.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(base(i) == grey, i == 0 || i == 2) << i;
    };
    checks << [&] {
        // The buttons count from 1 and the key from 0, so "201" appears as 3, 1, 2 in place of the
        // single rank the taker gave.
        EXPECT_EQ(mark(0)->text(), QStringLiteral("3"));
        EXPECT_EQ(mark(1)->text(), QStringLiteral("1"));
        EXPECT_EQ(mark(2)->text(), QStringLiteral("2"));
    };
    checks << [&] {
        EXPECT_EQ(plain(blank(0)).trimmed(), QStringLiteral("red"));
        // The taker typed in the first blank only; the second text comes from the marking.
        EXPECT_EQ(plain(blank(1)).trimmed(), QStringLiteral("blue"));
    };
    checks << [&] {
        // The taker typed "cell". The other accepted text stands in a box of its own beneath the
        // typed answer, which is therefore not overwritten.
        EXPECT_TRUE(w().rtbSACorrect->isVisible());
        EXPECT_TRUE(plain(w().rtbSACorrect).contains(QStringLiteral("cells")));
        EXPECT_GT(w().rtbSACorrect->y(), w().rtbSA->y());
    };
    opt(0)->click();
    click("Forward");
    EXPECT_EQ(opened, 1);
    // The next question shows its boxes in their own colour again.
    EXPECT_NE(base(0), grey);
    box(0)->click();
    click("Forward");
    mark(0)->click();
    click("Forward");
    QTest::keyClicks(blank(0), QStringLiteral("red"));
    click("Forward");
    QTest::keyClicks(w().rtbSA, QStringLiteral("cell"));
    click("Forward");
    // One dialog for each of the first five questions. The box with the right short answers must
    // be hidden again on the essay.
    EXPECT_EQ(opened, 5);
    EXPECT_FALSE(w().rtbSACorrect->isVisible());
    // An essay marks nothing; without feedback text nothing opens.
    QTest::keyClicks(w().rtbEssay, QStringLiteral("Text"));
    click("Forward");
    EXPECT_EQ(opened, 5);
}

TEST_P(QuestionFeedback, FeedbackOpensOnlyWhenTheAnswerChanged)
{
    makeTest({{{QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), {}}, {QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), {}}}},
             QStringLiteral("tst_showcorrectanswer = %1").arg(b(true)));
    take();
    int opened = 0;
    onDialog = [&](QDialog&) {
        ++opened;
        return 0;
    };
    // Unanswered: nothing.
    click("Forward");
    // The setting that shows right answers is on, so the missing answer alone keeps the dialog
    // shut.
    EXPECT_EQ(opened, 0);
    click("Back");
    opt(2)->click();
    click("Forward");
    EXPECT_EQ(opened, 1);
    // Passing through unchanged opens nothing.
    click("Back");
    click("Forward");
    EXPECT_EQ(opened, 1);
    // In review the toolbar's button forces it, answered or not.
    rizode::Session().setInReview(true);
    w().PrepareReview();
    w().goQ(false);
    EXPECT_TRUE(button("Feedback")->Visible());
    click("Feedback");
    EXPECT_EQ(opened, 2);
}

TEST_P(QuestionFeedback, ATestWithoutFeedbackSettingsNeverOpensIt)
{
    makeTest({{{QStringLiteral("Multiple Choice"), four, QStringLiteral("2"), {}}}});
    take();
    int opened = 0;
    onDialog = [&](QDialog&) {
        ++opened;
        return 0;
    };
    opt(0)->click();
    bool fb = true;
    // Called directly with an answer in place, so neither a missing answer nor the way the
    // question is left can be what keeps the dialog shut. The test sets no feedback column, and
    // that has to be enough.
    w().buildFeedback(true, fb);
    EXPECT_EQ(opened, 0);
}

class KeyboardAlone : public QuestionWindowTest {};

TEST_P(KeyboardAlone, ASectionOfEveryTypeButPointAndClickByKeysOnly)
{
    // The keys are chosen to match the key presses below, so that the scored types come out fully
    // right. Likert has no right answer and its key is empty.
    makeTest({{{QStringLiteral("Multiple Choice"), four, QStringLiteral("1"), {}},
               {QStringLiteral("True / False"), two, QStringLiteral("0"), {}},
               {QStringLiteral("CheckBoxes"), four, QStringLiteral("1010"), {}},
               {QStringLiteral("Likert"), four.mid(0, 3), QString(), {}},
               {QStringLiteral("Ordering"), four.mid(0, 3), QStringLiteral("012"), {}},
               {QStringLiteral("Matching"), four, QStringLiteral("0011"), {}},
               {QStringLiteral("Short Answer"), {QStringLiteral("cell")}, QString(), {}},
               {QStringLiteral("Numeric"), {QStringLiteral("42")}, QString(), {}},
               {QStringLiteral("Fill in the Blanks"), {QStringLiteral("red"), QStringLiteral("blue")}, QString(), {}},
               {QStringLiteral("Essay"), {}, QString(), {}}}});
    take();
    // Asks for the focus at each call, because a key press can move it to another widget or
    // another question.
    auto focused = [] { return QApplication::focusWidget(); };
    // ASSERT_NE returns from this lambda and not from the test, so a lost focus is recorded as a
    // failure while the test goes on. The ASSERT_EQ checks on current() are what stop a run that
    // has gone astray.
    auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), k, m);
    };
    auto typeText = [&](const QString& t) { QTest::keyClicks(focused(), t); };
    ASSERT_EQ(focused(), w().rtbQuestion);
    // Letters choose answers while the focus is still on the question text: B is the second
    // option, position 1, which is the key. Return then goes to the next question.
    press(Qt::Key_B);
    press(Qt::Key_Return);   // Multiple Choice
    ASSERT_EQ(current(), 2);
    press(Qt::Key_A);
    press(Qt::Key_Return);   // True / False
    // A and C tick the first and third boxes, giving 1010. A second letter adds to the first here,
    // where for a single choice one letter is the whole answer.
    press(Qt::Key_A);
    press(Qt::Key_C);
    press(Qt::Key_Return);   // CheckBoxes
    press(Qt::Key_C);
    press(Qt::Key_Return);   // Likert
    ASSERT_EQ(current(), 5);
    // Ordering: Tab to each rank button, Space presses it.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), mark(i));
        press(Qt::Key_Space);
    }
    press(Qt::Key_Return);
    ASSERT_EQ(current(), 6);
    // Four presses in turn make two pairs: the first two buttons get 0 and the next two get 1,
    // which is the key 0011.
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
    }
    press(Qt::Key_Right, Qt::AltModifier);   // Matching, left by Alt+Right
    ASSERT_EQ(current(), 7);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), w().rtbSA);
    typeText(QStringLiteral("cell"));
    press(Qt::Key_Return);   // Short Answer
    ASSERT_EQ(current(), 8);
    press(Qt::Key_Tab);
    typeText(QStringLiteral("42"));
    press(Qt::Key_Return);   // Numeric
    ASSERT_EQ(current(), 9);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), blank(0));
    typeText(QStringLiteral("red"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), blank(1));
    typeText(QStringLiteral("blue"));
    press(Qt::Key_Return);   // Fill in the Blanks
    ASSERT_EQ(current(), 10);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), w().rtbEssay);
    typeText(QStringLiteral("Cells divide"));
    press(Qt::Key_Return);   // a new line in the essay
    // Return belongs to the essay's text here, so the question stays at 10 and Alt+Right is the
    // way out by keyboard.
    typeText(QStringLiteral("often."));
    EXPECT_EQ(current(), 10);
    press(Qt::Key_Right, Qt::AltModifier);   // past the end: the summary screen, a moment later
    EXPECT_TRUE(w().tmrGoToSummary->Enabled());
    // The change of window hangs on a timer, so the events must keep running; the wait ends as
    // soon as the window is hidden and gives up after ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w().isVisible(); }, 10000));
    EXPECT_TRUE(rizode::Forms().SummaryForm()->isVisible());
    // Stored forms of the first six answers. Check boxes are filled up to ten places with 0, ranks
    // and pairs with X, and a single choice is stored as its bare position.
    const QStringList want{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1010000000"), QStringLiteral("2"), QStringLiteral("012XXXXXXX"),
                           QStringLiteral("0011XXXXXX")};
    for (int q = 1; q <= 6; ++q)
        EXPECT_EQ(stored(q), want[q - 1]) << q;
    for (int q = 1; q <= 10; ++q) {
        EXPECT_EQ(rec(q).field(rizode::AttemptQuestion::status), QStringLiteral("Answered")) << q;
        // Likert and the essay have no key to be scored against, so they are checked for their
        // status alone.
        if (q != 4 && q != 10)
            EXPECT_EQ(rec(q).field(rizode::AttemptQuestion::fractionCorrect), QStringLiteral("1")) << q;
    }
    // The essay is stored as rich text. Loading it into a model gives the plain text back, with
    // the Return as a carriage return and line feed.
    rtf::RichTextModel m;
    m.setTextRTF(stored(10));
    EXPECT_EQ(m.Text(), QStringLiteral("Cells divide\r\noften."));
}

// Each fixture class needs an instantiation of its own; the tests of a new class do not run
// without one.
INSTANTIATE_TEST_SUITE_P(Engines, QuestionMedia, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, QuestionFeedback, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, KeyboardAlone, VTS_ALL_DB_ENGINES);

} // namespace

namespace {

// The window as a taker sees it, one picture per question type; with VTS_SHOTS_DIR
// set (under Xvfb) the pictures are kept there.
class QuestionShots : public QuestionWindowTest {};

TEST_P(QuestionShots, TheWindowForSeveralTypesAndInReview)
{
    // The question text is part of an SQL literal, so it must stay free of single quotes. The
    // letters (A), (B) and (C) in the fourth question stand for its blanks in the order of the
    // answer list.
    makeTest({{{QStringLiteral("Multiple Choice"), {QStringLiteral("The nucleus"), QStringLiteral("The cell wall"), QStringLiteral("The mitochondria"),
                                                     QStringLiteral("The ribosome")},
                QStringLiteral("2"), QStringLiteral("q_textrtf = '{\\rtf1\\fs28 Which organelle is known as the powerhouse of the cell?}'")},
               {QStringLiteral("CheckBoxes"), {QStringLiteral("Chloroplast"), QStringLiteral("Centriole"), QStringLiteral("Cell wall"),
                                                QStringLiteral("Lysosome"), QStringLiteral("Large vacuole")},
                QStringLiteral("10101"), QStringLiteral("q_textrtf = '{\\rtf1\\fs28 Tick every part found only in plant cells.}'")},
               {QStringLiteral("Matching"), {QStringLiteral("Mitosis"), QStringLiteral("Two identical cells"), QStringLiteral("Meiosis"),
                                              QStringLiteral("Four sex cells")},
                QStringLiteral("0101"), QStringLiteral("q_textrtf = '{\\rtf1\\fs28 Match each process with what it makes.}'")},
               {QStringLiteral("Fill in the Blanks"), {QStringLiteral("carbon dioxide"), QStringLiteral("oxygen"), QStringLiteral("glucose")}, QString(),
                QStringLiteral("q_textrtf = '{\\rtf1\\fs28 Photosynthesis takes in (A) and water and gives off (B); the plant keeps (C).}'")},
               {QStringLiteral("Essay"), {}, QString(),
                QStringLiteral("q_textrtf = '{\\rtf1\\fs28 Describe what happens in each phase of mitosis.}'")}}});
    take();
    // A set size makes the pictures alike from run to run; the events are processed so that the
    // layout has followed before the first grab.
    w().resize(900, 640);
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("VTS_SHOTS_DIR", data.path());
    // Pending events are handled first, so that the last click or typed text is drawn. Comparing
    // the widths expects one image pixel for each window pixel, which a scaled display would not
    // give.
    auto shot = [&](const QString& name) {
        QApplication::processEvents();
        const QImage img = w().grab().toImage();
        EXPECT_EQ(img.width(), w().width());
        EXPECT_TRUE(img.save(QDir(dir).filePath(name)));
    };
    opt(2)->click();
    shot(QStringLiteral("rizode_question_multiple_choice.png"));
    click("Forward");
    box(0)->click();
    box(2)->click();
    shot(QStringLiteral("rizode_question_checkboxes.png"));
    click("Forward");
    mark(0)->click();
    mark(1)->click();
    mark(2)->click();
    shot(QStringLiteral("rizode_question_matching.png"));
    click("Forward");
    QTest::keyClicks(blank(0), QStringLiteral("carbon dioxide"));
    QTest::keyClicks(blank(1), QStringLiteral("oxygen"));
    shot(QStringLiteral("rizode_question_fill_in_the_blanks.png"));
    click("Forward");
    QTest::keyClicks(w().rtbEssay, QStringLiteral("In prophase the chromosomes condense; in metaphase they line up in the middle of the cell."));
    shot(QStringLiteral("rizode_question_essay.png"));
    // No Forward follows the essay, so setMyAnswer is called by hand before the session turns to
    // review.
    w().setMyAnswer(true);
    rizode::Session().setInReview(true);
    w().PrepareReview();
    // goQ shows the question that currQuestion names, so the picture is of the multiple choice
    // question with its answer given.
    rizode::Session().currQuestion = 1;
    w().goQ(false);
    shot(QStringLiteral("rizode_question_review.png"));
}

// One engine is enough for pictures of the window, and the fixed file names would make a second
// engine overwrite the first one's files.
INSTANTIATE_TEST_SUITE_P(Engines, QuestionShots, ::testing::Values(DbEngine::SQLite), engineParamName);

} // namespace
