#pragma once
// The media window's player on a movie, a sound, a file it cannot open and a
// missing file, with or without a sound device.
#include "Rizode/ui/frmMedia.h"
#include "platform/ui/Controls.h"
#include "tests/Rizode/MediaItems.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QTest>
#include <QVideoWidget>
#include <functional>
#include <gtest/gtest.h>

namespace vts::test {

// media(name, kind, bytes) gives the id of a new media item. Without a sound
// device a sound stands still at its start; a movie plays on its own clock.
inline void checkMoviesAndSounds(rizode::frmMedia& w, const std::function<int32_t(const QString&, int, const QByteArray&)>& media,
                                 bool soundDevice)
{
    rizode::MediaPlayerControl* player = w.ActiveMovie1;
    const int bar = platform::ui::TwipsToPixels(rizode::MediaPlayerControl::ControlBarTwips);
    const auto settled = [player] {
        const QMediaPlayer* p = player->player();
        return p && (p->mediaStatus() == QMediaPlayer::LoadedMedia || p->mediaStatus() == QMediaPlayer::BufferedMedia
                     || p->mediaStatus() == QMediaPlayer::BufferingMedia || p->mediaStatus() == QMediaPlayer::EndOfMedia
                     || p->mediaStatus() == QMediaPlayer::InvalidMedia);
    };

    // A sound: the control bar alone, playing for its one second.
    w.loadMedia(media(QStringLiteral("tone.wav"), 3, makeMediaBytes(3)));
    w.show();
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(w.Picture1->isVisible());
    ASSERT_TRUE(QTest::qWaitFor(settled, 30000)) << player->player()->mediaStatus();
    EXPECT_NE(player->player()->mediaStatus(), QMediaPlayer::InvalidMedia) << player->player()->errorString().toStdString();
    EXPECT_NEAR(player->player()->duration(), 1000, 150);
    EXPECT_TRUE(QTest::qWaitFor([player] { return player->player()->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    if (soundDevice) {
        // It really plays: the position moves on.
        EXPECT_TRUE(QTest::qWaitFor([player] { return player->player()->position() >= 300; }, 30000)) << player->player()->position();
    }
    EXPECT_FALSE(player->video()->isVisible());
    EXPECT_EQ(player->height(), bar);
    EXPECT_EQ(w.size(), player->size());
    w.mediaStop();
    EXPECT_EQ(player->player()->playbackState(), QMediaPlayer::StoppedState);

    // A movie: its own picture over the bar, the window the player's size.
    w.loadMedia(media(QStringLiteral("clip.mp4"), 2, makeMediaBytes(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && player->video()->isVisible(); }, 30000))
        << player->player()->mediaStatus() << " " << player->player()->errorString().toStdString();
    EXPECT_NEAR(player->player()->duration(), 1000, 150);
    EXPECT_EQ(player->video()->size(), QSize(std::max(160, platform::ui::TwipsToPixels(3000)), 120));
    EXPECT_EQ(player->height(), 120 + bar);
    EXPECT_EQ(w.size(), player->size());
    EXPECT_TRUE(QTest::qWaitFor([player] { return player->player()->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([player] { return player->player()->position() >= 300; }, 30000)) << player->player()->position();
    // Played to its end by itself.
    EXPECT_TRUE(QTest::qWaitFor([player] { return player->player()->mediaStatus() == QMediaPlayer::EndOfMedia; }, 30000));

    // A file the player cannot open: no error, the window takes the player's size, nothing plays.
    const QSize before = player->size();
    w.loadMedia(media(QStringLiteral("broken.mp4"), 2, QByteArray("this is not a movie")));
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->Unplayable(); }, 30000)) << player->player()->mediaStatus();
    QTest::qWait(200);
    EXPECT_NE(player->player()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_FALSE(player->video()->isVisible());
    EXPECT_EQ(player->height(), bar);
    EXPECT_EQ(w.size(), player->size());
    EXPECT_NE(before, player->size());
    w.mediaStop();

    // A movie whose file is missing: the notice, no player.
    w.loadMedia(media(QStringLiteral("gone.mp4"), 2, QByteArray()));
    EXPECT_FALSE(player->isVisible());
    EXPECT_TRUE(w.lblNotAval1->isVisible());
    // Closed by the taker: nothing goes on playing.
    w.loadMedia(media(QStringLiteral("tone2.wav"), 3, makeMediaBytes(3)));
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->player()->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    w.close();
    EXPECT_EQ(player->player()->playbackState(), QMediaPlayer::StoppedState);
}

} // namespace vts::test
