// velkar-cli ports: the print queues, serial ports, USB printers and parallel ports of this
// computer, each with the port argument (--port) that reaches it.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "velkar/ports/device_lists.h"
#include "velkar/ports/port_record.h"

struct PortListing {
    std::string kind;          // queue, serial, usb or parallel
    std::string portArgument;  // what --port takes to reach it
    std::string device;  // the device, or the port a queue prints to (its device URI on POSIX)
    std::string usbId;   // "VID:0x....,PID:0x....[,MI:..]" of a device on USB
};

// The queues, then the serial ports, USB printers and parallel ports, each in the system's
// order. The devices are those under `roots` where the system has a device model (Linux).
// `queuesListed`, when given, tells whether the spooler gave its list of queues.
std::vector<PortListing> CollectPortListing(const DeviceRoots& roots = {},
                                            bool* queuesListed = nullptr);
// The platform's part: the devices alone.
std::vector<PortListing> DevicePortListing(const DeviceRoots& roots);

// One port a line under a heading, in aligned columns; porcelain: tab-separated fields and no
// heading, for scripts.
void PrintPortListing(const std::vector<PortListing>& ports, bool porcelain, std::FILE* out);

// What to warn of before writing to a serial or parallel port that print queues also print
// to: the port and those queues; empty when there are none.
std::string PortInUseWarning(const PortRecord& port);
