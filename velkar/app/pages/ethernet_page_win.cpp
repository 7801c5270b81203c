// Ethernet page: the printer's IPv4 address, MAC address and link speed, one Set button each.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/ethernet.h"
#include "velkar/resources/resource.h"

namespace {

// Describes the page's four fields and three buttons in one table that the shared page handler
// works from. EthernetWindow owns the table, InitEthernet uses it to show the starting values, and
// EthernetPageProc passes it on with each message.
const PageWindow<EthernetValues>& EthernetWindow() {
    // The field "port" has no button of its own; the three actions are named for the address, the
    // MAC and the speed. The speed texts come from kEthernetSpeedEntries, so a new speed is added
    // there.
    static const PageWindow<EthernetValues> window{
        EthernetPageDescription(),
        {AddressRow(IDC_ETHERNET_ADDRESS, "address"), EditRow(IDC_ETHERNET_PORT, "port"),
         // Left to right as the command carries them.
         EditsRow({IDC_ETHERNET_MAC1, IDC_ETHERNET_MAC2, IDC_ETHERNET_MAC3, IDC_ETHERNET_MAC4,
                   IDC_ETHERNET_MAC5, IDC_ETHERNET_MAC6},
                  "mac"),
         ListRow(IDC_ETHERNET_SPEED, "speed", EntryTexts(kEthernetSpeedEntries))},
        {{IDC_ETHERNET_SET_ADDRESS, "address"},
         {IDC_ETHERNET_SET_MAC, "mac"},
         {IDC_ETHERNET_SET_SPEED, "speed"}}};
    return window;
}

void InitEthernet(HWND page) {
    ApplyLangTexts(page, {{IDC_ETHERNET_SET_ADDRESS, u"Set"},
                          {IDC_ETHERNET_SET_MAC, u"Set"},
                          {IDC_ETHERNET_SET_SPEED, u"Set"}});
    AddLangToolTip(IDC_ETHERNET_SET_ADDRESS, page, u"ToolTip_IDCETH_BTNSETIP");
    AddLangToolTip(IDC_ETHERNET_SET_MAC, page, u"ToolTip_IDCETH_BTNSETMAC");
    AddLangToolTip(IDC_ETHERNET_SET_SPEED, page, u"ToolTip_IDCETH_BTNSETSPEED");
    // These are the defaults of EthernetValues; the printer is not asked for its present settings.
    ShowPageValues(page, EthernetWindow(), EthernetValues{});
}

INT_PTR CALLBACK EthernetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, EthernetWindow(), {InitEthernet, {}});
}

}  // namespace

HWND CreateEthernetPage(HWND parent) {
    return CreatePageDialog(parent, IDD_ETHERNET, EthernetPageProc);
}
