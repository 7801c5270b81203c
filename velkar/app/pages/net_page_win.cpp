// Network-interface page: which interface carries the network service, optionally with fixed
// addresses, and the printer's network name.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/net.h"
#include "velkar/resources/resource.h"

namespace {

// The address fields that only count with a fixed address, in the order they are sent.
constexpr int kAddressFields[5] = {IDC_NET_ADDRESS, IDC_NET_MASK, IDC_NET_GATEWAY, IDC_NET_MAIN_DNS,
                                   IDC_NET_SECOND_DNS};

// The address fields are open only while the fixed-address box is checked.
void EnableAddresses(HWND page) {
    const bool fixed = Checked(page, IDC_NET_FIXED);
    for (int id : kAddressFields) EnableItem(page, id, fixed);
}

const PageWindow<NetValues>& NetWindow() {
    static const PageWindow<NetValues> window{
        NetPageDescription(),
        {ListRow(IDC_NET_TYPE, "interface", {u"Ethernet", u"WIFI"}).Labelled(IDC_NET_TYPE_LABEL),
         BoxRow(IDC_NET_FIXED, "fixed-address").Labelled(IDC_NET_FIXED),
         AddressRow(IDC_NET_ADDRESS, "address"), AddressRow(IDC_NET_MASK, "mask"),
         AddressRow(IDC_NET_GATEWAY, "gateway"), AddressRow(IDC_NET_MAIN_DNS, "main-dns"),
         AddressRow(IDC_NET_SECOND_DNS, "second-dns"),
         EditRow(IDC_NET_NAME, "name").Labelled(IDC_NET_NAME_LABEL)},
        {{IDC_NET_SET_INTERFACE, "interface"}, {IDC_NET_SET_NAME, "name"}}};
    return window;
}

void InitNet(HWND page) {
    ApplyLangTexts(page, {{IDC_NET_SET_INTERFACE, u"Set"}, {IDC_NET_SET_NAME, u"Set"}});
    ShowPageValues(page, NetWindow(), NetValues{});
    EnableAddresses(page);
}

constexpr PageAction kNetActions[] = {
    CommandButton(IDC_NET_FIXED, EnableAddresses),
};

INT_PTR CALLBACK NetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, NetWindow(), {InitNet, kNetActions});
}

}  // namespace

HWND CreateNetPage(HWND parent) { return CreatePageDialog(parent, IDD_NET, NetPageProc); }
