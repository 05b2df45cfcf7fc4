#pragma once
// The run of VLReports: one copy per user, the session, the hand-off or the login,
// the event loop while a window is open.
#include <QStringList>

class CDAC_ADO_Params;
class QWidget;

namespace vlreports {
class frmVLReports;
}

namespace VLReportsProgram {

// arguments: the command line's words after the program name. Returns the exit
// code: 0 for a second copy (which shows nothing), 1 when the start-up failed.
int Run(const QStringList& arguments, CDAC_ADO_Params* params = nullptr);

// The start after the session is up: the main window for a good hand-off, else the
// login window. Returns the window shown.
QWidget* StartWindows(const QStringList& words);

// Loads and shows the main window for the logged-in user; nullptr when its load
// failed (the common report was shown).
vlreports::frmVLReports* OpenMainWindow();

// Ends Run's loop once no window is left (after the events pending now).
void EndIfNoWindowOpen();

} // namespace VLReportsProgram
