#pragma once
// The two message boxes that report an error a handler has caught.
#include "platform/VLError.h"
#include <QString>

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

} // namespace modErrors
