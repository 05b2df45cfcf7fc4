/*
 * Asks for a new password twice and keeps it for the caller to read through NewPassword(). OK
 * closes the dialog when the entries are filled and equal after trimming; otherwise it shows a
 * message and stays open. Nothing is stored outside the dialog here.
 */
#include "common/ui/frmResetPassword.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmResetPassword::frmResetPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmResetPassword"));
    setWindowTitle(QStringLiteral("Reset Password"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please specify a new password before continuing."), this));
    auto* form = new QFormLayout;
    txtPassword1 = new QLineEdit(this);
    txtPassword1->setObjectName(QStringLiteral("txtPassword1"));
    txtPassword2 = new QLineEdit(this);
    txtPassword2->setObjectName(QStringLiteral("txtPassword2"));
    for (QLineEdit* e : {txtPassword1, txtPassword2}) {
        e->setEchoMode(QLineEdit::Password);
        // Typing stops at 16 characters, outer spaces included, because trimming happens later.
        e->setMaxLength(16);
    }
    form->addRow(QStringLiteral("New Password:"), txtPassword1);
    form->addRow(QStringLiteral("Confirm Password:"), txtPassword2);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmResetPassword::btnOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmResetPassword::btnCancel_Click);
}

void frmResetPassword::btnOK_Click()
{
    const QString first = vb::Trim(txtPassword1->text());
    const QString second = vb::Trim(txtPassword2->text());
    // The trimmed text goes back into the fields so that they hold what is compared: " abc "
    // becomes "abc", and spaces alone count as empty.
    txtPassword1->setText(first);
    txtPassword2->setText(second);
    if (first.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please specify a password."), vb::vbInformation, QString(), this);
        txtPassword1->setFocus();
        return;
    }
    // The comparison is exact, so upper and lower case differ.
    if (first != second) {
        platform::MsgBox(QStringLiteral("Passwords do not match."), vb::vbInformation, QString(), this);
        txtPassword1->setFocus();
        return;
    }
    // Set after both checks and before accept(), so the caller can read it as soon as the dialog
    // closes.
    m_newPassword = first;
    accept();
}

void frmResetPassword::btnCancel_Click()
{
    // Drops a password left from an earlier accepted run, so that empty still means cancelled.
    m_newPassword.clear();
    reject();
}
