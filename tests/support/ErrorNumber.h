#pragma once
// The number (and description) of the error a call raises; 0 when it raises none.
#include "platform/VLError.h"

#include <QString>
#include <functional>

namespace vts::test {

inline int errorNumber(const std::function<void()>& f, QString* description = nullptr)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

} // namespace vts::test
