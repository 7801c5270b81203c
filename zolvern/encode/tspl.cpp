#include "zolvern/encode/tspl.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "zolvern/encode/piece_sink.h"

namespace {

// Label size in mm: dots over resolution in single precision, then to mm in double.
int DotsToMillimetres(int64_t dots, int resolution) {
    const float inches = static_cast<float>(dots) / static_cast<float>(resolution);
    return static_cast<int>(static_cast<double>(inches) * 25.4 + 0.5);
}

// Formats one command line (at most 99 characters, like the printer's line buffer) and sends
// it as a piece.
template <typename... Args>
void Line(PieceSink& out, const char* format, Args... args) {
    char line[100];
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n <= 0) return;
    out.Piece(line, std::strlen(line));
}

// The BITMAP header, its image (white = 1 on this language) and the line end go in together;
// the image is inverted a piece at a time on its way.
void Bitmap(PieceSink& out, int bytes_per_row, int rows, const unsigned char* raster) {
    char head[100];
    std::snprintf(head, sizeof head, "BITMAP %d,%d,%d,%d,%d,", 0, 0, bytes_per_row, rows, 1);
    const size_t head_length = std::strlen(head);
    const size_t image = bytes_per_row > 0 && rows > 0 && raster
                             ? static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows)
                             : 0;
    if (head_length + image + 2 > out.room()) return;
    out.Part(head, head_length);
    unsigned char inverted[4096];
    for (size_t done = 0; done < image;) {
        const size_t n = image - done < sizeof inverted ? image - done : sizeof inverted;
        for (size_t i = 0; i < n; ++i) inverted[i] = static_cast<unsigned char>(~raster[done + i]);
        out.Part(inverted, n);
        done += n;
    }
    out.Part("\r\n", 2);
}

}  // namespace

bool WriteTsplPage(ByteSink& sink, int bytes_per_row, int rows, const unsigned char* raster,
                   const TSPLPrintParam& p) {
    PieceSink out(sink, PageCommandCapacity(bytes_per_row, rows));
    if (p.horizontal_resolution >= 1 && p.vertical_resolution >= 1)
        Line(out, "SIZE %d mm,%d mm\r\n",
             DotsToMillimetres(int64_t{bytes_per_row} * 8, p.horizontal_resolution),
             DotsToMillimetres(rows, p.vertical_resolution));
    if (p.reference_enabled) Line(out, "REFERENCE %d,%d\r\n", p.reference_x, p.reference_y);
    if (p.black_line_enabled)
        Line(out, "BLINE %.2f mm,%.2f mm\r\n", p.black_line_height, p.black_line_offset);
    if (p.gap_enabled) Line(out, "GAP %.2f mm,%.2f mm\r\n", p.gap_height, p.gap_offset);
    if (p.offset_enabled) Line(out, "OFFSET %.2f mm\r\n", p.offset);
    if (p.density_enabled) Line(out, "DENSITY %d\r\n", p.density);
    if (p.speed_enabled) Line(out, "SPEED %d\r\n", p.speed);
    if (p.tear_enabled) Line(out, "SET TEAR %s\r\n", p.tear_on ? "ON" : "OFF");
    if (p.peel_enabled) Line(out, "SET PEEL %s\r\n", p.peel_on ? "ON" : "OFF");
    Line(out, "%s", "CLS\r\n");
    Bitmap(out, bytes_per_row, rows, raster);
    Line(out, "%s", "PRINT 1,1\r\n");
    return out.ok();
}
