/*
 * Shows a read-only rich text message with a box that decides whether it comes again. loadData
 * picks the message, reads its setting and loads the text, and its result tells the caller whether
 * to show the dialog. It also sets m_key, the setting name under which the check box then saves
 * its state.
 */
#include "MainMenu/ui/frmFirstTime.h"
#include "MainMenu/ui/FixedDialog.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/VLError.h"
#include "platform/ui/RichTextBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmFirstTime::frmFirstTime(const QString& programFolder, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), m_folder(programFolder)
{
    setObjectName(QStringLiteral("frmFirstTime"));
    setWindowTitle(QStringLiteral("Veltora"));
    setModal(true);
    setFixedSize(560, 420);
    auto* layout = new QVBoxLayout(this);
    m_box = new platform::ui::RichTextBox(this);
    m_box->setObjectName(QStringLiteral("RichTextBox1"));
    m_box->setReadOnly(true);
    layout->addWidget(m_box, 1);
    auto* row = new QHBoxLayout;
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("Show this message next time."), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    chkLoadTipsAtStartup->setVisible(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    row->addWidget(chkLoadTipsAtStartup);
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The setting follows the box at once.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [this](bool on) {
        // m_key is empty until loadData has chosen a message, so a toggle before that stores
        // nothing.
        if (!m_key.isEmpty())
            vb::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), m_key,
                            on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void frmFirstTime::showEvent(QShowEvent* event)
{
    // Centred on the screen.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // move takes the top left corner: with the fixed 560 by 420 size that is the centre less
        // 280 and 210.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

bool frmFirstTime::loadData(int16_t messageType)
{
    if (messageType != 1)
        return false;
    m_key = QStringLiteral("firstTime");
    chkLoadTipsAtStartup->setVisible(true);
    const QString setting = vb::GetSetting(QCoreApplication::applicationName(), QStringLiteral("VLMessages"), m_key, QStringLiteral("1"));
    // Only a stored 0 suppresses the message; a missing setting reads as 1 and shows it.
    if (setting.trimmed() == QStringLiteral("0"))
        return false;
    // The box starts checked to match the setting. Blocked signals keep this from running the
    // toggled handler, which would write the setting without a user's click.
    chkLoadTipsAtStartup->blockSignals(true);
    chkLoadTipsAtStartup->setChecked(true);
    chkLoadTipsAtStartup->blockSignals(false);
    const QString file = platform::FindPathNoCase(platform::JoinPath(m_folder, QStringLiteral("rtf/install.rtf")));
    if (!file.isEmpty()) {
        try {
            m_box->model()->LoadFile(file);
        } catch (const vb::VLError&) {
            // An unreadable text leaves the window empty, as a missing one does.
        }
    }
    return true;
}
