/*
 * Passes each number and description to vb::Raise, with "ReportEngine" as the source.
 */
#include "platform/report/ReportError.h"

namespace platform::report {

void RaiseReport(int32_t number, const QString& description)
{
    vb::Raise(number, QStringLiteral("ReportEngine"), description);
}

} // namespace platform::report
