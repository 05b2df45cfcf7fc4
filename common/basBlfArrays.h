#pragma once
// The cipher's initial P-array and S-boxes.
#include <cstdint>

namespace basBlfArrays {
extern const uint32_t InitialP[18];
extern const uint32_t InitialS[4][256];
}
