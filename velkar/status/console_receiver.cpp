#include "velkar/status/console_receiver.h"

#include <cstring>

#include "velkar/shell/text_utf.h"

namespace {

// The printer's name comes off the network: keep control bytes out of the terminal.
std::string PrintableName(const uint8_t* text) {
    std::string name;
    for (const uint8_t* p = text; *p != 0; ++p)
        name.push_back(*p < 0x20 || *p == 0x7F ? '?' : static_cast<char>(*p));
    return name;
}

}  // namespace

void ConsoleReceiver::DeliverStatusLine(Receiver, std::u16string line) {
    std::lock_guard<std::mutex> hold(lock_);
    std::fprintf(out_, "%s\n", Utf16ToUtf8(line).c_str());
    std::fflush(out_);
}

void ConsoleReceiver::DeliverJob(Receiver, int32_t kind, std::unique_ptr<JobRecord> record) {
    std::lock_guard<std::mutex> hold(lock_);
    if (kind == JOB_STOPPED) {
        stopped_ = true;
        stoppedSignal_.notify_all();
        return;
    }
    if (kind != JOB_SEARCH || !record) return;
    if (record->resultKind == SEARCH_REPLY) {
        const uint8_t* p = record->peer.data();
        // The name at byte 19 ends at a zero byte; the zero-filled buffer guarantees one.
        std::string name = PrintableName(record->reply.data() + 19);
        std::fprintf(out_, "found %u.%u.%u.%u:%u %s\n", p[2], p[3], p[4], p[5], (p[0] << 8) | p[1],
                     name.c_str());
    } else if (record->resultKind == SEARCH_FINISHED) {
        std::fprintf(out_, "search finished\n");
    } else if (record->resultKind == SEARCH_STARTUP_FAILED) {
        std::fprintf(out_, "search failed to start: %d\n", record->errorCode);
    }
    std::fflush(out_);
}

void ConsoleReceiver::WaitStopped() {
    std::unique_lock<std::mutex> hold(lock_);
    stoppedSignal_.wait(hold, [this] { return stopped_; });
}
