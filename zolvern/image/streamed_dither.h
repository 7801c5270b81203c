#pragma once
// Ordered dithering of a page as its rows stream past, with the paper saving, centred crop
// and horizontal placement of the page-buffer pipeline applied on the way: the same bits as
// reducing the page in place (GetStripedBitmap), cropping it (TurncateGrayImageToDstWidth),
// laying it on its canvas (LayoutGrayImageToNewImage) and dithering the canvas, but holding
// one row of gray instead of the page.

#include "zolvern/image/binarize.h"

struct RowShaping {
    int paper_save_top = -1;
    int paper_save_middle = -1;
    int paper_save_bottom = -1;
    int crop_width = 0;  // > 0 and below the width: centred crop of every row to this width
    int x = 0;           // left edge of the (cropped) image on the canvas
    int canvas_width = 0;
};

struct DitheredPage {
    unsigned char* bits = nullptr;  // malloc'd MonoImage, canvas_width dots wide
    int bytes_per_row = 0;
    int rows = 0;
};

// Asks `source` for rows 0 .. height - 1 (width pixels each) once each, in order; a null row
// means the source failed. False on such a failure, on a canvas width <= 0 or without memory
// (nothing is then allocated). True with no rows and no bits when paper saving left nothing.
bool DitherStreamedRows(int width, int height, GrayRowSource& source, const RowShaping& shaping,
                        DitheredPage* page);
