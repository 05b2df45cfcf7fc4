#pragma once
// VLReports' main window: the bar, the report tree, the information pane and the
// details grid, the command dispatcher, node selection and the tool states.
#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform::ui {
class CommandBar;
class CommonDialog;
class DTPicker;
class FlexGrid;
class ImageList;
class Node;
class RichTextBox;
class Tool;
class TreeView;
class VBTimer;
}

namespace vlreports {

class clsVLReports;

class frmVLReports : public QWidget {
    Q_OBJECT
public:
    explicit frmVLReports(QWidget* parent = nullptr);
    ~frmVLReports() override;

    // The window's load: bar, tree, pane and the user's saved checks.
    void Form_Load();

    platform::ui::CommandBar* acbVlReports() const { return m_bar; }
    platform::ui::TreeView* tvwVLReports() const { return m_tree; }
    platform::ui::FlexGrid* fgdVlReports() const { return m_grid; }
    platform::ui::RichTextBox* rtbInfo() const { return m_info; }
    platform::ui::ImageList* imlIcons() const { return m_images; }
    platform::ui::DTPicker* dtpFromDate() const { return m_from; }
    platform::ui::DTPicker* dtpToDate() const { return m_to; }
    QWidget* pcbResize() const { return m_splitter; }
    clsVLReports& report();

    // The dispatcher: every tool click arrives here by its name.
    void acbVlReports_ToolClick(platform::ui::Tool* tool);
    void runTool(const QString& name);

    void tvwVlReports_NodeClick(platform::ui::Node* node);
    void tvwVlReports_Expand(platform::ui::Node* node);
    void ensureUserFolder(int32_t type, int32_t folder);
    // The Find User dialog's choice: the user's folders loaded, its node selected and
    // chosen; false when the tree does not show that user.
    bool selectFoundUser(int32_t userId);
    int32_t FindReplaceRTB(platform::ui::RichTextBox& box, const QString& find, const QString& replacement);
    void GetRowsColor(platform::ui::FlexGrid& grid);

    // Grid interaction in the list view: find ("mniFind" new, "mniFindNext" on) and the click.
    void findInGrid(bool newSearch);
    void fgdVlReports_Click();

    // The date-range list's choice ("cboDate") applied to the pickers, then the
    // selected node reloaded; a picker edited by hand turns the list to "Other".
    void applyDateRange(platform::ui::DTPicker& from, platform::ui::DTPicker& to, platform::ui::Tool& tool);
    void dtpDate_Change();
    void stepCalendarMonth(int16_t delta);
    void selectCalendarCell();
    // The grid's mouse: the calendar's selection, hover box and day; the list's popup.
    void fgdVlReports_MouseDown(int button, int shift, float x, float y);
    void fgdVlReports_MouseMove(int button, int shift, float x, float y);
    void fgdVlReports_MouseUp(int button, int shift, float x, float y);
    void fgdVlReports_DblClick();
    platform::ui::RichTextBox* rtbGetText() const { return m_getText; }
    int16_t lastHoverDay() const { return m_lastHoverDay; }
    // How often the hover box was filled (the reuse of one day's box is visible here).
    int hoverFills() const { return m_hoverFills; }
    void setCalendarMode(bool rangeToAll, bool reselect);
    void drawCalendarMonth(int32_t daySerial);
    void resizeCalendarCells();
    void clearGrid();
    void layoutPanes();
    // Splitter drag: the pointer at x twips from the splitter's left edge.
    void dragSplitter(int xTwips);

    int16_t viewMode() const { return m_viewMode; }
    // The enabled state the rules gave a tool; a command not built yet stays
    // disabled in the bar whatever it is.
    bool toolEnabledState(const QString& name) const;
    QStringList unavailableTools() const;
    void setToolAvailable(const QString& name, bool available);
    // The saved checks (the value written at unload).
    QString savedSettingsText() const;

    // The help calls and the dialogs (tests replace them).
    std::function<void(const QString& topic)> showHelpTopic;
    std::function<void()> showHelpContents;
    std::function<void()> showFindUser;
    std::function<void()> showReportProperties;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadInfoText(const QString& file);
    void fillReportTree();
    bool removePlaceholder(const QString& key);
    void setToolEnabled(const QString& name, bool enabled);
    void setToolVisible(const QString& name, bool visible);
    void setToolChecked(const QString& name, bool checked);
    bool toolChecked(const QString& name) const;
    void resetToolStates();
    void gridToolStates();
    void reportToolStates(const QString& effective, bool item);
    void clickRule(const QString& name);
    void selectReportNode(const QString& key);
    void saveSettings();
    void loadSavedSettings();
    QString appendCheckedTool(const QString& list, const QString& name) const;
    bool applySavedTool(const QString& list, const QString& name);
    void tmrResize_Timer();
    void resetHoverBox();
    void guarded(const std::function<void()>& f);

    platform::ui::CommandBar* m_bar;
    platform::ui::TreeView* m_tree;
    QWidget* m_splitter;
    platform::ui::FlexGrid* m_grid;
    platform::ui::RichTextBox* m_info;
    platform::ui::RichTextBox* m_getText;
    platform::ui::CommonDialog* m_dialog;
    platform::ui::VBTimer* m_resizeTimer;
    platform::ui::ImageList* m_images;
    platform::ui::DTPicker* m_from;
    platform::ui::DTPicker* m_to;
    std::unique_ptr<clsVLReports> m_report;

    QString m_taker, m_class, m_takers, m_classes;
    int16_t m_viewMode = 0;
    int32_t m_lastFoundRow = 0, m_lastFoundCol = 0;
    bool m_sortDescending = false, m_findInProgress = false;
    int32_t m_findRow = 0, m_findCol = 0, m_selectionAnchorRow = 0;
    int16_t m_lastHoverDay = -1;
    int m_hoverFills = 0;
    int m_splitterLeft = 3000;   // twips
    bool m_quietExpand = false;
    bool m_loaded = false;
    QHash<QString, bool> m_wantEnabled;
    QSet<QString> m_unavailable;
};

} // namespace vlreports
