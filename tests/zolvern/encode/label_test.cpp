/*
 * Checks the page commands for label printers byte by byte: the plain label command, TSPL and JPL.
 * The Tspl and Jpl helpers produce a page in two ways, into an allocated buffer and into a sink,
 * require both to agree and return the bytes for comparison. Text and settings are compared with
 * literal bytes, while JPL image parts are compared with the output of the raster, run-length and
 * JBIG encoders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "bytes.h"
#include "encode_reference.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/label.h"
#include "zolvern/encode/tspl.h"

namespace {

// Copies the encoder's buffer and releases it with free, so it may be called only once for a
// buffer, which must not be used afterwards.
Bytes Take(unsigned char* buffer, size_t length) {
    Bytes bytes(buffer, buffer + length);
    std::free(buffer);
    return bytes;
}

// 570 dots round up to 72 bytes a row, and the command carries the padded width: 576 is 0x0240,
// sent low byte first as 40 02.
TEST(LabelCommands, PageOf570Dots) {
    const Bytes img(72 * 2, 0x5A);
    const Bytes cmd = SizeQuery([&](unsigned char* out) {
        return RasterDataToLabelPrintCmd(0, 0, 570, 2, img.data(), out);
    });
    EXPECT_EQ(
        cmd, Concat({{0x1A, 0x5B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0x02, 0x02, 0x00, 0x00},
                     {0x1A, 0x21, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40, 0x02, 0x02, 0x00, 0x00, 0x00},
                     img,
                     {0x1A, 0x5D, 0x00, 0x1A, 0x4F, 0x01, 0x01}}));
    EXPECT_EQ(RasterDataToLabelPrintCmd(0, 0, 8, 70000, img.data(), nullptr), 0u);
    VectorSink sink;
    EXPECT_TRUE(WriteLabelPage(sink, 0, 0, 570, 2, img.data()));
    EXPECT_EQ(sink.bytes_, cmd);
    // A refused page must leave the sink as it was, without the start of a command the printer
    // would wait on.
    EXPECT_FALSE(WriteLabelPage(sink, 0, 0, 8, 70000, img.data()));
    EXPECT_EQ(sink.bytes_.size(), cmd.size());
}

// A value is sent only if its enabled flag is set; the resolution is what turns dots into the
// millimetres of the SIZE line.
TSPLPrintParam GapLabels() {
    TSPLPrintParam p;
    p.horizontal_resolution = p.vertical_resolution = 203;
    p.reference_enabled = 1;
    p.gap_enabled = 1;
    p.gap_height = 3.0;
    p.density_enabled = 1;
    p.density = 8;
    return p;
}

// The page written into a sink, checked against the buffer form.
Bytes Tspl(int bytes_per_row, int rows, const Bytes& img, const TSPLPrintParam& p) {
    size_t length = 0;
    unsigned char* cmd = RasterDataToTSPLPrintCmd(bytes_per_row, rows, img.data(), &length, p);
    EXPECT_NE(cmd, nullptr);
    VectorSink sink;
    EXPECT_TRUE(WriteTsplPage(sink, bytes_per_row, rows, img.data(), p));
    EXPECT_EQ(sink.bytes_, cmd ? Take(cmd, length) : Bytes{});
    return sink.bytes_;
}

TEST(Tspl, GapLabelPage) {
    Bytes img(72 * 400, 0x00);
    img[0] = 0x80;
    // The bitmap is sent with its bits inverted, so a set dot goes out as 0: 0x80 becomes 0x7F and
    // blank bytes become 0xFF.
    Bytes inverted(img.size(), 0xFF);
    inverted[0] = 0x7F;
    // At 203 dpi, 576 dots are 72.07 mm and 400 rows are 50.05 mm, which SIZE rounds to 72 and 50.
    EXPECT_EQ(
        Tspl(72, 400, img, GapLabels()),
        Concat(
            {FromText(
                 "SIZE 72 mm,50 mm\r\nREFERENCE 0,0\r\nGAP 3.00 mm,0.00 mm\r\nDENSITY 8\r\nCLS\r\n"
                 "BITMAP 0,0,72,400,1,"),
             inverted, FromText("\r\nPRINT 1,1\r\n")}));
}

TEST(Tspl, OptionalLines) {
    const Bytes img(2 * 3, 0x00);
    TSPLPrintParam p;  // resolution 0: no SIZE line
    p.black_line_enabled = 1;
    p.black_line_height = 3.0;
    p.offset_enabled = 1;
    p.offset = -1.5;
    p.speed_enabled = 1;
    p.speed = 4;
    p.tear_enabled = 1;
    p.tear_on = 1;
    p.peel_enabled = 1;
    // The lines come in the encoder's own order, not the order in which the fields were set. Peel
    // is enabled but not switched on, so it is sent as OFF; a setting that is not enabled gets no
    // line at all.
    EXPECT_EQ(Tspl(2, 3, img, p),
              Concat({FromText("BLINE 3.00 mm,0.00 mm\r\nOFFSET -1.50 mm\r\nSPEED 4\r\nSET TEAR "
                               "ON\r\nSET PEEL OFF\r\nCLS\r\n"
                               "BITMAP 0,0,2,3,1,"),
                      Bytes(6, 0xFF), FromText("\r\nPRINT 1,1\r\n")}));
}

JPLPrintParam Jpl203() {
    JPLPrintParam p;
    p.horizontal_resolution = p.vertical_resolution = 203;
    return p;
}

Bytes Jpl(int bytes_per_row, int rows, const Bytes& img, const JPLPrintParam& p) {
    size_t length = 0;
    unsigned char* cmd = RasterDataToJPLPrintCmd(bytes_per_row, rows, img.data(), &length, p);
    EXPECT_NE(cmd, nullptr);
    VectorSink sink;
    EXPECT_TRUE(WriteJplPage(sink, bytes_per_row, rows, img.data(), p));
    EXPECT_EQ(sink.bytes_, cmd ? Take(cmd, length) : Bytes{});
    return sink.bytes_;
}

TEST(Jpl, SettingsAroundTheImage) {
    const Bytes img(2 * 3, 0x81);
    // The uncompressed image part has the form of the ESC/POS raster in bands of 24 rows, so that
    // encoder supplies the expected bytes.
    const Bytes raster = SizeQuery([&](unsigned char* out) {
        return RasterDataToRasterCmdSpecifyBankHeight(2, 3, img.data(), 24, out);
    });
    JPLPrintParam p = Jpl203();
    p.density_enabled = 1;
    p.density = 15;
    p.speed_enabled = 1;
    p.speed = 4;
    p.paper_type = 1;
    p.finish_print_feed = 10;
    p.finish_print_cut = 1;
    // Settings come before the image, the feed and the cut after it. A feed of 10 becomes 80 dots,
    // 0x50. Paper type 1 puts one command before the image and a matching one behind it.
    EXPECT_EQ(Jpl(2, 3, img, p), Concat({{0x12, 0x23, 0x0F},
                                         {0x1F, 0x28, 0x73, 0x02, 0x00, 0x64, 0x00},
                                         {0x1A, 0x0C, 0xFF},
                                         raster,
                                         {0x1A, 0x0C, 0x00},
                                         {0x1B, 0x4A, 0x50},
                                         {0x1B, 0x6D}}));
    p.density = 16;  // out of range: not sent
    p.speed = 0;
    p.paper_type = 0;
    p.finish_print_feed = 40;  // 320 dots
    p.finish_print_cut = 2;
    // One feed command carries at most 255 dots in its single byte, so 320 is split into 255 and
    // 65, FF and 41.
    EXPECT_EQ(Jpl(2, 3, img, p),
              Concat({raster, {0x1B, 0x4A, 0xFF, 0x1B, 0x4A, 0x41}, {0x1B, 0x69}}));
    // Cut 1 sends 1B 6D and cut 2 sends 1B 69; 3 is neither and sends nothing, as does a feed of
    // 0.
    p.finish_print_cut = 3;
    p.finish_print_feed = 0;
    EXPECT_EQ(Jpl(2, 3, img, p), raster);
}

TEST(Jpl, CompressedImageForms) {
    Bytes img(72 * 30, 0x00);
    // A step of 11 does not divide the row of 72 bytes, so the marks shift from row to row and the
    // rows differ.
    for (size_t i = 0; i < img.size(); i += 11) img[i] = 0xF0;
    JPLPrintParam p = Jpl203();
    p.image_compression = 1;
    EXPECT_EQ(Jpl(72, 30, img, p), SizeQuery([&](unsigned char* out) {
                  return RasterDataToCompressCmd(576, 30, img.data(), out);
              }));
    p.image_compression = 2;
    EXPECT_EQ(Jpl(72, 30, img, p), SizeQuery([&](unsigned char* out) {
                  return RasterDataToJBIG5Cmd(576, 30, img.data(), out, out ? SIZE_MAX : 0,
                                              nullptr);
              }));
}

TEST(Jpl, ImageThatOutgrowsTheBufferIsLeftOut) {
    // Rows of alternating bytes fall back to raw form: 6 bytes more per row; 1000 rows exceed
    // the 4096 spare bytes, so the image piece is dropped and the cut still goes out.
    Bytes img(4 * 1000);
    // Each row is four runs of one byte, which would take 8 bytes as pairs against 4 raw, so raw
    // is chosen.
    for (size_t i = 0; i < img.size(); ++i) img[i] = i % 2 ? 0xAA : 0x55;
    JPLPrintParam p = Jpl203();
    p.image_compression = 1;
    p.finish_print_cut = 1;
    EXPECT_EQ(Jpl(4, 1000, img, p), (Bytes{0x1B, 0x6D}));
    // Bands of one noisy byte a row cost their command and header (28 bytes) on top of the
    // coded bits: 417 of them outgrow the spare bytes as well.
    p.image_compression = 2;
    // 10000 rows make 417 bands, the last of 16 rows; at 28 bytes each that is 11676 bytes of
    // overhead, far over the 4096 spare. Noise keeps the coded bits from making up for it.
    Bytes narrow(10000);
    std::mt19937 rng(5);
    for (unsigned char& b : narrow) b = static_cast<unsigned char>(rng());
    EXPECT_EQ(Jpl(1, 10000, narrow, p), (Bytes{0x1B, 0x6D}));
}

}  // namespace
