/*
 * Gives the report engine its printing and its preview window, registered as one service object
 * through setReportServices. To print, a QPrinter is first set up by PreparePrinter and then
 * passed with the rendering to PrintRendering, as the output target has to be chosen before pages
 * are painted. A preview shows the same rendering in a window.
 */
#include "platform/report/ui/ReportWindows.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/ui/PrinterService.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace platform::report {

namespace {

class WindowServices : public ReportServices {
public:
    void print(Report& report, const PrinterChoice& choice) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!PreparePrinter(printer, choice))
            RaiseReport(ErrPrint, QStringLiteral("No printer is installed."));
        PrintRendering(printer, report.rendering(), report.name());
    }

    QObject* preview(Report& report, const QString& title, int left, int top, int width, int height, int style,
                     QObject* parent) override
    {
        (void)style;
        // A parent that is not a widget casts to null, and the window then opens without a parent.
        auto* w = new ReportPreviewWindow(report.rendering(), report.previewOptions(), report.exportOptions(),
                                          report.printer(), title, qobject_cast<QWidget*>(parent));
        if (width > 0 && height > 0)
            w->resize(width, height);
        if (left >= 0 && top >= 0)
            w->move(left, top);
        w->show();
        return w;
    }
};

} // namespace

void InstallReportWindows()
{
    static WindowServices services;
    setReportServices(&services);
}

bool PreparePrinter(QPrinter& printer, const PrinterChoice& choice)
{
    const platform::ui::Printer& service = platform::ui::Printer::instance();
    if (!service.pdfTarget().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(service.pdfTarget());
        return true;
    }
    if (!service.hasPrinter())
        return false;
    QPrinterInfo info;
    if (!choice.deviceName.isEmpty())
        info = QPrinterInfo::printerInfo(choice.deviceName);
    // An empty name and a name the system does not know both arrive here as a null info and fall
    // back to the default printer.
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return printer.isValid();
}

void PrintRendering(QPrinter& printer, const Rendering& rendering, const QString& title)
{
    // Puts the origin at the paper's corner, not at the printable area's.
    printer.setFullPage(true);
    printer.setDocName(title);
    PaintPages(printer, rendering);
}

} // namespace platform::report
