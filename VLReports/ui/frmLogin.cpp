/*
 * Shows the login window, fills its banner once it is visible, and lets a verified user through to
 * the main window. The constructor starts a timer whose first tick on a visible window runs
 * loadData, which reads the admin row and then does the start-up chores; after that the Login
 * button is enabled. cmdOK_Click has checkLogin store the user in Program(), opens the main window
 * and closes this one. Closing by any route passes through closeEvent, which asks the program loop
 * to end if no window is left. Outside calls sit in replaceable function members.
 */
#include "VLReports/ui/frmLogin.h"
#include "VLReports/modMain.h"
#include "VLReports/ui/VLReportsProgram.h"
#include "common/HTMLHelp.h"
#include "common/modCache.h"
#include "common/modErrors.h"
#include "common/modLauncherUpdate.h"
#include "common/modRegistry.h"
#include "common/modSuiteKeys.h"
#include "common/modVLCommon.h"
#include "platform/App.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/VBTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <cstdio>

using platform::ui::TwipsToPixels;

namespace vlreports {

namespace {
constexpr int kHelpContextId = 1210;
const QString kLauncher = QStringLiteral("launchveltora");

// Twips are 1/1440 of an inch. The position and the size are converted separately.
QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
} // namespace

// CustomizeWindowHint turns off the default title bar buttons, so just the title and the close
// button are asked for.
frmLogin::frmLogin(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Veltora Reports"));
    setFixedSize(TwipsToPixels(6810), TwipsToPixels(6840));

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twips(0, 0, 6810, 2385));
    Picture2->setAutoFillBackground(true);
    // The selector names the object, so the colour does not spread to Picture1, which is a QLabel
    // inside this one. Renaming the object would lose the background.
    Picture2->setStyleSheet(QStringLiteral("QLabel#Picture2 { background: #1f4e79; }"));
    Picture1 = new QLabel(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setVisible(false);
    // This text stands until loadData puts the institution's in its place.
    lblInstitution = new QLabel(QStringLiteral("Loading..."), this);
    lblInstitution->setObjectName(QStringLiteral("lblInstitution"));
    lblInstitution->setGeometry(twips(637, 2520, 5535, 375));
    lblInstitution->setAlignment(Qt::AlignCenter);
    QFont bold = lblInstitution->font();
    bold.setBold(true);
    lblInstitution->setFont(bold);
    lblInstitutionAddnl = new QLabel(this);
    lblInstitutionAddnl->setObjectName(QStringLiteral("lblInstitutionAddnl"));
    lblInstitutionAddnl->setGeometry(twips(637, 3000, 5535, 720));
    lblInstitutionAddnl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstitutionAddnl->setWordWrap(true);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(twips(900, 3900, 5000, 1500));
    auto* l0 = new QLabel(QStringLiteral("User ID"), frame);
    l0->setObjectName(QStringLiteral("lblLabels_0"));
    l0->setGeometry(twips(0, 100, 1300, 300));
    auto* l1 = new QLabel(QStringLiteral("Password"), frame);
    l1->setObjectName(QStringLiteral("lblLabels_1"));
    l1->setGeometry(twips(0, 700, 1300, 300));
    txtUserName = new QLineEdit(frame);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(255);
    txtUserName->setGeometry(twips(1400, 50, 3500, 360));
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(32);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(twips(1400, 650, 3500, 360));

    cmdOK = new QPushButton(QStringLiteral("Login"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Type your User ID and Password, then click here"));
    // Stays disabled until the timer has run loadData. cmdOK_Click tests the same state, because
    // the Enter key calls it without going through the button.
    cmdOK->setEnabled(false);
    cmdOK->setGeometry(twips(3100, 5880, 1500, 375));
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Exit Veltora"));
    cmdCancel->setGeometry(twips(4750, 5880, 1500, 375));
    btnHelp = new QPushButton(QStringLiteral("?"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(twips(560, 5880, 450, 375));
    for (QPushButton* b : {cmdOK, cmdCancel, btnHelp})
        b->setCursor(Qt::PointingHandCursor);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, btnHelp);
    // The help button's tooltip names this program and its version.
    btnHelp->setToolTip(QStringLiteral("VLReports v.") + modVLCommon::GetVersionString());

    m_timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 250, true);
    connect(m_timer1, &platform::ui::VBTimer::Timer, this, [this] {
        // A tick before the window is visible does nothing, and the timer keeps running for the
        // next one.
        if (!isVisible())
            return;
        // Stopped before loadData, which may open message boxes: their event loop would let the
        // timer fire again and start a second load.
        m_timer1->setEnabled(false);
        loadData();
        cmdOK->setEnabled(true);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(btnHelp, &QPushButton::clicked, this, &frmLogin::btnHelp_Click);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);

    // These defaults are set in the constructor so that a caller can replace them before the
    // window is shown. They look up Session() when called, not here.
    startProgram = [](const QString& program, const QStringList& args) {
        return platform::StartProgramIn(Session().sMyPath(), program, args);
    };
    showHelpTopic = [](const QString& topic) { modHHSubclass::ShowHelpTopic(topic); };
    openMainWindow = [] { VLReportsProgram::OpenMainWindow(); };
    readAdmin = [] { return Session().vldb()->Database().RunSQLReturnRS(QStringLiteral("select * from admin"), 0, 1, 1); };
}

frmLogin::~frmLogin() = default;

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the user name moves on to the password, and Enter in the password logs in.
            if (watched == txtUserName)
                txtPassword->setFocus();
            else
                cmdOK_Click();
            // The key is consumed here, so the edit field does not handle it as well.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // The caret at the start, the first 16 characters selected.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, [edit] { edit->setSelection(0, 16); }, Qt::QueuedConnection);
    }
    // Focus events still reach the edit field, which sets its own selection. The queued call above
    // runs after that, so its selection is the one that stays; with the field as its context, it
    // is dropped if the field is destroyed first.
    return QWidget::eventFilter(watched, event);
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget does not close on Escape as a QDialog does, so the key is passed to the Exit
    // button.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLogin::showEvent(QShowEvent* event)
{
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // An available area of 1920 by 1040 at 0,0 has its centre at 959,519, so a window of 400
        // by 400 moves to 759,319.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

void frmLogin::loadData()
{
    RecordsetPtr rs;
    try {
        rs = readAdmin();
    } catch (const vb::VLError& e) {
        // The program's own error numbers are sorted out first, then the database errors that have
        // a message of their own, and the rest get the common report. All branches lead to unload
        // and return, so neither the banner nor the chores are reached after a failed read.
        if (modErrors::IsAppErrorNumber(e.Number())) {
            modErrors::ShowAppError(e);
        } else if (e.Number() == platform::db::err::ExclusiveElsewhere) {
            platform::MsgBox(e.Description()
                                 + QStringLiteral("\n\nSomeone else has opened the VL Database in exclusive mode. You cannot use the VL until "
                                                  "any application currently accessing the VL Database in exclusive mode is closed."),
                             vb::vbCritical, QString(), this);
        } else if (e.Number() == platform::db::err::NoPermission) {
            platform::MsgBox(QStringLiteral("You have no DB permissions. I will now exit."), vb::vbCritical, QString(), this);
        } else if (e.Number() == platform::db::err::Corrupt && Session().vldb()->Database().DatabaseEngineType() == 1) {
            // Only a damaged local file is handed to the maintenance program.
            platform::MsgBox(QStringLiteral("Your database is damaged. I will try to fix it.\n\nMake sure no one is using the database, and click OK."),
                             vb::vbCritical, QString(), this);
            // MsgBox has returned by now, so the repair starts after the user has answered, and
            // this window closes right after it.
            startProgram(QStringLiteral("tools.exe"), {modSuiteKeys::ToolsCallerToken(), QStringLiteral("Compact")});
        } else {
            modErrors::ShowAppError(e);
        }
        unload();
        return;
    }
    if (!rs->Eof()) {
        // A null flag counts as 0: the logo stays hidden.
        const QVariant show = rs->value(QStringLiteral("ad_testlogoshow"));
        if (!show.isNull() && show.toInt() != 0)
            showLogo(rs->value(QStringLiteral("ad_testlogoname")).toString());
        else
            Picture1->setVisible(false);
        lblInstitution->setText(rs->value(QStringLiteral("ad_institutioninfo")).toString());
        lblInstitutionAddnl->setText(rs->value(QStringLiteral("ad_institutionaddl")).toString());
    }
    // Closed before the chores, which can show a message and close the window.
    rs->Close();
    chores();
}

void frmLogin::chores()
{
    const QString key = modRegistry::SuiteKey();
    modRegistry::SaveHKLMValue(key, QStringLiteral("PackageBranch"), QStringLiteral("release"), modRegistry::REG_SZ);
    modRegistry::SaveHKLMValue(key, QStringLiteral("PackageID"), 2010092100, modRegistry::REG_DWORD);
    // Whatever the launcher update throws stays inside this block, so it cannot stop the login.
    try {
        QString why;
        const auto update = modLauncherUpdate::ReplaceLauncher(Session().sMyPath(), kLauncher, &why);
        // A failed update is reported on stderr alone, and the start goes on with the old files.
        if (update == modLauncherUpdate::Outcome::Failed)
            std::fprintf(stderr, "vlreports: the launcher update could not be installed: %s\n", qPrintable(why));
        // The user has to start again with the new launcher, so the window closes and the clean-up
        // below is left out in this run.
        if (update == modLauncherUpdate::Outcome::Replaced) {
            platform::MsgBox(QStringLiteral("Veltora update complete.  Please restart the application."), vb::vbInformation, QString(), this);
            unload();
            return;
        }
    } catch (...) {
        // The rest of the update is skipped; the clean-up still runs.
    }
    // An empty path would make QDir stand for the current directory, and the loop would delete
    // matching files there.
    if (!Session().sMyPath().isEmpty()) {
        QDir folder(Session().sMyPath());
        // Hidden files are included. The result of remove is not checked, so a file that cannot be
        // deleted simply stays.
        for (const QString& f : folder.entryList({QStringLiteral("VLD*.TMP")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(f));
    }
}

void frmLogin::showLogo(const QString& logoName)
{
    try {
        modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
        cache.createdAt = Session().dtCreateDate;
        const QString file = modCache::GetLogoFile(*Session().vldb(), cache, logoName);
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            QPixmap picture;
            if (picture.load(file)) {
                Picture1->setPixmap(picture);
                Picture1->resize(picture.size());
            }
        }
    } catch (...) {
        // A logo that cannot be loaded is ignored.
    }
    // Picture1 lies inside Picture2, which starts at the window's left edge and has its width, so
    // the window's width can be used for centring. In a window 450 wide, a logo of 200 starts at
    // 125; a logo wider than the window starts at 0 and is cut off on the right.
    const int left = std::max(0, (width() - Picture1->width()) / 2);
    // A logo lower than the banner is centred: 100 in a banner of 160 gives 30. A higher one keeps
    // its present top.
    int top = Picture1->y();
    if (Picture1->height() < Picture2->height())
        top = (Picture2->height() - Picture1->height()) / 2;
    Picture1->move(left, top);
    Picture1->setVisible(true);
}

bool frmLogin::checkLogin(const QString& userName, const QString& password)
{
    // Blank fields are turned away before the database is asked.
    if (userName.isEmpty()) {
        platform::MsgBox(QStringLiteral("You must enter a User ID."), vb::vbOKOnly, QString(), this);
        return false;
    }
    if (password.isEmpty()) {
        platform::MsgBox(QStringLiteral("You must enter a Password."), vb::vbOKOnly, QString(), this);
        return false;
    }
    int32_t uid = 0;
    bool disabled = false;
    // The return value is the user's type, with 0 for a failed login; uid and disabled are filled
    // in by the call.
    const int32_t type = Session().vldb()->VerifyUserLogin(userName, password, uid, disabled);
    if (type == 0) {
        platform::MsgBox(QStringLiteral("Invalid Log In, try again!"), vb::vbOKOnly, QString(), this);
        return false;
    }
    // Type 3 is refused even with the right password, and so is a disabled account of any type.
    if (type == 3 || disabled) {
        platform::MsgBox(QStringLiteral("You are not authorized to Login"), vb::vbOKOnly, QString(), this);
        return false;
    }
    // Written after all checks have passed, so a refused login leaves the previous values alone.
    Program().CurrentUserID = uid;
    Program().CurrentUserType = type;
    return true;
}

void frmLogin::cmdOK_Click()
{
    if (!cmdOK->isEnabled())
        return;
    // Both fields are trimmed, so a password typed as " abc " is checked as "abc".
    if (checkLogin(vb::Trim(txtUserName->text()), vb::Trim(txtPassword->text()))) {
        // Needs the user id that checkLogin has just stored.
        loadCurrentUserName();
        // The main window opens before this one closes. In the reverse order closeEvent could find
        // no window left and end the program loop.
        if (openMainWindow)
            openMainWindow();
        unload();
        return;
    }
    // After a refusal the password must be typed again, while the user name stays selected for
    // correction.
    txtPassword->clear();
    txtUserName->selectAll();
    txtUserName->setFocus();
}

void frmLogin::cmdCancel_Click()
{
    // closeAllWindows stops at a window that refuses to close, so this one is closed explicitly as
    // well.
    QApplication::closeAllWindows();
    unload();
}

void frmLogin::btnHelp_Click() { showHelpTopic(QString::number(kHelpContextId)); }

// StartWindows sets WA_DeleteOnClose, for which Qt deletes the window later from the event loop.
// The method that called unload can therefore still return through this object.
void frmLogin::unload() { close(); }

void frmLogin::closeEvent(QCloseEvent* event)
{
    // Without this a window closed before its first visible tick would keep its timer running.
    m_timer1->setEnabled(false);
    QWidget::closeEvent(event);
    // The window still counts as open during its own close event; the check takes effect after the
    // pending events.
    VLReportsProgram::EndIfNoWindowOpen();
}

} // namespace vlreports
