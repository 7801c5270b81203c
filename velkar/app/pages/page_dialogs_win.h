// Create functions of the settings pages: each makes its page from its dialog resource as a
// modeless child of `parent` (the tab control) and returns the page window, or nullptr.
#pragma once
#include "velkar/shell/windows_headers_win.h"

HWND CreateBasicPage(HWND parent);
HWND CreateEthernetPage(HWND parent);
HWND CreateWifiPage(HWND parent);
HWND CreateNetPage(HWND parent);
HWND CreateBluetoothPage(HWND parent);
HWND CreateBlackMarkPage(HWND parent);
HWND CreateDownloadPage(HWND parent);
HWND CreateHardwarePage(HWND parent);
