// The console receiver plus what the exit status needs: how each job and search ended.
#pragma once
#include <atomic>
#include <cstdio>
#include <string>

#include "velkar/status/console_receiver.h"
#include "velkar/status/status_line.h"

class CliReceiver final : public ReceiverChannel {
public:
    explicit CliReceiver(std::FILE* out) : console_(out) {}
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
    void WaitStopped() { console_.WaitStopped(); }

    int CompleteLines() const { return completes_.load(); }
    bool FailureSeen() const { return failures_.load() > 0; }
    bool SearchFinished() const { return searchFinished_.load(); }

private:
    ConsoleReceiver console_;
    std::atomic<int> completes_{0};
    std::atomic<int> failures_{0};
    std::atomic<bool> searchFinished_{false};
};

// The port layer's failure texts: a port that did not open, a write that failed, a refused job.
bool IsFailureText(const std::u16string& text);
