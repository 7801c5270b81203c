// The thin layer every dialog uses: control text and state in and out, translated texts by
// control ID, tooltips, centring, and handing a page's result to the worker.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "velkar/pages/page_result.h"

// A control and the language key of its text.
struct LangText {
    int id;
    const char16_t* key;
};

// The language text of key, or an empty text when the table has none.
std::u16string_view LangTextOf(std::u16string_view key);
// Sets each control's text from its key; a missing key empties the control.
void ApplyLangTexts(HWND dialog, std::initializer_list<LangText> texts);

std::u16string ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, std::u16string_view text);

// `value` as the decimal digits a list or field shows.
std::u16string DecimalText(int value);

// Combo boxes: fill with texts and select `selected` (-1 for none); read the selection.
void FillCombo(HWND dialog, int id, std::span<const char16_t* const> texts, int selected);
void FillCombo(HWND dialog, int id, std::initializer_list<const char16_t*> texts, int selected);
void AddComboText(HWND dialog, int id, std::u16string_view text);
void ClearCombo(HWND dialog, int id);
int ComboIndex(HWND dialog, int id);
void SetComboIndex(HWND dialog, int id, int index);
int ComboCount(HWND dialog, int id);

bool Checked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
void EnableItem(HWND dialog, int id, bool enabled);

// A balloon tooltip on a control; nullptr when the dialog, the text or the control is missing.
// The text must live as long as the dialog (language-table texts do).
HWND AddToolTip(int controlId, HWND dialog, const char16_t* text);
// Same, the text looked up by key.
HWND AddLangToolTip(int controlId, HWND dialog, std::u16string_view key);

// Centres window on its parent, or on the desktop when it has none; size unchanged.
void CenterWindow(HWND window);

// Queues each job of a page's result in order, or shows its refusal as a status line.
void QueuePageResult(const PageResult& result);

// A page is a modeless child dialog of the tab control.
HWND CreatePageDialog(HWND parent, int dialogId, DLGPROC procedure);

// IP-address controls. Shown through the control's own address message: Wine's control
// keeps a WM_SETTEXT text without filling its four fields. A text that is no dotted
// address clears the fields.
void SetAddressText(HWND dialog, int id, std::u16string_view dotted);
// Read as the control's text with room for 99 characters, as the pages read addresses.
std::u16string AddressText(HWND dialog, int id);

// A combo box filled with the language texts of `keys`, `selected` chosen.
void FillLangCombo(HWND dialog, int id, std::span<const char16_t* const> keys, int selected);
void FillLangCombo(HWND dialog, int id, std::initializer_list<const char16_t*> keys, int selected);
