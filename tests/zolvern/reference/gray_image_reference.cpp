/*
 * Loads one raster page into a malloc'd buffer, inverting each byte as it arrives. The header is
 * checked before memory is requested, and the width, height and stride are set only once every
 * byte is in.
 */
#include <cstdlib>

#include "image_reference.h"
#include "zolvern/image/gray_image.h"

namespace {

// The page's bytes in one request after another until all are in, ink turned into luminance.
bool ReadInverted(cups_raster_t* ras, unsigned char* dst, size_t size) {
    while (size > 0) {
        // Requests are capped at 1 MiB, so the cast to unsigned cannot lose bits.
        const size_t request = size < (size_t{1} << 20) ? size : size_t{1} << 20;
        const unsigned got = cupsRasterReadPixels(ras, dst, static_cast<unsigned>(request));
        if (got == 0) return false;
        // Only the bytes just received are inverted, as a read may return fewer than requested;
        // ink 0 becomes 255.
        for (unsigned i = 0; i < got; ++i) dst[i] = static_cast<unsigned char>(255 - dst[i]);
        dst += got;
        size -= got;
    }
    return true;
}

}  // namespace

unsigned char* cupsRasterToGrayImage(cups_raster_t* ras, const cups_page_header2_t& header,
                                     int* width, int* height, int* stride, PageFault* fault) {
    PageFault ignored = PageFault::kNone;
    // Pointing at a local lets the later code store a fault without testing for null.
    if (fault == nullptr) fault = &ignored;
    size_t size = 0;
    *fault = CheckGrayPageSize(header, &size);
    if (*fault != PageFault::kNone) return nullptr;
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(size));
    if (!pixels) {
        *fault = PageFault::kNoMemory;
        return nullptr;
    }
    if (!ReadInverted(ras, pixels, size)) {
        *fault = PageFault::kCutShort;
        std::free(pixels);
        return nullptr;
    }
    *width = static_cast<int>(header.cupsWidth);
    *height = static_cast<int>(header.cupsHeight);
    *stride = static_cast<int>(header.cupsBytesPerLine);
    return pixels;
}
