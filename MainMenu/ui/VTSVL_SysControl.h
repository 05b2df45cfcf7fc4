#pragma once
// The system settings panel: the one admin row (mail server, start-up logo and texts,
// disclaimer, print template, designations, user field labels, logging) and the
// machine's computer name. Read when shown, written when hidden and at the end.
#include "MainMenu/ui/VeltoraPanel.h"

#include <QList>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ucRTFEditor;

namespace platform::ui {
class SSTab;
}

class VTSVL_SysControl : public QWidget, public VeltoraPanel {
    Q_OBJECT
public:
    explicit VTSVL_SysControl(QWidget* parent = nullptr);
    ~VTSVL_SysControl() override;

    // Writes the row when it is still open (the main window's shutdown calls it while
    // the session is open).
    void Terminate() override;
    // Each dropped file: a picture file becomes the logo; any other the message, once.
    void Picture1_OLEDragDrop(const QStringList& files);
    void cmdTestSMTP_Click();

    // "A", "C", "V", "X", "Del", "Z" on the text box that has the focus.
    void keyPress(const QVariant& key) override;
    void printReport(int) override {}
    void sort(int) override {}
    void setSelectGrid() override {}
    void setSortGrid() override {}
    bool deleteCurrentRecord() override { return false; }
    QVariant editCurrentTreeField(const QString&) override { return QVariant(); }

    QLabel* panelTitle = nullptr;
    platform::ui::SSTab* SSTab1 = nullptr;
    QLineEdit *txtSMTPHost = nullptr, *txtSMTPPort = nullptr, *txtSMTPUser = nullptr, *txtSMTPPass = nullptr,
              *txtSMTPFrom = nullptr;
    QPushButton* cmdTestSMTP = nullptr;
    QPlainTextEdit* lblTestStatus = nullptr;
    QLabel *lblDBType = nullptr, *lblDBVersion = nullptr, *lblDBLocation = nullptr, *lblDBName = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* Picture1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    ucRTFEditor* ucRTFDisclaimer = nullptr;
    ucRTFEditor* ucRTFEditor1 = nullptr;
    QList<QLineEdit*> txtName, txtUserCustom;
    QList<QRadioButton*> logLevel;
    QCheckBox *ckLogAdd = nullptr, *ckLogDel = nullptr, *ckLogChanges = nullptr;
    QLabel* lblLogLevel = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* txtComputerName = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGeneral();
    void buildStartUp();
    void buildTexts();
    void buildDesignations();
    void buildLogging();
    void PopulateDataFields();
    void SaveDataFields();
    void setLevelLabel(int32_t level);
    void optionClicked();
    void closeRow(bool report);

    bool m_open = false;
    bool m_labelFlag = true;
    int32_t m_keptLevelBits = 0;
    QString m_storedPass;      // smtp_pass as loaded
    bool m_passEdited = false;
    QString m_rememberedName;
};
