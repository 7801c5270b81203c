// The single first-in first-out queue between the user-interface thread and the worker.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "velkar/ports/send_to_port.h"
#include "velkar/status/job_record.h"
#include "velkar/status/receiver.h"

struct WorkerMessage {
    Receiver window = 0;                // receives the replies; 0 for write jobs
    uint32_t code = 0;                  // WM_JOB for work, 0 to stop the worker
    int32_t kind = 0;                   // JOB_SEARCH or JOB_WRITE with WM_JOB
    std::unique_ptr<JobRecord> record;  // the JOB_WRITE's bytes
};

using WorkerHandler = void (*)(WorkerMessage& message);

class WorkerQueue {
public:
    void Append(WorkerMessage message);
    // Waits until a message is queued and takes the oldest.
    WorkerMessage Take();
    size_t Count() const;
    void SetHandler(WorkerHandler handler);
    WorkerHandler Handler() const;

private:
    mutable std::mutex lock_;
    std::condition_variable queued_;
    std::deque<WorkerMessage> messages_;
    WorkerHandler handler_ = nullptr;
};

// The program's one queue, empty until the first post.
WorkerQueue& GlobalWorkerQueue();

// Copies length bytes into a new write job and queues it; never waits for I/O. A job longer
// than kJobDataCapacity is refused with a status line and false.
bool EnqueueWriteJob(const uint8_t* bytes, uint32_t length);
void PostWorkerMessage(Receiver window, uint32_t code, int32_t kind,
                       std::unique_ptr<JobRecord> record);

// Runs the queue's handler on each message in order; returns after the stop message.
void WorkerThreadProc(WorkerQueue& queue);
std::thread StartWorkerThread(WorkerQueue& queue);

// The worker's handler: writes, searches and the stop confirmation.
void HandleWorkerMessage(WorkerMessage& message);

// Writes through an installed print queue (the DRIVER port kind); set by the print-queue code.
using DriverQueueWriter = WriteOutcome (*)(const uint8_t* bytes, uint32_t length);
void SetDriverQueueWriter(DriverQueueWriter writer);
