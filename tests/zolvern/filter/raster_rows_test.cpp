/*
 * Checks the conversion of 8-bit CUPS raster pages, where a byte is an amount of ink, into gray
 * images, where a byte is brightness, and the text dump of a page header. Most page tests write a
 * header and pixels to a temporary raster file, then read it back through the real CUPS stream,
 * either as a whole image or row by row. The whole image serves as the reference for the row
 * reader. Tests of bad headers skip the file and pass no stream. The dump tests capture stderr and
 * compare its text.
 */
#include "zolvern/filter/raster_rows.h"

#include "image_reference.h"
#include "zolvern/image/gray_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Zeroes the whole header first, so fields not set here read as 0, which the dump test relies on.
// The row length rounds up to whole bytes: 16 pixels of 1 bit take (16 + 7) / 8 = 2 bytes, 100
// pixels of 8 bits take 100.
cups_page_header2_t MakeHeader(unsigned width, unsigned height, unsigned bits) {
    cups_page_header2_t h{};
    h.cupsWidth = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = bits;
    h.cupsBitsPerPixel = bits;
    h.cupsBytesPerLine = (width * bits + 7) / 8;
    h.cupsColorSpace = CUPS_CSPACE_K;
    h.cupsColorOrder = CUPS_ORDER_CHUNKED;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.NumCopies = 1;
    return h;
}

// A raster file holding one page: the header and `pixels` (possibly fewer than the header says).
class RasterFile {
public:
    RasterFile(const cups_page_header2_t& header, const std::vector<unsigned char>& pixels) {
        // mkstemp replaces the X characters in place, so the name must be a writable array and is
        // stored in path_ only after the call.
        char name[] = "/tmp/zolvern_rasterXXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        cups_raster_t* w = cupsRasterOpen(fd, CUPS_RASTER_WRITE);
        // The CUPS write calls take non-const pointers, so the header and the pixels are copied
        // rather than cast.
        cups_page_header2_t h = header;
        cupsRasterWriteHeader2(w, &h);
        std::vector<unsigned char> copy = pixels;
        if (!copy.empty())
            cupsRasterWritePixels(w, copy.data(), static_cast<unsigned>(copy.size()));
        // Closing the raster stream leaves the descriptor open, so both are closed, the stream
        // first because it still uses the descriptor.
        cupsRasterClose(w);
        close(fd);
    }
    // The file lives as long as this object, so ReadRows and Convert can each open it afresh, as
    // often as a test needs.
    ~RasterFile() { unlink(path_.c_str()); }

    // Opens the file, reads the page header and reads up to `count` rows with GrayRowReader:
    // the rows read (whole rows of the header's row length) until the first missing one.
    std::vector<std::vector<unsigned char>> ReadRows(int count) {
        const int fd = open(path_.c_str(), O_RDONLY);
        cups_raster_t* r = cupsRasterOpen(fd, CUPS_RASTER_READ);
        cups_page_header2_t h;
        std::vector<std::vector<unsigned char>> rows;
        // An unreadable header leaves the result empty, so a caller sees it as zero rows.
        if (cupsRasterReadHeader2(r, &h)) {
            GrayRowReader reader(r, h);
            EXPECT_TRUE(reader.ok());
            for (int y = 0; y < count; ++y) {
                const unsigned char* row = reader.GrayRow(y);
                if (row == nullptr) break;
                // Copies the bytes out, since the pointer belongs to the reader, which goes away
                // at the end of this block. For the 8-bit pages used here the row length equals
                // the width.
                rows.emplace_back(row, row + h.cupsBytesPerLine);
            }
        }
        cupsRasterClose(r);
        close(fd);
        return rows;
    }

    // Opens the file, reads the page header and converts the page.
    unsigned char* Convert(int* width, int* height, int* stride) {
        const int fd = open(path_.c_str(), O_RDONLY);
        cups_raster_t* r = cupsRasterOpen(fd, CUPS_RASTER_READ);
        cups_page_header2_t h;
        unsigned char* image = nullptr;
        // The image stays null if the header cannot be read or the conversion refuses the page.
        // Otherwise the caller owns it and releases it with std::free; it outlives the raster
        // closed below.
        if (cupsRasterReadHeader2(r, &h))
            image = cupsRasterToGrayImage(r, h, width, height, stride);
        cupsRasterClose(r);
        close(fd);
        return image;
    }

private:
    std::string path_;
};

TEST(RasterRows, InvertsInkIntoLuminance) {
    const std::vector<unsigned char> ink = {0, 255, 1, 128, 200, 0, 0, 255};
    RasterFile file(MakeHeader(4, 2, 8), ink);
    int width = 0, height = 0, stride = 0;
    unsigned char* image = file.Convert(&width, &height, &stride);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(stride, 4);
    // Each byte is 255 minus the ink: 0 becomes 255, 1 becomes 254, 128 becomes 127 and 200
    // becomes 55.
    const std::vector<unsigned char> expected = {255, 0, 254, 127, 55, 255, 255, 0};
    EXPECT_EQ(std::vector<unsigned char>(image, image + 8), expected);
    std::free(image);
}

// Lengths on both sides of the 16-byte blocks, into another buffer and in place: every byte
// is 255 minus its ink, and nothing past the count is written.
TEST(RasterRows, InkToGrayAtEveryLength) {
    // 15 is too short for a block, 16 is exactly one, 17 and 33 leave one byte after the last
    // block, and 576 is 36 blocks with no rest.
    for (size_t count :
         {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{33}, size_t{576}}) {
        // One extra byte with value 7 follows the data; a write past the count would change it and
        // fail the comparison.
        std::vector<unsigned char> ink(count + 1), want(count + 1, 7);
        for (size_t i = 0; i < count; ++i) {
            ink[i] = static_cast<unsigned char>(i * 37 + 11);
            want[i] = static_cast<unsigned char>(255 - ink[i]);
        }
        // The ink buffer gets the same guard value, because it is itself compared with the
        // expected bytes after the in-place run.
        ink[count] = 7;
        std::vector<unsigned char> gray(count + 1, 7);
        InkToGray(ink.data(), gray.data(), count);
        EXPECT_EQ(gray, want) << count << " bytes";
        // Has to come after the run into the other buffer, since it overwrites the ink.
        InkToGray(ink.data(), ink.data(), count);
        EXPECT_EQ(ink, want) << count << " bytes in place";
    }
}

TEST(RasterRows, RasterCutShortGivesNoImage) {
    // The header promises 10 rows of 16 bytes but only 5 rows are written; the conversion must
    // return null, not a half-filled image.
    RasterFile file(MakeHeader(16, 10, 8), std::vector<unsigned char>(16 * 5, 7));
    int width = 0, height = 0, stride = 0;
    EXPECT_EQ(file.Convert(&width, &height, &stride), nullptr);
}

// Rows come in bands of about 64 KiB: a page of several bands (and a short last one) reads
// back row for row like the whole-page conversion; past the end or a cut-short raster, none.
TEST(RasterRows, RowReaderGivesThePageRowByRow) {
    // About 21 rows of 3001 bytes fit in 64 KiB, so 70 rows need more than three bands. The width
    // is also no multiple of 16, so each row ends in a partial block.
    const unsigned width = 3001, height = 70;
    std::vector<unsigned char> ink(size_t{width} * height);
    // Each row starts 3001 * 31 % 256 = 103 further on in the pattern than the one before, so no
    // two of the 70 rows are equal and a misplaced row is noticed.
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = static_cast<unsigned char>(i * 31 % 256);
    RasterFile file(MakeHeader(width, height, 8), ink);
    int w = 0, h = 0, stride = 0;
    unsigned char* image = file.Convert(&w, &h, &stride);
    ASSERT_NE(image, nullptr);
    // Asks for one row more than the page has; the count of exactly 70 proves that the extra
    // request returned null.
    const auto rows = file.ReadRows(height + 1);
    ASSERT_EQ(rows.size(), size_t{height});
    for (unsigned y = 0; y < height; ++y)
        ASSERT_EQ(rows[y], std::vector<unsigned char>(image + size_t{y} * width,
                                                      image + size_t{y + 1} * width))
            << y;
    std::free(image);

    RasterFile cut(MakeHeader(width, height, 8), std::vector<unsigned char>(size_t{width} * 40, 7));
    // Only an upper bound is checked: the 40 rows present may be given or held back when their
    // band is incomplete, but no row may be made up.
    EXPECT_LE(cut.ReadRows(height).size(), 40u);
}

TEST(RasterRows, OneBitPageGivesNoImage) {
    // The 4 bytes are the full page, 2 rows of 2 bytes, so the refusal comes from the bit depth
    // and not from missing data.
    RasterFile file(MakeHeader(16, 2, 1), std::vector<unsigned char>(4, 0));
    int width = 0, height = 0, stride = 0;
    EXPECT_EQ(file.Convert(&width, &height, &stride), nullptr);
}

TEST(RasterRows, RefusesImpossibleHeadersWithoutReading) {
    // The product is 2^47 - 2^16 bytes; in 32 bits it would wrap to 4294901760.
    cups_page_header2_t huge = MakeHeader(65536, 0x7fffffff, 8);  // 140 TB: must not wrap or try
    cups_page_header2_t beyond_int = MakeHeader(100, 10, 8);
    // 0x80000000 is one more than the largest int, the type in which width and stride are
    // reported. Both fields are raised together so that the row is not too short as well, which
    // would be another fault.
    beyond_int.cupsWidth = beyond_int.cupsBytesPerLine = 0x80000000u;
    cups_page_header2_t narrow = MakeHeader(100, 10, 8);
    narrow.cupsBytesPerLine = 50;  // rows could not hold their pixels
    struct Case {
        cups_page_header2_t header;
        PageFault fault;
    } cases[] = {
        {huge, PageFault::kTooLarge},
        {beyond_int, PageFault::kTooLarge},
        {narrow, PageFault::kRowsTooShort},
        {MakeHeader(100, 0, 8), PageFault::kEmpty},
        {MakeHeader(100, 10, 1), PageFault::kNotEightBits},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0, stride = 0;
        PageFault fault = PageFault::kNone;
        // The raster is null, so a header must be refused before the stream is touched.
        EXPECT_EQ(cupsRasterToGrayImage(nullptr, c.header, &width, &height, &stride, &fault),
                  nullptr);
        EXPECT_EQ(fault, c.fault) << c.header.cupsWidth << " x " << c.header.cupsHeight;
    }
}

TEST(RasterRows, DumpsHeaderFieldsInOrder) {
    cups_page_header2_t h = MakeHeader(576, 30, 8);
    h.ImagingBoundingBox[2] = 204;
    h.PageSize[0] = 204;
    h.PageSize[1] = 300;
    // Differs from the 8 bits per color on purpose, so that a mix-up of the two fields would show
    // in the text.
    h.cupsBitsPerPixel = 1;
    // The capture starts before the log is made and used, so that everything written to stderr
    // lands in the compared text.
    testing::internal::CaptureStderr();
    FilterJobLog log(stderr, "/dev/null");
    dump_cups_page_header(h, log);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out,
              "DEBUG: dump_cups_page_header...\n"
              "DEBUG: Duplex = 0\n"
              "DEBUG: HWResolution = [ 203 203 ]\n"
              "DEBUG: ImagingBoundingBox = [ 0 0 204 0 ]\n"
              "DEBUG: Margins = [ 0 0 ]\n"
              "DEBUG: ManualFeed = 0\n"
              "DEBUG: MediaPosition = 0\n"
              "DEBUG: MirrorPrint = 0\n"
              "DEBUG: NegativePrint = 0\n"
              "DEBUG: NumCopies = 1\n"
              "DEBUG: Orientation = 0\n"
              "DEBUG: PageSize = [ 204 300 ]\n"
              "DEBUG: cupsWidth = 576\n"
              "DEBUG: cupsHeight = 30\n"
              "DEBUG: cupsMediaType = 0\n"
              "DEBUG: cupsBitsPerColor = 8\n"
              "DEBUG: cupsBitsPerPixel = 1\n"
              "DEBUG: cupsBytesPerLine = 576\n"
              "DEBUG: cupsColorOrder = 0\n"
              "DEBUG: cupsColorSpace = 3\n"
              "DEBUG: cupsCompression = 0\n");
}

// The enumerated fields come from the stream as any 32-bit value; the dump shows the number.
TEST(RasterRows, DumpShowsEnumeratedFieldsOutsideTheirRangeAsNumbers) {
    cups_page_header2_t h = MakeHeader(8, 1, 1);
    const unsigned values[] = {7, 2, 3, 4, 5, 9, 4294967295u};
    void* fields[] = {&h.Duplex,      &h.ManualFeed,     &h.MirrorPrint,   &h.NegativePrint,
                      &h.Orientation, &h.cupsColorOrder, &h.cupsColorSpace};
    // memcpy stores the raw 32 bits without converting the number to the enumerated type, as a
    // stream read would. The last value has all bits set, and the dump prints it as a signed
    // number, -1.
    for (size_t i = 0; i < std::size(fields); ++i) std::memcpy(fields[i], &values[i], 4);
    testing::internal::CaptureStderr();
    FilterJobLog log(stderr, "/dev/null");
    dump_cups_page_header(h, log);
    const std::string out = testing::internal::GetCapturedStderr();
    for (const char* line :
         {"DEBUG: Duplex = 7\n", "DEBUG: ManualFeed = 2\n", "DEBUG: MirrorPrint = 3\n",
          "DEBUG: NegativePrint = 4\n", "DEBUG: Orientation = 5\n", "DEBUG: cupsColorOrder = 9\n",
          "DEBUG: cupsColorSpace = -1\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
}

}  // namespace
