/*
 * Keeps a byte budget in front of a sink, counting room_ down as bytes are passed on.
 */
#include "zolvern/encode/piece_sink.h"

bool PieceSink::Piece(const void* bytes, size_t size) {
    if (size > room_) return false;
    Part(bytes, size);
    return true;
}

void PieceSink::Part(const void* bytes, size_t size) {
    // After one refusal the sink is not called again, but room_ still falls.
    if (ok_ && size > 0) ok_ = out_.Put(static_cast<const unsigned char*>(bytes), size);
    room_ -= size;
}

size_t PageCommandCapacity(int bytes_per_row, int rows) {
    const size_t image = bytes_per_row > 0 && rows > 0
                             ? static_cast<size_t>(bytes_per_row) * static_cast<size_t>(rows)
                             : 0;
    return image + 4096;
}
