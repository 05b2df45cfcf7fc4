#pragma once
// The report engine's interface, as the report program uses it: an application
// object opens a template into a report; the report's tables take open
// recordsets; its formula fields and section colour formulas can be read and
// set; subreports open by name; and the report prints, previews and exports.
// Printing, the preview window and the export prompt are windows: the widget
// library installs them (ReportServices); without it those operations raise.
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportTemplate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <list>
#include <memory>

namespace platform::db {
class Recordset;
}

namespace platform::report {

// Export format codes (FormatType) and the destination code (DestinationType).
enum ExportFormat {
    FormatRichText = 4,
    FormatCsv = 5,
    FormatText = 8,
    FormatWordProcessor = 14,
    FormatSpreadsheet = 22,
    FormatPdf = 31,
};
constexpr int DestinationDisk = 1;
// The data tag of an open recordset handed to a table.
constexpr int DataTagRecordset = 3;

struct PrinterChoice {
    QString driverName;
    QString deviceName;
    QString portName;
};

struct ExportOptions {
    QString diskFileName;
    int destinationType = DestinationDisk;
    int formatType = FormatRichText;
};

// The preview window's options by name, all shown unless set.
struct PreviewOptions {
    bool canDrillDown = false;
    bool hasCancelButton = false;
    bool hasCloseButton = true;
    bool hasGroupTree = false;
    bool hasNavigationControls = true;
    bool hasPrintButton = true;
    bool hasPrintSetupButton = true;
    bool hasRefreshButton = false;
    bool hasSearchButton = true;
    bool hasZoomControl = true;
    bool hasExportButton = true;
    bool hasProgressControls = false;
};

class Report;

// What only the widget library can do.
class ReportServices {
public:
    virtual ~ReportServices() = default;
    virtual void print(Report& report, const PrinterChoice& printer) = 0;
    virtual QObject* preview(Report& report, const QString& title, int left, int top, int width, int height,
                             int style, QObject* parent) = 0;
};
void setReportServices(ReportServices* services);   // nullptr: none
ReportServices* reportServices();

// The engine's own export prompt: a Save dialog whose filter chooses the
// format, starting from the options' format and file; false when cancelled.
bool AskExport(ExportOptions& options);

class ReportPart;

// A database table of a report or subreport.
class DatabaseTable {
public:
    DatabaseTable(ReportPart* part, int index) : m_part(part), m_index(index) {}
    QString Name() const;
    // Copies the recordset's rows (all of them, from the first); tag must be 3.
    void SetDataSource(platform::db::Recordset& recordset, int dataTag = DataTagRecordset);
    // The same with rows given directly.
    void SetDataRows(const QStringList& columns, const QList<QVector<QVariant>>& rows);
private:
    ReportPart* m_part;
    int m_index;
};

class FormulaFieldDefinition {
public:
    FormulaFieldDefinition(ReportPart* part, int index) : m_part(part), m_index(index) {}
    // "{@name}".
    QString FormulaFieldName() const;
    QString Text() const;
    // Parsed at once: a formula that does not parse raises ErrFormula.
    void setText(const QString& text);
private:
    ReportPart* m_part;
    int m_index;
};

class ReportObjectItem {
public:
    ReportObjectItem(ReportPart* part, int section, int index) : m_part(part), m_section(section), m_index(index) {}
    int Kind() const;
    QString Name() const;
    // A property by name: "Kind" or "Name".
    QVariant property(const QString& name) const;
private:
    ReportPart* m_part;
    int m_section, m_index;
};

class SectionFormat {
public:
    SectionFormat(ReportPart* part, int section) : m_part(part), m_section(section) {}
    QString BackgroundColorFormula() const;
    void setBackgroundColorFormula(const QString& text);
private:
    ReportPart* m_part;
    int m_section;
};

class ReportSection {
public:
    ReportSection(ReportPart* part, int index) : m_part(part), m_index(index) {}
    QString Name() const;
    int ReportObjectCount() const;
    ReportObjectItem ReportObjects(int index1) const;   // 1-based
    SectionFormat Format() const { return SectionFormat(m_part, m_index); }
private:
    ReportPart* m_part;
    int m_index;
};

// What a report and a subreport share: operations 4 to 6.
class ReportPart {
public:
    virtual ~ReportPart() = default;
    int TableCount() const;
    DatabaseTable Tables(int index1);          // 1-based
    int FormulaFieldCount() const;
    FormulaFieldDefinition FormulaFields(int index1);
    int SectionCount() const;
    ReportSection Sections(int index1);

    ReportInstance& instance() { return *m_instance; }
    const ReportInstance& instance() const { return *m_instance; }

protected:
    ReportPart(ReportInstance* instance, Report* owner) : m_instance(instance), m_owner(owner) {}
    void changed();
    ReportInstance* m_instance;
    Report* m_owner;
    friend class DatabaseTable;
    friend class FormulaFieldDefinition;
    friend class ReportObjectItem;
    friend class SectionFormat;
    friend class ReportSection;
};

class Subreport : public ReportPart {
public:
    Subreport(ReportInstance* instance, Report* owner) : ReportPart(instance, owner) {}
};

class Report;
// The preview tools the programs' report runners show: close, navigation, print and
// its setup, search, zoom and export; no drill-down, cancel, group tree, refresh or progress.
void UseRunnerPreviewTools(Report& report);

class Report : public ReportPart {
public:
    explicit Report(ReportDefinition definition, QString path = QString());
    ~Report() override;

    const QString& path() const { return m_path; }
    const QString& name() const { return m_instance->definition.name; }

    // 3: forget every table's rows.
    void DiscardSavedData();
    // 7: a subreport by name (any case); raises ErrIndex when there is none.
    Subreport& OpenSubreport(const QString& name);
    // 8.
    void SelectPrinter(const QString& driverName, const QString& deviceName, const QString& portName);
    const PrinterChoice& printer() const { return m_printer; }
    // 9: to the selected printer, else the default one.
    void PrintOut();
    // 10: an option of the preview window by name.
    void setPreviewOption(const QString& name, const QVariant& value);
    const PreviewOptions& previewOptions() const { return m_previewOptions; }
    // 11: an export option by name: "DiskFileName", "DestinationType", "FormatType".
    void setExportOption(const QString& name, const QVariant& value);
    const ExportOptions& exportOptions() const { return m_export; }
    // 12: writes the file; with prompt the engine's prompt chooses format and
    // file first (false when the user cancelled, nothing written).
    bool Export(bool prompt);
    // 13: the preview window, non-modal; the pointer clears when it closes.
    QPointer<QObject> Preview(const QString& title, int left = -1, int top = -1, int width = -1, int height = -1,
                              int style = 0, QObject* parent = nullptr);

    // The laid-out pages (made on first use, again after any change).
    const Rendering& rendering();
    void invalidate() { m_rendering.reset(); }

private:
    QString m_path;
    std::unique_ptr<ReportInstance> m_owned;
    std::list<Subreport> m_subreports;
    PrinterChoice m_printer;
    PreviewOptions m_previewOptions;
    ExportOptions m_export;
    std::unique_ptr<Rendering> m_rendering;
};

// 1: one per report run.
class ReportApplication {
public:
    // 2: opens a template by its full path; raises ErrTemplate.
    std::unique_ptr<Report> OpenReport(const QString& path);
};

// Writes the rendering in a format to a file through the suite's file writing;
// raises ErrExport when the format is unknown or the file cannot be written.
void ExportRendering(const Rendering& rendering, int formatType, const QString& fileName);

} // namespace platform::report
