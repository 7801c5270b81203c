#include "zolvern/image/pack_row.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image_reference.h"
#include "zolvern/image/binarize.h"

namespace {

using Packer = void (*)(const unsigned char*, int, const unsigned char*, unsigned char*);

// Packs `width` pixels read from `offset` bytes into a buffer (so that the fast loads start
// misaligned) into an output framed by guard bytes, and returns the whole output.
std::vector<unsigned char> Pack(Packer pack, const std::vector<unsigned char>& pixels, int offset,
                                int width, const unsigned char* limits) {
    std::vector<unsigned char> out(static_cast<size_t>((width + 7) / 8) + 2, 0xA5);
    pack(pixels.data() + offset, width, limits, out.data() + 1);
    return out;
}

// Every width 1..40 from every start offset 0..15, on random rows and on rows that sit at
// the limits or one either side (the cases an off-by-one compare gets wrong).
TEST(PackRow, FastFormsMatchOnePixelAtATime) {
    std::mt19937 rng(7);
    unsigned char limits[16];
    for (int round = 0; round < 6; ++round) {
        for (unsigned char& l : limits) l = static_cast<unsigned char>(rng());
        if (round == 0) limits[3] = 0, limits[9] = 255;
        std::vector<unsigned char> pixels(64);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int near = limits[i % 16] + static_cast<int>(rng() % 3) - 1;
            pixels[i] = round % 2 ? static_cast<unsigned char>(rng())
                                  : static_cast<unsigned char>(near < 0     ? 0
                                                               : near > 255 ? 255
                                                                            : near);
        }
        for (int offset = 0; offset < 16; ++offset) {
            for (int width = 1; width <= 40; ++width) {
                const auto plain = Pack(PackRowAtMostPlain, pixels, offset, width, limits);
                EXPECT_EQ(plain.front(), 0xA5);
                EXPECT_EQ(plain.back(), 0xA5);
                EXPECT_EQ(Pack(PackRowAtMost, pixels, offset, width, limits), plain)
                    << "width " << width << " offset " << offset;
                EXPECT_EQ(Pack(PackRowAtMostPortable, pixels, offset, width, limits), plain)
                    << "width " << width << " offset " << offset;
            }
        }
    }
}

// Thresholding turns its (fractional) mean into a whole-number limit: compare with the
// direct "pixel < mean" rule on random images of odd widths.
TEST(PackRow, ThresholdingMatchesTheDirectRule) {
    std::mt19937 rng(11);
    for (int width : {1, 7, 17, 33, 577}) {
        const int height = 5;
        std::vector<unsigned char> gray(static_cast<size_t>(width) * height);
        for (unsigned char& v : gray) v = static_cast<unsigned char>(64 + rng() % 128);
        double sum = 0;
        for (unsigned char v : gray) sum += v;
        const double mean = sum / width / height;
        const int bpr = (width + 7) / 8;
        std::vector<unsigned char> expected(static_cast<size_t>(bpr) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (gray[static_cast<size_t>(y) * width + x] < mean)
                    expected[static_cast<size_t>(y) * bpr + x / 8] |=
                        static_cast<unsigned char>(0x80 >> (x % 8));
        std::vector<unsigned char> mono(expected.size(), 0xEE);
        ConvertGrayImageToMonoFormatUseThresholding(gray.data(), width, height, width, mono.data(),
                                                    nullptr, nullptr);
        EXPECT_EQ(mono, expected) << width;
    }
}

}  // namespace
