/*
 * Starts the program and runs its message loop. Options, the receiver channel and the queue writer
 * are set up before the port dialog is created, and the loop then runs until a quit message
 * arrives.
 */
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>

#include "velkar/app/app_main_win.h"
#include "velkar/app/port_dialog_win.h"
#include "velkar/app/settings_window_win.h"
#include "velkar/app/start_options.h"
#include "velkar/ports/print_queue.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/receiver_win.h"

namespace {

// Static storage keeps the pointer given to SetReceiverChannel valid for the whole run.
Win32ReceiverChannel g_channel;

}  // namespace

int RunVelkar(HINSTANCE, const wchar_t* commandLine) {
    const StartOptions options =
        ReadStartOptions(commandLine != nullptr ? AsU16(commandLine) : u"");
    CurrentLanguage = options.language;
    SetPageOptions(options.visible, options.initialPage);
    SetReceiverChannel(&g_channel);
    InstallDriverQueueWriter();

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    // Registers the common control window classes, which must exist before a window uses them.
    InitCommonControlsEx(&controls);

    HWND dialog = CreatePortDialog({options.startKind, options.startQueueName});
    if (dialog == nullptr) return 1;
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);

    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on error, so both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and Esc work in the port dialog as in any dialog.
        if (IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // For WM_QUIT, wParam is the exit code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
