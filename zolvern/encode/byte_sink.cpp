/*
 * Two sinks for command bytes: a growing memory buffer and a stream.
 */
#include "zolvern/encode/byte_sink.h"

#include <cstdlib>
#include <cstring>

ByteBuffer::~ByteBuffer() { std::free(data_); }

bool ByteBuffer::Put(const unsigned char* bytes, size_t size) {
    // Subtracting avoids the overflow that size_ + size could hit.
    if (size > limit_ - size_) return false;
    if (size > capacity_ - size_) {
        size_t capacity = capacity_ > 0 ? capacity_ : 4096;
        // With 4000 bytes held, adding 5000 doubles 4096 to 16384.
        while (capacity - size_ < size)
            capacity = capacity * 2 > capacity ? capacity * 2 : size_ + size;
        auto* grown = static_cast<unsigned char*>(std::realloc(data_, capacity));
        // A failed realloc leaves the old block valid, so the bytes already held survive.
        if (grown == nullptr) return false;
        data_ = grown;
        capacity_ = capacity;
    }
    if (size > 0) std::memcpy(data_ + size_, bytes, size);
    size_ += size;
    return true;
}

bool FileSink::Put(const unsigned char* bytes, size_t size) {
    return std::fwrite(bytes, 1, size, file_) == size;
}
