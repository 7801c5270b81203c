// USB identity page: the vendor and device name strings and the vendor and product
// identifiers the printer reports on USB, each pair in one framed command.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct UsbIdValues {
    std::u16string vendorName{};
    std::u16string deviceName{};
    std::u16string vid{};  // hexadecimal, "0x" optional
    std::u16string pid{};
};

// A hexadecimal identifier field as the page reads it: leading blanks, a sign and 0x
// accepted, digits up to the first other character, saturated to the signed 32-bit range.
int32_t UsbIdFromHexText(std::u16string_view text);

// 1F 55, vendor name, 00, device name, 00 (at most 31 bytes each); framed.
PageResult BuildUsbNames(const UsbIdValues& v);
// 1F 75, VID and PID big-endian (low 16 bits each); framed.
PageResult BuildUsbIds(const UsbIdValues& v);

// The page described once: its fields and buttons.
const PageDescription<UsbIdValues>& UsbIdPageDescription();
