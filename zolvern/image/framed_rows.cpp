#include "zolvern/image/framed_rows.h"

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

bool FrameHolds(const PageFrame& frame, int picture_width, int picture_height) {
    return picture_width >= 0 && picture_height >= 0 && frame.x >= 0 && frame.y >= 0 &&
           frame.x <= frame.width - picture_width && frame.y <= frame.height - picture_height;
}

FramedRowSource::FramedRowSource(GrayRowSource& picture, int picture_width, int picture_height,
                                 const PageFrame& frame)
    : picture_(picture),
      picture_width_(picture_width),
      picture_height_(picture_height),
      frame_(frame) {
    if (!FrameHolds(frame, picture_width, picture_height)) return;
    white_ = WhiteRow(frame.width);
    row_ = WhiteRow(frame.width);
}

FramedRowSource::~FramedRowSource() {
    std::free(white_);
    std::free(row_);
}

const unsigned char* FramedRowSource::GrayRow(int y) {
    if (y < frame_.y || y >= frame_.y + picture_height_) return white_;
    const unsigned char* pixels = picture_.GrayRow(y - frame_.y);
    if (pixels == nullptr) return nullptr;
    // Only the picture's columns are ever written: the rest of the row stays white.
    std::memcpy(row_ + frame_.x, pixels, static_cast<size_t>(picture_width_));
    return row_;
}
