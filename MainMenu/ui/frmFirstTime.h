#pragma once
// A message shown at start until the user asks not to see it again.
#include <QDialog>

class QCheckBox;
namespace platform::ui {
class RichTextBox;
}

class frmFirstTime : public QDialog {
    Q_OBJECT
public:
    explicit frmFirstTime(const QString& programFolder, QWidget* parent = nullptr);
    // True when the message is to be shown now. Type 1: the first-time message.
    bool loadData(int16_t messageType);
    platform::ui::RichTextBox* RichTextBox1() const { return m_box; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_folder;
    QString m_key;
    platform::ui::RichTextBox* m_box;
    QCheckBox* chkLoadTipsAtStartup;
};
