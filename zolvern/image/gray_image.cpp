#include "zolvern/image/gray_image.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zolvern/image/page_memory.h"
#include "zolvern/image/simd.h"

namespace {

// The enumerated header fields hold whatever 32-bit value the stream carried, and reading one
// as its enumeration type is undefined outside the enumeration: the dump shows the raw number.
template <typename Field>
int RawNumber(const Field& field) {
    static_assert(sizeof(Field) == sizeof(unsigned));
    unsigned raw = 0;
    std::memcpy(&raw, &field, sizeof raw);
    return static_cast<int>(raw);
}

}  // namespace

void dump_cups_page_header(const cups_page_header2_t& h) {
    std::fprintf(stderr, "DEBUG: dump_cups_page_header...\n");
    std::fprintf(stderr, "DEBUG: Duplex = %d\n", RawNumber(h.Duplex));
    std::fprintf(stderr, "DEBUG: HWResolution = [ %d %d ]\n", static_cast<int>(h.HWResolution[0]),
                 static_cast<int>(h.HWResolution[1]));
    std::fprintf(
        stderr, "DEBUG: ImagingBoundingBox = [ %d %d %d %d ]\n",
        static_cast<int>(h.ImagingBoundingBox[0]), static_cast<int>(h.ImagingBoundingBox[1]),
        static_cast<int>(h.ImagingBoundingBox[2]), static_cast<int>(h.ImagingBoundingBox[3]));
    std::fprintf(stderr, "DEBUG: Margins = [ %d %d ]\n", static_cast<int>(h.Margins[0]),
                 static_cast<int>(h.Margins[1]));
    std::fprintf(stderr, "DEBUG: ManualFeed = %d\n", RawNumber(h.ManualFeed));
    std::fprintf(stderr, "DEBUG: MediaPosition = %d\n", static_cast<int>(h.MediaPosition));
    std::fprintf(stderr, "DEBUG: MirrorPrint = %d\n", RawNumber(h.MirrorPrint));
    std::fprintf(stderr, "DEBUG: NegativePrint = %d\n", RawNumber(h.NegativePrint));
    std::fprintf(stderr, "DEBUG: NumCopies = %d\n", static_cast<int>(h.NumCopies));
    std::fprintf(stderr, "DEBUG: Orientation = %d\n", RawNumber(h.Orientation));
    std::fprintf(stderr, "DEBUG: PageSize = [ %d %d ]\n", static_cast<int>(h.PageSize[0]),
                 static_cast<int>(h.PageSize[1]));
    std::fprintf(stderr, "DEBUG: cupsWidth = %d\n", static_cast<int>(h.cupsWidth));
    std::fprintf(stderr, "DEBUG: cupsHeight = %d\n", static_cast<int>(h.cupsHeight));
    std::fprintf(stderr, "DEBUG: cupsMediaType = %d\n", static_cast<int>(h.cupsMediaType));
    std::fprintf(stderr, "DEBUG: cupsBitsPerColor = %d\n", static_cast<int>(h.cupsBitsPerColor));
    std::fprintf(stderr, "DEBUG: cupsBitsPerPixel = %d\n", static_cast<int>(h.cupsBitsPerPixel));
    std::fprintf(stderr, "DEBUG: cupsBytesPerLine = %d\n", static_cast<int>(h.cupsBytesPerLine));
    std::fprintf(stderr, "DEBUG: cupsColorOrder = %d\n", RawNumber(h.cupsColorOrder));
    std::fprintf(stderr, "DEBUG: cupsColorSpace = %d\n", RawNumber(h.cupsColorSpace));
    std::fprintf(stderr, "DEBUG: cupsCompression = %d\n", static_cast<int>(h.cupsCompression));
}

namespace {

// Raster bytes asked of libcups at a time: small enough to stay in the cache for inverting.
constexpr size_t kReadChunk = size_t{64} << 10;

// Reads exactly `size` bytes, inverting each piece while it is still in the cache; libcups
// may hand back less than asked near a damaged stream end.
bool ReadAllPixelsInverted(cups_raster_t* ras, unsigned char* dst, size_t size) {
    while (size > 0) {
        const unsigned request = static_cast<unsigned>(size < kReadChunk ? size : kReadChunk);
        const unsigned got = cupsRasterReadPixels(ras, dst, request);
        if (got == 0) return false;
        InkToGray(dst, dst, got);
        dst += got;
        size -= got;
    }
    return true;
}

}  // namespace

void InkToGray(const unsigned char* ink, unsigned char* gray, size_t count) {
    size_t i = 0;
#if defined(ZOLVERN_SSE2)
    // 255 - v is v with every bit flipped. Each block is read before it is written, so the
    // buffer may be the same.
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ink + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(gray + i), _mm_xor_si128(v, ones));
    }
#endif
    for (; i < count; ++i) gray[i] = static_cast<unsigned char>(255 - ink[i]);
}

PageFault CheckGrayPageHeader(const cups_page_header2_t& header, size_t* size) {
    dump_cups_page_header(header);
    return CheckGrayPageSize(header, size);
}

PageFault CheckGrayPageSize(const cups_page_header2_t& header, size_t* size) {
    if (header.cupsBitsPerPixel != 8) return PageFault::kNotEightBits;
    if (header.cupsWidth > INT_MAX || header.cupsHeight > INT_MAX ||
        header.cupsBytesPerLine > INT_MAX)
        return PageFault::kTooLarge;
    if (header.cupsBytesPerLine < header.cupsWidth) return PageFault::kRowsTooShort;
    *size = size_t{header.cupsBytesPerLine} * header.cupsHeight;
    if (*size == 0) return PageFault::kEmpty;
    return *size <= kMaxGrayImageBytes ? PageFault::kNone : PageFault::kTooLarge;
}

GrayRowReader::GrayRowReader(cups_raster_t* ras, const cups_page_header2_t& header)
    : ras_(ras), stride_(header.cupsBytesPerLine), rows_left_(header.cupsHeight) {
    const size_t rows = stride_ > 0 ? kReadChunk / stride_ : 1;
    chunk_rows_ = rows < 1 ? 1 : rows > rows_left_ ? rows_left_ : rows;
    const size_t bytes = chunk_rows_ * stride_;
    buffer_ = static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1));
}

GrayRowReader::~GrayRowReader() { std::free(buffer_); }

const unsigned char* GrayRowReader::GrayRow(int) {
    if (next_ == held_) {
        const size_t rows = rows_left_ < chunk_rows_ ? rows_left_ : chunk_rows_;
        if (rows == 0 || !ReadAllPixelsInverted(ras_, buffer_, rows * stride_)) {
            cut_short_ = rows != 0;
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
