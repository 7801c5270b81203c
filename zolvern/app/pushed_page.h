#pragma once
// One page whose rows are handed over one at a time, as the printer application's raster
// callbacks get them, through the filter's steps: the PPD's page settings (ReadPageSettings),
// the streamed page (geometry and binarization) and the command form's encoder. The page's
// commands are kept until its last row is in, as the filter keeps them, so a page cut short
// sends nothing.

#include <cups/ppd.h>
#include <cups/raster.h>

#include "zolvern/encode/byte_sink.h"
#include "zolvern/encode/page_encoder.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/image/page_fault.h"
#include "zolvern/image/streamed_page.h"

class PushedPage {
public:
    // `header` as the raster gives it: 8-bit black (ink, as CUPS' K) or gray (luminance).
    // The PPD is marked for the job already.
    PushedPage(ppd_file_t* ppd, const cups_page_header2_t& header);
    ~PushedPage();
    PushedPage(const PushedPage&) = delete;
    PushedPage& operator=(const PushedPage&) = delete;

    // kNone while the page takes rows.
    PageFault fault() const { return fault_; }
    // The next row, cupsBytesPerLine bytes of the header's form.
    void Row(const unsigned char* line);
    // After the last row: the page's commands are made. kCutShort when fewer rows came than
    // the header promised.
    PageFault Finish();
    // The commands of one copy; none when paper saving left nothing to print.
    const ByteBuffer& commands() const { return commands_; }
    // The copies the header asks for, bounded as the filter bounds them.
    unsigned copies() const;
    // The page in dots once binarized, for the log.
    int mono_rows() const { return mono_rows_; }

private:
    cups_page_header2_t header_;
    PageSettings settings_;
    ByteBuffer commands_;
    PageEncoder* encoder_ = nullptr;
    StreamedPage* page_ = nullptr;
    unsigned char* gray_ = nullptr;  // an ink row turned into gray
    bool ink_ = false;               // 8-bit values are ink (K), not luminance
    unsigned rows_in_ = 0;
    int mono_rows_ = 0;
    PageFault fault_ = PageFault::kNone;
};

// A page fault in words, for the job's log.
const char* PageFaultText(PageFault fault);
