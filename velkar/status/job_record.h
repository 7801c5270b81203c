// The unit of work handed to the worker and the unit of result handed back to a window.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#ifdef _WIN32
// winspool.h defines JOB_WRITE as a job access right, which this program never uses. Taking
// the Windows headers in first makes every later include of them a no-op, so the name below
// keeps its meaning whatever the include order.
#include <windows.h>
#include <winspool.h>
#undef JOB_WRITE
#endif

// Message codes and kinds shared by the worker and the windows it reports to.
constexpr uint32_t WM_JOB = 2024;  // WM_USER + 1000
constexpr uint32_t WM_STATUS_TEXT = 2025;
constexpr int32_t JOB_SEARCH = 100;
constexpr int32_t JOB_STOPPED = 101;
constexpr int32_t JOB_WRITE = 102;

constexpr int32_t SEARCH_STARTUP_FAILED = 1;
constexpr int32_t SEARCH_REPLY = 2;
constexpr int32_t SEARCH_FINISHED = 3;

constexpr size_t kJobReplyCapacity = 4096;

// Buffers are zero-filled at creation, so texts inside a reply are always NUL-terminated.
struct JobRecord {
    std::vector<uint8_t> data;  // sized to the job's bytes
    int32_t dataLength = 0;
    int32_t resultKind = 0;
    int32_t errorCode = 0;
    std::array<uint8_t, kJobReplyCapacity> reply{};
    int32_t replyLength = 0;
    std::array<uint8_t, kJobReplyCapacity> peer{};  // UDP port, then IPv4 address, network order
    int32_t peerLength = 0;
};
