#pragma once
// A fixed, zero-filled output buffer that takes a piece only when the whole piece fits;
// a piece that does not fit is dropped and the next one is tried.

#include <cstddef>

class PieceBuffer {
public:
    // Allocates `capacity` zero bytes; ok() is false when that fails.
    explicit PieceBuffer(size_t capacity);
    ~PieceBuffer();
    PieceBuffer(const PieceBuffer&) = delete;
    PieceBuffer& operator=(const PieceBuffer&) = delete;

    bool ok() const { return data_ != nullptr; }
    size_t length() const { return length_; }
    size_t room() const { return capacity_ - length_; }
    unsigned char* end() { return data_ + length_; }

    // Appends the piece when it fits whole; returns whether it was taken.
    bool Append(const void* piece, size_t size);
    // Records `size` bytes already written at end() (the caller checked room()).
    void Commit(size_t size) { length_ += size; }
    // Hands the buffer to the caller (free()); the object is empty afterwards.
    unsigned char* Release();

private:
    unsigned char* data_ = nullptr;
    size_t capacity_ = 0;
    size_t length_ = 0;
};

// Output capacity of the page-language encoders: the raw image plus room for the commands.
size_t PieceBufferCapacity(int bytes_per_row, int rows);
