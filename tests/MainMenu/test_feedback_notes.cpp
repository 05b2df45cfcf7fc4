// The feedback and notes editors of the current question through their controls:
// the kinds and their panes, the OK checks, "No Feedback", the media tree from
// the library, and notes written back unchanged.
#include "MainMenu/ui/MediaPanes.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/frmFeedback.h"
#include "MainMenu/ui/frmNotes.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::GridModel;
using platform::ui::Node;

namespace {

// Works on one essay question in the editor's grid. In its row, column 40 holds the feedback text,
// 54 the link text, 55 the media id, 56 the address, 57 the media name and 58 the notes.
class FeedbackNotes : public BlankEditorTest {
protected:
    void SetUp() override
    {
        BlankEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        model->setUpQuestion(QStringLiteral("Essay"));
        r = EditorPosition().currentQuestion;
        ASSERT_GT(r, 0);
        exec(QStringLiteral("insert into media_hier (hier_name, parent_id) values ('Anatomy', 0)"));
        // The ids are read back or returned by the helper because the tree's keys are built from
        // them.
        folder = idOf(QStringLiteral("hier_id"), QStringLiteral("media_hier"), QStringLiteral("hier_name = 'Anatomy'"));
        heart = addMedia(QStringLiteral("Heart"));
        exec(QStringLiteral("update media set hier_id = %1 where media_id = %2").arg(folder).arg(heart));
        // This id does not fit a signed 16-bit number, whose limit is 32767. The item belongs to
        // no folder and so hangs directly under the root.
        exec(QStringLiteral("insert into media (media_id, media_desc, media_hitcount, media_type, hier_id) values (40000, 'Big', 0, 2, 0)"));
    }
    // The dialog is filled from the grid's current row before it is shown. The caller owns it, so
    // it is gone at the end of the caller's scope.
    std::unique_ptr<frmFeedback> open()
    {
        auto d = std::make_unique<frmFeedback>();
        d->PrepareFeedback(g());
        d->show();
        return d;
    }
    // Finds a control by its object name and type; a name that does not match is reported as a
    // failure.
    template <class W>
    static W* child(QWidget& d, const char* name)
    {
        W* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void press(QWidget& d, const char* name) { child<QPushButton>(d, name)->click(); }
    // Chooses a tree node with real mouse events, so that the dialog reacts as it does for a user.
    // A null key stands for the root, which has no key and is reached by its position, counted
    // from 1.
    void select(frmFeedback& d, const QString& key)
    {
        platform::ui::TreeView* t = d.TreeView1();
        Node* n = key.isNull() ? t->Nodes().Item(1) : t->Nodes().Find(key);
        ASSERT_NE(n, nullptr);
        // A node under a closed parent has no rectangle to click, so the parents are opened first.
        for (Node* p = n->Parent(); p; p = p->Parent())
            p->setExpanded(true);
        QApplication::processEvents();   // the panes' layout settles first
        // Brings the node into the visible part, since the point is taken relative to the
        // viewport.
        t->scrollToItem(n);
        const QPoint at = t->visualItemRect(n).center();
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(t->SelectedItem(), n);
    }
    // The feedback columns in the order text, link text, media id, address, media name, which is
    // how the expected lists below are to be read.
    QStringList feedbackCells() { return {g().TextMatrix(r, 40), g().TextMatrix(r, 54), g().TextMatrix(r, 55), g().TextMatrix(r, 56), g().TextMatrix(r, 57)}; }
    int r = 0;
    int32_t folder = 0, heart = 0;
};

TEST_P(FeedbackNotes, TheMediaTreeListsFoldersThenItems)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Question Feedback"));
    platform::ui::NodeCollection& nodes = d->TreeView1()->Nodes();
    Node* root = nodes.Item(1);
    EXPECT_EQ(root->Text(), QStringLiteral("Media"));
    EXPECT_EQ(root->Tag().toString(), QStringLiteral("Top"));
    EXPECT_TRUE(root->Key().isEmpty());
    // A folder's key is "m" and its id, an item's is "x" and its id, so the two kinds cannot clash
    // when their numbers are the same.
    Node* f = nodes.Find(QStringLiteral("m%1").arg(folder));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Tag().toString(), QStringLiteral("MediaTopic"));
    // The first child of the root is the folder, although the item "Big" hangs there too.
    EXPECT_EQ(root->Child(), f);
    Node* h = nodes.Find(QStringLiteral("x%1").arg(heart));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Parent(), f);
    EXPECT_EQ(h->Tag().toString(), QStringLiteral("PWX"));
    EXPECT_EQ(h->Image().toString(), QStringLiteral("picture"));
    // The tag depends on the item's kind: this item of type 2 gets another one than Heart.
    EXPECT_EQ(nodes.Find(QStringLiteral("x40000"))->Tag().toString(), QStringLiteral("MWX"));
    // Opened with the text kind: only the text box shows.
    EXPECT_TRUE(child<QRadioButton>(*d, "optText")->isChecked());
    EXPECT_TRUE(d->rtbFeedback()->isVisible());
    EXPECT_FALSE(d->TreeView1()->isVisible());
    EXPECT_FALSE(child<QPushButton>(*d, "cmdPreview")->isEnabled());
}

TEST_P(FeedbackNotes, MediaComesBeforeTheAddressWhichIsLostOnlyByOK)
{
    // A row with both a media id and an address. The media kind is chosen when the dialog opens,
    // while the address remains in the row for now.
    g().setTextMatrix(r, 55, QString::number(heart));
    g().setTextMatrix(r, 56, QStringLiteral("https://example.org/x"));
    g().setTextMatrix(r, 54, QStringLiteral("See this"));
    {
        auto d = open();
        EXPECT_TRUE(child<QRadioButton>(*d, "optMedia")->isChecked());
        EXPECT_TRUE(d->TreeView1()->isVisible());
        EXPECT_EQ(d->TreeView1()->SelectedItem()->Key(), QStringLiteral("x%1").arg(heart));
        EXPECT_TRUE(d->ucMedia()->isVisible());
        EXPECT_EQ(child<QLineEdit>(*d, "txtLinkText")->text(), QStringLiteral("See this"));
        press(*d, "cmdCancel");
    }
    // Cancel wrote nothing, so the address is still there.
    EXPECT_EQ(g().TextMatrix(r, 56), QStringLiteral("https://example.org/x"));
    auto d = open();
    press(*d, "cmdOK");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // OK stores one kind and empties the others: the address is gone, and the media's name is
    // filled in from the library.
    EXPECT_EQ(feedbackCells(), (QStringList {QString(), QStringLiteral("See this"), QString::number(heart), QString(), QStringLiteral("Heart")}));
}

TEST_P(FeedbackNotes, SwitchingKindsEmptiesTheAddressAndBlanksTheBrowser)
{
    g().setTextMatrix(r, 56, QStringLiteral("https://example.org/x"));
    auto d = open();
    EXPECT_TRUE(child<QRadioButton>(*d, "optURL")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*d, "txtURL")->text(), QStringLiteral("https://example.org/x"));
    EXPECT_EQ(d->WebBrowser1()->LocationURL(), QStringLiteral("https://example.org/x"));
    EXPECT_TRUE(child<QPushButton>(*d, "cmdPreview")->isEnabled());
    // Leaving the address kind clears the box at once, not just on OK. Coming back therefore finds
    // it empty and the browser on a blank page.
    QTest::mouseClick(child<QRadioButton>(*d, "optText"), Qt::LeftButton);
    EXPECT_TRUE(d->rtbFeedback()->isVisible());
    EXPECT_TRUE(child<QLineEdit>(*d, "txtURL")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(*d, "cmdPreview")->isEnabled());
    QTest::mouseClick(child<QRadioButton>(*d, "optURL"), Qt::LeftButton);
    EXPECT_TRUE(child<QLineEdit>(*d, "txtURL")->text().isEmpty());
    EXPECT_EQ(d->WebBrowser1()->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_TRUE(d->WebBrowser1()->isVisible());
    // The empty address is refused; a typed one is stored with the link text, also an empty one.
    prompts().answer(vb::vbOK, QStringLiteral("Please enter the URL to use for feedback."));
    press(*d, "cmdOK");
    // A refused OK leaves the dialog open, so the address can be typed and OK pressed again.
    EXPECT_TRUE(d->isVisible());
    child<QLineEdit>(*d, "txtURL")->setText(QStringLiteral("https://example.org/y"));
    press(*d, "cmdOK");
    // With no media chosen the id is stored as "0", while the other unused columns are empty.
    EXPECT_EQ(feedbackCells(), (QStringList {QString(), QString(), QStringLiteral("0"), QStringLiteral("https://example.org/y"), QString()}));
}

TEST_P(FeedbackNotes, FocusingTheAddressBoxChoosesLaunchURL)
{
    auto d = open();
    // A widget takes the focus only in an active window, so the dialog is activated first and the
    // events are run before the choice is checked.
    d->activateWindow();
    child<QLineEdit>(*d, "txtURL")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(child<QRadioButton>(*d, "optURL")->isChecked());
    EXPECT_TRUE(d->WebBrowser1()->isVisible());
}

// Tries OK with an empty text and then with a folder selected, and compares the row with its state
// before. The dialog stays the same throughout, so each refusal must leave it usable.
TEST_P(FeedbackNotes, OKChecksKeepTheRowAndTheDialog)
{
    g().setTextMatrix(r, 40, QStringLiteral("{\\rtf1\\ansi Old feedback}"));
    const QStringList before = feedbackCells();
    auto d = open();
    EXPECT_EQ(d->rtbFeedback()->Text(), QStringLiteral("Old feedback"));
    d->rtbFeedback()->setText(QString());
    prompts().answer(vb::vbOK, QStringLiteral("Please enter the text to use for feedback."));
    press(*d, "cmdOK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(feedbackCells(), before);

    QTest::mouseClick(child<QRadioButton>(*d, "optMedia"), Qt::LeftButton);
    // A folder can be selected in the tree but is no media, so OK must refuse it.
    select(*d, QStringLiteral("m%1").arg(folder));
    prompts().answer(vb::vbOK, QStringLiteral("Please select the media to use for feedback."));
    press(*d, "cmdOK");
    EXPECT_EQ(feedbackCells(), before);
    // An id above 32767 is chosen like any other.
    select(*d, QStringLiteral("x40000"));
    EXPECT_TRUE(d->ucMedia()->isVisible());
    press(*d, "cmdOK");
    EXPECT_EQ(g().TextMatrix(r, 55), QStringLiteral("40000"));
    EXPECT_EQ(g().TextMatrix(r, 57), QStringLiteral("Big"));
    // Storing media also clears the old feedback text that the refused attempts had kept.
    EXPECT_TRUE(g().TextMatrix(r, 40).isEmpty());
}

TEST_P(FeedbackNotes, TextFeedbackAndNoFeedback)
{
    auto d = open();
    child<QLineEdit>(*d, "txtLinkText")->setText(QStringLiteral("Why"));
    d->rtbFeedback()->setText(QStringLiteral("Because."));
    press(*d, "cmdOK");
    // Plain text typed into the box is stored with its formatting codes, and opening the dialog
    // again gives the bare text back.
    EXPECT_TRUE(g().TextMatrix(r, 40).startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(g().TextMatrix(r, 54), QStringLiteral("Why"));
    auto again = open();
    EXPECT_EQ(again->rtbFeedback()->Text(), QStringLiteral("Because."));
    // Clears the five columns without the checks OK makes; the media id becomes "0" and the rest
    // empty.
    press(*again, "cmdNoFeedback");
    EXPECT_EQ(feedbackCells(), (QStringList {QString(), QString(), QStringLiteral("0"), QString(), QString()}));
}

// Four passes over the same cell: OK without an edit, Cancel after an edit, OK after an edit, and
// OK on an emptied editor.
TEST_P(FeedbackNotes, NotesGoBackUnchangedOrAsEdited)
{
    // Spacing and codes that an editor would hardly write back in the same form. Comparing the
    // whole string shows that untouched notes are returned as stored and not written out anew.
    const QString stored = QStringLiteral("{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}} \\f0\\fs20 Check units.\\par }");
    g().setTextMatrix(r, 58, stored);
    {
        frmNotes d;
        d.PrepareNotes(g());
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Notes"));
        EXPECT_EQ(d.editor()->GetText().trimmed(), QStringLiteral("Check units."));
        press(d, "cmdOK");
        EXPECT_EQ(g().TextMatrix(r, 58), stored);
    }
    {
        frmNotes d;
        d.PrepareNotes(g());
        d.editor()->GetRTFControl()->setText(QStringLiteral("Use SI."));
        press(d, "cmdCancel");
        EXPECT_EQ(g().TextMatrix(r, 58), stored);
    }
    {
        frmNotes d;
        d.PrepareNotes(g());
        d.editor()->GetRTFControl()->setText(QStringLiteral("Use SI."));
        press(d, "cmdOK");
        EXPECT_TRUE(g().TextMatrix(r, 58).contains(QStringLiteral("Use SI.")));
        // The same dialog is filled again from the row it has just written.
        d.PrepareNotes(g());
        d.editor()->GetRTFControl()->setText(QString());
        press(d, "cmdOK");
        // Emptied notes are stored as an empty string, not as formatting codes around no text.
        EXPECT_TRUE(g().TextMatrix(r, 58).isEmpty());
    }
}

// With VTS_SHOT_DIR set, the dialogs on a filled row are written there as pictures.
TEST_P(FeedbackNotes, Pictures)
{
    const QString dir = env("VTS_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VTS_SHOT_DIR not set";
    g().setTextMatrix(r, 40, QStringLiteral("{\\rtf1\\ansi The heart has {\\b four} chambers.}"));
    g().setTextMatrix(r, 54, QStringLiteral("Why?"));
    auto d = open();
    // Lets the dialog lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    d->grab().save(dir + QStringLiteral("/feedback_text.png"));
    QTest::mouseClick(child<QRadioButton>(*d, "optMedia"), Qt::LeftButton);
    select(*d, QStringLiteral("x%1").arg(heart));
    QApplication::processEvents();
    d->grab().save(dir + QStringLiteral("/feedback_media.png"));
    frmNotes n;
    g().setTextMatrix(r, 58, QStringLiteral("{\\rtf1\\ansi Check the units.}"));
    n.PrepareNotes(g());
    n.show();
    QApplication::processEvents();
    n.grab().save(dir + QStringLiteral("/notes.png"));
}

// Repeats the suite on each engine, as the media tree is read from the database.
INSTANTIATE_TEST_SUITE_P(Engines, FeedbackNotes, VTS_ALL_DB_ENGINES);
} // namespace
