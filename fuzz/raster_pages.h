#pragma once
// Small synthetic raster pages and streams for the filter's fuzz targets and their seeds.

#include <cups/raster.h>

#include <string>
#include <vector>

struct RasterPageShape {
    cups_page_header2_t header{};
    std::vector<unsigned char> ink;  // 0 none .. 255 full, row-major; may be short of the header
};

// An 8-bit K page at 203 dpi with a diagonal pattern and a blank band, so that paper saving,
// edge stripping and every binarization have something to do.
RasterPageShape PatternPage(unsigned width, unsigned height, unsigned copies);

// The pages as a raster stream in the given write mode (CUPS_RASTER_WRITE or
// CUPS_RASTER_WRITE_COMPRESSED).
std::string RasterStream(const std::vector<RasterPageShape>& pages, cups_mode_t mode);
