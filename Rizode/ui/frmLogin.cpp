#include "Rizode/ui/frmLogin.h"
#include "Rizode/CSession.h"
#include "Rizode/modEnrol.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/StringInputForm.h"
#include "Rizode/ui/frmMain.h"
#include "Rizode/ui/frmStandAlone.h"
#include "Rizode/ui/frmOutEnroll.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "common/modCache.h"
#include "common/modErrors.h"
#include "common/modLauncherUpdate.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "common/ui/frmResetPassword.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rizode {

namespace {
const QString kLauncher = QStringLiteral("launchRizode");

QString textOrEmpty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
} // namespace

QString frmLogin::GuestUserName()
{
    const QVariant v = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("RizodeGuestUserName"));
    return v.isNull() ? QString() : v.toString();
}

frmLogin::frmLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Rizode"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 12);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMinimumHeight(72);
    Picture2->setFixedWidth(420);
    Picture2->setStyleSheet(QStringLiteral("QLabel#Picture2 { background: #234d20; }"));
    auto* banner = new QVBoxLayout(Picture2);
    Picture1 = new QLabel(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setVisible(false);
    lblInstitution = new QLabel(Picture2);
    lblInstitution->setObjectName(QStringLiteral("lblInstitution"));
    lblInstitution->setStyleSheet(QStringLiteral("color: white; font-size: 15pt; font-weight: bold;"));
    lblInstitutionAddnl = new QLabel(Picture2);
    lblInstitutionAddnl->setObjectName(QStringLiteral("lblInstitutionAddnl"));
    lblInstitutionAddnl->setStyleSheet(QStringLiteral("color: #e0ecd8;"));
    banner->addWidget(Picture1, 0, Qt::AlignHCenter);
    banner->addWidget(lblInstitution, 0, Qt::AlignHCenter);
    banner->addWidget(lblInstitutionAddnl, 0, Qt::AlignHCenter);
    layout->addWidget(Picture2);

    frameLogin = new QFrame(this);
    frameLogin->setObjectName(QStringLiteral("frameLogin"));
    frameLogin->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frameLogin);
    auto* caption = new QLabel(QStringLiteral("Log In"), frameLogin);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(caption, 0, 0, 1, 2);
    txtUserName = new QLineEdit(frameLogin);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(frameLogin);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* l1 = new QLabel(QStringLiteral("User ID"), frameLogin);
    l1->setObjectName(QStringLiteral("lblLabels_0"));
    auto* l2 = new QLabel(QStringLiteral("Password"), frameLogin);
    l2->setObjectName(QStringLiteral("lblLabels_1"));
    grid->addWidget(l1, 1, 0);
    grid->addWidget(txtUserName, 1, 1);
    grid->addWidget(l2, 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    auto* frameBox = new QHBoxLayout;
    frameBox->setContentsMargins(24, 12, 24, 4);
    frameBox->addWidget(frameLogin);
    layout->addLayout(frameBox);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 4, 24, 0);
    btnHelp = new QPushButton(QStringLiteral("?"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFixedWidth(32);
    cmdOK = new QPushButton(QStringLiteral("Login"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::executeOK_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmLogin::btnExit_Click);
    connect(btnHelp, &QPushButton::clicked, this, &frmLogin::btnHelp_Click);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

frmLogin::~frmLogin() = default;

void frmLogin::showLogin()
{
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
        if (shutDownCalled())
            return;
    }
    show();
    raise();
    activateWindow();
    activated();
}

void frmLogin::SetupForm()
{
    VLDatabase& vldb = *Session().vldb();
    btnHelp->setToolTip(modVLCommon::GetErrorSource());
    try {
        modCache::CacheSession cache = modCache::CacheSession::of(*Session().common());
        const QString logo = vldb.SuggestedLogo(cache);
        if (!logo.isEmpty())
            placeLogo(logo);
    } catch (const std::exception&) {
        // a logo that cannot be loaded is left out
    }
    lblInstitution->setText(vldb.InstitutionName());
    lblInstitutionAddnl->setText(vldb.InstitutionAdditionalInfo());
    setWindowTitle(vldb.isStandalone() ? QStringLiteral("Standalone Rizode") : QStringLiteral("Rizode"));
    const bool guest = vldb.StandaloneLoginOption() == 1;
    frameLogin->setVisible(!guest);
    cmdOK->setText(guest ? QStringLiteral("Enter") : QStringLiteral("Login"));
}

void frmLogin::placeLogo(const QString& file)
{
    QPixmap picture;
    if (!picture.load(file))
        return;
    Picture1->setPixmap(picture);
    Picture1->setFixedSize(picture.size());
    Picture1->setVisible(true);
}

void frmLogin::formLoad()
{
    SetupForm();
    if (QWidget* main = Forms().MainForm()) {
        savedMainWidth = main->width();
        savedMainHeight = main->height();
    }
    const QString key = modRegistry::SuiteKey();
    modRegistry::SetHKLMValue(key, QStringLiteral("PackageBranch"), QStringLiteral("release"), modRegistry::REG_SZ);
    modRegistry::SetHKLMValue(key, QStringLiteral("PackageID"), 2010092100, modRegistry::REG_DWORD);
    try {
        QString why;
        const auto outcome = modLauncherUpdate::ReplaceLauncher(Session().sMyPath(), kLauncher, &why);
        if (outcome == modLauncherUpdate::Outcome::Failed)
            Session().Log(QStringLiteral("The launcher update could not be installed: ") + why, 1, 0);
        if (outcome == modLauncherUpdate::Outcome::Replaced) {
            platform::MsgBox(QStringLiteral("Rizode update complete.  Please restart the application."), vb::vbInformation,
                             QString(), this);
            shutDown();
        }
    } catch (const std::exception&) {
        // the swap's errors are ignored: the old launcher stays
    }
}

void frmLogin::activated()
{
    if (txtUserName->isVisible() && txtUserName->isEnabled())
        txtUserName->setFocus();
    Session().ResetFont();
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    btnExit_Click();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == txtUserName)
            QMetaObject::invokeMethod(edit, [edit] { edit->setSelection(0, edit->text().size()); }, Qt::QueuedConnection);
        else if (edit == txtPassword)
            QMetaObject::invokeMethod(edit, [edit] { edit->setSelection(0, 16); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && button->window() == this)
            button->click();
        else
            cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLogin::btnExit_Click() { shutDown(); }

void frmLogin::btnHelp_Click()
{
    ShowRizodeHelp(kHelpContextId, this);
}

void frmLogin::clearLoginBoxes()
{
    txtPassword->clear();
    txtUserName->clear();
    txtUserName->setFocus();
    txtUserName->selectAll();
}

bool frmLogin::selfEnrol(const QString& userName, const QString& password, bool network)
{
    frmOutEnroll enrol(this);
    enrol.sUserLoginID = userName;
    enrol.sPassword = password;
    enrol.network = network;
    if (network)
        enrol.disableID(userName);
    RunDialog(enrol);
    return network ? !enrol.ID1.isEmpty() : !enrol.sUserLoginID.isEmpty();
}

void frmLogin::executeOK_Click()
{
    try {
        txtUserName->setFocus();
        VLDatabase& vldb = *Session().vldb();
        CDAC_ADO& db = vldb.Database();
        const bool guest = vldb.StandaloneLoginOption() == 1;
        if (guest) {
            const QString name = GuestUserName();
            txtUserName->setText(name);
            txtPassword->setText(name);
        }
        txtUserName->setText(vb::Trim(txtUserName->text()));
        txtPassword->setText(vb::Trim(txtPassword->text()));
        if (txtUserName->text().isEmpty() || txtPassword->text().isEmpty()) {
            platform::MsgBox(QStringLiteral("Invalid Log In, try again!"), vb::vbInformation, QString(), this);
            txtPassword->clear();
            txtUserName->clear();
            txtUserName->setFocus();
            return;
        }
        const QString userName = txtUserName->text();
        QString password = txtPassword->text();
        bool foundByPrimaryID = false;
        const bool standalone = vldb.isStandalone();
        if (!standalone) {
            const QString lookup = modEnrol::PrimaryLookupID(userName);
            RecordsetPtr rs = db.RunSQLReturnRS(
                QStringLiteral("select * from takers where ta_id1 = '") + db.EscapeSQL(lookup) + QStringLiteral("'"), 0, 1, 1);
            const bool found = !rs->Eof();
            rs->Close();
            if (found) {
                foundByPrimaryID = true;
            } else if (modEnrol::OffersSelfEnrolment(userName, password)) {
                password = modEnrol::DerivedPassword(password);
                txtPassword->setText(password);
                if (!selfEnrol(userName, password, true)) {
                    txtPassword->clear();
                    txtUserName->clear();
                    return;
                }
            }
        } else if (!guest) {
            RecordsetPtr rs = db.RunSQLReturnRS(
                QStringLiteral("select * from takers where ta_username = '") + db.EscapeSQL(userName) + QStringLiteral("'"), 0, 1, 1);
            const bool found = !rs->Eof();
            rs->Close();
            if (!found) {
                if (modVLCommon::IsAdminUserName(userName)) {
                    platform::MsgBox(QStringLiteral("You specified the name '") + userName
                                         + QStringLiteral("', but that username cannot be used on Standalone Rizode"),
                                     vb::vbOKOnly, QString(), this);
                    clearLoginBoxes();
                    return;
                }
                StringInputForm confirm(this);
                bool mask = true;
                if (!confirm.GetUserInput(QStringLiteral("Please confirm your password."), QStringLiteral("New User"), QString(), mask)) {
                    clearLoginBoxes();
                    return;
                }
                if (confirm.UserInput() != password) {
                    platform::MsgBox(QStringLiteral("Confirmation failed, please login again."), vb::vbOKOnly, QString(), this);
                    clearLoginBoxes();
                    return;
                }
                if (!selfEnrol(txtUserName->text(), txtPassword->text(), false)) {
                    clearLoginBoxes();
                    return;
                }
            }
        }

        int32_t taId = 0;
        bool disabled = false;
        const int32_t type = vldb.VerifyUserLogin(userName, password, taId, disabled);
        if (type == 0) {
            platform::MsgBox(foundByPrimaryID ? QStringLiteral("Sorry, you cannot login to Rizode using that login ID - please try "
                                                               "again or contact your test administrator.")
                                              : QStringLiteral("Invalid Log In, try again!"),
                             vb::vbInformation, QString(), this);
            clearLoginBoxes();
            return;
        }
        if (disabled) {
            platform::MsgBox(QStringLiteral("You are not authorized to Login"), vb::vbInformation, QStringLiteral("Log In Denied"), this);
            clearLoginBoxes();
            return;
        }
        VLLock& lock = *Session().curLock();
        if (!lock.LockUser(taId)) {
            QString text;
            if (standalone) {
                const QString crlf = QStringLiteral("\r\n");
                text = QStringLiteral("You appear to already be logged-in to Stand-alone Rizode.  This is possibly because another session "
                                      "terminated without exiting cleanly.")
                     + crlf + crlf
                     + QStringLiteral("If you aren't currently running another session, you may delete the existing lock and login.")
                     + crlf + crlf + QStringLiteral("To delete the existing lock and login, click OK.") + crlf
                     + QStringLiteral("Otherwise, click Cancel and close any other instances of Stand-alone Rizode.");
            } else {
                text = QStringLiteral("It appears that you may already be logged-in to the VL Network.\n\nBy proceeding, you will be "
                                      "automatically logged off any other active session you may currently have open.\n\nWould you "
                                      "like to proceed?");
            }
            if (platform::MsgBox(text, vb::vbOKCancel | vb::vbDefaultButton2, QString(), this) != vb::vbOK)
                return;
            vldb.DestroyAllLocksForTaker(taId);
            if (!lock.LockUser(taId)) {
                platform::MsgBox(QStringLiteral("For some reason, you still can't get a lock.  Your database may be corrupted."),
                                 vb::vbOKOnly, QString(), this);
                clearLoginBoxes();
                return;
            }
        }
        RecordsetPtr rs = db.RunSQLReturnRS(
            QStringLiteral("select ta_username,ta_resetpassword,ta_first,ta_last,ta_mi,ta_id1,ta_id2,ta_usertype,ta_email from takers "
                           "where ta_id = %1")
                .arg(taId),
            0, 1, 1);
        if (rs->Eof()) {
            rs->Close();
            lock.DropLock();
            platform::MsgBox(QStringLiteral("Invalid Log In, try again!"), vb::vbInformation, QString(), this);
            clearLoginBoxes();
            return;
        }
        const QVariant reset = rs->value(QStringLiteral("ta_resetpassword"));
        if (!reset.isNull() && reset.toBool()) {
            frmResetPassword dlg(this);
            RunDialog(dlg);
            if (dlg.NewPassword().isEmpty()) {
                rs->Close();
                lock.DropLock();
                clearLoginBoxes();
                return;
            }
            Session().Log(QString(), 285, taId);
            db.RunSQL(QStringLiteral("update takers set ta_resetpassword = ") + db.EscapeBoolDB(false) + QStringLiteral(", ta_password = '")
                      + db.EscapeSQL(CMD5().md5(dlg.NewPassword())) + QStringLiteral("' where ta_id = %1").arg(taId));
        }
        CSession& s = Session();
        s.ResetSession();
        s.setUserID(textOrEmpty(rs->value(QStringLiteral("ta_username"))));
        s.setUserTAID(taId);
        s.fn = textOrEmpty(rs->value(QStringLiteral("ta_first")));
        s.LN = textOrEmpty(rs->value(QStringLiteral("ta_last")));
        s.userPersonalName = s.fn + u' ' + s.LN;
        s.MN = textOrEmpty(rs->value(QStringLiteral("ta_mi")));
        s.ID1 = textOrEmpty(rs->value(QStringLiteral("ta_id1")));
        s.ID2 = textOrEmpty(rs->value(QStringLiteral("ta_id2")));
        s.UserType = int16_t(rs->value(QStringLiteral("ta_usertype")).toInt());
        s.email = textOrEmpty(rs->value(QStringLiteral("ta_email")));
        txtUserName->clear();
        txtPassword->clear();
        rs->Close();
        hide();
        QWidget* main = Forms().MainForm();
        if (savedMainWidth > 0 && savedMainHeight > 0)
            main->resize(savedMainWidth, savedMainHeight);
        if (standalone && vldb.StandaloneLoginOption() == 0) {
            LoadStandAlone().show();
            return;
        }
        Forms().MainForm()->ShowTests();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
}

} // namespace rizode
