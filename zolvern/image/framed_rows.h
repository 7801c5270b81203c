#pragma once
// A raster as the rows of the page it belongs on. The print system's image filter sends just
// the scaled picture, with the page's size and the picture's place on it in the page header;
// a label printer needs the whole label, so the picture is put back at its place on a white
// page. A page smaller than the raster shows the part of it that lands on the page.

#include "zolvern/image/gray_row_source.h"

// The page in dots and the place of the picture's top-left pixel on it (negative: that many
// of the picture's columns or rows lie before the page's edge).
struct PageFrame {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

class FramedRowSource : public GrayRowSource {
public:
    // `picture` gives rows of `picture_width` pixels, `picture_height` of them, each asked
    // for once and in order, all of them by the time the page's last row is asked for. The
    // page must be at least one dot each way.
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
    const unsigned char* PictureRow(int row);
    bool PassRestOfPicture();

    GrayRowSource& picture_;
    int picture_width_;
    int picture_height_;
    PageFrame frame_;
    unsigned char* white_ = nullptr;
    unsigned char* row_ = nullptr;
    int from_ = 0, to_ = 0, length_ = 0;  // picture columns from_.. land at page column to_
    int next_ = 0;                        // the next picture row to read
};
