// The media window's player with a sound device: a private sound server with a
// silent output, started before anything in the process asks for the devices.
#include "tests/Rizode/MediaItems.h"
#include "tests/Rizode/ui/MediaPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>

using namespace vts::test;

namespace {

class MediaWithSound : public MediaTest {
protected:
    void SetUp() override
    {
        if (GetParam() != DbEngine::SQLite)
            GTEST_SKIP() << "the players read nothing of the database beyond the media row, tested on every engine";
        ASSERT_TRUE(sound.start()) << sound.output().toStdString();
        MediaTest::SetUp();
    }
    PrivateSoundServer sound;
};

TEST_P(MediaWithSound, AMovieAndASoundPlayThroughTheSoundDevice)
{
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty()) << sound.output().toStdString();
    rizode::frmMedia& w = *rizode::Forms().MediaForm();
    rizode::CurrentTest().mediaX = 1500;
    rizode::CurrentTest().mediaY = 1200;
    checkMoviesAndSounds(w, [this](const QString& name, int kind, const QByteArray& bytes) { return media(name, kind, bytes); }, true);
    ASSERT_NE(w.ActiveMovie1->player()->audioOutput(), nullptr);
    EXPECT_FALSE(w.ActiveMovie1->player()->audioOutput()->device().isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, MediaWithSound, VTS_ALL_DB_ENGINES);

} // namespace
