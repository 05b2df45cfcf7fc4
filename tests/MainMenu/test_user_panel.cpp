// The user panel on each engine, through its controls: a row Null in every column,
// the trimmed password's digest, type changes with their folder and enrolment
// effects, the initial administrator's and "My Account"'s locked controls,
// duplicates in another letter case, the scores list, new users of 16 and 17
// characters, the delete refusals, and user folders made, renamed and deleted.
#include "MainMenu/ui/VTSVL_TAKERS.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/CMD5.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Tabs.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using platform::ui::Node;
using vts::test::prompts;

namespace {

// Each test calls open() first, which logs in and fetches the panel from the tree, and then
// usually show(). The panel's own controls and handlers are driven directly, and results are read
// back from the database, so a test sees what was stored and not just what a box displays. The
// base fixture supplies the tree, the seeded ids by name and the scripted message boxes.
class UserPanel : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function. Without this
        // check the seeding would go on although the base had already given up.
        if (IsSkipped() || HasFatalFailure())
            return;
        seed(true);
    }
    void open(const QString& who)
    {
        // The login comes first because the panel is taken from the tree that belongs to it. After
        // a tree.reset() the old panel pointer must not be used, and open() has to be called
        // again.
        login(who);
        panel = qobject_cast<VTSVL_TAKERS*>(tree->panel(QStringLiteral("ucTaker")));
        ASSERT_NE(panel, nullptr);
        // The lambda reads the member shown at each call. A test can therefore make another panel
        // count as the one on screen by assigning shown, as the folder test does with the help
        // panel.
        tree->panelShownLast = [this]() -> QObject* { return shown; };
        shown = panel;
    }
    // Selects the user's node (its folders loaded) and shows the user as the main window does.
    void show(const QString& who)
    {
        // Nodes are loaded on demand, so the folder must be filled before the user's node can be
        // found. The selection also has to precede gotoTaker, because DeleteObject and
        // newUser_Click work from the selected node.
        tree->ensureUserFolder(user[who]);
        if (Node* n = node(QStringLiteral("u%1").arg(user[who])))
            tree->tvwDB()->setSelectedItem(n);
        panel->gotoTaker(user[who]);
    }
    QVariant column(const QString& c, const QString& who) { return columnOf(c, user[who]); }
    // The column as stored, Null kept.
    QVariant columnOf(const QString& c, int32_t id)
    {
        // The recordset is read directly so that Null stays distinguishable from an empty text. A
        // missing row returns an invalid QVariant, which also reports isNull(), so Null checks say
        // something only about a row known to exist.
        auto rs = vldb().Database().RunSQLReturnRS(QStringLiteral("select %1 from takers where ta_id = %2").arg(c).arg(id));
        // The value is copied out before the recordset is closed.
        const QVariant v = rs->Eof() ? QVariant() : rs->value(0);
        rs->Close();
        return v;
    }
    int count(const QString& table, const QString& where) { return vldb().Count(table, where); }

    VTSVL_TAKERS* panel = nullptr;
    QObject* shown = nullptr;
};

TEST_P(UserPanel, ARowNullInEveryColumnLoadsEmptyAndSavesNullBack)
{
    // Only the last name is given, so the panel has to cope with Null in its other columns when it
    // loads the row.
    exec(QStringLiteral("insert into takers (ta_last) values ('Blank')"));
    // Entering the new id in the map lets column() address this row by name like the seeded users.
    user[QStringLiteral("blank")] = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_last = 'Blank'"));
    open(QStringLiteral("boss"));
    panel->gotoTaker(user[QStringLiteral("blank")]);
    EXPECT_EQ(panel->TALAST->text(), QStringLiteral("Blank"));
    for (QLineEdit* e : {panel->TAFIRST, panel->TAMI, panel->TAUsername, panel->TACITY, panel->TASSNUM, panel->TAEmail})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(panel->lblCurrentPassword->text().isEmpty());
    // Null permissions appear as five times N, and the save writes them in that form. Together
    // with the user type they are the exceptions checked here: the other columns must go back as
    // Null and not as empty text.
    EXPECT_EQ(panel->permissionText(), QStringLiteral("NNNNN"));
    EXPECT_FALSE(panel->cbDisableUser->isChecked());
    // The option index is one less than the stored type: 0 administrator, 1 instructor, 2 taker. A
    // Null type selects option 2, and the save stores 3.
    EXPECT_TRUE(panel->oUserType[2]->isChecked());
    EXPECT_EQ(panel->saveRecord(), VTSVL_TAKERS::SaveResult::Stored);
    for (const char* c : {"ta_first", "ta_mi", "ta_username", "ta_address", "ta_city", "ta_id1", "ta_email", "ta_country",
                          "ta_gender", "ta_note", "ta_custom1", "ta_custom10", "ta_password"})
        EXPECT_TRUE(column(QLatin1String(c), QStringLiteral("blank")).isNull()) << c;
    EXPECT_EQ(column(QStringLiteral("ta_permissions"), QStringLiteral("blank")).toString(), QStringLiteral("NNNNN"));
    EXPECT_EQ(column(QStringLiteral("ta_usertype"), QStringLiteral("blank")).toInt(), 3);
}

TEST_P(UserPanel, FieldsRoundTripWithTheirLimits)
{
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    // The country box takes free text. Sixty characters are entered and the first fifty reach the
    // column.
    panel->TACOUNTRY->setEditText(QString(60, u'c'));
    panel->TAGENDER->setCurrentIndex(2);
    // The apostrophe would end a quoted SQL text early, so this value shows that it is escaped or
    // bound on the way to the row.
    panel->TACITY->setText(QStringLiteral("O'Town"));
    panel->Address->setPlainText(QString(70, u'a'));
    panel->cbDisableUser->setChecked(true);
    // click() works on a hidden button as long as it is enabled. The first of the five letters
    // belongs to this box, which gives YNNNN.
    panel->ckNewClasses->click();   // hidden for takers, but the text follows a click
    // The address is cut as soon as it is entered, before any save.
    EXPECT_EQ(panel->Address->toPlainText().size(), 50);
    EXPECT_EQ(panel->saveRecord(), VTSVL_TAKERS::SaveResult::Stored);
    EXPECT_EQ(column(QStringLiteral("ta_country"), QStringLiteral("jsmith")).toString(), QString(50, u'c'));
    EXPECT_EQ(column(QStringLiteral("ta_gender"), QStringLiteral("jsmith")).toString(), QStringLiteral("F"));
    EXPECT_EQ(column(QStringLiteral("ta_city"), QStringLiteral("jsmith")).toString(), QStringLiteral("O'Town"));
    EXPECT_EQ(panel->permissionText(), QStringLiteral("YNNNN"));
    // Loading the user again replaces what the boxes still hold, so the following checks compare
    // values from the database.
    panel->gotoTaker(user[QStringLiteral("jsmith")]);
    EXPECT_TRUE(panel->cbDisableUser->isChecked());
    EXPECT_EQ(panel->TAGENDER->currentText(), QStringLiteral("F"));
    EXPECT_EQ(panel->TACOUNTRY->currentText(), QString(50, u'c'));
    EXPECT_EQ(panel->TACOUNTRY->count(), 147);

    // Hiding the panel stores the boxes; a rebuild of the user branches forgets them.
    tree->show();
    // Qt sends a hide event only to a widget that was visible, and a child is visible only while
    // its parents are. Both show() calls are needed, or the hide() below would store nothing.
    panel->show();
    panel->TAPHONE->setText(QStringLiteral("555-0199"));
    panel->hide();
    EXPECT_EQ(column(QStringLiteral("ta_phone"), QStringLiteral("jsmith")).toString(), QStringLiteral("555-0199"));
    EXPECT_TRUE(panel->loaded());
    // Hiding keeps the user loaded, but rebuilding the branches drops it. Code that runs after a
    // refresh must check loaded() or call gotoTaker again.
    tree->refreshUsers();
    EXPECT_FALSE(panel->loaded());
}

TEST_P(UserPanel, ATrimmedPasswordIsStoredAsItsDigestAndAnEmptyBoxKeepsIt)
{
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    panel->TAPassword->setText(QStringLiteral("  secret1 "));
    // setText() moves no focus, so the handler is called directly. It trims the box, and the
    // digest is then made from secret1 without its blanks.
    panel->TAPassword_LostFocus();
    EXPECT_EQ(panel->TAPassword->text(), QStringLiteral("secret1"));
    ASSERT_EQ(panel->saveRecord(), VTSVL_TAKERS::SaveResult::Stored);
    EXPECT_EQ(column(QStringLiteral("ta_password"), QStringLiteral("jsmith")).toString(), CMD5().md5(QStringLiteral("secret1")));
    panel->gotoTaker(user[QStringLiteral("jsmith")]);
    // The label shows five stars for a password of seven letters, so it tells that there is one
    // but not how long it is.
    EXPECT_EQ(panel->lblCurrentPassword->text(), QStringLiteral("*****"));
    EXPECT_TRUE(panel->TAPassword->text().isEmpty());
    // The box is empty after loading because the digest cannot be turned back into the password.
    // An empty box must therefore mean "unchanged", or each save of another field would wipe the
    // password.
    ASSERT_EQ(panel->saveRecord(), VTSVL_TAKERS::SaveResult::Stored);
    EXPECT_EQ(column(QStringLiteral("ta_password"), QStringLiteral("jsmith")).toString(), CMD5().md5(QStringLiteral("secret1")));
}

TEST_P(UserPanel, TypeChangesMoveTheUserToTheTopOfTheTypeAndEnrolTakers)
{
    // BIO101 enrols automatically; teach manages it and Alpha already lists teach.
    exec(QStringLiteral("update classes set cl_enrollment = %1 where cl_id = %2").arg(yes()).arg(cls[QStringLiteral("BIO101")]));
    // This existing row is the trap for the enrolment: adding each test of the class without
    // looking would list Alpha twice.
    exec(QStringLiteral("insert into takers_tests (ta_id, cl_id, tst_id) values (%1, %2, %3)")
             .arg(user[QStringLiteral("teach")]).arg(cls[QStringLiteral("BIO101")]).arg(tst[QStringLiteral("Alpha")]));
    exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("BIO101")]));
    open(QStringLiteral("admin"));
    // Expanding the branch loads its nodes, so the moved user can be found below it.
    node(QStringLiteral("Instructors"))->setExpanded(true);

    // A taker made an instructor: out of its folder at once, no enrolment, the type with the save.
    show(QStringLiteral("jsmith"));
    // click() emits clicked() as a press by the user does, while setChecked() would only emit
    // toggled(). The click writes the folder at once, but the type column stays 3 until
    // saveRecord() changes it to 2.
    panel->oUserType[1]->click();
    EXPECT_EQ(column(QStringLiteral("hier_id"), QStringLiteral("jsmith")).toInt(), 0);
    EXPECT_EQ(column(QStringLiteral("ta_usertype"), QStringLiteral("jsmith")).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("takers_tests"), QStringLiteral("ta_id = %1").arg(user[QStringLiteral("jsmith")])), 0);
    Node* smith = node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]));
    ASSERT_NE(smith, nullptr);
    // The node has moved before the save. Its key is built from the id alone, so it is still found
    // under the same key in the other branch.
    EXPECT_EQ(smith->Parent()->Key(), QStringLiteral("Instructors"));
    EXPECT_EQ(smith->Image().toString(), QStringLiteral("Instructor"));
    EXPECT_FALSE(panel->ckNewClasses->isHidden());
    EXPECT_EQ(panel->ckViewLogs->text(), QStringLiteral("Can view (but not delete) Logs"));
    ASSERT_EQ(panel->saveRecord(), VTSVL_TAKERS::SaveResult::Stored);
    EXPECT_EQ(column(QStringLiteral("ta_usertype"), QStringLiteral("jsmith")).toInt(), 2);

    // An instructor made a taker: enrolled in each test of the class, none twice.
    show(QStringLiteral("teach"));
    panel->oUserType[2]->click();
    const QString where = QStringLiteral("ta_id = %1 and cl_id = %2").arg(user[QStringLiteral("teach")]).arg(cls[QStringLiteral("BIO101")]);
    // One row was there before and one is new. The next count shows that Alpha was not the one
    // added again.
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where), 2);   // Alpha and Gamma
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where + QStringLiteral(" and tst_id = %1").arg(tst[QStringLiteral("Alpha")])), 1);
    EXPECT_TRUE(panel->ckNewClasses->isHidden());
    EXPECT_FALSE(panel->lblNoPerms->isHidden());
    // Back again on the same type: no second change.
    panel->oUserType[2]->click();
    EXPECT_EQ(count(QStringLiteral("takers_tests"), where), 2);
}

TEST_P(UserPanel, TheInitialAdministratorAndInstructorsSeeLockedControls)
{
    open(QStringLiteral("boss"));
    panel->gotoTaker(user[QStringLiteral("admin")]);
    // Which controls are locked depends both on the user shown and on the user logged in. The
    // initial administrator keeps name, id, login and type even when another administrator looks
    // at the record.
    EXPECT_FALSE(panel->TAUsername->isEnabled());
    EXPECT_FALSE(panel->TASSNUM->isEnabled());
    EXPECT_FALSE(panel->cbDisableLogin->isEnabled());
    for (QRadioButton* o : panel->oUserType)
        EXPECT_FALSE(o->isEnabled());
    // boss is no initial administrator: the administrator option stays off for others too.
    show(QStringLiteral("jsmith"));
    EXPECT_TRUE(panel->TAUsername->isEnabled());
    EXPECT_FALSE(panel->oUserType[0]->isEnabled());
    EXPECT_TRUE(panel->oUserType[1]->isEnabled());
    EXPECT_TRUE(panel->cbDisableLogin->isEnabled());

    // The tree goes before the next login, and its panel with it. open() then builds the controls
    // for the rights of the new user.
    tree.reset();
    open(QStringLiteral("teach"));
    panel->gotoTaker(user[QStringLiteral("jsmith")]);
    // An instructor is left with the taker option alone and so cannot raise anyone to instructor
    // or administrator.
    EXPECT_FALSE(panel->oUserType[0]->isEnabled());
    EXPECT_FALSE(panel->oUserType[1]->isEnabled());
    EXPECT_TRUE(panel->oUserType[2]->isEnabled());
}

TEST_P(UserPanel, MyAccountLocksNamesTypeAndPermissions)
{
    open(QStringLiteral("teach"));
    // "My Account" has a node of its own with the prefix a, next to the u node that the same
    // person can have in the instructors' branch. It is selected before gotoTaker, the order that
    // show() uses too.
    Node* mine = node(QStringLiteral("a%1").arg(user[QStringLiteral("teach")]));
    ASSERT_NE(mine, nullptr);
    tree->tvwDB()->setSelectedItem(mine);
    panel->gotoTaker(user[QStringLiteral("teach")]);
    for (QLineEdit* e : {panel->TALAST, panel->TAFIRST, panel->TAMI, panel->TAUsername, panel->TASSNUM})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    // The casts give the list one element type. isHidden() is asked because isVisible() would be
    // false for each control while the tree itself is not on screen.
    for (QWidget* w : {static_cast<QWidget*>(panel->cbDisableLogin), static_cast<QWidget*>(panel->cbDisableUser),
                       static_cast<QWidget*>(panel->cbResetPass), static_cast<QWidget*>(panel->fraUserType),
                       static_cast<QWidget*>(panel->ckNewClasses), static_cast<QWidget*>(panel->ckDelClasses)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(panel->lblNoPerms->isHidden());
    EXPECT_TRUE(panel->TAPassword->isEnabled());
    EXPECT_TRUE(panel->TACITY->isEnabled());
    // Another user again: the boxes come back.
    show(QStringLiteral("jsmith"));
    // The locks must be lifted when another user is loaded, since the same panel and controls
    // serve all users.
    EXPECT_TRUE(panel->TALAST->isEnabled());
    EXPECT_FALSE(panel->fraUserType->isHidden());
}

TEST_P(UserPanel, DuplicatesInAnotherLetterCaseAreRefusedWithTheirMessages)
{
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    // Blanks and letter case are both ignored in the comparison, so this counts as the name of the
    // seeded user ann.
    panel->TAUsername->setText(QStringLiteral("  ANN "));
    // The answer is queued before the action because the message appears during the call.
    // pending() at the end of the test shows that each expected message really came.
    prompts().answer(vb::vbOK, QStringLiteral("You already have a user with that User Name. User Names must be unique."));
    panel->TAUsername_LostFocus();
    EXPECT_TRUE(panel->TAUsername->text().isEmpty());
    EXPECT_EQ(column(QStringLiteral("ta_username"), QStringLiteral("jsmith")).toString(), QStringLiteral("jsmith"));

    // The refused name has left the box empty, so the user is loaded again before the next field
    // is tried.
    show(QStringLiteral("jsmith"));
    panel->TASSNUM->setText(QStringLiteral("i-9"));
    prompts().answer(vb::vbOK, QStringLiteral("You already have a user with that Primary ID. Primary IDs must be unique."));
    panel->TASSNUM_LostFocus();
    // Unlike the user name, a refused primary id stays in its box while the row keeps S1. The test
    // has to put S1 back before it saves anything else.
    EXPECT_EQ(panel->TASSNUM->text(), QStringLiteral("i-9"));
    EXPECT_EQ(column(QStringLiteral("ta_id1"), QStringLiteral("jsmith")).toString(), QStringLiteral("S1"));

    // Its own name in another case, and an empty user id.
    panel->TASSNUM->setText(QStringLiteral("S1"));
    // The comparison must leave out the user's own row. Otherwise a change of case in one's own
    // name would be refused as a duplicate.
    panel->TAUsername->setText(QStringLiteral("JSmith"));
    panel->TAUsername_LostFocus();
    EXPECT_EQ(column(QStringLiteral("ta_username"), QStringLiteral("jsmith")).toString(), QStringLiteral("JSmith"));
    EXPECT_EQ(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]))->Text(), QStringLiteral("Smith, John (S1)"));
    // Blanks alone count as no user name after trimming and get a message of their own.
    panel->TAUsername->setText(QStringLiteral("   "));
    prompts().answer(vb::vbOK, QStringLiteral("You must enter a User ID."));
    panel->TAUsername_LostFocus();
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(UserPanel, AnotherSaveFailureGoesToTheCommonErrorReport)
{
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    // From here the database turns down updates of takers for a reason unrelated to duplicates.
    // The refusal is lifted again near the end of the test.
    refuseUpdates(QStringLiteral("takers"), true);
    // Leaving the primary id: no uniqueness message for a failure of another kind.
    panel->TASSNUM->setText(QStringLiteral("S2"));
    prompts().answer(vb::vbOK, QStringLiteral("refused"));
    panel->TASSNUM_LostFocus();
    EXPECT_EQ(prompts().pending(), 0);
    // The uniqueness message must depend on the kind of error. Showing it for each failed save
    // would send the user after a duplicate that does not exist.
    EXPECT_FALSE(prompts().lastText().contains(QStringLiteral("Primary IDs must be unique")));
    // Hiding the panel: the failure is reported, not lost in silence.
    tree->show();
    // The panel has to be visible first so that hide() triggers the save. S2 is still in the box,
    // and this second attempt fails as well.
    panel->show();
    prompts().answer(vb::vbOK, QStringLiteral("refused"));
    panel->hide();
    EXPECT_EQ(prompts().pending(), 0);
    refuseUpdates(QStringLiteral("takers"), false);
    // Both attempts failed, so the row still holds the old id.
    EXPECT_EQ(column(QStringLiteral("ta_id1"), QStringLiteral("jsmith")).toString(), QStringLiteral("S1"));
}

TEST_P(UserPanel, ScoresShowTheirKeysSortAndAreDeletedWithALogRowEach)
{
    const int32_t smith = user[QStringLiteral("jsmith")];
    // The values are pieces of SQL: the dates carry their own quotes, and NULL stands bare. The
    // rows cover a normal score, a possible score of zero with the corrupt mark, and Null in
    // score, possible score and date.
    const QList<std::tuple<QString, QString, QString, QString>> rows{
        {QStringLiteral("7.5"), QStringLiteral("10"), QStringLiteral("'2024-05-01 10:00:00'"), QStringLiteral("NULL")},
        {QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("'2023-01-01 09:00:00'"), QStringLiteral("1")},
        {QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("0")}};
    for (const auto& [score, possible, date, corrupt] : rows)
        exec(QStringLiteral("insert into summary (ta_id, tst_id, cl_id, su_lastscore, su_q_bank_score, su_datestarted, su_corrupt, "
                            "su_attempts) values (%1, %2, %3, %4, %5, %6, %7, 1)")
                 .arg(smith).arg(tst[QStringLiteral("Alpha")]).arg(cls[QStringLiteral("BIO101")]).arg(score, possible, date, corrupt));
    // The scores are inserted before the user is shown because the panel fills its list while
    // loading the user.
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    platform::ui::ListView* list = panel->lstScoresList;
    ASSERT_EQ(list->Items().Count(), 3);
    // The rows are found by their score text, so the checks do not depend on the list's first
    // order. Items are counted from 1.
    QHash<QString, platform::ui::ListItem*> byScore;
    for (int i = 1; i <= 3; ++i)
        byScore.insert(list->Items().Item(i)->SubItems(2), list->Items().Item(i));
    // The assertion must come before the lookups: operator[] of a QHash adds a null pointer for a
    // missing key, and the next call would follow it.
    ASSERT_TRUE(byScore.contains(QStringLiteral("7.5/10")));
    EXPECT_EQ(byScore[QStringLiteral("7.5/10")]->Text(), QStringLiteral(" Alpha"));
    EXPECT_EQ(byScore[QStringLiteral("7.5/10")]->SubItems(3), QStringLiteral("75"));
    // Columns 8 and 9 hold sort keys. 7.5 of 10 gives 0.75 and 75 percent, padded with zeros to a
    // fixed width, because the list compares text and would otherwise place 10 before 9.
    EXPECT_EQ(byScore[QStringLiteral("7.5/10")]->SubItems(8), QStringLiteral("00000000000.75"));
    EXPECT_EQ(byScore[QStringLiteral("7.5/10")]->SubItems(9), QStringLiteral("00000000075.00"));
    ASSERT_TRUE(byScore.contains(QStringLiteral("3/0")));
    EXPECT_EQ(byScore[QStringLiteral("3/0")]->Text(), QStringLiteral("(corrupt)  Alpha"));
    // A possible score of 0 leaves nothing to divide by, so a dash is shown and the sort key is
    // zero.
    EXPECT_EQ(byScore[QStringLiteral("3/0")]->SubItems(3), QStringLiteral("-"));
    EXPECT_EQ(byScore[QStringLiteral("3/0")]->SubItems(8), QStringLiteral("00000000000.00"));
    // Null for score and possible score is shown as 0/0. The missing date leaves its column empty
    // and gives the date key zeros.
    ASSERT_TRUE(byScore.contains(QStringLiteral("0/0")));
    EXPECT_TRUE(byScore[QStringLiteral("0/0")]->SubItems(1).isEmpty());
    EXPECT_EQ(byScore[QStringLiteral("0/0")]->SubItems(7), QStringLiteral("00000000000.00"));
    // Date order: the later date has the smaller key; a second click turns the order.
    panel->lstScoresList_ColumnClick(2);
    // A click on column 2 sorts by the key in column 7 and not by the date as displayed, whose
    // text need not sort in time order.
    EXPECT_EQ(list->SortKey(), 7);
    EXPECT_EQ(list->SortOrder(), int(platform::ui::ListView::lvwAscending));
    panel->lstScoresList_ColumnClick(2);
    EXPECT_EQ(list->SortOrder(), int(platform::ui::ListView::lvwDescending));
    panel->lstScoresList_ColumnClick(1);
    // Key 0 is the item's own text. Changing to another column starts ascending again, although
    // the last order was descending.
    EXPECT_EQ(list->SortKey(), 0);
    EXPECT_EQ(list->SortOrder(), int(platform::ui::ListView::lvwAscending));

    // Deleting refused with scores; two deleted scores write two log rows.
    prompts().answer(vb::vbOK, QStringLiteral("There are scores associated with this user."));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    byScore[QStringLiteral("7.5/10")]->setSelected(true);
    byScore[QStringLiteral("3/0")]->setSelected(true);
    // Deletions may have been logged before, so the test compares with the number found here. One
    // row is expected for each score, not one for each press of the button.
    const int logsBefore = count(QStringLiteral("logs"), QStringLiteral("log_type = 153"));
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete the selected score(s)?"));
    panel->cmdDeleteScore->click();
    EXPECT_EQ(list->Items().Count(), 3);
    // The selection is not set again: the refusal above must leave both rows selected, so that the
    // same two are deleted now.
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete the selected score(s)?"));
    panel->cmdDeleteScore->click();
    EXPECT_EQ(list->Items().Count(), 1);
    EXPECT_EQ(count(QStringLiteral("summary"), QStringLiteral("ta_id = %1").arg(smith)), 1);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 153")), logsBefore + 2);
}

TEST_P(UserPanel, NewUsersOfSixteenCharactersAreAddedInTheSelectedFolder)
{
    open(QStringLiteral("boss"));
    node(QStringLiteral("Takers"))->setExpanded(true);
    Node* group = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    group->setExpanded(true);
    // jsmith lies in Group A. The new user is to land in the folder of the selected user, although
    // the selected node is not itself a folder.
    tree->tvwDB()->setSelectedItem(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])));
    // Seventeen characters are refused with a message, and the call ends without asking again. The
    // next input is therefore queued for a new call.
    prompts().input(QString(17, u'x'), QStringLiteral("User names are limited to 16 characters."));
    prompts().answer(vb::vbOK, QStringLiteral("Please use a shorter name."));
    tree->newUser_Click();
    // The blanks are removed before the comparison, which ignores letter case, and the message
    // shows the trimmed name.
    prompts().input(QStringLiteral("  ") + QStringLiteral("ANN"));
    prompts().answer(vb::vbOK, QStringLiteral("The user name ANN is already taken."));
    tree->newUser_Click();
    // An input of blanks alone ends the call without a message, so no answer is queued for it.
    prompts().input(QStringLiteral("   "));
    tree->newUser_Click();
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("ta_username = '%1'").arg(QString(17, u'x'))), 0);

    const QString name(16, u'n');
    // The input has 18 characters with its blanks and 16 without them. It is accepted, so the
    // limit applies after trimming.
    prompts().input(QStringLiteral(" ") + name + u' ');
    tree->newUser_Click();
    EXPECT_EQ(prompts().pending(), 0);
    const int32_t id = idOf(QStringLiteral("ta_id"), QStringLiteral("takers"), QStringLiteral("ta_username = '%1'").arg(name));
    ASSERT_GT(id, 0);
    EXPECT_EQ(panel->uc_taID(), id);
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("hier_id"), QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(id)).toInt(),
              folder[QStringLiteral("Group A")]);
    // The new row leaves this column Null. Queries and panels must read Null as "not disabled", or
    // new users would drop out of the lists.
    EXPECT_TRUE(columnOf(QStringLiteral("ta_isdisabled"), id).isNull());
    Node* made = node(QStringLiteral("u%1").arg(id));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), group);
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), made);
    EXPECT_EQ(panel->SSTab1->Tab(), 1);
    // The type 41 is the user base 40 from TreeRules plus 1, and the message is the trimmed name.
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 41 and log_message = '%1'").arg(name)), 1);
}

TEST_P(UserPanel, DeleteRefusalsAndADeletedUsersRowsAndNode)
{
    open(QStringLiteral("boss"));
    panel->gotoTaker(user[QStringLiteral("admin")]);
    // Neither refusal asks a question: the message has only OK, and deleteCurrentRecord() reports
    // false so that a caller keeps the node.
    prompts().answer(vb::vbOK, QStringLiteral("You cannot delete this user. "));
    EXPECT_FALSE(panel->deleteCurrentRecord());
    panel->gotoTaker(user[QStringLiteral("boss")]);
    prompts().answer(vb::vbOK, QStringLiteral("You cannot delete yourself while you are logged in. "));
    EXPECT_FALSE(panel->deleteCurrentRecord());

    // This enrolment gives the deletion a dependent row to clear. Without it the check of
    // takers_classes below could pass with nothing removed.
    exec(QStringLiteral("insert into takers_classes (ta_id, cl_id) values (%1, %2)").arg(user[QStringLiteral("jsmith")]).arg(cls[QStringLiteral("BIO101")]));
    show(QStringLiteral("jsmith"));
    Node* smith = node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]));
    ASSERT_NE(smith, nullptr);
    // DeleteObject works on the selected node, which show() has set. Answering No must leave the
    // node in the tree.
    prompts().answer(vb::vbNo, QStringLiteral("Are you sure you want to delete user Smith, John?"));
    tree->DeleteObject();
    EXPECT_NE(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])), nullptr);
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete user Smith, John?"));
    tree->DeleteObject();
    EXPECT_EQ(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])), nullptr);
    for (const char* table : {"takers", "takers_classes", "takers_tests"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ta_id = %1").arg(user[QStringLiteral("jsmith")])), 0) << table;
    // The log keeps the display name with the id in brackets, because the row it describes can no
    // longer be looked up. The type is the 43 that DeletionLogType gives for a user.
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 43 and log_message = 'Smith, John (S1)'")), 1);
}

TEST_P(UserPanel, FoldersAreMadeRenamedAndDeletedLeavingNothingOnTheDeletedId)
{
    open(QStringLiteral("boss"));
    Node* takers = node(QStringLiteral("Takers"));
    takers->setExpanded(true);
    // Cancelled: no row, no log.
    const int logsBefore = count(QStringLiteral("logs"), QStringLiteral("log_type = 270"));
    // The empty optional stands for Cancel, which differs from confirming an empty text.
    prompts().input(std::nullopt, QStringLiteral("Enter the name of the new User Folder:"));
    tree->addUserFolder(0, 3);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 270")), logsBefore);

    const int32_t groupA = folder[QStringLiteral("Group A")];
    prompts().input(QStringLiteral("Inner"));
    tree->addUserFolder(groupA, 3);
    // The id of the new folder is read from the panel, so this also shows that the panel has moved
    // on to the folder just made.
    const int32_t inner = panel->uc_user_folder_id();
    Node* innerNode = node(QStringLiteral("r%1").arg(inner));
    ASSERT_NE(innerNode, nullptr);
    EXPECT_EQ(innerNode->Parent()->Key(), QStringLiteral("r%1").arg(groupA));
    EXPECT_EQ(tree->tvwDB()->SelectedItem(), innerNode);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 270")), logsBefore + 1);

    // Renamed by editing its label while the help panel passes the request on.
    shown = tree->panel(QStringLiteral("ucAppHelp"));
    // The node is clicked twice, as a user does who selects a node and then clicks it again to
    // edit its label.
    tree->tvwDB_NodeClick(innerNode);
    tree->tvwDB_NodeClick(innerNode);
    EXPECT_FALSE(tree->tvwDB_BeforeLabelEdit());
    // The handlers answer whether the edit is to be cancelled. False goes with a name that was
    // stored and logged, and true with the empty label below, which is turned down.
    EXPECT_FALSE(tree->tvwDB_AfterLabelEdit(QStringLiteral("Inner Two")));
    EXPECT_EQ(vldb().SelectSingletonField(QStringLiteral("hier_name"), QStringLiteral("taker_hier"), QStringLiteral("hier_id = %1").arg(inner)).toString(),
              QStringLiteral("Inner Two"));
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 275 and log_message = 'Inner Two'")), 1);
    EXPECT_TRUE(tree->tvwDB_AfterLabelEdit(QString()));

    // Group A holds jsmith, Sub A1 and Inner: deleting it moves them to the top.
    Node* group = node(QStringLiteral("r%1").arg(groupA));
    tree->tvwDB()->setSelectedItem(group);
    prompts().answer(vb::vbYes, QStringLiteral("Are you sure you want to delete User Folder Group A?"));
    tree->DeleteObject();
    EXPECT_EQ(node(QStringLiteral("r%1").arg(groupA)), nullptr);
    EXPECT_EQ(count(QStringLiteral("takers"), QStringLiteral("hier_id = %1").arg(groupA)), 0);
    // No folder may keep the deleted id as its parent, or it could no longer be reached from the
    // top. The users were checked for the same reason in the line before.
    EXPECT_EQ(count(QStringLiteral("taker_hier"), QStringLiteral("parent_id = %1 or hier_id = %1").arg(groupA)), 0);
    // Both nodes are looked up again by key, since the move may have replaced the node objects
    // that were found earlier.
    EXPECT_EQ(node(QStringLiteral("r%1").arg(inner))->Parent(), takers);
    EXPECT_EQ(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]))->Parent(), takers);
    EXPECT_EQ(count(QStringLiteral("logs"), QStringLiteral("log_type = 273 and log_message = 'Group A'")), 1);
}

TEST_P(UserPanel, SendEmailOpensAnEncodedMailtoAddress)
{
    open(QStringLiteral("boss"));
    show(QStringLiteral("jsmith"));
    QStringList opened;
    // The application name and the opener are global to the process. Both are saved here and put
    // back at the end, so that later tests find them unchanged.
    const QString program = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Veltora"));   // mailto opens in the authoring program
    const modURL_RTF::UrlOpener before = modURL_RTF::urlOpener();
    // The replacement records the address and starts no mail program. It holds a reference to the
    // local list opened, so it must not stay installed after this test.
    modURL_RTF::urlOpener() = [&](const QString& url) { opened << url; return true; };
    prompts().answer(vb::vbOK, QStringLiteral("Please enter an e-mail address for this user."));
    panel->SendEmailButton->click();
    // Without an address nothing is opened, and the panel turns to tab 2 so that the missing
    // e-mail can be entered.
    EXPECT_EQ(panel->SSTab1->Tab(), 2);
    EXPECT_TRUE(opened.isEmpty());
    panel->TAEmail->setText(QStringLiteral("john&cc=x@example.com"));
    panel->SendEmailButton->click();
    ASSERT_EQ(opened.size(), 1);
    // The & and the = in the address are encoded, so "cc=x" stays part of the address and does not
    // become a field of the mailto link. The @ is left as it is.
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("mailto:john%26cc%3Dx@example.com?subject=E-mail%20generated%20from%20")))
        << opened[0].toStdString();
    // An opener that returns false stands for a failed start, which must lead to a message and not
    // pass unnoticed.
    modURL_RTF::urlOpener() = [](const QString&) { return false; };
    prompts().answer(vb::vbOK, QStringLiteral("Error sending e-mail."));
    panel->SendEmailButton->click();
    EXPECT_EQ(prompts().shown().last().title, QStringLiteral("E-mail Error"));
    modURL_RTF::urlOpener() = before;
    QCoreApplication::setApplicationName(program);
}

// Without this line googletest would have no engines to run the TEST_P bodies of this fixture
// with.
INSTANTIATE_TEST_SUITE_P(Engines, UserPanel, VTS_ALL_DB_ENGINES);

} // namespace
