#pragma once
// Printing and previewing for the report engine: install once in a program
// with windows (the engine raises without them).
#include "platform/report/ReportEngine.h"

class QPrinter;

namespace platform::report {

void InstallReportWindows();

// Where printing goes: the printer chosen by device name (else the system's
// default). Tests send it to a PDF file instead; empty restores the printer.
void setPrintTargetFile(const QString& pdfFile);
QString printTargetFile();

// A printer for the choice; false when there is no such printer and no default.
bool PreparePrinter(QPrinter& printer, const PrinterChoice& choice);
// Draws the pages on a printer that is ready; raises ErrPrint.
void PrintRendering(QPrinter& printer, const Rendering& rendering, const QString& title);

} // namespace platform::report
