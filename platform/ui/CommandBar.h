#pragma once
// The command bar: menus, toolbars, popup menus and status bands of a window,
// built in code from tools and bands (it takes the place of the windows' menu and
// toolbar control).
//
// A tool is created once in the bar's tool collection (the master) and placed into
// bands; each placement is a tool of its own that follows its master. A state set
// on the master (bar.Tools().Item(name)) holds in every band; a state set on a
// placement (band->Tools().Item(name)) holds in that band only. Every click reaches
// the bar's ToolClick signal with the master tool, whose name selects the command.
// Shortcuts are registered once per bar on its window, so they fire whether the
// band that shows the tool is visible or not. Conventions: see Controls.h.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <functional>

class QAction;
class QShortcut;
class QWidgetAction;
class QHBoxLayout;
class QVBoxLayout;

namespace platform::ui {

class CommandBar;
class Band;
class ImageList;

class Tool : public QObject {
    Q_OBJECT
public:
    enum Kind { ddTTButton = 0, ddTTDropDown = 1, ddTTCombobox = 2, ddTTEdit = 3, ddTTLabel = 4, ddTTSeparator = 5,
                ddTTForm = 6, ddTTCheck = 7 };

    int ToolID() const { return m_id; }
    QString Name() const { return objectName(); }
    bool IsMaster() const { return m_master == nullptr; }
    Tool* Master() { return m_master ? m_master : this; }
    Band* ParentBand() const { return m_band; }   // nullptr for the master
    CommandBar* Bar() const { return m_bar; }

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString ToolTipText() const { return m_tooltip; }
    void setToolTipText(const QString& text);
    QString Category() const { return m_category; }
    void setCategory(const QString& category);
    int ControlType() const { return m_kind; }
    void setControlType(int kind);
    // The band this tool opens as its menu; may name a band made later.
    QString SubBand() const { return m_subBand; }
    void setSubBand(const QString& bandName);
    // Twips; a tool without a width set reports the width it is shown with.
    int Width() const;
    void setWidth(int twips);
    QString Text() const;
    void setText(const QString& text);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // One key combination in the bar's text form: "Control+P", "Shift+F5", "Alt+F4".
    QString ShortCut() const { return m_shortcut; }
    void setShortCut(const QString& text);
    // Pictures: index 0 normal, 1 shown while checked.
    QIcon Picture(int index) const { return m_pictures.value(index); }
    void setPicture(int index, const QIcon& icon);
    // The picture at a 1-based position of an image list.
    void setPictureFromList(int index, const ImageList& images, int position);
    // The control a holder tool carries; it stands in the first placement.
    QWidget* Custom() const { return m_custom; }
    void setCustom(QWidget* control);
    bool CBEditable() const { return m_editable; }
    void setCBEditable(bool editable);

    // The list of a combo tool.
    void CBClear();
    void CBAddItem(const QString& item);
    int CBListCount() const { return int(m_list.size()); }
    QString CBList(int index) const { return m_list.value(index); }
    int CBListIndex() const { return m_listIndex; }
    void setCBListIndex(int index);

    QAction* action() const { return m_action; }   // placements only
    // The line edit or combo of a placement; for the bar's tool, of its first placement.
    QWidget* editWidget() const;

    // Made by the collections only.
    Tool(CommandBar* bar, int id, const QString& name, Tool* master, Band* band);
    ~Tool() override;

private:
    friend class CommandBar;
    friend class Band;
    friend class BandTools;
    void copyStateFrom(const Tool& other);
    template <class F> void apply(F&& f);   // to this and, on a master, to every placement
    void buildAction();
    void refreshAction();
    void refreshSubMenu();
    void userEdited(const QString& text);
    void userSelected(int index);
    void triggered();

    CommandBar* m_bar;
    int m_id;
    Tool* m_master;
    Band* m_band;
    QList<Tool*> m_placements;
    QString m_caption, m_tooltip, m_category, m_subBand, m_shortcut, m_text;
    int m_kind = ddTTButton;
    int m_width = 0;
    bool m_checked = false, m_enabled = true, m_visible = true, m_editable = false;
    QHash<int, QIcon> m_pictures;
    QPointer<QWidget> m_custom;
    QStringList m_list;
    int m_listIndex = -1;
    QAction* m_action = nullptr;
    QWidgetAction* m_widgetAction = nullptr;
    QPointer<QComboBox> m_combo;
    QPointer<QLineEdit> m_edit;
    QPointer<QLabel> m_label;
    bool m_updating = false;
};

// The bar's tool collection.
class ToolCollection {
public:
    explicit ToolCollection(CommandBar* bar) : m_bar(bar) {}
    Tool* Add(int id, const QString& name);
    int Count() const { return int(m_tools.size()); }
    // The first tool of that name; raises 35601 when there is none.
    Tool* Item(const QString& name) const;
    Tool* Item(int index) const;            // 0-based
    Tool* Find(const QString& name) const;  // nullptr when missing
    void RemoveAll();

private:
    friend class CommandBar;
    CommandBar* m_bar;
    QList<Tool*> m_tools;
};

// A band's own tool list.
class BandTools {
public:
    explicit BandTools(Band* band) : m_band(band) {}
    int Count() const { return int(m_tools.size()); }
    // Places the bar's tool at a 0-based position (Count() appends); returns the placement.
    Tool* Insert(int position, Tool* tool);
    Tool* Add(Tool* tool) { return Insert(Count(), tool); }
    Tool* Item(const QString& name) const;  // first of the name; raises 35601
    Tool* Item(int index) const;            // 0-based
    Tool* Find(const QString& name) const;
    void Remove(int index);
    void RemoveAll();

private:
    friend class Band;
    friend class Tool;
    friend class CommandBar;
    Band* m_band;
    QList<Tool*> m_tools;
};

class BandCollection {
public:
    BandCollection(CommandBar* bar, Band* parent) : m_bar(bar), m_parent(parent) {}
    Band* Add(const QString& name);
    int Count() const { return int(m_bands.size()); }
    Band* Item(const QString& name) const;  // raises 35601
    Band* Item(int index) const;
    Band* Find(const QString& name) const;  // searches child bands too
    void Remove(const QString& name);
    void RemoveAll();

private:
    friend class CommandBar;
    friend class Band;
    CommandBar* m_bar;
    Band* m_parent;
    QList<Band*> m_bands;
};

class Band : public QObject {
    Q_OBJECT
public:
    enum Type { ddBTNormal = 0, ddBTMenuBar = 1, ddBTPopup = 2, ddBTStatusBar = 3 };
    enum DockingArea { ddDATop = 0, ddDABottom = 1, ddDALeft = 2, ddDARight = 3, ddDAFloat = 4 };

    QString Name() const { return objectName(); }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int BandType() const { return m_type; }
    void setType(int type);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int DockingArea() const { return m_dock; }
    void setDockingArea(int area);
    // A toolbar's own close button (its context menu also docks it at the top or the
    // bottom, raising BandMove).
    bool CloseButton() const { return m_closable; }
    void setCloseButton(bool shown);
    // A popup drawn as a palette of swatches (tools of category "Color").
    bool Palette() const { return m_palette; }
    void setPalette(bool palette);

    // Further appearance settings (grab handles, wrapping, dock line ...) are kept;
    // "DockLine" (0, 1, ...) puts toolbars of different lines on rows of their own.
    QVariant Appearance(const QString& setting) const { return m_appearance.value(setting); }
    void setAppearance(const QString& setting, const QVariant& value);

    BandTools& Tools() { return m_tools; }
    BandCollection& ChildBands() { return m_children; }
    Band* ParentBand() const { return m_parentBand; }
    CommandBar* Bar() const { return m_bar; }

    // Shows the band as a popup menu at the mouse pointer, through the prompt
    // service; the chosen tool arrives at the bar's ToolClick.
    void PopupMenu();
    // Repaints the band.
    void Refresh();

    QMenu* menu() const { return m_menu; }
    QWidget* widget() const;   // the tool bar, menu bar or menu that shows the band

    // Made by the collections only.
    Band(CommandBar* bar, Band* parentBand, const QString& name);
    ~Band() override;

private:
    friend class CommandBar;
    friend class BandTools;
    friend class BandCollection;
    friend class Tool;
    void rebuild();
    void offerMove();
    void buildPalette();
    static constexpr int kPaletteColumns = 8;
    void insertAction(int position, Tool* tool);
    void removeAction(Tool* tool);
    QWidget* container() const;
    // A toolbar wider than the width wraps its tools into rows below it.
    void wrapTo(int width);
    QToolBar* newRow(const QString& name);
    QWidget* toolWidget(QAction* action) const;   // the button or control showing the action

    CommandBar* m_bar;
    Band* m_parentBand;
    QString m_caption;
    int m_type = ddBTNormal;
    int m_dock = ddDATop;
    bool m_visible = true;
    bool m_closable = true;
    bool m_palette = false;
    QVariantMap m_appearance;
    BandTools m_tools;
    BandCollection m_children;
    QPointer<QMenu> m_menu;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QToolBar> m_toolBar;
    QList<QPointer<QToolBar>> m_rows;   // the rows a wrapped toolbar continues on
    QPointer<QWidget> m_frame;   // a toolbar with its close button
    QWidgetAction* m_childHolder = nullptr;   // a child band inside its parent's toolbar
};

class CommandBar : public QWidget {
    Q_OBJECT
public:
    // The bar docks its bands at the top and bottom of its parent window.
    explicit CommandBar(QWidget* host, const QString& name = QString());
    ~CommandBar() override;

    BandCollection& Bands() { return m_bands; }
    ToolCollection& Tools() { return m_tools; }
    // Bands and tools removed, shortcuts released.
    void ClearAll();
    void RecalcLayout();
    // Lays the bands out again and repaints them.
    void Refresh();

    // The part of the window the docked bands leave free, in twips.
    int ClientAreaLeft() const;
    int ClientAreaTop() const;
    int ClientAreaWidth() const;
    int ClientAreaHeight() const;
    QRect clientRect() const;   // pixels
    int Width() const;          // twips
    int Height() const;         // twips, the top bands

    // From a KeyDown handler: the key goes no further.
    void CancelKey() { m_keyCancelled = true; }
    QWidget* host() const { return m_host; }

Q_SIGNALS:
    void ToolClick(platform::ui::Tool* tool);
    void ComboSelChange(platform::ui::Tool* tool);
    void TextChange(platform::ui::Tool* tool);
    void KeyDown(platform::ui::Tool* tool, int keyCode, int shift);
    void ToolGotFocus(platform::ui::Tool* tool);
    void ToolLostFocus(platform::ui::Tool* tool);
    void Resize(int left, int top, int width, int height);
    void BandClose(platform::ui::Band* band);
    void BandMove(platform::ui::Band* band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class Tool;
    friend class Band;
    friend class BandCollection;
    friend class BandTools;
    friend class ToolCollection;
    void registerShortcut(Tool* master);
    void shortcutFired(const QString& key);
    void resolveSubBands();
    void layoutBands();
    void clicked(Tool* placement);
    void forEachBand(const std::function<void(Band*)>& f) const;

    QWidget* m_host;
    QWidget* m_bottom;
    QVBoxLayout* m_topLayout;
    QVBoxLayout* m_bottomLayout;
    BandCollection m_bands;
    ToolCollection m_tools;
    QHash<QString, QShortcut*> m_shortcuts;    // Qt key text -> its one shortcut
    QHash<QString, QPointer<Tool>> m_shortcutTools;
    QRect m_lastClient;
    bool m_keyCancelled = false;
};

} // namespace platform::ui
