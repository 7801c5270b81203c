/*
 * Makes a 16-byte identifier from a MAC address and a time, and wraps it in a raw command with its
 * own check byte. The page's button passes both values from FlashValues to BuildFlashUuid, which
 * refuses when there is no MAC.
 */
#include "velkar/pages/flash.h"

#include "velkar/pages/config_frame.h"

namespace {

// Two decimal digits (of a value below 100) as one BCD byte.
uint8_t Bcd(int value) { return static_cast<uint8_t>((value / 10 % 10) << 4 | value % 10); }

}  // namespace

FlashUuid MakeFlashUuid(const MacAddress& mac, const UuidTime& t) {
    FlashUuid uuid{};
    // The bytes from index 6 on are set by position, so the MAC has to fill exactly indexes 0 to
    // 5.
    for (size_t i = 0; i < mac.size(); ++i) uuid[i] = mac[i];
    uuid[6] = 0x20;
    uuid[7] = Bcd(t.year / 100);
    uuid[8] = Bcd(t.year % 100);
    uuid[9] = Bcd(t.month);
    uuid[10] = Bcd(t.day);
    uuid[11] = Bcd(t.hour);
    uuid[12] = Bcd(t.minute);
    uuid[13] = Bcd(t.second);
    // Milliseconds need three digits and so take two BCD bytes: 987 becomes 09 87.
    uuid[14] = Bcd(t.millisecond / 100);
    uuid[15] = Bcd(t.millisecond % 100);
    return uuid;
}

PageResult BuildFlashUuid(const std::optional<MacAddress>& mac, const UuidTime& time) {
    if (!mac) return Refuse(kNoMacAddressText);
    const FlashUuid uuid = MakeFlashUuid(*mac, time);
    // The count 12 hex is 18: the 49, the 16 identifier bytes and the check byte, which leaves out
    // the 49.
    ByteVec bytes = {0x1F, 0x28, 0x55, 0x12, 0x00, 0x49};
    bytes.insert(bytes.end(), uuid.begin(), uuid.end());
    bytes.push_back(XorBytes(uuid.data(), uuid.size()));
    return SendRaw(bytes);
}

const PageDescription<FlashValues>& FlashPageDescription() {
    static const PageDescription<FlashValues> desc{
        "flash",
        "write an identifier made from this computer's MAC address and the time",
        {PressButton<FlashValues>("uuid", "write the identifier", [](const FlashValues& v) {
            return BuildFlashUuid(v.mac, v.time);
        })}};
    return desc;
}
