/*
 * Turns a parsed template into a live report that callers fill with rows, adjust and then print,
 * preview or export. Tables, formulas and sections are reached through small handles that hold a
 * part pointer and a zero-based index and look the data up anew in the part's ReportInstance.
 * Edits to that data end in changed(), which drops the owning Report's cached pages; rendering()
 * lays them out again for the next output. Printing and previewing also need a ReportServices
 * object installed beforehand.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFormula.h"
#include "platform/db/Recordset.h"
#include "platform/VB.h"
#include "platform/Prompt.h"

#include <functional>

namespace platform::report {

namespace {
ReportServices* g_services = nullptr;

[[noreturn]] void badIndex(const char* what, int index, qsizetype count)
{
    RaiseReport(ErrIndex, QStringLiteral("There is no %1 %2; the report has %3.").arg(QLatin1String(what)).arg(index).arg(count));
}

// Callers count from 1 and the lists from 0, so this runs before index1 - 1 is used. With three
// tables, 1 to 3 pass while 0 and 4 raise ErrIndex; an empty list refuses every index.
void checkIndex(const char* what, int index1, qsizetype count)
{
    if (index1 < 1 || index1 > count)
        badIndex(what, index1, count);
}

// Recurses to build one instance per subreport, appended in the definition's order; OpenSubreport
// relies on this when it uses one index for both lists. A subreport's instance has its own copy of
// its definition, so edits made through it do not reach the copy nested in the parent's.
ReportInstance makeInstance(const ReportDefinition& def)
{
    ReportInstance inst;
    inst.definition = def;
    for (const QString& t : def.tables) {
        TableData d;
        d.name = t;
        inst.tables.append(d);
    }
    for (const ReportDefinition& sub : def.subreports)
        inst.subreports.append(makeInstance(sub));
    return inst;
}


ReportServices& services(const char* what)
{
    if (!g_services)
        RaiseReport(ErrPrint, QStringLiteral("The report cannot be %1 here: no window service is installed.").arg(QLatin1String(what)));
    return *g_services;
}

} // namespace

// The pointer is kept but not deleted here, so the object must stay alive until another pointer or
// nullptr replaces it.
void setReportServices(ReportServices* services) { g_services = services; }

namespace {
struct PromptFormat { int code; const char* filter; };
// The order matters: AskExport takes the prompt's 1-based filter index as a position in this
// table, so filter 4 means FormatSpreadsheet.
constexpr PromptFormat kPromptFormats[] = {
    {FormatPdf, "PDF (*.pdf)|*.pdf"},
    {FormatRichText, "Rich Text (*.rtf)|*.rtf"},
    {FormatWordProcessor, "MS Word (*.doc)|*.doc"},
    {FormatSpreadsheet, "MS Excel (*.xls)|*.xls"},
    {FormatCsv, "Comma Separated Values (*.csv)|*.csv"},
    {FormatText, "Text File (*.txt)|*.txt"},
};
} // namespace

// options is changed only after the prompt is accepted with a file name, so cancelling keeps the
// caller's values.
bool AskExport(ExportOptions& options)
{
    QStringList filters, qtFilters;
    // Filter indexes count from 1: FormatRichText, at i = 1, gives 2. A format code that the table
    // lacks leaves the PDF filter selected.
    int index = 1;
    for (int i = 0; i < int(std::size(kPromptFormats)); ++i) {
        filters.append(QLatin1String(kPromptFormats[i].filter));
        qtFilters.append(filters.last().section(u'|', 0, 0));
        if (kPromptFormats[i].code == options.formatType)
            index = i + 1;
    }
    platform::PromptRequest request;
    request.kind = platform::PromptRequest::SaveFile;
    request.title = QStringLiteral("Export");
    request.options.insert(QLatin1String(platform::PromptOption::Filter), filters.join(u'|'));
    request.options.insert(QStringLiteral("qtFilters"), qtFilters);
    request.options.insert(QLatin1String(platform::PromptOption::FilterIndex), index);
    request.options.insert(QLatin1String(platform::PromptOption::FileName), options.diskFileName);
    const platform::PromptReply reply = platform::Prompts().ask(request);
    if (!reply.accepted || reply.files.isEmpty() || reply.files.first().isEmpty())
        return false;
    // A reply index outside the table falls back to the filter first offered, which keeps chosen -
    // 1 in range.
    const int chosen = reply.index >= 1 && reply.index <= int(std::size(kPromptFormats)) ? reply.index : index;
    options.formatType = kPromptFormats[chosen - 1].code;
    options.diskFileName = reply.files.first();
    options.destinationType = DestinationDisk;
    return true;
}
ReportServices* reportServices() { return g_services; }

// ---- parts ------------------------------------------------------------------

void ReportPart::changed()
{
    if (m_owner)
        m_owner->invalidate();
}

int ReportPart::TableCount() const { return int(m_instance->tables.size()); }
DatabaseTable ReportPart::Tables(int index1)
{
    checkIndex("table", index1, m_instance->tables.size());
    return DatabaseTable(this, index1 - 1);
}
int ReportPart::FormulaFieldCount() const { return int(m_instance->definition.formulas.size()); }
FormulaFieldDefinition ReportPart::FormulaFields(int index1)
{
    checkIndex("formula field", index1, m_instance->definition.formulas.size());
    return FormulaFieldDefinition(this, index1 - 1);
}
int ReportPart::SectionCount() const { return int(m_instance->definition.sections.size()); }
ReportSection ReportPart::Sections(int index1)
{
    checkIndex("section", index1, m_instance->definition.sections.size());
    return ReportSection(this, index1 - 1);
}

QString DatabaseTable::Name() const { return m_part->m_instance->tables[m_index].name; }

void DatabaseTable::SetDataSource(platform::db::Recordset& rs, int dataTag)
{
    if (dataTag != DataTagRecordset)
        RaiseReport(ErrData, QStringLiteral("The data tag %1 is not an open recordset (3).").arg(dataTag));
    if (rs.State() != platform::db::adStateOpen)
        RaiseReport(ErrData, QStringLiteral("The recordset handed to the table \"%1\" is not open.").arg(Name()));
    QStringList columns;
    for (int i = 0; i < rs.FieldCount(); ++i)
        columns.append(rs.Fields(i).Name());
    QList<QVector<QVariant>> rows;
    if (rs.RecordCount() > 0) {
        // The copy starts at the first record wherever the caller left the cursor; afterwards the
        // cursor goes to the first record, not back to its old place.
        rs.MoveFirst();
        // GetRows is indexed by field first and TableData by row first, so the loop transposes the
        // block: 2 fields of 3 values become 3 rows of 2.
        const QVector<QVector<QVariant>> byField = rs.GetRows();
        const qsizetype n = byField.isEmpty() ? 0 : byField[0].size();
        rows.reserve(n);
        for (qsizetype r = 0; r < n; ++r) {
            QVector<QVariant> row(columns.size());
            for (int c = 0; c < columns.size(); ++c)
                row[c] = byField[c][r];
            rows.append(std::move(row));
        }
        rs.MoveFirst();
    }
    SetDataRows(columns, rows);
}

void DatabaseTable::SetDataRows(const QStringList& columns, const QList<QVector<QVariant>>& rows)
{
    TableData& t = m_part->m_instance->tables[m_index];
    t.columns = columns;
    t.rows = rows;
    t.bound = true;
    m_part->changed();
}

QString FormulaFieldDefinition::FormulaFieldName() const
{
    return QStringLiteral("{@%1}").arg(m_part->m_instance->definition.formulas[m_index].name);
}
QString FormulaFieldDefinition::Text() const { return m_part->m_instance->definition.formulas[m_index].text; }
void FormulaFieldDefinition::setText(const QString& text)
{
    Formula& f = m_part->m_instance->definition.formulas[m_index];
    // Compiled only to see whether the text parses. A failure raises before the assignment, so the
    // old text and the cached pages stay.
    CompiledFormula check(f.name, text);
    f.text = text;
    m_part->changed();
}

int ReportObjectItem::Kind() const { return int(m_part->m_instance->definition.sections[m_section].objects[m_index].kind); }
QString ReportObjectItem::Name() const { return m_part->m_instance->definition.sections[m_section].objects[m_index].name; }
QVariant ReportObjectItem::property(const QString& name) const
{
    if (name.compare(QLatin1String("Kind"), Qt::CaseInsensitive) == 0)
        return Kind();
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return Name();
    RaiseReport(ErrIndex, QStringLiteral("A report object has no property \"%1\".").arg(name));
}

QString SectionFormat::BackgroundColorFormula() const { return m_part->m_instance->definition.sections[m_section].colorFormula; }
void SectionFormat::setBackgroundColorFormula(const QString& text)
{
    Section& s = m_part->m_instance->definition.sections[m_section];
    // Checked before it is stored, as in setText; an unnamed section is reported by its kind.
    CompiledFormula check(QStringLiteral("%1 colour").arg(s.name.isEmpty() ? SectionKindName(s.kind) : s.name), text);
    s.colorFormula = text;
    m_part->changed();
}

QString ReportSection::Name() const
{
    const Section& s = m_part->m_instance->definition.sections[m_index];
    return s.name;
}
int ReportSection::ReportObjectCount() const { return int(m_part->m_instance->definition.sections[m_index].objects.size()); }
ReportObjectItem ReportSection::ReportObjects(int index1) const
{
    checkIndex("report object", index1, m_part->m_instance->definition.sections[m_index].objects.size());
    return ReportObjectItem(m_part, m_index, index1 - 1);
}

// ---- report -----------------------------------------------------------------

Report::Report(ReportDefinition definition, QString path)
    : ReportPart(nullptr, this), m_path(std::move(path)), m_owned(std::make_unique<ReportInstance>(makeInstance(definition)))
{
    // The base class is constructed before m_owned exists, so it starts with a null instance;
    // m_instance must not be used before this line.
    m_instance = m_owned.get();
}

Report::~Report() = default;

// Unbinds the tables of the report and of subreports at every depth, column names included.
// Formula and colour texts set earlier stay, since they live in the definition.
void Report::DiscardSavedData()
{
    const std::function<void(ReportInstance&)> discard = [&](ReportInstance& inst) {
        for (TableData& t : inst.tables) {
            t.bound = false;
            t.columns.clear();
            t.rows.clear();
        }
        for (ReportInstance& sub : inst.subreports)
            discard(sub);
    };
    discard(*m_instance);
    invalidate();
}

// Searches the direct subreports only, and the first of two equal names wins. Opening one again
// returns the same Subreport object.
Subreport& Report::OpenSubreport(const QString& name)
{
    for (int i = 0; i < m_instance->definition.subreports.size(); ++i) {
        if (m_instance->definition.subreports[i].name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The Subreport keeps this address, so the instance's subreports list must not be resized
        // while the report lives.
        ReportInstance* inst = &m_instance->subreports[i];
        for (Subreport& s : m_subreports)
            if (&s.instance() == inst)
                return s;
        // Adding to a std::list leaves references returned by earlier calls valid; a vector could
        // move its elements.
        m_subreports.emplace_back(inst, this);
        return m_subreports.back();
    }
    RaiseReport(ErrIndex, QStringLiteral("The report has no subreport \"%1\".").arg(name));
}

void Report::SelectPrinter(const QString& driverName, const QString& deviceName, const QString& portName)
{
    m_printer = PrinterChoice{driverName, deviceName, portName};
}

void Report::PrintOut()
{
    ReportServices& s = services("printed");
    // Laying out first means that a layout error raises before the print service is called.
    rendering();
    s.print(*this, m_printer);
}

// Sets all twelve options to the same values as the PreviewOptions defaults, so it undoes earlier
// changes. Each name must also be in setPreviewOption's table, or the call raises ErrOption.
void UseRunnerPreviewTools(Report& report)
{
    const std::pair<const char*, bool> options[] = {
        {"CanDrillDown", false},         {"HasCancelButton", false}, {"HasCloseButton", true},      {"HasGroupTree", false},
        {"HasNavigationControls", true}, {"HasPrintButton", true},   {"HasPrintSetupButton", true}, {"HasRefreshButton", false},
        {"HasSearchButton", true},       {"HasZoomControl", true},   {"HasExportButton", true},     {"HasProgressControls", false},
    };
    for (const auto& [name, on] : options)
        report.setPreviewOption(QLatin1String(name), on);
}

void Report::setPreviewOption(const QString& name, const QVariant& value)
{
    // Pairs a name with a pointer to its member, so a new option needs a field in PreviewOptions
    // and an entry here.
    struct Entry { const char* name; bool PreviewOptions::*member; };
    static const Entry entries[] = {
        {"CanDrillDown", &PreviewOptions::canDrillDown}, {"HasCancelButton", &PreviewOptions::hasCancelButton},
        {"HasCloseButton", &PreviewOptions::hasCloseButton}, {"HasGroupTree", &PreviewOptions::hasGroupTree},
        {"HasNavigationControls", &PreviewOptions::hasNavigationControls}, {"HasPrintButton", &PreviewOptions::hasPrintButton},
        {"HasPrintSetupButton", &PreviewOptions::hasPrintSetupButton}, {"HasRefreshButton", &PreviewOptions::hasRefreshButton},
        {"HasSearchButton", &PreviewOptions::hasSearchButton}, {"HasZoomControl", &PreviewOptions::hasZoomControl},
        {"HasExportButton", &PreviewOptions::hasExportButton}, {"HasProgressControls", &PreviewOptions::hasProgressControls},
    };
    for (const Entry& e : entries) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) != 0)
            continue;
        bool b = false;
        if (!vb::TryCBool(value, &b))
            RaiseReport(ErrOption, QStringLiteral("The preview option %1 takes True or False.").arg(name));
        m_previewOptions.*e.member = b;
        return;
    }
    RaiseReport(ErrOption, QStringLiteral("The preview window has no option \"%1\".").arg(name));
}

// Values are stored without asking whether they can be used: Export checks the destination and
// ExportRendering the format code and file name. The cached pages are unaffected.
void Report::setExportOption(const QString& name, const QVariant& value)
{
    if (name.compare(QLatin1String("DiskFileName"), Qt::CaseInsensitive) == 0) {
        m_export.diskFileName = value.toString();
        return;
    }
    const bool destination = name.compare(QLatin1String("DestinationType"), Qt::CaseInsensitive) == 0;
    if (destination || name.compare(QLatin1String("FormatType"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Refuses fractions as well as text that is not a number: 2.5 is cut to 2, which differs,
        // while 31.0 passes.
        if (!ok || d != double(int(d)))
            RaiseReport(ErrOption, QStringLiteral("The export option %1 takes a whole number.").arg(name));
        (destination ? m_export.destinationType : m_export.formatType) = int(d);
        return;
    }
    RaiseReport(ErrOption, QStringLiteral("There is no export option \"%1\".").arg(name));
}

bool Report::Export(bool prompt)
{
    // Works on a copy that is stored back only once the file is written. A cancelled prompt or a
    // failed export leaves the saved options alone, and a successful one makes the prompt's
    // choices the next starting point.
    ExportOptions options = m_export;
    if (prompt && !AskExport(options))
        return false;
    if (options.destinationType != DestinationDisk)
        RaiseReport(ErrExport, QStringLiteral("The export destination %1 is not a disk file (1).").arg(options.destinationType));
    ExportRendering(rendering(), options.formatType, options.diskFileName);
    m_export = options;
    return true;
}

QPointer<QObject> Report::Preview(const QString& title, int left, int top, int width, int height, int style, QObject* parent)
{
    ReportServices& s = services("previewed");
    rendering();
    return QPointer<QObject>(s.preview(*this, title, left, top, width, height, style, parent));
}

const Rendering& Report::rendering()
{
    // The time is read once per layout, so printing after a preview uses the same pages unless
    // something changed between. The returned reference is valid until the next invalidate().
    if (!m_rendering)
        m_rendering = std::make_unique<Rendering>(LayOut(*m_instance, vb::Now()));
    return *m_rendering;
}

std::unique_ptr<Report> ReportApplication::OpenReport(const QString& path)
{
    return std::make_unique<Report>(ReadTemplateFile(path), path);
}

} // namespace platform::report
