#pragma once
// Division by 44 with one multiply and one fused multiply-add, for the shares of error
// diffusion (an error e times 1, 5 or 6, over 44).
//
// With zh = RN(1/44), zl = RN(1/44 - zh), x = RN(k e) and w = RN(k zl),
// RN(x zh + e w) is RN(x / 44) exactly: the sum inside the fused operation is within 2^-104 of
// x / 44 (relative), while x / 44 is never closer than 2^-57.5 to the midpoint between two
// doubles (x and 44 times a midpoint differ by an odd multiple of 2^-51 times the quotient's
// binade, 11 being odd). That holds while e w stays in the normal range: errors below
// kTinyError divide the plain way.

#include <cmath>
#include <cstdint>
#include <cstring>

inline constexpr double kInv44High = 0x1.745d1745d1746p-6;    // RN(1/44)
inline constexpr double kInv44Low = -0x1.745d1745d1746p-61;   // RN(1/44 - kInv44High)
inline constexpr double kInv44Low5 = -0x1.d1745d1745d18p-59;  // RN(5 kInv44Low)
inline constexpr double kInv44Low6 = -0x1.1745d1745d174p-58;  // RN(6 kInv44Low)
inline constexpr double kTinyError = 1e-280;

// RN(numerator / 44) for numerator = RN(k e), given low = RN(e * RN(k kInv44Low)).
// Compiled without fused multiply-add instructions, std::fma is the library's exact one.
inline double DivideBy44(double numerator, double low) {
    return std::fma(numerator, kInv44High, low);
}

// 0 < |e| < kTinyError, as one comparison of the bits (zero, common on white paper, and the
// ordinary errors both take the fused path without a branch that changes its mind).
inline bool IsTinyError(double e) {
    uint64_t bits = 0;
    std::memcpy(&bits, &e, sizeof bits);
    bits &= ~(uint64_t{1} << 63);
    uint64_t tiny = 0;
    constexpr double limit = kTinyError;
    std::memcpy(&tiny, &limit, sizeof tiny);
    return bits - 1 < tiny - 1;
}
