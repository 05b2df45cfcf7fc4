#pragma once
// The Rizode's first window: identifies the taker, offers self-enrolment, takes
// the user lock, forces a new password when asked and hands over to the test list.
// Made once by the form manager; hidden after a log-in and shown again afterwards.
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rizode {

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    // Shows the window; the first showing loads it (SetupForm and the chores).
    void showLogin();
    void SetupForm();
    void executeOK_Click();
    void btnExit_Click();
    void btnHelp_Click();
    bool loaded() const { return m_loaded; }

    static constexpr int kHelpContextId = 2400;
    // The machine hive value that names the guest account (also its password).
    static QString GuestUserName();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void formLoad();
    void activated();
    void clearLoginBoxes();
    void placeLogo(const QString& file);
    bool selfEnrol(const QString& userName, const QString& password, bool network);

    QFrame* frameLogin;
    QLabel* Picture1;
    QLabel* Picture2;
    QLabel* lblInstitution;
    QLabel* lblInstitutionAddnl;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* btnExit;
    QPushButton* btnHelp;
    int savedMainWidth = 0, savedMainHeight = 0;
    bool m_loaded = false;
};

} // namespace rizode
