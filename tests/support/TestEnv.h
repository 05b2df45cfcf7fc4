#pragma once
// What every test gets: a home, XDG, registry and settings folder of its own (per
// test process), the scripted prompt answerer (an unexpected prompt fails the
// test), and the source folders.
#include "platform/Prompt.h"
#include <QString>
#include <QTemporaryDir>

namespace vts::test {

// The answerer installed for the whole run; cleared before each test.
platform::ScriptedPrompts& prompts();

// The repository and the shared test data (../shared/testdata beside it).
QString sourceDir();
QString testdataDir();

// A fresh registry folder for the current test (VTS_REGISTRY_DIR points to it).
void resetRegistry();

// How long a test waits for a window or an event before it fails: generous, as the
// machine may be busy (VTS_TEST_WAIT_MS overrides).
int waitLimitMs();

// The environment variable's value, or the fallback.
QString env(const char* name, const QString& fallback = QString());

} // namespace vts::test
