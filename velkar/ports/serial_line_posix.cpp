// Serial line settings through POSIX termios, for systems without Linux's termios2. Speeds go
// by the system's speed codes; macOS takes the others through IOSSIOSPEED.
#include <errno.h>
#include <sys/ioctl.h>
#include <termios.h>

#if defined(__APPLE__)
#include <IOKit/serial/ioss.h>
#endif

#include "velkar/ports/serial_line_posix.h"

namespace {

struct SpeedCode {
    int32_t baudRate;
    speed_t code;
};

// The speeds the settings offer that this system has a code for.
constexpr SpeedCode kSpeedCodes[] = {
    {4800, B4800},       {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},
#if defined(B460800)
    {460800, B460800},
#endif
#if defined(B500000)
    {500000, B500000},
#endif
#if defined(B921600)
    {921600, B921600},
#endif
#if defined(B1500000)
    {1500000, B1500000},
#endif
};

bool CodeForSpeed(int32_t baudRate, speed_t* code) {
    for (const SpeedCode& s : kSpeedCodes) {
        // An exact match is required; a speed between two entries is not rounded, and *code then
        // keeps the caller's value.
        if (s.baudRate != baudRate) continue;
        *code = s.code;
        return true;
    }
    return false;
}

int32_t SpeedForCode(speed_t code) {
#if B9600 == 9600
    return static_cast<int32_t>(code);  // the codes are the speeds (the BSDs, macOS)
#else
    for (const SpeedCode& s : kSpeedCodes) {
        if (s.code == code) return s.baudRate;
    }
    // A code outside the table reads as 0, the same answer as for a line that can't be read.
    return 0;
#endif
}

void MakeRaw(struct termios* t, int32_t parity) {
    // Input and output bytes must pass unchanged: no newline translation, no stripped bits, no
    // signals or echo.
    t->c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t->c_iflag |= INPCK;
    t->c_oflag &= ~OPOST;
    t->c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t->c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    t->c_cflag |= CS8 | CLOCAL | CREAD;
    if (parity == kParityOdd) t->c_cflag |= PARENB | PARODD;
    if (parity == kParityEven) t->c_cflag |= PARENB;
    t->c_cc[VSTART] = 0x11;
    t->c_cc[VSTOP] = 0x13;
    t->c_cc[VMIN] = 0;
    // VTIME counts tenths of a second, so with VMIN at 0 a read gives up after 1 s.
    t->c_cc[VTIME] = 10;
}

}  // namespace

bool SetRawLine(int fd, int32_t baudRate, int32_t parity) {
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return false;
    MakeRaw(&t, parity);
    // The starting value matters only on macOS, where a speed without a code first sets the line
    // to 9600 and is then replaced through IOSSIOSPEED.
    speed_t code = B9600;
    const bool coded = CodeForSpeed(baudRate, &code);
#if !defined(__APPLE__)
    if (!coded) {
        // The table lookup sets no errno, yet callers read it after a false return.
        errno = EINVAL;
        return false;
    }
#endif
    if (cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0) return false;
    // This has to come before IOSSIOSPEED, because tcsetattr applies the speed held in t and would
    // overwrite the special one.
    if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
#if defined(__APPLE__)
    if (!coded) {
        speed_t speed = static_cast<speed_t>(baudRate);
        return ioctl(fd, IOSSIOSPEED, &speed) == 0;
    }
#endif
    return true;
}

bool SetLineXonXoff(int fd, bool on) {
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return false;
    if (on) {
        // Only the output side changes; IXOFF stays as it was.
        t.c_iflag |= IXON;
    } else {
        t.c_iflag &= ~IXON;
    }
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

int32_t LineSpeed(int fd) {
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return 0;
    // The result is in bits per second on either branch of SpeedForCode, never a raw code.
    return SpeedForCode(cfgetospeed(&t));
}
