// velkar.exe's entry point.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/app_main_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const int code = RunVelkar(instance, commandLine);
    // The worker may still be inside a write: end the process here, as the program always has,
    // instead of running static destructors under it.
    ExitProcess(static_cast<UINT>(code));
}
