#pragma once
// The "New Test Wizard": a test's name, its class (or a new one), the question banks
// and how many questions to draw from each, then Finish builds the test, its one
// section and the drawn questions in one transaction.
#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VTSVL_TREEVIEW;
namespace platform::ui {
class DTPicker;
class FlexGrid;
class ImageList;
class ListView;
class Node;
class TreeView;
}

class frmWizNewTest : public QDialog {
    Q_OBJECT
public:
    // tree: the main window's navigation control (its class statement, its subject
    // tree, and the tree rebuilt after "New [class]").
    explicit frmWizNewTest(VTSVL_TREEVIEW* tree, QWidget* parent = nullptr);

    // Fills WindowMakers' newTestWizard.
    static void registerWindows();

    // True, after its message, when the class already has a test of that name.
    bool TestAlreadyExists(const QString& testName, int32_t classId);

    int step() const { return m_step; }

private:
    void showStep(int step);
    void cmdNext_Click();
    void cmdBack_Click();
    bool checkStep();
    void fillClasses(const QString& selectCode);
    void cmdNewClass_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void fillGrid();
    void recomputeTotal();
    void grdCounts_Click();
    void placeEditBox(int row);
    void txtCount_Change();
    void leaveEditBox();
    bool finish();
    bool eventFilter(QObject* watched, QEvent* event) override;

    VTSVL_TREEVIEW* m_tree;
    int m_step = 0;
    QString m_classCode;
    int32_t m_classId = 0;
    int m_editRow = 0;
    QString m_classWord;

    QFrame* m_frames[5];
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    platform::ui::ListView* m_classes;
    QPushButton* m_newClass;
    platform::ui::TreeView* m_banks;
    platform::ui::ImageList* m_images;
    platform::ui::ListView* m_selected;
    platform::ui::FlexGrid* m_grid;
    QLineEdit* m_count;
    QLabel* m_total;
    QPushButton* m_cancel;
    QPushButton* m_back;
    QPushButton* m_next;
    // Held, never shown: the test is built with these first values.
    QRadioButton* m_retake[3];
    QLineEdit* m_retakeTimes;
    QRadioButton* m_scores[2];
    platform::ui::DTPicker* m_startDate;
    platform::ui::DTPicker* m_endDate;
    platform::ui::DTPicker* m_startTime;
    platform::ui::DTPicker* m_endTime;
};
