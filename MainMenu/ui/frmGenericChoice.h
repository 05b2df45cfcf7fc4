#pragma once
// The editor's choose dialog ("Choose..."): a class tree with tests to open, name
// and place a test or survey, or a subject tree to name a bank subject or choose
// the subject of a question. Results are left in the program-wide objects.
#include <QDialog>
#include <QString>
#include <cstdint>

class EditorSeams;
class QLabel;
class QLineEdit;
class QPushButton;
class VTSVL_VLModel;
namespace platform::ui {
class ImageList;
class Node;
class Toolbar;
class TreeView;
} // namespace platform::ui

class frmGenericChoice : public QDialog {
    Q_OBJECT
public:
    explicit frmGenericChoice(VTSVL_VLModel& model, QWidget* owner = nullptr);
    ~frmGenericChoice() override;

    // "OpenTest", "SaveTest", "SaveTestAs", "SaveQBank" or "ShowTopics".
    QString Action;

    void loadClassesTest(bool withTests);
    void loadTopics();
    bool TestAlreadyExists(const QString& name, int32_t classId);

    // The controls, by the names the window gives them.
    platform::ui::TreeView* tvwGeneric() const { return m_tree; }
    platform::ui::Toolbar* toolbar() const { return m_bar; }
    QLineEdit* nameBox() const { return m_name; }
    QLabel* nameLabel() const { return m_label; }

    // The buttons and tools, as a click runs them.
    void cmdOK_Click();
    void cmdCancel_Click();
    void toolClick(const QString& tool);
    void tvwGeneric_NodeClick();
    void tvwGeneric_DblClick();

    int32_t chosenTestID = 0;
    int32_t chosenClassID = 0;
    int32_t chosenSubjectID = 0;
    QString chosenSubjectName;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void createNewClass();
    void loadSubjectTree();
    void setNodeFolderImage(platform::ui::Node* node, bool expanded);
    void layoutControls();
    void setToolShown(const QString& tool, bool shown);
    int32_t nodeSubjectId(platform::ui::Node* node) const;

    VTSVL_VLModel& m_model;
    EditorSeams& m_seams;
    platform::ui::Toolbar* m_bar = nullptr;
    platform::ui::TreeView* m_tree = nullptr;
    platform::ui::ImageList* m_images = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_nameShown = false;
};

// How the editor window answers its chooseDialog seam: loads the dialog for the
// action (class tree with tests, or subject tree), shows it modally over the owner
// and leaves the result in CurrentTest, CurrentClass or QuestionBuffer.
void ShowChooseDialog(VTSVL_VLModel& model, const QString& action, QWidget* owner);
