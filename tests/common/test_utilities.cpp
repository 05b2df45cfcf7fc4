/*
 * Exercises the path, temporary file, command line and string helpers against real folders and
 * literal inputs. The file tests work in a QTemporaryDir, which removes its content when the test
 * ends, so they share no state. Helpers that report failure by throwing are run through ErrorOf,
 * which turns the exception into a number that can be compared. Several helpers change their
 * argument in place, and character positions count from 1.
 */
#include "common/modCommon.h"
#include "common/modStringFuncs.h"
#include "common/modSystem.h"
#include "platform/VLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the number of the VLError thrown by f, or 0 when f returns normally. An exception of
// another type passes through and fails the test.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

TEST(modSystem, FileAndFolderTests)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/data.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(modSystem::FileExists(file));
    // Blanks outside the quotes, the quotes themselves and a separator after the file name are all
    // dropped before the lookup.
    EXPECT_TRUE(modSystem::FileExists(QStringLiteral("  \"") + file + QStringLiteral("/\"  ")));
    EXPECT_TRUE(modSystem::FileExists(file + QStringLiteral("\\")));
    EXPECT_FALSE(modSystem::FileExists(tmp.path()));
    EXPECT_FALSE(modSystem::FileExists(tmp.path() + QStringLiteral("/none.txt")));
    EXPECT_FALSE(modSystem::FileExists(QString()));
    // Unreadable (unless the tests run as root, who reads everything).
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    QFile probe(file);
    // FileExists is true only for a file that can be opened for reading, so the expected value is
    // taken from a real attempt to open it. That keeps the check valid for root as well.
    EXPECT_EQ(modSystem::FileExists(file), probe.open(QIODevice::ReadOnly));

    EXPECT_TRUE(modSystem::FolderExists(tmp.path()));
    EXPECT_TRUE(modSystem::FolderExists(tmp.path() + QStringLiteral("/")));
    EXPECT_FALSE(modSystem::FolderExists(file));
    EXPECT_FALSE(modSystem::FolderExists(tmp.path() + QStringLiteral("/nope")));
    EXPECT_TRUE(modSystem::FolderExists(QString()));   // "" + separator: the root
    // The system folders the launchers name.
    EXPECT_EQ(modSystem::GetWindowsDir(), QStringLiteral("/usr/share/"));
    EXPECT_EQ(modSystem::GetSystemDir(), QStringLiteral("/usr/lib/"));
    // Both names end in a separator; chopped(1) removes it, so the folder has to be found in
    // either form.
    for (const QString& d : {modSystem::GetWindowsDir(), modSystem::GetSystemDir()}) {
        EXPECT_TRUE(modSystem::FolderExists(d));
        EXPECT_TRUE(modSystem::FolderExists(d.chopped(1)));
    }
}

TEST(modSystem, TempFileNames)
{
    QTemporaryDir tmp;
    QString name;
    // A given number: the name only, nothing created.
    ASSERT_TRUE(modSystem::GetTempFileName(tmp.path(), QStringLiteral("VLDATA"), 0xBEEF, name));
    EXPECT_EQ(name, tmp.path() + QStringLiteral("/VLDBEEF.TMP"));
    EXPECT_FALSE(QFileInfo::exists(name));
    // Number 0: a free name is chosen and the file created, each time another one.
    QStringList made;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(modSystem::GetTempFileName(tmp.path() + QStringLiteral("/"), QStringLiteral("VLD"), 0, name));
        EXPECT_TRUE(QFileInfo(name).isFile());
        EXPECT_EQ(QFileInfo(name).path(), tmp.path());
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QStringLiteral("VLD")));
        EXPECT_TRUE(name.endsWith(QStringLiteral(".TMP")));
        // Each call leaves its file on disk, which is what keeps the next call from choosing the
        // same name.
        EXPECT_FALSE(made.contains(name));
        made << name;
    }
    // Three files from the loop and no more, which also shows that the call with a given number
    // left nothing behind.
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("VLD*.TMP")}, QDir::Files).size(), 3);
    // The user's temporary folder when none is given.
    ASSERT_TRUE(modSystem::GetTempFileName(QString(), QStringLiteral("ab"), 0x12, name));
    EXPECT_EQ(name, QDir::tempPath() + QStringLiteral("/ab12.TMP"));
    // A folder that does not exist gives false; it is not created.
    EXPECT_FALSE(modSystem::GetTempFileName(tmp.path() + QStringLiteral("/missing"), QStringLiteral("VLD"), 0, name));
}

TEST(modSystem, SeparatorsNulAndQuotes)
{
    struct Case {
        QString in, out;
    };
    // Backslashes become slashes throughout. If the last non-blank character is a separator,
    // trailing blanks stay, as in "/data/ ". Otherwise they are dropped and one slash is added, so
    // "/data " becomes "/data/" and blank text becomes "/".
    for (const Case& c : {Case{QStringLiteral("/data "), QStringLiteral("/data/")},
                          Case{QStringLiteral("/data/ "), QStringLiteral("/data/ ")},
                          Case{QStringLiteral("C:\\data\\ "), QStringLiteral("C:/data/ ")},
                          Case{QStringLiteral("C:\\data "), QStringLiteral("C:/data/")},
                          Case{QStringLiteral("\\srv\\share/a\\b"), QStringLiteral("/srv/share/a/b/")},
                          Case{QString(), QStringLiteral("/")},
                          Case{QStringLiteral("  "), QStringLiteral("/")}}) {
        QString p = c.in;
        modSystem::AddDirSep(p);
        EXPECT_EQ(p, c.out) << c.in.toStdString();
        // Both functions change their argument, so the second one starts from a fresh copy and
        // must give the same result.
        QString q = c.in;
        modCommon::AddBackslash(q);
        EXPECT_EQ(q, c.out);
    }
    EXPECT_EQ(modSystem::StripAtNul(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
    EXPECT_EQ(modSystem::StripAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(modSystem::StripQuotes(QStringLiteral("  \"a b\"  ")), QStringLiteral("a b"));
    // Quotes are removed only as a pair. A lone quote is both the first and the last character,
    // yet it still stays.
    EXPECT_EQ(modSystem::StripQuotes(QStringLiteral("\"a b")), QStringLiteral("\"a b"));
    EXPECT_EQ(modSystem::StripQuotes(QStringLiteral("\"")), QStringLiteral("\""));
}

TEST(modCommon, NumbersAndCommandLine)
{
    EXPECT_EQ(modCommon::NonNegative(-5), 0);
    EXPECT_EQ(modCommon::NonNegative(0), 0);
    EXPECT_EQ(modCommon::NonNegative(7), 7);
    struct Case {
        int max;
        QString line;
        QStringList expected;
    };
    const QString e;
    // Entry 0 is always empty and the arguments start at 1. With a maximum of 2, "one two three"
    // gives three entries and drops "three". Quotes do not group words, so "c d" in quotes becomes
    // two arguments. When arguments are found the list ends at the last one, but a blank line
    // gives maximum + 1 empty entries.
    for (const Case& c : {
             Case{2, QStringLiteral("one two three"), {e, QStringLiteral("one"), QStringLiteral("two")}},
             Case{5, QStringLiteral("  a\t\tb  \"c d\" "), {e, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\"c"), QStringLiteral("d\"")}},
             Case{1, QStringLiteral("x"), {e, QStringLiteral("x")}},
             Case{3, QString(), {e, e, e, e}},
             Case{2, QStringLiteral(" \t "), {e, e, e}},
         }) {
        EXPECT_EQ(modCommon::GetCommandLineArgs(c.max, c.line), c.expected) << c.line.toStdString();
    }
    // The program's own arguments (the test runner's).
    const QStringList own = modCommon::GetCommandLineArgs(50);
    EXPECT_TRUE(own.first().isEmpty());
}

TEST(modStringFuncs, CharAtAndSetCharAt)
{
    EXPECT_EQ(modStringFuncs::CharAt(QStringLiteral("abc"), 2), QStringLiteral("b"));
    // Reading past the end gives empty text, while position 0 is an error.
    EXPECT_EQ(modStringFuncs::CharAt(QStringLiteral("abc"), 4), QString());
    EXPECT_EQ(ErrorOf([] { modStringFuncs::CharAt(QStringLiteral("abc"), 0); }), 5);
    QString s;
    // Missing positions are filled with blanks: position 3 in an empty string needs two of them
    // before the Y.
    modStringFuncs::SetCharAt(s, 3, QStringLiteral("Y"));
    EXPECT_EQ(s, QStringLiteral("  Y"));
    s = QStringLiteral("NNNN");
    modStringFuncs::SetCharAt(s, 2, QStringLiteral("Y"));
    EXPECT_EQ(s, QStringLiteral("NYNN"));
    modStringFuncs::SetCharAt(s, 6, QStringLiteral("Z"));
    EXPECT_EQ(s, QStringLiteral("NYNN Z"));
}

TEST(modStringFuncs, SetCharAtWithAnEmptyCharacterPadsAndReplacesNothing)
{
    QString s = QStringLiteral("NYN");
    modStringFuncs::SetCharAt(s, 2, QString());
    EXPECT_EQ(s, QStringLiteral("NYN"));
    // Padding runs up to and including the position itself here, so three characters become five.
    modStringFuncs::SetCharAt(s, 5, QString());
    EXPECT_EQ(s, QStringLiteral("NYN  "));
    // The position is checked even when there is no character to place.
    EXPECT_EQ(ErrorOf([&] { modStringFuncs::SetCharAt(s, 0, QString()); }), 5);
}

TEST(modSystem, BackslashesSeparateFoldersAnywhereInAPath)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("sub/inner")));
    QFile f(tmp.path() + QStringLiteral("/sub/inner/data.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString windowsStyle = QString(tmp.path()).replace(u'/', u'\\');
    EXPECT_TRUE(modSystem::FileExists(windowsStyle + QStringLiteral("\\sub\\inner\\data.txt")));
    // Mixes both separators and puts a trailing backslash inside the quotes, so unquoting,
    // conversion and trimming have to work together.
    EXPECT_TRUE(modSystem::FileExists(QStringLiteral("\"") + tmp.path() + QStringLiteral("\\sub/inner\\data.txt\\\"")));
    EXPECT_TRUE(modSystem::FolderExists(windowsStyle + QStringLiteral("\\sub\\inner")));
    EXPECT_TRUE(modSystem::FolderExists(tmp.path() + QStringLiteral("\\sub\\inner\\")));
    EXPECT_FALSE(modSystem::FolderExists(tmp.path() + QStringLiteral("\\sub\\inner\\data.txt")));

    QString name;
    ASSERT_TRUE(modSystem::GetTempFileName(windowsStyle + QStringLiteral("\\sub"), QStringLiteral("VLD"), 0, name));
    // The returned name uses slashes only, although the folder was given with backslashes.
    EXPECT_FALSE(name.contains(u'\\')) << name.toStdString();
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(tmp.path() + QStringLiteral("/sub")).absoluteFilePath());
}

TEST(modStringFuncs, URLCharsAndUnescape)
{
    for (const char* yes : {"0", "9", "A", "z", "-", "_", "/", ":", "?", "%", "&", "=", "+", "."})
        EXPECT_TRUE(modStringFuncs::IsURLChar(QString::fromLatin1(yes))) << yes;
    for (const QString& no : {QStringLiteral(" "), QStringLiteral("#"), QStringLiteral("@"), QStringLiteral("é"), QString()})
        EXPECT_FALSE(modStringFuncs::IsURLChar(no)) << no.toStdString();

    // A plus sign becomes a blank and %41 is hex for 65, the letter A.
    EXPECT_EQ(modStringFuncs::UnescapeURL(QStringLiteral("a+b%41c")), QStringLiteral("a bAc"));
    EXPECT_EQ(modStringFuncs::UnescapeURL(QStringLiteral("100%25")), QStringLiteral("100%"));
    EXPECT_EQ(modStringFuncs::UnescapeURL(QVariant()), QString());
    // An escaped UTF-8 sequence comes out as its single-byte characters.
    EXPECT_EQ(modStringFuncs::UnescapeURL(QStringLiteral("%C3%A9")), QStringLiteral("Ã©"));
    // Byte 0x80 is read as in Windows-1252, where it is the euro sign; Latin-1 would give a
    // control character.
    EXPECT_EQ(modStringFuncs::UnescapeURL(QStringLiteral("%80")), QStringLiteral("€"));
    // A percent sign needs two hex digits after it. "%+1" is listed because a lenient number
    // parser would take the plus as a sign. Each of these raises error 13.
    for (const QString& bad : {QStringLiteral("100%"), QStringLiteral("%4"), QStringLiteral("%zz"), QStringLiteral("%+1")})
        EXPECT_EQ(ErrorOf([&] { modStringFuncs::UnescapeURL(bad); }), 13) << bad.toStdString();
}
