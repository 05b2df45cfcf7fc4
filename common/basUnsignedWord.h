#pragma once
// 32-bit word arithmetic of the cipher and the byte order of its words.
#include <cstdint>

namespace basUnsignedWord {

// Four bytes, most significant first, as one word.
inline uint32_t WordFromBytes(const uint8_t* b)
{
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

inline void WordToBytes(uint32_t w, uint8_t* b)
{
    b[0] = uint8_t(w >> 24);
    b[1] = uint8_t(w >> 16);
    b[2] = uint8_t(w >> 8);
    b[3] = uint8_t(w);
}

// Addition modulo 2^32.
inline uint32_t uwAdd(uint32_t a, uint32_t b) { return a + b; }

} // namespace basUnsignedWord
