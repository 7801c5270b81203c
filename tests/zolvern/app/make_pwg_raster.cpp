// zolvern-app-test-raster [apple:]TYPE WIDTH HEIGHT PAGES OUT.pwg OUT-K.ras [OUT.pgm]: a PWG
// (or Apple) raster of the type an IPP client sends (black_8, sgray_8 or black_1) and the same
// pages as the 8-bit K CUPS raster the filter takes, so that the application and the filter can be
// given one bitmap; the first page also as a gray PGM (luminance), from which a test makes an
// image.
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Ink (0 none .. 255 full) of pixel (x, y) on page p: text-like blocks, a gray ramp, a rule
// and blank bands (for paper saving); only 0 and 255 when `bilevel`.
unsigned char Ink(int x, int y, int p, bool bilevel) {
    const int band = (y + 37 * p) % 240;
    unsigned char ink = 0;
    if (band < 120) {
        ink = (x / 9 + y / 7 + p) % 3 == 0 && band % 24 < 16 ? 255 : 0;
    } else if (band < 180) {
        ink = static_cast<unsigned char>((x * 255) / 600);
    } else if (band < 190) {
        ink = 255;
    }
    if (bilevel) ink = ink >= 128 ? 255 : 0;
    return ink;
}

cups_raster_t* Open(const char* path, cups_mode_t mode, int* fd) {
    *fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return *fd < 0 ? nullptr : cupsRasterOpen(*fd, mode);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr,
                     "usage: %s black_8|sgray_8|black_1 width height pages out.pwg out.ras\n",
                     argv[0]);
        return 2;
    }
    // "apple:TYPE" writes an Apple raster (image/urf, what phones send) of that type instead.
    const bool apple = std::strncmp(argv[1], "apple:", 6) == 0;
    const char* type = apple ? argv[1] + 6 : argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), pages = std::atoi(argv[4]);
    const bool one_bit = std::strcmp(type, "black_1") == 0;
    const bool gray = std::strcmp(type, "sgray_8") == 0;
    if (width <= 0 || height <= 0 || pages <= 0 ||
        (!one_bit && !gray && std::strcmp(type, "black_8")))
        return 2;
    pwg_media_t* media = pwgMediaForSize(width * 2540 / 203, height * 2540 / 203);
    cups_page_header2_t pwg{}, k{};
    cupsRasterInitPWGHeader(&pwg, media, type, 203, 203, "one-sided", nullptr);
    pwg.cupsWidth = width;
    pwg.cupsHeight = height;
    pwg.cupsBytesPerLine = one_bit ? (width + 7) / 8 : width;
    pwg.cupsInteger[CUPS_RASTER_PWG_TotalPageCount] = pages;
    // PWG headers leave NumCopies 0 (the client makes copies); a CUPS raster says 1.
    k = pwg;
    k.NumCopies = 1;
    k.cupsBitsPerColor = k.cupsBitsPerPixel = 8;
    k.cupsBytesPerLine = width;
    k.cupsColorSpace = CUPS_CSPACE_K;
    int fd_pwg = -1, fd_k = -1;
    cups_raster_t* out_pwg =
        Open(argv[5], apple ? CUPS_RASTER_WRITE_APPLE : CUPS_RASTER_WRITE_PWG, &fd_pwg);
    cups_raster_t* out_k = Open(argv[6], CUPS_RASTER_WRITE, &fd_k);
    if (out_pwg == nullptr || out_k == nullptr) return 1;
    FILE* pgm = argc == 8 ? std::fopen(argv[7], "wb") : nullptr;
    if (pgm != nullptr) std::fprintf(pgm, "P5\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(width), packed((width + 7) / 8);
    for (int p = 0; p < pages; ++p) {
        cupsRasterWriteHeader2(out_pwg, &pwg);
        cupsRasterWriteHeader2(out_k, &k);
        for (int y = 0; y < height; ++y) {
            std::fill(packed.begin(), packed.end(), 0);
            for (int x = 0; x < width; ++x) {
                row[x] = Ink(x, y, p, one_bit);
                if (row[x] != 0) packed[x / 8] |= 0x80 >> (x % 8);
            }
            cupsRasterWritePixels(out_k, row.data(), width);
            if (pgm != nullptr && p == 0)
                for (int x = 0; x < width; ++x) std::fputc(255 - row[x], pgm);
            if (one_bit) {
                cupsRasterWritePixels(out_pwg, packed.data(), packed.size());
            } else {
                if (gray)
                    for (auto& v : row) v = static_cast<unsigned char>(255 - v);
                cupsRasterWritePixels(out_pwg, row.data(), width);
            }
        }
    }
    if (pgm != nullptr) std::fclose(pgm);
    cupsRasterClose(out_pwg);
    cupsRasterClose(out_k);
    close(fd_pwg);
    close(fd_k);
    return 0;
}
