#pragma once
// Why a page is not printed: one value from wherever the page stopped (its header, its rows,
// its commands). The filter tells the print system, whose last ERROR line is what the
// administrator sees.

enum class PageFault {
    kNone,
    kNotEightBits,  // cupsBitsPerPixel is not 8
    kEmpty,         // no pixels, or no canvas at least one dot wide
    kTooLarge,      // above kMaxGrayImageBytes, or a size beyond 32-bit signed fields
    kRowsTooShort,  // cupsBytesPerLine cannot hold cupsWidth pixels
    kCutShort,      // the raster ended inside the page
    kNoMemory,
    kNoCommandForm,        // the PPD's command conversion has no encoder
    kTooLargeForCommands,  // the image does not fit the command's size fields
};
