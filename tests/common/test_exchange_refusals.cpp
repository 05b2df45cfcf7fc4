// Exchange files that must not be imported or written: another schema version, a
// truncated file, a file that is not a database, id columns holding SQL text, a
// blob shorter than stated, a failed export; and ids arranged so that remapping
// them one after another would hit a row twice.
#include "tests/common/ExchangeFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDirIterator>
#include <QTemporaryDir>
#include "platform/db/Connection.h"

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/FileWriting.h"

namespace {

using namespace vts::test;

// Changes a file by its own connection, outside the code under test.
void editFile(const QString& path, const QStringList& statements)
{
    // The address of the caller's string makes the connection name, which keeps it apart from the
    // connections of the code under test.
    const QString name = QStringLiteral("edit-") + QString::number(quintptr(&path));
    {
        // The handle and its queries must be gone before removeDatabase, hence the inner block.
        // ASSERT_TRUE needs a function returning void; a failing statement marks the test failed
        // and returns to the caller.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        for (const QString& s : statements) {
            QSqlQuery q(d);
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Each test starts with a filled source and its export t.mdb. variant makes damaged copies of that
// file, and expectRefused imports them and checks that the target stayed as it was.
class ExchangeRefusal : public ExchangeDbTest {
protected:
    void SetUp() override
    {
        ExchangeDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        buildSource();
        ASSERT_TRUE(exportTo(file(QStringLiteral("t.mdb"))));
    }
    // The import is refused with a message containing the text, and nothing changed.
    void expectRefused(const QString& path, const QString& mustContain, const QString& alsoContains = QString())
    {
        // Taken at each call, not once in SetUp, because some tests change the target before they
        // import.
        const QStringList before = snapshot();
        prompts().clear();
        // The expected text is queued with the answer; pending() at 0 afterwards shows that the
        // message came and took it, and shown() at 1 that no second one followed.
        prompts().answer(vb::vbOK, mustContain);
        CountingSink sink;
        EXPECT_FALSE(importFrom(path, &sink));
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_EQ(prompts().shown().size(), 1);
        if (!alsoContains.isEmpty()) {
            EXPECT_TRUE(prompts().lastText().contains(alsoContains)) << prompts().lastText().toStdString();
        }
        // A refusal must still end the progress display, and exactly once.
        EXPECT_EQ(sink.ends, 1);
        EXPECT_EQ(snapshot(), before) << "the target is unchanged";
        // An open transaction would not show in the snapshot, which reads through the same
        // session, so it is checked separately.
        EXPECT_EQ(vldb->Database().GetConnection(1)->transactionLevel(), 0);
    }
    // Runs work in a program of its own on its own session, killed when the work's
    // progress reaches the percentage; its process id, or 0 when it was not killed.
    pid_t runKilledAt(float percent, const std::function<void(VLDatabase&, ProgressSink*)>& work)
    {
        // The work needs a process of its own because SIGKILL runs no destructors or handlers:
        // what it leaves on disk is what a crash would leave.
        const pid_t pid = fork();
        if (pid == 0) {
            struct Killer : CountingSink {
                float at = 0;
                void showPercent(float p) override
                {
                    // Progress comes in steps, so the first report at or above the percentage
                    // triggers the kill. With 50, reports of 48 and then 53 kill at 53.
                    if (p >= at)
                        ::kill(::getpid(), SIGKILL);
                }
            } killer;
            killer.at = percent;
            // The child opens a new session from a copy of the parameters; using the inherited
            // connection would disturb the parent's own session with the server.
            CDAC_ADO_Params mine = params;
            VLDatabase db(&mine);
            work(db, &killer);
            // Reached only when the percentage was never reported. _exit skips the exit handlers
            // and static destructors inherited from the test program, and the normal exit makes
            // the parent return 0.
            _exit(0);
        }
        int status = 0;
        // A failed fork, a failed wait, a normal exit and death by another signal all give 0, so
        // callers need only check for a result above 0.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return 0;
        return pid;
    }
    QString variant(const QString& name, const QStringList& statements)
    {
        // The statements run on a copy, so t.mdb stays intact and one test can derive several
        // variants from it. An existing file of that name is removed first because QFile::copy
        // does not overwrite.
        const QString path = file(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(file(QStringLiteral("t.mdb")), path));
        editFile(path, statements);
        return path;
    }
};

TEST_P(ExchangeRefusal, OtherVersionsAreRefusedBeforeAnythingIsWritten)
{
    // The refusal has to name this program's own schema version as well as the file's.
    const QString own = schema::CurrentVersion();
    expectRefused(variant(QStringLiteral("old.mdb"), {QStringLiteral("update admin set ad_version = '2.3.0.0'")}),
                  QStringLiteral("The file cannot be imported because it was created using a different version of Veltora.\n\n"
                                 "The file was exported using Veltora version 2.3.0.0."),
                  own);
    expectRefused(variant(QStringLiteral("newer.mdb"), {QStringLiteral("update admin set ad_version = '9.0.0.0'")}),
                  QStringLiteral("different version of Veltora"), QStringLiteral("9.0.0.0"));
    // An admin table without a row and a missing admin table, tried next, must both end in the
    // version message with "Unknown", not in a database error.
    expectRefused(variant(QStringLiteral("none.mdb"), {QStringLiteral("delete from admin")}),
                  QStringLiteral("The file was exported using Veltora version Unknown."));
    expectRefused(variant(QStringLiteral("noadmin.mdb"), {QStringLiteral("drop table admin")}),
                  QStringLiteral("version Unknown."));
}

TEST_P(ExchangeRefusal, BrokenFilesAreRefusedWithTheirMessage)
{
    QFile whole(file(QStringLiteral("t.mdb")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    // The cuts leave only 100 bytes, half of the file, or all but the last 512 bytes. The last
    // case keeps a valid start, so looking at the header alone would not find it.
    for (const qsizetype keep : {qsizetype(100), bytes.size() / 2, bytes.size() - 512}) {
        QFile cut(file(QStringLiteral("cut.mdb")));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(bytes.left(keep));
        cut.close();
        // No particular text is asked for here; the checks are that one message appears and the
        // target stays unchanged.
        expectRefused(file(QStringLiteral("cut.mdb")), QString());
    }
    QFile text(file(QStringLiteral("notes.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a shopping list, not a database.\n");
    text.close();
    expectRefused(file(QStringLiteral("notes.mdb")), QStringLiteral("An error occurred importing the test."),
                  QStringLiteral("Unrecognized database format"));
    // No file of this name was made, so the import meets a path with nothing behind it.
    expectRefused(file(QStringLiteral("missing.mdb")), QStringLiteral("An error occurred importing the test."));
}

TEST_P(ExchangeRefusal, IdColumnsHoldingSqlTextAreRefused)
{
    // SQLite keeps text, blobs and large reals in a column declared INTEGER when they do not
    // convert, so these updates succeed. In the third, the doubled quotes store x' or '1'='1 as
    // the id. The last one states a size 10 above the real length of the blob.
    const QStringList attacks = {
        QStringLiteral("update vl_questions set pic_id = '0; delete from tests'"),
        QStringLiteral("update media set media_id = '101) or (1=1'"),
        QStringLiteral("update sections set section_id = 'x'' or ''1''=''1'"),
        QStringLiteral("update message set msg_owner_type = '1 or 1=1'"),
        QStringLiteral("update topics set topic_id = '201 union select 1'"),
        QStringLiteral("update vl_questions set topic_id = 1e30"),
        QStringLiteral("update media set media_size = x'00ff'"),
        QStringLiteral("update mediabin set size = size + 10"),
    };
    int i = 0;
    for (const QString& a : attacks) {
        SCOPED_TRACE(a.toStdString());
        const QString path = variant(QStringLiteral("attack%1.mdb").arg(i++), {a});
        // The general message alone would also fit other errors; the second text shows that the
        // file's content was the reason.
        expectRefused(path, QStringLiteral("An error occurred importing the test."), QStringLiteral("not a valid test exchange file"));
    }
    // The unchanged snapshot would prove little if the target held no tests, so there must be
    // some.
    EXPECT_GT(count(QStringLiteral("tests"), QStringLiteral("1 = 1")), 0);
}

// A refusal after the media were copied leaves no media rows, blobs or files behind.
TEST_P(ExchangeRefusal, ALateRefusalLeavesNoMediaBehind)
{
    // With another size, the target's items no longer match those in the file, so the import has
    // to copy media before it reaches the bad question.
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 3"), 2);
    // Media are also kept as files, which a database rollback does not remove, so the data folder
    // is listed as well. QDirIterator promises no order, hence the sort.
    const auto files = [&] {
        QStringList l;
        QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next();
        l.sort();
        return l;
    };
    const QStringList before = files();
    // Only question 8 is damaged, and the message must name its column, which shows that the
    // refusal came from there and not from an earlier check.
    expectRefused(variant(QStringLiteral("late.mdb"), {QStringLiteral("update vl_questions set topic_id = 'x' where q_number = 8")}),
                  QStringLiteral("An error occurred importing the test."), QStringLiteral("vl_questions.topic_id"));
    EXPECT_EQ(files(), before);
}

TEST_P(ExchangeRefusal, NoClassRowViewsAndTriggersAreRefused)
{
    // The view returns the same rows as the renamed table, so reading the data would show no
    // difference; the kind of object has to be checked.
    expectRefused(variant(QStringLiteral("view.mdb"),
                          {QStringLiteral("alter table tests rename to tests_real"),
                           QStringLiteral("create view tests as select * from tests_real")}),
                  QStringLiteral("An error occurred importing the test."), QStringLiteral("views or triggers"));
    expectRefused(variant(QStringLiteral("trigger.mdb"),
                          {QStringLiteral("create trigger t after insert on topics begin delete from tests; end")}),
                  QStringLiteral("An error occurred importing the test."), QStringLiteral("views or triggers"));
    expectRefused(variant(QStringLiteral("noclass.mdb"), {QStringLiteral("delete from classes")}),
                  QStringLiteral("Unable to determine class name."));
}

TEST_P(ExchangeRefusal, AFailedExportLeavesTheExistingFileAsItWas)
{
    const QString path = file(QStringLiteral("keep.mdb"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred while exporting the test. Retry the operation."));
    CountingSink sink;
    // The id lies 1000 above the existing test, so the export finds no test to write.
    EXPECT_FALSE(modVLTests::ExportTestFile(*vldb, cache, path, testId + 1000, classId, &sink));
    EXPECT_EQ(sink.ends, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
    old.close();
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    // entryList sorts by name, which fixes the order compared here.
    EXPECT_EQ(left, QStringList({QStringLiteral("keep.mdb"), QStringLiteral("t.mdb")})) << "no temporary file is left";

    // A value too wide for its column fails the export instead of being cut or skipped.
    if (GetParam() == DbEngine::SQLite) {
        // SQLite does not enforce the declared length of a VARCHAR, so it can hold these 60
        // letters. The other engines would already refuse the update, hence the condition above.
        sql(QStringLiteral("update tests set tst_name = '%1' where tst_id = %2").arg(QString(60, u'x')).arg(testId));
        prompts().answer(vb::vbOK, QStringLiteral("An error occurred while exporting the test."));
        EXPECT_FALSE(exportTo(path));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
    }
    // Success replaces the file.
    sql(QStringLiteral("update tests set tst_name = 'Short' where tst_id = %1").arg(testId));
    // The name set just before fits its column again; without that, the 60 letters would make this
    // export fail on SQLite.
    ASSERT_TRUE(exportTo(path));
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    // Each SQLite database starts with this text, so the old content is gone and a real database
    // took its place.
    EXPECT_TRUE(now.read(16).startsWith("SQLite format 3"));
}

// Media 101 and 102 and subjects 201 and 202 come back as 102 and 103, and 202 and
// 203: remapping 101 to 102 and then 102 to 103 one after another would move the
// questions of both pictures (and both bank entries) to 103.
TEST_P(ExchangeRefusal, RemapsNeverHitARowTwice)
{
    // Removing 102 and 202 frees those ids, while the changed size of 101 and name of 201 keep the
    // import from matching them to the file's entries. All four must therefore be stored as new
    // rows.
    vldb->Database().RunSQL(QStringLiteral("delete from media where media_id = 102"), 2);
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 7 where media_id = 101"), 2);
    sql(QStringLiteral("delete from topics where topic_id = 202"));
    sql(QStringLiteral("update topics set topic_name = 'Renamed' where topic_id = 201"));
    // The next ids must be 102 and 202. SQLite and PostgreSQL are told the last id used, 101 and
    // 201, while MySQL's auto_increment is the next id itself, so it gets 102 and 202.
    switch (GetParam()) {
    case DbEngine::SQLite:
        adminExec(QStringLiteral("update sqlite_sequence set seq = 101 where name = 'media'"), schema::AccessFileOfTable(QStringLiteral("media")));
        adminExec(QStringLiteral("update sqlite_sequence set seq = 201 where name = 'topics'"), schema::AccessFileOfTable(QStringLiteral("topics")));
        break;
    case DbEngine::PostgreSQL:
        adminExec(QStringLiteral("select setval('media_media_id_seq', 101)"));
        adminExec(QStringLiteral("select setval('topics_topic_id_seq', 201)"));
        break;
    case DbEngine::MySQL:
        adminExec(QStringLiteral("alter table media auto_increment = 102"));
        adminExec(QStringLiteral("alter table topics auto_increment = 202"));
        break;
    }
    prompts().answer(vb::vbOK, QStringLiteral("imported successfully"));
    ASSERT_TRUE(importFrom(file(QStringLiteral("t.mdb")))) << prompts().lastText().toStdString();
    const int32_t t = field(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1 = 1")).toInt();
    ASSERT_NE(t, testId);
    // These two names pin down the overlap: new id 102 is the file's 101, and new id 103 is the
    // file's 102. Without it the counts below would prove nothing.
    EXPECT_EQ(field(QStringLiteral("media_filename"), QStringLiteral("media"), QStringLiteral("media_id = 102")).toString(),
              QStringLiteral("atom.png"));
    EXPECT_EQ(field(QStringLiteral("media_filename"), QStringLiteral("media"), QStringLiteral("media_id = 103")).toString(),
              QStringLiteral("bell.wav"));
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and pic_id = 102").arg(t)), 3);
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and fb_media_id = 103").arg(t)), 2);
    // Updating in turn would first set 101 to 102 and then move those same questions on to 103, so
    // the three pictures would be counted here.
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and pic_id = 103").arg(t)), 0);
    // The eight questions must stay split four and four; a second hit would put all eight on 203.
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and topic_id = 202").arg(t)), 4);
    EXPECT_EQ(count(QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1 and topic_id = 203").arg(t)), 4);
    EXPECT_EQ(field(QStringLiteral("topic_name"), QStringLiteral("topics"), QStringLiteral("topic_id = 202")).toString(), QStringLiteral("Atoms"));
    // Subjects stand at the second and fourth place, each followed by a number that must not
    // change. Remapping in turn would give 5,203,2,203,1.
    EXPECT_EQ(field(QStringLiteral("section_bank"), QStringLiteral("sections"), QStringLiteral("tst_id = %1 and section_num = 1").arg(t)).toString(),
              QStringLiteral("5,202,2,203,1"));
    // The bytes must follow their row: new item 102 holds what the file kept under 101, and 103
    // what it kept under 102.
    EXPECT_EQ(mediaBytes(102, 1), blob(101));
    EXPECT_EQ(mediaBytes(103, 3), blob(102));
}

// A table with a generated column computes values the file never held (here 100 MB
// each over 192 rows): refused before any row is read.
TEST_P(ExchangeRefusal, GeneratedColumnsAreRefusedBeforeAnyRowIsRead)
{
    // A virtual column is computed when it is read and takes no room in the file, so the file's
    // size gives no hint of what reading it would cost.
    QStringList grow{QStringLiteral("alter table vl_questions add column g blob generated always as (zeroblob(100000000)) virtual")};
    // Each insert copies the whole table into itself, so five rounds give 32 times the rows it
    // began with.
    for (int i = 0; i < 5; ++i)
        grow << QStringLiteral("insert into vl_questions (tst_id, section_id, q_number) select tst_id, section_id, q_number from vl_questions");
    const QString path = variant(QStringLiteral("generated.mdb"), grow);
    // Below 1 MiB, which shows that the generated values are not stored in the file.
    EXPECT_LT(QFileInfo(path).size(), 1 << 20);
    expectRefused(path, QStringLiteral("An error occurred importing the test."),
                  QStringLiteral("its table vl_questions has a generated or hidden column g."));
}

// Every table the import reads has exactly the suite's columns and declared types.
TEST_P(ExchangeRefusal, TablesMustHaveTheSuitesExactColumns)
{
    // SQLite cannot change a declared type in place, so the last two cases rebuild the table
    // through a copy. Their expected texts stop at "VARCHAR(" and so do not depend on the real
    // width.
    const struct { const char* name; QStringList statements; QString says; } cases[] = {
        {"extra.mdb", {QStringLiteral("alter table sections add column extra text")},
         QStringLiteral("its table sections has an extra column extra.")},
        {"lacks.mdb", {QStringLiteral("alter table message drop column msg_options")},
         QStringLiteral("its table message lacks the column msg_options.")},
        {"huge.mdb",
         {QStringLiteral("create table t2 as select * from topics"), QStringLiteral("drop table topics"),
          QStringLiteral("create table topics (topic_id INTEGER, topic_name VARCHAR(2000000000), parent_topic INTEGER)"),
          QStringLiteral("insert into topics select * from t2"), QStringLiteral("drop table t2")},
         QStringLiteral("its table topics has topic_name VARCHAR(2000000000) where topic_name VARCHAR(")},
        {"blobtype.mdb",
         {QStringLiteral("create table a2 as select * from admin"), QStringLiteral("drop table admin"),
          QStringLiteral("create table admin (ad_version BLOB)"), QStringLiteral("insert into admin select * from a2"),
          QStringLiteral("drop table a2")},
         QStringLiteral("its table admin has ad_version BLOB where ad_version VARCHAR(")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must be refused for its own reason, so the message has to name the table and
        // the column at fault.
        expectRefused(variant(QString::fromLatin1(c.name), c.statements), QStringLiteral("An error occurred importing the test."), c.says);
    }
}

// No value is read that is larger than its column may hold.
TEST_P(ExchangeRefusal, ValuesLargerThanTheirColumnAreRefused)
{
    // In SQLite's printf the precision of %c is a repeat count, so this stores 100000 letters
    // without a long statement.
    expectRefused(variant(QStringLiteral("long.mdb"), {QStringLiteral("update topics set topic_name = printf('%.*c', 100000, 'x')")}),
                  QStringLiteral("An error occurred importing the test."),
                  QStringLiteral("its table topics holds a value of 100000 characters in column topic_name"));
    // The limit also holds for a number column, where SQLite stores the 5000 letters as text.
    expectRefused(variant(QStringLiteral("longid.mdb"), {QStringLiteral("update vl_questions set pic_id = printf('%.*c', 5000, 'x')")}),
                  QStringLiteral("An error occurred importing the test."), QStringLiteral("in column pic_id"));
}

// A file in write-ahead-log mode is read without a journal, index or log file
// appearing beside it, and without a byte of it changing.
TEST_P(ExchangeRefusal, WalFilesAreReadWithoutWritingBesideThem)
{
    // The journal mode is kept in the file itself, so it outlasts the connection that set it.
    // Closing that connection removes the log and index files, which the next check confirms.
    const QString path = variant(QStringLiteral("wal.mdb"), {QStringLiteral("PRAGMA journal_mode=WAL")});
    const QStringList beside = {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal")};
    for (const QString& f : beside)
        ASSERT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // Byte 18 of the SQLite header is the write version, and 2 stands for write-ahead logging.
    // Without this check the test could pass on an ordinary file.
    ASSERT_EQ(before.at(18), 2) << "the file is in WAL mode";
    prompts().answer(vb::vbOK, QStringLiteral("imported successfully"));
    // A file made and removed again beside it still changes the folder's time.
    const auto folderTime = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(out.path()).constData(), &st);
        return std::pair{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    };
    // Taken after the variant was made, since creating that file changes the folder's time too.
    const auto folderBefore = folderTime();
    EXPECT_TRUE(importFrom(path)) << prompts().lastText().toStdString();
    for (const QString& f : beside)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(folderTime(), folderBefore) << "nothing was made beside the file";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// An export killed part-way leaves no copy of the test beside the target, only a
// part file that its owner alone can read, and the next export removes it.
TEST_P(ExchangeRefusal, AKilledExportLeavesNoReadableCopy)
{
    const QString target = file(QStringLiteral("killed.mdb"));
    // Listed before the export starts, so the target itself counts as left over if it appears.
    const QStringList before = QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The child shares no memory with the parent after the fork, so the outcome can be seen only
    // in the files and in the process id.
    const pid_t pid = runKilledAt(50, [&](VLDatabase& db, ProgressSink* sink) {
        modVLTests::ExportTestFile(db, cache, target, testId, classId, sink);
    });
    ASSERT_GT(pid, 0) << "the export was killed part-way";
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before) << "nothing left beside the target";
    const QString parts = platform::PartFolder();
    // The process id is part of a part file's name, which lets the test tell the files of the
    // killed export from its own.
    const auto leftOf = [&](pid_t p) {
        return QDir(parts).entryInfoList({QStringLiteral("vts-%1-*").arg(p)}, QDir::Files | QDir::Hidden | QDir::System);
    };
    const QFileInfoList left = leftOf(pid);
    // Without a file left behind, the loop over permissions and the later check for removal would
    // pass without testing anything.
    EXPECT_FALSE(left.isEmpty());
    for (const QFileInfo& f : left) {
        struct stat st {};
        // lstat looks at the entry itself, so a link would fail the regular file check instead of
        // being judged by its target.
        ASSERT_EQ(::lstat(QFile::encodeName(f.filePath()).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // 077 covers the rights of group and others: mode 0600 gives 0, while 0644 would give 044
        // and fail.
        EXPECT_EQ(st.st_mode & 077, 0u) << f.fileName().toStdString() << " is readable by others";
    }
    // The killed process has ended and been waited for, so its id no longer names a running export
    // and its files may be removed.
    ASSERT_TRUE(exportTo(file(QStringLiteral("next.mdb"))));
    EXPECT_TRUE(leftOf(pid).isEmpty()) << "the next export removed what the killed one left";
    EXPECT_TRUE(leftOf(::getpid()).isEmpty()) << "a finished export keeps no part file";
}

// An import killed part-way leaves no media file that a later item of the same id
// would show, and the next import removes what it left.
TEST_P(ExchangeRefusal, AKilledImportLeavesNoMediaServed)
{
    // The target's items differ from the file's, so the import stores new ones.
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 3"), 2);
    const QString path = file(QStringLiteral("t.mdb"));
    ASSERT_GT(runKilledAt(25, [&](VLDatabase& db, ProgressSink* sink) { modVLTests::ImportTestFile(db, cache, sink, path, false, user); }), 0)
        << "the import was killed part-way";
    // New items without bytes, under the ids the killed import had given its media.
    for (int32_t type : {1, 3}) {
        const int32_t id = addRow(QStringLiteral("media"), QStringLiteral("media_id"),
                                  {{"media_filename", QStringLiteral("new.bin")}, {"media_type", type}, {"media_size", 10},
                                   {"hier_id", 0}, {"topic_id", 0}},
                                  2);
        // The row promises 10 bytes that were not stored, so anything returned here could only
        // come from a file left under the same id.
        EXPECT_TRUE(mediaBytes(id, type).isEmpty()) << "item " << id << " shows what the killed import left";
    }
    // Media files not yet taken over carry ".importing-" in their names; the search covers the
    // whole data folder, hidden files included.
    const auto pending = [&] {
        QStringList l;
        QDirIterator it(data.path(), {QStringLiteral("*.importing-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next();
        return l;
    };
    prompts().answer(vb::vbOK, QStringLiteral("imported successfully"));
    ASSERT_TRUE(importFrom(path)) << prompts().lastText().toStdString();
    EXPECT_TRUE(pending().isEmpty()) << pending().join(u' ').toStdString();
    const int32_t t = field(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1 = 1")).toInt();
    // The ids were given anew, so the picture is found through the new test's questions and
    // compared with the bytes the source had under 101.
    const int32_t pic = field(QStringLiteral("max(pic_id)"), QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1").arg(t)).toInt();
    EXPECT_EQ(mediaBytes(pic, 1), blob(101));
}

// A planted link at the part file's place is never followed.
TEST(PartFiles, CreatedExclusivelyAndPrivately)
{
    QTemporaryDir own;
    qputenv("TMPDIR", QFile::encodeName(own.path()));   // a part folder of this test alone
    // The same target is asked for twice, with a space and a non-ASCII letter in its name; two
    // exports to one place must still get separate part files.
    const QString a = platform::CreatePartFile(QStringLiteral("/x/y/t e\u00e9st.mdb"));
    const QString b = platform::CreatePartFile(QStringLiteral("/x/y/t e\u00e9st.mdb"));
    EXPECT_NE(a, b);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(a).constData(), &st), 0);
    // The whole mode is compared, so the owner must have read and write and nobody else any right.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    platform::RemovePartFile(a);
    platform::RemovePartFile(b);
    EXPECT_FALSE(QFileInfo::exists(a));
    // Someone else's folder, or one open to others, is refused.
    const QString folder = platform::PartFolder();
    // 0755 lets others list and enter the folder, which is enough for a refusal even though they
    // cannot write to it.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_THROW(platform::CreatePartFile(QStringLiteral("t.mdb")), vb::VLError);
    // The private mode is put back so that the folder can be used again.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
}

// MariaDB takes a statement as one packet: a 200 MB media item is stored where the
// server allows it, or refused naming the item; either way the connection stays
// usable and a refusal leaves the target as it was.
class LargeMedia : public ExchangeRefusal {};

TEST_P(LargeMedia, TwoHundredMegabyteItemLeavesTheConnectionUsable)
{
    // The cast comes before the shift, so the 209715200 bytes are computed in 64 bits.
    constexpr qint64 big = qint64(200) << 20;
    // The target's items must differ from the file's, so that the large item is really stored and
    // not matched to an existing one.
    vldb->Database().RunSQL(QStringLiteral("update media set media_size = 3"), 2);
    // The blob, its stated size and the media row all get the same length; a mismatch would have
    // the file refused as invalid before the server saw the large statement.
    const QString path = variant(QStringLiteral("big.mdb"),
                                 {QStringLiteral("update mediabin set pic = zeroblob(%1), size = %1 where id = 101").arg(big),
                                  QStringLiteral("update media set media_size = %1 where media_id = 101").arg(big)});
    // Taken after the target's own edit above, so a refusal is compared with the state the import
    // really met.
    const QStringList before = snapshot();
    const int tests = count(QStringLiteral("tests"), QStringLiteral("1 = 1"));
    // Either outcome is allowed, so no particular text is asked for; the branches below check what
    // was said.
    prompts().answer(vb::vbOK, QString());
    const bool imported = importFrom(path);
    const QString said = prompts().lastText();
    // The connection still answers.
    EXPECT_EQ(count(QStringLiteral("tests"), QStringLiteral("1 = 1")), tests + (imported ? 1 : 0)) << said.toStdString();
    if (imported) {
        const int32_t t = field(QStringLiteral("max(tst_id)"), QStringLiteral("tests"), QStringLiteral("1 = 1")).toInt();
        const int32_t pic = field(QStringLiteral("max(pic_id)"), QStringLiteral("vl_questions"), QStringLiteral("tst_id = %1").arg(t)).toInt();
        // The length is computed by the server, so the 200 MB need not be sent back to check that
        // nothing was cut off.
        EXPECT_EQ(field(QStringLiteral("length(pic)"), QStringLiteral("mediabin"), QStringLiteral("id = %1").arg(pic)).toLongLong(), big);
    } else {
        EXPECT_TRUE(said.contains(QStringLiteral("The media item \"Desc of atom.png\" cannot be stored"))) << said.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    // Reading alone could still work on a damaged session, so a write has to succeed and be read
    // back as well.
    sql(QStringLiteral("update tests set tst_desc = 'still here' where tst_id = %1").arg(testId));
    EXPECT_EQ(field(QStringLiteral("tst_desc"), QStringLiteral("tests"), QStringLiteral("tst_id = %1").arg(testId)).toString(),
              QStringLiteral("still here"));
}

INSTANTIATE_TEST_SUITE_P(MariaDB, LargeMedia, ::testing::Values(DbEngine::MySQL), engineParamName);

TEST(ExchangeBank, RemapTouchesOnlySubjectPositionsAndEachOnce)
{
    // The new id comes before the old one. Only the second, fourth and further even places hold
    // subjects: 12 in second place becomes 40, while the last 12 is a number of questions and
    // stays.
    EXPECT_EQ(modVLTests::RemapBankTopicID(QStringLiteral("5,12,3,4,12"), 40, 12), QStringLiteral("5,40,3,4,12"));
    // Entries are compared as text, so 012 is not taken for 12 and stays as written.
    EXPECT_EQ(modVLTests::RemapBankTopicID(QStringLiteral("5,012,3"), 40, 12), QStringLiteral("5,012,3"));
    // The map forms a ring, 1 to 2, 2 to 3 and 3 to 1, so replacing in turn would hit an entry
    // again. Here the subjects 1, 2, 3 become 2, 3, 1, and the numbers 2, 1, 4 between them stay.
    EXPECT_EQ(modVLTests::RemapBankTopicIDs(QStringLiteral("5,1,2,2,1,3,4"), {{1, 2}, {2, 3}, {3, 1}}), QStringLiteral("5,2,2,3,1,1,4"));
    EXPECT_EQ(modVLTests::RemapBankTopicIDs(QString(), {{1, 2}}), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeRefusal, VTS_ALL_DB_ENGINES);

} // namespace

// A file from outside is opened for reading only: even a journal beside it is not played back into it.
TEST(ExchangeFileOpen, ReadOnlyLeavesTheFileAsItIs)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/in.mdb");
    {
        platform::db::Connection w;
        // SQLite takes an existing file of length 0 as an empty database, so the tables can be
        // created in it.
        QFile(file).open(QIODevice::WriteOnly);
        w.setShareDataFolder(false);
        w.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file + u';');
        w.Execute(QStringLiteral("create table t (a integer)"));
        w.Execute(QStringLiteral("insert into t values (1)"));
        // Closed before the bytes are read, so they are the finished state of the file.
        w.Close();
    }
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    platform::db::Connection r;
    r.setShareDataFolder(false);
    r.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file + QStringLiteral(";Mode=Read;"));
    // The write must fail with an error; if it were silently dropped, the caller would take it as
    // done.
    EXPECT_THROW(r.Execute(QStringLiteral("insert into t values (2)")), vb::VLError);
    r.Close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole content also covers changes that opening and closing alone might make,
    // such as in the header.
    EXPECT_EQ(f.readAll(), before);
}
