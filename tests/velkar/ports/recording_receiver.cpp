/*
 * Registers itself as the process's status and job channel for its lifetime and stores each
 * delivery under one mutex. Deliveries may come from another thread while a test reads: the
 * readers take the same lock, and each delivery wakes WaitForJob to look again.
 */
#include "recording_receiver.h"

#include "velkar/shell/text_utf.h"

RecordingReceiver::RecordingReceiver(Receiver window) {
    SetReceiverChannel(this);
    SetStatusWindow(window);
}

RecordingReceiver::~RecordingReceiver() {
    SetStatusWindow(0);
    SetReceiverChannel(nullptr);
}

void RecordingReceiver::DeliverStatusLine(Receiver, std::u16string line) {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(std::move(line));
    changed_.notify_all();
}

void RecordingReceiver::DeliverJob(Receiver receiver, int32_t kind,
                                   std::unique_ptr<JobRecord> record) {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back({receiver, kind, std::move(record)});
    changed_.notify_all();
}

std::vector<std::string> RecordingReceiver::Texts() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        // The stamp takes the last 31 characters: a 40-character line keeps 9, enough for
        // "Complete!". A line shorter than the stamp gives an empty text.
        size_t keep = line.size() >= kStatusStampLength ? line.size() - kStatusStampLength : 0;
        texts.push_back(Utf16ToUtf8(line.substr(0, keep)));
    }
    return texts;
}

std::vector<std::string> RecordingReceiver::RawLines() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> raw;
    for (const auto& line : lines_) raw.push_back(Utf16ToUtf8(line));
    return raw;
}

size_t RecordingReceiver::JobCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return jobs_.size();
}

const DeliveredJob& RecordingReceiver::Job(size_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    // An index past the last job throws std::out_of_range; the reference returned holds only until
    // a later delivery makes the vector grow.
    return jobs_.at(index);
}

bool RecordingReceiver::WaitForJob(int32_t kind, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate runs before any waiting, so a job delivered earlier counts too; the lock is
    // released during the wait, which lets DeliverJob in.
    return changed_.wait_for(hold, limit, [&] {
        for (const auto& job : jobs_)
            if (job.kind == kind) return true;
        return false;
    });
}
