/*
 * Turns a report template into one that can be printed for a single run. prepareReport opens the
 * template, binds a recordset to its tables, sets formula texts, swaps the colour markers for
 * formulas and finally feeds the survey subreports. The report and its recordsets are collected in
 * the caller's PreparedReport, so they live on after the function returns. The survey subreports
 * read the user's surveyorder rows, which must therefore be built before this runs.
 */
#include "VLReports/modReportPrepare.h"
#include "VLReports/clsReportFormatting.h"
#include "common/VLDatabase.h"
#include "common/modReportSQL.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace vlreports {

namespace {

QString lines(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

// The institution row, with its mail password left out: no report shows it.
QString institutionRowSql(CDAC_ADO& db)
{
    QStringList columns;
    // The impossible condition returns no rows but still gives the field list, so the select below
    // follows whatever columns the table has.
    RecordsetPtr probe = db.RunSQLReturnRS(QStringLiteral("select * from admin where 1 = 0"), 0, 1);
    for (int i = 0; i < probe->FieldCount(); ++i) {
        const QString name = probe->Fields(i).Name();
        // The blanked column keeps its name and its place in the list, so the result has the same
        // layout as the table.
        columns << (name.compare(QLatin1String("smtp_pass"), Qt::CaseInsensitive) == 0 ? QStringLiteral("'' as smtp_pass")
                                                                                         : QStringLiteral("admin.") + name);
    }
    probe->Close();
    return QStringLiteral("select %1, 'YYYNNY' as ad_params  from admin").arg(columns.join(QStringLiteral(", ")));
}

} // namespace

QString groupColourFormula()
{
    // Resets the counter, so that the rows after a group header start again from white.
    return lines({QStringLiteral("Global numbervar iRecord;"), QStringLiteral("iRecord := 0;"), QStringLiteral("    white")});
}

QString detailsColourFormula(int32_t colour)
{
    // Counts the row before testing it: row 1 is odd and white, row 2 is even and gets the colour,
    // row 3 is white again.
    return lines({QStringLiteral("Global numbervar iRecord;"), QStringLiteral("iRecord := iRecord + 1;"),
                  QStringLiteral("if iRecord mod 2 = 0 then"), QString::number(colour), QStringLiteral("else"),
                  QStringLiteral("    white")});
}

QString secondDetailsColourFormula(int32_t colour)
{
    // Tests the counter without advancing it, so a second details section gets the same colour as
    // the first one of the same record.
    return lines({QStringLiteral("Global numbervar iRecord;"), QString(), QStringLiteral("if iRecord mod 2 = 0 then"),
                  QString::number(colour), QStringLiteral("else"), QStringLiteral("    white")});
}

bool prepareReport(VLDatabase& vldb, const ReportRun& run, const clsReportFormatting& formatting, PreparedReport& out)
{
    using namespace platform::report;
    CDAC_ADO& db = vldb.Database();
    ReportApplication app;
    out.report = app.OpenReport(run.templatePath);
    Report& report = *out.report;
    report.DiscardSavedData();

    for (int t = 1; t <= report.TableCount(); ++t) {
        DatabaseTable table = report.Tables(t);
        RecordsetPtr rs;
        if (table.Name() == QLatin1String("admin")) {
            rs = db.RunSQLReturnRS(institutionRowSql(db), 0, 1);
        } else {
            // Any table not named admin receives the same data query. An empty result ends the
            // preparation here, with the formulas and sections still untouched.
            rs = db.RunSQLReturnRS(run.sql, 1, 4);
            if (rs->RecordCount() < 1) {
                platform::MsgBox(QStringLiteral("There is no test data available because the ") + vldb.ClassReferenceSingular()
                                     + QStringLiteral(", or Test, does not contain any data."),
                                 vb::vbExclamation);
                return false;
            }
        }
        table.SetDataSource(*rs, DataTagRecordset);
        // Kept in the result because the table was given this recordset and it must outlive this
        // loop.
        out.recordsets.push_back(std::move(rs));
    }

    for (int f = 1; f <= report.FormulaFieldCount(); ++f) {
        FormulaFieldDefinition field = report.FormulaFields(f);
        const QString name = field.FormulaFieldName();
        if (name == QLatin1String("{@fHeader}") && formatting.ShowOrganizationInHeaderEnabled)
            field.setText(QStringLiteral("{admin.AD_InstitutionInfo}"));
        else if (run.key == QLatin1String("mniQuestionReference") && name == QLatin1String("{@fShowQtext}"))
            field.setText(QStringLiteral("true"));
        else if (run.key == QLatin1String("mniQuestionReferenceSearch") && name == QLatin1String("{@fQRefSearchString}")) {
            // a formula text: the search between quotes, a quote in it doubled
            QString text = run.searchText;
            // A search for 5" tall becomes "5"" tall" as formula text; an undoubled quote would
            // end the string early.
            text.replace(u'"', QLatin1String("\"\""));
            field.setText(u'"' + text + u'"');
        }
    }

    for (int s = 1; s <= report.SectionCount(); ++s) {
        ReportSection section = report.Sections(s);
        if (formatting.AlternatingColorEnabled) {
            SectionFormat format = section.Format();
            // The three tests cannot trigger one another: no marker is a prefix of another, and a
            // replaced formula begins with "Global".
            if (format.BackgroundColorFormula().startsWith(kGroupMarker))
                format.setBackgroundColorFormula(groupColourFormula());
            if (format.BackgroundColorFormula().startsWith(kDetailsMarker))
                format.setBackgroundColorFormula(detailsColourFormula(formatting.AlternatingColor));
            if (format.BackgroundColorFormula().startsWith(kSecondDetailsMarker))
                format.setBackgroundColorFormula(secondDetailsColourFormula(formatting.AlternatingColor));
        }
        for (int o = 1; o <= section.ReportObjectCount(); ++o) {
            const ReportObjectItem object = section.ReportObjects(o);
            if (object.Kind() != 5)
                continue;
            Subreport& sub = report.OpenSubreport(object.Name());
            // Subreports whose first table is not the survey table keep their own data source.
            if (sub.TableCount() < 1 || sub.Tables(1).Name() != QLatin1String("survey"))
                continue;
            RecordsetPtr rs = db.RunSQLReturnRS(
                modReportSQL::GetSurveyOrderSQL(QStringLiteral(" surveyorder.currusr_id = ") + QString::number(run.currentUserId)), 1, 4);
            sub.Tables(1).SetDataSource(*rs, DataTagRecordset);
            out.recordsets.push_back(std::move(rs));
        }
    }
    return true;
}

} // namespace vlreports
