/*
 * Turns RGB pixels into printable dots by comparing each pixel's gray level with a limit, either
 * one that changes with the position in a 16 by 16 table or the picture's own mean. Both methods
 * take their buffer from NewDotImage and fill it row by row through a running pointer. A failed
 * allocation comes back as an image with null dots, which callers have to test.
 */
#include "velkar/download/dither.h"

#include <new>

namespace {

DotImage NewDotImage(const RgbImage& image) {
    DotImage out;
    out.width = image.width;
    out.height = image.height;
    out.dots.reset(new (std::nothrow) uint8_t[size_t(image.width) * size_t(image.height)]);
    return out;
}

uint8_t GrayAt(const RgbImage& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Pixel(x, y);
    return GrayLevel(p[0], p[1], p[2]);
}

}  // namespace

DotImage OrderedDither16(const RgbImage& image) {
    DotImage out = NewDotImage(image);
    if (!out.dots) return out;
    uint8_t* dot = out.dots.get();
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            *dot++ = GrayAt(image, x, y) <= DitherTable16[x % 16][y % 16] ? 1 : 0;
        }
    }
    return out;
}

DotImage ThresholdAtMean(const RgbImage& image) {
    DotImage out = NewDotImage(image);
    if (!out.dots) return out;
    // A 64-bit sum: a 32-bit one overflows from about 8.4 million white pixels on.
    int64_t sum = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) sum += GrayAt(image, x, y);
    }
    // Dividing twice gives the same floor as dividing by the pixel count: a sum of 1000 over 3 by
    // 4 pixels gives 333, then 83. Both sizes must be non-zero.
    const int64_t threshold = sum / image.width / image.height;
    uint8_t* dot = out.dots.get();
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) *dot++ = GrayAt(image, x, y) <= threshold ? 1 : 0;
    }
    return out;
}

DotImage MakeLogoDots(const RgbImage& image) {
    return image.bitDepth == 24 ? OrderedDither16(image) : ThresholdAtMean(image);
}
