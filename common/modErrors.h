#pragma once
// The two message boxes that report an error a handler has caught.
#include "platform/VLError.h"
#include <QString>
#include <exception>

namespace modErrors {

bool IsAppErrorNumber(int32_t number);
// The text of the common error report for an error.
QString AppErrorText(const vb::VLError& err);
// Shows the text, a line feed, "#", the number, ": " and the description.
void ShowErrorMessage(const QString& text, int style, const vb::VLError& err);
// The common error report, with only an OK button.
void ShowAppError(const vb::VLError& err);
// For errors that are not the suite's own (a standard exception reaching a handler).
void ShowAppError(const std::exception& err);

// Runs a handler; an error reaching it goes to the common report and the program goes on.
template <class F> void ReportErrors(F&& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        ShowAppError(e);
    } catch (const std::exception& e) {
        ShowAppError(e);
    }
}

} // namespace modErrors
