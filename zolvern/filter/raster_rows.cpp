/*
 * Logs the fields of a page header and turns a libcups raster stream into gray rows. GrayRowReader
 * fills one heap buffer with a band of whole rows, inverts it in place and hands out pointers into
 * it until the band is used up, so a row pointer holds only until a later call reads the next
 * band. Reading moves the shared stream forward, and ok() must be true before the first GrayRow.
 */
#include "zolvern/filter/raster_rows.h"

#include <cstdlib>
#include <cstring>

#include "zolvern/image/gray_image.h"

namespace {

// The enumerated header fields hold whatever 32-bit value the stream carried, and reading one
// as its enumeration type is undefined outside the enumeration: the dump shows the raw number.
template <typename Field>
int RawNumber(const Field& field) {
    // The memcpy below takes sizeof raw bytes, so a field of another size would be overread or
    // copied in part.
    static_assert(sizeof(Field) == sizeof(unsigned));
    unsigned raw = 0;
    std::memcpy(&raw, &field, sizeof raw);
    return static_cast<int>(raw);
}

}  // namespace

void dump_cups_page_header(const cups_page_header2_t& h, JobLog& log) {
    log.Say(LogLevel::kDebug, "dump_cups_page_header...");
    // Enumerated fields go through RawNumber and plain unsigned ones through a cast, so each
    // argument is the int that %d expects.
    Sayf(log, LogLevel::kDebug, "Duplex = %d", RawNumber(h.Duplex));
    Sayf(log, LogLevel::kDebug, "HWResolution = [ %d %d ]", static_cast<int>(h.HWResolution[0]),
         static_cast<int>(h.HWResolution[1]));
    Sayf(log, LogLevel::kDebug, "ImagingBoundingBox = [ %d %d %d %d ]",
         static_cast<int>(h.ImagingBoundingBox[0]), static_cast<int>(h.ImagingBoundingBox[1]),
         static_cast<int>(h.ImagingBoundingBox[2]), static_cast<int>(h.ImagingBoundingBox[3]));
    Sayf(log, LogLevel::kDebug, "Margins = [ %d %d ]", static_cast<int>(h.Margins[0]),
         static_cast<int>(h.Margins[1]));
    Sayf(log, LogLevel::kDebug, "ManualFeed = %d", RawNumber(h.ManualFeed));
    Sayf(log, LogLevel::kDebug, "MediaPosition = %d", static_cast<int>(h.MediaPosition));
    Sayf(log, LogLevel::kDebug, "MirrorPrint = %d", RawNumber(h.MirrorPrint));
    Sayf(log, LogLevel::kDebug, "NegativePrint = %d", RawNumber(h.NegativePrint));
    Sayf(log, LogLevel::kDebug, "NumCopies = %d", static_cast<int>(h.NumCopies));
    Sayf(log, LogLevel::kDebug, "Orientation = %d", RawNumber(h.Orientation));
    Sayf(log, LogLevel::kDebug, "PageSize = [ %d %d ]", static_cast<int>(h.PageSize[0]),
         static_cast<int>(h.PageSize[1]));
    Sayf(log, LogLevel::kDebug, "cupsWidth = %d", static_cast<int>(h.cupsWidth));
    Sayf(log, LogLevel::kDebug, "cupsHeight = %d", static_cast<int>(h.cupsHeight));
    Sayf(log, LogLevel::kDebug, "cupsMediaType = %d", static_cast<int>(h.cupsMediaType));
    Sayf(log, LogLevel::kDebug, "cupsBitsPerColor = %d", static_cast<int>(h.cupsBitsPerColor));
    Sayf(log, LogLevel::kDebug, "cupsBitsPerPixel = %d", static_cast<int>(h.cupsBitsPerPixel));
    Sayf(log, LogLevel::kDebug, "cupsBytesPerLine = %d", static_cast<int>(h.cupsBytesPerLine));
    Sayf(log, LogLevel::kDebug, "cupsColorOrder = %d", RawNumber(h.cupsColorOrder));
    Sayf(log, LogLevel::kDebug, "cupsColorSpace = %d", RawNumber(h.cupsColorSpace));
    Sayf(log, LogLevel::kDebug, "cupsCompression = %d", static_cast<int>(h.cupsCompression));
}

namespace {

// Raster bytes asked of libcups at a time: small enough to stay in the cache for inverting.
constexpr size_t kReadChunk = size_t{64} << 10;

// Reads exactly `size` bytes, inverting each piece while it is still in the cache; libcups
// may hand back less than asked near a damaged stream end.
bool ReadAllPixelsInverted(cups_raster_t* ras, unsigned char* dst, size_t size) {
    while (size > 0) {
        // The smaller size is picked in size_t before narrowing, so the cast sees at most 65536
        // and loses nothing.
        const unsigned request = static_cast<unsigned>(size < kReadChunk ? size : kReadChunk);
        const unsigned got = cupsRasterReadPixels(ras, dst, request);
        // A short read just goes round again for the rest; only a read of nothing ends the loop
        // early.
        if (got == 0) return false;
        InkToGray(dst, dst, got);
        dst += got;
        size -= got;
    }
    return true;
}

}  // namespace

GrayRowReader::GrayRowReader(cups_raster_t* ras, const cups_page_header2_t& header)
    : ras_(ras), stride_(header.cupsBytesPerLine), rows_left_(header.cupsHeight) {
    // Whole rows per band: a stride of 832 gives 65536 / 832 = 78. A stride above 65536 gives 0,
    // raised to 1 below, and a stride of 0 must not reach the division.
    const size_t rows = stride_ > 0 ? kReadChunk / stride_ : 1;
    chunk_rows_ = rows < 1 ? 1 : rows > rows_left_ ? rows_left_ : rows;
    const size_t bytes = chunk_rows_ * stride_;
    // malloc(0) may return null, which ok() would report as a failed allocation, so at least one
    // byte is asked for.
    buffer_ = static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1));
}

GrayRowReader::~GrayRowReader() { std::free(buffer_); }

const unsigned char* GrayRowReader::GrayRow(int) {
    // Both counters start at 0, so the first call reads a band too.
    if (next_ == held_) {
        // The last band may be shorter: 200 rows in bands of 78 are read as 78, 78 and 44.
        const size_t rows = rows_left_ < chunk_rows_ ? rows_left_ : chunk_rows_;
        if (rows == 0 || !ReadAllPixelsInverted(ras_, buffer_, rows * stride_)) {
            // With no rows due this is the normal end of the page; a failed read with rows still
            // due is a cut.
            cut_short_ = rows != 0;
            // With nothing left due, later calls return null without touching the stream again.
            rows_left_ = 0;
            held_ = next_ = 0;
            return nullptr;
        }
        rows_left_ -= rows;
        held_ = rows;
        next_ = 0;
    }
    return buffer_ + stride_ * next_++;
}
