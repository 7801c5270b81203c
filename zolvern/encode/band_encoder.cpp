/*
 * Gathers rows into a fixed buffer and hands it to the encoder when full; a refused band makes
 * later rows no-ops.
 */
#include "zolvern/encode/band_encoder.h"

#include <cstdlib>
#include <cstring>

MonoBands::~MonoBands() { std::free(band_); }

bool MonoBands::Start(int bytes_per_row, int) {
    bytes_per_row_ = static_cast<size_t>(bytes_per_row > 0 ? bytes_per_row : 0);
    const size_t size = bytes_per_row_ * kBandRows;
    // At least one byte is requested, so null can only mean that memory ran out.
    band_ = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    return band_ != nullptr;
}

void MonoBands::MonoRow(const unsigned char* bits) {
    if (failed_) return;
    std::memcpy(band_ + bytes_per_row_ * static_cast<size_t>(held_), bits, bytes_per_row_);
    if (++held_ < kBandRows) return;
    failed_ = !encoder_.Band(band_, held_);
    held_ = 0;
}

bool MonoBands::Finish() {
    // 50 rows go out as 24, 24 and, here, 2.
    if (!failed_ && held_ > 0) failed_ = !encoder_.Band(band_, held_);
    held_ = 0;
    return !failed_ && encoder_.Finish();
}
