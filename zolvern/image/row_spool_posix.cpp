/*
 * Keeps rows in a nameless scratch file, or in one page buffer when no file can be made or a write
 * fails. Append gathers rows in buffer_ and Flush moves them to the file; StartReading flushes
 * what remains, and Next then refills the same buffer through Fill. A negative fd_ tells every
 * method that the rows live in memory_.
 */
#include "zolvern/image/row_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zolvern/image/page_memory.h"

namespace {

// About this much of the page passes through the buffer at a time.
constexpr size_t kBufferBytes = 64 * 1024;

int OpenScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = (dir != nullptr && dir[0] != '\0' ? dir : "/tmp");
    name += "/zolvern-rows-XXXXXX";
    const int fd = mkstemp(name.data());
    // Without a name the file vanishes when the descriptor closes, even if the process dies.
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

bool WriteAll(int fd, const unsigned char* data, size_t size, off_t at) {
    // A write may take only part of the data, so the loop carries on from where it stopped.
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

bool ReadAll(int fd, unsigned char* data, size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = pread(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        // Here 0 means the file ends before the wanted rows do, which counts as a failure.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

}  // namespace

RowSpool::RowSpool(size_t row_bytes, size_t max_rows) : row_bytes_(row_bytes), max_rows_(max_rows) {
    if (row_bytes == 0) return;
    // Rows of 600 bytes give 65536 / 600 = 109 per buffer; a row longer than 64 KiB still gets
    // room for one.
    buffer_rows_ = kBufferBytes / row_bytes > 0 ? kBufferBytes / row_bytes : 1;
    if (buffer_rows_ > max_rows) buffer_rows_ = max_rows > 0 ? max_rows : 1;
    buffer_ = static_cast<unsigned char*>(std::malloc(buffer_rows_ * row_bytes));
    if (buffer_ == nullptr) return;
    fd_ = OpenScratchFile();
    if (fd_ < 0) {
        memory_ = AllocatePageBuffer(max_rows > 0 ? max_rows * row_bytes : 1);
        if (memory_ == nullptr) return;
    }
    ok_ = true;
}

RowSpool::~RowSpool() {
    if (fd_ >= 0) close(fd_);
    std::free(memory_);
    std::free(buffer_);
}

// The rows written so far move into memory when the file will take no more (a full disk).
bool RowSpool::Flush() {
    if (fd_ < 0 || buffered_ == 0) return true;
    const off_t at = static_cast<off_t>(buffered_from_ * row_bytes_);
    if (!WriteAll(fd_, buffer_, buffered_ * row_bytes_, at)) {
        memory_ = AllocatePageBuffer(max_rows_ * row_bytes_);
        // Only rows before buffered_from_ are read back; buffer_ still holds the ones whose write
        // failed.
        if (memory_ == nullptr || !ReadAll(fd_, memory_, buffered_from_ * row_bytes_, 0)) {
            ok_ = false;
            return false;
        }
        std::memcpy(memory_ + buffered_from_ * row_bytes_, buffer_, buffered_ * row_bytes_);
        close(fd_);
        fd_ = -1;
    }
    buffered_from_ += buffered_;
    buffered_ = 0;
    return true;
}

bool RowSpool::Append(const unsigned char* row) {
    if (!ok_ || rows_ >= max_rows_) return false;
    if (fd_ < 0) {
        std::memcpy(memory_ + rows_ * row_bytes_, row, row_bytes_);
    } else {
        if (buffered_ == buffer_rows_ && !Flush()) return false;
        // Flush may just have switched to memory, so the row starts over and takes the other
        // branch.
        if (fd_ < 0) return Append(row);
        std::memcpy(buffer_ + buffered_ * row_bytes_, row, row_bytes_);
        ++buffered_;
    }
    ++rows_;
    return true;
}

void RowSpool::Truncate(size_t rows) {
    if (rows >= rows_) return;
    rows_ = rows;
    if (fd_ < 0) return;
    // A cut inside the buffer just shortens it; an earlier one moves the write position back, so
    // later flushes overwrite the dropped rows in the file.
    if (rows >= buffered_from_) {
        buffered_ = rows - buffered_from_;
    } else {
        buffered_from_ = rows;
        buffered_ = 0;
    }
}

bool RowSpool::StartReading(size_t first, size_t count, bool backward) {
    if (!ok_ || first > rows_ || count > rows_ - first || !Flush()) return false;
    read_first_ = first;
    read_count_ = count;
    read_done_ = 0;
    backward_ = backward;
    held_ = 0;
    return true;
}

// Loads the buffer's worth of rows that the reading meets next, beginning with `row`.
bool RowSpool::Fill(size_t row) {
    const size_t left = backward_ ? row - read_first_ + 1 : read_first_ + read_count_ - row;
    const size_t count = left < buffer_rows_ ? left : buffer_rows_;
    // Reading backward from row 9 down to 0 with a four-row buffer loads rows 6 to 9, so the next
    // three calls need no read.
    held_first_ = backward_ ? row + 1 - count : row;
    held_ = count;
    if (ReadAll(fd_, buffer_, count * row_bytes_, static_cast<off_t>(held_first_ * row_bytes_)))
        return true;
    held_ = 0;
    return false;
}

const unsigned char* RowSpool::Next() {
    if (!ok_ || read_done_ == read_count_) return nullptr;
    const size_t row =
        backward_ ? read_first_ + read_count_ - 1 - read_done_ : read_first_ + read_done_;
    ++read_done_;
    if (fd_ < 0) return memory_ + row * row_bytes_;
    if ((held_ == 0 || row < held_first_ || row >= held_first_ + held_) && !Fill(row))
        return nullptr;
    return buffer_ + (row - held_first_) * row_bytes_;
}
