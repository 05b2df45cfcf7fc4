// Loaded into the real programs by the end-to-end test (LD_PRELOAD): works their
// windows through the controls by name, as a user would, and notes each step and
// every message box (answered with OK) in the file VTS_DRIVE_LOG.
//   Veltora:   logs in as VTS_DRIVE_USER / VTS_DRIVE_PASSWORD, clicks "Reports".
//   VLReports: opens "Test Scores", the class whose text holds VTS_DRIVE_CLASS,
//              clicks the grid row of the test VTS_DRIVE_TEST, exports the PDF
//              to VTS_DRIVE_PDF through the Save dialog, closes the window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Plays a fixed script against the program's own windows from a 100 ms timer, one small action per
// tick. Once loaded, start arms the timer; each tick of drive logs the windows, answers an open
// message box, or else runs the script of the program it finds itself in. g_step holds how far
// that script has come and moves on only when an action found its target, so a tick that comes too
// early is repeated by the next. Clicks that may open a dialog are queued, so that the tick
// returns first.
int g_step = 0;

// Opens and closes the file for each line, so what was noted stays readable if the program dies in
// the next step. The executable's name in front tells the programs apart when they share a log; if
// the file can't be opened, the line is dropped.
void note(const QString& line)
{
    QFile f(qEnvironmentVariable("VTS_DRIVE_LOG"));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(": ") + line + u'\n').toUtf8());
}

// Null stands for closed, hidden and not yet open alike. The callers use it both ways: to wait for
// a window and, after the login, to see that it has gone.
QWidget* shown(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// p is in viewport coordinates, since item views take the mouse on their viewport. sendEvent
// delivers at once, so the handlers have run when this returns.
void click(QWidget* viewport, const QPoint& p)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

// Clicks the first item whose text holds `text` (below `under` when given).
QTreeWidgetItem* clickItem(QTreeWidget* tree, const QString& text, QTreeWidgetItem* under = nullptr)
{
    for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchContains | Qt::MatchRecursive)) {
        // Only a direct child of `under` will do; the same text below another node is passed over.
        if (under && item->parent() != under)
            continue;
        // An item below a collapsed node has no rectangle, so its ancestors are opened before it
        // is measured.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        // Null keeps the caller at its step, and the next tick looks again.
        if (r.isEmpty())
            return nullptr;
        click(tree->viewport(), r.center());
        return item;
    }
    return nullptr;
}

// Answers one box per call. True ends the tick, so the script doesn't act behind an open box, and
// a second box waits for the next tick.
bool answerMessages()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            note(QStringLiteral("message: ") + box->text().simplified());
            box->done(QMessageBox::Ok);
            return true;
        }
    return false;
}

void veltora()
{
    // the tips shown at a first start: read and closed
    if (QWidget* tips = shown(QStringLiteral("frmFirstTime"))) {
        if (auto* ok = tips->findChild<QAbstractButton*>(QStringLiteral("OKButton")))
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        return;
    }
    if (g_step == 0) {
        QWidget* login = shown(QStringLiteral("frmLogin"));
        auto* ok = login ? login->findChild<QAbstractButton*>(QStringLiteral("cmdOK")) : nullptr;
        // A missing or disabled button means waiting with g_step still 0.
        if (!ok || !ok->isEnabled())
            return;
        login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(qEnvironmentVariable("VTS_DRIVE_USER"));
        login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(qEnvironmentVariable("VTS_DRIVE_PASSWORD"));
        note(QStringLiteral("log in"));
        // Set before the queued click runs, so that a later tick can't fill in the form again.
        g_step = 1;
        QTimer::singleShot(0, ok, &QAbstractButton::click);
        return;
    }
    if (g_step == 1 && !shown(QStringLiteral("frmLogin"))) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            for (QTreeWidget* tree : w->findChildren<QTreeWidget*>())
                if (tree->isVisible() && clickItem(tree, QStringLiteral("Reports"))) {
                    note(QStringLiteral("clicked Reports"));
                    g_step = 2;
                    return;
                }
        }
    }
}

void vlreports()
{
    QWidget* w = shown(QStringLiteral("frmVLReports"));
    if (!w)
        return;
    auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("tvwVLReports"));
    auto* grid = w->findChild<QTableView*>(QStringLiteral("fgdVlReports"));
    // Kept between ticks so that step 1 finds the class below this report only. clickItem compares
    // the pointer with parents and doesn't read through it.
    static QTreeWidgetItem* report = nullptr;
    const QString pdf = qEnvironmentVariable("VTS_DRIVE_PDF");
    switch (g_step) {
    case 0:
        note(QStringLiteral("main window of ") + w->windowTitle());
        if ((report = clickItem(tree, QStringLiteral("Test Scores"))))
            g_step = 1;
        break;
    case 1:
        if (clickItem(tree, qEnvironmentVariable("VTS_DRIVE_CLASS"), report)) {
            note(QStringLiteral("chose the class"));
            g_step = 2;
        }
        break;
    case 2:
        // An empty grid gives no match, so this also waits for the rows. The whole cell text must
        // match, unlike in the tree.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString() == qEnvironmentVariable("VTS_DRIVE_TEST")) {
                    click(grid->viewport(), grid->visualRect(grid->model()->index(r, c)).center());
                    note(QStringLiteral("marked row %1").arg(r));
                    g_step = 3;
                    return;
                }
        break;
    case 3:
        if (QAction* a = w->findChild<QAction*>(QStringLiteral("mniExportpdf")); a && a->isEnabled()) {
            note(QStringLiteral("export pdf"));
            g_step = 4;
            QTimer::singleShot(0, a, &QAction::trigger);   // the dialog waits in its own loop
        }
        break;
    case 4:
        for (QWidget* d : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QFileDialog*>(d); dlg && dlg->isVisible()) {
                // typed into the name box, then Save
                auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                // These are the object names inside Qt's own file dialog; a native dialog has no
                // such widgets.
                auto* buttons = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QAbstractButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
                if (!name || !save)
                    return;
                note(QStringLiteral("save dialog: ") + dlg->windowTitle() + QStringLiteral(" | ") + dlg->nameFilters().join(u';'));
                name->setText(pdf);
                g_step = 5;
                QTimer::singleShot(0, save, &QAbstractButton::click);
            }
        break;
    case 5:
        // A missing file has size 0 too, so this waits for content, and for the export's modal
        // windows to be gone before the main window is closed.
        if (QFileInfo(pdf).size() > 0 && !QApplication::activeModalWidget()) {
            note(QStringLiteral("written"));
            g_step = 6;
            w->close();
        }
        break;
    default:
        // a close asked while the report still ran: asked again, as a user would
        w->close();
        break;
    }
}

// Notes the visible windows whenever they change, so that a run that stops
// shows where.
void noteWindows()
{
    static QString last;
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName() + u'/' + QString::fromLatin1(w->metaObject()->className());
    // The order of topLevelWidgets isn't fixed; unsorted, a mere reordering would be logged as a
    // change.
    names.sort();
    const QString now = names.join(u' ');
    if (now != last)
        note(QStringLiteral("windows: ") + now);
    last = now;
}

void drive()
{
    // Comes before the answer, so that a message box shows in the log before it is closed.
    noteWindows();
    if (answerMessages())
        return;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (program == QLatin1String("veltora"))
        veltora();
    else if (program == QLatin1String("vlreports"))
        vlreports();
}

void start()
{
    note(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid()));
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, drive);
    timer->start(100);
}

} // namespace

// Qt calls start while the application object is being constructed, so main needs no change; the
// first tick comes once an event loop runs.
Q_COREAPP_STARTUP_FUNCTION(start)
