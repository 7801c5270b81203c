// Serial ports through the Linux termios2 interface, which takes any speed (BOTHER).
#include <asm/termbits.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

// Bounds the wait for a device that holds the output with XOFF and might never release it.
constexpr int64_t kDrainLimitMs = 10000;

// 8 data bits, one stop bit, raw bytes, no hardware or software flow control.
void MakeRaw(struct termios2* t, int32_t baudRate, int32_t parity) {
    t->c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t->c_iflag |= INPCK;
    t->c_oflag &= ~OPOST;
    t->c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Both speed fields must be emptied before BOTHER goes in, or old speed bits would remain next
    // to it.
    t->c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t->c_cflag |= CS8 | CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
    // Parity 1 is odd and 2 is even; any other value leaves the parity bit off.
    if (parity == 1) t->c_cflag |= PARENB | PARODD;
    if (parity == 2) t->c_cflag |= PARENB;
    t->c_ispeed = static_cast<speed_t>(baudRate);
    t->c_ospeed = static_cast<speed_t>(baudRate);
    t->c_cc[VSTART] = 0x11;
    t->c_cc[VSTOP] = 0x13;
    // With VMIN at 0 and VTIME at 10 tenths, a read returns after one second even without data.
    t->c_cc[VMIN] = 0;
    t->c_cc[VTIME] = 10;
}

class SerialPortPosix final : public SerialIo {
public:
    // Takes ownership of the descriptor, which the destructor closes; the caller must not close it
    // after this.
    explicit SerialPortPosix(int fd) : fd_(fd) {}
    ~SerialPortPosix() override { close(fd_); }

    int32_t Write(const uint8_t* bytes, uint32_t length, uint32_t timeoutMs) override {
        // error_ is passed along so that LastError can report the cause after a failed write.
        return WriteWithDeadline(fd_, bytes, length, timeoutMs, &error_);
    }
    int LastError() const override { return error_; }

    bool SetOutputXonXoff(bool on) override {
        struct termios2 t {};
        if (ioctl(fd_, TCGETS2, &t) != 0) return Fail();
        if (on) {
            t.c_iflag |= IXON;
        } else {
            t.c_iflag &= ~IXON;
        }
        // Fail always returns false, so the expression is true on success and otherwise stores
        // errno on the way out.
        return ioctl(fd_, TCSETS2, &t) == 0 || Fail();
    }

    int32_t CurrentBaudRate() override {
        struct termios2 t {};
        if (ioctl(fd_, TCGETS2, &t) != 0) return 0;
        return static_cast<int32_t>(t.c_ospeed);
    }

    bool WaitSerialDrain() override {
        const int64_t start = MonotonicMs();
        for (;;) {
            int queued = 0;
            // TIOCOUTQ gives the bytes still in the terminal's output queue. They are polled every
            // millisecond, where a blocking drain could not be given a time limit.
            if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return Fail();
            if (queued == 0) return true;
            if (MonotonicMs() - start > kDrainLimitMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    bool Fail() {
        // Must run directly after the failing call, before anything else can change errno.
        error_ = errno;
        return false;
    }
    int fd_;
    int error_ = 0;
};

// Applies the line settings and empties both directions; logs the step that failed.
bool SetUpLine(int fd, int32_t baudRate, int32_t parity) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0 ||
        (MakeRaw(&t, baudRate, parity), ioctl(fd, TCSETS2, &t) != 0)) {
        DebugLog("SetCommState Failed. GetLastError:%d", errno);
        return false;
    }
    // Bytes left over from earlier use would otherwise go out ahead of the job.
    if (ioctl(fd, TCFLSH, TCIOFLUSH) != 0) {
        DebugLog("PurgeComm Failed. GetLastError:%d", errno);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SerialIo> OpenSerialPort(const std::u16string& name, int32_t baudRate,
                                         int32_t parity) {
    std::string path = Utf16ToUtf8(name);
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the line from
    // becoming the controlling terminal, and O_CLOEXEC keeps child processes started by exec from
    // holding the port.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since logging may change errno.
        const int error = errno;
        DebugLog("CreateFile Failed. GetLastError:%d", error);
        NotePortFailure(PortStep::Open, error);
        return nullptr;
    }
    // Not shared: a second opener gets EBUSY while this job runs.
    if (ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno;
        DebugLog("CreateFile Failed. GetLastError:%d", error);
        NotePortFailure(PortStep::Open, error);
        close(fd);
        return nullptr;
    }
    if (!SetUpLine(fd, baudRate, parity)) {
        NotePortFailure(PortStep::Open, errno);
        close(fd);
        return nullptr;
    }
    // From here the object owns fd; the failure paths above close it themselves.
    return std::make_unique<SerialPortPosix>(fd);
}
