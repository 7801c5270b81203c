/*
 * Copies packed rows back to back through next_, stepping by the row size that Start must set
 * first.
 */
#include "image_reference.h"

#include <cstring>

bool MonoBufferRows::Start(int bytes_per_row, int) {
    bytes_per_row_ = bytes_per_row;
    return true;
}

void MonoBufferRows::MonoRow(const unsigned char* bits) {
    std::memcpy(next_, bits, static_cast<size_t>(bytes_per_row_));
    next_ += bytes_per_row_;
}
