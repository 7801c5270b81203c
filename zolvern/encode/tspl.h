#pragma once
// TSPL text commands with a BITMAP of the page.

#include <cstddef>

struct TSPLPrintParam {
    int horizontal_resolution = 0;  // dots per inch
    int vertical_resolution = 0;
    int reference_enabled = 0;
    int reference_x = 0;
    int reference_y = 0;
    int black_line_enabled = 0;
    double black_line_height = 0.0;  // mm
    double black_line_offset = 0.0;  // mm
    int gap_enabled = 0;
    double gap_height = 0.0;  // mm
    double gap_offset = 0.0;  // mm
    int offset_enabled = 0;
    double offset = 0.0;  // mm
    int density_enabled = 0;
    int density = 0;
    int speed_enabled = 0;
    int speed = 0;
    int tear_enabled = 0;
    int tear_on = 0;
    int peel_enabled = 0;
    int peel_on = 0;
};

#include "zolvern/encode/byte_sink.h"

// The page's commands, written into the sink: at most bytes_per_row * rows + 4096 bytes, a
// line (or the bitmap with its header and line end) that does not fit in what is left is
// left out. False when the sink refused bytes.
bool WriteTsplPage(ByteSink& out, int bytes_per_row, int rows, const unsigned char* raster,
                   const TSPLPrintParam& param);
