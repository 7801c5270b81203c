#include "velkar/jobs/worker_queue.h"

#include <cstdio>

#include "velkar/jobs/job_limits.h"
#include "velkar/jobs/write_result.h"
#include "velkar/status/status_line.h"

void WorkerQueue::Append(WorkerMessage message) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        messages_.push_back(std::move(message));
    }
    queued_.notify_one();
}

WorkerMessage WorkerQueue::Take() {
    std::unique_lock<std::mutex> hold(lock_);
    queued_.wait(hold, [this] { return !messages_.empty(); });
    WorkerMessage message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

size_t WorkerQueue::Count() const {
    std::lock_guard<std::mutex> hold(lock_);
    return messages_.size();
}

void WorkerQueue::SetHandler(WorkerHandler handler) {
    std::lock_guard<std::mutex> hold(lock_);
    handler_ = handler;
}

WorkerHandler WorkerQueue::Handler() const {
    std::lock_guard<std::mutex> hold(lock_);
    return handler_;
}

WorkerQueue& GlobalWorkerQueue() {
    static WorkerQueue queue;
    return queue;
}

bool EnqueueWriteJob(const uint8_t* bytes, uint32_t length, Receiver receiver) {
    if (length > kJobDataCapacity) {
        char text[128];
        std::snprintf(text, sizeof text, "Job Refused: %u bytes exceed the limit of %u bytes",
                      length, kJobDataCapacity);
        AppendStatusLineAscii(text);
        DeliverWriteOutcome(receiver, WriteOutcome::Refused);
        return false;
    }
    auto record = std::make_unique<JobRecord>();
    record->data.assign(bytes, bytes + length);
    record->dataLength = static_cast<int32_t>(length);
    PostWorkerMessage(receiver, WM_JOB, JOB_WRITE, std::move(record));
    return true;
}

void DeliverWriteOutcome(Receiver receiver, WriteOutcome outcome) {
    if (receiver == 0) return;
    ReceiverChannel* channel = GetReceiverChannel();
    if (channel == nullptr) return;
    auto record = std::make_unique<JobRecord>();
    record->resultKind = WriteResultKind(outcome);
    channel->DeliverJob(receiver, JOB_WRITE, std::move(record));
}

void PostWorkerMessage(Receiver window, uint32_t code, int32_t kind,
                       std::unique_ptr<JobRecord> record) {
    GlobalWorkerQueue().Append(WorkerMessage{window, code, kind, std::move(record)});
}

void WorkerThreadProc(WorkerQueue& queue) {
    for (;;) {
        WorkerMessage message = queue.Take();
        const bool stop = message.code == 0;
        if (WorkerHandler handler = queue.Handler()) handler(message);
        if (stop) return;
    }
}

std::thread StartWorkerThread(WorkerQueue& queue) {
    return std::thread([&queue] { WorkerThreadProc(queue); });
}
