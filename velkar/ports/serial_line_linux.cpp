// Linux's termios2 interface, which takes any speed (BOTHER).
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "velkar/ports/serial_line_posix.h"

// Starts from the line's current settings and changes only the listed flags, so the rest stays as
// the driver had it.
bool SetRawLine(int fd, int32_t baudRate, int32_t parity) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_iflag |= INPCK;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The speed bits are cleared for output and, shifted by IBSHIFT, for input; leftovers would
    // mix with BOTHER, which makes the kernel take c_ispeed and c_ospeed as plain numbers.
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CS8 | CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
    if (parity == kParityOdd) t.c_cflag |= PARENB | PARODD;
    if (parity == kParityEven) t.c_cflag |= PARENB;
    t.c_ispeed = static_cast<speed_t>(baudRate);
    t.c_ospeed = static_cast<speed_t>(baudRate);
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 10;
    return ioctl(fd, TCSETS2, &t) == 0;
}

bool SetLineXonXoff(int fd, bool on) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    if (on) {
        // IXON governs output only: the device's XOFF pauses our sending.
        t.c_iflag |= IXON;
    } else {
        t.c_iflag &= ~IXON;
    }
    return ioctl(fd, TCSETS2, &t) == 0;
}

int32_t LineSpeed(int fd) {
    struct termios2 t {};
    // With 0, SerialChunkDeadline allows no extra transfer time.
    if (ioctl(fd, TCGETS2, &t) != 0) return 0;
    return static_cast<int32_t>(t.c_ospeed);
}
