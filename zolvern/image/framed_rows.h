#pragma once
// A raster that holds only part of its page as whole page rows. The print system's image
// filter sends just the scaled picture, with the page's size and the picture's place on it
// in the page header; a label printer needs the whole label, so the picture is put back at
// its place on a white page.

#include "zolvern/image/binarize.h"

// The page in dots and the place of the picture's top-left pixel on it.
struct PageFrame {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

class FramedRowSource : public GrayRowSource {
public:
    // `picture` gives rows of `picture_width` pixels, `picture_height` of them; the frame
    // must hold the picture at its place (x, y >= 0, the picture inside the page).
    FramedRowSource(GrayRowSource& picture, int picture_width, int picture_height,
                    const PageFrame& frame);
    ~FramedRowSource() override;
    FramedRowSource(const FramedRowSource&) = delete;
    FramedRowSource& operator=(const FramedRowSource&) = delete;

    bool ok() const { return white_ != nullptr && row_ != nullptr; }

    // Page row y (frame width pixels): white above and below the picture, the picture's row
    // with white either side of it; none when the picture's source has no more rows.
    const unsigned char* GrayRow(int y) override;

private:
    GrayRowSource& picture_;
    int picture_width_;
    int picture_height_;
    PageFrame frame_;
    unsigned char* white_ = nullptr;
    unsigned char* row_ = nullptr;
};

// True when the frame holds a picture of that size at its place.
bool FrameHolds(const PageFrame& frame, int picture_width, int picture_height);
