#pragma once
// "Report Properties": the report templates' alternating row colour and header.
#include "VLReports/clsReportFormatting.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace vlreports {

class frmReportProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmReportProperties(QWidget* owner = nullptr);

    int32_t color() const { return m_values.AlternatingColor; }
    void setColor(int32_t vbColor);
    void cmdOK_Click();

private:
    void pickColor();
    void showColor();

    clsReportFormatting m_values;
    QCheckBox* chkAlternating;
    QCheckBox* chkOrganization;
    QPushButton* cmdColor;
};

} // namespace vlreports
