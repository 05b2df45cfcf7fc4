#include "tests/support/TestEnv.h"

#include <QDir>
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
    return QFileInfo(sourceDir() + QStringLiteral("/../shared/testdata")).canonicalFilePath();
}

QString env(const char* name, const QString& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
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
