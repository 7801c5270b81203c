// Ethernet page: not built yet; the tab shows an empty page.
#include <windows.h>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/resources/resource.h"

namespace {

INT_PTR CALLBACK EthernetPageProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

HWND CreateEthernetPage(HWND parent) {
    return CreatePageDialog(parent, IDD_ETHERNET, EthernetPageProc);
}
