// Edit → Find User in Veltora's main window: the chosen user is selected in the tree,
// its folders loaded on the way; a user the tree cannot show keeps the dialog open.
// The tree's pop-up menus by right button, with their item states.
#include "MainMenu/ui/frmTreeview.h"
#include "common/ui/frmFind.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "tests/MainMenu/TreeFixture.h"
#include "tests/common/ui/ModalDriver.h"

#include <QLineEdit>
#include <QTest>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::ui::Node;
using vts::test::prompts;

namespace {

// Runs the real main window over a seeded database. A test calls seed() first, since it fills the
// user and folder id maps, then openMainWindow() to sign a user in and load the tree.
// findAndChoose() or a right click then acts on it. Tree keys are a letter and a database id: "u"
// for a user, "r" for a user folder.
class FindUserInTree : public vts::test::TreeDbTest {
protected:
    // The window is shut down and its deferred deletion delivered before the base class takes the
    // database away. No event loop runs here to do that deletion by itself.
    void TearDown() override
    {
        if (win)
            win->shutdown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TreeDbTest::TearDown();
    }
    void openMainWindow(const QString& userName)
    {
        // The user is set and locked before the window exists, because what the tree and the
        // search offer depends on who is signed in.
        CurrentUser().InitFromDB(vldb(), user.value(userName));
        ASSERT_TRUE(Session().curLock()->LockUser(CurrentUser().ID));
        win = new frmTreeview;
        win->show();
        win->loadData();
    }
    // Runs Find User, searching the last name, and presses OK on the first row.
    void findAndChoose(const QString& last, int expectedRows, bool staysOpen)
    {
        // Registered before the tool is clicked, since that click blocks while the dialog is open.
        // The values are captured by copy for the later call.
        vts::test::whenModal<frmFind>([=](frmFind* d) {
            d->findChild<QLineEdit*>(QStringLiteral("txtLast"))->setText(last);
            d->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
            // Rows() includes the heading row, so one is taken off: a single hit means two grid
            // rows.
            EXPECT_EQ(d->findChild<platform::ui::FlexGrid*>(QStringLiteral("msSearch"))->Rows() - 1, expectedRows);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            // OK closes the dialog when the user could be shown. Otherwise it is still visible,
            // and Cancel has to end it or the click below would not return.
            EXPECT_EQ(d->isVisible(), staysOpen);
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        win->ActiveBar21_ToolClick(win->ActiveBar21->Tools().Item(QStringLiteral("findUser")));
    }
    // A QPointer turns null if the window is deleted earlier, so TearDown can test it.
    QPointer<frmTreeview> win;
};

TEST_P(FindUserInTree, TheChosenUserIsSelectedWithItsFoldersLoaded)
{
    seed(false);
    openMainWindow(QStringLiteral("boss"));
    EXPECT_TRUE(win->toolAvailable(QStringLiteral("findUser")));
    EXPECT_TRUE(win->ActiveBar21->Tools().Item(QStringLiteral("findUser"))->Enabled());
    const QString key = QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]);
    // Without this check the test could pass on a node that was there from the start, and loading
    // on the way would not be proved.
    ASSERT_EQ(win->tvwDB()->Nodes().Find(key), nullptr); // its folder is not loaded yet
    findAndChoose(QStringLiteral("smi"), 1, false);
    Node* selected = win->tvwDB()->SelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Key(), key);
    // The user must hang under its own folder, which shows that the folder was filled and not just
    // a loose node added.
    EXPECT_EQ(selected->Parent()->Key(), QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    EXPECT_EQ(win->helpContextID(), 1630); // the user's panel was asked for
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_P(FindUserInTree, AUserInAFolderThatIsGoneIsNotShown)
{
    seed(false);
    // Folder 987654 does not exist. The search still lists the user, as the one row expected below
    // shows, but no path in the tree leads to it.
    addUser(QStringLiteral("lost"), QStringLiteral("'Lostling'"), QStringLiteral("'Lu'"), QStringLiteral("NULL"), 3,
            987654, false, QString());
    openMainWindow(QStringLiteral("boss"));
    prompts().answer(vb::vbOK, QStringLiteral("This user is not shown in the tree."));
    findAndChoose(QStringLiteral("lostl"), 1, true);
    EXPECT_EQ(prompts().shown().size(), 1);
    // The selection stays on some other node; the failed choice must not leave the missing user
    // selected.
    EXPECT_NE(win->tvwDB()->SelectedItem()->Key(), QStringLiteral("u%1").arg(user[QStringLiteral("lost")]));
}

TEST_P(FindUserInTree, AnInstructorFindsTakersOnly)
{
    seed(false);
    openMainWindow(QStringLiteral("teach"));
    // "Loner" is an instructor: not listed; "Smith" is a taker.
    prompts().answer(vb::vbOK, QStringLiteral("Please select a user."));
    // With no rows there is nothing to choose, so OK asks for a user and the dialog stays open.
    findAndChoose(QStringLiteral("lone"), 0, true);
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(FindUserInTree, TheUserMenuByRightButtonWithItsItemStates)
{
    seed(false);
    openMainWindow(QStringLiteral("boss"));
    platform::ui::TreeView* t = win->tvwDB();
    // The node is made visible first, because visualItemRect() gives no usable place for a hidden
    // item. The click goes to the viewport, whose coordinates that rectangle uses.
    auto rightClick = [&](Node* n) {
        n->EnsureVisible();
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, t->visualItemRect(n).center());
    };
    // Turns the item list of the latest menu request into a map by item name, so it has to be read
    // before another prompt is shown.
    auto items = [&]() {
        QHash<QString, QVariantMap> out;
        for (const QVariant& v : prompts().shown().last().options.value(QStringLiteral("items")).toList())
            out.insert(v.toMap().value(QStringLiteral("name")).toString(), v.toMap());
        return out;
    };
    win->tvwDB()->Nodes().Find(QStringLiteral("Users"))->setExpanded(true);
    Node* takers = win->tvwDB()->Nodes().Find(QStringLiteral("Takers"));
    // An empty name stands for closing the menu without a choice. It is queued first because the
    // menu is answered during the click itself.
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QString()));
    rightClick(takers);
    ASSERT_EQ(prompts().shown().size(), 1);
    EXPECT_EQ(prompts().shown().last().kind, platform::PromptRequest::PopupMenu);
    // The right click also selects the node, so the menu's commands act on the one under the
    // pointer.
    EXPECT_EQ(t->SelectedItem(), takers);
    QHash<QString, QVariantMap> m = items();
    EXPECT_TRUE(m[QStringLiteral("mnuURefresh")][QStringLiteral("visible")].toBool());
    EXPECT_TRUE(m[QStringLiteral("mnuURefresh")][QStringLiteral("enabled")].toBool());
    EXPECT_FALSE(m[QStringLiteral("mnuURemove")][QStringLiteral("enabled")].toBool());
    // On a user-type node a folder is made at its top, not under a folder.
    EXPECT_TRUE(m[QStringLiteral("mnuNewUserFolder")][QStringLiteral("enabled")].toBool());
    EXPECT_FALSE(m[QStringLiteral("mnuNewUserFolderUnder")][QStringLiteral("enabled")].toBool());
    EXPECT_EQ(m[QStringLiteral("mnuNewUserFolderUnder")][QStringLiteral("caption")].toString(),
              QStringLiteral("New User Folder Under ..."));
    // A folder: its name in the under-item; a user: no refresh.
    takers->setExpanded(true);
    Node* group = win->tvwDB()->Nodes().Find(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QString()));
    rightClick(group);
    EXPECT_EQ(items()[QStringLiteral("mnuNewUserFolderUnder")][QStringLiteral("caption")].toString(),
              QStringLiteral("New User Folder Under: Group A"));
    // Opening the folder loads its users; the node for "jsmith" can be looked up after this and
    // not before.
    group->setExpanded(true);
    Node* smith = win->tvwDB()->Nodes().Find(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]));
    prompts().reply(platform::PromptRequest::PopupMenu, platform::PopupMenuReply(QStringLiteral("mnuURefresh")));
    rightClick(smith);
    EXPECT_FALSE(items()[QStringLiteral("mnuURefresh")][QStringLiteral("visible")].toBool());
    EXPECT_TRUE(items()[QStringLiteral("mnuURemove")][QStringLiteral("enabled")].toBool());
    EXPECT_FALSE(items()[QStringLiteral("mnuRemoveUserFolder")][QStringLiteral("enabled")].toBool());
    // Nodes without a menu open nothing.
    const int shown = int(prompts().shown().size());
    rightClick(win->tvwDB()->Nodes().Find(QStringLiteral("Reports")));
    EXPECT_EQ(int(prompts().shown().size()), shown);
}

INSTANTIATE_TEST_SUITE_P(Engines, FindUserInTree, VTS_ALL_DB_ENGINES);

} // namespace
