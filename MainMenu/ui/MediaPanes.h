#pragma once
// The viewers of the editor's media windows: a player for movies and sounds
// (Qt Multimedia) and a browser pane that shows the address it was sent to.
// Web addresses are never loaded in the program; "Preview URL" hands them to the
// desktop's browser.
#include <QFrame>
#include <QString>

class QLabel;
class QMediaPlayer;
class QVideoWidget;

class BrowserPane : public QFrame {
    Q_OBJECT
public:
    explicit BrowserPane(QWidget* parent = nullptr, const QString& name = QStringLiteral("ieControl"));
    // Shows the address (the empty one as "about:blank"); navigation flags do not apply.
    void Navigate(const QString& address);
    QString LocationURL() const { return m_address; }

private:
    QLabel* m_label = nullptr;
    QString m_address = QStringLiteral("about:blank");
};

class MediaPlayerPane : public QFrame {
    Q_OBJECT
public:
    explicit MediaPlayerPane(QWidget* parent = nullptr, const QString& name = QStringLiteral("ActiveMovie1"));
    // The file to play; the empty name stops the player.
    void setFileName(const QString& path);
    QString FileName() const { return m_file; }

private:
    QMediaPlayer* m_player = nullptr;
    QVideoWidget* m_video = nullptr;
    QString m_file;
};
