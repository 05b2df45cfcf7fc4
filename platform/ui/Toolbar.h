/*
 * Declares a toolbar whose buttons are light objects wrapped around QActions. The collection
 * inside the bar owns the buttons, and each button points back to its bar and its action. The
 * button constructor is private, so new ones come from the collection's Add. Positions given to
 * callers count from 1, and items can be asked for by key or by index.
 */
#pragma once
// The common-controls toolbar: keyed buttons with captions, tooltips and images of
// an image list; every click arrives at ButtonClick. Conventions: see Controls.h.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

#include <QPointer>
#include <QToolBar>
#include <QVariant>
#include <memory>
#include <vector>

class QAction;

namespace platform::ui {

class Toolbar;

class Button {
public:
    enum Style { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4 };
    QString Key() const { return m_key; }
    QString Caption() const;
    void setCaption(const QString& c);
    QString ToolTipText() const;
    void setToolTipText(const QString& t);
    bool Enabled() const;
    void setEnabled(bool e);
    bool Visible() const;
    void setVisible(bool v);
    // Pressed state of a check button (tbrPressed = 1, tbrUnpressed = 0).
    int Value() const;
    void setValue(int v);
    int ButtonStyle() const { return m_style; }
    QVariant Image() const { return m_image; }
    void setImage(const QVariant& image);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& t) { m_tag = t; }
    int Index() const;
    QAction* action() const { return m_action; }

private:
    friend class ButtonCollection;
    friend class Toolbar;
    Button(Toolbar* bar, QAction* action) : m_bar(bar), m_action(action) {}
    Toolbar* m_bar;
    // Not owned by the button: the action is a child of the toolbar, and the collection deletes it
    // when the button is removed.
    QAction* m_action;
    QString m_key;
    int m_style = tbrDefault;
    // The state the caller asked for, held apart from the action because Qt reports a hidden
    // action as disabled.
    bool m_enabled = true;
    QVariant m_image, m_tag;
};

class ButtonCollection {
public:
    explicit ButtonCollection(Toolbar* bar) : m_bar(bar) {}
    Button* Add(int index = 0, const QString& key = QString(), const QString& caption = QString(), int style = 0,
                const QVariant& image = QVariant());
    int Count() const { return int(m_buttons.size()); }
    Button* Item(const QVariant& keyOrIndex) const;
    void Remove(const QVariant& keyOrIndex);
    void Clear();

private:
    friend class Toolbar;
    friend class Button;
    Toolbar* m_bar;
    // Owning pointers keep a Button at a fixed address when the vector moves its entries; the
    // click handler set up in Add relies on that.
    std::vector<std::unique_ptr<Button>> m_buttons;
};

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr, const QString& name = QString());
    ButtonCollection& Buttons() { return m_buttons; }
    ImageList* ImageListOf() const { return m_images; }
    void setImageList(ImageList* images);

Q_SIGNALS:
    void ButtonClick(platform::ui::Button* button);

private:
    friend class ButtonCollection;
    friend class Button;
    ButtonCollection m_buttons;
    // Turns null by itself when the image list is destroyed, so a test for null is enough before
    // use.
    QPointer<ImageList> m_images;
};

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Button*)
