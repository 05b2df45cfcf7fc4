#pragma once
// A report template: page setup, tables, formula fields, groups and sections
// with their objects, and the subreports. Read from the suite's XML template
// format (docs/report-templates.md); a template from outside can only describe
// a layout, never make the reader fetch anything.
#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace platform::report {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };

// "Kind" of a report object, as the engine reports it.
enum class ObjectKind { Field = 1, Text = 2, Line = 3, Box = 4, Subreport = 5, Special = 6, Total = 7 };

enum class TotalFunction { Count, Sum, Average };
enum class SpecialField { PageNumber, PageCount, PageNofM, PrintDate };
enum class Align { Left, Center, Right };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect;            // points, relative to the section's top left inside the margins
    QString source;         // field and total: "{table.col}" or "{@name}"; text: the text
    QString format;         // Format pattern for numbers and dates
    QString fontFamily;     // empty: the report's
    double fontSize = 0;    // 0: the report's
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
    int colour = 0;         // text or line colour, 0xBBGGRR
    double lineWidth = 0.5;
    SpecialField special = SpecialField::PageNumber;
    TotalFunction function = TotalFunction::Count;
    int totalGroup = 0;     // 0: over the report, n: over the current group n
    QString linkField;      // subreport: its field compared with
    QString linkTo;         // the containing report's field
};

struct Section {
    SectionKind kind = SectionKind::Details;
    int group = 0;          // group sections: 1-based group
    QString name;
    double height = 0;
    QString colorFormula;   // empty: no background
    bool newPageAfter = false;
    QList<ReportObject> objects;
};

struct Group {
    QString field;          // "{table.col}"
};

struct Formula {
    QString name;           // without braces and "@"
    QString text;
};

struct PageSetup {
    double width = 612;     // points (US Letter portrait)
    double height = 792;
    double left = 36, right = 36, top = 36, bottom = 36;
};

struct ReportDefinition {
    QString name;
    PageSetup page;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9;
    QStringList tables;
    QList<Formula> formulas;
    QList<Group> groups;
    QList<Section> sections;
    QList<ReportDefinition> subreports;
};

// Reads a template; raises ErrTemplate naming what is wrong. A document type
// declaration or an entity reference is refused.
ReportDefinition ReadTemplate(const QByteArray& xml);
ReportDefinition ReadTemplateFile(const QString& path);

// A section kind's name in the template ("details", "groupheader", ...).
QString SectionKindName(SectionKind kind);

} // namespace platform::report
