/*
 * Edits the shaded-row colour and two report switches in a dialog whose controls are built in the
 * constructor. Everything works on m_values: it is loaded first, a picked colour goes into it at
 * once, and the two check boxes are read back when OK is clicked. OK then saves and accepts, while
 * Cancel rejects the dialog and leaves the stored formatting as it was.
 */
#include "VLReports/ui/frmReportProperties.h"
#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlreports {

frmReportProperties::frmReportProperties(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmReportProperties"));
    setWindowTitle(QStringLiteral("Report Properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Has to come before the controls are filled, since the check boxes and showColor read
    // m_values.
    m_values.loadFormatting();
    auto* layout = new QVBoxLayout(this);
    chkAlternating = new QCheckBox(QStringLiteral("Shade alternate rows"), this);
    chkAlternating->setObjectName(QStringLiteral("chkAlternating"));
    chkAlternating->setChecked(m_values.AlternatingColorEnabled);
    auto* row = new QHBoxLayout;
    row->addWidget(chkAlternating);
    cmdColor = new QPushButton(this);
    cmdColor->setObjectName(QStringLiteral("cmdColor"));
    cmdColor->setToolTip(QStringLiteral("Colour of the shaded rows"));
    cmdColor->setFixedWidth(48);
    row->addWidget(cmdColor);
    row->addStretch();
    layout->addLayout(row);
    chkOrganization = new QCheckBox(QStringLiteral("Show the organization in the report header"), this);
    chkOrganization->setObjectName(QStringLiteral("chkOrganization"));
    chkOrganization->setChecked(m_values.ShowOrganizationInHeaderEnabled);
    layout->addWidget(chkOrganization);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &frmReportProperties::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdColor, &QPushButton::clicked, this, &frmReportProperties::pickColor);
    showColor();
}

void frmReportProperties::setColor(int32_t vbColor)
{
    // Keeps the low 24 bits, so the stored value is a plain colour: 0x01FF8040 becomes 0xFF8040. A
    // system colour such as 0x8000000F would lose its flag and turn into 0x00000F.
    m_values.AlternatingColor = vbColor & 0xFFFFFF;
    showColor();
}

void frmReportProperties::showColor()
{
    const QColor c = platform::ui::VBColorToQColor(uint32_t(m_values.AlternatingColor));
    cmdColor->setStyleSheet(QStringLiteral("background: %1;").arg(c.name()));
}

void frmReportProperties::pickColor()
{
    const QColor c = QColorDialog::getColor(platform::ui::VBColorToQColor(uint32_t(m_values.AlternatingColor)), this);
    // A cancelled colour dialog returns an invalid colour, and the current one then stays.
    if (c.isValid())
        setColor(int32_t(platform::ui::QColorToVBColor(c)));
}

void frmReportProperties::cmdOK_Click()
{
    // The check boxes have no change handlers, so their state reaches m_values here, before the
    // save.
    m_values.AlternatingColorEnabled = chkAlternating->isChecked();
    m_values.ShowOrganizationInHeaderEnabled = chkOrganization->isChecked();
    m_values.saveFormatting();
    accept();
}

} // namespace vlreports
