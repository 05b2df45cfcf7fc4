#pragma once
// The run of Veltora on the application object its caller made: the start
// procedure, the event loop while a window is open, the release at the end.
#include <functional>

class CDAC_ADO_Params;

namespace VeltoraProgram {

// Returns the program's exit code: 1 when the start-up failed, else the event
// loop's. params: the database to open instead of the registry's (tests);
// showLogin: what shows the login window (empty: the program's own).
int Run(CDAC_ADO_Params* params = nullptr, std::function<void()> showLogin = {});

// Ends the event loop of Run once no window is open any more; checked after the
// events pending now, so a window shown next (a fresh login) keeps the program up.
// Does nothing outside Run.
void EndIfNoWindowOpen();

} // namespace VeltoraProgram
