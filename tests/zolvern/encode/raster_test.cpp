/*
 * Checks the ESC/POS raster, run-length and JBIG forms of a page, from single rows up to whole
 * pages. Literal bytes and a small decoder pin down the whole-page encoders, which then serve as
 * the reference for the band writers fed row by row through FeedRows. The last test covers
 * refusal, both of widths that do not fit and by a sink that is full.
 */
#include <gtest/gtest.h>

#include <random>

#include "bytes.h"
#include "encode_reference.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"

namespace {

// The i / 13 term shifts the pattern, which would otherwise repeat after 256 bytes, so that
// swapped or repeated bands are more likely to show.
Bytes Image(int bytes_per_row, int rows) {
    Bytes img(static_cast<size_t>(bytes_per_row) * rows);
    for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<unsigned char>(i * 7 + i / 13);
    return img;
}

Bytes Banded(int bytes_per_row, int rows, const Bytes& img, int band) {
    return SizeQuery([&](unsigned char* out) {
        return RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, rows, img.data(), band, out);
    });
}

TEST(EscPosRaster, BandsOf24Rows) {
    const Bytes img = Image(72, 50);
    const Bytes cmd = Banded(72, 50, img, 24);
    // 50 rows of 72 bytes are 3600, plus an 8-byte header for each of the three bands of 24, 24
    // and 2 rows.
    ASSERT_EQ(cmd.size(), 3624u);
    // The last four bytes are the row length in bytes and the row count, each low byte first: 0x48
    // is 72 and 0x18 is 24. A full band is 1728 bytes of image.
    const Bytes head24 = {0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x18, 0x00};
    const Bytes head2 = {0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0x02, 0x00};
    EXPECT_EQ(cmd, Concat({head24, Bytes(img.begin(), img.begin() + 1728), head24,
                           Bytes(img.begin() + 1728, img.begin() + 3456), head2,
                           Bytes(img.begin() + 3456, img.end())}));
}

TEST(EscPosRaster, SingleBandWideRowsAndEmpty) {
    const Bytes img = Image(300, 24);
    const Bytes cmd = Banded(300, 24, img, 24);
    ASSERT_EQ(cmd.size(), 300u * 24 + 8);
    // 300 bytes a row is 0x012C, so this width needs the high byte of the field too.
    EXPECT_EQ(Bytes(cmd.begin(), cmd.begin() + 8),
              (Bytes{0x1D, 0x76, 0x30, 0x00, 0x2C, 0x01, 0x18, 0x00}));
    EXPECT_EQ(RasterDataToRasterCmdSpecifyBankHeight(72, 0, img.data(), 24, nullptr), 0u);
    EXPECT_EQ(RasterDataToRasterCmdSpecifyBankHeight(72, 5, img.data(), 0, nullptr), 0u);
    // Widths the 16-bit field cannot carry are refused rather than sent wrapped.
    EXPECT_EQ(RasterDataToRasterCmdSpecifyBankHeight(70000, 1, img.data(), 24, nullptr), 0u);
    // This form sends the whole page as one command, so the row count must fit 16 bits as well.
    // Two rows of 72 bytes and the 8-byte header make 152.
    EXPECT_EQ(RasterDataToRasterCmd(72, 70000, img.data(), nullptr), 0u);
    EXPECT_EQ(RasterDataToRasterCmd(72, 2, img.data(), nullptr), 152u);
}

Bytes Payload(const Bytes& row) {
    return SizeQuery([&](unsigned char* out) {
        return CompressDataBuf(row.data(), static_cast<int>(row.size()), out);
    });
}

// Runs of `count` equal bytes, `runs` times, alternating 00 and FF.
Bytes Runs(int runs, int count) {
    Bytes row;
    for (int r = 0; r < runs; ++r) row.insert(row.end(), count, r % 2 ? 0xFF : 0x00);
    return row;
}

// The first payload byte is 0 for a raw row, else P, the number of bytes of value and count pairs
// that follow. Pairs are used only if P is below the row length L and fits a byte, and no run is
// longer than 255.
TEST(CompressedRaster, RowPayloads) {
    struct Case {
        Bytes row;
        Bytes payload;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0xFF}, {0x00, 0x00, 0x00, 0x00, 0xFF}},  // P = 4, not below L
        {Bytes(72, 0x00), {0x02, 0x00, 0x48}},
        {{0xAB}, {0x00, 0xAB}},
        {Bytes(255, 0x11), {0x02, 0x11, 0xFF}},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF}, {0x04, 0x00, 0x06, 0xFF, 0x03}},
    };
    for (const Case& c : cases) EXPECT_EQ(Payload(c.row), c.payload);
    const Bytes long_run(256, 0x11);  // one run over 255: raw
    EXPECT_EQ(Payload(long_run), Concat({{0x00}, long_run}));
    EXPECT_EQ(Payload(Runs(100, 2)), Concat({{0x00}, Runs(100, 2)}));  // P = 200 = L
    // 127 runs of 3 make a row of 381 bytes; the pairs take 254, the largest even P that fits the
    // first byte, and that byte itself makes 255.
    EXPECT_EQ(Payload(Runs(127, 3)).size(), 255u);                     // P = 254: still pairs
    EXPECT_EQ(Payload(Runs(127, 3))[0], 254);
    EXPECT_EQ(Payload(Runs(128, 4)), Concat({{0x00}, Runs(128, 4)}));  // P = 256 > 255
}

// Expands compressed commands back into rows.
Bytes DecodeCompressed(const Bytes& cmd, size_t row_length) {
    Bytes rows;
    for (size_t i = 0; i + 5 <= cmd.size();) {
        EXPECT_EQ(Bytes(cmd.begin() + i, cmd.begin() + i + 3), (Bytes{0x1F, 0x28, 0x50}));
        // The length counts the marker byte as well, so a raw row has n - 1 image bytes and the
        // next command starts 5 + n further on.
        const size_t n = cmd[i + 3] | cmd[i + 4] << 8;
        const unsigned char* p = &cmd[i + 5];
        if (p[0] == 0) {
            rows.insert(rows.end(), p + 1, p + n);
            EXPECT_EQ(n, row_length + 1);
        } else {
            EXPECT_EQ(p[0] + 1u, n);
            // A pair is the value and then its count, while insert takes the count first, hence
            // p[k + 1] before p[k].
            for (size_t k = 1; k < n; k += 2) rows.insert(rows.end(), p[k + 1], p[k]);
        }
        i += 5 + n;
    }
    return rows;
}

TEST(CompressedRaster, CommandsPerRowRoundTrip) {
    // Two runs need 4 pair bytes, no fewer than the row itself, so the row goes raw with a length
    // of 5.
    const Bytes row = {0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(SizeQuery([&](unsigned char* out) {
                  return RasterDataToCompressCmd(32, 1, row.data(), out);
              }),
              (Bytes{0x1F, 0x28, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}));
    const Bytes blank(72, 0);
    EXPECT_EQ(SizeQuery([&](unsigned char* out) {
                  return RasterDataToCompressCmd(576, 1, blank.data(), out);
              }),
              (Bytes{0x1F, 0x28, 0x50, 0x03, 0x00, 0x02, 0x00, 0x48}));
    std::mt19937 rng(5);
    // Every third row is noise, which goes raw; the others are eight runs of nine bytes, which go
    // as 16 pair bytes. Both forms thus occur in one page.
    Bytes img(72 * 40);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = (i / 72) % 3 == 0 ? static_cast<unsigned char>(rng()) : (i / 9) % 2 ? 0xFF : 0;
    const Bytes cmd = SizeQuery(
        [&](unsigned char* out) { return RasterDataToCompressCmd(576, 40, img.data(), out); });
    EXPECT_EQ(DecodeCompressed(cmd, 72), img);
    // Raw is the worst case and adds 6 bytes a row: 5 of command header and the marker.
    EXPECT_LE(cmd.size(), img.size() + 6 * 40);
}

// The band writers, fed rows as the pipeline feeds them, write the bytes of the whole-page
// encoders: every band once, in order, across the JBIG writer's batches of 64 bands.
TEST(BandWriters, SameBytesAsTheWholePageEncoders) {
    struct Case {
        int bytes_per_row, rows;
    };
    // 23, 24 and 25 rows lie on both sides of a band's end, and 1600 rows make 67 bands, more than
    // one JBIG batch. 300 bytes a row needs a two-byte width.
    for (const Case c : {Case{1, 1}, Case{72, 23}, Case{72, 24}, Case{72, 25}, Case{72, 50},
                         Case{9, 1600}, Case{300, 30}}) {
        Bytes img = Image(c.bytes_per_row, c.rows);
        for (size_t i = 0; i < img.size(); i += 3) img[i] = 0;  // runs for the run-length rows
        const int dots = 8 * c.bytes_per_row;
        const std::string what = std::to_string(c.bytes_per_row) + " x " + std::to_string(c.rows);
        VectorSink raster, compressed, jbig;
        RasterBands raster_bands(raster, c.bytes_per_row);
        CompressedRows compressed_rows(compressed, c.bytes_per_row);
        // JbigBands takes its width in dots, the other two writers in bytes.
        JbigBands jbig_bands(jbig, dots);
        ASSERT_TRUE(FeedRows(raster_bands, c.bytes_per_row, c.rows, img)) << what;
        ASSERT_TRUE(FeedRows(compressed_rows, c.bytes_per_row, c.rows, img)) << what;
        ASSERT_TRUE(FeedRows(jbig_bands, c.bytes_per_row, c.rows, img)) << what;
        EXPECT_EQ(raster.bytes_, Banded(c.bytes_per_row, c.rows, img, 24)) << what;
        // The length computed ahead of writing must equal what is really written, since it is
        // worked out separately from the bytes.
        EXPECT_EQ(raster.bytes_.size(), RasterBandsLength(c.bytes_per_row, c.rows)) << what;
        EXPECT_EQ(compressed.bytes_, SizeQuery([&](unsigned char* out) {
                      return RasterDataToCompressCmd(dots, c.rows, img.data(), out);
                  }))
            << what;
        EXPECT_EQ(compressed.bytes_.size(),
                  CompressedRowsLength(c.bytes_per_row, c.rows, img.data()));
        EXPECT_EQ(jbig.bytes_, SizeQuery([&](unsigned char* out) {
                      return RasterDataToJBIG5Cmd(dots, c.rows, img.data(), out, out ? SIZE_MAX : 0,
                                                  nullptr);
                  }))
            << what;
    }
}

// A width the command's fields cannot carry fails the page; so does a sink that refuses bytes.
TEST(BandWriters, RefuseWhatTheyCannotWrite) {
    const Bytes img = Image(72, 30);
    VectorSink sink;
    RasterBands too_wide(sink, 70000);
    EXPECT_FALSE(too_wide.Band(img.data(), 1));
    // A raw row would need a length of 65536, its bytes plus the marker, one more than the 16-bit
    // field holds.
    CompressedRows too_wide_rows(sink, 65535);
    EXPECT_FALSE(too_wide_rows.Band(img.data(), 1));
    JbigBands too_wide_jbig(sink, 70000);
    EXPECT_FALSE(too_wide_jbig.Band(img.data(), 1));
    // The image has only 2160 bytes, so the widths have to be refused before a row is read, and
    // nothing may reach the sink.
    EXPECT_TRUE(sink.bytes_.empty());
    for (int form = 0; form < 3; ++form) {
        // 100 bytes hold not even one raster band of 1736 bytes, and only one raw compressed row
        // of 78, so the sink refuses partway.
        VectorSink full(100);
        RasterBands raster(full, 72);
        CompressedRows compressed(full, 72);
        JbigBands jbig(full, 576);
        BandEncoder* encoders[] = {&raster, &compressed, &jbig};
        // FeedRows ignores what MonoRow returns, so a refusal in an early band must be remembered
        // and reported by Finish.
        EXPECT_FALSE(FeedRows(*encoders[form], 72, 30, img)) << form;
    }
}

}  // namespace
