/*
 * Sizes packed mono images, holds the ordered-dither matrix and derives a dot limit for an image
 * seen row by row. ThresholdFigures::Add gathers the pixel sum and whether all pixels so far share
 * one value; ThresholdDotLimit turns these into a threshold, normally the mean, and then into the
 * highest gray value that prints. It needs every row added first, with the same width and as many
 * rows as the height it is given.
 */
#include "zolvern/image/binarize.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "zolvern/image/geometry.h"
#include "zolvern/image/pack_row.h"

#include "zolvern/image/simd.h"

// The entries run from 0 to 254; 255 does not occur.
const unsigned char Floyd16x16[16][16] = {
    {0, 128, 32, 160, 8, 136, 40, 168, 2, 130, 34, 162, 10, 138, 42, 170},
    {192, 64, 224, 96, 200, 72, 232, 104, 194, 66, 226, 98, 202, 74, 234, 106},
    {48, 176, 16, 144, 56, 184, 24, 152, 50, 178, 18, 146, 58, 186, 26, 154},
    {240, 112, 208, 80, 248, 120, 216, 88, 242, 114, 210, 82, 250, 122, 218, 90},
    {12, 140, 44, 172, 4, 132, 36, 164, 14, 142, 46, 174, 6, 134, 38, 166},
    {204, 76, 236, 108, 196, 68, 228, 100, 206, 78, 238, 110, 198, 70, 230, 102},
    {60, 188, 28, 156, 52, 180, 20, 148, 62, 190, 30, 158, 54, 182, 22, 150},
    {252, 124, 220, 92, 244, 116, 212, 84, 254, 126, 222, 94, 246, 118, 214, 86},
    {3, 131, 35, 163, 11, 139, 43, 171, 1, 129, 33, 161, 9, 137, 41, 169},
    {195, 67, 227, 99, 203, 75, 235, 107, 193, 65, 225, 97, 201, 73, 233, 105},
    {51, 179, 19, 147, 59, 187, 27, 155, 49, 177, 17, 145, 57, 185, 25, 153},
    {243, 115, 211, 83, 251, 123, 219, 91, 241, 113, 209, 81, 249, 121, 217, 89},
    {15, 143, 47, 175, 7, 135, 39, 167, 13, 141, 45, 173, 5, 133, 37, 165},
    {207, 79, 239, 111, 199, 71, 231, 103, 205, 77, 237, 109, 197, 69, 229, 101},
    {63, 191, 31, 159, 55, 183, 23, 151, 61, 189, 29, 157, 53, 181, 21, 149},
    {254, 127, 223, 95, 247, 119, 215, 87, 253, 125, 221, 93, 245, 117, 213, 85},
};

int MonoBytesPerRow(int width) {
    // Widened before adding 7, which could overflow an int near its maximum. A width of 812 gives
    // 819 / 8 = 102 bytes.
    return width > 0 ? static_cast<int>((int64_t{width} + 7) / 8) : 0;
}

size_t MonoImageSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<size_t>(MonoBytesPerRow(width)) * static_cast<size_t>(height);
}

namespace {

// Sum of a row's pixels; with SSE2, 16 at a time (sums of absolute differences from zero).
uint64_t RowSum(const unsigned char* row, int width) {
    uint64_t sum = 0;
    int x = 0;
#if defined(ZOLVERN_SSE2)
    __m128i lanes = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        // Each step adds at most 8 * 255 = 2040 to each 64-bit half, so no int width can overflow
        // them.
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(v, _mm_setzero_si128()));
    }
    alignas(16) uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), lanes);
    sum = halves[0] + halves[1];
#endif
    // Takes the pixels left after the blocks of 16 (4 of them for a width of 20), or the whole row
    // without SSE2.
    for (; x < width; ++x) sum += row[x];
    return sum;
}

// A pixel (an integer) is below the threshold exactly when it is at most ceil(threshold) - 1;
// below a threshold of 0 or less there is none.
bool DotLimitBelow(double threshold, unsigned char* limit) {
    // Written as a negation so that a NaN threshold also yields no dots.
    if (!(threshold > 0.0)) return false;
    *limit = static_cast<unsigned char>(static_cast<int>(std::ceil(threshold)) - 1);
    // Thresholds of 127.5 and 128.0 both give the limit 127; a mean of 255 gives 254, still within
    // a byte.
    return true;
}

}  // namespace

void ThresholdFigures::Add(const unsigned char* row, int width) {
    if (width <= 0) return;
    if (first < 0) first = row[0];
    // Compares with the image's first pixel, not the row's, and stops scanning once a difference
    // is found.
    if (all_equal) all_equal = ScanLineEquals(row, width, static_cast<unsigned char>(first));
    sum += RowSum(row, width);
}

bool ThresholdDotLimit(const ThresholdFigures& figures, int width, int height,
                       unsigned char* limit) {
    // No pixel of a uniform image is below its own mean, so solid black would print nothing; the
    // fixed 128 makes it all dots and leaves white blank.
    const double threshold =
        figures.all_equal ? 128.0 : static_cast<double>(figures.sum) / width / height;
    return DotLimitBelow(threshold, limit);
}
