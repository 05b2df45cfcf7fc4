#include "MainMenu/ui/frmTreeview.h"
#include "MainMenu/ui/frmVL.h"

#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "common/ui/frmFind.h"
#include "common/ui/modURL_RTF.h"
#include "common/modFindUser.h"
#include "platform/App.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/db/DbTypes.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VBTimer.h"

#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/VeltoraProgram.h"
#include "MainMenu/ui/WindowMakers.h"
#include "MainMenu/ui/ImportExport.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/frmAbout.h"
#include "common/ui/frmTestPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

using platform::ui::Band;
using platform::ui::Node;
using platform::ui::Tool;

namespace {

QPointer<frmTreeview> g_current;

// Commands that do nothing in this program (the edit tools act on the focused box by
// their keys), and those kept hidden: unavailable rather than enabled and silent.
const char* const kNotYetAvailable[] = {
    "cut", "copy", "paste", "deleteGrid", "updateLegacyData",
    "mnuSReports", "mnuUIAdd", "mnuUAAdd",
};

// Commands that carry on past any error.
bool ignoresErrors(const QString& name)
{
    static const QSet<QString> names{QStringLiteral("pagesetup"), QStringLiteral("Select All"), QStringLiteral("clear"),
                                     QStringLiteral("refreshGrid")};
    return names.contains(name);
}


QString crlf() { return QStringLiteral("\r\n"); }

// The help page of the category a node lies in, for a node whose own panel is not built.
int categoryHelpPage(const QString& tag)
{
    static const QHash<QString, int> pages{
        {QStringLiteral("Tests"), 1},  {QStringLiteral("Surveys"), 1}, {QStringLiteral("Class"), 1},
        {QStringLiteral("PWX"), 5},    {QStringLiteral("MWX"), 5},     {QStringLiteral("SWX"), 5},
        {QStringLiteral("ZWX"), 5},    {QStringLiteral("User"), 3},    {QStringLiteral("My Account"), 3},
        {QStringLiteral("QBTopic"), 4}, {QStringLiteral("Logs"), 7},   {QStringLiteral("Locks"), 7},
        {QStringLiteral("Settings"), 7}};
    return pages.value(tag, 0);
}

} // namespace

// ---- construction -----------------------------------------------------------------------

frmTreeview::frmTreeview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTreeview"));
    setWindowTitle(QStringLiteral("Veltora"));
    setAttribute(Qt::WA_DeleteOnClose);
    g_current = this;

    ActiveBar21 = new platform::ui::CommandBar(this, QStringLiteral("ActiveBar21"));
    uctreeview = new VTSVL_TREEVIEW(this);
    uctreeview->setObjectName(QStringLiteral("uctreeview"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    CommonDialog1 = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(1);
    Text1->setFrame(false);
    Text1->setGeometry(0, 0, 8, 8);
    Timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 100, false);
    connect(Timer1, &platform::ui::VBTimer::Timer, this, &frmTreeview::Timer1_Timer);

    uctreeview->showRightPanel = [this](const QString& tag) { showRightPanel(tag); };
    uctreeview->panelShownLast = [this]() -> QObject* { return sLastRightPanel.data(); };
    uctreeview->placeEditor = [this](QWidget& editor) { setfrmVLInitialState(editor); };
    connect(ActiveBar21, &platform::ui::CommandBar::ToolClick, this, &frmTreeview::ActiveBar21_ToolClick);
    connect(ActiveBar21, &platform::ui::CommandBar::KeyDown, this, &frmTreeview::searchKeyDown);
    connect(ActiveBar21, &platform::ui::CommandBar::BandClose, this, [this](Band*) { syncBandViews(); });
    connect(ActiveBar21, &platform::ui::CommandBar::BandMove, this, [this](Band*) { syncBandViews(); });
    connect(ActiveBar21, &platform::ui::CommandBar::Resize, this, [this] { if (uctreeview) uctreeview->setGeometry(ActiveBar21->clientRect()); });
    qApp->installEventFilter(this);

    buildBars();
    for (const char* name : kNotYetAvailable)
        setToolAvailable(QString::fromLatin1(name), false);
    applyPanelAvailability();
    setToolEnabled(QStringLiteral("deleteObject"), false);
    Form_Load();
    Timer1->setEnabled(true);
    // A size of its own for when it is restored: the layout alone gives the window none.
    resize(1100, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
}

frmTreeview::~frmTreeview()
{
    qApp->removeEventFilter(this);
}

frmTreeview* frmTreeview::current() { return g_current.data(); }

platform::ui::TreeView* frmTreeview::tvwDB() const { return uctreeview ? uctreeview->tvwDB() : nullptr; }

// Menus and bars: entries "name|caption", "--" a separator, ">name|caption|band" a
// sub-menu opener.
void frmTreeview::buildBars()
{
    auto& tools = ActiveBar21->Tools();
    int nextId = 1000;
    Tool* sep = tools.Add(nextId++, QStringLiteral("--"));
    sep->setControlType(Tool::ddTTSeparator);

    auto fill = [&](const QString& bandName, int type, const QString& caption, const QStringList& entries) {
        Band* band = ActiveBar21->Bands().Add(bandName);
        band->setType(type);
        if (!caption.isEmpty())
            band->setCaption(caption);
        for (const QString& e : entries) {
            if (e == QLatin1String("--")) {
                band->Tools().Add(sep);
                continue;
            }
            const QStringList parts = e.split(u'|');
            QString name = parts.value(0);
            const bool opener = name.startsWith(u'>');
            if (opener)
                name = name.mid(1);
            Tool* master = tools.Find(name);
            const QString cap = parts.value(1);
            if (!master) {
                master = tools.Add(nextId++, name);
                master->setCaption(cap);
                if (opener)
                    master->setSubBand(parts.value(2));
            }
            Tool* placed = band->Tools().Add(master);
            if (placed->Caption() != cap)
                placed->setCaption(cap);
        }
        return band;
    };

    // The pop-up menus first, so the openers find them.
    fill(QStringLiteral("mnuNew"), Band::ddBTPopup, QString(),
         {QStringLiteral("newTest|&Test"), QStringLiteral("newSurvey|Surve&y"), QStringLiteral("newQBank|&Question Bank"),
          QStringLiteral("newUser|&User"), QStringLiteral("newClass|&Class"), QStringLiteral("newFolder|&Folder"),
          QStringLiteral("newFolderUnder|&Subfolder")});
    fill(QStringLiteral("mnuImport"), Band::ddBTPopup, QString(),
         {QStringLiteral("impMedia|&Media"), QStringLiteral("impScores|&Scores"), QStringLiteral("impVLTest|&Test"),
          QStringLiteral("impUsers|&Users")});
    fill(QStringLiteral("mnuExport"), Band::ddBTPopup, QString(),
         {QStringLiteral("expUsers|All &Users"), QStringLiteral("expMedia|&Media"), QStringLiteral("expTestQ|&Questions"),
          QStringLiteral("expScores|S&cores"), QStringLiteral("expVLTest|&Test"),
          QStringLiteral("expSCORM12|&Test as &Scorm 1.2"), QStringLiteral("expTestAct|Test A&ctivity")});
    QStringList file{QStringLiteral(">mnuFileNew|New|mnuNew"), QStringLiteral("openTest|&Open"), QStringLiteral("--"),
                     QStringLiteral(">mnuFileImport|&Import|mnuImport"), QStringLiteral(">mnuFileExport|&Export|mnuExport"),
                     QStringLiteral("--"), QStringLiteral("pagesetup|Print Setup..."),
                     QStringLiteral("printpreview|Print Preview"), QStringLiteral("print|Print..."), QStringLiteral("--")};
    for (int i = 0; i < 5; ++i)
        file << QStringLiteral("mnuList%1|&%2").arg(i).arg(i + 1);
    file << QStringLiteral("--") << QStringLiteral("Logoff|Logoff") << QStringLiteral("exit|E&xit");
    fill(QStringLiteral("mnuFile"), Band::ddBTPopup, QString(), file);
    fill(QStringLiteral("mnuNewEdit"), Band::ddBTPopup, QString(),
         {QStringLiteral("Find Menu|&Find"), QStringLiteral("Find Next|Find &Next"), QStringLiteral("findUser|Find &User")});
    fill(QStringLiteral("mnuTools"), Band::ddBTPopup, QString(),
         {QStringLiteral("Backup Database|&Backup Database"), QStringLiteral("Compact/Repair Database|&Compact/Repair Database"),
          QStringLiteral("--"), QStringLiteral("updateMediaCount|&Update Media Count"),
          QStringLiteral("updateLegacyData|Update &Legacy Data")});
    for (const char* n : {"Backup Database", "Compact/Repair Database", "updateMediaCount", "updateLegacyData"})
        tools.Item(QString::fromLatin1(n))->setCategory(QStringLiteral("VL Tools"));
    fill(QStringLiteral("mnuView"), Band::ddBTPopup, QString(),
         {QStringLiteral("sortAs|Sort &Ascending"), QStringLiteral("sortDe|Sort &Descending"), QStringLiteral("--"),
          QStringLiteral("Select|&Select Records"), QStringLiteral("Group|&Group Records"), QStringLiteral("--"),
          QStringLiteral("viewStandard|Standard Toolbar"), QStringLiteral("viewBandGrid|Grid Toolbar"),
          QStringLiteral("viewBandStatus|Status Toolbar"), QStringLiteral("--"),
          QStringLiteral("viewDisabledUsers|Show &Disabled Users"), QStringLiteral("--"), QStringLiteral("refreshGrid|Refresh")});
    // A plain tool that shows a check mark: the command itself inverts it.
    fill(QStringLiteral("mnuHelp"), Band::ddBTPopup, QString(),
         {QStringLiteral("miHContents|&Help Topic..."), QStringLiteral("miHIndex|&Contents..."), QStringLiteral("--"),
          QStringLiteral("miHSupport|&Support"), QStringLiteral("miHVLWeb|Veltora on the &Web"), QStringLiteral("--"),
          QStringLiteral("miHAbout|&About Veltora...")});

    Band* menuBar = fill(QStringLiteral("mnuMain"), Band::ddBTMenuBar, QString(),
                         {QStringLiteral(">file|&File|mnuFile"), QStringLiteral(">edit|&Edit|mnuNewEdit"),
                          QStringLiteral(">Tools|&Tools|mnuTools"), QStringLiteral(">View|&View|mnuView"),
                          QStringLiteral(">Help|&Help|mnuHelp")});
    menuBar->setVisible(true);

    Tool* search = tools.Add(nextId++, QStringLiteral("txtSearchTree"));
    search->setControlType(Tool::ddTTEdit);
    search->setWidth(2000);
    // Commands of the handler that no band shows (reached by code or shortcuts).
    for (const char* n : {"Home", "Print", "Select All", "undo", "help"})
        tools.Add(nextId++, QString::fromLatin1(n));
    for (const char* n : {"cut", "copy", "paste", "deleteObject", "clear", "Find", "testWizard", "deleteGrid"})
        if (!tools.Find(QString::fromLatin1(n)))
            tools.Add(nextId++, QString::fromLatin1(n));
    fill(QStringLiteral("Standard"), Band::ddBTNormal, QStringLiteral("Standard"),
         {QStringLiteral("newTest|New &Test"), QStringLiteral("newSurvey|New Surve&y"),
          QStringLiteral("newQBank|&New &Question Bank"), QStringLiteral("openTest|&Open"),
          QStringLiteral("testWizard|Test Wizard"), QStringLiteral("newClass|New &Class"), QStringLiteral("newUser|New &User"),
          QStringLiteral("print|Print..."), QStringLiteral("printpreview|Print Preview"), QStringLiteral("--"),
          QStringLiteral("cut|C&ut"), QStringLiteral("copy|&Copy"), QStringLiteral("paste|&Paste"),
          QStringLiteral("deleteObject|Delete"), QStringLiteral("--"), QStringLiteral("clear|Clear"), QStringLiteral("--"),
          QStringLiteral("findUser|Find User"), QStringLiteral("Find|&Find"), QStringLiteral("Find Next|Find Next"),
          QStringLiteral("txtSearchTree|"), QStringLiteral("miHContents|&Contents...")});
    const std::pair<const char*, const char*> tips[] = {
        {"newTest", "New Test"}, {"newSurvey", "New Survey"}, {"newQBank", "New Question Bank"}, {"openTest", "Open"},
        {"testWizard", "Test Wizard"}, {"newUser", "New User"}, {"print", "Print"}, {"printpreview", "Print Preview"},
        {"findUser", "Find a User"}, {"miHContents", "Help Contents"}};
    for (const auto& [tool, tip] : tips)
        setBandToolTip(QStringLiteral("Standard"), QString::fromLatin1(tool), QString::fromLatin1(tip));
    fill(QStringLiteral("BandGrid"), Band::ddBTNormal, QStringLiteral("Sort/Group"),
         {QStringLiteral("sortAs|Sort Ascending"), QStringLiteral("sortDe|Sort Descending"), QStringLiteral("--"),
          QStringLiteral("Select|Select"), QStringLiteral("Group|Group"), QStringLiteral("--"),
          QStringLiteral("newFolder|New Folder"), QStringLiteral("newFolderUnder|New Folder Under"), QStringLiteral("--"),
          QStringLiteral("deleteGrid|Delete"), QStringLiteral("--"), QStringLiteral("refreshGrid|Refresh")});

    for (const char* n : {"red", "green", "yellow", "null", "statusText"})
        tools.Add(nextId++, QString::fromLatin1(n))->setControlType(Tool::ddTTLabel);
    tools.Item(QStringLiteral("red"))->setPicture(0, QIcon::fromTheme(QStringLiteral("dialog-error")));
    tools.Item(QStringLiteral("green"))->setPicture(0, QIcon::fromTheme(QStringLiteral("dialog-ok")));
    tools.Item(QStringLiteral("yellow"))->setPicture(0, QIcon::fromTheme(QStringLiteral("dialog-warning")));
    Tool* percent = tools.Add(nextId++, QStringLiteral("statusPercent"));
    percent->setControlType(Tool::ddTTForm);
    Band* status = fill(QStringLiteral("bandStatus"), Band::ddBTStatusBar, QStringLiteral("Status Bar"),
                        {QStringLiteral("red|"), QStringLiteral("green|"), QStringLiteral("yellow|"),
                         QStringLiteral("null|"), QStringLiteral("--"), QStringLiteral("statusText|"),
                         QStringLiteral("statusPercent|")});
    status->setDockingArea(Band::ddDABottom);
    for (const char* n : {"red", "green", "yellow", "statusPercent"})
        tools.Item(QString::fromLatin1(n))->setVisible(false);

    // The tree's pop-up menus: hidden menus that the tree opens on its nodes.
    fill(QStringLiteral("mnuClass"), Band::ddBTPopup, QString(),
         {QStringLiteral("mnuCAdd|New Class"), QStringLiteral("mnuCRemove|Remove Class")});
    fill(QStringLiteral("mnuSurveys"), Band::ddBTPopup, QString(),
         {QStringLiteral("mnuSEdit|Edit Survey"), QStringLiteral("mnuSAdd|New Survey"), QStringLiteral("mnuSRemove|Remove Survey"),
          QStringLiteral("mnuSPrintPreview|Print Survey"), QStringLiteral("mnuSEssay|View Essay"),
          QStringLiteral("mnuSProperties|Properties..."), QStringLiteral("mnuSReports|Jump To Reports")});
    fill(QStringLiteral("mnuTests"), Band::ddBTPopup, QString(),
         {QStringLiteral("mnuTEdit|Edit Test"), QStringLiteral("mnuTAdd|New Test"), QStringLiteral("mnuTRemove|Remove Test"),
          QStringLiteral("mnuTPrintPreview|Print Test"), QStringLiteral("mnuTEssay|Score Essays"),
          QStringLiteral("mnuTProps|Properties...")});
    fill(QStringLiteral("mnuUser"), Band::ddBTPopup, QString(),
         {QStringLiteral("mnuUIAdd|New Instructor"), QStringLiteral("mnuUAAdd|New Administrator"),
          QStringLiteral("mnuUAdd|New User"), QStringLiteral("mnuURemove|Remove User"),
          QStringLiteral("mnuNewUserFolder|New User Folder"), QStringLiteral("mnuNewUserFolderUnder|New User Folder Under"),
          QStringLiteral("mnuRemoveUserFolder|Remove User Folder"), QStringLiteral("mnuURefresh|Refresh")});
    fill(QStringLiteral("mnuSubjects"), Band::ddBTPopup, QStringLiteral("Subjects Menu"),
         {QStringLiteral("mnuEditSubject|Edit Subject"), QStringLiteral("mnuNewSubj|New Subject"),
          QStringLiteral("mnuNewSubjUnder|New Subject under"), QStringLiteral("mnuSubjRemove|Remove Subject")});
    fill(QStringLiteral("mnuMedia"), Band::ddBTPopup, QStringLiteral("Media Menu"),
         {QStringLiteral("mnuNewMediaFolder|New Media Folder"), QStringLiteral("mnuNewMediaFolderUnder|New Media Folder Under"),
          QStringLiteral("mnuMediaFolderRemove|Remove Media Folder")});
    fill(QStringLiteral("mnuTreeMenu"), Band::ddBTPopup, QStringLiteral("TreeMenu"),
         {QStringLiteral(">mnuTreeClass|Class|mnuClass"), QStringLiteral(">mnuTreeSurveys|Surveys|mnuSurveys"),
          QStringLiteral(">mnuTreeTests|Tests|mnuTests"), QStringLiteral(">mnuTreeUser|User|mnuUser")});
    for (const char* n : {"mnuSReports", "mnuUIAdd", "mnuUAAdd"}) {
        tools.Item(QString::fromLatin1(n))->setVisible(false);
        tools.Item(QString::fromLatin1(n))->setEnabled(false);
    }
    ActiveBar21->RecalcLayout();
}

// ---- availability and tool states -------------------------------------------------------

void frmTreeview::applyPanelAvailability()
{
    const bool users = uctreeview->panel(QStringLiteral("ucTaker"));
    const bool classes = uctreeview->panel(QStringLiteral("ucClasses"));
    const bool bank = uctreeview->panel(QStringLiteral("ucQuestionBank"));
    const bool media = uctreeview->panel(QStringLiteral("ucMedia"));
    const bool editor = WindowMakers::HasEditorWindow();
    const bool tests = uctreeview->panel(QStringLiteral("ucTest"));
    const ImportExport::Windows& data = ImportExport::windows();
    const VTSVL_TQUICKP::Windows& testWindows = VTSVL_TQUICKP::windows();
    const QList<QPair<const char*, bool>> tools{
        {"testWizard", bool(WindowMakers::dialogs().newTestWizard)},
        {"mnuTAdd", editor},       {"mnuSAdd", editor},
        {"mnuTRemove", tests},     {"mnuSRemove", tests},
        {"mnuTProps", tests && bool(testWindows.testProperties)},
        {"mnuSProperties", tests && bool(testWindows.testProperties)},
        {"mnuTEssay", tests && bool(testWindows.essayGrading)},
        {"mnuSEssay", tests && bool(testWindows.essayGrading)},
        {"impMedia", media},       {"expMedia", media},
        {"impUsers", bool(data.importUsers)},
        {"impScores", bool(data.importScores)},
        {"expUsers", bool(data.exportUsers)},
        {"expTestQ", data.exportTestQuestions && data.exportBankQuestions},
        {"expScores", bool(data.exportScores)},
        {"expTestAct", bool(data.exportActivity)},
        {"newUser", users},        {"mnuUAdd", users},          {"mnuURemove", users},
        {"mnuNewUserFolder", users}, {"mnuNewUserFolderUnder", users}, {"mnuRemoveUserFolder", users},
        {"newClass", classes},     {"mnuCAdd", classes},        {"mnuCRemove", classes},
        {"mnuNewSubj", bank},      {"mnuNewSubjUnder", bank},   {"mnuSubjRemove", bank},
        {"mnuNewMediaFolder", media}, {"mnuNewMediaFolderUnder", media}, {"mnuMediaFolderRemove", media},
        {"openTest", editor},      {"mnuTEdit", editor},        {"mnuSEdit", editor},
        {"mnuEditSubject", editor}, {"newTest", editor},         {"newSurvey", editor},
        {"newQBank", editor},      {"mnuList0", editor},        {"mnuList1", editor},
        {"mnuList2", editor},      {"mnuList3", editor},        {"mnuList4", editor},
    };
    for (const auto& [name, available] : tools)
        setToolAvailable(QString::fromLatin1(name), available);
    // The folder tools work on the categories whose panels are there.
    QSet<QString> newOn, underOn;
    if (users) {
        newOn += {QStringLiteral("Instructors"), QStringLiteral("Takers"), QStringLiteral("Admins"), QStringLiteral("UserTopic")};
        underOn += QStringLiteral("UserTopic");
    }
    if (bank) {
        newOn += {QStringLiteral("QB"), QStringLiteral("QBTopic")};
        underOn += QStringLiteral("QBTopic");
    }
    if (media) {
        newOn += {QStringLiteral("Media"), QStringLiteral("MediaTopic")};
        underOn += QStringLiteral("MediaTopic");
    }
    setToolAvailable(QStringLiteral("newFolder"), true);
    setToolAvailable(QStringLiteral("newFolderUnder"), true);
    m_onlyOnTags.insert(QStringLiteral("newFolder"), newOn);
    m_onlyOnTags.insert(QStringLiteral("newFolderUnder"), underOn);
}

void frmTreeview::newFolderCommand(bool under)
{
    Node* n = selectedNode();
    if (!n)
        return;
    const QString tag = selectedTag();
    Node* parent = n->Parent();
    const QString parentKey = parent ? parent->Key() : QString();
    auto idOf = [](const QString& key) { return int32_t(vb::Val(key.mid(1))); };
    if (tag == QLatin1String("QB") && !under) {
        uctreeview->addTopic(0);
    } else if (tag == QLatin1String("QBTopic")) {
        uctreeview->addTopic(under ? idOf(n->Key()) : (parentKey == QLatin1String("QB") ? 0 : idOf(parentKey)));
    } else if (tag == QLatin1String("Media") && !under) {
        uctreeview->addMediaFolder(0);
    } else if (tag == QLatin1String("MediaTopic")) {
        uctreeview->addMediaFolder(under ? idOf(n->Key()) : (parentKey == QLatin1String("Media") ? 0 : idOf(parentKey)));
    } else if ((tag == QLatin1String("Instructors") || tag == QLatin1String("Takers") || tag == QLatin1String("Admins")) && !under) {
        uctreeview->addUserFolder(0, int16_t(tag == QLatin1String("Instructors") ? 2 : tag == QLatin1String("Takers") ? 3 : 1));
    } else if (tag == QLatin1String("UserTopic")) {
        const int type = uctreeview->getFolderUserType(n);
        if (type < 1 || type > 3)
            return;
        const bool top = parentKey == QLatin1String("Takers") || parentKey == QLatin1String("Admins")
                         || parentKey == QLatin1String("Instructors");
        uctreeview->addUserFolder(under ? idOf(n->Key()) : (top ? 0 : idOf(parentKey)), int16_t(type));
    }
}

void frmTreeview::setToolAvailable(const QString& toolName, bool available)
{
    if (available) {
        m_unavailable.remove(toolName);
        m_onlyOnTags.remove(toolName);
    } else {
        m_unavailable.insert(toolName);
    }
    if (Tool* t = ActiveBar21->Tools().Find(toolName))
        t->setEnabled(available);
}

bool frmTreeview::toolAvailable(const QString& toolName) const
{
    if (m_unavailable.contains(toolName))
        return false;
    const auto only = m_onlyOnTags.constFind(toolName);
    return only == m_onlyOnTags.cend() || only->contains(selectedTag());
}

QStringList frmTreeview::unavailableTools() const
{
    QSet<QString> all = m_unavailable;
    for (auto it = m_onlyOnTags.cbegin(); it != m_onlyOnTags.cend(); ++it)
        all.insert(it.key());
    QStringList names(all.begin(), all.end());
    names.sort();
    return names;
}

void frmTreeview::setToolEnabled(const QString& name, bool enabled)
{
    if (Tool* t = ActiveBar21->Tools().Find(name))
        t->setEnabled(enabled && toolAvailable(name));
}

void frmTreeview::setBandToolTip(const QString& band, const QString& tool, const QString& tip)
{
    if (Band* b = ActiveBar21->Bands().Find(band))
        if (Tool* t = b->Tools().Find(tool))
            t->setToolTipText(tip);
}

void frmTreeview::enableDelete(bool enabled)
{
    setToolEnabled(QStringLiteral("deleteObject"), enabled);
    Node* n = selectedNode();
    setBandToolTip(QStringLiteral("Standard"), QStringLiteral("deleteObject"),
                   enabled && n ? QStringLiteral("Delete ") + n->Text() : QString());
}

void frmTreeview::showTreeMenu(const QString& band, const QList<TreeRules::MenuItem>& items)
{
    Band* menu = ActiveBar21->Bands().Find(band);
    if (!menu)
        return;
    for (const TreeRules::MenuItem& item : items) {
        setToolEnabled(item.name, item.enabled);
        if (Tool* t = ActiveBar21->Tools().Find(item.name))
            t->setVisible(item.visible);
        if (!item.caption.isEmpty())
            if (Tool* placed = menu->Tools().Find(item.name))
                placed->setCaption(item.caption);
    }
    menu->PopupMenu();
}

void frmTreeview::enableRefresh(bool enabled) { setToolEnabled(QStringLiteral("refreshGrid"), enabled); }

void frmTreeview::enablePrintPreview(bool enabled)
{
    setToolEnabled(QStringLiteral("print"), enabled);
    setToolEnabled(QStringLiteral("printpreview"), enabled);
}

void frmTreeview::setGridTools(bool groupEnabled)
{
    Band* grid = ActiveBar21->Bands().Item(QStringLiteral("BandGrid"));
    for (const char* n : {"sortAs", "sortDe", "Select"})
        grid->Tools().Item(QString::fromLatin1(n))->setEnabled(false);
    grid->Tools().Item(QStringLiteral("Group"))->setEnabled(groupEnabled);
}

void frmTreeview::setFolderTools(bool newEnabled, bool underEnabled, const QString& word, const QString& nodeText)
{
    setToolEnabled(QStringLiteral("newFolder"), newEnabled);
    setBandToolTip(QStringLiteral("BandGrid"), QStringLiteral("newFolder"), newEnabled ? QStringLiteral("New ") + word : QString());
    setToolEnabled(QStringLiteral("newFolderUnder"), underEnabled);
    setBandToolTip(QStringLiteral("BandGrid"), QStringLiteral("newFolderUnder"),
                   underEnabled ? QStringLiteral("Add a ") + word + QStringLiteral(" under ") + nodeText : QString());
}

void frmTreeview::syncBandViews(const QString& bandName)
{
    auto& bands = ActiveBar21->Bands();
    if (!bandName.isEmpty()) {
        Band* b = bands.Item(bandName);
        b->setVisible(!b->Visible());
        ActiveBar21->RecalcLayout();
    }
    auto& tools = ActiveBar21->Tools();
    tools.Item(QStringLiteral("viewBandGrid"))->setChecked(bands.Item(QStringLiteral("BandGrid"))->Visible());
    tools.Item(QStringLiteral("viewStandard"))->setChecked(bands.Item(QStringLiteral("Standard"))->Visible());
    tools.Item(QStringLiteral("viewBandStatus"))->setChecked(bands.Item(QStringLiteral("bandStatus"))->Visible());
}

// ---- status band and progress -----------------------------------------------------------

void frmTreeview::showStatus(const QString& text, int16_t icon)
{
    auto& tools = ActiveBar21->Tools();
    const char* names[] = {"null", "red", "green", "yellow"};
    for (int i = 0; i < 4; ++i)
        tools.Item(QString::fromLatin1(names[i]))->setVisible(i == icon);
    tools.Item(QStringLiteral("statusText"))->setCaption(text);
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ActiveBar21->RecalcLayout();
}

void frmTreeview::startPercent()
{
    auto& tools = ActiveBar21->Tools();
    Tool* text = tools.Item(QStringLiteral("statusText"));
    Tool* percent = tools.Item(QStringLiteral("statusPercent"));
    if (percent->Custom() != ProgressBar1)
        percent->setCustom(ProgressBar1);
    ProgressBar1->setFixedWidth(platform::ui::TwipsToPixels(text->Width() + 60));
    text->setCaption(QStringLiteral("0%"));
    text->setVisible(false);
    percent->setVisible(true);
    for (const char* n : {"null", "red"}) {
        Tool* t = tools.Item(QString::fromLatin1(n));
        t->setVisible(!t->Visible());
    }
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ActiveBar21->RecalcLayout();
    ProgressBar1->setValue(0);
    repaint();
}

void frmTreeview::showPercent(float percent)
{
    ActiveBar21->Tools().Item(QStringLiteral("statusText"))->setCaption(vb::CStr(vb::Round(percent, 2)) + u'%');
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ProgressBar1->setValue(qBound(0, int(vb::Round(percent)), 100));
}

void frmTreeview::endPercent()
{
    auto& tools = ActiveBar21->Tools();
    Tool* text = tools.Item(QStringLiteral("statusText"));
    text->setCaption(QString());
    text->setVisible(true);
    tools.Item(QStringLiteral("statusPercent"))->setVisible(false);
    tools.Item(QStringLiteral("null"))->setVisible(true);
    tools.Item(QStringLiteral("red"))->setVisible(false);
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ActiveBar21->RecalcLayout();
    repaint();
}

// ---- load -------------------------------------------------------------------------------

bool frmTreeview::RunLoadSteps(const std::vector<std::function<void()>>& steps)
{
    const auto endWith = [](const QString& description) {
        platform::MsgBox(QStringLiteral("Unexpected Error: ") + description, vb::vbOKOnly);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (const vb::VLError& e) {
            if (e.Number() == 3024)
                continue;
            return endWith(e.Description());
        } catch (const std::exception& e) {
            return endWith(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            // Nothing may leave the window's constructor: an error of any kind ends the program the same way.
            return endWith(QStringLiteral("An error of an unknown kind occurred."));
        }
    }
    return true;
}

void frmTreeview::Form_Load()
{
    const std::vector<std::function<void()>> steps = {
        [&] { syncBandViews(); },
        [&] { ActiveBar21->Tools().Item(QStringLiteral("statusPercent"))->setCustom(ProgressBar1); },
        [&] {
            const bool show = vb::GetSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("viewDisabledUsers"),
                                             QStringLiteral("False")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            ActiveBar21->Tools().Item(QStringLiteral("viewDisabledUsers"))->setChecked(show);
        },
        [&] { m_searchStart = 1; },
        [&] {
            const QString cap = QStringLiteral("New ") + Session().vldb()->ClassReferenceSingular();
            setBandToolTip(QStringLiteral("Standard"), QStringLiteral("newClass"), cap);
            if (Tool* t = ActiveBar21->Bands().Item(QStringLiteral("Standard"))->Tools().Find(QStringLiteral("newClass")))
                t->setCaption(cap);
        },
        [&] {
            const bool access = Session().vldb()->Database().DatabaseEngineType() == 1;
            Band* menu = ActiveBar21->Bands().Item(QStringLiteral("mnuTools"));
            menu->Tools().Item(QStringLiteral("Compact/Repair Database"))->setVisible(access);
            menu->Tools().Item(QStringLiteral("Backup Database"))->setVisible(access);
        },
        [&] {
            if (CurrentUser().UserType == 1)
                uctreeview->userClassesSQL = QStringLiteral("select * from classes order by cl_code");
            else
                uctreeview->userClassesSQL =
                    QStringLiteral("SELECT distinct classes.CL_ID, classes.CL_CODE, classes.CL_DESC, classes.Type from classes "
                                   "left outer join takers_classes ON takers_classes.cl_id = classes.cl_id where "
                                   "takers_classes.ta_id = ") +
                    QString::number(CurrentUser().ID) + QStringLiteral(" OR classes.cl_code = '") + QStringLiteral("ARCHIVE") +
                    QStringLiteral("' order by classes.cl_code");
        },
        [&] {
            uctreeview->showDisabledUsers = ActiveBar21->Tools().Item(QStringLiteral("viewDisabledUsers"))->Checked();
        },
        [&] {
            sLastRightPanel = panel(QStringLiteral("ucAppHelp"));
            m_lastPanelName.clear();
        },
        [&] {
            tvwDB()->Nodes().Add(QVariant(), platform::ui::tvwNext, QString(), CurrentUser().FullName(), QStringLiteral("Top"))
                ->setTag(QStringLiteral("Top"));
        },
        [&] { Module1::RefreshMRUMenu(); },
        [&] {
            const QString cls = Session().vldb()->ClassReferenceSingular();
            ActiveBar21->Tools().Item(QStringLiteral("mnuCAdd"))->setCaption(QStringLiteral("New ") + cls);
            ActiveBar21->Tools().Item(QStringLiteral("mnuCRemove"))->setCaption(QStringLiteral("Remove ") + cls);
        },
    };
    RunLoadSteps(steps);
}

void frmTreeview::prepareTreeAndMenus()
{
    ActiveBar21->Bands().Item(QStringLiteral("mnuMain"))->Tools().Item(QStringLiteral("Tools"))->setVisible(CurrentUser().UserType == 1);
    uctreeview->LoadNodes();
    if (!CurrentUser().canCreateNewClasses) {
        setToolEnabled(QStringLiteral("newClass"), false);
        setToolEnabled(QStringLiteral("mnuCAdd"), false);
    }
    if (Node* n = selectedNode())
        uctreeview->tvwDB_NodeClick(n);
    if (tvwDB()->Nodes().Count() > 0)
        tvwDB()->Nodes().Item(1)->setExpanded(true);
    ActiveBar21->RecalcLayout();
}

void frmTreeview::loadData()
{
    prepareTreeAndMenus();
    Session().Log(QString(), 1, CurrentUser().ID);
    const int32_t limit = Session().warningOnLogs;
    if (limit > 0) {
        const int32_t logs = Session().vldb()->Count(QStringLiteral("logs"), QString());
        if (logs > limit)
            platform::MsgBox(QStringLiteral("There are ") + QString::number(logs) + QStringLiteral(" log records."), vb::vbExclamation);
    }
}

// The focus goes to the new window once it is up; clicks simulated on the screen are
// not dependable here, so the window and its tree are given the focus directly.
void frmTreeview::Timer1_Timer()
{
    Timer1->setEnabled(false);
    activateWindow();
    if (auto* tree = tvwDB())
        tree->setFocus(Qt::OtherFocusReason);
    Text1->move(Text1->x(), -1000);
}

// ---- window events ----------------------------------------------------------------------

void frmTreeview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ActiveBar21) {
        ActiveBar21->RecalcLayout();
        // The navigation control fills what the bands leave free.
        if (uctreeview)
            uctreeview->setGeometry(platform::ui::TwipsToPixels(ActiveBar21->ClientAreaLeft()),
                                    platform::ui::TwipsToPixels(ActiveBar21->ClientAreaTop()),
                                    platform::ui::TwipsToPixels(ActiveBar21->ClientAreaWidth()),
                                    platform::ui::TwipsToPixels(ActiveBar21->ClientAreaHeight()));
    }
}

void frmTreeview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && uctreeview) {
        auto* test = qobject_cast<QWidget*>(panel(QStringLiteral("ucTest")));
        if (test && test->isVisible())
            if (WindowMakers::TestNodePanel* p = WindowMakers::TestNodePanel::of(test))
                p->loadScores();
    }
}

bool frmTreeview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !m_shutDown) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* ke = static_cast<QKeyEvent*>(event);
        // The filter sees the key again on each parent it propagates to: only its first receiver counts.
        if (w && w == QApplication::focusWidget() && w->window() == this && ke->key() == Qt::Key_Delete && (ke->modifiers() & Qt::ControlModifier)) {
            try {
                if (VeltoraPanel* shown = VeltoraPanel::of(sLastRightPanel))
                    shown->keyPress(46);
            } catch (...) {
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTreeview::closeEvent(QCloseEvent* event)
{
    shutdown();
    event->accept();
}

// ---- search box -------------------------------------------------------------------------

void frmTreeview::searchKeyDown(Tool* tool, int keyCode, int shift)
{
    if (tool->Name() != QLatin1String("txtSearchTree"))
        return;
    auto* edit = qobject_cast<QLineEdit*>(tool->editWidget());
    if (shift & 2) {   // Ctrl: the box's own editing keys, then nothing goes further
        if (edit) {
            switch (keyCode) {
            case 'A': edit->selectAll(); break;
            case 'C': edit->copy(); break;
            case 'V': edit->paste(); break;
            case 'Z': edit->undo(); break;
            default: break;
            }
        }
        ActiveBar21->CancelKey();
        return;
    }
    if (keyCode == 13) {
        findNextNode();
        ActiveBar21->CancelKey();
    } else {
        m_searchStart = 1;
    }
}

void frmTreeview::findNextNode()
{
    const QString text = ActiveBar21->Tools().Item(QStringLiteral("txtSearchTree"))->Text();
    if (text.isEmpty())
        return;
    auto* tree = tvwDB();
    // Tree order: the nodes as they stand from the first root down.
    QList<Node*> order;
    std::function<void(Node*)> walk = [&](Node* n) {
        for (; n; n = n->Next()) {
            order << n;
            walk(n->Child());
        }
    };
    if (tree->Nodes().Count() > 0)
        walk(tree->Nodes().Item(1)->Root()->FirstSibling());
    for (int i = m_searchStart; i <= order.size(); ++i) {
        Node* n = order[i - 1];
        if (n->Text().contains(text, Qt::CaseInsensitive)) {
            tree->setSelectedItem(n);
            n->EnsureVisible();
            uctreeview->tvwDB_NodeClick(n);
            m_searchStart = i + 1;
            return;
        }
    }
    m_searchStart = 1;
}

// ---- helpers ----------------------------------------------------------------------------

Node* frmTreeview::selectedNode() const
{
    auto* tree = tvwDB();
    return tree ? tree->SelectedItem() : nullptr;
}

QString frmTreeview::selectedTag() const
{
    Node* n = selectedNode();
    return n ? n->Tag().toString() : QString();
}

QObject* frmTreeview::panel(const QString& name) const
{
    return panelFinder ? panelFinder(name) : uctreeview->GetControl(name);
}

frmTreeview::ProgramStarter& frmTreeview::programStarter()
{
    static ProgramStarter starter = [](const QString& program, const QStringList& args) {
        return !program.isEmpty() && QProcess::startDetached(program, args);
    };
    return starter;
}

frmTreeview::UrlOpener& frmTreeview::urlOpener()
{
    // The suite's one opener of web addresses, shared with the links in rich text.
    return modURL_RTF::urlOpener();
}

QString frmTreeview::programPath(const QString& designName)
{
    return platform::FindPathNoCase(platform::JoinPath(Session().sMyPath(), platform::ProgramFileName(designName)));
}

void frmTreeview::updateNewImage(int32_t mediaId, const QString& description, int16_t mediaType)
{
    Node* media = tvwDB()->Nodes().Find(QStringLiteral("Media"));
    if (!media)
        return;
    if (WindowMakers::MediaNodePanel* p = WindowMakers::MediaNodePanel::of(panel(QStringLiteral("ucMedia"))))
        p->appendMediaToTree(tvwDB(), mediaId, description, mediaType, media->Index());
}

// ---- shutdown ---------------------------------------------------------------------------

void frmTreeview::shutdown(QWidget* leaveOpen)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    Timer1->setEnabled(false);
    try {
        uctreeview->TerminatePanels();
    } catch (...) {
    }
    try {
        Session().Log(QString(), 2, CurrentUser().ID);
    } catch (...) {
    }
    // The report engine has no engine-wide state to close (nothing like a print engine to end).
    try {
        if (Session().curLock())
            Session().curLock()->DropLock();
    } catch (...) {
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w != leaveOpen && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            w->close();
    hide();
    if (!Session().sMyPath().isEmpty()) {
        QDir dir(Session().sMyPath());
        for (const QString& f : dir.entryList({QStringLiteral("VLD*.TMP")}, QDir::Files))
            QFile::remove(dir.filePath(f));
    }
    close();
    VeltoraProgram::EndIfNoWindowOpen();
}

void frmTreeview::Logoff()
{
    if (m_shutDown)
        return;
    shutdown();
    if (Session().showLogin)
        Session().showLogin();
}

// ---- command dispatch -------------------------------------------------------------------

void frmTreeview::ActiveBar21_ToolClick(Tool* tool)
{
    if (!tool || m_shutDown)
        return;
    const QString name = tool->Name();
    if (!toolAvailable(name))
        return;
    try {
        runCommand(name);
    } catch (const vb::VLError& e) {
        if (!ignoresErrors(name))
            modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        if (!ignoresErrors(name))
            modErrors::ShowAppError(e);
    }
}

void frmTreeview::runCommand(const QString& name)
{
    VeltoraPanel* shown = VeltoraPanel::of(sLastRightPanel);
    if (name == QLatin1String("exit")) {
        shutdown();
    } else if (name == QLatin1String("Logoff")) {
        Logoff();
    } else if (name == QLatin1String("pagesetup")) {
        CommonDialog1->setCancelError(false);
        CommonDialog1->ShowPrinter();
    } else if (name == QLatin1String("Backup Database")) {
        doTools(false);
    } else if (name == QLatin1String("Compact/Repair Database")) {
        doTools(true);
    } else if (name == QLatin1String("updateMediaCount")) {
        UpdateMediaCount();
    } else if (name == QLatin1String("viewDisabledUsers")) {
        toggleDisabledUsers();
    } else if (name == QLatin1String("viewBandGrid")) {
        syncBandViews(QStringLiteral("BandGrid"));
    } else if (name == QLatin1String("viewBandStatus")) {
        syncBandViews(QStringLiteral("bandStatus"));
    } else if (name == QLatin1String("viewStandard")) {
        syncBandViews(QStringLiteral("Standard"));
    } else if (name == QLatin1String("Print")) {
        if (shown)
            shown->printReport(0);
    } else if (name == QLatin1String("Home")) {
        goHome();
    } else if (name == QLatin1String("Select All")) {
        if (shown)
            shown->keyPress(QStringLiteral("A"));
    } else if (name == QLatin1String("undo")) {
        if (shown)
            shown->keyPress(QStringLiteral("Z"));
    } else if (name == QLatin1String("clear")) {
        if (QApplication::focusWidget() && shown)
            shown->keyPress(QStringLiteral("Del"));
    } else if (name == QLatin1String("Find")) {
        m_searchStart = 1;
        findNextNode();
    } else if (name == QLatin1String("Find Next")) {
        findNextNode();
    } else if (name == QLatin1String("Find Menu")) {
        if (QWidget* box = ActiveBar21->Tools().Item(QStringLiteral("txtSearchTree"))->editWidget())
            box->setFocus(Qt::ShortcutFocusReason);
    } else if (name == QLatin1String("help") || name == QLatin1String("miHContents")) {
        if (m_helpContextID == 0)
            modHHSubclass::ShowHelpIndex();
        else
            modHHSubclass::ShowHelpTopic(QString::number(m_helpContextID));
    } else if (name == QLatin1String("miHIndex")) {
        modHHSubclass::ShowHelpContents();
    } else if (name == QLatin1String("miHVLWeb")) {
        openWebPage(QStringLiteral("WebSite"), QStringLiteral("https://www.veltora.example/"));
    } else if (name == QLatin1String("miHSupport")) {
        openWebPage(QStringLiteral("SupportPage"), QStringLiteral("https://www.veltora.example/support/"));
    } else if (name == QLatin1String("miHAbout")) {
        frmAbout about(this);
        about.exec();
    } else if (name == QLatin1String("Select")) {
        Band* grid = ActiveBar21->Bands().Item(QStringLiteral("BandGrid"));
        grid->Tools().Item(QStringLiteral("Select"))->setEnabled(false);
        grid->Tools().Item(QStringLiteral("Group"))->setEnabled(true);
        grid->Tools().Item(QStringLiteral("sortAs"))->setEnabled(false);
        grid->Tools().Item(QStringLiteral("sortDe"))->setEnabled(false);
        if (shown)
            shown->setSelectGrid();
    } else if (name == QLatin1String("Group")) {
        Band* grid = ActiveBar21->Bands().Item(QStringLiteral("BandGrid"));
        grid->Tools().Item(QStringLiteral("Group"))->setEnabled(false);
        for (const char* n : {"Select", "sortAs", "sortDe"})
            grid->Tools().Item(QString::fromLatin1(n))->setEnabled(true);
        if (shown)
            shown->setSortGrid();
    } else if (name == QLatin1String("sortAs") || name == QLatin1String("sortDe")) {
        if (shown)
            shown->sort(name == QLatin1String("sortAs") ? 0 : 1);
    } else if (name == QLatin1String("refreshGrid")) {
        if (shown)
            shown->keyPress(QStringLiteral("F5"));
        if (selectedNode()) {
            const QString tag = selectedTag();
            setGridTools(tag == QLatin1String("Locks") || tag == QLatin1String("Logs"));
        }
    } else if (name == QLatin1String("deleteObject")) {
        const QString tag = selectedTag();
        if (tag == QLatin1String("Locks") || tag == QLatin1String("Logs")) {
            if (VeltoraGridPanel* g = VeltoraGridPanel::of(sLastRightPanel))
                g->Delete();
        } else {
            uctreeview->DeleteObject();
        }
    } else if (name == QLatin1String("newUser") || name == QLatin1String("mnuUAdd")) {
        uctreeview->newUser_Click();
    } else if (name == QLatin1String("newClass") || name == QLatin1String("mnuCAdd")) {
        uctreeview->newClass_Click();
    } else if (name == QLatin1String("mnuCRemove") || name == QLatin1String("mnuURemove")) {
        uctreeview->tvwDB_KeyUp(46, 0);
    } else if (name == QLatin1String("mnuRemoveUserFolder") || name == QLatin1String("mnuSubjRemove")
               || name == QLatin1String("mnuMediaFolderRemove")) {
        uctreeview->DeleteObject();
    } else if (name == QLatin1String("newFolder") || name == QLatin1String("mnuNewUserFolder")
               || name == QLatin1String("mnuNewSubj") || name == QLatin1String("mnuNewMediaFolder")) {
        newFolderCommand(false);
    } else if (name == QLatin1String("newFolderUnder") || name == QLatin1String("mnuNewUserFolderUnder")
               || name == QLatin1String("mnuNewSubjUnder") || name == QLatin1String("mnuNewMediaFolderUnder")) {
        newFolderCommand(true);
    } else if (name == QLatin1String("mnuTAdd") || name == QLatin1String("mnuSAdd")) {
        frmVL::newItem(name == QLatin1String("mnuTAdd") ? 0 : 1);
    } else if (name == QLatin1String("mnuTRemove") || name == QLatin1String("mnuSRemove")) {
        uctreeview->tvwDB_KeyUp(46, 0);
    } else if (name == QLatin1String("mnuTProps") || name == QLatin1String("mnuSProperties")) {
        if (WindowMakers::TestNodePanel* p = WindowMakers::TestNodePanel::of(panel(QStringLiteral("ucTest"))))
            p->EditProps();
    } else if (name == QLatin1String("mnuTEssay") || name == QLatin1String("mnuSEssay")) {
        if (WindowMakers::TestNodePanel* p = WindowMakers::TestNodePanel::of(panel(QStringLiteral("ucTest"))))
            p->ScoreEssay();
    } else if (name == QLatin1String("testWizard")) {
        newTestWizard();
    } else if (name == QLatin1String("impMedia")) {
        ImportExport::doImportMedia(*this);
    } else if (name == QLatin1String("impVLTest")) {
        ImportExport::doImportTest(*this);
    } else if (name == QLatin1String("impUsers")) {
        ImportExport::impUsers(*this);
    } else if (name == QLatin1String("impScores")) {
        ImportExport::impScores(*this);
    } else if (name == QLatin1String("expVLTest")) {
        ImportExport::doExportTest(*this);
    } else if (name == QLatin1String("expTestQ")) {
        ImportExport::doExportQuestions(*this);
    } else if (name == QLatin1String("expSCORM12")) {
        ImportExport::doExportScorm(*this);
    } else if (name == QLatin1String("expMedia")) {
        ImportExport::doExportMedia(*this);
    } else if (name == QLatin1String("expScores")) {
        ImportExport::ExpScores(*this);
    } else if (name == QLatin1String("expTestAct")) {
        ImportExport::doExportTestActivity(*this);
    } else if (name == QLatin1String("expUsers")) {
        ImportExport::expUsers(*this);
    } else if (name == QLatin1String("mnuTEdit") || name == QLatin1String("mnuSEdit") || name == QLatin1String("mnuEditSubject")) {
        uctreeview->tvwDB_DblClick();
    } else if (name == QLatin1String("openTest")) {
        const QString tag = selectedTag();
        if (tag == QLatin1String("Tests") || tag == QLatin1String("Surveys") || tag == QLatin1String("QBTopic"))
            uctreeview->tvwDB_DblClick();
        else
            platform::MsgBox(QStringLiteral("Please choose a Test under a Class."), vb::vbExclamation);
    } else if (name == QLatin1String("newTest") || name == QLatin1String("newSurvey") || name == QLatin1String("newQBank")) {
        frmVL::newItem(name == QLatin1String("newTest") ? 0 : name == QLatin1String("newSurvey") ? 1 : 3);
    } else if (name.startsWith(QLatin1String("mnuList")) && name.size() == 8 && name.at(7).isDigit()) {
        frmVL::openRecentTest(name.at(7).digitValue() + 1);
    } else if (name == QLatin1String("findUser")) {
        findUser();
    } else if (name == QLatin1String("mnuURefresh")) {
        uctreeview->refreshUsers();
    } else if (name == QLatin1String("mnuTPrintPreview") || name == QLatin1String("mnuSPrintPreview")) {
        printSelectedTest();
    } else if (name == QLatin1String("print") || name == QLatin1String("printpreview")) {
        // By node: a test or survey as "Print Test"; classes and users nothing; else the panel's report.
        const QString tag = selectedTag();
        if (tag == QLatin1String("Tests") || tag == QLatin1String("Surveys")) {
            printSelectedTest();
        } else if (tag != QLatin1String("Class") && tag != QLatin1String("User") && tag != QLatin1String("MyAccount") && shown) {
            try {
                shown->printReport(name == QLatin1String("printpreview") ? 1 : 2);
            } catch (const vb::VLError&) {
            }
        }
    }
    // Every other name (cut, copy, paste, deleteGrid, updateLegacyData, txtSearchTree,
    // menu titles) does nothing.
}

void frmTreeview::newTestWizard()
{
    const auto& wizard = WindowMakers::dialogs().newTestWizard;
    if (!wizard)
        return;
    CurrentTest().Reset();
    wizard(this);
    if (!CurrentTest().IsValid())
        return;
    const bool edit = CurrentTest().TestComplete;
    uctreeview->refreshTree(true);
    Node* node = tvwDB()->Nodes().Find(QStringLiteral("t%1k%2").arg(CurrentTest().ID).arg(CurrentClass().ID));
    if (!node)
        return;
    node->EnsureVisible();
    tvwDB()->setSelectedItem(node);
    uctreeview->tvwDB_NodeClick(node);
    if (edit)
        uctreeview->tvwDB_DblClick();
}

void frmTreeview::printSelectedTest()
{
    Node* node = selectedNode();
    if (!node)
        return;
    const QString key = node->Key();
    const int k = int(key.indexOf(u'k'));
    const int32_t testId = int32_t(vb::Val(k > 0 ? key.mid(1, k - 1) : key.mid(1)));
    const int32_t classId = k > 0 ? int32_t(vb::Val(key.mid(k + 1))) : 0;
    frmTestPreview preview(*Session().vldb(), this);
    if (VLCommonSession* common = Session().common())
        preview.setCacheSession(modCache::CacheSession::of(*common));
    bool ok = false;
    {
        platform::Hourglass busy;
        ok = preview.PrintTest(testId, classId, 1);
    }
    if (ok)
        frmTestPreview::modalShow()(preview);
}

void frmTreeview::findUser()
{
    auto select = [this](int32_t id) {
        uctreeview->ensureUserFolder(id);
        Node* n = tvwDB()->Nodes().Find(QStringLiteral("u%1").arg(id));
        if (!n)
            return false;
        n->EnsureVisible();
        tvwDB()->setSelectedItem(n);
        uctreeview->tvwDB_NodeClick(n);
        return true;
    };
    frmFind dialog(this, Session().vldb()->Database(),
                   modFindUser::UserTypeFloor(CurrentUser().UserType, CurrentUser().Username), uctreeview->showDisabledUsers,
                   select);
    dialog.exec();
}

void frmTreeview::openWebPage(const QString& settingName, const QString& builtIn)
{
    QString url = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), settingName).toString();
    if (url.isEmpty())
        url = builtIn;
    // Only web addresses: a configured value must not start a local program.
    const QUrl u(url);
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))
        return;
    if (!urlOpener()(url))
        platform::MsgBox(QStringLiteral("No web browser could be started. Please open this address in a browser:") + crlf() + crlf() + url,
                         vb::vbInformation);
}

void frmTreeview::goHome()
{
    auto* tree = tvwDB();
    tree->hide();
    for (int i = 1; i <= tree->Nodes().Count(); ++i)
        tree->Nodes().Item(i)->setExpanded(false);
    if (tree->Nodes().Count() > 0)
        tree->Nodes().Item(1)->setExpanded(true);
    tree->show();
    if (Node* n = selectedNode())
        uctreeview->tvwDB_NodeClick(n);
    tree->setFocus(Qt::OtherFocusReason);
}

void frmTreeview::toggleDisabledUsers()
{
    Node* sel = selectedNode();
    const QString key = sel ? sel->Key() : QString();
    Tool* tool = ActiveBar21->Tools().Item(QStringLiteral("viewDisabledUsers"));
    tool->setChecked(!tool->Checked());
    const bool show = tool->Checked();
    vb::SaveSetting(vb::App::Title(), QStringLiteral("VLMessages"), QStringLiteral("viewDisabledUsers"),
                    show ? QStringLiteral("True") : QStringLiteral("False"));
    uctreeview->showDisabledUsers = show;
    auto* tree = tvwDB();
    if (tree->Nodes().Find(QStringLiteral("Users")))
        tree->Nodes().Remove(QStringLiteral("Users"));
    uctreeview->treeAddPeople();
    try {
        Node* again = key.isEmpty() ? nullptr : tree->Nodes().Find(key);
        if (!again)
            again = tree->Nodes().Find(QStringLiteral("Users"));
        if (again)
            tree->setSelectedItem(again);
        if (Node* n = selectedNode())
            uctreeview->tvwDB_NodeClick(n);
    } catch (...) {
    }
}

// Compact or backup: tools works on the database alone, so Veltora closes first and
// tools starts it again when it has finished.
void frmTreeview::doTools(bool compact)
{
    const QString tail = crlf() + QStringLiteral("This tool can only work if no users are logged in to any other VL") + crlf() +
                         QStringLiteral("or Rizode clients.  The tool will close VL and may take several") + crlf() +
                         QStringLiteral("minutes to complete, depending on the size of your database.") + crlf() + crlf() +
                         QStringLiteral("Do you want to continue?");
    const QString text = compact ? QStringLiteral("The Compact/Repair Database tool will compact your database and") + crlf() +
                                       QStringLiteral("attempt to repair any corruption that it encounters.") + crlf() + tail
                                 : QStringLiteral("The Backup Database tool will save a copy of your database to a") + crlf() +
                                       QStringLiteral("location that you specify.") + crlf() + tail;
    const QString title = compact ? QStringLiteral("Compact/Repair Database?") : QStringLiteral("Backup Database?");
    if (platform::MsgBox(text, vb::vbYesNo | vb::vbQuestion | vb::vbMsgBoxHelpButton, title, AppHelp().CHMFile, compact ? 2520 : 2510) != vb::vbYes)
        return;
    const QStringList args{modSuiteKeys::ToolsCallerToken(), compact ? QStringLiteral("Compact") : QStringLiteral("Backup")};
    if (!programStarter()(programPath(QStringLiteral("tools.exe")), args)) {
        platform::MsgBox(compact ? QStringLiteral("There was an error in trying to execute the 'Compact/Repair Database' tool.")
                                 : QStringLiteral("There was an error in trying to execute the 'Backup Database' tool."),
                         vb::vbOKOnly);
        return;
    }
    Session().Log(compact ? QStringLiteral("Running Compact/Repair Database Tool") : QStringLiteral("Running Backup Database Tool"),
                  compact ? 175 : 185, CurrentUser().ID);
    shutdown();
}

void frmTreeview::UpdateMediaCount()
{
    const QString text = QStringLiteral("Update Media Count will determine how many tests use each Media file in your database.  "
                                        "It may take a couple minutes, depending on how much media you have in use.") +
                         crlf() + crlf() + QStringLiteral("Do you want to continue?");
    if (platform::MsgBox(text, vb::vbYesNo | vb::vbQuestion | vb::vbMsgBoxHelpButton, QStringLiteral("UpdateMediaCount"), AppHelp().CHMFile, 2540) != vb::vbYes)
        return;
    platform::Hourglass busy;
    CDAC_ADO& db = Session().vldb()->Database();
    // Every use as picture and as feedback media, counted in one pass over the questions.
    const QHash<qlonglong, int> uses = Module1::MediaUseCounts(db);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("SELECT media_id, media_hitcount FROM media"), platform::db::adOpenKeyset,
                                        platform::db::adLockOptimistic, 2);
    while (!rs->Eof()) {
        const int hits = uses.value(rs->value(QStringLiteral("media_id")).toLongLong());
        rs->Fields(QStringLiteral("media_hitcount")) = hits;
        rs->Update();
        rs->MoveNext();
    }
}

void frmTreeview::ExpScores()
{
    const QString tag = selectedTag();
    if (tag != QLatin1String("Tests") && tag != QLatin1String("Surveys")) {
        platform::MsgBox(QStringLiteral("Please choose a Test to export."), vb::vbExclamation);
        if (Node* classes = tvwDB()->Nodes().Find(QStringLiteral("Classes")))
            classes->setExpanded(true);
        return;
    }
    // The scores export window joins here once it is built (its command stays unavailable until then).
}

void frmTreeview::setfrmVLInitialState(QWidget& frmVL)
{
    if (isMaximized()) {
        frmVL.showMaximized();
    } else {
        frmVL.setGeometry(geometry());
        frmVL.show();
    }
    frmVL.repaint();
    hide();
}

// ---- right-hand panel -------------------------------------------------------------------

void frmTreeview::showRightPanel(const QString& tag)
{
    // Reset.
    m_helpContextID = 0;
    showStatus(QString(), 0);
    setGridTools(false);
    setFolderTools(false, false, QString(), QString());
    enableDelete(false);
    enableRefresh(false);
    enablePrintPreview(false);
    endPercent();
    setToolEnabled(QStringLiteral("openTest"), false);
    ActiveBar21->Bands().Item(QStringLiteral("mnuFile"))->Tools().Item(QStringLiteral("openTest"))->setCaption(QStringLiteral("&Open"));
    setBandToolTip(QStringLiteral("Standard"), QStringLiteral("openTest"), QString());
    setToolEnabled(QStringLiteral("print"), false);

    Node* node = selectedNode();
    const QString key = node ? node->Key() : QString();
    const QString nodeText = node ? node->Text() : QString();
    auto openTool = [&](const QString& caption, const QString& tip) {
        setToolEnabled(QStringLiteral("openTest"), true);
        ActiveBar21->Bands().Item(QStringLiteral("mnuFile"))->Tools().Item(QStringLiteral("openTest"))->setCaption(caption);
        setBandToolTip(QStringLiteral("Standard"), QStringLiteral("openTest"), tip);
    };

    QString panelName = QStringLiteral("ucAppHelp");
    int helpPage = -1;
    bool showAtOnce = false;
    const QStringList media{QStringLiteral("PWX"), QStringLiteral("MWX"), QStringLiteral("SWX"), QStringLiteral("ZWX")};
    if (tag == QLatin1String("Top")) {
        helpPage = 0, m_helpContextID = 2487;
    } else if (tag == QLatin1String("ArchiveClass")) {
        helpPage = 6, m_helpContextID = 2489;
    } else if (tag == QLatin1String("Tests") || tag == QLatin1String("Surveys")) {
        panelName = QStringLiteral("ucTest");
        enableDelete(true);
        enablePrintPreview(true);
        enableRefresh(true);
        if (tag == QLatin1String("Tests"))
            openTool(QStringLiteral("&Open Test"), QStringLiteral("Open Test"));
        else
            openTool(QStringLiteral("&Open Survey"), QStringLiteral("Open Survey"));
    } else if (tag == QLatin1String("Classes")) {
        helpPage = 1, m_helpContextID = 1240, showAtOnce = true;
    } else if (tag == QLatin1String("Class")) {
        panelName = QStringLiteral("ucClasses"), m_helpContextID = 1305;
        enableDelete(true);
    } else if (tag == QLatin1String("Media")) {
        helpPage = 5, m_helpContextID = 1530;
        setFolderTools(true, false, QStringLiteral("Media Folder"), nodeText);
    } else if (tag == QLatin1String("MediaTopic")) {
        helpPage = 5, m_helpContextID = 1530;
        enableDelete(true);
        setFolderTools(true, true, QStringLiteral("Media Folder"), nodeText);
    } else if (media.contains(tag)) {
        panelName = QStringLiteral("ucMedia"), m_helpContextID = 1530;
        enableDelete(true);
    } else if (tag == QLatin1String("UserTopic")) {
        helpPage = 3, m_helpContextID = 1600;
        enableDelete(true);
        setFolderTools(true, true, QStringLiteral("User Folder"), nodeText);
    } else if (tag == QLatin1String("Takers") || tag == QLatin1String("Instructors") || tag == QLatin1String("Admins")) {
        helpPage = 3, m_helpContextID = 1600;
        setFolderTools(true, false, QStringLiteral("User Folder"), nodeText);
    } else if (tag == QLatin1String("Users")) {
        helpPage = 3, m_helpContextID = 1600;
    } else if (tag == QLatin1String("User")) {
        panelName = QStringLiteral("ucTaker"), m_helpContextID = 1630;
        enableDelete(true);
        enableRefresh(true);
    } else if (tag == QLatin1String("My Account")) {
        panelName = QStringLiteral("ucTaker"), m_helpContextID = 1630;
        enableRefresh(true);
    } else if (tag == QLatin1String("QB")) {
        helpPage = 4, m_helpContextID = 1520;
        setFolderTools(true, false, QStringLiteral("Subject"), nodeText);
    } else if (tag == QLatin1String("QBTopic")) {
        panelName = QStringLiteral("ucQuestionBank"), m_helpContextID = 1525;
        enableDelete(true);
        setGridTools(true);
        enableRefresh(true);
        openTool(QStringLiteral("&Open Question Bank"), QStringLiteral("Open Question Bank"));
        setFolderTools(true, true, QStringLiteral("Subject"), nodeText);
    } else if (tag == QLatin1String("Logs") || tag == QLatin1String("Locks")) {
        panelName = tag == QLatin1String("Logs") ? QStringLiteral("ucLogs") : QStringLiteral("ucLocks");
        m_helpContextID = tag == QLatin1String("Logs") ? 1720 : 1710;
        enableDelete(true);
        setGridTools(true);
        enableRefresh(true);
    } else if (tag == QLatin1String("Reports")) {
        helpPage = 2, m_helpContextID = 1410;
    } else if (tag == QLatin1String("System")) {
        helpPage = 7, m_helpContextID = 1730;
    } else if (tag == QLatin1String("Settings")) {
        panelName = QStringLiteral("ucSysControl"), m_helpContextID = 1730;
    } else {
        // No page is loaded; the help panel is shown anew.
        m_lastPanelName.clear();
    }

    QObject* target = panel(panelName);
    // A panel that is not built yet: the help page of the node's category instead of an empty pane.
    bool standIn = false;
    if (!target && panelName != QLatin1String("ucAppHelp") && (target = panel(QStringLiteral("ucAppHelp")))) {
        standIn = true;
        helpPage = categoryHelpPage(tag);
    }
    auto* targetWidget = qobject_cast<QWidget*>(target);
    // Prepared before it is shown.
    if (target) {
        if (helpPage >= 0)
            if (WindowMakers::HelpNodePanel* p = WindowMakers::HelpNodePanel::of(target))
                p->ShowHelp(helpPage);
        if (showAtOnce && targetWidget)
            targetWidget->setVisible(true);
        if (standIn) {
            // the help panel standing in has nothing more to load
        } else if (tag == QLatin1String("Tests") || tag == QLatin1String("Surveys")) {
            const int k = key.indexOf(u'k');
            const int32_t testId = int32_t(vb::Val(k > 0 ? key.mid(1, k - 1) : key.mid(1)));
            const int32_t classId = k > 0 ? int32_t(vb::Val(key.mid(k + 1))) : 0;
            if (WindowMakers::TestNodePanel* p = WindowMakers::TestNodePanel::of(target))
                p->loadData(testId, classId);
        } else if (tag == QLatin1String("QBTopic") || tag == QLatin1String("Logs")) {
            if (VeltoraPanel* p = VeltoraPanel::of(target))
                p->setSelectGrid();
        } else if (tag == QLatin1String("Locks")) {
            if (VeltoraGridPanel* g = VeltoraGridPanel::of(target))
                g->loadData();
            if (VeltoraPanel* p = VeltoraPanel::of(target))
                p->setSelectGrid();
        }
    }

    // Switching.
    auto* last = qobject_cast<QWidget*>(sLastRightPanel.data());
    if (!target) {
        if (last)
            last->setVisible(false);
    } else if (target->objectName() != m_lastPanelName) {
        if (last && last != targetWidget)
            last->setVisible(false);
        if (targetWidget)
            targetWidget->setVisible(true);
        sLastRightPanel = target;
        m_lastPanelName = target->objectName();
    } else if (targetWidget && !targetWidget->isVisible()) {
        // Hidden meanwhile because the node before had no panel yet.
        targetWidget->setVisible(true);
    }

    // The node's id: the number after the key's first letter, -1 when there is none.
    int32_t id = -1;
    if (key.size() >= 2 && vb::IsNumeric(key.mid(1)))
        id = int32_t(vb::Val(key.mid(1)));

    if (tag == QLatin1String("Reports")) {
        platform::Hourglass busy;
        const QString user = QString::number(CurrentUser().ID);
        const QString token = CMD5().md5(modSuiteKeys::HandoffText() + user);
        // Not installed: nothing is tried and nothing is said; the help page stays.
        const QString reports = programPath(QStringLiteral("vlreports.exe"));
        if (!reports.isEmpty())
            programStarter()(reports, {user, token});   // a failure is ignored
        return;
    }
    if (!target || standIn)
        return;
    if (tag == QLatin1String("Class")) {
        if (WindowMakers::ClassNodePanel* p = WindowMakers::ClassNodePanel::of(target))
            p->loadClass(id);
    } else if (tag == QLatin1String("User") || tag == QLatin1String("My Account")) {
        if (WindowMakers::UserNodePanel* p = WindowMakers::UserNodePanel::of(target))
            p->gotoTaker(id);
    } else if (tag == QLatin1String("Logs")) {
        if (VeltoraGridPanel* g = VeltoraGridPanel::of(target))
            g->loadData();
    } else if (tag == QLatin1String("QBTopic")) {
        if (WindowMakers::BankNodePanel* p = WindowMakers::BankNodePanel::of(target))
            p->loadData(id, true);
    } else if (media.contains(tag)) {
        static const int mediaTypes[] = {1, 2, 3, 5};   // picture, movie, sound, other media
        if (WindowMakers::MediaNodePanel* p = WindowMakers::MediaNodePanel::of(target))
            p->loadData(id, mediaTypes[media.indexOf(tag)]);
    }
}
