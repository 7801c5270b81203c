#pragma once
// The PPD settings that steer the page pipeline, read afresh for every page.

#include <cups/ppd.h>
#include <cups/raster.h>

#include "zolvern/encode/jpl.h"
#include "zolvern/encode/tspl.h"

struct PageSettings {
    int paper_save_top = -1;
    int paper_save_middle = -1;
    int paper_save_bottom = -1;
    int strip_left_padding = 0;
    int strip_right_padding = 0;
    int binarization = 0;
    int command_conversion = 0;
    int upside_down = 0;
    int max_printable_width = 0;
    int position_adjustment = 0;
    int alignment = 0;
    int offset = 0;
};

PageSettings ReadPageSettings(ppd_file_t* ppd);

// Left edge of the image on the canvas and the canvas width, for an image `width` wide.
void PlaceHorizontally(const PageSettings& settings, int width, int* x, int* canvas_width);

TSPLPrintParam ReadTSPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header);
// Also writes the parameters to the log.
JPLPrintParam ReadJPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header);
