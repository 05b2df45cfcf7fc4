// Essay grading: the word count and report condition, saves on every engine
// with the pass flags recomputed and all-or-nothing, and the grading window
// driven through its controls (remarks by keys and mouse, the score box, the
// views and the close questions).
#include "MainMenu/EditorState.h"
#include "MainMenu/EssayGrading.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/clsGradeEssay.h"
#include "MainMenu/ui/frmSummaryEssay.h"
#include "common/modReportSQL.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Toolbar.h"
#include "tests/MainMenu/GradingFixture.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace vts::test;
using EssayGrading::EssayKey;

namespace {

// A table of texts with their counts, followed by the three forms of the message that reports a
// count.
TEST(EssayWords, CountsRunsOfLettersAndApostrophes)
{
    struct Case {
        const char* text;
        int words;
    };
    // Just the unaccented letters and the apostrophe build a word. "naïve" breaks at the ï into
    // "na" and "ve", the hyphen and the full stop split in the same way, digits count for nothing,
    // and two bare apostrophes make a word of their own.
    for (const Case& c : {Case{"", 0}, Case{"12 345", 0}, Case{"it's a test", 3}, Case{"  one  ", 1}, Case{"co-operate", 2},
                          Case{"naïve", 2}, Case{"end.Start", 2}, Case{"''", 1}}) {
        SCOPED_TRACE(c.text);
        // The literal is read as UTF-8 so that ï reaches the counter as one character and not as
        // two.
        EXPECT_EQ(EssayGrading::wordCount(QString::fromUtf8(c.text)), c.words);
    }
    EXPECT_EQ(EssayGrading::wordCountMessage(0), QStringLiteral("There are no words."));
    EXPECT_EQ(EssayGrading::wordCountMessage(1), QStringLiteral("There is one word."));
    EXPECT_EQ(EssayGrading::wordCountMessage(27), QStringLiteral("There are 27 words."));
}

TEST(EssayPercent, AShareOfThePointsAndNothingForNoPoints)
{
    // 2.5 of 5 points is 0.5: the result is a fraction, not a number out of a hundred.
    EXPECT_FLOAT_EQ(EssayGrading::scorePercent(2.5, 5), 0.5f);
    // The sign is dropped, so -2 of 4 gives the same 0.5 as 2 of 4.
    EXPECT_FLOAT_EQ(EssayGrading::scorePercent(-2, 4), 0.5f);
    // With 0 points there is nothing to divide by, and the share is defined as 0.
    EXPECT_FLOAT_EQ(EssayGrading::scorePercent(7, 0), 0.0f);
}

// Reads saved values straight from the tables, so a test checks what was stored and not what a
// window shows. The sums below rest on the starting data: Ann's two answers score 1 each, which
// makes her total 2.
class Grading : public GradingDbTest {
protected:
    // An answer is identified by attempt, question number and section together. The section is
    // fixed to s1, so an answer in another section needs its own query.
    QVariant detailField(int32_t su, int de, const char* column)
    {
        return field(QStringLiteral("select %1 from detail where su_id = %2 and de_id = %3 and section_id = %4").arg(QLatin1String(column)).arg(su).arg(de).arg(s1));
    }
    bool passed(int32_t su) { return field(QStringLiteral("select su_passed from summary where su_id = %1").arg(su)).toBool(); }
    // Filters by attempt alone, which is enough while an attempt has one section row.
    bool sectionPassed(int32_t su) { return field(QStringLiteral("select su_s_passed from summary_section where su_id = %1").arg(su)).toBool(); }
    // Passed to the list as the form that opened the grading window. As a member it outlives that
    // window, which GradingWindow deletes in TearDown.
    QWidget main;
};

// Runs the built condition inside the real report query, since the text of a condition would not
// show which rows an engine picks. A key is written as question number, attempt, section.
TEST_P(Grading, TheReportConditionMatchesEachChosenAnswerByItsOwnKeys)
{
    // Ann's first and Bob's second answer: lists of ids would also match Ann's second and Bob's first.
    const QString cond = EssayGrading::reportCondition(test, cl, QList<EssayKey>{{1, suAnn, s1}, {2, suBob, s1}});
    RecordsetPtr rs = ado().RunSQLReturnRS(modReportSQL::GetEssayReportSQL(cond), 3, 1, 1);
    QStringList got;
    for (; !rs->Eof(); rs->MoveNext())
        got << QStringLiteral("%1/%2").arg(rs->value(QStringLiteral("su_id")).toInt()).arg(rs->value(QStringLiteral("de_id")).toInt());
    rs->Close();
    // Two keys must give two rows. Matching question numbers 1 and 2 and the two attempts
    // independently would give four.
    EXPECT_EQ(got, (QStringList{QStringLiteral("%1/1").arg(suAnn), QStringLiteral("%1/2").arg(suBob)}));
    // The form for a single key: Ann's second answer and no further row.
    rs = ado().RunSQLReturnRS(modReportSQL::GetEssayReportSQL(EssayGrading::reportCondition(test, cl, EssayKey{2, suAnn, s1})), 3, 1, 1);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->value(QStringLiteral("de_id")).toInt(), 2);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->Close();
}

// Saves the same answer four times, changing one thing at a time, and reads the detail row and
// both sums back. The steps build on each other, so their order matters.
TEST_P(Grading, ASavedScoreSetsTheSumsAndThePassFlags)
{
    EssayGrading::EssaySave s;
    s.key = {1, suAnn, s1};
    s.answerRtf = QStringLiteral("{\\rtf1\\ansi Ann wrote {\\b [good]} about osmosis.}");
    s.scoreChanged = true;
    s.score = 4.5;
    // The save takes the question's points from the caller to work out the share: 4.5 of 5 is 0.9.
    s.points = 5;
    EssayGrading::saveEssay(*vldb, s);
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_score").toDouble(), 4.5);
    // 0.9 has no exact binary form and is compared with a tolerance; 4.5 and 5.5 are exact.
    EXPECT_NEAR(detailField(suAnn, 1, "de_percent").toDouble(), 0.9, 1e-6);
    EXPECT_TRUE(detailField(suAnn, 1, "de_answerrtf").toString().contains(QLatin1String("[good]")));
    EXPECT_EQ(detailField(suAnn, 1, "de_notesrtf").toString(), QStringLiteral(" "));   // an empty comment is one blank
    // The new 4.5 plus the 1 of Ann's second answer. The section holds both answers, so its sum is
    // the same.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where su_id = %1").arg(suAnn)), 5.5);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_s_lastscore from summary_section where su_id = %1").arg(suAnn)), 5.5);
    EXPECT_TRUE(passed(suAnn));
    EXPECT_TRUE(sectionPassed(suAnn));
    EXPECT_FALSE(passed(suBob));   // the other attempt is untouched

    // Down again: failed again. Without a score change nothing but the texts moves.
    s.score = 0;
    EssayGrading::saveEssay(*vldb, s);
    EXPECT_FALSE(passed(suAnn));
    // 0 for the first answer plus 1 for the second.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where su_id = %1").arg(suAnn)), 1);
    // A wrong total is planted on purpose. Had the next save worked out the sums again, 99 would
    // be replaced; that it stays shows the sums were left alone.
    sql(QStringLiteral("update summary set su_lastscore = 99 where su_id = %1").arg(suAnn));
    s.scoreChanged = false;
    // With scoreChanged false this 5 must be ignored, so the stored score remains 0 while the
    // comment is written.
    s.score = 5;
    s.comments = QStringLiteral("Well argued.");
    EssayGrading::saveEssay(*vldb, s);
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_score").toDouble(), 0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where su_id = %1").arg(suAnn)), 99);
    EXPECT_EQ(detailField(suAnn, 1, "de_notesrtf").toString(), QStringLiteral("Well argued."));

    // A question of no points: percent 0 whatever the score.
    s.scoreChanged = true;
    s.score = 3;
    s.points = 0;
    EssayGrading::saveEssay(*vldb, s);
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_percent").toDouble(), 0);
}

// A save writes to several tables. One of them refuses the update here, and the answer, the
// comment, the score and the total must all read as they did before.
TEST_P(Grading, ASaveThatFailsHalfWayLeavesEverythingAsItWas)
{
    refuseUpdates(QStringLiteral("summary_section"), true);
    EssayGrading::EssaySave s;
    s.key = {1, suAnn, s1};
    s.answerRtf = QStringLiteral("{\\rtf1\\ansi changed}");
    s.comments = QStringLiteral("lost");
    s.scoreChanged = true;
    s.score = 5;
    s.points = 5;
    // The error has to reach the caller, because the window builds its message from it and keeps
    // Save enabled.
    EXPECT_THROW(EssayGrading::saveEssay(*vldb, s), std::exception);
    refuseUpdates(QStringLiteral("summary_section"), false);
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_score").toDouble(), 1);
    EXPECT_TRUE(detailField(suAnn, 1, "de_answerrtf").toString().contains(QLatin1String("osmosis")));
    // Null and not a blank: even a save with an empty comment would have left one blank here, so
    // the row was not written.
    EXPECT_TRUE(detailField(suAnn, 1, "de_notesrtf").isNull());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select su_lastscore from summary where su_id = %1").arg(suAnn)), 2);
}

// ---- the window --------------------------------------------------------------------------------

class GradingWindow : public Grading {
protected:
    void SetUp() override
    {
        Grading::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here. w then stays null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        main.setGeometry(20, 20, 900, 600);
        main.show();
        w = new frmSummaryEssay();
        clsGradeEssay grade;
        ASSERT_TRUE(grade.loadEssays(test, cl, &main, *w));
        g = w->MSFlexGrid1();
        // The heading row plus four answers, two from Ann and two from Bob.
        ASSERT_EQ(g->Rows(), 5);
    }
    void TearDown() override
    {
        if (w) {
            // Switched off first so that the delete on the next line is the one thing that
            // disposes of the window. This happens before the base fixture is torn down.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w.data();
        }
        Grading::TearDown();
    }
    void press(const char* tool) { w->tool(QLatin1String(tool))->action()->trigger(); }
    // Finds the list row by two columns, 11 for the attempt and 10 for the question number. The
    // search starts at 1 to pass over the heading and gives -1 when nothing matches. The section
    // is not compared, so the pair must be unique in the list.
    int rowOf(int32_t su, int de)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 11).toInt() == su && g->TextMatrix(r, 10).toInt() == de)
                return r;
        return -1;
    }
    // Opens an essay as a user would, with Enter on the current row. The assertion ends this
    // helper but not the calling test.
    void openRow(int r)
    {
        g->setRow(r);
        QTest::keyClick(g, Qt::Key_Return);
        ASSERT_TRUE(w->fraEssay->isVisible());
    }
    // Sends the focus event directly, so the result does not depend on the platform making the
    // window active. Pending events run afterwards so that the box has settled before it is read.
    void leave(QWidget* box)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(box, &e);
        QApplication::processEvents();
    }
    // The window's pointer: the window deletes itself when closed.
    QPointer<frmSummaryEssay> w;
    // Belongs to the window, so a test that makes a new window must fetch it again.
    platform::ui::FlexGrid* g = nullptr;
};

TEST_P(GradingWindow, EnterOpensTheEssayAndBackAndForwardWrap)
{
    EXPECT_FALSE(w->tool(QStringLiteral("Save"))->Enabled());
    EXPECT_FALSE(w->tool(QStringLiteral("Summary"))->Enabled());
    EXPECT_EQ(w->tool(QStringLiteral("Print"))->ToolTipText(), QStringLiteral("Print Selected Essays"));
    EXPECT_TRUE(w->tool(QStringLiteral("Expand"))->Visible());
    EXPECT_FALSE(w->tool(QStringLiteral("Normal"))->Visible());
    EXPECT_TRUE(w->tool(QStringLiteral("ShowUser"))->ToolTipText().startsWith(QLatin1String("Show/Hide ")));
    // Forward in the list only moves the row.
    g->setRow(4);
    press("Forward");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->isVisible());

    openRow(1);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(w->tool(QStringLiteral("Print"))->ToolTipText(), QStringLiteral("Print this Essay"));
    // Column 6 holds the essay as plain text; it is trimmed because blanks and line ends at the
    // edges do not matter here.
    EXPECT_TRUE(w->rtbAnswer->Text().contains(QLatin1String(g->TextMatrix(1, 6).trimmed().toUtf8())));
    EXPECT_EQ(w->lblPoints->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtScore->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblSection->text(), QStringLiteral("Membranes"));
    EXPECT_FALSE(w->tool(QStringLiteral("Save"))->Enabled());   // loading is no edit
    // From the first essay Back wraps to the last one, and with the pane open it must load that
    // essay too, not just move the row.
    press("Back");
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(w->rtbAnswer->Text().trimmed(), g->TextMatrix(4, 6).trimmed());
    press("Forward");
    EXPECT_EQ(g->Row(), 1);

    // The reply is queued before the press because the message comes up while the press is still
    // running.
    prompts().answer(vb::vbOK, QStringLiteral("There are 4 words."));
    press("Words");

    // Expand hides the controls and gives the answer box the whole width of the pane; Expand and
    // Normal take turns being visible.
    press("Expand");
    EXPECT_FALSE(w->fraControls->isVisible());
    EXPECT_EQ(w->rtbAnswer->width(), w->fraEssay->width());
    EXPECT_TRUE(w->tool(QStringLiteral("Normal"))->Visible());
    press("Normal");
    EXPECT_TRUE(w->fraControls->isVisible());
    EXPECT_LT(w->rtbAnswer->width(), w->fraEssay->width());

    press("Summary");
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(w->fraEssay->isVisible());
    // The name column starts hidden with width 0, so the first press shows it and the second hides
    // it again.
    press("ShowUser");
    EXPECT_EQ(g->ColWidth(1), 1500);
    press("ShowUser");
    EXPECT_EQ(g->ColWidth(1), 0);
}

TEST_P(GradingWindow, RemarksGoInBlueBoldBracketsByKeysAndByMouse)
{
    openRow(rowOf(suAnn, 1));
    platform::ui::RichTextBox* a = w->rtbAnswer;
    const QString before = a->Text();
    // A place in the taker's own text, just before a word, where a remark can be opened.
    const int at = before.indexOf(QLatin1String("about"));
    // Backspace never removes the taker's text.
    a->setSelStart(at);
    QTest::keyClick(a, Qt::Key_Backspace);
    EXPECT_EQ(a->Text(), before);
    // Typing in black text opens a remark.
    QTest::keyClicks(a, QStringLiteral("ok"));
    // The first key makes the pair of brackets and the second goes inside it, so "ok" becomes
    // "[ok]" and not "[o][k]".
    EXPECT_EQ(a->Text(), QString(before).insert(at, QLatin1String("[ok]")));
    a->setSelStart(at);
    // Four characters cover "[ok]" with its brackets, so these carry the colour and the bold too.
    // The colour value has its blue part in the high byte.
    a->setSelLength(4);
    EXPECT_EQ(a->model()->SelColor().toInt(), 0x00FF0000);
    EXPECT_TRUE(a->model()->SelBold().toBool());
    EXPECT_TRUE(w->tool(QStringLiteral("Save"))->Enabled());
    // Typing on inside a remark stays in it.
    a->setSelStart(at + 3);
    QTest::keyClicks(a, QStringLiteral("!"));
    EXPECT_EQ(a->Text(), QString(before).insert(at, QLatin1String("[ok!]")));

    // A click into black text puts an empty pair there; a click elsewhere moves
    // it; leaving the box removes it.
    const QString marked = a->Text();
    // Turns a text position into a point in the box by way of a cursor's rectangle. The events are
    // run so that anything the click queued is done before the text is read.
    auto clickAt = [&](int pos) {
        QTextCursor c(a->document());
        c.setPosition(pos);
        QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, a->cursorRect(c).center() + QPoint(1, 0));
        QApplication::processEvents();
    };
    clickAt(1);
    const int first = a->Text().indexOf(QLatin1String("[]"));
    ASSERT_GE(first, 0) << a->Text().toStdString();
    // Works on a copy of the text: without the two brackets it must equal the text before the
    // click.
    EXPECT_EQ(a->Text().remove(first, 2), marked);
    // Near the end of the text, behind the remark. One pair at a later index shows that the first
    // was taken away and not merely joined by a second.
    clickAt(marked.size() - 3);
    EXPECT_EQ(a->Text().count(QLatin1String("[]")), 1);
    EXPECT_GT(a->Text().indexOf(QLatin1String("[]")), first);
    leave(a);
    // The empty pair is gone, but the remark with text in it stays.
    EXPECT_EQ(a->Text(), marked);
}

// The box is checked when it loses the focus. Starting from a saved 1 of 5 points, the test enters
// a text, a negative number and a number above the points.
TEST_P(GradingWindow, TheScoreBoxTakesNumbersOfZeroOrMore)
{
    openRow(rowOf(suAnn, 1));
    w->txtScore->setText(QStringLiteral("abc"));
    leave(w->txtScore);
    // Text that is no number becomes 0 without a message. That differs from the saved 1 and so
    // counts as an edit.
    EXPECT_EQ(w->txtScore->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->tool(QStringLiteral("Save"))->Enabled());

    prompts().answer(vb::vbOK, QStringLiteral("Enter a score greater or equal to 0."));
    w->txtScore->setText(QStringLiteral("-2"));
    leave(w->txtScore);
    EXPECT_EQ(w->txtScore->text(), QStringLiteral("1"));   // the saved score back

    prompts().answer(vb::vbOK, QStringLiteral("Note that you have exceeded the maximum points for this question.\nHowever, your score will be preserved."));
    // More than the question's 5 points draws a note, but the number is kept.
    w->txtScore->setText(QStringLiteral("7"));
    leave(w->txtScore);
    EXPECT_EQ(w->txtScore->text(), QStringLiteral("7"));
    // Two messages, for -2 and for 7, which confirms that "abc" brought up none.
    EXPECT_EQ(prompts().shown().size(), 2);
}

TEST_P(GradingWindow, SaveStoresTheEssayAndAFailureKeepsSaveAvailable)
{
    const int r = rowOf(suAnn, 1);
    openRow(r);
    w->txtComments->setPlainText(QStringLiteral("See the textbook, chapter 3."));
    w->txtScore->setText(QStringLiteral("4.5"));
    ASSERT_TRUE(w->tool(QStringLiteral("Save"))->Enabled());

    refuseUpdates(QStringLiteral("summary_section"), true);
    // Gives just the opening of the message, as the error's own text follows it.
    prompts().answer(vb::vbOK, QStringLiteral("An error has occurred while saving. The text of the error is:  \n"));
    press("Save");
    EXPECT_TRUE(w->tool(QStringLiteral("Save"))->Enabled());
    // Column 4 is the score in the list. It must not run ahead of the database, so it still shows
    // the old 1.
    EXPECT_EQ(g->TextMatrix(r, 4), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_score").toDouble(), 1);
    EXPECT_TRUE(detailField(suAnn, 1, "de_notesrtf").isNull());
    refuseUpdates(QStringLiteral("summary_section"), false);

    // Nothing is typed again: the edits stayed in the controls, and a second press is enough.
    press("Save");
    EXPECT_FALSE(w->tool(QStringLiteral("Save"))->Enabled());
    EXPECT_EQ(g->TextMatrix(r, 4), QStringLiteral("4.5"));
    EXPECT_DOUBLE_EQ(detailField(suAnn, 1, "de_score").toDouble(), 4.5);
    EXPECT_EQ(detailField(suAnn, 1, "de_notesrtf").toString(), QStringLiteral("See the textbook, chapter 3."));
    EXPECT_TRUE(passed(suAnn));

    // Moving on with changes asks; No keeps the database as it is.
    w->txtComments->setPlainText(QStringLiteral("not kept"));
    prompts().answer(vb::vbNo, QStringLiteral("Save Changes?"));
    press("Forward");
    EXPECT_EQ(detailField(suAnn, 1, "de_notesrtf").toString(), QStringLiteral("See the textbook, chapter 3."));
}

TEST_P(GradingWindow, TheCloseBoxAsksAboutUnscoredEssaysAndHomeDoesNot)
{
    // The list takes its scores when it is loaded, so this change needs a new window, and the one
    // made by SetUp is deleted first.
    sql(QStringLiteral("update detail set de_score = null where su_id = %1 and de_id = 2").arg(suBob));
    delete w.data();
    w = new frmSummaryEssay();
    clsGradeEssay grade;
    ASSERT_TRUE(grade.loadEssays(test, cl, &main, *w));
    g = w->MSFlexGrid1();
    EXPECT_FALSE(main.isVisible());

    prompts().answer(vb::vbNo, QStringLiteral("You have not filled out the score for some Essays. Do you still want to exit?"));
    // close() returns false when the window refuses, and a refused window must stay usable.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());

    // Unsaved changes are asked about first, then the empty scores.
    openRow(rowOf(suAnn, 2));
    w->txtComments->setPlainText(QStringLiteral("Short."));
    // Answered in the order the questions come. The Yes has saved the comment by the time the
    // second No keeps the window open, as the next lines check.
    prompts().answer(vb::vbYes, QStringLiteral("Save Changes?")).answer(vb::vbNo, QStringLiteral("You have not filled out"));
    EXPECT_FALSE(w->close());
    EXPECT_EQ(detailField(suAnn, 2, "de_notesrtf").toString(), QStringLiteral("Short."));

    // Saving only a comment on an essay not scored yet leaves it unscored.
    press("Summary");
    openRow(rowOf(suBob, 2));
    w->txtComments->setPlainText(QStringLiteral("Please expand."));
    press("Save");
    EXPECT_EQ(detailField(suBob, 2, "de_notesrtf").toString(), QStringLiteral("Please expand."));
    // The score box was left empty, and that must not be stored as 0.
    EXPECT_TRUE(detailField(suBob, 2, "de_score").isNull());

    // Bob's second essay is still without a score and no reply is queued, so Home has to close the
    // window without a question.
    press("Home");
    QApplication::processEvents();
    // Running pending events does not carry out a deferred delete at this level, so it is sent
    // explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(main.isVisible());
}

TEST_P(GradingWindow, TheRegistryMakesTheWindowAndTheScoreEntry)
{
    auto& reg = VTSVL_TQUICKP::windows();
    // The registry is shared by the whole program. A copy is kept and put back at the end so that
    // later tests find it as it was.
    const auto before = reg;
    frmSummaryEssay::registerWindows();
    ASSERT_TRUE(bool(reg.essayGrading));
    ASSERT_TRUE(bool(reg.addScore));
    EssayGradingWindow* made = reg.essayGrading();
    // The registry hands out the interface, so the cast shows which window is behind it. The
    // caller owns what it gets and deletes it.
    ASSERT_NE(dynamic_cast<frmSummaryEssay*>(made), nullptr);
    delete made;
    reg = before;
}

// Runs the suite once for each engine. Tests are gathered before these are expanded, so the
// Grading test further down is included.
INSTANTIATE_TEST_SUITE_P(Engines, Grading, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, GradingWindow, VTS_ALL_DB_ENGINES);

} // namespace

namespace {

// The test panel's essay command through the registry: the window takes the
// place of the main window, or the panel says there is nothing to grade.
TEST_P(Grading, TheTestPanelsEssayCommandOpensTheRegisteredWindow)
{
    auto& reg = VTSVL_TQUICKP::windows();
    const auto before = reg;
    frmSummaryEssay::registerWindows();
    VTSVL_TQUICKP panel;
    CurrentTest().ID = test;
    CurrentClass().ID = cl;
    panel.ScoreEssay();
    QPointer<frmSummaryEssay> w;
    // The command does not return its window, so it is looked for among the top-level ones.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmSummaryEssay*>(top); f && f->isVisible())
            w = f;
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->TestID, test);
    EXPECT_EQ(w->MSFlexGrid1()->Rows(), 5);
    w->tool(QStringLiteral("Home"))->action()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // A test without questions or answers leads to the message instead of a window.
    CurrentTest().ID = addTest(QStringLiteral("Empty"), cl);
    prompts().answer(vb::vbOK, QStringLiteral("There are no essays."));
    panel.ScoreEssay();
    // Hidden windows count here too: the one prepared for the empty list must be gone, not just
    // out of sight.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmSummaryEssay*>(top), nullptr);
    // The current test and class are shared state as well, so both are cleared for the tests that
    // follow.
    CurrentTest().Reset();
    CurrentClass().Reset();
    reg = before;
}

} // namespace
