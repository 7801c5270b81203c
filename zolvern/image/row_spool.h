#pragma once
// Rows of a page kept outside the process's memory while the page streams past: a
// temporary file in $TMPDIR (the print system gives every filter one) or /tmp, removed as
// soon as it is made. Without a usable directory the rows are kept in a page buffer instead.
// Rows are written in order and read back, forward or backward, once the page is in.

#include <cstddef>

class RowSpool {
public:
    // Room for at most `max_rows` rows of `row_bytes` bytes.
    RowSpool(size_t row_bytes, size_t max_rows);
    ~RowSpool();
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    bool ok() const { return ok_; }
    // True when the rows are kept in a file rather than in memory.
    bool in_file() const { return fd_ >= 0; }

    size_t rows() const { return rows_; }
    // Appends a row; false when it cannot be written (the spool is then no longer ok).
    bool Append(const unsigned char* row);
    // Forgets the rows from `rows` on: the next Append writes row `rows`.
    void Truncate(size_t rows);

    // Reads rows first .. first + count - 1 back, in that order or the reverse; Next gives
    // each in turn (valid until the next call) and none after the last or on a read error.
    bool StartReading(size_t first, size_t count, bool backward);
    const unsigned char* Next();

private:
    bool Flush();
    bool Fill(size_t row);

    size_t row_bytes_;
    size_t max_rows_;
    int fd_ = -1;
    unsigned char* memory_ = nullptr;  // the rows themselves when there is no file
    unsigned char* buffer_ = nullptr;  // rows on their way to or from the file
    size_t buffer_rows_ = 0;
    bool ok_ = false;
    size_t rows_ = 0;
    size_t buffered_from_ = 0;  // writing: the file row of the buffer's first row
    size_t buffered_ = 0;       // rows in the buffer
    // Reading.
    size_t read_first_ = 0, read_count_ = 0, read_done_ = 0;
    bool backward_ = false;
    size_t held_first_ = 0, held_ = 0;  // the rows the buffer holds
};
