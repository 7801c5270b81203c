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
HWND CreateAirSerialPage(HWND parent);
HWND CreateFlashPage(HWND parent);
HWND CreateVtbPage(HWND parent);
HWND CreateMqttPage(HWND parent);
HWND CreateGprsPage(HWND parent);
HWND CreateLabelPage(HWND parent);
HWND CreateCutterPage(HWND parent);
HWND CreateUsbPage(HWND parent);
HWND CreateR917Page(HWND parent);
