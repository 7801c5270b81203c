// USB identity page: the vendor and device names and the vendor and product identifiers the
// printer shows on USB, one Set button for each pair.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/usbid.h"
#include "velkar/resources/resource.h"

namespace {

// The identifiers stay text here: the core reads them as hexadecimal.
UsbIdValues ReadUsb(HWND page) {
    UsbIdValues v;
    v.vendorName = ItemText(page, IDC_USB_VENDOR_NAME);
    v.deviceName = ItemText(page, IDC_USB_DEVICE_NAME);
    v.vid = ItemText(page, IDC_USB_VID);
    v.pid = ItemText(page, IDC_USB_PID);
    return v;
}

void ShowUsb(HWND page, const UsbIdValues& v) {
    SetItemText(page, IDC_USB_VENDOR_NAME, v.vendorName);
    SetItemText(page, IDC_USB_DEVICE_NAME, v.deviceName);
    SetItemText(page, IDC_USB_VID, v.vid);
    SetItemText(page, IDC_USB_PID, v.pid);
}

void InitUsb(HWND page) {
    ApplyLangTexts(page, {{IDC_USB_VENDOR_NAME_LABEL, u"USB Vendor Name"},
                          {IDC_USB_DEVICE_NAME_LABEL, u"USB Device Name"},
                          {IDC_USB_SET_NAMES, u"Set"},
                          {IDC_USB_SET_IDS, u"Set"}});
    ShowUsb(page, UsbIdValues{});
}

constexpr PageAction kUsbActions[] = {
    SetButton(IDC_USB_SET_NAMES, [](HWND page) { return BuildUsbNames(ReadUsb(page)); }),
    SetButton(IDC_USB_SET_IDS, [](HWND page) { return BuildUsbIds(ReadUsb(page)); }),
};

INT_PTR CALLBACK UsbPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitUsb, kUsbActions});
}

}  // namespace

HWND CreateUsbPage(HWND parent) { return CreatePageDialog(parent, IDD_USB, UsbPageProc); }
