#pragma once
// Shape operations on a gray image (see gray_image.h). Sizes of whole images are size_t;
// widths, heights and strides are int and never negative.

#include <cstddef>

// True when the first `width` bytes of `row` all equal `value` (true for width 0).
bool ScanLineEquals(const unsigned char* row, int width, unsigned char value);

// Paper saving applied as rows stream past, one blank run at a time: how many rows
// of a run of `run` blank rows to keep when content follows it, and when the page ends
// after it. `leading` is true while no content row has been seen.
int BlankRowsKeptBeforeContent(int run, bool leading, int top, int middle);
int BlankRowsKeptAtEnd(int run, bool leading, int top, int middle, int bottom);

// One row of an image `width` wide placed at column x of a white canvas row `canvas_width`
// wide, clipped.
void PlaceGrayRow(const unsigned char* row, int width, int x, unsigned char* canvas_row,
                  int canvas_width);
