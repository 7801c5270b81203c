/*
 * Runs a dialog page inside the test process and records what a button press causes. The
 * constructor makes a host window, routes status texts and job messages to it and starts a worker
 * thread; Press points the current port at a loopback listener, sends the click, waits until the
 * worker has stopped and starts another. Window procedure and hook leave their findings in
 * file-level variables, which the harness methods read after pumping messages. The free functions
 * set a control and then notify the page, or read controls, tooltips and pixels back.
 */
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>

#include "page_harness_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

#include "loopback_listener.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/ports/port_record.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/receiver_win.h"
#include "velkar/status/status_line.h"

namespace {

constexpr wchar_t kHostClass[] = L"VelkarTestHost";

Win32ReceiverChannel g_channel;
// The window procedure and the hook get no harness pointer, so their results live at file level.
// Two harnesses alive at once would mix their texts.
std::vector<std::u16string> g_statusTexts;
std::vector<std::u16string> g_messageBoxes;
// Set by HostProc, which runs on the thread that owns the host window, and read by WaitForWorker
// on that same thread, so a plain bool is enough.
bool g_workerStopped = false;
HHOOK g_boxHook = nullptr;

// Runs while the test thread pumps messages; without Pump no posted text or job message gets here.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATUS_TEXT) {
        g_statusTexts.push_back(StatusTextOf(TakeStatusText(wParam)));
        return 1;
    }
    if (message == WM_JOB) {
        // The record is taken for every job message, although just the kind in wParam matters
        // here.
        TakeJobRecord(lParam);
        if (wParam == static_cast<WPARAM>(JOB_STOPPED)) g_workerStopped = true;
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Message boxes are read and closed as they appear, so a press never waits for a person.
LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
    // Windows calls the hook with HCBT_ACTIVATE when a window is about to become active, with its
    // handle in wParam. By then the box has its text.
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[32] = {};
        GetClassNameW(window, className, 32);
        HWND text = GetDlgItem(window, 0xFFFF);  // a message box's static text
        // #32770 is the class of all standard dialogs, so the class alone does not tell a message
        // box; the static text with id 0xFFFF must be there too.
        if (std::wstring(className) == L"#32770" && text != nullptr) {
            wchar_t buffer[2048] = {};
            GetWindowTextW(text, buffer, 2048);
            g_messageBoxes.emplace_back(AsU16(buffer));
            // Posted rather than sent, so the activation can finish first and the box's own
            // message loop then handles the OK.
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(g_boxHook, code, wParam, lParam);
}

// Sends the WM_COMMAND a control would send its parent. SendMessageW returns after the page has
// handled it, so the caller sees the effects at once.
void Notify(HWND page, int id, int code) {
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

}  // namespace

PageHarness::PageHarness() {
    // Lines and boxes of an earlier harness are not this test's.
    g_statusTexts.clear();
    g_messageBoxes.clear();
    // ICC_INTERNET_CLASSES registers the IP address control; without its class a dialog that
    // contains one could not be created.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kHostClass;
    // The class stays registered after a harness ends. For a later harness in the same process
    // this call fails, and CreateWindowExW uses the class from the first time.
    RegisterClassW(&windowClass);
    host_ = CreateWindowExW(0, kHostClass, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 700, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    // Channel, status window and handler are all in place before StartWorker, so the worker has
    // somewhere to report to from its first job.
    SetReceiverChannel(&g_channel);
    SetStatusWindow(ReceiverOf(host_));
    // Bound to the current thread, so it sees the message boxes opened on the test's own thread.
    g_boxHook = SetWindowsHookExW(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    GlobalWorkerQueue().SetHandler(HandleWorkerMessage);
    StartWorker();
}

PageHarness::~PageHarness() {
    // Must come first: the worker confirms its stop through the host window and the channel, which
    // the lines below take down.
    WaitForWorker();
    UnhookWindowsHookEx(g_boxHook);
    SetStatusWindow(0);
    SetReceiverChannel(nullptr);
    DestroyWindow(host_);
}

HWND PageHarness::Create(HWND (*create)(HWND parent)) {
    HWND page = create(host_);
    // Handles what was posted while the page was being made, so the test starts with a settled
    // page.
    Pump();
    return page;
}

void PageHarness::StartWorker() {
    // Cleared before the thread starts. A flag left over from the previous worker would end the
    // next WaitForWorker before its jobs were done.
    g_workerStopped = false;
    worker_ = StartWorkerThread(GlobalWorkerQueue());
}

// The stop message is handled after everything queued before it: once the worker confirms
// it, every job of the press has ended.
void PageHarness::WaitForWorker() {
    PostWorkerMessage(ReceiverOf(host_), 0, 0, nullptr);
    while (!g_workerStopped) {
        // The confirmation arrives as a window message on this thread, so the wait has to keep
        // pumping. The limit of 50 ms makes the loop look again even if no new input is signalled.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    // The flag says that the stop was handled, not that the thread has ended. Joining also leaves
    // worker_ free for StartWorker; assigning to a std::thread that is still joinable ends the
    // process.
    worker_.join();
}

std::vector<ByteVec> PageHarness::Press(HWND page, int button, size_t jobs) {
    // Made before the port record, which needs the port number the listener got.
    LoopbackListener listener(static_cast<int>(jobs));
    PortRecord port;
    port.kind = ETH;
    port.hostAddress = u"127.0.0.1";
    port.tcpPort = listener.Port();
    StoreCurrentPort(port);
    Notify(page, button, BN_CLICKED);
    Pump();
    WaitForWorker();
    // WaitForWorker ended the worker, and the next press or the destructor needs a running one to
    // stop.
    StartWorker();
    std::vector<ByteVec> received;
    for (std::vector<uint8_t>& bytes : listener.Finish()) received.push_back(std::move(bytes));
    return received;
}

std::vector<std::u16string> PageHarness::TakeStatusTexts() {
    // Texts still waiting in the message queue are brought in first; the exchange then leaves an
    // empty list for the next call.
    Pump();
    return std::exchange(g_statusTexts, {});
}

std::vector<std::u16string> PageHarness::TakeMessageBoxes() {
    Pump();
    return std::exchange(g_messageBoxes, {});
}

void PageHarness::Pump() {
    MSG message;
    // With no window filter this takes the messages of all windows of the thread, and it returns
    // as soon as the queue is empty instead of waiting.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TypeText(HWND page, int id, const std::u16string& text) {
    SetDlgItemTextW(page, id, AsWide(text.c_str()));
    Notify(page, id, EN_CHANGE);
}

void ChooseIndex(HWND page, int id, int index) {
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the page would not hear of the choice
    // without this.
    Notify(page, id, CBN_SELCHANGE);
}

void SetCheck(HWND page, int id, bool checked) {
    // The state is set before the notification, so a handler that reads the box finds the new
    // value. CheckDlgButton itself sends no BN_CLICKED.
    CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
    Notify(page, id, BN_CLICKED);
}

std::u16string ControlText(HWND page, int id) {
    wchar_t buffer[1024] = {};
    GetDlgItemTextW(page, id, buffer, 1024);
    return AsU16(buffer);
}

int ChosenIndex(HWND page, int id) {
    // CB_GETCURSEL gives CB_ERR, which is -1, when no entry is chosen.
    return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
}

std::string Hex(const ByteVec& bytes) {
    std::string text;
    // Two digits, a space and the terminator fill it exactly. The bytes 1F 28 give "1F 28 ", so
    // expected strings must end with a space too.
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        text += two;
    }
    return text;
}

std::vector<std::u16string> ComboTexts(HWND page, int id) {
    std::vector<std::u16string> texts;
    const int count = static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendDlgItemMessageW(page, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.emplace_back(AsU16(text));
    }
    return texts;
}

void ExpectPressSends(PageHarness& harness, HWND page, int button, const PageResult& expected,
                      const std::string& name) {
    SCOPED_TRACE(name);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // case.
    ASSERT_FALSE(expected.Refused()) << Utf16ToUtf8(expected.refusal);
    const std::vector<ByteVec> sent = harness.Press(page, button, expected.jobs.size());
    // Equal counts are needed before the loop uses one index for both lists.
    ASSERT_EQ(sent.size(), expected.jobs.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(Hex(sent[i]), Hex(expected.jobs[i])) << "job " << i;
}

void ChooseRadio(HWND page, int first, int last, int id) {
    // Clears the other buttons from first to last as it checks `id`, so the ids of the group must
    // be consecutive.
    CheckRadioButton(page, first, last, id);
    Notify(page, id, BN_CLICKED);
}

bool SaveWindowImage(HWND window, const std::wstring& bmpPath) {
    HWND top = GetAncestor(window, GA_ROOT);
    ShowWindow(top, SW_SHOW);
    ShowWindow(window, SW_SHOW);
    // The pixels are copied from the screen, so a window lying over this one would end up in the
    // picture.
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // About 200 ms in ten steps, with messages handled in between, so that late painting reaches
    // the screen.
    for (int i = 0; i < 10; ++i) {
        PageHarness::Pump();
        Sleep(20);
    }
    RECT rect = {};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied =
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    // GDI may batch drawing calls; the flush makes sure the copy has reached `bits` before the
    // memory is read.
    GdiFlush();
    // BMP rows are padded to a multiple of four bytes. A width of 5 has 15 bytes of pixels: (15 +
    // 3) / 4 = 4, times 4 gives 16.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    // The letters "BM" that open a BMP file, stored low byte first.
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, because a 24-bit image has no colour table.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    bool written = false;
    if (copied) {
        HANDLE out = CreateFileW(bmpPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            DWORD done = 0;
            written = WriteFile(out, &file, sizeof file, &done, nullptr) &&
                      WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &done, nullptr) &&
                      WriteFile(out, bits, imageSize, &done, nullptr);
            CloseHandle(out);
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

namespace {

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

BOOL CALLBACK CollectToolTip(HWND window, LPARAM list) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // Compared by class name, since the enumeration passes all top-level windows of the thread.
    if (std::wstring(className) == TOOLTIPS_CLASSW)
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

void TypeAddress(HWND page, int id, const std::u16string& dotted) {
    std::vector<HWND> fields;
    EnumChildWindows(GetDlgItem(page, id), CollectChild, reinterpret_cast<LPARAM>(&fields));
    // Left to right, whatever order the control made them in.
    std::sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
        RECT ra = {};
        RECT rb = {};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    size_t start = 0;
    for (HWND field : fields) {
        const size_t dot = std::min(dotted.find(u'.', start), dotted.size());
        // When the text has run out, start lies past its end and dot - start wraps to a huge
        // count. substr then begins at the end and yields "", so "" blanks all the fields.
        const std::u16string part = dotted.substr(std::min(start, dotted.size()), dot - start);
        SetWindowTextW(field, AsWide(part.c_str()));
        start = dot + 1;
    }
}

std::u16string ToolTipText(HWND page, int id) {
    // A tooltip is owned by the page's top-level window: ask each one for the control's tool.
    std::vector<HWND> tips;
    EnumThreadWindows(GetCurrentThreadId(), CollectToolTip, reinterpret_cast<LPARAM>(&tips));
    for (HWND tip : tips) {
        wchar_t text[1024] = {};
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        // Says that uId holds a window handle. The tooltip finds a tool by hwnd and uId together,
        // so both must equal what the page registered.
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = page;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(page, id));
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
        // The buffer starts zeroed, so a tooltip that does not know the control leaves it empty
        // and the next one is asked.
        if (text[0] != L'\0') return AsU16(text);
    }
    return {};
}

void SavePageImageIfAsked(HWND page, const std::wstring& name) {
    wchar_t dir[MAX_PATH] = {};
    // The call returns 0 for a variable that is not set, and nothing is shown or written then.
    if (GetEnvironmentVariableW(L"VELKAR_PAGE_IMAGES", dir, MAX_PATH) == 0) return;
    SaveWindowImage(page, std::wstring(dir) + L"\\" + name + L".bmp");
}
