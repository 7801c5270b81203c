/*
 * Packs gray pixels into bits, leftmost pixel in the top bit, setting those at or below a limit
 * that repeats every 16 columns.
 */
#include "image_reference.h"

void PackRowAtMostPlain(const unsigned char* row, int width, const unsigned char* limits16,
                        unsigned char* out) {
    const int bytes = width > 0 ? (width + 7) / 8 : 0;
    for (int i = 0; i < bytes; ++i) out[i] = 0;
    for (int x = 0; x < width; ++x)
        if (row[x] <= limits16[x & 15]) out[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
}
