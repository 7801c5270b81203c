#pragma once
// Run-length compressed raster, one 1F 28 50 command per row (size-query convention as in
// escpos_raster.h).

#include <cstddef>

// Payload of one row of `length` bytes: P then P bytes of (value, count) pairs when that is
// shorter, else 00 then the row. Writes it when out is given; returns its length.
size_t CompressDataBuf(const unsigned char* row, int length, unsigned char* out);

// Width in dots; bytes per row = (width_dots + 7) / 8.
size_t RasterDataToCompressCmd(int width_dots, int rows, const unsigned char* raster,
                               unsigned char* out);
