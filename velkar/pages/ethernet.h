// Ethernet page: the printer's IPv4 address, MAC address and link speed, one button each.
#pragma once
#include <array>
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

constexpr int kEthernetSpeedCount = 5;
extern const char16_t* const kEthernetSpeedEntries[kEthernetSpeedCount];

struct EthernetValues {
    std::u16string address = u"192.168.1.87";
    std::u16string port = u"9100";  // shown only; no command carries it
    std::array<std::u16string, 6> mac = {u"00", u"64", u"65", u"66", u"67", u"68"};
    int speed = 0;  // "Auto Negatiation"
};

// 1F 69 + address, framed; refused with "Invalid IP Address".
PageResult BuildEthernetAddress(const EthernetValues& v);
// 1F 6D + six hexadecimal bytes, framed; fields are not checked.
PageResult BuildEthernetMac(const EthernetValues& v);
// 1F 70 + the three bytes of the speed entry, framed.
PageResult BuildEthernetSpeed(const EthernetValues& v);

// Shared by the pages that carry addresses: the four bytes of an address field read with
// `maxChars` characters; false when it does not parse.
bool ReadAddressField(const std::u16string& text, size_t maxChars, ByteVec& out);

// The page described once: its fields and buttons.
const PageDescription<EthernetValues>& EthernetPageDescription();
