#pragma once
// Gray rows handed over one at a time, so that no stage needs the gray page in one piece.

// Rows are asked for exactly once each, in increasing order 0, 1, ..., height - 1. The pointer
// returned for row y stays valid only until the next call of GrayRow; it points at the row's
// gray pixels. None when the source has no more rows (a raster that ended early).
class GrayRowSource {
public:
    virtual ~GrayRowSource() = default;
    virtual const unsigned char* GrayRow(int y) = 0;
};
