/*
 * Lets the person pick the four page margins that the owning preview window keeps in inches. The
 * constructor fills four lists with the same entries and selects the one for the owner's current
 * margin; OK writes the choices straight into the owner's fields, and Cancel leaves them as they
 * were. Laying the window out again is left to the owner.
 */
#include "common/ui/frmPageSetup.h"
#include "common/ui/frmTestPreview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <cmath>

QStringList frmPageSetup::marginEntries()
{
    QStringList out;
    // Counting in whole steps keeps rounding errors from adding up: i = 0 gives 0.50, i = 15 gives
    // 1.25 and i = 70 gives 4.00.
    for (int i = 0; i <= 70; ++i)
        out << QString::number(0.5 + 0.05 * i, 'f', 2);
    return out;
}

// For 1.25 this gives 0.75 / 0.05 = 15. Rounding is needed because float margins seldom divide
// exactly.
int frmPageSetup::entryOf(float margin) { return int(std::lround(std::fabs(margin - 0.5) / 0.05)); }

frmPageSetup::frmPageSetup(frmTestPreview* owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Margins setup"));
    auto* form = new QFormLayout(this);
    const char* labels[] = {"Left    (in)", "Right   (in)", "Top   (in)", "Bottom   (in)"};
    const char* names[] = {"cmbLeft", "cmbRight", "cmbTop", "cmbBottom"};
    const float margins[] = {owner->g_leftMargin, owner->g_rightMargin, owner->g_topMargin, owner->g_bottomMargin};
    const QStringList entries = marginEntries();
    for (int i = 0; i < 4; ++i) {
        m_lists[i] = new QComboBox(this);
        m_lists[i]->setObjectName(QString::fromLatin1(names[i]));
        m_lists[i]->addItems(entries);
        // A margin beyond the list still selects an entry: 5.0 gives 90, which is cut to 70, shown
        // as 4.00.
        m_lists[i]->setCurrentIndex(std::clamp(entryOf(margins[i]), 0, int(entries.size()) - 1));
        form->addRow(QString::fromLatin1(labels[i]), m_lists[i]);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &frmPageSetup::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmPageSetup::ok()
{
    // The order must match m_lists, which the constructor fills as left, right, top, bottom.
    float* targets[] = {&m_owner->g_leftMargin, &m_owner->g_rightMargin, &m_owner->g_topMargin, &m_owner->g_bottomMargin};
    for (int i = 0; i < 4; ++i)
        *targets[i] = m_lists[i]->currentText().toFloat();
    accept();
}
