/*
 * Feeds a page's rows through geometry and binarization into an encoder that gathers the commands
 * in memory. The constructor checks the header and builds the steps, Row pushes one line into the
 * page, and Finish completes first the page, then the encoder. All share one fault: once it is
 * set, further rows are ignored and Finish returns it.
 */
#include "zolvern/app/pushed_page.h"

#include <cstdlib>

#include "zolvern/filter/filter_main.h"
#include "zolvern/image/gray_image.h"

PushedPage::PushedPage(ppd_file_t* ppd, const cups_page_header2_t& header) : header_(header) {
    ink_ = header.cupsColorSpace == CUPS_CSPACE_K;
    size_t bytes = 0;
    fault_ = CheckGrayPageSize(header, &bytes);
    // A refused header leaves the encoder, page and gray row null; Row and Finish test the fault
    // before they touch them.
    if (fault_ != PageFault::kNone) return;
    settings_ = ReadPageSettings(ppd, header);
    const int width = static_cast<int>(header.cupsWidth);
    // Gray rows go to the page as they come; ink rows are turned into gray here first.
    if (ink_) gray_ = static_cast<unsigned char*>(std::malloc(width));
    encoder_ =
        new PageEncoder(settings_.command_conversion, settings_.tspl, settings_.jpl, commands_);
    page_ = new StreamedPage(width, static_cast<int>(header.cupsHeight), width, settings_.shaping,
                             *encoder_);
    if (ink_ && gray_ == nullptr) fault_ = PageFault::kNoMemory;
    if (fault_ == PageFault::kNone) fault_ = page_->fault();
}

PushedPage::~PushedPage() {
    // The page was built on the encoder, so it is deleted first.
    delete page_;
    delete encoder_;
    std::free(gray_);
}

void PushedPage::Row(const unsigned char* line) {
    // Rows beyond the header's height are dropped, so the page never gets more than it was sized
    // for.
    if (fault_ != PageFault::kNone || rows_in_ >= header_.cupsHeight) return;
    ++rows_in_;
    const unsigned char* gray = line;
    if (ink_) {
        InkToGray(line, gray_, header_.cupsWidth);
        gray = gray_;
    }
    if (!page_->Row(gray)) fault_ = page_->fault();
}

PageFault PushedPage::Finish() {
    if (fault_ != PageFault::kNone) return fault_;
    if (rows_in_ < header_.cupsHeight) return fault_ = PageFault::kCutShort;
    fault_ = page_->Finish(&mono_rows_);
    // Zero dot rows count as success without commands. Returning here keeps that empty buffer from
    // being taken for the failure tested below.
    if (fault_ != PageFault::kNone || mono_rows_ == 0) return fault_;
    fault_ = encoder_->Finish();
    if (fault_ == PageFault::kNone && commands_.size() == 0)
        fault_ = PageFault::kTooLargeForCommands;
    return fault_;
}

unsigned PushedPage::copies() const {
    // A header with 0 copies still prints one.
    if (header_.NumCopies < 1) return 1;
    return header_.NumCopies < kMaxCopies ? header_.NumCopies : kMaxCopies;
}

const char* PageFaultText(PageFault fault) {
    switch (fault) {
        case PageFault::kNone:
            return "no fault";
        case PageFault::kNotEightBits:
            return "the raster is not 8-bit black or gray";
        case PageFault::kEmpty:
            return "the page has no pixels";
        case PageFault::kTooLarge:
            return "the page is too large";
        case PageFault::kRowsTooShort:
            return "the raster's rows cannot hold its width";
        case PageFault::kCutShort:
            return "the raster was cut short";
        case PageFault::kNoMemory:
            return "not enough memory";
        case PageFault::kNoCommandForm:
            return "the PPD's command form has no printer commands";
        case PageFault::kTooLargeForCommands:
            return "the page is too large for the printer commands";
    }
    return "unknown fault";
}
