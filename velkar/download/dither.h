// Turning a logo's RGB pixels into printable dots: ordered dithering for true-colour
// files, a threshold at the mean gray level for palette files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "velkar/download/bmp.h"

// One byte per pixel, rows top to bottom; 1 is a dot to print (black), 0 none.
struct DotImage {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> dots;  // empty when it could not be allocated

    uint8_t At(int32_t x, int32_t y) const { return dots[size_t(y) * size_t(width) + size_t(x)]; }
};

using DitherTable = std::array<std::array<uint8_t, 16>, 16>;

// Doubles the matrix four times: quarters 4M, 4M + 2 (top) and 4M + 3, 4M + 1 (bottom).
// [15][0] is 254 where the recursion gives 255, so that white never prints.
constexpr DitherTable MakeDitherTable16() {
    DitherTable m{};
    for (int n = 1; n < 16; n *= 2) {
        DitherTable next{};
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int v = 4 * m[y][x];
                next[y][x] = uint8_t(v);
                next[y][x + n] = uint8_t(v + 2);
                next[y + n][x] = uint8_t(v + 3);
                next[y + n][x + n] = uint8_t(v + 1);
            }
        }
        m = next;
    }
    m[15][0] = 254;
    return m;
}

inline constexpr DitherTable DitherTable16 = MakeDitherTable16();

// A dot wherever the gray level is at most DitherTable16[x % 16][y % 16].
DotImage OrderedDither16(const RgbImage& image);

// A dot wherever the gray level is at most the mean gray level (rounded down).
DotImage ThresholdAtMean(const RgbImage& image);

// The method the file's bit depth calls for: dithering for 24 bits, the mean otherwise.
DotImage MakeLogoDots(const RgbImage& image);
