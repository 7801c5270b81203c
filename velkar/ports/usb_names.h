// The vendor/product texts that name a USB printer ("VID:0x04B8,PID:0x0202[,MI:01]").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct UsbVidPid {
    uint16_t vendor = 0;
    uint16_t product = 0;
    int interfaceNumber = -1;  // -1: any interface
};

// 21 characters: vendor and product, any interface; 27: with the interface number.
// Any other length or form is not a vendor/product text.
bool ParseUsbVidPidName(std::string_view text, UsbVidPid* out);
std::string FormatUsbVidPidName(const UsbVidPid& id);
// Whether a device path names this device: it contains "vid_xxxx" and "pid_xxxx" (lower-case
// hexadecimal) and, when an interface is given, "mi_NN".
bool UsbPathMatches(std::string_view path, const UsbVidPid& id);
// The device a USB printer interface path names: the hexadecimal numbers after "vid_" and
// "pid_" and, when the path has "mi_", the decimal number after it (case-sensitive, as
// Windows writes them). False when "vid_" or "pid_" is missing.
bool UsbVidPidFromPath(std::string_view path, UsbVidPid* out);
