/*
 * Runs the main report window: a report tree on the left, and a grid or an information text on the
 * right, under a command bar. A tool click goes by name to runTool, which selects a tree node,
 * changes a setting or starts output; selecting a node loads the grid and works out anew which
 * tools are on. m_viewMode is 0 for the list and 1 for the month calendar, and the grid handlers
 * branch on it. Form_Load must follow construction, because it creates the tools and nodes that
 * other methods look up by name.
 */
#include "VLReports/ui/frmVLReports.h"
#include "VLReports/ui/VLReportsProgram.h"
#include "VLReports/modDateRange.h"
#include "VLReports/modMain.h"
#include "VLReports/modReportKeys.h"
#include "VLReports/ui/clsVLReports.h"
#include "VLReports/modGridSelection.h"
#include "VLReports/ui/modActiveBar.h"
#include "VLReports/ui/modGridExportWindow.h"
#include "VLReports/ui/modGridInteraction.h"
#include "VLReports/ui/modReportOutput.h"
#include "common/HTMLHelp.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/ui/frmFind.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <cmath>

using platform::ui::Node;
using platform::ui::PixelsToTwips;
using platform::ui::Tool;
using platform::ui::TwipsToPixels;

namespace vlreports {

namespace {

// The splitter keeps this distance from both ends of the bar, in layoutPanes as well as in
// dragSplitter.
constexpr int kMinPane = 1000;       // twips
constexpr int kMargin = 90;
constexpr int kSplitterWidth = 45;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xDDDDDD;
constexpr uint32_t kWeekend = 0xEFEFEF;   // RGB(239, 239, 239)
// Colours are in VB order, blue-green-red, so this is full blue with lighter green and red: a pale
// blue.
constexpr uint32_t kToday = 0xFFC0C0;
// The high bit marks a system colour index instead of a blue-green-red value.
constexpr uint32_t kButtonFace = 0x8000000F;

// Commands whose routines are not built yet: disabled in the bar whatever the
// rules say, their state kept for when they come (none now).
const QStringList kNotYetAvailable;

// The full set of setting tools that resetToolStates hides; reportToolStates then shows the ones
// that fit the report. A setting left out here would stay visible after moving to another report.
const QStringList& settingsItems()
{
    static const QStringList items = {
        QStringLiteral("mniSettingsAllQ"), QStringLiteral("mniSettingsPercentAll"), QStringLiteral("mniSettingsMissedQ"),
        QStringLiteral("mniSettingsQRefQref"), QStringLiteral("mniSettingsQFeedback"), QStringLiteral("mniSettingsOtherClass"),
        QStringLiteral("mniSettingsShowAnswers"), QStringLiteral("mniSettingsSimpleTest"), QStringLiteral("mniSettingsQREFGS"),
        QStringLiteral("mniSettingsAllT"), QStringLiteral("mniTestKey_T"), QStringLiteral("mniTestKey_TK"), QStringLiteral("mniTestKey_TK_T"),
        QStringLiteral("mniStudiGuideT"), QStringLiteral("mniStudiGuideTK"), QStringLiteral("mniStudiGuideSG"), QStringLiteral("mniStudiGuideSGTK")};
    return items;
}

// The order in which savedSettingsText writes the checked names. Loading searches for each name in
// the text, so the order does not matter there, but a setting missing from this list is not saved.
const QStringList& savedOrder()
{
    static const QStringList order = {
        QStringLiteral("mniSettingsOtherClass"), QStringLiteral("mniStudiGuideT"), QStringLiteral("mniStudiGuideTK"),
        QStringLiteral("mniStudiGuideSG"), QStringLiteral("mniStudiGuideSGTK"), QStringLiteral("mniSettingsAllQ"),
        QStringLiteral("mniSettingsMissedQ"), QStringLiteral("mniSettingsQREFGS"), QStringLiteral("mniSettingsQRefQref"),
        QStringLiteral("mniSettingsPercentAll"), QStringLiteral("mniSettingsAllT"), QStringLiteral("mniTestKey_T"),
        QStringLiteral("mniTestKey_TK"), QStringLiteral("mniTestKey_TK_T"), QStringLiteral("mniSettingsQFeedback"),
        QStringLiteral("mniSettingsSimpleTest"), QStringLiteral("mniSettingsShowAnswers")};
    return order;
}

// The position in the list plus one is the StudyGuideType: mniStudiGuideSG is at index 2 and gives
// 3, the same value loadSavedSettings uses as its default. Reordering the names changes the
// numbers the report gets.
const QStringList kStudyGuides = {QStringLiteral("mniStudiGuideT"), QStringLiteral("mniStudiGuideTK"), QStringLiteral("mniStudiGuideSG"),
                                  QStringLiteral("mniStudiGuideSGTK")};
// Position plus one is the TestKeyType, so the values run from 1 to 3.
const QStringList kTestKeys = {QStringLiteral("mniTestKey_T"), QStringLiteral("mniTestKey_TK"), QStringLiteral("mniTestKey_TK_T")};

// The splitter bar: a drag with the left button moves it.
class SplitterBar : public QWidget {
public:
    SplitterBar(frmVLReports* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("pcbResize"));
        setCursor(Qt::SplitHCursor);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // The x position is relative to the bar itself, so what goes to dragSplitter is an offset
        // from the bar's present left edge. Once the bar has moved under the pointer, the next
        // offset is measured from its new place.
        if (e->buttons() & Qt::LeftButton)
            m_owner->dragSplitter(PixelsToTwips(int(e->position().x())));
    }

private:
    frmVLReports* m_owner;
};

} // namespace

// Creates the controls and connects their signals. The bar has no report tools and the tree no
// nodes until Form_Load, so methods that look up a tool or node by name must wait for it.
frmVLReports::frmVLReports(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVLReports"));
    setWindowTitle(QStringLiteral("Veltora Reports"));
    resize(1100, 720);
    m_images = new platform::ui::ImageList(this, QStringLiteral("imlIcons"));
    fillReportImages(*m_images);
    m_bar = new platform::ui::CommandBar(this, QStringLiteral("acbVlReports"));
    m_tree = new platform::ui::TreeView(this, QStringLiteral("tvwVLReports"));
    m_tree->setHideSelection(false);
    m_tree->setLabelEdit(platform::ui::TreeView::tvwManual);
    m_splitter = new SplitterBar(this, this);
    m_grid = new platform::ui::FlexGrid(this, QStringLiteral("fgdVlReports"));
    m_info = new platform::ui::RichTextBox(this);
    m_info->setObjectName(QStringLiteral("rtbInfo"));
    m_info->setReadOnly(true);
    // Lets eventFilter see the pane's focus events and pass the focus on.
    m_info->installEventFilter(this);
    m_getText = new platform::ui::RichTextBox(this);
    m_getText->setObjectName(QStringLiteral("rtbGetText"));
    m_getText->setReadOnly(true);   // the day's details are for reading
    m_getText->hide();
    m_dialog = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));
    m_resizeTimer = new platform::ui::VBTimer(this, QStringLiteral("tmrResize"), 100, false);
    m_from = new platform::ui::DTPicker(this, QStringLiteral("dtpFromDate"));
    m_to = new platform::ui::DTPicker(this, QStringLiteral("dtpToDate"));

    // These actions are assignable function members that runTool calls, so what a command opens
    // can be replaced without touching the dispatcher.
    showHelpTopic = [](const QString& topic) { modHHSubclass::ShowHelpTopic(topic); };
    showHelpContents = [] { modHHSubclass::ShowHelpContents(); };
    showFindUser = [this] {
        // Takers only: the users of the types above 2.
        frmFind dlg(this, Session().vldb()->Database(), 2, false, [this](int32_t id) { return selectFoundUser(id); });
        dlg.exec();
    };

    connect(m_bar, &platform::ui::CommandBar::ToolClick, this, &frmVLReports::acbVlReports_ToolClick);
    connect(m_bar, &platform::ui::CommandBar::Resize, this, [this] { layoutPanes(); });
    connect(m_tree, &platform::ui::TreeView::NodeClick, this, [this](Node* n) { guarded([&] { tvwVlReports_NodeClick(n); }); });
    // An expansion made by the code under m_quietExpand is ignored. Without that test,
    // tvwVlReports_NodeClick would load the grid once itself and again when it opens the node.
    connect(m_tree, &platform::ui::TreeView::Expand, this, [this](Node* n) {
        if (!m_quietExpand)
            guarded([&] { tvwVlReports_Expand(n); });
    });
    connect(m_resizeTimer, &platform::ui::VBTimer::Timer, this, &frmVLReports::tmrResize_Timer);
    // The calendar's hover box follows the pointer without a button held.
    m_grid->viewport()->setMouseTracking(true);
    connect(m_grid, &platform::ui::FlexGrid::Click, this, &frmVLReports::fgdVlReports_Click);
    connect(m_grid, &platform::ui::FlexGrid::DblClick, this, [this] { guarded([&] { fgdVlReports_DblClick(); }); });
    connect(m_grid, &platform::ui::FlexGrid::MouseDown, this, [this](int button, int shift, float x, float y) {
        guarded([&] { fgdVlReports_MouseDown(button, shift, x, y); });
    });
    connect(m_grid, &platform::ui::FlexGrid::MouseMove, this, [this](int button, int shift, float x, float y) {
        guarded([&] { fgdVlReports_MouseMove(button, shift, x, y); });
    });
    connect(m_grid, &platform::ui::FlexGrid::MouseUp, this, [this](int button, int shift, float x, float y) {
        guarded([&] { fgdVlReports_MouseUp(button, shift, x, y); });
    });
    // GetRowsColor paints just the visible rows, so rows scrolled into view need painting now.
    // During a search this is held back, because painting moves the grid's current cell;
    // findInGrid repaints once at its end.
    connect(m_grid, &platform::ui::FlexGrid::Scroll, this, [this] {
        if (!m_findInProgress)
            GetRowsColor(*m_grid);
    });
    connect(m_bar, &platform::ui::CommandBar::ComboSelChange, this, [this](Tool* tool) {
        // The date-range list is the bar's only combo tool.
        if (tool)
            guarded([&] { applyDateRange(*m_from, *m_to, *tool); });
    });
    connect(m_from, &platform::ui::DTPicker::Change, this, &frmVLReports::dtpDate_Change);
    connect(m_to, &platform::ui::DTPicker::Change, this, &frmVLReports::dtpDate_Change);
    connect(m_bar, &platform::ui::CommandBar::KeyDown, this, [this](Tool* tool, int keyCode, int) {
        // Enter in the find box finds the next match.
        if (tool && tool->Name() == QLatin1String("mniEditText") && keyCode == 13)
            findInGrid(false);
    });
    for (const QString& name : kNotYetAvailable)
        m_unavailable.insert(name);
}

frmVLReports::~frmVLReports() = default;

// Creates the report object on first use and hands out the same one afterwards, so dates, types
// and the export file name set on it persist between commands.
clsVLReports& frmVLReports::report()
{
    if (!m_report)
        m_report = std::make_unique<clsVLReports>();
    return *m_report;
}

// Wraps the work of signal handlers, since Qt does not support exceptions that escape from a slot.
// Exceptions of types other than vb::VLError and std::exception still pass through.
void frmVLReports::guarded(const std::function<void()>& f)
{
    // An error that reaches a handler gets the common report; the program goes on.
    try {
        f();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
}

// The order matters: the wording for classes and takers is read before loadInfoText inserts it,
// the bar's tools are made before fillReportTree takes its captions from them, and the saved
// settings come late because they check tools by name.
void frmVLReports::Form_Load()
{
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select sclassname, stakername,sclassesname, stakersname from admin"), 1, 1, 1);
    // Without a row, the singular words get defaults and the plural ones stay empty, so [Classes]
    // and [Takers] in the information text are replaced by nothing.
    if (rs->RecordCount() < 1) {
        m_taker = QStringLiteral("Taker");
        m_class = QStringLiteral("Class");
        m_takers.clear();
        m_classes.clear();
    } else {
        m_taker = rs->value(QStringLiteral("stakername")).toString();
        m_class = rs->value(QStringLiteral("sclassname")).toString();
        m_takers = rs->value(QStringLiteral("stakersname")).toString();
        m_classes = rs->value(QStringLiteral("sclassesname")).toString();
    }
    rs->Close();
    m_viewMode = 0;
    const QDate today = vb::Today();
    // The starting range covers the whole of today, from 00:00:00 to 23:59:59.
    m_from->setValue(QDateTime(today, QTime(0, 0, 0)));
    m_to->setValue(QDateTime(today, QTime(23, 59, 59)));
    m_lastFoundRow = m_lastFoundCol = 0;
    m_sortDescending = m_findInProgress = false;

    m_bar->ClearAll();
    // The wished states belong to the tools just cleared; kept, they would make toolEnabledState
    // answer for the old bar.
    m_wantEnabled.clear();
    initReportMenus(*m_bar, *m_images);
    // The two date pickers are created by the form but shown inside the bar, so initReportMenus
    // must have made these tools first.
    m_bar->Tools().Item(QStringLiteral("objDateFrom"))->setCustom(m_from);
    m_bar->Tools().Item(QStringLiteral("objDateTo"))->setCustom(m_to);
    for (const QString& name : m_unavailable)
        if (Tool* t = m_bar->Tools().Find(name))
            t->setEnabled(false);
    m_wantEnabled.insert(QStringLiteral("mniSettings"), false);
    setToolEnabled(QStringLiteral("mniPrint"), false);
    setToolEnabled(QStringLiteral("mniPreview"), false);
    setToolEnabled(QStringLiteral("mniExport"), false);
    report().calendarMarker = m_images->Item(13).Picture;
    loadInfoText(QStringLiteral("rtf\\reports.rtf"));
    fillReportTree();
    m_bar->RecalcLayout();
    // Lets pending events from the bar's new layout run before layoutPanes reads the client area.
    QCoreApplication::processEvents();
    layoutPanes();
    m_info->setVisible(true);
    m_grid->setVisible(false);
    clearGrid();
    loadSavedSettings();
    // From here on closeEvent may save. A window closed before this point would otherwise store
    // settings that had not been loaded.
    m_loaded = true;
}

// ---- tool states ------------------------------------------------------------------

bool frmVLReports::toolEnabledState(const QString& name) const
{
    // Answers with the state last asked for through setToolEnabled, not the one the bar shows: a
    // tool in m_unavailable is greyed even when its wish is true.
    auto it = m_wantEnabled.find(name);
    if (it != m_wantEnabled.end())
        return it.value();
    Tool* t = m_bar->Tools().Find(name);
    // With no recorded wish, an unavailable tool counts as enabled, because its greyed look comes
    // from being unavailable. A name without a tool gives false.
    return t && (m_unavailable.contains(name) ? true : t->Enabled());
}

QStringList frmVLReports::unavailableTools() const
{
    QStringList names(m_unavailable.begin(), m_unavailable.end());
    // Sorted so that the result does not depend on the container's own order.
    names.sort();
    return names;
}

// Changes availability and leaves the recorded wish alone. A tool whose wish is false stays
// disabled when it becomes available; one whose wish is true lights up again.
void frmVLReports::setToolAvailable(const QString& name, bool available)
{
    if (available)
        m_unavailable.remove(name);
    else
        m_unavailable.insert(name);
    if (Tool* t = m_bar->Tools().Find(name))
        t->setEnabled(available && toolEnabledState(name));
}

// The wish is recorded as given, and the bar gets it combined with availability. Going to the tool
// directly would skip both, and toolEnabledState would then report an old wish.
void frmVLReports::setToolEnabled(const QString& name, bool enabled)
{
    m_wantEnabled.insert(name, enabled);
    m_bar->Tools().Item(name)->setEnabled(enabled && !m_unavailable.contains(name));
}

void frmVLReports::setToolVisible(const QString& name, bool visible) { m_bar->Tools().Item(name)->setVisible(visible); }
void frmVLReports::setToolChecked(const QString& name, bool checked) { m_bar->Tools().Item(name)->setChecked(checked); }
bool frmVLReports::toolChecked(const QString& name) const { return m_bar->Tools().Item(name)->Checked(); }

// The baseline for each node selection: output, search and settings tools off, all setting items
// hidden. gridToolStates and reportToolStates build on it, so it has to run before them.
void frmVLReports::resetToolStates()
{
    for (const char* n : {"mniFind", "mniFindNext", "mniEditText", "mniEditSelAll", "mniRefresh", "mniPrint", "mniPreview", "mniExport",
                          "mniExportGrid", "mniSettings"})
        setToolEnabled(QString::fromLatin1(n), false);
    for (const QString& item : settingsItems())
        setToolVisible(item, false);
}

// Turns on the tools that fit any filled grid. It runs before reportToolStates, which switches
// mniEditSelAll off again for some reports.
void frmVLReports::gridToolStates()
{
    for (const char* n : {"mniFind", "mniFindNext", "mniEditText", "mniEditSelAll", "mniRefresh"})
        setToolEnabled(QString::fromLatin1(n), true);
}

// r is the effective report key, and item tells whether the node stands for one entry below a
// report. The chain of cases sets what belongs to the report itself, and the part after it adds
// output tools for entries. Group nodes and the information node return at once and keep the
// baseline.
void frmVLReports::reportToolStates(const QString& r, bool item)
{
    // Shows items and hides none, relying on resetToolStates having hidden them all.
    auto show = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            setToolVisible(QString::fromLatin1(n), true);
    };
    auto enable = [&](const char* n, bool on) { setToolEnabled(QString::fromLatin1(n), on); };
    if (isOneOf(r, {"ROOT", "INFO", "mnuReports", "mnuAnalysis", "mnuMisc"}))
        return;
    if (r == QLatin1String("mniUsers")) {
        if (item) {
            enable("mniSettings", true);
            show({"mniSettingsShowAnswers"});
        }
    } else if (r == QLatin1String("mniScores")) {
        for (const char* n : {"mniPrint", "mniPreview", "mniExport", "mniExportGrid"})
            enable(n, true);
    } else if (r == QLatin1String("mniUsersSubject")) {
        enable("mniEditSelAll", false);
    } else if (r == QLatin1String("mniTestScores")) {
        if (item) {
            enable("mniSettings", true);
            show({"mniSettingsOtherClass"});
        }
    } else if (isOneOf(r, {"mniTestActivity", "mniCustomStateCode"})) {
        enable("mniSettings", true);
        show({"mniSettingsAllT"});
        enable("mniEditSelAll", false);
    } else if (r == QLatin1String("mniUserActivity")) {
        enable("mniEditSelAll", true);
    } else if (isOneOf(r, {"mniQuestion", "mniSubject", "mniPValue", "mniSurvery"})) {
        enable("mniEditSelAll", false);
    } else if (r == QLatin1String("mniAnswer")) {
        enable("mniSettings", true);
        show({"mniSettingsOtherClass"});
        enable("mniEditSelAll", false);
    } else if (r == QLatin1String("mniQuestionReference")) {
        enable("mniSettings", true);
        show({"mniSettingsAllQ", "mniSettingsMissedQ", "mniSettingsQRefQref", "mniSettingsQREFGS", "mniSettingsPercentAll"});
        // Follows the coupling in clickRule: the percent setting can be used just while
        // mniSettingsQREFGS is checked.
        enable("mniSettingsPercentAll", toolChecked(QStringLiteral("mniSettingsQREFGS")));
    } else if (r == QLatin1String("mniFeedback")) {
        enable("mniSettings", true);
        show({"mniSettingsAllQ", "mniSettingsQFeedback"});
    } else if (r == QLatin1String("mniStudiGuide")) {
        enable("mniSettings", true);
        show({"mniSettingsAllQ", "mniSettingsMissedQ", "mniStudiGuideT", "mniStudiGuideTK", "mniStudiGuideSG", "mniStudiGuideSGTK"});
        enable("mniEditSelAll", false);
    } else if (r == QLatin1String("mniTestKey")) {
        enable("mniSettings", true);
        show({"mniSettingsSimpleTest", "mniTestKey_T", "mniTestKey_TK", "mniTestKey_TK_T"});
        enable("mniEditSelAll", false);
    } else if (isOneOf(r, {"mniEnrollment", "mniTestList", "mniQuestionReferenceSearch", "mniTestResp"})) {
        for (const char* n : {"mniPrint", "mniPreview", "mniExport", "mniExportGrid"})
            enable(n, true);
    }
    // A report's own node gets no output tools here, so they stay off unless a case above turned
    // them on, as for mniScores or mniTestList.
    if (!item)
        return;
    // Entries differ in their output: one under mniFeedback gets the grid export alone, one under
    // mniStudiGuide also gets print and preview, and one under mniTestScores gets those and
    // mniExport as well.
    enable("mniExportGrid", true);
    if (r == QLatin1String("mniFeedback"))
        return;
    if (r == QLatin1String("mniStudiGuide")) {
        enable("mniPrint", true);
        enable("mniPreview", true);
        return;
    }
    enable("mniExport", true);
    enable("mniPrint", true);
    enable("mniPreview", true);
}

// Keeps the check marks consistent by hand, as the settings are partly option groups and partly
// toggles. In the two variant lists exactly one entry stays checked after a click, and the
// matching type number is passed to the report object.
void frmVLReports::clickRule(const QString& name)
{
    if (name == QLatin1String("mniSettings"))
        return;
    if (kStudyGuides.contains(name)) {
        for (const QString& v : kStudyGuides)
            setToolChecked(v, false);
        report().StudyGuideType = int16_t(kStudyGuides.indexOf(name) + 1);
        setToolChecked(name, true);
    } else if (kTestKeys.contains(name)) {
        for (const QString& v : kTestKeys)
            setToolChecked(v, false);
        setToolChecked(name, true);
        report().TestKeyType = int16_t(kTestKeys.indexOf(name) + 1);
    } else if (name == QLatin1String("mniSettingsAllQ")) {
        // All questions excludes both narrower choices. Clicking it while it is checked leaves it
        // checked, so this click cannot empty the group.
        setToolChecked(QStringLiteral("mniSettingsMissedQ"), false);
        setToolChecked(QStringLiteral("mniSettingsQFeedback"), false);
        setToolChecked(name, true);
    } else if (name == QLatin1String("mniSettingsMissedQ") || name == QLatin1String("mniSettingsQFeedback")) {
        // Either choice clears mniSettingsAllQ, but they do not clear each other.
        setToolChecked(QStringLiteral("mniSettingsAllQ"), false);
        setToolChecked(name, true);
    } else if (name == QLatin1String("mniSettingsQRefQref")) {
        setToolChecked(QStringLiteral("mniSettingsAllQ"), false);
        setToolChecked(name, true);
        setToolEnabled(QStringLiteral("mniSettingsPercentAll"), false);
        setToolChecked(QStringLiteral("mniSettingsPercentAll"), false);
        setToolChecked(QStringLiteral("mniSettingsQREFGS"), false);
    } else if (name == QLatin1String("mniSettingsQREFGS")) {
        // A real toggle, unlike mniSettingsQRefQref, which a click always sets.
        const bool now = !toolChecked(name);
        setToolChecked(name, now);
        setToolEnabled(QStringLiteral("mniSettingsPercentAll"), now);
        if (!now)
            setToolChecked(QStringLiteral("mniSettingsPercentAll"), false);
        // After a click on either one, mniSettingsQRefQref and mniSettingsQREFGS are opposites.
        // Switching the second off therefore also clears and disables the percent setting and
        // checks the first.
        setToolChecked(QStringLiteral("mniSettingsQRefQref"), !now);
    } else if (isOneOf(name, {"mniSettingsOtherClass", "mniSettingsShowAnswers", "mniSettingsSimpleTest", "mniSettingsAllT",
                              "mniSettingsPercentAll"})) {
        setToolChecked(name, !toolChecked(name));
    }
}

// ---- dispatcher -------------------------------------------------------------------

void frmVLReports::acbVlReports_ToolClick(Tool* tool)
{
    if (!tool)
        return;
    const QString name = tool->Name();
    guarded([&] { runTool(name); });
}

// Selecting a node and loading its report are separate steps, so the click handler is called by
// hand. The key must exist in the tree; the report tools and their nodes share the same names.
void frmVLReports::selectReportNode(const QString& key)
{
    Node* n = m_tree->Nodes().Item(key);
    m_tree->setSelectedItem(n);
    tvwVlReports_NodeClick(n);
}

void frmVLReports::runTool(const QString& name)
{
    // Commands whose routines are not built yet do nothing, even by a shortcut.
    if (m_unavailable.contains(name))
        return;
    static const QStringList reports = {
        QStringLiteral("mniQuestionReference"), QStringLiteral("mniSurvery"), QStringLiteral("mniQuestion"), QStringLiteral("mniUsersSubject"),
        QStringLiteral("mniFeedback"), QStringLiteral("mniSubject"), QStringLiteral("mniAnswer"), QStringLiteral("mniUsers"),
        QStringLiteral("mniStudiGuide"), QStringLiteral("mniScores"), QStringLiteral("mniTestScores"), QStringLiteral("mniEnrollment"),
        QStringLiteral("mniTestActivity"), QStringLiteral("mniTestList"), QStringLiteral("mniQuestionReferenceSearch"),
        QStringLiteral("mniUserActivity"), QStringLiteral("mniTestResp"), QStringLiteral("mniPValue")};
    // Each pair is (summary, preview) for runSelectedReport: mniDetailsPreview runs the details
    // with a preview, mniSummaryPrint the summary without one.
    static const QHash<QString, std::pair<bool, bool>> runs = {
        {QStringLiteral("mniPreview"), {true, true}},       {QStringLiteral("mniSummaryPreview"), {true, true}},
        {QStringLiteral("mniDetailsPreview"), {false, true}}, {QStringLiteral("mniPrint"), {true, false}},
        {QStringLiteral("mniSummaryPrint"), {true, false}}, {QStringLiteral("mniDetailsPrint"), {false, false}}};
    // The position plus one is the export format number: csv is 1, pdf is 3, rtf is 5. The 5
    // passed for mniDetailsExpRTF below is the same rtf, so the order must not change.
    static const QStringList formats = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("pdf"),
                                        QStringLiteral("xls"), QStringLiteral("rtf"), QStringLiteral("doc")};
    // Covers the print, preview and file export commands. The grid export is left out, as it
    // writes the grid directly and may run while a preview is open.
    const bool reportOutput = runs.contains(name) || name == QLatin1String("mniDetailsExpRTF")
                              || (name.startsWith(QLatin1String("mniExport")) && name != QLatin1String("mniExportGrid"));
    // no run starts while another waits for its preview
    if (reportOutput && Program().PreviewOpen)
        return;
    if (runs.contains(name)) {
        runSelectedReport(runs[name].first, runs[name].second, 0);
    } else if (name == QLatin1String("mniDetailsExpRTF")) {
        getExportFileName(5, true);
    } else if (reportOutput && name != QLatin1String("mniExport") && name != QLatin1String("mniExportDetail")) {
        // The prefix mniExport is nine characters long, so the three after it name the format, and
        // a final D asks for the details. A name such as mniExportpdfD gives the ending pdf,
        // format 3 and summary false.
        const bool detail = name.endsWith(u'D');
        const QString ending = name.mid(9, 3);
        // An ending that is not in the list, compared with its case, gives -1 + 1 = 0, and nothing
        // runs.
        const int format = int(formats.indexOf(ending)) + 1;
        if (format >= 1)
            getExportFileName(format, !detail);
    } else if (reports.contains(name)) {
        selectReportNode(name);
    } else if (name == QLatin1String("mniTestKey")) {
        selectReportNode(name);
        report().TestKeyType = 1;
    } else if (kStudyGuides.contains(name) || kTestKeys.contains(name) || name == QLatin1String("mniSettings")
               || name.startsWith(QLatin1String("mniSettings"))) {
        clickRule(name);
    } else if (name == QLatin1String("mniRepProp")) {
        if (showReportProperties)
            showReportProperties();
    } else if (name == QLatin1String("mniExit")) {
        close();
    } else if (name == QLatin1String("mniFindUser")) {
        if (showFindUser)
            showFindUser();
    } else if (name == QLatin1String("mniHelpContents")) {
        showHelpContents();
    } else if (name == QLatin1String("mniHelpTopic")) {
        showHelpTopic(QStringLiteral("1410"));
    } else if (name == QLatin1String("mniModeCal")) {
        // This is a toggle: setCalendarMode goes to whichever view is not showing.
        setCalendarMode(true, true);
    } else if (name == QLatin1String("mniMonthPrev") || name == QLatin1String("mniMonthNext")) {
        // The dates move first, then the grid is cleared or redrawn for the new month, and last
        // the selected node is loaded into it. With no node selected the calendar stays without
        // entries.
        stepCalendarMonth(name == QLatin1String("mniMonthPrev") ? -1 : 1);
        if (m_viewMode == 0)
            clearGrid();
        else
            drawCalendarMonth(int32_t(std::floor(vb::ToOADate(m_from->Value()))));
        if (Node* n = m_tree->SelectedItem())
            tvwVlReports_NodeClick(n);
    } else if (name == QLatin1String("mniRefresh")) {
        if (Node* n = m_tree->SelectedItem())
            tvwVlReports_NodeClick(n);
    } else if (name == QLatin1String("mniExportGrid")) {
        exportGridToCsv(*m_grid, *m_dialog);
    } else if (name == QLatin1String("mniEditSelAll")) {
        selectAllRows(*m_grid, [this] {
            if (!m_findInProgress)
                GetRowsColor(*m_grid);
        });
    } else if (name == QLatin1String("mniFind") || name == QLatin1String("mniFindNext")) {
        findInGrid(name == QLatin1String("mniFind"));
    }
    // Every other tool (menu titles, labels, the drop-downs) does nothing.
}

// Runs the report of the selected tree node for the selected grid rows. It returns silently when
// there is nothing to run on: the heading row is current, the grid is too small, the row has no
// text in its second column, or no node is selected.
void frmVLReports::runSelectedReport(bool summary, bool preview, int exportFormat)
{
    platform::ui::FlexGrid& g = *m_grid;
    if (g.Row() == 0)
        return;
    if (g.RowSel() < 0 || g.RowSel() >= g.Rows() || g.Cols() < 2 || g.TextMatrix(g.RowSel(), 1).isEmpty())
        return;
    // Brings the current row into view before the report is run from the grid.
    if (g.Row() >= 1 && !g.RowIsVisible(g.Row()))
        g.setTopRow(g.Row());
    Node* node = m_tree->SelectedItem();
    if (!node)
        return;
    // Shows the busy pointer until the function returns, on an exception too.
    platform::Hourglass busy;
    report().ShowReport(node->Key(), g, *m_bar, summary, preview, exportFormat);
}

void frmVLReports::getExportFileName(int exportFormat, bool summary)
{
    m_dialog->setDialogTitle(QStringLiteral("Save to File"));
    m_dialog->setFileName(QString());
    m_dialog->setFilter(exportFilter(exportFormat));
    // Turns a cancelled dialog into an exception, which is how the catch below learns of it.
    m_dialog->setCancelError(true);
    try {
        m_dialog->ShowSave();
    } catch (const vb::VLError&) {
        return;   // cancelled, or the dialog failed: nothing runs
    }
    // Has to be set before the run, because ShowReport is given the format number but no file
    // name.
    report().strExportFileName = m_dialog->FileName();
    runSelectedReport(summary, true, exportFormat);
}

// ---- grid interaction -----------------------------------------------------------

void frmVLReports::findInGrid(bool newSearch)
{
    // Keeps the scroll handler from repainting while the search moves through the grid. It has to
    // be cleared on each way out, or scrolled rows would no longer be coloured.
    m_findInProgress = true;
    const QString text = vb::Trim(m_bar->Bands().Item(QStringLiteral("tbrFunctions"))->Tools().Item(QStringLiteral("mniEditText"))->Text());
    if (text.isEmpty()) {
        m_findInProgress = false;
        return;
    }
    // A new search starts from row and column 0; otherwise it goes on from the position the last
    // search left.
    if (newSearch)
        m_findRow = m_findCol = 0;
    // The search works on a copy of the positions, which is written back to the members afterwards
    // so that the next call can continue.
    GridFindState state{m_findRow, m_findCol, m_lastFoundRow, m_lastFoundCol};
    Find(text, *m_grid, state);
    m_findRow = state.findRow;
    m_findCol = state.findCol;
    m_lastFoundRow = state.lastFoundRow;
    m_lastFoundCol = state.lastFoundCol;
    m_findInProgress = false;
    GetRowsColor(*m_grid);
}

void frmVLReports::fgdVlReports_Click()
{
    if (m_viewMode != 0)
        return;
    QString reportKey;
    if (Node* n = m_tree->SelectedItem())
        getStrID(n->Key(), reportKey);
    const auto repaint = [this] {
        if (!m_findInProgress)
            GetRowsColor(*m_grid);
    };
    GridFindState state{m_findRow, m_findCol, m_lastFoundRow, m_lastFoundCol};
    // Sorting comes before selecting, so the selection is made on the rows in their final order.
    // In the calendar view neither applies, and the handler has already returned.
    sortGridByColumn(*m_grid, m_sortDescending, state, repaint);
    m_lastFoundRow = state.lastFoundRow;
    m_lastFoundCol = state.lastFoundCol;
    // The report key decides whether several rows may be marked; with no node selected it is
    // empty.
    selectGridRows(*m_grid, allowsMultipleRows(reportKey), m_selectionAnchorRow, repaint);
}

// ---- date range and calendar mouse -------------------------------------------------

void frmVLReports::applyDateRange(platform::ui::DTPicker& from, platform::ui::DTPicker& to, Tool& tool)
{
    // The text of the chosen list entry and the present dates give the new range. The pickers are
    // then set and the selected node is loaded again with it.
    const DateRange r = applyDateRangeItem(tool.Text(), {from.Value(), to.Value()});
    from.setEnabled(true);
    to.setEnabled(true);
    from.setValue(r.from);
    to.setValue(r.to);
    if (Node* n = m_tree->SelectedItem()) {
        m_tree->setSelectedItem(n);
        tvwVlReports_NodeClick(n);
    }
}

void frmVLReports::dtpDate_Change()
{
    // The new dates count from the next reload. Set through the bar's tool list, so
    // the list shows it and the next reload reads it.
    Tool* combo = m_bar->Tools().Item(QStringLiteral("cboDate"));
    // A date changed by hand fits none of the named ranges, so the list goes to its last entry:
    // with five entries, index 4.
    combo->setText(combo->CBList(combo->CBListCount() - 1));
}

void frmVLReports::stepCalendarMonth(int16_t delta)
{
    // The qualifier is needed: inside the class the plain name would find this member and not the
    // free function.
    const DateRange r = vlreports::stepCalendarMonth({m_from->Value(), m_to->Value()}, delta);
    m_from->setValue(r.from);
    m_to->setValue(r.to);
    // A stepped month is no named range, so the list must not go on showing one.
    m_bar->Tools().Item(QStringLiteral("cboDate"))->setText(QStringLiteral("Other"));
}

// In the calendar, row 0 holds the day names, odd rows the day numbers and even rows the details.
// A press on row 3 therefore selects row 4 in the same column.
void frmVLReports::selectCalendarCell()
{
    int r = m_grid->MouseRow();
    const int c = m_grid->MouseCol();
    if (r < 0 || c < 0 || r >= m_grid->Rows() || c >= m_grid->Cols())
        return;
    if (r % 2 == 1 && r + 1 < m_grid->Rows())
        r += 1;   // a day cell selects its detail cell
    m_grid->setRow(r);
    m_grid->setCol(c);
}

void frmVLReports::resetHoverBox()
{
    // -1 stands for no day, so the next pointer move fills the box again even over the same day.
    // This is needed whenever the entries behind the days may have changed.
    m_lastHoverDay = -1;
    m_getText->hide();
}

void frmVLReports::fgdVlReports_MouseDown(int, int, float, float)
{
    // After the grid's own move to the pressed cell.
    if (m_viewMode == 1)
        QMetaObject::invokeMethod(this, [this] {
            // The mode is tested again because this runs later from the event queue, and the view
            // may have changed since the press.
            if (m_viewMode == 1)
                selectCalendarCell();
        }, Qt::QueuedConnection);
}

namespace {

// A day cell's text: its day number.
bool dayNumber(const QString& text, int& n)
{
    // Accepts a cell that holds nothing but a number from 1 to 31. "12" gives 12, while "32", an
    // empty cell and "12 tests" are refused. This is how callers tell day cells from detail cells.
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 31;
}

} // namespace

void frmVLReports::fgdVlReports_MouseMove(int button, int, float, float)
{
    if (m_viewMode != 1)
        return;
    platform::ui::FlexGrid& g = *m_grid;
    const int mr = g.MouseRow(), mc = g.MouseCol();
    if (mr < 0 || mc < 0 || mr >= g.Rows() || mc >= g.Cols())
        return;
    // The current cell follows the pointer, because the text, position and size used below are
    // those of the current cell.
    g.setRow(mr);
    g.setCol(mc);
    if (g.Col() >= 0 && g.Row() >= 1) {
        int n = 0;
        bool has = false;
        if (dayNumber(g.Text(), n)) {
            has = true;
            // Over a day number, the current cell moves down to the detail cell, so the box is
            // placed there. Over a detail cell the number is read from the row above instead: in
            // row 4 it comes from row 3.
            if (g.Row() + 1 < g.Rows())
                g.setRow(g.Row() + 1);
        } else {
            has = dayNumber(g.TextMatrix(g.Row() - 1, g.Col()), n);
        }
        // Without this test each small pointer move would fetch the details and build the box
        // again.
        if (has && n == m_lastHoverDay)
            return;   // the same day: the box stays as it is
        m_lastHoverDay = int16_t(has ? n : -1);
        const QString details = has ? report().getCalendarDayDetail(int16_t(n)) : QString();
        if (details.isEmpty()) {
            m_getText->hide();
        } else {
            ++m_hoverFills;
            // Counts from the range's start date, which must be the first of the shown month: day
            // 15 is 14 days after it.
            const QString date = QLocale().toString(m_from->Value().date().addDays(n - 1), QLocale::ShortFormat);
            rtf::RichTextModel& m = *m_getText->model();
            // The whole text is formatted first and the date part made bold afterwards; the other
            // way round, the bold would be lost. The empty selection at the end leaves nothing
            // highlighted.
            m.setText(date + details);
            m.select(0, int(m.Text().size()));
            m.setSelFontName(QStringLiteral("Arial"));
            m.setSelFontSize(10);
            m.setSelBold(false);
            m.select(0, int(date.size()));
            m.setSelBold(true);
            m.select(0, 0);
            // Three cells wide, kept inside the grid at the right edge.
            const int width = 3 * g.CellWidth();
            const int height = g.CellHeight();
            const int col = g.Col();
            // Three cells starting at column 4 end at column 6, the last one, so a box for column
            // 5 or 6 starts at 4 as well. Width and height were read before this, while the
            // hovered cell was still current.
            if (col == 6 || col == 5)
                g.setCol(4);
            // The cell position is in twips and relative to the grid, while the box is a child of
            // the form, so it is converted and the grid's own position added.
            m_getText->setGeometry(g.x() + TwipsToPixels(g.CellLeft()), g.y() + TwipsToPixels(g.CellTop()), TwipsToPixels(width),
                                   TwipsToPixels(height));
            m_getText->raise();
            m_getText->show();
            m_getText->setFocus();
        }
    } else {
        m_getText->hide();
    }
    if (button & 1)
        selectCalendarCell();
}

void frmVLReports::fgdVlReports_MouseUp(int button, int, float, float)
{
    // The popup belongs to the list view and the right button.
    if (m_viewMode != 0 || !(button & 2))
        return;
    platform::ui::FlexGrid& g = *m_grid;
    const int r = g.MouseRow();
    if (r < 1 || r >= g.Rows() || g.Cols() < 2)
        return;
    // A row without text in its second column holds no entry, so it gets no popup.
    if (vb::Trim(g.TextMatrix(r, 1)).isEmpty())
        return;
    Node* n = m_tree->SelectedItem();
    if (!n)
        return;
    // The popup band is filled for the selected report each time, before it is looked up and
    // shown.
    buildGridPopup(*m_bar, n->Key());
    try {
        m_bar->Bands().Item(QStringLiteral("mnuPopUp"))->PopupMenu();
    } catch (...) {
        // A popup that cannot be shown is passed over.
    }
}

void frmVLReports::fgdVlReports_DblClick()
{
    if (m_viewMode != 1) {
        // the list view's double-click previews the summary form
        if (!Program().PreviewOpen)
            runSelectedReport(true, true, -1);
        return;
    }
    platform::ui::FlexGrid& g = *m_grid;
    const int r = g.MouseRow(), c = g.MouseCol();
    if (r < 0 || c < 0 || r >= g.Rows() || c >= g.Cols())
        return;
    int n = 0;
    if (!dayNumber(g.TextMatrix(r, c), n))
        return;
    // A day cell holds a number only in the day rows.
    if (r % 2 != 1)
        return;
    QDateTime from = m_from->Value(), to = m_to->Value();
    // Changing just the date keeps the times, so the range still runs from the start to the end of
    // the day that was clicked.
    from.setDate(QDate(from.date().year(), from.date().month(), n));
    // Limits the day to the length of the end date's month: day 31 with an end date in April
    // becomes 30, where the plain number would give an invalid date.
    to.setDate(QDate(to.date().year(), to.date().month(), std::min(n, to.date().daysInMonth())));
    m_from->setValue(from);
    m_to->setValue(to);
    // Goes back to the list view with the range set to this one day; false keeps the list from
    // being set to "All".
    setCalendarMode(false, true);
}

// ---- information pane -----------------------------------------------------------

void frmVLReports::loadInfoText(const QString& file)
{
    try {
        // Emptied first, so a file that is not found leaves an empty pane and not the text of the
        // report shown before.
        m_info->model()->setText(QString());
        const QString path = platform::FindPathNoCase(platform::JoinPath(Session().sMyPath(), file));
        if (path.isEmpty())
            return;
        m_info->model()->LoadFile(path);
        // The closing bracket is part of the search text, so [Class] does not match inside
        // [Classes], and the four replacements may run in any order.
        FindReplaceRTB(*m_info, QStringLiteral("[Class]"), m_class);
        FindReplaceRTB(*m_info, QStringLiteral("[Taker]"), m_taker);
        FindReplaceRTB(*m_info, QStringLiteral("[Classes]"), m_classes);
        FindReplaceRTB(*m_info, QStringLiteral("[Takers]"), m_takers);
    } catch (...) {
        // A text that cannot be loaded leaves the pane empty.
    }
}

int32_t frmVLReports::FindReplaceRTB(platform::ui::RichTextBox& box, const QString& find, const QString& replacement)
{
    rtf::RichTextModel& m = *box.model();
    // The replacing works through the model's selection, so the caller's selection is remembered
    // here and set again at the end, with the same numbers even if the text has changed in length.
    const int start = m.SelStart();
    const int length = m.SelLength();
    const int l = int(find.size());
    int32_t count = 0;
    int p = m.Find(find, 0, -1, rtf::rtfNoHighlight);
    while (p >= 0) {
        ++count;
        m.select(p, l);
        m.setSelText(replacement);
        // Goes on after the inserted text, so a replacement that contains the search text cannot
        // loop for ever. With a match at 10 and a replacement of six characters, the next search
        // starts at 16.
        p = m.Find(find, p + int(replacement.size()), -1, rtf::rtfNoHighlight);
    }
    m.setSelStart(start);
    m.setSelLength(length);
    return count;
}

// ---- tree ---------------------------------------------------------------------------

void frmVLReports::fillReportTree()
{
    // Node keys are the tool names, which is what lets runTool select a node by the command's
    // name. A parent has to be added before its children, because they refer to it by key.
    m_tree->Nodes().Clear();
    m_tree->setImageList(m_images);
    auto& nodes = m_tree->Nodes();
    const int child = platform::ui::tvwChild;
    nodes.Add(QVariant(), platform::ui::tvwFirst, QStringLiteral("ROOT"),
              Program().CurrentUserFirstName + u' ' + Program().CurrentUserLastName, QStringLiteral("_ROOT"), QStringLiteral("_ROOT"));
    nodes.Add(QStringLiteral("ROOT"), child, QStringLiteral("INFO"), QStringLiteral("Information"), QStringLiteral("_FOLDER_CLOSED"),
              QStringLiteral("_FOLDER_OPEN"));
    auto caption = [&](const QString& key) {
        // The menu caption contains & as the shortcut mark, which has no use in a tree.
        QString c = m_bar->Tools().Item(key)->Caption();
        return c.remove(u'&');
    };
    nodes.Add(QStringLiteral("ROOT"), child, QStringLiteral("mnuReports"),
              caption(QStringLiteral("mnuReports")), QStringLiteral("_REPORTS"), QStringLiteral("_REPORTS"));
    auto report = [&](const char* group, const char* key, const char* image) {
        const QString k = QString::fromLatin1(key);
        nodes.Add(QString::fromLatin1(group), child, k, caption(k), QString::fromLatin1(image), QString::fromLatin1(image));
    };
    for (const char* k : {"mniTestScores", "mniScores", "mniUsers", "mniUsersSubject", "mniStudiGuide", "mniQuestionReference", "mniSurvery"})
        report("mnuReports", k, "_REPORTS");
    report("mnuReports", "mnuAnalysis", "_ANALYSIS");
    report("mnuReports", "mnuMisc", "_MISC");
    for (const char* k : {"mniQuestion", "mniSubject", "mniAnswer", "mniPValue"})
        report("mnuAnalysis", k, "_ANALYSIS");
    for (const char* k : {"mniTestActivity", "mniUserActivity", "mniTestKey", "mniTestList", "mniTestResp", "mniQuestionReferenceSearch",
                          "mniEnrollment", "mniFeedback"})
        report("mnuMisc", k, "_MISC");
    QStringList withChildren = reportsWithClasses();
    withChildren << QStringLiteral("mniUsers");
    // A placeholder child makes the node expandable before its real children have been loaded.
    // tvwVlReports_Expand swaps it for them the first time.
    for (const QString& k : withChildren)
        nodes.Add(k, child, QStringLiteral("SUB") + k, QString());
    // Opening the groups here must not load anything, so the expand handler is muted meanwhile.
    m_quietExpand = true;
    for (const char* k : {"ROOT", "mnuReports", "mnuAnalysis", "mnuMisc"})
        nodes.Item(QString::fromLatin1(k))->setExpanded(true);
    m_quietExpand = false;
    m_tree->setSelectedItem(nodes.Item(QStringLiteral("ROOT")));
}

// Returns false when a placeholder was there and has just been removed, which tells the caller to
// load the children now. True means there is none, so they were loaded before or the node never
// had one. This keeps children from being added twice.
bool frmVLReports::removePlaceholder(const QString& key)
{
    Node* placeholder = m_tree->Nodes().Find(QStringLiteral("SUB") + key);
    if (!placeholder)
        return true;
    m_tree->Nodes().Remove(QVariant::fromValue(placeholder));
    return false;
}

bool frmVLReports::selectFoundUser(int32_t userId)
{
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select ta_usertype, hier_id from takers where ta_id = ") + QString::number(userId), 0, 1, 1);
    if (rs->Eof()) {
        rs->Close();
        return false;
    }
    const int32_t type = rs->value(0).toInt();
    // A user without a folder counts as being in folder 0, the top of the type.
    const int32_t folder = rs->value(1).isNull() ? 0 : rs->value(1).toInt();
    rs->Close();
    // Folders are loaded when they are opened, so the user's node may not exist until the path to
    // it has been loaded.
    ensureUserFolder(type, folder);
    // The key joins type, folder and user: type 3, folder 12 and user 57 give mniUsers_3_12_57.
    Node* n = m_tree->Nodes().Find(QStringLiteral("mniUsers_%1_%2_%3").arg(type).arg(folder).arg(userId));
    if (!n)
        return false;   // disabled, outside the own classes, or in a folder of another type
    n->EnsureVisible();
    m_tree->setSelectedItem(n);
    tvwVlReports_NodeClick(n);
    return true;
}

void frmVLReports::ensureUserFolder(int32_t type, int32_t folder)
{
    // The walk up the folders stops at a folder met before, so a cycle in
    // taker_hier ends.
    QList<int32_t> chain;
    int32_t current = folder;
    QSet<int32_t> seen;
    while (current != 0 && !seen.contains(current)) {
        seen.insert(current);
        // Prepending puts the topmost folder first, the order in which the levels must be loaded.
        // Folder 12 inside folder 5 gives 5, 12.
        chain.prepend(current);
        RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
            QStringLiteral("select parent_id from taker_hier where hier_id = ") + QString::number(current), 0, 1, 1);
        if (rs->Eof()) {
            // A missing row ends the walk here: nothing above it is loaded.
            rs->Close();
            chain.removeFirst();
            // Any value other than 0 marks a chain that did not reach the top; a cycle also ends
            // the loop with a value that is not 0.
            current = -1;
            break;
        }
        current = rs->value(0).isNull() ? 0 : rs->value(0).toInt();
        rs->Close();
    }
    if (current != 0)
        return;   // the chain does not reach the top of the type
    if (!removePlaceholder(QStringLiteral("mniUsers")))
        report().GetTakerToTree(*m_tree, QStringLiteral("mniUsers"));
    // For type 3 and the chain 5, 12 the keys are mniUsers_3_0, mniUsers_3_5 and mniUsers_3_12. In
    // folder 0 the chain is empty and the first key is enough.
    QStringList keys = {QStringLiteral("mniUsers_%1_0").arg(type)};
    for (int32_t f : chain)
        keys << QStringLiteral("mniUsers_%1_%2").arg(type).arg(f);
    for (const QString& key : keys) {
        // The nodes of one level appear when the level above is loaded, so a missing key means
        // that there is nothing further down to load.
        if (!m_tree->Nodes().Exists(key))
            return;
        if (!removePlaceholder(key))
            report().GetTakerToTree(*m_tree, key);
    }
}

// ---- node selection -----------------------------------------------------------

void frmVLReports::tvwVlReports_Expand(Node* node)
{
    if (!node)
        return;
    platform::Hourglass busy;
    clsVLReports& r = report();
    // The dates are set before anything is loaded, since the report object takes the range from
    // these fields.
    r.dDateFrom = m_from->Value();
    r.dDateTo = m_to->Value();
    // The click handler calls this method again, but by then the node is selected, so the inner
    // call skips this branch and the recursion ends.
    if (m_tree->SelectedItem() != node) {
        m_tree->setSelectedItem(node);
        tvwVlReports_NodeClick(node);
    }
    // With "All" in the list the dates are still passed on, but they are marked as not to be used.
    r.bUseDate = m_bar->Tools().Item(QStringLiteral("cboDate"))->Text() != QLatin1String("All");
    r.LoadDetailsGrid(*m_grid, node->Key(), m_viewMode);
    if (m_viewMode == 1)
        resetHoverBox();   // the days may hold other entries now
    // Freshly loaded rows have no shading yet; in the calendar view this call does nothing.
    GetRowsColor(*m_grid);
    const QString key = node->Key();
    // Loads the children on the first opening. Reports get their classes, user nodes their takers,
    // and entries below mniFeedback their tests.
    if (isOneOf(key, {"mniTestScores", "mniUsersSubject", "mniStudiGuide", "mniQuestionReference", "mniSurvery", "mniQuestion", "mniSubject",
                    "mniAnswer", "mniPValue", "mniTestKey", "mniTestActivity", "mniUserActivity"})) {
        if (!removePlaceholder(key))
            r.GetClassesToTree(*m_tree, key, false);
    } else if (key == QLatin1String("mniFeedback")) {
        if (!removePlaceholder(key))
            r.GetClassesToTree(*m_tree, key, true);
    } else if (key == QLatin1String("mniUsers") || key.startsWith(QLatin1String("mniUsers_"))) {
        if (!removePlaceholder(key))
            r.GetTakerToTree(*m_tree, key);
    } else if (key.startsWith(QLatin1String("mniFeedback_"))) {
        if (!removePlaceholder(key))
            r.GetTestsToTree(*m_tree, key);
    }
}

void frmVLReports::tvwVlReports_NodeClick(Node* node)
{
    if (!node)
        return;
    const QString key = node->Key();
    QString r;
    const QStringList ids = getStrID(key, r);
    const QString effective = effectiveKey(key);
    if (isOneOf(effective, {"mniTestList", "mniEnrollment", "mniQuestionReferenceSearch", "mniTestResp"})) {
        // These four reports are shown as a list. setCalendarMode flips the mode, so setting it to
        // 1 first makes the call end in the list view, whichever view was showing, with the date
        // list on "All".
        m_viewMode = 1;
        setCalendarMode(true, false);
    }
    // Loads the grid and the children, before the tool states are set for the new node.
    tvwVlReports_Expand(node);
    m_quietExpand = true;
    node->setExpanded(true);
    m_quietExpand = false;
    resetToolStates();
    // A first id in the key means that the node is an entry below a report and not the report or
    // group itself.
    const bool item = !ids.isEmpty() && !ids.at(0).isEmpty();
    if (!item) {
        // The general text goes in first, so a node without a text of its own, such as INFO, still
        // shows something.
        loadInfoText(QStringLiteral("rtf\\reports.rtf"));
        static const QHash<QString, QString> texts = {
            {QStringLiteral("mniUsers"), QStringLiteral("rtf\\report_studentscores.rtf")},
            {QStringLiteral("mniUsersSubject"), QStringLiteral("rtf\\report_takerbysubj.rtf")},
            {QStringLiteral("mniStudiGuide"), QStringLiteral("rtf\\report_studyguide.rtf")},
            {QStringLiteral("mniQuestionReference"), QStringLiteral("rtf\\report_questionref.rtf")},
            {QStringLiteral("mniTestKey"), QStringLiteral("rtf\\report_testkey.rtf")},
            {QStringLiteral("mniSurvery"), QStringLiteral("rtf\\report_survey.rtf")},
            {QStringLiteral("mniTestScores"), QStringLiteral("rtf\\report_testscores.rtf")},
            {QStringLiteral("mnuAnalysis"), QStringLiteral("rtf\\analysis.rtf")},
            {QStringLiteral("mniQuestion"), QStringLiteral("rtf\\report_questionanalysis.rtf")},
            {QStringLiteral("mniSubject"), QStringLiteral("rtf\\report_subjectanalysis.rtf")},
            {QStringLiteral("mniAnswer"), QStringLiteral("rtf\\report_answeranalysis.rtf")},
            {QStringLiteral("mniPValue"), QStringLiteral("rtf\\report_pvalue.rtf")},
            {QStringLiteral("mnuMisc"), QStringLiteral("rtf\\misc.rtf")},
            {QStringLiteral("mniTestActivity"), QStringLiteral("rtf\\report_testactivity.rtf")}};
        // These reports have their rows at the report level, so the grid is shown in place of the
        // text even though no entry is chosen.
        const bool gridReport = isOneOf(effective, {"mniScores", "mniTestList", "mniTestResp", "mniQuestionReferenceSearch", "mniEnrollment",
                                                  "mniFeedback"});
        if (texts.contains(effective))
            loadInfoText(texts.value(effective));
        if (gridReport) {
            gridToolStates();
            m_info->setVisible(false);
            m_grid->setVisible(true);
        } else {
            m_info->setVisible(true);
            m_grid->setVisible(false);
        }
    } else {
        m_info->setVisible(false);
        m_grid->setVisible(true);
        gridToolStates();
    }
    // Comes after gridToolStates, because it takes mniEditSelAll back for some reports.
    reportToolStates(effective, item);
    if (m_viewMode == 1) {
        // The calendar view has no report output; the list view sets them again.
        for (const char* n : {"mniPrint", "mniPreview", "mniExport"})
            setToolEnabled(QString::fromLatin1(n), false);
    }
}

// ---- grid ---------------------------------------------------------------------------

void frmVLReports::GetRowsColor(platform::ui::FlexGrid& grid)
{
    // The calendar has cell colours of its own, which the row shading would overwrite.
    if (m_viewMode == 1 || grid.Rows() == 0)
        return;
    // Cell formatting applies to the current cell, so the loops below move it. Row and redraw
    // state are kept to be put back, and drawing is off meanwhile to avoid flicker.
    const int row = grid.Row();
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    grid.setBackColorBkg(kWhite);
    for (int c = 0; c < grid.Cols(); ++c) {
        grid.setRow(0);
        grid.setCol(c);
        grid.setCellForeColor(0);
        grid.setCellFontBold(true);
    }
    grid.update();
    // Paints from the first visible row, but never the heading in row 0, and stops at the first
    // row out of view. The scroll handler paints the rest as it appears, which keeps the cost low
    // for long lists.
    for (int r = std::max(grid.TopRow(), 1); r < grid.Rows() && grid.RowIsVisible(r); ++r) {
        // RowData marks a selected row, and that colour wins over the stripes. Unmarked rows
        // alternate: row 3 is white and row 4 light grey.
        const bool marked = grid.RowData(r) != 0;
        const uint32_t back = marked ? grid.BackColorSel() : (r % 2 == 1 ? kWhite : kLightGrey);
        const uint32_t fore = marked ? grid.ForeColorSel() : 0;
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.setRow(r);
            grid.setCol(c);
            grid.setCellBackColor(back);
            grid.setCellForeColor(fore);
        }
    }
    // Puts the row back and selects it over its full width; the column that was current before is
    // not restored.
    grid.setRow(row);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
    grid.setRowSel(row);
    grid.setRedraw(redraw);
}

void frmVLReports::clearGrid()
{
    m_grid->setFillStyle(1);
    // The fixed rows and columns go first, as they are part of the row and column counts.
    // Afterwards the grid has no rows at all, which is why other methods test for that.
    m_grid->setFixedCols(0);
    m_grid->setFixedRows(0);
    m_grid->setRows(0);
    m_grid->setHighLight(0);
    m_grid->setSelectionMode(1);
    m_grid->setFocusRect(0);
}

// Switches to the other view; there is no way to name the one wanted, so a caller that needs a
// certain view must know or set m_viewMode first. rangeToAll matters when going back to the list,
// and reselect loads the selected node into the new view.
void frmVLReports::setCalendarMode(bool rangeToAll, bool reselect)
{
    m_viewMode = m_viewMode == 0 ? 1 : 0;
    m_getText->model()->setText(QString());
    Tool* combo = m_bar->Tools().Item(QStringLiteral("cboDate"));
    if (m_viewMode == 1) {
        // The calendar shows full months, so the range is widened before the month is drawn and
        // loaded.
        const DateRange month = calendarMonthRange({m_from->Value(), m_to->Value()});
        m_from->setValue(month.from);
        m_to->setValue(month.to);
        // Rounding down drops the time of day from the date number.
        drawCalendarMonth(int32_t(std::floor(vb::ToOADate(m_from->Value()))));
        combo->setText(QStringLiteral("Other"));
        // While the calendar is shown the range is the month, so the list is locked.
        setToolEnabled(QStringLiteral("cboDate"), false);
        setToolChecked(QStringLiteral("mniModeCal"), true);
    } else {
        clearGrid();
        combo->setText(rangeToAll ? QStringLiteral("All") : QStringLiteral("Other"));
        setToolEnabled(QStringLiteral("cboDate"), true);
        m_getText->hide();
        // Forgets the last hovered day, so that the box is filled afresh when the calendar comes
        // back.
        m_lastHoverDay = -1;
        setToolChecked(QStringLiteral("mniModeCal"), false);
    }
    if (reselect)
        if (Node* n = m_tree->SelectedItem())
            tvwVlReports_NodeClick(n);
}

void frmVLReports::drawCalendarMonth(int32_t daySerial)
{
    const QDate d = vb::FromOADate(daySerial).date();
    const QLocale locale;   // the default locale: the system's unless the program set one
    setWindowTitle(locale.toString(d, QStringLiteral("MMMM yyyy")));
    resetHoverBox();
    const QDate first(d.year(), d.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const int firstCol = calendarColumn(first, locale);
    const int weeks = calendarWeeks(first, locale);
    // Tells the report object which month its day numbers belong to.
    report().calendarMonth = first;
    platform::ui::FlexGrid& g = *m_grid;
    g.setRedraw(false);
    g.setBorderStyle(0);
    g.setAppearance(0);
    g.setScrollBars(0);
    g.setGridColor(kButtonFace);
    g.setBackColor(kButtonFace);
    g.setHighLight(0);
    g.setFocusRect(2);
    g.setWordWrap(true);
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setCols(7);
    // One row for the day names and two for each week: five weeks need 11 rows.
    g.setRows(2 * weeks + 1);
    g.Clear();
    for (int c = 0; c < 7; ++c) {
        g.setRow(0);
        g.setCol(c);
        g.setCellAlignment(3);
    }
    // One less than the first column, because the loop counts up before it writes. If the 1st
    // falls in column 3, days 1 to 4 fill columns 3 to 6, and day 5 wraps to column 0 two rows
    // further down.
    int col = firstCol - 1;
    int dayRow = 1;
    const QDate today = vb::Today();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (++col > 6) {
            col = 0;
            dayRow += 2;
        }
        // Written again for each day of the column. A month has at least 28 days, so all seven
        // headings get filled.
        g.setTextMatrix(0, col, locale.dayName(day.dayOfWeek(), QLocale::LongFormat));
        const bool weekend = day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday;
        g.setRow(dayRow);
        g.setCol(col);
        g.setText(QString::number(day.day()));
        g.setCellFontBold(true);
        g.setCellFontSize(16);
        g.setCellAlignment(6);
        g.setCellPicture(QPixmap());
        // Today's colour wins over the weekend colour.
        g.setCellBackColor(day == today ? kToday : (weekend ? kWeekend : kWhite));
        g.setRow(dayRow + 1);
        g.setCellBackColor(kWhite);
        g.setCellAlignment(0);
        g.setCellFontBold(true);
        if (weekend)
            g.setCellBackColor(kWeekend);
    }
    g.setRow(1);
    g.setCol(firstCol);
    resizeCalendarCells();
    g.setRedraw(true);
}

void frmVLReports::resizeCalendarCells()
{
    try {
        platform::ui::FlexGrid& g = *m_grid;
        if (g.Cols() == 0 || g.Rows() == 0)
            return;
        g.setRedraw(false);
        const int gw = PixelsToTwips(g.width());
        const int gh = PixelsToTwips(g.height());
        const int cols = g.Cols();
        const int w = gw / cols;
        for (int c = 0; c < cols; ++c)
            g.setColWidth(c, w);
        // The last column takes what the whole division leaves over. For a width of 10000 and
        // seven columns w is 1428, and the last gets 10000 - 9996 + 1428 = 1432, so no gap remains
        // at the right.
        g.setColWidth(cols - 1, gw - cols * w + w);
        const int rows = g.Rows();
        const int h0 = g.RowHeight(0);
        const double half = rows / 2.0;
        // Shares the height left over among the week rows. With 11 rows, a height of 9000 and a
        // heading of 300, half is 5.5 and the result is (9000 - 1650) / 5.5, about 1336. A very
        // low window can make it negative, hence the limit of 0 below.
        const int detail = int(std::lround((gh - half * h0) / half));
        // Takes the rows in pairs: the odd one has the day number and a fixed height, the even one
        // below it the details.
        for (int i = 2; i <= rows - 1; i += 2) {
            g.setRowHeight(i - 1, 340);
            g.setRowHeight(i, std::max(detail, 0));
        }
        g.setRedraw(true);
    } catch (...) {
        // Sizing passes over every error.
    }
}

// ---- layout -------------------------------------------------------------------------

void frmVLReports::layoutPanes()
{
    try {
        const int cl = m_bar->ClientAreaLeft(), ct = m_bar->ClientAreaTop(), cw = m_bar->ClientAreaWidth(), ch = m_bar->ClientAreaHeight();
        const int barWidth = m_bar->Width();
        // Applied at each layout, so shrinking the window pulls the splitter back in. A width of
        // 16500 allows positions from 1000 to 15500.
        if (m_splitterLeft < kMinPane)
            m_splitterLeft = kMinPane;
        else if (m_splitterLeft > barWidth - kMinPane)
            m_splitterLeft = barWidth - kMinPane;
        const int top = ct + kMargin, left = cl + kMargin, height = ch - 180;
        // With the client area at 0 and the splitter at 4000, the tree runs from 90 to 3955, the
        // splitter from 4000 to 4045, and the grid starts at 4090.
        const int treeWidth = m_splitterLeft - kSplitterWidth - left;
        const int gridLeft = m_splitterLeft + 2 * kSplitterWidth;
        const int gridWidth = cw - gridLeft - kMargin;
        auto place = [](QWidget* w, int l, int t, int wd, int h) {
            w->setGeometry(TwipsToPixels(l), TwipsToPixels(t), std::max(0, TwipsToPixels(wd)), std::max(0, TwipsToPixels(h)));
        };
        place(m_tree, left, top, treeWidth, height);
        place(m_grid, gridLeft, top, gridWidth, height);
        place(m_splitter, m_splitterLeft, top, kSplitterWidth, height);
        // The text pane has the same rectangle as the grid; tvwVlReports_NodeClick shows one and
        // hides the other.
        place(m_info, gridLeft, top, gridWidth, height);
    } catch (...) {
        // A layout step that fails is skipped.
    }
}

void frmVLReports::dragSplitter(int xTwips)
{
    const int n = m_splitterLeft + xTwips;
    // A move past the limits is ignored, not cut down to them. With a bar width of 12000,
    // positions from 1001 to 10999 are accepted.
    if (kMinPane < n && n < m_bar->Width() - kMinPane) {
        m_splitterLeft = n;
        layoutPanes();
    }
}

void frmVLReports::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panes follow the window at once, while the cell work waits for the timer and so is not
    // repeated for each step of a drag.
    m_resizeTimer->setEnabled(true);
    layoutPanes();
}

void frmVLReports::tmrResize_Timer()
{
    // Switched off first, so the timer fires once for a resize. A further resize handled in
    // processEvents below can switch it on again.
    m_resizeTimer->setEnabled(false);
    update();
    QCoreApplication::processEvents();
    if (m_viewMode == 0)
        GetRowsColor(*m_grid);
    else
        resizeCalendarCells();
}

bool frmVLReports::eventFilter(QObject* watched, QEvent* event)
{
    // The pane is for reading: the focus moves on to the next control.
    if (watched == m_info && event->type() == QEvent::FocusIn) {
        // Queued, so the focus moves after the present focus event is finished. The event itself
        // still goes on to the base class.
        QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- close and saved settings -----------------------------------------------

void frmVLReports::closeEvent(QCloseEvent* event)
{
    if (Program().PreviewOpen) {
        platform::MsgBox(QStringLiteral("Close all preview windows before closing VLReports"), vb::vbInformation, QString(), this);
        event->ignore();
        return;
    }
    if (m_loaded) {
        // A failed save is reported, but the window closes all the same.
        try {
            saveSettings();
        } catch (const vb::VLError& e) {
            modErrors::ShowAppError(e);
        }
    }
    event->accept();
    // the program ends with its last window
    VLReportsProgram::EndIfNoWindowOpen();
}

QString frmVLReports::appendCheckedTool(const QString& list, const QString& name) const
{
    // Each name ends with a semicolon, which applySavedTool needs in order to match whole names.
    return toolChecked(name) ? list + name + u';' : list;
}

// With three settings checked the text may read mniStudiGuideSG;mniSettingsAllQ;mniTestKey_T; and
// with none it is empty.
QString frmVLReports::savedSettingsText() const
{
    QString list;
    for (const QString& n : savedOrder())
        list = appendCheckedTool(list, n);
    return list;
}

void frmVLReports::saveSettings()
{
    // The value name contains the user id, so each user has separate defaults under the same
    // machine-wide key. loadSavedSettings must build the same name.
    modRegistry::SaveHKLMValue(modRegistry::SuiteKey(), QStringLiteral("VLReports.Defaults.") + QString::number(CurrentUserID()),
                               savedSettingsText(), modRegistry::REG_SZ);
}

bool frmVLReports::applySavedTool(const QString& list, const QString& name)
{
    // The semicolon keeps a name from matching the start of a longer one: mniStudiGuideT; is not
    // found in mniStudiGuideTK;. A name that is not in the text gets unchecked.
    const bool checked = list.contains(name + u';');
    setToolChecked(name, checked);
    // The report object has to be told as well, since setting the check mark does not go through
    // clickRule.
    if (checked && kStudyGuides.contains(name))
        report().StudyGuideType = int16_t(kStudyGuides.indexOf(name) + 1);
    if (checked && kTestKeys.contains(name))
        report().TestKeyType = int16_t(kTestKeys.indexOf(name) + 1);
    return checked;
}

void frmVLReports::loadSavedSettings()
{
    QString list;
    modRegistry::ReadKeyValue(modRegistry::Hive::LocalMachine, modRegistry::SuiteKey(),
                              QStringLiteral("VLReports.Defaults.") + QString::number(CurrentUserID()), list);
    applySavedTool(list, QStringLiteral("mniSettingsOtherClass"));
    bool any = false;
    for (const QString& n : kStudyGuides)
        any = applySavedTool(list, n) || any;
    if (!any) {
        setToolChecked(QStringLiteral("mniStudiGuideSG"), true);
        // Index 2 in kStudyGuides plus one, matching the tool checked above.
        report().StudyGuideType = 3;
    }
    const bool allQ = applySavedTool(list, QStringLiteral("mniSettingsAllQ"));
    const bool missed = applySavedTool(list, QStringLiteral("mniSettingsMissedQ"));
    // One of the two has to be checked, so an empty or new text falls back to all questions.
    if (!allQ && !missed)
        setToolChecked(QStringLiteral("mniSettingsAllQ"), true);
    // Restores the check marks alone. Whether the percent setting can be used is worked out in
    // reportToolStates when its report is selected.
    for (const char* n : {"mniSettingsQREFGS", "mniSettingsQRefQref", "mniSettingsPercentAll", "mniSettingsAllT"})
        applySavedTool(list, QString::fromLatin1(n));
    any = false;
    for (const QString& n : kTestKeys)
        any = applySavedTool(list, n) || any;
    if (!any)
        setToolChecked(QStringLiteral("mniTestKey_T"), true);
    for (const char* n : {"mniSettingsQFeedback", "mniSettingsSimpleTest", "mniSettingsShowAnswers"})
        applySavedTool(list, QString::fromLatin1(n));
}

} // namespace vlreports
