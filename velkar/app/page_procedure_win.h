// The dialog procedure every settings page shares: WM_INITDIALOG runs the page's own set-up,
// a button runs its action, Enter and Esc end the page as a dialog would.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <span>
#include <string>

#include "velkar/pages/page_result.h"

// A button of a page: either a Set button, whose result the worker gets (or whose refusal the
// status line shows), or any other command. Exactly one of the two is set.
struct PageAction {
    int controlId;
    PageResult (*build)(HWND page);
    void (*run)(HWND page);
};

constexpr PageAction SetButton(int controlId, PageResult (*build)(HWND page)) {
    return {controlId, build, nullptr};
}
constexpr PageAction CommandButton(int controlId, void (*run)(HWND page)) {
    return {controlId, nullptr, run};
}

// A page's set-up and its buttons.
struct PageProcedure {
    void (*init)(HWND page);
    std::span<const PageAction> actions;
};

// Handles message for a page; FALSE for what the page leaves to the default handling.
INT_PTR HandlePageMessage(HWND page, UINT message, WPARAM wParam, const PageProcedure& procedure);

// A row of edit fields (the parts of a MAC address, say), left to right, read into or shown
// from as many texts as there are fields.
void ReadItemTexts(HWND dialog, std::span<const int> ids, std::span<std::u16string> texts);
void ShowItemTexts(HWND dialog, std::span<const int> ids, std::span<const std::u16string> texts);

// The printer's code pages by name, the list the Basic and VTB pages both offer.
void FillCodePageCombo(HWND page, int id, int selected);
