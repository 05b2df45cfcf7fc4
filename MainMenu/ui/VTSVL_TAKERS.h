#pragma once
// The user panel: one row of takers (an administrator, an instructor or a taker)
// shown and stored by itself, with the user's scores, and the user and user-folder
// operations the navigation tree asks for.
#include "MainMenu/ui/VeltoraPanel.h"
#include "MainMenu/ui/WindowMakers.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VTSVL_TREEVIEW;
class ucRTFEditor;

namespace platform::ui {
class ListView;
class SSTab;
} // namespace platform::ui

class VTSVL_TAKERS : public QWidget, public VeltoraPanel, public WindowMakers::UserTreePanel, public WindowMakers::UserNodePanel {
    Q_OBJECT
public:
    explicit VTSVL_TAKERS(VTSVL_TREEVIEW* tree, QWidget* parent = nullptr);
    ~VTSVL_TAKERS() override;

    // The record.
    void gotoTaker(int32_t id) override;
    // How a save came out: stored, nothing to store, or refused for a duplicate.
    enum class SaveResult { Stored, Nothing, DuplicateUserName, DuplicatePrimaryId };
    // Stores the boxes into the shown row; other database errors are raised.
    SaveResult saveRecord();
    void fillScores();
    void deleteSelectedScores();
    void SendEmailButton_Click();
    // A type option clicked (index 0 administrator, 1 instructor, 2 taker).
    void oUserType_Click(int index);
    void lstScoresList_ColumnClick(int column);
    // The boxes losing the focus.
    void TALAST_LostFocus();
    void TAFIRST_LostFocus();
    void TASSNUM_LostFocus();
    void TAUsername_LostFocus();
    void TAPassword_LostFocus();
    // False keeps the focus in the box.
    bool TAEmail_Validate();
    QString permissionText() const { return m_permissions; }
    bool loaded() const { return m_loaded; }

    // The tree's operations.
    QString addNewRecord(int32_t& folderId, int32_t& userType) override;
    int32_t uc_taID() const override { return m_taID; }
    int16_t uc_UserType() const override { return m_userType; }
    QString addNewUserFolder(int32_t parentId, int16_t userType) override;
    int32_t uc_user_folder_id() const override { return m_folderId; }
    void moveSelectedUser(const QString& id, const QString& target, int16_t userType) override;
    void moveSelectedFolder(const QString& id, const QString& target, int16_t userType) override;
    void ucRefresh() override { m_loaded = false; }
    bool deleteCurrentUserFolder();

    // The common panel interface.
    void keyPress(const QVariant& key) override;
    void printReport(int) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override;
    QVariant editCurrentTreeField(const QString& newText) override;
    void Terminate() override;

    // Controls.
    QLabel* panelTitle = nullptr;
    QLineEdit *TALAST = nullptr, *TAFIRST = nullptr, *TAMI = nullptr;
    QLabel* lblInternalID = nullptr;
    QCheckBox *cbDisableLogin = nullptr, *cbDisableUser = nullptr;
    QGroupBox* fraUserType = nullptr;
    QList<QRadioButton*> oUserType;
    QPushButton* SendEmailButton = nullptr;
    platform::ui::SSTab* SSTab1 = nullptr;
    platform::ui::ListView* lstScoresList = nullptr;
    QPushButton* cmdDeleteScore = nullptr;
    QLineEdit *TAUsername = nullptr, *TAPassword = nullptr;
    QLabel* lblCurrentPassword = nullptr;
    QCheckBox* cbResetPass = nullptr;
    QPlainTextEdit* Address = nullptr;
    QLineEdit *TACITY = nullptr, *TASTATE = nullptr, *TAZIP = nullptr, *TAPHONE = nullptr, *TASSNUM = nullptr,
              *TAID2 = nullptr, *TAEmail = nullptr;
    QComboBox *TACOUNTRY = nullptr, *TAGENDER = nullptr;
    QList<QLabel*> lblCustom;
    QList<QLineEdit*> txtCustom;
    QCheckBox *ckNewClasses = nullptr, *ckViewLogs = nullptr, *ckViewLocks = nullptr, *ckDelClasses = nullptr;
    QGroupBox* fraCreate = nullptr;
    QRadioButton *optOwnClass = nullptr, *optAnyClass = nullptr;
    QLabel* lblNoPerms = nullptr;
    ucRTFEditor* TANOTE = nullptr;
    QCheckBox* chkShowScores = nullptr;

    // The countries of the country list, in order (the empty entry first).
    static const QStringList& Countries();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void readCustomLabels();
    void setTypeCaptions();
    void applyTypeRights();
    void applyMyAccount();
    void setPermissionCaptions(int type);
    void permissionClicked(QCheckBox* box, int position);
    void clearRecord();
    void refreshNodeText();
    // Saves before the record changes; a failure is reported, never lost in silence.
    void saveReporting();
    void showSaveProblem(SaveResult r);
    void enrolInAutomaticClasses();
    void moveInTree(bool folder, const QString& id, const QString& target, int16_t userType);
    QLineEdit* activeTextBox() const;

    QPointer<VTSVL_TREEVIEW> m_tree;
    int32_t m_taID = 0;
    int16_t m_userType = 3;
    int16_t m_appliedType = 3;
    QString m_permissions = QStringLiteral("NNNNN");
    bool m_loaded = false;
    bool m_loading = false;
    bool m_myAccount = false;
    QString m_lastName;
    int32_t m_folderId = 0;
    // The stored user name and primary id, to tell a changed one.
    QString m_storedUsername, m_storedPrimaryId;
    int m_scoreSortColumn = -1;
};
