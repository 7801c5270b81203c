#pragma once
// The whole label a page must be printed on. A PDF arrives as whole pages; an image job
// arrives as the scaled picture alone (its pixels), with the label's size and the picture's
// place on it in the page header. The label command forms tell the printer the label's size
// from the image they are given, so such a picture is put back on its whole label first.

#include <cups/ppd.h>
#include <cups/raster.h>

#include "zolvern/image/framed_rows.h"

// True, with the label in dots and the picture's place on it, when the page header's pixels
// are smaller than its page and fit on it, at a resolution the PPD offers. The page size is taken
// exactly: the header's whole points are rounded down, so its exact size (or, failing that, the
// job's page size in the PPD) is used when it agrees with them. The label is sized in dots as whole
// PDF pages are, so an image and a PDF on the same label give the same label size.
bool PictureOnLabel(ppd_file_t* ppd, const cups_page_header2_t& header, PageFrame* frame);

// A custom page size chosen for the job that lies outside the PPD's custom size limits, and
// the nearest size within them, in points.
struct CustomSizeFit {
    double width = 0.0;
    double length = 0.0;
    double fitted_width = 0.0;
    double fitted_length = 0.0;
};

// True when the job's page size is a custom one the PPD's limits do not take. CUPS passes
// such a size on unchecked.
bool CustomSizeOutsideLimits(ppd_file_t* ppd, CustomSizeFit* fit);

// Fits the page (`frame`: the raster's pixels as they stand on their page) to the nearest
// custom size the printer takes, when the job asked for one it does not: a page too wide
// keeps its centre and one too long its top; one too narrow or too short grows white to the
// right and at the bottom. False, and the frame unchanged, otherwise (also for a resolution the
// PPD does not offer).
bool FitCustomSize(ppd_file_t* ppd, const cups_page_header2_t& header, PageFrame* frame);
