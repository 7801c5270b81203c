/*
 * Builds one label page as page start, bitmap header, raster and closing commands. A null out
 * returns just the size, so a caller can allocate and call again; 0 means the dimensions were
 * refused.
 */
#include "encode_reference.h"

#include <cstdint>
#include <cstring>

#include "zolvern/encode/le16.h"

size_t RasterDataToLabelPrintCmd(int x, int y, int width_dots, int rows,
                                 const unsigned char* raster, unsigned char* out) {
    if (width_dots <= 0 || rows <= 0) return 0;
    // The sum is 64-bit so a width near INT_MAX cannot overflow; 10 dots give 2 bytes and w = 16.
    const int64_t bytes_per_row = (int64_t{width_dots} + 7) / 8;
    const int64_t w = bytes_per_row * 8;
    if (!FitsField16(x) || !FitsField16(y) || !FitsField16(w) || !FitsField16(rows)) return 0;
    const size_t data = static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows);
    // 32 is 12 bytes of page start, 13 of bitmap header and 7 of tail.
    if (!out) return data + 32;
    unsigned char* p = out;
    *p++ = 0x1A;
    *p++ = 0x5B;
    *p++ = 0x01;
    p = PutLE16(PutLE16(PutLE16(PutLE16(p, x), y), w), rows);
    *p++ = 0x00;
    *p++ = 0x1A;
    *p++ = 0x21;
    *p++ = 0x01;
    p = PutLE16(PutLE16(PutLE16(PutLE16(PutLE16(p, 0), 0), w), rows), 0);
    std::memcpy(p, raster, data);
    p += data;
    const unsigned char tail[7] = {0x1A, 0x5D, 0x00, 0x1A, 0x4F, 0x01, 0x01};
    std::memcpy(p, tail, sizeof tail);
    return data + 32;
}
