/*
 * Checks how an update file lying beside a launcher replaces it, using real files in a temporary
 * folder. Each case compares the returned outcome, and most also compare what is left on disk. A
 * link, a group-writable file or a file of another owner is refused and the launcher keeps its
 * bytes.
 */
#include "common/modLauncherUpdate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using modLauncherUpdate::Outcome;

namespace {

// The mode is set with chmod after writing, so the umask cannot take bits away; the 0664 case
// depends on its group-write bit.
void writeFile(const QString& path, const QByteArray& data, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    chmod(QFile::encodeName(path).constData(), mode);
}

// A file that cannot be opened reads as empty, which matches neither "old" nor "new".
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(LauncherUpdate, OnlyASafeRegularFileReplacesTheLauncher)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(QStringLiteral("launchrizode"));
    const QString update = dir.filePath(QStringLiteral("LaunchRizode.EXE.tmp"));   // found without case
    // The folder is still empty here, so there is nothing to install.
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchrizode")), Outcome::NoUpdate);

    writeFile(launcher, "old", 0755);
    writeFile(update, "new", 0664);   // group-writable
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchrizode")), Outcome::Refused);
    EXPECT_EQ(readFile(launcher), QByteArray("old"));

    // A link to a safe file is still refused: the link could point anywhere.
    QFile::remove(update);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere, "linked", 0755);
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(update).constData()), 0);
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchrizode")), Outcome::Refused);
    EXPECT_EQ(readFile(launcher), QByteArray("old"));

    // The link has to go first: opening it for writing would write into its target.
    QFile::remove(update);
    writeFile(update, "new", 0755);
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchrizode")), Outcome::Replaced);
    EXPECT_EQ(readFile(launcher), QByteArray("new"));
    // A successful replacement uses up the update file, so a second call would not find it again.
    EXPECT_FALSE(QFile::exists(update));
}

TEST(LauncherUpdate, AnotherOwnersFileIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir dir;
    const QString launcher = dir.filePath(QStringLiteral("launchveltora"));
    const QString update = launcher + QStringLiteral(".exe.tmp");
    writeFile(launcher, "old", 0755);
    writeFile(update, "new", 0755);
    // Content and mode equal those of the accepted update, so the owner alone decides here.
    ASSERT_EQ(chown(QFile::encodeName(update).constData(), 4242, 4242), 0);
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchveltora")), Outcome::Refused);
    EXPECT_EQ(readFile(launcher), QByteArray("old"));
}

TEST(LauncherUpdate, AFailedRenameKeepsTheOldLauncherAndSaysWhy)
{
    QTemporaryDir dir;
    // The launcher's name is taken by a folder that is not empty: rename(2) fails.
    const QString launcher = dir.filePath(QStringLiteral("launchveltora"));
    ASSERT_TRUE(QDir().mkpath(launcher + QStringLiteral("/inside")));
    writeFile(launcher + QStringLiteral(".exe.tmp"), "new", 0755);
    QString why;
    // The optional third argument receives the reason for the failure.
    EXPECT_EQ(modLauncherUpdate::ReplaceLauncher(dir.path(), QStringLiteral("launchveltora"), &why), Outcome::Failed);
    EXPECT_FALSE(why.isEmpty());
    // The update stays in place after a failure, so a later call can try again.
    EXPECT_TRUE(QFile::exists(launcher + QStringLiteral(".exe.tmp")));
}
