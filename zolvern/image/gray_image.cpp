/*
 * Inverts ink bytes to luminance, 16 at a time with SSE2, and works out a page's byte count from
 * its raster header, returning a fault when a check fails. The two functions share no state.
 */
#include "zolvern/image/gray_image.h"

#include <climits>

#include "zolvern/image/simd.h"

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
    // Takes the tail the 16-byte loop leaves, bytes 32 to 34 of 35, or the whole buffer without
    // SSE2.
    for (; i < count; ++i) gray[i] = static_cast<unsigned char>(255 - ink[i]);
}

PageFault CheckGrayPageSize(const cups_page_header2_t& header, size_t* size) {
    if (header.cupsBitsPerPixel != 8) return PageFault::kNotEightBits;
    // With both factors at most 2^31 - 1, the product below cannot wrap a 64-bit size_t.
    if (header.cupsWidth > INT_MAX || header.cupsHeight > INT_MAX ||
        header.cupsBytesPerLine > INT_MAX)
        return PageFault::kTooLarge;
    if (header.cupsBytesPerLine < header.cupsWidth) return PageFault::kRowsTooShort;
    *size = size_t{header.cupsBytesPerLine} * header.cupsHeight;
    if (*size == 0) return PageFault::kEmpty;
    return *size <= kMaxGrayImageBytes ? PageFault::kNone : PageFault::kTooLarge;
}
