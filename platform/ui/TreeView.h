#pragma once
// The tree of keyed nodes (the windows' TreeView) over QTreeWidget. Nodes carry a
// key unique in the tree, a text, a tag, images of the tree's image list; they are
// added relative to another node. Conventions: see Controls.h.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>

namespace platform::ui {

class TreeView;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class Node : public QTreeWidgetItem {
public:
    QString Key() const { return m_key; }
    void setKey(const QString& key);   // a key another node has raises 35602
    QString Text() const { return text(0); }
    void setText(const QString& t) { QTreeWidgetItem::setText(0, t); }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    QVariant Image() const { return m_image; }
    void setImage(const QVariant& image);
    QVariant SelectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QVariant& image);
    QVariant ExpandedImage() const { return m_expandedImage; }
    void setExpandedImage(const QVariant& image);
    bool Expanded() const { return isExpanded(); }
    void setExpanded(bool e) { QTreeWidgetItem::setExpanded(e); }
    bool Selected() const { return isSelected(); }
    void setSelected(bool s);
    bool Bold() const { return font(0).bold(); }
    void setBold(bool b);
    uint32_t ForeColor() const { return m_fore; }
    void setForeColor(uint32_t c);
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool c) { setCheckState(0, c ? Qt::Checked : Qt::Unchecked); }

    int Index() const;      // 1-based position in the tree's Nodes
    int Children() const { return childCount(); }
    Node* Child() const;    // the first child
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Next() const;
    Node* Previous() const;
    Node* Parent() const;
    // Moves the node with its branch under another (nullptr: the top level);
    // under its own branch raises 35614.
    void setParent(Node* parent);
    Node* Root() const;
    QString FullPath() const;
    // Expands the ancestors and scrolls the node into view.
    bool EnsureVisible();
    // Sorts the node's children by their texts.
    void setSorted(bool sorted);
    TreeView* Tree() const;

    // Texts sort without regard to case, as the original's did.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
    }

private:
    friend class TreeView;
    friend class NodeCollection;
    Node() = default;
    void refreshIcon();
    QString m_key;
    QVariant m_tag, m_image, m_selectedImage, m_expandedImage;
    uint32_t m_fore = vbWindowText;
};

class NodeCollection {
public:
    explicit NodeCollection(TreeView* tree) : m_tree(tree) {}
    // Relative: a key, a 1-based index or a Node*; an empty QVariant adds at the top level.
    Node* Add(const QVariant& relative = QVariant(), int relationship = tvwNext, const QString& key = QString(),
              const QString& text = QString(), const QVariant& image = QVariant(),
              const QVariant& selectedImage = QVariant());
    int Count() const { return int(m_all.size()); }
    Node* Item(const QVariant& keyOrIndex) const;   // missing: 35601
    Node* Find(const QString& key) const { return m_keys.value(key); }
    bool Exists(const QString& key) const { return m_keys.contains(key); }
    // Bulk adding: Make gives a node outside the tree (key and images checked, the
    // key taken at once); detached nodes take children with addChild; AddChildren
    // then places a list of them, with their branches, as the last children of
    // parent (nullptr: the top level) in one step. A made node must be placed.
    Node* Make(const QString& key, const QString& text, const QVariant& image = QVariant(),
               const QVariant& selectedImage = QVariant());
    void AddChildren(Node* parent, const QList<Node*>& made);
    // Removes the node and its branch.
    void Remove(const QVariant& keyOrIndexOrNode);
    void Clear();
    const QList<Node*>& all() const { return m_all; }

private:
    friend class Node;
    friend class TreeView;
    Node* resolve(const QVariant& v) const;
    void forget(Node* node);
    TreeView* m_tree;
    QList<Node*> m_all;
    QHash<QString, Node*> m_keys;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum LabelEditMode { tvwAutomatic = 0, tvwManual = 1 };

    explicit TreeView(QWidget* parent = nullptr, const QString& name = QString());
    ~TreeView() override;

    NodeCollection& Nodes() { return m_nodes; }
    ImageList* ImageListOf() const { return m_images; }
    void setImageList(ImageList* images);
    // Setting the selection in code raises no NodeClick.
    Node* SelectedItem() const;
    void setSelectedItem(Node* node);
    Node* DropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(Node* node);
    // The node at a point in twips, or nullptr.
    Node* HitTest(float x, float y) const;
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode);
    // Raises BeforeLabelEdit, then edits unless cancelled.
    void StartLabelEdit();
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide) { m_hideSelection = hide; }
    int Indentation() const { return PixelsToTwips(indentation()); }
    void setIndentation(int twips) { QTreeWidget::setIndentation(TwipsToPixels(twips)); }
    bool Sorted() const { return isSortingEnabled(); }
    void setSorted(bool sorted);
    int OLEDropMode() const { return m_dropMode; }
    void setOLEDropMode(int mode);
    // One line up (-1) or down (1), as the scroll bar's arrows do.
    void ScrollLine(int direction);
    // Starts a drag: OLEStartDrag fills the data and the allowed effects.
    void OLEDrag();

    Node* nodeOf(QTreeWidgetItem* item) const { return static_cast<Node*>(item); }

Q_SIGNALS:
    void NodeClick(platform::ui::Node* node);
    void Expand(platform::ui::Node* node);
    void Collapse(platform::ui::Node* node);
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);
    void BeforeLabelEdit(int& Cancel);
    // NewString is a null QString when the user cancelled the edit.
    void AfterLabelEdit(int& Cancel, QString& NewString);
    void OLEStartDrag(platform::ui::DataObject& Data, int& AllowedEffects);
    void OLEDragOver(const platform::ui::DataObject& Data, int& Effect, int Button, int Shift, float x, float y, int State);
    void OLEDragDrop(const platform::ui::DataObject& Data, int& Effect, int Button, int Shift, float x, float y);
    void OLECompleteDrag(int Effect);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class Node;
    friend class NodeCollection;
    friend class TreeLabelDelegate;
    void currentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void labelCommitted(Node* node, const QString& text);
    DataObject dataOf(const QMimeData* mime) const;

    NodeCollection m_nodes;
    QPointer<ImageList> m_images;
    Node* m_dropHighlight = nullptr;
    int m_labelEdit = tvwAutomatic;
    int m_dropMode = 0;
    bool m_hideSelection = true;
    bool m_programmatic = false;
    bool m_editApproved = false;
    bool m_labelCommitted = false;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Node*)
