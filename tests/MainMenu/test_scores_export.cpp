// The scores export wizard on each engine: its steps and lists, the scores file
// line for line, and the scores typed as key strokes (recorded, and under an X
// server of the test's own typed into a real text box of another program).
#include "MainMenu/ScoresExport.h"
#include "MainMenu/ui/frmExportScores.h"
#include "platform/ui/KeySender.h"
#include "tests/MainMenu/ExportFixture.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

using namespace vts::test;
using platform::PromptRequest;
namespace SE = ScoresExport;
namespace vk = platform::ui::vk;

namespace {

// Decodes the literal as UTF-8, so names such as Łukasz reach the database and the comparisons
// intact whatever the locale.
QString q(const char* s) { return QString::fromUtf8(s); }

// Checks the helper functions by themselves: no database and no wizard, so a failure here points
// at the rule and not at the screens.
TEST(ScoresExportRules, QuotingPercentsAndKeys)
{
    struct Quote {
        const char* in;
        const char* out;
    };
    // A comma, a double quote or a line break calls for quotes, and inner quotes are doubled. An
    // empty text stays empty rather than becoming a pair of quotes, and a letter outside ASCII is
    // no reason to quote.
    for (const Quote& c : {Quote{"Smith", "Smith"}, Quote{"O'Brien, Jr.", "\"O'Brien, Jr.\""}, Quote{"say \"hi\"", "\"say \"\"hi\"\"\""},
                           Quote{"two\r\nlines", "\"two\r\nlines\""}, Quote{"", ""}, Quote{"Łukasz", "Łukasz"}})
        EXPECT_EQ(SE::quoteCSV(q(c.in)), q(c.out)) << c.in;
    struct Percent {
        QVariant score, possible;
        const char* text;
    };
    // The percentage is score / possible * 100 with at most two decimals and no trailing zeros: 2
    // of 3 gives 66.67. A possible score of 0 gives "0" instead of a division by zero, while a
    // missing score or missing possible score gives empty text. 1 of 800 is exactly 0.125 and must
    // come out as 0.12, so a half is not rounded up here.
    for (const Percent& p : {Percent{85.5, 100.0, "85.5"}, Percent{2.0, 3.0, "66.67"}, Percent{42.0, 0.0, "0"}, Percent{QVariant(), 10.0, ""},
                             Percent{5.0, QVariant(), ""}, Percent{-2.5, 10.0, "-25"}, Percent{1.0, 800.0, "0.12"}})
        EXPECT_EQ(SE::ScorePercent(p.score, p.possible), q(p.text)) << p.text;
    // Digits are sent as their own character codes, but the minus sign and the decimal point must
    // map to the Subtract and Decimal keys.
    EXPECT_EQ(SE::KeysOf(q("-85.5")), (QList<int>{vk::Subtract, '8', '5', vk::Decimal, '5'}));
    EXPECT_TRUE(SE::KeysOf(QString()).isEmpty());
    // The chosen order of the sort list becomes the order of the SQL columns, first field first.
    EXPECT_EQ(SE::takerOrderBy({q("Last Name"), q("First Name"), q("Internal ID")}), q("t.ta_last, t.ta_first, t.ta_id"));
}

// Records the keys instead of sending them; available() as set.
struct KeyRecorder : platform::ui::KeySender {
    std::vector<int> keys;
    bool there = true;
    QWidget* watched = nullptr;   // a window that must take no clicks while keys go out
    // Sticky: once a key goes out while the watched window is enabled, this stays true, so one
    // slip among many keys is still seen after the export.
    bool watchedEnabled = false;
    bool available() override { return there; }
    void keyDown(int k) override
    {
        keys.push_back(k);
        if (watched)
            watchedEnabled = watchedEnabled || watched->isEnabled();
    }
};

class ScoresExportWizard : public ExportDbTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be tested here before the database is used.
        ExportDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cls = addClass(q("BIO101"));
        other = addClass(q("CHEM"));
        test = addTest(q("Cells, unit 1"), cls);
        // The names are picked for the file rules: a comma in O'Brien, Jr., quotes in Smith
        // "Smitty", a line feed in Ann's first name and a letter outside Windows-1252 in Łukasz.
        sam = addTaker(q("sam"), q("O'Brien, Jr."), q("Sam"), q("A1"));
        jo = addTaker(q("jo"), q("Smith \"Smitty\""), q("Jo"), q("B2"));
        ann = addTaker(q("ann"), q("Zed"), q("Ann\nMarie"), q("C3"));
        luk = addTaker(q("luk"), q("Young"), q("Łukasz"), q("D4"));
        // Ines is inserted directly to give her user type 2. The file export lists her attempt,
        // but the key export must pass her over.
        ines = insert(q("takers"), {{q("ta_username"), q("ines")}, {q("ta_last"), q("Ng")}, {q("ta_first"), q("Ines")}, {q("ta_usertype"), 2}}, q("ta_id"));
        const QDateTime feb1(QDate(2026, 2, 1), QTime(9, 0)), feb2(QDate(2026, 2, 2), QTime(10, 30));
        // Sam's later attempt is inserted before his earlier one, so an export that relied on
        // insertion order would put 85.5 before 80 in the file and type 80 as his latest score.
        addAttempt(test, cls, sam, {{q("su_attempts"), 2}, {q("su_lastscore"), 85.5}, {q("su_q_bank_score"), 100.0}, {q("su_datestarted"), feb2}});
        addAttempt(test, cls, sam, {{q("su_attempts"), 1}, {q("su_lastscore"), 80.0}, {q("su_q_bank_score"), 100.0}, {q("su_datestarted"), feb1}});
        addAttempt(test, cls, jo, {{q("su_lastscore"), 42.0}, {q("su_q_bank_score"), 0.0}});
        addAttempt(test, cls, ann, {{q("su_q_bank_score"), 10.0}});
        addAttempt(test, cls, luk, {{q("su_lastscore"), -2.5}, {q("su_q_bank_score"), 10.0}});
        addAttempt(test, cls, ines, {{q("su_lastscore"), 50.0}, {q("su_q_bank_score"), 50.0}});
        // An attempt at the same test in another class. Its score of 1 of 1 must turn up in
        // neither export.
        addAttempt(test, other, sam, {{q("su_lastscore"), 1.0}, {q("su_q_bank_score"), 1.0}});
        w = std::make_unique<frmExportScores>();
        w->setClassID(cls);
        w->setTestID(test);
        w->pauseMs = 0;
    }
    void TearDown() override
    {
        // The senders the tests install are locals of the test bodies and are already destroyed at
        // this point, so the pointer to them is dropped first. The wizard then goes before the
        // base tears down its part.
        platform::ui::setKeys(nullptr);
        w.reset();
        ExportDbTest::TearDown();
    }
    // Returns the texts in row order, so comparing the result checks the order of a list as well
    // as its content.
    static QStringList items(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    static void select(QListWidget* l, const QStringList& texts)
    {
        // The helper replaces any earlier selection, such as the items a button left selected. Its
        // assertions end only the helper, not the calling test.
        l->clearSelection();
        for (const QString& t : texts) {
            const auto found = l->findItems(t, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << t.toStdString();
            found[0]->setSelected(true);
            // The Select flag keeps the items chosen earlier in the loop; the default way of
            // setting the current item could clear them.
            l->setCurrentItem(found[0], QItemSelectionModel::Select);
        }
    }
    // Step 2 with these fields in this order (each ">>" puts its field on top).
    void chooseFields(const QStringList& fields)
    {
        w->cmdNext->click();
        // Goes through the fields backwards because each one lands on top: for Last Name, Raw
        // Score it adds Raw Score first, then Last Name above it.
        for (auto f = fields.crbegin(); f != fields.crend(); ++f) {
            select(w->lstAllFields, {*f});
            w->cmdAdd->click();
        }
        ASSERT_EQ(items(w->lstExportOrder), fields);
    }
    // Step 3 with Last Name moved first and the export field chosen.
    void chooseKeys(const QString& field)
    {
        // The option has to be set before Next is clicked, since it decides whether step 1 leads
        // to step 3 or to step 2.
        w->optApplication->setChecked(true);
        w->cmdNext->click();
        select(w->lstSortOrder, {q("Last Name")});
        w->cmdSortUp->click();
        select(w->lstExportField, {field});
    }
    QString id(int32_t v) const { return QString::number(v); }

    // Tests that need several exports replace this wizard with a new one, which destroys the old
    // window; raw pointers to it must be renewed or cleared.
    std::unique_ptr<frmExportScores> w;
    int32_t cls = 0, other = 0, test = 0, sam = 0, jo = 0, ann = 0, luk = 0, ines = 0;
};

TEST_P(ScoresExportWizard, StepsListsAndButtons)
{
    EXPECT_EQ(w->windowTitle(), q("Export Scores (Cells, unit 1)"));
    EXPECT_EQ(w->step(), 1);
    EXPECT_TRUE(w->optFile->isChecked());
    EXPECT_FALSE(w->cmdBack->isEnabled());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_FALSE(w->cmdFinish->isEnabled());
    EXPECT_EQ(items(w->lstAllFields), SE::AllFields());
    EXPECT_EQ(items(w->lstSortOrder), SE::SortFields());
    EXPECT_EQ(items(w->lstExportField), (QStringList{q("Raw Score"), q("Percentage Score")}));

    w->cmdNext->click();
    EXPECT_EQ(w->step(), 2);
    // The wizard is never shown here, so isVisible() would be false for both frames. isVisibleTo
    // asks whether the frame would appear if the wizard did.
    EXPECT_FALSE(w->fraStep1->isVisibleTo(w.get()));
    EXPECT_TRUE(w->fraStep2->isVisibleTo(w.get()));
    EXPECT_TRUE(w->cmdBack->isEnabled() && !w->cmdNext->isEnabled() && w->cmdFinish->isEnabled());
    // Answers are queued before the click, because the message appears and is answered while
    // click() is still running.
    prompts().answer(vb::vbOK, q("Please select the fields to export."));
    w->cmdFinish->click();
    EXPECT_EQ(prompts().shown().last().style & vb::vbExclamation, vb::vbExclamation);

    // ">>" brings the selection in its old order to the top, selected; "<<" sends items back to the top.
    select(w->lstAllFields, {q("Raw Score"), q("Last Name")});
    // Raw Score was selected before Last Name, yet they arrive as Last Name, Raw Score: the order
    // of the list counts, not the order of selecting.
    w->cmdAdd->click();
    select(w->lstAllFields, {q("Username")});
    w->cmdAdd->click();
    EXPECT_EQ(items(w->lstExportOrder), (QStringList{q("Username"), q("Last Name"), q("Raw Score")}));
    EXPECT_TRUE(w->lstExportOrder->item(0)->isSelected());
    EXPECT_FALSE(w->lstExportOrder->item(1)->isSelected());
    // Adding moves a field rather than copying it, so a field cannot be picked twice.
    EXPECT_FALSE(items(w->lstAllFields).contains(q("Username")));
    // Up and Down: the item moves and stays selected; the ends disable them.
    select(w->lstExportOrder, {q("Username")});
    EXPECT_FALSE(w->cmdUp->isEnabled());
    EXPECT_TRUE(w->cmdDown->isEnabled());
    // Two clicks without selecting again take Username from row 0 to row 2, which works only if
    // the selection follows the moved item.
    w->cmdDown->click();
    w->cmdDown->click();
    EXPECT_EQ(items(w->lstExportOrder), (QStringList{q("Last Name"), q("Raw Score"), q("Username")}));
    EXPECT_TRUE(w->lstExportOrder->item(2)->isSelected());
    EXPECT_TRUE(w->cmdUp->isEnabled());
    EXPECT_FALSE(w->cmdDown->isEnabled());
    w->cmdRemove->click();
    // A removed field goes to the top of the list, not back to its former place.
    EXPECT_EQ(items(w->lstAllFields).first(), q("Username"));
    w->cmdSelectAll->click();
    EXPECT_EQ(w->lstAllFields->selectedItems().size(), w->lstAllFields->count());

    // Back loses the choices of steps 2 and 3.
    w->cmdBack->click();
    EXPECT_EQ(w->step(), 1);
    EXPECT_EQ(w->lstExportOrder->count(), 0);
    EXPECT_EQ(items(w->lstAllFields), SE::AllFields());
    w->optApplication->setChecked(true);
    w->cmdNext->click();
    EXPECT_EQ(w->step(), 3);
    prompts().answer(vb::vbOK, q("Please select the field to export."));
    w->cmdFinish->click();
    select(w->lstSortOrder, {q("Username")});
    // Username is the last row, so only Up is possible; one click then takes it from index 5 to
    // index 4.
    EXPECT_TRUE(w->cmdSortUp->isEnabled());
    EXPECT_FALSE(w->cmdSortDown->isEnabled());
    w->cmdSortUp->click();
    EXPECT_EQ(items(w->lstSortOrder).at(4), q("Username"));
    w->cmdBack->click();
    EXPECT_EQ(items(w->lstSortOrder), SE::SortFields());
    w->cmdCancel->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_P(ScoresExportWizard, TheFileHasALineAnAttemptQuotedWhereNeeded)
{
    // Follows one wizard through a cancelled and then a successful save, and compares the file
    // byte for byte.
    const QString file = path(q("scores.csv"));
    chooseFields({q("Last Name"), q("First Name"), q("Raw Score"), q("Percentage Score"), q("Start Date"), q("Internal ID")});
    // A cancelled save dialog keeps the wizard; the dialog proposes "scores.csv".
    prompts().reply(PromptRequest::SaveFile, platform::CancelReply());
    w->cmdFinish->click();
    EXPECT_NE(w->result(), QDialog::Accepted);
    const PromptRequest& asked = prompts().shown().last();
    EXPECT_EQ(asked.title, q("Export File Name"));
    EXPECT_EQ(asked.options.value(QLatin1String(platform::PromptOption::FileName)).toString(), q("scores.csv"));
    EXPECT_EQ(asked.options.value(QLatin1String(platform::PromptOption::Filter)).toString(), q("Comma Delimited (*.csv)|*.csv"));

    // The file already exists with other content, so the comparison below also proves that the
    // export replaces it and does not append.
    writeBytes(file, "old");
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({file}));
    prompts().answer(vb::vbOK, q("Scores exported successfully to file ") + file + u'.');
    w->cmdFinish->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Every attempt of every user of the test in this class; Łukasz makes it UTF-8 with its mark.
    const QString expected = q("Ng,Ines,50,100,,") + id(ines) + q(",\r\n")
                             + q("\"O'Brien, Jr.\",Sam,80,80,2026-02-01 09:00:00,") + id(sam) + q(",\r\n")
                             + q("\"O'Brien, Jr.\",Sam,85.5,85.5,2026-02-02 10:30:00,") + id(sam) + q(",\r\n")
                             + q("\"Smith \"\"Smitty\"\"\",Jo,42,0,,") + id(jo) + q(",\r\n")
                             + q("Young,Łukasz,-2.5,-25,,") + id(luk) + q(",\r\n")
                             + q("Zed,\"Ann\nMarie\",,,,") + id(ann) + q(",\r\n");
    // The mark is expected because Ł has no place in Windows-1252. Each field is followed by a
    // comma, the last one too, so each record ends in a comma and CR LF. Rows go by last name, and
    // Sam's two by start date; missing scores and dates leave empty fields.
    EXPECT_EQ(fileBytes(file), QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    // The suite's reader takes it line for line (the trailing comma an empty last field).
    const QList<QStringList> back = cellTexts(platform::db::ReadCsvRecords(fileBytes(file)));
    // The bytes hold seven line breaks but only six records: the line feed inside Ann's quoted
    // first name must not split her row.
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back[5].mid(0, 2), (QStringList{q("Zed"), q("Ann\nMarie")}));
}

TEST_P(ScoresExportWizard, TwoFieldsInWindows1252AndAFailedWriteIsNoSuccess)
{
    // After these two updates the first names fit Windows-1252 and hold no line break; the file
    // expected at the end has no UTF-8 mark.
    sql(q("update takers set ta_first = 'Lukasz' where ta_id = %1").arg(luk));
    sql(q("update takers set ta_first = 'Ann' where ta_id = %1").arg(ann));
    chooseFields({q("Last Name"), q("Raw Score")});
    // The folder does not exist, so the file cannot be opened. The wizard must report that and
    // stay open with its choices.
    const QString bad = path(q("no/such/folder/scores.csv"));
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({bad}));
    prompts().answer(vb::vbOK, q("The scores could not be exported to file ") + bad);
    w->cmdFinish->click();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(prompts().shown().last().style & vb::vbCritical, vb::vbCritical);

    // The same wizard finishes again without choosing the fields anew, which shows that the failed
    // attempt kept them.
    const QString file = path(q("two.csv"));
    prompts().reply(PromptRequest::SaveFile, platform::FileDialogReply({file}));
    prompts().answer(vb::vbOK, q("Scores exported successfully to file "));
    w->cmdFinish->click();
    // Zed has no score, so his line is the name, a comma, an empty field and its closing comma:
    // "Zed,,".
    EXPECT_EQ(fileBytes(file), QByteArray("Ng,50,\r\n\"O'Brien, Jr.\",80,\r\n\"O'Brien, Jr.\",85.5,\r\n\"Smith \"\"Smitty\"\"\",42,\r\nYoung,-2.5,\r\nZed,,\r\n"));
}

TEST_P(ScoresExportWizard, KeysTypeEachTakersLatestScoreAndADownArrow)
{
    KeyRecorder rec;
    platform::ui::setKeys(&rec);
    struct Case {
        const char* field;
        std::vector<int> keys;
    };
    // There is one Down for each taker, with or without a score, so the scores stay level with the
    // rows of the gradebook: four takers, four Downs. Sam counts once although he has two
    // attempts.
    const Case cases[] = {
        // O'Brien's latest 85.5, Smith 42 (percent 0), Young -2.5, Zed no score: only the arrow; the instructor not at all.
        {"Raw Score", {'8', '5', vk::Decimal, '5', vk::Down, '4', '2', vk::Down, vk::Subtract, '2', vk::Decimal, '5', vk::Down, vk::Down}},
        {"Percentage Score", {'8', '5', vk::Decimal, '5', vk::Down, '0', vk::Down, vk::Subtract, '2', '5', vk::Down, vk::Down}},
    };
    for (const Case& c : cases) {
        rec.keys.clear();
        // Each case needs a new wizard, since the last one has been accepted. The recorder is
        // pointed at the new window before any key goes out.
        w = std::make_unique<frmExportScores>();
        w->setClassID(cls);
        w->setTestID(test);
        w->pauseMs = 0;
        rec.watched = w.get();
        chooseKeys(q(c.field));
        // Cancel at the activation message: nothing typed, the wizard stays.
        prompts().answer(vb::vbCancel, q("Please activate your Gradebook / Spreadsheet application"));
        w->cmdFinish->click();
        EXPECT_TRUE(rec.keys.empty());
        EXPECT_EQ(prompts().shown().last().style, vb::vbOKCancel);
        // The same wizard is finished a second time after the cancel, now with OK for the pause
        // message and for the success message that follows the typing.
        prompts().answer(vb::vbOK, q("Veltora will pause for 5 seconds"));
        prompts().answer(vb::vbOK, q("Scores exported successfully."));
        w->cmdFinish->click();
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(rec.keys, c.keys) << c.field;
        // The wizard must be disabled while keys go out and enabled again afterwards, which the
        // next line checks.
        EXPECT_FALSE(rec.watchedEnabled) << "the window took clicks while typing";
        EXPECT_TRUE(w->isEnabled());
    }
    // The watched wizard is destroyed when the next one is assigned, so the recorder must let go
    // of it first.
    rec.watched = nullptr;

    // Without a desktop that takes key strokes the export is refused before the message.
    rec.keys.clear();
    rec.there = false;
    w = std::make_unique<frmExportScores>();
    w->setClassID(cls);
    w->setTestID(test);
    chooseKeys(q("Raw Score"));
    prompts().answer(vb::vbOK, q("only on an X11 desktop"));
    w->cmdFinish->click();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(rec.keys.empty());
}

// The child: a gradebook column of text boxes; Down moves to the next box, and
// after the last box's Down it prints what the boxes hold.
TEST(ScoresExportChild, Gradebook)
{
    // The variable is set only by the test that starts this program as a child. In an ordinary run
    // there is nobody to type, so the test skips itself.
    if (qEnvironmentVariableIsEmpty("VTS_GRADEBOOK_CHILD"))
        GTEST_SKIP() << "run by ScoresExportWizard.KeysLandInARealTextBoxOfAnotherProgram";
    struct Column : QWidget {
        std::vector<QLineEdit*> boxes;
        bool done = false;
        explicit Column(int n)
        {
            auto* l = new QVBoxLayout(this);
            for (int i = 0; i < n; ++i) {
                boxes.push_back(new QLineEdit(this));
                // The filter lets the column see each key before the text box does.
                boxes.back()->installEventFilter(this);
                l->addWidget(boxes.back());
            }
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // Only presses of Down are held back; other events pass on, so digits, minus and point
            // are typed into the box by Qt's normal handling.
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Down)
                return false;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i] == o) {
                    if (i + 1 < boxes.size())
                        boxes[i + 1]->setFocus();
                    else
                        done = true;
                }
            // Down is swallowed in each box. From the last box it moves nowhere and sets done,
            // which ends the waiting loop below.
            return true;
        }
    } column(4);
    column.show();
    column.activateWindow();
    column.boxes[0]->setFocus();
    QDeadlineTimer focus(60000);
    // Activation is granted by the window system some time after the request, so events are
    // processed until the first box has the focus in an active window, for at most 60 seconds.
    while (!(column.boxes[0]->hasFocus() && column.isActiveWindow()) && !focus.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(column.boxes[0]->hasFocus());
    // Tells the parent that typing may begin. Output to a pipe is buffered, so without the flush
    // the line could stay here while the parent waits.
    printf("ready\n");
    fflush(stdout);
    QDeadlineTimer typed(120000);
    while (!column.done && !typed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList texts;
    for (QLineEdit* b : column.boxes)
        texts << b->text();
    printf("cells=%s\n", texts.join(u'|').toUtf8().constData());
    fflush(stdout);
}

TEST_P(ScoresExportWizard, KeysLandInARealTextBoxOfAnotherProgram)
{
    XServer x;
    if (!x.start())
        GTEST_SKIP() << "no X server (Xvfb) here to type into";
    QProcess child;
    child.setProcessEnvironment(x.childEnvironment(QStringLiteral("VTS_GRADEBOOK_CHILD")));
    // Starts this same test program again, limited to the gradebook test, as a separate process on
    // the X server's display.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScoresExportChild.Gradebook")});
    ASSERT_TRUE(child.waitForStarted(30000));
    // No key may be sent before this line arrives, or it would miss the text box.
    ASSERT_EQ(lineStarting(child, "ready", 90000), "ready") << child.readAllStandardError().toStdString();
    // The sender is made for the display of the test's own server, so the keys do not go to the
    // desktop the tests run on. Declared after x, it is also destroyed before it.
    auto sender = platform::ui::makeXTestKeySender(x.display);
    ASSERT_TRUE(sender->available());
    platform::ui::setKeys(sender.get());
    chooseKeys(q("Raw Score"));
    prompts().answer(vb::vbOK, q("Please activate"));
    prompts().answer(vb::vbOK, q("Scores exported successfully."));
    w->cmdFinish->click();
    // Four boxes joined by bars: Sam's latest 85.5, Jo's 42, Łukasz's -2.5 and an empty box for
    // Ann, hence the bar at the end.
    EXPECT_EQ(lineStarting(child, "cells=", 90000), "cells=85.5|42|-2.5|");
    child.waitForFinished(30000);
}

// Runs each test of the wizard class once per database engine; the two plain tests, for the rules
// and the gradebook child, do not depend on an engine.
INSTANTIATE_TEST_SUITE_P(Engines, ScoresExportWizard, VTS_ALL_DB_ENGINES);

} // namespace
