#include "zolvern/image/pack_row.h"

#include "zolvern/image/simd.h"

namespace {

// Packs pixels [x, x + count) (count <= 8, x a multiple of 8) into one byte.
inline unsigned char PackByte(const unsigned char* row, int x, int count,
                              const unsigned char* limits16) {
    unsigned bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= static_cast<unsigned>(row[x + i] <= limits16[(x + i) & 15]) << (7 - i);
    return static_cast<unsigned char>(bits);
}

// Packs the whole bytes from column x on, then the short last byte; x is a multiple of 8.
void PackFrom(const unsigned char* row, int x, int width, const unsigned char* limits16,
              unsigned char* out) {
    for (; x + 8 <= width; x += 8) out[x >> 3] = PackByte(row, x, 8, limits16);
    if (x < width) out[x >> 3] = PackByte(row, x, width - x, limits16);
}

#if defined(ZOLVERN_SSE2)
// Byte with its bit order reversed: the movemask puts the leftmost pixel in the lowest bit.
struct BitReverseTable {
    unsigned char value[256];
    constexpr BitReverseTable() : value() {
        for (int i = 0; i < 256; ++i) {
            int r = 0;
            for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
            value[i] = static_cast<unsigned char>(r);
        }
    }
};
constexpr BitReverseTable kBitReverse;
#endif

}  // namespace

void PackRowAtMost(const unsigned char* row, int width, const unsigned char* limits16,
                   unsigned char* out) {
#if defined(ZOLVERN_SSE2)
    const __m128i limits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(limits16));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        // Unsigned v <= limit, as min(v, limit) == v.
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limits), v)));
        out[x >> 3] = kBitReverse.value[mask & 0xFF];
        out[(x >> 3) + 1] = kBitReverse.value[mask >> 8];
    }
    PackFrom(row, x, width, limits16, out);
#else
    PackRowAtMostPortable(row, width, limits16, out);
#endif
}

void PackRowAtMostPortable(const unsigned char* row, int width, const unsigned char* limits16,
                           unsigned char* out) {
    PackFrom(row, 0, width, limits16, out);
}
