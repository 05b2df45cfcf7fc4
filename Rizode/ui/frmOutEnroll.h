#pragma once
// "Auto Enroll": the new taker's names and e-mail; OK stores the taker, joins the
// classes and enrols into their tests (all or nothing).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rizode {

class frmOutEnroll : public QDialog {
    Q_OBJECT
public:
    explicit frmOutEnroll(QWidget* parent = nullptr);

    QString sUserLoginID;
    QString sPassword;
    QString ID1;
    // A network log-in: the new taker must choose a password at once.
    bool network = false;
    int32_t newTaID = 0;

    void disableID(const QString& id);
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void reject() override { btnCancel_Click(); }

private:
    QLineEdit* tboxLN;
    QLineEdit* tboxFN;
    QLineEdit* tBoxMI;
    QLineEdit* txtBoxID1;
    QLineEdit* tBoxEmail;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

} // namespace rizode
