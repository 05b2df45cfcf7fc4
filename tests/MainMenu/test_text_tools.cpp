// The editor's text tools on the editing surface: formatting commands and their
// tools' refresh, the colour dialog, the standard font, the spell check with
// Hunspell and its correction dialog, the custom dictionary, and the thesaurus.
#include "MainMenu/ui/EditorTextTools.h"
#include "MainMenu/ui/frmSpellCheck.h"
#include "platform/Settings.h"
#include "platform/spell/SpellChecker.h"
#include "tests/MainMenu/EditorFixture.h"
#include "tests/support/FixedClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;
namespace tt = EditorTextTools;

namespace {

// Fixture for the editor's text tools. A test types in a question, names the box that counts as
// focused, runs a tool by its name and then checks the rich-text model, the grid row and the
// recorded toolbar state. The scripted dialog steps and their counter live here too, so they start
// afresh for each test.
class TextTools : public BlankEditorTest {
protected:
    // Read anew on each call, because setting up a question moves the current row to it.
    int cur() const { return EditorPosition().currentQuestion; }
    // A question of the type with its text and answers typed in.
    void question(const QString& type, const QString& text, const QStringList& answers)
    {
        // The new question becomes the current row, so two calls in one test fill rows 1 and 2,
        // with the second current.
        model->setUpQuestion(type);
        model->rtbQuestion.setText(text);
        // The text is set on the model directly, so the handlers that typing would trigger are
        // called by hand, here and for each answer.
        model->questionTextChanged();
        for (int i = 0; i < answers.size(); ++i) {
            // An answer box is added just when the type did not already bring enough of them; the
            // loop can then write to box i.
            if (QuestionBuffer().answerCount <= i)
                model->addOneAnswer();
            model->rtbAnswer[size_t(i)]->setText(answers[i]);
            model->rtbAnswer_SelChange(i);
        }
        // Writes the boxes back to the grid; the tests and the tools that work on rows read the
        // cells from there.
        model->storeQuestionRow();
    }
    rtf::RichTextModel& q() { return model->rtbQuestion; }
    // No widget takes the focus. The tools pick their target from this name, for example
    // "rtbAnswer(0)".
    void focus(const QString& control) { model->lastControl = control; }
    // The result tells whether the name was taken as a format tool, not whether any text changed:
    // "miItalic" with the focus in txtPoints gives true and changes nothing, "cut" gives false.
    bool run(const char* tool) { return tt::handleFormatTool(*model, QString::fromLatin1(tool), nullptr); }

    // Answers each correction dialog that opens with the next scripted step.
    struct Step {
        QString expectWord;
        const char* button;
        QString changeTo;   // typed into "Change to" before the button, when set
        QStringList suggestionsSeen;
    };
    // Must be called before the spell check starts. The correction dialog is modal and blocks its
    // caller, so a timer that ticks inside the dialog's event loop does the clicking. The list is
    // held by reference and gets the seen suggestions written back, so it has to outlive the
    // check.
    void scriptDialogs(QList<Step>& steps)
    {
        auto* timer = new QTimer(model.get() ? static_cast<QObject*>(&steps_owner) : nullptr);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&steps, timer, this] {
            // A tick with no dialog open, or with another kind of dialog on top, does nothing and
            // waits for the next one.
            auto* d = qobject_cast<frmSpellCheck*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // An unexpected dialog is cancelled as well as reported; left open, it would hold the
            // test in its event loop.
            if (next >= steps.size()) {
                ADD_FAILURE() << "a correction dialog more than scripted";
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                return;
            }
            // The counter moves on before the click, so a dialog opened next gets the following
            // step. At the end it equals the number of dialogs answered.
            Step& s = steps[next++];
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblWord"))->text(), s.expectWord);
            QListWidget* list = d->findChild<QListWidget*>(QStringLiteral("lstSuggestions"));
            for (int i = 0; i < list->count(); ++i)
                s.suggestionsSeen << list->item(i)->text();
            // An empty changeTo leaves the field as the dialog filled it.
            if (!s.changeTo.isEmpty())
                d->findChild<QLineEdit*>(QStringLiteral("txtChangeTo"))->setText(s.changeTo);
            d->findChild<QPushButton*>(QString::fromLatin1(s.button))->click();
        });
        timer->start();
    }
    QObject steps_owner;
    int next = 0;
};

TEST_P(TextTools, BoldOnAPartlyBoldSelectionThenPlain)
{
    question(QStringLiteral("Essay"), QStringLiteral("heart and lungs"), {});
    focus(QStringLiteral("rtbQuestion"));
    q().select(0, 5);
    q().setSelBold(true);
    // "heart" is bold and " and" is not, so the nine characters have no single value and SelBold
    // gives a null QVariant. The tool treats that as not bold: the first run makes it all bold,
    // the second takes it all off.
    q().select(0, 9);
    EXPECT_TRUE(q().SelBold().isNull());   // mixed
    EXPECT_TRUE(run("miBold"));
    EXPECT_EQ(q().SelBold(), QVariant(true));
    run("miBold");
    EXPECT_EQ(q().SelBold(), QVariant(false));
    EXPECT_EQ(seams.focusRequests.last(), QStringLiteral("rtbQuestion"));
    // The row has the change.
    EXPECT_EQ(g().TextMatrix(cur(), 26), q().TextRTF());
    run("Superscript");
    EXPECT_EQ(q().SelCharOffset(), QVariant(40));
    run("Normal");
    EXPECT_EQ(q().SelCharOffset(), QVariant(0));
    // Another control than a rich-text box: nothing.
    focus(QStringLiteral("txtPoints"));
    q().select(0, 5);
    EXPECT_TRUE(run("miItalic"));
    EXPECT_EQ(q().SelItalic(), QVariant(false));
    EXPECT_FALSE(run("cut"));
}

TEST_P(TextTools, AlignmentSkipsBlanksAndBulletsLoseTheirIndent)
{
    question(QStringLiteral("Essay"), QStringLiteral("Fill A:__________ here"), {});
    // "A:" and its ten underscores are the 12 characters from 5 to 16, protected the way a blank
    // is.
    q().select(5, 12);
    q().setSelProtected(true);
    focus(QStringLiteral("rtbQuestion"));
    // Characters 0 to 9 reach into the blank that starts at 5, which is enough for the alignment
    // to be refused.
    q().select(0, 10);
    run("miCenter");
    EXPECT_EQ(q().SelAlignment(), QVariant(int(rtf::rtfLeft)));
    q().select(0, 3);
    q().setSelProtected(false);
    q().select(0, 0);
    model->rtbQuestion.setText(QStringLiteral("Plain line"));
    q().select(0, 5);
    run("miRight");
    EXPECT_EQ(q().SelAlignment(), QVariant(int(rtf::rtfRight)));
    run("miBullets");
    EXPECT_EQ(q().SelBullet(), QVariant(true));
    // An indent set by hand, to show that switching the bullets off clears it as well.
    q().setSelHangingIndent(200);
    run("miBullets");
    EXPECT_EQ(q().SelBullet(), QVariant(false));
    EXPECT_EQ(q().SelHangingIndent(), QVariant(0));
    run("miMoreIndent");
    run("miMoreIndent");
    run("miLessIndent");
    // Two steps in and one step out leave a single step, 100.
    EXPECT_EQ(q().SelIndent(), QVariant(100));
}

TEST_P(TextTools, DateAndTimeOnlyInBoxesInUse)
{
    // The clock is shared by the whole program, so the test fixes it at 14:07:09 and takes it away
    // again at the end.
    vb::setClock(std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    question(QStringLiteral("Multiple Choice"), QStringLiteral("Q"), {QStringLiteral("a"), QStringLiteral("b")});
    // Box 5 holds text but is hidden and moved off to the left, as the question has two answers.
    // The time must not go into it even though it is named as the focused box.
    model->rtbAnswer[5]->setText(QStringLiteral("parked"));
    model->answerBoxes[5].left = -10000;
    model->answerBoxes[5].visible = false;
    focus(QStringLiteral("rtbAnswer(5)"));
    model->rtbAnswer[5]->select(0, 0);
    run("miITime");
    EXPECT_EQ(model->rtbAnswer[5]->Text(), QStringLiteral("parked"));
    ASSERT_TRUE(model->answerBoxes[0].visible);
    focus(QStringLiteral("rtbAnswer(0)"));
    model->rtbAnswer[0]->select(1, 0);
    run("miITime");
    // The caret stands after the "a", so the time goes in there, on the 12-hour clock with a
    // leading zero: 14:07:09 becomes 02:07:09 PM.
    EXPECT_EQ(model->rtbAnswer[0]->Text(), QStringLiteral("a02:07:09 PM"));
    focus(QStringLiteral("rtbQuestion"));
    q().select(1, 0);
    run("miIDate");
    // The long date depends on the machine's locale, so the expected text is built from it rather
    // than written out.
    EXPECT_EQ(q().Text(), QStringLiteral("Q") + QLocale::system().toString(QDate(2024, 3, 5), QLocale::LongFormat));
    // Replies are set up before the tool runs, because the message asks for its answer during the
    // call.
    prompts().answer(vb::vbOK, QStringLiteral("Don't know how to format the paragraph."));
    run("miParagraph");
    prompts().answer(vb::vbOK, QStringLiteral("Don't know how to format tabs."));
    run("miTabs");
    vb::setClock(nullptr);
}

TEST_P(TextTools, TheColourDialogStartsOnTheSelectionsColour)
{
    question(QStringLiteral("Essay"), QStringLiteral("red text"), {});
    focus(QStringLiteral("rtbQuestion"));
    q().select(0, 3);
    // Red is in the low byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
    q().setSelColor(0x0000FF);
    platform::PromptReply chosen;
    chosen.accepted = true;
    chosen.extra[platform::PromptOption::Colour] = 0x00FF00;
    // The first run is cancelled: the dialog must have been offered the selection's red, and the
    // text keeps it. The second run accepts green.
    prompts().reply(platform::PromptRequest::Color, platform::CancelReply());
    run("miFontColor");
    EXPECT_EQ(prompts().shown().last().options.value(platform::PromptOption::Colour).toInt(), 0x0000FF);
    EXPECT_EQ(q().SelColor(), QVariant(0x0000FF));
    prompts().reply(platform::PromptRequest::Color, chosen);
    run("miFontColor");
    EXPECT_EQ(q().SelColor(), QVariant(0x00FF00));
    // Sets the given colour directly, with no dialog.
    tt::FormatColorEx(*model, 0xFF0000);
    EXPECT_EQ(q().SelColor(), QVariant(0xFF0000));
}

TEST_P(TextTools, TheToolsFollowTheSelection)
{
    question(QStringLiteral("Essay"), QStringLiteral("some text"), {});
    focus(QStringLiteral("rtbQuestion"));
    q().select(0, 4);
    q().setSelBold(true);
    q().setSelFontName(QStringLiteral("Arial"));
    q().setSelFontSize(14);
    tt::refreshFormatTools(*model);
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("miBold")));
    EXPECT_FALSE(seams.toolChecked(QStringLiteral("miItalic")));
    EXPECT_TRUE(seams.toolEnabled(QStringLiteral("copy")));
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("miLeft")));
    EXPECT_EQ(seams.tool(QStringLiteral("miFont")).text, QStringLiteral("Arial"));
    EXPECT_EQ(seams.tool(QStringLiteral("miFontSize")).text, QStringLiteral("14"));
    // Characters 2 to 6 take in two bold Arial ones and three others. Bold still shows as checked,
    // while the font name goes empty because there is no single one to show.
    q().select(2, 5);   // mixed bold, mixed font
    tt::refreshFormatTools(*model);
    EXPECT_TRUE(seams.toolChecked(QStringLiteral("miBold")));
    EXPECT_TRUE(seams.tool(QStringLiteral("miFont")).text.isEmpty());
    // A bare caret at the end of the nine characters: with nothing selected there is nothing to
    // cut.
    q().select(9, 0);
    tt::refreshFormatTools(*model);
    EXPECT_FALSE(seams.toolEnabled(QStringLiteral("cut")));
}

TEST_P(TextTools, StandardFontByScope)
{
    question(QStringLiteral("Multiple Choice"), QStringLiteral("Pick one"), {QStringLiteral("a"), QStringLiteral("b")});
    g().setTextMatrix(1, 40, QStringLiteral("{\\rtf1\\ansi Feedback}"));
    model->setUpQuestion(QStringLiteral("Point and Click"));
    const int pac = cur();
    ASSERT_EQ(g().TextMatrix(pac, 1), QStringLiteral("Point and Click"));
    g().setCellForeColor(1, 1, 0x000000);   // a complete question's type in black
    g().setTextMatrix(pac, 26, QStringLiteral("{\\rtf1\\ansi Click the heart}"));
    // Column 29 holds the first answer's rich text for Multiple Choice but the area's coordinates
    // for Point and Click, so a pass over the answers must leave this cell alone.
    g().setTextMatrix(pac, 29, QStringLiteral("R75,75,375,75,375,375,75,375,"));
    g().setCellForeColor(pac, 1, 0x0000FF);
    // The standard font is taken from what the font and size tools show, and the question put to
    // the user repeats it.
    seams.setToolText(QStringLiteral("miFont"), QStringLiteral("Times New Roman"));
    seams.setToolText(QStringLiteral("miFontSize"), QStringLiteral("14"));
    model->goQ();   // the shown question's cell as the box writes it
    const QString pacQuestion = g().TextMatrix(pac, 26);
    const QString pacArea = g().TextMatrix(pac, 29);
    // Clears the changed flag, so that a set flag further down can come just from the font pass.
    model->setSave(false);
    prompts().answer(vb::vbYes, QStringLiteral("This process will update the font for all answers to Times New Roman size 14."));
    // Scope 2 is the answers: row 1's answer takes the font, while the question text and the
    // feedback in column 40 stay as they were.
    tt::standardizeFont(*model, 2);
    EXPECT_EQ(g().TextMatrix(pac, 29), pacArea);
    EXPECT_EQ(pacArea, QStringLiteral("R75,75,375,75,375,375,75,375,"));
    EXPECT_EQ(g().TextMatrix(pac, 26), pacQuestion);
    rtf::RichTextModel box;
    box.setTextRTF(g().TextMatrix(1, 29));
    box.select(0, 1);
    EXPECT_EQ(box.SelFontName(), QVariant(QStringLiteral("Times New Roman")));
    EXPECT_EQ(g().TextMatrix(1, 40), QStringLiteral("{\\rtf1\\ansi Feedback}"));
    // The type cell of the rewritten complete question goes from black to blue.
    EXPECT_EQ(g().cellForeColor(1, 1), 0xFF0000u);
    EXPECT_TRUE(model->isChanged());

    // Everything: the feedback too; the red type cell stays red.
    prompts().answer(vb::vbYes, QStringLiteral("questions and answers"));
    tt::standardizeFont(*model, 0);
    box.setTextRTF(g().TextMatrix(1, 40));
    box.select(0, 1);
    EXPECT_EQ(box.SelFontName(), QVariant(QStringLiteral("Times New Roman")));
    EXPECT_EQ(g().cellForeColor(pac, 1), 0x0000FFu);
    // Once more: nothing to rewrite, no change.
    model->setSave(false);
    // The cells already have the font, so the second pass must leave the text identical and the
    // changed flag clear.
    const QString before = g().TextMatrix(1, 26);
    prompts().answer(vb::vbYes);
    tt::standardizeFont(*model, 0);
    EXPECT_EQ(g().TextMatrix(1, 26), before);
    EXPECT_FALSE(model->isChanged());
    prompts().answer(vb::vbNo);
    tt::standardizeFont(*model, 1);
}

TEST_P(TextTools, StandardFontKeepsTheBlanksProtected)
{
    rtf::RichTextModel box;
    box.setText(QStringLiteral("Fill A:__________ and B:__________"));
    box.select(5, 12);
    box.setSelProtected(true);
    // The second blank starts at 22: "Fill " is 5 characters, the first blank 12 and " and " 5.
    box.select(22, 12);
    box.setSelProtected(true);
    question(QStringLiteral("Fill in the Blanks"), QStringLiteral("x"), {});
    g().setTextMatrix(cur(), 26, box.TextRTF());
    g().setTextMatrix(cur(), 16, QStringLiteral("2"));
    // True means the cell was rewritten. The same call at the end gives false, since the font and
    // size already match.
    EXPECT_TRUE(tt::standardizeCellFont(*model, g(), cur(), 26, QStringLiteral("Times New Roman"), 14));
    box.setTextRTF(g().TextMatrix(cur(), 26));
    EXPECT_EQ(box.Text(), QStringLiteral("Fill A:__________ and B:__________"));
    box.select(5, 12);
    EXPECT_EQ(box.SelProtected(), QVariant(true));
    box.select(22, 12);
    EXPECT_EQ(box.SelProtected(), QVariant(true));
    // The protection must stay on the blanks and not spread to the words around them.
    box.select(0, 4);
    EXPECT_EQ(box.SelProtected(), QVariant(false));
    EXPECT_FALSE(tt::standardizeCellFont(*model, g(), cur(), 26, QStringLiteral("Times New Roman"), 14));
}

TEST_P(TextTools, HunspellFindsAndSuggests)
{
    platform::spell::SpellChecker checker;
    ASSERT_TRUE(checker.isValid()) << checker.dictionaryFolder().toStdString();
    EXPECT_TRUE(checker.check(QStringLiteral("heart")));
    EXPECT_FALSE(checker.check(QStringLiteral("hert")));
    EXPECT_TRUE(checker.suggest(QStringLiteral("hert")).contains(QStringLiteral("heart")));
    auto w = checker.nextMisspelling(QStringLiteral("The \"hert\" beats"), 0);
    ASSERT_TRUE(w.has_value());
    // The quotation mark is at 4 and is not part of the word, so "hert" starts at 5 with a length
    // of 4.
    EXPECT_EQ(w->start, 5);
    EXPECT_EQ(w->length, 4);
    // An apostrophe inside a word does not split it or make it a mistake.
    EXPECT_FALSE(checker.nextMisspelling(QStringLiteral("The heart's beat"), 0).has_value());
}

TEST_P(TextTools, TheSpellCheckWalksTheSectionAndSkipsTextsWithDigits)
{
    question(QStringLiteral("Multiple Choice"), QStringLiteral("Teh heart"), {QStringLiteral("pumpps"), QStringLiteral("blood")});
    question(QStringLiteral("Multiple Choice"), QStringLiteral("Question 2 mispeled"), {QStringLiteral("vains"), QStringLiteral("Zorblat")});
    // The second question was left current; the check is to start from row 1, so the position is
    // set back and the row shown again.
    EditorPosition().currentQuestion = 1;
    g().setVisible(false);
    model->goQ();
    // One step per expected dialog, in the order of the walk: question text, then answers, row by
    // row. "Question 2 mispeled" has no step because its digit takes the whole text out of the
    // check, though that row's answers are still checked.
    QList<Step> steps {
        {QStringLiteral("Teh"), "cmdChange", QStringLiteral("The"), {}},
        {QStringLiteral("pumpps"), "cmdChange", QStringLiteral("pumps"), {}},
        {QStringLiteral("vains"), "cmdIgnore", QString(), {}},
        {QStringLiteral("Zorblat"), "cmdAdd", QString(), {}},
    };
    scriptDialogs(steps);
    prompts().answer(vb::vbOK, QStringLiteral("Veltora has finished Spelling."));
    tt::spell(*model, nullptr);
    EXPECT_EQ(next, 4);
    EXPECT_TRUE(steps[0].suggestionsSeen.contains(QStringLiteral("The")));
    EXPECT_EQ(g().TextMatrix(1, 2), QStringLiteral("The heart"));
    EXPECT_EQ(g().TextMatrix(1, 5), QStringLiteral("pumps"));
    EXPECT_EQ(g().TextMatrix(2, 2), QStringLiteral("Question 2 mispeled"));   // skipped: it holds a digit
    EXPECT_EQ(model->spellChecking, 0);
    // The grid was hidden before the check, and the check must not leave it visible.
    EXPECT_FALSE(g().Visible());
    // The added word is kept in the user's custom dictionary.
    QFile custom(QDir(vb::SettingsDirectory()).filePath(QStringLiteral("custom.dct")));
    ASSERT_TRUE(custom.open(QIODevice::ReadOnly));
    EXPECT_TRUE(custom.readAll().contains("Zorblat"));
    // A fresh checker given the file accepts the word, so it comes from the file and not from the
    // first checker's memory.
    platform::spell::SpellChecker again(custom.fileName());
    EXPECT_TRUE(again.check(QStringLiteral("Zorblat")));
}

TEST_P(TextTools, CancellingEndsTheWholeCheck)
{
    question(QStringLiteral("Essay"), QStringLiteral("Frist question"), {});
    question(QStringLiteral("Essay"), QStringLiteral("Secnd question"), {});
    EditorPosition().currentQuestion = 1;
    // A single step is enough to prove the cancel: a dialog for "Secnd" in row 2 would be reported
    // as one more than scripted.
    QList<Step> steps {{QStringLiteral("Frist"), "cmdCancel", QString(), {}}};
    scriptDialogs(steps);
    // The finishing message comes after a cancel too.
    prompts().answer(vb::vbOK, QStringLiteral("Veltora has finished Spelling."));
    tt::spell(*model, nullptr);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(g().TextMatrix(2, 2), QStringLiteral("Secnd question"));
}

TEST_P(TextTools, TheThesaurusReplacesTheSelection)
{
    question(QStringLiteral("Essay"), QStringLiteral("A happy heart"), {});
    focus(QStringLiteral("rtbQuestion"));
    q().select(2, 5);
    QStringList synonyms;
    // Queued before the call, this runs once the modal dialog's event loop is turning. An ASSERT
    // inside leaves the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmThesaurus*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QListWidget* meanings = d->findChild<QListWidget*>(QStringLiteral("lstMeanings"));
        QListWidget* list = d->findChild<QListWidget*>(QStringLiteral("lstSynonyms"));
        EXPECT_GE(meanings->count(), 3);
        // The synonyms listed belong to the chosen meaning, so the third one is picked before the
        // list is read.
        meanings->setCurrentRow(2);
        for (int i = 0; i < list->count(); ++i)
            synonyms << list->item(i)->text();
        const auto found = list->findItems(QStringLiteral("glad"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        list->setCurrentItem(found.first());
        d->findChild<QPushButton*>(QStringLiteral("cmdReplace"))->click();
    });
    tt::thesaurize(*model, nullptr);
    EXPECT_TRUE(synonyms.contains(QStringLiteral("glad")));
    EXPECT_EQ(q().Text(), QStringLiteral("A glad heart"));
    EXPECT_EQ(g().TextMatrix(cur(), 2), QStringLiteral("A glad heart"));
    // Nothing selected: no dialog.
    q().select(0, 0);
    // No click is queued for this call, so a dialog opening here would block the test.
    tt::thesaurize(*model, nullptr);
}

// With VTS_SHOT_DIR set, the correction and thesaurus dialogs are written there as pictures.
TEST_P(TextTools, Pictures)
{
    const QString dir = env("VTS_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VTS_SHOT_DIR not set";
    platform::spell::SpellChecker checker;
    frmSpellCheck spelling(QStringLiteral("hert"), checker.suggest(QStringLiteral("hert")));
    // Shown without blocking; the events are then processed so that the dialog is laid out and
    // painted before it is grabbed.
    spelling.show();
    QApplication::processEvents();
    spelling.grab().save(dir + QStringLiteral("/spelling.png"));
    platform::spell::Thesaurus thesaurus;
    QList<frmThesaurus::Meaning> meanings;
    for (const auto& m : thesaurus.lookup(QStringLiteral("happy")))
        meanings << frmThesaurus::Meaning {m.definition, m.synonyms};
    frmThesaurus t(QStringLiteral("happy"), meanings);
    t.show();
    QApplication::processEvents();
    t.grab().save(dir + QStringLiteral("/thesaurus.png"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TextTools, ::testing::Values(DbEngine::SQLite), engineParamName);

} // namespace
