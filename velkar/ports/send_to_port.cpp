/*
 * Sends a byte buffer to a serial, TCP, USB or parallel port and turns the course of the write
 * into status lines and debug output. SendToPort picks the route by port kind, opens the port,
 * hands it to a writer and folds the returned byte count into a WriteOutcome. Serial has its own
 * chunk loop, because it needs XON/XOFF, a deadline that follows the line speed, and a drain
 * before closing; the other three share WriteInChunks and differ only in a StreamWriter table.
 * Failure causes go out separately through NotePortFailure, so the outcome itself carries no error
 * code.
 */
#include "velkar/ports/send_to_port.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "velkar/ports/port_failure.h"
#include "velkar/ports/write_progress.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/lang_table.h"
#include "velkar/status/status_line.h"

namespace {

// Used when PortLimits leaves connectMs at 0.
constexpr uint32_t kTcpConnectMs = 1000;
constexpr uint32_t kTcpWriteWaitMs = 10000;
constexpr uint32_t kUsbWriteTimeoutMs = 5000;
constexpr uint32_t kLptWriteTimeoutMs = 5000;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void LangStatus(std::u16string_view key) {
    // A missing text still produces a status line, an empty one; building a string_view straight
    // from a null pointer would be undefined.
    const char16_t* text = GetLangText(key);
    AppendStatusLine(text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// End and progress texts go both to the status line and to the debug output.
void Report(const std::string& text) {
    DebugLog("%s", text.c_str());
    AppendStatusLineAscii(text);
}

double Percent(uint32_t written, uint32_t length) {
    // An empty job counts as 100 percent, which also avoids dividing by zero. 20 of 80 bytes gives
    // 25.0.
    return length == 0 ? 100.0 : static_cast<double>(written) / length * 100.0;
}

int32_t Outcome(uint32_t written, bool failed) {
    // An error after some bytes went out returns their count, so -1 means that nothing was sent. A
    // zero-length write that did not fail returns 0, not -1.
    return failed && written == 0 ? -1 : static_cast<int32_t>(written);
}

using Clock = std::chrono::steady_clock;

uint32_t MsSince(Clock::time_point start) {
    // The steady clock keeps the measured time right when the wall clock is changed during a
    // write.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Why a chunk came back short: its time ran out (a poll may wake a little early), or the
// port's error.
void NoteShortChunk(PortIo& port, uint32_t elapsedMs, uint32_t limitMs) {
    // The 50 ms margin absorbs early wake-ups. With a limit of 5000, a chunk that ended after 4960
    // ms is a stall with error 0, while one that ended after 4900 ms is a write error carrying the
    // port's code.
    if (elapsedMs + 50 >= limitMs)
        NotePortFailure(PortStep::Stall, 0);
    else
        NotePortFailure(PortStep::Write, port.LastError());
}

}  // namespace

void ReportPortOpenFailed() { LangStatus(u"PortOpenFailed"); }

uint32_t SerialChunkDeadline(int32_t baudRate, uint32_t chunk) {
    return SerialChunkDeadline(baudRate, chunk, PortLimits{});
}

uint32_t SerialChunkDeadline(int32_t baudRate, uint32_t chunk, const PortLimits& limits) {
    // A stallMs of 0 means that no limit was set, and the base stays at 30 seconds.
    uint32_t deadline = limits.stallMs != 0 ? limits.stallMs : 30000;
    // CurrentBaudRate returns 0 when the speed can't be read; the chunk then gets the base time
    // alone.
    if (baudRate <= 0) return deadline;
    double bytesPerMs = (baudRate / 10) / 1000.0;
    // At 9600 baud the line moves 0.96 bytes per ms, so a full 32768-byte chunk adds 34133 + 1 ms
    // to the 30000, giving 64134. The integer division makes speeds below 10 baud come out as 0,
    // which the test keeps out of the divisor.
    if (bytesPerMs > 0) deadline += static_cast<uint32_t>(chunk / bytesPerMs) + 1;
    return deadline;
}

std::string FormatSerialProgress(uint32_t written, uint32_t length) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f%%    total:%u    idx:%u", Percent(written, length),
                  length, written);
    return text;
}

std::string FormatChunkProgress(uint32_t written, uint32_t length) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f%%  total:%-6d  idx:%-6d", Percent(written, length),
                  static_cast<int>(length), static_cast<int>(written));
    return text;
}

int32_t WriteSerial(SerialIo& port, const uint8_t* bytes, uint32_t length,
                    const PortLimits& limits) {
    // XON/XOFF goes on before the first byte so that the device can pause the output;
    // OpenSerialPort leaves it off.
    if (!port.SetOutputXonXoff(true)) {
        // Nothing was written; say so rather than leave "Writting" standing.
        Report("WriteToComPort Failed!");
        return -1;
    }
    uint32_t written = 0;
    bool failed = false;
    while (written < length) {
        // 70000 bytes go out as 32768, 32768 and 4464.
        uint32_t chunk = length - written < kSerialChunk ? length - written : kSerialChunk;
        // Worked out anew for each chunk, so a short last chunk gets less transfer time.
        const uint32_t deadline = SerialChunkDeadline(port.CurrentBaudRate(), chunk, limits);
        const Clock::time_point started = Clock::now();
        int32_t result = port.Write(bytes + written, chunk, deadline);
        // Zero counts as a failure too: it would not advance written, and the loop could go on
        // forever.
        if (result <= 0) {
            DebugLog("COM Write Error. GetLastError:%d", port.LastError());
            if (limits.stallMs != 0)
                NoteShortChunk(port, MsSince(started), deadline);
            else
                NotePortFailure(PortStep::Write, port.LastError());
            failed = true;
            break;
        }
        if (static_cast<uint32_t>(result) < chunk) {
            DebugLog("COM Write Incomplete. Request:%d Send:%d", static_cast<int>(chunk), result);
            if (limits.stallMs != 0) {
                NoteShortChunk(port, MsSince(started), deadline);
                // The bytes of the short chunk did go out, so they are counted before leaving; the
                // result is then a partial count and not -1.
                written += static_cast<uint32_t>(result);
                failed = true;
                break;
            }
            // Without a stall limit a short chunk is not fatal: after the pause the next chunk
            // starts at the first unsent byte.
            SleepMs(101);
        }
        written += static_cast<uint32_t>(result);
        if (ProgressStatusLines()) AppendStatusLineAscii(FormatSerialProgress(written, length));
    }
    // A length of 0 skips the loop and reports completion.
    Report(written == length ? "Complete!" : "WriteToComPort Failed!");
    // What nobody takes would only make the drain and the close wait.
    if (failed && limits.stallMs != 0) port.DiscardOutput();
    // The drain has to come before XON/XOFF is switched off, since the device may still pause the
    // bytes that are queued. Its result does not change the outcome, which was reported above.
    port.WaitSerialDrain();
    port.SetOutputXonXoff(false);
    return Outcome(written, failed);
}

namespace {

// What tells the TCP, USB and parallel writers apart; their 1024-byte chunk loop is one.
struct StreamWriter {
    // Milliseconds for one chunk, not for the whole job; a nonzero stallMs replaces it.
    uint32_t timeoutMs;
    const char* errorFormat;       // DebugLog format with the system error code
    const char* incompleteFormat;  // DebugLog format with the request and the count sent
    int pauseAfterIncompleteMs;
    // Status text for a write that ended before all bytes were out.
    const char* failedText;
};

// The three tables differ in timeout, wording and pause; a new stream port needs only another
// table and a thin wrapper.
constexpr StreamWriter kTcpWriter = {kTcpWriteWaitMs, "TCP Write Error. WSAGetLastError:%d",
                                     "TCP Write Incomplete. Request:%d Send:%d", 101,
                                     "WriteToTcp Failed!"};
constexpr StreamWriter kUsbWriter = {kUsbWriteTimeoutMs, "USB Write Error. GetLastError:%d",
                                     "USB Write Incomplete. Request:%d Send:%d", 11,
                                     "WriteToUsb Failed!"};
constexpr StreamWriter kLptWriter = {kLptWriteTimeoutMs, "LPT Write Error. GetLastError:%d",
                                     "LPT Write Incomplete. Request:%d Send:%d", 11,
                                     "WriteToLpt Failed!"};

// Writes in chunks of at most 1024 bytes with a progress line each; the first chunk that takes
// nothing ends the write with the writer's failure text.
int32_t WriteInChunks(const StreamWriter& w, PortIo& port, const uint8_t* bytes, uint32_t length,
                      const PortLimits& limits) {
    // Unlike the serial deadline, this one is the same for a full chunk and for a short last one.
    const uint32_t timeoutMs = limits.stallMs != 0 ? limits.stallMs : w.timeoutMs;
    uint32_t written = 0;
    bool failed = false;
    while (written < length) {
        uint32_t chunk = length - written < kStreamChunk ? length - written : kStreamChunk;
        const Clock::time_point started = Clock::now();
        int32_t result = port.Write(bytes + written, chunk, timeoutMs);
        // As in WriteSerial, a result of 0 has to end the loop because it makes no progress.
        if (result <= 0) {
            DebugLog(w.errorFormat, port.LastError());
            if (limits.stallMs != 0)
                NoteShortChunk(port, MsSince(started), timeoutMs);
            else
                NotePortFailure(PortStep::Write, port.LastError());
            failed = true;
            break;
        }
        if (static_cast<uint32_t>(result) < chunk) {
            DebugLog(w.incompleteFormat, static_cast<int>(chunk), result);
            SleepMs(w.pauseAfterIncompleteMs);
        }
        written += static_cast<uint32_t>(result);
        // The progress text goes to the debug output for each chunk; the status line gets it only
        // when ProgressStatusLines allows it.
        const std::string progress = FormatChunkProgress(written, length);
        DebugLog("%s", progress.c_str());
        if (ProgressStatusLines()) AppendStatusLineAscii(progress);
    }
    Report(written == length ? "Complete!" : w.failedText);
    return Outcome(written, failed);
}

}  // namespace

int32_t WriteTcp(PortIo& port, const uint8_t* bytes, uint32_t length, const PortLimits& limits) {
    return WriteInChunks(kTcpWriter, port, bytes, length, limits);
}

int32_t WriteUsb(PortIo& port, const uint8_t* bytes, uint32_t length, const PortLimits& limits) {
    return WriteInChunks(kUsbWriter, port, bytes, length, limits);
}

int32_t WriteParallel(PortIo& port, const uint8_t* bytes, uint32_t length,
                      const PortLimits& limits) {
    return WriteInChunks(kLptWriter, port, bytes, length, limits);
}

namespace {

WriteOutcome Ended(int32_t written, uint32_t length) {
    // A negative count is ruled out before the cast, which would turn it into a huge unsigned
    // number. A partial count is a failed write, and 0 of 0 is complete.
    return written >= 0 && static_cast<uint32_t>(written) == length ? WriteOutcome::Completed
                                                                    : WriteOutcome::WriteFailed;
}

WriteOutcome SendToSerial(const PortRecord& port, const uint8_t* bytes, uint32_t length,
                          const PortLimits& limits) {
    std::unique_ptr<SerialIo> io;
    // Two attempts at most, so a port that is briefly busy gets a second chance.
    for (int attempt = 0; attempt < 2 && !io; ++attempt) {
        io = OpenSerialPort(port.comName, port.baudRate, port.parity);
        if (io) break;
        const PortFailure failure = TakePortFailure();
        NotePortFailure(failure.step, failure.error);  // kept for the front end
        // A device that isn't there is unlikely to appear within a second, so the second attempt
        // is skipped unless the limits ask for it.
        if (!limits.retryMissingSerial && DeviceMissing(failure.error)) break;
        SleepMs(1000);
    }
    if (!io) {
        ReportPortOpenFailed();
        return WriteOutcome::OpenFailed;
    }
    LangStatus(u"Writting");
    const int32_t written = WriteSerial(*io, bytes, length, limits);
    // The port stays open during this pause; io closes it on return.
    SleepMs(200);
    return Ended(written, length);
}

// Opens with `open`, then runs `write` between "Writting" and the close.
template <typename Open, typename Write>
WriteOutcome SendThrough(Open open, Write write, const uint8_t* bytes, uint32_t length,
                         const PortLimits& limits) {
    // io owns the port until this function returns, so the write has finished before the port is
    // closed.
    std::unique_ptr<PortIo> io = open();
    if (!io) {
        ReportPortOpenFailed();
        return WriteOutcome::OpenFailed;
    }
    LangStatus(u"Writting");
    return Ended(write(*io, bytes, length, limits), length);
}

}  // namespace

WriteOutcome SendToPort(const PortRecord& port, const uint8_t* bytes, uint32_t length,
                        const PortLimits& limits) {
    // A connectMs of 0 selects the default of one second.
    const uint32_t connectMs = limits.connectMs != 0 ? limits.connectMs : kTcpConnectMs;
    switch (port.kind) {
        case COM:
            return SendToSerial(port, bytes, length, limits);
        case ETH:
            return SendThrough(
                [&] { return ConnectTcp(port.hostAddress, port.tcpPort, connectMs); }, WriteTcp,
                bytes, length, limits);
        case USB:
            return SendThrough([&] { return OpenUsbPrinter(port.usbName); }, WriteUsb, bytes,
                               length, limits);
        case LPT:
            return SendThrough([&] { return OpenParallelPort(port.lptName); }, WriteParallel, bytes,
                               length, limits);
        default:
            return WriteOutcome::OpenFailed;
    }
}
