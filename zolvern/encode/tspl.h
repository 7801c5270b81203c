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

// New malloc'd buffer (caller frees) of at most bytes_per_row * rows + 4096 bytes holding the
// commands; *length is the bytes used. Pieces that do not fit are left out. None and length 0
// when the buffer cannot be allocated.
unsigned char* RasterDataToTSPLPrintCmd(int bytes_per_row, int rows, const unsigned char* raster,
                                        size_t* length, TSPLPrintParam param);

#include "zolvern/encode/byte_sink.h"

// The same commands written into the sink, within the same bound; false when the sink refused
// bytes.
bool WriteTsplPage(ByteSink& out, int bytes_per_row, int rows, const unsigned char* raster,
                   const TSPLPrintParam& param);
