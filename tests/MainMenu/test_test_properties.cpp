// The test properties dialog and its detail window: both ways of opening, the
// refusals, the round trips through the pages and the database, and the pages of
// messages, behaviour during and after an attempt and scoring.
#include "MainMenu/ui/TestDetailPage.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/frmTestProperties.h"
#include "MainMenu/ui/frmTestPropertiesDetail.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "platform/VB.h"
#include "platform/rtf/RtfReader.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"
#include "tests/MainMenu/EditorFixture.h"
#include "common/HTMLHelp.h"
#include "tests/support/HelpRecorder.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using vts::test::prompts;

namespace {

// The text goes into the RTF shell as it stands, without escaping, so callers pass plain words. A
// backslash or brace in it would be read as RTF markup.
QString rtfOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi %1}").arg(text); }

// Every field the dialog and its pages show, and the messages with text, as one text.
QString fingerprint(const VLTest& t)
{
    // One "name=value" entry per field, joined by newlines at the end. Two tests compare equal
    // when these texts are equal, so a field takes part in the comparisons below only once it is
    // added here.
    QStringList f;
    // QVariant turns the value into text: a bool becomes "true" or "false" and a total of 2.5
    // becomes "2.5". Some tests search for or replace such pieces, like "SecureTesting=true" and
    // "TotalScore=2.5", so changing a name here breaks them.
    auto add = [&](const char* name, const QVariant& v) { f << QString::fromLatin1(name) + u'=' + v.toString(); };
    add("Name", t.Name);
    add("Description", t.Description);
    add("DisclaimerText", t.DisclaimerText);
    add("UseDisclaimer", t.UseDisclaimer);
    add("DualLogin", t.DualLogin);
    add("ForwardOnly", t.ForwardOnly);
    add("AnswerOnce", t.AnswerOnce);
    add("SecureTesting", t.SecureTesting);
    add("EnablePS", t.EnablePS);
    add("TestingPermitted", t.TestingPermitted);
    // ISO text stops at whole seconds, so a difference in milliseconds between a date in memory
    // and one read back from the database does not count.
    add("ActiveFrom", t.ActiveFrom.toString(Qt::ISODate));
    add("ActiveTo", t.ActiveTo.toString(Qt::ISODate));
    add("Notes", t.Notes);
    add("TimeLimit", t.TimeLimit);
    add("IsTimed", t.IsTimed);
    add("Pause", t.PauseTimeBetweenSections);
    add("TotalScore", t.TotalScore);
    add("PassFailPercent", t.PassFailPercent);
    add("DefaultScore", t.DefaultScore);
    add("PassedWhen", t.PassedWhen);
    add("gui", t.guiOptionsText());
    add("FeedbackQuestion", t.FeedbackQuestion);
    add("FeedbackCorrect", t.FeedbackCorrect);
    add("FeedbackPartial", t.FeedbackPartial);
    add("AskDuring", t.AskFeedbackQuestion_During);
    add("AskAfter", t.AskFeedbackQuestion_After);
    add("ShowCorrectAnswer", t.ShowCorrectAnswer);
    add("NoOmit", t.NoOmit);
    add("AnsVerify", t.AnsVerify);
    add("ShowScoreDuring", t.ShowScoreDuring);
    add("FeedbackTest", t.FeedbackTest);
    add("AllowReview", t.AllowReview);
    add("ShowPassFail", t.ShowPassFail);
    add("ShowScore", t.ShowScore);
    add("Retake", QStringLiteral("%1/%2/%3").arg(t.RetakeOptions).arg(t.RetakeTimes).arg(t.RetakeBeginning));
    const VLMessageList list = t.GetTestMessages();
    // The message list counts from 1 and UBound() is its last valid index, 0 for an empty list.
    for (int i = 1; i <= list.UBound(); ++i) {
        const VLMessage& m = *list.at(i);
        // A message without text is not written to the database, but confirming the introductory
        // page can append one in memory. Skipping it keeps the fingerprint of a test in memory
        // equal to that of its stored copy.
        if (m.MessageText.isEmpty())
            continue;
        // arg() fills the lowest-numbered marker that is left, so the calls must follow the order
        // %1 to %14. The three strings for %4 to %6 go in together, so that a marker inside one is
        // not filled by another of them. Message ids are left out: two messages with the same
        // content compare equal, but their order in the list counts.
        f << QStringLiteral("msg %1/%2/%3 [%4] %5 %6 %7 %8 %9 %10 %11 %12 %13 %14")
                 .arg(m.MessageOwnerType)
                 .arg(m.MessageWhen)
                 .arg(m.MessageType)
                 .arg(m.MessageText, m.options, m.LessThanScoreType)
                 .arg(m.LessThanScoreVal)
                 .arg(m.GreaterThanScoreType)
                 .arg(m.GreaterThanScoreVal)
                 .arg(m.LessThanAttemptType)
                 .arg(m.LessThanAttemptVal)
                 .arg(m.GreaterThanAttemptType)
                 .arg(m.GreaterThanAttemptVal)
                 .arg(m.IsActive);
    }
    return f.join(u'\n');
}

// Builds a message owned by a test, without score or attempt conditions; callers that need a
// condition set it on the returned pointer before passing it to UpdateVLMessage.
VLMessagePtr message(int when, int type, const QString& text, const QString& options)
{
    auto m = std::make_shared<VLMessage>();
    m->MessageOwnerType = 1;
    m->MessageWhen = when;
    m->MessageType = type;
    // An empty text stays an empty string instead of an RTF shell around nothing, since the code
    // tells an empty message by isEmpty().
    m->MessageText = text.isEmpty() ? QString() : rtfOf(text);
    m->options = options;
    m->IsActive = true;
    return m;
}

// Every field of a test set away from its default.
void setEveryField(VLTest& t)
{
    t.Description = "Every field";
    t.DisclaimerText = rtfOf("Our own agreement");
    t.UseDisclaimer = 2;
    t.DualLogin = t.AnswerOnce = t.SecureTesting = t.EnablePS = true;
    t.ForwardOnly = true;
    t.TestingPermitted = true;
    // ActiveFrom has to lie before ActiveTo, or the dialog would refuse OK and the round trip
    // could not be tested.
    t.ActiveFrom = QDateTime(QDate(2026, 1, 5), QTime(7, 15, 0));
    t.ActiveTo = QDateTime(QDate(2026, 6, 30), QTime(18, 45, 30));
    t.Notes = rtfOf("Some notes");
    // The limit is in seconds: 5400 is 1 hour and 30 minutes. The dialog edits hours and minutes,
    // so a value that is not a whole number of minutes could not come back unchanged.
    t.TimeLimit = 5400;
    t.IsTimed = true;
    t.PauseTimeBetweenSections = true;
    t.PassFailPercent = 65.5;
    t.DefaultScore = 1;
    t.PassedWhen = "1";
    t.bHideClear = t.bHideFlagDuring = t.bHideHelpDuring = t.bHideTimerDuring = t.bHideSummaryDuring = true;
    t.FeedbackQuestion = t.FeedbackPartial = true;
    t.AskFeedbackQuestion_During = t.NoOmit = t.ShowScoreDuring = true;
    t.FeedbackTest = t.ShowPassFail = t.ShowScore = true;
    t.HideScoresBySubectAfter = t.HideScorePoints = true;
    t.AllowReview = true;
    // Retakes are on together with AnswerOnce. That pair is accepted because RetakeBeginning is 1;
    // with 0 the dialog reports a conflict and does not close.
    t.RetakeOptions = 1;
    t.RetakeBeginning = 1;
    t.TestComplete = true;
    // Index 0 adds the message to the list as a new one. The list ends up with one message before
    // the test and two after it, the first of those with a score condition.
    t.UpdateVLMessage(message(1, 2, "Welcome", "1"), 0);
    auto rule = message(2, 2, "Well done", "1");
    rule->LessThanScoreType = QString(QChar(0x00B3));
    rule->LessThanScoreVal = 80;
    t.UpdateVLMessage(rule, 0);
    t.UpdateVLMessage(message(2, 2, "Try again", "2"), 0);
}

// ---- the dialog on a suite database -----------------------------------------------------------

class TestProperties : public vts::test::EditorDbTest {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here. Without the check the lines below would go on to use a database
        // that was not set up.
        EditorDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frmTestPropertiesDetail::registerPages();
        // Alpha and Beta share a class and Gamma belongs to another one. NameRefusals depends on
        // this: Beta's name is taken for Alpha, Gamma's is not.
        cls = addClass("PROP1");
        other = addClass("PROP2");
        tid = addTest("Alpha", cls);
        addTest("Beta", cls);
        addTest("Gamma", other);
        // Alpha ends on 1 February 2020 at 8:00. The "to" change in EachChangeReachesItsField
        // alters the date alone and expects this 8:00 to stay.
        exec(QStringLiteral("update tests set tst_active_to = %1 where tst_id = %2")
                 .arg(db().EscapeDateDB(QDateTime(QDate(2020, 2, 1), QTime(8, 0))))
                 .arg(tid));
        sid = addSection(tid, 1, "One");
        addQuestion(tid, sid, 1, "Multiple Choice", "2", 4);
        CurrentClass().InitFromDB(vldb(), cls);
        // The dialog opens its detail windows through this hook. Here it runs driveDetail on the
        // window without an event loop and hands back the result, so a click on a detail button
        // returns when the page is finished. A driver has to click OK or Cancel itself; with no
        // driver set, OK is clicked at once.
        frmTestProperties::modalShow() = [this](frmTestPropertiesDetail& w) {
            if (driveDetail)
                driveDetail(w);
            else
                w.cmdOK()->click();
            return w.result();
        };
    }
    void TearDown() override
    {
        // The hook is shared by the whole program and the one from SetUp captures this fixture.
        // Left in place, it would be called by a later test with a fixture that no longer exists.
        frmTestProperties::modalShow() = [](frmTestPropertiesDetail& w) { return w.exec(); };
        driveDetail = nullptr;
        // The dialog holds pointers to the model and to refreshTree, so it goes before the base
        // fixture is torn down.
        dlg.reset();
        EditorDbTest::TearDown();
    }
    // The editor's way: the test in the editor, the dialog on its clone.
    // loadWarnings: the editor's notices about incomplete questions while it loads.
    void openInEditor(int16_t tab = 0, int loadWarnings = 0)
    {
        // The answers have to be queued before the load, because the notices come up while
        // loadExistingTest runs.
        for (int i = 0; i < loadWarnings; ++i)
            prompts().answer(vb::vbOK);
        ASSERT_TRUE(model->loadExistingTest(tid, cls, 0));
        // Drops what the load left behind, so that later checks of pending() and shown() count the
        // dialog's own prompts.
        prompts().clear();
        dlg = std::make_unique<frmTestProperties>();
        // The editor is attached before loadData. The dialog keeps the address of refreshTree and
        // sets it when the tree needs to be rebuilt, as after a change of name.
        dlg->setEditor(model.get(), &refreshTree);
        dlg->loadData(CurrentTest().ID, tab);
    }
    // The test panel's way.
    void openStandalone(int16_t tab = 0)
    {
        dlg = std::make_unique<frmTestProperties>();
        // The mode is set before the load. No editor model takes part: the dialog gets the test's
        // id and fills CurrentTest() from the database, where the tests read it afterwards.
        dlg->setStandaloneMode(true);
        dlg->loadData(tid, tab);
    }
    // The click runs the connected code before it returns, including a detail window and its
    // driver. Prompts that the click brings up therefore need their answers queued beforehand. A
    // wrong object name ends this helper but not the calling test.
    void click(const char* name)
    {
        auto* b = dlg->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // ASSERT needs a function that returns void, so a failed lookup is reported with EXPECT and
    // the null pointer still goes back to the caller.
    template <class W> W* child(const char* name)
    {
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Reads the row into a new object, independent of CurrentTest() and of the dialog's clone, so
    // a comparison with it shows what has really been written.
    VLTest stored()
    {
        VLTest t;
        t.InitFromDB(vldb(), tid);
        return t;
    }
    // Loads Alpha, lets the caller change it and writes it back. Call it before opening the
    // dialog, which works on what it loaded and does not notice a later change of the row.
    void storeFields(const std::function<void(VLTest&)>& set)
    {
        VLTest t;
        t.InitFromDB(vldb(), tid);
        set(t);
        t.CommitToDB(vldb());
    }

    int32_t cls = 0, other = 0, tid = 0, sid = 0;
    bool refreshTree = false;
    std::unique_ptr<frmTestProperties> dlg;
    // Stays set until it is replaced or cleared, so the next detail button runs the same driver
    // again. Set it anew before clicking the button of another page.
    std::function<void(frmTestPropertiesDetail&)> driveDetail;
};

TEST_P(TestProperties, LaidOutWithItsCaptionsAndLimits)
{
    openInEditor();
    EXPECT_FALSE(dlg->cmdApply->isEnabled());
    EXPECT_EQ(dlg->windowTitle(), "Test Properties");
    auto* tabs = child<platform::ui::SSTab>("SSTab1");
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(4), "Notes");
    EXPECT_EQ(dlg->txtName->maxLength(), 40);
    EXPECT_TRUE(dlg->txtName->font().bold());
    // QPlainTextEdit has no maximum length of its own, so the limit is the dialog's work: of 300
    // characters 255 must be left. The change also enables Apply, which is checked further down.
    dlg->txtDescription->setPlainText(QString(300, u'd'));
    EXPECT_EQ(dlg->txtDescription->toPlainText().size(), 255);
    EXPECT_EQ(dlg->txtHours->maxLength(), 2);
    EXPECT_EQ(dlg->txtMinutes->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(dlg->chkActive->text(), "Permit Testing");
    EXPECT_EQ(dlg->chkActive->toolTip(), "when Checked, allows the test to be taken");
    EXPECT_EQ(dlg->chkActive->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(child<QLabel>("lblDuringOptions")->text(), "Specify general parameters applicable during the Test");
    EXPECT_EQ(child<QLabel>("lblAfterEmail")->text(), "Email Test results to specified email addresses");
    EXPECT_TRUE(child<QLabel>("lblPrintTemplateText")->text().startsWith("Customize the formatting/display of this Test's"));
    EXPECT_TRUE(dlg->cmdApply->isEnabled());   // the description changed above
    // the notes keep no placeholder list; the agreement has its own
    EXPECT_FALSE(dlg->ucNotes->ActiveBar21()->Tools().Item("cmbVars")->Visible());
    EXPECT_TRUE(dlg->ucDisclaimer->ActiveBar21()->Tools().Item("cmbVars")->Visible());
    EXPECT_FALSE(dlg->ucDisclaimer->placeholderItems().isEmpty());

    // the buttons of pages in the program are available, the others not
    struct Button {
        const char* name;
        bool available;
    } buttons[] = {{"cmdBeforeMessage", true}, {"cmdDuringOptions", true}, {"cmdScoring", true}, {"cmdAfterOptions", true},
                   {"cmdMessages", true},      {"cmdAfterEmail", false},   {"cmdPrerequisite", false}, {"cmdPrintTemplate", false},
                   {"cmdRetakes", false},      {"cmdSurvey", false},       {"cmdStudyGuide", false}, {"cmdCertificate", false},
                   {"cmdBeforeEmail", false},  {"cmdEligibility", false}};
    for (const Button& b : buttons)
        EXPECT_EQ(child<QPushButton>(b.name)->isEnabled(), b.available) << b.name;

    // the help topic follows the tab; Notes keeps the last one
    const int topics[] = {2470, 1930, 1940, 1950, 1950};
    // The ascending order matters for the last entry: tab 3 sets 1950 and tab 4 leaves it. Going
    // from tab 0 straight to Notes would leave 2470.
    for (int i = 0; i < 5; ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_EQ(dlg->helpContextID(), topics[i]) << i;
        EXPECT_EQ(dlg->property("HelpContextID").toInt(), topics[i]);
    }
    openInEditor(1);
    EXPECT_EQ(dlg->SSTab1->currentIndex(), 1);
    // F1 shows the tab's topic
    vts::test::HelpRecorder viewer;
    // The recorder takes the place of the help service for one key press. It is a local object, so
    // the service is set back to null before the scope ends.
    platform::SetHelpService(&viewer);
    AppHelp().CHMFile = vts::test::sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
    QTest::keyClick(dlg.get(), Qt::Key_F1);
    platform::SetHelpService(nullptr);
    // Fatal, because calls.last() must not be used on an empty list.
    ASSERT_FALSE(viewer.calls.isEmpty());
    const platform::HelpRequest& r = viewer.calls.last();
    // The request may carry the topic as a context number or inside the topic text; both forms are
    // accepted.
    EXPECT_TRUE(r.contextId == 1930 || r.topic.contains("1930")) << r.topic.toStdString() << " " << r.contextId;
}

TEST_P(TestProperties, EveryFieldOpenedAndConfirmedUnchangedInBothModes)
{
    // With the fields away from their defaults, a page that loses a value or writes a default back
    // shows up as a difference.
    storeFields(setEveryField);
    for (bool standalone : {false, true}) {
        SCOPED_TRACE(standalone ? "stand-alone" : "editor");
        ResetEditorState();
        if (standalone) {
            openStandalone();
        } else {
            openInEditor();
        }
        // the editor computes the total from the questions; the stand-alone dialog keeps it
        const QString before = fingerprint(CurrentTest());
        // No driver is set, so the hook clicks OK on each page at once. Every page thus loads its
        // values and writes them back unedited, which is the round trip under test.
        for (const char* b : {"cmdBeforeMessage", "cmdDuringOptions", "cmdScoring", "cmdAfterOptions", "cmdMessages"})
            click(b);
        EXPECT_TRUE(dlg->cmdApply->isEnabled());   // each detail OK enables Apply
        click("cmdOK");
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(prompts().pending(), 0);
        QString after = fingerprint(CurrentTest());
        // Applying puts the sum of the question points into the test: the fixture's one question
        // gives 2.5 where the stored total was 0. Putting 0 back in the text lets the rest be
        // compared literally.
        if (!standalone)   // the editor's own total of the questions
            after.replace(QStringLiteral("TotalScore=2.5"), QStringLiteral("TotalScore=0"));
        // Compared as std::string so that a failure prints both texts readably.
        EXPECT_EQ(after.toStdString(), before.toStdString());
        EXPECT_EQ(fingerprint(stored()).toStdString(), standalone ? after.toStdString() : fingerprint(stored()).toStdString());
    }
}

TEST_P(TestProperties, EachChangeReachesItsField)
{
    openInEditor();
    // One row per field: act changes a control as a user would, and holds tells whether a test
    // carries the new value.
    struct Change {
        const char* what;
        std::function<void(frmTestProperties&)> act;
        std::function<bool(const VLTest&)> holds;
    };
    // The rows run in order on one dialog and keep their effect. "hours" expects 2 * 3600 + 60
    // because the minutes box shows 1 for a test without a limit. "from" and "to" change half of a
    // date and time and expect the other half to stay as loaded.
    const QList<Change> changes{
        {"description", [](frmTestProperties& d) { d.txtDescription->setPlainText("New description"); },
         [](const VLTest& t) { return t.Description == "New description"; }},
        {"name", [](frmTestProperties& d) { d.txtName->setText("Alpha renamed"); },
         [](const VLTest& t) { return t.Name == "Alpha renamed"; }},
        {"dual login", [](frmTestProperties& d) { d.chkDualLogin->click(); }, [](const VLTest& t) { return t.DualLogin; }},
        {"forward only", [](frmTestProperties& d) { d.chkForwardOnly->click(); }, [](const VLTest& t) { return t.ForwardOnly; }},
        {"answer once", [](frmTestProperties& d) { d.chkAnswerOnce->click(); }, [](const VLTest& t) { return t.AnswerOnce; }},
        {"secure", [](frmTestProperties& d) { d.chkSecureTesting->click(); }, [](const VLTest& t) { return t.SecureTesting; }},
        {"screen capture", [](frmTestProperties& d) { d.chkEnablePS->click(); }, [](const VLTest& t) { return t.EnablePS; }},
        {"permit", [](frmTestProperties& d) { d.chkActive->click(); }, [](const VLTest& t) { return t.TestingPermitted; }},
        {"timed", [](frmTestProperties& d) { d.optTimeLimit->click(); }, [](const VLTest& t) { return t.IsTimed; }},
        {"hours", [](frmTestProperties& d) { d.txtHours->setText("2"); },
         [](const VLTest& t) { return t.TimeLimit == 2 * 3600 + 60; }},
        {"pause", [](frmTestProperties& d) { d.chkPauseTime->click(); },
         [](const VLTest& t) { return t.PauseTimeBetweenSections; }},
        {"from", [](frmTestProperties& d) { d.dtpFromTime->setTime(QTime(6, 30, 5)); },
         [](const VLTest& t) { return t.ActiveFrom == QDateTime(QDate(2020, 1, 1), QTime(6, 30, 5)); }},
        {"to", [](frmTestProperties& d) { d.dtpToDate->setDate(QDate(2021, 3, 4)); },
         [](const VLTest& t) { return t.ActiveTo == QDateTime(QDate(2021, 3, 4), QTime(8, 0)); }},
        {"notes", [](frmTestProperties& d) { d.ucNotes->SetTextRTF(rtfOf("Fresh notes")); },
         [](const VLTest& t) { return t.Notes.contains("Fresh notes"); }},
        {"agreement", [](frmTestProperties& d) {
             // Choosing an agreement changes what the box shows, so the choice comes first and the
             // text after it.
             d.optAgreement[2]->click();
             d.ucDisclaimer->SetTextRTF(rtfOf("Sign here"));
         },
         [](const VLTest& t) { return t.UseDisclaimer == 2 && t.DisclaimerText.contains("Sign here"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The value must not be there beforehand, otherwise the checks after the apply would prove
        // nothing.
        EXPECT_FALSE(c.holds(CurrentTest()));
        c.act(*dlg);
        // the notes editor is not among the fields that enable Apply
        EXPECT_EQ(dlg->cmdApply->isEnabled(), QString::fromLatin1(c.what) != "notes");
        EXPECT_TRUE(dlg->applyChanges());
        // An apply copies the clone into CurrentTest() and the dialog goes on with a fresh clone,
        // so both have to carry the change.
        EXPECT_TRUE(c.holds(CurrentTest()));
        EXPECT_TRUE(c.holds(dlg->editedTest()));
        EXPECT_FALSE(dlg->cmdApply->isEnabled());
    }
    // in the editor: the window's caption and tree, its toolbar and its changed mark
    EXPECT_TRUE(refreshTree);
    // The caption follows the new name and the toolbar shows the new dates and the permission,
    // which means an apply also updates the editor's window and not just the test object.
    EXPECT_EQ(seams.caption, "Test: Alpha renamed");
    EXPECT_EQ(seams.tool("activationDates").caption,
              "From " + vb::Format(CurrentTest().ActiveFrom) + " to " + vb::Format(CurrentTest().ActiveTo));
    EXPECT_TRUE(seams.tool("activeTest").checked);
    EXPECT_TRUE(seams.toolEnabled("saveTest"));
    // nothing was stored: the editor writes the row when the test is saved
    EXPECT_EQ(stored().Name, "Alpha");
}

TEST_P(TestProperties, StandaloneApplyStoresTheCloneInOneGo)
{
    openStandalone();
    dlg->txtDescription->setPlainText("Stored at once");
    dlg->chkSecureTesting->click();
    driveDetail = [](frmTestPropertiesDetail& w) {
        // ShowScore is off in the fixture's test, so one click turns it on. The same click after
        // the Apply turns it off again in the clone, and Cancel has to drop that.
        w.findChild<QCheckBox*>("chkShowScore")->click();
        w.cmdOK()->click();
    };
    click("cmdAfterOptions");
    driveDetail = [](frmTestPropertiesDetail& w) {
        w.findChild<QCheckBox*>("chkIntroMessage")->click();
        w.findChild<ucRTFEditor*>("ucIntroMessage")->SetTextRTF(rtfOf("Hello there"));
        w.cmdOK()->click();
    };
    click("cmdBeforeMessage");
    click("cmdApply");
    const QString edited = fingerprint(dlg->editedTest());   // the fresh clone of what was applied
    EXPECT_TRUE(edited.contains("Description=Stored at once"));
    EXPECT_TRUE(edited.contains("SecureTesting=true"));
    EXPECT_TRUE(edited.contains("ShowScore=true"));
    EXPECT_TRUE(edited.contains("Hello there"));
    // After an Apply in stand-alone mode three copies must agree: the database row, CurrentTest()
    // and the new clone.
    EXPECT_EQ(fingerprint(stored()).toStdString(), edited.toStdString());
    EXPECT_EQ(fingerprint(CurrentTest()).toStdString(), edited.toStdString());
    // Equal content but two objects. If the dialog went on editing CurrentTest() itself, Cancel
    // could not drop the later changes.
    EXPECT_NE(&dlg->editedTest(), &CurrentTest());
    // One row shows that the message was inserted once, although both the page and the dialog
    // handled it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1 and msg_when = 1").arg(tid)), 1);

    // a change after the Apply, then Cancel: only the applied state stays
    dlg->txtDescription->setPlainText("Dropped");
    driveDetail = [](frmTestPropertiesDetail& w) {
        w.findChild<QCheckBox*>("chkShowScore")->click();
        w.cmdOK()->click();
    };
    click("cmdAfterOptions");
    click("cmdCancel");
    EXPECT_EQ(fingerprint(stored()).toStdString(), edited.toStdString());
    EXPECT_EQ(fingerprint(CurrentTest()).toStdString(), edited.toStdString());
}

TEST_P(TestProperties, AFailedStoreIsRolledBackAndTheDialogStays)
{
    openStandalone();
    const QString before = fingerprint(CurrentTest());
    dlg->txtDescription->setPlainText("Never stored");
    // The edit includes a message, which lives in another table than the test. This lets the test
    // see whether the two tables are stored together or not at all.
    driveDetail = [](frmTestPropertiesDetail& w) {
        w.findChild<QCheckBox*>("chkIntroMessage")->click();
        w.findChild<ucRTFEditor*>("ucIntroMessage")->SetTextRTF(rtfOf("Hello"));
        w.cmdOK()->click();
    };
    click("cmdBeforeMessage");
    // Makes updates of the tests table fail while the message table still takes rows. The refusal
    // is lifted right after the click, before the checks and the second try.
    refuseUpdates("tests", true);
    prompts().answer(vb::vbOK);
    click("cmdOK");
    refuseUpdates("tests", false);
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(stored().Description, QString());
    // No message row may remain, even though nothing prevented writing one: it was part of the
    // store that failed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1").arg(tid)), 0);
    EXPECT_EQ(fingerprint(CurrentTest()), before);
    // The failure leaves CurrentTest() as it was, while the clone keeps the edits, so the user can
    // try again without typing them anew.
    EXPECT_EQ(dlg->editedTest().Description, "Never stored");
    // the same clone stores once the table takes it
    click("cmdOK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(stored().Description, "Never stored");
    // Exactly one message: the failed try left neither a row behind nor a state that makes the
    // second try insert it twice.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1").arg(tid)), 1);
}

TEST_P(TestProperties, CancelWithoutApplyDropsEverythingInBothModes)
{
    storeFields(setEveryField);
    for (bool standalone : {false, true}) {
        SCOPED_TRACE(standalone ? "stand-alone" : "editor");
        ResetEditorState();
        standalone ? openStandalone() : openInEditor();
        const QString before = fingerprint(CurrentTest());
        // Kept apart from the fingerprint in memory, because in the editor CurrentTest() and the
        // stored row may differ, for example in the total.
        const QString inDb = fingerprint(stored());
        dlg->txtName->setText("Changed");
        dlg->chkDualLogin->click();
        driveDetail = [](frmTestPropertiesDetail& w) {
            w.findChild<QCheckBox*>("chkClear")->click();
            w.cmdOK()->click();
        };
        click("cmdDuringOptions");
        driveDetail = [](frmTestPropertiesDetail& w) {   // remove the first rule
            auto* grid = w.findChild<platform::ui::FlexGrid*>("msflexgrid1");
            // Row 0 of the grid is its heading, so the rules start at row 1. Removing one asks for
            // confirmation, and the answer is queued just before the click.
            grid->setRow(1);
            prompts().answer(vb::vbYes);
            w.findChild<QPushButton*>("cmdRemove")->click();
            w.cmdOK()->click();
        };
        click("cmdMessages");
        // Proves that the edits did reach the clone. Without this the checks after Cancel would
        // also pass if the pages had changed nothing.
        EXPECT_NE(fingerprint(dlg->editedTest()), before);
        click("cmdCancel");
        EXPECT_EQ(fingerprint(CurrentTest()).toStdString(), before.toStdString());
        EXPECT_EQ(fingerprint(stored()).toStdString(), inDb.toStdString());
    }
}

TEST_P(TestProperties, NameRefusals)
{
    struct Case {
        const char* name;
        const char* message;   // empty: accepted
        // What the name box shows after OK. An empty name stays empty, a taken one is put back to
        // the test's present name.
        const char* boxAfter;
    } cases[] = {
        {"", "You must type a name for this Test.", ""},
        {"Beta", "A Test with that name already exists. Please choose a different name.", "Alpha"},
        {"Gamma", "", "Gamma"},    // a test of another class
        {"ALPHA", "", "ALPHA"},    // its own name in another case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEditorState();
        // The class is loaded again after the reset, so that each case starts with the same class
        // current.
        CurrentClass().InitFromDB(vldb(), cls);
        openInEditor();
        // The dialog is moved away from the first tab, so that a refusal can be seen to bring back
        // the tab with the name box.
        dlg->SSTab1->setCurrentIndex(3);
        dlg->txtName->setText(QString::fromLatin1(c.name));
        // An empty C string starts with the terminating zero, so this tests for a message. No
        // answer is queued for accepted names.
        if (*c.message)
            prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        click("cmdOK");
        EXPECT_EQ(prompts().pending(), 0);
        // Accepted exactly when no message is expected.
        EXPECT_EQ(dlg->result() == QDialog::Accepted, !*c.message);
        EXPECT_EQ(dlg->txtName->text(), QString::fromLatin1(c.boxAfter));
        if (*c.message) {
            EXPECT_EQ(dlg->SSTab1->currentIndex(), 0);
            EXPECT_EQ(CurrentTest().Name, "Alpha");
        } else {
            EXPECT_EQ(CurrentTest().Name, QString::fromLatin1(c.name));
        }
    }
}

TEST_P(TestProperties, RetakeConflictAndActivationPeriod)
{
    struct Case {
        const char* what;
        int retakes, beginning;
        bool answerOnce;
        int toSeconds;    // To after From
        const char* message;
    } cases[] = {
        {"old answers shown", 1, 0, true, 3600, "You can't simultaneously allow retakes with \"Show old answers\" and restrict"},
        {"a new test each time", 1, 1, true, 3600, ""},
        {"no retakes", 0, 0, true, 3600, ""},
        {"To at From", 0, 0, false, 0, "The 'To:' date must be greater than the 'From:' date"},
        {"To before From", 0, 0, false, -60, "The 'To:' date must be greater than the 'From:' date"},
        {"To a second later", 0, 0, false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEditorState();
        openInEditor();
        CurrentTest().RetakeOptions = c.retakes;
        CurrentTest().RetakeBeginning = c.beginning;
        // The check reads the clone: in the last block of this test only editedTest() gets the
        // retake value, and the conflict is still reported.
        dlg->editedTest().RetakeOptions = c.retakes;
        dlg->editedTest().RetakeBeginning = c.beginning;
        dlg->chkAnswerOnce->setChecked(c.answerOnce);
        // The period is entered through four controls, date and time apart. With -60 the To side
        // becomes 9:59:00 on the same day, with 0 it equals From, and with 1 it is one second
        // later, the shortest period accepted.
        const QDateTime from(QDate(2025, 5, 5), QTime(10, 0, 0));
        dlg->dtpFromDate->setDate(from.date());
        dlg->dtpFromTime->setTime(from.time());
        dlg->dtpToDate->setDate(from.addSecs(c.toSeconds).date());
        dlg->dtpToTime->setTime(from.addSecs(c.toSeconds).time());
        if (*c.message)
            prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        click("cmdOK");
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(dlg->result() == QDialog::Accepted, !*c.message);
        // Only a refused period leads to the tab with the dates; the retake conflict is not
        // checked for a tab.
        if (QString::fromLatin1(c.message).startsWith("The 'To:'"))
            EXPECT_EQ(dlg->SSTab1->currentIndex(), 1);
        if (!*c.message)
            EXPECT_EQ(CurrentTest().ActiveTo, from.addSecs(c.toSeconds));
    }
    // the conflict's whole text
    ResetEditorState();
    openInEditor();
    // A retake value of 2 conflicts with AnswerOnce as 1 does. Apply makes the same check as OK.
    dlg->editedTest().RetakeOptions = 2;
    dlg->chkAnswerOnce->click();
    prompts().answer(vb::vbOK);
    click("cmdApply");
    EXPECT_EQ(prompts().lastText(),
              "You can't simultaneously allow retakes with \"Show old answers\" and restrict the Rizode Options to \"Accept "
              "Only First Answer\".\r\n\r\nPlease resolve this conflict.");
}

TEST_P(TestProperties, TimeBoxes)
{
    // A limit of 0 is shown as 0 hours and 1 minute, the smallest limit the dialog offers. The
    // boxes stay disabled until the time limit option is chosen.
    storeFields([](VLTest& t) { t.TimeLimit = 0; });
    openInEditor(1);
    EXPECT_EQ(dlg->txtHours->text(), "0");
    EXPECT_EQ(dlg->txtMinutes->text(), "1");
    EXPECT_FALSE(dlg->txtHours->isEnabled());
    dlg->optTimeLimit->click();
    EXPECT_TRUE(dlg->txtHours->isEnabled());
    EXPECT_TRUE(dlg->chkPauseTime->isEnabled());
    struct Step {
        const char* box;
        const char* text;
        // Whether the minutes box gets a focus-out event after the typing. That event is what
        // turns 0 and 0 into one minute.
        bool leaveMinutes;
        const char* hoursAfter;
        const char* minutesAfter;
        double seconds;
    } steps[] = {
        {"txtHours", "2", false, "2", "1", 2 * 3600 + 60},
        {"txtMinutes", "15", false, "2", "15", 2 * 3600 + 15 * 60},
        {"txtHours", "x", false, "0", "15", 15 * 60},     // a letter: 0 hours
        {"txtMinutes", "0", true, "0", "1", 60},          // both 0 on leaving: one minute
        {"txtMinutes", "ab", false, "0", "0", 0},
        {"txtHours", "1", true, "1", "0", 3600},          // 1 hour and 0 minutes stays
        {"txtHours", "0", true, "0", "1", 60},            // leaving the untouched minutes counts too
    };
    // The steps build on each other: a box that a step does not touch keeps its value. "ab"
    // without leaving gives 0 and 0 and is applied as 0 seconds; the next step then types 1 hour,
    // and leaving the minutes changes nothing because the total is no longer 0.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.box) + "=" + s.text);
        auto* box = child<QLineEdit>(s.box);
        box->setText(QString::fromLatin1(s.text));
        if (s.leaveMinutes) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            // The dialog is not shown here, so the focus cannot really move. The event is sent by
            // hand to run the same code.
            QApplication::sendEvent(dlg->txtMinutes, &out);
        }
        EXPECT_EQ(dlg->txtHours->text(), QString::fromLatin1(s.hoursAfter));
        EXPECT_EQ(dlg->txtMinutes->text(), QString::fromLatin1(s.minutesAfter));
        click("cmdApply");
        EXPECT_EQ(CurrentTest().TimeLimit, s.seconds);
        // Holds even for the step that applies 0 seconds: IsTimed follows the chosen option and
        // not the length of the limit.
        EXPECT_TRUE(CurrentTest().IsTimed);
    }
    dlg->optNoLimit->click();
    EXPECT_FALSE(dlg->txtMinutes->isEnabled());
    click("cmdApply");
    EXPECT_FALSE(CurrentTest().IsTimed);
}

TEST_P(TestProperties, TimedSectionsHideTheTimeLimit)
{
    // yes() gives the engine's own way of writing true, since the statement runs on several
    // databases.
    exec(QStringLiteral("update sections set section_timed = %1 where section_id = %2").arg(yes()).arg(sid));
    for (bool standalone : {false, true}) {
        SCOPED_TRACE(standalone);
        ResetEditorState();
        standalone ? openStandalone(1) : openInEditor(1);
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // every control here, because the dialog is never shown.
        EXPECT_TRUE(dlg->fraTimeLimit->isHidden());
        EXPECT_FALSE(dlg->lblTimedSections->isHidden());
        EXPECT_TRUE(dlg->lblTimedSections->text().startsWith("It appears that you already have one or more sections"));
    }
}

TEST_P(TestProperties, SurveysAndIncompleteTests)
{
    // The last argument makes this test a survey. It gets its own section and question, so that
    // the load finds a complete one.
    const int32_t survey = addTest("Opinions", cls, 1);
    const int32_t ssec = addSection(survey, 1, "S");
    addQuestion(survey, ssec, 1, "Multiple Choice", "2", 4);
    // Loaded by hand because openInEditor is tied to the fixture's test Alpha.
    ASSERT_TRUE(model->loadExistingTest(survey, cls, 0));
    prompts().clear();
    dlg = std::make_unique<frmTestProperties>();
    dlg->setEditor(model.get(), &refreshTree);
    dlg->loadData(survey, 0);
    EXPECT_EQ(dlg->windowTitle(), "Survey Properties");
    EXPECT_EQ(dlg->chkActive->text(), "Permit Surveying");
    for (QWidget* w : {dlg->fraTimeLimit, dlg->fraSecurity, dlg->fraScoring, dlg->fraRetakes, dlg->fraEligibility, dlg->fraPrerequisite})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (const char* b : {"cmdSurvey", "cmdCertificate", "cmdStudyGuide", "cmdMessages", "cmdAfterOptions", "cmdAfterEmail"})
        EXPECT_FALSE(child<QPushButton>(b)->isEnabled()) << b;
    // The page before the test stays open to surveys, while the buttons for messages and options
    // after the test, available for an ordinary test, are disabled.
    EXPECT_TRUE(child<QPushButton>("cmdBeforeMessage")->isEnabled());
    EXPECT_EQ(child<QLabel>("lblBeforeHead")->text(), "Before The Survey");

    // incomplete: a section without questions, and a question without its correct answer
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"empty section", [&] { addSection(tid, 2, "Empty"); }},
        {"missing answer", [&] {
             // Removes the empty section of the first case, so that the question without a correct
             // answer is the one reason left for being incomplete.
             exec(QStringLiteral("delete from sections where tst_id = %1 and section_num = 2").arg(tid));
             exec(QStringLiteral("update vl_questions set q_correct = '' where tst_id = %1").arg(tid));
         }},
    };
    // Permission is stored as given, so the checks below show that an incomplete test loses it on
    // OK and does not merely start without it.
    storeFields([](VLTest& t) { t.TestingPermitted = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        ResetEditorState();
        // Both cases bring up one notice during the load, hence the 1 as second argument.
        openInEditor(1, 1);
        EXPECT_EQ(dlg->chkActive->text(), "This Test is incomplete and cannot be activated.");
        EXPECT_FALSE(dlg->chkActive->isEnabled());
        EXPECT_FALSE(dlg->chkActive->isChecked());
        click("cmdOK");
        EXPECT_FALSE(CurrentTest().TestingPermitted);
        EXPECT_FALSE(CurrentTest().TestComplete);
    }
}

TEST_P(TestProperties, SecurityAgreementChoices)
{
    // Choice 1 takes its text from the admin table, choice 2 from the test itself. The RTF is
    // escaped because it goes into the statement as a quoted string.
    exec(QStringLiteral("update admin set ad_genericdisclaimer = '%1'").arg(db().EscapeSQL(rtfOf("Institution agreement"))));
    storeFields([](VLTest& t) {
        t.UseDisclaimer = 2;
        t.DisclaimerText = rtfOf("Custom agreement");
    });
    openInEditor(3);
    EXPECT_TRUE(dlg->ucDisclaimer->GetText().contains("Custom agreement"));
    dlg->optAgreement[1]->click();
    EXPECT_TRUE(dlg->ucDisclaimer->GetText().contains("Institution agreement"));
    dlg->optAgreement[0]->click();
    EXPECT_TRUE(dlg->ucDisclaimer->GetText().isEmpty());
    click("cmdApply");
    // choice 0 is stored and the custom text stays
    EXPECT_EQ(CurrentTest().UseDisclaimer, 0);
    EXPECT_EQ(CurrentTest().DisclaimerText, rtfOf("Custom agreement"));
    dlg->optAgreement[2]->click();
    EXPECT_TRUE(dlg->ucDisclaimer->GetText().contains("Custom agreement"));
    // The edit is made under choice 2 and then choice 1 replaces the shown text. The edited text
    // still has to arrive at the test, so the dialog must keep it when the choice changes and must
    // not take it from the box at Apply.
    dlg->ucDisclaimer->SetTextRTF(rtfOf("Edited agreement"));
    dlg->optAgreement[1]->click();
    click("cmdApply");
    EXPECT_EQ(CurrentTest().UseDisclaimer, 1);
    EXPECT_TRUE(CurrentTest().DisclaimerText.contains("Edited agreement"));
}

TEST_P(TestProperties, IntroductoryMessagePage)
{
    // two before-test messages: the first is edited, the second left alone
    storeFields([](VLTest& t) {
        // The message for after the test is added first, so the page has to find its message by
        // MessageWhen; taking the first in the list would show the wrong one.
        t.UpdateVLMessage(message(2, 2, "After", "0"), 0);
        t.UpdateVLMessage(message(1, 2, "First intro", "1"), 0);
        t.UpdateVLMessage(message(1, 2, "Second intro", "1"), 0);
    });
    openStandalone(2);
    driveDetail = [](frmTestPropertiesDetail& w) {
        EXPECT_EQ(w.windowTitle(), "Before The Test...");
        auto* box = w.findChild<QCheckBox*>("chkIntroMessage");
        auto* ed = w.findChild<ucRTFEditor*>("ucIntroMessage");
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(ed->GetText().trimmed(), "First intro");
        ed->SetTextRTF(rtfOf("First edited"));
        w.cmdOK()->click();
    };
    click("cmdBeforeMessage");
    click("cmdOK");
    // Reads the stored texts of the messages before the test as plain text. The order by id also
    // shows that the edited message keeps its place ahead of the second one.
    auto texts = [&] {
        QStringList out;
        RecordsetPtr rs = db().RunSQLReturnRS(
            QStringLiteral("select msg_text from message where owner_id = %1 and msg_when = 1 order by msg_id").arg(tid), 0, 1, 1);
        for (; !rs->Eof(); rs->MoveNext())
            out << rtf::plainTextOf(rs->value(0).toString()).trimmed();
        rs->Close();
        return out;
    };
    EXPECT_EQ(texts(), (QStringList{"First edited", "Second intro"}));

    // emptied: the message is not stored any more
    ResetEditorState();
    openStandalone(2);
    driveDetail = [](frmTestPropertiesDetail& w) {
        // The box is checked because a message exists, so this click clears it. The text is
        // emptied too, and an empty message loses its row when the test is stored.
        w.findChild<QCheckBox*>("chkIntroMessage")->click();
        w.findChild<ucRTFEditor*>("ucIntroMessage")->SetTextRTF(QString());
        w.cmdOK()->click();
    };
    click("cmdBeforeMessage");
    click("cmdOK");
    EXPECT_EQ(texts(), QStringList{"Second intro"});
}

TEST_P(TestProperties, ScoreMessagesPageStoresItsRules)
{
    storeFields([](VLTest& t) {
        t.UpdateVLMessage(message(2, 2, "Keep me", "1"), 0);
        t.UpdateVLMessage(message(2, 2, "Drop me", "2"), 0);
    });
    openStandalone(2);
    driveDetail = [](frmTestPropertiesDetail& w) {
        EXPECT_EQ(w.windowTitle(), "After The Test...");
        auto* grid = w.findChild<platform::ui::FlexGrid*>("msflexgrid1");
        // One heading row and the two stored rules. A failed ASSERT leaves the driver here without
        // OK, and the window's changes are dropped.
        ASSERT_EQ(grid->Rows(), 3);
        grid->setRow(2);
        prompts().answer(vb::vbYes);
        w.findChild<QPushButton*>("cmdRemove")->click();
        w.findChild<QComboBox*>("cboScoreLow")->setCurrentIndex(2);
        w.findChild<QLineEdit*>("txtScoreLow")->setText("90");
        w.findChild<ucRTFEditor*>("ucMessageEditor")->SetTextRTF(rtfOf("New rule"));
        // Update turns the contents of the boxes into a rule of the list; OK then hands the list
        // to the test. Without Update the typed rule would not be part of the list.
        w.findChild<QPushButton*>("cmdUpdate")->click();
        w.cmdOK()->click();
    };
    click("cmdMessages");
    click("cmdOK");
    RecordsetPtr rs = db().RunSQLReturnRS(
        QStringLiteral("select msg_text, msg_lt_s_type, msg_lt_s_val from message where owner_id = %1 order by msg_id").arg(tid), 0, 1,
        1);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows << rtf::plainTextOf(rs->value(0).toString()).trimmed() + u'|' + rs->value(1).toString() + u'|' +
                    QString::number(rs->value(2).toDouble());
    rs->Close();
    // The three parts are text, comparison and value. "Keep me" has no condition, which gives an
    // empty comparison and 0; index 2 of the combo box is stored as ">".
    EXPECT_EQ(rows, (QStringList{"Keep me||0", "New rule|>|90"}));
}

// Runs each TEST_P of this fixture once per database engine. Tests of the fixture defined further
// down are included too, since the instances are made when the test program starts.
INSTANTIATE_TEST_SUITE_P(Engines, TestProperties, VTS_ALL_DB_ENGINES);

// ---- the detail window and the pages without a database ------------------------------------------

class DetailPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmTestPropertiesDetail::registerPages();
        // Stands for the dialog's own check box, which the page for during the test reads and
        // writes. It is a child of owner, which deletes it.
        forwardOnly = new QCheckBox("Forward Only", &owner);
    }
    // Replaces the window but keeps the test object, so a second open() shows what the previous
    // window wrote. Set TestType and the fields before calling: the type word and the page are
    // taken from the test here.
    frmTestPropertiesDetail& open(int16_t page, bool standalone = false)
    {
        win = std::make_unique<frmTestPropertiesDetail>(&owner);
        win->setTypeWord(test.TestType == 1 ? "Survey" : "Test");
        win->setForwardOnly(forwardOnly);
        // Stands for the dialog's enabling of Apply; the count shows how often a window reported a
        // change.
        win->setEnableApply([this] { ++applies; });
        EXPECT_TRUE(win->Prepare_Form(page, &test, standalone));
        return *win;
    }
    template <class W> W* child(const char* name)
    {
        W* w = win->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    // Declared before win on purpose: members are destroyed in reverse order, so the window goes
    // first and takes itself off its parent. The other way round, owner would delete the window
    // and the unique_ptr would delete it again.
    QWidget owner;
    QCheckBox* forwardOnly;
    VLTest test;
    std::unique_ptr<frmTestPropertiesDetail> win;
    int applies = 0;
};

TEST_F(DetailPages, WindowLaidOutAroundThePage)
{
    open(2);
    TestDetailPage* page = win->page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(win->windowTitle(), "During The Test...");
    EXPECT_EQ(page->x(), platform::ui::TwipsToPixels(120));
    EXPECT_EQ(page->y(), 0);
    // QRect::right() is one pixel less than x plus width, hence the + 1 in these checks. Cancel
    // ends at the page's width, and OK lies 240 twips to its left.
    EXPECT_EQ(win->cmdCancel()->geometry().right() + 1, page->width());
    EXPECT_EQ(win->cmdCancel()->y(), page->height() + platform::ui::TwipsToPixels(120));
    EXPECT_EQ(win->cmdOK()->geometry().right() + 1 + platform::ui::TwipsToPixels(240), win->cmdCancel()->x());
    EXPECT_EQ(win->height(), win->cmdOK()->geometry().bottom() + 1 + platform::ui::TwipsToPixels(480));
    EXPECT_EQ(win->width(), page->x() + page->width() + platform::ui::TwipsToPixels(240));
    EXPECT_TRUE(win->cmdOK()->isDefault());

    // a page that is not in the program gives no window; the e-mail page needs its editor
    frmTestPropertiesDetail other(&owner);
    EXPECT_FALSE(other.Prepare_Form(3, &test, false));
    EXPECT_FALSE(frmTestPropertiesDetail::pageAvailable(10));
    // Only whether a maker is set decides about page 10, so one that returns null is enough here.
    // The setting is shared by the program and is cleared again below.
    ucScoreMessage::emailEditorMaker() = [](QWidget*) -> ScoreMessageEmailEditor* { return nullptr; };
    EXPECT_TRUE(frmTestPropertiesDetail::pageAvailable(10));
    ucScoreMessage::emailEditorMaker() = nullptr;

    test.TestType = 1;
    open(8);
    EXPECT_EQ(win->windowTitle(), "After The Survey...");
    EXPECT_EQ(child<QLabel>("lblAfterOptionsHeading")->text(), "After The Survey...");
}

TEST_F(DetailPages, OkRunsThePageThenApplyCancelChangesNothing)
{
    open(8);
    box("chkShowFeedback")->click();
    // Cancel leaves the test alone and does not report a change; the second window therefore
    // starts from the same unchecked box.
    win->cmdCancel()->click();
    EXPECT_FALSE(test.FeedbackTest);
    EXPECT_EQ(applies, 0);
    open(8);
    box("chkShowFeedback")->click();
    win->cmdOK()->click();
    EXPECT_TRUE(test.FeedbackTest);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(win->result(), QDialog::Accepted);
}

TEST_F(DetailPages, NestedWindowOverThisOne)
{
    // A page with the least a detail window needs: accepting it writes the index it was given into
    // the description, which lets the test see that the index arrived.
    struct NotePage : TestDetailPage {
        using TestDetailPage::TestDetailPage;
        void loadPage(TestDetailContext&) override {}
        bool acceptPage(TestDetailContext& ctx) override
        {
            ctx.test->Description = QStringLiteral("notification %1").arg(index);
            return true;
        }
        QWidget* titleControl() override { return nullptr; }
        void LoadScheduleNotificationOption(int16_t i) override { index = i; }
        int index = -1;
    };
    TestDetailPages::registerPage(14, [](int16_t, QWidget* p) {
        auto* page = new NotePage(p);
        // The window lays itself out around the page, so the page needs a size.
        page->setFixedSize(200, 100);
        return page;
    });
    open(2);
    // Queued before openNested, which blocks in its own event loop. The loop then runs this
    // function, which closes the nested window.
    QTimer::singleShot(0, [this] {
        auto* nested = qobject_cast<frmTestPropertiesDetail*>(QApplication::activeModalWidget());
        ASSERT_NE(nested, nullptr);
        ASSERT_NE(nested, win.get());
        EXPECT_EQ(nested->parentWidget(), win.get());
        nested->cmdOK()->click();
    });
    EXPECT_TRUE(win->context().openNested(14, 3));
    EXPECT_EQ(test.Description, "notification 3");
    // The nested window's OK reports to the same callback as the outer window, so Apply is enabled
    // once.
    EXPECT_EQ(applies, 1);
    // The page table is shared by the program; page 14 is taken out again so that other tests do
    // not find it.
    TestDetailPages::registerPage(14, nullptr);
}

TEST_F(DetailPages, DuringPageClicks)
{
    test.bHideSummaryDuring = false;
    test.FeedbackCorrect = true;
    forwardOnly->setChecked(false);
    open(2);
    EXPECT_FALSE(box("chkBack")->isChecked());
    EXPECT_TRUE(box("chkSummary")->isEnabled());
    EXPECT_TRUE(box("chkShowScoreDuring")->isHidden());
    struct Step {
        const char* click;
        bool back, summary, summaryEnabled;
    } steps[] = {
        {"chkBack", true, true, false},     // no Back: Summary hidden and fixed
        {"chkBack", false, true, true},     // Back again: Summary free and still checked
        {"chkSummary", false, false, true},
        {"chkBack", true, true, false},
    };
    // The start is Back and Summary both unchecked. Checking Back forces Summary on and disables
    // it; clearing Back frees Summary but leaves it checked, so it takes its own click to clear.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        box(s.click)->click();
        EXPECT_EQ(box("chkBack")->isChecked(), s.back);
        EXPECT_EQ(box("chkSummary")->isChecked(), s.summary);
        EXPECT_EQ(box("chkSummary")->isEnabled(), s.summaryEnabled);
    }
    box("chkClear")->click();
    box("chkTimer")->click();
    box("chkNoOmit")->click();
    win->cmdOK()->click();
    EXPECT_TRUE(forwardOnly->isChecked());   // Back hidden: the dialog's Forward Only
    EXPECT_TRUE(test.bHideSummaryDuring);
    EXPECT_TRUE(test.bHideClear);
    EXPECT_TRUE(test.bHideTimerDuring);
    EXPECT_TRUE(test.NoOmit);
    // This value was set before the page opened and no step touches it, so accepting the page must
    // bring it back unchanged.
    EXPECT_TRUE(test.FeedbackCorrect);
    EXPECT_FALSE(test.ForwardOnly);   // the dialog stores it when it applies

    // the dialog's Forward Only shows as Back; clearing Back clears it
    open(2);
    EXPECT_TRUE(box("chkBack")->isChecked());
    box("chkBack")->click();
    win->cmdOK()->click();
    EXPECT_FALSE(forwardOnly->isChecked());

    // a survey: the answer boxes disabled with their values, written back unchanged
    test.TestType = 1;
    test.ShowCorrectAnswer = true;
    open(2);
    for (const char* n : {"chkShowCorrect", "chkFeedbackIncorrect", "chkFeedbackCorrect", "chkFeedbackPartial"})
        EXPECT_FALSE(box(n)->isEnabled()) << n;
    // Disabled boxes still show the stored values. They have to, because OK writes the boxes back
    // even when the user could not change them.
    EXPECT_TRUE(box("chkShowCorrect")->isChecked());
    EXPECT_TRUE(box("chkFeedbackCorrect")->isChecked());
    win->cmdOK()->click();
    EXPECT_TRUE(test.ShowCorrectAnswer);
    EXPECT_TRUE(test.FeedbackCorrect);
    EXPECT_FALSE(test.FeedbackQuestion);
}

TEST_F(DetailPages, AfterPageClicks)
{
    test.ShowScore = true;
    test.AllowReview = true;
    test.HideScorePercent = true;
    open(8);
    struct Step {
        const char* click;
        bool subject, question, points, percent, review;                // checked
        bool subjectOn, questionOn, pointsOn, percentOn, reviewOn;      // enabled
    } steps[] = {
        {"chkHideBySubject", true, false, false, true, true, true, true, true, true, true},
        {"chkHideByQuestion", true, true, false, true, false, true, true, true, true, false},
        {"chkHidePoints", true, true, true, true, false, true, true, true, true, false},
        {"chkShowScore", false, false, false, false, false, false, false, true, true, true},
        {"chkShowScore", false, false, false, false, false, true, true, true, true, true},
        {"chkAllowReview", false, false, false, false, true, true, true, true, true, true},
        {"chkHideByQuestion", false, true, false, false, false, true, true, true, true, false},
    };
    // Each row is the state after one more click. Hiding by question clears and disables
    // AllowReview. Turning ShowScore off clears the four hide boxes and disables three of them;
    // turning it on enables them again but does not bring the old checks back. AllowReview is
    // enabled again by then, but has to be checked by hand.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        box(s.click)->click();
        EXPECT_EQ(box("chkHideBySubject")->isChecked(), s.subject);
        EXPECT_EQ(box("chkHideByQuestion")->isChecked(), s.question);
        EXPECT_EQ(box("chkHidePoints")->isChecked(), s.points);
        EXPECT_EQ(box("chkHidePercent")->isChecked(), s.percent);
        EXPECT_EQ(box("chkAllowReview")->isChecked(), s.review);
        EXPECT_EQ(box("chkHideBySubject")->isEnabled(), s.subjectOn);
        EXPECT_EQ(box("chkHideByQuestion")->isEnabled(), s.questionOn);
        EXPECT_EQ(box("chkHidePoints")->isEnabled(), s.pointsOn);
        EXPECT_EQ(box("chkHidePercent")->isEnabled(), s.percentOn);
        EXPECT_EQ(box("chkAllowReview")->isEnabled(), s.reviewOn);
    }
    win->cmdOK()->click();
    EXPECT_TRUE(test.HideScoresByQuestionAfter);
    EXPECT_FALSE(test.AllowReview);
    EXPECT_TRUE(test.ShowScore);
    // It was true at the start. Turning ShowScore off cleared its box, and turning it on again did
    // not restore it, so false is written.
    EXPECT_FALSE(test.HideScorePercent);
}

TEST_F(DetailPages, ScoringPage)
{
    test.TotalScore = 40;
    test.PassFailPercent = 70;
    // "0" selects the percentage option and "1" the option for all sections, as the end of this
    // test shows when it writes "1" back.
    test.PassedWhen = "0";
    open(4);
    auto* total = child<QLineEdit>("txtTotal");
    auto* pct = child<QLineEdit>("txtPassPercent");
    EXPECT_EQ(win->windowTitle(), "Scoring Options");
    EXPECT_EQ(total->text(), "40");
    EXPECT_EQ(total->maxLength(), 6);
    EXPECT_EQ(total->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(total->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("txtDefaultScore")->isHidden());
    EXPECT_TRUE(child<QRadioButton>("optPercent")->isChecked());
    EXPECT_TRUE(pct->isEnabled());
    // The percentage box follows the choice: disabled for all sections, enabled again for a
    // percentage.
    child<QRadioButton>("optAllSections")->click();
    EXPECT_FALSE(pct->isEnabled());
    child<QRadioButton>("optPercent")->click();

    struct Case {
        const char* typed;
        const char* after;
        const char* message;
        bool accepted;
    } cases[] = {
        {"100", "100", "", true},
        {"", "0", "", true},
        {"100.5", "0", "The Pass/Fail percentage must be in the range 0-100.", false},
        {"-1", "0", "The Pass/Fail percentage must be in the range 0-100.", false},
        {"abc", "0", "", false},
    };
    // A new window for each case, so a refusal does not carry over. Values above 100 or below 0
    // bring the message and reset the box to 0. Letters are set to 0 without a message but keep
    // the window open, while an empty box counts as 0 and is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(4);
        child<QLineEdit>("txtPassPercent")->setText(QString::fromLatin1(c.typed));
        if (*c.message)
            prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        win->cmdOK()->click();
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(child<QLineEdit>("txtPassPercent")->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(win->result() == QDialog::Accepted, c.accepted);
    }
    open(4);
    child<QLineEdit>("txtTotal")->setText("55");
    child<QRadioButton>("optAllSections")->click();
    win->cmdOK()->click();
    EXPECT_EQ(test.TotalScore, 55.f);
    EXPECT_EQ(test.PassedWhen, "1");
    EXPECT_EQ(test.DefaultScore, 0);

    // stand-alone: the total is shown disabled and written back as shown
    open(4, true);
    EXPECT_FALSE(child<QLineEdit>("txtTotal")->isEnabled());
    win->cmdOK()->click();
    EXPECT_EQ(test.TotalScore, 55.f);
}

TEST_F(DetailPages, IntroductoryMessageWithoutOne)
{
    open(1);
    auto* check = box("chkIntroMessage");
    auto* ed = child<ucRTFEditor>("ucIntroMessage");
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(ed->GetText().isEmpty());
    check->click();
    // The box is checked but the text is empty, which is refused; the message list must stay as it
    // was.
    prompts().answer(vb::vbOK, "Please specify an introductory message.");
    win->cmdOK()->click();
    EXPECT_NE(win->result(), QDialog::Accepted);
    EXPECT_EQ(test.GetTestMessages().UBound(), 0);
    // Unchecked, the page accepts the empty text. It still adds a message object, inactive and
    // without options, which the survey part below fills instead of adding a second one.
    check->click();
    win->cmdOK()->click();
    EXPECT_EQ(win->result(), QDialog::Accepted);
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);   // appended with an empty text: never stored
    const VLMessage& m = *test.GetSpecTestMessage(1);
    EXPECT_TRUE(m.MessageText.isEmpty());
    EXPECT_EQ(m.MessageWhen, 1);
    EXPECT_EQ(m.MessageType, 2);
    EXPECT_EQ(m.MessageOwnerType, 1);
    EXPECT_FALSE(m.IsActive);
    EXPECT_TRUE(m.options.isEmpty());

    // a survey's page carries its word
    test.TestType = 1;
    open(1);
    EXPECT_EQ(win->windowTitle(), "Before The Survey...");
    EXPECT_EQ(child<QLabel>("lblIntroHeading")->text(), "Before The Survey...");
    box("chkIntroMessage")->click();
    child<ucRTFEditor>("ucIntroMessage")->SetTextRTF(rtfOf("Please answer honestly"));
    win->cmdOK()->click();
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);   // the same message, now with text
    EXPECT_TRUE(test.GetSpecTestMessage(1)->IsActive);
    EXPECT_EQ(test.GetSpecTestMessage(1)->options, "1");
}

// The test panel's and the editor's entries.
TEST(TestPropertiesRegistration, FillsTheTables)
{
    // Other tests may have filled these tables already. Clearing them first makes sure that the
    // entries found below come from this call.
    WindowMakers::dialogs().testProperties = nullptr;
    VTSVL_TQUICKP::windows().testProperties = nullptr;
    frmTestProperties::registerWindows();
    EXPECT_TRUE(bool(WindowMakers::dialogs().testProperties));
    EXPECT_TRUE(bool(VTSVL_TQUICKP::windows().testProperties));
    for (int16_t p : {1, 2, 4, 8, 10, 13})
        EXPECT_TRUE(TestDetailPages::has(p)) << p;
}

} // namespace

namespace {

// Leaving the name box empty: refused with the focus kept, except towards Cancel and
// the detail buttons.
TEST_P(TestProperties, LeavingAnEmptyName)
{
    openInEditor();
    dlg->show();
    dlg->activateWindow();
    // The checks run on real focus changes, which need a window that is shown and active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), vts::test::waitLimitMs()));
    dlg->txtName->setFocus();
    dlg->txtName->clear();
    child<QPushButton>("cmdBeforeMessage")->setFocus();   // a detail button: no check
    EXPECT_EQ(prompts().shown().size(), 0);
    dlg->txtName->setFocus();
    prompts().answer(vb::vbOK, "You must type a name for this Test.");
    // Moving on to an ordinary field runs the check: one message, and the focus goes back to the
    // name box.
    dlg->txtDescription->setFocus();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(QApplication::focusWidget(), dlg->txtName);
    dlg->cmdCancel->setFocus();
    // Still the one prompt from before: going to Cancel did not ask again, although the name is
    // empty.
    EXPECT_EQ(prompts().shown().size(), 1);
    dlg->hide();
}

// Screenshots of the dialog's tabs and the after-test messages page, written where
// VTS_SCREENSHOT_DIR points.
TEST_P(TestProperties, Screenshots)
{
    const QString dir = vts::test::env("VTS_SCREENSHOT_DIR");
    // Limited to one engine, since the file names do not contain the engine and the runs would
    // overwrite each other's pictures.
    if (dir.isEmpty() || GetParam() != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "VTS_SCREENSHOT_DIR not set";
    storeFields([](VLTest& t) {
        t.Description = "Chapters 1 to 4, with the practice questions";
        t.UseDisclaimer = 2;
        t.DisclaimerText = rtfOf("I will not use notes, books or other help during this test.");
        t.DualLogin = true;
        t.AnswerOnce = true;
        auto pass = message(2, 2, "Congratulations, you passed the test.", "1");
        pass->LessThanScoreType = QString(QChar(0x00B3));
        pass->LessThanScoreVal = 90;
        t.UpdateVLMessage(pass, 0);
        auto mid = message(2, 2, "Please review chapters 3 and 4.", "2");
        mid->LessThanScoreType = ">";
        mid->LessThanScoreVal = 50;
        mid->GreaterThanScoreType = QString(QChar(0x00A3));
        mid->GreaterThanScoreVal = 70;
        mid->LessThanAttemptType = "=";
        mid->LessThanAttemptVal = 1;
        t.UpdateVLMessage(mid, 0);
    });
    openInEditor();
    dlg->show();
    // Lets the pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(dlg->grab().save(dir + "/test_properties_general.png"));
    dlg->SSTab1->setCurrentIndex(3);
    QApplication::processEvents();
    ASSERT_TRUE(dlg->grab().save(dir + "/test_properties_security.png"));
    driveDetail = [&](frmTestPropertiesDetail& w) {
        w.show();
        auto* grid = w.findChild<platform::ui::FlexGrid*>("msflexgrid1");
        // Row 2 is the rule for 90 although it was added first, as the text check below shows. The
        // order of the grid is therefore not the order of adding.
        grid->setRow(2);
        w.findChild<QPushButton*>("cmdLoad")->click();
        QApplication::processEvents();
        // the message box has room below the tool band
        auto* ed = w.findChild<ucRTFEditor*>("ucMessageEditor");
        EXPECT_GT(ed->GetRTFControl()->height(), 100);
        EXPECT_EQ(ed->GetText().trimmed(), "Congratulations, you passed the test.");
        EXPECT_TRUE(w.grab().save(dir + "/test_detail_after_messages.png"));
        w.cmdCancel()->click();
    };
    click("cmdMessages");
    dlg->hide();
}

} // namespace

namespace {

// A new total from the scoring page rescales the question points when the editor's
// dialog applies; questions scored per answer stay, and the reached total is kept.
TEST_P(TestProperties, NewTotalRescalesTheQuestions)
{
    // With this second question the test has two of 2.5 points each, a total of 5.
    addQuestion(tid, sid, 2, "Multiple Choice", "1", 4);
    struct Case {
        bool perAnswer;
        float reached;
        const char* message;
    } cases[] = {
        {false, 10, ""},
        {true, 5, "Questions with individually scored answers could not be updated.  The test total has been updated to reflect this."},
    };
    // Setting the total to 10 doubles the points to 5 each in the first case, and 10 is reached.
    // In the second the points cannot change, a message says so, and the total falls back to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perAnswer);
        exec(QStringLiteral("update vl_questions set q_spec_ans_score = %1 where tst_id = %2")
                 .arg(c.perAnswer ? yes() : no())
                 .arg(tid));
        ResetEditorState();
        openInEditor();
        // Also holds for the second case: the editor's dialog did not store the rescaled points,
        // so the reload finds 2.5 each again.
        EXPECT_EQ(dlg->editedTest().TotalScore, 5.f);   // the editor's sum of 2 x 2.5
        driveDetail = [](frmTestPropertiesDetail& w) {
            w.findChild<QLineEdit*>("txtTotal")->setText("10");
            w.cmdOK()->click();
        };
        click("cmdScoring");
        if (*c.message)
            prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        click("cmdOK");
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(CurrentTest().TotalScore, c.reached);
        // The test's total and the sum over the model's questions must agree, whether the new
        // total was reached or not.
        EXPECT_EQ(model->computeTestTotal(), c.reached);
    }
}

// The test panel's entry opens the dialog modally in stand-alone mode on the first tab.
TEST_P(TestProperties, ThePanelsEntryOpensTheStandaloneDialog)
{
    frmTestProperties::registerWindows();
    QWidget owner;
    // The checks sit in a function run by a timer. Without this flag the test could pass although
    // that function never found the dialog.
    bool seen = false;
    // Queued before the entry is called, because the entry returns only after the dialog has
    // closed. The function runs in the dialog's event loop and ends it with OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmTestProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_TRUE(d->StandaloneMode());
        EXPECT_EQ(d->SSTab1->currentIndex(), 0);
        EXPECT_EQ(d->txtName->text(), "Alpha");
        EXPECT_EQ(d->parentWidget(), &owner);
        d->txtDescription->setPlainText("From the panel");
        d->cmdOK->click();
    });
    VTSVL_TQUICKP::windows().testProperties(tid, &owner);
    EXPECT_TRUE(seen);
    EXPECT_EQ(stored().Description, "From the panel");
    EXPECT_EQ(CurrentTest().Description, "From the panel");
}

// The e-mails after the test: the rule editor of the e-mail kind on page 10.
class NoMailEditor : public ScoreMessageEmailEditor {
public:
    // The line edit belongs to the parent widget, which deletes it.
    explicit NoMailEditor(QWidget* parent) : w(new QLineEdit(parent)) {}
    QWidget* widget() override { return w; }
    void PrepareEmailView(int, int) override {}
    void PrepareDefaults() override { w->clear(); }
    void PrepareMessage(VLMessage& m) override { w->setText(m.MessageText); }
    bool ValidateEmailInfo() override { return !w->text().isEmpty(); }
    QString GetText() const override { return w->text(); }
    // Returns the plain text as RTF too, so the stored msg_text can be compared with "Your
    // results" directly.
    QString GetTextRTF() const override { return w->text(); }
    QString CompileEmailOptions() const override
    {
        const QChar bar(0x00A6);
        // The fields are separated by the bar and the text ends with "N" and a bar, ready for the
        // page to add its own last field.
        return QStringLiteral("Y") + bar + "N" + bar + "a@b.org" + bar + "Results" + bar + bar + "N" + bar;
    }
    void SetEnabled(bool e) override { w->setEnabled(e); }
    QLineEdit* w;
};

TEST_P(TestProperties, EmailsAfterTheTestPage)
{
    // The maker has to be in place before the dialog loads, because that is what enables the
    // e-mail button, which is disabled in the layout test.
    ucScoreMessage::emailEditorMaker() = [](QWidget* p) { return new NoMailEditor(p); };
    openStandalone(2);
    EXPECT_TRUE(child<QPushButton>("cmdAfterEmail")->isEnabled());
    driveDetail = [](frmTestPropertiesDetail& w) {
        EXPECT_EQ(w.windowTitle(), "After The Test...");
        // The page finds or names the editor's widget as "frmEmail"; the class above gives it no
        // name itself.
        auto* mail = w.findChild<QLineEdit*>("frmEmail");
        ASSERT_NE(mail, nullptr);
        mail->setText("Your results");
        w.findChild<QRadioButton*>("optFail")->setChecked(true);
        w.findChild<QPushButton*>("cmdUpdate")->click();
        w.cmdOK()->click();
    };
    click("cmdAfterEmail");
    click("cmdOK");
    ucScoreMessage::emailEditorMaker() = nullptr;
    RecordsetPtr rs = db().RunSQLReturnRS(
        QStringLiteral("select msg_text, msg_options, msg_type, msg_when from message where owner_id = %1").arg(tid), 0, 1, 1);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->value(0).toString(), "Your results");
    const QChar bar(0x00A6);
    // The editor's options end with "N" and a bar, and the page has added "Y" after them. With the
    // bar before the "N" this gives the ending checked here.
    EXPECT_TRUE(rs->value(1).toString().endsWith(QString(bar) + "N" + bar + "Y"));
    // E-mails are stored with type 1, whereas the messages shown to the user in the other tests
    // have type 2. Both use 2 as the time after the test.
    EXPECT_EQ(rs->value(2).toInt(), 1);
    EXPECT_EQ(rs->value(3).toInt(), 2);
    rs->Close();
}

} // namespace

namespace {

// Leaving the pass percent box checks it, except towards Cancel.
TEST_F(DetailPages, ScoringBoxesCheckedOnLeavingButNotForCancel)
{
    open(4);
    win->show();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get(), vts::test::waitLimitMs()));
    auto* pct = child<QLineEdit>("txtPassPercent");
    auto* total = child<QLineEdit>("txtTotal");
    pct->setFocus();
    pct->setText("150");
    // Going to Cancel makes no check: no prompt, and the out-of-range 150 stays in the box.
    win->cmdCancel()->setFocus();
    EXPECT_EQ(prompts().shown().size(), 0);
    EXPECT_EQ(pct->text(), "150");
    pct->setFocus();
    pct->setText("120");
    prompts().answer(vb::vbOK, "The Pass/Fail percentage must be in the range 0-100.");
    // Any other field does run the check, which resets the percentage to 0. The focus stays on the
    // total, and the next step depends on that: it leaves the total for the percentage box.
    total->setFocus();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(pct->text(), "0");
    // letters in the total: "0" and the focus stays
    total->setText("abc");
    pct->setFocus();
    EXPECT_EQ(total->text(), "0");
    // Unlike the percentage, the total pulls the focus back after its letters were replaced by 0,
    // and it does so without a prompt.
    EXPECT_EQ(QApplication::focusWidget(), total);
    win->hide();
}

} // namespace
