// The report engine without a database: templates, the operations the report
// program calls, formulas, layout, totals and subreports.
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/ErrorNumber.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFormula.h"
#include "platform/report/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;
using namespace vts::test;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Returns 0 when nothing is raised. An exception other than VLError passes through and fails the
// test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        return e.Number();
    }
    return 0;
}

constexpr int kC = 14540253;   // 0xDDDDDD
// These three formulas work together through the global iRecord: the group header sets it to 0,
// the details band adds 1 and tests it, and the second details band tests it without adding. That
// gives both bands of a row one colour, and it depends on the bands being evaluated in print
// order.
const QString kGroupRewrite = QStringLiteral("Global numbervar iRecord;\r\niRecord := 0;\r\n    white");
const QString kDetailsRewrite = QStringLiteral("Global numbervar iRecord;\r\niRecord := iRecord + 1;\r\nif iRecord mod 2 = 0 then\r\n14540253\r\nelse\r\n    white");
const QString kDetailsXRewrite = QStringLiteral("Global numbervar iRecord;\r\n\r\nif iRecord mod 2 = 0 then\r\n14540253\r\nelse\r\n    white");

TEST(ReportTemplate, TestTemplateValidatesAgainstTheSchemaAndOpens)
{
    QProcess p;
    // Merging the channels puts what xmllint writes to its error output into the text shown on
    // failure.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                        sourceDir() + QStringLiteral("/docs/report-template.xsd"), reportTemplatePath()});
    // Also false when xmllint could not be started, so a missing tool fails the test instead of
    // passing it.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    const ReportDefinition def = ReadTemplateFile(reportTemplatePath());
    // The order matters as well as the names, since the other tests address these tables by
    // number.
    EXPECT_EQ(def.tables, (QStringList{"summary", "admin", "extra"}));
    EXPECT_EQ(def.sections.size(), 8);
    EXPECT_EQ(def.subreports.size(), 1);
}

// Every template the report program ships validates and opens.
TEST(ReportTemplate, ShippedTemplatesValidateAndOpen)
{
    const QDir folder(sourceDir() + QStringLiteral("/VLReports/Reports"));
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
    // An empty folder skips the test, so it does not pass without having looked at a template.
    if (files.isEmpty())
        GTEST_SKIP() << "no templates in VLReports/Reports yet";
    for (const QFileInfo& f : files) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                            sourceDir() + QStringLiteral("/docs/report-template.xsd"), f.filePath()});
        ASSERT_TRUE(p.waitForFinished(60000));
        // Findings are recorded without leaving the loop, so one bad template does not hide the
        // next. Only an xmllint that does not finish ends the test early.
        EXPECT_EQ(p.exitCode(), 0) << f.fileName().toStdString() << ": " << p.readAll().toStdString();
        try {
            // The xmllint run covers the schema; opening also applies the reader's own checks,
            // which a schema-valid file could still fail.
            ReportApplication().OpenReport(f.filePath());
        } catch (const vb::VLError& e) {
            ADD_FAILURE() << f.fileName().toStdString() << ": " << e.Description().toStdString();
        }
    }
}

TEST(ReportTemplate, RefusesWhatATemplateMayNotHold)
{
    // Each case pairs a template with words its message must hold, so a refusal for another reason
    // does not pass. A document type declaration is refused as such, whether its entity is
    // internal or it points to a file. The page case asks for margins of 400 on both sides, 800
    // together, on a letter page 612 wide.
    const struct { const char* xml; const char* words; } cases[] = {
        {"<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY x \"boom\">]><report>&x;</report>", "document type declaration"},
        {"<?xml version=\"1.0\"?><!DOCTYPE report SYSTEM \"file:///etc/passwd\"><report/>", "document type declaration"},
        {"<report><text>&ext;</text></report>", "'ext' not declared"},
        {"<?xml version=\"1.0\"?><?php run ?><report/>", "processing instruction"},
        {"<report><section kind=\"details\"><text x=\"a\">x</text></section></report>", "is not a number"},
        {"<report><section kind=\"groupheader\" group=\"1\"/></report>", "names group 1 of 0"},
        {"<report><section kind=\"sideways\"/></report>", "does not know"},
        {"<report><section><subreport name=\"missing\"/></section></report>", "is not defined"},
        {"<report><section><field>summary.col</field></section></report>", "is not {table.column}"},
        {"<report><page size=\"letter\" left=\"400\" right=\"400\"/></report>", "no room"},
        {"<report><script/></report>", "does not belong"},
        {"<notareport/>", "not <report>"},
        {"<report>", "line 1"},
        {"<report><formula name=\"a b\">1</formula></report>", "is not a name"},
    };
    for (const auto& c : cases) {
        try {
            ReadTemplate(QByteArray(c.xml));
            ADD_FAILURE() << "read: " << c.xml;
        } catch (const vb::VLError& e) {
            // Malformed XML and well-formed XML with wrong content raise the same number; the
            // description tells them apart.
            EXPECT_EQ(e.Number(), ErrTemplate) << c.xml;
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.words))) << c.xml << " -> " << s(e.Description());
        }
    }
    EXPECT_EQ(errorOf([] { ReportApplication().OpenReport(QStringLiteral("/nonexistent/x.rpt")); }), ErrTemplate);
}

TEST(ReportOperations, TablesFormulasSectionsObjectsAndSubreports)
{
    auto r = openTestReport();
    ASSERT_EQ(r->TableCount(), 3);
    EXPECT_EQ(s(r->Tables(1).Name()), "summary");
    EXPECT_EQ(s(r->Tables(2).Name()), "admin");
    // Numbering runs from 1 to the count, so both 0 and 4 fall outside the three tables.
    EXPECT_EQ(errorOf([&] { r->Tables(0); }), ErrIndex);
    EXPECT_EQ(errorOf([&] { r->Tables(4); }), ErrIndex);

    ASSERT_EQ(r->FormulaFieldCount(), 3);
    EXPECT_EQ(s(r->FormulaFields(1).FormulaFieldName()), "{@fHeader}");
    EXPECT_EQ(s(r->FormulaFields(3).FormulaFieldName()), "{@fShowQtext}");
    // The column is written in other letter case than the template data uses, and the text reads
    // back exactly as it was set.
    r->FormulaFields(1).setText(QStringLiteral("{admin.AD_InstitutionInfo}"));
    EXPECT_EQ(s(r->FormulaFields(1).Text()), "{admin.AD_InstitutionInfo}");
    // The syntax is checked when the text is set, before there is data. Names of tables and fields
    // are not resolved until layout, as the failing layouts further down show.
    EXPECT_EQ(errorOf([&] { r->FormulaFields(2).setText(QStringLiteral("1 +")); }), ErrFormula);

    ASSERT_EQ(r->SectionCount(), 8);
    // The template's own formula opens with a comment line, which is handed out unchanged.
    EXPECT_TRUE(r->Sections(4).Format().BackgroundColorFormula().startsWith(QStringLiteral("//*Details*\\\\")));
    r->Sections(4).Format().setBackgroundColorFormula(kDetailsRewrite);
    EXPECT_EQ(s(r->Sections(4).Format().BackgroundColorFormula()), s(kDetailsRewrite));
    // Section 5 is the second details band, and its one object is the subreport.
    const ReportSection second = r->Sections(5);
    ASSERT_EQ(second.ReportObjectCount(), 1);
    EXPECT_EQ(second.ReportObjects(1).property(QStringLiteral("Kind")).toInt(), 5);
    EXPECT_EQ(s(second.ReportObjects(1).property(QStringLiteral("Name")).toString()), "survey");
    EXPECT_EQ(r->Sections(4).ReportObjects(1).Kind(), int(ObjectKind::Field));

    Subreport& sub = r->OpenSubreport(QStringLiteral("SURVEY"));
    ASSERT_EQ(sub.TableCount(), 1);
    EXPECT_EQ(s(sub.Tables(1).Name()), "survey");
    // The name is found in any letter case, and both calls give the same object. Rows bound
    // through one call would otherwise be lost to the rendering.
    EXPECT_EQ(&sub, &r->OpenSubreport(QStringLiteral("survey")));
    EXPECT_EQ(errorOf([&] { r->OpenSubreport(QStringLiteral("other")); }), ErrIndex);

    r->setExportOption(QStringLiteral("DiskFileName"), QStringLiteral("/tmp/x.csv"));
    r->setExportOption(QStringLiteral("DestinationType"), 1);
    r->setExportOption(QStringLiteral("FormatType"), 5);
    EXPECT_EQ(r->exportOptions().formatType, 5);
    // Options go by name, so a mistyped one has to raise instead of being dropped silently.
    EXPECT_EQ(errorOf([&] { r->setExportOption(QStringLiteral("Colour"), 1); }), ErrOption);
    r->setPreviewOption(QStringLiteral("HasPrintButton"), false);
    EXPECT_FALSE(r->previewOptions().hasPrintButton);
    EXPECT_EQ(errorOf([&] { r->setPreviewOption(QStringLiteral("HasCoffeeButton"), true); }), ErrOption);
    r->SelectPrinter(QStringLiteral("drv"), QStringLiteral("dev"), QStringLiteral("port"));
    EXPECT_EQ(s(r->printer().deviceName), "dev");

    // Data must be an open recordset (tag 3); a report without data cannot lay out.
    EXPECT_EQ(errorOf([&] { r->rendering(); }), ErrData);
    bindSample(*r);
    EXPECT_FALSE(r->rendering().pages.isEmpty());
    // A finished rendering must not be handed out again once the data behind it is gone.
    r->DiscardSavedData();
    EXPECT_EQ(errorOf([&] { r->rendering(); }), ErrData);
}

// A formula context with one row of fields.
class Row : public FormulaContext {
public:
    // Both names are lowered before the comparison, so a formula may write them in any letter
    // case. The method has no return after RaiseReport, which therefore must not come back.
    QVariant field(const QString& t, const QString& c) override
    {
        const QString key = t.toLower() + u'.' + c.toLower();
        if (key == u"t.name") return QStringLiteral("O'Brien");
        if (key == u"t.score") return 7;
        if (key == u"t.nothing") return QVariant();
        if (key == u"t.when") return QDate(2026, 3, 5);
        platform::report::RaiseReport(ErrData, QStringLiteral("no field"));
    }
    // Evaluates the named formula in this same context, so it sees the same fields and globals.
    // With a score of 7, "{@double} + 1" gives 14 + 1 = 15.
    QVariant formula(const QString& name) override
    {
        if (name.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0)
            return CompiledFormula(name, QStringLiteral("{t.score} * 2")).evaluate(*this);
        platform::report::RaiseReport(ErrFormula, QStringLiteral("no formula"));
    }
    int pageNumber() override { return 3; }
    int pageCount() override { return 9; }
    QDateTime printDate() override { return QDateTime(QDate(2026, 1, 2), QTime(0, 0)); }
};

TEST(ReportFormula, Cases)
{
    // Null has three behaviours here: "&" takes it as an empty text, "+" passes it on, and a
    // comparison with it is false, so the else part is taken. An if without else gives Null when
    // its condition fails. Numbers come out as doubles, mod takes the sign of the left operand,
    // Mid counts from 1, and color puts red in the lowest byte, hence 255 for pure red.
    const struct { const char* text; QVariant expected; } cases[] = {
        {"\"say \"\"hi\"\"\"", QStringLiteral("say \"hi\"")},
        {"\"a\" & 1 & true", QStringLiteral("a1True")},
        {"{t.name} & \"!\"", QStringLiteral("O'Brien!")},
        {"{t.nothing} & \"x\"", QStringLiteral("x")},
        {"{t.nothing} + 1", QVariant()},
        {"IsNull({t.nothing})", true},
        {"if IsNull({t.nothing}) then \"none\" else \"some\"", QStringLiteral("none")},
        {"if {t.nothing} > 1 then 1 else 2", 2.0},
        {"if {t.score} > 5 then \"big\"", QStringLiteral("big")},
        {"if {t.score} > 50 then \"big\"", QVariant()},
        {"7 mod 2", 1.0},
        {"-7 mod 3", -1.0},
        {"2 + 3 * 4 - 1", 13.0},
        {"(2 + 3) * 4 / 5", 4.0},
        {"1 + 2 = 3 and not (2 > 3) or false", true},
        {"\"abc\" = \"ABC\"", true},
        {"\"a\" < \"b\"", true},
        {"white", 16777215.0},
        {"14540253", 14540253.0},
        {"0xDDDDDD", 14540253.0},
        {"color(255, 0, 0)", 255.0},
        {"Global numbervar n; n := n + 5; n * 2", 10.0},
        {"stringvar s := \"x\"; s := s & \"y\"; s", QStringLiteral("xy")},
        {"// a comment line\r\n42 // and one after", 42.0},
        {"{@double} + 1", 15.0},
        {"ToText(1234.5, 1)", QStringLiteral("1,234.5")},
        {"ToText({t.score})", QStringLiteral("7.00")},
        {"ToText({t.when}, \"yyyy-mm-dd\")", QStringLiteral("2026-03-05")},
        {"UpperCase(Left({t.name}, 3)) & Mid(\"abcdef\", 2, 3)", QStringLiteral("O'Bbcd")},
        {"Length(Trim(\"  ab  \"))", 2.0},
        {"Round(2.345, 2)", 2.35},
        {"\"Page \" & ToText(PageNumber, 0) & \" of \" & ToText(TotalPageCount, 0)", QStringLiteral("Page 3 of 9")},
        {"if true then (1; 2; 3) else 4", 3.0},
        {"RtfText(\"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 What is \\b two\\b0 ?\\par}\")", QStringLiteral("What is two?")},
        {"RtfText(\"plain\")", QStringLiteral("plain")},
        {"RtfText({t.nothing})", QVariant()},
    };
    for (const auto& c : cases) {
        // A new context for each case keeps globals from carrying over: n starts at 0, so n + 5
        // doubled is 10 wherever the case stands in the list.
        Row row;
        row.globals.clear();
        try {
            const QVariant v = CompiledFormula(QStringLiteral("t"), QString::fromUtf8(c.text)).evaluate(row);
            EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.text;
            if (!c.expected.isNull()) {
                // QVariant converts between number types when it compares, so an integer 2 would
                // equal 2.0. The type is checked separately for that reason.
                EXPECT_EQ(v.typeId(), c.expected.typeId()) << c.text;
                EXPECT_EQ(v, c.expected) << c.text << " -> " << s(v.toString());
            }
        } catch (const vb::VLError& e) {
            ADD_FAILURE() << c.text << ": " << s(e.Description());
        }
    }
}

TEST(ReportFormula, FailuresRaiseNamingTheFormula)
{
    // Some of these fail while compiling and others while evaluating, so both steps stand inside
    // the try. The field that the context lacks raises ErrData, and for that error the formula's
    // name is not required in the message.
    const char* bad[] = {"1 +", "\"open", "if 1 then 2", "{t.missing}", "1 / 0", "\"a\" * 2", "n := 1", "nosuch(1)",
                         "{@double", "{notafield}", "Left(\"a\")", "1 < \"a\"", "numbervar n := \"x\"", "(", "2 3",
                         "#", "undeclared"};
    for (const char* text : bad) {
        Row row;
        try {
            CompiledFormula(QStringLiteral("fBad"), QString::fromUtf8(text)).evaluate(row);
            ADD_FAILURE() << "evaluated: " << text;
        } catch (const vb::VLError& e) {
            EXPECT_TRUE(e.Number() == ErrFormula || e.Number() == ErrData) << text;
            if (e.Number() == ErrFormula) {
                EXPECT_TRUE(e.Description().contains(QLatin1String("{@fBad}"))) << text << " " << s(e.Description());
            }
        }
    }
    // Nesting is bounded.
    Row row;
    // The 5000 brackets are balanced, so depth is the one thing wrong. The formula has to be
    // refused with an error before the nesting can exhaust the stack.
    EXPECT_EQ(errorOf([&] { CompiledFormula(QStringLiteral("deep"), QString(5000, u'(') + u'1' + QString(5000, u')')).evaluate(row); }), ErrFormula);
}

// The background colours of the group and details bands in print order.
QList<int> fills(const Rendering& r)
{
    QList<int> out;
    for (const auto& page : r.pages)
        for (const auto& item : page.items)
            if (item.kind == PageItem::Fill)
                out.append(item.colour);
    return out;
}

TEST(ReportLayout, CounterAlternatesTheColourOverGroupDetailsAndSecondDetails)
{
    auto r = openTestReport();
    bindSample(*r);
    constexpr int W = 0xFFFFFF;
    // As the template has them: white everywhere.
    EXPECT_EQ(fills(r->rendering()), (QList<int>{W, W, W, W, W, W, W, W, W, W}));
    // No call to invalidate follows these changes, although a rendering already exists; setting a
    // formula must be enough to have the report laid out again.
    r->Sections(3).Format().setBackgroundColorFormula(kGroupRewrite);
    r->Sections(4).Format().setBackgroundColorFormula(kDetailsRewrite);
    r->Sections(5).Format().setBackgroundColorFormula(kDetailsXRewrite);
    // Group A: header, Adams (1), Baker (2); group B: header resets, Clark (1), Davis (2).
    EXPECT_EQ(fills(r->rendering()), (QList<int>{W, W, W, kC, kC, W, W, W, kC, kC}));
    // The counter lives for one rendering: laying out again gives the same colours.
    r->invalidate();
    EXPECT_EQ(fills(r->rendering()), (QList<int>{W, W, W, kC, kC, W, W, W, kC, kC}));

    // The painted page: each band shows its colour at its right end.
    const Rendering& out = r->rendering();
    // A letter page in points, so at the default scale one pixel is one unit of the item
    // rectangles.
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter has to end before the image is read, hence the block.
        QPainter p(&page);
        PaintPage(p, out.pages[0]);
    }
    int grey = 0;
    for (const auto& item : out.pages[0].items) {
        if (item.kind != PageItem::Fill)
            continue;
        // Two pixels inside the right edge and at mid height, the sample shows the band's colour
        // and not the text written on it.
        const QColor c = page.pixelColor(int(item.rect.right()) - 2, int(item.rect.center().y()));
        EXPECT_EQ(c, item.colour == kC ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white));
        grey += item.colour == kC;
    }
    // Both bands of Baker and both of Davis. The count also shows that the loop found fills to
    // compare.
    EXPECT_EQ(grey, 4);
}

TEST(ReportLayout, GroupsGatherTheirRowsAndOtherTablesReadTheRowOfTheSameIndex)
{
    auto r = openTestReport();
    bindSample(*r);
    const QStringList t = pageTexts(r->rendering());
    const QString joined = t.join(u'|');
    // The joined text ties the values of a row together in drawing order. The note shows which
    // index was read: Baker prints second but has n3, being the third row bound. Clark's Null
    // score prints as an empty text, and the percentage as "-".
    EXPECT_TRUE(joined.contains(QStringLiteral("Class A|Adams|80.0|2026-03-01|80.0%|n1|"))) << s(joined);
    EXPECT_TRUE(joined.contains(QStringLiteral("Baker|90.5|2026-03-03|90.5%|n3|"))) << s(joined);
    EXPECT_TRUE(joined.contains(QStringLiteral("Class B|Clark||2026-03-02|-|n2|"))) << s(joined);
    // Baker's row comes after Clark's in the data, yet has to print before the second group
    // begins.
    EXPECT_LT(t.indexOf(QStringLiteral("Baker")), t.indexOf(QStringLiteral("Class B")));
    // The one admin row serves every row; the group average skips the Null.
    EXPECT_TRUE(t.contains(QStringLiteral("Test Institute")));
    EXPECT_EQ(t.count(QStringLiteral("Class average")), 2);
    // (80 + 90.5) / 2. Class B gives 70.00 from one score; counting Clark's Null as zero would
    // give 35.00.
    EXPECT_TRUE(t.contains(QStringLiteral("85.25")));
    EXPECT_TRUE(t.contains(QStringLiteral("70.00")));
    // Three attempts for four rows, because the count leaves out the Null score too.
    EXPECT_TRUE(joined.contains(QStringLiteral("Attempts|3|Sum of scores|240.5|Test Institute"))) << s(joined);
    // Records: one per details row, in print order, typed.
    const auto& rec = r->rendering().records;
    ASSERT_EQ(rec.size(), 4);
    EXPECT_EQ(s(rec[1][0].text), "Baker");
    // The record keeps the number itself next to the text printed for it, which the following
    // check reads.
    EXPECT_EQ(rec[1][1].value, QVariant(90.5));
    EXPECT_EQ(s(rec[1][1].text), "90.5");
    EXPECT_EQ(rec[1][2].value.typeId(), QMetaType::QDateTime);
    EXPECT_TRUE(rec[2][1].value.isNull());
}

TEST(ReportLayout, LinkedSubreportShowsTheRowsOfItsContainingRow)
{
    auto r = openTestReport();
    bindSample(*r);
    const QStringList t = pageTexts(r->rendering());
    const qsizetype adams = t.indexOf(QStringLiteral("Adams")), baker = t.indexOf(QStringLiteral("Baker"));
    const qsizetype davis = t.indexOf(QStringLiteral("Davis"));
    EXPECT_GT(t.indexOf(QStringLiteral("Yes")), adams);
    EXPECT_LT(t.indexOf(QStringLiteral("No")), baker);
    EXPECT_GT(t.indexOf(QStringLiteral("Maybe")), davis);
    // Without the link, the answers would be repeated under other rows as well.
    EXPECT_EQ(t.count(QStringLiteral("Yes")), 1);
    EXPECT_EQ(t.count(QStringLiteral("Maybe")), 1);
    // The subreport's band starts at its object's x inside the section.
    for (const auto& item : r->rendering().pages[0].items) {
        if (item.text == u"Yes") {
            // The left margin of 36 plus the object's own x of 20.
            EXPECT_DOUBLE_EQ(item.rect.x(), 36 + 20);
        }
    }
}

TEST(ReportLayout, TotalsAndPageNumbersOverManyPages)
{
    auto r = openTestReport();
    // Enough rows for several pages, in three classes of 100.
    bindSample(*r, 300);
    const Rendering& out = r->rendering();
    ASSERT_GT(out.pages.size(), 3);
    const int n = int(out.pages.size());
    for (int p = 0; p < n; ++p) {
        QStringList texts;
        for (const auto& item : out.pages[p].items)
            if (item.kind == PageItem::Text)
                texts.append(item.text);
        // The total is known only when the last page is laid out, so even page 1 shows whether it
        // was filled in afterwards.
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(n))) << p;
        EXPECT_TRUE(texts.contains(QString::number(p + 1))) << p;
        // Nothing is drawn over the page footer.
        for (const auto& item : out.pages[p].items) {
            if (item.kind == PageItem::Text && item.text.startsWith(u"Taker")) {
                // The page height less the bottom margin of 36 and a footer of 20 leaves 736 for
                // the details; the 0.01 allows for rounding.
                EXPECT_LE(item.rect.bottom(), 792 - 36 - 20 + 0.01);
            }
        }
    }
    // The scores run from 0 to 99 three times: 3 * 4950 = 14850, printed as 14850.0.
    double sum = 0;
    for (int i = 0; i < 300; ++i)
        sum += i % 100;
    const QStringList t = pageTexts(out);
    EXPECT_TRUE(t.contains(QStringLiteral("300")));
    EXPECT_TRUE(t.contains(QString::number(sum, 'f', 1)));
    EXPECT_EQ(t.count(QStringLiteral("Class average")), 3);
    EXPECT_EQ(out.records.size(), 300);
}

} // namespace

namespace {

// These formulas can be set without an error and fail once the report is laid out. 16777216 is one
// above 0xFFFFFF, the largest colour. The division meets zero at Adams, whose score is 80.
TEST(ReportLayout, FailuresWhileLayingOutRaise)
{
    const struct { std::function<void(Report&)> change; int error; const char* words; } cases[] = {
        {[](Report& r) { r.FormulaFields(2).setText(QStringLiteral("{summary.nosuch}")); }, ErrData, "no field \"nosuch\""},
        {[](Report& r) { r.FormulaFields(2).setText(QStringLiteral("{other.col}")); }, ErrData, "no table \"other\""},
        {[](Report& r) { r.FormulaFields(1).setText(QStringLiteral("{@fHeader} & \"x\"")); }, ErrFormula, "refers to itself"},
        {[](Report& r) { r.FormulaFields(2).setText(QStringLiteral("1 / ({summary.su_score} - 80)")); }, ErrFormula, "division by zero"},
        {[](Report& r) { r.Sections(4).Format().setBackgroundColorFormula(QStringLiteral("\"red\"")); }, ErrFormula, "a colour must be a number"},
        {[](Report& r) { r.Sections(4).Format().setBackgroundColorFormula(QStringLiteral("16777216")); }, ErrFormula, "is not a colour"},
        {[](Report& r) {
             // A constant here keeps the second formula from touching the text score, so that the
             // failure comes from the total that needs numbers.
             r.FormulaFields(2).setText(QStringLiteral("\"-\""));
             r.Tables(1).SetDataRows({QStringLiteral("cl_name"), QStringLiteral("ta_last"), QStringLiteral("su_score"), QStringLiteral("su_datestarted")},
                                     {{QStringLiteral("A"), QStringLiteral("Adams"), QStringLiteral("high"), QVariant()}});
         }, ErrData, "needs numbers"},
    };
    for (const auto& c : cases) {
        // Each case changes a report of its own. The change follows the binding, so the last case
        // can replace the summary rows.
        auto r = openTestReport();
        bindSample(*r);
        c.change(*r);
        try {
            r->rendering();
            ADD_FAILURE() << "laid out: " << c.words;
        } catch (const vb::VLError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.words;
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.words))) << c.words << " -> " << e.Description().toStdString();
        }
    }
}

} // namespace

namespace {

TEST(ReportPainter, ASearchMarksTheTextsThatHoldIt)
{
    auto r = openTestReport();
    bindSample(*r);
    // The reference points into the report's own rendering, so the report must stay alive and
    // unchanged while it is used.
    const RenderedPage& first = r->rendering().pages[0];
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        // The search ignores letter case. The scale of 1.0 keeps pixels equal to the item
        // coordinates used below.
        PaintPage(p, first, 1.0, QStringLiteral("aDaMs"));
    }
    int marked = 0;
    for (const auto& item : first.items) {
        if (item.kind != PageItem::Text || (item.text != u"Adams" && item.text != u"Baker"))
            continue;
        // The point near the right end of the text's rectangle shows that the mark fills the
        // rectangle, not just the ground behind the letters.
        const QColor c = page.pixelColor(int(item.rect.right()) - 2, int(item.rect.center().y()));
        EXPECT_EQ(c, item.text == u"Adams" ? QColor(255, 255, 0) : QColor(Qt::white)) << item.text.toStdString();
        marked += item.text == u"Adams";
    }
    // Makes sure Adams was met exactly once; without it the loop could pass having compared
    // nothing.
    EXPECT_EQ(marked, 1);
}

} // namespace
