/*
 * Checks how gray images become one-bit images, where a set bit is a black dot and the leftmost
 * pixel is the highest bit of its byte. The converters share one calling pattern, a size query
 * with a null output followed by the real run, and the Convert helper performs both and checks the
 * sizes. The tests cover the dither matrix itself, the threshold choice, the unused bits at row
 * ends and images with no pixels.
 */
#include "zolvern/image/binarize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "image_reference.h"
#include "zolvern/image/error_diffusion.h"

namespace {

using Converter = void (*)(const unsigned char*, int, int, int, unsigned char*, size_t*, int*);

// Runs a converter with the size query, then into a buffer of the reported size.
std::vector<unsigned char> Convert(Converter convert, const std::vector<unsigned char>& gray,
                                   int width, int height, int stride) {
    size_t size = 0;
    int bpr = 0;
    convert(gray.data(), width, height, stride, nullptr, &size, &bpr);
    EXPECT_EQ(bpr, (width + 7) / 8);
    EXPECT_EQ(size, static_cast<size_t>(bpr) * height);
    // Filled with 0xEE rather than zero, so that a byte or padding bit the converter fails to
    // write shows up in the comparison.
    std::vector<unsigned char> mono(size, 0xEE);
    // With size 0 the second call is skipped, as there is no buffer to fill.
    if (size) convert(gray.data(), width, height, stride, mono.data(), nullptr, nullptr);
    return mono;
}

bool Dot(const std::vector<unsigned char>& mono, int bpr, int x, int y) {
    // For x = 10 this reads byte 1 of the row with mask 0x80 >> 2 = 0x20.
    return mono[static_cast<size_t>(y) * bpr + x / 8] & (0x80 >> (x % 8));
}

TEST(DitherMatrix, RowsFromTheTable) {
    EXPECT_EQ(Floyd16x16[0][0], 0);
    EXPECT_EQ(Floyd16x16[0][1], 128);
    EXPECT_EQ(Floyd16x16[0][2], 32);
    EXPECT_EQ(Floyd16x16[0][3], 160);
    EXPECT_EQ(Floyd16x16[15][0], 254);
    EXPECT_EQ(Floyd16x16[7][8], 254);
    EXPECT_EQ(Floyd16x16[15][15], 85);
    // Every value 0..254 appears once, except 254 (twice) and 255 (never).
    std::vector<int> seen(256, 0);
    for (const auto& row : Floyd16x16)
        for (unsigned char v : row) ++seen[v];
    for (int v = 0; v < 254; ++v) EXPECT_EQ(seen[v], 1) << v;
    EXPECT_EQ(seen[254], 2);
    EXPECT_EQ(seen[255], 0);
}

TEST(Binarize, UnusedLowBitsStayZeroForEveryMethod) {
    const int width = 10, height = 3;
    const std::vector<unsigned char> black(static_cast<size_t>(width) * height, 0);
    for (Converter c :
         {ConvertGrayImageToMonoFormatUseThresholding, ConvertGrayImageToMonoFormatUseDithering,
          static_cast<Converter>(
              [](const unsigned char*g, int w, int h, int s, unsigned char*d, size_t*n, int*b) {
                  // The lambda drops the result of the streaming converter, which returns a
                  // success flag and so does not match the Converter type.
                  ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(g, w, h, s, d, n, b);
              })}) {
        const std::vector<unsigned char> mono = Convert(c, black, width, height, width);
        // Ten dots fill one byte and the top two bits of the next, hence 0xFF, 0xC0; the six low
        // bits must be cleared.
        EXPECT_EQ(mono, (std::vector<unsigned char>{0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0}));
    }
}

TEST(Thresholding, CutsAtMeanOrAt128WhenUniform) {
    std::vector<unsigned char> halves(16 * 2);
    for (int i = 0; i < 32; ++i) halves[i] = (i % 16) < 8 ? 0 : 255;  // mean 127.5
    EXPECT_EQ(Convert(ConvertGrayImageToMonoFormatUseThresholding, halves, 16, 2, 16),
              (std::vector<unsigned char>{0xFF, 0x00, 0xFF, 0x00}));
    // In a uniform image no pixel lies below the mean, so the mean would leave even dark gray
    // white. The fixed cut at 128 prints 127 and leaves 128 white.
    struct Case {
        unsigned char value;
        unsigned char expected;
    } cases[] = {{100, 0xFF}, {127, 0xFF}, {128, 0x00}, {200, 0x00}};
    for (const Case& c : cases)
        EXPECT_EQ(Convert(ConvertGrayImageToMonoFormatUseThresholding,
                          std::vector<unsigned char>(8, c.value), 8, 1, 8)[0],
                  c.expected);
    // Padding bytes beyond the width take part in the uniformity test: 100 with padding 0 is
    // not uniform, so the mean (100) is the threshold and nothing is below it.
    std::vector<unsigned char> padded = {100, 100, 100, 100, 100, 100, 100, 100, 0, 0};
    EXPECT_EQ(Convert(ConvertGrayImageToMonoFormatUseThresholding, padded, 8, 1, 10)[0], 0x00);
}

TEST(Dithering, FollowsTheMatrix) {
    const int n = 32;
    // Level 0 prints everywhere and 255 nowhere, as the matrix ends at 254. Level 1 misses only
    // the cell holding 0, and 254 prints just two dots in each 16x16 tile.
    for (unsigned char level : {0, 1, 128, 254, 255}) {
        const std::vector<unsigned char> gray(n * n, level);
        const std::vector<unsigned char> mono =
            Convert(ConvertGrayImageToMonoFormatUseDithering, gray, n, n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                ASSERT_EQ(Dot(mono, 4, x, y), level <= Floyd16x16[y % 16][x % 16])
                    << int(level) << " " << x << "," << y;
    }
}

TEST(Binarize, EmptyImagesReportZeroSize) {
    // The starting value 99 shows that the query really writes its results, even for a null
    // source.
    size_t size = 99;
    int bpr = 99;
    ConvertGrayImageToMonoFormatUseDithering(nullptr, 0, 5, 0, nullptr, &size, &bpr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(bpr, 0);
    ConvertGrayImageToMonoFormatUseThresholding(nullptr, 5, 0, 5, nullptr, &size, &bpr);
    EXPECT_EQ(size, 0u);
    // The row length depends on the width alone, so 5 pixels still report 1 byte although there
    // are no rows.
    EXPECT_EQ(bpr, 1);
}

}  // namespace
