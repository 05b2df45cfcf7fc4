// The scores file: its name, its folder, the questions on the way and the file
// itself, read back by plain queries, with the stand-alone database on each engine.
#include "Rizode/ScoresFile.h"
#include "platform/FileWriting.h"
#include "tests/Rizode/RizodeFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace vts::test;
using rizode::ScoresFile::FileName;

namespace {

// Checks how a finished or unfinished attempt is exported to a scores file, from the file's name
// to its contents. The fixture sets up a taker with an attempt, and exportIt() runs the export
// with a folder chooser that answers from a queue, while prompts() answers the messages. Plain
// then opens the result through Qt's own SQLite driver, so the file is judged without the
// program's database layer. The failure cases check that an existing file survives and that
// nothing else is left in the folder.
TEST(ScoresFileName, ReplacesTheCharactersAFileNameCannotHold)
{
    struct Case {
        const char* person;
        const char* test;
        QVariant attempts;
        const char* expected;
    };
    // The name is person_test#attempts.mdb. Characters such as the colon, the dot and the slash
    // each become an underscore, in the person's name too, so "v.2" turns into "v_2". A # is kept,
    // and a Null attempt number leaves nothing between # and the extension.
    const Case cases[] = {
        {"Test Taker", "Unit 3: Fractions", 2, "Test Taker_Unit 3_ Fractions#2.mdb"},
        {"Test Taker", "Unit 3: Fractions v.2", 1, "Test Taker_Unit 3_ Fractions v_2#1.mdb"},
        {"J. Doe", "a\\b/c*d?e\"f<g>h|i", 10, "J_ Doe_a_b_c_d_e_f_g_h_i#10.mdb"},
        {"Ann Lee", "Quiz #4", QVariant(), "Ann Lee_Quiz #4#.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileName(QString::fromUtf8(c.person), QString::fromUtf8(c.test), c.attempts), QString::fromUtf8(c.expected))
            << c.test;
}

TEST(ScoresFileName, StartFolderAndAutomaticExportByExitOption)
{
    using namespace rizode::ScoresFile;
    // The Scores folder serves options 0 and 2 and also the unknown 7, with or without a slash at
    // the end of the program folder. Option 1 starts at the removable disks, and option 3 has no
    // folder at all.
    EXPECT_EQ(StartFolder(0, QStringLiteral("/opt/vts")), QStringLiteral("/opt/vts/Scores/"));
    EXPECT_EQ(StartFolder(2, QStringLiteral("/opt/vts/")), QStringLiteral("/opt/vts/Scores/"));
    EXPECT_EQ(StartFolder(7, QStringLiteral("/opt/vts")), QStringLiteral("/opt/vts/Scores/"));
    EXPECT_EQ(StartFolder(1, QStringLiteral("/opt/vts")), QStringLiteral("/media/"));
    EXPECT_TRUE(StartFolder(3, QStringLiteral("/opt/vts")).isEmpty());
    // Indexed by exit option: 1 and 2 export without being asked, 0, 3 and 4 do not.
    const bool automatic[] = {false, true, true, false, false};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(ExportsAutomatically(i), automatic[i]) << i;
}

class ScoresFile : public RizodeTest {
protected:
    void SetUp() override
    {
        RizodeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDateTime t(QDate(2026, 3, 10), QTime(10, 0, 0));
        const int32_t cl = addClass(QStringLiteral("ALG"));
        test = addTest(QStringLiteral("Unit 3: Fractions"), t.addDays(-1), t.addDays(10), cl);
        otherTest = addTest(QStringLiteral("Other"), t.addDays(-1), t.addDays(10), cl);
        taker = addUser(QStringLiteral("tt"), QStringLiteral("secret"), 1);
        other = addUser(QStringLiteral("other"), QStringLiteral("pw"), 1);
        db().RunSQL(QStringLiteral("update takers set ta_first = 'Test', ta_last = 'Taker', ta_email = 't@example.org' where ta_id = %1")
                        .arg(taker));
        // The attempt number 2 becomes the "#2" in target(), so the two must change together.
        attempt = addAttempt(taker, test, QStringLiteral("2"), true, 3);
        // Ties the test to its id in the institution's database, 901. The second row, 902, belongs
        // to another test and must not reach the file.
        db().RunSQL(QStringLiteral("insert into standalone (tst_id, cl_id, cl_name, tst_name, new_tst_id, imported) values "
                                   "(901, 77, 'ALG', 'Unit 3: Fractions', %1, %2)")
                        .arg(test)
                        .arg(b(false)));
        db().RunSQL(QStringLiteral("insert into standalone (tst_id, cl_id, cl_name, tst_name, new_tst_id, imported) values "
                                   "(902, 77, 'ALG', 'Other', %1, %2)")
                        .arg(otherTest)
                        .arg(b(true)));
        exitOption(QStringLiteral("2"));
        // The session decides whose attempts may be exported, and its personal name becomes the
        // first part of the file name.
        rizode::Session().setUserTAID(taker);
        rizode::Session().userPersonalName = QStringLiteral("Test Taker");
        ASSERT_TRUE(out.isValid());
    }
    int32_t addAttempt(int32_t ta, int32_t tst, const QString& attempts, bool finished, int questions)
    {
        // Fills the columns with values of several types, among them a fraction, a date with
        // seconds, booleans and a text with commas, so that a wrong conversion shows when the file
        // is compared with the source.
        db().RunSQL(QStringLiteral("insert into summary (tst_id, ta_id, cl_id, su_attempts, su_lastscore, su_test_center, su_q_bank, "
                                   "su_finished, su_exit_ok, su_datestarted, su_timeused, su_passed) values (%1, %2, 3, %3, 87.5, "
                                   "'Room 4', '1,2,3', %4, %5, ")
                        .arg(tst)
                        .arg(ta)
                        .arg(attempts, b(finished), b(true))
                    + db().EscapeDateDB(QDateTime(QDate(2026, 3, 9), QTime(9, 30, 15))) + QStringLiteral(", 612.25, ") + b(true)
                    + u')');
        // Read straight after the insert, before another summary row can be added.
        const int32_t su = lastId(QStringLiteral("summary"), QStringLiteral("su_id"));
        for (int q = 1; q <= questions; ++q)
            db().RunSQL(QStringLiteral("insert into detail (de_id, su_id, section_id, de_score, de_answer, de_feedbackrtf, "
                                       "de_timespent, de_bookmark) values (%1, %2, 1, %3, 'A%1', '{\\rtf1 c%1}', 1.5, %4)")
                            .arg(q)
                            .arg(su)
                            .arg(q * 0.5)
                            .arg(b(q == 2)));
        return su;
    }
    void exitOption(const QString& option)
    {
        // Clears the table first, so that one row alone decides the exit option, even when a test
        // changes it midway.
        db().RunSQL(QStringLiteral("delete from tst_st"));
        db().RunSQL(QStringLiteral("insert into tst_st (tst_id, st, option_login, option_take, option_exit) values (1, ") + b(true)
                    + QStringLiteral(", '0', '0', '") + option + QStringLiteral("')"));
    }
    // A chooser that answers from the queue (empty text: cancel) and records its start folders.
    rizode::ScoresFile::FolderChooser chooser()
    {
        // folder works both ways: it arrives holding the start folder, which is noted, and leaves
        // holding the answer. Returning false means cancel, and so does an empty queue, which
        // keeps a test from looping when the export asks once too often.
        return [this](QString& folder, const QString& title) {
            starts << folder;
            EXPECT_EQ(title, QStringLiteral("Select a location for the scores file"));
            if (answers.isEmpty() || answers.first().isEmpty()) {
                if (!answers.isEmpty())
                    answers.removeFirst();
                return false;
            }
            folder = answers.takeFirst();
            return true;
        };
    }
    bool exportIt(int32_t su) { return rizode::ScoresFile::ExportTest(rizode::Session(), su, chooser()); }
    // Must match what FileName makes of the names and the attempt number in SetUp.
    QString target() const { return out.filePath(QStringLiteral("Test Taker_Unit 3_ Fractions#2.mdb")); }

    // The file opened with the plain driver.
    struct Plain {
        // Each object gets a connection name of its own, because Qt replaces a connection that is
        // added again under the same name.
        explicit Plain(const QString& file) : name(QUuid::createUuid().toString())
        {
            // The handle is local to the constructor, and rows() keeps its handle and query local
            // too. removeDatabase in the destructor needs all of them gone, or Qt warns that the
            // connection is still in use.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(file);
            // Read-only access keeps the check from creating a missing file or changing the one
            // under test.
            d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            ok = d.open();
        }
        ~Plain() { QSqlDatabase::removeDatabase(name); }
        QList<QSqlRecord> rows(const QString& sql)
        {
            QList<QSqlRecord> out;
            QSqlQuery q(QSqlDatabase::database(name));
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next())
                out << q.record();
            return out;
        }
        QString name;
        bool ok = false;
    };

    int32_t test = 0, otherTest = 0, taker = 0, other = 0, attempt = 0;
    QTemporaryDir out;
    QStringList answers, starts;
};

TEST_P(ScoresFile, HoldsTheAttemptWholeInExactlyFourTablesWithoutThePassword)
{
    const QString scores = program.path() + QStringLiteral("/Scores");
    // The folder must exist for the export to offer it. The trailing slash in the start folder
    // checked below comes from the export.
    ASSERT_TRUE(QDir().mkpath(scores));
    answers << out.path();
    prompts().answer(vb::vbOK, QStringLiteral("The Scores File has been saved successfully as '") + target() + u'\'');
    ASSERT_TRUE(exportIt(attempt));
    EXPECT_EQ(starts, QStringList{scores + u'/'});
    ASSERT_TRUE(QFileInfo::exists(target()));
    // Hidden files are listed as well, so a temporary file left beside the result would show up
    // here.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target()).fileName()});

    Plain file(target());
    ASSERT_TRUE(file.ok);
    QStringList tables;
    // sqlite_master names indexes, views and triggers along with tables, so an extra object of any
    // kind breaks the comparison.
    for (const QSqlRecord& r : file.rows(QStringLiteral("select type, name from sqlite_master order by name")))
        tables << r.value(0).toString() + u' ' + r.value(1).toString();
    EXPECT_EQ(tables, (QStringList{QStringLiteral("table detail"), QStringLiteral("table standalone"), QStringLiteral("table summary"),
                                   QStringLiteral("table takers")}));

    // Every column of each source row, by name, the same in the file.
    const auto same = [&](const QString& table, const QString& where, int expectedRows) {
        // The source is read with the same condition as the file, and the two are walked in step.
        // That requires the same row order, which is why the call for detail carries an "order
        // by".
        RecordsetPtr src = db().RunSQLReturnRS(QStringLiteral("select * from %1 where %2").arg(table, where), 3, 1, 1);
        const QList<QSqlRecord> rows = file.rows(QStringLiteral("select * from %1 where %2").arg(table, where));
        ASSERT_EQ(int(rows.size()), expectedRows) << table.toStdString();
        // Counts without the condition, to show that no rows of other attempts, takers or tests
        // came along.
        ASSERT_EQ(file.rows(QStringLiteral("select count(*) from ") + table).first().value(0).toInt(), expectedRows);
        for (const QSqlRecord& row : rows) {
            // An assertion that fails in this lambda ends the lambda alone; the test goes on to
            // the next table.
            ASSERT_FALSE(src->Eof());
            EXPECT_EQ(row.count(), src->FieldCount()) << table.toStdString();
            for (int i = 0; i < src->FieldCount(); ++i) {
                const QString col = src->Fields(i).Name().toLower();
                const QVariant a = src->value(i), f = row.value(col);
                SCOPED_TRACE((table + u'.' + col).toStdString());
                // The one column that must differ: the password is Null in the file, whatever the
                // source holds.
                if (table == QStringLiteral("takers") && col == QStringLiteral("ta_password")) {
                    EXPECT_TRUE(f.isNull());
                } else if (a.isNull()) {
                    EXPECT_TRUE(f.isNull()) << f.toString().toStdString();
                } else if (a.typeId() == QMetaType::QDateTime) {
                    // SQLite has no date type, so the value comes back as text. Cutting it to 19
                    // characters and turning T into a space accepts both usual forms:
                    // 2026-03-09T09:30:15.000 becomes 2026-03-09 09:30:15.
                    EXPECT_EQ(f.toString().left(19).replace(u'T', u' '), a.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                } else if (a.typeId() == QMetaType::Bool) {
                    // SQLite stores a boolean as a number, so the comparison is between zero and
                    // not zero.
                    EXPECT_EQ(f.toInt() != 0, a.toBool());
                } else if (a.typeId() == QMetaType::Double || f.typeId() == QMetaType::Double) {
                    // Taken when either side is a double, since the engines may report the same
                    // number in different types. Comparing texts could then fail on the notation
                    // alone.
                    EXPECT_DOUBLE_EQ(f.toDouble(), a.toDouble());
                } else {
                    EXPECT_EQ(f.toString(), a.toString());
                }
            }
            src->MoveNext();
        }
        src->Close();
    };
    same(QStringLiteral("summary"), QStringLiteral("su_id = %1").arg(attempt), 1);
    same(QStringLiteral("detail"), QStringLiteral("su_id = %1 order by de_id").arg(attempt), 3);
    same(QStringLiteral("takers"), QStringLiteral("ta_id = %1").arg(taker), 1);
    same(QStringLiteral("standalone"), QStringLiteral("new_tst_id = %1").arg(test), 1);
    EXPECT_EQ(file.rows(QStringLiteral("select ta_username, ta_password is null from takers")).first().value(0).toString(),
              QStringLiteral("tt"));
    EXPECT_EQ(file.rows(QStringLiteral("select count(*) from takers where ta_password is null")).first().value(0).toInt(), 1);
    // The file keeps the institution's test id, 901, through which the scores find their test
    // there.
    EXPECT_EQ(file.rows(QStringLiteral("select tst_id, cl_name from standalone")).first().value(0).toInt(), 901);
    // The stand-alone database is left as it was.
    EXPECT_EQ(vl().SelectSingletonField(QStringLiteral("ta_password"), QStringLiteral("takers"),
                                        QStringLiteral("ta_id = %1").arg(taker))
                  .isNull(),
              false);
}

TEST_P(ScoresFile, UnknownAnotherTakersOrTestlessAttemptsAndOptionThreeWriteNothing)
{
    // One attempt belongs to another taker, the next points to a test id that does not exist, and
    // 987654 is no attempt at all.
    const int32_t theirs = addAttempt(other, test, QStringLiteral("1"), true, 1);
    const int32_t orphan = addAttempt(taker, 999999, QStringLiteral("1"), false, 1);
    EXPECT_FALSE(exportIt(987654));
    EXPECT_FALSE(exportIt(theirs));
    EXPECT_FALSE(exportIt(orphan));
    // The refusal comes before the folder is asked for, and without a message.
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(prompts().shown().isEmpty());

    exitOption(QStringLiteral("3"));
    prompts().answer(vb::vbOK, QStringLiteral("Saving tests out to a file is not permitted."));
    EXPECT_FALSE(exportIt(attempt));
    // With option 3 the message ends the export, and the chooser is never opened.
    EXPECT_TRUE(starts.isEmpty());

    // Option 1 starts where removable disks are; a cancel ends without a message.
    exitOption(QStringLiteral("1"));
    answers << QString();
    EXPECT_FALSE(exportIt(attempt));
    EXPECT_EQ(starts, QStringList{QStringLiteral("/media/")});
    // The one message on record is the refusal under option 3, so the cancel added none.
    EXPECT_EQ(prompts().shown().size(), 1);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_P(ScoresFile, AnUnfinishedAttemptExportsAndAnExistingFileIsReplacedOnlyAfterYes)
{
    const int32_t unfinished = addAttempt(taker, test, QStringLiteral("2"), false, 2);
    // The new attempt also has number 2 and so the same file name. With the finished one gone, the
    // summary in the file can come from the unfinished attempt alone.
    db().RunSQL(QStringLiteral("delete from summary where su_id = %1").arg(attempt));
    // This text is not a database, so the file can be opened below just when it has really been
    // replaced.
    ASSERT_TRUE(platform::WriteFileWhole(target(), QByteArray("old scores")));
    exitOption(QStringLiteral("0"));
    // Two answers, because the No to overwriting leads back to the folder chooser.
    answers << out.path() << out.path();
    prompts().answer(vb::vbNo, QStringLiteral("already exists. Do you want to overwrite it?"));
    // The same question comes twice, and the two queued texts check different parts of it.
    prompts().answer(vb::vbYes, QStringLiteral("A scores file with the same name (") + target() + u')');
    prompts().answer(vb::vbOK, QStringLiteral("saved successfully"));
    ASSERT_TRUE(exportIt(unfinished));
    // Each round opens on the start folder again.
    EXPECT_EQ(starts, QStringList(2, program.path() + QStringLiteral("/Scores/")));
    Plain file(target());
    ASSERT_TRUE(file.ok);
    // Two questions and su_finished = 0 identify the unfinished attempt; the deleted one had three
    // questions and was finished.
    EXPECT_EQ(file.rows(QStringLiteral("select count(*) from detail")).first().value(0).toInt(), 2);
    EXPECT_EQ(file.rows(QStringLiteral("select su_finished from summary")).first().value(0).toInt(), 0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_P(ScoresFile, AMissingFolderAsksAgainAndAFailedExportKeepsTheOldFileAndNoTemporaryFile)
{
    const QString missing = out.filePath(QStringLiteral("gone"));
    // The missing folder brings a message and then the chooser again, where the empty answer
    // cancels. That makes two start folders.
    answers << missing << QString();
    prompts().answer(vb::vbOK, QStringLiteral("Error finding directory for file '") + missing + QStringLiteral("/Test Taker_Unit 3_ Fractions#2.mdb'.\r\n\r\nIf you are trying to use a removable disk"));
    EXPECT_FALSE(exportIt(attempt));
    EXPECT_EQ(starts.size(), 2);

    // A failure while building: the old file stays, nothing else is left beside it.
    ASSERT_TRUE(platform::WriteFileWhole(target(), QByteArray("old scores")));
    // Without this table the export fails after the Yes to overwriting. The old file may therefore
    // not be removed or written over until the new one is complete.
    db().RunSQL(QStringLiteral("drop table standalone"));
    answers << out.path();
    prompts().answer(vb::vbYes, QStringLiteral("already exists"));
    prompts().answer(vb::vbOK, QStringLiteral("Error when creating scores file: "));
    EXPECT_FALSE(exportIt(attempt));
    // The mask 0x70 picks the icon out of the style value, leaving the buttons and the default
    // button aside.
    EXPECT_EQ(prompts().shown().last().style & 0x70, int(vb::vbCritical));
    EXPECT_TRUE(prompts().lastText().endsWith(QStringLiteral("\n\nTry again. If you are saving to a floppy, try a different floppy.")));
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old scores"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST_P(ScoresFile, AFolderThatCannotBeWrittenFails)
{
    // A folder no one may write to, the superuser included.
    answers << QStringLiteral("/proc/self");
    // /proc belongs to the kernel, which refuses new files there even to root, so this case also
    // holds where the permission test below is skipped.
    prompts().answer(vb::vbOK, QStringLiteral("Error when creating scores file: "));
    EXPECT_FALSE(exportIt(attempt));
    // Shows that the error message was really shown: an answer that nobody asked for would still
    // be pending.
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_P(ScoresFile, AReadOnlyFolderFailsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(platform::WriteFileWhole(target(), QByteArray("old scores")));
    // Read and execute let the export see the old file and ask about it, but without write
    // permission no file can be created or renamed in the folder.
    ASSERT_TRUE(QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    answers << out.path();
    prompts().answer(vb::vbYes, QStringLiteral("already exists"));
    prompts().answer(vb::vbOK, QStringLiteral("Error when creating scores file: "));
    EXPECT_FALSE(exportIt(attempt));
    // Permission to write is given back, since the temporary folder could not delete its contents
    // without it.
    QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old scores"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ScoresFile, VTS_ALL_DB_ENGINES);

} // namespace
