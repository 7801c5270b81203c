/*
 * Turns one raster page into printer commands and writes them to the output once per copy.
 * PageEngine takes the rows and keeps the finished commands in memory; nothing reaches the output
 * until its Finish reports no fault, so a page that fails sends none of its bytes.
 */
#include "zolvern/filter/page.h"

#include "zolvern/encode/byte_sink.h"
#include "zolvern/filter/cancel.h"
#include "zolvern/filter/page_engine.h"
#include "zolvern/filter/raster_rows.h"

namespace {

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
        // With 4 copies, the second one fully accepted gives 100 * 2 / 4 = 50.
        unsigned long long progress = percent * (i + 1ULL) / copies;
        std::fprintf(stderr, "ATTR: job-media-progress=%llu\n", progress);
    }
    // A cancel is noticed only between copies: one that arrives while the last copy is being
    // written still counts as finished.
    if (i < copies) return false;
    std::fprintf(stderr, "INFO: Finished page %d\n", page_number);
    return true;
}

}  // namespace

bool PrintPage(ppd_file_t* ppd, cups_raster_t* ras, const cups_page_header2_t& header,
               int page_number, FILE* out, JobLog& log) {
    PageEngine page(ppd, header, page_number, log, RasterPages::kPictureOnPage);
    if (page.fault() == PageFault::kNone) {
        GrayRowReader rows(ras, header);
        if (rows.ok())
            page.ReadRows(rows);
        else
            page.Stop(PageFault::kNoMemory);
    }
    // Finish is called even after a failed read or Stop, because it is what logs the fault.
    if (page.Finish() != PageFault::kNone) return false;
    if (page.commands().size() == 0) return true;
    return WriteCopies(page.commands(), page.copies(), page_number, out);
}
