#pragma once
// The 8-bit gray page image: rows of `stride` bytes, the first `width` of them pixels,
// 0 black and 255 white. Buffers are malloc'd and owned by the caller (free()).

#include <cups/raster.h>

#include <cstddef>

#include "zolvern/image/gray_row_source.h"
#include "zolvern/image/page_fault.h"

// Pages above this many bytes are refused outright rather than attempted.
inline constexpr size_t kMaxGrayImageBytes = size_t{1} << 32;

// Writes the page header fields as "DEBUG:" lines to standard error.
void dump_cups_page_header(const cups_page_header2_t& header);

// Dumps the header, then checks that it is an 8-bit page of a sane size whose row length holds
// its width; the page's bytes go to *size.
PageFault CheckGrayPageHeader(const cups_page_header2_t& header, size_t* size);

// The same checks without the dump: a printer application logs pages its own way.
PageFault CheckGrayPageSize(const cups_page_header2_t& header, size_t* size);

// Ink (0 none .. 255 full, as a K raster holds it) to luminance: `count` bytes from `ink` to
// `gray`, which may be the same buffer (not an overlapping one).
void InkToGray(const unsigned char* ink, unsigned char* gray, size_t count);

// The current page's rows one at a time, inverted into luminance, read a band of about 64 KiB
// at a time: the page is never held whole. `header` must have passed CheckGrayPageHeader.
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
