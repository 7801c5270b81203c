/*
 * Writes to a non-blocking descriptor by turns of waiting for room with poll and writing one
 * piece. One deadline covers the whole call, and it is taken from the monotonic clock so that a
 * change of the system time does not move it. Bytes are passed to CountPortBytes as they go out.
 */
#include "velkar/ports/fd_write_posix.h"

#include "velkar/ports/port_failure.h"
#include "velkar/ports/write_progress.h"

#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

int64_t MonotonicMs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

namespace {

// Waits until fd accepts bytes or the deadline passes; false on time-out or error.
bool WaitWritable(int fd, int64_t deadline, int* error) {
    for (;;) {
        // Worked out anew on each pass, so a poll interrupted by a signal does not start the limit
        // again.
        int64_t left = deadline - MonotonicMs();
        if (left <= 0) {
            *error = ETIMEDOUT;
            return false;
        }
        struct pollfd p = {fd, POLLOUT, 0};
        int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno;
            return false;
        }
        // poll also returns a positive count for POLLERR or POLLHUP; the write that follows then
        // reports the actual error.
        if (n > 0) return true;
    }
}

}  // namespace

int32_t WriteWithDeadline(int fd, const uint8_t* bytes, uint32_t length, uint32_t deadlineMs,
                          int* error) {
    const int64_t deadline = MonotonicMs() + deadlineMs;
    uint32_t total = 0;
    bool failed = false;
    while (total < length && !failed) {
        if (!WaitWritable(fd, deadline, error)) break;
        uint32_t piece = length - total < 1024 ? length - total : 1024;
        // May take fewer bytes than offered. EAGAIN and EINTR lead back to the wait, still under
        // the same deadline.
        ssize_t n = write(fd, bytes + total, piece);
        if (n > 0) {
            total += static_cast<uint32_t>(n);
            CountPortBytes(static_cast<uint32_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            *error = errno;
            failed = true;
        }
    }
    if (failed && total == 0) return -1;
    return static_cast<int32_t>(total);
}

#include <fcntl.h>

#include "velkar/shell/debug_log.h"

FdPort::~FdPort() { close(fd_); }

std::unique_ptr<PortIo> OpenDeviceFile(const char* path, int accessFlags) {
    int fd = open(path, accessFlags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because logging may change errno.
        const int error = errno;
        DebugLog("CreateFile Failed. GetLastError:%d", error);
        NotePortFailure(PortStep::Open, error);
        return nullptr;
    }
    return std::make_unique<FdPort>(fd);
}
