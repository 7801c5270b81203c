#pragma once
// Shape operations on a gray image (see gray_image.h). Sizes of whole images are size_t;
// widths, heights and strides are int and never negative.

#include <cstddef>

// True when the first `width` bytes of `row` all equal `value` (true for width 0).
bool ScanLineEquals(const unsigned char* row, int width, unsigned char value);

// Consecutive blank rows from row 0 downward, looking at no more than `row_limit` rows.
int GetScalLineEqualsHeightForward(const unsigned char* image, int width, int row_limit, int stride,
                                   unsigned char value);

// Consecutive blank rows ending at row `row_limit` - 1, going upward.
int GetScalLineEqualsHeightBackward(const unsigned char* image, int width, int row_limit,
                                    int stride, unsigned char value);

// Copies the image into `dst` (height * stride bytes) with runs of blank rows shortened:
// at most `top` above the content, `bottom` below it and `middle` anywhere (a limit <= 0 is
// no limit; `middle` also caps the top and bottom runs). Returns the rows copied.
int GetStripedBitmap(const unsigned char* image, int width, int height, int stride,
                     unsigned char value, int top, int middle, int bottom, unsigned char* dst);

// The same paper saving applied as rows stream past, one blank run at a time: how many rows
// of a run of `run` blank rows to keep when content follows it, and when the page ends
// after it. `leading` is true while no content row has been seen.
int BlankRowsKeptBeforeContent(int run, bool leading, int top, int middle);
int BlankRowsKeptAtEnd(int run, bool leading, int top, int middle, int bottom);

// Reverses `count` bytes; on a packed image (stride == width) that is a 180-degree turn.
void UpsideDownGrayImage(unsigned char* buffer, size_t count);

// Consecutive blank columns from column width - 1 leftward.
int GetGrayImageRightPadding(const unsigned char* image, int width, int height, int stride,
                             unsigned char value);

// Consecutive blank columns from column 0 rightward, within `width`.
int GetGrayImageLeftPadding(const unsigned char* image, int width, int height, int stride,
                            unsigned char value);

// Removes blank edge columns in place (stride unchanged); returns the new width, which is at
// least 1 when `width` was.
int StripGrayImageLeftRightPadding(unsigned char* image, int width, int height, int stride,
                                   unsigned char value, bool strip_left, bool strip_right);

// Centred crop to `target_width` in place, only when stride > target_width; afterwards the
// rows are packed (stride = target_width).
void TurncateGrayImageToDstWidth(unsigned char* image, int width, int height, int stride,
                                 int target_width);

// One row of an image `width` wide placed at column x of a white canvas row `canvas_width`
// wide, clipped, exactly as LayoutGrayImageToNewImage places each row.
void PlaceGrayRow(const unsigned char* row, int width, int x, unsigned char* canvas_row,
                  int canvas_width);

// New white canvas (canvas_stride * canvas_height bytes, malloc'd) with the image copied to
// (x, y) and clipped; none when it cannot be allocated or a size is negative or absurd.
unsigned char* LayoutGrayImageToNewImage(const unsigned char* image, int width, int height,
                                         int stride, int canvas_width, int canvas_height,
                                         int canvas_stride, int x, int y);
