#include "zolvern/image/geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Every byte equals the first exactly when the row equals itself shifted by one byte: the
// library's vectorised compare then does the scan.
bool ScanLineEquals(const unsigned char* row, int width, unsigned char value) {
    if (width <= 0) return true;
    return row[0] == value && std::memcmp(row, row + 1, static_cast<size_t>(width) - 1) == 0;
}

int BlankRowsKeptBeforeContent(int run, bool leading, int top, int middle) {
    int kept = run;
    if (leading && top >= 1) kept = std::min(kept, top);
    if (middle >= 1) kept = std::min(kept, middle);
    return kept;
}

int BlankRowsKeptAtEnd(int run, bool leading, int top, int middle, int bottom) {
    int kept = BlankRowsKeptBeforeContent(run, leading, top, middle);
    if (bottom >= 1) kept = std::min(kept, bottom);
    return kept;
}

namespace {

// The part of an image row that lands on the canvas: from column `source` of the row to
// column `dest` of the canvas, `length` pixels (0 when nothing lands).
struct PlacedSpan {
    int64_t source = 0, dest = 0, length = 0;
};

PlacedSpan SpanOnCanvas(int width, int canvas_width, int x) {
    PlacedSpan span;
    span.source = x < 0 ? -int64_t{x} : 0;
    span.dest = x > 0 ? x : 0;
    span.length = std::min(int64_t{width} - span.source, int64_t{canvas_width} - span.dest);
    if (int64_t{x} + width <= 0 || x >= canvas_width || span.source >= width || span.length <= 0)
        span.length = 0;
    return span;
}

}  // namespace

void PlaceGrayRow(const unsigned char* row, int width, int x, unsigned char* canvas_row,
                  int canvas_width) {
    if (canvas_width <= 0) return;
    std::memset(canvas_row, 255, static_cast<size_t>(canvas_width));
    const PlacedSpan span = SpanOnCanvas(width, canvas_width, x);
    if (span.length > 0)
        std::memcpy(canvas_row + span.dest, row + span.source, static_cast<size_t>(span.length));
}
