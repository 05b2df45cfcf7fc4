#pragma once
// Veltora's main window: the command bar (menus, toolbars, status band), the
// navigation control with the administration panels, the command dispatch and the
// switching of the right-hand panel. Closing it is the program's shutdown.
#include <QPointer>
#include "MainMenu/TreeRules.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QProgressBar;
class VTSVL_TREEVIEW;

namespace platform::ui {
class CommandBar;
class CommonDialog;
class Tool;
class TreeView;
class Node;
class VBTimer;
} // namespace platform::ui

class frmTreeview : public QWidget {
    Q_OBJECT
public:
    explicit frmTreeview(QWidget* parent = nullptr);
    ~frmTreeview() override;

    // The open main window, nullptr when there is none.
    static frmTreeview* current();

    platform::ui::TreeView* tvwDB() const;
    Q_INVOKABLE void AdviseULDTool() {}
    // Second stage of opening, called by the login once the window is shown.
    Q_INVOKABLE void loadData();
    // The scores export of the selected test or survey; another node is refused with
    // a warning. The export window itself is not part of the program yet.
    Q_INVOKABLE void ExpScores();
    // Places the editor window over this one (maximised when this one is) and hides
    // this one; the editor shows it again when it closes.
    void setfrmVLInitialState(QWidget& frmVL);
    Q_INVOKABLE void showRightPanel(const QString& tag);
    Q_INVOKABLE void UpdateMediaCount();
    Q_INVOKABLE void startPercent();
    Q_INVOKABLE void showPercent(float percent);
    Q_INVOKABLE void showStatus(const QString& text, int16_t icon);
    Q_INVOKABLE void endPercent();
    Q_INVOKABLE void enableDelete(bool enabled);
    Q_INVOKABLE void enableRefresh(bool enabled);
    Q_INVOKABLE void enablePrintPreview(bool enabled);
    Q_INVOKABLE void updateNewImage(int32_t mediaId, const QString& description, int16_t mediaType);

    // The panel shown last and its instance name (empty until a panel was switched to).
    QPointer<QObject> sLastRightPanel;
    QString lastPanelName() const { return m_lastPanelName; }
    int searchStart() const { return m_searchStart; }
    int helpContextID() const { return m_helpContextID; }
    // The shown panel's own topic (the test panel's per tab).
    void setHelpContextID(int id) { m_helpContextID = id; }

    // The shutdown, in this order: logout entry, lock dropped, every window closed
    // (the login included), the program's VLD*.TMP files deleted. Logoff runs it and
    // then shows a fresh login; the login's keep-alive calls shutdown() itself before
    // it starts the new session, passing itself as the window to leave open. Both do
    // nothing when the shutdown already ran.
    void shutdown(QWidget* leaveOpen = nullptr);
    void Logoff();

    // Commands whose windows are not part of the program yet stay disabled whatever
    // enables them; the code that brings such a window makes its commands available.
    // A command that works on some nodes only is available on the nodes of those tags.
    void setToolAvailable(const QString& toolName, bool available);
    bool toolAvailable(const QString& toolName) const;
    // The commands unavailable at least on some nodes.
    QStringList unavailableTools() const;

    // The command handler: every tool click arrives here with the bar's tool.
    void ActiveBar21_ToolClick(platform::ui::Tool* tool);

    // The tree's pop-up menu for a node: its items' states set through the availability
    // rule, then the menu opened.
    void showTreeMenu(const QString& band, const QList<TreeRules::MenuItem>& items);

    void setGridTools(bool groupEnabled);
    void setFolderTools(bool newEnabled, bool underEnabled, const QString& word, const QString& nodeText);
    void syncBandViews(const QString& bandName = QString());
    void findNextNode();

    // How programs and web pages are started; tests replace them. A program start
    // gets the full path of the program file and its argument list.
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;
    using UrlOpener = std::function<bool(const QString& url)>;
    static ProgramStarter& programStarter();
    static UrlOpener& urlOpener();
    // The program file <myPath>/<name without ".exe">, found without regard to case.
    static QString programPath(const QString& designName);

    // Runs the window's load steps in order. Error 3024 skips its step; any other
    // error, of whatever kind, is shown as "Unexpected Error: ..." and ends the
    // program (queued on the application). False when the program is to end.
    static bool RunLoadSteps(const std::vector<std::function<void()>>& steps);

    // Where panels are looked up by instance name: the navigation control's GetControl
    // unless set (tests put their own panels here).
    std::function<QObject*(const QString& name)> panelFinder;

    // Controls.
    platform::ui::CommandBar* ActiveBar21 = nullptr;
    VTSVL_TREEVIEW* uctreeview = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    platform::ui::CommonDialog* CommonDialog1 = nullptr;
    QLineEdit* Text1 = nullptr;
    platform::ui::VBTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBars();
    // The commands of the panels and windows the program has; the others stay unavailable.
    void applyPanelAvailability();
    // New subject, media folder or user folder for the selected node: beside it, or under it.
    void newFolderCommand(bool under);
    void Form_Load();
    void prepareTreeAndMenus();
    void Timer1_Timer();
    void runCommand(const QString& name);
    void setToolEnabled(const QString& name, bool enabled);
    void setBandToolTip(const QString& band, const QString& tool, const QString& tip);
    platform::ui::Node* selectedNode() const;
    QString selectedTag() const;
    // "Print Test" and "Print Survey": the selected test in the Format Output window.
    void printSelectedTest();
    void newTestWizard();
    QObject* panel(const QString& name) const;
    void doTools(bool compact);
    void toggleDisabledUsers();
    // The find-user dialog over this window; its choice is selected in the tree.
    void findUser();
    void goHome();
    void searchKeyDown(platform::ui::Tool* tool, int keyCode, int shift);
    void openWebPage(const QString& settingName, const QString& builtIn);

    QString m_lastPanelName;
    int m_searchStart = 1;
    int m_helpContextID = 0;
    bool m_shutDown = false;
    QSet<QString> m_unavailable;
    QHash<QString, QSet<QString>> m_onlyOnTags;
};
