// Delivering worker results to windows with SendMessage, and taking them over in the window.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <memory>
#include <string>

#include "velkar/status/receiver.h"

inline Receiver ReceiverOf(HWND window) { return reinterpret_cast<Receiver>(window); }
inline HWND WindowOf(Receiver receiver) { return reinterpret_cast<HWND>(receiver); }

// WM_STATUS_TEXT carries the status text in wParam; WM_JOB carries the kind in wParam and the
// JobRecord (or none) in lParam. Both are sent with SendMessage and stay the channel's until the
// window procedure takes them with the functions below; what no window takes (the window was
// destroyed first, or it ignores the message) is freed when SendMessage returns.
class Win32ReceiverChannel final : public ReceiverChannel {
public:
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
};

// In the window procedure, while it handles the message: the status text of a WM_STATUS_TEXT.
std::u16string TakeStatusText(WPARAM wParam);
// In the window procedure, while it handles the message: the record of a WM_JOB (or none),
// owned from now on by the caller.
std::unique_ptr<JobRecord> TakeJobRecord(LPARAM lParam);
