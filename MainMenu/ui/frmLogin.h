#pragma once
// Veltora's first window: finishes the start-up chores, checks the credentials,
// takes the user lock and opens the main window; afterwards it stays hidden and
// keeps the database connection alive.
#include <QDialog>
#include <functional>

class QLabel;
class frmTreeview;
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
    // Closed once (Exit, the main window's shutdown, a failed start-up): the next
    // showing of the login is a fresh window.
    bool unloaded() const { return m_unloaded; }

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

    // Loads and shows the main window for the logged-in user; the login then hides
    // and runs the window's second stage. Tests replace it.
    std::function<frmTreeview*()> openMainWindow;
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
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chores();
    void showLogo(const QString& logoName);
    void failedMainWindow(frmTreeview* main);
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
    bool m_unloaded = false;
};

// The program's one login window, made on first use.
frmLogin& LoginWindow();
// Shows the login, modeless: the window there is, or a fresh one in place of one
// that was closed, which then runs its chores again.
void ShowLoginWindow();
void ReleaseLoginWindow();
