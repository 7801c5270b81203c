// Flash page: a 16-byte identifier made from the PC's MAC address and the local time,
// written into the printer's flash with 1F 28 55.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"
#include "velkar/system/mac_address.h"  // MacAddress

using FlashUuid = std::array<uint8_t, 16>;

// Local date and time at the press of the button.
struct UuidTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Shown when the PC has no network adapter to take a MAC address from (the same text in
// both languages).
inline constexpr char16_t kNoMacAddressText[] = u"没有获取到MAC地址，无法生成UUID";

// MAC, 0x20, then century, year, month, day, hour, minute, second and the milliseconds
// (two bytes) as BCD.
FlashUuid MakeFlashUuid(const MacAddress& mac, const UuidTime& time);

// 1F 28 55 12 00 49, the identifier, XOR of the identifier; refused without a MAC.
PageResult BuildFlashUuid(const std::optional<MacAddress>& mac, const UuidTime& time);

// What the page's one button reads: this computer's MAC address and the time of the press,
// both taken by the front end.
struct FlashValues {
    std::optional<MacAddress> mac;
    UuidTime time;
};

// The page described once: one button, no fields.
const PageDescription<FlashValues>& FlashPageDescription();
