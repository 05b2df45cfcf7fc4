// Drag and drop of users and user folders in the navigation tree on each engine: the
// drag text, the drag-over refusals, the moves in the database and in the tree, a
// folder never moved into its own descendant, a text from another program ignored,
// and the auto-scroll timer.
#include "MainMenu/TreeRules.h"
#include "platform/ui/VBTimer.h"
#include "tests/MainMenu/TreeFixture.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using platform::ui::DataObject;
using platform::ui::Node;

namespace {

class TreeDrag : public vts::test::TreeDbTest {
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        seed(false);
        login(QStringLiteral("boss"));
        tree->show();
        for (const char* key : {"Users", "Takers", "Instructors"})
            node(QLatin1String(key))->setExpanded(true);
        node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]))->setExpanded(true);
        node(QStringLiteral("r%1").arg(folder[QStringLiteral("Staff")]))->setExpanded(true);
    }
    // The point of a node in twips, as the drag events give it.
    QPointF at(Node* n)
    {
        n->EnsureVisible();
        const QPoint c = tree->tvwDB()->visualItemRect(n).center();
        return QPointF(platform::ui::PixelsToTwips(c.x()), platform::ui::PixelsToTwips(c.y()));
    }
    // Starts a drag on the node as the tree does and returns its data.
    DataObject startDrag(Node* n)
    {
        tree->tvwDB()->setSelectedItem(n);
        DataObject d;
        int allowed = 0;
        tree->tvwDB_OLEStartDrag(d, allowed);
        EXPECT_EQ(allowed, int(platform::ui::vbDropEffectMove));
        return d;
    }
    int dragOver(const DataObject& d, Node* target)
    {
        int effect = -1;
        const QPointF p = at(target);
        tree->tvwDB_OLEDragOver(d, effect, 0, float(p.x()), float(p.y()));
        return effect;
    }
    void drop(const DataObject& d, Node* target)
    {
        const QPointF p = at(target);
        tree->tvwDB_OLEDragDrop(d, float(p.x()), float(p.y()));
    }
    int32_t hierOf(const QString& userName)
    {
        return vldb()
            .SelectSingletonField(QStringLiteral("hier_id"), QStringLiteral("takers"),
                                  QStringLiteral("ta_id = %1").arg(user[userName]))
            .toInt();
    }
    int32_t parentOf(const QString& folderName)
    {
        return vldb()
            .SelectSingletonField(QStringLiteral("parent_id"), QStringLiteral("taker_hier"),
                                  QStringLiteral("hier_id = %1").arg(folder[folderName]))
            .toInt();
    }
};

TEST_P(TreeDrag, AUserDroppedOnItsTypesRootMovesThereInTheDatabaseAndTheTree)
{
    Node* smith = node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]));
    ASSERT_NE(smith, nullptr);
    const DataObject d = startDrag(smith);
    EXPECT_EQ(d.GetData(), QStringLiteral("UTAKU%1").arg(user[QStringLiteral("jsmith")]));
    Node* takers = node(QStringLiteral("Takers"));
    EXPECT_EQ(dragOver(d, takers), int(platform::ui::vbDropEffectMove));
    EXPECT_EQ(tree->tvwDB()->DropHighlight(), takers);
    EXPECT_EQ(tree->dropAction(), int(TreeRules::Users));
    drop(d, takers);
    EXPECT_EQ(hierOf(QStringLiteral("jsmith")), 0);
    EXPECT_EQ(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]))->Parent(), takers);
    EXPECT_EQ(tree->tvwDB()->DropHighlight(), nullptr);
    // And back into its folder.
    Node* groupA = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    const DataObject again = startDrag(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])));
    EXPECT_EQ(dragOver(again, groupA), int(platform::ui::vbDropEffectMove));
    drop(again, groupA);
    EXPECT_EQ(hierOf(QStringLiteral("jsmith")), folder[QStringLiteral("Group A")]);
    EXPECT_EQ(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")]))->Parent(), groupA);
}

TEST_P(TreeDrag, OtherTypesAndDescendantsAreRefused)
{
    // An instructor onto the takers' root or a takers' folder: no highlight, no move.
    Node* teach = node(QStringLiteral("u%1").arg(user[QStringLiteral("teach")]));
    ASSERT_NE(teach, nullptr);
    const DataObject d = startDrag(teach);
    EXPECT_TRUE(d.GetData().startsWith(QStringLiteral("UINSU")));
    for (Node* target :
         {node(QStringLiteral("Takers")), node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]))}) {
        EXPECT_EQ(dragOver(d, target), int(platform::ui::vbDropEffectNone));
        EXPECT_EQ(tree->tvwDB()->DropHighlight(), nullptr);
        drop(d, target);
    }
    EXPECT_EQ(hierOf(QStringLiteral("teach")), folder[QStringLiteral("Staff")]);
    EXPECT_EQ(teach->Parent()->Key(), QStringLiteral("r%1").arg(folder[QStringLiteral("Staff")]));

    // A folder onto its own sub-folder: accepted by the drag-over, refused by the move.
    Node* groupA = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Group A")]));
    Node* sub = node(QStringLiteral("r%1").arg(folder[QStringLiteral("Sub A1")]));
    ASSERT_NE(sub, nullptr);
    const DataObject f = startDrag(groupA);
    EXPECT_EQ(f.GetData(), QStringLiteral("UTAKF%1").arg(folder[QStringLiteral("Group A")]));
    EXPECT_EQ(dragOver(f, sub), int(platform::ui::vbDropEffectMove));
    drop(f, sub);
    EXPECT_EQ(parentOf(QStringLiteral("Group A")), 0);
    EXPECT_EQ(groupA->Parent(), node(QStringLiteral("Takers")));
    // The sub-folder to the root of its type: moved.
    const DataObject s = startDrag(sub);
    EXPECT_EQ(dragOver(s, node(QStringLiteral("Takers"))), int(platform::ui::vbDropEffectMove));
    drop(s, node(QStringLiteral("Takers")));
    EXPECT_EQ(parentOf(QStringLiteral("Sub A1")), 0);
    EXPECT_EQ(node(QStringLiteral("r%1").arg(folder[QStringLiteral("Sub A1")]))->Parent(),
              node(QStringLiteral("Takers")));
}

TEST_P(TreeDrag, ATextFromAnotherProgramIsIgnored)
{
    DataObject outside;
    outside.SetData(QStringLiteral("UTAKU%1").arg(user[QStringLiteral("jsmith")]));
    Node* takers = node(QStringLiteral("Takers"));
    EXPECT_EQ(dragOver(outside, takers), int(platform::ui::vbDropEffectNone));
    drop(outside, takers);
    EXPECT_EQ(hierOf(QStringLiteral("jsmith")), folder[QStringLiteral("Group A")]);
    // Nor does a tree drag whose text was changed on the way count.
    startDrag(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])));
    DataObject forged;
    forged.SetData(QStringLiteral("UTAKU%1 or 1=1").arg(user[QStringLiteral("jsmith")]));
    EXPECT_EQ(dragOver(forged, takers), int(platform::ui::vbDropEffectNone));
    // The root and other nodes give no drag text.
    EXPECT_TRUE(startDrag(node(QStringLiteral("Takers"))).GetData().isEmpty());
    EXPECT_TRUE(startDrag(node(QStringLiteral("Classes"))).GetData().isEmpty());
}

TEST_P(TreeDrag, TheAutoScrollTimerRunsNearTheEdges)
{
    tree->resize(900, 150); // the tree shorter than its content
    const DataObject d = startDrag(node(QStringLiteral("u%1").arg(user[QStringLiteral("jsmith")])));
    int effect = 0;
    const int height = platform::ui::PixelsToTwips(tree->tvwDB()->height());
    QScrollBar* bar = tree->tvwDB()->verticalScrollBar();
    bar->setValue(bar->maximum());
    tree->tvwDB_OLEDragOver(d, effect, 0, 300, 50);
    EXPECT_TRUE(tree->scrollTimer()->Enabled());
    const int before = bar->value();
    tree->scrollTimer_Timer();
    EXPECT_LT(bar->value(), before); // a line up
    tree->tvwDB_OLEDragOver(d, effect, 0, 300, float(height / 2));
    EXPECT_FALSE(tree->scrollTimer()->Enabled());
    tree->tvwDB_OLEDragOver(d, effect, 0, 300, float(height - 100));
    EXPECT_TRUE(tree->scrollTimer()->Enabled());
    bar->setValue(0);
    tree->scrollTimer_Timer();
    EXPECT_GT(bar->value(), 0); // a line down
    tree->tvwDB_OLEDragDrop(d, 300, float(height - 100));
    EXPECT_FALSE(tree->scrollTimer()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, TreeDrag, VTS_ALL_DB_ENGINES);

} // namespace
