#include "velkar/cli/cli_receiver.h"

#include <utility>

void CliReceiver::DeliverStatusLine(Receiver receiver, std::u16string line) {
    console_.DeliverStatusLine(receiver, std::move(line));
}

void CliReceiver::DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) {
    if (record) {
        std::lock_guard<std::mutex> hold(lock_);
        WriteOutcome outcome;
        if (kind == JOB_WRITE && WriteOutcomeOf(record->resultKind, &outcome))
            writeOutcomes_.push_back(outcome);
        if (kind == JOB_SEARCH && record->resultKind == SEARCH_FINISHED) searchFinished_ = true;
    }
    console_.DeliverJob(receiver, kind, std::move(record));
}

std::vector<WriteOutcome> CliReceiver::WriteOutcomes() {
    std::lock_guard<std::mutex> hold(lock_);
    return writeOutcomes_;
}

bool CliReceiver::SearchFinished() {
    std::lock_guard<std::mutex> hold(lock_);
    return searchFinished_;
}
