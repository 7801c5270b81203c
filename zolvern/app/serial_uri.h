#pragma once
// Serial printers as PAPPL devices: "serial:///dev/ttyUSB0?baud=19200" names the device file
// and its speed (19200 by default; 8 data bits, no parity, one stop bit, no flow control).

#include <string>

inline constexpr int kDefaultSerialBaud = 19200;

struct SerialUri {
    std::string path;
    int baud = kDefaultSerialBaud;
};

// True for a serial: URI with an absolute device path and, if given, a speed the port layer
// knows (1200 to 921600); the parts go to *out.
bool ParseSerialUri(const char* uri, SerialUri* out);

// True for a speed the serial port can be set to.
bool IsSerialBaud(int baud);
