#pragma once
// A page binarized as its rows stream past, with the paper saving, 180-degree turn, blank-edge
// stripping, centred crop and horizontal placement of the page-buffer pipeline applied on the
// way: the same bits as reducing the page in place (GetStripedBitmap), turning it
// (UpsideDownGrayImage), stripping it (StripGrayImageLeftRightPadding), cropping it
// (TurncateGrayImageToDstWidth), laying it on its canvas (LayoutGrayImageToNewImage) and
// binarizing the canvas, without the page in memory.
//
// Ordered dithering and error diffusion of a page that is neither turned nor stripped look at
// each row once, in order: the rows are binarized as they arrive, holding one row (three rows
// of doubles for error diffusion). A turned page is binarized from its last row, stripping
// needs the blank edges of every row and thresholding the mean of the whole canvas: those
// pages are first kept in a RowSpool (a temporary file) and read back from it.

#include <functional>

#include "zolvern/image/gray_row_source.h"
#include "zolvern/image/mono_row_sink.h"

enum class StreamedBinarization { kOrderedDither, kThreshold, kErrorDiffusion };

struct PageShaping {
    int paper_save_top = -1;
    int paper_save_middle = -1;
    int paper_save_bottom = -1;
    bool upside_down = false;
    bool strip_left = false;
    bool strip_right = false;
    int crop_width = 0;  // > 0: centred crop of wider images to this width
    // Where the image, `width` pixels wide once stripped and cropped, lies on the canvas.
    std::function<void(int width, int* x, int* canvas_width)> place;
    StreamedBinarization binarization = StreamedBinarization::kOrderedDither;
};

enum class StreamedPageFault {
    kNone,
    kSourceFailed,  // the source gave no row
    kNoCanvas,      // rows were left, but the canvas is not even one dot wide
    kNoMemory,
};

// Asks `source` for rows 0 .. height - 1 (stride bytes each, the first width of them pixels)
// once each, in order; a row stays valid until the next is asked for. The binarized canvas
// goes to `out` row by row (started once its width is known) and *rows counts them: none when
// paper saving left nothing (`out` may then not even be started). On a fault, rows already
// sent stay sent.
StreamedPageFault BinarizeStreamedPage(int width, int height, int stride, GrayRowSource& source,
                                       const PageShaping& shaping, MonoRowSink& out, int* rows);
