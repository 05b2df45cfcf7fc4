// The find-user dialog and the user matcher on a suite database of each engine,
// driven through their controls by name, prompts answered by the scripted answerer.
#include "common/modFindUser.h"
#include "common/ui/VLUserMatcher.h"
#include "common/ui/frmFind.h"
#include "common/ui/frmMatchUser.h"
#include "platform/VLError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "tests/common/ui/ModalDriver.h"
#include "tests/support/FacadeFixture.h"
#include "tests/support/TestEnv.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::FlexGrid;
using vts::test::prompts;

namespace {

// Fills the takers table with users that sit on the edges of the search rules, then drives frmFind
// and the match window through child widgets found by object name. A search goes from a text box
// through cmdFind to the rows of msSearch; OK hands the row's ta_id to the callback, which logs it
// in chosen and answers with nodeExists. A prompt's answer must be queued before the click that
// raises it. The match window blocks in its own modal loop, so its steps are queued with whenModal
// before matchCatching opens it.
class UserDb : public vts::test::FacadeDbTest {
protected:
    void SetUp() override
    {
        FacadeDbTest::SetUp();
        // A skip or fatal failure only returns from the base SetUp, not from this one, so without
        // the check the inserts would run on a database that was never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // last, first, user name, primary id, type, disabled (-1 Null)
        add(QStringLiteral("'Smith'"), QStringLiteral("'John'"), QStringLiteral("jsmith"), QStringLiteral("'P100'"), 3, 0);
        // Upper-case last name and lower-case first name: this row shows that searching ignores
        // case while the header sort does not.
        add(QStringLiteral("'SMALL'"), QStringLiteral("'sam'"), QStringLiteral("ssmall"), QStringLiteral("'P200'"), 3, 0);
        add(QStringLiteral("'Esmond'"), QStringLiteral("'Eve'"), QStringLiteral("eesmond"), QStringLiteral("NULL"), 3, 0);
        // A Null flag must count as not disabled, so this user is expected even when disabled
        // users are hidden.
        add(QStringLiteral("'Smee'"), QStringLiteral("'Abe'"), QStringLiteral("asmee"), QStringLiteral("NULL"), 3, -1);
        add(QStringLiteral("'Smoot'"), QStringLiteral("'Bob'"), QStringLiteral("bsmoot"), QStringLiteral("NULL"), 3, 1);
        add(QStringLiteral("'Smythe'"), QStringLiteral("'Ian'"), QStringLiteral("ismythe"), QStringLiteral("NULL"), 2, 0);
        add(QStringLiteral("'Smart'"), QStringLiteral("'Ada'"), QStringLiteral("asmart"), QStringLiteral("NULL"), 1, 0);
        add(QStringLiteral("'O''Brien'"), QStringLiteral("'Pat'"), QStringLiteral("pobrien"), QStringLiteral("NULL"), 3, 0);
        add(QStringLiteral("'Oakes'"), QStringLiteral("'Pia'"), QStringLiteral("poakes"), QStringLiteral("NULL"), 3, 0);
        add(QStringLiteral("NULL"), QStringLiteral("'Nolast'"), QStringLiteral("nolast"), QStringLiteral("NULL"), 3, 0);
        // How a backslash is written in a literal can differ by engine, so the connection escapes
        // it, while the other names are spelled directly as SQL.
        const QString slash = ado().EscapeSQL(QStringLiteral("Back\\slash"));
        add(u'\'' + slash + u'\'', QStringLiteral("'Cy'"), QStringLiteral("cback"), QStringLiteral("NULL"), 3, 0);
    }

    // last, first and id1 are SQL fragments that bring their own quotes, so that NULL can be
    // passed as well; user is plain text, quoted in the statement. Call it only once the base
    // SetUp has opened vldb.
    void add(const QString& last, const QString& first, const QString& user, const QString& id1, int type, int disabled)
    {
        const QString flag = disabled < 0 ? QStringLiteral("NULL") : ado().EscapeBoolDB(disabled == 1, true);
        // The four strings go in together as %1 to %4; each later arg then fills the lowest marker
        // left, type as %5 and flag as %6, so the order of the calls matters.
        vldb->ExecuteSQL(QStringLiteral("insert into takers (ta_last, ta_first, ta_username, ta_id1, ta_usertype, ta_isdisabled, "
                                        "ta_phone) values (%1, %2, '%3', %4, %5, %6, '555')")
                             .arg(last, first, user, id1)
                             .arg(type)
                             .arg(flag));
        // Reads back the ID the database gave the row, so tests need not assume any numbering. The
        // lookup is by user name, which must therefore be unique among the rows.
        ids[user] = vldb->SelectSingletonField(QStringLiteral("ta_id"), QStringLiteral("takers"),
                                               QStringLiteral("ta_username = '%1'").arg(user))
                        .toInt();
    }

    // floor is exclusive: 2 lists type 3 only, 1 adds type 2 and 0 adds type 1. The callback holds
    // this fixture's pointer, so the dialog must not outlive the test.
    std::unique_ptr<frmFind> dialog(int floor, bool showDisabled)
    {
        auto d = std::make_unique<frmFind>(nullptr, ado(), floor, showDisabled, [this](int32_t id) {
            chosen << id;
            return nodeExists;
        });
        // Shown without a modal loop, so the test body goes on and can click the controls
        // directly.
        d->show();
        return d;
    }
    static QLineEdit* box(frmFind& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); }
    static FlexGrid* grid(frmFind& d) { return d.findChild<FlexGrid*>(QStringLiteral("msSearch")); }
    static void press(QWidget& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); }
    // The user IDs listed, in grid order.
    static QStringList listed(frmFind& d)
    {
        QStringList out;
        FlexGrid* g = grid(d);
        // Row 0 holds the headers, so an empty result gives an empty list.
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 3);
        return out;
    }
    QStringList search(frmFind& d, const char* boxName, const QString& text)
    {
        // The criteria combine, so text left from an earlier search would narrow this one.
        for (const char* n : {"txtLast", "txtFirst", "txtUser", "txtPrimaryID"})
            box(d, n)->clear();
        box(d, boxName)->setText(text);
        press(d, "cmdFind");
        return listed(d);
    }

    // ta_id by user name, filled by add.
    QHash<QString, int32_t> ids;
    // The IDs handed to the callback, in order, including those it refused.
    QList<int32_t> chosen;
    // The callback's answer; false plays a user that the tree has no node for.
    bool nodeExists = true;
};

TEST(FindUserRule, TheInitialAdministratorAloneSeesEveryType)
{
    struct Case {
        int type;
        const char* name;
        int floor;
    };
    // "admin" gives 0 for type 1 and type 2 alike, so the name outranks the type, but "Admin"
    // gives 1, so its case counts. Otherwise type 1 gives 1, and types 2 and 3 both give 2.
    for (const Case& c : {Case{1, "admin", 0}, Case{1, "Admin", 1}, Case{1, "boss", 1}, Case{2, "teach", 2},
                          Case{3, "taker", 2}, Case{2, "admin", 0}})
        EXPECT_EQ(modFindUser::UserTypeFloor(c.type, QLatin1String(c.name)), c.floor) << c.name << " type " << c.type;
}

TEST_P(UserDb, TheLoadShowsTheHeadersAndNoCount)
{
    auto d = dialog(2, false);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Find User"));
    EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("lblUsersFound"))->text().isEmpty());
    FlexGrid* g = grid(*d);
    // Fatal, because the loop below reads seven columns.
    ASSERT_EQ(g->Cols(), 7);
    EXPECT_EQ(g->Rows(), 1);
    // Column 0 carries the user's ID for the code and is hidden by its zero width.
    EXPECT_EQ(g->ColWidth(0), 0);
    const QStringList headers{"", "Last Name", "First Name", "User ID", "Primary ID", "Phone", "Email"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
        if (c > 0)
            EXPECT_EQ(g->ColWidth(c), 1250);
    }
    EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("cmdFind"))->isDefault());
    for (const char* n : {"frmUserCriteria", "txtLast", "txtFirst", "txtUser", "txtPrimaryID", "cmdOK", "cmdCancel"})
        EXPECT_NE(d->findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
}

TEST_P(UserDb, PrefixesMatchWithoutRegardToCase)
{
    auto d = dialog(2, false);
    // Smoot is disabled, Smythe an instructor, Smart an administrator, Esmond holds "sm" inside.
    EXPECT_EQ(search(*d, "txtLast", QStringLiteral("sm")), (QStringList{"ssmall", "asmee", "jsmith"}));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblUsersFound"))->text(), QStringLiteral("3 User(s) Found"));
    FlexGrid* g = grid(*d);
    // Rows come in last name order, SMALL, Smee, Smith, which puts jsmith in row 3.
    EXPECT_EQ(g->TextMatrix(3, 0), QString::number(ids[QStringLiteral("jsmith")]));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("Smith"));
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("John"));
    EXPECT_EQ(g->TextMatrix(3, 4), QStringLiteral("P100"));
    EXPECT_EQ(g->TextMatrix(3, 5), QStringLiteral("555"));
    EXPECT_EQ(g->TextMatrix(3, 6), QString());   // Null e-mail
    EXPECT_EQ(search(*d, "txtFirst", QStringLiteral("JO")), (QStringList{"jsmith"}));
    EXPECT_EQ(search(*d, "txtUser", QStringLiteral("SSMA")), (QStringList{"ssmall"}));
    EXPECT_EQ(search(*d, "txtPrimaryID", QStringLiteral("p2")), (QStringList{"ssmall"}));
    // Several boxes: every one must match.
    box(*d, "txtLast")->setText(QStringLiteral("sm"));
    // Pressed directly instead of through search(), which would clear the "p2" still in
    // txtPrimaryID. "sm" alone finds three users; with "p2" only ssmall, whose primary ID is P200,
    // is left.
    press(*d, "cmdFind");
    EXPECT_EQ(listed(*d), (QStringList{"ssmall"}));
    EXPECT_EQ(search(*d, "txtLast", QStringLiteral("zz")), QStringList{});
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblUsersFound"))->text(), QStringLiteral("0 User(s) Found"));
}

TEST_P(UserDb, QuotesAndBackslashesAreTextNotSql)
{
    auto d = dialog(2, false);
    EXPECT_EQ(search(*d, "txtLast", QStringLiteral("O'B")), (QStringList{"pobrien"}));
    EXPECT_EQ(search(*d, "txtLast", QStringLiteral("Back\\")), (QStringList{"cback"}));
    // As a last name prefix this matches nobody. If its first quote ended the SQL literal, the
    // rest would become part of the condition.
    EXPECT_EQ(search(*d, "txtLast", QStringLiteral("x' or '1' = '1")), QStringList{});
}

TEST_P(UserDb, EachViewerSeesItsUserTypes)
{
    struct Case {
        int floor;
        bool disabled;
        QStringList users;
    };
    // Each step down in floor adds one type: ismythe (type 2) at 1, asmart (type 1) at 0. Only the
    // disabled switch brings in bsmoot, placed by last name between Smith and Smythe.
    const Case cases[] = {{2, false, {"ssmall", "asmee", "jsmith"}},
                          {1, false, {"ssmall", "asmee", "jsmith", "ismythe"}},
                          {0, false, {"ssmall", "asmart", "asmee", "jsmith", "ismythe"}},
                          {0, true, {"ssmall", "asmart", "asmee", "jsmith", "bsmoot", "ismythe"}}};
    for (const Case& c : cases) {
        // Floor and switch are fixed when the dialog is built, so each case needs a new one.
        auto d = dialog(c.floor, c.disabled);
        EXPECT_EQ(search(*d, "txtLast", QStringLiteral("sm")), c.users) << "floor " << c.floor << " disabled " << c.disabled;
    }
}

TEST_P(UserDb, NoCriteriaAsksForThemAndQueriesNothing)
{
    auto d = dialog(2, false);
    prompts().answer(vb::vbOK, QStringLiteral("Please enter the search criteria."));
    box(*d, "txtLast")->setText(QString());
    press(*d, "cmdFind");
    ASSERT_EQ(prompts().shown().size(), 1);
    // The mask keeps the icon bits of the message box style and drops the button bits.
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbInformation));
    // Still the header row alone, and the count label below stays empty where a search without
    // hits would say 0.
    EXPECT_EQ(grid(*d)->Rows(), 1);
    EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("lblUsersFound"))->text().isEmpty());
}

TEST_P(UserDb, TheHeaderSortsByItsColumnAndARowDoesNot)
{
    // Floor 0 with disabled users shown gives all six "sm" users, enough rows to tell one order
    // from another.
    auto d = dialog(0, true);
    search(*d, "txtLast", QStringLiteral("sm"));
    FlexGrid* g = grid(*d);
    QHeaderView* header = g->horizontalHeader();
    auto clickHeader = [&](int col) {
        // The click goes to the header's viewport, in its coordinates: the section's left edge
        // plus 5 pixels lands inside that column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(col) + 5, 5));
    };
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    };
    clickHeader(2);
    // Case-sensitive: capitals first, "sam" last.
    EXPECT_EQ(column(2), (QStringList{"Abe", "Ada", "Bob", "Ian", "John", "sam"}));
    // A second column is checked to show that whole rows move together: Abe stays with asmee and
    // Ada with asmart.
    EXPECT_EQ(column(3), (QStringList{"asmee", "asmart", "bsmoot", "ismythe", "jsmith", "ssmall"}));
    clickHeader(3);
    EXPECT_EQ(column(3), (QStringList{"asmart", "asmee", "bsmoot", "ismythe", "jsmith", "ssmall"}));
    // A data row: chosen, not sorted.
    g->setTopRow(1);
    // Model rows are numbered like grid rows, header included, so index 4 is the fourth user,
    // ismythe. The rectangle is in viewport coordinates, as the click needs.
    const QRect cell = g->visualRect(g->model()->index(4, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(column(3), (QStringList{"asmart", "asmee", "bsmoot", "ismythe", "jsmith", "ssmall"}));
    EXPECT_EQ(g->Row(), 4);
    press(*d, "cmdOK");
    // The sort must carry the hidden ID along with its row, or OK would hand over another user.
    EXPECT_EQ(chosen, (QList<int32_t>{ids[QStringLiteral("ismythe")]}));
    EXPECT_FALSE(d->isVisible());
}

TEST_P(UserDb, OkWithoutARowAsksForOneAndStaysOpen)
{
    auto d = dialog(2, false);
    prompts().answer(vb::vbOK, QStringLiteral("Please select a user."));
    press(*d, "cmdOK");
    EXPECT_TRUE(d->isVisible());
    // A search without hits leaves no row to choose either, so OK must ask again just as it did
    // before any search.
    search(*d, "txtLast", QStringLiteral("zz"));
    prompts().answer(vb::vbOK, QStringLiteral("Please select a user."));
    press(*d, "cmdOK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompts().shown().size(), 2);
    // The callback must not be reached without a row.
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_P(UserDb, AUserTheTreeDoesNotShowKeepsTheDialogOpen)
{
    auto d = dialog(2, false);
    // "smi" fits Smith alone. No row is clicked before OK, so the search itself has to leave its
    // first row chosen.
    search(*d, "txtLast", QStringLiteral("smi"));
    nodeExists = false;
    prompts().answer(vb::vbOK, QStringLiteral("This user is not shown in the tree."));
    press(*d, "cmdOK");
    EXPECT_TRUE(d->isVisible());
    // The callback was asked and refused; its refusal is what brings the message and keeps the
    // dialog open.
    EXPECT_EQ(chosen, (QList<int32_t>{ids[QStringLiteral("jsmith")]}));
    nodeExists = true;
    // A double click on a row is OK.
    FlexGrid* g = grid(*d);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    // One entry from the refused OK and one from the double click.
    EXPECT_EQ(chosen.size(), 2);
}

TEST_P(UserDb, AnEmptyLastNameIsAnEmptyCell)
{
    auto d = dialog(2, false);
    EXPECT_EQ(search(*d, "txtFirst", QStringLiteral("nol")), (QStringList{"nolast"}));
    // QString() compares equal to an empty string in Qt, so the check holds whether the Null name
    // arrives as a null or an empty string.
    EXPECT_EQ(grid(*d)->TextMatrix(1, 1), QString());
    EXPECT_EQ(grid(*d)->TextMatrix(1, 2), QStringLiteral("Nolast"));
    press(*d, "cmdCancel");
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(chosen.isEmpty());
}

// ---- the match window ---------------------------------------------------------------

int32_t matchCatching(VLUserMatcher& m, VLDatabase& db, int32_t& error)
{
    // Turns the outcome into a value: 0 for a new user, the ta_id for an existing one, or -1 for a
    // cancel, which arrives as a VLError whose number goes to error. The call returns only when
    // the window has closed, so the steps must be queued first.
    error = 0;
    try {
        return m.MatchExistingUser(QStringLiteral("The user in the scores file has the following 2 fields set:\r\n"
                                                  "ta_last = Smith\r\nta_id1 = P100\r\n"),
                                   db, nullptr);
    } catch (const vb::VLError& e) {
        error = e.Number();
        EXPECT_EQ(e.Description(), QStringLiteral("User Canceled Matching User dialog."));
        return -1;
    }
}

TEST_P(UserDb, TheMatchWindowOffersANewUserFirst)
{
    VLUserMatcher matcher;
    // The window is not built until the first match is asked for.
    EXPECT_EQ(matcher.window(), nullptr);
    const int users = vldb->Count(QStringLiteral("takers"), QString());
    // This only starts a timer. The steps run later, inside matchCatching below, so the locals
    // they capture by reference are still alive.
    vts::test::whenModal<frmMatchUser>([&](frmMatchUser* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Match User From Scores File..."));
        auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"));
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("ta_id1 = P100")));
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optNewUser"))->isChecked());
        auto* list = w->findChild<platform::ui::ListView*>(QStringLiteral("lvwUsers"));
        EXPECT_FALSE(list->isEnabled());
        // The list takes in every row of takers, disabled users and all types included, unlike the
        // find dialog.
        EXPECT_EQ(list->Items().Count(), users);
        EXPECT_EQ(list->SelectedItem(), nullptr);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Username"));
        EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("User Type"));
        platform::ui::ListItem* smythe = nullptr;
        // Items count from 1. The row is found by its text, so the test does not depend on the
        // list's order.
        for (int i = 1; i <= list->Items().Count(); ++i)
            if (list->Items().Item(i)->Text() == QLatin1String("ismythe"))
                smythe = list->Items().Item(i);
        ASSERT_NE(smythe, nullptr);
        EXPECT_EQ(smythe->SubItems(1), QStringLiteral("Ian"));
        EXPECT_EQ(smythe->SubItems(2), QStringLiteral("Smythe"));
        // Type 2 is shown with the database's own word for an instructor, not a fixed text.
        EXPECT_EQ(smythe->SubItems(4), vldb->InstructorReferenceSingular());
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    int32_t error = 0;
    EXPECT_EQ(matchCatching(matcher, *vldb, error), 0);
    EXPECT_EQ(error, 0);
}

TEST_P(UserDb, MatchingAnExistingUserNeedsARow)
{
    VLUserMatcher matcher;
    vts::test::whenModal<frmMatchUser>([&](frmMatchUser* w) {
        auto* list = w->findChild<platform::ui::ListView*>(QStringLiteral("lvwUsers"));
        w->findChild<QRadioButton*>(QStringLiteral("optExistingUser"))->click();
        EXPECT_TRUE(list->isEnabled());
        // Queued before the click, since OK with no row chosen raises the message at once and must
        // leave the window open.
        prompts().answer(vb::vbOK, QStringLiteral("You must select an existing user from the list."));
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        EXPECT_TRUE(w->isVisible());
        for (int i = 1; i <= list->Items().Count(); ++i)
            if (list->Items().Item(i)->Text() == QLatin1String("jsmith"))
                list->setSelectedItem(list->Items().Item(i));
        // Back to a new user and again to the list: the row chosen before comes back.
        w->findChild<QRadioButton*>(QStringLiteral("optNewUser"))->click();
        // Going to a new user clears the visible selection, though the window still has to
        // remember the row.
        EXPECT_EQ(list->SelectedItem(), nullptr);
        w->findChild<QRadioButton*>(QStringLiteral("optExistingUser"))->click();
        ASSERT_NE(list->SelectedItem(), nullptr);
        EXPECT_EQ(list->SelectedItem()->Text(), QStringLiteral("jsmith"));
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    int32_t error = 0;
    EXPECT_EQ(matchCatching(matcher, *vldb, error), ids[QStringLiteral("jsmith")]);
    // Only the first OK raised a message; the second, with jsmith chosen, went through without
    // one.
    EXPECT_EQ(prompts().shown().size(), 1);

    // The same window again, reset to a new user with the list refilled.
    frmMatchUser* first = matcher.window();
    // Added between the two matches, so a list kept from the first would be one row short.
    vldb->ExecuteSQL(QStringLiteral("insert into takers (ta_username, ta_usertype) values ('late', 3)"));
    vts::test::whenModal<frmMatchUser>([&](frmMatchUser* w) {
        EXPECT_EQ(w, first);
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("optNewUser"))->isChecked());
        EXPECT_EQ(w->findChild<platform::ui::ListView*>(QStringLiteral("lvwUsers"))->Items().Count(),
                  vldb->Count(QStringLiteral("takers"), QString()));
        w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // Cancel must win over the jsmith match made earlier in the same window.
    EXPECT_EQ(matchCatching(matcher, *vldb, error), -1);
    EXPECT_EQ(error, vb::AppError(38));
}

TEST_P(UserDb, ClosingTheMatchWindowCancels)
{
    VLUserMatcher matcher;
    // Closing the window without a button must end in the same error as cmdCancel.
    vts::test::whenModal<frmMatchUser>([&](frmMatchUser* w) { w->close(); });
    int32_t error = 0;
    EXPECT_EQ(matchCatching(matcher, *vldb, error), -1);
    EXPECT_EQ(error, vb::AppError(38));
    // The matcher still holds its window after the close; it is hidden, not destroyed.
    EXPECT_FALSE(matcher.window()->isVisible());
}

// Runs each UserDb test once per engine in the list. The FindUserRule test needs no database and
// stays outside it.
INSTANTIATE_TEST_SUITE_P(Engines, UserDb, VTS_ALL_DB_ENGINES);

} // namespace
