// The registry under contention: eight writer processes and two readers lose no
// write, and a write that fails reaches the caller.
#include "common/modRegistry.h"
#include "platform/Registry.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Both tests use this one key: the writers fill it, countWritten reads it back, and the second
// test saves to it after spoiling the hive file.
const QString kKey = QStringLiteral("SOFTWARE\\VTS\\Veltora II");

// A value counts when its text equals its own index, so w3_17 must read "17". A missing or
// mixed-up value lowers the total instead of ending the test.
int countWritten(int writers, int perWriter)
{
    int found = 0;
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < perWriter; ++i)
            if (modRegistry::GetHKLMValue(kKey, QStringLiteral("w%1_%2").arg(w).arg(i)).toString() == QString::number(i))
                ++found;
    return found;
}

} // namespace

TEST(RegistryContention, EightWritersAndTwoReadersLoseNothing)
{
    ASSERT_EQ(modRegistry::CreateKey(kKey, modRegistry::Hive::LocalMachine), 0);
    const int writers = 8;
    const int perWriter = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        // Each child runs on its own copy of the test's memory, so its result can come back only
        // through its exit code: 2 for a write that raised, 3 for a shrinking list, 0 otherwise.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                for (int i = 0; i < perWriter; ++i)
                    modRegistry::SaveHKLMValue(kKey, QStringLiteral("w%1_%2").arg(w).arg(i), QString::number(i), modRegistry::REG_SZ);
            } catch (const vb::VLError&) {
                _exit(2);
            }
            // _exit ends the child here. A plain return would let it go on forking and run the
            // rest of the test as a second parent.
            _exit(0);
        }
        children.push_back(pid);
    }
    // Readers: the number of values only ever grows while the writers work.
    for (int r = 0; r < 2; ++r) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            qsizetype seen = 0;
            // The bound of 400 rounds ends a reader even if the 1200 names never all appear. Such
            // a reader still exits with 0, since it checks only for shrinking.
            for (int i = 0; i < 400 && seen < writers * perWriter; ++i) {
                const qsizetype now = platform::Registry::valueNames(platform::Hive::LocalMachine, kKey).size();
                if (now < seen)
                    _exit(3);
                seen = now;
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    // Every child is waited for before the count, or countWritten could look while values are
    // still being added. A child killed by a signal fails WIFEXITED.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "process " << pid;
    }
    EXPECT_EQ(countWritten(writers, perWriter), writers * perWriter);
}

TEST(RegistryContention, FailedWriteRaises)
{
    ASSERT_EQ(modRegistry::CreateKey(kKey, modRegistry::Hive::LocalMachine), 0);
    // The hive file replaced by something that can be neither read nor written.
    const QString hive = platform::Registry::hiveFile(platform::Hive::LocalMachine);
    // Removing the file succeeds only if it exists, hence the CreateKey before it. A directory
    // then takes its path.
    ASSERT_TRUE(QFile::remove(hive));
    ASSERT_TRUE(QDir().mkpath(hive));
    try {
        modRegistry::SaveHKLMValue(kKey, QStringLiteral("PackageBranch"), QStringLiteral("release"), modRegistry::REG_SZ);
        ADD_FAILURE() << "the failed write was dropped";
    } catch (const vb::VLError& e) {
        // The description has to name the value, so that the caller can tell which write failed.
        EXPECT_EQ(e.Number(), 75);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("PackageBranch"))) << e.Description().toStdString();
    }
    // SetHKLMValue reports the same failure by a nonzero return instead of raising.
    EXPECT_NE(modRegistry::SetHKLMValue(kKey, QStringLiteral("PackageBranch"), QStringLiteral("release"), modRegistry::REG_SZ), 0);
}
