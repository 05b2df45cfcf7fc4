#pragma once
// "Margins setup": the four margins of the "Format Output" window, in inches,
// each chosen from 0.50 to 4.00 in steps of 0.05.
#include <QDialog>

class QComboBox;
class frmTestPreview;

class frmPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmPageSetup(frmTestPreview* owner);
    static QStringList marginEntries();
    // The entry shown for a margin: |margin - 0.5| / 0.05, rounded.
    static int entryOf(float margin);

private:
    void ok();
    frmTestPreview* m_owner;
    QComboBox* m_lists[4] = {};
};
