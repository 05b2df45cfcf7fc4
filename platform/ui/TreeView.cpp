/*
 * Runs a tree whose items are Node objects, reached by key, by index or through their relatives.
 * NodeCollection keeps a list of nodes and a key map beside Qt's own tree, and both must change
 * together with it. m_programmatic is raised around changes made in code so that a moved current
 * item does not raise NodeClick. Label edits pass through edit, the delegate and closeEditor,
 * which between them raise the before and after signals. Mouse, key and drag events are translated
 * into signals whose arguments a handler can change to steer what follows.
 */
#include "platform/ui/TreeView.h"
#include "platform/ui/ImageList.h"
#include "platform/VLError.h"
#include "platform/VB.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <functional>
#include <QMimeData>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QUrl>

namespace platform::ui {

// Commits an edited label through AfterLabelEdit, which may cancel it.
class TreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit TreeLabelDelegate(TreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    // The base version is not called, so typed text does not reach the item directly;
    // labelCommitted decides whether it does and in what form.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        m_tree->labelCommitted(m_tree->nodeOf(m_tree->itemFromIndex(index)), line->text());
    }

private:
    TreeView* m_tree;
};

// ---- Node ----------------------------------------------------------------------

TreeView* Node::Tree() const { return static_cast<TreeView*>(treeWidget()); }

void Node::setKey(const QString& key)
{
    // Without this early return a node given its own key again would find itself in the map and
    // raise a duplicate error.
    if (key == m_key)
        return;
    TreeView* tree = Tree();
    if (tree) {
        // The check comes before the old key is removed, so a refused key leaves node and map as
        // they were. Empty keys are not put in the map, and many nodes may have one.
        if (!key.isEmpty() && tree->m_nodes.m_keys.contains(key))
            RaiseControlError(errKeyNotUnique, tree->objectName());
        tree->m_nodes.m_keys.remove(m_key);
        if (!key.isEmpty())
            tree->m_nodes.m_keys.insert(key, this);
    }
    m_key = key;
}

void Node::refreshIcon()
{
    TreeView* tree = Tree();
    if (!tree || !tree->m_images) {
        setIcon(0, QIcon());
        return;
    }
    // The selected image wins over the expanded one, and the plain image is the fallback. An open,
    // selected node with all three shows the selected image, then the expanded one once it is
    // deselected. Unset or empty images are passed over.
    QVariant image = m_image;
    if (isSelected() && m_selectedImage.isValid() && !m_selectedImage.toString().isEmpty())
        image = m_selectedImage;
    else if (isExpanded() && m_expandedImage.isValid() && !m_expandedImage.toString().isEmpty())
        image = m_expandedImage;
    setIcon(0, tree->m_images->IconOf(image));
}

void Node::setImage(const QVariant& image)
{
    if (TreeView* tree = Tree(); tree && tree->m_images)
        tree->m_images->PictureOf(image);   // a missing image raises before anything changes
    m_image = image;
    refreshIcon();
}

void Node::setSelectedImage(const QVariant& image)
{
    m_selectedImage = image;
    refreshIcon();
}

void Node::setExpandedImage(const QVariant& image)
{
    m_expandedImage = image;
    refreshIcon();
}

void Node::setSelected(bool s)
{
    // Selecting goes through the tree so that the node also becomes the current item, without
    // raising NodeClick.
    if (TreeView* tree = Tree(); tree && s) {
        tree->setSelectedItem(this);
        return;
    }
    QTreeWidgetItem::setSelected(s);
}

void Node::setBold(bool b)
{
    QFont f = font(0);
    f.setBold(b);
    setFont(0, f);
}

void Node::setForeColor(uint32_t c)
{
    m_fore = c;
    setForeground(0, VBColorToQColor(c));
}

// Counts from 1 in order of creation, not by place in the tree. The third node made has index 3
// wherever it hangs, and 2 once an earlier one is removed. Outside a tree the answer is 0.
int Node::Index() const
{
    TreeView* tree = Tree();
    return tree ? int(tree->m_nodes.m_all.indexOf(const_cast<Node*>(this))) + 1 : 0;
}

Node* Node::Child() const { return childCount() ? static_cast<Node*>(child(0)) : nullptr; }

// INT_MIN and INT_MAX stand for first and last sibling; other offsets are relative. For the last
// of three, i is 2, so offset 1 gives j = 3 and null. A top-level item has no parent, so the tree
// is asked instead, and such an item must be in a tree.
static QTreeWidgetItem* siblingAt(const QTreeWidgetItem* item, int offset)
{
    QTreeWidgetItem* p = item->parent();
    QTreeWidget* t = item->treeWidget();
    const int i = p ? p->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                    : t->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    const int n = p ? p->childCount() : t->topLevelItemCount();
    // The two special offsets are sorted out before the addition, which could overflow with them.
    const int j = offset == INT_MIN ? 0 : (offset == INT_MAX ? n - 1 : i + offset);
    if (j < 0 || j >= n)
        return nullptr;
    return p ? p->child(j) : t->topLevelItem(j);
}

Node* Node::FirstSibling() const { return static_cast<Node*>(siblingAt(this, INT_MIN)); }
Node* Node::LastSibling() const { return static_cast<Node*>(siblingAt(this, INT_MAX)); }
Node* Node::Next() const { return static_cast<Node*>(siblingAt(this, 1)); }
Node* Node::Previous() const { return static_cast<Node*>(siblingAt(this, -1)); }
Node* Node::Parent() const { return static_cast<Node*>(parent()); }

Node* Node::Root() const
{
    const QTreeWidgetItem* n = this;
    while (n->parent())
        n = n->parent();
    // Returns the first top-level node of the whole tree, not the ancestor just found: a node
    // under the third top-level node still gets the first one.
    return static_cast<Node*>(siblingAt(n, INT_MIN));
}

QString Node::FullPath() const
{
    QStringList parts;
    // Walks upwards and prepends, so the top ancestor comes first: C under B under A gives A\B\C.
    for (const QTreeWidgetItem* n = this; n; n = n->parent())
        parts.prepend(n->text(0));
    return parts.join(u'\\');
}

void Node::setParent(Node* newParent)
{
    TreeView* tree = Tree();
    // Climbs from the new parent to the top. Meeting this node on the way means the target is the
    // node itself or lies in its branch, and the move is refused before anything has changed.
    for (Node* p = newParent; p; p = p->Parent())
        if (p == this)
            vb::Raise(35614, tree ? tree->objectName() : QString(), QStringLiteral("This would introduce a cycle"));
    // Both states are read first, because taking an item out of the tree makes Qt forget its
    // expansion and choose another current item.
    const bool wasCurrent = tree && tree->currentItem() == this;
    const bool expanded = isExpanded();
    tree->m_programmatic = true;
    if (QTreeWidgetItem* p = parent())
        p->removeChild(this);
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(this));
    if (newParent)
        newParent->addChild(this);
    else
        tree->addTopLevelItem(this);
    // Expansion is held by the view, so it can be restored only after the node is back in the
    // tree.
    QTreeWidgetItem::setExpanded(expanded);
    if (wasCurrent)
        tree->setCurrentItem(this);
    tree->m_programmatic = false;
}

void Node::setSorted(bool sorted)
{
    // Sorts once, at the time of the call. The setting is not remembered, so false does nothing.
    if (sorted)
        sortChildren(0, Qt::AscendingOrder);
}

bool Node::EnsureVisible()
{
    // Opens the ancestors before scrolling, since a row inside a closed branch has no place on
    // screen. The node itself is not expanded.
    for (QTreeWidgetItem* p = parent(); p; p = p->parent())
        p->setExpanded(true);
    if (TreeView* tree = Tree())
        tree->scrollToItem(this);
    return true;
}

// ---- Nodes ---------------------------------------------------------------------

Node* NodeCollection::resolve(const QVariant& v) const
{
    // An empty variant means no node was named, and gives null instead of an error; Add reads that
    // as top level, Item turns it into one.
    if (!v.isValid() || v.isNull())
        return nullptr;
    if (v.canConvert<Node*>() && v.typeId() == qMetaTypeId<Node*>())
        return v.value<Node*>();
    return ItemByKeyOrIndex(
        v, int(m_all.size()), [&](const QString& key) { return m_keys.value(key); },
        [&](int i) { return m_all[i]; }, m_tree->objectName());
}

Node* NodeCollection::Item(const QVariant& keyOrIndex) const
{
    Node* n = resolve(keyOrIndex);
    if (!n)
        RaiseControlError(errElementNotFound, m_tree->objectName());
    return n;
}

Node* NodeCollection::Add(const QVariant& relative, int relationship, const QString& key, const QString& text,
                          const QVariant& image, const QVariant& selectedImage)
{
    // Resolved before Make registers anything, so a bad relative raises without leaving a stray
    // node behind.
    Node* rel = resolve(relative);
    Node* node = Make(key, text, image, selectedImage);
    QTreeWidgetItem* parent = nullptr;
    int position = -1;   // -1 appends
    if (rel) {
        QTreeWidgetItem* relParent = rel->parent();
        const int relIndex = relParent ? relParent->indexOfChild(rel) : m_tree->indexOfTopLevelItem(rel);
        // For a relative at position 2 among its siblings, tvwPrevious inserts at 2 and pushes the
        // relative to 3, while the default inserts at 3, right after it. tvwChild and tvwLast
        // leave position at -1 and append. Without a relative the node goes to the end of the top
        // level, whatever the relationship.
        switch (relationship) {
        case tvwChild: parent = rel; break;
        case tvwFirst: parent = relParent; position = 0; break;
        case tvwLast: parent = relParent; break;
        case tvwPrevious: parent = relParent; position = relIndex; break;
        default: parent = relParent; position = relIndex + 1; break;
        }
    }
    m_tree->m_programmatic = true;
    if (parent) {
        if (position < 0)
            parent->addChild(node);
        else
            parent->insertChild(position, node);
    } else {
        if (position < 0)
            m_tree->addTopLevelItem(node);
        else
            m_tree->insertTopLevelItem(position, node);
    }
    m_tree->m_programmatic = false;
    // Has to follow the insertion, as refreshIcon finds the image list through the tree.
    node->refreshIcon();
    return node;
}

// Drops a branch from the list and the key map and clears a drop highlight inside it. It must run
// before the nodes are deleted, because it walks their children.
void NodeCollection::forget(Node* node)
{
    // The whole branch leaves the list in one pass (a branch of users can hold thousands).
    QSet<const Node*> gone;
    std::function<void(Node*)> collect = [&](Node* n) {
        gone.insert(n);
        for (int i = 0; i < n->childCount(); ++i)
            collect(static_cast<Node*>(n->child(i)));
        if (!n->m_key.isEmpty())
            m_keys.remove(n->m_key);
        if (m_tree->m_dropHighlight == n)
            m_tree->m_dropHighlight = nullptr;
    };
    collect(node);
    // A lone node is simply searched for. For a branch the list is filtered once against the set:
    // 3,000 nodes out of 10,000 cost 10,000 quick lookups instead of 3,000 searches.
    if (gone.size() == 1)
        m_all.removeOne(node);
    else
        m_all.removeIf([&](const Node* n) { return gone.contains(n); });
}

// Creates and registers a node but does not attach it to the tree; Add does that for a single
// node, AddChildren for a batch. The key checks and image lookups come before the allocation, so
// an error there leaves neither a node nor a map entry.
Node* NodeCollection::Make(const QString& key, const QString& text, const QVariant& image, const QVariant& selectedImage)
{
    if (!key.isEmpty() && m_keys.contains(key))
        RaiseControlError(errKeyNotUnique, m_tree->objectName());
    // A key that reads as a number, such as 12, is refused.
    if (!key.isEmpty() && vb::IsNumeric(key))
        RaiseControlError(errInvalidKey, m_tree->objectName());
    QIcon icon;
    // The icon is fetched here because the node is not in a tree yet and refreshIcon would find no
    // image list. Nodes attached by AddChildren get no refresh there and show this icon.
    if (m_tree->m_images) {
        icon = m_tree->m_images->IconOf(image);
        m_tree->m_images->IconOf(selectedImage);
    }
    auto* node = new Node;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->m_key = key;
    node->QTreeWidgetItem::setText(0, text);
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    node->setIcon(0, icon);
    node->setForeground(0, VBColorToQColor(node->m_fore));
    m_all << node;
    if (!key.isEmpty())
        m_keys.insert(key, node);
    return node;
}

// Attaches nodes from Make in one call instead of one insertion each. A null parent puts them at
// the top level.
void NodeCollection::AddChildren(Node* parent, const QList<Node*>& made)
{
    if (made.isEmpty())
        return;
    // Qt wants a list of its own item type, so the pointers are copied across; the nodes are not.
    QList<QTreeWidgetItem*> items(made.begin(), made.end());
    m_tree->m_programmatic = true;
    if (parent)
        parent->addChildren(items);
    else
        m_tree->addTopLevelItems(items);
    m_tree->m_programmatic = false;
}

void NodeCollection::Remove(const QVariant& v)
{
    Node* node = Item(v);
    // The bookkeeping goes first, while the branch can still be walked. Deleting the current node
    // makes Qt choose another, and the flag below keeps that from raising NodeClick.
    forget(node);
    m_tree->m_programmatic = true;
    delete node;   // takes its branch along
    m_tree->m_programmatic = false;
}

void NodeCollection::Clear()
{
    m_tree->m_programmatic = true;
    // List, map and highlight are emptied before Qt deletes the items, so none of them points to a
    // dead node while the tree is being cleared.
    m_all.clear();
    m_keys.clear();
    m_tree->m_dropHighlight = nullptr;
    m_tree->QTreeWidget::clear();
    m_tree->m_programmatic = false;
}

// ---- TreeView ------------------------------------------------------------------

TreeView::TreeView(QWidget* parent, const QString& name) : QTreeWidget(parent), m_nodes(this)
{
    setObjectName(name);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TreeLabelDelegate(this));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(true);
    connect(this, &QTreeWidget::currentItemChanged, this, &TreeView::currentChanged);
    // A mouse click selects after the current node changed: the selected image follows the selection itself.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Both sets are refreshed, so the node that lost the selection falls back to its
                // expanded or plain image.
                for (const QItemSelection* s : {&deselected, &selected})
                    for (const QModelIndex& i : s->indexes())
                        if (QTreeWidgetItem* item = itemFromIndex(i))
                            nodeOf(item)->refreshIcon();
            });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        // The icon depends on whether the node is open, so it is refreshed before the signal.
        // m_programmatic is not consulted, so expanding in code raises Expand too.
        nodeOf(i)->refreshIcon();
        Q_EMIT Expand(nodeOf(i));
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        nodeOf(i)->refreshIcon();
        Q_EMIT Collapse(nodeOf(i));
    });
}

TreeView::~TreeView()
{
    // Keeps NodeClick quiet should the current item change during teardown.
    m_programmatic = true;
}

void TreeView::setImageList(ImageList* images)
{
    m_images = images;
    if (images)
        setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    // Runs with a null list too; refreshIcon then clears the icons.
    for (Node* n : m_nodes.m_all)
        n->refreshIcon();
}

Node* TreeView::SelectedItem() const
{
    // Reads Qt's current item, not the selection, which is why setSelectedItem sets both.
    QTreeWidgetItem* c = currentItem();
    return c ? nodeOf(c) : nullptr;
}

void TreeView::setSelectedItem(Node* node)
{
    m_programmatic = true;
    setCurrentItem(node);
    // Calls the base version by name, because Node::setSelected(true) comes back to this method
    // and would recurse without end.
    if (node)
        node->QTreeWidgetItem::setSelected(true);
    m_programmatic = false;
}

void TreeView::currentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    if (before)
        nodeOf(before)->refreshIcon();
    if (now)
        nodeOf(now)->refreshIcon();
    // Raised for changes the user makes; those made in code have set the flag. A null current item
    // raises nothing.
    if (!m_programmatic && now)
        Q_EMIT NodeClick(nodeOf(now));
}

void TreeView::setDropHighlight(Node* node)
{
    // The old node gets an empty brush, which restores its normal background. forget and Clear
    // reset this pointer when the node goes, so it can be used here without a further check.
    if (m_dropHighlight == node)
        return;
    if (m_dropHighlight)
        m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight = node;
    if (node)
        node->setBackground(0, palette().brush(QPalette::Highlight));
}

Node* TreeView::HitTest(float x, float y) const
{
    // Callers give twips, while itemAt expects viewport pixels. A point below the last row gives
    // null.
    QTreeWidgetItem* item = itemAt(QPoint(TwipsToPixels(x), TwipsToPixels(y)));
    return item ? nodeOf(item) : nullptr;
}

void TreeView::setLabelEdit(int mode)
{
    // In any mode but tvwAutomatic neither a click nor the edit key starts an edit; StartLabelEdit
    // still can.
    m_labelEdit = mode;
    setEditTriggers(mode == tvwAutomatic ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed)
                                         : QAbstractItemView::NoEditTriggers);
}

void TreeView::StartLabelEdit()
{
    Node* n = SelectedItem();
    if (!n)
        return;
    int cancel = 0;
    Q_EMIT BeforeLabelEdit(cancel);
    if (cancel)
        return;
    // BeforeLabelEdit has already been raised here, and editItem ends up in edit below; the flag
    // keeps it from asking a second time.
    m_editApproved = true;
    editItem(n, 0);
    m_editApproved = false;
}

bool TreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // AllEditTriggers is what Qt passes when an edit is requested directly and not by a user
    // action, so it goes ahead without the question.
    if (trigger == QAbstractItemView::AllEditTriggers || m_editApproved) {
        m_labelCommitted = false;
        return QTreeWidget::edit(index, trigger, event);
    }
    // Qt calls this for many events that start no edit. Testing the trigger first keeps
    // BeforeLabelEdit from being raised for those.
    if (!(editTriggers() & trigger))
        return false;
    int cancel = 0;
    Q_EMIT BeforeLabelEdit(cancel);
    if (cancel)
        return false;
    m_labelCommitted = false;
    return QTreeWidget::edit(index, trigger, event);
}

void TreeView::labelCommitted(Node* node, const QString& text)
{
    // Set before the signal so that closeEditor knows the edit was reported and does not raise
    // AfterLabelEdit again. The handler may change the text or cancel: if abc is typed and it sets
    // ABC, the node gets ABC, and with cancel set the old label stays.
    m_labelCommitted = true;
    int cancel = 0;
    QString newString = text;
    Q_EMIT AfterLabelEdit(cancel, newString);
    if (!cancel && node)
        node->setText(newString);
}

void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache && !m_labelCommitted) {
        // Escape: the edit ends with no new text.
        int cancel = 0;
        // A null string tells the handler that no text was entered. Its cancel answer is not read,
        // since there is nothing to store.
        QString none;
        Q_EMIT AfterLabelEdit(cancel, none);
    }
    m_labelCommitted = false;
}

void TreeView::setSorted(bool sorted)
{
    setSortingEnabled(sorted);
    // Enabling sorting follows the header's sort indicator, which may point the other way, so
    // ascending order is asked for explicitly.
    if (sorted)
        sortItems(0, Qt::AscendingOrder);
}

void TreeView::setOLEDropMode(int mode)
{
    m_dropMode = mode;
    setAcceptDrops(mode != 0);
    // In a scroll area drag events arrive at the viewport, so it has to accept drops as well as
    // the tree.
    viewport()->setAcceptDrops(mode != 0);
    setDragDropMode(mode ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void TreeView::ScrollLine(int direction)
{
    // A negative direction goes up one step; zero and positive values go down one.
    verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
}

void TreeView::OLEDrag()
{
    StartControlDrag(*this);
}

DataObject TreeView::dataOf(const QMimeData* mime) const
{
    DataObject d;
    if (!mime)
        return d;
    // Qt counts a file list as text too; the windows tell the two apart.
    if (mime->hasFormat(QStringLiteral("text/plain")))
        d.SetData(mime->text());
    // Set when the drag carries the suite's own format and its content equals the plain text; the
    // format on its own is not enough.
    d.fromSuite = d.hasText && mime->hasFormat(QString::fromLatin1(kSuiteDragFormat))
                  && QString::fromUtf8(mime->data(QString::fromLatin1(kSuiteDragFormat))) == d.text;
    // File URLs become local paths; others, such as web links, are passed over.
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile())
            d.files << u.toLocalFile();
    return d;
}

// Move is tested first and wins when both bits are set. With neither bit the drop is ignored.
static Qt::DropAction actionOf(int effect)
{
    if (effect & vbDropEffectMove)
        return Qt::MoveAction;
    if (effect & vbDropEffectCopy)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

void TreeView::dragEnterEvent(QDragEnterEvent* e)
{
    if (!m_dropMode) {
        e->ignore();
        return;
    }
    // Accepts the drag in general; whether a given spot takes the drop is settled by each
    // dragMoveEvent.
    e->acceptProposedAction();
}

void TreeView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!m_dropMode) {
        e->ignore();
        return;
    }
    const DataObject d = dataOf(e->mimeData());
    // The proposed action goes in as the starting effect, and the handler can replace it. If it
    // sets none, this position refuses the drop; otherwise its choice becomes the drop action.
    int effect = e->proposedAction() == Qt::MoveAction ? vbDropEffectMove : vbDropEffectCopy;
    const QPoint p = e->position().toPoint();
    Q_EMIT OLEDragOver(d, effect, VBButton(e->buttons()), VBShift(e->modifiers()), float(PixelsToTwips(p.x())),
                       float(PixelsToTwips(p.y())), 2);
    if (effect == vbDropEffectNone) {
        e->ignore();
        return;
    }
    e->setDropAction(actionOf(effect));
    e->accept();
}

void TreeView::dragLeaveEvent(QDragLeaveEvent* e)
{
    QTreeWidget::dragLeaveEvent(e);
}

void TreeView::dropEvent(QDropEvent* e)
{
    if (!m_dropMode) {
        e->ignore();
        return;
    }
    const DataObject d = dataOf(e->mimeData());
    int effect = e->dropAction() == Qt::MoveAction ? vbDropEffectMove : vbDropEffectCopy;
    const QPoint p = e->position().toPoint();
    // The base class is not called, so Qt moves no items itself and the handler does all the work.
    // The effect it leaves is reported back to the source of the drag.
    Q_EMIT OLEDragDrop(d, effect, VBButton(e->buttons()), VBShift(e->modifiers()), float(PixelsToTwips(p.x())),
                       float(PixelsToTwips(p.y())));
    e->setDropAction(actionOf(effect));
    e->accept();
}

void TreeView::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseDown(m.button, m.shift, m.x, m.y);
    // Only the left button selects; the windows select on the others themselves.
    if (e->button() != Qt::LeftButton)
        return;
    // Current item and target are noted before the base class handles the press. Pressing another
    // node raises NodeClick through currentChanged; pressing the current one changes nothing
    // there, so it is raised here. With A current, a press on B takes the first way and a second
    // press on B the other, giving one NodeClick each time.
    QTreeWidgetItem* before = currentItem();
    QTreeWidgetItem* hit = itemAt(p);
    QTreeWidget::mousePressEvent(e);
    if (hit && hit == before && currentItem() == hit)
        Q_EMIT NodeClick(nodeOf(hit));
}

void TreeView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseMove(m.button, m.shift, m.x, m.y);
    // Drags start only through OLEDrag, as the windows decide.
    if (!(e->buttons() & Qt::LeftButton))
        QTreeWidget::mouseMoveEvent(e);
}

void TreeView::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class finishes first, then Click follows for the left button, and MouseUp comes
    // last for any button.
    QTreeWidget::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        Q_EMIT Click();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseUp(m.button, m.shift, m.x, m.y);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeWidget::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

void TreeView::keyPressEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyDown(code, shift);
    // A code of 0 after KeyDown swallows the key: no KeyPress follows and the tree does not act on
    // it.
    if (code == 0)
        return;
    const QString text = e->text();
    // Control characters are not printable, so codes 13 and 27 are let through explicitly; keys
    // without text, such as the arrows, skip KeyPress and go straight to the tree.
    if (!text.isEmpty() && (text[0].isPrint() || code == 13 || code == 27)) {
        int ascii = vb::CharToCp1252(text[0]);
        Q_EMIT KeyPress(ascii);
        // Zero swallows the key here too. Any other value set by the handler is not passed on,
        // since the base class gets the original event.
        if (ascii == 0)
            return;
    }
    QTreeWidget::keyPressEvent(e);
}

void TreeView::keyReleaseEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyUp(code, shift);
    QTreeWidget::keyReleaseEvent(e);
}

} // namespace platform::ui

