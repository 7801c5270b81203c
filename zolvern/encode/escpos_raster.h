#pragma once
// ESC/POS raster: one GS v 0 command per band (1D 76 30 00, bytes per row and rows as 16-bit
// little-endian fields, then the band's MonoImage rows unchanged).

#include <cstddef>

#include "zolvern/encode/band_encoder.h"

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
