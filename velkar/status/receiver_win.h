// Delivering worker results to windows with SendMessage, and taking them over in the window.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <memory>
#include <string>

#include "velkar/status/receiver.h"

inline Receiver ReceiverOf(HWND window) { return reinterpret_cast<Receiver>(window); }
inline HWND WindowOf(Receiver receiver) { return reinterpret_cast<HWND>(receiver); }

// WM_STATUS_TEXT carries a heap text in wParam; WM_JOB carries the kind in wParam and a
// JobRecord (or nothing) in lParam. The window takes both over with the functions below.
class Win32ReceiverChannel final : public ReceiverChannel {
public:
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
};

// In the window procedure: the status text of a WM_STATUS_TEXT (frees the message's buffer).
std::u16string TakeStatusText(WPARAM wParam);
// In the window procedure: the record of a WM_JOB, owned from now on by the caller.
std::unique_ptr<JobRecord> TakeJobRecord(LPARAM lParam);
