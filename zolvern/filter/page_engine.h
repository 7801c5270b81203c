#pragma once
// One page through the printer's pipeline, the same for the filter and the printer
// application: the PPD's page settings (read afresh for each page), the whole label an image
// belongs on, the streamed page (geometry and binarization), the command form's encoder, the
// copies limit and the words for a fault. Rows are handed over one at a time as the raster
// gives them; the page's commands are kept until its last row is in, so that a page cut short
// sends nothing and its copies repeat them without coding it again.

#include <cups/ppd.h>
#include <cups/raster.h>

#include <string>

#include "zolvern/encode/byte_sink.h"
#include "zolvern/filter/job_log.h"
#include "zolvern/image/gray_row_source.h"
#include "zolvern/image/page_fault.h"

// CUPS' own default limit on copies of one job; a page header asking for more is bounded.
inline constexpr unsigned kMaxCopies = 9999;

// What a raster page holds. CUPS' image filter sends an image as the scaled picture alone,
// with its page's size and its place on it in the header; a printer application gets whole
// pages (PAPPL lays an image on the media itself).
enum class RasterPages { kPictureOnPage, kWholePages };

class PageEngine {
public:
    // `header` as the raster gives it; the PPD is marked for the job already. Messages and
    // the trace go to `log`, which must outlive the page. With kPictureOnPage, a picture
    // smaller than its label, or a page outside the PPD's custom sizes, is laid on the label
    // or size the printer is told.
    PageEngine(ppd_file_t* ppd, const cups_page_header2_t& header, int page_number, JobLog& log,
               RasterPages pages);
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    // kNone while the page takes rows.
    PageFault fault() const { return fault_; }
    // The next raster row of a whole page (kWholePages), cupsBytesPerLine bytes: luminance
    // (0 black) or ink (0 none, as CUPS' K holds it). Rows past the header's height, or
    // after a fault, are ignored.
    void GrayRow(const unsigned char* row);
    void InkRow(const unsigned char* line);
    // All the page's rows from `rows` (luminance), each asked for once and in order; with a
    // frame, the picture is laid on its page on the way.
    void ReadRows(GrayRowSource& rows);
    // The page cannot go on for a reason of the caller's (kNoMemory for its row buffer).
    void Stop(PageFault fault) {
        if (fault_ == PageFault::kNone) fault_ = fault;
    }
    // After the last row: the page's commands are made. kCutShort when fewer rows came than
    // the header promised. A fault is logged here, once, as an error.
    PageFault Finish();
    // The commands of one copy; none when paper saving left nothing to print.
    const ByteBuffer& commands() const;
    // The copies the header asks for, at most kMaxCopies.
    unsigned copies() const { return copies_; }
    // The fault in words: "Page 3 raster cut short".
    std::string FaultText() const;

private:
    struct Work;
    Work* work_ = nullptr;
    PageFault fault_ = PageFault::kNone;
    unsigned copies_ = 0;
};
