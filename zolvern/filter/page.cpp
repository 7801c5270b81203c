#include "zolvern/filter/page.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "zolvern/encode/byte_sink.h"
#include "zolvern/encode/page_encoder.h"
#include "zolvern/filter/cancel.h"
#include "zolvern/filter/label_page.h"
#include "zolvern/filter/log.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/image/gray_image.h"
#include "zolvern/image/streamed_page.h"

namespace {

// The binarized page's size.
struct Mono {
    int bytes_per_row = 0;
    int rows = 0;
};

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

// The binarized rows on their way, with the width they come in.
class MeasuredRows : public MonoRowSink {
public:
    explicit MeasuredRows(MonoRowSink& out) : out_(out) {}
    bool Start(int bytes_per_row, int max_rows) override {
        bytes_per_row_ = bytes_per_row;
        return out_.Start(bytes_per_row, max_rows);
    }
    void MonoRow(const unsigned char* bits) override { out_.MonoRow(bits); }
    int bytes_per_row() const { return bytes_per_row_; }

private:
    MonoRowSink& out_;
    int bytes_per_row_ = 0;
};

// Reads the page's rows, reshapes and binarizes them as the settings ask, and hands the mono
// rows to `out` as they are made, without holding the page in memory (see streamed_page.h);
// with a frame, the raster's rows are the picture at its place on the frame's page. No fault
// and no rows when paper saving left nothing to print.
PageFault BinarizePage(cups_raster_t* ras, const cups_page_header2_t& header, const PageSettings& s,
                       const PageFrame* frame, MonoRowSink& out, Mono* mono) {
    size_t page_bytes = 0;
    const PageFault fault = CheckGrayPageHeader(header, &page_bytes);
    if (fault != PageFault::kNone) return fault;
    GrayRowReader rows(ras, header);
    if (!rows.ok()) return PageFault::kNoMemory;
    const int width = static_cast<int>(header.cupsWidth);
    const int height = static_cast<int>(header.cupsHeight);
    MeasuredRows measured(out);
    int rows_sent = 0;
    PageFault binarized = PageFault::kNone;
    if (frame != nullptr) {
        std::fprintf(stderr,
                     "DEBUG: the raster's %d x %d dots placed at %d,%d on a %d x %d dot page\n",
                     width, height, frame->x, frame->y, frame->width, frame->height);
        FramedRowSource page_rows(rows, width, height, *frame);
        if (!page_rows.ok()) return PageFault::kNoMemory;
        binarized = BinarizeStreamedPage(frame->width, frame->height, frame->width, page_rows,
                                         s.shaping, measured, &rows_sent);
    } else {
        binarized = BinarizeStreamedPage(width, height, static_cast<int>(header.cupsBytesPerLine),
                                         rows, s.shaping, measured, &rows_sent);
    }
    if (binarized != PageFault::kNone) return binarized;
    mono->bytes_per_row = measured.bytes_per_row();
    mono->rows = rows_sent;
    return PageFault::kNone;
}

// Writes the commands once per copy, with the progress lines; false when cancelled.
bool WriteCopies(const ByteBuffer& c, unsigned copies, int page_number, FILE* out) {
    std::fprintf(stderr, "PAGE: %d %d\n", page_number, static_cast<int>(copies));
    unsigned i = 0;
    for (; i < copies && Canceled == 0; ++i) {
        if (c.size() == 0) continue;
        std::fprintf(stderr, "INFO: Sending Page %d Copies %u of %d\n", page_number, i + 1,
                     static_cast<int>(copies));
        size_t accepted = std::fwrite(c.data(), 1, c.size(), out);
        std::fflush(out);
        std::fprintf(stderr, "INFO: BytesToWrite:%lld BytesWritted:%lld\n",
                     static_cast<long long>(c.size()), static_cast<long long>(accepted));
        // 64-bit intermediates: accepted x 100 and percent x copies overflow 32 bits on big pages.
        unsigned long long percent = accepted * 100ULL / c.size();
        unsigned long long progress = percent * (i + 1ULL) / copies;
        std::fprintf(stderr, "ATTR: job-media-progress=%llu\n", progress);
    }
    if (i < copies) return false;
    std::fprintf(stderr, "INFO: Finished page %d\n", page_number);
    return true;
}

// The page's commands are kept until the raster's last row is in, so that a page whose raster
// is cut short prints nothing, and so that its copies repeat them without coding it again.
class PageOutput : public ByteBuffer {
public:
    bool Put(const unsigned char* bytes, size_t size) override {
        if (!ByteBuffer::Put(bytes, size)) refused_ = true;
        return !refused_;
    }
    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};

}  // namespace

bool PrintPage(ppd_file_t* ppd, cups_raster_t* ras, const cups_page_header2_t& header,
               int page_number, FILE* out) {
    const PageSettings s = ReadPageSettings(ppd, header);
    // The raster's pixels as they stand on the page the printer gets.
    PageFrame frame{static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight), 0, 0};
    bool framed = IsLabelForm(s.command_conversion) && PictureOnLabel(ppd, header, &frame);
    framed = FitCustomSize(ppd, header, &frame) || framed;
    PageOutput commands;
    PageEncoder encoder(s.command_conversion, s.tspl, s.jpl, commands);
    Mono mono;
    const PageFault read = BinarizePage(ras, header, s, framed ? &frame : nullptr, encoder, &mono);
    if (read != PageFault::kNone) {
        ReportPageFault(read, page_number, header, s, mono);
        return false;
    }
    if (mono.rows == 0) return true;
    append_formatstring_to_file(kZolvernLogPath,
                                "PrintPage: monoimg_width_stride:%d monoimg_height:%d\r\n",
                                mono.bytes_per_row, mono.rows);
    if (s.command_conversion == CommandConversion::kJpl) LogJPLPrintParam(s.jpl);
    PageFault encoded = encoder.Finish();
    if (commands.refused()) encoded = PageFault::kNoMemory;
    if (encoded == PageFault::kNone && commands.size() == 0)
        encoded = PageFault::kTooLargeForCommands;
    if (encoded != PageFault::kNone) {
        ReportPageFault(encoded, page_number, header, s, mono);
        return false;
    }
    return WriteCopies(commands, header.NumCopies, page_number, out);
}
