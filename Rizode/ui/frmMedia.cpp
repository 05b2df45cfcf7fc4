/*
 * Shows the media of a question in its own window. The window looks up the name and type of a
 * media id, has the file fetched through the cache and hands it to one of three child controls: a
 * picture, a player, or a panel with the file's name and an Open button. A click on the picture of
 * a point and click question is kept in answerPAC as "x,y" in twips, and a blinking marker stands
 * at that spot. Loading a medium clears the answer regions, so showAnswers has to come after
 * loadMedia. The player learns its size only after loading has begun, so it signals when that is
 * settled and the window then follows.
 */
#include "Rizode/ui/frmMedia.h"

#include "Rizode/CSession.h"
#include "Rizode/ui/RizodeForms.h"
#include "Rizode/ui/secureWindows.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "common/modCache.h"
#include "common/ui/modURL_RTF.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/Controls.h"
#include "platform/ui/VBTimer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVideoWidget>

namespace rizode {

using platform::ui::PixelsToTwips;
using platform::ui::TwipsPerPixel;
using platform::ui::TwipsToPixels;

namespace {

// Gives the notices a bold Arial in the wanted size, or a generic sans serif where Arial is not
// installed.
QFont arialBold(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // QFontInfo describes the font the system really resolved, not the one asked for. Size and
    // weight are set after this test because the fallback replaces the whole font object.
    if (!QFontInfo(f).exactMatch())
        f = QFont(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The two notices of a missing file, and the window that shows them whole.
constexpr int kNoticeWidth = 7200;

// These three colours are also the states of the marker's blinking: Timer1_Timer reads the present
// fill to choose the next one.
constexpr uint32_t kRed = platform::ui::RGB(255, 0, 0);
constexpr uint32_t kYellow = platform::ui::RGB(255, 255, 0);
constexpr uint32_t kBlue = platform::ui::RGB(0, 0, 255);

} // namespace

// Returns false when secure testing is on, when there is no copy or when the user does not answer
// Yes; otherwise the result is whatever the opener reports.
bool OpenMediaCopyAfterAsking(const QString& copy, const QString& shownName, QWidget* parent)
{
    // HasSession comes first so that CurrentTest is reached here only when there is a session.
    if ((HasSession() && CurrentTest().SecureTesting) || copy.isEmpty())
        return false;
    if (platform::MsgBox(QStringLiteral("Open '") + shownName + QStringLiteral("' with the program your computer uses for it?"),
                         vb::vbYesNo | vb::vbQuestion, QString(), parent)
        != vb::vbYes)
        return false;
    return modURL_RTF::urlOpener()(QUrl::fromLocalFile(copy).toString());
}

// ---- Picture1 ----

MediaPicture::MediaPicture(QWidget* parent) : QWidget(parent)
{
    // Used as the outline colour of the rectangular regions; the ellipses have their own yellow
    // outline.
    ForeColor = platform::ui::vbButtonText;
}

// The widget takes the size of the picture, so a point in the widget is the same point in the
// picture and neither clicks nor regions need scaling.
bool MediaPicture::LoadPicture(const QString& file)
{
    // Loading goes into a local pixmap first: if it fails, the former picture and size stay as
    // they were.
    QPixmap p;
    if (!p.load(file))
        return false;
    m_picture = p;
    resize(m_picture.size());
    update();
    return true;
}

// Draws the picture and, when asked to, the answer regions over it: C as an ellipse and R as a
// rectangle, both within their bounding box.
void MediaPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (!drawRegions || !regions)
        return;
    // Regions are numbered from 1. The smaller of the two counts is used so that an answer count
    // above the number of built regions does not read past them.
    for (int i = 1; i <= std::min(regionCount, regions->count()); ++i) {
        const PacRegion& r = regions->region(i);
        // Entries with another letter, or whose box has no width or height, are passed over.
        if ((r.letter != u'C' && r.letter != u'R') || r.right <= r.left || r.bottom <= r.top)
            continue;
        const QRect box(r.left, r.top, r.right - r.left, r.bottom - r.top);
        QPainterPath shape;
        if (r.letter == u'C')
            shape.addEllipse(QRectF(box));
        else
            shape.addRect(QRectF(box));
        // The cross pattern leaves gaps, so the picture remains visible beneath the region.
        painter.fillPath(shape, QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
        if (r.letter == u'C') {
            // Smoothing is on for the curved outline only and is switched off again, so a
            // rectangle that follows keeps sharp edges.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(255, 255, 0), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(box));
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            painter.setPen(QPen(platform::ui::VBColorToQColor(ForeColor), 1));
            painter.setBrush(Qt::NoBrush);
            // A one pixel pen draws a rectangle one pixel wider and higher than its size. With a
            // box from 10 and 100 wide, the reduced width of 99 paints pixels 10 to 109, exactly
            // the box.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

// Reports the release in twips, the unit in which answerPAC is stored. The button is passed on
// unfiltered.
void MediaPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseUp(int(event->button()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
}

// ---- shapePoint ----

MediaShape::MediaShape(QWidget* parent) : QWidget(parent)
{
    // The marker lies on top of the picture. Clicks pass through it, so the taker can also choose
    // a point that the marker covers at the moment.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MediaShape::setFillColor(uint32_t c)
{
    m_fill = c;
    update();
}

void MediaShape::setBorderColor(uint32_t c)
{
    m_border = c;
    update();
}

// The border is drawn inside the widget's own rectangle; drawn at full size, its right and bottom
// lines would be cut off.
void MediaShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ui::VBColorToQColor(m_fill));
    painter.setPen(platform::ui::VBColorToQColor(m_border));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- ActiveMovie1 ----

MediaPlayerControl::MediaPlayerControl(QWidget* parent) : QWidget(parent)
{
    // It covers "Loading..." behind it.
    setAutoFillBackground(true);
    m_play = new QPushButton(QStringLiteral("Play"), this);
    m_play->setObjectName(QStringLiteral("btnPlay"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("btnStop"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lblTime"));
    // One button serves as Play and Pause. The player does not exist until the first file is set,
    // so a click before that does nothing.
    connect(m_play, &QPushButton::clicked, this, [this] {
        if (!m_player)
            return;
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    connect(m_stop, &QPushButton::clicked, this, &MediaPlayerControl::Stop);
    // Starts as the control bar alone; room for a picture is added once a video's size is known.
    resize(TwipsToPixels(4800), TwipsToPixels(ControlBarTwips));
    layoutParts();
}

// Playback ends here, while the buttons, the time label and the video widget still exist, because
// the handlers of the player's signals write to them.
MediaPlayerControl::~MediaPlayerControl()
{
    if (m_player)
        m_player->stop();
}

// Loads a file and starts it, or lets go of the present one when the name is empty. The outcome
// may come later and is announced by SizeSettled, so the size on return need not be the final one.
void MediaPlayerControl::setFileName(const QString& file)
{
    m_file = file;
    if (!m_player) {
        if (file.isEmpty())
            return;
        // Made only when a file comes, so a window that never plays starts no media
        // backend. The FFmpeg backend comes with Qt Multimedia itself; GStreamer's
        // needs plugins that may be missing. A choice made in the environment stands.
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        m_video = new QVideoWidget(this);
        m_video->setObjectName(QStringLiteral("video"));
        m_video->hide();
        // The video widget is created after the constructor's layout pass, so it has to be given
        // its place here.
        layoutParts();
        m_player = new QMediaPlayer(this);
        // Without a sound device the FFmpeg backend of Qt 6.4 crashes rendering
        // sound into the missing device: the movie then plays without it.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            m_audio = new QAudioOutput(this);
            m_player->setAudioOutput(m_audio);
        }
        m_player->setVideoOutput(m_video);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayerControl::mediaStatusChanged);
        // The FFmpeg backend reports a file it cannot open only here (its status goes on to "loading").
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
            // Only the first error of a file is handled. The flag then also makes
            // mediaStatusChanged ignore later states, so they cannot bring the video area back.
            if (e == QMediaPlayer::NoError || m_unplayable)
                return;
            m_unplayable = true;
            m_player->stop();
            m_video->hide();
            // Without a picture only the bar is left, and the window is told so that it can shrink
            // as well.
            resize(width(), TwipsToPixels(ControlBarTwips));
            emit SizeSettled();
        });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            m_play->setText(s == QMediaPlayer::PlayingState ? QStringLiteral("Pause") : QStringLiteral("Play"));
        });
        connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
            const auto mmss = [](qint64 t) {
                // Minutes are not padded and seconds have two digits: 125000 ms gives 2 minutes
                // and 125 % 60 = 5 seconds, shown as 2:05.
                return QStringLiteral("%1:%2").arg(t / 60000).arg((t / 1000) % 60, 2, 10, QLatin1Char('0'));
            };
            m_time->setText(mmss(ms) + QStringLiteral(" / ") + mmss(m_player->duration()));
        });
    }
    // The former file is stopped and its picture and time are cleared before the source changes,
    // so nothing of it shows while the next one loads.
    m_player->stop();
    m_video->hide();
    m_time->clear();
    if (file.isEmpty()) {
        m_player->setSource(QUrl());
        return;
    }
    // Has to be reset before setSource, which may already report an error while it runs; the test
    // after it then keeps play from being called.
    m_unplayable = false;
    m_player->setSource(QUrl::fromLocalFile(file));
    if (!m_unplayable)
        m_player->play();
}

void MediaPlayerControl::Stop()
{
    if (m_player)
        m_player->stop();
}

// Fits the control to the medium once it is loaded. Loaded and buffered may both come for one
// file; the second pass simply sets the size again.
void MediaPlayerControl::mediaStatusChanged()
{
    const QMediaPlayer::MediaStatus s = m_player->mediaStatus();
    if (m_unplayable)
        return;
    if (s == QMediaPlayer::InvalidMedia) {
        // A file the player cannot open keeps the control as it is.
        emit SizeSettled();
        return;
    }
    if (s != QMediaPlayer::LoadedMedia && s != QMediaPlayer::BufferedMedia)
        return;
    // With a fixed size the video gets the space above the bar, and the control's own measurements
    // are not touched.
    if (!AutoSize) {
        m_video->setVisible(m_player->hasVideo());
        emit SizeSettled();
        return;
    }
    const int bar = TwipsToPixels(ControlBarTwips);
    QSize picture;
    // The resolution comes from the file's metadata and can be absent; it is then treated like
    // sound without a picture, and only the bar remains.
    if (m_player->hasVideo())
        picture = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (picture.isValid() && !picture.isEmpty()) {
        m_video->show();
        // The minimum width leaves room for the buttons and the time. At 15 twips to the pixel it
        // is 200 pixels, so a 160 by 120 video gives a control 200 wide and 120 plus the bar high.
        resize(std::max(picture.width(), TwipsToPixels(3000)), picture.height() + bar);
    } else {
        m_video->hide();
        resize(width(), bar);
    }
    emit SizeSettled();
}

void MediaPlayerControl::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

// The bar keeps its height at the bottom and the video gets all that is above it, which is nothing
// when the control is no higher than the bar.
void MediaPlayerControl::layoutParts()
{
    const int bar = TwipsToPixels(ControlBarTwips);
    const int top = std::max(0, height() - bar);
    if (m_video)
        m_video->setGeometry(0, 0, width(), top);
    const int h = TwipsToPixels(375);
    const int y = top + (bar - h) / 2;
    m_play->setGeometry(TwipsToPixels(60), y, TwipsToPixels(900), h);
    m_stop->setGeometry(TwipsToPixels(1020), y, TwipsToPixels(900), h);
    // The time takes the rest of the width less a margin of 60 twips on the right, and never a
    // negative width.
    m_time->setGeometry(TwipsToPixels(2040), y, std::max(0, width() - TwipsToPixels(2100)), h);
}

// ---- frmMedia ----

frmMedia::frmMedia(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_rtbTmp(std::make_unique<rtf::RichTextModel>()),
      m_regions(TwipsPerPixel, TwipsPerPixel)
{
    setObjectName(QStringLiteral("frmMedia"));
    setWindowTitle(QStringLiteral("Media"));
    const auto label = [this](const char* name, const QString& text, double points, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(arialBold(points));
        l->setWordWrap(true);
        l->setGeometry(0, 0, TwipsToPixels(w), TwipsToPixels(h));
        return l;
    };
    Picture1 = new MediaPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The picture keeps a pointer to the window's region table, so a rebuilt table is used at the
    // next paint without being handed over again.
    Picture1->regions = &m_regions;
    Picture1->hide();
    // As a child of the picture, the marker is placed in picture coordinates and disappears
    // whenever the picture is hidden.
    shapePoint = new MediaShape(Picture1);
    shapePoint->setObjectName(QStringLiteral("shapePoint"));
    shapePoint->resize(TwipsToPixels(135), TwipsToPixels(135));
    shapePoint->hide();
    lblLoading = label("lblLoading", QStringLiteral("Loading..."), 24, 3015, 735);
    lblNotAval1 = label("lblNotAval1", QStringLiteral("Media not Available!"), 24, kNoticeWidth, 735);
    lblNotAval2 = label("lblNotAval2", QStringLiteral("Inform your instructor that the media for this question is missing."), 12,
                        kNoticeWidth, 735);
    lblNotAval1->move(TwipsToPixels(120), 0);
    lblNotAval2->move(TwipsToPixels(120), TwipsToPixels(735));
    lblNotAval1->hide();
    lblNotAval2->hide();
    ActiveMovie1 = new MediaPlayerControl(this);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    ActiveMovie1->hide();
    connect(ActiveMovie1, &MediaPlayerControl::SizeSettled, this, &frmMedia::playerSettled);
    ieControl = new QWidget(this);
    ieControl->setObjectName(QStringLiteral("ieControl"));
    lblMediaFile = new QLabel(ieControl);
    lblMediaFile->setObjectName(QStringLiteral("lblMediaFile"));
    lblMediaFile->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(5760), TwipsToPixels(375));
    btnOpenMedia = new QPushButton(QStringLiteral("Open"), ieControl);
    btnOpenMedia->setObjectName(QStringLiteral("btnOpenMedia"));
    btnOpenMedia->setGeometry(TwipsToPixels(120), TwipsToPixels(600), TwipsToPixels(1335), TwipsToPixels(375));
    ieControl->hide();
    connect(btnOpenMedia, &QPushButton::clicked, this, &frmMedia::btnOpenMedia_Click);
    connect(Picture1, &MediaPicture::MouseUp, this, &frmMedia::Picture1_MouseUp);
    Timer1 = new platform::ui::VBTimer(this, QStringLiteral("Timer1"), 500, true);
    connect(Timer1, &platform::ui::VBTimer::Timer, this, &frmMedia::Timer1_Timer);
    resize(TwipsToPixels(3015), TwipsToPixels(735));
}

frmMedia::~frmMedia()
{
    Timer1->setEnabled(false);
}

// Runs its body once, from loadMedia or from the first show, whichever comes first, and puts the
// window where the test remembers it. A stored coordinate of 0 counts as not set.
void frmMedia::firstLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (HasSession() && CurrentTest().SecureTesting)
        MakeTopmost(this);
    VLTest& t = CurrentTest();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The frame belongs to the window manager and is not known before the first show.
    const int outerWidth = width();
    if (t.mediaX == 0) {
        // QRect::right is the last pixel inside, hence the 1. With a right edge of 1919 and a
        // width of 201, the window starts at 1719 and touches the edge.
        const int left = screen ? screen->availableGeometry().right() + 1 - outerWidth : 0;
        t.mediaX = PixelsToTwips(left);
    }
    if (t.mediaY == 0)
        t.mediaY = PixelsToTwips(pos().y());
    move(TwipsToPixels(t.mediaX), TwipsToPixels(t.mediaY));
}

// Goes by the type text shown in the question window. Without a session, its forms or that window
// the answer is no, so clicks set no point.
bool frmMedia::isPointAndClick() const
{
    if (!HasSession() || !Session().tforms())
        return false;
    frmQuestions* q = Forms().QuestionsForm();
    return q && q->QType && q->QType->text() == QLatin1String("Point and Click");
}

// Resets the regions and the result of the previous medium, fetches the new file and shows it in
// the control for its type. answerPAC is not reset here: a caller that wants a stored point shown
// sets it beforehand.
void frmMedia::loadMedia(int32_t lID)
{
    firstLoad();
    m_drawFlag = false;
    m_regionCount = 0;
    pacArea = 0;
    m_mediaId = lID;
    Picture1->drawRegions = false;
    Picture1->regionCount = 0;
    // A minimized window fetches and shows nothing, though the id and the cleared regions are
    // already in place.
    if (isMinimized())
        return;

    // "Loading..." shows while the file is fetched.
    resize(lblLoading->width(), lblLoading->height());
    lblLoading->show();
    lblLoading->raise();
    // Paints at once: the query and the fetch that follow hold this thread, and an ordinary update
    // would wait until they are over.
    repaint();

    QString name, path;
    int type = 0;
    VLDatabase& vldb = *Session().vldb();
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select media_filename, media_type from media where media_id = ") + QString::number(lID), 0, 1, 2);
    // An id without a row leaves the path empty and so ends at the notices; null columns become an
    // empty name and type 0.
    if (!rs->Eof()) {
        name = rs->value(0).isNull() ? QString() : rs->value(0).toString();
        type = rs->value(1).isNull() ? 0 : rs->value(1).toInt();
        path = modCache::GetMediaFile(vldb, modCache::CacheSession::of(*Session().common()), lID, type);
    }
    rs->Close();

    Timer1->setEnabled(false);
    shapePoint->hide();
    Picture1->hide();
    // The marker can be placed while the picture is hidden, and it becomes visible together with
    // the picture.
    showPAC();
    ieControl->hide();
    m_mediaCopy.clear();
    lblMediaFile->clear();
    ActiveMovie1->hide();
    lblNotAval1->hide();
    lblNotAval2->hide();

    int targetWidth = 0, targetHeight = 0;
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        // The notices whole: the loading size would cut them.
        lblLoading->hide();
        lblNotAval1->show();
        lblNotAval2->show();
        resize(TwipsToPixels(kNoticeWidth + 240), TwipsToPixels(1590));
        return;
    }
    switch (type) {
    case 1: {
        if (!Picture1->LoadPicture(path))
            vb::RaiseRuntime(481);   // invalid picture
        Picture1->show();
        const int pw = PixelsToTwips(Picture1->width()), ph = PixelsToTwips(Picture1->height());
        if (pw >= 1500) {
            targetWidth = pw;
            Picture1->move(0, Picture1->y());
        } else {
            targetWidth = 1500;
            // The window has a minimum of 1500 twips each way and a smaller picture is centred in
            // it. It must be resized before width() is used: at 15 twips to the pixel a 60 pixel
            // picture in a 100 pixel window goes to x = 20.
            resize(TwipsToPixels(1500), height());
            Picture1->move((width() - Picture1->width()) / 2, Picture1->y());
        }
        if (ph >= 1500) {
            targetHeight = ph;
            Picture1->move(Picture1->x(), 0);
        } else {
            targetHeight = 1500;
            resize(width(), TwipsToPixels(1500));
            Picture1->move(Picture1->x(), (height() - Picture1->height()) / 2);
        }
        lblLoading->hide();
        break;
    }
    case 2:
    case 3:
        // Shown before the file is set, because playerSettled ignores a hidden player and the size
        // could otherwise be missed.
        ActiveMovie1->show();
        // Drops the height left by an earlier video, so that a file without a picture starts from
        // the bar alone.
        ActiveMovie1->resize(ActiveMovie1->width(), TwipsToPixels(MediaPlayerControl::ControlBarTwips));
        try {
            ActiveMovie1->setFileName(path);
        } catch (const std::exception&) {
            // a file the player cannot take leaves it at its size
        }
        ActiveMovie1->move(0, 0);
        ActiveMovie1->raise();
        // This is only the size known at this moment; playerSettled corrects the window when the
        // video's resolution arrives.
        targetHeight = PixelsToTwips(ActiveMovie1->height());
        targetWidth = PixelsToTwips(ActiveMovie1->width());
        break;
    case 5:
        // Never shown inside the window: its name, and outside secure testing a
        // button that opens a copy named like the original with the desktop's viewer.
        m_mediaCopy = modCache::GetMediaFileAs(vldb, modCache::CacheSession::of(*Session().common()), lID, type, name);
        lblMediaFile->setText(QFileInfo(name).fileName());
        btnOpenMedia->setVisible(!CurrentTest().SecureTesting);
        ieControl->move(0, 0);
        targetHeight = 1200;
        targetWidth = 6000;
        lblLoading->hide();
        break;
    default:
        break;
    }
    // A height of 0 means that the type has no control here, and the window then keeps its loading
    // size.
    if (targetHeight > 0 && !isMinimized()) {
        // showPAC has switched the timer on in any case; only a point and click question keeps it
        // running.
        Timer1->setEnabled(isPointAndClick());
        applyTargetSize(targetWidth, targetHeight);
    }
    if (type == 5) {
        // Comes after the window has its final size, since the panel is made to fill it.
        ieControl->setGeometry(rect());
        ieControl->show();
    }
}

// Sizes are the client area's: the frame belongs to the window manager.
void frmMedia::applyTargetSize(int targetWidth, int targetHeight)
{
    const int w = TwipsToPixels(targetWidth);
    const int h = TwipsToPixels(targetHeight);
    if (h != height())
        resize(width(), h);
    if (w != width())
        resize(w, height());
}

// isVisibleTo also accepts a player that is not visible merely because the window has not been
// shown yet, so the window can take its size beforehand.
void frmMedia::playerSettled()
{
    // The player has taken the file: the window takes the player's size.
    if (!ActiveMovie1->isVisible() && !ActiveMovie1->isVisibleTo(this))
        return;
    if (isMinimized())
        return;
    applyTargetSize(PixelsToTwips(ActiveMovie1->width()),
                    PixelsToTwips(ActiveMovie1->height()));
}

void frmMedia::TearDownForm()
{
    Timer1->setEnabled(false);
    hide();
}

// Puts the marker's centre on the stored point. At 15 twips to the pixel "1500,900" is pixel
// 100,60, and the 9 pixel marker gets its corner at 96,56. An empty answer hides the marker, and
// text without a comma leaves it as it is.
void frmMedia::showPAC()
{
    Timer1->setEnabled(true);
    if (answerPAC.isEmpty()) {
        shapePoint->hide();
        return;
    }
    const int comma = int(answerPAC.indexOf(u','));
    if (comma < 0)
        return;
    const int x = vb::CInt(vb::CDbl(answerPAC.left(comma).trimmed()));
    const int y = vb::CInt(vb::CDbl(answerPAC.mid(comma + 1).trimmed()));
    shapePoint->move(TwipsToPixels(x) - shapePoint->width() / 2, TwipsToPixels(y) - shapePoint->height() / 2);
    shapePoint->show();
    shapePoint->raise();
}

// Builds the regions from the answers and finds the one the taker's point belongs to. The flag
// decides only whether they are drawn; pacArea is worked out either way. Without a point pacArea
// keeps its value, which loadMedia sets to 0.
void frmMedia::showAnswers(const QStringList& sanswers, int16_t iAnswers, bool pbShowRegions)
{
    m_drawFlag = pbShowRegions;
    m_regionCount = iAnswers;
    m_regions.build(sanswers, iAnswers, *m_rtbTmp);
    Picture1->drawRegions = m_drawFlag;
    Picture1->regionCount = m_regionCount;
    Picture1->update();
    if (!answerPAC.isEmpty())
        pacArea = int16_t(m_regions.pacArea(answerPAC));
}

bool frmMedia::inside(int16_t noa, int32_t x, int32_t y) const
{
    return m_regions.inside(noa, x, y);
}

// Does nothing while no file is set, so it may be called whatever kind of medium is showing.
void frmMedia::mediaStop()
{
    try {
        if (!ActiveMovie1->FileName().isEmpty())
            ActiveMovie1->Stop();
    } catch (...) {
        // stopping never fails the caller
    }
}

void frmMedia::btnOpenMedia_Click()
{
    // The secure testing rule is checked again in there, so it does not depend on the button being
    // hidden.
    OpenMediaCopyAfterAsking(m_mediaCopy, lblMediaFile->text(), this);
}

// Takes the click as the new answer, in the form that showPAC reads back. Any mouse button counts,
// while clicks in review or on other question types are ignored. pacArea is not updated here; that
// waits for showAnswers.
void frmMedia::Picture1_MouseUp(int, int x, int y)
{
    if (Session().inReview() || !isPointAndClick())
        return;
    answerPAC = QString::number(x) + u',' + QString::number(y);
    shapePoint->move(TwipsToPixels(x) - shapePoint->width() / 2, TwipsToPixels(y) - shapePoint->height() / 2);
    shapePoint->show();
    shapePoint->raise();
}

// The fill colour itself is the state, so no counter is kept. A fill other than these three is
// left alone, which means the marker blinks only if it starts with one of them.
void frmMedia::Timer1_Timer()
{
    // red -> yellow -> blue -> red, the border always the third colour
    switch (shapePoint->FillColor()) {
    case kRed:
        shapePoint->setFillColor(kYellow);
        shapePoint->setBorderColor(kBlue);
        break;
    case kYellow:
        shapePoint->setFillColor(kBlue);
        shapePoint->setBorderColor(kRed);
        break;
    case kBlue:
        shapePoint->setFillColor(kRed);
        shapePoint->setBorderColor(kYellow);
        break;
    default:
        break;
    }
}

void frmMedia::showEvent(QShowEvent* event)
{
    // Placed before the base class call so that the window has its position before the event is
    // handled further.
    firstLoad();
    QWidget::showEvent(event);
}

void frmMedia::changeEvent(QEvent* event)
{
    // The position is saved each time the visible window stops being the active one, for firstLoad
    // of a later media window to use.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && HasSession()) {
        CurrentTest().mediaX = PixelsToTwips(x());
        CurrentTest().mediaY = PixelsToTwips(y());
    }
    QWidget::changeEvent(event);
}

// Passes Enter and Alt with the left or right arrow to the key target, so the taker can use these
// keys while this window has the focus. Without a target the keys get Qt's usual handling.
void frmMedia::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_keyTarget) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_keyTarget->mediaEnterKey();
        return;
    }
    // Alt has to be the only modifier. The argument passed on is true for the right arrow and
    // false for the left.
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        m_keyTarget->mediaAltArrow(event->key() == Qt::Key_Right);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmMedia::closeEvent(QCloseEvent* event)
{
    // Closed by the taker: nothing keeps playing in a window no one sees.
    Timer1->setEnabled(false);
    // Closing a Qt window by itself only hides it, so the player would live on and keep sounding
    // without this call.
    mediaStop();
    QWidget::closeEvent(event);
}

} // namespace rizode
