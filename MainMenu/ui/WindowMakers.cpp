/*
 * Makes the right-hand panels by instance name and holds the program-wide slots for the editor
 * window, the dialogs and the tests' own panel maker. The slots are handed out by reference, so
 * registering means assigning through the accessor, and every later caller sees the new value. The
 * of functions find out whether a given object offers one of the small panel interfaces.
 */
#include "MainMenu/ui/WindowMakers.h"

#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/ui/VTSVL_CLASSES.h"
#include "MainMenu/ui/VTSVL_LOCKS.h"
#include "MainMenu/ui/VTSVL_LOGS.h"
#include "MainMenu/ui/VTSVL_SysControl.h"
#include "MainMenu/ui/VTSVL_TAKERS.h"
#include "MainMenu/ui/VTSVL_MEDIA.h"
#include "MainMenu/ui/VTSVL_QBANK.h"
#include "MainMenu/ui/VTSVL_TQUICKP.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"

#include <QWidget>

namespace WindowMakers {

const QStringList& PanelNames()
{
    static const QStringList names{QStringLiteral("ucMedia"),  QStringLiteral("ucAppHelp"), QStringLiteral("ucQuestionBank"),
                                   QStringLiteral("ucLogs"),   QStringLiteral("ucLocks"),   QStringLiteral("ucTaker"),
                                   QStringLiteral("ucTest"),   QStringLiteral("ucClasses"), QStringLiteral("ucSysControl")};
    return names;
}

PanelMaker& panelMakerForTests()
{
    // Starts empty and is created on the first call, so it can be set from another file's static
    // initialisers.
    static PanelMaker maker;
    return maker;
}

namespace {

// The match is exact and case-sensitive, and an unlisted name gives nullptr. A new kind needs its
// line here as well as its name in PanelNames.
QWidget* makeListed(const QString& name, VTSVL_TREEVIEW& tree, QWidget* frame)
{
    // One line per panel kind; ucMedia, ucQuestionBank and ucTest join here.
    if (name == QLatin1String("ucAppHelp")) return new VTSVL_APPHELP(&tree, frame);
    if (name == QLatin1String("ucLogs")) return new VTSVL_LOGS(frame);
    if (name == QLatin1String("ucLocks")) return new VTSVL_LOCKS(frame);
    if (name == QLatin1String("ucSysControl")) return new VTSVL_SysControl(frame);
    if (name == QLatin1String("ucTaker")) return new VTSVL_TAKERS(&tree, frame);
    if (name == QLatin1String("ucClasses")) return new VTSVL_CLASSES(&tree, frame);
    if (name == QLatin1String("ucTest")) return new VTSVL_TQUICKP(frame);
    if (name == QLatin1String("ucQuestionBank")) return new VTSVL_QBANK(frame);
    if (name == QLatin1String("ucMedia")) return new VTSVL_MEDIA(frame);
    return nullptr;
}

} // namespace

QWidget* MakePanel(const QString& instanceName, VTSVL_TREEVIEW& tree, QWidget* frame)
{
    QWidget* panel = nullptr;
    // An empty maker tests false and is not called.
    if (PanelMaker& test = panelMakerForTests())
        panel = test(instanceName, tree, frame);
    // With a test maker that only knows "ucLogs", a request for "ucLocks" comes back null and is
    // made from the list here.
    if (!panel)
        panel = makeListed(instanceName, tree, frame);
    // A panel from a test maker is named here too, replacing a name it may have set itself.
    if (panel)
        panel->setObjectName(instanceName);
    return panel;
}

EditorMaker& editorWindowMaker()
{
    // The editor window registers its maker here once it is part of the program.
    static EditorMaker maker;
    return maker;
}

Dialogs& dialogs()
{
    // Each member starts as an empty function, so callers check it before calling.
    static Dialogs d;
    return d;
}

// The interfaces do not derive from QObject, so the run-time cast crosses from one base of the
// panel to another. It gives nullptr for a null object or one without the interface. The cast
// needs the full QObject type, which the header only declares.
UserTreePanel* UserTreePanel::of(QObject* o) { return dynamic_cast<UserTreePanel*>(o); }
ClassTreePanel* ClassTreePanel::of(QObject* o) { return dynamic_cast<ClassTreePanel*>(o); }
MediaTreePanel* MediaTreePanel::of(QObject* o) { return dynamic_cast<MediaTreePanel*>(o); }
BankTreePanel* BankTreePanel::of(QObject* o) { return dynamic_cast<BankTreePanel*>(o); }
TestTreePanel* TestTreePanel::of(QObject* o) { return dynamic_cast<TestTreePanel*>(o); }
HelpNodePanel* HelpNodePanel::of(QObject* o) { return dynamic_cast<HelpNodePanel*>(o); }
TestNodePanel* TestNodePanel::of(QObject* o) { return dynamic_cast<TestNodePanel*>(o); }
ClassNodePanel* ClassNodePanel::of(QObject* o) { return dynamic_cast<ClassNodePanel*>(o); }
UserNodePanel* UserNodePanel::of(QObject* o) { return dynamic_cast<UserNodePanel*>(o); }
BankNodePanel* BankNodePanel::of(QObject* o) { return dynamic_cast<BankNodePanel*>(o); }
MediaNodePanel* MediaNodePanel::of(QObject* o) { return dynamic_cast<MediaNodePanel*>(o); }

} // namespace WindowMakers
