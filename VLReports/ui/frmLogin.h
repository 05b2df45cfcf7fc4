#pragma once
// VLReports' login window: the banner, the start-up chores, the credentials check
// for administrators and instructors, then the main window.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform::db {
class Recordset;
}

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui {
class VBTimer;
}

namespace vlreports {

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    void loadData();
    bool checkLogin(const QString& userName, const QString& password);
    void cmdOK_Click();
    void cmdCancel_Click();
    void btnHelp_Click();
    platform::ui::VBTimer* Timer1() const { return m_timer1; }

    // Opens the main window after a successful login (tests replace it).
    std::function<void()> openMainWindow;
    // Starts a program of the installation folder by its design name (tests replace it).
    std::function<bool(const QString& program, const QStringList& args)> startProgram;
    std::function<void(const QString& topic)> showHelpTopic;
    // Reads the admin row (tests put a failing read in its place).
    std::function<std::unique_ptr<platform::db::Recordset>()> readAdmin;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void chores();
    void showLogo(const QString& logoName);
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
};

} // namespace vlreports
