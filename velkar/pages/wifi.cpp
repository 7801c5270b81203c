/*
 * Builds three framed wireless commands: network settings, AirKiss on or off, and an address. The
 * network name and key go through the same limits, which keeps each length within the single byte
 * sent before the text. Only the address command can be refused, with a status text in place of a
 * job.
 */
#include "velkar/pages/wifi.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/text_rules.h"

namespace {

constexpr size_t kFieldChars = 98;
constexpr size_t kUtf8Bytes = 98;  // a 99-byte buffer with its terminator

std::string WifiText(const std::u16string& text) {
    // The two limits apply in turn, units first and then bytes: 98 letters "é" pass the first but
    // are cut to 49 by the second, at two bytes each.
    return ToUtf8Limited(LimitChars(text, kFieldChars), kUtf8Bytes);
}

}  // namespace

PageResult BuildWifiSettings(const WifiValues& v) {
    // With no security these stay 0 and the key stays empty, so three 00 bytes follow the network
    // name.
    uint8_t a = 0;
    uint8_t b = 0;
    std::string key;
    if (v.security == WifiSecurity::Wpa) {
        // The offset keeps WPA apart from the 0 and 1 used by the other modes: wpa-psk gives 2 and
        // wpa2-psk gives 3.
        a = static_cast<uint8_t>(2 + v.wpaAuth);
        b = static_cast<uint8_t>(v.wpaCipher);
        key = WifiText(v.wpaKey);
    } else if (v.security == WifiSecurity::Wep) {
        // Open WEP sends 0, 1 and shared WEP sends 1, 0. The 1 in the second byte is what tells
        // open WEP from no security.
        const bool share = v.wepAuth == 1;
        a = share ? 1 : 0;
        b = share ? 0 : 1;
        key = WifiText(v.wepKey);
    }
    const std::string ssid = WifiText(v.ssid);
    ByteVec payload;
    // The six extra bytes are the two command bytes, two lengths and the two mode bytes.
    payload.reserve(ssid.size() + key.size() + 6);
    payload = {0x1F, 0x77, static_cast<uint8_t>(ssid.size())};
    PutText(payload, ssid);
    payload.push_back(a);
    payload.push_back(b);
    payload.push_back(static_cast<uint8_t>(key.size()));
    PutText(payload, key);
    return SendFramed(payload);
}

PageResult BuildAirKiss(bool on) {
    return SendFramed({0x1F, 0x4B, static_cast<uint8_t>(on ? 1 : 0)});
}

PageResult BuildWirelessAddress(const WifiValues& v) {
    ByteVec payload = {0x1F, 0x57, 0x49};
    // The address is added behind the command bytes, so those must already be in the payload. On
    // failure the payload is dropped and nothing is queued.
    if (!ReadAddressField(v.wirelessAddress, kFieldChars, payload)) {
        return Refuse(std::u16string(kInvalidIpText));
    }
    return SendFramed(payload);
}

const PageDescription<WifiValues>& WifiPageDescription() {
    using V = WifiValues;
    // The choice names stand in the order of the values BuildWifiSettings works with, such as
    // "share" at 1, so the two must change together.
    static const PageDescription<V> desc{
        "wifi",
        "Wi-Fi network, AirKiss and wireless address",
        {SetButton<V>("settings", "set network name, security and key",
                      {TextField("ssid", u"Ssid", "network name (sent as UTF-8)", &V::ssid),
                       ChoiceField("security", nullptr, "security mode", &V::security,
                                   {"none", "wpa", "wep"}),
                       ChoiceField("wpa-auth", u"AuthType", "WPA authentication", &V::wpaAuth,
                                   {"wpa-psk", "wpa2-psk"}),
                       ChoiceField("wpa-cipher", u"EncrypMethod", "WPA cipher", &V::wpaCipher,
                                   {"tkip", "aes"}),
                       TextField("wpa-key", u"Key", "WPA key (sent as UTF-8)", &V::wpaKey),
                       ChoiceField("wep-auth", u"AuthType", "WEP authentication", &V::wepAuth,
                                   {"open", "share"}),
                       TextField("wep-key", u"Key", "WEP key (sent as UTF-8)", &V::wepKey)},
                      BuildWifiSettings, true),
         OnOffButton<V>("airkiss", "AirKiss on or off", BuildAirKiss, true),
         SetButton<V>("wireless-address", "set the wireless IPv4 address",
                      {AddressField("wireless-address", nullptr, "wireless IPv4 address",
                                    &V::wirelessAddress)},
                      BuildWirelessAddress, true)},
        // The rest of the hidden group: held, never sent.
        {TextField("wireless-port", nullptr, "wireless port", &V::wirelessPort),
         AddressField("wireless-mask", u"SubnetMask", "wireless network mask", &V::wirelessMask),
         AddressField("wireless-gateway", u"DefaultGateway", "wireless gateway",
                      &V::wirelessGateway)}};
    return desc;
}
