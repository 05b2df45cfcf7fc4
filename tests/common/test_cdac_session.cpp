// The database session on every engine: quoting round trips, the schema-version
// rule, new keys, errors left readable, transactions and the custom connection.
#include "common/CDAC_ADO.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;
using vts::test::DbEngine;
using vts::test::prompts;

namespace {

// Runs one CDAC_ADO session per test against a few small tables and checks what callers rely on:
// escaped literals that match stored values, keys of new rows, the version rule, error numbers and
// sources, and transactions over several logical databases. The fixture creates the tables, fills
// a CDAC_ADO_Params and hands it to the session before its first use. The last argument of count
// and the second of RunSQL choose the logical database: 1 main, 2 media, 3 question bank, 5 the
// custom file. On SQLite the first three are separate files, on a server one connection. This
// helper turns a raised VLError into its number, with 0 for none.
int errorNumber(const std::function<void()>& f, QString* source = nullptr)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        if (source)
            *source = e.Source();
        return e.Number();
    }
    return 0;
}

// The tables are made by hand with just the columns the tests need. Column types such as autoid
// are words of the fixture, which createTable has to turn into those of the engine. The admin
// table starts without a row, so a test that opens the databases explicitly has to store a version
// first or pass the override.
class CdacSession : public vts::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("admin"), QStringLiteral("ad_version text(50), ad_loglevel int"));
        createTable(QStringLiteral("takers"), QStringLiteral("ta_id autoid, ta_last text(50), ta_isdisabled bool, ta_created date, ta_note memo"));
        // The third argument names the file that gets the table on SQLite, so media and questions
        // lie outside the main file.
        createTable(QStringLiteral("media"), QStringLiteral("media_id autoid, media_desc text(255)"), QStringLiteral("Media.MDB"));
        createTable(QStringLiteral("qb_questions"), QStringLiteral("q_id autoid, q_text memo"), QStringLiteral("QBank.MDB"));
        params.setLDBType(db.dbType());
        if (db.engine == DbEngine::SQLite) {
            params.setSPath(db.folder);
            params.setSDBName(db.file(QStringLiteral("Veltora.MDB")));
            params.setSDBNameMedia(db.file(QStringLiteral("Media.MDB")));
            params.setSDBNameQB(db.file(QStringLiteral("QBank.MDB")));
            params.setSDBNameEssay(db.file(QStringLiteral("Essay.MDB")));
        } else {
            params.setSDBServer(db.host);
            params.setSDBPort(QString::number(db.port));
            params.setSDBUserName(db.user);
            params.setSDBPassword(db.password);
            // All four setters have the same signature, so a loop over member pointers gives each
            // logical database the one server database.
            for (auto set : {&CDAC_ADO_Params::setSDBName, &CDAC_ADO_Params::setSDBNameMedia, &CDAC_ADO_Params::setSDBNameQB,
                             &CDAC_ADO_Params::setSDBNameEssay})
                (params.*set)(db.database);
        }
        ado = std::make_unique<CDAC_ADO>();
        // The record has to be in place before the first statement, because a session without one
        // reads its settings from the registry.
        ado->setGDBParams(&params);
    }
    void TearDown() override
    {
        // Closes the session's connections before the base class clears up.
        ado.reset();
        DbTest::TearDown();
    }
    long count(const QString& sql, int dbtype = 1)
    {
        return ado->RunSQLReturnRS(sql, 0, 1, dbtype)->Fields(0).Value().toLongLong();
    }
    // Leaves at most one row in admin. A normal text is stored as the version, "<null>" makes a
    // row whose version is null, and an empty text leaves the table without a row.
    void setVersion(const QString& v)
    {
        ado->RunSQL(QStringLiteral("delete from admin"));
        if (v == u"<null>")
            ado->RunSQL(QStringLiteral("insert into admin (ad_loglevel) values (0)"));
        else if (!v.isEmpty())
            ado->RunSQL(QStringLiteral("insert into admin (ad_version) values ('") + ado->EscapeSQL(v) + QStringLiteral("')"));
    }

    CDAC_ADO_Params params;
    std::unique_ptr<CDAC_ADO> ado;
};

TEST_P(CdacSession, QuotedTextsRoundTrip)
{
    // Each text aims at one way of breaking a literal. The share path ends in a backslash, which
    // would swallow the closing quote on an engine that treats it as an escape. The last text
    // would end the literal and start a statement of its own if its quote were not escaped.
    const QStringList texts = {QStringLiteral("a\\b'c"), QStringLiteral("O'Neil's \"quote\""), QStringLiteral("\\\\server\\share\\"),
                               QStringLiteral("\u00C4rger \u00FCber \u00DF \u20AC \u00E9t\u00E9"), QStringLiteral("'; drop table takers; --")};
    for (const QString& t : texts) {
        ado->RunSQL(QStringLiteral("delete from takers"));
        ado->RunSQL(QStringLiteral("insert into takers (ta_last) values ('") + ado->EscapeSQL(t) + QStringLiteral("')"));
        RecordsetPtr rs = ado->RunSQLReturnRS(QStringLiteral("select ta_last from takers where ta_last = '") + ado->EscapeSQL(t) + u'\'');
        // Stops here when the row is not found, because there would be no current row to read a
        // field from.
        ASSERT_FALSE(rs->Eof()) << t.toStdString();
        EXPECT_EQ(rs->Fields(0).Value().toString(), t);
    }
}

TEST_P(CdacSession, SchemaVersionRule)
{
    struct Case { const char* stored; bool accepted; };
    const Case cases[] = {{"2.4.15.0", true}, {"2.4.15.3", true}, {"2.4.14.0", false}, {"2.4.150.0", false},
                          {"2.4.15", false}, {"<null>", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ado->OpenDBs(true);
        setVersion(QLatin1String(c.stored));
        // A new session for each case, so that its opening reads the version just stored.
        CDAC_ADO fresh;
        fresh.setGDBParams(&params);
        if (!c.accepted) {
            const QString shown = QLatin1String(c.stored) == u"<null>" ? QString() : QLatin1String(c.stored);
            // The answer has to be waiting before OpenDBs, which shows the message while it runs.
            // For a null version and for an empty table the message has nothing after "DB Version:
            // ".
            prompts().answer(vb::vbOK, QStringLiteral("ERROR - The current VL database version is not compatible with the application's version.\r\n\r\nDB Version: ")
                                           + shown + QStringLiteral("\r\nVL Version: 2.4.15"));
        }
        fresh.OpenDBs(false);
        // A refused version is reported through OpenResult as -1 and does not raise.
        EXPECT_EQ(fresh.OpenResult(), c.accepted ? 0 : -1);
        // The override opens any version.
        CDAC_ADO tool;
        tool.setGDBParams(&params);
        tool.OpenDBs(true);
        EXPECT_EQ(tool.OpenResult(), 0);
    }
}

TEST_P(CdacSession, AddedRowKeyComesBackOnEveryEngine)
{
    // Keys must grow from row to row. Starting from 0 also demands that the first one is positive.
    int previous = 0;
    for (int i = 0; i < 3; ++i) {
        RecordsetPtr rs = ado->RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3);
        rs->AddNew();
        ado->SetNextInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
        const QVariant before = rs->Fields(QStringLiteral("ta_id")).Value();
        EXPECT_EQ(before.isNull(), db.engine != DbEngine::PostgreSQL);   // the sequence gives it before storing
        rs->Fields(QStringLiteral("ta_last")).setValue(QStringLiteral("N%1").arg(i));
        rs->Update();
        const int id = ado->RetrieveLastInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
        if (db.engine == DbEngine::PostgreSQL) {
            // The number taken from the sequence must be the one the row keeps, or child rows
            // prepared with it would point nowhere.
            EXPECT_EQ(id, before.toInt());
        }
        EXPECT_GT(id, previous);
        // Looks the row up by key and name together, so a key that belongs to some other row is
        // noticed.
        EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_id = %1 and ta_last = 'N%2'").arg(id).arg(i)), 1);
        previous = id;
    }
}

// Asks for the key while the row is still unsaved and SetNextInsertID was not called, so the field
// is null on PostgreSQL as well.
TEST_P(CdacSession, NullKeyOfANewRowRaises557)
{
    RecordsetPtr rs = ado->RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3);
    rs->AddNew();
    QString source;
    EXPECT_EQ(errorNumber([&] { ado->RetrieveLastInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id")); }, &source),
              vb::vbObjectError + 557);
    EXPECT_EQ(source, QStringLiteral("CDAC"));
    // Drops the pending row, which was never meant to be stored.
    rs->CancelUpdate();
}

TEST_P(CdacSession, BooleansAndDatesMatchTheirLiterals)
{
    const QDateTime when(QDate(2010, 3, 5), QTime(14, 7, 9));
    RecordsetPtr rs = ado->RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3);
    rs->AddNew();
    ado->SetNextInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    // Text goes into the field here, while the conditions below use the form with true as second
    // argument, which is meant for SQL text. Both must stand for the same value.
    rs->Fields(QStringLiteral("ta_isdisabled")).setValue(ado->EscapeBoolDB(true, false));   // the text form, as the grids keep it
    rs->Fields(QStringLiteral("ta_created")).setValue(when);
    rs->Update();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_isdisabled = ") + ado->EscapeBoolDB(true, true)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_isdisabled = ") + ado->EscapeBoolDB(false, true)), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_created = ") + ado->EscapeDateDB(when)), 1);
    // The order of dates is tested as well as equality: 14:07:09 has to lie after 13:07:09 of the
    // same day and before 14:07:09 of the next.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_created < ") + ado->EscapeDateDB(when.addDays(1))
                    + QStringLiteral(" and ta_created > ") + ado->EscapeDateDB(when.addSecs(-3600))), 1);
    ado->RunSQL(QStringLiteral("update takers set ta_isdisabled = ") + ado->EscapeBoolDB(false, true));
    EXPECT_EQ(ado->RunSQLReturnRS(QStringLiteral("select ta_isdisabled from takers"))->Fields(0).Value(), QVariant(false));
}

TEST_P(CdacSession, TableAndColumnTestsAndIgnoredErrors)
{
    EXPECT_TRUE(ado->tableExists(QStringLiteral("takers")));
    EXPECT_FALSE(ado->tableExists(QStringLiteral("no_such_table")));
    EXPECT_TRUE(ado->columnExists(QStringLiteral("ta_last"), QStringLiteral("takers")));
    EXPECT_FALSE(ado->columnExists(QStringLiteral("ta_nothing"), QStringLiteral("takers")));
    EXPECT_TRUE(ado->tableExists(QStringLiteral("media"), 2));

    // With the last argument true a broken statement does not raise. The caller gets a recordset
    // that is closed, not a null pointer, and has to ask State or LastErrorOccurred.
    RecordsetPtr rs = ado->RunSQLReturnRS(QStringLiteral("select from where"), 0, 1, 1, true);
    EXPECT_EQ(rs->State(), adStateClosed);
    EXPECT_TRUE(ado->LastErrorOccurred());
    EXPECT_TRUE(ado->LastError().Source().endsWith(QStringLiteral("+CDAC_ADO/RunSQLReturnRS")));
    ado->RunSQLReturnRS(QStringLiteral("select * from takers"), 0, 1, 1, true);
    // A statement that succeeds clears the error kept from the one before, so the flag speaks only
    // of the latest call.
    EXPECT_FALSE(ado->LastErrorOccurred());

    QString source;
    EXPECT_NE(errorNumber([&] { ado->RunSQL(QStringLiteral("insert into nowhere values (1)")); }, &source), 0);
    // Each method appends its own name to the source of an error passing through, which lets the
    // suffix tell RunSQL from RunSQLReturnRS.
    EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/RunSQL")));
    EXPECT_NO_THROW(ado->RunSQL(QStringLiteral("insert into nowhere values (1)"), 1, true));
    EXPECT_TRUE(ado->LastErrorOccurred());
    ado->RunSQL(QStringLiteral("delete from takers where 1 = 0"), 1, true);   // the keep-alive's way of asking
    EXPECT_FALSE(ado->LastErrorOccurred());
    EXPECT_NE(errorNumber([&] { ado->RunSQLReturnRS(QStringLiteral("select nothing from takers")); }, &source), 0);
    EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/RunSQLReturnRS")));
}

TEST_P(CdacSession, TransactionOverTwoLogicalDatabasesRollsBackBoth)
{
    ado->BeginTrans(1);
    ado->BeginTrans(2);
    ado->RunSQL(QStringLiteral("insert into takers (ta_last) values ('t')"), 1);
    ado->RunSQL(QStringLiteral("insert into media (media_desc) values ('m')"), 2);
    // No transaction was begun for the question bank, yet this row has to disappear with the
    // others on every engine.
    ado->RunSQL(QStringLiteral("insert into qb_questions (q_text) values ('q')"), 3);
    ado->RollbackTrans(2);
    // On the files of a data folder the first database's insert was made while the
    // second's level was the innermost, so its commit cannot keep it and says so;
    // on a server both are one connection, and the insert belonged to the level rolled back.
    const int committed = errorNumber([&] { ado->CommitTrans(1); });
    if (db.engine == DbEngine::SQLite)
        EXPECT_NE(committed, 0);
    else
        EXPECT_EQ(committed, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from media"), 2), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qb_questions"), 3), 0);

    // The same nesting with a good end. The inner level is committed before the row for takers is
    // inserted, so that row belongs to the outer level alone and both commits can keep their work.
    ado->BeginTrans(1);
    ado->BeginTrans(2);
    ado->RunSQL(QStringLiteral("insert into media (media_desc) values ('kept')"), 2);
    ado->CommitTrans(2);
    ado->RunSQL(QStringLiteral("insert into takers (ta_last) values ('kept')"), 1);
    ado->CommitTrans(1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from media"), 2), 1);
    // Every logical database sees every table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from media"), 1), 1);
    if (db.engine != DbEngine::SQLite) {
        // On a server the numbers 1, 2 and 3 lead to the same connection object, which is why
        // their transactions nest.
        EXPECT_EQ(ado->GetConnection(3), ado->GetConnection(1));
        EXPECT_EQ(ado->GetConnection(2), ado->GetConnection(1));
    }
}

TEST_P(CdacSession, CustomConnectionIsAFileOfItsOwn)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/export.mdb");
    {
        // Opening refuses a file that does not exist, so an empty one is made first. The block
        // closes it again before the session opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ado->OpenCustomAccessConnection(file);
    ado->RunSQL(QStringLiteral("create table tests (tst_id integer primary key, tst_name varchar(40))"), 5);
    ado->RunSQL(QStringLiteral("insert into tests (tst_id, tst_name) values (1, 'x')"), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tests"), 5), 1);
    // The custom file is apart in both directions: it does not see takers, and the main database
    // does not see its table.
    EXPECT_FALSE(ado->tableExists(QStringLiteral("takers"), 5));
    EXPECT_FALSE(ado->tableExists(QStringLiteral("tests"), 1));
    ado->CloseCustomConnection();
    // After closing there is no quiet reopening. Asking for the connection raises until a file is
    // opened again.
    EXPECT_EQ(errorNumber([&] { ado->GetCustomConnection(); }), vb::vbObjectError + 1001);

    // A missing file is reported as Jet reports it, and never created.
    QString source;
    // The refusal has to come before SQLite gets to open the path, since a plain open would create
    // an empty database there.
    EXPECT_EQ(errorNumber([&] { ado->OpenCustomAccessConnection(dir.path() + QStringLiteral("/missing.mdb")); }, &source), err::FileNotFound);
    EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/OpenCustomConnection")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/missing.mdb")));
}

TEST_P(CdacSession, MissingMediaFileIsReportedAtItsFirstUse)
{
    if (db.engine != DbEngine::SQLite)
        GTEST_SKIP() << "only Access keeps the media in a file of its own";
    // Opens once with the override, because admin holds no version, and shows that the session
    // works while the file exists.
    ado->OpenDBs(true);
    ASSERT_EQ(ado->OpenResult(), 0);
    // The session is dropped before the file is removed, and a new one then meets the folder
    // without it.
    ado.reset();
    ASSERT_TRUE(QFile::remove(db.file(QStringLiteral("Media.MDB"))));
    ado = std::make_unique<CDAC_ADO>();
    ado->setGDBParams(&params);
    ado->OpenDBs(true);
    EXPECT_EQ(ado->OpenResult(), 0);   // the main file opens
    prompts().answer(vb::vbOK, QStringLiteral("#3024: Could not find file"));
    // The failure comes with the first statement for logical database 2. The user sees the message
    // prepared above, and the caller gets error 60 of the application.
    EXPECT_EQ(errorNumber([&] { ado->RunSQLReturnRS(QStringLiteral("select * from media"), 0, 1, 2); }), vb::AppError(60));
    EXPECT_FALSE(QFile::exists(db.file(QStringLiteral("Media.MDB"))));
    // The main database goes on working.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 0);
}

INSTANTIATE_TEST_SUITE_P(db, CdacSession, VTS_ALL_DB_ENGINES);

} // namespace
