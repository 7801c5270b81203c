/*
 * Wraps the Win32 dialog calls so that pages can work with control IDs and char16_t texts; AsWide
 * and AsU16 convert the pointers where a text crosses into or out of Windows. The combo fillers
 * clear, add and then select, and the language variants look up each key on the way. A page's
 * result leaves through QueuePageResult, to the status line or to the worker's queue. No state is
 * kept between calls.
 */
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>

#include "velkar/app/dialog_util_win.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/shell/dotted_ipv4.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

// In pixels. Setting a maximum width is also what lets a tooltip break its text over several
// lines.
constexpr int kToolTipMaxWidth = 300;

}  // namespace

std::u16string_view LangTextOf(std::u16string_view key) {
    const char16_t* text = GetLangText(key);
    // A string_view must not be built from a null pointer, so a missing key becomes an empty view.
    // The view points at the table's text and copies nothing.
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

void ApplyLangTexts(HWND dialog, std::initializer_list<LangText> texts) {
    for (const LangText& item : texts) {
        const char16_t* text = GetLangText(item.key);
        SetDlgItemTextW(dialog, item.id, text != nullptr ? AsWide(text) : L"");
    }
}

std::u16string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) return {};
    const int length = GetWindowTextLengthW(item);
    // One more than the length, for the closing zero. For "abc" the length is 3, the buffer 4 and
    // the count read 3, so the resize drops the zero again. The count read decides, because the
    // reported length may be larger than the text.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(item, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return std::u16string(AsU16(text.c_str()), text.size());
}

void SetItemText(HWND dialog, int id, std::u16string_view text) {
    // A view need not end in a zero, which the Win32 call requires, so the text is copied first.
    const std::u16string copy(text);
    SetDlgItemTextW(dialog, id, AsWide(copy.c_str()));
}

std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    // Digits and the minus sign have the same codes in UTF-16, so widening each character is
    // enough.
    return std::u16string(digits.begin(), digits.end());
}

void FillCombo(HWND dialog, int id, std::span<const char16_t* const> texts, int selected) {
    ClearCombo(dialog, id);
    // CB_ADDSTRING lets a sorting list place the text itself, so there `selected` counts in sorted
    // order. FillInOrder inserts by index instead.
    for (const char16_t* text : texts) AddComboText(dialog, id, text);
    SetComboIndex(dialog, id, selected);
}

void FillCombo(HWND dialog, int id, std::initializer_list<const char16_t*> texts, int selected) {
    FillCombo(dialog, id, std::span<const char16_t* const>(texts.begin(), texts.size()), selected);
}

void AddComboText(HWND dialog, int id, std::u16string_view text) {
    const std::u16string copy(text);
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void ClearCombo(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0); }

int ComboIndex(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

void SetComboIndex(HWND dialog, int id, int index) {
    // An index of -1 clears the selection, and so does one past the last entry.
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ComboCount(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
}

// The third state of a three-state box reads as not checked.
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableItem(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

HWND AddToolTip(int controlId, HWND dialog, const char16_t* text) {
    if (dialog == nullptr || text == nullptr) return nullptr;
    HWND control = GetDlgItem(dialog, controlId);
    // The dialog owns the tip, so Windows destroys the tip along with it and the caller has
    // nothing to release.
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    // The tip exists before the control is checked, so it must be destroyed again when the control
    // is missing.
    if (control == nullptr || tip == nullptr) {
        if (tip != nullptr) DestroyWindow(tip);
        return nullptr;
    }
    // The common controls v6 manifest lets the full-size record through on every version.
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId a window handle rather than a number. TTF_SUBCLASS lets the tip watch
    // the control's mouse messages itself, so the dialog need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(AsWide(text));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kToolTipMaxWidth);
    return tip;
}

HWND AddLangToolTip(int controlId, HWND dialog, std::u16string_view key) {
    return AddToolTip(controlId, dialog, GetLangText(key));
}

void CenterWindow(HWND window) {
    RECT own = {};
    RECT around = {};
    GetWindowRect(window, &own);
    HWND parent = GetParent(window);
    if (parent != nullptr) {
        GetWindowRect(parent, &around);
    } else {
        GetWindowRect(GetDesktopWindow(), &around);
    }
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Half of the spare width goes on each side: around a parent from 100 to 900, a window 300
    // wide starts at 100 + (800 - 300) / 2 = 350. A window wider than its parent starts to the
    // left of it.
    const int left = around.left + ((around.right - around.left) - width) / 2;
    const int top = around.top + ((around.bottom - around.top) - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QueuePageResult(const PageResult& result) {
    // A refused result returns before the loop, so none of its jobs is queued.
    if (result.Refused()) {
        AppendStatusLine(result.refusal);
        return;
    }
    for (const ByteVec& job : result.jobs)
        EnqueueWriteJob(job.data(), static_cast<uint32_t>(job.size()));
}

// Windows sends WM_INITDIALOG from inside this call, so the page's set-up has run by the time the
// handle is returned.
HWND CreatePageDialog(HWND parent, int dialogId, DLGPROC procedure) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogId), parent,
                              procedure, 0);
}

void SetAddressText(HWND dialog, int id, std::u16string_view dotted) {
    uint8_t b[4];
    if (!ParseDottedIPv4(dotted, b)) {
        SendDlgItemMessageW(dialog, id, IPM_CLEARADDRESS, 0, 0);
        return;
    }
    SendDlgItemMessageW(dialog, id, IPM_SETADDRESS, 0, MAKEIPADDRESS(b[0], b[1], b[2], b[3]));
}

std::u16string AddressText(HWND dialog, int id) {
    wchar_t text[100] = {};
    // The 100 includes the closing zero, and a longer text is cut. The buffer starts zeroed, so a
    // failed read gives an empty text.
    GetDlgItemTextW(dialog, id, text, 100);
    return std::u16string(AsU16(text));
}

void FillLangCombo(HWND dialog, int id, std::span<const char16_t* const> keys, int selected) {
    ClearCombo(dialog, id);
    for (const char16_t* key : keys) AddComboText(dialog, id, LangTextOf(key));
    SetComboIndex(dialog, id, selected);
}

void FillLangCombo(HWND dialog, int id, std::initializer_list<const char16_t*> keys, int selected) {
    FillLangCombo(dialog, id, std::span<const char16_t* const>(keys.begin(), keys.size()),
                  selected);
}
