#pragma once
// Helpers of the control tests.
#include "platform/VLError.h"

#include <functional>

namespace vts::test {

// The number of the VLError that f raises, or 0 when it raises none.
inline int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace vts::test
