// What the port dialog offers: the local print queues, the serial and parallel ports and the
// USB printers present on this computer, and which queues use a given port. The lists come
// from the platform (port_lists_win.cpp; on POSIX systems the queues come from the print
// system, with their device URIs as ports, and the devices from device_lists.h); the rules that
// turn what the system reports into list entries are portable and live in port_lists.cpp.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/ports/port_record.h"

// Local print queues, in the spooler's enumeration order.
std::vector<std::u16string> ListQueues();
// Present devices of the Ports class whose port name contains "COM", respectively "LPT".
std::vector<std::u16string> ListSerialPorts();
std::vector<std::u16string> ListParallelPorts();
// The USB printers: first the vendor/product texts, then the device interface paths.
std::vector<std::u16string> ListUsbPrinters();
// Names of the local queues whose port name equals portText exactly, e.g. u"COM1:".
std::vector<std::u16string> QueuesUsingPort(std::u16string_view portText);
// Names of the local queues that print to the serial or parallel port the record names, in
// order: bytes written beside such a queue's jobs would mix with theirs. Empty for other kinds.
std::vector<std::u16string> QueuesUsingPortOf(const PortRecord& port);

// One local print queue and the port it prints to.
struct QueuePort {
    std::u16string queueName;
    std::u16string portName;
};

// What the platform reports, unfiltered; each is empty when the system cannot be asked.
// Every local print queue with its port (on POSIX systems its device URI), in enumeration
// order. `listed`, when given, tells whether the spooler gave its list (false: it was not
// reachable or refused, and queues may exist that are not in the result).
std::vector<QueuePort> ListLocalQueuePorts(bool* listed = nullptr);
// Friendly names of the present devices of the Ports setup class, in enumeration order.
std::vector<std::u16string> ListPortsClassFriendlyNames();
// Device paths of the present USB printer interfaces (shared with the USB writer).
std::vector<std::u16string> ListUsbPrinterPaths();

constexpr std::u16string_view kSerialPortText = u"COM";
constexpr std::u16string_view kParallelPortText = u"LPT";

// The port a Ports-class friendly name ends in, e.g. "COM3" from "USB Serial Port (COM3)":
// the text between the first "(" and the first ")" after it; empty when there is no such pair.
std::u16string PortNameOfFriendlyName(std::u16string_view friendlyName);
// The port names of those friendly names whose port contains kindText (case-sensitive).
std::vector<std::u16string> PortNamesOfKind(const std::vector<std::u16string>& friendlyNames,
                                            std::u16string_view kindText);
// The queues whose port equals portText (exact comparison), in order.
std::vector<std::u16string> QueueNamesOnPort(const std::vector<QueuePort>& queues,
                                             std::u16string_view portText);

// Each of the USB list's two groups is laid out in a list buffer of this many bytes.
constexpr size_t kUsbListBufferBytes = 4096;
// The texts a zero-separated list buffer of `capacity` bytes keeps: each takes its length
// plus a zero byte, and one that would leave no room for the list's closing zero byte is
// left out (a shorter one after it may still fit).
std::vector<std::u16string> FitListBuffer(const std::vector<std::u16string>& texts,
                                          size_t capacity);
// The USB list from the present printer interface paths: the vendor/product texts of the
// paths that name a vendor and a product, then the paths themselves, each group fitted into
// its list buffer.
std::vector<std::u16string> UsbPrinterListEntries(const std::vector<std::u16string>& paths);
