// The tree: nodes added relative to others, keys, moving and removing branches,
// selection events, label editing and drops.
#include "platform/ui/TreeView.h"
#include "platform/ui/ImageList.h"
#include "platform/VLError.h"
#include "tests/support/TestEnv.h"
#include "tests/platform/ui/ControlTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;
using vts::test::errorOf;

namespace {

// Starts at the first child and follows Next until null, so the keys come in display order and
// grandchildren are left out. A parent without children gives an empty string; the parent itself
// must not be null.
QString childKeys(Node* parent)
{
    QStringList keys;
    for (Node* n = parent->Child(); n; n = n->Next())
        keys << n->Key();
    return keys.join(u' ');
}

} // namespace

TEST(TreeView, AddsNodesRelativeToOthers)
{
    TreeView tree(nullptr, QStringLiteral("tvwDB"));
    // An empty relative makes a top-level node. This one has no key, so the next call refers to it
    // by its pointer.
    Node* root = tree.Nodes().Add(QVariant(), tvwNext, QString(), QStringLiteral("Jane Doe"));
    tree.Nodes().Add(QVariant::fromValue(root), tvwChild, QStringLiteral("Reports"), QStringLiteral("Reports"));
    // The order grows step by step: Classes goes before Reports, QB after it, System to the end
    // and Top to the front.
    tree.Nodes().Add(QStringLiteral("Reports"), tvwPrevious, QStringLiteral("Classes"), QStringLiteral("Classes"));
    tree.Nodes().Add(QStringLiteral("Reports"), tvwNext, QStringLiteral("QB"), QStringLiteral("Question Bank"));
    tree.Nodes().Add(QStringLiteral("Reports"), tvwLast, QStringLiteral("System"), QStringLiteral("System"));
    // With tvwFirst the relative just names the group of siblings: Top goes ahead of all of them,
    // not just ahead of QB.
    tree.Nodes().Add(QStringLiteral("QB"), tvwFirst, QStringLiteral("Top"), QStringLiteral("first"));
    EXPECT_EQ(childKeys(root), QStringLiteral("Top Classes Reports QB System"));
    Node* qb = tree.Nodes().Item(QStringLiteral("QB"));
    EXPECT_EQ(qb->Parent(), root);
    EXPECT_EQ(qb->Previous()->Key(), QStringLiteral("Reports"));
    EXPECT_EQ(qb->FirstSibling()->Key(), QStringLiteral("Top"));
    EXPECT_EQ(qb->LastSibling()->Key(), QStringLiteral("System"));
    // Index follows the order of adding, not the place in the tree: root, Reports, Classes, QB. On
    // screen QB is the fourth child.
    EXPECT_EQ(qb->Index(), 4);
    EXPECT_EQ(tree.Nodes().Item(4), qb);
    // Children counts the direct children, while Count below includes the root as well.
    EXPECT_EQ(root->Children(), 5);
    // The path is built from the texts, not the keys, with a backslash between them.
    EXPECT_EQ(qb->FullPath(), QStringLiteral("Jane Doe\\Question Bank"));
    EXPECT_EQ(qb->Root(), root);
    EXPECT_EQ(tree.Nodes().Count(), 6);
    // Sorting goes by text and ignores case. Top carries the text "first", so it comes between
    // "Classes" and "Question Bank"; by character code the small f would put it last.
    root->setSorted(true);
    EXPECT_EQ(childKeys(root), QStringLiteral("Classes Top QB Reports System"));
}

TEST(TreeView, ADuplicateKeyAndAMissingKeyRaise)
{
    TreeView tree;
    tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("k1"), QStringLiteral("A"));
    Node* b = tree.Nodes().Add(QStringLiteral("k1"), tvwChild, QStringLiteral("k2"), QStringLiteral("B"));
    EXPECT_EQ(errorOf([&] { tree.Nodes().Add(QStringLiteral("k1"), tvwChild, QStringLiteral("k2"), QStringLiteral("dup")); }),
              35602);
    // k3 itself is free, so the error comes from the unknown relative.
    EXPECT_EQ(errorOf([&] { tree.Nodes().Add(QStringLiteral("nope"), tvwChild, QStringLiteral("k3"), QStringLiteral("C")); }),
              35601);
    EXPECT_EQ(errorOf([&] { tree.Nodes().Item(QStringLiteral("nope")); }), 35601);
    // Renaming to a key in use is refused just like adding one.
    EXPECT_EQ(errorOf([&] { b->setKey(QStringLiteral("k1")); }), 35602);
    // Neither of the failed adds left a node behind.
    EXPECT_EQ(tree.Nodes().Count(), 2);
    // Keys are writable and found under their new name.
    b->setKey(QStringLiteral("u7"));
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("u7")), b);
    // The rename also gives up the old key.
    EXPECT_FALSE(tree.Nodes().Exists(QStringLiteral("k2")));
    // A missing image key raises too, before a node is made.
    ImageList images;
    images.Add(QStringLiteral("closedFolder"), QPixmap(16, 16));
    // Image keys are looked up in this list, so it is set before a node names one.
    tree.setImageList(&images);
    // The key x is free and no relative is given, which leaves the image key as the one thing that
    // can fail.
    EXPECT_EQ(errorOf([&] { tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("nope")); }),
              35601);
    Node* f = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("m1"), QStringLiteral("F"), QStringLiteral("closedFolder"));
    EXPECT_FALSE(f->icon(0).isNull());
}

TEST(TreeView, RemovesABranchAndMovesNodesToANewParent)
{
    TreeView tree;
    // Builds Media with the children m1 and m2, and x5 under m1.
    Node* media = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("Media"), QStringLiteral("Media"));
    Node* m1 = tree.Nodes().Add(QStringLiteral("Media"), tvwChild, QStringLiteral("m1"), QStringLiteral("Folder 1"));
    tree.Nodes().Add(QStringLiteral("m1"), tvwChild, QStringLiteral("x5"), QStringLiteral("Picture"));
    Node* m2 = tree.Nodes().Add(QStringLiteral("Media"), tvwChild, QStringLiteral("m2"), QStringLiteral("Folder 2"));
    // The move takes the whole branch along: Media, m2, m1, x5 are now one line of descent.
    m1->setParent(m2);
    EXPECT_EQ(m1->Parent(), m2);
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("x5"))->Parent(), m1);
    EXPECT_EQ(childKeys(media), QStringLiteral("m2"));
    // m1 is now below m2, so making it the parent of m2 would close a loop. That raises 35614.
    EXPECT_EQ(errorOf([&] { m2->setParent(m1); }), 35614);
    // Takes m2 with everything below it, so of four nodes Media alone is left, and the key x5 is
    // gone too.
    tree.Nodes().Remove(QStringLiteral("m2"));
    EXPECT_EQ(tree.Nodes().Count(), 1);
    EXPECT_FALSE(tree.Nodes().Exists(QStringLiteral("x5")));
    EXPECT_EQ(media->Children(), 0);
    tree.Nodes().Clear();
    EXPECT_EQ(tree.Nodes().Count(), 0);
}

TEST(TreeView, NodeClickComesFromTheUserNotFromCode)
{
    TreeView tree;
    tree.resize(300, 300);
    Node* a = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("a"), QStringLiteral("A"));
    Node* b = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("b"), QStringLiteral("B"));
    tree.show();
    // The spy is connected before setSelectedItem, so the count of 0 does cover the selection made
    // by code.
    QSignalSpy clicks(&tree, &TreeView::NodeClick);
    tree.setSelectedItem(a);
    EXPECT_EQ(tree.SelectedItem(), a);
    EXPECT_EQ(clicks.count(), 0);
    // The tree was given a size and shown first, so the node has a real rectangle to click in.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(b).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<Node*>(), b);
    // Clicking the selected node again raises it again.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(b).center());
    EXPECT_EQ(clicks.count(), 2);
    // A right button only reports itself; the window selects through HitTest, in twips.
    QSignalSpy downs(&tree, &TreeView::MouseDown);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(a).center());
    // The right click on a leaves b selected, and the click count below stays at 2.
    EXPECT_EQ(tree.SelectedItem(), b);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
    // Arguments 2 and 3 are the pointer in twips, the unit HitTest expects, so they pass through
    // unchanged.
    EXPECT_EQ(tree.HitTest(downs.at(0).at(2).toFloat(), downs.at(0).at(3).toFloat()), a);
    EXPECT_EQ(clicks.count(), 2);
    const QPoint c = tree.visualItemRect(b).center();
    // Widget coordinates are pixels and have to be multiplied by 15 first.
    EXPECT_EQ(tree.HitTest(float(c.x() * 15), float(c.y() * 15)), b);
    // Row 290 of 300 is below both nodes, and a miss gives null.
    EXPECT_EQ(tree.HitTest(10, 290 * 15), nullptr);
}

TEST(TreeView, LabelEditsCanBeRefusedAndCancelled)
{
    TreeView tree;
    tree.resize(300, 300);
    Node* n = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("q1"), QStringLiteral("Old"));
    tree.show();
    QApplication::setActiveWindow(&tree);
    tree.setSelectedItem(n);
    // The handlers hold these variables by reference, so the test changes their answers between
    // edits without connecting again.
    bool refuse = true;
    bool cancelAfter = false;
    // A value no edit delivers, so a later match shows that the handler ran.
    QString received = QStringLiteral("unset");
    // A cancel value other than 0 stops the edit before an editor opens.
    QObject::connect(&tree, &TreeView::BeforeLabelEdit, &tree, [&](int& cancel) { cancel = refuse ? 1 : 0; });
    QObject::connect(&tree, &TreeView::AfterLabelEdit, &tree, [&](int& cancel, QString& text) {
        received = text;
        // An empty text is refused as well, which includes the null string that comes with Escape.
        if (cancelAfter || text.isEmpty())
            cancel = 1;
    });
    tree.StartLabelEdit();
    // The refused edit must not have made a line editor.
    EXPECT_EQ(tree.findChild<QLineEdit*>(), nullptr);
    refuse = false;
    // Opens the editor, replaces its text and ends it with the given key. A failed ASSERT leaves
    // this lambda but not the test around it.
    auto edit = [&](const QString& text, Qt::Key key) {
        tree.StartLabelEdit();
        auto* line = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, key);
        // Work that the editor queued for the event loop runs here, before the checks read the
        // result.
        QApplication::processEvents();
    };
    edit(QStringLiteral("New"), Qt::Key_Return);
    EXPECT_EQ(received, QStringLiteral("New"));
    EXPECT_EQ(n->Text(), QStringLiteral("New"));
    cancelAfter = true;
    // The edit itself completes this time; it is the handler's cancel that keeps the old label.
    edit(QStringLiteral("Refused"), Qt::Key_Return);
    EXPECT_EQ(n->Text(), QStringLiteral("New"));
    cancelAfter = false;
    edit(QStringLiteral("Escaped"), Qt::Key_Escape);
    // Escape reports a null string instead of the typed text, so a handler can tell it from a
    // finished edit.
    EXPECT_TRUE(received.isNull());
    EXPECT_EQ(n->Text(), QStringLiteral("New"));
}

TEST(TreeView, DropsCarryTextOrFilesAndTheCtrlState)
{
    TreeView tree;
    tree.resize(300, 300);
    tree.setOLEDropMode(1);
    Node* qb = tree.Nodes().Add(QVariant(), tvwNext, QStringLiteral("q3"), QStringLiteral("Subject"));
    tree.show();
    // Starts at a value that no key state has, so the 2 expected below must come from the handler.
    int overShift = -1;
    QString droppedText;
    QStringList droppedFiles;
    QObject::connect(&tree, &TreeView::OLEDragOver, &tree,
                     [&](const DataObject& d, int& effect, int, int shift, float x, float y, int) {
                         overShift = shift;
                         Node* target = tree.HitTest(x, y);
                         // The format is tested before the data is read. Text without the QBANK
                         // prefix, or a pointer over no node, ends in the other branch, which
                         // refuses the drop and clears the highlight.
                         if (d.GetFormat(vbCFText) && d.GetData().startsWith(QStringLiteral("QBANK")) && target) {
                             // A shift value of 2 is Ctrl alone and means copy; any other value
                             // means move.
                             effect = shift == 2 ? vbDropEffectCopy : vbDropEffectMove;
                             tree.setDropHighlight(target);
                         } else {
                             effect = vbDropEffectNone;
                             tree.setDropHighlight(nullptr);
                         }
                     });
    QObject::connect(&tree, &TreeView::OLEDragDrop, &tree, [&](const DataObject& d, int&, int, int, float, float) {
        // Set on each drop, so a drop without text clears what the one before left here.
        droppedText = d.GetFormat(vbCFText) ? d.GetData() : QString();
        droppedFiles = d.files;
    });
    QMimeData mime;
    mime.setText(QStringLiteral("QBANK12,13"));
    // The centre of the node in viewport pixels. The events go to the viewport, and the handler
    // gets the point in twips for HitTest.
    const QPointF at = tree.visualItemRect(qb).center();
    // Both actions are offered, so the handler's effect decides between them. The enter event
    // comes before the moves, as in a real drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    EXPECT_EQ(overShift, 2);
    EXPECT_TRUE(move.isAccepted());
    // The handler's copy effect comes back as the Qt action on the event.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_EQ(tree.DropHighlight(), qb);
    // The same place without Ctrl turns the copy into a move.
    QDragMoveEvent plain(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &plain);
    EXPECT_EQ(plain.dropAction(), Qt::MoveAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &drop);
    EXPECT_EQ(droppedText, QStringLiteral("QBANK12,13"));
    // Files without text.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
    // This data has no QBANK text, so the drag-over handler answers with no effect. The drop event
    // is sent to the viewport directly and still reaches the drop handler.
    QDragEnterEvent enterFiles(at.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enterFiles);
    QDropEvent fileDrop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &fileDrop);
    // The text from the first drop is gone, which shows that the handler ran again for the files.
    EXPECT_TRUE(droppedText.isEmpty());
    // The file arrives as a plain local path, not as the URL that was put in.
    EXPECT_EQ(droppedFiles, QStringList{QStringLiteral("/tmp/a.jpg")});
}
