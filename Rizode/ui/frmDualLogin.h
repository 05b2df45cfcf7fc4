#pragma once
// "Instructor Login": an administrator, or an instructor of the test's class,
// authorises the session; the result goes back through the main window's
// txtduallogin ("0" or the authorising ta_id).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rizode {

class frmDualLogin : public QDialog {
    Q_OBJECT
public:
    // result: the hand-off value, "0" from the start.
    frmDualLogin(QString& result, QWidget* parent = nullptr);

    void btnOK_Click();
    void btnCancel_Click();
    int32_t authorisingUserID();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString& m_result;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

} // namespace rizode
