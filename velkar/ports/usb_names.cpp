/*
 * Converts between a USB identity, its fixed-width text and the device paths that contain it.
 * Parsing the text is strict, while reading a path searches for markers and takes the digits
 * behind them. Both parsers fill a local identity and copy it out only on success, so a failed
 * call leaves the caller's value unchanged.
 */
#include "velkar/ports/usb_names.h"

#include <cstdio>

#include "velkar/shell/number_text.h"

namespace {

// With "04B8" v goes through 0, 4, 0x4B and 0x4B8; a character that is no digit fails and leaves
// value untouched. Callers pass four digits, which fit 16 bits.
bool HexDigits(std::string_view text, uint16_t* value) {
    unsigned v = 0;
    for (char c : text) {
        int d = HexDigitValue(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *value = static_cast<uint16_t>(v);
    return true;
}

// The digits of `base` at the start of text as a number (0 without digits), kept to 16 bits
// like the USB ids it reads.
unsigned LeadingNumber(std::string_view text, unsigned base) {
    unsigned value = 0;
    for (char c : text) {
        int digit = HexDigitValue(c);
        // In base 10 the letters a to f end the number too. In base 16 "04b8&pid_0202" stops at
        // '&' and gives 0x04B8.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
        value = (value * base + static_cast<unsigned>(digit)) & 0xFFFF;
    }
    return value;
}

}  // namespace

bool ParseUsbVidPidName(std::string_view text, UsbVidPid* out) {
    // 21 is 6 + 4 + 7 + 4, and 27 adds ",MI:" and two digits. Testing the length first keeps the
    // fixed positions below in range.
    if (text.size() != 21 && text.size() != 27) return false;
    if (text.substr(0, 6) != "VID:0x" || text.substr(10, 7) != ",PID:0x") return false;
    UsbVidPid id;
    if (!HexDigits(text.substr(6, 4), &id.vendor) || !HexDigits(text.substr(17, 4), &id.product))
        return false;
    if (text.size() == 27) {
        char tens = text[25], ones = text[26];
        if (text.substr(21, 4) != ",MI:" || tens < '0' || tens > '9' || ones < '0' || ones > '9')
            return false;
        id.interfaceNumber = (tens - '0') * 10 + (ones - '0');
    }
    *out = id;
    return true;
}

std::string FormatUsbVidPidName(const UsbVidPid& id) {
    char text[40];
    std::snprintf(text, sizeof text, "VID:0x%04X,PID:0x%04X", id.vendor, id.product);
    std::string name = text;
    if (id.interfaceNumber >= 0) {
        // Padding gives the two digits the parser expects: interface 1 becomes ",MI:01".
        std::snprintf(text, sizeof text, ",MI:%02d", id.interfaceNumber);
        name += text;
    }
    return name;
}

bool UsbPathMatches(std::string_view path, const UsbVidPid& id) {
    char vid[16], pid[16], mi[16];
    std::snprintf(vid, sizeof vid, "vid_%04x", id.vendor);
    std::snprintf(pid, sizeof pid, "pid_%04x", id.product);
    std::snprintf(mi, sizeof mi, "mi_%02d", id.interfaceNumber);
    if (path.find(vid) == std::string_view::npos || path.find(pid) == std::string_view::npos)
        return false;
    // Without an interface mi holds "mi_-1", which is not searched for because the sign is tested
    // first.
    return id.interfaceNumber < 0 || path.find(mi) != std::string_view::npos;
}

bool UsbVidPidFromPath(std::string_view path, UsbVidPid* out) {
    size_t vid = path.find("vid_"), pid = path.find("pid_");
    if (vid == std::string_view::npos || pid == std::string_view::npos) return false;
    UsbVidPid id;
    id.vendor = static_cast<uint16_t>(LeadingNumber(path.substr(vid + 4), 16));
    id.product = static_cast<uint16_t>(LeadingNumber(path.substr(pid + 4), 16));
    size_t mi = path.find("mi_");
    if (mi != std::string_view::npos)
        id.interfaceNumber = static_cast<int>(LeadingNumber(path.substr(mi + 3), 10));
    *out = id;
    return true;
}
