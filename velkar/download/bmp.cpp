#include "velkar/download/bmp.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>

#include "velkar/download/file_open.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool ReadExactly(std::FILE* file, void* buffer, size_t length) {
    return std::fread(buffer, 1, length, file) == length;
}

// The fields of the file header and the first 20 bytes of the info header.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitDepth = 0;
    uint32_t compression = 0;
};

bool ReadHeader(std::FILE* file, BmpHeader& header) {
    uint8_t signature[2];
    uint8_t fileHeader[12];
    uint8_t info[20];
    if (!ReadExactly(file, signature, 2) || signature[0] != 'B' || signature[1] != 'M')
        return false;
    if (!ReadExactly(file, fileHeader, sizeof fileHeader)) return false;
    if (!ReadExactly(file, info, sizeof info)) return false;
    header.dataOffset = Le32(fileHeader + 8);
    header.infoSize = Le32(info);
    header.width = int32_t(Le32(info + 4));
    header.height = int32_t(Le32(info + 8));
    header.bitDepth = Le16(info + 14);
    header.compression = Le32(info + 16);
    return true;
}

// Only the uncompressed palette and 24-bit forms are read. An info header shorter than the
// 20 bytes read (the old 12-byte core header) lays its fields out differently, so it is
// refused rather than misread. INT32_MIN rows have no positive count.
bool IsSupported(const BmpHeader& h) {
    const bool depthOk = h.bitDepth == 1 || h.bitDepth == 4 || h.bitDepth == 8 || h.bitDepth == 24;
    return depthOk && h.width > 0 && h.height != 0 && h.height != INT32_MIN && h.compression == 0 &&
           h.infoSize >= 20;
}

// Palette entries are stored blue, green, red, reserved.
bool ReadPalette(std::FILE* file, const BmpHeader& h, uint8_t (&palette)[256][4]) {
    const uint32_t skip = h.infoSize - 20;
    if (skip > uint32_t(LONG_MAX) || std::fseek(file, long(skip), SEEK_CUR) != 0) return false;
    const size_t entries = size_t(1) << h.bitDepth;
    return ReadExactly(file, palette, entries * 4);
}

// Checks before allocating that the file holds every row it claims, so that a header
// announcing a huge picture fails as a short file instead of exhausting memory.
bool FileHoldsRows(std::FILE* file, const BmpHeader& h, uint64_t stride, uint64_t rows) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, here, SEEK_SET) != 0) return false;
    return uint64_t(h.dataOffset) + stride * rows <= uint64_t(end);
}

void ConvertRow(const uint8_t* row, int32_t width, int bitDepth, const uint8_t (&palette)[256][4],
                uint8_t* out) {
    for (int32_t x = 0; x < width; ++x, out += 3) {
        if (bitDepth == 24) {
            const uint8_t* bgr = row + size_t(x) * 3;
            out[0] = bgr[2], out[1] = bgr[1], out[2] = bgr[0];
            continue;
        }
        unsigned index = 0;
        if (bitDepth == 8) index = row[x];
        if (bitDepth == 4) index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
        if (bitDepth == 1) index = (row[x / 8] >> (7 - x % 8)) & 0x01;
        out[0] = palette[index][2], out[1] = palette[index][1], out[2] = palette[index][0];
    }
}

}  // namespace

bool ReadBmpFile(const std::filesystem::path& path, RgbImage& image) {
    image = RgbImage{};
    FilePtr file(OpenFileForReading(path, false));
    BmpHeader h;
    if (!file || !ReadHeader(file.get(), h) || !IsSupported(h)) return false;
    uint8_t palette[256][4] = {};
    if (h.bitDepth != 24 && !ReadPalette(file.get(), h, palette)) return false;

    const uint64_t rows = h.height < 0 ? uint64_t(-int64_t(h.height)) : uint64_t(h.height);
    const uint64_t stride = (uint64_t(h.width) * h.bitDepth + 31) / 32 * 4;
    const uint64_t rgbRow = uint64_t(h.width) * 3;
    if (!FileHoldsRows(file.get(), h, stride, rows) || rgbRow * rows > SIZE_MAX) return false;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[stride]);
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[rgbRow * rows]);
    if (!row || !pixels || std::fseek(file.get(), long(h.dataOffset), SEEK_SET) != 0) return false;

    for (uint64_t i = 0; i < rows; ++i) {
        if (!ReadExactly(file.get(), row.get(), stride)) return false;
        const uint64_t target = h.height > 0 ? rows - 1 - i : i;
        ConvertRow(row.get(), h.width, h.bitDepth, palette, pixels.get() + target * rgbRow);
    }
    image.width = h.width;
    image.height = int32_t(rows);
    image.bitDepth = h.bitDepth;
    image.pixels = std::move(pixels);
    return true;
}
