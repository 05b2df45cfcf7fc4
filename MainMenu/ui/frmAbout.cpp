#include "MainMenu/ui/frmAbout.h"
#include "common/modVLCommon.h"
#include "platform/App.h"
#include "platform/Prompt.h"
#include "common/modRegistry.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + vb::App::Title());
    setModal(true);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("picIcon"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    m_icon->setPixmap(icon.pixmap(32, 32));

    m_title = new QLabel(vb::App::Title(), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = m_title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    m_title->setFont(f);
    m_version = new QLabel(modVLCommon::GetVersionString(), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_disclaimer = new QLabel(QStringLiteral("Veltora Testing Suite\n"
                                             "Copyright (c) the Veltora developers. All rights reserved.\n"
                                             "This program is protected by copyright law and international treaties."),
                              this);
    m_disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    m_disclaimer->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    m_sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    m_sysInfo->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addWidget(m_version);
    text->addSpacing(12);
    text->addWidget(m_disclaimer);
    auto* top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_sysInfo);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmAbout::SystemInformationText()
{
    return QStringLiteral("Operating system: %1\nKernel: %2 %3\nArchitecture: %4\nComputer: %5\nQt: %6\n%7 %8")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QSysInfo::machineHostName(), QString::fromLatin1(qVersion()),
             vb::App::Title(), modVLCommon::GetVersionString());
}

void frmAbout::StartSysInfo()
{
    const QString info = SystemInformationText();
    if (info.isEmpty())
        platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), vb::vbOKOnly);
    else
        platform::MsgBox(info, vb::vbInformation, QStringLiteral("System Information"), this);
}

bool frmAbout::GetKeyValue(platform::Hive root, const QString& keyName, const QString& valueName, QVariant& value)
{
    value = QVariant();
    platform::RegKey key;
    if (platform::Registry::openKey(root, keyName, &key) != platform::ERROR_SUCCESS)
        return false;
    QVariant v;
    const long rc = modRegistry::QueryValueEx(key, valueName, v);
    if (rc != platform::ERROR_SUCCESS || v.isNull())
        return false;
    value = v;
    return true;
}
