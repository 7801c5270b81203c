/*
 * Checks the engine that turns raster rows into printer commands for one page. An engine is built
 * from a PPD, a raster header, a page number and a log; rows then go in one at a time from the
 * top, Finish returns the page's fault or kNone, and commands holds the result. RecordingLog keeps
 * trace lines apart from spoken messages, so the tests can check both the bytes and the exact
 * words.
 */
#include "zolvern/filter/page_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ppd_fixture.h"

namespace {

// What the engine said, by level.
class RecordingLog : public JobLog {
public:
    void Trace(const char* line) override { trace += line; }
    // Debug messages are dropped, so that a test can ask for exactly the messages that matter or
    // for none.
    void Say(LogLevel level, const char* text) override {
        if (level != LogLevel::kDebug) said.push_back(text);
    }
    std::string trace;
    std::vector<std::string> said;
};

// With 8 bits per pixel and one colour a row takes one byte per pixel, which is why the width also
// serves as the bytes per line.
cups_page_header2_t Header(unsigned width, unsigned height) {
    cups_page_header2_t h{};
    h.cupsWidth = h.cupsBytesPerLine = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = h.cupsBitsPerPixel = 8;
    h.cupsColorSpace = CUPS_CSPACE_K;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.NumCopies = 1;
    return h;
}

// A copy of the bytes, so the result does not depend on the engine's buffer.
std::string Commands(const PageEngine& page) {
    const ByteBuffer& c = page.commands();
    return std::string(reinterpret_cast<const char*>(c.data()), c.size());
}

// Ink rows and the same rows as luminance make the same commands, traced as the filter's log
// keeps them.
TEST(PageEngine, InkAndGrayRowsMakeTheSameCommands) {
    PpdFixture ppd("*ImageCmdConversionAlgorithm: \"0\"\n");
    const cups_page_header2_t h = Header(16, 3);
    RecordingLog ink_log, gray_log;
    PageEngine ink(ppd.ppd(), h, 1, ink_log, RasterPages::kWholePages);
    PageEngine gray(ppd.ppd(), h, 1, gray_log, RasterPages::kWholePages);
    for (int y = 0; y < 3; ++y) {
        std::vector<unsigned char> row(16);
        // A checkerboard of full and no ink. As ink 255 is black, as luminance it is white, so
        // inverting each byte describes the same picture to the other engine.
        for (int x = 0; x < 16; ++x) row[x] = static_cast<unsigned char>((x + y) % 2 ? 255 : 0);
        ink.InkRow(row.data());
        for (unsigned char& v : row) v = static_cast<unsigned char>(255 - v);
        gray.GrayRow(row.data());
    }
    ASSERT_EQ(ink.Finish(), PageFault::kNone);
    ASSERT_EQ(gray.Finish(), PageFault::kNone);
    EXPECT_FALSE(Commands(ink).empty());
    EXPECT_EQ(Commands(ink), Commands(gray));
    // The stride is in bytes at one bit per pixel: 16 pixels fill 2 bytes.
    EXPECT_EQ(ink_log.trace, "PrintPage: monoimg_width_stride:2 monoimg_height:3\r\n");
    EXPECT_TRUE(ink_log.said.empty());
}

// Each fault is said once, as an error, in the same words for the filter and the application.
TEST(PageEngine, FaultsAreSaidOnceInWords) {
    PpdFixture ppd("*ImageCmdConversionAlgorithm: \"0\"\n");
    PpdFixture reserved("*ImageCmdConversionAlgorithm: \"5\"\n");
    cups_page_header2_t one_bit = Header(16, 2);
    one_bit.cupsBitsPerPixel = 1;
    cups_page_header2_t narrow = Header(16, 2);
    narrow.cupsBytesPerLine = 8;
    // The first three faults follow from the header alone, so no row is sent. The cut-short page
    // gets 2 of its 5 rows, and the last one gets all its rows but names a command form without an
    // encoder.
    struct Case {
        ppd_file_t* ppd;
        cups_page_header2_t header;
        unsigned rows;
        PageFault fault;
        const char* text;
    } cases[] = {
        {ppd.ppd(), one_bit, 0, PageFault::kNotEightBits, "Page 4 needs 8 bits per pixel, got 1"},
        {ppd.ppd(), narrow, 0, PageFault::kRowsTooShort,
         "Page 4 rows of 8 bytes cannot hold 16 pixels"},
        {ppd.ppd(), Header(16, 0), 0, PageFault::kEmpty, "Page 4 has no pixels (16 x 0)"},
        {ppd.ppd(), Header(16, 5), 2, PageFault::kCutShort, "Page 4 raster cut short"},
        {reserved.ppd(), Header(16, 2), 2, PageFault::kNoCommandForm,
         "Page 4: ImageCmdConversionAlgorithm 5 has no printer commands"},
    };
    for (const Case& c : cases) {
        RecordingLog log;
        PageEngine page(c.ppd, c.header, 4, log, RasterPages::kPictureOnPage);
        const std::vector<unsigned char> black(16, 255);
        // Rows may be fed to a page that is going to fail; the fault is read from Finish, and the
        // message must still appear just once.
        for (unsigned y = 0; y < c.rows; ++y) page.InkRow(black.data());
        EXPECT_EQ(page.Finish(), c.fault) << c.text;
        EXPECT_EQ(log.said, std::vector<std::string>{c.text});
        // A failed page leaves no partial commands behind for a caller to send.
        EXPECT_EQ(page.commands().size(), 0u) << c.text;
    }
}

TEST(PageEngine, CopiesAreBoundedAndSaid) {
    PpdFixture ppd("*ImageCmdConversionAlgorithm: \"0\"\n");
    cups_page_header2_t h = Header(8, 1);
    // A count beyond the range of a signed 32-bit integer, so it must be compared with the limit
    // while still unsigned.
    h.NumCopies = 4000000000u;
    RecordingLog log;
    PageEngine page(ppd.ppd(), h, 2, log, RasterPages::kWholePages);
    // No row has been sent and Finish has not been called: the count is already limited and the
    // message said by now.
    EXPECT_EQ(page.copies(), kMaxCopies);
    ASSERT_EQ(log.said.size(), 1u);
    EXPECT_EQ(log.said[0], "Page 2 asks for 4000000000 copies; printing 9999, the most allowed");
}

}  // namespace
