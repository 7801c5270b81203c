#pragma once
// JBIG (T.85) raster: one 1F 28 4A command per band of 24 rows, each band an independent BIE
// (its length + 3, the width in dots, the band's rows, then the BIE).

#include <cstddef>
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
