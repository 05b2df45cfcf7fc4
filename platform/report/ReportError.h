#pragma once
// Errors of the report engine: one number per kind of failure, raised as the
// suite's VLError with the engine as its source.
#include "platform/VLError.h"
#include <QString>

namespace platform::report {

enum ReportErrorNumber : int32_t {
    ErrTemplate = 20500,       // the file is missing or is not a template the engine reads
    ErrFormula = 20510,        // a formula that does not parse or cannot be evaluated
    ErrIndex = 20520,          // an index or a name that the report does not have
    ErrData = 20530,           // data handed to a table that the engine cannot take
    ErrExport = 20540,         // an export that could not be written
    ErrPrint = 20550,          // printing or previewing failed
    ErrOption = 20560,         // an option name or value the engine does not know
};

[[noreturn]] void RaiseReport(int32_t number, const QString& description);

} // namespace platform::report
