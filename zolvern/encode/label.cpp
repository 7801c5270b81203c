/*
 * Builds the fixed commands around the raster in two small arrays and sends head, rows and tail in
 * that order, stopping at the first refusal.
 */
#include "zolvern/encode/label.h"

#include <cstdint>

#include "zolvern/encode/le16.h"

bool WriteLabelPage(ByteSink& out, int x, int y, int width_dots, int rows,
                    const unsigned char* raster) {
    if (width_dots <= 0 || rows <= 0) return false;
    const int64_t bytes_per_row = (int64_t{width_dots} + 7) / 8;
    // The width sent is that of the padded row: 570 dots go out as 576, and 65,529 round up to
    // 65,536, which no longer fits.
    const int64_t w = bytes_per_row * 8;
    if (!FitsField16(x) || !FitsField16(y) || !FitsField16(w) || !FitsField16(rows)) return false;
    unsigned char head[25] = {0x1A, 0x5B, 0x01};
    unsigned char* p = PutLE16(PutLE16(PutLE16(PutLE16(head + 3, x), y), w), rows);
    *p++ = 0x00;
    *p++ = 0x1A;
    *p++ = 0x21;
    *p++ = 0x01;
    PutLE16(PutLE16(PutLE16(PutLE16(PutLE16(p, 0), 0), w), rows), 0);
    const unsigned char tail[7] = {0x1A, 0x5D, 0x00, 0x1A, 0x4F, 0x01, 0x01};
    const size_t data = static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows);
    return out.Put(head, sizeof head) && out.Put(raster, data) && out.Put(tail, sizeof tail);
}
