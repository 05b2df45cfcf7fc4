#pragma once
// The event loop of a program that ends when its last window is gone (not when Qt
// counts the last one closed, so a window shown next keeps the program up).
namespace ProgramLoop {

// A top-level window or dialog is visible.
bool AnyWindowShown();
// Runs the event loop while a window is shown; returns its exit code, 0 when no
// window is shown or VTS_RUN_ONCE is set (start up and end: the run command's check).
int Exec();
// Ends Exec's loop once no window is left, after the events pending now. Does
// nothing outside Exec.
void EndIfNoWindowOpen();

} // namespace ProgramLoop
