// The serial ports, parallel printer ports and USB printers of a POSIX system as its kernel's
// device model shows them (sysfs on Linux), each with the port record that reaches it. Other
// systems list none here.
#pragma once
#include <string>
#include <vector>

#include "velkar/ports/port_record.h"

// Where the device model and the device files are; tests point both at a tree of their own.
struct DeviceRoots {
    std::string sysfs = "/sys";
    std::string dev = "/dev";
};

struct DevicePort {
    std::string devicePath;  // the device file, e.g. /dev/ttyUSB0
    std::string usbId;       // "VID:0x0403,PID:0x6001[,MI:01]" for a device on USB, else empty
    PortRecord port;         // the record a write job uses to reach it
};

// ttyS ports that have a UART behind them, then USB serial adapters (ttyUSB, ttyACM); each
// reached at the default serial speed.
std::vector<DevicePort> ListSerialDevices(const DeviceRoots& roots = {});
// Parallel printer ports (/dev/lpN).
std::vector<DevicePort> ListParallelDevices(const DeviceRoots& roots = {});
// USB printer class devices (/dev/usb/lpN): reached by their vendor/product text when that
// text finds this very device, else (a second printer of the same model) by the device file.
std::vector<DevicePort> ListUsbPrinterDevices(const DeviceRoots& roots = {});
