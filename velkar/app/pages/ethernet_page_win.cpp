// Ethernet page: the printer's IPv4 address, MAC address and link speed, one Set button each.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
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
    ReadItemTexts(page, kMacFields, v.mac);
    v.speed = ComboIndex(page, IDC_ETHERNET_SPEED);
    return v;
}

void ShowEthernet(HWND page, const EthernetValues& v) {
    SetAddressText(page, IDC_ETHERNET_ADDRESS, v.address);
    SetItemText(page, IDC_ETHERNET_PORT, v.port);
    ShowItemTexts(page, kMacFields, v.mac);
    FillCombo(page, IDC_ETHERNET_SPEED, kEthernetSpeedEntries, v.speed);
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

constexpr PageAction kEthernetActions[] = {
    SetButton(IDC_ETHERNET_SET_ADDRESS,
              [](HWND page) { return BuildEthernetAddress(ReadEthernet(page)); }),
    SetButton(IDC_ETHERNET_SET_MAC, [](HWND page) { return BuildEthernetMac(ReadEthernet(page)); }),
    SetButton(IDC_ETHERNET_SET_SPEED,
              [](HWND page) { return BuildEthernetSpeed(ReadEthernet(page)); }),
};

INT_PTR CALLBACK EthernetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitEthernet, kEthernetActions});
}

}  // namespace

HWND CreateEthernetPage(HWND parent) {
    return CreatePageDialog(parent, IDD_ETHERNET, EthernetPageProc);
}
