/*
 * A command bar on Qt widgets: menu bars, toolbars, popups and status bars filled from one set of
 * tools. The bar holds master tools, and inserting one in a band makes a placement with its own
 * QAction or widget. Setters on a master run through apply() and reach its placements, while a
 * setter on a placement changes that copy alone. Clicks, choices and edits start at a placement
 * and leave as signals of the bar that carry the master. Drop-downs are linked by band name, so
 * resolveSubBands() has to run after bands come, go or change type. layoutBands() then stacks the
 * bands at the top and bottom of the host window and reports the client area left between them.
 */
#include "platform/ui/CommandBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/Prompt.h"
#include "platform/ui/WidgetPrompts.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace platform::ui {

// The dynamic property by which an edit box or combo box leads back to its Tool; buildAction()
// sets it and the bar's eventFilter() reads it.
static const char* kToolProperty = "vtsCommandBarTool";

// ---- Tool ----------------------------------------------------------------------

Tool::Tool(CommandBar* bar, int id, const QString& name, Tool* master, Band* band)
    : QObject(band ? static_cast<QObject*>(band) : static_cast<QObject*>(bar)), m_bar(bar),
      m_id(int(int16_t(id))), m_master(master), m_band(band)
{
    // A tool without a master is a master itself. The id is cut to a signed 16-bit number, so
    // 40000 is kept as -25536.
    setObjectName(name);
}

// Deleting a placement only takes it off its master's list; deleting a master deletes its
// placements too.
Tool::~Tool()
{
    // A control the tool carried goes back to the window, which owns it.
    if (m_custom && m_bar && m_custom->parentWidget() != m_bar->host())
        m_custom->setParent(m_bar->host());
    if (m_master) {
        m_master->m_placements.removeOne(this);
    } else {
        // The loop runs over a copy, because each deleted placement removes itself from
        // m_placements.
        const QList<Tool*> placements = m_placements;
        for (Tool* p : placements) {
            // The band must forget the placement before it is deleted, or its list would keep a
            // dangling pointer.
            if (p->m_band)
                p->m_band->m_tools.m_tools.removeOne(p);
            delete p;
        }
    }
}

// Gives a new placement the master's look and state. Identity stays out of it (id, name, master
// and band come from the constructor), and so does the custom control, which cannot stand in two
// places. A new state field has to be added here, or placements start without it.
void Tool::copyStateFrom(const Tool& o)
{
    m_caption = o.m_caption;
    m_tooltip = o.m_tooltip;
    m_category = o.m_category;
    m_subBand = o.m_subBand;
    m_shortcut = o.m_shortcut;
    m_text = o.m_text;
    m_kind = o.m_kind;
    m_width = o.m_width;
    m_checked = o.m_checked;
    m_enabled = o.m_enabled;
    m_visible = o.m_visible;
    m_editable = o.m_editable;
    m_pictures = o.m_pictures;
    m_list = o.m_list;
    m_listIndex = o.m_listIndex;
}

// Every state setter goes through here: f changes this tool, then, on a master, each placement,
// and each one's action is brought up to date after its change. f therefore runs several times and
// must write to the tool it is given, not to this. On a placement it runs once, so the master and
// its other placements keep their state.
template <class F> void Tool::apply(F&& f)
{
    f(this);
    refreshAction();
    if (!m_master) {
        for (Tool* p : m_placements) {
            f(p);
            p->refreshAction();
        }
    }
}

void Tool::setCaption(const QString& c) { apply([&](Tool* t) { t->m_caption = c; }); }
void Tool::setToolTipText(const QString& s) { apply([&](Tool* t) { t->m_tooltip = s; }); }
void Tool::setCategory(const QString& s) { apply([&](Tool* t) { t->m_category = s; }); }
void Tool::setWidth(int w) { apply([&](Tool* t) { t->m_width = w; }); }
void Tool::setChecked(bool b) { apply([&](Tool* t) { t->m_checked = b; }); }
void Tool::setEnabled(bool b) { apply([&](Tool* t) { t->m_enabled = b; }); }
void Tool::setVisible(bool b) { apply([&](Tool* t) { t->m_visible = b; }); }
void Tool::setPicture(int index, const QIcon& icon) { apply([&](Tool* t) { t->m_pictures[index] = icon; }); }
void Tool::setCBEditable(bool b) { apply([&](Tool* t) { t->m_editable = b; }); }

void Tool::setPictureFromList(int index, const ImageList& images, int position)
{
    setPicture(index, images.Item(position).ExtractIcon());
}

// A QAction cannot turn into a widget action, so a placement whose kind changes gets a new action.
// The old one leaves the band's widget before it is deleted, and the new one goes in at the tool's
// index. Masters have no action and just take the kind.
void Tool::setControlType(int kind)
{
    apply([&](Tool* t) {
        const bool rebuild = t->m_action && t->m_kind != kind;
        t->m_kind = kind;
        if (rebuild && t->m_band) {
            t->m_band->removeAction(t);
            delete t->m_action;
            t->m_action = nullptr;
            t->m_widgetAction = nullptr;
            t->buildAction();
            t->m_band->insertAction(int(t->m_band->m_tools.m_tools.indexOf(t)), t);
        }
    });
}

// The name may be that of a band that does not exist yet; the link is made when the band is added.
void Tool::setSubBand(const QString& name)
{
    apply([&](Tool* t) { t->m_subBand = name; });
    m_bar->resolveSubBands();
}

QString Tool::Text() const { return m_text; }

// For a combo box that is not editable the list index follows the text: with the items A, B, C,
// setting B selects index 1. A text that is not in the list leaves the index as it was.
void Tool::setText(const QString& text)
{
    apply([&](Tool* t) {
        t->m_text = text;
        if (t->m_kind == ddTTCombobox && !t->m_editable) {
            const int i = int(t->m_list.indexOf(text));
            if (i >= 0)
                t->m_listIndex = i;
        }
    });
}

// Keys are held by the bar for the master, so a change is registered under Master() even when it
// came through a placement.
void Tool::setShortCut(const QString& text)
{
    apply([&](Tool* t) { t->m_shortcut = text; });
    m_bar->registerShortcut(Master());
}

// On a master the control is remembered, for a later first placement as well. On a placement,
// refreshAction() moves it into the holder widget if the tool is of the form kind.
void Tool::setCustom(QWidget* control)
{
    if (!m_master) {
        m_custom = control;
        // The control can stand in one place only: the first placement.
        if (!m_placements.isEmpty())
            m_placements.first()->setCustom(control);
        return;
    }
    m_custom = control;
    refreshAction();
}

void Tool::CBClear()
{
    apply([&](Tool* t) {
        t->m_list.clear();
        t->m_listIndex = -1;
    });
}

// Each added item refreshes the placements, and refreshAction() refills a combo box whose items
// differ from the list, so a long list costs a refill for every item.
void Tool::CBAddItem(const QString& item) { apply([&](Tool* t) { t->m_list << item; }); }

// An index outside the list, such as -1, is stored as given but leaves the text alone.
void Tool::setCBListIndex(int index)
{
    apply([&](Tool* t) {
        t->m_listIndex = index;
        if (index >= 0 && index < t->m_list.size())
            t->m_text = t->m_list[index];
    });
}

// A master has no widget of its own and answers with that of its first placement, or null before
// it is placed. The result is also null for tools that are neither a combo box nor an edit box.
QWidget* Tool::editWidget() const
{
    if (!m_master)
        return m_placements.isEmpty() ? nullptr : m_placements.first()->editWidget();
    if (m_combo)
        return m_combo;
    return m_edit;
}

// In twips. A width that was set wins; otherwise the widget on screen is measured, for a master
// that of its first placement. With nothing to measure, the unset width is returned.
int Tool::Width() const
{
    if (m_width > 0)
        return m_width;
    const Tool* shown = m_master ? this : (m_placements.isEmpty() ? nullptr : m_placements.first());
    if (shown && shown->m_widgetAction && shown->m_widgetAction->defaultWidget())
        return PixelsToTwips(shown->m_widgetAction->defaultWidget()->width());
    if (shown && shown->m_action && shown->m_band)
        if (QWidget* w = shown->m_band->toolWidget(shown->m_action))
            return PixelsToTwips(w->width());
    return m_width;
}

// Makes the placement's action once its state has been copied. Combo boxes, edit boxes, labels and
// forms get a QWidgetAction whose default widget it owns; all other kinds get a plain QAction.
void Tool::buildAction()
{
    switch (m_kind) {
    case ddTTCombobox: case ddTTEdit: case ddTTLabel: case ddTTForm: {
        m_widgetAction = new QWidgetAction(this);
        m_action = m_widgetAction;
        QWidget* w = nullptr;
        if (m_kind == ddTTCombobox) {
            m_combo = new QComboBox;
            m_combo->setObjectName(Name());
            connect(m_combo, &QComboBox::activated, this, [this](int i) { userSelected(i); });
            // editTextChanged also fires when the program changes the text, so m_updating keeps
            // refreshAction() from being taken for the user. The signals activated and textEdited
            // come from the user alone and need no such guard.
            connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& s) {
                if (!m_updating)
                    userEdited(s);
            });
            // The bar watches the box for keys and focus, which it passes on as KeyDown,
            // ToolGotFocus and ToolLostFocus.
            m_combo->installEventFilter(m_bar);
            m_combo->setProperty(kToolProperty, QVariant::fromValue<QObject*>(this));
            w = m_combo;
        } else if (m_kind == ddTTEdit) {
            m_edit = new QLineEdit;
            m_edit->setObjectName(Name());
            connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& s) { userEdited(s); });
            m_edit->installEventFilter(m_bar);
            m_edit->setProperty(kToolProperty, QVariant::fromValue<QObject*>(this));
            w = m_edit;
        } else if (m_kind == ddTTLabel) {
            m_label = new QLabel;
            m_label->setObjectName(Name());
            w = m_label;
        } else {
            w = new QWidget;
            w->setObjectName(Name());
            auto* l = new QHBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
        }
        m_widgetAction->setDefaultWidget(w);
        break;
    }
    default:
        m_action = new QAction(this);
        connect(m_action, &QAction::triggered, this, [this] { triggered(); });
        if (m_kind == ddTTSeparator)
            m_action->setSeparator(true);
    }
    m_action->setObjectName(Name());
    refreshAction();
    refreshSubMenu();
}

// Brings the action and its widget in line with the stored state; a tool without an action, such
// as a master, has nothing to do. m_updating is set throughout, so signals caused by these changes
// are not reported as the user's.
void Tool::refreshAction()
{
    if (!m_action)
        return;
    m_updating = true;
    m_action->setVisible(m_visible);
    m_action->setEnabled(m_enabled);
    if (m_widgetAction) {
        QWidget* w = m_widgetAction->defaultWidget();
        if (m_width > 0 && w)
            w->setFixedWidth(TwipsToPixels(m_width));
        if (w) {
            w->setEnabled(m_enabled);
            w->setToolTip(m_tooltip);
        }
        if (m_label)
            m_label->setText(m_caption);
        // Equal text is not set again: while the user types, userEdited() leads back here, and
        // setText() would throw the cursor to the end.
        if (m_edit && m_edit->text() != m_text)
            m_edit->setText(m_text);
        if (m_combo) {
            m_combo->setEditable(m_editable);
            QStringList items;
            for (int i = 0; i < m_combo->count(); ++i)
                items << m_combo->itemText(i);
            if (items != m_list) {
                m_combo->clear();
                m_combo->addItems(m_list);
            }
            // The index goes first, since choosing an item of an editable box also writes that
            // item's text into it. The tool's own text then follows and has the last word.
            m_combo->setCurrentIndex(m_listIndex);
            if (m_editable && m_combo->currentText() != m_text)
                m_combo->setEditText(m_text);
        }
        // The parent test keeps the control from being added to the layout again at each refresh.
        if (m_kind == ddTTForm && m_custom && w && m_custom->parentWidget() != w) {
            w->layout()->addWidget(m_custom);
            m_custom->show();
        }
    } else if (m_kind != ddTTSeparator) {
        // Menus show the key beside the caption; the bar's own shortcut does the work,
        // since a second shortcut on the same key would make Qt fire neither.
        const QKeySequence seq(ShortcutTextToQt(m_shortcut));
        if (!seq.isEmpty() && m_band && m_band->m_type == Band::ddBTPopup)
            m_action->setText(m_caption + u'\t' + seq.toString(QKeySequence::NativeText));
        else
            m_action->setText(m_caption);
        m_action->setToolTip(m_tooltip.isEmpty() ? QString() : m_tooltip);
        // A plain button becomes checkable only while it is checked, so it can show a mark without
        // turning into a toggle. setCheckable() has to come before setChecked(), which does not
        // mark an action that is not checkable.
        const bool checkable = m_kind == ddTTCheck || m_checked;
        m_action->setCheckable(checkable);
        m_action->setChecked(m_checked);
        // Picture 0 is the normal one. Picture 1 replaces it while the tool is checked, if there
        // is one.
        QIcon icon = m_pictures.value(0);
        if (m_checked && m_pictures.contains(1))
            icon = m_pictures.value(1);
        m_action->setIcon(icon);
    }
    m_updating = false;
}

// Looks the band up by name and hangs its menu on the action. Only a popup band has a menu, so an
// unknown name or a band of another type takes the menu off. It can be called at any time and as
// often as needed.
void Tool::refreshSubMenu()
{
    if (!m_action || m_widgetAction || m_kind == ddTTSeparator)
        return;
    Band* sub = m_subBand.isEmpty() ? nullptr : m_bar->m_bands.Find(m_subBand);
    QMenu* menu = sub ? sub->m_menu.data() : nullptr;
    if (m_action->menu<QMenu*>() != menu)
        m_action->setMenu(menu);
    if (m_band) {
        if (auto* b = qobject_cast<QToolButton*>(m_band->toolWidget(m_action)))
            // A drop-down button clicks like a button and opens its band from its arrow;
            // any other tool with a band opens the band when pressed.
            b->setPopupMode(m_kind == ddTTDropDown ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
}

// The edit came from one placement, so the text goes through the master to show in the others too.
// The state is stored before the signal, so a handler reads the new text.
void Tool::userEdited(const QString& text)
{
    Tool* master = Master();
    master->apply([&](Tool* t) { t->m_text = text; });
    Q_EMIT m_bar->TextChange(master);
}

// As in userEdited(), index and text are stored in the master and its placements before the signal
// goes out.
void Tool::userSelected(int index)
{
    Tool* master = Master();
    master->apply([&](Tool* t) {
        t->m_listIndex = index;
        t->m_text = t->m_list.value(index);
    });
    Q_EMIT m_bar->ComboSelChange(master);
}

void Tool::triggered()
{
    if (m_updating)
        return;
    // The action's own toggling is undone: the bar's state decides the mark.
    m_updating = true;
    m_action->setChecked(m_checked);
    m_updating = false;
    // The placement's own state decides: a band may enable its copy of a tool that
    // is disabled in the bar.
    if (!m_enabled)
        return;
    // The mark changes before the click is reported, so a handler of ToolClick already sees the
    // new state. It is flipped on the master and thereby set in every placement.
    if (m_kind == ddTTCheck)
        Master()->setChecked(!Master()->Checked());
    m_bar->clicked(this);
}

// ---- Collections ---------------------------------------------------------------

Tool* ToolCollection::Add(int id, const QString& name)
{
    // Without a master and a band this is a master tool: it shows nowhere until a band inserts it.
    // Names are not checked for duplicates, and Find() returns the first match.
    auto* t = new Tool(m_bar, id, name, nullptr, nullptr);
    m_tools << t;
    return t;
}

Tool* ToolCollection::Find(const QString& name) const
{
    for (Tool* t : m_tools)
        if (t->Name() == name)
            return t;
    return nullptr;
}

Tool* ToolCollection::Item(const QString& name) const
{
    // Unlike Find(), which returns null, Item() raises an error for an unknown name, so its
    // callers need no null test.
    if (Tool* t = Find(name))
        return t;
    RaiseControlError(errElementNotFound, QStringLiteral("CommandBar.Tools"));
}

Tool* ToolCollection::Item(int index) const
{
    if (index < 0 || index >= m_tools.size())
        RaiseControlError(errIndexOutOfBounds, QStringLiteral("CommandBar.Tools"));
    return m_tools[index];
}

void ToolCollection::RemoveAll()
{
    // The list is emptied before the tools are deleted, so a lookup made during a destructor
    // cannot meet a tool that is already gone.
    const QList<Tool*> tools = m_tools;
    m_tools.clear();
    qDeleteAll(tools);
}

// Makes a placement of the tool's master, even when given another placement, and copies the
// master's state rather than that placement's. The position is clamped: 99 in a band of three
// tools means 3, the end.
Tool* BandTools::Insert(int position, Tool* tool)
{
    if (!tool)
        RaiseControlError(errElementNotFound, QStringLiteral("Band.Tools"));
    position = std::clamp(position, 0, Count());
    Tool* master = tool->Master();
    CommandBar* bar = m_band->m_bar;
    auto* p = new Tool(bar, master->m_id, master->Name(), master, m_band);
    p->copyStateFrom(*master);
    const bool firstPlacement = master->m_placements.isEmpty();
    // The steps below depend on their order: the placement must be in m_tools and have its action
    // before insertAction(), which looks for the next tool from position + 1.
    master->m_placements << p;
    m_tools.insert(position, p);
    p->buildAction();
    m_band->insertAction(position, p);
    // The custom control goes to the first placement only; later ones get an empty holder.
    if (firstPlacement && master->m_custom)
        p->setCustom(master->m_custom);
    return p;
}

Tool* BandTools::Find(const QString& name) const
{
    for (Tool* t : m_tools)
        if (t->Name() == name)
            return t;
    return nullptr;
}

Tool* BandTools::Item(const QString& name) const
{
    if (Tool* t = Find(name))
        return t;
    RaiseControlError(errElementNotFound, QStringLiteral("Band.Tools"));
}

Tool* BandTools::Item(int index) const
{
    if (index < 0 || index >= m_tools.size())
        RaiseControlError(errIndexOutOfBounds, QStringLiteral("Band.Tools"));
    return m_tools[index];
}

// Takes away this placement alone; the master stays in the bar with its other placements. An index
// out of range raises an error in Item() before anything is changed.
void BandTools::Remove(int index)
{
    Tool* t = Item(index);
    m_tools.removeAt(index);
    delete t;
}

void BandTools::RemoveAll()
{
    const QList<Tool*> tools = m_tools;
    m_tools.clear();
    qDeleteAll(tools);
}

Band* BandCollection::Add(const QString& name)
{
    // The band joins the list before resolveSubBands(), so tools that already named it get their
    // menu now.
    auto* b = new Band(m_bar, m_parent, name);
    m_bands << b;
    b->rebuild();
    m_bar->resolveSubBands();
    return b;
}

// Searches this level first and only then the child bands, level by level below each band, so a
// top band wins over a child of the same name. Item() by name looks at this level only.
Band* BandCollection::Find(const QString& name) const
{
    for (Band* b : m_bands)
        if (b->Name() == name)
            return b;
    for (Band* b : m_bands)
        if (Band* c = b->m_children.Find(name))
            return c;
    return nullptr;
}

Band* BandCollection::Item(const QString& name) const
{
    for (Band* b : m_bands)
        if (b->Name() == name)
            return b;
    RaiseControlError(errElementNotFound, QStringLiteral("CommandBar.Bands"));
}

Band* BandCollection::Item(int index) const
{
    if (index < 0 || index >= m_bands.size())
        RaiseControlError(errIndexOutOfBounds, QStringLiteral("CommandBar.Bands"));
    return m_bands[index];
}

// The links are resolved after the deletion, so tools that opened this band lose their drop-down.
void BandCollection::Remove(const QString& name)
{
    Band* b = Item(name);
    m_bands.removeOne(b);
    delete b;
    m_bar->resolveSubBands();
}

void BandCollection::RemoveAll()
{
    const QList<Band*> bands = m_bands;
    m_bands.clear();
    qDeleteAll(bands);
}

// ---- Band ----------------------------------------------------------------------

Band::Band(CommandBar* bar, Band* parentBand, const QString& name)
    : QObject(parentBand ? static_cast<QObject*>(parentBand) : static_cast<QObject*>(bar)), m_bar(bar),
      m_parentBand(parentBand), m_tools(this), m_children(bar, this)
{
    setObjectName(name);
}

// Child bands go first, since their frames sit in this band's toolbar. The tools follow while the
// widgets that show them still exist. Deleting m_childHolder also deletes the frame it owns, so
// the later delete of m_frame counts on that pointer having turned null.
Band::~Band()
{
    m_children.RemoveAll();
    m_tools.RemoveAll();
    delete m_childHolder;
    delete m_menu;
    delete m_menuBar;
    delete m_frame;
}

void Band::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_menu)
        m_menu->setTitle(caption);
    if (m_toolBar)
        m_toolBar->setWindowTitle(caption);
}

// The order matters: rebuild() makes the widget of the new type, resolveSubBands() links or
// unlinks its menu, and layoutBands() gives it its place.
void Band::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    rebuild();
    m_bar->resolveSubBands();
    m_bar->layoutBands();
}

void Band::setVisible(bool visible)
{
    m_visible = visible;
    m_bar->layoutBands();
}

void Band::setDockingArea(int area)
{
    m_dock = area;
    m_bar->layoutBands();
}

void Band::setCloseButton(bool shown)
{
    m_closable = shown;
    if (m_frame)
        if (auto* b = m_frame->findChild<QToolButton*>(Name() + QStringLiteral("_close")))
            b->setVisible(shown);
}

// The flag shows only in a popup. On other types it is kept, and rebuild() uses it if the band
// becomes a popup later.
void Band::setPalette(bool palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    if (m_menu)
        rebuild();
}

// Settings are stored under their names; of these only DockLine affects the layout and so lays the
// bands out again.
void Band::setAppearance(const QString& setting, const QVariant& value)
{
    m_appearance.insert(setting, value);
    if (setting == QStringLiteral("DockLine"))
        m_bar->layoutBands();
}

QWidget* Band::widget() const
{
    if (m_menu)
        return m_menu;
    if (m_menuBar)
        return m_menuBar;
    return m_toolBar;
}

// What the layout places: for a toolbar the frame, which also holds the wrapped rows and the close
// button, and for the other types the widget itself.
QWidget* Band::container() const { return m_frame ? m_frame.data() : widget(); }

// Replaces the band's widget by one of the current type and puts the same tools into it. Tools and
// their actions live on; only what shows them is made anew.
void Band::rebuild()
{
    // Take the tools' actions out of the old widget; holder widgets survive it.
    if (QWidget* old = widget()) {
        for (Tool* t : m_tools.m_tools) {
            old->removeAction(t->m_action);
            if (t->m_widgetAction && t->m_widgetAction->defaultWidget())
                t->m_widgetAction->defaultWidget()->setParent(nullptr);
        }
    }
    delete m_childHolder;
    m_childHolder = nullptr;
    // None of these members is reset by hand: widget() and the tests below rely on each pointer
    // turning null with its widget. The toolbar and its extra rows go with the frame, their
    // parent.
    delete m_menu;
    delete m_menuBar;
    delete m_frame;
    m_rows.clear();

    if (m_type == ddBTPopup) {
        m_menu = new QMenu(m_bar);
        m_menu->setObjectName(Name());
        m_menu->setTitle(m_caption);
    } else if (m_type == ddBTMenuBar) {
        m_menuBar = new QMenuBar(m_bar);
        m_menuBar->setObjectName(Name());
        m_menuBar->setNativeMenuBar(false);
    } else {
        // A child band's frame starts without a parent, because the QWidgetAction made below takes
        // it over and puts it into the parent band's toolbar.
        QWidget* parent = m_bar;
        if (m_parentBand && m_parentBand->m_toolBar)
            parent = nullptr;
        m_frame = new QWidget(parent);
        m_frame->setObjectName(Name() + QStringLiteral("_frame"));
        auto* l = new QHBoxLayout(m_frame);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        // The toolbar and, when the window is too narrow for it, the rows it wraps into.
        auto* rows = new QVBoxLayout;
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // wrapTo() fetches this layout as item 0 of the frame's layout, so it has to stay the
        // first one added.
        l->addLayout(rows, 1);
        m_toolBar = newRow(Name());
        rows->addWidget(m_toolBar);
        if (!m_parentBand) {
            auto* close = new QToolButton(m_frame);
            close->setObjectName(Name() + QStringLiteral("_close"));
            close->setText(QStringLiteral("\u00d7"));
            close->setAutoRaise(true);
            close->setToolTip(QStringLiteral("Close"));
            close->setVisible(m_closable);
            QObject::connect(close, &QToolButton::clicked, this, [this] {
                setVisible(false);
                m_bar->RecalcLayout();
                Q_EMIT m_bar->BandClose(this);
            });
            l->addWidget(close);
            // The user moves a toolbar between the top and the bottom of the window
            // through its context menu.
        }
        if (m_parentBand && m_parentBand->m_toolBar) {
            m_childHolder = new QWidgetAction(m_parentBand);
            m_childHolder->setDefaultWidget(m_frame);
            m_parentBand->m_toolBar->addAction(m_childHolder);
        }
    }
    // A palette shows its tools as buttons in a grid, so their actions are not added to the menu
    // as well.
    if (m_menu && m_palette) {
        buildPalette();
        return;
    }
    QWidget* w = widget();
    for (Tool* t : m_tools.m_tools)
        w->addAction(t->m_action);
    // A second pass, because the popup mode is set on the tool's button, which exists only after
    // its action is in the toolbar.
    for (Tool* t : m_tools.m_tools)
        t->refreshSubMenu();
}

// Makes the first toolbar of a band and the rows it wraps into, so all of them look alike. Only
// bands without a parent band can be moved by the user.
QToolBar* Band::newRow(const QString& name)
{
    auto* row = new QToolBar(m_frame);
    row->setObjectName(name);
    row->setWindowTitle(m_caption);
    row->setIconSize(QSize(16, 16));
    row->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (!m_parentBand) {
        // The user moves a toolbar between the top and the bottom of the window
        // through its context menu.
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(row, &QWidget::customContextMenuRequested, this, [this] { offerMove(); });
    }
    return row;
}

// Searches the first row and then the wrapped ones, so callers need not know where a tool stands.
// Null for menus and menu bars.
QWidget* Band::toolWidget(QAction* action) const
{
    if (!action)
        return nullptr;
    if (m_toolBar)
        if (QWidget* w = m_toolBar->widgetForAction(action))
            return w;
    for (const QPointer<QToolBar>& row : m_rows)
        if (row)
            if (QWidget* w = row->widgetForAction(action))
                return w;
    return nullptr;
}

// Spreads a toolbar over as many rows as the width in pixels requires. It starts over from a
// single row each time, so a wider window joins the rows again.
void Band::wrapTo(int width)
{
    // A band with child bands is not wrapped: their holders are in the toolbar but not in m_tools,
    // from which the order is rebuilt.
    if (!m_toolBar || !m_frame || !m_children.m_bands.isEmpty())
        return;
    if (m_rows.isEmpty() && m_toolBar->sizeHint().width() <= width)
        return;
    // Every tool back on the first row, in the band's order.
    QList<QAction*> order;
    for (Tool* t : m_tools.m_tools)
        if (t->m_action)
            order << t->m_action;
    for (const QPointer<QToolBar>& row : std::as_const(m_rows))
        if (row)
            for (QAction* a : row->actions())
                row->removeAction(a);
    const QList<QAction*> present = m_toolBar->actions();
    // Goes from the end to the front, so the tool that follows is already in place to insert
    // before. With the order A B C D and A B on the first row, D is appended and then C goes
    // before D.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        if (present.contains(order[i]))
            continue;
        QAction* before = nullptr;
        for (qsizetype j = i + 1; j < order.size() && !before; ++j)
            if (m_toolBar->actions().contains(order[j]))
                before = order[j];
        m_toolBar->insertAction(before, order[i]);
    }
    // Then the tail of each row that does not fit moves to the next row.
    auto* rows = static_cast<QVBoxLayout*>(m_frame->layout()->itemAt(0)->layout());
    QToolBar* row = m_toolBar;
    int used = 0;
    while (row) {
        QList<QAction*> moving;
        QList<QAction*> kept = row->actions();
        auto shownCount = [](const QList<QAction*>& list) {
            return std::count_if(list.begin(), list.end(), [](QAction* a) { return a->isVisible() && !a->isSeparator(); });
        };
        // At least one visible tool that is no separator stays on each row, however narrow the
        // window, so the rows come to an end. With a width of 100 and three tools of 60, margins
        // aside, C and B leave the first row, C leaves the second, and each ends up on its own
        // row.
        while (row->sizeHint().width() > width && shownCount(kept) > 1) {
            QAction* last = kept.takeLast();
            row->removeAction(last);
            moving.prepend(last);
        }
        // A row does not start with a separator.
        while (!moving.isEmpty() && moving.first()->isSeparator()) {
            row->addAction(moving.takeFirst());
        }
        if (moving.isEmpty())
            break;
        // Rows from an earlier wrap are used again; a new one is made only when they run out.
        if (used == m_rows.size()) {
            m_rows << newRow(Name() + QStringLiteral("_row%1").arg(used + 1));
            rows->addWidget(m_rows.last());
        }
        row = m_rows[used++];
        row->addActions(moving);
    }
    // Rows no longer needed go.
    while (m_rows.size() > used)
        delete m_rows.takeLast().data();
    // Moving an action to another toolbar gives it a new button, which needs its popup mode set
    // again.
    for (Tool* t : m_tools.m_tools)
        t->refreshSubMenu();
}

void Band::buildPalette()
{
    // A palette: the tools as a grid of buttons in the popup, each running its tool.
    m_menu->clear();
    auto* holder = new QWidgetAction(m_menu);
    auto* grid = new QWidget;
    grid->setObjectName(Name() + QStringLiteral("_palette"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    int i = 0;
    for (Tool* t : m_tools.m_tools) {
        // Tools with widgets and separators take no cell. i counts only the buttons made, so the
        // grid has no gaps, and the button with i equal to kPaletteColumns starts the second row.
        if (!t->m_action || t->m_widgetAction || t->m_kind == Tool::ddTTSeparator)
            continue;
        auto* button = new QToolButton(grid);
        button->setObjectName(t->Name());
        button->setDefaultAction(t->m_action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(t->m_pictures.contains(0) ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        // A button inside a widget action does not close the menu by itself as a menu item would.
        QObject::connect(button, &QToolButton::clicked, m_menu, &QMenu::close);
        layout->addWidget(button, i / kPaletteColumns, i % kPaletteColumns);
        ++i;
    }
    holder->setDefaultWidget(grid);
    m_menu->addAction(holder);
}

void Band::Refresh()
{
    if (QWidget* w = container())
        w->update();
}

void Band::offerMove()
{
    QMenu menu;
    menu.setObjectName(Name() + QStringLiteral("_dock"));
    QAction* top = menu.addAction(QStringLiteral("Dock at &Top"));
    top->setObjectName(QStringLiteral("dockTop"));
    top->setEnabled(m_dock != ddDATop);
    QAction* bottom = menu.addAction(QStringLiteral("Dock at &Bottom"));
    bottom->setObjectName(QStringLiteral("dockBottom"));
    bottom->setEnabled(m_dock != ddDABottom);
    QAction* close = menu.addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setEnabled(m_closable);
    // The ui:: is needed, since a plain PopupMenu here would mean the member function of Band.
    QAction* chosen = ui::PopupMenu(&menu, m_bar);
    if (chosen == top || chosen == bottom) {
        setDockingArea(chosen == top ? ddDATop : ddDABottom);
        m_bar->RecalcLayout();
        Q_EMIT m_bar->BandMove(this);
    } else if (chosen == close) {
        setVisible(false);
        m_bar->RecalcLayout();
        Q_EMIT m_bar->BandClose(this);
    }
}

// Expects the tool to be in m_tools at this position already. It goes before the next tool that
// has an action, or at the end if there is none.
void Band::insertAction(int position, Tool* tool)
{
    QWidget* w = widget();
    if (!w || !tool->m_action)
        return;
    if (m_menu && m_palette) {
        buildPalette();
        return;
    }
    QAction* before = nullptr;
    for (int i = position + 1; i < m_tools.m_tools.size() && !before; ++i)
        before = m_tools.m_tools[i]->m_action;
    w->insertAction(before, tool->m_action);
    tool->refreshSubMenu();
}

void Band::removeAction(Tool* tool)
{
    if (QWidget* w = widget(); w && tool->m_action)
        w->removeAction(tool->m_action);
}

// Describes the band's tools as plain data for the prompt, drop-downs nested under "items". Bands
// refer to each other by name and can form a circle, so the depth limit is what ends the
// recursion.
static QVariantList menuItems(const BandTools& tools, CommandBar* bar, int depth)
{
    QVariantList items;
    for (int i = 0; i < tools.Count(); ++i) {
        Tool* t = tools.Item(i);
        QVariantMap m;
        m[QStringLiteral("name")] = t->Name();
        m[QStringLiteral("caption")] = t->Caption();
        m[QStringLiteral("enabled")] = t->Enabled();
        m[QStringLiteral("visible")] = t->Visible();
        m[QStringLiteral("checked")] = t->Checked();
        m[QStringLiteral("separator")] = t->ControlType() == Tool::ddTTSeparator;
        if (!t->SubBand().isEmpty() && depth < 8)
            if (Band* sub = bar->Bands().Find(t->SubBand()))
                m[QStringLiteral("items")] = menuItems(sub->Tools(), bar, depth + 1);
        items << m;
    }
    return items;
}

// The placement of that name in a band or its drop-downs.
static Tool* findInMenu(Band* band, const QString& name, CommandBar* bar, int depth)
{
    // The band's own tools come before those of its drop-downs. The limit of 8 matches
    // menuItems(), so a name listed there can be found here at the same depth.
    if (Tool* t = band->Tools().Find(name))
        return t;
    if (depth >= 8)
        return nullptr;
    for (int i = 0; i < band->Tools().Count(); ++i) {
        Tool* t = band->Tools().Item(i);
        if (!t->SubBand().isEmpty())
            if (Band* sub = bar->Bands().Find(t->SubBand()))
                if (Tool* found = findInMenu(sub, name, bar, depth + 1))
                    return found;
    }
    return nullptr;
}

// Hands the popup to the prompt service, both as data and as the real menu. A reply marked as
// handled, or one without text, needs nothing more; otherwise its text names the tool to click.
void Band::PopupMenu()
{
    PromptRequest r;
    r.kind = PromptRequest::PopupMenu;
    r.text = Name();
    r.owner = m_bar;
    r.options[QStringLiteral("items")] = menuItems(m_tools, m_bar, 0);
    if (m_menu)
        r.options[QStringLiteral("menu")] = QVariant::fromValue<QObject*>(m_menu.data());
    const PromptReply reply = Prompts().ask(r);
    if (reply.extra.value(QStringLiteral("handled")).toBool() || reply.text.isEmpty())
        return;
    Tool* t = findInMenu(this, reply.text, m_bar, 0);
    // A tool picked by name does not pass through its QAction, so the placement's state is tested
    // here.
    if (t && t->Enabled() && t->Visible())
        m_bar->clicked(t);
}

// ---- CommandBar ----------------------------------------------------------------

CommandBar::CommandBar(QWidget* host, const QString& name)
    : QWidget(host), m_host(host), m_bands(this, nullptr), m_tools(this)
{
    setObjectName(name);
    m_topLayout = new QVBoxLayout(this);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(0);
    // The bottom strip is a child of the host, not of the bar, because the bar covers only the
    // strip at the top.
    m_bottom = new QWidget(host);
    m_bottom->setObjectName(name + QStringLiteral("_bottom"));
    m_bottomLayout = new QVBoxLayout(m_bottom);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(0);
    // Lets the bar lay itself out again when the host is resized or shown.
    if (host)
        host->installEventFilter(this);
    layoutBands();
}

CommandBar::~CommandBar()
{
    if (m_host)
        m_host->removeEventFilter(this);
    // This cannot be left to QObject, which deletes children only after the bar's own members are
    // gone: the destructors of bands and tools still use the bar and each other's lists.
    m_bands.RemoveAll();
    m_tools.RemoveAll();
}

// The keys go with the tools, since m_shortcutTools points to masters that no longer exist. The
// layout then gives the freed room back to the client area.
void CommandBar::ClearAll()
{
    m_bands.RemoveAll();
    m_tools.RemoveAll();
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
    m_shortcutTools.clear();
    layoutBands();
}

void CommandBar::RecalcLayout()
{
    resolveSubBands();
    layoutBands();
}

void CommandBar::Refresh()
{
    RecalcLayout();
    update();
    m_bottom->update();
}

// Visits each band before its children. f must not add or remove bands, as the lists are being
// walked.
void CommandBar::forEachBand(const std::function<void(Band*)>& f) const
{
    std::function<void(const BandCollection&)> walk = [&](const BandCollection& c) {
        for (Band* b : c.m_bands) {
            f(b);
            walk(b->m_children);
        }
    };
    walk(m_bands);
}

void CommandBar::resolveSubBands()
{
    forEachBand([](Band* b) {
        for (Tool* t : b->m_tools.m_tools)
            t->refreshSubMenu();
    });
}

// Deletes the layout items and the inner rows but not the widgets in them, which the bands own and
// which are placed again right after.
static void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

// Builds both strips anew from the state of the bands, sizes them and emits Resize if the client
// area changed. Menu bars come first, then the other bands in the order of the collection.
void CommandBar::layoutBands()
{
    clearLayout(m_topLayout);
    clearLayout(m_bottomLayout);
    const int available = m_host ? m_host->width() : width();
    // Toolbars stand side by side and wrap to a new row when the window is too narrow
    // or a band asks for a dock line of its own.
    struct Flow {
        QVBoxLayout* target;
        QHBoxLayout* row = nullptr;
        int used = 0;
        int line = -1;
        // Starts a new row if there is none, if the widget does not fit or if it asks for another
        // dock line. With a width of 500, a band of 300 leaves used at 302, so one of 200 needs
        // 502 and wraps, while one of 198 stays. A first widget wider than the window still gets
        // its row, as used is 0 then.
        void add(QWidget* w, int dockLine, int width)
        {
            const int need = w->sizeHint().width();
            if (!row || (used > 0 && used + need > width) || (dockLine >= 0 && dockLine != line)) {
                if (row)
                    row->addStretch(1);
                row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(2);
                target->addLayout(row);
                used = 0;
            }
            line = dockLine;
            row->addWidget(w);
            used += need + 2;
        }
        void finish()
        {
            if (row)
                row->addStretch(1);
        }
    };
    Flow top{m_topLayout}, bottom{m_bottomLayout};
    for (Band* b : m_bands.m_bands) {
        if (b->m_type == Band::ddBTMenuBar && b->container()) {
            b->container()->setVisible(b->m_visible);
            m_topLayout->addWidget(b->container());
        }
    }
    for (Band* b : m_bands.m_bands) {
        QWidget* w = b->container();
        if (!w || b->m_type == Band::ddBTPopup || b->m_type == Band::ddBTMenuBar)
            continue;
        // Status bars stand at the bottom whatever docking area they were given.
        const bool atBottom = b->m_dock == Band::ddDABottom || b->m_type == Band::ddBTStatusBar;
        QWidget* parent = atBottom ? m_bottom : static_cast<QWidget*>(this);
        // setParent() hides a widget, so the visibility is set after it.
        if (w->parentWidget() != parent)
            w->setParent(parent);
        w->setVisible(b->m_visible);
        // Child bands show inside their parent's toolbar only.
        for (Band* c : b->m_children.m_bands) {
            // Both the holder action and the frame follow the child's visibility. A child without
            // a holder has no toolbar to stand in and is hidden.
            if (c->m_childHolder) {
                c->m_childHolder->setVisible(c->m_visible);
                c->m_frame->setVisible(c->m_visible);
            } else if (c->m_frame)
                c->m_frame->hide();
        }
        if (!b->m_visible)
            continue;
        // wrapTo() measures the toolbar alone, so the close button beside it in the frame is taken
        // off the width first.
        int closeWidth = 0;
        if (b->m_frame)
            if (auto* close = b->m_frame->findChild<QToolButton*>(b->Name() + QStringLiteral("_close")); close && b->m_closable)
                closeWidth = close->sizeHint().width();
        b->wrapTo(available - closeWidth);
        // -1 means no line of its own: the band joins the current row if it fits.
        const int dockLine = b->m_appearance.value(QStringLiteral("DockLine"), -1).toInt();
        (atBottom ? bottom : top).add(w, dockLine, available);
    }
    top.finish();
    bottom.finish();

    const int w = m_host ? m_host->width() : width();
    const int h = m_host ? m_host->height() : height();
    // The layouts keep their size hints, so these are dropped before the heights are read.
    m_topLayout->invalidate();
    m_bottomLayout->invalidate();
    const int topH = m_topLayout->sizeHint().height();
    const int bottomH = m_bottomLayout->sizeHint().height();
    setGeometry(0, 0, w, topH);
    m_bottom->setGeometry(0, h - bottomH, w, bottomH);
    m_topLayout->activate();
    m_bottomLayout->activate();
    raise();
    m_bottom->raise();
    // The height stops at 0: a host 100 high with strips of 80 and 40 leaves 0, not -20.
    const QRect client(0, topH, w, std::max(0, h - topH - bottomH));
    if (client != m_lastClient) {
        // Stored before the signal, so a handler that causes another layout of the same size does
        // not set off Resize again.
        m_lastClient = client;
        Q_EMIT Resize(ClientAreaLeft(), ClientAreaTop(), ClientAreaWidth(), ClientAreaHeight());
    }
}

// In pixels, while the ClientArea functions give the same rectangle in twips.
QRect CommandBar::clientRect() const { return m_lastClient; }
int CommandBar::ClientAreaLeft() const { return PixelsToTwips(m_lastClient.left()); }
int CommandBar::ClientAreaTop() const { return PixelsToTwips(m_lastClient.top()); }
int CommandBar::ClientAreaWidth() const { return PixelsToTwips(m_lastClient.width()); }
int CommandBar::ClientAreaHeight() const { return PixelsToTwips(m_lastClient.height()); }
int CommandBar::Width() const { return PixelsToTwips(m_host ? m_host->width() : width()); }
// The height of the bar's own strip at the top, whereas Width() is that of the host.
int CommandBar::Height() const { return PixelsToTwips(height()); }

// Keeps one QShortcut for each key and a separate map from key to master, so a key can pass to
// another tool without a new QShortcut.
void CommandBar::registerShortcut(Tool* master)
{
    // A tool that changed its key gives up the old one.
    for (auto it = m_shortcutTools.begin(); it != m_shortcutTools.end(); ++it)
        if (it.value() == master && it.key() != ShortcutTextToQt(master->ShortCut()))
            it.value() = nullptr;
    // An empty or unreadable key ends here, after the old key was given up, which is how a tool
    // loses its shortcut.
    const QString key = ShortcutTextToQt(master->ShortCut());
    const QKeySequence seq(key);
    if (key.isEmpty() || seq.isEmpty())
        return;
    if (!m_shortcuts.contains(key)) {
        QWidget* parent = m_host ? m_host : this;
        auto* sc = new QShortcut(seq, parent);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, this, [this, key] { shortcutFired(key); });
        m_shortcuts.insert(key, sc);
    }
    // The first tool to claim a key keeps it until it changes its own key; a later one with the
    // same key does not replace it.
    if (!m_shortcutTools.value(key))
        m_shortcutTools.insert(key, master);
}

// Alt+F4 closes the window whichever tool holds the key. For other keys the master's enabled state
// decides, not that of a placement as in a click.
void CommandBar::shortcutFired(const QString& key)
{
    if (QKeySequence(key) == QKeySequence(Qt::ALT | Qt::Key_F4)) {
        (m_host ? m_host->window() : window())->close();
        return;
    }
    Tool* t = m_shortcutTools.value(key);
    if (!t || !t->Enabled() || t->ControlType() == Tool::ddTTSeparator)
        return;
    Q_EMIT ToolClick(t);
}

void CommandBar::clicked(Tool* placement) { Q_EMIT ToolClick(placement->Master()); }

bool CommandBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A band's height settles only once its tools are polished and laid out, often
    // after the first layout: follow it, so no band is drawn clipped.
    if (event->type() == QEvent::LayoutRequest && m_topLayout->sizeHint().height() != height())
        layoutBands();
    return handled;
}

// Host events only set off a layout and are always passed on. Events of edit boxes and combo boxes
// become signals with the master tool, and of these only a cancelled key is held back.
bool CommandBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            layoutBands();
        return false;
    }
    auto* tool = qobject_cast<Tool*>(watched->property(kToolProperty).value<QObject*>());
    if (!tool)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Cleared before the signal and read right after it, so a handler can cancel the key only
        // while KeyDown is being emitted, which a queued connection would miss.
        m_keyCancelled = false;
        const VBKeyArgs k = VBKey(ke);
        Q_EMIT KeyDown(tool->Master(), k.keyCode, k.shift);
        return m_keyCancelled;
    }
    case QEvent::FocusIn: Q_EMIT ToolGotFocus(tool->Master()); break;
    case QEvent::FocusOut: Q_EMIT ToolLostFocus(tool->Master()); break;
    default: break;
    }
    return false;
}

} // namespace platform::ui
