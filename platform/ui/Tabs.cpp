/*
 * Keeps a list of tab objects in step with the tabs of a QTabBar, and grows or shrinks the pages
 * of a QTabWidget. Entry i of the list belongs to tab i of the bar, while callers count from 1, so
 * the methods convert between the two. Every change to the list must be matched by one to the bar,
 * in an order that suits the currentChanged handler, which turns a new current tab into Click and
 * checks its index against the list.
 */
#include "platform/ui/Tabs.h"
#include "platform/VLError.h"

#include <QMouseEvent>

namespace platform::ui {



void Tab::setCaption(const QString& caption)
{
    m_caption = caption;
    m_strip->setTabText(Index() - 1, caption);
}

void Tab::setToolTipText(const QString& t)
{
    m_tooltip = t;
    m_strip->setTabToolTip(Index() - 1, t);
}

// Searches the list for this object, so the answer follows insertions and removals; 0 means the
// tab is not in the list.
int Tab::Index() const
{
    const auto& tabs = m_strip->m_tabs.m_tabs;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == this)
            return int(i) + 1;
    return 0;
}

bool Tab::Selected() const { return m_strip->currentIndex() == Index() - 1; }

// False does nothing; a tab is deselected by choosing another.
void Tab::setSelected(bool s)
{
    if (s)
        m_strip->setSelectedItem(this);
}

Tab* TabCollection::Add(int index, const QString& key, const QString& caption)
{
    if (!key.isEmpty())
        for (const auto& t : m_tabs)
            if (t->m_key == key)
                RaiseControlError(errKeyNotUnique, m_strip->objectName());
    CheckAddPosition(index, Count(), m_strip->objectName());
    // Turns the 1-based position into a list offset: with three tabs, 0 gives 3, the end, and 2
    // gives 1, before the second tab.
    const int at = index == 0 ? Count() : index - 1;
    std::unique_ptr<Tab> tab(new Tab(m_strip));
    tab->m_key = key;
    tab->m_caption = caption;
    Tab* raw = tab.get();
    // The list grows before the bar does, because insertTab can emit currentChanged at once and
    // the handler drops an index the list does not cover yet.
    m_tabs.insert(m_tabs.begin() + at, std::move(tab));
    // The first tab becomes the selected one and raises Click, as the original did.
    m_strip->insertTab(at, caption);
    return raw;
}

Tab* TabCollection::Item(const QVariant& v) const
{
    return ItemByKeyOrIndex(
        v, Count(), [&](const QString& key) { return ItemWithKey(m_tabs, key); },
        [&](int i) { return m_tabs[size_t(i)].get(); }, m_strip->objectName());
}

void TabCollection::Remove(const QVariant& v)
{
    // Item raises for an unknown key or index, so i is at least 1. It is read before the erase,
    // which destroys the Tab and leaves pointers to it dangling.
    const int i = Item(v)->Index();
    m_tabs.erase(m_tabs.begin() + (i - 1));
    m_strip->removeTab(i - 1);
}

void TabCollection::Clear()
{
    // Removing tabs one by one moves the current index along; the flag keeps those moves from
    // raising Click.
    m_strip->m_building = true;
    while (m_strip->count() > 0)
        m_strip->removeTab(0);
    m_tabs.clear();
    m_strip->m_building = false;
}

TabStrip::TabStrip(QWidget* parent, const QString& name) : QTabBar(parent), m_tabs(this)
{
    setObjectName(name);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // An index of -1 arrives when the last tab goes, and raises nothing.
        if (!m_building && index >= 0 && index < m_tabs.Count())
            Q_EMIT Click();
    });
}

// Silences the handler before the list is destroyed and the base class tears down the bar.
TabStrip::~TabStrip() { m_building = true; }

Tab* TabStrip::SelectedItem() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_tabs.Count() ? m_tabs.m_tabs[i].get() : nullptr;
}

void TabStrip::setSelectedItem(Tab* tab)
{
    if (!tab)
        return;
    const int i = tab->Index() - 1;
    if (i == currentIndex())
        Q_EMIT Click();   // choosing the chosen tab again still raises Click
    else
        setCurrentIndex(i);
}

void TabStrip::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const VBMouseArgs m = VBMouse(e, p);
    // Raised ahead of the base class, so MouseDown comes before any Click this press causes. Other
    // buttons raise MouseDown but do not select.
    Q_EMIT MouseDown(m.button, m.shift, m.x, m.y);
    if (e->button() == Qt::LeftButton)
        QTabBar::mousePressEvent(e);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* e)
{
    QTabBar::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    const VBMouseArgs m = VBMouse(e, p);
    Q_EMIT MouseUp(m.button, m.shift, m.x, m.y);
}

SSTab::SSTab(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // The old index is saved and m_previous updated before the signal, so a handler that
        // switches tabs again still gets the right previous tab.
        const int previous = m_previous;
        m_previous = index;
        Q_EMIT Click(previous);
    });
}

void SSTab::setTabs(int n)
{
    if (n < 1)
        RaiseControlError(errInvalidProperty, objectName());
    while (count() < n) {
        auto* page = new QWidget(this);
        // count() is read before the page is added, so growing from 0 to 2 makes pages ending in
        // _tab0 and _tab1, captioned Tab 0 and Tab 1.
        page->setObjectName(objectName() + QStringLiteral("_tab") + QString::number(count()));
        addTab(page, QStringLiteral("Tab %1").arg(count()));
    }
    // Deleting a page widget also takes its tab out of the QTabWidget, which is what lowers
    // count() and ends the loop. Controls parented to the page go with it.
    while (count() > n)
        delete widget(count() - 1);
}

void SSTab::setTab(int index)
{
    if (index < 0 || index >= count())
        RaiseControlError(errInvalidProperty, objectName());
    setCurrentIndex(index);
}

} // namespace platform::ui
