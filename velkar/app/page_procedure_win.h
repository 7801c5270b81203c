// The dialog procedure every settings page shares: WM_INITDIALOG runs the page's own set-up,
// a button runs its action, Enter and Esc end the page as a dialog would.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <span>
#include <string>
#include <vector>

// A command of a page that is none of its described buttons (a file chooser, a box whose
// click changes the page itself).
struct PageAction {
    int controlId;
    void (*run)(HWND page);
};

constexpr PageAction CommandButton(int controlId, void (*run)(HWND page)) {
    return {controlId, run};
}

// A page's set-up and its other commands.
struct PageProcedure {
    void (*init)(HWND page);
    std::span<const PageAction> actions;
};

// Handles message for a page; FALSE for what the page leaves to the default handling.
INT_PTR HandlePageMessage(HWND page, UINT message, WPARAM wParam, const PageProcedure& procedure);

// The printer's code pages by name, the list the Basic and VTB pages both offer.
std::vector<std::u16string> CodePageTexts();
