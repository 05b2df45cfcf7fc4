#pragma once
// The media window: the current question's picture, movie, sound or other file,
// and for a point-and-click question the place where the taker clicks on the
// picture. The answer regions are built and tested by PacRegions; this window
// keeps the click, draws the regions over the picture and flashes the marker.
#include "Rizode/PacRegions.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QVideoWidget;

namespace rtf {
class RichTextModel;
}
namespace platform::ui {
class VBTimer;
}

namespace rizode {

// What the media window's keys ask of the question window, which registers itself
// with setKeyTarget. Without one those keys do nothing.
class MediaKeyTarget {
public:
    virtual ~MediaKeyTarget() = default;
    // Enter released in the media window: as if pressed in the question window.
    virtual void mediaEnterKey() = 0;
    // Alt+Left (forward false) or Alt+Right: the question window's Alt-arrow
    // routine, with the checks it makes of its own keys.
    virtual void mediaAltArrow(bool forward) = 0;
};

// The picture box: its picture at its own size and, while the draw flag is set,
// the answer regions over it.
class MediaPicture : public QWidget {
    Q_OBJECT
public:
    explicit MediaPicture(QWidget* parent);
    // Loads the file and takes the picture's size; false when it cannot be read.
    bool LoadPicture(const QString& file);
    const QPixmap& picture() const { return m_picture; }
    // The drawing colour (0x00BBGGRR) that rectangles are outlined in.
    uint32_t ForeColor = 0;
    const PacRegions* regions = nullptr;
    int regionCount = 0;
    bool drawRegions = false;

Q_SIGNALS:
    // A mouse button released at x, y (twips of the picture).
    void MouseUp(int button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
};

// The click marker: a small filled rectangle with its own border colour.
class MediaShape : public QWidget {
    Q_OBJECT
public:
    explicit MediaShape(QWidget* parent);
    uint32_t FillColor() const { return m_fill; }
    uint32_t BorderColor() const { return m_border; }
    void setFillColor(uint32_t c);
    void setBorderColor(uint32_t c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_fill = 0x0000FF;     // red
    uint32_t m_border = 0xFF0000;   // blue
};

// The movie and sound player: takes a file, shows it with its controls, reports
// its own size once it has taken the file, and stops.
class MediaPlayerControl : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayerControl(QWidget* parent);
    ~MediaPlayerControl() override;
    // "" unloads; the file is played from its start. A file the player cannot
    // open leaves the control at its size.
    void setFileName(const QString& file);
    QString FileName() const { return m_file; }
    void Stop();
    QMediaPlayer* player() const { return m_player; }
    // The player could not open the file given last.
    bool Unplayable() const { return m_unplayable; }
    QVideoWidget* video() const { return m_video; }
    // Takes the movie's own size with its control bar once it has the file; off,
    // the movie fills the control above the bar.
    bool AutoSize = true;
    // Height of the control bar under the picture, in twips.
    static constexpr double ControlBarTwips = 1240.633;

Q_SIGNALS:
    // The player took the file (or gave up on it) and has its size.
    void SizeSettled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void mediaStatusChanged();
    void layoutParts();
    QString m_file;
    bool m_unplayable = false;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_time = nullptr;
};

// An "other file" item's cached copy handed to the desktop's viewer after a Yes;
// never in secure testing. True when it was handed over.
bool OpenMediaCopyAfterAsking(const QString& copy, const QString& shownName, QWidget* parent);

class frmMedia : public QWidget {
    Q_OBJECT
public:
    explicit frmMedia(QWidget* parent = nullptr);
    ~frmMedia() override;

    // The taker's click on the picture, "x,y" in twips of Picture1; "" for none.
    QString answerPAC;
    // 1 when answerPAC lies inside one of the regions of the last showAnswers, else 0.
    int16_t pacArea = 0;

    // Loads and shows media item lID (the window itself is shown by the caller).
    void loadMedia(int32_t lID);
    // Timer1 off and the window hidden.
    void TearDownForm();
    // The click marker placed from answerPAC.
    void showPAC();
    // Regions from answer texts 1..iAnswers (sanswers[0] is text 1), drawn when
    // pbShowRegions; pacArea from answerPAC. A broken region text raises.
    void showAnswers(const QStringList& sanswers, int16_t iAnswers, bool pbShowRegions);
    // Whether the point (twips) lies inside one of regions 1..noa.
    bool inside(int16_t noa, int32_t x, int32_t y) const;
    // Stops the player; never raises.
    void mediaStop();

    // The question window registers itself for the Enter and Alt-arrow keys.
    void setKeyTarget(MediaKeyTarget* target) { m_keyTarget = target; }

    // The cached copy of an "other file" item opened with the desktop's viewer, after asking.
    void btnOpenMedia_Click();

    int32_t mediaId() const { return m_mediaId; }
    int regionCount() const { return m_regionCount; }
    bool drawFlag() const { return m_drawFlag; }

    MediaPicture* Picture1;
    MediaShape* shapePoint;
    QLabel *lblLoading, *lblNotAval1, *lblNotAval2;
    MediaPlayerControl* ActiveMovie1;
    // An "other file" item: its name and, outside secure testing, the Open button.
    QWidget* ieControl;
    QLabel* lblMediaFile;
    QPushButton* btnOpenMedia;
    platform::ui::VBTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void firstLoad();
    void Picture1_MouseUp(int button, int x, int y);
    void Timer1_Timer();
    void applyTargetSize(int targetWidth, int targetHeight);
    void playerSettled();
    bool isPointAndClick() const;

    std::unique_ptr<rtf::RichTextModel> m_rtbTmp;
    PacRegions m_regions;
    MediaKeyTarget* m_keyTarget = nullptr;
    int16_t m_regionCount = 0;
    bool m_drawFlag = false;
    bool m_loaded = false;
    int32_t m_mediaId = 0;
    QString m_mediaCopy;
};

} // namespace rizode
