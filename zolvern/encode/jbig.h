#pragma once
// JBIG (T.85) raster: one 1F 28 4A command per band of 24 rows, each band an independent BIE.

#include <cstddef>

// Encodes `rows` rows as one T.85 BIE into out (up to `capacity` bytes; out may be nullptr
// with capacity 0). Reports the bytes produced in *bie_length; true when all were stored.
bool RasterDataCompressToJBIG85Data(int width_dots, int rows, const unsigned char* raster,
                                    unsigned char* out, size_t capacity, size_t* bie_length);

// Returns the length needed for all bands. Bands that do not fit the remaining capacity are
// left out; *written (optional) gets the bytes actually written. Size query: call with
// out = nullptr, capacity 0; then again with a buffer of the returned size. Returns 0 when a
// band would not fit the command's 16-bit length field (absurd widths).
size_t RasterDataToJBIG5Cmd(int width_dots, int rows, const unsigned char* raster,
                            unsigned char* out, size_t capacity, size_t* written);

#include <vector>

#include "zolvern/encode/band_encoder.h"

// 1F 28 4A commands written as the bands come, each band coded once. A few bands are gathered
// and coded side by side (on a second thread where there is one), then written in order.
class JbigBands : public BandEncoder {
public:
    JbigBands(ByteSink& out, int width_dots);
    bool Band(const unsigned char* bits, int rows) override;
    bool Finish() override;

private:
    bool Flush();

    ByteSink& out_;
    int width_dots_;
    size_t bytes_per_row_;
    std::vector<unsigned char> pending_;  // the gathered bands' rows
    std::vector<int> heights_;
    std::vector<std::vector<unsigned char>> coded_;
};
