#pragma once
// Veltora's first window: finishes the start-up chores, checks the credentials,
// takes the user lock and opens the main window; afterwards it stays hidden and
// keeps the database connection alive.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui {
class VBTimer;
}

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    bool LoginSucceeded = false;

    // The start-up chores (run by Timer1 once the window is visible).
    void loadData();
    void cmdOK_Click();
    void cmdCancel_Click();
    void btnHelp_Click();
    // One tick of the keep-alive timer.
    void idleTimer_Timer();
    void clearLoginFields();

    platform::ui::VBTimer* Timer1() const { return m_timer1; }
    platform::ui::VBTimer* idleTimer() const { return m_idle; }

    // Opens the main window for the logged-in user (steps 10 and 11 of the login);
    // the program wires it to the main window.
    std::function<void()> openMainWindow;
    // Closes the main window and any editor through the Logoff path before a
    // reconnect; empty while no main window is open.
    std::function<void()> closeMainWindow;
    // Starts a program of the installation folder (tools for the compact); tests replace it.
    std::function<bool(const QString& program, const QStringList& args)> startProgram;
    // Shows a dialog modally; tests replace it to answer the password dialog.
    std::function<int(QDialog&)> execDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void chores();
    void unload();

    QLabel* Picture2;
    QLabel* Picture1;
    QLabel* lblInstitution;
    QLabel* lblInstitutionAddnl;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* btnHelp;
    platform::ui::VBTimer* m_timer1;
    platform::ui::VBTimer* m_idle;
};

// The program's one login window, made on first use.
frmLogin& LoginWindow();
void ReleaseLoginWindow();
