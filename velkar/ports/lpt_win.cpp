// Parallel ports as files opened for overlapped writing.
#include "velkar/shell/windows_headers_win.h"

#include "velkar/ports/overlapped_write_win.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/debug_log.h"

std::unique_ptr<PortIo> OpenParallelPort(const std::u16string& lptName) {
    std::wstring path(lptName.begin(), lptName.end());
    // OPEN_EXISTING keeps a wrong name from creating a file, and FILE_FLAG_OVERLAPPED lets the
    // writer give up a pending write at its deadline.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Read before DebugLog, whose own system calls could replace it.
        const DWORD error = GetLastError();
        DebugLog("CreateFile Failed. GetLastError:%lu", error);
        NotePortFailure(PortStep::Open, static_cast<int>(error));
        return nullptr;
    }
    return std::make_unique<OverlappedHandlePort>(h);
}
