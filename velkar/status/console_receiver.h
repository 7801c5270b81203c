// A receiver for console front ends: status lines and search results as UTF-8 text lines.
#pragma once
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "velkar/status/receiver.h"

// A search reply's printer name, control bytes shown as '?' (it comes off the network), and
// the dotted IPv4 address it came from.
std::string SearchReplyName(const JobRecord& record);
std::string SearchReplyAddress(const JobRecord& record);

class ConsoleReceiver final : public ReceiverChannel {
public:
    explicit ConsoleReceiver(std::FILE* out) : out_(out) {}
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    // Prints "found <address>:<port> <name>" per reply and "search finished"; notes the stop.
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
    // Returns once the worker has confirmed the stop message.
    void WaitStopped();

private:
    std::FILE* out_;
    std::mutex lock_;
    std::condition_variable stoppedSignal_;
    bool stopped_ = false;
};
