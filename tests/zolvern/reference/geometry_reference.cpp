/*
 * Measures and edits gray images held as rows of stride bytes: it trims blank rows and side
 * columns, crops, reverses, and lays an image on a white canvas. The blank-row counters choose the
 * range GetStripedBitmap keeps, and the column counters tell StripGrayImageLeftRightPadding how
 * much to cut. Row removal, stripping and cropping can work in place because they move bytes only
 * toward the start of the buffer.
 */
#include "image_reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zolvern/image/geometry.h"

namespace {

inline const unsigned char* Row(const unsigned char* image, int stride, int y) {
    return image + static_cast<size_t>(stride) * static_cast<size_t>(y);
}

inline unsigned char* Row(unsigned char* image, int stride, int y) {
    return image + static_cast<size_t>(stride) * static_cast<size_t>(y);
}

// Length of the run of blank rows beginning at row i, looking no further than row end - 1.
int BlankRunFrom(const unsigned char* image, int width, int stride, unsigned char value, int i,
                 int end) {
    return GetScalLineEqualsHeightForward(Row(image, stride, i), width, end - i, stride, value);
}

// Copies `count` whole rows starting at row `from` behind the `copied` rows already in dst.
// In place with nothing removed yet, the rows are already where they belong.
void CopyRows(const unsigned char* image, int stride, int from, int count, unsigned char* dst,
              int copied) {
    unsigned char* to = Row(dst, stride, copied);
    const unsigned char* source = Row(image, stride, from);
    if (to == source) return;
    std::memmove(to, source, static_cast<size_t>(stride) * static_cast<size_t>(count));
}

}  // namespace

int GetScalLineEqualsHeightForward(const unsigned char* image, int width, int row_limit, int stride,
                                   unsigned char value) {
    // The result stays within 0 to row_limit: a wholly blank range gives row_limit, and a limit of
    // 0 or less reads no row.
    int n = 0;
    while (n < row_limit && ScanLineEquals(Row(image, stride, n), width, value)) ++n;
    return n;
}

int GetScalLineEqualsHeightBackward(const unsigned char* image, int width, int row_limit,
                                    int stride, unsigned char value) {
    int n = 0;
    while (n < row_limit && ScanLineEquals(Row(image, stride, row_limit - 1 - n), width, value))
        ++n;
    return n;
}

int GetStripedBitmap(const unsigned char* image, int width, int height, int stride,
                     unsigned char value, int top, int middle, int bottom, unsigned char* dst) {
    if (height <= 0) return 0;
    // The blank rows nearest the content are the ones kept: 10 blank rows with a top of 3 give
    // start = 7.
    int start = 0;
    if (top >= 1) {
        const int n = GetScalLineEqualsHeightForward(image, width, height, stride, value);
        if (n > top) start = n - top;
    }
    int end = height;
    if (bottom >= 1) {
        // The upward scan stops at start, so rows already cut from the top are not counted again.
        // On a blank page of 100 rows with top 3 and bottom 2, start is 97, m is 3 and end becomes
        // 99, which leaves 2 rows.
        const int m = GetScalLineEqualsHeightBackward(Row(image, stride, start), width,
                                                      height - start, stride, value);
        if (m > bottom) end = height - (m - bottom);
    }
    if (middle < 1) {
        CopyRows(image, stride, start, end - start, dst, 0);
        return end - start;
    }
    int copied = 0;
    for (int i = start; i < end;) {
        // A row with content gives r = 0 and is copied alone. A blank run of 5 with a middle of 2
        // copies 2 rows and skips all 5. As copied never passes i, working in place does not
        // overwrite a row still to be read.
        const int r = BlankRunFrom(image, width, stride, value, i, end);
        const int keep = r == 0 ? 1 : std::min(r, middle);
        CopyRows(image, stride, i, keep, dst, copied);
        copied += keep;
        i += r == 0 ? 1 : r;
    }
    return copied;
}

void UpsideDownGrayImage(unsigned char* buffer, size_t count) {
    std::reverse(buffer, buffer + count);
}

int GetGrayImageRightPadding(const unsigned char* image, int width, int height, int stride,
                             unsigned char value) {
    // This holds the smallest run found so far. Each row is scanned no further than that, and a
    // row without padding ends the search. With no rows at all the full width is returned.
    int padding = width;
    for (int y = 0; y < height && padding > 0; ++y) {
        const unsigned char* row = Row(image, stride, y);
        int run = 0;
        while (run < padding && row[width - 1 - run] == value) ++run;
        padding = run;
    }
    return std::max(padding, 0);
}

int GetGrayImageLeftPadding(const unsigned char* image, int width, int height, int stride,
                            unsigned char value) {
    int padding = width;
    for (int y = 0; y < height && padding > 0; ++y) {
        const unsigned char* row = Row(image, stride, y);
        int run = 0;
        while (run < padding && row[run] == value) ++run;
        padding = run;
    }
    return std::max(padding, 0);
}

int StripGrayImageLeftRightPadding(unsigned char* image, int width, int height, int stride,
                                   unsigned char value, bool strip_left, bool strip_right) {
    int w = width;
    if (strip_right && w >= 1) {
        // The cap at w - 1 keeps one column of a wholly blank image.
        const int p = std::min(GetGrayImageRightPadding(image, w, height, stride, value), w - 1);
        w -= p;
    }
    if (strip_left && w >= 1) {
        // Measured within the width left after the right side was cut, so a blank image 50 wide,
        // already down to 1, loses nothing more here.
        const int q = std::min(GetGrayImageLeftPadding(image, w, height, stride, value), w - 1);
        w -= q;
        if (q > 0)
            for (int y = 0; y < height; ++y) {
                unsigned char* row = Row(image, stride, y);
                std::memmove(row, row + q, static_cast<size_t>(w));
            }
    }
    return w;
}

// Row y moves to y * target_width, never past where row y + 1 starts (stride > target_width),
// so moving the rows in order needs no second buffer.
void TurncateGrayImageToDstWidth(unsigned char* image, int width, int height, int stride,
                                 int target_width) {
    if (target_width <= 0 || height <= 0 || stride <= target_width) return;
    // A width below the target would give a negative offset and read before each row.
    const int offset = std::max((width - target_width) / 2, 0);
    // A width of 600 and a target of 576 give an offset of 12, taking 12 columns from each side.
    // When the width is below the target, the bytes after the pixels in each row fill the rest.
    for (int y = 0; y < height; ++y)
        std::memmove(Row(image, target_width, y), Row(image, stride, y) + offset,
                     static_cast<size_t>(target_width));
}

unsigned char* LayoutGrayImageToNewImage(const unsigned char* image, int width, int height,
                                         int stride, int canvas_width, int canvas_height,
                                         int canvas_stride, int x, int y) {
    if (canvas_width < 0 || canvas_height < 0 || canvas_stride < canvas_width) return nullptr;
    const size_t size = static_cast<size_t>(canvas_stride) * static_cast<size_t>(canvas_height);
    auto* canvas = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    if (!canvas) return nullptr;
    std::memset(canvas, 255, size);
    for (int r = 0; r < height; ++r) {
        // The sum is taken in 64 bits because y + r could overflow an int. Rows landing off the
        // canvas are skipped: with y = -5 the first 5 image rows are dropped.
        const int64_t dy = int64_t{y} + r;
        if (dy < 0 || dy >= canvas_height) continue;
        PlaceGrayRow(Row(image, stride, r), width, x,
                     Row(canvas, canvas_stride, static_cast<int>(dy)), canvas_width);
    }
    return canvas;
}
