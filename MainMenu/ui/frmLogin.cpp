/*
 * Takes the program from its first window to the main window and then watches the database
 * connection. The first timer tick after the window shows runs loadData(), which calls chores()
 * and enables Login as its last step. cmdOK_Click() then checks the credentials, takes the user
 * lock held in Session() and fills the main window, while the login hides instead of closing. From
 * then on idleTimer_Timer() queries the database and, when the connection is lost, closes the main
 * window and starts a new session. A closed login is not used again: ShowLoginWindow() puts a
 * fresh one in the store.
 */
#include "MainMenu/ui/frmLogin.h"
#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/VeltoraProgram.h"
#include "MainMenu/ui/frmFirstTime.h"
#include "common/ui/frmResetPassword.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/HTMLHelp.h"
#include "common/modCache.h"
#include "common/modErrors.h"
#include "common/modLauncherUpdate.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "common/modVLCommon.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/DbTypes.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The help topic of the login window.
constexpr int kHelpContextId = 2500;
const QString kLauncher = QStringLiteral("launchveltora");

// The folder is read from the session at each call, so this can be set as the default of
// startProgram before a start needs it.
bool startInstalled(const QString& program, const QStringList& args)
{
    return platform::StartProgramIn(Session().sMyPath(), program, args);
}

} // namespace

frmLogin::frmLogin(QWidget* parent) : QWidget(parent, kFixedDialogFlags)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Veltora"));
    auto* layout = new QVBoxLayout(this);
    // The layout keeps the window at its size hint, so it grows when chores() puts a logo into the
    // banner, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 12);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMinimumHeight(72);
    Picture2->setAutoFillBackground(true);
    // The selector names the object, so the background stays off the labels inside the banner; it
    // stops matching if the object name changes.
    Picture2->setStyleSheet(QStringLiteral("QLabel#Picture2 { background: #1f4e79; }"));
    auto* banner = new QVBoxLayout(Picture2);
    Picture1 = new QLabel(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setVisible(false);
    lblInstitution = new QLabel(QStringLiteral("Loading..."), Picture2);
    lblInstitution->setObjectName(QStringLiteral("lblInstitution"));
    lblInstitution->setStyleSheet(QStringLiteral("color: white; font-size: 15pt; font-weight: bold;"));
    lblInstitutionAddnl = new QLabel(Picture2);
    lblInstitutionAddnl->setObjectName(QStringLiteral("lblInstitutionAddnl"));
    lblInstitutionAddnl->setStyleSheet(QStringLiteral("color: #dce6f0;"));
    banner->addWidget(Picture1, 0, Qt::AlignHCenter);
    banner->addWidget(lblInstitution, 0, Qt::AlignHCenter);
    banner->addWidget(lblInstitutionAddnl, 0, Qt::AlignHCenter);
    layout->addWidget(Picture2);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 12, 24, 4);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(255);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(255);
    txtPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("User ID"), this), 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 4, 24, 0);
    btnHelp = new QPushButton(QStringLiteral("?"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFixedWidth(32);
    btnHelp->setToolTip(modVLCommon::GetErrorSource());
    cmdOK = new QPushButton(QStringLiteral("Login"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Login stays off until chores() has run to its end; an update that needs a restart or a
    // failed start never enables it.
    cmdOK->setEnabled(false);
    cmdOK->setToolTip(QStringLiteral("Type your User ID and Password, then click here"));
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Exit Veltora"));
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The width is fixed; the height follows the banner.
    Picture2->setFixedWidth(420);

    m_timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 250, true);
    m_idle = new platform::ui::VBTimer(this, QStringLiteral("idleTimer"), 65535, false);
    // Ticks are passed over until the window is visible. The timer goes off before loadData(),
    // because the message boxes in there run an event loop and a second tick would start the
    // chores again.
    connect(m_timer1, &platform::ui::VBTimer::Timer, this, [this] {
        if (!isVisible())
            return;
        m_timer1->setEnabled(false);
        loadData();
    });
    connect(m_idle, &platform::ui::VBTimer::Timer, this, &frmLogin::idleTimer_Timer);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(btnHelp, &QPushButton::clicked, this, &frmLogin::btnHelp_Click);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);

    // These are the default hooks; a caller can replace them once the window is constructed.
    startProgram = startInstalled;
    execDialog = [](QDialog& d) { return d.exec(); };
    // The main window deletes itself on closing, so the returned pointer is borrowed and must not
    // be used after that.
    openMainWindow = [] {
        auto* main = new frmTreeview();
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
        return main;
    };
    // The main window is looked up when the hook runs, so the call does nothing if none is open.
    closeMainWindow = [this] {
        if (frmTreeview* main = frmTreeview::current())
            main->shutdown(this);
    };
}

frmLogin::~frmLogin() = default;

// Watches both text boxes: Enter moves from the User ID to the password, and from the password it
// logs in. Returning true keeps the key from also reaching keyPressEvent(), which would press
// Login a second time. The selection on focus is queued so that it comes after the box's own focus
// handling.
bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtUserName)
                txtPassword->setFocus();
            else
                cmdOK_Click();
            return true;   // the key is swallowed
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Entering a box selects its first 16 characters.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, [edit] { edit->setSelection(0, 16); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// The window is a QWidget, which has no Enter and Esc handling for buttons as QDialog does.
// click() does nothing on a disabled button, so Enter cannot log in before the chores are done.
void frmLogin::keyPressEvent(QKeyEvent* event)
{
    // As on a dialog: Esc presses "Exit", Enter the focused button or else "Login".
    switch (event->key()) {
    case Qt::Key_Escape:
        cmdCancel->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focused button counts only if it belongs to this window; otherwise Enter means
        // Login.
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && button->window() == this)
            button->click();
        else
            cmdOK->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmLogin::showEvent(QShowEvent* event)
{
    // Centred on the screen.
    if (QScreen* screen = this->screen()) {
        // The size has to be settled before it is halved. On a 1920 by 1040 area the centre is
        // (959, 519), so a window of 420 by 300 goes to (749, 369).
        adjustSize();
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

// Turns a database error from chores() into one message. Whichever branch applies, unload()
// follows, so the login never stays open half started.
void frmLogin::loadData()
{
    try {
        chores();
    } catch (const vb::VLError& e) {
        // Reading the admin row failed: the start-up ends.
        if (modErrors::IsAppErrorNumber(e.Number())) {
            modErrors::ShowAppError(e);
        } else if (e.Number() == platform::db::err::ExclusiveElsewhere) {
            platform::MsgBox(QStringLiteral("Someone else has opened the VL Database in exclusive mode. You cannot use the VL until any application "
                                            "currently accessing the VL Database in exclusive mode is closed.\n\n")
                                 + e.Description(),
                             vb::vbCritical, QString(), this);
        } else if (e.Number() == platform::db::err::NoPermission) {
            platform::MsgBox(QStringLiteral("You have no DB permissions. I will now exit."), vb::vbCritical, QString(), this);
        } else if (e.Number() == platform::db::err::Corrupt && Session().vldb()->Database().DatabaseEngineType() == 1) {
            platform::MsgBox(QStringLiteral("Your database is damaged. I will try to fix it.\n\nMake sure no one is using the database, and click OK."),
                             vb::vbCritical, QString(), this);
            // Only engine type 1 gets this repair; damage reported by another engine falls through
            // to the general message.
            startProgram(QStringLiteral("tools.exe"), {modSuiteKeys::ToolsCallerToken(), QStringLiteral("Compact")});
        } else {
            modErrors::ShowAppError(e);
        }
        unload();
    }
}

// The steps run in a fixed order: banner, registry values, launcher update, first-time dialog,
// leftover files, and finally the idle timer and the Login button. An exception or an early return
// on the way leaves the last two off.
void frmLogin::chores()
{
    VLDatabase& vldb = *Session().vldb();
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("select * from admin"), 0, 1, 1);
    // Without an admin row the banner keeps its "Loading..." text and the start goes on.
    if (!rs->Eof()) {
        Picture1->setVisible(false);
        const QVariant show = rs->value(QStringLiteral("ad_testlogoshow"));
        if (!show.isNull() && show.toBool())
            showLogo(rs->value(QStringLiteral("ad_testlogoname")).toString());
        lblInstitution->setText(rs->value(QStringLiteral("ad_institutioninfo")).toString());
        lblInstitutionAddnl->setText(rs->value(QStringLiteral("ad_institutionaddl")).toString());
        // Zero stands unless the flag is set: a true flag with a count of 500 gives 500, a null or
        // false flag gives 0.
        Session().warningOnLogs = 0;
        const QVariant warn = rs->value(QStringLiteral("ad_warnoncount"));
        if (!warn.isNull() && warn.toBool())
            Session().warningOnLogs = rs->value(QStringLiteral("ad_logcount")).toInt();
    }
    rs->Close();

    const QString key = modRegistry::SuiteKey();
    modRegistry::SetHKLMValue(key, QStringLiteral("PackageBranch"), QStringLiteral("release"), modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(key, QStringLiteral("PackageID"), 2010092100, modRegistry::REG_DWORD);

    QString why;
    const auto update = modLauncherUpdate::ReplaceLauncher(Session().sMyPath(), kLauncher, &why);
    // A failed update is only logged and the start goes on; a replaced launcher ends this run.
    if (update == modLauncherUpdate::Outcome::Failed)
        Session().Log(QStringLiteral("The launcher update could not be installed: ") + why, 1, CurrentUser().ID);
    if (update == modLauncherUpdate::Outcome::Replaced) {
        platform::MsgBox(QStringLiteral("Veltora update complete.  Please restart the application."), vb::vbInformation, QString(), this);
        unload();
        return;
    }

    {
        // The dialog lives in its own block and is gone before the files are cleared. It is shown
        // only if its loadData() returns true.
        frmFirstTime first(Session().sMyPath(), this);
        if (first.loadData(1))
            execDialog(first);
    }

    QDir folder(Session().sMyPath());
    // An empty path would make QDir mean the current directory, and matching files there would be
    // deleted. A file that cannot be removed is left without a message.
    if (!Session().sMyPath().isEmpty())
        for (const QString& f : folder.entryList({QStringLiteral("VLD*.TMP")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(f));

    m_idle->setEnabled(true);
    cmdOK->setEnabled(true);
}

void frmLogin::failedMainWindow(frmTreeview* main)
{
    // The main window could not be filled: it closes (which drops the user lock)
    // and the login is offered again.
    LoginSucceeded = false;
    main->shutdown(this);
    clearLoginFields();
    // cmdOK_Click() has hidden the login by the time this is called, so it has to be shown again.
    show();
}

// Every early return leaves the logo hidden, as chores() set it, and the start goes on without a
// picture.
void frmLogin::showLogo(const QString& logoName)
{
    modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
    cache.createdAt = Session().dtCreateDate;
    const QString file = modCache::GetLogoFile(*Session().vldb(), cache, logoName);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QPixmap picture;
    if (!picture.load(file))
        return;   // a picture that cannot be loaded is ignored
    Picture1->setPixmap(picture);
    Picture1->setFixedSize(picture.size());
    Picture1->setVisible(true);
}

// Empties both boxes after a refused or abandoned login. A wrong password does not come here, so
// that the User ID stays for the next try.
void frmLogin::clearLoginFields()
{
    txtUserName->clear();
    txtPassword->clear();
    txtUserName->setFocus();
    txtUserName->selectAll();
}

// Checks run from cheap to binding: empty boxes, credentials, user type, then the lock. Once the
// lock is held, a way back to the login has to release it: the abandoned password change calls
// DropLock(), and a failed main window goes through failedMainWindow().
void frmLogin::cmdOK_Click()
{
    // Enter in the password box calls this directly, so the button's state is tested here too.
    if (!cmdOK->isEnabled())
        return;
    // The trimmed text is written back and is what gets verified: a password typed with a space at
    // either end is checked without it, and one of spaces alone counts as empty.
    txtUserName->setText(vb::Trim(txtUserName->text()));
    txtPassword->setText(vb::Trim(txtPassword->text()));
    if (txtUserName->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("You must enter a User ID."), vb::vbExclamation, QString(), this);
        txtPassword->clear();
        txtUserName->setFocus();
        return;
    }
    if (txtPassword->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("You must enter a Password."), vb::vbExclamation, QString(), this);
        txtPassword->setFocus();
        return;
    }
    VLDatabase& vldb = *Session().vldb();
    int32_t uid = 0;
    bool disabled = false;
    const int32_t type = vldb.VerifyUserLogin(txtUserName->text(), txtPassword->text(), uid, disabled);
    if (type == 0) {
        platform::MsgBox(QStringLiteral("Invalid Log In, try again!"), vb::vbInformation, QStringLiteral("Log In"), this);
        txtPassword->clear();
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
    // Type 3 is refused even with the right password. This comes before the lock, so there is
    // nothing to release.
    if (disabled || type == 3) {
        platform::MsgBox(QStringLiteral("You are not authorized to Login"), vb::vbInformation, QStringLiteral("Log In Denied"), this);
        clearLoginFields();
        return;
    }
    VLLock& lock = *Session().curLock();
    if (!lock.LockUser(uid)) {
        const QString crlf = QStringLiteral("\r\n");
        const QString text = QStringLiteral("You appear to already be logged-in to the VL network.") + crlf + crlf
                           + QStringLiteral("You may delete the existing lock and login.") + crlf + crlf
                           + QStringLiteral("Note that if you are logged-in to another VL or Rizode client and you delete the existing lock, "
                                            "you may create inconsistencies in the database.")
                           + crlf + crlf + QStringLiteral("To delete the existing lock and login, click OK.") + crlf
                           + QStringLiteral("Otherwise, click Cancel and be sure you're not logged-in to any other VL network clients.");
        // Cancel is the default button, so a hasty Enter does not delete a lock that may be in use
        // elsewhere.
        if (platform::MsgBox(text, vb::vbOKCancel | vb::vbDefaultButton2, QStringLiteral("Already Logged In..."), this) != vb::vbOK) {
            clearLoginFields();
            return;
        }
        // This removes all of the user's locks, and the lock is then tried just once more.
        vldb.DestroyAllLocksForTaker(uid);
        if (!lock.LockUser(uid)) {
            platform::MsgBox(QStringLiteral("For some reason, you still can't get a lock.  Your database may be corrupted."), vb::vbOKOnly,
                             QString(), this);
            clearLoginFields();
            return;
        }
    }
    CurrentUser().InitFromDB(vldb, uid);
    if (CurrentUser().ResetPassword) {
        frmResetPassword dlg(this);
        execDialog(dlg);
        // An empty new password means the change was abandoned. The lock is already held, so
        // without DropLock() the next attempt would run into it.
        if (dlg.NewPassword().isEmpty()) {
            lock.DropLock();
            clearLoginFields();
            return;
        }
        Session().Log(QString(), 285, uid);
        CurrentUser().NewPassword = dlg.NewPassword();
        // The flag is cleared before the commit, so it is in its new state when the user record is
        // written.
        CurrentUser().ResetPassword = false;
        CurrentUser().CommitToDB(vldb);
    }
    {
        platform::Hourglass busy;
        // A hook that is unset or returns null skips the filling, and the login still counts as
        // successful.
        frmTreeview* main = openMainWindow ? openMainWindow() : nullptr;
        // The main window's messages come over it, not over the login.
        hide();
        if (main) {
            try {
                // Filling the window and the prompt for user type 1 share one try block, so an
                // error in either closes the main window and brings the login back.
                main->loadData();
                if (CurrentUser().UserType == 1 && Session().vldb()->NeedsAdminULDPrompt())
                    main->AdviseULDTool();
            } catch (const vb::VLError& e) {
                modErrors::ShowAppError(e);
                failedMainWindow(main);
                return;
            } catch (const std::exception& e) {
                modErrors::ShowAppError(e);
                failedMainWindow(main);
                return;
            }
        }
    }
    // Reached only after the main window has been filled without an exception.
    LoginSucceeded = true;
}

void frmLogin::cmdCancel_Click()
{
    // Every window closes, which ends the program.
    QApplication::closeAllWindows();
    unload();
}

void frmLogin::btnHelp_Click()
{
    modHHSubclass::ShowHelpTopic(QString::number(kHelpContextId));
}

// One short query shows whether the connection lives. The timer is off meanwhile, so no tick
// arrives during a reconnect or an open message box; it is turned on again only when the
// connection is alive or restored.
void frmLogin::idleTimer_Timer()
{
    m_idle->setEnabled(false);
    CDAC_ADO& db = Session().vldb()->Database();
    // An older error must not be taken for a failure of this query.
    db.clearLastError();
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select 1 from admin"), 0, 1, 1, true);
    // Only the recordset's state counts, not its rows, so an empty admin table still means a live
    // connection.
    const bool lost = db.LastErrorOccurred() || !rs || rs->State() == 0;
    if (rs && rs->State() != 0)
        rs->Close();
    rs.reset();
    if (!lost) {
        m_idle->setEnabled(true);
        return;
    }
    // Nobody works on without a lock: the main window closes first, the new session
    // removes the old lock row if it survived, then the login shows again.
    const int32_t oldRow = Session().curLock() ? Session().curLock()->RowID() : 0;
    // The lock's row number is read before this call, because closing the main window drops the
    // lock.
    if (closeMainWindow)
        closeMainWindow();
    if (!Session().StartUp()) {
        platform::MsgBox(QStringLiteral("The connection to the database was lost and could not be re-established."), vb::vbCritical, QString(), this);
        // Behind the closed main window nobody can use the login: the program ends.
        if (!isVisible())
            unload();
        return;
    }
    if (oldRow != 0) {
        // A failed delete is ignored, and deleting a row that is already gone is no error in SQL.
        try {
            Session().vldb()->ExecuteSQL(QStringLiteral("delete from locks where lk_id = %1").arg(oldRow));
        } catch (const vb::VLError&) {
        }
    }
    m_idle->setEnabled(true);
}

void frmLogin::unload()
{
    close();
}

// Both timers stop first, so neither the chores nor the database query runs for a closed login.
// The mark makes ShowLoginWindow() replace this window.
void frmLogin::closeEvent(QCloseEvent* event)
{
    m_timer1->setEnabled(false);
    m_idle->setEnabled(false);
    m_unloaded = true;
    QWidget::closeEvent(event);
    VeltoraProgram::EndIfNoWindowOpen();
}

namespace {
// The store is made empty on first use; LoginWindow() fills it, which must not happen before the
// QApplication exists.
std::unique_ptr<frmLogin>& loginStore()
{
    static std::unique_ptr<frmLogin> w;
    return w;
}
} // namespace

// Returns the stored window even if it has been closed; only ShowLoginWindow() exchanges it.
frmLogin& LoginWindow()
{
    auto& w = loginStore();
    if (!w)
        w = std::make_unique<frmLogin>();
    return *w;
}

// Deletes the window at once, so it must not be called from the login's own handlers, and
// references from LoginWindow() end here.
void ReleaseLoginWindow() { loginStore().reset(); }

void ShowLoginWindow()
{
    auto& w = loginStore();
    // release() empties the store without deleting, so LoginWindow() makes a new window below,
    // while the old one is deleted later from the event loop.
    if (w && w->unloaded())
        w.release()->deleteLater();   // it may be the caller
    frmLogin& login = LoginWindow();
    login.show();
    login.raise();
    login.activateWindow();
}
