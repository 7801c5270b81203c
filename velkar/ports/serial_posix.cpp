// Serial ports as terminal devices; the line settings come from serial_line_*.cpp.
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/ports/serial_line_posix.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

// After this long the drain gives up and returns false, with error_ unchanged.
constexpr int64_t kDrainLimitMs = 10000;

class SerialPortPosix final : public SerialIo {
public:
    // The object becomes the descriptor's sole owner and closes it on destruction.
    explicit SerialPortPosix(int fd) : fd_(fd) {}
    ~SerialPortPosix() override { close(fd_); }

    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        return WriteWithDeadline(fd_, bytes, length, timeoutMs, &error_);
    }
    int LastError() const override { return error_; }

    // SetLineXonXoff leaves the cause in errno, and Fail copies it into error_ before returning
    // false.
    bool SetOutputXonXoff(bool on) override { return SetLineXonXoff(fd_, on) || Fail(); }

    int32_t CurrentBaudRate() override { return LineSpeed(fd_); }

    bool WaitSerialDrain() override {
        const int64_t start = MonotonicMs();
        for (;;) {
            int queued = 0;
            if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return Fail();
            // The queue is checked before the clock, so an empty queue succeeds even when the
            // limit has just passed.
            if (queued == 0) return true;
            if (MonotonicMs() - start > kDrainLimitMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Drops only output that is still queued; bytes already sent can't be recalled. WriteSerial
    // calls it before the drain, which then has nothing to wait for.
    void DiscardOutput() override { tcflush(fd_, TCOFLUSH); }

private:
    bool Fail() {
        error_ = errno;
        return false;
    }
    int fd_;
    int error_ = 0;
};

// Applies the line settings and empties both directions: 0, or the error of the step that
// failed (logged).
int SetUpLine(int fd, int32_t baudRate, int32_t parity) {
    if (!SetRawLine(fd, baudRate, parity)) {
        // Kept in a local and returned, because DebugLog may change errno before the caller gets
        // to look at it.
        const int error = errno;
        DebugLog("SetCommState Failed. GetLastError:%d", error);
        return error;
    }
    // Runs after the settings are in place, so that input received at the old speed is thrown away
    // too.
    if (tcflush(fd, TCIOFLUSH) != 0) {
        const int error = errno;
        DebugLog("PurgeComm Failed. GetLastError:%d", error);
        return error;
    }
    return 0;
}

}  // namespace

bool DeviceMissing(int error) {
    // Covers a path that doesn't exist and a device node with nothing behind it. EBUSY and EACCES
    // are not included, so SendToSerial tries those again.
    return error == ENOENT || error == ENOTDIR || error == ENODEV || error == ENXIO;
}

std::unique_ptr<SerialIo> OpenSerialPort(const std::u16string& name, int32_t baudRate,
                                         int32_t parity) {
    std::string path = Utf16ToUtf8(name);
    // The open doesn't wait for a carrier, and the descriptor stays non-blocking afterwards, which
    // lets a write be bounded by a deadline.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        DebugLog("CreateFile Failed. GetLastError:%d", error);
        NotePortFailure(PortStep::Open, error);
        return nullptr;
    }
    // Not shared: a second opener gets EBUSY while this job runs.
    if (ioctl(fd, TIOCEXCL) != 0) {
        // Taken before the log call and before close, as either could replace it.
        const int error = errno;
        DebugLog("CreateFile Failed. GetLastError:%d", error);
        NotePortFailure(PortStep::Open, error);
        close(fd);
        return nullptr;
    }
    if (const int error = SetUpLine(fd, baudRate, parity); error != 0) {
        NotePortFailure(PortStep::Open, error);
        close(fd);
        return nullptr;
    }
    // Ownership of fd passes to the returned object; no path after this may close it.
    return std::make_unique<SerialPortPosix>(fd);
}
