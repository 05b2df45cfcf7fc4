/*
 * Builds and runs the test editor window: menus and toolbars around the VTSVL_VL control, a
 * draggable splitter that sets the height of the question box, a progress display, and the
 * commands for opening, creating, printing and closing. A tool click arrives in
 * ActiveBar21_ToolClick, which looks in the window's own command map first and hands what it does
 * not find there to the control. Tool states are recorded by name in the EditorSeams base, and
 * toolChanged copies them to the bar, combined with availability. One window exists at a time:
 * load() makes it on demand, and an accepted close deletes it. Closing takes the main window
 * through closeSequence, which saves, steps the lock down and shows the tree again.
 */
#include "MainMenu/ui/frmVL.h"
#include "MainMenu/ui/WindowMakers.h"

#include "MainMenu/CSession.h"
#include "MainMenu/EditorState.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/frmAbout.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/HTMLHelp.h"
#include "common/VLDatabase.h"
#include "common/VLLock.h"
#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "common/modVLTestsExchange.h"
#include "common/ui/frmTestPreview.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DdeLabel.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/cSplitDDC.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

using platform::ui::Band;
using platform::ui::PixelsToTwips;
using BarTool = platform::ui::Tool;
using platform::ui::TwipsToPixels;

namespace {

// The open editor, set by the constructor and cleared by the destructor. Being a QPointer it also
// turns null when the window is deleted after closing, which is how load() knows that it has to
// make a new one.
QPointer<frmVL> g_editor;

// Commands whose routines come with the text tools and the imports: unavailable
// until a handler is connected.
const char* const kNeedDialogs[] = {
    "editMedia", "editFeedback", "editNotes", "impCustomXML", "impCustom", "impCustomRTF", "mnuSectionProperties",
    "find", "findNext", "replace",
    "spelling", "Thesaurus", "miFontColor", "miStandardizeFont", "miStandardizeFontQuestions", "miStandardizeFontAnswers",
    "miStandardizeFontAll", "miBold", "miItalic", "miUnderline", "miStrikeThrough", "Normal", "Superscript", "Subscript",
    "miLeft", "miCenter", "miRight", "miLessIndent", "miMoreIndent", "miBullets", "miIDate", "miITime", "Regular",
};

// The palette's colours with their values (0x00BBGGRR; -1 the automatic colour).
struct Colour {
    const char* tool;
    const char* caption;
    // Red sits in the low byte and blue in the high one: Dark Red is 0x000080, Dark Blue 0x800000.
    // Swapping the bytes to the usual RRGGBB order would exchange the two.
    qint32 value;
};
// The order here is the order of the palette in barColor and of the names returned by
// paletteTools(). The tool name also forms the handler key "FormatColorEx:<tool>", so renaming an
// entry disconnects its handler.
const Colour kColours[] = {
    {"miClrAutomatic", "Automatic", -1},         {"miClrBlack", "Black", 0x000000},
    {"miClrGray50", "Gray 50%", 0x808080},       {"miClrDarkRed", "Dark Red", 0x000080},
    {"miClrDarkYellow", "Dark Yellow", 0x008080}, {"miClrGreen", "Green", 0x008000},
    {"miClrTeal", "Teal", 0x808000},             {"miClrDarkBlue", "Dark Blue", 0x800000},
    {"miClrViolet", "Violet", 0x800080},         {"miClrWhite", "White", 0xFFFFFF},
    {"miClrGray25", "Gray 25%", 0xC0C0C0},       {"miClrRed", "Red", 0x0000FF},
    {"miClrYellow", "Yellow", 0x00FFFF},         {"miClrBrightGreen", "Bright Green", 0x00FF00},
    {"miClrTurquoise", "Turquoise", 0xFFFF00},   {"miClrBlue", "Blue", 0xFF0000},
    {"miClrPink", "Pink", 0xFF00FF},
};

const QString kLf = QStringLiteral("\n");

} // namespace

// The set is static, so it is shared by successive editor windows: an entry replaced once stays
// replaced after the window that was open at the time has gone.
frmVL::Dialogs& frmVL::dialogs()
{
    static Dialogs d;
    return d;
}

// The caller gets a reference to the stored function and can put another one in its place. The
// default blocks until the window is finished with, so code after a call can rely on the user
// having answered.
std::function<void(QWidget&)>& frmVL::modalShow()
{
    static std::function<void(QWidget&)> show = [](QWidget& w) {
        if (auto* d = qobject_cast<QDialog*>(&w)) {
            d->exec();
            return;
        }
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        // A plain QWidget has no exec(), so this loop stands in for it: it sleeps until events
        // arrive, handles them, and ends once the window is hidden or closed.
        while (w.isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    return show;
}

// ---- construction -----------------------------------------------------------------------------------------

frmVL::frmVL(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVL"));
    // An accepted close deletes the object, so a reference obtained from load() must not be used
    // once close() has gone through.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Veltora"));
    // Set before the child controls are made, so that current() and load() already return this
    // window if one of them asks during construction. Setting it later would let load() build a
    // second editor.
    g_editor = this;
    resize(TwipsToPixels(11220), TwipsToPixels(8580));

    Label1 = new platform::ui::DdeLabel(this, QStringLiteral("Label1"));
    Label1->setLinkTopic(QStringLiteral("RIZODE|frmDDE"));
    Label1->setLinkItem(QStringLiteral("txtVL"));
    Label2 = new platform::ui::DdeLabel(this, QStringLiteral("Label2"));
    ActiveBar21 = new platform::ui::CommandBar(this, QStringLiteral("ActiveBar21"));
    // The database pointer is dereferenced here, so the session must have its database before the
    // first load(). The control also gets this window as the interface through which it drives the
    // bars.
    VTSVL_VL1 = new VTSVL_VL(*Session().vldb(), *this, this);
    picVSplit = new QWidget(this);
    picVSplit->setObjectName(QStringLiteral("picVSplit"));
    picVSplit->setAutoFillBackground(true);
    picVSplit->installEventFilter(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    CommonDialog1 = new platform::ui::CommonDialog(this, QStringLiteral("CommonDialog1"));

    connect(ActiveBar21, &platform::ui::CommandBar::ToolClick, this, &frmVL::ActiveBar21_ToolClick);
    // An empty name switches no band; the call just rereads which bands are visible, so that the
    // View menu's check marks follow a toolbar the user closed by hand.
    connect(ActiveBar21, &platform::ui::CommandBar::BandClose, this, [this](Band*) { toggleBand(QString()); });
    connect(ActiveBar21, &platform::ui::CommandBar::Resize, this, [this] { Form_Resize(); });
    connect(ActiveBar21, &platform::ui::CommandBar::TextChange, this, [this](BarTool* t) {
        VTSVL_VL1->barTextChange(t->Name(), qobject_cast<QLineEdit*>(t->editWidget()));
    });
    connect(ActiveBar21, &platform::ui::CommandBar::ToolGotFocus, this,
            [this](BarTool* t) { VTSVL_VL1->barToolFocus(t->Name(), t->editWidget()); });
    connect(ActiveBar21, &platform::ui::CommandBar::ComboSelChange, this, [this](BarTool* t) {
        // Both font combos are editable. A list index below zero means that the value was typed
        // and not picked, and then the tool's text is taken instead.
        const QString text = t->CBListIndex() >= 0 ? t->CBList(t->CBListIndex()) : t->Text();
        VTSVL_VL1->barFontChange(t->Name(), text);
    });
    // When the control reports that it used the key, CancelKey stops the bar from acting on it as
    // well. The cast gives a null pointer for a tool whose widget is not a line edit.
    connect(ActiveBar21, &platform::ui::CommandBar::KeyDown, this, [this](BarTool* t, int keyCode, int shift) {
        if (VTSVL_VL1->barKeyDown(qobject_cast<QLineEdit*>(t->editWidget()), keyCode, shift))
            ActiveBar21->CancelKey();
    });
    VTSVL_VL1->onResize = [this] {
        // Bands that came or went above the control move the splitter with it.
        const int top = PixelsToTwips(VTSVL_VL1->y());
        // m_split is still null until Form_Load has made it, so resizes during construction leave
        // the splitter alone. Despite its name, previousActiveBarHeight holds the control's top
        // edge in twips, which is why it is compared with top.
        if (top != previousActiveBarHeight && m_split) {
            // Close to the reverse of applyQuestionBoxHeight: that one derives the box height from
            // the splitter, this one puts the splitter back below a box of known height after the
            // control has moved. A change to either offset needs the other looked at too.
            setSplitterTop(top + VTSVL_VL1->questionBoxHeight() + 230);
            previousActiveBarHeight = top;
        }
    };
    // The filter sits on the application because key events go to the focused child and not to
    // this window. The destructor removes it again.
    qApp->installEventFilter(this);

    // The order matters: buildBars creates the tools, and setToolAvailable reaches the bar just
    // for tools that exist by then. The loops below look at toolHandlers once, so a handler
    // connected later does not bring its command to life by itself; setToolAvailable has to be
    // called for it.
    buildBars();
    buildCommands();
    connectDialogs();
    applyTargetAvailability();
    for (const char* n : kNeedDialogs)
        if (!VTSVL_VL1->toolHandlers.contains(QString::fromLatin1(n)))
            setToolAvailable(QString::fromLatin1(n), false);
    for (const Colour& c : kColours)
        if (!VTSVL_VL1->toolHandlers.contains(QStringLiteral("FormatColorEx:") + QLatin1String(c.tool)))
            setToolAvailable(QString::fromLatin1(c.tool), false);
    // The calculator and the character map are the machine's own programs, when set.
    for (const auto& [t, setting] : {std::pair{"Calculator", "CalculatorProgram"}, std::pair{"Charmap", "CharacterMapProgram"}})
        if (modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QString::fromLatin1(setting)).toString().isEmpty())
            setToolAvailable(QString::fromLatin1(t), false);
    // Comes last because it fills tools made by buildBars, hosts ProgressBar1 in the status band
    // and initialises the control.
    Form_Load();
}

frmVL::~frmVL()
{
    qApp->removeEventFilter(this);
    // The test leaves the pointer alone if it refers to another window by now. Clearing it here,
    // before the QObject part is destroyed, keeps current() from returning a half-destroyed
    // editor.
    if (g_editor == this)
        g_editor = nullptr;
}

frmVL* frmVL::current() { return g_editor.data(); }

frmVL& frmVL::load()
{
    // The result of new is not stored here because the constructor puts itself into g_editor. The
    // window has no parent; WA_DeleteOnClose ends its life.
    if (!g_editor)
        new frmVL();
    return *g_editor;
}

BarTool* frmVL::barTool(const QString& name) const { return ActiveBar21->Tools().Find(name); }

// ---- availability and the seams ---------------------------------------------------------------------------

void frmVL::setToolAvailable(const QString& name, bool available)
{
    if (available)
        m_unavailable.remove(name);
    else
        m_unavailable.insert(name);
    // The enabled flag recorded for the tool is left as it is. toolChanged combines it with the
    // new availability, so a command that was enabled while unavailable shows up enabled as soon
    // as it becomes available.
    toolChanged(name);
}

QStringList frmVL::unavailableTools() const
{
    QStringList names(m_unavailable.begin(), m_unavailable.end());
    // A QSet has no defined order; sorting gives callers the same list for the same contents.
    names.sort();
    return names;
}

void frmVL::enableTool(const QString& name, bool enabled) { setToolEnabled(name, enabled); }
void frmVL::showTool(const QString& name, bool visible) { setToolVisible(name, visible); }

// Copies the recorded state of one tool to the bar and touches just what differs. Enabled, visible
// and checked are compared with the tool itself; caption, text and tooltip with the record applied
// last. A caption written straight to the bar therefore stays until the recorded caption changes.
// Names without a tool on the bar are ignored.
void frmVL::toolChanged(const QString& name)
{
    BarTool* t = barTool(name);
    if (!t)
        return;
    const EditorSeams::Tool& s = tool(name);
    EditorSeams::Tool& was = m_applied[name];
    // Two conditions must hold: the editor's logic has enabled the tool and the command is
    // available. Enabling a tool through enableTool cannot override a missing routine.
    const bool enabled = s.enabled && toolAvailable(name);
    if (t->Enabled() != enabled)
        t->setEnabled(enabled);
    if (t->Visible() != s.visible)
        t->setVisible(s.visible);
    if (t->Checked() != s.checked)
        t->setChecked(s.checked);
    if (s.caption != was.caption)
        t->setCaption(s.caption);
    // The second test covers text that came from the widget itself: the record then catches up
    // with what is already shown, and writing it back would disturb the user's typing.
    if (s.text != was.text && t->Text() != s.text)
        t->setText(s.text);
    if (s.tooltip != was.tooltip)
        t->setToolTipText(s.tooltip);
    // Stored last, since the comparisons above need the previous values. The reference was taken
    // from m_applied, so this updates the entry in place; a name seen for the first time starts
    // from a default record.
    was = s;
}

void frmVL::layoutBars() { ActiveBar21->RecalcLayout(); }

void frmVL::setCaption(const QString& text)
{
    EditorSeams::setCaption(text);
    setWindowTitle(text);
}

void frmVL::setHelpContextID(int id) { EditorSeams::setHelpContextID(id); }

void frmVL::refreshMRUMenu()
{
    EditorSeams::refreshMRUMenu();
    Module1::RefreshMRUMenu();
    // The editor's records follow what the menus show now.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("mnuList%1").arg(i);
        BarTool* t = barTool(name);
        // Both values are read before either record is written. If writing the caption leads to
        // toolChanged, that would push the old recorded visibility onto the tool, and reading
        // Visible() afterwards would pick up the stale state.
        const bool shown = t->Visible();
        const QString cap = t->Caption();
        setToolCaption(name, cap);
        setToolVisible(name, shown);
    }
}

void frmVL::setBandEnabled(const QString& band, bool on)
{
    EditorSeams::setBandEnabled(band, on);
    Band* b = ActiveBar21->Bands().Find(band);
    if (!b)
        return;
    for (int i = 0; i < b->Tools().Count(); ++i) {
        BarTool* placed = b->Tools().Item(i);
        // The separator is one tool shared by the bands, so it has no state of its own to set. For
        // the others the state is kept by name: disabling a band also disables the same commands
        // where they appear in other menus and toolbars.
        if (placed->ControlType() == BarTool::ddTTSeparator)
            continue;
        const QString n = placed->Name();
        setToolEnabled(n, on);
    }
}

void frmVL::uncheckBand(const QString& band)
{
    EditorSeams::uncheckBand(band);
    if (Band* b = ActiveBar21->Bands().Find(band))
        for (int i = 0; i < b->Tools().Count(); ++i)
            if (b->Tools().Item(i)->ControlType() != BarTool::ddTTSeparator)
                setToolChecked(b->Tools().Item(i)->Name(), false);
}

void frmVL::requestFocus(const QString& control)
{
    EditorSeams::requestFocus(control);
    VTSVL_VL1->focusControl(control);
}

void frmVL::popupBand(const QString& band)
{
    EditorSeams::popupBand(band);
    // A band the bar does not know leaves just the record made by the base class; no menu opens.
    if (Band* b = ActiveBar21->Bands().Find(band))
        b->PopupMenu();
}

// ---- the bars -----------------------------------------------------------------------------------------------

// Entries "name|caption", "--" a separator, ">name|caption|band" a sub-menu opener,
// "=name|caption" an edit tool, "#name|caption" a label, "*name|caption" a combo.
void frmVL::buildBars()
{
    auto& tools = ActiveBar21->Tools();
    int nextId = 2000;
    // A single separator tool, placed again wherever an entry reads "--".
    BarTool* sep = tools.Add(nextId++, QStringLiteral("--"));
    sep->setControlType(BarTool::ddTTSeparator);
    // Makes one band from its entry list, at the top level or as a child of parent. Tools are
    // created once per name in the bar's collection and then placed on as many bands as mention
    // them, so one name means one command everywhere.
    auto fill = [&](const QString& bandName, int type, const QString& caption, const QStringList& entries, Band* parent = nullptr) {
        Band* band = parent ? parent->ChildBands().Add(bandName) : ActiveBar21->Bands().Add(bandName);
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
            int kind = BarTool::ddTTButton;
            bool opener = false;
            // The first character decides the kind, so an entry needs a non-empty name. For
            // example ">export|Export|mnuExport" gives the name "export", the caption "Export" and
            // the sub-menu "mnuExport"; a name without a prefix becomes a button.
            switch (name.at(0).unicode()) {
            case '>': opener = true; break;
            case '=': kind = BarTool::ddTTEdit; break;
            case '#': kind = BarTool::ddTTLabel; break;
            case '*': kind = BarTool::ddTTCombobox; break;
            default: break;
            }
            if (opener || kind != BarTool::ddTTButton)
                name = name.mid(1);
            const QString cap = parts.value(1);
            // Control type and sub-menu are fixed by the first entry that mentions a name; a
            // prefix in a later entry is stripped but has no further effect. The order of the fill
            // calls below therefore matters for names used twice.
            BarTool* master = tools.Find(name);
            if (!master) {
                master = tools.Add(nextId++, name);
                master->setCaption(cap);
                master->setControlType(kind);
                master->setCategory(QStringLiteral("VL Specific"));
                if (opener)
                    master->setSubBand(parts.value(2));
                // Goes through the recorded state as well as the bar, so that tool(name).caption
                // can be read back later, as the tooltips of the edit tools do.
                setToolCaption(name, cap);
            }
            BarTool* placed = band->Tools().Add(master);
            // Lets one command carry a different caption per band: "print" is created with
            // "Print..." for the File menu, and its place on the Standard toolbar then gets
            // "Print".
            if (placed->Caption() != cap)
                placed->setCaption(cap);
        }
        return band;
    };
    const int popup = Band::ddBTPopup, normal = Band::ddBTNormal;

    fill(QStringLiteral("mnuNew"), popup, {}, {"newTest|&Test", "newSurvey|Surve&y", "newQBank|&Question Bank"});
    fill(QStringLiteral("mnuImport"), popup, {},
         {"impMedia|&Media", "impCustom|Questions from CSV File", "impCustomRTF|Questions from RTF File",
          "impCustomXML|Questions from XML File", "impQB|Questions from Question Bank "});
    fill(QStringLiteral("mnuExport"), popup, {}, {"expQB|Questions to &Question Bank", "expVLTest|&Test to External File"});
    fill(QStringLiteral("mnuPreview"), popup, {}, {"previewQ|Questions", "previewKey|Key", "previewQKey|Questions && Key"});
    fill(QStringLiteral("mnuPrint"), popup, {}, {"printQ|Questions", "printKey|Key", "printQKey|Questions && Key"});
    QStringList file{">mnuFileNew|New|mnuNew", "openTest|&Open", "--", "saveTest|&Save", "saveTestAs|Save &As...", "--",
                     ">mnuFileImport|Import|mnuImport", ">export|Export|mnuExport", "--", "pagesetup|Print Setup...",
                     ">printpreview|Print Preview|mnuPreview", ">print|Print...|mnuPrint", "--"};
    // Tool names count from 0 and captions from 1: mnuList0 shows as "&1". buildCommands makes the
    // same shift when it passes i + 1 to recentTest.
    for (int i = 0; i < 5; ++i)
        file << QStringLiteral("mnuList%1|&%2").arg(i).arg(i + 1);
    file << QStringLiteral("--") << QStringLiteral("exit|&Retun To Main Menu");
    fill(QStringLiteral("mnuFile"), popup, {}, file);
    fill(QStringLiteral("mnuEdit"), popup, {},
         {"undo|&Undo", "--", "cut|C&ut", "copy|&Copy", "paste|&Paste", "clear|Clear", "--", "selectall|Select &All", "--",
          "find|&Find", "findNext|Find Next", "replace|&Replace"});
    fill(QStringLiteral("mnuView"), popup, {},
         {"bandStandard|&Standard Toolbar", "bandMainStrip|&Questions Toolbar", "bandFormat|&Format Toolbar",
          "bandVL|&VL Toolbar"});
    fill(QStringLiteral("Questions"), popup, {},
         {"newQMC|&Multiple Choice", "newQCB|&CheckBoxes", "newQTF|&True/False", "newQFITB|&Fill In The Blanks",
          "newQSA|&Short Answer", "newQO|&Ordering", "newQPAC|&Point and Click", "newQE|&Essay", "newQNUM|&Numeric",
          "newQLK|&Likert", "newQMA|Matc&hing"});
    fill(QStringLiteral("mnuMoveQuestion"), popup, {},
         {"mnuMoveWithinSection|&Within Section", "mnuMoveNewSection|To &Another Section"});
    fill(QStringLiteral("mnuTestSettings"), popup, {},
         {">newQuestion|&New Question|Questions", "cloneQuestion|&Clone Question",
          ">moveQuestion|&Move Question|mnuMoveQuestion", "swapQuestions|&Swap Questions", "removeQuestion|&Remove Question",
          "mnuRemoveDuplicateQuestions|Remove &Duplicate Questions", "--", "mnuNewSection|New Section",
          "mnuMoveSection|Move Section", "mnuRemoveSection|Remove Section", "mnuSectionProperties|Section Properties", "--",
          "testProperties|&Test Properties"});
    fill(QStringLiteral("Question Settings"), popup, {},
         {"addA|&Add Answer", "addFITBA|&Add Blank", "addNormalA|", "removeA|&Remove Answer", "clearA|&Clear Answers", "--",
          "random|Show Answers Randoml&y", "partial|Allow Partial Credit - &Evenly Scored",
          "spec_ans_score|Allow Partial Credit - &Individually Scored", "--", "editMedia|Edit &Media",
          "editSubject|Edit &Subject", "editFeedback|Edit &Feedback", "editNotes|Edit &Notes"});
    fill(QStringLiteral("mnuStandardizeFont"), popup, {},
         {"miStandardizeFontQuestions|Questions Only", "miStandardizeFontAnswers|Answers Only", "miStandardizeFontAll|Both"});
    Band* colours = ActiveBar21->Bands().Add(QStringLiteral("barColor"));
    colours->setType(popup);
    colours->setPalette(true);
    for (const Colour& c : kColours) {
        BarTool* t = tools.Add(nextId++, QString::fromLatin1(c.tool));
        setToolCaption(t->Name(), QString::fromLatin1(c.caption));
        setToolTooltip(t->Name(), QString::fromLatin1(c.caption));
        // The category routes the click: ActiveBar21_ToolClick sends tools of category "Color" to
        // the FormatColorEx handlers and does not look them up in the command map.
        t->setCategory(QStringLiteral("Color"));
        colours->Tools().Add(t);
    }
    fill(QStringLiteral("mnuFormat"), popup, {},
         {"Regular|Regular", "--", "miBold|&Bold", "miItalic|&Italic", "miUnderline|&Underline",
          "miStrikeThrough|&Strike Through", "--", "Normal|Normal", "Superscript|Superscript", "Subscript|Subscript", "--",
          "miLeft|Align &Left", "miCenter|&Center", "miRight|Align &Right", "--", "miLessIndent|&Decrease Indent",
          "miMoreIndent|I&ncrease Indent", "miBullets|Bulle&ts", ">miStandardizeFont|Standardize &Font|mnuStandardizeFont",
          ">miFontColor|Colo&r|barColor"});
    fill(QStringLiteral("mnuTools"), popup, {},
         {"spelling|&Spelling...", "--", "Thesaurus|&Thesaurus", "missingInfo|&Missing Info...", "testRescore|&Rescore Test",
          "--", "tryTest|Tr&y The Test", "--", "Calculator|&Calculator", "Charmap|C&haracter Map",
          "Equation Editor|E&quation Editor"});
    fill(QStringLiteral("mnuHelp"), popup, {},
         {"helpContents|&Help Topic...", "helpIndex|&Contents...", "--", "helpSupport|&Support", "WEBVL|Veltora on the &Web",
          "--", "about|&About VL"});
    setToolTooltip(QStringLiteral("WEBVL"), QStringLiteral("Visit Veltora Web Site"));
    // The control's own context menus.
    fill(QStringLiteral("mnuRC1"), popup, {},
         {"mnuAA|&Add Answer", "mnuRA|&Remove Answer", "--", "mnuNewQP|&New Question...", "mnuCloneQ|&Clone Question...",
          ">mnuMoveQuestion|&Move Question|mnuMoveQuestion", "mnuRemoveQ|Remove &Question"});
    fill(QStringLiteral("mnuRC2"), popup, {},
         {"mnuNewSection|&New Section...", "mnuMoveSection|&Move Section...", "mnuRemoveSection|&Remove Section",
          "mnuSectionProperties|Section Properties"});

    Band* menuBar = fill(QStringLiteral("mnuMain"), Band::ddBTMenuBar, {},
                         {">mnuMainFile|&File|mnuFile", ">mnuMainEdit|&Edit|mnuEdit", ">mnuMainView|&View|mnuView",
                          ">mnuTestProperties|&Test Settings|mnuTestSettings",
                          ">mnuQuestionSettings|&Question Settings|Question Settings", ">mnuMainFormat|F&ormat|mnuFormat",
                          ">mnuMainTools|Too&ls|mnuTools", ">mnuMainHelp|&Help|mnuHelp"});
    menuBar->setVisible(true);

    // Tools of the collection that no band shows.
    tools.Add(nextId++, QStringLiteral("printSpecial"));
    setToolCaption(QStringLiteral("printSpecial"), QStringLiteral("Print Sp&ecial"));

    fill(QStringLiteral("Standard"), normal, QStringLiteral("Standard"),
         {"newTest|New Test", "newSurvey|New Survey", "newQBank|New Question Bank", "openTest|Open", "saveTest|Save", "--",
          "print|Print", "printpreview|Print Preview", "spelling|Spelling", "--", "cut|Cut", "copy|Copy", "paste|Paste",
          "clear|Clear", "--", "find|Find", "findNext|Find Next", "replace|Replace", "activeTest|Permit Testing",
          "greenImage|", "activationDates|Activation Dates"});
    Band* format = fill(QStringLiteral("Format"), normal, QStringLiteral("Format"),
                        {"*miFont|", "*miFontSize|", "--", "miBold|Bold", "miItalic|Italic", "miUnderline|Underline", "--",
                         "miLeft|Align Left", "miCenter|Center", "miRight|Align Right", "--", "miLessIndent|Decrease Indent",
                         "miMoreIndent|Increase Indent", "miBullets|Bullets", ">miFontColor|Font Color|barColor",
                         "miIDate|Insert Date", "miITime|Insert Time", "miIPicture|Insert Picture"});
    format->setAppearance(QStringLiteral("DockLine"), 1);
    tools.Item(QStringLiteral("miFont"))->setWidth(2600);
    tools.Item(QStringLiteral("miFontSize"))->setWidth(800);
    tools.Item(QStringLiteral("miFont"))->setCBEditable(true);
    tools.Item(QStringLiteral("miFontSize"))->setCBEditable(true);
    Band* strip = fill(QStringLiteral("MainStrip"), normal, QStringLiteral("Questions"),
                       {"previous|Previous", "next|Next", "--", "summary|Summary", "--", "exit|&Return To Main Menu",
                        "addA|&Add Answer", "addFITBA|&Add Blank", "addNormalA|", "AddQ|New Question",
                        "random|Show Answers Randoml&y", "partial|Allow &Partial Credit - Evenly Scored",
                        "spec_ans_score|Allow Partial Credit - &Individualy Scored", "--", "editMedia|Edit Med&ia",
                        "#mediaName|"});
    strip->setAppearance(QStringLiteral("DockLine"), 1);
    // "AddQ" was created as a plain button by its entry, so its sub-menu is attached here. It is
    // the same "Questions" band that the New Question menu entry opens, so a question type added
    // there appears in both.
    tools.Item(QStringLiteral("AddQ"))->setSubBand(QStringLiteral("Questions"));
    Band* vl = ActiveBar21->Bands().Add(QStringLiteral("bandVL"));
    vl->setType(normal);
    vl->setCaption(QStringLiteral("VL ToolBar"));
    vl->setAppearance(QStringLiteral("DockLine"), 2);
    fill(QStringLiteral("Question"), normal, {},
         {"#QNumber|Question:", "tryTest|Tr&y The Test", "#QType|", "=txtQPoints|Question Points:",
          "=txtWrongPoints|Incorrect Points:", "ckOmitWrong|", "=txtSectionScore|Section Score:", "=txtTestScore|Test Score:"},
         vl);
    fill(QStringLiteral("Reference"), normal, {}, {"=txtRef|Question Reference"}, vl);
    fill(QStringLiteral("Subject"), normal, {}, {"editSubject|Edit &Subject", "#txtSubject|"}, vl);
    fill(QStringLiteral("Feedback"), normal, {}, {"editFeedback|Edit &Feedback", "#txtFeedback|"}, vl);
    fill(QStringLiteral("Notes"), normal, {}, {"editNotes|Edit &Notes", "#txtNotes|"}, vl);
    fill(QStringLiteral("MissingInfo"), normal, {}, {"#txtMissingInfo|"}, vl);
    setToolTooltip(QStringLiteral("ckOmitWrong"), QStringLiteral("Count omitted questions as incorrect"));
    setToolTooltip(QStringLiteral("txtMissingInfo"), QStringLiteral("Missing Information from this Question"));
    setToolCaption(QStringLiteral("ckOmitWrong"), QStringLiteral("Omitted"));
    for (const char* n : {"txtQPoints", "txtWrongPoints"})
        tools.Item(QString::fromLatin1(n))->setWidth(700);
    for (const char* n : {"txtSectionScore", "txtTestScore"})
        tools.Item(QString::fromLatin1(n))->setWidth(1700);
    tools.Item(QStringLiteral("txtRef"))->setWidth(1500);
    // The edit tools show no caption of their own: it is their tooltip.
    for (const char* n : {"txtQPoints", "txtWrongPoints", "txtSectionScore", "txtTestScore", "txtRef"})
        setToolTooltip(QString::fromLatin1(n), tool(QString::fromLatin1(n)).caption);

    // A tool of this type is a place for a foreign widget; Form_Load puts ProgressBar1 into it. It
    // stays hidden except between startPercent and endPercent.
    BarTool* percent = tools.Add(nextId++, QStringLiteral("statusPercent"));
    percent->setControlType(BarTool::ddTTForm);
    for (const char* n : {"statusIcon1", "statusIcon2", "statusText"})
        tools.Add(nextId++, QString::fromLatin1(n))->setControlType(BarTool::ddTTLabel);
    Band* status = ActiveBar21->Bands().Add(QStringLiteral("bandStatus"));
    status->setType(Band::ddBTStatusBar);
    status->setCaption(QStringLiteral("Status Bar"));
    for (const char* n : {"statusIcon1", "statusIcon2", "--", "statusText", "statusPercent"})
        status->Tools().Add(QLatin1String(n) == QLatin1String("--") ? sep : tools.Item(QString::fromLatin1(n)));
    status->setDockingArea(Band::ddDABottom);
    tools.Item(QStringLiteral("statusIcon1"))->setPicture(0, QIcon::fromTheme(QStringLiteral("document-edit")));
    tools.Item(QStringLiteral("statusIcon2"))->setPicture(0, QIcon::fromTheme(QStringLiteral("view-refresh")));

    // Pictures of the toolbars from the desktop's icon theme.
    const std::pair<const char*, const char*> icons[] = {
        {"newTest", "document-new"}, {"openTest", "document-open"}, {"saveTest", "document-save"},
        {"print", "document-print"}, {"printpreview", "document-print-preview"}, {"spelling", "tools-check-spelling"},
        {"cut", "edit-cut"}, {"copy", "edit-copy"}, {"paste", "edit-paste"}, {"clear", "edit-delete"},
        {"find", "edit-find"}, {"replace", "edit-find-replace"}, {"miBold", "format-text-bold"},
        {"miItalic", "format-text-italic"}, {"miUnderline", "format-text-underline"}, {"miLeft", "format-justify-left"},
        {"miCenter", "format-justify-center"}, {"miRight", "format-justify-right"}, {"miLessIndent", "format-indent-less"},
        {"miMoreIndent", "format-indent-more"}, {"previous", "go-previous"}, {"next", "go-next"}, {"exit", "go-home"},
        {"undo", "edit-undo"}, {"helpContents", "help-contents"}};
    // The result of Item() is used without a test here and in the shortcut loop below, so a name
    // in either table must belong to a tool created above. Removing a tool means removing its rows
    // too.
    for (const auto& [n, icon] : icons)
        tools.Item(QString::fromLatin1(n))->setPicture(0, QIcon::fromTheme(QString::fromLatin1(icon)));

    // Keyboard shortcuts.
    const std::pair<const char*, const char*> keys[] = {
        {"newTest", "Control+N"}, {"openTest", "Control+O"}, {"saveTest", "Control+S"}, {"saveTestAs", "Control+Shift+S"},
        {"previewQ", "Control+P"}, {"testProperties", "Control+T"}, {"exit", "Alt+F4"}, {"helpContents", "F1"},
        {"undo", "Control+Z"}, {"cut", "Control+X"}, {"copy", "Control+C"}, {"paste", "Control+V"}, {"clear", "Del"},
        {"selectall", "Control+A"}, {"find", "Control+F"}, {"replace", "Control+H"}, {"miBold", "Control+B"},
        {"miItalic", "Control+I"}, {"miUnderline", "Control+U"}, {"miIDate", "Control+Shift+D"}, {"addA", "Control+D"},
        {"removeA", "Control+R"}, {"clearA", "Control+L"}, {"editMedia", "Control+M"}, {"editSubject", "Control+J"},
        {"partial", "Control+W"}, {"random", "Control+Y"}, {"cloneQuestion", "F5"}, {"mnuMoveWithinSection", "F6"},
        {"swapQuestions", "F7"}, {"newQMC", "Control+F1"}, {"newQCB", "Control+F2"}, {"newQTF", "Control+F3"},
        {"newQFITB", "Control+F4"}, {"newQSA", "Control+F5"}, {"newQO", "Control+F6"}, {"newQPAC", "Control+F7"},
        {"newQE", "Control+F8"}, {"newQNUM", "Control+F9"}, {"newQLK", "Control+F10"}, {"newQMA", "Control+F11"}};
    for (const auto& [n, k] : keys)
        tools.Item(QString::fromLatin1(n))->setShortCut(QString::fromLatin1(k));
    // Hidden at start: the image holders, the recent-test entries until filled.
    for (const char* n : {"greenImage", "addNormalA", "mnuList0", "mnuList1", "mnuList2", "mnuList3", "mnuList4", "addFITBA",
                          "statusPercent", "txtMissingInfo"})
        setToolVisible(QString::fromLatin1(n), false);
    // The two score boxes just display totals. They are edit tools like the point boxes beside
    // them, so typing has to be switched off on the widget itself.
    for (const char* n : {"txtSectionScore", "txtTestScore"})
        if (auto* e = qobject_cast<QLineEdit*>(tools.Item(QString::fromLatin1(n))->editWidget()))
            e->setReadOnly(true);
    ActiveBar21->RecalcLayout();
}

// ---- load, resize, splitter ---------------------------------------------------------------------------------

void frmVL::Form_Load()
{
    bRefreshTree = false;
    setToolEnabled(QStringLiteral("saveTest"), false);
    {
        // Lives as long as this block, so the busy cursor covers the filling of the lists, where
        // reading the installed font families can take time.
        platform::Hourglass busy;
        BarTool* size = ActiveBar21->Bands().Item(QStringLiteral("Format"))->Tools().Item(QStringLiteral("miFontSize"));
        for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
            size->CBAddItem(QString::fromLatin1(s));
        // The index counts from 0, so 2 selects "10" in the list above. Inserting a smaller size
        // at the front would shift this default.
        size->setCBListIndex(2);
        BarTool* font = ActiveBar21->Bands().Item(QStringLiteral("Format"))->Tools().Item(QStringLiteral("miFont"));
        for (const QString& f : QFontDatabase::families())
            font->CBAddItem(f);
        setToolText(QStringLiteral("miFont"), QStringLiteral("Times New Roman"));
        barTool(QStringLiteral("statusPercent"))->setCustom(ProgressBar1);
        BarTool* active = ActiveBar21->Bands().Item(QStringLiteral("Standard"))->Tools().Item(QStringLiteral("activeTest"));
        // The hidden "greenImage" tool serves as a store for a picture; it becomes picture 1 of
        // the Permit Testing button.
        active->setPicture(1, barTool(QStringLiteral("greenImage"))->Picture(0));
        ActiveBar21->Refresh();
    }
    // Until this point Form_Resize and the onResize hook return early because m_split is null. The
    // splitter can be placed from here on.
    m_split = std::make_unique<platform::ui::cSplitDDC>();
    m_split->setOrientation(platform::ui::cSplitDDC::espHorizontal);
    m_split->setSplitObject(picVSplit);
    m_split->setBorder(platform::ui::cSplitDDC::espbBottom, 32);
    m_split->setBorder(platform::ui::cSplitDDC::espbTop, 64);
    m_split->setBorder(platform::ui::cSplitDDC::espbLeft, 2);
    m_split->setBorder(platform::ui::cSplitDDC::espbRight, 2);
    placeSplitterAtLoad();
    VTSVL_VL1->initControl();
    toggleBand(QString());
}

void frmVL::placeSplitterAtLoad()
{
    VTSVL_VL1->setGeometry(ActiveBar21->clientRect());
    // Starts the splitter at half the window height: a window 8580 twips high gives 4290. The
    // control is given its place before this, because applyQuestionBoxHeight subtracts the
    // control's top edge.
    setSplitterTop(PixelsToTwips(height()) / 2);
    applyQuestionBoxHeight();
    // Remembering the current top edge keeps the onResize hook from taking this first placement
    // for a band that came or went.
    previousActiveBarHeight = PixelsToTwips(VTSVL_VL1->y());
}

void frmVL::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The bands take their height only once the window is on the screen: the
    // splitter starts from the laid-out bar, in the window's first place.
    if (!m_placed) {
        // Done for the first show only. The window is hidden and shown again during its life, and
        // a splitter the user has moved must not jump back to the middle.
        m_placed = true;
        ActiveBar21->RecalcLayout();
        // Delivers the pending layout request now instead of on the next turn of the event loop;
        // otherwise clientRect() could still describe the bar from before it was shown.
        QCoreApplication::sendPostedEvents(ActiveBar21, QEvent::LayoutRequest);
        placeSplitterAtLoad();
    }
}

// The splitter widget's own position is the one place where the split is stored. Values pass
// through whole pixels, so reading back what setSplitterTop was given can differ by less than a
// pixel.
int frmVL::splitterTop() const { return PixelsToTwips(picVSplit->y()); }

void frmVL::setSplitterTop(int twips)
{
    picVSplit->setGeometry(0, TwipsToPixels(twips), width(), TwipsToPixels(105));
    // The splitter lies over the control and is its sibling, so it has to be raised to stay
    // visible and to receive the mouse.
    picVSplit->raise();
}

void frmVL::applyQuestionBoxHeight()
{
    // The box ends a little above the splitter. With 15 twips to the pixel, a splitter at 4290 and
    // a control starting at 900, this gives 4290 + 135 - 900 - 370 = 3155 twips.
    const int h = splitterTop() + PixelsToTwips(9) - PixelsToTwips(VTSVL_VL1->y()) - 370;
    VTSVL_VL1->setRTBQuestionHeight(h);
}

void frmVL::Form_Resize()
{
    // The bar's Resize signal can arrive while the constructor is still building the bars, before
    // the splitter exists.
    if (!VTSVL_VL1 || !m_split)
        return;
    picVSplit->setGeometry(0, picVSplit->y(), width(), picVSplit->height());
    // A minimised window has no useful height; going on would squeeze the splitter into it and
    // lose the position the user chose.
    if (isMinimized())
        return;
    const int inner = PixelsToTwips(height());
    const int top = splitterTop();
    // Keeps the splitter in the middle half of the window: at an inner height of 8000 twips it
    // stays between 2000 and 6000. Both the question and the answer part thus remain usable after
    // the window has shrunk.
    if (top > inner * 0.75)
        setSplitterTop(int(inner * 0.75));
    else if (top < inner * 0.25)
        setSplitterTop(int(inner * 0.25));
    const QRect client = ActiveBar21->clientRect();
    VTSVL_VL1->move(0, client.top());
    // Widths of up to 200 twips and an empty client area are skipped, so the control keeps its
    // last good size.
    if (PixelsToTwips(width()) > 200 && client.width() > 0)
        VTSVL_VL1->resize(client.width(), client.height());
    applyQuestionBoxHeight();
}

void frmVL::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmVL::splitterDropped()
{
    const int inner = PixelsToTwips(height());
    int top = splitterTop();
    // A drop above the question box's own top would leave the box without any height, so it counts
    // as too high and goes to the upper limit. The other two cases apply the same quarter limits
    // as Form_Resize.
    if (top < VTSVL_VL1->pRtbQuestionTop() + PixelsToTwips(VTSVL_VL1->y()))
        top = int(inner * 0.25);
    else if (top > inner * 0.75)
        top = int(inner * 0.75);
    else if (top < inner * 0.25)
        top = int(inner * 0.25);
    setSplitterTop(top);
    Form_Resize();
    applyQuestionBoxHeight();
}

bool frmVL::eventFilter(QObject* watched, QEvent* event)
{
    // Starts a drag. The press is consumed here; mouseMoveEvent and mouseReleaseEvent of the
    // window carry the drag on and finish it.
    if (watched == picVSplit && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        m_split->SplitterMouseDown(this, float(PixelsToTwips(int(e->position().x()))), float(PixelsToTwips(int(e->position().y()))));
        return true;
    }
    // The window sees the Ctrl key before its controls.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && VTSVL_VL1 && isActiveWindow()) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Just the active window counts, so a Ctrl press in another window of the program does not
        // change the flag. The event is not consumed and goes on to its target.
        if (k->key() == Qt::Key_Control)
            VTSVL_VL1->m_ControlKey = event->type() == QEvent::KeyPress;
    }
    if (event->type() == QEvent::ShortcutOverride && VTSVL_VL1) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Takes the state from the modifiers and not from the key, so the flag is right again
        // before a shortcut such as Ctrl+Z is handled, even if the press or release of Ctrl went
        // to another window.
        VTSVL_VL1->m_ControlKey = (k->modifiers() & Qt::ControlModifier) != 0;
    }
    return QWidget::eventFilter(watched, event);
}

void frmVL::keyPressEvent(QKeyEvent* event)
{
    // Sets the same flag as the application filter, for Ctrl events that reach the window itself.
    if (event->key() == Qt::Key_Control)
        VTSVL_VL1->m_ControlKey = true;
    QWidget::keyPressEvent(event);
}

void frmVL::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        VTSVL_VL1->m_ControlKey = false;
    QWidget::keyReleaseEvent(event);
}

void frmVL::mouseMoveEvent(QMouseEvent* event)
{
    if (m_split)
        m_split->SplitterFormMouseMove(float(PixelsToTwips(int(event->position().x()))),
                                       float(PixelsToTwips(int(event->position().y()))));
    QWidget::mouseMoveEvent(event);
}

void frmVL::mouseReleaseEvent(QMouseEvent* event)
{
    // SplitterFormMouseUp reports whether a drag has ended. An ordinary click on the window must
    // not move the splitter, so splitterDropped runs for a true result only.
    if (m_split && m_split->SplitterFormMouseUp(float(PixelsToTwips(int(event->position().x()))),
                                                float(PixelsToTwips(int(event->position().y())))))
        splitterDropped();
    QWidget::mouseReleaseEvent(event);
}

void frmVL::toggleBand(const QString& bandName)
{
    auto* bands = &ActiveBar21->Bands();
    // With an empty or unknown name nothing is switched and just the check marks below are
    // refreshed.
    if (!bandName.isEmpty())
        if (Band* b = bands->Find(bandName)) {
            b->setVisible(!b->Visible());
            ActiveBar21->RecalcLayout();
        }
    // Menu item on the left, band on the right. The names differ for three of the four, for
    // example "bandFormat" checks the band "Format". All four are synchronised on each call, so
    // the marks are right whichever band changed.
    const std::pair<const char*, const char*> views[] = {
        {"bandVL", "bandVL"}, {"bandStandard", "Standard"}, {"bandFormat", "Format"}, {"bandMainStrip", "MainStrip"}};
    for (const auto& [tool, band] : views)
        if (Band* b = bands->Find(QString::fromLatin1(band)))
            setToolChecked(QString::fromLatin1(tool), b->Visible());
}

// ---- progress --------------------------------------------------------------------------------------------------

void frmVL::startPercent()
{
    BarTool* text = barTool(QStringLiteral("statusText"));
    // The width is taken while the text is still visible, since the progress bar takes the place
    // of that text.
    ProgressBar1->setFixedWidth(TwipsToPixels(text->Width() + 60));
    text->setCaption(QStringLiteral("0%"));
    text->setVisible(false);
    barTool(QStringLiteral("statusPercent"))->setVisible(true);
    // The icons are flipped and not set to a fixed state, and endPercent flips them back. The two
    // calls must therefore be paired: a second startPercent without an endPercent would undo the
    // first one's change. These states go straight to the bar and leave the recorded ones alone.
    for (const char* n : {"statusIcon1", "statusIcon2"})
        barTool(QString::fromLatin1(n))->setVisible(!barTool(QString::fromLatin1(n))->Visible());
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ActiveBar21->Refresh();
    // Paints at once, because the long operation that follows may not return to the event loop for
    // a while.
    repaint();
}

void frmVL::showPercent(float percent)
{
    // Rounded to two decimals for the text, cut to a whole number for the bar: 33.337 gives
    // "33.34%" and a bar at 33.
    barTool(QStringLiteral("statusText"))->setCaption(vb::CStr(std::round(double(percent) * 100) / 100) + u'%');
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ProgressBar1->setValue(int(percent));
}

void frmVL::endPercent()
{
    BarTool* text = barTool(QStringLiteral("statusText"));
    // Emptied before it is shown again, so the last percentage does not remain in the status band.
    text->setCaption(QString());
    text->setVisible(true);
    barTool(QStringLiteral("statusPercent"))->setVisible(false);
    for (const char* n : {"statusIcon1", "statusIcon2"})
        barTool(QString::fromLatin1(n))->setVisible(!barTool(QString::fromLatin1(n))->Visible());
    ActiveBar21->Bands().Item(QStringLiteral("bandStatus"))->Refresh();
    ActiveBar21->Refresh();
    repaint();
}

// ---- the tool click ---------------------------------------------------------------------------------------------

qint32 frmVL::paletteColour(const QString& tool)
{
    for (const Colour& c : kColours)
        if (tool == QLatin1String(c.tool))
            return c.value;
    // An unknown name gives the same -1 as "miClrAutomatic", so a caller cannot tell the two apart
    // by the result.
    return -1;
}

QStringList frmVL::paletteTools()
{
    QStringList names;
    for (const Colour& c : kColours)
        names << QString::fromLatin1(c.tool);
    return names;
}

void frmVL::buildCommands()
{
    // Stores the same function under several names. A name inserted twice keeps the later
    // function, so it must not appear in two add calls.
    auto add = [this](std::initializer_list<const char*> names, std::function<void()> f) {
        for (const char* n : names)
            m_commands.insert(QString::fromLatin1(n), f);
    };
    add({"about"}, [this] {
        auto* about = new frmAbout(this);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
    });
    add({"openTest"}, [this] { openItem(); });
    // The number is the kind of item passed to newBlankTest: 0 for a test, 1 for a survey and 3
    // for a question bank.
    add({"newTest"}, [this] { newItemOfKind(0); });
    add({"newSurvey"}, [this] { newItemOfKind(1); });
    add({"newQBank"}, [this] { newItemOfKind(3); });
    add({"saveTest"}, [this] { VTSVL_VL1->SaveTest(); });
    add({"saveTestAs"}, [this] { VTSVL_VL1->saveTestAs(); });
    add({"Calculator"}, [this] { startProgram(QStringLiteral("CalculatorProgram")); });
    add({"Charmap"}, [this] { startProgram(QStringLiteral("CharacterMapProgram")); });
    add({"Equation Editor"}, [this] { startEquationEditor(); });
    add({"exit"}, [this] { close(); });
    add({"expQB"}, [this] { VTSVL_VL1->exportToQuestionBank(); });
    add({"expVLTest"}, [this] { exportTestFile(); });
    add({"testProperties"}, [this] { TestProperties(0); });
    // The dialog is supplied through WindowMakers. While none is set the command does nothing;
    // otherwise the dialog gets the import as a callback to run on the control's model.
    add({"impQB"}, [this] {
        if (const auto& show = WindowMakers::dialogs().importFromBank)
            show(this, [this] { VTSVL_VL1->model().importFromQuestionBank(); });
    });
    add({"testRescore"}, [this] { rescoreTest(); });
    add({"impMedia"}, [this] { importMedia(); });
    add({"activationDates"}, [this] { TestProperties(1); });
    // Whatever the printer dialog throws just ends this command. Nothing depends on its outcome,
    // so no error box is shown.
    add({"pagesetup"}, [this] {
        try {
            CommonDialog1->ShowPrinter();
        } catch (...) {
        }
    });
    // Preview and print names share one routine, and the toolbar's two openers act like their
    // "Questions" entries. Nothing is printed when saveBeforePrint returns false.
    add({"printQ", "previewQ", "print", "printpreview"}, [this] {
        if (saveBeforePrint())
            printOut(1);
    });
    add({"printKey", "previewKey"}, [this] {
        if (saveBeforePrint())
            printOut(2);
    });
    add({"printQKey", "previewQKey"}, [this] {
        if (saveBeforePrint())
            printQuestionsAndKey();
    });
    add({"bandVL"}, [this] { toggleBand(QStringLiteral("bandVL")); });
    add({"bandFormat"}, [this] { toggleBand(QStringLiteral("Format")); });
    add({"bandStandard"}, [this] { toggleBand(QStringLiteral("Standard")); });
    add({"bandMainStrip"}, [this] { toggleBand(QStringLiteral("MainStrip")); });
    add({"activeTest"}, [this] { toggleActivation(); });
    add({"helpContents"}, [this] { helpTopic(); });
    add({"helpIndex"}, [] { modHHSubclass::ShowHelpContents(); });
    add({"tryTest"}, [this] { runTryTest(); });
    for (int i = 0; i < 5; ++i)
        m_commands.insert(QStringLiteral("mnuList%1").arg(i), [this, i] { recentTest(i + 1); });
    add({"WEBVL"}, [this] { openWebPage(QString()); });
    add({"helpSupport"}, [this] { openWebPage(QStringLiteral("support.php")); });
}

// Tells whether a click on the name would find a routine. It covers the places
// ActiveBar21_ToolClick looks in, so a new way of dispatching has to be added here too.
bool frmVL::handlesTool(const QString& name) const
{
    return m_commands.contains(name) || VTSVL_VL1->knowsTool(name) ||
           VTSVL_VL1->toolHandlers.contains(QStringLiteral("FormatColorEx:") + name) ||
           QStringList{"mnuAA", "mnuRA", "mnuNewQP", "mnuCloneQ", "mnuRemoveQ"}.contains(name);
}

void frmVL::ActiveBar21_ToolClick(BarTool* t)
{
    if (!t)
        return;
    const QString name = t->Name();
    // Tested again at the moment of the click and not left to the greyed-out button, so a command
    // without a routine does not run whichever way its click was raised.
    if (!toolAvailable(name))
        return;
    try {
        if (t->Category() == QLatin1String("Color")) {
            const QString colour = QStringLiteral("FormatColorEx:") + name;
            if (VTSVL_VL1->toolHandlers.contains(colour))
                VTSVL_VL1->run(VTSVL_VL1->toolHandlers.value(colour));
            // Colours end here with or without a handler; they must not fall through to the
            // command map or to the control's toolbar handling.
            return;
        }
        // Order of the search: the window's own commands, then the control's context menu items,
        // then its toolbar routine. A name in the map therefore hides one of the same name in the
        // control.
        const auto c = m_commands.constFind(name);
        if (c != m_commands.cend())
            (*c)();
        else if (!VTSVL_VL1->handleContextItem(name))
            VTSVL_VL1->handleToolbar(name);
    } catch (const vb::VLError& e) {
        // Errors of a command are shown and end here. Qt does not support exceptions that pass out
        // of a slot through its event loop.
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
}

void frmVL::helpTopic()
{
    // 0 stands for "no topic set" and opens the contents page; another value is passed on as the
    // topic's number.
    if (helpContextID == 0)
        modHHSubclass::ShowHelpContents();
    else
        modHHSubclass::ShowHelpTopic(QString::number(helpContextID));
}

void frmVL::TestProperties(int16_t tabId)
{
    const auto& show = WindowMakers::dialogs().testProperties;
    if (!show)
        return;
    // Closed before the properties dialog opens, and just when there is a dialog to show. tabId
    // picks its first tab: 0 from Test Properties, 1 from Activation Dates.
    closeMediaChooser();
    show(this, CurrentTest().ID, tabId, false);
}

// ---- opening and new items ----------------------------------------------------------------------------------

void frmVL::openItem()
{
    if (!VTSVL_VL1->promptToSaveTest())
        return;
    // The dialog delivers its choice through the shared CurrentTest().ID. The old value is kept so
    // that a dialog left without a choice (0 or less) does not detach the editor from the test it
    // still shows.
    const int32_t before = CurrentTest().ID;
    chooseDialog(QStringLiteral("OpenTest"));
    if (CurrentTest().ID <= 0) {
        CurrentTest().ID = before;
        return;
    }
    repaint();
    // If the chosen test cannot be loaded, the editor falls back to a blank one of the current
    // type, with the notice a new item gets, instead of staying on data that no longer matches the
    // current ID.
    if (!VTSVL_VL1->loadExistingTest(CurrentTest().ID, CurrentClass().ID, 0))
        if (VTSVL_VL1->newBlankTest(CurrentTest().TestType))
            showWarningBox();
}

void frmVL::newItemOfKind(int32_t kind)
{
    if (VTSVL_VL1->newBlankTest(kind))
        showWarningBox();
}

QString frmWarning::settingApp() { return QCoreApplication::applicationName(); }

frmWarning::frmWarning(const QString& kindWord, const QString& classWord, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmWarning"));
    setWindowTitle(QStringLiteral("Please Note"));
    // Leaves the notice a title bar without a close button, so the OK button is its visible way
    // out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(5415), TwipsToPixels(1590));
    auto* lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    QString text = QStringLiteral("The %1 that you are creating will be saved in a %2. When prompted to save the %1, select an existing "
                                  "%2 or create a new one by clicking on the New %2 button.");
    // Both markers occur several times and replace() fills each occurrence. With "test" and
    // "class" the text begins "The test that you are creating will be saved in a class."
    text.replace(QStringLiteral("%1"), kindWord);
    text.replace(QStringLiteral("%2"), classWord);
    lblMsg->setText(text);
    lblMsg->setGeometry(TwipsToPixels(120), TwipsToPixels(90), TwipsToPixels(5175), TwipsToPixels(900));
    auto* chk = new QCheckBox(QStringLiteral("Show this message next time."), this);
    chk->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chk->setGeometry(TwipsToPixels(120), TwipsToPixels(1110), TwipsToPixels(3300), TwipsToPixels(330));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setGeometry(TwipsToPixels(4095), TwipsToPixels(1080), TwipsToPixels(1200), TwipsToPixels(375));
    // The default "1" shows the notice until the user has switched it off. Val reads the stored
    // text as a number, so "0" hides the notice, and so does text that does not start with a
    // number.
    const QString stored = vb::GetSetting(settingApp(), QStringLiteral("VLMessages"), QStringLiteral("createdClass"), QStringLiteral("1"));
    m_show = vb::Val(stored) != 0;
    chk->setChecked(m_show);
    // Saved as soon as the box is clicked, without waiting for OK. clicked is raised by the user
    // and not by setChecked, so loading the state above does not write the setting back.
    connect(chk, &QCheckBox::clicked, this, [](bool on) {
        vb::SaveSetting(settingApp(), QStringLiteral("VLMessages"), QStringLiteral("createdClass"),
                              on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmVL::showWarningBox()
{
    try {
        auto* box = new frmWarning(VTSVL_VL1->getTypeString(), Session().vldb()->ClassReferenceSingular(), this);
        if (!box->shouldShow()) {
            // The stored choice is known only after the box has been built. close() also works on
            // a window that was not shown and, through WA_DeleteOnClose, frees it.
            box->close();
            return;
        }
        modalShow()(*box);
    } catch (...) {
        // failures of the notice box are ignored
    }
}

// ---- entry points ---------------------------------------------------------------------------------------------

void frmVL::placeInMainWindow()
{
    // With a main window open, that window decides size and state and hides itself. Without one
    // the editor simply shows itself.
    if (frmTreeview* main = frmTreeview::current())
        main->setfrmVLInitialState(*this);
    else
        show();
}

namespace {

// The tree's open steps on the editor window (made when first asked for).
class TreeEditor : public WindowMakers::EditorWindow {
public:
    // Each method asks load() afresh instead of keeping a pointer, since the editor is deleted
    // when it closes. A call after that works on a new window, so steps that belong together must
    // happen while the same editor is open.
    bool newBlankTest(int16_t testType) override { return frmVL::load().VTSVL_VL1->newBlankTest(testType); }
    bool loadExistingTest(int32_t testId, int32_t classId, int32_t topicId) override
    {
        return frmVL::load().VTSVL_VL1->loadExistingTest(testId, classId, topicId);
    }
    void JumpToQuestion(int16_t row) override { frmVL::load().VTSVL_VL1->JumpToQuestion(row); }
    QWidget* window() override { return &frmVL::load(); }
};

} // namespace

void frmVL::registerWithTree()
{
    // Static, so the pointer handed out stays valid until the program ends, independent of any
    // editor window. The tree must not delete it.
    static TreeEditor editor;
    WindowMakers::editorWindowMaker() = [] { return static_cast<WindowMakers::EditorWindow*>(&editor); };
}

bool frmVL::editTest(int32_t testId, int32_t classId)
{
    frmVL& w = load();
    // The editor is put on the screen with a blank test first and painted, so the user sees a
    // window while the real test loads.
    w.VTSVL_VL1->newBlankTest(0);
    w.placeInMainWindow();
    w.repaint();
    if (w.VTSVL_VL1->loadExistingTest(testId, classId, 0)) {
        w.placeInMainWindow();
        return true;
    }
    // Goes through closeEvent, so the lock is stepped down and the main window comes back as after
    // an ordinary close. w must not be used after this.
    w.close();
    return false;
}

bool frmVL::editBankSubject(int32_t subjectId, int jumpTo)
{
    frmVL& w = load();
    w.VTSVL_VL1->newBlankTest(3);
    w.placeInMainWindow();
    w.repaint();
    // A bank is opened by its subject: test and class are 0 and the subject goes in as the topic.
    // jumpTo of 0 or less stays at the place where loading left the editor.
    if (w.VTSVL_VL1->loadExistingTest(0, 0, subjectId)) {
        if (jumpTo > 0)
            w.VTSVL_VL1->JumpToQuestion(jumpTo);
        w.placeInMainWindow();
        return true;
    }
    w.close();
    return false;
}

bool frmVL::newItem(int32_t kind)
{
    frmVL& w = load();
    w.placeInMainWindow();
    // On false the editor stays where it was placed and no notice appears; unlike editTest, this
    // routine does not close it.
    if (!w.VTSVL_VL1->newBlankTest(kind))
        return false;
    w.showWarningBox();
    return true;
}

bool frmVL::openRecentTest(int n)
{
    frmVL& w = load();
    w.placeInMainWindow();
    int32_t testId = 0, classId = 0;
    // The load is tried only if the user's list has an entry n, so the zero IDs are not used to
    // open a test.
    if (CurrentUser().GetMRUTestClassPair(n, testId, classId) && w.VTSVL_VL1->loadExistingTest(testId, classId, 0))
        return true;
    w.close();
    // An entry that cannot be opened is dropped, so it does not fail again next time. The menu is
    // refreshed through Module1 and not through w, which is already closing.
    CurrentUser().RemoveMRU(n);
    Module1::RefreshMRUMenu();
    return false;
}

void frmVL::recentTest(int n)
{
    if (!VTSVL_VL1->promptToSaveTest())
        return;
    int32_t testId = 0, classId = 0;
    const bool found = CurrentUser().GetMRUTestClassPair(n, testId, classId);
    // Choosing the test that is already open in the same class changes nothing. The class is
    // compared too, because the same test under another class is a different entry.
    if (found && testId == CurrentTest().ID && classId == CurrentClass().ID)
        return;
    if (found && VTSVL_VL1->loadExistingTest(testId, classId, 0))
        return;
    // Reached when the entry is missing or its test does not load. The entry goes, the menus
    // follow, and the editor closes since its old content has already been dealt with by the save
    // prompt.
    CurrentUser().RemoveMRU(n);
    refreshMRUMenu();
    close();
}

// ---- closing ---------------------------------------------------------------------------------------------------

bool frmVL::closeSequence()
{
    // A hidden editor has nothing to ask or hand back, so it may close at once without a prompt or
    // a change of lock.
    if (!isVisible())
        return true;
    if (!VTSVL_VL1->promptToSaveTest())
        return false;
    // Runs after the save prompt, because saving may have put the test into a class; run earlier,
    // it could judge a test the user is about to keep.
    VTSVL_VL1->removeTestIfNotAssignedToClass();
    VLLock* lock = Session().curLock();
    // Failure is thrown before the main window is touched: closeEvent reports it and the editor
    // stays open, so the user does not return to the tree without the user lock.
    if (!lock || !lock->LockUser(CurrentUser().ID))
        throw vb::VLError(vb::AppError(20), modVLCommon::GetErrorSource(),
                          QStringLiteral("We should have been able to drop down to a simple user lock here.  This failure "
                                         "should never have happened."));
    closeMediaChooser();
    EditorPosition().currentQuestion = 0;
    EditorPosition().questionsInSection = 0;
    frmTreeview* main = frmTreeview::current();
    if (main) {
        // The main window takes over the editor's look: same place and size, or maximised. Its own
        // maximised and minimised flags are cleared first, because a geometry set on such a window
        // would not show.
        if (!isMaximized()) {
            main->setWindowState(main->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            main->setVisible(true);
            if (!isMinimized())
                main->setGeometry(geometry());
        } else {
            main->setWindowState(main->windowState() | Qt::WindowMaximized);
        }
        main->repaint();
        main->setVisible(true);
        // Lets the main window paint before the tree work, which may take a while. Events handled
        // here can include another close request; m_closing in closeEvent catches that.
        QApplication::processEvents();
        // The tree is rebuilt only if the editing has set bRefreshTree. Otherwise the selected
        // node is clicked again, which is enough to bring the right-hand panel up to date.
        if (bRefreshTree) {
            main->uctreeview->refreshTree(false);
        } else if (platform::ui::TreeView* tree = main->tvwDB()) {
            if (platform::ui::Node* node = tree->SelectedItem())
                main->uctreeview->tvwDB_NodeClick(node);
        }
    }
    // Hidden after the main window is visible, so the user is not left without a window on the
    // screen in between.
    hide();
    if (main)
        main->repaint();
    return true;
}

void frmVL::closeEvent(QCloseEvent* event)
{
    // Keeps the sequence from running twice: m_closing covers a request that arrives while it is
    // still running, m_closed one that comes after it succeeded.
    if (m_closed || m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    bool ok = false;
    try {
        ok = closeSequence();
    } catch (const vb::VLError& e) {
        // Reset before the message is shown, so the user can try to close again. Leaving it set
        // would make the next attempt skip the save prompt and the lock.
        m_closing = false;
        event->ignore();
        modErrors::ShowAppError(e);
        return;
    }
    m_closing = false;
    if (!ok) {
        // The user cancelled the save prompt. Ignoring the event keeps the window open, and with
        // it the object, which WA_DeleteOnClose would otherwise delete.
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}
