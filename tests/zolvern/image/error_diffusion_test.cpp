/*
 * Checks error diffusion from gray to one-bit images by comparing independent implementations bit
 * by bit. A plain transcription of the rule confirms the whole-array version, which then serves as
 * the reference for the streaming converter, the allocating variant and both row kernels. Rows
 * alternate in direction, and each pixel passes its rounding error to neighbors in its own row and
 * the two below. The random tests use fixed seeds, so a failure repeats. Another test checks the
 * fast division by 44 on which exact agreement depends.
 */
#include "zolvern/image/error_diffusion.h"

#include "image_reference.h"
#include "zolvern/image/binarize.h"
#include "zolvern/image/divide44.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Direct transcription of the diffusion rule, kept free of any cleverness.
void DiffuseDirect(int w, int h, std::vector<double>& a) {
    auto add = [&](int x, int y, double v) {
        // Shares that fall outside the image are dropped and not given to other pixels.
        if (x >= 0 && x < w && y >= 0 && y < h) a[y * w + x] += v;
    };
    for (int y = 0; y < h; ++y) {
        // Even rows run left to right and odd rows right to left; the loop start and its two-sided
        // end test serve both directions.
        const int d = y % 2 == 0 ? 1 : -1;
        for (int x = d == 1 ? 0 : w - 1; x >= 0 && x < w; x += d) {
            double& v = a[y * w + x];
            double err;
            if (v < 128) {
                // The error is taken before the pixel is overwritten. A value of 120 becomes 0 and
                // passes on 120, while 136 becomes 255 and passes on -119.
                err = v;
                v = 0;
            } else {
                err = v - 255;
                v = 255;
            }
            // The weights add up to 10 + 22 + 12 = 44, the divisor below. The first row has
            // entries only ahead of the current pixel, as those behind it are already decided.
            const int weights[3][5] = {{0, 0, 0, 6, 4}, {3, 5, 6, 5, 3}, {1, 3, 4, 3, 1}};
            for (int dy = 0; dy < 3; ++dy)
                for (int k = -2; k <= 2; ++k) {
                    const int weight = weights[dy][k + 2];
                    if (weight == 0) continue;
                    // Only the current row is mirrored with the direction, since the lower rows
                    // are symmetric. Multiplying before dividing is part of the rule: another
                    // order could round differently and break the bit-for-bit comparison.
                    add(dy == 0 ? x + k * d : x + k, y + dy, err * weight / 44);
                }
        }
    }
}

std::vector<unsigned char> Pack(int w, int h, const std::vector<double>& a) {
    const int bpr = (w + 7) / 8;
    std::vector<unsigned char> mono(static_cast<size_t>(bpr) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a[y * w + x] <= 127.0) mono[y * bpr + x / 8] |= 0x80 >> (x % 8);
    return mono;
}

std::vector<unsigned char> Streaming(const std::vector<unsigned char>& gray, int w, int h,
                                     int stride) {
    size_t size = 0;
    ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray.data(), w, h, stride, nullptr,
                                                           &size, nullptr);
    std::vector<unsigned char> mono(size, 0xEE);
    // The buffer size comes from the query above, and the real run must also report success.
    EXPECT_TRUE(ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(
        gray.data(), w, h, stride, mono.data(), nullptr, nullptr));
    return mono;
}

std::vector<unsigned char> WholeArray(const std::vector<unsigned char>& gray, int w, int h,
                                      int stride) {
    std::vector<double> a(static_cast<size_t>(w) * h);
    // Drops the padding at the row ends, because the whole-array version takes no stride and
    // expects rows packed at the width.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[y * w + x] = gray[y * stride + x];
    Tamblor_ImgUtils_dither_image_5x5(w, h, a.data(), a.data());
    return Pack(w, h, a);
}

TEST(ErrorDiffusion, HandWorkedSerpentine) {
    // Row 0: 120 prints, its share lifts the next pixel to 136.4 (no dot). Row 1 runs right to
    // left: (1,1) = 117.5 prints, lifting (0,1) to 138.9. Left to right would give 0x80.
    const std::vector<unsigned char> gray = {120, 120, 120, 120};
    // Each row is one byte: 0x80 is a dot on the left pixel, 0x40 one on the right.
    EXPECT_EQ(Streaming(gray, 2, 2, 2), (std::vector<unsigned char>{0x80, 0x40}));
    EXPECT_EQ(WholeArray(gray, 2, 2, 2), (std::vector<unsigned char>{0x80, 0x40}));
}

TEST(ErrorDiffusion, UniformImages) {
    // Pure black and pure white leave an error of 0, so nothing spreads and the rows are all
    // alike. Nine pixels need a second byte with just its top bit used.
    EXPECT_EQ(Streaming(std::vector<unsigned char>(9 * 3, 0), 9, 3, 9),
              (std::vector<unsigned char>{0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80}));
    EXPECT_EQ(Streaming(std::vector<unsigned char>(9 * 3, 255), 9, 3, 9),
              std::vector<unsigned char>(6, 0));
}

TEST(ErrorDiffusion, ReferenceMatchesDirectTranscription) {
    std::mt19937 rng(7);
    // Widths and heights below the reach of the weights make shares fall off several sides at
    // once.
    for (int w : {1, 2, 3, 5, 13}) {
        for (int h : {1, 2, 4, 9}) {
            std::vector<double> a(static_cast<size_t>(w) * h), b;
            for (double& v : a) v = static_cast<double>(rng() % 256);
            // Copied before the first run, which works in place and destroys the input.
            b = a;
            DiffuseDirect(w, h, a);
            Tamblor_ImgUtils_dither_image_5x5(w, h, b.data(), b.data());
            // Compares the bytes of the doubles, which is stricter than ==: it even tells 0.0 from
            // -0.0.
            ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(double)))
                << w << "x" << h;
        }
    }
}

// Random images of mid-gray noise, flat areas and hard edges, which exercise every branch.
std::vector<unsigned char> TestImage(std::mt19937& rng, int w, int h, int stride) {
    // The padding holds 0xAB, a gray that would disturb the result if a converter read beyond the
    // width.
    std::vector<unsigned char> gray(static_cast<size_t>(stride) * h, 0xAB);
    // Kind 0 is full-range noise, kind 1 noise from 96 to 159 around the cut at 128, and kind 2
    // black blocks of 7x5 pixels on a ramp from 0 to 255.
    const int kind = static_cast<int>(rng() % 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char v = static_cast<unsigned char>(rng() % 256);
            if (kind == 1) v = static_cast<unsigned char>(96 + rng() % 64);
            if (kind == 2)
                v = (x / 7 + y / 5) % 3 == 0
                        ? 0
                        : static_cast<unsigned char>((x * 255) / (w > 1 ? w - 1 : 1));
            gray[static_cast<size_t>(y) * stride + x] = v;
        }
    return gray;
}

TEST(ErrorDiffusion, StreamingIsBitIdenticalToWholeArray) {
    std::mt19937 rng(11);
    const int widths[] = {1, 2, 3, 4, 7, 8, 9, 31, 576, 833};
    for (int w : widths)
        for (int h : {1, 2, 3, 4, 37}) {
            // Adds 0 to 2 padding bytes a row, so that mixing up width and stride shows.
            const int stride = w + static_cast<int>(rng() % 3);
            const std::vector<unsigned char> gray = TestImage(rng, w, h, stride);
            const std::vector<unsigned char> expected = WholeArray(gray, w, h, stride);
            ASSERT_EQ(Streaming(gray, w, h, stride), expected) << w << "x" << h;
            size_t size = 0;
            int bpr = 0;
            unsigned char* v2 = Tamblor_ImgUtils_ConvertGrayImageToMonoFormatUseErrorDiffusionV2(
                gray.data(), w, h, stride, &size, &bpr);
            ASSERT_NE(v2, nullptr);
            ASSERT_EQ(std::vector<unsigned char>(v2, v2 + size), expected);
            // The variant returns its own allocated buffer, which the caller must free.
            std::free(v2);
        }
}

// A source that hands out each row from a scratch buffer it overwrites, checking the order.
class OneRowAtATime : public GrayRowSource {
public:
    // Keeps a reference to the image, which must outlive the source and have rows packed at w
    // bytes.
    OneRowAtATime(const std::vector<unsigned char>& gray, int w) : gray_(gray), w_(w), row_(w) {}
    const unsigned char* GrayRow(int y) override {
        // Fails on a skipped, repeated or out-of-order row, as next_ moves on by one at each call.
        EXPECT_EQ(y, next_++);
        std::memcpy(row_.data(), gray_.data() + static_cast<size_t>(y) * w_, w_);
        return row_.data();
    }
    int requested() const { return next_; }

private:
    const std::vector<unsigned char>& gray_;
    int w_;
    std::vector<unsigned char> row_;
    int next_ = 0;
};

// Both row kernels (with fused multiply-adds where this processor has them, and without) on
// pages of every kind of gray, including mid-gray noise where the dot decisions alternate and
// errors of every size arise.
TEST(ErrorDiffusion, BothRowKernelsMatchWholeArray) {
    std::mt19937 rng(21);
    for (int w : {1, 5, 64, 577})
        for (int h : {1, 3, 200}) {
            std::vector<unsigned char> gray = TestImage(rng, w, h, w);
            // On the tall pages the first 100 rows become noise from 96 to 159, and the other 100
            // keep the kind drawn by TestImage.
            if (h == 200)
                for (int i = 0; i < w * 100; ++i)
                    gray[static_cast<size_t>(i)] = static_cast<unsigned char>(96 + rng() % 64);
            const std::vector<unsigned char> expected = WholeArray(gray, w, h, w);
            for (const DiffusionKernel kernel :
                 {DiffusionKernel::kBest, DiffusionKernel::kWithoutFma}) {
                // Each kernel needs a fresh source, because the row counter starts at 0 and never
                // goes back.
                OneRowAtATime source(gray, w);
                std::vector<unsigned char> mono(MonoImageSize(w, h));
                ASSERT_TRUE(ErrorDiffuseRowsToMono(w, h, source, mono.data(), kernel));
                EXPECT_EQ(mono, expected) << w << "x" << h;
            }
        }
}

// The fused division is exact for every error above the tiny ones: errors of every binade and
// sign, and the small differences from 255 that white paper leaves (multiples of 2^-45).
TEST(ErrorDiffusion, FusedDivisionBy44IsExact) {
    EXPECT_EQ(kInv44High, 1.0 / 44);
    // The fused operation yields what 1/44 loses when rounded to a double, without a second
    // rounding. Divided by 44, it is the small correction to add to the high part.
    EXPECT_EQ(kInv44Low, std::fma(-kInv44High, 44.0, 1.0) / 44);
    EXPECT_EQ(kInv44Low5, 5 * kInv44Low);
    EXPECT_EQ(kInv44Low6, 6 * kInv44Low);
    // Zero does not count as tiny although it is below the limit, and the limit itself is not tiny
    // either.
    EXPECT_FALSE(IsTinyError(0.0));
    EXPECT_TRUE(IsTinyError(-1e-300));
    EXPECT_FALSE(IsTinyError(kTinyError));
    std::mt19937_64 rng(44);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    // With a mantissa from 1 to 2, the exponents give sizes from 2^-929 up to just under 2^10 =
    // 1024.
    std::uniform_int_distribution<int> binade(-929, 9);
    for (int i = 0; i < 1000000; ++i) {
        double e = i % 4 == 0 ? std::ldexp(static_cast<double>(rng() % 100000), -45)
                              : std::ldexp(mantissa(rng), binade(rng));
        if (rng() % 2) e = -e;
        EXPECT_EQ(IsTinyError(e), e != 0 && std::fabs(e) < kTinyError);
        // Skips the errors for which exactness is not claimed; this also skips zero, which the
        // multiples of 2^-45 can produce.
        if (std::fabs(e) < kTinyError) continue;
        ASSERT_EQ(DivideBy44(e, e * kInv44Low), e / 44) << std::hexfloat << e;
        // The high part works on the rounded product e * 5, while the correction takes e itself
        // with a constant already multiplied by 5. The result must equal the plain e * 5 / 44 in
        // every bit.
        ASSERT_EQ(DivideBy44(e * 5, e * kInv44Low5), e * 5 / 44) << std::hexfloat << e;
        ASSERT_EQ(DivideBy44(e * 6, e * kInv44Low6), e * 6 / 44) << std::hexfloat << e;
    }
}

TEST(ErrorDiffusion, RowSourceIsAskedOnceInOrder) {
    std::mt19937 rng(3);
    const int w = 40, h = 23;
    const std::vector<unsigned char> gray = TestImage(rng, w, h, w);
    OneRowAtATime source(gray, w);
    std::vector<unsigned char> mono(MonoImageSize(w, h));
    ASSERT_TRUE(ErrorDiffuseRowsToMono(w, h, source, mono.data()));
    // With the order check in the source, a count of 23 means that each row was asked for exactly
    // once.
    EXPECT_EQ(source.requested(), h);
    EXPECT_EQ(mono, WholeArray(gray, w, h, w));
}

}  // namespace
