#include "encode_reference.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "piece_buffer.h"

namespace {

constexpr int kBandRows = 24;

void AppendBytes(PieceBuffer& buffer, std::initializer_list<unsigned char> bytes) {
    buffer.Append(bytes.begin(), bytes.size());
}

// Encodes the image in the chosen form straight into the buffer when it fits whole.
void AppendImage(PieceBuffer& buffer, int bytes_per_row, int rows, const unsigned char* raster,
                 int compression) {
    const int dots = bytes_per_row * 8;
    if (compression == kJplJbig) {
        // A JBIG size query costs a whole encoding: encode once into the room left and keep the
        // image only when all of it fit. Bytes of an image left out lie past the buffer's length.
        size_t written = 0;
        const size_t needed =
            RasterDataToJBIG5Cmd(dots, rows, raster, buffer.end(), buffer.room(), &written);
        if (needed != 0 && written == needed) buffer.Commit(written);
        return;
    }
    size_t size = 0;
    if (compression == kJplRunLength)
        size = RasterDataToCompressCmd(dots, rows, raster, nullptr);
    else
        size =
            RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, rows, raster, kBandRows, nullptr);
    if (size == 0 || size > buffer.room()) return;
    if (compression == kJplRunLength) {
        RasterDataToCompressCmd(dots, rows, raster, buffer.end());
    } else {
        RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, rows, raster, kBandRows,
                                               buffer.end());
    }
    buffer.Commit(size);
}

// Paper feed after printing: whole 255-dot steps, then the remainder.
void AppendFeed(PieceBuffer& buffer, int feed_mm, int vertical_resolution) {
    if (feed_mm <= 0) return;
    const double exact = feed_mm / 25.4 * vertical_resolution + 0.5;
    // Beyond what the buffer could ever take anyway; keeps the conversion defined.
    const int64_t dots = exact >= 1e12 ? int64_t{1000000000000} : static_cast<int64_t>(exact);
    if (dots <= 0) return;
    for (int64_t i = 0; i < dots / 255 && buffer.room() >= 3; ++i)
        AppendBytes(buffer, {0x1B, 0x4A, 0xFF});
    if (dots % 255 > 0) AppendBytes(buffer, {0x1B, 0x4A, static_cast<unsigned char>(dots % 255)});
}

}  // namespace

unsigned char* RasterDataToJPLPrintCmd(int bytes_per_row, int rows, const unsigned char* raster,
                                       size_t* length, JPLPrintParam p) {
    *length = 0;
    PieceBuffer buffer(PieceBufferCapacity(bytes_per_row, rows));
    if (!buffer.ok()) return nullptr;
    if (p.density_enabled && p.density >= 0 && p.density <= 15)
        AppendBytes(buffer, {0x12, 0x23, static_cast<unsigned char>(p.density)});
    if (p.speed_enabled) {
        const int64_t v = int64_t{p.speed} * 25;
        if (v > 0)
            AppendBytes(buffer, {0x1F, 0x28, 0x73, 0x02, 0x00, static_cast<unsigned char>(v & 0xFF),
                                 static_cast<unsigned char>((v >> 8) & 0xFF)});
    }
    if (p.paper_type == kJplGapLabels) AppendBytes(buffer, {0x1A, 0x0C, 0xFF});
    if (bytes_per_row >= 1 && rows >= 1 && raster && bytes_per_row <= INT32_MAX / 8)
        AppendImage(buffer, bytes_per_row, rows, raster, p.image_compression);
    if (p.paper_type == kJplGapLabels) AppendBytes(buffer, {0x1A, 0x0C, 0x00});
    AppendFeed(buffer, p.finish_print_feed, p.vertical_resolution);
    if (p.finish_print_cut == kJplPartialCut) AppendBytes(buffer, {0x1B, 0x6D});
    if (p.finish_print_cut == kJplFullCut) AppendBytes(buffer, {0x1B, 0x69});
    *length = buffer.length();
    return buffer.Release();
}
