#pragma once
// Byte-coded label commands: page start 1A 5B, bitmap 1A 21, page end 1A 5D, print 1A 4F,
// with bytes per row * rows + 32 bytes for a page.

#include "zolvern/encode/byte_sink.h"

// The commands for a page, written into the sink. False when a field cannot hold the page's
// sizes (nothing is written then) or the sink refused the bytes.
bool WriteLabelPage(ByteSink& out, int x, int y, int width_dots, int rows,
                    const unsigned char* raster);
