// The maintenance program: the caller token, compact on each engine, backup.
#include "Tools/ToolsProgram.h"
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "common/modSuiteKeys.h"
#include "tests/support/SuiteDbFixture.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vts::test::prompts;

namespace {

// Options carry a start hook that records the command in started and launches nothing, so a test
// can check which program would have been run.
class Tools : public vts::test::SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the parameters are filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        options.params = &params;
        // Program and arguments are joined with a space, so a start without arguments is recorded
        // with a trailing one, as in "veltora ".
        options.start = [this](const QString& program, const QStringList& args) {
            started << program + u' ' + args.join(u' ');
            return true;
        };
    }
    CDAC_ADO_Params params;
    ToolsProgram::Options options;
    QStringList started;
};

TEST(ToolsCompact, SqlServerShrinksTheDatabase)
{
    EXPECT_EQ(ToolsProgram::SqlServerCompactStatement(QStringLiteral("Veltora")), QStringLiteral("DBCC SHRINKDATABASE ([Veltora])"));
    // A closing bracket is doubled, so a]b; drop stays one bracketed name and the text after the
    // semicolon cannot become a statement.
    EXPECT_EQ(ToolsProgram::SqlServerCompactStatement(QStringLiteral("a]b; drop")), QStringLiteral("DBCC SHRINKDATABASE ([a]]b; drop])"));
}

TEST_P(Tools, WrongTokenWarnsAndEnds)
{
    prompts().answer(vb::vbOK, QStringLiteral("started by Veltora"));
    // The command itself is valid here, so the refusal comes from the token; the second run passes
    // no arguments at all.
    EXPECT_EQ(ToolsProgram::Run({QStringLiteral("123"), QStringLiteral("Compact")}, options), ToolsProgram::Outcome::Refused);
    prompts().answer(vb::vbOK);
    EXPECT_EQ(ToolsProgram::Run({}, options), ToolsProgram::Outcome::Refused);
    EXPECT_TRUE(started.isEmpty());
}

TEST_P(Tools, CompactsAndStartsVeltora)
{
    {
        // About 600,000 characters are written and deleted, which leaves free space in the SQLite
        // file for the compaction to give back. The inner scope destroys this VLDatabase before
        // Run starts.
        VLDatabase db(&params);
        for (int i = 0; i < 300; ++i)
            db.ExecuteSQL(QStringLiteral("insert into logs (log_ta_id, log_type, log_message, log_where) values (1, 1, '%1', 'x')")
                              .arg(QString(2000, QChar(u'a' + i % 26))));
        db.ExecuteSQL(QStringLiteral("delete from logs"));
    }
    // The size is measured for SQLite alone; the other engines take 0 and skip the comparison
    // below.
    const qint64 before = db.engine == vts::test::DbEngine::SQLite ? QFileInfo(db.file(QStringLiteral("Veltora.MDB"))).size() : 0;
    EXPECT_EQ(ToolsProgram::Run({modSuiteKeys::ToolsCallerToken(), QStringLiteral("Compact")}, options), ToolsProgram::Outcome::Compacted);
    EXPECT_EQ(started, QStringList{QStringLiteral("veltora ")});
    if (db.engine == vts::test::DbEngine::SQLite) {
        EXPECT_LT(QFileInfo(db.file(QStringLiteral("Veltora.MDB"))).size(), before / 2);
    }
    // The database still opens with its schema.
    VLDatabase after(&params);
    EXPECT_EQ(after.Count(QStringLiteral("takers"), QStringLiteral("ta_username = 'admin'")), 1);
}

TEST_P(Tools, BackupCopiesTheFiles)
{
    if (db.engine != vts::test::DbEngine::SQLite)
        GTEST_SKIP() << "server databases are backed up by the server's tools";
    QTemporaryDir where;
    platform::PromptReply pick;
    pick.accepted = true;
    pick.files = QStringList{where.path()};
    prompts().reply(platform::PromptRequest::Folder, pick);
    prompts().answer(vb::vbOK, QStringLiteral("backed up"));
    EXPECT_EQ(ToolsProgram::Run({modSuiteKeys::ToolsCallerToken(), QStringLiteral("Backup")}, options), ToolsProgram::Outcome::BackedUp);
    for (const char* f : {"Veltora.MDB", "QBank.MDB", "Media.MDB", "Essay.MDB"}) {
        const QString copy = where.path() + QStringLiteral("/VLBackup/") + QLatin1String(f);
        ASSERT_TRUE(QFileInfo::exists(copy)) << f;
        // Equal sizes are compared, not contents.
        EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(db.file(QLatin1String(f))).size());
    }
    EXPECT_EQ(started.size(), 1);
    // Cancelling the folder choice does nothing.
    platform::PromptReply cancel;
    prompts().reply(platform::PromptRequest::Folder, cancel);
    EXPECT_EQ(ToolsProgram::Run({modSuiteKeys::ToolsCallerToken(), QStringLiteral("Backup")}, options), ToolsProgram::Outcome::Cancelled);
    // Still the one start from the backup above, so the cancelled run added none.
    EXPECT_EQ(started.size(), 1);
}

// The TEST_P cases run once per engine in this list; the statement test above is a plain TEST and
// runs once.
INSTANTIATE_TEST_SUITE_P(Engines, Tools, VTS_ALL_DB_ENGINES);

} // namespace
