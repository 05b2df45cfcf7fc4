#pragma once
// The notes editor ("Notes") of the current question, for the instructors.
#include <QDialog>

class ucRTFEditor;
namespace platform {
class GridModel;
}

class frmNotes : public QDialog {
    Q_OBJECT
public:
    explicit frmNotes(QWidget* owner = nullptr);

    // Loads the current question's notes from the grid and keeps the grid.
    void PrepareNotes(platform::GridModel& grid);
    void cmdOK_Click();
    ucRTFEditor* editor() const { return m_editor; }

private:
    platform::GridModel* m_grid = nullptr;
    ucRTFEditor* m_editor = nullptr;
    QString m_loaded, m_loadedRtf;
};

// The host's sequence for the "editNotes" command.
void ShowNotesDialog(platform::GridModel& grid, QWidget* owner);
