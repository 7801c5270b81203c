/*
 * Prints worker deliveries as text lines to a FILE and lets a thread wait for the worker's stop.
 * Both deliveries and the wait take the same mutex, which guards the output and the stopped flag.
 * Printed lines are flushed before the delivery returns.
 */
#include "velkar/status/console_receiver.h"

#include <cstring>

#include "velkar/shell/text_utf.h"

std::string SearchReplyName(const JobRecord& record) {
    // The name at byte 19 ends at a zero byte; the zero-filled buffer guarantees one.
    std::string name;
    for (const uint8_t* p = record.reply.data() + 19; *p != 0; ++p)
        name.push_back(*p < 0x20 || *p == 0x7F ? '?' : static_cast<char>(*p));
    return name;
}

std::string SearchReplyAddress(const JobRecord& record) {
    const uint8_t* p = record.peer.data();
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", p[2], p[3], p[4], p[5]);
    return address;
}

void ConsoleReceiver::DeliverStatusLine(Receiver, std::u16string line) {
    std::lock_guard<std::mutex> hold(lock_);
    std::fprintf(out_, "%s\n", Utf16ToUtf8(line).c_str());
    std::fflush(out_);
}

void ConsoleReceiver::DeliverJob(Receiver, int32_t kind, std::unique_ptr<JobRecord> record) {
    std::lock_guard<std::mutex> hold(lock_);
    if (kind == JOB_STOPPED) {
        // The flag is set under the lock and stays set, so a WaitStopped that begins after the
        // stop returns at once.
        stopped_ = true;
        stoppedSignal_.notify_all();
        return;
    }
    if (kind != JOB_SEARCH || !record) return;
    if (record->resultKind == SEARCH_REPLY) {
        // The port's high byte comes first: 0x23 0x8C prints as 9100.
        const uint8_t* p = record->peer.data();
        std::fprintf(out_, "found %s:%u %s\n", SearchReplyAddress(*record).c_str(),
                     (p[0] << 8) | p[1], SearchReplyName(*record).c_str());
    } else if (record->resultKind == SEARCH_FINISHED) {
        std::fprintf(out_, "search finished\n");
    } else if (record->resultKind == SEARCH_STARTUP_FAILED) {
        std::fprintf(out_, "search failed to start: %d\n", record->errorCode);
    }
    std::fflush(out_);
}

void ConsoleReceiver::WaitStopped() {
    std::unique_lock<std::mutex> hold(lock_);
    // Testing the flag on each wake-up keeps a spurious one from ending the wait.
    stoppedSignal_.wait(hold, [this] { return stopped_; });
}
