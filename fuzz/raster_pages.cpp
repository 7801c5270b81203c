/*
 * Builds patterned 8-bit pages and turns lists of pages into CUPS raster bytes in memory. libcups
 * hands its output to a callback that appends it to a string, so no file is involved. Header and
 * ink stay separate until the stream is written, which lets a caller change one without the other.
 */
#include "fuzz/raster_pages.h"

RasterPageShape PatternPage(unsigned width, unsigned height, unsigned copies) {
    RasterPageShape page;
    cups_page_header2_t& h = page.header;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.cupsWidth = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = 8;
    h.cupsBitsPerPixel = 8;
    h.cupsBytesPerLine = width;
    h.cupsColorOrder = CUPS_ORDER_CHUNKED;
    h.cupsColorSpace = CUPS_CSPACE_K;
    h.NumCopies = copies;
    // Points, rounded down: 40 dots become 40 * 72 / 203 = 14.
    h.PageSize[0] = width * 72 / 203;
    h.PageSize[1] = height * 72 / 203;
    page.ink.resize(static_cast<size_t>(width) * height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // At height 12 rows 4 and 5 are blank; at height 1 both bounds are 0 and no row is.
            const bool blank = y >= height / 3 && y < height / 2;
            const bool margin = x < width / 8;
            page.ink[static_cast<size_t>(y) * width + x] =
                blank || margin ? 0 : static_cast<unsigned char>((x * 37 + y * 11) & 0xFF);
        }
    }
    return page;
}

namespace {

ssize_t AppendToString(void* target, unsigned char* buffer, size_t length) {
    static_cast<std::string*>(target)->append(reinterpret_cast<char*>(buffer), length);
    // Returning the full length tells libcups that the whole write succeeded.
    return static_cast<ssize_t>(length);
}

}  // namespace

std::string RasterStream(const std::vector<RasterPageShape>& pages, cups_mode_t mode) {
    std::string stream;
    cups_raster_t* ras = cupsRasterOpenIO(AppendToString, &stream, mode);
    for (const RasterPageShape& page : pages) {
        cups_page_header2_t header = page.header;
        cupsRasterWriteHeader2(ras, &header);
        if (!page.ink.empty()) {
            std::vector<unsigned char> ink = page.ink;
            cupsRasterWritePixels(ras, ink.data(), static_cast<unsigned>(ink.size()));
        }
    }
    cupsRasterClose(ras);
    return stream;
}
