/*
 * Hands jobs from the posting threads to the worker and carries write outcomes back to their
 * receivers. EnqueueWriteJob and PostWorkerMessage both end in PostWorkerJob, which appends to the
 * one global queue; WorkerThreadProc takes messages in order and passes each to the handler.
 * Install the handler before posting, because a message taken while there is none is discarded.
 */
#include "velkar/jobs/worker_queue.h"

#include <algorithm>
#include <cstdio>

#include "velkar/jobs/job_limits.h"
#include "velkar/jobs/write_result.h"
#include "velkar/status/status_line.h"

void WorkerQueue::Append(WorkerMessage message) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        messages_.push_back(std::move(message));
    }
    // Notifying after the lock is released lets the woken worker take the mutex at once.
    queued_.notify_one();
}

WorkerMessage WorkerQueue::Take() {
    std::unique_lock<std::mutex> hold(lock_);
    // The condition is checked under the lock before and after sleeping, so an earlier post is not
    // missed and a spurious wake-up never reaches front() on an empty deque.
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

bool CheckWriteJobLength(uint32_t length) {
    if (length <= kJobDataCapacity) return true;
    char text[128];
    std::snprintf(text, sizeof text, "Job Refused: %u bytes exceed the limit of %u bytes", length,
                  kJobDataCapacity);
    AppendStatusLineAscii(text);
    return false;
}

bool EnqueueWriteJob(const uint8_t* bytes, uint32_t length, Receiver receiver) {
    if (!CheckWriteJobLength(length)) {
        DeliverWriteOutcome(receiver, WriteOutcome::Refused);
        return false;
    }
    // The job owns a copy, so the caller may reuse its buffer as soon as this returns.
    PostWorkerJob(receiver, WriteJob{std::vector<uint8_t>(bytes, bytes + length)});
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
    if (code == 0) {
        PostWorkerJob(window, StopJob{});
    } else if (code == WM_JOB && kind == JOB_SEARCH) {
        PostWorkerJob(window, SearchJob{});
    } else if (code == WM_JOB && kind == JOB_WRITE && record) {
        // A negative dataLength counts as 0 and an excessive one is cut to the buffer: with 10
        // bytes held, -1 gives 0, 4 gives 4 and 50 gives 10.
        const size_t length =
            std::min(record->data.size(), size_t(std::max(record->dataLength, 0)));
        record->data.resize(length);
        PostWorkerJob(window, WriteJob{std::move(record->data)});
    }
}

void PostWorkerJob(Receiver window, WorkerJob job) {
    GlobalWorkerQueue().Append(WorkerMessage{window, std::move(job)});
}

void WorkerThreadProc(WorkerQueue& queue) {
    for (;;) {
        WorkerMessage message = queue.Take();
        // Read before the handler runs, since the handler receives the message by non-const
        // reference and could change it.
        const bool stop = std::holds_alternative<StopJob>(message.job);
        if (WorkerHandler handler = queue.Handler()) handler(message);
        if (stop) return;
    }
}

std::thread StartWorkerThread(WorkerQueue& queue) {
    // The thread holds a reference, so the queue must outlive it; end the thread with a StopJob
    // and then join it.
    return std::thread([&queue] { WorkerThreadProc(queue); });
}
