/*
 * Packs raster rows into GS v 0 commands, each an 8-byte head followed by the raw row bytes. The
 * banded form checks its fields and works out the total first, then calls the single-command form
 * once per band.
 */
#include "encode_reference.h"

#include <cstdint>
#include <cstring>

#include "zolvern/encode/le16.h"

size_t RasterDataToRasterCmd(int bytes_per_row, int rows, const unsigned char* raster,
                             unsigned char* out) {
    // Fields that do not fit 16 bits would make the printer misread the whole stream.
    if (!FitsField16(bytes_per_row) || !FitsField16(rows)) return 0;
    const size_t data = static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows);
    if (out) {
        const unsigned char head[4] = {0x1D, 0x76, 0x30, 0x00};
        std::memcpy(out, head, 4);
        PutLE16(PutLE16(out + 4, bytes_per_row), rows);
        if (data) std::memcpy(out + 8, raster, data);
    }
    return data + 8;
}

size_t RasterDataToRasterCmdSpecifyBankHeight(int bytes_per_row, int rows,
                                              const unsigned char* raster, int band_height,
                                              unsigned char* out) {
    if (rows <= 0 || band_height <= 0 || !FitsField16(bytes_per_row)) return 0;
    // Only the tallest band that will really be written has to fit the field: band_height when
    // there are several bands, otherwise rows.
    if (rows > band_height && !FitsField16(band_height)) return 0;
    if (rows <= band_height && !FitsField16(rows)) return 0;
    // Rounds up: 100 rows in bands of 24 give 123 / 24 = 5 bands, the last with 4 rows, and 40
    // bytes of heads.
    const size_t bands = (static_cast<size_t>(rows) + band_height - 1) / band_height;
    const size_t row_bytes = static_cast<size_t>(bytes_per_row);
    const size_t length = bands * 8 + row_bytes * static_cast<size_t>(rows);
    if (!out) return length;
    for (int y = 0; y < rows; y += band_height) {
        const int h = rows - y < band_height ? rows - y : band_height;
        out += RasterDataToRasterCmd(bytes_per_row, h, raster + row_bytes * static_cast<size_t>(y),
                                     out);
    }
    return length;
}
