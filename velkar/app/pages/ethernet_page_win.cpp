// Ethernet page: the printer's IPv4 address, MAC address and link speed, one Set button each.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/ethernet.h"
#include "velkar/resources/resource.h"

namespace {

// The six MAC fields, left to right as the command carries them.
constexpr int kMacFields[6] = {IDC_ETHERNET_MAC1, IDC_ETHERNET_MAC2, IDC_ETHERNET_MAC3,
                               IDC_ETHERNET_MAC4, IDC_ETHERNET_MAC5, IDC_ETHERNET_MAC6};

EthernetValues ReadEthernet(HWND page) {
    EthernetValues v;
    v.address = AddressText(page, IDC_ETHERNET_ADDRESS);
    v.port = ItemText(page, IDC_ETHERNET_PORT);
    for (size_t i = 0; i < v.mac.size(); ++i) v.mac[i] = ItemText(page, kMacFields[i]);
    v.speed = ComboIndex(page, IDC_ETHERNET_SPEED);
    return v;
}

void ShowEthernet(HWND page, const EthernetValues& v) {
    SetAddressText(page, IDC_ETHERNET_ADDRESS, v.address);
    SetItemText(page, IDC_ETHERNET_PORT, v.port);
    for (size_t i = 0; i < v.mac.size(); ++i) SetItemText(page, kMacFields[i], v.mac[i]);
    ClearCombo(page, IDC_ETHERNET_SPEED);
    for (const char16_t* entry : kEthernetSpeedEntries)
        AddComboText(page, IDC_ETHERNET_SPEED, entry);
    SetComboIndex(page, IDC_ETHERNET_SPEED, v.speed);
}

void InitEthernet(HWND page) {
    ApplyLangTexts(page, {{IDC_ETHERNET_SET_ADDRESS, u"Set"},
                          {IDC_ETHERNET_SET_MAC, u"Set"},
                          {IDC_ETHERNET_SET_SPEED, u"Set"}});
    AddLangToolTip(IDC_ETHERNET_SET_ADDRESS, page, u"ToolTip_IDCETH_BTNSETIP");
    AddLangToolTip(IDC_ETHERNET_SET_MAC, page, u"ToolTip_IDCETH_BTNSETMAC");
    AddLangToolTip(IDC_ETHERNET_SET_SPEED, page, u"ToolTip_IDCETH_BTNSETSPEED");
    ShowEthernet(page, EthernetValues{});
}

INT_PTR CALLBACK EthernetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            InitEthernet(page);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    EndDialog(page, LOWORD(wParam));
                    return TRUE;
                case IDC_ETHERNET_SET_ADDRESS:
                    QueuePageResult(BuildEthernetAddress(ReadEthernet(page)));
                    return TRUE;
                case IDC_ETHERNET_SET_MAC:
                    QueuePageResult(BuildEthernetMac(ReadEthernet(page)));
                    return TRUE;
                case IDC_ETHERNET_SET_SPEED:
                    QueuePageResult(BuildEthernetSpeed(ReadEthernet(page)));
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

HWND CreateEthernetPage(HWND parent) {
    return CreatePageDialog(parent, IDD_ETHERNET, EthernetPageProc);
}
