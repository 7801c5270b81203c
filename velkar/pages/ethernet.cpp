/*
 * Builds the framed commands for the printer's address, MAC and link speed, and describes the page
 * that offers them. An address that does not parse becomes a refusal, while the MAC and speed
 * builders have no refusal path. ReadAddressField appends to a command the caller has already
 * begun, and other pages can use it the same way.
 */
#include "velkar/pages/ethernet.h"

#include "velkar/pages/list_index.h"
#include "velkar/pages/text_rules.h"
#include "velkar/shell/dotted_ipv4.h"

// The position in this list is the value kept in EthernetValues::speed, so the entries,
// kSpeedBytes and the choice names in the page description must stay in the same order.
const char16_t* const kEthernetSpeedEntries[kEthernetSpeedCount] = {
    u"Auto Negatiation", u"100M Full Duplex", u"100M Half Duplex",
    u"10M Full Duplex",  u"10M Half Duplex",
};

namespace {

// Fixed modes: 01, speed (01 = 100M), duplex (01 = full); auto is 00 00 84.
constexpr uint8_t kSpeedBytes[kEthernetSpeedCount][3] = {
    {0x00, 0x00, 0x84}, {0x01, 0x01, 0x01}, {0x01, 0x01, 0x00},
    {0x01, 0x00, 0x01}, {0x01, 0x00, 0x00},
};

constexpr size_t kFieldChars = 99;

}  // namespace

bool ReadAddressField(const std::u16string& text, size_t maxChars, ByteVec& out) {
    uint8_t bytes[4];
    // The address is parsed into a local buffer because the parser may have stored some parts
    // before it fails; out grows by four bytes on success and is untouched otherwise.
    if (!ParseDottedIPv4(LimitChars(text, maxChars), bytes)) return false;
    out.insert(out.end(), bytes, bytes + 4);
    return true;
}

PageResult BuildEthernetAddress(const EthernetValues& v) {
    ByteVec payload = {0x1F, 0x69};
    if (!ReadAddressField(v.address, kFieldChars, payload)) {
        return Refuse(std::u16string(kInvalidIpText));
    }
    return SendFramed(payload);
}

PageResult BuildEthernetMac(const EthernetValues& v) {
    ByteVec payload = {0x1F, 0x6D};
    for (const std::u16string& field : v.mac) {
        payload.push_back(HexTextToByte(LimitChars(field, kFieldChars)));
    }
    return SendFramed(payload);
}

PageResult BuildEthernetSpeed(const EthernetValues& v) {
    // An index outside the list falls back to entry 0, automatic negotiation. Speed 2 gives the
    // payload 1F 70 01 01 00, which the frame turns into 1F 28 0F 06 00, the payload and the check
    // byte 6F.
    const uint8_t* bytes = kSpeedBytes[ListIndex(v.speed, kEthernetSpeedCount, 0)];
    return SendFramed({0x1F, 0x70, bytes[0], bytes[1], bytes[2]});
}

const PageDescription<EthernetValues>& EthernetPageDescription() {
    using V = EthernetValues;
    static const PageDescription<V> desc{
        "ethernet",
        "printer IPv4 address, MAC address and link speed",
        {SetButton<V>("address", "set the address",
                      {AddressField("address", nullptr, "printer IPv4 address", &V::address)},
                      BuildEthernetAddress, true),
         SetButton<V>("mac", "set the MAC address",
                      {HexBytesField("mac", nullptr, "MAC address, six hex bytes", &V::mac)},
                      BuildEthernetMac),
         SetButton<V>("speed", "set speed and duplex",
                      {ChoiceField("speed", nullptr, "link speed", &V::speed,
                                   {"auto", "100m-full", "100m-half", "10m-full", "10m-half"})},
                      BuildEthernetSpeed)},
        {TextField("port", nullptr, "printer port, shown beside the address", &V::port)}};
    return desc;
}
