#pragma once
// "Import Questions" from the question banks: the subjects on the left, the bank
// panel showing the chosen subject's questions on the right. Import hands the
// highlighted questions to the editor through QuestionBuffer; bank questions
// dragged inside the suite onto a subject are copied (Ctrl) or moved there.
#include <QDialog>
#include <functional>

class QPushButton;
class VTSVL_QBANK;
namespace platform::ui {
class ImageList;
class Node;
class TreeView;
struct DataObject;
}

class frmImpQFromS : public QDialog {
    Q_OBJECT
public:
    // importChosen copies the questions of QuestionBuffer into the editor's section.
    explicit frmImpQFromS(QWidget* owner = nullptr, std::function<void()> importChosen = {});
    ~frmImpQFromS() override;

    // True once Import took highlighted questions into QuestionBuffer.
    bool questionsChosen() const { return m_chosen; }
    std::function<void()> importChosen;

    platform::ui::TreeView* TreeView1 = nullptr;
    VTSVL_QBANK* ucQuestionBank = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdClose = nullptr;

    void TreeView1_NodeClick();
    void cmdImport_Click();
    // The drag over the tree: the effect shown (0 none, 1 copy, 2 move).
    int TreeView1_OLEDragOver(const platform::ui::DataObject& data, int shift, float x, float y);
    void TreeView1_OLEDragDrop(const platform::ui::DataObject& data, int effect);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void loadSubjects();
    void setNodeImage(platform::ui::Node* node, bool open);

    platform::ui::ImageList* m_images = nullptr;
    bool m_chosen = false;
    int m_heightDiff = 0, m_importBottom = 0, m_importRight = 0;
};
