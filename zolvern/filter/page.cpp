#include "zolvern/filter/page.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "zolvern/encode/bands.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/label.h"
#include "zolvern/encode/tspl.h"
#include "zolvern/filter/cancel.h"
#include "zolvern/filter/label_page.h"
#include "zolvern/filter/log.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/image/gray_image.h"
#include "zolvern/image/streamed_page.h"

namespace {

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

StreamedBinarization ToStreamed(Binarization method) {
    switch (method) {
        case Binarization::kThreshold:
            return StreamedBinarization::kThreshold;
        case Binarization::kErrorDiffusion:
            return StreamedBinarization::kErrorDiffusion;
        case Binarization::kOrderedDither:
            break;
    }
    return StreamedBinarization::kOrderedDither;
}

// The label command forms print each page as one label of the image's size.
bool IsLabelForm(CommandConversion conversion) {
    return conversion == CommandConversion::kLabel || conversion == CommandConversion::kTspl ||
           conversion == CommandConversion::kJpl;
}

// Reads the page's rows, reshapes and binarizes them as the settings ask, without holding the
// page in memory (see streamed_page.h); with a frame, the raster's rows are the picture at its
// place on the frame's page. No fault and no rows when paper saving left nothing to print.
PageFault BinarizePage(cups_raster_t* ras, const cups_page_header2_t& header, const PageSettings& s,
                       const PageFrame* frame, Mono* mono) {
    size_t page_bytes = 0;
    const GrayPageFault fault = CheckGrayPageHeader(header, &page_bytes);
    if (fault != GrayPageFault::kNone) return FromGrayFault(fault);
    PageShaping shaping;
    shaping.paper_save_top = s.paper_save_top;
    shaping.paper_save_middle = s.paper_save_middle;
    shaping.paper_save_bottom = s.paper_save_bottom;
    shaping.upside_down = s.upside_down;
    shaping.strip_left = s.strip_left_padding;
    shaping.strip_right = s.strip_right_padding;
    shaping.crop_width = s.max_printable_width;
    shaping.place = [&s](int width, int* x, int* canvas_width) {
        PlaceHorizontally(s, width, x, canvas_width);
    };
    shaping.binarization = ToStreamed(s.binarization);
    GrayRowReader rows(ras, header);
    if (!rows.ok()) return PageFault::kNoMemory;
    const int width = static_cast<int>(header.cupsWidth);
    const int height = static_cast<int>(header.cupsHeight);
    MonoPage page;
    StreamedPageFault binarized = StreamedPageFault::kNone;
    if (frame != nullptr) {
        std::fprintf(stderr,
                     "DEBUG: the raster's %d x %d dots placed at %d,%d on a %d x %d dot page\n",
                     width, height, frame->x, frame->y, frame->width, frame->height);
        FramedRowSource page_rows(rows, width, height, *frame);
        if (!page_rows.ok()) return PageFault::kNoMemory;
        binarized = BinarizeStreamedPage(frame->width, frame->height, frame->width, page_rows,
                                         shaping, &page);
    } else {
        binarized = BinarizeStreamedPage(width, height, static_cast<int>(header.cupsBytesPerLine),
                                         rows, shaping, &page);
    }
    switch (binarized) {
        case StreamedPageFault::kNone:
            break;
        case StreamedPageFault::kSourceFailed:
            return rows.cut_short() ? PageFault::kCutShort : PageFault::kNoMemory;
        case StreamedPageFault::kNoCanvas:
            return PageFault::kEmpty;
        case StreamedPageFault::kNoMemory:
            return PageFault::kNoMemory;
    }
    mono->bits = page.bits;
    mono->bytes_per_row = page.bytes_per_row;
    mono->rows = page.rows;
    return PageFault::kNone;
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
        return RasterDataToRasterCmdSpecifyBankHeight(m.bytes_per_row, m.rows, m.bits, kBandRows,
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
    const size_t bands = static_cast<size_t>(m.rows) / kBandRows + 1;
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
    // The raster's pixels as they stand on the page the printer gets.
    PageFrame frame{static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight), 0, 0};
    bool framed = IsLabelForm(s.command_conversion) && PictureOnLabel(ppd, header, &frame);
    framed = FitCustomSize(ppd, header, &frame) || framed;
    Mono mono;
    const PageFault read = BinarizePage(ras, header, s, framed ? &frame : nullptr, &mono);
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
