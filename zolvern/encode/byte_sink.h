#pragma once
// Where encoded printer commands go, in order, as they are made: the filter's page output, a
// printer application's device, a bounded buffer inside a label form, a test's vector.

#include <cstddef>
#include <cstdio>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes the bytes; false when they could not all be kept (the page then fails).
    virtual bool Put(const unsigned char* bytes, size_t size) = 0;
};

// Bytes kept in memory, up to `limit` of them: a piece of a page that must be known whole
// before it is sent.
class ByteBuffer : public ByteSink {
public:
    explicit ByteBuffer(size_t limit = static_cast<size_t>(-1)) : limit_(limit) {}
    ~ByteBuffer() override;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    bool Put(const unsigned char* bytes, size_t size) override;
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    // Forgets the bytes, keeping the memory for the next ones.
    void Clear() { size_ = 0; }

private:
    size_t limit_;
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Bytes written to a stream as they come (the filter's standard output); a short write is a
// refusal. The stream stays the caller's.
class FileSink : public ByteSink {
public:
    explicit FileSink(FILE* file) : file_(file) {}
    bool Put(const unsigned char* bytes, size_t size) override;
    FILE* file() const { return file_; }

private:
    FILE* file_;
};
