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

#include "zolvern/encode/band_encoder.h"

// GS v 0 commands written band by band, one command per band.
class RasterBands : public BandEncoder {
public:
    RasterBands(ByteSink& out, int bytes_per_row) : out_(out), bytes_per_row_(bytes_per_row) {}
    bool Band(const unsigned char* bits, int rows) override;

private:
    ByteSink& out_;
    int bytes_per_row_;
};

// Length of the GS v 0 bands of a page of `rows` rows; 0 when a field cannot hold its sizes.
size_t RasterBandsLength(int bytes_per_row, int rows);
