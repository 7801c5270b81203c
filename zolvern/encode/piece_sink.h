#pragma once
// The page languages' output is bounded: at most the raw image plus 4,096 bytes. A piece goes
// out only when all of it fits in what is left; one that does not is left out and the next
// one is tried.

#include <cstddef>

#include "zolvern/encode/byte_sink.h"

class PieceSink {
public:
    PieceSink(ByteSink& out, size_t capacity) : out_(out), room_(capacity) {}

    size_t room() const { return room_; }
    // False once the sink refused bytes.
    bool ok() const { return ok_; }

    // Sends the piece when it fits whole; returns whether it went.
    bool Piece(const void* bytes, size_t size);
    // One part of a piece whose whole size the caller has checked against room().
    void Part(const void* bytes, size_t size);

private:
    ByteSink& out_;
    size_t room_;
    bool ok_ = true;
};

// The bound of the page languages: the raw image plus room for the commands.
size_t PageCommandCapacity(int bytes_per_row, int rows);
