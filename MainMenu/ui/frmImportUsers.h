#pragma once
// "Import Users": a wizard over a comma-separated file or a workbook's first
// sheet. Page 0 ties the file's columns to user fields (the grid's header row
// names the field of each column), page 1 reviews the records, page 2 lists the
// user names that exist already. Finish writes every record in one transaction.
#include "MainMenu/UserImport.h"

#include <QDialog>
#include <QListWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform::ui {
class FlexGrid;
struct DataObject;
} // namespace platform::ui

// The list of fields for assignment: a drag carries the selected field's name as text.
class FieldList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class frmImportUsers : public QDialog {
    Q_OBJECT
public:
    explicit frmImportUsers(QWidget* owner = nullptr);

    // Reads the file (type 1 text, 2 Excel 5.0, 3 Excel 8.0) and opens page 0;
    // false after its message when there is nothing to import.
    bool loadTakerData(const QString& fileName, const QString& fullPath, int fileType);
    void SetHier_id(int32_t folderId) { m_folderId = folderId; }
    void SetTaker_type(int32_t userType) { m_userType = userType; }

    // The windows of the user and scores imports join the main window's commands.
    static void registerWindows();

    int page() const { return m_page; }
    bool importedAny() const { return m_imported; }

    platform::ui::FlexGrid* grdRecords = nullptr;
    QLabel* lblFields = nullptr;
    FieldList* lstFields = nullptr;
    QGroupBox* fraDuplicates = nullptr;
    QRadioButton* optSkip = nullptr;
    QRadioButton* optUpdate = nullptr;
    QPushButton* cmdPreview = nullptr;
    QLabel* lblDuplicates = nullptr;
    QPlainTextEdit* txtDuplicates = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinish = nullptr;

protected:
    void done(int result) override;

private:
    bool readFile();
    void showPage(int page);
    void refillFieldList();
    QString header(int col) const;
    void setHeader(int col, const QString& field);
    void selectColumn(int col);
    void assignToCurrentColumn(const QString& field);
    void unassignCurrentColumn();
    void gridDrop(const platform::ui::DataObject& data, int& effect);
    int columnOf(const QString& field) const;
    bool requiredFieldsFilled();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdPreview_Click();
    void cmdFinish_Click();
    QList<QStringList> records() const;

    QString m_fileName, m_path;
    int m_type = 1;
    int32_t m_folderId = 0;
    int32_t m_userType = 3;
    int m_page = 0;
    bool m_imported = false;
    QList<UserImport::CustomField> m_custom;
    QStringList m_fields;
};
