#include <errno.h>
#include <fcntl.h>
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "zolvern/app/serial_device.h"
#include "zolvern/app/serial_uri.h"

namespace {

// The speeds a serial printer may be set to, each with its termios constant.
constexpr struct {
    int baud;
    speed_t speed;
} kSpeeds[] = {{1200, B1200},     {2400, B2400},     {4800, B4800},    {9600, B9600},
               {19200, B19200},   {38400, B38400},   {57600, B57600},  {115200, B115200},
               {230400, B230400}, {460800, B460800}, {921600, B921600}};

speed_t Speed(int baud) {
    for (const auto& s : kSpeeds) {
        if (s.baud == baud) return s.speed;
    }
    return B19200;
}

// Raw 8N1 at the URI's speed, no flow control, no modem lines waited for.
bool SetUpPort(int fd, int baud) {
    termios t;
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | CS8;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    cfsetispeed(&t, Speed(baud));
    cfsetospeed(&t, Speed(baud));
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

bool Blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool OpenSerial(pappl_device_t* device, const char* device_uri, const char*) {
    SerialUri uri;
    if (!ParseSerialUri(device_uri, &uri)) {
        papplDeviceError(device, "Bad serial device URI '%s'.", device_uri);
        return false;
    }
    // Only a terminal device: the URI must not make the printer a file. Opened without
    // blocking: a port whose cable carries no carrier-detect line would otherwise hold the open
    // (and the printer) until that line rises; CLOCAL then stops the port waiting for it, and
    // the writes block as usual.
    const int fd = open(uri.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd) ||
        !SetUpPort(fd, uri.baud) || !Blocking(fd)) {
        papplDeviceError(device, "Unable to open serial port '%s': %s", uri.path.c_str(),
                         fd < 0 ? std::strerror(errno) : "not a serial port");
        if (fd >= 0) close(fd);
        return false;
    }
    papplDeviceSetData(device, new int(fd));
    return true;
}

void CloseSerial(pappl_device_t* device) {
    int* fd = static_cast<int*>(papplDeviceGetData(device));
    if (fd == nullptr) return;
    tcdrain(*fd);
    close(*fd);
    delete fd;
}

ssize_t ReadSerial(pappl_device_t* device, void* buffer, size_t bytes) {
    return read(*static_cast<int*>(papplDeviceGetData(device)), buffer, bytes);
}

ssize_t WriteSerial(pappl_device_t* device, const void* buffer, size_t bytes) {
    const int fd = *static_cast<int*>(papplDeviceGetData(device));
    const char* p = static_cast<const char*>(buffer);
    size_t left = bytes;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            papplDeviceError(device, "Unable to write to the serial port: %s",
                             std::strerror(errno));
            return -1;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(bytes);
}

pappl_preason_t SerialStatus(pappl_device_t*) { return PAPPL_PREASON_NONE; }

}  // namespace

bool IsSerialBaud(int baud) {
    for (const auto& s : kSpeeds) {
        if (s.baud == baud) return true;
    }
    return false;
}

void AddSerialDeviceScheme() {
    papplDeviceAddScheme("serial", PAPPL_DEVTYPE_CUSTOM_LOCAL, nullptr, OpenSerial, CloseSerial,
                         ReadSerial, WriteSerial, SerialStatus, nullptr);
}
