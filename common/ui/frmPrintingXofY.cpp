/*
 * Shows a progress text with a cancel button while a caller runs the printing loop; the button
 * only raises a flag, so that loop must keep events running and ask isCanceled().
 */
#include "common/ui/frmPrintingXofY.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmPrintingXofY::frmPrintingXofY(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrintingXofY"));
    setWindowTitle(QStringLiteral("Printing Records"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblMsg"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameShape(QFrame::Box);
    auto* cancel = new QPushButton(QStringLiteral("Cancel Printing"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The dialog stays open after a click, and the flag is never lowered again.
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_label);
    lay->addWidget(cancel, 0, Qt::AlignHCenter);
}

void frmPrintingXofY::XofY(const QString& strMsg) { m_label->setText(strMsg); }
