#include "zolvern/filter/page.h"

#include <climits>
#include <cstdlib>

#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/label.h"
#include "zolvern/encode/tspl.h"
#include "zolvern/filter/cancel.h"
#include "zolvern/filter/log.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/image/binarize.h"
#include "zolvern/image/geometry.h"
#include "zolvern/image/gray_image.h"
#include "zolvern/image/page_memory.h"
#include "zolvern/image/streamed_dither.h"

namespace {

constexpr unsigned char kBlank = 255;
constexpr int kBandHeight = 24;

// A gray image in the pipeline: the buffer is malloc'd and owned by whoever holds it.
struct Gray {
    unsigned char* pixels = nullptr;
    int width = 0;
    int rows = 0;
    int stride = 0;
};

struct Mono {
    unsigned char* bits = nullptr;
    int bytes_per_row = 0;
    int rows = 0;
};

struct Commands {
    unsigned char* bytes = nullptr;
    size_t length = 0;
};

// Reads the page and shortens its blank runs in place: rows only ever move up, so the page
// buffer doubles as the destination and a second page-sized buffer is never needed.
bool ReadReducedPage(cups_raster_t* ras, const cups_page_header2_t& header, const PageSettings& s,
                     Gray* reduced) {
    int width = 0, height = 0, stride = 0;
    unsigned char* page = cupsRasterToGrayImage(ras, header, &width, &height, &stride);
    if (page == nullptr) return false;
    reduced->rows = GetStripedBitmap(page, width, height, stride, kBlank, s.paper_save_top,
                                     s.paper_save_middle, s.paper_save_bottom, page);
    reduced->pixels = page;
    reduced->width = width;
    reduced->stride = stride;
    return true;
}

// Rotation, edge stripping and centred crop, all in place.
void ReshapeInPlace(const PageSettings& s, Gray* image) {
    if (s.upside_down) {
        UpsideDownGrayImage(image->pixels,
                            static_cast<size_t>(image->stride) * static_cast<size_t>(image->rows));
    }
    if (s.strip_left_padding || s.strip_right_padding) {
        image->width =
            StripGrayImageLeftRightPadding(image->pixels, image->width, image->rows, image->stride,
                                           kBlank, s.strip_left_padding, s.strip_right_padding);
    }
    if (s.max_printable_width > 0 && image->width > s.max_printable_width) {
        TurncateGrayImageToDstWidth(image->pixels, image->width, image->rows, image->stride,
                                    s.max_printable_width);
        image->width = s.max_printable_width;
        image->stride = s.max_printable_width;
    }
}

// Binarizes `gray` (width pixels of each stride-long row) with the PPD's method.
bool Binarize(Binarization method, const unsigned char* gray, int width, int rows, int stride,
              Mono* mono) {
    size_t size = 0;
    int bytes_per_row = 0;
    const bool diffuse = method == Binarization::kErrorDiffusion;
    auto convert = method == Binarization::kThreshold ? ConvertGrayImageToMonoFormatUseThresholding
                                                      : ConvertGrayImageToMonoFormatUseDithering;
    if (diffuse) {
        ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray, width, rows, stride, nullptr,
                                                               &size, &bytes_per_row);
    } else {
        convert(gray, width, rows, stride, nullptr, &size, &bytes_per_row);
    }
    if (size == 0) return false;
    unsigned char* bits = AllocatePageBuffer(size);
    if (bits == nullptr) return false;
    bool ok = true;
    if (diffuse) {
        ok = ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray, width, rows, stride, bits,
                                                                    &size, &bytes_per_row);
    } else {
        convert(gray, width, rows, stride, bits, &size, &bytes_per_row);
    }
    if (!ok) {
        std::free(bits);
        return false;
    }
    mono->bits = bits;
    mono->bytes_per_row = bytes_per_row;
    mono->rows = rows;
    return true;
}

// Places the image on its canvas and binarizes the canvas. When the canvas would be an exact
// copy of the image (no shift, same width, packed rows) the image is binarized directly.
bool PlaceAndBinarize(const PageSettings& s, const Gray& image, Mono* mono) {
    int x = 0, canvas_width = 0;
    PlaceHorizontally(s, image.width, &x, &canvas_width);
    if (canvas_width <= 0) return false;
    if (x == 0 && canvas_width == image.width && image.stride == image.width) {
        return Binarize(s.binarization, image.pixels, image.width, image.rows, image.stride, mono);
    }
    unsigned char* canvas =
        LayoutGrayImageToNewImage(image.pixels, image.width, image.rows, image.stride, canvas_width,
                                  image.rows, canvas_width, x, 0);
    if (canvas == nullptr) return false;
    bool ok = Binarize(s.binarization, canvas, canvas_width, image.rows, canvas_width, mono);
    std::free(canvas);
    return ok;
}

// Width of the image once cropped to the printable width.
int CroppedWidth(const PageSettings& s, int width) {
    return s.max_printable_width > 0 && width > s.max_printable_width ? s.max_printable_width
                                                                      : width;
}

// Ordered dithering without a 180-degree turn or edge stripping looks at each row once, in
// order: such pages are dithered as they are read, without the page buffer. The rest (and
// pages this filter refuses, which fail the same way on the buffer path) take the buffer.
bool CanStream(const PageSettings& s, const cups_page_header2_t& header) {
    if (s.binarization != Binarization::kOrderedDither || s.upside_down || s.strip_left_padding ||
        s.strip_right_padding)
        return false;
    if (header.cupsBitsPerPixel != 8 || header.cupsWidth > INT_MAX) return false;
    int x = 0, canvas_width = 0;
    PlaceHorizontally(s, CroppedWidth(s, static_cast<int>(header.cupsWidth)), &x, &canvas_width);
    return canvas_width > 0;
}

// The streaming counterpart of reading, reshaping and binarizing the page.
bool StreamDitheredPage(cups_raster_t* ras, const cups_page_header2_t& header,
                        const PageSettings& s, Mono* mono) {
    size_t page_bytes = 0;
    if (!CheckGrayPageHeader(header, &page_bytes)) return false;
    const int width = static_cast<int>(header.cupsWidth);
    RowShaping shaping;
    shaping.paper_save_top = s.paper_save_top;
    shaping.paper_save_middle = s.paper_save_middle;
    shaping.paper_save_bottom = s.paper_save_bottom;
    shaping.crop_width = s.max_printable_width;
    PlaceHorizontally(s, CroppedWidth(s, width), &shaping.x, &shaping.canvas_width);
    GrayRowReader rows(ras, header);
    DitheredPage page;
    if (!rows.ok() ||
        !DitherStreamedRows(width, static_cast<int>(header.cupsHeight), rows, shaping, &page))
        return false;
    mono->bits = page.bits;
    mono->bytes_per_row = page.bytes_per_row;
    mono->rows = page.rows;
    return true;
}

// Reads and binarizes the page as the settings ask. True with no rows when paper saving left
// nothing to print.
bool BinarizePage(cups_raster_t* ras, const cups_page_header2_t& header, const PageSettings& s,
                  Mono* mono) {
    if (CanStream(s, header)) return StreamDitheredPage(ras, header, s, mono);
    Gray image;
    if (!ReadReducedPage(ras, header, s, &image)) return false;
    if (image.rows <= 0) {
        std::free(image.pixels);
        return image.rows == 0;
    }
    ReshapeInPlace(s, &image);
    const bool binarized = PlaceAndBinarize(s, image, mono);
    std::free(image.pixels);
    return binarized;
}

// Size query, then the real call into a buffer of that size.
template <typename Encode>
Commands EncodeSized(Encode encode) {
    Commands c;
    size_t length = encode(nullptr, 0);
    if (length == 0) return c;
    c.bytes = static_cast<unsigned char*>(std::malloc(length));
    if (c.bytes == nullptr) return c;
    c.length = encode(c.bytes, length);
    return c;
}

Commands EncodeRasterBands(const Mono& m, const PageSettings&) {
    return EncodeSized([&](unsigned char* out, size_t) {
        return RasterDataToRasterCmdSpecifyBankHeight(m.bytes_per_row, m.rows, m.bits, kBandHeight,
                                                      out);
    });
}

// Run-length rows in one pass: a row never takes more than its raw form (its bytes and a
// marker) plus the 5-byte command head, so a buffer of that bound always holds the page.
Commands EncodeRunLength(const Mono& m, const PageSettings&) {
    const size_t bound = (static_cast<size_t>(m.bytes_per_row) + 6) * static_cast<size_t>(m.rows);
    Commands c;
    c.bytes = static_cast<unsigned char*>(std::malloc(bound > 0 ? bound : 1));
    if (c.bytes != nullptr)
        c.length = RasterDataToCompressCmd(8 * m.bytes_per_row, m.rows, m.bits, c.bytes);
    return c;
}

// JBIG bands in one encoding pass, into a buffer big enough for any likely page (the raw
// bits plus an eighth, and room for each band's command and header). Only a page that
// outgrows it pays for the size query, which encodes every band a second time.
Commands EncodeJbig(const Mono& m, const PageSettings&) {
    const int dots = 8 * m.bytes_per_row;
    const size_t raw = static_cast<size_t>(m.bytes_per_row) * static_cast<size_t>(m.rows);
    const size_t bands = static_cast<size_t>(m.rows) / kBandHeight + 1;
    const size_t capacity = raw + raw / 8 + bands * 64;
    Commands c;
    c.bytes = static_cast<unsigned char*>(std::malloc(capacity));
    if (c.bytes != nullptr) {
        size_t written = 0;
        const size_t needed =
            RasterDataToJBIG5Cmd(dots, m.rows, m.bits, c.bytes, capacity, &written);
        if (needed != 0 && written == needed) {
            c.length = written;
            return c;
        }
        std::free(c.bytes);
        if (needed == 0) return Commands{};
    }
    return EncodeSized([&](unsigned char* out, size_t size) {
        return RasterDataToJBIG5Cmd(dots, m.rows, m.bits, out, size, nullptr);
    });
}

Commands EncodeLabel(const Mono& m, const PageSettings&) {
    return EncodeSized([&](unsigned char* out, size_t) {
        return RasterDataToLabelPrintCmd(0, 0, 8 * m.bytes_per_row, m.rows, m.bits, out);
    });
}

// The TSPL and JPL encoders make their own buffer, and only for an image with dots.
bool HasDots(const Mono& m) { return m.bytes_per_row != 0 && m.rows != 0 && m.bits != nullptr; }

Commands EncodeTspl(const Mono& m, const PageSettings& s) {
    Commands c;
    if (HasDots(m))
        c.bytes = RasterDataToTSPLPrintCmd(m.bytes_per_row, m.rows, m.bits, &c.length, s.tspl);
    return c;
}

Commands EncodeJpl(const Mono& m, const PageSettings& s) {
    Commands c;
    if (!HasDots(m)) return c;
    LogJPLPrintParam(s.jpl);
    c.bytes = RasterDataToJPLPrintCmd(m.bytes_per_row, m.rows, m.bits, &c.length, s.jpl);
    return c;
}

// One encoder per command form, like a driver table: a form not listed has none.
struct Encoder {
    CommandConversion conversion;
    Commands (*encode)(const Mono&, const PageSettings&);
};

constexpr Encoder kEncoders[] = {
    {CommandConversion::kRasterBands, EncodeRasterBands},
    {CommandConversion::kRunLength, EncodeRunLength},
    {CommandConversion::kJbig, EncodeJbig},
    {CommandConversion::kLabel, EncodeLabel},
    {CommandConversion::kTspl, EncodeTspl},
    {CommandConversion::kJpl, EncodeJpl},
};

Commands Encode(const PageSettings& s, const Mono& m) {
    for (const Encoder& e : kEncoders) {
        if (e.conversion == s.command_conversion) return e.encode(m, s);
    }
    return Commands{};
}

// Writes the commands once per copy, with the progress lines; false when cancelled.
bool WriteCopies(const Commands& c, unsigned copies, int page_number, FILE* out) {
    std::fprintf(stderr, "PAGE: %d %d\n", page_number, static_cast<int>(copies));
    unsigned i = 0;
    for (; i < copies && Canceled == 0; ++i) {
        if (c.length == 0) continue;
        std::fprintf(stderr, "INFO: Sending Page %d Copies %u of %d\n", page_number, i + 1,
                     static_cast<int>(copies));
        size_t accepted = std::fwrite(c.bytes, 1, c.length, out);
        std::fflush(out);
        std::fprintf(stderr, "INFO: BytesToWrite:%lld BytesWritted:%lld\n",
                     static_cast<long long>(c.length), static_cast<long long>(accepted));
        // 64-bit intermediates: accepted x 100 and percent x copies overflow 32 bits on big pages.
        unsigned long long percent = accepted * 100ULL / c.length;
        unsigned long long progress = percent * (i + 1ULL) / copies;
        std::fprintf(stderr, "ATTR: job-media-progress=%llu\n", progress);
    }
    if (i < copies) return false;
    std::fprintf(stderr, "INFO: Finished page %d\n", page_number);
    return true;
}

}  // namespace

bool PrintPage(ppd_file_t* ppd, cups_raster_t* ras, const cups_page_header2_t& header,
               int page_number, FILE* out) {
    const PageSettings s = ReadPageSettings(ppd, header);
    Mono mono;
    if (!BinarizePage(ras, header, s, &mono)) return false;
    if (mono.rows == 0) return true;
    append_formatstring_to_file(kZolvernLogPath,
                                "PrintPage: monoimg_width_stride:%d monoimg_height:%d\r\n",
                                mono.bytes_per_row, mono.rows);
    Commands c = Encode(s, mono);
    std::free(mono.bits);
    if (c.bytes == nullptr || c.length == 0) {
        std::free(c.bytes);
        return false;
    }
    bool written = WriteCopies(c, header.NumCopies, page_number, out);
    std::free(c.bytes);
    return written;
}
