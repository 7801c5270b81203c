/*
 * Turns gray rows into a dithered bitmap in one pass. DitherStreamedRows allocates for the full
 * page height, then ReduceAndDither pulls the rows: blank ones are only counted, while a content
 * row first settles the blank run before it and then goes through RowPlacer to MonoRows. Both
 * helpers must be given the same canvas width, since MonoRows reads that many pixels from whatever
 * Place returns.
 */
#include "zolvern/image/streamed_dither.h"

#include <cstdlib>
#include <cstring>

#include "zolvern/image/geometry.h"
#include "zolvern/image/pack_row.h"
#include "zolvern/image/page_memory.h"

namespace {

constexpr unsigned char kBlank = 255;

// Crops and places rows onto a canvas row; rows that need neither are passed through.
class RowPlacer {
public:
    RowPlacer(int width, const RowShaping& shaping) {
        if (shaping.crop_width > 0 && width > shaping.crop_width) {
            // A width of 600 cropped to 576 skips 12 columns on each side; an odd excess loses its
            // extra column on the right.
            offset_ = (width - shaping.crop_width) / 2;
            width_ = shaping.crop_width;
        } else {
            width_ = width;
        }
        x_ = shaping.x;
        canvas_width_ = shaping.canvas_width;
        if (x_ != 0 || canvas_width_ != width_)
            canvas_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(canvas_width_)));
    }
    ~RowPlacer() { std::free(canvas_); }
    RowPlacer(const RowPlacer&) = delete;
    RowPlacer& operator=(const RowPlacer&) = delete;

    // A null canvas_ is a failure only when placing needs one; otherwise it marks rows that pass
    // straight through.
    bool ok() const { return canvas_ != nullptr || (x_ == 0 && canvas_width_ == width_); }

    // The result is overwritten by the next call, or lives only as long as the source row when
    // passed through.
    const unsigned char* Place(const unsigned char* row) {
        if (canvas_ == nullptr) return row + offset_;
        PlaceGrayRow(row + offset_, width_, x_, canvas_, canvas_width_);
        return canvas_;
    }

private:
    int offset_ = 0;
    int width_ = 0;
    int x_ = 0;
    int canvas_width_ = 0;
    unsigned char* canvas_ = nullptr;
};

// The dithered page being filled row by row.
class MonoRows {
public:
    MonoRows(unsigned char* bits, int canvas_width)
        : bits_(bits), width_(canvas_width), bytes_per_row_(MonoBytesPerRow(canvas_width)) {}

    // Blank rows dither to no dots at all: the matrix never reaches 255.
    void AddBlank(int count) {
        std::memset(Next(), 0, static_cast<size_t>(bytes_per_row_) * static_cast<size_t>(count));
        rows_ += count;
    }

    void Add(const unsigned char* canvas_row) {
        // The matrix row follows the output row, not the source row, so the pattern runs on
        // unbroken where blank rows were removed: output row 17 uses matrix row 1.
        PackRowAtMost(canvas_row, width_, Floyd16x16[rows_ & 15], Next());
        ++rows_;
    }

    int rows() const { return rows_; }
    int bytes_per_row() const { return bytes_per_row_; }

private:
    unsigned char* Next() {
        return bits_ + static_cast<size_t>(bytes_per_row_) * static_cast<size_t>(rows_);
    }

    unsigned char* bits_;
    int width_;
    int bytes_per_row_;
    int rows_ = 0;
};

// Streams the rows through paper saving into `mono`; false when the source failed.
bool ReduceAndDither(int width, int height, GrayRowSource& source, const RowShaping& s,
                     RowPlacer& placer, MonoRows& mono) {
    int pending = 0;  // blank rows seen and not yet decided on
    bool leading = true;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = source.GrayRow(y);
        if (row == nullptr) return false;
        // The test covers the full source width, so a row with marks only in the cropped margins
        // still counts as content.
        if (ScanLineEquals(row, width, kBlank)) {
            ++pending;
            continue;
        }
        mono.AddBlank(
            BlankRowsKeptBeforeContent(pending, leading, s.paper_save_top, s.paper_save_middle));
        pending = 0;
        leading = false;
        mono.Add(placer.Place(row));
    }
    mono.AddBlank(BlankRowsKeptAtEnd(pending, leading, s.paper_save_top, s.paper_save_middle,
                                     s.paper_save_bottom));
    return true;
}

}  // namespace

bool DitherStreamedRows(int width, int height, GrayRowSource& source, const RowShaping& shaping,
                        DitheredPage* page) {
    *page = DitheredPage{};
    if (width < 0 || height < 0 || shaping.canvas_width <= 0) return false;
    RowPlacer placer(width, shaping);
    if (!placer.ok()) return false;
    // Paper saving only removes rows: the page's height bounds the result.
    const size_t size = MonoImageSize(shaping.canvas_width, height);
    unsigned char* bits = AllocatePageBuffer(size);
    if (bits == nullptr) return false;
    MonoRows mono(bits, shaping.canvas_width);
    const bool read = ReduceAndDither(width, height, source, shaping, placer, mono);
    // Two cases end here with *page left empty: a failed source gives false, a page with no rows
    // left gives true.
    if (!read || mono.rows() == 0) {
        std::free(bits);
        return read;
    }
    // From here on the bitmap belongs to the caller.
    page->bits = bits;
    page->bytes_per_row = mono.bytes_per_row();
    page->rows = mono.rows();
    return true;
}
