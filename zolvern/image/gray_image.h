#pragma once
// The 8-bit gray page image: rows of `stride` bytes, the first `width` of them pixels,
// 0 black and 255 white. Buffers are malloc'd and owned by the caller (free()).

#include <cups/raster.h>

#include <cstddef>

// Pages above this many bytes are refused outright rather than attempted.
inline constexpr size_t kMaxGrayImageBytes = size_t{1} << 32;

// Writes the page header fields as "DEBUG:" lines to standard error.
void dump_cups_page_header(const cups_page_header2_t& header);

// Reads the current page's pixels (8 bits per pixel only) and inverts ink into luminance.
// Dumps the header first. Returns none for another depth, an empty or absurdly large page,
// a header whose row length cannot hold its width, a raster cut short, or no memory.
unsigned char* cupsRasterToGrayImage(cups_raster_t* ras, const cups_page_header2_t& header,
                                     int* width, int* height, int* stride);
