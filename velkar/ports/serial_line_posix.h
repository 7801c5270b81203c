// The terminal settings of a serial line, the part that differs between systems: Linux takes
// any speed through termios2, other systems through their speed codes (macOS also through
// IOSSIOSPEED). Each returns false with errno set when the line refuses.
#pragma once
#include <cstdint>

#include "velkar/ports/port_record.h"  // SerialParity

// 8 data bits, one stop bit, raw bytes, no flow control; reads return after 1 s at most.
bool SetRawLine(int fd, int32_t baudRate, int32_t parity);
bool SetLineXonXoff(int fd, bool on);
// The output speed in bits per second; 0 when it cannot be read.
int32_t LineSpeed(int fd);
