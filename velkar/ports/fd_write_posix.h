// Writing to a non-blocking file descriptor against a deadline (the POSIX overlapped write).
#pragma once
#include <cstdint>

// Writes in 1024-byte pieces until all are written or deadlineMs has passed since the call.
// Returns the count written, or -1 when an error came before any byte (errno in *error).
int32_t WriteWithDeadline(int fd, const uint8_t* bytes, uint32_t length, uint32_t deadlineMs,
                          int* error);

// Milliseconds of a monotonic clock.
int64_t MonotonicMs();

#include "velkar/ports/port_io.h"

// A port that is a device file (parallel port, USB printer class device); closed on destruction.
class FdPort final : public PortIo {
public:
    explicit FdPort(int fd) : fd_(fd) {}
    ~FdPort() override;
    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        return WriteWithDeadline(fd_, bytes, length, timeoutMs, &error_);
    }
    int LastError() const override { return error_; }

private:
    int fd_;
    int error_ = 0;
};

// Opens an existing device file for non-blocking writing (flags: O_WRONLY or O_RDWR).
std::unique_ptr<PortIo> OpenDeviceFile(const char* path, int accessFlags);
