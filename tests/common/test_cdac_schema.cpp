// The database session on the suite's own schema, on every engine: the start-up
// version check, new keys, flags, dates and the tables of the other files.
#include "common/CDAC_ADO.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

#if __has_include("schema/CreateDatabase.h")
#include "schema/CreateDatabase.h"

using vts::test::DbEngine;

namespace {

// Builds the complete schema in an empty database on each engine, opens it through CDAC_ADO with
// the version check on, and then adds, updates and reads rows as the program would. SetUp fills a
// schema::Target and a CDAC_ADO_Params with the same place, creates the schema and only then makes
// the session, because the session expects finished tables. The test works with the values it
// stored itself: the key of the new taker goes into the summary row, and the key of that row into
// the detail row. Without the schema header a single skipped test takes the place of all this.
class CdacOnSchema : public vts::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before db is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        schema::Target target;
        target.engine = db.dbType();
        params.setLDBType(db.dbType());
        if (db.engine == DbEngine::SQLite) {
            // SQLite gets a folder of its own, in which the four logical databases are four files.
            const QString folder = db.folder + QStringLiteral("/fresh");
            ASSERT_TRUE(QDir().mkpath(folder));
            target.dataFolder = folder;
            params.setSPath(folder);
            params.setSDBName(folder + QStringLiteral("/Veltora.MDB"));
            params.setSDBNameMedia(folder + QStringLiteral("/Media.MDB"));
            params.setSDBNameQB(folder + QStringLiteral("/QBank.MDB"));
            params.setSDBNameEssay(folder + QStringLiteral("/Essay.MDB"));
        } else {
            target.host = db.host;
            target.port = db.port;
            target.database = db.database;
            target.user = db.user;
            target.password = db.password;
            params.setSDBServer(db.host);
            params.setSDBPort(QString::number(db.port));
            params.setSDBUserName(db.user);
            params.setSDBPassword(db.password);
            // On a server the four logical databases are one, so each name gets the same value.
            params.setSDBName(db.database);
            params.setSDBNameMedia(db.database);
            params.setSDBNameQB(db.database);
            params.setSDBNameEssay(db.database);
        }
        schema::CreateEmptyDatabase(target, QStringLiteral("secret"));
        ado = std::make_unique<CDAC_ADO>();
        ado->setGDBParams(&params);
    }
    void TearDown() override
    {
        // The session goes first, so that its connections are closed before the base class clears
        // up the database.
        ado.reset();
        DbTest::TearDown();
    }
    long count(const QString& sql, int dbtype = 1) { return ado->RunSQLReturnRS(sql, 0, 1, dbtype)->Fields(0).Value().toLongLong(); }

    // The session is given a pointer to this record. Declared before ado, it is also destroyed
    // after it.
    CDAC_ADO_Params params;
    std::unique_ptr<CDAC_ADO> ado;
};

TEST_P(CdacOnSchema, OpensAddsRowsAndReadsFlagsAndDates)
{
    // False keeps the version check on, so a result of 0 also shows that the schema creator stores
    // a version the session accepts.
    ado->OpenDBs(false);
    ASSERT_EQ(ado->OpenResult(), 0);

    const QDateTime started(QDate(2010, 3, 5), QTime(14, 7, 9));
    // The condition is never true: the recordset brings the columns but no rows, which is enough
    // for AddNew.
    RecordsetPtr t = ado->RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3);
    t->AddNew();
    // SetNextInsertID belongs between AddNew and Update, RetrieveLastInsertID after Update. Code
    // that keeps to this pair gets the new key on every engine.
    ado->SetNextInsertID(*t, QStringLiteral("takers"), QStringLiteral("ta_id"));
    t->Fields(QStringLiteral("ta_username")).setValue(QStringLiteral("o'neil\\x"));
    t->Fields(QStringLiteral("ta_isdisabled")).setValue(ado->EscapeBoolDB(true));
    t->Fields(QStringLiteral("ta_usertype")).setValue(3);
    t->Update();
    const int ta = ado->RetrieveLastInsertID(*t, QStringLiteral("takers"), QStringLiteral("ta_id"));
    EXPECT_GT(ta, 0);
    // The name went in as a plain field value and is looked for as an escaped literal. Its quote
    // and backslash must mean the same both ways, or the count is 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_username = '") + ado->EscapeSQL(QStringLiteral("o'neil\\x"))
                    + QStringLiteral("' and ta_isdisabled = ") + ado->EscapeBoolDB(true, true)), 1);
    RecordsetPtr back = ado->RunSQLReturnRS(QStringLiteral("select ta_isdisabled, ta_usertype from takers where ta_id = %1").arg(ta));
    // The comparison is with a boolean QVariant, although the flag was stored in the text form of
    // EscapeBoolDB.
    EXPECT_EQ(back->Fields(0).Value(), QVariant(true));
    EXPECT_EQ(back->Fields(1).Value().toInt(), 3);

    RecordsetPtr su = ado->RunSQLReturnRS(QStringLiteral("select * from summary where 1 = 0"), 1, 3);
    su->AddNew();
    ado->SetNextInsertID(*su, QStringLiteral("summary"), QStringLiteral("su_id"));
    su->Fields(QStringLiteral("ta_id")).setValue(ta);
    su->Fields(QStringLiteral("su_datestarted")).setValue(started);
    su->Fields(QStringLiteral("su_passed")).setValue(false);
    su->Update();
    const int suId = ado->RetrieveLastInsertID(*su, QStringLiteral("summary"), QStringLiteral("su_id"));
    // Equality only holds if the stored time and the literal agree to the second, here 14:07:09.
    EXPECT_EQ(count(QStringLiteral("select count(*) from summary where su_datestarted = ") + ado->EscapeDateDB(started)), 1);

    // Pass 0 finds no row and adds one with score 0.5 and no bookmark. Pass 1 finds that row and
    // changes it to 1.5 with the bookmark set. The section has to be stored as 0, since the query
    // of the second pass filters on it.
    for (int pass = 0; pass < 2; ++pass) {
        RecordsetPtr d = ado->RunSQLReturnRS(
            QStringLiteral("SELECT * FROM detail WHERE de_id = 1 AND su_id = %1 and section_id = 0").arg(suId), 1, 3);
        if (d->Eof()) {
            d->AddNew();
            d->Fields(QStringLiteral("de_id")).setValue(1);
            d->Fields(QStringLiteral("su_id")).setValue(suId);
        }
        d->Fields(QStringLiteral("de_score")).setValue(pass + 0.5);
        d->Fields(QStringLiteral("de_bookmark")).setValue(ado->EscapeBoolDB(pass == 1));
        d->Fields(QStringLiteral("section_id")).setValue(0);
        d->Update();
    }
    RecordsetPtr d = ado->RunSQLReturnRS(QStringLiteral("select de_score, de_bookmark from detail"));
    // One row proves that the second pass updated and did not insert again.
    EXPECT_EQ(d->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d->Fields(0).Value().toDouble(), 1.5);
    EXPECT_EQ(d->Fields(1).Value(), QVariant(true));

    ado->RunSQL(QStringLiteral("insert into media (media_desc) values ('m')"), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from media"), 2), 1);
    EXPECT_TRUE(ado->tableExists(QStringLiteral("qb_questions"), 3));
    EXPECT_TRUE(ado->tableExists(QStringLiteral("mediabin"), 1));   // every logical database sees every table
}

INSTANTIATE_TEST_SUITE_P(db, CdacOnSchema, VTS_ALL_DB_ENGINES);

} // namespace

#else

TEST(CdacOnSchema, NeedsTheSchema)
{
    GTEST_SKIP() << "the schema is not part of this build";
}

#endif
