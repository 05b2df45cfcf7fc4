// The media cache on every engine, with the blob tables (as the schema makes them)
// and without them (files of the data folder): blobs to files and back, the
// freshness rule, replaced content, deletes and hostile stored file names.
#include "common/VLDatabase.h"
#include "common/modCache.h"
#include "common/modTmp.h"
#include "platform/VB.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::db::Recordset;
using vts::test::errorNumber;

// The marker text keeps a file that cannot be opened apart from one that is there but empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERT leaves only this helper: the test is marked as failed, but its caller goes on. The
// content is on disk at return, because the file closes as it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// All 256 byte values, among them zero, quotes and line ends, so a detour through text or a cut at
// the first zero byte shows up.
QByteArray everyByte()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

// Where the content lives: in the tables mediabin and logobin, or as files under the data folder.
enum class Mode { Blobs, Files };

// Fixture for one database engine per run. The program folder's tmp subfolder is the cache, the
// data folder holds media kept as files, and src holds the files to be stored. A test must call
// open() before anything else, since SetUp prepares the parameters and the session but opens no
// database.
class MediaCache : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call, so it is
        // checked here before the parameters are filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        // The session starts a minute in the past, so files written during the test count as
        // written after it, even where file times are coarse.
        session = modCache::CacheSession{data.path(), prog.path(), vb::Now().addSecs(-60)};
    }
    void TearDown() override
    {
        // The database object goes first, while the database under it still exists.
        vldb.reset();
        SuiteDbTest::TearDown();
    }
    // Without the blob tables the cache works on the data folder's files.
    void open(Mode m)
    {
        // Tests call this again for the second mode. The old object is closed before its tables
        // are dropped or created, and the new one is opened after that, so it meets the final
        // tables.
        vldb.reset();
        const bool folder = db.engine == vts::test::DbEngine::SQLite;
        if (m == Mode::Files) {
            adminExec(QStringLiteral("drop table if exists mediabin"));
            adminExec(QStringLiteral("drop table if exists logobin"));
        }
        // A data folder keeps media as files; a main file of its own with the blob tables
        // is how blob mode looks there.
        if (m == Mode::Blobs && folder) {
            // Only this engine has its blob tables made here; on the others they come with the
            // schema.
            createTable(QStringLiteral("mediabin"), QStringLiteral("id int, size int, pic blob"));
            createTable(QStringLiteral("logobin"), QStringLiteral("pic blob, size int"));
        }
        vldb = std::make_unique<VLDatabase>(&params);
        // Stops at once if the tables do not match the mode, because the paths expected later
        // differ between the two modes.
        ASSERT_EQ(modCache::HasMediaBlobs(*vldb), m == Mode::Blobs);
        ASSERT_EQ(modCache::HasLogoBlob(*vldb), m == Mode::Blobs);
        mode = m;
    }
    // Puts a file into the source folder and returns its full path.
    QString source(const QString& name, const QByteArray& bytes)
    {
        writeFile(src.filePath(name), bytes);
        return src.filePath(name);
    }
    QString store(int id, const QString& name, const QByteArray& bytes, int type)
    {
        source(name, bytes);
        // mediaFile ends its prefix with a slash and the type folder starts with one, so this path
        // holds "//", as in media//Misc/. The path returned by the store must have a single one.
        QString folder = mediaFile(modCache::MediaTypeFolder(type));
        return modCache::StoreMediaFile(*vldb, session, id, src.path(), name, folder, type);
    }
    // The path of a file in the cache, which lies below the program folder in both modes.
    QString tmp(const QString& rel) const { return prog.path() + QStringLiteral("/tmp/") + rel; }
    QString mediaFile(const QString& rel) const { return data.path() + QStringLiteral("/media/") + rel; }
    int blobRows(int id) { return vldb->Count(QStringLiteral("mediabin"), QStringLiteral("id = %1").arg(id), 2); }
    // A session started later than every file written so far: a restart of the program.
    void restart() { session.createdAt = QFileInfo(tmp(QString())).lastModified().addSecs(1).toLocalTime(); }

    // The database object is given a pointer to this, so it must live at least as long as vldb.
    CDAC_ADO_Params params;
    std::unique_ptr<VLDatabase> vldb;
    QTemporaryDir prog, data, src, exchange;
    modCache::CacheSession session;
    Mode mode = Mode::Blobs;
};

// An exchange file's mediabin table, on a connection of its own.
struct ExchangeFile {
    explicit ExchangeFile(const QString& folder)
    {
        // Creates an empty file for Open to find; the temporary QFile closes it at the end of the
        // statement.
        QFile(folder + QStringLiteral("/x.vte")).open(QIODevice::WriteOnly);
        conn.setShareDataFolder(false);
        conn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=") + folder + QStringLiteral("/x.vte"));
        conn.Execute(QStringLiteral("create table mediabin (id integer, size integer, pic blob)"));
    }
    // The recordset works through conn, so it must not outlive this object. Keyset and optimistic
    // locking let the caller add rows through it.
    std::unique_ptr<Recordset> open(const QString& sql)
    {
        auto rs = std::make_unique<Recordset>();
        rs->Open(sql, &conn, platform::db::adOpenKeyset, platform::db::adLockOptimistic);
        return rs;
    }
    platform::db::Connection conn;
};

TEST_P(MediaCache, BlobToFileAndBack)
{
    for (Mode m : {Mode::Blobs, Mode::Files}) {
        SCOPED_TRACE(m == Mode::Blobs ? "blobs" : "files");
        open(m);
        // Each mode gets a new exchange file, so no row of the first pass is left for the second.
        QTemporaryDir dir;
        ExchangeFile x(dir.path());
        // The row carries more bytes than its size: only the first size bytes count.
        {
            // The condition 1 = 0 selects no rows: the recordset serves only to add one. The block
            // closes it before the next recordset reads the table.
            auto in = x.open(QStringLiteral("select * from mediabin where 1 = 0"));
            in->AddNew();
            in->Fields(QStringLiteral("id")) = 3;
            in->Fields(QStringLiteral("size")) = 256;
            in->Fields(QStringLiteral("pic")) = everyByte() + QByteArray("tail");
            in->Update();
        }
        auto in = x.open(QStringLiteral("select * from mediabin where id = 3"));
        // The row carries id 3, but the content is stored under 17: the id comes from the
        // argument, not from the exchange file.
        modCache::ImportMediaBlob(*vldb, session, *in, 17, 1);
        // The second pass inserts the same id again, so the row of the first pass is removed. The
        // size of 256 matters too: a file of another size is not accepted as the item's.
        vldb->Database().RunSQL(QStringLiteral("delete from media"), 2);
        vldb->Database().RunSQL(QStringLiteral("insert into media (media_id, media_filename, media_type, media_size) values (17, 'p.png', 1, 256)"), 2);

        const QString file = modCache::GetMediaFile(*vldb, session, 17, 1);
        // Blob mode copies the content into the cache, while file mode hands out the data folder's
        // own file.
        EXPECT_EQ(file, m == Mode::Blobs ? tmp(QStringLiteral("Images/17")) : mediaFile(QStringLiteral("Images/17")));
        EXPECT_EQ(readFile(file), everyByte());

        // Removes the imported row, so what is read back below can only come from the export.
        x.conn.Execute(QStringLiteral("delete from mediabin"));
        auto out = x.open(QStringLiteral("select * from mediabin where 1 = 0"));
        modCache::ExportMediaBlob(*vldb, session, *out, 17, 1);
        auto back = x.open(QStringLiteral("select * from mediabin"));
        ASSERT_FALSE(back->Eof());
        EXPECT_EQ(back->value(QStringLiteral("id")).toInt(), 17);
        EXPECT_EQ(back->value(QStringLiteral("size")).toInt(), 256);
        EXPECT_EQ(back->value(QStringLiteral("pic")).toByteArray(), everyByte());
        // Ends after one row: the export adds a single one.
        back->MoveNext();
        EXPECT_TRUE(back->Eof());

        // An item that has no content exports nothing; an empty source imports nothing.
        x.conn.Execute(QStringLiteral("delete from mediabin"));
        // This one empty recordset serves as the target of the export and as the source of the
        // import.
        auto none = x.open(QStringLiteral("select * from mediabin where 1 = 0"));
        modCache::ExportMediaBlob(*vldb, session, *none, 99, 1);
        modCache::ImportMediaBlob(*vldb, session, *none, 18, 1);
        EXPECT_TRUE(x.open(QStringLiteral("select * from mediabin"))->Eof());
        if (m == Mode::Blobs) {
            EXPECT_EQ(blobRows(18), 0);
        } else {
            EXPECT_FALSE(QFileInfo::exists(mediaFile(QStringLiteral("Images/18"))));
        }
    }
}

TEST_P(MediaCache, CacheFileIsWrittenOncePerRun)
{
    open(Mode::Blobs);
    store(5, QStringLiteral("a.png"), "first", 1);
    const QString path = modCache::GetMediaFile(*vldb, session, 5, 1);
    ASSERT_EQ(readFile(path), QByteArray("first"));
    // A fresh file of the blob's size is used as it stands; one of another size is
    // not the item's and is written again.
    writeFile(path, "FIRST");
    // "FIRST" has the same five bytes in length as the stored "first". Content is not compared, so
    // the altered file is kept.
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 5, 1), path);
    EXPECT_EQ(readFile(path), QByteArray("FIRST"));
    writeFile(path, "changed on disk");
    // 15 bytes against the stored 5: the size gives the file away and the blob is written over it.
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 5, 1), path);
    EXPECT_EQ(readFile(path), QByteArray("first"));
    // The next run trusts no file of this one.
    writeFile(path, "FIRST");
    // The size fits again, so from here only the age of the file makes the call fetch the blob.
    restart();
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 5, 1), path);
    EXPECT_EQ(readFile(path), QByteArray("first"));

    // No blob row: nothing to show, nothing written.
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 6, 1), QString());
    EXPECT_FALSE(QFileInfo::exists(tmp(QStringLiteral("Images/6"))));
    // Type 4 has no folder of its own.
    store(7, QStringLiteral("b.bin"), "seven", 4);
    // After the restart the file left by the store is too old, so the bytes below come from the
    // blob.
    restart();
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 7, 4), tmp(QStringLiteral("7")));
    EXPECT_EQ(readFile(tmp(QStringLiteral("7"))), QByteArray("seven"));
}

TEST_P(MediaCache, ChangedFileReplacesCachedCopy)
{
    for (Mode m : {Mode::Blobs, Mode::Files}) {
        SCOPED_TRACE(m == Mode::Blobs ? "blobs" : "files");
        open(m);
        const QString stored = store(17, QStringLiteral("notes.pdf"), "version 1", 5);
        // Storing returns the path where the content can be read from now on: the cache in blob
        // mode, the data folder in file mode.
        EXPECT_EQ(stored, m == Mode::Blobs ? tmp(QStringLiteral("Misc/17")) : mediaFile(QStringLiteral("Misc/17")));
        const QString file = modCache::GetMediaFile(*vldb, session, 17, 5);
        const QString named = modCache::GetMediaFileAs(*vldb, session, 17, 5, QStringLiteral("notes.pdf"));
        // The named copy lies in the cache in both modes. The id in front keeps two items with the
        // same file name apart.
        EXPECT_EQ(named, tmp(QStringLiteral("Misc/17_notes.pdf")));
        EXPECT_FALSE(named.contains(QStringLiteral("//")));
        EXPECT_EQ(readFile(named), QByteArray("version 1"));

        store(17, QStringLiteral("notes.pdf"), "version 2, longer", 5);
        // Storing new content removes the named copy; otherwise the next request by name could
        // hand out the old version.
        EXPECT_FALSE(QFileInfo::exists(named));
        EXPECT_EQ(readFile(modCache::GetMediaFile(*vldb, session, 17, 5)), QByteArray("version 2, longer"));
        // The path from before the change is still valid and leads to the new content.
        EXPECT_EQ(readFile(file), QByteArray("version 2, longer"));
        EXPECT_EQ(readFile(modCache::GetMediaFileAs(*vldb, session, 17, 5, QStringLiteral("notes.pdf"))), QByteArray("version 2, longer"));
        if (m == Mode::Blobs) {
            // The new blob takes the place of the old one. With two rows under one id, a lookup
            // could return either.
            EXPECT_EQ(blobRows(17), 1);
        }

        // A source that cannot be read replaces nothing.
        QString folder = mediaFile(modCache::MediaTypeFolder(5));
        // No file gone.pdf was ever written. Blob mode raises error 53 and file mode raises
        // nothing, which the helper reports as 0; the stored content has to survive both.
        const int raised = errorNumber([&] { modCache::StoreMediaFile(*vldb, session, 17, src.path(), QStringLiteral("gone.pdf"), folder, 5); });
        EXPECT_EQ(raised, m == Mode::Blobs ? 53 : 0);
        // The cached file no longer counts after this, so in blob mode the read shows what the
        // table holds.
        restart();
        EXPECT_EQ(readFile(modCache::GetMediaFile(*vldb, session, 17, 5)), QByteArray("version 2, longer"));
        // Both passes use the same ids, so the cache is emptied for the next one.
        QDir(tmp(QString())).removeRecursively();
    }
}

TEST_P(MediaCache, DeleteRemovesContentCacheAndFirstNamedCopy)
{
    for (Mode m : {Mode::Blobs, Mode::Files}) {
        SCOPED_TRACE(m == Mode::Blobs ? "blobs" : "files");
        open(m);
        const QString stored = store(17, QStringLiteral("x.txt"), "x", 5);
        // 170 begins with the digits of 17, so a delete that looked for names starting with "17"
        // would also take 170_y.txt.
        store(170, QStringLiteral("y.txt"), "y", 5);
        modCache::GetMediaFile(*vldb, session, 17, 5);
        const QString named = modCache::GetMediaFileAs(*vldb, session, 17, 5, QStringLiteral("x.txt"));
        const QString other = modCache::GetMediaFileAs(*vldb, session, 170, 5, QStringLiteral("y.txt"));
        ASSERT_TRUE(QFileInfo::exists(named));

        modCache::DeleteMediaBlob(*vldb, session, 17, 5);
        // In blob mode this is the cached copy, in file mode the content itself; the delete has to
        // remove both kinds.
        EXPECT_FALSE(QFileInfo::exists(stored));
        EXPECT_FALSE(QFileInfo::exists(named));
        EXPECT_TRUE(QFileInfo::exists(other));
        if (m == Mode::Blobs) {
            EXPECT_EQ(blobRows(17), 0);
            EXPECT_EQ(blobRows(170), 1);
            // With the row gone the result is an empty path, and no earlier copy is offered in its
            // place.
            EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 17, 5), QString());
        }
        QDir(tmp(QString())).removeRecursively();
    }
}

TEST_P(MediaCache, HostileStoredNamesStayInTheirFolders)
{
    for (Mode m : {Mode::Blobs, Mode::Files}) {
        SCOPED_TRACE(m == Mode::Blobs ? "blobs" : "files");
        open(m);
        store(17, QStringLiteral("plain.txt"), "content", 5);
        modCache::GetMediaFile(*vldb, session, 17, 5);
        const QString named = modCache::GetMediaFileAs(*vldb, session, 17, 5, QStringLiteral("../../../escaped.txt"));
        // The folders in the given name are cut off before the id is put in front, so
        // "../../../escaped.txt" ends up as 17_escaped.txt in the usual folder.
        EXPECT_EQ(named, tmp(QStringLiteral("Misc/17_escaped.txt")));
        EXPECT_EQ(readFile(named), QByteArray("content"));
        EXPECT_FALSE(QFileInfo::exists(prog.filePath(QStringLiteral("escaped.txt"))));

        // The logo under a name that climbs out of its folder.
        const QString logoSrc = source(QStringLiteral("logo.png"), "logo");
        // The backslash is an ordinary character in file names on Unix, so it has to be treated as
        // a separator explicitly.
        const QString logo = modCache::StoreLogoFile(*vldb, session, logoSrc, QStringLiteral("..\\..\\..\\logo-out.png"));
        const QString folder = m == Mode::Blobs ? tmp(QStringLiteral("Logo")) : data.filePath(QStringLiteral("logo"));
        EXPECT_EQ(logo, folder + QStringLiteral("/logo-out.png"));
        EXPECT_EQ(readFile(logo), QByteArray("logo"));
        restart();
        // Asked for with forward slashes and stored with backslashes: both names come down to
        // logo-out.png and so to the same path.
        EXPECT_EQ(modCache::GetLogoFile(*vldb, session, QStringLiteral("../../../logo-out.png")), logo);
        EXPECT_EQ(readFile(logo), QByteArray("logo"));
        EXPECT_FALSE(QFileInfo::exists(prog.filePath(QStringLiteral("logo-out.png"))));
        EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("logo-out.png"))));

        // A link planted in the shared cache folder is never written through.
        const QString outside = src.filePath(QStringLiteral("victim.txt"));
        writeFile(outside, "keep me");
        // A link cannot be created over an existing name, so a possible leftover is removed first.
        QFile::remove(tmp(QStringLiteral("Misc/17_link.txt")));
        ASSERT_TRUE(QFile::link(outside, tmp(QStringLiteral("Misc/17_link.txt"))));
        // The call fails with error 75 and does not follow the link, so the file outside keeps its
        // text.
        EXPECT_EQ(errorNumber([&] { modCache::GetMediaFileAs(*vldb, session, 17, 5, QStringLiteral("link.txt")); }), 75);
        EXPECT_EQ(readFile(outside), QByteArray("keep me"));
        QDir(tmp(QString())).removeRecursively();
        // The logo folder of file mode lies in the data folder, outside the cache, and is removed
        // separately.
        QDir(data.filePath(QStringLiteral("logo"))).removeRecursively();
    }
}

TEST_P(MediaCache, LogoWithoutStoredBytesIsEmpty)
{
    open(Mode::Blobs);
    // With no logo row there is no path, whatever name is asked for.
    EXPECT_EQ(modCache::GetLogoFile(*vldb, session, QStringLiteral("crest.png")), QString());
    const QString logo = modCache::StoreLogoFile(*vldb, session, source(QStringLiteral("c.png"), "one"), QStringLiteral("crest.png"));
    modCache::StoreLogoFile(*vldb, session, source(QStringLiteral("c.png"), "two"), QStringLiteral("crest.png"));
    // There is a single logo: the second store replaces the row and adds none.
    EXPECT_EQ(vldb->Count(QStringLiteral("logobin"), QString(), 2), 1);
    // Makes the cached logo too old, so the bytes read below come from the table.
    restart();
    EXPECT_EQ(modCache::GetLogoFile(*vldb, session, QStringLiteral("crest.png")), logo);
    EXPECT_EQ(readFile(logo), QByteArray("two"));
}

// A file of another size than the item's row is not the item's: another item's
// bytes left under its id are never shown for it.
TEST_P(MediaCache, FileOfAnotherSizeIsNotTheItems)
{
    open(Mode::Files);
    // Nothing is stored through the cache in this test, so the folder has to be made by hand.
    QDir().mkpath(mediaFile(QStringLiteral("Images")));
    writeFile(mediaFile(QStringLiteral("Images/21")), "a leftover picture");
    // The row says 10 bytes, but the text written above has 18, so the item has no file.
    vldb->Database().RunSQL(QStringLiteral("insert into media (media_id, media_filename, media_type, media_size) values (21, 'n.png', 1, 10)"), 2);
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 21, 1), QString());
    // With the size set to 18 the very same file is accepted: size is the only thing compared, not
    // content.
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 18 where media_id = 21"), 2);
    EXPECT_EQ(modCache::GetMediaFile(*vldb, session, 21, 1), mediaFile(QStringLiteral("Images/21")));
}

// Runs every TEST_P above once for each engine in the list; without it none of them would run.
INSTANTIATE_TEST_SUITE_P(Engines, MediaCache, VTS_ALL_DB_ENGINES);

TEST(MediaCacheNames, SanitiserKeepsTheBaseNameOnly)
{
    // What follows the last slash or backslash is kept, then colons, control characters and pairs
    // of dots are removed. "a..b.txt" loses its pair and becomes "ab.txt", while single dots stay.
    // If nothing or only a lone dot is left, as with "...", the name is "media".
    const struct { const char* in; const char* out; } cases[] = {
        {"notes.pdf", "notes.pdf"},
        {"a/b/c.txt", "c.txt"},
        {"..\\..\\x.png", "x.png"},
        {"C:x.png", "Cx.png"},
        {"a..b.txt", "ab.txt"},
        {"....", "media"},
        {"...", "media"},
        {"..", "media"},
        {"", "media"},
        {"dir/", "media"},
        {"x\ny\t\x01z", "xyz"},
        {"..././a", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modCache::SafeFileName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(modCache::MediaTypeFolder(5), QStringLiteral("/Misc/"));
    // An empty folder puts files of this type directly into the tmp folder.
    EXPECT_EQ(modCache::MediaTypeFolder(4), QString());
}

TEST(MediaCacheNames, FreshOnlyWhenWrittenAfterTheSessionStarted)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("1"));
    writeFile(f, "x");
    // The session times are set relative to the file's own time, so the test needs no waiting.
    const QDateTime written = QFileInfo(f).lastModified();
    EXPECT_FALSE(modCache::IsFreshCacheFile(dir.filePath(QStringLiteral("none")), written.addSecs(-5)));
    EXPECT_TRUE(modCache::IsFreshCacheFile(f, written.addSecs(-5)));
    EXPECT_FALSE(modCache::IsFreshCacheFile(f, written.addSecs(5)));
    // The check does more than answer: a file found too old is deleted by the call.
    EXPECT_FALSE(QFileInfo::exists(f));
}

TEST(TmpFolder, PathsAndCreation)
{
    // With or without a slash at the end of the program folder, the result has exactly one before
    // tmp.
    EXPECT_EQ(modTmp::GetTmpPath(QStringLiteral("/opt/vts")), QStringLiteral("/opt/vts/tmp/"));
    EXPECT_EQ(modTmp::GetTmpPath(QStringLiteral("/opt/vts/")), QStringLiteral("/opt/vts/tmp/"));
    // Backslashes become slashes and the leading one is dropped. A slash at the end is kept if
    // given, but none is added, as the next case shows.
    EXPECT_EQ(modTmp::GetTmpPath(QStringLiteral("/opt/vts"), QStringLiteral("\\Images\\")), QStringLiteral("/opt/vts/tmp/Images/"));
    EXPECT_EQ(modTmp::GetTmpPath(QStringLiteral("/opt/vts"), QStringLiteral("scorm12")), QStringLiteral("/opt/vts/tmp/scorm12"));
    // Without a program folder: the running program's folder, never a relative path.
    EXPECT_EQ(modTmp::GetTmpPath(QString(), QStringLiteral("scorm12")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/tmp/scorm12"));
    EXPECT_TRUE(QDir::isAbsolutePath(modTmp::GetTmpPath(QString())));

    QTemporaryDir dir;
    const QString images = modTmp::GetTmpPath(dir.path(), QStringLiteral("/Images/"));
    // The temporary folder is new, so tmp does not exist yet either: the call makes tmp and then
    // Images inside it.
    modTmp::EnsureTmpFolder(dir.path(), images);
    EXPECT_TRUE(QFileInfo(images).isDir());
    modTmp::EnsureTmpFolder(dir.path(), images);   // already there: nothing to do
    // One level only: a folder whose parent is missing is an error.
    EXPECT_EQ(errorNumber([&] { modTmp::EnsureTmpFolder(dir.path(), modTmp::GetTmpPath(dir.path(), QStringLiteral("a/b"))); }), 75);
}

} // namespace
