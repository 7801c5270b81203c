// The real velkar.exe, started with a command line and driven from this process the way a
// person at the screen would drive it: its windows found by process and control ID, controls
// set and pressed with window messages, texts read back.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

// How long the driver waits for anything velkar.exe should do at once.
constexpr DWORD kPatienceMs = 15000;

class VelkarProcess {
public:
    // Starts velkar.exe from this program's folder with `arguments` after the program name.
    explicit VelkarProcess(const std::wstring& arguments = L"");
    // Ends the process if a test left it running.
    ~VelkarProcess();
    VelkarProcess(const VelkarProcess&) = delete;
    VelkarProcess& operator=(const VelkarProcess&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    HANDLE Handle() const { return process_.hProcess; }
    DWORD Id() const { return process_.dwProcessId; }

    // The port dialog (the only top-level dialog without owner) once it is visible.
    HWND PortDialog(DWORD timeoutMs = kPatienceMs);
    // The port dialog shown or not: with the command-line preset the settings window opens
    // while the port dialog is still initialising, before start-up shows it.
    HWND HiddenPortDialog(DWORD timeoutMs = kPatienceMs);
    // The settings window (the dialog that holds the tab control) once it is visible.
    HWND SettingsWindow(DWORD timeoutMs = kPatienceMs);
    // A visible message box of this process with this title.
    HWND MessageBoxTitled(const std::wstring& title, DWORD timeoutMs = kPatienceMs);
    // The first top-level window of this process that `match` accepts.
    HWND FindWindowOf(const std::function<bool(HWND)>& match, DWORD timeoutMs,
                      bool visibleOnly = true);
    // The top-level windows of this process.
    std::vector<HWND> Windows(bool visibleOnly = true) const;

    // The exit code once the process has ended; nothing after the time-out.
    std::optional<DWORD> WaitExit(DWORD timeoutMs = kPatienceMs);

private:
    PROCESS_INFORMATION process_ = {};
};

// velkar.exe next to this program.
std::wstring VelkarPath();

// Polls `done` every 20 ms until it holds or the time runs out; its last result.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = kPatienceMs);

// Texts: WM_GETTEXT and WM_SETTEXT are marshalled between processes by the system.
std::wstring WindowText(HWND window);
std::wstring ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::wstring& text);

// A button pressed (posted, since the press may open a modal box that the driver has to
// answer while the handler is still running).
void Click(HWND dialog, int id);
bool Checked(HWND dialog, int id);
bool Enabled(HWND dialog, int id);

// Combo boxes: a choice as the user makes it (selection plus CBN_SELCHANGE), the count and
// the entries' texts (CB_GETLBTEXT is marshalled like WM_GETTEXT).
void ChooseIndex(HWND dialog, int id, int index);
int ComboCount(HWND dialog, int id);
int ComboIndex(HWND dialog, int id);
std::vector<std::wstring> ComboTexts(HWND dialog, int id);
// Adds an entry to a list as the program itself would (CB_ADDSTRING is marshalled too).
int AddComboText(HWND dialog, int id, const std::wstring& text);

// The tab control: count, selection, texts, and a change of tab as a click on it makes it.
int TabCount(HWND tab);
int TabSelected(HWND tab);
// TCM_GETITEM carries pointers the system does not marshal: the item and its text buffer
// live in velkar.exe's memory for the call.
std::vector<std::wstring> TabTexts(HWND tab);
// Moves the focus to the tab, which in a tab control without buttons also selects it and
// lets the control send TCN_SELCHANGING and TCN_SELCHANGE to the settings window itself.
void SelectTab(HWND tab, int position);

// The visible child dialog of `parent` (the page the tab control shows), or nullptr.
HWND VisibleChild(HWND parent);

// The message box's text (its static text control).
std::wstring MessageBoxText(HWND box);

// A status line: its text before the eight blanks, and whether a well-formed timestamp
// "YYYY-MM-DD hh:mm:ss:mmm" follows them.
struct StatusLine {
    std::wstring text;
    bool stamped = false;
};
StatusLine ParseStatusLine(const std::wstring& line);

// The screen rectangle of a window.
RECT WindowRect(HWND window);

// The text of `key` in the language table of `language` (0 Chinese, 1 English): what
// velkar.exe started in that language shows.
std::wstring LangText(int32_t language, std::u16string_view key);

// A key press as the keyboard makes it, into the window in front.
void PressKey(WORD virtualKey);

}  // namespace drive
