#pragma once
// The question editor's window: the command bar with its menus, toolbars, popup
// menus and status band, the editor control below the bands, the splitter between
// the question box and the area below, and the commands the window handles itself
// (opening, new items, printing, export, programs, help, recent tests, activation,
// Try The Test). Every other command goes to the control by tool name. The window
// answers the editor's seams and is the progress display of long operations.
//
// The main window opens it through frmVL::editTest / editBankSubject / newItem /
// openRecentTest; closing it gives the main window its place back.
#include "MainMenu/VTSVL_VLModel.h"
#include "common/ProgressSink.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class VTSVL_VL;
class frmTreeview;
class frmMedia;

namespace platform::ui {
class CommandBar;
class CommonDialog;
class Tool;
class cSplitDDC;
class DdeLabel;
} // namespace platform::ui

class frmVL : public QWidget, public EditorSeams, public ProgressSink {
    Q_OBJECT
public:
    explicit frmVL(QWidget* parent = nullptr);
    ~frmVL() override;

    // The open editor window, nullptr when there is none (one per program).
    static frmVL* current();
    // The editor window, loaded when there is none.
    static frmVL& load();

    // ---- entry points of the main window (its tree, menus and recent tests)
    // Edits a stored test or survey; false (and the window closed) when it cannot be loaded.
    static bool editTest(int32_t testId, int32_t classId);
    // Edits a question-bank subject, showing question jumpTo when it is above 0.
    static bool editBankSubject(int32_t subjectId, int jumpTo = 0);
    // A new test (0), survey (1) or question bank (3), with the notice box.
    static bool newItem(int32_t kind);
    // Recent test n (1 to 5) of the main window's File menu.
    static bool openRecentTest(int n);
    // Makes this window the one the navigation tree opens tests and subjects in.
    static void registerWithTree();

    // ---- public members of the window
    void TestProperties(int16_t tabId);
    void enableTool(const QString& name, bool enabled);
    void showTool(const QString& name, bool visible);
    void startPercent() override;
    void showPercent(float percent) override;
    void endPercent() override;
    bool bRefreshTree = false;
    int32_t previousActiveBarHeight = 0;

    // Commands whose target is not in the program stay disabled whatever enables them.
    void setToolAvailable(const QString& name, bool available);
    bool toolAvailable(const QString& name) const { return !m_unavailable.contains(name); }
    QStringList unavailableTools() const;

    // The tool click: the window's own commands, the colours, the rest to the control.
    void ActiveBar21_ToolClick(platform::ui::Tool* tool);
    // The colour of a palette tool (0x00BBGGRR, -1 automatic) and the palette's tools.
    static qint32 paletteColour(const QString& tool);
    static QStringList paletteTools();
    // True when a click on the tool reaches a command of the window or the control.
    bool handlesTool(const QString& name) const;
    // Band toggling; an empty name only brings the View check marks up to date.
    void toggleBand(const QString& bandName);
    // The closing sequence; false when the close was cancelled (the window stays).
    bool closeSequence();
    void Form_Resize();
    // The splitter's top in twips, inside the window.
    int splitterTop() const;
    void setSplitterTop(int twips);
    void splitterDropped();   // mouse up after a drag: the drop rules

    // ---- the editor's seams
    void toolChanged(const QString& name) override;
    void layoutBars() override;
    void setCaption(const QString& text) override;
    void setHelpContextID(int id) override;
    void chooseDialog(const QString& action) override;
    bool mediaChooserOpen() const override;
    void closeMediaChooser() override;
    void mediaLoadData(int32_t mediaId, bool pointAndClick, const QString& options) override;
    void refreshMRUMenu() override;
    void setBandEnabled(const QString& band, bool on) override;
    void uncheckBand(const QString& band) override;
    void requestFocus(const QString& control) override;
    void popupBand(const QString& band) override;
    ProgressSink* progress() override { return this; }

    // Replacements of the editor's dialogs (tests): the choose dialog by Action.
    struct Dialogs {
        std::function<void(frmVL&, const QString& action)> choose;
    };
    static Dialogs& dialogs();
    // How the window shows its modal windows (notice box, preview, about); tests replace it.
    static std::function<void(QWidget&)>& modalShow();
    // Try The Test: how long one wait for the peer lasts (ms).
    static int& ddeTimeoutMs();

    // Controls.
    platform::ui::CommandBar* ActiveBar21 = nullptr;
    VTSVL_VL* VTSVL_VL1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* picVSplit = nullptr;
    platform::ui::CommonDialog* CommonDialog1 = nullptr;
    platform::ui::DdeLabel* Label1 = nullptr;
    platform::ui::DdeLabel* Label2 = nullptr;

    int helpContext() const { return helpContextID; }
    // The bar's tool of that name (nullptr when missing).
    platform::ui::Tool* barTool(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBars();
    void Form_Load();
    void openItem();
    void newItemOfKind(int32_t kind);
    void showWarningBox();
    bool saveBeforePrint();
    // The question with "Save Now?" after the reason; true when it was saved.
    bool askToSave(const QString& why);
    void printOut(int mode);
    void printQuestionsAndKey();
    void exportTestFile();
    void startProgram(const QString& settingName);
    void startEquationEditor();
    void openWebPage(const QString& page);
    void toggleActivation();
    void recentTest(int n);
    void runTryTest();
    void helpTopic();
    void applyQuestionBoxHeight();
    void placeSplitterAtLoad();
    void connectDialogs();
    void buildCommands();
    void placeInMainWindow();
    void applyTargetAvailability();
    void rescoreTest();
    void importMedia();

    std::unique_ptr<platform::ui::cSplitDDC> m_split;
    QPointer<frmMedia> m_media;
    QHash<QString, std::function<void()>> m_commands;   // the window's own, by exact name
    QSet<QString> m_unavailable;
    QHash<QString, EditorSeams::Tool> m_applied;
    bool m_closing = false;
    bool m_closed = false;
    bool m_placed = false;
};

// The notice box shown when a new item is started.
class frmWarning : public QWidget {
    Q_OBJECT
public:
    frmWarning(const QString& kindWord, const QString& classWord, QWidget* parent = nullptr);
    // False when the user switched the box off (it closes itself on loading).
    bool shouldShow() const { return m_show; }
    static QString settingApp();

private:
    bool m_show = true;
};
