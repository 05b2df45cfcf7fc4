// The page sequence with its stages through a test with features, a time limit,
// messages and two sections; a double OK runs once; the moves between sections
// (the post-section page first, paused time by tab); the pages after the test.
#include "common/VLMessage.h"
#include "common/VLSection.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"
#include "tests/Rizode/RizodeFixture.h"

using vts::test::prompts;

namespace {

// Drives the login, the main window and the summary through the pages around a test, with the rows
// of one timed test and two sections behind them. SetUp writes the rows and swaps the window's
// startAttempt for a recorder, openTest logs in and chooses the test, and OK clicks then move from
// page to page. The tests read informStage and the page text to see where the sequence stands.
// Session, section and form state is reached through shared accessors, and the tests adjust it
// after openTest.
class PageSequence : public vts::test::RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be asked
        // about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        now = fixClock();
        const int32_t cls = addClass(QStringLiteral("BIO1"));
        me = addUser(QStringLiteral("kim"), QStringLiteral("pw"), 3);
        db().RunSQL(QStringLiteral("update takers set ta_first = 'Kim' where ta_id = %1").arg(me));
        // The limit is in seconds: 600 gives the 10 minutes that the timed page announces.
        test = addTest(QStringLiteral("Cells"), now.addDays(-1), now.addDays(1), cls,
                       QStringLiteral("tst_showscore = ") + b(true) + QStringLiteral(", tst_allowreview = ") + b(true)
                           + QStringLiteral(", tst_timed = ") + b(true) + QStringLiteral(", tst_timelimit = 600"));
        enrol(me, cls, test, now.addSecs(-3600));
        // Only this section is timed; its 90 seconds appear as 1 minute and 30 seconds.
        s1 = addSection(1, QStringLiteral("Part one"), true, 90);
        s2 = addSection(2, QStringLiteral("Part two"), false, 0);
        for (int q = 1; q <= 3; ++q) {
            addQuestion(test, s1, q);
            addQuestion(test, s2, q);
        }
        // The two numbers after the owner say whose message it is (1 the test, 2 a section) and
        // when it shows (1 before, 2 after).
        message(test, 1, 1, 2, QStringLiteral("Welcome [FN] to [TESTNAME]"));
        message(test, 1, 2, 2, QStringLiteral("Well done, [FN]: [PASSFAIL]"));
        // Has the same owner and moment as the welcome text, so it would show on that page if
        // inactive messages were not left out.
        message(test, 1, 1, 2, QStringLiteral("Not active"), false);
        message(s1, 2, 1, 2, QStringLiteral("About [S_NAME]"));
        message(s1, 2, 2, 2, QStringLiteral("After [S_NAME]: [S_PASSFAIL]"));
        // Records the section number instead of starting an attempt, so the tests see which
        // section would begin.
        mainWin().startAttempt = [this](int section) {
            started << section;
            // A second press while the start works does nothing.
            ok()->click();
        };
    }
    int32_t addSection(int num, const QString& name, bool timed, int limit)
    {
        db().RunSQL(QStringLiteral("insert into sections (section_num, tst_id, section_name, section_timed, section_timelimit, pass_fail_percent) "
                                   "values (%1, %2, '%3', %4, %5, '50')")
                        .arg(num)
                        .arg(test)
                        .arg(name, b(timed))
                        .arg(limit));
        return lastId(QStringLiteral("sections"), QStringLiteral("section_id"));
    }
    void message(int32_t owner, int ownerType, int when, int type, const QString& text, bool active = true)
    {
        VLMessage m;
        m.OwnerID = owner;
        m.MessageOwnerType = ownerType;
        m.MessageWhen = when;
        m.MessageType = type;
        m.MessageText = text;
        m.IsActive = active;
        m.options = QStringLiteral("0");
        m.CommitToDB(vl());
    }
    QPushButton* ok() { return child<QPushButton>(mainWin(), "btnOKInform"); }
    QString page() { return child<platform::ui::RichTextBox>(mainWin(), "InformRTFDisplay")->Text(); }
    // The ASSERT inside leaves only this helper; the calling test goes on even when the login has
    // failed.
    void openTest()
    {
        type(QStringLiteral("kim"), QStringLiteral("pw"));
        login().executeOK_Click();
        ASSERT_TRUE(mainWin().isVisible());
        // The answer has to be queued before chooseTest, which asks the question while it runs.
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to take the test Cells?"));
        mainWin().chooseTest();
    }

    QDateTime now;
    int32_t me = 0, test = 0, s1 = 0, s2 = 0;
    // Section numbers handed to startAttempt, in order of the calls.
    QList<int> started;
};

TEST_P(PageSequence, FromTheFeaturesToTheStartOfTheFirstSection)
{
    openTest();
    EXPECT_TRUE(mainWin().questionsLoaded);
    EXPECT_EQ(rizode::Session().TotSections, 2);
    // The stages stand in the order they appear, which is not numeric: the test's own opening
    // messages are stage 7 and come between 2 and 3.
    struct Stage {
        int stage;
        int help;
        QStringList texts;
    } stages[] = {
        {1, 2415, {QStringLiteral("This Test has the following features enabled:"), QStringLiteral("The Test score will be displayed after you complete the Test"),
                   QStringLiteral("You will be allowed to review your answers after the Test is complete")}},
        {2, 2414, {QStringLiteral("This is a timed Test"), QStringLiteral("You have 10 minutes  to complete this Test")}},
        {7, 2415, {QStringLiteral("Welcome Kim to Cells")}},
        {3, 2415, {QStringLiteral("About Part one")}},
        {4, 2415, {QStringLiteral("This is a timed section"), QStringLiteral("You have 1 minute and 30 seconds to complete this section")}},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.stage);
        EXPECT_EQ(mainWin().informStage, s.stage);
        EXPECT_EQ(mainWin().helpContextId(), s.help);
        EXPECT_TRUE(ok()->isEnabled());
        for (const QString& t : s.texts)
            EXPECT_TRUE(page().contains(t)) << page().toStdString();
        EXPECT_FALSE(page().contains(QStringLiteral("Not active")));
        // On the last stage this click calls startAttempt, which clicks OK again from inside; the
        // single entry checked below shows that the inner press did nothing.
        ok()->click();
    }
    EXPECT_EQ(started, QList<int>{1});
    EXPECT_EQ(rizode::Session().currSection, 1);
    EXPECT_EQ(rizode::Forms().SummaryForm()->sectionTab()->Tabs().Item(1)->Caption(), QStringLiteral("Part one"));
}

TEST_P(PageSequence, HiddenFeaturesAndAnUntimedTestGoStraightToTheMessages)
{
    // The row is changed before openTest so that the test is loaded with these settings.
    db().RunSQL(QStringLiteral("update tests set tst_timed = %1, tst_otheroptions = 'Y0' where tst_id = %2").arg(b(false)).arg(test));
    // AllowReview and the report are listed but do not call for the page by themselves.
    db().RunSQL(QStringLiteral("update tests set tst_showscore = %1 where tst_id = %2").arg(b(false)).arg(test));
    openTest();
    EXPECT_EQ(mainWin().informStage, 7);
    EXPECT_TRUE(page().contains(QStringLiteral("Welcome Kim")));
}

TEST_P(PageSequence, MovingToTheNextSectionShowsThePostSectionPageFirst)
{
    openTest();
    // Five presses cover stages 1, 2, 7, 3 and 4, and the fifth starts section 1.
    for (int i = 0; i < 5; ++i)
        ok()->click();
    ASSERT_EQ(started, QList<int>{1});
    auto& sections = rizode::CurrentSections();
    sections[1].percent = 50;   // equal to its pass percent: a pass
    sections[1].PassFailPercent = 50;
    mainWin().loadSectionMessages(2, true);
    EXPECT_EQ(mainWin().informStage, 5);
    EXPECT_TRUE(page().contains(QStringLiteral("After Part one: Pass"))) << page().toStdString();
    // Section 2 is already current while the page still speaks of section 1, whose clock stands
    // still from this moment.
    EXPECT_EQ(rizode::Session().currSection, 2);
    EXPECT_EQ(rizode::Session().pauseAt, now);
    EXPECT_EQ(sections[1].pauseAt, now);
    // Section 2 has no pages of its own and no time limit: it starts at once.
    ok()->click();
    EXPECT_EQ(started, (QList<int>{1, 2}));
}

TEST_P(PageSequence, SwitchingByTabPausesTheSectionsClock)
{
    openTest();
    for (int i = 0; i < 5; ++i)
        ok()->click();
    auto& sections = rizode::CurrentSections();
    // Sets by hand what a running attempt would have: both sections started, section 1 current and
    // the summary in front instead of the main window.
    sections[1].timeStart = now;
    sections[2].timeStart = now;
    rizode::Session().currSection = 1;
    rizode::frmSummary* summary = rizode::Forms().SummaryForm();
    summary->show();
    mainWin().hide();
    // Leave section 1 for section 2 at 10:00:00; come back at 10:05:30.
    mainWin().loadSectionMessages(2, false);
    EXPECT_EQ(sections[1].pauseAt, now);
    EXPECT_EQ(sections[2].timeStart, now);   // never paused: no clock changes
    EXPECT_EQ(summary->sectionTab()->Tabs().Item(2)->Key(), QStringLiteral("2s"));
    EXPECT_EQ(summary->sectionTab()->Tabs().Item(2)->Caption(), QStringLiteral("Part two"));
    vb::setClock(std::make_shared<vts::test::FixedClock>(now.addSecs(330)));
    mainWin().loadSectionMessages(1, false);
    // The start moves forward by the 330 seconds of the pause, so the time away is not counted as
    // time used. Date zero in pauseAt then means that the section is not paused.
    EXPECT_EQ(sections[1].timeStart, now.addSecs(330));
    EXPECT_EQ(sections[1].pauseAt, vb::FromOADate(0));
    EXPECT_TRUE(summary->findChild<QWidget*>(QStringLiteral("MSFlexGrid1"))->isVisible());
    EXPECT_TRUE(summary->isVisible());
    EXPECT_FALSE(mainWin().isVisible());
}

TEST_P(PageSequence, AfterTheTestThePageThenTheSummary)
{
    openTest();
    // Leaves the attempt without a summary row, which the last click of this test relies on.
    rizode::Session().suID = 0;
    // 8 of 10 is 80 percent, above the 70 needed, hence the Pass in the closing message.
    rizode::CurrentTest().score = 8;
    rizode::CurrentTest().bankScore = 10;
    rizode::CurrentTest().PassFailPercent = 70;
    mainWin().loadTestMessages(false, true);
    EXPECT_EQ(mainWin().informStage, 8);
    EXPECT_TRUE(page().contains(QStringLiteral("Well done, Kim: Pass"))) << page().toStdString();
    rizode::frmSummary* summary = rizode::Forms().SummaryForm();
    // A section whose closing messages do not apply hands back at once, and the
    // summary hands over again for the test's closing messages.
    rizode::Session().currSection = 2;
    // Cleared so that the 8 checked after the call has to be set anew and cannot be left over from
    // the first page.
    mainWin().informStage = 0;
    EXPECT_FALSE(mainWin().showPostSectionMsg(false));
    EXPECT_EQ(mainWin().informStage, 8);
    EXPECT_FALSE(summary->isVisible());
    EXPECT_TRUE(mainWin().isVisible());
    // Back from them the summary records the attempt: this one has no row to record.
    prompts().answer(vb::vbOK, QStringLiteral("summary row is missing"));
    ok()->click();
    // Nothing pending means the queued answer was used, so the message did come up.
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(prompts().shownTexts().join(u'|').contains(QStringLiteral("summary row is missing")));
}

INSTANTIATE_TEST_SUITE_P(Engines, PageSequence, VTS_ALL_DB_ENGINES);

} // namespace
