/*
 * Holds the streamed page path, with its turning, stripping, cropping, alignment and three
 * binarizations, to the bits of a plain pipeline on a page buffer. ExpectSameAsBufferPipeline runs
 * both: BufferPipeline gives the reference, while BinarizeStreamedPage pulls from MemoryRows and
 * pushes its output into CollectedRows. Random small pages cover the combinations, and fixed
 * shapes cover long and odd sizes. Further tests hand rows over directly, cut the page short, and
 * use the RowSpool by itself, both in a file and in memory.
 */
#include "zolvern/image/streamed_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "image_reference.h"
#include "zolvern/image/binarize.h"
#include "zolvern/image/error_diffusion.h"
#include "zolvern/image/geometry.h"
#include "zolvern/image/row_spool.h"

namespace {

constexpr unsigned char kWhite = 255;

// Rows of a page in memory, checking they are asked for in order; row `fail_at` is missing.
class MemoryRows : public GrayRowSource {
public:
    // The page is held by reference and must outlive the source.
    MemoryRows(const std::vector<unsigned char>& page, int stride, int fail_at = -1)
        : page_(page), stride_(stride), fail_at_(fail_at) {}
    const unsigned char* GrayRow(int y) override {
        // Rows must be requested once each and in order, even when the output is turned. A second
        // run needs a new object, since the counter only goes up.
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
    // False means that placement left no canvas width, which is different from a page whose rows
    // are all gone: that one keeps true, with 0 rows and no bits.
    bool canvas = true;
    int rows = 0;
    std::vector<unsigned char> bits;
};

// Error diffusion on the whole array of doubles, the form every faster one is held to.
std::vector<unsigned char> DiffuseWholeArray(const unsigned char* gray, int width, int rows,
                                             int stride) {
    std::vector<double> values(static_cast<size_t>(width) * rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(y) * width + x] = gray[static_cast<size_t>(y) * stride + x];
    // Input and output are the same array, so the gray values are replaced by the diffused ones.
    Tamblor_ImgUtils_dither_image_5x5(width, rows, values.data(), values.data());
    // Bits are packed with the leftmost pixel highest, and each row starts on a new byte. Width 10
    // takes 2 bytes, and pixel 9 is bit 0x40 of the second one. A set bit stands for a dark pixel,
    // 127 or below.
    const int bpr = (width + 7) / 8;
    std::vector<unsigned char> bits(static_cast<size_t>(bpr) * rows, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (values[static_cast<size_t>(y) * width + x] <= 127.0)
                bits[static_cast<size_t>(y) * bpr + x / 8] |= 0x80 >> (x % 8);
    return bits;
}

// The page-buffer pipeline step by step, as the filter ran it before it streamed pages.
Result BufferPipeline(std::vector<unsigned char> img, int width, int height, int stride,
                      const PageShaping& s) {
    Result r;
    // Compacts the rows within the by-value copy, so the streamed run still sees the untouched
    // page.
    r.rows = GetStripedBitmap(img.data(), width, height, stride, kWhite, s.paper_save_top,
                              s.paper_save_middle, s.paper_save_bottom, img.data());
    if (r.rows == 0) return r;
    // Turning follows the paper saving, so the top limit applies to the top of the page as it
    // came, which ends up at the bottom. The whole stride is reversed: with width 4 and stride 6 a
    // turned row begins with its two padding bytes. The streamed side has to match this, and is
    // given the stride for it.
    if (s.upside_down) UpsideDownGrayImage(img.data(), static_cast<size_t>(stride) * r.rows);
    // Left and right mean the sides after turning. Only the width shrinks; the stride stays as it
    // was.
    if (s.strip_left || s.strip_right)
        width = StripGrayImageLeftRightPadding(img.data(), width, r.rows, stride, kWhite,
                                               s.strip_left, s.strip_right);
    if (s.max_printable_width > 0 && width > s.max_printable_width) {
        TurncateGrayImageToDstWidth(img.data(), width, r.rows, stride, s.max_printable_width);
        // The cropped rows are packed, so width and stride become the same.
        width = stride = s.max_printable_width;
    }
    int x = 0, canvas_width = width;
    // Runs after stripping and cropping, because the position depends on the width that is left.
    PlaceHorizontally(s, width, &x, &canvas_width);
    if (canvas_width <= 0) {
        r.canvas = false;
        return r;
    }
    const unsigned char* gray = img.data();
    unsigned char* canvas = nullptr;
    // Rows that are unmoved, unpadded and as wide as the canvas are used directly; otherwise they
    // are copied to a packed white canvas.
    if (!(x == 0 && canvas_width == width && stride == width)) {
        canvas = LayoutGrayImageToNewImage(img.data(), width, r.rows, stride, canvas_width, r.rows,
                                           canvas_width, x, 0);
        gray = canvas;
        stride = canvas_width;
    }
    if (s.binarization == Binarization::kErrorDiffusion) {
        r.bits = DiffuseWholeArray(gray, canvas_width, r.rows, stride);
    } else {
        // The two converters share a signature, so both can be called in the same two steps: once
        // without a buffer for the size, then again for the bits.
        auto convert = s.binarization == Binarization::kThreshold
                           ? ConvertGrayImageToMonoFormatUseThresholding
                           : ConvertGrayImageToMonoFormatUseDithering;
        size_t size = 0;
        convert(gray, canvas_width, r.rows, stride, nullptr, &size, nullptr);
        r.bits.resize(size);
        convert(gray, canvas_width, r.rows, stride, r.bits.data(), nullptr, nullptr);
    }
    std::free(canvas);
    return r;
}

// A page of blank runs (all white within the width, padding random) of random lengths between
// content rows, some of them white but for one pixel, some of a single gray.
std::vector<unsigned char> RandomPage(std::mt19937& rng, int width, int height, int stride) {
    std::vector<unsigned char> page(static_cast<size_t>(stride) * height);
    int blank_left = static_cast<int>(rng() % 8);
    // Picked once per page, so that separate rows share the same even gray.
    const unsigned char gray = static_cast<unsigned char>(rng());
    for (int y = 0; y < height; ++y) {
        unsigned char* row = page.data() + static_cast<size_t>(y) * stride;
        // The padding gets noise too and keeps it, so mixing it up with pixels changes the result.
        for (int x = 0; x < stride; ++x) row[x] = static_cast<unsigned char>(rng());
        if (blank_left > 0) {
            --blank_left;
            for (int x = 0; x < width; ++x) row[x] = kWhite;
            continue;
        }
        const unsigned kind = rng() % 6;
        if (kind == 0) {
            for (int x = 0; x < width; ++x) row[x] = kWhite;
            // Never 255, so the row is content by just one pixel.
            row[rng() % width] = static_cast<unsigned char>(rng() % 255);
        } else if (kind == 1) {
            for (int x = 0; x < width; ++x) row[x] = gray;
        } else if (kind == 2) {
            // Blank edges of random widths, for the stripping.
            const int left = static_cast<int>(rng() % (width + 1));
            const int right = static_cast<int>(rng() % (width + 1));
            for (int x = 0; x < width; ++x)
                if (x < left || width - 1 - x < right) row[x] = kWhite;
        }
        if (rng() % 3 == 0) blank_left = static_cast<int>(rng() % 12);
    }
    return page;
}

// The streamed rows, collected into one MonoImage.
class CollectedRows : public MonoRowSink {
public:
    // Must come before the first row, as MonoRow gets only a pointer and relies on this size to
    // know how many bytes to copy.
    bool Start(int bytes_per_row, int) override {
        bytes_per_row_ = static_cast<size_t>(bytes_per_row);
        return true;
    }
    void MonoRow(const unsigned char* bits) override {
        bits_.insert(bits_.end(), bits, bits + bytes_per_row_);
    }
    const std::vector<unsigned char>& bits() const { return bits_; }

private:
    size_t bytes_per_row_ = 0;
    std::vector<unsigned char> bits_;
};

// Streams the page and checks it against the page-buffer pipeline.
void ExpectSameAsBufferPipeline(const std::vector<unsigned char>& page, int width, int height,
                                int stride, const PageShaping& s, const std::string& what) {
    const Result expected = BufferPipeline(page, width, height, stride, s);
    MemoryRows rows(page, stride);
    CollectedRows streamed;
    int streamed_rows = 0;
    const PageFault fault =
        BinarizeStreamedPage(width, height, stride, rows, s, streamed, &streamed_rows);
    // With no canvas there are no bits to compare, so only the fault is checked.
    if (!expected.canvas) {
        EXPECT_EQ(fault, PageFault::kEmpty) << what;
        return;
    }
    // A failed ASSERT leaves only this function, so a calling loop carries on with its next case.
    // The text in `what` tells which case failed.
    ASSERT_EQ(fault, PageFault::kNone) << what;
    ASSERT_EQ(streamed_rows, expected.rows) << what;
    EXPECT_EQ(streamed.bits(), expected.bits) << what;
}

const Binarization kMethods[] = {Binarization::kOrderedDither, Binarization::kThreshold,
                                 Binarization::kErrorDiffusion};

TEST(StreamedPage, SameBitsAsThePageBufferPipeline) {
    std::mt19937 rng(5);
    const int limits[] = {-1, 0, 1, 2, 3, 5};
    for (int round = 0; round < 1500; ++round) {
        // Width 0 is included here.
        const int width = static_cast<int>(rng() % 41);
        const int stride = std::max(width + static_cast<int>(rng() % 4), 1);
        const int height = static_cast<int>(rng() % 60);
        // RandomPage picks a column modulo the width, so it must not get 0. The stride of at least
        // 1 leaves room for that one pixel.
        const std::vector<unsigned char> page = RandomPage(rng, std::max(width, 1), height, stride);
        PageShaping s;
        s.paper_save_top = limits[rng() % 6];
        s.paper_save_middle = limits[rng() % 6];
        s.paper_save_bottom = limits[rng() % 6];
        s.upside_down = rng() % 3 == 0;
        s.strip_left = rng() % 4 == 0;
        s.strip_right = rng() % 4 == 0;
        // 0 turns cropping off; otherwise the limit runs from 1 to width + 2 and so is sometimes
        // wider than the page.
        s.max_printable_width = rng() % 2 ? 0 : 1 + static_cast<int>(rng() % (width + 2));
        s.position_adjustment = rng() % 2 == 0;
        s.alignment = static_cast<Alignment>(rng() % 3);
        s.offset = rng() % 2 ? 0 : static_cast<int>(rng() % 9) - 4;
        s.binarization = kMethods[rng() % 3];
        ExpectSameAsBufferPipeline(page, width, height, stride, s,
                                   "round " + std::to_string(round));
    }
}

// A receipt-wide page of 16,000 rows and pages of odd sizes, in every binarization, as it
// comes and turned, with the shipped PPDs' paper saving.
TEST(StreamedPage, LongAndOddPagesMatchThePageBufferPipeline) {
    struct Shape {
        int width, height, stride;
    };
    // The 577 and 833 widths exceed the printable 576: the first loses only its last column, as 1
    // / 2 is 0, the second 128 on the left and 129 on the right.
    for (const Shape shape : {Shape{576, 16000, 576}, Shape{577, 301, 584}, Shape{1, 1, 1},
                              Shape{7, 2, 9}, Shape{833, 3, 833}}) {
        std::mt19937 rng(static_cast<unsigned>(shape.width * 31 + shape.height));
        std::vector<unsigned char> page(static_cast<size_t>(shape.stride) * shape.height);
        // Text-like strokes, gray ramps and noise in bands, blank runs between.
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.stride; ++x) {
                unsigned char& v = page[static_cast<size_t>(y) * shape.stride + x];
                // Bands are 97 rows high. The 301-row page gets as far as the noise in band 3,
                // only the 16,000-row page reaches the stripes of band 4, and the pages of 1 to 3
                // rows are white within their width.
                const int band = (y / 97) % 5;
                // Band 1 inks about two thirds of the pixels inside its strokes. Band 2 rises from
                // left to right, reaching 127 at column 288 of 576. Band 4 alternates white and
                // black every 40 columns.
                v = band == 0   ? kWhite
                    : band == 1 ? ((x % 12 < 8 && (y % 30) < 20 && rng() % 3) ? 0 : kWhite)
                    : band == 2 ? static_cast<unsigned char>(x * 255 / std::max(shape.width, 1))
                    : band == 3 ? static_cast<unsigned char>(rng())
                                : (x / 40 % 2 ? 0 : kWhite);
                if (x >= shape.width) v = static_cast<unsigned char>(rng());
            }
        for (const Binarization method : kMethods)
            for (const bool turned : {false, true}) {
                PageShaping s;
                // On the taller pages the 97 white rows of the first band are cut down to 24.
                s.paper_save_top = 24;
                s.paper_save_bottom = 24;
                s.upside_down = turned;
                s.max_printable_width = 576;
                s.binarization = method;
                ExpectSameAsBufferPipeline(page, shape.width, shape.height, shape.stride, s,
                                           std::to_string(shape.width) + " x " +
                                               std::to_string(shape.height) + " method " +
                                               std::to_string(static_cast<int>(method)) +
                                               (turned ? " turned" : ""));
            }
    }
}

// Without a usable temporary directory the rows are kept in memory, with the same bits.
TEST(StreamedPage, SpoolInMemoryWhenNoDirectory) {
    const char* saved = std::getenv("TMPDIR");
    // Copied into a string, since the pointer from getenv() may no longer be valid once setenv()
    // has changed the variable.
    const std::string restore = saved ? saved : "";
    setenv("TMPDIR", "/nonexistent-zolvern-dir", 1);
    {
        // The spool must still be usable, only without a file behind it.
        RowSpool spool(8, 4);
        EXPECT_TRUE(spool.ok());
        EXPECT_FALSE(spool.in_file());
    }
    std::mt19937 rng(9);
    const std::vector<unsigned char> page = RandomPage(rng, 30, 50, 33);
    PageShaping s;
    // A turned page starts with its last row, and a threshold needs the mean of the page, so rows
    // have to be held back before any bits can go out.
    s.upside_down = true;
    s.binarization = Binarization::kThreshold;
    ExpectSameAsBufferPipeline(page, 30, 50, 33, s, "in memory");
    // The environment belongs to the whole process, and the RowSpool test below expects a file. A
    // variable that was not set before is removed again rather than set to an empty string.
    if (saved)
        setenv("TMPDIR", restore.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(StreamedPage, MissingRowFails) {
    const std::vector<unsigned char> page(8 * 6, 0);
    PageShaping s;
    for (const Binarization method : kMethods)
        for (const bool turned : {false, true}) {
            s.binarization = method;
            s.upside_down = turned;
            // Row 4 of 6 is missing. Each method and direction must report the page as cut short,
            // whether or not it holds rows back.
            MemoryRows cut(page, 8, 4);
            CollectedRows result;
            int rows = 0;
            EXPECT_EQ(BinarizeStreamedPage(8, 6, 8, cut, s, result, &rows), PageFault::kCutShort);
        }
}

// Rows written, some forgotten and written over, read back both ways across the buffer's
// boundaries: a 64 KiB buffer holds 4,096 of these 16-byte rows.
// Rows handed over one at a time, as a printer application's raster callback has them, give
// the bits the page-buffer pipeline gives; a row past the page's height is refused.
TEST(StreamedPage, TakesRowsHandedOverOneAtATime) {
    std::mt19937 rng(11);
    const int width = 50, height = 70, stride = 56;
    const std::vector<unsigned char> page = RandomPage(rng, width, height, stride);
    PageShaping s;
    s.paper_save_middle = 2;
    for (const Binarization method : kMethods)
        for (const bool turned : {false, true}) {
            s.binarization = method;
            s.upside_down = turned;
            const Result expected = BufferPipeline(page, width, height, stride, s);
            CollectedRows out;
            StreamedPage streamed(width, height, stride, s, out);
            for (int y = 0; y < height; ++y) ASSERT_TRUE(streamed.Row(page.data() + y * stride));
            // The page already has its 70 rows. The refused one must not harm it, as Finish still
            // succeeds and the bits still match.
            EXPECT_FALSE(streamed.Row(page.data()));
            int rows = 0;
            ASSERT_EQ(streamed.Finish(&rows), PageFault::kNone);
            EXPECT_EQ(rows, expected.rows);
            EXPECT_EQ(out.bits(), expected.bits);
        }
}

TEST(RowSpool, ReadsBackWhatWasKept) {
    RowSpool spool(16, 10000);
    ASSERT_TRUE(spool.ok());
    EXPECT_TRUE(spool.in_file());
    unsigned char row[16];
    // Neighbouring rows get different bytes, as the value moves by 7 modulo 256 each time, so a
    // read that is one row off shows up.
    auto fill = [&](int n) { std::fill(row, row + 16, static_cast<unsigned char>(n * 7)); };
    for (int i = 0; i < 9000; ++i) {
        fill(i);
        ASSERT_TRUE(spool.Append(row));
    }
    spool.Truncate(5000);  // within the file
    for (int i = 5000; i < 6000; ++i) {
        // Rows from 5000 on are written with the value of the next index, so that they differ from
        // what was there before: row 5000 now holds 5001 * 7 % 256 = 191, where it had 184.
        fill(i + 1);
        ASSERT_TRUE(spool.Append(row));
    }
    spool.Truncate(5990);  // within the buffer
    EXPECT_EQ(spool.rows(), 5990u);
    for (const bool backward : {false, true}) {
        // Reads 5987 rows from row 3 on, the last being 3 + 5987 - 1 = 5989. Backward covers the
        // same rows, starting at 5989 and ending at 3.
        ASSERT_TRUE(spool.StartReading(3, 5987, backward));
        for (int k = 0; k < 5987; ++k) {
            const int i = backward ? 5989 - k : 3 + k;
            const unsigned char* got = spool.Next();
            ASSERT_NE(got, nullptr) << k;
            // Checks the last byte of the 16, so a row that was read only in part is noticed.
            EXPECT_EQ(got[15], static_cast<unsigned char>((i < 5000 ? i : i + 1) * 7)) << i;
        }
        // Once the requested count is used up, Next gives null.
        EXPECT_EQ(spool.Next(), nullptr);
    }
    // 5000 + 991 is 5991, one more than the 5990 rows kept, so the range is refused.
    EXPECT_FALSE(spool.StartReading(5000, 991, false));
}

}  // namespace
