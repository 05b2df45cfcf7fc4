/*
 * Drives the file-backed registry through its static calls and checks both the values returned and
 * the files left on disk. The usual path is to create a key, set values under it and read them
 * back, often with other letter case. Creating the key comes first because a write to a missing
 * key is an error and does not create it. The tests count on starting with empty hives: one
 * expects kKey to be absent although others create it. The last tests cover file permissions and
 * two processes writing to one hive.
 */
#include "platform/Registry.h"
#include "platform/VB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Hive;
using platform::Registry;

static const QString kKey = QStringLiteral("SOFTWARE\\VTS\\Veltora II");

TEST(Registry, TypesRoundTrip)
{
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, kKey), platform::ERROR_SUCCESS);
    // All 256 byte values, NUL and line breaks included, must come back unchanged even from a
    // value typed as a string.
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    ASSERT_EQ(Registry::setValue(Hive::LocalMachine, kKey, QStringLiteral("all"), platform::REG_SZ, every), 0);
    ASSERT_EQ(Registry::setDword(Hive::LocalMachine, kKey, QStringLiteral("n"), 0xFEDCBA98u), 0);
    // The length is given because the data starts with a NUL; without it the byte array would end
    // there and be empty.
    ASSERT_EQ(Registry::setValue(Hive::LocalMachine, kKey, QStringLiteral("bin"), platform::REG_BINARY, QByteArray("\x00\x01\xff", 3)), 0);
    // Brackets, an equals sign, a line break and a percent sign are characters that a text file of
    // keys and values would have to escape.
    ASSERT_EQ(Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("path"), QStringLiteral("/srv/data = x [y]\n%")), 0);

    int type = 0;
    QByteArray data;
    ASSERT_EQ(Registry::queryValue(Hive::LocalMachine, kKey, QStringLiteral("all"), &type, &data), 0);
    EXPECT_EQ(type, platform::REG_SZ);
    EXPECT_EQ(data, every);
    ASSERT_EQ(Registry::queryValue(Hive::LocalMachine, kKey, QStringLiteral("n"), &type, &data), 0);
    EXPECT_EQ(type, platform::REG_DWORD);
    // A DWORD is held as four little-endian bytes, so 0xFEDCBA98 reads back as 98 ba dc fe. Its
    // top bit is set, which would also show up a sign error.
    EXPECT_EQ(data, QByteArray("\x98\xba\xdc\xfe", 4));
    ASSERT_EQ(Registry::queryValue(Hive::LocalMachine, kKey, QStringLiteral("bin"), &type, &data), 0);
    EXPECT_EQ(type, platform::REG_BINARY);
    EXPECT_EQ(data, QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, kKey, QStringLiteral("PATH")), QStringLiteral("/srv/data = x [y]\n%"));
}

TEST(Registry, KeysAndNamesIgnoreCase)
{
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\VTS\\Veltora II")), 0);
    ASSERT_EQ(Registry::setString(Hive::LocalMachine, QStringLiteral("Software\\vts\\VELTORA II"), QStringLiteral("DBName"), QStringLiteral("x")), 0);
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, kKey, QStringLiteral("dbname")), QStringLiteral("x"));
    // The listing keeps the spelling of the first create, "Veltora II", although the value was
    // written through "VELTORA II".
    EXPECT_EQ(Registry::subKeys(Hive::LocalMachine, QStringLiteral("software\\vts")), QStringList{QStringLiteral("Veltora II")});
    // A second create in other letters is the same key.
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, QStringLiteral("software\\VTS\\veltora ii")), 0);
    EXPECT_EQ(Registry::subKeys(Hive::LocalMachine, QStringLiteral("SOFTWARE\\VTS")).size(), 1);
    // The hives are apart.
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, kKey));
}

TEST(Registry, WriteToMissingKeyWritesNothing)
{
    EXPECT_EQ(Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("path"), QStringLiteral("x")), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, kKey));
    int type = 0;
    // A null data pointer is accepted here, and the missing key is still reported as
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Registry::queryValue(Hive::LocalMachine, kKey, QStringLiteral("path"), &type, nullptr), platform::ERROR_FILE_NOT_FOUND);
}

TEST(Registry, DeleteValuesAndKeys)
{
    // One call creates the levels in between too: A\B takes a value below without a create of its
    // own.
    ASSERT_EQ(Registry::createKey(Hive::CurrentUser, QStringLiteral("A\\B\\C")), 0);
    // A\BB begins with the same text as A\B, so a delete that compared prefixes without the
    // separator would remove it as well.
    ASSERT_EQ(Registry::createKey(Hive::CurrentUser, QStringLiteral("A\\BB")), 0);
    ASSERT_EQ(Registry::setString(Hive::CurrentUser, QStringLiteral("A\\B"), QStringLiteral("v"), QStringLiteral("1")), 0);
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, QStringLiteral("a\\b")), QStringList{QStringLiteral("v")});
    EXPECT_EQ(Registry::deleteValue(Hive::CurrentUser, QStringLiteral("A\\B"), QStringLiteral("V")), 0);
    // The name V has already removed the value stored as v, so a second delete finds nothing.
    EXPECT_EQ(Registry::deleteValue(Hive::CurrentUser, QStringLiteral("A\\B"), QStringLiteral("V")), platform::ERROR_FILE_NOT_FOUND);
    // Deleting A\B takes A\B\C with it and leaves the sibling A\BB.
    EXPECT_EQ(Registry::deleteKey(Hive::CurrentUser, QStringLiteral("a\\b")), 0);
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("A\\B\\C")));
    EXPECT_TRUE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("A\\BB")));
}

TEST(Registry, WritesAreAtomicAndPrivate)
{
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, kKey), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("v%1").arg(i), QString(1000, u'x')), 0);
    // Nothing but the hive and its lock file is left behind.
    const QStringList files = QDir(Registry::directory()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        EXPECT_TRUE(f.startsWith(QStringLiteral("HKEY_LOCAL_MACHINE.reg"))) << f.toStdString();
    const QFileInfo info(Registry::hiveFile(Hive::LocalMachine));
    EXPECT_FALSE(info.permissions() & QFile::ReadOther);
    EXPECT_FALSE(info.permissions() & QFile::WriteOther);
}

TEST(Registry, ReadingNeedsNoWriteAccess)
{
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, kKey), 0);
    ASSERT_EQ(Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("path"), QStringLiteral("/d")), 0);
    // With the folder and the hive both read-only, a read that had to create a file or open the
    // hive for writing would fail.
    QFile::setPermissions(Registry::directory(), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(Registry::hiveFile(Hive::LocalMachine), QFile::ReadOwner);
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, kKey, QStringLiteral("path")), QStringLiteral("/d"));
    // Gives write access to the folder back, without which files in it could be neither created
    // nor removed.
    QFile::setPermissions(Registry::directory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Two programs writing at once lose nothing.
TEST(Registry, TwoWritersLoseNothing)
{
    // Created before the fork, so neither process can meet a missing key.
    ASSERT_EQ(Registry::createKey(Hive::LocalMachine, kKey), 0);
    const int perWriter = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < perWriter; ++i)
            if (Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("child%1").arg(i), QStringLiteral("c")) != 0)
                _exit(1);
        // _exit ends the child without running the exit handlers and test teardown it inherited.
        // Its result travels in the exit status, as a failed assertion in the child would not
        // reach the parent.
        _exit(0);
    }
    for (int i = 0; i < perWriter; ++i)
        ASSERT_EQ(Registry::setString(Hive::LocalMachine, kKey, QStringLiteral("parent%1").arg(i), QStringLiteral("p")), 0);
    int status = 0;
    // Waiting comes after the parent's own loop, so that the writers overlap, and before the
    // count, so that the child has finished.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The names differ, child0 to child59 and parent0 to parent59, so 120 must remain. A writer
    // that saved over the other's change would leave fewer.
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, kKey).size(), 2 * perWriter);
}
