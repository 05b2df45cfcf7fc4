// The tree control without a database: its parts, the user display names, the
// splitter's limits and the archive node's move to the end of the classes.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/VeltoraPanel.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Checks the control as constructed, before it is shown. GetControl is the lookup by name, and the
// names must match the object names.
TEST(TreeControl, PartsByName)
{
    VTSVL_TREEVIEW c;
    EXPECT_EQ(c.GetControl(QStringLiteral("tvwDB")), c.tvwDB());
    EXPECT_EQ(c.tvwDB()->objectName(), QStringLiteral("tvwDB"));
    EXPECT_EQ(c.tvwDB()->ImageListOf(), c.ImageList2());
    // These panels live in the right-hand frame and start hidden. isVisibleTo reads that state
    // relative to the control, which is itself not shown here.
    for (const char* name : {"ucAppHelp", "ucLogs", "ucLocks", "ucSysControl", "ucTaker", "ucClasses"}) {
        QObject* panel = c.GetControl(QLatin1String(name));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->objectName(), QLatin1String(name));
        EXPECT_EQ(qobject_cast<QWidget*>(panel)->parentWidget(), c.frmRightPanel());
        EXPECT_FALSE(qobject_cast<QWidget*>(panel)->isVisibleTo(&c));
        EXPECT_NE(VeltoraPanel::of(panel), nullptr);
    }
    // Names that must give null: panels the control does not have, the frame, the empty name, and
    // tvwDB in the wrong letter case, since the lookup is case-sensitive.
    for (const char* name : {"ucMedia", "ucTest", "ucQuestionBank",
                             "frmRightPanel", "", "TVWDB"})
        EXPECT_EQ(c.GetControl(QLatin1String(name)), nullptr) << name;
    // The frame and the splitter are reached through Qt's own object tree instead.
    EXPECT_EQ(c.findChild<QWidget*>(QStringLiteral("frmRightPanel")), c.frmRightPanel());
    EXPECT_EQ(c.findChild<QWidget*>(QStringLiteral("picSplitter")), c.picSplitter());
    EXPECT_EQ(c.scrollTimer()->Interval(), 200);
    // The timer has its interval from the start but must not run yet.
    EXPECT_FALSE(c.scrollTimer()->Enabled());

    for (const char* key : {"media", "closedTest", "surveyTest", "Reports", "openTestSh", "archive", "openFolder",
                            "closedFolder", "video", "picture", "image", "sound", "openLock", "closedLock", "closedQB",
                            "openQB", "Shared", "Logs", "Users", "Top", "Instructor", "User", "sysSettings", "System",
                            "misc_media", "class", "AnalysisReports", "MiscReports", "Report", "lt", "Admin"})
        EXPECT_TRUE(c.ImageList2()->Exists(QLatin1String(key))) << key;
    // Distinct pictures for the images that tell node kinds apart.
    const QImage test = c.ImageList2()->Item(QStringLiteral("closedTest")).Picture.toImage();
    // Two keys could exist and still share one picture, so the pixels are compared and not the
    // keys.
    EXPECT_NE(test, c.ImageList2()->Item(QStringLiteral("openTestSh")).Picture.toImage());
    EXPECT_NE(test, c.ImageList2()->Item(QStringLiteral("surveyTest")).Picture.toImage());
    EXPECT_NE(c.ImageList2()->Item(QStringLiteral("openFolder")).Picture.toImage(),
              c.ImageList2()->Item(QStringLiteral("closedFolder")).Picture.toImage());
}

TEST(TreeControl, UserDisplayNames)
{
    VTSVL_TREEVIEW c;
    struct Case {
        // Last name, first name, user name and id, in the order in which MakeUserName takes them.
        const char *last, *first, *user, *id;
        // 3 is a taker, the only type here whose id is shown; 1 and 2 are administrator and
        // instructor.
        int type;
        const char* shown;
    };
    const Case cases[] = {
        {"Smith", "John", "js", "S1", 3, "Smith, John (S1)"},
        {"Smith", "John", "js", "S1", 2, "Smith, John"},
        {"Smith", "John", "js", "S1", 1, "Smith, John"},
        {"", "Ann", "ann", "", 3, ", Ann"},
        {"", "", "onlyuser", "", 3, "onlyuser"},
        {"", "", "onlyuser", "X7", 3, "onlyuser (X7)"},
        {"Lee", "", "lee", "", 3, "Lee"},
        {"", "", "", "", 3, ""},
    };
    // With a first name the comma is kept even if the last name is empty, giving ", Ann"; a last
    // name alone has no comma. The user name is used only when both are empty, and the id is added
    // last, as in "onlyuser (X7)".
    for (const Case& k : cases)
        EXPECT_EQ(c.MakeUserName(QLatin1String(k.last), QLatin1String(k.first), QLatin1String(k.user), QLatin1String(k.id), k.type),
                  QLatin1String(k.shown));
    // Null strings must behave like the empty ones in the table.
    EXPECT_EQ(c.MakeUserName(QString(), QString(), QString(), QString(), 3), QString());
}

TEST(TreeControl, SizesBeforeShowingDoNotNarrowTheTree)
{
    VTSVL_TREEVIEW c;
    c.resize(100, 30);   // a new widget's size, before its window is laid out
    // 100 pixels are 1500 twips, which leaves only 500 for the tree beside the 1000 kept for the
    // panels. This early call must not make that its lasting width.
    c.UserControl_Resize();
    c.resize(900, 400);
    c.show();
    c.UserControl_Resize();
    // 3600 twips at 15 twips a pixel are 240 pixels, the starting width.
    EXPECT_EQ(c.tvwDB()->width(), TwipsToPixels(3600));
}

TEST(TreeControl, SplitterKeepsBothSidesWide)
{
    VTSVL_TREEVIEW c;
    c.resize(600, 400);   // 9000 twips
    c.show();
    c.UserControl_Resize();
    EXPECT_EQ(c.tvwDB()->height(), 400);
    const int before = c.tvwDB()->width();
    EXPECT_EQ(c.picSplitter()->x(), before);
    // Tree, splitter and right-hand frame must meet without a gap, and the frame must end at the
    // control's edge.
    EXPECT_EQ(c.frmRightPanel()->x(), c.picSplitter()->x() + c.picSplitter()->width());
    EXPECT_EQ(c.frmRightPanel()->x() + c.frmRightPanel()->width(), 600);
    EXPECT_EQ(c.ucAppHelp()->size(), c.frmRightPanel()->size());

    // picSplitter_MouseMove takes an offset in twips from the splitter's present place, so each
    // target width has the tree's width subtracted. From 3600, a target of 1000 is an offset of
    // -2600.
    const int treeTwips = PixelsToTwips(before);
    c.picSplitter_MouseMove(1, float(1000 - treeTwips));   // exactly 1000: refused
    EXPECT_EQ(c.tvwDB()->width(), before);
    c.picSplitter_MouseMove(1, float(8000 - treeTwips));   // 1000 from the right edge: refused
    EXPECT_EQ(c.tvwDB()->width(), before);
    c.picSplitter_MouseMove(2, float(1500 - treeTwips));   // not the left button
    EXPECT_EQ(c.tvwDB()->width(), before);
    c.picSplitter_MouseMove(1, float(1500 - treeTwips));
    // 1500 twips lie inside both limits, so the tree becomes 100 pixels wide.
    EXPECT_EQ(c.tvwDB()->width(), TwipsToPixels(1500));
    EXPECT_EQ(c.picSplitter()->x(), TwipsToPixels(1500));

    // A narrower control makes the tree narrower, leaving 1000 twips to the panels.
    c.picSplitter_MouseMove(1, float(7900 - PixelsToTwips(c.tvwDB()->width())));
    // 7900 of 9000 twips leave 1100 to the panels, just inside the limit that refused 8000.
    EXPECT_EQ(c.tvwDB()->width(), TwipsToPixels(7900));
    c.resize(400, 400);   // 6000 twips
    c.UserControl_Resize();   // a hidden widget gets its resize event only when shown
    // 6000 less 1000 leaves 5000 for the tree. Resizing may go to exactly the limit that dragging
    // refuses.
    EXPECT_EQ(c.tvwDB()->width(), TwipsToPixels(5000));
}

// The archive class starts between two others and must end up last with its key, text, tests and
// selection intact.
TEST(TreeControl, ArchiveNodeMovesLastWithItsTests)
{
    TreeView tree;
    NodeCollection& n = tree.Nodes();
    Node* root = n.Add(QVariant(), tvwLast, QString(), QStringLiteral("me"));
    Node* classes = n.Add(QVariant::fromValue(root), tvwChild, QStringLiteral("Classes"), QStringLiteral("Classes"));
    n.Add(QVariant::fromValue(classes), tvwChild, QStringLiteral("k3"), QStringLiteral("ALG"))->setTag(QStringLiteral("Class"));
    Node* arch = n.Add(QVariant::fromValue(classes), tvwChild, QStringLiteral("k7"), QStringLiteral("ARCHIVE"));
    // It starts with the tag of an ordinary class; the move is what turns it into ArchiveClass.
    arch->setTag(QStringLiteral("Class"));
    n.Add(QVariant::fromValue(arch), tvwChild, QStringLiteral("t9k7"), QStringLiteral("Old"));
    n.Add(QVariant::fromValue(arch), tvwChild, QStringLiteral("t10k7"), QStringLiteral("Older"));
    n.Add(QVariant::fromValue(classes), tvwChild, QStringLiteral("k5"), QStringLiteral("ZOO"))->setTag(QStringLiteral("Class"));
    // Selected before the move, so that the selection has to follow the node.
    tree.setSelectedItem(arch);

    // The node to move is found by the session's archive id, here key k7.
    Session().ArchiveID = 7;
    Module1::PlaceArchiveClassNode(tree);
    // Looked up by key again, because the old pointer need not be valid after the move.
    Node* moved = n.Find(QStringLiteral("k7"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved, classes->Child()->LastSibling());
    EXPECT_EQ(moved->Text(), QStringLiteral("ARCHIVE"));
    EXPECT_EQ(moved->Tag().toString(), QStringLiteral("ArchiveClass"));
    EXPECT_EQ(moved->Children(), 2);
    EXPECT_EQ(n.Find(QStringLiteral("t9k7"))->Parent(), moved);
    EXPECT_EQ(n.Find(QStringLiteral("t10k7"))->Parent(), moved);
    EXPECT_EQ(moved->Child()->Text(), QStringLiteral("Old"));
    EXPECT_FALSE(n.Exists(QStringLiteral("k7x")));
    // Root, Classes, three classes and two tests make 7, so nothing was lost or left behind.
    EXPECT_EQ(n.Count(), 7);
    EXPECT_EQ(tree.SelectedItem(), moved);

    // Without the archive node nothing changes.
    Session().ArchiveID = 42;
    // No node has the key k42, so the call must leave the tree alone.
    Module1::PlaceArchiveClassNode(tree);
    EXPECT_EQ(n.Count(), 7);
    // The session outlives this test, so it is released to keep archive id 42 from reaching
    // others.
    ReleaseSession();
}

} // namespace

namespace {

TEST(TreeControl, HelpPageCannotTakeTheFocus)
{
    VTSVL_TREEVIEW c;
    c.resize(600, 400);
    c.show();
    // Qt reports focus only in an active window.
    c.activateWindow();
    c.ucAppHelp()->show();
    c.ucAppHelp()->rtbHelp()->setFocus();
    // Focus changes arrive as events, so they are processed before asking who has the focus. It
    // must be back with the tree.
    QApplication::processEvents();
    EXPECT_TRUE(c.tvwDB()->hasFocus());
    EXPECT_FALSE(c.ucAppHelp()->rtbHelp()->hasFocus());
    EXPECT_TRUE(c.ucAppHelp()->rtbHelp()->Locked());
    // The box is 200 twips narrower than the panel.
    EXPECT_EQ(c.ucAppHelp()->rtbHelp()->width(), c.ucAppHelp()->width() - TwipsToPixels(200));
}

} // namespace
