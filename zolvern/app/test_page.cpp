#include "zolvern/app/test_page.h"

#include <cups/raster.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

int Dots(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4); }

// The ruler's tick at printable column x: 1 mm long every millimetre, 2 mm every five,
// 3 mm every ten.
bool RulerTick(int x, int y, int dpi) {
    // The millimetre that starts at column x, if one does: x is its first dot.
    for (int mm = x * 254 / (dpi * 10); mm <= x * 254 / (dpi * 10) + 1; ++mm) {
        if (Dots(mm, dpi) != x) continue;
        const double length = mm % 10 == 0 ? 3.0 : mm % 5 == 0 ? 2.0 : 1.0;
        return y < Dots(length, dpi);
    }
    return false;
}

}  // namespace

unsigned char TestPageInk(int x, int y, int width, int height, int margin, int dpi) {
    const int left = margin, right = width - margin;
    if (x < left || x >= right) return 0;
    const int line = Dots(0.5, dpi) > 0 ? Dots(0.5, dpi) : 1;
    // The frame.
    if (x < left + line || x >= right - line || y < line || y >= height - line) return 255;
    const int px = x - left, inner = right - left;
    const int band = Dots(5, dpi);
    // Bands from the top: ruler, checkerboards of 1, 2, 4 and 8 dots, the gray ramp, then a
    // cross over the rest.
    if (y < line + band) return RulerTick(px, y - line, dpi) ? 255 : 0;
    const int row = (y - line - band) / band;
    if (row < 4) {
        const int cell = 1 << row;
        return ((px / cell + y / cell) % 2) != 0 ? 255 : 0;
    }
    if (row == 4) return static_cast<unsigned char>(px * 255 / (inner > 1 ? inner - 1 : 1));
    const int top = line + 6 * band, rest = height - line - top;
    if (rest <= 0) return 0;
    const int diagonal = static_cast<int>(static_cast<long>(y - top) * inner / rest);
    return std::abs(px - diagonal) < line || std::abs(inner - 1 - px - diagonal) < line ? 255 : 0;
}

bool WriteTestPage(int fd, int width, int length, int margin, int dpi) {
    cups_page_header2_t h;
    if (!cupsRasterInitPWGHeader(&h, pwgMediaForSize(width, length), "black_8", dpi, dpi,
                                 "one-sided", nullptr)) {
        close(fd);
        return false;
    }
    h.NumCopies = 1;
    cups_raster_t* ras = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
    bool written = ras != nullptr && cupsRasterWriteHeader2(ras, &h) != 0;
    const int w = static_cast<int>(h.cupsWidth), rows = static_cast<int>(h.cupsHeight);
    const int margin_dots = static_cast<int>(static_cast<long>(margin) * dpi / 2540);
    std::vector<unsigned char> line(h.cupsBytesPerLine);
    for (int y = 0; written && y < rows; ++y) {
        for (int x = 0; x < w; ++x) line[x] = TestPageInk(x, y, w, rows, margin_dots, dpi);
        written = cupsRasterWritePixels(ras, line.data(), h.cupsBytesPerLine) == h.cupsBytesPerLine;
    }
    if (ras != nullptr) cupsRasterClose(ras);
    return close(fd) == 0 && written;
}
