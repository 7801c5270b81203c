// USB identity page: the vendor and device names and the vendor and product identifiers the
// printer shows on USB, one Set button for each pair.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/usbid.h"
#include "velkar/resources/resource.h"

namespace {

// The identifiers stay text here: the core reads them as hexadecimal.
const PageWindow<UsbIdValues>& UsbWindow() {
    static const PageWindow<UsbIdValues> window{
        UsbIdPageDescription(),
        {EditRow(IDC_USB_VENDOR_NAME, "vendor-name").Labelled(IDC_USB_VENDOR_NAME_LABEL),
         EditRow(IDC_USB_DEVICE_NAME, "device-name").Labelled(IDC_USB_DEVICE_NAME_LABEL),
         EditRow(IDC_USB_VID, "vid"), EditRow(IDC_USB_PID, "pid")},
        {{IDC_USB_SET_NAMES, "names"}, {IDC_USB_SET_IDS, "ids"}}};
    return window;
}

void InitUsb(HWND page) {
    ApplyLangTexts(page, {{IDC_USB_SET_NAMES, u"Set"}, {IDC_USB_SET_IDS, u"Set"}});
    ShowPageValues(page, UsbWindow(), UsbIdValues{});
}

INT_PTR CALLBACK UsbPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, UsbWindow(), {InitUsb, {}});
}

}  // namespace

HWND CreateUsbPage(HWND parent) { return CreatePageDialog(parent, IDD_USB, UsbPageProc); }
