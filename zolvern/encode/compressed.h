#pragma once
// Run-length compressed raster, one 1F 28 50 command per row: its payload length (16 bits,
// little-endian), then the payload.

#include <cstddef>

// Payload of one row of `length` bytes: P then P bytes of (value, count) pairs when that is
// shorter, else 00 then the row. Writes it when out is given; returns its length.
size_t CompressDataBuf(const unsigned char* row, int length, unsigned char* out);

#include "zolvern/encode/band_encoder.h"

// 1F 28 50 commands written row by row as the bands come.
class CompressedRows : public BandEncoder {
public:
    CompressedRows(ByteSink& out, int bytes_per_row);
    ~CompressedRows() override;
    CompressedRows(const CompressedRows&) = delete;
    CompressedRows& operator=(const CompressedRows&) = delete;

    bool Band(const unsigned char* bits, int rows) override;

private:
    ByteSink& out_;
    int bytes_per_row_;
    unsigned char* command_ = nullptr;  // one row's command
};

// Length of those commands for a page; 0 when a row's raw form does not fit the length field.
size_t CompressedRowsLength(int bytes_per_row, int rows, const unsigned char* raster);
