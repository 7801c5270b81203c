#pragma once
// The 8-bit gray page image: rows of `stride` bytes, the first `width` of them pixels,
// 0 black and 255 white. Buffers are malloc'd and owned by the caller (free()).

#include <cups/raster.h>

#include <cstddef>

#include "zolvern/image/page_fault.h"

// Pages above this many bytes are refused outright rather than attempted.
inline constexpr size_t kMaxGrayImageBytes = size_t{1} << 32;

// Checks that the header describes an 8-bit page of a sane size whose row length holds its
// width; the page's bytes go to *size.
PageFault CheckGrayPageSize(const cups_page_header2_t& header, size_t* size);

// Ink (0 none .. 255 full, as a K raster holds it) to luminance: `count` bytes from `ink` to
// `gray`, which may be the same buffer (not an overlapping one).
void InkToGray(const unsigned char* ink, unsigned char* gray, size_t count);
