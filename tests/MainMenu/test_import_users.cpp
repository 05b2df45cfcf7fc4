// The user import wizard on each engine, through its controls: columns tied to
// fields, the checks of each page, duplicates skipped or updated, the rights of a
// non-administrator, and a Finish that stores every record or none.
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/VLLock.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/ModalScript.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "platform/db/XlsWriter.h"
#include "tests/MainMenu/ImportUsersFixture.h"
#include "tests/MainMenu/Screenshot.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/HelpRecorder.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace vts::test;

namespace {

// Expected passwords are worked out from the clear text, so a comparison fails if the import
// digests a shortened or altered cell.
QString md5(const QString& s) { return CMD5().md5(s); }

// In the order of the columns u, l, f, id, p of the file that uses them, since assign gives field
// i to column i.
const QStringList kFiveFields{QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                              QStringLiteral("ID1"), QStringLiteral("Password")};

// Adds nothing to the fixture, but the name of its own lets this suite be instantiated per engine
// separately.
class UserImportWizard : public ImportUsersTest {};

TEST_P(UserImportWizard, ColumnsAreTiedToFieldsAndFinishWritesEveryField)
{
    // A custom field is offered under its label when it has one. Custom field 3 becomes "Badge",
    // while the empty label of field 1 keeps that field out of the list checked below.
    exec(QStringLiteral("update admin set user_custom_3 = 'Badge', user_custom_1 = ''"));
    // The cells cover a comma inside quotes, a doubled quote, an ID longer than its column and
    // empty cells in the middle and at the end of a record.
    const QString path = writeFile(QStringLiteral("users.csv"),
                                   "login,surname,given,id2,pw,reset,badge,city\r\n"
                                   "bob,Brown,Bob,ID2-123456789012345678,secret,n,B-7,Oslo\r\n"
                                   "cy,Cole,\"Cy, Jr.\",,\"x\"\"y\",yes,,Rome\r\n"
                                   "dee,Dunn,Dee,7,p,,,\r\n");
    // Type 1 is the comma-separated format. The 42 and the 2 come back at the end as hier_id and
    // ta_usertype of the new users.
    ASSERT_TRUE(open(path, 1, 42, 2));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import Users"));
    EXPECT_EQ(window->page(), 0);
    EXPECT_FALSE(window->cmdBack->isEnabled());
    EXPECT_TRUE(window->cmdNext->isEnabled());
    EXPECT_FALSE(window->cmdFinish->isEnabled());
    // The header row and three records. The file's first line is not counted as a record, and its
    // names are not used as headers either: they stay blank until fields are assigned.
    EXPECT_EQ(grid()->Rows(), 4);
    EXPECT_EQ(grid()->Cols(), 8);
    EXPECT_EQ(grid()->TextMatrix(2, 2), QStringLiteral("Cy, Jr."));
    EXPECT_EQ(grid()->TextMatrix(2, 4), QStringLiteral("x\"y"));
    EXPECT_EQ(headers(), QStringList(8, QString()));
    QStringList all = UserImport::FixedFields();
    all << QStringLiteral("Badge");
    EXPECT_EQ(listed(), all);

    // A field double-clicked onto a column: the header names it, it leaves the list
    // and the next column becomes current; another field on that column returns the first.
    clickCell(1, 0);
    // The double-click acts on the grid's current column, which is why a cell of the column is
    // clicked first.
    dblField(QStringLiteral("Last Name"));
    EXPECT_EQ(grid()->TextMatrix(0, 0), QStringLiteral("Last Name"));
    EXPECT_FALSE(listed().contains(QStringLiteral("Last Name")));
    EXPECT_EQ(grid()->Col(), 1);
    // The assignment moved the current column on to 1, so column 0 has to be chosen again.
    clickCell(1, 0);
    dblField(QStringLiteral("User Name"));
    EXPECT_EQ(grid()->TextMatrix(0, 0), QStringLiteral("User Name"));
    EXPECT_TRUE(listed().contains(QStringLiteral("Last Name")));
    EXPECT_EQ(listed().indexOf(QStringLiteral("Last Name")), 1);   // back in field order
    // Double-click in the grid clears the current column's field.
    clickCell(2, 0);
    // The row does not matter: a double-click on any record clears the field of that column. Here
    // it is row 2, further down row 1.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(2, 0)).center());
    EXPECT_EQ(grid()->TextMatrix(0, 0), QString());
    EXPECT_TRUE(listed().contains(QStringLiteral("User Name")));

    assign({QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("ID2"),
            QStringLiteral("Password"), QStringLiteral("Reset Password"), QStringLiteral("Badge"), QStringLiteral("City")});
    EXPECT_EQ(headers().last(), QStringLiteral("City"));
    clickCell(1, 0);
    // Cleared for the picture, so that it shows an unassigned column among assigned ones. The
    // field is put back afterwards because Next insists on User Name.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(1, 0)).center());
    SaveScreenshot(*window, QStringLiteral("user_import_page0.png"));
    clickCell(1, 0);
    dblField(QStringLiteral("User Name"));
    press(window->cmdNext);
    // Fatal, because the checks that follow make sense on page 1 alone.
    ASSERT_EQ(window->page(), 1);
    SaveScreenshot(*window, QStringLiteral("user_import_page1.png"));
    EXPECT_TRUE(window->cmdBack->isEnabled());
    // Page 1 is left forwards by Finish, or by Preview to the list of duplicates, so Next is off.
    EXPECT_FALSE(window->cmdNext->isEnabled());
    EXPECT_TRUE(window->cmdFinish->isEnabled());
    EXPECT_FALSE(window->lstFields->isVisible());
    EXPECT_TRUE(window->fraDuplicates->isVisible());
    EXPECT_TRUE(window->optSkip->isChecked());

    // The fixture already holds users, so the import is measured as a difference.
    const int before = users();
    prompts().answer(vb::vbOK, QStringLiteral("3 records were imported."));
    press(window->cmdFinish);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->importedAny());
    EXPECT_EQ(users(), before + 3);
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("bob")).toString(), QStringLiteral("Brown"));
    EXPECT_EQ(value(QStringLiteral("ta_id2"), QStringLiteral("bob")).toString(), QStringLiteral("ID2-12345678901"));   // cut to 15
    // The cell is written in the file as a quoted x""y, and the digest is taken of x"y, after the
    // quotes are resolved.
    EXPECT_EQ(value(QStringLiteral("ta_password"), QStringLiteral("cy")).toString(), md5(QStringLiteral("x\"y")));
    // An empty cell is stored as null, not as an empty string.
    EXPECT_TRUE(isNull(QStringLiteral("ta_id2"), QStringLiteral("cy")));
    EXPECT_EQ(value(QStringLiteral("ta_custom3"), QStringLiteral("bob")).toString(), QStringLiteral("B-7"));
    EXPECT_TRUE(isNull(QStringLiteral("ta_custom3"), QStringLiteral("cy")));
    EXPECT_EQ(value(QStringLiteral("ta_city"), QStringLiteral("cy")).toString(), QStringLiteral("Rome"));
    EXPECT_TRUE(isNull(QStringLiteral("ta_email"), QStringLiteral("dee")));
    // The cells were n, yes and empty, giving false, true and false. The first element names its
    // pair type and the other two follow it.
    for (const auto& [name, reset] : {std::pair{"bob", false}, {"cy", true}, {"dee", false}}) {
        EXPECT_EQ(value(QStringLiteral("ta_resetpassword"), QString::fromLatin1(name)).toBool(), reset) << name;
        EXPECT_EQ(value(QStringLiteral("ta_usertype"), QString::fromLatin1(name)).toInt(), 2);
        EXPECT_EQ(value(QStringLiteral("hier_id"), QString::fromLatin1(name)).toInt(), 42);
        EXPECT_EQ(value(QStringLiteral("ta_permissions"), QString::fromLatin1(name)).toString(), QStringLiteral("NNNNN"));
    }
    // The import leaves one log entry for the whole run, with the number of records as its
    // message.
    EXPECT_EQ(vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 110 and log_message = '3'")), 1);
}

TEST_P(UserImportWizard, AFieldDroppedOnAColumnIsAssignedAndHelpShowsItsTopic)
{
    const QString path = writeFile(QStringLiteral("drop.csv"), "a,b,c\nx,y,z\n");
    ASSERT_TRUE(open(path));
    // Plays a drag by hand: the events go to the grid's viewport and carry the field name as text,
    // and the position picks the column. The field must also be the current one in the list, so a
    // test sets that before it drops.
    auto drop = [&](const QString& text, int col) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at = grid()->visualRect(grid()->model()->index(1, col)).center();
        // The enter event goes first, as in a real drag, with the same data and position as the
        // drop.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(grid()->viewport(), &enter);
        QDropEvent ev(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(grid()->viewport(), &ev);
    };
    window->lstFields->setCurrentItem(window->lstFields->findItems(QStringLiteral("Zip"), Qt::MatchExactly).first());
    drop(QStringLiteral("City"), 1);   // not the field chosen in the list
    EXPECT_EQ(headers(), QStringList(3, QString()));
    drop(QStringLiteral("Zip"), 1);
    EXPECT_EQ(headers(), (QStringList{QString(), QStringLiteral("Zip"), QString()}));
    EXPECT_FALSE(listed().contains(QStringLiteral("Zip")));
    // As after a double-click in the list, the next column becomes current.
    EXPECT_EQ(grid()->Col(), 2);
    // The assigned header is bold and blue.
    grid()->setRow(0);
    // CellFontBold and CellForeColor speak of the current cell, so row and column are set first.
    // In 0xFF0000 the high byte is blue.
    grid()->setCol(1);
    EXPECT_TRUE(grid()->CellFontBold());
    EXPECT_EQ(grid()->CellForeColor(), 0xFF0000u);
    // Nothing is dropped on the review page.
    clickCell(1, 0);
    // User Name and Last Name are needed to get past page 0. Column 1 keeps Zip from the drop.
    dblField(QStringLiteral("User Name"));
    clickCell(1, 2);
    dblField(QStringLiteral("Last Name"));
    press(window->cmdNext);
    // The dropped text is that of the list's current item, so the page is the one thing left that
    // can refuse the drop.
    window->lstFields->setCurrentItem(window->lstFields->item(0));
    drop(window->lstFields->item(0)->text(), 2);
    EXPECT_EQ(headers(), (QStringList{QStringLiteral("User Name"), QStringLiteral("Zip"), QStringLiteral("Last Name")}));

    HelpRecorder help;
    AppHelp().CHMFile = sourceDir() + QStringLiteral("/MainMenu/help/veltora.chm");
    // The help service is held by address, so it is set back before the recorder goes out of
    // scope. That happens ahead of the assertion, which may leave the test early.
    platform::SetHelpService(&help);
    press(window->cmdHelp);
    platform::SetHelpService(nullptr);
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls.first().contextId, 1822);
}

TEST_P(UserImportWizard, ResetPasswordCellsAndTheDigestOfTheWholePasswordCell)
{
    // The cell is taken as it stands: " n" with its leading space counts as true, while "n", "N"
    // and an empty cell are false.
    const struct {
        const char* cell;
        bool reset;
    } cases[] = {{"n", false}, {"N", false}, {"Y", true}, {"yes", true}, {"1", true}, {"", false}, {" n", true}};
    for (const auto& c : cases)
        EXPECT_EQ(UserImport::ResetPasswordValue(QString::fromLatin1(c.cell)), c.reset) << c.cell;
    // Unassigned: False for a new user.
    // A password longer than its column: the digest is of the whole cell.
    const QString longPassword = QString(300, u'p') + QStringLiteral("-end");
    // The password has 304 characters and ends in "-end", so a digest of a shortened cell would
    // differ from that of the whole. zed's password cell is empty.
    const QString path = writeFile(QStringLiteral("u.csv"), "u,l,p\nzed,Zhu,\nyan,Yu," + longPassword.toLatin1() + "\n");
    ASSERT_TRUE(open(path));
    // The password column is left without a field, so zed's empty cell is no obstacle and
    // ta_password stays null.
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name")});
    press(window->cmdNext);
    prompts().answer(vb::vbOK, QStringLiteral("2 records were imported."));
    press(window->cmdFinish);
    EXPECT_FALSE(value(QStringLiteral("ta_resetpassword"), QStringLiteral("zed")).toBool());
    EXPECT_TRUE(isNull(QStringLiteral("ta_password"), QStringLiteral("zed")));
    // Without this the second run would meet both names as duplicates and, with Skip as the
    // default, write neither.
    exec(QStringLiteral("delete from takers where ta_username in ('zed', 'yan')"));
    ASSERT_TRUE(open(path));
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("Password")});
    press(window->cmdNext);
    // With the Password field assigned a blank cell stops Finish, so zed gets one. The edit is
    // made in the grid; the file keeps the empty cell.
    grid()->setTextMatrix(1, 2, QStringLiteral("z"));
    prompts().answer(vb::vbOK, QStringLiteral("2 records were imported."));
    press(window->cmdFinish);
    EXPECT_EQ(value(QStringLiteral("ta_password"), QStringLiteral("yan")).toString(), md5(longPassword));
}

// Walks the checks in the order a user meets them: required fields, empty cells on Next, blank
// passwords on Finish and Preview, then Back with and without its file.
TEST_P(UserImportWizard, EachPageChecksWhatItNeedsAndKeepsThePage)
{
    // Each record has a part to play: ann is complete, bo lacks a last name and the third lacks a
    // user name.
    const QString path = writeFile(QStringLiteral("c.csv"), "u,l,p\nann,Ames,x\nbo,,y\n,Cruz,z\n");
    ASSERT_TRUE(open(path));
    const struct {
        QStringList fields;
        const char* message;
    } cases[] = {
        {{QStringLiteral("User Name")}, "You have not selected the Last Name field."},
        {{QString(), QStringLiteral("Last Name")}, "You have not selected the User Name field."},
        // records walked from the last: record 3 has no user name, record 2 no last name
        {{QStringLiteral("User Name"), QStringLiteral("Last Name")},
         "The User Name field is empty in one or more records.  All records must include a User Name."},
    };
    for (const auto& c : cases) {
        // Cleared per case, so lastText and the style below cannot come from an earlier case.
        prompts().clear();
        // start afresh: every column cleared
        for (int col = 0; col < grid()->Cols(); ++col)
            if (!grid()->TextMatrix(0, col).isEmpty()) {
                clickCell(1, col);
                // A double-click on an assigned column takes its field away, so each case begins
                // with blank headers.
                QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(1, col)).center());
            }
        // An empty string passes over a column: the second case leaves column 0 alone and ties
        // Last Name to column 1.
        assign(c.fields);
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        press(window->cmdNext);
        EXPECT_EQ(prompts().lastText(), QString::fromLatin1(c.message));
        // 0x70 cuts the icon out of the message style and drops the buttons. vbExclamation is 0x30
        // and vbCritical 0x10.
        EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbExclamation));
        EXPECT_EQ(window->page(), 0);
    }
    prompts().clear();
    // Once record 3 has a user name, the next obstacle is record 2 with its empty last name.
    grid()->setTextMatrix(3, 0, QStringLiteral("cruz"));
    prompts().answer(vb::vbOK, QStringLiteral("The Last Name field is empty in one or more records."));
    press(window->cmdNext);
    EXPECT_EQ(window->page(), 0);
    grid()->setTextMatrix(2, 1, QStringLiteral("Bell"));
    // Blanked on purpose. Next lets a blank password through, as the page change below shows, and
    // Finish and Preview refuse it.
    grid()->setTextMatrix(2, 2, QString());
    clickCell(1, 2);
    dblField(QStringLiteral("Password"));
    press(window->cmdNext);
    ASSERT_EQ(window->page(), 1);
    // A blank password: the record's row is selected, nothing is written.
    const QString before = table();
    prompts().answer(vb::vbOK, QStringLiteral("A required field 'Password' is blank. Make sure all required fields contain valid data."));
    press(window->cmdFinish);
    // Row and RowSel are equal, so the selection covers the one offending record.
    EXPECT_EQ(grid()->Row(), 2);
    EXPECT_EQ(grid()->RowSel(), 2);
    EXPECT_EQ(window->page(), 1);
    EXPECT_EQ(table(), before);
    // Preview makes the same check as Finish and stays on page 1 too.
    prompts().answer(vb::vbOK, QStringLiteral("A required field 'Password' is blank."));
    press(window->cmdPreview);
    EXPECT_EQ(window->page(), 1);
    // Back reads the file again and starts the assignment afresh.
    press(window->cmdBack);
    EXPECT_EQ(window->page(), 0);
    EXPECT_EQ(headers(), QStringList(3, QString()));
    // Bell had been typed into the grid, not the file, so reading the file again loses it.
    EXPECT_EQ(grid()->TextMatrix(2, 1), QString());
    // All the fields are back in the list, none tied to a column.
    EXPECT_EQ(listed().size(), 16);
    // The file gone: Back still leads to page 0, with nothing left to write.
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name")});
    // The two edits are needed again because Back threw them away.
    grid()->setTextMatrix(2, 1, QStringLiteral("Bell"));
    grid()->setTextMatrix(3, 0, QStringLiteral("cruz"));
    press(window->cmdNext);
    ASSERT_EQ(window->page(), 1);
    // Removed while the window is on page 1, so the reading that Back starts must fail.
    ASSERT_TRUE(QFile::remove(path));
    prompts().answer(vb::vbOK);
    press(window->cmdBack);
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbCritical));
    EXPECT_EQ(window->page(), 0);
    EXPECT_FALSE(window->cmdFinish->isEnabled());
    // User Name and Last Name were assigned a moment ago, so this message shows that the failed
    // reading cleared the assignments as well. With neither field assigned, Last Name is the one
    // reported.
    prompts().answer(vb::vbOK, QStringLiteral("You have not selected the Last Name field."));
    press(window->cmdNext);
    EXPECT_EQ(table(), before);
}

TEST_P(UserImportWizard, DuplicatesAreListedSkippedOrUpdatedWhateverTheLetterCase)
{
    // Stored as "Ann", with the last name "Old" that the fixture gives. The file spells the name
    // "ANN", so the match has to ignore case.
    addUser(QStringLiteral("Ann"), 3, QStringLiteral("A-1"), QStringLiteral("Oslo"));
    const QString path = writeFile(QStringLiteral("d.csv"), "u,l,p\nANN,Ames,new-pw\nnewbie,Neu,pw2\n");
    ASSERT_TRUE(open(path));
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("Password")});
    press(window->cmdNext);
    press(window->cmdPreview);
    ASSERT_EQ(window->page(), 2);
    // The duplicate is listed as the file spells it, one name to a line.
    EXPECT_EQ(window->txtDuplicates->toPlainText(), QStringLiteral("ANN\n"));
    SaveScreenshot(*window, QStringLiteral("user_import_page2.png"));
    EXPECT_TRUE(window->txtDuplicates->isReadOnly());
    EXPECT_FALSE(grid()->isVisible());
    // Page 2 is for looking: Next leads back to page 1, where Finish is available.
    EXPECT_FALSE(window->cmdFinish->isEnabled());
    EXPECT_TRUE(window->cmdNext->isEnabled());
    press(window->cmdNext);
    EXPECT_EQ(window->page(), 1);

    // Skip: the new user is written, the duplicate stays in the grid.
    prompts().answer(vb::vbOK, QStringLiteral("1 Record was imported."));
    // Help does not close the message, so it takes two entries: the press on Help, then the OK
    // that ends it.
    prompts().pressHelp(QStringLiteral("Some records could not be imported.  They are shown in the list.\n"
                                       "Please ensure that these records are valid and do not already exist in the database.\n"
                                       "Click on Finish to attempt to import them again.\n"
                                       "You may have to manually edit the imported records, and retry this operation."));
    prompts().answer(vb::vbOK);
    press(window->cmdFinish);
    ASSERT_EQ(prompts().helpAsked().size(), 1);
    EXPECT_EQ(prompts().helpAsked().first().context, 11000);
    EXPECT_TRUE(window->isVisible());
    // A record leaves the grid once it is written. newbie is gone, and ANN stays for another try.
    EXPECT_EQ(gridRows(), (QList<QStringList>{{QStringLiteral("ANN"), QStringLiteral("Ames"), QStringLiteral("new-pw")}}));
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("newbie")).toString(), QStringLiteral("Neu"));
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("Ann")).toString(), QStringLiteral("Old"));

    // Skip again with only duplicates: nothing imported, the rows stay.
    prompts().answer(vb::vbOK, QStringLiteral("No records were imported."));
    // The start of the message is enough to recognise it; the full text was checked above.
    prompts().answer(vb::vbOK, QStringLiteral("Some records could not be imported."));
    press(window->cmdFinish);
    // The header and the one duplicate. The window stays open for the switch to Update.
    EXPECT_EQ(grid()->Rows(), 2);

    // Update: only the fields with a column change; the password is the digest of the whole cell.
    window->optUpdate->click();
    prompts().answer(vb::vbOK, QStringLiteral("1 Record was imported."));
    press(window->cmdFinish);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("Ann")).toString(), QStringLiteral("Ames"));
    EXPECT_EQ(value(QStringLiteral("ta_password"), QStringLiteral("Ann")).toString(), md5(QStringLiteral("new-pw")));
    EXPECT_EQ(value(QStringLiteral("ta_city"), QStringLiteral("Ann")).toString(), QStringLiteral("Oslo"));
    EXPECT_EQ(value(QStringLiteral("ta_id1"), QStringLiteral("Ann")).toString(), QStringLiteral("A-1"));
    // User Name has a column too, so the stored name takes the spelling of the file.
    EXPECT_EQ(value(QStringLiteral("ta_username"), QStringLiteral("Ann")).toString(), QStringLiteral("ANN"));
}

// Records are walked from the last. TWIN in record 2 is new and is added; twin in record 1 then
// matches it, whatever the case, and is left in the grid as a duplicate.
TEST_P(UserImportWizard, TwoRecordsOfOneNewNameAddTheLowerAndKeepTheUpper)
{
    const QString path = writeFile(QStringLiteral("t.csv"), "u,l\ntwin,First\nTWIN,Second\n");
    ASSERT_TRUE(open(path));
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name")});
    press(window->cmdNext);
    prompts().answer(vb::vbOK, QStringLiteral("1 Record was imported."));
    prompts().answer(vb::vbOK, QStringLiteral("Some records could not be imported."));
    press(window->cmdFinish);
    // The stored row came from the record TWIN, and looking it up as twin still finds it.
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("twin")).toString(), QStringLiteral("Second"));
    EXPECT_EQ(gridRows(), (QList<QStringList>{{QStringLiteral("twin"), QStringLiteral("First")}}));
}

// A record that cannot be stored (a primary id another user has) mid-file: the
// database and the grid as before, and the message names the record and the cause.
TEST_P(UserImportWizard, ABadRecordMidFileLeavesDatabaseAndGridUnchanged)
{
    // holder owns P-77, the ID that the record clash asks for.
    addUser(QStringLiteral("holder"), 3, QStringLiteral("P-77"));
    addUser(QStringLiteral("upd"), 3, QStringLiteral("U-1"));
    // clash is third of four, so there are good records on both sides of it whichever end the
    // import starts from.
    const QString path = writeFile(QStringLiteral("bad.csv"),
                                   "u,l,f,id,p\nfirst,One,A,P-1,a\nupd,Two,B,U-2,b\nclash,Three,C,P-77,c\nlast,Four,D,P-4,d\n");
    ASSERT_TRUE(open(path));
    assign(kFiveFields);
    press(window->cmdNext);
    // With Update chosen, upd is a change to an existing row, so the rollback has to undo updates
    // as well as additions. Its ID would go from U-1 to U-2.
    window->optUpdate->click();
    // The table and the grid are both kept for comparison, because records leave the grid as they
    // are written and have to be put back too.
    const QString before = table();
    const QList<QStringList> rows = gridRows();
    prompts().answer(vb::vbOK, QStringLiteral("Record 3 (user name 'clash') could not be stored: "));
    press(window->cmdFinish);
    const QString message = prompts().lastText();
    // The start and the end of the message are fixed. The cause between them is left unchecked.
    EXPECT_TRUE(message.endsWith(QStringLiteral("No records were imported."))) << message.toStdString();
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbCritical));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(gridRows(), rows);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->page(), 1);
    EXPECT_FALSE(window->importedAny());
    // A run that stores nothing leaves no log entry either.
    EXPECT_EQ(vldb().Count(QStringLiteral("logs"), QStringLiteral("log_type = 110")), 0);
    // Mended, the second Finish writes all four.
    grid()->setTextMatrix(3, 3, QStringLiteral("P-3"));
    prompts().answer(vb::vbOK, QStringLiteral("4 records were imported."));
    press(window->cmdFinish);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The update that was undone the first time goes through now.
    EXPECT_EQ(value(QStringLiteral("ta_id1"), QStringLiteral("upd")).toString(), QStringLiteral("U-2"));
    EXPECT_EQ(value(QStringLiteral("ta_id1"), QStringLiteral("clash")).toString(), QStringLiteral("P-3"));
}

TEST_P(UserImportWizard, ANonAdministratorNeverUpdatesAnAdministratorOrInstructor)
{
    addUser(QStringLiteral("boss"), 1);
    addUser(QStringLiteral("teach"), 2);
    addUser(QStringLiteral("kid"), 3);
    // teach gets every permission, so a refusal below rests on the types of the users and not on a
    // right that teach lacks.
    exec(QStringLiteral("update takers set ta_permissions = 'YYYYY' where ta_username = 'teach'"));
    logIn(QStringLiteral("teach"));
    // TEACH is the row of the user who is logged in, in other letters: one's own record is refused
    // like that of another instructor.
    const QString path = writeFile(QStringLiteral("r.csv"), "u,l,p\nboss,Hacked,pw\nTEACH,Hacked,pw\nkid,Updated,pw\n");
    ASSERT_TRUE(open(path));
    assign({QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("Password")});
    press(window->cmdNext);
    window->optUpdate->click();
    // kid alone is updated. boss and TEACH count as records that could not be imported.
    prompts().answer(vb::vbOK, QStringLiteral("1 Record was imported."));
    prompts().answer(vb::vbOK, QStringLiteral("Some records could not be imported."));
    press(window->cmdFinish);
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("kid")).toString(), QStringLiteral("Updated"));
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("boss")).toString(), QStringLiteral("Old"));
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("teach")).toString(), QStringLiteral("Old"));
    // The refusal covers the whole record, so the password is untouched along with the last name.
    EXPECT_TRUE(isNull(QStringLiteral("ta_password"), QStringLiteral("boss")));
    // The header and two refused records, in the order of the file.
    EXPECT_EQ(grid()->Rows(), 3);
    EXPECT_EQ(grid()->TextMatrix(1, 0), QStringLiteral("boss"));
    EXPECT_EQ(grid()->TextMatrix(2, 0), QStringLiteral("TEACH"));
    // The administrator may.
    logIn(QStringLiteral("admin"));
    prompts().answer(vb::vbOK, QStringLiteral("2 records were imported."));
    press(window->cmdFinish);
    EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("boss")).toString(), QStringLiteral("Hacked"));
}

TEST_P(UserImportWizard, FilesThatCannotBeImportedAreRefusedWithTheirMessage)
{
    const QString notWorkbook = writeFile(QStringLiteral("plain.xls"), "u,l\nx,y\n");
    // A readable workbook whose sheet has another name, so it fails on the sheet and not on the
    // format.
    const QString otherSheet = writeFile(
        QStringLiteral("other.xls"), platform::db::XlsWorkbook(QStringLiteral("People"), {{QStringLiteral("u")}, {QStringLiteral("x")}}));
    // Type 1 reads comma-separated text, types 2 and 3 workbooks. A file with a header and no
    // records is a mere notice with an exclamation mark; a file that cannot be read is a critical
    // message.
    const struct {
        QString path;
        int type;
        const char* message;
        int icon;
    } cases[] = {
        {writeFile(QStringLiteral("empty.csv"), "u,l\r\n"), 1, "No records found.", vb::vbExclamation},
        {writeFile(QStringLiteral("nothing.csv"), ""), 1, "The data in the input file cannot be recognized. Try a different import format.",
         vb::vbCritical},
        {writeFile(QStringLiteral("quote.csv"), "u,l\n\"x,y\n"), 1,
         "The data in the input file cannot be recognized. Try a different import format.", vb::vbCritical},
        {writeFile(QStringLiteral("wide.csv"), "u,l\nx,y,z\n"), 1,
         "The data in the input file cannot be recognized. Try a different import format.", vb::vbCritical},
        {notWorkbook, 3, "The data in the input file cannot be recognized. Try a different import format.", vb::vbCritical},
        {otherSheet, 2, "I could not find 'Sheet1'. If this is an Excel file, you must name the first sheet as 'Sheet1'.", vb::vbCritical},
        {writeFile(QStringLiteral("header.xls"), platform::db::XlsWorkbook(QStringLiteral("Sheet1"), {{QStringLiteral("u")}})), 3,
         "No records found.", vb::vbExclamation},
    };
    for (const auto& c : cases) {
        prompts().clear();
        prompts().answer(vb::vbOK, QString::fromLatin1(c.message));
        // A refusal comes back as false, while the window object remains and is checked for not
        // being visible.
        EXPECT_FALSE(open(c.path, c.type)) << c.path.toStdString();
        EXPECT_EQ(prompts().lastText(), QString::fromLatin1(c.message)) << c.path.toStdString();
        EXPECT_EQ(prompts().shown().last().style & 0x70, c.icon) << c.path.toStdString();
        EXPECT_FALSE(window->isVisible());
    }
    // Through the registered window: refused, so not shown.
    frmImportUsers::registerWindows();
    // registerWindows fills in these functions, and ImportExport reaches both import windows
    // through them.
    ASSERT_TRUE(ImportExport::windows().importUsers);
    ASSERT_TRUE(ImportExport::windows().importScores);
    prompts().answer(vb::vbOK, QStringLiteral("No records found."));
    // empty.csv was written for the first case above and is still in the folder.
    EXPECT_FALSE(ImportExport::windows().importUsers(QStringLiteral("empty.csv"), dir.filePath(QStringLiteral("empty.csv")), 1, 0, 3));
}

// Workbooks: BIFF8 made by LibreOffice from a flat spreadsheet, BIFF5 by the
// suite's writer (LibreOffice writes no BIFF5).
TEST_P(UserImportWizard, WorkbooksMadeByLibreOfficeImportCellForCell)
{
    // The first row is the sheet's heading and does not come back as a record. The others bring
    // letters outside ASCII, a comma that must not split a cell, and an empty last cell.
    const QList<QStringList> rows{{QStringLiteral("User"), QStringLiteral("Last"), QStringLiteral("First"), QStringLiteral("City")},
                                  {QStringLiteral("ann"), QStringLiteral("Ås"), QStringLiteral("Ann-Marie"), QStringLiteral("Køln")},
                                  {QStringLiteral("bo"), QStringLiteral("Lee, Jr"), QStringLiteral("Bo"), QString()}};
    QByteArray fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1">)";
    // The cell text goes into the XML without escaping, so the rows must not contain an ampersand
    // or an angle bracket. An empty cell still gets its element.
    for (const QStringList& row : rows) {
        fods += "<table:table-row>";
        for (const QString& cell : row)
            fods += cell.isEmpty() ? QByteArray("<table:table-cell/>")
                                   : "<table:table-cell office:value-type=\"string\"><text:p>" + cell.toUtf8() + "</text:p></table:table-cell>";
        fods += "</table:table-row>\n";
    }
    fods += "</table:table></office:spreadsheet></office:body></office:document>\n";
    const QString source = writeFile(QStringLiteral("people.fods"), fods);
    // Two folders, because both workbooks are called people.xls.
    QTemporaryDir out8, out5;
    libreOffice(QStringLiteral("xls:MS Excel 97"), {source}, out8.path());
    QList<QList<QVariant>> cells;
    for (const QStringList& row : rows)
        cells << QList<QVariant>(row.cbegin(), row.cend());
    QFile biff5(out5.filePath(QStringLiteral("people.xls")));
    ASSERT_TRUE(biff5.open(QIODevice::WriteOnly));
    biff5.write(platform::db::XlsWorkbook(QStringLiteral("Sheet1"), cells, platform::db::XlsFormat::Biff5));
    // Closed before the wizard reads the file, so that everything written has reached it.
    biff5.close();
    int round = 0;
    // LibreOffice's BIFF8 file is opened as type 3 and the BIFF5 file as type 2. Both must give
    // the same grid and the same stored users.
    for (const auto& [folder, type] : {std::pair{out8.path(), 3}, {out5.path(), 2}}) {
        const QString path = folder + QStringLiteral("/people.xls");
        // On failure the message lists what the folder does contain, which helps when the
        // conversion wrote another name or nothing.
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " " << QDir(folder).entryList().join(u' ').toStdString();
        // The second round brings the same two users, who would otherwise be skipped as
        // duplicates.
        exec(QStringLiteral("delete from takers where ta_username in ('ann', 'bo')"));
        ASSERT_TRUE(open(path, type)) << type;
        ASSERT_EQ(gridRows(), (QList<QStringList>{{QStringLiteral("ann"), QStringLiteral("Ås"), QStringLiteral("Ann-Marie"), QStringLiteral("Køln")},
                                                  {QStringLiteral("bo"), QStringLiteral("Lee, Jr"), QStringLiteral("Bo"), QString()}}));
        assign({QStringLiteral("User Name"), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("City")});
        press(window->cmdNext);
        prompts().answer(vb::vbOK, QStringLiteral("2 records were imported."));
        press(window->cmdFinish);
        EXPECT_EQ(value(QStringLiteral("ta_last"), QStringLiteral("ann")).toString(), QStringLiteral("Ås"));
        EXPECT_EQ(value(QStringLiteral("ta_city"), QStringLiteral("ann")).toString(), QStringLiteral("Køln"));
        EXPECT_TRUE(isNull(QStringLiteral("ta_city"), QStringLiteral("bo")));
        ++round;
    }
    EXPECT_EQ(round, 2);
}

// The main window's command with the instructors' node selected: the data-file
// dialog, the window shown modally, users of type 2, the Users branch rebuilt.
TEST_P(UserImportWizard, TheMainWindowsCommandImportsInstructorsAndTheTreeShowsThem)
{
    // The command finds its window through the registered function, so this comes before impUsers.
    frmImportUsers::registerWindows();
    ASSERT_TRUE(Session().curLock()->LockUser(CurrentUser().ID));
    // An empty function, so a request for the login window does nothing during the test.
    Session().showLogin = [] {};
    auto* win = new frmTreeview;
    win->show();
    // The strict handler is set aside just while the main window loads and put back right after.
    // The notices recorded meanwhile are cleared, so a prompt that nobody expects during the
    // import still counts.
    const auto strict = prompts().onUnexpected;
    prompts().onUnexpected = [](const QString&) {};   // the main window's own notices on loading
    win->loadData();
    prompts().onUnexpected = strict;
    prompts().clear();
    // Returns the first node that fits, or null. The collection counts from 1 and is fetched anew
    // on each call, so the search also works after the branch is rebuilt.
    auto nodeWith = [&](auto pred) -> platform::ui::Node* {
        const platform::ui::NodeCollection& nodes = win->tvwDB()->Nodes();
        for (int i = 1; i <= nodes.Count(); ++i)
            if (pred(nodes.Item(i)))
                return nodes.Item(i);
        return nullptr;
    };
    platform::ui::Node* instructors = nodeWith([](platform::ui::Node* n) { return n->Tag().toString() == QLatin1String("Instructors"); });
    ASSERT_NE(instructors, nullptr);
    // The selected node decides the type of the new users: with the instructors' node it is 2, as
    // checked below.
    win->tvwDB()->setSelectedItem(instructors);
    // Kept for comparing addresses alone. The rebuild may destroy this node, so the pointer must
    // not be followed afterwards.
    platform::ui::Node* usersBefore = win->tvwDB()->Nodes().Find(QStringLiteral("Users"));

    const QString path = writeFile(QStringLiteral("staff.csv"), "u,l\nteach1,Quill\nteach2,Quimby\n");
    // The data-file dialog opens inside impUsers, so its reply is queued beforehand.
    prompts().reply(platform::PromptRequest::OpenFile, platform::FileDialogReply({path}, 1));
    ModalScript<frmImportUsers> script;
    // Runs while impUsers is held up by the modal window. Finish closes that window and lets the
    // command go on to the tree.
    script.steps.push_back([&](frmImportUsers& w) {
        EXPECT_EQ(w.parentWidget(), win);
        for (int c = 0; c < 2; ++c) {
            w.grdRecords->setCol(c);
            const auto item = w.lstFields->findItems(c == 0 ? QStringLiteral("User Name") : QStringLiteral("Last Name"), Qt::MatchExactly);
            QListWidget* l = w.lstFields;
            // Worked out afresh in each pass, because User Name leaves the list after the first
            // and the remaining items move.
            const QPoint at = l->visualItemRect(item.first()).center();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(w.cmdNext, Qt::LeftButton);
        prompts().answer(vb::vbOK, QStringLiteral("2 records were imported."));
        QTest::mouseClick(w.cmdFinish, Qt::LeftButton);
    });
    // Goes through the file dialog and the modal window, and returns once the Users branch is
    // rebuilt.
    ImportExport::impUsers(*win);
    EXPECT_TRUE(script.steps.empty());
    EXPECT_EQ(script.windows.size(), 1);
    EXPECT_EQ(value(QStringLiteral("ta_usertype"), QStringLiteral("teach1")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("hier_id"), QStringLiteral("teach2")).toInt(), 0);
    // The branch was built again and lists the new instructors.
    EXPECT_NE(win->tvwDB()->Nodes().Find(QStringLiteral("Users")), usersBefore);
    // The tree is searched for a last name from the file, since a rebuilt branch alone would not
    // show that the new users are in it.
    EXPECT_NE(nodeWith([](platform::ui::Node* n) { return n->Text().contains(QLatin1String("Quimby")); }), nullptr);
    win->shutdown();
    // No event loop runs here, so objects waiting for deleteLater are destroyed by hand, while the
    // fixture's session and database are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each wizard test runs once for every engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, UserImportWizard, VTS_ALL_DB_ENGINES);

} // namespace
