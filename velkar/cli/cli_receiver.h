// The console receiver plus what the exit status needs: how each job and the search ended.
#pragma once
#include <cstdio>
#include <mutex>
#include <vector>

#include "velkar/jobs/write_result.h"
#include "velkar/status/console_receiver.h"

class CliReceiver final : public ReceiverChannel {
public:
    explicit CliReceiver(std::FILE* out) : console_(out) {}
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
    void WaitStopped() { console_.WaitStopped(); }

    // The ends of the write jobs queued for this receiver, in the order they were delivered.
    std::vector<WriteOutcome> WriteOutcomes();
    bool SearchFinished();

private:
    ConsoleReceiver console_;
    std::mutex lock_;
    std::vector<WriteOutcome> writeOutcomes_;
    bool searchFinished_ = false;
};
