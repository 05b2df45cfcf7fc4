// Find and replace over the editor's current section, through the dialog's
// controls and the toolbar's "findNext": passes, options, protected blanks,
// Replace All counts and the remembered texts.
#include "MainMenu/EditorFind.h"
#include "MainMenu/ui/frmFindReplace.h"
#include "platform/App.h"
#include "platform/Settings.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;

namespace {

// Passes the text through a scratch RichTextModel, so the cell gets the RTF form that the editor's
// boxes read back with setTextRTF. plainCell() does the reverse.
QString rtfOf(const QString& plain)
{
    rtf::RichTextModel box;
    box.setText(plain);
    return box.TextRTF();
}

// Drives one editor model through two entrances. withDialog() works the real modal dialog, while
// other tests fill FindReplaceState() and call EditorFind directly. Both entrances share that
// state, the grid g() and the scripted prompts(), so an expected message has to be queued before
// the call that shows it. rows() has to come first in a test that expects a match, because it
// fills the grid and loads question 1 into the boxes.
class FindReplace : public BlankEditorTest {
protected:
    // Rows of the current section: each a question text and its answers.
    void rows(const QList<QStringList>& qs, const QString& type = QStringLiteral("Multiple Choice"))
    {
        // Grid rows count from 1 and the list from 0, so question r is read from qs[r - 1].
        GridModel& grid = g();
        for (int r = 1; r <= qs.size(); ++r) {
            // The blank test already has row 1, so a row is added from the second question on.
            // Three questions give two AddItem calls.
            if (r > 1)
                grid.AddItem(QString());
            const QStringList& q = qs[r - 1];
            grid.setTextMatrix(r, 0, QString::number(r));
            grid.setTextMatrix(r, 1, type);
            // The question text is kept twice, plain in column 2 and as RTF in column 26. Tests on
            // a replacement check both, since one could change without the other.
            grid.setTextMatrix(r, 2, q[0]);
            grid.setTextMatrix(r, 26, rtfOf(q[0]));
            // Gives the numeric columns a definite "0", so that loading the question does not meet
            // empty cells there.
            for (int c : {3, 18, 19, 20, 25, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55})
                grid.setTextMatrix(r, c, QStringLiteral("0"));
            // Column 16 holds the number of answers: the list less its first entry, which is the
            // question. {"a cat", "xa", "b"} gives 2.
            grid.setTextMatrix(r, 16, QString::number(q.size() - 1));
            // Answer a goes plain into column 4 + a and as RTF into column 28 + a, so the first
            // answer is in columns 5 and 29 and the second in 6 and 30.
            for (int a = 1; a < q.size(); ++a) {
                grid.setTextMatrix(r, 4 + a, q[a]);
                grid.setTextMatrix(r, 28 + a, rtfOf(q[a]));
            }
        }
        // The counts have to agree with the rows just written, because the position is kept apart
        // from the grid. A test that adds a row by hand must raise questionsInSection itself.
        EditorPosition().questionsInSection = int(qs.size());
        EditorPosition().questionsInAll = int(qs.size());
        EditorPosition().currentQuestion = 1;
        grid.setVisible(false);   // the editing surface is shown, not the list
        // Loads the current question from the grid into the boxes. It comes last because it reads
        // the cells and the position set above.
        model->goQ();
    }
    // Reads an RTF cell back as plain text, so expectations do not depend on the RTF markup around
    // it.
    QString plainCell(int row, int col)
    {
        rtf::RichTextModel box;
        box.setTextRTF(g().TextMatrix(row, col));
        return box.Text();
    }
    // Opens the dialog by the tool's routine and runs the steps on it, then Cancel.
    void withDialog(bool replacePage, const std::function<void(frmFindReplace&)>& steps)
    {
        // Tells whether the steps were reached. An ASSERT inside the lambda leaves the lambda
        // alone, so without this flag a dialog that never opened could pass unnoticed.
        bool ran = false;
        // Queued before the dialog opens, because the opening call blocks until it closes. The
        // timer fires inside the dialog's own event loop, where the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmFindReplace*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ran = true;
            steps(*d);
            // Ends the modal loop, so that FindText or FindReplaceText returns. Steps must
            // therefore leave the dialog open.
            d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        if (replacePage)
            FindReplaceText(*model, nullptr);
        else
            FindText(*model, nullptr);
        ASSERT_TRUE(ran);
    }
    static void type(frmFindReplace& d, const char* box, const QString& text)
    {
        d.findChild<QLineEdit*>(QString::fromLatin1(box))->setText(text);
    }
    // Checks that the button is enabled first: click() on a disabled button does nothing, and the
    // test would then fail later at a less telling place.
    static void press(frmFindReplace& d, const char* button)
    {
        QPushButton* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    QString setting(const char* key)
    {
        return vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    const QString finished = QStringLiteral("Veltora has finished searching the Test.");
};

TEST_P(FindReplace, NothingOpensInASectionWithoutQuestions)
{
    bool opened = false;
    // One timer covers both calls below. It fires in the event loop of whichever dialog opens,
    // closing it so the test cannot hang, or in processEvents() when none does.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    FindText(*model, nullptr);
    FindReplaceText(*model, nullptr);
    // Lets the timer run while its captured local still exists; otherwise it would stay queued
    // beyond the end of the test.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(EditorFind::FindNextText(*model), -1);
}

TEST_P(FindReplace, TheDialogStartsFromTheRememberedTextsAndFlags)
{
    rows({{QStringLiteral("one")}});
    // Stored before the dialog opens, since the dialog reads the remembered text when it starts.
    vb::SaveSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("VLSearchStr"), QStringLiteral("heart"));
    FindReplaceState().wholeWord = true;
    withDialog(true, [&](frmFindReplace& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Find and Replace"));
        EXPECT_EQ(d.findChild<QTabWidget*>()->currentIndex(), 1);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtFind"))->text(), QStringLiteral("heart"));
        EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdFindNext"))->isEnabled());
        EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdFindNext"))->isDefault());
        // Find Next follows the find box, while the two replace buttons wait for the replacement
        // box, which is still empty here although "heart" is filled in.
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdReplace"))->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdReplaceAll"))->isEnabled());
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("chkWholeWord"))->isChecked());
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("chkMatchCase"))->isChecked());
        type(d, "txtFind", QString());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdFindNext"))->isEnabled());
        // An empty replacement is not remembered; a filled one is, at once.
        type(d, "txtReplace", QStringLiteral("lung"));
        EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdReplaceAll"))->isEnabled());
        type(d, "txtReplace", QString());
        // A picture of the dialog is saved when VTS_SHOT_DIR names a folder; an ordinary run skips
        // this.
        if (const QString dir = env("VTS_SHOT_DIR"); !dir.isEmpty())
            d.grab().save(dir + QStringLiteral("/find_replace.png"));
    });
    // The box went from "lung" to empty and then the dialog was cancelled, yet "lung" is still
    // stored: it was saved on typing, and clearing the box did not overwrite it.
    EXPECT_EQ(setting("VLReplaceStr"), QStringLiteral("lung"));
    // Opening the dialog took the start row from the current question, which rows() set to 1.
    EXPECT_EQ(FindReplaceState().startRow, 1);
    EXPECT_EQ(FindReplaceState().dialogPage, QStringLiteral("FindReplace"));
}

TEST_P(FindReplace, MatchCaseAndWholeWords)
{
    struct Case {
        QString text, find;
        bool matchCase, wholeWord, found;
    };
    // The "concatenate" pair differs in wholeWord alone: "cat" inside the word counts as a match
    // without it and not with it. The last case shows that spaces on both sides make a whole word.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("ABC"), false, false, true},
        {QStringLiteral("abc"), QStringLiteral("ABC"), true, false, false},
        {QStringLiteral("concatenate"), QStringLiteral("cat"), false, true, false},
        {QStringLiteral("concatenate"), QStringLiteral("cat"), false, false, true},
        {QStringLiteral("the cat sat"), QStringLiteral("cat"), false, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh state and a new blank test, so a start row, flag or
        // selection from the case before cannot decide the result.
        ResetEditorState();
        ASSERT_TRUE(model->newBlankTest(0));
        rows({{c.text}});
        // The toolbar's search does not pass through the dialog, so the start row that opening the
        // dialog would set is given by hand.
        FindReplaceState().startRow = 1;
        FindReplaceState().findText = c.find;
        FindReplaceState().matchCase = c.matchCase;
        FindReplaceState().wholeWord = c.wholeWord;
        // A message is queued for the misses alone. The pending() check below then shows that a
        // miss did report itself.
        if (!c.found)
            prompts().answer(vb::vbOK, QStringLiteral("The search string was not found."));
        EXPECT_EQ(EditorFind::findNextTool(*model), c.found ? 0 : -1) << c.text.toStdString() << " / " << c.find.toStdString();
        // Both sides are lowered because the selection keeps the case of the text: searching "ABC"
        // selects "abc".
        if (c.found)
            EXPECT_EQ(model->rtbQuestion.SelText().toLower(), c.find.toLower());
        EXPECT_EQ(prompts().pending(), 0);
    }
}

TEST_P(FindReplace, APassRunsFromTheStartQuestionToTheEndAndBeginsThereAgain)
{
    QList<QStringList> qs;
    for (int i = 1; i <= 5; ++i)
        qs << QStringList {QStringLiteral("heart %1").arg(i), QStringLiteral("no"), QStringLiteral("heart")};
    rows(qs);
    // Starting in the middle shows where a pass begins and ends. Questions 1 and 2 also contain
    // "heart" but must not turn up.
    EditorPosition().currentQuestion = 3;
    model->goQ();
    FindReplaceState().startRow = 0;   // as when the control starts: the first opening sets it
    withDialog(false, [&](frmFindReplace& d) {
        type(d, "txtFind", QStringLiteral("heart"));
        QList<QPair<int, int>> seen;   // row, part
        for (int i = 0; i < 6; ++i) {
            press(d, "cmdFindNext");
            seen << qMakePair(EditorPosition().currentQuestion, int(FindReplaceState().searchPart));
        }
        // Part 0 is the question and part n is answer n. Answer 1 is "no", so each of questions 3
        // to 5 gives parts 0 and 2: six matches for six presses.
        const QList<QPair<int, int>> want {{3, 0}, {3, 2}, {4, 0}, {4, 2}, {5, 0}, {5, 2}};
        EXPECT_EQ(seen, want);

        // The answer boxes count from 0, so part 2 is rtbAnswer[1]. The focus request shows that
        // the match was also brought to the user.
        EXPECT_EQ(model->rtbAnswer[1]->SelText(), QStringLiteral("heart"));
        EXPECT_EQ(seams.focusRequests.last(), QStringLiteral("rtbAnswer(1)"));
        // The seventh press finds nothing after question 5 and ends the pass with this message
        // instead of going on to question 1. The eighth begins again at question 3.
        prompts().answer(vb::vbOK, QStringLiteral("The search string was not found."));
        press(d, "cmdFindNext");
        EXPECT_EQ(prompts().pending(), 0);
        press(d, "cmdFindNext");
        EXPECT_EQ(EditorPosition().currentQuestion, 3);
        EXPECT_EQ(model->rtbQuestion.SelText(), QStringLiteral("heart"));
    });
    EXPECT_EQ(setting("VLSearchStr"), QStringLiteral("heart"));
}

// The first call finds the one match and sets the found flag. The second finds no more, and
// because the flag is still set it reports a finished search and not a missing text.
TEST_P(FindReplace, TheToolbarSearchDoesNotClearTheFoundFlag)
{
    rows({{QStringLiteral("lung")}});
    FindReplaceState().startRow = 1;
    FindReplaceState().findText = QStringLiteral("lung");
    EXPECT_EQ(EditorFind::findNextTool(*model), 0);
    prompts().answer(vb::vbOK, finished);
    EXPECT_EQ(EditorFind::findNextTool(*model), -1);
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_FALSE(prompts().shown().last().text.contains(QStringLiteral("not found")));
}

TEST_P(FindReplace, ReplaceAllCountsEveryReplacementOnce)
{
    // "a cat" has two matches, "xa" one and "a a" two, which makes the 5 in the message. The
    // replacement "aa" itself contains "a", so a search that went on inside inserted text would
    // count too many or never end.
    rows({{QStringLiteral("a cat"), QStringLiteral("xa"), QStringLiteral("b")}, {QStringLiteral("none"), QStringLiteral("a a")}});
    // Clears the changed mark left by filling the test, so isChanged() below speaks for Replace
    // All.
    model->setSave(false);
    withDialog(true, [&](frmFindReplace& d) {
        type(d, "txtFind", QStringLiteral("a"));
        type(d, "txtReplace", QStringLiteral("aa"));
        prompts().answer(vb::vbOK, QStringLiteral("Veltora has completed its search of the Test and has made 5 replacements."));
        press(d, "cmdReplaceAll");
    });
    EXPECT_EQ(prompts().pending(), 0);
    // The RTF cell and its plain twin must both carry the new text, for questions (26 and 2) as
    // for answers (29 and 5).
    EXPECT_EQ(plainCell(1, 26), QStringLiteral("aa caat"));
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("aa caat"));
    EXPECT_EQ(plainCell(1, 29), QStringLiteral("xaa"));
    EXPECT_EQ(g().TextMatrix(1, 5), QStringLiteral("xaa"));
    EXPECT_EQ(plainCell(2, 29), QStringLiteral("aa aa"));
    EXPECT_TRUE(model->isChanged());
    // The count is back to 0 after the message, so the next Replace All does not start from 5.
    EXPECT_EQ(FindReplaceState().replaceCount, 0);

    // Nothing matching: 0 replacements and no change.
    model->setSave(false);
    FindReplaceState().findText = QStringLiteral("zebra");
    prompts().answer(vb::vbOK, QStringLiteral("has made 0 replacements."));
    EditorFind::replaceAll(*model);
    EXPECT_FALSE(model->isChanged());

    // Afterwards the toolbar's search finds the next match and changes nothing.
    FindReplaceState().findText = QStringLiteral("caat");
    FindReplaceState().startRow = 1;
    // The state still holds the replacement text from before. The unchanged cell below proves that
    // a plain search does not apply it.
    EXPECT_EQ(EditorFind::findNextTool(*model), 0);
    EXPECT_EQ(model->rtbQuestion.SelText(), QStringLiteral("caat"));
    EXPECT_EQ(plainCell(1, 26), QStringLiteral("aa caat"));
}

TEST_P(FindReplace, BlanksAndClickAreasAreNeverReplaced)
{
    rtf::RichTextModel box;
    box.setText(QStringLiteral("Fill A:__________ in"));
    // Positions count from 0: "A" is at 5, and 12 characters take in "A:" and the ten underscores,
    // up to position 16. The word "in" stays unprotected.
    box.select(5, 12);
    box.setSelProtected(true);
    rows({{QStringLiteral("x")}});
    g().setTextMatrix(1, 1, QStringLiteral("Fill in the Blanks"));
    g().setTextMatrix(1, 26, box.TextRTF());
    g().AddItem(QString());
    g().setTextMatrix(2, 0, QStringLiteral("2"));
    // Copies the remaining columns so that the second row is complete. The type, question and
    // column 29 are written after the loop, which would otherwise overwrite the last two.
    for (int c = 3; c < 60; ++c)
        g().setTextMatrix(2, c, g().TextMatrix(1, c));
    g().setTextMatrix(2, 1, QStringLiteral("Point and Click"));
    g().setTextMatrix(2, 26, rtfOf(QStringLiteral("click A")));
    g().setTextMatrix(2, 29, QStringLiteral("R0,0,300,0,300,300,0,300,"));
    // rows() counted one question; without this the hand-made second row would lie outside the
    // section.
    EditorPosition().questionsInSection = 2;
    FindReplaceState().findText = QStringLiteral("A");
    FindReplaceState().replaceText = QStringLiteral("Z");
    FindReplaceState().matchCase = true;
    FindReplaceState().action = 3;
    // Two capital "A"s are in the questions, but the one in question 1 is protected. The single
    // replacement is "click A" becoming "click Z".
    prompts().answer(vb::vbOK, QStringLiteral("has made 1 replacements."));
    EditorFind::replaceAll(*model);
    rtf::RichTextModel back;
    back.setTextRTF(g().TextMatrix(1, 26));
    EXPECT_EQ(back.Text(), QStringLiteral("Fill A:__________ in"));
    EXPECT_EQ(g().TextMatrix(2, 29), QStringLiteral("R0,0,300,0,300,300,0,300,"));
    EXPECT_EQ(plainCell(2, 26), QStringLiteral("click Z"));

    // "&Replace" on a protected selection of the question box changes nothing either.
    EditorPosition().currentQuestion = 1;
    model->goQ();
    FindReplaceState().searchPart = 0;
    // Selects the protected "A" as if a search had just found it, with part 0 naming the question
    // box as the place to replace in.
    model->rtbQuestion.select(5, 1);
    // Replace All has just changed question 2, so the mark is cleared before checking that this
    // replacement changes nothing.
    model->setSave(false);
    EditorFind::replaceSelectedText(*model);
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("Fill A:__________ in"));
    EXPECT_FALSE(model->isChanged());
}

TEST_P(FindReplace, ReplaceChangesTheShownMatchAndMovesOn)
{
    rows({{QStringLiteral("red and red")}});
    withDialog(true, [&](frmFindReplace& d) {
        type(d, "txtFind", QStringLiteral("red"));
        type(d, "txtReplace", QStringLiteral("blue"));
        press(d, "cmdFindNext");
        press(d, "cmdReplace");
        EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("blue and red"));
        press(d, "cmdFindNext");
        // The first "red" became "blue", one character longer, so the second moved from 8 to 9.
        // Finding it there shows that the search goes on from the changed text.
        EXPECT_EQ(model->rtbQuestion.SelStart(), 9);
        press(d, "cmdReplace");
    });
    EXPECT_EQ(model->rtbQuestion.Text(), QStringLiteral("blue and blue"));
    EXPECT_TRUE(model->isChanged());
    // The replacements above were checked in the box. Storing the row carries them into the grid,
    // where the plain column must follow.
    model->storeQuestionRow();
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("blue and blue"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FindReplace, ::testing::Values(DbEngine::SQLite), engineParamName);

} // namespace
