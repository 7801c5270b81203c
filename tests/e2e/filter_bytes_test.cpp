// Byte-exact runs of the built filter on synthetic rasters: for each command form the output
// must be the job framing from the PPD around the encoder output of the known image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "encode_reference.h"
#include "filter_runner.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/label.h"
#include "zolvern/encode/tspl.h"

namespace {

std::string Ppd(const char* name) { return std::string(ZOLVERN_PPD_DIR) + "/" + name; }

// These 64 zero bytes lead the expected output of the tests below. kInit follows them in the
// receipt tests but not in the label tests.
const std::string kZeros(64, '\0');
const std::string kInit = "\x1b\x40";

// Full ink only (0 or 255), so every binarization gives the same dots. A bar of ink runs
// through every row, so paper saving finds no blank row.
RasterPage PatternPage(int width, int height, unsigned copies = 1) {
    RasterPage page = BlankPage(width, height, copies);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Columns 3 to 10. The stripe and the diagonal make rows and columns differ, so a
            // shifted or mirrored image cannot match.
            bool bar = x >= 3 && x < 11;
            bool stripe = y % 7 == 0 && x > width / 2;
            bool diagonal = (x + y) % 37 == 0;
            if (bar || stripe || diagonal) page.ink[static_cast<size_t>(y) * width + x] = 255;
        }
    }
    return page;
}

// The MonoImage of the ink placed at column x of a canvas canvas_width wide.
std::vector<unsigned char> MonoOf(const RasterPage& page, int canvas_width, int x) {
    int width = static_cast<int>(page.header.cupsWidth);
    int height = static_cast<int>(page.header.cupsHeight);
    // Rounded up to whole bytes: a width of 601 takes 76 bytes.
    int bytes_per_row = (canvas_width + 7) / 8;
    std::vector<unsigned char> mono(static_cast<size_t>(bytes_per_row) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int sx = 0; sx < width; ++sx) {
            int cx = sx + x;
            // Ink that falls outside the canvas is dropped, so a negative x crops on the left.
            if (cx < 0 || cx >= canvas_width) continue;
            if (page.ink[static_cast<size_t>(y) * width + sx] == 255) {
                // The leftmost dot is the highest bit: cx = 10 sets 0x20 in byte 1 of the row.
                mono[static_cast<size_t>(y) * bytes_per_row + cx / 8] |= 0x80 >> (cx % 8);
            }
        }
    }
    return mono;
}

// Calls the encoder twice, first with a null buffer to learn the length, then to fill a string of
// that size. The second return value is ignored, so the sizing call has to give the exact length.
template <typename Encode>
std::string Encoded(Encode encode) {
    size_t length = encode(nullptr, 0);
    std::string out(length, '\0');
    encode(reinterpret_cast<unsigned char*>(out.data()), length);
    return out;
}

// The 24 rows per band have to match what the filter uses, or the expected bytes differ even for
// the same image.
std::string Bands(const std::vector<unsigned char>& mono, int bytes_per_row, int rows) {
    return Encoded([&](unsigned char* out, size_t) {
        return RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, rows, mono.data(), 24, out);
    });
}

// Takes over a buffer that the encoder allocated: the bytes are copied, then the buffer is freed,
// so the caller must not touch the pointer afterwards.
std::string Owned(unsigned char* bytes, size_t length) {
    std::string out(reinterpret_cast<char*>(bytes), length);
    free(bytes);
    return out;
}

// Writes the pages to a temporary raster file and runs the filter on it with a shipped PPD. The
// TempFile is a local, so it stays in scope until the run has returned.
FilterRun RunShipped(const char* ppd, const std::string& options,
                     const std::vector<RasterPage>& pages) {
    TempFile raster(WriteRasterFile(pages));
    return RunFilterOnFile(Ppd(ppd), options, raster.path);
}

// The explicit length keeps the closing zero byte, at which a plain literal would end.
const std::string kFullCut("\x1d\x56\x41\x00", 4), kPartialCut("\x1d\x56\x42\x00", 4);

// Fixes the order of the parts: drawer command after the initialisation, image next, cut last. 384
// dots make 48 bytes a row.
TEST(FilterBytes, Receipt58WithDrawerAndCut) {
    RasterPage page = PatternPage(384, 50);
    FilterRun run =
        RunShipped("zolvern-58mm-receipt.ppd", "CashDrawer=Drawer1 CutAfterJob=Partial", {page});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string drawer("\x1b\x70\x00\x19\xfa", 5);
    EXPECT_EQ(run.out, kZeros + kInit + drawer + Bands(MonoOf(page, 384, 0), 48, 50) + kPartialCut);
}

// The receipt PPDs let CUPS make the copies, so two copies of a one-page receipt reach the
// filter as two pages. A page cut cuts each copy; with a job cut as well, the last page's cut
// already ends the job and the job cut is left out.
TEST(FilterBytes, CopiesAndCuts) {
    // What is expected after each of the two copies, and once more at the end of the job. Five
    // option sets on two paper widths give ten runs.
    struct Case {
        const char* options;
        std::string after_each_copy, after_job;
    } cases[] = {
        {"", "", ""},
        {"CutAfterPage=Partial", kPartialCut, ""},
        {"CutAfterJob=Full", "", kFullCut},
        {"CutAfterPage=Full CutAfterJob=Partial", kFullCut, ""},
        {"CutAfterPage=Partial CutAfterJob=Partial", kPartialCut, ""},
    };
    struct Model {
        const char* ppd;
        int width;
    } models[] = {{"zolvern-58mm-receipt.ppd", 384}, {"zolvern-80mm-receipt.ppd", 576}};
    for (const Model& m : models) {
        RasterPage page = PatternPage(m.width, 30);
        // Both pages hold the same ink, so one encoded image stands for either copy.
        const std::string copy = Bands(MonoOf(page, m.width, 0), m.width / 8, 30);
        for (const Case& c : cases) {
            FilterRun run = RunShipped(m.ppd, c.options, {page, page});
            EXPECT_EQ(run.status, 0) << m.ppd << " " << c.options;
            EXPECT_EQ(run.out, kZeros + kInit + copy + c.after_each_copy + copy +
                                   c.after_each_copy + c.after_job)
                << m.ppd << " " << c.options;
        }
    }
}

// One page goes through three encoders with the same framing, so a difference between the cases
// can lie in the image part alone. The plain case sets no option and shows the default form.
TEST(FilterBytes, Receipt80InEachRasterForm) {
    RasterPage page = PatternPage(576, 50);
    std::vector<unsigned char> mono = MonoOf(page, 576, 0);
    std::string plain = Bands(mono, 72, 50);
    std::string rle = Encoded([&](unsigned char* out, size_t) {
        return RasterDataToCompressCmd(576, 50, mono.data(), out);
    });
    std::string jbig = Encoded([&](unsigned char* out, size_t capacity) {
        return RasterDataToJBIG5Cmd(576, 50, mono.data(), out, capacity, nullptr);
    });
    struct Case {
        const char* options;
        std::string image;
    } cases[] = {{"", plain},
                 {"ImageCmdConversionAlgorithm=1", rle},
                 {"ImageCmdConversionAlgorithm=2 ImageBinarizationAlgorithm=2", jbig}};
    for (const Case& c : cases) {
        FilterRun run = RunShipped("zolvern-80mm-receipt.ppd", c.options, {page});
        EXPECT_EQ(run.status, 0) << c.options;
        EXPECT_EQ(run.out, kZeros + kInit + c.image) << c.options;
    }
}

// The ink fills rows 100 to 149 of 400. The expected page is built by hand with the spared blank
// rows around those 50 and is then encoded like any other.
TEST(FilterBytes, ReceiptDefaultsSaveBlankPaperAndRotateOnRequest) {
    RasterPage page = BlankPage(576, 400);
    for (int y = 100; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) page.ink[static_cast<size_t>(y) * 576 + x] = 255;
    }
    // The PPD keeps 24 blank rows above and below the content.
    RasterPage kept = BlankPage(576, 98);
    // 24 blank rows, 50 of ink and 24 blank make 98, so the ink moves to rows 24 to 73.
    for (int y = 24; y < 74; ++y) {
        for (int x = 0; x < 200; ++x) kept.ink[static_cast<size_t>(y) * 576 + x] = 255;
    }
    FilterRun run = RunShipped("zolvern-80mm-receipt.ppd", "", {page});
    EXPECT_EQ(run.out, kZeros + kInit + Bands(MonoOf(kept, 576, 0), 72, 98));

    // The least blank paper on offer keeps one row on either side of the content.
    RasterPage tight = BlankPage(576, 52);
    // One blank row, 50 of ink and one blank make 52.
    for (int y = 1; y < 51; ++y) {
        for (int x = 0; x < 200; ++x) tight.ink[static_cast<size_t>(y) * 576 + x] = 255;
    }
    run = RunShipped("zolvern-80mm-receipt.ppd", "PaperSaveTop=1 PaperSaveBottom=1", {page});
    EXPECT_EQ(run.out, kZeros + kInit + Bands(MonoOf(tight, 576, 0), 72, 52));

    RasterPage turned = kept;
    // Reversing the pixel order turns the page by 180 degrees: the dot at (x, y) goes to (575 - x,
    // 97 - y).
    for (size_t i = 0; i < kept.ink.size(); ++i) turned.ink[i] = kept.ink[kept.ink.size() - 1 - i];
    run = RunShipped("zolvern-80mm-receipt.ppd", "ImageUpsideDownPrint=1", {page});
    EXPECT_EQ(run.out, kZeros + kInit + Bands(MonoOf(turned, 576, 0), 72, 98));
}

TEST(FilterBytes, WidePageIsCroppedToTheCentre) {
    RasterPage page = PatternPage(601, 30);
    RasterPage centre = BlankPage(576, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 576; ++x) {
            // 601 - 576 leaves 25 columns to drop: 12 on the left and 13 on the right.
            centre.ink[static_cast<size_t>(y) * 576 + x] =
                page.ink[static_cast<size_t>(y) * 601 + x + 12];
        }
    }
    FilterRun run = RunShipped("zolvern-80mm-receipt.ppd", "", {page});
    EXPECT_EQ(run.out, kZeros + kInit + Bands(MonoOf(centre, 576, 0), 72, 30));
}

TEST(FilterBytes, TsplLabel) {
    RasterPage page = PatternPage(800, 400);
    FilterRun run = RunShipped("zolvern-4in-label-tspl.ppd", "TSPL.DENSITY=8 TSPL.SPEED=4", {page});
    ASSERT_EQ(run.status, 0) << run.err;
    // The option text gives density and speed alone; the reference and gap values must come out of
    // the run without it. Fields not set here keep the defaults of the struct.
    TSPLPrintParam p;
    p.horizontal_resolution = p.vertical_resolution = 203;
    p.reference_enabled = 1;
    p.gap_enabled = 1;
    p.gap_height = 3.0;
    p.density_enabled = 1;
    p.density = 8;
    p.speed_enabled = 1;
    p.speed = 4;
    std::vector<unsigned char> mono = MonoOf(page, 800, 0);
    size_t length = 0;
    // The width is passed in bytes, 800 / 8 = 100, and the height in rows.
    unsigned char* tspl = RasterDataToTSPLPrintCmd(100, 400, mono.data(), &length, p);
    std::string image = Owned(tspl, length);
    EXPECT_EQ(run.out, kZeros + image);
    // The comparison above has the same encoder on both sides, so the command text is also checked
    // literally. At 203 dpi 800 by 400 dots are about 100 by 50 mm.
    EXPECT_NE(run.out.find("SIZE 100 mm,50 mm\r\nREFERENCE 0,0\r\nGAP 3.00 mm,0.00 mm\r\n"),
              std::string::npos);
}

TEST(FilterBytes, JplLabel) {
    RasterPage page = PatternPage(576, 60);
    FilterRun run = RunShipped("zolvern-80mm-label-jpl.ppd",
                               "JPL.IMAGECOMPRESSION=2 JPL.DENSITY=8 JPL.SPEED=3 "
                               "JPL.FINISHPRINTFEED=10 JPL.FINISHPRINTCUT=2",
                               {page});
    ASSERT_EQ(run.status, 0) << run.err;
    // The paper type is not in the option text, so the filter has to find 1 by itself; the other
    // settings repeat the options.
    JPLPrintParam p;
    p.horizontal_resolution = p.vertical_resolution = 203;
    p.paper_type = 1;
    p.image_compression = 2;
    p.density_enabled = 1;
    p.density = 8;
    p.speed_enabled = 1;
    p.speed = 3;
    p.finish_print_feed = 10;
    p.finish_print_cut = 2;
    std::vector<unsigned char> mono = MonoOf(page, 576, 0);
    size_t length = 0;
    unsigned char* jpl = RasterDataToJPLPrintCmd(72, 60, mono.data(), &length, p);
    std::string image = Owned(jpl, length);
    EXPECT_EQ(run.out, kZeros + image);
    // With a feed of 10 and cut 2 the command ends in these five bytes. They are spelled out
    // because the comparison above would not notice a change in the encoder itself.
    EXPECT_EQ(image.substr(image.size() - 5), std::string("\x1b\x4a\x50\x1b\x69"));
}

TEST(FilterBytes, ByteCodedLabel) {
    RasterPage page = PatternPage(384, 40);
    FilterRun run = RunShipped("zolvern-2in-label.ppd", "", {page});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<unsigned char> mono = MonoOf(page, 384, 0);
    // This encoder takes its width in dots, 384, where the TSPL and JPL ones take bytes per row.
    // The two zeros place the image at the origin.
    std::string image = Encoded([&](unsigned char* out, size_t) {
        return RasterDataToLabelPrintCmd(0, 0, 384, 40, mono.data(), out);
    });
    EXPECT_EQ(run.out, kZeros + image);
}

}  // namespace
