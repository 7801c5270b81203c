/*
 * Packs each raster row as its own command, choosing between a list of value and run pairs and the
 * plain bytes. A sizing pass picks the form before anything is written, so the same routine can
 * also just measure a row. The command writer and the length calculation both rely on it, which
 * keeps their sizes in step.
 */
#include "zolvern/encode/compressed.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zolvern/encode/le16.h"

namespace {

constexpr int kMaxPairBytes = 255;
constexpr int kMaxRun = 255;

// Length of the run of equal bytes starting at row[i].
int RunLength(const unsigned char* row, int length, int i) {
    int j = i + 1;
    while (j < length && row[j] == row[i]) ++j;
    return j - i;
}

// Size of the pair list, or -1 as soon as the raw form is certain to be chosen.
int PairBytes(const unsigned char* row, int length) {
    int pairs = 0;
    for (int i = 0; i < length;) {
        const int run = RunLength(row, length, i);
        pairs += 2;
        // A run above 255 does not fit its count byte and is not split: 300 equal bytes go out
        // raw. Pairs must also be smaller than the row itself.
        if (run > kMaxRun || pairs >= length || pairs > kMaxPairBytes) return -1;
        i += run;
    }
    return pairs < length ? pairs : -1;
}

}  // namespace

// Writes a leading byte, then the data, and returns the size of both; a null `out` only measures.
// The leading byte is the pair list's size, or 0 for raw. 48 zero bytes become 02 00 30, 3 bytes
// instead of 49. The result never exceeds length + 1, which `out` must have room for.
size_t CompressDataBuf(const unsigned char* row, int length, unsigned char* out) {
    if (length < 0) return 0;
    const int pairs = PairBytes(row, length);
    // An empty row takes the raw form: a single 0 byte.
    if (pairs < 0 || length == 0) {
        if (out) {
            out[0] = 0x00;
            if (length) std::memcpy(out + 1, row, static_cast<size_t>(length));
        }
        return static_cast<size_t>(length) + 1;
    }
    if (out) {
        *out++ = static_cast<unsigned char>(pairs);
        for (int i = 0; i < length;) {
            const int run = RunLength(row, length, i);
            *out++ = row[i];
            *out++ = static_cast<unsigned char>(run);
            i += run;
        }
    }
    return static_cast<size_t>(pairs) + 1;
}

namespace {

constexpr size_t kCompressedHead = 5;

// The raw form (row + 1) must fit the 16-bit payload length.
bool FitsCompressed(int bytes_per_row) {
    // Widened before adding 1, so the largest int cannot overflow.
    return bytes_per_row > 0 && FitsField16(int64_t{bytes_per_row} + 1);
}

}  // namespace

CompressedRows::CompressedRows(ByteSink& out, int bytes_per_row)
    : out_(out), bytes_per_row_(bytes_per_row) {
    // A width that does not fit leaves the buffer null, and Band then refuses.
    if (FitsCompressed(bytes_per_row))
        command_ = static_cast<unsigned char*>(
            std::malloc(static_cast<size_t>(bytes_per_row) + 1 + kCompressedHead));
}

CompressedRows::~CompressedRows() { std::free(command_); }

bool CompressedRows::Band(const unsigned char* bits, int rows) {
    if (command_ == nullptr) return false;
    const size_t row_bytes = static_cast<size_t>(bytes_per_row_);
    for (int y = 0; y < rows; ++y) {
        const size_t payload = CompressDataBuf(bits + row_bytes * static_cast<size_t>(y),
                                               bytes_per_row_, command_ + kCompressedHead);
        command_[0] = 0x1F;
        command_[1] = 0x28;
        command_[2] = 0x50;
        // The length field counts the payload without the 5 head bytes: 3 for the 48 zero bytes,
        // in a command of 8.
        PutLE16(command_ + 3, static_cast<int64_t>(payload));
        if (!out_.Put(command_, payload + kCompressedHead)) return false;
    }
    return true;
}

// Adds up what Band would write for these rows, without writing; 0 when the width does not fit or
// there are no rows.
size_t CompressedRowsLength(int bytes_per_row, int rows, const unsigned char* raster) {
    if (!FitsCompressed(bytes_per_row) || rows <= 0) return 0;
    size_t total = 0;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row =
            raster + static_cast<size_t>(bytes_per_row) * static_cast<size_t>(y);
        total += CompressDataBuf(row, bytes_per_row, nullptr) + kCompressedHead;
    }
    return total;
}
