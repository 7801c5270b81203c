// What the screen shows of another process's top-level window, written as a 24-bit BMP.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <string>

namespace drive {

// Brings `window` to the front and copies it from the screen. A window taller or wider than
// the screen (a dialog at a high DPI on the test display) is moved across it band by band and
// put back afterwards. False when the window or the file cannot be had.
bool CaptureWindow(HWND window, const std::wstring& bmpPath);

}  // namespace drive
