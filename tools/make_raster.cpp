// zolvern-make-raster WIDTH HEIGHT BITS OUT.ras [OUT.pbm]: writes a one-page CUPS raster
// (colour space K, 203 dpi, BITS 8 or 1) whose content mixes text-like blocks, gray ramps
// and rules, as a benchmark input; the optional PBM holds the same page thresholded.
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ink (0 none .. 255 full) of pixel (x, y): a repeating 400-row layout of "text" lines of
// random glyph blocks, a horizontal gray ramp and a solid rule.
unsigned char Ink(int x, int y, unsigned* seed) {
    int band = y % 400;
    if (band < 240) {
        int line = band % 30;
        if (line >= 20) return 0;
        int glyph = x / 12;
        *seed = *seed * 1103515245u + 12345u;
        bool in_glyph = x % 12 < 9 && ((glyph * 7 + band / 30 * 13) % 11) != 0;
        return in_glyph && ((*seed >> 16) & 3) != 0 ? 255 : 0;
    }
    if (band < 360) return static_cast<unsigned char>(x * 255 / 576 % 256);
    if (band < 380) return 255;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s width height bits(8|1) out.ras [out.pbm]\n", argv[0]);
        return 2;
    }
    int width = std::atoi(argv[1]), height = std::atoi(argv[2]), bits = std::atoi(argv[3]);
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 1)) return 2;
    cups_page_header2_t h{};
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.cupsWidth = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = h.cupsBitsPerPixel = bits;
    h.cupsBytesPerLine = bits == 8 ? width : (width + 7) / 8;
    h.cupsColorSpace = CUPS_CSPACE_K;
    h.NumCopies = 1;
    h.PageSize[0] = width * 72 / 203;
    h.PageSize[1] = height * 72 / 203;
    int fd = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    cups_raster_t* ras = cupsRasterOpen(fd, CUPS_RASTER_WRITE);
    cupsRasterWriteHeader2(ras, &h);
    FILE* pbm = argc > 5 ? std::fopen(argv[5], "wb") : nullptr;
    if (pbm != nullptr) std::fprintf(pbm, "P4\n%d %d\n", width, height);
    std::vector<unsigned char> row(h.cupsBytesPerLine);
    std::vector<unsigned char> packed((width + 7) / 8);
    unsigned seed = 1;
    for (int y = 0; y < height; ++y) {
        std::fill(packed.begin(), packed.end(), 0);
        for (int x = 0; x < width; ++x) {
            unsigned char ink = Ink(x, y, &seed);
            if (bits == 8) row[x] = ink;
            if (ink >= 128) packed[x / 8] |= 0x80 >> (x % 8);
        }
        if (bits == 1) row = packed;
        cupsRasterWritePixels(ras, row.data(), static_cast<unsigned>(row.size()));
        if (pbm != nullptr) std::fwrite(packed.data(), 1, packed.size(), pbm);
    }
    cupsRasterClose(ras);
    close(fd);
    if (pbm != nullptr) std::fclose(pbm);
    return 0;
}
