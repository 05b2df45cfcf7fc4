#pragma once
// The About box: the program's title and version, the maker's notices, and the
// system information.
#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;

namespace platform {
enum class Hive;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon() const { return m_icon; }
    QLabel* lblTitle() const { return m_title; }
    QLabel* lblVersion() const { return m_version; }
    QLabel* lblDisclaimer() const { return m_disclaimer; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdSysInfo() const { return m_sysInfo; }

    // Shows what the machine and the runtime are (there is no system information
    // program to start on this platform).
    void StartSysInfo();
    // Reads a registry value: text as it stands, a number as a number; false and an
    // empty value when it cannot be read.
    static bool GetKeyValue(platform::Hive root, const QString& keyName, const QString& valueName, QVariant& value);

    // The text that StartSysInfo shows.
    static QString SystemInformationText();

private:
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_disclaimer = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_sysInfo = nullptr;
};
