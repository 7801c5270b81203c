// The port selection dialog: the program's main window.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <string>

// The command-line preset: a print queue to select and open the settings window with.
struct PortPreset {
    int kind = 0;  // DRIVER (16) requests the queue
    std::u16string queueName;
};

// Creates the dialog hidden, without owner; start-up shows it.
HWND CreatePortDialog(const PortPreset& preset);
