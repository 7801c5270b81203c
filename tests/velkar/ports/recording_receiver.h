// A receiver that keeps what the worker delivers, for tests.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "velkar/status/receiver.h"

struct DeliveredJob {
    Receiver receiver;
    int32_t kind;
    std::unique_ptr<JobRecord> record;
};

class RecordingReceiver final : public ReceiverChannel {
public:
    // Installs itself as the channel with status window `window`; uninstalls on destruction.
    explicit RecordingReceiver(Receiver window = 1);
    ~RecordingReceiver() override;

    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;

    // Status texts without their timestamps, as UTF-8; jobs in delivery order.
    std::vector<std::string> Texts();
    std::vector<std::string> RawLines();
    size_t JobCount();
    const DeliveredJob& Job(size_t index);
    // Waits up to `limit` for a job of this kind; false on time-out.
    bool WaitForJob(int32_t kind, std::chrono::milliseconds limit);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::u16string> lines_;
    std::vector<DeliveredJob> jobs_;
};

// Length of the stamp AppendStatusLine adds: eight blanks and "YYYY-MM-DD hh:mm:ss:mmm".
constexpr size_t kStatusStampLength = 8 + 23;
