// Wi-Fi page: the network to join with its security mode and key, AirKiss on or off, and the
// wireless address group that is made hidden and never shown.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/wifi.h"
#include "velkar/resources/resource.h"

namespace {

WifiSecurity CheckedSecurity(HWND page) {
    if (Checked(page, IDC_WIFI_WPA)) return WifiSecurity::Wpa;
    if (Checked(page, IDC_WIFI_WEP)) return WifiSecurity::Wep;
    return WifiSecurity::None;
}

WifiValues ReadWifi(HWND page) {
    WifiValues v;
    v.ssid = ItemText(page, IDC_WIFI_SSID);
    v.security = CheckedSecurity(page);
    v.wpaAuth = ComboIndex(page, IDC_WIFI_WPA_AUTH);
    v.wpaCipher = ComboIndex(page, IDC_WIFI_WPA_CIPHER);
    v.wpaKey = ItemText(page, IDC_WIFI_WPA_KEY);
    v.wepAuth = ComboIndex(page, IDC_WIFI_WEP_AUTH);
    v.wepKey = ItemText(page, IDC_WIFI_WEP_KEY);
    v.wirelessAddress = AddressText(page, IDC_WIFI_ADDRESS);
    v.wirelessPort = ItemText(page, IDC_WIFI_PORT);
    v.wirelessMask = AddressText(page, IDC_WIFI_MASK);
    v.wirelessGateway = AddressText(page, IDC_WIFI_GATEWAY);
    return v;
}

void ShowWifi(HWND page, const WifiValues& v) {
    SetItemText(page, IDC_WIFI_SSID, v.ssid);
    SetChecked(page, IDC_WIFI_NONE, v.security == WifiSecurity::None);
    SetChecked(page, IDC_WIFI_WPA, v.security == WifiSecurity::Wpa);
    SetChecked(page, IDC_WIFI_WEP, v.security == WifiSecurity::Wep);
    FillCombo(page, IDC_WIFI_WPA_AUTH, {u"WPA-PSK", u"WPA2-PSK"}, v.wpaAuth);
    FillCombo(page, IDC_WIFI_WPA_CIPHER, {u"TPIK", u"AES"}, v.wpaCipher);
    SetItemText(page, IDC_WIFI_WPA_KEY, v.wpaKey);
    FillCombo(page, IDC_WIFI_WEP_AUTH, {u"OPEN", u"SHARE"}, v.wepAuth);
    SetItemText(page, IDC_WIFI_WEP_KEY, v.wepKey);
    SetAddressText(page, IDC_WIFI_ADDRESS, v.wirelessAddress);
    SetItemText(page, IDC_WIFI_PORT, v.wirelessPort);
    SetAddressText(page, IDC_WIFI_MASK, v.wirelessMask);
    SetAddressText(page, IDC_WIFI_GATEWAY, v.wirelessGateway);
}

void InitWifi(HWND page) {
    ApplyLangTexts(page, {{IDC_WIFI_SSID_LABEL, u"Ssid"},
                          {IDC_WIFI_NONE, u"NoneWifiSecrity"},
                          {IDC_WIFI_WPA_AUTH_LABEL, u"AuthType"},
                          {IDC_WIFI_WEP_AUTH_LABEL, u"AuthType"},
                          {IDC_WIFI_WPA_CIPHER_LABEL, u"EncrypMethod"},
                          {IDC_WIFI_WPA_KEY_LABEL, u"Key"},
                          {IDC_WIFI_WEP_KEY_LABEL, u"Key"},
                          {IDC_WIFI_MASK_LABEL, u"SubnetMask"},
                          {IDC_WIFI_GATEWAY_LABEL, u"DefaultGateway"},
                          {IDC_WIFI_SET, u"Set"},
                          {IDC_WIFI_SET_ADDRESS, u"Set"},
                          {IDC_WIFI_AIRKISS_ON, u"EnableAirKiss"},
                          {IDC_WIFI_AIRKISS_OFF, u"DisableAirKiss"}});
    AddLangToolTip(IDC_WIFI_SET, page, u"ToolTip_IDCWIFI_BTNSETWIFI");
    AddLangToolTip(IDC_WIFI_SET_ADDRESS, page, u"ToolTip_IDCWIFI_BTNSETIP");
    ShowWifi(page, WifiValues{});
}

constexpr PageAction kWifiActions[] = {
    SetButton(IDC_WIFI_SET, [](HWND page) { return BuildWifiSettings(ReadWifi(page)); }),
    SetButton(IDC_WIFI_AIRKISS_ON, [](HWND) { return BuildAirKiss(true); }),
    SetButton(IDC_WIFI_AIRKISS_OFF, [](HWND) { return BuildAirKiss(false); }),
    SetButton(IDC_WIFI_SET_ADDRESS, [](HWND page) { return BuildWirelessAddress(ReadWifi(page)); }),
};

INT_PTR CALLBACK WifiPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitWifi, kWifiActions});
}

}  // namespace

HWND CreateWifiPage(HWND parent) { return CreatePageDialog(parent, IDD_WIFI, WifiPageProc); }
