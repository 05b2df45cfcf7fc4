// The score-message rule editor: its rules without a window, the control driven
// through its buttons, and its rules stored and read back on every engine.
#include "MainMenu/ScoreMessageRules.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "platform/ui/FlexGrid.h"
#include "tests/MainMenu/EditorFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ScoreMessageRules;
using vts::test::prompts;

namespace {

// Separates the parts of an e-mail rule's options text.
const QString kBar = QString(QChar(0x00A6));
// The stored codes for "at least" and "at most". The screen shows U+2265 and U+2264 instead, so
// the tests compare stored values with these two and shown text with the signs.
const QString kAtLeast = QString(QChar(0x00B3));
const QString kAtMost = QString(QChar(0x00A3));

// The text goes in unescaped, so it must not contain braces or backslashes.
QString rtfOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi %1}").arg(text); }

// Builds a rule as the lists hold it. In these tests type 2 is a display rule and type 1 an e-mail
// rule, when 2 is after the test and 1 before it, and owner 1 is a test and 2 a section. An empty
// text stays an empty string without an RTF frame, because that is how a removed rule is
// recognised.
VLMessagePtr message(int when, int type, const QString& text, const QString& options = QStringLiteral("0"), int owner = 1)
{
    auto m = std::make_shared<VLMessage>();
    m->MessageWhen = when;
    m->MessageType = type;
    m->MessageOwnerType = owner;
    m->MessageText = text.isEmpty() ? QString() : rtfOf(text);
    m->options = options;
    m->IsActive = true;
    return m;
}

// ---- rules without a window ----------------------------------------------------------------

TEST(ScoreMessageRules, OptionsTextPerResultChoiceAndBack)
{
    // Seven parts, of which the fifth and the seventh are empty. The result choice is added behind
    // them as part 8 (send on pass) and part 9 (send on fail).
    const QString mail = QStringLiteral("Y") + kBar + "N" + kBar + "a@b.c" + kBar + "Subj" + kBar + kBar + "N" + kBar;
    struct Case {
        int kind;
        const char* result;
        QString options;
    } cases[] = {
        {DisplayKind, "Either", QStringLiteral("0")},
        {DisplayKind, "Pass", QStringLiteral("1")},
        {DisplayKind, "Fail", QStringLiteral("2")},
        {EmailKind, "Either", mail + kBar + "Y" + kBar + "Y"},
        {EmailKind, "Pass", mail + kBar + "Y" + kBar + "N"},
        {EmailKind, "Fail", mail + kBar + "N" + kBar + "Y"},
    };
    // Each row is checked both ways, so the text written for a choice must also read back as that
    // choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(optionsText(c.kind, QString::fromLatin1(c.result), mail), c.options);
        EXPECT_EQ(resultOf(c.kind, c.options), QString::fromLatin1(c.result));
    }
}

TEST(ScoreMessageRules, ResultOfStoredOptionsWithMissingOrOddParts)
{
    // Ends after part 7, so the rows below can add the two send parts one at a time.
    const QString seven = QStringLiteral("Y") + kBar + "N" + kBar + "f" + kBar + "s" + kBar + kBar + "N" + kBar;
    struct Case {
        int kind;
        QString options;
        const char* result;
    } cases[] = {
        {DisplayKind, QString(), "Either"},
        {DisplayKind, QStringLiteral("3"), "Either"},
        {EmailKind, QString(), "Either"},                 // both parts missing count as yes
        {EmailKind, seven, "Either"},
        {EmailKind, seven + kBar + "Y", "Either"},        // send-on-fail missing
        {EmailKind, seven + kBar + "N", "Fail"},
        {EmailKind, seven + kBar + "Y" + kBar + "N", "Pass"},
        {EmailKind, seven + kBar + "N" + kBar + "N", "Fail"},
        {EmailKind, seven + kBar + "y" + kBar + "Y", "Fail"},   // only "Y" sends on pass
    };
    // A missing part counts as yes, but a part that is there must be exactly "Y". With only "N"
    // added, pass is no and fail is yes, which gives "Fail". Two times "N" also gives "Fail",
    // because a rule that does not send on pass is never read as "Either" or "Pass".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString());
        EXPECT_EQ(resultOf(c.kind, c.options), QString::fromLatin1(c.result));
    }
}

TEST(ScoreMessageRules, SummariesShowTheSigns)
{
    // A bound appears only when it has a qualifier; the value "0" alone adds nothing, and the " &
    // " is written only between two bounds.
    EXPECT_EQ(boundsSummary(">", "50", kAtMost, "80"), QStringLiteral("> 50  &  ") + QChar(0x2264) + " 80");
    EXPECT_EQ(boundsSummary(kAtLeast, "1", QString(), QString()), QString(QChar(0x2265)) + " 1");
    EXPECT_EQ(boundsSummary(QString(), "0", "<", "3"), QStringLiteral("< 3"));
    EXPECT_EQ(boundsSummary(QString(), "0", QString(), "0"), QString());
    // The summary is the first 20 characters plus three dots, so "Well done, you passed" is cut
    // after "passe". The dots also follow a text that is shorter than that.
    EXPECT_EQ(messageSummary(QStringLiteral("Well done, you passed the test")), QStringLiteral("Well done, you passe..."));
    EXPECT_EQ(messageSummary(QStringLiteral("Short")), QStringLiteral("Short..."));
    // Turning a stored code into its sign and back must lose nothing, since the control shows one
    // and saves the other.
    EXPECT_EQ(storedQualifier(shownQualifier(kAtLeast)), kAtLeast);
    EXPECT_EQ(storedQualifier(shownQualifier(kAtMost)), kAtMost);
    // The order is part of the contract: the control tests pick qualifiers by index, so 1 is "="
    // and 3 "at least" in the lower box, and 2 is "at most" in the upper one.
    EXPECT_EQ(lowerQualifiers(), (QStringList{QString(), "=", ">", kAtLeast}));
    EXPECT_EQ(upperQualifiers(), (QStringList{QString(), "<", kAtMost}));
}

TEST(ScoreMessageRules, RowOfAMessageAndBack)
{
    VLMessage m;
    m.MessageWhen = 2;
    m.MessageType = 2;
    m.MessageOwnerType = 1;
    // The LessThan fields hold the lower bound and the GreaterThan fields the upper one, which is
    // the reverse of what they seem to say. This message means above 50 and at most 80.5.
    m.LessThanScoreType = ">";
    m.LessThanScoreVal = 50;
    m.GreaterThanScoreType = kAtMost;
    m.GreaterThanScoreVal = 80.5;
    m.LessThanAttemptType = "=";
    m.LessThanAttemptVal = 2;
    m.MessageText = rtfOf(QStringLiteral("A message longer than twenty"));
    m.options = "1";
    // The 4 is the message's place in its list. The row carries it so that an edited row can find
    // its message again.
    const Row r = rowOfMessage(m, DisplayKind, 4);
    EXPECT_EQ(r[ColResult], "Pass");
    EXPECT_EQ(r[ColScore], QStringLiteral("> 50  &  ") + QChar(0x2264) + " 80.5");
    EXPECT_EQ(r[ColAttempt], "= 2");
    // The summary is cut from the plain text, not from the RTF: "A message longer tha" is 20
    // characters.
    EXPECT_EQ(r[ColMessage], "A message longer tha...");
    EXPECT_EQ(r[ColLowScoreType], ">");
    EXPECT_EQ(r[ColHighScoreType], kAtMost);
    EXPECT_EQ(r[ColHighScoreVal], "80.5");
    // The upper attempt bound was never set: its qualifier is empty while its value still reads
    // "0", so the qualifier decides whether a bound exists.
    EXPECT_EQ(r[ColHighAttemptType], QString());
    EXPECT_EQ(r[ColHighAttemptVal], "0");
    EXPECT_EQ(r[ColPosition], "4");
    EXPECT_EQ(r[ColOptions], "1");

    VLMessage back;
    Row edited = r;
    edited[ColLowAttemptVal] = QString();   // an empty value is stored as 0
    // Filled into a new message, so each field checked below must come from the row or from the
    // arguments.
    fillMessage(back, edited, DisplayKind, SectionOwner);
    EXPECT_EQ(back.LessThanScoreType, ">");
    EXPECT_EQ(back.LessThanScoreVal, 50);
    EXPECT_EQ(back.GreaterThanScoreType, kAtMost);
    EXPECT_EQ(back.GreaterThanScoreVal, 80.5);
    EXPECT_EQ(back.LessThanAttemptVal, 0);
    EXPECT_EQ(back.MessageText, m.MessageText);
    EXPECT_EQ(back.options, "1");
    EXPECT_TRUE(back.IsActive);
    EXPECT_EQ(back.MessageWhen, 2);
    EXPECT_EQ(back.MessageType, 2);
    // The owner kind comes from the argument: the message started with 1, and SectionOwner stores
    // 2.
    EXPECT_EQ(back.MessageOwnerType, 2);
}

TEST(ScoreMessageRules, TheChecksInTheirOrder)
{
    struct Case {
        // Bounds are given as lower score qualifier and value, upper score qualifier and value,
        // then the same four for the attempts.
        Bounds b;
        bool attempts;
        // The number of the check that refused, or 0 when the bounds pass. Checks 1 and 2 cover
        // the lower score bound, 3 the upper one, 4 and 5 the attempt bounds, and 6 and 7 refuse a
        // lower value above its upper one.
        int check;
        // The box that should get the focus: the one left empty, or the lower value when the two
        // are in the wrong order.
        Field field;
        const char* text;
    } cases[] = {
        {{"", "5", "", "", "", "", "", ""}, true, 1, LowScoreType, "lower bound qualifier for the score."},
        {{"", "0", "", "", "", "", "", ""}, true, 0, NoField, ""},
        {{"", "", "", "", "", "", "", ""}, true, 0, NoField, ""},
        {{">", "", "", "", "", "", "", ""}, true, 2, LowScoreVal, "lower bound value for the score."},
        {{">", "1", "", "7", "", "", "", ""}, true, 3, HighScoreType, "upper bound qualifier for the score."},
        {{">", "1", "<", " ", "", "", "", ""}, true, 3, HighScoreVal, "upper bound value for the score."},
        {{"", "", "", "", "", "3", "", ""}, true, 4, LowAttemptType, "lower bound qualifier for the attempt number."},
        {{"", "", "", "", "=", "", "", ""}, true, 4, LowAttemptVal, "lower bound value for the attempt number."},
        {{"", "", "", "", "", "", "", "9"}, true, 5, HighAttemptType, "upper bound qualifier for the attempt number."},
        {{"", "", "", "", "", "", "<", ""}, true, 5, HighAttemptVal, "upper bound value for the attempt number."},
        {{">", "60", "<", "50", "", "", "", ""}, true, 6, LowScoreVal, "The lower bound value for the score must not be greater"},
        {{">", "50", "<", "50", "", "", "", ""}, true, 0, NoField, ""},
        {{"", "", "", "", ">", "3", "<", "2"}, true, 7, LowAttemptVal, "for the attempt number must not be greater"},
        // the earlier check wins
        {{"", "5", "<", "", ">", "9", "<", "1"}, true, 1, LowScoreType, "lower bound qualifier for the score."},
        {{">", "60", "<", "50", ">", "3", "<", "2"}, true, 6, LowScoreVal, "for the score must not"},
        // a section has no attempt line
        {{"", "", "", "", ">", "3", "<", "2"}, false, 0, NoField, ""},
    };
    // A value of "0" without a qualifier counts as not filled in, and a single space counts as an
    // empty value. Equal bounds such as 50 and 50 pass; only a greater lower value is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckResult r = checkBounds(c.b, c.attempts);
        EXPECT_EQ(r.check, c.check);
        EXPECT_EQ(r.field, c.field);
        // The table holds just a piece of each message. Rows that pass have an empty piece, which
        // is contained in any text, so there the check number and the field decide.
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.text))) << r.message.toStdString();
    }
    // Letters become "0" when the box is left, but an empty box stays empty, so it still counts as
    // no bound.
    EXPECT_EQ(valueOnLeave("abc"), "0");
    EXPECT_EQ(valueOnLeave(""), "");
    EXPECT_EQ(valueOnLeave("12.5"), "12.5");
}

// Update's walk: a list with rules of both kinds, a message before the test and a
// message of another owner kind; the grid keeps message 3, drops 1 and 6, adds one.
TEST(ScoreMessageRules, WriteBackOverRemovedKeptAndNewRules)
{
    // Passing 0 as the place appends, so the messages get the numbers 1 to 6 in the order of these
    // calls.
    VLTest t;
    t.UpdateVLMessage(message(2, 2, "first"), 0);    // 1 removed from the grid
    t.UpdateVLMessage(message(2, 1, "mail"), 0);     // 2 another kind
    t.UpdateVLMessage(message(2, 2, "kept"), 0);     // 3 kept, edited
    t.UpdateVLMessage(message(1, 2, "intro"), 0);    // 4 before the test
    t.UpdateVLMessage(message(2, 2, "other", "0", 2), 0);   // 5 other owner kind
    t.UpdateVLMessage(message(2, 2, "last"), 0);     // 6 removed after the last row
    const VLMessageList list = t.GetTestMessages();
    // Rows are chosen by kind and by being after the test, which drops 2 and 4. The owner kind is
    // not looked at here, so message 5 gets a row too.
    QList<Row> rows = rowsOfList(list, DisplayKind);
    ASSERT_EQ(rows.size(), 4);   // 1, 3, 5 and 6
    Row kept = rows[1];
    // Rows are numbered from 0 and list places from 1, so rows[1] is the second match, message 3.
    ASSERT_EQ(kept[ColPosition], "3");
    kept[ColText] = rtfOf("kept and edited");
    kept[ColOptions] = "2";
    // Made without a list place, which marks the row as new and has it added at the end.
    Row added = makeRow(DisplayKind, "1", {kAtLeast, "90", "", "", "", "", "", ""}, "new", rtfOf("new"));
    // Message 5 has no row in this call either, yet it must survive: the walk clears just the
    // missing rules of the owner kind it is given. Storing goes through the callback, so the walk
    // is not tied to a VLTest.
    writeBack({kept, added}, list, DisplayKind, TestOwner, [&t](const VLMessagePtr& m) { t.UpdateVLMessage(m, 0); });

    const VLMessageList after = t.GetTestMessages();
    // Six messages plus the new one. Removed rules stay in the list with an empty text, so the
    // places held by the other rows remain right.
    ASSERT_EQ(after.UBound(), 7);
    EXPECT_TRUE(after.at(1)->MessageText.isEmpty());
    EXPECT_EQ(after.at(2)->MessageText, rtfOf("mail"));
    EXPECT_EQ(after.at(3)->MessageText, rtfOf("kept and edited"));
    EXPECT_EQ(after.at(3)->options, "2");
    EXPECT_EQ(after.at(4)->MessageText, rtfOf("intro"));
    EXPECT_EQ(after.at(5)->MessageText, rtfOf("other"));
    EXPECT_TRUE(after.at(6)->MessageText.isEmpty());
    EXPECT_EQ(after.at(7)->MessageText, rtfOf("new"));
    EXPECT_EQ(after.at(7)->LessThanScoreType, kAtLeast);
    EXPECT_EQ(after.at(7)->LessThanScoreVal, 90);
    EXPECT_EQ(after.at(7)->MessageOwnerType, 1);
    EXPECT_EQ(after.at(7)->MessageWhen, 2);
}

// ---- the control ----------------------------------------------------------------------------

// The e-mail editor the e-mail kind hosts, reduced to its boxes.
class BoxEmailEditor : public ScoreMessageEmailEditor {
public:
    // The widget belongs to the parent passed in, by Qt's ownership; this class keeps plain
    // pointers and deletes nothing.
    explicit BoxEmailEditor(QWidget* parent) : w(new QWidget(parent)), body(new QLineEdit(w)), opts(new QLineEdit(w))
    {
        body->setObjectName("body");
        opts->setObjectName("opts");
        auto* l = new QVBoxLayout(w);
        l->addWidget(body);
        l->addWidget(opts);
    }
    QWidget* widget() override { return w; }
    // Records each call, so a test can see that the control prepared the view for the right
    // moment.
    void PrepareEmailView(int when, int) override { views << when; }
    void PrepareDefaults() override { body->clear(); opts->clear(); }
    // Takes the parts 0 to 6 of the options, the first seven. The two send parts are left out
    // because the control sets its pass and fail buttons from them and adds them again on update.
    void PrepareMessage(VLMessage& m) override
    {
        body->setText(m.MessageText);
        opts->setText(m.options.section(kBar, 0, 6));
    }
    // An empty body is refused, which lets a test see the grid stay unchanged without queuing a
    // prompt.
    bool ValidateEmailInfo() override { return !body->text().isEmpty(); }
    QString GetText() const override { return body->text(); }
    // Gives back the text as it was set, so the RTF put in by PrepareMessage returns unchanged.
    QString GetTextRTF() const override { return body->text(); }
    QString CompileEmailOptions() const override { return opts->text(); }
    void SetEnabled(bool e) override { w->setEnabled(e); }
    // Members are initialised in the order they are declared, so the widget must come before the
    // two boxes that take it as their parent.
    QWidget* w;
    QLineEdit* body;
    QLineEdit* opts;
    QList<int> views;
};

class ScoreMessageControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The maker is shared by all the controls, so it is set before the first one is built and
        // taken back in TearDown.
        ucScoreMessage::emailEditorMaker() = [](QWidget* p) { return new BoxEmailEditor(p); };
        ctl = std::make_unique<ucScoreMessage>();
        ctl->messageEditor()->setDesignations({"Course", "Courses", "Trainer", "Trainers", "Student", "Students"});
        t.UpdateVLMessage(message(2, 2, "One display"), 0);
        // Place 2 in the list. It has no send parts, so it reads as "Either"; the display rules
        // around it take the places 1, 3 and 4.
        t.UpdateVLMessage(message(2, 1, "A mail", "Y" + kBar + "N" + kBar + "f@x.org" + kBar + "s" + kBar + kBar + "N" + kBar), 0);
        // Options "2" means on fail. The bounds are above 50 and at most 80.
        auto second = message(2, 2, "Two display", "2");
        second->LessThanScoreType = ">";
        second->LessThanScoreVal = 50;
        second->GreaterThanScoreType = kAtMost;
        second->GreaterThanScoreVal = 80;
        t.UpdateVLMessage(second, 0);
        t.UpdateVLMessage(message(2, 2, "Three display", "1"), 0);
    }
    void TearDown() override
    {
        // The control goes first, while the maker it was set up with is still in place.
        ctl.reset();
        ucScoreMessage::emailEditorMaker() = nullptr;
    }
    // A helper that returns a value cannot use ASSERT, so a missing child is reported here under
    // its name and the null pointer is handed back.
    template <class W> W* child(const char* name)
    {
        W* w = ctl->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    platform::ui::FlexGrid* grid() { return ctl->grid(); }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    // Row 0 is the header, so the data rows start at 1.
    void select(int row)
    {
        grid()->setRow(row);
        grid()->setCol(0);
    }
    // Skips the header row, so the first entry belongs to the first rule.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < grid()->Rows(); ++r)
            out << grid()->TextMatrix(r, c);
        return out;
    }
    VLTest t;
    std::unique_ptr<ucScoreMessage> ctl;
};

TEST_F(ScoreMessageControl, PrepareShowsTheRulesOfItsKind)
{
    // The 2 asks for the rules after the test, and the last argument tells whether the list
    // belongs to a section. Without a kind the control shows display rules.
    ctl->Prepare(2, 0, t.GetTestMessages(), false);
    EXPECT_EQ(grid()->objectName(), "msflexgrid1");
    EXPECT_EQ(grid()->Cols(), 15);
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(column(ColResult), (QStringList{"Either", "Fail", "Pass"}));
    // The places are those in the whole list, not in the grid, so the mail leaves a gap at 2.
    EXPECT_EQ(column(ColPosition), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(grid()->TextMatrix(2, ColScore), QStringLiteral("> 50  &  ") + QChar(0x2264) + " 80");
    EXPECT_EQ(grid()->TextMatrix(0, 0), "When result is");
    EXPECT_EQ(grid()->TextMatrix(0, 3), "Message");
    // The first four columns are for the reader. The others have no width and hold the raw
    // qualifiers, values, text, place and options from which a row is loaded and saved.
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(grid()->ColWidth(c) == 0, c > 3) << c;
    EXPECT_EQ(child<QLabel>("lblResult")->text(), "When test result is");
    EXPECT_EQ(child<QLabel>("lblScore")->text(), "When test score (%) is");
    // isHidden tells what the control itself has hidden. isVisible would be false for all of them,
    // because this window is never shown.
    EXPECT_FALSE(child<QWidget>("fraDisplay")->isHidden());
    EXPECT_TRUE(child<QWidget>("fraEmail")->isHidden());
    EXPECT_FALSE(child<QWidget>("cboAttemptLow")->isHidden());
    EXPECT_TRUE(ctl->messageEditor()->GetText().isEmpty());

    // The same list in the e-mail kind shows the one mail, still with its place 2.
    ucScoreMessage mail;
    mail.Prepare(2, 0, t.GetTestMessages(), false, EmailKind);
    EXPECT_EQ(mail.grid()->Rows(), 2);
    EXPECT_EQ(mail.grid()->TextMatrix(1, ColResult), "Either");
    EXPECT_EQ(mail.grid()->TextMatrix(1, ColPosition), "2");
    ASSERT_NE(mail.emailEditor(), nullptr);
    // The control gives the hosted editor's widget this name, whichever class the maker returned.
    EXPECT_EQ(mail.emailEditor()->widget()->objectName(), "frmEmail");
    EXPECT_TRUE(mail.findChild<QWidget*>("fraDisplay")->isHidden());

    // A section has no attempts, so its labels change and the attempt boxes are hidden.
    ucScoreMessage section;
    VLSection s;
    s.UpdateVLMessage(message(2, 2, "Section", "0", 2), 0);
    section.Prepare(2, 0, s.GetSectionMessages(), true);
    EXPECT_EQ(section.findChild<QLabel*>("lblResult")->text(), "When section result is");
    EXPECT_TRUE(section.findChild<QWidget*>("cboAttemptLow")->isHidden());
    EXPECT_TRUE(section.findChild<QWidget*>("cboAttemptHigh")->isHidden());
    EXPECT_EQ(section.grid()->Rows(), 2);
}

TEST_F(ScoreMessageControl, QualifiersShownAsSignsAndStoredAsCodes)
{
    ctl->Prepare(2, 0, t.GetTestMessages(), false);
    auto* low = child<QComboBox>("cboScoreLow");
    auto* high = child<QComboBox>("cboScoreHigh");
    // The item text is the sign for the reader, and the item data is the code that gets stored.
    EXPECT_EQ(low->itemText(3), QString(QChar(0x2265)));
    EXPECT_EQ(low->itemData(3).toString(), kAtLeast);
    EXPECT_EQ(high->itemText(2), QString(QChar(0x2264)));
    EXPECT_EQ(high->itemData(2).toString(), kAtMost);

    // "=" hides and clears the upper bound; another choice shows it again
    high->setCurrentIndex(1);
    // Filled in first, so that the clearing caused by "=" can be seen.
    child<QLineEdit>("txtScoreHigh")->setText("70");
    // Index 1 is "=". An exact score needs no upper bound, and a value left in the hidden box
    // would otherwise be saved with the rule.
    low->setCurrentIndex(1);
    EXPECT_TRUE(high->isHidden());
    EXPECT_TRUE(child<QLabel>("lblScoreAnd")->isHidden());
    EXPECT_EQ(high->currentIndex(), 0);
    EXPECT_TRUE(child<QLineEdit>("txtScoreHigh")->text().isEmpty());
    low->setCurrentIndex(3);
    EXPECT_FALSE(high->isHidden());

    child<QLineEdit>("txtScoreLow")->setText("75");
    ctl->messageEditor()->SetTextRTF(rtfOf("Top marks"));
    child<QRadioButton>("optPass")->setChecked(true);
    // No row was loaded, so the update adds one instead of changing a rule.
    click("cmdUpdate");
    ASSERT_EQ(grid()->Rows(), 5);
    EXPECT_EQ(grid()->TextMatrix(4, ColScore), QString(QChar(0x2265)) + " 75");
    EXPECT_EQ(grid()->TextMatrix(4, ColLowScoreType), kAtLeast);
    EXPECT_EQ(grid()->TextMatrix(4, ColOptions), "1");
    // A new row has no place until it is written back to the list.
    EXPECT_EQ(grid()->TextMatrix(4, ColPosition), QString());
    EXPECT_EQ(grid()->TextMatrix(4, ColMessage), "Top marks...");
}

TEST_F(ScoreMessageControl, LoadSetsTheControlsAndUpdateChangesThatRow)
{
    ctl->Prepare(2, 0, t.GetTestMessages(), false);
    // Grid row 2 is the message at place 3, since the mail at place 2 is not shown.
    select(2);
    click("cmdLoad");
    EXPECT_EQ(ctl->editingRow(), 2);
    EXPECT_TRUE(child<QRadioButton>("optFail")->isChecked());
    EXPECT_EQ(child<QComboBox>("cboScoreLow")->currentData().toString(), ">");
    EXPECT_EQ(child<QLineEdit>("txtScoreLow")->text(), "50");
    EXPECT_EQ(child<QComboBox>("cboScoreHigh")->currentData().toString(), kAtMost);
    EXPECT_EQ(child<QLineEdit>("txtScoreHigh")->text(), "80");
    EXPECT_EQ(child<QComboBox>("cboAttemptLow")->currentIndex(), 0);
    EXPECT_TRUE(child<QLineEdit>("txtAttemptLow")->text().isEmpty());   // stored 0 without qualifier
    // Trimmed because the text has been through the RTF box, and only its words matter here.
    EXPECT_EQ(ctl->messageEditor()->GetText().trimmed(), "Two display");

    child<QLineEdit>("txtScoreHigh")->setText("90");
    child<QRadioButton>("optEither")->setChecked(true);
    click("cmdUpdate");
    // After the update no row is being edited, so the next update would add a new one.
    EXPECT_EQ(ctl->editingRow(), 0);
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(grid()->TextMatrix(2, ColResult), "Either");
    EXPECT_EQ(grid()->TextMatrix(2, ColHighScoreVal), "90");
    EXPECT_EQ(grid()->TextMatrix(2, ColPosition), "3");   // an updated row keeps its place
    EXPECT_EQ(grid()->TextMatrix(2, ColOptions), "0");
}

TEST_F(ScoreMessageControl, RemovingMovesTheEditingRow)
{
    ctl->Prepare(2, 0, t.GetTestMessages(), false);
    select(3);
    click("cmdLoad");   // "Three display"
    ASSERT_EQ(ctl->editingRow(), 3);
    select(1);
    // Queues the answer together with the question it belongs to. After a No, both the rows and
    // the editing row must stay as they were.
    prompts().answer(vb::vbNo, "Are you sure you want to delete this row?");
    click("cmdRemove");
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(ctl->editingRow(), 3);
    select(1);
    prompts().answer(vb::vbYes, "Are you sure you want to delete this row?");
    click("cmdRemove");
    EXPECT_EQ(grid()->Rows(), 3);
    // Row 1 went away above the loaded row, so its number drops from 3 to 2. With the old number
    // the update below would aim past the last row.
    EXPECT_EQ(ctl->editingRow(), 2);   // moved up with its row

    ctl->messageEditor()->SetTextRTF(rtfOf("Three edited"));
    click("cmdUpdate");
    EXPECT_EQ(grid()->TextMatrix(2, ColMessage), "Three edited...");
    EXPECT_EQ(grid()->TextMatrix(1, ColMessage), "Two display...");   // its neighbour unchanged
    EXPECT_EQ(grid()->Rows(), 3);

    // removing the editing row forgets it; the last data row leaves the header
    select(2);
    click("cmdLoad");
    prompts().answer(vb::vbYes);
    click("cmdRemove");
    EXPECT_EQ(ctl->editingRow(), 0);
    select(1);
    prompts().answer(vb::vbYes);
    click("cmdRemove");
    EXPECT_EQ(grid()->Rows(), 1);
    EXPECT_EQ(grid()->TextMatrix(0, 0), "When result is");
    EXPECT_EQ(prompts().pending(), 0);

    // With no display rows left, the write back empties the text of each display rule but leaves
    // the mail alone, as it is of the other kind.
    ctl->Update(t, t.GetTestMessages());
    int withText = 0;
    // Message places start at 1 and UBound is the last one, so the loop includes it. Removed rules
    // are still in the list and are told apart by their empty text.
    for (int i = 1; i <= t.GetTestMessages().UBound(); ++i)
        withText += !t.GetSpecTestMessage(i)->MessageText.isEmpty();
    EXPECT_EQ(withText, 1);   // only the mail is left
}

TEST_F(ScoreMessageControl, UpdateRefusesWithTheFocusOnTheBox)
{
    ctl->Prepare(2, 0, t.GetTestMessages(), false);
    ctl->show();
    ctl->activateWindow();
    // Qt reports a focus widget only in an active window, so the focus checks have to wait for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ctl.get(), vts::test::waitLimitMs()));
    struct Case {
        const char* box;
        const char* text;
        const char* message;
        const char* focus;
    } cases[] = {
        {"txtScoreLow", "5", "Please specify the lower bound qualifier for the score.", "cboScoreLow"},
        {"txtAttemptHigh", "3", "Please specify the upper bound qualifier for the attempt number.", "cboAttemptHigh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A value without a qualifier is refused, and the focus goes to the qualifier box, not to
        // the box that was filled in.
        child<QLineEdit>(c.box)->setText(c.text);
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        click("cmdUpdate");
        EXPECT_EQ(grid()->Rows(), 4);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(c.focus));
        // Emptied again, or this value would be refused first in the next case.
        child<QLineEdit>(c.box)->clear();
    }
    // With all the bounds empty the bound checks pass, and the missing text is the next thing
    // refused.
    prompts().answer(vb::vbOK, "Please specify the message to display.");
    click("cmdUpdate");
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(prompts().pending(), 0);

    // a value box that loses the focus with letters holds "0"
    auto* val = child<QLineEdit>("txtScoreLow");
    val->setFocus();
    val->setText("abc");
    // Moving the focus away is what starts the check of the value, so the text is set while the
    // box still has the focus.
    child<QWidget>("txtScoreHigh")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(val->text(), "0");
}

TEST_F(ScoreMessageControl, EmailRuleWithPassStoresItsSendParts)
{
    ctl->Prepare(2, 0, t.GetTestMessages(), false, EmailKind);
    // The cast is right because SetUp's maker returns a BoxEmailEditor.
    auto* mail = static_cast<BoxEmailEditor*>(ctl->emailEditor());
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->views, QList<int>{2});
    // The mail is the only data row in this kind, though its place in the list is 2.
    select(1);
    click("cmdLoad");
    EXPECT_EQ(mail->body->text(), rtfOf("A mail"));
    // Choosing pass writes "Y" and "N" behind the seven parts that the e-mail editor gives back.
    child<QRadioButton>("optPass")->setChecked(true);
    click("cmdUpdate");
    EXPECT_TRUE(grid()->TextMatrix(1, ColOptions).endsWith(kBar + "Y" + kBar + "N"));
    ctl->Update(t, t.GetTestMessages());
    // The row kept its place, so the change lands in message 2 and message 1 is not touched.
    EXPECT_TRUE(t.GetSpecTestMessage(2)->options.endsWith(kBar + "Y" + kBar + "N"));
    EXPECT_EQ(t.GetSpecTestMessage(1)->MessageText, rtfOf("One display"));   // the display rules untouched

    // no message in the e-mail editor: its own check refuses, the grid stays
    mail->body->clear();
    click("cmdUpdate");
    EXPECT_EQ(grid()->Rows(), 2);
}

TEST_F(ScoreMessageControl, SectionRulesWithoutAttemptBounds)
{
    VLSection s;
    s.UpdateVLMessage(message(2, 2, "Section kept", "1", 2), 0);
    s.UpdateVLMessage(message(2, 2, "Section dropped", "2", 2), 0);
    // The fixture's control shows the rules of a test, so the section gets one of its own.
    ucScoreMessage sec;
    sec.messageEditor()->setDesignations({"Course", "Courses", "Trainer", "Trainers", "Student", "Students"});
    sec.Prepare(2, 0, s.GetSectionMessages(), true);
    ASSERT_EQ(sec.grid()->Rows(), 3);
    // attempt bounds typed into the hidden line do not count for a section
    sec.findChild<QLineEdit*>("txtAttemptLow")->setText("7");
    // Row 2 is "Section dropped"; a section list of one kind has the same numbers in the grid and
    // in the list.
    sec.grid()->setRow(2);
    prompts().answer(vb::vbYes);
    sec.cmdRemove_Click();
    // Index 2 of the lower qualifiers is ">".
    sec.findChild<QComboBox*>("cboScoreLow")->setCurrentIndex(2);
    sec.findChild<QLineEdit*>("txtScoreLow")->setText("30");
    sec.messageEditor()->SetTextRTF(rtfOf("Section new"));
    sec.cmdUpdate_Click();
    // One rule removed and one added, so the grid is back at a header and two rows.
    ASSERT_EQ(sec.grid()->Rows(), 3);
    // Both the summary and the raw value stay empty, so the 7 typed above gets no further than its
    // hidden box.
    EXPECT_EQ(sec.grid()->TextMatrix(2, ColAttempt), QString());
    EXPECT_EQ(sec.grid()->TextMatrix(2, ColLowAttemptVal), QString());
    sec.Update(s, s.GetSectionMessages());
    const VLMessageList after = s.GetSectionMessages();
    // The dropped rule keeps place 2 with an empty text, so the new one goes to place 3.
    ASSERT_EQ(after.UBound(), 3);
    EXPECT_EQ(after.at(1)->MessageText, rtfOf("Section kept"));
    EXPECT_TRUE(after.at(2)->MessageText.isEmpty());
    EXPECT_EQ(after.at(3)->MessageOwnerType, 2);
    EXPECT_EQ(after.at(3)->LessThanScoreType, ">");
    EXPECT_EQ(after.at(3)->LessThanScoreVal, 30);
    // The empty attempt value of the row is stored as 0.
    EXPECT_EQ(after.at(3)->LessThanAttemptVal, 0);
}

// ---- stored and read back ---------------------------------------------------------------

class ScoreMessageDb : public vts::test::EditorDbTest {};

TEST_P(ScoreMessageDb, QualifiersRoundTripThroughTheMessageTable)
{
    const int32_t cls = addClass("SM1");
    // The test is created under the class, so the class has to be there first.
    const int32_t id = addTest("Rules", cls);
    VLTest test;
    test.InitFromDB(vldb(), id);
    ASSERT_TRUE(test.IsValid());
    test.UpdateVLMessage(message(2, 2, "Old rule"), 0);
    // Committed first, so the later removal has a stored row to act on.
    test.CommitToDB(vldb());

    // A second object read from the database, so the control works on what was stored and not on
    // the objects built above.
    VLTest loaded;
    loaded.InitFromDB(vldb(), id);
    ucScoreMessage ctl;
    ctl.messageEditor()->setDesignations({"Course", "Courses", "Trainer", "Trainers", "Student", "Students"});
    ctl.Prepare(2, 0, loaded.GetTestMessages(), false);
    ASSERT_EQ(ctl.grid()->Rows(), 2);
    ctl.grid()->setRow(1);
    prompts().answer(vb::vbYes);
    ctl.cmdRemove_Click();
    // Index 3 is "at least" in the lower boxes and index 2 "at most" in the upper one. The rule
    // becomes a score from 40 to 60 from the second attempt on.
    ctl.findChild<QComboBox*>("cboScoreLow")->setCurrentIndex(3);
    ctl.findChild<QLineEdit*>("txtScoreLow")->setText("40");
    ctl.findChild<QComboBox*>("cboScoreHigh")->setCurrentIndex(2);
    ctl.findChild<QLineEdit*>("txtScoreHigh")->setText("60");
    ctl.findChild<QComboBox*>("cboAttemptLow")->setCurrentIndex(3);
    ctl.findChild<QLineEdit*>("txtAttemptLow")->setText("2");
    ctl.messageEditor()->SetTextRTF(rtfOf("Middle"));
    ctl.findChild<QPushButton*>("cmdUpdate")->click();
    // Update changes only the loaded object; the table follows with the commit after it.
    ctl.Update(loaded, loaded.GetTestMessages());
    loaded.CommitToDB(vldb());

    // Two messages are in the object, the emptied one and the new one, but just one row may be in
    // the table: a rule without text is not kept there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from message where owner_id = %1").arg(id)), 1);
    // Read straight from the table, to see that the codes themselves were stored and not the
    // signs. The lt columns hold the lower bounds and the gt columns the upper ones.
    RecordsetPtr rs = db().RunSQLReturnRS(
        QStringLiteral("select msg_lt_s_type, msg_gt_s_type, msg_lt_at_type, msg_gt_at_type, msg_lt_s_val, msg_options "
                       "from message where owner_id = %1").arg(id), 0, 1, 1);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->value(0).toString(), kAtLeast);
    EXPECT_EQ(rs->value(1).toString(), kAtMost);
    EXPECT_EQ(rs->value(2).toString(), kAtLeast);
    // No upper attempt bound was set. A null and an empty string both read as empty here, so the
    // check does not depend on how an engine stores it.
    EXPECT_TRUE(rs->value(3).toString().isEmpty());
    EXPECT_EQ(rs->value(4).toDouble(), 40);
    EXPECT_EQ(rs->value(5).toString(), "0");
    rs->Close();

    // A third object and a new control, so what is shown can only have come from the database.
    VLTest again;
    again.InitFromDB(vldb(), id);
    ucScoreMessage shown;
    shown.messageEditor()->setDesignations({"Course", "Courses", "Trainer", "Trainers", "Student", "Students"});
    shown.Prepare(2, 0, again.GetTestMessages(), false);
    ASSERT_EQ(shown.grid()->Rows(), 2);
    EXPECT_EQ(shown.grid()->TextMatrix(1, ColScore),
              QString(QChar(0x2265)) + " 40  &  " + QString(QChar(0x2264)) + " 60");
    EXPECT_EQ(shown.grid()->TextMatrix(1, ColAttempt), QString(QChar(0x2265)) + " 2");
    shown.grid()->setRow(1);
    shown.cmdLoad_Click();
    // Loading the row must find the stored code among the items and show its sign.
    EXPECT_EQ(shown.findChild<QComboBox*>("cboScoreHigh")->currentText(), QString(QChar(0x2264)));
}

// Runs the round trip once for each engine in the list, since the codes lie outside ASCII and each
// engine has to return them unchanged.
INSTANTIATE_TEST_SUITE_P(Engines, ScoreMessageDb, VTS_ALL_DB_ENGINES);

} // namespace
