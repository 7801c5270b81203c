#pragma once
// Gray image (0 black .. 255 white) to MonoImage: rows of (width + 7) / 8 bytes, leftmost pixel
// in the most significant bit, 1 = printed dot, unused low bits 0, rows packed back to back.

#include <cstddef>
#include <cstdint>

// Bytes per MonoImage row for `width` pixels (0 for width <= 0).
int MonoBytesPerRow(int width);

// MonoImage size in bytes, 64-bit (0 for a non-positive dimension).
size_t MonoImageSize(int width, int height);

// The 16 x 16 threshold matrix of ordered dithering, [y % 16][x % 16].
extern const unsigned char Floyd16x16[16][16];

// Thresholding an image whose rows pass by before it is binarized (a streamed page): the
// figures gathered from its rows give the threshold the whole-image form finds on the same
// image packed (stride = width).
struct ThresholdFigures {
    uint64_t sum = 0;
    bool all_equal = true;
    int first = -1;  // the first pixel, once seen
    void Add(const unsigned char* row, int width);
};

// The limit of a dot (a pixel at most it) for an image of those figures; false when no pixel
// can be a dot.
bool ThresholdDotLimit(const ThresholdFigures& figures, int width, int height,
                       unsigned char* limit);
