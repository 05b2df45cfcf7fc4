// The system settings panel on each engine: every field's round trip through the
// admin row, the port rule, blanks and Nulls, the log level's kept bits, logo drops,
// the computer name, the stored password form, a failed save, and the connection
// test against a local SMTP server.
#include "MainMenu/SysControlModel.h"
#include "MainMenu/ui/VTSVL_SysControl.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modAuthDirectory.h"
#include "tests/MainMenu/TreeFixture.h"
#include "platform/VB.h"
#include "tests/support/MailPeers.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using vts::test::prompts;

namespace {

TEST(SettingsRules, PortsAndLevelsAndNames)
{
    // A typed port and the text kept for it. Whole numbers from 0 to 65535 stay as typed; a number
    // outside that range, a fraction, a word or an empty box becomes "0", so 70000 is not cut down
    // to the highest port.
    struct Port {
        const char* typed;
        const char* kept;
    };
    for (const Port& p : {Port{"25", "25"}, Port{"65535", "65535"}, Port{"70000", "0"}, Port{"-1", "0"}, Port{"abc", "0"},
                          Port{"", "0"}, Port{"0", "0"}, Port{"2.5", "0"}})
        EXPECT_EQ(SysControlModel::CheckedPort(QLatin1String(p.typed)), QLatin1String(p.kept)) << p.typed;
    using SysControlModel::LogOptions;
    // A stored log level, the option and boxes it shows, and the level written back. Level 0 is
    // option 0, -1 is option 1 and other values are option 2, where bit 1 stands for additions, 2
    // for deletions and 4 for changes.
    struct Level {
        int32_t stored;
        int option;
        bool add, del, changes;
        int32_t back;
    };
    for (const Level& l : {Level{0, 0, false, false, false, 0}, Level{-1, 1, false, false, false, -1},
                           Level{3, 2, true, true, false, 3}, Level{11, 2, true, true, false, 11},
                           Level{4, 2, false, false, true, 4}, Level{8, 2, false, false, false, 8}}) {
        // Level 11 is 8 + 2 + 1: additions and deletions are set, and the 8 has no box. KeptBits
        // carries it, so the way back gives 11 rather than 3. Level 8 alone shows option 2 with
        // all three boxes clear and still comes back as 8.
        const LogOptions o = SysControlModel::OptionsOfLevel(l.stored);
        EXPECT_EQ(o.option, l.option) << l.stored;
        EXPECT_EQ(o.additions, l.add) << l.stored;
        EXPECT_EQ(o.deletions, l.del) << l.stored;
        EXPECT_EQ(o.changes, l.changes) << l.stored;
        EXPECT_EQ(SysControlModel::LevelOfOptions(o, SysControlModel::KeptBits(l.stored)), l.back) << l.stored;
    }
    // Leaving level -1 for option 2 with additions alone must give 1, so the bits of -1 are not
    // carried over as kept bits. In the next check option 0 wins over both the ticked boxes and
    // the kept 8 of level 11.
    EXPECT_EQ(SysControlModel::LevelOfOptions({2, true, false, false}, SysControlModel::KeptBits(-1)), 1);
    EXPECT_EQ(SysControlModel::LevelOfOptions({0, true, true, true}, SysControlModel::KeptBits(11)), 0);
    // The extension is what follows the last dot, in any letter case: "x.y.jpg" is accepted and
    // "b.jpg.txt" is not. A name needs both a dot and something in front of it, which rules out
    // "bmp" and ".gif".
    for (const char* ok : {"a.ICO", "b.bmp", "c.Gif", "d.jpg", "e.JPEG", "x.y.jpg"})
        EXPECT_TRUE(SysControlModel::IsLogoExtension(QLatin1String(ok))) << ok;
    for (const char* no : {"a.png", "bmp", ".gif", "b.jpg.txt", ""})
        EXPECT_FALSE(SysControlModel::IsLogoExtension(QLatin1String(no))) << no;
    // Dropped paths may use either kind of slash, whatever platform the test runs on.
    EXPECT_EQ(SysControlModel::DroppedFileName(QStringLiteral("C:\\pics\\logo.gif")), QStringLiteral("logo.gif"));
    EXPECT_EQ(SysControlModel::DroppedFileName(QStringLiteral("/tmp/a/logo.bmp")), QStringLiteral("logo.bmp"));
    // No result means that nothing changed. A blank entry puts the old name back in the box
    // without storing it, while a real entry is stored exactly as typed, its leading blank
    // included.
    EXPECT_FALSE(SysControlModel::ComputerNameAfterEdit(QStringLiteral("PC1"), QStringLiteral("PC1")).has_value());
    const auto blank = SysControlModel::ComputerNameAfterEdit(QStringLiteral("PC1"), QStringLiteral("   "));
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(blank->boxText, QStringLiteral("PC1"));
    EXPECT_FALSE(blank->store);
    const auto typed = SysControlModel::ComputerNameAfterEdit(QStringLiteral("PC1"), QStringLiteral(" Lab 2"));
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->boxText, QStringLiteral(" Lab 2"));
    EXPECT_TRUE(typed->store);
}

// Drives the panel through its controls and checks the admin row behind it. Showing the panel
// loads the row and hiding it saves, so a test edits between open() and closePanel() and then
// reads the columns.
class Settings : public vts::test::TreeDbTest {
protected:
    void TearDown() override
    {
        // The panel works on the fixture's database, so it is destroyed before the base class
        // takes that database down.
        panel.reset();
        TreeDbTest::TearDown();
    }
    // The panel is built once and reused, and each show loads the row again. A test that wants
    // nothing left over from earlier widgets resets panel first, so that this builds a new one.
    void open()
    {
        if (!panel)
            panel = std::make_unique<VTSVL_SysControl>();
        panel->show();
    }
    void closePanel() { panel->hide(); }
    // Controls are found by object name. Members of a control array carry their index in the name,
    // such as "txtName(3)".
    template <class T> T* child(const QString& name) { return panel->findChild<T*>(name); }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
    QVariant column(const QString& name) { return vldb().SelectSingletonField(name, QStringLiteral("admin"), QString()); }
    // Delivers the focus event straight to the widget, so its enter and leave handling runs
    // without the window having to be active. The real focus does not move.
    static void focus(QWidget* w, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::OtherFocusReason);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<VTSVL_SysControl> panel;
};

TEST_P(Settings, EachFieldGoesToItsColumnAndBack)
{
    open();
    box(QStringLiteral("txtSMTPHost"))->setText(QStringLiteral("mail.example.org"));
    box(QStringLiteral("txtSMTPPort"))->setText(QStringLiteral("587"));
    box(QStringLiteral("txtSMTPUser"))->setText(QStringLiteral("mailer"));
    box(QStringLiteral("txtSMTPFrom"))->setText(QStringLiteral("office@example.org"));
    box(QStringLiteral("Text1"))->setText(QStringLiteral("250"));
    // The apostrophe, backslash and double quotes in this and the next text are characters that
    // engines treat differently inside SQL strings; they must come back unchanged on each engine.
    box(QStringLiteral("Text2"))->setText(QStringLiteral("O'Neill College"));
    child<QPlainTextEdit>(QStringLiteral("Text3"))->setPlainText(QStringLiteral("Back\\slash \"quoted\""));
    for (int i = 0; i < 6; ++i)
        box(QStringLiteral("txtName(%1)").arg(i))->setText(QStringLiteral("Name%1").arg(i));
    // The boxes count from 0 and the columns from 1, so box 9 with the text "Field 10" is expected
    // in user_custom_10.
    for (int i = 0; i < 10; ++i)
        box(QStringLiteral("txtUserCustom(%1)").arg(i))->setText(QStringLiteral("Field %1").arg(i + 1));
    child<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
    child<QCheckBox>(QStringLiteral("Check2"))->setChecked(true);
    panel->ucRTFDisclaimer->SetTextRTF(QStringLiteral("{\\rtf1 Agree please.}"));
    panel->ucRTFEditor1->SetTextRTF(QStringLiteral("{\\rtf1 Template.}"));
    child<QRadioButton>(QStringLiteral("logLevel(1)"))->click();
    closePanel();
    EXPECT_EQ(column(QStringLiteral("smtp_host")).toString(), QStringLiteral("mail.example.org"));
    EXPECT_EQ(column(QStringLiteral("smtp_port")).toInt(), 587);
    EXPECT_EQ(column(QStringLiteral("smtp_user")).toString(), QStringLiteral("mailer"));
    EXPECT_EQ(column(QStringLiteral("smtp_from")).toString(), QStringLiteral("office@example.org"));
    EXPECT_EQ(column(QStringLiteral("ad_logcount")).toInt(), 250);
    EXPECT_EQ(column(QStringLiteral("ad_institutioninfo")).toString(), QStringLiteral("O'Neill College"));
    EXPECT_EQ(column(QStringLiteral("ad_institutionaddl")).toString(), QStringLiteral("Back\\slash \"quoted\""));
    EXPECT_EQ(column(QStringLiteral("sclassname")).toString(), QStringLiteral("Name0"));
    EXPECT_EQ(column(QStringLiteral("stakersname")).toString(), QStringLiteral("Name5"));
    EXPECT_EQ(column(QStringLiteral("user_custom_10")).toString(), QStringLiteral("Field 10"));
    EXPECT_TRUE(vb::CBool(column(QStringLiteral("ad_warnoncount"))));
    EXPECT_TRUE(vb::CBool(column(QStringLiteral("ad_testlogoshow"))));
    EXPECT_EQ(column(QStringLiteral("ad_loglevel")).toInt(), -1);
    EXPECT_TRUE(column(QStringLiteral("ad_genericdisclaimer")).toString().contains(QStringLiteral("Agree please.")));
    EXPECT_TRUE(column(QStringLiteral("print_tmpl")).toString().contains(QStringLiteral("Template.")));
    EXPECT_EQ(vldb().Count(QStringLiteral("admin"), QStringLiteral("smtp_pass is null")), 1);   // never edited: not written

    // Without a new panel the texts below could be the ones typed above; after the reset they can
    // come only from the stored row.
    panel.reset();
    open();
    EXPECT_EQ(box(QStringLiteral("Text2"))->text(), QStringLiteral("O'Neill College"));
    EXPECT_EQ(box(QStringLiteral("txtSMTPPort"))->text(), QStringLiteral("587"));
    EXPECT_EQ(box(QStringLiteral("txtName(3)"))->text(), QStringLiteral("Name3"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("logLevel(1)"))->isChecked());
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblDBType"))->text(), vldb().Database().getDBTypeString());
    EXPECT_FALSE(child<QLabel>(QStringLiteral("lblDBVersion"))->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblDisclaimer"))->text().contains(vldb().TakerReferencePlural()));
}

TEST_P(Settings, BadPortsAreStoredAsZero)
{
    for (const char* typed : {"70000", "-1", "abc"}) {
        open();
        box(QStringLiteral("txtSMTPPort"))->setText(QLatin1String(typed));
        closePanel();
        EXPECT_EQ(column(QStringLiteral("smtp_port")).toInt(), 0) << typed;
        // The port is corrected in the box as well as in the row, so the panel does not go on
        // showing a number that was not stored.
        EXPECT_EQ(box(QStringLiteral("txtSMTPPort"))->text(), QStringLiteral("0")) << typed;
    }
}

TEST_P(Settings, NullsShowTheirDefaultsAndBlanksAreStoredAsTheRowWants)
{
    // Each of these columns is Null before the panel loads, so the first checks see the defaults
    // the panel fills in: 1000 log entries, port 0, version 2.0, option 0 and an unticked box.
    exec(QStringLiteral("update admin set ad_logcount = NULL, ad_institutioninfo = NULL, ad_version = NULL, ad_loglevel = NULL, "
                        "smtp_port = NULL, ad_warnoncount = NULL, user_custom_1 = 'Old label'"));
    open();
    EXPECT_EQ(box(QStringLiteral("Text1"))->text(), QStringLiteral("1000"));
    EXPECT_EQ(box(QStringLiteral("txtSMTPPort"))->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblDBVersion"))->text(), QStringLiteral("2.0"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("logLevel(0)"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    // Blank boxes are stored in different ways. An emptied custom label becomes Null, the
    // untouched institution text becomes a single blank, and an emptied log count becomes 0 rather
    // than the 1000 shown for Null.
    box(QStringLiteral("txtUserCustom(0)"))->clear();
    box(QStringLiteral("Text1"))->clear();
    closePanel();
    EXPECT_EQ(column(QStringLiteral("ad_institutioninfo")).toString(), QStringLiteral(" "));
    EXPECT_EQ(vldb().Count(QStringLiteral("admin"), QStringLiteral("user_custom_1 is null")), 1);
    EXPECT_EQ(column(QStringLiteral("ad_logcount")).toInt(), 0);
    EXPECT_EQ(column(QStringLiteral("ad_loglevel")).toInt(), 0);
    EXPECT_FALSE(vb::CBool(column(QStringLiteral("ad_warnoncount"))));
}

TEST_P(Settings, LevelBitsBeyondTheThreeAreKept)
{
    exec(QStringLiteral("update admin set ad_loglevel = 11"));
    open();
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("logLevel(2)"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("ckLogAdd"))->isChecked());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("ckLogDel"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("ckLogChanges"))->isChecked());
    closePanel();
    EXPECT_EQ(column(QStringLiteral("ad_loglevel")).toInt(), 11);
    open();
    // Ticking the third box adds 4 to the 11, and the label shows 15 at once, before anything is
    // saved.
    child<QCheckBox>(QStringLiteral("ckLogChanges"))->click();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblLogLevel"))->text(), QStringLiteral("15"));
    // Option 0 drops all bits, the 8 without a box included. The row gets 0 and so does the level
    // that the open database object works with.
    child<QRadioButton>(QStringLiteral("logLevel(0)"))->click();
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("ckLogAdd"))->isEnabled());
    closePanel();
    EXPECT_EQ(column(QStringLiteral("ad_loglevel")).toInt(), 0);
    EXPECT_EQ(vldb().logLevel(), 0);
}

TEST_P(Settings, PictureFilesBecomeTheLogoAndOthersAreRefusedOnce)
{
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = dir.filePath(QStringLiteral("crest.bmp"));
    const QString png = dir.filePath(QStringLiteral("crest.png"));
    const QString other = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    ASSERT_TRUE(image.save(png, "PNG"));
    open();
    prompts().answer(vb::vbOK, QStringLiteral("Could not import the image because of an incorrect file extension."));
    // The refused files lie on both sides of the accepted one. One message covers both of them,
    // and the refusal of the first does not stop the bitmap from being taken.
    panel->Picture1_OLEDragDrop({png, bmp, other});
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(column(QStringLiteral("ad_testlogoname")).toString(), QStringLiteral("crest.bmp"));
    EXPECT_FALSE(child<QLabel>(QStringLiteral("Picture1"))->pixmap().isNull());
    closePanel();
    panel.reset();
    open();
    EXPECT_FALSE(child<QLabel>(QStringLiteral("Picture1"))->pixmap().isNull());   // read back through the cache
}

TEST_P(Settings, TheComputerNameRules)
{
    Session().setSComputerName(QStringLiteral("PC-OLD"));
    open();
    QLineEdit* name = box(QStringLiteral("txtComputerName"));
    EXPECT_EQ(name->text(), QStringLiteral("PC-OLD"));
    focus(name, QEvent::FocusIn);
    name->setText(QStringLiteral("   "));
    focus(name, QEvent::FocusOut);
    EXPECT_EQ(name->text(), QStringLiteral("PC-OLD"));
    // Still empty, so neither setting the session's name at the start nor the blank entry wrote to
    // the registry. A real name, entered next, goes to the session and the registry both.
    EXPECT_TRUE(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name")).toString().isEmpty());
    focus(name, QEvent::FocusIn);
    name->setText(QStringLiteral("Lab 7"));
    focus(name, QEvent::FocusOut);
    EXPECT_EQ(Session().sComputerName(), QStringLiteral("Lab 7"));
    EXPECT_EQ(modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("Computer Name")).toString(), QStringLiteral("Lab 7"));
    // The sender must be an address.
    QLineEdit* from = box(QStringLiteral("txtSMTPFrom"));
    from->setText(QStringLiteral("not an address"));
    prompts().answer(vb::vbOK, QStringLiteral("Please enter a valid email address."));
    focus(from, QEvent::FocusOut);
    EXPECT_EQ(prompts().shown().size(), 1);
    // An empty sender is allowed: leaving the box raises no further message, so the count stays at
    // 1.
    from->setText(QString());
    focus(from, QEvent::FocusOut);
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(Settings, ThePasswordIsStoredProtectedAndNeverShown)
{
    open();
    QLineEdit* pass = box(QStringLiteral("txtSMTPPass"));
    EXPECT_TRUE(pass->text().isEmpty());
    pass->setFocus();
    // The password is typed key by key because a line edit reports textEdited for typed input but
    // not for setText.
    QTest::keyClicks(pass, QStringLiteral("s3cret"));
    closePanel();
    const QString stored = column(QStringLiteral("smtp_pass")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("bf1:"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(modAuth::RevealStoredSecret(stored, CDAC_ADO_mod::PasswordCipherKey()), QStringLiteral("s3cret"));
    open();
    // The box shows a fixed mask of eight asterisks, not the six characters of the password.
    // Closing without an edit must leave the column alone, or the mask itself would be stored as
    // the password.
    EXPECT_EQ(pass->text(), QStringLiteral("********"));
    closePanel();
    EXPECT_EQ(column(QStringLiteral("smtp_pass")).toString(), stored);   // not edited: not written
}

TEST_P(Settings, AFailedSaveIsReported)
{
    open();
    // This number is above 2147483647, the largest 32-bit integer, so the save fails with one
    // message and the column keeps another value.
    box(QStringLiteral("Text1"))->setText(QStringLiteral("9999999999"));
    prompts().answer(vb::vbOK);
    closePanel();
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_NE(column(QStringLiteral("ad_logcount")).toString(), QStringLiteral("9999999999"));
}

TEST_P(Settings, TheConnectionTestSendsWithTheStoredPassword)
{
    vts::test::SmtpServer server;
    VTS_REQUIRE_PEER(server.start({QStringLiteral("mailer"), QStringLiteral("pw-1"), {}, {}}), server.error());
    // The row is filled before open(), since the panel reads it on being shown. The protected
    // password goes in with the last arg() call, so a percent sign in it could not be taken for a
    // place marker.
    exec(QStringLiteral("update admin set smtp_host = '127.0.0.1', smtp_port = %1, smtp_user = 'mailer', smtp_pass = '%2', "
                        "smtp_from = 'office@example.org'")
             .arg(server.port())
             .arg(modAuth::ProtectStoredSecret(QStringLiteral("pw-1"), CDAC_ADO_mod::PasswordCipherKey())));
    open();
    prompts().answer(vb::vbOK, QStringLiteral("Test email sent successfully."));
    child<QPushButton>(QStringLiteral("cmdTestSMTP"))->click();
    ASSERT_EQ(prompts().shown().size(), 1) << prompts().lastText().toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.messages().first().contains("Subject: Veltora Test Email"));
    EXPECT_TRUE(server.messages().first().contains("This is a test message from Veltora"));
    EXPECT_EQ(server.authLog(), QStringLiteral("LOGIN mailer ok\n"));
    const QString status = child<QPlainTextEdit>(QStringLiteral("lblTestStatus"))->toPlainText();
    EXPECT_FALSE(status.isEmpty());
    // The status text is shown on screen, so the password must not appear in it even though the
    // test has just sent it.
    EXPECT_FALSE(status.contains(QStringLiteral("pw-1")));
    // A wrong password typed in the box is what the next test sends.
    QLineEdit* pass = box(QStringLiteral("txtSMTPPass"));
    // Selecting all first makes the typed keys replace the mask instead of being added to it. The
    // text is used for the test although the panel has not been closed and saved.
    pass->selectAll();
    QTest::keyClicks(pass, QStringLiteral("wrong"));
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred during test email transmission."));
    child<QPushButton>(QStringLiteral("cmdTestSMTP"))->click();
    EXPECT_EQ(prompts().shown().size(), 2);
    // Still the one message of the first test: the refused login delivered nothing.
    EXPECT_EQ(server.messages().size(), 1);
    // Nothing listening: a failure with its reason.
    server.stop();
    pass->selectAll();
    QTest::keyClicks(pass, QStringLiteral("pw-1"));
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred during test email transmission.\n\n"));
    child<QPushButton>(QStringLiteral("cmdTestSMTP"))->click();
    EXPECT_EQ(prompts().shown().size(), 3);
    // The text must be longer than the fixed opening, which shows that a reason follows it without
    // tying the test to the wording of a platform's network error.
    EXPECT_GT(prompts().lastText().size(), QStringLiteral("An error occurred during test email transmission.\n\n").size());
}

INSTANTIATE_TEST_SUITE_P(Engines, Settings, VTS_ALL_DB_ENGINES);

} // namespace
