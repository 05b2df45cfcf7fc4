/*
 * Checks a zip writer (ZipClass, ZipFile) and a zip reader (ZipExtractionClass) byte by byte,
 * against each other, and against the zip, unzip and python3 command line tools, which must be
 * installed. Writer tests add files, call WriteZip and then parse the result at fixed ZIP offsets
 * or hand it to another tool. Reader tests build an archive, often damage chosen bytes, then call
 * OpenZip before Extract and compare what landed on disk with the errors reported. The reader
 * tells its story through signals, which an Events object records, so the tests can check error
 * numbers, messages and their order. Files belong in the fixture's temporary folder, or in a
 * second one where the surroundings of the target must be inspected.
 */
#include "common/ZipClass.h"
#include "common/ZipExtractionClass.h"
#include "common/ZipFile.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using vts::test::Exec;
using vts::test::ProcResult;
using vts::test::ReadFile;
using vts::test::WriteFile;

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Such data hardly
// compresses, which exercises the other side of deflate from TextBytes.
QByteArray RandomBytes(int n, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Repetitive lines with a running number: they compress well, yet no two lines are equal, so a
// misplaced or repeated block shows up in a comparison.
QByteArray TextBytes(int lines)
{
    QByteArray b;
    for (int i = 0; i < lines; ++i)
        b += "line " + QByteArray::number(i) + " of a compressible text file\r\n";
    return b;
}

// ZIP fields are little-endian and often unaligned, hence the Qt helpers instead of a cast.
// Neither function checks bounds: p plus the field width must lie inside d.
uint16_t U16(const QByteArray& d, qsizetype p) { return qFromLittleEndian<uint16_t>(d.constData() + p); }
uint32_t U32(const QByteArray& d, qsizetype p) { return qFromLittleEndian<uint32_t>(d.constData() + p); }

// Everything the reader reports, in order.
struct Events {
    QStringList status;
    QList<QPair<int, QString>> errors;
    QList<int> progress;
    int cancelAfter = -1;   // set the cancel flag at this progress call (1-based)

    // Call this before OpenZip, or the opening messages are missed. The lambdas hold this object's
    // address, so it must stay in place while the reader emits signals.
    void attach(ZipExtractionClass& z)
    {
        QObject::connect(&z, &ZipExtractionClass::Status, [this](const QString& m) { status << m; });
        // The signal carries text first and number second; the pair is stored the other way round,
        // so expected values are written as (number, text).
        QObject::connect(&z, &ZipExtractionClass::ZipError,
                         [this](const QString& m, int n) { errors << qMakePair(n, m); });
        QObject::connect(&z, &ZipExtractionClass::Progress, [this](int p, bool& cancel) {
            progress << p;
            // The value is appended first, so the list size is the 1-based number of this call.
            // With the default of -1 the comparison never holds and nothing is cancelled.
            if (cancelAfter == progress.size())
                cancel = true;
        });
    }
    // Drops the texts and keeps order and duplicates, so a test can check how many entries failed
    // and with which numbers.
    QList<int> numbers() const
    {
        QList<int> n;
        for (const auto& e : errors)
            n << e.first;
        return n;
    }
};

// Writes an archive of the given files with Python's zipfile (raw names, any method).
void PythonZip(const QString& zipPath, const QString& script)
{
    // The script runs between opening and closing the archive and reaches it as z. It is pasted in
    // at top level, so its own lines must start without indentation.
    const QString code = QStringLiteral("import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n") + script
        + QStringLiteral("\nz.close()\n");
    const ProcResult r = Exec(QStringLiteral("python3"), {QStringLiteral("-c"), code, zipPath});
    // ASSERT_EQ needs a function returning void. A failure ends this helper only, not the test
    // that called it.
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder that
// QTemporaryDir removes at the end.
class ZipTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString path(const QString& rel) const { return tmp.path() + u'/' + rel; }
};

} // namespace

// Walks the archive from byte 0 with one cursor, p. Each record's length fields give the start of
// the next, so a wrong length makes the following signature check fail.
TEST_F(ZipTest, LayoutOfTwoEntries)
{
    const QByteArray a = TextBytes(200), b = RandomBytes(3000, 7);
    WriteFile(path("src/a.txt"), a);
    WriteFile(path("src/b.bin"), b);
    ZipClass zip;
    ASSERT_TRUE(zip.AddFile(path("src/a.txt"), QStringLiteral("first")));
    ASSERT_TRUE(zip.AddFile(path("src/b.bin")));
    // A missing source is refused by return value and adds no entry, so the count below stays at
    // 2.
    EXPECT_FALSE(zip.AddFile(path("src/none.txt")));
    EXPECT_EQ(zip.FileCount(), 2);
    ASSERT_TRUE(zip.WriteZip(path("out.zip"), false));

    const QByteArray d = ReadFile(path("out.zip"));
    // local a, local b, central a, central b, end record
    qsizetype p = 0;
    QList<uint32_t> localOffsets;
    for (const QByteArray& content : {a, b}) {
        // Fatal on a mismatch, because the offsets read after it would mean nothing.
        ASSERT_EQ(U32(d, p), 0x04034B50u);
        localOffsets << uint32_t(p);
        EXPECT_EQ(U16(d, p + 4), 20);
        EXPECT_EQ(U16(d, p + 6), 2);
        EXPECT_EQ(U16(d, p + 8), 8);
        // The CRC covers the content before compression, so it is computed from the source bytes
        // and not from the archive.
        EXPECT_EQ(U32(d, p + 14), uint32_t(crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size()))));
        const uint32_t csize = U32(d, p + 18);
        EXPECT_EQ(U32(d, p + 22), uint32_t(content.size()));
        const uint16_t nlen = U16(d, p + 26);
        EXPECT_EQ(U16(d, p + 28), 0);
        // The data is zlib's compress output without its header and check value.
        uLongf zlen = compressBound(uLong(content.size()));
        QByteArray z(qsizetype(zlen), '\0');
        ASSERT_EQ(compress(reinterpret_cast<Bytef*>(z.data()), &zlen, reinterpret_cast<const Bytef*>(content.constData()),
                           uLong(content.size())), Z_OK);
        // The zlib wrapper is 2 bytes in front and a 4-byte Adler-32 behind, hence start 2 and
        // length zlen - 6. Equality also ties the writer to the output of compress() at its
        // default level; another level or strategy would fail here.
        EXPECT_EQ(d.mid(p + 30 + nlen, csize), z.mid(2, qsizetype(zlen) - 6));
        // 30 is the fixed part of a local header. The extra field is not added because its length
        // was just checked to be 0.
        p += 30 + nlen + csize;
    }
    const qsizetype cdStart = p;
    const QStringList names{QStringLiteral("a.txt"), QStringLiteral("b.bin")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(U32(d, p), 0x02014B50u);
        EXPECT_EQ(U16(d, p + 4), 20);
        EXPECT_EQ(U16(d, p + 8), 2);
        EXPECT_EQ(U16(d, p + 36), 32);
        EXPECT_EQ(U32(d, p + 38), 0u);
        // The directory must point at the place where each local header was really found, not
        // merely at a plausible one.
        EXPECT_EQ(U32(d, p + 42), localOffsets[i]);
        const uint16_t nlen = U16(d, p + 28), clen = U16(d, p + 32);
        EXPECT_EQ(QString::fromLatin1(d.mid(p + 46, nlen)), names[i]);
        EXPECT_EQ(d.mid(p + 46 + nlen, clen), i == 0 ? QByteArray("first") : QByteArray());
        // 46 is the fixed part of a central header. An extra field is not counted, so if the
        // writer began to add one, the next signature check would fail.
        p += 46 + nlen + clen;
    }
    EXPECT_EQ(localOffsets[0], 0u);
    ASSERT_EQ(U32(d, p), 0x06054B50u);
    EXPECT_EQ(U16(d, p + 8), 2);
    EXPECT_EQ(U16(d, p + 10), 2);
    // Here p stands at the end record, so p - cdStart is the size of the whole central directory.
    EXPECT_EQ(U32(d, p + 12), uint32_t(p - cdStart));
    EXPECT_EQ(U32(d, p + 16), uint32_t(cdStart));
    // Without an archive comment the end record is 22 bytes, and nothing may follow it.
    EXPECT_EQ(p + 22, d.size());
}

TEST_F(ZipTest, DosTimeAndDate)
{
    uint16_t t = 0, dd = 0;
    ZipFile::ToDosDateTime(QDateTime(QDate(2010, 3, 7), QTime(14, 35, 47)), t, dd);
    // Time packs as hour << 11 | minute << 5 | seconds / 2: 14 gives 28672, 35 gives 1120, and 47
    // / 2 gives 23, together 29815 or 0x7477. The odd second is lost.
    EXPECT_EQ(t, 0x7477);
    // Date packs as (year - 1980) << 9 | month << 5 | day: 30 gives 15360, 3 gives 96, plus 7,
    // together 15463 or 0x3C67.
    EXPECT_EQ(dd, 0x3C67);
    // Taken from the file's modification time in local time.
    WriteFile(path("f.txt"), "x");
    QFile f(path("f.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // QFile can set a file time only while the file is open. It is done after the contents are
    // written, since a later write would move the time again.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2010, 3, 7), QTime(14, 35, 47)), QFileDevice::FileModificationTime));
    f.close();
    ZipFile zf;
    zf.ReadFromFile(path("f.txt"));
    EXPECT_EQ(zf.header().dosTime, 0x7477);
    EXPECT_EQ(zf.header().dosDate, 0x3C67);
    // Before 1980 the format has no date: the earliest one stands in.
    ZipFile::ToDosDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0)), t, dd);
    EXPECT_EQ(dd, (0 << 9) | (1 << 5) | 1);
}

TEST_F(ZipTest, EmptyArchiveAndComment)
{
    ZipClass zip;
    ASSERT_TRUE(zip.WriteZip(path("empty.zip"), false));
    // With no entries only the 22-byte end record remains.
    EXPECT_EQ(QFileInfo(path("empty.zip")).size(), 22);
    ZipClass withComment;
    withComment.Comment(QStringLiteral("hello"));
    ASSERT_TRUE(withComment.WriteZip(path("c.zip"), false));
    const QByteArray d = ReadFile(path("c.zip"));
    // 22 bytes of end record plus 5 of comment. The comment's length sits at offset 20 of the
    // record and its text starts at 22.
    ASSERT_EQ(d.size(), 27);
    EXPECT_EQ(U16(d, 20), 5);
    EXPECT_EQ(d.mid(22), QByteArray("hello"));
    const ProcResult r = Exec(QStringLiteral("python3"), {QStringLiteral("-c"),
                       QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); print(len(z.namelist()), z.comment.decode())"),
                       path("c.zip")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("0 hello"));
}

TEST_F(ZipTest, OverwriteRule)
{
    WriteFile(path("a.txt"), "new contents");
    WriteFile(path("out.zip"), "old file");
    ZipClass zip;
    ASSERT_TRUE(zip.AddFile(path("a.txt")));
    // The refusal must leave the existing file untouched, and the same ZipClass must still be able
    // to write afterwards, as the second call shows.
    EXPECT_FALSE(zip.WriteZip(path("out.zip"), false));
    EXPECT_EQ(ReadFile(path("out.zip")), QByteArray("old file"));
    EXPECT_TRUE(zip.WriteZip(path("out.zip"), true));
    EXPECT_EQ(ReadFile(path("out.zip")).left(4), QByteArray("PK\x03\x04"));
    // Only the archive and its source are left: the temporary file was renamed into place.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A folder that does not exist fails with the file error.
    EXPECT_THROW(zip.WriteZip(path("no/such/folder/x.zip"), true), vb::VLError);
}

// Hidden files and subfolders are left out without an error, and a missing folder counts as
// success with no entries.
TEST_F(ZipTest, AddDirectoryTakesTopLevelFilesOnly)
{
    WriteFile(path("d/one.txt"), "1");
    WriteFile(path("d/two.txt"), "22");
    WriteFile(path("d/.hidden"), "h");
    WriteFile(path("d/sub/three.txt"), "333");
    ZipClass zip;
    EXPECT_TRUE(zip.AddDirectory(path("d")));
    QStringList names;
    for (int i = 0; i < zip.FileCount(); ++i)
        names << zip.file(i).name();
    // Sorted so that the test does not depend on the order in which the folder was listed.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
    ZipClass none;
    EXPECT_TRUE(none.AddDirectory(path("missing")));
    EXPECT_EQ(none.FileCount(), 0);
}

// What we write, Info-ZIP and Python read: every entry, every CRC, every byte.
TEST_F(ZipTest, ReadByInfoZipAndPython)
{
    // Sizes are chosen for their edges: 70000 random bytes exceed the 65535 a stored deflate block
    // can hold, the empty and one-byte files are the smallest inputs, and the zeros compress
    // extremely well.
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("text.txt"), TextBytes(5000)},
        {QStringLiteral("random.bin"), RandomBytes(70000, 3)},
        {QStringLiteral("one.txt"), QByteArray("x")},
        {QStringLiteral("empty.txt"), QByteArray()},
        {QStringLiteral("zeros.bin"), QByteArray(200000, '\0')},
    };
    ZipClass zip;
    for (const auto& f : files) {
        WriteFile(path("src/" + f.first), f.second);
        ASSERT_TRUE(zip.AddFile(path("src/" + f.first)));
    }
    ASSERT_TRUE(zip.WriteZip(path("out.zip"), false));

    // unzip -t inflates each entry and compares its CRC without writing files. Both exit code and
    // message are checked.
    const ProcResult t = Exec(QStringLiteral("unzip"), {QStringLiteral("-t"), path("out.zip")});
    EXPECT_EQ(t.code, 0) << t.out.toStdString();
    EXPECT_TRUE(t.out.contains(QStringLiteral("No errors detected"))) << t.out.toStdString();

    const ProcResult x = Exec(QStringLiteral("unzip"), {QStringLiteral("-q"), path("out.zip"), QStringLiteral("-d"), path("unz")});
    ASSERT_EQ(x.code, 0) << x.out.toStdString();
    for (const auto& f : files)
        EXPECT_EQ(ReadFile(path("unz/" + f.first)), f.second) << f.first.toStdString();

    const ProcResult py = Exec(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
        "import zipfile, sys, hashlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist(): print(i.filename, i.file_size, hashlib.sha1(z.read(i)).hexdigest())\n"), path("out.zip")});
    ASSERT_EQ(py.code, 0) << py.out.toStdString();
    QStringList expected;
    for (const auto& f : files)
        expected << f.first + u' ' + QString::number(f.second.size()) + u' '
                + QString::fromLatin1(QCryptographicHash::hash(f.second, QCryptographicHash::Sha1).toHex());
    // The lists are compared in order, so this also demands that entries appear in the directory
    // in the order they were added.
    EXPECT_EQ(py.out.trimmed().split(u'\n'), expected);
}

// Archives of Info-ZIP's zip: stored and deflated entries, folders, an empty file.
TEST_F(ZipTest, ReadsInfoZipArchives)
{
    const QByteArray big = TextBytes(3000), bin = RandomBytes(5000, 11);
    WriteFile(path("tree/top.txt"), big);
    WriteFile(path("tree/sub/deep/bin.dat"), bin);
    WriteFile(path("tree/sub/empty.txt"), QByteArray());
    QDir().mkpath(path("tree/emptydir"));
    struct Case {
        QStringList opts;
        QString name;
    };
    // The -0 option makes zip store without compressing. The name keeps the archives and output
    // folders of both rounds apart within one temporary folder.
    for (const Case& c : {Case{{QStringLiteral("-r")}, QStringLiteral("deflated")},
                          Case{{QStringLiteral("-r"), QStringLiteral("-0")}, QStringLiteral("stored")}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QString zp = path(c.name + ".zip");
        // zip runs inside the tree with "." as its source, so entry names are relative to the tree
        // and do not contain the temporary folder's path.
        ProcResult r = Exec(QStringLiteral("zip"), QStringList{QStringLiteral("-q")} + c.opts + QStringList{zp, QStringLiteral(".")},
                     path("tree"));
        ASSERT_EQ(r.code, 0) << r.out.toStdString();

        ZipExtractionClass z;
        Events ev;
        ev.attach(z);
        ASSERT_TRUE(z.OpenZip(zp));
        // The second argument keeps the folders of the entry names, the third allows existing
        // files to be replaced.
        ASSERT_TRUE(z.Extract(path(c.name), true, false));
        // Closed before the checks because the last status expected below is the one sent on
        // closing; the completion message then stands second from the end.
        z.CloseZip();
        EXPECT_TRUE(ev.errors.isEmpty());
        EXPECT_EQ(ReadFile(path(c.name + "/top.txt")), big);
        EXPECT_EQ(ReadFile(path(c.name + "/sub/deep/bin.dat")), bin);
        // The empty file comes back empty; a folder entry makes nothing of its own.
        EXPECT_TRUE(QFileInfo(path(c.name + "/sub/empty.txt")).isFile());
        EXPECT_EQ(QFileInfo(path(c.name + "/sub/empty.txt")).size(), 0);
        EXPECT_FALSE(QFileInfo::exists(path(c.name + "/emptydir")));
        EXPECT_EQ(ev.status.first(), QStringLiteral("Opening Zip"));
        EXPECT_TRUE(ev.status.contains(QStringLiteral("Zip Opened")));
        EXPECT_TRUE(ev.status.contains(QStringLiteral("Extracting Files")));
        EXPECT_TRUE(ev.status.contains(QStringLiteral("Extracting .../sub/deep/bin.dat")));
        EXPECT_EQ(ev.status.at(ev.status.size() - 2), QStringLiteral("Extraction Complete"));
        EXPECT_EQ(ev.status.last(), QStringLiteral("Zip Closed"));
        EXPECT_EQ(ev.progress.last(), 100);

        // Without the paths, every file lands in the folder under its bare name.
        ZipExtractionClass flat;
        // No Events object is attached here: the reader must also work with nobody listening.
        ASSERT_TRUE(flat.OpenZip(zp));
        ASSERT_TRUE(flat.Extract(path(c.name + "-flat"), false, false));
        EXPECT_EQ(ReadFile(path(c.name + "-flat/bin.dat")), bin);
        EXPECT_EQ(ReadFile(path(c.name + "-flat/top.txt")), big);
        EXPECT_FALSE(QFileInfo::exists(path(c.name + "-flat/sub")));
    }
    // Streamed output defers sizes and CRC to a data descriptor after the data.
    const QByteArray streamed = [&] {
        // The archive itself arrives on standard output, so QProcess is used directly to keep the
        // raw bytes; the result of Exec holds its output as text.
        QProcess p;
        p.setWorkingDirectory(path("tree"));
        p.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-"), QStringLiteral("top.txt")});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    }();
    ASSERT_FALSE(streamed.isEmpty());
    // Bit 3 of the flags at offset 6 announces a data descriptor. Without it the rest would test
    // an ordinary archive and prove nothing about streaming.
    ASSERT_TRUE(U16(streamed, 6) & 0x0008) << "zip wrote no data descriptor";
    WriteFile(path("streamed.zip"), streamed);
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("streamed.zip")));
    EXPECT_TRUE(z.Extract(path("streamed"), true, false));
    EXPECT_TRUE(ev.errors.isEmpty());
    EXPECT_EQ(ReadFile(path("streamed/top.txt")), big);
}

// One entry that cannot be written must not stop the others: b.txt is extracted in each round,
// whatever happens to a.txt.
TEST_F(ZipTest, RoundTripAndOverwrite)
{
    WriteFile(path("src/a.txt"), "alpha");
    WriteFile(path("src/b.txt"), TextBytes(50));
    ZipClass zip;
    zip.AddDirectory(path("src"));
    ASSERT_TRUE(zip.WriteZip(path("x.zip"), false));

    WriteFile(path("dst/a.txt"), "old");
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("x.zip")));
    EXPECT_FALSE(z.Extract(path("dst"), true, false));   // one entry was not extracted
    EXPECT_EQ(ev.numbers(), QList<int>{11});
    EXPECT_EQ(ev.errors.first().second, QStringLiteral("The file ") + path("dst/a.txt") + QStringLiteral(" already exists"));
    EXPECT_EQ(ReadFile(path("dst/a.txt")), QByteArray("old"));
    EXPECT_EQ(ReadFile(path("dst/b.txt")), TextBytes(50));
    // The recorder keeps adding to its lists, so old errors are removed before the next Extract.
    // The archive stays open and is extracted again without reopening.
    ev.errors.clear();
    EXPECT_TRUE(z.Extract(path("dst"), true, true));
    EXPECT_TRUE(ev.errors.isEmpty());
    EXPECT_EQ(ReadFile(path("dst/a.txt")), QByteArray("alpha"));
    // A folder where the file should go cannot be removed.
    QDir().mkpath(path("dst2/a.txt"));
    EXPECT_FALSE(z.Extract(path("dst2"), true, true));
    EXPECT_EQ(ev.numbers(), QList<int>{12});
    EXPECT_EQ(ReadFile(path("dst2/b.txt")), TextBytes(50));
}

// After two failed opens no archive is open, so Extract reports error 3 and does not even create
// its target folder.
TEST_F(ZipTest, OpenAndExtractFailures)
{
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    EXPECT_FALSE(z.OpenZip(path("none.zip")));
    EXPECT_EQ(ev.errors.last(), qMakePair(10, QStringLiteral("The file ") + path("none.zip") + QStringLiteral(" doesn't exist")));
    WriteFile(path("text.zip"), TextBytes(20));
    EXPECT_FALSE(z.OpenZip(path("text.zip")));
    EXPECT_EQ(ev.errors.last(), qMakePair(2, QStringLiteral("The file ") + path("text.zip") + QStringLiteral(" is not a Zip file")));
    EXPECT_FALSE(z.Extract(path("out"), true, true));
    EXPECT_EQ(ev.errors.last(), qMakePair(3, QStringLiteral("There is no Zip File Open")));
    EXPECT_FALSE(QFileInfo::exists(path("out")));
    // The target folder is made one level deep only.
    ZipClass w;
    WriteFile(path("a.txt"), "a");
    w.AddFile(path("a.txt"));
    w.WriteZip(path("a.zip"), false);
    ASSERT_TRUE(z.OpenZip(path("a.zip")));
    // Neither x nor x/y exists yet, so z has no parent and error 13 is reported. The next call
    // asks for x alone, whose parent exists, and succeeds.
    EXPECT_FALSE(z.Extract(path("x/y/z"), true, true));
    EXPECT_EQ(ev.errors.last().first, 13);
    EXPECT_TRUE(z.Extract(path("x"), true, true));
    EXPECT_EQ(ReadFile(path("x/a.txt")), QByteArray("a"));
}

TEST_F(ZipTest, DamagedDataAndUnsupportedMethod)
{
    const QByteArray content = TextBytes(400);
    WriteFile(path("src/a.txt"), content);
    WriteFile(path("src/b.txt"), "bbbbbbbbbbbbbbbbbbbb");
    ZipClass zip;
    zip.AddFile(path("src/a.txt"));
    zip.AddFile(path("src/b.txt"));
    ASSERT_TRUE(zip.WriteZip(path("ok.zip"), false));
    QByteArray d = ReadFile(path("ok.zip"));
    // The writer adds no extra field, so data begins after the 30-byte header and the name: 30 + 5
    // for a.txt is 35, and the byte changed below is at 75. XOR with a non-zero value is certain
    // to change it.
    const qsizetype dataPos = 30 + U16(d, 26);
    d[dataPos + 40] = char(d[dataPos + 40] ^ 0x55);
    WriteFile(path("bad.zip"), d);
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("bad.zip")));
    EXPECT_FALSE(z.Extract(path("out"), true, true));
    EXPECT_EQ(ev.numbers(), QList<int>{5});
    EXPECT_EQ(ev.errors.first().second, QStringLiteral("Data checksum error in ") + path("out/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(path("out/a.txt")));
    // Hidden files are listed too, so a partial or temporary file left behind for the damaged
    // entry would show up.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.txt")});

    // Method 12 (bzip2) in the central header of the first entry.
    QByteArray m = ReadFile(path("ok.zip"));
    // With no archive comment the end record is the last 22 bytes, and the directory's offset is
    // at 16 within it.
    const qsizetype cd = U32(m, m.size() - 22 + 16);
    // The local header still says deflate, so error 4 shows that the reader decides by the central
    // header.
    qToLittleEndian<uint16_t>(12, m.data() + cd + 10);
    WriteFile(path("method.zip"), m);
    ev.errors.clear();
    // The reader still holds the previous archive; opening another must replace it without a call
    // to CloseZip.
    ASSERT_TRUE(z.OpenZip(path("method.zip")));
    EXPECT_FALSE(z.Extract(path("out2"), true, true));
    EXPECT_EQ(ev.errors, (QList<QPair<int, QString>>{{4, QStringLiteral("The compression Method for a.txt is unsupported")}}));
    EXPECT_EQ(ReadFile(path("out2/b.txt")), QByteArray("bbbbbbbbbbbbbbbbbbbb"));
}

// Stored entries are written as they stand when their CRC holds, and refused when not.
TEST_F(ZipTest, StoredEntriesAreCheckedLikeDeflatedOnes)
{
    PythonZip(path("s.zip"), QStringLiteral("z.writestr('s.txt', b'stored bytes', zipfile.ZIP_STORED)"));
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("s.zip")));
    EXPECT_TRUE(z.Extract(path("good"), true, true));
    EXPECT_TRUE(ev.errors.isEmpty());
    EXPECT_EQ(ReadFile(path("good/s.txt")), QByteArray("stored bytes"));

    QByteArray d = ReadFile(path("s.zip"));
    // Stored data appears unchanged in the archive, so it can be found by searching for the text
    // itself.
    const qsizetype at = d.indexOf("stored bytes");
    ASSERT_GT(at, 0);
    // One letter changes case and the length stays the same, so only the CRC can reveal it.
    d[at] = 'S';
    WriteFile(path("s2.zip"), d);
    ASSERT_TRUE(z.OpenZip(path("s2.zip")));
    EXPECT_FALSE(z.Extract(path("out"), true, true));
    EXPECT_EQ(ev.errors, (QList<QPair<int, QString>>{{5, QStringLiteral("Data checksum error in ") + path("out/s.txt")}}));
    EXPECT_FALSE(QFileInfo::exists(path("out/s.txt")));
}

// A central entry whose local header is not where it points is reported, not skipped.
TEST_F(ZipTest, DamagedLocalHeaderIsRefused)
{
    PythonZip(path("l.zip"), QStringLiteral("z.writestr('a.txt', b'aaaa')\nz.writestr('b.txt', b'bbbb')"));
    QByteArray d = ReadFile(path("l.zip"));
    ASSERT_EQ(d.left(4), QByteArray("PK\x03\x04"));
    d[2] = 'X';   // the first entry's local signature
    WriteFile(path("l2.zip"), d);
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    // Opening succeeds because the central directory is intact. The bad signature is met only when
    // a.txt is extracted, and b.txt is still reached through its own offset.
    ASSERT_TRUE(z.OpenZip(path("l2.zip")));
    EXPECT_FALSE(z.Extract(path("out"), true, true));
    EXPECT_EQ(ev.errors, (QList<QPair<int, QString>>{{7, QStringLiteral("The entry a.txt is damaged")}}));
    EXPECT_FALSE(QFileInfo::exists(path("out/a.txt")));
    EXPECT_EQ(ReadFile(path("out/b.txt")), QByteArray("bbbb"));
}

TEST_F(ZipTest, CancelStopsExtraction)
{
    for (const char* n : {"1.txt", "2.txt", "3.txt"})
        WriteFile(path(QStringLiteral("src/") + QLatin1String(n)), n);
    ZipClass zip;
    for (const char* n : {"1.txt", "2.txt", "3.txt"})
        zip.AddFile(path(QStringLiteral("src/") + QLatin1String(n)));
    zip.WriteZip(path("c.zip"), false);
    ZipExtractionClass z;
    Events ev;
    ev.cancelAfter = 1;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("c.zip")));
    EXPECT_FALSE(z.Extract(path("out"), true, true));
    // One of three files done is 100 / 3, rounded down to 33. Progress comes after a file is
    // finished, so 1.txt exists and the cancel takes effect before 2.txt.
    EXPECT_EQ(ev.progress, QList<int>{33});
    EXPECT_FALSE(ev.status.contains(QStringLiteral("Extraction Complete")));
    EXPECT_TRUE(QFileInfo::exists(path("out/1.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("out/2.txt")));
}

// Names that would land outside the target folder are refused, with or without paths.
TEST_F(ZipTest, ZipSlipEntriesAreRefused)
{
    // Backslashes pass through two string literals: four here are two in Python and one in the
    // name. The loop writes ten names that must be refused, then one good entry.
    PythonZip(path("slip.zip"), QStringLiteral(
        "for n in ['../up.txt', '../../up2.txt', 'a/../../b.txt', '/abs.txt', '\\\\back.txt', 'C:/drive.txt',\n"
        "          'c:drive2.txt', '..\\\\win.txt', 'ok/../..', '..']:\n"
        "    z.writestr(zipfile.ZipInfo(n), b'evil')\n"
        "z.writestr('good/fine.txt', b'fine')\n"));
    for (bool preserve : {true, false}) {
        SCOPED_TRACE(preserve);
        // A separate outer folder holds nothing but the target, so anything that escapes by one
        // level shows in its listing.
        QTemporaryDir outer;
        const QString target = outer.path() + QStringLiteral("/target");
        ZipExtractionClass z;
        Events ev;
        ev.attach(z);
        ASSERT_TRUE(z.OpenZip(path("slip.zip")));
        EXPECT_FALSE(z.Extract(target, preserve, true));
        // Parentheses make a list of ten eights; braces would make a list of 10 and 8. The count
        // is the same without paths, so names are refused even when their bare file name would fit
        // in the target.
        EXPECT_EQ(ev.numbers(), QList<int>(10, 8));
        EXPECT_EQ(ReadFile(target + (preserve ? "/good/fine.txt" : "/fine.txt")), QByteArray("fine"));
        // Nothing but the target folder appeared next to it, nothing at the root.
        EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("target")});
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));
        QStringList inside;
        QDir td(target);
        for (const QFileInfo& fi : td.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            inside << fi.fileName();
        // No folder named a or ok may remain either: a refused entry must not leave the first part
        // of its path behind.
        EXPECT_EQ(inside, QStringList{preserve ? QStringLiteral("good") : QStringLiteral("fine.txt")});
    }
    // A folder of the path that is a link to elsewhere is not followed.
    QTemporaryDir outer;
    QDir().mkpath(outer.path() + QStringLiteral("/target"));
    QDir().mkpath(outer.path() + QStringLiteral("/elsewhere"));
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/elsewhere"), outer.path() + QStringLiteral("/target/good")));
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("slip.zip")));
    EXPECT_FALSE(z.Extract(outer.path() + QStringLiteral("/target"), true, true));
    EXPECT_FALSE(QFileInfo::exists(outer.path() + QStringLiteral("/elsewhere/fine.txt")));
    // The ten bad names plus good/fine.txt, which now leads through the link, make eleven.
    EXPECT_TRUE(ev.numbers().count(8) == 11);
}

// An entry through a link inside the target makes no folder outside it: the
// whole path is checked before anything of it is created.
TEST_F(ZipTest, LinkInsideTheTargetMakesNothingOutside)
{
    PythonZip(path("deep.zip"), QStringLiteral(
        "z.writestr('lnk/new1/new2/x.txt', b'evil')\n"
        "z.writestr('lnk/y.txt', b'evil')\n"
        "z.writestr('real2/w.txt', b'evil')\n"
        "z.writestr('real/z.txt', b'fine')\n"));
    QTemporaryDir outer;
    const QString target = outer.path() + QStringLiteral("/target");
    const QString elsewhere = outer.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(target);
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, target + QStringLiteral("/lnk")));
    // A dangling link is no way out either.
    ASSERT_TRUE(QFile::link(outer.path() + QStringLiteral("/gone"), target + QStringLiteral("/real2")));
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("deep.zip")));
    EXPECT_FALSE(z.Extract(target, true, true));
    // Two entries pass through lnk and one through real2; real/z.txt is the only one extracted.
    EXPECT_EQ(ev.numbers(), (QList<int>{8, 8, 8}));
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(QFileInfo::exists(outer.path() + QStringLiteral("/gone")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/real/z.txt")), QByteArray("fine"));
}

TEST_F(ZipTest, UnicodeNamesFromPython)
{
    // The doubled backslashes leave the escapes for Python to decode. It stores names outside
    // ASCII as UTF-8 and sets the flag that says so, which the reader must respect.
    PythonZip(path("u.zip"), QStringLiteral("z.writestr('caf\\u00e9/\\u00fcber.txt', b'umlaut')"));
    ZipExtractionClass z;
    ASSERT_TRUE(z.OpenZip(path("u.zip")));
    EXPECT_TRUE(z.Extract(path("out"), true, true));
    EXPECT_EQ(ReadFile(path(QStringLiteral("out/café/über.txt"))), QByteArray("umlaut"));
}

// Damaged archives: every cut and many flipped bytes, with no crash and no file outside the folder.
TEST_F(ZipTest, DamagedArchivesNeverCrash)
{
    WriteFile(path("src/a.txt"), TextBytes(100));
    WriteFile(path("src/b.bin"), RandomBytes(500, 5));
    ZipClass zip;
    zip.AddDirectory(path("src"));
    // This one-byte comment makes the end record 23 bytes long, which the offsets counted from the
    // end further down rely on.
    zip.Comment(QStringLiteral("c"));
    zip.WriteZip(path("good.zip"), false);
    const QByteArray good = ReadFile(path("good.zip"));

    QRandomGenerator g(42);
    int opened = 0;
    // The first good.size() rounds cut the file to each length from 0 to one byte short of whole;
    // the other 1500 overwrite random bytes.
    const int rounds = int(good.size()) + 1500;
    for (int round = 0; round < rounds; ++round) {
        QByteArray d = good;
        if (round < good.size()) {
            d.truncate(round);
        } else {
            // bounded(4) yields 0 to 3, so one to four bytes are overwritten. A byte may happen to
            // receive its old value.
            const int flips = 1 + int(g.bounded(4));
            for (int k = 0; k < flips; ++k)
                d[int(g.bounded(quint32(d.size())))] = char(g.bounded(256));
        }
        WriteFile(path("d.zip"), d);
        ZipExtractionClass z;
        if (z.OpenZip(path("d.zip"))) {
            ++opened;
            // The result is ignored since either outcome is acceptable for random damage. Even
            // rounds keep paths and odd ones drop them, and overwriting is on because all rounds
            // share one folder.
            z.Extract(path("out"), round % 2 == 0, true);
        }
    }
    // Guards the test itself: if nearly every archive failed to open, the extraction code would
    // hardly have been reached.
    EXPECT_GT(opened, 100);
    // Central directory past the end of the file.
    QByteArray d = good;
    // 23 is the end record with its comment, 16 the place of the directory offset in it. Opening
    // still succeeds; Extract finds the offset useless, reports error 6 and still sends its
    // completion message.
    qToLittleEndian<uint32_t>(0x7FFFFFF0u, d.data() + d.size() - 23 + 16);
    WriteFile(path("far.zip"), d);
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(path("far.zip")));
    EXPECT_FALSE(z.Extract(path("far"), true, true));
    EXPECT_EQ(ev.numbers(), QList<int>{6});
    EXPECT_EQ(ev.status.last(), QStringLiteral("Extraction Complete"));
    // A local header offset past the end is reported for that entry only.
    d = good;
    const qsizetype cd = U32(d, d.size() - 23 + 16);
    // Offset 42 of a central header holds the position of the local header, here for the first
    // entry in the directory.
    qToLittleEndian<uint32_t>(0x7FFFFFF0u, d.data() + cd + 42);
    WriteFile(path("loc.zip"), d);
    ev.errors.clear();
    ASSERT_TRUE(z.OpenZip(path("loc.zip")));
    EXPECT_FALSE(z.Extract(path("loc"), true, true));
    EXPECT_EQ(ev.numbers(), QList<int>{7});
    // Only the number of files is checked, because the order in which AddDirectory added the two
    // is not fixed here.
    EXPECT_EQ(QDir(path("loc")).entryList(QDir::Files).size(), 1);
}

// Headers that announce more than a gigabyte in all: what lies past the limit is not
// extracted, whatever the data would inflate to.
TEST_F(ZipTest, AnnouncedSizesAreCappedInAll)
{
    const QString zp = path("huge.zip");
    PythonZip(zp, QStringLiteral("z.writestr('a.bin', b'x' * 10, zipfile.ZIP_DEFLATED)\nz.writestr('b.bin', b'y' * 10, zipfile.ZIP_DEFLATED)"));
    QFile f(zp);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    int patched = 0;
    // Offset 24 of a central header is the uncompressed size. Only these copies are changed, the
    // local headers keep the true 10, and the search resumes past the signature just found.
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        qToLittleEndian<uint32_t>(0x30000000u, bytes.data() + at + 24);   // 768 MiB announced
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    // readAll left the position at the end. The patched bytes have the same length, so writing
    // from 0 replaces the file exactly.
    f.seek(0);
    f.write(bytes);
    f.close();
    ZipExtractionClass z;
    Events ev;
    ev.attach(z);
    ASSERT_TRUE(z.OpenZip(zp));
    z.Extract(path("out"), true, true);
    z.CloseZip();
    bool capped = false;
    for (const auto& e : ev.errors)
        capped |= e.second.contains(QStringLiteral("more than can be extracted")) && e.second.contains(QStringLiteral("b.bin"));
    EXPECT_TRUE(capped);
    EXPECT_FALSE(QFileInfo::exists(path("out/b.bin")));
    EXPECT_FALSE(QFileInfo::exists(path("out/a.bin")));   // inflates to less than it announced
}
