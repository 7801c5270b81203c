// Changes a test makes to the shared Wine prefix, each undone when its owner goes: local
// print queues (Wine's spooler keeps them in the prefix) and the screen DPI (read by every
// Wine process when it starts). A run that dies half-way is cleaned up by the next one.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace drive {

// Local print queues named "velkar-test-...", on a port of the prefix's spooler ("COM1:",
// "FILE:"), with a driver made from Wine's own PostScript driver for them.
class TestQueues {
public:
    struct Queue {
        std::wstring name;
        std::wstring port;
    };
    TestQueues(std::initializer_list<Queue> queues);
    ~TestQueues();
    TestQueues(const TestQueues&) = delete;
    TestQueues& operator=(const TestQueues&) = delete;
    bool Made() const { return made_; }

private:
    std::vector<HANDLE> printers_;
    bool made_ = false;
};

// The DPI new Wine processes start with (HKCU\Control Panel\Desktop LogPixels), put back to
// the previous value at the end.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;
};

// The names of the prefix's local print queues (other tests may leave some behind).
std::vector<std::wstring> LocalQueueNames();

// Removes what an earlier, interrupted run left behind: test queues, their driver, a changed DPI.
void RestorePrefix();

}  // namespace drive
