#pragma once
// Manual score entry: a score obtained outside the system (a paper test, a
// practical exam) stored as a finished attempt for each chosen user enrolled in
// a test of a class.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class DTPicker;
class ListView;
} // namespace platform::ui

class frmAddScore : public QDialog {
    Q_OBJECT
public:
    explicit frmAddScore(QWidget* parent = nullptr);

    // Keeps the ids, sets the date to today and lists the enrolled users.
    void loadData(int32_t testId, int32_t classId);

    QLabel* lblCaption = nullptr;
    platform::ui::ListView* lvUsers = nullptr;
    QLineEdit* txtScore = nullptr;
    QLineEdit* txtMaxScore = nullptr;
    QCheckBox* chkPassed = nullptr;
    platform::ui::DTPicker* DTPicker1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

    int32_t testId() const { return m_testId; }
    int32_t classId() const { return m_classId; }

private:
    void loadAllTestTakers();
    void ok();

    int32_t m_testId = 0;
    int32_t m_classId = 0;
};
