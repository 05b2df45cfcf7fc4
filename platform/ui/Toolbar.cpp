/*
 * Pairs each button object with a QAction on the toolbar and turns the action's triggered signal
 * into ButtonClick. Caption, tooltip, visibility and pressed state live in the action, while key,
 * style, image and the wanted enabled state live in the button. The button list and the bar's
 * actions are kept in the same order, so adding and removing touch both. Images are looked up in
 * the bar's image list, and those set before a list is attached are applied when it arrives.
 */
#include "platform/ui/Toolbar.h"
#include "platform/ui/ImageList.h"

#include <QAction>

namespace platform::ui {

QString Button::Caption() const { return m_action->text(); }
void Button::setCaption(const QString& c) { m_action->setText(c); }
// QAction answers with its text when no tooltip is set, so a tooltip equal to the caption reads as
// empty.
QString Button::ToolTipText() const { return m_action->toolTip() == m_action->text() ? QString() : m_action->toolTip(); }
void Button::setToolTipText(const QString& t) { m_action->setToolTip(t.isEmpty() ? m_action->text() : t); }
// A hidden action reads as disabled; a button keeps its own Enabled while hidden.
bool Button::Enabled() const { return m_enabled; }
void Button::setEnabled(bool e)
{
    m_enabled = e;
    m_action->setEnabled(e);
}
bool Button::Visible() const { return m_action->isVisible(); }
void Button::setVisible(bool v)
{
    m_action->setVisible(v);
    // Changing visibility also affects the action's enabled state, so the button's own setting is
    // applied again: one disabled before it was hidden comes back disabled.
    m_action->setEnabled(m_enabled);
}
int Button::Value() const { return m_action->isChecked() ? 1 : 0; }
// setChecked does not emit triggered, so a value set in code neither raises ButtonClick nor runs
// the group release in Add.
void Button::setValue(int v) { m_action->setChecked(v != 0); }

void Button::setImage(const QVariant& image)
{
    // The lookup comes before the store, so a failed one leaves the old image in place. Without a
    // list the value is just kept for setImageList.
    if (m_bar->m_images)
        m_action->setIcon(QIcon(m_bar->m_images->PictureOf(image)));   // a missing image raises
    m_image = image;
}

int Button::Index() const
{
    const auto& buttons = m_bar->m_buttons.m_buttons;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == this)
            return int(i) + 1;
    return 0;
}

Button* ButtonCollection::Add(int index, const QString& key, const QString& caption, int style, const QVariant& image)
{
    if (!key.isEmpty())
        for (const auto& b : m_buttons)
            if (b->m_key == key)
                RaiseControlError(errKeyNotUnique, m_bar->objectName());
    CheckAddPosition(index, Count(), m_bar->objectName());
    auto* action = new QAction(caption, m_bar);
    action->setObjectName(key);
    if (style == Button::tbrSeparator)
        action->setSeparator(true);
    action->setCheckable(style == Button::tbrCheck || style == Button::tbrButtonGroup);
    std::unique_ptr<Button> b(new Button(m_bar, action));
    b->m_key = key;
    b->m_style = style;
    Button* raw = b.get();
    const int at = index == 0 ? Count() : index - 1;
    // Must be read before the list grows, since slot at will then hold the new button. With three
    // buttons and index 2, at is 1 and the new action goes in front of the second button's; a null
    // pointer appends.
    QAction* before = at < Count() ? m_buttons[at]->m_action : nullptr;
    m_buttons.insert(m_buttons.begin() + at, std::move(b));
    m_bar->insertAction(before, action);
    if (image.isValid())
        raw->setImage(image);
    // Deleting the action drops this connection, so the captured raw pointer is not used after
    // Remove or Clear.
    QObject::connect(action, &QAction::triggered, m_bar, [bar = m_bar, raw] {
        // The action toggles before it emits triggered. A second press on a pressed group button
        // therefore finds it unchecked, and the neighbours are left alone.
        if (raw->m_style == Button::tbrButtonGroup && raw->m_action->isChecked()) {
            // Pressing one button of a group releases its neighbours of the group.
            const int i = raw->Index() - 1;
            auto& all = bar->m_buttons.m_buttons;
            // A group is an unbroken run of group buttons, walked outwards both ways until another
            // style ends it. In group, group, separator, group, pressing the first releases the
            // second and leaves the fourth.
            for (int j = i - 1; j >= 0 && all[j]->m_style == Button::tbrButtonGroup; --j)
                all[j]->m_action->setChecked(false);
            for (size_t j = i + 1; j < all.size() && all[j]->m_style == Button::tbrButtonGroup; ++j)
                all[j]->m_action->setChecked(false);
        }
        Q_EMIT bar->ButtonClick(raw);
    });
    return raw;
}

Button* ButtonCollection::Item(const QVariant& v) const
{
    return ItemByKeyOrIndex(
        v, Count(), [&](const QString& key) { return ItemWithKey(m_buttons, key); },
        [&](int i) { return m_buttons[size_t(i)].get(); }, m_bar->objectName());
}

void ButtonCollection::Remove(const QVariant& v)
{
    Button* b = Item(v);
    const int i = b->Index() - 1;
    // A deleted QAction takes itself off the toolbar. The button is erased afterwards, because it
    // holds the pointer.
    delete b->m_action;
    m_buttons.erase(m_buttons.begin() + i);
}

void ButtonCollection::Clear()
{
    for (auto& b : m_buttons)
        delete b->m_action;
    m_buttons.clear();
}

Toolbar::Toolbar(QWidget* parent, const QString& name) : QToolBar(parent), m_buttons(this)
{
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
}

void Toolbar::setImageList(ImageList* images)
{
    // Stored before the loop below, as setImage reads the list from the bar.
    m_images = images;
    if (images)
        setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (auto& b : m_buttons.m_buttons)
        if (b->m_image.isValid())
            b->setImage(b->m_image);
}

} // namespace platform::ui
