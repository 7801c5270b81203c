// Windows bitmap files read into RGB pixels, and the gray level of a pixel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;                 // row count, top row first
    int32_t bitDepth = 0;               // the file's bits per pixel: 1, 4, 8 or 24
    std::unique_ptr<uint8_t[]> pixels;  // width * height * 3 bytes, red, green, blue

    const uint8_t* Pixel(int32_t x, int32_t y) const {
        return pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    }
};

// Reads an uncompressed BMP of 1, 4, 8 or 24 bits per pixel, stored bottom-up or top-down.
// Every fault (missing file, wrong signature, short header, palette or rows, unsupported
// form, no memory) gives false with `image` left empty.
bool ReadBmpFile(const std::filesystem::path& path, RgbImage& image);

// Gray level 0..255 of a pixel: the weighted sum in double precision, truncated. The
// order of the terms is part of the result (build with -ffp-contract=off).
inline uint8_t GrayLevel(uint8_t red, uint8_t green, uint8_t blue) {
    const double gray = 0.587 * green + 0.299 * red + 0.114 * blue;
    return uint8_t(gray);
}
