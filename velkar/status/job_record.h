// The unit of work handed to the worker and the unit of result handed back to a window.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Windows code takes its headers from velkar/shell/windows_headers_win.h, which drops
// winspool.h's macro of the same name.
#if defined(JOB_WRITE)
#error "include velkar/shell/windows_headers_win.h instead of <winspool.h>"
#endif

// Message codes and kinds shared by the worker and the windows it reports to.
constexpr uint32_t WM_JOB = 2024;  // WM_USER + 1000
constexpr uint32_t WM_STATUS_TEXT = 2025;
constexpr int32_t JOB_SEARCH = 100;
constexpr int32_t JOB_STOPPED = 101;
constexpr int32_t JOB_WRITE = 102;

// resultKind of a JOB_SEARCH record.
constexpr int32_t SEARCH_STARTUP_FAILED = 1;
constexpr int32_t SEARCH_REPLY = 2;
constexpr int32_t SEARCH_FINISHED = 3;

// resultKind of a JOB_WRITE record: how the write job ended (velkar/jobs/write_result.h
// turns them into WriteOutcome values and back). Apart from the search's values, so that a
// record read as the wrong kind matches nothing.
constexpr int32_t WRITE_COMPLETED = 10;
constexpr int32_t WRITE_OPEN_FAILED = 11;
constexpr int32_t WRITE_WRITE_FAILED = 12;
constexpr int32_t WRITE_REFUSED = 13;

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
