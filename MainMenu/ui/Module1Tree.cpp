// The tree routines of Module1.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "platform/ui/TreeView.h"

namespace Module1 {

void PlaceArchiveClassNode(platform::ui::TreeView& tree)
{
    using namespace platform::ui;
    NodeCollection& nodes = tree.Nodes();
    const QString key = QStringLiteral("k%1").arg(Session().ArchiveID);
    Node* old = nodes.Find(key);
    Node* classes = nodes.Find(QStringLiteral("Classes"));
    if (!old || !classes)
        return;
    // Selection and expansion are read now because the old node is gone by the time they are
    // applied.
    const bool wasSelected = tree.SelectedItem() == old;
    const bool expanded = old->Expanded();
    // The old node still holds the key, so the new one starts with an "x" added and takes the real
    // key after the removal.
    Node* moved = nodes.Add(QVariant::fromValue(classes), tvwChild, key + u'x', QStringLiteral("ARCHIVE"),
                            QStringLiteral("archive"));
    moved->setTag(QStringLiteral("ArchiveClass"));
    // Each pass reparents the first remaining child, so the loop ends when the old node has none.
    while (Node* child = old->Child())
        child->setParent(moved);
    nodes.Remove(QVariant::fromValue(old));
    moved->setKey(key);
    moved->setExpanded(expanded);
    if (wasSelected)
        tree.setSelectedItem(moved);
}

} // namespace Module1
