/*
 * Follows a logo from bitmap file to printer command: an RgbImage becomes one byte per dot, by
 * ordered dither or by a threshold at the mean, and the dots are packed into a block of column
 * bytes. BuildLogoDownloadCommand joins the blocks of a list behind a three-byte head, and
 * BuildLogoPrintSequence makes the commands that print them. The helpers write a fixture, read it
 * back and flatten or pack the result, so expected values can be given as plain byte lists.
 */
#include "velkar/download/nvlogo.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "velkar/download/download_texts.h"
#include "velkar/shell/lang_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each call overwrites x.bmp, so several images can be read in turn from one scratch directory.
// The check is EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
// value.
RgbImage Read(const ScratchDir& dir, const BmpFixture& fixture) {
    RgbImage image;
    EXPECT_TRUE(ReadBmpFile(dir.Write("x.bmp", MakeBmp(fixture)), image));
    return image;
}

Bytes Dots(const DotImage& d) {
    return Bytes(d.dots.get(), d.dots.get() + size_t(d.width) * size_t(d.height));
}

// The block is prefilled with 0xEE so that a byte the packer leaves unwritten, padding included,
// cannot pass for a zero.
Bytes Pack(const DotImage& d) {
    Bytes block(NvImageBlockLength(d.width, d.height), 0xEE);
    EXPECT_EQ(PackNvImageBlock(d, block.data()), block.size());
    return block;
}

// Palette entry 0 is white and entry 1 black, so a 1 in the pixel list stands for a black dot.
BmpFixture OneBit(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    BmpFixture s;
    s.bitDepth = 1, s.width = width, s.height = height;
    s.palette = {0xFFFFFF, 0x000000};
    s.pixels = std::move(pixels);
    return s;
}

TEST(DitherTable, BayerRowsWithRow15Column0At254) {
    const auto& t = DitherTable16;
    const Bytes row0 = {0, 128, 32, 160, 8, 136, 40, 168, 2, 130, 34, 162, 10, 138, 42, 170};
    const Bytes row1 = {192, 64, 224, 96, 200, 72, 232, 104, 194, 66, 226, 98, 202, 74, 234, 106};
    EXPECT_EQ(Bytes(t[0].begin(), t[0].end()), row0);
    EXPECT_EQ(Bytes(t[1].begin(), t[1].end()), row1);
    EXPECT_EQ(Bytes(t[15].begin(), t[15].begin() + 4), (Bytes{254, 127, 223, 95}));
    int count254 = 0;
    // A dot prints when its gray is at or below the threshold, as black does against threshold 0.
    // A 255 in the table would therefore print on white paper areas, so the value must not occur
    // and 254 appears twice, once at row 15, column 0.
    for (const auto& row : t) {
        EXPECT_EQ(std::count(row.begin(), row.end(), 255), 0);
        count254 += int(std::count(row.begin(), row.end(), 254));
    }
    EXPECT_EQ(count254, 2);
}

// The table row is chosen by the column: at (1, 0) the threshold is 192, at (0, 1) 128.
TEST(Dither, OrderedDitherIndexesTableByColumnThenRow) {
    ScratchDir dir;
    const RgbImage wide = Read(dir, Uniform24(2, 1, 0x969696));  // gray 149 or 150
    // The gray lies between 128 and 192. Column 0 has threshold 0 and stays white, column 1 has
    // 192 and prints; in the tall image the second dot has 128 and stays white. Swapped indices
    // would exchange the two results.
    EXPECT_EQ(Dots(OrderedDither16(wide)), (Bytes{0, 1}));
    const RgbImage tall = Read(dir, Uniform24(1, 2, 0x969696));
    EXPECT_EQ(Dots(OrderedDither16(tall)), (Bytes{0, 0}));
    // 17 dots each way go one past the 16 x 16 table, so the index has to wrap in both directions.
    const RgbImage white = Read(dir, Uniform24(17, 17, 0xFFFFFF));
    const RgbImage black = Read(dir, Uniform24(17, 17, 0x000000));
    EXPECT_EQ(Dots(OrderedDither16(white)), Bytes(17 * 17, 0));
    EXPECT_EQ(Dots(OrderedDither16(black)), Bytes(17 * 17, 1));
}

TEST(Dither, ThresholdAtMeanPrintsPixelsAtOrBelowTheMean) {
    ScratchDir dir;
    // A single colour, white included, is all at the mean and prints everywhere.
    BmpFixture white = OneBit(5, 3, std::vector<uint32_t>(15, 0));
    EXPECT_EQ(Dots(ThresholdAtMean(Read(dir, white))), Bytes(15, 1));
    // Half black, half white: only the black half prints.
    EXPECT_EQ(Dots(ThresholdAtMean(Read(dir, OneBit(4, 1, {1, 1, 0, 0})))), (Bytes{1, 1, 0, 0}));
    // Grays 0, 10, 11: the mean 7 is rounded down from 7.0; 10 and 11 stay white.
    BmpFixture gray;
    gray.bitDepth = 8, gray.width = 3, gray.height = 1;
    gray.palette = {0x000000, 0x0B0B0B, 0x0C0C0C};  // grays 0, 10 or 11, 11 or 12
    gray.pixels = {0, 1, 2};
    // Whichever way the grays round, their sum is 21 to 23, and a third of that is cut to 7.
    EXPECT_EQ(Dots(ThresholdAtMean(Read(dir, gray))), (Bytes{1, 0, 0}));
}

TEST(NvBlock, ColumnsOfYBytesTopDotInHighBit) {
    ScratchDir dir;
    std::vector<uint32_t> black(100, 1);
    // 10 dots round up to 2 bytes each way, so the block holds 4 size bytes and 16 columns of 2
    // bytes: 36.
    const Bytes block = Pack(ThresholdAtMean(Read(dir, OneBit(10, 10, black))));
    ASSERT_EQ(block.size(), 36u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{0x02, 0x00, 0x02, 0x00}));
    // Column c occupies bytes 4 + 2c and 5 + 2c. Rows 0 to 7 fill the first byte; rows 8 and 9 are
    // the two high bits of the second, 0xC0.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(block[4 + 2 * c], 0xFF) << c;
        EXPECT_EQ(block[5 + 2 * c], 0xC0) << c;
    }
    // Columns 10 to 15 only fill up the last group of eight and must be blank: 6 columns of 2
    // bytes.
    EXPECT_EQ(Bytes(block.end() - 12, block.end()), Bytes(12, 0));

    // One dot at column 1, row 9; the rest white (the 1-bit mean prints only the dot).
    std::vector<uint32_t> one(3 * 10, 0);
    one[9 * 3 + 1] = 1;
    const Bytes single = Pack(ThresholdAtMean(Read(dir, OneBit(3, 10, one))));
    ASSERT_EQ(single.size(), 4u + 1 * 2 * 8);
    Bytes expected(single.size(), 0);
    // Width 3 gives X = 1 and height 10 gives Y = 2. Column 1 starts at byte 6, and row 9 is the
    // second bit from the top of its second byte, so byte 7 holds 0x40.
    expected[0] = 1, expected[2] = 2, expected[4 + 1 * 2 + 1] = 0x40;
    EXPECT_EQ(single, expected);
}

TEST(NvBlock, LengthsAndSizeFields) {
    // 384 / 8 = 48 and 100 / 8 rounds up to 13, so 4 + 48 * 13 * 8 = 4996.
    EXPECT_EQ(NvImageBlockLength(384, 100), 4996u);
    EXPECT_EQ(NvImageBlockLength(10, 10), 36u);
    // 524280 is 65535 * 8, the largest size whose count of eights fits a 16-bit field; one dot
    // more needs 65536.
    EXPECT_TRUE(NvImageBlockFits(524280, 524280));
    EXPECT_FALSE(NvImageBlockFits(524281, 8));
    EXPECT_FALSE(NvImageBlockFits(8, 524281));
}

TEST(NvBlock, TopDownAndBottomUpFilesGiveTheSameBlock) {
    ScratchDir dir;
    std::vector<uint32_t> pixels;
    // 37 is odd, so the 99 grays are all different and a swapped or mirrored row changes the
    // picture.
    for (int i = 0; i < 11 * 9; ++i) pixels.push_back(uint32_t(i * 37 % 256) * 0x010101u);
    BmpFixture up = Uniform24(11, 9, 0), down = Uniform24(11, -9, 0);
    up.pixels = down.pixels = pixels;
    EXPECT_EQ(Pack(OrderedDither16(Read(dir, up))), Pack(OrderedDither16(Read(dir, down))));
}

TEST(LogoCommand, OneLogoOf384By100) {
    ScratchDir dir;
    const auto path = dir.Write("a.bmp", MakeBmp(Uniform24(384, 100, 0x000000)));
    const LogoCommand command = BuildLogoDownloadCommand({path});
    ASSERT_EQ(command.status, LogoStatus::Ok);
    // Three head bytes and the block of 4996. The bytes after the logo count are X = 48 (0x30) and
    // Y = 13 (0x0D), low byte first.
    ASSERT_EQ(command.length, 4999u);
    EXPECT_EQ(Bytes(command.bytes.get(), command.bytes.get() + 7),
              (Bytes{0x1C, 0x71, 0x01, 0x30, 0x00, 0x0D, 0x00}));
}

TEST(LogoCommand, BlocksFollowListOrder) {
    ScratchDir dir;
    const auto a = dir.Write("a.bmp", MakeBmp(Uniform24(8, 8, 0x000000)));
    const auto b = dir.Write("b.bmp", MakeBmp(OneBit(16, 3, std::vector<uint32_t>(48, 1))));
    const Bytes blockA = {1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes blockB = {2, 0, 1, 0};
    // Three black rows set the three high bits of each of the 16 column bytes, which is 0xE0.
    blockB.insert(blockB.end(), 16, 0xE0);
    for (const auto& [list, first, second] : {std::tuple{std::vector{a, b}, blockA, blockB},
                                              std::tuple{std::vector{b, a}, blockB, blockA}}) {
        const LogoCommand command = BuildLogoDownloadCommand(list);
        ASSERT_EQ(command.status, LogoStatus::Ok);
        Bytes expected = {0x1C, 0x71, 0x02};
        expected.insert(expected.end(), first.begin(), first.end());
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(Bytes(command.bytes.get(), command.bytes.get() + command.length), expected);
    }
}

TEST(LogoCommand, RefusalsNameTheFailedItem) {
    // The texts compared below are English, so the global language is set first.
    CurrentLanguage = LANG_ENGLISH;
    ScratchDir dir;
    const auto good = dir.Write("good.bmp", MakeBmp(Uniform24(8, 8, 0)));
    const auto text = dir.Write("note.bmp", Bytes{'h', 'e', 'l', 'l', 'o'});
    // Two 2048 x 2048 blocks of 524,292 bytes: the second does not fit in 1 MiB.
    const auto big =
        dir.Write("big.bmp", MakeBmp(OneBit(2048, 2048, std::vector<uint32_t>(2048 * 2048, 1))));
    // 65,537 block columns do not fit the 16-bit X field.
    const auto wide =
        dir.Write("wide.bmp", MakeBmp(OneBit(524289, 1, std::vector<uint32_t>(524289, 1))));
    struct Case {
        std::vector<std::filesystem::path> list;
        LogoStatus status;
        size_t item;
        std::u16string text;
    };
    // The failed item is a zero-based index into the list, and stays 0 when the list as a whole is
    // refused. A failure at item 1 also gives no bytes, although item 0 was good.
    const Case cases[] = {
        {{}, LogoStatus::EmptyList, 0, u"Please Add A LOGO"},
        {{good, text, good}, LogoStatus::ReadFailed, 1, u"Read Bitmap Failed: C:\\logo.bmp"},
        {std::vector(256, good), LogoStatus::TooManyLogos, 0, u"Too Many LOGOs (at most 255)"},
        {{big, big}, LogoStatus::TooLarge, 1, u"LOGO Too Large: C:\\logo.bmp"},
        {{wide}, LogoStatus::TooLarge, 0, u"LOGO Too Large: C:\\logo.bmp"},
    };
    for (const Case& c : cases) {
        const LogoCommand command = BuildLogoDownloadCommand(c.list);
        EXPECT_EQ(command.status, c.status);
        EXPECT_EQ(command.failedItem, c.item);
        EXPECT_EQ(command.bytes, nullptr);
        EXPECT_EQ(LogoStatusText(c.status, u"C:\\logo.bmp"), c.text);
    }
    // These two pin the accepted side of the limits: 255 logos pass where 256 do not, and the big
    // logo passes alone, so above it was refused for the total.
    EXPECT_EQ(BuildLogoDownloadCommand(std::vector(255, good)).status, LogoStatus::Ok);
    EXPECT_EQ(BuildLogoDownloadCommand({big}).status, LogoStatus::Ok);
}

TEST(LogoPrint, SequenceOf255PrintCommands) {
    const Bytes sequence = BuildLogoPrintSequence();
    ASSERT_EQ(sequence.size(), 1020u);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int n = 1; n <= 255; ++n) {
        const Bytes expected = {0x1C, 0x70, uint8_t(n), 0x00};
        ASSERT_EQ(Bytes(sequence.begin() + (n - 1) * 4, sequence.begin() + n * 4), expected) << n;
    }
}

}  // namespace
