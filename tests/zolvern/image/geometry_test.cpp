/*
 * Checks operations on 8-bit gray images that drop blank rows, turn the image, strip or crop
 * columns and place it on a canvas. The tests use small hand-made images whose stride may exceed
 * their width, call an operation and compare the returned size and the bytes. Shortening and
 * stripping leave the rows at the source stride, while cropping packs them, so the expected
 * positions differ between tests. Content rows of a Page carry their row index, which shows where
 * a row of the result came from.
 */
#include "zolvern/image/geometry.h"
#include "image_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr unsigned char kWhite = 255;

// A page whose rows are blank (255) except those listed in `ink`, which hold their row index.
struct Page {
    int width, height, stride;
    std::vector<unsigned char> px;
    Page(int w, int h, int s)
        : width(w), height(h), stride(s), px(static_cast<size_t>(s) * h, kWhite) {}
    // Fills the width only, so the padding up to the stride stays white. The modulo keeps the
    // value at 199 or below, so an inked row can never pass for a blank one.
    void Ink(int y) {
        for (int x = 0; x < width; ++x)
            px[static_cast<size_t>(y) * stride + x] = static_cast<unsigned char>(y % 200);
    }
    // Steps through `img` by this page's stride, so it suits results that keep the source stride,
    // not packed ones.
    bool Blank(const std::vector<unsigned char>& img, int y) const {
        return ScanLineEquals(img.data() + static_cast<size_t>(y) * stride, width, kWhite);
    }
};

// Runs of blank (b) and content (c) rows of `rows` rows of the result.
std::string Shape(const Page& p, const std::vector<unsigned char>& img, int rows) {
    std::string s;
    for (int y = 0; y < rows; ++y) s += p.Blank(img, y) ? 'b' : 'c';
    return s;
}

Page ReceiptPage() {  // 30 blank, 20 content with a 6-row and a 3-row gap, 40 blank... (100 rows)
    Page p(8, 100, 10);
    // Content lands in rows 30-34, 41-44 and 48-59, which leaves blank runs of 30, 6, 3 and 40
    // rows.
    for (int y = 30; y < 60; ++y)
        if (!(y >= 35 && y < 41) && !(y >= 45 && y < 48)) p.Ink(y);
    return p;
}

// One differing byte anywhere in the width (and only there) makes the row not blank.
TEST(StripedBitmap, ScanLineLooksAtExactlyTheWidth) {
    // The widths include 16 and both its neighbours, and 577, which is 36 * 16 + 1, so that a row
    // compared in blocks also has its leftover bytes checked.
    for (int width : {1, 2, 15, 16, 17, 64, 577}) {
        std::vector<unsigned char> row(static_cast<size_t>(width) + 1, kWhite);
        row[width] = 0;  // just past the width: ignored
        EXPECT_TRUE(ScanLineEquals(row.data(), width, kWhite)) << width;
        for (int x : {0, width / 2, width - 1}) {
            // 254 is the closest value to white. The byte is set back afterwards so that each pass
            // has exactly one differing byte inside the width.
            row[x] = 254;
            EXPECT_FALSE(ScanLineEquals(row.data(), width, kWhite)) << width << " " << x;
            row[x] = kWhite;
        }
        // A row of one even gray must fail too, which a check that only compares pixels with each
        // other would miss.
        const std::vector<unsigned char> gray(static_cast<size_t>(width), 7);
        EXPECT_FALSE(ScanLineEquals(gray.data(), width, kWhite)) << width;
    }
    EXPECT_TRUE(ScanLineEquals(nullptr, 0, kWhite));
}

TEST(StripedBitmap, TopAndBottomLimitsKeepExactRuns) {
    Page p = ReceiptPage();
    std::vector<unsigned char> dst(p.px.size());
    // A middle limit of -1 leaves inner runs alone: the top run goes from 30 to 5 rows and the
    // bottom run from 40 to 10, so 5 + 5 + 6 + 4 + 3 + 12 + 10 = 45.
    const int rows =
        GetStripedBitmap(p.px.data(), p.width, p.height, p.stride, kWhite, 5, -1, 10, dst.data());
    ASSERT_EQ(rows, 45);
    EXPECT_EQ(Shape(p, dst, rows), std::string(5, 'b') + "ccccc" + std::string(6, 'b') + "cccc" +
                                       std::string(3, 'b') + std::string(12, 'c') +
                                       std::string(10, 'b'));
    EXPECT_EQ(dst[5 * 10], 30);  // first content row is source row 30
}

TEST(StripedBitmap, MiddleLimitCapsEveryRunButKeepsExactOnes) {
    Page p = ReceiptPage();
    std::vector<unsigned char> dst(p.px.size());
    // The middle limit of 3 also wins over the larger top limit of 5 and bottom limit of 10. The
    // 6-row gap shrinks to 3, and the gap that already has 3 rows is kept whole.
    const int rows =
        GetStripedBitmap(p.px.data(), p.width, p.height, p.stride, kWhite, 5, 3, 10, dst.data());
    EXPECT_EQ(Shape(p, dst, rows),
              "bbbccccc"
              "bbb"
              "cccc"
              "bbb" +
                  std::string(12, 'c') + "bbb");
}

TEST(StripedBitmap, BlankPages) {
    Page p(4, 20, 4);
    std::vector<unsigned char> dst(p.px.size());
    // A fully blank page is top, middle and bottom at once, so the smallest positive limit
    // decides, up to the 20 rows there are. Zero and negative limits do not count: {5, 0, 3} gives
    // 3, and {0, 0, 0} keeps all 20.
    struct Case {
        int top, middle, bottom, rows;
    } cases[] = {{5, 0, 0, 5}, {50, 0, 0, 20}, {0, 0, 0, 20}, {-1, -1, -1, 20},
                 {5, 2, 0, 2}, {5, 0, 3, 3},   {0, 4, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(GetStripedBitmap(p.px.data(), p.width, p.height, p.stride, kWhite, c.top,
                                   c.middle, c.bottom, dst.data()),
                  c.rows)
            << c.top << " " << c.middle << " " << c.bottom;
    Page zero_width(0, 7, 1);  // width 0: every row counts as blank
    EXPECT_EQ(GetStripedBitmap(zero_width.px.data(), 0, 7, 1, kWhite, 2, 0, 0, dst.data()), 2);
}

TEST(UpsideDown, ReversesPackedImage) {
    std::vector<unsigned char> img = {1, 2, 3, 4, 5, 6};
    // Reversing all bytes of a packed image turns it by 180 degrees, since rows and columns swap
    // ends together.
    UpsideDownGrayImage(img.data(), img.size());
    EXPECT_EQ(img, (std::vector<unsigned char>{6, 5, 4, 3, 2, 1}));
}

TEST(StripPadding, RemovesBlankEdgesAndKeepsOneColumnOfBlank) {
    Page p(10, 2, 12);
    // The smallest margin over all rows counts. On the left it is min(3, 6) = 3, and on the right
    // min(6, 3) = 3, each set by a different row.
    p.px[0 * 12 + 3] = 0;
    p.px[1 * 12 + 6] = 9;
    EXPECT_EQ(GetGrayImageLeftPadding(p.px.data(), 10, 2, 12, kWhite), 3);
    EXPECT_EQ(GetGrayImageRightPadding(p.px.data(), 10, 2, 12, kWhite), 3);
    // Both rows move left by 3 within the stride of 12: the pixel at column 3 of row 0 goes to
    // column 0, and the one at column 6 of row 1 to column 3.
    EXPECT_EQ(StripGrayImageLeftRightPadding(p.px.data(), 10, 2, 12, kWhite, true, false), 7);
    EXPECT_EQ(p.px[0], 0);
    EXPECT_EQ(p.px[12 + 3], 9);
    Page right(10, 2, 12);
    // Row 1 is entirely blank and must not affect the margin: ink at column 5 leaves 4 blank
    // columns on the right, so 6 remain.
    right.px[5] = 1;
    EXPECT_EQ(StripGrayImageLeftRightPadding(right.px.data(), 10, 2, 12, kWhite, false, true), 6);
    Page blank(10, 3, 10);
    // Stripping would leave nothing of a blank image, so one column stays; an image of width 0
    // stays at 0.
    EXPECT_EQ(StripGrayImageLeftRightPadding(blank.px.data(), 10, 3, 10, kWhite, true, true), 1);
    EXPECT_EQ(StripGrayImageLeftRightPadding(blank.px.data(), 0, 3, 10, kWhite, true, true), 0);
}

TEST(Crop, CentresAndPacks) {
    // Both (600 - 576) / 2 and (601 - 576) / 2 give 12, so with an odd margin the extra column is
    // dropped on the right.
    for (int width : {600, 601}) {
        std::vector<unsigned char> img(static_cast<size_t>(width) * 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                img[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(x % 251);
        TurncateGrayImageToDstWidth(img.data(), width, 2, width, 576);
        EXPECT_EQ(img[0], 12);  // 12 columns dropped on the left in both cases
        EXPECT_EQ(img[575], 587 % 251);
        EXPECT_EQ(img[576], 12);  // row 1 packed right behind row 0
    }
    // Many rows, padded strides and odd margins: every row lands packed behind the previous one.
    struct Case {
        int width, stride, target, height;
    } cases[] = {{600, 600, 576, 40}, {601, 608, 384, 33}, {577, 577, 576, 17}, {10, 12, 3, 9}};
    for (const Case& c : cases) {
        std::vector<unsigned char> img(static_cast<size_t>(c.stride) * c.height);
        for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<unsigned char>(i * 7 % 253);
        // Built before the call, because cropping overwrites the image it reads.
        std::vector<unsigned char> expected;
        for (int y = 0; y < c.height; ++y) {
            const auto row =
                img.begin() + static_cast<ptrdiff_t>(y) * c.stride + (c.width - c.target) / 2;
            expected.insert(expected.end(), row, row + c.target);
        }
        TurncateGrayImageToDstWidth(img.data(), c.width, c.height, c.stride, c.target);
        // Only the packed rows are compared; what is left in the buffer behind them is of no
        // interest.
        img.resize(expected.size());
        EXPECT_EQ(img, expected) << c.width << " " << c.stride << " " << c.target;
    }
    std::vector<unsigned char> narrow = {1, 2, 3, 4, 5, 6};  // width 2 in stride 6: offset stays 0
    TurncateGrayImageToDstWidth(narrow.data(), 2, 1, 6, 4);
    EXPECT_EQ(narrow, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

TEST(Layout, PlacesAndClips) {
    const std::vector<unsigned char> img = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 12 x 1
    struct Case {
        int x, canvas_width;
        std::vector<unsigned char> row;
    } cases[] = {
        {0, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {-10, 12, {11, 12, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {3, 8, {255, 255, 255, 1, 2, 3, 4, 5}},
        {8, 8, std::vector<unsigned char>(8, 255)},
        {-12, 8, std::vector<unsigned char>(8, 255)},
    };
    for (const Case& c : cases) {
        // With x = -10 only the last two pixels, 11 and 12, are visible, and with x = 8 or -12 the
        // image lies just outside the canvas, which stays white.
        unsigned char* canvas = LayoutGrayImageToNewImage(img.data(), 12, 1, 12, c.canvas_width, 1,
                                                          c.canvas_width, c.x, 0);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(canvas, canvas + c.canvas_width), c.row) << c.x;
        std::free(canvas);
    }
    // Rows placed above or below the canvas are dropped; the rest lands shifted.
    const std::vector<unsigned char> two = {1, 2};  // 1 x 2
    // With y = 1 the first row lands in canvas row 1 and the second falls off the two-row canvas.
    // The canvas is allocated by the call and freed here.
    unsigned char* canvas = LayoutGrayImageToNewImage(two.data(), 1, 2, 1, 1, 2, 1, 0, 1);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas[0], 255);
    EXPECT_EQ(canvas[1], 1);
    std::free(canvas);
}

}  // namespace
