/*
 * Carries one page from raster rows to a buffer of printer commands. The constructor reads the
 * settings, places the picture and builds a chain in which StreamedPage shapes and binarizes the
 * rows, MeasuredRows notes their width and PageEncoder writes into PageOutput. Rows then come
 * through GrayRow, InkRow or ReadRows, and Finish closes the chain. The first fault is kept in
 * fault_ and turns the later steps into no-ops, so callers may go on to Finish without checking
 * each row.
 */
#include "zolvern/filter/page_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zolvern/encode/page_encoder.h"
#include "zolvern/filter/label_page.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/filter/raster_rows.h"
#include "zolvern/image/gray_image.h"
#include "zolvern/image/streamed_page.h"

namespace {

// The binarized rows on their way, with the width they come in.
class MeasuredRows : public MonoRowSink {
public:
    explicit MeasuredRows(MonoRowSink& out) : out_(out) {}
    bool Start(int bytes_per_row, int max_rows) override {
        // Kept because the width after shaping can differ from the raster's; the trace line and
        // the text for kTooLargeForCommands both need it.
        bytes_per_row_ = bytes_per_row;
        return out_.Start(bytes_per_row, max_rows);
    }
    void MonoRow(const unsigned char* bits) override { out_.MonoRow(bits); }
    int bytes_per_row() const { return bytes_per_row_; }

private:
    MonoRowSink& out_;
    int bytes_per_row_ = 0;
};

// The page's commands, remembering whether any bytes were refused (no memory).
class PageOutput : public ByteBuffer {
public:
    bool Put(const unsigned char* bytes, size_t size) override {
        // The refusal sticks: once one Put has failed, later ones report failure too, even if
        // their bytes fit, since commands with a hole in them must not be sent. FinishCommands
        // asks refused() at the end.
        if (!ByteBuffer::Put(bytes, size)) refused_ = true;
        return !refused_;
    }
    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};

}  // namespace

struct PageEngine::Work {
    Work(const cups_page_header2_t& h, int number, JobLog& l)
        : header(h), page_number(number), log(l) {}

    cups_page_header2_t header;
    int page_number;
    JobLog& log;
    PageSettings settings;
    PageOutput commands;
    PageEncoder* encoder = nullptr;
    MeasuredRows* measured = nullptr;
    StreamedPage* page = nullptr;
    unsigned char* gray = nullptr;  // an ink row turned into gray
    // Counts rows of the raster, not of the frame's page, and is compared with cupsHeight in
    // Finish.
    unsigned rows_in = 0;
    int mono_rows = 0;
    // With a frame, the raster's rows are the picture at its place on the frame's page.
    bool framed = false;
    PageFrame frame;

    ~Work() {
        // Users go before what they use: the page was given *measured, which refers to *encoder,
        // which was given commands. That buffer is a member, so it outlives all three.
        delete page;
        delete measured;
        delete encoder;
        std::free(gray);
    }

    PageFault Start();
    PageFault PullRows(GrayRowSource& rows, int height);
    PageFault FinishCommands();
};

// The page's size is checked (after the header's dump) before any of its rows is taken.
PageFault PageEngine::Work::Start() {
    dump_cups_page_header(header, log);
    size_t page_bytes = 0;
    const PageFault fault = CheckGrayPageSize(header, &page_bytes);
    if (fault != PageFault::kNone) return fault;
    const int width = static_cast<int>(header.cupsWidth);
    const int height = static_cast<int>(header.cupsHeight);
    const int stride = static_cast<int>(header.cupsBytesPerLine);
    // The encoder must exist by now; the constructor creates it before calling Start.
    measured = new MeasuredRows(*encoder);
    if (!framed) {
        page = new StreamedPage(width, height, stride, settings.shaping, *measured);
        return page->fault();
    }
    Sayf(log, LogLevel::kDebug, "the raster's %d x %d dots placed at %d,%d on a %d x %d dot page",
         width, height, frame.x, frame.y, frame.width, frame.height);
    // Rows of a framed page are made without padding, so the stride is the frame's width at one
    // byte per dot, not the header's cupsBytesPerLine.
    page = new StreamedPage(frame.width, frame.height, frame.width, settings.shaping, *measured);
    return page->fault();
}

// Rows 0 .. height - 1 of `rows` into the page, once each and in order.
PageFault PageEngine::Work::PullRows(GrayRowSource& rows, int height) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows.GrayRow(y);
        // A source signals the end of its data, or a read error, with a null row.
        if (row == nullptr) return PageFault::kCutShort;
        if (!page->Row(row)) return page->fault();
    }
    return PageFault::kNone;
}

PageFault PageEngine::Work::FinishCommands() {
    PageFault fault = page->Finish(&mono_rows);
    // No rows left without a fault means paper saving removed the whole page. The encoder is then
    // not finished, and the page succeeds with nothing to send.
    if (fault != PageFault::kNone || mono_rows == 0) return fault;
    Tracef(log, "PrintPage: monoimg_width_stride:%d monoimg_height:%d\r\n",
           measured->bytes_per_row(), mono_rows);
    if (settings.command_conversion == CommandConversion::kJpl) LogJPLPrintParam(settings.jpl, log);
    fault = encoder->Finish();
    // Checked after the encoder's Finish, which may still write. A refused byte takes precedence
    // over the encoder's own fault, and an empty buffer is blamed on the page's size only when no
    // other fault explains it.
    if (commands.refused()) fault = PageFault::kNoMemory;
    if (fault == PageFault::kNone && commands.size() == 0) fault = PageFault::kTooLargeForCommands;
    return fault;
}

PageEngine::PageEngine(ppd_file_t* ppd, const cups_page_header2_t& header, int page_number,
                       JobLog& log, RasterPages pages)
    : work_(new Work(header, page_number, log)) {
    Work& w = *work_;
    // A header may ask for any 32-bit number of copies; printing four billion of them would
    // keep the printer busy for ever, so the count is bounded like CUPS bounds a job's copies.
    copies_ = header.NumCopies;
    // A header asking for 12000 copies gets 9999; a count of 0 stays 0.
    if (copies_ > kMaxCopies) {
        Sayf(log, LogLevel::kInfo, "Page %d asks for %u copies; printing %u, the most allowed",
             page_number, copies_, kMaxCopies);
        copies_ = kMaxCopies;
    }
    w.settings = ReadPageSettings(ppd, header);
    // The raster's pixels as they stand on the page the printer gets.
    w.frame =
        PageFrame{static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight), 0, 0};
    if (pages == RasterPages::kPictureOnPage) {
        w.framed =
            IsLabelForm(w.settings.command_conversion) && PictureOnLabel(ppd, header, &w.frame);
        // FitCustomSize must stay on the left of ||: with w.framed first, a picture already placed
        // on its label would skip the custom size limits. It receives the frame as PictureOnLabel
        // left it, so the two calls also keep this order.
        w.framed = FitCustomSize(ppd, header, &w.frame) || w.framed;
    }
    w.encoder =
        new PageEncoder(w.settings.command_conversion, w.settings.tspl, w.settings.jpl, w.commands);
    // Last, since Start uses the settings, the frame and the encoder set up above.
    fault_ = w.Start();
}

PageEngine::~PageEngine() { delete work_; }

void PageEngine::GrayRow(const unsigned char* row) {
    Work& w = *work_;
    // Rows past the header's height are dropped here, before they can reach the page.
    if (fault_ != PageFault::kNone || w.rows_in >= w.header.cupsHeight) return;
    ++w.rows_in;
    if (!w.page->Row(row)) fault_ = w.page->fault();
}

void PageEngine::ReadRows(GrayRowSource& rows) {
    Work& w = *work_;
    if (fault_ != PageFault::kNone) return;
    if (!w.framed) {
        fault_ = w.PullRows(rows, static_cast<int>(w.header.cupsHeight));
    } else {
        FramedRowSource page_rows(rows, static_cast<int>(w.header.cupsWidth),
                                  static_cast<int>(w.header.cupsHeight), w.frame);
        // With a frame, as many rows are pulled as the page has, not the picture: a 400-row
        // picture on a 600-row page asks page_rows for 600.
        fault_ = page_rows.ok() ? w.PullRows(page_rows, w.frame.height) : PageFault::kNoMemory;
    }
    // The rows are all in (or the page has stopped): FramedRowSource reads the picture's rows
    // below the page with the page's last one.
    if (fault_ == PageFault::kNone) w.rows_in = w.header.cupsHeight;
}

void PageEngine::InkRow(const unsigned char* line) {
    if (fault_ != PageFault::kNone) return;
    // The buffer is allocated at the first ink row and reused for the rest, so pages that arrive
    // as luminance need none. Work frees it.
    if (work_->gray == nullptr) {
        work_->gray = static_cast<unsigned char*>(std::malloc(work_->header.cupsBytesPerLine));
        if (work_->gray == nullptr) {
            fault_ = PageFault::kNoMemory;
            return;
        }
    }
    InkToGray(line, work_->gray, work_->header.cupsBytesPerLine);
    GrayRow(work_->gray);
}

// Call this once per page: a second call would log the fault again, or finish the page and encoder
// twice.
PageFault PageEngine::Finish() {
    Work& w = *work_;
    // Too few rows become a fault before any commands are finished, so a partial page is not
    // completed.
    if (fault_ == PageFault::kNone && w.rows_in < w.header.cupsHeight)
        fault_ = PageFault::kCutShort;
    if (fault_ == PageFault::kNone) fault_ = w.FinishCommands();
    if (fault_ != PageFault::kNone) w.log.Say(LogLevel::kError, FaultText().c_str());
    return fault_;
}

const ByteBuffer& PageEngine::commands() const { return work_->commands; }

std::string PageEngine::FaultText() const {
    const Work& w = *work_;
    const cups_page_header2_t& h = w.header;
    const int page = w.page_number;
    char text[256];
    switch (fault_) {
        case PageFault::kNone:
            return "";
        case PageFault::kNotEightBits:
            std::snprintf(text, sizeof text, "Page %d needs 8 bits per pixel, got %u", page,
                          h.cupsBitsPerPixel);
            break;
        case PageFault::kEmpty:
            std::snprintf(text, sizeof text, "Page %d has no pixels (%u x %u)", page, h.cupsWidth,
                          h.cupsHeight);
            break;
        case PageFault::kTooLarge:
            std::snprintf(text, sizeof text, "Page %d too large: %u x %u pixels, %u bytes per line",
                          page, h.cupsWidth, h.cupsHeight, h.cupsBytesPerLine);
            break;
        case PageFault::kRowsTooShort:
            std::snprintf(text, sizeof text, "Page %d rows of %u bytes cannot hold %u pixels", page,
                          h.cupsBytesPerLine, h.cupsWidth);
            break;
        case PageFault::kCutShort:
            std::snprintf(text, sizeof text, "Page %d raster cut short", page);
            break;
        case PageFault::kNoMemory:
            std::snprintf(text, sizeof text, "Page %d: not enough memory", page);
            break;
        case PageFault::kNoCommandForm:
            std::snprintf(text, sizeof text,
                          "Page %d: ImageCmdConversionAlgorithm %d has no printer commands", page,
                          static_cast<int>(w.settings.command_conversion));
            break;
        case PageFault::kTooLargeForCommands:
            // Both numbers describe the binarized page, not the raster: 54 bytes per row are shown
            // as 8 * 54 = 432 dots. The width is 0 when Start failed before creating measured.
            std::snprintf(
                text, sizeof text, "Page %d too large for the printer commands: %d x %d dots", page,
                8 * (w.measured != nullptr ? w.measured->bytes_per_row() : 0), w.mono_rows);
            break;
    }
    return text;
}
