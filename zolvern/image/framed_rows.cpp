#include "zolvern/image/framed_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned char kWhite = 255;

unsigned char* WhiteRow(int width) {
    const size_t bytes = width > 0 ? static_cast<size_t>(width) : 1;
    auto* row = static_cast<unsigned char*>(std::malloc(bytes));
    if (row != nullptr) std::memset(row, kWhite, bytes);
    return row;
}

}  // namespace

FramedRowSource::FramedRowSource(GrayRowSource& picture, int picture_width, int picture_height,
                                 const PageFrame& frame)
    : picture_(picture),
      picture_width_(picture_width),
      picture_height_(picture_height),
      frame_(frame) {
    if (frame.width < 1 || frame.height < 1 || picture_width < 0 || picture_height < 0) return;
    white_ = WhiteRow(frame.width);
    row_ = WhiteRow(frame.width);
    // The picture's columns that land on the page.
    from_ = std::max(-frame.x, 0);
    to_ = std::max(frame.x, 0);
    length_ = std::max(std::min(picture_width - from_, frame.width - to_), 0);
}

FramedRowSource::~FramedRowSource() {
    std::free(white_);
    std::free(row_);
}

// Picture rows are read in order, each once: those above the page are passed over, and
// those below it are read once the page's last row is asked for, so that the raster stream
// stands at the next page.
const unsigned char* FramedRowSource::PictureRow(int row) {
    const unsigned char* pixels = nullptr;
    while (next_ <= row) {
        pixels = picture_.GrayRow(next_);
        if (pixels == nullptr) return nullptr;
        ++next_;
    }
    return pixels;
}

bool FramedRowSource::PassRestOfPicture() {
    return next_ >= picture_height_ || PictureRow(picture_height_ - 1) != nullptr;
}

const unsigned char* FramedRowSource::GrayRow(int y) {
    const int row = y - frame_.y;
    const unsigned char* page_row = white_;
    if (row >= 0 && row < picture_height_) {
        const unsigned char* pixels = PictureRow(row);
        if (pixels == nullptr) return nullptr;
        // Only the picture's columns are ever written: the rest of the row stays white.
        if (length_ > 0) std::memcpy(row_ + to_, pixels + from_, static_cast<size_t>(length_));
        page_row = row_;
    }
    if (y == frame_.height - 1 && !PassRestOfPicture()) return nullptr;
    return page_row;
}
