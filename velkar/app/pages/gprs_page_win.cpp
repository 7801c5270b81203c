// GPRS page: the server the modem connects to, and the access point name, user and password,
// one Set button each.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/gprs.h"
#include "velkar/resources/resource.h"

namespace {

// The server goes out as the dotted text the address control shows, not as four bytes.
const PageWindow<GprsValues>& GprsWindow() {
    static const PageWindow<GprsValues> window{
        GprsPageDescription(),
        {AddressRow(IDC_GPRS_SERVER, "server"), EditRow(IDC_GPRS_PORT, "port"),
         EditRow(IDC_GPRS_APN_NAME, "apn-name"), EditRow(IDC_GPRS_APN_USER, "apn-user"),
         EditRow(IDC_GPRS_APN_PASSWORD, "apn-password")},
        {{IDC_GPRS_SET_SERVER, "server"},
         {IDC_GPRS_SET_APN_NAME, "apn-name"},
         {IDC_GPRS_SET_APN_USER, "apn-user"},
         {IDC_GPRS_SET_APN_PASSWORD, "apn-password"}}};
    return window;
}

void InitGprs(HWND page) {
    ApplyLangTexts(page, {{IDC_GPRS_SET_SERVER, u"Set"},
                          {IDC_GPRS_SET_APN_NAME, u"Set"},
                          {IDC_GPRS_SET_APN_USER, u"Set"},
                          {IDC_GPRS_SET_APN_PASSWORD, u"Set"}});
    ShowPageValues(page, GprsWindow(), GprsValues{});
}

INT_PTR CALLBACK GprsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, GprsWindow(), {InitGprs, {}});
}

}  // namespace

HWND CreateGprsPage(HWND parent) { return CreatePageDialog(parent, IDD_GPRS, GprsPageProc); }
