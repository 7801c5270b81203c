/*
 * Puts an eight-byte head before each band's rows, and works out the page's total beforehand for a
 * caller with bounded room.
 */
#include "zolvern/encode/escpos_raster.h"

#include <cstdint>

#include "zolvern/encode/bands.h"
#include "zolvern/encode/le16.h"

bool RasterBands::Band(const unsigned char* bits, int rows) {
    // Fields that do not fit 16 bits would make the printer misread the whole stream.
    if (!FitsField16(bytes_per_row_) || !FitsField16(rows)) return false;
    unsigned char head[8] = {0x1D, 0x76, 0x30, 0x00};
    PutLE16(PutLE16(head + 4, bytes_per_row_), rows);
    const size_t data = static_cast<size_t>(bytes_per_row_) * static_cast<size_t>(rows);
    return out_.Put(head, sizeof head) && out_.Put(bits, data);
}

size_t RasterBandsLength(int bytes_per_row, int rows) {
    if (rows <= 0 || !FitsField16(bytes_per_row)) return 0;
    // Rounds up because a short last band still needs its own head: with 24-row bands, 50 rows
    // give 73 / 24 = 3.
    const size_t bands = (static_cast<size_t>(rows) + kBandRows - 1) / kBandRows;
    return bands * 8 + static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows);
}
