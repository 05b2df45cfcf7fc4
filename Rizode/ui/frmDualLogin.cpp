#include "Rizode/ui/frmDualLogin.h"
#include "Rizode/CSession.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rizode {

frmDualLogin::frmDualLogin(QString& result, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_result(result)
{
    setObjectName(QStringLiteral("frmDualLogin"));
    setWindowTitle(QStringLiteral("Instructor Login"));
    setModal(true);
    setFont(QFont(QStringLiteral("Arial")));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Instructor Log In"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    txtUserName = new QLineEdit(frame);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(255);
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(255);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* label2 = new QLabel(QStringLiteral("A test administrator or instructor must authorize this test-taking session."), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    form->addRow(label2);
    form->addRow(QStringLiteral("&User ID:"), txtUserName);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &frmDualLogin::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmDualLogin::btnCancel_Click);
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmDualLogin::btnOK_Click);
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
    m_result = QStringLiteral("0");
}

bool frmDualLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

int32_t frmDualLogin::authorisingUserID()
{
    VLDatabase& vldb = *Session().vldb();
    int32_t uid = 0;
    bool disabled = false;
    const int32_t type = vldb.VerifyUserLogin(txtUserName->text(), txtPassword->text(), uid, disabled);
    if (disabled)
        return 0;
    if (type == 1)
        return uid;
    if (type == 2) {
        RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
            QStringLiteral("select takers.ta_id from takers, takers_classes where ta_usertype = 2 and takers.ta_id = %1 and "
                           "takers.ta_id = takers_classes.ta_id and takers_classes.cl_id = %2")
                .arg(uid)
                .arg(CurrentTest().ClassID),
            0, 1, 1);
        const int32_t id = rs->Eof() ? 0 : rs->value(0).toInt();
        rs->Close();
        return id;
    }
    return 0;
}

void frmDualLogin::btnOK_Click()
{
    m_result = QString::number(authorisingUserID());
    if (m_result == QStringLiteral("0")) {
        txtUserName->setFocus();
        txtUserName->clear();
        txtPassword->clear();
        platform::MsgBox(QStringLiteral("Invalid Instructor Log In, try again!"), vb::vbInformation, QString(), this);
        return;
    }
    accept();
}

void frmDualLogin::btnCancel_Click()
{
    m_result = QStringLiteral("0");
    reject();
}

} // namespace rizode
