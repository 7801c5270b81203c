// Wi-Fi page: the network to join with its security mode and key, AirKiss on or off, and the
// wireless address group that is made hidden and never shown.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/wifi.h"
#include "velkar/resources/resource.h"

namespace {

// Three radio buttons together form the single value "security", while the WPA and WEP fields each
// have rows of their own. The two AirKiss buttons name the same command and differ only in the
// flag: true for the on button, false for the off button. The address group has its own button
// entry, so it is sent apart from "settings".
const PageWindow<WifiValues>& WifiWindow() {
    static const PageWindow<WifiValues> window{
        WifiPageDescription(),
        {EditRow(IDC_WIFI_SSID, "ssid").Labelled(IDC_WIFI_SSID_LABEL),
         RadioRow({IDC_WIFI_NONE, IDC_WIFI_WPA, IDC_WIFI_WEP}, "security"),
         ListRow(IDC_WIFI_WPA_AUTH, "wpa-auth", {u"WPA-PSK", u"WPA2-PSK"})
             .Labelled(IDC_WIFI_WPA_AUTH_LABEL),
         ListRow(IDC_WIFI_WPA_CIPHER, "wpa-cipher", {u"TPIK", u"AES"})
             .Labelled(IDC_WIFI_WPA_CIPHER_LABEL),
         EditRow(IDC_WIFI_WPA_KEY, "wpa-key").Labelled(IDC_WIFI_WPA_KEY_LABEL),
         ListRow(IDC_WIFI_WEP_AUTH, "wep-auth", {u"OPEN", u"SHARE"})
             .Labelled(IDC_WIFI_WEP_AUTH_LABEL),
         EditRow(IDC_WIFI_WEP_KEY, "wep-key").Labelled(IDC_WIFI_WEP_KEY_LABEL),
         AddressRow(IDC_WIFI_ADDRESS, "wireless-address"), EditRow(IDC_WIFI_PORT, "wireless-port"),
         AddressRow(IDC_WIFI_MASK, "wireless-mask").Labelled(IDC_WIFI_MASK_LABEL),
         AddressRow(IDC_WIFI_GATEWAY, "wireless-gateway").Labelled(IDC_WIFI_GATEWAY_LABEL)},
        {{IDC_WIFI_SET, "settings"},
         {IDC_WIFI_AIRKISS_ON, "airkiss", true},
         {IDC_WIFI_AIRKISS_OFF, "airkiss", false},
         {IDC_WIFI_SET_ADDRESS, "wireless-address"}}};
    return window;
}

// Of the three security buttons only IDC_WIFI_NONE gets a text here; the WPA and WEP ones keep the
// captions of the dialog resource.
void InitWifi(HWND page) {
    ApplyLangTexts(page, {{IDC_WIFI_NONE, u"NoneWifiSecrity"},
                          {IDC_WIFI_SET, u"Set"},
                          {IDC_WIFI_SET_ADDRESS, u"Set"},
                          {IDC_WIFI_AIRKISS_ON, u"EnableAirKiss"},
                          {IDC_WIFI_AIRKISS_OFF, u"DisableAirKiss"}});
    AddLangToolTip(IDC_WIFI_SET, page, u"ToolTip_IDCWIFI_BTNSETWIFI");
    AddLangToolTip(IDC_WIFI_SET_ADDRESS, page, u"ToolTip_IDCWIFI_BTNSETIP");
    // The page starts from the plain WifiValues defaults; unlike the VTB page it takes nothing
    // from the current port or language.
    ShowPageValues(page, WifiWindow(), WifiValues{});
}

// The empty list after InitWifi means that this page registers no action for a control, as the
// network page does for its fixed-address box.
INT_PTR CALLBACK WifiPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, WifiWindow(), {InitWifi, {}});
}

}  // namespace

HWND CreateWifiPage(HWND parent) { return CreatePageDialog(parent, IDD_WIFI, WifiPageProc); }
