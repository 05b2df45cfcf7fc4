// The node-key grammar, the column catalogue, the list statements of each group and
// the fill of the details grid, on every engine.
#include "VLReports/modDetailsFill.h"
#include "VLReports/modReportKeys.h"
#include "VLReports/ui/clsVLReports.h"
#include "platform/ui/FlexGrid.h"
#include "tests/VLReports/ReportsFixture.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vlreports;

namespace {

// Checks the details grid from the node key down to the cell texts. The first three tests call
// getStrID, effectiveKey, buildColumnCatalogue and buildDetailsStatement directly, without a
// database. The DetailsGrid tests then run on each engine against the rows of the ReportsDb
// fixture: load() sets the user and the date switch, has clsVLReports fill the grid and returns
// the rows as joined text. Grid and report object live for a whole test, so a later load() refills
// the same grid, and checks made on grid itself refer to the last load.
TEST(NodeKeys, GetStrIDSplitsAndTrims)
{
    // An empty ids list and a list holding one empty string mean different things: the first is a
    // key with a number of ids its report does not take, the second a key without ids.
    struct Case {
        const char* key;
        const char* report;
        QStringList ids;
    };
    const Case cases[] = {
        {"ROOT", "ROOT", {QString()}},
        {"  mnuMisc ", "mnuMisc", {QString()}},
        {"mniTestScores_12", "mniTestScores", {QStringLiteral("12")}},
        {"mniFeedback_12_40", "mniFeedback", {QStringLiteral("12"), QStringLiteral("40")}},
        {"mniUsers_3_0", "mniUsers", {QStringLiteral("3"), QStringLiteral("0")}},
        {"mniUsers_3_5_77", "mniUsers", {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("77")}},
        {"mniUsers_3", "mniUsers", {}},
        {"mniUsers_3_5_77_1", "mniUsers", {}},
    };
    for (const Case& c : cases) {
        QString r;
        EXPECT_EQ(getStrID(QLatin1String(c.key), r), c.ids) << c.key;
        EXPECT_EQ(r, QLatin1String(c.report)) << c.key;
    }
    // Two ids after mniUsers, user type and folder, name a folder node, which has a layout and a
    // statement of its own; a third id, the user, leads back to mniUsers.
    EXPECT_EQ(effectiveKey(QStringLiteral("mniUsers_3_0")), QStringLiteral("mniUsersGroup"));
    EXPECT_EQ(effectiveKey(QStringLiteral("mniUsers_3_5")), QStringLiteral("mniUsersGroup"));
    EXPECT_EQ(effectiveKey(QStringLiteral("mniUsers_3_5_77")), QStringLiteral("mniUsers"));
    EXPECT_EQ(effectiveKey(QStringLiteral("mniUsers")), QStringLiteral("mniUsers"));
}

TEST(Catalogue, LayoutsPerKey)
{
    const QList<CatalogueColumn> all = buildColumnCatalogue(QStringLiteral("Course"));
    // Puts one key's columns into a single string in catalogue order, so that one comparison
    // covers captions, widths and order.
    auto of = [&](const char* key) {
        QStringList out;
        for (const CatalogueColumn& c : all)
            if (c.key == QLatin1String(key))
                out << QStringLiteral("%1 %2").arg(c.caption).arg(c.width);
        return out.join(u'|');
    };
    EXPECT_EQ(of("mniScores"), QStringLiteral("cl_id 0|Course Name 1250|Course Description 3600|Tests Taken 1250"));
    EXPECT_EQ(of("mniUsers"), QStringLiteral("su_id 0|ta_id 0|cl_id 0|tst_id 0|Course 2200|Test 2200|Test Description 3600|Date Taken 2000|"
                                             "Score 1250|Score % 1000|Proctor First 1250|Proctor Last 1250"));
    EXPECT_EQ(of("mniUsersGroup"), of("mniUserActivity"));
    EXPECT_EQ(of("mniSurvery"), QStringLiteral("tst_id 0|cl_id 0|su_id 0|su_survey 0|Test Name 2200|Test Description 3600|Date Taken 2000|"
                                               "Times Taken 1250"));
    QSet<QString> keys;
    for (const CatalogueColumn& c : all)
        keys.insert(c.key);
    EXPECT_EQ(keys.size(), 21);
    EXPECT_TRUE(of("ROOT").isEmpty());
    // A designation holding the layout's own separator stays whole.
    EXPECT_EQ(buildColumnCatalogue(QStringLiteral("A|B")).at(1).caption, QStringLiteral("A|B Name"));
}

TEST(Statements, TextsOfTheGroups)
{
    // The texts go into the statement as given: the dates are already quoted and the class list is
    // already joined with commas. The substring function and the false literal are inputs too, as
    // SQL dialects spell them differently.
    StatementInputs in;
    in.useDate = true;
    in.dateFrom = QStringLiteral("'2010-05-01 00:00:00'");
    in.dateTo = QStringLiteral("'2010-05-31 23:59:59'");
    in.userType = 2;
    in.classList = QStringLiteral("-1,4");
    in.substrName = QStringLiteral("substring");
    in.emptyComment = QStringLiteral("{\\\\rtf1\\\\fs24 }");
    in.inlineFalse = QStringLiteral("false");
    // The comparison is exact, down to doubled spaces. Tests of type 1 are left out of the count.
    EXPECT_EQ(buildDetailsStatement(QStringLiteral("mniScores"), in),
              QStringLiteral("SELECT classes.cl_id, classes.cl_code,classes.cl_desc,COUNT(summary.cl_id)FROM (summary INNER JOIN classes ON "
                             "summary.cl_id = classes.cl_id )LEFT JOIN tests ON summary.tst_id = tests.tst_id  WHERE tests.tst_testtype <> 1 "
                             "and  summary.su_dateended >= '2010-05-01 00:00:00' AND summary.su_dateended <= '2010-05-31 23:59:59'  and   "
                             "classes.cl_id IN ( -1,4) GROUP BY classes.cl_id,classes.cl_code,classes.cl_desc "));
    // Id 3 becomes ta_usertype = 3. Folder 0 stands for the top level and so also takes users
    // whose hier_id is null; a plain hier_id = 0 would lose them, since null equals nothing in
    // SQL.
    EXPECT_EQ(buildDetailsStatement(QStringLiteral("mniUsers_3_0"), in),
              QStringLiteral("SELECT  takers.ta_id, takers.ta_last, takers.ta_first, count(summary.ta_id) FROM tests INNER JOIN (takers INNER "
                             "JOIN (summary inner join classes on summary.cl_id = classes.cl_id)  ON takers.ta_id = summary.ta_id) ON "
                             "tests.tst_id = summary.tst_id  WHERE  (hier_id = 0 or hier_id is null) AND tests.tst_testtype <> 1  and "
                             "summary.su_dateended >= '2010-05-01 00:00:00' AND summary.su_dateended <= '2010-05-31 23:59:59'  and   "
                             "classes.cl_id IN ( -1,4)   and takers.ta_usertype = 3 and ta_isdisabled=false group by takers.ta_id, ta_last, "
                             "ta_first order by  takers.ta_id "));
    const QString feedback = buildDetailsStatement(QStringLiteral("mniFeedback"), in);
    EXPECT_TRUE(feedback.contains(QStringLiteral(" and s.cl_id > 0 and s.cl_id in (-1,4) and c.cl_id = s.cl_id"))) << qPrintable(feedback);
    EXPECT_TRUE(feedback.contains(QStringLiteral("substring(de_feedbackrtf, 1, 13) NOT IN ('', '{\\\\rtf1\\\\fs24 }')  and s.su_dateended >= ")));
    in.userType = 1;
    EXPECT_FALSE(buildDetailsStatement(QStringLiteral("mniFeedback"), in).contains(QStringLiteral("s.cl_id in")));
    // 1=1 fills the place of the class condition, so the "and" before it still has something to
    // join.
    EXPECT_TRUE(buildDetailsStatement(QStringLiteral("mniScores"), in).contains(QStringLiteral("and   1=1 GROUP BY")));
    // Groups G and H list every class, also to instructors; no date range.
    in.userType = 2;
    // useDate is still true here, so the absence of a date condition comes from the group, not
    // from the inputs.
    EXPECT_EQ(buildDetailsStatement(QStringLiteral("mniEnrollment"), in),
              QStringLiteral("SELECT classes.cl_id, classes.cl_code, classes.cl_desc, COUNT(takers_classes.cl_id) FROM classes INNER JOIN "
                             "takers_classes ON takers_classes.cl_id = classes.cl_id GROUP BY classes.cl_id, classes.cl_code, classes.cl_desc"));
    // Nodes without the ids their group needs, and ids that are not numbers, run nothing.
    for (const char* key : {"mniTestScores", "mniUsers", "ROOT", "INFO", "mnuReports", "mniUserActivity", "mniTestScores_1 or 1=1",
                            "mniTestScores_x", "mniUsers_3_0;drop", "mniFeedback_1_2_3", "mniTestScores_99999999999999999999"})
        EXPECT_TRUE(buildDetailsStatement(QLatin1String(key), in).isEmpty()) << key;
}

class DetailsGrid : public vts::test::ReportsDb {
protected:
    // Row texts of the grid, cells joined by "|" (the hidden columns too).
    QStringList load(const QString& key, int userType = 1, int32_t userId = 0, bool useDate = false)
    {
        // Set on every load, defaults included, so the user of an earlier load() does not carry
        // over into the next.
        Program().CurrentUserType = userType;
        Program().CurrentUserID = userId;
        rep().bUseDate = useDate;
        rep().LoadDetailsGridStandard(grid, key);
        QStringList rows;
        // Row 0 holds the captions and column 0 is left out, so cell n of a split row is grid
        // column n + 1: the first id is cell 0 and column 1.
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    QString id(int32_t v) const { return QString::number(v); }
    // Creates the report object on first use and then keeps it, so dates set through rep() before
    // load() are the ones that load uses.
    clsVLReports& rep()
    {
        if (!m_report)
            m_report = std::make_unique<clsVLReports>();
        return *m_report;
    }
    platform::ui::FlexGrid grid;
    std::unique_ptr<clsVLReports> m_report;
};

TEST_P(DetailsGrid, ClassScoresPerUserType)
{
    QStringList rows = load(QStringLiteral("mniScores"));
    // The statement has no ORDER BY, so the engine may return the classes in any order.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{id(c1) + QStringLiteral("|C1|Class C1|4"), id(c2) + QStringLiteral("|C2|Class C2|1")}));
    EXPECT_EQ(load(QStringLiteral("mniScores"), 2, i1), QStringList{id(c1) + QStringLiteral("|C1|Class C1|4")});
    // An instructor without classes gets the one empty row.
    EXPECT_EQ(load(QStringLiteral("mniScores"), 2, i0), QStringList{QStringLiteral("|||")});
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Class Name"));
}

TEST_P(DetailsGrid, DateRangeIncludesBothBounds)
{
    // Both bounds are the same instant, so a row can only appear if neither comparison is strict.
    // One of the four C1 attempts was taken then.
    rep().dDateFrom = QDateTime(QDate(2010, 5, 2), QTime(10, 0));
    rep().dDateTo = QDateTime(QDate(2010, 5, 2), QTime(10, 0));
    EXPECT_EQ(load(QStringLiteral("mniScores"), 1, 0, true), QStringList{id(c1) + QStringLiteral("|C1|Class C1|1")});
}

TEST_P(DetailsGrid, TestsOfAClassWithCountsAndAverages)
{
    QStringList rows = load(QStringLiteral("mniTestScores_%1").arg(c1));
    ASSERT_EQ(rows.size(), 2);
    rows.sort();
    // X: four attempts averaging 6.5; Y never taken: count 0, no date, average 0.00.
    EXPECT_TRUE(rows.at(0).startsWith(id(tx) + QStringLiteral("|X|About X|"))) << qPrintable(rows.at(0));
    // One text on every engine: the last date in the system's short form.
    EXPECT_EQ(rows.at(0), id(tx) + QStringLiteral("|X|About X|") +
                              QLocale::system().toString(QDateTime(QDate(2010, 5, 2), QTime(10, 0)), QLocale::ShortFormat) +
                              QStringLiteral("|4|6.50"));
    EXPECT_EQ(rows.at(1), id(ty) + QStringLiteral("|Y|About Y||0|0.00"));
    // After a load the first data row is marked, where -1 means marked, and the selection spans
    // that row to the last column.
    EXPECT_EQ(grid.RowData(1), -1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), grid.Cols() - 1);
    // CellAlignment() reads the current cell, so the column has to be set first. Column 5 is the
    // attempt count, column 2 the test name.
    grid.setCol(5);
    EXPECT_EQ(grid.CellAlignment(), kAlignRightCenter);
    grid.setCol(2);
    EXPECT_EQ(grid.CellAlignment(), kAlignLeftCenter);
    // The report node itself: captions, no rows.
    EXPECT_EQ(load(QStringLiteral("mniTestScores")).size(), 1);
    // Column 0 plus the six fields of this layout, so the layout is in place even without a class
    // id.
    EXPECT_EQ(grid.Cols(), 7);
}

TEST_P(DetailsGrid, UserAttemptsScorePercentage)
{
    const QStringList rows = load(QStringLiteral("mniUsers_3_0_%1").arg(t1));
    ASSERT_EQ(rows.size(), 2);
    QStringList sorted = rows;
    sorted.sort();
    for (const QString& r : sorted) {
        const QStringList cells = r.split(u'|');
        // Twelve as in the catalogue: four hidden ids, then eight shown columns, which puts Score
        // at 8 and Score % at 9.
        ASSERT_EQ(cells.size(), 12) << qPrintable(r);
        EXPECT_EQ(cells.at(10), QStringLiteral("Pat"));
        if (cells.at(4) == QLatin1String("C1")) {
            EXPECT_EQ(cells.at(8), QStringLiteral("7.00"));
            // 7.00 with 87.50 percent means a maximum of 8: 7 / 8 * 100.
            EXPECT_EQ(cells.at(9), QStringLiteral("87.50"));
        } else {
            // A maximum of 0 allows no division, so the percentage stays empty while the score is
            // still shown.
            EXPECT_EQ(cells.at(8), QStringLiteral("5.00"));
            EXPECT_EQ(cells.at(9), QString());   // maximum 0
        }
    }
    const QStringList nullMax = load(QStringLiteral("mniUsers_3_0_%1").arg(t2));
    ASSERT_EQ(nullMax.size(), 1);
    EXPECT_EQ(nullMax.at(0).split(u'|').at(9), QString());
}

// The folder statement ends in order by takers.ta_id, so these rows are compared unsorted, with T1
// before T2.
TEST_P(DetailsGrid, FoldersListTheirEnabledUsers)
{
    // The top of the takers: T1 (folder 0) and T2 (folder Null); T3 disabled, T4 in F1.
    EXPECT_EQ(load(QStringLiteral("mniUsers_3_0")),
              (QStringList{id(t1) + QStringLiteral("|Able|Ann|2"), id(t2) + QStringLiteral("|Baker||1")}));
    EXPECT_EQ(load(QStringLiteral("mniUsers_3_%1").arg(f1)), QStringList{id(t4) + QStringLiteral("|Dunn|Dee|1")});
    EXPECT_EQ(grid.TextMatrix(0, 4), QStringLiteral("Test Taken"));
    // An instructor sees only the attempts in the own classes.
    EXPECT_EQ(load(QStringLiteral("mniUsers_3_0"), 2, i1),
              (QStringList{id(t1) + QStringLiteral("|Able|Ann|1"), id(t2) + QStringLiteral("|Baker||1")}));
}

TEST_P(DetailsGrid, MembersOfAClassWithAttempts)
{
    const QStringList rows = load(QStringLiteral("mniUserActivity_%1").arg(c1));
    // T1 has two attempts in C1 (X and the survey); I1 none.
    EXPECT_TRUE(rows.contains(id(t1) + QStringLiteral("|Able|Ann|2"))) << qPrintable(rows.join(u'\n'));
    // A member without attempts keeps a row with count 0 instead of dropping out.
    EXPECT_TRUE(rows.contains(id(i1) + QStringLiteral("|Inst|Ida|0")));
    EXPECT_EQ(rows.size(), 6);
}

TEST_P(DetailsGrid, SurveysAndStudyGuideRows)
{
    const QStringList surveys = load(QStringLiteral("mniSurvery_%1").arg(c1));
    ASSERT_EQ(surveys.size(), 1);
    EXPECT_TRUE(surveys.at(0).startsWith(id(ts) + u'|' + id(c1) + QStringLiteral("|0|0|S|About S|"))) << qPrintable(surveys.at(0));
    const QStringList attempts = load(QStringLiteral("mniStudiGuide_%1").arg(c1));
    EXPECT_EQ(attempts.size(), 4);   // the survey is left out
}

TEST_P(DetailsGrid, FeedbackListsOnlyRealComments)
{
    for (const QString& key : {QStringLiteral("mniFeedback"), QStringLiteral("mniFeedback_%1").arg(c1),
                               QStringLiteral("mniFeedback_%1_%2").arg(c1).arg(tx)}) {
        const QStringList rows = load(key);
        ASSERT_EQ(rows.size(), 1) << qPrintable(key);
        EXPECT_EQ(rows.at(0), id(s1) + QStringLiteral("|C1|X|Part A|501|What is two?|Able|Ann|Too hard.")) << qPrintable(key);
    }
    // Nine empty cells: the one empty row that stands for no result.
    EXPECT_EQ(load(QStringLiteral("mniFeedback_%1").arg(c2)), QStringList{QStringLiteral("||||||||")});
    // An instructor without classes sees no comment on the report node.
    EXPECT_EQ(load(QStringLiteral("mniFeedback"), 2, i0).size(), 1);
    // A size of 1 fits a real comment as well as the empty row; the leading bars tell them apart.
    EXPECT_TRUE(load(QStringLiteral("mniFeedback"), 2, i0).at(0).startsWith(QStringLiteral("||")));
}

TEST_P(DetailsGrid, EveryClassForEnrollmentAndTestLists)
{
    // i0 has no classes, so a class limit would leave only the empty row. A class without members
    // gets no row, because the inner join finds no partner for it.
    QStringList enrolled = load(QStringLiteral("mniEnrollment"), 2, i0);
    enrolled.sort();
    EXPECT_EQ(enrolled, (QStringList{id(c1) + QStringLiteral("|C1|Class C1|6"), id(c2) + QStringLiteral("|C2|Class C2|1")}));
    QStringList tests = load(QStringLiteral("mniTestList"), 2, i0);
    tests.sort();
    EXPECT_EQ(tests, (QStringList{id(c1) + QStringLiteral("|C1|Class C1|3"), id(c2) + QStringLiteral("|C2|Class C2|1")}));
}

TEST_P(DetailsGrid, FillClassesAndNulls)
{
    // Nulls per class: integer 0, floating 0.00, text and date empty.
    sql(QStringLiteral("insert into tests (tst_name, tst_testtype) values (NULL, 0)"));
    // The new test has no name to look it up by, so the highest tst_id is taken as the row just
    // inserted.
    const int32_t blank = idOf(QStringLiteral("tests"), QStringLiteral("max(tst_id)"), QStringLiteral("1=1"));
    sql(QStringLiteral("insert into tests_classes (tst_id, cl_id) values (%1, %2)").arg(blank).arg(c3));
    EXPECT_EQ(load(QStringLiteral("mniTestScores_%1").arg(c3)), QStringList{id(blank) + QStringLiteral("||||0|0.00")});
    EXPECT_EQ(typeClass(20), 3);
    EXPECT_EQ(typeClass(131), 5);
    EXPECT_EQ(typeClass(202), 202);
    EXPECT_EQ(typeClass(7), 0);
    // Text that is not rich text yields an empty string, not the raw text.
    EXPECT_EQ(commentText(QStringLiteral("not rich text")), QString());
    EXPECT_EQ(commentText(QStringLiteral("{\\rtf1 Hello}")), QStringLiteral("Hello"));
}

// Runs each TEST_P above once per listed engine; a TEST_P without an instantiation never runs.
INSTANTIATE_TEST_SUITE_P(Engines, DetailsGrid, VTS_ALL_DB_ENGINES);

} // namespace
