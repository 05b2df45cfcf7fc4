#pragma once
// The scores export of one test in one class: a three-step wizard that writes a
// comma-separated file with the fields in the user's order, or types each
// taker's latest score as key strokes into the focused window of another
// application, one taker a row.
#include <QDialog>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace platform::ui {
class CommonDialog;
}

class frmExportScores : public QDialog {
    Q_OBJECT
public:
    explicit frmExportScores(QWidget* owner = nullptr);
    ~frmExportScores() override;

    int32_t TestID() const { return m_testId; }
    // Also appends " (" test name ")" to the caption.
    void setTestID(int32_t id);
    int32_t ClassID() const { return m_classId; }
    void setClassID(int32_t id) { m_classId = id; }

    int step() const { return m_step; }
    // The pause before the first key, in which the user brings the other application forward.
    int pauseMs = 5000;

    // The buttons, as a click runs them.
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFinish_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSelectAll_Click();

    // Controls.
    QGroupBox* fraStep1 = nullptr;
    QLabel* lblStep1 = nullptr;
    QRadioButton* optFile = nullptr;
    QRadioButton* optApplication = nullptr;
    QGroupBox* fraStep2 = nullptr;
    QLabel* lblStep2 = nullptr;
    QLabel* lblAllFields = nullptr;
    QListWidget* lstAllFields = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QLabel* lblExportOrder = nullptr;
    QListWidget* lstExportOrder = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QGroupBox* fraStep3 = nullptr;
    QLabel* lblStep3 = nullptr;
    QLabel* lblSortOrder = nullptr;
    QListWidget* lstSortOrder = nullptr;
    QPushButton* cmdSortUp = nullptr;
    QPushButton* cmdSortDown = nullptr;
    QLabel* lblExportField = nullptr;
    QListWidget* lstExportField = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinish = nullptr;
    platform::ui::CommonDialog* CommonDialog1 = nullptr;

private:
    void showStep();
    void resetLists();
    void fillFieldLists();
    void refreshUpDown();
    void moveItemUp(QListWidget* list);
    void moveItemDown(QListWidget* list);
    bool exportScoresFile();
    bool typeScores();

    int32_t m_testId = 0;
    int32_t m_classId = 0;
    int m_step = 1;
};
