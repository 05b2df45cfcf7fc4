#pragma once
// The export of users, of the questions of a test or bank subject, or of the test
// activity of classes, to a comma-separated text file or an Excel workbook: the
// exportable fields as check boxes, Finish writes the ticked ones in list order.
#include "MainMenu/ExportRows.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmExport : public QDialog {
    Q_OBJECT
public:
    explicit frmExport(QWidget* owner = nullptr);
    ~frmExport() override;

    // The entry points (file name: the dialog's file title; full path: its file name;
    // file type: its filter index, 1 text, 2 Excel 5.0, 3 Excel 8.0).
    void loadTakerData(const QString& fileName, const QString& fullPath, int fileType);
    void loadTestData(int32_t testId, const QString& fileName, const QString& fullPath, int fileType);
    void loadQBankData(int32_t subjectId, const QString& subjectName, const QString& fileName, const QString& fullPath, int fileType);
    void loadSummaryData(const QString& fileName, const QString& fullPath, int fileType, int32_t classId, int32_t testId);

    // Fills the main window's export entries with this window and the scores export.
    static void registerWindows();

    // The buttons, as a click runs them.
    void cmdSelectAll_Click();
    void cmdDeselectAll_Click();
    void cmdFinish_Click();

    QString exportKind() const { return m_kind; }
    QString fileName() const { return m_fileName; }
    QString folder() const { return m_folder; }
    int fileType() const { return m_fileType; }
    int helpContextID() const { return m_helpContextID; }
    // The fields offered, in list order.
    const QList<ExportRows::Field>& fields() const { return m_fields; }

    // Controls.
    QGroupBox* fraFields = nullptr;
    QLabel* lblFields = nullptr;
    QListWidget* lstFields = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdDeselectAll = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdFinish = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setFields(const QList<ExportRows::Field>& fields);
    void setFile(const QString& fileName, const QString& fullPath, int fileType);
    bool writeExport();

    QString m_kind;
    QString m_fileName;
    QString m_folder;
    int m_fileType = 1;
    int32_t m_testId = 0;
    int32_t m_subjectId = 0;
    QString m_subjectName;
    int32_t m_classId = 0;
    int m_helpContextID = 0;
    QList<ExportRows::Field> m_fields;
};
