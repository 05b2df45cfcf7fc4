#pragma once
// Printing and previewing for the report engine: install once in a program
// with windows (the engine raises without them).
#include "platform/report/ReportEngine.h"

class QPrinter;

namespace platform::report {

void InstallReportWindows();

// A printer for the choice: the printer service's PDF target when it has one
// (tests, "print to file"), else the printer chosen by device name, else the
// system's default; false when the service sees no printer.
bool PreparePrinter(QPrinter& printer, const PrinterChoice& choice);
// Draws the pages on a printer that is ready; raises ErrPrint.
void PrintRendering(QPrinter& printer, const Rendering& rendering, const QString& title);

} // namespace platform::report
