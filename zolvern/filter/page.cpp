#include "zolvern/filter/page.h"

#include <climits>
#include <cstdio>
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

// Why a page is not printed. The print system shows the filter's last ERROR line to the
// administrator (the private log is not writable by the user filters run as).
enum class PageFault {
    kNone,
    kNotEightBits,
    kEmpty,
    kTooLarge,
    kRowsTooShort,
    kCutShort,
    kNoMemory,
    kNoCommandForm,        // the PPD's command conversion has no encoder
    kTooLargeForCommands,  // the image does not fit the command's size fields
};

PageFault FromGrayFault(GrayPageFault fault) {
    switch (fault) {
        case GrayPageFault::kNone:
            return PageFault::kNone;
        case GrayPageFault::kNotEightBits:
            return PageFault::kNotEightBits;
        case GrayPageFault::kEmpty:
            return PageFault::kEmpty;
        case GrayPageFault::kTooLarge:
            return PageFault::kTooLarge;
        case GrayPageFault::kRowsTooShort:
            return PageFault::kRowsTooShort;
        case GrayPageFault::kCutShort:
            return PageFault::kCutShort;
        case GrayPageFault::kNoMemory:
            return PageFault::kNoMemory;
    }
    return PageFault::kNoMemory;
}

// One ERROR line for the print system, saying what was wrong with the page.
void ReportPageFault(PageFault fault, int page, const cups_page_header2_t& h, const PageSettings& s,
                     const Mono& mono) {
    switch (fault) {
        case PageFault::kNone:
            return;
        case PageFault::kNotEightBits:
            std::fprintf(stderr, "ERROR: Page %d needs 8 bits per pixel, got %u\n", page,
                         h.cupsBitsPerPixel);
            return;
        case PageFault::kEmpty:
            std::fprintf(stderr, "ERROR: Page %d has no pixels (%u x %u)\n", page, h.cupsWidth,
                         h.cupsHeight);
            return;
        case PageFault::kTooLarge:
            std::fprintf(stderr, "ERROR: Page %d too large: %u x %u pixels, %u bytes per line\n",
                         page, h.cupsWidth, h.cupsHeight, h.cupsBytesPerLine);
            return;
        case PageFault::kRowsTooShort:
            std::fprintf(stderr, "ERROR: Page %d rows of %u bytes cannot hold %u pixels\n", page,
                         h.cupsBytesPerLine, h.cupsWidth);
            return;
        case PageFault::kCutShort:
            std::fprintf(stderr, "ERROR: Page %d raster cut short\n", page);
            return;
        case PageFault::kNoMemory:
            std::fprintf(stderr, "ERROR: Page %d: not enough memory\n", page);
            return;
        case PageFault::kNoCommandForm:
            std::fprintf(stderr,
                         "ERROR: Page %d: ImageCmdConversionAlgorithm %d has no printer "
                         "commands\n",
                         page, static_cast<int>(s.command_conversion));
            return;
        case PageFault::kTooLargeForCommands:
            std::fprintf(stderr,
                         "ERROR: Page %d too large for the printer commands: %d x %d dots\n", page,
                         8 * mono.bytes_per_row, mono.rows);
            return;
    }
}

struct Commands {
    unsigned char* bytes = nullptr;
    size_t length = 0;
    PageFault fault = PageFault::kNone;  // why there are no bytes
};

// Reads the page and shortens its blank runs in place: rows only ever move up, so the page
// buffer doubles as the destination and a second page-sized buffer is never needed.
PageFault ReadReducedPage(cups_raster_t* ras, const cups_page_header2_t& header,
                          const PageSettings& s, Gray* reduced) {
    int width = 0, height = 0, stride = 0;
    GrayPageFault fault = GrayPageFault::kNone;
    unsigned char* page = cupsRasterToGrayImage(ras, header, &width, &height, &stride, &fault);
    if (page == nullptr) return FromGrayFault(fault);
    reduced->rows = GetStripedBitmap(page, width, height, stride, kBlank, s.paper_save_top,
                                     s.paper_save_middle, s.paper_save_bottom, page);
    reduced->pixels = page;
    reduced->width = width;
    reduced->stride = stride;
    return PageFault::kNone;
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
PageFault Binarize(Binarization method, const unsigned char* gray, int width, int rows, int stride,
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
    if (size == 0) return PageFault::kEmpty;
    unsigned char* bits = AllocatePageBuffer(size);
    if (bits == nullptr) return PageFault::kNoMemory;
    bool ok = true;
    if (diffuse) {
        ok = ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray, width, rows, stride, bits,
                                                                    &size, &bytes_per_row);
    } else {
        convert(gray, width, rows, stride, bits, &size, &bytes_per_row);
    }
    if (!ok) {
        std::free(bits);
        return PageFault::kNoMemory;
    }
    mono->bits = bits;
    mono->bytes_per_row = bytes_per_row;
    mono->rows = rows;
    return PageFault::kNone;
}

// Places the image on its canvas and binarizes the canvas. When the canvas would be an exact
// copy of the image (no shift, same width, packed rows) the image is binarized directly.
PageFault PlaceAndBinarize(const PageSettings& s, const Gray& image, Mono* mono) {
    int x = 0, canvas_width = 0;
    PlaceHorizontally(s, image.width, &x, &canvas_width);
    if (canvas_width <= 0) return PageFault::kEmpty;
    if (x == 0 && canvas_width == image.width && image.stride == image.width) {
        return Binarize(s.binarization, image.pixels, image.width, image.rows, image.stride, mono);
    }
    unsigned char* canvas =
        LayoutGrayImageToNewImage(image.pixels, image.width, image.rows, image.stride, canvas_width,
                                  image.rows, canvas_width, x, 0);
    if (canvas == nullptr) return PageFault::kNoMemory;
    PageFault fault =
        Binarize(s.binarization, canvas, canvas_width, image.rows, canvas_width, mono);
    std::free(canvas);
    return fault;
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
PageFault StreamDitheredPage(cups_raster_t* ras, const cups_page_header2_t& header,
                             const PageSettings& s, Mono* mono) {
    size_t page_bytes = 0;
    GrayPageFault fault = CheckGrayPageHeader(header, &page_bytes);
    if (fault != GrayPageFault::kNone) return FromGrayFault(fault);
    const int width = static_cast<int>(header.cupsWidth);
    RowShaping shaping;
    shaping.paper_save_top = s.paper_save_top;
    shaping.paper_save_middle = s.paper_save_middle;
    shaping.paper_save_bottom = s.paper_save_bottom;
    shaping.crop_width = s.max_printable_width;
    PlaceHorizontally(s, CroppedWidth(s, width), &shaping.x, &shaping.canvas_width);
    GrayRowReader rows(ras, header);
    DitheredPage page;
    if (!rows.ok()) return PageFault::kNoMemory;
    if (!DitherStreamedRows(width, static_cast<int>(header.cupsHeight), rows, shaping, &page))
        return rows.cut_short() ? PageFault::kCutShort : PageFault::kNoMemory;
    mono->bits = page.bits;
    mono->bytes_per_row = page.bytes_per_row;
    mono->rows = page.rows;
    return PageFault::kNone;
}

// Reads and binarizes the page as the settings ask. No fault and no rows when paper saving
// left nothing to print.
PageFault BinarizePage(cups_raster_t* ras, const cups_page_header2_t& header, const PageSettings& s,
                       Mono* mono) {
    if (CanStream(s, header)) return StreamDitheredPage(ras, header, s, mono);
    Gray image;
    PageFault fault = ReadReducedPage(ras, header, s, &image);
    if (fault != PageFault::kNone) return fault;
    if (image.rows <= 0) {
        std::free(image.pixels);
        return image.rows == 0 ? PageFault::kNone : PageFault::kEmpty;
    }
    ReshapeInPlace(s, &image);
    fault = PlaceAndBinarize(s, image, mono);
    std::free(image.pixels);
    return fault;
}

// Size query, then the real call into a buffer of that size.
template <typename Encode>
Commands EncodeSized(Encode encode) {
    Commands c;
    size_t length = encode(nullptr, 0);
    if (length == 0) {
        c.fault = PageFault::kTooLargeForCommands;
        return c;
    }
    c.bytes = static_cast<unsigned char*>(std::malloc(length));
    if (c.bytes == nullptr) {
        c.fault = PageFault::kNoMemory;
        return c;
    }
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
    if (c.bytes == nullptr) {
        c.fault = PageFault::kNoMemory;
        return c;
    }
    c.length = RasterDataToCompressCmd(8 * m.bytes_per_row, m.rows, m.bits, c.bytes);
    if (c.length == 0) c.fault = PageFault::kTooLargeForCommands;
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
        if (needed == 0) return Commands{nullptr, 0, PageFault::kTooLargeForCommands};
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
    if (c.bytes == nullptr) c.fault = PageFault::kNoMemory;
    return c;
}

Commands EncodeJpl(const Mono& m, const PageSettings& s) {
    Commands c;
    if (HasDots(m)) {
        LogJPLPrintParam(s.jpl);
        c.bytes = RasterDataToJPLPrintCmd(m.bytes_per_row, m.rows, m.bits, &c.length, s.jpl);
    }
    if (c.bytes == nullptr) c.fault = PageFault::kNoMemory;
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
    return Commands{nullptr, 0, PageFault::kNoCommandForm};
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
    const PageFault read = BinarizePage(ras, header, s, &mono);
    if (read != PageFault::kNone) {
        ReportPageFault(read, page_number, header, s, mono);
        return false;
    }
    if (mono.rows == 0) return true;
    append_formatstring_to_file(kZolvernLogPath,
                                "PrintPage: monoimg_width_stride:%d monoimg_height:%d\r\n",
                                mono.bytes_per_row, mono.rows);
    Commands c = Encode(s, mono);
    std::free(mono.bits);
    if (c.bytes == nullptr || c.length == 0) {
        ReportPageFault(c.fault != PageFault::kNone ? c.fault : PageFault::kTooLargeForCommands,
                        page_number, header, s, mono);
        std::free(c.bytes);
        return false;
    }
    bool written = WriteCopies(c, header.NumCopies, page_number, out);
    std::free(c.bytes);
    return written;
}
