/*
 * Declares a QTreeWidget-based report list that callers drive through two collections, one for
 * headers and one for rows. Rows are QTreeWidgetItem objects that the item collection creates and
 * also files by key for lookup. Both collections hold a plain pointer back to the list that
 * contains them, and friend declarations let list, collections and rows reach each other's private
 * state. Rows and headers count from 1, while sub-items and the sort key are column numbers in
 * which 0 is the item text.
 */
#pragma once
// The list view in report mode (the windows' ListView): column headers, keyed items
// with sub-items, multiple selection and sorting by a column. Conventions: see Controls.h.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::ui {

class ListView;

// The constructor is private and ListItems is a friend, so outside code obtains new rows from the
// collection. Sub-item 2 is Qt column 2, which is the ColumnHeader with Index 3, because column 0
// holds the item text.
class ListItem : public QTreeWidgetItem {
public:
    QString Key() const { return m_key; }
    void setKey(const QString& key);
    QString Text() const { return text(0); }
    // Hides the base class's two-argument setText, hence the qualified call; other columns are
    // written with setSubItems.
    void setText(const QString& t) { QTreeWidgetItem::setText(0, t); }
    // Sub-item i (1-based) is column i.
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    int Index() const;   // 1-based, in the order shown
    bool Selected() const { return isSelected(); }
    void setSelected(bool s) { QTreeWidgetItem::setSelected(s); }
    // A partially checked box counts as not checked.
    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool c) { setCheckState(0, c ? Qt::Checked : Qt::Unchecked); }
    bool Bold() const { return font(0).bold(); }
    void setBold(bool b);
    uint32_t ForeColor() const { return m_fore; }
    void setForeColor(uint32_t c);
    QVariant SmallIcon() const { return m_icon; }
    void setSmallIcon(const QVariant& image);
    bool EnsureVisible();
    ListView* List() const;

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class ListItems;
    ListItem() = default;
    QString m_key;
    QVariant m_tag, m_icon;
    uint32_t m_fore = vbWindowText;
};

// Plain data: assigning to a field does not by itself touch the widget, so use
// ColumnHeaders::setWidth and setText for a header on show. A Width of 1440 twips is one inch, or
// 96 pixels at 96 dpi.
struct ColumnHeader {
    QString Key;
    QString Text;
    int Width = 1440;      // twips; 0 hides the column
    // Not the numbering of the status bar's panels, where 1 is centre and 2 is right.
    int Alignment = 0;     // 0 left, 1 right, 2 centre
    int Index = 0;         // 1-based
    QVariant Tag;
};

class ColumnHeaders {
public:
    explicit ColumnHeaders(ListView* list) : m_list(list) {}
    // At a 1-based index (0 appends).
    ColumnHeader& Add(int index = 0, const QString& key = QString(), const QString& text = QString(), int width = -1,
                      int alignment = 0);
    int Count() const { return int(m_headers.size()); }
    ColumnHeader& Item(const QVariant& keyOrIndex);
    void setWidth(int index, int twips);
    void setText(int index, const QString& text);
    void Remove(int index);
    void Clear();

private:
    friend class ListView;
    void apply();
    ListView* m_list;
    // Held by pointer so that a header keeps its address when the vector grows or shifts; a
    // reference to one stays valid until that header is removed.
    std::vector<std::unique_ptr<ColumnHeader>> m_headers;
};

class ListItems {
public:
    explicit ListItems(ListView* list) : m_list(list) {}
    // At a 1-based index (0 appends); a duplicate key raises 35602.
    ListItem* Add(int index = 0, const QString& key = QString(), const QString& text = QString(),
                  const QVariant& icon = QVariant(), const QVariant& smallIcon = QVariant());
    int Count() const;
    ListItem* Item(const QVariant& keyOrIndex) const;   // missing: 35601
    // Returns null for an unknown key, where Item raises an error, so it suits testing whether a
    // key exists.
    ListItem* Find(const QString& key) const { return m_keys.value(key); }
    void Remove(const QVariant& keyOrIndex);
    void Clear();

private:
    friend class ListItem;
    friend class ListView;
    ListView* m_list;
    // Borrowed pointers: the tree owns the rows. An entry must go when its row is deleted, and
    // must follow a change of the row's key, or Find returns a stale row.
    QHash<QString, ListItem*> m_keys;
};

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum SortOrder { lvwAscending = 0, lvwDescending = 1 };
    explicit ListView(QWidget* parent = nullptr, const QString& name = QString());

    ColumnHeaders& Columns() { return m_columns; }
    ListItems& Items() { return m_items; }
    ListItem* SelectedItem() const;
    void setSelectedItem(ListItem* item);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void setMultiSelect(bool on);
    // Sorting: the column (0 the item text, i the sub-item) and the direction; Sorted applies them.
    int SortKey() const { return m_sortKey; }
    void setSortKey(int column);
    // Returns int because this function hides the enum of the same name inside the class. The
    // values 0 and 1 match Qt::AscendingOrder and Qt::DescendingOrder.
    int SortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    bool FullRowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    void setFullRowSelect(bool on) { setSelectionBehavior(on ? SelectRows : SelectItems); }
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    bool HideColumnHeaders() const { return isHeaderHidden(); }
    void setHideColumnHeaders(bool hide) { setHeaderHidden(hide); }
    ImageList* SmallIcons() const { return m_images; }
    void setSmallIcons(ImageList* images) { m_images = images; }
    ListItem* HitTest(float x, float y) const;

    // Unchecked cast: it holds only while every row in the tree is a ListItem, so do not add plain
    // QTreeWidgetItem objects. A null pointer stays null.
    ListItem* itemOf(QTreeWidgetItem* i) const { return static_cast<ListItem*>(i); }
    // 0 manual, 1 automatic: a press on a row moved past the drag distance starts a drag.
    int OLEDragMode() const { return m_oleDragMode; }
    void setOLEDragMode(int mode) { m_oleDragMode = mode; }
    // Starts a drag: OLEStartDrag fills the data and the allowed effects.
    void OLEDrag();

Q_SIGNALS:
    void ItemClick(platform::ui::ListItem* item);
    void ItemCheck(platform::ui::ListItem* item);
    void ColumnClick(platform::ui::ColumnHeader* header);
    void Click();
    void DblClick();
    // KeyCode is a reference, so a directly connected slot can change it and the emitter sees the
    // new value.
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);
    void OLEStartDrag(platform::ui::DataObject& Data, int& AllowedEffects);
    void OLECompleteDrag(int Effect);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    friend class ListItem;
    friend class ListItems;
    friend class ColumnHeaders;
    ColumnHeaders m_columns;
    // Destroyed before the QTreeWidget base deletes the remaining rows, so code that runs while a
    // row is destroyed must not use the key table.
    ListItems m_items;
    // Not owned; the QPointer turns null if the image list is destroyed first.
    QPointer<ImageList> m_images;
    int m_sortKey = 0, m_sortOrder = lvwAscending;
    bool m_sorted = false, m_checkboxes = false, m_programmatic = false;
    int m_oleDragMode = 0;
    QPoint m_pressAt;
    bool m_pressOnRow = false;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::ListItem*)
Q_DECLARE_METATYPE(platform::ui::ColumnHeader*)
