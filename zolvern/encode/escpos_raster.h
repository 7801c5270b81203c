#pragma once
// Encoders share one convention: called with out = nullptr they return the number of bytes
// they would write; called with a buffer at least that large they write them and return the
// same number. 0 means nothing to write, or a size the command's 16-bit fields cannot carry.
// Input is a MonoImage (see zolvern/image/binarize.h).

#include <cstddef>

// One GS v 0 command for all rows: bytes_per_row * rows + 8 bytes.
size_t RasterDataToRasterCmd(int bytes_per_row, int rows, const unsigned char* raster,
                             unsigned char* out);

// One GS v 0 command per band of at most band_height rows (the pipeline uses 24).
size_t RasterDataToRasterCmdSpecifyBankHeight(int bytes_per_row, int rows,
                                              const unsigned char* raster, int band_height,
                                              unsigned char* out);
