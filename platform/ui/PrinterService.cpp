/*
 * Runs print jobs on one shared printer object, sending them to a PDF file when a path is set and
 * otherwise to the system's default printer. The QPrinter is built on demand from the stored
 * settings, and a live QPainter is what marks a job as running. Asking for the device or painter
 * starts a job, NewPage advances it, and EndDoc or KillDoc ends it and drops both objects so the
 * next use starts afresh.
 */
#include "platform/ui/PrinterService.h"
#include "platform/VLError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::ui {

Printer& Printer::instance()
{
    static Printer p;
    return p;
}

Printer::Printer() = default;
// Defined here, where QPrinter and QPainter are complete types: the header only forward-declares
// them, and unique_ptr needs the full type to delete.
Printer::~Printer() = default;

void Printer::setPdfTarget(const QString& path)
{
    // KillDoc removes the file named by m_pdf, so it has to run before the path changes.
    if (printing())
        KillDoc();
    m_pdf = path;
    m_printer.reset();
}

bool Printer::hasPrinter() const
{
    if (!m_pdf.isEmpty())
        return true;
    return !m_hideSystem && !QPrinterInfo::availablePrinters().isEmpty();
}

QString Printer::DeviceName() const
{
    if (!m_pdf.isEmpty())
        return QStringLiteral("PDF");
    if (m_hideSystem)
        return QString();
    return QPrinterInfo::defaultPrinterName();
}

QString Printer::DriverName() const
{
    if (!m_pdf.isEmpty())
        return QStringLiteral("PDF");
    if (m_hideSystem)
        return QString();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.makeAndModel();
}

QString Printer::Port() const
{
    if (!m_pdf.isEmpty())
        return m_pdf;
    if (m_hideSystem)
        return QString();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.location();
}

void Printer::requirePrinter() const
{
    if (!hasPrinter())
        vb::RaiseRuntime(kErrPrinter);
}

QPrinter& Printer::qprinter()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!m_pdf.isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_pdf);
        } else if (!m_hideSystem) {
            m_printer->setPrinterName(QPrinterInfo::defaultPrinterName());
        }
        // The printable area starts at the paper's corner; physical offsets are the printer's own.
        m_printer->setFullPage(true);
        configure();
    }
    return *m_printer;
}

void Printer::configure()
{
    m_printer->setPageOrientation(m_orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void Printer::setOrientation(int orientation)
{
    // Any value other than Landscape becomes Portrait.
    m_orientation = orientation == Landscape ? Landscape : Portrait;
    if (m_printer)
        configure();
}

int Printer::PaperWidth() const
{
    const QRectF r = const_cast<Printer*>(this)->qprinter().pageLayout().fullRectPoints();
    // A point is 20 twips: A4 portrait is 595 points wide, giving 11900.
    return qRound(r.width() * 20);
}

int Printer::PaperHeight() const
{
    const QRectF r = const_cast<Printer*>(this)->qprinter().pageLayout().fullRectPoints();
    return qRound(r.height() * 20);
}

int Printer::ScaleWidth() const
{
    return qRound(const_cast<Printer*>(this)->qprinter().pageRect(QPrinter::Point).width() * 20);
}

int Printer::ScaleHeight() const
{
    return qRound(const_cast<Printer*>(this)->qprinter().pageRect(QPrinter::Point).height() * 20);
}

// An inch is 1440 twips, so at 600 dpi a length of 720 twips times 600/1440 is 300 pixels.
double Printer::twipsToDeviceX() const { return const_cast<Printer*>(this)->qprinter().logicalDpiX() / 1440.0; }
double Printer::twipsToDeviceY() const { return const_cast<Printer*>(this)->qprinter().logicalDpiY() / 1440.0; }

QPaintDevice* Printer::device()
{
    requirePrinter();
    if (!m_painter) {
        QPrinter& p = qprinter();
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&p)) {
            // Both are dropped, so printing() stays false and a later call tries again with a new
            // QPrinter.
            m_painter.reset();
            m_printer.reset();
            vb::RaiseRuntime(kErrPrinter);
        }
        m_pages = 1;
    }
    return m_printer.get();
}

QPainter* Printer::painter()
{
    device();
    return m_painter.get();
}

void Printer::NewPage()
{
    // With no job running, starting one already supplies the first page, so the count is 1 and no
    // blank page precedes it.
    if (!printing()) {
        device();
        return;
    }
    if (!m_printer->newPage())
        vb::RaiseRuntime(kErrPrinter);
    ++m_pages;
}

void Printer::EndDoc()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
        ++m_jobs;
    }
    // The next job starts from the settings, not from this job's state.
    m_printer.reset();
}

void Printer::KillDoc()
{
    // Abort comes before the painter is destroyed, because destroying it ends the painting and
    // would complete the job.
    if (m_printer && m_painter)
        m_printer->abort();
    m_painter.reset();
    m_printer.reset();
    if (!m_pdf.isEmpty())
        QFile::remove(m_pdf);
    m_pages = 0;
}

} // namespace platform::ui
