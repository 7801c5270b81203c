// GPRS page: the server the modem connects to, and the access point name, user and password,
// one Set button each.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/gprs.h"
#include "velkar/resources/resource.h"

namespace {

// The server goes out as the dotted text the address control shows, not as four bytes.
GprsValues ReadGprs(HWND page) {
    GprsValues v;
    v.server = AddressText(page, IDC_GPRS_SERVER);
    v.port = ItemText(page, IDC_GPRS_PORT);
    v.apnName = ItemText(page, IDC_GPRS_APN_NAME);
    v.apnUser = ItemText(page, IDC_GPRS_APN_USER);
    v.apnPassword = ItemText(page, IDC_GPRS_APN_PASSWORD);
    return v;
}

void ShowGprs(HWND page, const GprsValues& v) {
    SetAddressText(page, IDC_GPRS_SERVER, v.server);
    SetItemText(page, IDC_GPRS_PORT, v.port);
    SetItemText(page, IDC_GPRS_APN_NAME, v.apnName);
    SetItemText(page, IDC_GPRS_APN_USER, v.apnUser);
    SetItemText(page, IDC_GPRS_APN_PASSWORD, v.apnPassword);
}

void InitGprs(HWND page) {
    ApplyLangTexts(page, {{IDC_GPRS_SET_SERVER, u"Set"},
                          {IDC_GPRS_SET_APN_NAME, u"Set"},
                          {IDC_GPRS_SET_APN_USER, u"Set"},
                          {IDC_GPRS_SET_APN_PASSWORD, u"Set"}});
    ShowGprs(page, GprsValues{});
}

constexpr PageAction kGprsActions[] = {
    SetButton(IDC_GPRS_SET_SERVER, [](HWND page) { return BuildGprsServer(ReadGprs(page)); }),
    SetButton(IDC_GPRS_SET_APN_NAME, [](HWND page) { return BuildGprsApnName(ReadGprs(page)); }),
    SetButton(IDC_GPRS_SET_APN_USER, [](HWND page) { return BuildGprsApnUser(ReadGprs(page)); }),
    SetButton(IDC_GPRS_SET_APN_PASSWORD,
              [](HWND page) { return BuildGprsApnPassword(ReadGprs(page)); }),
};

INT_PTR CALLBACK GprsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitGprs, kGprsActions});
}

}  // namespace

HWND CreateGprsPage(HWND parent) { return CreatePageDialog(parent, IDD_GPRS, GprsPageProc); }
