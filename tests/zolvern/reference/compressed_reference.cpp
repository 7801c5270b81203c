/*
 * Writes a packed 1-bit raster as one command per row: a 5-byte head holding the payload length,
 * then the row's compressed bytes. One loop both measures and writes, so a call without a buffer
 * returns the size the writing call fills.
 */
#include "encode_reference.h"

#include <cstdint>
#include <cstring>

#include "zolvern/encode/compressed.h"
#include "zolvern/encode/le16.h"

size_t RasterDataToCompressCmd(int width_dots, int rows, const unsigned char* raster,
                               unsigned char* out) {
    if (width_dots <= 0 || rows <= 0) return 0;
    const int bytes_per_row = static_cast<int>((static_cast<int64_t>(width_dots) + 7) / 8);
    // The raw form (row + 1) must fit the 16-bit payload length.
    if (!FitsField16(int64_t{bytes_per_row} + 1)) return 0;
    size_t total = 0;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row =
            raster + static_cast<size_t>(bytes_per_row) * static_cast<size_t>(y);
        // The payload is placed 5 bytes ahead, before its head, because its length is known only
        // once it is coded.
        const size_t payload = CompressDataBuf(row, bytes_per_row, out ? out + total + 5 : nullptr);
        if (out) {
            const unsigned char head[3] = {0x1F, 0x28, 0x50};
            std::memcpy(out + total, head, 3);
            PutLE16(out + total + 3, static_cast<int64_t>(payload));
        }
        total += payload + 5;
    }
    return total;
}
