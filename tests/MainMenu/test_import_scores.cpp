// The scores import window on each engine, on files written by the Rizode's
// scores-file writer: several files listed in order, marks turned by clicks, each
// marked attempt imported by the reader of its own file, and the match window
// driven through its controls, cancelled for one attempt of three.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/frmImportTests.h"
#include "Rizode/ScoresFile.h"
#include "common/modRegistry.h"
#include "common/ui/VLUserMatcher.h"
#include "common/ui/frmMatchUser.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/MainMenu/ModalScript.h"
#include "tests/MainMenu/ScoresFixture.h"
#include "tests/MainMenu/Screenshot.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace vts::test;
using platform::ui::FlexGrid;

namespace {

// The match window's showings: what it said, whether a new user was chosen, how
// many users it listed.
class MatchScript : public ModalScript<frmMatchUser> {
public:
    // Each showing appends one entry to all three lists, so index i in each of them belongs to
    // showing i. The lambda holds this, so the script has to stay alive while windows are being
    // shown.
    MatchScript()
    {
        onShow = [this](frmMatchUser& w) {
            descriptions << w.txtDescription->toPlainText();
            newUserChosenOnShow << w.optNewUser->isChecked();
            listed << w.lvwUsers->Items().Count();
        };
    }
    QStringList descriptions;
    QList<bool> newUserChosenOnShow;
    QList<int> listed;
};

// Session, window and files for one test. The session starts against the test database, scoresFile
// moves attempts out of that database into files, and open reads them back through the import
// window.
class ScoresImportWindow : public ScoresDbTest {
protected:
    void SetUp() override
    {
        ScoresDbTest::SetUp();
        // A skip or a fatal assertion in the base SetUp returns from that function alone, so it is
        // asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The key and its myPath value are written before StartUp, so the session starts with them
        // in place.
        modRegistry::CreateKey(modRegistry::SuiteKey(), modRegistry::Hive::LocalMachine);
        modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("myPath"), sourceDir() + QStringLiteral("/MainMenu"),
                                  modRegistry::REG_SZ);
        Session().params = &params;
        ASSERT_TRUE(Session().StartUp());
        ASSERT_TRUE(dir.isValid());
        cl = addClass(QStringLiteral("GEO"), QStringLiteral("Geography"));
        test = addTest(QStringLiteral("Rivers"), cl, {{QStringLiteral("tst_passfailpercent"), QStringLiteral("50")}});
        section = addSection(test, 1, QStringLiteral("Only"));
        // The points of the two questions, 2.0 and 3.0, add up to the 5.0 that scoresFile stores
        // as su_q_bank_score.
        addQuestion(test, section, {1, 2.0});
        addQuestion(test, section, {2, 3.0});
        kim = addTaker(QStringLiteral("kim"), QStringLiteral("Kahn"), QStringLiteral("Kim"), QStringLiteral("K-1"));
        insert(QStringLiteral("takers_classes"), {{QStringLiteral("ta_id"), kim}, {QStringLiteral("cl_id"), cl}});
    }
    void TearDown() override
    {
        // The window goes first, while the session and database it was opened on still exist. The
        // session is then released before the base class tears down the rest.
        window.reset();
        ReleaseSession();
        ScoresDbTest::TearDown();
    }
    // One attempt of kim's through the Rizode's writer, then gone from the central
    // database; the file's user renamed when asked, so that it matches nobody.
    QString scoresFile(const QString& name, const QDateTime& started, const QString& fileUser = QString(), bool imported = false)
    {
        // The numbers agree with each other: the end lies 300 seconds after the start, as
        // su_timeused says, and the score is 2.0 out of 5.0.
        const int32_t su = addAttempt(test, cl, kim,
                                      {{QStringLiteral("su_lastscore"), 2.0}, {QStringLiteral("su_q_bank_score"), 5.0},
                                       {QStringLiteral("su_datestarted"), started}, {QStringLiteral("su_dateended"), started.addSecs(300)},
                                       {QStringLiteral("su_timeused"), 300.0}, {QStringLiteral("su_finished"), true}, {QStringLiteral("su_exit_ok"), true}});
        addAnswer(su, section, 1, 1, 2);
        addAnswer(su, section, 2, 0, 0);
        // The imported flag travels in this row. With true the window lists the file as "yes" and
        // starts its mark red, with false as "no" and green.
        insert(QStringLiteral("standalone"), {{QStringLiteral("tst_id"), test}, {QStringLiteral("cl_id"), cl}, {QStringLiteral("cl_name"), QStringLiteral("GEO")},
                                              {QStringLiteral("tst_name"), QStringLiteral("Rivers")}, {QStringLiteral("new_tst_id"), test},
                                              {QStringLiteral("imported"), imported}});
        const QString path = dir.filePath(name);
        rizode::ScoresFile::WriteScoresFile(ado(), path, su, kim, test);
        // With these tables emptied, a later count of summary or detail sees nothing but what the
        // import wrote. The takers, the class and the test stay, so the file's user can still be
        // matched with kim.
        for (const char* t : {"detail", "summary_section", "summary", "standalone"})
            sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Without a fileUser the file keeps kim's own data, and the import finds the user without
        // showing the match window.
        if (!fileUser.isEmpty()) {
            // Qt keeps connections by name, and adding a name already in use replaces that
            // connection. A fresh UUID keeps this one apart from the fixture's.
            const QString c = QUuid::createUuid().toString();
            {
                // The inner block ends the life of the database handle and the query before
                // removeDatabase, which otherwise finds the connection still in use.
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c);
                d.setDatabaseName(path);
                EXPECT_TRUE(d.open());
                QSqlQuery q(d);
                // The file is SQLite whatever its extension. One name replaces the user name, the
                // ID and the first name, so kim, K-1 and Kim are gone from it. The name is put
                // straight into the SQL text and so must not contain a quote.
                EXPECT_TRUE(q.exec(QStringLiteral("update takers set ta_username = '%1', ta_id1 = '%1', ta_last = 'File', ta_first = '%1', ta_email = null")
                                       .arg(fileUser)));
            }
            QSqlDatabase::removeDatabase(c);
        }
        // Kept in the order of the calls: grid row r belongs to fileSus[r - 1] when the files are
        // opened in that order.
        fileSus << su;
        return path;
    }
    // The dialog's multiple selection: the folder, then the names, NUL-separated.
    static QString selection(const QString& folder, const QStringList& names)
    {
        // For folder /tmp/x and two names the result is /tmp/x, NUL, one.mdb, NUL, two.mdb.
        // QString carries embedded NULs, so the length survives.
        return folder + QChar(0) + names.join(QChar(0));
    }
    // Loading comes before showing, and 0 is expected even for a file that is refused. A caller
    // learns of a refusal from the prompts and from attempts(), so an answer for the message has
    // to be queued before this call.
    void open(const QString& fileName)
    {
        window = std::make_unique<frmImportTests>();
        EXPECT_EQ(window->loadTestData(QString(), fileName, 1), 0);
        window->show();
    }
    FlexGrid* grid() { return window->MSFlexGrid1; }
    void clickRow(int row)
    {
        // Model rows and grid rows have the same numbers here, with the header as row 0. The click
        // lands in the class column, which shows that a row turns from a cell other than its mark.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(row, 2)).center());
    }
    // CellBackColor speaks of the current cell, so reading a mark moves the current cell to column
    // 0 of that row. The low byte is red: 255 is a red mark and 0xFF00 a green one.
    uint32_t mark(int row)
    {
        grid()->setRow(row);
        grid()->setCol(0);
        return grid()->CellBackColor();
    }

    QTemporaryDir dir;
    std::unique_ptr<frmImportTests> window;
    int32_t cl = 0, test = 0, section = 0, kim = 0;
    QList<int32_t> fileSus;
};

TEST_P(ScoresImportWindow, SeveralFilesAreListedInOrderAndTheGreenOnesImported)
{
    // The names are chosen so that the order of selection differs from the alphabetical one, which
    // would put three.mdb before two.mdb.
    scoresFile(QStringLiteral("one.mdb"), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    scoresFile(QStringLiteral("two.mdb"), QDateTime(QDate(2026, 4, 2), QTime(9, 0)), QString(), true);
    scoresFile(QStringLiteral("three.mdb"), QDateTime(QDate(2026, 4, 3), QTime(9, 0)));
    open(selection(dir.path(), {QStringLiteral("one.mdb"), QStringLiteral("two.mdb"), QStringLiteral("three.mdb")}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import Scores"));
    EXPECT_EQ(window->lblNote->text(), QStringLiteral("Click on individual scores to import them (green) or not (red)."));
    // One header row and three attempts.
    ASSERT_EQ(grid()->Rows(), 4);
    const QStringList headers{QString(), QStringLiteral("Test Name"), vldb->ClassReferenceSingular() + QStringLiteral(" Name"),
                              vldb->TakerReferenceSingular(), QStringLiteral("Date Taken"), QStringLiteral("Already Imported")};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid()->TextMatrix(0, c), headers[c]);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid()->TextMatrix(r, 1), QStringLiteral("Rivers"));
        EXPECT_EQ(grid()->TextMatrix(r, 2), QStringLiteral("GEO"));
        EXPECT_EQ(grid()->TextMatrix(r, 3), QStringLiteral("Kim Kahn"));
        // attempts() counts from 0 and the grid's records from 1, hence r - 1.
        EXPECT_EQ(window->attempts()[r - 1].summaryid, QString::number(fileSus[r - 1]));
        EXPECT_EQ(window->attempts()[r - 1].datetaken.date(), QDate(2026, 4, r));
        // The zero before %1 is enough because r has one digit: row 2 gives 2026-04-02 09:00.
        EXPECT_EQ(grid()->TextMatrix(r, 4), QStringLiteral("2026-04-0%1 09:00").arg(r));
    }
    EXPECT_EQ(grid()->TextMatrix(1, 5), QStringLiteral("no"));
    EXPECT_EQ(grid()->TextMatrix(2, 5), QStringLiteral("yes"));
    EXPECT_EQ(mark(1), 0xFF00u);
    // The second file was written as already imported, so it starts unmarked and the count below
    // is 2 of 3.
    EXPECT_EQ(mark(2), 255u);
    EXPECT_EQ(mark(3), 0xFF00u);
    EXPECT_EQ(window->chosenCount(), 2);
    EXPECT_TRUE(window->cmdImport->isEnabled());
    // The mark column is 200 twips wide, the five others share the rest.
    EXPECT_EQ(grid()->ColWidth(0), 200);
    // At 15 twips to the pixel a grid 600 pixels wide has 9000 twips, and each of the five columns
    // gets (9000 - 400) / 5 = 1720. The tolerance absorbs rounding to whole pixels.
    for (int c = 1; c < 6; ++c)
        EXPECT_NEAR(grid()->ColWidth(c), (platform::ui::PixelsToTwips(grid()->width()) - 400) / 5, 15) << c;   // a pixel
    EXPECT_EQ(window->cmdCancel->x(), platform::ui::TwipsToPixels(50));
    EXPECT_GT(window->lblNote->x(), window->cmdCancel->x() + window->cmdCancel->width());
    EXPECT_LT(window->lblNote->x() + window->lblNote->width(), window->cmdImport->x());
    EXPECT_EQ(window->lblNote->height(), window->cmdImport->height());
    SaveScreenshot(*window, QStringLiteral("scores_import.png"));
    // Clicks turn the marks; every row red disables Import; the header row is no row.
    clickRow(1);
    // Row 2 was red from the start, so turning rows 1 and 3 leaves no row chosen.
    clickRow(3);
    EXPECT_EQ(mark(1), 255u);
    EXPECT_EQ(window->chosenCount(), 0);
    EXPECT_FALSE(window->cmdImport->isEnabled());
    QTest::mouseClick(grid()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(window->chosenCount(), 0);
    // Rows 1 and 3 become green again, which gives the two scores announced below.
    clickRow(3);
    clickRow(1);
    EXPECT_TRUE(window->cmdImport->isEnabled());

    // The message opens inside the click and holds it up, so its answer is queued beforehand.
    prompts().answer(vb::vbOK, QStringLiteral("2 score(s) were imported successfully."));
    QTest::mouseClick(window->cmdImport, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count(QStringLiteral("summary")), 2);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("ta_id = %1").arg(kim)), 2);
    // Two attempts with two answers each.
    EXPECT_EQ(count(QStringLiteral("detail")), 4);
    // Both attempts are kim's on the same test, and the import numbers them 1 and 2.
    EXPECT_EQ(field(QStringLiteral("select max(su_attempts) from summary")).toInt(), 2);
}

TEST_P(ScoresImportWindow, ACancelledMatchForTheSecondOfThreeImportsTheFirstAndTheThird)
{
    scoresFile(QStringLiteral("a.mdb"), QDateTime(QDate(2026, 5, 1), QTime(8, 0)), QStringLiteral("fa"));
    scoresFile(QStringLiteral("b.mdb"), QDateTime(QDate(2026, 5, 2), QTime(8, 0)), QStringLiteral("fb"));
    scoresFile(QStringLiteral("c.mdb"), QDateTime(QDate(2026, 5, 3), QTime(8, 0)), QStringLiteral("fc"));
    // Here the folder ends in a slash, while the first test passes it without one. Both forms must
    // lead to the files.
    open(selection(dir.path() + u'/', {QStringLiteral("a.mdb"), QStringLiteral("b.mdb"), QStringLiteral("c.mdb")}));
    ASSERT_EQ(window->chosenCount(), 3);
    // Taken after the files are written, so the difference at the end comes from the import alone.
    const int before = count(QStringLiteral("takers"));

    // One step is used for each showing of the match window, in the order of the files. The steps
    // run inside the click on Import further down.
    MatchScript script;
    // First: OK on "Match Existing User" without a row is refused; then a new user.
    script.steps.push_back([&](frmMatchUser& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Match User From Scores File..."));
        EXPECT_FALSE(w.lvwUsers->isEnabled());
        w.optExistingUser->click();
        EXPECT_TRUE(w.lvwUsers->isEnabled());
        prompts().answer(vb::vbOK, QStringLiteral("You must select an existing user from the list."));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        // The refusal keeps the same showing open, so the rest of this step goes on in it and no
        // further step is used up.
        EXPECT_TRUE(w.isVisible());
        w.optNewUser->click();
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    });
    // Second: cancelled; the common error report says so.
    script.steps.push_back([&](frmMatchUser& w) {
        prompts().answer(vb::vbOK, QStringLiteral("User Canceled Matching User dialog."));
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    });
    // Third: matched with kim, whose changed fields are listed first.
    script.steps.push_back([&](frmMatchUser& w) {
        w.optExistingUser->click();
        platform::ui::ListItem* chosen = nullptr;
        // The list counts from 1. The row is looked up by name because the first step added a user
        // and may have shifted the rows.
        for (int i = 1; i <= w.lvwUsers->Items().Count(); ++i)
            if (w.lvwUsers->Items().Item(i)->Text() == QLatin1String("kim"))
                chosen = w.lvwUsers->Items().Item(i);
        // A failed assertion here leaves this lambda, not the test around it.
        ASSERT_NE(chosen, nullptr);
        // The list takes clicks once "Match Existing User" is chosen, so the option has to be
        // clicked first.
        QTest::mouseClick(w.lvwUsers->viewport(), Qt::LeftButton, {}, w.lvwUsers->visualItemRect(chosen).center());
        // Two messages follow from this one click: the changes to kim, then the total. The total
        // is 2 because the cancelled second attempt is left out while the import carries on.
        prompts().answer(vb::vbOK, QStringLiteral("This will change the data for user 'kim' in the following ways:"));
        prompts().answer(vb::vbOK, QStringLiteral("2 score(s) were imported successfully."));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    });
    // This click returns after all three showings and the closing message.
    QTest::mouseClick(window->cmdImport, Qt::LeftButton);
    EXPECT_TRUE(script.steps.empty());
    ASSERT_EQ(script.descriptions.size(), 3);
    EXPECT_TRUE(script.descriptions[0].contains(QStringLiteral("ta_username = fa")));
    EXPECT_TRUE(script.descriptions[1].contains(QStringLiteral("ta_username = fb")));
    EXPECT_TRUE(script.descriptions[2].contains(QStringLiteral("ta_username = fc")));
    EXPECT_EQ(script.newUserChosenOnShow, (QList<bool>{true, true, true}));
    // One window for the whole import, its list refilled: the new user "fa" is there the second time.
    EXPECT_EQ(script.windows[0], script.windows[2]);
    EXPECT_EQ(script.listed[1], script.listed[0] + 1);
    // matcher() is typed more generally than VLUserMatcher, and the cast is unchecked: it relies
    // on the import window using this matcher.
    EXPECT_EQ(static_cast<VLUserMatcher*>(window->matcher())->window(), script.windows[0]);

    // fa was added, fb was cancelled and fc was matched with kim, so three files add one user.
    EXPECT_EQ(count(QStringLiteral("takers")), before + 1);
    const int32_t fa = field(QStringLiteral("select ta_id from takers where ta_username = 'fa'")).toInt();
    ASSERT_GT(fa, 0);
    EXPECT_EQ(count(QStringLiteral("summary")), 2);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("ta_id = %1").arg(fa)), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("ta_id = %1").arg(kim)), 1);
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("ta_username = 'fb'")), 0);
    // The date tells the files apart: kim's attempt is the one of 3 May, from c.mdb.
    EXPECT_EQ(field(QStringLiteral("select su_datestarted from summary where ta_id = %1").arg(kim)).toDateTime().date(), QDate(2026, 5, 3));
    EXPECT_FALSE(window->isVisible());
}

TEST_P(ScoresImportWindow, TheMatchWindowRemembersTheRowAndItsCloseBoxCancels)
{
    // The matcher is driven directly, without an import window, so its return value and its error
    // can be checked.
    VLUserMatcher matcher;
    MatchScript script;
    script.steps.push_back([&](frmMatchUser& w) {
        platform::ui::ListItem* chosen = nullptr;
        for (int i = 1; i <= w.lvwUsers->Items().Count(); ++i)
            if (w.lvwUsers->Items().Item(i)->Text() == QLatin1String("kim"))
                chosen = w.lvwUsers->Items().Item(i);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->SubItems(1), QStringLiteral("Kim"));
        EXPECT_EQ(chosen->SubItems(2), QStringLiteral("Kahn"));
        EXPECT_EQ(chosen->SubItems(3), QStringLiteral("K-1"));
        EXPECT_EQ(chosen->SubItems(4), vldb->TakerReferenceSingular());
        EXPECT_EQ(w.lvwUsers->SelectedItem(), nullptr);
        w.optExistingUser->click();
        QTest::mouseClick(w.lvwUsers->viewport(), Qt::LeftButton, {}, w.lvwUsers->visualItemRect(chosen).center());
        EXPECT_EQ(w.lvwUsers->SelectedItem(), chosen);
        // Back to a new user: the list is off and shows no selection; back again: the row returns.
        w.optNewUser->click();
        EXPECT_FALSE(w.lvwUsers->isEnabled());
        EXPECT_EQ(w.lvwUsers->SelectedItem(), nullptr);
        w.optExistingUser->click();
        EXPECT_EQ(w.lvwUsers->SelectedItem(), chosen);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    });
    // Closing the window by its frame must end in the same error as the Cancel button.
    script.steps.push_back([&](frmMatchUser& w) { w.close(); });
    // The call blocks until the first step presses OK, then returns the ta_id of the chosen row.
    EXPECT_EQ(matcher.MatchExistingUser(QStringLiteral("first"), *vldb, nullptr), kim);
    try {
        matcher.MatchExistingUser(QStringLiteral("second"), *vldb, nullptr);
        ADD_FAILURE() << "a closed match window returned";
    } catch (const vb::VLError& e) {
        // Cancelling leaves the matcher as an exception rather than as a special id, so a caller
        // cannot mistake it for a user.
        EXPECT_EQ(e.Number(), vb::AppError(38));
        EXPECT_EQ(e.Description(), QStringLiteral("User Canceled Matching User dialog."));
    }
    EXPECT_EQ(script.descriptions, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // The matcher keeps one window and hides it between calls.
    EXPECT_EQ(script.windows[0], script.windows[1]);
    EXPECT_EQ(script.windows[0], matcher.window());
    EXPECT_FALSE(matcher.window()->isVisible());
}

TEST_P(ScoresImportWindow, AForeignFileIsReportedAndLeavesTheGridEmpty)
{
    QFile f(dir.filePath(QStringLiteral("notes.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all\n");
    f.close();
    // No text is given because the wording is not what is tested here, just that one message
    // appears.
    prompts().answer(vb::vbOK);
    open(f.fileName());
    EXPECT_EQ(prompts().shown().size(), 1);
    // Row 1 exists even without attempts. It is blank, and clicking it below must not count as a
    // choice.
    EXPECT_EQ(grid()->TextMatrix(1, 1), QString());
    EXPECT_TRUE(window->attempts().isEmpty());
    EXPECT_FALSE(window->cmdImport->isEnabled());
    clickRow(1);
    EXPECT_EQ(window->chosenCount(), 0);
    EXPECT_FALSE(window->cmdImport->isEnabled());
    // A scores file without attempts.
    const QString empty = scoresFile(QStringLiteral("empty.mdb"), QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    {
        const QString c = QUuid::createUuid().toString();
        {
            // The file stays a well-formed scores file and loses just its attempts, so it takes
            // another path than the text file above. The handle and query again end before
            // removeDatabase.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c);
            d.setDatabaseName(empty);
            ASSERT_TRUE(d.open());
            QSqlQuery q(d);
            ASSERT_TRUE(q.exec(QStringLiteral("delete from summary")));
        }
        QSqlDatabase::removeDatabase(c);
    }
    // The old window is destroyed first, since open builds the new one before its assignment would
    // release the old.
    window.reset();
    prompts().answer(vb::vbOK, QStringLiteral("There were no scores to import.  Please select a valid scores file."));
    open(empty);
    EXPECT_TRUE(window->attempts().isEmpty());
    EXPECT_FALSE(window->cmdImport->isEnabled());
    // Cancel closes without importing.
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // scoresFile emptied the central table, so 0 means that neither file brought anything in.
    EXPECT_EQ(count(QStringLiteral("summary")), 0);
}

// Each test above runs once for every engine in VTS_ALL_DB_ENGINES.
INSTANTIATE_TEST_SUITE_P(Engines, ScoresImportWindow, VTS_ALL_DB_ENGINES);

} // namespace
