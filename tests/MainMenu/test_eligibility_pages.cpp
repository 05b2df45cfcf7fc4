// The "Send Email" pages (the e-mail before the test, a schedule notification) and
// the eligibility page: their rules without windows, and the pages driven through
// their controls in a small detail-window host.
#include "MainMenu/ScheduleNotification.h"
#include "MainMenu/ui/TestEligibilityPage.h"
#include "MainMenu/ui/frmTestPropertiesDetail.h"
#include "MainMenu/ui/ucEmailEditor.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLMessage.h"
#include "common/VLTest.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichTextBox.h"
#include "tests/MainMenu/DetailPageHost.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ScheduleNotification;
using vts::test::DetailPageHost;
using vts::test::prompts;

namespace {

// gtest prints a std::string as readable text when a check fails, and it compares directly with a
// string literal, so checks on text go through here.
std::string s(const QString& q) { return q.toStdString(); }
// Separates the fields of VLMessage::options. Counted from 0, field 2 is the sender and field 3
// the subject, which is why the checks below read split(kBar).value(3).
const QString kBar = QString(QChar(0x00A6));
// The text goes into the RTF as it is, without escaping, so callers must not pass braces or
// backslashes. The closing \par ends the paragraph, which matters where the plain text is
// compared.
QString rtfOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(text); }

// Builds a stored notification. A schedule has no fields of its own in VLMessage: the number and
// unit sit in GreaterThanAttemptVal and GreaterThanAttemptType, the timeframe in
// LessThanAttemptVal, the repeat in GreaterThanScoreVal and GreaterThanScoreType. For example (2,
// "d", 1, 1, 1, "d") is 2 days before eligibility, repeated every day.
VLMessagePtr notification(double days, const QString& unit, int when, int timeframe, double repeat, const QString& repeatUnit,
                          const QString& text)
{
    auto m = std::make_shared<VLMessage>();
    m->MessageOwnerType = 1;
    // Type 4 marks a schedule notification. The e-mail before the test is type 1, and the two
    // kinds share one message list in the test, so the type keeps them apart.
    m->MessageType = 4;
    m->MessageWhen = when;
    m->GreaterThanAttemptVal = days;
    m->GreaterThanAttemptType = unit;
    m->LessThanAttemptVal = timeframe;
    m->GreaterThanScoreVal = repeat;
    m->GreaterThanScoreType = repeatUnit;
    m->MessageText = text;
    m->IsActive = true;
    // Seven fields in the order the e-mail control writes them. Empty fields must stay in place,
    // because the fields are found by position.
    m->options = QStringList{"Y", "N", "me@x.org", "Reminder", "", "N", ""}.join(kBar);
    return m;
}

// ---- rules -------------------------------------------------------------------------

TEST(ScheduleRules, ListTexts)
{
    // The stored numbers start at 1: when is 1 for before and 2 for after, timeframe is 1 for
    // eligibility and 2 for the deadline.
    struct Case {
        double days;
        const char* unit;
        int when, timeframe;
        const char* expected;
    };
    // The unit word stays plural even for 1, as in "1 hours". An empty unit reads as hours in this
    // text, while RowOf below shows the same stored value as days. The number is written even when
    // it is 0.
    const std::vector<Case> cases = {
        {5, "d", 1, 2, "5 days before deadline"}, {1, "h", 2, 1, "1 hours after eligibility"},
        {3, "", 2, 2, "3 hours after deadline"},  {0, "d", 2, 2, "0 days after deadline"},
        {2, "d", 1, 1, "2 days before eligibility"},
    };
    for (const Case& c : cases) {
        const VLMessagePtr m = notification(c.days, QString::fromLatin1(c.unit), c.when, c.timeframe, 0, QString(), QString());
        EXPECT_EQ(s(WhenText(*m)), c.expected);
    }
    // The column holds the first 30 characters of the plain text, so the cut falls inside
    // "morning" after "morni".
    EXPECT_EQ(s(MessageColumn(rtfOf(QStringLiteral("Your test opens tomorrow morning at nine sharp")))),
              "Your test opens tomorrow morni...");
    // The box's text ends paragraphs with CR LF: two blanks each.
    EXPECT_EQ(s(MessageColumn(QStringLiteral("{\\rtf1\\ansi Line one\\par Line two\\par}"))), "Line one  Line two  ...");
    // Text that is not RTF is accepted too. CR and LF turn into one blank each, and the dots are
    // added even though these four characters were not cut.
    EXPECT_EQ(s(MessageColumn(QStringLiteral("a\r\nb"))), "a  b...");
    EXPECT_EQ(s(ListKey(3)), "m3");
    // Reads back the number that ListKey wrote. Message positions start at 1, so 0 is free to mean
    // that the key names no message, whether the digits are missing or the first letter is wrong.
    EXPECT_EQ(PositionOfKey(QStringLiteral("m12")), 12);
    EXPECT_EQ(PositionOfKey(QStringLiteral("mx")), 0);
    EXPECT_EQ(PositionOfKey(QStringLiteral("k3")), 0);
}

TEST(ScheduleRules, RowShownChecksAndWrittenBack)
{
    // A stored notification with an empty unit shows as days.
    Row r = RowOf(*notification(4, QString(), 2, 1, 0, QString(), QString()));
    // The row holds combo box indexes, which start at 0, while the message stores numbers from 1:
    // the stored when 2 becomes 1 and the stored timeframe 1 becomes 0. A repeat value of 0 leaves
    // the repeat box cleared.
    EXPECT_EQ(s(r.days), "4");
    EXPECT_EQ(r.unit, 1);
    EXPECT_EQ(r.when, 1);
    EXPECT_EQ(r.timeframe, 0);
    EXPECT_FALSE(r.repeat);
    // A repeat value above 0 checks the repeat box, and its empty unit becomes index 1, days, just
    // as an empty schedule unit does.
    r = RowOf(*notification(2, "h", 1, 2, 6, QString(), QString()));
    EXPECT_EQ(r.unit, 0);
    EXPECT_TRUE(r.repeat);
    EXPECT_EQ(r.repeatUnit, 1);
    // Stored values outside 1 and 2 become -1, which a combo box shows as no choice, so CheckRow
    // then asks the user to choose.
    EXPECT_EQ(RowOf(*notification(2, "h", 0, 3, 0, QString(), QString())).when, -1);
    EXPECT_EQ(RowOf(*notification(2, "h", 0, 3, 0, QString(), QString())).timeframe, -1);

    // Only the pair "after" and "deadline", index 1 in both boxes, locks the days. Going back to
    // "before" is enough to unlock them.
    Row locked;
    locked.when = 1;
    locked.timeframe = 1;
    EXPECT_TRUE(DaysLocked(locked));
    locked.when = 0;
    EXPECT_FALSE(DaysLocked(locked));

    // An empty focus means the row must pass; otherwise it names the control that gets the focus
    // with the refusal.
    struct Case {
        const char* name;
        Row row;
        bool repeatShown;
        std::optional<Control> focus;
        const char* text;
        int style;
    };
    // The arguments follow the order of Row's own fields, since Row is filled by position. A
    // change in that order has to be made here as well.
    auto row = [](const char* days, int unit, int when, int tf, bool rep, const char* rv, int ru) {
        return Row{QString::fromLatin1(days), unit, when, tf, rep, QString::fromLatin1(rv), ru};
    };
    // The first row breaks every check at once and must be refused for its days, which shows that
    // they are checked first. The following rows are each valid a little further along: unit,
    // when, timeframe, repeat value, repeat unit. The refusals of the schedule itself carry style
    // 48, those of the repeat part style 0.
    const std::vector<Case> cases = {
        {"days empty before all", row("", -1, -1, -1, true, "", -1), true, Control::Days, "Please specify the number of days.", 48},
        {"days letters", row("x", 1, 0, 0, false, "", -1), true, Control::Days, "Please specify the number of days.", 48},
        {"no unit", row("2", -1, -1, -1, false, "", -1), true, Control::Unit, "Please specify the schedule period.", 48},
        {"no when", row("2", 1, -1, -1, false, "", -1), true, Control::When, "Please specify the before/after value.", 48},
        {"no timeframe", row("2", 1, 0, -1, false, "", -1), true, Control::Timeframe, "Please specify the timeframe.", 48},
        {"repeat not a number", row("2", 1, 0, 0, true, "", 1), true, Control::RepeatValue, "Please specify the repeat schedule.", 0},
        {"repeat without unit", row("2", 1, 0, 0, true, "3", -1), true, Control::RepeatUnit, "Please specify the repeat period.", 0},
        {"repeat hidden is not checked", row("0", 1, 1, 1, true, "", -1), false, std::nullopt, "", 0},
        {"complete", row("2", 1, 0, 0, true, "1", 1), true, std::nullopt, "", 0},
    };
    // Taken by value because CheckRow may change the row it is given, and the table is const.
    for (Case c : cases) {
        const std::optional<Refusal> got = CheckRow(c.row, c.repeatShown);
        // An ASSERT, because the lines below read *c.focus, which must not be done on an empty
        // optional.
        ASSERT_EQ(got.has_value(), c.focus.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->focus, *c.focus) << c.name;
            EXPECT_EQ(s(got->text), c.text) << c.name;
            EXPECT_EQ(got->style, c.style) << c.name;
        }
    }
    // With the repeat part hidden the check passes and also sets the value to "0", so the 7 left
    // in the hidden box is not carried into the message.
    Row hidden = row("0", 1, 1, 1, true, "7", 1);
    ASSERT_FALSE(CheckRow(hidden, false));
    EXPECT_EQ(s(hidden.repeatValue), "0");
    // A cleared repeat box has the same result by way of CheckRow and ApplyRow: the typed 7 ends
    // up as 0 with an empty unit. The indexes 0, 0, 0 for unit, when and timeframe are written as
    // "h", 1 and 1.
    Row unchecked = row("3", 0, 0, 0, false, "7", -1);
    ASSERT_FALSE(CheckRow(unchecked, true));
    VLMessage m;
    ApplyRow(unchecked, m);
    EXPECT_EQ(m.MessageWhen, 1);
    EXPECT_EQ(m.GreaterThanAttemptVal, 3);
    EXPECT_EQ(s(m.GreaterThanAttemptType), "h");
    EXPECT_EQ(m.LessThanAttemptVal, 1);
    EXPECT_EQ(m.GreaterThanScoreVal, 0);
    EXPECT_TRUE(m.GreaterThanScoreType.isEmpty());
}

TEST(ScheduleRules, EligibilityChecksAndFields)
{
    struct Case {
        const char* name;
        Eligibility e;
        std::optional<Box> focus;
        const char* text;
    };
    // Leaves both units and the two extra check boxes at Eligibility's defaults. Cases that need
    // them set them afterwards.
    auto elig = [](bool d, const char* dv, bool f, const char* fv) {
        Eligibility e;
        e.deadline = d;
        e.deadlineValue = QString::fromLatin1(dv);
        e.frequency = f;
        e.frequencyValue = QString::fromLatin1(fv);
        return e;
    };
    // The first row is wrong in both values and must be refused for the deadline, which is checked
    // before the frequency. The value 1e9 is a number, but it exceeds the 16-bit limit of 32767
    // and gets the same message as letters. A value behind a cleared box may hold anything.
    const std::vector<Case> cases = {
        {"deadline letters", elig(true, "x", true, "0"), Box::Deadline, "Deadline value must be numeric."},
        {"deadline 0", elig(true, "0", false, ""), Box::Deadline, "Deadline value must be a positive number."},
        {"deadline negative", elig(true, "-3", false, ""), Box::Deadline, "Deadline value must be a positive number."},
        {"deadline beyond 16 bits", elig(true, "1e9", false, ""), Box::Deadline, "Deadline value must be numeric."},
        {"frequency 0", elig(true, "2", true, "0"), Box::Frequency, "Frequency value must be a positive number."},
        {"frequency empty", elig(false, "x", true, ""), Box::Frequency, "Frequency value must be numeric."},
        {"unchecked boxes are not read", elig(false, "x", false, "y"), std::nullopt, ""},
        {"both fine", elig(true, "1", true, "999"), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto got = CheckEligibility(c.e);
        ASSERT_EQ(got.has_value(), c.focus.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->focus, *c.focus) << c.name;
            EXPECT_EQ(s(got->text), c.text) << c.name;
        }
    }
    VLTest t;
    Eligibility e = elig(true, "12", true, "3");
    // Unit indexes are 0 for hours, 1 for days and 2 for months, stored as "h", "d" and "m".
    e.deadlineUnit = 2;
    e.frequencyUnit = 0;
    e.passException = true;
    ApplyEligibility(e, t);
    EXPECT_TRUE(t.hasDeadline);
    EXPECT_EQ(t.deadlineDays, 12);
    EXPECT_EQ(s(t.deadlineType), "m");
    EXPECT_EQ(t.reEligibilityDays, 3);
    EXPECT_EQ(s(t.reEligibilityType), "h");
    EXPECT_TRUE(t.hasReEligibilityPassException);
    EXPECT_FALSE(t.bCountEligibilityDayAsMidnight);
    // EligibilityOf turns the stored fields back into what the boxes show, so the pair must agree:
    // "m" gives index 2 again and 3 gives the text "3".
    const Eligibility back = EligibilityOf(t);
    EXPECT_EQ(back.deadlineUnit, 2);
    EXPECT_EQ(s(back.frequencyValue), "3");
    // Clearing the deadline box does more than reset the flag: the days go to 0 and the unit to
    // empty, although the box still holds "12". The pass exception set by the first call is gone
    // too.
    ApplyEligibility(elig(false, "12", false, "3"), t);
    EXPECT_FALSE(t.hasDeadline);
    EXPECT_EQ(t.deadlineDays, 0);
    EXPECT_TRUE(t.deadlineType.isEmpty());
    EXPECT_FALSE(t.hasReEligibilityPassException);
    t.deadlineType = QStringLiteral("x");
    t.hasDeadline = true;
    EXPECT_EQ(EligibilityOf(t).deadlineUnit, 2) << "an unknown unit shows as months";
}

// ---- the pages ---------------------------------------------------------------------

class Pages : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp ends only that function, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        TestEligibilityPage::registerPages();
        test.Name = QStringLiteral("Algebra final");
    }

    // Fills the e-mail control so that its checks pass.
    static void fillEmail(DetailPageHost& h, const QString& body = QStringLiteral("Please come"))
    {
        auto* from = h.child<QLineEdit>("txtFrom");
        // keyClicks adds to the text already in the box, so the box is emptied first. Keys reach
        // an enabled box only: on the page for the e-mail before the test, Send Email must be
        // checked before this helper is called.
        from->clear();
        QTest::keyClicks(from, QStringLiteral("office@school.edu"));
        h.child<QListWidget>("lstEmailTo")->item(0)->setCheckState(Qt::Checked);
        h.child<QLineEdit>("txtSubject")->setText(QStringLiteral("Reminder"));
        h.child<ucRTFEditor>("ucEmailBody")->SetTextRTF(rtfOf(body));
    }
    // A snapshot of everything the pages may change.
    static QStringList state(const VLTest& t)
    {
        QStringList out{t.scheduleOptionsText()};
        // The list counts from 1 to UBound inclusive, and UBound is 0 when there are no messages.
        const VLMessageList l = t.GetTestMessages();
        for (int i = 1; i <= l.UBound(); ++i) {
            const VLMessage& m = *l.at(i);
            // Each message adds two entries to the snapshot: nine fields joined in one string,
            // then the repeat unit on its own. A new field that the pages can change must be added
            // here, or the "nothing changed" checks will not notice it.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(m.MessageWhen)
                       .arg(m.MessageType)
                       .arg(m.MessageText, m.options)
                       .arg(m.IsActive)
                       .arg(m.GreaterThanAttemptVal)
                       .arg(m.GreaterThanAttemptType)
                       .arg(m.LessThanAttemptVal)
                       .arg(m.GreaterThanScoreVal)
                << m.GreaterThanScoreType;
        }
        return out;
    }

    // The hosts and windows get the address of this object and write to it on OK, so it has to
    // outlive them. gtest builds a new fixture for each test, so no test sees the messages of
    // another.
    VLTest test;
};

TEST_P(Pages, BeforeTestEmailWithoutMessage)
{
    // Page 12 is the e-mail before the test, 14 a schedule notification and 15 the eligibility
    // page.
    DetailPageHost h(12, &test);
    ASSERT_TRUE(h.page);
    EXPECT_EQ(s(h.windowTitle()), "Send Email");
    auto* send = h.child<QCheckBox>("chkSendEmail");
    EXPECT_FALSE(send->isChecked());
    // While Send Email is cleared the e-mail controls are disabled, the body included. No message
    // exists yet, so the page opens in that state.
    EXPECT_FALSE(h.child<QLineEdit>("txtFrom")->isEnabled());
    EXPECT_FALSE(h.child<ucRTFEditor>("ucEmailBody")->GetRTFControl()->isEnabled());
    // The result box and the schedule part do not belong to this page and stay hidden. The
    // notification page shows the schedule part.
    EXPECT_TRUE(h.child<QCheckBox>("chkIncludeResult")->isHidden());
    EXPECT_TRUE(h.child<QWidget>("fraSchedule")->isHidden());
    send->click();
    EXPECT_TRUE(send->isChecked());
    EXPECT_TRUE(h.child<QLineEdit>("txtFrom")->isEnabled());

    // Checked and incomplete: refused, nothing reaches the test.
    prompts().answer(1, QStringLiteral("Please specify the sender of this Email."));
    // The prompt comes up inside this click, so the answer has to be queued before it. The queued
    // text is the message the page is expected to show.
    h.ok->click();
    EXPECT_FALSE(h.accepted);
    EXPECT_EQ(test.GetTestMessages().UBound(), 0);

    fillEmail(h);
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);
    const VLMessage& m = *test.GetSpecTestMessage(1);
    EXPECT_EQ(m.MessageWhen, 1);
    EXPECT_EQ(m.MessageType, 1);
    EXPECT_EQ(m.MessageOwnerType, 1);
    EXPECT_TRUE(m.IsActive);
    // The sender and subject typed in fillEmail land in fields 2 and 3. The whole string is
    // compared, so a change in the number or order of the fields shows up here.
    EXPECT_EQ(s(m.options), s(QStringList{"Y", "N", "office@school.edu", "Reminder", "", "N", ""}.join(kBar)));
    EXPECT_TRUE(m.MessageText.contains(QStringLiteral("Please come")));

    // Opened again it shows the message and edits the same one.
    DetailPageHost again(12, &test);
    EXPECT_TRUE(again.child<QCheckBox>("chkSendEmail")->isChecked());
    EXPECT_EQ(s(again.child<QLineEdit>("txtFrom")->text()), "office@school.edu");
    again.child<QCheckBox>("chkSendEmail")->click();
    EXPECT_FALSE(again.child<QLineEdit>("txtFrom")->isEnabled());
    again.ok->click();   // a cleared box takes the message as it stands, without checks
    ASSERT_TRUE(again.accepted);
    // The cleared box switches the message off but does not remove it: the count stays 1 and only
    // IsActive changes.
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);
    EXPECT_FALSE(test.GetSpecTestMessage(1)->IsActive);
}

TEST_P(Pages, BeforeTestEmailCancelAndFirstMatch)
{
    // A shown message before the test and two e-mails: the first e-mail is edited.
    auto shown = std::make_shared<VLMessage>();
    shown->MessageOwnerType = 1;
    shown->MessageWhen = 1;
    shown->MessageType = 2;
    shown->MessageText = rtfOf(QStringLiteral("Intro"));
    // Position 0 adds the message at the end. This one becomes number 1 and the two e-mails below
    // become 2 and 3.
    test.UpdateVLMessage(shown, 0);
    for (const char* subject : {"First", "Second"}) {
        auto m = std::make_shared<VLMessage>();
        m->MessageOwnerType = 1;
        m->MessageWhen = 1;
        m->MessageType = 1;
        m->IsActive = true;
        m->MessageText = rtfOf(QString::fromLatin1(subject));
        m->options = QStringList{"Y", "N", "a@b.cc", QString::fromLatin1(subject), "", "N", ""}.join(kBar);
        test.UpdateVLMessage(m, 0);
    }
    // Compared after Cancel, to show that typing in the page alone does not reach the test.
    const QStringList before = state(test);
    {
        DetailPageHost h(12, &test);
        EXPECT_EQ(s(h.child<QLineEdit>("txtSubject")->text()), "First");
        h.child<QLineEdit>("txtSubject")->setText(QStringLiteral("Changed"));
        h.cancel->click();
    }
    EXPECT_EQ(state(test), before);
    DetailPageHost h(12, &test);
    h.child<QLineEdit>("txtSubject")->setText(QStringLiteral("Changed"));
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    // Still three messages, so the page replaced one and did not add another. It edits number 2:
    // number 1 has the same MessageWhen but type 2, and number 3 is a later match that must stay
    // as it is.
    EXPECT_EQ(test.GetTestMessages().UBound(), 3);
    EXPECT_EQ(s(test.GetSpecTestMessage(2)->options.split(kBar).value(3)), "Changed");
    EXPECT_EQ(s(test.GetSpecTestMessage(3)->options.split(kBar).value(3)), "Second");
}

TEST_P(Pages, NotificationPageClickSequences)
{
    // Index 0 opens the page for a new notification; an index from 1 up opens the message at that
    // position. No nested page is opened here, so the script is left empty.
    DetailPageHost h(14, &test, {}, 0);
    ASSERT_TRUE(h.page);
    auto* send = h.child<QCheckBox>("chkSendEmail");
    auto* days = h.child<QLineEdit>("txtDays");
    auto* when = h.child<QComboBox>("cboWhen");
    auto* tf = h.child<QComboBox>("cboTimeframe");
    auto* repeatPart = h.child<QWidget>("fraRepeat");
    auto* repeat = h.child<QCheckBox>("chkRepeat");
    auto* repeatValue = h.child<QLineEdit>("txtRepeat");
    auto* repeatUnit = h.child<QComboBox>("cboRepeatUnit");
    EXPECT_EQ(s(h.windowTitle()), "Send Email");
    EXPECT_FALSE(h.child<QWidget>("fraSchedule")->isHidden());
    // Unlike the e-mail before the test, a new notification starts with Send Email checked. The
    // three combo boxes start without a choice, so the user has to pick each one.
    EXPECT_TRUE(send->isChecked());
    EXPECT_EQ(h.child<QComboBox>("cboUnit")->currentIndex(), -1);
    EXPECT_EQ(when->currentIndex(), -1);
    EXPECT_EQ(tf->currentIndex(), -1);
    // The entries carry the numbers that are stored, one more than their index: the second "when"
    // entry holds 2, the first timeframe entry 1.
    EXPECT_EQ(when->itemData(1).toInt(), 2);
    EXPECT_EQ(tf->itemData(0).toInt(), 1);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool sendChecked, daysEnabled, repeatShown, repeatBoxesEnabled;
        const char* daysText;
    };
    // The steps run on one page, each starting from where the last one ended, so their order
    // matters. The days go from "12" to "123" when the box stops at three characters, then to "0"
    // when "after the deadline" locks them. Unlocking keeps the "0" and does not bring "123" back.
    const std::vector<Step> steps = {
        {"clearing Send Email checks it again", [&] { send->click(); }, true, true, true, false, ""},
        {"type the days", [&] { QTest::keyClicks(days, QStringLiteral("12")); }, true, true, true, false, "12"},
        {"the box takes three characters", [&] { QTest::keyClicks(days, QStringLiteral("345")); }, true, true, true, false, "123"},
        {"repeat every enables its boxes", [&] { repeat->click(); }, true, true, true, true, "123"},
        {"after alone", [&] { when->setCurrentIndex(1); }, true, true, true, true, "123"},
        {"after the deadline", [&] { tf->setCurrentIndex(1); }, true, false, false, true, "0"},
        {"before the deadline", [&] { when->setCurrentIndex(0); }, true, true, true, true, "0"},
        {"after eligibility", [&] { when->setCurrentIndex(1); tf->setCurrentIndex(0); }, true, true, true, true, "0"},
        {"repeat cleared", [&] { repeat->click(); }, true, true, true, false, "0"},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(send->isChecked(), st.sendChecked) << st.name;
        EXPECT_EQ(days->isEnabled(), st.daysEnabled) << st.name;
        // The host is never shown in this test, so isVisible would be false for every control.
        // isHidden tells whether the part itself was hidden. The repeat boxes can therefore count
        // as enabled while the part around them is hidden.
        EXPECT_EQ(!repeatPart->isHidden(), st.repeatShown) << st.name;
        EXPECT_EQ(repeatValue->isEnabled(), st.repeatBoxesEnabled) << st.name;
        EXPECT_EQ(repeatUnit->isEnabled(), st.repeatBoxesEnabled) << st.name;
        EXPECT_EQ(s(days->text()), st.daysText) << st.name;
    }
}

TEST_P(Pages, NotificationPageChecksInOrder)
{
    DetailPageHost h(14, &test, {}, 0);
    h.show();
    // QApplication::focusWidget gives a control only while its window is active, so the focus
    // checks below need the window shown and activated.
    QApplication::setActiveWindow(&h);
    auto* days = h.child<QLineEdit>("txtDays");
    auto* unit = h.child<QComboBox>("cboUnit");
    auto* when = h.child<QComboBox>("cboWhen");
    auto* tf = h.child<QComboBox>("cboTimeframe");
    auto* repeatValue = h.child<QLineEdit>("txtRepeat");
    auto* repeatUnit = h.child<QComboBox>("cboRepeatUnit");
    struct Step {
        std::function<void()> fix;   // done before OK
        const char* message;
        QWidget* focus;
    };
    // Each step mends just what the previous refusal named, so the next OK must stop at the next
    // check. This fixes the order: the e-mail fields first, then days, unit, when, timeframe,
    // repeat value and repeat unit.
    const std::vector<Step> steps = {
        {[] {}, "Please specify the sender of this Email.", h.child<QLineEdit>("txtFrom")},
        {[&] { fillEmail(h); }, "Please specify the number of days.", days},
        {[&] { days->setText(QStringLiteral("2")); }, "Please specify the schedule period.", unit},
        {[&] { unit->setCurrentIndex(1); }, "Please specify the before/after value.", when},
        {[&] { when->setCurrentIndex(0); }, "Please specify the timeframe.", tf},
        {[&] { tf->setCurrentIndex(0); h.child<QCheckBox>("chkRepeat")->click(); }, "Please specify the repeat schedule.", repeatValue},
        {[&] { QTest::keyClicks(repeatValue, QStringLiteral("1")); }, "Please specify the repeat period.", repeatUnit},
    };
    for (const Step& st : steps) {
        st.fix();
        prompts().answer(1, QString::fromLatin1(st.message));
        h.ok->click();
        EXPECT_FALSE(h.accepted) << st.message;
        EXPECT_EQ(QApplication::focusWidget(), st.focus) << st.message;
        // A refused OK must not leave a half-filled message behind, even though the e-mail part is
        // complete from the second step on.
        EXPECT_EQ(test.GetTestMessages().UBound(), 0) << st.message;
    }
    // Nothing left in the queue means that each expected prompt did come up.
    EXPECT_EQ(prompts().pending(), 0);
    repeatUnit->setCurrentIndex(1);
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);
    // 2 days before eligibility, repeated every day.
    const VLMessage& m = *test.GetSpecTestMessage(1);
    EXPECT_EQ(m.MessageType, 4);
    EXPECT_EQ(m.MessageOwnerType, 1);
    EXPECT_EQ(m.MessageWhen, 1);
    EXPECT_EQ(m.GreaterThanAttemptVal, 2);
    EXPECT_EQ(s(m.GreaterThanAttemptType), "d");
    EXPECT_EQ(m.LessThanAttemptVal, 1);
    EXPECT_EQ(m.GreaterThanScoreVal, 1);
    EXPECT_EQ(s(m.GreaterThanScoreType), "d");
    EXPECT_TRUE(m.IsActive);
    EXPECT_EQ(s(WhenText(m)), "2 days before eligibility");
}

TEST_P(Pages, StoredNotificationWithoutUnit)
{
    // Three days after the deadline with an empty unit: a stored value that the page itself would
    // not write, since it locks the days at 0 for this choice.
    test.UpdateVLMessage(notification(3, QString(), 2, 2, 0, QString(), rtfOf(QStringLiteral("Late"))), 0);
    {
        DetailPageHost h(14, &test, {}, 1);
        EXPECT_EQ(s(h.child<QComboBox>("cboUnit")->currentText()), "days");
        EXPECT_EQ(s(h.child<QLineEdit>("txtDays")->text()), "0") << "after the deadline the days are 0";
        EXPECT_FALSE(h.child<QLineEdit>("txtDays")->isEnabled());
        EXPECT_TRUE(h.child<QWidget>("fraRepeat")->isHidden());
        EXPECT_EQ(s(h.child<QLineEdit>("txtSubject")->text()), "Reminder");
        h.cancel->click();
    }
    // Opening the page puts "days" and 0 into its boxes only. The message keeps its empty unit and
    // its 3 until OK.
    EXPECT_TRUE(test.GetSpecTestMessage(1)->GreaterThanAttemptType.isEmpty()) << "Cancel changes nothing";
    EXPECT_EQ(test.GetSpecTestMessage(1)->GreaterThanAttemptVal, 3);
    DetailPageHost h(14, &test, {}, 1);
    // OK without touching anything writes what the boxes show, so the empty unit becomes "d" and
    // the 3 becomes 0. It replaces message 1 and adds none.
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    EXPECT_EQ(s(test.GetSpecTestMessage(1)->GreaterThanAttemptType), "d");
    EXPECT_EQ(test.GetSpecTestMessage(1)->GreaterThanAttemptVal, 0);
    EXPECT_EQ(test.GetTestMessages().UBound(), 1);
}

TEST_P(Pages, EligibilityLoadsAndRefuses)
{
    test.hasDeadline = true;
    test.deadlineDays = 2;
    test.deadlineType = QStringLiteral("d");
    DetailPageHost h(15, &test);
    ASSERT_TRUE(h.page);
    EXPECT_EQ(s(h.windowTitle()), "Eligibility");
    EXPECT_TRUE(h.child<QCheckBox>("chkDeadline")->isChecked());
    EXPECT_EQ(s(h.child<QLineEdit>("txtDeadline")->text()), "2");
    EXPECT_EQ(s(h.child<QComboBox>("cboDeadline")->currentText()), "days");
    EXPECT_TRUE(h.child<QLineEdit>("txtDeadline")->isEnabled());
    EXPECT_FALSE(h.child<QCheckBox>("chkFrequency")->isChecked());
    EXPECT_EQ(s(h.child<QComboBox>("cboFrequency")->currentText()), "hours");
    // The pass exception and midnight boxes belong to the frequency, so they are enabled and
    // disabled together with its value and unit.
    for (const char* name : {"txtFrequency", "cboFrequency", "chkPassException", "chkMidnight"})
        EXPECT_FALSE(h.child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(s(h.child<QCheckBox>("chkPassException")->text()), "Except when Test has been passed.");
    EXPECT_TRUE(h.child<QLabel>("lblEligibility")->text().startsWith(QStringLiteral("Eligibility begins with enrollment at a Test level")));
    EXPECT_FALSE(h.child<QLabel>("lblFrequency")->text().contains(u'['));

    h.child<QCheckBox>("chkFrequency")->click();
    for (const char* name : {"txtFrequency", "cboFrequency", "chkPassException", "chkMidnight"})
        EXPECT_TRUE(h.child<QWidget>(name)->isEnabled()) << name;
    h.show();
    QApplication::setActiveWindow(&h);
    QTest::keyClicks(h.child<QLineEdit>("txtFrequency"), QStringLiteral("0"));
    prompts().answer(1, QStringLiteral("Frequency value must be a positive number."));
    h.ok->click();
    EXPECT_FALSE(h.accepted);
    EXPECT_EQ(QApplication::focusWidget(), h.child<QLineEdit>("txtFrequency"));
    EXPECT_EQ(prompts().shown().last().style, 64);
    // Both values are wrong now, as the frequency still holds 0. The deadline is checked first, so
    // its message is the one to expect.
    h.child<QLineEdit>("txtDeadline")->setText(QStringLiteral("x"));
    prompts().answer(1, QStringLiteral("Deadline value must be numeric."));
    h.ok->click();
    EXPECT_FALSE(h.accepted);
    EXPECT_FALSE(test.hasReEligibility) << "a refused page changes nothing";
    EXPECT_EQ(test.deadlineDays, 2);

    h.child<QLineEdit>("txtDeadline")->setText(QStringLiteral("5"));
    h.child<QComboBox>("cboDeadline")->setCurrentIndex(2);
    h.child<QLineEdit>("txtFrequency")->setText(QStringLiteral("7"));
    h.child<QCheckBox>("chkMidnight")->click();
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    EXPECT_EQ(test.deadlineDays, 5);
    EXPECT_EQ(s(test.deadlineType), "m");
    EXPECT_TRUE(test.hasReEligibility);
    EXPECT_EQ(test.reEligibilityDays, 7);
    // The frequency unit was never touched and still stands on its first entry, hours, while the
    // deadline's index 2 was stored as "m".
    EXPECT_EQ(s(test.reEligibilityType), "h");
    EXPECT_TRUE(test.bCountEligibilityDayAsMidnight);
    EXPECT_FALSE(test.hasReEligibilityPassException);
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(Pages, NotificationsAddEditDeleteOnlyOnOK)
{
    const QString longText = QStringLiteral("The test window closes at the end of this week for everyone");
    // The three messages take positions 1 to 3. Number 2 has no text and gets no row, so the
    // second row of the list stands for message 3.
    test.UpdateVLMessage(notification(5, "d", 1, 2, 0, QString(), rtfOf(longText)), 0);
    test.UpdateVLMessage(notification(1, "h", 2, 1, 0, QString(), QString()), 0);   // emptied: not listed
    test.UpdateVLMessage(notification(2, "d", 1, 1, 1, "d", rtfOf(QStringLiteral("Soon"))), 0);
    const QStringList before = state(test);

    // The nested page: a new notification 3 hours after eligibility.
    auto addOne = [](DetailPageHost& n) {
        EXPECT_EQ(s(n.windowTitle()), "Send Email");
        fillEmail(n, QStringLiteral("Added one"));
        n.child<QLineEdit>("txtDays")->setText(QStringLiteral("3"));
        n.child<QComboBox>("cboUnit")->setCurrentIndex(0);
        n.child<QComboBox>("cboWhen")->setCurrentIndex(1);
        n.child<QComboBox>("cboTimeframe")->setCurrentIndex(0);
        n.ok->click();
        EXPECT_TRUE(n.accepted);
    };
    auto editOne = [](DetailPageHost& n) {
        EXPECT_EQ(s(n.child<QLineEdit>("txtDays")->text()), "2");
        EXPECT_TRUE(n.child<QCheckBox>("chkRepeat")->isChecked());
        n.child<QLineEdit>("txtDays")->setText(QStringLiteral("4"));
        n.ok->click();
        EXPECT_TRUE(n.accepted);
    };
    // The host calls the script for each nested notification page. It is captured by reference, so
    // assigning another function changes what happens at the next Add or Edit.
    std::function<void(DetailPageHost&)> script = addOne;
    {
        DetailPageHost h(15, &test, [&](DetailPageHost& n) { script(n); });
        auto* list = h.child<platform::ui::ListView>("lvNotifications");
        ASSERT_EQ(list->Items().Count(), 2);
        // The key holds the position in the message list and not the row number, hence m1 and m3
        // for rows 1 and 2. Edit and Delete depend on this to reach the right message.
        EXPECT_EQ(s(list->Items().Item(1)->Key()), "m1");
        EXPECT_EQ(s(list->Items().Item(1)->Text()), "5 days before deadline");
        EXPECT_EQ(s(list->Items().Item(1)->SubItems(1)), s(longText.left(30) + QStringLiteral("...")));
        EXPECT_EQ(s(list->Items().Item(2)->Key()), "m3");

        // Without a selected row, both Edit and Delete refuse with this message. One answer is
        // queued for each click.
        prompts().answer(1, QStringLiteral("Please select an entry first."));
        h.child<QPushButton>("cmdEdit")->click();
        prompts().answer(1, QStringLiteral("Please select an entry first."));
        h.child<QPushButton>("cmdDelete")->click();

        h.child<QPushButton>("cmdAdd")->click();
        ASSERT_EQ(list->Items().Count(), 3);
        // The new key is m4 although the list has only three rows, because the emptied message
        // still holds position 2.
        EXPECT_EQ(s(list->Items().Item(3)->Key()), "m4");
        EXPECT_EQ(s(list->Items().Item(3)->Text()), "3 hours after eligibility");
        EXPECT_EQ(state(test), before) << "the nested page's OK alone leaves the test as it was";

        script = editOne;
        // Row 2 is message 3, "2 days before eligibility". The edit script expects the 2 in the
        // box and changes it to 4.
        list->setSelectedItem(list->Items().Item(2));
        h.child<QPushButton>("cmdEdit")->click();
        EXPECT_EQ(s(list->Items().Item(2)->Text()), "4 days before eligibility");

        list->setSelectedItem(list->Items().Item(1));
        // Answering No keeps the row and its selection, so the second click on Delete asks about
        // the same entry again.
        prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete this entry?"));
        h.child<QPushButton>("cmdDelete")->click();
        EXPECT_EQ(list->Items().Count(), 3);
        prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete this entry?"));
        h.child<QPushButton>("cmdDelete")->click();
        EXPECT_EQ(list->Items().Count(), 2);
        EXPECT_EQ(prompts().shown().last().style, vb::vbQuestion | vb::vbYesNoCancel);
        h.cancel->click();
    }
    EXPECT_EQ(state(test), before) << "Cancel drops the added, edited and deleted notifications";
    EXPECT_EQ(prompts().pending(), 0);

    // The same work once more, this time ended with OK: one notification added and the first one
    // deleted.
    script = addOne;
    DetailPageHost h(15, &test, [&](DetailPageHost& n) { script(n); });
    auto* list = h.child<platform::ui::ListView>("lvNotifications");
    h.child<QPushButton>("cmdAdd")->click();
    list->setSelectedItem(list->Items().Item(1));
    prompts().answer(vb::vbYes);
    h.child<QPushButton>("cmdDelete")->click();
    h.ok->click();
    ASSERT_TRUE(h.accepted);
    const VLMessageList l = test.GetTestMessages();
    // A deleted notification keeps its place with an empty text, so the positions behind the other
    // keys do not shift. The three first messages and the added one make 4.
    ASSERT_EQ(l.UBound(), 4);
    EXPECT_TRUE(l.at(1)->MessageText.isEmpty()) << "deleted: stored no more";
    EXPECT_EQ(l.at(4)->GreaterThanAttemptVal, 3);
    EXPECT_EQ(s(l.at(4)->GreaterThanAttemptType), "h");

    // Stored, the deleted and the emptied notifications leave no row.
    test.CommitToDB(vldb());
    // Of the four messages, 1 was deleted and 2 was empty from the start, which leaves rows for 3
    // and 4.
    EXPECT_EQ(vldb().Count(QStringLiteral("message"), QStringLiteral("msg_type = 4 and owner_id = %1").arg(test.ID)), 2);
    VLTest loaded;
    loaded.InitFromDB(vldb(), test.ID);
    QStringList whens;
    const VLMessageList stored = loaded.GetTestMessages();
    for (int i = 1; i <= stored.UBound(); ++i)
        whens << WhenText(*stored.at(i));
    // Sorted so that the check does not depend on the order in which the messages are loaded.
    whens.sort();
    EXPECT_EQ(whens, QStringList({"2 days before eligibility", "3 hours after eligibility"}));
}

// Each page confirmed without a change leaves the test as it was, before and after
// the test went through the database.
TEST_P(Pages, ConfirmedWithoutChangesRoundTrip)
{
    // The messages are written once through the pages, so their texts are the box's own.
    {
        DetailPageHost h(12, &test);
        // Send Email has to be checked before fillEmail, since typing into the disabled sender box
        // would have no effect.
        h.child<QCheckBox>("chkSendEmail")->click();
        fillEmail(h, QStringLiteral("Welcome to [TESTNAME]"));
        h.child<QLineEdit>("txtOtherEmail")->setText(QStringLiteral("dean@school.edu, office@school.edu"));
        h.ok->click();
        ASSERT_TRUE(h.accepted);
    }
    // Adds one notification through the eligibility page and sets the deadline and frequency on
    // the way. The arguments unit, when and tf are combo box indexes.
    auto add = [&](const char* days, int unit, int when, int tf, const char* repeat) {
        DetailPageHost h(15, &test, [&](DetailPageHost& n) {
            fillEmail(n, QStringLiteral("Reminder %1").arg(QLatin1String(days)));
            n.child<QLineEdit>("txtDays")->setText(QString::fromLatin1(days));
            n.child<QComboBox>("cboUnit")->setCurrentIndex(unit);
            n.child<QComboBox>("cboWhen")->setCurrentIndex(when);
            n.child<QComboBox>("cboTimeframe")->setCurrentIndex(tf);
            if (*repeat) {
                n.child<QCheckBox>("chkRepeat")->click();
                n.child<QLineEdit>("txtRepeat")->setText(QString::fromLatin1(repeat));
                n.child<QComboBox>("cboRepeatUnit")->setCurrentIndex(0);
            }
            n.ok->click();
        });
        // setChecked and not click: this runs twice, and a click in the second run would clear the
        // box that the first run had stored as checked.
        h.child<QCheckBox>("chkDeadline")->setChecked(true);
        h.child<QLineEdit>("txtDeadline")->setText(QStringLiteral("10"));
        h.child<QComboBox>("cboDeadline")->setCurrentIndex(1);
        h.child<QCheckBox>("chkFrequency")->setChecked(true);
        h.child<QLineEdit>("txtFrequency")->setText(QStringLiteral("2"));
        h.child<QComboBox>("cboFrequency")->setCurrentIndex(2);
        h.child<QCheckBox>("chkPassException")->setChecked(true);
        h.child<QPushButton>("cmdAdd")->click();
        h.ok->click();
        ASSERT_TRUE(h.accepted);
    };
    // The first is 3 days before eligibility, repeated every 12 hours; the second is 0 days after
    // the deadline, where the repeat part is hidden. With the e-mail before the test at position
    // 1, they take positions 2 and 3.
    add("3", 1, 0, 0, "12");
    add("0", 1, 1, 1, "");
    ASSERT_EQ(test.GetTestMessages().UBound(), 3);

    auto confirmAll = [&](const char* when) {
        const QStringList before = state(test);
        for (int16_t page : {int16_t(12), int16_t(15)}) {
            // The script presses OK in each nested page at once, so Edit writes the notification
            // back just as its boxes show it.
            DetailPageHost h(page, &test, [](DetailPageHost& n) { n.ok->click(); });
            if (page == 15) {
                auto* list = h.child<platform::ui::ListView>("lvNotifications");
                // The e-mail before the test is in the same message list but is no notification,
                // so only two of the three messages have rows.
                ASSERT_EQ(list->Items().Count(), 2) << when;
                for (int i = 1; i <= 2; ++i) {
                    list->setSelectedItem(list->Items().Item(i));
                    h.child<QPushButton>("cmdEdit")->click();
                }
            }
            h.ok->click();
            EXPECT_TRUE(h.accepted) << when << " page " << page;
        }
        // The same two notifications again, this time opened directly on the test by position and
        // not through the eligibility page's list.
        for (int16_t index : {int16_t(2), int16_t(3)}) {
            DetailPageHost h(14, &test, {}, index);
            h.ok->click();
            EXPECT_TRUE(h.accepted) << when << " notification " << index;
        }
        EXPECT_EQ(state(test), before) << when;
    };
    confirmAll("in memory");
    test.CommitToDB(vldb());
    VLTest loaded;
    loaded.InitFromDB(vldb(), test.ID);
    // confirmAll works on the fixture's own test, so the loaded one has to take its place. Going
    // through Clone puts the copy under the same checks.
    test = std::move(*loaded.Clone());
    ASSERT_EQ(test.GetTestMessages().UBound(), 3);
    EXPECT_TRUE(test.hasDeadline);
    EXPECT_EQ(s(test.reEligibilityType), "m");
    confirmAll("loaded from the database");
}

TEST_P(Pages, SurveyWords)
{
    // Set before the host is built, so that the page finds it when it fills its labels.
    test.TestType = 1;
    DetailPageHost h(15, &test);
    EXPECT_EQ(s(h.child<QCheckBox>("chkPassException")->text()), "Except when Survey has been passed.");
    EXPECT_TRUE(h.child<QLabel>("lblDeadline")->text().contains(QStringLiteral("during which a Survey can be taken")));
}

// In the program's detail window: Add opens the notification page in a second window
// over it, and the test takes the notification only on the eligibility page's OK.
TEST_P(Pages, InTheProgramsDetailWindow)
{
    frmTestPropertiesDetail d;
    ASSERT_TRUE(d.Prepare_Form(15, &test, false));
    d.show();
    bool driven = false;
    // The click on Add does not return until the second window closes. The timer keeps firing in
    // that window's event loop, and its handler fills the controls and presses OK from there.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The first ticks may come before the second window is up, and the outer window must not
        // be taken for it. Such ticks return and the next one tries again.
        auto* nested = qobject_cast<frmTestPropertiesDetail*>(QApplication::activeModalWidget());
        if (!nested || nested == &d || driven || !nested->isVisible())
            return;
        // Set before the window is touched, so that another tick during the work below does not
        // fill it a second time.
        driven = true;
        EXPECT_EQ(s(nested->windowTitle()), "Send Email");
        EXPECT_FALSE(nested->findChild<QWidget*>(QStringLiteral("fraSchedule"))->isHidden());
        nested->findChild<QLineEdit*>(QStringLiteral("txtFrom"))->setText(QStringLiteral("office@school.edu"));
        nested->findChild<QListWidget*>(QStringLiteral("lstEmailTo"))->item(0)->setCheckState(Qt::Checked);
        nested->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->setText(QStringLiteral("Soon"));
        nested->findChild<ucRTFEditor*>(QStringLiteral("ucEmailBody"))->SetTextRTF(rtfOf(QStringLiteral("Take it")));
        nested->findChild<QLineEdit*>(QStringLiteral("txtDays"))->setText(QStringLiteral("1"));
        // Index 1 in the unit box is days, index 0 in the next is before and index 1 in the last
        // is the deadline, which gives the list text "1 days before deadline" and a stored
        // timeframe of 2.
        nested->findChild<QComboBox*>(QStringLiteral("cboUnit"))->setCurrentIndex(1);
        nested->findChild<QComboBox*>(QStringLiteral("cboWhen"))->setCurrentIndex(0);
        nested->findChild<QComboBox*>(QStringLiteral("cboTimeframe"))->setCurrentIndex(1);
        nested->cmdOK()->click();
    });
    poll.start(20);
    // The timer must already be running here, as this line blocks until the handler has closed the
    // second window.
    d.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
    poll.stop();
    // If the handler never found its window, the checks on the list below would say nothing
    // useful.
    ASSERT_TRUE(driven);
    auto* list = d.findChild<platform::ui::ListView*>(QStringLiteral("lvNotifications"));
    ASSERT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(s(list->Items().Item(1)->Text()), "1 days before deadline");
    // The row is already in the list, but the test gets the message only from the outer window's
    // OK.
    EXPECT_EQ(test.GetTestMessages().UBound(), 0);
    d.cmdOK()->click();
    ASSERT_EQ(test.GetTestMessages().UBound(), 1);
    EXPECT_EQ(test.GetSpecTestMessage(1)->MessageType, 4);
    EXPECT_EQ(test.GetSpecTestMessage(1)->LessThanAttemptVal, 2);
}

// A picture of the eligibility page when VTS_SHOT_DIR names a folder.
TEST_P(Pages, Screenshot)
{
    const QString dir = vts::test::env("VTS_SHOT_DIR");
    // The tests run once for each database engine. Limiting this one to SQLite keeps the runs from
    // writing the same picture files over each other.
    if (dir.isEmpty() || GetParam() != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "VTS_SHOT_DIR not set";
    test.hasDeadline = true;
    test.deadlineDays = 14;
    test.deadlineType = QStringLiteral("d");
    test.hasReEligibility = true;
    test.reEligibilityDays = 6;
    test.reEligibilityType = QStringLiteral("m");
    test.hasReEligibilityPassException = true;
    test.UpdateVLMessage(notification(2, "d", 1, 1, 1, "d", rtfOf(QStringLiteral("Your [TESTNAME] opens soon: please plan to take it."))), 0);
    test.UpdateVLMessage(notification(5, "d", 1, 2, 0, QString(), rtfOf(QStringLiteral("Only five days are left to take [TESTNAME]."))), 0);
    // Zero days after the deadline is the combination in which the days are locked, so the three
    // rows show a repeated, a plain and a locked schedule.
    test.UpdateVLMessage(notification(0, "d", 2, 2, 0, QString(), rtfOf(QStringLiteral("The deadline has passed."))), 0);
    // In the program's detail window.
    frmTestPropertiesDetail h;
    ASSERT_TRUE(h.Prepare_Form(15, &test, false));
    h.show();
    // Selects "5 days before deadline", so that the picture also shows a selected row.
    h.findChild<platform::ui::ListView*>(QStringLiteral("lvNotifications"))
        ->setSelectedItem(h.findChild<platform::ui::ListView*>(QStringLiteral("lvNotifications"))->Items().Item(2));
    // Lets Qt deal with the pending layout and paint events before the window is grabbed.
    QApplication::processEvents();
    EXPECT_EQ(s(h.windowTitle()), "Eligibility");
    h.grab().save(dir + QStringLiteral("/test_detail_eligibility.png"));
    // The notification page it opens.
    DetailPageHost n(14, &test, {}, 1);
    n.show();
    QApplication::processEvents();
    n.grab().save(dir + QStringLiteral("/test_detail_notification.png"));

}

// Runs each TEST_P above once for each engine the macro lists. The ScheduleRules tests are plain
// TESTs without a database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, Pages, VTS_ALL_DB_ENGINES);

} // namespace
