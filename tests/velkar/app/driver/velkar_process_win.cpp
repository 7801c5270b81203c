/*
 * Starts velkar.exe as a child process and drives its windows from outside with window messages.
 * VelkarProcess owns the process handles; its finders list the process's top-level windows, test
 * them with a predicate and poll through WaitFor until one matches or the time runs out. The free
 * functions take the handles found that way and read or change controls, mostly through Send,
 * which bounds the wait for an answer. Click posts its message instead, so a caller has to wait
 * for the effect itself.
 */
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>

#include <cwctype>

#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar_process_win.h"

namespace drive {

namespace {

constexpr DWORD kSendLimitMs = 5000;
// The system's class for dialogs, message boxes included, so the finders add a second test such as
// a control ID or a title.
constexpr wchar_t kDialogClass[] = L"#32770";

// Returns -1 when the send fails or times out. CB_GETCURSEL and TCM_GETCURSEL also give -1 for no
// selection, so callers cannot tell the two apart; a count of -1 makes the text loops run zero
// times.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // A window that stops answering fails the check instead of hanging the driver.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendLimitMs,
                             &result))
        return -1;
    return static_cast<LRESULT>(result);
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == kDialogClass;
}

// Passed through EnumWindows as its LPARAM: the first two fields are the filter, the last one
// gathers the result.
struct Collect {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    auto* collect = reinterpret_cast<Collect*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == collect->processId && (!collect->visibleOnly || IsWindowVisible(window)))
        collect->windows.push_back(window);
    return TRUE;
}

// Stops at the first Static control that has text. Statics without text, such as one showing only
// an icon, are passed over.
BOOL CALLBACK FindTextStatic(HWND child, LPARAM data) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (_wcsicmp(name, L"Static") != 0) return TRUE;
    std::wstring text = WindowText(child);
    if (text.empty()) return TRUE;
    *reinterpret_cast<std::wstring*>(data) = text;
    return FALSE;
}

// The caller guarantees that at + count lies within the text; ParseStatusLine does so by passing
// exactly 23 characters.
bool Digits(const std::wstring& text, size_t at, size_t count) {
    for (size_t i = at; i < at + count; ++i)
        if (!iswdigit(text[i])) return false;
    return true;
}

bool IsPortDialog(HWND w) {
    return IsDialog(w) && GetWindow(w, GW_OWNER) == nullptr &&
           GetDlgItem(w, IDC_PORT_VERSION) != nullptr;
}

}  // namespace

std::wstring VelkarPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Keeps everything up to the last separator: C:\t\driver.exe gives C:\t\velkar.exe. Without a
    // separator, npos + 1 wraps to 0 and the bare file name remains.
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"velkar.exe";
}

VelkarProcess::VelkarProcess(const std::wstring& arguments) {
    // With no application name given, CreateProcessW takes the program from the command line, so
    // the quotes keep a path with blanks in one piece.
    std::wstring line = L"\"" + VelkarPath() + L"\"";
    if (!arguments.empty()) line += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, hence the modifiable buffer. After a failure
    // the zeroed process_ makes Started() false, and the destructor and WaitExit then leave the
    // handles alone.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_))
        process_ = {};
}

VelkarProcess::~VelkarProcess() {
    if (!Started()) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        // TerminateProcess only starts the ending, so this waits until the process is really gone
        // before the handles are closed.
        WaitForSingleObject(process_.hProcess, kPatienceMs);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::vector<HWND> VelkarProcess::Windows(bool visibleOnly) const {
    Collect collect{process_.dwProcessId, visibleOnly, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return collect.windows;
}

HWND VelkarProcess::FindWindowOf(const std::function<bool(HWND)>& match, DWORD timeoutMs,
                                 bool visibleOnly) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            // The list is taken anew on each poll, since windows come and go while the program
            // starts. A time-out of 0 still looks once, and a second time if nothing matched,
            // without sleeping.
            for (HWND window : Windows(visibleOnly)) {
                if (match(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

HWND VelkarProcess::PortDialog(DWORD timeoutMs) { return FindWindowOf(IsPortDialog, timeoutMs); }

HWND VelkarProcess::HiddenPortDialog(DWORD timeoutMs) {
    return FindWindowOf(IsPortDialog, timeoutMs, false);
}

HWND VelkarProcess::SettingsWindow(DWORD timeoutMs) {
    return FindWindowOf(
        [](HWND w) { return IsDialog(w) && GetDlgItem(w, IDC_SETTINGS_TAB) != nullptr; },
        timeoutMs);
}

HWND VelkarProcess::MessageBoxTitled(const std::wstring& title, DWORD timeoutMs) {
    return FindWindowOf([&](HWND w) { return IsDialog(w) && WindowText(w) == title; }, timeoutMs);
}

std::optional<DWORD> VelkarProcess::WaitExit(DWORD timeoutMs) {
    if (!Started() || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    // Read only after the wait has succeeded; a process still running would report STILL_ACTIVE as
    // its code.
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        // One last look after the deadline counts a condition that came true late. With 50 ms the
        // checks fall at about 0, 20, 40 and 60 ms, and the last of them is repeated before giving
        // up.
        if (GetTickCount64() >= end) return done();
        Sleep(20);
    }
}

std::wstring WindowText(HWND window) {
    const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    // One unit more for the terminator, which WM_GETTEXT counts in the buffer size but not in its
    // result: "Set" needs 4 units, reads 3 and is cut to 3.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT read =
        Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return text;
}

std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

void SetItemText(HWND dialog, int id, const std::wstring& text) {
    Send(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Checked(HWND dialog, int id) {
    return Send(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

void ChooseIndex(HWND dialog, int id, int index) {
    HWND combo = GetDlgItem(dialog, id);
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so without this message the dialog would not react
    // to the new choice.
    Send(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

int ComboCount(HWND dialog, int id) {
    return static_cast<int>(Send(GetDlgItem(dialog, id), CB_GETCOUNT, 0, 0));
}

int ComboIndex(HWND dialog, int id) {
    return static_cast<int>(Send(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> ComboTexts(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    std::vector<std::wstring> texts;
    const int count = ComboCount(dialog, id);
    for (int i = 0; i < count; ++i) {
        const LRESULT length = Send(combo, CB_GETLBTEXTLEN, i, 0);
        // An empty or failed entry still gets one unit, room for the terminator. It is added as an
        // empty string, so that indexes in the result match those in the list.
        std::wstring text(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
        const LRESULT read = Send(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(read > 0 ? static_cast<size_t>(read) : 0);
        texts.push_back(text);
    }
    return texts;
}

int AddComboText(HWND dialog, int id, const std::wstring& text) {
    return static_cast<int>(
        Send(GetDlgItem(dialog, id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int TabCount(HWND tab) { return static_cast<int>(Send(tab, TCM_GETITEMCOUNT, 0, 0)); }

int TabSelected(HWND tab) { return static_cast<int>(Send(tab, TCM_GETCURSEL, 0, 0)); }

std::vector<std::wstring> TabTexts(HWND tab) {
    std::vector<std::wstring> texts;
    DWORD processId = 0;
    GetWindowThreadProcessId(tab, &processId);
    // VM_OPERATION is needed to allocate and free memory there, the other two rights to write the
    // request and read the answer.
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return texts;
    constexpr int kTextUnits = 128;
    // One block holds the item followed by its text buffer. The control reads TCITEMW in its own
    // layout, so both processes must have the same pointer size.
    const SIZE_T size = sizeof(TCITEMW) + kTextUnits * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote != nullptr) {
        auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(TCITEMW));
        const int count = TabCount(tab);
        for (int i = 0; i < count; ++i) {
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = remoteText;
            item.cchTextMax = kTextUnits;
            const wchar_t empty = L'\0';
            // Both parts are written again for each tab, so the text of the previous tab cannot
            // pass for this one's.
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            WriteProcessMemory(process, remoteText, &empty, sizeof empty, nullptr);
            // One unit longer than what is read, so the text ends in a zero even if all 128 units
            // are filled.
            wchar_t text[kTextUnits + 1] = {};
            if (Send(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(remote)) == TRUE)
                ReadProcessMemory(process, remoteText, text, kTextUnits * sizeof(wchar_t), nullptr);
            texts.emplace_back(text);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return texts;
}

// TCM_SETCURSEL would not do here: it changes the selection without sending the notifications on
// which a parent switches pages.
void SelectTab(HWND tab, int position) { Send(tab, TCM_SETCURFOCUS, position, 0); }

HWND VisibleChild(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialog(child) && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    EnumChildWindows(box, FindTextStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

StatusLine ParseStatusLine(const std::wstring& line) {
    // text, eight blanks, "YYYY-MM-DD hh:mm:ss:mmm"
    constexpr size_t kStampLength = 23;
    constexpr size_t kGap = 8;
    StatusLine parsed{line, false};
    if (line.size() < kStampLength + kGap) return parsed;
    // For "Complete!" with a stamp the line has 9 + 8 + 23 = 40 characters: the stamp starts at
    // 17, the gap at 9, and the text is the first 9.
    const size_t stamp = line.size() - kStampLength;
    if (line.compare(stamp - kGap, kGap, std::wstring(kGap, L' ')) != 0) return parsed;
    const std::wstring s = line.substr(stamp);
    // Checks the shape only, so a month of 99 would pass. If it does not fit, text keeps the whole
    // line.
    parsed.stamped = Digits(s, 0, 4) && s[4] == L'-' && Digits(s, 5, 2) && s[7] == L'-' &&
                     Digits(s, 8, 2) && s[10] == L' ' && Digits(s, 11, 2) && s[13] == L':' &&
                     Digits(s, 14, 2) && s[16] == L':' && Digits(s, 17, 2) && s[19] == L':' &&
                     Digits(s, 20, 3);
    if (parsed.stamped) parsed.text = line.substr(0, stamp - kGap);
    return parsed;
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

std::wstring LangText(int32_t language, std::u16string_view key) {
    // GetLangText follows this process's global language, so it is switched for the one lookup and
    // put back; velkar.exe has its own copy. An unknown key gives an empty string.
    const int32_t own = CurrentLanguage;
    CurrentLanguage = language;
    const char16_t* text = GetLangText(key);
    CurrentLanguage = own;
    return text != nullptr ? std::wstring(AsWide(text)) : std::wstring();
}

void PressKey(WORD virtualKey) {
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = virtualKey;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Both events go in with one call, so no other input can come between press and release. They
    // reach whichever window has the keyboard focus.
    SendInput(2, keys, sizeof(INPUT));
}

}  // namespace drive
