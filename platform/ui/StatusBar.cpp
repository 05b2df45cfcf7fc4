/*
 * Draws a status bar made of labelled panels, and a progress bar that maps a range of doubles onto
 * Qt's integer one. Each panel pairs stored settings with a QLabel: refresh writes text, alignment
 * and width to the label, while the bar's relayout sets order, stretch and visibility. The
 * collection owns the panels, the bar is the parent of their labels, and an event filter on the
 * labels turns mouse events into panel signals. A timer keeps time and date panels current.
 */
#include "platform/ui/StatusBar.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>

namespace platform::ui {

// ---- Panel ---------------------------------------------------------------------

QString Panel::Text() const { return m_text; }

void Panel::setText(const QString& text)
{
    m_text = text;
    refresh();
}

void Panel::setWidth(int twips)
{
    m_width = twips;
    refresh();
}

void Panel::setAlignment(int a)
{
    m_alignment = a;
    refresh();
}

void Panel::setAutoSize(int a)
{
    m_autoSize = a;
    // refresh sets the label's width limits, but the stretch is given when the label enters the
    // layout, so relayout is needed too.
    refresh();
    m_bar->relayout();
}

void Panel::setVisible(bool v)
{
    m_visible = v;
    m_label->setVisible(v);
}

void Panel::setStyle(int s)
{
    m_style = s;
    refresh();
}

void Panel::setPicture(const QPixmap& pm)
{
    m_label->setPixmap(pm);
}

// Found by searching, so it stays right after insertions and removals: the first panel gives 1,
// and 0 means it is not in the collection.
int Panel::Index() const
{
    const auto& panels = m_bar->m_panels.m_panels;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i].get() == this)
            return int(i) + 1;
    return 0;
}

void Panel::refresh()
{
    QString shown = m_text;
    const QLocale locale;
    if (m_style == sbrTime)
        shown = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    else if (m_style == sbrDate)
        shown = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    else if (m_style == sbrCaps)
        shown = QStringLiteral("CAPS");
    else if (m_style == sbrNum)
        shown = QStringLiteral("NUM");
    else if (m_style == sbrIns)
        shown = QStringLiteral("INS");
    else if (m_style == sbrScrl)
        shown = QStringLiteral("SCRL");
    // setText on a QLabel discards its pixmap, so an empty text is skipped to leave a picture in
    // place.
    if (m_label->pixmap().isNull() || !shown.isEmpty())
        m_label->setText(shown);
    const Qt::Alignment a = m_alignment == 1 ? Qt::AlignHCenter : (m_alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
    m_label->setAlignment(a | Qt::AlignVCenter);
    if (m_autoSize == sbrNoAutoSize)
        m_label->setFixedWidth(TwipsToPixels(m_width));
    else {
        m_label->setMinimumWidth(TwipsToPixels(m_width));
        // setFixedWidth also sets the maximum, which must be lifted or a panel switched to
        // auto-size could not grow.
        m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

Panel* PanelCollection::Add(int index, const QString& key, const QString& text, int style)
{
    // Panels without a key may repeat. Key and position are checked before the label is created.
    if (!key.isEmpty())
        for (const auto& p : m_panels)
            if (p->m_key == key)
                RaiseControlError(errKeyNotUnique, m_bar->objectName());
    CheckAddPosition(index, Count(), m_bar->objectName());
    auto* label = new QLabel(m_bar);
    label->setObjectName(m_bar->objectName() + QStringLiteral("_") + (key.isEmpty() ? QString::number(Count() + 1) : key));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->installEventFilter(m_bar);
    std::unique_ptr<Panel> p(new Panel(m_bar, label));
    p->m_key = key;
    p->m_text = text;
    p->m_style = style;
    Panel* raw = p.get();
    // With three panels, index 0 inserts at 3, the end, and index 2 at 1, before the second panel.
    const int at = index == 0 ? Count() : index - 1;
    m_panels.insert(m_panels.begin() + at, std::move(p));
    raw->refresh();
    m_bar->relayout();
    return raw;
}

Panel* PanelCollection::Item(const QVariant& v) const
{
    return ItemByKeyOrIndex(
        v, Count(), [&](const QString& key) { return ItemWithKey(m_panels, key); },
        [&](int i) { return m_panels[size_t(i)].get(); }, m_bar->objectName());
}

void PanelCollection::Remove(const QVariant& v)
{
    Panel* p = Item(v);
    // The label is a child of the bar, so erasing the panel alone would leave it there. Erasing
    // destroys the panel, so p must not be used afterwards.
    delete p->m_label;
    m_panels.erase(m_panels.begin() + (p->Index() - 1));
    m_bar->relayout();
}

void PanelCollection::Clear()
{
    for (auto& p : m_panels)
        delete p->m_label;
    m_panels.clear();
    m_bar->relayout();
}

// ---- StatusBar -----------------------------------------------------------------

StatusBar::StatusBar(QWidget* parent, const QString& name) : QWidget(parent), m_panels(this)
{
    setObjectName(name);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(2);
    m_simple = new QLabel(this);
    m_simple->setObjectName(name + QStringLiteral("_simple"));
    m_simple->hide();
    // In milliseconds: a shown time can lag by about half a minute.
    m_clock = startTimer(30000);
}

StatusBar::~StatusBar() = default;

void StatusBar::setStyle(int style)
{
    m_style = style;
    relayout();
}

void StatusBar::relayout()
{
    // Deleting a layout item leaves its widget alive, so the labels can be added again in the
    // current order.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    if (m_style == sbrSimple) {
        for (auto& p : m_panels.m_panels)
            p->m_label->hide();
        m_simple->show();
        m_layout->addWidget(m_simple, 1);
        return;
    }
    m_simple->hide();
    bool spring = false;
    for (auto& p : m_panels.m_panels) {
        m_layout->addWidget(p->m_label, p->m_autoSize == Panel::sbrSpring ? 1 : 0);
        p->m_label->setVisible(p->m_visible);
        spring = spring || p->m_autoSize == Panel::sbrSpring;
    }
    // Without a spring panel, a trailing stretch takes the spare width and keeps the panels
    // together at the start.
    if (!spring)
        m_layout->addStretch(1);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        for (auto& p : m_panels.m_panels)
            if (p->m_label == watched) {
                if (event->type() == QEvent::MouseButtonRelease)
                    Q_EMIT PanelClick(p.get());
                else
                    Q_EMIT PanelDblClick(p.get());
            }
    // The event is observed, not consumed, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

void StatusBar::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_clock)
        return QWidget::timerEvent(e);
    for (auto& p : m_panels.m_panels)
        if (p->m_style == Panel::sbrTime || p->m_style == Panel::sbrDate)
            p->refresh();
}

// ---- ProgressBar ---------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent, const QString& name) : QProgressBar(parent)
{
    setObjectName(name);
    setTextVisible(false);
    apply();
}

void ProgressBar::setMin(double v)
{
    // Min stays strictly below Max, which keeps the divisor in apply from being zero. To go from
    // 0-100 to 200-300, set Max first, since a Min of 200 is refused while Max is 100.
    if (v >= m_max)
        RaiseControlError(errInvalidProperty, objectName());
    m_min = v;
    // The value moves up with the minimum so that it stays inside the range; setMax pulls it down
    // in the same way.
    m_value = std::max(m_value, v);
    apply();
}

void ProgressBar::setMax(double v)
{
    if (v <= m_min)
        RaiseControlError(errInvalidProperty, objectName());
    m_max = v;
    m_value = std::min(m_value, v);
    apply();
}

void ProgressBar::setValue(double v)
{
    if (v < m_min || v > m_max)
        RaiseControlError(errInvalidProperty, objectName());
    m_value = v;
    apply();
}

void ProgressBar::apply()
{
    // Qt counts in whole steps: a thousand of them cover Min to Max.
    QProgressBar::setRange(0, 1000);
    // Adding 0.5 rounds to the nearest step: Min 10, Max 30 and value 15 give 5 * 1000 / 20 = 250.
    // The call is qualified because this class's own setValue takes Min-to-Max units and calls
    // apply again.
    QProgressBar::setValue(int((m_value - m_min) * 1000.0 / (m_max - m_min) + 0.5));
}

} // namespace platform::ui
