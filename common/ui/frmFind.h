#pragma once
// "Find User": searches the users by name, user ID or primary id and hands the
// chosen one to the program's tree, which selects it and shows its panel.
#include <QDialog>
#include <cstdint>
#include <functional>

class CDAC_ADO;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class FlexGrid;
}

class frmFind : public QDialog {
    Q_OBJECT
public:
    // Selects the chosen user in the program's tree and shows its panel; false when
    // the tree has no node for that user.
    using UserSelector = std::function<bool(int32_t ta_id)>;
    // The types above userTypeFloor are listed (modFindUser::UserTypeFloor), disabled
    // users only when the tree shows them.
    frmFind(QWidget* owner, CDAC_ADO& db, int32_t userTypeFloor, bool showDisabledUsers, UserSelector selectUser);

    QFrame* frmUserCriteria = nullptr;
    QLineEdit* txtLast = nullptr;
    QLineEdit* txtFirst = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPrimaryID = nullptr;
    QPushButton* cmdFind = nullptr;
    QLabel* lblUsersFound = nullptr;
    platform::ui::FlexGrid* msSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void cmdFind_Click();
    void msSearch_Click();
    void cmdOK_Click();

    CDAC_ADO& m_db;
    int32_t m_typeFloor;
    bool m_showDisabled;
    UserSelector m_select;
};
