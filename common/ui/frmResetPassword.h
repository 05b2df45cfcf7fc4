#pragma once
// Asks for the new password that the user record demands before the login goes on.
#include <QDialog>

class QLineEdit;

class frmResetPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmResetPassword(QWidget* parent = nullptr);
    // The password accepted; empty when the dialog was cancelled.
    QString NewPassword() const { return m_newPassword; }

    void btnOK_Click();
    void btnCancel_Click();

private:
    QLineEdit* txtPassword1;
    QLineEdit* txtPassword2;
    QString m_newPassword;
};
