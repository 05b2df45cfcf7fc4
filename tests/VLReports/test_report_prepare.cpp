// A report template made ready for a run, on every engine: its tables, the
// program's formula fields, the alternating colours and the survey subreport.
#include "VLReports/clsReportFormatting.h"
#include "VLReports/modReportPrepare.h"
#include "tests/VLReports/RunFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace vlreports;
using vts::test::prompts;

namespace {

QString templatePath(const char* name)
{
    return vts::test::sourceDir() + QStringLiteral("/tests/VLReports/templates/") + QLatin1String(name);
}

const platform::report::TableData* tableOf(const platform::report::ReportInstance& r, const QString& name)
{
    for (const auto& t : r.tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

QString sectionColour(platform::report::Report& report, const QString& name)
{
    for (int s = 1; s <= report.SectionCount(); ++s)
        if (report.Sections(s).Name() == name)
            return report.Sections(s).Format().BackgroundColorFormula();
    return QStringLiteral("(no section)");
}

QString formula(platform::report::Report& report, const QString& name)
{
    for (int f = 1; f <= report.FormulaFieldCount(); ++f)
        if (report.FormulaFields(f).FormulaFieldName() == name)
            return report.FormulaFields(f).Text();
    return QStringLiteral("(no formula)");
}

class Preparation : public vts::test::ReportRunDb {
protected:
    void SetUp() override
    {
        ReportRunDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral("update admin set ad_institutioninfo = 'Our School', smtp_pass = 'secret'"));
        run.templatePath = templatePath("prepare.rpt");
        run.sql = QStringLiteral("select takers.ta_usertype, takers.ta_last from takers where takers.ta_usertype = 3 order by takers.ta_last");
        run.currentUserId = proctor;
    }
    ReportRun run;
    clsReportFormatting formatting;
    PreparedReport prepared;
};

TEST_P(Preparation, TablesTakeTheRowsAndTheInstitutionWithoutItsPassword)
{
    ASSERT_TRUE(prepareReport(vl(), run, formatting, prepared));
    const auto& inst = prepared.report->instance();
    for (const char* name : {"summary", "again"}) {
        const auto* t = tableOf(inst, QLatin1String(name));
        ASSERT_TRUE(t && t->bound) << name;
        ASSERT_EQ(t->rows.size(), 6) << name;   // the six takers
        EXPECT_EQ(t->rows.first().value(t->column(QStringLiteral("ta_last"))).toString(), QStringLiteral("Able")) << name;
    }
    const auto* admin = tableOf(inst, QStringLiteral("admin"));
    ASSERT_TRUE(admin && admin->rows.size() == 1);
    EXPECT_EQ(admin->rows[0].value(admin->column(QStringLiteral("ad_params"))).toString(), QStringLiteral("YYYNNY"));
    EXPECT_EQ(admin->rows[0].value(admin->column(QStringLiteral("ad_institutioninfo"))).toString(), QStringLiteral("Our School"));
    ASSERT_GE(admin->column(QStringLiteral("smtp_pass")), 0);
    EXPECT_EQ(admin->rows[0].value(admin->column(QStringLiteral("smtp_pass"))).toString(), QString());
    EXPECT_EQ(prepared.recordsets.size(), 4u);   // three tables and the survey
    EXPECT_TRUE(prompts().shown().isEmpty());
}

TEST_P(Preparation, NoRowsShowsTheMessageAndAnInstitutionOnlyTemplateNeedsNone)
{
    run.sql = QStringLiteral("select takers.ta_last from takers where takers.ta_id = -1");
    prompts().answer(vb::vbOK, QStringLiteral("There is no test data available because the Class, or Test, does not contain any data."));
    EXPECT_FALSE(prepareReport(vl(), run, formatting, prepared));
    EXPECT_EQ(prompts().shown().size(), 1);

    // S is never run for a template of the institution alone: a query that
    // cannot run shows it.
    PreparedReport adminOnly;
    run.templatePath = templatePath("admin_only.rpt");
    run.sql = QStringLiteral("select nothing from no_such_table");
    EXPECT_TRUE(prepareReport(vl(), run, formatting, adminOnly));
    EXPECT_EQ(prompts().shown().size(), 1);
}

TEST_P(Preparation, FormulaFieldsByOptionAndKey)
{
    struct Case {
        const char* key;
        bool organisation;
        const char* search;
        const char* header, *showQ, *searchText;
    };
    const Case cases[] = {
        {"mniClassScores", false, "", "\"Own header\"", "false", "\"\""},
        {"mniClassScores", true, "", "{admin.AD_InstitutionInfo}", "false", "\"\""},
        {"mniQuestionReference", false, "", "\"Own header\"", "true", "\"\""},
        {"mniQuestionReferenceSearch", false, "abc", "\"Own header\"", "false", "\"abc\""},
        {"mniQuestionReferenceSearch", false, "say \"hi\"", "\"Own header\"", "false", "\"say \"\"hi\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        run.key = QLatin1String(c.key);
        run.searchText = QString::fromUtf8(c.search);
        formatting.ShowOrganizationInHeaderEnabled = c.organisation;
        PreparedReport p;
        ASSERT_TRUE(prepareReport(vl(), run, formatting, p));
        EXPECT_EQ(formula(*p.report, QStringLiteral("{@fHeader}")), QLatin1String(c.header));
        EXPECT_EQ(formula(*p.report, QStringLiteral("{@fShowQtext}")), QLatin1String(c.showQ));
        EXPECT_EQ(formula(*p.report, QStringLiteral("{@fQRefSearchString}")), QString::fromUtf8(c.searchText));
    }
}

TEST_P(Preparation, AlternatingColoursBecomeACounterInTheChosenColour)
{
    formatting.AlternatingColorEnabled = true;
    formatting.AlternatingColor = 14540253;
    ASSERT_TRUE(prepareReport(vl(), run, formatting, prepared));
    platform::report::Report& r = *prepared.report;
    EXPECT_EQ(sectionColour(r, QStringLiteral("GroupHeaderSection1")),
              QStringLiteral("Global numbervar iRecord;\r\niRecord := 0;\r\n    white"));
    EXPECT_EQ(sectionColour(r, QStringLiteral("DetailSection1")),
              QStringLiteral("Global numbervar iRecord;\r\niRecord := iRecord + 1;\r\nif iRecord mod 2 = 0 then\r\n14540253\r\nelse\r\n    white"));
    EXPECT_EQ(sectionColour(r, QStringLiteral("DetailSection2")),
              QStringLiteral("Global numbervar iRecord;\r\n\r\nif iRecord mod 2 = 0 then\r\n14540253\r\nelse\r\n    white"));
    // a marker in the wrong letter case is none
    EXPECT_TRUE(sectionColour(r, QStringLiteral("ReportFooterSection1")).startsWith(QLatin1String("//*group*")));
    // the rows alternate white and the colour on the page (the other subreport
    // given rows of its own, as no run gives it any)
    r.OpenSubreport(QStringLiteral("other")).Tables(1).SetDataRows({QStringLiteral("x")}, {});
    QSet<int> fills;
    for (const auto& page : r.rendering().pages)
        for (const auto& item : page.items)
            if (item.kind == platform::report::PageItem::Fill)
                fills.insert(item.colour);
    EXPECT_TRUE(fills.contains(14540253));

    formatting.AlternatingColorEnabled = false;
    PreparedReport plain;
    ASSERT_TRUE(prepareReport(vl(), run, formatting, plain));
    EXPECT_TRUE(sectionColour(*plain.report, QStringLiteral("DetailSection1")).startsWith(kDetailsMarker));
}

TEST_P(Preparation, OnlyTheSurveySubreportGetsTheRunningUsersRows)
{
    for (auto [user, text] : {std::pair{proctor, "mine"}, {t1, "theirs"}})
        sql(QStringLiteral("insert into surveyorder (currusr_id, de_id, answer, fd_order, totrecs, answertext) values (%1, 501, 1, 1, 2, '%2')")
                .arg(user).arg(QLatin1String(text)));
    ASSERT_TRUE(prepareReport(vl(), run, formatting, prepared));
    const auto& subs = prepared.report->instance().subreports;
    ASSERT_EQ(subs.size(), 2);
    const auto* survey = tableOf(subs[0], QStringLiteral("survey"));
    ASSERT_TRUE(survey && survey->bound);
    ASSERT_EQ(survey->rows.size(), 1);
    EXPECT_EQ(survey->rows[0].value(survey->column(QStringLiteral("answertext"))).toString(), QStringLiteral("mine"));
    const auto* other = tableOf(subs[1], QStringLiteral("other"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->bound);
}

TEST_P(Preparation, AMissingTemplateRaisesForTheRunner)
{
    run.templatePath = templatePath("no_such.rpt");
    EXPECT_THROW(prepareReport(vl(), run, formatting, prepared), vb::VLError);
}

INSTANTIATE_TEST_SUITE_P(Engines, Preparation, VTS_ALL_DB_ENGINES);

} // namespace
