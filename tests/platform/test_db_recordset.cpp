// The connection and recordset stand-in on every engine.
#include "tests/support/ErrorNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/VLError.h"
#include "tests/support/DbFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform::db;
using vts::test::DbEngine;
using vts::test::DbTest;

namespace {

// Fixture for the tests below: each starts with three tables that differ in how a row is
// identified, namely takers by a key the engine assigns, detail by three columns together and
// admin by no key at all. The helpers count and addTaker work through conn, so they see and take
// part in a transaction that the test has open.
class RecordsetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base class only returns from that function, so without
        // this check the tables would be created on a database that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("takers"), QStringLiteral("ta_id autoid, ta_last text(50), ta_first text(50), ta_usertype smallint, "
                                                             "ta_isdisabled bool, ta_note memo, ta_created date, ta_score double"));
        createTable(QStringLiteral("detail"), QStringLiteral("de_id int not null, su_id int not null, section_id int not null, "
                                                             "de_score double, de_answer text(20), de_bookmark bool, pk(de_id, su_id, section_id)"));
        createTable(QStringLiteral("admin"), QStringLiteral("ad_version text(50), ad_loglevel int, ad_institutioninfo text(255)"));
        conn.Open(db.connectionString());
    }

    // The engine's Boolean literal inside SQL text.
    QString boolLiteral(bool b) const
    {
        // The literals differ in kind: words on SQLite, quoted digits on PostgreSQL, a number on
        // MySQL. Comparing a column with them in SQL therefore also checks the form in which the
        // value was stored.
        switch (db.engine) {
        case DbEngine::SQLite: return b ? QStringLiteral("true") : QStringLiteral("false");
        case DbEngine::PostgreSQL: return b ? QStringLiteral("'1'") : QStringLiteral("'0'");
        case DbEngine::MySQL: return b ? QStringLiteral("-1") : QStringLiteral("0");
        }
        // Reached only for an engine the switch does not name; a new engine needs its own case, or
        // the SQL built from this ends without a value.
        return QString();
    }
    QString dateLiteral(const QDateTime& dt) const
    {
        // Whole seconds only: 14:07:09.450 becomes 14:07:09. SQLite gets #2010-03-05 14:07:09#,
        // the servers get the same text in single quotes.
        const QString s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return db.engine == DbEngine::SQLite ? u'#' + s + u'#' : u'\'' + s + u'\'';
    }
    long count(const QString& sql)
    {
        // Reads the first row without asking for Eof, so the statement has to yield one; select
        // count(*) does so even when nothing matches.
        Recordset rs;
        rs.Open(sql, &conn);
        return rs.Fields(0).Value().toLongLong();
    }
    int addTaker(const QString& last)
    {
        Recordset rs;
        // The condition is false for every row, so the result has the columns of the table but no
        // rows, which is enough for AddNew.
        rs.Open(QStringLiteral("select * from takers where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs["ta_last"] = last;
        rs.Update();
        // After Update the recordset still stands on the new row, and the key assigned by the
        // engine can be read from it without a second query.
        return rs["ta_id"].toInt();
    }

    Connection conn;
};

using vts::test::errorNumber;

TEST_P(RecordsetTest, AddedRowGetsItsKeyFromTheEngine)
{
    const int first = addTaker(QStringLiteral("Smith"));
    const int second = addTaker(QStringLiteral("Jones"));
    EXPECT_GT(first, 0);
    // Keys must rise but need not be consecutive; other tests rely on this when they sort by ta_id
    // to get the order of insertion.
    EXPECT_GT(second, first);
    Recordset rs;
    rs.Open(QStringLiteral("select ta_last from takers where ta_id = %1").arg(second), &conn);
    ASSERT_FALSE(rs.Eof());
    // The column was selected in lower case, so this also checks that fields are found without
    // regard to case.
    EXPECT_EQ(rs["TA_LAST"].toString(), QStringLiteral("Jones"));
}

TEST_P(RecordsetTest, EveryWayOfWritingABooleanStoresTheEngineForm)
{
    // Each pair holds the value to assign and the Boolean expected from it: real Booleans, words
    // in different case, digits as text and plain integers, with both 1 and -1 meaning true.
    const QList<QPair<QVariant, bool>> cases = {
        {true, true}, {false, false}, {QStringLiteral("True"), true}, {QStringLiteral("false"), false},
        {QStringLiteral("1"), true}, {QStringLiteral("0"), false}, {QStringLiteral("-1"), true}, {-1, true}, {0, false},
    };
    for (const auto& c : cases) {
        // Emptied in each round, so that the count of 1 and the single row read back can only come
        // from the value just written.
        conn.Execute(QStringLiteral("delete from takers"));
        Recordset rs;
        rs.Open(QStringLiteral("select * from takers where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs["ta_last"] = QStringLiteral("x");
        rs["ta_isdisabled"] = c.first;
        rs.Update();
        rs.Close();
        SCOPED_TRACE(c.first.toString().toStdString());
        // The engine compares here, not the recordset: on MySQL a true stored as 1 would not equal
        // the literal -1 and the count would be 0.
        EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_isdisabled = ") + boolLiteral(c.second)), 1);
        Recordset back;
        back.Open(QStringLiteral("select ta_isdisabled from takers"), &conn);
        // The type is checked apart from the value, because toBool would also turn an integer such
        // as -1 into true.
        EXPECT_EQ(back[0].Value().typeId(), QMetaType::Bool);
        EXPECT_EQ(back[0].Value().toBool(), c.second);
        EXPECT_EQ(back[0].Type(), adBoolean);
    }
    // Written as the literal in SQL text, it reads back as a Boolean too.
    conn.Execute(QStringLiteral("update takers set ta_isdisabled = ") + boolLiteral(true));
    Recordset back;
    back.Open(QStringLiteral("select ta_isdisabled from takers"), &conn);
    EXPECT_EQ(back[0].Value(), QVariant(true));
    // A text that is no Boolean is refused at once.
    Recordset rs;
    // The row left by the last round is still there, so the recordset stands on a row and the
    // error below can only come from the value.
    rs.Open(QStringLiteral("select * from takers"), &conn, adOpenKeyset, adLockOptimistic);
    // The assignment itself raises; nothing has to be sent to the engine by Update for the text to
    // be refused.
    EXPECT_EQ(errorNumber([&] { rs["ta_isdisabled"] = QStringLiteral("maybe"); }), err::DataConversion);
}

TEST_P(RecordsetTest, DateWrittenThroughARecordsetEqualsItsLiteral)
{
    // The 450 milliseconds are there to be lost: the value has to be stored as 14:07:09 exactly.
    const QDateTime when(QDate(2010, 3, 5), QTime(14, 7, 9, 450));
    Recordset rs;
    rs.Open(QStringLiteral("select * from takers where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
    rs.AddNew();
    rs["ta_created"] = when;
    rs.Update();
    const QDateTime exact(QDate(2010, 3, 5), QTime(14, 7, 9));
    // A stored fraction would make the column differ from the literal, and the count would be 0
    // instead of 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_created = ") + dateLiteral(exact)), 1);
    // Equality alone would not show that the column sorts as a date, so it must also lie between
    // 14:07:08 and 14:07:10, both excluded.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_created > ") + dateLiteral(exact.addSecs(-1))
                    + QStringLiteral(" and ta_created < ") + dateLiteral(exact.addSecs(1))), 1);
    Recordset back;
    back.Open(QStringLiteral("select ta_created from takers"), &conn);
    EXPECT_EQ(back[0].Value().toDateTime(), exact);
    EXPECT_EQ(back[0].Type(), adDate);
}

TEST_P(RecordsetTest, NullIsDistinctFromEmptyTextAndZero)
{
    // Row A gets an empty text and a zero explicitly, while row B leaves the same columns out and
    // so holds nulls; sorting by ta_last puts A first.
    conn.Execute(QStringLiteral("insert into takers (ta_last, ta_first, ta_usertype) values ('A', '', 0)"));
    conn.Execute(QStringLiteral("insert into takers (ta_last) values ('B')"));
    Recordset rs;
    rs.Open(QStringLiteral("select ta_first, ta_usertype, ta_note from takers order by ta_last"), &conn);
    EXPECT_FALSE(rs["ta_first"].isNull());
    // A null QString equals an empty one, so this comparison cannot tell the two apart and the
    // isNull check before it is needed.
    EXPECT_EQ(rs["ta_first"].toString(), QString());
    EXPECT_FALSE(rs["ta_usertype"].isNull());
    EXPECT_EQ(rs["ta_usertype"].toInt(), 0);
    rs.MoveNext();
    EXPECT_TRUE(rs["ta_first"].isNull());
    EXPECT_TRUE(rs["ta_usertype"].isNull());
    EXPECT_TRUE(rs["ta_note"].isNull());
}

TEST_P(RecordsetTest, NavigationCountsAndFindOnAWholeResult)
{
    // Added out of order and with one name in lower case, so that both the sorting and its
    // treatment of case show in the result.
    for (const char* n : {"Carter", "adams", "Baker", "Dixon"})
        addTaker(QLatin1String(n));
    Recordset rs;
    rs.Open(QStringLiteral("select ta_id, ta_last from takers order by ta_last"), &conn, adOpenForwardOnly, adLockReadOnly);
    // The count is known right after Open, and the moves back further down work as well, although
    // a forward-only cursor was asked for.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_TRUE(rs.Fields(1).Name().compare(u"ta_last", Qt::CaseInsensitive) == 0);
    // Jet's order ignores case (the server's collation decides on PostgreSQL).
    const bool folded = db.engine != DbEngine::PostgreSQL;
    // Ignoring case the order is adams, Baker, Carter, Dixon; by character code it is Baker,
    // Carter, Dixon, adams. First and last row therefore depend on the engine.
    EXPECT_EQ(rs["Ta_Last"].toString(), folded ? QStringLiteral("adams") : QStringLiteral("Baker"));
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    EXPECT_EQ(rs["ta_last"].toString(), folded ? QStringLiteral("Dixon") : QStringLiteral("adams"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the last row there is no current record, and reading a value raises an error instead of
    // giving an empty one.
    EXPECT_EQ(errorNumber([&] { rs["ta_last"].Value(); }), err::BofEof);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    // Find searches from the current position, so the recordset has to be put back on a row after
    // running off the start.
    rs.MoveFirst();
    // The lower-case text finds Baker on every engine, PostgreSQL included, so the comparison in
    // Find does not follow the server's collation.
    rs.Find(QStringLiteral("ta_last = 'baker'"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["ta_last"].toString(), QStringLiteral("Baker"));
    rs.MoveFirst();
    // The pattern uses * as its wildcard, not the % of standard SQL.
    rs.Find(QStringLiteral("ta_last like 'D*'"));
    EXPECT_EQ(rs["ta_last"].toString(), QStringLiteral("Dixon"));
    // A search without a match leaves the recordset at Eof, which is how a caller learns that
    // nothing was found.
    rs.Find(QStringLiteral("ta_last = 'Nobody'"));
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorNumber([&] { rs.Fields(QStringLiteral("nonesuch")); }), err::ItemNotFound);
    // The recordset is still at Eof here: the size belongs to the column, text(50), and needs no
    // current row.
    EXPECT_EQ(rs.Fields(1).DefinedSize(), 50);

    addTaker(QStringLiteral("Evans"));
    EXPECT_EQ(rs.RecordCount(), 4);   // a whole result does not change by itself
    // Runs the select again, which brings in the fifth row and returns to the first position.
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    Recordset empty;
    empty.Open(QStringLiteral("select * from takers where 1 = 0"), &conn);
    // An empty result is at both ends at once, so either test detects it.
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_P(RecordsetTest, EditingStateMovesAndDeletes)
{
    // The keys rise with each insertion, so order by ta_id gives A, B, C; the positions below
    // depend on that.
    for (const char* n : {"A", "B", "C"})
        addTaker(QLatin1String(n));
    Recordset rs;
    rs.Open(QStringLiteral("select ta_id, ta_last, ta_first from takers order by ta_id"), &conn, adOpenKeyset, adLockBatchOptimistic);
    EXPECT_EQ(rs.EditMode(), adEditNone);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    // The new row counts as soon as AddNew has begun it, before anything is stored: 3 + 1 = 4.
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 3);
    // Cancelling takes the begun row away and does not go back to an earlier one, so MoveFirst is
    // needed before the next edit.
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    rs["ta_first"] = QStringLiteral("first");
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.MoveNext();   // moving off an edited row stores it
    EXPECT_EQ(rs.EditMode(), adEditNone);
    // Asked through a separate query, so the value must have reached the table and not just the
    // recordset's own copy.
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_first = 'first'")), 1);
    rs["ta_first"] = QStringLiteral("dropped");
    rs.CancelUpdate();
    // The recordset is on B, whose ta_first was null when read; cancelling brings that null back.
    EXPECT_TRUE(rs["ta_first"].isNull());
    rs.Delete();   // B
    // After Delete the position stays on the removed row, which has no values to read until the
    // recordset moves.
    EXPECT_EQ(errorNumber([&] { rs["ta_last"].Value(); }), err::BofEof);
    rs.MoveNext();
    // One step from the deleted B leads to C, so a loop that deletes and then calls MoveNext skips
    // no row.
    EXPECT_EQ(rs["ta_last"].toString(), QStringLiteral("C"));
    EXPECT_EQ(rs.RecordCount(), 2);
    // From C one step back is A, since the deleted B no longer takes up a position.
    rs.Move(-1);
    EXPECT_EQ(rs["ta_last"].toString(), QStringLiteral("A"));
    // Positions start at 1, so 2 is the last of the remaining rows A and C.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs["ta_last"].toString(), QStringLiteral("C"));
    rs.MoveFirst();
    const auto rows = rs.GetRows();
    // The outer index is the field and the inner one the row: three fields with two rows each, so
    // rows[1] holds the two values of ta_last. The sizes are asserted first because the indexing
    // below depends on them.
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(rows[1].size(), 2);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("A"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("C"));
    // GetRows reads from the current row to the end and leaves the recordset there.
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 2);
    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(errorNumber([&] { rs.MoveFirst(); }), err::ObjectClosed);
}

TEST_P(RecordsetTest, CompositeKeyUpdatesAndDeletesOnlyItsRow)
{
    conn.Execute(QStringLiteral("insert into detail (de_id, su_id, section_id, de_answer) values (1, 7, 1, 'a')"));
    // Differs from the row before in section_id alone, so a write that looked for only de_id and
    // su_id would change both.
    conn.Execute(QStringLiteral("insert into detail (de_id, su_id, section_id, de_answer) values (1, 7, 2, 'b')"));
    conn.Execute(QStringLiteral("insert into detail (de_id, su_id, section_id, de_answer) values (2, 7, 1, 'c')"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from detail where de_id = 1 and su_id = 7 and section_id = 2"), &conn, adOpenKeyset, adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 1);
    rs["de_answer"] = QStringLiteral("changed");
    rs["de_score"] = 2.5;
    rs.Update();
    EXPECT_EQ(count(QStringLiteral("select count(*) from detail where de_answer = 'changed'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from detail where de_answer = 'a'")), 1);
    rs.Delete();
    EXPECT_EQ(count(QStringLiteral("select count(*) from detail")), 2);
    // The deleted row leaves the count at once, without Requery.
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_P(RecordsetTest, TableWithoutKeyUpdatesItsOneRow)
{
    // The column ad_institutioninfo stays null, so the row has to be found again although it has
    // no key and one of its values is null.
    conn.Execute(QStringLiteral("insert into admin (ad_version, ad_loglevel) values ('2.4.15.0', 0)"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from admin"), &conn, adOpenKeyset, adLockPessimistic);
    rs["ad_loglevel"] = -1;
    rs["ad_institutioninfo"] = QStringLiteral("Institute");
    rs.Update();
    Recordset back;
    back.Open(QStringLiteral("select ad_loglevel, ad_institutioninfo from admin"), &conn);
    EXPECT_EQ(back["ad_loglevel"].toInt(), -1);
    EXPECT_EQ(back["ad_institutioninfo"].toString(), QStringLiteral("Institute"));
}

TEST_P(RecordsetTest, UpdateOrDeleteOfARowDeletedMeanwhileFails)
{
    const int id = addTaker(QStringLiteral("Gone"));
    Recordset rs;
    rs.Open(QStringLiteral("select * from takers where ta_id = %1").arg(id), &conn, adOpenKeyset, adLockOptimistic);
    // Deletes the row behind the recordset, which still holds the values it read and accepts an
    // edit to them.
    conn.Execute(QStringLiteral("delete from takers where ta_id = %1").arg(id));
    rs["ta_first"] = QStringLiteral("Late");
    // The update reaches no row; this must raise an error, as the change would otherwise be lost
    // without notice.
    EXPECT_EQ(errorNumber([&] { rs.Update(); }), err::RowNotFound);
    // Drops the pending edit, so that the error of Delete below comes from its own missing row.
    rs.CancelUpdate();
    EXPECT_EQ(errorNumber([&] { rs.Delete(); }), err::RowNotFound);
}

TEST_P(RecordsetTest, UpdateThatChangesNothingStillFindsItsRow)
{
    const int id = addTaker(QStringLiteral("Same"));
    // MySQL by default counts changed rows, not matched ones, and would report 0 here. The
    // expected 1 lets a row count of 0 mean that the row is gone.
    EXPECT_EQ(conn.Execute(QStringLiteral("update takers set ta_last = 'Same' where ta_id = %1").arg(id)), 1);
    Recordset rs;
    rs.Open(QStringLiteral("select * from takers where ta_id = %1").arg(id), &conn, adOpenKeyset, adLockOptimistic);
    rs["ta_last"] = QStringLiteral("Same");
    // With a count of changed rows this would look like a deleted row and raise RowNotFound.
    EXPECT_NO_THROW(rs.Update());
}

TEST_P(RecordsetTest, ValueThatDoesNotFitItsColumnFails)
{
    Recordset rs;
    rs.Open(QStringLiteral("select * from takers where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
    rs.AddNew();
    // One character more than text(50) holds; it is refused at the assignment and not cut to fit.
    EXPECT_EQ(errorNumber([&] { rs["ta_last"] = QString(51, u'x'); }), err::MultipleStep);
    // Exactly 50 characters fit, and the refused value before has not spoilt the new row.
    EXPECT_NO_THROW(rs["ta_last"] = QString(50, u'x'));
    // A smallint ends at 32767, so 70000 must be refused and not wrapped round.
    EXPECT_EQ(errorNumber([&] { rs["ta_usertype"] = 70000; }), err::MultipleStep);
    EXPECT_EQ(errorNumber([&] { rs["ta_usertype"] = QString(); }), err::DataConversion);
    EXPECT_EQ(errorNumber([&] { rs["ta_created"] = QStringLiteral("not a date"); }), err::DataConversion);
    EXPECT_NO_THROW(rs["ta_note"] = QString(5000, u'n'));
    // Stores the accepted values, although several assignments to the same row failed in between.
    rs.Update();
    Recordset back;
    back.Open(QStringLiteral("select ta_last, ta_note from takers"), &conn);
    EXPECT_EQ(back["ta_last"].toString().size(), 50);
    EXPECT_EQ(back["ta_note"].toString().size(), 5000);
}

TEST_P(RecordsetTest, RecordsetStaysUsableWhileOtherStatementsRun)
{
    for (int i = 0; i < 5; ++i)
        addTaker(QStringLiteral("T%1").arg(i));
    Recordset rs;
    rs.Open(QStringLiteral("select * from takers order by ta_id"), &conn, adOpenKeyset, adLockOptimistic);
    int seen = 0;
    while (!rs.Eof()) {
        // Runs on the connection that rs came from while rs is in the middle of its rows. The key
        // of the current taker makes each inserted detail row unique.
        conn.Execute(QStringLiteral("insert into detail (de_id, su_id, section_id) values (%1, 1, 1)").arg(rs["ta_id"].toInt()));
        rs["ta_first"] = QStringLiteral("F");
        rs.Update();
        Recordset inner;
        inner.Open(QStringLiteral("select count(*) from detail"), &conn);
        // Each round adds one detail row, so in the first round, with seen at 0, the inner query
        // finds 1.
        EXPECT_EQ(inner[0].Value().toInt(), seen + 1);
        ++seen;
        rs.MoveNext();
    }
    // Updating the rows during the walk must neither repeat nor skip one of them.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers where ta_first = 'F'")), 5);
}

TEST_P(RecordsetTest, TextsAndBlobsRoundTripExactly)
{
    // On SQLite the table lies in a second file, yet the recordsets below open it through conn by
    // its plain name.
    createTable(QStringLiteral("mediabin"), QStringLiteral("id int primary key, size int, pic blob"),
                QStringLiteral("Media.MDB"));
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // Doubling gives 512 bytes with every byte value twice, among them zero bytes, which would end
    // a text early.
    bytes += bytes;
    // Quotes, a backslash and characters outside ASCII are what wrong escaping or a wrong encoding
    // would alter.
    const QString text = QStringLiteral("It's a \\ back'slash, \u00C4\u00F6\u00FC \u20AC \u00E9");
    if (db.engine == DbEngine::SQLite) {
        Connection media;
        media.Open(db.connectionString(QStringLiteral("Media.MDB")));
        ASSERT_TRUE(media.sharesPhysicalWith(conn));
    }
    Recordset rs;
    rs.Open(QStringLiteral("select * from mediabin where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
    rs.AddNew();
    rs["id"] = 5;
    rs["size"] = int(bytes.size());
    rs["pic"].AppendChunk(bytes.left(100));
    // The second chunk is added to the first, not put in its place: 100 + 412 = 512 bytes.
    rs["pic"].AppendChunk(bytes.mid(100));
    rs.Update();
    rs.Close();
    Recordset t;
    t.Open(QStringLiteral("select * from takers where 1 = 0"), &conn, adOpenKeyset, adLockOptimistic);
    t.AddNew();
    t["ta_note"] = text;
    t.Update();

    Recordset back;
    back.Open(QStringLiteral("select pic from mediabin where id = 5"), &conn);
    EXPECT_EQ(back["pic"].Value().toByteArray(), bytes);
    EXPECT_EQ(back["pic"].ActualSize(), bytes.size());
    // GetChunk still starts at the first byte, although the whole value has been read before.
    EXPECT_EQ(back["pic"].GetChunk(10), bytes.left(10));
    Recordset tb;
    tb.Open(QStringLiteral("select ta_note from takers"), &conn);
    EXPECT_EQ(tb["ta_note"].toString(), text);
}

TEST_P(RecordsetTest, ReadOnlyAndJoinedRecordsetsRefuseChanges)
{
    addTaker(QStringLiteral("R"));
    Recordset ro;
    ro.Open(QStringLiteral("select * from takers"), &conn, adOpenForwardOnly, adLockReadOnly);
    EXPECT_EQ(errorNumber([&] { ro["ta_last"] = QStringLiteral("x"); }), err::NotSupported);
    Recordset joined;
    // The left join yields a row although detail is empty. The lock type would allow changes, but
    // the result mixes columns of two tables, so a new row is refused.
    joined.Open(QStringLiteral("select takers.ta_last, detail.de_id from takers left join detail on detail.de_id = takers.ta_id"),
                &conn, adOpenKeyset, adLockOptimistic);
    EXPECT_EQ(errorNumber([&] { joined.AddNew(); }), err::NotSupported);
}

TEST_P(RecordsetTest, TransactionsCountAndRollBack)
{
    conn.BeginTrans();
    conn.BeginTrans();
    // Added through conn at the second level, so the outer rollback has to remove it although the
    // inner commit came first.
    addTaker(QStringLiteral("Inner"));
    conn.CommitTrans();   // only counts
    conn.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 0);
    conn.CommitTrans();   // nothing outstanding after the rollback
    conn.BeginTrans();
    addTaker(QStringLiteral("Kept"));
    conn.CommitTrans();
    EXPECT_EQ(count(QStringLiteral("select count(*) from takers")), 1);
}

TEST_P(RecordsetTest, ParameterlessStatementsCountTheirRows)
{
    addTaker(QStringLiteral("a"));
    addTaker(QStringLiteral("b"));
    EXPECT_EQ(conn.Execute(QStringLiteral("update takers set ta_usertype = 3")), 2);
    EXPECT_EQ(conn.Execute(QStringLiteral("delete from takers where ta_last = 'a'")), 1);
    // The statement is malformed on each engine; it matters only that an error is raised, not
    // which number it has.
    EXPECT_NE(errorNumber([&] { conn.Execute(QStringLiteral("select from nowhere where")); }), 0);
}

TEST_P(RecordsetTest, RefusedLoginAndMissingDatabaseCarryJetNumbers)
{
    if (db.engine == DbEngine::SQLite)
        GTEST_SKIP() << "files have no login";
    // A copy of the working settings with one value changed, so the error can have no other cause.
    vts::test::TestDatabase wrong = db;
    wrong.password = QStringLiteral("not the password");
    Connection c;
    EXPECT_EQ(errorNumber([&] { c.Open(wrong.connectionString()); }), 3112);
    vts::test::TestDatabase missing = db;
    missing.database = QStringLiteral("vts_no_such_database");
    // The same object is opened again after its first failure, and a missing database must give a
    // different number from a refused login.
    EXPECT_EQ(errorNumber([&] { c.Open(missing.connectionString()); }), 3024);
    EXPECT_EQ(c.State(), adStateClosed);
}

TEST_P(RecordsetTest, JoinedColumnsKeepTheirTypes)
{
    const int id = addTaker(QStringLiteral("J"));
    // The first arg call fills %1 and %2 in one pass, and the second fills the remaining %3 with
    // the key.
    conn.Execute(QStringLiteral("update takers set ta_isdisabled = %1, ta_created = %2 where ta_id = %3")
                     .arg(boolLiteral(true), dateLiteral(QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6))))
                     .arg(id));
    conn.Execute(QStringLiteral("insert into detail (de_id, su_id, section_id, de_bookmark) values (%1, 1, 1, %2)").arg(id).arg(boolLiteral(false)));
    Recordset rs;
    rs.Open(QStringLiteral("select takers.ta_isdisabled, takers.ta_created, detail.de_bookmark from takers inner join detail on detail.de_id = takers.ta_id"),
            &conn);
    ASSERT_FALSE(rs.Eof());
    // In a join the values must still arrive as Boolean and date, not as the integer or text an
    // engine may keep them in.
    EXPECT_EQ(rs[0].Value(), QVariant(true));
    EXPECT_EQ(rs[1].Value().toDateTime(), QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(rs[2].Value(), QVariant(false));
}

TEST_P(RecordsetTest, FlagsInSmallIntegerColumnsReadAsBooleansWithTheHint)
{
    createTable(QStringLiteral("locks"), QStringLiteral("lk_id autoid, lk_action smallint, lk_flag flag"));
    // The hint is not tied to a connection: it decides from table and column name whether a column
    // holds Booleans, here for lk_flag alone.
    setColumnHint([](const QString& table, const QString& column) {
        return table.compare(u"locks", Qt::CaseInsensitive) == 0 && column.compare(u"lk_flag", Qt::CaseInsensitive) == 0 ? Kind::Bool
                                                                                                                         : Kind::Other;
    });
    Connection c;   // a connection of its own describes the table afresh
    c.Open(db.connectionString());
    for (const QVariant& v : {QVariant(true), QVariant(QStringLiteral("-1")), QVariant(QStringLiteral("False"))}) {
        c.Execute(QStringLiteral("delete from locks"));
        Recordset rs;
        rs.Open(QStringLiteral("select * from locks where 1 = 0"), &c, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs["lk_action"] = 2;
        rs["lk_flag"] = v;
        rs.Update();
        // The texts of the three values are "true", "-1" and "False", so only the last one is
        // expected to read back as false.
        const bool expected = v.toString() != u"False";
        Recordset back;
        back.Open(QStringLiteral("select lk_flag, lk_action from locks"), &c);
        EXPECT_EQ(back["lk_flag"].Value(), QVariant(expected));
        EXPECT_EQ(back["lk_action"].toInt(), 2);   // other small integers stay numbers
        Recordset n;
        // Checks the stored form through the engine's literal, since the value read back has
        // already been converted.
        n.Open(QStringLiteral("select count(*) from locks where lk_flag = ") + boolLiteral(expected), &c);
        EXPECT_EQ(n[0].toInt(), 1);
    }
    // The hint would otherwise stay in force for the tests that run after this one.
    setColumnHint(nullptr);
}

INSTANTIATE_TEST_SUITE_P(db, RecordsetTest, VTS_ALL_DB_ENGINES);

} // namespace
