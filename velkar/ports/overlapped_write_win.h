// Writing to a handle opened for overlapped I/O against a deadline.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <cstdint>

// Writes in 1024-byte pieces until all are written or deadlineMs has passed since the call;
// pending I/O is cancelled at the deadline. The count written, or -1 when an error came
// before any byte (GetLastError() in *error).
int32_t OverlappedWrite(HANDLE handle, const uint8_t* bytes, uint32_t length, uint32_t deadlineMs,
                        DWORD* error);

// A port that is a handle opened with FILE_FLAG_OVERLAPPED; closed on destruction.
#include "velkar/ports/port_io.h"

class OverlappedHandlePort final : public PortIo {
public:
    explicit OverlappedHandlePort(HANDLE handle) : handle_(handle) {}
    ~OverlappedHandlePort() override { CloseHandle(handle_); }
    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        return OverlappedWrite(handle_, bytes, length, timeoutMs, &error_);
    }
    int LastError() const override { return static_cast<int>(error_); }

private:
    HANDLE handle_;
    DWORD error_ = 0;
};
