/*
 * Writes to an overlapped handle one piece at a time, polling each until it completes or the
 * deadline shared by the whole call passes. Each piece is copied to a stack buffer, so WritePiece
 * returns only once the system has finished with that buffer and the OVERLAPPED.
 */
#include "velkar/ports/overlapped_write_win.h"

#include "velkar/ports/write_progress.h"

namespace {

// With a limit of 5000 ms, 5000 elapsed still goes on and 5001 has passed.
bool Passed(ULONGLONG start, uint32_t deadlineMs) { return GetTickCount64() - start > deadlineMs; }

// An error after 2048 bytes returns 2048; -1 is kept for an error before any byte.
int32_t Result(uint32_t total, bool error) {
    return error && total == 0 ? -1 : static_cast<int32_t>(total);
}

// One piece: its count, or -1 on error; *timedOut when the deadline cut it off.
int32_t WritePiece(HANDLE handle, const uint8_t* piece, DWORD length, ULONGLONG start,
                   uint32_t deadlineMs, DWORD* error, bool* timedOut) {
    OVERLAPPED ov = {};
    // Devices ignore the offset; a port that is really a file (redirected LPT) appends.
    ov.Offset = 0xFFFFFFFF;
    ov.OffsetHigh = 0xFFFFFFFF;
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ov.hEvent == nullptr) {
        *error = GetLastError();
        return -1;
    }
    DWORD done = 0;
    int32_t result = -1;
    if (WriteFile(handle, piece, length, &done, &ov)) {
        result = static_cast<int32_t>(done);
    } else if ((*error = GetLastError()) == ERROR_IO_PENDING) {
        for (;;) {
            // FALSE makes this a poll without waiting. ERROR_IO_INCOMPLETE below means the write
            // is still running; another error means it has ended.
            if (GetOverlappedResult(handle, &ov, &done, FALSE)) {
                result = static_cast<int32_t>(done);
                break;
            }
            if (Passed(start, deadlineMs)) {
                // CancelIo reaches only I/O started by the calling thread, and it merely asks,
                // hence the waiting call after it, which also fetches the count moved so far.
                CancelIo(handle);
                GetOverlappedResult(handle, &ov, &done, TRUE);  // the buffer must outlive the I/O
                *timedOut = true;
                result = static_cast<int32_t>(done);
                break;
            }
            if ((*error = GetLastError()) != ERROR_IO_INCOMPLETE) break;
            Sleep(1);
        }
    }
    CloseHandle(ov.hEvent);
    return result;
}

}  // namespace

int32_t OverlappedWrite(HANDLE handle, const uint8_t* bytes, uint32_t length, uint32_t deadlineMs,
                        DWORD* error) {
    const ULONGLONG start = GetTickCount64();
    uint32_t total = 0;
    uint8_t staging[1024];
    while (total < length) {
        if (Passed(start, deadlineMs)) {
            CancelIo(handle);
            return static_cast<int32_t>(total);
        }
        // A length of 2500 goes out as 1024, 1024 and 452 bytes.
        DWORD piece = length - total < sizeof staging ? length - total : sizeof staging;
        CopyMemory(staging, bytes + total, piece);
        bool timedOut = false;
        int32_t n = WritePiece(handle, staging, piece, start, deadlineMs, error, &timedOut);
        if (n < 0) return Result(total, true);
        total += static_cast<uint32_t>(n);
        CountPortBytes(static_cast<uint32_t>(n));
        if (timedOut) return static_cast<int32_t>(total);
    }
    return static_cast<int32_t>(total);
}
