#include "platform/ui/ListView.h"
#include "platform/ui/ImageList.h"
#include "platform/VB.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform::ui {



// ---- ListItem ------------------------------------------------------------------

ListView* ListItem::List() const { return static_cast<ListView*>(treeWidget()); }

void ListItem::setKey(const QString& key)
{
    if (key == m_key)
        return;
    if (ListView* l = List()) {
        if (!key.isEmpty() && l->m_items.m_keys.contains(key))
            RaiseControlError(errKeyNotUnique, l->objectName());
        l->m_items.m_keys.remove(m_key);
        if (!key.isEmpty())
            l->m_items.m_keys.insert(key, this);
    }
    m_key = key;
}

QString ListItem::SubItems(int index) const
{
    if (index < 1 || (List() && index >= List()->columnCount()))
        RaiseControlError(errIndexOutOfBounds, List() ? List()->objectName() : QString());
    return text(index);
}

void ListItem::setSubItems(int index, const QString& t)
{
    if (index < 1 || (List() && index >= std::max(1, List()->columnCount())))
        RaiseControlError(errIndexOutOfBounds, List() ? List()->objectName() : QString());
    QTreeWidgetItem::setText(index, t);
}

int ListItem::Index() const
{
    ListView* l = List();
    return l ? l->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1 : 0;
}

void ListItem::setBold(bool b)
{
    for (int c = 0; c < std::max(1, columnCount()); ++c) {
        QFont f = font(c);
        f.setBold(b);
        setFont(c, f);
    }
}

void ListItem::setForeColor(uint32_t c)
{
    m_fore = c;
    setForeground(0, VBColorToQColor(c));
}

void ListItem::setSmallIcon(const QVariant& image)
{
    m_icon = image;
    ListView* l = List();
    setIcon(0, l && l->m_images ? QIcon(l->m_images->PictureOf(image)) : QIcon());
}

bool ListItem::EnsureVisible()
{
    if (ListView* l = List())
        l->scrollToItem(this);
    return true;
}

bool ListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
}

// ---- ColumnHeaders -------------------------------------------------------------

ColumnHeader& ColumnHeaders::Add(int index, const QString& key, const QString& text, int width, int alignment)
{
    if (!key.isEmpty())
        for (const auto& h : m_headers)
            if (h->Key == key)
                RaiseControlError(errKeyNotUnique, m_list->objectName());
    CheckAddPosition(index, Count(), m_list->objectName());
    auto h = std::make_unique<ColumnHeader>();
    h->Key = key;
    h->Text = text;
    if (width >= 0)
        h->Width = width;
    h->Alignment = alignment;
    const int at = index == 0 ? Count() : index - 1;
    ColumnHeader& ref = *h;
    m_headers.insert(m_headers.begin() + at, std::move(h));
    apply();
    return ref;
}

ColumnHeader& ColumnHeaders::Item(const QVariant& v)
{
    return *ItemByKeyOrIndex(
        v, Count(),
        [&](const QString& key) -> ColumnHeader* {
            for (auto& h : m_headers)
                if (h->Key == key)
                    return h.get();
            return nullptr;
        },
        [&](int i) { return m_headers[size_t(i)].get(); }, m_list->objectName());
}

void ColumnHeaders::setWidth(int index, int twips)
{
    Item(index).Width = twips;
    apply();
}

void ColumnHeaders::setText(int index, const QString& text)
{
    Item(index).Text = text;
    apply();
}

void ColumnHeaders::Remove(int index)
{
    Item(index);
    m_headers.erase(m_headers.begin() + (index - 1));
    apply();
}

void ColumnHeaders::Clear()
{
    m_headers.clear();
    apply();
}

void ColumnHeaders::apply()
{
    const int n = std::max(1, Count());
    m_list->setColumnCount(n);
    QStringList labels;
    for (int i = 0; i < Count(); ++i) {
        ColumnHeader& h = *m_headers[i];
        h.Index = i + 1;
        labels << h.Text;
    }
    m_list->setHeaderLabels(labels);
    for (int i = 0; i < Count(); ++i) {
        const ColumnHeader& h = *m_headers[i];
        m_list->setColumnHidden(i, h.Width == 0);
        if (h.Width > 0)
            m_list->setColumnWidth(i, TwipsToPixels(h.Width));
        const Qt::Alignment a = h.Alignment == 1 ? Qt::AlignRight : (h.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        m_list->headerItem()->setTextAlignment(i, a | Qt::AlignVCenter);
    }
}

// ---- ListItems -----------------------------------------------------------------

ListItem* ListItems::Add(int index, const QString& key, const QString& text, const QVariant&, const QVariant& smallIcon)
{
    if (!key.isEmpty() && m_keys.contains(key))
        RaiseControlError(errKeyNotUnique, m_list->objectName());
    if (!key.isEmpty() && vb::IsNumeric(key))
        RaiseControlError(errInvalidKey, m_list->objectName());
    CheckAddPosition(index, Count(), m_list->objectName());
    auto* item = new ListItem;
    item->m_key = key;
    item->QTreeWidgetItem::setText(0, text);
    if (m_list->m_checkboxes)
        item->setCheckState(0, Qt::Unchecked);
    m_list->m_programmatic = true;
    if (index == 0)
        m_list->addTopLevelItem(item);
    else
        m_list->insertTopLevelItem(index - 1, item);
    m_list->m_programmatic = false;
    if (!key.isEmpty())
        m_keys.insert(key, item);
    if (smallIcon.isValid())
        item->setSmallIcon(smallIcon);
    return item;
}

int ListItems::Count() const { return m_list->topLevelItemCount(); }

ListItem* ListItems::Item(const QVariant& v) const
{
    return ItemByKeyOrIndex(
        v, Count(), [&](const QString& key) { return m_keys.value(key); },
        [&](int i) { return m_list->itemOf(m_list->topLevelItem(i)); }, m_list->objectName());
}

void ListItems::Remove(const QVariant& v)
{
    ListItem* item = Item(v);
    if (!item->m_key.isEmpty())
        m_keys.remove(item->m_key);
    m_list->m_programmatic = true;
    delete item;
    m_list->m_programmatic = false;
}

void ListItems::Clear()
{
    m_keys.clear();
    m_list->m_programmatic = true;
    m_list->QTreeWidget::clear();
    m_list->m_programmatic = false;
}

// ---- ListView ------------------------------------------------------------------

ListView::ListView(QWidget* parent, const QString& name) : QTreeWidget(parent), m_columns(this), m_items(this)
{
    setObjectName(name);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    m_columns.apply();
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < m_columns.Count())
            Q_EMIT ColumnClick(m_columns.m_headers[section].get());
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int column) {
        if (!m_programmatic && column == 0 && m_checkboxes)
            Q_EMIT ItemCheck(itemOf(i));
    });
}

ListItem* ListView::SelectedItem() const
{
    QTreeWidgetItem* c = currentItem();
    return c ? itemOf(c) : nullptr;
}

void ListView::setSelectedItem(ListItem* item)
{
    m_programmatic = true;
    setCurrentItem(item);
    m_programmatic = false;
}

void ListView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::setSortKey(int column)
{
    m_sortKey = column;
    if (m_sorted)
        setSorted(true);
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order;
    if (m_sorted)
        setSorted(true);
}

void ListView::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        sortItems(m_sortKey, m_sortOrder == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListView::setCheckboxes(bool on)
{
    m_checkboxes = on;
    m_programmatic = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setData(0, Qt::CheckStateRole, on ? QVariant(int(Qt::Unchecked)) : QVariant());
    m_programmatic = false;
}

ListItem* ListView::HitTest(float x, float y) const
{
    QTreeWidgetItem* i = itemAt(QPoint(TwipsToPixels(x), TwipsToPixels(y)));
    return i ? itemOf(i) : nullptr;
}

void ListView::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseDown(m.button, m.shift, m.x, m.y);
    QTreeWidget::mousePressEvent(e);
    m_pressAt = p;
    m_pressOnRow = e->button() == Qt::LeftButton && itemAt(p);
    if (QTreeWidgetItem* hit = itemAt(p))
        Q_EMIT ItemClick(itemOf(hit));
}

void ListView::mouseMoveEvent(QMouseEvent* e)
{
    // Automatic drags start from a row; otherwise the list's own selection by dragging.
    if (m_oleDragMode == 1 && (e->buttons() & Qt::LeftButton)) {
        if (m_pressOnRow && (e->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressOnRow = false;
            OLEDrag();
        }
        return;
    }
    QTreeWidget::mouseMoveEvent(e);
}

void ListView::OLEDrag()
{
    StartControlDrag(*this);
}

void ListView::mouseReleaseEvent(QMouseEvent* e)
{
    QTreeWidget::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        Q_EMIT Click();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseUp(m.button, m.shift, m.x, m.y);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeWidget::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyDown(code, shift);
    if (code == 0)
        return;
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    if (currentItem() && currentItem() != before)
        Q_EMIT ItemClick(itemOf(currentItem()));
}

void ListView::keyReleaseEvent(QKeyEvent* e)
{
    auto [code, shift] = VBKey(e);
    Q_EMIT KeyUp(code, shift);
    QTreeWidget::keyReleaseEvent(e);
}

} // namespace platform::ui
