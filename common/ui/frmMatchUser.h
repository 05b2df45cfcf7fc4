#pragma once
// "Match User From Scores File...": the person chooses to create a new user or
// picks one of the database's users. Hidden, never unloaded, between users.
#include <QDialog>
#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VLDatabase;

namespace platform::ui {
class ListView;
class ListItem;
} // namespace platform::ui

class frmMatchUser : public QDialog {
    Q_OBJECT
public:
    explicit frmMatchUser(QWidget* parent = nullptr);

    // 0 for a new user, else the chosen user's ta_id; a cancel raises application error 38.
    int32_t MatchExistingUser(const QString& UserDescription, VLDatabase& rootdb, QObject* OwnerForm);

    QPlainTextEdit* txtDescription = nullptr;
    QRadioButton* optNewUser = nullptr;
    QRadioButton* optExistingUser = nullptr;
    platform::ui::ListView* lvwUsers = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void layoutControls();
    void fillUsers(VLDatabase& rootdb);
    void chooseNew();
    void chooseExisting();
    void cmdOK_Click();

    bool m_cancelled = true;
    platform::ui::ListItem* m_remembered = nullptr;
};
