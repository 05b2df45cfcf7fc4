#pragma once
// Media items for the windows that show them: a media row and its file where the
// session's cache looks for it (no file: a row whose file is missing).
#include "Rizode/CSession.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "common/ui/modURL_RTF.h"
#include "tests/Rizode/RizodeFixture.h"
#include "platform/db/Recordset.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vts::test {

// The installation's data folder, where the media files live: one of the test's
// own (set before the session starts up).
inline void setDataFolder(const QString& folder)
{
    modRegistry::SetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("path"), folder, modRegistry::REG_SZ);
}

inline int32_t addCachedMedia(VLDatabase& vl, const QTemporaryDir& src, const QString& name, int kind, const QByteArray& bytes)
{
    CDAC_ADO& db = vl.Database();
    db.RunSQL(QStringLiteral("insert into media (media_filename, media_type, media_size) values ('%1', %2, %3)")
                  .arg(name)
                  .arg(kind)
                  .arg(bytes.size()),
              2);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select max(media_id) from media"), 0, 1, 2);
    const int32_t id = rs->value(0).toInt();
    rs->Close();
    if (bytes.isEmpty())
        return id;
    QFile f(src.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const modCache::CacheSession cache = modCache::CacheSession::of(*rizode::Session().common());
    EXPECT_FALSE(cache.dataFolder.isEmpty()) << "the test's data folder is not set (setDataFolder)";
    QString folder = cache.dataFolder + QStringLiteral("/media") + modCache::MediaTypeFolder(kind);
    modCache::StoreMediaFile(vl, cache, id, src.path(), name, folder, kind);
    const QString where = modCache::GetMediaFile(vl, cache, id, kind);
    EXPECT_TRUE(QFileInfo(where).isFile()) << where.toStdString();
    return id;
}

inline QByteArray pngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return png;
}

// A one-second sound (kind 3) or movie of 160 x 120 pixels with sound (kind 2),
// made by ffmpeg; empty when ffmpeg failed (the reason goes to the test's output).
inline QByteArray makeMediaBytes(int kind)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(kind == 3 ? QStringLiteral("tone.wav") : QStringLiteral("clip.mp4"));
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1")};
    if (kind == 3)
        args << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-ar") << QStringLiteral("8000");
    else
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << QStringLiteral("testsrc=size=160x120:rate=10:duration=1")
             << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
             << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest");
    args << out;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg: " << ffmpeg.errorString().toStdString() << " " << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PulseAudio server of the test's own with one silent output; the process uses
// it from start() on (before anything asks for the sound devices).
class PrivateSoundServer {
public:
    bool start()
    {
        for (const char* sub : {"home", "run", "state"})
            QDir(m_dir.path()).mkpath(QLatin1String(sub));
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink sink_name=silent"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
        if (!m_server.waitForStarted(20000))
            return false;
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_server.state() != QProcess::Running; }, 20000)
            || !QFileInfo::exists(socket))
            return false;
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        return true;
    }
    QString output() { return QString::fromLocal8Bit(m_server.readAll()); }
    ~PrivateSoundServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }

private:
    // The server's address may hold no blank (the test's temporary folder may).
    QTemporaryDir m_dir{QStringLiteral("/tmp/vts-sound-XXXXXX")};
    QProcess m_server;
};

// A Rizode session whose media files live in a data folder of the test's own; the
// addresses handed to the desktop are kept in opened.
class MediaTest : public RizodeTest {
protected:
    bool beforeStart() override
    {
        setDataFolder(data.path());
        return true;
    }
    void SetUp() override
    {
        opened.clear();
        modURL_RTF::urlOpener() = [this](const QString& u) {
            opened << u;
            return true;
        };
        RizodeTest::SetUp();
    }
    void TearDown() override
    {
        modURL_RTF::urlOpener() = [](const QString&) { return false; };
        RizodeTest::TearDown();
    }
    int32_t media(const QString& name, int kind, const QByteArray& bytes) { return addCachedMedia(vl(), src, name, kind, bytes); }

    QTemporaryDir src, data;
    QStringList opened;
};

} // namespace vts::test
