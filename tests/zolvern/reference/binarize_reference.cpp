#include <cmath>
#include <cstdint>
#include <cstring>

#include "image_reference.h"
#include "zolvern/image/binarize.h"
#include "zolvern/image/pack_row.h"

namespace {

inline const unsigned char* Row(const unsigned char* image, int stride, int y) {
    return image + static_cast<size_t>(stride) * static_cast<size_t>(y);
}

// Reports the output sizes; false when there is nothing to fill. Every byte of dst is then
// written by the row packer, so it is not cleared first.
bool PrepareMono(int width, int height, unsigned char* dst, size_t* size, int* bytes_per_row) {
    const size_t bytes = MonoImageSize(width, height);
    if (size) *size = bytes;
    if (bytes_per_row) *bytes_per_row = MonoBytesPerRow(width);
    return dst != nullptr && bytes != 0;
}

// Mean of the pixels, dividing first by the width, then by the height.
double MeanGray(const unsigned char* gray, int width, int height, int stride) {
    uint64_t sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sum += Row(gray, stride, y)[x];
    return static_cast<double>(sum) / width / height;
}

// True when every byte of the buffer, padding included, is the same.
bool AllBytesEqual(const unsigned char* gray, size_t count) {
    for (size_t i = 1; i < count; ++i)
        if (gray[i] != gray[i - 1]) return false;
    return true;
}

// A pixel (an integer) is below the threshold exactly when it is at most ceil(threshold) - 1;
// below a threshold of 0 or less there is none.
bool DotLimitBelow(double threshold, unsigned char* limit) {
    if (!(threshold > 0.0)) return false;
    *limit = static_cast<unsigned char>(static_cast<int>(std::ceil(threshold)) - 1);
    return true;
}

}  // namespace

void ConvertGrayImageToMonoFormatUseThresholding(const unsigned char* gray, int width, int height,
                                                 int stride, unsigned char* dst, size_t* size,
                                                 int* bytes_per_row) {
    if (!PrepareMono(width, height, dst, size, bytes_per_row)) return;
    const size_t count = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const double threshold =
        AllBytesEqual(gray, count) ? 128.0 : MeanGray(gray, width, height, stride);
    const size_t bpr = static_cast<size_t>(MonoBytesPerRow(width));
    unsigned char limit = 0;
    if (!DotLimitBelow(threshold, &limit)) {
        std::memset(dst, 0, bpr * static_cast<size_t>(height));
        return;
    }
    unsigned char limits[16];
    std::memset(limits, limit, sizeof limits);
    for (int y = 0; y < height; ++y)
        PackRowAtMost(Row(gray, stride, y), width, limits, dst + bpr * static_cast<size_t>(y));
}

void ConvertGrayImageToMonoFormatUseDithering(const unsigned char* gray, int width, int height,
                                              int stride, unsigned char* dst, size_t* size,
                                              int* bytes_per_row) {
    if (!PrepareMono(width, height, dst, size, bytes_per_row)) return;
    const size_t bpr = static_cast<size_t>(MonoBytesPerRow(width));
    for (int y = 0; y < height; ++y)
        PackRowAtMost(Row(gray, stride, y), width, Floyd16x16[y & 15],
                      dst + bpr * static_cast<size_t>(y));
}
