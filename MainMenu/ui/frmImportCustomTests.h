#pragma once
// "Import Questions": the records of a comma-separated text file or of a workbook's
// "Sheet1" become new question rows of the editor's current section. Page 0 ties
// file columns to import fields, page 1 gives each record its type and points;
// Finish adds the rows when every record converted, else none.
#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace platform {
class GridModel;
}
namespace platform::ui {
class FlexGrid;
struct DataObject;
}

class frmImportCustomTests : public QDialog {
    Q_OBJECT
public:
    explicit frmImportCustomTests(QWidget* owner = nullptr);
    ~frmImportCustomTests() override;

    // Keeps the target grid, reads the file (filter 1 text, 2 Excel 5.0, 3 Excel 8.0)
    // and opens page 0; false after its message when the file cannot be read.
    bool loadTestData(const QString& fileTitle, const QString& fileName, int fileType, platform::GridModel& grid);
    // The text of the record (grid row) in the column of the field, empty without one.
    QString getColumnValue(int row, int field) const;
    int page() const { return m_page; }

    // The registrations of the editor's three question imports.
    static void registerWindows();

    // The grid's type and points columns; the file's fields follow.
    static constexpr int kTypeCol = 0, kPointsCol = 1, kFirstFileCol = 2;

    platform::ui::FlexGrid* MSFlexGrid1 = nullptr;
    QLabel* lblFields = nullptr;
    QListWidget* lstFields = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QLabel* lblPoints = nullptr;
    QLineEdit* txtPoints = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinish = nullptr;

    void lstFields_DblClick();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_OLEDragDrop(const platform::ui::DataObject& data);
    void cmdNext_Click();
    void cmdBack_Click();
    // True when the rows were added and the window closed.
    bool cmdFinish_Click();

private:
    bool readFile();
    void showPage0();
    void showPage1();
    void fillFieldList();
    void assignField(const QString& name);
    void writeSelected(int col, const QString& text);
    QString header(int col) const;

    platform::GridModel* m_target = nullptr;
    QString m_title, m_path;
    int m_type = 1;
    int m_page = 0;
};
