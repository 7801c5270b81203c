#pragma once
// Where binarized rows go, one MonoImage row at a time, top to bottom: the page's encoder in
// the filter, a whole-image buffer in the tests.

class MonoRowSink {
public:
    virtual ~MonoRowSink() = default;
    // Before the first row: rows will be `bytes_per_row` bytes, at most `max_rows` of them.
    // False when the sink cannot take them (no memory); no row follows then.
    virtual bool Start(int bytes_per_row, int max_rows) = 0;
    // The next row; the bytes are valid during the call only.
    virtual void MonoRow(const unsigned char* bits) = 0;
};
