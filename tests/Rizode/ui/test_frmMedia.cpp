// The media window through its controls: picture sizing, the click kept outside
// review, the marker, the regions drawn and tested, missing media, other files
// behind a confirmation, the keys handed to the question window, its place.
#include "Rizode/ui/frmMedia.h"
#include "common/ui/modURL_RTF.h"
#include "platform/ui/Controls.h"
#include "platform/ui/VBTimer.h"
#include "tests/Rizode/MediaItems.h"
#include "tests/Rizode/RizodeFixture.h"
#include "tests/Rizode/ui/MediaPlayback.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QVideoWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace vts::test;
using platform::ui::PixelsToTwips;
using platform::ui::RGB;
using rizode::frmMedia;

namespace {

struct KeysSeen : rizode::MediaKeyTarget {
    int enters = 0;
    QList<bool> arrows;
    void mediaEnterKey() override { ++enters; }
    void mediaAltArrow(bool forward) override { arrows << forward; }
};

class MediaWindow : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        type(QStringLiteral("Point and Click"));
        rizode::CurrentTest().mediaX = 1500;
        rizode::CurrentTest().mediaY = 1200;
    }
    void type(const QString& t) { rizode::Forms().QuestionsForm()->QType->setText(t); }
    frmMedia& win() { return *rizode::Forms().MediaForm(); }
    int32_t picture(int w, int h, QColor fill = Qt::white)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(fill);
        return media(QStringLiteral("p%1x%2.png").arg(w).arg(h), 1, pngBytes(img));
    }
    // The answer text of a region, rich text as the editor stores it.
    static QString region(char letter, int l, int t, int r, int b)
    {
        return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 %1%2,%3,%4,%3,%4,%5,%2,%5,\\par}")
            .arg(QLatin1Char(letter))
            .arg(l)
            .arg(t)
            .arg(r)
            .arg(b);
    }
    static QSize twipsSize(const QWidget* w) { return {PixelsToTwips(w->width()), PixelsToTwips(w->height())}; }
    static QPoint centreTwips(const QWidget* w)
    {
        return {PixelsToTwips(w->x() + w->width() / 2), PixelsToTwips(w->y() + w->height() / 2)};
    }
};

TEST_P(MediaWindow, APictureSizesTheWindowWithinItsSmallestSize)
{
    frmMedia& w = win();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Media"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // 900 x 600 twips: the window is 1500 x 1500, the picture centred.
    w.loadMedia(picture(60, 40));
    w.show();
    EXPECT_EQ(twipsSize(&w), QSize(1500, 1500));
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_EQ(w.Picture1->size(), QSize(60, 40));
    EXPECT_EQ(w.Picture1->pos(), QPoint(20, 30));
    EXPECT_FALSE(w.lblLoading->isVisible());
    EXPECT_FALSE(w.lblNotAval1->isVisible());
    // 3000 twips wide: exactly as wide as the picture, at the left edge.
    w.loadMedia(picture(200, 50));
    EXPECT_EQ(twipsSize(&w), QSize(3000, 1500));
    EXPECT_EQ(w.Picture1->pos(), QPoint(0, 25));
    // Its place comes from the test's memory.
    EXPECT_EQ(w.pos(), QPoint(100, 80));
}

TEST_P(MediaWindow, TheClickIsKeptOnlyOutsideReviewOnAPointAndClickQuestion)
{
    frmMedia& w = win();
    w.loadMedia(picture(200, 100));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(w.answerPAC, QStringLiteral("450,300"));
    EXPECT_TRUE(w.shapePoint->isVisible());
    EXPECT_EQ(twipsSize(w.shapePoint), QSize(135, 135));
    EXPECT_EQ(centreTwips(w.shapePoint), QPoint(450, 300));
    // Any button.
    QTest::mouseClick(w.Picture1, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(w.answerPAC, QStringLiteral("900,600"));
    // In review neither the click nor the marker changes.
    rizode::Session().setInReview(true);
    QTest::mouseClick(w.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
    EXPECT_EQ(w.answerPAC, QStringLiteral("900,600"));
    EXPECT_EQ(centreTwips(w.shapePoint), QPoint(900, 600));
    rizode::Session().setInReview(false);
    // Another type keeps no click.
    type(QStringLiteral("Multiple Choice"));
    QTest::mouseClick(w.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 90));
    EXPECT_EQ(w.answerPAC, QStringLiteral("900,600"));
}

TEST_P(MediaWindow, TheMarkerFollowsTheRecordedClickAndFlashes)
{
    frmMedia& w = win();
    w.answerPAC = QStringLiteral("1500,750");
    w.loadMedia(picture(200, 100));
    w.show();
    EXPECT_TRUE(w.shapePoint->isVisible());
    EXPECT_EQ(centreTwips(w.shapePoint), QPoint(1500, 750));
    EXPECT_TRUE(w.Timer1->Enabled());
    w.answerPAC.clear();
    w.showPAC();
    EXPECT_FALSE(w.shapePoint->isVisible());
    // red -> yellow -> blue -> red, the border the third colour each time
    const uint32_t red = RGB(255, 0, 0), yellow = RGB(255, 255, 0), blue = RGB(0, 0, 255);
    const std::pair<uint32_t, uint32_t> steps[] = {{yellow, blue}, {blue, red}, {red, yellow}, {yellow, blue}};
    w.shapePoint->setFillColor(red);
    for (const auto& [fill, border] : steps) {
        emit w.Timer1->Timer();
        EXPECT_EQ(w.shapePoint->FillColor(), fill);
        EXPECT_EQ(w.shapePoint->BorderColor(), border);
    }
    // Another fill is left alone.
    w.shapePoint->setFillColor(RGB(0, 128, 0));
    emit w.Timer1->Timer();
    EXPECT_EQ(w.shapePoint->FillColor(), RGB(0, 128, 0));
    w.TearDownForm();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->Enabled());
}

TEST_P(MediaWindow, RegionsAreTestedAndDrawnOnlyWhenAsked)
{
    frmMedia& w = win();
    w.loadMedia(picture(200, 100));
    w.show();
    // An ellipse 20..80 x 10..70 px and a rectangle 100..160 x 20..60 px, overlapping a second rectangle.
    const QStringList answers{region('C', 300, 150, 1200, 1050), region('R', 1500, 300, 2400, 900),
                              region('R', 1800, 450, 2700, 1200)};
    w.answerPAC = QStringLiteral("2000,600");   // inside both rectangles: counted once
    w.showAnswers(answers, 3, false);
    EXPECT_EQ(w.pacArea, 1);
    const QImage undrawn = w.Picture1->grab().toImage();
    EXPECT_EQ(QColor(undrawn.pixel(50, 40)), QColor(Qt::white));
    EXPECT_EQ(QColor(undrawn.pixel(100, 40)), QColor(Qt::white));

    w.answerPAC = QStringLiteral("150,1450");   // outside every region
    w.showAnswers(answers, 3, true);
    EXPECT_EQ(w.pacArea, 0);
    const QImage drawn = w.Picture1->grab().toImage();
    const auto count = [&drawn](QRect r, QColor c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(drawn.pixel(x, y)) == c;
        return n;
    };
    // The blue cross hatch inside both shapes, nothing outside them.
    EXPECT_GT(count(QRect(40, 30, 20, 20), QColor(0, 0, 255)), 20);
    EXPECT_GT(count(QRect(110, 30, 20, 20), QColor(0, 0, 255)), 20);
    EXPECT_EQ(count(QRect(0, 80, 15, 15), QColor(0, 0, 255)), 0);
    EXPECT_GT(count(QRect(40, 30, 20, 20), QColor(Qt::white)), 20);
    // The ellipse outlined in yellow (its top at 10 px), the rectangle in the picture's drawing colour.
    int yellowish = 0;
    for (int y = 8; y <= 13; ++y) {
        const QColor c(drawn.pixel(50, y));
        yellowish += c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
    EXPECT_GT(yellowish, 0);
    EXPECT_EQ(count(QRect(101, 20, 40, 1), platform::ui::VBColorToQColor(w.Picture1->ForeColor)), 40);
    EXPECT_EQ(count(QRect(20, 72, 60, 1), QColor(0, 0, 255)), 0);

    // No click leaves pacArea as it was; a new item resets it and the drawing.
    w.answerPAC.clear();
    w.pacArea = 1;
    w.showAnswers(answers, 3, false);
    EXPECT_EQ(w.pacArea, 1);
    w.loadMedia(picture(200, 100));
    EXPECT_EQ(w.pacArea, 0);
    EXPECT_EQ(w.regionCount(), 0);
    EXPECT_FALSE(w.drawFlag());
    // A broken region text raises to the caller.
    EXPECT_THROW(w.showAnswers({QStringLiteral("R10,20,30")}, 1, false), vb::VLError);
}

TEST_P(MediaWindow, TheHitTestRoundsColumnsAndTruncatesRows)
{
    frmMedia& w = win();
    w.loadMedia(picture(200, 100));
    // One pixel, column 1 and row 1.
    w.showAnswers({region('R', 15, 15, 30, 30)}, 1, false);
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{22, 29, true}, {23, 29, false}, {8, 29, true}, {7, 29, false}, {22, 15, true}, {22, 14, false}, {22, 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(w.inside(1, c.x, c.y), c.in) << c.x << "," << c.y;
    EXPECT_FALSE(w.inside(0, 22, 29));
}

TEST_P(MediaWindow, MissingMediaShowsTheNoticeAndTakesNoClick)
{
    frmMedia& w = win();
    const int32_t gone = media(QStringLiteral("gone.png"), 1, QByteArray());
    for (const int32_t id : {gone, int32_t(987654)}) {   // a missing file, a missing row
        w.loadMedia(id);
        w.show();
        EXPECT_TRUE(w.lblNotAval1->isVisible()) << id;
        EXPECT_TRUE(w.lblNotAval2->isVisible()) << id;
        EXPECT_EQ(w.lblNotAval1->text(), QStringLiteral("Media not Available!"));
        EXPECT_EQ(w.lblNotAval2->text(), QStringLiteral("Inform your instructor that the media for this question is missing."));
        EXPECT_FALSE(w.lblLoading->isVisible()) << id;
        EXPECT_FALSE(w.Picture1->isVisible()) << id;
        // Both notices fit the window and their labels.
        for (QLabel* l : {w.lblNotAval1, w.lblNotAval2}) {
            EXPECT_LE(l->geometry().right(), w.width()) << l->objectName().toStdString();
            EXPECT_LE(l->geometry().bottom(), w.height()) << l->objectName().toStdString();
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->objectName().toStdString();
        }
        EXPECT_LE(w.lblNotAval1->fontMetrics().horizontalAdvance(w.lblNotAval1->text()), w.lblNotAval1->width());
    }
    // Nothing reaches a hidden picture.
    w.answerPAC.clear();
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(w.answerPAC.isEmpty());
    // A picture that cannot be read raises to the caller.
    const int32_t broken = media(QStringLiteral("broken.png"), 1, QByteArray("not a picture"));
    EXPECT_THROW(w.loadMedia(broken), vb::VLError);
}

TEST_P(MediaWindow, AnOtherFileOpensOnlyAfterAYesAndNeverInSecureTesting)
{
    frmMedia& w = win();
    const int32_t doc = media(QStringLiteral("notes.pdf"), 5, QByteArray("%PDF-1.4 x"));
    w.loadMedia(doc);
    w.show();
    EXPECT_TRUE(w.ieControl->isVisible());
    EXPECT_EQ(w.ieControl->size(), w.size());
    EXPECT_EQ(w.lblMediaFile->text(), QStringLiteral("notes.pdf"));
    ASSERT_TRUE(w.btnOpenMedia->isVisible());
    prompts().answer(vb::vbNo, QStringLiteral("notes.pdf"));
    w.btnOpenMedia->click();
    EXPECT_TRUE(opened.isEmpty());
    prompts().answer(vb::vbYes, QStringLiteral("notes.pdf"));
    w.btnOpenMedia->click();
    ASSERT_EQ(opened.size(), 1);
    const QFileInfo copy(QUrl(opened[0]).toLocalFile());
    EXPECT_TRUE(copy.fileName().endsWith(QStringLiteral("notes.pdf")));
    EXPECT_TRUE(copy.exists());
    EXPECT_FALSE(copy.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    // Another item hides it.
    w.loadMedia(picture(40, 40));
    EXPECT_FALSE(w.ieControl->isVisible());

    rizode::CurrentTest().SecureTesting = true;
    w.loadMedia(doc);
    EXPECT_FALSE(w.btnOpenMedia->isVisible());
    w.btnOpenMedia_Click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(prompts().pending(), 0);
    rizode::CurrentTest().SecureTesting = false;
}

TEST_P(MediaWindow, EnterAndAltArrowsGoToTheQuestionWindow)
{
    frmMedia& w = win();
    w.loadMedia(picture(100, 100));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // No question window registered: nothing happens.
    QTest::keyClick(&w, Qt::Key_Return);
    KeysSeen seen;
    w.setKeyTarget(&seen);
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_Enter, Qt::ShiftModifier);
    QTest::keyClick(&w, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);   // not Alt alone
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(seen.enters, 2);
    EXPECT_EQ(seen.arrows, (QList<bool>{false, true}));
    w.setKeyTarget(nullptr);
}

TEST_P(MediaWindow, UnplacedItGoesToTheScreensRightEdgeAndRemembersWhereItWas)
{
    frmMedia& w = win();
    VLTest& t = rizode::CurrentTest();
    t.mediaX = 0;
    t.mediaY = 0;
    w.loadMedia(picture(60, 40));
    w.show();
    // Flush with the right edge at the size it had when it was loaded (3015 twips wide).
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_EQ(t.mediaX, PixelsToTwips(screen.right() + 1 - platform::ui::TwipsToPixels(3015)));
    EXPECT_EQ(w.x(), platform::ui::TwipsToPixels(t.mediaX));
    EXPECT_EQ(t.mediaY, PixelsToTwips(w.y()));
    // Moved by the taker, then another window becomes active.
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    w.move(150, 90);
    QWidget other;
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other) || w.isActiveWindow())
        GTEST_SKIP() << "this platform does not move the activation between windows";
    EXPECT_EQ(t.mediaX, PixelsToTwips(150));
    EXPECT_EQ(t.mediaY, PixelsToTwips(90));
}

TEST_P(MediaWindow, AMovieAndASoundPlayAndTheWindowTakesThePlayersSize)
{
    if (DbTest::db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "the players read nothing of the database beyond the media row, tested on every engine";
    // No sound device here: the movie and the sound play without one.
    qputenv("PULSE_SERVER", "unix:/nonexistent/sound/server");
    checkMoviesAndSounds(win(), [this](const QString& name, int kind, const QByteArray& bytes) { return media(name, kind, bytes); }, false);
    EXPECT_EQ(win().ActiveMovie1->player()->audioOutput(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, MediaWindow, VTS_ALL_DB_ENGINES);

} // namespace
