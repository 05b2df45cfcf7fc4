// The report queries: their texts, and every one run on each engine against a
// small fixture, giving the columns the report templates bind to.
#include "common/modReportSQL.h"
#include "tests/common/ModelFixture.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace modReportSQL;

// The names the select list gives its columns: the alias, else the name after the last dot.
QStringList selectedNames(const QString& sql)
{
    // Position 7 is just past "select ", and the list ends at the first " from ". This relies on a
    // builder's text starting with that word in front of a plain column list.
    const int from = int(sql.indexOf(QStringLiteral(" from ")));
    const QString list = sql.mid(7, from - 7);
    QStringList out;
    for (QString c : list.split(QStringLiteral(", "))) {
        c = c.trimmed();
        // The last " as " is taken, so "takers.ta_last as pr_last" gives "pr_last". Without an
        // alias "takers.ta_last" gives "ta_last", and a quoted constant comes through with its
        // quotes.
        const int as = int(c.lastIndexOf(QStringLiteral(" as ")));
        if (as >= 0)
            c = c.mid(as + 4);
        out << c.section(u'.', -1);
    }
    return out;
}

TEST(ReportSql, TextsOfTheFlagsAndLeadIns)
{
    // The first flag adds 1 and the second adds 10. The commas around the number keep 1 from being
    // found inside 10 or 11.
    EXPECT_TRUE(GetQuestionReferenceGroupedSQL(QStringLiteral("1=1"), false, false).contains(QStringLiteral(", 0 as showAllQ, ")));
    EXPECT_TRUE(GetQuestionReferenceGroupedSQL(QStringLiteral("1=1"), true, false).contains(QStringLiteral(", 1 as showAllQ, ")));
    EXPECT_TRUE(GetQuestionReferenceGroupedSQL(QStringLiteral("1=1"), false, true).contains(QStringLiteral(", 10 as showAllQ, ")));
    EXPECT_TRUE(GetQuestionReferenceGroupedSQL(QStringLiteral("1=1"), true, true).contains(QStringLiteral(", 11 as showAllQ, ")));
    // The second argument makes no difference to this text, so both calls must agree to the
    // letter.
    EXPECT_EQ(GetUserActivitySQL(QStringLiteral(" and x = 1"), true), GetUserActivitySQL(QStringLiteral(" and x = 1"), false));
    // The condition is appended to 0=0, which is why callers pass it with its own leading " and ".
    // An empty one leaves two blanks before "order by", and the match is exact about them.
    EXPECT_TRUE(GetUserActivitySQL(QString()).contains(QStringLiteral("where 0=0  order by ta_last, ta_first, enrolled asc")));
    // With false as the last argument the text asks for an existing summary, which leaves out
    // takers without an attempt. The next check passes true to another builder, and there the
    // order follows the user type directly.
    EXPECT_TRUE(GetStateCodeSQL(QString(), 3, 4, false)
                    .contains(QStringLiteral("where classes.cl_id = 3 and tests.tst_id = 4 and takers.ta_usertype = 3 and  summary.tst_id is not null  order by")));
    EXPECT_TRUE(GetTestActivitySQL(QString(), 3, 4, true).contains(QStringLiteral("takers.ta_usertype = 3 order by ta_last")));
    // No report sees a password.
    EXPECT_TRUE(GetClassEnrollmentSQL(QStringLiteral("1=1")).contains(QStringLiteral("'' as ta_password")));
    // The empty constant alone would not prove the point: the real column must also be absent from
    // the whole text.
    EXPECT_FALSE(GetClassEnrollmentSQL(QStringLiteral("1=1")).contains(QStringLiteral("takers.ta_password")));
    // This overload gets the text for false as an argument, here "0". The database tests below
    // pass the connection instead. The Null branch keeps takers whose flag was not set.
    EXPECT_TRUE(GetUserFolderScoreSQL(QStringLiteral("c"), QStringLiteral("0"))
                    .contains(QStringLiteral("where c and tests.tst_testtype <> 1 and (takers.ta_isdisabled is null or takers.ta_isdisabled = 0) order by")));
    // Access-style nesting: one parenthesis per join but the last.
    EXPECT_TRUE(GetClassEnrollmentSQL(QStringLiteral("1=1"))
                    .contains(QStringLiteral(" from (takers_classes inner join classes on takers_classes.cl_id = classes.cl_id) inner join takers on")));
    EXPECT_TRUE(GetTestsResponseSQL(QStringLiteral("1=1")).contains(QStringLiteral("summary.su_passed, 'KLASS' from ")));
    // The fourth and fifth columns are picked by position, so a column inserted before them fails
    // here.
    EXPECT_EQ(selectedNames(GetPValueSQL(QStringLiteral("1=1"))).mid(3, 2), (QStringList{QStringLiteral("de_id"), QStringLiteral("de_question_order")}));
}

// Fixture with a small set of rows whose counts the tests below rely on. A row added here can
// change the expected numbers of several builders at once.
class ReportSqlDb : public vts::test::ModelDbTest {
protected:
    // The base class sets up first. A skip or fatal failure there returns only from its own SetUp,
    // so it has to be asked about before any insert runs.
    void SetUp() override
    {
        ModelDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString t = b(true);
        sql(QStringLiteral("INSERT INTO classes (cl_id, cl_code, cl_desc) VALUES (1, 'CHEM1', 'Chemistry')"));
        sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name, tst_testtype, tst_total) VALUES (1, 'Final', 0, 4)"));
        // A test of type 1, the type the folder score query leaves out. It gets no class,
        // enrolment or attempt here.
        sql(QStringLiteral("INSERT INTO tests (tst_id, tst_name, tst_testtype, tst_total) VALUES (2, 'Opinions', 1, 0)"));
        sql(QStringLiteral("INSERT INTO tests_classes (tst_id, cl_id) VALUES (1, 1)"));
        sql(QStringLiteral("INSERT INTO taker_hier (hier_id, hier_name, parent_id) VALUES (5, 'Folder A', 0)"));
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_password, ta_first, ta_last, ta_usertype, hier_id) "
                           "VALUES (2, 'ann', 'secret', 'Ann', 'Adams', 3, 5)"));
        // Set to Null outright, whatever the insert left in the column, so that the "is null" half
        // of the disabled condition is what lets Ann through.
        sql(QStringLiteral("UPDATE takers SET ta_isdisabled = NULL WHERE ta_id = 2"));
        // Bob is disabled but has an attempt, so the folder score query returns one row where
        // others return two.
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_first, ta_last, ta_usertype, hier_id, ta_isdisabled) "
                           "VALUES (3, 'bob', 'Bob', 'Brown', 3, 5, %1)")
                .arg(t));
        // Carl is enrolled and assigned the test but gets no summary row. He makes the difference
        // between 2 and 3 rows in the builders that can list every enrolment.
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_first, ta_last, ta_usertype) VALUES (4, 'carl', 'Carl', 'Cole', 3)"));
        // Pat is the proctor that Ann's attempt points to through su_proctor_id. Both names come
        // from takers, so that query has to meet the table twice.
        sql(QStringLiteral("INSERT INTO takers (ta_id, ta_username, ta_first, ta_last, ta_mi, ta_usertype) VALUES (9, 'pat', 'Pat', 'Proctor', 'Q', 2)"));
        for (int ta : {2, 3, 4}) {
            sql(QStringLiteral("INSERT INTO takers_classes (ta_id, cl_id) VALUES (%1, 1)").arg(ta));
            sql(QStringLiteral("INSERT INTO takers_tests (tst_id, cl_id, ta_id) VALUES (1, 1, %1)").arg(ta));
        }
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_proctor_id, su_attempts, su_lastscore, su_q_bank_score, su_passed) "
                           "VALUES (50, 1, 2, 1, 9, 1, 3, 4, %1)")
                .arg(t));
        // Bob's attempt names no proctor. It still has to appear in the queries that count two
        // attempts for the test.
        sql(QStringLiteral("INSERT INTO summary (su_id, tst_id, ta_id, cl_id, su_attempts, su_lastscore, su_q_bank_score) VALUES (51, 1, 3, 1, 1, 1, 4)"));
        sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_name) VALUES (11, 1, 1, 'First')"));
        sql(QStringLiteral("INSERT INTO sections (section_id, section_num, tst_id, section_name) VALUES (12, 2, 1, 'Second')"));
        sql(QStringLiteral("INSERT INTO topics (topic_id, topic_name) VALUES (4, 'Acids')"));
        // Two sections sharing question numbers.
        for (int s : {11, 12})
            for (int q : {1, 2}) {
                // The first arg fills both %1 and the second %2, so question 1 of section 12 reads
                // "S12Q1". Numbers repeat across sections: a join on the number alone would pair
                // the 4 detail rows of an attempt with 8 questions instead of 4.
                sql(QStringLiteral("INSERT INTO vl_questions (q_number, tst_id, section_id, topic_id, q_type, q_text, q_points) "
                                   "VALUES (%1, 1, %2, 4, 'Essay', 'S%2Q%1', 1)")
                        .arg(q)
                        .arg(s));
                // de_id repeats too: 1 and 2 occur in both sections of both attempts. A detail row
                // is told apart only by attempt, section and de_id together.
                for (int su : {50, 51})
                    sql(QStringLiteral("INSERT INTO detail (de_id, su_id, section_id, de_question_order, de_score) VALUES (%1, %2, %3, %1, 1)")
                            .arg(q)
                            .arg(su)
                            .arg(s));
            }
        // Subtracting 10 turns section ids 11 and 12 into orders 1 and 2.
        for (int su : {50, 51})
            for (int s : {11, 12})
                sql(QStringLiteral("INSERT INTO summary_section (su_id, section_id, section_order) VALUES (%1, %2, %3)").arg(su).arg(s).arg(s - 10));
        // The rows of the tmp_ tables and of surveyorder belong to currusr_id 1, the value the
        // conditions for builders 19, 20 and 23 to 25 filter on.
        sql(QStringLiteral("INSERT INTO tmp_answer (tst_id, section_id, cl_id, currusr_id, q_number, q_type) VALUES (1, 11, 1, 1, 1, 'Essay')"));
        sql(QStringLiteral("INSERT INTO tmp_summary (currusr_id, su_id, tst_id, ta_id, cl_id) VALUES (1, 50, 1, 2, 1)"));
        sql(QStringLiteral("INSERT INTO tmp_questions (currusr_id, q_id, tst_id, section_id, topic_id, q_number, q_timeperquestion, q_points) "
                           "VALUES (1, 7, 1, 11, 4, 1, 11, 1)"));
        sql(QStringLiteral("INSERT INTO surveyorder (currusr_id, de_id, answer, fd_order, totrecs, answertext) VALUES (1, 1, 0, 1, 2, 'yes')"));
    }

    // Runs the text; checks the column names; returns the rows.
    long run(const QString& text)
    {
        // The expected names come from the same text that is run, so the check follows a changed
        // select list without a second list to maintain.
        RecordsetPtr rs = ado().RunSQLReturnRS(text, 3, 1, 1);
        const QStringList want = selectedNames(text);
        EXPECT_EQ(rs->FieldCount(), want.size()) << text.toStdString();
        // Bounded by both counts: a wrong number of columns is reported above, and the names that
        // do line up are still compared without reading past either end.
        for (int i = 0; i < rs->FieldCount() && i < want.size(); ++i) {
            // A constant without an alias gets whatever name the engine chooses, so there is
            // nothing to compare.
            if (want[i].startsWith(u'\''))
                continue;   // the unnamed constant
            // Compared in lower case, since engines may return names in a case of their own.
            EXPECT_EQ(rs->Fields(i).Name().toLower(), want[i].toLower()) << text.toStdString();
        }
        // The count is taken while the recordset is open, then it is closed so that the next case
        // starts without it.
        const long n = rs->RecordCount();
        rs->Close();
        return n;
    }
};

TEST_P(ReportSqlDb, EveryBuilderRunsWithATypicalCondition)
{
    const QString su = QStringLiteral("summary.su_id = 50");
    // Each text is built inside the loop, not while the table is filled. Lambdas that need su or
    // the connection capture by reference, which holds because the table lives no longer than they
    // do. A condition on attempt 50 gives 1 row per attempt or 4 per detail: two sections with two
    // questions each.
    const struct {
        const char* name;
        std::function<QString()> text;
        long rows;
    } cases[] = {
        {"1", [] { return GetClassEnrollmentSQL(QStringLiteral("classes.cl_id = 1")); }, 3},
        {"2", [] { return GetStateCodeSQL(QString(), 1, 1, false); }, 2},
        {"2 all", [] { return GetStateCodeSQL(QString(), 1, 1, true); }, 3},
        {"2 cond", [] { return GetStateCodeSQL(QStringLiteral(" and takers.ta_id = 2"), 1, 1, true); }, 1},
        {"3", [&] { return GetSummaryTestScoreSQL(su); }, 1},
        {"4", [&] { return GetDetailTestScoreSQL(su); }, 4},
        {"5", [&] { return GetUserSubjectSQL(su); }, 4},
        {"6", [] { return GetTestActivitySQL(QString(), 1, 1, false); }, 2},
        {"6 all", [] { return GetTestActivitySQL(QString(), 1, 1, true); }, 3},
        {"7", [] { return GetUserActivitySQL(QString()); }, 3},
        {"7 cond", [] { return GetUserActivitySQL(QStringLiteral(" and takers.ta_id = 4")); }, 1},
        {"8", [] { return GetSharedTestScoreSQL(QStringLiteral("tests.tst_id = 1")); }, 2},
        {"9", [&] { return GetUserFolderScoreSQL(QStringLiteral("summary.tst_id = 1"), ado()); }, 1},
        {"10", [] { return GetSummaryUserScoreSQL(QStringLiteral("summary.tst_id = 1")); }, 2},
        {"11", [&] { return GetDetailUserScoreSQL(su); }, 4},
        {"12", [&] { return GetEssayReportSQL(su); }, 4},
        {"13", [&] { return GetQuestionReferenceSQL(su); }, 4},
        {"14", [&] { return GetQuestionReferenceTestSQL(su); }, 4},
        {"15", [&] { return GetQuestionFeedbackSQL(su); }, 4},
        {"16", [&] { return GetQuestionReferenceGroupedSQL(su, true, false); }, 4},
        {"17", [&] { return GetQuestionAnalysisSQL(su); }, 4},
        {"18", [&] { return GetSubjectAnalysisSQL(su); }, 4},
        {"19", [] { return GetAnswerAnalysisSQL(QStringLiteral("tmp_answer.currusr_id = 1")); }, 1},
        {"20", [] { return GetAnswerAnalysisAllClassesSQL(QStringLiteral("tmp_answer.currusr_id = 1")); }, 1},
        {"21", [] { return GetClassScoresSQL(QStringLiteral("summary.cl_id = 1")); }, 2},
        {"22", [] { return GetTestsListSQL(QStringLiteral("tests_classes.cl_id = 1")); }, 1},
        {"23", [] { return GetSurveySQL(QStringLiteral("tmp_summary.currusr_id = 1")); }, 2},
        {"24", [] { return GetSurveyOrderSQL(QStringLiteral("surveyorder.currusr_id = 1")); }, 1},
        {"25", [] { return GetPValueSQL(QStringLiteral("tmp_questions.currusr_id = 1")); }, 1},
        {"26", [] { return GetQuestionSearchSQL(QStringLiteral("classes.cl_id = 1")); }, 4},
        {"27", [] { return GetTestsResponseSQL(QStringLiteral("summary.tst_id = 1")); }, 2},
    };
    // EXPECT lets the remaining builders run after a mismatch, and the name tells which one it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.text()), c.rows) << "builder " << c.name;
}

TEST_P(ReportSqlDb, RowsCarryTheirValues)
{
    // Builder 1: the password column is there and empty.
    RecordsetPtr rs = ado().RunSQLReturnRS(GetClassEnrollmentSQL(QStringLiteral("takers.ta_id = 2")), 3, 1, 1);
    // A fatal check, because the values below are read from the current row and need one to be
    // there.
    ASSERT_EQ(rs->RecordCount(), 1);
    // Ann's stored password is 'secret', so an empty text proves that the constant replaced it
    // rather than that she had none.
    EXPECT_EQ(rs->value(QStringLiteral("ta_password")).toString(), QString());
    EXPECT_EQ(rs->value(QStringLiteral("ta_first")).toString(), QStringLiteral("Ann"));
    rs->Close();
    // Builder 9: the proctor under its aliases and the folder; Bob (disabled) left out, Ann's Null flag kept.
    rs = ado().RunSQLReturnRS(GetUserFolderScoreSQL(QStringLiteral("summary.tst_id = 1"), ado()), 3, 1, 1);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("ta_first")).toString(), QStringLiteral("Ann"));
    // The taker and the proctor both have a last name. The pr_ alias is what keeps Pat's apart
    // from Ann's in one row.
    EXPECT_EQ(rs->value(QStringLiteral("pr_last")).toString(), QStringLiteral("Proctor"));
    EXPECT_EQ(rs->value(QStringLiteral("pr_mi")).toString(), QStringLiteral("Q"));
    EXPECT_EQ(rs->value(QStringLiteral("hier_name")).toString(), QStringLiteral("Folder A"));
    rs->Close();
    // Builder 2 with every enrolment: Carl, who never started, once with empty attempt columns.
    rs = ado().RunSQLReturnRS(GetStateCodeSQL(QStringLiteral(" and takers.ta_id = 4"), 1, 1, true), 3, 1, 1);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->value(QStringLiteral("su_lastscore")).isNull());
    // Test 1 was asked for, yet tst_id is Null. The column therefore follows the missing attempt,
    // and a template can tell from it that there was none.
    EXPECT_TRUE(rs->value(QStringLiteral("tst_id")).isNull());
    rs->Close();
    // Builder 17: each detail row meets its own section's question.
    rs = ado().RunSQLReturnRS(GetQuestionAnalysisSQL(QStringLiteral("summary.su_id = 50")), 3, 1, 1);
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->Close();
    // Builder 27: the constant in every row.
    rs = ado().RunSQLReturnRS(GetTestsResponseSQL(QStringLiteral("summary.tst_id = 1")), 3, 1, 1);
    // Read by position, as the constant has no dependable name: it is the eighth and last column.
    // The loop would pass on no rows at all; the row count of 2 is checked in the test above.
    for (; !rs->Eof(); rs->MoveNext())
        EXPECT_EQ(rs->value(7).toString(), QStringLiteral("KLASS"));
    rs->Close();
    // Builder 12's text has the questions of each detail row's section only.
    rs = ado().RunSQLReturnRS(GetEssayReportSQL(QStringLiteral("summary.su_id = 50 and sections.section_id = 12")), 3, 1, 1);
    // Section 12 has two questions, so two rows come back. A join that ignored the section would
    // bring in S11 texts and more rows.
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_TRUE(rs->value(QStringLiteral("q_text")).toString().startsWith(QStringLiteral("S12")));
    rs->Close();
}

// Runs both parameterised tests once per listed engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReportSqlDb, VTS_ALL_DB_ENGINES);

} // namespace
