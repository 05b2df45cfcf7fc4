/*
 * Shows an address as plain selectable text in one frame and plays a local file in the other. Each
 * pane stores the last value it was given, and its getter returns that stored value without asking
 * the widgets.
 */
#include "MainMenu/ui/MediaPanes.h"

#include <QAudioOutput>
#include <QLabel>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

BrowserPane::BrowserPane(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblAddress"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_label);
    // Comes last because it writes into m_label, which has to exist by then.
    Navigate(QString());
}

void BrowserPane::Navigate(const QString& address)
{
    m_address = address.isEmpty() ? QStringLiteral("about:blank") : address;
    m_label->setText(m_address);
}

MediaPlayerPane::MediaPlayerPane(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

void MediaPlayerPane::setFileName(const QString& path)
{
    m_file = path;
    if (path.isEmpty()) {
        // An empty path before the first file finds no player and is only recorded.
        if (m_player)
            m_player->stop();
        return;
    }
    // The player is made at the first file, so a window that never plays opens no audio device.
    if (!m_player) {
        m_video = new QVideoWidget(this);
        layout()->addWidget(m_video);
        m_player = new QMediaPlayer(this);
        // The output belongs to the player, and the player and video widget to the pane, so Qt
        // deletes them all with the pane.
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(m_video);
    }
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}
