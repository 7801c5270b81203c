/*
 * Builds a TSPL job in a PieceBuffer: setup lines for the options that are enabled, then CLS, the
 * inverted bitmap and PRINT. Text goes through AppendLine and the image through AppendBitmap, and
 * both drop a piece that does not fit whole. The finished memory passes to the caller, who frees
 * it.
 */
#include "encode_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "piece_buffer.h"

namespace {

// Formats one command line (at most 99 characters, like the printer's line buffer) and appends it.
template <typename... Args>
void AppendLine(PieceBuffer& buffer, const char* format, Args... args) {
    char line[100];
    // n is the length the full line would have had, which can exceed the array, so strlen measures
    // what was really stored.
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n <= 0) return;
    buffer.Append(line, std::strlen(line));
}

// Label size in mm: dots over resolution in single precision, then to mm in double.
int DotsToMillimetres(int64_t dots, int resolution) {
    // 576 dots at 203 dpi are about 2.837 inches, or 72.07 mm; adding 0.5 and truncating gives 72.
    const float inches = static_cast<float>(dots) / static_cast<float>(resolution);
    return static_cast<int>(static_cast<double>(inches) * 25.4 + 0.5);
}

// The BITMAP header, its image (white = 1 on this language) and the line end go in together.
void AppendBitmap(PieceBuffer& buffer, int bytes_per_row, int rows, const unsigned char* raster) {
    char head[100];
    std::snprintf(head, sizeof head, "BITMAP %d,%d,%d,%d,%d,", 0, 0, bytes_per_row, rows, 1);
    const size_t head_length = std::strlen(head);
    const size_t image = bytes_per_row > 0 && rows > 0 && raster
                             ? static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows)
                             : 0;
    // Header, image and the two line-end bytes are checked together, because a header without its
    // image bytes would make the printer take later commands as pixels.
    if (head_length + image + 2 > buffer.room()) return;
    buffer.Append(head, head_length);
    unsigned char* p = buffer.end();
    // The inverted bytes are written straight to end() and count only once Commit adds them to the
    // length.
    for (size_t i = 0; i < image; ++i) p[i] = static_cast<unsigned char>(~raster[i]);
    buffer.Commit(image);
    buffer.Append("\r\n", 2);
}

}  // namespace

unsigned char* RasterDataToTSPLPrintCmd(int bytes_per_row, int rows, const unsigned char* raster,
                                        size_t* length, TSPLPrintParam p) {
    *length = 0;
    PieceBuffer buffer(PieceBufferCapacity(bytes_per_row, rows));
    if (!buffer.ok()) return nullptr;
    // Both resolutions are divisors in DotsToMillimetres, so SIZE is left out unless each is at
    // least 1.
    if (p.horizontal_resolution >= 1 && p.vertical_resolution >= 1)
        AppendLine(buffer, "SIZE %d mm,%d mm\r\n",
                   DotsToMillimetres(int64_t{bytes_per_row} * 8, p.horizontal_resolution),
                   DotsToMillimetres(rows, p.vertical_resolution));
    if (p.reference_enabled)
        AppendLine(buffer, "REFERENCE %d,%d\r\n", p.reference_x, p.reference_y);
    if (p.black_line_enabled)
        AppendLine(buffer, "BLINE %.2f mm,%.2f mm\r\n", p.black_line_height, p.black_line_offset);
    if (p.gap_enabled) AppendLine(buffer, "GAP %.2f mm,%.2f mm\r\n", p.gap_height, p.gap_offset);
    if (p.offset_enabled) AppendLine(buffer, "OFFSET %.2f mm\r\n", p.offset);
    if (p.density_enabled) AppendLine(buffer, "DENSITY %d\r\n", p.density);
    if (p.speed_enabled) AppendLine(buffer, "SPEED %d\r\n", p.speed);
    if (p.tear_enabled) AppendLine(buffer, "SET TEAR %s\r\n", p.tear_on ? "ON" : "OFF");
    if (p.peel_enabled) AppendLine(buffer, "SET PEEL %s\r\n", p.peel_on ? "ON" : "OFF");
    AppendLine(buffer, "%s", "CLS\r\n");
    AppendBitmap(buffer, bytes_per_row, rows, raster);
    AppendLine(buffer, "%s", "PRINT 1,1\r\n");
    *length = buffer.length();
    // Release resets the length to 0, so *length has to be read before this call.
    return buffer.Release();
}
