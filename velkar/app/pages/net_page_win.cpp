// Network-interface page: which interface carries the network service, optionally with fixed
// addresses, and the printer's network name.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/net.h"
#include "velkar/resources/resource.h"

namespace {

// The address fields that only count with a fixed address, in the order they are sent.
constexpr int kAddressFields[5] = {IDC_NET_ADDRESS, IDC_NET_MASK, IDC_NET_GATEWAY, IDC_NET_MAIN_DNS,
                                   IDC_NET_SECOND_DNS};

NetValues ReadNet(HWND page) {
    NetValues v;
    v.interfaceType = ComboIndex(page, IDC_NET_TYPE);
    v.fixedAddress = Checked(page, IDC_NET_FIXED);
    v.address = AddressText(page, IDC_NET_ADDRESS);
    v.mask = AddressText(page, IDC_NET_MASK);
    v.gateway = AddressText(page, IDC_NET_GATEWAY);
    v.mainDns = AddressText(page, IDC_NET_MAIN_DNS);
    v.secondDns = AddressText(page, IDC_NET_SECOND_DNS);
    v.name = ItemText(page, IDC_NET_NAME);
    return v;
}

// The address fields are open only while the fixed-address box is checked.
void EnableAddresses(HWND page) {
    const bool fixed = Checked(page, IDC_NET_FIXED);
    for (int id : kAddressFields) EnableItem(page, id, fixed);
}

void ShowNet(HWND page, const NetValues& v) {
    FillCombo(page, IDC_NET_TYPE, {u"Ethernet", u"WIFI"}, v.interfaceType);
    SetChecked(page, IDC_NET_FIXED, v.fixedAddress);
    SetAddressText(page, IDC_NET_ADDRESS, v.address);
    SetAddressText(page, IDC_NET_MASK, v.mask);
    SetAddressText(page, IDC_NET_GATEWAY, v.gateway);
    SetAddressText(page, IDC_NET_MAIN_DNS, v.mainDns);
    SetAddressText(page, IDC_NET_SECOND_DNS, v.secondDns);
    SetItemText(page, IDC_NET_NAME, v.name);
    EnableAddresses(page);
}

void InitNet(HWND page) {
    ApplyLangTexts(page, {{IDC_NET_TYPE_LABEL, u"NETNetworkInterfaceType"},
                          {IDC_NET_FIXED, u"NETFixedIP"},
                          {IDC_NET_SET_INTERFACE, u"Set"},
                          {IDC_NET_NAME_LABEL, u"NETNetName"},
                          {IDC_NET_SET_NAME, u"Set"}});
    ShowNet(page, NetValues{});
}

constexpr PageAction kNetActions[] = {
    CommandButton(IDC_NET_FIXED, EnableAddresses),
    SetButton(IDC_NET_SET_INTERFACE, [](HWND page) { return BuildNetInterface(ReadNet(page)); }),
    SetButton(IDC_NET_SET_NAME, [](HWND page) { return BuildNetName(ReadNet(page)); }),
};

INT_PTR CALLBACK NetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitNet, kNetActions});
}

}  // namespace

HWND CreateNetPage(HWND parent) { return CreatePageDialog(parent, IDD_NET, NetPageProc); }
