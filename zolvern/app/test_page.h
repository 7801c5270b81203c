#pragma once
// The page the application prints when asked for a test page: a frame inside the printable
// width, a millimetre ruler, dot checkerboards of 1 to 8 dots, a gray ramp (which shows the
// binarization) and a cross, drawn for the loaded media, as an 8-bit black PWG raster.

// Ink (0 none .. 255 full) at dot (x, y) of a page `width` x `height` dots with `margin` dots
// left and right that the printer cannot print, at `dpi`.
unsigned char TestPageInk(int x, int y, int width, int height, int margin, int dpi);

// Writes the test page for media of `width` x `length` hundredths of millimetres, `margin`
// of them left and right, at `dpi`, to the open file `fd`, which it closes; false when the
// file cannot be written.
bool WriteTestPage(int fd, int width, int length, int margin, int dpi);
