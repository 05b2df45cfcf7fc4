// The taker's comment dialog: bound to the record it was opened for.
#include "Rizode/AttemptQuestion.h"
#include "Rizode/ui/frmUserFB.h"
#include "platform/ui/RichTextBox.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using rizode::AttemptQuestion;

namespace {

// Drives the comment dialog over two records held in memory, the first without a comment and the
// second with one. Loading binds the dialog to a section and item and fills the box; saving writes
// the box back to that record, while cancelling or hiding leaves it as it was. The tests read the
// records afterwards to see which one changed.
struct Comments : ::testing::Test {
    Comments()
    {
        lists.ensureSection(1);
        lists.add(1);
        lists.add(1);
        lists.item(1, 2).setField(AttemptQuestion::takerComment, QStringLiteral("{\\rtf1\\ansi Already said}"));
    }
    QString comment(int item) { return lists.item(1, item).field(AttemptQuestion::takerComment); }
    rizode::AttemptQuestionLists lists;
    QWidget questions;
    // Declared after its parent widget so that it is destroyed first; otherwise the parent would
    // delete a child that is not on the heap.
    rizode::frmUserFB dlg{&questions};
};

TEST_F(Comments, SaveWritesTheRecordItWasOpenedForAndCancelNothing)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("User Feedback"));
    EXPECT_EQ(dlg.parentWidget(), &questions);
    dlg.loadUserFeedback(lists, 1, 1);
    dlg.show();
    EXPECT_TRUE(dlg.rtfUFeedback->Text().isEmpty());
    QTest::keyClicks(dlg.rtfUFeedback, QStringLiteral("Typo in b"));
    dlg.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(comment(1).isEmpty());

    // Loading the same record again must clear the cancelled text, or the typing below would be
    // added to it.
    dlg.loadUserFeedback(lists, 1, 1);
    dlg.show();
    EXPECT_TRUE(dlg.rtfUFeedback->Text().isEmpty());
    QTest::keyClicks(dlg.rtfUFeedback, QStringLiteral("Typo in b"));
    dlg.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(comment(1).startsWith(QStringLiteral("{\\rtf")));
    EXPECT_TRUE(comment(1).contains(QStringLiteral("Typo in b")));
    // The other record in the same section stays as it was.
    EXPECT_EQ(comment(2), QStringLiteral("{\\rtf1\\ansi Already said}"));
}

TEST_F(Comments, HiddenUnsavedThenReopenedShowsTheSavedTextAndAnEmptiedBoxIsNotTheEmptyText)
{
    dlg.loadUserFeedback(lists, 1, 2);
    dlg.show();
    EXPECT_TRUE(dlg.rtfUFeedback->Text().contains(QStringLiteral("Already said")));
    QTest::keyClicks(dlg.rtfUFeedback, QStringLiteral(" and more"));
    dlg.hide();   // the tool bar's button again
    // Loading reads the record again, so the text typed before hiding is dropped.
    dlg.loadUserFeedback(lists, 1, 2);
    dlg.show();
    EXPECT_EQ(dlg.rtfUFeedback->Text().trimmed(), QStringLiteral("Already said"));
    dlg.rtfUFeedback->clear();
    dlg.btnSave_Click();
    // An emptied box is saved as RTF markup without text, so the field is not empty and an
    // isEmpty() test on it does not mean "no comment".
    EXPECT_FALSE(comment(2).isEmpty());
    EXPECT_TRUE(comment(2).startsWith(QStringLiteral("{\\rtf")));
    EXPECT_FALSE(comment(2).contains(QStringLiteral("Already")));
}

} // namespace
