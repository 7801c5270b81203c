#include "velkar/status/receiver_win.h"

void Win32ReceiverChannel::DeliverStatusLine(Receiver receiver, std::u16string line) {
    HWND window = WindowOf(receiver);
    if (!IsWindow(window)) return;
    auto* text = new char16_t[line.size() + 1];
    line.copy(text, line.size());
    text[line.size()] = 0;
    SendMessageW(window, WM_STATUS_TEXT, reinterpret_cast<WPARAM>(text), 0);
}

void Win32ReceiverChannel::DeliverJob(Receiver receiver, int32_t kind,
                                      std::unique_ptr<JobRecord> record) {
    HWND window = WindowOf(receiver);
    if (!IsWindow(window)) return;
    SendMessageW(window, WM_JOB, static_cast<WPARAM>(kind),
                 reinterpret_cast<LPARAM>(record.release()));
}

std::u16string TakeStatusText(WPARAM wParam) {
    std::unique_ptr<char16_t[]> text(reinterpret_cast<char16_t*>(wParam));
    return text ? std::u16string(text.get()) : std::u16string();
}

std::unique_ptr<JobRecord> TakeJobRecord(LPARAM lParam) {
    return std::unique_ptr<JobRecord>(reinterpret_cast<JobRecord*>(lParam));
}
