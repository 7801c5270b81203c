/*
 * Checks the JBIG band coder and the page command built on it, both against external command-line
 * tools and against each other. The fixture gives a test its own scratch directory, through which
 * images and coded data pass as files to the stand-alone encoder and decoder. Tests that only
 * compare the library with itself do without the fixture and so need no tools. The coders are
 * called first without a buffer to learn the size, then again to write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <unistd.h>

#include "bytes.h"
#include "encode_reference.h"
#include "zolvern/encode/jbig.h"

namespace {

// A scratch directory for the external JBIG tools, removed afterwards.
class JbigTools : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template has to be a writable array
        // and not a string literal.
        char name[] = "/tmp/zolvern_jbigXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Path(const char* leaf) const { return dir_ + "/" + leaf; }

    static void Write(const std::string& path, const Bytes& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a tool is started on it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static Bytes Read(const std::string& path) {
        // A file that cannot be opened reads as empty, so a tool that wrote nothing shows up as a
        // mismatch.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Decodes a BIE with the stand-alone decoder; returns the packed rows (PBM data).
    Bytes Decode(const Bytes& bie, size_t image_bytes) {
        Write(Path("band.bie"), bie);
        const std::string cmd = "jbgtopbm85 '" + Path("band.bie") + "' '" + Path("band.pbm") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        const Bytes pbm = Read(Path("band.pbm"));
        // The length of the PBM header varies with the digits of the size, so the pixels are taken
        // from the end. Output too short for the image returns empty instead of stepping before
        // its start.
        if (pbm.size() < image_bytes) return {};
        return Bytes(pbm.end() - static_cast<long>(image_bytes), pbm.end());
    }

    // The stand-alone encoder with the options the filter uses (no TPBON, default stripes, mx 127).
    Bytes ReferenceEncode(int width, int rows, const Bytes& img) {
        std::string header = "P4\n" + std::to_string(width) + " " + std::to_string(rows) + "\n";
        Write(Path("in.pbm"), Concat({FromText(header), img}));
        const std::string cmd =
            "pbmtojbg85 -p 0 -m 127 '" + Path("in.pbm") + "' '" + Path("ref.bie") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Read(Path("ref.bie"));
    }

    std::string dir_;
};

// Mixes noise, solid and blank bytes so that the coder meets both hard and easy contexts. The
// fixed seed gives the same image on each run.
Bytes TestImage(int bytes_per_row, int rows, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes img(static_cast<size_t>(bytes_per_row) * rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytes_per_row; ++x)
            img[static_cast<size_t>(y) * bytes_per_row + x] =
                (x / 5 + y / 3) % 4 == 0 ? static_cast<unsigned char>(rng())
                                         : ((x + y) % 7 == 0 ? 0xFF : 0x00);
    return img;
}

TEST_F(JbigTools, BandMatchesStandAloneEncoder) {
    const Bytes img = TestImage(72, 24, 1);
    const Bytes bie = SizeQuery([&](unsigned char* out) {
        // The first call has no buffer and a capacity of 0: it must report false yet still set the
        // length, which SizeQuery uses to allocate for the second call.
        size_t length = 0;
        const bool stored =
            RasterDataCompressToJBIG85Data(576, 24, img.data(), out, out ? SIZE_MAX : 0, &length);
        EXPECT_EQ(stored, out != nullptr);
        return length;
    });
    EXPECT_EQ(bie, ReferenceEncode(576, 24, img));
    EXPECT_EQ(Decode(bie, img.size()), img);
}

// An image of one stripe (128 lines) is coded without the template statistics; its bytes must
// stay those of the encoder that gathers them, with a stripe more and without.
TEST_F(JbigTools, ImagesOfEveryHeightMatchStandAloneEncoder) {
    struct Shape {
        int width, rows;
    };
    for (const Shape shape :
         {Shape{576, 1}, Shape{576, 2}, Shape{576, 23}, Shape{5, 24}, Shape{131, 24},
          Shape{832, 24}, Shape{576, 127}, Shape{576, 128}, Shape{576, 129}, Shape{200, 300}}) {
        // Rounds up to whole bytes: a width of 131 takes 17 bytes, of which the last holds 3 image
        // bits and 5 padding bits.
        const int bpr = (shape.width + 7) / 8;
        Bytes img = TestImage(bpr, shape.rows, static_cast<unsigned>(shape.width + shape.rows));
        // The encoder codes only the bits of the width; the rest of the last byte stays 0.
        if (shape.width % 8)
            for (int y = 0; y < shape.rows; ++y)
                img[static_cast<size_t>(y) * bpr + bpr - 1] &= 0xFF << (8 - shape.width % 8);
        size_t length = 0;
        RasterDataCompressToJBIG85Data(shape.width, shape.rows, img.data(), nullptr, 0, &length);
        Bytes bie(length);
        // The buffer is exactly the measured length, so this also proves that the coder needs no
        // spare room.
        ASSERT_TRUE(RasterDataCompressToJBIG85Data(shape.width, shape.rows, img.data(), bie.data(),
                                                   bie.size(), &length));
        EXPECT_EQ(bie, ReferenceEncode(shape.width, shape.rows, img))
            << shape.width << " x " << shape.rows;
    }
}

TEST_F(JbigTools, PageIsCutIntoBandsOf24Rows) {
    const int width = 576, rows = 50, bpr = 72;
    const Bytes img = TestImage(bpr, rows, 2);
    // In the size query the capacity is 0, so nothing may count as written although the full size
    // is still returned.
    const Bytes cmd = SizeQuery([&](unsigned char* out) {
        size_t written = 0;
        const size_t needed =
            RasterDataToJBIG5Cmd(width, rows, img.data(), out, out ? 1u << 20 : 0, &written);
        EXPECT_EQ(written, out ? needed : 0u);
        return needed;
    });
    size_t at = 0;
    for (int band = 0, heights[] = {24, 24, 2}; band < 3; ++band) {
        ASSERT_LE(at + 8, cmd.size());
        EXPECT_EQ(Bytes(cmd.begin() + at, cmd.begin() + at + 3), (Bytes{0x1F, 0x28, 0x4A}));
        // The length is stored low byte first and counts what follows it: two fixed bytes, the row
        // count and the coded band. So n is the band's size plus 3, the band starts at 8, and the
        // whole command takes 5 + n bytes.
        const size_t n = cmd[at + 3] | cmd[at + 4] << 8;
        EXPECT_EQ(cmd[at + 5], 0x40);
        EXPECT_EQ(cmd[at + 6], 0x02);
        EXPECT_EQ(cmd[at + 7], heights[band]);
        const Bytes bie(cmd.begin() + at + 8, cmd.begin() + at + 5 + n);
        // The offset can use 24 for each band because only the last one is shorter.
        const auto first = img.begin() + band * 24 * bpr;
        const Bytes rows_of_band(first, first + heights[band] * bpr);
        EXPECT_EQ(Decode(bie, rows_of_band.size()), rows_of_band) << band;
        at += 5 + n;
    }
    // Nothing may follow the third band's command.
    EXPECT_EQ(at, cmd.size());
}

// The bands are coded side by side on two threads; the commands still come in page order,
// each the band's own image.
TEST(Jbig, ManyBandsComeInPageOrder) {
    // 967 rows make 41 bands, 40 full ones and a last one of 7 rows, enough for bands to finish
    // out of order if the order were not kept.
    const int width = 576, rows = 24 * 40 + 7, bpr = 72;
    const Bytes img = TestImage(bpr, rows, 4);
    Bytes expected;
    // Builds the expected page one band at a time, each coded on its own, so that the result
    // cannot depend on threads.
    for (int y = 0; y < rows; y += 24) {
        const int h = std::min(24, rows - y);
        size_t length = 0;
        RasterDataCompressToJBIG85Data(width, h, img.data() + y * bpr, nullptr, 0, &length);
        Bytes bie(length);
        RasterDataCompressToJBIG85Data(width, h, img.data() + y * bpr, bie.data(), length, &length);
        const unsigned n = static_cast<unsigned>(length + 3);
        expected = Concat(
            {expected,
             Bytes{0x1F, 0x28, 0x4A, static_cast<unsigned char>(n & 0xFF),
                   static_cast<unsigned char>(n >> 8), 0x40, 0x02, static_cast<unsigned char>(h)},
             bie});
    }
    const Bytes cmd = SizeQuery([&](unsigned char* out) {
        size_t written = 0;
        const size_t needed =
            RasterDataToJBIG5Cmd(width, rows, img.data(), out, out ? expected.size() : 0, &written);
        return needed;
    });
    EXPECT_EQ(cmd, expected);
}

TEST(Jbig, BandsThatDoNotFitAreLeftOut) {
    const Bytes img = TestImage(72, 48, 3);
    const size_t needed = RasterDataToJBIG5Cmd(576, 48, img.data(), nullptr, 0, nullptr);
    Bytes out(needed);
    // A start value that no correct result would leave in place, so a count that is not set is
    // noticed.
    size_t written = 99;
    // One byte short of the need: the return value is still the full size, while written tells
    // what really went out.
    EXPECT_EQ(RasterDataToJBIG5Cmd(576, 48, img.data(), out.data(), needed - 1, &written), needed);
    Bytes first_only(needed);
    size_t first = 0;
    // Bands are coded independently, so the first 24 rows alone give the size of the first band
    // within the longer page.
    RasterDataToJBIG5Cmd(576, 24, img.data(), first_only.data(), needed, &first);
    EXPECT_EQ(written, first);  // the second band no longer fits and is dropped
    EXPECT_EQ(RasterDataToJBIG5Cmd(576, 0, img.data(), nullptr, 0, nullptr), 0u);
    EXPECT_EQ(RasterDataToJBIG5Cmd(70000, 1, img.data(), nullptr, 0, nullptr), 0u);
}

}  // namespace
