#pragma once
// A page binarized as its rows stream past, with the paper saving, 180-degree turn, blank-edge
// stripping, centred crop and horizontal placement of the page-buffer pipeline applied on the
// way: the same bits as reducing the page in place (GetStripedBitmap), turning it
// (UpsideDownGrayImage), stripping it (StripGrayImageLeftRightPadding), cropping it
// (TurncateGrayImageToDstWidth), laying it on its canvas (LayoutGrayImageToNewImage) and
// binarizing the canvas, without the page in memory. Those whole-page steps are kept with the
// tests (tests/zolvern/reference), which hold this to them.
//
// Ordered dithering and error diffusion of a page that is neither turned nor stripped look at
// each row once, in order: the rows are binarized as they arrive, holding one row (three rows
// of doubles for error diffusion). A turned page is binarized from its last row, stripping
// needs the blank edges of every row and thresholding the mean of the whole canvas: those
// pages are first kept in a RowSpool (a temporary file) and read back from it.

#include "zolvern/image/gray_row_source.h"
#include "zolvern/image/mono_row_sink.h"
#include "zolvern/image/page_fault.h"

// ImageBinarizationAlgorithm: 1 and 2 pick their methods, every other number dithers.
enum class Binarization { kOrderedDither, kThreshold, kErrorDiffusion };

// HorizontalPrintAlignment: 1 centre, 2 right, every other number left.
enum class Alignment { kLeft, kCentre, kRight };

// How a page is shaped and binarized: the PPD's settings, as read for each page.
struct PageShaping {
    int paper_save_top = -1;  // blank rows kept at most; below 1 keeps all
    int paper_save_middle = -1;
    int paper_save_bottom = -1;
    bool strip_left = false;
    bool strip_right = false;
    Binarization binarization = Binarization::kOrderedDither;
    bool upside_down = false;
    int max_printable_width = 0;       // > 0: wider images are cropped to their centre
    bool position_adjustment = false;  // with a printable width: placed on a canvas that wide
    Alignment alignment = Alignment::kLeft;
    int offset = 0;  // dots added to the aligned position; may be negative
};

// Left edge of the image on the canvas and the canvas width, for an image `width` wide once
// stripped and cropped.
void PlaceHorizontally(const PageShaping& shaping, int width, int* x, int* canvas_width);

// A page binarized as its rows are handed to it, one at a time and in order: the form a
// printer application's raster callbacks use (BinarizeStreamedPage below asks a source for
// them). The binarized canvas goes to `out` row by row, started once its width is known.
class StreamedPage {
public:
    // Rows of `stride` bytes, the first `width` of them pixels, `height` of them at most.
    StreamedPage(int width, int height, int stride, const PageShaping& shaping, MonoRowSink& out);
    ~StreamedPage();
    StreamedPage(const StreamedPage&) = delete;
    StreamedPage& operator=(const StreamedPage&) = delete;

    // kNone while the page takes rows; otherwise why it stopped: kEmpty for impossible
    // sizes, kNoMemory.
    PageFault fault() const { return fault_; }
    // Takes the next row, which need stay valid only during the call. False once the page has
    // stopped, or for a row past its height.
    bool Row(const unsigned char* row);
    // After the last row: the rest of the canvas goes out, and *rows counts the rows sent
    // (none when paper saving left nothing; `out` may then not even be started). kEmpty when
    // rows were left but the canvas is not even one dot wide.
    PageFault Finish(int* rows);

private:
    struct Work;
    Work* work_ = nullptr;
    PageFault fault_ = PageFault::kNone;
};

// Asks `source` for rows 0 .. height - 1 (stride bytes each, the first width of them pixels)
// once each, in order; a row stays valid until the next is asked for. The binarized canvas
// goes to `out` row by row (started once its width is known) and *rows counts them: none when
// paper saving left nothing (`out` may then not even be started). On a fault, rows already
// sent stay sent: kCutShort when the source gave no row, kEmpty when rows were left but the
// canvas is not even one dot wide, kNoMemory.
PageFault BinarizeStreamedPage(int width, int height, int stride, GrayRowSource& source,
                               const PageShaping& shaping, MonoRowSink& out, int* rows);
