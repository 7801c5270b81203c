// Wi-Fi page: network name, security mode and key (both in UTF-8), AirKiss on/off, and
// the wireless address of the hidden group.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

enum class WifiSecurity { None, Wpa, Wep };

// Pre-filled key of both key fields; a setting, not a secret: the user replaces it.
inline constexpr char16_t kDefaultWifiKey[] = u"12345678";

struct WifiValues {
    std::u16string ssid = u"TPLINK";
    WifiSecurity security = WifiSecurity::None;
    int wpaAuth = 1;    // "WPA-PSK", "WPA2-PSK"
    int wpaCipher = 1;  // "TPIK", "AES"
    std::u16string wpaKey = kDefaultWifiKey;
    int wepAuth = 1;  // "OPEN", "SHARE"
    std::u16string wepKey = kDefaultWifiKey;
    // Hidden group: only the address is ever sent.
    std::u16string wirelessAddress = u"192.168.1.87";
    std::u16string wirelessPort = u"9100";
    std::u16string wirelessMask = u"255.255.255.0";
    std::u16string wirelessGateway = u"192.168.1.1";
};

// 1F 77, s, SSID, A, B, k, key; framed. SSID and key are read with 98 characters and
// sent as at most 98 UTF-8 bytes (cut after the last whole character).
PageResult BuildWifiSettings(const WifiValues& v);
// 1F 4B 01 or 1F 4B 00, framed.
PageResult BuildAirKiss(bool on);
// 1F 57 49 + address, framed; refused with "Invalid IP Address".
PageResult BuildWirelessAddress(const WifiValues& v);

// The page described once: its fields and buttons.
const PageDescription<WifiValues>& WifiPageDescription();
