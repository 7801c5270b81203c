#pragma once
// The CUPS raster stream as the filter reads it: the page header's dump for the print
// system's log, and the page's rows one at a time, turned from ink into gray.

#include <cups/raster.h>

#include <cstddef>

#include "zolvern/filter/job_log.h"
#include "zolvern/image/gray_row_source.h"

// Writes the page header fields as debug messages, one per field.
void dump_cups_page_header(const cups_page_header2_t& header, JobLog& log);

// The current page's rows one at a time, inverted into luminance, read a band of about 64 KiB
// at a time: the page is never held whole. `header` must have passed CheckGrayPageSize.
class GrayRowReader : public GrayRowSource {
public:
    GrayRowReader(cups_raster_t* ras, const cups_page_header2_t& header);
    ~GrayRowReader() override;
    GrayRowReader(const GrayRowReader&) = delete;
    GrayRowReader& operator=(const GrayRowReader&) = delete;

    bool ok() const { return buffer_ != nullptr; }
    // True once a row was asked for that the raster no longer held.
    bool cut_short() const { return cut_short_; }

    // The next row (cupsBytesPerLine bytes; rows come in order, `y` is not used); none past
    // the last row or when the raster ends early.
    const unsigned char* GrayRow(int y) override;

private:
    cups_raster_t* ras_;
    size_t stride_;
    size_t rows_left_;
    size_t chunk_rows_ = 0;
    size_t held_ = 0;
    size_t next_ = 0;
    unsigned char* buffer_ = nullptr;
    bool cut_short_ = false;
};
