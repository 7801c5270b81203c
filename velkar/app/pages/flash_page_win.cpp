// Flash UUID page: one button that writes an identifier made from this PC's MAC address and
// the local time into the printer's flash. The page is hidden unless the command line shows it.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/flash.h"
#include "velkar/resources/resource.h"
#include "velkar/system/mac_address.h"

namespace {

UuidTime LocalTimeNow() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

void InitFlash(HWND page) {
    ApplyLangTexts(page, {{IDC_FLASH_SET_UUID, u"FLASHSetUUID"}});
    AddLangToolTip(IDC_FLASH_SET_UUID, page, u"ToolTip_IDCFLASH_BTNSETUUID");
}

// The button reads no control but this computer's address and the time of the press; the
// address is asked for first, so the time is as close to the press as it can be.
void ReadAddressAndTime(HWND, FlashValues& v) {
    v.mac = FirstAdapterMacAddress();
    v.time = LocalTimeNow();
}

const PageWindow<FlashValues>& FlashWindow() {
    static const PageWindow<FlashValues> window{
        FlashPageDescription(), {}, {{IDC_FLASH_SET_UUID, "uuid"}}, ReadAddressAndTime};
    return window;
}

INT_PTR CALLBACK FlashPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandleDescribedPage(page, message, wParam, FlashWindow(), {InitFlash, {}});
}

}  // namespace

HWND CreateFlashPage(HWND parent) { return CreatePageDialog(parent, IDD_FLASH, FlashPageProc); }
