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

constexpr unsigned char kWhite = 255;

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

// The page's commands, remembering whether any bytes were refused (no memory).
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

unsigned char* WhiteRow(int width) {
    auto* row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width)));
    if (row != nullptr) std::memset(row, kWhite, static_cast<size_t>(width));
    return row;
}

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
    unsigned rows_in = 0;
    int mono_rows = 0;
    // With a frame, the raster's rows are the picture at its place on the frame's page.
    bool framed = false;
    PageFrame frame;
    unsigned char* white = nullptr;     // a white page row
    unsigned char* composed = nullptr;  // the page row a picture row lands on
    int next_page_row = 0;

    ~Work() {
        delete page;
        delete measured;
        delete encoder;
        std::free(gray);
        std::free(white);
        std::free(composed);
    }

    PageFault Start();
    bool PageRows(int until);
    bool FramedRow(const unsigned char* pixels);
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
    measured = new MeasuredRows(*encoder);
    if (!framed) {
        page = new StreamedPage(width, height, stride, settings.shaping, *measured);
        return page->fault();
    }
    Sayf(log, LogLevel::kDebug, "the raster's %d x %d dots placed at %d,%d on a %d x %d dot page",
         width, height, frame.x, frame.y, frame.width, frame.height);
    if (frame.width < 1 || frame.height < 1) return PageFault::kNoMemory;
    white = WhiteRow(frame.width);
    composed = WhiteRow(frame.width);
    if (white == nullptr || composed == nullptr) return PageFault::kNoMemory;
    page = new StreamedPage(frame.width, frame.height, frame.width, settings.shaping, *measured);
    return page->fault();
}

// White page rows up to (not including) page row `until`, within the page.
bool PageEngine::Work::PageRows(int until) {
    if (until > frame.height) until = frame.height;
    for (; next_page_row < until; ++next_page_row) {
        if (!page->Row(white)) return false;
    }
    return true;
}

// One picture row at its place on the page: only the picture's columns that land on the page
// are ever written, so the rest of the row stays white.
bool PageEngine::Work::FramedRow(const unsigned char* pixels) {
    const int y = frame.y + static_cast<int>(rows_in) - 1;
    if (!PageRows(y)) return false;
    if (y < 0 || y >= frame.height) return true;
    const int from = frame.x < 0 ? -frame.x : 0;
    const int to = frame.x > 0 ? frame.x : 0;
    int length = static_cast<int>(header.cupsWidth) - from;
    if (length > frame.width - to) length = frame.width - to;
    if (length > 0) std::memcpy(composed + to, pixels + from, static_cast<size_t>(length));
    next_page_row = y + 1;
    return page->Row(composed);
}

PageFault PageEngine::Work::FinishCommands() {
    if (framed && !PageRows(frame.height)) return page->fault();
    PageFault fault = page->Finish(&mono_rows);
    if (fault != PageFault::kNone || mono_rows == 0) return fault;
    Tracef(log, "PrintPage: monoimg_width_stride:%d monoimg_height:%d\r\n",
           measured->bytes_per_row(), mono_rows);
    if (settings.command_conversion == CommandConversion::kJpl) LogJPLPrintParam(settings.jpl, log);
    fault = encoder->Finish();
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
        w.framed = FitCustomSize(ppd, header, &w.frame) || w.framed;
    }
    w.encoder =
        new PageEncoder(w.settings.command_conversion, w.settings.tspl, w.settings.jpl, w.commands);
    fault_ = w.Start();
}

PageEngine::~PageEngine() { delete work_; }

void PageEngine::GrayRow(const unsigned char* row) {
    Work& w = *work_;
    if (fault_ != PageFault::kNone || w.rows_in >= w.header.cupsHeight) return;
    ++w.rows_in;
    const bool taken = w.framed ? w.FramedRow(row) : w.page->Row(row);
    if (!taken) fault_ = w.page->fault();
}

void PageEngine::InkRow(const unsigned char* line) {
    if (fault_ != PageFault::kNone) return;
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

PageFault PageEngine::Finish() {
    Work& w = *work_;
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
            std::snprintf(
                text, sizeof text, "Page %d too large for the printer commands: %d x %d dots", page,
                8 * (w.measured != nullptr ? w.measured->bytes_per_row() : 0), w.mono_rows);
            break;
    }
    return text;
}
