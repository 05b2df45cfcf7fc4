#pragma once
// The run of the Rizode on the application object its caller made: the start
// procedure, the event loop while a window is open, the release at the end.
class CDAC_ADO_Params;

namespace rizode::RizodeProgram {

// Returns the exit code: 1 when the start failed, else the event loop's.
// params: the database to open instead of the registry's (tests).
int Run(CDAC_ADO_Params* params = nullptr);

} // namespace rizode::RizodeProgram
