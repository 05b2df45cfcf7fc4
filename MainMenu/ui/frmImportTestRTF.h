#pragma once
// "Import Test from Custom File": numbered questions with lettered answers pasted or
// typed into a rich-text editor become Multiple Choice and CheckBoxes questions of
// the editor's current section; a red or bold answer label marks a correct answer.
#include <QDialog>

class QLabel;
class QPushButton;
class ucRTFEditor;
namespace platform {
class GridModel;
}
namespace rtf {
class RichTextModel;
}

class frmImportTestRTF : public QDialog {
    Q_OBJECT
public:
    explicit frmImportTestRTF(QWidget* owner = nullptr);
    ~frmImportTestRTF() override;

    // The editor's question grid of the current section that receives the questions.
    void setGrid(platform::GridModel& grid);
    // "Import": the questions of the whole text; the window stays open. The count added.
    int cmdImport_Click();

    QLabel* lblInstructions = nullptr;
    QLabel* lblStatus = nullptr;
    ucRTFEditor* ucRTFEditor1 = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void layoutControls();
    platform::GridModel* m_grid = nullptr;
    rtf::RichTextModel* m_work;
};
