#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace vts::test {

namespace {

std::unique_ptr<QTemporaryDir> g_registry;
std::unique_ptr<QTemporaryDir> g_settings;

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        prompts().clear();
        resetRegistry();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (prompts().pending() > 0)
            ADD_FAILURE() << prompts().pending() << " queued prompt answer(s) were never asked for";
        prompts().clear();
    }
};

struct Installer {
    Installer()
    {
        g_settings = std::make_unique<QTemporaryDir>();
        qputenv("VTS_SETTINGS_DIR", g_settings->path().toLocal8Bit());
        resetRegistry();
        prompts().onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        platform::SetPromptService(&prompts());
        ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    }
};

} // namespace

platform::ScriptedPrompts& prompts()
{
    static platform::ScriptedPrompts p;
    return p;
}

void resetRegistry()
{
    g_registry = std::make_unique<QTemporaryDir>();
    qputenv("VTS_REGISTRY_DIR", g_registry->path().toLocal8Bit());
}

QString sourceDir()
{
    return env("VTS_SOURCE_DIR", QStringLiteral(VTS_SOURCE_DIR_BUILT_IN));
}

QString testdataDir()
{
    const QString fromEnv = env("VTS_TESTDATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Beside the checkout, or beside the folder of worktrees that holds it.
    for (const char* up : {"/../shared/testdata", "/../../shared/testdata"}) {
        const QString dir = QFileInfo(sourceDir() + QLatin1String(up)).canonicalFilePath();
        if (!dir.isEmpty())
            return dir;
    }
    return QString();
}

int waitLimitMs()
{
    bool ok = false;
    const int ms = env("VTS_TEST_WAIT_MS").toInt(&ok);
    return ok && ms > 0 ? ms : 120000;
}

QString env(const char* name, const QString& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

// Called by the mains before the application object exists: this process gets a
// home, XDG folders and a runtime folder of its own, so that test processes running
// side by side never share (or wait on the locks of) per-user files such as the
// toolkit's own settings.
void isolateUserState()
{
    static std::unique_ptr<QTemporaryDir> home;
    if (home)
        return;
    home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vts-test-home-XXXXXX"));
    if (!home->isValid())
        return;
    const QString root = home->path();
    const struct { const char* var; const char* sub; } folders[] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"}, {"XDG_STATE_HOME", "/.local/state"}, {"XDG_RUNTIME_DIR", "/.runtime"},
    };
    for (const auto& f : folders) {
        const QString dir = root + QLatin1String(f.sub);
        QDir().mkpath(dir);
        qputenv(f.var, dir.toLocal8Bit());
    }
    QFile::setPermissions(root + QStringLiteral("/.runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Called by the mains after the application object exists.
void installTestEnvironment()
{
    static Installer once;
}

} // namespace vts::test

// Puts the run's answerer back after a test that installed its own.
void restoreTestPrompts()
{
    platform::SetPromptService(&vts::test::prompts());
}
