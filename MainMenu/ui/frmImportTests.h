#pragma once
// "Import Scores": the attempts of one or more scores files, each marked green
// (import) or red (leave); Import hands every green one to the reader of the file
// that listed it, with one user matcher for the whole import.
#include "common/VLScoresFile.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class UserMatcher;

namespace platform::ui {
class FlexGrid;
}

class frmImportTests : public QDialog {
    Q_OBJECT
public:
    explicit frmImportTests(QWidget* owner = nullptr);
    ~frmImportTests() override;

    // fileName: one full path, or a folder and file names separated by NUL
    // characters. Always 0; what was found shows in the grid.
    int loadTestData(const QString& fileTitle, const QString& fileName, int fileType);

    // Turns an attempt row's mark (rows from 1).
    void toggleRow(int row);
    int chosenCount() const { return m_green; }
    const QList<VLScoresFile::Info>& attempts() const { return m_attempts; }
    UserMatcher* matcher() const { return m_matcher.get(); }

    platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdImport = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutControls();
    void fillGrid();
    void setMark(int row, bool green);
    void cmdImport_Click();

    std::vector<std::unique_ptr<VLScoresFile>> m_files;
    QList<VLScoresFile::Info> m_attempts;
    std::unique_ptr<UserMatcher> m_matcher;
    int m_green = 0;
};
