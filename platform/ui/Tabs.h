#pragma once
// Tab strips: the TabStrip of keyed tabs added at run time, and the SSTab whose
// tabs each carry their own controls. Conventions: see Controls.h.
#include "platform/ui/Controls.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::ui {

class TabStrip;

class Tab {
public:
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    QString ToolTipText() const { return m_tooltip; }
    void setToolTipText(const QString& t);
    int Index() const;   // 1-based
    bool Selected() const;
    void setSelected(bool s);

private:
    friend class TabStrip;
    friend class TabCollection;
    explicit Tab(TabStrip* strip) : m_strip(strip) {}
    TabStrip* m_strip;
    QString m_key, m_caption, m_tooltip;
    QVariant m_tag;
};

class TabCollection {
public:
    explicit TabCollection(TabStrip* strip) : m_strip(strip) {}
    // At a 1-based index (0 appends); a duplicate key raises 35602.
    Tab* Add(int index = 0, const QString& key = QString(), const QString& caption = QString());
    int Count() const { return int(m_tabs.size()); }
    Tab* Item(const QVariant& keyOrIndex) const;   // missing: 35601 / 35600
    void Remove(const QVariant& keyOrIndex);
    void Clear();

private:
    friend class TabStrip;
    friend class Tab;
    TabStrip* m_strip;
    std::vector<std::unique_ptr<Tab>> m_tabs;
};

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr, const QString& name = QString());
    ~TabStrip() override;

    TabCollection& Tabs() { return m_tabs; }
    // Selecting a tab, in code or by the user, raises Click.
    Tab* SelectedItem() const;
    void setSelectedItem(Tab* tab);

Q_SIGNALS:
    void Click();
    void MouseDown(int Button, int Shift, float x, float y);
    void MouseUp(int Button, int Shift, float x, float y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class TabCollection;
    friend class Tab;
    TabCollection m_tabs;
    bool m_building = false;
};

// The tabbed dialog control: tabs numbered from 0, each a page for its controls.
class SSTab : public QTabWidget {
    Q_OBJECT
public:
    explicit SSTab(QWidget* parent = nullptr, const QString& name = QString());

    int Tabs() const { return count(); }
    void setTabs(int n);
    int Tab() const { return currentIndex(); }
    void setTab(int index);
    QString TabCaption(int index) const { return tabText(index); }
    void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
    bool TabEnabled(int index) const { return isTabEnabled(index); }
    void setTabEnabled(int index, bool on) { QTabWidget::setTabEnabled(index, on); }
    bool TabVisible(int index) const { return isTabVisible(index); }
    void setTabVisible(int index, bool on) { QTabWidget::setTabVisible(index, on); }
    // The page that holds a tab's controls.
    QWidget* page(int index) const { return widget(index); }

Q_SIGNALS:
    void Click(int PreviousTab);

private:
    int m_previous = 0;
};

} // namespace platform::ui
