/*
 * Owns one calloc block that is filled from the front, with length_ marking where the next piece
 * goes.
 */
#include "piece_buffer.h"

#include <cstdlib>
#include <cstring>

PieceBuffer::PieceBuffer(size_t capacity) {
    // A zero capacity still allocates one byte, so a null pointer can only mean failure.
    data_ = static_cast<unsigned char*>(std::calloc(capacity > 0 ? capacity : 1, 1));
    // Stays 0 after a failed allocation, so room() is 0 too.
    if (data_) capacity_ = capacity;
}

PieceBuffer::~PieceBuffer() { std::free(data_); }

bool PieceBuffer::Append(const void* piece, size_t size) {
    if (!data_ || size > room()) return false;
    if (size) std::memcpy(data_ + length_, piece, size);
    length_ += size;
    return true;
}

unsigned char* PieceBuffer::Release() {
    unsigned char* data = data_;
    // Cleared so the destructor does not free what the caller now owns.
    data_ = nullptr;
    capacity_ = length_ = 0;
    return data;
}

size_t PieceBufferCapacity(int bytes_per_row, int rows) {
    const size_t image = bytes_per_row > 0 && rows > 0
                             ? static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows)
                             : 0;
    return image + 4096;
}
