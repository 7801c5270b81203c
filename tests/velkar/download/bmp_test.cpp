/*
 * Runs ReadBmpFile over BMP files that the fixture header builds byte by byte, and checks
 * GrayLevel against fixed values. The parameterised test fills a palette and pixel list, lets
 * MakeBmp lay them out and ScratchDir store them, then compares the decoded image with colours
 * worked out beforehand. The refusal tests start from one valid 3 x 2 file and damage it, so the
 * byte offsets they use are positions in the BMP headers. Images are declared afresh for each
 * read, which lets a null pixel pointer prove that a refused file left nothing behind.
 */
#include "velkar/download/bmp.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_fixture.h"

namespace {

struct Layout {
    uint16_t bitDepth;
    int32_t width;
    int32_t height;
};

void PrintTo(const Layout& l, std::ostream* out) {
    *out << l.bitDepth << " bits, " << l.width << " x " << l.height;
}

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

// Widths are chosen so that rows need filler bytes and, for 1 and 4 bits, spare bits.
INSTANTIATE_TEST_SUITE_P(DepthsWidthsAndRowOrders, BmpLayouts,
                         ::testing::Values(Layout{24, 3, 2}, Layout{24, 5, -3}, Layout{8, 7, 3},
                                           Layout{8, 1, -2}, Layout{4, 5, 4}, Layout{4, 9, -3},
                                           Layout{1, 13, 3}, Layout{1, 33, -2}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             const Layout& l = info.param;
                             return "Bits" + std::to_string(l.bitDepth) + "Width" +
                                    std::to_string(l.width) +
                                    (l.height < 0 ? "TopDown" : "BottomUp");
                         });

TEST_P(BmpLayouts, PixelsComeOutTopRowFirstInRgb) {
    const Layout l = GetParam();
    BmpFixture fixture;
    fixture.bitDepth = l.bitDepth, fixture.width = l.width, fixture.height = l.height;
    // The sign of the height gives the row order, so the row count is its absolute value: -3 means
    // three rows stored top row first.
    const uint32_t rows = uint32_t(l.height < 0 ? -l.height : l.height);
    const uint32_t entries = l.bitDepth == 24 ? 0 : 1u << l.bitDepth;
    // The formula gives a different colour for each index, such as 0x102030 for entry 0 and
    // 0x304060 for entry 1, so a wrong palette lookup shows up as a wrong colour.
    for (uint32_t i = 0; i < entries; ++i)
        fixture.palette.push_back((0x102030u * (i + 1) ^ (i << 20)) & 0xFFFFFF);
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < l.width; ++x) {
            // For palette depths v is reduced to a valid index; for 24 bits it is spread over the
            // three channels. The largest v here is 4 * 31 + 2 * 7 = 138, and 138 * 0x010203 still
            // fits in 24 bits, which the comparison with three bytes needs.
            const uint32_t v = uint32_t(x) * 31 + y * 7;
            fixture.pixels.push_back(entries ? v % entries : (v * 0x010203u) ^ 0x805A11u);
            expected.push_back(entries ? fixture.palette[fixture.pixels.back()]
                                       : fixture.pixels.back());
        }
    }
    ScratchDir dir;
    RgbImage image;
    ASSERT_TRUE(ReadBmpFile(dir.Write("p.bmp", MakeBmp(fixture)), image));
    // These two are fatal checks because the loop below reads pixels by the expected size and
    // would run outside a smaller image.
    ASSERT_EQ(image.width, l.width);
    // The image reports a positive height for both row orders: a stored -3 comes back as 3.
    ASSERT_EQ(image.height, int32_t(rows));
    EXPECT_EQ(image.bitDepth, l.bitDepth);
    for (uint32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < l.width; ++x) {
            const uint8_t* p = image.Pixel(x, int32_t(y));
            const uint32_t rgb = expected[y * l.width + x];
            // Joins the bytes as red, green, blue, so an image left in the file's blue-first order
            // would fail.
            ASSERT_EQ((uint32_t(p[0]) << 16 | p[1] << 8 | p[2]), rgb) << x << "," << y;
        }
    }
}

TEST(Bmp, LargerInfoHeadersAreSkippedToThePalette) {
    // The palette starts at 14 + infoSize, that is at byte 54, 122 or 138. A reader that assumed
    // 54 would find the zero bytes of the longer headers and return black instead of 0x12.
    for (uint32_t infoSize : {40u, 108u, 124u}) {
        BmpFixture fixture;
        fixture.bitDepth = 1, fixture.width = 2, fixture.infoSize = infoSize;
        fixture.palette = {0xFFFFFF, 0x123456};
        fixture.pixels = {1, 0};
        ScratchDir dir;
        RgbImage image;
        ASSERT_TRUE(ReadBmpFile(dir.Write("i.bmp", MakeBmp(fixture)), image)) << infoSize;
        EXPECT_EQ(image.Pixel(0, 0)[0], 0x12);
        EXPECT_EQ(image.Pixel(1, 0)[2], 0xFF);
    }
}

TEST(Bmp, RefusedFiles) {
    ScratchDir dir;
    auto bytes = [](BmpFixture s) { return MakeBmp(s); };
    // The helpers take the file by value, so each case changes its own copy and the good file
    // stays intact.
    auto with = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    auto with32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    auto cut = [](std::vector<uint8_t> b, size_t keep) {
        b.resize(keep);
        return b;
    };
    // Rows of 9 bytes are padded to 12, so this file is 54 + 2 * 12 = 78 bytes long.
    const auto good = bytes(Uniform24(3, 2, 0x808080));
    // Two palette entries take 8 bytes and the single row 4, which makes 66 bytes in all, too few
    // for the 1024 bytes of a full 8-bit palette. Pixel value 1 itself lies within the two
    // entries.
    BmpFixture shortPalette;
    shortPalette.bitDepth = 8, shortPalette.paletteEntries = 2, shortPalette.pixels = {1};
    BmpFixture coreHeader = Uniform24(3, 2, 0);
    coreHeader.infoSize = 12;
    BmpFixture zeroHeight = Uniform24(3, 0, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Offsets in the file: 18 width, 22 height, 28 bit depth, 30 compression. One byte is enough
    // for width 0 because the other three are already zero, while a negative width needs all four.
    // INT32_MIN has its own case because its absolute value does not fit in int32_t.
    const Case cases[] = {
        {"signature", with(good, 1, 'A')},
        {"short file header", cut(good, 10)},
        {"short info header", cut(good, 30)},
        {"width 0", with(good, 18, 0)},
        {"width negative", with32(good, 18, uint32_t(-3))},
        {"height 0", bytes(zeroHeight)},
        {"height INT32_MIN", with32(good, 22, 0x80000000u)},
        {"compression RLE8", with(good, 30, 1)},
        {"16 bits", with(good, 28, 16)},
        {"32 bits", with(good, 28, 32)},
        {"declared 2 colours, 256 read", bytes(shortPalette)},
        {"12-byte core header", bytes(coreHeader)},
        {"missing last row byte", cut(good, good.size() - 1)},
    };
    for (const Case& c : cases) {
        RgbImage image;
        EXPECT_FALSE(ReadBmpFile(dir.Write("bad.bmp", c.file), image)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }
    // Reading the unchanged file last shows that the refusals come from the damage and not from
    // the base file.
    RgbImage image;
    EXPECT_FALSE(ReadBmpFile(dir.Path("none.bmp"), image));
    EXPECT_TRUE(ReadBmpFile(dir.Write("good.bmp", good), image));
}

// A header announcing a picture far larger than the file fails without allocating it.
TEST(Bmp, HugeDeclaredSizeFailsAsShortFile) {
    auto file = MakeBmp(Uniform24(3, 2, 0));
    // A row of 2^31 - 1 pixels takes about 6.4 billion bytes, more than 32 bits can count, so a
    // size computed in 32 bits would wrap.
    for (int i = 0; i < 4; ++i) file[18 + i] = file[22 + i] = i == 3 ? 0x7F : 0xFF;  // 2^31 - 1
    ScratchDir dir;
    RgbImage image;
    EXPECT_FALSE(ReadBmpFile(dir.Write("huge.bmp", file), image));
}

TEST(Bmp, GrayLevelTruncatesInDoublePrecision) {
    struct Case {
        uint8_t r, g, b, gray;
    };
    // The pure channels give 76, 149 and 29, which add up to 254, yet white gives 255: the
    // fractions are summed before truncation, not cut off per channel. The sum for (1, 1, 1) falls
    // just short of 1 and becomes 0, so a gray input does not always come back unchanged.
    const Case cases[] = {
        {255, 255, 255, 255}, {3, 3, 3, 3},    {1, 1, 1, 0},     {0, 0, 0, 0},
        {120, 0, 80, 45},     {255, 0, 0, 76}, {0, 255, 0, 149}, {0, 0, 255, 29},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrayLevel(c.r, c.g, c.b), c.gray)
            << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

}  // namespace
