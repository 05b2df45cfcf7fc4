// The section properties dialog and its detail window on a test loaded into the
// editor, driven through their controls: the clone put in place by OK and Apply and
// dropped by Cancel, the total rescaled around questions scored per answer, the tab
// renamed, the time controls, the field checks, the introductory message and exit
// pages, the question selection page with its grid's edit box, and what reaches the
// database when the editor saves.
#include "MainMenu/ui/SectionRandomizationPage.h"
#include "MainMenu/ui/frmSectionProperties.h"
#include "MainMenu/ui/frmSectionPropertiesDetail.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"
#include "platform/VB.h"
#include "tests/MainMenu/EditorFixture.h"
#include "tests/support/HelpRecorder.h"
#include "common/HTMLHelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace vts::test;
using platform::ui::FlexGrid;

// Waits on the event loop, within the generous limit, for the condition.
#define WAIT_TRUE(cond) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, waitLimitMs())) << #cond
// The failure text is built from a second read of the first argument after the wait has ended, so
// it reports the value at that moment. That argument must be a QString, or something else with
// toStdString().
#define WAIT_EQ(a, b) EXPECT_TRUE(QTest::qWaitFor([&] { return (a) == (b); }, waitLimitMs())) << #a << " is " << (a).toStdString()

namespace {

using Detail = frmSectionPropertiesDetail;

// Fixture for a test with three sections of differing subject mixes, run once per database engine.
// The tests compare two pointers: `original`, the section object in place before the dialog
// opened, and current(), whatever CurrentSections() holds now. If they differ, the dialog put its
// clone in place; if they are equal, its changes were dropped.
class SectionProperties : public EditorDbTest {
protected:
    // Builds rows in the database only. Nothing reaches the model until load(), so a test can
    // still alter the rows with exec() first. Section 1 mixes four subjects with questions that
    // have none, section 2 has one subject and section 3 has none, which are the three situations
    // the question selection page treats differently.
    void SetUp() override
    {
        EditorDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // showDetail() hands out a reference to one function shared by the whole process.
        // onDetail() overwrites it with lambdas that may refer to a test's locals, so the former
        // one is kept here and put back in TearDown().
        savedShow = frmSectionProperties::showDetail();
        cls = addClass(QStringLiteral("MATH"));
        tst = addTest(QStringLiteral("Alpha"), cls);
        s1 = addSection(tst, 1, QStringLiteral("Basics"));
        s2 = addSection(tst, 2, QStringLiteral("Only algebra"));
        s3 = addSection(tst, 3, QStringLiteral("Loose"));
        // The order of the names fixes the indexes into `topics`: 0 is Algebra, 1 Biology, 2
        // Chemistry and 3 Dutch. The ids themselves come from the database, so tests that need one
        // go through this list.
        for (const char* name : {"Algebra", "Biology", "Chemistry", "Dutch"}) {
            exec(QStringLiteral("insert into topics (topic_name, parent_topic) values ('%1', 0)").arg(QLatin1String(name)));
            topics << idOf(QStringLiteral("topic_id"), QStringLiteral("topics"), QStringLiteral("topic_name = '%1'").arg(QLatin1String(name)));
        }
        // Section 1: 3 Algebra, 3 Biology, 3 Chemistry, 2 Dutch, 2 without a subject.
        const int layout[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, -1, -1};
        // Question numbers run from 1 in layout order, so questions 1 to 3 are Algebra and 12 and
        // 13 have no subject. With the four subjects this makes five groups, the smallest of them
        // holding 2 questions.
        int n = 0;
        for (int t : layout)
            question(s1, ++n, t);
        for (int i = 1; i <= 10; ++i)
            question(s2, i, 0);
        question(s3, 1, -1);
        question(s3, 2, -1);
    }
    void TearDown() override
    {
        // The shared function is restored before anything is destroyed. The dialog goes next,
        // ahead of the base teardown, because it was constructed on *model.
        frmSectionProperties::showDetail() = savedShow;
        dialog.reset();
        EditorDbTest::TearDown();
    }
    // `topic` is an index into `topics`, not an id. A negative one leaves the topic_id column out
    // of the insert, which is how a question without a subject is made.
    void question(int32_t section, int number, int topic)
    {
        if (topic < 0)
            addQuestion(tst, section, number, QStringLiteral("True / False"), QStringLiteral("1"), 2);
        else
            addQuestion(tst, section, number, QStringLiteral("True / False"), QStringLiteral("1"), 2, QStringLiteral("topic_id"),
                        QString::number(topics[topic]));
    }
    // Rows changed with exec() have to be written before this call. Calling it again reads the
    // test afresh, so unsaved changes of an earlier round in the same test are gone.
    void load() { ASSERT_TRUE(model->loadExistingTest(tst, cls, 0)); }
    // Opens the dialog on the section at that tab position, as the editor's command does.
    frmSectionProperties& open(int position = 1)
    {
        // `position` counts from 1, while `tabs` counts from 0. Selecting a tab and running its
        // click handler are two separate steps here. The section number is read from the tab's key
        // after its first character, and it is that number, not the position, which indexes
        // CurrentSections().
        model->sectionTab.select(position);
        model->sectionTab_Click();
        number = model->sectionTab.tabs[position - 1].key.mid(1).toShort();
        // Has to be taken before the dialog is used, since OK and Apply replace this entry.
        original = CurrentSections()[number];
        // A second call destroys the dialog of the first, so a reference returned earlier must not
        // be used after it.
        dialog = std::make_unique<frmSectionProperties>(*model);
        dialog->loadData(number, 0);
        dialog->show();
        dialog->activateWindow();
        // Qt gives keyboard focus only to widgets of the active window. Without this wait the
        // tests that depend on a box gaining or losing focus would depend on how fast the window
        // system activates the dialog.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog.get(); }, waitLimitMs()));
        return *dialog;
    }
    // The next detail window is handed to the driver, which confirms or cancels it.
    void onDetail(std::function<void(Detail&)> drive)
    {
        // The window is shown without a nested event loop: the driver runs straight through while
        // the click that opened the page is still being handled. By the time `button->click()`
        // returns, the page has been confirmed or cancelled. The driver stays installed until the
        // next onDetail(), so a button clicked again runs the same one.
        frmSectionProperties::showDetail() = [drive](Detail& d) {
            // Must precede show(), because Qt ignores a change of modality on a visible window.
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, waitLimitMs()));
            drive(d);
            // Only an accepted window counts as confirmed. A driver that clicks neither button
            // leaves the result at 0, which equals Rejected, so the page is then treated as
            // cancelled.
            return d.result() == QDialog::Accepted;
        };
    }
    // The first key replaces the selection, so the box goes from the old text to the new without
    // being empty in between. An empty `text` would leave the old contents; retype() is for that.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Deletes the contents with a key before typing, so the box's change handling also sees it
    // empty. That makes an empty `text` a usable input, and it is why boxes that turn unusable
    // contents into 0 are tested through here.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
    }
    // Looks the section up anew on each call, so it follows the replacement made by OK or Apply.
    // `number` is set by open(), which has to run first.
    std::shared_ptr<VLSection> current() const { return CurrentSections()[number]; }
    // Reads the points shown in column 3 of the question grid. Rows are counted from 1, and the
    // tests read section 1's 13 questions as rows 1 to 13.
    QString points(int row) { return model->sectionGrid(-1)->TextMatrix(row, 3); }

    int32_t cls = 0, tst = 0, s1 = 0, s2 = 0, s3 = 0;
    QList<int32_t> topics;
    int16_t number = 0;
    // Holding shared ownership keeps the replaced section alive, so comparing pointers is
    // reliable: a new section cannot turn up at the same address.
    std::shared_ptr<VLSection> original;
    std::unique_ptr<frmSectionProperties> dialog;
    std::function<bool(Detail&)> savedShow;
};

// The stored total of 99 disagrees with the questions on purpose. The dialog has to open on 13 ×
// 2.5 = 32.5, and OK must then see an unchanged total: had it compared with 99, the points would
// have been rescaled.
TEST_P(SectionProperties, OpensOnTheSumOfPointsAndOKWithoutChangesRescalesNothing)
{
    exec(QStringLiteral("update sections set section_total = 99, pass_fail_percent = '70', section_guiopts = 'Y' where section_id = %1").arg(s1));
    load();
    frmSectionProperties& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Section Properties"));
    EXPECT_EQ(d.SSTab1->Tabs(), 1);
    EXPECT_EQ(d.SSTab1->TabCaption(0), QStringLiteral("General"));
    EXPECT_EQ(d.helpContextID(), 2470);
    EXPECT_EQ(d.txtName->text(), QStringLiteral("Basics"));
    EXPECT_EQ(d.txtName->maxLength(), 50);
    EXPECT_TRUE(d.txtName->font().bold());
    EXPECT_EQ(d.txtTotal->text(), QStringLiteral("32.5"));   // 13 questions of 2.5, not the stored 99
    EXPECT_EQ(d.txtTotal->maxLength(), 6);
    EXPECT_EQ(d.txtPassFail->text(), QStringLiteral("70"));
    EXPECT_TRUE(d.chkLoop->isChecked());
    EXPECT_FALSE(d.cmdApply->isEnabled());
    // The dialog edits a clone from the moment it opens, which is what lets Cancel work by simply
    // leaving the entry in CurrentSections() alone.
    EXPECT_NE(&d.section(), original.get());
    // F1 shows the General tab's topic.
    HelpRecorder help;
    // The service is a global pointer to a local object. It is set back to null before the first
    // ASSERT, which could return from the test early and leave the pointer dangling. The help file
    // name is restored at the same point for the same reason.
    platform::SetHelpService(&help);
    const QString savedFile = AppHelp().CHMFile;
    AppHelp().CHMFile = sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
    QTest::keyClick(d.txtName, Qt::Key_F1);
    platform::SetHelpService(nullptr);
    AppHelp().CHMFile = savedFile;
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].contextId, 2470);
    // Runs only when VTS_LOOK_DIR is set, and saves pictures for a person to look at. Each page is
    // cancelled after its picture, so the section is unchanged and the checks below hold with or
    // without it.
    if (const QString dir = env("VTS_LOOK_DIR"); !dir.isEmpty()) {
        d.grab().save(dir + QStringLiteral("/section_properties.png"));
        onDetail([&](Detail& w) {
            w.grab().save(dir + QStringLiteral("/section_exit.png"));
            w.cmdCancel->click();
        });
        d.cmdExitSettings->click();
        onDetail([&](Detail& w) {
            w.grab().save(dir + QStringLiteral("/section_intro.png"));
            w.cmdCancel->click();
        });
        d.cmdIntroMessage->click();
        onDetail([&](Detail& w) {
            w.grab().save(dir + QStringLiteral("/section_after.png"));
            w.cmdCancel->click();
        });
        d.cmdPostMessage->click();
    }
    // The dialog object outlives its closing because the fixture owns it, so its result and boxes
    // can still be read after the click.
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    for (int r = 1; r <= 13; ++r)
        EXPECT_EQ(points(r), QStringLiteral("2.5")) << r;
    // Even without an edit, OK swaps the clone in. The remaining checks show that the clone
    // carries every compared property over.
    ASSERT_NE(current(), original);
    EXPECT_EQ(current()->total, 32.5);
    EXPECT_EQ(current()->Name, original->Name);
    EXPECT_EQ(current()->PassFailPercent, 70);
    EXPECT_TRUE(current()->IsLoopSkipped);
    EXPECT_EQ(current()->TimeLimit, original->TimeLimit);
    EXPECT_EQ(current()->IsTimed, original->IsTimed);
    // OK counts as a change of the test even when no box was touched.
    EXPECT_TRUE(model->isChanged());
}

// Doubling 32.5 to 65 is a factor of 2, so with no question excluded every 2.5 becomes 5. When
// question 1 is scored per answer it keeps its 2.5 while the other twelve still become 5: 12 × 5 +
// 2.5 = 62.5. The typed 65 is therefore not reached, and the box and the section take the real
// sum.
TEST_P(SectionProperties, ANewTotalIsRescaledAroundQuestionsScoredPerAnswer)
{
    struct Case {
        bool perAnswer;
        const char* typed;
        const char* shown;
        const char* first;
        const char* others;
    };
    for (const Case c : {Case{false, "65", "65", "5", "5"}, Case{true, "65", "62.5", "2.5", "5"}}) {
        SCOPED_TRACE(c.perAnswer);
        // Both rounds write the flag explicitly and then reload, so the points start from 2.5
        // again. The first round's doubled points were never saved.
        exec(QStringLiteral("update vl_questions set q_spec_ans_score = %1 where section_id = %2 and q_number = 1")
                 .arg(c.perAnswer ? yes() : no())
                 .arg(s1));
        load();
        frmSectionProperties& d = open();
        retype(d.txtTotal, QString::fromLatin1(c.typed));
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // The answer has to be queued before the click, since the message comes up and is answered
        // while the click is being handled.
        if (c.perAnswer)
            prompts().answer(vb::vbOK, QStringLiteral("Questions with individually scored answers could not be updated.  "
                                                      "The section total has been updated to reflect this."));
        d.cmdOK->click();
        // Nothing left in the queue proves that the expected message did appear.
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.txtTotal->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(current()->total, vb::Val(QString::fromLatin1(c.shown)));
        EXPECT_EQ(points(1), QString::fromLatin1(c.first));
        for (int r = 2; r <= 13; ++r)
            EXPECT_EQ(points(r), QString::fromLatin1(c.others)) << r;
        // Sums the questions independently of the stored total, so it catches a total that was
        // updated without its questions. The comparison is exact because 65 and 62.5 have exact
        // binary forms.
        EXPECT_EQ(model->computeSectionTotal(1), float(vb::Val(QString::fromLatin1(c.shown))));
    }
}

// Apply is a commit without closing: the clone becomes the current section and the dialog clones
// again. Cancel then goes back to the state of the last Apply, not to the state at opening.
TEST_P(SectionProperties, ApplyRenamesTheTabAtOnceAndCancelDropsWhatCameAfter)
{
    load();
    frmSectionProperties& d = open();
    int applied = 0;
    d.onApplied = [&] { ++applied; };
    retype(d.txtName, QStringLiteral("Warm-up"));
    ASSERT_TRUE(d.cmdApply->isEnabled());
    d.cmdApply->click();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(d.cmdApply->isEnabled());
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Warm-up"));
    // Remembered so that the pointer check after Cancel can tell this applied section from any
    // later clone.
    const std::shared_ptr<VLSection> afterApply = current();
    EXPECT_EQ(afterApply->Name, QStringLiteral("Warm-up"));
    EXPECT_NE(&d.section(), afterApply.get());   // the dialog goes on with a fresh clone
    // A later change, a detail page's included, is dropped by Cancel.
    d.chkLoop->click();
    onDetail([](Detail& w) {
        w.chkStopWhenPass->click();
        w.cmdOK->click();
    });
    d.cmdExitSettings->click();
    // The detail page's OK has reached the dialog's clone, so the false found in the current
    // section after Cancel shows a dropped change, not one that was never made.
    EXPECT_TRUE(d.section().IsStopWhenPass);
    d.cmdCancel->click();
    EXPECT_EQ(current(), afterApply);
    EXPECT_FALSE(current()->IsStopWhenPass);
    EXPECT_FALSE(current()->IsLoopSkipped);
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Warm-up"));
}

// Confirming a detail page commits only to the dialog's clone. Each page's effect is first checked
// there, then the outer Cancel must leave the original object with its name, messages and question
// selection as they were.
TEST_P(SectionProperties, CancelDropsEveryChangeTheDetailPagesMade)
{
    load();
    // Message lists count from 1, so UBound() is also the number of messages, and 0 when there are
    // none.
    const int messagesBefore = CurrentSections()[1]->GetSectionMessages().UBound();
    frmSectionProperties& d = open();
    retype(d.txtName, QStringLiteral("Dropped"));
    onDetail([](Detail& w) {
        w.chkShowIntro->click();
        w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Welcome\\par}"));
        w.cmdOK->click();
    });
    d.cmdIntroMessage->click();
    EXPECT_EQ(d.section().GetSectionMessages().UBound(), messagesBefore + 1);
    onDetail([](Detail& w) {
        w.fraRandomization->optMethod[1]->click();
        type(w.fraRandomization->txtX, QStringLiteral("3"));
        w.cmdOK->click();
    });
    d.cmdRandomSettings->click();
    // Method 1 stores the method number and the count, hence "1,3" for 3 questions.
    EXPECT_EQ(d.section().BankMethod, QStringLiteral("1,3"));
    d.cmdCancel->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(current(), original);
    EXPECT_EQ(current()->Name, QStringLiteral("Basics"));
    EXPECT_TRUE(current()->BankMethod.isEmpty());
    // The message was added to the clone's list. An unchanged count here shows that clone and
    // original do not share one list.
    EXPECT_EQ(current()->GetSectionMessages().UBound(), messagesBefore);
    EXPECT_EQ(model->sectionTab.tabs[0].caption, QStringLiteral("Basics"));
}

// `after` is what the box holds once OK has been clicked. Three outcomes are covered: refused with
// a message, refused silently while the contents are replaced by 0, and accepted. An empty number
// box is accepted as 0, while letters or a negative total are turned into 0 but keep the dialog
// open.
TEST_P(SectionProperties, TheFieldChecksOfOK)
{
    load();
    struct Case {
        const char* box;
        const char* typed;
        const char* message;   // empty: none
        const char* after;
        bool accepted;
    };
    const Case cases[] = {
        {"txtName", "", "You must type a name for this section.", "", false},
        {"txtName", "   ", "You must type a name for this section.", "   ", false},
        {"txtTotal", "abc", "", "0", false},
        {"txtTotal", "-5", "", "0", false},
        {"txtPassFail", "150", "The Pass/Fail percentage must be in the range 0-100.", "0", false},
        {"txtPassFail", "-1", "The Pass/Fail percentage must be in the range 0-100.", "0", false},
        {"txtPassFail", "x", "", "0", false},
        {"txtPassFail", "", "", "0", true},
        {"txtPassFail", "100", "", "100", true},
        {"txtTotal", "", "", "0", true},
    };
    // The pass percentage is checked only while its box is enabled, and that depends on this rule.
    CurrentTest().PassedWhen = QStringLiteral("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.typed + "'");
        // Each case gets a new dialog on whatever section is current. Refused cases end in Cancel
        // and leave nothing behind; accepted ones stay in place. The empty total comes last
        // because it zeroes the points that the final check reads.
        frmSectionProperties& d = open();
        // The boxes carry their member names as object names, so a table of strings can address
        // them.
        auto* box = d.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        retype(box, QString::fromLatin1(c.typed));
        if (*c.message)
            prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        // click() does not move the focus, so the box's own leaving check does not run. OK has to
        // find the bad value by itself.
        d.cmdOK->click();
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(d.isVisible());
            // The focus must go back to the offending box. It is waited for because it may arrive
            // through the event loop.
            WAIT_TRUE(box->hasFocus());
            d.cmdCancel->click();
        }
    }
    // The empty total became 0: every question now scores 0.
    EXPECT_EQ(points(1), QStringLiteral("0"));
}

// The name is checked in two places, on leaving its box and on OK. The test makes sure that a
// click on OK, which does both, asks only once, and that the way out through Cancel asks nothing.
TEST_P(SectionProperties, LeavingAnEmptyNameKeepsTheFocusButCancelDoesNotCheck)
{
    load();
    frmSectionProperties& d = open();
    retype(d.txtName, QString());
    prompts().answer(vb::vbOK, QStringLiteral("You must type a name for this section."));
    // Moving the focus away triggers the check, so the answer had to be queued beforehand.
    d.txtTotal->setFocus();
    WAIT_TRUE(d.txtName->hasFocus());
    EXPECT_EQ(prompts().pending(), 0);
    // A click on OK shows the message once: the click checks, not the leaving.
    prompts().answer(vb::vbOK, QStringLiteral("You must type a name for this section."));
    // A real mouse click is needed: unlike click(), it moves the focus to the button first and so
    // passes through the leaving of the name box.
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // Counts every message of this test: one from leaving the box and one from OK. A third would
    // mean that both checks had run on the click.
    EXPECT_EQ(prompts().shown().size(), 2);
    EXPECT_TRUE(d.isVisible());
    WAIT_TRUE(d.txtName->hasFocus());
    // Cancel takes the focus without a check.
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(prompts().shown().size(), 2);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(current(), original);
}

// "1" enables the percentage box and "0" disables it. The rule is set before open(), because the
// dialog is expected to show it as soon as it is loaded.
TEST_P(SectionProperties, ThePassPercentFollowsThePassRule)
{
    load();
    for (const auto& [rule, enabled] : {std::pair{"1", true}, {"0", false}}) {
        CurrentTest().PassedWhen = QString::fromLatin1(rule);
        frmSectionProperties& d = open();
        EXPECT_EQ(d.txtPassFail->isEnabled(), enabled) << rule;
        d.cmdCancel->click();
    }
    // A disabled box is not checked: a stored value out of range stays.
    CurrentSections()[1]->PassFailPercent = 150;
    // The loop ended with the rule at "0", so the box is disabled here and the 150 passes OK
    // untouched.
    frmSectionProperties& d = open();
    d.cmdOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(current()->PassFailPercent, 150);
}

// A time limit on the whole test hides the section's own time controls but must not erase what the
// section stores. The second half shows this by switching the test's limit off and finding the
// section's hour and a half still there.
TEST_P(SectionProperties, UnderATimedTestTheTimeControlsHideAndTheSectionKeepsItsTime)
{
    exec(QStringLiteral("update sections set section_timed = %1, section_timelimit = 5400 where section_id = %2").arg(yes()).arg(s1));
    load();
    // Set in memory after loading, since only the dialog's reading of it matters here.
    CurrentTest().IsTimed = true;
    frmSectionProperties& d = open();
    for (QWidget* w : std::initializer_list<QWidget*>{d.optNoTimeLimit, d.optSetTimeLimit, d.txtHours, d.txtMinutes, d.lblHours, d.lblMinutes})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(d.lblTestTimed->isVisible());
    EXPECT_EQ(d.lblTestTimed->text(), QStringLiteral("Since this test is already timed, the individual sections cannot be timed."));
    d.cmdOK->click();
    EXPECT_TRUE(current()->IsTimed);
    EXPECT_EQ(current()->TimeLimit, 5400);

    CurrentTest().IsTimed = false;
    // Opening again destroys the first dialog, so `d` is not used past this line.
    frmSectionProperties& e = open();
    EXPECT_TRUE(e.optSetTimeLimit->isVisible());
    EXPECT_TRUE(e.optSetTimeLimit->isChecked());
    EXPECT_FALSE(e.lblTestTimed->isVisible());
    // 5400 seconds split into 3600 + 30 × 60, so 1 hour and 30 minutes.
    EXPECT_EQ(e.txtHours->text(), QStringLiteral("1"));
    EXPECT_EQ(e.txtMinutes->text(), QStringLiteral("30"));
    e.cmdCancel->click();
}

// The limit is kept as seconds and has to follow each edit of either box: hours × 3600 + minutes ×
// 60. Typing 0:00 is tolerated while the minutes box has the focus and is raised to one minute on
// leaving it.
TEST_P(SectionProperties, TheTimeBoxesKeepTheSecondsInStep)
{
    load();
    frmSectionProperties& d = open();
    // An untimed section with no limit shows 0 hours and 1 minute, the boxes disabled.
    EXPECT_TRUE(d.optNoTimeLimit->isChecked());
    EXPECT_EQ(d.txtHours->text(), QStringLiteral("0"));
    EXPECT_EQ(d.txtMinutes->text(), QStringLiteral("1"));
    EXPECT_FALSE(d.txtHours->isEnabled());
    EXPECT_EQ(d.txtHours->maxLength(), 2);
    d.optSetTimeLimit->click();
    EXPECT_TRUE(d.isTimed());
    EXPECT_TRUE(d.txtHours->isEnabled());
    EXPECT_TRUE(d.txtMinutes->isEnabled());
    retype(d.txtHours, QStringLiteral("2"));
    // 2 × 3600 plus the 1 minute already shown is 7260.
    EXPECT_EQ(d.timeLimitSeconds(), 7260);
    // Contents that are no number become 0 at once, without waiting for the box to be left. Only
    // the minute remains, 60 seconds.
    retype(d.txtHours, QStringLiteral("x"));
    EXPECT_EQ(d.txtHours->text(), QStringLiteral("0"));
    EXPECT_EQ(d.timeLimitSeconds(), 60);
    retype(d.txtMinutes, QStringLiteral("0"));
    EXPECT_EQ(d.timeLimitSeconds(), 0);
    d.chkLoop->setFocus();   // leaving the minutes box with both at 0
    WAIT_EQ(d.txtMinutes->text(), QStringLiteral("1"));
    EXPECT_EQ(d.timeLimitSeconds(), 60);
    // The hours are still 0, so 45 minutes make the 2700 seconds stored below.
    type(d.txtMinutes, QStringLiteral("45"));
    d.cmdOK->click();
    EXPECT_TRUE(current()->IsTimed);
    EXPECT_EQ(current()->TimeLimit, 2700);
}

// The four pages share one window, which shows a single frame and arranges its buttons and its own
// size around it. All positions are derived from the frame's size, so the checks hold for frames
// of different sizes.
TEST_P(SectionProperties, TheDetailPagesAreLaidOutAroundTheirFrames)
{
    load();
    frmSectionProperties& d = open();
    EXPECT_TRUE(d.cmdPostMessage->isEnabled());
    struct Page {
        QPushButton* button;
        const char* caption;
    };
    for (const Page& p : {Page{d.cmdIntroMessage, "Before The Section..."}, Page{d.cmdRandomSettings, "Randomization Options..."},
                          Page{d.cmdExitSettings, "Automatically end this section when..."},
                          Page{d.cmdPostMessage, "After The Section..."}}) {
        onDetail([&](Detail& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromLatin1(p.caption));
            // Pages are numbered 1 to 4, and page() tells which one the clicked button opened. One
            // driver can therefore serve all four.
            QFrame* f = w.frame(w.page());
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->pos(), QPoint(8, 0));
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the
            // edge. Cancel's edge equals the frame's width, not its x plus width, and so lies 8
            // pixels short of the frame's right side.
            EXPECT_EQ(w.cmdCancel->geometry().right() + 1, f->width());
            EXPECT_EQ(w.cmdCancel->y(), f->height() + 8);
            // A gap of 16 pixels between the two buttons.
            EXPECT_EQ(w.cmdOK->geometry().right() + 1 + 16, w.cmdCancel->x());
            EXPECT_EQ(w.height(), w.cmdOK->geometry().bottom() + 1 + 32);
            EXPECT_EQ(w.width(), f->x() + f->width() + 16);
            // The other three frames must be hidden, since they all belong to the same window.
            for (int16_t other = 1; other <= 4; ++other)
                if (other != w.page())
                    EXPECT_FALSE(w.frame(other)->isVisible());
            // Whatever the page shows changed, Cancel leaves the section as it was.
            w.chkShowIntro->click();
            w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Dropped\\par}"));
            w.fraRandomization->optMethod[1]->click();
            w.chkStopWhenPass->click();
            w.cmdCancel->click();
        });
        p.button->click();
        EXPECT_FALSE(d.cmdApply->isEnabled());   // a cancelled page changes nothing
        EXPECT_EQ(d.section().GetSectionMessages().UBound(), 0);
        EXPECT_TRUE(d.section().BankMethod.isEmpty());
        EXPECT_FALSE(d.section().IsStopWhenPass);
    }
}

// Opens and confirms three pages in turn on a section with stored values, so that anything a page
// fails to load, or writes back differently, shows up as a difference. The one accepted difference
// is the spelling of the flag in the question selection string.
TEST_P(SectionProperties, ConfirmingEachPageWithoutChangesKeepsTheSection)
{
    exec(QStringLiteral("update sections set section_bank = '3,false,2', section_random = %1, stop_when_corr = %1, "
                        "stop_when_corr_num = 4, stop_partial_inc = %1, section_timed = %1, section_timelimit = 600 "
                        "where section_id = %2")
             .arg(yes())
             .arg(s1));
    // The values 2, 1 and 2 for owner type, time and type are those the introductory page looks
    // for and writes, so this row is the message it opens on.
    exec(QStringLiteral("insert into message (owner_id, msg_owner_type, msg_when, msg_type, msg_text, msg_active) "
                        "values (%1, 2, 1, 2, '%2', %3)")
             .arg(s1)
             .arg(db().EscapeSQL(QStringLiteral("{\\rtf1\\ansi Be quick\\par}")))
             .arg(yes()));
    load();
    frmSectionProperties& d = open();
    // A copy is needed because the pages write into the dialog's own section, which is also the
    // object that OK puts in place.
    const std::unique_ptr<VLSection> before = d.section().Clone();
    ASSERT_EQ(before->GetSectionMessages().UBound(), 1);
    for (QPushButton* b : {d.cmdIntroMessage, d.cmdRandomSettings, d.cmdExitSettings}) {
        onDetail([](Detail& w) { w.cmdOK->click(); });
        b->click();
    }
    // A confirmed page enables Apply even when nothing on it was changed.
    EXPECT_TRUE(d.cmdApply->isEnabled());
    d.cmdOK->click();
    const VLSection& after = *current();
    EXPECT_EQ(after.BankMethod, QStringLiteral("3,False,2"));   // the flag as the page writes it
    EXPECT_EQ(after.IsRandom, before->IsRandom);
    EXPECT_EQ(after.IsStopWhenCorr, before->IsStopWhenCorr);
    EXPECT_EQ(after.StopWhenCorrNum, 4);
    EXPECT_EQ(after.IsStopWhenInc, before->IsStopWhenInc);
    EXPECT_EQ(after.StopCountPartialAsIncorrect, true);
    EXPECT_EQ(after.IsTimed, true);
    EXPECT_EQ(after.TimeLimit, 600);
    EXPECT_EQ(after.Name, before->Name);
    EXPECT_EQ(after.PassFailPercent, before->PassFailPercent);
    // Still one message: the page updated the existing one instead of adding another.
    ASSERT_EQ(after.GetSectionMessages().UBound(), 1);
    EXPECT_TRUE(after.GetSectionMessages().at(1)->IsActive);
    EXPECT_TRUE(after.GetSectionMessages().at(1)->MessageText.contains(QStringLiteral("Be quick")));
}

// Follows one message through its life on the page: refused while switched on but empty, created,
// then found again and switched off. The same window stays open after the refusal and is completed
// in the second try.
TEST_P(SectionProperties, TheIntroductoryMessagePage)
{
    load();
    frmSectionProperties& d = open();
    // No message yet: box cleared, editor empty and disabled; checked and empty is refused.
    onDetail([](Detail& w) {
        EXPECT_FALSE(w.chkShowIntro->isChecked());
        EXPECT_FALSE(w.ucRTFEditor1->GetRTFControl()->isEnabled());
        EXPECT_TRUE(w.ucRTFEditor1->GetText().isEmpty());
        // Ticking the box is what enables the editor.
        w.chkShowIntro->click();
        EXPECT_TRUE(w.ucRTFEditor1->GetRTFControl()->isEnabled());
        prompts().answer(vb::vbOK, QStringLiteral("Please specify an introductory message."));
        w.cmdOK->click();
        // A refused OK leaves the window open and its result unset.
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.isVisible());
        w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Read every question twice.\\par}"));
        w.cmdOK->click();
    });
    d.cmdIntroMessage->click();
    EXPECT_TRUE(d.cmdApply->isEnabled());
    VLMessageList list = d.section().GetSectionMessages();
    ASSERT_EQ(list.UBound(), 1);
    const VLMessagePtr m = list.at(1);
    // 1 stands for before the section. The type 2 is a message shown on screen and the owner type
    // 2 a section, as in the rows the other tests insert.
    EXPECT_EQ(m->MessageWhen, 1);
    EXPECT_EQ(m->MessageType, 2);
    EXPECT_EQ(m->MessageOwnerType, 2);
    EXPECT_TRUE(m->IsActive);
    EXPECT_TRUE(m->MessageText.contains(QStringLiteral("Read every question twice.")));
    // A second message of the same kind: the first one is edited.
    auto second = std::make_shared<VLMessage>(*m);
    // The copy has the same time and type as the first, so both would suit the page and only their
    // order tells them apart.
    second->MessageText = QStringLiteral("{\\rtf1\\ansi Second\\par}");
    // Index 0 adds the message to the list, as the UBound() of 2 further down shows.
    d.section().UpdateVLMessage(second, 0);
    onDetail([](Detail& w) {
        EXPECT_TRUE(w.chkShowIntro->isChecked());
        EXPECT_TRUE(w.ucRTFEditor1->GetText().contains(QStringLiteral("Read every question twice.")));
        w.chkShowIntro->click();   // unchecked: an empty editor is accepted
        w.ucRTFEditor1->SetTextRTF(QString());
        w.cmdOK->click();
    });
    d.cmdIntroMessage->click();
    // The list is fetched again after the page has written to the section.
    list = d.section().GetSectionMessages();
    ASSERT_EQ(list.UBound(), 2);
    // Clearing the box makes the message inactive but leaves its place in the list, so the second
    // message keeps index 2.
    EXPECT_FALSE(list.at(1)->IsActive);
    EXPECT_FALSE(list.at(1)->MessageText.contains(QStringLiteral("twice")));
    EXPECT_TRUE(list.at(2)->MessageText.contains(QStringLiteral("Second")));
}

// Letters, an empty box, a negative number and a fraction are refused, each with the same message.
// The boxes take 4 characters, so 9999 is the largest count that can be typed and stands for the
// upper end here.
TEST_P(SectionProperties, TheExitPageRefusesCountsThatAreNoWholeNumberUpTo32767)
{
    load();
    frmSectionProperties& d = open();
    struct Case {
        const char* corr;
        const char* inc;
        bool accepted;
        const char* focus;
    };
    const Case cases[] = {
        {"abc", "1", false, "txtStopWhenCorrNum"}, {"", "1", false, "txtStopWhenCorrNum"},
        {"-1", "1", false, "txtStopWhenCorrNum"},  {"4000", "1.5", false, "txtStopWhenIncNum"},
        {"5", "9999", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.corr) + "/" + c.inc);
        onDetail([&](Detail& w) {
            EXPECT_EQ(w.lblCorrOutOf->text(), QStringLiteral("out of 13"));
            EXPECT_EQ(w.lblIncOutOf->text(), QStringLiteral("out of 13"));
            EXPECT_EQ(w.txtStopWhenCorrNum->maxLength(), 4);
            // A click toggles, so it is made only when the box is clear. Each refused round is
            // cancelled and leaves the section as it was.
            if (!w.chkStopWhenCorr->isChecked())
                w.chkStopWhenCorr->click();
            w.optPartial[1]->click();
            retype(w.txtStopWhenCorrNum, QString::fromLatin1(c.corr));
            // The second count is checked although its own condition is never switched on, as the
            // fourth case shows: 4000 passes, 1.5 does not, and the focus goes to the second box.
            retype(w.txtStopWhenIncNum, QString::fromLatin1(c.inc));
            if (!c.accepted)
                prompts().answer(vb::vbOK, QStringLiteral("Please enter a whole number from 0 to 32767."));
            w.cmdOK->click();
            EXPECT_EQ(w.result() == QDialog::Accepted, c.accepted);
            if (!c.accepted) {
                // The focus must sit on the refused box by the time the click returns; no event
                // loop is run in between. The long text names the widget and window that held it
                // instead.
                EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>(QString::fromLatin1(c.focus)))
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " active "
                    << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
                w.cmdCancel->click();
            }
        });
        d.cmdExitSettings->click();
        EXPECT_EQ(prompts().pending(), 0);
    }
    // Only the last case was accepted, so these are its values: 5 and 9999, with partly correct
    // answers counted as incorrect.
    EXPECT_TRUE(d.section().IsStopWhenCorr);
    EXPECT_EQ(d.section().StopWhenCorrNum, 5);
    EXPECT_EQ(d.section().StopWhenIncNum, 9999);
    EXPECT_TRUE(d.section().StopCountPartialAsIncorrect);
    EXPECT_FALSE(d.section().IsStopWhenInc);
    // The page opens on what it stored.
    onDetail([](Detail& w) {
        EXPECT_TRUE(w.chkStopWhenCorr->isChecked());
        EXPECT_EQ(w.txtStopWhenCorrNum->text(), QStringLiteral("5"));
        EXPECT_TRUE(w.optPartial[1]->isChecked());
        w.cmdCancel->click();
    });
    d.cmdExitSettings->click();
}

// Only messages with time 2 and type 2 belong on this page. The e-mail and the earlier message are
// there to show that the page neither lists nor disturbs them. The test ends in the database,
// because a removed rule stays in the list in memory and disappears only on saving.
TEST_P(SectionProperties, TheScoreMessagesAfterTheSection)
{
    // Two rules shown after the section, an e-mail after it and a message before it.
    auto message = [&](int when, int type, const QString& text, const QString& low, double lowVal) {
        // An empty `low` is written as NULL, a rule without a lower bound. Otherwise the sign is
        // stored quoted, as in the condition > 80.
        exec(QStringLiteral("insert into message (owner_id, msg_owner_type, msg_when, msg_type, msg_text, msg_active, "
                            "msg_lt_s_type, msg_lt_s_val, msg_options) values (%1, 2, %2, %3, '%4', %5, %6, %7, '0')")
                 .arg(s1)
                 .arg(when)
                 .arg(type)
                 .arg(db().EscapeSQL(QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(text)))
                 .arg(yes())
                 .arg(low.isEmpty() ? QStringLiteral("NULL") : u'\'' + low + u'\'')
                 .arg(lowVal));
    };
    message(2, 2, QStringLiteral("Well done"), QStringLiteral(">"), 80);
    message(2, 2, QStringLiteral("Try again"), QString(), 0);
    message(2, 1, QStringLiteral("Mailed"), QString(), 0);
    message(1, 2, QStringLiteral("Before"), QString(), 0);
    load();
    frmSectionProperties& d = open();
    // Cancel of the page leaves the rules as they were.
    onDetail([](Detail& w) {
        ucScoreMessage& c = *w.ucScoreMessage1;
        EXPECT_TRUE(w.fraScore->isVisible());
        // The heading row plus the two rules shown after the section.
        EXPECT_EQ(c.grid()->Rows(), 3);
        EXPECT_EQ(c.findChild<QLabel*>(QStringLiteral("lblScore"))->text(), QStringLiteral("When section score (%) is"));
        EXPECT_FALSE(c.findChild<QWidget*>(QStringLiteral("cboAttemptLow"))->isVisible());
        // Removal works on the grid's current row, so the cell has to be set before the handler is
        // called.
        c.grid()->setRow(1);
        c.grid()->setCol(0);
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete this row?"));
        c.cmdRemove_Click();
        EXPECT_EQ(c.grid()->Rows(), 2);
        w.cmdCancel->click();
    });
    d.cmdPostMessage->click();
    EXPECT_FALSE(d.cmdApply->isEnabled());
    // The deletion took place in the page's grid only. All four messages are still in the section
    // after Cancel.
    ASSERT_EQ(d.section().GetSectionMessages().UBound(), 4);
    EXPECT_FALSE(d.section().GetSectionMessages().at(1)->MessageText.isEmpty());
    // Removing the "Well done" rule and adding one with a score range, then OK.
    onDetail([](Detail& w) {
        ucScoreMessage& c = *w.ucScoreMessage1;
        // The rule is looked up by its text, so the test does not depend on the order in which the
        // rules are listed.
        const int row = c.grid()->TextMatrix(1, 3).startsWith(QStringLiteral("Well done")) ? 1 : 2;
        ASSERT_TRUE(c.grid()->TextMatrix(row, 3).startsWith(QStringLiteral("Well done")));
        c.grid()->setRow(row);
        c.grid()->setCol(0);
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete this row?"));
        c.cmdRemove_Click();
        auto* low = c.findChild<QComboBox*>(QStringLiteral("cboScoreLow"));
        // The entry is chosen by its data, the comparison sign, and not by its caption.
        low->setCurrentIndex(low->findData(QStringLiteral(">")));
        c.findChild<QLineEdit*>(QStringLiteral("txtScoreLow"))->setText(QStringLiteral("90"));
        c.messageEditor()->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Excellent\\par}"));
        // Adds the rule being edited as a new row, which brings the grid back to 3.
        c.cmdUpdate_Click();
        EXPECT_EQ(c.grid()->Rows(), 3);
        w.cmdOK->click();
    });
    d.cmdPostMessage->click();
    EXPECT_TRUE(d.cmdApply->isEnabled());
    const VLMessageList list = d.section().GetSectionMessages();
    // Four loaded messages, the removed one still among them with an empty text, plus the new one
    // at the end.
    ASSERT_EQ(list.UBound(), 5);
    QStringList texts;
    for (int i = 1; i <= 4; ++i)
        texts << list.at(i)->MessageText;
    // The removed rule is emptied (so not stored again); the others stay.
    EXPECT_EQ(texts.filter(QStringLiteral("Well done")).size(), 0);
    EXPECT_EQ(texts.filter(QStringLiteral("Try again")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("Mailed")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("Before")).size(), 1);
    // Exactly one text is empty. In Qt a null string equals an empty one, so either form is
    // counted.
    EXPECT_EQ(texts.count(QString()), 1);
    EXPECT_TRUE(list.at(5)->MessageText.contains(QStringLiteral("Excellent")));
    EXPECT_EQ(list.at(5)->MessageWhen, 2);
    EXPECT_EQ(list.at(5)->MessageType, 2);
    EXPECT_EQ(list.at(5)->MessageOwnerType, 2);
    d.cmdOK->click();
    ASSERT_TRUE(model->SaveTest());
    // What the database holds now: the removed rule is gone, the new one kept its bound.
    VLSection stored;
    // Read into a separate object, so nothing left in the editor's memory can satisfy the checks.
    stored.InitFromDB(vldb(), s1);
    QStringList after;
    const VLMessageList back = stored.GetSectionMessages();
    for (int i = 1; i <= back.UBound(); ++i) {
        const VLMessagePtr m = back.at(i);
        // Keeps the on-screen messages after the section. The new rule is noted with its sign and
        // value, to prove that the bound was saved with the text.
        if (m->MessageWhen == 2 && m->MessageType == 2)
            after << (m->MessageText.contains(QStringLiteral("Excellent")) ? QStringLiteral("Excellent %1 %2").arg(m->LessThanScoreType).arg(m->LessThanScoreVal)
                                                                           : m->MessageText.contains(QStringLiteral("Try again")) ? QStringLiteral("Try again")
                                                                                                                                : m->MessageText);
    }
    // Sorting removes any dependence on the order in which the database returns the rows.
    after.sort();
    EXPECT_EQ(after, (QStringList{QStringLiteral("Excellent > 90"), QStringLiteral("Try again")}));
    // "Try again", "Mailed", "Before" and "Excellent". A row for the emptied rule would make it 5.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1 and msg_owner_type = 2").arg(s1)), 4);
}

// ---- the question selection page ------------------------------------------------------------

class Randomization : public SectionProperties {
protected:
    // Opens page 2 on the section at that position with that stored string, runs the
    // driver on it and returns what OK stored ("<cancel>" when it was cancelled).
    QString page(int position, const QString& bank, const std::function<void(SectionRandomizationPage&, Detail&)>& drive)
    {
        // `bank` goes straight into the dialog's clone, so a stored string can be tried without a
        // database row. The outer dialog is cancelled at the end, and the next call starts from
        // the same unchanged section.
        frmSectionProperties& d = open(position);
        d.section().BankMethod = bank;
        QString stored = QStringLiteral("<cancel>");
        onDetail([&](Detail& w) {
            drive(*w.fraRandomization, w);
            // A driver may leave the window open, in which case OK is clicked for it. If the
            // window is still visible afterwards, OK was refused and it is cancelled.
            if (w.isVisible() && w.result() != QDialog::Accepted)
                w.cmdOK->click();
            if (w.isVisible())
                w.cmdCancel->click();
        });
        d.cmdRandomSettings->click();
        // Apply serves as the sign of a confirmed page. Assigning BankMethod above does not enable
        // it and a cancelled page leaves it disabled, so "<cancel>" is returned in that case.
        if (d.cmdApply->isEnabled())
            stored = d.section().BankMethod;
        d.cmdCancel->click();
        return stored;
    }
    static QPoint cellCentre(FlexGrid* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); }
    static void clickCell(FlexGrid* g, int row, int col)
    {
        // An item view receives its mouse events on the viewport, and visualRect() is given in the
        // viewport's coordinates, so the two match.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
    }
};

TEST_P(Randomization, StoredStringsOpenTheirMethodAndAreWrittenBack)
{
    // The strings hold the method first, then for methods 2 to 4 a flag for questions without a
    // subject, then one or two counts. The flag is read in any of the spellings tried here, but
    // written in the form of the method and value: "true" stays lower case, a false one becomes
    // "False". An empty string opens method 0 and is written as "false".
    load();
    struct Case {
        const char* bank;
        int method;
        const char* x;
        const char* y;
        bool include;
        const char* written;
    };
    // Section 1 has 13 questions in 5 groups (the smallest has 2).
    const Case cases[] = {
        {"", 0, nullptr, nullptr, false, "false"},
        {"FALSE", 0, nullptr, nullptr, false, "false"},
        {"1,7", 1, "7", nullptr, true, "1,7"},
        {"2,true,4", 2, "4", nullptr, true, "2,true,4"},
        {"2,TRUE,4", 2, "4", nullptr, true, "2,true,4"},
        {"3,false,2", 3, "2", nullptr, false, "3,False,2"},
        {"4,False,3,2", 4, "3", "2", false, "4,False,3,2"},
        {"4,garbage", 4, "0", "0", false, "<cancel>"},   // 0 questions: OK refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        // The counts of "4,garbage" are read as 0 and 0. That gives no questions, so the OK that
        // page() clicks is refused and needs an answer.
        if (std::string(c.written) == "<cancel>")
            prompts().answer(vb::vbOK, QStringLiteral("You have set the Randomization options to give 0 questions."));
        const QString stored = page(1, QString::fromLatin1(c.bank), [&](SectionRandomizationPage& p, Detail&) {
            EXPECT_TRUE(p.optMethod[c.method]->isChecked());
            // The method number is also the index of its button and of its tab. The tab bar is
            // hidden, so the buttons are the way to switch.
            EXPECT_EQ(p.tabMethods->Tab(), c.method);
            EXPECT_FALSE(p.tabMethods->tabBar()->isVisible());
            EXPECT_EQ(p.txtX->isVisible(), c.method >= 1 && c.method <= 4);
            EXPECT_EQ(p.txtY->isVisible(), c.method == 4);
            EXPECT_EQ(p.chkInclude->isVisible(), c.method >= 2 && c.method <= 4);
            EXPECT_EQ(p.lblOutOf2->isVisible(), c.method == 4);
            // A null entry in the table means the method does not use that box, so its text is not
            // checked.
            if (c.x)
                EXPECT_EQ(p.txtX->text(), QString::fromLatin1(c.x));
            if (c.y)
                EXPECT_EQ(p.txtY->text(), QString::fromLatin1(c.y));
            EXPECT_EQ(p.chkInclude->isChecked(), c.include);
            EXPECT_TRUE(p.chkInclude->isEnabled());
        });
        EXPECT_EQ(stored, QString::fromLatin1(c.written));
        EXPECT_EQ(prompts().pending(), 0);
    }
}

TEST_P(Randomization, TheFiguresOfSectionsWithOneSubjectNoneAndSeveral)
{
    // Each page is opened on another section, because the labels and limits depend on how many
    // subjects it has. The questions without a subject count as one more group while the include
    // box is checked.
    load();
    // Several subjects and questions without one.
    page(1, QStringLiteral("4,true,1,1"), [](SectionRandomizationPage& p, Detail&) {
        // Four subjects plus the group without one make 5. The second label shows the size of the
        // smallest group, 2.
        EXPECT_EQ(p.lblOutOf1->text(), QStringLiteral(" subjects out of 5 subjects"));
        EXPECT_EQ(p.lblOutOf2->text(), QStringLiteral(" questions out of 2 questions"));
        p.chkInclude->click();
        EXPECT_EQ(p.lblOutOf1->text(), QStringLiteral(" subjects out of 4 subjects"));
        // 1 subject × 1 question.
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 1"));
        p.optMethod[2]->click();
        // 11 questions have a subject, spread over 4 subjects: 2.75, rounded to 3, and 2 × 3 = 6.
        // The figure is an estimate, hence the words "at least".
        retype(p.txtX, QStringLiteral("2"));
        // 2 × the questions per real subject (11 / 4 rounded).
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given:  at least 6"));
        p.optMethod[0]->click();
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 13"));
        // Heading, "None" and the four subjects. "None" takes the first row.
        EXPECT_EQ(p.grdSubjects->Rows(), 6);
        EXPECT_EQ(p.grdSubjects->TextMatrix(1, 0), QStringLiteral("None"));
    });
    // Ten questions of one subject: the include box is cleared and disabled.
    page(2, QStringLiteral("2,true,4"), [](SectionRandomizationPage& p, Detail&) {
        EXPECT_FALSE(p.chkInclude->isChecked());
        EXPECT_FALSE(p.chkInclude->isEnabled());
        EXPECT_EQ(p.lblOutOf1->text(), QStringLiteral(" subjects out of 1 subjects"));
        // The stored 4 is lowered to 1 on opening, since there is just one subject to draw from.
        EXPECT_EQ(p.txtX->text(), QStringLiteral("1"));
        EXPECT_EQ(p.grdSubjects->Rows(), 2);
        EXPECT_EQ(p.grdSubjects->TextMatrix(1, 0), QStringLiteral("Algebra"));
        EXPECT_EQ(p.grdSubjects->TextMatrix(1, 1), QStringLiteral("10"));
    });
    // No subject at all: one italic "None" row, the include box checked and disabled.
    page(3, QStringLiteral("false"), [](SectionRandomizationPage& p, Detail&) {
        EXPECT_TRUE(p.chkInclude->isChecked());
        EXPECT_FALSE(p.chkInclude->isEnabled());
        ASSERT_EQ(p.grdSubjects->Rows(), 2);
        p.grdSubjects->setRow(1);
        p.grdSubjects->setCol(0);
        EXPECT_EQ(p.grdSubjects->Text(), QStringLiteral("None"));
        EXPECT_TRUE(p.grdSubjects->CellFontItalic());
        // Column 3 carries the subject's id, and 0 marks the questions without one.
        EXPECT_EQ(p.grdSubjects->TextMatrix(1, 3), QStringLiteral("0"));
        p.optMethod[3]->click();
        EXPECT_EQ(p.lblOutOf1->text(), QStringLiteral(" questions from each of 1 subjects"));
        type(p.txtX, QStringLiteral("2"));
        // 2 questions from the single group, and that group counts although it has no subject.
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 2"));
    });
}

// A count above its limit is allowed while it is being typed and is lowered when the box is left.
// Contents that are no number are replaced by 0 at once. The limits themselves follow the include
// box.
TEST_P(Randomization, TheCapsOnLeavingTheBoxes)
{
    load();
    const QString stored = page(1, QStringLiteral("1,1"), [](SectionRandomizationPage& p, Detail& w) {
        retype(p.txtX, QStringLiteral("50"));
        // Moving the focus is what applies the limit: 50 becomes 13, the number of questions in
        // the section.
        p.chkRandomOrder->setFocus();
        WAIT_EQ(p.txtX->text(), QStringLiteral("13"));
        retype(p.txtX, QStringLiteral("a"));
        EXPECT_EQ(p.txtX->text(), QStringLiteral("0"));
        p.txtX->clear();
        p.chkRandomOrder->setFocus();
        p.txtX->setFocus();   // an empty box gets 0 with the focus
        WAIT_EQ(p.txtX->text(), QStringLiteral("0"));
        p.optMethod[4]->click();
        // Clearing first and then clicking ends with the box checked whatever it was before, and
        // the click also runs the handling that setChecked() alone does not trigger.
        p.chkInclude->setChecked(false);
        p.chkInclude->click();   // checked again: 5 groups, the smallest 2
        retype(p.txtX, QStringLiteral("9"));
        retype(p.txtY, QStringLiteral("9"));
        p.chkRandomOrder->setFocus();
        WAIT_EQ(p.txtY->text(), QStringLiteral("2"));
        // 9 subjects are lowered to the 5 groups and 9 questions to the smallest group's 2, giving
        // 5 × 2 = 10.
        EXPECT_EQ(p.txtX->text(), QStringLiteral("5"));
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 10"));
        p.chkInclude->click();   // cleared: 4 subjects
        retype(p.txtX, QStringLiteral("9"));
        p.chkRandomOrder->setFocus();
        // Without the group that has no subject, 4 remain, so the new 9 becomes 4.
        WAIT_EQ(p.txtX->text(), QStringLiteral("4"));
        // OK from the keyboard applies the leaving rule of the box it is in.
        retype(p.txtY, QStringLiteral("7"));
        // Return works the default button while the focus stays in the box, so no leaving takes
        // place. OK must lower the 7 to 2 itself, which the stored string confirms.
        QTest::keyClick(p.txtY, Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_EQ(stored, QStringLiteral("4,False,4,2"));
    EXPECT_TRUE(current()->IsRandom == false);
}

// Follows one edit box as it is moved from cell to cell. The rows are "None", Algebra, Biology,
// Chemistry and Dutch with 2, 3, 3, 3 and 2 questions. Each way of leaving a cell, by key or by
// scrolling, must lower its count to the row's questions.
TEST_P(Randomization, TheSelectEditBoxDrivenByMouseAndKeys)
{
    load();
    // Method 5 stores pairs of subject id and count, with a comma after the last one. The id
    // 999999 belongs to no row of the grid.
    const QString stored = page(1, QStringLiteral("5,%1,1,999999,4,").arg(topics[3]), [&](SectionRandomizationPage& p, Detail& w) {
        FlexGrid* g = p.grdSubjects;
        EXPECT_EQ(g->ColWidth(0), 3500);
        // Zero width hides the column of subject ids.
        EXPECT_EQ(g->ColWidth(3), 0);
        EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("Select"));
        // Dutch (row 5) took its stored count; the unknown subject is ignored.
        EXPECT_EQ(g->TextMatrix(5, 0), QStringLiteral("Dutch"));
        EXPECT_EQ(g->TextMatrix(5, 2), QStringLiteral("1"));
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 1"));
        EXPECT_FALSE(p.txtSelect->isVisible());
        clickCell(g, 2, 2);
        ASSERT_TRUE(p.txtSelect->isVisible());
        WAIT_TRUE(p.txtSelect->hasFocus());
        // The box lies over the cell.
        const QRect cell(g->viewport()->mapTo(g->parentWidget(), g->visualRect(g->model()->index(2, 2)).topLeft()),
                         g->visualRect(g->model()->index(2, 2)).size());
        // The box is placed in the coordinates of the grid's parent, so the cell's corner is
        // mapped there first. One pixel of difference is allowed for the grid lines.
        EXPECT_LE(std::abs(p.txtSelect->x() - cell.x()), 1);
        EXPECT_LE(std::abs(p.txtSelect->y() - cell.y()), 1);
        EXPECT_LE(std::abs(p.txtSelect->width() - cell.width()), 1);
        EXPECT_LE(std::abs(p.txtSelect->height() - cell.height()), 1);
        EXPECT_FALSE(p.txtSelect->hasFrame());
        EXPECT_EQ(p.txtSelect->maxLength(), 4);
        // The old count is selected, so the keys that follow replace it instead of adding to it.
        EXPECT_EQ(p.txtSelect->selectedText(), QStringLiteral("0"));
        // Typing writes the cell; leaving lowers it to the row's questions.
        QTest::keyClicks(p.txtSelect, QStringLiteral("50"));
        EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("50"));
        // 50 is counted before it is lowered: 50 + Dutch's 1 = 51. After leaving, 3 + 1 = 4.
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 51"));
        QTest::keyClick(p.txtSelect, Qt::Key_Down);
        EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("3"));
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 4"));
        EXPECT_EQ(g->Row(), 3);
        EXPECT_EQ(p.txtSelect->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(p.txtSelect, QStringLiteral("x"));
        EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("0"));
        // From row 3 to 2, then 1, then round to 5.
        QTest::keyClick(p.txtSelect, Qt::Key_Up);
        QTest::keyClick(p.txtSelect, Qt::Key_Up);
        QTest::keyClick(p.txtSelect, Qt::Key_Up);   // from the first row to the last
        EXPECT_EQ(g->Row(), 5);
        EXPECT_EQ(p.txtSelect->text(), QStringLiteral("1"));
        QTest::keyClicks(p.txtSelect, QStringLiteral("2"));
        QTest::keyClick(p.txtSelect, Qt::Key_Down);   // from the last row to the first
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->TextMatrix(5, 2), QStringLiteral("2"));
        // Left at 9 on purpose, so that the scrolling below has something to lower.
        QTest::keyClicks(p.txtSelect, QStringLiteral("9"));
        // Scrolling applies the leaving rule and hides the box.
        g->setRowHeight(1, 3000);
        QApplication::processEvents();
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        EXPECT_FALSE(p.txtSelect->isVisible());
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("2"));   // "None" has 2 questions
        // Another column hides the box.
        clickCell(g, 5, 2);
        EXPECT_TRUE(p.txtSelect->isVisible());
        clickCell(g, 5, 0);
        EXPECT_FALSE(p.txtSelect->isVisible());
        // 2 for "None", 3 for Algebra and 2 for Dutch.
        EXPECT_EQ(p.lblTotal->text(), QStringLiteral("Total Questions to be given: 7"));
        if (const QString dir = env("VTS_SHOT_DIR"); !dir.isEmpty()) {
            // -1 gives the row its default height back, so the picture shows an ordinary grid.
            g->setRowHeight(1, -1);
            g->verticalScrollBar()->setValue(0);
            clickCell(g, 3, 2);
            QApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/section_randomization.png"));
        }
    });
    // Every row is written, those with a count of 0 too, in the grid's order and starting with id
    // 0 for "None".
    EXPECT_EQ(stored, QStringLiteral("5,0,2,%1,3,%2,0,%3,0,%4,2,").arg(topics[0]).arg(topics[1]).arg(topics[2]).arg(topics[3]));
}

// Method 1 with a count of 0 is refused and the page stays open. Switching to method 0 makes the
// same page acceptable, because that method gives all questions and needs no count.
TEST_P(Randomization, ZeroQuestionsAreRefusedExceptForAll)
{
    load();
    prompts().answer(vb::vbOK, QStringLiteral("Either choose a valid question/subject combination, or select the option to display all questions."));
    // The driver leaves the page open after choosing method 0, so page() clicks the second OK, the
    // one that stores "false".
    EXPECT_EQ(page(1, QStringLiteral("1,0"), [](SectionRandomizationPage& p, Detail& w) {
                  w.cmdOK->click();
                  EXPECT_NE(w.result(), QDialog::Accepted);
                  p.optMethod[0]->click();
              }),
              QStringLiteral("false"));
    EXPECT_EQ(prompts().pending(), 0);
}

// Carries one change from each of several places, the dialog itself and three detail pages,
// through OK and SaveTest() and reads them back. The detail pages write into the same clone one
// after the other, so a page that overwrote another's values would be noticed.
TEST_P(Randomization, WhatOKStoresReachesTheDatabaseWithTheTest)
{
    load();
    frmSectionProperties& d = open();
    d.chkLoop->click();
    onDetail([](Detail& w) {
        SectionRandomizationPage& p = *w.fraRandomization;
        p.chkRandomOrder->click();
        p.optMethod[4]->click();
        // The section has no stored method, so the box starts clear and one click checks it. With
        // 5 groups and at least 2 questions in each, 3 and 2 are within the limits.
        p.chkInclude->click();
        retype(p.txtX, QStringLiteral("3"));
        retype(p.txtY, QStringLiteral("2"));
        w.cmdOK->click();
    });
    d.cmdRandomSettings->click();
    onDetail([](Detail& w) {
        w.chkStopWhenInc->click();
        retype(w.txtStopWhenIncNum, QStringLiteral("4"));
        w.cmdOK->click();
    });
    d.cmdExitSettings->click();
    onDetail([](Detail& w) {
        w.chkShowIntro->click();
        w.ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1\\ansi Good luck\\par}"));
        w.cmdOK->click();
    });
    d.cmdIntroMessage->click();
    // Must come before saving: until OK, all of this is in the dialog's clone, which is not part
    // of the test.
    d.cmdOK->click();
    ASSERT_TRUE(model->SaveTest());
    VLSection stored;
    stored.InitFromDB(vldb(), s1);
    EXPECT_EQ(stored.BankMethod, QStringLiteral("4,true,3,2"));
    EXPECT_TRUE(stored.IsRandom);
    EXPECT_TRUE(stored.IsLoopSkipped);
    EXPECT_TRUE(stored.IsStopWhenInc);
    EXPECT_EQ(stored.StopWhenIncNum, 4);
    // Saving writes the sum of the 13 questions, which none of the changes affected.
    EXPECT_EQ(stored.total, 32.5);
    // Exactly one active introductory message in the table, so saving neither lost nor doubled it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1 and msg_owner_type = 2 and msg_when = 1 "
                                   "and msg_type = 2 and msg_active = %2").arg(s1).arg(yes())),
              1);
    ASSERT_EQ(stored.GetSectionMessages().UBound(), 1);
    EXPECT_TRUE(stored.GetSectionMessages().at(1)->MessageText.contains(QStringLiteral("Good luck")));
}

// Each suite has to be instantiated under its own name. Deriving Randomization from
// SectionProperties shares the fixture's code only; the tests of the base suite are not run again
// for it.
INSTANTIATE_TEST_SUITE_P(Engines, SectionProperties, VTS_ALL_DB_ENGINES);
INSTANTIATE_TEST_SUITE_P(Engines, Randomization, VTS_ALL_DB_ENGINES);

} // namespace
