// The stand-alone window: its views and buttons, the attempt list, the checks of
// the personal information and what is written, and the lock on close.
#include "Rizode/ui/frmStandAlone.h"
#include "common/CMD5.h"
#include "platform/ui/FlexGrid.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>

using namespace vts::test;
using rizode::frmStandAlone;

namespace {

class StandAlone : public RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().RunSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take, option_exit) values (1, ") + b(true)
                    + QStringLiteral(", '0', '0', '2')"));
        cls = addClass(QStringLiteral("BIO1"));
        const QDateTime now = vb::Now();
        test = addTest(QStringLiteral("Cells"), now.addDays(-1), now.addDays(1), cls);
        me = addUser(QStringLiteral("eli"), QStringLiteral("Secret1"), 3, false, QStringLiteral("444-55-6666"));
        other = addUser(QStringLiteral("Other"), QStringLiteral("pw"), 3);
        enrol(me, cls, test, now.addDays(-1));
        type(QStringLiteral("eli"), QStringLiteral("Secret1"));
        login().executeOK_Click();
        win = rizode::StandAloneForm();
        ASSERT_NE(win, nullptr);
    }
    void TearDown() override
    {
        delete rizode::StandAloneForm();
        RizodeTest::TearDown();
    }
    void attempt(int32_t ta, int32_t tst, int32_t cl, const QString& attempts, bool exitOk)
    {
        db().RunSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts, su_exit_ok, su_datestarted) values "
                                   "(%1, %2, %3, %4, %5, ")
                        .arg(tst)
                        .arg(ta)
                        .arg(cl)
                        .arg(attempts, b(exitOk))
                    + db().EscapeDateDB(QDateTime(QDate(2026, 3, 9), QTime(9, 30))) + u')');
    }
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w) { focus(w, QEvent::FocusOut); }
    QVariant takerValue(const QString& column)
    {
        RecordsetPtr rs = db().RunSQLReturnRS(QStringLiteral("select %1 from takers where ta_id = %2").arg(column).arg(me), 0, 1, 1);
        const QVariant v = rs->value(0);
        rs->Close();
        return v;
    }
    void editInfo()
    {
        win->btnEditMyInfo->click();
        ASSERT_TRUE(win->frameMyInfo->isVisible());
    }

    frmStandAlone* win = nullptr;
    int32_t cls = 0, test = 0, me = 0, other = 0;
};

TEST_P(StandAlone, TheMenuAndItsViews)
{
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(login().isVisible());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Standalone Rizode"));
    EXPECT_TRUE(win->frameMainMenu->isVisible());
    EXPECT_FALSE(win->btnGenericSave->isVisible());
    EXPECT_FALSE(win->btnLo->isVisible());
    EXPECT_EQ(win->helpContextId(), 2405);
    EXPECT_EQ(win->btnTakeTest->text(), QStringLiteral("Take Test"));
    EXPECT_EQ(win->btnCancel->text(), QStringLiteral("Log Out"));

    // No attempts yet: the message, the menu stays.
    prompts().answer(vb::vbOK, QStringLiteral("Sorry, there are no test results to be saved at this time."));
    win->btnSave->click();
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("No test results available"));
    EXPECT_TRUE(win->frameMainMenu->isVisible());
    EXPECT_FALSE(win->frameSave->isVisible());

    editInfo();
    EXPECT_FALSE(win->frameMainMenu->isVisible());
    EXPECT_TRUE(win->btnGenericSave->isVisible() && win->btnMMCancel->isVisible() && win->btnLo->isVisible());
    EXPECT_EQ(win->btnMMCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(win->lblMMCancel->text(), QStringLiteral("Return to the main menu without saving changes"));
    EXPECT_EQ(win->lblGenericSave->text(), QStringLiteral("Save changes and return to the main menu"));
    EXPECT_EQ(win->helpContextId(), 2406);
    // The boxes: the row's values, never the password, the lengths and masks of the design.
    EXPECT_EQ(win->TALAST->text(), QStringLiteral("Lane"));
    EXPECT_EQ(win->TAFIRST->text(), QStringLiteral("Ada"));
    EXPECT_EQ(win->TAUsername->text(), QStringLiteral("eli"));
    EXPECT_EQ(win->TASSNUM->text(), QStringLiteral("444-55-6666"));
    EXPECT_FALSE(win->TASSNUM->isEnabled());
    EXPECT_TRUE(win->TAPassword->text().isEmpty());
    EXPECT_EQ(win->TAPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(win->TAPassword2->echoMode(), QLineEdit::Password);
    const std::pair<QLineEdit*, int> lengths[] = {{win->TALAST, 20}, {win->TAUsername, 16}, {win->TAPassword, 16},
                                                  {win->TASSNUM, 11},  {win->TASTATE, 2},     {win->TAEmail, 100}};
    for (const auto& [box, max] : lengths)
        EXPECT_EQ(box->maxLength(), max) << box->objectName().toStdString();

    win->btnMMCancel->click();
    EXPECT_TRUE(win->frameMainMenu->isVisible());
    EXPECT_FALSE(win->frameMyInfo->isVisible());
    EXPECT_FALSE(win->btnLo->isVisible());
    EXPECT_EQ(win->helpContextId(), 2405);
}

TEST_P(StandAlone, TheAttemptListAndItsSave)
{
    attempt(me, test, cls, QStringLiteral("1"), true);
    attempt(me, test, cls, QStringLiteral("2"), false);
    attempt(me, 999999, 888888, QStringLiteral("3"), true);
    attempt(other, test, cls, QStringLiteral("1"), true);
    win->btnSave->click();
    ASSERT_TRUE(win->frameSave->isVisible());
    EXPECT_FALSE(win->frameMainMenu->isVisible());
    EXPECT_EQ(win->btnMMCancel->text(), QStringLiteral("Return to Main Menu"));
    EXPECT_TRUE(win->lblMMCancel->text().isEmpty());
    EXPECT_EQ(win->lblGenericSave->text(), QStringLiteral("Highlight a Test and then click Save"));
    EXPECT_EQ(win->helpContextId(), 2407);
    platform::ui::FlexGrid& g = *win->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Test Name"));
    EXPECT_EQ(g.TextMatrix(0, 5), QStringLiteral("Attempt"));
    EXPECT_EQ(g.ColWidth(4), 0);
    EXPECT_EQ(g.ColWidth(1), 2500);
    const char* expected[][3] = {{"Cells", "BIO1", "1"}, {"Cells", "BIO1", "Incomplete"}, {"", "", "3"}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 1), QString::fromLatin1(expected[r - 1][0])) << r;
        EXPECT_EQ(g.TextMatrix(r, 2), QString::fromLatin1(expected[r - 1][1])) << r;
        EXPECT_EQ(g.TextMatrix(r, 5), QString::fromLatin1(expected[r - 1][2])) << r;
        EXPECT_EQ(g.TextMatrix(r, 4), QStringLiteral("No"));
        EXPECT_FALSE(g.TextMatrix(r, 3).isEmpty());
    }

    // Nothing highlighted, then the first attempt into a folder.
    g.setRow(0);
    g.setRowSel(0);
    prompts().answer(vb::vbOK, QStringLiteral("Chose a Test to export."));
    win->btnGenericSave->click();
    QTemporaryDir out;
    platform::PromptReply folder;
    folder.accepted = true;
    folder.files << out.path();
    g.setRow(1);
    g.setRowSel(1);
    prompts().reply(platform::PromptRequest::Folder, folder, QStringLiteral("Select a location for the scores file"));
    prompts().answer(vb::vbOK, QStringLiteral("The Scores File has been saved successfully"));
    win->btnGenericSave->click();
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("Ada Lane_Cells#1.mdb"))));
    EXPECT_TRUE(win->frameSave->isVisible());
    win->btnMMCancel->click();
    EXPECT_TRUE(win->frameMainMenu->isVisible());
}

TEST_P(StandAlone, TheFieldChecksWriteNothing)
{
    editInfo();
    // The last name cannot be emptied.
    focus(win->TALAST, QEvent::FocusIn);
    win->TALAST->setText(QStringLiteral("   "));
    leave(win->TALAST);
    EXPECT_EQ(win->TALAST->text(), QStringLiteral("Lane"));
    focus(win->TALAST, QEvent::FocusIn);
    win->TALAST->setText(QStringLiteral("  Moss "));
    leave(win->TALAST);
    EXPECT_EQ(win->TALAST->text(), QStringLiteral("Moss"));

    prompts().answer(vb::vbOK, QStringLiteral("Invalid characters in Password."));
    win->TAPassword->setText(QStringLiteral("a b"));
    EXPECT_TRUE(win->TAPassword->text().isEmpty());

    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"e li", "Invalid characters in User Name. You must use only letters and numbers, with no blank spaces."},
        {"", "You must enter a User ID."},
        {"ADMINISTRATOR", "You can't select a restricted username."},
        {"OTHER", "You already have a user with that User Name. User Names must be unique."},
    };
    for (const Case& c : cases) {
        win->TAUsername->setText(QString::fromLatin1(c.name));
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        leave(win->TAUsername);
        EXPECT_EQ(prompts().pending(), 0) << c.name;
    }
    // A valid name passes and still writes nothing; Cancel writes nothing either.
    win->TAUsername->setText(QStringLiteral("eli2"));
    const int shown = int(prompts().shown().size());
    leave(win->TAUsername);
    EXPECT_EQ(int(prompts().shown().size()), shown);
    win->btnMMCancel->click();
    EXPECT_EQ(takerValue(QStringLiteral("ta_username")).toString(), QStringLiteral("eli"));
    EXPECT_EQ(takerValue(QStringLiteral("ta_last")).toString(), QStringLiteral("Lane"));
}

TEST_P(StandAlone, SaveKeepsOrChangesThePasswordAndRefusesAMismatch)
{
    const QString stored = takerValue(QStringLiteral("ta_password")).toString();
    editInfo();
    win->TACITY->setText(QStringLiteral("Leeds"));
    win->Address->setPlainText(QStringLiteral("1 Main St"));
    win->TAEmail->clear();
    win->btnGenericSave->click();
    EXPECT_TRUE(win->frameMainMenu->isVisible());
    EXPECT_EQ(takerValue(QStringLiteral("ta_city")).toString(), QStringLiteral("Leeds"));
    EXPECT_EQ(takerValue(QStringLiteral("ta_address")).toString(), QStringLiteral("1 Main St"));
    EXPECT_TRUE(takerValue(QStringLiteral("ta_email")).isNull());
    EXPECT_EQ(takerValue(QStringLiteral("ta_password")).toString(), stored);

    // Different passwords: the message, the view stays, nothing written.
    editInfo();
    win->TAPassword->setText(QStringLiteral("New1"));
    win->TAPassword2->setText(QStringLiteral("New2"));
    win->TACITY->setText(QStringLiteral("York"));
    prompts().answer(vb::vbOK, QStringLiteral("The password you have entered does not match."));
    win->btnGenericSave->click();
    EXPECT_TRUE(win->frameMyInfo->isVisible());
    EXPECT_EQ(takerValue(QStringLiteral("ta_city")).toString(), QStringLiteral("Leeds"));

    // A duplicate name found again by Save: nothing written.
    win->TAPassword2->setText(QStringLiteral("New1"));
    win->TAUsername->setText(QStringLiteral("other"));
    prompts().answer(vb::vbOK, QStringLiteral("User Names must be unique."));
    win->btnGenericSave->click();
    EXPECT_TRUE(win->frameMyInfo->isVisible());
    EXPECT_EQ(takerValue(QStringLiteral("ta_username")).toString(), QStringLiteral("eli"));

    win->TAUsername->setText(QStringLiteral("eli"));
    win->btnGenericSave->click();
    EXPECT_TRUE(win->frameMainMenu->isVisible());
    EXPECT_EQ(takerValue(QStringLiteral("ta_password")).toString(), CMD5().md5(QStringLiteral("New1")));
    EXPECT_EQ(takerValue(QStringLiteral("ta_city")).toString(), QStringLiteral("York"));
}

TEST_P(StandAlone, TakeTestHidesTheWindowAndClosingDropsTheLock)
{
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)), 1);
    // A tiny window gives the sub-views no height, never a negative one.
    win->resize(120, 20);
    editInfo();
    EXPECT_EQ(win->frameMyInfo->height(), 0);
    EXPECT_EQ(win->frameMainMenu->height(), 20);
    win->btnMMCancel->click();
    win->resize(900, 640);
    win->btnTakeTest->click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_TRUE(mainWin().isVisible());
    EXPECT_EQ(mainWin().geometry(), win->geometry());
    win->close();
    EXPECT_EQ(count(QStringLiteral("locks"), QStringLiteral("lk_ta_id = %1").arg(me)), 0);
    EXPECT_TRUE(login().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, StandAlone, VTS_ALL_DB_ENGINES);

} // namespace

namespace {

TEST(StandAloneHelp, TheThreeViewsHaveTheirTopicsInTheHelpFile)
{
    QFile f(vts::test::sourceDir() + QStringLiteral("/Rizode/help/RIZODE.HLP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    for (const char* topic : {"2405", "2406", "2407"})
        EXPECT_TRUE(text.contains(QByteArray("name=\"") + topic + '"')) << topic;
}

} // namespace
