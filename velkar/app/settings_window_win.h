// The settings window: one tab per visible page, the pages themselves, the status line.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include "velkar/app/page_table.h"

// Which pages exist and which one shows first; set once by start-up before any window.
void SetPageOptions(const PageFlags& visible, int initialPage);

// Opens the settings window modally over the port dialog. Returns when its modal loop ends
// (the window posts the quit message when it is closed).
void ShowSettingsWindow(HWND portDialog);

// The page window of a table position, or nullptr when the page is hidden or not created.
HWND PageWindow(int tablePosition);
