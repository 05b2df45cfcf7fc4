// A template's tables take open recordsets of the data layer on every engine:
// the rows are copied whole from the first, typed, and the details run over
// the main table.
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"

#include <gtest/gtest.h>

using namespace platform::db;
using namespace platform::report;
using namespace vts::test;

namespace {

// Builds the same four attempts as the bound sample, but in a real database, once per engine.
class ReportBinding : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before tables are created without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(QStringLiteral("summary"), QStringLiteral("su_id autoid, cl_name text(50), ta_last text(50), su_score double, su_datestarted date"));
        createTable(QStringLiteral("admin"), QStringLiteral("ad_institutioninfo text(255)"));
        // The date literal differs by engine. Its "0%1" takes a single digit, so the four rows get
        // 1 to 4 March in order of insertion.
        const QString date = db.engine == DbEngine::SQLite ? QStringLiteral("#2026-03-0%1 00:00:00#") : QStringLiteral("'2026-03-0%1 00:00:00'");
        const char* rows[][3] = {{"Class A", "Adams", "80"}, {"Class B", "Clark", "null"}, {"Class A", "Baker", "90.5"}, {"Class B", "Davis", "70"}};
        conn.Open(db.connectionString());
        int i = 1;
        for (const auto& r : rows) {
            // The score stands without quotes, so the word null becomes an SQL Null instead of a
            // text.
            conn.Execute(QStringLiteral("insert into summary (cl_name, ta_last, su_score, su_datestarted) values ('%1', '%2', %3, %4)")
                             .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), date.arg(i)));
            ++i;
        }
        conn.Execute(QStringLiteral("insert into admin (ad_institutioninfo) values ('Test Institute')"));
    }
    // Recordsets keep to this connection by address; as a fixture member it outlives those local
    // to a test.
    Connection conn;
};

TEST_P(ReportBinding, TablesTakeOpenRecordsetsWithTheirTypes)
{
    auto r = openTestReport();
    Recordset summary, admin, extra;
    // Ordering by su_id makes the row index the order of insertion, which the third query shares.
    // Without it rows of the two tables would not pair up.
    summary.Open(QStringLiteral("select cl_name, ta_last, su_score, su_datestarted from summary order by su_id"), &conn, adOpenKeyset, adLockBatchOptimistic);
    summary.MoveLast();   // the engine reads from the first row whatever the position
    // The table has no ad_params column, so the query supplies it as a constant.
    admin.Open(QStringLiteral("select admin.*, 'YYYNNY' as ad_params  from admin"), &conn);
    extra.Open(QStringLiteral("select ta_last as note from summary order by su_id"), &conn, adOpenKeyset, adLockBatchOptimistic);
    try {
        r->Tables(1).SetDataSource(summary, DataTagRecordset);
        r->Tables(2).SetDataSource(admin, DataTagRecordset);
        r->Tables(3).SetDataSource(extra, 3);
    } catch (const vb::VLError& e) {
        FAIL() << e.Description().toStdString();
    }
    // Copying must leave the caller's recordset on a record, not run to its end.
    EXPECT_FALSE(summary.Eof());
    Recordset other;
    other.Open(QStringLiteral("select * from admin"), &conn);
    // The recordset is open and good; the tag alone is refused.
    EXPECT_THROW(r->Tables(2).SetDataSource(other, 2), vb::VLError);
    // An empty list of rows counts as data, so the report can lay out.
    r->OpenSubreport(QStringLiteral("survey")).Tables(1).SetDataRows({QStringLiteral("ta_last"), QStringLiteral("answer"), QStringLiteral("totrecs")}, {});

    const Rendering& out = r->rendering();
    ASSERT_EQ(out.records.size(), 4);
    EXPECT_EQ(out.records[0][0].text.toStdString(), "Adams");
    // Baker went in third but prints second, because Class A is gathered first. The date below is
    // still that of the third insert.
    EXPECT_EQ(out.records[1][0].text.toStdString(), "Baker");
    EXPECT_EQ(out.records[1][1].value.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(out.records[1][1].value.toDouble(), 90.5);
    EXPECT_EQ(out.records[1][2].value.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(out.records[1][2].text.toStdString(), "2026-03-03");
    EXPECT_TRUE(out.records[2][1].value.isNull());
    EXPECT_EQ(out.records[1][4].text.toStdString(), "Baker");   // the other table's row of the same index
    EXPECT_TRUE(pageTexts(out).contains(QStringLiteral("Test Institute")));
    // 80 + 90.5 + 70; Clark's Null adds nothing.
    EXPECT_TRUE(pageTexts(out).contains(QStringLiteral("240.5")));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportBinding, VTS_ALL_DB_ENGINES);

} // namespace
