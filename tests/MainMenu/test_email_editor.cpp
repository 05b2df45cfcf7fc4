// The e-mail message editor: its options text both ways, its recipient items from
// the institution's custom fields, and its six checks in order.
#include "MainMenu/EmailEditorRules.h"
#include "MainMenu/ScoreMessageRules.h"
#include "MainMenu/ui/ucEmailEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "common/VLTest.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLMessage.h"
#include "platform/ui/RichTextBox.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace EmailEditorRules;
using vts::test::prompts;

namespace {

// Comparing std::string instead of QString lets gtest print both sides as readable text and
// compare with plain char literals; toStdString gives UTF-8.
std::string s(const QString& q) { return q.toStdString(); }
// The separator between option parts is U+00A6, the broken bar, not the ASCII pipe. It is built
// from its code point so that it doesn't depend on the encoding of the source.
const QString kBar = QString(QChar(0x00A6));
// Empty parts keep their place: bar({"N", "", "Y"}) still has three parts, which matters because
// the options are read by position.
QString bar(const QStringList& parts) { return parts.join(kBar); }

// Taker, instructors and the custom fields 2, 3 and 7.
Fields sample()
{
    Fields f;
    // The names are zero-based but field numbers start at 1, so "Mentor" at position 6 becomes
    // field 7. The tests rely on the resulting indexes: 0 taker, 1 instructors, 2 field 2, 3 field
    // 3, 4 field 7.
    f.recipients = RecipientItems(QStringLiteral("Student"), QStringLiteral("Instructors"),
                                  {QVariant(), QStringLiteral("Dept"), QStringLiteral("Manager"), QString(), QVariant(),
                                   QVariant(), QStringLiteral("Mentor")});
    return f;
}

// Null and empty names both yield no item, and the gaps must not shift the numbers: "Manager" is
// the fourth item yet keeps field 7. Taker and instructors come first and carry field 0, which
// marks them as not being custom fields.
TEST(EmailRules, RecipientItemsSkipUnnamedFields)
{
    const QList<Recipient> items =
        RecipientItems(QStringLiteral("Student"), QStringLiteral("Instructors"),
                       {QVariant(), QStringLiteral("Badge"), QVariant(), QString(), QVariant(), QVariant(),
                        QStringLiteral("Manager"), QVariant(), QVariant(), QVariant()});
    // Asserted, not expected, because the lines below index up to items[3].
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(s(items[0].text), "Student");
    EXPECT_EQ(s(items[1].text), "Instructors");
    EXPECT_EQ(items[0].field, 0);
    EXPECT_EQ(items[1].field, 0);
    EXPECT_EQ(s(items[2].text), "Badge");
    EXPECT_EQ(items[2].field, 2);
    EXPECT_EQ(s(items[3].text), "Manager");
    EXPECT_EQ(items[3].field, 7);
}

// Each row is compiled and compared with a literal text, parsed into fresh fields, then compiled
// again. The literal pins the stored format; a round trip alone would also pass if both directions
// changed together.
TEST(EmailRules, CompileAndParseRoundTrips)
{
    // The expected text has seven parts by position: 0 taker, 1 include results, 2 sender, 3
    // subject, 4 other addresses, 5 instructors, 6 the checked field numbers joined by commas.
    // Instructors thus sit far from the taker, although the two are neighbours in the list.
    struct Case {
        const char* name;
        bool taker, instructors, include;
        std::vector<int> fields;   // checked custom fields
        const char* from;
        const char* subject;
        const char* others;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"taker, field 3, results", true, false, true, {3}, "S", "T", "", bar({"Y", "Y", "S", "T", "", "N", "3"})},
        {"nothing checked", false, false, false, {}, "a@b.cc", "Hi", "x@y.org", bar({"N", "N", "a@b.cc", "Hi", "x@y.org", "N", ""})},
        {"instructors and two fields", false, true, false, {2, 7}, "", "", "", bar({"N", "N", "", "", "", "Y", "2,7"})},
        {"all", true, true, true, {2, 3, 7}, "f@g.hh", "Sub, with comma", "p@q.rr, s@t.uu",
         bar({"Y", "Y", "f@g.hh", "Sub, with comma", "p@q.rr, s@t.uu", "Y", "2,3,7"})},
    };
    for (const Case& c : cases) {
        Fields f = sample();
        f.recipients[0].checked = c.taker;
        f.recipients[1].checked = c.instructors;
        // Items are matched by field number, not by index: {2, 7} checks items 2 and 4. The test
        // for r.field > 0 keeps taker and instructors, both field 0, out of this loop.
        for (Recipient& r : f.recipients)
            if (std::find(c.fields.begin(), c.fields.end(), r.field) != c.fields.end() && r.field > 0)
                r.checked = true;
        f.includeResult = c.include;
        f.from = QString::fromUtf8(c.from);
        f.subject = QString::fromUtf8(c.subject);
        f.others = QString::fromUtf8(c.others);
        const QString text = CompileEmailOptions(f);
        EXPECT_EQ(s(text), s(c.expected)) << c.name;

        // Parsing starts from a fresh sample with nothing checked, so each check mark found
        // afterwards must have come from the text.
        Fields back = sample();
        PrepareOptions(back, text);
        for (int i = 0; i < f.recipients.size(); ++i)
            EXPECT_EQ(back.recipients[i].checked, f.recipients[i].checked) << c.name << " item " << i;
        EXPECT_EQ(back.includeResult, f.includeResult) << c.name;
        EXPECT_EQ(s(back.from), s(f.from)) << c.name;
        EXPECT_EQ(s(back.subject), s(f.subject)) << c.name;
        EXPECT_EQ(s(back.others), s(f.others)) << c.name;
        EXPECT_EQ(s(CompileEmailOptions(back)), s(text)) << c.name;

        // The message record reads the same text part by part.
        VLMessage m;
        m.parseOptions(text);
        EXPECT_EQ(m.studentEmail, c.taker) << c.name;
        EXPECT_EQ(m.includeResult, c.include) << c.name;
        EXPECT_EQ(m.instructorEmail, c.instructors) << c.name;
        EXPECT_EQ(s(m.from), c.from) << c.name;
        EXPECT_EQ(s(m.toaddrs), c.others) << c.name;
    }
}

// A missing part is not treated alike for all fields. Results, sender, subject and other addresses
// are reset, while instructors and custom fields keep their earlier state. With "N" alone, results
// goes from on to off but instructors stays checked.
TEST(EmailRules, ShortOptionTextsKeepTheOtherItems)
{
    struct Case {
        const char* name;
        QString options;
        bool taker, include, instructors;
        const char* from;
    };
    // Before: taker unchecked, instructors checked, field 7 checked, results on, boxes filled.
    const std::vector<Case> cases = {
        {"empty text", QString(), false, false, true, ""},
        {"two parts", bar({"Y", "Y"}), true, true, true, ""},
        {"one part N", QStringLiteral("N"), false, false, true, ""},
        {"three parts", bar({"Y", "N", "me@x.org"}), true, false, true, "me@x.org"},
        {"six parts", bar({"N", "Y", "a@b.cc", "S", "", "N"}), false, true, false, "a@b.cc"},
    };
    for (const Case& c : cases) {
        Fields f = sample();
        f.recipients[1].checked = true;
        f.recipients[4].checked = true;
        f.includeResult = true;
        // A non-empty value in all three boxes shows whether a missing part really clears the box
        // or just leaves it untouched.
        f.from = f.subject = f.others = QStringLiteral("old");
        // An empty text splits into one empty part, which is not "Y", so the taker is unchecked as
        // well. The six-part row does reach part 5, and its "N" unchecks instructors; it has no
        // part 6, so field 7 stays checked.
        PrepareOptions(f, c.options);
        EXPECT_EQ(f.recipients[0].checked, c.taker) << c.name;
        EXPECT_EQ(f.includeResult, c.include) << c.name;
        EXPECT_EQ(f.recipients[1].checked, c.instructors) << c.name;
        EXPECT_TRUE(f.recipients[4].checked) << c.name << ": field 7 is never cleared";
        EXPECT_EQ(s(f.from), c.from) << c.name;
        // Subject is part 3 and the other addresses part 4, so with fewer than four parts both are
        // missing. The six-part row carries its own subject "S" and is left out here.
        if (c.options.split(kBar).size() < 4) {
            EXPECT_TRUE(f.subject.isEmpty()) << c.name;
            EXPECT_TRUE(f.others.isEmpty()) << c.name;
        }
    }
    // A field number that no item carries checks nothing.
    Fields f = sample();
    // The sample has no field 5 and "x" is no number; both are passed over without ending the
    // parse, so the 3 after them still checks item 3.
    PrepareOptions(f, bar({"N", "N", "", "", "", "N", "5,x,3"}));
    EXPECT_FALSE(f.recipients[2].checked);
    EXPECT_TRUE(f.recipients[3].checked);
    EXPECT_FALSE(f.recipients[4].checked);
}

// The order is sender present, sender well formed, any recipient, other addresses well formed,
// subject, body. Most refused rows leave later fields wrong too, so a changed order would return a
// different focus or text.
TEST(EmailRules, SixChecksInOrder)
{
    // An empty focus means that the message passes. In these rows style 48 goes with a missing
    // value and style 0 with a malformed address.
    struct Case {
        const char* name;
        const char* from;
        bool taker;
        const char* others;
        const char* subject;
        const char* body;
        std::optional<Focus> focus;
        const char* text;
        int style;
    };
    // Compared character by character, including the two blanks after the first sentence. A bad
    // sender gets only the first sentence, since it is a single address.
    const char* kOther = "Please enter a valid email address.  Separate multiple email addresses by using a comma.";
    const std::vector<Case> cases = {
        {"all wrong: the sender first", "", false, "bad", "", "", Focus::Sender, "Please specify the sender of this Email.", 48},
        {"blank sender", "   ", true, "", "S", "B", Focus::Sender, "Please specify the sender of this Email.", 48},
        {"bad sender before recipients", "no-at-sign", false, "", "", "", Focus::Sender, "Please enter a valid email address.", 0},
        {"sender with blanks around is trimmed", "  a@b.cc  ", true, "", "S", "B", std::nullopt, "", 0},
        {"no recipients", "a@b.cc", false, "", "", "", Focus::Recipients, "Please specify the recipient(s) of this Email.", 48},
        {"bad other address", "a@b.cc", true, "x@y.org, nope", "", "", Focus::Others, kOther, 0},
        {"others alone are recipients", "a@b.cc", false, "x@y.org", "", "", Focus::Subject,
         "Please specify the subject of the email.", 48},
        {"trailing comma passes", "a@b.cc", false, "x@y.org,", "S", "", Focus::Body,
         "Please specify the message to display in the Email body.", 48},
        {"complete", "a@b.cc", true, "", "S", "Body", std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        Fields f = sample();
        f.from = QString::fromUtf8(c.from);
        f.recipients[0].checked = c.taker;
        f.others = QString::fromUtf8(c.others);
        f.subject = QString::fromUtf8(c.subject);
        f.bodyText = QString::fromUtf8(c.body);
        const std::optional<Refusal> r = ValidateEmailInfo(f);
        // Both optionals must agree before either is dereferenced below; rows that pass have
        // nothing more to compare.
        ASSERT_EQ(r.has_value(), c.focus.has_value()) << c.name;
        if (!r)
            continue;
        EXPECT_EQ(r->focus, *c.focus) << c.name;
        EXPECT_EQ(s(r->text), c.text) << c.name;
        EXPECT_EQ(r->style, c.style) << c.name;
    }
    // A custom field alone is a recipient too.
    Fields f = sample();
    // Taker, instructors and other addresses all stay empty, so only the checked item 3 can
    // satisfy the recipient check.
    f.from = QStringLiteral("a@b.cc");
    f.recipients[3].checked = true;
    f.subject = QStringLiteral("S");
    f.bodyText = QStringLiteral("B");
    EXPECT_FALSE(ValidateEmailInfo(f).has_value());
}

// ---- the control on the three engines ----------------------------------------------

class EmailEditor : public vts::test::TreeDbTest {
protected:
    // The base fixture goes first because exec needs its database. If it skips or fails, ed stays
    // null; gtest then leaves out the test body but still calls TearDown, where resetting a null
    // pointer does nothing.
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Field 5 gets an empty string, so the list is also tested against a stored blank name.
        // The tests below count on exactly fields 2 and 7 being named.
        exec(QStringLiteral("update admin set user_custom_2 = 'Badge', user_custom_7 = 'Manager', user_custom_5 = ''"));
        ed = std::make_unique<ucEmailEditor>();
    }
    void TearDown() override
    {
        // The control is destroyed while the base fixture is still set up, the reverse of the
        // order in SetUp.
        ed.reset();
        TreeDbTest::TearDown();
    }
    // The child widgets are looked up by object name, so renaming one in the control makes these
    // helpers return null.
    QListWidget* list() { return ed->findChild<QListWidget*>(QStringLiteral("lstEmailTo")); }
    QLineEdit* edit(const char* name) { return ed->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QCheckBox* include() { return ed->findChild<QCheckBox*>(QStringLiteral("chkIncludeResult")); }
    std::unique_ptr<ucEmailEditor> ed;
};

// The list must follow the admin row each time the view is prepared: taker and instructors under
// the institution's own terms, then the named custom fields, with the field number in
// Qt::UserRole.
TEST_P(EmailEditor, ListFromTheInstitutionsCustomFields)
{
    ed->PrepareEmailView(2, 0);
    QListWidget* l = list();
    ASSERT_TRUE(l);
    ASSERT_EQ(l->count(), 4);
    EXPECT_EQ(s(l->item(0)->text()), s(vldb().TakerReferenceSingular()));
    EXPECT_EQ(s(l->item(1)->text()), s(vldb().InstructorReferencePlural()));
    EXPECT_EQ(s(l->item(2)->text()), "Badge");
    EXPECT_EQ(l->item(2)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(s(l->item(3)->text()), "Manager");
    EXPECT_EQ(l->item(3)->data(Qt::UserRole).toInt(), 7);
    for (int i = 0; i < l->count(); ++i) {
        EXPECT_TRUE(l->item(i)->flags() & Qt::ItemIsUserCheckable) << i;
        EXPECT_EQ(l->item(i)->checkState(), Qt::Unchecked) << i;
    }
    // isHidden reports an explicit hide. The editor is never shown in this test, so isVisible
    // would be false in either case.
    EXPECT_FALSE(include()->isHidden());
    // Before the test the results box is hidden, yet its state still goes into part 1.
    ed->PrepareEmailView(1, 0);
    EXPECT_TRUE(include()->isHidden());
    include()->setChecked(true);
    // Parts count from zero, so value(1) is the results flag; it gives an empty string if the part
    // is missing.
    EXPECT_EQ(s(ed->CompileEmailOptions().split(kBar).value(1)), "Y");
    // Preparing again refills the list from the database.
    exec(QStringLiteral("update admin set user_custom_1 = 'Employee No'"));
    // Five items, not nine, shows that the old list is dropped before refilling. Field 1 lands at
    // index 2, ahead of "Badge", because custom fields are listed by number.
    ed->PrepareEmailView(1, 0);
    ASSERT_EQ(list()->count(), 5);
    EXPECT_EQ(list()->item(2)->data(Qt::UserRole).toInt(), 1);
}

TEST_P(EmailEditor, MessageShownAndCompiledBack)
{
    // The view has to be prepared before the message: it creates the items that the options then
    // check.
    ed->PrepareEmailView(2, 0);
    VLMessage m;
    m.options = bar({"Y", "Y", "from@x.org", "Results", "a@b.cc", "N", "7"});
    m.MessageText = QStringLiteral("{\\rtf1\\ansi Hello [FN]\\par}");
    ed->PrepareMessage(m);
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list()->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list()->item(3)->checkState(), Qt::Checked);
    EXPECT_TRUE(include()->isChecked());
    EXPECT_EQ(s(edit("txtFrom")->text()), "from@x.org");
    EXPECT_EQ(s(edit("txtSubject")->text()), "Results");
    EXPECT_EQ(s(edit("txtOtherEmail")->text()), "a@b.cc");
    // Trimmed because the \par in the RTF can leave a line break at the end. The [FN] mark comes
    // through as plain text.
    EXPECT_EQ(s(ed->GetText().trimmed()), "Hello [FN]");
    EXPECT_EQ(s(ed->CompileEmailOptions()), s(m.options));
    EXPECT_TRUE(ed->ValidateEmailInfo());

    // Clicking the check box of an item changes the text; the boxes' limits.
    list()->item(2)->setCheckState(Qt::Checked);
    // Field 2 was checked after field 7 yet is written first, since the numbers follow the order
    // of the list and not of the clicks.
    EXPECT_EQ(s(ed->CompileEmailOptions()), s(bar({"Y", "Y", "from@x.org", "Results", "a@b.cc", "N", "2,7"})));
    for (const char* b : {"txtFrom", "txtSubject", "txtOtherEmail"})
        EXPECT_EQ(edit(b)->maxLength(), 255) << b;

    ed->PrepareDefaults();
    EXPECT_TRUE(edit("txtFrom")->text().isEmpty());
    EXPECT_TRUE(edit("txtSubject")->text().isEmpty());
    EXPECT_TRUE(edit("txtOtherEmail")->text().isEmpty());
    EXPECT_FALSE(include()->isChecked());
    // A cleared body gives back an empty string, not an RTF document without text.
    EXPECT_TRUE(ed->GetTextRTF().isEmpty());
}

TEST_P(EmailEditor, RefusalShownWithFocus)
{
    ed->PrepareEmailView(1, 0);
    ed->show();
    // QApplication::focusWidget only reports a widget in the active window, so the editor must be
    // shown and activated before focus can be checked.
    QApplication::setActiveWindow(ed.get());
    edit("txtFrom")->setText(QStringLiteral("a@b.cc"));
    // The answer is set up before the call because the refusal prompts from inside
    // ValidateEmailInfo. The pending count of 0 further down proves that both prompts really
    // appeared.
    prompts().answer(1, QStringLiteral("Please specify the recipient(s) of this Email."));
    EXPECT_FALSE(ed->ValidateEmailInfo());
    EXPECT_EQ(prompts().shown().last().style, 48);
    EXPECT_EQ(QApplication::focusWidget(), list());
    // With instructors checked and a subject filled in, the body is the only thing still missing,
    // so the second refusal must be about it.
    list()->item(1)->setCheckState(Qt::Checked);
    edit("txtSubject")->setText(QStringLiteral("S"));
    prompts().answer(1, QStringLiteral("Please specify the message to display in the Email body."));
    EXPECT_FALSE(ed->ValidateEmailInfo());
    // Focus has to reach the text control inside the body editor, not just the widget around it.
    EXPECT_EQ(QApplication::focusWidget(), ed->ucEmailBody()->GetRTFControl());
    EXPECT_EQ(prompts().pending(), 0);

    ed->SetEnabled(false);
    // The element type is spelled out because the pointers have different classes, from which no
    // common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{list(), edit("txtFrom"), edit("txtSubject"), edit("txtOtherEmail"), include(),
                                                      ed->ucEmailBody()->GetRTFControl()})
        EXPECT_FALSE(w->isEnabled()) << s(w->objectName());
    ed->SetEnabled(true);
    EXPECT_TRUE(edit("txtFrom")->isEnabled());
    EXPECT_TRUE(ed->ucEmailBody()->GetRTFControl()->isEnabled());
}

// The score-message control's e-mail kind hosts this editor once it is registered:
// the e-mails after the test are edited with the institution's recipients.
TEST_P(EmailEditor, HostedByTheScoreMessageControl)
{
    // The maker is shared static state. Emptying it first means that hasEmailEditor can only be
    // true through the registration on the next line.
    ucScoreMessage::emailEditorMaker() = nullptr;
    ucEmailEditor::registerWithScoreMessage();
    ASSERT_TRUE(ucScoreMessage::hasEmailEditor());
    {
        ucScoreMessage ctl;
        auto mail = std::make_shared<VLMessage>();
        mail->MessageOwnerType = 1;
        mail->MessageWhen = 2;
        mail->MessageType = 1;
        mail->MessageText = QStringLiteral("{\\rtf1\\ansi Your result\\par}");
        // Nine parts, two more than the editor itself writes.
        mail->options = bar({"Y", "Y", "from@x.org", "Results", "", "N", "7", "Y", "Y"});
        VLTest t;
        t.UpdateVLMessage(mail, 0);
        ctl.Prepare(2, 0, t.GetTestMessages(), false, ScoreMessageRules::EmailKind);
        auto* hosted = ctl.findChild<ucEmailEditor*>(QStringLiteral("frmEmail"));
        ASSERT_TRUE(hosted);
        // The control must report the same object that sits among its children, not a second
        // editor.
        EXPECT_EQ(ctl.emailEditor(), hosted);
        QListWidget* l = hosted->lstEmailTo();
        // The test never calls PrepareEmailView here, so four items show that the hosting control
        // prepared the editor itself.
        ASSERT_EQ(l->count(), 4);
        EXPECT_EQ(l->item(3)->data(Qt::UserRole).toInt(), 7);
        EXPECT_FALSE(hosted->findChild<QCheckBox*>(QStringLiteral("chkIncludeResult"))->isHidden()) << "after the test";
    }
    // Emptied again so that tests running later in the same process don't find an editor
    // registered. The inner scope has already destroyed the control and its hosted editor.
    ucScoreMessage::emailEditorMaker() = nullptr;
}

// Runs each TEST_P above once per database engine; the EmailRules tests are plain TESTs, need no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, EmailEditor, VTS_ALL_DB_ENGINES);

} // namespace
