#pragma once
// The printer object: one per program, over QPrinter. It offers what printing
// code used of the system's printer: orientation, the twips scale, the paper and
// printable width and height, the device to draw on, new page, end of document,
// and the default printer's name (driver, device and port). The target is the
// system's default printer, or a PDF file (tests, "print to file").
//
// Use:
//   auto& p = platform::ui::Printer::instance();
//   p.setOrientation(platform::ui::Printer::Landscape);   // before the first page
//   QPainter* painter = p.painter();                       // starts the job
//   ... draw in device pixels; p.device() for metrics; twips via toDevice ...
//   p.NewPage();  ...  p.EndDoc();
// With no printer (none installed and no PDF target) every call that needs one
// raises run-time error 482, the printer error.
//
// The printer dialog is the common dialog's (CommonDialog::ShowPrinter), asked
// through the prompt service; its page range comes back in FromPage/ToPage.
#include <QRect>
#include <QString>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace platform::ui {

class Printer {
public:
    enum Orientation { Portrait = 1, Landscape = 2 };
    static constexpr int kErrPrinter = 482;

    static Printer& instance();

    // ---- Target
    // A PDF file as the target (empty: the system's default printer again).
    void setPdfTarget(const QString& path);
    QString pdfTarget() const { return m_pdf; }
    // Whether there is a printer to print to: a PDF target or a system printer.
    bool hasPrinter() const;
    // Tests of "no printer" on a machine that has one.
    void setSystemPrintersHidden(bool hidden) { m_hideSystem = hidden; }
    // The default printer's names (empty when there is none).
    QString DeviceName() const;
    QString DriverName() const;
    QString Port() const;

    // ---- Page
    int Orientation() const { return m_orientation; }
    void setOrientation(int orientation);   // takes effect at the next page started
    // Paper and printable area, in twips (the printable area starts at the paper's corner).
    int PaperWidth() const;
    int PaperHeight() const;
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Twips to device pixels of the printer.
    double twipsToDeviceX() const;
    double twipsToDeviceY() const;

    // ---- Job (each raises 482 when there is no printer)
    QPaintDevice* device();          // starts the job when none is running
    QPainter* painter();             // the job's painter
    void NewPage();
    void EndDoc();
    void KillDoc();                  // ends without keeping what was drawn (a PDF is removed)
    bool printing() const { return m_painter != nullptr; }
    int pagesPrinted() const { return m_pages; }
    int jobsEnded() const { return m_jobs; }   // print jobs finished in this run

    // The printer as it would print now (tests read its settings).
    QPrinter& qprinter();

private:
    Printer();
    ~Printer();
    void requirePrinter() const;
    void configure();
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_pdf;
    int m_orientation = Portrait;
    int m_pages = 0;
    int m_jobs = 0;
    bool m_hideSystem = false;
};

} // namespace platform::ui
