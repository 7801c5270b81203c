#pragma once
// Little-endian 16-bit command fields shared by the encoders.

#include <cstdint>

inline constexpr int64_t kMaxField16 = 0xFFFF;

inline bool FitsField16(int64_t value) { return value >= 0 && value <= kMaxField16; }

// Writes value as low byte, high byte; returns the position after it.
inline unsigned char* PutLE16(unsigned char* p, int64_t value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    return p + 2;
}
