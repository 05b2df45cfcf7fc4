#pragma once
// A help viewer that records what it is asked to show.
#include "platform/HelpService.h"

#include <QList>

namespace vts::test {

struct HelpRecorder : platform::HelpService {
    QList<platform::HelpRequest> calls;
    quintptr show(const platform::HelpRequest& r) override
    {
        calls << r;
        return 42;
    }
};

} // namespace vts::test
