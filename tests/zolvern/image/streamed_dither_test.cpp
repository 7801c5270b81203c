/*
 * Holds dithering from a row source to the same bits as running each step on a whole page buffer.
 * Random pages and shapings go through both BufferPipeline and DitherStreamedRows, and row counts
 * and packed bits must agree. MemoryRows feeds the streamed side and also checks that rows are
 * requested once each, from the top down. Failures are covered separately: a row that cannot be
 * delivered and a canvas without width.
 */
#include "zolvern/image/streamed_dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "zolvern/image/geometry.h"

namespace {

constexpr unsigned char kWhite = 255;

// Rows of a page in memory, checking they are asked for in order; row `fail_at` is missing.
class MemoryRows : public GrayRowSource {
public:
    // Keeps a reference to the page, so the vector must outlive this object. The default of -1
    // matches no row, so none is missing.
    MemoryRows(const std::vector<unsigned char>& page, int stride, int fail_at = -1)
        : page_(page), stride_(stride), fail_at_(fail_at) {}
    const unsigned char* GrayRow(int y) override {
        // The counter is never reset, so every run needs a new MemoryRows.
        EXPECT_EQ(y, next_++);
        if (y == fail_at_) return nullptr;
        return page_.data() + static_cast<size_t>(y) * stride_;
    }

private:
    const std::vector<unsigned char>& page_;
    int stride_;
    int fail_at_;
    int next_ = 0;
};

struct Result {
    int rows = 0;
    std::vector<unsigned char> bits;
};

// The page-buffer pipeline step by step, as the filter runs it for dithering.
Result BufferPipeline(std::vector<unsigned char> img, int width, int height, int stride,
                      const RowShaping& s) {
    Result r;
    // Source and destination are the same buffer. The image was taken by value, so the caller's
    // page stays intact for the streamed run.
    r.rows = GetStripedBitmap(img.data(), width, height, stride, kWhite, s.paper_save_top,
                              s.paper_save_middle, s.paper_save_bottom, img.data());
    if (r.rows == 0) return r;
    if (s.crop_width > 0 && width > s.crop_width) {
        TurncateGrayImageToDstWidth(img.data(), width, r.rows, stride, s.crop_width);
        // Cropping packs the rows, so from here on the stride equals the new width.
        width = stride = s.crop_width;
    }
    const unsigned char* gray = img.data();
    unsigned char* canvas = nullptr;
    // The layout step is skipped only if nothing would change. A padded stride alone is enough to
    // need it, as the canvas is packed.
    if (!(s.x == 0 && s.canvas_width == width && stride == width)) {
        canvas = LayoutGrayImageToNewImage(img.data(), width, r.rows, stride, s.canvas_width,
                                           r.rows, s.canvas_width, s.x, 0);
        gray = canvas;
        stride = s.canvas_width;
    }
    // The first call has no output buffer and only reports the size; the second one writes the
    // bits.
    size_t size = 0;
    ConvertGrayImageToMonoFormatUseDithering(gray, s.canvas_width, r.rows, stride, nullptr, &size,
                                             nullptr);
    r.bits.resize(size);
    ConvertGrayImageToMonoFormatUseDithering(gray, s.canvas_width, r.rows, stride, r.bits.data(),
                                             nullptr, nullptr);
    // The pointer is still null if no canvas was needed, which free() accepts.
    std::free(canvas);
    return r;
}

// A page of blank runs (all white within the width, padding random) of random lengths between
// content rows, some of them white but for one pixel.
std::vector<unsigned char> RandomPage(std::mt19937& rng, int width, int height, int stride) {
    std::vector<unsigned char> page(static_cast<size_t>(stride) * height);
    int blank_left = static_cast<int>(rng() % 8);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = page.data() + static_cast<size_t>(y) * stride;
        // Noise also fills the padding, so code that reads past the width gives bits that differ.
        for (int x = 0; x < stride; ++x) row[x] = static_cast<unsigned char>(rng());
        if (blank_left > 0) {
            --blank_left;
            for (int x = 0; x < width; ++x) row[x] = kWhite;
            continue;
        }
        if (rng() % 3 == 0) {
            for (int x = 0; x < width; ++x) row[x] = kWhite;
            // The modulo yields 0 to 254, never 255, so this row always counts as content, though
            // by a single pixel.
            row[rng() % width] = static_cast<unsigned char>(rng() % 255);
        }
        if (rng() % 3 == 0) blank_left = static_cast<int>(rng() % 12);
    }
    return page;
}

TEST(StreamedDither, SameBitsAsThePageBufferPipeline) {
    std::mt19937 rng(5);
    // -1 and 0 set no limit; the small values are often shorter than the blank runs of up to 11
    // rows.
    const int limits[] = {-1, 0, 1, 2, 3, 5};
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + static_cast<int>(rng() % 40);
        const int stride = width + static_cast<int>(rng() % 4);
        const int height = static_cast<int>(rng() % 60);
        const std::vector<unsigned char> page = RandomPage(rng, width, height, stride);
        RowShaping s;
        s.paper_save_top = limits[rng() % 6];
        s.paper_save_middle = limits[rng() % 6];
        s.paper_save_bottom = limits[rng() % 6];
        // Ranges from 1 to width + 2, so some crop widths exceed the page and must leave it
        // uncropped.
        s.crop_width = rng() % 2 ? 0 : 1 + static_cast<int>(rng() % (width + 2));
        // The width after cropping, worked out as in BufferPipeline, so that the canvas is chosen
        // around what is really placed.
        const int placed = s.crop_width > 0 && width > s.crop_width ? s.crop_width : width;
        s.x = rng() % 2 ? 0 : static_cast<int>(rng() % 9) - 4;
        // From 3 columns narrower to 5 wider than the image, but at least 1, as a canvas without
        // width is refused.
        s.canvas_width = rng() % 2 ? placed : std::max(1, placed + static_cast<int>(rng() % 9) - 3);

        const Result expected = BufferPipeline(page, width, height, stride, s);
        MemoryRows rows(page, stride);
        DitheredPage streamed;
        ASSERT_TRUE(DitherStreamedRows(width, height, rows, s, &streamed));
        ASSERT_EQ(streamed.rows, expected.rows) << "round " << round;
        // A page with no rows still succeeds, but there is no bit buffer to compare or free.
        if (expected.rows == 0) {
            EXPECT_EQ(streamed.bits, nullptr);
            continue;
        }
        EXPECT_EQ(streamed.bytes_per_row, (s.canvas_width + 7) / 8);
        EXPECT_EQ(std::vector<unsigned char>(streamed.bits, streamed.bits + expected.bits.size()),
                  expected.bits)
            << "round " << round;
        std::free(streamed.bits);
    }
}

TEST(StreamedDither, MissingRowOrNoCanvasFails) {
    const std::vector<unsigned char> page(8 * 6, 0);
    RowShaping s;
    s.canvas_width = 8;
    // Rows 0 to 3 arrive and row 4 is missing. The call must fail and leave no bits behind.
    MemoryRows cut(page, 8, 4);
    DitheredPage result;
    EXPECT_FALSE(DitherStreamedRows(8, 6, cut, s, &result));
    EXPECT_EQ(result.bits, nullptr);
    s.canvas_width = 0;
    // This source has every row, so the canvas width of 0 is what makes the call fail.
    MemoryRows rows(page, 8);
    EXPECT_FALSE(DitherStreamedRows(8, 6, rows, s, &result));
}

}  // namespace
