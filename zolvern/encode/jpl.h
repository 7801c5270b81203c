#pragma once
// JPL byte commands: density, speed, image (raster, run-length or JBIG), feed and cut.

#include <cstddef>

// paper_type: labels wrap the image in 1A 0C FF / 1A 0C 00; every other number is a roll.
inline constexpr int kJplGapLabels = 1;
// image_compression: every other number sends GS v 0 bands of 24 rows.
inline constexpr int kJplRunLength = 1;
inline constexpr int kJplJbig = 2;
// finish_print_cut: every other number cuts nothing.
inline constexpr int kJplPartialCut = 1;  // 1B 6D
inline constexpr int kJplFullCut = 2;     // 1B 69

struct JPLPrintParam {
    int horizontal_resolution = 0;  // dots per inch
    int vertical_resolution = 0;
    int paper_type = 0;
    int image_compression = 0;
    int density_enabled = 0;
    int density = 0;  // 0..15
    int speed_enabled = 0;
    int speed = 0;
    int finish_print_feed = 0;  // mm
    int finish_print_cut = 0;
};

#include "zolvern/encode/byte_sink.h"

// The page's commands, written into the sink: at most bytes_per_row * rows + 4096 bytes, a
// piece that does not fit in what is left is left out (the image among them). False when the
// sink refused bytes.
bool WriteJplPage(ByteSink& out, int bytes_per_row, int rows, const unsigned char* raster,
                  const JPLPrintParam& param);
